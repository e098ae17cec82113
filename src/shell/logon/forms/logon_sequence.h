#pragma once
// The company logon: from a chosen company to a working session and back.
// Connects the company database, runs the upgrade chain, runs the login,
// settles the period's year, prepares the session's folders and work
// tables, hands the session to the main window and, when it closes, writes
// the company's name and session count back into the company list.
//
// The windows it drives (login dialog, splash, main window, user
// administration) are reached through the small interfaces below, so that
// the sequence runs the same under the company window and in tests.
#include "shell/company/company_creation.h"
#include "shell/logon/logon_reads.h"

#include <QString>
#include <memory>

namespace velto::common {
class Session;
class SettingsFile;
}

namespace velto::shell {

// The login dialog's run on the session's company database: true when a
// user logged on (the session then holds UserId, EditPeriod and EditCycle).
class LoginRunner {
public:
    virtual ~LoginRunner() = default;
    virtual bool runLogin(common::Session& session) = 0;
};

// What follows a good login, provided by the windows of later subsystems.
class SessionHost {
public:
    virtual ~SessionHost() = default;
    // The splash window's start: employee query and login initialisation
    // for the session's user.
    virtual void initialiseLogin(common::Session& session) = 0;
    // The main window, shown modally until the user leaves.
    virtual void runMainWindow(common::Session& session) = 0;
    // The user and password administration (user id "SYSCON").
    virtual void runUserAdministration(common::Session& session) = 0;
};

// The per-user work tables of a session (TEMP tables of the session's
// connection), registered by the subsystems that use them.
void RegisterLocalWorkTable(const db::TableDef& def);   // def.name() is "#NAME"
void CreateLocalWorkTables(db::Database& company);

struct LogonContext {
    const common::SettingsFile& settings;
    const CompanyLocation& location;
    CompanyList& list;
    ui::Prompt& prompt;
    CompanyUpgrader& upgrader;
    LoginRunner& login;
    SessionHost* host = nullptr;   // none: the session ends after its preparation
    QString programFolder;
};

class CompanyLogon {
public:
    enum class Outcome {
        NotConnected,     // the company database could not be opened
        UpgradeStopped,   // newer than the program, or a step failed
        LoginCancelled,
        PeriodCancelled,  // the year question was cancelled
        UserAdministration,
        SessionEnded,
    };

    explicit CompanyLogon(LogonContext& ctx);
    ~CompanyLogon();

    // The whole sequence for a company of the list. Messages go through
    // the context's prompt; the return says where it ended.
    Outcome run(const QString& code);

    // The session of the last run (kept until the next run).
    common::Session* session() const { return session_.get(); }
    db::Database* database() const { return db_.get(); }
    // The year that still needs its new-year initialisation when the
    // logon had to move the period back to its December ("" otherwise).
    const QString& pendingNewYear() const { return pendingNewYear_; }

private:
    void prepareSession(const QString& code);
    void prepareFolders(const QString& code);
    // Stores the company's staff count of the year as the list's "Staff No".
    void refreshStaffCount(const QString& code, int year);

    LogonContext& ctx_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<common::Session> session_;
    QString pendingNewYear_;
};

} // namespace velto::shell
