#include "payrun/bank_allotment_passes.h"

#include "payengine/bank_allotment.h"
#include "payrun/item_steps.h"
#include "payrun/pay_computation.h"
#include "payrun/run_row_presence.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

using payengine::AllotmentAccount;
using payengine::BankAllotmentPlan;

std::optional<Money> allotmentItem(PayComputation& pc, const ItemSteps* items)
{
    // The rows held are in code, NO, RID order, as the read below takes them.
    if (const QList<payengine::PayItem>* held = items ? items->heldItems(pc) : nullptr) {
        for (const payengine::PayItem& item : *held)
            if (item.code == QLatin1String(payengine::kBankAllotmentCode))
                return item.amount;
        return std::nullopt;
    }
    db::Query q(pc.database(), QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                              "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
    q.bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CYCLE"), pc.key.RunCode);
    q.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("CODE"), QLatin1String(payengine::kBankAllotmentCode));
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.money(QStringLiteral("AMOUNT"));
}

QList<AllotmentAccount> allotmentAccounts(PayComputation& pc)
{
    QList<AllotmentAccount> accounts;
    db::Database& db = pc.database();
    if (!db.columnExists(QStringLiteral("EMP_BNK"), QStringLiteral("ALLOT_AMOUNT")))
        return accounts;
    db::Query q(db, QStringLiteral("SELECT TRXID, ALLOT_AMOUNT FROM EMP_BNK WHERE EMP_CODE=:EMPCODE ORDER BY EMP_CODE, RID"));
    q.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode);
    for (q.open(); !q.eof(); q.next())
        accounts.append({q.integer(QStringLiteral("TRXID")), q.money(QStringLiteral("ALLOT_AMOUNT"))});
    return accounts;
}

void removeRows(PayComputation& pc)
{
    db::Query::write(pc.database(), QStringLiteral("DELETE FROM BANKTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                   {{QStringLiteral("EMPCODE"), pc.key.EmpCode}, {QStringLiteral("PERIOD"), pc.key.Period},
                    {QStringLiteral("CYCLE"), pc.key.RunCode}});
}

} // namespace

void PostBankAllotmentRows(PayComputation& pc, const ItemSteps* items)
{
    db::Database& db = pc.database();
    if (db.columnInfo(QStringLiteral("BANKTRX")).isEmpty())
        return;
    const std::optional<Money> item = allotmentItem(pc, items);
    const BankAllotmentPlan plan = payengine::PlanBankAllotment(item, item ? allotmentAccounts(pc) : QList<AllotmentAccount>());
    // The run's earlier rows of the employee go; none is the usual case.
    if (pc.bankAllotmentRows().hasAny(pc))
        removeRows(pc);
    switch (plan.action) {
    case BankAllotmentPlan::Action::Remove:
        return;
    case BankAllotmentPlan::Action::Mismatch:
        pc.LogMessage(QStringLiteral("Employee# ") + pc.key.EmpCode
                      + QStringLiteral(" $ALLOT amount is not tally with Bank allotmant amount!"));
        return;
    case BankAllotmentPlan::Action::Write:
        break;
    }
    db::Query insert(db, QStringLiteral("INSERT INTO BANKTRX (EMPCODE, PERIOD, CYCLE, TRXID, BANK_AMT) "
                                        "VALUES (:EMPCODE, :PERIOD, :CYCLE, :TRXID, :AMOUNT)"));
    for (const AllotmentAccount& a : plan.rows) {
        insert.bind(QStringLiteral("EMPCODE"), pc.key.EmpCode).bind(QStringLiteral("PERIOD"), pc.key.Period);
        insert.bind(QStringLiteral("CYCLE"), pc.key.RunCode).bind(QStringLiteral("TRXID"), a.trxId);
        insert.bind(QStringLiteral("AMOUNT"), a.allotAmount.toDouble());
        insert.exec();
    }
}

} // namespace velto::payrun
