#include "cpf/forms/cpf_report_commands.h"

#include "common/records/pay_group_period.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "shell/main/forms/cpf_return_session.h"
#include "shell/users/password_store.h"
#include "cpf/forms/TCPFMAXVarianceCheckingRpt.h"
#include "cpf/forms/TFormCPFMAX.h"
#include "cpf/forms/TFormCPFRPT.h"
#include "cpf/forms/TFormSQLView.h"
#include "cpf/forms/TRptParamPeriod2.h"
#include "cpf/forms/TFormVariance.h"
#include "employee/employee_lists.h"
#include "platform/ui/dialog_progress.h"

#include <QDir>

namespace velto::cpf {

namespace {

// The CPF return reads the employees' status letters only: it writes no
// pay records for leavers of the previous period.
class CpfReturnWritesNoPayRecords : public common::EmptyPayRecords {
public:
    void write(db::Database&, const QString&, const QString&) override {}
};

void runCpfReturn(shell::CommandContext& cc, const QString& reportRoot, const CpfReportHooks& hooks,
                  shell::CpfReturnVariant variant)
{
    CpfReturnFormOptions options;
    options.printerName = cc.session.PrinterName;
    options.reportRoot = reportRoot;
    options.showPreview = hooks.showPreview;
    options.maintenanceUser = cc.session.UserId == shell::MaintenanceUserId(common::settings());
    TFormCPFRPT form(cc.db, cc.session, cc.prompt, options, cc.window);
    CpfReturnWritesNoPayRecords noRecords;
    shell::RunCpfReturn(
        cc.db, cc.session, form,
        [&] { employee::RefreshEmpServStatus(cc.db, cc.session.EditPeriod, cc.session.UserId, cc.prompt, noRecords); },
        variant, [&](bool stored) { return hooks.returnDialog(stored, cc); });
}

} // namespace

void RegisterCpfReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                               CpfReportHooks hooks)
{
    std::vector<shell::CommandSpec> specs;
    auto add = [&specs](const char* key, shell::CommandHandler factory) {
        shell::CommandSpec spec;
        spec.menuKey = QString::fromLatin1(key);
        spec.factory = std::move(factory);
        specs.push_back(std::move(spec));
    };
    if (hooks.returnDialog) {
        const std::pair<const char*, shell::CpfReturnVariant> returns[] = {
            {"MenuItem54", shell::CpfReturnVariant::Ordinary},
            {"CPFRETURNMSO", shell::CpfReturnVariant::Mso},
            {"CPFRETURNVOL", shell::CpfReturnVariant::Voluntary}};
        for (const auto& [name, variant] : returns) {
            add(name, [reportRoot = settings.reportFolder, hooks, variant](shell::CommandContext& cc) {
                runCpfReturn(cc, reportRoot, hooks, variant);
            });
        }
    }
    add("CPFMAXReport1", [hooks](shell::CommandContext& cc) {
        TFormCPFMAX form(cc.db, cc.session, hooks.showPreview, cc.window);
        form.exec();
    });
    add("CPFExcessShortfall1", [hooks](shell::CommandContext& cc) {
        TFormCPFMAX form(cc.db, cc.session, hooks.showPreview, cc.window);
        form.RunShortfallReport();
    });
    // The landscape listing of the return: its dialog builds and shows it.
    add("CPFRETURNLANDSCAPE1", [reportRoot = settings.reportFolder, hooks](shell::CommandContext& cc) {
        ui::DialogProgress progress(cc.window);
        CpfReturnWritesNoPayRecords noRecords;
        CpfListingDialogHooks listingHooks;
        listingHooks.refreshStatus = [&] {
            employee::RefreshEmpServStatus(cc.db, cc.session.EditPeriod, cc.session.UserId, cc.prompt, noRecords);
        };
        listingHooks.showPreview = hooks.showPreview;
        listingHooks.reportRoot = reportRoot;
        const shell::CpfReturnFlagScope flag(cc.session);
        TRptParamPeriod2 dialog(cc.db, cc.session, cc.prompt, progress, listingHooks, cc.window);
        dialog.exec();
    });
    // Hidden until F4 in the main window.
    add("CPFWagesDialog", [hooks](shell::CommandContext& cc) {
        TCPFMAXVarianceCheckingRpt form(cc.db, cc.session, cc.prompt, hooks.showPreview, cc.window);
        form.exec();
    });
    // F10 of the maintenance user in the main window.
    add("TFormSQLView", [tempFolder = settings.tempFolder](shell::CommandContext& cc) {
        const QString folder = cc.session.WorkFolder.isEmpty() ? tempFolder : cc.session.WorkFolder;
        TFormSQLView form(cc.db, cc.session, cc.prompt, QDir(folder).filePath(QStringLiteral("EXPORT.XLS")), cc.window);
        form.exec();
    });
    add("CPFVariance1", [hooks](shell::CommandContext& cc) {
        ui::DialogProgress progress(cc.window);
        TFormVariance form(cc.db, cc.session, &progress, hooks.showPreview, cc.window);
        form.btn2Click();
    });
    // The items the main window enables with another: the shortfall and
    // variance reports with the CPF MAX report, the landscape return with
    // the return; the query view is the maintenance user's F10.
    for (shell::CommandSpec& spec : specs) {
        if (spec.menuKey == QLatin1String("CPFExcessShortfall1") || spec.menuKey == QLatin1String("CPFVariance1"))
            spec.right = common::MenuRight::access(QStringLiteral("CPFMAXReport1"));
        else if (spec.menuKey == QLatin1String("CPFRETURNLANDSCAPE1"))
            spec.right = common::MenuRight::access(QStringLiteral("MenuItem54"));
        else if (spec.menuKey == QLatin1String("TFormSQLView"))
            spec.maintenanceOnly = true;
    }
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::cpf
