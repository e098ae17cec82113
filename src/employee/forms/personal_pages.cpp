#include "employee/forms/employee_page.h"

namespace velto::employee {

void AddPersonalPages(QList<EmployeePageFactory>&) {}

} // namespace velto::employee
