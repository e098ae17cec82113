#pragma once
// The password rules of the strict logon: length and character classes,
// no reuse within a number of days or of later passwords (the history
// USEPS), no numeric sequence that merely continues the previous password,
// no word of the user's own employee record, and (by a setting) no login
// id inside the password.
//
// The history keeps every accepted password as its one-way hash; a new
// password is compared with each kept hash of the user by verifying it, so
// no password is ever kept or compared as text.

#include "shell/users/password_parameters.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::db {
class Database;
}
namespace velto::shell {
class PasswordHasher;
}

namespace velto::editions::strict {

// The words of a text split at a one-character separator, trimmed first;
// empty pieces are dropped.
QStringList SplitWords(const QString& text, QChar separator);

// Fails (InputError "Password should not be numeric sequential to previous
// password!") when the new password is the old one with its number counted
// on by one; returns false when the rule is met.
bool CheckSequentialPassword(const QString& oldPassword, const QString& newPassword);

// Fails (InputError "Password should not based on Personal info.") when a
// word of the employee's number, name, surname or alias is inside the new
// password (blanks removed, case ignored); returns false when the rule is
// met. An employee number without an EMPLOYEE row gives no words.
bool CheckPersonalInfoPassword(db::Database& db, const QString& newPassword, const QString& empNo);

// One kept password of a user.
struct HistoryUse {
    qint64 seqNo = 0;
    QDate date;
};

// The password history USEPS.
class PasswordHistory {
public:
    PasswordHistory(db::Database& db, const shell::PasswordHasher& hasher);

    // The user's most recent row whose hash the typed password verifies.
    std::optional<HistoryUse> lastUse(const QString& userId, const QString& typed) const;
    // The user's rows written after that one.
    int laterRows(const QString& userId, qint64 seqNo) const;
private:
    db::Database& db_;
    const shell::PasswordHasher& hasher_;
};

// Keeps a stored (hashed) password of the user, dated the given day.
void RecordPasswordHistory(db::Database& db, const QString& userId, const QString& storedPassword, const QDate& day);

// What the rules need beyond the company's parameters.
struct PasswordRulesInput {
    QString userId;            // the history's user ("MASTER" for the master password)
    QString password;          // as typed
    QDate today;
    bool specialCharWaived = false;
};

// The built-in special characters, used when PAYPARA has no character rules.
QString BuiltInSpecialCharacters();

// The reason the password is refused by the history and the length and
// class tests, or empty when it is accepted. The history rules come first;
// the length and class tests apply to every new password, also one that
// the history allows.
QString PasswordRulesMessage(const shell::PasswordParameters& parameters, const PasswordHistory& history,
                             const PasswordRulesInput& input);

// The refusal of the current password as its own successor: the reuse
// limit the company sets (changes first, then days), or one change when
// it sets none.
QString CurrentPasswordMessage(const shell::PasswordParameters& parameters);

} // namespace velto::editions::strict
