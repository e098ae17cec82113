/*
 * Registers the HR report menu items, each as a spec whose factory builds its form or dialog on
 * the stack and runs it to the end before returning. Contexts are derived from the session inside
 * the factory, so a run sees the session as it is then rather than at registration. The staff
 * movement items share one registration function and differ in menu key and method number.
 */
#include "reports/hr/forms/hr_report_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "reports/hr/career_progression_report.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "shell/users/password_store.h"
#include "platform/ui/dialog_progress.h"
#include "reports/hr/forms/TFormGrprpt.h"
#include "reports/hr/forms/TFormTfr.h"
#include "common/commands/forms/command_table.h"

#include <QApplication>

namespace velto::reports {

void RunCareerFromDialog(db::Database& db, const HrReportContext& ctx, const ReportCriteria& criteria,
                         const std::function<void(const report::Document&)>& viewer, QWidget* parent)
{
    // Layout is finished before anything is shown, so a criteria error raised while preparing
    // leaves no preview open.
    report::show(report::layout(PrepareCareerReport(db, ctx, criteria)), viewer, parent);
}

namespace {

// "Career Progression": the HR report criteria dialog in its career mode.
void registerCareer(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("CareerProgression1");
    spec.auditText = QStringLiteral("Access CAREER PROGRESSION REPORT");
    spec.auditBefore = true;
    spec.factory = [](shell::CommandContext& cc) {
        const LeaveReportContext leave = LeaveReportContextOf(cc.session, shell::MaintenanceUserId(common::settings()));
        const HrReportContext ctx = HrReportContextOf(cc.session);
        TFormCarDia dialog(cc.db, leave, cc.prompt, QStringLiteral("CAREER"), cc.window);
        // The callback captures the context and the dialog by reference; this holds because exec()
        // returns before either goes out of scope.
        dialog.setRun(QStringLiteral("CAREER"), [&](const ReportCriteria& c) {
            RunCareerFromDialog(cc.db, ctx, c, dialog.viewer(), &dialog);
        });
        dialog.exec();
    };
    commands.add(spec);
}

void registerGrossRate(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("GrossRate1");
    spec.factory = [](shell::CommandContext& cc) {
        TFormGrprpt form(cc.db, HrReportContextOf(cc.session), cc.window);
        // Puts the session's edit period and cycle in place of the context's own before the
        // statement is built from them.
        form.setPeriod(cc.session.EditPeriod, cc.session.EditCycle);
        form.PrintReport();
        QApplication::processEvents();
    };
    commands.add(spec);
}

// "Staff Movement Report - Straight method" and "... - Moving Average":
// one dialog, its turnover method by the item.
void registerStaffTurnover(shell::CommandTable& commands, const char* item, int method)
{
    shell::CommandSpec spec;
    spec.menuKey = QString::fromLatin1(item);
    spec.factory = [method](shell::CommandContext& cc) {
        // Declared ahead of the dialog, which keeps a reference to it, so that it is destroyed
        // last.
        ui::DialogProgress progress(cc.window);
        TFormTfr dialog(cc.db, HrReportContextOf(cc.session), cc.prompt, progress, method, cc.window);
        dialog.exec();
        QApplication::processEvents();
    };
    commands.add(spec);
}

} // namespace

void registerHrReportCommands(shell::CommandTable& commands)
{
    registerCareer(commands);
    registerGrossRate(commands);
    registerStaffTurnover(commands, "StaffMovementReport1", 1);
    registerStaffTurnover(commands, "MovingAverage1", 2);
}

} // namespace velto::reports
