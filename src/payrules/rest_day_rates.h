#pragma once
// Rest-day rates that need nothing but their inputs: the previous period's
// type a leave-based rest-day type takes its rate from, and the day rate of
// a rest-day type.

#include "payrules/pay_rule_context.h"

#include <QString>

#include <optional>

namespace velto::payrules {

// "0.5LDay#" -> "0.5D Day", "1.0LPH" -> "1.0DPH" ...; empty for any other
// type (it has no previous rate).
QString RestDayPreviousType(const QString& restDayType);

struct RestDayRateInputs {
    Money base;                 // the salary the type is rated on
    QString rateType;           // RESTDAY_RATE_TYPE ("L": the previous period's rate)
    QString salaryType;         // RESTDAY_SALARY_TYPE ("G": with the group rate base)
    std::optional<Money> previousGroupTotal; // YTDEMPL GRP_TOTAL of the previous period and run code
    Money groupRateBase;
    QString rateCode;           // PAYPARA1 CODE12 (empty: "2")
    // Pay type: monthly-rated is neither daily nor hourly.
    bool dailyRated = false;
    bool hourlyRated = false;
    // CUSTOMID6 "RDCAPPING": its value caps the base.
    bool capped = false;
    QString capValue;
};

struct RestDayRate {
    Money rateBaseAmount; // the amount the day rate is taken from
    Money dayRate;
};

// The day rate of a rest-day type for the employee of ctx. Raises Error
// when the cap is not a number.
RestDayRate RestDayDayRate(const PayRuleContext& ctx, const RestDayRateInputs& in);

} // namespace velto::payrules
