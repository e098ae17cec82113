#pragma once
// What the CPF checks, files, advice and listings take of the logon: small
// copies the forms build from the session and pass on with the database.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"

#include <QString>

namespace velto::cpf {

// Who works and in which period: the user (audit, employee visibility) and
// the logged-on period "YYYYMM".
struct CpfCheckContext {
    common::UserContext user;
    QString period;
    common::FilterContext filters;
};

// The CPF Board's files, the payment advice and the return listing: the
// user, the period with the company chosen (and the cycle the file is
// restricted to), the employee selections, how the company is run and the
// customer codes its Variants are made from.
struct CpfSubmissionContext {
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filters;
    common::CompanyContext company;
    common::CustomerProfile customer;
};

} // namespace velto::cpf
