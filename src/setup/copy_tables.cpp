/*
 * Replaces the chosen set-up tables of the target company with the source company's rows, inside
 * one transaction on the target. RTABLE goes along with either choice, and the TRNNO counter is
 * set from ALLOWNCE at the end, once the copied rows are in place.
 */
#include "setup/copy_tables.h"

#include "common/audit/audit.h"
#include "common/sql/dictionary_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::setup {

void CopySetupTables(db::Database& source, db::Database& target, common::AuditActionTable& actions,
                     const common::UserContext& user, const common::PeriodContext& period,
                     const CopyTablesChoice& choice, ui::Progress* progress)
{
    if (!choice.any()) return;
    // The copy runs to its end: without a window of its own, nothing stops it.
    ui::CountingProgress toTheEnd;
    ui::Progress& shown = progress ? *progress : toTheEnd;
    db::Transaction tx(target);
    QStringList tables;
    if (choice.allowances) tables << QStringLiteral("ALLOWNCE");
    if (choice.codes) tables << QStringLiteral("CODE");
    for (const QString& t : tables) {
        common::AppendAuditDet(actions, user, period, QStringLiteral("Copy Table : ") + t, QString());
        common::CopyTableBetween(source, target, t, shown);
    }
    common::CopyTableBetween(source, target, QStringLiteral("RTABLE"), shown);
    db::Value largest;
    // Read from the target after the copy; with just the codes chosen, it is the largest number of
    // the allowances already there.
    common::SqlScalarValue(target, QStringLiteral("SELECT MAX(TRNNO) AS LARGEST FROM ALLOWNCE"), QStringLiteral("LARGEST"), largest);
    const qint64 top = largest.asInt();
    // The counter table may have no row yet: an update that touches none is followed by the
    // insert.
    if (db::Query::run(target, QStringLiteral("UPDATE TRNNO SET TRNNO = :N"), {{QStringLiteral("N"), top}}) == 0)
        db::Query::run(target, QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (:N)"), {{QStringLiteral("N"), top}});
    tx.commit();
}

} // namespace velto::setup
