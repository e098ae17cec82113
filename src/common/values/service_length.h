#pragma once
// Length of service and age from an employee's dates and a pay period
// "YYYYMM", counted in months (year x 12 + month) with the leave set-up's
// mid-month cut-off day.
#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Record;
}

namespace velto::common {

class CustomerProfile;

// Years of service at the period: (months from D's month to P's month, both
// counted) / 12 to 4 decimals, then to 2 decimals half away from zero. 0
// when D is blank or not after 30 December 1899.
Money ServiceYearsAtPeriod(const QString& period, QDate start);

// The printed service ("SERVICE", from HIRED_DATE) or age ("AGE", from DOB)
// at the period: "<y> year <m> month " or "<m> month " (age below a year
// keeps a "-" sign when under 0.01 years). cutOffDay is the leave set-up's
// stored CUT_OFF_DATE: a hire after that day does not count its month.
// Any other kind, or an age without a birth date, gives "".
QString ServiceLengthText(const db::Record& employee, const QString& kind, const QString& period, int cutOffDay);

// Years of service for the leave entitlement runs.
//   startChoice: "" HIRED_DATE, "ORIGINAL_HIRED_DATE", any other text the
//                customer's start field (DOB, CONFIRM_ON_DATE or HIRED_DATE)
//   mode: "MTH" months within the period's year, "DAY" days within it,
//         anything else months up to the period
//   yearStart: count from 1 January of the period's year when the start
//              lies before it
//   cutOffDay: the leave set-up's stored CUT_OFF_DATE (15 and 50 mean a
//              cut-off at day 15)
// Never negative.
double LeaveServiceYears(const QString& startChoice, const QString& period, const QString& mode, bool yearStart,
                         const db::Record& employee, int cutOffDay, const CustomerProfile& customer);

} // namespace velto::common
