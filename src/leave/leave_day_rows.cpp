#include "leave/leave_day_rows.h"

#include "leave/leave_run_setup.h"

#include "common/values/date_routines.h"
#include "leave/leave_setup.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

namespace {

const Money kRowOne = Money::fromUnits(1);
const Money kRowHalf = Money::fromRaw(5000);

QString dayRowPeriodText(QDate d) { return d.toString(QStringLiteral("yyyyMM")); }

QString dayRowTable(DayRowTarget t)
{
    return t == DayRowTarget::TempLeave ? QStringLiteral("TEMPLEAVE") : QStringLiteral("LEAV_TRX");
}

QString dayRowCut(const QString& s, int width) { return s.left(width); }

} // namespace

QString StatusOfApproval(const QString& approval)
{
    if (approval == QLatin1String("Y")) return QStringLiteral("A");
    if (approval == QLatin1String("N")) return QStringLiteral("R");
    if (approval == QLatin1String("Z")) return QStringLiteral("C");
    if (approval == QLatin1String("R") || approval == QLatin1String("W")) return QStringLiteral("W");
    if (approval.isEmpty()) return QStringLiteral("P");
    return QString();
}

LeaveDayRowWriter::LeaveDayRowWriter(const LeaveContext& ctx, ui::Prompt& prompt, const LeaveEmployee& employee,
                                     const LeaveCode& code, const LeaveYears& years)
    : ctx_(ctx), prompt_(prompt), employee_(employee), code_(code), years_(years)
{
    db::Database& db = ctx.database();
    trxHasStatus_ = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("STATUS"));
    trxHasAmPm_ = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("AM_PM"));
    calendar_ = std::make_unique<LeaveCalendar>(ctx, employee, code, LeaveYearRow(), LeaveApplication());
}

LeaveDayRowWriter::~LeaveDayRowWriter() = default;

void LeaveDayRowWriter::holdCareer(const QList<QPair<QDate, Money>>& rows)
{
    career_ = rows;
    careerLoaded_ = true;
}

// ---- leave year and month ----------------------------------------------

LeaveDayRowWriter::YearMonth LeaveDayRowWriter::DayRowLeaveYearMonth(const LeaveApplication& app, QDate date)
{
    const LeaveYearPosition pos = years_.locate(employee_, code_, true, date);
    YearMonth ym;
    ym.leaveYear = pos.period;
    ym.month = common::FinancialMonthNo(dayRowPeriodText(date), pos.startYear, pos.startMonth).toInt();
    ym.year = pos.period.toInt();
    if (IsAnniversaryLeave(pos.prorateMethod, code_)) {
        if (const auto sym = ServiceYearMonthOf(date, SchemeStartDate(employee_).date)) {
            ym.year = sym->year;
            ym.month = sym->month;
            ym.leaveYear = QString::number(sym->year);
        }
    }
    if (code_.varBudget == QLatin1String("C")) {
        ym.year = date.year();
        ym.month = date.month();
    }
    Q_UNUSED(app);
    leaveYear_ = ym.leaveYear;
    return ym;
}

LeaveDayRowWriter::YearMonth LeaveDayRowWriter::HourRowLeaveYearMonth(const LeaveApplication& app, QDate date)
{
    Q_UNUSED(app);
    const LeaveYearPosition pos = years_.locate(employee_, code_, true, date);
    YearMonth ym;
    ym.leaveYear = pos.period;
    ym.month = common::FinancialMonthNo(dayRowPeriodText(date), pos.startYear, pos.startMonth).toInt();
    ym.year = pos.period.toInt();
    if (IsAnniversaryLeave(pos.prorateMethod, code_)) {
        const QDate schemeStart = SchemeStartDate(employee_).date;
        const QDate s = code_.varBudget == QLatin1String("A") ? employee_.hiredDate : schemeStart;
        if (s.isValid()) {
            int year = common::LeaveYearForDate(dayRowPeriodText(date), false, s, QDate()).toInt();
            int month = common::FinancialMonthNo(dayRowPeriodText(date), year, s.month()).toInt();
            const QDate term = employee_.terminationDate;
            if (ctx_.settings.anniversary() && term.isValid() && dayRowPeriodText(date) == dayRowPeriodText(term)
                && term.month() == s.month() && schemeStart.isValid() && term.year() == schemeStart.year() + 1) {
                month = 12;
                year = schemeStart.year();
            } else if (!ctx_.variants().leaveMonthIsCalendarMonth && s.day() != 1 && date.month() == s.month()) {
                if (date.day() >= s.day()) {
                    month = 1;
                } else {
                    month = 12;
                    year -= 1;
                }
            }
            ym.year = year;
            ym.month = month;
            ym.leaveYear = QString::number(year);
        }
    }
    leaveYear_ = ym.leaveYear;
    return ym;
}

// ---- pay period, cycle and type ---------------------------------------

const QList<LeaveDayRowWriter::PayPeriodRow>& LeaveDayRowWriter::groupRows(const QString& group)
{
    auto it = payRows_.find(group);
    if (it != payRows_.end()) return *it;
    auto read = [&] {
        QList<PayPeriodRow> rows;
        db::Query q(ctx_.database(), QStringLiteral("SELECT [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE FROM PGRP_TRX "
                                                    "WHERE PAY_GROUP = :G ORDER BY [YEAR], PERIOD, TOTAL, RID"));
        q.bind(QStringLiteral("G"), group);
        q.open();
        for (; !q.eof(); q.next()) {
            PayPeriodRow r;
            r.year = int(q.integer(QStringLiteral("YEAR")));
            r.period = q.text(QStringLiteral("PERIOD")).trimmed();
            r.start = q.date(QStringLiteral("START_DATE"));
            r.mid = q.date(QStringLiteral("MID_DATE"));
            r.end = q.date(QStringLiteral("END_DATE"));
            rows.append(r);
        }
        return rows;
    };
    return *payRows_.insert(group, ctx_.runSetup ? ctx_.runSetup->payPeriods(group, read) : read());
}

bool LeaveDayRowWriter::groupHasYear(const QString& group, int year)
{
    for (const PayPeriodRow& r : groupRows(group))
        if (r.year == year) return true;
    return false;
}

const LeaveDayRowWriter::PayPeriodRow* LeaveDayRowWriter::findRow(const QString& group, int year,
                                                                  const QString& period)
{
    for (const PayPeriodRow& r : groupRows(group))
        if (r.year == year && r.period == period) return &r;
    return nullptr;
}

QString LeaveDayRowWriter::LeavePeriodOfDate(QDate d)
{
    const QString leave = QStringLiteral("LEAVE");
    QString group;
    int fromYear = 0;
    if (groupHasYear(leave, d.year() - 1)) {
        group = leave;
        fromYear = d.year() - 1;
    } else if (groupHasYear(employee_.payGroup, d.year())) {
        group = employee_.payGroup;
        fromYear = d.year();
    } else {
        prompt_.warning(QStringLiteral("Employee#") + employee_.empNo + QStringLiteral(" Pay Group not found ")
                        + employee_.payGroup);
        return QString();
    }
    for (const PayPeriodRow& r : groupRows(group))
        if (r.year >= fromYear && r.start <= d && d <= r.end) return r.period;
    return QString();
}

QString LeaveDayRowWriter::DayRowPayType(const QString& leaveCode, QDate date, const PayPeriodRow& row,
                                         QString& period)
{
    const PayPeriodRow* leaveRow = findRow(QStringLiteral("LEAVE"), row.year, row.period);
    const PayPeriodRow* groupRow = findRow(employee_.payGroup, row.year, row.period);
    const QDate eL = leaveRow ? leaveRow->end : QDate();
    const QDate sG = groupRow ? groupRow->start : QDate();
    const QDate eG = groupRow ? groupRow->end : QDate();
    const bool lateInLeaveCalendar = eL.isValid() && eG.isValid() && date > eL && date <= eG;

    QString type = QStringLiteral("L");
    bool decided = false;
    if (groupRow && sG.isValid()) {
        if (!careerLoaded_) {
            db::Query q(ctx_.database(), QStringLiteral("SELECT PROGRESSION_DATE, INCREMENT_AMT FROM EMP_PROS WHERE EMP_CODE = :E "
                                                        "AND PROGRESSION_DATE IS NOT NULL ORDER BY PROGRESSION_DATE, RID"));
            q.bind(QStringLiteral("E"), employee_.empNo);
            q.open();
            for (; !q.eof(); q.next())
                career_.append({q.date(QStringLiteral("PROGRESSION_DATE")), q.money(QStringLiteral("INCREMENT_AMT"))});
            careerLoaded_ = true;
        }
        for (const auto& [p, increment] : career_) {
            if (p < sG) continue;
            // The first career row on or after the period's start.
            if (p <= eG && !increment.isZero()) {
                decided = true;
                if (lateInLeaveCalendar) {
                    period = LeavePeriodOfDate(common::NextMonthStart(date));
                    type = QStringLiteral("L");
                } else {
                    type = p <= date ? QStringLiteral("C") : QStringLiteral("N");
                }
            }
            break;
        }
    }
    if (!decided) {
        if (lateInLeaveCalendar) {
            period = LeavePeriodOfDate(common::NextMonthStart(date));
            type = QStringLiteral("L");
        } else {
            type = QStringLiteral("C");
            if (dayRowPeriodText(date) < ctx_.period.editPeriod) type = QStringLiteral("L");
        }
    }
    if (leaveRow && (type == QLatin1String("N") || type == QLatin1String("C")) && row.period > dayRowPeriodText(date))
        type = QStringLiteral("L");
    if (leaveCode == QLatin1String("NPLHOUR") && type == QLatin1String("N")) type = QStringLiteral("L");
    if (sG.isValid() && sG.day() != 1) {
        if (sG <= date && date <= eG) type = QStringLiteral("C");
        else if (date > eG) type = QStringLiteral("L");
    }
    return type;
}

DayRowPeriod LeaveDayRowWriter::AssignDayRowPeriod(const QString& leaveCode, QDate date, const QString& nsMonth)
{
    DayRowPeriod out;
    const QString leave = QStringLiteral("LEAVE");
    QString group;
    int fromYear = 0;
    if (groupHasYear(leave, date.year() - 1)) {
        group = leave;
        fromYear = date.year() - 1;
    } else if (groupHasYear(leave, date.year())) {
        group = leave;
        fromYear = date.year();
    } else if (!employee_.payGroup.isEmpty() && !groupRows(employee_.payGroup).isEmpty()) {
        group = employee_.payGroup;
    } else {
        prompt_.warning(QStringLiteral("Employee#") + employee_.empNo + QStringLiteral(" Pay Group not found ")
                        + employee_.payGroup);
    }
    const PayPeriodRow* row = nullptr;
    if (!group.isEmpty())
        for (const PayPeriodRow& r : groupRows(group))
            if (r.year >= fromYear && r.start <= date && date <= r.end) {
                row = &r;
                break;
            }
    if (!row) {
        prompt_.warning(QStringLiteral("ERR 9002 ") + QStringLiteral("PAYGROUP : %1 is not found in the Pay-Group setup!").arg(group));
        return out;
    }
    out.found = true;
    out.cycle = (row->mid.isValid() && row->mid != row->start && employee_.isSemiMonthly == QLatin1String("T")
                 && date <= row->mid)
        ? QStringLiteral("M")
        : QStringLiteral("E");
    if (!nsMonth.isEmpty() && nsMonth != row->period && leaveCode == ctx_.nsLeaveCode) {
        out.period = nsMonth;
        out.type = QStringLiteral("L");
        return out;
    }
    out.period = row->period;
    out.type = DayRowPayType(leaveCode, date, *row, out.period);
    return out;
}

// ---- writing ------------------------------------------------------------

void LeaveDayRowWriter::writeDayRow(const LeaveApplication& app, DayRowTarget target, QDate date, const YearMonth& ym,
                                    const QString& nsMonth, Money day, std::optional<Money> hour, bool hourRow)
{
    db::Database& db = ctx_.database();
    const QString table = dayRowTable(target);
    const bool temp = target == DayRowTarget::TempLeave;
    const bool hasStatus = temp || trxHasStatus_;
    const bool hasAmPm = temp || trxHasAmPm_;
    const QString approval = app.dayRowApproval();

    const auto found = existing_.constFind(date);
    const db::Value rid = found == existing_.constEnd() ? db::Value() : db::Value(*found);
    const DayRowPeriod p = AssignDayRowPeriod(app.leaveCode, date, nsMonth);
    // A day the pay calendars do not cover keeps what it had (nothing on a
    // new row) and the type "C".
    QString amPm;
    if (hourRow || app.day < kRowOne) amPm = app.ampm;

    QList<QPair<QString, db::Value>> cols{
        {QStringLiteral("LEAVE_CODE"), app.leaveCode},
        {QStringLiteral("EMPCODE"), employee_.empNo},
        {QStringLiteral("DATE"), date},
        {QStringLiteral("YEAR"), ym.year},
        {QStringLiteral("MONTH"), temp ? db::Value(QStringLiteral("%1").arg(ym.month, 2, 10, QLatin1Char('0')))
                                       : db::Value(ym.month)},
        {QStringLiteral("C_L_TYPE"), p.found ? p.type : QStringLiteral("C")},
        {QStringLiteral("APPROVED"), approval},
        {QStringLiteral("ID"), app.id},
        {QStringLiteral("DAY"), day},
    };
    if (hasStatus) cols.append({QStringLiteral("STATUS"), StatusOfApproval(approval)});
    if (p.found) {
        cols.append({QStringLiteral("PERIOD"), p.period});
        cols.append({QStringLiteral("CYCLE"), p.cycle});
    }
    if (hasAmPm) cols.append({QStringLiteral("AM_PM"), amPm});
    if (hour) cols.append({QStringLiteral("HOUR"), *hour});
    if (temp && !hourRow) {
        cols.append({QStringLiteral("FINPERIOD"), ym.leaveYear});
        cols.append({QStringLiteral("OTHERCODE"), QStringLiteral("NPL")});
    }

    QStringList names, params, sets;
    db::Query q(db);
    for (int i = 0; i < cols.size(); ++i) {
        const QString pn = QStringLiteral("P%1").arg(i);
        names << QStringLiteral("[%1]").arg(cols[i].first);
        params << QLatin1Char(':') + pn;
        sets << QStringLiteral("[%1] = :%2").arg(cols[i].first, pn);
    }
    if (rid.isNull()) {
        q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                      params.join(QLatin1Char(','))));
    } else {
        q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE RID = :RID").arg(table, sets.join(QLatin1Char(','))));
        q.bind(QStringLiteral("RID"), rid);
    }
    for (int i = 0; i < cols.size(); ++i) q.bind(QStringLiteral("P%1").arg(i), cols[i].second);
    q.exec();
    written_.append({date, ym.year, ym.month});
}

void LeaveDayRowWriter::loadExisting(const LeaveApplication& app, DayRowTarget target)
{
    existing_.clear();
    db::Query q(ctx_.database(), QStringLiteral("SELECT RID, [DATE] FROM %1 WHERE ID = :I AND LEAVE_CODE = :C AND EMPCODE = :E "
                                                "ORDER BY RID").arg(dayRowTable(target)));
    q.bind(QStringLiteral("I"), app.id);
    q.bind(QStringLiteral("C"), app.leaveCode);
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.open();
    for (; !q.eof(); q.next())
        if (!existing_.contains(q.date(QStringLiteral("DATE"))))
            existing_.insert(q.date(QStringLiteral("DATE")), q.integer(QStringLiteral("RID")));
}

void LeaveDayRowWriter::MarkApplicationRowsUnapproved(const LeaveApplication& app)
{
    db::Query::run(ctx_.database(), QStringLiteral("UPDATE LEAV_TRX SET APPROVED = 'N' WHERE ID = :I AND LEAVE_CODE = :C "
                                                   "AND EMPCODE = :E"),
                   {{QStringLiteral("I"), app.id}, {QStringLiteral("C"), app.leaveCode}, {QStringLiteral("E"), employee_.empNo}});
}

void LeaveDayRowWriter::ConsumeLieuBalance(LeaveApplication& app, Money amount, QDate day, const DayRowOptions& options,
                                           DayRowResult& result)
{
    db::Database& db = ctx_.database();
    // Only approved lieu records ("Y", "A") pay for leave: "N" and "Z"
    // records are not counted anywhere else either.
    db::Query q(db, QStringLiteral("SELECT RID, ID, LEAVE_DATE, EXPIRED_DATE, LVDAY, LVHOUR, TAKEN, BALANCE, REMARKS FROM EMPLIEU "
                                   "WHERE EMP_NO = :E AND LEAVE_CODE = :C AND APPROVAL IN ('Y', 'A') "
                                   "ORDER BY LEAVE_DATE, RID"));
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.bind(QStringLiteral("C"), app.leaveCode);
    q.open();
    struct LieuRecord {
        db::Value rid;
        qint64 id;
        QDate leaveDate, expired;
        Money lvDay, lvHour, taken, balance;
        QString remarks;
    };
    QList<LieuRecord> recs;
    for (; !q.eof(); q.next())
        recs.append({q.value(QStringLiteral("RID")), q.integer(QStringLiteral("ID")), q.date(QStringLiteral("LEAVE_DATE")),
                     q.date(QStringLiteral("EXPIRED_DATE")), q.money(QStringLiteral("LVDAY")), q.money(QStringLiteral("LVHOUR")),
                     q.money(QStringLiteral("TAKEN")), q.money(QStringLiteral("BALANCE")),
                     q.text(QStringLiteral("REMARKS")).trimmed()});
    q.close();

    Money a = amount;
    for (LieuRecord& r : recs) {
        if (a.isZero()) break;
        if (r.balance.isZero() || r.leaveDate > app.startDate || (r.expired.isValid() && r.expired < day)) continue;
        Money used;
        if (r.balance >= a) {
            r.taken += a;
            used = a;
            a = Money();
        } else {
            r.taken += r.balance;
            used = r.balance;
            a -= r.balance;
        }
        r.balance = r.lvDay + r.lvHour - r.taken;
        db::Query::run(db, QStringLiteral("UPDATE EMPLIEU SET TAKEN = :T, BALANCE = :B WHERE RID = :R"),
                       {{QStringLiteral("T"), r.taken.toDouble()}, {QStringLiteral("B"), r.balance.toDouble()},
                        {QStringLiteral("R"), r.rid}});
        const db::Value link = db::Query::scalar(db, QStringLiteral("SELECT RID FROM LIEUTRX1 WHERE EMP_NO = :E AND LEAVE_CODE = :C "
                                                                    "AND TRX_DATE = :D AND TRXID = :T AND ID = :I"),
                                                 {{QStringLiteral("E"), employee_.empNo}, {QStringLiteral("C"), app.leaveCode},
                                                  {QStringLiteral("D"), day}, {QStringLiteral("T"), app.id},
                                                  {QStringLiteral("I"), r.id}});
        if (link.isNull())
            db::Query::run(db, QStringLiteral("INSERT INTO LIEUTRX1 (EMP_NO, LEAVE_CODE, TRX_DATE, TRXID, ID, TRXDAY) "
                                              "VALUES (:E, :C, :D, :T, :I, :U)"),
                           {{QStringLiteral("E"), employee_.empNo}, {QStringLiteral("C"), app.leaveCode},
                            {QStringLiteral("D"), day}, {QStringLiteral("T"), app.id}, {QStringLiteral("I"), r.id},
                            {QStringLiteral("U"), used.toDouble()}});
        else
            db::Query::run(db, QStringLiteral("UPDATE LIEUTRX1 SET TRXDAY = :U WHERE RID = :R"),
                           {{QStringLiteral("U"), used.toDouble()}, {QStringLiteral("R"), link}});
        if (!options.manualReason) {
            if (options.lieuRemarks)
                app.remarks = dayRowCut(app.remarks + QLatin1Char(' ') + r.remarks + QLatin1Char(' '), 40);
            app.reference = dayRowCut(app.reference + QLatin1Char(' ') + r.leaveDate.toString(QStringLiteral("dd/MM/yyyy"))
                                      + QLatin1Char(' '),
                                  40);
            result.applicationChanged = true;
        }
    }
    // Leave paid from lieu days that are not there would be leave for
    // nothing: refuse rather than drop the rest.
    if (a > Money())
        throw DayRowRefused(QStringLiteral("Not enough off-in-lieu balance for ") + app.leaveCode + QStringLiteral(" on ")
                            + day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" : short by ") + a.toString(2));
}

void LeaveDayRowWriter::WriteHourRow(const LeaveApplication& app, DayRowTarget target, QDate date, Money hours,
                                     DayRowResult& result, bool addToTotal)
{
    const YearMonth ym = HourRowLeaveYearMonth(app, date);
    writeDayRow(app, target, date, ym, QString(), Money(), hours, true);
    result.dayTotalSet = true;
    result.dayTotal = addToTotal ? result.dayTotal + hours : hours;
    result.written = true;
}

void LeaveDayRowWriter::WriteHourRows(LeaveApplication& app, DayRowTarget target, DayRowResult& result)
{
    result.dayTotalSet = true;
    result.dayTotal = Money();
    // Hours go day by day at the pay group's hours per day; the end date
    // takes what is left, and a range with more working days than the hours
    // cover writes no row once they are used up.
    Money left = app.hour;
    const Money perDay = employee_.hoursPerDay;
    for (QDate d = app.startDate; d.isValid() && d <= app.endDate; d = d.addDays(1)) {
        const std::optional<QString> work = calendar_->calendarCode(d);
        if (!work)
            throw DayRowRefused(d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Unable to Locate Employee's calendar!"));
        if (!employee_.shiftWorkerForLeave()) {
            if (calendar_->StateCalendarDayType(*work, d) == QLatin1String("O") || calendar_->IsLeaveHoliday(d)) continue;
        }
        if (left <= Money()) break;
        const Money hours = d == app.endDate ? left : std::min(perDay, left);
        WriteHourRow(app, target, d, hours, result, false);
        left -= hours;
    }
}

void LeaveDayRowWriter::WriteHourRowsPerWorkingDay(LeaveApplication& app, DayRowTarget target, DayRowResult& result)
{
    result.dayTotalSet = true;
    result.dayTotal = Money();
    const Money perRow = app.startDate == app.endDate ? app.hour : employee_.hoursPerDay;
    Money total;
    for (QDate d = app.startDate; d.isValid() && d <= app.endDate; d = d.addDays(1)) {
        const std::optional<QString> work = calendar_->calendarCode(d);
        if (!work)
            throw DayRowRefused(d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Unable to Locate Employee's calendar!"));
        if (calendar_->StateCalendarDayType(*work, d) == QLatin1String("O")) continue;
        if (!employee_.shiftWorkerForLeave() && calendar_->IsLeaveHoliday(d)) continue;
        WriteHourRow(app, target, d, perRow, result, true);
        total += perRow;
    }
    result.hoursWrittenSet = true;
    result.hoursWritten = total;
}

DayRowResult LeaveDayRowWriter::Save_Lv_record(LeaveApplication& app, DayRowTarget target, bool rebuild,
                                               const DayRowOptions& options)
{
    written_.clear();
    DayRowResult result = writeRows(app, target, rebuild, options);
    result.rows = std::move(written_);
    written_.clear();
    return result;
}

DayRowResult LeaveDayRowWriter::writeRows(LeaveApplication& app, DayRowTarget target, bool rebuild,
                                          const DayRowOptions& options)
{
    DayRowResult result;
    const LeaveYearPosition startYear = years_.locate(employee_, code_, true, app.startDate);
    calendar_->setApplication(app);
    calendar_->setLeaveYear(startYear.row);
    calendar_->preload(app.startDate, app.endDate);
    if (options.newApplication)
        existing_.clear();
    else
        loadExisting(app, target);
    calendar_->setHolidayCountFlag(calendar_->CountHolidaysInLeave(app.leaveCode, app.startDate, app.endDate) > 0);
    int allowance = code_.satNum > 0 ? calendar_->RemainingHalfSaturdays() : 0;

    const bool perWorkingDay = ctx_.variants().hourLeavePerWorkingDay;
    if (perWorkingDay && code_.hours()) {
        WriteHourRowsPerWorkingDay(app, target, result);
        result.written = true;
        result.leaveYear = leaveYear_;
        return result;
    }
    Money remaining = app.day + HoursToDays(app.hour, code_, app.leaveCode, employee_.hoursPerDay);
    if (app.leaveCode == QLatin1String("NPLHOUR")) {
        WriteHourRow(app, target, app.startDate, app.hour, result, false);
        result.written = true;
        result.leaveYear = leaveYear_;
        return result;
    }
    if (code_.hours()) {
        WriteHourRows(app, target, result);
        if (IsLieuCode(app.leaveCode) && !rebuild && app.approved == QLatin1String("Y")) {
            const QDate last = db::Query::scalar(ctx_.database(),
                                                 QStringLiteral("SELECT MAX([DATE]) FROM %1 WHERE ID = :I AND EMPCODE = :E "
                                                                "AND LEAVE_CODE = :C").arg(dayRowTable(target)),
                                                 {{QStringLiteral("I"), app.id}, {QStringLiteral("E"), employee_.empNo},
                                                  {QStringLiteral("C"), app.leaveCode}})
                                   .asDate();
            ConsumeLieuBalance(app, app.hour, last.isValid() ? last : app.startDate, options, result);
        }
        result.written = true;
        result.leaveYear = leaveYear_;
        return result;
    }

    if (rebuild && target == DayRowTarget::LeaveTrx) MarkApplicationRowsUnapproved(app);
    const QString nsMonth = app.leaveCode == ctx_.nsLeaveCode ? dayRowPeriodText(app.endDate) : QString();
    const bool working = code_.method == QLatin1String("W");
    const Money applied = remaining;
    for (QDate d = app.startDate; d.isValid() && d <= app.endDate && remaining > Money(); d = d.addDays(1)) {
        const YearMonth ym = DayRowLeaveYearMonth(app, d);
        Money v = kRowOne;
        if (working) {
            if (calendar_->IsLeaveHoliday(d) && app.leaveCode != ctx_.nsLeaveCode) continue;
            if (!employee_.shiftWorkerForLeave()) {
                const std::optional<QString> work = calendar_->calendarCode(d);
                if (!work) throw DayRowRefused(LeaveCalendar::calendarMessage(employee_.empNo, d));
                const QString type = calendar_->StateCalendarDayType(*work, d);
                if (type == QLatin1String("F")) v = kRowOne;
                else if (type == QLatin1String("H")) v = calendar_->halfDayWeight(d, allowance);
                else continue;   // off days, and work codes that are no working day
            }
        }
        Money day;
        if (d < app.endDate) {
            day = std::min(v, remaining);
        } else {
            // The end date takes the rest, but never more than the day holds.
            if (remaining > v)
                throw DayRowRefused(QStringLiteral("Leave days applied (%1) are more than the leave days from %2 to %3.")
                                        .arg(applied.toString(2), app.startDate.toString(QStringLiteral("dd/MM/yyyy")),
                                             app.endDate.toString(QStringLiteral("dd/MM/yyyy"))));
            day = remaining;
        }
        writeDayRow(app, target, d, ym, nsMonth, day, std::nullopt, false);
        if (IsLieuCode(app.leaveCode) && !rebuild && app.approved == QLatin1String("Y"))
            ConsumeLieuBalance(app, day, d, options, result);
        remaining -= v;
        result.written = true;
    }
    if (remaining > Money())
        throw DayRowRefused(QStringLiteral("Leave days applied (%1) are more than the leave days from %2 to %3.")
                                .arg(applied.toString(2), app.startDate.toString(QStringLiteral("dd/MM/yyyy")),
                                     app.endDate.toString(QStringLiteral("dd/MM/yyyy"))));
    result.leaveYear = leaveYear_;
    return result;
}

} // namespace velto::leave
