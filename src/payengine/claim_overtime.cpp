#include "payengine/claim_overtime.h"

#include <QMap>

namespace velto::payengine {

namespace {

// a / b to the nearest integer, halves away from zero (b > 0).
qint64 divideRounded(__int128 a, __int128 b)
{
    const __int128 q = (2 * (a < 0 ? -a : a) + b) / (2 * b);
    return qint64(a < 0 ? -q : q);
}

} // namespace

QString MicroRate::text() const
{
    const qint64 whole = (micro < 0 ? -micro : micro) / 1000000;
    const qint64 part = (micro < 0 ? -micro : micro) % 1000000;
    return (micro < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + QLatin1Char('.')
        + QString::number(part).rightJustified(6, QLatin1Char('0'));
}

Money MicroRate::toMoney() const { return Money::fromRaw(divideRounded(micro, 100)); }

MicroRate ClaimOvertimeRate(Money salary, Money hoursPerYear, int factorTenths)
{
    if (hoursPerYear.raw() <= 0)
        return {};
    // salary x 12 x factor / hours, in millionths: both raw values are in
    // ten-thousandths, the factor in tenths.
    const __int128 numerator = __int128(salary.raw()) * 12 * factorTenths * 100000;
    return {divideRounded(numerator, hoursPerYear.raw())};
}

QList<ClaimOvertimeItem> ClaimOvertimeItems(const QList<ClaimOvertimeHours>& claims, QDate runStart, Money hoursPerYear)
{
    struct Group {
        Money hours;
        Money amount;
        QList<qint64> rates;
    };
    QMap<QString, Group> groups;
    for (const ClaimOvertimeHours& c : claims) {
        const QString suffix = c.date >= runStart ? QStringLiteral("C") : QStringLiteral("L");
        for (const auto& [hours, tenths, base] : {std::tuple{c.ot10, 10, "OT10"}, std::tuple{c.ot15, 15, "OT15"},
                                                  std::tuple{c.ot20, 20, "OT20"}}) {
            if (hours.isZero())
                continue;
            const MicroRate rate = ClaimOvertimeRate(c.salary, hoursPerYear, tenths);
            Group& g = groups[QLatin1String(base) + suffix];
            g.hours += hours;
            // hours (ten-thousandths) x rate (millionths) to the cent.
            g.amount += Money::fromCents(divideRounded(__int128(hours.raw()) * rate.micro, 100000000));
            if (!g.rates.contains(rate.micro))
                g.rates.append(rate.micro);
        }
    }
    QList<ClaimOvertimeItem> items;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const Group& g = it.value();
        ClaimOvertimeItem item{it.key(), g.hours, MicroRate{g.rates.first()}.toMoney(), g.amount};
        if (g.rates.size() > 1)
            item.rate = Money::fromRaw(divideRounded(__int128(g.amount.raw()) * 10000, g.hours.raw()));
        items.append(item);
    }
    return items;
}

} // namespace velto::payengine
