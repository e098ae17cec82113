#pragma once
// Service-point allowance (service points x point amount, paid in the run
// the employee's service period names or split between the mid-month and
// end-of-month runs) and the variable service increment (a share of the
// service allowance moved into a variable amount).

#include "platform/money.h"

#include <QString>

#include <optional>

namespace velto::payrules {

struct ServicePointEmployee {
    QString serviceCode;   // SERVICE_CODE: the item paid
    QString servicePeriod; // SVS_PERIOD: a run code, or "B" both halves
    double servicePercent = 0; // SVS_PERCENT: the mid-month share with "B"
    double servicePoints = 0;  // service_point
    Money pointAmount;         // point_amt
};

// Whether the allowance is paid in a run of that code.
bool ServicePointsPaidInRun(const ServicePointEmployee& e, const QString& runCode);

// The amount of the service item in the run; nullopt when nothing is
// posted (not this run, no service code, or points worth 0).
std::optional<Money> ServicePointAllowance(const ServicePointEmployee& e, const QString& runCode);

struct VariableServiceInputs {
    double categoryPercent = 0; // CODE "CAT" percents of the category (0 when missing)
    double periodPercent = 0;   // SVSPERIOD percents of the company and period (0 when missing)
    std::optional<Money> serviceItem; // the run's item of the service code
};

struct VariableServiceResult {
    std::optional<Money> serviceItem; // the service item's new amount (unchanged: nullopt)
    Money variableAmount;             // "VARAMT" (0: the item goes)
    Money variableServiceItem;        // the variable service code's item
};

VariableServiceResult VariableServiceIncrement(const VariableServiceInputs& in);

} // namespace velto::payrules
