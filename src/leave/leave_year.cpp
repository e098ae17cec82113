#include "leave/leave_year.h"

#include "common/values/date_routines.h"
#include "leave/leave_run_setup.h"
#include "common/values/rounding.h"
#include "common/values/service_fraction.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::leave {

namespace {

QString leaveYearText(const db::Query& q, const char* column)
{
    return q.text(QString::fromLatin1(column)).trimmed();
}

} // namespace

namespace {

const QString kLeaveEmployeeColumns = QStringLiteral(
    "SELECT E.EMP_NO, E.EMP_NAME, E.PAY_GROUP, E.IS_SEMI_MTH, E.IS_SVS_DISPY_YR, E.LEAVE_SCHEME, E.OLD_LVSCHEME, E.SEX, "
    "E.HIRED_DATE, E.CHANGE_DATE, E.TERMINATION_DATE, M.RID AS M_RID, M.SHIFT_WORKER, M.STATE FROM EMPLOYEE E "
    "LEFT JOIN EMPLOYMT M ON M.EMP_NO = E.EMP_NO ");

LeaveEmployee leaveEmployeeOfRow(const LeaveContext& ctx, const db::Query& q)
{
    db::Database& db = ctx.database();
    LeaveEmployee e;
    e.empNo = leaveYearText(q, "EMP_NO");
    e.empName = q.text(QStringLiteral("EMP_NAME"));
    e.payGroup = leaveYearText(q, "PAY_GROUP");
    e.isSemiMonthly = leaveYearText(q, "IS_SEMI_MTH");
    e.svsDispYr = leaveYearText(q, "IS_SVS_DISPY_YR");
    e.leaveScheme = leaveYearText(q, "LEAVE_SCHEME");
    e.oldLeaveScheme = leaveYearText(q, "OLD_LVSCHEME");
    e.sex = leaveYearText(q, "SEX");
    e.hiredDate = q.date(QStringLiteral("HIRED_DATE"));
    e.changeDate = q.date(QStringLiteral("CHANGE_DATE"));
    e.terminationDate = q.date(QStringLiteral("TERMINATION_DATE"));
    if (!q.value(QStringLiteral("M_RID")).isNull()) {
        e.hasEmployment = true;
        e.shiftWorker = leaveYearText(q, "SHIFT_WORKER");
        e.state = leaveYearText(q, "STATE");
    }

    if (!e.payGroup.isEmpty()) {
        const int year = ctx.period.periodYear.toInt();
        auto read = [&]() -> std::optional<Money> {
            const db::Value h = db::Query::scalar(db, QStringLiteral("SELECT HOURWORK FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"),
                                                  {{QStringLiteral("G"), e.payGroup}, {QStringLiteral("Y"), year}});
            if (h.isNull())
                return std::nullopt;
            return h.asMoney();
        };
        const std::optional<Money> h = ctx.runSetup ? ctx.runSetup->hoursWorked(e.payGroup, year, read) : read();
        if (h && !h->isZero()) e.hoursPerDay = *h;
    }
    return e;
}

} // namespace

LeaveEmployee LeaveEmployee::load(const LeaveContext& ctx, const QString& empNo)
{
    // The employment row comes in the same read (its first row, as the
    // employee has one).
    db::Query q(ctx.database(), kLeaveEmployeeColumns + QStringLiteral("WHERE E.EMP_NO = :E ORDER BY M.RID"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        throw Error(QStringLiteral("Employee# ") + empNo + QStringLiteral(" not found"));
    return leaveEmployeeOfRow(ctx, q);
}

QHash<QString, LeaveEmployee> LeaveEmployee::loadMany(const LeaveContext& ctx, const QStringList& empNos)
{
    QHash<QString, LeaveEmployee> out;
    if (empNos.isEmpty())
        return out;
    QStringList params;
    for (int i = 0; i < empNos.size(); ++i)
        params << QStringLiteral(":E%1").arg(i);
    db::Query q(ctx.database(), kLeaveEmployeeColumns + QStringLiteral("WHERE E.EMP_NO IN (%1) ORDER BY E.EMP_NO, M.RID")
                                                            .arg(params.join(QLatin1Char(','))));
    for (int i = 0; i < empNos.size(); ++i)
        q.bind(QStringLiteral("E%1").arg(i), empNos[i]);
    // Each employee's first row, as one read of its own would take it.
    QString last;
    bool any = false;
    for (q.open(); !q.eof(); q.next()) {
        const QString empNo = q.text(QStringLiteral("EMP_NO"));
        if (any && empNo == last)
            continue;
        any = true;
        last = empNo;
        if (empNos.contains(empNo))
            out.insert(empNo, leaveEmployeeOfRow(ctx, q));
    }
    return out;
}

LeaveCode LeaveCode::load(const LeaveContext& ctx, const QString& code)
{
    if (ctx.runSetup)
        return ctx.runSetup->leaveCode(code, [&] { return readRow(ctx, code); });
    return readRow(ctx, code);
}

LeaveCode LeaveCode::readRow(const LeaveContext& ctx, const QString& code)
{
    LeaveCode c;
    c.code = code;
    db::Query q(ctx.database(), QStringLiteral("SELECT METHOD, SATNUM, SELECTED, VAR_BUDGET, N1CLAIM, [DAY] FROM CODE "
                                               "WHERE CATEGORY = 'LEA' AND CODE = :C"));
    q.bind(QStringLiteral("C"), code);
    q.open();
    if (q.eof()) return c;
    c.exists = true;
    c.method = leaveYearText(q, "METHOD");
    c.satNum = int(q.integer(QStringLiteral("SATNUM")));
    c.selected = leaveYearText(q, "SELECTED");
    c.varBudget = leaveYearText(q, "VAR_BUDGET");
    c.n1Claim = q.text(QStringLiteral("N1CLAIM"));
    c.day = q.money(QStringLiteral("DAY"));
    return c;
}

LeaveYears::LeaveYears(const LeaveContext& ctx) : ctx_(ctx)
{
    db::Query q(ctx.database(), QStringLiteral("SELECT PERIOD, SCHEME, START_DATE, END_DATE, CUT_OFF_DATE, PRORATE_METHOD, "
                                               "ALTERNATE FROM LEAVESET ORDER BY PERIOD, RID"));
    q.open();
    for (; !q.eof(); q.next()) {
        LeaveYearRow r;
        r.period = leaveYearText(q, "PERIOD");
        r.scheme = leaveYearText(q, "SCHEME");
        r.startDate = q.date(QStringLiteral("START_DATE"));
        r.endDate = q.date(QStringLiteral("END_DATE"));
        r.cutOffDate = int(q.integer(QStringLiteral("CUT_OFF_DATE")));
        r.prorateMethod = leaveYearText(q, "PRORATE_METHOD");
        r.alternate = leaveYearText(q, "ALTERNATE");
        rows_.append(r);
    }
}

LeaveYearPosition LeaveYears::locate(const LeaveEmployee& employee, const LeaveCode& code, bool schemeSwitch,
                                     QDate date) const
{
    LeaveYearPosition p;
    const bool byScheme = ctx_.settings.anniversary() && schemeSwitch;
    QString scheme;
    if (byScheme) {
        const auto it = schemeGroups_.constFind(employee.leaveScheme);
        if (it != schemeGroups_.constEnd()) {
            scheme = *it;
        } else {
            db::Query q(ctx_.database(), QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY = 'LSC' AND CODE = :C"));
            q.bind(QStringLiteral("C"), employee.leaveScheme);
            q.open();
            if (!q.eof()) scheme = leaveYearText(q, "N1CLAIM");
            schemeGroups_.insert(employee.leaveScheme, scheme);
        }
    }
    int at = -1;
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
        const LeaveYearRow& r = rows_[i];
        if (!(r.startDate.isValid() && r.endDate.isValid() && r.startDate <= date && date <= r.endDate)) continue;
        p.period = r.period;
        p.found = true;
        if (byScheme && r.scheme != scheme) continue;
        at = i;
        break;
    }
    // Walking past the first row leaves the lookup on the first row.
    if (at < 0 && !rows_.isEmpty()) at = 0;
    if (at >= 0) {
        p.row = rows_[at];
        if (p.row.startDate.isValid()) {
            p.startYear = p.row.startDate.year();
            p.startMonth = p.row.startDate.month();
            p.startDay = p.row.startDate.day();
        }
        if (p.row.endDate.isValid()) {
            p.endYear = p.row.endDate.year();
            p.endMonth = p.row.endDate.month();
        }
        p.prorateMethod = p.row.prorateMethod;
    }
    if (code.varBudget == QLatin1String("C")) {
        p.startYear = date.year();
        p.startMonth = 1;
        p.endYear = date.year();
        p.endMonth = 12;
    }
    return p;
}

bool IsAnniversaryLeave(const QString& prorateMethod, const LeaveCode& code)
{
    bool result = prorateMethod == QLatin1String("A") || prorateMethod == QLatin1String("Z")
        || prorateMethod == QLatin1String("B");
    if (code.varBudget == QLatin1String("A")) result = true;
    if (code.varBudget == QLatin1String("C")) result = false;
    return result;
}

QDate ServiceStartDate(const LeaveContext& ctx, const LeaveEmployee& e, const QString& which, bool useOldScheme)
{
    if (ctx.variants().multiSchemeServiceDates)
        return which == QLatin1String("HIRED_DATE") ? e.hiredDate : e.changeDate;
    if (useOldScheme) {
        if (e.changeDate.isValid() && !e.oldLeaveScheme.isEmpty()) return e.hiredDate;
        return e.changeDate.isValid() ? e.changeDate : e.hiredDate;
    }
    if (e.changeDate.isValid()) {
        if (!e.hiredDate.isValid()) return e.changeDate;
        return e.changeDate < e.hiredDate ? e.changeDate : e.hiredDate;
    }
    return e.hiredDate;
}

SchemeStart SchemeStartDate(const LeaveEmployee& e)
{
    if (e.changeDate.isValid() && e.oldLeaveScheme.isEmpty()) return {e.changeDate, QStringLiteral("Effve Date")};
    return {e.hiredDate, QStringLiteral("Hired Date")};
}

QString ServiceLengthCaption(int months)
{
    // Years to four decimals (ties to even), shown as "0.00"; the shown
    // fraction of a year gives the months.
    const Money years = Money::fromUnits(months).div(qint64(12), 4, Rounding::HalfEven);
    const Money shown = years.rounded(2);
    const qint64 hundredths = shown.raw() / 100;
    const qint64 y = hundredths / 100;
    const qint64 f = qAbs(hundredths % 100);
    const qint64 m = (f * 12 + 50) / 100;
    if (y > 0)
        return QStringLiteral("[ %1 years %2 months ]").arg(y).arg(m);
    return QStringLiteral("[ %1 months ]").arg(m);
}

ServiceLength ServiceLengthOf(const LeaveContext& ctx, const LeaveEmployee& e, const LeaveYearRow& year,
                              const QString& mode)
{
    ServiceLength s;
    if (ctx.period.editPeriod.isEmpty()) return s;
    const bool set = mode == QLatin1String("SET");
    int months = 0;
    if (set) {
        if (year.endDate.isValid()) {
            s.endYear = year.endDate.year();
            s.endMonth = year.endDate.month();
        }
        months = s.endYear * 12 + s.endMonth;
    } else {
        months = ctx.period.editPeriod.left(4).toInt() * 12 + ctx.period.editPeriod.mid(4, 2).toInt();
    }
    const QDate start = ServiceStartDate(ctx, e, QString(), false);
    if (start.isValid()) {
        bool startMonthCounts = true;
        if (year.cutOffDate > 0)
            startMonthCounts = (start.daysInMonth() - start.day() + 1) >= year.cutOffDate;
        months -= start.year() * 12 + start.month();
        if (startMonthCounts) months += 1;
    }
    if (set) {
        s.value = Money::fromUnits(months);
        return s;
    }
    s.value = Money::fromUnits(months).div(qint64(12), 4, Rounding::HalfEven);
    s.caption = ServiceLengthCaption(months);
    return s;
}

Money HoursToDays(Money hours, const LeaveCode& code, const QString& leaveCode, Money hoursPerDay)
{
    if (code.hours() || leaveCode == QLatin1String("NPLHOUR") || hours.isZero()) return hours;
    const Money perDay = hoursPerDay.isZero() ? Money::fromUnits(8) : hoursPerDay;
    const double days = common::RoundDec(6, hours.toDouble() / perDay.toDouble());
    return Money::fromDouble(days);
}

std::optional<ServiceYearMonth> ServiceYearMonthOf(QDate date, QDate start)
{
    if (!date.isValid() || !start.isValid() || date < start) return std::nullopt;
    const QDate anniversary = common::PrevServiceYearEnd(start, date).addDays(1);
    const bool monthEnds = start.day() == start.daysInMonth();
    auto boundary = [&](int k) {
        const QDate d = common::AddMonthsClamped(k, anniversary);
        return monthEnds ? common::MonthEndDate(d) : d;
    };
    for (int k = 1; k <= 13; ++k) {
        if (date >= boundary(k - 1) && date < boundary(k)) return ServiceYearMonth{anniversary.year(), k};
    }
    return std::nullopt;
}

} // namespace velto::leave
