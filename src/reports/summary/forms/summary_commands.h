#pragma once
// "Payroll Summary Report (Landscape)" of the report menu.

#include "reports/summary/forms/TQRprnForm2.h"

namespace velto::common {
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

// The spreadsheet writer, when one is given, serves "Print To Excel ".
void RegisterLandscapeSummaryCommand(shell::CommandTable& commands, const common::SettingsFile& settings,
                                     SummarySpreadsheetWriter spreadsheet = {});

} // namespace velto::reports
