#include "dbupgrade/login_refresh.h"

#include "common/session/customer_profile.h"
#include "leave/leave_setup.h"
#include "common/records/pay_group_period.h"
#include "common/values/service_length.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/logon/splash_query.h"

namespace velto::dbupgrade {

SharedLoginDataRules::SharedLoginDataRules(db::Database& company, const QString& userId, const QString& cycle,
                                           int cutOffDay, ui::Prompt& prompt)
    : db_(company), userId_(userId), cycle_(cycle), cutOffDay_(cutOffDay), prompt_(prompt), snapshot_(company, zeroPayRecords_)
{
}

Money SharedLoginDataRules::ServiceYearsAtPeriod(const QString& period, const QDate& start)
{
    return common::ServiceYearsAtPeriod(period, start);
}

double SharedLoginDataRules::LeaveServiceYears(const db::Record& employee, const QString& period)
{
    // Counted from the hire date: the customer's start field is not asked for.
    return common::LeaveServiceYears(QString(), period, QString(), false, employee, cutOffDay_, common::CustomerProfile());
}

QString SharedLoginDataRules::CpfEmployeeStatus(const db::Record& employee, const QString& period)
{
    return common::CpfEmployeeStatus(db_, employee, period, QString(), prompt_, &zeroPayRecords_);
}

void SharedLoginDataRules::CareerSnapshot(const db::Record& employee, const QString& period, bool copiesLatestCareer,
                                          EmpServValues& row)
{
    snapshot_.RefreshServiceRowCareer(employee, {userId_, period, cycle_, copiesLatestCareer, cutOffDay_}, row);
}

void SharedLoginDataRules::LatestCareer(const db::Record& employee, EmpServValues& row)
{
    snapshot_.CopyLatestCareer(employee.text(QStringLiteral("EMP_NO")), row);
}

int LeaveSetupCutOffDay(db::Database& company, const QString& leaveSetupKey)
{
    if (leaveSetupKey.isEmpty() || !company.columnExists(QStringLiteral("LEAVESET"), QStringLiteral("CUT_OFF_DATE")))
        return 0;
    const db::Value v = db::Query::scalar(company, QStringLiteral("SELECT CUT_OFF_DATE FROM LEAVESET WHERE PERIOD = :P"),
                                          {{QStringLiteral("P"), leaveSetupKey}});
    return v.isNull() ? 0 : int(v.asInt());
}

void RunLoginInitialisation(common::Session& session, const common::SqlFilter& sql, ui::Prompt& prompt,
                            ui::Progress& progress)
{
    db::Database& company = session.database();
    db::Query employees(company);
    try {
        sql.applyTo(employees);
        employees.open();
        employees.close();   // the refresh walks it from the start
    } catch (const Error& e) {
        prompt.error(e.message() + QStringLiteral(" SQL Text ") + sql.sql);
        return;
    }
    try {
        SharedLoginDataRules rules(company, session.UserId, session.EditCycle,
                                   LeaveSetupCutOffDay(company, session.LeaveSetupKey), prompt);
        const LoginDataParams params{session.UserId, session.EditPeriod, session.customer.CustomerId, {}, 0};
        session.customer.CustomerId = InitializeLoginData(company, employees, params, rules, prompt, progress);
    } catch (const Error& e) {
        // The rules could not be set up (a table missing): the session
        // starts on the rows as stored.
        prompt.error(e.message() + QStringLiteral(" Employee# "));
    }
}

void SplashStart(common::Session& session, ui::Prompt& prompt, ui::Progress& gauge)
{
    const common::SqlFilter sql = shell::SplashEmployeeSql(session.QueryProfileFilter);
    session.LeaveSetupKey = common::FindLeaveSetup(session.database(), session.TableLVset(), session.EditPeriod, QString(),
                                                   session.AnniversaryLeave, prompt);
    RunLoginInitialisation(session, sql, prompt, gauge);
}

} // namespace velto::dbupgrade
