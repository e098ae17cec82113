#pragma once
// "Claim Record": the claims of one employee for the claim year, with the
// entitlement, year-to-date and balance of the claim shown, and the boxes
// in which a claim is entered. The rules and the writing are the claim
// service's; the form shows its answers.

#include "claims/claim_service.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace velto::ui {
class Prompt;
}

namespace velto::claims {

struct ClaimFormOptions {
    bool write = true;        // write right on the claim menu entries
    bool remove = true;       // delete right
    bool viewOnly = false;    // the session's view-only flag
    QString lastEmployee;     // the session's last employee shown
    // The code set-up of a category, opened on a code typed into the claim
    // code, diagnosis or clinic box that the category lacks (the category,
    // the set-up's title, the code): true when the set-up took the code.
    std::function<bool(const QString&, const QString&, const QString&)> openCodeSetup;
    // The allowance and deduction code set-up, on a typed unknown code.
    std::function<bool(const QString&)> openAllowanceSetup;
    // The employee search: the chosen employee number, empty when cancelled.
    std::function<QString()> pickEmployee;
};

class TFormMedical : public QDialog {
    Q_OBJECT
public:
    TFormMedical(ClaimService& service, ui::Prompt& prompt, ClaimFormOptions options, QWidget* parent = nullptr);

    // The employee shown last, for the session when the form closes.
    QString currentEmployee() const;
    // Shows an employee's claims (the first claim when there is one).
    void selectEmployee(const QString& empNo);
    // The claims shown, for the grid.
    const ClaimSheet& sheet() const { return sheet_; }
    bool editing() const { return editing_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildUi();
    void buildEmployeePanel(QVBoxLayout* top);
    void createEditors();
    void fillFixedLists();
    void buildPages(QVBoxLayout* top);
    void buildGrid(QVBoxLayout* top);
    QPushButton* buildButtons(QVBoxLayout* top);
    void connectEmployeeAndButtons(QPushButton* close);
    void connectEditors();
    void buildGridColumns();
    void fillLookups();
    void fillDependants(QDate at);
    void fillIllnesses();
    // The boxes that the claim's scheme and the customer open or close.
    void applyBoxRules();
    // A code typed into a code box: a known one is picked, an unknown one
    // offered to its code set-up, refused unless the set-up takes it.
    void onCodeTyped(QComboBox* box);
    bool acceptNewCode(QComboBox* box, const QString& code);
    void onSearchEmployee();
    // A number or name typed into an employee box: while typing the other
    // box follows; on leaving the box the employee is shown.
    void onEmployeeTyped(const QString& text, bool byName, bool left);
    const ClaimEmployee* employeeTyped(const QString& text, bool byName) const;
    void onSubCodeChosen();
    void showMedicalInfo();
    void showClaim();
    void showFigures();
    void readBoxes(Claim& c) const;
    void fillGrid();
    void setEditing(bool on);
    void beginEdit();
    // The form's one boundary: runs an action and shows a refusal or a
    // database error; false when it failed.
    bool attempt(const std::function<void()>& action);
    // Runs a field rule on a copy of the claim; a refusal shows its message
    // and puts the old values back.
    void rule(const std::function<void(Claim&)>& change);

    void onEmployeeChosen(int index);
    void onGridRow();
    void onNew();
    void onSave();
    void onDelete();
    void onCancel();
    void onCodeChanged();
    void onRecheck();
    void onShareRule();
    void onShareBox(ShareBox box);
    void onCoPayment(bool on);
    void moveEmployee(int step, bool absolute);
    void listWithoutApproval();
    void listYearToDate();

    ClaimService& service_;
    ui::Prompt& prompt_;
    ClaimFormOptions options_;
    QList<ClaimEmployee> employees_;
    ClaimSheet sheet_;
    Claim current_;
    Money originalEmployerAmount_;
    bool editing_ = false;
    bool filling_ = false;
    bool sharesUnlocked_ = false;
    bool panelClinicsOnly_ = false;
    ClaimColumns columns_;
    QStringList gridColumns_;
    QList<ClaimDependant> dependants_;

    QComboBox* empNo_ = nullptr;
    QComboBox* empName_ = nullptr;
    QLabel* serviceYear_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QComboBox* code_ = nullptr;
    QLineEdit* claimDate_ = nullptr;
    QLineEdit* visitDate_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* erPercent_ = nullptr;
    QLineEdit* erAmount_ = nullptr;
    QLineEdit* eePercent_ = nullptr;
    QLineEdit* eeAmount_ = nullptr;
    QCheckBox* coPayment_ = nullptr;
    QCheckBox* approved_ = nullptr;
    QLineEdit* approvedDate_ = nullptr;
    QComboBox* subCode_ = nullptr;
    QComboBox* patientType_ = nullptr;
    QComboBox* sector_ = nullptr;
    QComboBox* dependant_ = nullptr;
    QComboBox* clinic_ = nullptr;
    QLineEdit* doctor_ = nullptr;
    QComboBox* diagnosis_ = nullptr;
    QCheckBox* preIllness_ = nullptr;
    QCheckBox* reimbursement_ = nullptr;
    QComboBox* allowance_ = nullptr;
    QComboBox* period_ = nullptr;
    QComboBox* cycle_ = nullptr;
    QComboBox* costCentre_ = nullptr;
    QLineEdit* remark_ = nullptr;
    QLineEdit* insuranceNo_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit* fromDate_ = nullptr;
    QLineEdit* toDate_ = nullptr;
    QLineEdit* billNo_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QLineEdit* refunded_ = nullptr;
    QTableWidget* illnesses_ = nullptr;
    QPushButton* viewMedicalInfo_ = nullptr;
    QLineEdit* batchNo_ = nullptr;
    QLabel* gstCaption_ = nullptr;
    QLineEdit* gst_ = nullptr;
    QLabel* cstDesc_ = nullptr;
    QLabel* glCaption_ = nullptr;
    QLineEdit* glCode_ = nullptr;
    QStandardItemModel* dependantModel_ = nullptr;
    QPushButton* search_ = nullptr;
    QLabel* entitlement_ = nullptr;
    QLabel* ytd_ = nullptr;
    QLabel* balance_ = nullptr;
    QLabel* subLimit_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QList<QPushButton*> moves_;
};

} // namespace velto::claims
