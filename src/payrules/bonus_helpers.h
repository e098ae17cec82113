#pragma once
// Small lookups of the bonus rules: service bonus by scheme ranges, the
// weekly pay group's bonus amount and leave taken in a date range.

#include "payrules/pay_rule_context.h"

#include <vector>

namespace velto::payrules {

// One SCHEME row of code "PBONUS", in FROM_RANGE order.
struct SchemeRange {
    double fromRange = 0;
    double toRange = 0;
    Money value;
};

// The value of the first row with fromRange < years <= toRange; 0 when none.
Money SchemeRangeValue(const std::vector<SchemeRange>& ranges, double years);

// Years of service at the date (from the original hire date when there is
// one) by the scheme; 0 under one year or for a leaver by the run end.
Money ServiceBonusByScheme(const std::vector<SchemeRange>& ranges, QDate asAtDate, QDate originalHiredDate,
                           QDate hiredDate, QDate terminationDate, QDate runEndDate);

// The weekly bonus of a pay group: hours a day x days a week over a month,
// at the hourly share of the bonus amount, brought back to a week.
Money PayGroupWeeklyBonusAmount(Money hoursPerDay, Money daysPerWeek, Money bonusAmount);

// One LEAV_TRX row of the employee.
struct LeaveTaken {
    QString leaveCode;
    QDate date;
    QString approved; // "Y"
    Money day;
    Money hour;
};

// Days plus hours of the approved rows of the code from fromDate to toDate.
DayCount LeaveTakenInRange(const std::vector<LeaveTaken>& rows, const QString& leaveCode, QDate fromDate, QDate toDate);

} // namespace velto::payrules
