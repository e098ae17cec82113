#pragma once
// The two caps applied to a formula's result: the benefit cap of the
// allowance code named by PAYROLL INSURANCE_PLAN, and, for the ESPP
// customer, the yearly cap of the employee share-purchase deduction. Both
// are plain functions over their inputs; the caller reads the year-to-date
// amounts and settings.

#include "platform/money.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrules {

// ---- benefit cap (TBENEFIT_UTIL) ------------------------------------------

// The year-to-date window of a period "YYYYMM": from the year's "01" to the
// period before.
QString BenefitFromPeriod(const QString& period);
QString BenefitToPeriod(const QString& period);

// The yearly limit: the text of the company setting PAYROLL/CAPPING, as a
// run reads it at its start (RunSwitches), as an amount (0 when not set).
// A value that is not a number raises InputError.
Money BenefitCappingLimit(const QString& setting);

// What may still be paid of `amount`: with balance = limit - yearToDate,
// the amount when balance - (periodTaken + amount) > 0, otherwise
// balance - periodTaken; 0 when the balance is not positive.
Money BenefitCappedAmount(Money limit, Money yearToDate, Money periodTaken, Money amount);

// The formula's result text capped ("0.00"). A result that is not a number
// raises InputError.
QString InsurancePlan(const QString& resultText, Money limit, Money yearToDate);

// ---- ESPP cap (DOESPP) ----------------------------------------------------

struct EsppCap {
    QString text;    // the capped result, "0.00", negative when the formula's was
    QString trace;   // the figures, for the maintenance user
};

// maxAmount: the CUSTOMID setting's value; yearToDate: the ESPP items of
// the year so far (its size counts). The capped amount is the smaller of
// the balance (max - year to date) and the result's size, 0 when nothing
// is left. A result that is not a number raises InputError.
EsppCap DOESPP(const QString& resultText, Money maxAmount, Money yearToDate, const QString& fromPeriod,
               const QString& toPeriod);

} // namespace velto::payrules
