#pragma once
// The report menu's commands that open the report parameter form, each with
// its family key and caption. The reports the form can run are those
// registered in the registry given; the others are told as not available.

#include "reports/report_dispatch.h"

#include <memory>

namespace velto::common {
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

// Opens the parameter form for a family key (the command's run).
struct ReportCommand {
    const char* menuKey;
    const char* familyKey;
    const char* caption;   // empty: the form's own
    const char* auditText = nullptr;   // written when the form opens
};
const std::vector<ReportCommand>& ReportFormCommands();

// The reports of this version, by report key (the payroll registers); a
// later report adds its own registration here.
void AddProgramReports(ReportRegistry& registry);

// Adds the program's reports to the registry and registers the commands
// that open the parameter form over it.
void registerReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                            std::shared_ptr<ReportRegistry> registry);

} // namespace velto::reports
