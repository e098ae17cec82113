/*
 * Rates no-pay, lateness and absence rows, totals them, and turns leave days into row quantities,
 * keeping no results between calls. On the rating side NoPayRowRateOf picks the salary or earlier
 * rate for a row and relies on NoPayDayRateOf for day rates; NoPayAmount gives the signed amounts
 * that TotalNplAndAbsence adds up. On the leave side SumLeaveByType builds the counters that
 * PlanLeaveLinkage turns into planned writes. The type text joins the two sides: NoPayTypeOf ends
 * it with the kind letter, and rating and totals read it back by exact spelling.
 */
#include "payrules/npl_rules.h"

#include "common/values/rounding.h"
#include "payrules/day_rates.h"

namespace velto::payrules {

namespace {

Money nplMagnitude(Money m) { return m.isNegative() ? -m : m; }

bool nplKnownRateCode(const QString& code)
{
    // The length test is needed because contains() also finds an empty string and runs such as
    // "12" inside the list.
    static const QString codes = QStringLiteral("A1234567890BC");
    return code.size() == 1 && codes.contains(code);
}

// A unit rate rounded to the row's decimals; six decimals are finer than
// the money grain, so the grain is the rounding then.
Money nplRoundRate(int decimals, Money rate)
{
    return decimals >= Money::Decimals ? rate : common::RoundDec(decimals, rate);
}

Money nplRoundRate(int decimals, double rate)
{
    // The double is brought to the money grain first, so both overloads round from the same
    // precision.
    return decimals >= Money::Decimals ? grainFromDouble(rate) : common::RoundDec(decimals, grainFromDouble(rate));
}

QString nplKindLetter(const QString& type) { return type.right(1); }

} // namespace

QString NoPayTypeOf(NoPayTable table, const QString& kind)
{
    switch (table) {
    case NoPayTable::NplDay:
        return QStringLiteral("NPL Day-") + kind;
    case NoPayTable::NplHour:
        return QStringLiteral("NPL Hr-") + kind;
    case NoPayTable::Absent:
        return QStringLiteral("Absent-") + kind;
    }
    return QString();
}

std::optional<NoPayDayRate> NoPayDayRateOf(const PayRuleContext& ctx, const QString& kind, Money amount,
                                           const QString& type, const NoPayRateInputs& in)
{
    NoPayDayRate r;
    if (ctx.isHourlyRated()) {
        // Both factors carry the money scale, so one scale is divided out again: 12.50 an hour at
        // 8 hours gives 100.00 a day. This returns before the rate code is looked up, so an
        // hourly-rated employee never gets nullopt, and the decimals stay 2.
        r.rate = scaledQuotient(__int128(amount.raw()) * ctx.dailyHours.raw(), Money::Scale);
        return r;
    }
    const bool absent = kind == QLatin1String("ABSENT");
    const QString code = DayNplRateByFormula(ctx, absent ? QStringLiteral("ABSENT") : QStringLiteral("NPL"));
    // With CODE6 "6" an absence keeps six decimals under any known code, a no-pay day only under
    // codes 1, 2, 5 and 6.
    if (in.code6 == QLatin1String("6")
        && (absent || code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("5")
            || code == QLatin1String("6")))
        r.decimals = 6;
    if (!nplKnownRateCode(code))
        return std::nullopt;
    // A daily-rated amount is already a day rate, so only the allowances go through the divisor
    // here and the amount is added after it. A monthly salary has to be divided together with
    // them.
    Money base = ctx.isDailyRated() ? in.nplRateBase : amount + in.nplRateBase;
    // The average replaces the whole base, salary included. A zero average for this month leaves
    // the base as it was.
    if (in.groupShiftBase && !in.groupAverageShiftBase.isZero())
        base = absent || type == QLatin1String("NPL Day-C") ? in.groupAverageShiftBase : in.groupAverageShiftLastBase;
    // Code "1" divides an earlier month's day and a day at this month's
    // salary by the pay-group period's working days.
    const bool runDays = !type.endsWith(QLatin1String("-L")) && !type.endsWith(QLatin1String("-O"));
    r.rate = DayRateByCode(ctx, code, runDays, base);
    if (ctx.isDailyRated())
        r.rate = amount + r.rate;
    return r;
}

NoPayRowRate NoPayRowRateOf(const PayRuleContext& ctx, NoPayTable table, const QString& type, const NoPayRowRating& r)
{
    NoPayRowRate out;
    const QString k = nplKindLetter(type);
    if (table == NoPayTable::NplHour) {
        out.decimals = r.hourDecimals;
        // Only kind L looks back: last period's rate if there is one, else the hour rate of last
        // month's salary. The other kinds take the current hour rate.
        if (k == QLatin1String("L"))
            out.rate = !r.prevNplHourRate.isZero() ? nplRoundRate(r.hourDecimals, r.prevNplHourRate)
                                                   : nplRoundRate(r.hourDecimals, r.hourRateLast);
        else
            out.rate = nplRoundRate(r.hourDecimals, r.hourRateCurrent);
        return out;
    }
    const bool absent = table == NoPayTable::Absent;
    const QString kind = absent ? QStringLiteral("ABSENT") : QStringLiteral("NPL");
    // N days fall before the increment, so they are rated on last month's salary just as L days
    // are.
    const bool lastMonth = k == QLatin1String("N") || k == QLatin1String("L");
    // This is worked out even when an earlier rate will be used below, because that branch takes
    // its decimals from here. With an unknown code an L row can still be rated from the earlier
    // rate, at 2 decimals.
    const std::optional<NoPayDayRate> day = NoPayDayRateOf(ctx, kind, lastMonth ? r.lastMonthSalary : r.monthSalary,
                                                           type, r.rates);
    if (k == QLatin1String("L")) {
        const Money prev = absent ? r.prevAbsentRate : r.prevNplDayRate;
        if (!prev.isZero()) {
            // Last period's rate: a no-pay day's as it was, an absence's to
            // the row's decimals.
            out.decimals = day ? day->decimals : 2;
            out.rate = absent ? nplRoundRate(out.decimals, prev) : prev;
            return out;
        }
    }
    if (!day) {
        out.known = false;
        return out;
    }
    out.decimals = day->decimals;
    out.rate = nplRoundRate(day->decimals, day->rate);
    return out;
}

Money NoPayAmount(Money rate, Money frequency)
{
    // rate x frequency carries eight decimals; cents half away from zero.
    const __int128 p = __int128(rate.raw()) * frequency.raw();
    // One cent is 1,000,000 units of the product. A rate of 33.3350 for 1 day gives 333350 x 10000
    // = 3,333,500,000; adding half a unit and dividing gives 3334 cents, returned as -33.34.
    const __int128 unit = __int128(1000000);
    const __int128 mag = p < 0 ? -p : p;
    __int128 cents = (mag + unit / 2) / unit;
    // The sign is turned here: a positive product becomes a deduction, while a negative rate or
    // frequency gives a positive amount.
    if (p > 0)
        cents = -cents;
    return Money::fromRaw(qint64(cents * 100));
}

NoPayTotals TotalNplAndAbsence(const QList<NoPayRow>& rows, const QString& period, const QString& nplOwSetting)
{
    NoPayTotals t;
    // Periods are year and month in six digits, so comparing the text also compares the dates.
    // From 201708 on, N and "#" types count as current and the wage split is filled; before it
    // those split fields stay zero.
    const bool split = period >= QLatin1String("201708");
    static const QStringList currentDayTypes{QStringLiteral("NPL Day-C"), QStringLiteral("NPL Day-N"),
                                             QStringLiteral("NPL Day-C#"), QStringLiteral("NPL Day-N#")};
    static const QStringList currentAbsentTypes{QStringLiteral("Absent-C"), QStringLiteral("Absent-N"),
                                                QStringLiteral("Absent-C#"), QStringLiteral("Absent-N#")};
    for (const NoPayRow& row : rows) {
        bool current = false;
        switch (row.table) {
        case NoPayTable::NplDay:
            t.nplAmount += row.amount;
            t.nplAbsentDays += row.frequency;
            current = split ? currentDayTypes.contains(row.type) : row.type == QLatin1String("NPL Day-C");
            if (current)
                t.nplDays += row.frequency;
            break;
        case NoPayTable::Absent:
            t.absentAmount += row.amount;
            t.nplAbsentDays += row.frequency;
            current = split ? currentAbsentTypes.contains(row.type) : row.type == QLatin1String("Absent-C");
            if (current)
                t.absentDays += row.frequency;
            break;
        // Hour rows add to the lateness amount only; their frequency is in hours and must not
        // enter the day counts.
        case NoPayTable::NplHour:
            t.latenessAmount += row.amount;
            current = row.type == QLatin1String("NPL Hr-C");
            break;
        }
        if (split) {
            if (current)
                t.nplCurrentAmount += row.amount;
            else
                t.nplOtherAmount += row.amount;
        }
    }
    t.totalNpl = t.nplAmount + t.latenessAmount + t.absentAmount;
    if (split) {
        // This copy has to be taken before the "YES" branch clears nplOtherAmount. With -100
        // current and -40 other, "YES" gives nplOwAmount -140 and nplOtherAmount 0, any other
        // setting -100 and -40; nplWageAddition is -40 in both cases.
        t.nplWageAddition = t.nplOtherAmount;
        if (nplOwSetting == QLatin1String("YES")) {
            t.nplOwAmount = t.nplCurrentAmount + t.nplOtherAmount;
            t.nplOtherAmount = Money();
        } else {
            t.nplOwAmount = t.nplCurrentAmount;
        }
        t.wageChange = t.nplOwAmount;
    } else {
        t.wageChange = t.totalNpl;
    }
    return t;
}

LeaveTypeCounters SumLeaveByType(const QList<LeaveDayRow>& rows)
{
    LeaveTypeCounters c;
    for (const LeaveDayRow& r : rows) {
        // Cancelled "Z" rows are skipped, not subtracted.
        if (r.approved != QLatin1String("Y"))
            continue;
        if (r.clType == QLatin1String("C")) {
            c.cDays += r.day;
            c.cHours += r.hour;
        } else if (r.clType == QLatin1String("L")) {
            c.lDays += r.day;
            c.lHours += r.hour;
        } else if (r.clType == QLatin1String("N")) {
            c.nDays += r.day;
            c.nHours += r.hour;
        } else if (r.clType == QLatin1String("O")) {
            c.oDays += r.day;
            c.oHours += r.hour;
        }
        c.totalDays += r.day;
        c.totalHours += r.hour;
    }
    return c;
}

bool LeaveCodeTakesPart(const QString& code, const QString& allowCode)
{
    static const QStringList builtIn{QStringLiteral("NPL"), QStringLiteral("ANNU"), QStringLiteral("SICK"),
                                     QStringLiteral("NPLHOUR"), QStringLiteral("ABSENT")};
    return builtIn.contains(code) || !allowCode.isEmpty() || code.startsWith(QLatin1Char('%'))
        || code.startsWith(QLatin1Char('&'));
}

LeaveLinkPlan PlanLeaveLinkage(const QString& code, const QString& allowCode, LeaveTypeCounters c)
{
    LeaveLinkPlan plan;
    // The turned sign shows only in leaveDetail, where 2 days are written as -2. The other
    // quantities pass through nplMagnitude and come out positive.
    if (!allowCode.isEmpty()) {
        c.cDays = -c.cDays;
        c.lDays = -c.lDays;
        c.cHours = -c.cHours;
        c.lHours = -c.lHours;
        c.totalHours = -c.totalHours;
    }
    // An empty plan leaves annualLeave and sickLeave unset, which differs from a plan that sets
    // them to zero.
    if (c.totalDays.isZero() && c.totalHours.isZero())
        return plan;
    // A "%" or "&" item takes precedence over the built-in codes below. Earlier-month leave goes
    // to the item code with "L" appended.
    if (allowCode.startsWith(QLatin1Char('%')) || allowCode.startsWith(QLatin1Char('&'))) {
        if (!c.cDays.isZero() || !c.cHours.isZero())
            plan.leaveDetail.append({allowCode, QStringLiteral("C"), c.cDays, c.cHours});
        if (!c.lDays.isZero() || !c.lHours.isZero())
            plan.leaveDetail.append({allowCode + QLatin1Char('L'), QStringLiteral("L"), c.lDays, c.lHours});
        return plan;
    }
    // Four rows are planned even where a quantity is zero. C and L never ask for a missing row to
    // be inserted; N and O do so only when they have days.
    const auto days = [&](NoPayTable table) {
        plan.noPay.append({table, NoPayTypeOf(table, QStringLiteral("C")), nplMagnitude(c.cDays), false});
        plan.noPay.append({table, NoPayTypeOf(table, QStringLiteral("L")), nplMagnitude(c.lDays), false});
        plan.noPay.append({table, NoPayTypeOf(table, QStringLiteral("N")), nplMagnitude(c.nDays), !c.nDays.isZero()});
        plan.noPay.append({table, NoPayTypeOf(table, QStringLiteral("O")), nplMagnitude(c.oDays), !c.oDays.isZero()});
    };
    if (code == QLatin1String("NPL")) {
        days(NoPayTable::NplDay);
    } else if (code == QLatin1String("ABSENT")) {
        days(NoPayTable::Absent);
    } else if (code == QLatin1String("NPLHOUR")) {
        // Lateness reads the hour counters and has C and L rows only.
        plan.noPay.append({NoPayTable::NplHour, NoPayTypeOf(NoPayTable::NplHour, QStringLiteral("C")), nplMagnitude(c.cHours), false});
        plan.noPay.append({NoPayTable::NplHour, NoPayTypeOf(NoPayTable::NplHour, QStringLiteral("L")), nplMagnitude(c.lHours), false});
    } else if (code == QLatin1String("ANNU")) {
        plan.annualLeave = nplMagnitude(c.cDays) + nplMagnitude(c.lDays);
    } else if (code == QLatin1String("SICK")) {
        plan.sickLeave = nplMagnitude(c.cDays) + nplMagnitude(c.lDays);
    }
    return plan;
}

QString LeaveDayKind(QDate date, QDate runStart, bool hasIncrement, QDate salaryEffective)
{
    // The run start itself is no longer L. With a run from 1 June and a salary effective 15 June,
    // 31 May is L, 14 June is N and 15 June is C. An invalid start skips this test, and an invalid
    // effective date gives C.
    if (runStart.isValid() && date < runStart)
        return QStringLiteral("L");
    if (hasIncrement)
        return salaryEffective.isValid() && date < salaryEffective ? QStringLiteral("N") : QStringLiteral("C");
    return QStringLiteral("C");
}

Money LeaveGroupQuantity(const QString& leaveCode, Money day, Money hour, const QString& approved, bool insideWindow)
{
    // Outside the window NPLHOUR is treated like the other codes, with DAY and HOUR added as they
    // stand and no conversion between them.
    Money q = insideWindow && leaveCode == QLatin1String("NPLHOUR") ? hour : day + hour;
    if (approved == QLatin1String("Z"))
        q = -q;
    return q;
}

Money SumLeaveDaysByKind(const QList<LeaveDayRow>& groups, const ProrationLeaveKinds& kinds)
{
    Money total;
    for (const LeaveDayRow& g : groups) {
        // Eight hours make a day: 4 hours and 1 day count as 1.5 days.
        const Money days = scaledQuotient(__int128(g.hour.raw()), 8) + g.day;
        const QString& c = g.leaveCode;
        if ((c == QLatin1String("NSP") && kinds.nsp) || (c == QLatin1String("NPL") && kinds.npl)
            || (c == QLatin1String("ABSENT") && kinds.absent) || (c == QLatin1String("ANNU") && kinds.annual)
            || (c == QLatin1String("SICK") && kinds.sick))
            total += days;
        // These codes are tested apart from the flags above, so days are added once per match.
        // Blank entries are passed over, so they cannot match a group with an empty leave code.
        for (const QString& other : kinds.others)
            if (!other.isEmpty() && other == c)
                total += days;
    }
    return total;
}

} // namespace velto::payrules
