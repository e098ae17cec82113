#include "shell/users/forms/user_session_rights.h"

#include "common/session/session.h"

namespace velto::shell {

void ApplySessionPrinter(common::Session& session, const std::optional<SessionPrinter>& printer)
{
    if (!printer)
        return;
    session.PrinterIndex = printer->index;
    if (printer->name)
        session.PrinterName = *printer->name;
}

void ApplyLoggedOnUserRights(common::Session& session, const std::optional<LoggedOnUserRights>& rights)
{
    if (!rights)
        return;
    session.HideWage = rights->hideWage;
    session.ViewOnly = rights->viewOnly;
    session.AuditFlag = rights->auditFlag;
    if (!rights->queryProfile)
        return;
    session.QueryProfileFilter = *rights->queryProfile;
    ApplySessionPrinter(session, rights->printer);
}

} // namespace velto::shell
