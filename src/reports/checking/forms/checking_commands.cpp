/*
 * Binds the menu items of the checking reports to handlers that open their dialogs. A handler
 * takes the period, and where the dialog needs them the cycle and year, from the session, builds
 * the dialog on the stack and runs it with exec(). The dialog and its last result therefore end
 * with the handler, and the next call starts from the session's values again.
 */
#include "reports/checking/forms/checking_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "platform/ui/dialog_progress.h"
#include "reports/checking/forms/TFormRMBReport.h"
#include "reports/checking/forms/TRptParamAllwDedChk.h"
#include "reports/checking/forms/TRptParamOTShfNPL.h"

namespace velto::reports {

void RegisterCheckingReportCommands(shell::CommandTable& commands)
{
    // "Check Data Entry" shows quantities, "Rate List" amounts.
    for (const auto& [item, key] : {std::pair{"CheckDataEntry1", kCheckDataEntryKey}, std::pair{"RateList1", kCheckRateKey}}) {
        // The key becomes a QString inside the capture, so the handler owns its text and does not
        // refer to the loop variables, which are gone when the command runs.
        commands.registerCommand(QString::fromLatin1(item), [key = QString::fromLatin1(key)](shell::CommandContext& cc) {
            // Declared before the dialog, which keeps a reference to it, and so destroyed after
            // it.
            ui::DialogProgress progress(cc.window);
            // Set before ReportSessionOf() reads the session; the dialog also gets the key through
            // its options.
            cc.session.ReportKey = key;
            OtShiftFormOptions o;
            o.reportKey = key;
            o.period = cc.session.EditPeriod;
            o.loginCycle = cc.session.EditCycle;
            TRptParamOTShfNPL dialog(cc.db, ReportSessionOf(cc.session), cc.prompt, progress, o, cc.window);
            dialog.exec();
        });
    }
    // "Checking Report" of the allowances, and its diem variant (an item
    // the menu keeps hidden).
    for (const auto& [item, diem] : {std::pair{"CheckingReport1", false}, std::pair{"DiemAllowanceReport1", true}}) {
        commands.registerCommand(QString::fromLatin1(item), [diem](shell::CommandContext& cc) {
            AllowanceCheckFormOptions o;
            o.diem = diem;
            o.period = cc.session.EditPeriod;
            o.loginCycle = cc.session.EditCycle;
            o.loginYear = cc.session.PeriodYear;
            TRptParamAllwDedChk dialog(cc.db, ReportSessionOf(cc.session), cc.prompt, o, cc.window);
            dialog.exec();
        });
    }
    commands.registerCommand(QStringLiteral("RMBTax1"), [](shell::CommandContext& cc) {
        // The empty viewer is passed just to reach the parent argument.
        TFormRMBReport form(cc.db, ReportSessionOf(cc.session), cc.session.EditPeriod, cc.prompt, {}, cc.window);
        form.exec();
    });
}

} // namespace velto::reports
