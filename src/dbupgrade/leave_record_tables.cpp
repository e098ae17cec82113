// Companies made before the leave records were complete: the tables they
// lack, the columns their leave tables lack, and the paternity rule of the
// leave set-up, which such companies hold in a date column.

#include "dbupgrade/upgrade_chain.h"

#include "dbupgrade/schema_ops.h"
#include "dbupgrade/schema_primitives.h"
#include "dbupgrade/version_steps.h"
#include "leave/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

namespace velto::dbupgrade {

bool LeaveRecordTables(UpgradeContext& ctx)
{
    leave::registerTables();
    const db::Catalogue& cat = db::Catalogue::instance();
    bool changed = false;
    for (const QString& name : leave::LeaveRecordTables()) {
        const db::TableDef& def = cat.get(name);
        if (!UpgradeTableExists(ctx.db, name)) {
            ctx.db.createTable(def);
            changed = true;
            continue;
        }
        for (const db::ColumnDef& c : def.columns()) {
            if (ctx.db.columnExists(name, c.name)) continue;
            ctx.db.addColumn(name, c);
            changed = true;
        }
    }

    // The rule is a letter ("G", "I"); a date column never held one. The
    // logon step that first added the column set "I" on every row, so the
    // rows get that value here too.
    const QString leaveset = QStringLiteral("LEAVESET"), column = QStringLiteral("PATERNITY_EXPIRY_DATE");
    if (UpgradeTableExists(ctx.db, leaveset)) {
        for (const db::ColumnInfo& c : ctx.db.columnInfo(leaveset)) {
            if (c.name.compare(column, Qt::CaseInsensitive) != 0 || c.type == 'C') continue;
            db::Transaction tx(ctx.db);
            db::Query::run(ctx.db, QStringLiteral("UPDATE LEAVESET SET PATERNITY_EXPIRY_DATE = NULL"));
            redeclareColumn(ctx.db, leaveset, db::ColumnDef(column, 'C', 1));
            db::Query::run(ctx.db, QStringLiteral("UPDATE LEAVESET SET PATERNITY_EXPIRY_DATE = 'I'"));
            tx.commit();
            changed = true;
            break;
        }
    }
    return changed;
}

// A leave table whose rows are looked up by their identity column alone
// keeps an index on it; PostgreSQL gives an identity column none of its
// own, so companies made before the index was declared get it here.
bool LeaveIdentityIndexes(UpgradeContext& ctx)
{
    leave::registerTables();
    const db::Catalogue& cat = db::Catalogue::instance();
    bool changed = false;
    for (const QString& name : leave::LeaveRecordTables()) {
        if (!UpgradeTableExists(ctx.db, name))
            continue;
        const db::TableDef& def = cat.get(name);
        for (const db::ColumnDef& c : def.columns()) {
            if (c.type != '+')
                continue;
            const db::IndexDef* ix = def.index(db::IdentityIndexDef(c.name).name);
            if (!ix || ix->columns != QStringList{c.name} || !ctx.db.columnExists(name, c.name)
                || !ctx.db.indexColumns(name, ix->name).isEmpty())
                continue;
            ctx.db.createIndexes(db::TableDef(name, QList<db::ColumnDef>{}, QList<db::IndexDef>{*ix}));
            changed = true;
        }
    }
    return changed;
}

} // namespace velto::dbupgrade
