#pragma once
// The report fields every company database ships with (RTABLE): the
// user-defined reports' employee and service fields, the code descriptions,
// the career progression columns, the pay-record and year-to-date items and
// the computed columns. The allowance codes add their own items as they are
// made (allowance_codes.h), numbered from the report-column counter, which
// starts above the shipped items.

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::setup {

struct ShippedReportField {
    int no = 0, no2 = 0;
    QString heading, database1, field, code;
    int width = 0;
    QString type1, hideWage;
};

// The shipped items in item-number order.
const QList<ShippedReportField>& ShippedReportFields();

// The first number the report-column counter gives an allowance code.
inline constexpr int FirstAllowanceReportColumn = 1001;

// Adds each shipped item whose number the catalogue does not hold yet (an
// item a company already has, shipped or its own, is never changed), and
// sets the report-column counter of a company without allowance items to
// start after them. Returns the number of items added. In one transaction.
int AddShippedReportFields(db::Database& db);

} // namespace velto::setup
