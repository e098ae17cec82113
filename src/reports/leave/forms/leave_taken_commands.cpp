/*
 * Registers three leave reports that share one criteria window and differ in menu key, audit text,
 * mode and prepare function. add() builds the command for each, and its factory reads the session
 * and options, opens the dialog in the given mode and sends each run through the chosen prepare
 * function, then layout and show. The adjustment and deduction reports go through small adapters
 * that drop the options and prompt they do not take.
 */
#include "reports/leave/forms/leave_taken_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "reports/customer_variants.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "reports/leave/leave_taken_report.h"
#include "shell/users/password_store.h"

namespace velto::reports {

namespace {

using Prepare = report::PreparedReport (*)(db::Database&, const LeaveReportContext&, const ReportCriteria&,
                                           const LeaveTakenOptions&, ui::Prompt&);

// One factory body serves all the reports here, so a change to it reaches each of them. The
// options are read when the window opens and stay the same for every run made in it.
void add(shell::CommandTable& commands, const char* menuKey, const char* audit, const char* mode, Prepare prepare)
{
    shell::CommandSpec spec;
    spec.menuKey = QString::fromLatin1(menuKey);
    spec.auditText = QString::fromLatin1(audit);
    spec.auditBefore = true;
    // The factory is called after add() has returned, so the mode is captured as an owned QString
    // and prepare as a plain function pointer, both by value.
    const QString m = QString::fromLatin1(mode);
    spec.factory = [m, prepare](shell::CommandContext& cc) {
        const QString maintenance = shell::MaintenanceUserId(common::settings());
        const LeaveReportContext ctx = LeaveReportContextOf(cc.session, maintenance);
        LeaveTakenOptions options = ReadLeaveTakenOptions(cc.db, ctx.loginYear());
        // The customer's variants are applied after the stored options are read, so these two
        // flags replace whatever ReadLeaveTakenOptions put there.
        const Variants variants = Variants::from(cc.session.customer);
        options.wholeApplication = variants.leaveTakenWholeApplication;
        options.remarksOnFirstLine = variants.leaveTakenRemarksOnFirstLine;
        TFormCarDia dialog(cc.db, ctx, cc.prompt, m, cc.window);
        dialog.setRun(m, [&](const ReportCriteria& c) {
            report::show(report::layout(prepare(cc.db, ctx, c, options, cc.prompt)), dialog.viewer(), &dialog);
        });
        dialog.exec();
    };
    commands.add(spec);
}

} // namespace

void registerLeaveTakenCommands(shell::CommandTable& commands)
{
    add(commands, "LeaveTakenReport1", "Access LEAVE REPORT", "LEAVE", &PrepareLeaveTakenReport);
    // A lambda converts to the Prepare function pointer only while it captures nothing; adding a
    // capture here would not compile.
    add(commands, "LeaveAdjustmentReport1", "LEAVE ADJUSTMENT REPORT", "ADJUST",
        [](db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c, const LeaveTakenOptions&, ui::Prompt&) {
            return PrepareLeaveAdjustmentReport(db, ctx, c);
        });
    add(commands, "mniLVDEDRPT", "LEAVE DEDUCTION REPORT", "PROCLV",
        [](db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c, const LeaveTakenOptions&, ui::Prompt&) {
            return PrepareLeaveDeductionReport(db, ctx, c);
        });
}

} // namespace velto::reports
