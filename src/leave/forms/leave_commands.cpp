#include "leave/forms/leave_commands.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "leave/allocation_band_editor.h"
#include "leave/entitlement_screen.h"
#include "leave/forms/TFormAllocate.h"
#include "leave/forms/TFormAllocateNEW.h"
#include "leave/forms/TFormEntile.h"
#include "leave/forms/TFormEntitle.h"
#include "leave/forms/TFormLVrecord.h"
#include "leave/forms/TFormLVutility.h"
#include "leave/forms/TFormLieu.h"
#include "leave/forms/leave_year_setup_form.h"
#include "leave/leave_adjustment_records.h"
#include "leave/leave_allocation_table.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_run_rules.h"
#include "leave/leave_mobile_approvals.h"
#include "leave/leave_period_conversion.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_setup.h"
#include "leave/leave_utility.h"
#include "leave/leave_year_setup.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "setup/TFormCode.h"

#include <QDialog>

namespace velto::leave {

namespace {

using Hooks = std::shared_ptr<const LeaveCommandHooks>;

LeaveContext leaveContextOf(shell::CommandContext& cc, const Hooks& hooks, const QString& menuKey)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    LeaveRights rights;
    rights.write = common::CheckMenuAccess(s.database(), s.userContext(), false, QString(), menuKey, QStringLiteral("W"));
    rights.remove = common::CheckMenuAccess(s.database(), s.userContext(), false, QString(), menuKey, QStringLiteral("D"));
    rights.viewOnly = s.ViewOnly == QLatin1String("T");
    LeaveContext ctx = LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    ctx.maintenanceUserId = hooks->maintenanceUserId();
    return ctx;
}

void openLeaveRecord(shell::CommandContext& cc, const Hooks& hooks)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    auto right = [&](const char* mode) {
        return common::CheckMenuAccess(s.database(), s.userContext(), false, QStringLiteral("Leave Record"), QStringLiteral("LeaveRecord2"),
                                       QLatin1String(mode));
    };
    LeaveRights rights;
    rights.write = right("W");
    rights.remove = right("D");
    rights.viewOnly = s.ViewOnly == QLatin1String("T");
    LeaveContext ctx = LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    ctx.maintenanceUserId = hooks->maintenanceUserId();
    // The company-leave adjustment of a save recomputes the entitlement it
    // moves through the entitlement engine.
    ui::DialogProgress progress(cc.window);
    LeaveEntitlementEngine engine(ctx, cc.prompt, progress);
    engine.options.period = s.EditPeriod;
    engine.state.period = s.EditPeriod;
    LeaveCoreSteps steps(ctx, cc.prompt);
    LeaveRecordScreen screen(ctx, steps, cc.prompt, {rights.write, rights.remove, rights.viewOnly},
                             s.QueryProfileFilter + s.EmployeeFilter, &engine);
    TFormLVrecord::Dialogs dialogs;
    dialogs.searchEmployee = [&s, &cc, &hooks]() -> QString { return hooks->searchEmployee(s, cc.window); };
    // F10 of the maintenance user: the one-time leave-year conversion of
    // the stored day rows.
    dialogs.periodConversion = [&ctx, &cc, &progress, &s]() {
        ConvertLeaveRecordPeriods(ctx, cc.prompt, progress, s.EmployeeFilter);
    };
    TFormLVrecord form(screen, cc.prompt, s.LastEmployeeCode, std::move(dialogs), cc.window);
    form.exec();
    if (!form.lastEmployee().isEmpty())
        s.LastEmployeeCode = form.lastEmployee();
    common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Leave record Log in"), QString());
}

// The requests the mobile approval channel left in the applications. No menu
// item runs it: it is published by name for the channel's own caller.
void processMobileLeave(shell::CommandContext& cc, const Hooks& hooks)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    LeaveRights rights;
    rights.write = common::CheckMenuAccess(s.database(), s.userContext(), false, QStringLiteral("Leave Record"), QStringLiteral("LeaveRecord2"),
                                           QStringLiteral("W"));
    LeaveContext ctx = LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    ctx.maintenanceUserId = hooks->maintenanceUserId();
    ui::DialogProgress progress(cc.window);
    ApplyMobileLeaveRequests(ctx, cc.prompt, progress);
}

// "Leave Utility": one hidden entitlement engine for the form's lifetime;
// the batch's error log goes to the user's error log and its listing.
void openLeaveUtility(shell::CommandContext& cc, const Hooks& hooks)
{
    common::Session& s = cc.session;
    LeaveContext ctx = leaveContextOf(cc, hooks, QStringLiteral("LeaveUtility1"));
    // The batch entries are saved under the utility's own write right.
    ctx.saveRight = common::MenuRight::write(QStringLiteral("LeaveUtility1"), QStringLiteral("Leave Utility"));
    ui::DialogProgress progress(cc.window);
    LeaveEntitlementEngine engine(ctx, cc.prompt, progress);
    engine.options.period = engine.state.period = s.EditPeriod;
    LeaveUtility utility(ctx, engine, cc.prompt, progress, s.QueryProfileFilter + s.EmployeeFilter);
    QWidget* parent = cc.window;
    TFormLVutility form(
        utility, cc.prompt, [&cc, &hooks](const QStringList& lines) { hooks->showErrorLog(cc, lines); },
        [parent](const report::PreparedReport& r) {
            report::preview(report::layout(r), parent);
        },
        cc.window);
    form.exec();
}

// "Leave Adjustment Record": the employee remembered from the last visit
// is shown first, and the one shown at closing is remembered.
void openLeaveAdjustments(shell::CommandContext& cc, const Hooks& hooks)
{
    common::Session& s = cc.session;
    const LeaveContext ctx = leaveContextOf(cc, hooks, QStringLiteral("LeaveAdjust"));
    ui::DialogProgress progress(cc.window);
    LeaveAdjustmentRecords service(ctx, cc.prompt, progress, s.QueryProfileFilter + s.EmployeeFilter);
    LieuFormOptions options;
    options.write = ctx.rights.write;
    options.remove = ctx.rights.remove;
    options.viewOnly = ctx.rights.viewOnly;
    options.lastEmployee = s.LastEmployeeCode;
    QWidget* parent = cc.window;
    options.pickEmployee = [&s, &hooks, parent] { return hooks->searchEmployee(s, parent); };
    TFormLieu form(service, cc.prompt, options, cc.window);
    form.exec();
    if (!form.lastEmployee().isEmpty())
        s.LastEmployeeCode = form.lastEmployee().left(255);
}

// "Leave Administration": the leave years and their holidays. The write
// right on the command decides whether anything may be changed; afterwards
// the session reads its leave year of the login period again.
void openLeaveSetup(shell::CommandContext& cc, const Hooks& hooks)
{
    common::Session& s = cc.session;
    LeaveContext ctx = leaveContextOf(cc, hooks, QStringLiteral("LeaveSetup1"));
    ctx.rights.write = ctx.rights.write && !ctx.rights.viewOnly;
    LeaveYearSetupService service(ctx, s.QueryProfileFilter + s.EmployeeFilter);
    ui::DialogProgress progress(cc.window);
    LeaveYearFormOptions options;
    options.mode = LeaveYearSetupMode::Menu;
    options.loginPeriod = s.EditPeriod;
    QWidget* parent = cc.window;
    ui::Prompt& prompt = cc.prompt;
    options.openRegionSetup = [&s, &prompt, parent](const QString& code) {
        return setup::OpenCodeSetup(s, prompt, QStringLiteral("PRV"), QStringLiteral("Holiday Table"), code, parent);
    };
    TFormlvSETUP form(service, cc.prompt, progress, options, cc.window);
    form.exec();
    s.LeaveSetupKey = common::FindLeaveSetup(s.database(), s.TableLVset(), s.EditPeriod, QString(),
                                             s.AnniversaryLeave, cc.prompt);
    common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Leave Setup Log in"), QString());
}

// The single-table allocation form in the mode of its menu entry, with
// its audit line once it closes.
void openLeaveAllocationTable(shell::CommandContext& cc, const Hooks& hooks, const AllocationFormMode& mode)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    const bool canWrite = s.ViewOnly != QLatin1String("T")
                          && common::CheckMenuAccess(s.database(), s.userContext(), false, QString(), mode.writeMenuKey, QStringLiteral("W"));
    AllocationBandEditor editor(cc.db, s.EditPeriod, mode.leaveCode, mode.sickExt);
    const AllocationFixedCode fixed = AllocationFixedCodeOf(cc.db, mode);
    QWidget* parent = cc.window;
    ui::Prompt& prompt = cc.prompt;
    TFormAllocate form(
        editor, fixed, AllocationTableColumns(cc.db, mode.leaveCode, s.customer), canWrite, cc.prompt,
        [&cc, &hooks](const AllocationBandEditor& bands, bool fixedCode) {
            const LeaveContext ctx = leaveContextOf(cc, hooks, QStringLiteral("LeaveEntitlement1"));
            ui::DialogProgress progress(cc.window);
            LeaveEntitlementEngine engine(ctx, cc.prompt, progress);
            engine.options.period = engine.state.period = cc.session.EditPeriod;
            RecalculateAllocation(engine, bands, fixedCode, cc.session.QueryProfileFilter + cc.session.EmployeeFilter);
            const QString failed = RunFailureText(engine.runLog);
            if (!failed.isEmpty())
                cc.prompt.warning(failed);
        },
        [&s, &prompt, parent](const QString& category, const QString& label, const QString& code) {
            return setup::OpenCodeSetup(s, prompt, category, label, code, parent);
        },
        cc.window);
    form.exec();
    common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(),
                           mode.sickExt ? QStringLiteral("Extended Leave Allocation Log in") : QStringLiteral("Leave Allocation Log in"),
                           QString());
}

// "Leave Entitlement": the employee remembered from the last visit (or
// handed over by the employee and pay-record forms) is shown first.
void openLeaveEntitlement(shell::CommandContext& cc)
{
    ui::DialogProgress progress(cc.window);
    auto engine = MakeSessionLeaveEngine(cc, progress);
    const LeaveContext& ctx = engine->context();
    EntitlementScreen screen(*engine, {ctx.rights.write, ctx.rights.remove, ctx.rights.viewOnly},
                             cc.session.EmployeeFilter);
    // "Check Entitlement": the row in hand as it would stand on a chosen
    // resignation date.
    auto check = [&cc](LeaveEntitlementEngine& e) {
        TFormEntitle dialog(e, cc.prompt, cc.window);
        dialog.exec();
    };
    TFormEntile form(screen, *engine, cc.prompt, cc.session.LastEmployeeCode,
                     cc.window ? cc.window->windowTitle() : QString(), check, cc.window);
    form.exec();
    cc.session.LastEmployeeCode = form.lastEmployee();
    common::AppendAuditDet(cc.session.auditTables().TableAuditHD, cc.session.userContext(), cc.session.periodContext(), QStringLiteral("Leave Entitlement Log in"),
                           QString());
}

void initializeAnniversaryPeriod(shell::CommandContext& cc)
{
    ui::DialogProgress progress(cc.window);
    auto engine = MakeSessionLeaveEngine(cc, progress);
    // The employees of the user's selection; those that failed are rolled
    // back one by one and listed once the run is over.
    engine->options.employeeFilter = cc.session.QueryProfileFilter + cc.session.EmployeeFilter;
    engine->InitializeAnniversaryPeriod();
    const QString failed = RunFailureText(engine->runLog);
    if (!failed.isEmpty())
        cc.prompt.warning(failed);
}

// The two-table band editor where the installation keeps superseded
// bands, else the single-table one.
void openLeaveAllocation(shell::CommandContext& cc, const Hooks& hooks)
{
    if (common::GetCustomSetting(cc.db, QStringLiteral("LEAVE"), QStringLiteral("LVALLOCATION")) != QLatin1String("BRAXOLT")) {
        openLeaveAllocationTable(cc, hooks, AllocationFormMode::annual());
        return;
    }
    const bool canWrite = cc.session.ViewOnly != QLatin1String("T")
                          && common::CheckMenuAccess(cc.session.database(), cc.session.userContext(), false, QStringLiteral("Leave Allocation"),
                                                     QStringLiteral("LeaveAllocation1"), QStringLiteral("W"));
    AllocationBandEditor editor(cc.db, cc.session.EditPeriod);
    TFormAllocateNEW form(editor, canWrite, cc.prompt,
                          [&cc](const AllocationKeyKind& kind, const QString& key, const QString& code) {
        ui::DialogProgress progress(cc.window);
        auto engine = MakeSessionLeaveEngine(cc, progress);
        RecalculateBandKey(*engine, kind, key, code, cc.session.EmployeeFilter);
        const QString failed = RunFailureText(engine->runLog);
        if (!failed.isEmpty())
            cc.prompt.warning(failed);
    }, cc.window);
    form.exec();
}

} // namespace

std::unique_ptr<LeaveEntitlementEngine> MakeSessionLeaveEngine(shell::CommandContext& cc, ui::Progress& progress)
{
    common::Session& s = cc.session;
    LeaveRights rights;
    rights.write = common::CheckMenuAccess(s.database(), s.userContext(), false, QStringLiteral("Leave Entitlement"), QStringLiteral("LeaveEntitlement1"),
                                           QStringLiteral("W"));
    rights.remove = common::CheckMenuAccess(s.database(), s.userContext(), false, QStringLiteral("Leave Entitlement"), QStringLiteral("LeaveEntitlement1"),
                                            QStringLiteral("D"));
    rights.viewOnly = s.ViewOnly == QLatin1String("T");
    const LeaveContext ctx = LeaveContext::make(cc.db, s.userContext(), s.periodContext(), s.customer, rights);
    auto engine = std::make_unique<LeaveEntitlementEngine>(ctx, cc.prompt, progress);
    engine->options.period = s.EditPeriod;
    engine->state.period = s.EditPeriod;
    return engine;
}

void RegisterLeaveCommands(shell::CommandTable& commands, LeaveCommandHooks hooks)
{
    const Hooks h = std::make_shared<const LeaveCommandHooks>(std::move(hooks));
    auto with = [h](void (*open)(shell::CommandContext&, const Hooks&)) {
        return [h, open](shell::CommandContext& cc) { open(cc, h); };
    };
    auto allocation = [h](AllocationFormMode mode) {
        return [h, mode](shell::CommandContext& cc) { openLeaveAllocationTable(cc, h, mode); };
    };
    std::vector<shell::CommandSpec> specs{
        {QStringLiteral("LeaveEntitlement1"), {}, {}, false, false, openLeaveEntitlement},
        {QStringLiteral("InitPrd"), {}, {}, false, false, initializeAnniversaryPeriod},
        {QStringLiteral("LeaveAllocation1"), {}, {}, false, false, with(openLeaveAllocation)},
        {QStringLiteral("LeaveRecord2"), {}, {}, false, false, with(openLeaveRecord)},
        // An operation of the leave record: the right of its item (the write
        // right the approvals themselves ask).
        {QStringLiteral("ProcessLEAVE"), common::MenuRight::access(QStringLiteral("LeaveRecord2")), {}, false, false,
         with(processMobileLeave)},
        {QStringLiteral("LeaveUtility1"), {}, {}, false, false, with(openLeaveUtility)},
        {QStringLiteral("LeaveAdjust"), {}, {}, false, false, with(openLeaveAdjustments)},
        {QStringLiteral("LeaveSetup1"), {}, {}, false, false, with(openLeaveSetup)},
        {QStringLiteral("LeaveAllocation2"), {}, {}, false, false, allocation(AllocationFormMode::extendedSick())},
    };
    const std::pair<const char*, const char*> codeForms[] = {{"SickLeaveAllocation1", "SICK"},
                                                             {"HospitalLeaveAllocation1", "HOSP"},
                                                             {"CSSICKLeaveAllocation1", "CSSICK"},
                                                             {"MarriageLeaveAllocation1", "MARRY"}};
    for (const auto& [key, code] : codeForms)
        specs.push_back({QLatin1String(key), {}, {}, false, false,
                         allocation(AllocationFormMode::ofCode(QLatin1String(code)))});
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::leave
