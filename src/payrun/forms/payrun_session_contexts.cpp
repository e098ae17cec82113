#include "payrun/forms/payrun_session_contexts.h"

#include "common/session/session.h"
#include "platform/db/table.h"

namespace velto::payrun {

PayRunSession RunSessionOf(const common::Session& s)
{
    PayRunSession rs;
    rs.userId = s.UserId;
    rs.customer = s.customer;
    rs.sessionYear = s.PeriodYear;
    rs.leaveYear = s.PeriodYear;
    rs.shortDateFormat = s.ShortDateFormat;
    if (!s.DatabaseVersion.isZero())
        rs.programVersion = s.DatabaseVersion;
    return rs;
}

RunLogon RunLogonOf(common::Session& s)
{
    return RunLogon{
        s.database(),
        [&s]() -> db::Table& { return s.TableCoSetup(); },
        s.auditTablesSource(),
        s.userContext(),
        s.periodContext(),
        s.filterContext(),
        RunSessionOf(s),
        s.PayRunWorkers,
    };
}

} // namespace velto::payrun
