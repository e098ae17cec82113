#pragma once
// The primitives every upgrade step uses: the column changer, the
// table-existence test, the version-marker writer, the global-change field
// registration and the progress text of the "System Update" window.
//
// Our company databases know their schema in the engine's own catalogue and
// are reached with one set of credentials, so the engine's administrative
// user, table passwords, table encryption and per-table grants of the
// original have no counterpart: the encrypted-table flags are accepted and
// change nothing.

#include "platform/money.h"

#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::dbupgrade {

// Adds a column, or declares an existing one again, by the system's type
// letters ("C", "AS", "$", "Z", "I", "L", "D", "T", "+", "B", "M") and a
// size text; "0" (or "AS") asks for an existing column to be declared again
// when its type or width differs. True when nothing failed, also when there
// was nothing to do or the table is missing; false after a failure, which is
// shown as the "Problem" message with the context texts and error id.
bool AlterTableField(db::Database& db, ui::Prompt& prompt, const QString& table, const QString& column,
                     const QString& typeLetter, const QString& size, bool encryptedTable = false,
                     const QString& contextText1 = QString(), const QString& contextText2 = QString(),
                     const QString& errorId = QString());

// Told of each table the upgrade opens: once before (opened false) and once
// after it is open (opened true); exclusive when the open is for a change
// of the table's columns.
using TableOpenTrace = std::function<void(const QString& table, bool opened, bool exclusive)>;

// As above, telling the trace (when there is one) which table it opens.
bool AlterTableField(const TableOpenTrace& trace, db::Database& db, ui::Prompt& prompt, const QString& table,
                     const QString& column, const QString& typeLetter, const QString& size,
                     bool encryptedTable = false, const QString& contextText1 = QString(),
                     const QString& contextText2 = QString(), const QString& errorId = QString());

// True when the table exists; any error counts as "no".
bool UpgradeTableExists(db::Database& db, const QString& table, bool passwordFlag = false);

// A version marker of `PAYPARA`, read as money; an empty value reads 0.
Money ReadDatabaseVersion(db::Database& db, const QString& column);
// Stores the value in the marker unless it holds it already.
void WriteDatabaseVersion(db::Database& db, const QString& column, Money value);

// Registers a column for the global-change screen: the `GTABLE` row of
// (number, table) gets the description and column (added when missing),
// and `GLOCHG` gets a row for the number when it has none.
void RegisterGlobalChangeField(db::Database& db, const QString& number, const QString& table,
                               const QString& column, const QString& description);

// One step text of the "System Update" window.
void ShowUpgradeStep(ui::Progress& window, const QString& text);

} // namespace velto::dbupgrade
