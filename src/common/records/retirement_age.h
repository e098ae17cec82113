#pragma once
// Setting the retirement age of every current employee at once.
#include <QDate>
#include <QString>
#include <functional>

namespace velto::common {

class Session;

inline constexpr int DefaultRetirementAge = 63;

// The day before the age-th birthday (a 29 February birthday falls on
// 28 February in other years).
QDate RetirementAgeDate(QDate dob, int age);

// Every employee without a termination date gets RETIRE_AGE = age and
// RETIRE_AGE_DATE = the day before that birthday; each changed date is
// audited ("Change Retired Age", "RETIRE_AGE_DATE"). Then every year's
// PAYPARA1.RETIRE_AGE = age. log receives "Updating Employee :<no>" per
// employee and "- completed -" at the end. A database error stops the run;
// employees updated so far stay updated.
void UpdateRetirementAge(Session& session, int age, const std::function<void(const QString&)>& log);

} // namespace velto::common
