/*
 * Turns the rows already read for one employee into the values the pay rules work on. The run
 * window, calendar and hours go into the rule context first, because the day counts, salary
 * look-ups and rates that follow read them from there. The salary look-ups share one career state,
 * so their order decides which dates and codes remain in it at the end. Blank keys and
 * non-positive hours or days end in an Error, while an absent pay group or daily-hours row is only
 * logged.
 */
#include "payengine/employee_context.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "payengine/basic_salary.h"
#include "payrules/day_rates.h"
#include "payrules/work_days.h"
#include "platform/error.h"

namespace velto::payengine {

using namespace velto::payrules;

// Three codes fold onto another type's key, so "HRW" looks up "HR1"; the match is exact, and a
// code outside the three is its own key.
QString dailyHoursKey(const QString& payType)
{
    if (payType == QLatin1String("HRW"))
        return QStringLiteral("HR1");
    if (payType == QLatin1String("D1W"))
        return QStringLiteral("D1");
    if (payType == QLatin1String("SNW"))
        return QStringLiteral("SN");
    return payType;
}

namespace {

// Counts calendar months and ignores the day: 31 January to 1 February gives 1. The result is
// negative when b lies in an earlier month than a.
int monthsBetween(QDate a, QDate b) { return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month()); }

} // namespace

EmployeeContext LoadEmployeeContext(const EmployeeContextInputs& in, PayLog* log)
{
    if (in.runCode.trimmed().isEmpty())
        throw Error(QStringLiteral("Invalid Blank Cycle!"));
    if (in.period.trimmed().isEmpty())
        throw Error(QStringLiteral("Invalid Blank Period!"));

    const EmployeeRecord& e = in.employee;
    EmployeeContext out;
    PayRuleContext& c = out.rules;
    c.period = in.period;
    c.runCode = in.runCode;
    c.log = log;
    c.calendar = in.calendar;
    c.company = in.company;
    c.settings = in.settings;
    c.employee.empCode = e.empNo;
    c.employee.payType = e.payType;
    c.employee.isSemiMonthly = e.isSemiMonthly == QLatin1String("T");
    c.employee.hiredDate = e.hiredDate;
    c.employee.terminationDate = e.terminationDate;
    c.employee.payGroup = e.payGroup;
    c.employee.midMonthPercent = e.midMonthPercent;
    c.employee.midMonthAmount = e.midMonthAmount;
    c.employee.dayRateCode = e.dayRateCode;
    c.employee.nplRateCode = e.nplRateCode;
    c.employee.stopIndicator = e.stopIndicator;
    c.employee.benefitScheme = e.benefitScheme;

    if (in.window) {
        c.runStartDate = in.window->start;
        c.runMidDate = in.window->mid;
        c.runEndDate = in.window->end;
    } else {
        c.logMessage(QStringLiteral("Warning , Pay Group ") + e.payGroup + QStringLiteral("not defined !"));
    }

    if (in.dailyHours)
        c.dailyHours = *in.dailyHours;
    else
        c.logMessage(QStringLiteral("Employee# ") + e.empNo + QStringLiteral(" PayType : ") + e.payType
                     + QStringLiteral(" Hour not found !"));

    // Zero is refused as well as a negative value, before the hourly rate is worked out from these
    // hours further down.
    if (e.hoursWorkedPerYear.raw() <= 0)
        throw Error(QStringLiteral(" Employee : ") + e.empNo + QStringLiteral(" Invalid Hours Worked PerYear "));
    if (e.daysWorkedPerWeek.raw() <= 0)
        throw Error(QStringLiteral(" Employee : ") + e.empNo + QStringLiteral(" Invalid Days Worked Per Week"));
    c.hoursPerYear = e.hoursWorkedPerYear;
    c.daysPerWeek = e.daysWorkedPerWeek;

    const QString zeroNotice = QStringLiteral("Year : ") + in.leaveYear + QStringLiteral(" Employee : ") + e.empNo
        + QStringLiteral(" Work code : ") + e.workCode;
    // A stored zero is noted for any employee, but an absent value only for no-pay rate code "A";
    // with other codes the context keeps its default silently.
    if (in.yearWorkingDays) {
        c.yearWorkingDays = *in.yearWorkingDays;
        if (c.yearWorkingDays.isZero())
            c.logMessage(zeroNotice + QStringLiteral(" zero value!"));
    } else if (e.nplRateCode == QLatin1String("A")) {
        c.logMessage(zeroNotice + QStringLiteral(" undefined !"));
        c.logMessage(zeroNotice + QStringLiteral(" zero value!"));
    }

    // Working days of the two halves; a window without a split is all
    // second half, and its end-of-month run pays the month whole.
    c.calendarWarnings = in.calendarWarnings;
    // With a window of 1 to 31 and a mid date of 15, the halves are 1 to 15 and 16 to 31; the
    // added day keeps the 15th from counting twice.
    if (c.runStartDate != c.runMidDate) {
        c.firstHalfWorkDays = CountCalendarWorkDays(c, c.runStartDate, c.runMidDate);
        c.secondHalfWorkDays = CountCalendarWorkDays(c, c.runMidDate.addDays(1), c.runEndDate);
    } else {
        c.secondHalfWorkDays = CountCalendarWorkDays(c, c.runStartDate, c.runEndDate);
        if (c.runCode == QLatin1String("E"))
            c.employee.isSemiMonthly = false;
    }
    out.previousPeriod = common::PrevPeriod(in.period);
    if (in.previousWindow) {
        c.calendarWarnings = false;
        c.payGroupWorkDays = CountCalendarWorkDays(c, in.previousWindow->start, in.previousWindow->end);
    } else {
        c.payGroupWorkDays = c.firstHalfWorkDays + c.secondHalfWorkDays;
    }
    // The caller's switch covers the two halves only, so notices are on again in the context that
    // is returned.
    c.calendarWarnings = true;

    // Whether the salary last changed more than two months before the run.
    const auto& rows = in.career.rows;
    std::size_t i = 0;
    // Relies on rows in ascending effective date. When they all lie before the run, the last one
    // decides: a change in March is 3 months before a June start and sets the flag, one in April
    // is 2 and does not. Without rows the flag stays false.
    while (i < rows.size() && rows[i].effectiveDate < c.runStartDate)
        ++i;
    if (i < rows.size())
        out.noRecentSalaryChange = rows[i].effectiveDate > c.runEndDate
            || monthsBetween(rows[i].effectiveDate, c.runStartDate) > 2;
    else if (i > 0)
        out.noRecentSalaryChange = monthsBetween(rows[i - 1].effectiveDate, c.runStartDate) > 2;

    // Salary bases.
    if (in.rateBaseRule == QLatin1String("R"))
        out.rateBaseSalary = GetCareerSalaryAsAt(c, in.career, out.career, QStringLiteral("LMTH"));
    else if (in.rateBaseRule == QLatin1String("F"))
        out.rateBaseSalary = GetCareerSalaryAsAt(c, in.career, out.career, QStringLiteral("OLD"));
    // Last month's look-up comes before the current one, as the dates copied below must be those
    // the "NEW" look-up leaves in the career state.
    c.lastMonthSalary = GetCareerSalaryAsAt(c, in.career, out.career, QStringLiteral("LMTH"));
    out.career.careerCompany = out.career.careerDepartment = out.career.careerCostCentre =
        out.career.careerCategory = QStringLiteral("NONE");
    c.monthSalary = GetCareerSalaryAsAt(c, in.career, out.career, QStringLiteral("NEW"));
    c.salaryEffectiveDate = out.career.salaryEffectiveDate;
    c.salaryProgressionDate = out.career.salaryProgressionDate;

    bool ok = false;
    // A blank, non-numeric or zero text gives 12 paid months; "13" gives 13.
    const int months = e.fundInitial.trimmed().toInt(&ok);
    c.paidMonthsPerYear = ok && months != 0 ? months : 12;

    out.dailyRate = common::RoundDec(2, UnitRateByPayType(c, QStringLiteral("DAILY"), true, c.monthSalary));
    out.hourlyRate = common::RoundDec(
        2, grainFromDouble(HourlyRateOf(c, QStringLiteral("BASIC"), c.monthSalary, c.hoursPerYear)));

    // A PR whose approval falls after the run month is not yet PR.
    out.fundClass = e.fundLevy;
    // Both sides are year and month in fixed width, so text order is date order: an approval on 15
    // June 2024 is "202406", which is after period 202405 but not after 202406.
    if ((out.fundClass == QLatin1String("PR_ER") || out.fundClass == QLatin1String("PR")) && e.prApproveDate.isValid()
        && e.prApproveDate.toString(QStringLiteral("yyyyMM")) > in.period)
        out.fundClass = QStringLiteral("NONE");
    return out;
}

} // namespace velto::payengine
