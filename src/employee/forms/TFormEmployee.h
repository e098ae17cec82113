#pragma once
// The employee form: the header with the employee selectors, the page
// control with the pages (each its own EmployeePage) and the record buttons.
// The frame owns the EMPLOYEE record on display, the page mode and rights,
// the employee list and the moves between employees; creating, saving and
// removing go to EmployeeStore.

#include "employee/employee_store.h"
#include "employee/employee_command_hooks.h"
#include "employee/forms/employee_page.h"

#include <QDialog>
#include <QHash>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velto::ui {
class LookupBox;
class LookupSource;
}

namespace velto::employee {

class EmployeeFormService;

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

    // ---- routines used by other parts of the system ------------------------
    void LoadEmployee();
    void ShowCodeDescriptions();
    void ShowServiceAndAge();

    // ---- the user's commands (each a boundary: errors are shown) ------------
    bool newRecord();
    bool saveRecord();
    bool removeRecord();
    void cancelRecord();
    bool gotoEmployee(const QString& empNo);
    void first();
    void prior();
    void next();
    void last();
    // Copy Field: a new record started from the current employee's fields.
    bool copyField();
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

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildFrame();
    void buildHeader();
    void buildBottomBar();
    void prepareForm();
    void applyPageMode();
    void buildEmployeeList();
    void openEmployeeRow(const QString& empNo);
    void applyWageMask();
    void updateButtons();
    bool editGate();
    bool confirmClose();
    bool handleKey(int key);
    EmployeeSession storeSession() const;
    void showError(const QString& message);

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
    QHash<QString, QWidget*> tabs_;
    QStringList list_;   // employee numbers of the list, in order
    QHash<QString, QString> listNames_;
    int listPos_ = -1;
    bool listBuilt_ = false;
    bool prepared_ = false;

    QString currentEmpNo_;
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
};

} // namespace velto::employee
