// How long the employee has served and how much of the leave year the
// service covers, under the leave year's method letter and cut-off code.

#include "leave/leave_entitlement_engine.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace velto::leave {

using common::MonthSerial;

namespace {

bool serviceMethodIn(const QString& m, const char* letters)
{
    return m.size() == 1 && QByteArray(letters).contains(char(m.at(0).toLatin1()));
}

} // namespace

QDate LeaveEntitlementEngine::GetEntitlementStartDate()
{
    const EntitlementEmployee& e = state.employee;
    auto hired = [&] {
        state.startDateColumn = QStringLiteral("HIRED_DATE");
        state.startDateLabel = QStringLiteral("Hired Date");
        return ApplyHireCutOff(e.hiredDate);
    };
    auto changed = [&] {
        state.startDateColumn = QStringLiteral("CHANGE_DATE");
        state.startDateLabel = QStringLiteral("Effective Date");
        return ApplyHireCutOff(e.changeDate);
    };
    if (variants().serviceFromHireDate)
        return hired();
    if (state.fixedStartOn)
        return state.fixedStartDate;
    if (!settings_.serviceFromHire && !e.oldLeaveScheme.isEmpty() && e.changeDate.isValid()
        && state.yearRow.startDate.isValid() && e.changeDate < state.yearRow.startDate)
        return changed();
    if (e.changeDate.isValid() && e.oldLeaveScheme.isEmpty())
        return changed();
    return hired();
}

QDate LeaveEntitlementEngine::AsOfDate(const QString& switchText)
{
    QDate d;
    if (variants().serviceToTerminationOrToday) {
        d = state.employee.terminationDate.isValid() ? state.employee.terminationDate : QDate::currentDate();
    } else {
        d = TerminationDateInEffect();
    }
    if (!d.isValid() || serviceMethodIn(state.yearRow.prorateMethod, "CDE") || d.month() == state.startMonth)
        return d;
    const int code = CutOffCode();
    if (switchText != QLatin1String("31")) {
        if ((code == 50 || code == 15) && d.day() < 15)
            d = common::PrevMonthEnd(d);
    } else if (code == 31 && d.day() != d.daysInMonth()) {
        d = common::PrevMonthEnd(d);
    }
    return d;
}

QDate LeaveEntitlementEngine::CutOffStartDate(const QString& column) const
{
    const QString c = column.toUpper();
    const EntitlementEmployee& e = state.employee;
    QDate d;
    if (c == QLatin1String("CHANGE_DATE"))
        d = e.changeDate;
    else if (c == QLatin1String("ORIGINAL_HIRED_DATE"))
        d = e.originalHiredDate;
    else if (c == QLatin1String("TERMINATION_DATE"))
        d = e.terminationDate;
    else if (c == QLatin1String("CONFIRM_ON_DATE"))
        d = e.confirmOnDate;
    else
        d = e.hiredDate;
    const int code = CutOffCode();
    if (d.isValid() && (code == 50 || code == 15) && d.day() > 15)
        d = common::NextMonthStart(d);
    return d;
}

int LeaveEntitlementEngine::ChangeStartSerial()
{
    state.fixedStartDate = CutOffStartDate(QStringLiteral("CHANGE_DATE"));
    state.fixedStartOn = true;
    return state.fixedStartDate.isValid() ? MonthSerial(state.fixedStartDate) : 0;
}

namespace {

// What a part first month of service counts under a cut-off code; moves is
// set when the count starts from the next month instead.
double serviceStartCredit(int code, bool anniversaryZero, int serial, int leaveYearStartSerial, int d, int full,
                          bool& moves)
{
    moves = false;
    if (code == 0 || anniversaryZero)
        return 1;
    if (serial < leaveYearStartSerial)
        return 1;
    switch (code) {
    case 99:
        if (d > 15) {
            moves = true;
            return 0.5;
        }
        return 1;
    case 50:
        if (d > 15) {
            moves = true;
            return 0;
        }
        return 1;
    case 96:
        if (d == 1)
            return 1;
        if (d > 15 || d < 2) {
            moves = true;
            return 0;
        }
        return 0.5;
    case 90:
        if (d == 1 || (d > 1 && d < 15))
            return 1;
        moves = true;
        return 0.5;
    case 88:
        return d > 15 ? 0.5 : 1;
    case 97:
        return d <= 30 ? (31.0 - d) / 30.0 : 1.0 / 30.0;
    case 30:
    case 31:
        return d == 1 ? 1 : 0;
    default:
        break;
    }
    if (code < 98) {
        if (full - d + 1 < code) {
            moves = true;
            return 0;
        }
        return 1;
    }
    if (full - d < 15) {
        moves = true;
        return 0.5;
    }
    return 1;
}

// What the last month counts when the service ends inside an anniversary
// year; d is the termination day, startMonthDays the length of the start
// month (the rule compares with it).
double serviceEndCredit(int code, bool anniversaryZero, int d, int termMonthDays, int startMonthDays)
{
    if (code == 0 || anniversaryZero || code == 30)
        return 1;
    switch (code) {
    case 31:
        return d == termMonthDays ? 1 : 0;
    case 50:
        return d < 15 ? 0 : 1;
    case 96:
        return d == startMonthDays ? 1 : d < 15 ? 0 : 0.5;
    case 90:
        return d == startMonthDays ? 1 : d < 15 ? 0.5 : 1;
    case 88:
        return d < 15 ? 0 : 0.5;
    case 97:
        return double(d) / 30.0 <= 1 ? double(d) / 30.0 : 1;
    default:
        break;
    }
    if (code < 98)
        return d < code ? 0 : 1;
    return d < 15 ? 0.5 : 1;
}

// The leave-year month a leaver's service counts to, by the cut-off code;
// counted is false where the months are not counted.
double serviceMonthEndPoint(int code, int t, int d, bool termLastDay, bool& counted)
{
    switch (code) {
    case 50:
        return d < 15 ? t - 1 : t;
    case 96:
    case 88:
        return termLastDay ? t : d < 15 ? t - 1 : t - 0.5;
    case 90:
        return termLastDay || d > 14 ? t : t - 0.5;
    case 98:
        return d < 15 ? t - 1 : t - 0.5;
    case 99:
        return d < 15 ? t - 0.5 : t;
    case 97:
        return d < 31 ? t - 1 + d / 30.0 : t;
    case 31:
    case 30:
        counted = false;
        return termLastDay ? t : t - 1;
    default:
        counted = false;
        return d < code ? t - 1 : t;
    }
}

// The leave-year month a leaver's yearly count stops at.
double serviceYearlyTermMonths(int code, int t, int d, bool termLastDay, bool anniversary)
{
    switch (code) {
    case 30:
        return termLastDay ? t : t - 1;
    case 99:
        return d < (anniversary ? 15 : 16) ? t - 0.5 : t;
    case 50:
        return d > 14 ? t : t - 1;
    default:
        if (code == 88 && anniversary)
            return termLastDay ? t : d > 14 ? t - 0.5 : t - 1;
        return t;
    }
}

// The months of service a yearly count gives, by the prorate method.
double serviceYearlyMonths(const EntitlementState& s, const QString& method, int ey, int em, int ed)
{
    const int Y = s.period.left(4).toInt();
    double service = 0;
    if (method == QLatin1String("S")) {
        const bool late = s.yearRow.cutOffDate == 15 ? (em > 7 || (em == 7 && ed > 15)) : em > 6;
        service = late ? (Y - ey) * 12.0 : (Y - ey + 1) * 12.0;
    } else if (method == QLatin1String("X")) {
        service = s.startSerial - s.entStartSerial + 1;
    } else if (method == QLatin1String("J")) {
        service = ((s.endYear - ey) + (em < s.startMonth ? 1 : 0)) * 12.0 - 24;
    } else {
        service = (Y - ey + 1) * 12.0;
    }
    if (service < 0 && (method == QLatin1String("S") || method == QLatin1String("X") || method == QLatin1String("J")))
        service = 0;
    return service;
}

} // namespace

void LeaveEntitlementEngine::Get_ServiceMth(const QString& mode)
{
    EntitlementState& s = state;
    s.leaveYearMonthCount = 0;
    s.termYear = s.termMonth = s.termDay = s.termSerial = 0;
    s.entStartSerial = 0;
    s.daysInStartMonth = 0;
    s.daysInTermMonth = 0;

    const QDate start = GetEntitlementStartDate();
    s.entStartDate = start;
    if (start.isValid()) {
        s.entStartYear = start.year();
        s.entStartMonth = start.month();
        s.entStartDay = start.day();
        s.daysInStartMonth = start.daysInMonth();
        s.entStartSerial = MonthSerial(start);
    }
    const bool termInYear = TerminationInLeaveYear();
    const bool bothInYear = termInYear && s.entStartSerial >= s.startSerial && s.entStartSerial <= s.endSerial;
    const int code = CutOffCode();
    const QString& method = s.yearRow.prorateMethod;
    const bool anniversary = IsAnniversaryLeaveYear();
    const bool anniversaryZero = serviceMethodIn(method, "ABZ") && code == 0;
    const int termDays = termInYear ? QDate(s.termYear, s.termMonth, 1).daysInMonth() : 0;
    const bool termLastDay = termInYear && s.termDay == termDays;

    // value - (y x 12 + m) + the start month's credit; moving the start
    // month when the leave-year months are counted.
    auto startAdjust = [&](double value, int y, int m, int d, int full, bool leaveYearMonths) {
        bool moves = false;
        const int serial = y * 12 + m;
        const double credit = serviceStartCredit(code, anniversaryZero, serial, s.startSerial, d, full, moves);
        if (moves && leaveYearMonths && y == s.entStartYear && m == s.entStartMonth) {
            if (++s.entStartMonth > 12) {
                s.entStartMonth = 1;
                ++s.entStartYear;
            }
        }
        return value - serial + credit;
    };
    const int ey = s.entStartYear, em = s.entStartMonth, ed = s.entStartDay, efull = s.daysInStartMonth;

    auto monthCount = [&] {
        const qint64 change = MonthSerialForDate(QLatin1Char('P'), s.employee.changeDate);
        const qint64 hire = MonthSerialForDate(QLatin1Char('H'), s.employee.hiredDate);
        s.hireSerial = hire;
        const bool changeInYear =
            change != 0 && change >= qint64(s.startSerial) * 10000 && change <= qint64(s.endSerial) * 10000;
        if (changeInYear && IsSplitProrateMethod() && mode != QLatin1String("SKIP")
            && !s.employee.oldLeaveScheme.isEmpty()) {
            s.serviceMonths = s.leaveYearMonths = s.endSerial - double(change) / 10000.0 + 1;
            return;
        }
        bool counted = true;
        double endPoint = 0;
        if (!termInYear) {
            s.leaveYearMonthCount = qint64(s.endSerial) * 10000;
            endPoint = s.endSerial;
        } else {
            const int t = s.termSerial;
            const int d = s.termDay;
            s.leaveYearMonthCount = qint64(t) * 10000;
            endPoint = serviceMonthEndPoint(code, t, d, termLastDay, counted);
            if (!counted)
                s.leaveYearMonthCount = 0;
        }
        s.serviceMonths = s.leaveYearMonths = endPoint;

        auto countFrom = [&](int base) {
            if (counted)
                s.leaveYearMonthCount = s.leaveYearMonthCount - qint64(base) * 10000 + 10000;
        };
        if (bothInYear) {
            countFrom(s.entStartSerial);
            s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
            s.leaveYearMonths = startAdjust(s.leaveYearMonths, ey, em, ed, efull, true);
        } else if (!termInYear && ey < s.startYear) {
            countFrom(s.entStartSerial);
            s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
            s.leaveYearMonths = startAdjust(s.leaveYearMonths, s.startYear, s.startMonth, 1,
                                            QDate(s.startYear, s.startMonth, 1).daysInMonth(), true);
        } else if (termInYear) {
            countFrom(code == 99 ? s.startSerial : s.entStartSerial);
            s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
            s.leaveYearMonths = startAdjust(s.leaveYearMonths, s.startYear, s.startMonth, 1,
                                            QDate(s.startYear, s.startMonth, 1).daysInMonth(), true);
        } else {
            countFrom(s.entStartSerial);
            s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
            s.leaveYearMonths = startAdjust(s.leaveYearMonths, ey, em, ed, efull, true);
        }

        if (code == 0 && termInYear && s.leaveCode == QLatin1String("ANNU")) {
            const QDate serviceStart = SchemeStartDate();
            s.serviceMonths = s.leaveYearMonths = common::CountPeriodsInRange(
                s.yearRow.startDate, s.yearRow.endDate, serviceStart, s.terminationInEffect);
        }
    };

    auto yearlyCount = [&] {
        double months = s.endSerial;
        if (termInYear) {
            const int t = s.termSerial;
            const int d = s.termDay;
            months = serviceYearlyTermMonths(code, t, d, termLastDay, anniversary);
        }
        s.leaveYearMonths = months;
        const int lyFull = QDate(s.startYear, s.startMonth, 1).daysInMonth();
        if (anniversary) {
            s.serviceMonths = s.leaveYearMonths;
            if (bothInYear) {
                s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
                s.leaveYearMonths = startAdjust(s.leaveYearMonths, ey, em, ed, efull, true);
            } else if (termInYear) {
                s.leaveYearMonths = s.leaveYearMonths - s.startSerial
                                  + serviceEndCredit(code, anniversaryZero, s.termDay, termDays, efull);
                s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
            } else {
                s.serviceMonths = startAdjust(s.serviceMonths, ey, em, ed, efull, false);
                s.leaveYearMonths = startAdjust(s.leaveYearMonths, ey, em, ed, efull, true);
            }
            return;
        }
        if (termInYear && !bothInYear)
            s.leaveYearMonths = startAdjust(s.leaveYearMonths, s.startYear, s.startMonth, 1, lyFull, true);
        else
            s.leaveYearMonths = startAdjust(s.leaveYearMonths, ey, em, ed, efull, true);
        s.serviceMonths = serviceYearlyMonths(s, method, ey, em, ed);
    };

    auto workDayCount = [&] {
        if (s.employee.dayWorkPerWeek > 7) {
            prompt_.warning(QStringLiteral("Employee#") + s.employee.empNo + QStringLiteral(" Invalid DAY_WORK_PERWEEK!"));
            return;
        }
        const Money perWeek = Money::fromDouble(s.employee.dayWorkPerWeek);
        const QString message = QStringLiteral("Employee#") + s.employee.empNo;
        auto workDays = [&](QDate a, QDate b) {
            return common::CountWorkDays(message, a, b, perWeek, prompt_).toDouble();
        };
        const QDate yearFirst(s.startYear, s.startMonth, 1);
        const QDate yearLast = common::MonthEndDate(QDate(s.endYear, s.endMonth, 1));
        const double yearDays = workDays(yearFirst, yearLast);
        if (yearDays <= 0)
            return;
        const QDate t = s.terminationInEffect;
        s.serviceMonths = workDays(start, termInYear ? t : yearLast) / yearDays * 12.0;
        if (bothInYear)
            s.leaveYearMonths = workDays(start, t) / yearDays * 12.0;
        else if (termInYear)
            s.leaveYearMonths = workDays(s.yearRow.startDate, t) / yearDays * 12.0;
        else
            s.leaveYearMonths = workDays(start, s.yearRow.endDate) / yearDays * 12.0;
    };

    auto dateCount = [&] {
        const QDate yearLast = common::MonthEndDate(QDate(s.endYear, s.endMonth, 1));
        const QDate asOf = termInYear ? AsOfDate(QStringLiteral("0")) : QDate();
        s.serviceMonths = 12.0 * ServiceLengthInYears(termInYear ? asOf : yearLast, start);
        if (bothInYear)
            s.leaveYearMonths = 12.0 * ServiceLengthInYears(asOf, start);
        else if (termInYear)
            s.leaveYearMonths = 12.0 * ServiceLengthInYears(asOf, s.yearRow.startDate);
        else
            s.leaveYearMonths = 12.0 * ServiceLengthInYears(s.yearRow.endDate, start);
    };

    if (anniversary && code == 0) {
        yearlyCount();
        if (s.leaveYearMonths <= 12)
            s.leaveYearMonths = std::floor(double(AnniversaryServiceMonths()) / 10000.0);
    } else if (variants().annualLeaveByMonthSlots) {
        monthCount();
    } else if (serviceMethodIn(method, "PMNUF")) {
        monthCount();
    } else if (method == QLatin1String("W")) {
        workDayCount();
    } else if (serviceMethodIn(method, "DCE")) {
        dateCount();
    } else if (serviceMethodIn(method, "YSJVX") || anniversary) {
        yearlyCount();
    } else {
        // Any other letter (a blank one too) is prorated by month, so it is
        // counted by month: the values must be this employee's own, never
        // the previous employee's.
        monthCount();
    }
}

} // namespace velto::leave
