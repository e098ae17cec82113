#pragma once
// The leave entitlement reports of the HR criteria dialog's entitlement
// mode, one per report format: 0 the detailed entitlement report (from the
// user's work rows), 1 the year-to-date ledger by the employee's own leave
// scheme, 2 the leave taken in each month of the leave year, 3 the leave
// balance with the leave already approved for later months.
//
// Formats 1 to 3 (and format 0 on a work table without its ledger figures)
// read the entitlement rows (EMPENT) of the selected employees; each row is
// kept only when it carries the leave year the employee's set-up, the leave
// code's budget flag or the anniversary of service gives it, and its month
// figures come from the monthly ledger (EMP_LVTX). Figures are days held as
// Money (1/10000 day).

#include "common/sql/sql_filter.h"
#include "platform/money.h"
#include "platform/report/report.h"
#include "reports/leave/leave_work_table.h"
#include "reports/leave/report_criteria.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace velto::db {
class Database;
class Table;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// ---- leave years of the records -------------------------------------------

// The leave-year set-up row of the login period (for a leave scheme, the
// row of its group in anniversary mode): its label, its prorate method and
// the month the leave year starts. Without a row of its own the method and
// the start are those of the set-up table's last row.
struct EntitlementSetup {
    QString label;
    QString method;
    int startYear = 0, startMonth = 1;
};
EntitlementSetup FindEntitlementSetup(db::Database& db, db::Table& leaveSet, const LeaveReportContext& ctx,
                                      const QString& scheme, ui::Prompt& prompt);

// The leave year of the login period counted from the service start's
// anniversary: the year before the login year when the service started in
// another year, in a month after the login month (January aside); else the
// login year. An unknown service start gives the login year.
QString AnniversaryLabel(const QString& loginPeriod, QDate serviceStart);

// What a record is matched and looked up with: the leave-year label its
// FIN_PERIOD must carry, the start month of that year and the login
// period's month within it ("01" to "12", "0" outside).
struct RecordLeaveYear {
    QString label;
    // The year the month row is looked up in (the label but for the
    // entitlement report under an anniversary method, where every code
    // reads the anniversary year's ledger).
    QString ledgerLabel;
    int startYear = 0, startMonth = 1;
    QString monthNo;
};

struct RecordLeaveInput {
    QString loginPeriod;
    QString leaveCode;
    QString budgetFlag;   // "A", "C" or empty
    QDate serviceStart;
};

// The entitlement report's year (set-up found without a scheme): under an
// anniversary method annual leave follows the anniversary and so does the
// month count of every code; a budget flag "A" follows the anniversary,
// "C" the calendar year of the login period; any other code the set-up.
RecordLeaveYear EntitlementRecordYear(const EntitlementSetup& setup, const RecordLeaveInput& in);

// The by-scheme reports' year (set-up found with the employee's scheme):
// an anniversary method or a budget flag "A" gives every code the
// anniversary year, a budget flag "C" the calendar year whatever the rest.
RecordLeaveYear SchemeRecordYear(const EntitlementSetup& setup, const RecordLeaveInput& in);

// Leave approved for the months after the login month: the year-end
// row's taken to date less the login month's; then the balance left.
Money AdvanceApproved(Money monthTaken, Money yearEndTaken);
Money BalanceAfterAdvance(Money current, Money bf, Money taken, Money advance);

// The leave taken in each month of the leave year, from the ledger's
// cumulative figures in key order: a month's TXTAKE less the row before it
// when that row is of the same leave year (any row before counts, a gap
// month included); a month without a row takes 0.
struct LedgerTake {
    QString year, month;
    Money take;
};
std::array<Money, 12> MonthlyTaken(const QList<LedgerTake>& rowsInKeyOrder, const QString& label);

// ---- the employee selection ----------------------------------------------

// The sort choices of the entitlement mode and what each prints and
// orders by; an unknown choice (typed into the list) has no keys.
enum class EntitlementLayout { Entitlement, SchemeLedger, TakenDetail };
struct EntitlementSort {
    bool known = false;
    bool bySection = false;
    bool byDepartment = false;
    QString caption;        // "Sorted by : ..."
    QStringList keys;       // before the leave code
};
EntitlementSort EntitlementSortOf(const QString& choice, EntitlementLayout layout);

// " ORDER BY <keys>, <leave code column>", empty for an unknown choice.
QString EntitlementOrderBy(const EntitlementSort& sort, const QString& leaveCodeColumn);

// The conditions every entitlement run adds to its statement: the section
// or department range, the employee range, the user's employees, the
// ticked rows, the login and query filters, then the order.
common::SqlFilter EntitlementEmployeeFilter(const ReportCriteria& c, const LeaveReportContext& ctx,
                                            const QString& leaveCodeColumn, EntitlementLayout layout);

// ---- the reports ------------------------------------------------------------

// Format 0 over the user's work rows (built by the run before).
report::PreparedReport PrepareEntitlementDetailedReport(db::Database& db, const LeaveReportContext& ctx,
                                                        const ReportCriteria& c, ui::Prompt& prompt);
// Format 3: the leave balance with the leave approved in advance.
report::PreparedReport PrepareEntitlementBalanceReport(db::Database& db, const LeaveReportContext& ctx,
                                                       const ReportCriteria& c, ui::Prompt& prompt);
// Format 1: each employee's and code's ledger of the year.
report::PreparedReport PrepareYtdEntitlementReport(db::Database& db, const LeaveReportContext& ctx,
                                                   const ReportCriteria& c, ui::Prompt& prompt);
// Format 2: the leave taken in each month of the year.
report::PreparedReport PrepareLeaveTakenDetailReport(db::Database& db, const LeaveReportContext& ctx,
                                                     const ReportCriteria& c, ui::Prompt& prompt);

// The report of the criteria's format (building the work rows first for
// format 0); nothing for a format outside 0 to 3.
std::optional<report::PreparedReport> RunEntitlementReport(db::Database& db, const LeaveReportContext& ctx,
                                                           const ReportCriteria& c, ui::Prompt& prompt,
                                                           ui::Progress& progress);

} // namespace velto::reports
