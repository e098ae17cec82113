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
};
const std::vector<ReportCommand>& ReportFormCommands();

void registerReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                            std::shared_ptr<const ReportRegistry> registry);

} // namespace velto::reports
