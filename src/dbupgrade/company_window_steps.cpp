// The company window's own logon steps: the 2017 leave set-up columns and
// the move of the stored passwords into their stored form.

#include "dbupgrade/upgrade_chain.h"

#include "dbupgrade/schema_primitives.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/password_change.h"
#include "shell/tables.h"

namespace velto::dbupgrade {

namespace {

const QString kSolution = QStringLiteral(
    "\n\r\n\rSolution\n\rPlease request all users to logout from LV8 Application or stop the e-module services for a moment.");
const QString kNote = QStringLiteral("\n\r\n\rNote\n\rYou can continue running the application.")
    + QStringLiteral("System will attempt to perform the update on next login..");
const QString kLeaveset = QStringLiteral("LEAVESET");
const QString kLeavesetFin = QStringLiteral("LEAVESET_FIN");

bool addLeaveColumn(UpgradeContext& ctx, const QString& table, const QString& column, const char* errorId)
{
    return AlterTableField(ctx, table, column, QStringLiteral("C"), QStringLiteral("1"), false, kSolution,
                           kNote, QString::fromLatin1(errorId));
}

// Widens a text column to at least the width; never narrows it.
bool widenColumn(UpgradeContext& ctx, const QString& table, const QString& column, int width)
{
    for (const db::ColumnInfo& c : ctx.db.columnInfo(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.type == 'C' && c.width >= width) return true;
    return AlterTableField(ctx, table, column, QStringLiteral("AS"), QString::number(width));
}

} // namespace

bool UPDATE_201707(UpgradeContext& ctx)
{
    if (!ctx.db.tableExists(kLeaveset) || ctx.db.columnExists(kLeaveset, QStringLiteral("LEAVE_ADJUSTMENT"))) return false;
    if (addLeaveColumn(ctx, kLeaveset, QStringLiteral("LEAVE_ADJUSTMENT"), "LV8_LOGON_1000"))
        db::Query::run(ctx.db, QStringLiteral("UPDATE LEAVESET SET LEAVE_ADJUSTMENT = 'F'"));
    if (!UpgradeTableExists(ctx.db, kLeavesetFin)) CreateLeaveSetFinTable(ctx.db);
    addLeaveColumn(ctx, kLeavesetFin, QStringLiteral("LEAVE_ADJUSTMENT"), "LV8_LOGON_1001");
    AlterTableField(ctx, QStringLiteral("EMP_BKDS"), QStringLiteral("USERID"), QStringLiteral("C"),
                    QStringLiteral("8"));
    return true;
}

bool UPDATE_201709(UpgradeContext& ctx)
{
    if (!ctx.db.tableExists(kLeaveset) || ctx.db.columnExists(kLeaveset, QStringLiteral("PATERNITY_EXPIRY_DATE")))
        return false;
    if (addLeaveColumn(ctx, kLeaveset, QStringLiteral("PATERNITY_EXPIRY_DATE"), "LV8_LOGON_1000"))
        db::Query::run(ctx.db, QStringLiteral("UPDATE LEAVESET SET PATERNITY_EXPIRY_DATE = 'I'"));
    addLeaveColumn(ctx, kLeavesetFin, QStringLiteral("PATERNITY_EXPIRY_DATE"), "LV8_LOGON_1001");
    return true;
}

bool UPDATE_CRYTOGRAPH(UpgradeContext& ctx)
{
    const QString paypara = QStringLiteral("PAYPARA"), flag = QStringLiteral("IS_CRYPTO");
    if (ctx.passwordMethod.compare(QLatin1String("Cryptograph"), Qt::CaseInsensitive) != 0) return false;
    if (ctx.db.columnExists(paypara, flag)) return false;
    const int width = qMax(20, shell::StoredPasswordWidth);
    // One transaction: the flag column marks the conversion as done, so it
    // exists only once every password is in its stored form; a failure
    // leaves the database as it was and the next logon tries again.
    db::Transaction tx(ctx.db);
    if (!widenColumn(ctx, QStringLiteral("PASS"), QStringLiteral("PASSWORD"), width)
        || !widenColumn(ctx, QStringLiteral("PAYPARA1"), QStringLiteral("MASTER"), width)
        || !AlterTableField(ctx, paypara, flag, QStringLiteral("L"), QStringLiteral("1")))
        return false;
    // Until now the values were kept as typed.
    const shell::PasswordHasher hasher(ctx.passwordHashLimits);
    shell::UpgradeStoredPasswords(ctx.db, QString(), hasher);
    db::Query::run(ctx.db, QStringLiteral("UPDATE PAYPARA SET IS_CRYPTO = :T"), {{QStringLiteral("T"), true}});
    tx.commit();
    return true;
}

} // namespace velto::dbupgrade
