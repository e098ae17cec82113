#pragma once
// Rate bases of overtime, no-pay and group rates, and the wage classes of
// an employee's pay items (CPF ordinary and additional wage, MSO, union and
// community-fund wages), from one walk over the items, shift and rest-day
// rows of the run.

#include "common/session/customer_profile.h"
#include "payengine/pay_totals.h"
#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QHash>
#include <QList>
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
};

struct RateBaseEmployee {
    QString fundClass;       // FUND_CLASS
    QString serviceCode;     // SERVICE_CODE
    Money totalServiceAmount; // TOTAL_SERVAMT
    Money pointAmount;       // point_amt
    double servicePoint = 0; // service_point
};

struct RateBaseSettings {
    common::CustomerProfile customer; // the run's customer codes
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

} // namespace velto::payengine
