#pragma once
// The login initialisation as the logon runs it: the shared routines behind
// its per-employee rules, and the refresh over an employee query for the
// logon's user, period and leave set-up.
#include "common/audit/career_snapshot.h"
#include "common/session/customer_profile.h"
#include "common/sql/sql_filter.h"
#include "dbupgrade/login_data.h"
#include "payengine/empty_pay_records.h"

namespace velto::dbupgrade {

// Age, service length, status letter and career snapshot from the shared
// routines, for one session's period and cycle.
class SharedLoginDataRules : public LoginDataRules {
public:
    // cutOffDay: CUT_OFF_DATE of the period's leave set-up (0 when none).
    SharedLoginDataRules(db::Database& company, const QString& userId, const QString& cycle, int cutOffDay,
                         ui::Prompt& prompt);
    Money ServiceYearsAtPeriod(const QString& period, const QDate& start) override;
    double LeaveServiceYears(const db::Record& employee, const QString& period) override;
    QString CpfEmployeeStatus(const db::Record& employee, const QString& period) override;
    void CareerSnapshot(const db::Record& employee, const QString& period, bool copiesLatestCareer,
                        EmpServValues& row) override;
    void LatestCareer(const db::Record& employee, EmpServValues& row) override;

private:
    db::Database& db_;
    QString userId_, cycle_;
    int cutOffDay_;
    ui::Prompt& prompt_;
    // A leaver of the previous period gets the period's zero pay records,
    // from the status letter and from the career snapshot alike.
    payengine::ZeroPayRecords zeroPayRecords_;
    common::CareerSnapshot snapshot_;
};

// CUT_OFF_DATE of the session's leave set-up row keyed leaveSetupKey (0
// when there is none).
int LeaveSetupCutOffDay(db::Database& company, const QString& leaveSetupKey);

// What the refresh reads of the logon.
struct LoginRefreshInput {
    QString userId;
    QString period;          // "YYYYMM"
    QString cycle;
    QString leaveSetupKey;   // key of the period's `LEAVESET` row, empty when none
    common::CustomerProfile customer;   // the customer codes so far
};

// Runs the login initialisation for the user over the employees of sql (the
// splash or re-login employee query) with the shared rules. Returns the
// customer codes with the code the refresh read; unchanged when nothing
// ran. A query that cannot be opened shows its message + " SQL Text " + its
// text and nothing runs.
common::CustomerProfile RefreshLoginData(db::Database& company, const LoginRefreshInput& input,
                                         const common::SqlFilter& sql, ui::Prompt& prompt, ui::Progress& progress);

} // namespace velto::dbupgrade
