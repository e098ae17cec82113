#pragma once
// The loan repayments of a run: the statement the loan step reads the
// redemption rows of the loans marked for pay with.

#include "payengine/customer_variants.h"

#include <QList>
#include <QPair>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrun {

struct LoanQuery {
    QString sql;
    // Bound values by parameter name; empty for the customer that reads
    // every period's rows.
    QList<QPair<QString, QString>> parameters;
};

// One customer ("VOMPREL") reads every redemption row of the loans marked
// for pay with the loan's employee and code. Everybody else reads the
// session period's rows of the run's cycle ("END" for the session cycle
// "E", "MID" for any other, "SPE" in a special run), with the three
// adjustment amounts and the interest when LOANS_RED has them.
LoanQuery LoanRepaymentQuery(db::Database& db, const Variants& variants, const QString& sessionPeriod,
                             const QString& sessionCycle, const QString& runCode);

} // namespace velto::payrun
