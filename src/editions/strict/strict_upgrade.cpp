#include "editions/strict/strict_upgrade.h"

#include "dbupgrade/upgrade_chain.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/error.h"

namespace velto::editions::strict {

namespace {

const QString kMarker = QStringLiteral("UPDATE Pass");

void check(bool ok)
{
    if (!ok)
        throw dbupgrade::UpgradeStepFailed(kMarker, QStringLiteral(" Messaage : ") + kMarker);
}

} // namespace

int FieldSize(db::Database& db, const QString& table, const QString& field)
{
    if (!db.tableExists(table))
        throw Error(QStringLiteral("Table not found: ") + table);
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name.compare(field, Qt::CaseInsensitive) == 0)
            return c.width;
    throw Error(QStringLiteral("Field not found: ") + field);
}

bool AddStrictLogonColumns(dbupgrade::UpgradeContext& ctx)
{
    bool changed = false;
    const QString pass = QStringLiteral("PASS");
    if (!ctx.db.tableExists(QStringLiteral("USEPS"))) {
        ctx.db.createTable(db::Catalogue::instance().get(QStringLiteral("USEPS")));
        changed = true;
    }
    if (FieldSize(ctx.db, pass, QStringLiteral("PASS_NAME")) != 40) {
        check(dbupgrade::AlterTableField(ctx, pass, QStringLiteral("PASS_NAME"), QStringLiteral("AS"), QStringLiteral("40")));
        changed = true;
    }
    // One test for both columns: a database with WIN_ID is left as it is.
    if (!ctx.db.columnExists(pass, QStringLiteral("WIN_ID"))) {
        check(dbupgrade::AlterTableField(ctx, pass, QStringLiteral("WIN_ID"), QStringLiteral("C"), QStringLiteral("20")));
        check(dbupgrade::AlterTableField(ctx, pass, QStringLiteral("PWD_DEACTIVATED_DATE"), QStringLiteral("D"),
                                         QString()));
        changed = true;
    }
    return changed;
}

void AddStrictLogonSteps(dbupgrade::UpgradeChain& chain)
{
    dbupgrade::UpgradeStep step;
    step.name = QStringLiteral("AddStrictLogonColumns");
    step.run = [](dbupgrade::UpgradeContext& ctx) { return AddStrictLogonColumns(ctx); };
    chain.append(std::move(step));
}

} // namespace velto::editions::strict
