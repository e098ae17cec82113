// The one rule by which the run's write sets and the pay-record editor's
// write-back tell rows apart and take a value as unchanged: same kind and
// same value, to the last unit of an amount, NULL never the empty text.

#include "platform/db/row_identity.h"
#include "platform/db/row_identity_sqlite.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "support/db_fixture.h"

#include <QMap>

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using Row = QMap<QString, db::Value>;

Money amount(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

TEST(RowIdentity, ValuesAreTheSameOnlyOfOneKindAndExactly)
{
    struct Case {
        const char* what;
        db::Value a, b;
        bool same;
    };
    const Case cases[] = {
        {"the same text", "E001", "E001", true},
        {"a trailing blank", "E001", "E001 ", false},
        {"NULL and NULL", db::Value(), db::Value(), true},
        {"NULL and the empty text", db::Value(), "", false},
        {"NULL and a zero amount", db::Value(), Money(), false},
        {"the same amount", amount("2345.67"), amount("2345.67"), true},
        {"an amount a cent more", amount("2345.67"), amount("2345.68"), false},
        {"an amount a ten-thousandth more", amount("2345.6700"), amount("2345.6701"), false},
        {"an amount and the same number of another kind", amount("12"), db::Value(qint64(12)), false},
        {"an integer and a double of its value", db::Value(qint64(1)), db::Value(1.0), false},
        {"a number and its text", db::Value(qint64(1)), "1", false},
        {"the same date", QDate(2024, 6, 30), QDate(2024, 6, 30), true},
        {"a date and its text", QDate(2024, 6, 30), "2024-06-30", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db::SameStoredValue(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(db::SameStoredValue(c.b, c.a), c.same) << c.what << " (the other way round)";
    }
}

TEST(RowIdentity, ARowsKeyIsItsKeyColumnsAndTwoRowsOfOneKeyAreRefused)
{
    const db::RowKey typed(QStringList{"PERIOD", "CYCLE", "EMPCODE", "OTTYPE"});
    const Row ot15{{"PERIOD", "202406"}, {"CYCLE", "E"}, {"EMPCODE", "E1"}, {"OTTYPE", "1.5"}, {"OTHRS", 2.0}};
    Row ot20 = ot15;
    ot20["OTTYPE"] = "2.0";
    Row ot15Again = ot15;
    ot15Again["OTHRS"] = 7.5;   // the hours are not the row's key

    EXPECT_EQ(typed.of(ot15), typed.of(ot15Again));
    EXPECT_NE(typed.of(ot15), typed.of(ot20));
    EXPECT_EQ(typed.of(ot15), QStringLiteral("202406\x1f" "E\x1f" "E1\x1f" "1.5"));
    EXPECT_EQ(typed.ofEach(QList<Row>{ot15, ot20}), (QStringList{typed.of(ot15), typed.of(ot20)}));
    EXPECT_EQ(typed.ofEach(QList<Row>{ot15, ot20, ot15Again}), std::nullopt);

    // Keys are texts of their values: a key column read back as NULL is the
    // empty key, as the editor has always taken it.
    const db::RowKey byEmployee(QStringList{"EMPCODE"});
    EXPECT_EQ(byEmployee.of(Row{{"EMPCODE", db::Value()}}), byEmployee.of(Row{{"EMPCODE", ""}}));
}

TEST(RowIdentity, ChangedColumnsAreThoseOfAnotherValueOrMissing)
{
    const Row was{{"AMT", amount("100.00")}, {"CODE", "BASIC"}, {"NOTE", db::Value()}, {"RID", qint64(7)}};
    struct Case {
        const char* what;
        Row now;
        QStringList changed;
    };
    const Case cases[] = {
        {"the same row", was, {}},
        {"an amount a cent less",
         Row{{"AMT", amount("99.99")}, {"CODE", "BASIC"}, {"NOTE", db::Value()}, {"RID", qint64(7)}}, {"AMT"}},
        {"NULL become empty text",
         Row{{"AMT", amount("100.00")}, {"CODE", "BASIC"}, {"NOTE", ""}, {"RID", qint64(7)}}, {"NOTE"}},
        {"a column the stored row lacks",
         Row{{"AMT", amount("100.00")}, {"CODE", "BASIC"}, {"EXTRA", "X"}, {"NOTE", db::Value()}, {"RID", qint64(7)}},
         {"EXTRA"}},
        {"a column not written (the row id)",
         Row{{"AMT", amount("100.00")}, {"CODE", "BASIC"}, {"NOTE", db::Value()}, {"RID", qint64(8)}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::ChangedColumns(c.now, was, [](const QString& column) { return column != QLatin1String("RID"); }),
                  c.changed)
            << c.what;
}

// As each engine stores and gives back the values: the editor compares
// rows read back from either, the write set SQLite's own values.
class RowIdentityDbTest : public DbTest {
protected:
    Row read(const char* key)
    {
        db::Query q(db(), QStringLiteral("SELECT K, T, AMT, NOTE FROM RI WHERE K = :K"));
        q.bind(QStringLiteral("K"), QLatin1String(key));
        q.open();
        Row row;
        for (const char* c : {"K", "T", "AMT", "NOTE"})
            row.insert(QLatin1String(c), q.value(QLatin1String(c)));
        return row;
    }
};

TEST_P(RowIdentityDbTest, ValuesReadBackAreComparedAsStored)
{
    db().createTable(db::TableDef(QStringLiteral("RI"), {{"K", 'C', 4}, {"T", 'C', 4}, {"AMT", '$'}, {"NOTE", 'C', 10}}));
    const auto insert = [&](const char* k, const char* t, const db::Value& amt, const db::Value& note) {
        db::Query q(db(), QStringLiteral("INSERT INTO RI (K, T, AMT, NOTE) VALUES (:K, :T, :A, :N)"));
        q.bind(QStringLiteral("K"), QLatin1String(k)).bind(QStringLiteral("T"), QLatin1String(t));
        q.bind(QStringLiteral("A"), amt).bind(QStringLiteral("N"), note);
        q.exec();
    };
    insert("A", "1", amount("1234.56"), db::Value());
    insert("B", "1", amount("1234.56"), db::Value());
    insert("C", "1", amount("1234.57"), db::Value());
    insert("D", "1", amount("1234.56"), "");
    insert("E", "2", amount("1234.56"), db::Value());

    const Row a = read("A");
    const auto changed = [&](const char* key) {
        Row now = read(key);
        now["K"] = a.value("K");
        return db::ChangedColumns(now, a, [](const QString&) { return true; });
    };
    EXPECT_EQ(changed("B"), QStringList());
    EXPECT_EQ(changed("C"), QStringList{"AMT"});
    EXPECT_EQ(changed("D"), QStringList{"NOTE"});
    EXPECT_EQ(changed("E"), QStringList{"T"});

    const db::RowKey typed(QStringList{"K", "T"});
    Row e = read("E");
    e["K"] = a.value("K");
    EXPECT_NE(typed.of(e), typed.of(a));
    EXPECT_EQ(db::RowKey(QStringList{"K"}).of(e), db::RowKey(QStringList{"K"}).of(a));
}

VELTO_DB_TEST_SUITE(RowIdentityDbTest);

// SQLite's values, as a write set holds a row's values before and after.
TEST(RowIdentity, SqliteValuesAreTheSameOnlyOfOneStorageClassAndBytes)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &h), SQLITE_OK);
    struct Case {
        const char* what;
        const char* sql;   // SELECT a, b
        bool same;
    };
    const Case cases[] = {
        {"the same text", "SELECT 'E001', 'E001'", true},
        {"a trailing blank", "SELECT 'E001', 'E001 '", false},
        {"NULL and NULL", "SELECT NULL, NULL", true},
        {"NULL and the empty text", "SELECT NULL, ''", false},
        {"the same amount", "SELECT 1234.56, 1234.56", true},
        {"an amount a cent more", "SELECT 1234.56, 1234.57", false},
        {"an integer and a real of its value", "SELECT 1, 1.0", false},
        {"a number and its text", "SELECT 1, '1'", false},
        {"the same blob", "SELECT x'00ff', x'00ff'", true},
        {"an empty blob and NULL", "SELECT x'', NULL", false},
    };
    for (const Case& c : cases) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(h, c.sql, -1, &s, nullptr), SQLITE_OK) << c.what;
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW) << c.what;
        EXPECT_EQ(db::SameStoredValue(sqlite3_column_value(s, 0), sqlite3_column_value(s, 1)), c.same) << c.what;
        EXPECT_EQ(db::SameStoredValue(sqlite3_column_value(s, 1), sqlite3_column_value(s, 0)), c.same) << c.what;
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
}

} // namespace
} // namespace velto::test
