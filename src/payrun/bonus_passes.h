#pragma once
// The bonus and special-run amounts of one employee: the bonus of the
// run's definition over its qualifying window, written as the bonus item
// (and the variable bonus items) of the run and as the user's row of the
// bonus work table; in a trial only the work row, with the employer CPF the
// bonus would draw. A special run pays a percentage of salary or a fixed
// amount as the run's item.

#include <QString>

namespace velto::payrun {

class PayComputation;
class StatutorySteps;

// runKind: empty for a real run (items written), "BONUSTRIAL" for a trial
// (work row with CPFER and TOTAL, no item); statutory computes the trial's
// CPF (none: the trial's CPF is 0).
void BonusAmountByServicePeriod(PayComputation& pc, const QString& runKind, StatutorySteps* statutory);

// "BONUS": the bonus with its items; "SPECIAL": the special amount as the
// run's item. Other kinds: nothing.
void RunBonusItems(PayComputation& pc, const QString& kind);

} // namespace velto::payrun
