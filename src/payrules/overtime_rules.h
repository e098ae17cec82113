#pragma once
// Overtime rules that need nothing but their inputs: the OT rate basis
// under the classification's ceiling, the part of a salary increase that
// counts under it, the hourly OT rate of one OT type, and the monthly
// OT-hours ceiling that cuts hours off the OT rows and pays them apart.

#include "payrules/pay_rule_context.h"

#include <QString>

#include <optional>
#include <vector>

namespace velto::payrules {

// Maximum, minimum and rule of an OT ceiling (an OTCEILING row or the
// company's year parameters).
struct OtCeilingLimits {
    Money max;
    Money min;
    QString rule; // "0" A + B; "1" A + B within max and min; "2" B within them
};

// The basis of the rule from the two amounts; 0 for an unknown rule.
Money OtCeilingBasis(const OtCeilingLimits& limits, Money a, Money b);

// Where an employee's ceiling comes from.
struct OtCeilingSource {
    // The ceiling table keys its rows by OT type as well as class.
    bool byOtType = false;
    QString classCode;
    QString otType;
    // The class's row (of the OT type when byOtType), when there is one.
    std::optional<OtCeilingLimits> row;
    // The company's values, taken when a table without OT types has no row.
    OtCeilingLimits company;
};

// The OT rate basis of an employee of pay type `payType` ("SE": 0). A class
// missing from a table keyed by OT type gives 0 and a notice in the log.
Money OtCeiling(const QString& payType, Money a, Money b, const OtCeilingSource& source, PayLog* log);

// The part of `amount` (an increase from `oldSalary` to `newSalary`) that
// counts under the ceiling maximum. `companyRule` is the company's basic
// rule; `max` the class's maximum (or the company's when it has no row).
Money OtCeilingCappedAmount(const QString& companyRule, const QString& payType, Money max, Money newSalary, Money amount,
                            Money oldSalary);

// True when `days` differs from the working days of the employee's calendar
// between the two dates.
bool DaysDifferFromWorkDays(const PayRuleContext& ctx, DayCount days, QDate to, QDate from);

// ---- hourly OT rate -------------------------------------------------

// The classification row's fixed rate (OTCEILING FIXRATE with
// OT_CEILING_BASIC "3" pays factor x fixed rate).
struct OtFixedRate {
    Money fixRate;
    QString ceilingBasic;
};

struct OtRateInputs {
    QString payType;           // EMPLOYEE PAY_TYPE
    bool monthlyRated = false; // neither hourly nor daily
    bool dailyRated = false;
    double factor = 0;         // OTFACTOR of the row
    Money salary;              // the salary the rate is based on
    Money otWage;              // B: the OT wage of the period so far plus this run's OT base
    DayCount hoursPerYear;
    DayCount dailyHours;
    int monthsPerYear = 12;
    Money sdfMin;              // PPARA_OT SDF_MIN: a minimum rate, and when positive the service-point add-on
    Money servicePointAmount;
    bool hasClassification = false; // the employee has a classification code
    std::optional<OtFixedRate> classRow; // its OTCEILING row, when there is one
    bool roundToCents = true;  // rate format "0.00" and no fixed-rate-OT setting
};

struct OtRateResult {
    double rate = 0;
    Money otRateBasis;   // monthly-rated: the basis after the ceiling
    Money otHourlyAddOn; // daily and hourly rated: the OT wage per hour
};

// ceiling: the OT rate basis of the salary and the OT wage (OtCeiling).
template <class Ceiling>
OtRateResult OtRate(const OtRateInputs& in, Ceiling&& ceiling);
OtRateResult OtRateWithBasis(const OtRateInputs& in, const std::optional<Money>& basis);

template <class Ceiling>
OtRateResult OtRate(const OtRateInputs& in, Ceiling&& ceiling)
{
    if (in.factor == 0)
        return {};
    return OtRateWithBasis(in, in.monthlyRated ? std::optional<Money>(ceiling(in.salary, in.otWage)) : std::nullopt);
}

// ---- OT-hours ceiling -----------------------------------------------

struct OtHoursRow {
    int otType = 0;
    DayCount hours;
    double factor = 0;  // OTFACTOR
    QString status;     // OT_TYPE ("C": paid at the current rate)
    Money rate;         // OTRATE
    bool changed = false;
};

// Hours of one OT type cut by the ceiling.
struct OtExcessEntry {
    int otType = 0;
    DayCount hours;
};

struct OtHoursCeilingRule {
    DayCount ceiling;
    DayCount otherCycleHours;  // hours of the period's other runs, counted first
    bool fromFirstRow = false; // cut from the first row forwards (else from the last backwards)
    bool onlyCurrentRate15 = false; // only rows of factor 1.5 paid at the current rate count
};

// Cuts the hours above the ceiling off the rows and returns what was cut, in
// the order cut. Changed rows are marked.
std::vector<OtExcessEntry> CutOtHoursAboveCeiling(std::vector<OtHoursRow>& rows, const OtHoursCeilingRule& rule);

// The OTALLW amount of the cut hours: each entry at the rate of its type's
// row, to cents. Entries whose type has no row add nothing.
Money OtAllowanceAmount(const std::vector<OtExcessEntry>& entries, const std::vector<OtHoursRow>& rows);

} // namespace velto::payrules
