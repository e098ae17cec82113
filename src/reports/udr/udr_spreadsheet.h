#pragma once
// The workbook of a user-defined report run: a title block, the headings of
// the exported columns (those with a printed width) in row 6, one row per
// work row from row 7, the grand totals of the number columns and the
// employee count. Columns go A..Z, AA.. in the report's order.

#include "reports/udr/definitions.h"
#include "reports/udr/run_options.h"
#include "reports/udr/text_layout.h"
#include "platform/sheet/workbook.h"

#include <QString>

namespace velto::ui {
class Progress;
}

namespace velto::reports::udr {

struct SpreadsheetInput {
    ReportHeader header;
    QList<ReportColumn> columns;   // the report's RTPDETL rows, in order
    UdrRunOptions options;
    QString companyHeading;
    QString cpfReference;
    QString loginPeriod;
};

// The workbook itself (the "Report" sheet); rows stop early when the
// progress is cancelled.
sheet::Workbook BuildReportWorkbook(const SpreadsheetInput& in, const WorkRows& rows, ui::Progress& progress);

// The file name in the output folder.
QString ReportWorkbookName();

} // namespace velto::reports::udr
