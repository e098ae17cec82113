#pragma once
// NPVP amounts: per employee category, rows of scheme years ("1990" to
// "1999" the MVP scheme, "2000" to "2200" the MVP2000 scheme) each give an
// amount on a base that grows by the amounts before it.

#include "platform/money.h"

#include <QString>

#include <vector>

namespace velto::payrules {

// One NPVP row of the employee's category.
struct NpvpRow {
    QString year;      // scheme year
    QString allowCode; // ALLOW_CODE: the MVPTRX code it pays
    Money fixAmount;   // FIXAMOUNT
    double percent = 0; // PERCENT
    Money minAmount;   // MIN_AMT
    double months = 0; // MTH
};

struct NpvpEmployee {
    Money baseWage;       // NpvpBaseWage
    bool mvp = false;     // career MVP_INDICATOR
    bool mvp2000 = false; // career MVP2000_INDICATOR
    bool pensionScheme = false; // BENEFIT_SCHEME "$PEN"
    Money ageYears;       // age at the period, in years
    Money headerBasic;    // the pay header's basic
    Money monthSalary;
};

struct NpvpAmount {
    QString allowCode;
    Money amount; // to cents
};

// The amounts of the category's rows (in CLASS_CODE;YEAR order), one per
// row applied, in order.
std::vector<NpvpAmount> ComputeNpvpAmounts(const NpvpEmployee& e, const std::vector<NpvpRow>& rows);

} // namespace velto::payrules
