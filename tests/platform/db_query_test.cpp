#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QScopeGuard>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace velto;
using namespace velto::db;

namespace {

class QueryTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().createTable(TableDef("PAYT", {{"EMPNO", 'C', 10}, {"NAME", 'C', 30}, {"AMT", '$'}, {"RATE", 'Z'},
                                           {"DAYS", 'I'}, {"PAYDATE", 'D'}, {"ACTIVE", 'L'}, {"NOTE", 'M'},
                                           {"PIC", 'B'}, {"DESC", 'C', 40}},
                                  {IndexDef("EMPNO", "EMPNO")}));
    }
    // How often the server has gathered PAYT's statistics (PostgreSQL).
    int paytAnalyses()
    {
        return Query::scalar(db(), QStringLiteral("SELECT analyze_count FROM pg_stat_user_tables "
                                                  "WHERE schemaname = current_schema() AND relname = 'payt'")).asInt();
    }
    void insert(const QString& emp, Money amt, const QDate& d = QDate())
    {
        Query q(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, AMT, PAYDATE) VALUES (:EMPNO, :AMT, :D)"));
        q.bind(QStringLiteral("EMPNO"), emp).bind(QStringLiteral("AMT"), amt).bind(QStringLiteral("D"), d);
        q.exec();
    }
};

TEST_P(QueryTest, NamedParametersAreBoundNotPasted)
{
    // The same name twice, a reserved-word column, and a value that would
    // end the statement if it were pasted into the SQL text.
    const QString hostile = QStringLiteral("x'); DELETE FROM PAYT; --");
    Query ins(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, NAME, [DESC]) VALUES (:E, :N, :N)"));
    ins.bind(QStringLiteral("e"), QStringLiteral("E1")).bind(QStringLiteral(":N"), hostile);
    ins.exec();
    EXPECT_EQ(ins.rowsAffected(), 1);
    EXPECT_EQ(ins.parameterNames(), (QStringList{"E", "N"}));
    Query q(db(), QStringLiteral("SELECT EMPNO, NAME, [DESC] FROM PAYT WHERE NAME = :N AND EMPNO = :E"));
    q.bind(QStringLiteral("N"), hostile).bind(QStringLiteral("E"), QStringLiteral("E1"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("name")), hostile);
    EXPECT_EQ(q.text(QStringLiteral("DESC")), hostile);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());
    // A literal containing ':X' and '[Y]' is left alone.
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT ':X [Y] #Z' FROM PAYT")).asString(), QStringLiteral(":X [Y] #Z"));
}

TEST_P(QueryTest, MissingParameterAndBadSqlGiveTheSqlInTheMessage)
{
    Query q(db(), QStringLiteral("SELECT * FROM PAYT WHERE EMPNO = :E"));
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter E has no value SQL : SELECT * FROM PAYT WHERE EMPNO = :E"));
    }
    try {
        Query::run(db(), QStringLiteral("SELECT * FROM NOSUCH"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" SQL : SELECT * FROM NOSUCH"))) << e.message().toStdString();
        EXPECT_FALSE(e.driverMessage().isEmpty());
    }
    // Unknown result column
    Query ok(db(), QStringLiteral("SELECT EMPNO FROM PAYT"));
    ok.open();
    EXPECT_THROW(ok.value(QStringLiteral("NOPE")), DbError);
}

TEST_P(QueryTest, NullsReadAsEmptyValues)
{
    Query::run(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, NAME, AMT, PAYDATE) VALUES (:E, :N, :A, :D)"),
               {{"E", "E1"}, {"N", Value()}, {"A", Value()}, {"D", QDate()}});
    Query q(db(), QStringLiteral("SELECT * FROM PAYT"));
    q.open();
    EXPECT_TRUE(q.isNull(QStringLiteral("NAME")));
    EXPECT_EQ(q.text(QStringLiteral("NAME")), QString());
    EXPECT_TRUE(q.isNull(QStringLiteral("AMT")));
    EXPECT_EQ(q.money(QStringLiteral("AMT")), Money());
    EXPECT_FALSE(q.date(QStringLiteral("PAYDATE")).isValid());
    // Columns left out take their defaults: blank text, zero numbers, false.
    EXPECT_FALSE(q.isNull(QStringLiteral("DESC")));
    EXPECT_EQ(q.integer(QStringLiteral("DAYS")), 0);
    EXPECT_FALSE(q.boolean(QStringLiteral("ACTIVE")));
    EXPECT_FALSE(q.flag(QStringLiteral("EMPNO")));
}

TEST_P(QueryTest, MoneyDatesAndTypesRoundTripExactly)
{
    const Money amounts[] = {Money::parseOrThrow(u"0.01"), Money::parseOrThrow(u"-0.01"),
                             Money::parseOrThrow(u"1234567.89"), Money::parseOrThrow(u"99999999999.9999"),
                             Money::parseOrThrow(u"0.1"), Money::parseOrThrow(u"2.675"),
                             Money::parseOrThrow(u"-6000.0001")};
    int i = 0;
    for (Money m : amounts) insert(QStringLiteral("E%1").arg(i++), m, QDate(2023, 12, 31));
    Query q(db(), QStringLiteral("SELECT EMPNO, AMT, PAYDATE FROM PAYT ORDER BY EMPNO"));
    i = 0;
    for (q.open(); !q.eof(); q.next()) {
        EXPECT_EQ(q.money(QStringLiteral("AMT")), amounts[i]) << i;
        EXPECT_EQ(q.value(QStringLiteral("AMT")).kind(), Value::Kind::Money);
        EXPECT_EQ(q.date(QStringLiteral("PAYDATE")), QDate(2023, 12, 31));
        ++i;
    }
    EXPECT_EQ(i, 7);
    // A sum of many cents is exact once read back.
    Query::run(db(), QStringLiteral("DELETE FROM PAYT"));
    for (int k = 0; k < 100; ++k) insert(QStringLiteral("S%1").arg(k), Money::fromCents(10));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT SUM(AMT) FROM PAYT")).asMoney().toString(2), QStringLiteral("10.00"));
    // Other types
    Query::run(db(), QStringLiteral("UPDATE PAYT SET RATE = :R, DAYS = :D, ACTIVE = :A, NOTE = :N, PIC = :P WHERE EMPNO = 'S1'"),
               {{"R", 0.1234567}, {"D", 22}, {"A", true}, {"N", QStringLiteral("line1\nline2 é")}, {"P", Value::blob(QByteArray("\x00\x01\xff", 3))}});
    Query r(db(), QStringLiteral("SELECT * FROM PAYT WHERE EMPNO = 'S1'"));
    r.open();
    EXPECT_DOUBLE_EQ(r.dbl(QStringLiteral("RATE")), 0.1234567);
    EXPECT_EQ(r.integer(QStringLiteral("DAYS")), 22);
    EXPECT_TRUE(r.boolean(QStringLiteral("ACTIVE")));
    EXPECT_EQ(r.text(QStringLiteral("NOTE")), QStringLiteral("line1\nline2 é"));
    EXPECT_EQ(r.blob(QStringLiteral("PIC")), QByteArray("\x00\x01\xff", 3));
}

// Amounts the server computes, in the text it writes them in: read as
// Money, exactly, where Money holds them (up to four decimals), as numbers
// where it does not, whatever the scale the server keeps.
TEST_P(QueryTest, ComputedAmountsReadAsMoneyOnlyWhereMoneyHoldsThemExactly)
{
    if (!isPg()) {
        GTEST_SKIP() << "the server's own text of a NUMERIC";
    }
    struct Case {
        const char* text;
        const char* money;   // nullptr: read as a number
        double number;
    };
    const Case cases[] = {
        {"0", "0", 0},
        {"-0.5", "-0.5", 0},
        {"7", "7", 0},
        {"12.3", "12.3", 0},
        {"-1234.5678", "-1234.5678", 0},
        {"0.0001", "0.0001", 0},
        {"99999999999999.9999", "99999999999999.9999", 0},
        {"-123456789012345", "-123456789012345", 0},
        {"1.50000", nullptr, 1.5},
        {"0.33333", nullptr, 0.33333},
        {"-2.00005", nullptr, -2.00005},
    };
    Query q(db(), QStringLiteral("SELECT CAST(:T AS NUMERIC) AS N"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        q.bind(QStringLiteral("T"), QString::fromLatin1(c.text));
        q.open();
        const Value v = q.value(QStringLiteral("N"));
        if (c.money) {
            ASSERT_EQ(v.kind(), Value::Kind::Money);
            EXPECT_EQ(v.asMoney(), Money::parseOrThrow(QString::fromLatin1(c.money)));
        } else {
            ASSERT_EQ(v.kind(), Value::Kind::Double);
            EXPECT_DOUBLE_EQ(v.asDouble(), c.number);
        }
        q.close();
    }
}

// Texts alike once translated (parameter names know no case) run as one
// statement prepared on the server, however many queries hold them; a text
// that differs in one character is prepared apart.
TEST_P(QueryTest, QueriesOfOneTranslatedTextShareOnePreparation)
{
    if (!isPg()) {
        GTEST_SKIP() << "statements prepared on the server by name";
    }
    insert(QStringLiteral("E1"), Money::fromUnits(5));
    insert(QStringLiteral("E2"), Money::fromUnits(7));
    const quint64 start = db().backend().statementStats().prepared;
    Query lower(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = :e"));
    Query upper(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = :E"));
    Query other(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO <> :E"));
    for (int round = 0; round < 3; ++round) {
        for (Query* q : {&lower, &upper}) {
            q->bind(QStringLiteral("E"), QStringLiteral("E1"));
            q->open();
            EXPECT_EQ(q->money(QStringLiteral("AMT")), Money::fromUnits(5));
            q->close();
        }
        other.bind(QStringLiteral("E"), QStringLiteral("E1"));
        other.open();
        EXPECT_EQ(other.money(QStringLiteral("AMT")), Money::fromUnits(7));
        other.close();
    }
    EXPECT_EQ(db().backend().statementStats().prepared - start, 2u);
}

TEST_P(QueryTest, RawTextIsGivenOnlyForTextColumnsWithAValue)
{
    // The bytes are those value() decodes (DESC is left to its blank
    // default); a column of any other type, or NULL, gives none, so a reader falls back to value() and decodes it
    // as before (a date or an amount read as text would be wrong).
    Query::run(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, NAME, AMT, DAYS, PAYDATE, ACTIVE, NOTE) "
                                    "VALUES (:E, :N, :A, :D, :P, :L, :M)"),
               {{"E", "E1"}, {"N", Value()}, {"A", Money::fromCents(1234)}, {"D", 7}, {"P", QDate(2026, 4, 30)},
                {"L", true}, {"M", QStringLiteral("é memo")}});
    Query q(db(), QStringLiteral("SELECT EMPNO, NAME, AMT, DAYS, PAYDATE, ACTIVE, NOTE, [DESC], EMPNO || 'ü' AS JOINED FROM PAYT"));
    q.open();
    ASSERT_FALSE(q.eof());
    const struct {
        int column;
        std::optional<QString> text;
    } cases[] = {{0, QStringLiteral("E1")}, {1, std::nullopt}, {2, std::nullopt}, {3, std::nullopt},
                 {4, std::nullopt},          {5, std::nullopt}, {6, QStringLiteral("é memo")}, {7, QString()},
                 {8, QStringLiteral("E1ü")}};
    for (const auto& c : cases) {
        QByteArrayView bytes;
        const bool given = q.rawText(c.column, bytes);
        ASSERT_EQ(given, c.text.has_value()) << c.column;
        if (given) {
            EXPECT_EQ(QString::fromUtf8(bytes), *c.text) << c.column;
            EXPECT_EQ(QString::fromUtf8(bytes), q.value(c.column).asString()) << c.column;
        }
    }
    QByteArrayView past;
    EXPECT_THROW(q.rawText(9, past), DbError);
}

TEST_P(QueryTest, TextDownAColumnReadsRowByRowWhateverTheRowBeforeHeld)
{
    // A text column read row after row: repeats, a value cut short of the
    // one before, empty text next to NULL, non-ASCII bytes, then a long run
    // of different values and repeats again; each row reads its own value,
    // and reading the rows again gives them again.
    std::vector<std::optional<QString>> names = {
        QStringLiteral("ORD"), QStringLiteral("ORD"), QStringLiteral("OR"), QStringLiteral("ORD"), QString(""),
        std::nullopt,          QString(""),           std::nullopt,         QStringLiteral("ü1"), QStringLiteral("ü2"),
        QStringLiteral("ü2"),  QStringLiteral("ORD")};
    for (int i = 0; i < 80; ++i)
        names.push_back(QStringLiteral("N%1").arg(i));
    for (int i = 0; i < 6; ++i)
        names.push_back(i % 3 == 2 ? std::optional<QString>() : QStringLiteral("ORD"));
    Query ins(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, NAME) VALUES (:E, :N)"));
    for (size_t i = 0; i < names.size(); ++i) {
        ins.bind(QStringLiteral("E"), QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')));
        ins.bind(QStringLiteral("N"), names[i] ? Value(*names[i]) : Value());
        ins.exec();
    }
    Query q(db(), QStringLiteral("SELECT NAME FROM PAYT ORDER BY EMPNO"));
    for (int pass = 0; pass < 2; ++pass) {
        size_t row = 0;
        for (q.open(); !q.eof(); q.next(), ++row) {
            ASSERT_LT(row, names.size());
            const Value v = q.value(0);
            EXPECT_EQ(v.isNull(), !names[row].has_value()) << pass << " " << row;
            EXPECT_EQ(v.asString(), names[row].value_or(QString())) << pass << " " << row;
        }
        EXPECT_EQ(row, names.size());
    }
}

TEST_P(QueryTest, ReusedQueryRebindsAndReruns)
{
    for (int k = 0; k < 5; ++k) insert(QStringLiteral("E%1").arg(k), Money::fromUnits(k));
    Query q(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = :E"));
    for (int k = 4; k >= 0; --k) {
        q.bind(QStringLiteral("E"), QStringLiteral("E%1").arg(k));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.money(QStringLiteral("AMT")), Money::fromUnits(k));
        q.close();
    }
    // Opened again without a close, in the middle of its rows, with another value.
    Query r(db(), QStringLiteral("SELECT EMPNO FROM PAYT WHERE AMT >= :A ORDER BY EMPNO"));
    r.bind(QStringLiteral("A"), Money::fromUnits(0));
    r.open();
    ASSERT_TRUE(r.next());
    r.bind(QStringLiteral("A"), Money::fromUnits(3));
    r.open();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.text(QStringLiteral("EMPNO")), QStringLiteral("E3"));
    // Two open queries on the same text do not disturb each other.
    Query a(db(), QStringLiteral("SELECT EMPNO FROM PAYT ORDER BY EMPNO"));
    Query b(db(), QStringLiteral("SELECT EMPNO FROM PAYT ORDER BY EMPNO"));
    a.open();
    b.open();
    b.next();
    EXPECT_EQ(a.text(QStringLiteral("EMPNO")), QStringLiteral("E0"));
    EXPECT_EQ(b.text(QStringLiteral("EMPNO")), QStringLiteral("E1"));
    a.close();
    b.close();
    // A reused SELECT * finds its columns by name after the table changed shape.
    Query all(db(), QStringLiteral("SELECT * FROM PAYT WHERE EMPNO = :E"));
    all.bind(QStringLiteral("E"), QStringLiteral("E2"));
    all.open();
    EXPECT_EQ(all.money(QStringLiteral("AMT")), Money::fromUnits(2));
    all.close();
    db().execScript(QStringLiteral("ALTER TABLE PAYT DROP COLUMN NAME"));
    db().execScript(QStringLiteral("ALTER TABLE PAYT ADD COLUMN EXTRA INTEGER"));
    Query::run(db(), QStringLiteral("UPDATE PAYT SET EXTRA = 7 WHERE EMPNO = 'E2'"));
    all.open();
    EXPECT_EQ(all.integer(QStringLiteral("EXTRA")), 7);
    EXPECT_EQ(all.money(QStringLiteral("AMT")), Money::fromUnits(2));
    EXPECT_EQ(all.text(QStringLiteral("EMPNO")), QStringLiteral("E2"));
    all.close();
}

// A statement kept by this connection while another one reshapes its
// table (SQLite's test database is this connection's own, which makes the
// change there): each answer is read by the columns it came with, whether
// the query ran alone or with others.
TEST_P(QueryTest, AReusedSelectAllReadsTheColumnsAnotherConnectionGaveItsTable)
{
    insert(QStringLiteral("E1"), Money::fromCents(1050));
    Query all(db(), QStringLiteral("SELECT * FROM PAYT WHERE EMPNO = :E"));
    Query count(db(), QStringLiteral("SELECT COUNT(*) AS N FROM PAYT"));
    all.bind(QStringLiteral("E"), QStringLiteral("E1"));
    const struct {
        const char* change;   // by the other connection, before the read
        bool together;
        const char* amountColumn;
        const char* columns;  // the answer's, upper case, in order
    } cases[] = {
        {nullptr, false, "AMT", "RID EMPNO NAME AMT RATE DAYS PAYDATE ACTIVE NOTE PIC DESC"},
        {nullptr, true, "AMT", "RID EMPNO NAME AMT RATE DAYS PAYDATE ACTIVE NOTE PIC DESC"},
        {"ALTER TABLE PAYT RENAME COLUMN AMT TO PAID", false, "PAID",
         "RID EMPNO NAME PAID RATE DAYS PAYDATE ACTIVE NOTE PIC DESC"},
        {"ALTER TABLE PAYT RENAME COLUMN NAME TO TITLE", true, "PAID",
         "RID EMPNO TITLE PAID RATE DAYS PAYDATE ACTIVE NOTE PIC DESC"},
        {"ALTER TABLE PAYT DROP COLUMN RATE", false, "PAID", "RID EMPNO TITLE PAID DAYS PAYDATE ACTIVE NOTE PIC DESC"},
        {"ALTER TABLE PAYT RENAME COLUMN PAID TO AMT", true, "AMT", "RID EMPNO TITLE AMT DAYS PAYDATE ACTIVE NOTE PIC DESC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change ? c.change : "unchanged");
        if (c.change && isPg()) {
            Database other(db().settings());
            other.execScript(QString::fromLatin1(c.change));
        } else if (c.change) {
            db().execScript(QString::fromLatin1(c.change));
        }
        if (c.together)
            Query::openTogether({&count, &all});
        else
            all.open();
        ASSERT_FALSE(all.eof());
        EXPECT_EQ(all.columnNames().join(QLatin1Char(' ')).toUpper(), QString::fromLatin1(c.columns));
        EXPECT_EQ(all.money(QString::fromLatin1(c.amountColumn)), Money::fromCents(1050));
        EXPECT_EQ(all.text(QStringLiteral("EMPNO")), QStringLiteral("E1"));
        all.close();
        if (c.together) {
            EXPECT_EQ(count.integer(QStringLiteral("N")), 1);
            count.close();
        }
    }
}

TEST_P(QueryTest, ARunAgainWithTheSameValuesFindsTheSameRows)
{
    // A place bound again with an equal value may keep the engine's copy:
    // equal must mean the same bound value (NULL is not blank text, 2 is
    // not 2.00 as text), and a statement that comes to a new query from
    // the connection's spares has none of the old query's values.
    for (int k = 0; k < 3; ++k) insert(QStringLiteral("E%1").arg(k), Money::fromUnits(k));
    Query::run(db(), QStringLiteral("UPDATE PAYT SET NAME = 'N' WHERE EMPNO = 'E2'"));
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM PAYT WHERE (NAME = :N OR EMPNO = :E) AND AMT >= :A");
    const struct {
        Value name;
        Value emp;
        Value amount;
        qint64 rows;
    } cases[] = {
        {QString(), QStringLiteral("E9"), Money(), 2},               // blank names
        {QString(), QStringLiteral("E9"), Money(), 2},               // the same again
        {Value(), QStringLiteral("E9"), Money(), 0},                 // NULL matches no name
        {Value(), QStringLiteral("E1"), Money(), 1},
        {Value(), QStringLiteral("E1"), Money::fromUnits(2), 0},
        {QStringLiteral("N"), QStringLiteral("E1"), Money::fromUnits(2), 1},
        {QStringLiteral("N"), QStringLiteral("E1"), Money::fromUnits(2), 1},
        {QStringLiteral("n"), QStringLiteral("E1"), Money::fromUnits(2), 0},
        {QString(), QStringLiteral("E1"), Money::fromUnits(1), 1},
    };
    Query q(db(), sql);
    for (const auto& c : cases) {
        q.bind(QStringLiteral("N"), c.name).bind(QStringLiteral("E"), c.emp).bind(QStringLiteral("A"), c.amount);
        q.open();
        EXPECT_EQ(q.value(0).asInt(), c.rows) << (&c - cases);
        q.close();
    }
    for (int round = 0; round < 2; ++round) {
        Query again(db(), sql);
        again.bind(QStringLiteral("N"), QStringLiteral("N")).bind(QStringLiteral("E"), QStringLiteral("E0"));
        again.bind(QStringLiteral("A"), Money());
        again.open();
        EXPECT_EQ(again.value(0).asInt(), 2) << round;
    }
}

TEST_P(QueryTest, TransactionsAndSavepoints)
{
    {
        Transaction t(db());
        insert(QStringLiteral("A"), Money::fromUnits(1));
        {
            Transaction inner(db());
            insert(QStringLiteral("B"), Money::fromUnits(2));
            // not committed: rolled back to the savepoint
        }
        {
            Transaction inner(db());
            insert(QStringLiteral("C"), Money::fromUnits(3));
            inner.commit();
        }
        // Going back to a savepoint goes out with the next exchange on
        // PostgreSQL, and that exchange sees the writes undone.
        const auto count = [&] { return Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(); };
        quint64 trips = 0;
        {
            Transaction inner(db());
            insert(QStringLiteral("X"), Money::fromUnits(9));
            EXPECT_EQ(count(), 3);
            trips = db().roundTrips();
        }
        EXPECT_EQ(count(), 2);
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - trips, 1u);
        }
        t.commit();
    }
    {
        Transaction t(db());
        insert(QStringLiteral("D"), Money::fromUnits(4));
    }   // rolled back
    Query q(db(), QStringLiteral("SELECT EMPNO FROM PAYT ORDER BY EMPNO"));
    QStringList got;
    for (q.open(); !q.eof(); q.next()) got << q.text(QStringLiteral("EMPNO"));
    EXPECT_EQ(got, (QStringList{"A", "C"}));
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_THROW(db().commit(), DbError);
}

// A level's statement the engine refuses says why, and the same statement
// serves once it can (SQLite prepares each such statement once a
// connection and steps it again at each use).
TEST_P(QueryTest, ALevelStatementRefusedOnceServesLater)
{
    for (int round = 0; round < 2; ++round) {
        try {
            db().execScript(QStringLiteral("RELEASE SAVEPOINT later"));
            ADD_FAILURE() << "a savepoint that is not there was released";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.driverMessage().isEmpty());
            EXPECT_EQ(e.sql(), QStringLiteral("RELEASE SAVEPOINT later"));
        }
        db().execScript(QStringLiteral("BEGIN"));
        db().execScript(QStringLiteral("SAVEPOINT later"));
        db().execScript(QStringLiteral("INSERT INTO PAYT (EMPNO) VALUES ('L%1')").arg(round));
        db().execScript(QStringLiteral("RELEASE SAVEPOINT later"));
        db().execScript(round == 0 ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT WHERE EMPNO LIKE 'L%'")).asInt(), 1);
}

// Writes inside a transaction may reach the server only with the next
// statement that reads (PostgreSQL): a failing write must still fail its own
// savepoint, the row counts must be the real ones, and the reads between
// writes must see them.
TEST_P(QueryTest, WritesInsideTransactionsFailTheirOwnSavepointAndCountTheirRows)
{
    db().createTable(TableDef("UNIQT", {{"CODE", 'C', 10}, {"AMT", '$'}}, {IndexDef("CODE", "CODE", true)}));
    Query add(db(), QStringLiteral("INSERT INTO UNIQT (CODE, AMT) VALUES (:C, :A)"));
    Query raise(db(), QStringLiteral("UPDATE UNIQT SET AMT = AMT + :A WHERE CODE <> :C"));
    Query total(db(), QStringLiteral("SELECT COUNT(*) AS N, SUM(AMT) AS S FROM UNIQT"));
    const auto put = [&](const char* code, int units) {
        add.bind(QStringLiteral("C"), QString::fromLatin1(code)).bind(QStringLiteral("A"), Money::fromUnits(units));
        add.exec();
    };
    int failures = 0;
    {
        Transaction batch(db());
        for (const char* code : {"E1", "E2", "E1", "E3"}) {
            try {
                Transaction one(db());
                put(code, 100);
                put((QByteArray(code) + "-X").constData(), 5);
                raise.bind(QStringLiteral("A"), Money::fromCents(1)).bind(QStringLiteral("C"), QString::fromLatin1(code));
                raise.exec();
                one.commit();
            } catch (const DbError& e) {
                // the second "E1": refused by the unique key, with its own statement
                ++failures;
                EXPECT_TRUE(e.sql().startsWith(QLatin1String("INSERT INTO UNIQT"))) << qPrintable(e.sql());
            }
        }
        // A read in the middle of queued writes sees them.
        put("LAST", 1);
        total.open();
        EXPECT_EQ(total.integer(QStringLiteral("N")), 7);
        total.close();
        raise.bind(QStringLiteral("A"), Money::fromUnits(0)).bind(QStringLiteral("C"), QStringLiteral("NONE"));
        raise.exec();
        EXPECT_EQ(raise.rowsAffected(), 7);
        batch.commit();
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(db().transactionDepth(), 0);
    total.open();
    EXPECT_EQ(total.integer(QStringLiteral("N")), 7);
    // Each employee raised the rows already there by a cent: E1 100.02,
    // E1-X 5.03, E2 100.01, E2-X 5.02, E3 100.00, E3-X 5.01, LAST 1.00.
    EXPECT_EQ(total.money(QStringLiteral("S")), Money::fromCents(31609));
    total.close();
}

// A level undone with the next exchange: its writes are gone for that
// exchange and the transaction goes on, without an exchange of its own on
// PostgreSQL; a write of it that failed while its answer waited fails that
// exchange with its own statement (on SQLite the write fails at once).
TEST_P(QueryTest, ALevelUndoneBeforeTheNextExchangeKeepsTheErrorOfItsWrites)
{
    db().createTable(TableDef("UNIQU", {{"CODE", 'C', 10}}, {IndexDef("CODE", "CODE", true)}));
    Query add(db(), QStringLiteral("INSERT INTO UNIQU (CODE) VALUES (:C)"));
    const auto put = [&](const char* code) { add.bind(QStringLiteral("C"), QString::fromLatin1(code)).exec(); };
    const auto count = [&] { return Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM UNIQU")).asInt(); };
    put("A");
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing write" : "writes that succeed");
        std::optional<DbError> error;
        try {
            Transaction t(db());
            put("B");
            EXPECT_EQ(count(), 2);
            db().begin();
            try {
                put("C");
                put(fails ? "A" : "D");
            } catch (...) {
                db().rollback();
                throw;
            }
            const quint64 trips = db().roundTrips();
            db().rollbackBeforeNext();
            if (isPg()) {
                EXPECT_EQ(db().roundTrips(), trips);
            }
            EXPECT_EQ(count(), 2);
            EXPECT_EQ(db().transactionDepth(), 1);
            t.commit();
        } catch (const DbError& e) {
            error = e;
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        ASSERT_EQ(error.has_value(), fails);
        if (error) {
            EXPECT_TRUE(error->sql().startsWith(QLatin1String("INSERT INTO UNIQU"))) << qPrintable(error->sql());
        }
        // B stays only when nothing failed.
        EXPECT_EQ(count(), fails ? 1 : 2);
        Query::run(db(), QStringLiteral("DELETE FROM UNIQU WHERE CODE <> :C"), {{QStringLiteral("C"), QStringLiteral("A")}});
    }
}

// A write whose answer nobody waits for reaches the server at once: it runs
// there while the caller goes on (another connection sees its transaction
// hold the rows it wrote), and its answer is read, as before, with the
// commit.
TEST_P(QueryTest, QueuedWritesRunOnTheServerBeforeTheirAnswersAreRead)
{
    if (!isPg()) {
        GTEST_SKIP() << "queued writes are PostgreSQL's";
    }
    const qint64 pid = Query::scalar(db(), QStringLiteral("SELECT pg_backend_pid()")).asInt();
    Database other(db().settings());
    const auto writing = [&] {
        return Query::scalar(other, QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = :P AND locktype = 'transactionid'"),
                             {{QStringLiteral("P"), pid}}).asInt();
    };
    // (The statement prepared first: preparing is an exchange of its own.)
    insert(QStringLiteral("W"), Money());
    const quint64 exchanges = db().roundTrips();
    db().begin();
    insert(QStringLiteral("A"), Money::fromCents(101));
    insert(QStringLiteral("B"), Money::fromCents(202));
    // Nothing read back yet.
    EXPECT_EQ(db().roundTrips(), exchanges);
    bool seen = false;
    for (int i = 0; i < 500 && !seen; ++i) {
        seen = writing() == 1;
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(seen);
    db().commit();
    EXPECT_EQ(Query::scalar(other, QStringLiteral("SELECT SUM(AMT) FROM PAYT")).asMoney(), Money::fromCents(303));
}

// A write sent ahead commits on its own, with no exchange of its own on
// PostgreSQL: a transaction after it goes in the same exchange, and its
// undoing keeps the write. Its error is raised by the next exchange (on
// SQLite at once), before anything sent after it commits; one that a
// rollback passed over is raised by the next statement.
TEST_P(QueryTest, AWriteSentAheadCommitsOnItsOwnAndItsErrorComesBeforeAnythingBehindIt)
{
    db().createTable(TableDef("UNIQU", {{"CODE", 'C', 10}}, {IndexDef("CODE", "CODE", true)}));
    const auto codes = [&] {
        QStringList out;
        Query q(db(), QStringLiteral("SELECT CODE FROM UNIQU ORDER BY CODE"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(QStringLiteral("CODE"));
        return out.join(QLatin1Char(' ')).toStdString();
    };
    const QString sql = QStringLiteral("INSERT INTO UNIQU (CODE) VALUES (:C)");
    Query::run(db(), sql, {{QStringLiteral("C"), QStringLiteral("A")}});
    Query add(db(), sql);   // prepared: the next exchanges carry no preparation
    add.bind(QStringLiteral("C"), QStringLiteral("B")).exec();
    Query::run(db(), QStringLiteral("DELETE FROM UNIQU WHERE CODE = 'B'"));
    // A transaction that adds T, reads (seeing the write ahead and T) or
    // not, and commits or is undone.
    const auto transaction = [&](bool read, bool keep) {
        return [&, read, keep] {
            Transaction t(db());
            add.bind(QStringLiteral("C"), QStringLiteral("T")).exec();
            if (read) {
                EXPECT_EQ(codes(), "A T W");
            }
            if (keep)
                t.commit();
        };
    };
    struct Case {
        const char* name;
        const char* code;            // sent ahead; "A" fails
        std::function<void()> then;  // what follows it
        const char* left;            // the table afterwards
        unsigned trips;              // exchanges of the lot (PostgreSQL, when nothing fails)
    };
    const Case cases[] = {
        {"a transaction behind it undone", "W", transaction(true, false), "A W", 2},
        {"a transaction behind it committed", "W", transaction(true, true), "A T W", 2},
        {"a transaction's commit behind it", "W", transaction(false, true), "A T W", 2},
        {"failing, a transaction's commit behind it", "A", transaction(false, true), "A", 0},
        {"failing, a transaction's read behind it", "A", transaction(true, true), "A", 0},
        {"failing, a read behind it", "A", [&] { codes(); }, "A", 0},
        {"failing, a transaction behind it undone before any exchange",
         "A",
         [&] {
             try {
                 Transaction t(db());
                 add.bind(QStringLiteral("C"), QStringLiteral("T")).exec();
                 throw std::runtime_error("given up");
             } catch (const std::runtime_error&) {
             }
             Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM UNIQU"));
         },
         "A", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fails = qstrcmp(c.code, "A") == 0;
        const quint64 trips = db().roundTrips();
        std::optional<DbError> error;
        std::shared_ptr<const AheadWrite> outcome;
        try {
            outcome = Query::writeAhead(db(), sql, {{QStringLiteral("C"), QString::fromLatin1(c.code)}});
            if (isPg()) {
                EXPECT_EQ(db().roundTrips(), trips);
                EXPECT_FALSE(outcome->told);
            }
            c.then();
        } catch (const DbError& e) {
            error = e;
        }
        ASSERT_EQ(error.has_value(), fails);
        if (error) {
            EXPECT_TRUE(error->sql().startsWith(sql)) << qPrintable(error->sql());
        }
        if (outcome) {
            EXPECT_TRUE(outcome->told);
            EXPECT_EQ(outcome->failed, fails);
        }
        // The write goes with the transaction's first exchange.
        if (isPg() && !fails) {
            EXPECT_EQ(db().roundTrips() - trips, c.trips);
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(codes(), c.left);
        Query::run(db(), QStringLiteral("DELETE FROM UNIQU WHERE CODE <> 'A'"));
    }
}

// A statement new to the connection is prepared in the exchange that first
// runs it, after the writes queued before it. A statement the server did
// not prepare (refused, or after an earlier error of the same exchange) is
// prepared again when next run, never named as if the server held it.
TEST_P(QueryTest, AStatementIsPreparedInTheExchangeThatFirstRunsIt)
{
    db().createTable(TableDef("UNIQT", {{"CODE", 'C', 10}, {"AMT", '$'}}, {IndexDef("CODE", "CODE", true)}));
    Query add(db(), QStringLiteral("INSERT INTO UNIQT (CODE, AMT) VALUES (:C, :A)"));
    const auto put = [&](const char* code, int units) {
        add.bind(QStringLiteral("C"), QString::fromLatin1(code)).bind(QStringLiteral("A"), Money::fromUnits(units));
        add.exec();
    };
    put("A", 1);
    const QString sumSql = QStringLiteral("SELECT SUM(AMT) FROM UNIQT WHERE CODE <> :C");
    quint64 trips = db().roundTrips();
    EXPECT_EQ(Query::scalar(db(), sumSql, {{QStringLiteral("C"), QStringLiteral("Z")}}).asMoney(), Money::fromUnits(1));
    if (isPg()) {
        EXPECT_EQ(db().roundTrips() - trips, 1u);
    }
    {
        Transaction t(db());
        trips = db().roundTrips();
        put("B", 2);
        EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM UNIQT WHERE AMT > :A"), {{QStringLiteral("A"), 0}}).asInt(), 2);
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - trips, 1u); // the transaction's start, the write, the read and its preparing
        }
        t.commit();
    }
    const QString maxSql = QStringLiteral("SELECT MAX(AMT) FROM UNIQT WHERE CODE <> :C");
    {
        Transaction t(db());
        try {
            put("A", 5); // refused by the unique key
            Query::scalar(db(), maxSql, {{QStringLiteral("C"), QStringLiteral("Z")}});
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.sql().startsWith(QLatin1String("INSERT INTO UNIQT"))) << qPrintable(e.sql());
        }
    }
    EXPECT_EQ(Query::scalar(db(), maxSql, {{QStringLiteral("C"), QStringLiteral("Z")}}).asMoney(), Money::fromUnits(2));
    // Refused each time with its own error, in or out of a transaction; the
    // connection goes on.
    const QString bad = QStringLiteral("SELECT NOPE FROM UNIQT WHERE CODE = :C");
    for (const bool inTransaction : {false, true, false}) {
        SCOPED_TRACE(inTransaction);
        std::optional<Transaction> t;
        if (inTransaction) {
            t.emplace(db());
            put("C", 3);
        }
        try {
            Query::scalar(db(), bad, {{QStringLiteral("C"), QStringLiteral("A")}});
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.sql(), bad);
            EXPECT_TRUE(e.driverMessage().contains(QLatin1String("nope"), Qt::CaseInsensitive)) << qPrintable(e.driverMessage());
        }
    }
    EXPECT_EQ(Query::scalar(db(), sumSql, {{QStringLiteral("C"), QStringLiteral("Z")}}).asMoney(), Money::fromUnits(3));
}

// A connection's session settings come with its start: a run opens one a
// worker, and an exchange each would wait for the server before the
// worker's first statement. The schema's name keeps its letters as given
// (folded to lower case) whatever the characters a safe name may hold, and
// one that is not safe is refused before anything goes to the server.
TEST_P(QueryTest, AConnectionStartsWithItsSessionSettingsInNoExchangeOfItsOwn)
{
    if (!isPg()) {
        GTEST_SKIP() << "session settings are PostgreSQL's";
    }
    insert(QStringLiteral("A"), Money::fromUnits(1));
    const QString odd = db().settings().schema + QStringLiteral("_Select$#%");
    db().execScript(QStringLiteral("CREATE SCHEMA \"%1\"").arg(odd.toLower()));
    const auto dropOdd = qScopeGuard([&] { db().execScript(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(odd.toLower())); });
    db().execScript(QStringLiteral("CREATE TABLE \"%1\".PAYT (EMPNO VARCHAR(10))").arg(odd.toLower()));
    db().execScript(QStringLiteral("INSERT INTO \"%1\".PAYT VALUES ('X'), ('Y')").arg(odd.toLower()));
    struct Case {
        QString schema;
        int paytRows;
    };
    for (const Case& c : {Case{db().settings().schema, 1}, Case{odd, 2}}) {
        SCOPED_TRACE(qPrintable(c.schema));
        ConnectionSettings s = db().settings();
        s.schema = c.schema;
        Database other(s);
        EXPECT_EQ(other.roundTrips(), 0u);
        EXPECT_EQ(Query::scalar(other, QStringLiteral("SELECT current_schema()")).asString(), c.schema.toLower());
        EXPECT_EQ(Query::scalar(other, QStringLiteral("SHOW client_min_messages")).asString(), QStringLiteral("warning"));
        EXPECT_EQ(Query::scalar(other, QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(), c.paytRows);
    }
    for (const char* unsafe : {"a b", "a-b", "x\" -c work_mem=1"}) {
        SCOPED_TRACE(unsafe);
        ConnectionSettings s = db().settings();
        s.schema = QString::fromLatin1(unsafe);
        try {
            Database other(s);
            FAIL() << "connected";
        } catch (const DbError& e) {
            EXPECT_EQ(e.driverMessage(), QStringLiteral("Invalid schema name"));
        }
    }
}

// The server goes away while writes wait in the queue: the commit must fail,
// never pass for done.
TEST_P(QueryTest, LostConnectionWithQueuedWritesFailsTheCommit)
{
    if (!isPg()) {
        GTEST_SKIP() << "queued writes are PostgreSQL's";
    }
    const qint64 pid = Query::scalar(db(), QStringLiteral("SELECT pg_backend_pid()")).asInt();
    Database other(db().settings());
    db().begin();
    insert(QStringLiteral("A"), Money::fromUnits(1));
    insert(QStringLiteral("B"), Money::fromUnits(2));
    Query::scalar(other, QStringLiteral("SELECT pg_terminate_backend(:P)"), {{QStringLiteral("P"), pid}});
    EXPECT_THROW(db().commit(), DbError);
    EXPECT_EQ(Query::scalar(other, QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(), 0);
}

// The statistics a run refreshes: those of a table's key columns, once the
// table has grown to twice the rows the planner knew; its other columns are
// the server's to gather, and rows replaced by as many leave it alone.
TEST_P(QueryTest, StatisticsAreRefreshedForTheKeyColumnsOfATableThatGrew)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's planner gathers none";
    }
    // Only this connection gathers them while the test looks.
    db().execScript(QStringLiteral("ALTER TABLE PAYT SET (autovacuum_enabled = false)"));
    const auto addRows = [&](int from, int count) {
        Transaction t(db());
        for (int i = from; i < from + count; ++i)
            insert(QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')), Money::fromUnits(i));
        t.commit();
        // What this connection changed reaches the server's counts now,
        // not a second later.
        Query::scalar(db(), QStringLiteral("SELECT pg_stat_force_next_flush()"));
    };
    const auto refresh = [&] { db().refreshStatistics({QStringLiteral("PAYT")}); };
    const auto plannerRows = [&] {
        return Query::scalar(db(), QStringLiteral("SELECT CAST(reltuples AS INTEGER) FROM pg_class "
                                                  "WHERE oid = to_regclass('payt')")).asInt();
    };
    const auto gatheredColumns = [&] {
        QStringList columns;
        Query q(db(), QStringLiteral("SELECT attname FROM pg_stats WHERE schemaname = current_schema() "
                                     "AND tablename = 'payt' ORDER BY attname"));
        for (q.open(); !q.eof(); q.next())
            columns << q.value(0).asString();
        return columns;
    };

    // Never gathered: the key columns are, and the row count.
    addRows(0, 300);
    refresh();
    EXPECT_EQ(paytAnalyses(), 1);
    EXPECT_EQ(plannerRows(), 300);
    EXPECT_EQ(gatheredColumns(), (QStringList{"empno", "rid"}));

    // The same number of rows again (a period computed again): nothing.
    Query::run(db(), QStringLiteral("DELETE FROM PAYT"));
    addRows(1000, 300);
    refresh();
    EXPECT_EQ(paytAnalyses(), 1);

    // Twice the rows and a hundred: not yet. One more: gathered again.
    addRows(2000, 400);
    refresh();
    EXPECT_EQ(paytAnalyses(), 1);
    addRows(3000, 1);
    refresh();
    EXPECT_EQ(paytAnalyses(), 2);
    EXPECT_EQ(plannerRows(), 701);
    EXPECT_EQ(gatheredColumns(), (QStringList{"empno", "rid"}));
}

// A table gathered empty is seen grown by its size on disk, before the
// server counts its rows as live (here: rows of a transaction still open,
// which it counts only at the commit).
TEST_P(QueryTest, StatisticsOfATableGatheredEmptyAreRefreshedOnceItsPagesGrow)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's planner gathers none";
    }
    db().execScript(QStringLiteral("ALTER TABLE PAYT SET (autovacuum_enabled = false)"));
    db().execScript(QStringLiteral("ANALYZE PAYT"));
    const auto plannerRows = [&] {
        return Query::scalar(db(), QStringLiteral("SELECT CAST(reltuples AS INTEGER) FROM pg_class "
                                                  "WHERE oid = to_regclass('payt')")).asInt();
    };
    ASSERT_EQ(paytAnalyses(), 1);
    {
        // (The server's counts read in a transaction stay as they were at
        // its first read of them: the planner's rows tell here.)
        Transaction t(db());
        const auto addRows = [&](int from, int count) {
            for (int i = from; i < from + count; ++i)
                insert(QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')), Money::fromUnits(i));
        };
        // A few pages: not yet.
        addRows(0, 100);
        db().refreshStatistics({QStringLiteral("PAYT")});
        EXPECT_EQ(plannerRows(), 0);
        // Many more than the pages it had and eight: gathered.
        addRows(100, 2900);
        db().refreshStatistics({QStringLiteral("PAYT")});
        EXPECT_EQ(plannerRows(), 3000);
        t.commit();
    }
    EXPECT_EQ(paytAnalyses(), 2);
}

// A table the run reads only by its keys is gathered when it never was,
// and never again for growing: its plans rest on its keys alone.
TEST_P(QueryTest, StatisticsOfATableReadByItsKeysAreGatheredOnce)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's planner gathers none";
    }
    db().execScript(QStringLiteral("ALTER TABLE PAYT SET (autovacuum_enabled = false)"));
    const auto addRows = [&](int from, int count) {
        Transaction t(db());
        for (int i = from; i < from + count; ++i)
            insert(QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')), Money::fromUnits(i));
        t.commit();
        Query::scalar(db(), QStringLiteral("SELECT pg_stat_force_next_flush()"));
    };
    const auto refresh = [&] { db().refreshStatistics({}, {QStringLiteral("PAYT")}); };
    addRows(0, 10);
    refresh();
    EXPECT_EQ(paytAnalyses(), 1);
    addRows(10, 3000);
    refresh();
    EXPECT_EQ(paytAnalyses(), 1);
    // The same table among those that grow: gathered.
    db().refreshStatistics({QStringLiteral("PAYT")});
    EXPECT_EQ(paytAnalyses(), 2);
}

// A table another session holds against a gathering (the server's
// autovacuum, at a moment of its own) is passed over, not waited for; the
// next refresh gathers it once it is free.
TEST_P(QueryTest, StatisticsOfATableHeldByAnotherSessionAreLeftForTheNextRefresh)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's planner gathers none";
    }
    db().execScript(QStringLiteral("ALTER TABLE PAYT SET (autovacuum_enabled = false)"));
    {
        Transaction t(db());
        for (int i = 0; i < 10; ++i)
            insert(QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')), Money::fromUnits(i));
        t.commit();
    }
    Database other(db().settings());
    other.begin();
    // The lock a vacuum or a gathering holds.
    other.execScript(QStringLiteral("LOCK TABLE PAYT IN SHARE UPDATE EXCLUSIVE MODE"));
    // A wait would end here in an error rather than hang the test.
    db().execScript(QStringLiteral("SET lock_timeout = '2s'"));
    const auto reset = qScopeGuard([&] { db().execScript(QStringLiteral("RESET lock_timeout")); });
    EXPECT_NO_THROW(db().refreshStatistics({QStringLiteral("PAYT")}));
    EXPECT_EQ(paytAnalyses(), 0);
    other.rollback();
    db().refreshStatistics({QStringLiteral("PAYT")});
    EXPECT_EQ(paytAnalyses(), 1);
}

TEST_P(QueryTest, TempTablesBelongToTheConnection)
{
    db().createTempTable(TableDef("#WORK", {{"EMPNO", 'C', 10}, {"AMT", '$'}}, {IndexDef("EMPNO", "EMPNO")}));
    EXPECT_TRUE(db().tableExists(QStringLiteral("#WORK")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("WORK")));
    Query::run(db(), QStringLiteral("INSERT INTO #WORK (EMPNO, AMT) VALUES (:E, :A)"), {{"E", "X"}, {"A", Money::fromCents(12345)}});
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM #WORK WHERE EMPNO = 'X'")).asMoney().toString(2), QStringLiteral("123.45"));
    EXPECT_EQ(db().columnInfo(QStringLiteral("#WORK")).size(), 2);
    // Another connection to the same database does not see it.
    if (isPg()) {
        Database other(db().settings());
        EXPECT_FALSE(other.tableExists(QStringLiteral("#WORK")));
    }
    db().dropTable(QStringLiteral("#WORK"));
    EXPECT_FALSE(db().tableExists(QStringLiteral("#WORK")));
}

// A rollback undoes the writes of its level: afterwards any table counts
// as written (a cache of this connection reads again; one of a table's
// rows alone only when the level wrote that table), while the column
// shapes stay unless the level changed the schema, which the rollback
// undid too.
TEST_P(QueryTest, RollbackKeepsTheShapesUnlessItUndidASchemaChange)
{
    db().createTable(TableDef("PAYO", {{"EMPNO", 'C', 10}}, {}));
    insert(QStringLiteral("A"), Money::fromUnits(1));
    ASSERT_EQ(db().columnInfo(QStringLiteral("PAYT")).size(), 10);
    ASSERT_EQ(db().columnInfo(QStringLiteral("PAYO")).size(), 1);

    // The transaction, then a savepoint inside one, each rolled back.
    for (const bool savepoint : {false, true}) {
        SCOPED_TRACE(savepoint ? "savepoint" : "transaction");
        std::optional<Transaction> outer;
        if (savepoint)
            outer.emplace(db());
        db().begin();
        insert(QStringLiteral("B"), Money::fromUnits(2));
        const quint64 written = db().writeSequence();
        const quint64 other = db().lastChangeOf(QStringLiteral("PAYO"));
        db().rollback();
        EXPECT_TRUE(db().tablesWrittenSince(written).contains(QString()));
        EXPECT_GT(db().lastWriteTo(QStringLiteral("PAYO")), written);
        // A cache of a table's rows alone is told only of the tables the
        // level wrote.
        EXPECT_GT(db().lastChangeOf(QStringLiteral("PAYT")), written);
        EXPECT_EQ(db().lastChangeOf(QStringLiteral("PAYO")), other);
        // The shapes are kept: asking for them goes to no server.
        const quint64 trips = db().roundTrips();
        EXPECT_EQ(db().columnInfo(QStringLiteral("PAYT")).size(), 10);
        EXPECT_TRUE(db().tableExists(QStringLiteral("PAYO")));
        EXPECT_EQ(db().roundTrips(), trips);
        EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(), 1);

        // A write to a table not told apart counts for every table.
        db().begin();
        db().execScript(QStringLiteral("UPDATE PAYT SET AMT = AMT"));
        const quint64 scripted = db().writeSequence();
        db().rollback();
        EXPECT_GT(db().lastChangeOf(QStringLiteral("PAYO")), scripted);
    }

    // A column added and rolled back is gone from the shapes as well.
    {
        Transaction t(db());
        db().addColumn(QStringLiteral("PAYT"), {"EXTRA", 'C', 5});
        EXPECT_TRUE(db().columnExists(QStringLiteral("PAYT"), QStringLiteral("EXTRA")));
    }
    EXPECT_FALSE(db().columnExists(QStringLiteral("PAYT"), QStringLiteral("EXTRA")));
    EXPECT_EQ(db().columnInfo(QStringLiteral("PAYT")).size(), 10);
}

// Queries opened together each stand on their first row, with a write
// queued before them seen by all; on PostgreSQL the write and the reads
// share one exchange. A failing one raises with its own SQL, and outside a
// transaction the others can still be opened.
TEST_P(QueryTest, QueriesOpenedTogetherReadAfterTheQueuedWrite)
{
    insert(QStringLiteral("E1"), Money::fromUnits(10));
    insert(QStringLiteral("E1"), Money::fromUnits(11));
    insert(QStringLiteral("E2"), Money::fromUnits(20));
    Query byEmp(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = :E ORDER BY AMT"));
    Query none(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = :E"));
    Query total(db(), QStringLiteral("SELECT COUNT(*) AS N FROM PAYT"));
    // Prepared once, so that only the exchange of the reads is counted.
    byEmp.bind(QStringLiteral("E"), QStringLiteral("E1"));
    none.bind(QStringLiteral("E"), QStringLiteral("NOBODY"));
    Query::openTogether({&byEmp, &none, &total});
    {
        Transaction t(db());
        Query::write(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, AMT) VALUES ('E1', 12)"));
        const quint64 trips = db().roundTrips();
        Query::openTogether({&byEmp, &none, &total});
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - trips, 1u);
        }
        QStringList amounts;
        for (; !byEmp.eof(); byEmp.next())
            amounts << byEmp.money(QStringLiteral("AMT")).toString(2);
        EXPECT_EQ(amounts.join(QLatin1Char(' ')), QStringLiteral("10.00 11.00 12.00"));
        EXPECT_TRUE(none.eof());
        ASSERT_FALSE(total.eof());
        EXPECT_EQ(total.integer(QStringLiteral("N")), 4);
        t.commit();
    }
    Query bad(db(), QStringLiteral("SELECT NOSUCH FROM PAYT"));
    try {
        Query::openTogether({&total, &bad});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" SQL : SELECT NOSUCH FROM PAYT"))) << e.message().toStdString();
    }
    Query::openTogether({&total, &byEmp});
    EXPECT_EQ(total.integer(QStringLiteral("N")), 4);
    EXPECT_EQ(byEmp.money(QStringLiteral("AMT")).toString(2), QStringLiteral("10.00"));
    // A write is not opened with reads.
    Query write(db(), QStringLiteral("DELETE FROM PAYT"));
    EXPECT_THROW(Query::openTogether({&total, &write}), DbError);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(), 4);

    // A write whose row comes back goes with the reads inside a
    // transaction (in their exchange on PostgreSQL) and counts as a write;
    // outside one it is refused and writes nothing.
    Query returning(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, AMT) VALUES (:E, 30) RETURNING EMPNO"));
    returning.bind(QStringLiteral("E"), QStringLiteral("E3"));
    EXPECT_THROW(Query::openTogether({&total, &returning}), DbError);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(), 4);
    {
        // Prepared once (and undone), so that only the exchange is counted.
        Transaction t(db());
        Query::openTogether({&total, &returning});
        returning.close();
        total.close();
    }
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT")).asInt(), 4);
    {
        Transaction t(db());
        const quint64 trips = db().roundTrips();
        const quint64 written = db().lastWriteTo(QStringLiteral("PAYT"));
        Query::openTogether({&total, &returning});
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - trips, 1u);
        }
        EXPECT_EQ(total.integer(QStringLiteral("N")), 4);
        ASSERT_FALSE(returning.eof());
        EXPECT_EQ(returning.value(0).asString(), QStringLiteral("E3"));
        EXPECT_GT(db().lastWriteTo(QStringLiteral("PAYT")), written);
        returning.close();
        total.close();
        t.commit();
    }
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT WHERE EMPNO='E3'")).asInt(), 1);
}

// An insert tells the RID it gave its row: outside a transaction at once;
// inside one on PostgreSQL its answer comes with the next exchange (none of
// its own), and asked before one it makes that exchange. A failed insert
// tells no RID.
TEST_P(QueryTest, InsertTellsItsRowsRidWithTheNextExchange)
{
    Query add(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, AMT) VALUES (:E, :A)") + Query::returningRid(db()));
    Query ridOf(db(), QStringLiteral("SELECT RID FROM PAYT WHERE EMPNO = :E"));
    Query count(db(), QStringLiteral("SELECT COUNT(*) FROM PAYT"));
    const auto storedRid = [&](const char* emp) {
        ridOf.bind(QStringLiteral("E"), QString::fromLatin1(emp));
        ridOf.open();
        const qint64 rid = ridOf.eof() ? -1 : ridOf.integer(QStringLiteral("RID"));
        ridOf.close();
        return rid;
    };
    const auto addRow = [&](const char* emp) {
        add.bind(QStringLiteral("E"), QString::fromLatin1(emp)).bind(QStringLiteral("A"), Money::fromUnits(5));
        return add.execInsert();
    };
    const qint64 outside = addRow("E0")->value();
    EXPECT_EQ(outside, storedRid("E0"));
    count.open();
    count.close();
    {
        Transaction t(db());
        const quint64 before = db().roundTrips();
        const std::shared_ptr<InsertedRid> first = addRow("E1");
        const std::shared_ptr<InsertedRid> second = addRow("E2");
        if (isPg()) {
            EXPECT_EQ(db().roundTrips(), before);
        }
        count.open();
        EXPECT_EQ(count.value(0).asInt(), 3);
        count.close();
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - before, 1u);
        }
        const qint64 firstRid = first->value(), secondRid = second->value();
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - before, 1u);
        }
        EXPECT_EQ(firstRid, storedRid("E1"));
        EXPECT_EQ(secondRid, storedRid("E2"));
        EXPECT_NE(firstRid, secondRid);
        // Asked before any other exchange: it makes one.
        const std::shared_ptr<InsertedRid> third = addRow("E3");
        EXPECT_EQ(third->value(), storedRid("E3"));
        EXPECT_EQ(add.rowsAffected(), 1);
        t.commit();
    }
    {
        Transaction t(db());
        addRow("E4");
    }
    EXPECT_EQ(storedRid("E4"), -1);
    // The engine refuses the row only when the queued insert is read.
    if (isPg()) {
        Transaction t(db());
        add.bind(QStringLiteral("E"), QStringLiteral("E5")).bind(QStringLiteral("A"), QStringLiteral("not an amount"));
        const std::shared_ptr<InsertedRid> refused = add.execInsert();
        EXPECT_THROW(refused->value(), DbError);
    }
}

// A write held back is sent before anything that may see its table and at
// the level's end; a later write of the same row takes its place, and a
// rollback takes it back with its level.
TEST_P(QueryTest, AHeldWriteGoesBeforeWhatMaySeeItsTableOrIsReplacedOrUndone)
{
    insert(QStringLiteral("A"), Money::fromUnits(10));
    insert(QStringLiteral("B"), Money::fromUnits(20));
    db().createTable(TableDef("OTHERT", {{"CODE", 'C', 10}}, {}));
    const auto raise = [](const char* emp, int units) {
        return Database::HeldWrite{QStringLiteral("PAYT"), QString::fromLatin1(emp),
                                   QStringLiteral("UPDATE PAYT SET AMT = AMT + :A WHERE EMPNO = :E"),
                                   {{QStringLiteral("A"), Money::fromUnits(units)}, {QStringLiteral("E"), QString::fromLatin1(emp)}}};
    };
    const auto amount = [&](const char* emp) {
        return Query::scalar(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = :E"), {{QStringLiteral("E"), QString::fromLatin1(emp)}})
            .asMoney();
    };
    const auto held = [&](const char* emp) { return db().takeHeldWrite(QStringLiteral("PAYT"), QString::fromLatin1(emp)).has_value(); };
    {
        Transaction t(db());
        // Counted as written when held, and not again when sent.
        const quint64 before = db().lastWriteTo(QStringLiteral("PAYT"));
        db().holdWrite(raise("A", 1));
        EXPECT_GT(db().lastWriteTo(QStringLiteral("PAYT")), before);
        // Another table's statements leave it held.
        Query::run(db(), QStringLiteral("INSERT INTO OTHERT (CODE) VALUES ('X')"));
        EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM OTHERT")).asInt(), 1);
        EXPECT_TRUE(held("A"));   // taken: never sent
        db().holdWrite(raise("A", 1));
        // The same row again: the later write alone goes.
        db().holdWrite(raise("A", 2));
        const quint64 heldAt = db().lastWriteTo(QStringLiteral("PAYT"));
        // A read of the table sees it.
        EXPECT_EQ(amount("A"), Money::fromUnits(12));
        EXPECT_FALSE(held("A"));
        EXPECT_EQ(db().lastWriteTo(QStringLiteral("PAYT")), heldAt);
        // Another row's write waits beside it.
        db().holdWrite(raise("A", 100));
        db().holdWrite(raise("B", 1));
        db().holdWrite(raise("B", 3));   // its own row's later write takes its place
        // A savepoint after them sends both and does not take them back.
        {
            Transaction inner(db());
            EXPECT_FALSE(held("A"));
            EXPECT_FALSE(held("B"));
            db().holdWrite(raise("A", 1000));
        }   // rolled back with its level
        EXPECT_FALSE(held("A"));
        db().holdWrite(raise("B", 4));
        t.commit();   // sends it
    }
    EXPECT_EQ(amount("A"), Money::fromUnits(112));
    EXPECT_EQ(amount("B"), Money::fromUnits(27));
    {
        Transaction t(db());
        db().holdWrite(raise("B", 5));
    }   // rolled back
    EXPECT_EQ(amount("B"), Money::fromUnits(27));
    // Outside a transaction it goes at once.
    db().holdWrite(raise("B", 6));
    EXPECT_FALSE(held("B"));
    EXPECT_EQ(amount("B"), Money::fromUnits(33));
    // Writes of several rows wait side by side: the one taken is not sent,
    // the other goes with the commit.
    {
        Transaction t(db());
        db().holdWrite(raise("A", 1));
        db().holdWrite(raise("B", 2));
        EXPECT_TRUE(held("A"));
        t.commit();
    }
    EXPECT_EQ(amount("A"), Money::fromUnits(112));
    EXPECT_EQ(amount("B"), Money::fromUnits(35));
    // A held write the engine refuses fails the commit of its level, which
    // is over; the outer transaction goes on.
    db().createTable(TableDef("UNIQH", {{"CODE", 'C', 10}}, {IndexDef("CODE", "CODE", true)}));
    Query::run(db(), QStringLiteral("INSERT INTO UNIQH (CODE) VALUES ('U1')"));
    Query::run(db(), QStringLiteral("INSERT INTO UNIQH (CODE) VALUES ('U2')"));
    {
        Transaction t(db());
        Query::run(db(), QStringLiteral("INSERT INTO UNIQH (CODE) VALUES ('U3')"));
        {
            Transaction inner(db());
            db().holdWrite(Database::HeldWrite{QStringLiteral("UNIQH"), QStringLiteral("U2"),
                                               QStringLiteral("UPDATE UNIQH SET CODE = 'U1' WHERE CODE = 'U2'"), {}});
            EXPECT_THROW(inner.commit(), DbError);
        }
        EXPECT_EQ(db().transactionDepth(), 1);
        t.commit();
    }
    QStringList codes;
    Query q(db(), QStringLiteral("SELECT CODE FROM UNIQH ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        codes << q.text(QStringLiteral("CODE"));
    EXPECT_EQ(codes, (QStringList{"U1", "U2", "U3"}));
}

// Held writes of one row each that may go together are sent as one
// statement, each row with its own values; a write of another kind between
// them keeps its place, and a write that may not go together goes alone.
TEST_P(QueryTest, HeldRowWritesOfOneKindGoAsOneStatement)
{
    for (const char* emp : {"A", "B", "C"})
        insert(QString::fromLatin1(emp), Money::fromUnits(10));
    std::vector<int> asked;   // the row counts statements were made for
    const auto together = [&](int n) {
        asked.push_back(n);
        QStringList when, codes;
        for (int i = 0; i < n; ++i) {
            when << (isPg() ? QStringLiteral("WHEN :E%1 THEN CAST(:A%1 AS NUMERIC)") : QStringLiteral("WHEN :E%1 THEN :A%1")).arg(i);
            codes << QStringLiteral(":E%1").arg(i);
        }
        return QStringLiteral("UPDATE PAYT SET AMT = CASE EMPNO %1 END WHERE EMPNO IN (%2)")
            .arg(when.join(QLatin1Char(' ')), codes.join(QLatin1String(", ")));
    };
    const QString setSql = QStringLiteral("UPDATE PAYT SET AMT = :A WHERE EMPNO = :E");
    const auto set = [&](const char* emp, qint64 cents, bool mayGoTogether = true) {
        db().holdWrite(Database::HeldWrite{QStringLiteral("PAYT"), QString::fromLatin1(emp), setSql,
                                           {{QStringLiteral("A"), Money::fromCents(cents)}, {QStringLiteral("E"), QString::fromLatin1(emp)}},
                                           true, mayGoTogether ? std::function<QString(int)>(together) : nullptr});
    };
    const auto amounts = [&] {
        QList<Money> out;
        Query q(db(), QStringLiteral("SELECT AMT FROM PAYT ORDER BY EMPNO"));
        for (q.open(); !q.eof(); q.next())
            out << q.money(QStringLiteral("AMT"));
        return out;
    };
    {
        Transaction t(db());
        set("A", 12345);
        set("B", 67);
        set("C", -1);
        EXPECT_EQ(amounts(), (QList<Money>{Money::fromCents(12345), Money::fromCents(67), Money::fromCents(-1)}));
        EXPECT_EQ(asked, (std::vector<int>{3}));
        t.commit();
    }
    asked.clear();
    {
        Transaction t(db());
        set("A", 100);
        // Doubles what the write before it set: it must go between.
        db().holdWrite(Database::HeldWrite{QStringLiteral("PAYT"), QStringLiteral("X"),
                                           QStringLiteral("UPDATE PAYT SET AMT = AMT * 2 WHERE EMPNO <> 'C'"), {}});
        set("B", 250);
        set("C", 301, false);
        t.commit();
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(amounts(), (QList<Money>{Money::fromCents(200), Money::fromCents(250), Money::fromCents(301)}));
}

// A held write of one row that a plain insert of new rows cannot see lets
// such inserts go before it; an insert that reads a table, or any other
// statement of the table, sends it first.
TEST_P(QueryTest, AHeldRowWriteLetsPlainInsertsOfItsTablePass)
{
    insert(QStringLiteral("A"), Money::fromUnits(10));
    const auto held = [&](bool passesInserts) {
        db().holdWrite(Database::HeldWrite{QStringLiteral("PAYT"), QStringLiteral("A"),
                                           QStringLiteral("UPDATE PAYT SET AMT = AMT + 1 WHERE EMPNO = 'A'"), {}, passesInserts});
    };
    const auto stillHeld = [&] { return db().takeHeldWrite(QStringLiteral("PAYT"), QStringLiteral("A")).has_value(); };
    db().createTable(TableDef("PAYTX", {{"CODE", 'C', 10}}, {}));
    Transaction t(db());
    // Case: the statement that follows the held write, whether the write
    // lets it pass, and whether the write is still held after it.
    struct Case {
        const char* sql;
        bool passesInserts;
        bool heldAfter;
    } cases[] = {
        {"INSERT INTO PAYT (EMPNO, AMT) VALUES ('B', 1)", true, true},
        {"insert into PAYT(EMPNO, AMT) values ('C', 1)", true, true},
        {"INSERT INTO PAYT (EMPNO, AMT) VALUES ('D', 1)", false, false},
        {"INSERT INTO PAYT (EMPNO, AMT) SELECT 'E', AMT FROM PAYT WHERE EMPNO = 'A'", true, false},
        {"UPDATE PAYT SET AMT = 5 WHERE EMPNO = 'B'", true, false},
        {"INSERT INTO PAYTX (CODE) VALUES ('X')", true, false},
    };
    for (const Case& c : cases) {
        held(c.passesInserts);
        Query::run(db(), QString::fromLatin1(c.sql));
        EXPECT_EQ(stillHeld(), c.heldAfter) << c.sql;
    }
    t.commit();
    // Sent once by each statement that did not pass it; the row read by the
    // insert from a select had its write first.
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = 'A'")).asMoney(), Money::fromUnits(14));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = 'E'")).asMoney(), Money::fromUnits(12));
}

// A statement run again is asked afresh about each write held since: one
// that names the write's table sends it every time, one that does not
// leaves it held every time, a plain insert lets pass only the writes that
// allow it, and a statement given another text answers for that text.
TEST_P(QueryTest, AStatementRunAgainSendsTheWritesHeldOfItsTablesEachTime)
{
    insert(QStringLiteral("A"), Money::fromUnits(10));
    db().createTable(TableDef("OTHERT", {{"CODE", 'C', 10}}, {}));
    Query::run(db(), QStringLiteral("INSERT INTO OTHERT (CODE) VALUES ('X')"));
    const auto hold = [&](const char* table, const char* sql) {
        db().holdWrite(Database::HeldWrite{QString::fromLatin1(table), QStringLiteral("A"), QString::fromLatin1(sql), {}});
    };
    const auto stillHeld = [&](const char* table) {
        return db().takeHeldWrite(QString::fromLatin1(table), QStringLiteral("A")).has_value();
    };
    Transaction t(db());
    Query payt(db(), QStringLiteral("SELECT AMT FROM payt WHERE EMPNO = 'A'"));
    Query other(db(), QStringLiteral("SELECT COUNT(*) FROM OTHERT"));
    for (int units = 11; units <= 13; ++units) {
        hold("PAYT", "UPDATE PAYT SET AMT = AMT + 1 WHERE EMPNO = 'A'");
        other.open();
        other.close();
        payt.open();
        EXPECT_EQ(payt.money(QStringLiteral("AMT")), Money::fromUnits(units));
        payt.close();
    }
    // A table first held after the statement ran.
    hold("OTHERT", "UPDATE OTHERT SET CODE = 'Y'");
    hold("PAYT", "UPDATE PAYT SET AMT = AMT + 1 WHERE EMPNO = 'A'");
    payt.open();
    payt.close();
    EXPECT_FALSE(stillHeld("PAYT"));
    EXPECT_TRUE(stillHeld("OTHERT"));
    // The statement that did not name PAYT now does.
    hold("PAYT", "UPDATE PAYT SET AMT = AMT + 1 WHERE EMPNO = 'A'");
    other.setSql(QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = 'A'"));
    other.open();
    EXPECT_EQ(other.money(QStringLiteral("AMT")), Money::fromUnits(15));
    other.close();
    // A plain insert run again: each time, a write that lets such inserts
    // pass stays held and one that does not goes first.
    Query add(db(), QStringLiteral("INSERT INTO PAYT (EMPNO, AMT) VALUES (:E, 1)"));
    const auto holdRaise = [&](bool passesInserts) {
        db().holdWrite(Database::HeldWrite{QStringLiteral("PAYT"), QStringLiteral("A"),
                                           QStringLiteral("UPDATE PAYT SET AMT = AMT + 1 WHERE EMPNO = 'A'"), {}, passesInserts});
    };
    int added = 0;
    for (const bool passes : {true, false, true, false}) {
        holdRaise(passes);
        add.bind(QStringLiteral("E"), QStringLiteral("N%1").arg(++added)).exec();
        EXPECT_EQ(stillHeld("PAYT"), passes) << added;
    }
    t.commit();
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM PAYT WHERE EMPNO = 'A'")).asMoney(), Money::fromUnits(17));
}

VELTO_DB_TEST_SUITE(QueryTest);

} // namespace
