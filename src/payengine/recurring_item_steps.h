#pragma once
// The recurring-item steps of the per-employee sequence: the employee's
// recurring allowances and deductions of the run, and the second pass
// that re-evaluates the variable (formula) items after the assembly.

#include "payengine/employee_pay.h"

namespace velto::payrun {

class RecurringItemSteps {
public:
    virtual ~RecurringItemSteps() = default;
    // Posts every recurring item of the employee due in the run and returns
    // false; with checkOnly writes nothing and returns true as soon as one
    // item is due. key: the record's, whose employee is the employee row's
    // (EMP_NO) from here on, in this and the later steps.
    virtual bool PostRecurringAllowances(EmployeeServices& env, RecordKey& key, const RunDates& window, bool checkOnly) = 0;
    // Re-evaluates the formula items of the current employee's record and
    // assembles it again. It runs the table of the second pass, whose steps
    // take the groups they change; its assembly runs the statutory pass
    // table, which takes the pay whole, and so does this.
    virtual void RecomputeVariableItems(EmployeePay& pay) = 0;
};

} // namespace velto::payrun
