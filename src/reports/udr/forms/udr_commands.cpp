#include "reports/udr/forms/udr_commands.h"
#include "reports/forms/report_session_contexts.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/ui/dialog_progress.h"
#include "reports/udr/forms/TFormPrnRpt.h"
#include "reports/udr/forms/Treportform.h"
#include "reports/udr/hr_data_preparation.h"
#include "shell/main/query_selection.h"
#include "shell/users/password_store.h"

#include <QDir>

namespace velto::reports::udr {

PrintContext PrintContextOf(const shell::CommandContext& cc, const QString& reportFolder, const QString& maintenanceUserId)
{
    PrintContext p;
    p.session = ReportSessionOf(cc.session);
    p.maintenanceUserId = maintenanceUserId;
    p.adHocFilter = cc.session.QuerySelectionFilter;
    const HrPreparationSettings hr{cc.session.OriginalHireDateMode};
    p.makeHr = [hr](db::Database& db, ui::Prompt& prompt, ui::Progress& progress) -> std::unique_ptr<HrDataPreparer> {
        return std::make_unique<HrDataPreparation>(db, prompt, progress, hr);
    };
    // The output folder of the custom reports lives under the report folder.
    p.defaultOutputDir = QDir(reportFolder).filePath(QStringLiteral("BREVANIX"));
    return p;
}

void RegisterUdrCommands(shell::CommandTable& commands, const common::SettingsFile& settings)
{
    const QString reportFolder = settings.reportFolder;
    const QString maintenanceUserId = shell::MaintenanceUserId(settings);

    // The main window opens the report writer's forms by their form names
    // with the right of their menu items, and writes their action lines.
    shell::CommandSpec generator;
    generator.menuKey = QLatin1String(shell::QueryForms::ReportGenerator);
    generator.right = common::MenuRight::access(QStringLiteral("ReportGenerator1"));
    generator.factory = [reportFolder, maintenanceUserId](shell::CommandContext& cc) {
        ui::DialogProgress progress(cc.window);
        Treportform form(cc.db, PrintContextOf(cc, reportFolder, maintenanceUserId), cc.prompt, progress, cc.window);
        form.exec();
    };
    commands.add(std::move(generator));

    shell::CommandSpec custom;
    custom.menuKey = QLatin1String(shell::QueryForms::CustomReport);
    custom.right = common::MenuRight::access(QStringLiteral("CustomReport1"));
    custom.factory = [reportFolder, maintenanceUserId](shell::CommandContext& cc) {
        ui::DialogProgress progress(cc.window);
        TFormPrnRpt dialog(cc.db, PrintContextOf(cc, reportFolder, maintenanceUserId), cc.prompt, progress, cc.window);
        dialog.exec();
    };
    commands.add(std::move(custom));
}

} // namespace velto::reports::udr
