// The copier that takes a long writer's log copying off it: every page
// written ends up in the database file, the writer gets its own copying
// back, and nothing changes where there is no log to copy.

#include "platform/db/database.h"
#include "platform/db/log_copier.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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

} // namespace
