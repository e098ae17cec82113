#pragma once
// The amounts of the runs that pay one kind of item: a number of months of
// the accumulated variable component, a service award on an anniversary,
// an advance repaid in instalments and a special advance in place of the
// basic pay.

#include "platform/money.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velto::payrules {

// VIZ months x the accumulated variable component, half away from zero to
// cents.
Money VizAmount(int vizMonths, Money nvcAccumulated);

// The anniversary of `years` of service (29 February falls back to
// 28 February), less one day, lies in the period "YYYYMM".
bool ServiceAnniversaryInPeriod(QDate hired, int years, const QString& period);

// The advance before rounding: PAYAMT percent of the base (to cents) for
// pay mode "P", else PAYAMT.
Money AdvanceAmount(const QString& payMode, Money payAmount, Money base);

// 1: up to the next whole dollar; 2: to tens (units digit 5 and above up,
// below down); 0 or other: unchanged.
Money RoundAdvance(Money amount, int rounding);

struct AdvanceInstalment {
    int month = 0;
    int year = 0;
    Money amount;
};

// Repayment of the advance: over n = 1..4 months after the run month (the
// first instalment takes the cents the others leave), or n = 5 once in the
// run month. Other n: none.
std::vector<AdvanceInstalment> AdvanceInstalments(Money advance, int n, int runYear, int runMonth);

// A special advance leaves an employee hired in the run month alone, and in
// a week-1 run one hired on or after the 16th of the month before.
bool SpecialAdvanceSkips(QDate hired, int periodYear, int periodMonth, const QString& runCode);

} // namespace velto::payrules
