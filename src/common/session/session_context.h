#pragma once
// The read-only pieces of a logon that services take explicitly.
//
// After the logon the session hands out these small values (copies: a
// service never sees the session change under it, and never changes it);
// a service asks for the ones it needs instead of for the whole Session.
// Forms and runs pass them on, with the database, the prompt and the
// progress, to the services they call; a test builds them directly.

#include "common/session/customer_profile.h"
#include "common/sql/sql_filter.h"

#include <QDate>
#include <QString>
#include <functional>

namespace velto::common {

struct AuditTables;

// The audit tables (common/audit/audit.h) a service writes its action rows
// to, opened when first asked: the session's shared ones are opened on
// first use, so a service that writes none never needs them.
using AuditTablesSource = std::function<AuditTables&()>;

// Who is logged on, and what they may see and change.
struct UserContext {
    QString userId;                  // trimmed
    QString userRole;                // "SYSCON", "SUSER", "AUDIT" or empty
    QString auditFlag;               // "T": audit rows are written
    QString hideWage;                // "T", "Q", "N"/other
    QString viewOnly;                // "T": view data only
    QString allowView;               // "T"/"F"
    QString accessLock = QStringLiteral("@!$");   // locked employee number, "@!$" matches none
    QString careerRights;
    bool lockBasic = false;
    bool writesAudit() const { return auditFlag == QLatin1String("T"); }
    bool viewsOnly() const { return viewOnly == QLatin1String("T"); }
};

// The company, period and cycle the work is for.
struct PeriodContext {
    QString companyCode;
    QString selectedCompanyCode;     // sub-company, section or CPF account; empty = none
    QString companyName;
    QString editPeriod;              // "YYYYMM"
    QString editCycle;               // "E", "M", "1".."6"
    QString periodYear;              // "YYYY"
    int periodMonth = 0;             // 1..12
    QDate yearStart, yearEnd;
    // "C" after the CPF return period dialog's "Print Special Run only?":
    // the CPF submission file and the payment advice take run "C" only.
    QString restrictedCycle;
};

// How the company is run: the switches of the settings file and of its
// `CUSTOM` and parameter rows that change what a service selects.
struct CompanyContext {
    bool multiCompanyMode = false;   // the chosen company is a sub-company of the database
    bool anniversaryLeave = false;   // LEAVE/ENTITLEMENT is "ANNIVERSARY"
    bool originalHireDateMode = false;   // ORIGINAL_HIRED_DATE is read as the hire date
    // The program's short date format (the system's pattern letters, as
    // `PAYPARA1`.`G_DATEFORMAT` holds it).
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

// The employee filters that employee queries append.
struct FilterContext {
    SqlFilter userEmployeeSql;
    SqlFilter hideWageCondition;
    SqlFilter hideWageQueryCondition;
    SqlFilter queryProfileFilter;
    SqlFilter employeeFilter;        // query selection + company selection
    SqlFilter companySelectionFilter;   // the chosen sub-company, section or CPF account
    SqlFilter cpfRefFilter;
    QString queryCode;
    QString queryTitle;
    QString selectedCpfNo;
};

} // namespace velto::common
