#include "demo_allotment.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

void SeedDemoBankAllotment(db::Database& db, const DemoMonths& months)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMP_ALW WHERE EMP_NO='D002' AND ALLOW_CODE='$ALLOT'")).asInt() > 0)
        return;
    const QString y = QString::number(months.year);
    db::Transaction t(db);
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE='$ALLOT'"),
                          {{QStringLiteral("Y"), y}})
            .asInt()
        == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                          "VALUES (:Y, '$ALLOT', 'Bank allotment', 'N', 'T')"),
                       {{QStringLiteral("Y"), y}});
    // Two accounts of fixed amounts; the salary account keeps the rest.
    for (const auto& [bank, branch, account, amount] : {std::tuple{"7171", "001", "0279876543", 300.0},
                                                        std::tuple{"7375", "001", "3519876543", 200.0}})
        db::Query::run(db, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, [PERCENT], AMOUNT, "
                                          "ALLOT_AMOUNT) VALUES ('D002', :B, :R, :A, 0, 0, :M)"),
                       {{QStringLiteral("B"), QLatin1String(bank)}, {QStringLiteral("R"), QLatin1String(branch)},
                        {QStringLiteral("A"), QLatin1String(account)}, {QStringLiteral("M"), amount}});
    db::Query::run(db, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, IS_RECURRING) "
                                      "VALUES ('D002', '$ALLOT', :A, 'T', 'T')"),
                   {{QStringLiteral("A"), Money::fromUnits(-500)}});
    t.commit();
}

} // namespace velto::app
