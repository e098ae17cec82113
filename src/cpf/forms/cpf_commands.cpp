#include "cpf/forms/cpf_commands.h"

#include "common/forms/TFormViewer.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "cpf/forms/cpf_edi_command.h"
#include "cpf/forms/cpf_pal_command.h"
#include "cpf/forms/cpf_payment_advice_report.h"
#include "cpf/cpf_edi_line_file.h"
#include "cpf/cpf_pal_run.h"
#include "platform/ui/dialog_progress.h"
#include "shell/users/password_store.h"

#include <QDate>

namespace velto::cpf {

namespace {

// The CPF Board's EDI file of the login period, shown in the viewer.
void writeEdiFile(shell::CommandContext& cc, const QString& kind)
{
    const auto& settings = common::settings();
    ui::DialogProgress progress(cc.window);
    CpfEdiCommandContext ctx{cc.session, cc.prompt, progress, cc.window, settings.reportFolder,
                             settings.tempFolder, cc.session.UserId == shell::MaintenanceUserId(settings),
                             QDate::currentDate(), {}};
    WriteCpfEdiLineFile(ctx, kind);
}

// "CPF PAL - Internet" and its voluntary, diskette and MSO variants: the
// file, shown in the report viewer, then the CPF payment advice.
void runCpfPal(shell::CommandContext& cc, const QString& kind)
{
    ui::DialogProgress progress(cc.window);
    CpfPalCommandHooks hooks;
    QWidget* parent = cc.window;
    hooks.showFile = [parent](const QString& path) { common::ShowReportViewer(QStringLiteral("CUSTOM"), path, parent); };
    CpfPaymentAdviceReport advice(cc.session.database(), cc.session, cc.prompt, common::settings().reportFolder, {}, parent);
    advice.setBoardContact(CpfBoardContact::from(common::settings()));
    hooks.advice = &advice;
    hooks.maintenanceUser = cc.session.UserId == shell::MaintenanceUserId(common::settings());
    RunCpfPalCommand(cc.session, cc.prompt, progress, cc.window, kind, hooks);
}

// "CPF-Payment Advice": the submission dialog's values, then the advice.
void runPaymentAdvice(shell::CommandContext& cc)
{
    CpfPalCommandHooks hooks;
    CpfPaymentAdviceReport advice(cc.session.database(), cc.session, cc.prompt, common::settings().reportFolder, {},
                                  cc.window);
    advice.setBoardContact(CpfBoardContact::from(common::settings()));
    hooks.advice = &advice;
    RunCpfPaymentAdviceCommand(cc.session, cc.prompt, cc.window, hooks);
}

} // namespace

void RegisterCpfCommands(shell::CommandTable& commands)
{
    std::vector<shell::CommandSpec> specs;
    for (const char* kind : {"", "MSO", "VOL"}) {
        const QString k = QString::fromLatin1(kind);
        specs.push_back({CpfEdiMenuKey(k), {}, {}, false, false, [k](shell::CommandContext& cc) { writeEdiFile(cc, k); }});
    }
    for (const char* kind : {"", "MSO", "VOL", "D"}) {
        const QString k = QString::fromLatin1(kind);
        specs.push_back({CpfPalMenuKey(k), {}, {}, false, false, [k](shell::CommandContext& cc) { runCpfPal(cc, k); }});
    }
    specs.push_back({QStringLiteral("CPFPaymentAdvice1"), {}, {}, false, false, runPaymentAdvice});
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::cpf
