#pragma once
// The claim export and the entitlement summaries of a range of claim
// dates: every claim of the range to a spreadsheet, and one summary line
// per employee and claim code in the user's P_HIST1 rows - the maximum
// claim of the session year, the approved claims of the range and the
// balance; the second summary adds the yearly entitlement's figures and
// writes each line's bonus part back into MEDENT.

#include "claims/claim_context.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::ui {
class Progress;
}

namespace velto::claims {

// Writes every claim dated from..to (both included, approved or not) of
// the employees the user may see, with the employee's name and department,
// to the worksheet "Claim" of the file. Returns the number of claims.
int ExportClaims(const ClaimContext& ctx, QDate from, QDate to, const QString& file);

// The message after an export.
QString ClaimExportCompletedMessage();

enum class ClaimSummaryKind { Summary1 = 1, Summary2 = 2 };

struct ClaimSummaryLine {
    QString empCode, claimCode, department;
    Money ytd01, ytd02, ytd03, ytd04, ytd05, ytd06;
};

class ClaimEntitlementSummary {
public:
    ClaimEntitlementSummary(const ClaimContext& ctx, ClaimSummaryKind kind, QDate from, QDate to, ui::Progress& progress);

    // Rewrites the user's P_HIST1 rows (and, for the second summary, the
    // bonus parts of MEDENT) in one transaction.
    void BuildEntitlementSummary();
    const QList<ClaimSummaryLine>& lines() const { return lines_; }
    bool cancelled() const { return cancelled_; }

    // The summary over the user's rows read back, by claim code and name.
    report::PreparedReport prepare() const;

private:
    ClaimContext ctx_;
    ClaimSummaryKind kind_;
    QDate from_, to_;
    ui::Progress& progress_;
    QList<ClaimSummaryLine> lines_;
    bool cancelled_ = false;
};

} // namespace velto::claims
