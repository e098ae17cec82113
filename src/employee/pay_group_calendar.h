#pragma once
// The company set-up behind an employee's calendar: the pay group's weekly
// pattern of a year (PGRP_HDR), its pay periods (PGRP_TRX), its month grid
// when it has one (TEMPPAYGROUP) and the public holidays (PUBLIC).

#include "employee/employee_calendar.h"

#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::employee {

class SetupPayGroupCalendar : public PayGroupCalendarSource {
public:
    explicit SetupPayGroupCalendar(db::Database& db) : db_(db) {}

    std::optional<WeekPattern> weekPattern(const QString& payGroup, int year) override;
    // The days of the year's twelve pay periods from firstMonth on (a
    // period the group lacks is passed over), by the month grid when the
    // group has one for the year, else by the pattern.
    QList<std::pair<QDate, QString>> dayCodes(const QString& payGroup, int year, int firstMonth,
                                              const WeekPattern& pattern) override;
    // Holidays of the financial period for the state: those of "STD", of
    // the state, and blank ones when the state is "STD" or blank.
    QList<QDate> holidays(int year, const QString& state) override;

private:
    db::Database& db_;
};

// What an employee takes over from a pay group when it is chosen: the
// daily-rate and no-pay-leave formulas, the days worked per week and, by
// the group's overtime formula, the hours worked per year (none: the
// employee's stay).
struct PayGroupTerms {
    QString dayRateFormula;
    QString nplFormula;
    double daysPerWeek = 0;
    std::optional<int> hoursPerYear;
};
// "Invalid Pay Group Code !" when the group has no set-up for the year.
PayGroupTerms PayGroupTermsOf(db::Database& db, const QString& payGroup, int year);

} // namespace velto::employee
