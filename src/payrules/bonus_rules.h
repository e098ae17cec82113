#pragma once
// The bonus of one employee from a bonus definition: the service counted in
// the qualifying window, the proration by service months, calendar days or
// working days, the factor overrides a user keyed per category or employee,
// and the definition's rounding of the result. The glue that reads the
// employee's rows and writes the items lives with the pay run; these are
// the rules alone, on plain values.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace velto::payrules {

// A x B of two scaled values, to the money grain.
Money MulMoney(Money a, Money b);

// The definition's rounding of a bonus already at cents: 1 none, 2 up to the
// dollar, 3 down to the dollar, 4 above 50 cents up / exactly 50 cents kept /
// below 50 cents down, 5 any cents up to the next half dollar. Other values
// leave the amount.
Money RoundBonusAmount(Money amount, int rounding);

// Working days of the employee between two dates, both counted (x10000).
using WorkDayCounter = std::function<DayCount(QDate from, QDate to)>;

// How the window is counted.
enum class BonusCalc { None, ServiceMonth, CalendarDays, WorkingDays, WorkingDaysFormula, Unknown };
BonusCalc BonusCalcOf(const QString& methodText);

struct BonusServiceInput {
    QDate windowStart;
    QDate windowEnd;
    QDate hired;
    QDate terminated;          // invalid: still employed
    int cutOff = 0;            // 0..31 day, 50, 90, 99, 100
    bool serviceMonth = false; // the calculation is "Service Month"
    bool halfMonthCustomer = false; // the customer that counts the hire month in halves
    WorkDayCounter calendarWorkDays;
};

// Months of service in the window (x10000), by the cut-off rules of the
// hire and the termination month.
Money BonusServiceMonths(const BonusServiceInput& in);

struct BonusProrationInput {
    BonusCalc calc = BonusCalc::None;
    bool periodical = false;  // "By Calendar - Periodical"
    int year = 0;             // the definition's YEAR
    int month = 0;            // the definition's MONTH
    QDate windowStart;
    QDate windowEnd;
    QDate hired;
    QDate terminated;
    int cutOff = 0;
    Money base;               // full service: months or days (x10000)
    Money serviceMonths;      // from BonusServiceMonths
    DayCount leaveDays;       // days of the excluded leave kinds that reached their thresholds
    bool fiveDecimalLeave = false;
    Money factor;
    Money amount;             // the bonus before proration
    int rounding = 1;
    WorkDayCounter calendarWorkDays;
    WorkDayCounter formulaWorkDays; // by the employee's days-per-week pattern
};

struct BonusProrationResult {
    Money amount;    // prorated, at cents, rounded by the definition
    Money counted;   // months or days shown on the work row (0 for "None")
};

BonusProrationResult ProrateBonus(const BonusProrationInput& in);

// One BONUSTRX override row: "2" the employee's own, "1" his category's.
struct BonusOverride {
    QString type;
    Money factor;
    Money fixedAmount;
    Money varAmount1;
    Money varAmount2;
    Money hourly;
};

struct BonusFigures {
    Money base;
    Money factor;
    Money fixedAmount;
    Money hourlyFactor;
    Money varAmount1;
    Money varAmount2;
};

// Applies an override row to the base and factor of a monthly-rated
// (pay type "S...") or other employee.
void ApplyBonusOverride(BonusFigures& f, const BonusOverride& row, bool monthlyRated);

// The definition's exclusions: hired after HIRED_BEFORE, left after
// TERMINATE_AFTER, hired after the window, or confirmed after it.
struct BonusExclusionInput {
    QDate hiredBefore;
    QDate terminateAfter;
    QDate hired;
    QDate terminated;
    QDate confirmed;
    QDate windowEnd;
    bool excludeUnconfirmed = false;
};
bool BonusExcluded(const BonusExclusionInput& in);

// The special run's amount: for monthly-rated employees a percentage of the
// old (payment 1) or new (2) salary, or the fixed amount (3); others only
// the fixed amount.
Money SpecialBonusAmount(int bonusPayment, Money bonusAmount, bool monthlyRated, Money oldSalary, Money newSalary);

} // namespace velto::payrules
