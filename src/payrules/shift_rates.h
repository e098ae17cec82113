#pragma once
// Shift rates that need nothing but their inputs: the job-grade rate of a
// shift type and the average shift allowance over the last months.

#include "platform/money.h"

#include <QString>

#include <optional>
#include <vector>

namespace velto::payrules {

// The job-grade rate of a shift: grade "NONE" gives 0 (the caller then
// keeps its set-up rate); a grade without a rate for the shift, or a rate of
// 0, gives 1.00. `grade` is empty when the employee has no service row.
Money JobGradeShiftRate(const QString& grade, const std::optional<Money>& gradeRate);

// The average of the months' shift totals over the months whose total is
// above 0, to the money grain; 0 when no month has one.
Money AverageOfShiftMonths(const std::vector<Money>& monthTotals);

} // namespace velto::payrules
