#include "payrules/overtime_rules.h"

#include "common/values/rounding.h"
#include "payrules/work_days.h"

#include <algorithm>

namespace velto::payrules {

Money OtCeilingBasis(const OtCeilingLimits& limits, Money a, Money b)
{
    if (limits.rule == QLatin1String("0"))
        return a + b;
    if (limits.rule == QLatin1String("1"))
        return std::max(std::min(limits.max, a + b), limits.min);
    if (limits.rule == QLatin1String("2"))
        return std::max(std::min(limits.max, b), limits.min);
    return Money();
}

Money OtCeiling(const QString& payType, Money a, Money b, const OtCeilingSource& source, PayLog* log)
{
    if (payType == QLatin1String("SE"))
        return Money();
    if (source.row)
        return OtCeilingBasis(*source.row, a, b);
    if (source.byOtType) {
        if (log)
            log->logMessage(QStringLiteral("ERRCODE : 8000 Undefined OTCeilng parameter CLASS Code : ") + source.classCode
                            + QStringLiteral(" OT Type ") + source.otType);
        return Money();
    }
    return OtCeilingBasis(source.company, a, b);
}

Money OtCeilingCappedAmount(const QString& companyRule, const QString& payType, Money max, Money newSalary, Money amount,
                            Money oldSalary)
{
    if (companyRule == QLatin1String("0") || !payType.startsWith(QLatin1Char('S')) || payType == QLatin1String("SE"))
        return amount;
    if (max.raw() > 0 && max < newSalary) {
        if (max < oldSalary)
            return Money();
        return std::min(max - oldSalary, amount);
    }
    return amount;
}

bool DaysDifferFromWorkDays(const PayRuleContext& ctx, DayCount days, QDate to, QDate from)
{
    return days != CountCalendarWorkDays(ctx, from, to);
}

OtRateResult OtRateWithBasis(const OtRateInputs& in, const std::optional<Money>& basis)
{
    OtRateResult r;
    const double f = in.factor;
    if (f == 0)
        return r;
    const double hoursPerYear = in.hoursPerYear.toDouble();
    const double months = in.monthsPerYear;
    // Unusable hours give no hourly share rather than an infinite rate.
    const auto perHour = [hoursPerYear, months](Money monthly) {
        return hoursPerYear > 0 ? monthly.toDouble() * months / hoursPerYear : 0.0;
    };
    const double servicePart = in.sdfMin.raw() > 0 ? perHour(in.servicePointAmount) : 0.0;
    double rate = 0;
    if (in.monthlyRated) {
        r.otRateBasis = basis.value_or(Money());
        rate = f * perHour(r.otRateBasis) + servicePart;
    } else {
        const double addOn = perHour(in.otWage);
        r.otHourlyAddOn = Money::fromDouble(addOn);
        if (in.dailyRated) {
            const double hours = in.dailyHours.toDouble();
            rate = f * ((hours != 0 ? in.salary.toDouble() / hours : 0.0) + addOn) + servicePart;
        } else {
            rate = f * (in.salary.toDouble() + addOn) + servicePart;
        }
    }
    // The classification's own rate.
    if (in.payType == QLatin1String("SE")) {
        rate = 0;
    } else if (in.hasClassification) {
        if (in.classRow && in.classRow->fixRate.raw() != 0 && in.classRow->ceilingBasic == QLatin1String("3"))
            rate = f * in.classRow->fixRate.toDouble();
        else if (in.sdfMin.raw() != 0)
            rate = std::max(rate, in.sdfMin.toDouble());
    }
    if (in.roundToCents)
        rate = common::RoundDec(2, rate);
    r.rate = rate;
    return r;
}

std::vector<OtExcessEntry> CutOtHoursAboveCeiling(std::vector<OtHoursRow>& rows, const OtHoursCeilingRule& rule)
{
    const auto counts = [&rule](const OtHoursRow& row) {
        return !rule.onlyCurrentRate15 || (row.factor == 1.5 && row.status == QLatin1String("C"));
    };
    DayCount total = rule.otherCycleHours;
    for (const OtHoursRow& row : rows)
        if (counts(row))
            total += row.hours;
    std::vector<OtExcessEntry> cut;
    if (total <= rule.ceiling)
        return cut;
    DayCount excess = total - rule.ceiling;
    const int n = int(rows.size());
    for (int k = 0; k < n && excess.raw() > 0; ++k) {
        OtHoursRow& row = rows[size_t(rule.fromFirstRow ? k : n - 1 - k)];
        if (!counts(row) || row.hours.raw() <= 0)
            continue;
        if (row.hours >= excess) {
            cut.push_back({row.otType, excess});
            row.hours -= excess;
            excess = DayCount();
        } else {
            cut.push_back({row.otType, row.hours});
            excess -= row.hours;
            row.hours = DayCount();
        }
        row.changed = true;
    }
    return cut;
}

Money OtAllowanceAmount(const std::vector<OtExcessEntry>& entries, const std::vector<OtHoursRow>& rows)
{
    Money total;
    for (const OtExcessEntry& e : entries) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&e](const OtHoursRow& r) { return r.otType == e.otType; });
        if (row != rows.end())
            total += row->rate.mul(e.hours.toDouble(), 2);
    }
    return total;
}

} // namespace velto::payrules
