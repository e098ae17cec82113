#pragma once
// The super-user password that the employee form's irreversible functions
// (F6, F10) ask for: set by the master user, kept in the settings file
// ([SECURITY] SUPER_USER_PASSWORD) as a salted one-way hash only.

#include <QString>

namespace velto::common {
class SettingsFile;
}

namespace velto::shell {

class PasswordHasher;

// Whether the logged-on user may set it: the master user only.
bool MaySetSuperUserPassword(const QString& userId);

// Checks the two entries and keeps the hash of the new password. Raises
// velto::Error "Please enter the password." for an empty one and
// "Password verification failed!. Please re-enter the password." when the
// retyped text differs; nothing is written then.
// The settings are read again from their file once it is written.
void SetSuperUserPassword(common::SettingsFile& settings, const QString& userId, const QString& password,
                          const QString& retyped, const PasswordHasher& hasher);

// Whether a super-user password is set.
bool SuperUserPasswordSet(const common::SettingsFile& settings);

} // namespace velto::shell
