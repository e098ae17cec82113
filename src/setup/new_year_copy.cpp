#include "setup/new_year_copy.h"

#include "common/values/date_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/progress.h"
#include "setup/pay_groups.h"

#include <QSet>
#include <map>
#include <memory>

namespace velto::setup {

namespace {

using Binds = QList<std::pair<QString, db::Value>>;

struct CopySpec {
    QString table;
    QStringList keys;          // YEAR first
    QSet<QString> notCopied;   // besides the keys
    QStringList onlyCopied;    // when set, the only columns copied
    QSet<QString> keepOnUpdate;   // copied into a new row only
    QStringList movedDates;    // moved one year on
};

// The stored columns the copy may write: the catalogue's columns that the
// open database has.
QStringList storedColumns(db::Database& db, const QString& table)
{
    QSet<QString> have;
    for (const db::ColumnInfo& c : db.columnInfo(table)) have.insert(c.name.toUpper());
    QStringList out;
    for (const db::ColumnDef& c : db::Catalogue::instance().get(table).columns())
        if (have.contains(c.name.toUpper())) out << c.name.toUpper();
    return out;
}

db::Value yearValue(const QString& table, int year)
{
    // PGRP_HDR and PGRP_TRX keep the year as a number, the rest as text.
    if (table == QLatin1String("PGRP_HDR") || table == QLatin1String("PGRP_TRX")) return year;
    return QString::number(year);
}

QString keyCondition(db::Database& db, const QStringList& keys, const QHash<QString, db::Value>& row)
{
    // A key column may be empty (the periods' week number).
    QStringList parts;
    for (int i = 0; i < keys.size(); ++i) {
        const QString col = db.dialect().quote(keys[i]);
        parts << (row.value(keys[i]).isNull() ? col + QStringLiteral(" IS NULL") : QStringLiteral("%1 = :K%2").arg(col).arg(i));
    }
    return parts.join(QStringLiteral(" AND "));
}

void bindAll(db::Query& q, const Binds& binds)
{
    for (const auto& [n, v] : binds) q.bind(n, v);
}

// Copies the rows of `where` (with its bindings) into the next year.
// adjust may change a row's values before it is written.
void copyRows(db::Database& db, const CopySpec& spec, const QString& where, const Binds& whereBinds, int nextYear,
              const std::function<void(QHash<QString, db::Value>&)>& adjust = {})
{
    const QStringList cols = storedColumns(db, spec.table);
    QStringList copied;
    for (const QString& c : cols) {
        if (spec.keys.contains(c) || spec.notCopied.contains(c)) continue;
        if (!spec.onlyCopied.isEmpty() && !spec.onlyCopied.contains(c)) continue;
        copied << c;
    }
    const QString tq = db.dialect().quote(spec.table);
    db::Query src(db, QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY RID").arg(tq, where));
    bindAll(src, whereBinds);
    std::map<QString, std::unique_ptr<db::Query>> finds;

    QStringList sets;
    QStringList updCols;
    for (const QString& c : copied) {
        if (spec.keepOnUpdate.contains(c)) continue;
        updCols << c;
        sets << QStringLiteral("%1 = :C_%2").arg(db.dialect().quote(c), c);
    }
    QStringList insCols = spec.keys + copied;
    QStringList insQuoted, insParams;
    for (const QString& c : insCols) {
        insQuoted << db.dialect().quote(c);
        insParams << QStringLiteral(":C_") + c;
    }
    db::Query upd(db, QStringLiteral("UPDATE %1 SET %2 WHERE RID = :RID").arg(tq, sets.join(QStringLiteral(", "))));
    db::Query ins(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(tq, insQuoted.join(QStringLiteral(", ")), insParams.join(QStringLiteral(", "))));

    // Read first: the writes go to the same table.
    std::vector<QHash<QString, db::Value>> rows;
    for (src.open(); !src.eof(); src.next()) {
        QHash<QString, db::Value> r;
        for (const QString& c : cols) r.insert(c, src.value(c));
        rows.push_back(std::move(r));
    }
    src.close();

    for (auto& r : rows) {
        r.insert(QStringLiteral("YEAR"), yearValue(spec.table, nextYear));
        for (const QString& d : spec.movedDates) {
            const QDate v = r.value(d).asDate();
            if (v.isValid()) r.insert(d, MoveDateOneYear(v));
        }
        if (adjust) adjust(r);
        const QString cond = keyCondition(db, spec.keys, r);
        auto& slot = finds[cond];
        if (!slot) slot = std::make_unique<db::Query>(db, QStringLiteral("SELECT RID FROM %1 WHERE %2").arg(tq, cond));
        db::Query& find = *slot;
        for (int i = 0; i < spec.keys.size(); ++i)
            if (!r.value(spec.keys[i]).isNull()) find.bind(QStringLiteral("K%1").arg(i), r.value(spec.keys[i]));
        find.open();
        const qint64 rid = find.eof() ? 0 : find.integer(QStringLiteral("RID"));
        find.close();
        try {
            if (rid) {
                for (const QString& c : updCols) upd.bind(QStringLiteral("C_") + c, r.value(c));
                upd.bind(QStringLiteral("RID"), rid);
                upd.exec();
            } else {
                for (const QString& c : insCols) ins.bind(QStringLiteral("C_") + c, r.value(c));
                ins.exec();
            }
        } catch (const velto::Error& e) {
            QStringList key;
            for (const QString& k : spec.keys) key << r.value(k).asString();
            throw velto::Error(spec.table + QStringLiteral(" ") + key.join(QLatin1Char(';')) + QStringLiteral(" : ") + e.message());
        }
    }
}

} // namespace

QDate MoveDateOneYear(QDate date)
{
    if (!date.isValid()) return date;
    const int y = date.year() + 1;
    if (date.month() == 2 && date.day() >= 28) return QDate(y, 2, QDate::isLeapYear(y) ? 29 : 28);
    return QDate(y, date.month(), date.day());
}

void InitialiseNewYearParameters(db::Database& db, const QString& loginYear, ui::Progress* progress)
{
    const int next = loginYear.toInt() + 1;
    const Binds thisYear{{QStringLiteral("Y"), loginYear}};
    const QString where = QStringLiteral("YEAR = :Y");

    CopySpec para1{QStringLiteral("PAYPARA1"), {QStringLiteral("YEAR")},
                   {QStringLiteral("CHRIS_F1"), QStringLiteral("CHRIS_F2"), QStringLiteral("CFUND_NO_VOL"), QStringLiteral("CODE13"),
                    QStringLiteral("CODE14"), QStringLiteral("CODE16"), QStringLiteral("CODE17"), QStringLiteral("CODE18"),
                    QStringLiteral("CODE19"), QStringLiteral("CODE20"), QStringLiteral("REST_NSP")},
                   {}, {}, {}};
    CopySpec ot{QStringLiteral("PPARA_OT"), {QStringLiteral("YEAR"), QStringLiteral("OTTYPE")}, {}, {}, {}, {}};
    CopySpec sf{QStringLiteral("PPARA_SF"), {QStringLiteral("YEAR"), QStringLiteral("SHIFT_STATUS")}, {QStringLiteral("IS_VOLUNTARY")}, {}, {}, {}};
    CopySpec rd{QStringLiteral("PPARA_RD"), {QStringLiteral("YEAR"), QStringLiteral("RESTDAY_TYPE")}, {}, {}, {}, {}};
    CopySpec dr{QStringLiteral("PPARA_DR"), {QStringLiteral("YEAR"), QStringLiteral("DAY_DESC")}, {}, {QStringLiteral("DAILY_HOUR")}, {}, {}};
    CopySpec alw{QStringLiteral("ALLOWNCE"), {QStringLiteral("YEAR"), QStringLiteral("ALLOW_CODE")}, {}, {}, {QStringLiteral("DESC")}, {}};

    if (progress) progress->start(5, QStringLiteral("Initialize Company Parameter"));
    db::Transaction tx(db);
    copyRows(db, para1, where, thisYear, next, [next](QHash<QString, db::Value>& r) {
        // Statutory levy figures of those years, whatever this year holds.
        if (next == 2009) {
            r.insert(QStringLiteral("SDF_MAX"), Money::fromUnits(4500));
            r.insert(QStringLiteral("SDF"), Money::fromCents(25));
        } else if (next == 2005) {
            r.insert(QStringLiteral("SDF_MAX"), Money::fromUnits(1800));
        } else if (next == 2006) {
            r.insert(QStringLiteral("SDF_MAX"), Money::fromUnits(2000));
        }
    });
    for (const CopySpec* s : {&ot, &sf, &rd, &dr, &alw}) {
        if (progress) progress->step();
        copyRows(db, *s, where, thisYear, next);
    }
    tx.commit();
    if (progress) progress->end();
}

void InitialiseNewYearPeriods(db::Database& db, const QString& loginYear, ui::Progress* progress)
{
    const int year = loginYear.toInt();
    const int next = year + 1;
    const QStringList dates{QStringLiteral("START_DATE"), QStringLiteral("END_DATE")};
    CopySpec hdr{QStringLiteral("PGRP_HDR"), {QStringLiteral("PAY_GROUP"), QStringLiteral("YEAR")}, {}, {}, {}, dates};
    CopySpec trx{QStringLiteral("PGRP_TRX"),
                 {QStringLiteral("PAY_GROUP"), QStringLiteral("YEAR"), QStringLiteral("PERIOD"), QStringLiteral("TOTAL")},
                 {},
                 {},
                 {},
                 dates + QStringList{QStringLiteral("MID_DATE"), QStringLiteral("OT_START_DATE"), QStringLiteral("OT_MID_DATE"),
                                     QStringLiteral("OT_END_DATE")}};
    const QString nextText = QString::number(next);
    {
        db::Transaction tx(db);
        copyRows(db, hdr, QStringLiteral("YEAR = :Y"), {{QStringLiteral("Y"), year}}, next);
        copyRows(db, trx, QStringLiteral("YEAR = :Y AND PAY_GROUP IN (SELECT PAY_GROUP FROM PGRP_HDR WHERE YEAR = :Y)"),
                 {{QStringLiteral("Y"), year}}, next, [&nextText](QHash<QString, db::Value>& r) {
                     r.insert(QStringLiteral("PERIOD"), nextText + r.value(QStringLiteral("PERIOD")).asString().mid(4, 2));
                 });
        tx.commit();
    }
    QStringList groups;
    db::Query q(db, QStringLiteral("SELECT PAY_GROUP FROM PGRP_HDR WHERE YEAR = :Y ORDER BY PAY_GROUP"));
    q.bind(QStringLiteral("Y"), next);
    for (q.open(); !q.eof(); q.next()) groups << q.text(QStringLiteral("PAY_GROUP"));
    q.close();
    for (const QString& g : groups) {
        GenerateGroupCalendar(db, g, next, loginYear, progress);
        BuildPeriodsAndWorkDays(db, g, next, false, loginYear, progress);
    }
}

} // namespace velto::setup
