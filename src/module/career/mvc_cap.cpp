/*
 * Reads the MVC settings of a year and works out percentages and MVC amounts on raw Money
 * integers, with products formed in 128 bits and rounded by one shared division.
 */
#include "module/career/mvc_cap.h"

#include "common/values/rounding.h"
#include "platform/db/query.h"

namespace velto::module {

namespace {

// Rounds half away from zero: 5 / 2 gives 3 and -5 / 2 gives -3, because absolute values are
// divided and the sign is put back. A zero denominator gives 0, and a result outside 64 bits
// throws.
qint64 divideRounded(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return 0;
    const bool negative = (numerator < 0) != (denominator < 0);
    __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = denominator < 0 ? -denominator : denominator;
    __int128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    const __int128 r = negative ? -q : q;
    if (r > std::numeric_limits<qint64>::max() || r < std::numeric_limits<qint64>::min())
        throw MoneyOverflowError(QStringLiteral("Amount out of range"));
    return qint64(r);
}

} // namespace

// Gives a as a percentage of b: 50 of 200 is 25.
Money PercentOf(Money a, Money b)
{
    return Money::fromRaw(divideRounded(__int128(a.raw()) * 100 * Money::Scale, b.raw()));
}

Money PercentTimes(Money a, Money percent)
{
    return Money::fromRaw(divideRounded(__int128(a.raw()) * percent.raw(), __int128(100) * Money::Scale));
}

employee::MvcSettings ReadMvcSettings(db::Database& db, int year)
{
    employee::MvcSettings s;
    db::Query q(db, QStringLiteral("SELECT MVC, NVCROUND, CODE9, DEF_MVCP, NVCCAP FROM PAYPARA1 WHERE [YEAR] = :Y"));
    q.bind(QStringLiteral("Y"), QString::number(year));
    q.open();
    // A year without a row gives the default settings.
    if (q.eof())
        return s;
    s.scheme = q.text(QStringLiteral("MVC")).trimmed();
    s.rounding = q.text(QStringLiteral("NVCROUND")).trimmed();
    s.basis = q.text(QStringLiteral("CODE9")).trimmed();
    s.defaultPercent = q.money(QStringLiteral("DEF_MVCP"));
    s.cap = q.money(QStringLiteral("NVCCAP"));
    s.baseIsNewSalary = false;
    return s;
}

QStringList AccumulateMvc(QList<employee::MvcRow>& rows, const employee::MvcSettings& s, const QString& empNo,
                          MvcCapState& state)
{
    // s is const, so the flag is cleared on a copy.
    employee::MvcSettings settings = s;
    settings.baseIsNewSalary = false;
    return employee::RecalculateMvcAccumulation(rows, settings, empNo, state.warned);
}

Money ImportedRowMvcAmount(const employee::MvcSettings& s, Money newSalary, Money nvcPercent)
{
    // Here the percentage is contained in the new salary: 1050 at 5 percent gives 1050 * 100 / 105
    // = 1000 before rounding by code, so 50. Other schemes give 52.50.
    if (s.scheme == QLatin1String("6")) {
        const Money divisor = nvcPercent + Money::fromUnits(100);
        if (divisor.isZero())
            return Money();
        const Money without = Money::fromRaw(divideRounded(__int128(newSalary.raw()) * 100 * Money::Scale, divisor.raw()));
        return newSalary - employee::MvcRoundByCode(s.rounding, without);
    }
    return PercentTimes(newSalary, nvcPercent);
}

} // namespace velto::module
