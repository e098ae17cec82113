#pragma once
// Loan instalments taken through the pay record. Loan items carry NO -99
// and are rebuilt by every loan step, so computing a record twice gives the
// same items.

#include "payengine/pay_item_store.h"

#include <QList>
#include <optional>

namespace velto::payengine {

inline constexpr int LoanItemNo = -99;

// One row of the run's loan dataset (the redemption row of a loan marked
// for transfer to pay).
struct LoanInstalment {
    QString empNo;
    QString allowCode;
    Money amount;                    // TOTAL_MONTHLY_PAY of the period
    // ADJUST_AMT1..3: end/mid-month, bonus and special-run amounts;
    // nullopt when the dataset has no such columns.
    std::optional<Money> adjustAmt1;
    Money adjustAmt2;
    Money adjustAmt3;
    // Adjustment form of one customer: the row's period and its mid-month
    // and end-of-month amounts.
    QString period;
    Money adjustMid;
    Money adjustEnd;
};

struct LoanRunOptions {
    QString runCode;
    bool specialRunsTakeInstalment = false; // special runs take the instalment itself
    bool adjustmentForm = false; // customer whose loan rows carry mid/end adjustments
};

// The repayment of one row in a run of the standard form (0: nothing).
Money LoanRepaymentOf(const LoanInstalment& row, const LoanRunOptions& opt);

// Deletes the employee's loan items and posts the repayments of the rows
// that belong to the employee (rows of other employees are passed over).
void PostLoanRepayments(PayItemStore& items, const RunKey& k, const QList<LoanInstalment>& rows,
                        const LoanRunOptions& opt);

} // namespace velto::payengine
