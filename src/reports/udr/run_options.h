#pragma once
// The choices of one run of a user-defined report, as the custom report
// print dialog gives them. The run, its column rules, the text writer and
// the spreadsheet read only this value; a test builds it directly.

#include "common/sql/sql_filter.h"

#include <QDateTime>
#include <QString>

namespace velto::reports::udr {

// The "Select Pay Period" list: "Mid Month" (0), "End Month" (1), "Mid and
// End Month" (2), "Special Period" (3), "Bonus Period " (4), "Full Month"
// (5), then "Week1" .. "Week5"; and the four boxes that add runs.
struct PayPeriodChoice {
    int index = 1;
    QString itemText = QStringLiteral("End Month");
    bool claim1 = false;     // "Claim1 Period"
    bool claim2 = false;     // "Claim2 Period"
    bool special = false;    // "Special Period" (with the first three items only)
    bool bonus = false;      // " Bonus Period" (with the first three items only)

    bool fullMonth() const { return index == 5; }
    bool endMonth() const { return index == 1; }
    // The week's run code of a week item ("3" for "Week3"); empty otherwise.
    QString weekCycle() const;
    // Whether a pay row of the run code counts (each row once).
    bool counts(const QString& cycle) const;
    // " Mid ", " End ", ..., or the item's text; then the include texts and
    // the claim boxes, as the page heading and the workbook print it.
    QString cycleText() const;
};

enum class EmployeeChoice { ExcludeTerminated, IncludeTerminated, All };

struct UdrRunOptions {
    QString reportCode;
    // "Sort report by" 1..15 and the "Key" list (descending: item 2).
    int sortKey = 1;
    bool descending = false;
    PayPeriodChoice payPeriod;
    EmployeeChoice employees = EmployeeChoice::ExcludeTerminated;
    // The chosen employee query as a checked condition (" and (...)"), its
    // code for the heading (empty: "ALL ").
    common::SqlFilter queryFilter;
    QString queryCode;

    bool detailed = true;                 // "Detailed report" (else summary)
    bool groupedBySubtotal = false;       // "Grouped By SubTotal"
    bool newPageAfterGroup = false;       // "New Page After Each Group"
    bool firstPageHeaderOnly = false;     // "Print First page Header only?"
    bool excludeHeadingInExport = false;  // "Excluded Report Heading"
    bool negativeAsPositive = false;      // "Print Negative Value as Positive ?"
    bool excludeZero = false;             // "Exclude Zero Value ?"
    bool showLog = false;                 // "Shows log message?"
    bool includeAllEmployeesForHr = false;   // "Include All Employee for HR Report"

    // Outputs: the text is always made; "File" keeps it as <code>.DAT,
    // "Export " writes <code>.CSV, "Excel" the workbook.
    bool file = false;
    bool exportCsv = false;
    bool excel = false;
    // "DBF" (a box the dialog keeps hidden): the work table as <code>.dbf.
    bool dbf = false;
    QString outputDir;
    // Pages to write, from 1; 0 and 0: all.
    int pageFrom = 0;
    int pageTo = 0;
    // The mail merge: only the work table is built, left for the caller.
    bool mailMerge = false;

    // The time printed in the page heading; invalid: now.
    QDateTime printedAt;
};

} // namespace velto::reports::udr
