#pragma once
// How much of a recurring allowance is due in a run: the allowance row
// behind a pay item, whether it covers the run's month, the day basis a
// company rule gives, and the reduction by the days the employee is not
// entitled to it (outside service or on leave of the kinds its proration
// code names). Plain values in, amounts out; the run's pass gathers the
// days.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velto::payrules {

// The proration code of an allowance (a PPARA_PR row, keyed by the
// allowance code): which leave kinds reduce it.
struct ProrationCode {
    QString code;
    bool npl = false;             // IS_NPL "T"
    bool absent = false;          // IS_ABSENT "T"
    bool annual = false;          // IS_ANL "T"
    bool sick = false;            // IS_SIC "T"
    bool nationalService = false; // IS_NSP "T"
    QStringList otherLeaveCodes;  // OTH1..OTH15, the non-empty ones
    bool hasThreshold = false;    // the table has the column LVDAYS
    DayCount leaveDayThreshold;   // LVDAYS
};

// One recurring allowance (EMP_ALW) as the proration reads it.
struct AllowanceRow {
    QString allowCode;
    qint64 id = 0;          // ID: the NO of its pay item
    Money amount;           // AMT
    QString isPayMonthly;   // "F" mid-month, "T" end of month, "S" special runs
    QDate effDate;          // null: not set
    QDate startDate;
    QDate endDate;
    int startMonth = 0;
    int startYear = 0;
    int endMonth = 0;
    int endYear = 0;
};

// Whether the row covers the month of period "YYYYMM": by its effective
// and end dates when the effective date is set (an open end runs on),
// else by its start and end months (both months 0: always).
bool AllowanceRowInPeriod(const AllowanceRow& row, const QString& period);

// The allowance row behind the pay item numbered no of the code.
struct SelectedAllowance {
    Money amount;                 // the row's amount for the run, 0 when none is due
    bool paidAtMidMonth = false;  // a row of the code is paid at mid-month
    std::optional<AllowanceRow> row; // the row in use
    bool found() const { return !amount.isZero(); }
};
// rows: the employee's rows of every code, in their order. An "F" row in a
// mid-month run whose effective date is after the mid date is due 0.
SelectedAllowance SelectRecurringAllowanceRow(const std::vector<AllowanceRow>& rows, const QString& code, qint64 no,
                                              const QString& runCode, const QString& period, QDate runMidDate);

// The day basis of a proration and the halves it splits into, by the
// company rule PRORATE_ALLW_FMLR: "1" the run's working days, "0" 24,
// "3" 26, "4" 22, "7" 14, "8" 30, "5" the days of the month; any other
// rule gives no basis (the allowance is then not reduced).
struct DayBasis {
    DayCount basis;
    DayCount firstHalf;
    DayCount secondHalf;
};
struct DayBasisInputs {
    QString rule;               // PRORATE_ALLW_FMLR
    QString runCode;
    bool paidAtMidMonth = false;
    bool fixedAmountMode = false;
    bool semiMonthly = false;   // the employee is paid half-monthly
    DayCount firstHalfWorkDays;
    DayCount secondHalfWorkDays;
    int daysInMonth = 0;
};
DayBasis AllowanceDayBasis(const DayBasisInputs& in);

// The amount after the days not entitled (outside service) and the leave
// days are taken off a basis; 0 once they exceed it, the full amount when
// there is no basis. With a deduction code the leave part is not taken off
// the allowance but given back as a separate (negative) deduction. Not
// rounded; the writer takes it to cents.
struct ReducedAllowance {
    Money amount;
    Money deduction; // 0 or negative
};
ReducedAllowance ReduceAllowance(Money fullAmount, DayCount outsideDays, DayCount leaveDays, DayCount basis,
                                 bool separateDeduction);

// The amounts of an allowance code due in the period, for the fixed-amount
// split between the mid-month and end-of-month runs: all rows together, the
// last row paid at mid-month and the last one paid at the end of the month.
struct AllowanceAmounts {
    Money full;
    Money midMonth;
    Money endMonth;
};
AllowanceAmounts EmployeeAllowanceAmounts(const std::vector<AllowanceRow>& rows, const QString& code,
                                          const QString& period);

// Under fixed amounts an allowance is prorated over the whole month and the
// end-of-month run pays what the mid-month run has not; with no day to
// take off each run pays its own row's amount. To cents.
struct FixedAmountInputs {
    QString runCode;
    bool fixedAmountMode = false; // the company switch; otherwise the customer option
    DayCount outsideDays;         // over the whole month
    DayCount leaveDays;
    DayCount firstHalfWorkDays;
    DayCount secondHalfWorkDays;
    AllowanceAmounts amounts;
    Money paidAtMidMonth;         // what the mid-month run of the period posted
};
Money FixedAmountSplit(const FixedAmountInputs& in);

} // namespace velto::payrules
