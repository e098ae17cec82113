#pragma once
// Length of service as a fraction of years, for medical entitlements and the
// leave forms, and the date helpers that place a date in a service year.

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::common {

// The employee column the service is measured from: "HIRED_DATE" for an
// empty switch; else "DOB" when either field name is "DOB"; else field
// name 1 when it is "CONFIRM_ON_DATE"; else "HIRED_DATE".
QString ServiceStartField(const QString& dateSwitch, const QString& fieldName1, const QString& fieldName2);

struct ServiceInput {
    QDate start;               // the chosen start column's date
    QDate termination;         // invalid: not terminated
    int cutOffDay = 0;         // LEAVESET.cut_off_date (50 counts as 15)
    QDate setupEndDate;        // LEAVESET.end_date, for mode "SET"
    bool confirmOnDate = false;   // measured from CONFIRM_ON_DATE
};

// Service in years (mode "SET": in months), never below 0. mode "MTH",
// "DAY", "SET" or empty; prorate: the proration flag "P".
double ServiceFraction(const QString& period, const QString& mode, bool prorate, const ServiceInput& in);

// The band maximum prorated by PRORATE_MEDICAL for a fraction of the year
// below 1: "T" to 4 decimals, "C" to whole units (half up), "S" and "D" to
// cents; any other code and fractions of 1 or more leave it whole.
Money ProrateMedicalMaximum(Money maximum, double fraction, const QString& prorateCode);

// The day before the last anniversary of start on or before the date.
QDate PrevServiceYearEnd(QDate start, QDate date);
// Whole service years plus the fraction of the current one.
double ServiceYearsExact(QDate start, QDate date);
// "0.00" years between the dates (365 days to the year).
QString YearsBetweenText(QDate from, QDate to);

} // namespace velto::common
