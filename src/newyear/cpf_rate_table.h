#pragma once
// The CPF contribution-rate table `CPFNEW2`: the built-in rate sets of the
// rate years the program carries, the loader that writes one year, and the
// reading contract (row by age, wage group by total wages, the shares).

#include "platform/db/value.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::newyear {

// The 49 columns of `CPFNEW2` in the table's order; a row of values for
// StoreCpfRateRow follows the same order.
const QStringList& CpfRateColumns();
using CpfRateValues = QList<db::Value>;

// The rate years with a built-in set, ascending (2022 ...).
QList<int> BuiltInCpfRateYears();
// The built-in rows of a year in the order they are written; empty for a
// year without a set.
QList<CpfRateValues> BuiltInCpfRateRows(int year);
// The ordinary-wage ceiling of a built-in rate year (0 when none).
Money CpfOrdinaryWageCeiling(int year);
// The set that a roll-over into newYear loads: the latest built-in year not
// after it, or 0 before the first set.
int CpfRateSetYearFor(int newYear);

// Writes one row by (YEAR, CPF_CAT, CPF_AGE_TYPE): updated when found,
// inserted otherwise.
void StoreCpfRateRow(db::Database& db, const CpfRateValues& values);

// The message of a rate year the program holds no rates for.
QString CpfRatesOutdatedMessage(int year);

// Puts the built-in rows of the year into `CPFNEW2`: each built-in row is
// written by its key (updated or added); rows of the year's built-in
// categories whose age band the set does not have go; rows of any other
// category (a user's "FIX" rows) stay. A year without a built-in set raises
// velto::Error with CpfRatesOutdatedMessage and changes nothing. One
// transaction: a failure leaves the year as it was.
void LoadCpfRateTable(db::Database& db, int year);

// Adds every built-in row, of every built-in year, whose key the company
// lacks; rows it holds, a user's included, stay as they are. One
// transaction. Returns the rows added.
int AddMissingCpfRateRows(db::Database& db);

// A company that loaded the year's rate set with an earlier build of the
// program may hold rows of the given categories carrying the employer rates
// of `earlierYear`, exactly as that build wrote them. Those rows take the
// year's own employer rates; a row a user changed since stays as it is.
// Returns the rows put right (0 on a second call).
int CorrectEarlierEmployerRates(db::Database& db, int year, int earlierYear, const QStringList& categories);

// One row as the readers use it. Rates as stored (fraction or percentage).
struct CpfRateRecord {
    QString category;
    QString ageType;
    double ageFrom = 0;
    double ageTo = 0;
    Money salaryTo[5];
    Money eeRate[4], erRate[4];
    Money minusEe[4], minusEr[4], addEe[4], addEr[4];
    Money owEe, owEr, awEe, awEr;   // group 5, percentages
};

// The row of the year and category that covers the age: the first in band
// order whose AGE_FROM is not above the age and whose AGE_TO is not below it
// (or 0). An age on a limit belongs to the lower band.
std::optional<CpfRateRecord> FindCpfRateRow(db::Database& db, const QString& year, const QString& category, double age);

struct CpfShares {
    int group = 0;          // 0: nothing due
    Money employee;
    Money employer;
};

// The wage group of the month's total wages and the two shares, exact to
// four decimals. Group 5 applies the ordinary-wage rates to the ordinary
// wages up to the ceiling and the additional-wage rates to the additional
// wages; the caller's own rounding of CPF amounts comes after.
CpfShares CpfContribution(const CpfRateRecord& row, Money totalWages, Money ordinaryWages, Money additionalWages,
                          Money ordinaryWageCeiling);

// A stored rate applied to an amount: a rate above 1 is a percentage.
Money ApplyCpfRate(Money amount, Money rate);

} // namespace velto::newyear
