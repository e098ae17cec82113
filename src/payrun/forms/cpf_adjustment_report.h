#pragma once
// "CPF Adjustment Report": the user's work rows of the last CPF adjustment
// run, one page per employee, with the employee's totals and the grand
// totals of the six CPF columns.

#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct Document;
}

namespace velto::payrun {

report::Document CpfAdjustmentReportDocument(db::Database& db, const QString& userId, const QString& companyCode,
                                             const QDateTime& printedAt = {});

} // namespace velto::payrun
