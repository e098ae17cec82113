/*
 * Puts the leave entitlement report on the menu and runs it from the criteria dialog in ENTITLE
 * mode. The factory builds a LeaveReportContext from the session and hands the criteria of each
 * run to RunEntitlementFromDialog, which prepares the report, lays it out and shows it. The
 * context is built once per opening of the dialog, so repeated runs in one window share it.
 */
#include "reports/leave/forms/leave_entitlement_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "reports/leave/leave_entitlement_report.h"
#include "shell/users/password_store.h"

namespace velto::reports {

void RunEntitlementFromDialog(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                              ui::Prompt& prompt, ui::Progress& progress,
                              const std::function<void(const report::Document&)>& viewer, QWidget* parent)
{
    // An empty optional ends the run with nothing laid out or shown; it must be tested before the
    // dereference below.
    const std::optional<report::PreparedReport> prepared = RunEntitlementReport(db, ctx, criteria, prompt, progress);
    if (!prepared)
        return;
    report::show(report::layout(*prepared), viewer, parent);
}

void registerLeaveEntitlementCommands(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("MenuItem76");
    spec.auditText = QStringLiteral("Access LEAVE ENTITLEMENT REPORT");
    spec.auditBefore = true;
    spec.factory = [](shell::CommandContext& cc) {
        const QString maintenance = shell::MaintenanceUserId(common::settings());
        const LeaveReportContext ctx = LeaveReportContextOf(cc.session, maintenance);
        // Declared before the dialog so that it is destroyed after it, since the run handler given
        // to the dialog refers to it.
        ui::DialogProgress progress(cc.window);
        TFormCarDia dialog(cc.db, ctx, cc.prompt, QStringLiteral("ENTITLE"), cc.window);
        dialog.setRun(QStringLiteral("ENTITLE"), [&](const ReportCriteria& c) {
            RunEntitlementFromDialog(cc.db, ctx, c, cc.prompt, progress, dialog.viewer(), &dialog);
        });
        dialog.exec();
    };
    commands.add(spec);
}

} // namespace velto::reports
