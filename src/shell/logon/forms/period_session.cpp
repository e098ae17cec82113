#include "shell/logon/forms/period_session.h"
#include "shell/customer_variants.h"

#include "common/session/session.h"
#include "leave/leave_setup.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"

namespace velto::shell {

qint64 CountEmployees(common::Session& s, bool withUserFilters)
{
    const YearBounds year = YearBoundsOf(s.EditPeriod);
    s.YearStart = year.start;
    s.YearEnd = year.end;
    return CountEmployees(s.database(), s.userContext(), s.periodContext(), s.filterContext(), withUserFilters);
}

PeriodChangeResult ApplyChangedPeriod(common::Session& s, const QString& previousPeriod, ui::Prompt& prompt)
{
    PeriodChangeResult r;
    s.rebuildEmployeeFilter();
    if (s.EmployeeFilter.isEmpty())
        s.QueryDescription = DefaultQueryDescription(s.QueryProfileFilter);
    s.PeriodYear = s.EditPeriod.left(4);
    if (s.TableCoSetup().eof()) {
        prompt.info(MissingYearAfterChangeMessage());
        s.setPeriod(previousPeriod);
        r.restored = true;
    }
    r.period = s.EditPeriod;
    if (s.QueryDescription.isEmpty())
        s.QueryDescription = DefaultQueryDescription(s.QueryProfileFilter);
    r.queryText = QStringLiteral("Query : ") + s.QueryDescription;
    r.lockStatus = LockStatusText(s.TableCoSetup(), s.EditPeriod);
    s.LeaveSetupKey = common::FindLeaveSetup(s.database(), s.TableLVset(), s.EditPeriod, QString(),
                                             s.AnniversaryLeave, prompt);
    return r;
}

QString ApplyCompanySelection(common::Session& s, SelectionKind kind, const std::optional<SelectionRow>& row,
                              const QString& coSetupCompany)
{
    const CompanySelection c = ChooseCompanySelection(kind, row, Variants::of(s.customer), coSetupCompany);
    if (c.cpfRefFilter)
        s.CpfRefFilter = *c.cpfRefFilter;
    if (c.selectedCpfNo)
        s.SelectedCpfNo = *c.selectedCpfNo;
    s.SelectedCompanyCode = c.selectedCompanyCode;
    s.CompanySelectionFilter = c.companySelectionFilter;
    s.CompanyName = c.companyName;
    if (c.chosen)
        s.rebuildEmployeeFilter();
    else
        s.EmployeeFilter = s.QuerySelectionFilter;
    return c.caption;
}

} // namespace velto::shell
