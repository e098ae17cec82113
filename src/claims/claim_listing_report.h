#pragma once
// The claim listing: the claims of the employees the user may see, with,
// for each employee and claim code, the maximum claim of the session year,
// the approved claims of the claim year and the balance; by claim code or
// by employee, in detail or as a summary of the group figures.
//
// The maximum claim of a report follows the claim form's rules where the
// two could differ: a band with TO 0 is open above, a manual entitlement
// (EMPCLAIM) is taken before the yearly one (MEDENT), and only approved
// claims count in the year to date.

#include "claims/claim_context.h"
#include "claims/claim_service.h"
#include "platform/money.h"
#include "common/sql/sql_filter.h"
#include "platform/report/report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace velto::db {
class Query;
}
namespace velto::common {
class HiddenWageCheck;
}

namespace velto::claims {

// The figures the claim reports print: a report's maximum claim, the
// claims of the claim window, the approved claims of a date range.
class ClaimReportFigures {
public:
    explicit ClaimReportFigures(const ClaimContext& ctx);

    // The maximum claim of the employee and claim code for the session
    // year; sets LastMaxClaim and FirstBandAmount.
    Money MaxClaimForReport(const ClaimEmployee& e, const QString& empNo, const QString& claimCode);
    // The approved employer amounts of the employee and code dated within
    // the claim window; sets LastYtdClaim.
    Money ClaimWindowYtd(const QString& empNo, const QString& claimCode);
    Money SumApprovedClaims(const QString& empNo, const QString& claimCode, QDate from, QDate to);

    Money lastMaxClaim() const { return lastMaxClaim_; }
    Money firstBandAmount() const { return firstBandAmount_; }
    Money lastYtdClaim() const { return lastYtdClaim_; }
    bool entitlementInUse() const { return entitlementInUse_; }
    QDate claimYearStart() const { return ctx_.year.start; }
    QDate claimYearEnd() const { return ctx_.year.end; }
    const ClaimContext& context() const { return ctx_; }

    // A band amount prorated by the year fraction as the reports do it:
    // "T" to four decimals, "C" to a whole amount, "S" and "D" to cents;
    // other codes, and fractions of 1 or more, leave it.
    static Money ProrateForReport(Money amount, double fraction, const QString& prorateCode);

private:
    ClaimContext ctx_;
    bool entitlementInUse_ = false;
    Money lastMaxClaim_, firstBandAmount_, lastYtdClaim_;
    std::unique_ptr<db::Query> scheme_, bands_, code_, manual_, yearly_, approved_;
};

// The employee columns the claim reports read, from a query row.
ClaimEmployee ClaimEmployeeOfRow(const db::Record& row, const QString& serviceStartField);

// What the claim listing selects and prints (the claim report dialog's
// choices).
struct ClaimListingParams {
    QString codeFrom, codeTo;              // claim codes, compared character by character
    // "ALL RECORD", "CURRENT PERIOD", "YTD PERIOD", "DATE RANGE", "PAY PERIOD".
    QString criteria = QStringLiteral("ALL RECORD");
    QDate dateFrom, dateTo;                // "DATE RANGE"
    bool byClaimCode = false;              // grouped by claim code first (else by employee)
    bool byName = false;                   // employees by name (then number); employee groups outer
    bool newPagePerGroup = false;          // each outer group starts a page
    bool summary = false;                  // the group figures without the claim lines
    QString payPeriod;                     // "PAY PERIOD": the claims' PERIOD_TO_TRANSFER
    // Ticked claim codes: the statement lists them instead of the range,
    // the filter still keeps only codes within the range.
    QStringList selectedCodes;
    // Further conditions on the employees (ranges, ticked rows), bound.
    common::SqlFilter employeeSelection;
    // A line without a claim for every selected employee and claim code
    // that has none; employees who left before the cut-off get none.
    bool withEntitlements = false;
    QDate entitlementCutOff;
    QString title = QStringLiteral("Claim Report");
    QString companyName;
    QString queryName;                     // the session's employee query
};

// One claim of the listing with its employee's figures.
struct ClaimListingLine {
    QString empCode, empName, medicalCode;
    QDate medicalDate, visitDate;
    QString allwDedCode, periodToTransfer, diagnosis, subCode;
    bool coPayment = false;
    Money claimAmount, employerAmount, employeeAmount;
    Money maxClaim, ytdClaim, balance;     // of the employee and claim code
    bool wageHidden = false;               // the user may not see the employee's figures
};

class ClaimListingReport {
public:
    ClaimListingReport(const ClaimContext& ctx, ClaimListingParams params);

    // Reads the claims, keeps those that pass the filter and computes the
    // figures of each employee and claim code once.
    void build();
    const QList<ClaimListingLine>& lines() const { return lines_; }
    // The claim codes of the listing: the ticked ones, else the range.
    QStringList claimCodes() const;

    report::PreparedReport prepare() const;

    // The record filter of one claim row; exposed for the tests.
    bool keep(const db::Record& row) const;

private:
    void addEntitlementLines(ClaimReportFigures& figures, common::HiddenWageCheck& hidden);
    void sortLines();
    ClaimListingLine figuresOf(ClaimReportFigures& figures, const db::Record& row, const QString& empNo,
                               const QString& code, const QString& hideFlag, common::HiddenWageCheck& hidden);

    ClaimContext ctx_;
    ClaimListingParams p_;
    QHash<QString, std::tuple<Money, Money, Money, bool>> figuresByKey_;
    QList<ClaimListingLine> lines_;
    mutable QHash<QString, std::pair<QDate, QDate>> periodDates_;
};

} // namespace velto::claims
