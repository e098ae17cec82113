#include "shell/main/forms/main_window_commands.h"

#include "common/commands/forms/command_table.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/main/main_menu.h"

#include "platform/error.h"

namespace velto::shell {

void RegisterMainWindowCommands(CommandTable& table)
{
    // Only what an item or button of the window runs: the module dispatch
    // also knows the names other hosts' menus use.
    const MenuModel menus = BuildMainMenuModel();
    for (const QString& name : TFormMain::windowCommandNames()) {
        if (!menus.find(name))
            continue;
        CommandSpec spec;
        spec.menuKey = name;
        spec.factory = [](CommandContext& cc) {
            auto* main = qobject_cast<TFormMain*>(cc.window);
            if (!main)
                throw Error(QStringLiteral("The command ") + cc.commandName +
                            QStringLiteral(" runs only from the main window."));
            main->runWindowCommand(cc.commandName);
        };
        table.add(std::move(spec));
    }
}

} // namespace velto::shell
