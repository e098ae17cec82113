#pragma once
// The pay date of a period's payslips, kept when a run prints them so that
// the payslip form offers it again for that period.

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payslip {

// The date kept for the period; invalid when none is.
QDate LoadPayslipPayDate(db::Database& db, const QString& period);
// Keeps the date for the period (an invalid date keeps nothing).
void SavePayslipPayDate(db::Database& db, const QString& period, QDate payDate);

} // namespace velto::payslip
