#include "journal/journals/group_journals.h"

#include "journal/journals/journal_frame.h"
#include "journal/journals/leave_journals.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

namespace velto::journal {

namespace {

QString gj(const char* s) { return QString::fromLatin1(s); }

const char* kShortMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// One employee row of a group journal.
struct GroupRow {
    QString empCode, payGroup, category, section, costCentre;
    Money salary, days, taken;
    double daysAWeek = 0;
    QDate hired, terminated;
    QString group() const { return section + QLatin1Char('-') + category + QLatin1Char('-') + costCentre; }
};

const char* kManagementAndRankAndFile = " AND EMPSERV.CATEGORY IN ('MGT', 'R&F')";
const char* kActive = " AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :FIRST)";

// Runs a group selection: columns after the employee's, the tables and
// conditions, the grouping; binds the user, the month and the filters.
std::vector<GroupRow> selectGroups(const JournalRunContext& ctx, const QString& from, const QString& where,
                                   const QString& extraColumns, const QString& groupBy,
                                   const std::function<void(db::Query&, GroupRow&)>& read, bool cycles = false)
{
    const common::SqlFilter cond = cycles ? CycleFilter(gj("P_DTRXOT.CYCLE"), ctx.cycles, EmployeeConditions(ctx))
                                          : EmployeeConditions(ctx);
    const QString base = gj("EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE, "
                            "EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK");
    const QString sql = gj("SELECT ") + base + extraColumns + gj(" FROM EMPLOYEE, EMPSERV") + from
                        + gj(" WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID ") + where
                        + cond.sql
                        + (groupBy.isEmpty() ? QString() : gj(" GROUP BY ") + base + groupBy)
                        + gj(" ORDER BY EMPLOYEE.EMP_NO") + (groupBy.isEmpty() ? QString() : groupBy);
    db::Query q(*ctx.db, sql);
    q.bind(gj("USERID"), ctx.userId());
    if (sql.contains(gj(":FIRST")))
        q.bind(gj("FIRST"), QDate(ctx.year, ctx.month, 1));
    if (sql.contains(gj(":Y")))
        q.bind(gj("Y"), sql.contains(gj("EMP_LVTX")) ? db::Value(QString::number(ctx.year)) : db::Value(ctx.year));
    if (sql.contains(gj(":M")))
        q.bind(gj("M"), sql.contains(gj("EMP_LVTX")) ? db::Value(QString::number(ctx.month).rightJustified(2, QLatin1Char('0')))
                                                     : db::Value(ctx.month));
    if (sql.contains(gj(":PERIOD")))
        q.bind(gj("PERIOD"), ctx.period);
    cond.bindTo(q);
    std::vector<GroupRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        GroupRow r;
        r.empCode = q.value(0).asString();
        r.payGroup = q.value(1).asString();
        r.category = q.value(2).asString();
        r.section = q.value(3).asString();
        r.costCentre = q.value(4).asString();
        r.salary = q.value(5).asMoney();
        r.daysAWeek = q.value(6).asDouble();
        read(q, r);
        rows.push_back(std::move(r));
    }
    return rows;
}

template <typename Post>
JournalResult runGroups(const JournalRunContext& ctx, ui::Progress& progress, const char* text,
                        const std::vector<GroupRow>& rows, StatisticalFrame& f, Post post)
{
    ui::ProgressScope scope(progress, int(rows.size()), gj(text));
    for (const GroupRow& r : rows) {
        if (!progress.step())
            break;
        f.empCode = r.empCode;
        f.category = r.group();
        post(r);
    }
    return JournalResult();
}

QString lineDesc(const StatisticalFrame& f, const QString& side, const QString& line)
{
    const GlLineRow* l = f.setup().line(side, line);
    return l ? l->desc : QString();
}

} // namespace

Money MonthShare(QDate hired, QDate terminated, int year, int month)
{
    Money share = Money::fromUnits(1);
    auto inMonth = [&](QDate d) { return d.isValid() && d.year() == year && d.month() == month; };
    if (inMonth(hired) && hired.day() >= 15)
        share -= Money::fromCents(50);
    if (inMonth(terminated) && terminated.day() <= 15)
        share -= Money::fromCents(50);
    return share;
}

Money MonthlyHoursOfHeadcount(Money heads, int year)
{
    return heads.mul(qint64((QDate::isLeapYear(year) ? 366 : 365) * 44)).div(qint64(84), 2);
}

JournalResult PostGroupLeaveTakenJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    return PostLeaveTakenValueJournal(ctx, progress, true);
}

JournalResult PostGroupRegularHoursJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        const std::vector<GroupRow> rows =
            selectGroups(ctx, QString(), gj(kManagementAndRankAndFile) + gj(kActive),
                         gj(", EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE"), QString(), [](db::Query& q, GroupRow& r) {
                             r.hired = q.value(7).asDate();
                             r.terminated = q.value(8).asDate();
                         });
        runGroups(ctx, progress, "Process PY51A data...", rows, f, [&](const GroupRow& r) {
            const Money share = MonthShare(r.hired, r.terminated, ctx.year, ctx.month);
            for (const QString side : {gj("C"), gj("D")})
                f.post(side, gj("REGWORK"), gj("PY51(A)"), r.costCentre, gj("REGULAR WORK HRS"), share, gj("REGWORK"),
                       gj("6000"), gj("Unable to locate GL Line : REGWORK DR/CR : ") + side);
        });
        // The head counts become the month's hours; the first credit takes
        // what their rounding leaves between the sides.
        Money debits, credits;
        for (JournalLine& l : f.store.lines()) {
            l.amount = MonthlyHoursOfHeadcount(l.amount, ctx.year);
            if (l.side() == QLatin1String("D")) {
                l.debit = l.amount;
                debits += l.amount;
            } else {
                l.credit = l.amount;
                credits += l.amount;
            }
        }
        for (JournalLine& l : f.store.lines())
            if (l.side() == QLatin1String("C")) {
                l.credit += debits - credits;
                break;
            }
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostGroupOvertimeJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        const std::vector<GroupRow> rows = selectGroups(
            ctx, gj(", P_DTRXOT"),
            gj("AND P_DTRXOT.EMPCODE = EMPLOYEE.EMP_NO AND P_DTRXOT.PERIOD = :PERIOD AND P_DTRXOT.OTHRS <> 0")
                + gj(kManagementAndRankAndFile),
            gj(", SUM(P_DTRXOT.OTHRS)"), QString(" "), [](db::Query& q, GroupRow& r) { r.days = q.value(7).asMoney().rounded(2); },
            true);
        runGroups(ctx, progress, "Process PY51B data...", rows, f, [&](const GroupRow& r) {
            for (const QString side : {gj("D"), gj("C")})
                f.post(side, gj("OTHRS"), gj("PY51(B)"), r.costCentre, lineDesc(f, side, gj("OTHRS")), r.days, gj("OTHRS"),
                       gj("6500"), MissingGlLine(gj("OTHRS"), side));
        });
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostGroupLeaveAccrualJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        // The month's row of the ledger: its year-to-date earned days as they
        // stand, and its days taken.
        const std::vector<GroupRow> rows = selectGroups(
            ctx, gj(", EMP_LVTX"),
            gj("AND EMP_LVTX.EMPCODE = EMPLOYEE.EMP_NO AND EMP_LVTX.YEAR = :Y AND EMP_LVTX.MONTH = :M "
               "AND EMP_LVTX.LEAVE_CODE = 'ANNU' AND EMP_LVTX.FIN_PERIOD = :Y")
                + gj(kManagementAndRankAndFile) + gj(kActive),
            gj(", SUM(EMP_LVTX.TXTOTAL), SUM(EMP_LVTX.TXTAKE)"), QString(" "), [](db::Query& q, GroupRow& r) {
                r.days = q.value(7).asMoney();
                r.taken = q.value(8).asMoney().rounded(2);
            });
        const QString desc =
            gj("PY53 AL Earned ") + gj(kShortMonths[std::clamp(ctx.month, 1, 12) - 1]) + QLatin1Char(' ') + QString::number(ctx.year);
        runGroups(ctx, progress, "Process PY53 data...", rows, f, [&](const GroupRow& r) {
            const Money rate = r.salary.div(qint64(26), 2);
            const Money earned = r.days.mul(rate.toDouble(), 2);
            if (earned == Money())
                return;
            for (const QString side : {gj("D"), gj("C")})
                f.post(side, gj("ANLEARN"), desc, r.costCentre, lineDesc(f, side, gj("ANLEARN")), earned, gj("ANLEARN"),
                       gj("4000"), MissingGlLine(gj("ANLEARN"), side));
        });
        runGroups(ctx, progress, "Process PY53 ANNU data...", rows, f, [&](const GroupRow& r) {
            const Money value = r.taken.mul(r.salary.div(qint64(26), 2).toDouble(), 2);
            f.post(gj("D"), gj("VACATION"), gj("PY53 AL taken $"), r.costCentre, QString(), value, gj("VACATION$"), gj("6100"),
                   MissingGlLine(gj("VACATION"), gj("D")));
            f.post(gj("C"), gj("VACATION"), gj("PY53 AL taken $"), r.costCentre, lineDesc(f, gj("C"), gj("VACATION")), value,
                   gj("VACATION$"), gj("6100"), MissingGlLine(gj("VACATION"), gj("C")));
        });
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostGroupAnnualLeaveJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        QHash<QString, Money> hoursADay;
        {
            db::Query h(*ctx.db, gj("SELECT PAY_GROUP, HOURWORK FROM PGRP_HDR WHERE YEAR = :Y"));
            h.bind(gj("Y"), ctx.year);
            for (h.open(); !h.eof(); h.next())
                hoursADay.insert(h.value(0).asString(), h.value(1).asMoney());
        }
        const std::vector<GroupRow> rows = selectGroups(
            ctx, gj(", LEAV_TRX"),
            gj("AND LEAV_TRX.EMPCODE = EMPLOYEE.EMP_NO AND LEAV_TRX.APPROVED = 'Y' AND LEAV_TRX.YEAR = :Y AND LEAV_TRX.MONTH = :M "
               "AND LEAV_TRX.LEAVE_CODE IN ('ANNU')")
                + gj(kManagementAndRankAndFile),
            gj(", SUM(LEAV_TRX.DAY)"), QString(" "), [](db::Query& q, GroupRow& r) { r.days = q.value(7).asMoney(); });
        runGroups(ctx, progress, "Process PY53B ANNU data...", rows, f, [&](const GroupRow& r) {
            Money perDay = Money::fromUnits(8);
            if (const auto h = hoursADay.constFind(r.payGroup); h != hoursADay.cend()) {
                perDay = h.value();
                if (perDay == Money())
                    f.store.log(gj("Invalid zero hour!. Pay-Group : ") + r.payGroup);
            }
            const Money hours = r.days.mul(perDay.toDouble(), 2);
            for (const QString side : {gj("D"), gj("C")})
                f.post(side, gj("HR"), gj("PY53 AL taken hours"), r.costCentre, QString(), hours, gj("HR"), gj("8100"),
                       MissingGlLine(gj("HR"), side));
        });
        return FinishJournal(ctx, f.store);
    });
}

} // namespace velto::journal
