#include "reports/leave/report_criteria.h"
#include "reports/report_params.h"

#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::reports {

QString GroupColumnName(const QString& groupValue)
{
    if (groupValue == QLatin1String("NA") || groupValue == QLatin1String("SECTION_CODE")
        || groupValue == QLatin1String("DIVISION_CODE"))
        return groupValue;
    return groupValue + QStringLiteral("_CODE");
}

QString GroupCodeCategory(const QString& column)
{
    if (column == QLatin1String("DEPARTMENT_CODE")) return QStringLiteral("DEP");
    if (column == QLatin1String("COST_CENTRE_CODE")) return QStringLiteral("CST");
    if (column == QLatin1String("SECTION_CODE")) return QStringLiteral("SEC");
    if (column == QLatin1String("COMPANY_CODE")) return QStringLiteral("COM");
    if (column == QLatin1String("DIVISION_CODE")) return QStringLiteral("DIV");
    return QString();
}

namespace {

// Byte order of the texts as the engines compare them (UTF-8).
bool sortsAfter(const QString& from, const QString& to)
{
    return !from.isEmpty() && from.toUtf8() > RangeLastCode(to).toUtf8();
}

} // namespace

QString CriteriaRange::last() const
{
    return RangeLastCode(to);
}

void CheckCriteriaRanges(const ReportCriteria& c)
{
    if (sortsAfter(c.codes.from, c.codes.to)) throw InputError(QStringLiteral("Invalid Leave range !"));
    if (sortsAfter(c.employees.from, c.employees.to)) throw InputError(QStringLiteral("Invalid Employee range !"));
    if (sortsAfter(c.departments.from, c.departments.to))
        throw InputError(QStringLiteral("Invalid Department range !"));
    if (sortsAfter(c.jobGrades.from, c.jobGrades.to)) throw InputError(QStringLiteral("Invalid Job Grade range !"));
}

common::SqlFilter AddSelectionFilters(const ReportCriteria& c)
{
    common::SqlFilter f;
    const auto add = [&f](const QStringList& ticked, const char* category) {
        if (!ticked.isEmpty())
            f.append(common::AppendSelectedCodesFilter(ticked, QString::fromLatin1(category), QStringLiteral("AND")));
    };
    add(c.selectedEmployees, "EMP_NO");
    if (c.mode == QLatin1String("CAREER")) {
        add(c.selectedCodes, "PRO");
        add(c.selectedJobGrades, "JOB");
    } else {
        add(c.selectedCodes, c.mode == QLatin1String("MEDICAL") ? "MED" : "LEA");
    }
    add(c.selectedCompanies, "COM");
    add(c.selectedDepartments, "DEP");
    add(c.selectedCostCentres, "CST");
    return f;
}

QList<CriteriaCode> CriteriaCodes(db::Database& db, const QString& category)
{
    QList<CriteriaCode> out;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed()});
    return out;
}

QStringList CriteriaPeriods(db::Database& db)
{
    QStringList out;
    db::Query q(db, QStringLiteral("SELECT DISTINCT PERIOD FROM PGRP_TRX ORDER BY PERIOD"));
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("PERIOD")).trimmed();
    return out;
}

bool LeaveDaysHavePayPeriod(db::Database& db)
{
    return db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("PAY_PERIOD"));
}

QList<CriteriaCode> CriteriaEmployees(db::Database& db, const QString& userId, const common::SqlFilter& loginEmployeeFilter,
                                      const common::SqlFilter& queryFilter, CriteriaEmployeeOrder order)
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE, EMPSERV WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.USERID = :USERID "));
    f.params.append({QStringLiteral("USERID"), userId});
    f.append(loginEmployeeFilter);
    f.append(queryFilter);
    f.appendText(order == CriteriaEmployeeOrder::ByNumber ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO")
                                                         : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME"));
    db::Query q(db);
    f.applyTo(q);
    QList<CriteriaCode> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed()});
    return out;
}

} // namespace velto::reports
