/*
 * Reads and changes the rows of the DIEM table with SQL whose values are bound as parameters. The
 * write flag given at construction is tested at the start of save and remove, before their SQL
 * runs, while rows stays open to a read-only user. One save call serves both new and stored rows,
 * told apart by the RID.
 */
#include "module/maintenance/diem_table.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::module {

DiemTable::DiemTable(db::Database& db, bool mayWrite) : db_(db), write_(mayWrite) {}

void DiemTable::requireWrite() const
{
    if (!write_)
        throw InputError(QStringLiteral("Sorry, Access Denied!"));
}

QList<DiemRow> DiemTable::rows() const
{
    // RID as the second sort key keeps rows that share a code in a fixed order.
    db::Query q(db_, QStringLiteral("SELECT RID, CODE, DESCR, RATE FROM DIEM ORDER BY CODE, RID"));
    QList<DiemRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESCR")),
                    q.money(QStringLiteral("RATE"))});
    return out;
}

qint64 DiemTable::save(const DiemRow& row)
{
    requireWrite();
    // The limit itself is refused at both ends, so 99999.99 passes and 100000 does not. Comparing
    // the rate with itself rounded to two decimals refuses 12.345.
    const Money limit = Money::fromUnits(100000);
    if (row.rate >= limit || row.rate <= -limit || row.rate != row.rate.mul(1.0, 2))
        throw InputError(QStringLiteral("Invalid rate : ") + row.rate.toString(4));
    if (row.rid == 0) {
        db::Query q(db_, QStringLiteral("INSERT INTO DIEM (CODE, DESCR, RATE) VALUES (:C, :D, :R)") + db::Query::returningRid(db_));
        q.bind(QStringLiteral("C"), row.code.trimmed()).bind(QStringLiteral("D"), row.descr).bind(QStringLiteral("R"), row.rate);
        return q.execInsert()->value();
    }
    db::Query::run(db_, QStringLiteral("UPDATE DIEM SET CODE = :C, DESCR = :D, RATE = :R WHERE RID = :I"),
                   {{QStringLiteral("C"), row.code.trimmed()},
                    {QStringLiteral("D"), row.descr},
                    {QStringLiteral("R"), row.rate},
                    {QStringLiteral("I"), row.rid}});
    return row.rid;
}

void DiemTable::remove(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, QStringLiteral("DELETE FROM DIEM WHERE RID = :R"), {{QStringLiteral("R"), rid}});
}

} // namespace velto::module
