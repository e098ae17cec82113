#pragma once
// Sharing an amount over a cost allocation: every share is rounded half away
// from zero to cents and the last row takes what is left, so the shares
// always add up to the amount. Percentages are compared at 4 decimals, as
// the allocation screen stores them.

#include "platform/money.h"

#include <QList>

#include <functional>

namespace velto::db {
class Database;
}

namespace velto::setup {

// A stored percentage at 4 decimals (33.33 -> 333300).
qint64 costPercentRaw(double percent);

// The shares of the amount for the percentages, in their order.
QList<Money> splitCostAmount(Money amount, const QList<double>& percents);

// One share that is not the last: the amount x the stored percentage
// (costPercentRaw) rounded half away from zero to cents.
Money costShareOf(Money amount, qint64 percentRaw);

// Whether the percentages total exactly 100 (none at all does not).
bool costPercentsComplete(const QList<double>& percents);

// Percentages of weights (hours, days): each but the last weight / total
// x 100 rounded half away from zero to 2 decimals, the last 100 less the
// others. Empty when the total is not above zero.
QList<double> weightPercentages(const QList<double>& weights);

// After a failing employee the runs keep what they shared before him: the
// pending rows are written and committed; if that fails too, the open
// transaction is rolled back.
void KeepRowsSharedBeforeFailure(db::Database& db, const std::function<void()>& writePending);

} // namespace velto::setup
