#include "reports/summary/forms/summary_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "reports/customer_variants.h"

namespace velto::reports {

void RegisterLandscapeSummaryCommand(shell::CommandTable& commands, const common::SettingsFile& settings,
                                     SummarySpreadsheetWriter spreadsheet)
{
    const QString reportRoot = settings.reportFolder;
    commands.registerCommand(QStringLiteral("PayrollSummaryReportLandscape1"), [reportRoot, spreadsheet](shell::CommandContext& cc) {
        const QString savedKey = cc.session.ReportKey;
        cc.session.ReportKey = QStringLiteral("Pay-SummaryLandscape");
        ReportSession session = ReportSessionOf(cc.session);
        session.reportRoot = reportRoot;
        // The customer's currency follows the company name while the dialog is open.
        const QString currency = Variants::from(cc.session.customer).headingCurrency;
        if (!currency.isEmpty())
            session.companyHeading += QStringLiteral(" (") + currency + QLatin1Char(')');
        TQRprnForm2 form(cc.db, session, cc.prompt, cc.window);
        if (spreadsheet)
            form.setSpreadsheetWriter(spreadsheet);
        form.exec();
        cc.session.ReportKey = savedKey;
    });
}

} // namespace velto::reports
