#pragma once
// The bonus and allowance data import: one amount per employee, read from
// a comma-separated text file or the first worksheet of a workbook, is
// written for one pay code into the employees' records of a cycle of the
// login period (an item row, the basic pay and pay days, the MSO balance
// or overtime hours at the hourly rate), and each record is recalculated,
// one transaction a row. The import form fills ImportOptions and hands it
// here; so does a test.

#include "common/session/command_right.h"
#include "payrun/pay_run.h"
#include "payrun/run_form_support.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class RunClearing;

struct ImportOptions {
    QString fileName;
    QString code;                 // the pay code of the amounts
    QString runCode;              // "M", "E", "B", "S", "1".."5"
    bool contributeFunds = true;  // bonus cycle: whether it deducts community funds
    bool excludeResigned = false; // skip those who left before the login month
    // Worksheet columns by letter.
    QString employeeColumn = QStringLiteral("A");
    QString amountColumn = QStringLiteral("B");
    QString currencyColumn = QStringLiteral("C");
    // The maintenance user sees each step of the import as a message.
    bool showSteps = false;
};

// The file's kind by its name (quotes removed, in capitals): ".XLSX",
// then ".CSV", then ".XLS".
enum class ImportFileKind { Invalid, Csv, Xlsx, Xls };
ImportFileKind ImportFileKindOf(const QString& fileName);

struct ImportRow {
    QString empNo;   // as read
    QString amount;  // as read
    QString currency;
    bool operator==(const ImportRow&) const = default;
};

// A text line: the employee number before the first comma, the amount
// after the last; no comma: the whole line is the amount. A third comma
// raises InputError "Too many delimiter found!.Please remove the extra
// delimiter.".
ImportRow ParseImportCsvLine(const QString& line);

// The rows of a file in order, read as they are asked for, so that a bad
// text line stops the import where it stands. A worksheet ends at its
// first row whose employee and amount cells are both empty.
class ImportRowReader {
public:
    virtual ~ImportRowReader() = default;
    virtual std::optional<ImportRow> next() = 0;
};
// withCurrency: the currency column is read. A file that cannot be opened
// raises; an invalid kind raises InputError "Invalid file format!". steps:
// where the reading steps are told (the maintenance user's messages).
std::unique_ptr<ImportRowReader> OpenImportRows(const ImportOptions& options, bool withCurrency,
                                                ui::Prompt* steps = nullptr);

// "Mid Month Pay Cycle", "Week 3 Pay Cycle", ... of a run code.
QString ImportCycleText(const QString& runCode);

// The active pay codes of the year, by code.
QStringList ImportAllowanceCodes(db::Database& db, const QString& year);

struct ImportResult {
    bool started = false;     // false: stopped before anything was written; the form stays open
    int committed = 0;        // rows imported and recalculated
};

// The right the import and its clearing need: the read right of
// "Bonus/Allowance Data Import" ("BonusDataImport1").
common::MenuRight AllowanceImportRight();

class AllowanceImport {
public:
    // logon: as the form starts the import; steps: the pay steps the
    // recalculation runs.
    AllowanceImport(RunLogon logon, ui::Prompt& prompt, ui::Progress& progress, const PayRunSteps& steps);

    // The import of the login period (after the user confirmed the cycle).
    // A quantity outside its bounds, or a NUL character, refuses the file
    // before anything of it is written (common::ImportLineError names the
    // line, employee and value). Rows that cannot be imported are logged to
    // the user's ERRORLOG (which is emptied first) or shown, and the next
    // row goes on; "Employee# X not matched!" and a bad text line end the
    // import with the rows before them kept, the message saying how many.
    ImportResult Process(const ImportOptions& options);

    // Takes the code's rows out of the login period's chosen cycle: the
    // bonus and special cycles are cleared whole, the mid-month and
    // end-of-month records lose the item and are recalculated.
    enum class ClearOutcome {
        InvalidCode, // "Sorry,Invalid Code selected !": the form stays open
        Declined,    // the user said No, or a weekly cycle: nothing cleared
        Cleared,
    };
    ClearOutcome Clear(const ImportOptions& options, RunClearing& clearing, RunWindow& window);

private:
    // Every line's quantity within its bounds (the pay days of a basic
    // within the month, hours within 744, amounts a record holds); raises common::ImportLineError for the first one
    // outside, before anything is written.
    void checkQuantities(const ImportOptions& options, const QStringList& selection);

    RunLogon s_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    PayRunSteps steps_;
};

} // namespace velto::payrun
