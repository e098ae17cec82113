/*
 * Binds menu commands to the claim windows and to the entitlement calculation. Commands that need
 * a claim context build it from the session through claimContextOf, which also lets an edition
 * adjust it; the two table commands use the session's database directly. Windows run modally, so
 * the services, options and progress objects on a handler's stack outlive them. The employee save
 * reaches the same calculation through a small adapter that turns collected errors into an
 * exception.
 */
#include "claim_commands.h"

#include "claims/claim_entitlement_run.h"
#include "claims/claim_limit_tables.h"
#include "claims/claim_service.h"
#include "claims/forms/TFormMedTable.h"
#include "claims/forms/TFormMedical.h"
#include "claims/forms/TMediRep1.h"
#include "common/session/menu_access.h"
#include "editions/edition.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "employee/employee_save_steps.h"
#include "platform/error.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "setup/TFormAllowCode.h"
#include "setup/TFormCode.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/main/command_table.h"
#include "shell/users/password_store.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace velto::app {

namespace {

// Throws when the session has no database, before the pointer is dereferenced. A caller that names
// no edition, such as the report dialog, gets the context as MainEdition() prepares it.
claims::ClaimContext claimContextOf(shell::CommandContext& cc, const claims::ClaimRights& rights,
                                    const editions::Edition& edition = editions::MainEdition())
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    claims::ClaimContext ctx = claims::ClaimContext::make(*s.Db, s.userContext(), s.periodContext(), s.filterContext(),
                                                          s.customer, rights);
    ctx.maintenanceUserId = shell::MaintenanceUserId(common::settings());
    // Runs last, so the edition sees a context that already carries the maintenance user.
    edition.prepareClaimContext(ctx, common::settings());
    return ctx;
}

bool claimRight(const common::Session& s, const char* menuKey, const char* mode)
{
    return common::CheckMenuAccess(s, false, QString(), QString::fromLatin1(menuKey), QString::fromLatin1(mode));
}

void openClaimRecord(shell::CommandContext& cc, const editions::Edition& edition)
{
    common::Session& s = cc.session;
    claims::ClaimRights rights;
    // Both menu keys must grant the mode: "W" on MedicalRecord1 but not on ClaimRecord1 leaves
    // write false. The service context and the form options then receive the same result, so keep
    // them in step.
    rights.write = claimRight(s, "MedicalRecord1", "W") && claimRight(s, "ClaimRecord1", "W");
    rights.remove = claimRight(s, "ClaimRecord1", "D") && claimRight(s, "MedicalRecord1", "D");
    claims::ClaimService service(claimContextOf(cc, rights, edition), cc.prompt);
    claims::ClaimFormOptions options;
    options.write = rights.write;
    options.remove = rights.remove;
    options.viewOnly = s.ViewOnly == QLatin1String("T");
    options.lastEmployee = s.LastEmployeeCode;
    ui::Prompt& prompt = cc.prompt;
    QWidget* parent = cc.window;
    // The callbacks capture the session and prompt by reference and the window by pointer, so they
    // hold only while the command context's objects live.
    options.openCodeSetup = [&s, &prompt, parent](const QString& category, const QString& title, const QString& code) {
        return setup::OpenCodeSetup(s, prompt, category, title, code, parent);
    };
    options.openAllowanceSetup = [&s, &prompt, parent](const QString& code) {
        return setup::ShowAllowanceCodeSetup(s, prompt, code, parent);
    };
    options.pickEmployee = [&s, parent]() {
        shell::TFormSearch dialog(s.database(), s, QString(), parent);
        // A cancelled search returns an empty string, not the previous employee.
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    };
    editions::ClaimFormRequest request{cc, service, options};
    edition.runClaimForm(request);
    // The form reports its employee back through the request. An empty value keeps the remembered
    // one, which the next opening passes in as lastEmployee.
    if (!request.currentEmployee.isEmpty())
        s.LastEmployeeCode = request.currentEmployee;
}

void processClaimEntitlement(shell::CommandContext& cc, const editions::Edition& edition)
{
    if (!cc.prompt.confirm(QStringLiteral("Re-calculate Claim Entitlement?")))
        return;
    ui::DialogProgress progress(cc.window);
    claims::ClaimEntitlementRun run(claimContextOf(cc, {}, edition), cc.prompt, progress);
    // Names no employee, unlike recalculateEmployee. Errors come back in the result and are shown
    // together afterwards: two of them make one warning of two lines.
    const claims::ClaimEntitlementResult result = run.run({});
    if (!result.errors.isEmpty())
        cc.prompt.warning(result.errors.join(QLatin1Char('\n')), QStringLiteral("Process Claim Entitlement"));
}

void openClaimTable(shell::CommandContext& cc, claims::ClaimTableMode mode)
{
    common::Session& s = cc.session;
    // This path bypasses claimContextOf, so it needs its own check before the database is
    // dereferenced below.
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    claims::ClaimLimitTables tables(*s.Db, s.PeriodYear, mode);
    QWidget* parent = cc.window;
    ui::Prompt& prompt = cc.prompt;
    claims::TFormMedTable form(tables, cc.prompt,
                               [&s, &prompt, parent](const QString& category, const QString& title, const QString& code) {
                                   return setup::OpenCodeSetup(s, prompt, category, title, code, parent);
                               },
                               cc.window);
    form.exec();
}

// Adapts the claim run to the interface that the employee save calls, so that code needs no
// knowledge of the claim classes.
class EmployeeClaimEntitlement : public employee::ClaimEntitlementService {
public:
    EmployeeClaimEntitlement(shell::CommandContext& cc, ui::Progress& progress, const editions::Edition& edition)
        : cc_(cc), progress_(progress), edition_(edition)
    {
    }

    void recalculateEmployee(const QString& empNo) override
    {
        // A new context is built for each call, so it reflects the session at that moment rather
        // than when the adapter was made.
        claims::ClaimEntitlementRun run(claimContextOf(cc_, {}, edition_), cc_.prompt, progress_);
        claims::ClaimYearOptions options;
        options.empNo = empNo;
        // The run logs a failing employee and goes on; for the one employee
        // of a save the failure is the caller's to show.
        const claims::ClaimEntitlementResult result = run.run(options);
        if (!result.errors.isEmpty())
            throw Error(result.errors.join(QLatin1Char('\n')));
    }

private:
    // Held by reference: the context, progress and edition given to makeEmployeeClaimEntitlement
    // must outlive the returned object.
    shell::CommandContext& cc_;
    ui::Progress& progress_;
    const editions::Edition& edition_;
};

} // namespace

std::unique_ptr<employee::ClaimEntitlementService> makeEmployeeClaimEntitlement(shell::CommandContext& cc,
                                                                                ui::Progress& progress,
                                                                                const editions::Edition& edition)
{
    return std::make_unique<EmployeeClaimEntitlement>(cc, progress, edition);
}

namespace {

void openClaimReportDialog(shell::CommandContext& cc)
{
    ui::DialogProgress progress(cc.window);
    claims::ClaimReportDialogOptions o;
    o.defaultFile = QDir::home().filePath(QStringLiteral("CLAIM.XLSX"));
    o.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    claims::TMediRep1 dialog(claimContextOf(cc, {}), cc.prompt, progress, o, cc.window);
    dialog.exec();
}

} // namespace

// Handlers run long after this function returns, and two of them keep a reference to the edition,
// so it must live as long as the command table can call them.
void registerClaimCommands(shell::CommandTable& commands, const editions::Edition& edition)
{
    // "Claim Report " is the HR report criteria window's (registered with the reports).
    commands.registerCommand(QStringLiteral("YTDClaimSummaryReport1"),
                             [](shell::CommandContext& cc) { openClaimReportDialog(cc); });
    commands.registerCommand(QStringLiteral("MedicalRecord1"), [&edition](shell::CommandContext& cc) { openClaimRecord(cc, edition); });
    commands.registerCommand(QStringLiteral("ProcessClaimEntitlement1"),
                             [&edition](shell::CommandContext& cc) { processClaimEntitlement(cc, edition); });
    commands.registerCommand(QStringLiteral("TrainingCourse1"), [](shell::CommandContext& cc) {
        openClaimTable(cc, claims::ClaimTableMode::Training);
    });
    commands.registerCommand(QStringLiteral("CourseFeeTable1"), [](shell::CommandContext& cc) {
        openClaimTable(cc, claims::ClaimTableMode::CourseFee);
    });
}

} // namespace velto::app
