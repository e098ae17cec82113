// The copier that takes a long writer's log copying off it: every page
// written ends up in the database file (by the copier's end, or behind it),
// the writer gets its own copying back, and nothing changes where there is
// no log to copy. The database's
// own copier copies a run's log after the run: no copy begins while
// overlays read the file, another user's write goes on during one, and
// closing the database finishes it.

#include "platform/db/database.h"
#include "platform/db/log_copier.h"
#include "platform/db/overlay_vfs.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <memory>

using namespace velto;
using namespace velto::db;

namespace {

qint64 ownCopyPages(Database& d)
{
    return Query::scalar(d, QStringLiteral("PRAGMA wal_autocheckpoint")).asInt();
}

// The rows the database file holds without its log: what has been copied
// back (read from a copy of the file alone).
qint64 rowsInFileAlone(const QTemporaryDir& dir)
{
    const QString alone = dir.filePath(QStringLiteral("alone.db"));
    QFile::remove(alone);
    EXPECT_TRUE(QFile::copy(dir.filePath(QStringLiteral("company.db")), alone));
    const std::unique_ptr<Database> d = Database::openSqlite(alone);
    if (Query::scalar(*d, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T'")).asInt() == 0)
        return 0;
    return Query::scalar(*d, QStringLiteral("SELECT COUNT(*) FROM T")).asInt();
}

// Batches of rows, each committed, as a run writes them.
void writeBatches(Database& d, LogCopier* copier, int batches)
{
    qint64 next = Query::scalar(d, QStringLiteral("SELECT COUNT(*) FROM T")).asInt();
    for (int b = 0; b < batches; ++b) {
        d.begin();
        Query ins(d, QStringLiteral("INSERT INTO T (K, V) VALUES (:K, :V)"));
        for (int i = 0; i < 200; ++i) {
            ins.bind(QStringLiteral("K"), next++);
            ins.bind(QStringLiteral("V"), QStringLiteral("row %1 of a batch, long enough to fill pages").arg(i));
            ins.exec();
        }
        d.commit();
        if (copier)
            copier->committed();
    }
}

class LogCopierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        writer_ = Database::openSqlite(dir_.filePath(QStringLiteral("company.db")));
        writer_->execScript(QStringLiteral("CREATE TABLE T (K INTEGER PRIMARY KEY, V TEXT)"));
    }
    QTemporaryDir dir_;
    std::unique_ptr<Database> writer_;
};

TEST_F(LogCopierTest, WriterCopyingIsHandedOverAndBack)
{
    ASSERT_EQ(ownCopyPages(*writer_), kSqliteOwnCopyPages);
    {
        LogCopier copier(*writer_);
        ASSERT_TRUE(copier.active());
        // The writer copies only far behind the copier while it runs.
        EXPECT_EQ(ownCopyPages(*writer_), 4 * kSqliteOwnCopyPages);
        writeBatches(*writer_, &copier, 20);
    }
    EXPECT_EQ(ownCopyPages(*writer_), kSqliteOwnCopyPages);
    EXPECT_EQ(Query::scalar(*writer_, QStringLiteral("SELECT COUNT(*) FROM T")).asInt(), 4000);
}

TEST_F(LogCopierTest, EveryCommittedPageReachesTheFile)
{
    // The control: these few batches stay below the writer's own copying
    // threshold, so by itself the writer leaves them in the log.
    writeBatches(*writer_, nullptr, 5);
    EXPECT_LT(rowsInFileAlone(dir_), 1000);

    const std::unique_ptr<Database> reader = Database::openSqlite(dir_.filePath(QStringLiteral("company.db")));
    {
        LogCopier copier(*writer_);
        // A snapshot the copies must not overwrite while it is read.
        reader->execScript(QStringLiteral("BEGIN"));
        EXPECT_EQ(Query::scalar(*reader, QStringLiteral("SELECT COUNT(*) FROM T")).asInt(), 1000);
        writeBatches(*writer_, &copier, 10);
        EXPECT_EQ(Query::scalar(*reader, QStringLiteral("SELECT COUNT(*) FROM T")).asInt(), 1000);
        reader->execScript(QStringLiteral("COMMIT"));
        writeBatches(*writer_, &copier, 1);
    }
    // The copier's last copy, with no snapshot held, leaves the file whole.
    EXPECT_EQ(rowsInFileAlone(dir_), 3200);
    EXPECT_EQ(Query::scalar(*reader, QStringLiteral("SELECT COUNT(*) FROM T")).asInt(), 3200);
}

// An end that leaves its copy behind returns with the writer's own copying
// back, and the database's copier puts every row in the file after it:
// batches the copier was never told of included (below the writer's own
// threshold, nothing else would copy them).
TEST_F(LogCopierTest, TheEndCanLeaveTheLastCopyToTheDatabasesCopier)
{
    writeBatches(*writer_, nullptr, 2);
    {
        LogCopier copier(*writer_);
        copier.copyBehindAtEnd();
        writeBatches(*writer_, &copier, 3);
        writer_->logCopyBehind().wait();
        ASSERT_EQ(rowsInFileAlone(dir_), 1000);
        writeBatches(*writer_, nullptr, 5);
    }
    EXPECT_EQ(ownCopyPages(*writer_), kSqliteOwnCopyPages);
    writer_->logCopyBehind().wait();
    EXPECT_EQ(rowsInFileAlone(dir_), 2000);
    EXPECT_EQ(Query::scalar(*writer_, QStringLiteral("SELECT COUNT(*) FROM T")).asInt(), 2000);
}

TEST(LogCopierWithoutLog, InMemoryDatabaseKeepsItsOwnSettings)
{
    const std::unique_ptr<Database> d = Database::openSqlite(QStringLiteral(":memory:"));
    const qint64 before = ownCopyPages(*d);
    LogCopier copier(*d);
    EXPECT_FALSE(copier.active());
    copier.committed();   // harmless
    EXPECT_EQ(copier.copies(), 0);
    EXPECT_EQ(ownCopyPages(*d), before);
}

std::string hashOfFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

// The rows a connection reads: how many, and a sum over every key and value.
std::pair<qint64, qint64> rowsOf(Database& d)
{
    Query q(d, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(K + length(V)), 0) FROM T"));
    q.open();
    return {q.value(0).asInt(), q.value(1).asInt()};
}

// A run on overlays as the pay run holds the log from the file: its batches
// stay in the log, and its end hands the copy to the database's copier.
void heldRun(Database& d, int batches, bool behind = true)
{
    LogKeptFromFile held(d);
    ASSERT_TRUE(held.snapshot());
    if (behind)
        held.copyBehindAtEnd();
    writeBatches(d, nullptr, batches);
}

class LogCopyBehindTest : public LogCopierTest {
protected:
    void SetUp() override
    {
        LogCopierTest::SetUp();
        // A log of a few batches is one the writer's own copying would take.
        writer_->execScript(QStringLiteral("PRAGMA wal_autocheckpoint=20"));
    }
    QString path() const { return dir_.filePath(QStringLiteral("company.db")); }
};

// The run's end copies the log itself unless it leaves it behind; either way
// the file ends up with every row, and the writer's own copying is back.
TEST_F(LogCopyBehindTest, TheEndLeavesTheCopyToTheDatabasesCopier)
{
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind);
        const int before = writer_->logCopyBehind().copies();
        const qint64 rows = rowsInFileAlone(dir_);
        heldRun(*writer_, 20, behind);
        writer_->logCopyBehind().wait();
        EXPECT_EQ(writer_->logCopyBehind().copies() - before, behind ? 1 : 0);
        EXPECT_EQ(rowsInFileAlone(dir_), rows + 4000);
        EXPECT_EQ(ownCopyPages(*writer_), 20);
    }
}

// The caller's commits right after a run's end, before the copier has begun
// (it is held here, as when its thread starts later than the caller goes
// on), leave the log to the copier: the writer's own copying would have
// copied the whole log in the caller's time. Once the copier has copied it,
// the writer copies by itself again at its own setting.
TEST_F(LogCopyBehindTest, TheCallersNextCommitsLeaveTheLogToTheCopier)
{
    LogCopyBehind& behind = writer_->logCopyBehind();
    {
        LogKeptFromFile held(*writer_);
        ASSERT_TRUE(held.snapshot());
        held.copyBehindAtEnd();
        writeBatches(*writer_, nullptr, 20);
        behind.hold();
    }
    const std::string file = hashOfFile(path());
    writeBatches(*writer_, nullptr, 10);
    EXPECT_EQ(hashOfFile(path()), file);
    behind.release();
    behind.wait();
    EXPECT_EQ(rowsInFileAlone(dir_), 6000);
    EXPECT_EQ(ownCopyPages(*writer_), 20);
    writeBatches(*writer_, nullptr, 10);
    EXPECT_GT(rowsInFileAlone(dir_), 6000);
    EXPECT_EQ(rowsOf(*writer_).first, 8000);
}

// A second run right after the first: its hold stops or waits out the copy
// of the first run's log, and no copy begins while it holds, even one asked
// for. The overlays read the database as it was at the hold, the file does
// not change under them, and the second run's log is copied after it.
TEST_F(LogCopyBehindTest, NoCopyBeginsWhileARunHoldsTheLog)
{
    heldRun(*writer_, 40);
    LogCopyBehind& behind = writer_->logCopyBehind();
    {
        LogKeptFromFile second(*writer_);
        ASSERT_TRUE(second.snapshot());
        second.copyBehindAtEnd();
        const std::pair<qint64, qint64> atHold = rowsOf(*writer_);
        ASSERT_EQ(atHold.first, 8000);
        const std::string file = hashOfFile(path());
        writeBatches(*writer_, nullptr, 20);
        EXPECT_TRUE(behind.start());
        behind.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(hashOfFile(path()), file);
        const std::unique_ptr<Database> o = OpenOverlay(writer_->settings(), second.snapshot());
        EXPECT_EQ(rowsOf(*o), atHold);
        EXPECT_EQ(Query::scalar(*o, QStringLiteral("PRAGMA integrity_check")).asString(), QStringLiteral("ok"));
    }
    behind.wait();
    EXPECT_EQ(rowsInFileAlone(dir_), 12000);
    EXPECT_EQ(rowsOf(*writer_).first, 12000);
}

// Another user writes and reads while the log is copied: neither waits for
// the copy, and the file ends up with the run's rows and his.
TEST_F(LogCopyBehindTest, AnotherUsersWriteGoesOnDuringTheCopy)
{
    const std::unique_ptr<Database> other = Database::openSqlite(path());
    heldRun(*writer_, 200);
    other->begin();
    Query::run(*other, QStringLiteral("INSERT INTO T (K, V) VALUES (-1, 'saved by another user')"));
    other->commit();
    EXPECT_EQ(rowsOf(*other).first, 40001);
    writer_->logCopyBehind().wait();
    // His commit may have come after the copy began: then it is the next
    // copy's.
    const qint64 inFile = rowsInFileAlone(dir_);
    EXPECT_TRUE(inFile == 40000 || inFile == 40001) << inFile;
    EXPECT_EQ(rowsOf(*writer_).first, 40001);
}

// Closing the database during the copy finishes it: the file holds every row
// while another connection still keeps the log open (its close copies none).
// The log is large enough (about 60 MB) that the close comes during the copy.
TEST_F(LogCopyBehindTest, ClosingTheDatabaseFinishesTheCopy)
{
    const std::unique_ptr<Database> other = Database::openSqlite(path());
    EXPECT_EQ(rowsOf(*other).first, 0);
    {
        LogKeptFromFile held(*writer_);
        held.copyBehindAtEnd();
        for (int b = 0; b < 10; ++b)
            Query::run(*writer_, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                                "INSERT INTO T (K, V) SELECT %1 + i, printf('%.3000c', 65 + i % 26) FROM n")
                                     .arg(b * 2000));
    }
    writer_.reset();
    EXPECT_EQ(rowsInFileAlone(dir_), 20000);
    const std::pair<qint64, qint64> written{20000, 20000LL * 20001 / 2 + 20000LL * 3000};
    EXPECT_EQ(rowsOf(*other), written);
    EXPECT_EQ(Query::scalar(*other, QStringLiteral("PRAGMA integrity_check")).asString(), QStringLiteral("ok"));
}

// The program stops dead (killed) while the log is copied: the next
// connection finds every committed row, as SQLite's own recovery of the log
// keeps them, and the database whole.
TEST_F(LogCopyBehindTest, AProgramKilledDuringTheCopyLosesNothing)
{
    writer_.reset();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program: a run's rows, its log left to the copier, then
        // nothing more until it is killed.
        ::close(ready[0]);
        const std::unique_ptr<Database> d = Database::openSqlite(path());
        d->execScript(QStringLiteral("PRAGMA wal_autocheckpoint=20"));
        {
            LogKeptFromFile held(*d);
            held.copyBehindAtEnd();
            for (int b = 0; b < 10; ++b)
                Query::run(*d, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                              "INSERT INTO T (K, V) SELECT %1 + i, printf('%.3000c', 65 + i % 26) FROM n")
                                   .arg(b * 2000));
        }
        const char one = 1;
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &one, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::unique_ptr<Database> after = Database::openSqlite(path());
    const std::pair<qint64, qint64> written{20000, 20000LL * 20001 / 2 + 20000LL * 3000};
    EXPECT_EQ(rowsOf(*after), written);
    EXPECT_EQ(Query::scalar(*after, QStringLiteral("PRAGMA integrity_check")).asString(), QStringLiteral("ok"));
}

TEST(LogCopyBehindWithoutLog, InMemoryDatabaseHasNothingToCopy)
{
    const std::unique_ptr<Database> d = Database::openSqlite(QStringLiteral(":memory:"));
    EXPECT_FALSE(d->logCopyBehind().start());
    d->logCopyBehind().wait();
    EXPECT_EQ(d->logCopyBehind().copies(), 0);
}

} // namespace
