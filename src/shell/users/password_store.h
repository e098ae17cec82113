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
PasswordHashLimits passwordHashLimits();
// Test suites only: the cost of every later hash, below the floor if asked
// (zero values: back to the settings). The program never calls it.
void setPasswordHashLimitsForTests(const PasswordHashLimits& limits);

// Hashing and verification. The logon service takes one explicitly, so
// that a test can count the verifications it performs.
class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;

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

    // The program's hasher.
    static const PasswordHasher& standard();

private:
    mutable std::mutex dummyLock_;
    mutable QString dummy_;
    mutable PasswordHashLimits dummyLimits_;
};

// The standard hasher's routines under the names the rest of the program uses.
QString HashPassword(const QString& plain);
// Whether a stored value is in a hashed form ("$argon2id$", "$argon2i$",
// any other "$argon2" form, and scrypt's "$7$"). Such a value is only ever
// verified as a hash, never compared as text.
bool IsHashedPassword(const QString& stored);
bool VerifyStoredPassword(const QString& stored, const QString& typed, const QString& passwordMethod);

// The installation's secrets that stand beside the master password. Each is
// a setting held enciphered; an empty setting accepts nothing.
// The maintenance user's password (accepted wherever the master password is).
QString MaintenancePassword();
// The second password that the master-password verification accepts
// ([SECURITY] MASTER_PASSWORD_ALT).
QString MasterPasswordAlternative();
// The maintenance user id (never an ordinary user of a company).
QString MaintenanceUserId();
// Whether the typed text is the non-empty secret.
bool MatchesSecret(const QString& typed, const QString& secret);

} // namespace velto::shell
