#include "setup/report_field_catalogue.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QSet>
#include <QStringList>

namespace velto::setup {

namespace {

const char* const kShippedFields =
#include "setup/report_field_catalogue.csv.inc"
    ;

QList<ShippedReportField> parseShippedFields()
{
    QList<ShippedReportField> out;
    for (const QString& raw : QString::fromUtf8(kShippedFields).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 9)
            throw Error(QStringLiteral("Report field catalogue: a line of %1 fields: %2").arg(f.size()).arg(line));
        ShippedReportField r;
        r.no = f[0].toInt();
        r.no2 = f[1].toInt();
        r.heading = f[2];
        r.database1 = f[3];
        r.field = f[4];
        r.code = f[5];
        r.width = f[6].toInt();
        r.type1 = f[7];
        r.hideWage = f[8];
        out.append(r);
    }
    return out;
}

} // namespace

const QList<ShippedReportField>& ShippedReportFields()
{
    static const QList<ShippedReportField> fields = parseShippedFields();
    return fields;
}

int AddShippedReportFields(db::Database& db)
{
    QSet<qint64> held;
    {
        db::Query q(db, QStringLiteral("SELECT DISTINCT [NO] FROM RTABLE"));
        for (q.open(); !q.eof(); q.next())
            held.insert(q.value(0).asInt());
    }
    // An older company's catalogue may lack some of the columns: the items
    // go in with those it has.
    struct Column {
        const char* name;
        db::Value (*of)(const ShippedReportField&);
    };
    static const Column columns[] = {
        {"NO", [](const ShippedReportField& r) { return db::Value(r.no); }},
        {"NO2", [](const ShippedReportField& r) { return db::Value(r.no2); }},
        {"HEADING", [](const ShippedReportField& r) { return db::Value(r.heading); }},
        {"DATABASE1", [](const ShippedReportField& r) { return db::Value(r.database1); }},
        {"FIELD", [](const ShippedReportField& r) { return db::Value(r.field); }},
        {"CODE", [](const ShippedReportField& r) { return db::Value(r.code); }},
        {"WIDTH", [](const ShippedReportField& r) { return db::Value(r.width); }},
        {"TYPE1", [](const ShippedReportField& r) { return db::Value(r.type1); }},
        {"HIDE_WAGE", [](const ShippedReportField& r) { return db::Value(r.hideWage); }},
    };
    QList<const Column*> present;
    QStringList names, marks;
    for (const Column& c : columns) {
        if (!db.columnExists(QStringLiteral("RTABLE"), QLatin1String(c.name)))
            continue;
        present << &c;
        names << db.dialect().quote(QLatin1String(c.name));
        marks << QStringLiteral(":P%1").arg(marks.size());
    }
    db::Transaction t(db);
    db::Query add(db, QStringLiteral("INSERT INTO RTABLE (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    int added = 0;
    for (const ShippedReportField& r : ShippedReportFields()) {
        if (held.contains(r.no))
            continue;
        for (int i = 0; i < present.size(); ++i)
            add.bind(QStringLiteral("P%1").arg(i), present[i]->of(r));
        add.exec();
        ++added;
    }
    // A company that has no allowance item yet numbers its first one after
    // the shipped items, not from 1 (the employee number's item).
    if (db.tableExists(QStringLiteral("TRNNO")) && db.columnExists(QStringLiteral("TRNNO"), QStringLiteral("TRNNO"))
        && db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RTABLE WHERE DATABASE1 = 'ALLW'")).asInt() == 0) {
        const qint64 start = FirstAllowanceReportColumn - 1;
        const qint64 codes = db.tableExists(QStringLiteral("ALLOWNCE")) && db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("TRNNO"))
                                 ? db::Query::scalar(db, QStringLiteral("SELECT MAX(TRNNO) FROM ALLOWNCE")).asInt()
                                 : 0;
        if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TRNNO")).asInt() == 0)
            db::Query::run(db, QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (:N)"), {{QStringLiteral("N"), std::max(start, codes)}});
        else
            db::Query::run(db, QStringLiteral("UPDATE TRNNO SET TRNNO = :N WHERE TRNNO IS NULL OR TRNNO < :N"),
                           {{QStringLiteral("N"), std::max(start, codes)}});
    }
    t.commit();
    return added;
}

} // namespace velto::setup
