#pragma once
// "Payslip Parameter": the options of a payslip run and, on its second
// page, the e-payslip passwords. A thin view: it fills PayslipRunOptions
// and hands them to the payslip run, and passes the password buttons to
// the password service.

#include "payslip/payslip_context.h"
#include "payslip/payslip_free_fields.h"
#include "payslip/payslip_ranges.h"
#include "payslip/payslip_stored_options.h"
#include "payslip/payslip_options.h"
#include "payslip/payslip_passwords.h"
#include "payslip/payslip_print_job.h"
#include "payslip/payslip_run.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace velto::common {
class SecretSeal;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::payslip {

class TFormMargin;

// How the Report Viewer prints the text payslips: the choices of the
// margin dialog and the printer chosen on the form.
struct PayslipViewerChoices {
    bool printFromFile = false;   // "Print From File ?"
    bool sendDirect = false;      // "Send data directly to printer  ?"
    QString printerName;
    // The form's cancel request: the viewer's "&Cancel" and Esc, and the
    // form's own Esc, stop the print through it.
    PayslipPrintCancel* cancel = nullptr;
};

struct PayslipFormContext {
    PayslipContext payslip;
    ui::Prompt& prompt;
    PayslipRunSettings settings;
    TextPayslipRun* textRun = nullptr;          // the text payslip engine, when the program has one
    const common::SecretSeal* seal = nullptr;   // the password page needs it; without it the page is hidden
    bool complexPasswords = false;              // PAYROLL/COMPLEXPASSWORD "YES"
    bool webLeavePasswords = false;             // ELEAVE/EPASSWORD "Y"
    bool passwordPageAllowed = false;           // MASTER, the PASSTBL right, or the e-payslip setting
    // Shows (action 'V') or prints then shows (action 'P') a report; the
    // program's default previews it through the report layer.
    std::function<void(const report::PreparedReport&, char action)> showReport;
    // Shows the text payslip file in the Report Viewer.
    std::function<void(const QString& path, char action, const PayslipViewerChoices& choices)> showTextFile;
    // The installed printers' names, the user's printer (preselected; the
    // first printer for the user "MASTER"), and what makes a printer the
    // one reports print on (the chosen one for a run, the user's again
    // when the form closes).
    QStringList printers;
    QString userPrinter;
    std::function<void(const QString& printerName)> selectPrinter;
    bool companyGroupMode = false;              // "Format" is offered in the company-group mode
    // With e-payslips in use: makes (and mails) the e-payslip documents of
    // the run's period after the payslips are delivered.
    std::function<void(const PayslipRunOptions&, ui::Progress&)> deliverEPayslips;
    // "Email": mails the login period's e-payslips of a cycle (the e-payslip
    // cycle code) and returns the message to show; none: no "Email" button.
    std::function<QString(const QString& cycle, ui::Progress&)> mailEPayslips;
    // The progress window of the run; the default is a dialog.
    std::function<std::unique_ptr<ui::Progress>(QWidget* parent)> makeProgress;
    // The session's action log for "Clear E. PaySlip"; none: no line.
    common::AuditActionTable* actionLog = nullptr;
};

class TRptParamPaySlip : public QDialog {
    Q_OBJECT
public:
    explicit TRptParamPaySlip(PayslipFormContext ctx, QWidget* parent = nullptr);
    ~TRptParamPaySlip() override;

    // The options as the controls hold them.
    PayslipRunOptions options() const;
    // Set before the form is shown: the checking report's parameter form.
    void setCheckingMode(bool on);

    // The run of "Preview" ('V') and "Print" ('P').
    void runPayslips(char action);
    TFormMargin& marginDialog() const { return *margin_; }
    // The cancel request of the viewer's payslip print.
    PayslipPrintCancel& printCancel() { return printCancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void buildFreeFieldPage(QWidget* page);
    void buildStoredOptions(QGridLayout* grid, QWidget* page);
    void saveFreeFields();
    void saveStoredOptions();
    void buildParameterPage(QWidget* page);
    void buildPasswordPage(QWidget* page);
    void sortChanged();
    void outputTypeChanged();
    void runKindChanged();
    void passwordButton(QPushButton* button);
    void showPasswordListing(bool print);
    void clearEPayslips();
    void viewEPayslips();
    void mailEPayslips();
    PasswordOption passwordOption() const;

    PayslipFormContext ctx_;
    bool checkingMode_ = false;
    QString runCode_;
    QTabWidget* pages_ = nullptr;
    QButtonGroup* runKind_ = nullptr;
    QComboBox* sort_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QComboBox* rangeFrom_ = nullptr;
    QComboBox* rangeTo_ = nullptr;
    QComboBox* printer_ = nullptr;
    TFormMargin* margin_ = nullptr;
    PayslipPrintCancel printCancel_;
    QWidget* freeFieldPage_ = nullptr;
    QLineEdit* freeEdits_[10] = {};
    QCheckBox* curTaken_ = nullptr;
    QComboBox* outputType_ = nullptr;
    QComboBox* paperType_ = nullptr;
    QSpinBox* gap_ = nullptr;
    QLabel* gapLabel_ = nullptr;
    QComboBox* paperSize_ = nullptr;
    QDateEdit* payDate_ = nullptr;
    QCheckBox* bonus_ = nullptr;
    QCheckBox* special_ = nullptr;
    QCheckBox* weeks_[5] = {};
    QCheckBox* alwaysBasic_ = nullptr;
    QCheckBox* excludeBenefits_ = nullptr;
    QCheckBox* newPage_ = nullptr;
    QCheckBox* generateEPayslip_ = nullptr;
    QCheckBox* oldFormat_ = nullptr;
    // Options the company keeps (PAYPARA1 of the year, PAYPARA).
    PayslipStoredOptions stored_;
    QRadioButton* msgEmployee_ = nullptr;
    QRadioButton* msgGlobal_ = nullptr;
    QCheckBox *annualLeave_ = nullptr, *sickLeave_ = nullptr, *approvalLine_ = nullptr, *ytd_ = nullptr,
              *bankCode_ = nullptr, *otRates_ = nullptr, *currentBalance_ = nullptr, *removeLines_ = nullptr,
              *sdf_ = nullptr, *nplRate_ = nullptr, *midAdvance_ = nullptr, *workingDays_ = nullptr;
    QComboBox *format_ = nullptr, *mvc_ = nullptr, *cpfOption_ = nullptr, *printOption_ = nullptr;
    // Options held by the form only.
    QCheckBox *excludeFwl_ = nullptr, *categoryCode_ = nullptr, *printBasic_ = nullptr, *medisave_ = nullptr,
              *occupation_ = nullptr, *passwordFooter_ = nullptr, *bankPayment_ = nullptr, *thirdBank_ = nullptr,
              *excludeNonPositive_ = nullptr, *lqEpson_ = nullptr, *overtimePeriod_ = nullptr, *oldSalary_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* print_ = nullptr;
    // password page
    QWidget* passwordPage_ = nullptr;
    QButtonGroup* passwordOption_ = nullptr;
    QLineEdit* passwordEmployee_ = nullptr;
    QLineEdit* newPassword_ = nullptr;
};

} // namespace velto::payslip
