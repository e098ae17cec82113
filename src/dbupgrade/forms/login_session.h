#pragma once
// The login initialisation on the logon's session: the session hands the
// refresh its user, period, cycle and leave set-up, and takes back the
// customer code the refresh read.

namespace velto::common {
class Session;
struct SqlFilter;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::dbupgrade {

// Runs the login initialisation for the session's user over the employees
// of sql (the splash or re-login employee query); the session's customer
// code takes what the refresh read.
void RunLoginInitialisation(common::Session& session, const common::SqlFilter& sql, ui::Prompt& prompt,
                            ui::Progress& progress);

// The splash window's start: prepares the employee query from the user's
// query profile, stores the period's leave set-up key in the session and
// runs the login initialisation; gauge (the splash window's) is started
// with the employee count, stepped per employee and ended.
void SplashStart(common::Session& session, ui::Prompt& prompt, ui::Progress& gauge);

} // namespace velto::dbupgrade
