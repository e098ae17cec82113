#include "setup/copy_tables.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QSet>

namespace velto::setup {

void CopyTableBetween(db::Database& source, db::Database& target, const QString& table, ui::Progress* progress)
{
    QSet<QString> targetCols;
    for (const db::ColumnInfo& c : target.columnInfo(table)) targetCols.insert(c.name.toUpper());
    QStringList cols;
    for (const db::ColumnInfo& c : source.columnInfo(table)) {
        const QString n = c.name.toUpper();
        if (n != QLatin1String("RID") && targetCols.contains(n)) cols << n;
    }
    if (progress) progress->start(0, QStringLiteral("Copy Data in progress!"));
    db::Query::run(target, QStringLiteral("DELETE FROM %1").arg(target.dialect().quote(table)));
    QStringList srcQuoted, dstQuoted, params;
    for (const QString& c : cols) {
        srcQuoted << source.dialect().quote(c);
        dstQuoted << target.dialect().quote(c);
        params << QStringLiteral(":C_") + c;
    }
    db::Query read(source, QStringLiteral("SELECT %1 FROM %2 ORDER BY RID").arg(srcQuoted.join(QStringLiteral(", ")), source.dialect().quote(table)));
    db::Query write(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(target.dialect().quote(table), dstQuoted.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (read.open(); !read.eof(); read.next()) {
        for (int i = 0; i < cols.size(); ++i) write.bind(QStringLiteral("C_") + cols[i], read.value(i));
        write.exec();
        if (progress) progress->step();
    }
    if (progress) progress->end();
}

void CopySetupTables(db::Database& source, common::Session& session, const CopyTablesChoice& choice, ui::Progress* progress)
{
    if (!choice.any()) return;
    db::Database& target = session.database();
    db::Transaction tx(target);
    QStringList tables;
    if (choice.allowances) tables << QStringLiteral("ALLOWNCE");
    if (choice.codes) tables << QStringLiteral("CODE");
    for (const QString& t : tables) {
        common::AppendAuditDet(session.auditTables().TableAuditHD, session, QStringLiteral("Copy Table : ") + t, QString());
        CopyTableBetween(source, target, t, progress);
    }
    CopyTableBetween(source, target, QStringLiteral("RTABLE"), progress);
    const qint64 top = db::Query::scalar(target, QStringLiteral("SELECT MAX(TRNNO) FROM ALLOWNCE")).asInt();
    if (db::Query::run(target, QStringLiteral("UPDATE TRNNO SET TRNNO = :N"), {{QStringLiteral("N"), top}}) == 0)
        db::Query::run(target, QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (:N)"), {{QStringLiteral("N"), top}});
    tx.commit();
}

} // namespace velto::setup
