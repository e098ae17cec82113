#include "payengine/other_cycle_rows.h"

#include "payengine/employee_window.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

namespace velto::payrun {

namespace {

// The employee's rows of another cycle, by table: the items' code, NO and
// AMOUNT, the headers' sums' columns, the year-to-date rows' cycle. The
// window's own writes do not throw the answer away (the run writes its own
// cycle all the time and that changes nothing here); a rollback, a new
// batch transaction or noteOtherCycleWrite do. The window's range of codes
// bounds a plan that reads the period's rows to its employees'.
QString otherCycleSql(const db::Database& db)
{
    const QString where = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE<>:CYCLE AND ")
                          + WindowCodeRange(db, QStringLiteral("EMPCODE")) + QStringLiteral("EMPCODE IN (:WINDOW)");
    return QStringLiteral("SELECT EMPCODE, 'A' AS T, CYCLE, ALLW_DED_CODE AS CODE, [NO] AS N, AMOUNT AS V1, NULL AS V2, "
                          "NULL AS V3, RID FROM P_DTRXAW")
           + where
           + QStringLiteral(" UNION ALL SELECT EMPCODE, 'H' AS T, CYCLE, NULL AS CODE, NULL AS N, SDF AS V1, BASIC AS V2, "
                            "TOTAL_NPL AS V3, RID FROM P_HTRX")
           + where
           + QStringLiteral(" UNION ALL SELECT EMPCODE, 'Y' AS T, CYCLE, NULL AS CODE, NULL AS N, NULL AS V1, NULL AS V2, "
                            "NULL AS V3, RID FROM YTDEMPL")
           + where + QStringLiteral(" ORDER BY EMPCODE, T, CYCLE, CODE, RID");
}

OtherCycleRows::Table tableOfTag(QByteArrayView tag)
{
    return tag == "A" ? OtherCycleRows::Table::Items : tag == "H" ? OtherCycleRows::Table::Header : OtherCycleRows::Table::Ytd;
}

} // namespace

OtherCycleRows::OtherCycleRows(db::Database& db)
    : rows_(db, otherCycleSql(db), QStringLiteral("EMPCODE"), {},
            [](const db::Query& q) {
                Row r;
                r.table = tableOfTag(q.value(1).asString().toLatin1());
                r.cycle = q.value(2).asString();
                r.code = q.value(3).asString();
                const db::Value no = q.value(4);
                if (!no.isNull())
                    r.no = no.asInt();
                r.a = q.value(5).asMoney();
                r.b = q.value(6).asMoney();
                r.c = q.value(7).asMoney();
                return r;
            })
{
}

const QList<OtherCycleRows::Row>* OtherCycleRows::rowsOf(const RunRecord& record)
{
    if (!record.employees.serves(record.key.EmpCode))
        return nullptr;
    rows_.bind(QStringLiteral("PERIOD"), record.key.Period).bind(QStringLiteral("CYCLE"), record.key.RunCode);
    return &rows_.rowsOf(record.employees, record.key.EmpCode);
}

bool OtherCycleRows::mayHave(const RunRecord& record, Table table, const QString& cycle)
{
    const QList<Row>* rows = rowsOf(record);
    if (!rows)
        return true;
    for (const Row& row : *rows)
        if (row.table == table && (cycle.isNull() || row.cycle == cycle))
            return true;
    return false;
}

} // namespace velto::payrun
