#include "payslip/forms/payslip_commands.h"
#include "payslip/customer_variants.h"

#include "common/audit/audit.h"
#include "common/files/outside_programs.h"
#include "common/forms/TFormViewer.h"
#include "common/session/menu_access.h"
#include "common/session/secret_seal.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/forms/payslip_report_output.h"
#include "payslip/payslip_passwords.h"
#include "payslip/epayslip_mail.h"
#include "bankfile/bank_notice.h"
#include "bankfile/bank_secret.h"
#include "platform/mail/mail.h"
#include "bankfile/forms/bank_form_steps.h"
#include "payslip/text_run.h"
#include "payslip/forms/payslip_viewer_print.h"
#include "platform/db/database.h"
#include "platform/ui/dialog_progress.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "shell/modules/forms/module_session.h"

#include <QPrinterInfo>

#include <memory>
#include <optional>

namespace velto::payslip {

namespace {

class NoMailProfiles : public MailProfileSource {
public:
    std::optional<mail::MailProfile> profile(const QString&) override { return std::nullopt; }
};

class RefusingSender : public mail::MailSender {
public:
    void send(const mail::MailProfile&, const mail::MailMessage&) override
    {
        throw Error(QStringLiteral("E-mail is not available in this program."));
    }
};

void openPayslipForm(shell::CommandContext& cc, const PayslipCommandHooks& hooks, bool checkingMode = false)
{
    common::Session& s = cc.session;
    if (!s.Db)
        throw Error(QStringLiteral("The session has no company database."));
    const common::SettingsFile& settings = common::settings();
    // A payslip library of the company's own in the program's folder takes
    // the command over, loaded as the module library is; the form is not
    // opened.
    shell::ModuleHost host(settings.programFolder());
    if (host.libraryPresent(QString::fromLatin1(shell::RoleLibrary::Payslip))) {
        shell::ModuleCall call;
        call.library = QString::fromLatin1(shell::RoleLibrary::Payslip);
        call.args = shell::FillDllArguments(shell::ModuleContextOf(s), s.EditPeriod);
        call.args.formCode = QStringLiteral("PAYSLIP");
        call.moduleName = cc.commandName;
        host.call(call);
        return;
    }
    const PayslipContext slipContext = PayslipContextOf(s);
    // The password page and the e-payslips need the installation's sealing
    // key, made at its first use.
    std::optional<common::SecretSeal> seal;
    seal.emplace(hooks.installationSeal());

    PayslipFormContext fc{slipContext, cc.prompt, {}, nullptr, seal ? &*seal : nullptr};
    fc.actionLog = &s.auditTables().TableAuditHD;
    fc.settings.payDateVisible = !Variants::of(s.customer).daysWorkedSlip;
    fc.settings.ePayslips = slipContext.ePayslipSetting;
    fc.settings.ePayslipDocumentTicked = hooks.ePayslipDocumentTicked;
    fc.companyGroupMode = s.MultiCompanyMode;
    // The company's own payslip libraries load by name from the program's
    // folder only, through the program's library loader, on the company's
    // connection.
    fc.settings.dorvekLibrary = s.CustomProgram6;
    {
        const QString programFolder = settings.programFolder();
        const common::LibraryConnection connection = hooks.libraryConnection(s.Db->settings());
        const qint64 windowHandle = cc.window ? qint64(cc.window->winId()) : 0;
        fc.settings.callLibrary = [programFolder, connection, windowHandle](const QString& library,
                                                                            const QStringList& texts) {
            const common::LibraryAnswer answer =
                common::CallDllPayForm(programFolder, library, texts, connection, windowHandle);
            if (answer.result == common::LibraryAnswer::Result::Failed)
                throw Error(answer.message);
        };
    }
    fc.complexPasswords =
        common::GetCustomSetting(*s.Db, QStringLiteral("PAYROLL"), QStringLiteral("COMPLEXPASSWORD")) == QLatin1String("YES");
    fc.webLeavePasswords =
        common::GetCustomSetting(*s.Db, QStringLiteral("ELEAVE"), QStringLiteral("EPASSWORD")) == QLatin1String("Y");
    fc.passwordPageAllowed = PasswordPageAllowed(
        s.UserId, common::StoredMenuReadRight(*s.Db, s.UserId, QStringLiteral("PAYSLIP_PWD")), s.PayslipPasswordOption);
    // The report payslips print on the printer chosen on the form for the
    // run; the user's own printer again once the form closes.
    auto printer = std::make_shared<QString>(s.PrinterName);
    fc.printers = QPrinterInfo::availablePrinterNames();
    fc.userPrinter = s.PrinterName;
    fc.selectPrinter = [printer](const QString& name) { *printer = name; };
    QWidget* window = cc.window;
    fc.showReport = [printer, window](const report::PreparedReport& r, char action) {
        ShowPayslipReport(r, action, *printer, window);
    };
    // The Report Viewer of the text payslips prints them as dot-matrix jobs
    // into the settings' print queue folder.
    const QString queueFolder = PayslipPrintQueueFolder(settings);
    const bool formFeedAfterLine81 = Variants::of(s.customer).formFeedAfterLine81;
    ui::Prompt* viewerPrompt = &cc.prompt;
    fc.showTextFile = [window, queueFolder, formFeedAfterLine81, viewerPrompt](const QString& path, char,
                                                                      const PayslipViewerChoices& choices) {
        common::TFormViewer viewer(window);
        viewer.setReport(common::LoadTextReport(QStringLiteral("PAYSLIP"), path));
        PayslipViewerPrint how;
        how.queueFolder = queueFolder;
        how.filePath = path;
        how.sendDirect = choices.sendDirect;
        how.printFromFile = choices.printFromFile;
        how.setup.formFeedAfterLine81 = formFeedAfterLine81;
        AttachPayslipPrinter(viewer, how, *viewerPrompt, choices.cancel);
        viewer.exec();
    };
    if (seal && fc.settings.ePayslips) {
        // The documents are saved in the period's folder; mailing them
        // needs the mail layer's sender and the "PAYSLIP" profile, which
        // this program does not have yet, so none is mailed.
        const QString root = settings.reportFolder;
        const common::SecretSeal key = *seal;
        ui::Prompt* prompt = &cc.prompt;
        fc.deliverEPayslips = [slipContext, root, key, prompt](const PayslipRunOptions& o, ui::Progress& progress) {
            ReportPayslipPdfMaker pdf;
            NoMailProfiles profiles;
            RefusingSender sender;
            const EPayslipResult r = DeliverEPayslips(
                slipContext, {EPayslipFolder(root, slipContext.period.editPeriod), EPayslipCycleOf(o)}, key, pdf, profiles,
                sender, progress);
            if (!r.failed.isEmpty())
                prompt->warning(r.failed.join(QLatin1Char('\n')));
        };
    }
    if (seal && fc.settings.ePayslips) {
        // "Email": through the profile that "Email Setup" keeps.
        const common::SecretSeal key = *seal;
        db::Database* db = s.Db;
        fc.mailEPayslips = [slipContext, key, db, installationSeal = hooks.installationSeal](const QString& cycle,
                                                                                ui::Progress& progress) {
            const bankfile::SecretSeal bankSeal(installationSeal());
            bankfile::EmailProfileStore store(*db, bankSeal);
            const bankfile::EmailProfile setup = store.load(QStringLiteral("BANK"));
            if (setup.ip.trimmed().isEmpty())
                throw Error(QStringLiteral("Please enter the Smtp Address in Email Setup first."));
            const std::unique_ptr<mail::MailSender> sender = mail::makeSmtpSender();
            ReportPayslipPdfMaker pdf;
            return EPayslipMailSummary(
                MailEPayslips(slipContext, cycle, key, pdf, bankfile::ToMailProfile(setup), *sender, progress));
        };
    }
    // The text payslips (the Report Viewer and the dot-matrix job) through
    // the text payslip engine, into the user's work folder.
    TextPayslipRunParams tp;
    tp.customer = s.customer;
    tp.userId = s.UserId;
    tp.period = s.EditPeriod;
    tp.sessionCycle = s.EditCycle;
    tp.companyName = s.CompanyName;
    tp.workFolder = settings.tempFolder.isEmpty() ? common::SettingsFile::userWorkFolder(settings.dataFolder)
                                                  : settings.tempFolder;
    tp.programFolder = settings.programFolder();
    tp.settingsFilePayslip = settings.payslipPasswordOption;
    tp.anniversaryLeave = s.AnniversaryLeave;
    tp.employeeFilter = s.HideWageCondition + s.QueryProfileFilter + s.EmployeeFilter;
    if (seal) {
        const common::SecretSeal key = *seal;
        tp.openPassword = [key](const QString& sealed) { return key.open(sealed); };
    }
    ui::DialogProgress textProgress(cc.window);
    bankfile::PreviewErrorLogPrinter errorPrinter(cc.window);
    TextPayslipEngine textEngine(*s.Db, tp, textProgress, cc.prompt, &errorPrinter);
    fc.textRun = &textEngine;

    TRptParamPaySlip form(fc, cc.window);
    form.setCheckingMode(checkingMode);
    form.exec();
}

} // namespace

PayslipContext PayslipContextOf(const common::Session& s)
{
    PayslipContext slipContext;
    slipContext.db = s.Db;
    slipContext.user = s.userContext();
    slipContext.period = s.periodContext();
    slipContext.filters = s.filterContext();
    slipContext.customer = s.customer;
    slipContext.dorvekPayslip = s.DorvekPayslip;
    slipContext.claimsEnabled = s.ClaimLinkEnabled;
    slipContext.companyName = s.CompanyName;
    slipContext.ePayslipSetting = s.PayslipPasswordOption
                         || (s.Db && common::GetCustomSetting(*s.Db, QStringLiteral("PAYSLIP"), QStringLiteral("PAYSLIP"))
                                         == QLatin1String("PAYSLIP"));
    return slipContext;
}

void RegisterPayslipCommands(shell::CommandTable& commands, PayslipCommandHooks hooks)
{
    const auto h = std::make_shared<const PayslipCommandHooks>(std::move(hooks));
    auto form = [h](bool checkingMode) {
        return [h, checkingMode](shell::CommandContext& cc) { openPayslipForm(cc, *h, checkingMode); };
    };
    shell::RegisterCommands(commands, {{QStringLiteral("PaySlip1"), {}, {}, false, false, form(false)},
                                       {QStringLiteral("PayAdvice"), {}, {}, false, false, form(false)},
                                       {QStringLiteral("CheckingReport"), {}, {}, false, false, form(true)}});
}

} // namespace velto::payslip
