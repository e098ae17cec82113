#pragma once
// Guaranteed overtime of one employee's run: with the company switch on
// (CUSTOM PAYROLL/GUARENTEEDOT "YES"), an employee with a guaranteed
// overtime income (EMPMISC NUMERIC1) gets this run's top-up item (code
// CUSTOM PAYROLL/GUARENTEEDCD), written also when it is 0.

namespace velto::payrun {

class EmployeePay;

void ApplyGuaranteedOt(EmployeePay& pay);

} // namespace velto::payrun
