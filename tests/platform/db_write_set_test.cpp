// Write sets taken on copies of an SQLite database and applied, in order,
// by the one writer: what the writer holds after them is what the same
// writes leave when made on one connection, to the row number, the
// self-numbered column and the byte.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/write_set.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <vector>

using namespace velto;
using namespace velto::db;

namespace {

void createCompany(Database& d)
{
    d.createTable(TableDef(QStringLiteral("W"),
                           {{"SEQNO", '+'}, {"EMP", 'C', 10}, {"AMT", 'Z'}, {"NOTE", 'M'}, {"DATA", 'B'}},
                           {{"EMP_SEQ", "EMP;SEQNO"}}));
    for (const char* emp : {"A", "B", "C", "D"})
        Query::run(d, QStringLiteral("INSERT INTO W (EMP, AMT, NOTE) VALUES (:E, 1.5, 'before')"), {{QStringLiteral("E"), emp}});
}

// Every row, with its row number and each value as the engine holds it.
QStringList rows(Database& d)
{
    QStringList out;
    Query q(d, QStringLiteral("SELECT quote(RID) || '|' || quote(SEQNO) || '|' || quote(EMP) || '|' || quote(AMT) || '|' "
                              "|| quote(NOTE) || '|' || quote(DATA) FROM W ORDER BY RID"));
    for (q.open(); !q.eof(); q.next())
        out << q.value(0).asString();
    return out;
}

void insertRows(Database& d, const char* emp, int count)
{
    for (int i = 0; i < count; ++i)
        Query::run(d, QStringLiteral("INSERT INTO W (EMP, AMT, NOTE, DATA) VALUES (:E, :A, :N, :D)"),
                   {{QStringLiteral("E"), emp},
                    {QStringLiteral("A"), 0.25 * i},
                    {QStringLiteral("N"), QStringLiteral("row %1 of %2").arg(i).arg(QLatin1String(emp))},
                    {QStringLiteral("D"), i % 3 == 0 ? Value() : Value::blob(QByteArray("\x00\xff", 2) + QByteArray::number(i))}});
}

// One worker's employee: new rows, a change and a deletion of rows that
// were there, a row inserted and changed, one inserted and deleted, a
// change to the same value.
void firstUnit(Database& d, int inserts)
{
    Transaction tx(d);
    insertRows(d, "E1", inserts);
    Query::run(d, QStringLiteral("UPDATE W SET AMT = 99.5 WHERE RID = 2"));
    Query::run(d, QStringLiteral("DELETE FROM W WHERE RID = 3"));
    Query::run(d, QStringLiteral("UPDATE W SET AMT = AMT WHERE RID = 4"));
    Query::run(d, QStringLiteral("INSERT INTO W (EMP, AMT, NOTE) VALUES ('E1', 7, 'first')"));
    Query::run(d, QStringLiteral("UPDATE W SET NOTE = 'then changed' WHERE NOTE = 'first'"));
    Query::run(d, QStringLiteral("INSERT INTO W (EMP, NOTE) VALUES ('E1', 'gone again')"));
    Query::run(d, QStringLiteral("DELETE FROM W WHERE NOTE = 'gone again'"));
    tx.commit();
}

// Another worker's: new rows, a change, and rows of a savepoint rolled back.
void secondUnit(Database& d, int inserts)
{
    Transaction tx(d);
    insertRows(d, "E2", inserts);
    Query::run(d, QStringLiteral("UPDATE W SET NOTE = 'changed' WHERE RID = 1"));
    {
        Transaction undone(d);
        insertRows(d, "E2", 2);
        Query::run(d, QStringLiteral("UPDATE W SET AMT = -1 WHERE RID = 1"));
    }
    tx.commit();
}

// A third's: new rows, and the row of the highest RID and number as the
// copy was made deleted. Unless the writer's own row came after it, the
// rows queued from the sets before go in before the deletion, or they
// would be numbered from the deleted row's RID and number.
void thirdUnit(Database& d)
{
    Transaction tx(d);
    insertRows(d, "E3", 2);
    Query::run(d, QStringLiteral("DELETE FROM W WHERE EMP = 'D'"));
    tx.commit();
}

} // namespace

// Each set applied on its own, or queued (its rows going in with the next
// sets' rows of the table, many a statement): the same rows either way.
TEST(WriteSetTest, SetsAppliedInOrderLeaveWhatOneConnectionLeaves)
{
    // Rows a set inserts: one statement's worth and less, several
    // statements' worth, and none; with the writer's own row first or not.
    const struct {
        int first, second;
        bool ownRow;
    } cases[] = {{1, 0, true}, {3, 2, true}, {15, 1, true}, {16, 17, true}, {40, 33, true}, {3, 2, false}, {40, 33, false}, {70, 130, false}};
    for (const auto& c : cases) {
        for (const bool queued : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.first << " and " << c.second << " rows inserted"
                                            << (c.ownRow ? " after the writer's own" : "") << (queued ? ", queued" : ""));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const std::unique_ptr<Database> writer = Database::openSqlite(dir.filePath(QStringLiteral("company.db")));
            const std::unique_ptr<Database> reference = Database::openSqlite(dir.filePath(QStringLiteral("reference.db")));
            createCompany(*writer);
            createCompany(*reference);

            const std::unique_ptr<Database> copy1 = CopyIntoMemory(*writer);
            const std::unique_ptr<Database> copy2 = CopyIntoMemory(*writer);
            const std::unique_ptr<Database> copy3 = CopyIntoMemory(*writer);
            WriteRecorder recorder1(*copy1, {});
            WriteRecorder recorder2(*copy2, {});
            WriteRecorder recorder3(*copy3, {});
            firstUnit(*copy1, c.first);
            secondUnit(*copy2, c.second);
            thirdUnit(*copy3);
            const WriteSet set1 = recorder1.take();
            const WriteSet set2 = recorder2.take();
            const WriteSet set3 = recorder3.take();
            EXPECT_EQ(set1.insertions(), c.first + 1);
            EXPECT_EQ(set1.changes(), 1);
            EXPECT_EQ(set1.deletions(), 1);
            EXPECT_EQ(set2.insertions(), c.second);
            EXPECT_EQ(set2.changes(), 1);
            EXPECT_EQ(set2.deletions(), 0);
            EXPECT_EQ(set3.insertions(), 2);
            EXPECT_EQ(set3.deletions(), 1);

            // The writer inserts a row of its own first: the sets' rows are
            // numbered after it, as its own inserts would be.
            const auto ownRow = [&](Database& d) {
                if (c.ownRow)
                    Query::run(d, QStringLiteral("INSERT INTO W (EMP, NOTE) VALUES ('W', 'own')"));
            };
            {
                Transaction tx(*writer);
                ownRow(*writer);
                WriteSetApplier applier(*writer);
                for (const WriteSet* set : {&set1, &set2, &set3}) {
                    if (queued)
                        applier.queue(*set);
                    else
                        applier.apply(*set);
                }
                EXPECT_EQ(applier.hasQueued(), queued);
                applier.flush();
                EXPECT_FALSE(applier.hasQueued());
                tx.commit();
            }
            {
                Transaction tx(*reference);
                ownRow(*reference);
                firstUnit(*reference, c.first);
                secondUnit(*reference, c.second);
                thirdUnit(*reference);
                tx.commit();
            }
            const QStringList expected = rows(*reference);
            ASSERT_EQ(expected.size(), 4 + (c.ownRow ? 1 : 0) + c.first + 1 - 1 + c.second + 2 - 1);
            EXPECT_EQ(rows(*writer), expected);
        }
    }
}

// A set that cannot go in (a row the writer's unique key already holds, in
// the middle of the set's rows) raises, applied or queued, and the writer's
// rollback leaves what the writer held before it; the writer then goes on
// with the next set, without the rows of the one that failed.
TEST(WriteSetTest, ASetThatFailsIsRolledBackWhole)
{
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "applied");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::unique_ptr<Database> writer = Database::openSqlite(dir.filePath(QStringLiteral("company.db")));
        writer->createTable(TableDef(QStringLiteral("U"), {{"EMP", 'C', 10}, {"SEQNO", '+'}}, {{"EMP_KEY", "EMP", true}}));
        Query::run(*writer, QStringLiteral("INSERT INTO U (EMP) VALUES ('A')"));
        const std::unique_ptr<Database> copy = CopyIntoMemory(*writer);
        WriteRecorder recorder(*copy, {});
        for (const char* emp : {"B", "C", "D"})
            Query::run(*copy, QStringLiteral("INSERT INTO U (EMP) VALUES (:E)"), {{QStringLiteral("E"), emp}});
        const WriteSet failing = recorder.take();
        Query::run(*copy, QStringLiteral("INSERT INTO U (EMP) VALUES ('E')"));
        const WriteSet next = recorder.take();
        Query::run(*writer, QStringLiteral("INSERT INTO U (EMP) VALUES ('C')"));

        const auto held = [&] {
            QStringList out;
            Query q(*writer, QStringLiteral("SELECT RID || ' ' || EMP || ' ' || SEQNO FROM U ORDER BY RID"));
            for (q.open(); !q.eof(); q.next())
                out << q.value(0).asString();
            return out;
        };
        const QStringList before = held();
        ASSERT_EQ(before, QStringList({QStringLiteral("1 A 1"), QStringLiteral("2 C 2")}));
        WriteSetApplier applier(*writer);
        const auto write = [&](const WriteSet& set) {
            if (!queued) {
                applier.apply(set);
                return;
            }
            applier.queue(set);
            applier.flush();
        };
        {
            Transaction tx(*writer);
            EXPECT_THROW(write(failing), DbError);
            EXPECT_FALSE(applier.hasQueued());
        }
        EXPECT_EQ(held(), before);
        {
            Transaction tx(*writer);
            write(next);
            tx.commit();
        }
        EXPECT_EQ(held(), QStringList({QStringLiteral("1 A 1"), QStringLiteral("2 C 2"), QStringLiteral("3 E 3")}));
    }
}

namespace {

// The statements open on the connection, whoever made them.
int openStatements(Database& d)
{
    auto* h = static_cast<sqlite3*>(d.backend().nativeHandle());
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        ++n;
    return n;
}

} // namespace

// The statements made ahead (the table named in another case, beside one
// the database lacks) are the ones the sets then go in with, queued or
// applied one by one, whatever rows each set has; stopped before it
// begins, nothing is made and the sets make what they need. The rows are
// those of one connection either way.
TEST(WriteSetTest, StatementsMadeAheadAreThoseTheSetsGoInWith)
{
    // Rows each set inserts; every set also deletes a row that was there.
    const std::vector<std::vector<int>> cases = {{1}, {13, 2}, {15, 16, 17}, {40, 33, 9}, {70, 130, 63}};
    for (const std::vector<int>& inserts : cases) {
        for (const bool queued : {false, true}) {
            for (const bool stopped : {false, true}) {
                SCOPED_TRACE(testing::Message() << inserts.size() << " sets, the first of " << inserts.front() << " rows"
                                                << (queued ? ", queued" : ", applied") << (stopped ? ", stopped" : ""));
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const std::unique_ptr<Database> writer = Database::openSqlite(dir.filePath(QStringLiteral("company.db")));
                const std::unique_ptr<Database> reference = Database::openSqlite(dir.filePath(QStringLiteral("reference.db")));
                createCompany(*writer);
                createCompany(*reference);
                const auto unit = [](Database& d, size_t i, int rows) {
                    Transaction tx(d);
                    insertRows(d, i % 2 ? "E2" : "E1", rows);
                    Query::run(d, QStringLiteral("DELETE FROM W WHERE RID = :R"), {{QStringLiteral("R"), qint64(i + 1)}});
                    tx.commit();
                };
                std::vector<WriteSet> sets;
                for (size_t i = 0; i < inserts.size(); ++i) {
                    const std::unique_ptr<Database> copy = CopyIntoMemory(*writer);
                    WriteRecorder recorder(*copy, {});
                    for (size_t before = 0; before < i; ++before)
                        unit(*copy, before, inserts[before]);
                    recorder.take();
                    unit(*copy, i, inserts[i]);
                    sets.push_back(recorder.take());
                }

                WriteSetApplier applier(*writer);
                // The connection's own statements that open and end a
                // transaction, made at their first use, are made now.
                Transaction(*writer).commit();
                const int before = openStatements(*writer);
                const std::atomic<bool> stop = stopped;
                applier.prepare({QStringLiteral("NOT_THERE"), QStringLiteral("w")}, stop);
                const int made = openStatements(*writer);
                if (stopped)
                    EXPECT_EQ(made, before);
                else
                    EXPECT_GT(made, before);
                {
                    Transaction tx(*writer);
                    for (const WriteSet& set : sets) {
                        if (queued)
                            applier.queue(set);
                        else
                            applier.apply(set);
                    }
                    applier.flush();
                    tx.commit();
                }
                // (The transaction's own statements are the connection's,
                // made before.)
                if (!stopped) {
                    EXPECT_EQ(openStatements(*writer), made);
                }
                for (size_t i = 0; i < inserts.size(); ++i)
                    unit(*reference, i, inserts[i]);
                EXPECT_EQ(rows(*writer), rows(*reference));
            }
        }
    }
}

// A set whose table has columns the writer's lacks is refused, whether its
// table's statements were made ahead or are made for it.
TEST(WriteSetTest, ASetOfATableUnlikeTheWritersIsRefused)
{
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "made ahead" : "made for the set");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::unique_ptr<Database> writer = Database::openSqlite(dir.filePath(QStringLiteral("company.db")));
        createCompany(*writer);
        const std::unique_ptr<Database> copy = CopyIntoMemory(*writer);
        copy->execScript(QStringLiteral("ALTER TABLE W ADD COLUMN EXTRA TEXT"));
        WriteRecorder recorder(*copy, {});
        Query::run(*copy, QStringLiteral("UPDATE W SET AMT = 2 WHERE RID = 1"));
        const WriteSet set = recorder.take();
        ASSERT_EQ(set.changes(), 1);

        WriteSetApplier applier(*writer);
        if (ahead)
            applier.prepare({QStringLiteral("W")}, false);
        Transaction tx(*writer);
        EXPECT_THROW(applier.queue(set), DbError);
    }
}
