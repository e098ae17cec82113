#pragma once
// What the programs set up at start: every subsystem's tables in the
// catalogue and the services that later subsystems give the company window.
#include "shell/TFormCompany.h"

#include <memory>

namespace velto::app {

void registerAllTables();

// The upgrade chain of the database-upgrade subsystem as the company
// window and company creation call it.
std::unique_ptr<shell::CompanyUpgrader> makeUpgrader(const common::SettingsFile& settings);

// The services of the company window: upgrader, template unpacking,
// maintenance screen and system information window.
shell::CompanyWindowServices makeCompanyWindowServices(shell::CompanyUpgrader& upgrader);

} // namespace velto::app
