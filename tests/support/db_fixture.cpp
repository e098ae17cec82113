#include "support/db_fixture.h"

#include "platform/db/query.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>

namespace velto::test {

namespace {

// VELTO_TEST_PG: "host=/tmp/x port=5433 user=postgres dbname=velto_test"
db::ConnectionSettings pgSettings()
{
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    const QString conf = qEnvironmentVariable("VELTO_TEST_PG");
    for (const QString& part : conf.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        const QString k = part.left(eq), v = part.mid(eq + 1);
        if (k == QLatin1String("host")) s.host = v;
        else if (k == QLatin1String("port")) s.port = v.toInt();
        else if (k == QLatin1String("user")) s.user = v;
        else if (k == QLatin1String("password")) s.password = v;
        else if (k == QLatin1String("dbname")) s.database = v;
    }
    return s;
}

std::atomic<int> g_seq{0};

} // namespace

std::vector<db::Engine> engines()
{
    std::vector<db::Engine> e{db::Engine::SQLite};
    if (!qEnvironmentVariable("VELTO_TEST_PG").isEmpty()) e.push_back(db::Engine::PostgreSQL);
    return e;
}

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info)
{
    return info.param == db::Engine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

std::unique_ptr<db::Database> openTestDatabase(db::Engine engine)
{
    if (engine == db::Engine::SQLite) return db::Database::openSqlite(QStringLiteral(":memory:"));
    db::ConnectionSettings s = pgSettings();
    const QString schema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_seq);
    {
        db::Database admin(s);
        admin.execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1").arg(schema));
    }
    s.schema = schema;
    return std::make_unique<db::Database>(s);
}

void closeTestDatabase(std::unique_ptr<db::Database>& db)
{
    if (!db) return;
    const db::ConnectionSettings s = db->settings();
    db.reset();
    if (s.engine == db::Engine::PostgreSQL && !s.schema.isEmpty()) {
        db::ConnectionSettings a = s;
        a.schema.clear();
        db::Database admin(a);
        admin.execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s.schema));
    }
}

void DbTest::SetUp()
{
    db_ = openTestDatabase(GetParam());
}

void DbTest::TearDown()
{
    closeTestDatabase(db_);
}

void DbTest::createTables(std::initializer_list<const char*> names)
{
    for (const char* n : names) db().createTable(db::Catalogue::instance().get(QString::fromLatin1(n)));
}

QStringList rowsWithoutRid(db::Database& db, const QString& sql)
{
    QStringList out;
    db::Query r(db, sql);
    for (r.open(); !r.eof(); r.next()) {
        QStringList cells;
        const QStringList names = r.columnNames();
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).toUpper() != QLatin1String("RID"))
                cells << names.at(i).toUpper() + QLatin1Char('=') + r.value(i).asString();
        out << cells.join(QLatin1Char(';'));
    }
    return out;
}

} // namespace velto::test
