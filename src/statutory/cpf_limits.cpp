/*
 * Looks up contribution limits by payroll period and applies the monthly one to wages. A "YYYYMM"
 * string is checked for shape, mapped to a column of years, and that column indexes a small table
 * chosen by the key; from 2016 two of the keys go through finer period ranges instead. Capping a
 * wage and projecting the rest of 2023 both build on that lookup, so a changed ceiling reaches
 * them too. Nothing is stored between calls.
 */
#include "statutory/cpf_limits.h"

#include "platform/error.h"

namespace velto::statutory {

namespace {

// Checks shape only: "202399" passes. Six plain digits are what make the string comparisons below
// agree with date order.
bool isPeriod(const QString& p)
{
    if (p.size() != 6) return false;
    for (QChar c : p)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

Money units(qint64 n) { return Money::fromUnits(n); }

// The ordinary-wage ceiling moved four times after 2022; each step is a
// period range so that a rerun of an old month keeps the old ceiling.
Money owLimitFrom2016(const QString& p)
{
    if (p <= QLatin1String("202308")) return units(6000);
    if (p <= QLatin1String("202312")) return units(6300);
    if (p <= QLatin1String("202412")) return units(6800);
    if (p <= QLatin1String("202512")) return units(7400);
    if (p <= QLatin1String("209912")) return units(8000);
    return units(6000);
}

Money owYearFrom2016(const QString& p)
{
    if (p <= QLatin1String("202212")) return units(72000);
    if (p <= QLatin1String("202312")) return units(73200);
    if (p <= QLatin1String("202412")) return units(81600);
    if (p <= QLatin1String("202512")) return units(88800);
    return units(96000);
}

// Both dates must be valid, but only the last payment month is compared: 31 August 2011 gives
// 201108, which is below 201109.
bool leftBeforeSeptember2011(const CpfLimitEmployee& e)
{
    if (!e.terminationDate.isValid() || !e.lastPaymentDate.isValid()) return false;
    return e.lastPaymentDate.year() * 100 + e.lastPaymentDate.month() < 201109;
}

// The order is the index into every table in GetCpfLimit, so a new column needs a value at the
// same place in each.
enum Column { UpTo2003, Y2004, Y2005, To201108, Sep2011, To2015, From2016 };

Column columnOf(const QString& p)
{
    if (p <= QLatin1String("200312")) return UpTo2003;
    if (p <= QLatin1String("200412")) return Y2004;
    if (p <= QLatin1String("200512")) return Y2005;
    if (p <= QLatin1String("201108")) return To201108;
    if (p <= QLatin1String("201112")) return Sep2011;
    if (p <= QLatin1String("201512")) return To2015;
    return From2016;
}

} // namespace

Money GetCpfLimit(const QString& period, const QString& key, const CpfLimitEmployee& employee)
{
    enum Key { OwLimit, OwLimitGov, Ow, OwAw, Percent } k;
    if (key == QLatin1String("OWLIMIT")) k = OwLimit;
    else if (key == QLatin1String("OWLIMITGOV")) k = OwLimitGov;
    else if (key == QLatin1String("OW")) k = Ow;
    else if (key == QLatin1String("OWAW")) k = OwAw;
    else if (key == QLatin1String("PERCENT")) k = Percent;
    else throw Error(QStringLiteral("Invalid Parameter : ") + key);
    // Tested after the key, so an unknown key throws even when the period is malformed.
    if (!isPeriod(period)) return Money();

    const Column c = columnOf(period);
    switch (k) {
    case OwLimit: {
        // The last 0 is never read, because From2016 takes the function's value.
        static const qint64 v[] = {6000, 5500, 5000, 4500, 5000, 5000, 0};
        return c == From2016 ? owLimitFrom2016(period) : units(v[c]);
    }
    case OwLimitGov: {
        static const qint64 v[] = {7000, 6000, 5500, 5000, 5500, 5500, 8000};
        return units(v[c]);
    }
    case Ow: {
        static const qint64 v[] = {72000, 66000, 60000, 54000, 23333, 60000, 0};
        return c == From2016 ? owYearFrom2016(period) : units(v[c]);
    }
    case OwAw: {
        static const qint64 v[] = {100000, 93500, 85000, 76500, 79333, 85000, 102000};
        if (c == Sep2011 && leftBeforeSeptember2011(employee)) return units(76500);
        return units(v[c]);
    }
    case Percent: {
        static const qint64 v[] = {40, 33, 30, 30, 30, 30, 30};
        return units(v[c]);
    }
    }
    return Money();
}

Money CapOrdinaryWage(const QString& period, Money amount)
{
    const Money limit = GetCpfLimit(period, QStringLiteral("OWLIMIT"));
    return amount > limit ? limit : amount;
}

// Sums the months after the given one, each capped at its own ceiling. With month 7 and a + b of
// 6500, August adds 6000 and September to December 6300 each, 31200 in all; month 12 adds nothing.
Money ProjectCappedOw2023(int month, Money a, Money b)
{
    Money total;
    for (int m = month + 1; m <= 12; ++m) {
        // October and November can borrow "202312" because they share December's ceiling;
        // splitting that range would break this.
        const QString p = m <= 9 ? QStringLiteral("20230%1").arg(m) : QStringLiteral("202312");
        total += CapOrdinaryWage(p, a + b);
    }
    return total;
}

} // namespace velto::statutory
