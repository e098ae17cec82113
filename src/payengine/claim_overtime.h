#pragma once
// Overtime hours entered on approved claims, paid as pay items: each
// claim's hours at 1.0, 1.5 and 2.0 times the employee's hourly rate as at
// the claim date, gathered per item code and rate. Claims of the run's own
// window go to "OT10C", "OT15C", "OT20C"; earlier ones to "OT10L",
// "OT15L", "OT20L".

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::payengine {

// Line number of the claim overtime items in the record.
inline constexpr int kClaimOvertimeItemNo = -9999;

// A rate with six decimals, in millionths.
struct MicroRate {
    qint64 micro = 0;
    bool operator==(const MicroRate&) const = default;
    // "0.000000"
    QString text() const;
    // To the four decimals of a money value, half away from zero.
    Money toMoney() const;
};

// The hourly rate of a salary times a factor (in tenths: 10, 15, 20):
// salary x 12 / hours per year x factor, to six decimals. Hours per year
// not above 0 give 0.
MicroRate ClaimOvertimeRate(Money salary, Money hoursPerYear, int factorTenths);

struct ClaimOvertimeHours {
    QDate date;
    Money salary;        // the salary in force on the claim date
    Money ot10, ot15, ot20; // hours at 1.0, 1.5 and 2.0
};

struct ClaimOvertimeItem {
    QString code;
    Money hours;     // frequency
    Money rate;      // the hourly rate at four decimals
    Money amount;    // the claims' values, each to the cent
};

// The items of the claims, one per item code, in code order. Hours of one
// code at two rates (a salary change between the claims) make one item
// whose amount is both values and whose rate is the amount per hour.
QList<ClaimOvertimeItem> ClaimOvertimeItems(const QList<ClaimOvertimeHours>& claims, QDate runStart, Money hoursPerYear);

} // namespace velto::payengine
