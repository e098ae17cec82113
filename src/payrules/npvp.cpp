/*
 * Works out scheme amounts row by row, each on a base that includes the amounts before it.
 * ComputeNpvpAmounts runs the MVP years first and the MVP2000 years second, passing one
 * accumulator through both, so the second scheme builds on the first.
 */
#include "payrules/npvp.h"

#include "common/values/rounding.h"
#include "payrules/pay_rule_context.h"

namespace velto::payrules {

namespace {

Money npvpCents(Money m) { return common::RoundDec(2, m); }

void applyNpvpYears(const NpvpEmployee& e, const std::vector<NpvpRow>& rows, const QString& from, const QString& to,
                    Money& acc, std::vector<NpvpAmount>& out)
{
    Money base = e.baseWage + acc;
    for (const NpvpRow& row : rows) {
        if (row.year < from)
            continue;
        // Stopping here relies on the rows being in ascending year order.
        if (row.year > to)
            break;
        Money q;
        if (row.percent >= 0) {
            q = row.months != 0 ? base.mul(row.percent / row.months / 10.0) + row.fixAmount
                                : base.mul(row.percent / 100.0) + row.fixAmount;
            // The minimum applies before accumulation: 5 percent of 1000 plus 10 fixed is 60, and
            // a minimum of 70 makes the next base 1070.
            if (row.minAmount > q)
                q = row.minAmount;
            acc += q;
            base = e.baseWage + acc;
        } else {
            // A negative percent cuts wage and accumulation together: 1000 + 200 at -10 gives
            // 1080, so 80 remains accumulated.
            const Money total = (acc + e.baseWage).mul((row.percent + 100.0) / 100.0);
            q = total - e.baseWage;
            acc = q;
            base = q;
        }
        // The reductions are the employee's; the base grows by the row's
        // full amount.
        if (e.pensionScheme)
            q = npvpCents(q.mul(0.8));
        // Exactly 60 is not reduced.
        if (e.ageYears > Money::fromUnits(60))
            q = npvpCents(q.mul(0.9));
        if (e.headerBasic < e.monthSalary && e.monthSalary.raw() > 0)
            q = npvpCents(scaledQuotient(__int128(e.headerBasic.raw()) * q.raw(), e.monthSalary.raw()));
        out.push_back({row.allowCode, npvpCents(q)});
    }
}

} // namespace

std::vector<NpvpAmount> ComputeNpvpAmounts(const NpvpEmployee& e, const std::vector<NpvpRow>& rows)
{
    std::vector<NpvpAmount> out;
    if (e.baseWage.isZero())
        return out;
    Money acc;
    if (e.mvp)
        applyNpvpYears(e, rows, QStringLiteral("1990"), QStringLiteral("1999"), acc, out);
    if (e.mvp2000)
        applyNpvpYears(e, rows, QStringLiteral("2000"), QStringLiteral("2200"), acc, out);
    return out;
}

} // namespace velto::payrules
