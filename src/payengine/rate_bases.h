#pragma once
// Rate bases of overtime, no-pay and group rates, and the wage classes of
// an employee's pay items (CPF ordinary and additional wage, MSO, union and
// community-fund wages), from one walk over the items, shift and rest-day
// rows of the run.

#include "payengine/customer_variants.h"
#include "payengine/pay_totals.h"
#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace velto::payengine {

// One EMP_ALW row of the employee.
struct RecurringAllowance {
    QString code;
    int startMonth = 0, startYear = 0, endMonth = 0, endYear = 0;
    QDate effDate;
    QDate endDate;
    Money amount;
    QString isPayMonthly;   // "T" end-of-month runs, "F" mid-month runs
    // What the proration of the allowances asks besides.
    qint64 id = 0;          // ID: the NO of its pay item
    QDate startDate;        // STARTDATE
    qint64 rid = 0;         // the table's order of the rows
};

struct RateBaseEmployee {
    QString fundClass;       // FUND_CLASS
    QString serviceCode;     // SERVICE_CODE
    Money totalServiceAmount; // TOTAL_SERVAMT
    Money pointAmount;       // point_amt
    double servicePoint = 0; // service_point
};

struct RateBaseSettings {
    // Fixed allowances of the period sum every matching recurring row, and
    // the other cycles' no-pay and group bases are not added.
    bool sumsAllRecurringRows = false;
    // The MSO wage takes the items by their fund flag.
    bool msoWageByFundFlag = false;
    // The items whose overtime base is the recurring amount, not the paid.
    QStringList overtimeBaseRecurringItems;
    // The three above as the run's customer variants have them.
    void takeVariants(const payrun::Variants& v)
    {
        sumsAllRecurringRows = v.rateBaseSumsAllRecurringRows;
        msoWageByFundFlag = v.msoWageByFundFlag;
        overtimeBaseRecurringItems = v.overtimeBaseRecurringItems;
    }
    bool fixedNpl = false;   // PAYPARA1 IS_FIX_NPL "T"
    bool fixedGroup = false; // IS_FIX_GRP
    bool fixedOt = false;    // IS_FIX_OT (missing column: off)
};

struct RateBaseInputs {
    QString runCode;
    int periodYear = 0;
    int periodMonth = 0;
    bool formulaPassDone = true;
    RateBaseEmployee employee;
    RateBaseSettings settings;
    const PayCodeTable* codes = nullptr;
    QList<RecurringAllowance> recurring;   // the employee's EMP_ALW rows, key order
    QHash<QString, bool> prorateCodes;     // codes of PPARA_PR
    // Other cycles' items of the period that are not CPF and flagged
    // IS_SICK_LV, and those flagged for the no-pay and group base.
    Money otherCycleFundWage;
    Money otherCycleNplBase;
    Money otherCycleGroupBase;
    // Ordinary items prorated elsewhere (0: the item is taken whole).
    std::function<Money(const PayItem&)> prorateOrdinaryItem;
};

// The wage classes and bases the pass fills.
struct WageClasses {
    Money nplRateBase;
    Money groupRateBase;
    Money uniWageBase;
    Money unionWage;
    Money msoWage;
    Money msoAddWage;
    Money cpfTotalWage;
    Money cpfOrdinaryWage;
    Money cpfAdditionalWage;
    Money nonCpfPositiveItems;
    Money nplWage;
    Money proratedOwItems;
    Money fundWageAddition;
    Money sindaWageAddition;
};

// The amount the employee's recurring rows of a code give for the month
// (year, month): a row without dates applies when its start and end months
// are both 0 or the month lies between them, a row with dates when the
// month lies from its effective date's month to its end date's (none: no
// end). The last applying row in key order gives the amount; with sumAll
// every applying row adds to it. payMonthly: only the rows of that
// IS_PAY_MONTHLY. Without payMonthly and with nothing due, a code that is
// the employee's service code gives his service amount.
Money EmployeeAllowanceAmount(const QList<RecurringAllowance>& rows, const QString& code,
                              const std::optional<QString>& payMonthly, int year, int month, bool sumAll,
                              const RateBaseEmployee& employee);

// With the company's fixed group base, the employee's recurring amounts of
// the month over the prorated codes flagged for the group rate; else 0.
Money SumGroupProrateAllowances(bool fixedGroup, const QStringList& groupProrateCodes, const QList<RecurringAllowance>& rows,
                                int year, int month, bool sumAll, const RateBaseEmployee& employee);

// The recurring amount of a prorate code for the run month, the employee's
// service amount when the code is the employee's service code, else the
// default.
Money EmpAllowanceForPeriod(const RateBaseInputs& in, const QString& code, Money defaultAmount);

// What the employee's items of the period's other cycles add to this run:
// the non-CPF ("N") items flagged IS_SICK_LV (the fund wage addition), and
// those of them flagged for the no-pay or group base when the company fixes
// that base.
struct OtherCycleFlaggedSums {
    Money fundWage;
    Money nplBase;
    Money groupBase;
};
OtherCycleFlaggedSums SumOtherCycleFlaggedItems(const QList<PayItem>& otherCycleItems, const PayCodeTable& codes,
                                                bool fixedNpl, bool fixedGroup);

// The item pass; returns the overtime base from items. The CPF classes are
// added to what w already holds (the run accumulates them), the rest is
// cleared first.
Money ClassifyPayItems(const RateBaseInputs& in, const QList<PayItem>& items, WageClasses& w);

// One shift row; SHIFTAMT is recomputed from rate and count.
struct ShiftRow {
    int status = 0;
    double rate = 0;
    double count = 0;
    Money amount;   // out: SHIFTAMT
};
struct ShiftParams {
    QString isOt, isSocso, isFund, isNpl;
};
Money ClassifyShiftRows(const RateBaseInputs& in, QList<ShiftRow>& rows, const QHash<int, ShiftParams>& params,
                        Money averageShiftAllowance, WageClasses& w);

struct RestDayRow {
    QString type;
    Money rate;
    double frequency = 0;
    Money amount;   // out: AMOUNT
};
struct RestDayParams {
    QString mso, ot, fund, npl;
};
// An undefined rest-day type is logged and raises InputError.
Money ClassifyRestDayRows(const RateBaseInputs& in, QList<RestDayRow>& rows, const QHash<QString, RestDayParams>& params,
                          WageClasses& w, payrules::PayLog& log);

// The "@$OTADJU" overtime adjustment of the run. mode is set to 0 (none in
// force or not paid in this run), 1 (the recurring amount) or 2 (the
// code's formula: formulaValue).
Money OtAdjustmentAmount(const RateBaseInputs& in, Money formulaValue, int& mode);

// Rate of a shift row: by status a factor of the monthly service amount's
// hourly rate, else the row's own rate.
Money ShiftRateValue(int shiftStatus, Money shiftRate, Money totalServiceAmount, double hoursPerYear, int rateDecimals);

// ---- leave-linked rates --------------------------------------------------

// The salaries a leave-detail row's TYPE selects: "X" the last salary, "P"
// two months back, "L" (and any other letter) last month, "C" or empty the
// current month; "H" is the group base on the old salary.
struct LeaveRateSalaries {
    Money monthSalary;           // MonthSalary
    Money last;                  // career "LAST"
    Money lastMonth;             // career "LMTH"
    Money twoMonthsBack;         // career "L2MTH"
    Money oldSalary;             // OldSalary
    Money groupTwoMonthsBack;    // YTDEMPL GRP_ALLOWANCE two periods back (cycle "E")
    Money averageShiftByCodes;   // six-month average of the IS_AVE_SHIFT allowances
    // The group base of the average shift allowance, for the customer whose
    // group rate takes it (0: not used).
    Money groupAverageShiftBase;
};

struct LeaveRateEmployee {
    bool monthlyRated = false; // neither daily nor hourly
    bool semiMonthly = false;
    bool dailyRated = false;
    bool hourlyRated = false;
    Money dailyHours;
    Money hoursPerYear;
    int monthsPerYear = 12;
    int rateDecimals = 2;
    bool sixDecimalRates = false; // PAYPARA1 CODE6 "6"
};

// The rate base of a leave-linked code (RateBaseAmount): name "GRP" for
// the group base, else empty; base is the no-pay or group base of the code.
// nullopt: the employee's rate base stays as it was.
std::optional<Money> LeaveRateBaseAmount(const QString& name, const QString& type, Money base, const LeaveRateEmployee& e,
                                         const LeaveRateSalaries& s);

// The day rate of an amount by the allowance's rate rule (ALLOWNCE
// IS_GROSS_RATEPAY; "0" when the code has none): "A" the year's working
// days, "1" the working days (TYPE "P": twoPeriodsBackRate, the amount by
// the pay-group period two months back; "L" the previous pay-group period;
// else the run's), "2" the days a week, "3" 26, "7" 14, "0" 24, "9" 16, "8"
// 30, "4" 22, "B" 20, "C" 10, "5" the days of the month, "6" the year's
// hours; any other rule 0.
double LeaveDayRateByRule(const payrules::PayRuleContext& ctx, const QString& rule, const QString& type, Money amount,
                          double twoPeriodsBackRate);

// The unit (day) rate of a leave-linked code from its rate base, rounded
// as the rate rule and the company's rate decimals say.
double LeaveUnitRate(const payrules::PayRuleContext& ctx, const QString& rule, const QString& type, Money rateBaseAmount,
                     const LeaveRateEmployee& e, const LeaveRateSalaries& s, double twoPeriodsBackRate);

// The hourly rate of a leave-detail row: with the group base for an "&"
// code (group), without it for a "%" code. salary: the salary of the row's
// TYPE ("P" two months back, "L" last month, else the current month).
Money LeaveHourlyRate(bool group, Money salary, Money groupRateBase, const LeaveRateEmployee& e);

// DAILYAMT, HOURLYAMT and AMOUNT of a leave-detail row, to cents.
struct LeaveDetailAmounts {
    Money daily;
    Money hourly;
    Money total;
};
LeaveDetailAmounts PriceLeaveDetail(double days, double hours, Money dailyRate, Money hourlyRate);

} // namespace velto::payengine
