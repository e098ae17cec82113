#include "shell/logon/forms/period_selection.h"
#include "shell/customer_variants.h"

#include "leave/leave_setup.h"
#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"

namespace velto::shell {

qint64 CountEmployees(common::Session& s, bool withUserFilters)
{
    db::Database& db = s.database();
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT COUNT(EMPLOYEE.EMP_NO) as EMPLOYEE_COUNT\n"
        "FROM EMPLOYEE EMPLOYEE ,EMPSERV EMPSERV \n"
        "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO and \n"
        "EMPSERV.USERID = :USERID \n"
        "and EMPLOYEE.HIRED_DATE <= :ENDDATE\n"
        "and ((EMPLOYEE.LAST_PAYMENT_DATE >= :STARTDATE and EMPLOYEE.LAST_PAYMENT_DATE <= :ENDDATE) \n"
        "or (EMPLOYEE.LAST_PAYMENT_DATE is Null or EMPLOYEE.LAST_PAYMENT_DATE > :ENDDATE )) \n"));
    if (withUserFilters) {
        f.append(s.QueryProfileFilter).appendText(QStringLiteral("\n"));
        f.append(s.EmployeeFilter).appendText(QStringLiteral("\n"));
    }
    if (common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("STOP_IND")) == QLatin1String("Y"))
        f.appendText(QStringLiteral("and (EMPLOYEE.STOP_IND is Null or STOP_IND<>'E') \n"));
    const int year = s.EditPeriod.left(4).toInt();
    s.YearStart = QDate(year, 1, 1);
    s.YearEnd = QDate(year, 12, 31);
    try {
        db::Query q(db);
        f.applyTo(q);
        q.bind(QStringLiteral("USERID"), s.UserId);
        q.bind(QStringLiteral("STARTDATE"), s.YearStart);
        q.bind(QStringLiteral("ENDDATE"), s.YearEnd);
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

QString DefaultQueryDescription(const common::Session& s)
{
    return s.QueryProfileFilter.isEmpty() ? QStringLiteral("ALL") : QStringLiteral("ALL (AR)");
}

QString MissingYearAfterChangeMessage()
{
    return QStringLiteral("Database Year not defined! Please logon to Last Year and run the initialise New Year.\r\n"
                          "System will logon back to the previous period selection.");
}

PeriodChangeResult ApplyChangedPeriod(common::Session& s, const QString& previousPeriod, ui::Prompt& prompt)
{
    PeriodChangeResult r;
    s.rebuildEmployeeFilter();
    if (s.EmployeeFilter.isEmpty())
        s.QueryDescription = DefaultQueryDescription(s);
    s.PeriodYear = s.EditPeriod.left(4);
    if (s.TableCoSetup().eof()) {
        prompt.info(MissingYearAfterChangeMessage());
        s.setPeriod(previousPeriod);
        r.restored = true;
    }
    r.period = s.EditPeriod;
    if (s.QueryDescription.isEmpty())
        s.QueryDescription = DefaultQueryDescription(s);
    r.queryText = QStringLiteral("Query : ") + s.QueryDescription;
    r.lockStatus = LockStatusText(s.TableCoSetup(), s.EditPeriod);
    s.LeaveSetupKey = common::FindLeaveSetup(s.database(), s.TableLVset(), s.EditPeriod, QString(),
                                             s.AnniversaryLeave, prompt);
    return r;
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

QString SelectionListType(SelectionKind kind, const common::Session& s, const QString& payrollCpfAcc)
{
    if (kind == SelectionKind::Company)
        return QStringLiteral("COM");
    return (Variants::of(s.customer).cpfAccounts || payrollCpfAcc == QLatin1String("Y")) ? QStringLiteral("CPF")
                                                                                                : QStringLiteral("SEC");
}

std::vector<SelectionRow> SelectionRows(db::Database& db, SelectionKind kind, const common::Session& s)
{
    const QString type =
        SelectionListType(kind, s, common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("CPFACC")));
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

QString ApplyCompanySelection(common::Session& s, SelectionKind kind, const std::optional<SelectionRow>& row,
                              const QString& coSetupCompany)
{
    if (!row) {
        s.CpfRefFilter.clear();
        s.SelectedCompanyCode.clear();
        s.CompanySelectionFilter.clear();
        s.EmployeeFilter = s.QuerySelectionFilter;
        s.CompanyName = coSetupCompany;
        return coSetupCompany;
    }
    const bool cpfRefVersion = Variants::of(s.customer).cpfReferenceByCompany;
    s.SelectedCompanyCode = row->code;
    QString caption;
    switch (kind) {
    case SelectionKind::Company:
        s.CompanySelectionFilter = equalsFilter(QStringLiteral("EMPSERV.COMPANY"), row->code);
        caption = row->company + QStringLiteral(" [Company Query : On ]");
        if (cpfRefVersion) {
            s.SelectedCpfNo = row->cfundNo;
            s.CpfRefFilter = equalsFilter(QStringLiteral("CPF_REF"), row->code);
        }
        break;
    case SelectionKind::Section:
        s.CpfRefFilter.clear();
        s.CompanySelectionFilter = equalsFilter(QStringLiteral("EMPLOYEE.SECTION_CODE"), row->code);
        caption = row->company + QStringLiteral(" [Section Query : On ]");
        break;
    case SelectionKind::CpfAccount:
        s.CompanySelectionFilter.clear();
        // Its own spelling of the code, unlike the menus' cpfBySection.
        if (Variants::of(s.customer).clearsCpfReferenceOnSelection)
            s.CpfRefFilter.clear();
        else
            s.CpfRefFilter = equalsFilter(QStringLiteral("ASB_AC_NO"), row->code);
        s.CompanySelectionFilter = s.CpfRefFilter;
        caption = row->company + QStringLiteral(" [CPF Ref# Query : On ]");
        s.SelectedCpfNo = row->cfundNo;
        if (cpfRefVersion)
            s.CpfRefFilter = equalsFilter(QStringLiteral("CPF_REF"), row->code);
        break;
    }
    s.CompanyName = row->company;
    s.rebuildEmployeeFilter();
    return caption;
}

} // namespace velto::shell
