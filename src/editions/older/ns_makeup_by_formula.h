#pragma once
// The older build's national-service make-up pay of the pay-record
// editor's proration button: the employee's approved NS leave of the
// record's period and cycle valued at daily rates that the year's NS
// settings choose, in two parts. The basic part comes from the salary;
// the allowance part from the monthly average of the allowances flagged
// for NS pay and, where the settings say so, of overtime, shift and
// rest-day pay over the six months before the leave (the record's own
// period alone for an employee with less than six months of service).
// The allowance part is posted as "@$NSPCPF", the sum of both parts,
// negative, under the NS code.
//
// The build's pay runs keep the main program's computation
// (payrun::ComputeNsMakeUpPay); only the editor's button uses this one.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::payrun {
class EmployeeServices;
struct EmployeeInputs;
}
namespace velto::payrules {
struct PayRuleContext;
}

namespace velto::editions::older {

// The pay code of the allowance part.
inline const QString kNsAllowancePartCode = QStringLiteral("@$NSPCPF");

// Month number (year x 12 + month) of a date and of a period "YYYYMM",
// and the period of a month number.
int NsMonthIndex(QDate date);
int NsMonthIndexOfPeriod(const QString& period);
QString NsPeriodOfMonthIndex(int index);

// The averaging of the allowance part: M months over the window's periods
// (first and last counted).
struct NsAveraging {
    int months = 1;        // 1 or 6
    QString firstPeriod;   // the record's period when months is 1
    QString lastPeriod;
};

// The first month of service is the hire month when the employee was
// hired on the 1st, otherwise the next month. Six or more months from it
// to the NS month: the six months before the NS month; otherwise the
// record's own period. No hire date counts as long service.
NsAveraging NsAveragingFor(QDate hired, int nsMonth, const QString& period);

// One NS-flagged allowance's share of the average: the current period's
// amount when averaging over one month; over six months the sum of the
// window's amounts, but only when more than three months have one.
Money NsAllowanceCodeSum(const QList<Money>& monthAmounts, int months);

// One overtime, shift or rest-day amount of a pay header of the window.
struct NsPeriodAmount {
    QString period;
    Money amount;
};
// A kind counts, with all its rows, only when it was paid in four or more
// distinct periods of the window.
Money NsTimeKindSum(const QList<NsPeriodAmount>& rows);

// amount x 12 / 365, to 1/10000; 0 when the amount is not above 0.
Money DailyRateBy365(Money amount);

// The settings of the pay year that decide the rates and the average.
struct NsFormulaSettings {
    int formula = 0;       // NSP_FORMULA: 1, 2, 3 (and 11 for the allowance part)
    bool overtime = false; // OT_NSP "T"
    bool shift = false;    // SHF_NSP "T"
    bool restDay = false;  // REST_NSP "T"
};

// The two parts from the units, the sums and the employee's rates.
struct NsPartsInputs {
    NsFormulaSettings settings;
    Money currentUnits;
    Money lastUnits;
    int months = 1;
    Money allowanceSum;
    Money timeSum;
    bool dailyRated = false;
    bool hourlyRated = false;
    QString payType;       // PAY_TYPE: "SE" and "SN" take last month's salary
    Money salary;          // the basic salary (a day or hour rate for D and H)
    Money lastMonthSalary; // career salary "LMTH"
    Money dailyHours;
};
struct NsParts {
    Money average;
    Money basicPart;
    Money allowancePart;
};
// ctx: the employee's rule context (working days, days per week, month).
NsParts NsPartsFor(const payrules::PayRuleContext& ctx, const NsPartsInputs& in);

// What the routine worked out (returned for the caller and the tests).
struct NsFormulaResult {
    Money currentUnits;    // days plus hours of the current-month types
    Money lastUnits;       // of the last-month types
    NsAveraging averaging;
    Money allowanceSum;
    Money timeSum;         // overtime, shift and rest-day
    Money average;         // monthly average A
    Money basicPart;
    Money allowancePart;
    bool skipped = false;  // no "@$NSPCPF" code of the year
};

// The computation of the shown employee's record on the computation's
// connection: reads the NS leave, the set-up and the pay history, and
// writes the two rows into the record's P_DTRXAW. Nothing is written when
// the employee has no NS leave units in the record's period and cycle, or
// when the year has no "@$NSPCPF" code (logged). The basic part is
// NsFormulaResult::basicPart.
NsFormulaResult NsMakeUpPayByFormula(payrun::EmployeeServices& env, const payrun::EmployeeInputs& inputs);

} // namespace velto::editions::older
