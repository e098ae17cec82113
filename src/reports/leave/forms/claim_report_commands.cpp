/*
 * Puts the claim report on the menu as one CommandSpec, whose factory does its work when the entry
 * is run. The factory turns the session into two contexts, one for the criteria dialog and one for
 * the claim report, then opens the dialog in MEDICAL mode. Each run in the dialog passes its
 * criteria through PrepareClaimReport, layout and show, in that order.
 */
#include "reports/leave/forms/claim_report_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "claims/claim_context.h"
#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "reports/leave/claim_report_run.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "shell/users/password_store.h"

namespace velto::reports {

void registerClaimReportCommands(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("MedicalReport1");
    spec.auditText = QStringLiteral("Medical Report Log in");
    spec.auditBefore = true;
    spec.factory = [](shell::CommandContext& cc) {
        common::Session& s = cc.session;
        // ClaimContext::make below dereferences s.Db, so a session with no database has to stop
        // here, before any window opens.
        if (!s.Db)
            throw Error(QStringLiteral("The session has no company database."));
        const QString maintenance = shell::MaintenanceUserId(common::settings());
        const LeaveReportContext ctx = LeaveReportContextOf(s, maintenance);
        claims::ClaimContext claimCtx = claims::ClaimContext::make(*s.Db, s.userContext(), s.periodContext(),
                                                                   s.filterContext(), s.customer);
        claimCtx.maintenanceUserId = maintenance;
        TFormCarDia dialog(cc.db, ctx, cc.prompt, QStringLiteral("MEDICAL"), cc.window);
        // claimCtx and dialog are captured by reference, which holds because exec() returns before
        // the factory does.
        dialog.setRun(QStringLiteral("MEDICAL"), [&](const ReportCriteria& c) {
            report::show(report::layout(PrepareClaimReport(claimCtx, c)), dialog.viewer(), &dialog);
        });
        dialog.exec();
    };
    commands.add(spec);
}

} // namespace velto::reports
