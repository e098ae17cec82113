#include "employee/forms/EmployeeAddressPage.h"
#include "employee/forms/EmployeeConfirmPage.h"
#include "employee/forms/EmployeeEmploymentPage.h"
#include "employee/forms/EmployeeFreeFieldPage.h"
#include "employee/forms/EmployeeMiscPage.h"
#include "employee/forms/EmployeeOtherPage.h"
#include "employee/forms/EmployeeSpousePage.h"
#include "employee/forms/EmployeeUpdatePage.h"
#include "employee/forms/employee_page.h"

namespace velto::employee {

namespace {

template <class P> EmployeePageFactory factory()
{
    return [](EmployeePageHost& host) -> std::unique_ptr<EmployeePage> { return std::make_unique<P>(host); };
}

} // namespace

void AddPersonalPages(QList<EmployeePageFactory>& pages)
{
    pages << factory<EmployeeUpdatePage>() << factory<EmployeeEmploymentPage>() << factory<EmployeeOtherPage>()
          << factory<EmployeeConfirmPage>() << factory<EmployeeAddressPage>() << factory<EmployeeSpousePage>()
          << factory<EmployeeMiscPage>() << factory<EmployeeFreeFieldPage>();
}

} // namespace velto::employee
