#pragma once
// The employee form: the header with the employee selectors, the page
// control with the pages (each its own EmployeePage) and the record buttons.
// The frame owns the EMPLOYEE record on display, the page mode and rights,
// the employee list and the moves between employees; creating, saving and
// removing go to EmployeeStore.

#include "employee/employee_store.h"
#include "employee/employee_command_hooks.h"
#include "employee/employee_form_service.h"
#include "employee/employee_save_steps.h"
#include "employee/forms/employee_page.h"
#include "platform/ui/grid_column.h"

#include <QDialog>
#include <QHash>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velto::ui {
class Progress;
class LookupBox;
class LookupSource;
}

namespace velto::employee {

class DetailRecord;

class TFormEmployee : public QDialog, public EmployeePageHost {
    Q_OBJECT
public:
    // pages: the factories of the pages to put on the tabs (normally
    // StandardEmployeePages()). calendar may be null (no calendar is made
    // for a new employee). hooks may be null (the approval, supervisor and
    // module commands then do nothing).
    TFormEmployee(db::Database& db, ui::Prompt& prompt, EmployeeFormContext ctx, int pageMode,
                  const QList<EmployeePageFactory>& pages, PayGroupCalendarSource* calendar = nullptr,
                  EmployeeCommandHooks* hooks = nullptr, QWidget* parent = nullptr);
    ~TFormEmployee() override;

    int pageMode() const { return pageMode_; }
    // Shows the pages of the rights rows (page mode 1; from the main window).
    void setTabVisibility(const QStringList& shown, const QStringList& hidden);

    // ---- EmployeePageHost ------------------------------------------------
    db::Database& database() override { return db_; }
    ui::Prompt& prompt() override { return prompt_; }
    const EmployeeFormContext& context() const override { return ctx_; }
    db::Table& employeeRecord() override { return *employee_; }
    ui::FieldBinder& employeeFields() override;
    QString currentEmployeeNo() const override { return currentEmpNo_; }
    bool isNewRecord() const override { return newRecord_; }
    db::Value employeeValue(const QString& column) const override;
    void setEmployeeValue(const QString& column, const db::Value& v) override;
    bool wagesMasked() const override { return wagesMasked_; }
    QDate periodStart() const override { return periodStart_; }
    QDate periodEnd() const override { return periodEnd_; }
    void refreshDescriptions() override { ShowCodeDescriptions(); }
    DetailRecord& detail(const QString& table) override;
    EmployeeCommandHooks* hooks() override { return hooks_; }
    void showTab(const QString& tabName) override;
    bool tabShown(const QString& tabName) const override;
    void fieldChosen(const QString& column) override;
    void careerChanged() override;
    bool identityCheckLetterOverridden() const override;
    bool employeeRowsEditAllowed() override { return detailEditAllowed(); }

    // ---- routines used by other parts of the system ------------------------
    void LoadEmployee();
    // Tells the user when the selectors do not show the loaded record.
    void reportSelectorMismatch();
    void ShowCodeDescriptions();
    void ShowServiceAndAge();
    // F6 after the super-user password: every listed employee's MVC
    // accumulation recomputed, then the form closes.
    void GlobalMvcRecalculation();

    // ---- the user's commands (each a boundary: errors are shown) ------------
    bool newRecord();
    bool saveRecord();
    bool removeRecord();
    void cancelRecord();
    // Change: a new number for the current employee.
    bool changeNumber();
    bool gotoEmployee(const QString& empNo);
    void first();
    void prior();
    void next();
    void last();
    // Copy Field: a new record takes the fields of an employee the user
    // picks (copyFieldFrom: of that employee).
    bool copyField();
    bool copyFieldFrom(const QString& sourceEmpNo);
    // The header's utility buttons.
    void activateResigned();
    void updateSupervisors();
    void searchEmployee();
    // The quick menu's item of a main-window command.
    QMenu* quickMenu() const { return quickMenu_; }
    void runQuickMenuItem(const QString& mainCommand);
    // Page change as the user makes it; false when refused.
    bool activateTab(const QString& tabName);

    // ---- for tests and the command table -----------------------------------
    QTabWidget* pageControl() const { return PageControl1; }
    QWidget* tab(const QString& name) const;
    QList<EmployeePage*> pages() const;
    template <class P> P* page() const
    {
        for (EmployeePage* p : pages())
            if (auto* q = dynamic_cast<P*>(p))
                return q;
        return nullptr;
    }
    QStringList listedEmployees() const;
    bool isEditing() const;
    // The show-time set-up (run once, at the first show).
    void prepareToShow();
    // The key commands as the form's key preview sees them; true when used.
    bool handleKey(int key);
    QString serviceText() const;
    // The employee shown last, for the main window to remember.
    QString lastEmployee() const { return ctx_.lastEmployee; }
    // The progress window of the global updates (null: the program's own).
    void setProgress(ui::Progress* progress) { progress_ = progress; }
    // Calendar generation switched off for the company (TMS_WORKGROUP "Y").
    void setCalendarDisabled(bool on) { calendarDisabled_ = on; }
    // The leave subsystem's entitlement recomputation run by a save; null:
    // none is installed and no recomputation runs.
    void setLeaveService(LeaveEntitlementService* leave) { leave_ = leave; }
    // The claim entitlements a save recomputes (CLAIM/ENTITLEMENT "Y").
    void setClaimService(ClaimEntitlementService* claims);
    // The pay set-up steps the last save ran, in the order it ran them.
    const QList<PaySetupStep>& lastSaveSteps() const { return lastSaveSteps_; }
    QString ageText() const;
    EmployeeFormService& service() { return *service_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void done(int r) override;

private:
    void buildFrame();
    void buildHeader();
    void buildBottomBar();
    void applyPageMode();
    void buildEmployeeList();
    bool editGate();
    // Before one of the employee's own rows (employment, misc, and the
    // pages' grids) is edited.
    bool detailEditAllowed();
    bool confirmClose();
    void fillSelectors();
    void cancelPending();
    // Activates a tab as the form itself does (no page-change checks).
    void setTab(const QString& tabName);
    void standOnList(const QString& empNo);
    void unlockCodeLookups();
    // Every EMPLOYEE column of the record as it now stands.
    EmployeeFields recordFields() const;
    class SaveTargets;

    db::Database& db_;
    ui::Prompt& prompt_;
    EmployeeFormContext ctx_;
    int pageMode_;
    PayGroupCalendarSource* calendar_;
    EmployeeCommandHooks* hooks_;
    std::unique_ptr<EmployeeFormService> service_;
    std::unique_ptr<db::Table> employee_;
    std::unique_ptr<ui::FieldBinder> binder_;
    std::vector<EmployeePage*> pages_;
    QHash<QString, DetailRecord*> details_;
    QHash<QString, bool> tabVisible_;
    QHash<QString, QWidget*> tabs_;
    QList<ListedEmployee> list_;
    int listPos_ = -1;
    bool listBuilt_ = false;
    bool prepared_ = false;
    bool closing_ = false;
    bool codesUnlocked_ = false;
    bool calendarDisabled_ = false;
    LeaveEntitlementService* leave_ = nullptr;
    QList<PaySetupStep> lastSaveSteps_;
    // The leave values as last loaded or saved.
    LeaveWatch leaveWatch_;
    int lastTab_ = 0;
    bool switching_ = false;

    QString currentEmpNo_;
    ui::CellFormat dateFormat_;   // the company's date format
    bool newRecord_ = false;
    bool wagesMasked_ = false;
    QDate periodStart_, periodEnd_;
    QStringList editedColumns_;

    // Named widgets of the frame.
    QWidget* Panel3 = nullptr;
    QComboBox* wwDBLookupComboDlg2 = nullptr;   // "Employee #"
    QComboBox* wwDBLookupComboDlg1 = nullptr;   // "Name"
    QToolButton* ActivateStaff = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* btn3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* Panel5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* BitBtnClose = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QPushButton* BitBtnFirst = nullptr;
    QPushButton* BitBtnPrev = nullptr;
    QPushButton* BitBtnNext = nullptr;
    QPushButton* BitBtnLast = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* lblPeriod = nullptr;
    QMenu* quickMenu_ = nullptr;
    ui::Progress* progress_ = nullptr;
    QLabel* lblServiceText = nullptr;
    QLabel* lblAgeText = nullptr;
    QLabel* lblOrigServiceText = nullptr;
};

} // namespace velto::employee
