#include "payengine/loan_repayments.h"

namespace velto::payengine {

Money LoanRepaymentOf(const LoanInstalment& row, const LoanRunOptions& opt)
{
    if (!row.adjustAmt1)
        return row.amount;
    const QString& run = opt.runCode;
    if (opt.specialRunsTakeInstalment && run == QLatin1String("S"))
        return row.amount;
    if (run != QLatin1String("E") && run != QLatin1String("M")) {
        if (run == QLatin1String("B") && !row.adjustAmt2.isZero())
            return row.adjustAmt2;
        if (run == QLatin1String("S") && !row.adjustAmt3.isZero())
            return row.adjustAmt3;
        return Money();
    }
    return !row.adjustAmt1->isZero() ? *row.adjustAmt1 : row.amount;
}

void PostLoanRepayments(PayItemStore& items, const RunKey& k, const QList<LoanInstalment>& rows,
                        const LoanRunOptions& opt)
{
    items.deleteByNo(k, LoanItemNo);
    for (const LoanInstalment& row : rows) {
        if (row.empNo != k.empCode)
            continue;
        if (opt.adjustmentForm) {
            if (row.period != k.period)
                continue;
            Money v;
            if (opt.runCode == QLatin1String("M"))
                v = row.adjustMid;
            else if (opt.runCode == QLatin1String("E"))
                v = row.adjustEnd;
            if (v.isZero())
                continue;
            // Rows of one code add up.
            const Money before = items.amountOf(k, row.allowCode).value_or(Money());
            items.setAmountAndNo(k, row.allowCode, before - v, LoanItemNo);
            continue;
        }
        const Money v = LoanRepaymentOf(row, opt);
        if (v.isZero())
            continue;
        // A later row of the same code replaces the earlier amount.
        items.setAmount(k, row.allowCode, -v, LoanItemNo);
    }
}

} // namespace velto::payengine
