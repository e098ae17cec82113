#pragma once
// The set-up forms as the main window opens them: one entry per menu
// command, each a plain function of the session, the prompt and the parent
// window.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace velto::common {
class Session;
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

} // namespace velto::setup
