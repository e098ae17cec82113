// Faults that lose or corrupt data in the db layer: commits after errors,
// amounts past the 64-bit range, NUL in text, dates past the years 1-9999, edits racing other
// connections, cursors serving rows their own connection has changed.

#include "platform/db/query.h"
#include "platform/db/table.h"
#include "support/db_fixture.h"

#include <QTemporaryDir>

#include <chrono>
#include <limits>
#include <thread>

using namespace velto;
using namespace velto::db;

namespace {

const TableDef& itemDef()
{
    static const TableDef d("ITEM", {{"K", 'C', 10}, {"AMT", '$'}, {"B", '$'}, {"D", 'D'}, {"NOTE", 'M'}, {"RATE", 'Z'},
                                     {"TM", 'T'}, {"TS", 'Y'}},
                            {IndexDef("K", "K", true)});
    return d;
}

class IntegrityTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().createTable(itemDef());
    }
    void TearDown() override
    {
        other_.reset();
        file_.reset();
        DbTest::TearDown();
    }
    // Two connections to one database. SQLite's test database lives in
    // memory, which a second connection cannot share: these use a file.
    Database& one()
    {
        pair();
        return file_ ? *file_ : db();
    }
    Database& two()
    {
        pair();
        return *other_;
    }
    static void add(Database& d, const char* k, const char* amt)
    {
        Query::run(d, QStringLiteral("INSERT INTO ITEM (K, AMT) VALUES (:K, :A)"),
                   {{"K", k}, {"A", Money::parseOrThrow(QString::fromLatin1(amt))}});
    }
    static QString amountOf(Database& d, const char* k)
    {
        return Query::scalar(d, QStringLiteral("SELECT AMT FROM ITEM WHERE K = :K"), {{"K", k}}).asMoney().toString(2);
    }
    static qint64 count(Database& d)
    {
        return Query::scalar(d, QStringLiteral("SELECT COUNT(*) FROM ITEM")).asInt();
    }
    static QString errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DbError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }

    // The lock, taken within a few seconds: the server ends the session of
    // a connection that closed a moment after it closed.
    static bool lockSoon(Database& d, const QString& name)
    {
        for (int i = 0; i < 200; ++i) {
            if (d.tryLock(name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // One more connection to the database of one() and two().
    std::unique_ptr<Database> another()
    {
        pair();
        return isPg() ? std::make_unique<Database>(db().settings()) : Database::openSqlite(dir_->filePath(QStringLiteral("two.db")));
    }

private:
    void pair()
    {
        if (other_) return;
        if (isPg()) {
            other_ = std::make_unique<Database>(db().settings());
            return;
        }
        dir_ = std::make_unique<QTemporaryDir>();
        file_ = Database::openSqlite(dir_->filePath(QStringLiteral("two.db")));
        file_->createTable(itemDef());
        other_ = Database::openSqlite(dir_->filePath(QStringLiteral("two.db")));
    }
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Database> file_;
    std::unique_ptr<Database> other_;
};

TEST_P(IntegrityTest, CommitThatDidNotCommitRaises)
{
    {
        Transaction tx(db());
        add(db(), "A", "1");
        add(db(), "B", "2");
        EXPECT_THROW(add(db(), "A", "3"), DbError);   // duplicate key
        if (isPg()) {
            // The server ended the transaction with a rollback at the error.
            EXPECT_EQ(errorOf([&] { tx.commit(); }),
                      QStringLiteral("The transaction was rolled back after an earlier error; nothing was committed SQL : COMMIT"));
        } else {
            // SQLite undoes the failed statement only.
            tx.commit();
        }
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count(db()), isPg() ? 0 : 2);
    // The connection takes the next transaction normally.
    {
        Transaction tx(db());
        add(db(), "C", "4");
        tx.commit();
    }
    EXPECT_EQ(amountOf(db(), "C"), QStringLiteral("4.00"));
    EXPECT_EQ(count(db()), isPg() ? 1 : 3);
}

// A commit that goes with the reads after it (one exchange on PostgreSQL)
// still raises when nothing was committed, and the reads see what it did
// commit.
TEST_P(IntegrityTest, CommitWithReadsRaisesWhenNothingWasCommitted)
{
    Query total(db(), QStringLiteral("SELECT COUNT(*) FROM ITEM"));
    {
        Transaction tx(db());
        add(db(), "A", "1");
        EXPECT_THROW(add(db(), "A", "3"), DbError);   // duplicate key
        if (isPg()) {
            EXPECT_EQ(errorOf([&] { tx.commitWith({&total}); }),
                      QStringLiteral("The transaction was rolled back after an earlier error; nothing was committed SQL : COMMIT"));
        } else {
            tx.commitWith({&total});
            EXPECT_EQ(total.value(0).asInt(), 1);
        }
    }
    total.close();
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count(db()), isPg() ? 0 : 1);
    {
        Transaction tx(db());
        add(db(), "C", "4");
        const quint64 trips = db().roundTrips();
        tx.commitWith({&total});
        if (isPg()) {
            EXPECT_EQ(db().roundTrips() - trips, 1u);
        }
        EXPECT_EQ(total.value(0).asInt(), isPg() ? 1 : 2);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    // Another session of the server sees it.
    if (isPg()) {
        Database other(db().settings());
        EXPECT_EQ(amountOf(other, "C"), QStringLiteral("4.00"));
    }
}

TEST_P(IntegrityTest, AmountsPastTheMoneyRangeRaiseInsteadOfWrapping)
{
    // Written as SQL literals, the way another program or a sum could put
    // them there; read back through the money reader.
    struct Case {
        const char* literal;
        const char* expected;   // nullptr: out of range
    } cases[] = {
        {"930000000000000", nullptr},
        {"-930000000000000", nullptr},
        {"900000000000000", "900000000000000.0000"},
        {"-900000000000000", "-900000000000000.0000"},
        {"99999999999.9999", "99999999999.9999"},
    };
    for (const Case& c : cases) {
        Query::run(db(), QStringLiteral("DELETE FROM ITEM"));
        Query::run(db(), QStringLiteral("INSERT INTO ITEM (K, AMT) VALUES ('X', %1)").arg(QLatin1String(c.literal)));
        Query q(db(), QStringLiteral("SELECT AMT FROM ITEM"));
        if (c.expected) {
            q.open();
            EXPECT_EQ(q.money(QStringLiteral("AMT")).toString(4), QLatin1String(c.expected)) << c.literal;
        } else {
            EXPECT_EQ(errorOf([&] { q.open(); q.money(QStringLiteral("AMT")); }).left(20), QStringLiteral("Amount out of range:"))
                << c.literal;
            Table t(db(), QStringLiteral("ITEM"));
            EXPECT_THROW({ t.open(); t.money(QStringLiteral("AMT")); }, DbError) << c.literal;
        }
    }
    // A double or whole number beyond Money set on a money column raises at
    // once and nothing is posted.
    Query::run(db(), QStringLiteral("DELETE FROM ITEM"));
    Table t(db(), QStringLiteral("ITEM"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("K"), "Y");
    EXPECT_EQ(errorOf([&] { t.setValue(QStringLiteral("AMT"), 1e16); }).left(20), QStringLiteral("Amount out of range:"));
    EXPECT_THROW(t.setValue(QStringLiteral("AMT"), qint64(1000000000000000)), DbError);
    EXPECT_THROW(t.setValue(QStringLiteral("AMT"), -1e300), DbError);
    t.cancel();
    EXPECT_EQ(count(db()), 0);
    // A double column read as a whole number past 64 bits.
    Query::run(db(), QStringLiteral("INSERT INTO ITEM (K, RATE) VALUES ('Z', :R)"), {{"R", 1e19}});
    Query r(db(), QStringLiteral("SELECT RATE FROM ITEM"));
    r.open();
    EXPECT_DOUBLE_EQ(r.dbl(QStringLiteral("RATE")), 1e19);
    EXPECT_THROW(r.integer(QStringLiteral("RATE")), DbError);
}

TEST_P(IntegrityTest, AmountsADoubleCannotHoldAreRefusedOnWrite)
{
    // 15 significant digits is what comes back exactly from SQLite's binary
    // floating point; both engines keep to it.
    const QString sql = QStringLiteral("INSERT INTO ITEM (K, AMT) VALUES (:K, :A)");
    struct Case {
        const char* k;
        const char* amount;
        bool stored;
    } cases[] = {
        {"A", "99999999999.9999", true},
        {"B", "-99999999999.9999", true},
        {"C", "0.0001", true},
        {"D", "999999999999.9999", false},
        {"E", "100000000000", false},
        {"F", "-100000000000.0001", false},
    };
    for (const Case& c : cases) {
        const Money m = Money::parseOrThrow(QString::fromLatin1(c.amount));
        const QString err = errorOf([&] { Query::run(db(), sql, {{"K", c.k}, {"A", m}}); });
        if (c.stored) {
            EXPECT_EQ(err, QStringLiteral("(no error)")) << c.amount;
            EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT AMT FROM ITEM WHERE K = :K"), {{"K", c.k}}).asMoney(), m) << c.amount;
        } else {
            EXPECT_EQ(err, QStringLiteral("Parameter A: Amount %1 is too large to store exactly SQL : %2").arg(m.toString(4), sql));
        }
    }
    EXPECT_EQ(count(db()), 3);
    // The cursor refuses them too, and posts nothing.
    Table t(db(), QStringLiteral("ITEM"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("K"), "G");
    t.setValue(QStringLiteral("AMT"), Money::parseOrThrow(u"999999999999.9999"));
    EXPECT_THROW(t.post(), DbError);
    t.cancel();
    EXPECT_EQ(count(db()), 3);
}

TEST_P(IntegrityTest, TextWithNulIsRefusedOnBothEngines)
{
    const QString withNul = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    EXPECT_THROW(Query::run(db(), QStringLiteral("INSERT INTO ITEM (K, NOTE) VALUES ('A', :N)"), {{"N", withNul}}), DbError);
    EXPECT_EQ(count(db()), 0);
    Table t(db(), QStringLiteral("ITEM"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("K"), withNul);
    EXPECT_THROW(t.post(), DbError);
    t.cancel();
    EXPECT_EQ(count(db()), 0);
    // Blobs hold any byte.
    Query::run(db(), QStringLiteral("INSERT INTO ITEM (K, NOTE) VALUES ('B', :N)"), {{"N", QStringLiteral("no nul")}});
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT NOTE FROM ITEM")).asString(), QStringLiteral("no nul"));
}

TEST_P(IntegrityTest, DatesOutsideYearsOneToNineThousandNineHundredNinetyNineAreRefused)
{
    // SQLite took them as empty text and read them back as no date at all.
    const QString sql = QStringLiteral("INSERT INTO ITEM (K, D, TS) VALUES (:K, :D, :TS)");
    struct OutOfRangeDate {
        Value d, ts;
        const char* shown;
    } refused[] = {
        {QDate(10000, 1, 1), Value(), "10000-01-01"},
        {QDate(-1, 12, 31), Value(), "-1-12-31"},
        {Value(), QDateTime(QDate(12000, 6, 30), QTime(8, 0)), "12000-06-30"},
    };
    for (const OutOfRangeDate& c : refused) {
        const QString err = errorOf([&] { Query::run(db(), sql, {{"K", "X"}, {"D", c.d}, {"TS", c.ts}}); });
        EXPECT_TRUE(err.contains(QStringLiteral("Date %1 is outside the years 1 to 9999").arg(QLatin1String(c.shown))))
            << err.toStdString();
    }
    EXPECT_EQ(count(db()), 0);
    // The cursor refuses them too, and posts nothing.
    Table t(db(), QStringLiteral("ITEM"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("K"), "Y");
    t.setValue(QStringLiteral("D"), QDate(10000, 1, 1));
    const QString postError = errorOf([&] { t.post(); });
    EXPECT_TRUE(postError.contains(QStringLiteral("Date 10000-01-01 is outside the years 1 to 9999"))) << postError.toStdString();
    t.cancel();
    EXPECT_EQ(count(db()), 0);
    // The first and last day of the range come back as they were written.
    const QDate first(1, 1, 1), last(9999, 12, 31);
    Query::run(db(), sql, {{"K", "A"}, {"D", first}, {"TS", QDateTime(last, QTime(23, 59, 59))}});
    Query::run(db(), sql, {{"K", "B"}, {"D", last}, {"TS", QDateTime(first, QTime(0, 0))}});
    Query q(db(), QStringLiteral("SELECT D, TS FROM ITEM ORDER BY K"));
    q.open();
    EXPECT_EQ(q.date(QStringLiteral("D")), first);
    EXPECT_EQ(q.value(QStringLiteral("TS")).asDateTime(), QDateTime(last, QTime(23, 59, 59)));
    q.next();
    EXPECT_EQ(q.date(QStringLiteral("D")), last);
    EXPECT_EQ(q.value(QStringLiteral("TS")).asDateTime(), QDateTime(first, QTime(0, 0)));
}

TEST_P(IntegrityTest, EditsRacingAnotherConnectionNeverOverwriteBlindly)
{
    add(one(), "A", "100");
    Table ta(one(), QStringLiteral("ITEM"));
    Table tb(two(), QStringLiteral("ITEM"));
    ta.setIndex(QStringLiteral("K"));
    tb.setIndex(QStringLiteral("K"));
    ta.open();
    tb.open();

    // Read, then the other adds 20: edit() reads again, so 10 more is 130.
    tb.edit();
    tb.setValue(QStringLiteral("AMT"), tb.money(QStringLiteral("AMT")) + Money::fromUnits(20));
    tb.post();
    ta.edit();
    EXPECT_EQ(ta.money(QStringLiteral("AMT")).toString(2), QStringLiteral("120.00"));
    ta.setValue(QStringLiteral("AMT"), ta.money(QStringLiteral("AMT")) + Money::fromUnits(10));
    ta.post();
    EXPECT_EQ(amountOf(one(), "A"), QStringLiteral("130.00"));

    // Both in edit at once: the second post finds the amount changed.
    ta.edit();
    tb.edit();
    ta.setValue(QStringLiteral("AMT"), ta.money(QStringLiteral("AMT")) + Money::fromUnits(10));
    tb.setValue(QStringLiteral("AMT"), tb.money(QStringLiteral("AMT")) + Money::fromUnits(20));
    ta.post();
    EXPECT_EQ(errorOf([&] { tb.post(); }),
              QStringLiteral("Record in table ITEM was changed since it was read; the edit was not saved"));
    EXPECT_EQ(tb.state(), Table::State::Edit);
    EXPECT_EQ(amountOf(one(), "A"), QStringLiteral("140.00"));
    tb.cancel();
    // Edits of different columns both stand: only the columns set are written.
    ta.edit();
    tb.edit();
    ta.setValue(QStringLiteral("B"), Money::fromCents(5));
    tb.setValue(QStringLiteral("D"), QDate(2024, 2, 29));
    ta.post();
    tb.post();
    Query q(one(), QStringLiteral("SELECT AMT, B, D FROM ITEM WHERE K = 'A'"));
    q.open();
    EXPECT_EQ(q.money(QStringLiteral("AMT")).toString(2), QStringLiteral("140.00"));
    EXPECT_EQ(q.money(QStringLiteral("B")).toString(2), QStringLiteral("0.05"));
    EXPECT_EQ(q.date(QStringLiteral("D")), QDate(2024, 2, 29));
    q.close();

    // PostgreSQL lets others write while a transaction is open: an edit in
    // a transaction that has written still reads the row again.
    if (isPg()) {
        add(one(), "P", "1");
        Transaction tx(one());
        ASSERT_TRUE(ta.findKey({"P"}));
        ta.edit();
        ta.setValue(QStringLiteral("AMT"), Money::fromUnits(2));
        ta.post();
        ASSERT_TRUE(ta.findKey({"A"}));
        Query::run(two(), QStringLiteral("UPDATE ITEM SET AMT = 150 WHERE K = 'A'"));
        ta.edit();
        EXPECT_EQ(ta.money(QStringLiteral("AMT")).toString(2), QStringLiteral("150.00"));
        ta.cancel();
        tx.commit();
        Query::run(one(), QStringLiteral("DELETE FROM ITEM WHERE K = 'P'"));
        ASSERT_TRUE(ta.findKey({"A"}));
    }

    // The row deleted under an edit: nothing is written, nothing comes back.
    ta.edit();
    Query::run(two(), QStringLiteral("DELETE FROM ITEM WHERE K = 'A'"));
    ta.setValue(QStringLiteral("AMT"), Money::fromUnits(1));
    EXPECT_EQ(errorOf([&] { ta.post(); }),
              QStringLiteral("Record in table ITEM was deleted since it was read; the edit was not saved"));
    ta.cancel();
    EXPECT_EQ(count(one()), 0);
    EXPECT_EQ(errorOf([&] { tb.edit(); }), QStringLiteral("Record in table ITEM was deleted since it was read"));
    EXPECT_EQ(tb.state(), Table::State::Browse);
}

TEST_P(IntegrityTest, AnEditComparesWhatItReadAsItReadIt)
{
    // Amounts computed in SQL carry binary noise on SQLite (0.1 + 0.2), a
    // date may carry a time; neither is a change by someone else.
    Query::run(db(), QStringLiteral("INSERT INTO ITEM (K, AMT, B, D, RATE) VALUES ('A', 0.1, :B, :D, 0.1)"),
               {{"B", Value()}, {"D", QDate(2024, 1, 31)}});
    Query::run(db(), QStringLiteral("UPDATE ITEM SET AMT = AMT + 0.2, RATE = RATE + 0.2"));
    Table t(db(), QStringLiteral("ITEM"));
    t.open();
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(4), QStringLiteral("0.3000"));
    t.edit();
    t.setValue(QStringLiteral("AMT"), Money::fromUnits(1));
    t.setValue(QStringLiteral("B"), Money::fromUnits(2));        // read as NULL
    t.setValue(QStringLiteral("D"), QDate(2024, 2, 1));
    t.setValue(QStringLiteral("RATE"), 0.5);                      // read as 0.30000000000000004
    EXPECT_NO_THROW(t.post());
    Query q(db(), QStringLiteral("SELECT AMT, B, D, RATE FROM ITEM"));
    q.open();
    EXPECT_EQ(q.money(QStringLiteral("AMT")).toString(4), QStringLiteral("1.0000"));
    EXPECT_EQ(q.money(QStringLiteral("B")).toString(4), QStringLiteral("2.0000"));
    EXPECT_EQ(q.date(QStringLiteral("D")), QDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(q.dbl(QStringLiteral("RATE")), 0.5);
    q.close();
    // Times written by other SQL with fractions of a second.
    Query::run(db(), isPg() ? QStringLiteral("UPDATE ITEM SET TM = '10:00:00.250', TS = '2024-01-31 10:00:00.125'")
                            : QStringLiteral("UPDATE ITEM SET TM = '10:00:00.250', TS = '2024-01-31T10:00:00.125'"));
    t.edit();
    EXPECT_EQ(t.value(QStringLiteral("TS")).asDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 0, 0, 125)));
    t.setValue(QStringLiteral("TM"), QTime(11, 30));
    t.setValue(QStringLiteral("TS"), QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    EXPECT_NO_THROW(t.post());
    Query times(db(), QStringLiteral("SELECT TM, TS FROM ITEM"));
    times.open();
    EXPECT_EQ(times.time(QStringLiteral("TM")), QTime(11, 30));
    EXPECT_EQ(times.value(QStringLiteral("TS")).asDateTime(), QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    times.close();
    // ...but a time changed by whole seconds is a change.
    t.edit();
    Query::run(db(), QStringLiteral("UPDATE ITEM SET TM = '11:30:01'"));
    t.setValue(QStringLiteral("TM"), QTime(12, 0));
    EXPECT_THROW(t.post(), RecordChangedError);
    t.cancel();

    // A value set back to NULL and then edited from NULL.
    t.edit();
    t.setValue(QStringLiteral("D"), QDate());
    t.post();
    t.edit();
    t.setValue(QStringLiteral("D"), QDate(2025, 1, 1));
    EXPECT_NO_THROW(t.post());
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT D FROM ITEM")).asDate(), QDate(2025, 1, 1));
}

TEST_P(IntegrityTest, CursorSeesWhatItsOwnConnectionWrote)
{
    for (int i = 1; i <= 6; ++i) add(db(), QStringLiteral("K%1").arg(i).toLatin1().constData(), QByteArray::number(i).constData());
    Table t(db(), QStringLiteral("ITEM"));
    t.setIndex(QStringLiteral("K"));
    t.open();
    t.next();   // K2; K3.. read ahead
    ASSERT_EQ(t.text(QStringLiteral("K")), QStringLiteral("K2"));

    // The row ahead changed by a query, another changed by a second cursor.
    Query::run(db(), QStringLiteral("UPDATE ITEM SET AMT = 99 WHERE K = 'K3'"));
    Table other(db(), QStringLiteral("ITEM"));
    other.setIndex(QStringLiteral("K"));
    other.open();
    ASSERT_TRUE(other.findKey({"K4"}));
    other.edit();
    other.setValue(QStringLiteral("AMT"), Money::fromUnits(44));
    other.post();
    // And the current row itself.
    Query::run(db(), QStringLiteral("UPDATE ITEM SET AMT = 22 WHERE K = 'K2'"));
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(2), QStringLiteral("22.00"));
    t.next();
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(2), QStringLiteral("99.00"));
    t.next();
    EXPECT_EQ(t.money(QStringLiteral("AMT")).toString(2), QStringLiteral("44.00"));

    // Rows deleted and inserted ahead, then a rolled-back insert.
    Query::run(db(), QStringLiteral("DELETE FROM ITEM WHERE K = 'K5'"));
    add(db(), "K45", "45");
    QStringList rest;
    for (t.next(); !t.eof(); t.next()) rest << t.text(QStringLiteral("K"));
    EXPECT_EQ(rest, (QStringList{"K45", "K6"}));
    t.first();
    {
        Transaction tx(db());
        add(db(), "K11", "11");
        t.first();   // reads K1, K11, K2... ahead
        EXPECT_EQ(t.text(QStringLiteral("K")), QStringLiteral("K1"));
    }
    t.next();
    EXPECT_EQ(t.text(QStringLiteral("K")), QStringLiteral("K2"));
}

// A number that is not finite is refused when bound, by the query and by
// the cursor alike, instead of turning into NULL (SQLite) or 0 / an error
// of the server (PostgreSQL) in the row.
TEST_P(IntegrityTest, NumbersThatAreNotFiniteAreRefusedOnBothEngines)
{
    const QString sql = QStringLiteral("INSERT INTO ITEM (K, RATE) VALUES (:K, :R)");
    const struct {
        double value;
        const char* text;
    } cases[] = {{std::numeric_limits<double>::quiet_NaN(), "nan"},
                 {std::numeric_limits<double>::infinity(), "inf"},
                 {-std::numeric_limits<double>::infinity(), "-inf"}};
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { Query::run(db(), sql, {{"K", "A"}, {"R", c.value}}); }),
                  QStringLiteral("Parameter R: Number %1 cannot be stored SQL : %2").arg(QLatin1String(c.text), sql));
        Table t(db(), QStringLiteral("ITEM"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("K"), "B");
        t.setValue(QStringLiteral("RATE"), c.value);
        EXPECT_THROW(t.post(), DbError) << c.text;
        t.cancel();
        EXPECT_EQ(count(db()), 0) << c.text;
    }
    // Finite numbers at the ends of the range are stored as they are.
    Query::run(db(), sql, {{"K", "M"}, {"R", 1.7e308}});
    Query::run(db(), sql, {{"K", "S"}, {"R", -2.5e-300}});
    EXPECT_DOUBLE_EQ(Query::scalar(db(), QStringLiteral("SELECT RATE FROM ITEM WHERE K = 'M'")).asDouble(), 1.7e308);
    EXPECT_DOUBLE_EQ(Query::scalar(db(), QStringLiteral("SELECT RATE FROM ITEM WHERE K = 'S'")).asDouble(), -2.5e-300);
}

// A connection's named lock keeps every other connection out of it, at
// once and without waiting; other names are free; it ends with unlock() or
// with the connection that held it.
TEST_P(IntegrityTest, NamedLocksBelongToTheirConnection)
{
    const QString run = QStringLiteral("PAYRUN 202604 E");
    ASSERT_TRUE(one().tryLock(run));
    EXPECT_FALSE(one().tryLock(run));          // held already
    EXPECT_FALSE(two().tryLock(run));
    EXPECT_TRUE(two().tryLock(QStringLiteral("PAYRUN 202604 M")));
    std::unique_ptr<Database> third = another();
    EXPECT_FALSE(third->tryLock(run));
    one().unlock(run);
    EXPECT_TRUE(third->tryLock(run));
    EXPECT_FALSE(two().tryLock(run));
    // Gone without unlocking: the lock goes with it.
    third.reset();
    EXPECT_TRUE(lockSoon(two(), run));
    EXPECT_FALSE(one().tryLock(run));
    two().unlock(run);
    two().unlock(QStringLiteral("PAYRUN 202604 M"));
    EXPECT_TRUE(one().tryLock(QStringLiteral("PAYRUN 202604 M")));
    one().unlock(QStringLiteral("PAYRUN 202604 M"));
    // A database no other connection can reach locks for itself alone.
    if (!isPg()) {
        EXPECT_TRUE(db().tryLock(run));
        EXPECT_FALSE(db().tryLock(run));
        db().unlock(run);
    }
}

// SQLite: a transaction begun while another connection writes waits for
// that write to end instead of failing on its first write; PostgreSQL: a
// statement that waited past the lock timeout says it may be tried again.
TEST_P(IntegrityTest, WritersWaitForEachOtherAndReportWhenTheyGaveUp)
{
    add(one(), "A", "1");
    if (isPg()) {
        Transaction hold(two());
        Query::run(two(), QStringLiteral("UPDATE ITEM SET AMT = 2 WHERE K = 'A'"));
        EXPECT_EQ(amountOf(two(), "A"), QStringLiteral("2.00"));   // sent, the row held
        one().execScript(QStringLiteral("SET lock_timeout = '100ms'"));
        try {
            Query::run(one(), QStringLiteral("UPDATE ITEM SET AMT = 3 WHERE K = 'A'"));
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.busy()) << e.message().toStdString();
        }
        hold.commit();
        EXPECT_EQ(amountOf(one(), "A"), QStringLiteral("2.00"));
        return;
    }
    // Another connection's write transaction, ended a moment later.
    two().execScript(QStringLiteral("BEGIN IMMEDIATE"));
    add(two(), "B", "2");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        two().execScript(QStringLiteral("COMMIT"));
    });
    try {
        Transaction t(one());
        EXPECT_EQ(count(one()), 2);   // begun after the other write ended
        add(one(), "C", "3");
        t.commit();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    release.join();
    EXPECT_EQ(count(one()), 3);
    // A read transaction that another connection wrote past cannot write:
    // the error says it may be tried again.
    one().execScript(QStringLiteral("BEGIN"));
    EXPECT_EQ(count(one()), 3);
    add(two(), "D", "4");
    try {
        add(one(), "E", "5");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.busy()) << e.message().toStdString();
    }
    one().execScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(count(one()), 4);
}

VELTO_DB_TEST_SUITE(IntegrityTest);

} // namespace
