#pragma once
// One page of the employee form. The frame (TFormEmployee) owns the
// employee record and the page control; each page is its own widget that
// binds its fields to the frame's employee record or to detail tables it
// opens itself, and answers the frame's calls for loading, a new record,
// saving, cancelling and the rights of its menu code.
//
// Pages that share one tab (the Misc tab holds the personal free fields and
// the statutory settings) name the same tab; the frame stacks them in the
// order they were added.

#include "employee/employee_form_context.h"
#include "employee/employee_rules.h"
#include "employee/employee_store.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace velto::db {
class Database;
class Table;
}
namespace velto::ui {
class Prompt;
class FieldBinder;
}

namespace velto::employee {

class DetailRecord;
class EmployeeCommandHooks;

// What the frame offers its pages.
class EmployeePageHost {
public:
    virtual ~EmployeePageHost() = default;
    virtual db::Database& database() = 0;
    virtual ui::Prompt& prompt() = 0;
    virtual const EmployeeFormContext& context() const = 0;

    // The EMPLOYEE row on display (or being inserted) and its bound fields.
    virtual db::Table& employeeRecord() = 0;
    virtual ui::FieldBinder& employeeFields() = 0;

    // The employee number on display; empty while a new record has none yet.
    virtual QString currentEmployeeNo() const = 0;
    virtual bool isNewRecord() const = 0;
    // A value of the record as it now stands (typed values included).
    virtual db::Value employeeValue(const QString& column) const = 0;
    // Puts a value into the record as the user's change (edit starts first).
    virtual void setEmployeeValue(const QString& column, const db::Value& v) = 0;
    // True when the user may not see this employee's wages.
    virtual bool wagesMasked() const = 0;
    // The pay period of the employee's pay group for the login period.
    virtual QDate periodStart() const = 0;
    virtual QDate periodEnd() const = 0;
    // Refreshes every page's code descriptions and the service panels.
    virtual void refreshDescriptions() = 0;
    // The employee's row of a one-row-per-employee table (EMPLOYMT,
    // EMPMISC), loaded and saved by the frame with the employee record.
    // A host without detail records raises velto::Error.
    virtual DetailRecord& detail(const QString& table);
    // Commands reached in other subsystems; null when none is installed.
    virtual EmployeeCommandHooks* hooks() { return nullptr; }
    // Shows and activates a tab by name.
    virtual void showTab(const QString& /*tabName*/) {}
    // Whether the tab is shown to the user.
    virtual bool tabShown(const QString& /*tabName*/) const { return true; }
    // A field of the employee record took a value the user chose (once the
    // choice is made, not per keystroke): the frame tells every page.
    virtual void fieldChosen(const QString& /*column*/) {}
    // A career row of the employee was stored or removed: the pages that
    // show the salary in force read it again.
    virtual void careerChanged() {}
    // Asked before one of the employee's own rows (career, bank accounts,
    // allowances, calendar days) is changed, added or removed: false
    // refuses, the host having told the user why.
    virtual bool employeeRowsEditAllowed() { return true; }
    // Whether a page holds the user's choice to keep a typed NRIC check
    // letter (EmployeePage::overridesIdentityCheckLetter).
    virtual bool identityCheckLetterOverridden() const { return false; }
};

class EmployeePage : public QWidget {
    Q_OBJECT
public:
    explicit EmployeePage(EmployeePageHost& host, QWidget* parent = nullptr) : QWidget(parent), host_(host) {}

    // The tab this page sits on: the objectName of one of the frame's tabs
    // ("TabSheet1", "Employment", "TabSheet3"...). The frame owns the tabs,
    // their captions, order and menu codes (EmployeeTabs()).
    virtual QString tabName() const = 0;
    // Order of the page's own save among the pages (lower first): the
    // employee record is stored before every page; then employment 10,
    // misc 20, career 30, bank 40, weekly pattern 50, bank rows 60,
    // allowances 70, others 100.
    virtual int saveOrder() const { return 100; }

    // Adapt to the database's columns and the settings; called once after
    // the frame has opened the employee record, before the first load.
    virtual void prepare() {}
    // Show the current employee (host().currentEmployeeNo()); empty: none.
    virtual void loadEmployee() {}
    // A new record is asked for, before anything is cleared or started:
    // false stops it (the user declined, or the page said why).
    virtual bool confirmNew() { return true; }
    // A new record was started: the page's defaults go into the fields
    // (the EMPLOYEE defaults are already in the record).
    virtual void startNew(EmployeeFields& /*defaults*/) {}
    // A new employee is about to be stored: the page adds what it holds
    // for the employee's creation (the first career row's salary).
    virtual void fillNewEmployee(NewEmployee& /*e*/) {}
    // The page holds changes not yet stored.
    virtual bool isModified() const { return false; }
    // Checks that must pass before anything is stored; raise EmployeeError.
    virtual void checkBeforeSave() {}
    // The user chose to keep a typed NRIC check letter the rule disagrees
    // with (the save then takes an NRIC beginning with "T" as typed).
    virtual bool overridesIdentityCheckLetter() const { return false; }
    // Stores the page's own rows after the employee record was stored
    // (empNo is the stored number); raise to stop the save.
    virtual void save(const QString& /*empNo*/) {}
    // Forgets pending changes.
    virtual void cancel() {}
    // The user moves to another tab: false keeps the page (it says why
    // through the host's prompt), e.g. while one of its rows is in edit.
    virtual bool canLeave() { return true; }
    // The form is about to close with this page's tab on display: the page
    // settles a row it holds in edit (saving or dropping it) before the
    // form's own question. False keeps the form open.
    virtual bool settleBeforeClose() { return true; }
    // Write right of the page's menu code (and not a view-only user).
    virtual void setWritable(bool writable) { setEnabled(writable); }
    // The hide-wage display of the loaded record changed.
    virtual void applyWageMask(bool /*masked*/) {}
    // Refresh the descriptions beside code fields.
    virtual void showDescriptions() {}
    // A field of the employee record took a value the user chose, on this
    // page or another (EmployeePageHost::fieldChosen).
    virtual void employeeFieldChosen(const QString& /*column*/) {}
    // A career row of the employee was stored or removed
    // (EmployeePageHost::careerChanged).
    virtual void careerRowsChanged() {}

protected:
    EmployeePageHost& host() const { return host_; }

private:
    EmployeePageHost& host_;
};

// The form's tabs in display order with the menu code of their rights.
struct EmployeeTab {
    QString name;       // objectName
    QString caption;
    QString menuCode;
    int pageMode;       // the page mode that shows only this tab
};
const QList<EmployeeTab>& EmployeeTabs();

using EmployeePageFactory = std::function<std::unique_ptr<EmployeePage>(EmployeePageHost&)>;

// The standard pages; the frame puts each on its tab. Each group of pages registers through its own function
// (personal_pages.cpp, pay_setup_pages.cpp).
QList<EmployeePageFactory> StandardEmployeePages();
void AddPersonalPages(QList<EmployeePageFactory>& pages);
void AddPaySetupPages(QList<EmployeePageFactory>& pages);

} // namespace velto::employee
