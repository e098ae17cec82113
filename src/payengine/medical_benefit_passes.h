#pragma once
// The customer whose bonus or special run pays each employee the part of
// last year's medical entitlement he did not claim, unless he took sick or
// hospitalisation leave that year while some of it was left.

#include "payengine/employee_pay.h"
#include "platform/money.h"

namespace velto::payrun {

class EmployeePay;

// Last year's figures of the current employee.
struct MedicalBalance {
    bool tookSickLeave = false;   // approved "SICK" or "HOSP" days in the year
    Money entitlement;            // the year's "MEDICAL" entitlement, to cents
    Money claimed;                // employer amounts of approved "MEDICAL" claims transferred in the year
    // True when he took sick or hospitalisation leave and the entitlement
    // exceeds the claims: such an employee gets nothing.
    bool answer() const { return tookSickLeave && entitlement > claimed; }
};

MedicalBalance HasSickLeaveAndMedicalBalance(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, int benefitYear);

// Writes the remaining benefit to the run's item (nothing for 0 on a new
// item) when the third customer code is "KVELO" and its value is the run's
// item code. Returns the amount.
Money PostRemainingMedicalBenefit(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const Variants& variants);

} // namespace velto::payrun
