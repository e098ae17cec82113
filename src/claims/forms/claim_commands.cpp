#include "claims/forms/claim_commands.h"

#include "claims/claim_entitlement_run.h"
#include "claims/claim_limit_tables.h"
#include "claims/claim_service.h"
#include "claims/forms/TFormMedTable.h"
#include "claims/forms/TFormMedical.h"
#include "claims/forms/TMediRep1.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "employee/employee_save_steps.h"
#include "platform/error.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "setup/TFormAllowCode.h"
#include "setup/TFormCode.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace velto::claims {

namespace {

using Hooks = std::shared_ptr<const ClaimCommandHooks>;

// The program's preparation is left out where the context is for the claim
// report, which runs without the claim diagnostics.
ClaimContext claimContextOf(shell::CommandContext& cc, const ClaimRights& rights, const ClaimCommandHooks& hooks,
                            bool prepared = true)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    ClaimContext ctx = ClaimContext::make(*s.Db, s.userContext(), s.periodContext(), s.filterContext(), s.customer, rights);
    ctx.maintenanceUserId = hooks.maintenanceUserId();
    if (prepared)
        hooks.prepareContext(ctx);
    return ctx;
}

bool claimRight(const common::Session& s, const char* menuKey, const char* mode)
{
    return common::CheckMenuAccess(s.database(), s.userContext(), false, QString(), QString::fromLatin1(menuKey), QString::fromLatin1(mode));
}

void openClaimRecord(shell::CommandContext& cc, const Hooks& hooks)
{
    common::Session& s = cc.session;
    ClaimRights rights;
    rights.write = claimRight(s, "MedicalRecord1", "W") && claimRight(s, "ClaimRecord1", "W");
    rights.remove = claimRight(s, "ClaimRecord1", "D") && claimRight(s, "MedicalRecord1", "D");
    ClaimService service(claimContextOf(cc, rights, *hooks), cc.prompt);
    ClaimFormOptions options;
    options.write = rights.write;
    options.remove = rights.remove;
    options.viewOnly = s.ViewOnly == QLatin1String("T");
    options.lastEmployee = s.LastEmployeeCode;
    ui::Prompt& prompt = cc.prompt;
    QWidget* parent = cc.window;
    options.openCodeSetup = [&s, &prompt, parent](const QString& category, const QString& title, const QString& code) {
        return setup::OpenCodeSetup(s, prompt, category, title, code, parent);
    };
    options.openAllowanceSetup = [&s, &prompt, parent](const QString& code) {
        return setup::ShowAllowanceCodeSetup(s, prompt, code, parent);
    };
    options.pickEmployee = [&s, &hooks, parent]() { return hooks->searchEmployee(s, parent); };
    const QString current = hooks->showClaimForm(cc, service, options);
    if (!current.isEmpty())
        s.LastEmployeeCode = current;
}

void processClaimEntitlement(shell::CommandContext& cc, const Hooks& hooks)
{
    if (!cc.prompt.confirm(QStringLiteral("Re-calculate Claim Entitlement?")))
        return;
    ui::DialogProgress progress(cc.window);
    ClaimEntitlementRun run(claimContextOf(cc, {}, *hooks), cc.prompt, progress);
    const ClaimEntitlementResult result = run.run({});
    if (!result.errors.isEmpty())
        cc.prompt.warning(result.errors.join(QLatin1Char('\n')), QStringLiteral("Process Claim Entitlement"));
}

void openClaimTable(shell::CommandContext& cc, ClaimTableMode mode)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    ClaimLimitTables tables(*s.Db, s.PeriodYear, mode);
    QWidget* parent = cc.window;
    ui::Prompt& prompt = cc.prompt;
    TFormMedTable form(tables, cc.prompt,
                       [&s, &prompt, parent](const QString& category, const QString& title, const QString& code) {
                           return setup::OpenCodeSetup(s, prompt, category, title, code, parent);
                       },
                       cc.window);
    form.exec();
}

void openClaimReportDialog(shell::CommandContext& cc, const Hooks& hooks)
{
    ui::DialogProgress progress(cc.window);
    ClaimReportDialogOptions o;
    o.defaultFile = QDir::home().filePath(QStringLiteral("CLAIM.XLSX"));
    o.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    TMediRep1 dialog(claimContextOf(cc, {}, *hooks, false), cc.prompt, progress, o, cc.window);
    dialog.exec();
}

class EmployeeClaimEntitlement : public employee::ClaimEntitlementService {
public:
    EmployeeClaimEntitlement(shell::CommandContext& cc, ui::Progress& progress, ClaimCommandHooks hooks)
        : cc_(cc), progress_(progress), hooks_(std::move(hooks))
    {
    }

    void recalculateEmployee(const QString& empNo) override
    {
        ClaimEntitlementRun run(claimContextOf(cc_, {}, hooks_), cc_.prompt, progress_);
        ClaimYearOptions options;
        options.empNo = empNo;
        // The run logs a failing employee and goes on; for the one employee
        // of a save the failure is the caller's to show.
        const ClaimEntitlementResult result = run.run(options);
        if (!result.errors.isEmpty())
            throw Error(result.errors.join(QLatin1Char('\n')));
    }

private:
    shell::CommandContext& cc_;
    ui::Progress& progress_;
    const ClaimCommandHooks hooks_;
};

} // namespace

std::unique_ptr<employee::ClaimEntitlementService> MakeEmployeeClaimEntitlement(shell::CommandContext& cc,
                                                                                ui::Progress& progress,
                                                                                ClaimCommandHooks hooks)
{
    return std::make_unique<EmployeeClaimEntitlement>(cc, progress, std::move(hooks));
}

void RegisterClaimCommands(shell::CommandTable& commands, ClaimCommandHooks hooks)
{
    const Hooks h = std::make_shared<const ClaimCommandHooks>(std::move(hooks));
    auto with = [h](void (*open)(shell::CommandContext&, const Hooks&)) {
        return [h, open](shell::CommandContext& cc) { open(cc, h); };
    };
    auto table = [](ClaimTableMode mode) { return [mode](shell::CommandContext& cc) { openClaimTable(cc, mode); }; };
    // "Claim Report " is the HR report criteria window's (registered with the reports).
    const std::vector<shell::CommandSpec> specs{
        {QStringLiteral("YTDClaimSummaryReport1"), {}, {}, false, false, with(openClaimReportDialog)},
        {QStringLiteral("MedicalRecord1"), {}, {}, false, false, with(openClaimRecord)},
        {QStringLiteral("ProcessClaimEntitlement1"), {}, {}, false, false, with(processClaimEntitlement)},
        {QStringLiteral("TrainingCourse1"), {}, {}, false, false, table(ClaimTableMode::Training)},
        {QStringLiteral("CourseFeeTable1"), {}, {}, false, false, table(ClaimTableMode::CourseFee)},
    };
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::claims
