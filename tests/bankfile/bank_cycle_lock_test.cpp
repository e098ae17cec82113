// How many bank files a pay run may have: the guarded export's sequences,
// the notice it sends, and the lock screen's unlock with its audit row.
#include "support/qt_print.h"
#include "bank_fixture.h"
#include "smtp_test_server.h"

#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_notice.h"
#include "bankfile/bank_run.h"
#include "bankfile/bank_secret.h"
#include "bankfile/tables_notice.h"
#include "common/audit/audit.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/mail/smtp_options.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankCycleLockTest : public BankDbTest {
protected:
    void SetUp() override
    {
        registerBankNoticeTables();
        BankDbTest::SetUp();
        createTables({"CYCLE", "AUDITDET", "AUDITDTL", "EMAILPROFILE", "CUSTOM"});
        for (const char* c : {"M", "E", "S"})
            db::Query::run(db(), QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE, FLAG) VALUES ('202612', :C, 'Y')"),
                           {{"C", QString::fromLatin1(c)}});
    }
    struct CycleState {
        qint64 run;
        QString locked;
        bool operator==(const CycleState&) const = default;
    };
    CycleState state(const char* cycle)
    {
        db::Query q(db(), QStringLiteral("SELECT RUN_CYCLE, CYCLE_LOCKED FROM CYCLE WHERE PERIOD = '202612' AND CYCLE = :C"));
        q.bind(QStringLiteral("C"), QString::fromLatin1(cycle));
        q.open();
        return {q.integer(QStringLiteral("RUN_CYCLE")), q.text(QStringLiteral("CYCLE_LOCKED"))};
    }
    // One guarded export whose run writes a file; returns the error text, if any.
    QString guarded(const QString& letters, bool writes = true)
    {
        BankCycleLock lock(db(), QStringLiteral("202612"));
        try {
            lock.processWithCycleLock(
                letters,
                [&] {
                    ++exports_;
                    BankRunResult r;
                    r.written = writes;
                    return r;
                },
                prompt_, [&] { ++notices_; });
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    ui::ScriptedPrompt prompt_;
    int exports_ = 0;
    int notices_ = 0;
};

TEST(BankRunLetters, FromThePeriodChoiceAndTheTickedBoxes)
{
    struct Case {
        const char* choice;
        bool special, bonus;
        QList<int> weeks;
        const char* letters;
    } cases[] = {
        {"Mid Month", false, false, {}, "M"},
        {"End Month", true, false, {}, "ES"},
        {"Mid and End Month", true, true, {2, 4}, "MESB24"},
        {"Special Period", false, false, {}, "S"},
        {"Bonus Period", false, true, {}, "BB"},
        {"Week3", false, false, {1}, "31"},
        {"1st Claim", false, false, {}, ""},
    };
    for (const Case& c : cases) {
        BankExportParams p;
        p.periodChoice = QString::fromLatin1(c.choice);
        p.specialPeriod = c.special;
        p.bonusPeriod = c.bonus;
        p.weeks = c.weeks;
        EXPECT_EQ(RunLetters(p), QString::fromLatin1(c.letters)) << c.choice;
    }
}

TEST_P(BankCycleLockTest, MidMonthLocksAfterTheFirstFileAndSendsTheNotice)
{
    const QString why = SmtpTestServer::unavailableReason();
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    SmtpTestServer server;
    ASSERT_TRUE(server.start(false, QStringLiteral("u"), QStringLiteral("p"))) << server.error().toStdString();
    const SecretSeal seal(QStringLiteral("test key"));
    EmailProfileStore store(db(), seal);
    EmailProfile profile = store.load(QStringLiteral("BANK"));
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = QString::number(server.port());
    profile.name = QStringLiteral("payroll@velto.test");
    profile.email = QStringLiteral("treasury@velto.test");
    profile.subject = QStringLiteral("Bank file");
    profile.message = QStringLiteral("The bank file is ready.");
    store.save(profile);
    auto sender = mail::makeSmtpSender();

    BankCycleLock lock(db(), QStringLiteral("202612"));
    int exports = 0;
    auto exportRun = [&] {
        ++exports;
        BankRunResult r;
        r.written = true;
        return r;
    };
    auto notice = [&] { SendBankFileNotice(db(), seal, *sender, prompt_); };
    lock.processWithCycleLock(QStringLiteral("M"), exportRun, prompt_, notice);
    EXPECT_EQ(state("M"), (CycleState{1, QStringLiteral("Y")}));
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("1st Bank File is generated!")));
    ASSERT_TRUE(server.waitForMessages(1));
    EXPECT_TRUE(server.messages().at(0).contains(QLatin1String("Subject: Bank file\r\n")));
    EXPECT_TRUE(server.messages().at(0).startsWith(QLatin1String("MAILFROM payroll@velto.test\nRCPT treasury@velto.test\n")));

    try {
        lock.processWithCycleLock(QStringLiteral("M"), exportRun, prompt_, notice);
        ADD_FAILURE() << "a locked cycle ran again";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bank File is locked!"));
    }
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(server.messages().size(), 1);
}

TEST_P(BankCycleLockTest, EndMonthAloneTakesTwoFilesAndMailsOnlyTheFirst)
{
    EXPECT_EQ(guarded(QStringLiteral("E")), QString());
    EXPECT_EQ(state("E"), (CycleState{1, QString()}));
    EXPECT_EQ(notices_, 1);
    EXPECT_EQ(guarded(QStringLiteral("E")), QString());
    EXPECT_EQ(state("E"), (CycleState{2, QStringLiteral("Y")}));
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("2nd Bank File is generated!")));
    EXPECT_EQ(notices_, 1);
    EXPECT_EQ(guarded(QStringLiteral("E")), QStringLiteral("Bank File is locked!"));
    EXPECT_EQ(exports_, 2);
}

TEST_P(BankCycleLockTest, EndWithSpecialLocksBothAndNamesTheLockedCycle)
{
    EXPECT_EQ(guarded(QStringLiteral("ES")), QString());
    EXPECT_EQ(state("E"), (CycleState{1, QStringLiteral("Y")}));
    EXPECT_EQ(state("S"), (CycleState{1, QStringLiteral("Y")}));
    EXPECT_EQ(guarded(QStringLiteral("ES")), QStringLiteral("Bank File is locked!. Cycle : S"));
    EXPECT_EQ(exports_, 1);
    // A letter without a row of its own is passed over.
    db::Query::run(db(), QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = 0, CYCLE_LOCKED = 'N'"));
    EXPECT_EQ(guarded(QStringLiteral("EB")), QString());
    EXPECT_EQ(state("E"), (CycleState{1, QStringLiteral("Y")}));
}

TEST_P(BankCycleLockTest, RunNeverProcessedIsRefused)
{
    EXPECT_EQ(guarded(QStringLiteral("B")), QStringLiteral("Payroll cycle not processed!"));
    EXPECT_EQ(guarded(QString()), QStringLiteral("Payroll cycle not processed!"));
    EXPECT_EQ(exports_, 0);
}

TEST_P(BankCycleLockTest, ExportThatWroteNoFileCountsNothing)
{
    // The real run without a chosen format ends with a message only.
    BankCycleLock lock(db(), QStringLiteral("202612"));
    ui::CountingProgress progress;
    BankExportParams p = params(QString());
    const BankRunResult r = lock.processWithCycleLock(
        QStringLiteral("M"),
        [&] {
            BankExportRun run(db(), p, prompt_, progress);
            return run.run();
        },
        prompt_, [&] { ++notices_; });
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("Bank not yet selected")));
    EXPECT_FALSE(prompt_.wasShown(QStringLiteral("1st Bank File is generated!")));
    EXPECT_EQ(state("M"), (CycleState{0, QString()}));
    EXPECT_EQ(notices_, 0);
    // An export that stops with an error leaves the rows alone too.
    BankCycleLock again(db(), QStringLiteral("202612"));
    EXPECT_THROW(again.processWithCycleLock(
                     QStringLiteral("M"), []() -> BankRunResult { throw Error(QStringLiteral("disk full")); }, prompt_,
                     [&] { ++notices_; }),
                 Error);
    EXPECT_EQ(state("M"), (CycleState{0, QString()}));
    EXPECT_EQ(notices_, 0);
}

TEST_P(BankCycleLockTest, UnlockingResetsTheCountWithOneAuditDetail)
{
    EXPECT_EQ(guarded(QStringLiteral("M")), QString());
    ASSERT_EQ(state("M"), (CycleState{1, QStringLiteral("Y")}));
    BankCycleLock lock(db(), QStringLiteral("202612"));
    common::UserContext user;
    user.userId = QStringLiteral("ADMIN");
    common::PeriodContext period;
    period.editPeriod = QStringLiteral("202612");
    period.editCycle = QStringLiteral("E");
    const common::AuditContext audit{db(), user, period, {}};
    lock.setLocked(QStringLiteral("M"), QStringLiteral("N"), audit);
    EXPECT_EQ(state("M"), (CycleState{0, QStringLiteral("N")}));
    db::Query q(db(), QStringLiteral("SELECT D.FIELD, D.OLD_VALUE, D.NEW_VALUE, H.OPERATION FROM AUDITDTL D "
                                     "JOIN AUDITDET H ON H.TRNNO = D.TRNNO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("FIELD")), QStringLiteral("LOCK/UNLOCK BANK FILE"));
    EXPECT_EQ(q.text(QStringLiteral("OLD_VALUE")), QStringLiteral("Y"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("N"));
    EXPECT_EQ(q.text(QStringLiteral("OPERATION")), QStringLiteral("Lock/Unlock Bank File"));
    q.next();
    EXPECT_TRUE(q.eof());
    // The cycle takes a new first file.
    EXPECT_EQ(guarded(QStringLiteral("M")), QString());
    EXPECT_EQ(state("M"), (CycleState{1, QStringLiteral("Y")}));
    // The screen lists the period's rows in key order.
    const QList<CycleLockRow> rows = lock.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).cycle, QStringLiteral("E"));
    EXPECT_EQ(rows.at(1).cycle, QStringLiteral("M"));
    EXPECT_EQ(rows.at(1).runCycle, 1);
    EXPECT_EQ(rows.at(1).locked, QStringLiteral("Y"));
}

TEST_P(BankCycleLockTest, InForceOnlyWithTheSetting)
{
    EXPECT_FALSE(CycleLockInForce(db()));
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', "
                                        "'CHECK_NRIC', 'YES')"));
    EXPECT_TRUE(CycleLockInForce(db()));
}

VELTO_DB_TEST_SUITE(BankCycleLockTest);

} // namespace
} // namespace velto::test
