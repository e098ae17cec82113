#include "employee/forms/EmployeeEmploymentPage.h"

namespace velto::employee {

EmployeeEmploymentPage::EmployeeEmploymentPage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeEmploymentPage"));
    const QString t = QStringLiteral("EMPLOYMT");
    grid(QString(), t, 1);
    code(QStringLiteral("wwDBLookupComboSUBST"), QStringLiteral("SUBTOCCP"), QStringLiteral("Substantive Designation"),
         QStringLiteral("OCU"), QStringLiteral("Occupation"), MissingCode::AddKeep);
    code(QStringLiteral("wwDBLookupComboJOB"), QStringLiteral("JOBLEVEL"), QStringLiteral("Job Level"), QStringLiteral("LVL"),
         QStringLiteral("Job Level"), MissingCode::AddKeep);
    code(QStringLiteral("wwDBLookupComboSVS"), QStringLiteral("SERVICE_GRADE"), QStringLiteral("Service Grade"),
         QStringLiteral("SVS"), QStringLiteral("Service Grade"), MissingCode::AddKeep);
    code(QStringLiteral("wwDBLookupComboUNIT"), QStringLiteral("UNIT"), QStringLiteral("Unit"), QStringLiteral("UNT"),
         QStringLiteral("Unit"), MissingCode::AddKeep);
    code(QStringLiteral("wwDBLookupCombo9"), QStringLiteral("TENURE_SERV"), QStringLiteral("Tenure of Service"),
         QStringLiteral("TEN"), QStringLiteral("Tenure of Service"), MissingCode::AddKeep);
    static const char* const qualifications[] = {"Entry Level Qualification", "Highest Academic Qualification",
                                                 "Highest Professional Qualification", "Highest Statutory Qualification"};
    for (int i = 1; i <= 4; ++i)
        code(QStringLiteral("wwDBLookupComboQUA%1").arg(i), QStringLiteral("QUA_LEVEL%1").arg(i),
             QLatin1String(qualifications[i - 1]), QStringLiteral("EDU"), QStringLiteral("Education"), MissingCode::None);

    FieldGrid& dates = grid(QString(), t);
    dates.date(QStringLiteral("DBDateReappoint"), QStringLiteral("REAPPOINT_DATE"), QStringLiteral("Re-appointment Date"));
    dates.date(QStringLiteral("DBDateReemploy"), QStringLiteral("REEMPLOY_DATE"), QStringLiteral("Re-employment Date"));
    dates.date(QStringLiteral("DBDateExpiry"), QStringLiteral("EXPIRY_DATE"), QStringLiteral("Contract Expiry"));
    dates.date(QStringLiteral("DBDateUnionJoin"), QStringLiteral("UNION_JOIN"), QStringLiteral("Union Joined"));
    dates.date(QStringLiteral("DBDateUnionLeft"), QStringLiteral("UNION_LEFT"), QStringLiteral("Union Left"));
    dates.check(QStringLiteral("chkShiftWorker"), QStringLiteral("SHIFT_WORKER"), QStringLiteral("Shift Worker"));
    dates.check(QStringLiteral("chkFestival"), QStringLiteral("FESTIVAL_ADVANCE"), QStringLiteral("Festival Advance"));
    dates.check(QStringLiteral("chkRestraint"), QStringLiteral("RESTRAINT"), QStringLiteral("Restraint"));
    dates.check(QStringLiteral("chkOwnership"), QStringLiteral("OWNERSHIP"), QStringLiteral("Ownership"));
    dates.check(QStringLiteral("chkReHired"), QStringLiteral("RE_HIRED"), QStringLiteral("Re-hired"));

    grid();
    code(QStringLiteral("wwDBLookupComboCur"), QStringLiteral("FCURR_CODE"), QStringLiteral("Currency"),
         QStringLiteral("CUR"), QStringLiteral("Currency Code"), MissingCode::AddKeep);
}

EmployeeFields EmployeeEmploymentPage::newEmploymentDefaults()
{
    EmployeeFields f;
    for (const char* c : {"OWNERSHIP", "SHIFT_WORKER", "FESTIVAL_ADVANCE", "RESTRAINT"})
        f.insert(QLatin1String(c), QStringLiteral("F"));
    for (const char* c : {"SUBTOCCP", "JOBLEVEL", "SERVICE_GRADE", "UNIT"})
        f.insert(QLatin1String(c), QStringLiteral("NONE"));
    return f;
}

void EmployeeEmploymentPage::startNew(EmployeeFields&)
{
    host().detail(QStringLiteral("EMPLOYMT")).startNew(newEmploymentDefaults());
}

} // namespace velto::employee
