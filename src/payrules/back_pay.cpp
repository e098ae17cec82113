#include "payrules/back_pay.h"

#include "common/values/rounding.h"
#include "payrules/day_rates.h"
#include "payrules/work_days.h"

#include <algorithm>

namespace velto::payrules {

namespace back_pay_detail {

QString monthOf(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

int monthIndex(const QString& month)
{
    return month.left(4).toInt() * 12 + month.mid(4, 2).toInt() - 1;
}

QString monthFromIndex(int index)
{
    return QStringLiteral("%1%2").arg(index / 12, 4, 10, QLatin1Char('0')).arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
}

Money cents(Money m) { return common::RoundDec(2, m); }

// days / of x amount, to the grain; 0 when `of` holds no day.
Money shareOfDays(DayCount days, DayCount of, Money amount)
{
    if (of.raw() <= 0)
        return Money();
    return scaledQuotient(__int128(days.raw()) * amount.raw(), of.raw());
}

Money daysTimes(DayCount days, Money rate)
{
    return scaledQuotient(__int128(days.raw()) * rate.raw(), Money::Scale);
}

bool knownDayRateCode(const QString& code)
{
    static const QStringList known = {"1", "2", "3", "4", "7", "0", "9", "8", "5", "6", "A"};
    return known.contains(code);
}

bool firstStartOrJoin(const QString& code)
{
    const QString c = code.trimmed();
    return c == QLatin1String("FSTART") || c == QLatin1String("FJOIN");
}

// One call's working state.
class BackPayWalk {
public:
    BackPayWalk(const BackPayInputs& in, BackPayResult& out) : in_(in), c_(*in.rules), out_(out) {}

    void scan();

private:
    void monthWalk(QDate progression, QDate effective, const QString& code, Money increment);
    void monthlyFirstMonth(const QString& month, const BackPayWindow& w, int months, QDate progression, QDate effective,
                           const QString& code, Money increment);
    void splitAtCeiling(const QString& month, Money amount);
    DayCount workDays(QDate from, QDate to) const { return CountCalendarWorkDays(c_, from, to); }

    const BackPayInputs& in_;
    const PayRuleContext& c_;
    BackPayResult& out_;
};

void BackPayWalk::scan()
{
    const QDate runStart = c_.runStartDate;
    const QDate runEnd = c_.runEndDate;
    const bool midRun = c_.runCode == QLatin1String("M");
    const bool endRun = c_.runCode == QLatin1String("E");
    int progressionRepeats = 1;
    int effectiveRepeats = 1;
    QDate lastProgression, lastEffective;
    QDate previousQualifying;
    QString code;
    Money increment;
    QString firstProgressionMonth;
    bool seen = false;

    for (const BackPayCareerRow& row : in_.rows) {
        if (!row.effectiveDate.isValid() || row.effectiveDate < runStart)
            continue;
        if (row.effectiveDate > runEnd || (midRun && row.effectiveDate > c_.runMidDate))
            break;
        // The mid-month run already paid what took effect in its half.
        if (endRun && c_.employee.isSemiMonthly && !in_.midMonthOvertime && row.effectiveDate <= c_.runMidDate)
            continue;
        if (dateIn(row.progressionDate, runStart, runEnd) && dateIn(row.effectiveDate, runStart, runEnd))
            continue;
        code = row.code;
        if (seen && row.progressionDate == lastProgression)
            ++progressionRepeats;
        if (seen && row.effectiveDate == lastEffective)
            ++effectiveRepeats;
        seen = true;
        lastProgression = row.progressionDate;
        lastEffective = row.effectiveDate;

        const QString progressionMonth = monthOf(row.progressionDate);
        const QString effectiveMonth = monthOf(row.effectiveDate);
        if (firstProgressionMonth.isEmpty())
            firstProgressionMonth = progressionMonth;
        if (out_.firstEffectiveMonth.isEmpty())
            out_.firstEffectiveMonth = effectiveMonth;
        const bool qualifies = row.progressionDate.isValid() && row.progressionDate < runStart
            && row.progressionDate != row.effectiveDate && effectiveMonth >= progressionMonth
            && progressionMonth.toInt() > 0;
        if (!qualifies)
            continue;

        // Rows of one progression date owe their increments together.
        if (previousQualifying.isValid() && previousQualifying == row.progressionDate)
            increment += row.increment;
        else
            increment = row.increment;
        auto it = std::find_if(out_.months.begin(), out_.months.end(),
                               [&](const BackPayMonth& m) { return m.month == progressionMonth; });
        if (it == out_.months.end()) {
            out_.months.push_back({progressionMonth, Money(), row.oldSalary, Money()});
            it = out_.months.end() - 1;
        }
        it->increment = increment;
        it->newSalary = row.newSalary;
        monthWalk(row.progressionDate, row.effectiveDate, code, increment);
        previousQualifying = row.progressionDate;
    }

    // Rows that all share their dates were each walked with the running
    // sum; they owe the summed increment once.
    if (!increment.isZero() && progressionRepeats == effectiveRepeats && progressionRepeats > 1) {
        out_.back = Money();
        out_.backNcpf = Money();
        monthWalk(lastProgression, lastEffective, code, increment);
    }
    out_.increment = increment;
}

void BackPayWalk::monthWalk(QDate progression, QDate effective, const QString& code, Money increment)
{
    const QString progressionMonth = monthOf(progression);
    const QString effectiveMonth = monthOf(effective);
    const int months = monthIndex(effectiveMonth) - monthIndex(progressionMonth);
    if (months < 0)
        return;
    const bool monthly = !c_.isDailyRated() && !c_.isHourlyRated();
    const bool joinOwed = firstStartOrJoin(code) && c_.employee.hiredDate.isValid()
        && c_.employee.hiredDate == progression;
    BackPayWindow window;
    bool first = true;
    for (int m = monthIndex(progressionMonth); m <= monthIndex(effectiveMonth); ++m) {
        const QString month = monthFromIndex(m);
        if (const std::optional<BackPayWindow> w = in_.months.window ? in_.months.window(month) : std::nullopt) {
            if (w->start.isValid() && w->end.isValid() && w->start > w->end)
                c_.logMessage(QStringLiteral("Employee : ") + c_.employee.empCode
                              + QStringLiteral(" Invalid Pay Group Date range!"));
            window = *w;
        }
        if (monthly) {
            if (first)
                monthlyFirstMonth(month, window, months, progression, effective, code, increment);
        } else if (c_.isDailyRated()) {
            DayCount days;
            if (month != effectiveMonth)
                days = in_.months.paidDays ? in_.months.paidDays(month, false) : DayCount();
            else if (c_.runCode == QLatin1String("E"))
                days = in_.months.paidDays ? in_.months.paidDays(month, true) : DayCount();
            out_.back += cents(daysTimes(days, joinOwed ? c_.monthSalary : increment));
        }
        first = false;
    }
}

void BackPayWalk::monthlyFirstMonth(const QString& month, const BackPayWindow& w, int months, QDate progression,
                                    QDate effective, const QString& code, Money increment)
{
    const QString& rateCode = c_.employee.dayRateCode;
    const DayCount windowDays = workDays(w.start, w.end);
    Money dayIncrement;
    if (rateCode == QLatin1String("1")) {
        if (windowDays.raw() > 0)
            dayIncrement = shareOfDays(days(1), windowDays, increment);
    } else if (knownDayRateCode(rateCode)) {
        dayIncrement = DayRateByCode(c_, rateCode, true, increment);
    } else {
        c_.logMessage(QStringLiteral("Employee#") + c_.employee.empCode + QStringLiteral(" undefined working days formula!"));
    }

    QDate stretchEnd = w.end;
    if (dateIn(progression, w.start, w.end) && dateIn(effective, w.start, w.end)) {
        stretchEnd = effective;
        if (c_.runCode == QLatin1String("E") && c_.employee.isSemiMonthly && w.mid.isValid()
            && effective == w.mid.addDays(1))
            stretchEnd = effective.addDays(-1);
    }

    // A join recorded late: the whole salary of the missed time is owed.
    if (firstStartOrJoin(code) && c_.employee.hiredDate.isValid() && c_.employee.hiredDate == progression) {
        if (rateCode != QLatin1String("A")) {
            QDate to = stretchEnd;
            const QDate left = c_.employee.terminationDate;
            if (left.isValid() && left >= progression && left <= stretchEnd)
                to = left;
            out_.back += shareOfDays(workDays(progression, to), windowDays, c_.monthSalary);
        } else if (c_.yearWorkingDays.raw() > 0) {
            const Money owed = daysTimes(workDays(progression, stretchEnd), c_.monthSalary).mul(qint64(c_.paidMonthsPerYear));
            out_.back += shareOfDays(days(1), c_.yearWorkingDays, owed);
        }
        if (months != 0)
            out_.back += c_.monthSalary.mul(qint64(months - 1));
        return;
    }

    Money amount;
    if (w.start.isValid() && w.start == progression)
        amount = increment;
    else if (rateCode == QLatin1String("1"))
        amount = shareOfDays(workDays(progression, stretchEnd), windowDays, increment);
    else
        amount = daysTimes(workDays(progression, stretchEnd), dayIncrement);
    splitAtCeiling(month, cents(amount));

    const QString leftMonth = monthOf(c_.employee.terminationDate);
    for (int k = 1; k < months; ++k) {
        const QString next = monthFromIndex(monthIndex(month) + k);
        if (!leftMonth.isEmpty() && leftMonth < next)
            continue;
        splitAtCeiling(next, increment);
    }
}

void BackPayWalk::splitAtCeiling(const QString& month, Money amount)
{
    const QString& fc = in_.fundClass;
    if (fc != QLatin1String("PR") && fc != QLatin1String("CLASS1") && fc != QLatin1String("PR_ER")) {
        out_.back += amount;
        return;
    }
    const Money paid = in_.months.paidOrdinaryWage ? in_.months.paidOrdinaryWage(month) : Money();
    if (in_.splitAtCeiling) {
        const Money ceiling = in_.months.ordinaryWageCeiling ? in_.months.ordinaryWageCeiling(month) : Money();
        if (ceiling < paid + amount) {
            const Money room = ceiling - paid;
            if (paid > ceiling) {
                out_.backNcpf += amount;
            } else if (amount > room) {
                out_.backNcpf += amount - room;
                out_.back += room;
            } else {
                out_.back += amount;
            }
            return;
        }
    }
    out_.back += amount;
}

} // namespace back_pay_detail

BackPayResult ComputeBackSalary(const BackPayInputs& in)
{
    BackPayResult out;
    if (!in.rules)
        return out;
    back_pay_detail::BackPayWalk(in, out).scan();
    return out;
}

Money BackPayIncrementUnderCeiling(Money ceilingMax, Money newSalary, Money increment, Money oldSalary)
{
    if (ceilingMax.raw() > 0 && ceilingMax < newSalary) {
        if (ceilingMax < oldSalary)
            return Money();
        return std::min(ceilingMax - oldSalary, increment);
    }
    return increment;
}

Money BackOvertimeForMonth(const BackOvertimeInputs& in, const std::vector<BackPayOvertimeRow>& rows)
{
    if (in.fixedRateClass)
        return Money();
    const Money rate = Money::fromDouble(in.rate);
    Money hours;
    for (const BackPayOvertimeRow& row : rows) {
        if (row.period < in.month)
            continue;
        if (row.period > in.firstEffectiveMonth)
            break;
        const bool counted = row.period < in.firstEffectiveMonth
            ? row.otRate.raw() > 0
            : row.cycle == QLatin1String("S") && in.runCode == QLatin1String("E") && in.midMonthOvertime;
        if (counted && row.otType == in.otType && Money::fromDouble(row.otFactor) == rate
            && row.otKind.trimmed() == QLatin1String("C"))
            hours += row.hours;
    }
    if (hours.raw() <= 0)
        return Money();
    Money hourly;
    if (in.payType == QLatin1Char('D')) {
        if (in.dailyHours.raw() <= 0)
            return Money();
        hourly = common::RoundDec(2, scaledQuotient(__int128(in.increment.raw()) * rate.raw(), in.dailyHours.raw()));
    } else if (in.payType == QLatin1Char('H')) {
        hourly = common::RoundDec(2, scaledQuotient(__int128(in.increment.raw()) * rate.raw(), Money::Scale));
    } else {
        if (in.hoursPerYear.raw() <= 0)
            return Money();
        hourly = common::RoundDec(in.rateDecimals, scaledQuotient(__int128(in.increment.raw()) * rate.raw() * in.monthsPerYear,
                                                                   in.hoursPerYear.raw()));
    }
    return common::RoundDec(2, scaledQuotient(__int128(hourly.raw()) * hours.raw(), Money::Scale));
}

} // namespace velto::payrules
