#pragma once
// The logon values the employee form and the services behind it read.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"

#include <QString>
#include <memory>

namespace velto::common {
struct AuditTables;
class SecretSeal;
}

namespace velto::db {
class Database;
}

namespace velto::employee {

// Where a program's edition keeps an earlier version of the form: the
// main program's values are the defaults.
struct EmployeeFormVariant {
    // The "Overwrite NRIC Check digit?" box of the statutory page.
    bool nricCheckDigitOverride = true;
    // The career audit names the progression date, and a new row's
    // effective date under "CAREER".
    bool careerAuditDates = true;
};

// The logon values the employee form and its pages read (taken from the
// main window when the form is created; a test fills them directly).
struct EmployeeFormContext {
    common::UserContext user;
    common::PeriodContext period;      // editPeriod is the login period
    common::CustomerProfile customer;
    common::SqlFilter employeeFilter;  // the user's employee filter
    // Hide-wage mode "Q": the profile's condition that marks masked wages.
    common::SqlFilter hideWageQueryCondition;
    QString masterUserId;              // sees the Transfer page
    QString maintenanceUserId;         // F5/F8/F9/F10 global updates
    QString privilegedUserId;          // the claim approval-flow rebuild only
    bool enabledF9 = false;            // PASS.ENABLEDF9 "T": may unlock code lookups
    QString pictureType;               // "BMP" or the default JPEG
    QString formState;                 // "NORMAL": not maximised
    QString lastEmployee;              // the main window's last employee shown
    bool careerNavigation = false;
    bool showLeaveGroup = false;
    // The session's action log: lines of the form's own actions go under
    // its current row. None: those lines are not written.
    common::AuditTables* actionLog = nullptr;
    // The installation's key for e-payslip passwords; none: a new
    // employee's password is stored as given and sealed at the next logon
    // that has a key.
    std::shared_ptr<const common::SecretSeal> passwordSeal;
    EmployeeFormVariant variant;

    QString loginPeriod() const { return period.editPeriod; }
    QString loginYear() const { return period.editPeriod.left(4); }
    int loginMonth() const { return period.editPeriod.mid(4, 2).toInt(); }
};

// Whether the user may unlock the employee form's code lookups (his
// PASS.ENABLEDF9 is "T").
bool UserUnlocksCodeLookups(db::Database& db, const QString& userId);

} // namespace velto::employee
