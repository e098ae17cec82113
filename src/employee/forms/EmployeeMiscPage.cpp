#include "employee/forms/EmployeeMiscPage.h"

namespace velto::employee {

EmployeeMiscPage::EmployeeMiscPage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeMiscPage"));
    FieldGrid& g = grid(QString(), QStringLiteral("EMPMISC"));
    g.combo(QStringLiteral("wwDBComboIR21"), QStringLiteral("IR21"), QStringLiteral("IR21"),
            {{QString(), QString()}, {QStringLiteral("Yes"), QStringLiteral("T")}, {QStringLiteral("No"), QStringLiteral("F")}});
    g.combo(QStringLiteral("wwDBComboNoSdf"), QStringLiteral("NO_SDF"), QStringLiteral("No SDF"),
            {{QString(), QString()}, {QStringLiteral("Yes"), QStringLiteral("T")}, {QStringLiteral("No"), QStringLiteral("F")}});
    g.check(QStringLiteral("chkAwsInd"), QStringLiteral("AWS_IND"), QStringLiteral("AWS Indicator"));
    g.check(QStringLiteral("chkDemerit"), QStringLiteral("DEMERIT_INDICATOR"), QStringLiteral("Demerit Indicator"));
}

} // namespace velto::employee
