#pragma once
// The variance reports over the user's two-period P_HIST1 rows (YTD01 the
// first period, YTD02 the second, filled just before by
// PrepareHistoryTable): the payment variance by employee, department or
// company, the fixed-allowance variance, and the basic salary variance.
//
// The printed texts of each line (the two period columns and the
// variance) are worked out here, in print order, so that the "Gross
// Wages/HC" line divides by the head counts of the "Total Employee : "
// line printed before it.

#include "reports/report_params.h"
#include "platform/report/report.h"

namespace velto::db {
class Database;
}

namespace velto::reports {

// "VAR-BYEMP", "VAR-BYDEPT", "VAR-BYCO" and "VAR-BYALLW".
report::PreparedReport PreparePaymentVariance(db::Database& db, const ReportParams& params, const ReportSession& session,
                                              const QDateTime& printedAt = QDateTime());

// "VAR-BYEMPBASIC": one line per employee with the basic salary of both
// periods, and the totals.
report::PreparedReport PrepareBasicVariance(db::Database& db, const ReportParams& params, const ReportSession& session,
                                            const QDateTime& printedAt = QDateTime());

// The two periods' average gross wage per head of a department, from all
// the user's rows of that department (also employees the report leaves
// out): gross wages divided by head count to 2 decimals, the gross wages
// when the head count is 0, and 0 for a department without rows.
class GroupAverages {
public:
    GroupAverages(db::Database& db, const QString& userId);
    Money average(const QString& department, int period) const;   // period 1 or 2

private:
    struct Sums {
        Money gross[2], heads[2];
    };
    QHash<QString, Sums> groups_;
};

} // namespace velto::reports
