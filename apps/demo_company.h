#pragma once
// What the demo company needs to be paid: the company parameters of the
// year, the CPF rates, a monthly pay group with its periods, three
// allowance codes and three employees with salaries, recurring items and
// working calendars. Made once, when the demo installation is made.

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::app {

// The demo employees' numbers.
QStringList DemoEmployeeCodes();

// Writes the pay set-up of the year and the demo employees, visible to the
// user (the demo's "MASTER"). Does nothing when the employees exist.
void AddDemoPayroll(db::Database& company, int year, const QString& userId);

} // namespace velto::app
