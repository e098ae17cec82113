#include "employee/forms/employee_page.h"

#include "platform/error.h"

namespace velto::employee {

const QList<EmployeeTab>& EmployeeTabs()
{
    static const QList<EmployeeTab> tabs{
        {QStringLiteral("TabSheet1"), QStringLiteral("Update "), QStringLiteral("Employee1"), 1},
        {QStringLiteral("Employment"), QStringLiteral("Employment"), QStringLiteral("EmployeeEmpl"), 11},
        {QStringLiteral("TabSheet2"), QStringLiteral("Other"), QStringLiteral("EmployeeOtherDetail1"), 2},
        {QStringLiteral("TabSheet4"), QStringLiteral("Confirm && Termination"), QStringLiteral("EmployeeConfirmTerm1"), 4},
        {QStringLiteral("TabSheet3"), QStringLiteral("Bank"), QStringLiteral("EmployeeBankDetails1"), 3},
        {QStringLiteral("TabSheet8"), QStringLiteral("Address"), QStringLiteral("EmpsContact1"), 8},
        {QStringLiteral("TabSheet9"), QStringLiteral("Spouse "), QStringLiteral("SpouseInfor1"), 9},
        // The allowance page's own mode asks no right of its menu code.
        {QStringLiteral("TabSheet7"), QStringLiteral("Allow/Dedu"), QStringLiteral("EmpsAllwDeduct1"), 7},
        {QStringLiteral("TabSheet5"), QStringLiteral("Career "), QStringLiteral("CareerProgress2"), 5},
        {QStringLiteral("TabSheet6"), QStringLiteral("Calendar"), QStringLiteral("EmpsCalender1"), 6},
        {QStringLiteral("TabSheet10"), QStringLiteral("Misc"), QStringLiteral("EmpsMisc"), 10},
        {QStringLiteral("TabSheetFREE"), QStringLiteral("Free Field"), QStringLiteral("EmployeesFreeField1"), 12},
        {QStringLiteral("TabSheetTRF"), QStringLiteral("Transfer"), QStringLiteral("EmpTransfer"), 13},
    };
    return tabs;
}

DetailRecord& EmployeePageHost::detail(const QString& table)
{
    throw Error(QStringLiteral("The employee form keeps no detail record of %1").arg(table));
}

QList<EmployeePageFactory> StandardEmployeePages()
{
    QList<EmployeePageFactory> pages;
    AddPersonalPages(pages);
    AddPaySetupPages(pages);
    return pages;
}

} // namespace velto::employee
