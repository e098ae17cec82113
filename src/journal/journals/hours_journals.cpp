#include "journal/journals/hours_journals.h"

#include "journal/journals/journal_frame.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace velto::journal {

namespace {

QString hj(const char* s) { return QString::fromLatin1(s); }

// One row of the overtime selection.
struct OvertimeRow {
    QString empCode, category, section, costCentre;
    int otType = 0;
    Money hours, money;
};

// The user's employees' overtime of the period and the chosen pay runs by
// employee and type; extra narrows the rows.
std::vector<OvertimeRow> selectOvertime(const JournalRunContext& ctx, const QString& extra, bool nonZeroHours)
{
    const common::SqlFilter cond = CycleFilter(hj("P_DTRXOT.CYCLE"), ctx.cycles, EmployeeConditions(ctx));
    db::Query q(*ctx.db, hj("SELECT P_DTRXOT.EMPCODE, P_DTRXOT.OTTYPE, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE, "
                            "SUM(P_DTRXOT.OTHRS), SUM(P_DTRXOT.OTAMT) FROM P_DTRXOT, EMPLOYEE, EMPSERV "
                            "WHERE P_DTRXOT.PERIOD = :PERIOD AND P_DTRXOT.EMPCODE = EMPLOYEE.EMP_NO "
                            "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID ")
                             + extra + cond.sql
                             + hj(" GROUP BY P_DTRXOT.EMPCODE, P_DTRXOT.OTTYPE, EMPSERV.CATEGORY, EMPSERV.SECTION, "
                                  "EMPSERV.COST_CENTRE ORDER BY P_DTRXOT.EMPCODE, P_DTRXOT.OTTYPE"));
    q.bind(hj("PERIOD"), ctx.period).bind(hj("USERID"), ctx.userId());
    cond.bindTo(q);
    std::vector<OvertimeRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        OvertimeRow r{q.value(0).asString(), q.value(2).asString(), q.value(3).asString(), q.value(4).asString(),
                      int(q.value(1).asInt()), q.value(5).asMoney().rounded(2), q.value(6).asMoney()};
        // The summed hours, not each row's, decide.
        if (nonZeroHours && q.value(5).asMoney() == Money())
            continue;
        rows.push_back(r);
    }
    return rows;
}

QString groupOf(const QString& category, const QString& section, const QString& costCentre)
{
    return category + QLatin1Char('-') + section + QLatin1Char('-') + costCentre;
}

// The overtime hours pass of the productive and computed hours journals.
void postOvertimeHours(const JournalRunContext& ctx, StatisticalFrame& f, ui::Progress& progress, const QString& desc,
                       const QString& debitTag)
{
    const std::vector<OvertimeRow> rows = selectOvertime(ctx, QString(), false);
    ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY51 Overtime data..."));
    for (const OvertimeRow& r : rows) {
        if (!progress.step())
            break;
        f.empCode = r.empCode;
        f.category = groupOf(r.category, r.section, r.costCentre);
        f.post(hj("C"), hj("OTHRS"), desc, r.costCentre, hj("OT HOURS"), r.hours, hj("OTHRS"), hj("3000"),
               MissingGlLine(hj("OTHRS"), hj("C")));
        // A type without a label of its own is said as overtime hours, never
        // with the label of the row before.
        QString label = OvertimeTypeLabel(r.otType);
        if (label.isEmpty())
            label = hj("OT HOURS ");
        f.post(hj("D"), hj("OTHRS"), desc, r.costCentre, label, r.hours, hj("OTHRS") + QString::number(r.otType), debitTag,
               MissingGlLine(hj("OTHRS"), hj("D")));
    }
}

struct PayDayRow {
    QString empCode, payGroup, category, section, costCentre;
    Money payDays;
};

// The user's employees' pay days of the period, every pay run.
std::vector<PayDayRow> selectPayDays(const JournalRunContext& ctx, const QString& extra)
{
    const common::SqlFilter cond = EmployeeConditions(ctx);
    db::Query q(*ctx.db, hj("SELECT P_HTRX.EMPCODE, EMPLOYEE.PAY_GROUP, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE, "
                            "SUM(P_HTRX.PAYDAY) FROM P_HTRX, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                            "AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID AND P_HTRX.PERIOD = :PERIOD ")
                             + extra + cond.sql
                             + hj(" GROUP BY P_HTRX.EMPCODE, EMPLOYEE.PAY_GROUP, EMPSERV.CATEGORY, EMPSERV.SECTION, "
                                  "EMPSERV.COST_CENTRE ORDER BY P_HTRX.EMPCODE"));
    q.bind(hj("PERIOD"), ctx.period).bind(hj("USERID"), ctx.userId());
    cond.bindTo(q);
    std::vector<PayDayRow> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                        q.value(4).asString(), q.value(5).asMoney()});
    return rows;
}

// The employee's approved leave days of the month by leave code.
std::vector<std::pair<QString, Money>> leaveOfMonth(db::Query& q, const JournalRunContext& ctx, const QString& empCode)
{
    q.bind(hj("E"), empCode).bind(hj("Y"), ctx.year).bind(hj("M"), ctx.month);
    std::vector<std::pair<QString, Money>> out;
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.value(0).asString(), q.value(1).asMoney()});
    q.close();
    return out;
}

const char* kLeaveByCodeSql = "SELECT LEAVE_CODE, SUM(DAY) FROM LEAV_TRX WHERE EMPCODE = :E AND APPROVED = 'Y' "
                              "AND YEAR = :Y AND MONTH = :M GROUP BY LEAVE_CODE ORDER BY LEAVE_CODE";

Money hoursOf(Money days, Money hoursADay) { return days.mul(hoursADay.toDouble(), 2); }

} // namespace

QString OvertimeTypeLabel(int otType)
{
    switch (otType) {
    case 1: case 5: return hj("OT 1.0");
    case 2: case 6: return hj("OT 1.5");
    case 3: case 7: return hj("OT 2.0");
    case 8: return hj("OT 3.0");
    default: return QString();
    }
}

Money PublicHolidaysWorked(const std::vector<CalendarDay>& calendar, const QList<QDate>& holidays)
{
    Money days;
    for (const CalendarDay& d : calendar) {
        if (!holidays.contains(d.date) || d.date.dayOfWeek() >= Qt::Saturday)
            continue;
        if (d.workCode == QLatin1String("F"))
            days += Money::fromUnits(1);
        else if (d.workCode == QLatin1String("H"))
            days += Money::fromCents(50);
    }
    return days;
}

Money ShiftUnits(Money t, Money s)
{
    if (s == Money())
        return t;
    return t > s ? Money() : s;
}

std::pair<QDate, QDate> SecondHalfOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return {QDate(year, month, 16), first.addMonths(1).addDays(-1)};
}

JournalResult PostRegularHoursJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        const common::SqlFilter cond = EmployeeConditions(ctx);
        db::Query q(*ctx.db, hj("SELECT QZWTRANS.EMPCODE, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE, "
                                "SUM(QZWTRANS.AMOUNT) FROM QZWTRANS, EMPLOYEE, EMPSERV WHERE QZWTRANS.PERIOD = :PERIOD "
                                "AND QZWTRANS.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                                "AND EMPSERV.USERID = :USERID AND QZWTRANS.TRANS_CODE = 'REG' AND EMPSERV.CATEGORY = 'R&F'")
                                 + cond.sql
                                 + hj(" GROUP BY QZWTRANS.EMPCODE, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE "
                                      "ORDER BY QZWTRANS.EMPCODE"));
        q.bind(hj("PERIOD"), ctx.period).bind(hj("USERID"), ctx.userId());
        cond.bindTo(q);
        std::vector<PayDayRow> rows;
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.value(0).asString(), QString(), q.value(1).asString(), q.value(2).asString(),
                            q.value(3).asString(), q.value(4).asMoney().rounded(2)});
        {
            ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY51 Overtime data..."));
            for (const PayDayRow& r : rows) {
                if (!progress.step())
                    break;
                f.empCode = r.empCode;
                f.category = groupOf(r.category, r.section, r.costCentre);
                for (const QString side : {hj("C"), hj("D")})
                    f.post(side, hj("PRODHRS"), hj("PY51(B)"), r.costCentre, hj("PRODUCTIVE HRS"), r.payDays, hj("PRODHRS"),
                           hj("1000"), MissingGlLine(hj("PRODHRS"), side));
            }
        }
        postOvertimeHours(ctx, f, progress, hj("PY51B"), hj("3000"));
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostLeaveHoursJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const HoursADay hoursADay(db, ctx.year);
        QHash<QString, Money> leaveDays;
        {
            db::Query l(db, hj("SELECT EMPCODE, SUM(DAY) FROM LEAV_TRX WHERE APPROVED = 'Y' AND YEAR = :Y AND MONTH = :M "
                               "GROUP BY EMPCODE"));
            l.bind(hj("Y"), ctx.year).bind(hj("M"), ctx.month);
            for (l.open(); !l.eof(); l.next())
                leaveDays.insert(l.value(0).asString(), l.value(1).asMoney());
        }
        const std::vector<PayDayRow> rows = selectPayDays(ctx, QString());
        {
            ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY51B Leave data..."));
            for (const PayDayRow& r : rows) {
                if (!progress.step())
                    break;
                if (r.category == QLatin1String("MGT"))
                    continue;
                f.empCode = r.empCode;
                f.category = groupOf(r.category, r.section, r.costCentre);
                const Money perDay = hoursADay.of(r.payGroup);
                Money hours = hoursOf(r.payDays, perDay);
                const auto leave = leaveDays.constFind(r.empCode);
                if (leave != leaveDays.cend())
                    hours -= hoursOf(leave.value(), perDay);
                if (hours < Money()) {
                    prompt.warning(hj("Employee#") + r.empCode + hj(" PAY DAYS ") + hours.toString(2) + hj(" LV DAYS ")
                                   + leaveDays.value(r.empCode).toString(2));
                    continue;
                }
                f.post(hj("D"), hj("PRODHRS"), hj("PY51(B)"), r.costCentre, hj("COMPUTED HRS"), hours, hj("PRODHRS"),
                       hj("061"), MissingGlLine(hj("PRODHRS"), hj("D")));
                f.post(hj("C"), hj("PRODHRS"), hj("PY51(B)"), r.costCentre, hj("COMPUTED HRS"), hours, hj("PRODHRS"),
                       hj("051"), MissingGlLine(hj("PRODHRS"), hj("C")));
            }
        }
        postOvertimeHours(ctx, f, progress, hj("PY51(B)"), hj("3100"));
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostOvertimeTypeJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        const std::vector<OvertimeRow> rows = selectOvertime(ctx, QString(), true);
        ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY52 data..."));
        for (const OvertimeRow& r : rows) {
            if (!progress.step())
                break;
            f.empCode = r.empCode;
            f.category = groupOf(r.category, r.section, r.costCentre);
            const QString type = QString::number(r.otType), label = OvertimeTypeLabel(r.otType);
            f.post(hj("D"), hj("ACC_OT"), hj("Accrued OT"), r.costCentre, label, r.hours, hj("ACC_OT") + type, hj("5000"), {});
            f.post(hj("C"), hj("ACC_OT"), hj("Accrued OT"), QString(), QString(), r.hours, hj("ACC_OT"), hj("5000"), {});
            f.post(hj("D"), hj("ACC_OT$"), hj("Accrued OT$"), r.costCentre, label, r.money, hj("ACC_OT$") + type, hj("5100"), {});
            f.post(hj("C"), hj("ACC_OT$"), hj("Accrued OT$"), r.costCentre, QString(), r.money, hj("ACC_OT$"), hj("5100"), {});
        }
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostTimeClockOvertimeJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const auto [from, to] = SecondHalfOfMonth(ctx.year, ctx.month);
        const common::SqlFilter cond = EmployeeConditions(ctx);
        auto clockSum = [&](const char* table, const QString& columns, const QString& emp) {
            db::Query q(db, hj("SELECT ") + columns + hj(" FROM ") + hj(table)
                                + hj(" WHERE EMP_NO = :E AND [DATE] >= :F AND [DATE] <= :T"));
            q.bind(hj("E"), emp).bind(hj("F"), from).bind(hj("T"), to);
            q.open();
            std::vector<Money> out;
            for (int i = 0; i < q.columnCount(); ++i)
                out.push_back(q.value(i).asMoney());
            return out;
        };

        // Shift allowances.
        {
            const common::SqlFilter shifts = CycleFilter(hj("P_DTRXSF.CYCLE"), ctx.cycles, cond);
            db::Query q(db, hj("SELECT P_DTRXSF.EMPCODE, EMPSERV.COST_CENTRE, P_DTRXSF.SHIFT_STATUS, P_DTRXSF.SHIFT_RATE "
                               "FROM P_DTRXSF, EMPLOYEE, EMPSERV WHERE P_DTRXSF.PERIOD = :PERIOD "
                               "AND P_DTRXSF.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                               "AND EMPSERV.USERID = :USERID AND P_DTRXSF.SHIFT_STATUS IN (1, 2)")
                                + shifts.sql
                                + hj(" GROUP BY P_DTRXSF.EMPCODE, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE, "
                                     "P_DTRXSF.SHIFT_STATUS, P_DTRXSF.SHIFT_RATE, P_DTRXSF.SHIFT_DESC "
                                     "ORDER BY EMPSERV.COST_CENTRE, P_DTRXSF.EMPCODE"));
            q.bind(hj("PERIOD"), ctx.period).bind(hj("USERID"), ctx.userId());
            shifts.bindTo(q);
            struct ShiftRow {
                QString empCode, costCentre;
                int status;
                double rate;
            };
            std::vector<ShiftRow> rows;
            for (q.open(); !q.eof(); q.next())
                rows.push_back({q.value(0).asString(), q.value(1).asString(), int(q.value(2).asInt()), q.value(3).asDouble()});
            ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY58 data..."));
            for (const ShiftRow& r : rows) {
                if (!progress.step())
                    break;
                f.category = r.costCentre;
                f.empCode = r.empCode;
                const std::vector<Money> t = clockSum("tms_trans", hj("SUM(_ALW1), SUM(_ALW2)"), r.empCode);
                const std::vector<Money> s = clockSum("tms_trans_SUM", hj("SUM(_ALW1), SUM(_ALW2)"), r.empCode);
                const size_t i = r.status == 1 ? 0 : 1;
                const Money units = ShiftUnits(t[i], s[i]);
                if (units == Money())
                    continue;
                const Money amount = units.mul(r.rate, 2);
                f.post(hj("D"), hj("SHIFT"), hj("PY68(A)"), r.costCentre, hj("ACCR SHIFT ALLOWANCE"), amount, hj("SHIFT"),
                       hj("1000"), hj("Unable to locate GL Line : SHIFT DR/CR : D"));
                f.post(hj("C"), hj("CASHAMT"), hj("ACCR SHIFT ALLOWANCE"), QString(), QString(), amount, hj("CASHAMT"),
                       hj("1000"), hj("Unable to locate GL Line :  CASHAMT DR/CR : C"));
            }
        }

        // Overtime, employee by employee: amounts at the rates of the end of
        // month's pay record, then hours.
        const common::SqlFilter overtime = CycleFilter(hj("P_DTRXOT.CYCLE"), ctx.cycles, cond);
        db::Query q(db, hj("SELECT P_DTRXOT.EMPCODE, EMPSERV.COST_CENTRE FROM P_DTRXOT, EMPLOYEE, EMPSERV "
                           "WHERE P_DTRXOT.PERIOD = :PERIOD AND P_DTRXOT.EMPCODE = EMPLOYEE.EMP_NO "
                           "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID")
                            + overtime.sql
                            + hj(" GROUP BY P_DTRXOT.EMPCODE, EMPSERV.CATEGORY, EMPSERV.SECTION, EMPSERV.COST_CENTRE "
                                 "ORDER BY EMPSERV.COST_CENTRE, P_DTRXOT.EMPCODE"));
        q.bind(hj("PERIOD"), ctx.period).bind(hj("USERID"), ctx.userId());
        overtime.bindTo(q);
        std::vector<std::pair<QString, QString>> rows;
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.value(0).asString(), q.value(1).asString()});
        db::Query rates(db, hj("SELECT OTFACTOR, OTRATE FROM P_DTRXOT WHERE PERIOD = :PERIOD AND CYCLE = 'E' AND EMPCODE = :E "
                               "AND OT_TYPE = 'C' ORDER BY OTTYPE, RID"));
        const char* factorText[] = {"1.0", "1.5", "2.0"};
        const char* amountLine[] = {"ACC_OT1", "ACC_OT1.5", "ACC_OT2"};
        const char* hoursLine[] = {"ACC_OT10", "ACC_OT15", "ACC_OT20"};
        ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY58 data..."));
        for (const auto& [emp, costCentre] : rows) {
            if (!progress.step())
                break;
            f.category = costCentre;
            f.empCode = emp;
            const std::vector<Money> hours = clockSum("tms_trans", hj("SUM(_OT1), SUM(_OT2), SUM(_OT3)"), emp);
            Money rate[3];
            rates.bind(hj("PERIOD"), ctx.period).bind(hj("E"), emp);
            for (rates.open(); !rates.eof(); rates.next()) {
                const double factor = rates.value(0).asDouble();
                const int i = factor == 1.0 ? 0 : factor == 1.5 ? 1 : factor == 2.0 ? 2 : -1;
                if (i >= 0)
                    rate[i] = rates.value(1).asMoney();
            }
            rates.close();
            for (int i = 0; i < 3; ++i) {
                const Money h = hours[size_t(i)].rounded(2);
                const Money amount = rate[i].mul(h.toDouble(), 2);
                if (amount == Money())
                    continue;
                const QString text = hj("ACCR OT ") + hj(factorText[i]) + hj(" $");
                f.post(hj("D"), hj("ACC_OT$"), text, costCentre, text, amount, hj(amountLine[i]), hj("5100"),
                       MissingGlLine(hj("ACC_OT$"), hj("D")));
                f.post(hj("C"), hj("CASHAMT"), hj("ACCRUED OT$"), QString(), QString(), amount, QString(), hj("5100"),
                       hj("Unable to locate GL Line :  CASHAMT DR/CR : C"));
            }
            for (int i = 0; i < 3; ++i) {
                const Money h = hours[size_t(i)].rounded(2);
                if (h == Money())
                    continue;
                f.post(hj("D"), hj("ACC_OT"), hj("ACCRUED OT"), costCentre, hj("ACCR OT ") + hj(factorText[i]) + hj(" Hours"), h,
                       hj(hoursLine[i]), hj("5200"), MissingGlLine(hj("ACC_OT"), hj("D")));
                f.post(hj("C"), hj("ACC_OT"), hj("ACCRUED OT"), QString(), QString(), h, QString(), hj("5200"),
                       MissingGlLine(hj("ACC_OT"), hj("C")));
            }
        }
        return FinishJournal(ctx, f.store);
    });
}

JournalResult PostPayDaysJournals(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(
        ctx, f.store,
        [&] {
            db::Database& db = *ctx.db;
            const HoursADay hoursADay(db, ctx.year);
            QList<QDate> holidays;
            {
                // The company's own public holidays of the year.
                db::Query h(db, hj("SELECT [DATE] FROM PUBLIC WHERE FINPERIOD = :Y ORDER BY [DATE]"));
                h.bind(hj("Y"), ctx.period.left(4));
                for (h.open(); !h.eof(); h.next())
                    holidays << h.value(0).asDate();
            }
            db::Query shift(db, hj("SELECT SHIFT_WORKER FROM EMPLOYMT WHERE EMP_NO = :E"));
            db::Query dates(db, hj("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P ORDER BY RID"));
            db::Query calendar(db, hj("SELECT [DATE], WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :F AND [DATE] <= :T "
                                      "ORDER BY [DATE]"));
            db::Query leave(db, QString::fromLatin1(kLeaveByCodeSql));
            const std::vector<PayDayRow> rows = selectPayDays(ctx, QString());
            {
                ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY50A data..."));
                for (const PayDayRow& r : rows) {
                    if (!progress.step())
                        break;
                    f.empCode = r.empCode;
                    f.category = r.costCentre;
                    const Money perDay = hoursADay.of(r.payGroup);
                    Money worked;
                    shift.bind(hj("E"), r.empCode);
                    shift.open();
                    const bool counts = !shift.eof() && shift.value(0).asString() != QLatin1String("T");
                    shift.close();
                    if (counts) {
                        dates.bind(hj("G"), r.payGroup).bind(hj("P"), ctx.period);
                        dates.open();
                        if (!dates.eof()) {
                            calendar.bind(hj("E"), r.empCode).bind(hj("F"), dates.value(0).asDate())
                                .bind(hj("T"), dates.value(1).asDate());
                            std::vector<CalendarDay> days;
                            for (calendar.open(); !calendar.eof(); calendar.next())
                                days.push_back({calendar.value(0).asDate(), calendar.value(1).asString()});
                            calendar.close();
                            worked = PublicHolidaysWorked(days, holidays);
                        }
                        dates.close();
                    }
                    const Money regular = hoursOf(r.payDays - worked, perDay);
                    for (const QString side : {hj("C"), hj("D")})
                        f.post(side, hj("REGWORK"), hj("PY50(B)"), r.costCentre, hj("REGULAR WORK HRS"), regular, hj("REGWORK"),
                               hj("5500"), hj("Unable to locate GL Line : REGWORK DR/CR : ") + side);
                    for (const auto& [code, days] : leaveOfMonth(leave, ctx, r.empCode)) {
                        if (code != QLatin1String("NPL"))
                            continue;
                        for (const QString side : {hj("C"), hj("D")})
                            f.post(side, hj("MGTNPL"), hj("PY50(C) NPL Taken Hours"), r.costCentre, QString(),
                                   hoursOf(days, perDay), hj("MGTNPL"), hj("6000"), MissingGlLine(hj("MGTNPL"), side));
                    }
                }
            }
            const std::vector<OvertimeRow> ot = selectOvertime(ctx, QString(), true);
            ui::ProgressScope scope(progress, int(ot.size()), hj("Process PY52 data..."));
            for (const OvertimeRow& r : ot) {
                if (!progress.step())
                    break;
                f.category = r.costCentre;
                f.empCode = r.empCode;
                const QString type = QString::number(r.otType), label = OvertimeTypeLabel(r.otType);
                f.post(hj("D"), hj("ACC_OT"), hj("ACCRUED OT"), r.costCentre, label, r.hours, hj("ACC_OT") + type, hj("6500"),
                       MissingGlLine(hj("ACC_OT"), hj("D")));
                f.post(hj("C"), hj("ACC_OT"), hj("ACCRUED OT"), QString(), QString(), r.hours, hj("ACC_OT"), hj("6500"),
                       MissingGlLine(hj("ACC_OT"), hj("C")));
                f.post(hj("D"), hj("ACC_OT$"), hj("ACCRUED OT$"), r.costCentre, label, r.money, hj("ACC_OT$") + type, hj("6501"),
                       MissingGlLine(hj("ACC_OT$"), hj("D")));
            }
            return FinishContinuedJournal(ctx, f.store);
        },
        true);
}

JournalResult PostCategoryPayDaysJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    StatisticalFrame f(ctx);
    return RunKeepingLines(ctx, f.store, [&] {
        db::Database& db = *ctx.db;
        const HoursADay hoursADay(db, ctx.year);
        db::Query leave(db, QString::fromLatin1(kLeaveByCodeSql));
        static const QStringList unposted{hj("ANNU"), hj("BT"), hj("COURSE"), hj("REQOIL"), hj("REQOIL2"), hj("WFH"),
                                          hj("LIEU_TBL"), hj("REQTBL"), hj("BL"), hj("TBL"), hj("LIEU_OIL"), hj("LIEU_OL2"),
                                          hj("UL")};
        const std::vector<PayDayRow> rows = selectPayDays(
            ctx, ctx.variants.managementPayDaysOnly ? hj("AND EMPSERV.CATEGORY = 'MGT' ")
                                                    : hj("AND EMPSERV.CATEGORY IN ('MGT', 'R&F') "));
        {
            ui::ProgressScope scope(progress, int(rows.size()), hj("Process PY51A data..."));
            for (const PayDayRow& r : rows) {
                if (!progress.step())
                    break;
                f.empCode = r.empCode;
                f.category = groupOf(r.category, r.section, r.costCentre);
                const Money perDay = hoursADay.of(r.payGroup);
                for (const QString side : {hj("C"), hj("D")})
                    f.post(side, hj("REGWORK"), hj("PY51(A)"), r.costCentre, hj("REGULAR WORK HRS"), hoursOf(r.payDays, perDay),
                           hj("REGWORK"), hj("6000"), hj("Unable to locate GL Line : REGWORK DR/CR : ") + side);
                for (const auto& [code, days] : leaveOfMonth(leave, ctx, r.empCode)) {
                    if (unposted.contains(code))
                        continue;
                    const bool npl = code == QLatin1String("NPL");
                    const QString line = npl ? hj("MGTNPL") : hj("MGTOTHLV");
                    for (const QString side : {hj("C"), hj("D")})
                        f.post(side, line, npl ? hj("PY51(A) NPL Taken Hours") : hj("PY51(A) OTHER Leave Taken Hours"),
                               r.costCentre, npl ? QString() : code, hoursOf(days, perDay), npl ? line : code,
                               npl ? hj("7000") : hj("7002"), MissingGlLine(line, side));
                }
            }
        }
        const std::vector<OvertimeRow> ot = selectOvertime(ctx, hj("AND P_DTRXOT.OTTYPE = 1 AND EMPSERV.CATEGORY = 'MGT' "), true);
        ui::ProgressScope scope(progress, int(ot.size()), hj("Process PY51A data..."));
        for (const OvertimeRow& r : ot) {
            if (!progress.step())
                break;
            f.category = r.costCentre;
            f.empCode = r.empCode;
            f.post(hj("D"), hj("MGT_OT1"), hj("OT 1.0 Hours"), r.costCentre, hj("OT 1.0"), r.hours,
                   hj("MGT_OT") + QString::number(r.otType), hj("7500"), MissingGlLine(hj("MGT_OT1"), hj("D")));
            f.post(hj("C"), hj("MGT_OT1"), hj("OT 1.0 Hours"), QString(), QString(), r.hours, hj("MGT_OT1"), hj("7500"),
                   MissingGlLine(hj("MGT_OT1"), hj("C")));
        }
        return FinishJournal(ctx, f.store);
    });
}

} // namespace velto::journal
