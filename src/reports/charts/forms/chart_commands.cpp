/*
 * Registers one menu command whose factory fetches the report session of the logon, puts the
 * company name of the login year on it and runs the charts window modally.
 */
#include "reports/charts/forms/chart_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/session/session.h"
#include "reports/charts/payroll_charts.h"
#include "reports/charts/forms/TFormGraph.h"
#include "common/commands/forms/command_table.h"

namespace velto::reports {

void registerChartCommands(shell::CommandTable& commands)
{
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("Graphical");
    spec.auditText = QStringLiteral("Graphical Representation Log in");
    spec.auditBefore = false;
    spec.factory = [](shell::CommandContext& cc) {
        ReportSession session = ReportSessionOf(cc.session);
        // The charts are headed by the company name of the login year.
        const QString company = ChartCompanyName(cc.db, cc.session.EditPeriod);
        // An empty name leaves the heading that the session already carries.
        if (!company.isEmpty())
            session.companyHeading = company;
        // exec() returns only when the dialog closes, so the form can live on the stack.
        TFormGraph form(cc.db, session, cc.prompt, cc.window);
        form.exec();
    };
    commands.add(std::move(spec));
}

} // namespace velto::reports
