#include "payrun/contract_event_passes.h"

#include "payrules/work_days.h"
#include "payrun/pay_computation.h"

namespace velto::payrun {

std::optional<payrules::ContractEventBasic> ContractEventBasicOfRun(PayComputation& pc,
                                                                    const std::optional<payrules::MidMonthRecord>& midMonth)
{
    if (pc.customer.CustomerId != QLatin1String("KRUVEND"))
        return std::nullopt;
    if (!payrules::dateIn(pc.EndEventDate, pc.RunStartDate, pc.RunEndDate)
        && !payrules::dateIn(pc.StartEventDate, pc.RunStartDate, pc.RunEndDate))
        return std::nullopt;
    payrules::ContractEventInput in;
    in.runStart = pc.RunStartDate;
    in.runEnd = pc.RunEndDate;
    in.endEvent = pc.EndEventDate;
    in.startEvent = pc.StartEventDate;
    in.terminated = pc.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    in.oldSalary = pc.OldSalary;
    in.startEventSalary = pc.StartEventSalary;
    const QString payType = pc.employeeRow.text(QStringLiteral("PAY_TYPE"));
    in.divisors.payTypeLetter = payType.isEmpty() ? QChar() : payType.at(0);
    in.divisors.method = pc.setup().companyParameters
                             ? pc.setup().companyParameters->text(QStringLiteral("HIRE_TERMINATE_PRORATE")).trimmed()
                             : QString();
    in.divisors.dailyHours = pc.DailyHours;
    in.divisors.yearWorkingDays = pc.YearWorkingDays;
    in.divisors.halfMonthWorkDays = pc.FirstHalfWorkDays + pc.SecondHalfWorkDays;
    in.divisors.daysPerWeek = pc.DaysPerWeek;
    in.divisors.hoursPerYear = pc.HoursPerYear;
    in.divisors.daysInMonth = pc.PeriodYear > 0 && pc.PeriodMonth > 0 ? QDate(pc.PeriodYear, pc.PeriodMonth, 1).daysInMonth() : 0;
    const payrules::PayRuleContext ctx = pc.ruleContext();
    in.workDays = [ctx](QDate a, QDate b) { return payrules::CountCalendarWorkDays(ctx, a, b); };
    if (midMonth) {
        in.midMonthBasic = midMonth->basic;
        in.midMonthPayDays = midMonth->payDays;
    }
    in.empCode = pc.EmpCode;
    return payrules::ProrateContractEventBasic(in, pc.ruleLog());
}

} // namespace velto::payrun
