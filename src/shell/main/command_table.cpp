#include "shell/main/command_table.h"

#include "common/session/session.h"

namespace velto::shell {

void CommandTable::registerCommand(const QString& name, CommandHandler handler)
{
    handlers_.insert(name, std::move(handler));
}

bool CommandTable::run(const QString& name, CommandContext& ctx) const
{
    auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd())
        return false;
    it.value()(ctx);
    return true;
}

QString ButtonGateMessage(const QString& buttonName, const common::Session& s)
{
    if (s.ViewOnly != QLatin1String("T"))
        return {};
    const bool gated = buttonName == QLatin1String("LeaveSetup") || buttonName == QLatin1String("HRSetup")
                       || (buttonName == QLatin1String("Utitlity") && s.UserRole != QLatin1String("SYSCON")
                           && s.UserRole != QLatin1String("SUSER"));
    return gated ? QStringLiteral("You have View Data right only !") : QString();
}

} // namespace velto::shell
