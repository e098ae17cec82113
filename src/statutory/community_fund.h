#pragma once
// Community and self-help fund deductions (the mosque fund, SINDA, CDAC,
// the Eurasian fund) and union dues: the fund's wage base for the month,
// the amount of its salary band, and what the period's other cycles
// already deducted.

#include "platform/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::statutory {

// One salary range of a fund table (CFUND / CFUND_NEW).
struct CommunityFundRange {
    QString category;
    Money fromSalary;
    Money toSalary;
    Money rate; // the amount in dollars for a wage in the range
};

// The fund table a period reads: "CFUND_NEW" from 201501, "CFUND" before.
QString CommunityFundTableForPeriod(const QString& period);
// The table's ranges in key order (CAT, CODE).
QList<CommunityFundRange> LoadCommunityFundRanges(db::Database& db, const QString& period);

// The table category of a fund code: the mosque fund moved to new tables
// in 200507, 200903 and 201606.
QString CommunityFundCategory(const QString& code, const QString& period);

// The employee's permanent recurring row for the fund (START_MTH and
// END_MTH both 0), which raises or adds to the table amount.
struct FundAllowance {
    Money amount;
};

// The fund amount for the wage base (positive; posted as a deduction).
// 0 when the base is not above 0 or no range holds it.
Money CommunityFundAmount(const QList<CommunityFundRange>& ranges, const QString& code, const QString& period,
                          Money base, std::optional<FundAllowance> permanentRow = std::nullopt, bool addFund = false);

// What the month's wage base of a fund is built from: the CPF wages as the
// levy step left them, and the wages as the assembly posted them before
// (the NSPOT and NSPSHIFT snapshots of this and the other cycles).
struct FundWageInput {
    Money cpfOrdinaryWage, otherCyclesOwWage, cpfAdditionalWage, otherCyclesAwWage;
    Money nsShift, nsOvertime, otherCyclesNspShift, otherCyclesNspOt;
    Money nplWage, otherCyclesNplWage;
    bool levyClassEmployee = false; // a work-pass holder on a levy class
    Money fundWageAddition;
    Money sindaWageAddition;
};
Money FundWageBase(const QString& code, const FundWageInput& in);

// The amount the run posts for a fund: the month's amount plus what other
// cycles deducted (negative), so that the month's total is the table's.
Money FundAmountForRun(Money monthAmount, Money deductedInOtherCycles);

// The funds' published tables the program carries (community_fund_rates
// .csv.inc): each fund's pay item and its table of the current category.
struct BuiltInFund {
    QString category;      // CAT of its CFUND_NEW rows
    QString payItem;       // the ALLOWNCE code the run posts it under
    QString description;
};
struct BuiltInFundRange {
    QString category;
    QString code;          // CODE within the category
    Money fromSalary, toSalary, rate;
};
const QList<BuiltInFund>& BuiltInFunds();
const QList<BuiltInFundRange>& BuiltInFundRanges();

// Writes the built-in table of each fund whose category has no row in
// CFUND_NEW; a category that holds rows is the company's own and stays as
// it is. Returns the rows added.
int AddMissingCommunityFundTables(db::Database& db);
// Adds the funds' pay items to the year's allowance codes where the year
// lacks them (a deduction, no CPF). Returns the codes added.
int AddMissingFundPayItems(db::Database& db, const QString& year);

} // namespace velto::statutory
