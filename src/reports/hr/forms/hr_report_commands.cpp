#include "reports/hr/forms/hr_report_commands.h"

#include "common/session/session.h"
#include "platform/ui/dialog_progress.h"
#include "reports/hr/forms/TFormGrprpt.h"
#include "reports/hr/forms/TFormTfr.h"
#include "shell/main/command_table.h"

#include <QApplication>

namespace velto::reports {

namespace {

void registerGrossRate(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("GrossRate1");
    spec.factory = [](shell::CommandContext& cc) {
        TFormGrprpt form(cc.db, HrReportContext::from(cc.session), cc.window);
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
        ui::DialogProgress progress(cc.window);
        TFormTfr dialog(cc.db, HrReportContext::from(cc.session), cc.prompt, progress, method, cc.window);
        dialog.exec();
        QApplication::processEvents();
    };
    commands.add(spec);
}

} // namespace

void registerHrReportCommands(shell::CommandTable& commands)
{
    registerGrossRate(commands);
    registerStaffTurnover(commands, "StaffMovementReport1", 1);
    registerStaffTurnover(commands, "MovingAverage1", 2);
}

} // namespace velto::reports
