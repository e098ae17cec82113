#pragma once
// The run's pass over the layout-driven time-clock file: the employee's
// line, loaded into the user's MEMO rows before the run, cut into fields by
// the layout TCLKDTL and written into the run's pay header, pay items and
// detail rows, with a USERAUDIT row for every value written.

#include <QString>

#include <vector>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class EmployeeServices;
struct EmployeeInputs;
struct Variants;

// One field of the layout, in the order the file's lines carry them.
struct TimeClockLayoutField {
    qint64 rid = 0;
    QString table;
    QString code;
    QString type;
    int width = 0;
};

// The layout's fields in the order of the file's columns.
std::vector<TimeClockLayoutField> ReadTimeClockLayout(db::Database& db, const Variants& variants);

// Writes the employee's loaded line into his records of the run. A detail
// row the run does not have is logged ("ERROR 5001.") and passed over.
void ApplyTimeClockLine(EmployeeServices& env, const EmployeeInputs& in);

} // namespace velto::payrun
