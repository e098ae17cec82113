/*
 * Replaces the BANKTRX rows of one employee's record with the allotment its items call for.
 * PostBankAllotmentRows finds the "$ALLOT" item, reads the accounts if there is one, and lets
 * PlanBankAllotment decide. Old rows are removed before the decision is carried out, so new rows
 * are inserted into an empty record.
 */
#include "payengine/bank_allotment_passes.h"

#include "payengine/bank_allotment.h"
#include "payengine/item_steps.h"
#include "payengine/employee_pay.h"
#include "payengine/run_row_presence.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

using payengine::AllotmentAccount;
using payengine::BankAllotmentPlan;

std::optional<Money> allotmentItem(db::Database& db, const EmployeeInputs& in, const ItemSteps* items)
{
    // The rows held are in code, NO, RID order, as the read below takes them.
    if (const QList<payengine::PayItem>* held = items ? items->heldItems(in) : nullptr) {
        for (const payengine::PayItem& item : *held)
            if (item.code == QLatin1String(payengine::kBankAllotmentCode))
                return item.amount;
        // The held list is final: if the item is not in it, the record has none and the table is
        // not asked.
        return std::nullopt;
    }
    db::Query q(db, QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                   "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
    q.bind(QStringLiteral("PERIOD"), in.key.Period).bind(QStringLiteral("CYCLE"), in.key.RunCode);
    q.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("CODE"), QLatin1String(payengine::kBankAllotmentCode));
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.money(QStringLiteral("AMOUNT"));
}

QList<AllotmentAccount> allotmentAccounts(db::Database& db, const RecordKey& key)
{
    QList<AllotmentAccount> accounts;
    // Without this column there are no accounts, so their sum is zero and an "$ALLOT" item other
    // than zero ends as a mismatch.
    if (!db.columnExists(QStringLiteral("EMP_BNK"), QStringLiteral("ALLOT_AMOUNT")))
        return accounts;
    db::Query q(db, QStringLiteral("SELECT TRXID, ALLOT_AMOUNT FROM EMP_BNK WHERE EMP_CODE=:EMPCODE ORDER BY EMP_CODE, RID"));
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode);
    for (q.open(); !q.eof(); q.next())
        accounts.append({q.integer(QStringLiteral("TRXID")), q.money(QStringLiteral("ALLOT_AMOUNT"))});
    return accounts;
}

void removeRows(db::Database& db, const RecordKey& key)
{
    db::Query::write(db, QStringLiteral("DELETE FROM BANKTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                   {{QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("PERIOD"), key.Period},
                    {QStringLiteral("CYCLE"), key.RunCode}});
}

} // namespace

void PostBankAllotmentRows(EmployeeServices& env, const EmployeeInputs& in, const ItemSteps* items)
{
    db::Database& db = env.database();
    // A database without a BANKTRX table has nothing to maintain.
    if (db.columnInfo(QStringLiteral("BANKTRX")).isEmpty())
        return;
    const std::optional<Money> item = allotmentItem(db, in, items);
    // Without an item the plan is Remove whatever the accounts hold, so they are not read.
    const BankAllotmentPlan plan = payengine::PlanBankAllotment(item, item ? allotmentAccounts(db, in.key) : QList<AllotmentAccount>());
    // The run's earlier rows of the employee go; none is the usual case.
    if (env.bankAllotmentRows().hasAny(env.record()))
        removeRows(db, in.key);
    switch (plan.action) {
    case BankAllotmentPlan::Action::Remove:
        return;
    case BankAllotmentPlan::Action::Mismatch:
        // A mismatch is only logged; the employee's computation continues without bank rows.
        env.LogMessage(QStringLiteral("Employee# ") + in.key.EmpCode
                      + QStringLiteral(" $ALLOT amount is not tally with Bank allotmant amount!"));
        return;
    case BankAllotmentPlan::Action::Write:
        break;
    }
    db::Query insert(db, QStringLiteral("INSERT INTO BANKTRX (EMPCODE, PERIOD, CYCLE, TRXID, BANK_AMT) "
                                        "VALUES (:EMPCODE, :PERIOD, :CYCLE, :TRXID, :AMOUNT)"));
    // Every account gets a row, including one whose allotment is zero.
    for (const AllotmentAccount& a : plan.rows) {
        insert.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("PERIOD"), in.key.Period);
        insert.bind(QStringLiteral("CYCLE"), in.key.RunCode).bind(QStringLiteral("TRXID"), a.trxId);
        insert.bind(QStringLiteral("AMOUNT"), a.allotAmount.toDouble());
        insert.exec();
    }
}

} // namespace velto::payrun
