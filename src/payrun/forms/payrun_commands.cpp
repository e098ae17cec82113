#include "payrun/forms/payrun_commands.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payrun/forms/TFormAdvance.h"
#include "payrun/forms/TFormClk.h"
#include "payrun/forms/TFormInit_Advance.h"
#include "payrun/forms/TFormInit_Bonus.h"
#include "payrun/forms/TFormInit_LV.h"
#include "payrun/forms/TFormInit_spe.h"
#include "payrun/forms/TFormInit_speTorvo.h"
#include "payrun/forms/TFormLock.h"
#include "payrun/forms/TFormLockCYCLE.h"
#include "payrun/forms/TFormPayTrx.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/forms/TFormPrdInit_cpf.h"
#include "payrun/forms/TFormProcessUtil.h"
#include "payrun/pay_record_editor.h"
#include "payrun/pay_run_clear.h"
#include "payrun/program_steps.h"
#include "payrun/time_clock_transfer.h"
#include "payrun/run_form_support.h"
#include "platform/error.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "setup/TFormAllowCode.h"
#include "shell/logon/period_lock.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/users/password_store.h"

#include <QAction>
#include <QToolButton>
#include <optional>

namespace velto::payrun {

using shell::CommandHandler;
using shell::CommandSpec;

namespace {

// "Pay Record" and "Process Voluntary CPF": the pay-run form for the
// session's period and cycle.
void openPayRunForm(shell::CommandContext& cc, bool voluntaryCpf)
{
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    payrun::ProgramPayRunSteps steps(*cc.session.Db, cc.prompt,
                                     {cc.session.WorkFolder, cc.session.UserId == shell::MaintenanceUserId(common::settings())});
    payrun::PayRunClearing clearing(cc.prompt);
    const bool mayClear = common::CheckMenuAccess(cc.session, false, QStringLiteral("Process payroll"),
                                                  QStringLiteral("Payrecord1"), QStringLiteral("D"));
    payrun::PayRunFormContext ctx{cc.session, cc.prompt, steps.steps(), shell::MaintenanceUserId(common::settings()),
                                  mayClear, &clearing};
    payrun::TFormPrdInit form(ctx, cc.window);
    form.ProcessPeriod = cc.session.EditPeriod;
    form.ProcessCycle = cc.session.EditCycle;
    if (voluntaryCpf)
        form.setVoluntaryCpf();
    form.exec();
}

// The supplementary run forms: the program's run steps and the delete
// right of the command's menu item, for the session's period and cycle.
template <class Open>
void openSupplementaryRunForm(shell::CommandContext& cc, const QString& menuItem, Open&& open)
{
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    payrun::ProgramPayRunSteps steps(*cc.session.Db, cc.prompt,
                                     {cc.session.WorkFolder, cc.session.UserId == shell::MaintenanceUserId(common::settings())});
    const bool mayClear = !menuItem.isEmpty()
                          && common::CheckMenuAccess(cc.session, false, QStringLiteral("Process payroll"), menuItem,
                                                     QStringLiteral("D"));
    payrun::RunFormContext ctx{cc.session, cc.prompt, steps.steps(), mayClear};
    open(ctx);
}

// The transfer runs of a kind ("MED", "LEA", "ENC", "ADV", "VIZ", "SVS").
CommandHandler transferRun(const char* kind)
{
    return [kind = QString::fromLatin1(kind)](shell::CommandContext& cc) {
        openSupplementaryRunForm(cc, QString(), [&](payrun::RunFormContext& ctx) {
            payrun::TFormInit_LV form(ctx, kind, cc.window);
            form.exec();
        });
    };
}

// The pay-record editor's quick menu over the main window's commands.
class PayTrxMainWindowHost : public payrun::PayTrxMainWindow {
public:
    PayTrxMainWindowHost(common::Session& session, shell::TFormMain* main) : session_(session), main_(main) {}
    bool available(const QString& name) override
    {
        if (QAction* a = main_->action(name))
            return a->isVisible() && a->isEnabled() && main_->hasCommand(name);
        QToolButton* b = main_->button(name);
        return b && b->isVisible() && b->isEnabled();
    }
    void runCommand(const QString& name, const QString& empNo) override
    {
        session_.LastEmployeeCode = empNo;
        main_->runCommand(name);
    }
    void clickButton(const QString& name) override
    {
        if (QToolButton* b = main_->button(name))
            b->click();
    }

private:
    common::Session& session_;
    shell::TFormMain* main_;
};

// "Modify Pay Record" and its bonus, special and claim variants: the
// pay-record editor on a connection of its own over the session's period.
// A period without a run goes on to the pay-run form for a user who may
// process payroll.
void openPayRecordEditor(shell::CommandContext& cc, const payrun::EditorCommand& command,
                         const payrun::PayRunCommandHooks& hooks)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    const payrun::EditorOptions options = payrun::EditorOptionsOf(s, command);
    if (shell::IsSessionPeriodLocked(s))
        cc.prompt.warning(QStringLiteral("Pay Period is Locked !"));
    const std::unique_ptr<db::Database> own = payrun::OpenEditorConnection(*s.Db);
    std::unique_ptr<payrun::PayRecordEditor> editor;
    try {
        editor = std::make_unique<payrun::PayRecordEditor>(own ? *own : *s.Db, payrun::EditorRunSession(s), options,
                                                           cc.prompt);
    } catch (const payrun::EditorRefused& e) {
        cc.prompt.info(e.message());
        const QString maintenance = shell::MaintenanceUserId(common::settings());
        if (command.runCode.isEmpty()
            && common::CheckTableReadRight(*s.Db, QStringLiteral("Payrecord1"), s.UserId, QStringLiteral("N"), QString(),
                                           maintenance)
            && common::CheckMenuAccess(s, false, QStringLiteral("Process payroll"), QStringLiteral("Payrecord1"),
                                       QStringLiteral("W")))
            openPayRunForm(cc, false);
        return;
    }
    if (hooks.prepareEditor)
        hooks.prepareEditor(*editor, cc);
    payrun::TFormPayTrx form(*editor, cc.prompt, cc.window);
    form.setEmployeePicker([&s, &form] {
        shell::TFormSearch dialog(s.database(), s, QString(), &form);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    });
    form.setAllowanceCodeSetup([&s, &cc, &form](const QString& code) { setup::ShowAllowanceCodeSetup(s, cc.prompt, code, &form); });
    std::optional<PayTrxMainWindowHost> host;
    if (auto* main = qobject_cast<shell::TFormMain*>(cc.window)) {
        host.emplace(s, main);
        form.setMainWindow(&*host);
    }
    form.exec();
    common::AuditTables audit(*s.Db);
    common::AppendAuditDet(audit.TableAuditHD, s, command.logOperation, QString());
}

// "TimeClk Interface": the time-clock file run through the pay-run form,
// with the readers of the three file forms.
void openTimeClockInterface(shell::CommandContext& cc)
{
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    common::Session& s = cc.session;
    const QString maintenance = shell::MaintenanceUserId(common::settings());
    payrun::ProgramPayRunSteps steps(*s.Db, cc.prompt, {s.WorkFolder, s.UserId == maintenance});
    ui::DialogProgress progress(cc.window);
    const payrun::PayRunSession rs = payrun::RunSessionOf(s);
    payrun::TimeClockTransfer transfer(*s.Db, s.UserId, s.customer, cc.prompt, {rs, steps.steps(), progress});
    payrun::PayRunFormContext ctx{s, cc.prompt, steps.steps(), maintenance, false, nullptr, &progress, &transfer, {}};
    payrun::TFormClk form(ctx, cc.window);
    form.exec();
}

// "Bonus/Allowance Data Import".
void openAllowanceImport(shell::CommandContext& cc)
{
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    common::Session& s = cc.session;
    payrun::ProgramPayRunSteps steps(*s.Db, cc.prompt,
                                     {s.WorkFolder, s.UserId == shell::MaintenanceUserId(common::settings())});
    payrun::PayRunClearing clearing(cc.prompt);
    payrun::ImportFormContext ctx{s, cc.prompt, steps.steps(), &clearing, nullptr, {}};
    ctx.maintenanceUser = s.UserId == shell::MaintenanceUserId(common::settings());
    payrun::TFormInit_speTorvo form(ctx, cc.window);
    form.exec();
}

} // namespace

void RegisterPayRunCommands(shell::CommandTable& commands, PayRunCommandHooks hooks)
{
    auto spec = [](const char* key, CommandHandler factory, const char* audit = nullptr) {
        CommandSpec s;
        s.menuKey = QString::fromLatin1(key);
        s.factory = std::move(factory);
        if (audit)
            s.auditText = QString::fromLatin1(audit);
        return s;
    };
    std::vector<CommandSpec> specs{
        spec("Payrecord1", [](shell::CommandContext& cc) { openPayRunForm(cc, false); }),
        spec("ProcessVoluntaryCPF1", [](shell::CommandContext& cc) { openPayRunForm(cc, true); }),
        spec("BonusRecord1",
             [](shell::CommandContext& cc) {
                 openSupplementaryRunForm(cc, QStringLiteral("BonusRecord1"), [&](payrun::RunFormContext& ctx) {
                     payrun::TFormInit_Bonus form(ctx, cc.window);
                     form.exec();
                 });
             }),
        spec("SpecialRecord1",
             [](shell::CommandContext& cc) {
                 const bool claims = cc.args.value(QStringLiteral("claimProcessing"), false).toBool();
                 openSupplementaryRunForm(cc, QStringLiteral("SpecialRecord1"), [&](payrun::RunFormContext& ctx) {
                     payrun::TFormInit_spe form(ctx, claims, cc.window);
                     form.exec();
                 });
             }),
        spec("ClaimTransfer1", transferRun("MED"), "Medical Transfer Log in"),
        spec("LeaveTransfer1", transferRun("LEA")),
        spec("LeaveEncashment1", transferRun("ENC"), "Leave Encashment Log in"),
        spec("FestivalAdvance1", transferRun("ADV")),
        spec("VIZ", transferRun("VIZ")),
        spec("LongServiceAward1", transferRun("SVS")),
        spec("AdvanceProcessing1",
             [](shell::CommandContext& cc) {
                 openSupplementaryRunForm(cc, QString(), [&](payrun::RunFormContext& ctx) {
                     payrun::TFormInit_Advance form(ctx, cc.window);
                     form.exec();
                 });
             },
             "Advance Processing Log in"),
        spec("MidMonthAdvance1",
             [](shell::CommandContext& cc) {
                 openSupplementaryRunForm(cc, QString(), [&](payrun::RunFormContext& ctx) {
                     payrun::TFormAdvance form(ctx, cc.window);
                     form.exec();
                 });
             }),
        spec("TimeClkInterface1", openTimeClockInterface),
        spec("BonusDataImport1", openAllowanceImport, "Import Allowance Logon"),
        // The period lock and the record locks of the login period; the
        // record locks are enabled with the period lock.
        spec("LockUnLockPeriod1",
             [](shell::CommandContext& cc) {
                 payrun::TFormLock form(cc.session, cc.prompt, cc.window);
                 form.exec();
             }),
        spec("LockUnLockPeriod2",
             [](shell::CommandContext& cc) {
                 payrun::TFormLockCYCLE form(cc.session, cc.prompt, cc.window);
                 form.exec();
             }),
        // Shown to the maintenance user only; F5 of the maintenance user.
        spec("ProcessCPFShortfallsaged50above1",
             [](shell::CommandContext& cc) {
                 payrun::TFormPrdInit_cpf form(cc.session, cc.prompt, nullptr, cc.window);
                 form.exec();
             }),
        spec("TFormProcessUtil",
             [](shell::CommandContext& cc) {
                 payrun::TFormProcessUtil form(cc.session, cc.prompt, nullptr, cc.window);
                 form.exec();
             }),
    };
    for (CommandSpec& s : specs) {
        if (s.menuKey == QLatin1String("BonusDataImport1"))
            s.auditBefore = true;
        if (s.menuKey == QLatin1String("LockUnLockPeriod2"))
            s.right = common::MenuRight::access(QStringLiteral("LockUnLockPeriod1"));
        if (s.menuKey == QLatin1String("ProcessCPFShortfallsaged50above1") || s.menuKey == QLatin1String("TFormProcessUtil"))
            s.maintenanceOnly = true;
    }
    // The pay-record commands write their line only when the editor opened.
    for (const EditorCommand& command : EditorCommands()) {
        CommandSpec s;
        s.menuKey = command.menuKey;
        s.factory = [command, hooks](shell::CommandContext& cc) { openPayRecordEditor(cc, command, hooks); };
        specs.push_back(std::move(s));
    }
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::payrun
