#include "newyear/year_reference_rows.h"

#include "common/session/customer_profile.h"
#include "newyear/customer_variants.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QSet>

namespace velto::newyear {

namespace {

const char kHolidays[] =
#include "newyear/public_holidays.csv.inc"
    ;

} // namespace

const QList<BuiltInHoliday>& BuiltInHolidays()
{
    static const QList<BuiltInHoliday> list = [] {
        QList<BuiltInHoliday> r;
        for (const QString& line : QString::fromUtf8(kHolidays).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#'))) continue;
            const QStringList f = line.split(QLatin1Char(','));
            if (f.size() != 4) throw Error(QStringLiteral("Holiday list: bad line ") + line);
            r.append({f[0], QDate::fromString(f[1], Qt::ISODate), f[2].at(0), f[3]});
        }
        return r;
    }();
    return list;
}

void StoreHoliday(db::Database& db, ui::Prompt& prompt, const QString& year, const QString& fullName, QChar mode, QDate date)
{
    try {
        // Stored as far as the column holds it, as a posted row would be.
        QString name = fullName;
        for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("PUBLIC")))
            if (c.name == QLatin1String("DESC") && c.width > 0) name = name.left(c.width);
        const db::Value rid = db::Query::scalar(
            db, QStringLiteral("SELECT RID FROM PUBLIC WHERE FINPERIOD = :Y AND [DATE] = :D AND ([STATE] = '' OR [STATE] IS NULL) ORDER BY RID")
                    + db.dialect().limit(1),
            {{QStringLiteral("Y"), year}, {QStringLiteral("D"), date}});
        if (mode == QLatin1Char('D')) {
            if (!rid.isNull()) db::Query::run(db, QStringLiteral("DELETE FROM PUBLIC WHERE RID = :R"), {{QStringLiteral("R"), rid}});
            return;
        }
        if (rid.isNull())
            db::Query::run(db, QStringLiteral("INSERT INTO PUBLIC (FINPERIOD, [DATE], [STATE], [DESC]) VALUES (:Y, :D, '', :N)"),
                           {{QStringLiteral("Y"), year}, {QStringLiteral("D"), date}, {QStringLiteral("N"), name}});
        else
            db::Query::run(db, QStringLiteral("UPDATE PUBLIC SET [DESC] = :N WHERE RID = :R"),
                           {{QStringLiteral("N"), name}, {QStringLiteral("R"), rid}});
    } catch (const Error& e) {
        prompt.error(e.message());
    }
}

void LoadPublicHolidays(db::Database& db, ui::Prompt& prompt, const common::CustomerProfile& customer, bool initialiseHolidays)
{
    if (!Variants::of(customer).singaporeHolidays || !initialiseHolidays)
        return;
    for (const BuiltInHoliday& h : BuiltInHolidays()) StoreHoliday(db, prompt, h.year, h.name, h.mode, h.date);
}

int AddMissingHolidays(db::Database& db)
{
    int width = 0;
    for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("PUBLIC")))
        if (c.name == QLatin1String("DESC")) width = c.width;
    // Read once: at every logon of a current company nothing is missing.
    QSet<QString> held;
    {
        db::Query q(db, QStringLiteral("SELECT FINPERIOD, [DATE] FROM PUBLIC WHERE [STATE] = '' OR [STATE] IS NULL"));
        for (q.open(); !q.eof(); q.next())
            held.insert(q.value(0).asString() + QLatin1Char('|') + q.value(1).asDate().toString(Qt::ISODate));
    }
    QList<BuiltInHoliday> missing;
    for (const BuiltInHoliday& h : BuiltInHolidays())
        if (h.mode != QLatin1Char('D') && !held.contains(h.year + QLatin1Char('|') + h.date.toString(Qt::ISODate)))
            missing << h;
    if (missing.isEmpty())
        return 0;
    db::Query add(db, QStringLiteral("INSERT INTO PUBLIC (FINPERIOD, [DATE], [STATE], [DESC]) VALUES (:Y, :D, '', :N)"));
    db::Transaction tx(db);
    for (const BuiltInHoliday& h : missing) {
        add.bind(QStringLiteral("Y"), h.year).bind(QStringLiteral("D"), h.date).bind(QStringLiteral("N"), width > 0 ? h.name.left(width) : h.name);
        add.exec();
    }
    tx.commit();
    return int(missing.size());
}

void CopyLevyTable(db::Database& db, int sessionYear)
{
    const QString from = QString::number(sessionYear), to = QString::number(sessionYear + 1);
    QStringList copied;
    for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("FW_LEVY"))) {
        const QString n = c.name.toUpper();
        if (n != QLatin1String("RID") && n != QLatin1String("ID") && n != QLatin1String("YEAR")) copied << n;
    }
    QStringList quoted;
    for (const QString& c : copied) quoted << QLatin1Char('[') + c + QLatin1Char(']');

    QList<qint64> sources;
    {
        db::Query q(db, QStringLiteral("SELECT RID FROM FW_LEVY WHERE [YEAR] = :Y ORDER BY [CLASS], CATEGORY, RID"));
        q.bind(QStringLiteral("Y"), from);
        for (q.open(); !q.eof(); q.next()) sources << q.value(0).asInt();
    }
    db::Query read(db, QStringLiteral("SELECT %1 FROM FW_LEVY WHERE RID = :R").arg(quoted.join(QStringLiteral(", "))));
    // The amounts in force at the end of the session year: those of the
    // class and category's latest part.
    db::Query latest(db, QStringLiteral("SELECT MAX_PER_MTH, DAILY_RATE FROM FW_LEVY WHERE [YEAR] = :Y AND [CLASS] = :C AND CATEGORY = :G "
                                        "ORDER BY PERIOD_PART DESC, RID DESC")
                             + db.dialect().limit(1));
    db::Query find(db, QStringLiteral("SELECT RID FROM FW_LEVY WHERE [YEAR] = :Y AND [CLASS] = :C AND CATEGORY = :G AND PERIOD_PART = :P"));
    for (qint64 source : sources) {
        try {
            db::Transaction tx(db);
            read.bind(QStringLiteral("R"), source);
            read.open();
            QHash<QString, db::Value> row;
            for (int i = 0; i < copied.size(); ++i) row.insert(copied[i], read.value(i));
            read.close();
            find.bind(QStringLiteral("Y"), to)
                .bind(QStringLiteral("C"), row.value(QStringLiteral("CLASS")))
                .bind(QStringLiteral("G"), row.value(QStringLiteral("CATEGORY")))
                .bind(QStringLiteral("P"), row.value(QStringLiteral("PERIOD_PART")));
            find.open();
            const db::Value target = find.eof() ? db::Value() : find.value(0);
            find.close();
            latest.bind(QStringLiteral("Y"), from)
                .bind(QStringLiteral("C"), row.value(QStringLiteral("CLASS")))
                .bind(QStringLiteral("G"), row.value(QStringLiteral("CATEGORY")));
            latest.open();
            if (!latest.eof()) {
                row[QStringLiteral("MAX_PER_MTH")] = latest.value(0);
                row[QStringLiteral("DAILY_RATE")] = latest.value(1);
            }
            latest.close();
            if (row.value(QStringLiteral("CLASS")).asString() == QLatin1String("SPASS")) {
                // The 2023 rate rose on 1 September: the year's second part
                // keeps the later amount.
                if (to == QLatin1String("2023") && row.value(QStringLiteral("PERIOD_PART")).asString() != QLatin1String("2")) {
                    row[QStringLiteral("MAX_PER_MTH")] = Money::fromUnits(450);
                    row[QStringLiteral("DAILY_RATE")] = Money::fromCents(1480);
                } else if (to == QLatin1String("2023")) {
                    row[QStringLiteral("MAX_PER_MTH")] = Money::fromUnits(550);
                    row[QStringLiteral("DAILY_RATE")] = Money::fromCents(1809);
                } else if (to == QLatin1String("2024")) {
                    row[QStringLiteral("MAX_PER_MTH")] = Money::fromUnits(550);
                    row[QStringLiteral("DAILY_RATE")] = Money::fromCents(1809);
                }
            }
            db::Query write(db);
            if (target.isNull()) {
                QStringList params;
                for (int i = 0; i < copied.size(); ++i) params << QStringLiteral(":P%1").arg(i);
                write.setSql(QStringLiteral("INSERT INTO FW_LEVY ([YEAR], %1) VALUES (:YEAR, %2)")
                                 .arg(quoted.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
            } else {
                QStringList sets;
                for (int i = 0; i < copied.size(); ++i) sets << quoted[i] + QStringLiteral(" = :P%1").arg(i);
                write.setSql(QStringLiteral("UPDATE FW_LEVY SET [YEAR] = :YEAR, %1 WHERE RID = :R").arg(sets.join(QStringLiteral(", "))));
                write.bind(QStringLiteral("R"), target);
            }
            write.bind(QStringLiteral("YEAR"), to);
            for (int i = 0; i < copied.size(); ++i) write.bind(QStringLiteral("P%1").arg(i), row.value(copied[i]));
            write.exec();
            tx.commit();
        } catch (const Error&) {
            // A row that cannot be copied is left out; the others go on.
        }
    }
}

} // namespace velto::newyear
