#pragma once
// The standard Excel journal: one sheet "Journal" laid out entirely by the
// export layout's OUTGL_D rows, a header block ("H10".."H99": a text in a
// cell) and one sheet row per journal line ("D10".."D99": a column and the
// formula code of what it receives). Every cell receives a text.

#include "platform/sheet/workbook.h"

#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

struct StandardJournalInput {
    QString layoutId;        // the export layout ID (OUTGL_D CODE)
    QString companyId;       // the COMID code
    QString userId;          // the journal lines are this user's GLCOST rows
    int year = 0, month = 0; // the journal's period
    QString fileName;        // where the workbook goes (".xlsx": Office Open XML, else Excel 97)
    bool fromRowOne = false; // the first line on row 1 (else 2)
};

struct LayoutHeaderCell {
    QString cell;            // a whole address, "B2"
    QString text;
};

struct LayoutDetailCell {
    QString column;          // the line row is appended
    QString formulaCode;
    QString value;
    QString format;
};

struct StandardJournalLayout {
    QList<LayoutHeaderCell> header;
    QList<LayoutDetailCell> detail;
};

// The layout's header and detail rows in FIELDTYPE order.
StandardJournalLayout ReadStandardJournalLayout(db::Database& db, const QString& layoutId);

// The workbook of the user's journal lines (by GLCODE); nullopt when the
// user stopped it at the progress window. A FIELD row naming no column of
// GLCOST raises the database's field-not-found error.
std::optional<sheet::Workbook> BuildStandardJournal(db::Database& db, const StandardJournalInput& in,
                                                    ui::Progress& progress);

// Builds the workbook and saves it in place of the file (through a
// temporary file: a failed or stopped export leaves none), then says
// "File successfully generated in " and the name. False, said so, when the
// user stopped it.
bool WriteStandardJournal(db::Database& db, const StandardJournalInput& in, ui::Prompt& prompt, ui::Progress& progress);

// What the user is told when he stops an export at the progress window.
inline constexpr const char* kExportStoppedMessage = "Export cancelled: no file was written.";

} // namespace velto::journal
