#pragma once
// Clearing a run: the selected employees' records of a period and run
// code are deleted with every detail row, one transaction per employee;
// locked records stay. The run's CYCLE row goes with its last record.

#include "payrun/run_form_support.h"

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// The clear path of the pay-run form.
class RunClearing {
public:
    virtual ~RunClearing() = default;
    virtual void ClearRun(const RunLogon& s, const QString& period, const QString& runCode,
                          const QStringList& employees, RunWindow& window) = 0;
};

// The run window's caption of a clearing run.
QString ClearRunCaption(const QString& runCode);

class PayRunClearing : public RunClearing {
public:
    // A failed employee is reported through prompt with the failing step.
    explicit PayRunClearing(ui::Prompt& prompt) : prompt_(prompt) {}
    void ClearRun(const RunLogon& s, const QString& period, const QString& runCode, const QStringList& employees,
                  RunWindow& window) override;

private:
    ui::Prompt& prompt_;
};

// Takes the pay item `code` out of the selected employees' records of the
// run (options: period, run code, the selection) and recomputes each record
// that had it, one transaction per employee; the window gets a line per
// record cleared and "- COMPLETED - ". A locked record (period lock or the
// record's own) keeps the item: "Record locked." is its line. The first
// failure rolls its employee back and ends the clear with "<message>
// Employee# <code> system is unable to clear the payroll!"; the records
// done before it stay done.
void ClearAllowanceCodeAndRecalculate(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                                      const PayRunSteps& steps, ui::Prompt& prompt, const QString& code, RunWindow& window);

} // namespace velto::payrun
