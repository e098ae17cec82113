#include "shell/logon/period_selection.h"
#include "shell/customer_variants.h"

#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::shell {

YearBounds YearBoundsOf(const QString& period)
{
    const int year = period.left(4).toInt();
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

qint64 CountEmployees(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                      const common::FilterContext& filters, bool withUserFilters)
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT COUNT(EMPLOYEE.EMP_NO) as EMPLOYEE_COUNT\n"
        "FROM EMPLOYEE EMPLOYEE ,EMPSERV EMPSERV \n"
        "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO and \n"
        "EMPSERV.USERID = :USERID \n"
        "and EMPLOYEE.HIRED_DATE <= :ENDDATE\n"
        "and ((EMPLOYEE.LAST_PAYMENT_DATE >= :STARTDATE and EMPLOYEE.LAST_PAYMENT_DATE <= :ENDDATE) \n"
        "or (EMPLOYEE.LAST_PAYMENT_DATE is Null or EMPLOYEE.LAST_PAYMENT_DATE > :ENDDATE )) \n"));
    if (withUserFilters) {
        f.append(filters.queryProfileFilter).appendText(QStringLiteral("\n"));
        f.append(filters.employeeFilter).appendText(QStringLiteral("\n"));
    }
    if (common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("STOP_IND")) == QLatin1String("Y"))
        f.appendText(QStringLiteral("and (EMPLOYEE.STOP_IND is Null or STOP_IND<>'E') \n"));
    const YearBounds year = YearBoundsOf(period.editPeriod);
    try {
        db::Query q(db);
        f.applyTo(q);
        q.bind(QStringLiteral("USERID"), user.userId);
        q.bind(QStringLiteral("STARTDATE"), year.start);
        q.bind(QStringLiteral("ENDDATE"), year.end);
        q.open();
        return q.eof() ? 0 : q.integer(QStringLiteral("EMPLOYEE_COUNT"));
    } catch (const velto::Error& e) {
        throw velto::Error(e.message() + QStringLiteral("\n\rSQL Error ") + f.sql);
    }
}

QString EmployeeCountText(qint64 count)
{
    return QStringLiteral("Emp Size : ") + QString::number(count);
}

QString DefaultQueryDescription(const common::SqlFilter& queryProfileFilter)
{
    return queryProfileFilter.isEmpty() ? QStringLiteral("ALL") : QStringLiteral("ALL (AR)");
}

QString MissingYearAfterChangeMessage()
{
    return QStringLiteral("Database Year not defined! Please logon to Last Year and run the initialise New Year.\r\n"
                          "System will logon back to the previous period selection.");
}

QString MonthPopupPeriod(const QString& currentPeriod, const QString& itemName)
{
    return currentPeriod.left(4) + itemName.right(2);
}

std::optional<CycleChoice> CycleFromItem(const QString& itemName)
{
    if (itemName.size() == 5 && itemName.startsWith(QLatin1String("Week")) && itemName[4] >= QLatin1Char('1')
        && itemName[4] <= QLatin1Char('6'))
        return CycleChoice{itemName.right(1), itemName};
    if (itemName == QLatin1String("MidMth"))
        return CycleChoice{QStringLiteral("M"), QStringLiteral("Mid")};
    if (itemName == QLatin1String("EndMth"))
        return CycleChoice{QStringLiteral("E"), QStringLiteral("End")};
    return std::nullopt;
}

QString SelectionListType(SelectionKind kind, const Variants& variants, const QString& payrollCpfAcc)
{
    if (kind == SelectionKind::Company)
        return QStringLiteral("COM");
    return (variants.cpfAccounts || payrollCpfAcc == QLatin1String("Y")) ? QStringLiteral("CPF") : QStringLiteral("SEC");
}

std::vector<SelectionRow> SelectionRows(db::Database& db, SelectionKind kind, const Variants& variants)
{
    const QString type = SelectionListType(
        kind, variants, common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("CPFACC")));
    std::vector<SelectionRow> rows;
    db::Query q(db, QStringLiteral("SELECT CODE, COMPANY, CFUND_NO, CBANK_ACCOUNT_NO FROM PAYPARA2 WHERE TYPE = :TYPE "
                                   "ORDER BY CODE"));
    q.bind(QStringLiteral("TYPE"), type);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("COMPANY")),
                        q.text(QStringLiteral("CFUND_NO")), q.text(QStringLiteral("CBANK_ACCOUNT_NO"))});
    return rows;
}

namespace {
common::SqlFilter equalsFilter(const QString& column, const QString& code)
{
    common::SqlFilter f;
    f.sql = QStringLiteral(" and ") + column + QStringLiteral(" = ");
    f.sql += f.addParam(code);
    return f;
}
} // namespace

CompanySelection ChooseCompanySelection(SelectionKind kind, const std::optional<SelectionRow>& row,
                                        const Variants& variants, const QString& coSetupCompany)
{
    CompanySelection c;
    if (!row) {
        c.cpfRefFilter = common::SqlFilter();
        c.companyName = coSetupCompany;
        c.caption = coSetupCompany;
        return c;
    }
    const bool cpfRefVersion = variants.cpfReferenceByCompany;
    c.chosen = true;
    c.selectedCompanyCode = row->code;
    c.companyName = row->company;
    switch (kind) {
    case SelectionKind::Company:
        c.companySelectionFilter = equalsFilter(QStringLiteral("EMPSERV.COMPANY"), row->code);
        c.caption = row->company + QStringLiteral(" [Company Query : On ]");
        if (cpfRefVersion) {
            c.selectedCpfNo = row->cfundNo;
            c.cpfRefFilter = equalsFilter(QStringLiteral("CPF_REF"), row->code);
        }
        break;
    case SelectionKind::Section:
        c.cpfRefFilter = common::SqlFilter();
        c.companySelectionFilter = equalsFilter(QStringLiteral("EMPLOYEE.SECTION_CODE"), row->code);
        c.caption = row->company + QStringLiteral(" [Section Query : On ]");
        break;
    case SelectionKind::CpfAccount:
        // Its own spelling of the code, unlike the menus' cpfBySection.
        if (!variants.clearsCpfReferenceOnSelection)
            c.companySelectionFilter = equalsFilter(QStringLiteral("ASB_AC_NO"), row->code);
        c.cpfRefFilter = cpfRefVersion ? equalsFilter(QStringLiteral("CPF_REF"), row->code) : c.companySelectionFilter;
        c.caption = row->company + QStringLiteral(" [CPF Ref# Query : On ]");
        c.selectedCpfNo = row->cfundNo;
        break;
    }
    return c;
}

} // namespace velto::shell
