#include "reports/forms/report_session_contexts.h"
#include "common/customer_variants.h"
#include "leave/customer_variants.h"
#include "reports/customer_variants.h"

#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "reports/report_titles.h"

namespace velto::reports {

ReportSession ReportSessionOf(const common::Session& s)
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

HrReportContext HrReportContextOf(const common::Session& s)
{
    HrReportContext c;
    c.userId = s.UserId;
    c.loginPeriod = s.EditPeriod;
    c.loginCycle = s.EditCycle;
    c.companyName = s.CompanyName;
    const QString code = s.QueryCode.isEmpty() ? QStringLiteral("ALL") : s.QueryCode;
    c.queryCode = code + (s.QueryProfileFilter.isEmpty() ? QString() : QStringLiteral(" (AR)"));
    c.reportSubtitle = BuildReportSubtitle(ReportSessionOf(s), nullptr);
    c.loginEmployeeFilter = s.QueryProfileFilter;
    c.queryFilter = s.EmployeeFilter;
    c.hideWageMode = s.HideWage;
    c.hideWageCondition = common::HideWageFilter(s.HideWage, s.HideWageCondition);
    c.hideWageQueryCondition = s.HideWageQueryCondition;
    c.excludeOwnBatch = Variants::from(s.customer).careerOwnBatchExcluded;
    c.ownEmployeeNo = s.AccessLock;
    c.datesFromServiceRow = common::Variants::of(s.customer).datesFromServiceRow;
    return c;
}

LeaveReportContext LeaveReportContextOf(common::Session& s, const QString& maintenanceUserId)
{
    LeaveReportContext c;
    c.userId = s.UserId;
    c.loginPeriod = s.EditPeriod;
    c.companyName = s.CompanyName;
    const QString code = s.QueryCode.isEmpty() ? QStringLiteral("ALL") : s.QueryCode;
    c.queryCode = code + (s.QueryProfileFilter.isEmpty() ? QString() : QStringLiteral(" (AR)"));
    c.loginEmployeeFilter = s.QueryProfileFilter;
    c.queryFilter = s.EmployeeFilter;
    c.originalHireDate = s.OriginalHireDateMode;
    c.anniversaryMode = s.AnniversaryLeave;
    c.julyCutOffBands = leave::Variants::of(s.customer).julyCutOffBands;
    c.maintenanceUserId = maintenanceUserId;
    if (s.Db)
        c.lvAllocation = common::GetCustomSetting(*s.Db, QStringLiteral("LEAVE"), QStringLiteral("LVALLOCATION"));
    return c;
}

} // namespace velto::reports
