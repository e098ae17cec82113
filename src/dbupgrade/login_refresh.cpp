#include "dbupgrade/login_refresh.h"

#include "common/records/pay_group_period.h"
#include "common/values/service_length.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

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

common::CustomerProfile RefreshLoginData(db::Database& company, const LoginRefreshInput& input,
                                         const common::SqlFilter& sql, ui::Prompt& prompt, ui::Progress& progress)
{
    db::Query employees(company);
    try {
        sql.applyTo(employees);
        employees.open();
        employees.close();   // the refresh walks it from the start
    } catch (const Error& e) {
        prompt.error(e.message() + QStringLiteral(" SQL Text ") + sql.sql);
        return input.customer;
    }
    try {
        SharedLoginDataRules rules(company, input.userId, input.cycle, LeaveSetupCutOffDay(company, input.leaveSetupKey),
                                   prompt);
        const LoginDataParams params{input.userId, input.period, input.customer, {}, 0};
        return InitializeLoginData(company, employees, params, rules, prompt, progress);
    } catch (const Error& e) {
        // The rules could not be set up (a table missing): the session
        // starts on the rows as stored.
        prompt.error(e.message() + QStringLiteral(" Employee# "));
        return input.customer;
    }
}

} // namespace velto::dbupgrade
