#include "payengine/rate_bases.h"

#include "common/values/rounding.h"
#include "payrules/day_rates.h"
#include "platform/error.h"

namespace velto::payengine {

namespace {

bool isT(const QString& s) { return s == QLatin1String("T"); }

int monthIndex(int year, int month) { return year * 12 + month; }

} // namespace

Money EmployeeAllowanceAmount(const QList<RecurringAllowance>& rows, const QString& code,
                              const std::optional<QString>& payMonthly, int year, int month, bool sumAll,
                              const RateBaseEmployee& employee)
{
    const int run = monthIndex(year, month);
    Money amount;
    for (const RecurringAllowance& r : rows) {
        if (r.code != code || (payMonthly && r.isPayMonthly != *payMonthly))
            continue;
        bool inForce = false;
        if (r.effDate.isValid() || r.endDate.isValid()) {
            const int from = r.effDate.isValid() ? monthIndex(r.effDate.year(), r.effDate.month()) : 0;
            const int to = r.endDate.isValid() ? monthIndex(r.endDate.year(), r.endDate.month()) : monthIndex(2999, 12);
            inForce = from <= run && run <= to;
        } else {
            const int from = monthIndex(r.startYear, r.startMonth);
            const int to = monthIndex(r.endYear, r.endMonth);
            inForce = (from == 0 && to == 0) || (from <= run && run <= to);
        }
        if (!inForce)
            continue;
        amount = sumAll ? amount + r.amount : r.amount;
    }
    if (amount.isZero() && !payMonthly && employee.serviceCode == code)
        return employee.totalServiceAmount;
    return amount;
}

Money SumGroupProrateAllowances(bool fixedGroup, const QStringList& groupProrateCodes, const QList<RecurringAllowance>& rows,
                                int year, int month, bool sumAll, const RateBaseEmployee& employee)
{
    Money total;
    if (!fixedGroup)
        return total;
    for (const QString& code : groupProrateCodes)
        total += EmployeeAllowanceAmount(rows, code, std::nullopt, year, month, sumAll, employee);
    return total;
}

Money EmpAllowanceForPeriod(const RateBaseInputs& in, const QString& code, Money defaultAmount)
{
    if (!in.prorateCodes.contains(code))
        return defaultAmount;
    const Money amount = EmployeeAllowanceAmount(in.recurring, code, std::nullopt, in.periodYear, in.periodMonth,
                                                 in.settings.sumsAllRecurringRows, in.employee);
    if (!amount.isZero() || in.employee.serviceCode == code)
        return amount;
    return defaultAmount;
}

OtherCycleFlaggedSums SumOtherCycleFlaggedItems(const QList<PayItem>& otherCycleItems, const PayCodeTable& codes,
                                                bool fixedNpl, bool fixedGroup)
{
    OtherCycleFlaggedSums s;
    for (const PayItem& item : otherCycleItems) {
        const PayCodeFlags* f = codes.find(item.code);
        if (!f || f->isFund != QLatin1String("N"))
            continue;
        if (isT(f->isSickLv))
            s.fundWage += item.amount;
        if (fixedNpl && isT(f->isNpl))
            s.nplBase += item.amount;
        if (fixedGroup && isT(f->isGrp))
            s.groupBase += item.amount;
    }
    return s;
}

Money ClassifyPayItems(const RateBaseInputs& in, const QList<PayItem>& items, WageClasses& w)
{
    w.fundWageAddition = in.otherCycleFundWage;
    if (!in.settings.sumsAllRecurringRows) {
        w.nplRateBase += in.otherCycleNplBase;
        w.groupRateBase += in.otherCycleGroupBase;
    }
    w.msoAddWage = Money();
    w.nplWage = Money();
    w.unionWage = Money();
    w.proratedOwItems = Money();
    w.uniWageBase = Money();
    QString lastFixedOtCode;
    bool haveFixedOt = false;

    Money otBase;
    for (const PayItem& item : items) {
        const PayCodeFlags* f = in.codes ? in.codes->find(item.code) : nullptr;
        if (!f)
            continue;
        if (isT(f->isProrate)) {
            if (item.no == -1)
                w.uniWageBase += item.amount;
            else
                w.unionWage += item.amount;
        }
        if (in.formulaPassDone) {
            if (isT(f->isPcb)) {
                if (!in.settings.msoWageByFundFlag) {
                    if (f->isFund == QLatin1String("O"))
                        w.msoWage += item.amount;
                    else if (in.employee.fundClass == QLatin1String("A"))
                        w.msoAddWage += item.amount;
                    else
                        w.msoWage += item.amount;
                } else if (f->isFund == QLatin1String("A")) {
                    w.msoAddWage += item.amount;
                }
            }
            if (f->isFund == QLatin1String("O")) {
                const Money prorated = in.prorateOrdinaryItem ? in.prorateOrdinaryItem(item) : Money();
                if (!prorated.isZero()) {
                    w.proratedOwItems += prorated;
                } else {
                    w.cpfTotalWage += item.amount;
                    w.cpfOrdinaryWage += item.amount;
                }
            } else if (f->isFund == QLatin1String("A")) {
                if (item.amount > Money()) {
                    w.cpfAdditionalWage += item.amount;
                    w.cpfTotalWage += item.amount;
                } else {
                    w.nplWage += item.amount;
                }
            } else if (item.amount > Money()) {
                w.nonCpfPositiveItems += item.amount;
            }
            if (f->isFund == QLatin1String("N")) {
                if (isT(f->isVol))
                    w.sindaWageAddition += item.amount;
                if (isT(f->isSickLv))
                    w.fundWageAddition += item.amount;
            }
        }
        if (isT(f->isNpl))
            w.nplRateBase += in.settings.fixedNpl ? EmpAllowanceForPeriod(in, item.code, item.amount) : item.amount;
        if (isT(f->isGrp))
            w.groupRateBase += in.settings.fixedGroup ? EmpAllowanceForPeriod(in, item.code, item.amount) : item.amount;
        if (isT(f->isOt)) {
            if (!in.settings.fixedOt) {
                const bool recurringAmount = in.settings.overtimeBaseRecurringItems.contains(item.code);
                otBase += recurringAmount ? EmpAllowanceForPeriod(in, item.code, item.amount) : item.amount;
            } else if (!(haveFixedOt && item.code == lastFixedOtCode)) {
                // A fixed allowance split over several rows counts once.
                haveFixedOt = true;
                lastFixedOtCode = item.code;
                otBase += EmpAllowanceForPeriod(in, item.code, item.amount);
            }
        }
    }
    return otBase;
}

Money ClassifyShiftRows(const RateBaseInputs& in, QList<ShiftRow>& rows, const QHash<int, ShiftParams>& params,
                        Money averageShiftAllowance, WageClasses& w)
{
    Money otBase;
    for (ShiftRow& row : rows) {
        row.amount = common::RoundDec(2, Money::fromDouble(row.rate * row.count));
        const auto it = params.constFind(row.status);
        if (it == params.constEnd())
            continue;
        const ShiftParams& p = *it;
        if (isT(p.isOt))
            otBase += row.amount;
        if (isT(p.isSocso) && in.employee.fundClass != QLatin1String("A"))
            w.msoWage += row.amount;
        if (in.formulaPassDone) {
            if (p.isFund == QLatin1String("O")) {
                w.cpfTotalWage += row.amount;
                w.cpfOrdinaryWage += row.amount;
            } else if (p.isFund == QLatin1String("A")) {
                w.cpfAdditionalWage += row.amount;
                w.cpfTotalWage += row.amount;
            } else {
                w.nonCpfPositiveItems += row.amount;
            }
        }
        if (isT(p.isNpl))
            w.nplRateBase += row.amount;
    }
    w.groupRateBase += averageShiftAllowance;
    return otBase;
}

Money ClassifyRestDayRows(const RateBaseInputs& in, QList<RestDayRow>& rows, const QHash<QString, RestDayParams>& params,
                          WageClasses& w, payrules::PayLog& log)
{
    Money otBase;
    for (RestDayRow& row : rows) {
        row.amount = common::RoundDec(2, row.rate.mul(row.frequency));
        const auto it = params.constFind(row.type);
        if (it == params.constEnd()) {
            const QString msg = QStringLiteral("Undefined Parameter RESTDAY :") + row.type;
            log.logMessage(msg);
            throw InputError(msg);
        }
        const RestDayParams& p = *it;
        if (isT(p.mso) && in.employee.fundClass != QLatin1String("A"))
            w.msoWage += row.amount;
        if (isT(p.ot))
            otBase += row.amount;
        if (in.formulaPassDone) {
            if (p.fund == QLatin1String("A")) {
                w.cpfAdditionalWage += row.amount;
                w.cpfTotalWage += row.amount;
            } else if (p.fund == QLatin1String("O")) {
                w.cpfTotalWage += row.amount;
                w.cpfOrdinaryWage += row.amount;
            } else {
                w.nonCpfPositiveItems += row.amount;
            }
        }
        if (isT(p.npl))
            w.nplRateBase += row.amount;
    }
    return otBase;
}

Money OtAdjustmentAmount(const RateBaseInputs& in, Money formulaValue, int& mode)
{
    mode = 0;
    const QString code = QStringLiteral("@$OTADJU");
    const int run = monthIndex(in.periodYear, in.periodMonth);
    for (const RecurringAllowance& r : in.recurring) {
        if (r.code != code)
            continue;
        const int from = monthIndex(r.startYear, r.startMonth);
        const int to = monthIndex(r.endYear, r.endMonth);
        const bool allZero = r.startMonth == 0 && r.startYear == 0 && r.endMonth == 0 && r.endYear == 0;
        if (!allZero && !(from <= run && run <= to))
            continue;
        const bool paidHere = (r.isPayMonthly == QLatin1String("T") && in.runCode == QLatin1String("E"))
            || (r.isPayMonthly == QLatin1String("F") && in.runCode == QLatin1String("M"));
        if (!paidHere)
            return Money();
        const PayCodeFlags* f = in.codes ? in.codes->find(code) : nullptr;
        if (f && !f->formulaCode.isEmpty()) {
            mode = 2;
            return formulaValue;
        }
        mode = 1;
        return r.amount;
    }
    return Money();
}

Money ShiftRateValue(int shiftStatus, Money shiftRate, Money totalServiceAmount, double hoursPerYear, int rateDecimals)
{
    double factor = 0;
    switch (shiftStatus) {
    case 3: factor = 1.5; break;
    case 4: factor = 2; break;
    case 6: factor = 1; break;
    default: break;
    }
    if (factor == 0)
        return shiftRate;
    return common::RoundDec(rateDecimals, Money::fromDouble(factor * totalServiceAmount.toDouble() * 12 / hoursPerYear));
}

namespace {

bool currentType(const QString& type) { return type.isEmpty() || type == QLatin1String("C"); }

} // namespace

std::optional<Money> LeaveRateBaseAmount(const QString& name, const QString& type, Money base, const LeaveRateEmployee& e,
                                         const LeaveRateSalaries& s)
{
    const bool group = name == QLatin1String("GRP");
    if (e.monthlyRated || e.semiMonthly) {
        Money amount;
        if (group) {
            if (type == QLatin1String("H"))
                amount = base + s.oldSalary;
            else if (e.dailyRated)
                amount = base;
            else if (type == QLatin1String("X"))
                amount = s.last;
            else if (type == QLatin1String("P"))
                amount = s.twoMonthsBack + s.groupTwoMonthsBack;
            else if (currentType(type))
                amount = s.averageShiftByCodes + base + s.monthSalary;
            else
                amount = s.lastMonth + base + s.averageShiftByCodes;
            if (!s.groupAverageShiftBase.isZero())
                amount = s.groupAverageShiftBase;
        } else if (type == QLatin1String("X")) {
            amount = s.last;
        } else if (type == QLatin1String("P")) {
            amount = s.twoMonthsBack;
        } else if (currentType(type)) {
            amount = base + s.monthSalary;
        } else {
            amount = s.lastMonth;
        }
        return amount;
    }
    if (e.dailyRated)
        return group ? base : Money();
    return std::nullopt;
}

double LeaveDayRateByRule(const payrules::PayRuleContext& ctx, const QString& rule, const QString& type, Money amount,
                          double twoPeriodsBackRate)
{
    using namespace payrules;
    const auto is = [&rule](const char* r) { return rule == QLatin1String(r); };
    if (is("A"))
        return DailyRateByYearWorkingDays(ctx, amount);
    if (is("1")) {
        if (type == QLatin1String("P"))
            return twoPeriodsBackRate;
        return RateByCountField(ctx, amount, type != QLatin1String("L"));
    }
    if (is("2"))
        return DailyRateByWeekDays(ctx, amount);
    if (is("3"))
        return DailyRateBy26(amount);
    if (is("7"))
        return DailyRateBy14(amount);
    if (is("0"))
        return DailyRateBy24(amount);
    if (is("9"))
        return DailyRateBy16(amount);
    if (is("8"))
        return DailyRateBy30(amount);
    if (is("4"))
        return DailyRateByDivisorArg(amount, 22);
    if (is("B"))
        return DailyRateByDivisorArg(amount, 20);
    if (is("C"))
        return DailyRateByDivisorArg(amount, 10);
    if (is("5"))
        return DailyRateCalendarMonth(ctx, amount);
    if (is("6"))
        return DailyRateByYearHours(ctx, amount).toDouble();
    return 0;
}

double LeaveUnitRate(const payrules::PayRuleContext& ctx, const QString& rule, const QString& type, Money rateBaseAmount,
                     const LeaveRateEmployee& e, const LeaveRateSalaries& s, double twoPeriodsBackRate)
{
    const double hours = e.dailyHours.toDouble();
    double rate = 0;
    if (e.monthlyRated || e.semiMonthly || e.dailyRated) {
        rate = LeaveDayRateByRule(ctx, rule, type, rateBaseAmount, twoPeriodsBackRate);
        if (e.dailyRated) {
            if (type == QLatin1String("X"))
                rate = s.last.toDouble();
            else if (currentType(type))
                rate += s.monthSalary.toDouble();
            else if (type == QLatin1String("L"))
                rate += s.lastMonth.toDouble();
            else if (type == QLatin1String("P"))
                rate += s.twoMonthsBack.toDouble();
        }
    } else if (type == QLatin1String("X")) {
        rate = s.last.toDouble();
    } else if (currentType(type)) {
        rate = s.monthSalary.toDouble() * hours;
    } else if (type == QLatin1String("L")) {
        rate = s.lastMonth.toDouble() * hours;
    } else if (type == QLatin1String("P")) {
        rate = s.twoMonthsBack.toDouble() * hours;
    }

    if (e.hourlyRated) {
        rate = common::RoundDec(2, (currentType(type) ? s.monthSalary : s.lastMonth).toDouble() * hours);
    } else {
        const bool byDays = rule == QLatin1String("1") || rule == QLatin1String("2");
        if (byDays && (e.monthlyRated || e.semiMonthly)) {
            // left as it is until the company's rate decimals
        } else if (rule == QLatin1String("A")) {
            rate = common::RoundDec(e.rateDecimals, rate);
        } else {
            rate = common::RoundDec(2, rate);
        }
    }
    return common::RoundDec(e.sixDecimalRates ? 6 : 2, rate);
}

Money LeaveHourlyRate(bool group, Money salary, Money groupRateBase, const LeaveRateEmployee& e)
{
    const double hoursPerYear = e.hoursPerYear.toDouble();
    const double months = e.monthsPerYear;
    const double hours = e.dailyHours.toDouble();
    const double perHourBase = group && hoursPerYear != 0 ? months * groupRateBase.toDouble() / hoursPerYear : 0.0;
    if (e.monthlyRated) {
        if (hoursPerYear == 0)
            return Money();
        return Money::fromDouble(common::RoundDec(2, (salary.toDouble() + (group ? groupRateBase.toDouble() : 0.0)) * months / hoursPerYear));
    }
    if (e.dailyRated)
        return Money::fromDouble(common::RoundDec(2, (hours != 0 ? salary.toDouble() / hours : 0.0) + perHourBase));
    return salary;
}

LeaveDetailAmounts PriceLeaveDetail(double days, double hours, Money dailyRate, Money hourlyRate)
{
    LeaveDetailAmounts a;
    a.daily = dailyRate.mul(days, 2);
    a.hourly = hourlyRate.mul(hours, 2);
    a.total = a.daily + a.hourly;
    return a;
}

} // namespace velto::payengine
