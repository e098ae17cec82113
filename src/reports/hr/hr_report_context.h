#pragma once
// What the career, staff turnover and gross rate reports take of the
// logon, copied once when the command runs; the services never read the
// session, so a test builds this value directly.

#include "common/sql/sql_filter.h"

#include <QDateTime>
#include <QString>

namespace velto::reports {

struct HrReportContext {
    QString userId;
    QString loginPeriod;                        // "YYYYMM"
    QString loginCycle = QStringLiteral("E");   // "E", "M", "1".."6"
    QString companyName;
    QString queryCode = QStringLiteral("ALL");  // printed after "Query : "
    QString reportSubtitle = QStringLiteral("ALL ");   // the query, and whether hidden wages are left out
    common::SqlFilter loginEmployeeFilter;      // the user's query profile
    common::SqlFilter queryFilter;              // the selected query and company selection
    QString hideWageMode;                       // "T", "Q", other: nothing hidden
    // The session's hide-wage condition ("T": HIDE_WAGE, "Q": the negated
    // profile) and, for "Q", the profile's own condition.
    common::SqlFilter hideWageCondition;
    common::SqlFilter hideWageQueryCondition;
    // The career report leaves out the employees of the user's own batch
    // (one customer), the user's own employee number when the profile has
    // an access lock.
    bool excludeOwnBatch = false;
    QString ownEmployeeNo;
    bool datesFromServiceRow = false;           // the employee selection's dates from the service row
    QDateTime printedAt;                        // invalid: now

    QString loginYear() const { return loginPeriod.left(4); }
    int loginMonth() const { return loginPeriod.mid(4, 2).toInt(); }

};

} // namespace velto::reports
