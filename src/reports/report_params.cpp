#include "reports/report_params.h"

#include "common/session/session.h"

namespace velto::reports {

ReportSession ReportSession::from(const common::Session& s)
{
    ReportSession r;
    r.user = s.userContext();
    r.period = s.periodContext();
    r.filters = s.filterContext();
    r.querySelectionFilter = s.QuerySelectionFilter;
    r.customer = s.customer;
    r.companyHeading = s.CompanyName;
    r.queryDescription = s.QueryDescription;
    r.multiCompanyMode = s.MultiCompanyMode;
    r.claimCycles = s.ClaimLinkEnabled;
    return r;
}

} // namespace velto::reports
