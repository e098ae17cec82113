#pragma once
// The login initialisation as the logon runs it: the shared routines behind
// its per-employee rules, and the splash window's start, which prepares the
// employee query, finds the period's leave set-up and drives the gauge.
#include "common/career_snapshot.h"
#include "common/sql_filter.h"
#include "dbupgrade/login_data.h"
#include "payengine/empty_pay_records.h"

namespace velto::common {
class Session;
}
namespace velto::shell {
class TSplashForm;
}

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
    void CareerSnapshot(const db::Record& employee, const QString& period, const QString& customerId,
                        EmpServValues& row) override;
    void LatestCareer(const db::Record& employee, EmpServValues& row) override;

private:
    db::Database& db_;
    QString userId_, cycle_;
    int cutOffDay_;
    ui::Prompt& prompt_;
    common::CareerSnapshot snapshot_;
    // A leaver of the previous period gets the period's zero pay records.
    payengine::ZeroPayRecords zeroPayRecords_;
};

// CUT_OFF_DATE of the session's leave set-up row keyed leaveSetupKey (0
// when there is none).
int LeaveSetupCutOffDay(db::Database& company, const QString& leaveSetupKey);

// Runs the login initialisation for the session's user over the employees
// of sql (the splash or re-login employee query) with its rules; the
// session's customer code takes what the refresh read. A query that cannot
// be opened shows its message + " SQL Text " + its text and nothing runs.
// gauge and rows: the splash window's; without them the progress window
// counts.
void RunLoginInitialisation(common::Session& session, const common::SqlFilter& sql, ui::Prompt& prompt,
                            ui::Progress& progress, const std::function<void(int)>& gauge = {}, int rows = 0);

// The splash window's start: shows it, prepares the employee query from the
// user's query profile, stores the period's leave set-up key in the session
// and runs the login initialisation with the gauge; the gauge ends at 100.
void SplashStart(shell::TSplashForm& splash, common::Session& session, ui::Prompt& prompt, ui::Progress& progress);

} // namespace velto::dbupgrade
