#include "platform/db/query.h"
#include "platform/db/table.h"
#include "support/db_fixture.h"

#include <QTemporaryDir>

using namespace velto;
using namespace velto::db;

namespace {

class SchemaTest : public test::DbTest {};

TEST_P(SchemaTest, CreateDescribeAndAddColumns)
{
    TableDef def("SCH", {{"CODE", 'C', 8}, {"AMT", '$'}, {"PCT", 'N', 7, 3}, {"F", 'Z'}, {"I", 'I'}, {"S", 'S'},
                         {"L", 'L'}, {"D", 'D'}, {"T", 'T'}, {"Y", 'Y'}, {"M", 'M'}, {"B", 'B'}, {"SEQ", '+'}},
                 {IndexDef("CODE", "CODE", true), IndexDef("DT", "D;CODE")});
    EXPECT_FALSE(db().tableExists(QStringLiteral("SCH")));
    db().createTable(def);
    EXPECT_TRUE(db().tableExists(QStringLiteral("SCH")));
    EXPECT_TRUE(db().tableExists(QStringLiteral("sch")));
    const auto& info = db().columnInfo(QStringLiteral("SCH"));
    ASSERT_EQ(info.size(), def.columns().size());
    QString types;
    for (const ColumnInfo& c : info) types += QChar::fromLatin1(c.type);
    EXPECT_EQ(types, QStringLiteral("C$NZISLDTYMB+"));
    EXPECT_EQ(info[0].name, QStringLiteral("CODE"));
    EXPECT_EQ(info[0].width, 8);
    EXPECT_EQ(info[2].width, 7);
    EXPECT_EQ(info[2].decimals, 3);
    EXPECT_TRUE(db().columnExists(QStringLiteral("SCH"), QStringLiteral("amt")));
    EXPECT_FALSE(db().columnExists(QStringLiteral("SCH"), QStringLiteral("NEWCOL")));

    db().addColumn(QStringLiteral("SCH"), ColumnDef("NEWCOL", 'C', 12));
    EXPECT_TRUE(db().columnExists(QStringLiteral("SCH"), QStringLiteral("NEWCOL")));
    // The cursor sees the new column at once.
    Table t(db(), QStringLiteral("SCH"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("CODE"), QStringLiteral("A"));
    t.setValue(QStringLiteral("NEWCOL"), QStringLiteral("added"));
    t.post();
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT NEWCOL FROM SCH")).asString(), QStringLiteral("added"));

    // The unique index holds.
    EXPECT_THROW(Query::run(db(), QStringLiteral("INSERT INTO SCH (CODE) VALUES ('A')")), DbError);
}

TEST_P(SchemaTest, AutoIncrementNumbersRows)
{
    db().createTable(TableDef("AI", {{"NAME", 'C', 5}, {"NO", '+'}}));
    Table t(db(), QStringLiteral("AI"));
    t.open();
    for (const char* n : {"a", "b", "c"}) {
        t.append();
        t.setValue(QStringLiteral("NAME"), n);
        t.post();
    }
    EXPECT_EQ(t.integer(QStringLiteral("NO")), 3);
    Query q(db(), QStringLiteral("SELECT NO FROM AI ORDER BY NAME"));
    QList<qint64> nos;
    for (q.open(); !q.eof(); q.next()) nos << q.integer(QStringLiteral("NO"));
    EXPECT_EQ(nos, (QList<qint64>{1, 2, 3}));

    // A copied row keeps its number and the next one goes on from it.
    t.append();
    t.setValue(QStringLiteral("NAME"), "d");
    t.setValue(QStringLiteral("NO"), 10);
    t.post();
    t.append();
    t.setValue(QStringLiteral("NAME"), "e");
    t.post();
    EXPECT_EQ(t.integer(QStringLiteral("NO")), 11);

    // On PostgreSQL the row comes back whole with its insert, number and
    // all: the cursor stands on it without reading it again.
    t.append();
    t.setValue(QStringLiteral("NAME"), "f");
    const quint64 trips = db().roundTrips();
    t.post();
    if (db().engine() == Engine::PostgreSQL) {
        EXPECT_EQ(db().roundTrips() - trips, 1u);
    }
    EXPECT_EQ(t.integer(QStringLiteral("NO")), 12);
    EXPECT_EQ(t.text(QStringLiteral("NAME")).trimmed(), QStringLiteral("f"));
    t.prior();
    EXPECT_EQ(t.text(QStringLiteral("NAME")).trimmed(), QStringLiteral("e"));
}

// A self-numbering column added to a table with rows: the rows there are
// numbered, and later rows number on from them, on both engines.
TEST_P(SchemaTest, AddedAutoIncrementColumnNumbersOldAndNewRows)
{
    db().createTable(TableDef("AI4", {{"NAME", 'C', 5}}));
    Query::run(db(), QStringLiteral("INSERT INTO AI4 (NAME) VALUES ('a')"));
    Query::run(db(), QStringLiteral("INSERT INTO AI4 (NAME) VALUES ('b')"));
    db().addColumn(QStringLiteral("AI4"), ColumnDef("NO", '+'));
    Query::run(db(), QStringLiteral("INSERT INTO AI4 (NAME) VALUES ('c')"));
    Query q(db(), QStringLiteral("SELECT NAME, NO FROM AI4 ORDER BY RID"));
    QList<qint64> numbers;
    for (q.open(); !q.eof(); q.next()) numbers << q.value(1).asInt();
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_GT(numbers[0], 0);
    EXPECT_GT(numbers[1], numbers[0]);
    EXPECT_GT(numbers[2], numbers[1]);
}

// Numbering a row reads the column's maximum; without an index that is a
// scan of the whole table on every insert, which grows with each pay run.
TEST_P(SchemaTest, AutoIncrementNumberingSeeksAnIndex)
{
    if (db().engine() != Engine::SQLite) GTEST_SKIP() << "PostgreSQL numbers through an identity sequence";
    db().createTable(TableDef("AI2", {{"NAME", 'C', 5}, {"NO", '+'}}));
    db().createTable(TableDef("AI3", {{"NAME", 'C', 5}}));
    db().addColumn(QStringLiteral("AI3"), ColumnDef("NO", '+'));
    for (const char* t : {"AI2", "AI3"}) {
        SCOPED_TRACE(t);
        QString plan;
        Query q(db(), QStringLiteral("EXPLAIN QUERY PLAN SELECT COALESCE(MAX(NO),0)+1 FROM %1").arg(QLatin1String(t)));
        for (q.open(); !q.eof(); q.next()) plan += q.value(3).asString() + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN"))) << plan.toStdString();
    }
}

// A pay table read for one employee in the order its rows were written: on
// SQLite, without statistics, the order alone could choose the run code's
// index and read every row of the cycle for each employee.
TEST_P(SchemaTest, RowsOfAKeyInWrittenOrderSeekTheKeyIndex)
{
    if (db().engine() != Engine::SQLite) GTEST_SKIP() << "PostgreSQL plans from its own statistics";
    db().createTable(TableDef("KEYED", {{"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"EMPCODE", 'C', 12}, {"T", 'C', 4}},
                              {IndexDef("PRIMARY", "PERIOD;CYCLE;EMPCODE;T", true), IndexDef("EMPCODE", "EMPCODE"),
                               IndexDef("PERIOD", "PERIOD"), IndexDef("CYCLE", "CYCLE")}));
    for (int e = 0; e < 3; ++e)
        for (const char* type : {"B", "A"})
            Query::run(db(), QStringLiteral("INSERT INTO KEYED (PERIOD, CYCLE, EMPCODE, T) VALUES ('202604', 'E', :E, :T)"),
                       {{QStringLiteral("E"), QStringLiteral("E%1").arg(e)}, {QStringLiteral("T"), QString::fromLatin1(type)}});
    const QString select = QStringLiteral("SELECT T FROM KEYED WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E order  by rid");
    QString plan;
    Query explain(db(), QStringLiteral("EXPLAIN QUERY PLAN ") + select);
    explain.bind(QStringLiteral("P"), QStringLiteral("202604")).bind(QStringLiteral("E"), QStringLiteral("E1"));
    for (explain.open(); !explain.eof(); explain.next()) plan += explain.value(3).asString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("PRIMARY"))) << plan.toStdString();
    // Still in the order written.
    Query q(db(), select);
    q.bind(QStringLiteral("P"), QStringLiteral("202604")).bind(QStringLiteral("E"), QStringLiteral("E1"));
    QStringList types;
    for (q.open(); !q.eof(); q.next()) types << q.text(QStringLiteral("T"));
    EXPECT_EQ(types, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

// A fill factor is a PostgreSQL storage parameter of the table (and of a
// temp copy of it); SQLite makes the same table without it.
TEST_P(SchemaTest, FillFactorIsSetOnPostgreSqlAndIgnoredOnSqlite)
{
    const TableDef def = TableDef("FF", {{"CODE", 'C', 8}, {"AMT", '$'}}, {IndexDef("CODE", "CODE")}).withFillFactor(50);
    EXPECT_EQ(def.fillFactor(), 50);
    EXPECT_EQ(def.renamed(QStringLiteral("FF2")).fillFactor(), 50);
    EXPECT_EQ(TableDef("PLAIN", {{"CODE", 'C', 8}}).fillFactor(), 0);
    for (const int bad : {0, 9, 101})
        EXPECT_THROW(def.withFillFactor(bad), DbError) << bad;
    db().createTable(def);
    db().createTable(TableDef("PLAIN", {{"CODE", 'C', 8}}));
    Query::run(db(), QStringLiteral("INSERT INTO FF (CODE, AMT) VALUES ('A', 1.25)"));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM FF WHERE CODE='A'")).asMoney().toString(2), QStringLiteral("1.25"));
    if (db().engine() != Engine::PostgreSQL)
        return;
    const auto options = [&](const char* table) {
        return Query::scalar(db(), QStringLiteral("SELECT COALESCE(array_to_string(c.reloptions, ','), '') FROM pg_catalog.pg_class c "
                                                  "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relname = :T AND n.nspname = current_schema()"),
                             {{QStringLiteral("T"), QString::fromLatin1(table)}})
            .asString();
    };
    EXPECT_EQ(options("ff"), QStringLiteral("fillfactor=50"));
    EXPECT_EQ(options("plain"), QString());
}

TEST_P(SchemaTest, UnsafeNamesAreRefused)
{
    EXPECT_THROW(db().createTable(TableDef("BAD;DROP", {{"A", 'C', 1}})), DbError);
    EXPECT_THROW(db().createTable(TableDef("OK1", {{"A B", 'C', 1}})), DbError);
    EXPECT_THROW(db().addColumn(QStringLiteral("OK1"), ColumnDef("X\"Y", 'C', 1)), DbError);
    EXPECT_THROW(db().columnInfo(QStringLiteral("X') UNION SELECT 1 --")), DbError);
    EXPECT_FALSE(isSafeIdentifier(QStringLiteral("a'b")));
    EXPECT_TRUE(isSafeIdentifier(QStringLiteral("P_DTRXAW")));
}

// A second connection to the database of the first: a file on SQLite,
// since one in memory has no other connection.
struct TwoConnections {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> first;
    std::unique_ptr<Database> second;
};

TwoConnections openTwo(Database& fixture)
{
    TwoConnections c;
    if (fixture.engine() == Engine::PostgreSQL) {
        c.second = std::make_unique<Database>(fixture.settings());
        return c;
    }
    c.dir = std::make_unique<QTemporaryDir>();
    const QString path = c.dir->filePath(QStringLiteral("shapes.db"));
    c.first = Database::openSqlite(path);
    c.second = Database::openSqlite(path);
    return c;
}

TEST_P(SchemaTest, ColumnShapesHandedToAnotherConnection)
{
    TwoConnections two = openTwo(db());
    Database& first = two.first ? *two.first : db();
    Database& second = *two.second;
    first.createTable(TableDef("SHP", {{"CODE", 'C', 8}, {"AMT", '$'}, {"PCT", 'N', 7, 3}, {"SEQ", '+'}}));
    first.createTable(TableDef("UNREAD", {{"CODE", 'C', 4}}));
    first.createTempTable(TableDef("#SHPTMP", {{"X", 'C', 3}}));
    ASSERT_EQ(first.columnInfo(QStringLiteral("SHP")).size(), 4);
    ASSERT_EQ(first.columnInfo(QStringLiteral("#SHPTMP")).size(), 1);

    // The connection's own temporary tables stay with it.
    const QHash<QString, QList<ColumnInfo>> shapes = first.columnShapes();
    EXPECT_EQ(QStringList(shapes.keys()), QStringList{QStringLiteral("SHP")});

    second.adoptColumnShapes(shapes);
    const quint64 trips = second.roundTrips();
    EXPECT_TRUE(second.tableExists(QStringLiteral("shp")));
    EXPECT_TRUE(second.columnExists(QStringLiteral("SHP"), QStringLiteral("pct")));
    const QList<ColumnInfo>& info = second.columnInfo(QStringLiteral("SHP"));
    // Answered from what the first connection read: no catalogue query.
    EXPECT_EQ(second.roundTrips() - trips, 0u);
    ASSERT_EQ(info.size(), 4);
    QString described;
    for (const ColumnInfo& c : info)
        described += QStringLiteral("%1:%2:%3:%4 ").arg(c.name, QChar::fromLatin1(c.type)).arg(c.width).arg(c.decimals);
    EXPECT_EQ(described, QStringLiteral("CODE:C:8:0 AMT:$:0:0 PCT:N:7:3 SEQ:+:0:0 "));
    // What the first connection never read is read as before.
    EXPECT_EQ(second.columnInfo(QStringLiteral("UNREAD")).size(), 1);
    if (second.engine() == Engine::PostgreSQL) {
        EXPECT_GT(second.roundTrips() - trips, 0u);
    }
    EXPECT_FALSE(second.tableExists(QStringLiteral("#SHPTMP")));

    // A schema change through the second connection drops what it took.
    second.addColumn(QStringLiteral("SHP"), ColumnDef("ADDED", 'C', 5));
    EXPECT_TRUE(second.columnExists(QStringLiteral("SHP"), QStringLiteral("ADDED")));
    EXPECT_EQ(second.columnInfo(QStringLiteral("SHP")).size(), 5);
}

TEST_P(SchemaTest, CatalogueCreatesMissingTablesOnce)
{
    // A private catalogue entry for this test only.
    static const bool once = [] {
        Catalogue::instance().add(TableDef("ZZ_CATTEST", {{"K", 'C', 4}}, {IndexDef("K", "K")}));
        return true;
    }();
    (void)once;
    EXPECT_THROW(Catalogue::instance().add(TableDef("zz_cattest", {{"K", 'C', 4}})), velto::Error);
    EXPECT_THROW(Catalogue::instance().add(TableDef("ZZ_DUPCOL", {{"K", 'C', 4}, {"k", 'I'}})), velto::Error);
    EXPECT_THROW(Catalogue::instance().add(TableDef("ZZ_BADIDX", {{"K", 'C', 4}}, {IndexDef("X", "NOPE")})), velto::Error);
    createMissingTables(db());
    EXPECT_TRUE(db().tableExists(QStringLiteral("ZZ_CATTEST")));
    createMissingTables(db());   // nothing to do the second time
    EXPECT_TRUE(Catalogue::instance().hasColumn(QStringLiteral("zz_cattest"), QStringLiteral("k")));
}

VELTO_DB_TEST_SUITE(SchemaTest);

} // namespace
