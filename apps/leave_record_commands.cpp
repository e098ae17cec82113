#include "leave_record_commands.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "leave/forms/TFormLVrecord.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_mobile_approvals.h"
#include "leave/leave_period_conversion.h"
#include "leave/leave_record_steps.h"
#include "platform/error.h"
#include "platform/ui/dialog_progress.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/users/password_store.h"

#include <QDialog>

namespace velto::app {

namespace {

void openLeaveRecord(shell::CommandContext& cc)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    auto right = [&](const char* mode) {
        return common::CheckMenuAccess(s, false, QStringLiteral("Leave Record"), QStringLiteral("LeaveRecord2"),
                                       QLatin1String(mode));
    };
    leave::LeaveRights rights;
    rights.write = right("W");
    rights.remove = right("D");
    rights.viewOnly = s.ViewOnly == QLatin1String("T");
    leave::LeaveContext ctx = leave::LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    ctx.maintenanceUserId = shell::MaintenanceUserId(common::settings());
    // The company-leave adjustment of a save recomputes the entitlement it
    // moves through the entitlement engine.
    ui::DialogProgress progress(cc.window);
    leave::LeaveEntitlementEngine engine(ctx, cc.prompt, progress);
    engine.options.period = s.EditPeriod;
    engine.state.period = s.EditPeriod;
    leave::LeaveCoreSteps steps(ctx, cc.prompt);
    leave::LeaveRecordScreen screen(ctx, steps, cc.prompt, {rights.write, rights.remove, rights.viewOnly},
                                    s.QueryProfileFilter + s.EmployeeFilter, &engine);
    leave::TFormLVrecord::Dialogs dialogs;
    dialogs.searchEmployee = [&s, &cc]() -> QString {
        shell::TFormSearch dialog(s.database(), s, QString(), cc.window);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    };
    // F10 of the maintenance user: the one-time leave-year conversion of
    // the stored day rows.
    dialogs.periodConversion = [&ctx, &cc, &progress, &s]() {
        leave::ConvertLeaveRecordPeriods(ctx, cc.prompt, progress, s.EmployeeFilter);
    };
    leave::TFormLVrecord form(screen, cc.prompt, s.LastEmployeeCode, std::move(dialogs), cc.window);
    form.exec();
    if (!form.lastEmployee().isEmpty())
        s.LastEmployeeCode = form.lastEmployee();
    common::AppendAuditDet(s.auditTables().TableAuditHD, s, QStringLiteral("Leave record Log in"), QString());
}

// The requests the mobile approval channel left in the applications. No menu
// item runs it: it is published by name for the channel's own caller.
void processMobileLeave(shell::CommandContext& cc)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    leave::LeaveRights rights;
    rights.write = common::CheckMenuAccess(s, false, QStringLiteral("Leave Record"), QStringLiteral("LeaveRecord2"),
                                           QStringLiteral("W"));
    leave::LeaveContext ctx = leave::LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    ctx.maintenanceUserId = shell::MaintenanceUserId(common::settings());
    ui::DialogProgress progress(cc.window);
    leave::ApplyMobileLeaveRequests(ctx, cc.prompt, progress);
}

} // namespace

void registerLeaveRecordCommands(shell::CommandTable& commands)
{
    commands.registerCommand(QStringLiteral("LeaveRecord2"), [](shell::CommandContext& cc) { openLeaveRecord(cc); });
    // An operation of the leave record: the right of its item (the write
    // right the approvals themselves ask).
    commands.add({QStringLiteral("ProcessLEAVE"), common::MenuRight::access(QStringLiteral("LeaveRecord2")), {}, false,
                  false, [](shell::CommandContext& cc) { processMobileLeave(cc); }});
}

} // namespace velto::app
