#include "payrules/proration_rules.h"

#include "common/rounding.h"

namespace velto::payrules {

namespace {

int prorationMonth(int year, int month) { return year * 12 + month; }

// An open-ended row runs until December 2999.
constexpr int kProrationOpenEnd = 2999 * 12 + 12;

// part / whole of an amount, unrounded (to the money grain).
Money shareOf(Money amount, DayCount part, DayCount whole)
{
    return scaledQuotient(__int128(part.raw()) * amount.raw(), whole.raw());
}

} // namespace

bool AllowanceRowInPeriod(const AllowanceRow& row, const QString& period)
{
    const int month = prorationMonth(period.left(4).toInt(), period.mid(4, 2).toInt());
    int first = 0;
    int last = 0;
    if (row.effDate.isValid()) {
        first = prorationMonth(row.effDate.year(), row.effDate.month());
        last = row.endDate.isValid() ? prorationMonth(row.endDate.year(), row.endDate.month()) : kProrationOpenEnd;
    } else {
        if (row.startMonth == 0 && row.endMonth == 0)
            return true;
        first = prorationMonth(row.startYear, row.startMonth);
        last = prorationMonth(row.endYear, row.endMonth);
    }
    return first <= month && month <= last;
}

SelectedAllowance SelectRecurringAllowanceRow(const std::vector<AllowanceRow>& rows, const QString& code, qint64 no,
                                              const QString& runCode, const QString& period, QDate runMidDate)
{
    SelectedAllowance s;
    for (const AllowanceRow& row : rows) {
        if (row.allowCode != code)
            continue;
        if (row.isPayMonthly == QLatin1String("F"))
            s.paidAtMidMonth = true;
        if (row.id != no || !AllowanceRowInPeriod(row, period))
            continue;
        const QString& when = row.isPayMonthly;
        if ((when == QLatin1String("S") && runCode == QLatin1String("S"))
            || (when == QLatin1String("T") && runCode == QLatin1String("E"))) {
            s.amount = row.amount;
            s.row = row;
            break;
        }
        if (when == QLatin1String("F") && runCode == QLatin1String("M")) {
            // Effective after the mid date: due from the next run on.
            s.amount = row.effDate.isValid() && row.effDate > runMidDate ? Money() : row.amount;
            s.row = row;
            break;
        }
    }
    return s;
}

DayBasis AllowanceDayBasis(const DayBasisInputs& in)
{
    DayBasis b;
    b.firstHalf = in.firstHalfWorkDays;
    b.secondHalf = in.secondHalfWorkDays;
    const auto fixed = [&b](qint64 whole) {
        b.basis = days(whole);
        b.firstHalf = Money::fromRaw(b.basis.raw() / 2);
        b.secondHalf = Money::fromRaw(b.basis.raw() / 2);
    };
    if (in.rule == QLatin1String("1")) {
        if (in.paidAtMidMonth && in.runCode == QLatin1String("M"))
            b.basis = in.fixedAmountMode ? in.firstHalfWorkDays : in.firstHalfWorkDays + in.secondHalfWorkDays;
        else if (in.paidAtMidMonth && in.runCode == QLatin1String("E"))
            b.basis = in.secondHalfWorkDays;
        else
            b.basis = in.firstHalfWorkDays + in.secondHalfWorkDays;
        return b;
    }
    if (in.rule == QLatin1String("0"))
        fixed(24);
    else if (in.rule == QLatin1String("3"))
        fixed(26);
    else if (in.rule == QLatin1String("4"))
        fixed(22);
    else if (in.rule == QLatin1String("7"))
        fixed(14);
    else if (in.rule == QLatin1String("8"))
        fixed(30);
    else if (in.rule == QLatin1String("5"))
        fixed(in.daysInMonth); // an odd month gives two half-day halves
    else
        return DayBasis{DayCount(), in.firstHalfWorkDays, in.secondHalfWorkDays};
    if (in.paidAtMidMonth && in.semiMonthly)
        b.basis = Money::fromRaw(b.basis.raw() / 2);
    return b;
}

ReducedAllowance ReduceAllowance(Money fullAmount, DayCount outsideDays, DayCount leaveDays, DayCount basis,
                                 bool separateDeduction)
{
    ReducedAllowance r;
    r.amount = fullAmount;
    if (basis.raw() <= 0)
        return r;
    DayCount notEntitled = outsideDays + leaveDays;
    if (separateDeduction) {
        notEntitled = outsideDays;
        if (!leaveDays.isZero())
            r.deduction = leaveDays == basis ? -fullAmount : -common::RoundDec(2, shareOf(fullAmount, leaveDays, basis));
    }
    r.amount = notEntitled > basis ? Money() : fullAmount - shareOf(fullAmount, notEntitled, basis);
    return r;
}

AllowanceAmounts EmployeeAllowanceAmounts(const std::vector<AllowanceRow>& rows, const QString& code,
                                          const QString& period)
{
    AllowanceAmounts a;
    for (const AllowanceRow& row : rows) {
        if (row.allowCode != code || !AllowanceRowInPeriod(row, period))
            continue;
        a.full += row.amount;
        if (row.isPayMonthly == QLatin1String("F"))
            a.midMonth = row.amount;
        else if (row.isPayMonthly == QLatin1String("T"))
            a.endMonth = row.amount;
    }
    return a;
}

Money FixedAmountSplit(const FixedAmountInputs& in)
{
    const DayCount notEntitled = in.outsideDays + in.leaveDays;
    const DayCount basis = in.firstHalfWorkDays + in.secondHalfWorkDays;
    const AllowanceAmounts& a = in.amounts;
    // Without a basis there is no share to take off.
    const bool reduced = !notEntitled.isZero() && basis.raw() > 0;
    if (in.runCode != QLatin1String("M")) {
        if (!reduced)
            return a.endMonth;
        return common::RoundDec(2, a.full - common::RoundDec(2, shareOf(a.full, notEntitled, basis)) - in.paidAtMidMonth);
    }
    if (!reduced)
        return a.midMonth;
    if (in.fixedAmountMode)
        return common::RoundDec(2, shareOf(a.full, in.firstHalfWorkDays - notEntitled, basis));
    return common::RoundDec(2, a.midMonth - shareOf(a.midMonth + a.endMonth, notEntitled, basis));
}

} // namespace velto::payrules
