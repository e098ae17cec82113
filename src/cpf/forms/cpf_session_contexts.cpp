#include "cpf/forms/cpf_session_contexts.h"

#include "common/session/session.h"

namespace velto::cpf {

CpfCheckContext CpfCheckContextOf(const common::Session& session)
{
    CpfCheckContext c;
    c.user = session.userContext();
    c.period = session.EditPeriod;
    c.filters = session.filterContext();
    return c;
}

CpfSubmissionContext CpfSubmissionContextOf(const common::Session& session)
{
    return {session.userContext(), session.periodContext(), session.filterContext(), session.companyContext(),
            session.customer};
}

} // namespace velto::cpf
