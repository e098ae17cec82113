#pragma once
// One run of a bank listing kind: after the dialog, the user's split rows
// are rebuilt (the deduction's rows for the deduction listing), then the
// listing is printed and shown, or previewed with its PDF copy filed; the
// cheque-printing kind hands the rebuilt rows to the cheque printing.

#include "reports/bank/bank_listing.h"
#include "reports/report_dispatch.h"

#include <QDate>
#include <functional>
#include <memory>

namespace velto::common {
class Session;
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

struct BankListingRun {
    char outcome = 'V';                 // 'V', 'P', 'C'; anything else is 'V'
    BankSplitChoices choices;
    BankListingOptions options;
    QDate valueDate;                    // the cheque printing's value date
    QString printerName;
    // The outside cheque-printing module, given the value date "DDMMYY";
    // empty: there is none, and the user is told so.
    std::function<void(const QString&)> chequePrinting;
};

// Rebuilds and prints as the run's kind says. Rebuild errors propagate;
// an error of the listing itself is shown and ends the run.
void RunBankListing(ReportRunContext& ctx, const BankListingRun& run);

// The message for the cheque printing when its module is not installed.
QString ChequePrintingMissingMessage();

// The main window's cheque-printing command: the cheque-printing module
// library of the program's folder, given the session's cheque value date
// (BankListParameter, "DDMMYY") as its form code; the module reads the
// user's EMP_BKDS rows. A missing library raises the load error.
void CallChequePrintingModule(const common::Session& s, const QString& programFolder);

// The main window's listing commands: "Bank Listing", "Cash Listing",
// "Cheque Listing", "TT Listing", "Foreign Currency Bank Listing",
// "Bank Listing By Deduction", the cheque printing "PRINTCHEQ" and the net
// pay summary "Bank/Cheque/Cash Listing".
void RegisterBankListingCommands(shell::CommandTable& commands, const common::SettingsFile& settings);

} // namespace velto::reports
