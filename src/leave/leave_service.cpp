#include "leave/leave_service.h"

#include "common/audit/audit.h"
#include "leave/family_leave_rules.h"
#include "leave/leave_calendar.h"
#include "leave/leave_day_rows.h"
#include "leave/leave_overlap.h"
#include "leave/leave_record_log.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <algorithm>
#include <tuple>

namespace velto::leave {

namespace {

// Ends a save quietly: a question was answered No or a check already spoke.
struct LeaveSaveStop {};

[[noreturn]] void refuseSave(const QString& message)
{
    throw Error(message);
}

QString serviceDateText(QDate d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool askSaveQuestion(ui::Prompt& prompt, const QString& text)
{
    return prompt.ask(text, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) == ui::Button::Yes;
}

// The steps' view of one save or removal, however it ends.
class StepsChange {
public:
    explicit StepsChange(LeaveRecordSteps& steps) : steps_(steps) { steps_.beginChange(); }
    ~StepsChange() { steps_.endChange(); }
    StepsChange(const StepsChange&) = delete;
    StepsChange& operator=(const StepsChange&) = delete;

private:
    LeaveRecordSteps& steps_;
};

struct DayRowSpan {
    bool any = false;
    QString firstYear, lastYear;
    QString firstMonth;
    QDate lastDate;
};

} // namespace

LeaveService::LeaveService(const LeaveContext& ctx, LeaveRecordSteps& steps, ui::Prompt& prompt, LeaveEntitlementHook* engine)
    : ctx_(ctx), steps_(steps), prompt_(prompt), engine_(engine)
{
}

LeaveApplication LeaveService::newApplication(const QString& empNo, const QString& quickFilterCode, QDate today) const
{
    if (ctx_.isLocked(empNo))
        throw Error(QStringLiteral("Create Record is denied by access control !"));
    LeaveApplication a;
    a.empCode = empNo;
    a.leaveCode = quickFilterCode.isEmpty() ? QStringLiteral("ANNU") : quickFilterCode;
    // Leave asked for on a rest day or a holiday counts nothing: the form
    // starts on a day the employee works.
    if (!today.isValid())
        today = QDate::currentDate();
    const LeaveEmployee employee = LeaveEmployee::load(ctx_, empNo);
    LeaveCalendar calendar(ctx_, employee, LeaveCode::load(ctx_, a.leaveCode), LeaveYearRow{}, a);
    a.startDate = calendar.NextWorkingDay(today);
    a.endDate = a.startDate;
    a.approved = QStringLiteral("Y");
    a.year = a.startDate.toString(QStringLiteral("yyyy"));
    return a;
}

LeaveEditStart LeaveService::startNew() const
{
    return LeaveEditStart{};
}

LeaveEditStart LeaveService::startEdit(const LeaveApplication& stored)
{
    if (ctx_.isLocked(stored.empCode))
        throw Error(QStringLiteral("Edit record is denied by access control !"));
    LeaveEditStart e;
    e.isNew = false;
    e.leaveCode = stored.leaveCode;
    e.approval = stored.approved;
    e.oldStart = stored.startDate;
    e.oldEnd = stored.endDate;
    e.stored = stored;
    LeaveRuleInputs in;
    in.ctx = &ctx_;
    in.hoursPerDay = steps_.hoursPerDay(stored.empCode);
    e.days = stored.day + in.hoursToDays(stored.hour);
    if (ctx_.keepsOutsideLeaveLog())
        StoreTempData(ctx_, stored);
    if (!ReadLeaveCodeRow(ctx_, stored.leaveCode).found)
        throw Error(QStringLiteral("Unable to locate Leave Code! :") + stored.leaveCode);
    return e;
}

LeaveApplication LeaveService::load(qint64 autoInc) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM EMPLEAVE WHERE AUTOINC = :A"));
    q.bind(QStringLiteral("A"), autoInc);
    q.open();
    if (q.eof())
        throw Error(QStringLiteral("Leave application not found."));
    return LeaveApplication::fromQuery(q);
}

LeaveRuleInputs LeaveService::ruleInputs(const LeaveApplication& app, const LeaveEditStart& edit)
{
    LeaveRuleInputs in;
    in.ctx = &ctx_;
    in.app = app;
    in.code = ReadLeaveCodeRow(ctx_, app.leaveCode);
    in.year = steps_.leaveYearOf(app);
    in.serviceStart = steps_.serviceStart(app.empCode);
    in.hoursPerDay = steps_.hoursPerDay(app.empCode);
    in.editStartDays = edit.isNew ? Money() : edit.days;
    db::Query e(ctx_.database(), QStringLiteral("SELECT FUND_LEVY, HIRED_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
    e.bind(QStringLiteral("E"), app.empCode);
    e.open();
    if (!e.eof()) {
        in.fundLevy = e.text(QStringLiteral("FUND_LEVY")).trimmed();
        in.hiredDate = e.date(QStringLiteral("HIRED_DATE"));
    }
    return in;
}

// ---- the application row -----------------------------------------------------

void LeaveService::writeApplication(LeaveApplication& app, bool insert, bool idLater)
{
    db::Database& db = ctx_.database();
    QList<std::pair<QString, db::Value>> v{
        {QStringLiteral("EMPCODE"), app.empCode},       {QStringLiteral("LEAVE_CODE"), app.leaveCode},
        {QStringLiteral("START_DATE"), app.startDate},  {QStringLiteral("END_DATE"), app.endDate},
        {QStringLiteral("DAY"), app.day},               {QStringLiteral("HOUR"), app.hour},
        {QStringLiteral("AMPM"), app.ampm},             {QStringLiteral("APRROVED"), app.approved},
        {QStringLiteral("REMARKS"), app.remarks},       {QStringLiteral("REFERENCE"), app.reference},
        {QStringLiteral("MATE"), app.mate},             {QStringLiteral("PERIOD"), app.period},
        {QStringLiteral("YEAR"), app.year},             {QStringLiteral("MONTH"), app.month},
        {QStringLiteral("SEND_WHO"), app.sendWho},      {QStringLiteral("APPLIER"), app.applier}};
    // Older companies may lack these; a missing one is neither read nor written.
    auto optional = [&](const char* column, const db::Value& value) {
        if (db.columnExists(QStringLiteral("EMPLEAVE"), QLatin1String(column)))
            v.append({QLatin1String(column), value});
    };
    optional("STATUS", app.status);
    optional("MODIFIED_DATE", app.modifiedDate);
    optional("TIMEIN", app.timeIn.isValid() ? db::Value(app.timeIn) : db::Value());
    optional("TIMEOUT", app.timeOut.isValid() ? db::Value(app.timeOut) : db::Value());
    if (insert) {
        // Text is stored as the cursor stores it: without trailing blanks,
        // cut to the column's width.
        const db::TableDef* def = db::Catalogue::instance().find(QStringLiteral("EMPLEAVE"));
        QStringList columns, params;
        for (int i = 0; i < v.size(); ++i) {
            columns << QLatin1Char('[') + v[i].first + QLatin1Char(']');
            params << QStringLiteral(":P") + QString::number(i);
            const db::ColumnDef* c = def ? def->column(v[i].first) : nullptr;
            if (c && c->type == 'C' && !v[i].second.isNull()) {
                QString text = v[i].second.asString();
                if (c->width > 0 && text.size() > c->width)
                    text.truncate(c->width);
                while (text.endsWith(u' '))
                    text.chop(1);
                v[i].second = text;
            }
        }
        // The new row's own number becomes its ID. PostgreSQL numbers the
        // row as it inserts it; on SQLite the insert takes the number its
        // numbering trigger would give (the highest plus one) itself, for
        // the counter and the ID at once, so the row is written once.
        if (db.hasLastInsertRid()) {
            columns << QStringLiteral("[AUTOINC]") << QStringLiteral("[ID]");
            const QString next = QStringLiteral("(SELECT COALESCE(MAX(AUTOINC), 0) + 1 FROM EMPLEAVE)");
            params << next << next;
        }
        const QString sql = QStringLiteral("INSERT INTO EMPLEAVE (%1) VALUES (%2)").arg(columns.join(u','), params.join(u','));
        db::Query add(db, db.hasLastInsertRid() ? sql + QStringLiteral(" RETURNING AUTOINC") : sql + QStringLiteral(" RETURNING RID, AUTOINC"));
        for (int i = 0; i < v.size(); ++i)
            add.bind(QStringLiteral("P") + QString::number(i), v[i].second);
        if (db.hasLastInsertRid()) {
            add.open();
            app.autoInc = add.value(0).asInt();
            add.close();
        } else {
            add.open();
            const qint64 rid = add.value(0).asInt();
            app.autoInc = add.value(1).asInt();
            add.close();
            if (!idLater)
                db::Query::write(db, QStringLiteral("UPDATE EMPLEAVE SET ID = :I WHERE RID = :R"),
                               {{QStringLiteral("I"), app.autoInc}, {QStringLiteral("R"), rid}});
        }
        app.id = app.autoInc;
        return;
    }
    QStringList sets;
    for (int i = 0; i < v.size(); ++i)
        sets << QLatin1Char('[') + v[i].first + QStringLiteral("] = :P") + QString::number(i);
    db::Query u(db, QStringLiteral("UPDATE EMPLEAVE SET %1, ID = :ID WHERE AUTOINC = :A").arg(sets.join(u',')));
    for (int i = 0; i < v.size(); ++i)
        u.bind(QStringLiteral("P") + QString::number(i), v[i].second);
    u.bind(QStringLiteral("ID"), app.id);
    u.bind(QStringLiteral("A"), app.autoInc);
    u.exec();
}

void LeaveService::postApplication(LeaveApplication& app, const LeaveEditStart& edit, bool insert)
{
    CompleteLeavePosting(ctx_, app, ReadLeaveCodeRow(ctx_, app.leaveCode).method);
    AuditLeaveRecordChange(ctx_, insert ? LeavePostKind::Insert : LeavePostKind::Edit, edit.stored, app,
                           steps_.heldEmployee(app.empCode));
    writeApplication(app, false);
}

// ---- day rows -------------------------------------------------------------------

void LeaveService::deleteDayRows(const LeaveApplication& app, const QString& codeAtStart, QDate from, QDate to,
                                 const QString& keepApproval, bool keepWhenPossible, QStringList* years, QDate keepFrom,
                                 QDate keepTo)
{
    db::Database& db = ctx_.database();
    if (IsLieuCode(codeAtStart)) {
        // The lieu days this application consumed go back to their records.
        db::Query links(db, QStringLiteral("SELECT RID, ID, TRXDAY FROM LIEUTRX1 WHERE EMP_NO = :E AND LEAVE_CODE = :C "
                                           "AND TRXID = :T ORDER BY RID"));
        links.bind(QStringLiteral("E"), app.empCode);
        links.bind(QStringLiteral("C"), codeAtStart);
        links.bind(QStringLiteral("T"), app.id);
        QList<std::tuple<qint64, qint64, Money>> found;
        for (links.open(); !links.eof(); links.next())
            found.append({links.integer(QStringLiteral("RID")), links.integer(QStringLiteral("ID")),
                          links.money(QStringLiteral("TRXDAY"))});
        links.close();
        for (const auto& [rid, lieuId, trxDay] : found) {
            const int n = db::Query::run(db, QStringLiteral("UPDATE EMPLIEU SET TAKEN = TAKEN - :T, BALANCE = LVDAY + LVHOUR - "
                                                            "(TAKEN - :T) WHERE ID = :I"),
                                         {{QStringLiteral("T"), trxDay}, {QStringLiteral("I"), lieuId}});
            if (n == 0)
                prompt_.warning(QStringLiteral("Unable to locate EMPLIEU record. TRXID ") + QString::number(lieuId));
            db::Query::run(db, QStringLiteral("DELETE FROM LIEUTRX1 WHERE RID = :R"), {{QStringLiteral("R"), rid}});
        }
    }
    db::Query rows(db, QStringLiteral("SELECT RID, [DATE], [YEAR] FROM LEAV_TRX WHERE ID = :I AND EMPCODE = :E "
                                      "ORDER BY [DATE], RID"));
    rows.bind(QStringLiteral("I"), app.id);
    rows.bind(QStringLiteral("E"), app.empCode);
    struct Row {
        qint64 rid;
        QDate date;
        QString year;
    };
    QList<Row> all;
    for (rows.open(); !rows.eof(); rows.next())
        all.append({rows.integer(QStringLiteral("RID")), rows.date(QStringLiteral("DATE")), rows.text(QStringLiteral("YEAR"))});
    rows.close();
    for (const Row& r : all) {
        if (from.isValid() && r.date < from) {
            prompt_.warning(QStringLiteral("Error Code 901. Record is skipped!"));
            continue;
        }
        if (to.isValid() && r.date > to) {
            prompt_.warning(QStringLiteral("Error Code 901. Record is skipped!"));
            break;
        }
        if (years && !years->contains(r.year))
            years->append(r.year);
        // A row the application no longer covers would linger as a leave
        // day of nobody's; only the days still applied for keep their row.
        if (keepWhenPossible && keepApproval != QLatin1String("Y") && app.leaveCode == codeAtStart && r.date >= keepFrom
            && r.date <= keepTo) {
            db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET APPROVED = :A WHERE RID = :R"),
                           {{QStringLiteral("A"), keepApproval}, {QStringLiteral("R"), r.rid}});
            continue;
        }
        DeleteDayRow(ctx_, r.rid);
    }
}

void LeaveService::recomputeYearsOfRows(const LeaveApplication& app)
{
    steps_.recomputeLedgerOfRows(app);
}

void LeaveService::takeBackOldRows(const LeaveApplication& old, const LeaveApplication& now)
{
    if (ctx_.keepsOutsideLeaveLog())
        UpdateLeaveLog(ctx_, old, true);
    steps_.recomputeLedgerOfRows(old);
    QStringList years;
    LeaveApplication current = old;
    current.approved = now.approved;
    current.leaveCode = now.leaveCode;
    deleteDayRows(current, old.leaveCode, old.startDate, old.endDate, now.approved, true, &years, now.startDate, now.endDate);
    for (const QString& y : years)
        if (!y.isEmpty())
            steps_.recomputeLedger(old.empCode, old.leaveCode, y);
}

void LeaveService::balanceWarnings(const LeaveApplication& app, const LeaveYearPlace& year)
{
    db::Database& db = ctx_.database();
    if (!HasEntitlementRow(db, app.empCode, year.leaveYear, app.leaveCode))
        return;
    if (const auto end = ReadLedgerRow(db, year.leaveYear, app.empCode, app.leaveCode, year.ledgerYear, QStringLiteral("12"));
        end && end->txBalance < Money())
        prompt_.warning(QStringLiteral("Employee Leave balance as at Period 12 is negative ") + end->txBalance.toString(2)
                        + QStringLiteral("days"));
    if (const auto now = ReadLedgerRow(db, year.leaveYear, app.empCode, app.leaveCode, year.ledgerYear, year.ledgerMonth);
        now && now->txBalance < Money())
        prompt_.warning(QStringLiteral("Current month Leave balance is negative ") + now->txBalance.toString(2)
                        + QStringLiteral("days"));
}

namespace {

DayRowSpan spanOfDayRows(db::Database& db, const LeaveApplication& app)
{
    DayRowSpan s;
    db::Query q(db, QStringLiteral("SELECT [DATE], [YEAR], [MONTH] FROM LEAV_TRX WHERE LEAVE_CODE = :C AND EMPCODE = :E "
                                   "AND ID = :I ORDER BY [DATE], RID"));
    q.bind(QStringLiteral("C"), app.leaveCode);
    q.bind(QStringLiteral("E"), app.empCode);
    q.bind(QStringLiteral("I"), app.id);
    for (q.open(); !q.eof(); q.next()) {
        if (!s.any) {
            s.firstYear = q.text(QStringLiteral("YEAR"));
            s.firstMonth = QStringLiteral("%1").arg(q.integer(QStringLiteral("MONTH")), 2, 10, QLatin1Char('0'));
        }
        s.any = true;
        s.lastYear = q.text(QStringLiteral("YEAR"));
        s.lastDate = q.date(QStringLiteral("DATE"));
    }
    return s;
}

DayRowSpan spanOfWrittenRows(const QList<WrittenDayRow>& rows)
{
    DayRowSpan s;
    if (rows.isEmpty())
        return s;
    s.any = true;
    s.firstYear = QString::number(rows.first().year);
    s.firstMonth = QStringLiteral("%1").arg(rows.first().month, 2, 10, QLatin1Char('0'));
    s.lastYear = QString::number(rows.last().year);
    s.lastDate = rows.last().date;
    return s;
}

} // namespace

void LeaveService::closeFromDayRows(LeaveApplication& app, const DayRowResult& written)
{
    if (written.hoursWrittenSet)
        app.hour = written.hoursWritten;
    const DayRowSpan span = spanOfWrittenRows(written.rows);
    if (span.any) {
        app.year = span.firstYear;
        app.month = span.firstMonth;
        if (!IsHourMethod(ReadLeaveCodeRow(ctx_, app.leaveCode).method))
            app.endDate = span.lastDate;
    }
    // One write for the number, what the day rows decided and what lieu
    // consumption changed; by the employee too, as AUTOINC alone has no
    // index on every engine.
    db::Query::write(ctx_.database(), QStringLiteral("UPDATE EMPLEAVE SET ID = :I, [YEAR] = :Y, [MONTH] = :M, END_DATE = :E, "
                                                   "REMARKS = :R, REFERENCE = :F, [HOUR] = :H "
                                                   "WHERE EMPCODE = :EMP AND AUTOINC = :A"),
                   {{QStringLiteral("I"), app.id}, {QStringLiteral("Y"), app.year}, {QStringLiteral("M"), app.month},
                    {QStringLiteral("E"), app.endDate}, {QStringLiteral("R"), app.remarks},
                    {QStringLiteral("F"), app.reference}, {QStringLiteral("H"), app.hour},
                    {QStringLiteral("EMP"), app.empCode}, {QStringLiteral("A"), app.autoInc}});
}

// The application takes YEAR and MONTH of its first day row and, unless it
// is counted in hours, END_DATE of its last.
void LeaveService::closeApplication(LeaveApplication& app)
{
    const DayRowSpan span = spanOfDayRows(ctx_.database(), app);
    if (!span.any)
        return;
    app.year = span.firstYear;
    app.month = span.firstMonth;
    if (!IsHourMethod(ReadLeaveCodeRow(ctx_, app.leaveCode).method))
        app.endDate = span.lastDate;
    // By the employee too: AUTOINC alone has no index on every engine.
    db::Query::write(ctx_.database(), QStringLiteral("UPDATE EMPLEAVE SET [YEAR] = :Y, [MONTH] = :M, END_DATE = :E "
                                                   "WHERE EMPCODE = :EMP AND AUTOINC = :A"),
                   {{QStringLiteral("Y"), app.year}, {QStringLiteral("M"), app.month}, {QStringLiteral("E"), app.endDate},
                    {QStringLiteral("EMP"), app.empCode}, {QStringLiteral("A"), app.autoInc}});
}

// ---- the unchanged approval ----------------------------------------------------

bool LeaveService::approveUnchanged(LeaveApplication& app, const LeaveEditStart& edit)
{
    if (edit.isNew || app.leaveCode != edit.leaveCode || app.startDate != edit.stored.startDate
        || app.endDate != edit.stored.endDate || app.day != edit.stored.day || !edit.approval.isEmpty()
        || app.approved != QLatin1String("Y"))
        return false;
    db::Database& db = ctx_.database();
    if (ctx_.keepsOutsideLeaveLog())
        UpdateLeaveLog(ctx_, edit.stored, true);
    steps_.writeDayRows(app, false, false);
    const int found = db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET APPROVED = 'Y' WHERE LEAVE_CODE = :C AND EMPCODE = :E "
                                                        "AND [DATE] >= :D1 AND [DATE] <= :D2 AND ID = :I"),
                                     {{QStringLiteral("C"), app.leaveCode}, {QStringLiteral("E"), app.empCode},
                                      {QStringLiteral("D1"), app.startDate}, {QStringLiteral("D2"), app.endDate},
                                      {QStringLiteral("I"), app.id}});
    if (found == 0) {
        prompt_.warning(QStringLiteral("Error 8009. Leave record not tally with the detailed record!"));
        return false;
    }
    recomputeYearsOfRows(app);
    postApplication(app, edit, false);
    closeApplication(app);
    if (ctx_.keepsOutsideLeaveLog())
        UpdateLeaveLog(ctx_, app, false);
    steps_.syncStatus(app);
    return true;
}

// ---- the conversion of excess days to no-pay leave ------------------------------

bool LeaveService::convertToNoPay(LeaveApplication& app, const LeaveEditStart& edit, const LeaveRuleInputs& in)
{
    const QString& code = app.leaveCode;
    if ((code != QLatin1String("ANNU") && code != QLatin1String("SICK") && code != QLatin1String("HOSP"))
        || ctx_.variants().hourLeavePerWorkingDay
        || IsHourMethod(in.code.method))
        return false;
    db::Database& db = ctx_.database();
    const std::initializer_list<std::pair<QString, db::Value>> key{
        {QStringLiteral("E"), app.empCode}, {QStringLiteral("C"), code}, {QStringLiteral("I"), app.id}};
    db::Query::run(db, QStringLiteral("DELETE FROM TEMPLEAVE WHERE EMPCODE = :E AND LEAVE_CODE = :C AND ID = :I"), key);
    steps_.writeDayRows(app, true, false);

    struct Scratch {
        qint64 rid;
        QDate date;
        Money day;
        Money avail;
        QString otherCode = QStringLiteral("NPL");
    };
    QList<Scratch> rows;
    {
        db::Query q(db, QStringLiteral("SELECT RID, [DATE], [DAY], FINPERIOD, [YEAR], [MONTH] FROM TEMPLEAVE WHERE "
                                       "EMPCODE = :E AND LEAVE_CODE = :C AND ID = :I ORDER BY EMPCODE, [DATE], ID, RID"));
        for (const auto& [k, v] : key)
            q.bind(k, v);
        for (q.open(); !q.eof(); q.next()) {
            Scratch s{q.integer(QStringLiteral("RID")), q.date(QStringLiteral("DATE")), q.money(QStringLiteral("DAY")), Money()};
            // A month without a ledger row has nothing available.
            if (const auto ledger = ReadLedgerRow(db, q.text(QStringLiteral("FINPERIOD")).trimmed(), app.empCode, code,
                                                  q.text(QStringLiteral("YEAR")).trimmed(),
                                                  q.text(QStringLiteral("MONTH")).trimmed()))
                s.avail = ledger->txBalance;
            rows.append(s);
        }
    }
    // One pass in date order: the ledger balances run on through the year,
    // so what a later month still has is its balance less the days given.
    Money given;
    bool excess = false;
    for (Scratch& s : rows) {
        const Money left = s.avail - given;
        if (left - s.day >= Money() && left > Money()) {
            s.otherCode = code;
            given += s.day;
        } else {
            excess = true;
        }
    }
    if (!excess)
        return false;
    if (prompt_.ask(QStringLiteral("Perform auto leave conversion to NPL leave?"), {ui::Button::Yes, ui::Button::No},
                    ui::Button::No, ui::Icon::Information)
        != ui::Button::Yes) {
        if (code == QLatin1String("SICK"))
            refuseSave(QStringLiteral("Sick Leave taken exceeded the balance.Please apply for NPL or HOSP leave."));
        return false;
    }
    struct Run {
        QString code;
        QDate start, end;
        Money days;
    };
    QList<Run> runs;
    int cycle = 0;
    for (const Scratch& s : rows) {
        if (runs.isEmpty() || runs.last().code != s.otherCode) {
            runs.append({s.otherCode, s.date, s.date, Money()});
            ++cycle;
        }
        runs.last().end = s.date;
        runs.last().days += s.day;
        db::Query::run(db, QStringLiteral("UPDATE TEMPLEAVE SET OTHERCODE = :O, APPLY = :A, CYCLE = :Y WHERE RID = :R"),
                       {{QStringLiteral("O"), s.otherCode},
                        {QStringLiteral("A"), s.otherCode == code ? QStringLiteral("Y") : QString()},
                        {QStringLiteral("Y"), QString::number(cycle)},
                        {QStringLiteral("R"), s.rid}});
    }
    // The split applications replace the one being saved.
    if (!edit.isNew)
        AuditLeaveRecordChange(ctx_, LeavePostKind::Delete, edit.stored, edit.stored);
    db::Query::run(db, QStringLiteral("DELETE FROM EMPLEAVE WHERE EMPCODE = :E AND AUTOINC = :A"),
                   {{QStringLiteral("E"), app.empCode}, {QStringLiteral("A"), app.autoInc}});
    const LeaveApplication kept = app;
    for (const Run& r : runs) {
        LeaveApplication part;
        part.empCode = kept.empCode;
        part.period = ctx_.period.editPeriod.left(4);
        part.leaveCode = r.code;
        part.startDate = r.start;
        part.endDate = r.end;
        part.day = r.days;
        part.approved = QStringLiteral("Y");
        part.remarks = kept.remarks;
        part.reference = kept.reference;
        part.ampm = kept.ampm;
        part.applier = kept.applier;
        CompleteLeavePosting(ctx_, part, ReadLeaveCodeRow(ctx_, part.leaveCode).method);
        writeApplication(part, true);
        AuditLeaveRecordChange(ctx_, LeavePostKind::Insert, LeaveApplication(), part);
        if (!steps_.writeDayRows(part, false, true))
            prompt_.warning(QStringLiteral("8001. Leave Record not populated! Empcode : ") + part.empCode
                            + QStringLiteral(" Date ") + serviceDateText(part.startDate));
        steps_.recomputeLedgerOfRows(part);
        closeApplication(part);
        steps_.syncStatus(part);
    }
    app = kept;
    return true;
}

void LeaveService::insertNew(LeaveApplication& app)
{
    CompleteLeavePosting(ctx_, app, ReadLeaveCodeRow(ctx_, app.leaveCode).method);
    writeApplication(app, true, true);
    if (!batchAudit_)
        batchAudit_ = std::make_shared<common::UserAuditWriter>(ctx_.database());
    AuditLeaveRecordChange(ctx_, LeavePostKind::Insert, LeaveApplication(), app, steps_.heldEmployee(app.empCode),
                           batchAudit_.get(), true);
}

qsizetype LeaveService::gatheredAuditLines() const
{
    return batchAudit_ ? batchAudit_->gathered() : 0;
}

void LeaveService::writeGatheredAudit()
{
    if (batchAudit_)
        batchAudit_->flush();
}

void LeaveService::dropGatheredAuditFrom(qsizetype first)
{
    if (batchAudit_)
        batchAudit_->discardFrom(first);
}

bool LeaveService::convertExcessToNoPay(LeaveApplication& app)
{
    // The conversion reads only the code's row of the rule inputs.
    LeaveRuleInputs in;
    in.ctx = &ctx_;
    in.app = app;
    in.code = ReadLeaveCodeRow(ctx_, app.leaveCode);
    return convertToNoPay(app, startNew(), in);
}

// ---- the save --------------------------------------------------------------------

LeaveSaveResult LeaveService::save(LeaveApplication& app, const LeaveEditStart& edit)
{
    db::Database& db = ctx_.database();
    common::RequireRight(db, common::Actor::of(ctx_.user, ctx_.maintenanceUserId), ctx_.saveRight);
    app.empCode = app.empCode.trimmed();
    app.leaveCode = app.leaveCode.trimmed();
    const LeaveApplication asEntered = app;
    const StepsChange change(steps_);
    db::Transaction tx(db);
    try {
        // Checks of the application itself; nothing is written yet.
        if (app.leaveCode == QLatin1String("NSP") && app.day <= Money::fromUnits(1)
            && (!app.timeIn.isValid() || !app.timeOut.isValid()))
            refuseSave(QStringLiteral("Please input the TIMEIN and TIMEOUT FOR NS day less than 1 day!"));
        CheckAMPM(ctx_, app, prompt_);
        LeaveCodeRow code = ReadLeaveCodeRow(ctx_, app.leaveCode);
        Money lieuBalance;
        if (IsLieuCode(app.leaveCode)) {
            LeaveApplication probe = app;
            lieuBalance = LieuBalanceForCode(ctx_, probe, code.method, true, false);
        }
        if (app.day.isZero() && app.hour.isZero())
            refuseSave(QStringLiteral("Zero Day field not allowed!"));
        if (code.found && code.method.isEmpty()) {
            // A code without day rows: the application is stored as it stands.
            if (ctx_.isLocked(app.empCode))
                throw Error(edit.isNew ? QStringLiteral("Create Record is denied by access control !")
                                       : QStringLiteral("Edit record is denied by access control !"));
            if (edit.isNew)
                writeApplication(app, true);
            postApplication(app, edit, edit.isNew);
            tx.commit();
            return LeaveSaveResult::Saved;
        }
        if (approveUnchanged(app, edit)) {
            tx.commit();
            return LeaveSaveResult::Saved;
        }
        if (IsLieuCode(app.leaveCode)) {
            if (IsHourMethod(code.method) && app.hour > lieuBalance)
                refuseSave(QStringLiteral("Leave in lieu days exceeds the Maximum hour ") + lieuBalance.toString(2));
            if (!IsHourMethod(code.method) && app.day > lieuBalance)
                refuseSave(QStringLiteral("Leave in lieu days exceeds the Maximum day ") + lieuBalance.toString(2));
        }
        LeaveRuleInputs in = ruleInputs(app, edit);
        if ((app.leaveCode == QLatin1String("ANNU") || app.leaveCode == QLatin1String("SICK")
             || app.leaveCode == QLatin1String("HOSP"))
            && !HasEntitlementRow(db, app.empCode, in.year.leaveYear, app.leaveCode))
            refuseSave(QStringLiteral("Leave Entitlement not defined yet "));
        if (code.day > Money() && !code.n1claim.isEmpty())
            CheckYearToDateMax(in, code.day, steps_.anniversaryLeave(app));
        if (!code.found)
            refuseSave(QStringLiteral("Invalid Leave Code or Leave Group Code!"));
        if (code.periodApply > 0 && in.serviceStart.daysTo(app.startDate) < code.periodApply
            && !askSaveQuestion(prompt_, QStringLiteral("Apply leave not allowed, %1 Calendar day is required").arg(code.periodApply)))
            throw LeaveSaveStop{};
        if (IsHourMethod(code.method) && app.day > Money())
            refuseSave(QStringLiteral("Day field not allowed for leave code by Hour type !"));
        CheckSickAgainstHospital(in, prompt_);

        // The employee and the service.
        if (app.leaveCode.isEmpty())
            refuseSave(QStringLiteral("Empty leave code not allowed !"));
        db::Query emp(db, QStringLiteral("SELECT TERMINATION_DATE, CONFIRM_DUE_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
        emp.bind(QStringLiteral("E"), app.empCode);
        emp.open();
        const QDate left = emp.eof() ? QDate() : emp.date(QStringLiteral("TERMINATION_DATE"));
        const QDate confirmDue = emp.eof() ? QDate() : emp.date(QStringLiteral("CONFIRM_DUE_DATE"));
        emp.close();
        if (left.isValid() && app.startDate > left)
            refuseSave(QStringLiteral("Sorry, Cannot apply leave. The Leave start date must be before the resignation date!"));
        if (in.serviceStart.isValid() && in.serviceStart > app.startDate)
            refuseSave(QStringLiteral("Sorry, Cannot apply leave before hire date !"));
        if (app.approved == QLatin1String("R"))
            refuseSave(QStringLiteral("Leave record is marked as deleted,save aborted !"));
        auto switchToNoPay = [&] {
            app.leaveCode = QStringLiteral("NPL");
            const LeaveCodeRow npl = ReadLeaveCodeRow(ctx_, app.leaveCode);
            if (npl.found)
                code = npl;
        };
        if (!ctx_.variants().noConfirmationCheck && app.leaveCode == QLatin1String("ANNU") && confirmDue.isValid()
            && app.startDate <= confirmDue && code.confirmApply != 0
            && askSaveQuestion(prompt_, QStringLiteral("Employee is unconfirmed yet,the confirmation due date %1,Select Yes to "
                                                       "apply as NPL.")
                                            .arg(serviceDateText(confirmDue))))
            switchToNoPay();
        if (code.confirmApply != 0 && app.startDate < in.serviceStart.addMonths(code.confirmApply)) {
            if (app.leaveCode != QLatin1String("ANNU")) {
                if (!askSaveQuestion(prompt_, QStringLiteral("Service Month less than %1 months, Select Yes to continue. ")
                                                  .arg(code.confirmApply)))
                    throw LeaveSaveStop{};
            } else if (askSaveQuestion(prompt_, QStringLiteral("Service Month less than %1 months, Select Yes to apply as NPL ")
                                                    .arg(code.confirmApply))) {
                switchToNoPay();
            }
        } else if (code.confirmApply == 0 && app.leaveCode == QLatin1String("ANNU")
                   && app.startDate < in.serviceStart.addMonths(3)
                   && !askSaveQuestion(prompt_, QStringLiteral("Service Month less than %1 months, Select Yes to continue. ")
                                                    .arg(QStringLiteral("3")))) {
            throw LeaveSaveStop{};
        }
        in.app = app;
        in.code = code;

        // A new application is stored first, so that its AUTOINC is its ID
        // before any day row is written.
        if (edit.isNew)
            writeApplication(app, true);
        in.app.id = app.id;
        in.app.autoInc = app.autoInc;
        if (CheckLeaveOverlap(ctx_, app, steps_.holidayTest(app), prompt_))
            throw LeaveSaveStop{};
        if (!CheckStatutoryRule(in, prompt_))
            throw LeaveSaveStop{};
        app.period = ctx_.period.periodYear.isEmpty() ? ctx_.period.editPeriod.left(4) : ctx_.period.periodYear;

        if (!edit.isNew)
            takeBackOldRows(edit.stored, app);
        const bool split = convertToNoPay(app, edit, in);
        if (split) {
            db::Query::run(db, QStringLiteral("DELETE FROM TEMPLEAVE WHERE EMPCODE = :E AND ID = :I"),
                           {{QStringLiteral("E"), app.empCode}, {QStringLiteral("I"), app.id}});
            if (!edit.isNew && edit.oldStart.isValid())
                CompanyLeaveAdjust(ctx_, AdjustAction::Delete, app.empCode, Money(), edit.oldStart, ctx_.period.editPeriod,
                                   QStringLiteral("ANNU"), edit.stored.leaveCode, engine_,
                                   [&](const QString& target) { steps_.recomputeLedger(app.empCode, target, in.year.leaveYear); });
            tx.commit();
            if (ctx_.settings.timeClock())
                NotifyTimeClock(ctx_, app.empCode, asEntered.startDate, asEntered.endDate);
            return LeaveSaveResult::Saved;
        }
        if (app.approved != QLatin1String("Z") && app.approved != QLatin1String("N")
            && !steps_.writeDayRows(app, false, false))
            prompt_.warning(QStringLiteral("8001. Leave Record not populated! Empcode : ") + app.empCode
                            + QStringLiteral(" Date ") + serviceDateText(app.startDate));
        recomputeYearsOfRows(app);
        postApplication(app, edit, edit.isNew);
        in.app = app;
        CheckDetailTally(in, prompt_);
        balanceWarnings(app, in.year);
        steps_.checkDayRowTally(app);

        // The forfeit code's adjustment of annual leave, moved with the dates.
        auto ledgerOfTarget = [&](const QString& target) { steps_.recomputeLedger(app.empCode, target, in.year.leaveYear); };
        if (!edit.isNew && edit.oldStart.isValid())
            CompanyLeaveAdjust(ctx_, AdjustAction::Delete, app.empCode, Money(), edit.oldStart, ctx_.period.editPeriod,
                               QStringLiteral("ANNU"), edit.stored.leaveCode, engine_, ledgerOfTarget);
        CompanyLeaveAdjust(ctx_, AdjustAction::Update, app.empCode, -app.day, app.startDate, ctx_.period.editPeriod,
                           QStringLiteral("ANNU"), app.leaveCode, engine_, ledgerOfTarget);
        if (app.id != app.autoInc)
            app.id = AlignLeaveID(ctx_, app, prompt_);
        if (ctx_.keepsOutsideLeaveLog()) {
            UpdateLeaveLog(ctx_, app, false);
            UpdateLeaveTrxExportDates(ctx_);
        }
        closeApplication(app);
        steps_.syncStatus(app);
        steps_.checkDayRowTally(app);
        db::Query::run(db, QStringLiteral("DELETE FROM TEMPLEAVE WHERE EMPCODE = :E AND ID = :I"),
                       {{QStringLiteral("E"), app.empCode}, {QStringLiteral("I"), app.id}});
        tx.commit();
    } catch (const LeaveSaveStop&) {
        app = asEntered;
        return LeaveSaveResult::Stopped;
    } catch (...) {
        // Everything the save wrote is rolled back; the user's values stay.
        app = asEntered;
        throw;
    }
    // The time clock learns of the days once they are committed.
    if (ctx_.settings.timeClock())
        NotifyTimeClock(ctx_, app.empCode, app.startDate, app.endDate);
    return LeaveSaveResult::Saved;
}

// ---- removal -----------------------------------------------------------------------

bool LeaveService::remove(const LeaveApplication& app, const QString& shownEmpNo)
{
    db::Database& db = ctx_.database();
    common::RequireRight(db, common::Actor::of(ctx_.user, ctx_.maintenanceUserId),
                         common::MenuRight::remove(ctx_.saveRight.key, ctx_.saveRight.title));
    if (app.exported)
        throw Error(QStringLiteral("Record is exported to external application. Deletion is not allowed. Please update the "
                                   "status as deleted record."));
    if (ctx_.isLocked(app.empCode))
        throw Error(QStringLiteral("Delete Record is denied by access control !"));
    const LeaveCodeRow code = ReadLeaveCodeRow(ctx_, app.leaveCode);
    const bool asked = app.empCode == shownEmpNo;
    if (asked && !askSaveQuestion(prompt_, QStringLiteral("Are you sure to delete leave record ?")))
        return false;
    const StepsChange change(steps_);
    db::Transaction tx(db);
    if (code.found && code.method.isEmpty()) {
        // A code without day rows has no ledger, lieu or adjustment to undo.
        AuditLeaveRecordChange(ctx_, LeavePostKind::Delete, app, app);
        db::Query::run(db, QStringLiteral("DELETE FROM EMPLEAVE WHERE EMPCODE = :E AND AUTOINC = :A"),
                   {{QStringLiteral("E"), app.empCode}, {QStringLiteral("A"), app.autoInc}});
        tx.commit();
        return true;
    }
    const bool rejected = app.approved == QLatin1String("N") || app.approved == QLatin1String("R")
                          || app.approved == QLatin1String("Z");
    if (asked && !rejected) {
        if (ctx_.keepsOutsideLeaveLog())
            UpdateLeaveLog(ctx_, app, true);
        steps_.recomputeLedgerOfRows(app);
    }
    const LeaveYearPlace year = steps_.leaveYearOf(app);
    if (app.leaveCode == ctx_.settings.forfeit.trimmed() && !app.leaveCode.isEmpty())
        PostLeaveAdjust(ctx_, AdjustAction::Delete, app.empCode, QStringLiteral("ANNU"),
                        QStringLiteral("COMPANY LEAVE ADJUSTMENT"), app.startDate, Money());
    QStringList years;
    deleteDayRows(app, app.leaveCode, app.startDate, app.endDate, QString(), false, &years);
    // Rows dated outside the application are gone too, with a notice.
    const int leftover = db::Query::run(db, QStringLiteral("DELETE FROM LEAV_TRX WHERE EMPCODE = :E AND LEAVE_CODE = :C AND ID = :I"),
                                        {{QStringLiteral("E"), app.empCode}, {QStringLiteral("C"), app.leaveCode},
                                         {QStringLiteral("I"), app.id}});
    if (leftover > 0 && !rejected)
        prompt_.warning(QStringLiteral("Employee ") + app.empCode
                        + QStringLiteral(" Leave record not tally, Please run the leave utility!"));
    if (!years.contains(year.leaveYear))
        years.append(year.leaveYear);
    for (const QString& y : years)
        if (!y.isEmpty())
            steps_.recomputeLedger(app.empCode, app.leaveCode, y);
    AuditLeaveRecordChange(ctx_, LeavePostKind::Delete, app, app);
    db::Query::run(db, QStringLiteral("DELETE FROM EMPLEAVE WHERE EMPCODE = :E AND AUTOINC = :A"),
                   {{QStringLiteral("E"), app.empCode}, {QStringLiteral("A"), app.autoInc}});
    CompanyLeaveAdjust(ctx_, AdjustAction::Delete, app.empCode, Money(), app.startDate, ctx_.period.editPeriod,
                       QStringLiteral("ANNU"), app.leaveCode, engine_,
                       [&](const QString& target) { steps_.recomputeLedger(app.empCode, target, year.leaveYear); });
    tx.commit();
    if (ctx_.settings.timeClock())
        NotifyTimeClock(ctx_, app.empCode, app.startDate, app.endDate);
    return true;
}

} // namespace velto::leave
