#pragma once
// Guaranteed overtime: an employee with a guaranteed overtime income per
// period is topped up to it in every run; once the period's overtime
// reaches the guarantee, the top-ups paid in the period's other runs are
// taken back.

#include "platform/money.h"

namespace velto::payrules {

struct GuaranteedOtInputs {
    Money guaranteed;               // EMPMISC NUMERIC1
    Money runOt;                    // OTAMT of this run's OT rows
    Money otherRunsOt;              // OTAMT of the period's other runs
    Money runOtAllowance;           // this run's "OTALLW" item
    Money otherRunsOtAllowance;     // "OTALLW" of the period's other runs
    Money otherRunsTopUps;          // top-ups paid in the period's other runs
};

// The top-up this run posts: the guarantee less the period's overtime
// income and the top-ups already paid while the guarantee is above that
// income; otherwise the negative of the top-ups already paid.
Money GuaranteedOtTopUp(const GuaranteedOtInputs& in);

} // namespace velto::payrules
