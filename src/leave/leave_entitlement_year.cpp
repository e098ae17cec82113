// Which leave year the engine works in: the LEAVESET row that holds the
// current period, the calendar year of a calendar-budget code, or the
// employee's own anniversary year (kept in the user's LEAVESET_FIN row).

#include "leave/leave_entitlement_engine.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

using common::MonthSerial;

namespace {

// "202403" gives 1 March 2024. A shorter text or an impossible month gives an invalid date, which
// callers must test before using the period.
QDate yearPeriodStart(const QString& period)
{
    if (period.size() < 6)
        return QDate();
    return QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
}

bool yearAnniversaryMethod(const QString& m)
{
    return m == QLatin1String("A") || m == QLatin1String("Z") || m == QLatin1String("B");
}

EntitlementYearRow yearRowFrom(const db::Query& q)
{
    EntitlementYearRow r;
    r.period = q.text(QStringLiteral("PERIOD")).trimmed();
    r.startDate = q.date(QStringLiteral("START_DATE"));
    r.endDate = q.date(QStringLiteral("END_DATE"));
    r.methodCA = q.text(QStringLiteral("METHOD_C_A")).trimmed();
    r.cutOffDate = int(q.integer(QStringLiteral("CUT_OFF_DATE")));
    r.leaveEntitlement = q.text(QStringLiteral("LEAVE_ENTITLEMENT")).trimmed();
    r.prorateMethod = q.text(QStringLiteral("PRORATE_METHOD")).trimmed();
    r.currentMethod = q.text(QStringLiteral("CURRENT_METHOD")).trimmed();
    r.category = q.text(QStringLiteral("CATEGORY")).trimmed();
    r.alternate = q.text(QStringLiteral("ALTERNATE")).trimmed();
    r.scheme = q.text(QStringLiteral("SCHEME")).trimmed();
    r.leaveAdjustment = q.text(QStringLiteral("LEAVE_ADJUSTMENT")).trimmed();
    // The column tests let the row be read from a table without the paternity columns. A null
    // leaves the weeks unset, which differs from zero weeks.
    if (q.hasColumn(QStringLiteral("PATERNITY_WEEKS")) && !q.isNull(QStringLiteral("PATERNITY_WEEKS")))
        r.paternityWeeks = int(q.integer(QStringLiteral("PATERNITY_WEEKS")));
    if (q.hasColumn(QStringLiteral("PATERNITY_EFFECTIVE_DATE")))
        r.paternityEffectiveDate = q.date(QStringLiteral("PATERNITY_EFFECTIVE_DATE"));
    return r;
}

// Sets the month range only; unlike yearSetCalendar it leaves state.leaveYear to the caller.
void yearSetRange(EntitlementState& s, QDate start, QDate end)
{
    s.startYear = start.year();
    s.startMonth = start.month();
    s.endYear = end.year();
    s.endMonth = end.month();
    s.startSerial = MonthSerial(start);
    s.endSerial = MonthSerial(end);
}

// "202403" gives leave year 2024 and serials 24289 to 24300, a serial being year times 12 plus
// month. The period must have been checked first, since unreadable text would count as year 0.
void yearSetCalendar(EntitlementState& s, const QString& period)
{
    const int y = period.left(4).toInt();
    s.startYear = s.endYear = y;
    s.startMonth = 1;
    s.endMonth = 12;
    s.startSerial = y * 12 + 1;
    s.endSerial = y * 12 + 12;
    s.leaveYear = QString::number(y);
}

} // namespace

// Looks at the prorate method alone. A, Z and B are in this list as well, but whether they mean an
// anniversary year also depends on the leave code, see IsAnniversaryLeaveYear.
bool LeaveEntitlementEngine::IsSplitProrateMethod() const
{
    static const QStringList split{QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("Y"),
                                   QStringLiteral("B"), QStringLiteral("M"), QStringLiteral("F"),
                                   QStringLiteral("N")};
    return split.contains(state.yearRow.prorateMethod);
}

// Prorate methods A, Z and B mean an anniversary year unless the code's budget is C; under other
// methods only budget A does. Without a loaded code the method decides alone. The answer can
// change whenever state.yearRow or state.code does.
bool LeaveEntitlementEngine::IsAnniversaryLeaveYear()
{
    const QString varBudget = state.code ? state.code->varBudget : QString();
    if (yearAnniversaryMethod(state.yearRow.prorateMethod))
        return varBudget != QLatin1String("C");
    return varBudget == QLatin1String("A");
}

bool LeaveEntitlementEngine::IsAnniversaryGroup(const QString& schemeGroup) const
{
    return schemeGroup == QLatin1String("A");
}

// Builds the year in layers, each overriding the one before: the LEAVESET row, the calendar year
// for budget C, then the employee's anniversary year. Returns whether a LEAVESET row was found,
// even if the anniversary step failed. When none is found, state.yearRow keeps its earlier
// content.
bool LeaveEntitlementEngine::LoadLeaveYearSetup(bool schemeGroupMarker)
{
    db::Database& db = database();
    state.yearFromAnniversaryRow = false;

    QString group;
    if (settings_.schemeGroupMode && schemeGroupMarker) {
        db::Query g(db, QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY = 'LSC' AND CODE = :C"));
        g.bind(QStringLiteral("C"), state.employee.leaveScheme);
        g.open();
        if (!g.eof())
            group = g.text(QStringLiteral("N1CLAIM")).trimmed();
    }
    state.schemeGroup = group;

    const QDate d = yearPeriodStart(state.period);
    bool found = false;
    if (d.isValid()) {
        const QString yearTable = QStringLiteral("LEAVESET");
        // The rows are kept between calls and read again when the period's date differs or
        // LEAVESET has changed since.
        if (!yearRows_.read || yearRows_.date != d || yearRows_.asOf != db.lastChangeOf(yearTable)) {
            yearRows_ = YearRows();
            // Taken before the query, so a change that arrives during the read leaves an older
            // mark and forces a fresh read next time.
            const quint64 asOf = db.lastChangeOf(yearTable);
            db::Query q(db, QStringLiteral("SELECT * FROM LEAVESET WHERE START_DATE <= :D AND END_DATE >= :D "
                                           "ORDER BY PERIOD, SCHEME, RID"));
            q.bind(QStringLiteral("D"), d);
            for (q.open(); !q.eof(); q.next())
                yearRows_.rows.push_back(yearRowFrom(q));
            yearRows_.read = true;
            yearRows_.date = d;
            yearRows_.asOf = asOf;
        }
        // Every row visited is copied into state before its scheme is tested. With an empty group
        // the first row wins; with a group that matches no row the last one stays in force and
        // found is still true.
        for (const EntitlementYearRow& r : yearRows_.rows) {
            state.yearRow = r;
            state.leaveYear = r.period;
            state.accrualMethod = r.currentMethod;
            state.sickAllocationMode = r.methodCA;
            state.lieuAdjustment = r.leaveAdjustment;
            state.paternityWeeks = r.paternityWeeks;
            state.paternityDate = r.paternityEffectiveDate;
            yearSetRange(state, r.startDate, r.endDate);
            state.keyColumn = AllocationKeyColumn();
            state.keyLabel = r.category == QLatin1String("L")   ? QStringLiteral("Leave Scheme")
                             : r.category == QLatin1String("C") ? QStringLiteral("Category")
                                                                : QStringLiteral("Job Grade");
            found = true;
            if (group.isEmpty() || r.scheme == group)
                break;
        }
    }

    // Must follow the row copy, which sets the leave year and range from LEAVESET. Only those are
    // replaced; state.yearRow keeps the dates of its row.
    const bool calendarCode = state.code && state.code->varBudget == QLatin1String("C");
    if (calendarCode && d.isValid())
        yearSetCalendar(state, state.period);

    if (!found)
        prompt_.warning(QStringLiteral("Unable to Locate Leave Entitlement Setup! Period : ") + state.period);

    if (!state.employee.empNo.isEmpty() && IsAnniversaryLeaveYear()) {
        try {
            // When state.code is empty the test above rested on the prorate method alone, so the
            // code is looked up here to keep budget C out.
            const auto code = FindLeaveCode(state.leaveCode);
            if (code && code->varBudget != QLatin1String("C")) {
                const QDate s = GetEntitlementStartDate();
                if (!s.isValid())
                    throw InputError(QStringLiteral("Invalid entitlement start date"));
                const QString year = common::LeaveYearForDate(state.period, false, s, QDate());
                // A start date of 15 March with leave year 2024 gives 15 March 2024 to 14 March
                // 2025.
                const QDate start = common::EncodeDateClamped(year.toInt(), s.month(), s.day());
                const QDate end = common::AddYearsClamped(1, start).addDays(-1);

                const EntitlementYearRow& r = state.yearRow;
                // The user's earlier row goes first, so the table keeps one row per user, that of
                // the last employee handled.
                db::Query::run(db, QStringLiteral("DELETE FROM LEAVESET_FIN WHERE USERID = :U"),
                               {{QStringLiteral("U"), ctx_.user.userId}});
                db::Query ins(db, QStringLiteral(
                    "INSERT INTO LEAVESET_FIN (USERID, PERIOD, START_DATE, END_DATE, CURRENT_METHOD, METHOD_C_A, "
                    "SCHEME, CUT_OFF_DATE, PRORATE_METHOD, LEAVE_ENTITLEMENT, CATEGORY, LEAVE_ADJUSTMENT, "
                    "PATERNITY_WEEKS, PATERNITY_EFFECTIVE_DATE) VALUES (:U, :P, :S, :E, :CM, :MCA, :SCH, :CUT, "
                    ":PM, :LE, :CAT, :LA, :PW, :PD)"));
                ins.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("P"), year);
                ins.bind(QStringLiteral("S"), start).bind(QStringLiteral("E"), end);
                ins.bind(QStringLiteral("CM"), r.currentMethod).bind(QStringLiteral("MCA"), r.methodCA);
                ins.bind(QStringLiteral("SCH"), group).bind(QStringLiteral("CUT"), r.cutOffDate);
                ins.bind(QStringLiteral("PM"), r.prorateMethod).bind(QStringLiteral("LE"), r.leaveEntitlement);
                ins.bind(QStringLiteral("CAT"), r.category).bind(QStringLiteral("LA"), r.leaveAdjustment);
                // Unset weeks are stored as null, not zero, which yearRowFrom would also read back
                // as unset.
                ins.bind(QStringLiteral("PW"), r.paternityWeeks ? db::Value(*r.paternityWeeks) : db::Value());
                ins.bind(QStringLiteral("PD"), r.paternityEffectiveDate);
                ins.exec();

                // Changed only after the insert went through, so if it throws, the year row and
                // range keep what they held.
                state.yearRow.period = year;
                state.yearRow.startDate = start;
                state.yearRow.endDate = end;
                state.yearRow.scheme = group;
                state.yearFromAnniversaryRow = true;
                state.leaveYear = year;
                yearSetRange(state, start, end);
            }
        } catch (const Error& e) {
            // Shown and not thrown on, so a run over several employees can go on; the caller
            // cannot tell this failure from the return value.
            prompt_.error(e.message() + QStringLiteral(" Employee : ") + state.employee.empNo);
        }
    }
    return found;
}

// For an anniversary year it works out the range from the employee's start date without writing
// LEAVESET_FIN; otherwise, or with a fixed range, it reloads the setup. An invalid start date
// leaves the range as it was.
void LeaveEntitlementEngine::SetLeaveYearRange()
{
    if (IsAnniversaryLeaveYear() && !state.fixedRange) {
        const QDate s = GetEntitlementStartDate();
        if (s.isValid()) {
            state.entStartDay = s.day();
            state.leaveYear = common::LeaveYearForDate(state.period, false, s, QDate());
            state.startYear = state.leaveYear.toInt();
            state.startMonth = s.month();
            const QDate endMonth = QDate(state.startYear, state.startMonth, 1);
            // From the end of the first month, 330 days on always lands in the twelfth month. For
            // March 2024, 31 March plus 330 days is 24 February 2025, so the serials run from
            // 24291 to 24302.
            const QDate e = common::MonthEndDate(endMonth).addDays(330);
            state.endYear = e.year();
            state.endMonth = e.month();
            state.startSerial = state.startYear * 12 + state.startMonth;
            state.endSerial = state.endYear * 12 + state.endMonth;
        }
    } else {
        LoadLeaveYearSetup(settings_.schemeGroupMode);
    }
    if (state.code && state.code->varBudget == QLatin1String("C") && yearPeriodStart(state.period).isValid())
        yearSetCalendar(state, state.period);
}

// An as-at date takes the place of the real termination date. Outside anniversary years, a
// termination after the year's end is treated as none.
QDate LeaveEntitlementEngine::TerminationDateInEffect()
{
    QDate t;
    if (state.asAtOn) {
        t = state.asAtDate;
    } else {
        t = state.employee.terminationDate;
        if (t.isValid() && !IsAnniversaryLeaveYear() && state.yearRow.endDate.isValid() && t > state.yearRow.endDate)
            t = QDate();
    }
    // With month slots, leaving on 10 June counts as 31 May, while 15 June stays. An as-at date is
    // moved the same way.
    if (t.isValid() && variants().annualLeaveByMonthSlots && t.day() < 15)
        t = common::PrevMonthEnd(t);
    return t;
}

// Serials here are months times 10000, so 120000 is one year. Hired March 2018 (242190000) with a
// year ending December 2024 (243000000), the loop stops at 242910000, March 2024. A start after
// the year's end comes back without a year added.
qint64 LeaveEntitlementEngine::LastAnniversaryInYear(QChar kind, bool flag) const
{
    const qint64 year = 120000;
    qint64 v = kind == QLatin1Char('P') ? state.changeSerial : state.hireSerial;
    const qint64 end = qint64(state.endSerial) * 10000;
    while (v + year <= end)
        v += year;
    // When the leave year starts after the first of a month, the flag moves the result to the
    // following month.
    if (flag && state.entStartDay > 1)
        v += 10000;
    return v;
}

// Returns months times 10000, at most 120000, and 0 outside anniversary years. It relies on
// state.leaveYear and the entitlement start month and day being set already.
qint64 LeaveEntitlementEngine::AnniversaryServiceMonths()
{
    if (!IsAnniversaryLeaveYear())
        return 0;
    const QDate b = common::EncodeDateClamped(state.leaveYear.toInt(), state.entStartMonth, state.entStartDay);
    if (!b.isValid())
        return 0;
    QDate e = common::AddYearsClamped(1, b).addDays(-1);
    const QDate t = state.employee.terminationDate;
    if (t.isValid() && t < e)
        e = t;
    double months = 0;
    // An end on the last day of a month counts whole months: 15 March to 31 August gives 6. Other
    // ends count days: 15 March to 20 August is 159 days, or 5.23 months, returned as 52300.
    if (e.day() == e.daysInMonth())
        months = MonthSerial(e) - MonthSerial(b) + 1;
    else
        months = double(b.daysTo(e) + 1) / 365.0 * 12.0;
    months = common::RoundDec(2, months);
    const qint64 v = std::llround(months * 10000.0);
    // A full year of 366 days comes to 12.03 months, so the cap is needed to keep it at twelve.
    return v > 120000 ? 120000 : v;
}

} // namespace velto::leave
