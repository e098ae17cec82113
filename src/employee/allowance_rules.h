#pragma once
// Rules of one recurring allowance or deduction row (EMP_ALW): its payment
// period, total, and the checks before it is stored.

#include "employee/employee_rules.h"
#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::employee {

struct AllowanceRow {
    QString allowCode;
    Money amt;
    QString isPayMonthly = QStringLiteral("F");
    int startMth = 0;
    int startYear = 0;
    int endMth = 0;
    int endYear = 0;
    int repaymentTimes = 0;
    Money tamt;
    QDate startDate;
    QDate effDate;
    QDate endDate;
};

// The number of payments changed: the end month and total follow.
void applyRepaymentTimes(AllowanceRow& r);
// The end month or year changed: the number of payments and total follow.
void applyEndPeriod(AllowanceRow& r);
// A year typed as 1..99 takes the login year's century.
int expandTwoDigitYear(int year, int loginYear);
// Throws for a month above 12.
void checkMonth(int month);
// The checks and completion before a row is stored (the code's existence
// and activity are the caller's, against the allowance codes of the year).
void completeBeforePost(AllowanceRow& r);

} // namespace velto::employee
