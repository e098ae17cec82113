#include "demo_bonus.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

void SeedDemoBonus(db::Database& db, const DemoMonths& months)
{
    const QString y = QString::number(months.year);
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE='BONUS'"),
                          {{QStringLiteral("Y"), y}})
            .asInt()
        > 0)
        return;
    db::Transaction t(db);
    // A bonus is an additional wage for CPF.
    db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                      "VALUES (:Y, 'BONUS', 'Annual bonus', 'A', 'F')"),
                   {{QStringLiteral("Y"), y}});
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM BOTABLE")).asInt() == 0) {
        // One month of base salary, whatever the service, paid separately.
        const int month = months.demoPeriod.mid(4, 2).toInt();
        db::Query::run(db, QStringLiteral("INSERT INTO BOTABLE (CODE, [YEAR], [MONTH], YEAR2, MONTH2, FACTOR, "
                                          "BONUS_PAYMENT, BONUS_AMT, NPUP, BONUS_PERIOD, BONUS_CALC_MTH, CLDR_PRD_MTH, "
                                          "ROUNDING, UNIONTABLE) VALUES ('BONUS', :Y, :M, :Y, :M, 1, 2, 0, 3, 3, 4, 1, "
                                          "1, 'F')"),
                       {{QStringLiteral("Y"), months.year}, {QStringLiteral("M"), month}});
    }
    t.commit();
}

} // namespace velto::app
