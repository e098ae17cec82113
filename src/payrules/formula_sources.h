#pragma once
// Values that formula variables are filled from and that need only plain
// inputs; the loading of an employee's variables uses them.

#include <QDate>
#include <QList>
#include <QString>

namespace velto::payrules {

// The day count a day-rate or no-pay-rate formula code divides by: "1" the
// working days of the month (both halves), "3" 26, "4" 22, "7" 14, "8" 30,
// "9" 16, "5" the days of the month; any other code 0.
double FormulaDivisorDays(const QString& code, double firstHalfWorkDays, double secondHalfWorkDays, int year,
                          int month);

// Public holidays of the run window: the dates (in order) from runStart up
// to runEnd, skipping those before the hire date; with a termination date
// on or after runStart, counting stops at the first holiday after it.
// Invalid hire or termination dates do not limit.
int PublicHolidaysInRun(const QList<QDate>& holidaysInOrder, QDate runStart, QDate runEnd, QDate hired,
                        QDate terminated);

} // namespace velto::payrules
