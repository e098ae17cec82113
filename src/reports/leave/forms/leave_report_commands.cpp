/*
 * Runs the leave balance report from the criteria dialog in BALANCE mode and can follow it with an
 * export of the same leave year. A run first fills the work table, then prepares, lays out and
 * shows the report from those rows, and last offers the export. The menu factory supplies the
 * dialog's viewer and the export window as hooks, so RunLeaveBalanceFromDialog itself opens no
 * export window.
 */
#include "reports/leave/forms/leave_report_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "reports/export/forms/TFormExportDialog.h"
#include "reports/export/forms/export_services.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "reports/leave/leave_balance_report.h"
#include "reports/report_params.h"
#include "shell/users/password_store.h"

#include <QDesktopServices>
#include <QUrl>

namespace velto::reports {

void RunLeaveBalanceFromDialog(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                               ui::Prompt& prompt, ui::Progress& progress, const LeaveBalanceRunHooks& hooks,
                               QWidget* parent)
{
    LeaveWorkTableBuilder builder(db, ctx, criteria, prompt, progress);
    // This has to come first: the report below is prepared from the rows it leaves in the work
    // table, and both the report and the export use its leave year. If it throws, no export is
    // offered, because the try block has not been entered.
    const LeaveWorkTableResult built =
        builder.FillWorkTable(GroupColumnName(criteria.group1Value), GroupColumnName(criteria.group2Value));
    const auto offer = [&] {
        // With no export hook the setting is not even read.
        if (!hooks.offerExport)
            return;
        // The comparison is exact and case-sensitive, so "yes" or a blank setting means no offer.
        if (common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("LEAVERPT")) != QLatin1String("YES"))
            return;
        // Only year and month are passed on: a leave year from 1 April 2023 to 31 March 2024
        // becomes "202304" and "202403".
        hooks.offerExport(built.leaveYear.start.toString(QStringLiteral("yyyyMM")),
                          built.leaveYear.end.toString(QStringLiteral("yyyyMM")));
    };
    try {
        const report::PreparedReport prepared = PrepareLeaveBalanceReport(db, ctx, criteria, built.leaveYear);
        const report::Document doc = report::layout(prepared);
        report::show(doc, hooks.viewer, parent);
    } catch (...) {
        // The rows are already built at this point, so the export can still be offered; the bare
        // throw then passes on the original exception with its type intact.
        offer();
        throw;
    }
    offer();
}

void registerLeaveReportCommands(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("LeaveBalanceReport1");
    spec.auditText = QStringLiteral("Access LEAVE BALANCE REPORT");
    spec.auditBefore = true;
    spec.factory = [](shell::CommandContext& cc) {
        const QString maintenance = shell::MaintenanceUserId(common::settings());
        const LeaveReportContext ctx = LeaveReportContextOf(cc.session, maintenance);
        const ReportSession session = ReportSessionOf(cc.session);
        ui::DialogProgress progress(cc.window);
        TFormCarDia dialog(cc.db, ctx, cc.prompt, QStringLiteral("BALANCE"), cc.window);
        dialog.setRun(QStringLiteral("BALANCE"), [&](const ReportCriteria& c) {
            LeaveBalanceRunHooks hooks;
            hooks.viewer = dialog.viewer();
            // Called while RunLeaveBalanceFromDialog is still on the stack, so the references to
            // progress, session and dialog are valid. The export window takes the criteria dialog
            // as its parent.
            hooks.offerExport = [&](const QString& first, const QString& last) {
                ExportDialogOptions o;
                o.templateId = QStringLiteral("LEAVERPT");
                o.firstPeriod = first;
                o.lastPeriod = last;
                o.context = ExportContextFor(cc.db, session, maintenance);
                o.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
                TFormExportDialog exportDialog(cc.db, cc.prompt, progress, o, &dialog);
                exportDialog.exec();
            };
            RunLeaveBalanceFromDialog(cc.db, ctx, c, cc.prompt, progress, hooks, &dialog);
        });
        dialog.exec();
    };
    commands.add(spec);
}

} // namespace velto::reports
