#pragma once
// Foreign-worker levy rows (`FW_LEVY`): the daily rate derived from a
// monthly amount, the row writer the seeding steps share, and the built-in
// levy amounts of 2016 and 2017 and of the years in force.

#include "platform/money.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::dbupgrade {

// The daily levy of a monthly amount: m x 12 / 365, up to the next cent when
// it has digits beyond the third decimal, else rounded half up to cents.
Money ComputeFwLevyDailyRate(Money monthly);

// Writes the row of (year, class, category, period part): updated when
// found, added otherwise; the daily rate is derived from the monthly amount
// unless keepDailyRate (a monthly amount of 0 keeps the given daily rate).
void PostFwLevyRate(db::Database& db, const QString& year, const QString& levyClass, const QString& category,
                    const QString& desc, Money dailyRate, Money monthly, const QString& periodPart, bool keepDailyRate);

struct LevyRate2016 {
    QString levyClass;
    Money part1, part2;
};
const QList<LevyRate2016>& LevyRates2016();

struct LevyRow {
    QString levyClass, category, periodPart, desc;
    Money monthly;
};
// The 2017 rows in the order they are written.
const QList<LevyRow>& LevyRows2017();

// The years of the levy rates in force that the program carries (the
// current year's and the next year's where published), and their rows.
QList<int> CurrentLevyYears();
QList<LevyRow> CurrentLevyRows(int year);

// Adds the rows of the current levy years that the company lacks, by
// (year, class, category, part); rows it holds, a user's included, stay as
// they are. One transaction. Returns the rows added.
int AddMissingLevyRows(db::Database& db);

} // namespace velto::dbupgrade
