/*
 * Compares the allotted total with the sum of the employee's accounts and decides what happens to
 * the bank rows.
 */
#include "payengine/bank_allotment.h"

namespace velto::payengine {

Money SumAllotments(const QList<AllotmentAccount>& accounts)
{
    Money total;
    for (const AllotmentAccount& a : accounts)
        total += a.allotAmount;
    return total;
}

BankAllotmentPlan PlanBankAllotment(std::optional<Money> allotItem, const QList<AllotmentAccount>& accounts)
{
    BankAllotmentPlan plan;
    plan.accountsTotal = SumAllotments(accounts);
    if (!allotItem)
        return plan;
    plan.allotted = allotItem->abs();
    // The amounts must match exactly: an item of -500 agrees with accounts of 300 and 200, but not
    // with 300 and 199.99.
    if (plan.allotted != plan.accountsTotal) {
        plan.action = BankAllotmentPlan::Action::Mismatch;
        return plan;
    }
    plan.action = BankAllotmentPlan::Action::Write;
    plan.rows = accounts;
    return plan;
}

} // namespace velto::payengine
