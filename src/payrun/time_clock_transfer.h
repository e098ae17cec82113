#pragma once
// The layout-driven time-clock file: its lines are loaded into the user's
// rows of the work table MEMO before the run, and during the run each
// employee's line is cut into fields by the layout TCLKDTL and written
// into the run's pay header, pay items and detail rows, with a USERAUDIT
// row for every value written.

#include "common/session/customer_profile.h"
#include "payrun/time_clock.h"

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class PayComputation;

class TimeClockTransfer : public TimeClockFiles {
public:
    // prompt: where a line that cannot be read is reported (the lines
    // before it stay loaded).
    TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                      ui::Prompt& prompt);

    // Fills the user's MEMO rows from the file and returns their employee
    // codes in EMPCODE order. A missing batch number (batch-number keyed
    // files) raises and stops the load.
    QStringList LoadTimeClockFile(const QString& fileName) override;

    // The customers' own time-clock files are read by the time-clock
    // interface, which this program does not have: refused.
    void ImportTimeClockFile(const QString& kind, const QString& fileName, const QString& period, const QString& runCode,
                             const QStringList& selection, RunWindow& window) override;

private:
    db::Database& db_;
    QString userId_;
    common::CustomerProfile customer_;
    ui::Prompt& prompt_;
};

// Writes the employee's loaded line into his records of the run. A detail
// row the run does not have is logged ("ERROR 5001.") and passed over.
void ApplyTimeClockLine(PayComputation& pc);

} // namespace velto::payrun
