#pragma once
// The listings, control reports and cover letters that banks ask for in
// their own wording: the Mizuho and Sanwa listings, the OCBC giro list and
// control report, the UOB cover letters, the HSBC control report, the ING
// (KPP) credit record list, the Chase cover sheet, the giro summary and the
// DBS authorisation letter. Each builds a report definition with its rows;
// the export form lays it out and shows it. The run values (record count,
// control and hash totals) come from the finished run.

#include "bankfile/bank_listings.h"

#include <QStringList>

namespace velto::bankfile {

// Mizuho: the rows as the POSB fill (one page key "1"); the hash total is
// the MIZUHOG3 text of the run, or for the other Mizuho formats the sum of
// amount x (bank + branch + first + last digit of the account).
struct MizuhoListing {
    Money total;
    qint64 recordCount = 0;
    Money hashTotal;
};
MizuhoListing FillMizuhoListing(db::Database& db, const BankExportParams& p, PaymentSource& source,
                                const QString& mizuhoG3Hash);
report::PreparedReport MizuhoListingReport(db::Database& db, const BankExportParams& p, const CompanyParams& company,
                                           const MizuhoListing& values);

// Sanwa ("POZ"): the rows of the payment source.
report::PreparedReport SanwaListingReport(const BankExportParams& p, const CompanyParams& company,
                                          const BankListingValues& values, PaymentSource& source);

// OCBC giro list; with printControl only the control report instead of the
// list totals. The control total and count are the source's own sums.
report::PreparedReport OcbcListingReport(const BankExportParams& p, const CompanyParams& company,
                                         const BankListingValues& values, PaymentSource& source, bool printControl);

// The entries of the UOB cover letter's dialog.
struct UobLetterEntries {
    QString attention;
    QString disks = QStringLiteral("1");
    QString contactName;
    QString contactNo;           // initially CTEL_NO
    bool secondSignature = false;
};
// letter 1 "IBGINTAP" (UOBYR2K, UOBYR2KN) or 3 "G3INTAP" (the G3 formats).
// jeqCollection: the customer whose letter 1 speaks of collections.
report::PreparedReport UobCoverLetter(int letter, const UobLetterEntries& entries, const BankExportParams& p,
                                      const CompanyParams& company, const BankListingValues& values,
                                      const QDate& today, bool jeqCollection);

// "Hong Kong and Shanghai Bank Diskette Control Report".
report::PreparedReport HsbcControlReport(const BankExportParams& p, const CompanyParams& company,
                                         const BankListingValues& values, const QString& databaseYear);

// ING credit record list: the written file's lines, the trailer ("UTL")
// giving the totals. A total that is not a number stops the listing.
struct KppTotals {
    qint64 hashTotal = 0;
    qint64 recordCount = 0;
    qint64 creditCents = 0;
};
KppTotals FillKppListing(db::Database& db, const QString& userId, const QStringList& fileLines);
report::PreparedReport KppListingReport(db::Database& db, const BankExportParams& p, const KppTotals& totals);

// The address lines (BK_ADDR1 to BK_ADDR3) of the company's bank: its
// `PAY_BANK` row of the bank code and branch, else the bank's first branch
// row; empty when the bank has none.
QStringList CompanyBankAddress(db::Database& db, const CompanyParams& company);

// bankAddress: the bank's three address lines; a line left empty is a rule
// for the company to fill in by hand.
report::PreparedReport ChaseCoverSheet(const BankExportParams& p, const CompanyParams& company,
                                       const BankListingValues& values, const QStringList& bankAddress);

// "Bank File Customized Report" of BTMU: the source's own sums.
report::PreparedReport GiroSummaryReport(const BankExportParams& p, const BankListingValues& values,
                                         PaymentSource& source, const QDate& today);

// The entries of the DBS letter's dialog ("Name", "Contact No").
struct DbsLetterEntries {
    QString name;
    QString contactNo;
};
// listingTotal: the staff-group listing's total.
report::PreparedReport DbsAuthorisationLetter(const BankExportParams& p, const CompanyParams& company,
                                              const BankListingValues& values, Money listingTotal,
                                              const DbsLetterEntries& entries);

// A written bank file printed as one text column: landscape A4, at most
// 130 characters a line.
report::PreparedReport BankFileTextReport(const QStringList& fileLines);

// The shared error log's report "ERROR CHECKING LISTING" (A4 landscape,
// the date, time and page in its title band).
report::PreparedReport ErrorCheckingListingReport(const QStringList& messages);

} // namespace velto::bankfile
