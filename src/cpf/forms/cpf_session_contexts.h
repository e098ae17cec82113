#pragma once
// The CPF services' contexts, made from the logon's session where a form or
// command starts them.

#include "cpf/cpf_context.h"

namespace velto::common {
class Session;
}

namespace velto::cpf {

// The logged-on user, period and selections of the session.
CpfCheckContext CpfCheckContextOf(const common::Session& session);
// The same with the period's company, the cycle the files are restricted
// to and the company's mode.
CpfSubmissionContext CpfSubmissionContextOf(const common::Session& session);

} // namespace velto::cpf
