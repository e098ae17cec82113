#include "employee/forms/employee_page.h"

namespace velto::employee {

// The pay set-up pages (career and salary, recurring allowances, bank
// accounts, statutory settings, calendar) register here.
void AddPaySetupPages(QList<EmployeePageFactory>&) {}

} // namespace velto::employee
