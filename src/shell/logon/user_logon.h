#pragma once
// The logon in one company: who may log on with a typed user id and
// password, what a good logon grants (identity, role, rights, filters,
// printer), and the bookkeeping of the user's PASS row. The login dialog,
// the company window (its logon sequence) and the main window's re-login
// (Change Period, Refresh Queries) all go through it, by the logon service
// of the forms side, which writes what it grants into the session; the
// dialog only moves values between its boxes and these and shows what they
// report.
//
// A refused logon raises LogonRefused with the system's message text (and
// the box that should take the focus); errors of a user's stored query
// profile pass through as the common::QueryConditionError they are. The one
// question of the logon ("never logout") is asked through the Prompt the
// service is given.

#include "common/sql/sql_filter.h"
#include "platform/error.h"
#include "shell/users/password_change.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::common {
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

class PasswordHasher;
class LogonPolicy;

// A refusal of the logon with its message ("" when nothing is shown, as
// for the maintenance id with a wrong password).
class LogonRefused : public velto::InputError {
public:
    enum class Focus { None, UserId, Password };
    explicit LogonRefused(const QString& message, Focus focus = Focus::None, bool restoreUserId = false)
        : InputError(message), focus_(focus), restoreUserId_(restoreUserId)
    {
    }
    // The box the dialog focuses.
    Focus focus() const { return focus_; }
    // The dialog puts the remembered user id back in its box.
    bool restoreUserId() const { return restoreUserId_; }

private:
    Focus focus_;
    bool restoreUserId_;
};

// The user a typed id and password name, and whether the password matches.
struct LogonCredential {
    enum class Kind { None, SystemControl, User, Master, Maintenance };
    Kind kind = Kind::None;
    QString userId;
    bool matches = false;
    bool legacy = false;   // stored in an older form: replace by a hash
    qint64 rid = 0;        // the PASS or SYSCONT row
    QString log;           // SYSCONT.LOG
};

// A logon as the close check of the dialog asks for it.
struct LogonRequest {
    QString userId;          // trimmed
    QString password;        // as typed
    QString period;          // "YYYYMM", checked by the caller
    QString cycle;
    QString rememberedUser;  // the dialog's remembered id: its last session is over
};

// What a good logon gives the session: who is logged on, what they may
// see and change, and their printer.
struct LogonGrant {
    QString userId;
    QString userRole;                // "SYSCON", "SUSER", "AUDIT" or empty
    QString hideWage;
    QString viewOnly;
    QString auditFlag;
    common::SqlFilter queryProfileFilter;
    common::SqlFilter hideWageCondition;
    common::SqlFilter hideWageQueryCondition;
    bool autoPromptReport = false;
    // A PASS user's own settings; administrators, MASTER and the
    // maintenance id log on without them (the session keeps its own).
    struct UserSettings {
        bool lockBasic = false;
        QString accessLock;          // the locked employee number, "@!$" for none
        QString printerName;
        QString careerRights;
        QString allowView;           // "T"/"F"
        qint16 printerIndex = -1;    // the user's printer in the printer list; -1 none
    };
    std::optional<UserSettings> user;
};

struct LogonResult {
    LogonCredential credential;
    // False when the user's printer (PASS.PRINTER set) is not installed.
    bool printerFound = true;
    LogonGrant grant;
};

// What a good logon reads for the session's period: the year's range of
// pay periods and what the company adds to every user's query profile.
struct LoginPeriodSetup {
    QDate yearStart;
    QDate yearEnd;
    common::SqlFilter queryProfileAddition;
};

// A period and cycle to put in the dialog's boxes.
struct PeriodAndCycle {
    QString period;
    QString cycle;
};

class UserLogon {
public:
    // The company's database; the installation's settings give the hash
    // cost and the maintenance user's id and password; the password method
    // is the company's (the stored-password form of older databases).
    UserLogon(db::Database& db, ui::Prompt& prompt, const common::SettingsFile& settings, QString passwordMethod);
    UserLogon(db::Database& db, ui::Prompt& prompt, const common::SettingsFile& settings, QString passwordMethod,
              const PasswordHasher& hasher);
    UserLogon(UserLogon&&) noexcept;
    ~UserLogon();

    // The program's logon rules (the main program's unless set).
    void setPolicy(const LogonPolicy* policy);

    // Whom the typed id and password name. Every call verifies one password
    // hash at least (a dummy one when there is no stored hash to verify), so
    // that known and unknown user ids take the same time.
    LogonCredential identify(const QString& userId, const QString& typed) const;

    // The first check of "&Login": the credential when it may go on to the
    // close check; otherwise LogonRefused ("Invalid Password !", "Invalid
    // ID !", or nothing shown for the maintenance id).
    LogonCredential checkCredential(const QString& userId, const QString& typed) const;

    // A PASS user who must choose a new password before the check: first
    // logon (no ACCESS_DATE), or expired with a renewal period.
    bool passwordChangeDue(const QString& userId) const;

    // Whether the id is the company's master user and the company has no
    // master password yet (made before creation asked for one): the login
    // then has it set before the check.
    bool masterPasswordToSet(const QString& userId) const;

    // The period and cycle a PASS user last logged on with (January of the
    // current year and "E" when none); none for an id not in PASS.
    std::optional<PeriodAndCycle> lastPeriodOf(const QString& userId) const;

    // The close check of a logon: releases the remembered user, identifies
    // the user, works out what the logon grants (identity, role, rights,
    // filters, printer), marks the PASS row, replaces a legacy password by
    // its hash. Refusals raise LogonRefused; a stored profile that cannot be
    // used raises common::QueryConditionError.
    // pending: the credential of the first check when it is for the same
    // id and password (saves a second hash).
    LogonResult logOn(const LogonRequest& request, const LogonCredential* pending = nullptr);

    // The company's short date format of the period's year; empty when it
    // has none.
    QString companyDateFormat(const QString& period) const;

    // What a good logon (and Refresh Queries) reads for the period.
    LoginPeriodSetup loginPeriodSetup(const QString& period) const;

    // The notices shown after the close check, on every path: the user's
    // own printer when it is not installed. A missing default printer is
    // said where printing is asked, not at every logon.
    QStringList printerNotices(bool printerFound) const;

    // The row the change-password command changes for the id; refusals
    // ("Please enter correct Userid !", a second change on one day) raise
    // LogonRefused.
    PasswordTarget changePasswordTarget(const QString& userId) const;

    // The user's session is over (PASS.LOCK "F").
    void releaseUser(const QString& userId);

private:
    LogonGrant unfilteredGrant(const LogonCredential& c, bool viewOnly) const;
    LogonGrant ordinaryUserGrant(const LogonRequest& request, const LogonCredential& c, LogonResult& result);
    void upgradeLegacyPassword(const LogonCredential& c, const QString& typed);

    db::Database& db_;
    ui::Prompt& prompt_;
    const common::SettingsFile& settings_;
    QString passwordMethod_;
    std::unique_ptr<PasswordHasher> ownHasher_;
    const PasswordHasher& hasher_;
    const LogonPolicy* policy_;
};

// The caption of a cycle code on the main window: "M" "Mid", "1".."6"
// "Week" + digit, anything else "End".
QString CycleCaption(const QString& cycle);
// The next or previous month of a period "YYYYMM".
QString ShiftPeriod(const QString& period, int months);
// Whether a text is a period "YYYYMM" with a month 1..12.
bool IsLoginPeriod(const QString& period);

// The employees over which the login initialisation runs at a re-login:
// every employee of the company.
common::SqlFilter ReloginInitialisationSql();
// The user's session is over (PASS.LOCK "F").
void ReleaseUser(db::Database& db, const QString& userId);
// The main window's employee query after a re-login: the employees of the
// query profile, through the user's EMPSERV rows when the profile tests
// their columns; every employee when the profile is blank.
common::SqlFilter ReloginEmployeeSql(const QString& userId, const common::SqlFilter& queryProfile);

} // namespace velto::shell
