#pragma once
// The view-only gate of the main window's set-up buttons.

#include "common/session/session_context.h"

#include <QString>

namespace velto::shell {

// The message of the view-only gate of the "Leave Setup", "HR Setup" and
// "Utility" buttons (empty when the button may open its menu).
QString ButtonGateMessage(const QString& buttonName, const common::UserContext& user);

} // namespace velto::shell
