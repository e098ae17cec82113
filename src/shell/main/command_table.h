#pragma once
// The main window's command table (common/commands/command_table.h) and the
// view-only gate of its set-up buttons.

#include "common/commands/command_table.h"
#include "common/session/session_context.h"

#include <QString>

namespace velto::shell {

// The message of the view-only gate of the "Leave Setup", "HR Setup" and
// "Utility" buttons (empty when the button may open its menu).
QString ButtonGateMessage(const QString& buttonName, const common::UserContext& user);

} // namespace velto::shell
