#include "leave/leave_calendar.h"

#include "leave/leave_run_setup.h"

#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::leave {

namespace {

const Money kCalOne = Money::fromUnits(1);
const Money kCalHalf = Money::fromRaw(5000);

bool calIsSaturday(QDate d) { return d.dayOfWeek() == Qt::Saturday; }

bool calHolidayCountingCode(const QString& code)
{
    return code == QLatin1String("NPL") || code == QLatin1String("ACHILD") || code == QLatin1String("ABSENT");
}

} // namespace

// Prepared once per calendar: the walks run them for every day.
struct LeaveCalendar::Statements {
    explicit Statements(db::Database& db)
        : day(db, QStringLiteral("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] = :D")),
          walk(db, QStringLiteral("SELECT [DATE], WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :D ORDER BY [DATE]")),
          approved(db, QStringLiteral("SELECT [DAY], HOUR FROM LEAV_TRX WHERE EMPCODE = :E AND [DATE] = :D AND APPROVED = 'Y'"))
    {
    }
    db::Query day;
    db::Query walk;
    db::Query approved;
};

LeaveCalendar::LeaveCalendar(const LeaveContext& ctx, const LeaveEmployee& employee, const LeaveCode& code,
                             const LeaveYearRow& leaveYear, const LeaveApplication& application)
    : ctx_(ctx), employee_(employee), code_(code), year_(leaveYear), app_(application),
      q_(std::make_unique<Statements>(ctx.database()))
{
    stdateExists_ = ctx.database().tableExists(QStringLiteral("STDATE"));
}

LeaveCalendar::~LeaveCalendar() = default;

QString LeaveCalendar::calendarMessage(const QString& empNo, QDate date)
{
    return empNo + QStringLiteral(" employee Calendar not found ! [DATE] :") + date.toString(QStringLiteral("dd/MM/yyyy"));
}

void LeaveCalendar::adoptDays(const LeaveCalendar& other)
{
    if (other.employee_.empNo != employee_.empNo)
        return;
    cacheFrom_ = other.cacheFrom_;
    cacheTo_ = other.cacheTo_;
    cacheCalendar_ = other.cacheCalendar_;
}

void LeaveCalendar::adoptDays(QDate from, QDate to, const QHash<QDate, QString>& days)
{
    cacheFrom_ = QDate();
    cacheCalendar_.clear();
    if (!from.isValid() || !to.isValid() || to < from) return;
    cacheCalendar_ = days;
    cacheFrom_ = from;
    cacheTo_ = to;
}

void LeaveCalendar::preload(QDate from, QDate to)
{
    if (cached(from) && cached(to))
        return;
    cacheFrom_ = QDate();
    cacheCalendar_.clear();
    if (!from.isValid() || !to.isValid() || to < from) return;
    db::Database& db = ctx_.database();
    db::Query c(db, QStringLiteral("SELECT [DATE], WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :F AND [DATE] <= :T"));
    c.bind(QStringLiteral("E"), employee_.empNo);
    c.bind(QStringLiteral("F"), from);
    c.bind(QStringLiteral("T"), to);
    c.open();
    for (; !c.eof(); c.next())
        if (!cacheCalendar_.contains(c.date(QStringLiteral("DATE"))))
            cacheCalendar_.insert(c.date(QStringLiteral("DATE")), c.text(QStringLiteral("WORKCODE")).trimmed());
    c.close();
    cacheFrom_ = from;
    cacheTo_ = to;
}

void LeaveCalendar::walkFrom(QDate start, const std::function<bool(QDate, const QString&)>& visit)
{
    QDate from = start;
    if (cached(start)) {
        // The preloaded days first, then the calendar past them.
        for (QDate d = start; d <= cacheTo_; d = d.addDays(1)) {
            const auto it = cacheCalendar_.constFind(d);
            if (it != cacheCalendar_.constEnd() && !visit(d, *it))
                return;
        }
        from = cacheTo_.addDays(1);
    }
    // Its own statement: the tests of each day may walk too.
    db::Query w(ctx_.database(), q_->walk.sql());
    w.bind(QStringLiteral("E"), employee_.empNo);
    w.bind(QStringLiteral("D"), from);
    w.open();
    for (; !w.eof(); w.next())
        if (!visit(w.date(QStringLiteral("DATE")), w.text(QStringLiteral("WORKCODE")).trimmed()))
            return;
}

QDate LeaveCalendar::NextWorkingDay(QDate from, int horizon)
{
    if (!from.isValid())
        return from;
    const QDate last = from.addDays(horizon);
    // Read the days first: the holiday test runs its own statements.
    QList<QPair<QDate, QString>> days;
    walkFrom(from, [&](QDate d, const QString& work) {
        if (d > last)
            return false;
        days.append({d, work});
        return true;
    });
    for (const auto& [d, work] : days) {
        const QString type = StateCalendarDayType(work, d);
        if (type != QLatin1String("F") && type != QLatin1String("H"))
            continue;
        if (!employee_.shiftWorkerForLeave() && IsStateHoliday(d))
            continue;
        return d;
    }
    return from;
}

std::optional<QString> LeaveCalendar::calendarCode(QDate date)
{
    if (cached(date)) {
        const auto it = cacheCalendar_.constFind(date);
        if (it == cacheCalendar_.constEnd()) return std::nullopt;
        return *it;
    }
    db::Query& q = q_->day;
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.bind(QStringLiteral("D"), date);
    q.open();
    std::optional<QString> r;
    if (!q.eof()) r = q.text(QStringLiteral("WORKCODE")).trimmed();
    q.close();
    return r;
}

QString LeaveCalendar::StateCalendarDayType(const QString& calendarWorkCode, QDate date)
{
    loadStateDays();
    const auto it = cacheState_.constFind(date);
    if (it == cacheState_.constEnd()) return calendarWorkCode;
    return *it == QLatin1String("F") || *it == QLatin1String("H") ? *it : QStringLiteral("O");
}

void LeaveCalendar::loadStateDays()
{
    if (stateLoaded_) return;
    stateLoaded_ = true;
    auto read = [this] {
        db::Database& db = ctx_.database();
        LeaveStateDays days;
        // Few rows: the state's working-day exceptions and the holidays that
        // apply to it, read once for every walk of this calendar.
        if (stdateExists_) {
            db::Query s(db, QStringLiteral("SELECT [DATE], WORKCODE FROM STDATE WHERE STATE_CODE = :S ORDER BY RID"));
            s.bind(QStringLiteral("S"), employee_.state);
            s.open();
            for (; !s.eof(); s.next())
                if (!days.workCodes.contains(s.date(QStringLiteral("DATE"))))
                    days.workCodes.insert(s.date(QStringLiteral("DATE")), s.text(QStringLiteral("WORKCODE")).trimmed());
            s.close();
        }
        // Holidays of every state (STATE empty or "STD") apply whatever the
        // employee's state; a state's own holidays apply to its employees.
        db::Query h(db, QStringLiteral("SELECT [DATE] FROM PUBLIC WHERE STATE IS NULL OR STATE = '' OR STATE = 'STD' OR STATE = :S"));
        h.bind(QStringLiteral("S"), employee_.state);
        h.open();
        for (; !h.eof(); h.next()) days.holidays.insert(h.date(QStringLiteral("DATE")));
        h.close();
        return days;
    };
    const LeaveStateDays days = ctx_.runSetup ? ctx_.runSetup->stateDays(employee_.state, read) : read();
    cacheState_ = days.workCodes;
    cacheHolidays_ = days.holidays;
}

bool LeaveCalendar::IsStateHoliday(QDate date)
{
    loadStateDays();
    return cacheHolidays_.contains(date);
}

Money LeaveCalendar::FullEntitlementOfCode()
{
    const db::Value v = db::Query::scalar(ctx_.database(),
                                          QStringLiteral("SELECT [FULL] FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :P "
                                                         "AND LEAVE_CODE = :C"),
                                          {{QStringLiteral("E"), employee_.empNo},
                                           {QStringLiteral("P"), year_.period},
                                           {QStringLiteral("C"), app_.leaveCode}});
    return v.isNull() ? Money() : v.asMoney();
}

bool LeaveCalendar::IsLeaveHoliday(QDate date)
{
    const QString& lc = app_.leaveCode;
    if (lc.startsWith(QLatin1String("EMATE")) && app_.day == FullEntitlementOfCode()) return false;
    if (calHolidayCountingCode(lc) && holidayCount_) return false;
    if (!employee_.hasEmployment)
        throw Error(QStringLiteral("Unable to locate EMPLOYMT.ADT employee# ") + employee_.empNo);
    if (employee_.svsDispYr == QLatin1String("T")) return false;
    if (employee_.shiftWorker == QLatin1String("T")) return false;
    return IsStateHoliday(date);
}

int LeaveCalendar::CountHolidaysInLeave(const QString& leaveCode, QDate start, QDate end)
{
    if (!calHolidayCountingCode(leaveCode)) return 0;
    int n = 0;
    for (QDate d = start; d.isValid() && d <= end; d = d.addDays(1))
        if (IsStateHoliday(d)) ++n;
    return n;
}

int LeaveCalendar::RemainingHalfSaturdays()
{
    if (code_.satNum <= 0) return 0;
    db::Query q(ctx_.database(), QStringLiteral("SELECT [DATE], [DAY], ID FROM LEAV_TRX WHERE EMPCODE = :E AND LEAVE_CODE = :C "
                                                "AND [DATE] >= :F AND [DATE] <= :T"));
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.bind(QStringLiteral("C"), app_.leaveCode);
    q.bind(QStringLiteral("F"), year_.startDate);
    q.bind(QStringLiteral("T"), year_.endDate);
    q.open();
    int used = 0;
    for (; !q.eof(); q.next()) {
        const QDate d = q.date(QStringLiteral("DATE"));
        if (q.integer(QStringLiteral("ID")) == app_.id) continue;
        if (app_.startDate.isValid() && app_.endDate.isValid() && d >= app_.startDate && d <= app_.endDate) continue;
        if (calIsSaturday(d) && q.money(QStringLiteral("DAY")) == kCalHalf) ++used;
    }
    return code_.satNum - used;
}

Money LeaveCalendar::halfDayWeight(QDate date, int& allowance) const
{
    if (calIsSaturday(date)) {
        if (code_.satNum > 0) {
            if (allowance > 0) {
                --allowance;
                return kCalHalf;
            }
            return kCalOne;
        }
        if (code_.selected == QLatin1String("Y")) return kCalOne;
        if (code_.selected == QLatin1String("N")) return kCalHalf;
        if (year_.alternate == QLatin1String("Y")) return kCalOne;
    }
    return kCalHalf;
}

Money LeaveCalendar::CountLeaveDays(QDate start, QDate end)
{
    holidayCount_ = CountHolidaysInLeave(app_.leaveCode, start, end) > 0;
    int allowance = code_.satNum > 0 ? RemainingHalfSaturdays() : 0;
    if (!calendarCode(start)) return Money();
    const bool special = ctx_.variants().hourLeavePerWorkingDay
        && employee_.shiftWorker == QLatin1String("T");
    // Read the range first: the holiday tests below run their own statements.
    QList<QPair<QDate, QString>> days;
    walkFrom(start, [&](QDate d, const QString& work) {
        if (d > end) return false;
        days.append({d, work});
        return true;
    });
    Money sum;
    for (const auto& [d, work] : days) {
        const QString type = StateCalendarDayType(work, d);
        if (special) {
            if (type == QLatin1String("F")) sum += kCalOne;
            else if (type == QLatin1String("H")) sum += kCalHalf;
            continue;
        }
        if (employee_.shiftWorkerForLeave()) {
            sum += kCalOne;
            continue;
        }
        if (type == QLatin1String("O")) continue;
        if (IsLeaveHoliday(d) && app_.leaveCode != ctx_.nsLeaveCode) continue;
        if (type == QLatin1String("F")) {
            sum += kCalOne;
            continue;
        }
        if (type != QLatin1String("H")) continue;
        sum += halfDayWeight(d, allowance);
    }
    return sum;
}

QDate LeaveCalendar::EndDateForDays(Money days)
{
    const QDate start = app_.startDate;
    if (days >= kCalOne && code_.method == QLatin1String("C")) {
        const qint64 n = common::RoundHalfUpWhole(days).raw() / Money::Scale;
        return start.addDays(n - 1);
    }
    if (days < kCalOne && !IsLeaveHoliday(start)) return start;
    Money target = common::RoundUpWhole(days);
    int allowance = code_.satNum > 0 ? RemainingHalfSaturdays() : 0;
    if (app_.leaveCode == QLatin1String("NPLHOUR") && !ctx_.variants().hourNoPayKeepsDays) target = Money();
    if (!calendarCode(start)) throw Error(calendarMessage(employee_.empNo, start));

    const bool ns = app_.leaveCode == ctx_.nsLeaveCode;
    QDate result;
    Money sum;
    walkFrom(start, [&](QDate d, const QString& work) {
        if (sum > target) return false;
        const QString type = StateCalendarDayType(work, d);
        Money weight;
        if (!ns && employee_.shiftWorkerForLeave()) {
            weight = kCalOne;
        } else if (!ns && IsLeaveHoliday(d)) {
            return true;
        } else if (type == QLatin1String("F")) {
            weight = kCalOne;
        } else if (type == QLatin1String("H")) {
            weight = halfDayWeight(d, allowance);
        } else {
            return true;
        }
        sum += weight;
        if (sum <= target) result = d;
        return true;
    });
    return result;
}

Money LeaveCalendar::LeaveAmountForRange(QDate start, QDate end)
{
    if (code_.method == QLatin1String("W")) return CountLeaveDays(start, end);
    if (code_.method == QLatin1String("C")) return Money::fromUnits(start.daysTo(end) + 1);
    if (code_.method == QLatin1String("H"))
        return common::RoundDec(2, Money::fromDouble(employee_.hoursPerDay.toDouble() * CountLeaveDays(start, end).toDouble()));
    return Money();
}

// ---- batch leave entry -----------------------------------------------

QDate LeaveCalendar::BatchEndDateForDays(const QString& leaveCode, QDate start, Money days)
{
    if (days < kCalOne) return start;
    if (code_.method == QLatin1String("C")) {
        const qint64 k = common::RoundHalfUpWhole(days).raw() / Money::Scale;
        return start.addDays(k > 0 ? k - 1 : 0);
    }
    if (leaveCode == QLatin1String("NPLHOUR") && !ctx_.variants().hourNoPayKeepsDays) return start;
    batchAllowance_ = code_.satNum > 0 ? RemainingHalfSaturdays() : 0;
    if (!calendarCode(start)) throw Error(calendarMessage(employee_.empNo, start));
    const bool ns = leaveCode == ctx_.nsLeaveCode;
    QDate result;
    Money count;
    walkFrom(start, [&](QDate d, const QString& work) {
        if (count > days) return false;
        const QString type = StateCalendarDayType(work, d);
        Money weight;
        if (!ns && employee_.shiftWorkerForLeave()) {
            weight = kCalOne;
        } else if (!ns && IsLeaveHoliday(d)) {
            return true;
        } else if (type == QLatin1String("F")) {
            weight = kCalOne;
        } else if (type == QLatin1String("O")) {
            return true;
        } else if (type == QLatin1String("H")) {
            weight = halfDayWeight(d, batchAllowance_);
        }
        count += weight;
        if (count <= days) result = d;
        return true;
    });
    return result;
}

Money LeaveCalendar::ApprovedLeaveOnDate(const QString& empNo, QDate date)
{
    db::Query& q = q_->approved;
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("D"), date);
    q.open();
    Money sum;
    for (; !q.eof(); q.next()) sum += q.money(QStringLiteral("DAY")) + q.money(QStringLiteral("HOUR"));
    q.close();
    return sum;
}

int LeaveCalendar::RemainingHalfSaturdaysInYear(const QString& empNo, const QString& leaveCode)
{
    if (code_.satNum <= 0) return 0;
    db::Query q(ctx_.database(), QStringLiteral("SELECT [DATE], [DAY] FROM LEAV_TRX WHERE EMPCODE = :E AND LEAVE_CODE = :C "
                                                "AND [DATE] >= :F AND [DATE] <= :T"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("C"), leaveCode);
    q.bind(QStringLiteral("F"), year_.startDate);
    q.bind(QStringLiteral("T"), year_.endDate);
    q.open();
    int used = 0;
    for (; !q.eof(); q.next())
        if (calIsSaturday(q.date(QStringLiteral("DATE"))) && q.money(QStringLiteral("DAY")) == kCalHalf) ++used;
    return code_.satNum - used;
}

Money LeaveCalendar::LeaveDayValue(const QString& leaveCode, QDate date)
{
    if (code_.method == QLatin1String("C")) return kCalOne;
    const std::optional<QString> work = calendarCode(date);
    if (!work) throw Error(calendarMessage(employee_.empNo, date));
    if (leaveCode != ctx_.nsLeaveCode && employee_.shiftWorkerForLeave()) return kCalOne;
    const QString type = StateCalendarDayType(*work, date);
    if (type == QLatin1String("F")) return kCalOne;
    if (type != QLatin1String("H") && type != QLatin1String("O")) return Money();
    if (calIsSaturday(date)) {
        if (type == QLatin1String("H") && code_.satNum > 0) {
            if (batchAllowance_ > 0) {
                --batchAllowance_;
                return kCalHalf;
            }
            return kCalOne;
        }
        if (code_.selected == QLatin1String("Y")) return kCalOne;
        if (code_.selected == QLatin1String("N")) return kCalHalf;
        if (year_.alternate == QLatin1String("Y")) return kCalOne;
    }
    return type == QLatin1String("H") ? kCalHalf : Money();
}

bool LeaveCalendar::LeaveAlreadyTakenInRange(const QString& empNo, const QString& leaveCode, QDate start, QDate end,
                                             Money days, QString* logLine)
{
    if (code_.hours()) return ApprovedLeaveOnDate(empNo, start) > Money();
    batchAllowance_ = code_.satNum > 0 ? RemainingHalfSaturdaysInYear(empNo, leaveCode) : 0;
    // The approved leave of every day of the range, in one read.
    QHash<QDate, Money> taken;
    if (start.isValid() && end >= start) {
        db::Query q(ctx_.database(), QStringLiteral("SELECT [DATE], [DAY], HOUR FROM LEAV_TRX WHERE EMPCODE = :E AND [DATE] >= :S "
                                                    "AND [DATE] <= :T AND APPROVED = 'Y'"));
        q.bind(QStringLiteral("E"), empNo);
        q.bind(QStringLiteral("S"), start);
        q.bind(QStringLiteral("T"), end);
        for (q.open(); !q.eof(); q.next())
            taken[q.date(QStringLiteral("DATE"))] += q.money(QStringLiteral("DAY")) + q.money(QStringLiteral("HOUR"));
    }
    Money n = days;
    for (QDate d = start; d.isValid() && d <= end; d = d.addDays(1)) {
        if (IsLeaveHoliday(d)) continue;
        const Money v = LeaveDayValue(leaveCode, d);
        if (v.isZero()) continue;
        const Money t = taken.value(d);
        Money f = n > Money() ? v - t : Money();
        if (n == kCalOne && t > Money()) f = Money();
        n -= f;
        if (f <= Money() && !t.isZero()) {
            if (logLine)
                *logLine = QStringLiteral("Employee No : ") + empNo + QStringLiteral(" already taken leave on this day. [Date] ")
                    + d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Day ") + t.toString(2);
            return true;
        }
    }
    return false;
}

} // namespace velto::leave
