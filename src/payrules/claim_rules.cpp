#include "payrules/claim_rules.h"

#include "platform/error.h"

namespace velto::payrules {

Money RoundUpToQuarter(Money hours)
{
    const qint64 whole = hours.units() * Money::Scale;
    if (hours.raw() < 0)
        return Money::fromRaw(whole);
    const qint64 f = hours.raw() - whole; // 0 .. 9999
    constexpr qint64 quarter = Money::Scale / 4;
    if (f > 3 * quarter)
        return Money::fromRaw(whole + Money::Scale);
    if (f > 2 * quarter)
        return Money::fromRaw(whole + 3 * quarter);
    if (f > quarter)
        return Money::fromRaw(whole + 2 * quarter);
    if (f < Money::Scale / 100)
        return Money::fromRaw(whole);
    return Money::fromRaw(whole + quarter);
}

bool ClaimsTransferInRun(const QString& empCode, const QString& runCode, const QString& defaultCycle,
                         const QString& eClaimCycle)
{
    if (!defaultCycle.isEmpty() && defaultCycle != QLatin1String("M") && defaultCycle != QLatin1String("S")
        && defaultCycle != QLatin1String("1"))
        throw Error(QStringLiteral("Employee: ") + empCode + QStringLiteral(" Invalid ECLAIM Default cycle : ") + defaultCycle);
    const bool noDefault = defaultCycle.isEmpty();
    if (noDefault && runCode == QLatin1String("B"))
        return false;
    if (noDefault && runCode == QLatin1String("S") && eClaimCycle == QLatin1String("S"))
        return false;
    if (noDefault && runCode == QLatin1String("M") && eClaimCycle == QLatin1String("MS"))
        return false;
    if (runCode == QLatin1String("S") && eClaimCycle == QLatin1String("MS"))
        return false;
    if (runCode == QLatin1String("E") && eClaimCycle == QLatin1String("E"))
        return false;
    return true;
}

int ClaimOtTypeMap::targetType(int otType, bool onOrAfterSalaryChange) const
{
    if (onOrAfterSalaryChange)
        return otType;
    return earlier.value(otType, 0);
}

ClaimOtTypeMap BuildClaimOtTypeMap(const std::vector<OtSetupRow>& rows)
{
    ClaimOtTypeMap map;
    for (const OtSetupRow& row : rows) {
        if (row.otStatus == QLatin1String("C")) {
            map.rate.insert(row.otType, row.otRate);
        } else if (row.otStatus == QLatin1String("L")) {
            for (int t = 1; t <= 4; ++t) {
                if (map.rate.contains(t) && map.rate.value(t) == row.otRate) {
                    map.earlier.insert(t, row.otType);
                    break;
                }
            }
        }
    }
    return map;
}

} // namespace velto::payrules
