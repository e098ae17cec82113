#pragma once
// Spreads an employee's year-to-date record over the months of the year
// in which he was employed, up to the login month, as end-of-month pay
// records (cycle "E"): headers, pay items, overtime, shift, rest-day,
// no-pay and absence rows, the CPF year-to-date rows with their ordinary
// and additional split, and the year's CPF ceiling row. Every year total
// is shared evenly, each share to the cent and the last month taking the
// remainder, so the months add up to the year.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::module {

class YtdEditor;
struct YtdEmployee;
struct YtdHeader;

// The share of month `index` (1..n) of a year total spread over n months.
Money MonthShare(Money total, int n, int index);
double MonthShare(double total, int n, int index);

// The pay-group period of the year that holds the date, or empty. A hire
// date of another year, and an empty date, give none.
QString PayGroupPeriodOfDate(db::Database& db, const QString& payGroup, const QString& year, const QDate& date,
                             bool hireDate);

// Whole months from the date's month to the period's, in years to two
// decimals.
Money YearsToMonth(const QDate& date, const QString& period);

// The rates of a CPF rate row for a wage, in percent: employer (R) and
// employee (E) columns.
struct CpfBandRates {
    double employer = 0, employee = 0;
};
struct CpfBandRow {
    Money from1, to1, to2, to3, from4;
    double r2 = 0, r3 = 0, e3 = 0, r4 = 0, e4 = 0;
};
CpfBandRates CpfRatesForWage(const CpfBandRow& row, Money wage);

// The additional-wage part of a month's CPF and the ordinary rest.
struct CpfSplit {
    Money awEmployee, owEmployee, awEmployer, owEmployer;
};
CpfSplit SplitAwOwCpf(const CpfBandRates& rates, Money actualAwPaid, Money employeeCpf, Money employerCpf);

// The year's CPF ceiling of additional wages from its ordinary wages
// (monthShares: the ordinary wage of each month written, for the months
// from 2004 on, whose ceiling counts each month's wage up to that month's
// ordinary-wage ceiling). Before 2004 a share of the ordinary wages above
// the yearly ordinary-wage ceiling.
Money YtdAwCeiling(const QString& period, Money ordinaryWages, const QList<std::pair<QString, Money>>& monthShares);

struct YtdDistributionResult {
    int firstMonth = 0, lastMonth = 0;
    Money ordinaryWages, additionalWages, awPaid;
    std::optional<Money> cpfMax;   // the CPFMAX row written; none: none kept
};

// The "&Save" of the year-to-date editor: recalculates and stores the
// year header as keyed, then replaces the employee's end-of-month records
// of the span, all in one transaction. Refused without the write right,
// for a period or a pay record that is locked, and for an employee hired
// after the login month. A header without an employee changes nothing.
YtdDistributionResult DistributeYtdToMonths(YtdEditor& editor, const YtdHeader& keyed);

} // namespace velto::module
