#include "setup/work_pattern.h"

#include "common/values/rounding.h"
#include "platform/db/query.h"
#include "platform/money.h"

#include <QStringList>
#include <array>

namespace velto::setup {

namespace {

const std::array<const char*, 7> kWeekdays{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

} // namespace

QString WorkPattern::day(const QString& weekday, int week) const
{
    return days.value(QStringLiteral("%1_%2").arg(weekday).arg(week));
}

QStringList WorkPattern::columnNames()
{
    QStringList out;
    for (int w = 1; w <= 4; ++w)
        for (const char* d : kWeekdays)
            out << QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w);
    return out;
}

WorkPattern WorkPattern::fromRecord(const db::Record& hdr)
{
    WorkPattern p;
    for (const QString& c : columnNames())
        p.days.insert(c, hdr.text(c));
    p.altWeekSame = hdr.text(QStringLiteral("IS_ALT_WEEK_SAME")) == QLatin1String("T");
    p.advanced = hdr.text(QStringLiteral("ADV_SETTING")) == QLatin1String("T");
    return p;
}

WorkingCalendarGenerator::WorkingCalendarGenerator(WorkPattern pattern) : p_(std::move(pattern))
{
    rotation_ = p_.day(QStringLiteral("SUN"), 1) == QLatin1String("N");
}

QString WorkingCalendarGenerator::next(QDate date)
{
    if (rotation_) {
        // A six-day rotation: Monday to Saturday of week 1 in turn,
        // whatever the weekday.
        ++rotationPos_;
        if (rotationPos_ > 7) rotationPos_ = 2;
        return p_.day(QLatin1String(kWeekdays[size_t(rotationPos_ - 2)]), 1);
    }
    const int dow = date.dayOfWeek();   // 1 Monday .. 7 Sunday
    if (dow <= 5) return p_.day(QLatin1String(kWeekdays[size_t(dow - 1)]), week_);
    if (dow == 6) {
        if (week_ == 1 && p_.altWeekSame) {
            if (altToggle_) {
                altToggle_ = false;
                return p_.day(QStringLiteral("SAT"), 2);
            }
            altToggle_ = true;
        }
        return p_.day(QStringLiteral("SAT"), week_);
    }
    const QString code = p_.day(QStringLiteral("SUN"), week_);
    switch (week_) {
    case 1: week_ = p_.altWeekSame ? 1 : 2; break;
    case 2: week_ = p_.advanced ? 3 : 1; break;
    case 3: week_ = p_.day(QStringLiteral("SUN"), 4) == QLatin1String("N") ? 1 : 4; break;
    default: week_ = 1; break;
    }
    return code;
}

DaysPerWeek DeriveDaysPerWeek(const WorkPattern& p, double current)
{
    static const std::array<double, 8> standard{0, 4, 4.5, 5, 5.25, 5.5, 6, 7};
    bool isStandard = false;
    for (double s : standard)
        if (qAbs(current - s) < 1e-9) isStandard = true;
    if (!isStandard) return {current, true};

    auto is = [&](const char* col, const char* code) { return p.days.value(QLatin1String(col)) == QLatin1String(code); };
    auto monFri = [&](const char* code) {
        return is("MON_1", code) && is("TUE_1", code) && is("WED_1", code) && is("THU_1", code) && is("FRI_1", code);
    };
    const bool mf = monFri("F");
    if (mf && is("SAT_1", "F") && is("SUN_1", "F")) return {7, false};
    if (mf && is("SAT_1", "F") && is("SAT_2", "F") && is("SUN_1", "O")) return {6, false};
    if (mf && is("SAT_1", "F") && is("SAT_2", "O") && is("SUN_1", "O") && is("SUN_2", "F")) return {6, false};
    if (mf && is("SAT_1", "H") && is("SAT_2", "H") && is("SUN_1", "O")) return {5.5, false};
    if (mf && is("SAT_1", "F") && is("SAT_2", "O") && is("SUN_1", "O")) return {5.5, false};
    if (mf && is("SAT_1", "O") && is("SAT_2", "F") && is("SUN_1", "O")) return {5.5, false};
    if (mf && (is("SAT_1", "H") || is("SAT_2", "H")) && is("SUN_1", "O")) return {5.25, false};
    if (mf && is("SAT_1", "O") && is("SUN_1", "O")) return {5, false};
    if (is("MON_1", "F") && is("TUE_1", "F") && is("WED_1", "F") && is("THU_1", "F") && is("FRI_1", "O")
        && is("SAT_1", "O") && is("SUN_1", "O"))
        return {4, false};
    if (current != 0) return {current, false};

    // The cycle's average, summed exactly as an amount.
    const int weeks = p.advanced ? 4 : 2;
    Money total;
    for (int w = 1; w <= weeks; ++w)
        for (const char* d : kWeekdays) {
            const QString c = p.day(QLatin1String(d), w);
            if (c == QLatin1String("F")) total += Money::fromUnits(1);
            else if (c == QLatin1String("H")) total += Money::fromCents(50);
        }
    const Money avg = common::RoundDec(2, Money::fromRaw(total.raw() / weeks));
    return {avg.toDouble(), false};
}

} // namespace velto::setup
