#include "payrun/contract_event_passes.h"

#include "common/values/rounding.h"
#include "payrules/work_days.h"
#include "payrun/leave_incentive_passes.h"
#include "payrun/pay_computation.h"
#include "payrun/run_columns.h"
#include "platform/db/query.h"

namespace velto::payrun {

std::optional<payrules::ContractEventBasic> ContractEventBasicOfRun(PayComputation& pc,
                                                                    const std::optional<payrules::MidMonthRecord>& midMonth)
{
    if (!pc.variants.contractEventBasic)
        return std::nullopt;
    if (!payrules::dateIn(pc.career.EndEventDate, pc.window.RunStartDate, pc.window.RunEndDate)
        && !payrules::dateIn(pc.career.StartEventDate, pc.window.RunStartDate, pc.window.RunEndDate))
        return std::nullopt;
    payrules::ContractEventInput in;
    in.runStart = pc.window.RunStartDate;
    in.runEnd = pc.window.RunEndDate;
    in.endEvent = pc.career.EndEventDate;
    in.startEvent = pc.career.StartEventDate;
    in.terminated = pc.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    in.oldSalary = pc.career.OldSalary;
    in.startEventSalary = pc.career.StartEventSalary;
    const QString payType = pc.employeeRow.text(QStringLiteral("PAY_TYPE"));
    in.divisors.payTypeLetter = payType.isEmpty() ? QChar() : payType.at(0);
    in.divisors.method = pc.setup().companyParameters
                             ? pc.setup().companyParameters->text(QStringLiteral("HIRE_TERMINATE_PRORATE")).trimmed()
                             : QString();
    in.divisors.dailyHours = pc.employee.DailyHours;
    in.divisors.yearWorkingDays = pc.window.YearWorkingDays;
    in.divisors.halfMonthWorkDays = pc.window.FirstHalfWorkDays + pc.window.SecondHalfWorkDays;
    in.divisors.daysPerWeek = pc.employee.DaysPerWeek;
    in.divisors.hoursPerYear = pc.employee.HoursPerYear;
    in.divisors.daysInMonth = pc.key.PeriodYear > 0 && pc.key.PeriodMonth > 0 ? QDate(pc.key.PeriodYear, pc.key.PeriodMonth, 1).daysInMonth() : 0;
    const payrules::PayRuleContext ctx = pc.ruleContext();
    in.workDays = [ctx](QDate a, QDate b) { return payrules::CountCalendarWorkDays(ctx, a, b); };
    if (midMonth) {
        in.midMonthBasic = midMonth->basic;
        in.midMonthPayDays = midMonth->payDays;
    }
    in.empCode = pc.key.EmpCode;
    return payrules::ProrateContractEventBasic(in, pc.ruleLog());
}

namespace {

// The entitlement of the first ALLOCATE band of the scheme that holds the
// service years (no open-ended band here: the previous scheme's bands are
// closed).
Money previousSchemeEntitlement(db::Database& db, const QString& scheme, Money years)
{
    db::Query q(db, QStringLiteral("SELECT [FROM], [TO], ENTILEMENT FROM ALLOCATE WHERE CODE=:CODE ORDER BY ID"));
    q.bind(QStringLiteral("CODE"), scheme);
    for (q.open(); !q.eof(); q.next())
        if (q.money(QStringLiteral("FROM")) <= years && years <= q.money(QStringLiteral("TO")))
            return q.money(QStringLiteral("ENTILEMENT"));
    return Money();
}

} // namespace

payrules::DayCount PostPreviousSchemeAnnualLeave(PayComputation& pc)
{
    const QDate end = pc.career.EndEventDate;
    if (!end.isValid())
        return payrules::DayCount();
    db::Database& db = pc.database();
    const QDate hired = pc.employeeRow.date(QStringLiteral("HIRED_DATE"));
    const std::optional<payrules::LeaveIncentiveSetup> setup = LeaveYearOfPeriod(pc);
    const Money years = common::RoundDec(2, payrules::ServiceMonthsWithHalves(end, hired).div(qint64(12)));
    const QDate leaveYearStart = payrules::PreviousSchemeLeaveYearStart(hired, setup ? setup->endDate : QDate(), end);
    const Money months = payrules::ServiceMonthsWithHalves(end, leaveYearStart);

    Money entitlement;
    const db::Value scheme = db::Query::scalar(db, QStringLiteral("SELECT CHAR1 FROM EMPMISC WHERE EMP_NO=:EMP ORDER BY RID"),
                                               {{QStringLiteral("EMP"), pc.key.EmpCode}});
    if (scheme.isNull() && db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMPMISC WHERE EMP_NO=:EMP"),
                                             {{QStringLiteral("EMP"), pc.key.EmpCode}}).asInt() == 0)
        pc.LogMessage(QStringLiteral("Unable to locate EMPMISC :") + pc.key.EmpCode);
    else
        entitlement = previousSchemeEntitlement(db, scheme.asString(), years);
    if (entitlement.isZero())
        pc.LogMessage(QStringLiteral("Employee#") + pc.key.EmpCode + QStringLiteral(" Unable to locat previous Leave Scheme [CHAR1]!"));

    const db::Value taken = db::Query::scalar(
        db, QStringLiteral("SELECT SUM([DAY]) FROM LEAV_TRX WHERE EMPCODE=:EMP AND LEAVE_CODE='ANNU' AND [DATE]>=:D1 "
                           "AND [DATE]<=:D2 AND APPROVED='Y'"),
        {{QStringLiteral("EMP"), pc.key.EmpCode}, {QStringLiteral("D1"), leaveYearStart}, {QStringLiteral("D2"), end}});
    const db::Value broughtForward = db::Query::scalar(
        db, QStringLiteral("SELECT LVDAY FROM EMPLIEU WHERE EMP_NO=:EMP AND LEAVE_CODE='BF' AND LEAVE_DATE=:D ORDER BY RID"),
        {{QStringLiteral("EMP"), pc.key.EmpCode}, {QStringLiteral("D"), end}});
    const payrules::DayCount t = taken.isNull() ? payrules::DayCount() : Money::fromDouble(taken.asDouble());
    const payrules::DayCount f = broughtForward.isNull() ? payrules::DayCount() : Money::fromDouble(broughtForward.asDouble());
    const payrules::DayCount days = payrules::PreviousSchemeLeaveDays(months, entitlement, t, f);
    if (pc.choices.MaintenanceUser) {
        const Money earned = months.mul(entitlement.toDouble()).div(qint64(12));
        pc.LogMessage(QStringLiteral("result %1 service mth %2  allocated days %3")
                          .arg(earned.toString(2), months.toString(2), entitlement.toString(2)));
        pc.LogMessage(QStringLiteral("taken_bf %1").arg((t + f).toString(2)));
    }

    const QString code = QStringLiteral("&ANL");
    pc.choices.EncashmentItemCode = code;
    PostLeaveDetailDays(pc, code, QStringLiteral("H"), days);
    const db::Value item = db::Query::scalar(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                                "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                             {{kPeriod, pc.key.Period}, {kCycle, pc.key.RunCode}, {kEmp, pc.key.EmpCode}, {kCode, code}});
    if (item.isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, 0)"),
                       {{kPeriod, pc.key.Period}, {kCycle, pc.key.RunCode}, {kEmp, pc.key.EmpCode}, {kCode, code}});
    return days;
}

} // namespace velto::payrun
