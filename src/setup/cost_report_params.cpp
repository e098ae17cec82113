#include "setup/cost_report_params.h"
#include "common/values/date_routines.h"

#include "platform/error.h"

namespace velto::setup {

namespace {

bool costPeriodValid(const QString& p)
{
    if (p.size() != 6)
        return false;
    bool ok = false;
    const int month = p.mid(4).toInt(&ok);
    bool yearOk = false;
    p.left(4).toInt(&yearOk);
    return ok && yearOk && month >= 1 && month <= 12;
}

} // namespace

QStringList CostReportParams::cycleCodes() const
{
    QStringList codes;
    auto extras = [&] {
        if (includeSpecial)
            codes << QStringLiteral("S");
        if (includeBonus)
            codes << QStringLiteral("B");
    };
    switch (cycle) {
    case CostCycleChoice::MidMonth:
        codes << QStringLiteral("M");
        extras();
        break;
    case CostCycleChoice::EndMonth:
        codes << QStringLiteral("E");
        extras();
        break;
    case CostCycleChoice::SpecialPeriod:
        codes << QStringLiteral("S");
        break;
    case CostCycleChoice::BonusPeriod:
        codes << QStringLiteral("B");
        break;
    case CostCycleChoice::FullMonth:
        break;
    case CostCycleChoice::MidAndEnd:
        // Every cycle but special and bonus runs unless they are included:
        // the month's runs, weekly runs and claim runs alike.
        break;
    case CostCycleChoice::Week:
        codes << QString::number(qBound(1, week, 5));
        break;
    }
    return codes;
}

bool CostReportParams::takesEveryCycle() const
{
    if (!reportRunCodes.isEmpty())
        return reportRunCodes.first() == QLatin1String("F");
    return cycle == CostCycleChoice::FullMonth;
}

bool CostReportParams::takesCycle(const QString& c) const
{
    if (!reportRunCodes.isEmpty())
        return takesEveryCycle() || reportRunCodes.contains(c);
    if (cycle == CostCycleChoice::FullMonth)
        return true;
    if (cycle == CostCycleChoice::MidAndEnd) {
        if (c == QLatin1String("S"))
            return includeSpecial;
        if (c == QLatin1String("B"))
            return includeBonus;
        return true;
    }
    return cycleCodes().contains(c);
}

QStringList CostReportParams::periods() const
{
    if (!costPeriodValid(firstPeriod) || !costPeriodValid(lastPeriod))
        throw InputError(QStringLiteral("Invalid Period!"));
    if (lastPeriod < firstPeriod)
        throw InputError(QStringLiteral("Invalid Period Range!"));
    QStringList out;
    for (QString p = firstPeriod; p <= lastPeriod && out.size() < 12; p = nextCostPeriod(p))
        out << p;
    return out;
}

QString nextCostPeriod(const QString& period)
{
    return common::NextPeriod(period);
}

} // namespace velto::setup
