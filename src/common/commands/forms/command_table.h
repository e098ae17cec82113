#pragma once
// The command table of the main window: every menu item and button runs
// through it. Each forms library registers its commands at program start
// from specs that carry the command's right; until a command is
// registered the window shows it disabled with its caption. It lives in the
// shared forms library, below every other, so that each registers its own;
// its names stay the main window's (velto::shell). The core side sees only
// the commands' names and rights (common/commands/command_rights.h).
//
// Running a command checks its right, whoever runs it (menu, button,
// shortcut, another form, the employee form's hooks): a user without it is
// refused with the system's message and nothing of the command runs.

#include "common/commands/command_rights.h"
#include "common/session/command_right.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// What a command receives when it runs.
struct CommandContext {
    common::Session& session;
    db::Database& db;
    ui::Prompt& prompt;
    QWidget* window = nullptr;         // the main window (parent of the forms)
    QString commandName;               // the item or button that ran it
    QVariantMap args;                  // values handed over to the form
};

using CommandHandler = std::function<void(CommandContext&)>;

// One command as its forms library declares it.
struct CommandSpec {
    QString menuKey;                   // the item or button that runs it
    // The right the user needs to run it; an empty key stands for the
    // menu key. By default the read right that enables the menu entry.
    common::MenuRight right;
    // The action line written around the command (empty: none), before
    // the form is made or after the command returns.
    QString auditText;
    bool auditBefore = false;
    // Only the installation's maintenance user runs it.
    bool maintenanceOnly = false;
    CommandHandler factory;            // makes, shows and releases the form
    // One form for many items (the code tables, the pages of the employee
    // record): the right checked is that of the item that runs it (the
    // context's command name), not the key of the command's own right.
    bool rightOfItem = false;
    // Its caption in the user screen's rights list where no menu item
    // names it (empty: the item's caption, else the key).
    QString caption;
};

class CommandTable {
public:
    // Registers (or replaces) a command.
    void add(CommandSpec spec);
    // A command whose right is the read right of its own menu key.
    void registerCommand(const QString& name, CommandHandler handler);

    // The maintenance user id of the installation: it holds every right
    // and runs the maintenance-only commands.
    void setMaintenanceUserId(const QString& id) { maintenanceUserId_ = id; }
    const QString& maintenanceUserId() const { return maintenanceUserId_; }

    bool has(const QString& name) const { return specs_.contains(name); }
    // Every registered name, sorted.
    QStringList names() const;
    const CommandSpec* find(const QString& name) const;
    // Every registered command's name and right, by name.
    std::vector<CommandRights> rights() const;
    // Whether the session's user may run the command (false also for a
    // name with no command).
    bool mayRun(const QString& name, const CommandContext& ctx) const;
    // The checks of run() alone: raises common::AccessDenied when the
    // session's user may not run the command (nothing for a name with no
    // command).
    void require(const QString& name, const CommandContext& ctx) const;
    // Runs the registered command after its checks; false when none is
    // registered. A refused right raises common::AccessDenied.
    bool run(const QString& name, CommandContext& ctx) const;

private:
    void check(const CommandSpec& spec, const CommandContext& ctx) const;

    QHash<QString, CommandSpec> specs_;
    QString maintenanceUserId_;
};

// Registers each spec of a list.
void RegisterCommands(CommandTable& table, const std::vector<CommandSpec>& specs);

} // namespace velto::shell
