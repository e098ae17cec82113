#pragma once
// The costing reports' menu commands: each opens the cost report dialog
// for its report family.

#include "shell/main/command_table.h"

#include <functional>

namespace velto::setup {
class TFormCostReport;
}

namespace velto::app {

struct CostReportHooks {
    // Runs the dialog; empty: modally.
    std::function<void(setup::TFormCostReport&)> runDialog;
};

void registerCostReportCommands(shell::CommandTable& commands, CostReportHooks hooks = {});

} // namespace velto::app
