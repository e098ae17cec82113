#include "payengine/pay_adjustments.h"

#include "common/values/rounding.h"
#include "payrules/pay_rule_context.h"
#include "platform/error.h"

namespace velto::payengine {

Money AdjustSalaryByTypeAndCurrency(Money amount, const SalaryAdjustment& a)
{
    if (a.salaryType == QLatin1String("Y"))
        amount = common::RoundDec(2, Money::fromDouble(a.percent * (amount.toDouble() / 12) / 100));
    else if (a.percent < 100)
        amount = common::RoundDec(2, amount.mul(a.percent / 100));
    if (a.pensionScheme) {
        payrules::RuleEmployee employee;
        employee.benefitScheme = a.benefitScheme;
        amount = payrules::PensionSchemeAmount(employee, amount);
    }
    if (a.multiCurrency && a.localCurrency && a.foreignCurrency != QLatin1String("SGD"))
        amount = common::RoundDec(2, amount.mul(a.exchangeRate));
    return amount;
}

Money DivideByExchangeRate(Money amount, const SalaryAdjustment& a)
{
    if (a.localCurrency && a.multiCurrency)
        return amount;
    if (a.exchangeRate == 0)
        throw InputError(QStringLiteral("Exchange rate of currency ") + a.foreignCurrency + QStringLiteral(" is 0."));
    return common::RoundDec(2, amount.div(a.exchangeRate));
}

Money OvertimeLimitForCategory(Money limit, const std::optional<QString>& categoryMapCode)
{
    if (categoryMapCode == QStringLiteral("WORKMEN"))
        return Money::fromUnits(4500);
    if (categoryMapCode == QStringLiteral("NOCAP"))
        return Money::fromUnits(99999);
    return limit;
}

void CapOvertimeByCategory(PayItemStore& items, const RunKey& k, Money limit, OvertimeCapState& s)
{
    if (s.overtimeAmount.isZero())
        return;
    const QString otAllowance = QStringLiteral("OTALLW");
    const Money a = items.amountOf(k, otAllowance).value_or(Money());
    const Money over = s.basic + a + s.overtimeAmount - limit;
    if (over <= Money())
        return;
    if (s.otFundClass == QLatin1String("A"))
        s.cpfAdditionalWage -= over;
    else if (s.otFundClass == QLatin1String("O"))
        s.cpfOrdinaryWage -= over;
    if (s.otFundClass != QLatin1String("N"))
        s.cpfTotalWage -= over;
    if (a.isZero()) {
        s.overtimeAmount -= over;
    } else if (a > Money()) {
        if (over >= a) {
            items.deleteCode(k, otAllowance);
            s.overtimeAmount -= over - a;
        } else {
            items.setAmount(k, otAllowance, a - over);
        }
    }
}

void PostLevyDailyRateItem(PayItemStore& items, const RunKey& k, const LevyDailyRateInput& in)
{
    if (!in.companyDeductsLevy || in.nplAbsentDays == 0 || !in.levyRowIsFwl || !in.levyAppliesToClass)
        return;
    items.setAmount(k, QStringLiteral("FWL"), -common::RoundDec(2, in.dailyRate.mul(in.nplAbsentDays)));
}

QString LevyYearText(const QString& period, const QString& sessionYear)
{
    if (period >= QLatin1String("200801"))
        return QStringLiteral("2009");
    if (period >= QLatin1String("200701"))
        return QStringLiteral("2008");
    if (period >= QLatin1String("200601"))
        return QStringLiteral("2007");
    if (period >= QLatin1String("200507") && period <= QLatin1String("200512"))
        return QStringLiteral("2006");
    if (period >= QLatin1String("200407") && period <= QLatin1String("200412"))
        return QStringLiteral("2005");
    return sessionYear;
}

} // namespace velto::payengine
