#pragma once
// The query commands of the main window: "Query Expert" (the query editor)
// and "Adhoc Query" (the ad-hoc list form), by the form names the main
// window runs, and the editor in profile mode for the user administration.

#include "common/commands/forms/command_table.h"

#include <QString>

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

namespace velto::employee {

struct QueryCommandSettings {
    QString maintenanceUserId;
    QString tempFolder;   // the maintenance user's copy of the listing's SQL goes here
};

// "TFormQuery" (the right of "Query Expert") and "TFormACQuery" (the right
// of "Adhoc Query"). After "Use Query" the session's employee query is the
// chosen one; the command leaves "statusText" (the editor) or "tag" (99
// after a kept ad-hoc list) and "condition" in its arguments. The argument
// "purpose" "CFG" runs the ad-hoc form for the approval-flow set-up.
void RegisterQueryCommands(shell::CommandTable& commands, const QueryCommandSettings& settings);

// The editor in named-query mode for the session; true when it left a
// query for the session (which then holds it).
bool EditSessionQueries(common::Session& session, db::Database& db, ui::Prompt& prompt,
                        const QueryCommandSettings& settings, QWidget* parent, QString* statusText = nullptr);

// The editor in profile mode: the user's login employee filter, or with
// hideWage his hide-wage list.
void EditQueryProfile(db::Database& db, const common::Session& session, ui::Prompt& prompt, const QString& userId,
                      bool hideWage, const QueryCommandSettings& settings, QWidget* parent);

} // namespace velto::employee
