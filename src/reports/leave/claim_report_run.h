#pragma once
// The claim listing from the HR report criteria window in its claim mode:
// the window's claim-code range or ticked codes, "Print By" (all records,
// the current or year-to-date period, a date range or one pay period of
// transfer), the sort, details or summary, and the lines for employees
// and claim codes without a claim.

#include "claims/claim_listing_report.h"
#include "reports/leave/report_criteria.h"

namespace velto::reports {

// The listing's choices from the window's criteria; the title, company
// name and query code are those of the logon.
claims::ClaimListingParams ClaimListingParamsFrom(const ReportCriteria& c, const QString& companyName,
                                                  const QString& queryCode, const QString& loginYear);

// Refuses a reversed date range ("Invalid Date Range") when the dates are
// in use, then reads the claims and lays the listing out.
report::PreparedReport PrepareClaimReport(const claims::ClaimContext& ctx, const ReportCriteria& c);

} // namespace velto::reports
