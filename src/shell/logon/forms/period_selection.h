#pragma once
// Period, cycle and company selection of the main window, and the count of
// the employees the user may see.

#include "common/sql/sql_filter.h"

#include <QString>
#include <optional>
#include <vector>

namespace velto::common {
class Session;
}
namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// The employees the user may see in the period's year (EMPSERV rows of the
// user, hired by the year's end, not paid off before its start). With the
// user's filters the query profile and the employee filter are added; the
// `CUSTOM` setting PAYROLL/STOP_IND "Y" leaves out stopped employees.
// A database error raises with "\n\rSQL Error " and the statement.
qint64 CountEmployees(common::Session& s, bool withUserFilters);
// "Emp Size : " + count.
QString EmployeeCountText(qint64 count);

// The query description after a period change or show: "ALL (AR)" when the
// user has a query profile, else "ALL".
QString DefaultQueryDescription(const common::Session& s);

// Change Period, after the login dialog accepted the new period (already
// in the session): re-positions the company parameters on the new year.
// When the year has no `PAYPARA1` row the message is shown and the
// previous period is put back. Returns the period in force afterwards.
struct PeriodChangeResult {
    bool restored = false;
    QString period;
    QString lockStatus;        // panel 5
    QString queryText;         // panel 4: "Query : " + description
};
PeriodChangeResult ApplyChangedPeriod(common::Session& s, const QString& previousPeriod, ui::Prompt& prompt);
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
QString SelectionListType(SelectionKind kind, const common::Session& s, const QString& payrollCpfAcc);
// The rows of the selection list in code order: the `PAYPARA2` rows of the
// command's TYPE (SelectionListType with the company's PAYROLL/CPFACC).
std::vector<SelectionRow> SelectionRows(db::Database& db, SelectionKind kind, const common::Session& s);
// Applies a chosen row (or the cancelled dialog: no row) to the session's
// filters and names; returns the window caption. The codes travel as bound
// values of the filters.
QString ApplyCompanySelection(common::Session& s, SelectionKind kind, const std::optional<SelectionRow>& row,
                              const QString& coSetupCompany);

} // namespace velto::shell
