#pragma once
// Fixed-amount allotments of the nett pay to several bank accounts: the
// record's "$ALLOT" item carries the total allotted (its sign does not
// matter), the employee's bank rows (EMP_BNK) the amount each account
// takes. The record gets one BANKTRX row per account when the two agree.

#include "platform/money.h"

#include <QList>
#include <optional>

namespace velto::payengine {

// The item code whose amount is the total allotted.
inline constexpr char kBankAllotmentCode[] = "$ALLOT";

// One bank row of the employee, in the order of the employee's accounts.
struct AllotmentAccount {
    qint64 trxId = 0;
    Money allotAmount;
};

struct BankAllotmentPlan {
    enum class Action {
        Write,     // the record's rows become one per account
        Remove,    // no "$ALLOT" item: the record has no allotment rows
        Mismatch,  // the item and the accounts disagree
    };
    Action action = Action::Remove;
    QList<AllotmentAccount> rows;   // Write: the rows to hold
    Money allotted;                 // |"$ALLOT"|
    Money accountsTotal;            // sum of the accounts' allotments
};

// The sum of the accounts' allotments, each as a money value.
Money SumAllotments(const QList<AllotmentAccount>& accounts);

// What the record's allotment rows become: allotItem is the AMOUNT of the
// record's "$ALLOT" item (none: the record has no such item).
BankAllotmentPlan PlanBankAllotment(std::optional<Money> allotItem, const QList<AllotmentAccount>& accounts);

} // namespace velto::payengine
