#pragma once
// The pay history report over the user's P_HIST1 rows (filled just before
// by PrepareHistoryTable): per employee, or summed by department, by cost
// centre or for the whole company; in the portrait layout (two blocks of
// six months), the landscape layout (twelve months) or the annual income
// statement that one customer prints instead of the landscape layout.
//
// Everything here reads and builds; laying out, showing and filing the
// report belong to the forms library. The only rows written are the
// "Gross Wages/HC" lines of the grouped views, in the user's own rows.

#include "reports/report_params.h"
#include "platform/report/report.h"

#include <QString>
#include <array>
#include <memory>

namespace velto::db {
class Database;
}

namespace velto::reports {

namespace history {
class CodeDescriptions;
}

// The months of a history range.
struct HistoryMonths {
    int count = 0;                      // months from the first to the last period, both included
    int firstIndex = 0, lastIndex = 0;  // year * 12 + month of the first and the last period
    std::array<QString, 12> captions;   // "Jan", "Feb" ... from the first period's month, wrapping
    static HistoryMonths of(const QString& periodFrom, const QString& periodTo);
};

// What the report is built for: the preview and its PDF copy, or one
// employee's document for the employee portal (no user, query or group
// labels, no footer notes, code descriptions alone).
enum class HistoryPurpose { Print, Publish };

struct PayHistoryOptions {
    HistoryPurpose purpose = HistoryPurpose::Print;
    // Publish: the one employee of the document (no range, sort or filter).
    QString employee;
    // The customer layout's logo (the picture file's bytes); empty: none.
    QByteArray logo;
    // The print date and time of the heading; invalid: now.
    QDateTime printedAt;
    // The code descriptions, when a run of many reports read them once;
    // null: read for this report.
    std::shared_ptr<const history::CodeDescriptions> codes;
};

// "PAY HISTORY" + " BY EMPLOYEE FROM PERIOD " + first + " To " + last, and
// the grouped keys' and service-fee mode's forms of it.
QString PayHistoryTitle(const ReportParams& params, const ReportSession& session);

// Adds one "Gross Wages/HC" line (ALW_CODE "~zzzz") per group of the
// user's rows: the group's gross wages divided month by month by its head
// count, to 2 decimals; a month without head count keeps the gross sum.
// Only for the grouped keys; a line already there is left as it is.
void AddGrossPerHeadRows(db::Database& db, const ReportParams& params, const ReportSession& session);

// The report with its rows, for the params' report key and format. For
// the grouped keys it calls AddGrossPerHeadRows first. A database error
// propagates.
report::PreparedReport PreparePayHistory(db::Database& db, const ReportParams& params, const ReportSession& session,
                                         const PayHistoryOptions& options = {});

// The file name of the PDF copy in the company's report folder.
QString PayHistoryCopyName(const ReportParams& params, const ReportSession& session);

// The department, cost-centre, occupation and nationality descriptions
// the headings print.
std::shared_ptr<const history::CodeDescriptions> HistoryCodeDescriptions(db::Database& db);

// The amount texts of the history layouts: "#,##0.00", an empty amount "0.00".
QString HistoryAmountText(const db::Value& v);

} // namespace velto::reports
