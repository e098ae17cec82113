#pragma once
// Small helpers the version steps share: a list of column changes, the
// marker gates, and guarded blocks whose errors are shown and passed over.

#include "dbupgrade/schema_primitives.h"
#include "dbupgrade/upgrade_chain.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace velto::dbupgrade::steps {

struct ColumnChange {
    const char* table;
    const char* column;
    const char* letter;
    const char* size;
    bool encrypted = false;
};

// Applies the changes in order; a failing change is shown by AlterTableField
// and the next one goes on. True when any column was added.
inline bool applyColumns(UpgradeContext& ctx, std::initializer_list<ColumnChange> changes)
{
    bool added = false;
    for (const ColumnChange& c : changes) {
        const QString t = QString::fromLatin1(c.table), col = QString::fromLatin1(c.column);
        const bool had = !ctx.db.tableExists(t) || ctx.db.columnExists(t, col);
        AlterTableField(ctx, t, col, QString::fromLatin1(c.letter), QString::fromLatin1(c.size), c.encrypted);
        if (!had && ctx.db.columnExists(t, col)) added = true;
    }
    return added;
}

inline Money minorVersion(db::Database& db)
{
    return ReadDatabaseVersion(db, QStringLiteral("MINOR_VERSION"));
}

// A marker value such as 9.22 from its hundredths.
constexpr Money marker(qint64 hundredths)
{
    return Money::fromRaw(hundredths * 100);
}

// Runs a statement on a table that the database may not have yet (tables
// of subsystems built later are passed over).
inline void runOn(db::Database& db, const QString& table, const QString& sql,
                  std::initializer_list<std::pair<QString, db::Value>> params = {})
{
    if (db.tableExists(table)) db::Query::run(db, sql, params);
}

// A guarded block: an error is shown with the given tail and ends the block.
inline bool guarded(ui::Prompt& prompt, const std::function<void()>& block, const QString& tail = QString())
{
    try {
        block();
        return true;
    } catch (const Error& e) {
        prompt.error(e.message() + tail);
        return false;
    }
}

} // namespace velto::dbupgrade::steps
