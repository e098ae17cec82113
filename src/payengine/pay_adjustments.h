#pragma once
// Adjustments of single amounts in the run: a career salary by its salary
// type, percentage and currency; the basic-plus-overtime cap of some
// categories; the levy taken back for no-pay and absent days.

#include "payengine/pay_item_store.h"

#include <optional>

namespace velto::payengine {

struct SalaryAdjustment {
    QString salaryType;        // career row SALTYPE: "Y" yearly
    double percent = 100;      // career row PERCENT
    bool pensionScheme = false; // customer whose pension scheme pays part of the salary
    QString benefitScheme;      // the employee's BENEFIT_SCHEME
    bool multiCurrency = false; // foreign-currency employees paid at the run's rate
    bool localCurrency = false; // LOCAL_CURR_CODE "T"
    QString foreignCurrency;    // FCURR_CODE
    double exchangeRate = 1.0;
};

Money AdjustSalaryByTypeAndCurrency(Money amount, const SalaryAdjustment& a);
// An amount in the employee's currency brought back to dollars. A zero
// exchange rate raises InputError: no rate is set for the currency.
Money DivideByExchangeRate(Money amount, const SalaryAdjustment& a);

// The category's cap: the caller's limit unless the category's MAPCODE
// ("WORKMEN" or "NOCAP") replaces it.
Money OvertimeLimitForCategory(Money limit, const std::optional<QString>& categoryMapCode);

struct OvertimeCapState {
    Money basic;              // header BASIC
    Money overtimeAmount;     // in/out
    Money cpfTotalWage;       // in/out
    Money cpfOrdinaryWage;    // in/out
    Money cpfAdditionalWage;  // in/out
    QString otFundClass;      // IS_FUND of the first overtime set-up row
};
// Brings basic + OT allowance + overtime down to the limit: the excess
// comes off the fund wages and then off the "OTALLW" item before the
// overtime itself.
void CapOvertimeByCategory(PayItemStore& items, const RunKey& k, Money limit, OvertimeCapState& s);

struct LevyDailyRateInput {
    bool companyDeductsLevy = false; // PAYPARA1 CODE4 "T"
    double nplAbsentDays = 0;
    bool levyRowIsFwl = false;       // the levy row found for the employee has category "FWL"
    bool levyAppliesToClass = false; // the levy row accepts the employee's fund class
    Money dailyRate;                 // the levy row's daily rate
};
// Posts the "FWL" item of the levy on no-pay and absent days.
void PostLevyDailyRateItem(PayItemStore& items, const RunKey& k, const LevyDailyRateInput& in);

// The year text the levy-item step is given for a period.
QString LevyYearText(const QString& period, const QString& sessionYear);

} // namespace velto::payengine
