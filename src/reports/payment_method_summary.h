#pragma once
// How the login period's pay is paid out, for the monthly payroll
// registers: by cheque, in cash, by bank, held back in other ways, negative
// and zero pay, each an amount and a head count, for the company and for
// each department (or cost centre) in the user's P_HIST3 rows. It always
// works on the login period, whatever the register's period range.

#include "reports/register_selection.h"

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

struct PaymentTotals {
    Money cashAmount, otherAmount, chequeAmount, bankAmount, negativeAmount, zeroAmount;
    int cashCount = 0, otherCount = 0, chequeCount = 0, bankCount = 0, negativeCount = 0, zeroCount = 0;
    bool cancelled = false;   // the user stopped a pass: the figures cover the rows seen

    Money totalAmount() const { return cashAmount + otherAmount + chequeAmount + bankAmount + negativeAmount + zeroAmount; }
    int totalCount() const { return cashCount + otherCount + chequeCount + bankCount + negativeCount + zeroCount; }
};

// One group's row of P_HIST3 as the registers print it.
struct GroupPayment {
    Money cheque, cash, other, bank, negative, zero;            // COL_VAL1..COL_VAL5, COL_VAL11
    int chequeN = 0, cashN = 0, otherN = 0, bankN = 0, negativeN = 0, zeroN = 0;   // COL_VAL6..COL_VAL10, COL_VAL12
    Money totalAmount() const { return cheque + cash + other + bank + negative + zero; }
    int totalCount() const { return chequeN + cashN + otherN + bankN + negativeN + zeroN; }
};

// The P_HIST3 cycle rule of the cash and cheque pass: the cycles of the
// dialog's cycle choice; empty for "Full Month" (every cycle).
QStringList PaymentCycles(const RegisterSelection& s);

// Deletes the user's P_HIST3 rows, then writes one row per group code
// (department, or cost centre when the register breaks on cost centres:
// RegisterSelection::groupsByDepartment()) in one transaction. A failed query raises its error and leaves the user's rows
// as they were.
PaymentTotals BuildPaymentSummary(db::Database& db, const RegisterSelection& s, ui::Prompt& prompt,
                                  ui::Progress& progress);

// The user's P_HIST3 row of a group; zeros when there is none.
GroupPayment ReadGroupPayment(db::Database& db, const QString& userId, const QString& groupCode);

} // namespace velto::reports
