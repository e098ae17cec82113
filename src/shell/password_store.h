#pragma once
// How user and master passwords are stored: a salted one-way hash
// (argon2id) in its standard text form, which begins with "$argon2id$" and
// so is told apart from the values older versions wrote (the password as
// typed, or its "Cryptograph" form). An older value is still accepted and
// is replaced by a hash at the next successful logon or password change.
// No routine here returns or logs a stored or typed password.

#include <QString>

namespace velto::shell {

// The hash cost. The settings [SECURITY] PWHASH_OPSLIMIT and
// PWHASH_MEMLIMIT (bytes) may lower it (test installations); otherwise the
// interactive limits apply. Tests may set it directly.
struct PasswordHashLimits {
    unsigned long long opsLimit = 0;
    size_t memLimit = 0;
};
PasswordHashLimits passwordHashLimits();
void setPasswordHashLimits(const PasswordHashLimits& limits);   // zero values: back to the defaults

// The stored form of a new password.
QString HashPassword(const QString& plain);
// Whether a stored value is in the hashed form.
bool IsHashedPassword(const QString& stored);
// Whether the typed password matches the stored value: a hash is verified;
// an older value is compared with the typed password passed through the
// session's password method (as typed when the method is empty). An empty
// stored value matches nothing.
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
