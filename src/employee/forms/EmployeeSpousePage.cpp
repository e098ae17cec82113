#include "employee/forms/EmployeeSpousePage.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velto::employee {

EmployeeSpousePage::EmployeeSpousePage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeSpousePage"));
    FieldGrid& g = grid();
    g.edit(QStringLiteral("DBEditSpouseName"), QStringLiteral("SPOUSE_NAME"), QStringLiteral("Name"));
    g.date(QStringLiteral("DBDateSpouseDOB"), QStringLiteral("SPOUSE_DOB"), QStringLiteral("Date of Birth"));
    g.edit(QStringLiteral("DBEditSpouseNewIC"), QStringLiteral("SPOUSE_NEW_IC"), QStringLiteral("NRIC"));
    g.edit(QStringLiteral("DBEditSpouseOldIC"), QStringLiteral("SPOUSE_OLD_IC"), QStringLiteral("Old IC"));
    g.date(QStringLiteral("DBDateMarried"), QStringLiteral("SPOUSE_MARRIED_DATE"), QStringLiteral("Married Date"));
    g.edit(QStringLiteral("DBEditSpouseTax"), QStringLiteral("SPOUSE_INCOME_TAX"), QStringLiteral("Income Tax #"));
    g.edit(QStringLiteral("DBEditSpousePhone"), QStringLiteral("SPOUSE_PHONE"), QStringLiteral("Tel #"));
    g.edit(QStringLiteral("DBEditSpouseMobile"), QStringLiteral("SPOUSE_MPHONE"), QStringLiteral("Mobile #"));
    g.edit(QStringLiteral("DBEditSpouseFax"), QStringLiteral("SPOUSE_FAX"), QStringLiteral("Fax #"));
    g.edit(QStringLiteral("DBEditSpousePager"), QStringLiteral("SPOUSE_PGR"), QStringLiteral("Pager #"));
    g.edit(QStringLiteral("DBEditSpouseEmail"), QStringLiteral("SPOUSE_EMAIL"), QStringLiteral("E-mail"));
    g.edit(QStringLiteral("DBEditSpouseAddr1"), QStringLiteral("SPOUSE_ADDRESS1"), QStringLiteral("Address"));
    g.edit(QStringLiteral("DBEditSpouseAddr2"), QStringLiteral("SPOUSE_ADDRESS2"), QString());
    g.edit(QStringLiteral("DBEditSpouseAddr3"), QStringLiteral("SPOUSE_ADDRESS3"), QString());
    g.edit(QStringLiteral("DBEditSpousePostal"), QStringLiteral("SPOUSE_POSTAL"), QStringLiteral("Postal Code"));
    grid(QString(), QString(), 1);
    code(QStringLiteral("wwDBLookupComboSpOcp"), QStringLiteral("SPOUSE_JOB_CODE"), QStringLiteral("Occupation"),
         QStringLiteral("SOU"), QStringLiteral("Occupation"), MissingCode::Simple, QStringLiteral("Edit14"));
    CheckBoxSpouseAddr = new QCheckBox(QStringLiteral("Update  Spouse  Address  From Employee's address?"), this);
    CheckBoxSpouseAddr->setObjectName(QStringLiteral("CheckBoxSpouseAddr"));
    connect(CheckBoxSpouseAddr, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            spouseAddressFromEmployee();
    });
    pageLayout()->addWidget(CheckBoxSpouseAddr);
}

void EmployeeSpousePage::loadEmployee()
{
    const QSignalBlocker block(CheckBoxSpouseAddr);
    CheckBoxSpouseAddr->setChecked(false);
}

void EmployeeSpousePage::spouseAddressFromEmployee()
{
    static const std::pair<const char*, const char*> pairs[] = {{"ADDR1", "SPOUSE_ADDRESS1"}, {"ADDR2", "SPOUSE_ADDRESS2"},
                                                                {"ADDR3", "SPOUSE_ADDRESS3"}, {"POSTAL_CODE", "SPOUSE_POSTAL"},
                                                                {"TEL_NO", "SPOUSE_PHONE"}};
    for (const auto& [from, to] : pairs)
        host().setEmployeeValue(QLatin1String(to), host().employeeValue(QLatin1String(from)).asString());
}

} // namespace velto::employee
