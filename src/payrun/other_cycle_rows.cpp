#include "payrun/other_cycle_rows.h"

#include "payrun/employee_window.h"
#include "payrun/pay_computation.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

namespace velto::payrun {

namespace {

// One row per employee and table that has rows of another cycle. The
// window's own writes do not throw the answer away (the run writes its own
// cycle all the time and that changes nothing here); a rollback, a new
// batch transaction or noteOtherCycleWrite do. The window's range of codes
// bounds a plan that reads the period's rows to its employees'.
QString otherCycleSql(const db::Database& db)
{
    const QString range = WindowCodeRange(db, QStringLiteral("EMPCODE"));
    QStringList parts;
    const char* const tables[3][2] = {{"P_HTRX", "H"}, {"P_DTRXAW", "A"}, {"YTDEMPL", "Y"}};
    for (const auto& t : tables)
        parts << QStringLiteral("SELECT DISTINCT EMPCODE, '%2' AS T FROM %1 WHERE PERIOD=:PERIOD AND CYCLE<>:CYCLE AND ")
                         .arg(QLatin1String(t[0]), QLatin1String(t[1]))
                     + range + QStringLiteral("EMPCODE IN (:WINDOW)");
    return parts.join(QLatin1String(" UNION "));
}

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
    : rows_(db, otherCycleSql(db), QStringLiteral("EMPCODE"), {})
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
