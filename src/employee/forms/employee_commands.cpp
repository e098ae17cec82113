#include "employee/forms/employee_commands.h"

#include "common/forms/TFormGlobalUtil.h"
#include "common/records/code_setup_opener.h"
#include "common/records/pay_group_period.h"
#include "common/session/menu_access.h"
#include "common/session/secret_seal.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "employee/company_transfer.h"
#include "employee/employee_command_hooks.h"
#include "employee/employee_form_context.h"
#include "employee/employee_save_steps.h"
#include "employee/forms/TFormApproval.h"
#include "employee/forms/TFormCostAllocate.h"
#include "employee/forms/TFormGlobal.h"
#include "employee/forms/TFormSupervisor.h"
#include "employee/forms/TFormTransfer.h"
#include "employee/forms/TFrmNewHSBC.h"
#include "employee/pay_group_calendar.h"
#include "platform/db/database.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "platform/ui/record_rules.h"
#include "setup/TFormCode.h"
#include "setup/supervisor_setup.h"

namespace velto::employee {

namespace {

using Hooks = std::shared_ptr<const EmployeeProgramHooks>;

// What the employee form reaches in the other subsystems, for the session
// of the command that opened it.
class SessionEmployeeHooks : public EmployeeCommandHooks {
public:
    SessionEmployeeHooks(common::Session& session, ui::Prompt& prompt, QWidget* window, Hooks hooks)
        : session_(session), prompt_(prompt), window_(window), hooks_(std::move(hooks))
    {
    }
    CodeSetupResult addMissingCode(const QString& category, const QString& title, const QString& code,
                                   QWidget* parent) override
    {
        bool accept = true;
        const bool exists = common::OpenCodeSetup(
            session_.database(), session_.userContext(), prompt_,
            [&](const common::CodeSetupRequest& r) {
                setup::TFormCode form(session_.database(), &session_, prompt_, r.category, title, ui::RecordRights(),
                                      r.startCode, nullptr, parent);
                form.exec();
            },
            category, title, code.toUpper(), accept);
        if (!accept)
            return CodeSetupResult::Denied;
        return exists ? CodeSetupResult::Added : CodeSetupResult::NotAdded;
    }
    void replaceSupervisor(QWidget* parent) override
    {
        const auto shared = hooks_->openSharedFolder();
        TFormSupervisor form(session_, *shared, prompt_, parent);
        form.exec();
    }
    void employeeRenumbered(const QString& oldNo, const QString& newNo) override
    {
        const auto shared = hooks_->openSharedFolder();
        setup::RenameSupervisorNumber(*shared, oldNo, newNo);
    }
    void supervisorFlagChanged(const QString& empNo, const QString& name, bool supervisor) override
    {
        const auto shared = hooks_->openSharedFolder();
        setup::SetSupervisorListed(*shared, empNo, name, supervisor);
    }
    void editApprovalFlow(const QString& empNo, QWidget* parent) override
    {
        const auto shared = hooks_->openSharedFolder();
        TFormApproval form(session_, *shared, prompt_, empNo, QStringLiteral("Leave"), QStringLiteral("leave"), parent);
        form.exec();
    }
    void callModule(const QString& library, const QString& option, QWidget*) override
    {
        hooks_->callModule(session_, library, option);
    }
    void runMainCommand(const QString& name, const QString& empNo) override
    {
        session_.LastEmployeeCode = empNo;
        hooks_->runMainCommand(window_, name);
    }
    bool mainCommandAvailable(const QString& name) override { return hooks_->mainCommandAvailable(window_, name); }
    std::optional<QString> pickEmployeeNo(const QString& mode, QWidget* parent) override
    {
        return hooks_->searchEmployee(session_, mode, parent);
    }

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    QWidget* window_;
    Hooks hooks_;
};

EmployeeFormContext EmployeeFormContextOf(common::Session& s, const QString& maintenanceUserId)
{
    EmployeeFormContext ctx;
    ctx.user = s.userContext();
    ctx.period = s.periodContext();
    ctx.customer = s.customer;
    ctx.employeeFilter = s.QueryProfileFilter + s.EmployeeFilter;
    ctx.hideWageQueryCondition = s.HideWageQueryCondition;
    ctx.maintenanceUserId = maintenanceUserId;
    // The built-in all-rights user sees the transfer page and may unlock codes.
    ctx.masterUserId = QStringLiteral("MASTER");
    ctx.enabledF9 = UserUnlocksCodeLookups(s.database(), s.UserId);
    ctx.pictureType = s.PictureType;
    ctx.formState = s.FormState;
    ctx.lastEmployee = s.LastEmployeeCode;
    // Calendar recalculations log their line under the session's action row.
    ctx.actionLog = &s.auditTables();
    if (common::SecretSeal::configured(common::settings()))
        ctx.passwordSeal = std::make_shared<const common::SecretSeal>(common::SecretSeal::fromSettings(common::settings()));
    return ctx;
}

// The employee form, in the page mode of the menu item that opened it.
void openEmployeeForm(shell::CommandContext& cc, const Hooks& hooks)
{
    SessionEmployeeHooks formHooks(cc.session, cc.prompt, cc.window, hooks);
    // New and re-activated employees get the weekly pattern and calendar
    // of their pay group from the company's set-up; a save that changes
    // what entitlements depend on recomputes them through the engine.
    SetupPayGroupCalendar calendar(cc.db);
    ui::DialogProgress leaveProgress(cc.window);
    const auto leaveEngine = hooks->leaveEntitlement(cc, leaveProgress);
    const EmployeeFormContext context = EmployeeFormContextOf(cc.session, hooks->maintenanceUserId());
    const auto claimEntitlement = hooks->claimEntitlement(cc, leaveProgress);
    EmployeeFormOpening opening{context};
    opening.pageMode = cc.args.value(QStringLiteral("pageMode"), 1).toInt();
    opening.calendar = &calendar;
    opening.hooks = &formHooks;
    opening.leave = leaveEngine.get();
    opening.claims = claimEntitlement.get();
    opening.shownPages = cc.args.value(QStringLiteral("shownPages")).toStringList();
    opening.hiddenPages = cc.args.value(QStringLiteral("hiddenPages")).toStringList();
    opening.calendarDisabled =
        common::GetCustomSetting(cc.db, QStringLiteral("TMS"), QStringLiteral("TMS_WORKGROUP")) == QLatin1String("Y");
    cc.session.LastEmployeeCode = hooks->showEmployeeForm(cc, opening);
}

// An employee copied into another company of this installation.
void openTransfer(shell::CommandContext& cc, const Hooks& hooks)
{
    const bool mayInclude =
        common::IsBuiltInAllRightsUser(cc.session.UserId, hooks->maintenanceUserId())
        || common::CheckMenuAccess(cc.session.database(), cc.session.userContext(), false, QStringLiteral("Transfer Employee Utility"),
                                   QStringLiteral("TransferRecord1"), QStringLiteral("W"));
    const auto targets = hooks->transferTargets(cc.session);
    ui::DialogProgress progress(cc.window);
    TFormTransfer form(cc.db, *targets, cc.prompt, progress, mayInclude, cc.window);
    form.exec();
}

void openCostAllocation(shell::CommandContext& cc, const Hooks& hooks)
{
    const bool canWrite = !hooks->periodLocked(cc.session) && cc.session.ViewOnly != QLatin1String("T")
                          && common::CheckMenuAccess(cc.session.database(), cc.session.userContext(), false, QStringLiteral("Cost Centre Allocation"),
                                                     QStringLiteral("CostCentreTable1"), QStringLiteral("W"));
    TFormCostAllocate form(cc.session, cc.prompt, canWrite, cc.session.UserId == hooks->maintenanceUserId(), cc.window);
    form.exec();
}

// "Global Change": one change over a selection of employees, and the bulk
// renames, code move and photo upload beside it.
void openGlobalChange(shell::CommandContext& cc, const Hooks& hooks, const shell::CommandTable& commands)
{
    SetupPayGroupCalendar calendar(cc.db);
    const auto emptyRecords = hooks->emptyPayRecords();
    const QString maintenanceUserId = hooks->maintenanceUserId();
    GlobalChangeFormContext ctx;
    ctx.employee = EmployeeFormContextOf(cc.session, maintenanceUserId);
    ctx.store.userId = cc.session.UserId;
    ctx.store.loginPeriod = cc.session.EditPeriod;
    ctx.store.customer = cc.session.customer;
    ctx.calendar = &calendar;
    ctx.emptyRecords = emptyRecords.get();
    ctx.supervisorRenamed = [hooks](const QString& oldNo, const QString& newNo) {
        const auto shared = hooks->openSharedFolder();
        setup::RenameSupervisorNumber(*shared, oldNo, newNo);
    };
    ctx.masterPassword = [&cc, hooks] {
        const auto typed = cc.prompt.askText(QStringLiteral("Password"), QStringLiteral("Master Password"), QString(), true);
        if (!typed)
            return false;
        if (!hooks->matchesMasterPassword(cc.db, *typed, cc.session.PasswordMethod)) {
            cc.prompt.error(QStringLiteral("Invalid Master Password!"));
            return false;
        }
        return true;
    };
    ctx.showIncrementPage =
        common::CheckMenuAccess(cc.session.database(), cc.session.userContext(), false, QString(), QStringLiteral("CareerProgress2"), QStringLiteral("W"));
    ctx.showRenamePage = cc.session.UserId == QLatin1String("MASTER") || cc.session.UserId == maintenanceUserId;
    // "Query": the query editor through its command, with its right.
    ctx.openQueryEditor = [&commands, &cc](QWidget* parent) {
        shell::CommandContext editor{cc.session, cc.db, cc.prompt, parent, QStringLiteral("QueryExpert1")};
        editor.args = {{QStringLiteral("period"), cc.session.EditPeriod}};
        commands.run(QStringLiteral("TFormQuery"), editor);
    };
    TFormGlobal form(cc.session, cc.prompt, std::move(ctx), cc.window);
    form.exec();
}

} // namespace

void RegisterEmployeeCommands(shell::CommandTable& commands, EmployeeProgramHooks hooks)
{
    const Hooks h = std::make_shared<const EmployeeProgramHooks>(std::move(hooks));
    auto with = [h](void (*open)(shell::CommandContext&, const Hooks&)) {
        return [h, open](shell::CommandContext& cc) { open(cc, h); };
    };
    // One form for every page of the employee record: the right checked is
    // the item's that opened it.
    shell::CommandSpec employeeForm{QStringLiteral("TFormEmployee"), {}, {}, false, false, with(openEmployeeForm)};
    employeeForm.rightOfItem = true;
    const std::vector<shell::CommandSpec> specs{
        std::move(employeeForm),
        {QStringLiteral("TransferRecord1"), {}, {}, false, false, with(openTransfer)},
        {QStringLiteral("CostCentreTable1"), {}, QStringLiteral("Cost Centre Allocation Log in"), true, false,
         with(openCostAllocation)},
        // The new Citibank and Standard Chartered bank codes.
        {QStringLiteral("mniUpdateHSBCACCOUNT1"), {}, {}, false, false,
         [](shell::CommandContext& cc) {
             TFrmNewHSBC form(cc.session, cc.prompt, cc.window);
             form.exec();
         }},
        {QStringLiteral("GlobalChange1"), {}, QStringLiteral("Global change Log in"), true, false,
         [h, table = &commands](shell::CommandContext& cc) { openGlobalChange(cc, h, *table); }},
        // The one-purpose utility that sets every current employee's
        // retirement age.
        {QStringLiteral("UpdateRetiredAge1"), {}, {}, false, false,
         [](shell::CommandContext& cc) {
             common::TFormGlobalUtil form(cc.session, cc.prompt, cc.window);
             form.exec();
         }},
    };
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::employee
