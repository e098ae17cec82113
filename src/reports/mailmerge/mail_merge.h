#pragma once
// The mail merge: one personalised letter per employee from a letter and
// the data of a user-defined report. The report runs in its mail-merge
// mode (sorted by employee code, dates as "dd/mm/yyyy" text, the employees
// whose pay is hidden from the user left out) into its temporary work
// table; each employee of the user who has a row there gets the letter with
// the row's values in its placeholders. The work table is dropped when the
// merge ends, however it ends.
//
// Letters are rich text (HTML or plain text, any name without ".DOC"),
// merged here for the window to print, or Word .docx documents, written one
// file per employee beside the letter. Word 97-2003 .doc files are binary
// and are refused.

#include "reports/mailmerge/letter_merge.h"
#include "reports/udr/udr_print_service.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports::mailmerge {

enum class LetterKind { RichText, WordDocument };

// The kind of a merge file by its name: an upper-cased name containing
// ".DOCX" is a Word document, one containing ".DOC" otherwise is refused
// (InputError), any other is rich text.
LetterKind LetterKindOf(const QString& mergeFile);

// The window's choices.
struct MailMergeChoices {
    QString reportCode;
    QString queryCode = QStringLiteral("ALL");
    QString mergeFile;
    // "Select Pay Period": "Mid Month" (0), "End Month" (1), "Mid and End
    // Month" (2), "Special Period" (3), "Bonus Period " (4); the two boxes
    // count only with "Mid and End Month".
    int payPeriod = 1;
    bool includeSpecial = false;
    bool includeBonus = false;
    bool includeTerminated = false;
};

struct MergedLetter {
    QString empNo;
    QString empName;
    QString html;      // rich text: the merged letter
    QString path;      // Word: the written file
};

struct MailMergeResult {
    // False when nothing was merged (the report has no column).
    bool ran = false;
    LetterKind kind = LetterKind::RichText;
    QList<MergeField> fields;
    QList<MergedLetter> letters;     // in employee-number order
    QString workTable;               // the run's work table (dropped)
};

// The file of one employee's Word letter: the letter's name with "_" and
// the employee number (letters, digits, "-" and "_" kept, anything else
// "_"), ".docx", in the letter's folder.
QString WordLetterPath(const QString& mergeFile, const QString& empNo);

// The caption of the pay-period choice, as the report's print dialog names it.
QString PayPeriodText(int index);

class MailMergeService {
public:
    MailMergeService(db::Database& db, udr::PrintContext ctx, ui::Prompt& prompt, ui::Progress& progress);

    QList<udr::ReportHeader> reports() const;
    QList<udr::QueryChoice> queries() const;

    // Print and Preview. Checks the merge file ("File not existed !") and
    // the report ("Invalid Report Selected !") before the run; the run's
    // checks and read rights hold as in the report's print dialog. The
    // stored report keeps the employee-code sort (SORTREP 1) afterwards.
    MailMergeResult Merge(const MailMergeChoices& choices);

    // The work table of the window's last merge (empty before one).
    const QString& lastWorkTable() const { return lastWorkTable_; }

private:
    db::Database& db_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    udr::UdrPrintService print_;
    QString lastWorkTable_;
};

} // namespace velto::reports::mailmerge
