#include "leave_maintenance_commands.h"

#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/audit/audit.h"
#include "leave/forms/TFormAllocate.h"
#include "leave/forms/TFormLVutility.h"
#include "leave/forms/TFormLieu.h"
#include "leave/forms/leave_year_setup_form.h"
#include "leave/leave_adjustment_records.h"
#include "leave/leave_allocation_table.h"
#include "setup/TFormCode.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_run_rules.h"
#include "leave/leave_utility.h"
#include "leave/leave_setup.h"
#include "leave/leave_year_setup.h"
#include "payrun/forms/run_error_listing.h"
#include "payrun/run_error_log.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "shell/main/command_table.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/users/password_store.h"

namespace velto::app {

namespace {

leave::LeaveContext leaveContextOf(shell::CommandContext& cc, const QString& menuKey)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    leave::LeaveRights rights;
    rights.write = common::CheckMenuAccess(s, false, QString(), menuKey, QStringLiteral("W"));
    rights.remove = common::CheckMenuAccess(s, false, QString(), menuKey, QStringLiteral("D"));
    rights.viewOnly = s.ViewOnly == QLatin1String("T");
    leave::LeaveContext ctx = leave::LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    ctx.maintenanceUserId = shell::MaintenanceUserId(common::settings());
    return ctx;
}

// "Leave Utility": one hidden entitlement engine for the form's lifetime;
// the batch's error log goes to the user's error log and its listing.
void openLeaveUtility(shell::CommandContext& cc)
{
    common::Session& s = cc.session;
    leave::LeaveContext ctx = leaveContextOf(cc, QStringLiteral("LeaveUtility1"));
    // The batch entries are saved under the utility's own write right.
    ctx.saveRight = common::MenuRight::write(QStringLiteral("LeaveUtility1"), QStringLiteral("Leave Utility"));
    ui::DialogProgress progress(cc.window);
    leave::LeaveEntitlementEngine engine(ctx, cc.prompt, progress);
    engine.options.period = engine.state.period = s.EditPeriod;
    leave::LeaveUtility utility(ctx, engine, cc.prompt, progress, s.QueryProfileFilter + s.EmployeeFilter);
    QWidget* parent = cc.window;
    leave::TFormLVutility form(
        utility, cc.prompt,
        [&cc, &s, parent](const QStringList& lines) {
            db::Database& db = cc.db;
            payrun::ClearErrorLog(db, s.UserId);
            for (const QString& line : lines)
                payrun::AppendErrorLog(db, s.UserId, line);
            report::preview(payrun::ErrorListingDocument(db, s.UserId), parent);
        },
        [parent](const report::PreparedReport& r) {
            report::preview(report::layout(r), parent);
        },
        cc.window);
    form.exec();
}

// "Leave Adjustment Record": the employee remembered from the last visit
// is shown first, and the one shown at closing is remembered.
void openLeaveAdjustments(shell::CommandContext& cc)
{
    common::Session& s = cc.session;
    const leave::LeaveContext ctx = leaveContextOf(cc, QStringLiteral("LeaveAdjust"));
    ui::DialogProgress progress(cc.window);
    leave::LeaveAdjustmentRecords service(ctx, cc.prompt, progress, s.QueryProfileFilter + s.EmployeeFilter);
    leave::LieuFormOptions options;
    options.write = ctx.rights.write;
    options.remove = ctx.rights.remove;
    options.viewOnly = ctx.rights.viewOnly;
    options.lastEmployee = s.LastEmployeeCode;
    QWidget* parent = cc.window;
    options.pickEmployee = [&s, parent] {
        shell::TFormSearch dialog(s.database(), s, QString(), parent);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    };
    leave::TFormLieu form(service, cc.prompt, options, cc.window);
    form.exec();
    if (!form.lastEmployee().isEmpty())
        s.LastEmployeeCode = form.lastEmployee().left(255);
}

// "Leave Administration": the leave years and their holidays. The write
// right on the command decides whether anything may be changed; afterwards
// the session reads its leave year of the login period again.
void openLeaveSetup(shell::CommandContext& cc)
{
    common::Session& s = cc.session;
    leave::LeaveContext ctx = leaveContextOf(cc, QStringLiteral("LeaveSetup1"));
    ctx.rights.write = ctx.rights.write && !ctx.rights.viewOnly;
    leave::LeaveYearSetupService service(ctx, s.QueryProfileFilter + s.EmployeeFilter);
    ui::DialogProgress progress(cc.window);
    leave::LeaveYearFormOptions options;
    options.mode = leave::LeaveYearSetupMode::Menu;
    options.loginPeriod = s.EditPeriod;
    QWidget* parent = cc.window;
    ui::Prompt& prompt = cc.prompt;
    options.openRegionSetup = [&s, &prompt, parent](const QString& code) {
        return setup::OpenCodeSetup(s, prompt, QStringLiteral("PRV"), QStringLiteral("Holiday Table"), code, parent);
    };
    leave::TFormlvSETUP form(service, cc.prompt, progress, options, cc.window);
    form.exec();
    s.LeaveSetupKey = common::FindLeaveSetup(s, cc.prompt, s.EditPeriod);
    common::AppendAuditDet(s.auditTables().TableAuditHD, s, QStringLiteral("Leave Setup Log in"), QString());
}

} // namespace

void openLeaveAllocationTable(shell::CommandContext& cc, const leave::AllocationFormMode& mode)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    const bool canWrite = s.ViewOnly != QLatin1String("T")
                          && common::CheckMenuAccess(s, false, QString(), mode.writeMenuKey, QStringLiteral("W"));
    leave::AllocationBandEditor editor(cc.db, s.EditPeriod, mode.leaveCode, mode.sickExt);
    const leave::AllocationFixedCode fixed = leave::AllocationFixedCodeOf(cc.db, mode);
    QWidget* parent = cc.window;
    ui::Prompt& prompt = cc.prompt;
    leave::TFormAllocate form(
        editor, fixed, leave::AllocationTableColumns(cc.db, mode.leaveCode, s.customer), canWrite, cc.prompt,
        [&cc](const leave::AllocationBandEditor& bands, bool fixedCode) {
            const leave::LeaveContext ctx = leaveContextOf(cc, QStringLiteral("LeaveEntitlement1"));
            ui::DialogProgress progress(cc.window);
            leave::LeaveEntitlementEngine engine(ctx, cc.prompt, progress);
            engine.options.period = engine.state.period = cc.session.EditPeriod;
            leave::RecalculateAllocation(engine, bands, fixedCode, cc.session.QueryProfileFilter + cc.session.EmployeeFilter);
            const QString failed = leave::RunFailureText(engine.runLog);
            if (!failed.isEmpty())
                cc.prompt.warning(failed);
        },
        [&s, &prompt, parent](const QString& category, const QString& label, const QString& code) {
            return setup::OpenCodeSetup(s, prompt, category, label, code, parent);
        },
        cc.window);
    form.exec();
    common::AppendAuditDet(s.auditTables().TableAuditHD, s,
                           mode.sickExt ? QStringLiteral("Extended Leave Allocation Log in") : QStringLiteral("Leave Allocation Log in"),
                           QString());
}

void registerLeaveMaintenanceCommands(shell::CommandTable& commands)
{
    commands.registerCommand(QStringLiteral("LeaveUtility1"), [](shell::CommandContext& cc) { openLeaveUtility(cc); });
    commands.registerCommand(QStringLiteral("LeaveAdjust"), [](shell::CommandContext& cc) { openLeaveAdjustments(cc); });
    commands.registerCommand(QStringLiteral("LeaveSetup1"), [](shell::CommandContext& cc) { openLeaveSetup(cc); });
    commands.registerCommand(QStringLiteral("LeaveAllocation2"), [](shell::CommandContext& cc) {
        openLeaveAllocationTable(cc, leave::AllocationFormMode::extendedSick());
    });
    const std::pair<const char*, const char*> codeForms[] = {{"SickLeaveAllocation1", "SICK"},
                                                             {"HospitalLeaveAllocation1", "HOSP"},
                                                             {"CSSICKLeaveAllocation1", "CSSICK"},
                                                             {"MarriageLeaveAllocation1", "MARRY"}};
    for (const auto& [key, code] : codeForms) {
        const QString leaveCode = QLatin1String(code);
        commands.registerCommand(QLatin1String(key), [leaveCode](shell::CommandContext& cc) {
            openLeaveAllocationTable(cc, leave::AllocationFormMode::ofCode(leaveCode));
        });
    }
}

} // namespace velto::app
