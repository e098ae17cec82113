#pragma once
// The payroll-report menu's CPF return, CPF MAX, shortfall and variance
// commands.

#include "common/commands/forms/command_table.h"
#include "platform/report/report.h"
#include "shell/main/cpf_return_command.h"

#include <functional>

namespace velto::common {
class SettingsFile;
}

namespace velto::cpf {

struct CpfReportHooks {
    // The CPF return period dialog; without it the CPF-RETURN commands are
    // not registered and their menu items stay disabled.
    std::function<shell::CpfReturnDialogResult(bool storedExcludeFwl, shell::CommandContext&)> returnDialog;
    // Shows a report's preview; empty: the preview window.
    std::function<void(const report::Document&)> showPreview;
};

void RegisterCpfReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                               CpfReportHooks hooks);

} // namespace velto::cpf
