#pragma once
// Installs settings for one test and puts the previous ones back when the
// scope ends, however it ends (a failed ASSERT returns early, an exception
// unwinds), so that no test leaks its settings into the next.
//
//   SettingsFile s; s.tempFolder = dir.path();
//   velto::test::SettingsGuard guard(s);

#include "common/session/settings_file.h"

namespace velto::test {

class SettingsGuard {
public:
    // Keeps the current settings and installs the given ones.
    explicit SettingsGuard(const common::SettingsFile& installed) : saved_(common::settings())
    {
        common::setSettings(installed);
    }
    ~SettingsGuard() { common::setSettings(saved_); }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    common::SettingsFile saved_;
};

} // namespace velto::test
