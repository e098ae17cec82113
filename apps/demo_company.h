#pragma once
// The demo company's payroll: the set-up of a small Singapore employer (the
// company parameters of the year, CPF rates, the standard monthly pay group
// with its periods and calendar, pay types with their daily hours, the
// foreign-worker levy classes of the year, allowance codes, banks and
// division, department and category codes), three employees paid into
// their bank accounts, and one month already paid. Made once, when the demo
// installation is made; the next month is paid by PayDemoMonth, headless,
// through the pay-run service the program's pay-run form uses.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::app {

// The months of the demo made on a given day: the month of that day is the
// demo month (February when the day is in January, so that the paid month
// lies in the same year) and the month before it is paid when the company
// is made.
struct DemoMonths {
    int year = 0;
    QString paidPeriod;   // "YYYYMM"
    QString demoPeriod;   // "YYYYMM"
};
DemoMonths DemoMonthsOf(QDate today);

// The demo's pay group: the standard one, which a new employee gets by
// default.
inline constexpr const char* kDemoPayGroup = "STD";
// The demo's pay type: monthly rated, first in the employee form's list.
inline constexpr const char* kDemoPayType = "SN";

// The demo employees' numbers.
QStringList DemoEmployeeCodes();

// Writes the set-up of the year and the demo employees, visible to the user
// (the demo's "MASTER"), and pays months.paidPeriod. Does nothing when the
// employees exist. A month that cannot be paid is an Error.
void AddDemoPayroll(db::Database& company, const DemoMonths& months, const QString& userId);

// D001's increment of 300.00, owed from the 15th of the paid month and
// paid from the first of the demo month: the demo month's run pays the
// half month as back pay ("BACK"). Does nothing when the row exists.
void SeedDemoBackPay(db::Database& company, const DemoMonths& months);
// Leave records linked to pay: the "LEAVE" pay group's periods (the leave
// cut-off window of each month of the year and the year before is the
// calendar month), no-pay leave deducted from the leave records, and one
// approved day of no-pay leave for D002 on the demo month's first working
// day. Does nothing when that day is there.
void AddDemoNoPayLeave(db::Database& company, const DemoMonths& months);

// One employee's line of the pay table; CPF shares as positive amounts.
struct DemoPayLine {
    QString empNo;
    QString name;
    Money gross;
    Money cpfEmployee;
    Money cpfEmployer;
    Money sdf;
    Money nett;
};

// Pays the period's monthly run ("E") for the user's employees, selected
// as the pay-run form selects them, and reads back what it paid. Employees
// that the run could not pay are an Error naming the first one.
QList<DemoPayLine> PayDemoMonth(db::Database& company, const QString& period, const QString& userId, ui::Prompt& prompt,
                                ui::Progress& progress);

// The pay table printed by the demo: a heading, one line per employee and
// the totals.
QString FormatPayTable(const QString& period, const QList<DemoPayLine>& lines);

} // namespace velto::app
