/*
 * Adds the menu command MailMerge1 to the command table; its factory opens the mail-merge window
 * modally and returns when the user closes it.
 */
#include "reports/mailmerge/forms/mail_merge_commands.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/ui/dialog_progress.h"
#include "reports/mailmerge/forms/Tfrm0026.h"
#include "reports/udr/forms/udr_commands.h"
#include "shell/users/password_store.h"

namespace velto::reports::mailmerge {

void RegisterMailMergeCommands(shell::CommandTable& commands, const common::SettingsFile& settings)
{
    // The factory runs later, so it captures copies of the two strings and no reference to the
    // settings; a change made to the settings after registration does not reach it.
    const QString reportFolder = settings.reportFolder;
    const QString maintenanceUserId = shell::MaintenanceUserId(settings);
    shell::CommandSpec spec;
    spec.menuKey = QStringLiteral("MailMerge1");
    spec.factory = [reportFolder, maintenanceUserId](shell::CommandContext& cc) {
        // Declared before the window so that it is destroyed after it.
        ui::DialogProgress progress(cc.window);
        // Made without owner, as its own window over the main one.
        Tfrm0026 window(cc.db, udr::PrintContextOf(cc, reportFolder, maintenanceUserId), cc.session.PrinterName, cc.prompt,
                        progress, nullptr);
        window.exec();
    };
    commands.add(std::move(spec));
}

} // namespace velto::reports::mailmerge
