#pragma once
// The month's basic of an employee of the contract-event customer whose
// contract or probation ends or starts in the run window: the old salary up
// to the end event and the new salary from the start event.

#include "payengine/employee_pay.h"
#include "payrules/career_salary.h"
#include "payrules/contract_event.h"

#include <optional>

namespace velto::payrun {

class EmployeeServices;

// The basic and pay days of the run, or nothing when the customer does not
// pay by contract events or neither event lies in the run window.
std::optional<payrules::ContractEventBasic> ContractEventBasicOfRun(EmployeeServices& env, const EmployeeInputs& in,
                                                                    const std::optional<payrules::MidMonthRecord>& midMonth);

// The annual leave earned under the previous leave scheme (EMPMISC CHAR1's
// ALLOCATE bands) from the leave year's start to the end event, less the
// annual leave taken and plus the brought-forward days of that date, on the
// record's "&ANL" leave-day row (type "H") with its item (amount 0, priced
// by the encashment rate), which the employee's leave encashment then takes
// (flags). Nothing without an end event. Returns the days.
payrules::DayCount PostPreviousSchemeAnnualLeave(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const CareerState& career, StepFlags& flags);

} // namespace velto::payrun
