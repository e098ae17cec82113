// A guarded bank export killed while it writes its file (kill -9, as a power
// cut would end it) in a process of its own: the cycle's claim it made is
// given back by the next export, which says so and writes the file.
#include "bank_fixture.h"
#include "support/qt_print.h"

#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_run.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

const QByteArray kCrashFile = "HDR\r\n0012000123TAN AH KOW  0000010000\r\nEND\r\n";

// The hook point: the first payment row of the file. The process tells the
// test its engine connection and then waits there until it is killed.
class StopAtFirstRow : public ui::CountingProgress {
public:
    StopAtFirstRow(int fd, qint64 backendPid) : fd_(fd), backendPid_(backendPid) {}
    bool step() override
    {
        const QByteArray pid = QByteArray::number(backendPid_) + '\n';
        if (::write(fd_, pid.constData(), size_t(pid.size())) != pid.size())
            ::_exit(4);
        for (;;)
            ::pause();
    }

private:
    int fd_;
    qint64 backendPid_;
};

class BankCycleCrashTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        createTables({"CYCLE"});
        if (!isPg()) {
            // The killed export is another process: the company on disk.
            path_ = dir_.filePath(QStringLiteral("company.db"));
            db::Query::run(db(), QStringLiteral("VACUUM INTO '%1'").arg(path_));
            db_ = db::Database::openSqlite(path_);
        }
        db::Query::run(db(), QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE, FLAG, CYCLE_LOCKED) VALUES ('202612', 'M', 'Y', 'N')"));
        addTemplate(QStringLiteral("TST"));
        addField(QStringLiteral("TST"), "H10", "FIX", 1, 3, "HDR");
        addField(QStringLiteral("TST"), "D10", "AC#", 1, 10);
        addField(QStringLiteral("TST"), "D11", "NAM", 11, 22);
        addField(QStringLiteral("TST"), "D12", "PAY", 23, 32);
        addField(QStringLiteral("TST"), "F10", "FIX", 1, 3, "END");
        addCompany();
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("100.00"), QStringLiteral("M"));
    }
    BankExportParams exportParams()
    {
        BankExportParams p = params(QStringLiteral("TST"));
        p.periodChoice = QStringLiteral("Mid Month");
        return p;
    }
    std::unique_ptr<db::Database> ownConnection()
    {
        if (isPg())
            return std::make_unique<db::Database>(db().settings());
        return db::Database::openSqlite(path_);
    }
    // The guarded export as the form runs it; the error text, if any.
    QString guarded(db::Database& on, ui::Prompt& prompt, ui::Progress& progress, BankRunResult* result = nullptr)
    {
        try {
            const BankRunResult r = RunGuardedBankExport(
                on, exportParams(),
                [&](const BankExportParams& with) { return BankExportRun(on, with, prompt, progress).run(); }, prompt, {});
            if (result)
                *result = r;
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }
    std::pair<qint64, QString> cycleM()
    {
        db::Query q(db(), QStringLiteral("SELECT RUN_CYCLE, CYCLE_LOCKED FROM CYCLE WHERE PERIOD = '202612' AND CYCLE = 'M'"));
        q.open();
        return {q.integer(QStringLiteral("RUN_CYCLE")), q.text(QStringLiteral("CYCLE_LOCKED"))};
    }

    QString path_;
};

TEST_P(BankCycleCrashTest, ExportKilledWhileWritingIsGivenBackAndTheRerunWritesTheFile)
{
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The export's own process: its own connection, killed at the hook.
        ::close(pipeFd[0]);
        try {
            auto own = ownConnection();
            const qint64 backend = isPg() ? db::Query::scalar(*own, QStringLiteral("SELECT pg_backend_pid()")).asInt() : 0;
            StopAtFirstRow stop(pipeFd[1], backend);
            ui::ScriptedPrompt prompt;
            guarded(*own, prompt, stop);
        } catch (...) {
        }
        ::_exit(3);
    }
    ::close(pipeFd[1]);
    // Wait for the export to reach its first row.
    pollfd wait{pipeFd[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 60000), 1) << "the export never reached its first row";
    char buf[32] = {};
    const ssize_t got = ::read(pipeFd[0], buf, sizeof buf - 1);
    ::close(pipeFd[0]);
    ASSERT_GT(got, 0) << "the export ended before its first row";
    const qint64 backend = QByteArray(buf, int(got)).trimmed().toLongLong();

    // While it runs, the cycle is its: a second export is refused.
    {
        ui::ScriptedPrompt prompt;
        ui::CountingProgress progress;
        EXPECT_EQ(guarded(db(), prompt, progress), QStringLiteral("Bank File is locked!"));
        EXPECT_EQ(prompt.texts(), QStringList());
    }
    EXPECT_EQ(cycleM(), std::make_pair(qint64(1), QStringLiteral("Y")));

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    if (isPg()) {
        // The server ends the killed program's session a moment later.
        QElapsedTimer t;
        t.start();
        while (db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :P"), {{"P", backend}})
                   .asInt() > 0
               && t.elapsed() < 20000)
            QThread::msleep(20);
    }
    // The killed export left its claim and no file.
    EXPECT_EQ(cycleM(), std::make_pair(qint64(1), QStringLiteral("Y")));
    EXPECT_FALSE(QFileInfo::exists(exportParams().fileName));

    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    BankRunResult r;
    EXPECT_EQ(guarded(db(), prompt, progress, &r), QString());
    EXPECT_TRUE(r.written);
    ASSERT_EQ(prompt.texts().size(), 2) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.texts().at(0).startsWith(QStringLiteral("The bank export started by ADMIN on ")));
    EXPECT_TRUE(prompt.texts().at(0).endsWith(QStringLiteral(" ended before its file ")
                                              + QDir::toNativeSeparators(exportParams().fileName)
                                              + QStringLiteral(" was written: the file it claimed for cycle M is given back.")))
        << prompt.texts().at(0).toStdString();
    EXPECT_EQ(prompt.texts().at(1), QStringLiteral("1st Bank File is generated!"));
    EXPECT_EQ(readFile(exportParams().fileName), kCrashFile);
    EXPECT_EQ(cycleM(), std::make_pair(qint64(1), QStringLiteral("Y")));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM BANKCLAIM")).asInt(), 0);

    // And the cycle is locked again after its one file.
    ui::ScriptedPrompt again;
    EXPECT_EQ(guarded(db(), again, progress), QStringLiteral("Bank File is locked!"));
}

// An export that died after its file was in place (the listing was open
// when the power went) keeps its claim: the file counts.
TEST_P(BankCycleCrashTest, AbandonedClaimWhoseFileWasWrittenStaysCounted)
{
    const QString file = exportParams().fileName;
    {
        // A claim recorded by an export on a connection that is gone.
        auto gone = ownConnection();
        BankCycleLock lock(*gone, QStringLiteral("202612"), QStringLiteral("CLERK"));
        const BankCycleLock::Claim claim = lock.claimBankFile(QStringLiteral("M"), file);
        ASSERT_FALSE(claim.key.isEmpty());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCrashFile);
    }
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    EXPECT_EQ(guarded(db(), prompt, progress), QStringLiteral("Bank File is locked!"));
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().at(0).startsWith(QStringLiteral("The bank export started by CLERK on ")));
    EXPECT_TRUE(prompt.texts().at(0).endsWith(QStringLiteral(" was written: the file stays counted for cycle M.")));
    EXPECT_EQ(cycleM(), std::make_pair(qint64(1), QStringLiteral("Y")));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM BANKCLAIM")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(BankCycleCrashTest);

} // namespace
} // namespace velto::test
