#pragma once
// The per-employee sequence of a pay run as one ordered table of passes:
// the header and basic salary, the items of the run kind, the recurring
// items, the formula and rate passes, the loans, the pay assembly (with
// its statutory passes), the second pass over the variable items and the
// end-of-employee checks. Which pass takes part is decided by the run
// (run code, run kind, customer switches) alone; what the employee's own
// facts decide stays inside the pass.

#include "payengine/pay_passes.h"
#include "platform/money.h"

namespace velto::payrun {

// The employee's own header of the run as the basic-salary passes read it.
struct HeaderValues {
    Money basic;
    Money payDay;
    double sickLeaveBalance = 0; // days, not money
    Money cpfEmployee;
    Money cpfEmployer;
};

// What the run's driver does for the passes with the employee's record:
// the header it writes and reads, the pay days, and the checks at the end
// of the employee.
class EmployeeRecord {
public:
    virtual ~EmployeeRecord() = default;
    // Whether the employee's header of the run exists before it is written.
    virtual bool headerExists() const = 0;
    virtual void writeHeaderRates() = 0;
    virtual HeaderValues readHeader() = 0;
    virtual void computeBasicSalary(const HeaderValues& header) = 0;
    // The basic onto the CPF, MSO and (withUnion) union wages.
    virtual void startValues(bool withUnion) = 0;
    virtual void writePayDay() = 0;
    // Encashment runs: the encashed item's amount into the user's leave
    // history row of the employee.
    virtual void keepEncashedAmount() = 0;
    virtual void checkYearToDate() = 0;
    virtual void afterEmployee() = 0;
};

// The ordered table of the per-employee sequence.
const PayPassTable& employeePasses();

// Whether the run pays a period (a month's or a week's run, an advance, or
// the time-clock transfer into a bonus or special run): those take the
// recurring items and the formula and rate passes of the period.
bool paysPeriod(const RunContext& run);

} // namespace velto::payrun
