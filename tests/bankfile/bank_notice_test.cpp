// The e-mail profile: a sealed password, its first use, the port, the
// re-typed password check, and the notice's failure message.
#include "support/qt_print.h"
#include "bank_fixture.h"
#include "smtp_test_server.h"

#include "bankfile/bank_notice.h"
#include "bankfile/bank_secret.h"
#include "bankfile/tables_notice.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/mail/mail_error.h"
#include "platform/mail/smtp_options.h"
#include "platform/ui/scripted_prompt.h"

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankNoticeTest : public BankDbTest {
protected:
    void SetUp() override
    {
        registerBankNoticeTables();
        BankDbTest::SetUp();
        createTables({"EMAILPROFILE"});
    }
    QString storedPwd()
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT PWD FROM EMAILPROFILE WHERE USERID = 'BANK'")).asString();
    }
    SecretSeal seal_{QStringLiteral("installation key")};
    ui::ScriptedPrompt prompt_;
};

class RefusingSender : public mail::MailSender {
public:
    void send(const mail::MailProfile& p, const mail::MailMessage& m) override
    {
        profile = p;
        message = m;
        throw mail::MailError(535, QStringLiteral("5.7.8 Authentication credentials invalid"));
    }
    mail::MailProfile profile;
    mail::MailMessage message;
};

TEST_P(BankNoticeTest, FirstUseCreatesAnEmptyProfile)
{
    EmailProfileStore store(db(), seal_);
    const EmailProfile p = store.load(QStringLiteral("BANK"));
    EXPECT_EQ(p.userId, QStringLiteral("BANK"));
    EXPECT_TRUE(p.ip.isEmpty() && p.name.isEmpty() && p.email.isEmpty() && p.userName.isEmpty() && p.password.isEmpty()
                && p.port.isEmpty() && p.subject.isEmpty() && p.message.isEmpty());
    EXPECT_FALSE(p.startTls);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMAILPROFILE WHERE USERID = 'BANK'")).asInt(), 1);
    store.load(QStringLiteral("BANK"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMAILPROFILE")).asInt(), 1);
}

TEST_P(BankNoticeTest, PasswordIsStoredSealedAndReadBack)
{
    EmailProfileStore store(db(), seal_);
    EmailProfile p = store.load(QStringLiteral("BANK"));
    p.ip = QStringLiteral("smtp.velto.test");
    p.password = QStringLiteral("Tr0ub4dor&3");
    p.startTls = true;
    p.port = QStringLiteral("587");
    store.save(p);
    const QString stored = storedPwd();
    EXPECT_TRUE(SecretSeal::isSealed(stored));
    EXPECT_FALSE(stored.contains(QLatin1String("Tr0ub4dor")));
    const EmailProfile back = store.load(QStringLiteral("BANK"));
    EXPECT_EQ(back.password, QStringLiteral("Tr0ub4dor&3"));
    EXPECT_TRUE(back.startTls);
    EXPECT_EQ(back.port, QStringLiteral("587"));
    // Another installation's key does not open it.
    SecretSeal other(QStringLiteral("another key"));
    EXPECT_THROW(EmailProfileStore(db(), other).load(QStringLiteral("BANK")), Error);
    // A password stored before sealing is read as it stands.
    db::Query::run(db(), QStringLiteral("UPDATE EMAILPROFILE SET PWD = 'plain-old' WHERE USERID = 'BANK'"));
    EXPECT_EQ(store.load(QStringLiteral("BANK")).password, QStringLiteral("plain-old"));
}

TEST(BankMailProfile, PortTextGivesThePort)
{
    EmailProfile p;
    EXPECT_EQ(ToMailProfile(p).port, 25);
    p.port = QStringLiteral("587");
    EXPECT_EQ(ToMailProfile(p).port, 587);
    p.port = QStringLiteral("58x");
    EXPECT_THROW(ToMailProfile(p), Error);
}

TEST(BankMailProfile, RetypedPasswordMustMatch)
{
    EmailProfile p;
    p.password = QStringLiteral("abc");
    EXPECT_NO_THROW(CheckPasswordReconfirmation(p, QStringLiteral("abc")));
    try {
        CheckPasswordReconfirmation(p, QStringLiteral("abd"));
        FAIL() << "a different password passed";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Password verification failed!. Please re-enter the password."));
    }
}

TEST_P(BankNoticeTest, RefusedSendIsShownWithoutThePassword)
{
    EmailProfileStore store(db(), seal_);
    EmailProfile p = store.load(QStringLiteral("BANK"));
    p.ip = QStringLiteral("smtp.velto.test");
    p.name = QStringLiteral("payroll@velto.test");
    p.email = QStringLiteral("treasury@velto.test");
    p.userName = QStringLiteral("payroll");
    p.password = QStringLiteral("Hunter2-secret");
    p.startTls = true;
    p.subject = QStringLiteral("Bank file");
    p.message = QStringLiteral("Ready.");
    store.save(p);
    RefusingSender sender;
    EXPECT_FALSE(SendBankFileNotice(db(), seal_, sender, prompt_));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Error #535, 5.7.8 Authentication credentials invalid Email# "
                                                          "treasury@velto.test")});
    // The sender got the opened password and the profile's message.
    EXPECT_EQ(sender.profile.password, QStringLiteral("Hunter2-secret"));
    EXPECT_EQ(sender.profile.user, QStringLiteral("payroll"));
    EXPECT_TRUE(sender.profile.startTls);
    EXPECT_EQ(sender.message.to, QStringList{QStringLiteral("treasury@velto.test")});
    EXPECT_EQ(sender.message.subject, QStringLiteral("Bank file"));
    EXPECT_EQ(sender.message.body, QStringLiteral("Ready."));
}

TEST_P(BankNoticeTest, NoticeOverStartTlsWithAuthReachesTheServer)
{
    const QString why = SmtpTestServer::unavailableReason();
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    SmtpTestServer server;
    ASSERT_TRUE(server.start(true, QStringLiteral("payroll"), QStringLiteral("Hunter2-secret"))) << server.error().toStdString();
    EmailProfileStore store(db(), seal_);
    EmailProfile p = store.load(QStringLiteral("BANK"));
    p.ip = QStringLiteral("127.0.0.1");
    p.port = QString::number(server.port());
    p.name = QStringLiteral("payroll@velto.test");
    p.email = QStringLiteral("treasury@velto.test");
    p.userName = QStringLiteral("payroll");
    p.password = QStringLiteral("Hunter2-secret");
    p.startTls = true;
    p.subject = QStringLiteral("Bank file");
    p.message = QStringLiteral("Ready.");
    store.save(p);
    auto sender = mail::makeSmtpSender(server.caFile());
    EXPECT_TRUE(SendBankFileNotice(db(), seal_, *sender, prompt_));
    EXPECT_TRUE(prompt_.texts().isEmpty());
    ASSERT_TRUE(server.waitForMessages(1));
    EXPECT_TRUE(server.messages().at(0).contains(QLatin1String("AUTH yes\nTLS yes\n")));
    EXPECT_FALSE(server.messages().at(0).contains(QLatin1String("Hunter2")));

    // The same profile without STARTTLS is refused before it connects, and
    // the message shown does not hold the password.
    p.startTls = false;
    store.save(p);
    const int before = server.connections();
    EXPECT_FALSE(SendBankFileNotice(db(), seal_, *sender, prompt_));
    EXPECT_EQ(server.connections(), before);
    ASSERT_EQ(prompt_.texts().size(), 1);
    EXPECT_TRUE(prompt_.texts().at(0).startsWith(QLatin1String("Error #0, ")));
    EXPECT_FALSE(prompt_.texts().at(0).contains(QLatin1String("Hunter2")));
}

VELTO_DB_TEST_SUITE(BankNoticeTest);

} // namespace
} // namespace velto::test
