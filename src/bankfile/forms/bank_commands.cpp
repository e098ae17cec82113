#include "bankfile/forms/bank_commands.h"

#include "bankfile/TFormOutDisk.h"
#include "bankfile/TFormRptPayrollCheck.h"
#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_notice.h"
#include "bankfile/bank_tools.h"
#include "bankfile/bank_writer_steps.h"
#include "bankfile/forms/TFmPelkoScn.h"
#include "bankfile/forms/TForm1CycleLock.h"
#include "bankfile/forms/TFormEmail.h"
#include "bankfile/forms/bank_form_steps.h"
#include "common/audit/audit.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "platform/mail/mail.h"
#include "platform/process/process_runner.h"
#include "platform/ui/dialog_progress.h"
#include "shell/users/password_store.h"

namespace velto::bankfile {

namespace {

// "Bank Diskette Export", "Bank Export (SRS Account)" and "DBS Bank Listing"
// (tag 99): the export form for the session's period and cycle. The drive
// choice offers the report and work folders.
void openBankExport(shell::CommandContext& cc, const SecretSeal& seal, const QString& mode, const QString& caption,
                    int tag = 0)
{
    if (!cc.session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    const auto& settings = common::settings();
    ui::DialogProgress progress(cc.window);
    db::Database& db = *cc.session.Db;
    // The XML and MT100-style writers, the tools on finished files, the
    // cycle lock and the notice of the first file.
    process::ProcessRunner runner;
    BankFileTools tools(db, cc.prompt, runner, settings.programFolder(), &seal);
    PelkoEntryDialog pelko(cc.window);
    BankWriterSteps writers(db, cc.prompt, progress, pelko, &tools);
    BankFormHooks hooks;
    hooks.writeXml = [&](const BankExportParams& p, const QString& kind) { return writers.writeXml(p, kind); };
    hooks.writeMt100 = [&](const BankExportParams& p) { return writers.writeMt100(p); };
    hooks.afterFile = [&](const BankExportParams& p, const QStringList& files) { writers.afterFile(p, files); };
    BankFormSteps steps(cc.session, cc.prompt, progress, cc.window, hooks);
    OutDiskContext ctx{cc.session, cc.prompt, progress, &steps, mode};
    const std::unique_ptr<mail::MailSender> sender = mail::makeSmtpSender();
    ctx.cycleLock = [&](const BankExportParams& p, const std::function<BankRunResult(const BankExportParams&)>& run) {
        return RunGuardedBankExport(db, p, run, cc.prompt, [&] { SendBankFileNotice(db, seal, *sender, cc.prompt); });
    };
    ctx.reportsFolder = settings.reportFolder;
    ctx.tempFolder = settings.tempFolder;
    ctx.tag = tag;
    for (const QString& folder : {settings.reportFolder, cc.session.WorkFolder, settings.tempFolder})
        if (!folder.isEmpty() && !ctx.drives.contains(folder))
            ctx.drives << folder;
    ctx.maintenanceUserId = shell::MaintenanceUserId(settings);
    ctx.claimSwitch = cc.session.ClaimLinkEnabled;
    TFormOutDisk form(ctx, cc.window);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.exec();
}

} // namespace

void RegisterBankCommands(shell::CommandTable& commands, std::function<SecretSeal()> seal)
{
    auto exportCommand = [seal](QString mode, QString caption, int tag) {
        return [seal, mode, caption, tag](shell::CommandContext& cc) {
            const SecretSeal s = seal();
            openBankExport(cc, s, mode, caption, tag);
        };
    };
    const std::vector<shell::CommandSpec> specs{
        {QStringLiteral("BankDiskette1"), {}, {}, false, false, exportCommand(QStringLiteral("STD"), QString(), 0)},
        {QStringLiteral("SRSBankExport1"), {}, {}, false, false,
         exportCommand(QStringLiteral("SRS"), QStringLiteral("[SRS contribution] Bank Export Dialog"), 0)},
        {QStringLiteral("DBSBankListing1"), {}, {}, false, false, exportCommand(QString(), QString(), 99)},
        // The item is enabled with the payroll reports.
        {QStringLiteral("PayrollChecking1"), common::MenuRight::access(QStringLiteral("PayrollDepartmentReport")), {},
         false, false,
         [](shell::CommandContext& cc) {
             ui::DialogProgress progress(cc.window);
             TFormRptPayrollCheck form(cc.session, cc.prompt, progress, {}, cc.window);
             form.exec();
         }},
        {QStringLiteral("LOCKBANK"), {}, {}, false, false,
         [](shell::CommandContext& cc) {
             TForm1CycleLock form(cc.db, cc.session.auditContext(), cc.prompt, cc.window);
             form.exec();
         }},
        {QStringLiteral("EMAILSETUP"), {}, {}, false, false,
         [seal](shell::CommandContext& cc) {
             const SecretSeal s = seal();
             TFormEmail form(cc.db, s, cc.prompt, cc.window);
             form.exec();
         }},
    };
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::bankfile
