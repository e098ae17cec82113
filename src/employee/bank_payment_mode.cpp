#include "employee/bank_payment_mode.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

#include <QStringList>

namespace velto::employee {

int OfferBankPaymentMode(db::Database& db, const QString& empNo, const QString& bankId, const PaymentModeContext& ctx,
                         ui::Prompt& prompt)
{
    if (bankId == QLatin1String("CHEQ") || bankId == QLatin1String("CASH") || bankId.isEmpty()
        || bankId.at(0) < QLatin1Char('1') || bankId.at(0) > QLatin1Char('9'))
        return 0;
    if (ctx.periodLocked || !ctx.payRecordRight || !db.tableExists(QStringLiteral("P_HTRX")))
        return 0;
    const QList<std::pair<QString, QString>> runs{
        {ctx.cycle, QStringLiteral("Payment mode in the modify record recorded as CASH/CHEQUE, Do you wish to change it to Bank payment?")},
        {QStringLiteral("S"), QStringLiteral("SPECIAL RUN recorded the payment as CASH/CHEQUE payment, Do you wish to change it to Bank payment?")},
        {QStringLiteral("B"), QStringLiteral("BONUS RUN recorded the payment as CASH/CHEQUE, Do you wish to change it to Bank payment?")}};
    const bool hasYtd = db.tableExists(QStringLiteral("YTDEMPL"));
    QStringList asked;
    int changed = 0;
    for (const auto& [cycle, question] : runs) {
        if (asked.contains(cycle))
            continue;
        asked << cycle;
        db::Query h(db, QStringLiteral("SELECT BANKAMT, NETT_WAGE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"));
        h.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), ctx.period).bind(QStringLiteral("C"), cycle);
        h.open();
        if (h.eof() || !h.money(QStringLiteral("BANKAMT")).isZero() || h.money(QStringLiteral("NETT_WAGE")).isZero())
            continue;
        h.close();
        if (!prompt.confirm(question))
            continue;
        db.begin();
        try {
            db::Query::run(db,
                           QStringLiteral("UPDATE P_HTRX SET BANKAMT = NETT_WAGE, CASHAMT = 0, CHEQAMT = 0 "
                                          "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"),
                           {{"E", empNo}, {"P", ctx.period}, {"C", cycle}});
            if (hasYtd)
                db::Query::run(db,
                               QStringLiteral("UPDATE YTDEMPL SET GRP_C_SHIFT = '0' WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"),
                               {{"E", empNo}, {"P", ctx.period}, {"C", cycle}});
        } catch (...) {
            db.rollback();
            throw;
        }
        db.commit();
        ++changed;
    }
    return changed;
}

} // namespace velto::employee
