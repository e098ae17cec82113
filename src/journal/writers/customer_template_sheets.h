#pragma once
// The customers' template journal sheets: each takes its detail cells from
// the layout's OUTGL_D rows ("D10".."D99": a column and a formula code of
// its own small set), one sheet row per journal line from row 2, below a
// title row naming the columns of the customer's accounting package. The
// layouts once typed into a running spreadsheet program are written as it
// took what was typed ("'" makes text, "(12.00)" is -12).

#include "journal/writers/journal_export.h"

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

enum class CustomerTemplateSheet {
    DebitCreditColumns, // "General Journal": debit and credit amount columns
    PostingLines,       // "General Journal": the posting lines of a journal package
    HeadersAndDetails,  // "Journal_Headers" and "Journal_Details"
    OrderSheet,         // "Order": the summary table's lines by employee
    TypedLines,         // the first sheet, each cell as typed
    TypedWithTotal,     // typed lines, the running total under them (the layout's titles on row 1)
    DebitCreditTotals,  // typed lines, debit and credit totals under them (the DESC titles on row 1)
};

// Writes the first file box as an Excel 97 workbook and says "File
// successfully generated in " and the name. False, said so, when the user
// stopped it at the progress window (no file then).
bool WriteCustomerTemplateSheet(db::Database& db, const JournalExportRequest& r, CustomerTemplateSheet kind,
                                ui::Prompt& prompt, ui::Progress& progress);

} // namespace velto::journal
