#pragma once
// Back pay of a back-dated salary increase: the months between the date
// from which the new salary is owed (progression date) and the run that
// first pays it (effective date) were paid at the old salary. The rule
// walks those months and owes the increment for each, split at each
// month's CPF ordinary-wage ceiling into back salary inside it ("BACK")
// and above it ("BACKNCPF"); and it owes the overtime of those months at
// the increment's hourly rate ("BAOT").
//
// Pure rule: the caller hands in the career rows, the month look-ups and a
// rule context whose calendar covers the months walked.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velto::payrules {

// One career (EMP_PROS) row, amounts already adjusted for salary type and
// currency.
struct BackPayCareerRow {
    QDate effectiveDate;   // PAY_EFFECTIVE_DATE
    QDate progressionDate; // PROGRESSION_DATE
    QString code;          // "FSTART" / "FJOIN" mark a first start or join
    Money increment;       // INCREMENT_AMT
    Money oldSalary;
    Money newSalary;
};

// A pay-group window of a past month.
struct BackPayWindow {
    QDate start;
    QDate mid;
    QDate end;
};

// What the walk reads of each past month ("YYYYMM").
struct BackPayMonthSource {
    // The employee's pay-group window of the month; nullopt: none set up.
    std::function<std::optional<BackPayWindow>(const QString& month)> window;
    // CPF ordinary wage already paid in the month (every cycle).
    std::function<Money(const QString& month)> paidOrdinaryWage;
    // The month's CPF ordinary-wage ceiling.
    std::function<Money(const QString& month)> ordinaryWageCeiling;
    // Daily-rated employees: days paid in the month (work days less
    // absence and no-pay days); onlyMidMonthCycle: count the mid-month
    // record alone.
    std::function<DayCount(const QString& month, bool onlyMidMonthCycle)> paidDays;
};

struct BackPayInputs {
    // Run window, run code, the employee (pay type, semi-monthly, hire and
    // termination dates, day-rate code), MonthSalary, year working days,
    // paid months; its calendar must cover the months walked.
    const PayRuleContext* rules = nullptr;
    // The employee's career rows in (effective date, id) order.
    std::vector<BackPayCareerRow> rows;
    QString fundClass;
    // "BACK" and "BACKNCPF" are classed differently for CPF and
    // "BACKNCPF" exists: the back salary above the ceiling is paid apart.
    bool splitAtCeiling = false;
    // The end-of-month run also pays what the mid-month run already
    // covered (mid-month overtime switch).
    bool midMonthOvertime = false;
    BackPayMonthSource months;
};

// A progression month that was back-paid, with the monthly increment of
// that month.
struct BackPayMonth {
    QString month; // "YYYYMM"
    Money increment;
    Money oldSalary;
    Money newSalary;
};

struct BackPayResult {
    Money back;     // "BACK"
    Money backNcpf; // "BACKNCPF"
    // The increment of the last qualifying row (summed over rows of one
    // progression date); zero: nothing was back-paid.
    Money increment;
    QString firstEffectiveMonth;
    std::vector<BackPayMonth> months;
};

// The back salary of the run: the career scan and month walks.
BackPayResult ComputeBackSalary(const BackPayInputs& in);

// The part of an increment that counts under the OT ceiling maximum:
// with a maximum above 0 and below the new salary, what lies between the
// old salary and the maximum (0 when the old salary is already above it);
// otherwise the whole increment.
Money BackPayIncrementUnderCeiling(Money ceilingMax, Money newSalary, Money increment, Money oldSalary);

// A past overtime row (P_DTRXOT).
struct BackPayOvertimeRow {
    QString period; // "YYYYMM"
    QString cycle;
    int otType = 0;     // OTTYPE
    double otFactor = 0; // OTFACTOR
    QString otKind;     // OT_TYPE: "C" counts
    Money hours;        // OTHRS
    Money otRate;       // OTRATE
};

struct BackOvertimeInputs {
    QString month;               // the back-paid month the rows are counted from
    QString firstEffectiveMonth; // rows before it count
    Money increment;
    double rate = 0; // PPARA_OT OT_RATE
    int otType = 0;  // PPARA_OT OTTYPE
    QString runCode;
    bool midMonthOvertime = false;
    // Pay type and rate figures of the employee.
    QChar payType;            // 'S', 'D' or 'H'
    int monthsPerYear = 12;
    Money hoursPerYear;
    Money dailyHours;
    int rateDecimals = 2;
    // OTCEILING of the classification with a fixed rate and basic rule "3".
    bool fixedRateClass = false;
};

// The back overtime of one month and overtime type: the hours worked at
// the old rate times the increment's hourly rate, to cents. rows: the
// employee's overtime rows in period order.
Money BackOvertimeForMonth(const BackOvertimeInputs& in, const std::vector<BackPayOvertimeRow>& rows);

} // namespace velto::payrules
