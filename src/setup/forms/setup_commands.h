#pragma once
// The set-up forms as the main window opens them: one entry per menu
// command, each a plain function of the session, the prompt and the parent
// window, and their registration in the main window's command table.

#include "common/commands/forms/command_table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace velto::common {
class Session;
}
namespace velto::db {
class Database;
}

namespace velto::ui {
class Prompt;
}

namespace velto::setup {

class CompanyDirectory;

struct SetupCommandContext {
    common::Session& session;
    ui::Prompt& prompt;
    QWidget* parent = nullptr;
    CompanyDirectory* companies = nullptr;   // the copy from another company needs it
    bool periodLocked = false;               // the session's period is locked
};

using SetupCommand = std::function<void(SetupCommandContext&)>;

// The code-table menu commands: menu key, category and title.
struct CodeTableCommand {
    const char* menuKey;
    const char* category;
    const char* title;
};
const QList<CodeTableCommand>& CodeTableCommands();

// By menu key: "Profiles", "PayPeriodPayGroup1", "AllowanceDeductionTable1", "BankCodes1",
// "CopyTablesUtility1", "Schedule" and every code-table command.
const QHash<QString, SetupCommand>& SetupCommands();

// What the set-up commands reach outside the set-up, handed in by the
// program.
struct SetupCommandHooks {
    // The installation's companies (the copy from another company and the
    // supervisor set-up read them).
    std::shared_ptr<CompanyDirectory> companies;
    // Whether the session's period is locked (the allowance table and the
    // salary schedule then only show).
    std::function<bool(common::Session& session)> periodLocked;
    // The installation's shared-folder database, where the supervisor list
    // lives.
    std::function<std::unique_ptr<db::Database>()> openSharedFolder;
};

// Every command of SetupCommands() under its menu key, the supervisor
// set-up ("SupervisorSetup1") and the code form that the code-table items
// of the main window reach with category and title ("TFormCode", checked
// with the right of the item that runs it).
void RegisterSetupCommands(shell::CommandTable& commands, SetupCommandHooks hooks);

} // namespace velto::setup
