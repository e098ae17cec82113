#include "setup/pay_groups.h"

#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "setup/work_pattern.h"

#include <QHash>
#include <QLocale>

namespace velto::setup {

namespace {

QString periodText(int year, int n) { return QStringLiteral("%1%2").arg(year).arg(n, 2, 10, QLatin1Char('0')); }

double dayValue(const QString& code)
{
    if (code == QLatin1String("F")) return 1.0;
    if (code == QLatin1String("H")) return 0.5;
    return 0.0;
}

// The group's header row of the year, or throws.
void readHeader(db::Database& db, const QString& payGroup, int year, db::Query& q)
{
    q.setSql(QStringLiteral("SELECT * FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"));
    q.bind(QStringLiteral("G"), payGroup);
    q.bind(QStringLiteral("Y"), year);
    q.open();
    if (q.eof()) throw velto::Error(QStringLiteral("Unable to locate Pay group : ") + payGroup);
    Q_UNUSED(db);
}

} // namespace

QList<PeriodDates> PayPeriodDates(int year, QDate start)
{
    QList<PeriodDates> out;
    if (!start.isValid()) return out;
    const int d0 = start.day();
    QDate b = start;
    for (int n = 1; n <= 12; ++n) {
        const QDate firstOfNext = QDate(b.year(), b.month(), 1).addMonths(1);
        const QDate next = common::EncodeDateClamped(firstOfNext.year(), firstOfNext.month(), d0);
        out.append({periodText(year, n), b, b.addDays(14), next.addDays(-1)});
        b = next;
    }
    return out;
}

void SetNewPayGroupDefaults(db::Table& hdr, int year, const db::Record* para)
{
    if (para) {
        hdr.setValue(QStringLiteral("DAILR_RATE_FORMULA"), para->text(QStringLiteral("DAYRATE_FMLR_CODE")));
        hdr.setValue(QStringLiteral("NPL_FORMULA"), para->text(QStringLiteral("NPLRATE_FMLR_CODE")));
        hdr.setValue(QStringLiteral("OT_FORMULA"), para->text(QStringLiteral("OTRATE_FMLR_CODE")));
        hdr.setValue(QStringLiteral("HOUR_WORKPERYEAR"), qint64(para->dbl(QStringLiteral("HRS_WRK_PERYR"))));
    }
    hdr.setValue(QStringLiteral("YEAR"), year);
    hdr.setValue(QStringLiteral("START_DATE"), QDate(year, 1, 1));
    hdr.setValue(QStringLiteral("END_DATE"), QDate(year, 12, 31));
    hdr.setValue(QStringLiteral("ADV_SETTING"), QStringLiteral("F"));
    hdr.setValue(QStringLiteral("IS_ALT_WEEK_SAME"), QStringLiteral("F"));
    for (int w = 1; w <= 4; ++w)
        for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
            const bool sunday = QLatin1String(d) == QLatin1String("SUN");
            const QString code = (w <= 2 && !sunday) ? QStringLiteral("F") : QStringLiteral("O");
            hdr.setValue(QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w), code);
        }
}

void PrepareHeaderForSave(db::Table& hdr)
{
    const DaysPerWeek d = DeriveDaysPerWeek(WorkPattern::fromRecord(hdr), hdr.dbl(QStringLiteral("DAY_WORKPERWEEK")));
    if (d.userFigure) return;
    hdr.setValue(QStringLiteral("DAY_WORKPERWEEK"), d.value);
    const QDate start = hdr.date(QStringLiteral("START_DATE"));
    if (start.isValid()) hdr.setValue(QStringLiteral("END_DATE"), common::OneYearLessADay(start));
}

void GeneratePeriods(db::Database& db, const QString& payGroup, int year, QDate start)
{
    db::Query upd(db, QStringLiteral("UPDATE PGRP_TRX SET START_DATE = :S, MID_DATE = :M, END_DATE = :E "
                                     "WHERE PAY_GROUP = :G AND YEAR = :Y AND PERIOD = :P"));
    db::Query ins(db, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, MID_DATE, END_DATE) "
                                     "VALUES (:G, :Y, :P, :S, :M, :E)"));
    for (const PeriodDates& p : PayPeriodDates(year, start)) {
        for (db::Query* q : {&upd, &ins}) {
            q->bind(QStringLiteral("G"), payGroup);
            q->bind(QStringLiteral("Y"), year);
            q->bind(QStringLiteral("P"), p.period);
            q->bind(QStringLiteral("S"), p.start);
            q->bind(QStringLiteral("M"), p.mid);
            q->bind(QStringLiteral("E"), p.end);
        }
        upd.exec();
        if (upd.rowsAffected() == 0) ins.exec();
    }
}

void GenerateGroupCalendar(db::Database& db, const QString& payGroup, int year, const QString& loginYear,
                           ui::Progress* progress)
{
    db::Query hdr(db);
    readHeader(db, payGroup, year, hdr);
    WorkingCalendarGenerator gen(WorkPattern::fromRecord(hdr));
    hdr.close();

    const QString yearText = QString::number(year);
    db::Transaction tx(db);
    db::Query period(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y "
                                        "AND PERIOD = :P ORDER BY TOTAL, RID"));
    db::Query upd(db, QStringLiteral("UPDATE GRPDAY SET WORKCODE = :W WHERE YEAR = :Y AND PAYGROUP = :G AND [DATE] = :D"));
    db::Query ins(db, QStringLiteral("INSERT INTO GRPDAY (YEAR, PAYGROUP, [DATE], WORKCODE) VALUES (:Y, :G, :D, :W)"));
    if (progress) progress->start(12, QStringLiteral("Pay Group Setup in progress"));
    for (int n = 1; n <= 12; ++n) {
        if (progress) {
            progress->step();
            progress->setText(QStringLiteral("Process Pay Group : ") + payGroup);
        }
        period.bind(QStringLiteral("G"), payGroup);
        period.bind(QStringLiteral("Y"), year);
        period.bind(QStringLiteral("P"), periodText(year, n));
        period.open();
        if (period.eof()) continue;   // a missing period is skipped
        const QDate from = period.date(QStringLiteral("START_DATE"));
        const QDate to = period.date(QStringLiteral("END_DATE"));
        period.close();
        if (!from.isValid() || !to.isValid()) continue;
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const QString code = gen.next(d);
            for (db::Query* q : {&upd, &ins}) {
                q->bind(QStringLiteral("Y"), yearText);
                q->bind(QStringLiteral("G"), payGroup);
                q->bind(QStringLiteral("D"), d);
                q->bind(QStringLiteral("W"), code);
            }
            upd.exec();
            if (upd.rowsAffected() == 0) ins.exec();
        }
    }
    const QString holidaysOff = db::Query::scalar(db, QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE YEAR = :Y"),
                                                  {{QStringLiteral("Y"), loginYear}})
                                    .asString();
    if (holidaysOff == QLatin1String("T") && db.tableExists(QStringLiteral("PUBLIC"))) {
        db::Query::run(db, QStringLiteral("UPDATE GRPDAY SET WORKCODE = 'O' WHERE YEAR = :Y AND PAYGROUP = :G AND [DATE] IN "
                                          "(SELECT [DATE] FROM [PUBLIC] WHERE FINPERIOD = :Y)"),
                       {{QStringLiteral("Y"), yearText}, {QStringLiteral("G"), payGroup}});
    }
    tx.commit();
    if (progress) progress->end();
}

double CountGroupDayWorkDays(db::Database& db, const QString& payGroup, int year, QDate start, QDate end)
{
    // Walks from the start day's row; none there gives 0.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE YEAR = :Y AND PAYGROUP = :G AND [DATE] = :D"),
                          {{QStringLiteral("Y"), QString::number(year)}, {QStringLiteral("G"), payGroup}, {QStringLiteral("D"), start}})
            .asInt() == 0)
        return 0;
    db::Query q(db, QStringLiteral("SELECT WORKCODE FROM GRPDAY WHERE YEAR = :Y AND PAYGROUP = :G AND [DATE] >= :S AND [DATE] <= :E"));
    q.bind(QStringLiteral("Y"), QString::number(year));
    q.bind(QStringLiteral("G"), payGroup);
    q.bind(QStringLiteral("S"), start);
    q.bind(QStringLiteral("E"), end);
    double days = 0;
    for (q.open(); !q.eof(); q.next())
        days += dayValue(q.text(QStringLiteral("WORKCODE")));
    return days;
}

bool GroupHasGrid(db::Database& db, const QString& payGroup, int year)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND YEAR = :Y"),
                             {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), QString::number(year)}})
               .asInt() > 0;
}

bool PayGroupExists(db::Database& db, const QString& payGroup, int year)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"),
                             {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), year}})
               .asInt() > 0;
}

double CountGridWorkDays(db::Database& db, const QString& payGroup, QDate start, QDate end)
{
    if (!start.isValid() || !end.isValid() || end < start) return 0;
    // The few month rows of the span, read once.
    QHash<QString, QStringList> months;
    db::Query q(db, QStringLiteral("SELECT * FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND YEAR >= :A AND YEAR <= :B ORDER BY RID"));
    q.bind(QStringLiteral("G"), payGroup);
    q.bind(QStringLiteral("A"), QString::number(start.year()));
    q.bind(QStringLiteral("B"), QString::number(end.year()));
    for (q.open(); !q.eof(); q.next()) {
        const QString key = q.text(QStringLiteral("YEAR")) + QLatin1Char('-') + QString::number(q.integer(QStringLiteral("MONTH")));
        if (months.contains(key)) continue;
        QStringList days;
        for (int d = 1; d <= 31; ++d) days << q.text(QString::number(d));
        months.insert(key, days);
    }
    double total = 0;
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        const auto it = months.constFind(QString::number(d.year()) + QLatin1Char('-') + QString::number(d.month()));
        if (it != months.constEnd()) total += dayValue(it->at(d.day() - 1));
    }
    return total;
}

void BuildPeriodsAndWorkDays(db::Database& db, const QString& payGroup, int year, bool generate,
                             const QString& loginYear, ui::Progress* progress)
{
    if (generate) {
        const QDate start = db::Query::scalar(db, QStringLiteral("SELECT START_DATE FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"),
                                              {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), year}})
                                .asDate();
        {
            db::Transaction tx(db);
            GeneratePeriods(db, payGroup, year, start);
            tx.commit();
        }
        GenerateGroupCalendar(db, payGroup, year, loginYear, progress);
    }
    const bool grid = GroupHasGrid(db, payGroup, year);
    auto count = [&](QDate from, QDate to) {
        return grid ? CountGridWorkDays(db, payGroup, from, to) : CountGroupDayWorkDays(db, payGroup, year, from, to);
    };
    db::Transaction tx(db);
    db::Query read(db, QStringLiteral("SELECT RID, START_DATE, MID_DATE, END_DATE FROM PGRP_TRX "
                                      "WHERE PAY_GROUP = :G AND YEAR = :Y AND PERIOD = :P ORDER BY TOTAL, RID"));
    db::Query write(db, QStringLiteral("UPDATE PGRP_TRX SET WORK_DAY1 = :A, WORK_DAY2 = :B WHERE RID = :R"));
    for (int n = 1; n <= 12; ++n) {
        read.bind(QStringLiteral("G"), payGroup);
        read.bind(QStringLiteral("Y"), year);
        read.bind(QStringLiteral("P"), periodText(year, n));
        read.open();
        if (read.eof()) continue;
        const qint64 rid = read.integer(QStringLiteral("RID"));
        const QDate s = read.date(QStringLiteral("START_DATE"));
        const QDate m = read.date(QStringLiteral("MID_DATE"));
        const QDate e = read.date(QStringLiteral("END_DATE"));
        read.close();
        double first = 0, second = 0;
        if (s != m) {
            first = count(s, m);
            second = count(m.addDays(1), e);
        } else {
            second = count(s, e);
        }
        write.bind(QStringLiteral("A"), first);
        write.bind(QStringLiteral("B"), second);
        write.bind(QStringLiteral("R"), rid);
        write.exec();
    }
    tx.commit();
}

void CheckPeriodRange(const db::Record& period)
{
    const QDate s = period.date(QStringLiteral("START_DATE"));
    const QDate e = period.date(QStringLiteral("END_DATE"));
    if (s.isValid() && e.isValid() && e < s)
        throw velto::Error(QStringLiteral("PayGroup : ") + period.text(QStringLiteral("PAY_GROUP"))
                           + QStringLiteral(" Invalid Pay Group Date range! Period : ") + period.text(QStringLiteral("PERIOD")));
}

void CheckHeaderMatchesPeriods(db::Database& db, const QString& payGroup, int year)
{
    db::Query h(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"));
    h.bind(QStringLiteral("G"), payGroup);
    h.bind(QStringLiteral("Y"), year);
    h.open();
    if (h.eof()) return;
    const QDate hs = h.date(QStringLiteral("START_DATE"));
    const QDate he = h.date(QStringLiteral("END_DATE"));
    h.close();
    const QDate ps = db::Query::scalar(db, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y "
                                                          "AND PERIOD = :P ORDER BY TOTAL, RID"),
                                       {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), year}, {QStringLiteral("P"), periodText(year, 1)}})
                         .asDate();
    if (hs.isValid() && ps.isValid() && hs != ps)
        throw velto::Error(QStringLiteral("START_DATE is not consistent with the Period's START_DATE!"));
    const QDate pe = db::Query::scalar(db, QStringLiteral("SELECT END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y "
                                                          "AND PERIOD = :P ORDER BY TOTAL, RID"),
                                       {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), year}, {QStringLiteral("P"), periodText(year, 12)}})
                         .asDate();
    if (he.isValid() && pe.isValid() && he != pe)
        throw velto::Error(QStringLiteral("END_DATE is not consistent with the Period's END_DATE!"));
}

void DeletePayGroup(db::Database& db, const QString& payGroup, int year)
{
    if (payGroup == QLatin1String(kReservedPayGroup))
        throw velto::Error(QStringLiteral("This is the reserved code, deletion denied."));
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM GRPDAY WHERE YEAR = :Y AND PAYGROUP = :G"),
                   {{QStringLiteral("Y"), QString::number(year)}, {QStringLiteral("G"), payGroup}});
    db::Query::run(db, QStringLiteral("DELETE FROM PGRP_TRX WHERE YEAR = :Y AND PAY_GROUP = :G"),
                   {{QStringLiteral("Y"), year}, {QStringLiteral("G"), payGroup}});
    db::Query::run(db, QStringLiteral("DELETE FROM PGRP_HDR WHERE YEAR = :Y AND PAY_GROUP = :G"),
                   {{QStringLiteral("Y"), year}, {QStringLiteral("G"), payGroup}});
    tx.commit();
}

bool EnsureWeeklyRows(db::Database& db, int year)
{
    const QString g = QLatin1String(kWeeklyPayGroup);
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y"),
                          {{QStringLiteral("G"), g}, {QStringLiteral("Y"), year}})
            .asInt() > 0)
        return false;
    db::Transaction tx(db);
    db::Query ins(db, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, TOTAL) VALUES (:G, :Y, :P, :T)"));
    for (int m = 1; m <= 12; ++m)
        for (int w = 1; w <= 5; ++w) {
            ins.bind(QStringLiteral("G"), g);
            ins.bind(QStringLiteral("Y"), year);
            ins.bind(QStringLiteral("P"), periodText(year, m));
            ins.bind(QStringLiteral("T"), double(w));
            ins.exec();
        }
    tx.commit();
    return true;
}

} // namespace velto::setup

namespace velto::setup {

void EnsureGridRows(db::Database& db, const QString& payGroup, int year)
{
    const QString y = QString::number(year);
    const QString prev = QString::number(year - 1);
    const qint64 type0 = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND [TYPE] = '0' "
                                                              "AND (YEAR = :Y OR YEAR = :P)"),
                                           {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), y}, {QStringLiteral("P"), prev}})
                             .asInt();
    if (type0 == 12) return;
    db::Query has(db, QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND YEAR = :Y AND [MONTH] = :M AND [TYPE] = '1'"));
    db::Query ins(db, QStringLiteral("INSERT INTO TEMPPAYGROUP (PAYGROUP, [TYPE], YEAR, [MONTH]) VALUES (:G, '1', :Y, :M)"));
    QList<std::pair<QString, int>> months{{prev, 12}};
    for (int m = 1; m <= 12; ++m) months.append({y, m});
    for (const auto& [yy, m] : months) {
        for (db::Query* q : {&has, &ins}) {
            q->bind(QStringLiteral("G"), payGroup);
            q->bind(QStringLiteral("Y"), yy);
            q->bind(QStringLiteral("M"), m);
        }
        has.open();
        const bool exists = has.value(0).asInt() > 0;
        has.close();
        if (!exists) ins.exec();
    }
}

void TransferDayCodes(db::Database& db, const QString& payGroup, int year, QDate groupStart, ui::Progress* progress)
{
    struct GridRow {
        qint64 rid;
        int year, month;
    };
    QList<GridRow> rows;
    db::Query q(db, QStringLiteral("SELECT RID, YEAR, [MONTH] FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND [TYPE] = '1' "
                                   "AND (YEAR = :Y OR YEAR = :P) ORDER BY YEAR, [MONTH]"));
    q.bind(QStringLiteral("G"), payGroup);
    q.bind(QStringLiteral("Y"), QString::number(year));
    q.bind(QStringLiteral("P"), QString::number(year - 1));
    for (q.open(); !q.eof(); q.next())
        rows.append({q.integer(QStringLiteral("RID")), int(q.text(QStringLiteral("YEAR")).toInt()), int(q.integer(QStringLiteral("MONTH")))});
    q.close();
    db::Query code(db, QStringLiteral("SELECT WORKCODE FROM GRPDAY WHERE YEAR = :Y AND PAYGROUP = :G AND [DATE] = :D"));
    db::Transaction tx(db);
    for (const GridRow& r : rows) {
        if (r.month < 1 || r.month > 12) continue;
        if (progress) progress->setText(QStringLiteral("Processing...") + QLocale::c().monthName(r.month));
        QStringList sets;
        QList<std::pair<QString, db::Value>> values;
        const int days = QDate(r.year, r.month, 1).daysInMonth();
        for (int d = 1; d <= days; ++d) {
            const QDate date(r.year, r.month, d);
            if (groupStart.isValid() && date < groupStart) continue;
            code.bind(QStringLiteral("Y"), QString::number(r.year));
            code.bind(QStringLiteral("G"), payGroup);
            code.bind(QStringLiteral("D"), date);
            code.open();
            if (!code.eof()) {
                sets << QStringLiteral("[%1] = :D%1").arg(d);
                values.append({QStringLiteral("D%1").arg(d), code.text(QStringLiteral("WORKCODE"))});
            }
            code.close();
        }
        if (sets.isEmpty()) continue;
        db::Query upd(db, QStringLiteral("UPDATE TEMPPAYGROUP SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", "))));
        for (const auto& [n, v] : values) upd.bind(n, v);
        upd.bind(QStringLiteral("RID"), r.rid);
        upd.exec();
    }
    tx.commit();
}

void RegenerateGroupGrid(db::Database& db, const QString& payGroup, int year, const QString& loginYear, ui::Progress* progress)
{
    const QDate start = db::Query::scalar(db, QStringLiteral("SELECT START_DATE FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"),
                                          {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), year}})
                            .asDate();
    {
        db::Transaction tx(db);
        EnsureGridRows(db, payGroup, year);
        tx.commit();
    }
    GenerateGroupCalendar(db, payGroup, year, loginYear, progress);
    TransferDayCodes(db, payGroup, year, start, progress);
}

void RemoveGroupGrid(db::Database& db, const QString& payGroup, int year)
{
    db::Query::run(db, QStringLiteral("DELETE FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND YEAR = :Y"),
                   {{QStringLiteral("G"), payGroup}, {QStringLiteral("Y"), QString::number(year)}});
}

} // namespace velto::setup

namespace velto::setup {

QList<std::pair<QDate, QString>> PayGroupDayCodes(db::Database& db, const QString& payGroup, int year, int firstMonth)
{
    QList<std::pair<QDate, QString>> out;
    const QDate from(year, qBound(1, firstMonth, 12), 1);
    db::Query periods(db, QStringLiteral("SELECT PERIOD, START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND YEAR = :Y "
                                         "AND PERIOD >= :A AND PERIOD <= :B ORDER BY PERIOD, TOTAL, RID"));
    periods.bind(QStringLiteral("G"), payGroup);
    periods.bind(QStringLiteral("Y"), year);
    periods.bind(QStringLiteral("A"), periodText(year, 1));
    periods.bind(QStringLiteral("B"), periodText(year, 12));
    QList<std::pair<QDate, QDate>> spans;
    QString last;
    for (periods.open(); !periods.eof(); periods.next()) {
        const QString p = periods.text(QStringLiteral("PERIOD"));
        if (p == last) continue;   // one row a period
        last = p;
        spans.append({periods.date(QStringLiteral("START_DATE")), periods.date(QStringLiteral("END_DATE"))});
    }
    periods.close();
    if (GroupHasGrid(db, payGroup, year)) {
        QDate end;
        for (const auto& s : spans) if (s.second.isValid() && (!end.isValid() || s.second > end)) end = s.second;
        if (!end.isValid()) end = QDate(year, 12, 31);
        db::Query q(db, QStringLiteral("SELECT * FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND [TYPE] = '1' AND YEAR >= :A AND YEAR <= :B ORDER BY RID"));
        q.bind(QStringLiteral("G"), payGroup);
        q.bind(QStringLiteral("A"), QString::number(from.year()));
        q.bind(QStringLiteral("B"), QString::number(end.year()));
        QHash<QString, QStringList> months;
        for (q.open(); !q.eof(); q.next()) {
            const QString key = q.text(QStringLiteral("YEAR")) + QLatin1Char('-') + QString::number(q.integer(QStringLiteral("MONTH")));
            QStringList days;
            for (int d = 1; d <= 31; ++d) days << q.text(QString::number(d));
            if (!months.contains(key)) months.insert(key, days);
        }
        for (QDate d = from; d <= end; d = d.addDays(1)) {
            const auto it = months.constFind(QString::number(d.year()) + QLatin1Char('-') + QString::number(d.month()));
            if (it != months.constEnd() && !it->at(d.day() - 1).isEmpty()) out.append({d, it->at(d.day() - 1)});
        }
        return out;
    }
    db::Query hdr(db);
    readHeader(db, payGroup, year, hdr);
    WorkingCalendarGenerator gen(WorkPattern::fromRecord(hdr));
    hdr.close();
    for (const auto& [s, e] : spans) {
        if (!s.isValid() || !e.isValid()) continue;
        for (QDate d = s; d <= e; d = d.addDays(1)) {
            const QString code = gen.next(d);
            if (d >= from) out.append({d, code});
        }
    }
    return out;
}

PayGroupRules::PayGroupRules(std::function<db::Table&()> yearParameters, std::function<int()> year)
    : yearParameters_(std::move(yearParameters)), year_(std::move(year))
{
}

void PayGroupRules::newRecord(db::Table& t)
{
    db::Table& para = yearParameters_();
    SetNewPayGroupDefaults(t, year_(), para.eof() ? nullptr : &para);
}

void PayGroupRules::beforePost(db::Table& t)
{
    t.setValue(QStringLiteral("PAY_GROUP"), t.text(QStringLiteral("PAY_GROUP")).toUpper());
    if (t.text(QStringLiteral("PAY_GROUP")).trimmed().isEmpty())
        throw velto::Error(QStringLiteral("Invalid blank code!"));
    PrepareHeaderForSave(t);
}

void PeriodRules::beforePost(db::Table& t) { CheckPeriodRange(t); }

void ShiftHourRules::newRecord(db::Table& t)
{
    t.setValue(QStringLiteral("PAY_GROUP"), groups_.text(QStringLiteral("PAY_GROUP")));
}

void ShiftHourRules::beforePost(db::Table& t)
{
    if (t.text(QStringLiteral("PAY_GROUP")).isEmpty())
        t.setValue(QStringLiteral("PAY_GROUP"), groups_.text(QStringLiteral("PAY_GROUP")));
}

} // namespace velto::setup
