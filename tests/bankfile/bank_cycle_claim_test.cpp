// Two users exporting one cycle at once, each on his own connection: the
// file is claimed in the transaction that reads the count, so only as many
// files as the cycle allows are made, and a file that was not written gives
// its claim back.
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_run.h"
#include "bankfile/tables_run.h"
#include "payengine/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

const QString kPeriod = QStringLiteral("202612");

class BankCycleClaimTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A second connection needs the database on disk.
        if (!isPg()) {
            ASSERT_TRUE(dir_.isValid());
            db_ = db::Database::openSqlite(dir_.filePath(QStringLiteral("company.db")));
        }
        payengine::registerTables();
        registerBankRunTables();
        createTables({"CYCLE", "BANKCLAIM"});
        for (const char* c : {"M", "E", "S"})
            db::Query::run(db(), QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE, FLAG, CYCLE_LOCKED) VALUES (:P, :C, 'Y', 'N')"),
                           {{"P", kPeriod}, {"C", QString::fromLatin1(c)}});
    }
    std::unique_ptr<db::Database> otherConnection()
    {
        if (isPg())
            return std::make_unique<db::Database>(db().settings());
        return db::Database::openSqlite(dir_.filePath(QStringLiteral("company.db")));
    }
    std::pair<qint64, QString> row(const char* cycle)
    {
        db::Query q(db(), QStringLiteral("SELECT RUN_CYCLE, CYCLE_LOCKED FROM CYCLE WHERE PERIOD = :P AND CYCLE = :C"));
        q.bind(QStringLiteral("P"), kPeriod).bind(QStringLiteral("C"), QString::fromLatin1(cycle));
        q.open();
        return {q.integer(QStringLiteral("RUN_CYCLE")), q.text(QStringLiteral("CYCLE_LOCKED"))};
    }
    static BankRunResult wrote()
    {
        BankRunResult r;
        r.written = true;
        return r;
    }
    // One guarded export on the connection; the error text, or empty.
    static QString guarded(db::Database& db, const QString& letters, const std::function<BankRunResult()>& run,
                           ui::Prompt& prompt)
    {
        BankCycleLock lock(db, kPeriod);
        try {
            lock.processWithCycleLock(letters, run, prompt, {});
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir_;
};

// While the first user's file is being written, the second user, on his
// own connection, is refused: the first file of a mid-month run locks it.
TEST_P(BankCycleClaimTest, SecondUserDuringTheFirstExportIsRefused)
{
    auto other = otherConnection();
    ui::ScriptedPrompt first, second;
    QString secondError;
    int secondExports = 0;
    const QString firstError = guarded(db(), QStringLiteral("M"), [&] {
        secondError = guarded(*other, QStringLiteral("M"), [&] { ++secondExports; return wrote(); }, second);
        return wrote();
    }, first);
    EXPECT_EQ(firstError, QString());
    EXPECT_EQ(secondError, QStringLiteral("Bank File is locked!"));
    EXPECT_EQ(secondExports, 0);
    EXPECT_EQ(first.texts(), QStringList{QStringLiteral("1st Bank File is generated!")});
    EXPECT_EQ(row("M"), std::make_pair(qint64(1), QStringLiteral("Y")));
}

// The end-of-month run allows two files: two users at once get the first
// and the second, and a third is refused.
TEST_P(BankCycleClaimTest, EndMonthAtOnceGivesTheFirstAndTheSecondFile)
{
    auto other = otherConnection();
    ui::ScriptedPrompt first, second;
    QString secondError, thirdError;
    const QString firstError = guarded(db(), QStringLiteral("E"), [&] {
        secondError = guarded(*other, QStringLiteral("E"), [&] {
            ui::ScriptedPrompt third;
            thirdError = guarded(db(), QStringLiteral("E"), [] { return wrote(); }, third);
            return wrote();
        }, second);
        return wrote();
    }, first);
    EXPECT_EQ(firstError, QString());
    EXPECT_EQ(secondError, QString());
    EXPECT_EQ(thirdError, QStringLiteral("Bank File is locked!"));
    EXPECT_EQ(first.texts(), QStringList{QStringLiteral("1st Bank File is generated!")});
    EXPECT_EQ(second.texts(), QStringList{QStringLiteral("2nd Bank File is generated!")});
    EXPECT_EQ(row("E"), std::make_pair(qint64(2), QStringLiteral("Y")));
}

// A file that was not written (the write failed, or the export ended
// early) gives its claim back, and the cycle stays open for the next try.
TEST_P(BankCycleClaimTest, FailedOrUnwrittenExportGivesTheClaimBack)
{
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(guarded(db(), QStringLiteral("MS"), []() -> BankRunResult { throw Error(QStringLiteral("No space left on device")); },
                      prompt),
              QStringLiteral("No space left on device"));
    EXPECT_EQ(row("M"), std::make_pair(qint64(0), QStringLiteral("N")));
    EXPECT_EQ(row("S"), std::make_pair(qint64(0), QStringLiteral("N")));
    EXPECT_EQ(guarded(db(), QStringLiteral("M"), [] { return BankRunResult(); }, prompt), QString());
    EXPECT_EQ(row("M"), std::make_pair(qint64(0), QStringLiteral("N")));
    EXPECT_EQ(prompt.texts(), QStringList());
    EXPECT_EQ(guarded(db(), QStringLiteral("M"), [] { return wrote(); }, prompt), QString());
    EXPECT_EQ(row("M"), std::make_pair(qint64(1), QStringLiteral("Y")));
}

// The first of two end-of-month files fails after the second was claimed:
// one file stays counted, so one more may still be made.
TEST_P(BankCycleClaimTest, FirstFileFailingAfterTheSecondWasClaimedLeavesOneCounted)
{
    auto other = otherConnection();
    ui::ScriptedPrompt first, second;
    const QString firstError = guarded(db(), QStringLiteral("E"), [&]() -> BankRunResult {
        EXPECT_EQ(guarded(*other, QStringLiteral("E"), [] { return wrote(); }, second), QString());
        throw Error(QStringLiteral("Cannot write file"));
    }, first);
    EXPECT_EQ(firstError, QStringLiteral("Cannot write file"));
    EXPECT_EQ(row("E"), std::make_pair(qint64(1), QStringLiteral("Y")));
    ui::ScriptedPrompt again;
    EXPECT_EQ(guarded(db(), QStringLiteral("E"), [] { return wrote(); }, again), QString());
    EXPECT_EQ(row("E").first, 2);
}

// Two users racing on two threads, ten rounds: each round exactly one of
// them gets the mid-month file.
TEST_P(BankCycleClaimTest, TwoUsersRacingGetOneFileARound)
{
    auto other = otherConnection();
    for (int round = 0; round < 10; ++round) {
        db::Query::run(db(), QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = 0, CYCLE_LOCKED = 'N' WHERE PERIOD = :P"),
                       {{"P", kPeriod}});
        std::atomic<int> files{0};
        QString errors[2];
        // Made here: a scripted prompt installs itself as the program's.
        ui::ScriptedPrompt prompts[2];
        auto user = [&](db::Database& db, int who) {
            errors[who] = guarded(db, QStringLiteral("M"), [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++files;
                return wrote();
            }, prompts[who]);
        };
        std::thread a(user, std::ref(db()), 0);
        std::thread b(user, std::ref(*other), 1);
        a.join();
        b.join();
        EXPECT_EQ(files.load(), 1) << "round " << round;
        QStringList refused;
        for (const QString& e : errors)
            if (!e.isEmpty())
                refused << e;
        EXPECT_EQ(refused, QStringList{QStringLiteral("Bank File is locked!")}) << "round " << round;
        EXPECT_EQ(row("M").first, 1) << "round " << round;
    }
}

VELTO_DB_TEST_SUITE(BankCycleClaimTest);

} // namespace
} // namespace velto::test
