#pragma once
// What the user and rights screen hands back for the logon's session,
// written into it: the current printer it chose, and the logged-on user's
// rights as the screen leaves them stored.

#include "shell/users/user_admin.h"

#include <optional>

namespace velto::common {
class Session;
}

namespace velto::shell {

// None leaves the session's printer as it is.
void ApplySessionPrinter(common::Session& session, const std::optional<SessionPrinter>& printer);
// None (no profile, or one that cannot be read) leaves the session as it is.
void ApplyLoggedOnUserRights(common::Session& session, const std::optional<LoggedOnUserRights>& rights);

} // namespace velto::shell
