#include "payengine/leave_incentive_passes.h"

#include "payengine/claims_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/run_columns.h"
#include "payrules/leave_incentive.h"
#include "platform/db/query.h"

#include <optional>

namespace velto::payrun {

std::optional<payrules::LeaveIncentiveSetup> LeaveYearOfPeriod(db::Database& db, const RecordKey& key)
{
    const QDate first(key.Period.left(4).toInt(), key.Period.mid(4, 2).toInt(), 1);
    db::Query q(db, QStringLiteral("SELECT START_DATE, END_DATE, CURRENT_METHOD, CATEGORY FROM LEAVESET "
                                              "WHERE START_DATE<=:DAY AND END_DATE>=:DAY ORDER BY PERIOD, RID"));
    q.bind(QStringLiteral("DAY"), first);
    q.open();
    if (q.eof())
        return std::nullopt;
    return payrules::LeaveIncentiveSetup{q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE")),
                                         q.text(QStringLiteral("CURRENT_METHOD")), q.text(QStringLiteral("CATEGORY"))};
}

void PostLeaveDetailDays(db::Database& db, const RecordKey& key, const QString& code, const QString& type, Money days)
{
    const double d = days.toDouble();
    const int changed = db::Query::run(db, QStringLiteral("UPDATE P_DTRXLV SET [TYPE]=:TYPE, [DAY]=:DAYS WHERE PERIOD=:PERIOD "
                                                          "AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                       {{QStringLiteral("TYPE"), type}, {QStringLiteral("DAYS"), d}, {kPeriod, key.Period},
                                        {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, code}});
    if (changed == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [TYPE], [DAY]) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :TYPE, :DAYS)"),
                       {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, code},
                        {QStringLiteral("TYPE"), type}, {QStringLiteral("DAYS"), d}});
}

Money PostDailyPayLeaveAllocation(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const QString& code)
{
    const auto& e = employeeRow;
    if (code.isEmpty() || !e.text(QStringLiteral("PAY_TYPE")).startsWith(QLatin1Char('D')))
        return Money();
    const std::optional<payrules::LeaveIncentiveSetup> setup = LeaveYearOfPeriod(db, key);
    if (!setup)
        return Money();
    payrules::LeaveIncentiveEmployee emp;
    emp.leaveScheme = e.text(QStringLiteral("LEAVE_SCHEME"));
    emp.categoryCode = e.text(QStringLiteral("CATEGORY_CODE"));
    emp.jobGrade = e.text(QStringLiteral("JOB_GRADE_CODE"));
    emp.oldScheme = e.text(QStringLiteral("OLD_LVSCHEME"));
    emp.changeDate = e.date(QStringLiteral("CHANGE_DATE"));
    emp.terminated = e.date(QStringLiteral("TERMINATION_DATE"));
    emp.confirmed = e.date(QStringLiteral("CONFIRM_ON_DATE"));
    emp.hired = e.date(QStringLiteral("HIRED_DATE"));
    const payrules::LeaveIncentiveResult r = payrules::LeaveIncentiveAllocation(
        key.Period, *setup, emp, [&db](const QString& scheme, Money years) {
            return payrules::LookupAllocateEntitlement(db, scheme, years);
        });
    if (r.days == Money())
        return Money();
    PostLeaveDetailDays(db, key, code, QStringLiteral("C"), r.days);
    SetAllowanceRowAmount(db, *&notices, key, choices, code, r.days);
    return r.days;
}

} // namespace velto::payrun
