#pragma once
// What the payslip services take from the logon: the company database, who
// runs them, the period, the employee filters and the customer switches.
// The payslip form builds it from the session; a test builds it directly.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payslip {

struct PayslipContext {
    db::Database* db = nullptr;
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filters;
    common::CustomerProfile customer;
    bool dorvekPayslip = false;   // settings file [SETTING] PAYSLIP is "DORVEK"
    bool claimsEnabled = false;   // claims linked to the payroll (settings file)
    bool ePayslipSetting = false; // e-payslips in use (settings file [SETTING] PAYSLIP "PAYSLIP")
    QString companyName;          // the logon's company name: the employer the payslips name

    db::Database& database() const;
    // "YYYY01": the first period of the login year.
    QString yearStart() const { return period.periodYear + QStringLiteral("01"); }
};

} // namespace velto::payslip
