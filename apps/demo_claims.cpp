#include "demo_claims.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

void SeedDemoClaims(db::Database& db, const DemoMonths& months)
{
    const QString y = QString::number(months.year);
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE='MEDCLM'"),
                          {{QStringLiteral("Y"), y}})
            .asInt()
        > 0)
        return;
    db::Transaction t(db);
    // Medical claims are reimbursed outside CPF.
    db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES (:Y, 'MEDCLM', "
                                      "'Medical claim', 'N')"),
                   {{QStringLiteral("Y"), y}});
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET LINK_CLAIM='T' WHERE [YEAR]=:Y"), {{QStringLiteral("Y"), y}});
    // D003's clinic visit early in the demo month, approved two days later,
    // to be paid with the month's pay.
    const QDate visit = QDate(months.demoPeriod.left(4).toInt(), months.demoPeriod.mid(4, 2).toInt(), 3);
    db::Query::run(db, QStringLiteral("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, VISIT_DATE, CLAIM_AMOUNT, "
                                      "EMPLOYER_AMOUNT, EMPLOYER_PERCENT, CLAIM_APPROVED, APPROVED_DATE, IS_ALLOWANCE, "
                                      "ALLW_DED_CODE, PERIOD_TO_TRANSFER, CYCLE, CYEAR, REMARK) VALUES ('D003', 'GP', :V, :V, "
                                      "86.40, 86.40, 100, :T, :A, :T, 'MEDCLM', :P, 'E', :Y, 'Clinic visit')"),
                   {{QStringLiteral("V"), visit}, {QStringLiteral("T"), true}, {QStringLiteral("A"), visit.addDays(2)},
                    {QStringLiteral("P"), months.demoPeriod}, {QStringLiteral("Y"), y}});
    t.commit();
}

} // namespace velto::app
