#include "reports/statutory/forms/statutory_report_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/ui/dialog_progress.h"
#include "reports/statutory/forms/TFormRep.h"
#include "reports/statutory/payroll_summary_sheet.h"
#include "reports/statutory/forms/TQRFormSDF_FWL.h"
#include "common/commands/forms/command_table.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace velto::reports {

namespace {

ReportSession statutorySession(const shell::CommandContext& cc)
{
    return ReportSessionOf(cc.session);
}

struct RetirementFolders {
    QString tempFolder, templateFolder;
};

void openRetirementSheet(shell::CommandContext& cc, const RetirementFolders& folders, const QString& kind)
{
    RetirementFormHooks hooks;
    hooks.outputFolder = cc.session.WorkFolder.isEmpty() ? folders.tempFolder : cc.session.WorkFolder;
    hooks.templateFolder = folders.templateFolder;
    TFormRep form(cc.db, statutorySession(cc), cc.prompt, hooks, cc.window);
    form.setReportKind(kind);
    form.exec();
}

} // namespace

void PayrollSummarySpreadsheet(db::Database& db, const ReportSession& session, ui::Prompt& prompt,
                               const LandscapeSummaryOptions& options, const QString& folder)
{
    ui::DialogProgress progress(nullptr);
    const QString path = WritePayrollSummarySheet(db, session, prompt, progress, options, folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void RegisterStatutoryReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings)
{
    const QString reportRoot = settings.reportFolder;
    commands.registerCommand(QStringLiteral("SDFFWL1"), [reportRoot](shell::CommandContext& cc) {
        LevyFormHooks hooks;
        hooks.reportRoot = reportRoot;
        TQRFormSDF_FWL form(cc.db, statutorySession(cc), cc.prompt, hooks, cc.window);
        form.exec();
    });
    const RetirementFolders folders{settings.tempFolder, QDir(settings.programFolder()).filePath(QStringLiteral("RPT"))};
    commands.registerCommand(QStringLiteral("MSOReport"), [folders](shell::CommandContext& cc) {
        openRetirementSheet(cc, folders, QStringLiteral("MSO"));
    });
    commands.registerCommand(QStringLiteral("SRSChecking1"), [folders](shell::CommandContext& cc) {
        openRetirementSheet(cc, folders, QStringLiteral("SRS"));
    });
}

} // namespace velto::reports
