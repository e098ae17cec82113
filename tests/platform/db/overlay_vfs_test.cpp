// A connection through an overlay reads the database file and keeps what it
// writes to itself: it reads its own writes back, rolls them back, and the
// file on disk stays as it was to the byte. Alone it reads the file, not
// the log, so the log is copied in first (refused while a reader holds an
// older state); on a snapshot it reads the pages of the log's last commit
// from the log, whatever the writer commits or writes over later. The
// writer copies none of its log in while overlays read.

#include "platform/db/database.h"
#include "platform/db/overlay_vfs.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace velto;
using namespace velto::db;

namespace {

QString t(const char* text) { return QString::fromLatin1(text); }

std::string fileHash(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

qint64 number(Database& d, const char* sql) { return Query::scalar(d, t(sql)).asInt(); }

// Every row, in key order, through the table and through its index.
std::string allRows(Database& d)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sql : {"SELECT K, V FROM T ORDER BY K", "SELECT K, V FROM T INDEXED BY T_V WHERE V >= '' ORDER BY V, K"}) {
        Query q(d, t(sql));
        for (q.open(); !q.eof(); q.next())
            h.addData((QString::number(q.value(0).asInt()) + QLatin1Char('=') + q.value(1).asString() + QLatin1Char(';')).toUtf8());
        h.addData("|");
    }
    return h.result().toHex().toStdString();
}

// The salts of the log's header: new ones each time SQLite writes the log
// again from its start.
QByteArray logSalts(const QString& path)
{
    QFile f(path + t("-wal"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.read(24).mid(16);
}

// Rows enough for a few hundred pages, so that a change reaches pages all
// over the file and the table's index.
void fill(Database& d, int from, int rows)
{
    Transaction tx(d);
    Query ins(d, t("INSERT INTO T (K, V) VALUES (:K, :V)"));
    for (int i = from; i < from + rows; ++i) {
        ins.bind(t("K"), i);
        ins.bind(t("V"), QStringLiteral("row %1, long enough to fill the pages of the table and its index").arg(i));
        ins.exec();
    }
    tx.commit();
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        writer_ = Database::openSqlite(path());
        writer_->execScript(t("CREATE TABLE T (K INTEGER PRIMARY KEY, V TEXT)"));
        writer_->execScript(t("CREATE INDEX T_V ON T (V)"));
        fill(*writer_, 0, 5000);
    }
    QString path() const { return dir_.filePath(t("company.db")); }

    QTemporaryDir dir_;
    std::unique_ptr<Database> writer_;
};

TEST_F(OverlayTest, ReadsItsOwnWritesAndLeavesTheFileAsItWas)
{
    ASSERT_TRUE(CopyWholeLogIntoFile(*writer_));
    const std::string before = fileHash(path());
    {
        const std::unique_ptr<Database> o = OpenOverlay(writer_->settings());
        EXPECT_TRUE(IsOverlay(*o));
        EXPECT_FALSE(IsOverlay(*writer_));
        EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T"), 5000);
        // Committed changes all over the table and its index, the file
        // grown by new pages, rows gone.
        fill(*o, 5000, 3000);
        Query::run(*o, t("UPDATE T SET V = 'changed ' || V WHERE K % 3 = 0"));
        Query::run(*o, t("DELETE FROM T WHERE K % 7 = 0"));
        const qint64 kept = 8000 - (8000 + 6) / 7;
        EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T"), kept);
        EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T WHERE V LIKE 'changed %'"), (8000 + 2) / 3 - (8000 + 20) / 21);
        EXPECT_EQ(number(*o, "SELECT MAX(K) FROM T"), 7999);
        // Its own log copied into its own pages: still its own.
        o->execScript(t("PRAGMA wal_checkpoint(TRUNCATE)"));
        EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T INDEXED BY T_V WHERE V >= ''"), kept);
        EXPECT_GT(OverlayBytes(*o), 100 * 1024);
        // A rollback gives back what it held.
        o->begin();
        Query::run(*o, t("DELETE FROM T"));
        EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T"), 0);
        o->rollback();
        EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T"), kept);
        EXPECT_EQ(Query::scalar(*o, t("PRAGMA integrity_check")).asString(), t("ok"));
        // Another overlay and the writer see nothing of it.
        const std::unique_ptr<Database> second = OpenOverlay(writer_->settings());
        EXPECT_EQ(number(*second, "SELECT COUNT(*) FROM T"), 5000);
        EXPECT_EQ(number(*writer_, "SELECT COUNT(*) FROM T"), 5000);
        EXPECT_EQ(fileHash(path()), before);
    }
    // Closed, it leaves nothing behind either.
    EXPECT_EQ(fileHash(path()), before);
    EXPECT_EQ(number(*writer_, "SELECT COUNT(*) FROM T WHERE V LIKE 'changed %'"), 0);
    EXPECT_EQ(Query::scalar(*writer_, t("PRAGMA integrity_check")).asString(), t("ok"));
}

// The overlay reads the file alone: what the writer committed is there for
// it once the log is copied in, and the copy is refused (not waited for)
// while another reader's older state needs the log.
TEST_F(OverlayTest, ReadsTheFileOnceTheWholeLogIsInIt)
{
    ASSERT_TRUE(CopyWholeLogIntoFile(*writer_));
    writer_->execScript(t("PRAGMA wal_autocheckpoint=0"));
    const std::unique_ptr<Database> reader = Database::openSqlite(path());
    reader->execScript(t("BEGIN"));
    EXPECT_EQ(number(*reader, "SELECT COUNT(*) FROM T"), 5000);
    fill(*writer_, 5000, 100);
    EXPECT_EQ(number(*OpenOverlay(writer_->settings()), "SELECT COUNT(*) FROM T"), 5000);
    EXPECT_FALSE(CopyWholeLogIntoFile(*writer_));
    EXPECT_EQ(number(*OpenOverlay(writer_->settings()), "SELECT COUNT(*) FROM T"), 5000);
    reader->execScript(t("COMMIT"));
    EXPECT_TRUE(CopyWholeLogIntoFile(*writer_));
    EXPECT_EQ(number(*OpenOverlay(writer_->settings()), "SELECT COUNT(*) FROM T"), 5100);
}

// While held, the writer's commits stay in the log however many pages they
// take; afterwards its own copying is as it was and the log is in the file.
TEST_F(OverlayTest, TheWriterCopiesNoneOfItsLogWhileHeld)
{
    writer_->execScript(t("PRAGMA wal_autocheckpoint=20"));
    {
        LogKeptFromFile held(*writer_);
        ASSERT_TRUE(held.snapshot());
        const std::string before = fileHash(path());
        for (int b = 0; b < 10; ++b)
            fill(*writer_, 5000 + 200 * b, 200);
        EXPECT_EQ(fileHash(path()), before);
        EXPECT_EQ(number(*OpenOverlay(writer_->settings(), held.snapshot()), "SELECT COUNT(*) FROM T"), 5000);
        EXPECT_EQ(number(*writer_, "PRAGMA wal_autocheckpoint"), 0);
    }
    EXPECT_EQ(number(*writer_, "PRAGMA wal_autocheckpoint"), 20);
    EXPECT_EQ(number(*OpenOverlay(writer_->settings()), "SELECT COUNT(*) FROM T"), 7000);
}

// A log shorter than the writer's own copying would wait for is left in the
// log at the end, as after any commit of the writer: the file is untouched.
TEST_F(OverlayTest, AShortLogIsLeftAsTheWritersOwnCopyingWouldLeaveIt)
{
    writer_->execScript(t("PRAGMA wal_autocheckpoint=100000"));
    std::string before;
    {
        LogKeptFromFile held(*writer_);
        ASSERT_TRUE(held.snapshot());
        before = fileHash(path());
        fill(*writer_, 5000, 200);
    }
    EXPECT_EQ(number(*writer_, "PRAGMA wal_autocheckpoint"), 100000);
    EXPECT_EQ(fileHash(path()), before);
    EXPECT_EQ(number(*writer_, "SELECT COUNT(*) FROM T"), 5200);
    EXPECT_TRUE(CopyWholeLogIntoFile(*writer_));
    EXPECT_EQ(number(*OpenOverlay(writer_->settings()), "SELECT COUNT(*) FROM T"), 5200);
}

// On a snapshot the overlay reads the database as the log's last commit
// left it, from the log, with nothing copied into the file: not what an
// open transaction of another connection put in the log, nor what the
// writer commits after. Pages committed more than once are read as last
// committed.
TEST_F(OverlayTest, OnASnapshotReadsTheLogAsItsLastCommitLeftIt)
{
    Query::run(*writer_, t("UPDATE T SET V = 'first ' || V WHERE K % 2 = 0"));
    Query::run(*writer_, t("UPDATE T SET V = 'second ' || V WHERE K % 4 = 0"));
    Query::run(*writer_, t("DELETE FROM T WHERE K % 9 = 0"));
    writer_->execScript(t("CREATE TABLE U (K INTEGER PRIMARY KEY, V TEXT)"));
    Query::run(*writer_, t("INSERT INTO U (K, V) SELECT K, V FROM T"));
    const std::string committed = allRows(*writer_);
    const std::string file = fileHash(path());
    // Another connection's transaction, spilled into the log before its
    // commit, which never comes: each of its pages once, so that its frames
    // follow on from the last commit as a committed transaction's do.
    const std::unique_ptr<Database> other = Database::openSqlite(path());
    other->execScript(t("PRAGMA cache_size=20"));
    other->begin();
    const qint64 logBefore = QFileInfo(path() + t("-wal")).size();
    Query::run(*other, t("UPDATE U SET V = upper(V)"));
    ASSERT_GT(QFileInfo(path() + t("-wal")).size(), logBefore + 20 * 4096);
    LogKeptFromFile held(*writer_);
    ASSERT_TRUE(held.snapshot());
    other->rollback();
    // The writer's own commits after it.
    fill(*writer_, 5000, 2000);
    Query::run(*writer_, t("UPDATE T SET V = 'later ' || V"));
    const std::unique_ptr<Database> o = OpenOverlay(writer_->settings(), held.snapshot());
    EXPECT_EQ(allRows(*o), committed);
    EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T"), 5000 - (5000 + 8) / 9);
    EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T WHERE V LIKE 'second first row%'"), 1250 - (1250 + 8) / 9);
    EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM U WHERE V = lower(V)"), 5000 - (5000 + 8) / 9);
    EXPECT_EQ(Query::scalar(*o, t("PRAGMA integrity_check")).asString(), t("ok"));
    // What it writes stays its own; the file was never touched.
    Query::run(*o, t("DELETE FROM T WHERE K < 100"));
    EXPECT_EQ(number(*o, "SELECT COUNT(*) FROM T"), 5000 - (5000 + 8) / 9 - (100 - 12));
    EXPECT_EQ(number(*writer_, "SELECT COUNT(*) FROM T WHERE V LIKE 'later %'"), 7000 - (5000 + 8) / 9);
    EXPECT_EQ(fileHash(path()), file);
}

// The log was all in the file when the snapshot was taken, and the writer's
// next commit writes the log again from its start, over the snapshot's
// frames: the overlay reads those pages from the file, which holds them.
// A log written again before the snapshot leaves the frames of the earlier
// log behind the new ones: they are not read either.
TEST_F(OverlayTest, OnASnapshotAFrameWrittenOverIsReadFromTheFile)
{
    Query::run(*writer_, t("UPDATE T SET V = 'first ' || V WHERE K % 2 = 0"));
    for (const bool writtenBefore : {false, true}) {
        SCOPED_TRACE(writtenBefore);
        ASSERT_TRUE(CopyWholeLogIntoFile(*writer_));
        const QByteArray salts = logSalts(path());
        if (writtenBefore) {
            // A short log of its own in front of the earlier one.
            Query::run(*writer_, t("UPDATE T SET V = 'short' WHERE K = 7"));
            ASSERT_NE(logSalts(path()), salts);
        }
        const std::string committed = allRows(*writer_);
        LogKeptFromFile held(*writer_);
        ASSERT_TRUE(held.snapshot());
        if (!writtenBefore) {
            Query::run(*writer_, t("UPDATE T SET V = 'changed ' || V"));
            ASSERT_NE(logSalts(path()), salts);
        }
        const std::unique_ptr<Database> o = OpenOverlay(writer_->settings(), held.snapshot());
        EXPECT_EQ(allRows(*o), committed);
        EXPECT_EQ(Query::scalar(*o, t("PRAGMA integrity_check")).asString(), t("ok"));
    }
}

TEST(OverlayOnMemory, IsRefused)
{
    const std::unique_ptr<Database> d = Database::openSqlite(t(":memory:"));
    EXPECT_THROW(OpenOverlay(d->settings()), DbError);
    EXPECT_FALSE(CopyWholeLogIntoFile(*d));
    LogKeptFromFile held(*d);
    EXPECT_FALSE(held.snapshot());
}

} // namespace

// A snapshot taken on from an earlier one of the same log reads only the
// frames after it, and holds what a snapshot taken afresh holds: the
// writer's later commits included, or, once the log was written again from
// its start in between, the new log alone. The earlier one is read off the
// writer's thread, as a run reads it while it reads its set-up.
TEST_F(OverlayTest, ASnapshotTakenOnFromAnEarlierOneHoldsTheLastCommit)
{
    for (const bool writtenAgain : {false, true}) {
        SCOPED_TRACE(writtenAgain);
        Query::run(*writer_, t("UPDATE T SET V = 'first ' || V WHERE K % 2 = 0"));
        const std::function<std::shared_ptr<const LogSnapshot>()> read = LogSnapshotReader(*writer_);
        ASSERT_TRUE(read);
        std::shared_ptr<const LogSnapshot> earlier;
        std::thread([&] { earlier = read(); }).join();
        ASSERT_TRUE(earlier);
        const std::string atEarlier = allRows(*writer_);
        if (writtenAgain) {
            const QByteArray salts = logSalts(path());
            ASSERT_TRUE(CopyWholeLogIntoFile(*writer_));
            Query::run(*writer_, t("UPDATE T SET V = 'again ' || V WHERE K % 5 = 0"));
            ASSERT_NE(logSalts(path()), salts);
        }
        fill(*writer_, 10000, 500);
        Query::run(*writer_, t("UPDATE T SET V = 'later ' || V WHERE K % 3 = 0"));
        const std::string committed = allRows(*writer_);
        ASSERT_NE(committed, atEarlier);
        const std::shared_ptr<const LogSnapshot> onFrom = TakeLogSnapshot(*writer_, earlier);
        ASSERT_TRUE(onFrom);
        EXPECT_EQ(allRows(*OpenOverlay(writer_->settings(), onFrom)), committed);
        EXPECT_EQ(allRows(*OpenOverlay(writer_->settings(), TakeLogSnapshot(*writer_))), committed);
        EXPECT_EQ(allRows(*OpenOverlay(writer_->settings(), earlier)), atEarlier);
        Query::run(*writer_, t("DELETE FROM T WHERE K >= 10000"));
    }
}
