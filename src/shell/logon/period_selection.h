#pragma once
// Period, cycle and company selection of the main window, and the count of
// the employees the user may see: the rows and filters each choice gives,
// as plain values that the window's forms side stores.

#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::shell {

struct Variants;

// The first and last day of the period's year.
struct YearBounds {
    QDate start, end;
};
YearBounds YearBoundsOf(const QString& period);

// The employees the user may see in the period's year (EMPSERV rows of the
// user, hired by the year's end, not paid off before its start). With the
// user's filters the query profile and the employee filter are added; the
// `CUSTOM` setting PAYROLL/STOP_IND "Y" leaves out stopped employees.
// A database error raises with "\n\rSQL Error " and the statement.
qint64 CountEmployees(db::Database& db, const common::UserContext& user, const common::PeriodContext& period,
                      const common::FilterContext& filters, bool withUserFilters);
// "Emp Size : " + count.
QString EmployeeCountText(qint64 count);

// The query description after a period change or show: "ALL (AR)" when the
// user has a query profile, else "ALL".
QString DefaultQueryDescription(const common::SqlFilter& queryProfileFilter);

// Change Period to a year without company parameters.
QString MissingYearAfterChangeMessage();

// Month popup: the period of the item "period01".."period12" in the
// current period's year.
QString MonthPopupPeriod(const QString& currentPeriod, const QString& itemName);

// Cycle popup: the code and caption of an item ("Week1".."Week6",
// "MidMth", "EndMth"); nothing for any other item, which the window
// answers with "Invalid cycle range." and the end-of-month cycle.
struct CycleChoice {
    QString code;
    QString caption;
};
std::optional<CycleChoice> CycleFromItem(const QString& itemName);

// Select Company / Select Section / Select CPF/Bank Account.
enum class SelectionKind { Company, Section, CpfAccount };
// A `PAYPARA2` row of the selection list.
struct SelectionRow {
    QString code, company, cfundNo, bankAccountNo;
};
// The `PAYPARA2` TYPE listed for the command ("COM", "CPF" or "SEC").
QString SelectionListType(SelectionKind kind, const Variants& variants, const QString& payrollCpfAcc);
// The rows of the selection list in code order: the `PAYPARA2` rows of the
// command's TYPE (SelectionListType with the company's PAYROLL/CPFACC).
std::vector<SelectionRow> SelectionRows(db::Database& db, SelectionKind kind, const Variants& variants);

// What a chosen row (or the cancelled dialog: no row) makes of the company
// filters and names. The codes travel as bound values of the filters.
struct CompanySelection {
    bool chosen = false;   // false: the employee filter falls back to the query selection alone
    QString selectedCompanyCode;
    QString companyName;
    QString caption;       // the window caption
    common::SqlFilter companySelectionFilter;
    std::optional<common::SqlFilter> cpfRefFilter;   // none: left as it was
    std::optional<QString> selectedCpfNo;            // none: left as it was
};
CompanySelection ChooseCompanySelection(SelectionKind kind, const std::optional<SelectionRow>& row,
                                        const Variants& variants, const QString& coSetupCompany);

} // namespace velto::shell
