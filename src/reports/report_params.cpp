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

QString RangeLastCode(const QString& to)
{
    // U+FFFF: above every character of the codes as QString compares them
    // (UTF-16 units) and as SQLite and PostgreSQL compare them (its UTF-8
    // bytes EF BF BF sort above every character a code is typed with).
    return to.trimmed().isEmpty() ? QString(QChar(0xFFFF)) : to;
}

QString CodeRange::last() const
{
    return RangeLastCode(to);
}

} // namespace velto::reports
