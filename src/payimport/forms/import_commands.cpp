#include "payimport/forms/import_commands.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payimport/forms/TFormClk.h"
#include "payimport/forms/TFormInit_speTorvo.h"
#include "payimport/time_clock_transfer.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/pay_run_clear.h"
#include "payrun/run_form_support.h"
#include "platform/error.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "shell/users/password_store.h"

namespace velto::payrun {

namespace {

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

void RegisterImportCommands(shell::CommandTable& commands)
{
    shell::CommandSpec timeClock;
    timeClock.menuKey = QStringLiteral("TimeClkInterface1");
    timeClock.factory = openTimeClockInterface;
    shell::CommandSpec allowances;
    allowances.menuKey = QStringLiteral("BonusDataImport1");
    allowances.factory = openAllowanceImport;
    allowances.auditText = QStringLiteral("Import Allowance Logon");
    allowances.auditBefore = true;
    shell::RegisterCommands(commands, {timeClock, allowances});
}

} // namespace velto::payrun
