#include "reports/udr/run_options.h"

namespace velto::reports::udr {

QString PayPeriodChoice::weekCycle() const
{
    return index >= 6 && itemText.size() >= 5 ? itemText.mid(4, 1) : QString();
}

bool PayPeriodChoice::counts(const QString& c) const
{
    const bool extrasOffered = index >= 0 && index <= 2;
    switch (index) {
    case 0: if (c == QLatin1String("M")) return true; break;
    case 1: if (c == QLatin1String("E")) return true; break;
    case 2: if (c == QLatin1String("M") || c == QLatin1String("E")) return true; break;
    case 3: if (c == QLatin1String("S")) return true; break;
    case 4: if (c == QLatin1String("B")) return true; break;
    case 5: return true;
    default:
        if (!weekCycle().isEmpty() && c == weekCycle()) return true;
        break;
    }
    return (claim1 && c == QLatin1String("C")) || (claim2 && c == QLatin1String("D")) ||
           (extrasOffered && special && c == QLatin1String("S")) || (extrasOffered && bonus && c == QLatin1String("B"));
}

QString PayPeriodChoice::cycleText() const
{
    static const char* fixed[] = {" Mid ", " End ", " Mid and End ", " Special ", " Bonus ", " Full Month "};
    QString t = index >= 0 && index <= 5 ? QString::fromLatin1(fixed[index]) : itemText;
    if (special && bonus) t += QStringLiteral("Include Special & Bonus");
    else if (special) t += QStringLiteral("Include Special");
    else if (bonus) t += QStringLiteral("Include Bonus");
    if (claim1) t += QStringLiteral(" & Claim1");
    if (claim2) t += QStringLiteral(" & Claim2");
    return t;
}

} // namespace velto::reports::udr
