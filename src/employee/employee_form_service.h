#pragma once
// The rules of the employee form that need no widgets: the form's employee
// list, the rights of its tabs, the hide-wage test, the service and age
// texts, the fields Copy Field takes from another employee, the save of a
// record with its pages, the audit of a status change, the Update The Bank
// Account command and the pay period of the employee's group. The form
// (forms/TFormEmployee) is a view over them.

#include "common/sql/employee_sql.h"
#include "employee/employee_store.h"
#include "employee/employee_rules.h"
#include "employee/employee_form_context.h"
#include "employee/employee_save_steps.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
class Record;
}

namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::employee {

struct ListedEmployee {
    QString empNo;
    QString name;
    QString payGroup;
    QDate hired;
    QDate lastPayment;
};

// The start of the login year as the list's record filter sees it for one
// pay group: the first period's start date (ordinary groups) or the weekly
// group's year (start and end date).
struct PayGroupYearWindow {
    bool weekly = false;
    QDate start;
    QDate end;   // weekly only
};

// Whether the form's record filter keeps an employee of the list, for a
// login in month loginMonth; no window (the group has no period of the
// year) keeps everyone.
bool KeptByYearFilter(const ListedEmployee& e, const std::optional<PayGroupYearWindow>& window, int loginMonth);

// "<y> year <m> month(s) " or "<m> month(s) " from years of service to two
// decimals; "-" before the months of a value below 0.01 under one year.
QString ServiceText(Money years);
// The age at the login period from the birth date; "" without one.
QString AgeText(QDate dob, const QString& loginPeriod);
// The service from a start date (hire or original hire) at the period;
// "" without a date.
QString ServiceFromDate(QDate start, const QString& loginPeriod);

// The columns Copy Field never takes from the other employee.
bool CopyFieldSkips(const QString& column);
// The values of `source` that Copy Field puts into a new record: the
// columns of the types text, integer, float, money and date-time, except
// the skipped ones.
EmployeeFields CopyFieldValues(db::Database& db, const db::Record& source);

class PayGroupCalendarSource;

// A termination status chosen on the confirmation page, when it differs
// from the one the record was loaded with: an "UPDATE EMPLOYEE" audit row
// of the user with the change of TERMINATION_STATUS.
void AuditTerminationStatusChange(db::Database& db, const EmployeeFormContext& ctx, const QString& empNo,
                                  const QString& before, const QString& after);

// The form's pages and detail rows as a save stores them, step by step
// (the steps of PaySetupStep that hold rows: Employee for the pages stored
// with the record, then Employment to Allowances): whether a step holds a
// change, and storing it under the employee number the save settled on.
class EmployeeSaveTargets {
public:
    virtual ~EmployeeSaveTargets() = default;
    virtual bool modified(PaySetupStep step) const = 0;
    // Employee: called once the EMPLOYEE row is stored, for the form to
    // leave its edit and store the pages that go with the record.
    virtual void store(PaySetupStep step, const QString& empNo) = 0;
};

// A save of the employee form as the form hands it over.
struct EmployeeSaveRequest {
    bool created = false;        // a new record
    QString empNo;               // the record saved; empty for a new one
    bool recordEdited = false;   // the EMPLOYEE row holds an edit
    bool editing = false;        // the record or one of its pages holds a change
    EmployeeFields record;       // the whole record as the form holds it
    NewEmployee newEmployee;     // created: the record and its pages' start values
    EmployeeFields changed;      // not created: the edited columns and their values
    bool identityNumberEdited = false;
    bool identityCheckLetterOverridden = false;
    LeaveWatch leaveWatch;       // the watched values at the last save or load
    QDate periodEnd;             // end of the login period of the record's pay group
};

struct EmployeeSaveResult {
    // The user chose not to store the record (another employee has its
    // NRIC or FIN): nothing was written.
    bool declined = false;
    QString empNo;
    QList<PaySetupStep> steps;   // the steps that ran, in order
    LeaveWatch leaveWatch;       // the watched values as now stored
    // The "Supervisor" box changed: whether he is a supervisor now (the
    // installation's supervisor list is to follow).
    std::optional<bool> supervisor;
};

class EmployeeFormService {
public:
    EmployeeFormService(db::Database& db, const EmployeeFormContext& ctx);
    ~EmployeeFormService();

    // The employees of the form's list in number order: the year list of
    // the user with the user's employee filter, less those the record
    // filter hides.
    QList<ListedEmployee> employeeList();
    // The record filter's window of a pay group for the login year.
    std::optional<PayGroupYearWindow> yearWindow(const QString& payGroup);
    // Start and end of the login period of a pay group (invalid when none).
    std::pair<QDate, QDate> loginPeriodOf(const QString& payGroup);

    // The write ("W") or delete ("D") right on a menu code; never for a
    // view-only user.
    bool hasRight(const QString& menuCode, const QString& mode) const;
    // The rights of a save: write on any of the employee record's codes.
    void checkSaveRight() const;
    // The access-locked employee may be viewed, not changed.
    void checkNotAccessLocked(const QString& empNo) const;
    // Before the employee's record is edited: changes he made in
    // self-service that wait for approval are overwritten only when the
    // user says so (they are then marked approved and his waiting rows
    // dropped); false when the edit is refused. A failure of the question's
    // reads or writes is shown and the edit goes on.
    bool confirmPendingChanges(const QString& empNo, ui::Prompt& prompt);

    // True when the user may not see the employee's wages.
    bool wagesHidden(const QString& empNo, const QString& hideFlag);

    // Update The Bank Account (F10): the bank right, every EMP_BNK row of
    // the employee deleted and the master row rebuilt from the employee
    // record, with an audit line for each deleted account; one
    // transaction.
    void rebuildBankAccounts(const QString& empNo);

    // What a new employee starts from: the company's parameters of the
    // login year and its "STD" pay group.
    NewEmployeeContext newEmployeeContext(QDate today) const;
    // The session values the employee store reads.
    EmployeeSession storeSession() const;

    // The field the leave entitlements are grouped by: CATEGORY_CODE,
    // LEAVE_SCHEME or JOB_GRADE_CODE, by the latest leave set-up.
    QString leaveGroupingField() const;

    // Saves the record of the employee form: the rights, the identity
    // number, a salary below zero, a blank sex or birth date, the
    // customer's mandatory fields, the question when another employee has
    // the same NRIC or FIN (No: declined, nothing stored), then the EMPLOYEE row and
    // the pages in posting order (a failure stops there, the steps before
    // it stay stored), the service-code proration row and the leave
    // entitlements when due; then the e-payslip password and the
    // self-service user; last, once the record is stored, the claim
    // entitlements when CLAIM/ENTITLEMENT is "Y" and a claim service is set
    // (its failure goes to the caller, the record stays saved). The store's
    // notice is shown through the prompt.
    void setClaimService(ClaimEntitlementService* claims) { claims_ = claims; }
    EmployeeSaveResult saveEmployee(const EmployeeSaveRequest& request, EmployeeSaveTargets& targets,
                                    PayGroupCalendarSource* calendar, LeaveEntitlementService* leave,
                                    ui::Prompt& prompt);

    // F5 of the maintenance user: every listed employee's master bank
    // account brought in line with the employee record, one transaction
    // per employee; stops early when the progress is cancelled. Returns
    // the employees done.
    int synchroniseBankAccounts(const QStringList& empNos, ui::Progress& progress);

    // F6: the MVC accumulation of every listed employee's career rows
    // recomputed, an employee who left before 2013 passed over; stops early
    // when the progress is cancelled. An employee missing from EMPLOYEE is
    // reported and its career rows still recomputed. The cap warning comes
    // once per run. Returns the notices to show, in order.
    QStringList globalMvcRecalculation(const QStringList& empNos, ui::Progress& progress);

    // F9: whether the user may unlock the code lookups of the first page.
    bool mayUnlockCodes() const;

    // The company's date format of the login year (Qt notation), in which
    // the form's dates are shown and typed; "dd/MM/yyyy" when none is set.
    QString datePattern() const;

private:
    db::Database& db_;
    const EmployeeFormContext& ctx_;
    common::HiddenWageCheck hiddenWage_;
    QHash<QString, std::optional<PayGroupYearWindow>> windows_;
    ClaimEntitlementService* claims_ = nullptr;
};

} // namespace velto::employee
