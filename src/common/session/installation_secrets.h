#pragma once
// Secrets of the installation that the program itself makes and keeps in
// the settings file's [SECURITY] section: the sealing key (made at first
// use, whatever made the installation) and the super-user password's
// one-way hash (shell/users/super_user_password.h).
//
// The settings file is otherwise read-only to the program; these writes
// change the one key in place and leave every other byte of the file as it
// was. They run under a lock file beside the settings file, and read the
// file again inside it, so two programs starting together never make two
// different keys.

#include "common/session/secret_seal.h"

#include <QString>

namespace velto::common {

class SettingsFile;

// Writes one value of a section into the file of the settings (replacing
// the key where it stands, else adding it at the end of its section, else
// adding the section) and reads the settings from the file again. Raises
// velto::Error when the file cannot be written. The program installs the
// settings it changed (setSettings).
void StoreSettingsValue(SettingsFile& settings, const QString& section, const QString& key, const QString& value);

// The seal under the installation's key ([SECURITY] EPAYSLIP_KEY); a key is
// made and kept in the settings file when there is none yet (the settings
// are then read again).
SecretSeal InstallationSeal(SettingsFile& settings);

} // namespace velto::common
