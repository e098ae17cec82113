#pragma once
// The command table of the main window: every menu item and button runs
// through it. A subsystem whose form a command opens registers the command
// at program start; until then the window shows the command disabled with
// its caption.

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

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

class CommandTable {
public:
    // Registers (or replaces) the command of an item name.
    void registerCommand(const QString& name, CommandHandler handler);
    bool has(const QString& name) const { return handlers_.contains(name); }
    // Runs the registered command; false when none is registered.
    bool run(const QString& name, CommandContext& ctx) const;

private:
    QHash<QString, CommandHandler> handlers_;
};

// The message of the view-only gate of the "Leave Setup", "HR Setup" and
// "Utility" buttons (empty when the button may open its menu).
QString ButtonGateMessage(const QString& buttonName, const common::Session& s);

} // namespace velto::shell
