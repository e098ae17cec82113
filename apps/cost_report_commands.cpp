#include "cost_report_commands.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "setup/TFormCostReport.h"

namespace velto::app {

void registerCostReportCommands(shell::CommandTable& commands, CostReportHooks hooks)
{
    struct Entry {
        const char* command;
        setup::CostReportFamily family;
        const char* actionLog;   // written when the dialog opens
    };
    static const Entry entries[] = {
        {"CostingReport1", setup::CostReportFamily::Distribution, "Access Total Paid out Report By Cost Centre"},
    };
    for (const Entry& e : entries)
        commands.registerCommand(QLatin1String(e.command), [e, hooks](shell::CommandContext& cc) {
            if (e.actionLog)
                common::AppendAuditDet(cc.session.auditTables().TableAuditHD, cc.session, QLatin1String(e.actionLog),
                                       QString());
            setup::TFormCostReport dialog(cc.session, cc.prompt, e.family, {}, cc.window);
            if (hooks.runDialog)
                hooks.runDialog(dialog);
            else
                dialog.exec();
        });
}

} // namespace velto::app
