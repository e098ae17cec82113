#include "setup/cost_split.h"

#include "platform/db/database.h"

#include <cmath>

namespace velto::setup {

namespace {

// n / d rounded half away from zero; d > 0.
qint64 costRoundedDivide(__int128 n, __int128 d)
{
    const bool negative = n < 0;
    const __int128 a = negative ? -n : n;
    const __int128 q = (a + d / 2) / d;
    return qint64(negative ? -q : q);
}

} // namespace

qint64 costPercentRaw(double percent)
{
    return qint64(std::llround(percent * 10000.0));
}

Money costShareOf(Money amount, qint64 percentRaw)
{
    // raw amount (1/10000) x percent (1/10000 %) -> cents: / (10000 x 100 x 100).
    return Money::fromCents(costRoundedDivide(__int128(amount.raw()) * percentRaw, __int128(10000) * 100 * 100));
}

QList<Money> splitCostAmount(Money amount, const QList<double>& percents)
{
    QList<Money> shares;
    Money given;
    for (int i = 0; i < percents.size(); ++i) {
        if (i == percents.size() - 1) {
            shares.append(amount - given);
            break;
        }
        const Money share = costShareOf(amount, costPercentRaw(percents[i]));
        shares.append(share);
        given += share;
    }
    return shares;
}

bool costPercentsComplete(const QList<double>& percents)
{
    qint64 total = 0;
    for (double p : percents)
        total += costPercentRaw(p);
    return !percents.isEmpty() && total == 100 * 10000;
}

QList<double> weightPercentages(const QList<double>& weights)
{
    double total = 0;
    for (double w : weights)
        total += w;
    QList<double> out;
    if (!(total > 0))
        return out;
    qint64 givenCents = 0;   // percentage points x 100
    for (int i = 0; i < weights.size(); ++i) {
        if (i == weights.size() - 1) {
            out.append(double(10000 - givenCents) / 100.0);
            break;
        }
        // Rounded from the exact quotient at 8 decimals, so that 1/3 of 100
        // gives 33.33 and 0.125 of 100 gives 12.5 whatever the binary form.
        const double exact = weights[i] / total * 100.0;
        const qint64 scaled = qint64(std::llround(exact * 1e8));
        const qint64 cents = costRoundedDivide(scaled, 1000000);
        givenCents += cents;
        out.append(double(cents) / 100.0);
    }
    return out;
}

void KeepRowsSharedBeforeFailure(db::Database& db, const std::function<void()>& writePending)
{
    try {
        writePending();
        db.commit();
    } catch (...) {
        if (db.transactionDepth() > 0)
            db.rollback();
    }
}

} // namespace velto::setup
