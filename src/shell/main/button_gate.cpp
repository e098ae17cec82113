/*
 * Answers with a message when a view-only user presses one of three set-up buttons, and with an
 * empty string otherwise.
 */
#include "shell/main/button_gate.h"

namespace velto::shell {

QString ButtonGateMessage(const QString& buttonName, const common::UserContext& user)
{
    if (user.viewOnly != QLatin1String("T"))
        return {};
    // SYSCON and SUSER pass the third button even when view-only, but not the first two.
    const bool gated = buttonName == QLatin1String("LeaveSetup") || buttonName == QLatin1String("HRSetup")
                       || (buttonName == QLatin1String("Utitlity") && user.userRole != QLatin1String("SYSCON")
                           && user.userRole != QLatin1String("SUSER"));
    return gated ? QStringLiteral("You have View Data right only !") : QString();
}

} // namespace velto::shell
