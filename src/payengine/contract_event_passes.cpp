/*
 * Gathers an employee's contract event dates, salaries and work-day divisors into one input for
 * the payrules proration, and separately turns the leave earned under the former scheme into a
 * leave-day row and a pay item. Both passes return early when the event they depend on is absent,
 * before anything is written. The first hands its result back and leaves posting to the caller;
 * the second writes to the database itself and records that in the step flags.
 */
#include "payengine/contract_event_passes.h"

#include "common/values/rounding.h"
#include "payrules/work_days.h"
#include "payengine/encashment_passes.h"
#include "payengine/leave_incentive_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/run_columns.h"
#include "platform/db/query.h"

namespace velto::payrun {

std::optional<payrules::ContractEventBasic> ContractEventBasicOfRun(EmployeeServices& env, const EmployeeInputs& in,
                                                                    const std::optional<payrules::MidMonthRecord>& midMonth)
{
    if (!env.variants.contractEventBasic)
        return std::nullopt;
    // One event inside the window is enough. With an April run, an end event on 31 March and a
    // start event on 1 April, only the start matches, yet both dates and both salaries are passed
    // on.
    if (!payrules::dateIn(in.career.EndEventDate, in.window.RunStartDate, in.window.RunEndDate)
        && !payrules::dateIn(in.career.StartEventDate, in.window.RunStartDate, in.window.RunEndDate))
        return std::nullopt;
    payrules::ContractEventInput event;
    event.runStart = in.window.RunStartDate;
    event.runEnd = in.window.RunEndDate;
    event.endEvent = in.career.EndEventDate;
    event.startEvent = in.career.StartEventDate;
    event.terminated = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    event.oldSalary = in.career.OldSalary;
    event.startEventSalary = in.career.StartEventSalary;
    const QString payType = env.employeeRow.text(QStringLiteral("PAY_TYPE"));
    // The empty check must come first, because at(0) on an empty QString is out of range; an empty
    // pay type gives a null QChar.
    event.divisors.payTypeLetter = payType.isEmpty() ? QChar() : payType.at(0);
    event.divisors.method = env.setup().companyParameters
                               ? env.setup().companyParameters->text(QStringLiteral("HIRE_TERMINATE_PRORATE")).trimmed()
                               : QString();
    event.divisors.dailyHours = in.employee.DailyHours;
    event.divisors.yearWorkingDays = in.window.YearWorkingDays;
    event.divisors.halfMonthWorkDays = in.window.FirstHalfWorkDays + in.window.SecondHalfWorkDays;
    event.divisors.daysPerWeek = in.employee.DaysPerWeek;
    event.divisors.hoursPerYear = in.employee.HoursPerYear;
    // Taken from the key's period, not from the run window: 2024 and 2 give 29. A missing year or
    // month gives 0 instead of building an invalid date.
    event.divisors.daysInMonth = in.key.PeriodYear > 0 && in.key.PeriodMonth > 0 ? QDate(in.key.PeriodYear, in.key.PeriodMonth, 1).daysInMonth() : 0;
    const payrules::PayRuleContext ctx = env.ruleContext();
    // The context is captured by value, so the callback does not depend on this function's local
    // variable.
    event.workDays = [ctx](QDate a, QDate b) { return payrules::CountCalendarWorkDays(ctx, a, b); };
    // Without a mid-month record both fields keep the defaults of the input type.
    if (midMonth) {
        event.midMonthBasic = midMonth->basic;
        event.midMonthPayDays = midMonth->payDays;
    }
    event.empCode = in.key.EmpCode;
    return payrules::ProrateContractEventBasic(event, env.ruleLog());
}

namespace {

// The entitlement of the first ALLOCATE band of the scheme that holds the
// service years (no open-ended band here: the previous scheme's bands are
// closed).
Money previousSchemeEntitlement(db::Database& db, const QString& scheme, Money years)
{
    db::Query q(db, QStringLiteral("SELECT [FROM], [TO], ENTILEMENT FROM ALLOCATE WHERE CODE=:CODE ORDER BY ID"));
    q.bind(QStringLiteral("CODE"), scheme);
    // Both band ends are inclusive, so the ID order decides a shared edge: with bands 0 to 2 and 2
    // to 5, exactly 2.00 years takes the one with the lower ID.
    for (q.open(); !q.eof(); q.next())
        if (q.money(QStringLiteral("FROM")) <= years && years <= q.money(QStringLiteral("TO")))
            return q.money(QStringLiteral("ENTILEMENT"));
    // Zero also covers a gap between bands, such as 2.50 years against 0 to 2 and 3 to 5.
    return Money();
}

} // namespace

payrules::DayCount PostPreviousSchemeAnnualLeave(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const CareerState& career, StepFlags& flags)
{
    const QDate end = career.EndEventDate;
    if (!end.isValid())
        return payrules::DayCount();
    const QDate hired = employeeRow.date(QStringLiteral("HIRED_DATE"));
    const std::optional<payrules::LeaveIncentiveSetup> setup = LeaveYearOfPeriod(db, key);
    // Service since hire only selects the band, and is compared at two places: 32 months become
    // 2.67 years.
    const Money years = common::RoundDec(2, payrules::ServiceMonthsWithHalves(end, hired).div(qint64(12)));
    const QDate leaveYearStart = payrules::PreviousSchemeLeaveYearStart(hired, setup ? setup->endDate : QDate(), end);
    // These months, counted from the leave year's start and not from hire, are what the
    // entitlement is earned over.
    const Money months = payrules::ServiceMonthsWithHalves(end, leaveYearStart);

    Money entitlement;
    const db::Value scheme = db::Query::scalar(db, QStringLiteral("SELECT CHAR1 FROM EMPMISC WHERE EMP_NO=:EMP ORDER BY RID"),
                                               {{QStringLiteral("EMP"), key.EmpCode}});
    // A null scalar can mean no row or a null CHAR1; the count tells them apart, and only a
    // missing row gets this message.
    if (scheme.isNull() && db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMPMISC WHERE EMP_NO=:EMP"),
                                             {{QStringLiteral("EMP"), key.EmpCode}}).asInt() == 0)
        notices.logMessage(QStringLiteral("Unable to locate EMPMISC :") + key.EmpCode);
    else
        entitlement = previousSchemeEntitlement(db, scheme.asString(), years);
    // A zero entitlement is logged but does not stop the pass. An employee without an EMPMISC row
    // therefore gets both messages, and the days are still computed and posted.
    if (entitlement.isZero())
        notices.logMessage(QStringLiteral("Employee#") + key.EmpCode + QStringLiteral(" Unable to locat previous Leave Scheme [CHAR1]!"));

    // Covers the same span as the earned months, both ends included, and counts approved leave
    // only. SUM is null when no row matches, which is read as zero days below.
    const db::Value taken = db::Query::scalar(
        db, QStringLiteral("SELECT SUM([DAY]) FROM LEAV_TRX WHERE EMPCODE=:EMP AND LEAVE_CODE='ANNU' AND [DATE]>=:D1 "
                           "AND [DATE]<=:D2 AND APPROVED='Y'"),
        {{QStringLiteral("EMP"), key.EmpCode}, {QStringLiteral("D1"), leaveYearStart}, {QStringLiteral("D2"), end}});
    // Matches the end event's date exactly; if several rows share it, the lowest RID is used.
    const db::Value broughtForward = db::Query::scalar(
        db, QStringLiteral("SELECT LVDAY FROM EMPLIEU WHERE EMP_NO=:EMP AND LEAVE_CODE='BF' AND LEAVE_DATE=:D ORDER BY RID"),
        {{QStringLiteral("EMP"), key.EmpCode}, {QStringLiteral("D"), end}});
    const payrules::DayCount t = taken.isNull() ? payrules::DayCount() : Money::fromDouble(taken.asDouble());
    const payrules::DayCount f = broughtForward.isNull() ? payrules::DayCount() : Money::fromDouble(broughtForward.asDouble());
    // Taken comes before brought forward; both have the same type, so swapping them would still
    // compile.
    const payrules::DayCount days = payrules::PreviousSchemeLeaveDays(months, entitlement, t, f);
    if (choices.MaintenanceUser) {
        // Worked out for the log only and not fed into the posted days: 6 months at 14 days show
        // 7.00.
        const Money earned = months.mul(entitlement.toDouble()).div(qint64(12));
        notices.logMessage(QStringLiteral("result %1 service mth %2  allocated days %3")
                          .arg(earned.toString(2), months.toString(2), entitlement.toString(2)));
        notices.logMessage(QStringLiteral("taken_bf %1").arg((t + f).toString(2)));
    }

    const QString code = PreviousSchemeLeaveItemCode();
    // Set whenever there is an end event, even if the days come to zero.
    flags.PreviousSchemeLeavePosted = true;
    PostLeaveDetailDays(db, key, code, QStringLiteral("H"), days);
    // An item already on the record is left as it is, so running the pass again adds no second row
    // and keeps its amount.
    const db::Value item = db::Query::scalar(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                                "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                             {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, code}});
    if (item.isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, 0)"),
                       {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, code}});
    return days;
}

} // namespace velto::payrun
