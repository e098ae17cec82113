#include "employee/forms/employee_session_contexts.h"

#include "common/session/session.h"

namespace velto::employee {

GlobalChangeContext GlobalChangeContextOf(common::Session& s)
{
    return GlobalChangeContext{s.database(), s.auditTablesSource(), s.userContext(), s.periodContext(),
                               s.filterContext(), s.companyContext(), s.customer};
}

} // namespace velto::employee
