#pragma once
// "Global change": the pages where a user defines one change and runs it
// over a selection of employees, and the bulk tools beside it.

#include "employee/global_change.h"
#include "employee/global_change_utilities.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace velto::common {
class Session;
}

namespace velto::employee {

// What the command hands the form besides the session: the tools' context
// and the two callbacks that reach other subsystems.
struct GlobalChangeFormContext {
    EmployeeFormContext employee;
    EmployeeSession store;
    PayGroupCalendarSource* calendar = nullptr;
    common::EmptyPayRecords* emptyRecords = nullptr;
    std::function<void(const QString&, const QString&)> supervisorRenamed;
    std::function<bool()> masterPassword;
    bool showIncrementPage = true;
    bool showRenamePage = false;
    // "Query": the query editor, which may change the session's query.
    std::function<void(QWidget* parent)> openQueryEditor;
};

class TFormGlobal : public QDialog {
    Q_OBJECT
public:
    TFormGlobal(common::Session& session, ui::Prompt& prompt, GlobalChangeFormContext ctx, QWidget* parent = nullptr);
    ~TFormGlobal() override;

    // The definition as the pages show it.
    GlobalChangeDefinition definition() const;
    // "Process": false when the run did not start.
    bool BitBtnProcessClick();
    // "Query": the query editor; afterwards the selection shows the
    // session's current query.
    void BitBtnQueryClick();
    void SpeedButton2Click();   // "Create Record"
    void SpeedButton1Click();   // "Clear Record"
    void Button1Click();        // "Update SQL"
    void btn1Click();           // "Upload "
    void addAllowanceLine();
    // The value cell's button: the lookup of the chosen field (a list or
    // the calendar) puts the chosen value into the cell.
    void wwDBComboDlg1CustomDlg();
    void refreshWorkList();
    void refreshAllowanceLines();

    QTabWidget* PageControl1 = nullptr;
    QComboBox* QuerySelection = nullptr;
    QCheckBox* IncludeResigned = nullptr;
    QPushButton* BitBtnProcess = nullptr;
    QPushButton* BitBtnQuery = nullptr;
    // Change field
    QComboBox* Operation = nullptr;
    QLineEdit* FieldNo = nullptr;
    QLineEdit* FieldValue = nullptr;
    QPushButton* FieldValueLookup = nullptr;
    QLineEdit* Mvc = nullptr;
    QLineEdit* Quantum = nullptr;
    QTableWidget* FieldMenu = nullptr;
    // Career detail / calendar
    QLineEdit* ProgressionCode = nullptr;
    QDateEdit* EffectiveDate = nullptr;
    QDateEdit* PaidDate = nullptr;
    // Allowances
    QComboBox* AllowanceOperation = nullptr;
    QTableWidget* AllowanceLines = nullptr;
    QLineEdit* LineCode = nullptr;
    QLineEdit* LineAmount = nullptr;
    QLineEdit* LineStartMonth = nullptr;
    QLineEdit* LineStartYear = nullptr;
    QLineEdit* LinePayments = nullptr;
    // Bank
    QLineEdit* BankCode = nullptr;
    QLineEdit* BankBranch = nullptr;
    // Misc
    QLineEdit* IncrementAllowance = nullptr;
    QRadioButton* RoundHalf = nullptr;
    QRadioButton* RoundCents = nullptr;
    // Calendar
    QLineEdit* SourceEmployee = nullptr;
    // Increment
    QLineEdit* MvcPercentage = nullptr;
    QLineEdit* IncrementPercent = nullptr;
    QLineEdit* IncrementAmount = nullptr;
    QLineEdit* IncrementQuantum = nullptr;
    QTableWidget* WorkList = nullptr;
    // Shift pattern
    QComboBox* Days[8] = {};
    // Code rename
    QLineEdit* OldCode = nullptr;
    QLineEdit* NewCode = nullptr;
    QComboBox* FromPeriod = nullptr;
    QComboBox* ToPeriod = nullptr;
    // Rename and photos
    QLineEdit* RenameFile = nullptr;
    QLineEdit* PhotoFolder = nullptr;

    QWidget* pageChangeField = nullptr;
    QWidget* pageAllowance = nullptr;
    QWidget* pageBank = nullptr;
    QWidget* pageMisc = nullptr;
    QWidget* pageCalendar = nullptr;
    QWidget* pageCodeRename = nullptr;
    QWidget* pageIncrement = nullptr;
    QWidget* pageShift = nullptr;
    QWidget* pageRename = nullptr;
    QWidget* pagePhotos = nullptr;

private:
    void buildChangeFieldPage();
    void buildAllowancePage();
    void buildBankMiscCalendarAndCodePages();
    void buildIncrementPage();
    void buildShiftRenameAndPhotoPages();
    void buildSharedControls();
    void PageControl1Change();
    common::Session& session_;
    ui::Prompt& prompt_;
    GlobalChangeFormContext ctx_;
    GlobalChangeRun run_;
};

} // namespace velto::employee
