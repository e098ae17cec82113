#pragma once
// The fixed-width text of a user-defined report: page headings, column
// headings, one detail line per work row, group headings and totals by the
// report's sort key, employee counts and the grand total. The same writer
// makes the text file (the export pass off) and the comma-separated file
// (on): text cells then go in double quotes, a quote inside doubled, and
// every cell ends with a comma.

#include "reports/udr/definitions.h"
#include "reports/udr/run_options.h"
#include "platform/db/value.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace velto::reports::udr {

// The filled work table as read back in the report's order.
struct WorkRows {
    QStringList fields;                          // work-table column names, lower case
    std::vector<std::vector<db::Value>> rows;
    int indexOf(const QString& field) const { return int(fields.indexOf(field.toLower())); }
};

struct TextLayoutInput {
    ReportHeader header;
    QList<ReportColumn> columns;     // the columns with a field, in order
    UdrRunOptions options;
    QString companyName;
    QString cpfReference;            // empty: none
    QString loginPeriod;             // "YYYYMM"
    QDateTime printedAt;
    // The descriptions the day-rate and no-pay-rate formula columns show,
    // by code (LIST "REP").
    QHash<QString, QString> rateFormulaNames;
};

// DAYRATE_FMLR_CODE or NPLRATE_FMLR_CODE: printed as its description.
bool IsRateFormulaField(const QString& field);

// Lines per text page before the heading of the next one (no printer).
inline constexpr int TextLinesPerPage = 64;

// The lines of one pass; "*" lines separate pages when "File" is ticked.
QStringList WriteCustomReport(const TextLayoutInput& in, const WorkRows& rows, bool exportPass);

} // namespace velto::reports::udr
