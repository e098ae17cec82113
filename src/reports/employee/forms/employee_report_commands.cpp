/*
 * Ties the report menu's employee commands to their dialogs. Each handler first notes the report
 * key in the session, or clears it, then builds its dialog on the command's own context and runs
 * it modally.
 */
#include "reports/employee/forms/employee_report_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "reports/employee/forms/TRptParamEmpList.h"
#include "reports/employee/forms/TRptParamEmployee.h"
#include "reports/employee/quick_employee_list.h"
#include "shell/main/forms/TRptParamCode.h"

namespace velto::reports {

void registerEmployeeReportCommands(shell::CommandTable& commands)
{
    commands.registerCommand(QStringLiteral("MainInformation"), [](shell::CommandContext& cc) {
        cc.session.ReportKey = QStringLiteral("EmpsDetail");
        TRptParamEmployee dialog(cc.db, cc.session, cc.prompt, TRptParamEmployee::Mode::Profile, cc.window);
        dialog.exec();
    });
    commands.registerCommand(QStringLiteral("AllowancendOtherDetail"), [](shell::CommandContext& cc) {
        // Cleared so that a key left by an earlier report command does not remain in the session
        // while this one runs.
        cc.session.ReportKey.clear();
        TRptParamEmployee dialog(cc.db, cc.session, cc.prompt, TRptParamEmployee::Mode::AllowanceDetail, cc.window);
        dialog.exec();
    });
    commands.registerCommand(QStringLiteral("Listing1"), [](shell::CommandContext& cc) {
        cc.session.ReportKey = QStringLiteral("PrintAllowDedList");
        const auto dialog = shell::TRptParamCode::allowanceListing(cc.db, cc.session, cc.prompt, cc.window);
        dialog->exec();
    });
    for (const QuickListCommand& c : QuickListCommands()) {
        // Copied into a string that the handler captures by value, because the handler runs long
        // after this loop has ended.
        const QString key = QString::fromLatin1(c.reportKey);
        commands.registerCommand(QString::fromLatin1(c.menuKey), [key](shell::CommandContext& cc) {
            cc.session.ReportKey = key;
            // The report session is derived when the command runs, not at registration, so it
            // reflects the session at that moment.
            TRptParamEmpList dialog(cc.db, ReportSessionOf(cc.session), cc.prompt, key, cc.window);
            dialog.exec();
        });
    }
}

} // namespace velto::reports
