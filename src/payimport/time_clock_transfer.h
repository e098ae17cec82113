#pragma once
// The layout-driven time-clock file: its lines are loaded into the user's
// rows of the work table MEMO before the run, and during the run each
// employee's line is cut into fields by the layout TCLKDTL and written
// into the run's pay header, pay items and detail rows, with a USERAUDIT
// row for every value written. The same object reads the customers' own
// files (time_clock_import.h) for the pay-run form and recalculates the
// records they changed.

#include "common/session/command_right.h"
#include "common/session/customer_profile.h"
#include "payengine/time_clock_line_pass.h"
#include "payrun/pay_run.h"
#include "payrun/time_clock.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// What the customers' own files need to recalculate the records they
// changed: the logon values, the pay steps and the progress window.
struct TimeClockRecalculation {
    PayRunSession session;
    PayRunSteps steps;
    ui::Progress& progress;
};

// The right the time-clock file's load and import need: the read right of
// "TimeClk Interface" ("TimeClkInterface1").
common::MenuRight TimeClockImportRight();

// The fixed fields a company database ships with at the start of every
// time-clock line (TCLKDTL rows of CATEGORY "HD", in order): the employee
// code (12 characters), the pay days and the annual and sick leave taken
// (8 each, in hundredths), the widths a comma-separated file is converted
// to. Added only to a layout that has no fixed field at all, so a
// company's own fixed fields and widths stay; returns the rows added.
int AddShippedTimeClockFields(db::Database& db);

class TimeClockTransfer : public TimeClockFiles {
public:
    // prompt: where a line that cannot be read is reported (the lines
    // before it stay loaded).
    TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                      ui::Prompt& prompt);
    // With the recalculation the customers' own files are read too.
    TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                      ui::Prompt& prompt, const TimeClockRecalculation& recalculation);

    // Fills the user's MEMO rows from the file and returns their employee
    // codes in EMPCODE order. A missing batch number (batch-number keyed
    // files) raises and stops the load. A NUL character or a value outside
    // its bounds (days 0 to 31, hours 0 to 744) raises
    // common::ImportLineError and leaves no row of the file; a file none of
    // whose lines names an employee is warned about with its count.
    QStringList LoadTimeClockFile(const QString& fileName) override;

    // The customers' own files ("YJZ", "QUARVE"): every line is applied in
    // one transaction (a line that cannot be read keeps nothing of the
    // file), then each selected employee named in the file who has a
    // record of the run is recalculated in a transaction of his own, with
    // the window line "Employee Code [E1 ] ok!" (or the failure, and the
    // next one goes on). Without a recalculation: refused.
    void ImportTimeClockFile(const QString& kind, const QString& fileName, const QString& period, const QString& runCode,
                             const QStringList& selection, RunWindow& window) override;

private:
    db::Database& db_;
    QString userId_;
    common::CustomerProfile customer_;
    ui::Prompt& prompt_;
    std::optional<TimeClockRecalculation> recalculation_;
};

} // namespace velto::payrun
