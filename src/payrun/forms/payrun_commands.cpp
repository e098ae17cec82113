/*
 * Connects the payroll menu keys to the forms they open. Registration only builds a table of
 * handlers; a form is made when its command is run, lives on the handler's stack and is gone when
 * its modal loop ends. The regular pay run and the voluntary CPF run share one opener, and the
 * supplementary runs share a template that prepares the run steps and the clear right. The lock
 * and maintenance forms need neither and take the session and prompt directly.
 */
#include "payrun/forms/payrun_commands.h"

#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payrun/forms/TFormAdvance.h"
#include "payrun/forms/TFormInit_Advance.h"
#include "payrun/forms/TFormInit_Bonus.h"
#include "payrun/forms/TFormInit_LV.h"
#include "payrun/forms/TFormInit_spe.h"
#include "payrun/forms/TFormLock.h"
#include "payrun/forms/TFormLockCYCLE.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/forms/TFormPrdInit_cpf.h"
#include "payrun/forms/TFormProcessUtil.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
#include "payrun/run_form_support.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"
#include "shell/users/password_store.h"


namespace velto::payrun {

using shell::CommandHandler;
using shell::CommandSpec;

// The context given to the form refers to the local steps and clearing objects. This holds because
// exec() blocks until the form closes; showing the form without blocking would leave it with
// dangling references.
void OpenPayRunForm(shell::CommandContext& cc, bool voluntaryCpf)
{
    // Tested first because the next statement dereferences the pointer.
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    payrun::ProgramPayRunSteps steps(*cc.session.Db, cc.prompt,
                                     {cc.session.WorkFolder, cc.session.UserId == shell::MaintenanceUserId(common::settings())});
    payrun::PayRunClearing clearing(cc.prompt);
    // The delete right is looked up under "Payrecord1" for the voluntary CPF run as well, not
    // under that command's own key.
    const bool mayClear = common::CheckMenuAccess(cc.session.database(), cc.session.userContext(), false, QStringLiteral("Process payroll"),
                                                  QStringLiteral("Payrecord1"), QStringLiteral("D"));
    // The members left out keep their defaults: a progress dialog is used, the time-clock run
    // kinds are refused and the error listing is previewed.
    payrun::PayRunFormContext ctx{cc.session, cc.prompt, steps.steps(), shell::MaintenanceUserId(common::settings()),
                                  mayClear, &clearing};
    payrun::TFormPrdInit form(ctx, cc.window);
    form.ProcessPeriod = cc.session.EditPeriod;
    form.ProcessCycle = cc.session.EditCycle;
    // Called after the session's period and cycle are filled in, so those assignments cannot undo
    // what it sets.
    if (voluntaryCpf)
        form.setVoluntaryCpf();
    form.exec();
}

namespace {

// The supplementary run forms: the program's run steps and the delete
// right of the command's menu item, for the session's period and cycle.
template <class Open>
void openSupplementaryRunForm(shell::CommandContext& cc, const QString& menuItem, Open&& open)
{
    // As in OpenPayRunForm, the database pointer must be tested before the steps are built from
    // it.
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    payrun::ProgramPayRunSteps steps(*cc.session.Db, cc.prompt,
                                     {cc.session.WorkFolder, cc.session.UserId == shell::MaintenanceUserId(common::settings())});
    // An empty menu item means no clear right, and the access check is then not made at all. The
    // transfer and advance forms pass an empty item; the bonus and special runs pass their own
    // menu key.
    const bool mayClear = !menuItem.isEmpty()
                          && common::CheckMenuAccess(cc.session.database(), cc.session.userContext(), false, QStringLiteral("Process payroll"), menuItem,
                                                     QStringLiteral("D"));
    payrun::RunFormContext ctx{cc.session, cc.prompt, steps.steps(), mayClear};
    // The callback must finish with the form before it returns, since the steps and the context
    // end with this function.
    open(ctx);
}

// The transfer runs of a kind ("MED", "LEA", "ENC", "ADV", "VIZ", "SVS").
CommandHandler transferRun(const char* kind)
{
    // The handler keeps its own copy of the kind, as it is called long after transferRun has
    // returned. The inner lambda can capture by reference because it is called at once.
    return [kind = QString::fromLatin1(kind)](shell::CommandContext& cc) {
        openSupplementaryRunForm(cc, QString(), [&](payrun::RunFormContext& ctx) {
            payrun::TFormInit_LV form(ctx, kind, cc.window);
            form.exec();
        });
    };
}

} // namespace

void RegisterPayRunCommands(shell::CommandTable& commands)
{
    // Without an audit argument the spec's auditText is left untouched; only the commands that
    // pass a text set it.
    auto spec = [](const char* key, CommandHandler factory, const char* audit = nullptr) {
        CommandSpec s;
        s.menuKey = QString::fromLatin1(key);
        s.factory = std::move(factory);
        if (audit)
            s.auditText = QString::fromLatin1(audit);
        return s;
    };
    std::vector<CommandSpec> specs{
        spec("Payrecord1", [](shell::CommandContext& cc) { OpenPayRunForm(cc, false); }),
        spec("ProcessVoluntaryCPF1", [](shell::CommandContext& cc) { OpenPayRunForm(cc, true); }),
        spec("BonusRecord1",
             [](shell::CommandContext& cc) {
                 openSupplementaryRunForm(cc, QStringLiteral("BonusRecord1"), [&](payrun::RunFormContext& ctx) {
                     payrun::TFormInit_Bonus form(ctx, cc.window);
                     form.exec();
                 });
             }),
        spec("SpecialRecord1",
             [](shell::CommandContext& cc) {
                 // One command serves two uses of the form: the argument "claimProcessing" selects
                 // claims, and when it is absent the value is false.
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
                 // The null progress makes the form use its own progress dialog for the run.
                 payrun::TFormPrdInit_cpf form(cc.session, cc.prompt, nullptr, cc.window);
                 form.exec();
             }),
        spec("TFormProcessUtil",
             [](shell::CommandContext& cc) {
                 payrun::TFormProcessUtil form(cc.session, cc.prompt, nullptr, cc.window);
                 form.exec();
             }),
    };
    // Rights that differ from the default are set here by comparing keys. The keys must match the
    // list above exactly: if one is renamed only there, its command is still registered, but
    // without the borrowed right or the maintenance restriction.
    for (CommandSpec& s : specs) {
        if (s.menuKey == QLatin1String("LockUnLockPeriod2"))
            s.right = common::MenuRight::access(QStringLiteral("LockUnLockPeriod1"));
        if (s.menuKey == QLatin1String("ProcessCPFShortfallsaged50above1") || s.menuKey == QLatin1String("TFormProcessUtil"))
            s.maintenanceOnly = true;
    }
    // Comes last, so that the specs are handed over with their rights already set.
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::payrun
