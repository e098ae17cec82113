#include "shell/main/forms/code_listing_commands.h"

#include "shell/main/forms/TRptParamCode.h"

namespace velto::shell {

void RegisterCodeListingCommands(CommandTable& commands)
{
    CommandSpec spec;
    spec.menuKey = QStringLiteral("TRptParamCode");
    spec.rightOfItem = true;
    spec.factory = [](CommandContext& cc) {
        TRptParamCode dialog(cc.db, cc.session, cc.prompt, cc.args.value(QStringLiteral("category")).toString(),
                             cc.window);
        dialog.exec();
    };
    commands.add(std::move(spec));
}

} // namespace velto::shell
