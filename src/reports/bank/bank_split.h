#pragma once
// The bank split work rows (EMP_BKDS): for one period and one choice of pay
// runs, how each employee's pay goes out. One row per bank account's share
// of the bank amount (the bank file's own share rule), one row for the
// cheque amount with the cheque numbers, one for the cash amount with its
// note and coin counts, and, on request, a zero row for an employee without
// pay. The rows belong to the user who built them; a rebuild empties only
// that user's rows (and rows that carry no user). The bank, TT, cheque and
// cash listings print from them and the cheque printing reads them.

#include "common/sql/sql_filter.h"
#include "reports/report_params.h"
#include "platform/money.h"

#include <QString>
#include <array>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// The logon's conditions on the employees of every listing: query
// profile, employee selection, hide-wage and the chosen CPF account, each
// beginning " and", values bound.
common::SqlFilter ListingEmployeeConditions(const ReportSession& session);

// Declares EMP_BKDS in the catalogue (called by the reports' tables).
void registerBankSplitTable();
// Creates EMP_BKDS on a database that lacks it.
void EnsureBankSplitTable(db::Database& db);

// The listing kinds of the bank listing dialog.
enum class BankListingKind { TT, Cheque, Cash, ForeignCurrency, Bank, BankDeduction, PrintCheque };
BankListingKind BankListingKindOf(const QString& code);   // "TT", "CHEQ", "CASH", "FCURR", "BANK", ...
QString BankListingKindCode(BankListingKind kind);

// The notes and coins of a cash amount, largest first: 100, 50, 10, 5, 2
// and 1 dollars, then 50, 20, 10, 5 and 1 cents (there is no 20-dollar
// step). Greedy, each count cut toward zero; the 1-cent count is raised by
// one when the tenth of a cent left is 5 or more. A negative amount gives
// negative counts.
struct CashBreakdown {
    std::array<qint64, 11> counts{};
    // The value of the counts.
    Money value() const;
    static const std::array<Money, 11>& denominations();
    // EMP_BKDS column of each count, in the same order.
    static const std::array<const char*, 11>& columns();
};
CashBreakdown BreakDownCash(Money amount);

// The dialog's choices that decide the rows.
struct BankSplitChoices {
    QString period;                 // "YYYYMM"
    CycleChoice cycle;              // item text of the bank listing's cycle group, its boxes and week boxes
    bool includeZero = false;       // "Include zero & negative"
};

struct BankSplitResult {
    int rows = 0;                   // rows written
    bool stopped = false;           // the user stopped the rebuild
};

// The share rows and the cheque, cash and zero rows of the period for the
// kinds TT, CHEQ, CASH, FCURR, BANK and PRINTCHEQ. Fixed amounts above an
// employee's bank amount stop the run with the bank file's message; the
// rows written before stay. A blank bank id is told and the row left out.
BankSplitResult BuildBankSplit(db::Database& db, const ReportSession& session, BankListingKind kind,
                               const BankSplitChoices& choices, ui::Prompt& prompt, ui::Progress& progress);

// The rows of one deduction code (the customer's value 1) paid into the
// accounts kept in the employee's free fields, for the deduction listing.
BankSplitResult BuildDeductionSplit(db::Database& db, const ReportSession& session, const BankSplitChoices& choices,
                                    ui::Progress& progress);

// "CASH", "CHEQ", "BANK", "TT" or empty of a payment-mode code
// (YTDEMPL.GRP_C_SHIFT) and the employee's own bank id; `found` false
// gives empty.
QString PaymentModeOf(bool found, qint64 modeCode, const QString& employeeBankId);

} // namespace velto::reports
