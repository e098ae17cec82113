#include "payengine/employee_window.h"

#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "pay_company.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace velto;
using namespace velto::payrun;

namespace {

class EmployeeWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execScript(QStringLiteral("CREATE TABLE WROWS (EMP VARCHAR(10), SEQ INTEGER, AMT NUMERIC(12,2))"));
        db().execScript(QStringLiteral("CREATE TABLE OTHERT (X INTEGER)"));
        // E3 has no rows; the others' rows are inserted out of order.
        db().execScript(QStringLiteral("INSERT INTO WROWS (EMP, SEQ, AMT) VALUES ('E2', 2, 20.50), ('E1', 2, 10.25), "
                                       "('E1', 1, 10.00), ('E4', 1, 40.00), ('E2', 1, 20.00), ('E5', 1, 50.00), "
                                       "('X9', 1, 99.00)"));
        codes = {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("E4"), QStringLiteral("E5")};
    }

    // What the rows say, "SEQ:AMT" in the order served.
    static QString shape(const QList<SetupRow>& rows)
    {
        QStringList parts;
        for (const SetupRow& r : rows)
            parts << QString::number(r.integer(QStringLiteral("SEQ"))) + QLatin1Char(':') + r.money(QStringLiteral("AMT")).toString(2);
        return parts.join(QLatin1Char(' '));
    }

    EmployeeWindow at(int i) const { return {&codes, i}; }
    // Changes rows behind the connection's back: a window that still serves
    // the old rows shows it did not read again.
    void writeUnseen(const QString& sql) { db().backend().execScript(sql, sql); }

    QStringList codes;
};

const char* const kSql = "SELECT EMP, SEQ, AMT FROM WROWS WHERE EMP IN (:WINDOW) AND AMT >= :MIN ORDER BY SEQ";

// The same read as a join of the window's codes; the short last window's
// unused places add no rows.
const char* const kJoinSql = "SELECT R.EMP, R.SEQ, R.AMT FROM :WINDOW_ROWS W JOIN WROWS R ON R.EMP = W.column1 "
                             "WHERE R.AMT >= :MIN ORDER BY R.SEQ";

TEST_P(EmployeeWindowTest, EachEmployeeGetsHisOwnRowsInTheStatementsOrder)
{
    for (const char* sql : {kSql, kJoinSql})
    for (int width : {1, 2, 3, 48}) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(sql);
        db::Transaction t(db());
        WindowedRows rows(db(), QString::fromLatin1(sql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, width);
        rows.bind(QStringLiteral("MIN"), Money());
        const QStringList expected = {QStringLiteral("1:10.00 2:10.25"), QStringLiteral("1:20.00 2:20.50"), QString(),
                                      QStringLiteral("1:40.00"), QStringLiteral("1:50.00")};
        for (int i = 0; i < codes.size(); ++i)
            EXPECT_EQ(shape(rows.rowsOf(at(i), codes.at(i))), expected.at(i)) << qPrintable(codes.at(i));
        t.commit();
    }
}

// Codes that mean something to the text of a list or an array (a quote, a
// backslash, a comma, braces, blanks, the word NULL) each find their own
// rows, in windows of every length, as a list or joined; a statement whose
// codes stand where no array can goes on with the list.
TEST_P(EmployeeWindowTest, AwkwardCodesFindTheirOwnRowsInEveryFormOfTheRead)
{
    const QStringList awkward = {QStringLiteral("A\"1"), QStringLiteral("B\\2"), QStringLiteral("C,3"),
                                 QStringLiteral("{D}"),  QStringLiteral("NULL"),  QStringLiteral(" E 5 "),
                                 QStringLiteral("F'6"),  QStringLiteral("G7")};
    for (int i = 0; i < awkward.size(); ++i)
        db::Query::run(db(), QStringLiteral("INSERT INTO WROWS (EMP, SEQ, AMT) VALUES (:E, 1, :A)"),
                       {{QStringLiteral("E"), awkward.at(i)}, {QStringLiteral("A"), Money::fromRaw((i + 1) * 10000)}});
    // Rows a code that lost its quoting or its blanks would find instead.
    db::Query::run(db(), QStringLiteral("INSERT INTO WROWS (EMP, SEQ, AMT) VALUES ('A1', 9, 0.01), ('C', 9, 0.02), "
                                        "('3', 9, 0.03), ('E 5', 9, 0.04), ('D', 9, 0.05)"));
    // G7 has his row deleted: a code with none among codes with rows.
    db::Query::run(db(), QStringLiteral("DELETE FROM WROWS WHERE EMP = 'G7'"));
    const QStringList loop = awkward + codes;
    QStringList expected;
    for (int i = 0; i < awkward.size(); ++i)
        expected << (i == 7 ? QString() : QStringLiteral("1:%1.00").arg(i + 1));
    expected << QStringLiteral("1:10.00 2:10.25") << QStringLiteral("1:20.00 2:20.50") << QString()
             << QStringLiteral("1:40.00") << QStringLiteral("1:50.00");
    const char* const noBlank = "SELECT EMP, SEQ, AMT FROM WROWS WHERE EMP IN(:WINDOW) AND AMT >= :MIN ORDER BY SEQ";
    for (const char* sql : {kSql, kJoinSql, noBlank})
    for (int width : {2, 5, 48}) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(sql);
        db::Transaction t(db());
        WindowedRows rows(db(), QString::fromLatin1(sql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, width);
        rows.bind(QStringLiteral("MIN"), Money());
        for (int i = 0; i < loop.size(); ++i)
            EXPECT_EQ(shape(rows.rowsOf({&loop, i}, loop.at(i))), expected.at(i)) << qPrintable(loop.at(i));
        // Every employee came with a window of several.
        EXPECT_EQ(rows.reads(), (loop.size() + width - 1) / width);
        t.commit();
    }
}

TEST_P(EmployeeWindowTest, ServedFromTheWindowUntilItsTableIsWrittenOrTheTransactionEnds)
{
    db::Transaction t(db());
    WindowedRows rows(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, 3);
    rows.bind(QStringLiteral("MIN"), Money());
    EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
    // E2 was read with E1: a change the connection did not see is not read.
    writeUnseen(QStringLiteral("UPDATE WROWS SET AMT = 21.00 WHERE EMP = 'E2' AND SEQ = 1"));
    EXPECT_EQ(shape(rows.rowsOf(at(1), QStringLiteral("E2"))), QStringLiteral("1:20.00 2:20.50"));
    // A write to another table leaves the window as it is.
    db::Query::run(db(), QStringLiteral("INSERT INTO OTHERT (X) VALUES (1)"));
    EXPECT_EQ(shape(rows.rowsOf(at(1), QStringLiteral("E2"))), QStringLiteral("1:20.00 2:20.50"));
    // A write to the table through the connection is seen.
    db::Query::run(db(), QStringLiteral("UPDATE WROWS SET AMT = 22.00 WHERE EMP = 'E2' AND SEQ = 2"));
    EXPECT_EQ(shape(rows.rowsOf(at(1), QStringLiteral("E2"))), QStringLiteral("1:21.00 2:22.00"));
    t.commit();

    // A new transaction reads again.
    writeUnseen(QStringLiteral("UPDATE WROWS SET AMT = 23.00 WHERE EMP = 'E2' AND SEQ = 2"));
    db::Transaction t2(db());
    EXPECT_EQ(shape(rows.rowsOf(at(1), QStringLiteral("E2"))), QStringLiteral("1:21.00 2:23.00"));
    t2.commit();
}

TEST_P(EmployeeWindowTest, ARolledBackEmployeeIsReadAgain)
{
    db::Transaction batch(db());
    WindowedRows rows(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, 5);
    rows.bind(QStringLiteral("MIN"), Money());
    {
        db::Transaction employee(db());
        db::Query::run(db(), QStringLiteral("INSERT INTO WROWS (EMP, SEQ, AMT) VALUES ('E1', 3, 11.00)"));
        EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25 3:11.00"));
        // the employee fails: his savepoint is rolled back
    }
    EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
    batch.commit();
}

TEST_P(EmployeeWindowTest, AChangedParameterOrAnEmployeeOutsideTheWindowIsReadAsItIs)
{
    db::Transaction t(db());
    WindowedRows rows(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, 5);
    rows.bind(QStringLiteral("MIN"), Money());
    EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
    rows.bind(QStringLiteral("MIN"), Money::fromCents(1020));
    EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("E1"))), QStringLiteral("2:10.25"));
    // Not the window's current employee, or no window at all: read alone,
    // and the window keeps what it holds.
    writeUnseen(QStringLiteral("UPDATE WROWS SET AMT = 41.00 WHERE EMP = 'E4'"));
    EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("X9"))), QStringLiteral("1:99.00"));
    EXPECT_EQ(shape(rows.rowsOf(EmployeeWindow{}, QStringLiteral("E2"))), QStringLiteral("1:20.00 2:20.50"));
    EXPECT_EQ(shape(rows.rowsOf(at(3), QStringLiteral("E4"))), QStringLiteral("1:40.00"));
    // forget(): read again.
    rows.forget();
    EXPECT_EQ(shape(rows.rowsOf(at(3), QStringLiteral("E4"))), QStringLiteral("1:41.00"));
    t.commit();
}

// The loop reads a window once for the employees it holds; a write to the
// statement's tables reads it again, unless the statement reads rows the
// loop writes only for the employee it computes: then the rows of the
// employees ahead are kept and only the written employee's are read again.
TEST_P(EmployeeWindowTest, AWriteOfTheLoopsOwnRowsKeepsTheRowsOfTheEmployeesAhead)
{
    struct WindowWriteCase {
        const char* name;
        bool ownRowsOnly;
        bool writtenByE2;   // E2 wrote (after the loop took him) or E1 did
        int readsAfter;     // statements run once E2 and E3 are served
        const char* e2;
    };
    const WindowWriteCase cases[] = {
        // Any write reads the window again.
        {"any write", false, false, 2, "1:20.00 2:20.50"},
        // E1 wrote his rows: those read for E2 to E5 are kept.
        {"E1 wrote his own rows", true, false, 1, "1:20.00 2:20.50"},
        // E2 wrote his rows after the loop took him: his are read again,
        // with those of the employees after him.
        {"E2 wrote his own rows", true, true, 2, "1:20.00 2:29.00"},
    };
    for (const WindowWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rolled back at the end of the case.
        db::Transaction t(db());
        WindowedRows rows(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")},
                          WindowOptions{5, false, c.ownRowsOnly});
        rows.bind(QStringLiteral("MIN"), Money());
        EmployeeWindow w{&codes, 0, db().writeSequence()};
        EXPECT_EQ(shape(rows.rowsOf(w, QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
        EXPECT_EQ(rows.reads(), 1);
        // E4 was read with E1: a change behind the connection's back shows
        // whether the window was read again.
        writeUnseen(QStringLiteral("UPDATE WROWS SET AMT = 31.00 WHERE EMP = 'E4'"));
        if (!c.writtenByE2)
            db::Query::run(db(), QStringLiteral("UPDATE WROWS SET AMT = 19.00 WHERE EMP = 'E1' AND SEQ = 2"));
        w = EmployeeWindow{&codes, 1, db().writeSequence()};
        if (c.writtenByE2)
            db::Query::run(db(), QStringLiteral("UPDATE WROWS SET AMT = 29.00 WHERE EMP = 'E2' AND SEQ = 2"));
        EXPECT_EQ(shape(rows.rowsOf(w, QStringLiteral("E2"))), QString::fromLatin1(c.e2));
        w = EmployeeWindow{&codes, 3, db().writeSequence()};
        EXPECT_EQ(shape(rows.rowsOf(w, QStringLiteral("E4"))), c.readsAfter == 1 ? QStringLiteral("1:40.00") : QStringLiteral("1:31.00"));
        EXPECT_EQ(rows.reads(), c.readsAfter);
    }
}

// Typed rows are made once per row read, each employee's in the
// statement's order.
TEST_P(EmployeeWindowTest, TypedRowsAreServedAsTheWholeRowsAre)
{
    db::Transaction t(db());
    WindowedReader<Money> amounts(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")},
                                  [](const db::Query& q) { return q.value(2).asMoney(); }, WindowOptions{3});
    amounts.bind(QStringLiteral("MIN"), Money());
    const QList<QList<Money>> expected = {{test::m("10.00"), test::m("10.25")}, {test::m("20.00"), test::m("20.50")}, {},
                                          {test::m("40.00")}, {test::m("50.00")}};
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(amounts.rowsOf(at(i), codes.at(i)), expected.at(i)) << qPrintable(codes.at(i));
    EXPECT_EQ(amounts.rowsOf(EmployeeWindow{}, QStringLiteral("X9")), QList<Money>{test::m("99.00")});
    // Two windows of three, and the lone read.
    EXPECT_EQ(amounts.reads(), 3);
    t.commit();
}

// The statements of one loop read together on a server: one that must read
// its window takes the others that must too into its exchange, and rows so
// read that are written before they are asked for are read again.
TEST_P(EmployeeWindowTest, TheLoopsStatementsReadTheirWindowsTogether)
{
    db::Transaction t(db());
    WindowReadGroup group;
    WindowedRows high(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, WindowOptions{2});
    WindowedRows all(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, WindowOptions{2});
    high.bind(QStringLiteral("MIN"), test::m("20.25"));
    all.bind(QStringLiteral("MIN"), Money());
    const auto window = [&](int i) { return EmployeeWindow{&codes, i, db().writeSequence(), -1, &group}; };
    EXPECT_EQ(shape(high.rowsOf(window(0), QStringLiteral("E1"))), QString());
    EXPECT_EQ(shape(all.rowsOf(window(0), QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
    EXPECT_EQ(shape(high.rowsOf(window(1), QStringLiteral("E2"))), QStringLiteral("2:20.50"));

    // E3 and E4: both statements must read, in one exchange.
    const quint64 trips = db().roundTrips();
    EXPECT_EQ(shape(high.rowsOf(window(2), QStringLiteral("E3"))), QString());
    EXPECT_EQ(shape(all.rowsOf(window(2), QStringLiteral("E3"))), QString());
    if (db().engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(db().roundTrips() - trips, 1u);
    }
    EXPECT_EQ(high.reads(), 2);
    EXPECT_EQ(all.reads(), 2);

    // E4's rows were read with E3's; written since, they are read again.
    db::Query::run(db(), QStringLiteral("UPDATE WROWS SET AMT = 44.00 WHERE EMP = 'E4'"));
    EXPECT_EQ(shape(all.rowsOf(window(3), QStringLiteral("E4"))), QStringLiteral("1:44.00"));
    EXPECT_EQ(shape(high.rowsOf(window(3), QStringLiteral("E4"))), QStringLiteral("1:44.00"));
    EXPECT_EQ(high.reads(), 3);
    EXPECT_EQ(all.reads(), 3);
}

// A whole row finds its columns whatever the case of the name asked
// (PostgreSQL reports them in lower case), and a set column stays one.
TEST_P(EmployeeWindowTest, WholeRowsFindColumnsInAnyCase)
{
    db::Query q(db(), QStringLiteral("SELECT EMP, SEQ, AMT FROM WROWS WHERE EMP='E2' ORDER BY SEQ"));
    q.open();
    SetupRow row = SetupRow::fromQuery(q, SetupRow::indexOf(q.columnNames()));
    q.close();
    for (const char* name : {"AMT", "amt", "Amt"}) {
        EXPECT_TRUE(row.has(QLatin1String(name))) << name;
        EXPECT_EQ(row.money(QLatin1String(name)), test::m("20.00")) << name;
    }
    EXPECT_FALSE(row.has(QStringLiteral("AMOUNT")));
    EXPECT_TRUE(row.value(QStringLiteral("amount")).isNull());
    row.set(QStringLiteral("amt"), test::m("21.00"));
    row.set(QStringLiteral("Extra"), QStringLiteral("X"));
    EXPECT_EQ(row.money(QStringLiteral("AMT")), test::m("21.00"));
    EXPECT_EQ(row.text(QStringLiteral("EXTRA")), QStringLiteral("X"));
    EXPECT_EQ(row.columns().size(), 4);
}

// The column table of whole rows: a wide statement (more names than the
// table starts with, so that names meet in it), a name given twice, names
// asked in any case, a column added to one row of rows that share their
// table, and which copies of a row still hold its values.
TEST(SetupRowColumns, WideRowsFindEveryColumnAndAnAddedOneStaysWithItsRow)
{
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("col_%1").arg(i);
    names << QStringLiteral("COL_7"); // again, at the end: the later place counts
    const auto index = SetupRow::indexOf(names);
    EXPECT_EQ(index->size(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(index->find(QStringLiteral("COL_%1").arg(i)), i == 7 ? 300 : i) << i;
    EXPECT_EQ(index->find(QStringLiteral("col_1")), -1); // the table itself is upper case only
    EXPECT_EQ(index->find(QStringLiteral("COL_300")), -1);
    EXPECT_EQ(index->find(QString()), -1);
    EXPECT_EQ(index->keys().size(), 300);

    SetupRow::ColumnIndex small(QStringList{QStringLiteral("A"), QStringLiteral("BB"), QStringLiteral("CCC")});
    EXPECT_EQ(small.find(QStringLiteral("BB")), 1);
    const SetupRow::ColumnIndex grown = small.with(QStringLiteral("DDDD"), 3);
    EXPECT_EQ(grown.find(QStringLiteral("DDDD")), 3);
    EXPECT_EQ(small.find(QStringLiteral("DDDD")), -1);
    EXPECT_EQ(grown.find(QStringLiteral("CCC")), 2);
    EXPECT_EQ(grown.size(), 4);
}

TEST_P(EmployeeWindowTest, RowsSharingAColumnTableKeepTheirOwnValues)
{
    std::vector<SetupRow> rows =
        readSetupRows(db(), QStringLiteral("SELECT EMP, SEQ, AMT FROM WROWS WHERE EMP IN ('E1', 'E2') ORDER BY EMP, SEQ"));
    ASSERT_EQ(rows.size(), 4u);
    SetupRow copy = rows[1];
    EXPECT_TRUE(copy.sharesDataWith(rows[1]));
    EXPECT_FALSE(rows[0].sharesDataWith(rows[1]));
    // A column added to one row is that row's: the others sharing the
    // table do not get it, and the row is no longer what its copy holds.
    rows[1].set(QStringLiteral("note"), QStringLiteral("late"));
    EXPECT_FALSE(copy.sharesDataWith(rows[1]));
    EXPECT_EQ(rows[1].text(QStringLiteral("NOTE")), QStringLiteral("late"));
    EXPECT_EQ(rows[1].money(QStringLiteral("amt")), test::m("10.25"));
    EXPECT_FALSE(copy.has(QStringLiteral("NOTE")));
    EXPECT_FALSE(rows[2].has(QStringLiteral("NOTE")));
    EXPECT_EQ(rows[2].money(QStringLiteral("Amt")), test::m("20.00"));
    EXPECT_EQ(rows[2].integer(QStringLiteral("SEQ")), 1);
    // A changed value is the changed row's alone.
    rows[3].set(QStringLiteral("AMT"), test::m("1.00"));
    EXPECT_EQ(rows[3].money(QStringLiteral("AMT")), test::m("1.00"));
    EXPECT_EQ(rows[2].money(QStringLiteral("AMT")), test::m("20.00"));
}

// PostgreSQL: rows read under a share lock cannot be changed by another
// connection until the transaction that read them ends.
TEST_P(EmployeeWindowTest, SharedRowsWaitForTheReadersTransaction)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's run holds the database's write lock for its whole transaction";
    }
    auto other = std::make_unique<db::Database>(db().settings());
    other->execScript(QStringLiteral("SET lock_timeout = '100ms'"));
    const QString change = QStringLiteral("UPDATE WROWS SET AMT = 21.00 WHERE EMP = 'E2' AND SEQ = 1");
    for (bool lock : {false, true}) {
        SCOPED_TRACE(lock);
        db::Transaction t(db());
        WindowedRows rows(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")},
                          WindowOptions{3, lock});
        rows.bind(QStringLiteral("MIN"), Money());
        EXPECT_EQ(shape(rows.rowsOf(at(0), QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
        bool changed = true;
        try {
            db::Query::run(*other, change);
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.busy()) << e.message().toStdString();
            changed = false;
        }
        EXPECT_EQ(changed, !lock);
        t.commit();
        db::Query::run(*other, QStringLiteral("UPDATE WROWS SET AMT = 20.00 WHERE EMP = 'E2' AND SEQ = 1"));
    }
}

// A read bounded by the window's range of codes serves each employee his
// rows whatever order the loop takes the codes in: the range runs from the
// lowest to the highest in the database's byte order (a code above U+FFFF
// sorts below U+FF01 by UTF-16 units, above it by UTF-8 bytes).
TEST_P(EmployeeWindowTest, ARangedReadServesEveryCodeInAnyOrderOfTheLoop)
{
    const QString wide = QString::fromUtf8("\xEF\xBC\x81");      // U+FF01
    const QString astral = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600
    db::Query::run(db(), QStringLiteral("INSERT INTO WROWS (EMP, SEQ, AMT) VALUES (:A, 1, 1.00), (:B, 1, 2.00)"),
                   {{QStringLiteral("A"), wide}, {QStringLiteral("B"), astral}});
    const QString sql = QStringLiteral("SELECT EMP, SEQ, AMT FROM WROWS WHERE EMP>=:FIRST_OF_WINDOW AND EMP<=:LAST_OF_WINDOW "
                                       "AND EMP IN (:WINDOW) AND AMT >= :MIN ORDER BY SEQ");
    const QStringList loop = {QStringLiteral("E4"), astral, QStringLiteral("E1"), wide, QStringLiteral("E3"), QStringLiteral("E2")};
    const QStringList expected = {QStringLiteral("1:40.00"), QStringLiteral("1:2.00"), QStringLiteral("1:10.00 2:10.25"),
                                  QStringLiteral("1:1.00"), QString(), QStringLiteral("1:20.00 2:20.50")};
    for (int width : {1, 2, 6, 48}) {
        SCOPED_TRACE(width);
        db::Transaction t(db());
        WindowedRows rows(db(), sql, QStringLiteral("EMP"), {QStringLiteral("WROWS")}, width);
        rows.bind(QStringLiteral("MIN"), Money());
        for (int i = 0; i < loop.size(); ++i)
            EXPECT_EQ(shape(rows.rowsOf({&loop, i}, loop.at(i))), expected.at(i)) << i;
        t.commit();
    }
}

// A record its caller knows to hold no rows of a table is served none
// without a read, by a statement that reads only that record's rows, while
// nothing wrote the table since; anything else reads as it would.
TEST_P(EmployeeWindowTest, ARecordKnownEmptyIsServedNoneWithoutARead)
{
    db().execScript(QStringLiteral("CREATE TABLE RROWS (EMP VARCHAR(10), PERIOD VARCHAR(6), CYCLE VARCHAR(1), SEQ INTEGER, "
                                   "AMT NUMERIC(12,2))"));
    const QString sql = QStringLiteral("SELECT EMP, SEQ, AMT FROM RROWS WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                       "AND EMP IN (:WINDOW) ORDER BY SEQ");
    const QString rrows = QStringLiteral("RROWS"), wrows = QStringLiteral("WROWS");
    struct KnownEmptyCase {
        const char* name;
        bool recordRows;        // the statement reads one record's rows only
        const char* period;     // the record known empty
        QStringList tables;     // ... in these tables
        bool writeFirst;        // a write to the table after the caller knew
        bool served;            // none, without a read
    };
    const KnownEmptyCase cases[] = {
        {"known empty", true, "202604", {rrows, wrows}, false, true},
        {"another record known", true, "202603", {rrows}, false, false},
        {"another table known", true, "202604", {wrows}, false, false},
        {"written since", true, "202604", {rrows}, true, false},
        {"a statement not of the record", false, "202604", {rrows}, false, false},
    };
    const QStringList one{QStringLiteral("E1")};
    for (const KnownEmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), QStringLiteral("DELETE FROM RROWS"));
        db::Transaction t(db());
        WindowedRows rows(db(), sql, QStringLiteral("EMP"), {rrows}, WindowOptions{48, false, true, c.recordRows});
        rows.bind(QStringLiteral("PERIOD"), QStringLiteral("202604")).bind(QStringLiteral("CYCLE"), QStringLiteral("E"));
        const KnownEmptyRecord empty{QString::fromLatin1(c.period), QStringLiteral("E"), c.tables};
        EmployeeWindow window{&one, 0, db().writeSequence()};
        window.emptyRecord = &empty;
        // A row the connection did not write: a read finds it.
        writeUnseen(QStringLiteral("INSERT INTO RROWS (EMP, PERIOD, CYCLE, SEQ, AMT) VALUES ('E1', '202604', 'E', 1, 12.34)"));
        if (c.writeFirst)
            db::Query::run(db(), QStringLiteral("INSERT INTO RROWS (EMP, PERIOD, CYCLE, SEQ, AMT) VALUES ('E1', '202604', 'E', 2, 5.00)"));
        const QString expected = c.served ? QString() : c.writeFirst ? QStringLiteral("1:12.34 2:5.00") : QStringLiteral("1:12.34");
        EXPECT_EQ(shape(rows.rowsOf(window, QStringLiteral("E1"))), expected);
        EXPECT_EQ(rows.reads(), c.served ? 0 : 1);
        // Served none, the rows the record's own write adds are read.
        if (c.served) {
            db::Query::run(db(), QStringLiteral("INSERT INTO RROWS (EMP, PERIOD, CYCLE, SEQ, AMT) VALUES ('E1', '202604', 'E', 2, 5.00)"));
            EXPECT_EQ(shape(rows.rowsOf(window, QStringLiteral("E1"))), QStringLiteral("1:12.34 2:5.00"));
            EXPECT_EQ(rows.reads(), 1);
        }
        t.commit();
    }
}

// A statement of the loop's group that the record's caller knows finds
// nothing is not read with the one that must read.
TEST_P(EmployeeWindowTest, AKnownEmptyMemberOfTheGroupIsNotReadWithTheOthers)
{
    db().execScript(QStringLiteral("CREATE TABLE RROWS (EMP VARCHAR(10), PERIOD VARCHAR(6), CYCLE VARCHAR(1), SEQ INTEGER, "
                                   "AMT NUMERIC(12,2))"));
    const QString sql = QStringLiteral("SELECT EMP, SEQ, AMT FROM RROWS WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                       "AND EMP IN (:WINDOW) ORDER BY SEQ");
    const QStringList one{QStringLiteral("E1")};
    WindowReadGroup group;
    WindowedRows record(db(), sql, QStringLiteral("EMP"), {QStringLiteral("RROWS")}, WindowOptions{48, false, true, true});
    WindowedRows other(db(), QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")});
    record.bind(QStringLiteral("PERIOD"), QStringLiteral("202604")).bind(QStringLiteral("CYCLE"), QStringLiteral("E"));
    other.bind(QStringLiteral("MIN"), Money());
    const KnownEmptyRecord empty{QStringLiteral("202604"), QStringLiteral("E"), {QStringLiteral("RROWS")}};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        db::Transaction t(db());
        EmployeeWindow window{&one, 0, db().writeSequence(), -1, &group};
        // The first pass joins both to the group as a read does.
        if (pass > 0)
            window.emptyRecord = &empty;
        EXPECT_EQ(shape(other.rowsOf(window, QStringLiteral("E1"))), QStringLiteral("1:10.00 2:10.25"));
        EXPECT_EQ(shape(record.rowsOf(window, QStringLiteral("E1"))), QString());
        t.commit();
    }
    EXPECT_EQ(other.reads(), 2);
    EXPECT_EQ(record.reads(), 1);
}

// A record computed again in a later transaction of the connection (F6
// after F6) takes the employee's rows as the last read gave them while no
// other connection committed since and this one changed none of the
// statement's tables: another user's commit, or this connection's own
// write of the table (kept or rolled back), has them read again. A
// rolled-back write of another table (F6's own computation) keeps them.
// PostgreSQL reads them in each transaction.
TEST_P(EmployeeWindowTest, ALaterTransactionTakesTheRowsReadWhileNobodyElseCommitted)
{
    QTemporaryDir dir;
    std::unique_ptr<db::Database> file;
    db::Database* own = &db();
    std::unique_ptr<db::Database> other;
    if (isPg()) {
        other = std::make_unique<db::Database>(db().settings());
    } else {
        const QString path = dir.filePath(QStringLiteral("window.db"));
        file = db::Database::openSqlite(path);
        own = file.get();
        own->execScript(QStringLiteral("CREATE TABLE WROWS (EMP VARCHAR(10), SEQ INTEGER, AMT NUMERIC(12,2))"));
        own->execScript(QStringLiteral("CREATE TABLE OTHERT (X INTEGER)"));
        own->execScript(QStringLiteral("INSERT INTO WROWS (EMP, SEQ, AMT) VALUES ('E1', 2, 10.25), ('E1', 1, 10.00)"));
        other = db::Database::openSqlite(path);
    }
    const QStringList one{QStringLiteral("E1")};
    OthersCommits commits(*own);
    WindowedRows rows(*own, QString::fromLatin1(kSql), QStringLiteral("EMP"), {QStringLiteral("WROWS")}, 48);
    rows.bind(QStringLiteral("MIN"), Money());
    const auto ownWrite = [&](const char* sql, bool keep) {
        return [&own, sql, keep] {
            db::Transaction t(*own);
            db::Query::run(*own, QString::fromLatin1(sql));
            if (keep)
                t.commit();
        };
    };
    struct Step {
        const char* name;
        std::function<void()> before;
        const char* e1;
        bool readsOnSqlite;
    };
    const Step steps[] = {
        {"first", [] {}, "1:10.00 2:10.25", true},
        {"nothing changed", [] {}, "1:10.00 2:10.25", false},
        {"own write of another table rolled back", ownWrite("INSERT INTO OTHERT (X) VALUES (1)", false), "1:10.00 2:10.25", false},
        {"another user's commit to another table",
         [&] { db::Query::run(*other, QStringLiteral("INSERT INTO OTHERT (X) VALUES (2)")); }, "1:10.00 2:10.25", true},
        {"another user's change of the rows",
         [&] { db::Query::run(*other, QStringLiteral("UPDATE WROWS SET AMT = 12.00 WHERE EMP = 'E1' AND SEQ = 2")); },
         "1:10.00 2:12.00", true},
        {"nothing changed again", [] {}, "1:10.00 2:12.00", false},
        {"own write of the rows rolled back", ownWrite("UPDATE WROWS SET AMT = 99.00 WHERE EMP = 'E1'", false),
         "1:10.00 2:12.00", true},
        {"own write of the rows kept", ownWrite("UPDATE WROWS SET AMT = 13.00 WHERE EMP = 'E1' AND SEQ = 1", true),
         "1:13.00 2:12.00", true},
        {"nothing changed at the end", [] {}, "1:13.00 2:12.00", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        const int reads = rows.reads();
        db::Transaction t(*own);
        EmployeeWindow window{&one, 0, own->writeSequence()};
        window.othersCommits = &commits;
        EXPECT_EQ(shape(rows.rowsOf(window, QStringLiteral("E1"))), QString::fromLatin1(step.e1));
        EXPECT_EQ(rows.reads() - reads, step.readsOnSqlite || isPg() ? 1 : 0);
        t.commit();
    }
}

VELTO_DB_TEST_SUITE(EmployeeWindowTest);

} // namespace
