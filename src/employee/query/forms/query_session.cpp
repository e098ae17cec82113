/*
 * Copies values between the session and the query editor: user, role, period and filter go in, the
 * chosen query or ad-hoc pick comes back.
 */
#include "employee/query/forms/query_session.h"

#include "common/session/command_right.h"
#include "common/session/session.h"

namespace velto::employee {

QueryEditorContext QueryEditorContextOf(const common::Session& s, const QString& maintenanceUserId)
{
    QueryEditorContext c;
    c.userId = s.UserId;
    c.queryAdmin = common::Actor{s.UserId, s.UserRole, maintenanceUserId}.unrestricted();
    c.condition.period = s.EditPeriod;
    // An empty result leaves the context's own default date format in place.
    if (const QString f = common::QtDateFormatOf(s.ShortDateFormat); !f.isEmpty())
        c.condition.dateFormat = f;
    c.loginEmployeeFilter = s.QueryProfileFilter;
    return c;
}

void ApplyQueryActivation(common::Session& s, const QueryActivation& a)
{
    // The selection filter has to be set before the rebuild, which makes the employee filter from
    // it.
    s.QuerySelectionFilter = a.condition;
    s.rebuildEmployeeFilter();
    s.QueryCode = a.code;
    s.QueryDescription = a.code;
    s.QueryTitle = a.description;
}

void ApplyAdhocSelection(common::Session& s, const AdhocPick& pick, bool companyFollows)
{
    s.QuerySelectionFilter = pick.filter;
    if (companyFollows)
        s.rebuildEmployeeFilter();
    else
        s.EmployeeFilter = pick.filter;
    s.QueryCode = QStringLiteral("AD-HOC");
}

} // namespace velto::employee
