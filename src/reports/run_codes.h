#pragma once
// The pay runs a report takes from its dialog's cycle choice: one table of
// cases for every dialog that turns a choice into four run codes. A first
// code "F" means every run (no run condition); otherwise a pay record
// counts when its CYCLE equals one of the four codes (empty codes match
// nothing).

#include "reports/report_params.h"

#include <QString>
#include <QStringList>
#include <array>

namespace velto::reports {

using RunCodes = std::array<QString, 4>;

// Whose rules turn the choice into codes.
enum class RunCodeRule {
    ReportDialog,       // the report helpers' CycleCodesFromSelection
    ParameterForm,      // the report parameter form's own four codes
    Payslip,            // the payslip dialog (index 0 .. 4 of its own list)
    LandscapeSummary,   // the landscape payroll summary
    PaymentSummary,     // the payment-method summary of the registers
    BankSplit,          // the bank split of the bank listings (by item text)
    // Dialogs whose boxes add runs beyond four codes: RunsFor() only.
    NetPaySummary,      // the net pay summary by payment channel (week boxes too)
    UserDefinedReport,  // the user-defined reports (claim boxes too)
};

// The four codes of a choice under a rule; four empty codes when no case
// applies.
RunCodes RunCodesFor(RunCodeRule rule, const CycleChoice& choice);

// The four codes joined, empty places dropped ("MBSS", "CCSC", "SB", "").
QString JoinRunCodes(const RunCodes& codes);

// The distinct runs the codes stand for, in place order; empty for "F"
// (every run).
QStringList RunsOf(const RunCodes& codes);

// The runs a choice takes under any rule: every run (no run condition), or
// the listed runs in order, each once (none: no pay record counts). For the
// four-code rules the runs of RunCodesFor(); for the others the item's runs
// and those its ticked boxes add.
struct RunSelection {
    bool everyRun = false;
    QStringList runs;
};
RunSelection RunsFor(RunCodeRule rule, const CycleChoice& choice);

// True when the codes take every run (a first code "F").
inline bool TakesEveryRun(const RunCodes& codes) { return codes[0] == QLatin1String("F"); }

} // namespace velto::reports
