#include "reports/forms/report_commands.h"

#include "common/audit/audit.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/sql/general_routines.h"
#include "platform/ui/dialog_progress.h"
#include "reports/checking/forms/checking_commands.h"
#include "reports/bank/forms/bank_listing_run.h"
#include "reports/forms/TQRprnForm.h"
#include "reports/forms/costing_report_service.h"
#include "reports/forms/payroll_register_service.h"
#include "reports/paidout/forms/paidout_services.h"
#include "reports/export/forms/export_services.h"
#include "reports/history/forms/history_report_service.h"
#include "reports/statutory/forms/statutory_report_commands.h"
#include "reports/charts/forms/chart_commands.h"
#include "reports/employee/forms/employee_report_commands.h"
#include "reports/leave/forms/leave_report_commands.h"
#include "reports/leave/forms/leave_entitlement_commands.h"
#include "reports/hr/forms/hr_report_commands.h"
#include "reports/leave/forms/claim_report_commands.h"
#include "reports/leave/forms/leave_taken_commands.h"
#include "reports/summary/forms/summary_commands.h"
#include "reports/udr/forms/udr_commands.h"
#include "reports/mailmerge/forms/mail_merge_commands.h"
#include "common/commands/forms/command_table.h"

namespace velto::reports {

const std::vector<ReportCommand>& ReportFormCommands()
{
    static const std::vector<ReportCommand> commands = {
        {"PayrollDepartmentReport", "Pay-Detail", "Print Dialog for Departmental Report"},
        {"PayrollCostCentreReport1", "MTH-Cost", "Print Dialog for Cost Centre Report"},
        {"YTDDepartmentalReport1", "YTD-Detail", "Print Dialog for YTD Departmental Report"},
        {"YTDCostCentreReport2", "YTD-Cost", "Print Dialog for YTD Cost Centre Report"},
        {"PayHistory1", "HISTORY", "Print Dialog for Employee Pay History Report"},
        {"MenuItem69", "VAR-REPORT", "Print Dialog for Variance Report"},
        {"MenuItem70", "Paid-Out", ""},
        {"Detail1", "Allw-Ded", ""},
        {"CostingReport1", "COSTPAID", "Print Dialog for Project Costing Report",
         "Access Total Paid out Report By Cost Centre"},
        // The breakdown dialogs set their own captions.
        {"MonthlyDepartmentReport1", "MTHDEPTBRK", ""},
        {"MonthCostCentreReport1", "MTHCOSTBRK", ""},
        {"YTDDepartmentReport1", "YTDDEPTBRK", ""},
        {"YTDCostCentreReport1", "YTDCOSTBRK", ""},
    };
    return commands;
}

void AddProgramReports(ReportRegistry& registry)
{
    AddPayrollRegisterReports(registry);
    AddCostingReports(registry);
    AddHistoryReports(registry);
    AddPaidOutReports(registry);
    AddExportReports(registry);
}

void registerReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                            std::shared_ptr<ReportRegistry> registry)
{
    AddProgramReports(*registry);
    RegisterBankListingCommands(commands, settings);
    RegisterLandscapeSummaryCommand(commands, settings, PayrollSummarySpreadsheet);
    RegisterCheckingReportCommands(commands);
    registerEmployeeReportCommands(commands);
    registerLeaveReportCommands(commands);
    registerLeaveEntitlementCommands(commands);
    registerHrReportCommands(commands);
    registerClaimReportCommands(commands);
    registerLeaveTakenCommands(commands);
    registerChartCommands(commands);
    const QString reportRoot = settings.reportFolder;
    const QString userLog = common::ErrorSqlDumpPath(settings);
    for (const ReportCommand& c : ReportFormCommands()) {
        commands.registerCommand(QString::fromLatin1(c.menuKey), [c, registry, reportRoot, userLog](shell::CommandContext& cc) {
            ui::DialogProgress progress(cc.window);
            ReportFormOptions o;
            o.familyKey = QString::fromLatin1(c.familyKey);
            o.caption = QString::fromLatin1(c.caption);
            o.registry = registry.get();
            o.reportRoot = reportRoot;
            o.userLogPath = userLog;
            cc.session.ReportKey = o.familyKey;
            TQRprnForm form(cc.db, cc.session, cc.prompt, progress, o, cc.window);
            if (c.auditText)
                common::AppendAuditDet(cc.session.auditTables().TableAuditHD, cc.session.userContext(), cc.session.periodContext(), QString::fromLatin1(c.auditText),
                                       QString());
            form.exec();
        });
    }
    RegisterStatutoryReportCommands(commands, settings);
    udr::RegisterUdrCommands(commands, settings);
    mailmerge::RegisterMailMergeCommands(commands, settings);
}

} // namespace velto::reports
