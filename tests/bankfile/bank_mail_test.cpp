// The SMTP sender against a local server: plain delivery, STARTTLS with
// AUTH, a password that never crosses a plain connection nor reaches a
// message, and refusals and hang-ups that end the send at once instead of
// after the time limit.
#include "support/qt_print.h"
#include "smtp_script_server.h"
#include "smtp_test_server.h"

#include "platform/mail/mail.h"
#include "platform/mail/mail_error.h"
#include "platform/mail/smtp_options.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace velto;

namespace velto::test {
namespace {

#define SKIP_WITHOUT_SMTP()                                            \
    do {                                                               \
        const QString why = SmtpTestServer::unavailableReason();       \
        if (!why.isEmpty())                                            \
            GTEST_SKIP() << why.toStdString();                         \
    } while (0)

// A refusal or a hang-up has to be told well before the profile's time
// limit (60 s; the connect phase, which holds EHLO, STARTTLS and AUTH, has
// 30 s of it): the bound is generous so that a slow machine does not fail.
constexpr qint64 kPromptMs = 5000;
constexpr int kTimedOut = 28;   // libcurl's CURLE_OPERATION_TIMEDOUT

mail::MailMessage mailTestMessage()
{
    mail::MailMessage m;
    m.to << QStringLiteral("payroll@bank.test");
    m.subject = QStringLiteral("Salary file for Zoë");
    m.body = QStringLiteral("The bank file of December is ready.\nRegards");
    return m;
}

TEST(SmtpSender, PasswordOnPlainProfileIsRefusedBeforeConnecting)
{
    SKIP_WITHOUT_SMTP();
    SmtpTestServer server;
    ASSERT_TRUE(server.start(false, QStringLiteral("clerk"), QStringLiteral("s3cret-Pw"))) << server.error().toStdString();
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.user = QStringLiteral("clerk");
    p.password = QStringLiteral("s3cret-Pw");
    p.fromAddress = QStringLiteral("hr@velto.test");
    auto sender = mail::makeSmtpSender();
    try {
        sender->send(p, mailTestMessage());
        FAIL() << "a password went out over a plain connection";
    } catch (const mail::MailError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("STARTTLS"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("s3cret-Pw")));
    }
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST(SmtpSender, PlainWithoutPasswordDelivers)
{
    SKIP_WITHOUT_SMTP();
    SmtpTestServer server;
    ASSERT_TRUE(server.start(false, QStringLiteral("clerk"), QStringLiteral("x"))) << server.error().toStdString();
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.fromAddress = QStringLiteral("hr@velto.test");
    mail::makeSmtpSender()->send(p, mailTestMessage());
    ASSERT_TRUE(server.waitForMessages(1));
    const QString m = server.messages().at(0);
    EXPECT_TRUE(m.startsWith(QLatin1String("MAILFROM hr@velto.test\nRCPT payroll@bank.test\nAUTH no\n"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QLatin1String("Subject: =?UTF-8?B?") + QString::fromLatin1(QStringLiteral("Salary file for Zoë").toUtf8().toBase64())))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromLatin1(QStringLiteral("The bank file of December is ready.\nRegards").toUtf8().toBase64())));
}

TEST(SmtpSender, StartTlsWithAuthDelivers)
{
    SKIP_WITHOUT_SMTP();
    SmtpTestServer server;
    ASSERT_TRUE(server.start(true, QStringLiteral("clerk"), QStringLiteral("s3cret-Pw"))) << server.error().toStdString();
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.user = QStringLiteral("clerk");
    p.password = QStringLiteral("s3cret-Pw");
    p.startTls = true;
    p.fromAddress = QStringLiteral("hr@velto.test");
    mail::makeSmtpSender(server.caFile())->send(p, mailTestMessage());
    ASSERT_TRUE(server.waitForMessages(1));
    const QString m = server.messages().at(0);
    EXPECT_TRUE(m.startsWith(QLatin1String("MAILFROM hr@velto.test\nRCPT payroll@bank.test\nAUTH yes\nTLS yes\n")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QLatin1String("s3cret-Pw")));
}

TEST(SmtpSender, WrongPasswordIsRefusedWithoutShowingIt)
{
    SKIP_WITHOUT_SMTP();
    SmtpTestServer server;
    ASSERT_TRUE(server.start(true, QStringLiteral("clerk"), QStringLiteral("right-one"))) << server.error().toStdString();
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.user = QStringLiteral("clerk");
    p.password = QStringLiteral("wrong-Pw-77");
    p.startTls = true;
    p.fromAddress = QStringLiteral("hr@velto.test");
    ASSERT_EQ(p.timeoutSeconds, 60);
    QElapsedTimer t;
    t.start();
    try {
        mail::makeSmtpSender(server.caFile())->send(p, mailTestMessage());
        FAIL() << "a wrong password was accepted";
    } catch (const mail::MailError& e) {
        EXPECT_LT(t.elapsed(), kPromptMs) << "the refusal waited for the time limit";
        EXPECT_EQ(e.code(), 535) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("535 5.7.8 Authentication credentials invalid")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("wrong-Pw-77")));
        EXPECT_FALSE(e.message().contains(QString::fromLatin1(QByteArray("wrong-Pw-77").toBase64())));
    }
    EXPECT_EQ(server.connections(), 2);   // EHLO before and after STARTTLS: one connection, no second try
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST(SmtpSender, ServerHangingUpOnAWrongPasswordEndsTheSendAtOnce)
{
    SKIP_WITHOUT_SMTP();
    SmtpTestServer server;
    ASSERT_TRUE(server.start(true, QStringLiteral("clerk"), QStringLiteral("right-one"),
                             {QStringLiteral("--hang-up-on-wrong-login")}))
        << server.error().toStdString();
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.user = QStringLiteral("clerk");
    p.password = QStringLiteral("wrong-Pw-77");
    p.startTls = true;
    p.fromAddress = QStringLiteral("hr@velto.test");
    QElapsedTimer t;
    t.start();
    try {
        mail::makeSmtpSender(server.caFile())->send(p, mailTestMessage());
        FAIL() << "a wrong password was accepted";
    } catch (const mail::MailError& e) {
        EXPECT_LT(t.elapsed(), kPromptMs) << "the hang-up waited for the time limit";
        EXPECT_NE(e.code(), 0);
        EXPECT_NE(e.code(), kTimedOut) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("wrong-Pw-77")));
    }
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST(SmtpSender, UntrustedCertificateIsRefused)
{
    SKIP_WITHOUT_SMTP();
    SmtpTestServer server;
    ASSERT_TRUE(server.start(true, QStringLiteral("clerk"), QStringLiteral("pw"))) << server.error().toStdString();
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.user = QStringLiteral("clerk");
    p.password = QStringLiteral("pw");
    p.startTls = true;
    p.fromAddress = QStringLiteral("hr@velto.test");
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(mail::makeSmtpSender()->send(p, mailTestMessage()), mail::MailError);
    EXPECT_LT(t.elapsed(), kPromptMs);
    EXPECT_TRUE(server.messages().isEmpty());
}

// Against a scripted plain server: a final error reply to any command, or
// the server hanging up, ends the send at once with the server's code and
// words (or, for a hang-up, the transfer library's error number).
struct SmtpScript {
    const char* name;
    QByteArray verb;        // the command answered otherwise ("" the greeting)
    QByteArray reply;       // or "close"
    bool startTls = false;  // the profile asks for STARTTLS (no password)
    int code = 0;           // the code the error carries; 0: any but a time-out
};

void PrintTo(const SmtpScript& s, std::ostream* os) { *os << s.name; }

class SmtpSenderRefusal : public ::testing::TestWithParam<SmtpScript> {};

TEST_P(SmtpSenderRefusal, EndsTheSendAtOnceWithTheServersWords)
{
    const SmtpScript& script = GetParam();
    SmtpScriptServer server({{script.verb, script.reply}});
    ASSERT_GT(server.port(), 0);
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.startTls = script.startTls;
    p.fromAddress = QStringLiteral("hr@velto.test");
    ASSERT_EQ(p.timeoutSeconds, 60);
    QElapsedTimer t;
    t.start();
    try {
        mail::makeSmtpSender()->send(p, mailTestMessage());
        FAIL() << "the send went through";
    } catch (const mail::MailError& e) {
        EXPECT_LT(t.elapsed(), kPromptMs) << "waited for the time limit: " << e.message().toStdString();
        if (script.code) {
            EXPECT_EQ(e.code(), script.code) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(script.reply))) << e.message().toStdString();
        } else {
            EXPECT_NE(e.code(), 0) << e.message().toStdString();
            EXPECT_NE(e.code(), kTimedOut) << e.message().toStdString();
        }
    }
    EXPECT_EQ(server.messages(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Smtp, SmtpSenderRefusal,
    ::testing::Values(SmtpScript{"GreetingRefused", "", "554 5.3.2 no service here", false, 554},
                      SmtpScript{"MailFromRefused", "MAIL", "550 5.7.1 sender hr@velto.test not allowed", false, 550},
                      SmtpScript{"MailFromDeferred", "MAIL", "451 4.3.0 try again later", false, 451},
                      SmtpScript{"RcptToRefused", "RCPT", "550 5.1.1 payroll@bank.test unknown", false, 550},
                      SmtpScript{"DataRefused", "DATA", "554 5.5.1 no valid recipients", false, 554},
                      SmtpScript{"MessageRefusedAtItsEnd", ".", "552 5.3.4 message too big", false, 552},
                      SmtpScript{"StartTlsRefused", "STARTTLS", "454 4.7.0 TLS not available", true, 454},
                      SmtpScript{"StartTlsNotOffered", "EHLO", "250-script.test\r\n250 8BITMIME", true, 0},
                      SmtpScript{"HangUpBeforeTheGreeting", "", "close"},
                      SmtpScript{"HangUpOnEhlo", "EHLO", "close"},
                      SmtpScript{"HangUpOnMailFrom", "MAIL", "close"},
                      SmtpScript{"HangUpOnRcptTo", "RCPT", "close"},
                      SmtpScript{"HangUpOnData", "DATA", "close"},
                      SmtpScript{"HangUpAtTheEndOfTheMessage", ".", "close"}),
    [](const ::testing::TestParamInfo<SmtpScript>& info) { return std::string(info.param.name); });

// A server that goes quiet is the one case for the time limit: the profile's
// limit, not libcurl's own (minutes) nor an endless wait.
TEST(SmtpSender, SilentServerIsGivenUpAtTheProfilesTimeLimit)
{
    SmtpScriptServer server({{"MAIL", "silent"}});
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.fromAddress = QStringLiteral("hr@velto.test");
    p.timeoutSeconds = 1;
    QElapsedTimer t;
    t.start();
    try {
        mail::makeSmtpSender()->send(p, mailTestMessage());
        FAIL() << "the send went through";
    } catch (const mail::MailError& e) {
        EXPECT_EQ(e.code(), kTimedOut) << e.message().toStdString();
    }
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), kPromptMs);
}

// Nor does a server that takes the message and then never answers QUIT hold
// the send for libcurl's own reply time limit (two minutes).
TEST(SmtpSender, UnansweredQuitAfterDeliveryWaitsOnlyTheProfilesTimeLimit)
{
    SmtpScriptServer server({{"QUIT", "silent"}});
    mail::MailProfile p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = server.port();
    p.fromAddress = QStringLiteral("hr@velto.test");
    p.timeoutSeconds = 1;
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(mail::makeSmtpSender()->send(p, mailTestMessage()));
    EXPECT_LT(t.elapsed(), kPromptMs);
    EXPECT_EQ(server.messages(), 1);
}

} // namespace
} // namespace velto::test
