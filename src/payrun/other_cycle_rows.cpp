#include "payrun/other_cycle_rows.h"

#include "payrun/pay_computation.h"
#include "platform/db/value.h"

namespace velto::payrun {

namespace {

// One row per employee and table that has rows of another cycle. The
// window's own writes do not throw the answer away (the run writes its own
// cycle all the time and that changes nothing here); a rollback, a new
// batch transaction or noteOtherCycleWrite do. The window's range of codes
// bounds a plan that reads the period's rows to its employees'.
const char* const kSql =
    "SELECT DISTINCT EMPCODE, 'H' AS T FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE<>:CYCLE "
    "AND EMPCODE>=:FIRST_OF_WINDOW AND EMPCODE<=:LAST_OF_WINDOW AND EMPCODE IN (:WINDOW) "
    "UNION SELECT DISTINCT EMPCODE, 'A' AS T FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE<>:CYCLE "
    "AND EMPCODE>=:FIRST_OF_WINDOW AND EMPCODE<=:LAST_OF_WINDOW AND EMPCODE IN (:WINDOW) "
    "UNION SELECT DISTINCT EMPCODE, 'Y' AS T FROM YTDEMPL WHERE PERIOD=:PERIOD AND CYCLE<>:CYCLE "
    "AND EMPCODE>=:FIRST_OF_WINDOW AND EMPCODE<=:LAST_OF_WINDOW AND EMPCODE IN (:WINDOW)";

QString tagOf(OtherCycleRows::Table t)
{
    switch (t) {
    case OtherCycleRows::Table::Header: return QStringLiteral("H");
    case OtherCycleRows::Table::Items: return QStringLiteral("A");
    case OtherCycleRows::Table::Ytd: return QStringLiteral("Y");
    }
    return QString();
}

} // namespace

OtherCycleRows::OtherCycleRows(db::Database& db)
    : rows_(db, QString::fromLatin1(kSql), QStringLiteral("EMPCODE"), {})
{
}

bool OtherCycleRows::mayHave(const PayComputation& pc, Table table)
{
    if (!pc.RunEmployees.serves(pc.EmpCode))
        return true;
    rows_.bind(QStringLiteral("PERIOD"), pc.Period).bind(QStringLiteral("CYCLE"), pc.RunCode);
    const QString tag = tagOf(table);
    for (const SetupRow& row : rows_.rowsOf(pc.RunEmployees, pc.EmpCode))
        if (row.text(QStringLiteral("T")) == tag)
            return true;
    return false;
}

} // namespace velto::payrun
