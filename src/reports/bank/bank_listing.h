#pragma once
// The payment listings printed from the user's bank split rows: the bank
// listing (grouped by bank and branch), the TT listing, the foreign-currency
// listing, the deduction's bank listing, the cheque listings (portrait and
// landscape) and the cash listing with its notes and coins.

#include "reports/bank/bank_split.h"
#include "reports/report_params.h"
#include "platform/report/report.h"

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

// The bank listing dialog's choices, as its run hands them on.
struct BankListingOptions {
    BankListingKind kind = BankListingKind::Bank;
    QString period;                 // "YYYYMM", the login period
    // The "Sorted By" item: CASH "Employee Name" (0), "Employee Code" (1);
    // the others "Bank Account No" (0), "Employee Name" (1), "Employee Code" (2).
    int sortItem = 0;
    bool includeZero = false;       // "Include zero & negative"
    bool branchSubtotal = false;    // "Print Branch Subtotal ?"
    bool bankSubtotal = false;      // "Print Bank Subtotal ?"
    bool footerSpace = false;       // "Enable 3 inches spaces at the page footer ?"
    bool noSignature = false;       // "Disable Signature message?"
    bool printBankName = false;     // "Print Bank Name?"
    bool hideNric = false;          // "Do not show NRIC?"
    bool landscapeCheque = false;   // "Print Format": "Landscape Format"
    bool printPercentage = false;   // "Print Percentage?"
    // The company hides the branch footer's count and code.
    bool hideBranchCount = false;
    // The customer's own headings ("Cust-No", "Customer Name", ...).
    bool customerHeadings = false;
};

// The EMP_BKDS rows of the listing: one line per employee and account with
// the amounts and percentages summed.
report::PreparedReport PrepareBankListing(db::Database& db, const ReportSession& session, const BankListingOptions& o);
// The user's cash rows, one line per row, with their note and coin counts.
report::PreparedReport PrepareCashListing(db::Database& db, const ReportSession& session, const BankListingOptions& o);

// The company that heads the bank and cheque listings: the logon's company
// name; in multi-company mode the `COMPANY` of the selected company's
// PAYPARA2 row, or, without a selection, of the login year's PAYPARA1 row.
// A missing row is told ("DATABASE YEAR not DEFINED !") and the logon's
// company name heads the listing.
QString BankListingCompanyHeading(db::Database& db, const ReportSession& session, ui::Prompt& prompt);

// The PDF copy's name: "BANKLISTING", "CHEQUE_LISTING" or "CASHLISTING".
QString BankListingPdfName(BankListingKind kind);

// The bank's name in a group heading: "DBS BANK" for 7171, else the first
// PAY_BANK row's name of the bank, else empty.
QString BankNameOf(db::Database& db, const QString& bankId);

} // namespace velto::reports
