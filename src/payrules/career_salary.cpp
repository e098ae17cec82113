#include "payrules/career_salary.h"

#include "common/values/rounding.h"
#include "platform/error.h"

#include <cmath>

namespace velto::payrules {

namespace {

bool isRun(const PayRuleContext& ctx, const char* code) { return ctx.runCode == QLatin1String(code); }

// Index of the first row effective on or after the date.
std::size_t firstAtOrAfter(const std::vector<CareerRow>& rows, QDate date)
{
    std::size_t i = 0;
    while (i < rows.size() && rows[i].effectiveDate.isValid() && date.isValid() && rows[i].effectiveDate < date)
        ++i;
    return i;
}

Money product(Money a, Money b) { return scaledQuotient(__int128(a.raw()) * b.raw(), Money::Scale); }
Money product(Money a, Money b, Money c)
{
    return scaledQuotient(__int128(a.raw()) * b.raw() * c.raw(), __int128(Money::Scale) * Money::Scale);
}

} // namespace

bool IncrementInFirstHalf(const PayRuleContext& ctx, const std::vector<CareerRow>& rows)
{
    const std::size_t i = firstAtOrAfter(rows, ctx.runStartDate);
    return i < rows.size() && ctx.employee.isSemiMonthly
        && dateIn(rows[i].effectiveDate, ctx.runStartDate, ctx.runMidDate);
}

bool IncrementInRunWindow(const PayRuleContext& ctx, const std::vector<CareerRow>& rows)
{
    const std::size_t i = firstAtOrAfter(rows, ctx.runStartDate);
    return i < rows.size() && dateIn(rows[i].effectiveDate, ctx.runStartDate, ctx.runEndDate);
}

Money GetCareerSalaryAsAt(const PayRuleContext& ctx, const CareerInputs& in, CareerState& state, const QString& kindIn)
{
    if (ctx.employee.stopIndicator == QLatin1String("C"))
        return Money();

    QString kind = kindIn;
    state.salaryIsMonthly = true;
    const auto adjust = [&](Money m) { return in.adjustSalary ? in.adjustSalary(m) : m; };

    QDate asAt;
    if (kind == QLatin1String("NEW")) {
        asAt = isRun(ctx, "M") ? ctx.runMidDate : ctx.runEndDate;
    } else if (kind == QLatin1String("OLD") || kind == QLatin1String("OLDN")) {
        asAt = ctx.runEndDate;
        if ((isRun(ctx, "E") || isRun(ctx, "S")) && IncrementInFirstHalf(ctx, in.rows)) {
            asAt = ctx.runMidDate;
            kind = QStringLiteral("OLDN");
        }
    } else if (kind == QLatin1String("LAST")) {
        asAt = in.payGroup.lastDecemberEnd.isValid() ? in.payGroup.lastDecemberEnd : in.payGroup.januaryEnd;
    } else if (kind == QLatin1String("LMTH") || kind == QLatin1String("OLD_MVC")) {
        asAt = in.payGroup.previousPeriodEnd.isValid()
            ? in.payGroup.previousPeriodEnd
            : QDate(ctx.periodYear(), ctx.periodMonth(), 1).addDays(-1);
    } else if (kind == QLatin1String("L2MTH")) {
        asAt = in.payGroup.twoBackPeriodStart.isValid()
            ? in.payGroup.twoBackPeriodStart.addDays(-1)
            : QDate(ctx.periodYear(), ctx.periodMonth(), 1).addMonths(-2).addDays(-1);
    } else if (kind == QLatin1String("NEW_MVC")) {
        asAt = ctx.runEndDate;
    }

    const bool isNew = kind == QLatin1String("NEW");
    const bool isMvc = kind == QLatin1String("NEW_MVC") || kind == QLatin1String("OLD_MVC");
    if (isNew)
        state.lastIncrementAmount = Money();
    state.periodIncrementTotal = Money();
    Money firstOldSalary;
    bool firstInWindowSeen = false;
    int rowCounter = 1;
    double percentage = 100;

    if (in.rows.empty())
        return Money();

    const CareerRow& first = in.rows.front();
    Money result;
    if (isMvc)
        result = first.newSalary + first.nvc;
    else if (kind == QLatin1String("LAST"))
        result = first.newSalary;
    else if (kind == QLatin1String("OLDEXIT"))
        return first.oldSalary;
    else if (kind == QLatin1String("OLD"))
        result = first.oldSalary;
    else if (kind == QLatin1String("OLDN") && adjust(first.incrementAmount).isNegative())
        result = first.oldSalary;
    else
        result = first.newSalary;
    if (isNew && in.nvcTracked)
        state.nvcAccumulated = first.nvcAccumulated;

    for (const CareerRow& row : in.rows) {
        if (!in.skippedTerminationCode.isEmpty() && row.code == in.skippedTerminationCode)
            continue;
        if (isNew && in.nvcTracked && row.effectiveDate <= ctx.runEndDate)
            state.nvcAccumulated = row.nvcAccumulated;
        if (!asAt.isValid() || row.effectiveDate > asAt) {
            if (isNew && !state.salaryEffectiveDate.isValid()) {
                state.salaryEffectiveDate = row.effectiveDate;
                state.salaryProgressionDate = row.progressionDate;
            }
            break;
        }
        percentage = row.percent.value_or(100);
        if (row.effectiveDate >= ctx.runStartDate) {
            state.periodIncrementTotal += adjust(row.incrementAmount);
            if (!firstInWindowSeen) {
                firstInWindowSeen = true;
                firstOldSalary = row.oldSalary;
            }
        }
        state.salaryIsMonthly = row.salaryType != QLatin1String("Y");
        if (isMvc) {
            result = row.newSalary + row.nvc;
        } else if (isNew) {
            if (!row.leaveType.isEmpty() && !row.leaveType.startsWith(QLatin1Char('_')))
                state.leaveTypeMarks.emplace_back(row.id, QLatin1Char('_') + row.leaveType.mid(1, 3));
            if (rowCounter == 1 || !row.incrementAmount.isZero()) {
                state.salaryProgressionDate = row.progressionDate;
                state.salaryEffectiveDate = row.effectiveDate;
                state.lastIncrementAmount = row.incrementAmount;
            }
            ++rowCounter;
            state.careerCode = row.code;
            state.careerCompany = row.company;
            state.careerDepartment = row.department;
            state.careerCostCentre = row.costCentre;
            state.careerCategory = row.category;
            state.careerGrade = row.grade;
            if (row.code == QLatin1String("ENDCON") || row.code == QLatin1String("ENDPRM")) {
                state.endEventDate = row.effectiveDate;
                state.oldSalary = row.oldSalary;
            }
            if (row.code == QLatin1String("STARTCON") || row.code == QLatin1String("STARTPRM")) {
                state.startEventDate = row.effectiveDate;
                state.startEventSalary = row.newSalary;
            }
            state.mvpIndicator = row.mvp;
            state.mvp2000Indicator = row.mvp2000;
            if (in.nvcTracked)
                state.nvcAccumulated = row.nvcAccumulated;
            result = row.newSalary;
        } else if (kind == QLatin1String("L2MTH") || kind == QLatin1String("LMTH") || kind == QLatin1String("LAST")) {
            result = row.newSalary;
        } else {
            result = row.oldSalary;
        }
    }

    if ((kind == QLatin1String("OLD") || kind == QLatin1String("OLDN")) && firstOldSalary.raw() > 0)
        result = firstOldSalary;

    if (percentage > 100 || percentage < 0)
        throw Error(QStringLiteral("Employee ") + ctx.employee.empCode + QStringLiteral(" Invalid Salary Percentage !"));

    if (ctx.settings.variants.salaryByPensionScheme) {
        result = PensionSchemeAmount(ctx.employee, result);
    } else {
        // The percentage has at most a few decimals; hold it in ten-thousandths.
        const qint64 pct = qint64(std::llround(percentage * 10000));
        if (!state.salaryIsMonthly)
            result = common::RoundDec(2, scaledQuotient(__int128(result.raw()) * pct, __int128(12) * 100 * 10000));
        else
            result = common::RoundDec(2, scaledQuotient(__int128(result.raw()) * pct, __int128(100) * 10000));
    }

    if (in.multiCurrency && in.foreignCurrencyCode != QLatin1String("SGD")
        && in.localCurrencyFlag == QLatin1String("T"))
        result = common::RoundDec(2, result.mul(in.exchangeRate));
    return result;
}

Money MidMonthPayAmount(const PayRuleContext& ctx, Money salary, const std::optional<MidMonthRecord>& midMonth)
{
    const Money w1 = ctx.firstHalfWorkDays;
    const Money w2 = ctx.secondHalfWorkDays;
    const Money h = ctx.dailyHours;
    const double pct = ctx.employee.midMonthPercent;
    const qint64 pctRaw = qint64(std::llround(pct * 10000));
    // Pay types other than D and H count as monthly-rated here.
    const bool monthly = !ctx.isDailyRated() && !ctx.isHourlyRated();
    if (isRun(ctx, "M")) {
        if (monthly)
            return pct > 0 ? scaledQuotient(__int128(salary.raw()) * pctRaw, __int128(100) * 10000)
                           : ctx.employee.midMonthAmount;
        if (ctx.isDailyRated())
            return product(salary, w1);
        return product(salary, h, w1);
    }
    if (isRun(ctx, "E") || isRun(ctx, "S")) {
        if (monthly && ctx.employee.isSemiMonthly) {
            if (pct > 0) {
                if (midMonth)
                    return salary - midMonth->basic;
                return scaledQuotient(__int128(salary.raw()) * (100 * 10000 - pctRaw), __int128(100) * 10000);
            }
            return salary - ctx.employee.midMonthAmount;
        }
        if (monthly)
            return salary;
        if (ctx.isDailyRated())
            return product(salary, ctx.employee.isSemiMonthly ? w2 : w1 + w2);
        return product(salary, h, ctx.employee.isSemiMonthly ? w2 : w1 + w2);
    }
    return Money();
}

std::optional<DayCount> ComputeRunPayDays(const PayRuleContext& ctx)
{
    const bool hourly = ctx.isHourlyRated();
    DayCount daysPaid;
    if (isRun(ctx, "M"))
        daysPaid = ctx.firstHalfWorkDays;
    else if (isRun(ctx, "E") || isRun(ctx, "S"))
        daysPaid = ctx.employee.isSemiMonthly ? ctx.secondHalfWorkDays : ctx.firstHalfWorkDays + ctx.secondHalfWorkDays;
    else
        return std::nullopt;
    return hourly ? product(ctx.dailyHours, daysPaid) : daysPaid;
}

} // namespace velto::payrules
