#include "payslip/payslip_pay_date.h"

#include "payslip/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payslip {

QDate LoadPayslipPayDate(db::Database& db, const QString& period)
{
    if (!db.tableExists(QStringLiteral("PAYSLIP_PAYDATE")))
        return {};
    return db::Query::scalar(db, QStringLiteral("SELECT PAY_DATE FROM PAYSLIP_PAYDATE WHERE PERIOD = :P"),
                             {{QStringLiteral("P"), period}})
        .asDate();
}

void SavePayslipPayDate(db::Database& db, const QString& period, QDate payDate)
{
    if (!payDate.isValid())
        return;
    EnsurePayslipTable(db, QStringLiteral("PAYSLIP_PAYDATE"));
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM PAYSLIP_PAYDATE WHERE PERIOD = :P"), {{QStringLiteral("P"), period}});
    db::Query::run(db, QStringLiteral("INSERT INTO PAYSLIP_PAYDATE (PERIOD, PAY_DATE) VALUES (:P, :D)"),
                   {{QStringLiteral("P"), period}, {QStringLiteral("D"), payDate}});
    tx.commit();
}

} // namespace velto::payslip
