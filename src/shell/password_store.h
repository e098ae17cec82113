#pragma once
// How user and master passwords are stored: a salted one-way hash
// (argon2id) in libsodium's standard text form, which begins with "$" and
// the name of its function and so is told apart from the values older
// versions wrote (the password as typed, or its "Cryptograph" form). An
// older value is still accepted and is replaced by a hash at the next
// successful logon or password change.
// No routine here returns or logs a stored or typed password.

#include <QString>

#include <cstddef>
#include <mutex>

namespace velto::common {
class SettingsFile;
}

namespace velto::shell {

// The hash cost. Never below libsodium's interactive limits (opslimit 2,
// 64 MiB): the settings [SECURITY] PWHASH_OPSLIMIT and PWHASH_MEMLIMIT
// (bytes) may raise it, never lower it, so that a hash always takes a
// hash's time. Only the test suite lowers it, through
// setPasswordHashLimitsForTests.
struct PasswordHashLimits {
    unsigned long long opsLimit = 0;
    size_t memLimit = 0;
};
PasswordHashLimits minimumPasswordHashLimits();
// The cost the settings ask for, kept within the floor and libsodium's
// maximum.
PasswordHashLimits passwordHashLimits(const common::SettingsFile& settings);
// Test suites only: the cost of every later hash, below the floor if asked
// (zero values: back to the settings). The program never calls it.
void setPasswordHashLimitsForTests(const PasswordHashLimits& limits);

// Hashing and verification at one cost. The services that store passwords
// take one made from the installation's settings; the logon service can
// also be given one, so that a test can count the verifications it performs.
class PasswordHasher {
public:
    // At the floor cost.
    PasswordHasher();
    explicit PasswordHasher(const PasswordHashLimits& limits);
    // At the cost the settings ask for.
    explicit PasswordHasher(const common::SettingsFile& settings);
    virtual ~PasswordHasher() = default;
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // The cost of the next hash (the test suite's cost when it set one).
    PasswordHashLimits limits() const;

    // The stored form of a new password.
    virtual QString hash(const QString& plain) const;
    // One verification of a typed password against a hash in libsodium's
    // text form (argon2id, argon2i or scrypt).
    virtual bool verifyHash(const QString& hash, const QString& typed) const;

    // Whether the typed password matches the stored value: a hash is
    // verified; an older value is compared with the typed password passed
    // through the password method (as typed when the method is empty). An
    // empty typed password and a stored value that is empty or only blanks
    // match nothing.
    bool verify(const QString& stored, const QString& typed, const QString& passwordMethod) const;
    // Verifies the typed password against a hash of a random secret at the
    // current cost, so that a check that found no hash to verify (unknown
    // user id, built-in user, older stored form) takes as long as one that
    // did. Matches nothing.
    void verifyDummy(const QString& typed) const;

private:
    PasswordHashLimits limits_;
    mutable std::mutex dummyLock_;
    mutable QString dummy_;
    mutable PasswordHashLimits dummyLimits_;
};

// A hash at the floor cost, for a password that the installation's cost
// need not protect (test data, the demo company).
QString HashPassword(const QString& plain);
// Whether a stored value is in a hashed form ("$argon2id$", "$argon2i$",
// any other "$argon2" form, and scrypt's "$7$"). Such a value is only ever
// verified as a hash, never compared as text.
bool IsHashedPassword(const QString& stored);
bool VerifyStoredPassword(const QString& stored, const QString& typed, const QString& passwordMethod);

// The installation's secrets that stand beside the master password. Each is
// a setting held enciphered; an empty setting accepts nothing.
// The maintenance user's password (accepted wherever the master password is).
QString MaintenancePassword(const common::SettingsFile& settings);
// The second password that the master-password verification accepts
// ([SECURITY] MASTER_PASSWORD_ALT).
QString MasterPasswordAlternative(const common::SettingsFile& settings);
// The maintenance user id (never an ordinary user of a company).
QString MaintenanceUserId(const common::SettingsFile& settings);
// Whether the typed text is the non-empty secret.
bool MatchesSecret(const QString& typed, const QString& secret);

} // namespace velto::shell
