// The yearly entitlement of one employee and leave code: the band of the
// employee's service, split around a scheme change or the anniversary, and
// prorated for a hire or a termination inside the leave year by the leave
// year's proration method.

#include "leave/leave_allocation_lookup.h"
#include "leave/leave_entitlement_engine.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "common/values/service_fraction.h"
#include "platform/error.h"

#include <cmath>

namespace velto::leave {

namespace {

bool computeMethodIn(const QString& method, const char* letters)
{
    return method.size() == 1 && QByteArray(letters).contains(method.at(0).toLatin1());
}

// Years of m months, four decimals.
double computeYears(double months) { return common::RoundDec(4, months / 12.0); }

// A share of a band: band x months / 12 to four decimals.
Money computeShare(Money band, double months) { return band.mul(months / 12.0); }

qint64 computeYearsRaw(double years) { return qint64(std::llround(years * 10000.0)); }

// The bands the engine scans: the key's rows from the set's position on.
struct ComputeBandMatch {
    Money entitlement;
    double upper = 0;
    int index = -1;
};

ComputeBandMatch computeScanBands(const BandSet& set, const QString& key, qint64 service)
{
    ComputeBandMatch m;
    if (!set.found())
        return m;
    for (size_t i = size_t(set.pos); i < set.rows.size() && set.rows[i].code == key; ++i) {
        const BandRow& r = set.rows[i];
        const qint64 from = computeYearsRaw(r.from);
        const qint64 to = computeYearsRaw(r.to);
        if ((from <= service && service <= to) || (from <= service && r.to == 0)) {
            m.entitlement = Money::fromDouble(r.entitlement);
            m.upper = r.to;
            m.index = int(i);
            return m;
        }
    }
    return m;
}

// The day before the last anniversary of start on or before end; the start
// itself counts as the first anniversary.
QDate computeAnniversaryEve(QDate start, QDate end)
{
    if (!start.isValid())
        return QDate();
    return common::PrevServiceYearEnd(start, end);
}

} // namespace

bool LeaveEntitlementEngine::SchemeChangedInLeaveYear()
{
    const EntitlementState& s = state;
    if (s.employee.oldLeaveScheme.isEmpty())
        return false;
    const QDate change = CutOffStartDate(QStringLiteral("CHANGE_DATE"));
    const int serial = change.isValid() ? common::MonthSerial(change) : 0;
    if (serial < s.startSerial || serial > s.endSerial)
        return false;
    const QDate term = TerminationDateInEffect();
    if (term.isValid() && term >= s.yearRow.startDate && term <= s.yearRow.endDate)
        return term >= change;
    return true;
}

int LeaveEntitlementEngine::CountBandsAcrossChange()
{
    EntitlementState& s = state;
    const QDate change = CutOffStartDate(QStringLiteral("CHANGE_DATE"));
    const QDate term = TerminationDateInEffect();
    const QDate entStart = s.entStartDate;
    auto span = [&](QDate to, QDate from) {
        s.bandServiceYears = ServiceLengthInYears(to, from);
        s.serviceYears = computeYearsRaw(s.bandServiceYears);
        return BandEntitlement(s.allocationKeyColumn, s.bandServiceYears);
    };
    s.fixedStartOn = false;
    s.allocationKeyColumn = QStringLiteral("OLD_LVSCHEME");
    s.terminationInEffect = change.addDays(-1);
    s.bandServiceYears = ServiceLengthInYears(change.addDays(-1), entStart);
    const QDate eve = computeAnniversaryEve(entStart, s.yearRow.endDate);
    int result = 0;
    if (change >= eve && s.yearRow.startDate <= eve) {
        s.terminationInEffect = eve;
        span(eve, entStart);
        if (term.isValid() && term < eve)
            s.terminationInEffect = term;
        s.fixedStartOn = false;
        span(change.addDays(-1), entStart);
        s.allocationKeyColumn = AllocationKeyColumn();
        s.terminationInEffect = term.isValid() && term < s.yearRow.endDate ? term : s.yearRow.endDate;
        if (this->settings().serviceFromHire)
            span(s.terminationInEffect, entStart);
        else
            span(s.terminationInEffect, s.employee.changeDate);
        result = s.yearRow.startDate != change ? 3 : 1;
        s.terminationInEffect = TerminationDateInEffect();
        s.fixedStartOn = false;
    } else {
        span(change.addDays(-1), entStart);
        s.allocationKeyColumn = AllocationKeyColumn();
        if (term.isValid() && term < s.terminationInEffect)
            s.terminationInEffect = term;
        s.fixedStartOn = !this->settings().serviceFromHire;
        if (s.fixedStartOn)
            s.fixedStartDate = change;
        span(s.terminationInEffect, s.fixedStartOn ? change : entStart);
        s.fixedStartOn = false;
        result = 2;
    }
    return result;
}

void LeaveEntitlementEngine::PrepareBandEntitlements()
{
    EntitlementState& s = state;
    const QDate d = GetEntitlementStartDate();
    const QDate S = s.yearRow.startDate;
    const QDate E = s.yearRow.endDate;
    const QDate t = s.terminationInEffect;
    s.allocationKeyColumn = AllocationKeyColumn();
    if (!s.employee.oldLeaveScheme.isEmpty()) {
        const QDate change = CutOffStartDate(QStringLiteral("CHANGE_DATE"));
        const int cs = change.isValid() ? common::MonthSerial(change) : 0;
        // An employee who left before the scheme change keeps the old bands.
        if (cs >= s.startSerial && cs <= s.endSerial && t.isValid() && t >= S && t <= E && t < change)
            s.allocationKeyColumn = QStringLiteral("OLD_LVSCHEME");
    }
    const QDate eve = computeAnniversaryEve(d, E);
    auto band = [&](QDate to) {
        s.bandServiceYears = ServiceLengthInYears(to, d);
        s.serviceYears = computeYearsRaw(s.bandServiceYears);
        return BandEntitlement(s.allocationKeyColumn, s.bandServiceYears);
    };
    Money pre, full;
    if (t.isValid() && S <= d) {
        pre = full = band(t > E ? E : t);
    } else if (!t.isValid() && S <= d) {
        pre = full = band(E);
    } else if (!t.isValid() && E >= eve) {
        s.terminationInEffect = eve;
        pre = band(eve);
        full = band(E);
    } else if (t.isValid() && E >= eve && t > eve) {
        s.terminationInEffect = eve;
        pre = band(eve);
        full = band(t);
    } else if (t.isValid() && E >= eve) {
        s.terminationInEffect = t;
        pre = full = band(t);
    } else if (!t.isValid() && E < eve) {
        s.terminationInEffect = E;
        pre = full = band(E);
    } else if (t.isValid() && E < eve) {
        pre = full = band(t);
    } else {
        throw Error(QStringLiteral("Error code L1000. Condition out of range!"));
    }
    s.bandEntitlementBefore = pre;
    s.bandEntitlementAfter = full;
    s.terminationInEffect = t.isValid() && t <= E ? t : QDate();
}

namespace {

// The per-method routines of one computation, over the engine's state.
class MethodProration {
public:
    explicit MethodProration(LeaveEntitlementEngine& e) : eng(e), s(e.state) {}

    LeaveEntitlementEngine& eng;
    EntitlementState& s;

    int lastAnniversarySerial(bool daySwitch) const
    {
        int a = s.entStartSerial;
        while (a + 12 <= s.endSerial)
            a += 12;
        if (daySwitch && s.entStartDay > 1)
            ++a;
        return a;
    }

    QDate anniversaryEveInYear() const { return computeAnniversaryEve(s.entStartDate, s.yearRow.endDate); }

    int startMonthNumber() const
    {
        return s.employee.changeDate.isValid() ? s.employee.changeDate.month() : s.employee.hiredDate.month();
    }

    bool workingDays() const { return s.yearRow.prorateMethod == QLatin1String("W"); }

    Money workDays(QDate from, QDate to) const
    {
        return common::CountWorkDays(QString(), from, to, Money::fromDouble(s.employee.dayWorkPerWeek), eng.prompt());
    }

    QDate leaveYearLastDay() const { return common::MonthEndDate(QDate(s.endYear, s.endMonth, 1)); }

    double fractionBeforeAnniversary()
    {
        const QDate first(s.startYear, s.startMonth, 1);
        const QDate eve = anniversaryEveInYear();
        if (workingDays()) {
            const Money year = workDays(first, leaveYearLastDay());
            return year.isZero() ? 0 : workDays(first, eve).ratio(year);
        }
        const double yearDays = common::DaysFromTo(s.yearRow.startDate, s.yearRow.endDate);
        const double days = common::DaysFromTo(first, eve) + eng.NplDaysInPeriod(eve, first).toDouble();
        return yearDays == 0 ? 0 : days / yearDays;
    }

    double fractionOfLeaveYear(const QString& kind, const QString& from)
    {
        QDate start = s.entStartDate;
        if (from == QLatin1String("START"))
            start = s.yearRow.startDate;
        else if (from == QLatin1String("ANNVERY"))
            start = anniversaryEveInYear().addDays(1);
        const QDate end = kind == QLatin1String("TERM") ? s.terminationInEffect : leaveYearLastDay();
        if (workingDays()) {
            const Money year = workDays(QDate(s.startYear, s.startMonth, 1), leaveYearLastDay());
            return year.isZero() ? 0 : workDays(start, end).ratio(year);
        }
        const double days = common::DaysFromTo(start, end) + eng.NplDaysInPeriod(end, start).toDouble();
        double yearDays = common::DaysFromTo(s.yearRow.startDate, s.yearRow.endDate);
        if (kind == QLatin1String("HIRED"))
            yearDays = yearDays == 366 ? 366 : 365;
        return yearDays == 0 ? 0 : days / yearDays;
    }

    Money prorateDaysToTermination(Money pre, Money full)
    {
        if (eng.variants().serviceToTerminationOrToday)
            s.terminationInEffect = s.employee.terminationDate.isValid() ? s.employee.terminationDate
                                                                         : QDate::currentDate();
        const bool startInYear = s.entStartSerial >= s.startSerial && s.entStartSerial <= s.endSerial;
        if (s.fixedStartOn || startInYear)
            return full.mul(fractionOfLeaveYear(QStringLiteral("TERM"), QString()));
        const QDate eve = common::PrevServiceYearEnd(s.entStartDate, s.yearRow.endDate);
        if (eng.CutOffCode() == 95)
            return (eve < s.terminationInEffect ? full : pre)
                .mul(fractionOfLeaveYear(QStringLiteral("TERM"), QStringLiteral("START")));
        if (eve >= s.terminationInEffect)
            return full.mul(fractionOfLeaveYear(QStringLiteral("TERM"), QStringLiteral("START")));
        return full.mul(fractionOfLeaveYear(QStringLiteral("TERM"), QStringLiteral("ANNVERY"))) +
               pre.mul(fractionBeforeAnniversary());
    }

    Money prorateMonthsToTermination(Money pre, Money full) const
    {
        const int T = s.termSerial;
        const int d = s.termDay;
        const int L = s.startSerial;
        const int code = eng.CutOffCode();
        const bool startInYear = s.entStartSerial >= s.startSerial && s.entStartSerial <= s.endSerial;
        if (startInYear)
            return computeShare(full, s.leaveYearMonths);
        const int a = lastAnniversarySerial(false);
        const int monthDays = s.daysInTermMonth;
        if (T < a) {
            double x = 0;
            switch (code) {
            case 99: x = d < 15 ? 0.5 : 1; break;
            case 50: x = d > 14 ? 1 : 0; break;
            case 97: x = d <= 30 ? d / 30.0 : 1; break;
            case 0: x = 1; break;
            case 31: x = d == monthDays ? 1 : 0; break;
            default: x = d >= code ? 1 : 0; break;
            }
            return computeShare(full, T - L + x);
        }
        if (code == 31) {
            const int a1 = lastAnniversarySerial(true);
            const double x = d == monthDays ? 1 : 0;
            return computeShare(pre, a1 - L) + computeShare(full, T - a1 + x);
        }
        if (code == 0 || d >= code) {
            double o = T - a + 1;
            if (code == 0 && (a - L) + o == s.serviceMonths + 1)
                o -= 1;
            return computeShare(full, o) + computeShare(pre, a - L);
        }
        double x = 0;
        switch (code) {
        case 96: x = d == monthDays ? 1 : 0; break;
        case 97: x = d <= 30 ? d / 30.0 : 1; break;
        case 50: x = d < 15 ? 0 : 1; break;
        case 99: x = d < 15 ? 0.5 : 1; break;
        default: x = 0; break;
        }
        return computeShare(pre, a - L) + computeShare(full, T - a + x);
    }
};

} // namespace

double LeaveEntitlementEngine::EntitlementByMethod(const QString& mode)
{
    EntitlementState& s = state;
    const Variants& var = variants();
    const QString& method = s.yearRow.prorateMethod;
    const QString& code = s.leaveCode;
    const bool korea = var.koreanLeave;
    const bool overrideActive = !options.initializeEntitlement;
    if (overrideActive && s.entRow.overwritten()) {
        s.bandEntitlementBefore = s.bandEntitlementAfter = s.entRow.full;
        return s.entRow.full.toDouble();
    }
    if (mode == QLatin1String("TRUE"))
        Get_ServiceMth(QString());

    // Service years of the band.
    double years = 0;
    if (method == QLatin1String("Y")) {
        years = common::RoundUpWhole(double(s.endSerial - s.entStartSerial + 1) / 12.0);
    } else if (var.serviceToTerminationOrToday) {
        const QDate end = s.terminationInEffect.isValid() ? s.terminationInEffect : QDate::currentDate();
        years = common::RoundUpWhole(double(common::DaysFromTo(s.entStartDate, end)) / 365.25);
    } else {
        years = common::RoundDec(2, s.serviceMonths / 12.0);
    }
    if (method == QLatin1String("F") || var.serviceYearsFromEntitlementStart)
        years = common::RoundUpWhole(double(common::MonthCountInclusive(s.entStartDate, s.yearRow.endDate)) / 12.0);
    s.bandServiceYears = years;
    s.serviceYears = computeYearsRaw(years);

    const QString keyValue = BandKeyValue(s.employee.column(AllocationKeyColumn()), s.entStartDate);
    BandSet set;
    auto openBands = [&](const QString& forCode, const QString& key) {
        if (forCode == QLatin1String("ANNU"))
            bands().OpenLeaveAllocation(set, s.sickAllocationMode, s.employee.empNo, forCode, key, s.keyColumn,
                                        s.period, s.serviceYears);
        else
            bands().OpenSickLeaveAllocation(set, var.compassionateSickOwnBandsComputed, s.sickAllocationMode, forCode, key,
                                            this->settings().sickLvEnt);
    };
    auto lookUpWithNext = [&]() {
        openBands(code, keyValue);
        const ComputeBandMatch m = computeScanBands(set, keyValue, s.serviceYears);
        s.bandEntitlementAfter = m.entitlement;
        s.bandEntitlementBefore = m.entitlement;
        if (m.index < 0)
            return;
        const BandRow& matched = set.rows[size_t(m.index)];
        const qint64 wholeYears = s.serviceYears / 10000;
        if (s.termYear != 0 && double(wholeYears) > matched.from && matched.to - matched.from > 1)
            return;
        if (m.index == 0)
            return;
        // A band crossed this year applies from the anniversary on; the
        // months before it keep the band below.
        const BandRow& before = set.rows[size_t(m.index - 1)];
        if (before.code == keyValue && double(wholeYears) == before.to)
            s.bandEntitlementBefore = Money::fromDouble(before.entitlement);
    };
    const QString isent = s.isEntitled;
    if (IsSickAllocationMode() && code == QLatin1String("SICK")) {
        const QString key = s.employee.column(AllocationKeyColumn());
        openBands(code, key);
        s.bandEntitlementBefore = s.bandEntitlementAfter = computeScanBands(set, key, s.serviceYears).entitlement;
    } else if (s.sickAllocationMode == QLatin1String("H") &&
               (code == QLatin1String("HOSP") || code == QLatin1String("SICK"))) {
        s.bandEntitlementBefore = s.bandEntitlementAfter = s.entRow.full;
    } else if (code == QLatin1String("CSSICK") && var.compassionateSickComputed) {
        lookUpWithNext();
    } else if (isent == QLatin1String("Y") && code != QLatin1String("ANNU")) {
        s.bandEntitlementBefore = s.bandEntitlementAfter = s.entRow.full;
    } else if (code == QLatin1String("SICKEXT")) {
        openBands(code, QStringLiteral("SICKEXT"));
        s.bandEntitlementBefore = s.bandEntitlementAfter =
            computeScanBands(set, QStringLiteral("SICKEXT"), s.serviceYears).entitlement;
    } else if (s.sickAllocationMode == QLatin1String("Y") && code == QLatin1String("SICK")) {
        s.bandEntitlementBefore = s.bandEntitlementAfter = s.entRow.full;
    } else if (mode == QLatin1String("CALCENT")) {
        if (korea)
            s.serviceYears = s.serviceYears / 10000 * 10000;
        lookUpWithNext();
    }
    Money pre = s.bandEntitlementBefore;
    const Money full = s.bandEntitlementAfter;

    if (code == QLatin1String("CSSICK") && var.compassionateSickComputed && isent != QLatin1String("Y"))
        return full.toDouble();
    if (var.serviceToTerminationOrToday || method == QLatin1String("E"))
        pre = full;
    else if ((code == QLatin1String("HOSP") || code == QLatin1String("SICK")) && s.sickAllocationMode == QLatin1String("0"))
        return full.toDouble();

    s.leaveYearMonthCount = computeYearsRaw(s.leaveYearMonths);
    MethodProration p(*this);
    const bool startInYear = s.entStartSerial >= s.startSerial && s.entStartSerial <= s.endSerial;
    const bool termInYear = s.termSerial >= s.startSerial && s.termSerial <= s.endSerial && s.termSerial != 0;
    Money result;
    if (code == QLatin1String("SICKEXT")) {
        result = full;
    } else if (computeMethodIn(method, "FVSJX") || IsAnniversaryLeaveYear()) {
        result = !startInYear && !termInYear ? full : computeShare(full, s.leaveYearMonths);
        const QString& letter = s.accrualMethod;
        if (letter == QLatin1String("R"))
            result = result.rounded(0);
        else if (letter == QLatin1String("H") || letter == QLatin1String("Q"))
            result = RoundLeaveEntitlement(letter, result, korea);
    } else if (computeMethodIn(method, "DWEC")) {
        if (termInYear)
            result = p.prorateDaysToTermination(pre, full);
        else if (s.entStartSerial < s.startSerial && CutOffCode() == 95)
            result = s.period.mid(4, 2).toInt() >= p.startMonthNumber() ? full : pre;
        else if (s.entStartSerial < s.startSerial)
            result = pre.mul(p.fractionBeforeAnniversary()) +
                     full.mul(p.fractionOfLeaveYear(QString(), QStringLiteral("ANNVERY")));
        else
            result = full.mul(p.fractionOfLeaveYear(QStringLiteral("HIRED"), QString()));
    } else {
        if (termInYear) {
            result = p.prorateMonthsToTermination(pre, full);
        } else if (s.entStartSerial < s.startSerial) {
            const int a = p.lastAnniversarySerial(CutOffCode() == 31);
            result = computeShare(pre, a - s.startSerial) + computeShare(full, s.endSerial - a + 1);
        } else {
            if (s.leaveYearMonths > 12)
                throw Error(QStringLiteral("ERROR 903. Employee# ") + s.employee.empNo +
                            QStringLiteral(" Service month error!"));
            result = computeShare(full, s.leaveYearMonths);
        }
    }
    if (var.roundEntitlementByMethod)
        result = RoundByCurrentMethod(result);
    return result.toDouble();
}

double LeaveEntitlementEngine::ComputeEntitlement()
{
    EntitlementState& s = state;
    const Variants& var = variants();
    const QString& method = s.yearRow.prorateMethod;
    const QString& code = s.leaveCode;
    const EntitlementEmployee& emp = s.employee;
    const bool effectiveDateMode = !this->settings().serviceFromHire;

    // Serials in months (halves allowed) and the service years.
    const double H = double(MonthSerialForDate(QLatin1Char('H'), emp.hiredDate)) / 10000.0;
    const double C0 = double(MonthSerialForDate(QLatin1Char('P'), emp.changeDate)) / 10000.0;
    double T = double(MonthSerialForDate(QLatin1Char('T'), s.asAtOn ? s.asAtDate : emp.terminationDate)) / 10000.0;
    const double S = s.startSerial;
    const double E = s.endSerial;
    double N = 0;
    if (T < S || T > E) {
        T = 0;
        N = computeYears(E - H + 1);
    } else {
        N = computeYears(T - H + 1);
    }
    s.hireSerial = computeYearsRaw(H);
    s.changeSerial = computeYearsRaw(C0);
    s.serviceYears = computeYearsRaw(N);

    if (var.annualLeaveByMonthSlots)
        return MonthlyEntitlementSpread(QString());

    double result = 0;
    bool done = false;
    const bool annual = code == QLatin1String("ANNU");
    const bool hasOld = !emp.oldLeaveScheme.isEmpty();
    if (annual && effectiveDateMode && IsSplitProrateMethod() && emp.changeDate.isValid() &&
        s.yearRow.startDate > emp.changeDate && hasOld) {
        result = EntitlementAcrossSchemeChange(QStringLiteral("S")).toDouble();
        s.changeSerial = 0;
        done = true;
    }
    const double C = C0;
    if (!done && annual && C != 0 && S <= C && C <= E && (IsSplitProrateMethod() || IsAnniversaryLeaveYear()) && hasOld) {
        const QString newKey = AllocationKeyColumn();
        auto OLD = [&](double y) { return BandEntitlement(QStringLiteral("OLD_LVSCHEME"), y); };
        auto NEW = [&](double y) { return BandEntitlement(newKey, y); };
        // Service from one month to another, both counted (half months kept).
        auto svc = [&](double a, double b) { return (b - a + 1) / 12.0; };
        const double A = double(LastAnniversaryInYear(QLatin1Char('H'), false)) / 10000.0;
        Money share1, share2, share3;
        if (cHire_Term_same_year()) {
            share1 = computeShare(OLD(N), C - H);
            if (T > 0 && T < C) {
                share1 = computeShare(OLD(N), T - H + 1);
            } else if (T >= C) {
                share2 = computeShare(NEW(N), T - C + 1);
            } else {
                share2 = computeShare(effectiveDateMode ? NEW(svc(C, E)) : NEW(N), E - C + 1);
            }
        } else if (C <= A && C < T) {
            share1 = computeShare(OLD(computeYears(C - H + 1)), C - S);
            share2 = computeShare(effectiveDateMode ? NEW(svc(C, A)) : NEW(computeYears(A - H)), A - C);
            // From the anniversary the service counts from the change month
            // in effective-date mode, as for the other new-scheme shares.
            share3 = computeShare(effectiveDateMode ? NEW(svc(C, T)) : NEW(computeYears(T - H + 1)), T - A + 1);
        } else if (C <= A) {
            if (T > 0 && T < C) {
                share1 = computeShare(OLD(computeYears(C - H)), T - S + 1);
            } else if (T == C) {
                share1 = computeShare(OLD(computeYears(C - H)), C - S);
                share2 = computeShare(effectiveDateMode ? NEW(1.0 / 12.0) : NEW(computeYears(C - H)), 1);
            } else {
                share1 = computeShare(OLD(computeYears(A - H)), C - S);
                share2 = computeShare(effectiveDateMode ? NEW(svc(C, A)) : NEW(computeYears(A - H)), A - C);
                share3 = computeShare(effectiveDateMode ? NEW(svc(C, E)) : NEW(computeYears(E - H + 1)), E - A + 1);
            }
        } else {
            share1 = computeShare(OLD(computeYears(A - H)), A - S);
            share2 = computeShare(OLD(computeYears(C - H)), C - A);
            if (T > 0 && T < C && T <= A) {
                share1 = computeShare(OLD(computeYears(T - H + 1)), T - S + 1);
                share2 = Money();
            } else if (T > A && T < C) {
                share2 = computeShare(OLD(computeYears(T - H + 1)), T - A + 1);
            } else if (T >= C) {
                share3 = computeShare(effectiveDateMode ? NEW(svc(C, T)) : NEW(computeYears(T - H + 1)), T - C + 1);
            } else {
                share3 = computeShare(effectiveDateMode ? NEW(svc(C, E)) : NEW(computeYears(E - H + 1)), E - C + 1);
            }
            s.changeSerial = 0;
        }
        result = (share1 + share2 + share3).toDouble();
        done = true;
    }
    QDate asAt;
    if (!done && annual &&
        ((effectiveDateMode && hasOld) || (SchemeChangedInLeaveYear() && CountBandsAcrossChange() > 1))) {
        result = EntitlementAcrossSchemeChange(QStringLiteral("C")).toDouble();
        s.changeSerial = 0;
        done = true;
    }
    if (!done) {
        s.allocationKeyColumn = AllocationKeyColumn();
        asAt = s.asAtOn ? s.asAtDate : AsOfDate(QStringLiteral("0"));
        Get_ServiceMth(QString());
        PrepareBandEntitlements();
        result = EntitlementByMethod(computeMethodIn(method, "FMNEVSYABZJWX") ? QStringLiteral("CALCENT")
                                                                            : QStringLiteral("FALSE"));
        if (!computeMethodIn(method, "ABZ")) {
            asAt = TerminationDateInEffect();
            if (asAt.isValid() && s.yearRow.startDate > asAt)
                result = 0;
        }
    } else if (!computeMethodIn(method, "ABZ")) {
        asAt = TerminationDateInEffect();
    }

    // Statutory sick and hospitalisation leave after six months of service.
    const bool sixMonths = emp.hiredDate.isValid() && asAt.isValid() && common::AddMonthsClamped(6, emp.hiredDate) <= asAt;
    auto codeDay = [&](const QString& c) -> std::optional<Money> {
        const std::optional<EntitlementCodeRow> row = FindLeaveCode(c);
        if (row && row->day && !row->day->isNegative())
            return *row->day;
        return std::nullopt;
    };
    if (code == QLatin1String("HOSP") && sixMonths) {
        if (s.sickAllocationMode == QLatin1String("0") || s.sickAllocationMode == QLatin1String("1"))
            result = BandEntitlementAtService(code, QLatin1Char('E')).toDouble();
        else if (const auto d = codeDay(code))
            result = d->toDouble();
    } else if (code == QLatin1String("SICK") && sixMonths) {
        if (IsSickAllocationMode())
            result = BandEntitlementAtService(QStringLiteral("SICK"), QLatin1Char('E')).toDouble();
        else if (const auto d = codeDay(QStringLiteral("SICK")))
            result = d->toDouble();
    } else if (code == QLatin1String("CSSICK") && var.compassionateSickComputed &&
               s.isEntitled != QLatin1String("Y")) {
        result = s.bandEntitlementAfter.toDouble();
    }

    // The state the screen shows afterwards.
    s.fixedStartOn = false;
    const QDate inEffect = TerminationDateInEffect();
    const QDate start = GetEntitlementStartDate();
    if (start.isValid()) {
        s.entStartYear = start.year();
        s.entStartMonth = start.month();
        s.entStartDay = start.day();
    }
    Get_ServiceMth(QStringLiteral("SKIP"));
    if (!inEffect.isValid())
        s.termSerial = 0;

    if (method == QLatin1String("U"))
        return EntitlementFromLeaveHistory(emp.empNo, emp.oldLeaveScheme, emp.leaveScheme, emp.changeDate).toDouble();
    if (!options.initializeEntitlement && s.entRow.overwritten())
        result = s.entRow.full.toDouble();
    if (var.koreanLeave)
        return std::trunc(result * 10.0) / 10.0;
    return common::RoundDec(2, result);
}

} // namespace velto::leave
