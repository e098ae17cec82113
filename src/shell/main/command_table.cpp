/*
 * Decides from the session's view-only flag and the user's role whether three set-up buttons may
 * open their menus, and returns the refusal text, where an empty result means go ahead.
 */
#include "shell/main/command_table.h"

#include "common/session/session.h"

namespace velto::shell {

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
