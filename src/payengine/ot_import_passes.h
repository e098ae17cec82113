#pragma once
// One customer's back pay of overtime and rest-day work: the increment of a
// back-dated salary progression on the approved hours of its time-management
// import (OT_TRANS) between the progression date and the effective date,
// under the employee's two working schemes.

#include "payengine/employee_pay.h"

namespace velto::payrun {

struct OtImportTotals {
    Money hours[2];      // OT1 + 1.5 x OT2 + 2 x OT3, per scheme
    Money restUnits[2];  // ONE_DAY_RATE + 2 x TWO_DAY_RATE, per scheme
};

struct OtImportBackPay {
    Money overtime;      // "BAOT"
    Money restDay;       // "BACKREST"
};

// Per scheme: increment x 12 / hours a year x the weighted hours, and
// increment x 12 / (days a week x 52) x the rest units, each to the cent
// (0 where a divisor is not above 0).
OtImportBackPay ComputeOtImportBackPay(Money increment, const OtImportTotals& t, const Money hoursPerYear[2],
                                       const Money daysPerWeek[2]);

// Posts "BAOT" and "BACKREST" (when not 0) for the run's record when the
// progression and effective dates differ. Throws when a row's calendar day
// or shift is not set up.
void ImportOtBackPay(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, CareerState& career, const Variants& variants);

} // namespace velto::payrun
