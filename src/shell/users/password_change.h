#pragma once
// The stored passwords a password dialog checks and changes: an ordinary
// user's (PASS), a system-control user's (SYSCONT) and the company's master
// password (MASTER of every PAYPARA1 row). The dialog shows; this service
// reads, verifies and writes.

#include <QString>

#include <memory>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::common {
class SettingsFile;
}

namespace velto::shell {

class PasswordHasher;

// The row whose password is checked or changed.
struct PasswordTarget {
    enum class Kind { User, SystemControl, Master };
    Kind kind = Kind::Master;
    // PASS or SYSCONT: the row's RID. Master: a PAYPARA1 row, or 0 for the
    // latest year that holds a master password.
    qint64 rid = 0;

    static PasswordTarget user(qint64 rid) { return {Kind::User, rid}; }
    static PasswordTarget systemControl(qint64 rid) { return {Kind::SystemControl, rid}; }
    static PasswordTarget master(qint64 rid = 0) { return {Kind::Master, rid}; }
};

// The stored master password of the company (MASTER of a PAYPARA1 row:
// the given one, or the latest year's that holds one).
QString StoredMasterPassword(db::Database& db, qint64 payPara1Rid = 0);
// Whether the typed text is the company master password.
bool MatchesMasterPassword(db::Database& db, const QString& typed, const QString& passwordMethod,
                           qint64 payPara1Rid = 0);
// Stores a new master password in every PAYPARA1 row, hashed by the hasher.
void StoreMasterPassword(db::Database& db, const QString& plain, const PasswordHasher& hasher);

// The rules a new password typed twice must meet, as the password dialog
// applies them: at least NewPasswordMinimum characters in both boxes
// ("Please input Password with Minimum 6 digits!"), and both the same
// ("Password mismatch, please re-enter "). Raises InputError with the
// message.
inline constexpr int NewPasswordMinimum = 6;
void CheckNewPassword(const QString& password, const QString& confirm);

// Whether the company has no master password at all (every PAYPARA1 row's
// MASTER empty or blank): a company made before creation asked for one.
bool MasterPasswordMissing(db::Database& db);
// Sets the first master password of such a company after the rules above;
// raises InputError when the company has one already, so that this never
// replaces a password without the old one.
void SetFirstMasterPassword(db::Database& db, const QString& password, const QString& confirm,
                            const PasswordHasher& hasher);

// Re-stores every PASS password and every PAYPARA1 master password still
// held in an older form (as typed, or "Cryptograph" under that method) as
// a hash of the same password, so that every user logs on as before.
// Empty values stay empty. Returns the number of values re-stored.
int UpgradeStoredPasswords(db::Database& db, const QString& passwordMethod, const PasswordHasher& hasher);

class PasswordChange {
public:
    // The installation's settings give the hash cost, the maintenance
    // password and the master-password alternative.
    PasswordChange(db::Database& db, const QString& passwordMethod, const common::SettingsFile& settings);
    ~PasswordChange();

    // The company's minimum password length (PAYPARA.MIN_PASSWORD), raised
    // to 8 in the table when it is below; none when the column holds none.
    std::optional<qint64> raiseMinimumLength();

    // Whether the typed text is the target row's password (PASSWORD, or
    // MASTER for the master target).
    bool matchesTarget(const PasswordTarget& target, const QString& typed) const;
    // Whether the typed text is the master password (of the target row when
    // it is a master target), the maintenance password, or, when asked,
    // the master-password alternative.
    bool matchesMaster(const PasswordTarget& target, const QString& typed, bool withAlternative) const;

    // Stores a new password of a PASS or SYSCONT row (APPLYPWD "T" on PASS,
    // and the renewal dates when RENEW_PERIOD is set), in one transaction.
    // The logon's kept password (when given) follows a PASS change.
    void storeUserPassword(const PasswordTarget& target, const QString& plain, QString* logonPassword);
    // Stores a new master password in every PAYPARA1 row; the logon's kept
    // password (when given) follows.
    void storeMasterPassword(const QString& plain, QString* logonPassword);

private:
    db::Database& db_;
    QString method_;
    const common::SettingsFile& settings_;
    std::unique_ptr<PasswordHasher> hasher_;
};

} // namespace velto::shell
