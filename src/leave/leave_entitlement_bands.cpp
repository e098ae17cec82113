// The engine's band keys and band values, the month serials of the cut-off
// codes and the length of service.

#include "leave/leave_allocation_lookup.h"
#include "leave/leave_entitlement_engine.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "leave/leave_year_text.h"

#include <cmath>

namespace velto::leave {

using common::MonthSerial;

namespace {

constexpr qint64 bandScale = 10000;
constexpr qint64 bandHalf = 5000;

qint64 bandYearsRaw(double years)
{
    return std::llround(years * 10000.0);
}

bool bandAnnualCode(const QString& code)
{
    return code == QLatin1String("ANNU");
}

} // namespace

// ---- keys -------------------------------------------------------------------------------

QString LeaveEntitlementEngine::AllocationKeyColumn() const
{
    const QString& c = state.yearRow.category;
    if (c == QLatin1String("L"))
        return QStringLiteral("LEAVE_SCHEME");
    if (c == QLatin1String("C"))
        return QStringLiteral("CATEGORY_CODE");
    return QStringLiteral("JOB_GRADE_CODE");
}

bool LeaveEntitlementEngine::IsSickAllocationMode() const
{
    return state.sickAllocationMode == QLatin1String("0") || state.sickAllocationMode == QLatin1String("1")
        || settings_.sickLvEnt;
}

QString LeaveEntitlementEngine::BandKeyValue(const QString& keyValue, QDate entitlementStart) const
{
    if (variants().julyCutOffBands && entitlementStart.isValid()
        && entitlementStart.month() > 6)
        return keyValue + QStringLiteral("_2");
    return keyValue;
}

// ---- month serials and service length ------------------------------------------------

qint64 LeaveEntitlementEngine::MonthSerialForDate(QChar kind, QDate date) const
{
    if (!date.isValid())
        return 0;
    const bool start = kind == QLatin1Char('H') || kind == QLatin1Char('P');
    if (!start && kind != QLatin1Char('T'))
        return 0;
    const int D = date.day();
    const int L = date.daysInMonth();
    const qint64 S = qint64(MonthSerial(date)) * bandScale;
    const qint64 one = bandScale;
    switch (CutOffCode()) {
    case 0:
    case 97:
        return S;
    case 15:
        return start ? (L - D + 1 < 15 ? S + one : S) : (D < 15 ? S - one : S);
    case 31:
        return start ? (D == 1 ? S : S + one) : (D == L ? S : S - one);
    case 50:
        return start ? (D > 15 ? S + one : S) : (L - D > 15 ? S - one : S);
    case 96:
        if (start)
            return D == 1 ? S : D > 15 ? S + one : S + bandHalf;
        return D == L ? S : L - D > 15 ? S - one : S - bandHalf;
    case 90:
        if (start)
            return D > 14 ? S + one : S + bandHalf;
        return D == L ? S : L - D > 14 ? S : S - bandHalf;
    case 88:
        if (start)
            return D == 1 ? S : D > 15 ? S + one : S + bandHalf;
        return D == L ? S : D < 15 ? S - one : S - bandHalf;
    case 98:
        return start ? (D > 15 ? S + one : S + bandHalf) : (L - D > 15 ? S - one : S - bandHalf);
    case 99:
        return start ? (D > 15 ? S + bandHalf : S) : (L - D > 15 ? S - bandHalf : S);
    default: {
        const int N = CutOffCode();
        return start ? (N < D ? S + one : S) : (N < L - D ? S - one : S);
    }
    }
}

double LeaveEntitlementEngine::ServiceLengthInYears(QDate endDate, QDate startDate) const
{
    if (!endDate.isValid() || !startDate.isValid())
        return 0;
    const QString& m = state.yearRow.prorateMethod;
    if (m == QLatin1String("M") || m == QLatin1String("N") || m == QLatin1String("U")) {
        // Month rule: the serials of the end and start months under the
        // cut-off code, in half months.
        const int code = CutOffCode();
        const int D = endDate.day();
        const int L = endDate.daysInMonth();
        const qint64 S = qint64(MonthSerial(endDate)) * bandScale;
        qint64 endIndex = 0;
        switch (code) {
        case 97:
            endIndex = D >= 30 ? S : S - bandScale + std::llround(double(D) / L * bandScale);
            break;
        case 96:
        case 98:
            endIndex = D == L ? S : D < 15 ? S - bandScale : S - bandHalf;
            break;
        case 90:
            endIndex = D == L || D > 14 ? S : S - bandHalf;
            break;
        case 99:
            endIndex = D > 14 ? S : S - bandHalf;
            break;
        case 50:
        case 15:
            endIndex = D > 14 ? S : S - bandScale;
            break;
        default:
            // No rule of its own: the end month counts as the code's
            // ending month does everywhere else.
            endIndex = MonthSerialForDate(QLatin1Char('T'), endDate);
            break;
        }
        qint64 startIndex = qint64(MonthSerial(startDate)) * bandScale;
        if (startDate.day() != 1) {
            if (code == 15) {
                if (startDate.daysInMonth() - startDate.day() + 1 < 15)
                    startIndex += bandScale;
            } else {
                // A part start month counts as the code's starting month.
                startIndex = MonthSerialForDate(QLatin1Char('H'), startDate);
            }
        }
        const double months = double(endIndex - startIndex + bandScale) / bandScale;
        return common::RoundDec(2, months / 12.0);
    }
    // Anniversary rule.
    int years = 0;
    QDate anniversary = startDate;
    for (;;) {
        const QDate next = common::AddYearsClamped(years + 1, startDate);
        if (next > endDate)
            break;
        ++years;
        anniversary = next;
    }
    const qint64 R = anniversary.daysTo(endDate) + 1;
    if (R == 366)
        return years + 1.0;
    const QDate ys = state.yearRow.startDate;
    const QDate ye = state.yearRow.endDate;
    const QDate hired = state.employee.hiredDate;
    bool over366 = false;
    if (hired.isValid() && ys.isValid() && ye.isValid() && hired >= ys && hired <= ye)
        over366 = ys.daysTo(ye) + 1 == 366;
    else
        over366 = QDate::isLeapYear(endDate.year());
    return years + double(R) / (over366 ? 366.0 : 365.0);
}

QDate LeaveEntitlementEngine::ApplyHireCutOff(QDate date)
{
    if (!date.isValid())
        return date;
    const QString& m = state.yearRow.prorateMethod;
    const bool dateMethod =
        m == QLatin1String("D") || m == QLatin1String("C") || m == QLatin1String("W") || m == QLatin1String("E");
    if (!variants().cutOffForDateMethods && dateMethod)
        return date;
    const int code = CutOffCode();
    if (code > 50 && IsAnniversaryLeaveYear())
        return date;
    if (state.employee.hiredDate.isValid() && state.yearRow.startDate.isValid()
        && state.employee.hiredDate < state.yearRow.startDate)
        return date;
    if (!bandAnnualCode(state.leaveCode) || code > 50)
        return date;
    const int daysLeft = date.daysInMonth() - date.day() + 1;
    bool move = false;
    if (code == 31)
        move = date.day() != 1;
    else if (code == 50)
        move = date.day() > 15;
    else
        move = daysLeft < code;
    return move ? common::NextMonthStart(date) : date;
}

qint64 LeaveEntitlementEngine::NewSchemeMonthsInLeaveYear()
{
    if (IsAnniversaryLeaveYear())
        return 0;
    const QDate start = state.yearRow.startDate;
    const QDate end = state.yearRow.endDate;
    const QDate T = state.employee.terminationDate;
    const int code = CutOffCode();
    const bool tInYear = T.isValid() && start <= T && T <= end;
    auto endLessOne = [&](bool codeZeroRule) {
        if (code == 31 && T.day() != T.daysInMonth())
            return true;
        if ((code == 50 || code == 15) && T.day() < 15)
            return true;
        if (codeZeroRule && code == 0 && bandAnnualCode(state.leaveCode)) {
            const QDate inEffect = TerminationDateInEffect();
            return inEffect.isValid() && inEffect < common::AnniversaryPeriodEnd(SchemeStartDate(), T);
        }
        return false;
    };
    const QDate cd = state.employee.changeDate;
    if (cd.isValid() && state.employee.oldLeaveScheme.isEmpty()) {
        const int endIndex = tInYear ? MonthSerial(T) - (endLessOne(true) ? 1 : 0) : MonthSerial(end);
        const int startIndex = start <= cd && cd <= end ? MonthSerial(cd) : MonthSerial(start);
        return qint64(endIndex - startIndex + 1) * bandScale;
    }
    const QDate H = ApplyHireCutOff(state.employee.hiredDate);
    const bool hInYear = H.isValid() && start <= H && H <= end;
    if (!hInYear && !tInYear)
        return 0;
    const int endIndex = tInYear ? MonthSerial(T) - (endLessOne(false) ? 1 : 0) : MonthSerial(end);
    const int startIndex = hInYear ? MonthSerial(H) : MonthSerial(start);
    return qint64(endIndex - startIndex + 1) * bandScale;
}

bool LeaveEntitlementEngine::cHire_Term_same_year() const
{
    const qint64 lo = qint64(state.startSerial) * bandScale;
    const qint64 hi = qint64(state.endSerial) * bandScale;
    return state.changeSerial >= lo && state.changeSerial <= hi && state.hireSerial >= lo && state.hireSerial <= hi;
}

Money LeaveEntitlementEngine::NplDaysInPeriod(QDate endDate, QDate startDate)
{
    if (!settings_.prorateEnt)
        return Money();
    db::Query q(database(), QStringLiteral("SELECT ID, MIN([DATE]) AS DATE1, MAX([DATE]) AS DATE2 FROM LEAV_TRX "
                                           "WHERE APPROVED = 'Y' AND LEAVE_CODE = 'NPL' AND EMPCODE = :EMPCODE "
                                           "AND [DATE] >= :DATE1 AND [DATE] <= :DATE2 GROUP BY ID"));
    q.bind(QStringLiteral("EMPCODE"), state.employee.empNo);
    q.bind(QStringLiteral("DATE1"), startDate).bind(QStringLiteral("DATE2"), endDate);
    qint64 days = 0;
    for (q.open(); !q.eof(); q.next())
        days += q.date(QStringLiteral("DATE1")).daysTo(q.date(QStringLiteral("DATE2"))) + 1;
    return Money::fromUnits(-days);
}

// ---- band values ------------------------------------------------------------------------

namespace {

// Opens the bands of a code and key the way every band routine does.
BandSet openEngineBands(LeaveEntitlementEngine& e, const QString& leaveCode, const QString& key, qint64 years)
{
    BandSet set;
    if (bandAnnualCode(leaveCode)) {
        e.bands().OpenLeaveAllocation(set, e.state.sickAllocationMode, e.state.employee.empNo, leaveCode, key,
                                      QStringLiteral("ENTILEMENT"), e.state.period, years);
    } else {
        e.bands().OpenSickLeaveAllocation(set, e.variants().compassionateSickComputed, e.state.sickAllocationMode, leaveCode, key,
                                          e.settings().sickLvEnt);
    }
    return set;
}

} // namespace

Money LeaveEntitlementEngine::BandEntitlement(const QString& keyColumn, double serviceYears)
{
    const QString key = BandKeyValue(state.employee.column(keyColumn), state.entStartDate);
    const qint64 y = bandYearsRaw(serviceYears);
    const BandSet set = openEngineBands(*this, state.leaveCode, key, y);
    for (const BandRow& r : set.rows) {
        const qint64 from = bandYearsRaw(r.from);
        const qint64 to = bandYearsRaw(r.to);
        if ((from <= y && y <= to) || (from <= y && to == 0))
            return Money::fromRaw(bandYearsRaw(r.entitlement));
    }
    return Money();
}

Money LeaveEntitlementEngine::BandEntitlementAtService(const QString& leaveCode, QChar kind)
{
    const QString key = BandKeyValue(state.employee.column(state.keyColumn), state.entStartDate);
    Get_ServiceMth(QStringLiteral("SKIP"));
    double years = common::RoundDec(2, state.serviceMonths / 12.0);
    if (state.yearRow.prorateMethod == QLatin1String("F")) {
        const QDate yearEndMonth(state.endYear, state.endMonth, 1);
        years = common::RoundUpWhole(common::MonthCountInclusive(state.employee.hiredDate, yearEndMonth) / 12.0);
    }
    if (kind == QLatin1Char('B'))
        years = std::floor(years);
    else if (kind == QLatin1Char('P'))
        years = std::floor(years) - 1;
    if (variants().serviceYearsFromEntitlementStart && state.entStartDate.isValid())
        years = state.startYear - state.entStartDate.year() + 1;
    const qint64 y = bandYearsRaw(years);
    const BandSet set = openEngineBands(*this, leaveCode, key, y);
    const bool entitlementValue = kind == QLatin1Char('E') || kind == QLatin1Char('P');
    Money value;
    for (const BandRow& r : set.rows) {
        const qint64 from = bandYearsRaw(r.from);
        const qint64 to = bandYearsRaw(r.to);
        const Money v = Money::fromRaw(bandYearsRaw(entitlementValue ? r.entitlement : r.bf));
        if (from <= y && y <= to)
            return v;
        if (from <= y && to == 0)
            value = v;   // an open band stands until a closed one holds the service
    }
    return value;
}

int LeaveEntitlementEngine::ChildCareDaysByServiceMonth(int monthIndex, int table)
{
    static constexpr int table66[12] = {0, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    static constexpr int table6[12] = {0, 0, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    if (monthIndex < 1)
        return 0;
    if (monthIndex > 12)
        return 6;
    return table == 66 ? table66[monthIndex - 1] : table6[monthIndex - 1];
}

} // namespace velto::leave

// ---- the monthly spread of an annual entitlement ------------------------------------------

namespace velto::leave {

namespace {

// Months from start to end by whole calendar steps, less a half or whole
// month at a part last month (terminated) and half a month for a start
// after the 15th.
double spreadMonthsBetween(bool terminated, QDate end, QDate start)
{
    if (!end.isValid() || !start.isValid())
        return 0;
    double months = 0;
    for (int k = 1;; ++k) {
        const QDate step = common::AddMonthsClamped(k - 1, start);
        if (end < step.addDays(1))
            break;
        months += 1;
    }
    if (terminated)
        months -= end.day() < 15 ? 1.0 : 0.5;
    if (start.day() > 15)
        months -= 0.5;
    return months;
}

} // namespace

double LeaveEntitlementEngine::MonthlyEntitlementSpread(const QString& mode)
{
    EntitlementState& s = state;
    const EntitlementEmployee& e = s.employee;
    const QDate counting = e.changeDate.isValid() && !e.oldLeaveScheme.isEmpty() ? e.changeDate : e.hiredDate;
    const QDate T = e.terminationDate;

    auto schemeBand = [&](double years) {
        const QString key = BandKeyValue(e.leaveScheme, s.entStartDate);
        const qint64 y = bandYearsRaw(common::RoundDec(2, years));
        const BandSet set = openEngineBands(*this, s.leaveCode, key, y);
        for (const BandRow& r : set.rows) {
            if (bandYearsRaw(r.from) <= y && y <= bandYearsRaw(r.to))
                return Money::fromRaw(bandYearsRaw(r.entitlement));
        }
        return Money();
    };

    db::Query scheme(database(), QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY = 'LSC' AND CODE = :C"));
    scheme.bind(QStringLiteral("C"), e.leaveScheme);
    scheme.open();
    const bool anniversaryScheme = !scheme.eof() && scheme.text(QStringLiteral("N1CLAIM")).trimmed() == QLatin1String("A");

    Money entitlement;
    double monthsInYear = 0;
    int offset = 0;
    int lastMonth = 0;
    QDate countStart;
    bool terminatedInYear = false;
    if (anniversaryScheme) {
        const QDate limit(s.endYear, s.endMonth, 1);
        QDate annStart = counting;
        for (int k = 1; counting.isValid(); ++k) {
            const QDate next = common::AddYearsClamped(k, counting);
            if (next > limit)
                break;
            annStart = next;
        }
        const QDate annEnd = common::AddYearsClamped(1, annStart).addDays(-1);
        // The anniversary year becomes the engine's leave year.
        s.startYear = annStart.year();
        s.startMonth = annStart.month();
        s.leaveYear = common::LeaveYearForDate(s.period, false, annStart, QDate());
        const QDate end = common::MonthEndDate(annStart).addDays(330);
        s.endYear = end.year();
        s.endMonth = end.month();
        s.startSerial = MonthSerial(annStart);
        s.endSerial = MonthSerial(end);

        terminatedInYear = T.isValid() && T >= annStart && T <= annEnd;
        const double service = terminatedInYear ? spreadMonthsBetween(true, T, e.hiredDate)
                                                : spreadMonthsBetween(false, annEnd, counting);
        entitlement = schemeBand(service / 12.0);
        const QDate countEnd = terminatedInYear ? T : annEnd;
        countStart = counting >= annStart && counting <= annEnd ? counting : annStart;
        monthsInYear = spreadMonthsBetween(terminatedInYear, countEnd, countStart);
        if (countStart.day() > 15)
            monthsInYear += 0.5;
        if (monthsInYear > 12)
            monthsInYear = 12;
    } else {
        const QDate ys = s.yearRow.startDate;
        const QDate ye = s.yearRow.endDate;
        terminatedInYear = T.isValid() && T >= ys && T <= ye;
        const double service = terminatedInYear ? spreadMonthsBetween(true, T, counting)
                                                : spreadMonthsBetween(false, ye, counting);
        entitlement = schemeBand(service / 12.0);
        QDate countEnd = ye;
        lastMonth = 12;
        if (terminatedInYear) {
            countEnd = T;
            lastMonth = MonthSerial(T) - s.startSerial + 1;
        }
        countStart = ys;
        if (counting.isValid() && counting >= ys && counting <= ye) {
            countStart = counting;
            offset = MonthSerial(counting) - s.startSerial;
        }
        monthsInYear = spreadMonthsBetween(terminatedInYear, countEnd, countStart);
    }

    const Money result = monthsInYear < 0
                             ? Money()
                             : common::RoundDec(2, Money::fromDouble(monthsInYear / 12.0 * entitlement.toDouble()));
    if (mode == QLatin1String("ENTITLEMENT"))
        return entitlement.toDouble();

    s.monthSlots.fill(Money());
    const int G = monthsInYear < 0 ? 0 : int(std::llround(monthsInYear));
    if (G > 12)
        throw InputError(QStringLiteral("Employee# ") + e.empNo + QStringLiteral(" Invalid Index range value > 12!"));
    const Money monthly = G == 0 ? Money() : common::RoundDec(2, Money::fromDouble(entitlement.toDouble() / 12.0));
    for (int i = offset + 1; i <= offset + G && i <= 12; ++i)
        s.monthSlots[i] = monthly;
    const Money half = common::RoundDec(2, Money::fromDouble(monthly.toDouble() / 2.0));
    if (countStart.isValid() && countStart.day() > 15 && offset + 1 <= 12)
        s.monthSlots[offset + 1] = half;
    const int last = lastMonth > 0 ? lastMonth : G;
    if (last >= 1 && last <= 12) {
        if (terminatedInYear && countStart.isValid() && countStart.day() > 15)
            s.monthSlots[last] = half;
        Money sum;
        for (int i = 1; i <= 12; ++i)
            sum += s.monthSlots[i];
        s.monthSlots[last] += result - sum;
    }
    int filled = 0;
    for (int i = 1; i <= 12; ++i)
        filled += s.monthSlots[i].isZero() ? 0 : 1;
    s.leaveYearMonths = filled;
    return result.toDouble();
}

} // namespace velto::leave
