#pragma once
// The career data import of the module library: salary increments and
// career changes of many employees from one file into the career history
// (EMP_PROS), in five comma-separated layouts or from a workbook whose
// columns a template (EXCELTEMPLATE "CAREER") describes.
//
// An import is planned first and posted after: the plan reads the file,
// checks every line (columns, dates in the company's date order, amounts,
// the employee) and works out every career row it will write, reading the
// database but writing nothing, so the user sees every row before anything
// is stored. A bad line stops the plan with its line number and the
// reason. Posting writes the whole plan in one transaction: the file is
// stored whole or not at all.
//
// Every row the import appends carries the period's batch tag in
// LEAVE_TYPE, so that the batch can be cleared again until the payroll has
// used it (the payroll then writes the posted marker in its place).

#include "common/session/command_right.h"
#include "common/sql/sql_filter.h"
#include "employee/career_calc.h"
#include "module/career/mvc_cap.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::module {

// The batch tag of a period: its characters 3 to 6 (202405 gives "2405").
QString CareerBatchTag(qint64 period);
// What the payroll writes over the tag once it used the row: the tag with
// its first character replaced by a letter that keeps the decade ("A" for
// 0 to "J" for 9), so 202405 gives "C405" and 201405 "B405" and a
// posted batch of one decade never stops the clearing of another.
QString CareerPostedMarker(qint64 period);

// The six layouts, in the order of the form's drop-down.
enum class CareerFormat { Format1 = 1, Format2, Format3, Format4, Format5, Workbook };
QStringList CareerFormatCaptions();
bool IsDelimitedFormat(CareerFormat f);

// A line of the file that the import cannot take; line() is its number in
// the file (for a workbook its row), 0 when no line is concerned.
class CareerImportError : public InputError {
public:
    CareerImportError(int line, const QString& reason);
    int line() const { return line_; }
    const QString& reason() const { return reason_; }
    // The run log up to the line that stopped the import, for the run log
    // window the user reads before the error.
    const QStringList& log() const { return log_; }
    void setLog(QStringList log) { log_ = std::move(log); }

private:
    int line_;
    QString reason_;
    QStringList log_;
};

// The one reading of an import's date texts: day, month and year separated
// by "/", in the company's order (PAYPARA1 G_DATEFORMAT of the year:
// "MM/DD/YYYY" month first, anything else day first). Strict: two-digit
// day and month and a four-digit year (the workbook's texts).
class CareerDateParser {
public:
    explicit CareerDateParser(bool monthFirst = false) : monthFirst_(monthFirst) {}
    static CareerDateParser forCompany(db::Database& db, int year);
    bool monthFirst() const { return monthFirst_; }
    std::optional<QDate> parse(const QString& text, bool strict = false) const;

private:
    bool monthFirst_;
};

// The write right a post of the import needs.
common::MenuRight CareerImportRight();

// What one import or clearing works on, taken from the module command.
struct CareerImportOptions {
    QString userId;
    int year = 0;
    qint64 period = 0;
    // The employees the user may see beyond his EMPSERV rows: the host's
    // query condition, typed. Its text is program-written with bound values.
    common::SqlFilter employeeFilter;
    // The delete right on the menu "CAREERIMP" (clearing, and format 5,
    // which replaces the period's batch).
    bool mayDelete = false;
};

// One row of the preview: what the post will store for a line.
struct CareerPreviewRow {
    int line = 0;
    QString empNo;
    QString code;
    QDate effectiveDate;
    Money oldSalary, increment, newSalary;
    bool isNew = true;
};

// A line of the salary increment report (format 5).
struct CareerIncrementLine {
    QString empNo;
    Money oldSalary, importedSalary, scaleMaximum, granted, excess;
};

class CareerImportWork;

// The worked-out import; post() stores it.
struct CareerImportPlan {
    CareerFormat format = CareerFormat::Format1;
    QString fileName;
    QList<CareerPreviewRow> preview;
    // The run log window's lines.
    QStringList log;
    // Notices for the user (a later row than the imported date, a scale
    // without a wage code, the MVC cap).
    QStringList warnings;
    // Messages of the error log (formats 4 and 6).
    QStringList errorLog;
    QList<CareerIncrementLine> incrementLines;
    // Lines read, a heading included.
    int linesRead = 0;
    // The user stopped a workbook import before its last row.
    bool cancelled = false;
    std::shared_ptr<const CareerImportWork> work;
};

class CareerImport {
public:
    CareerImport(db::Database& db, CareerImportOptions options);
    ~CareerImport();
    CareerImport(const CareerImport&) = delete;
    CareerImport& operator=(const CareerImport&) = delete;

    const CareerImportOptions& options() const { return options_; }
    const CareerDateParser& dates() const { return dates_; }
    const employee::MvcSettings& mvc() const { return mvc_; }
    QString batchTag() const { return CareerBatchTag(options_.period); }

    // Reads and checks the file and works out every row; writes nothing.
    // Raises CareerImportError for a bad line, InputError for a file of the
    // wrong kind or that cannot be read.
    // A workbook steps the progress once a row and stops reading when the
    // user cancels: the plan then holds the rows read so far (cancelled set).
    CareerImportPlan plan(const QString& fileName, CareerFormat format, ui::Progress& progress);
    // The same without a window (batch work).
    CareerImportPlan plan(const QString& fileName, CareerFormat format);
    // Stores the plan in one transaction; nothing of it on a failure.
    // A user without the write right of "CAREERIMP" is refused first.
    void post(const CareerImportPlan& plan);

    // The user's error-log rows, and their report "ERROR LOG".
    bool hasErrorLog() const;
    report::PreparedReport errorLogReport() const;
    // The salary increment report of the user's P_HIST1 rows.
    report::PreparedReport incrementReport(const QString& companyName) const;

    // "Clear Record": the period's batch of the employees the user sees,
    // after the rights and posted checks and the backup question; the
    // employees' organisation codes go back to their latest row outside
    // the batch. One transaction. Returns the rows deleted; -1 when the
    // user declined.
    int clearBatch(ui::Prompt& prompt);

    // The employees the user sees (EMPSERV rows of the user and the host's
    // condition), upper case.
    QSet<QString> visibleEmployees() const;

    // Raises "The imported data has been posted onto the payroll..." when
    // the period's batch holds a row the payroll used or paid (a pay record
    // of its employee from the month it takes effect): such rows are
    // neither cleared nor replaced.
    void requireBatchUnpaid() const;

private:
    db::Database& db_;
    CareerImportOptions options_;
    CareerDateParser dates_;
    employee::MvcSettings mvc_;
    MvcCapState capState_;
};

} // namespace velto::module
