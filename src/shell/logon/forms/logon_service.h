#pragma once
// The logon as the session takes it: the user logon's checks over the
// session's company with its password method, and what a good logon
// grants written into the session (identity, role, rights, filters,
// printer; the period's year, leave set-up and filters after it). The
// login dialog, the company window and the main window's re-login go
// through it.

#include "shell/logon/user_logon.h"

#include <memory>

namespace velto::common {
class Session;
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// What a re-login asks of the main window, which installs itself on the
// dialog before running it in re-login mode.
class ReloginHost {
public:
    virtual ~ReloginHost() = default;
    // The login initialisation for the user over the employees sql selects.
    virtual void runLoginInitialisation(const QString& userId, const common::SqlFilter& sql) = 0;
    // Makes sql the main window's employee query and opens it.
    virtual void setEmployeeQuery(const common::SqlFilter& sql) = 0;
};

class LogonService {
public:
    // The session's company database; the installation's settings give the
    // hash cost and the maintenance user's id and password.
    LogonService(common::Session& session, ui::Prompt& prompt, const common::SettingsFile& settings);
    LogonService(common::Session& session, ui::Prompt& prompt, const common::SettingsFile& settings,
                 const PasswordHasher& hasher);
    ~LogonService();

    // The program's logon rules (the main program's unless set).
    void setPolicy(const LogonPolicy* policy);

    // The user logon over the session's company, with the session's
    // password method as it is now and the policy set here.
    UserLogon logon() const;

    // The close check of a logon (UserLogon::logOn), its grant written into
    // the session. The user's printer, role and career rights are cleared
    // first, also when the logon is refused; a refusal or a profile that
    // cannot be used leaves the identity untouched.
    LogonResult logOn(const LogonRequest& request, const LogonCredential* pending = nullptr);

    // The company's short date format of the period's year, when it has one.
    void applyCompanyDateFormat(const QString& period);

    // The session's filters, period, year range, leave set-up and logon
    // password after a good logon (also run by Refresh Queries). With a host
    // (re-login only), the main window's employee query is rebuilt.
    void applyLoginEmployeeFilter(const QString& period, const QString& typedPassword, ReloginHost* host);

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    const common::SettingsFile& settings_;
    std::unique_ptr<PasswordHasher> ownHasher_;
    const PasswordHasher& hasher_;
    const LogonPolicy* policy_ = nullptr;
};

// Writes what a good logon grants into the session.
void ApplyLogonGrant(common::Session& session, const LogonGrant& grant);

} // namespace velto::shell
