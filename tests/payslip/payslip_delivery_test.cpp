// What the employee receives: e-payslip documents that keep the payslip's
// columns, the report payslip naming the employer, the pay date and the
// period, the standard captions where the company left its own blank, a
// payslip that does not add up stopped before it prints, the pay date
// typed and kept, and e-payslips mailed once each through a local SMTP
// server, a mailing cut off part-way mailing only the rest when started
// again.

#include "fake_smtp_server.h"
#include "slip_fixture.h"

#include "bankfile/bank_notice.h"
#include "bankfile/bank_secret.h"
#include "bankfile/tables_notice.h"
#include "common/session/installation_secrets.h"
#include "common/session/secret_seal.h"
#include "common/session/settings_file.h"
#include "payslip/epayslip_mail.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/forms/payslip_report_output.h"
#include "payslip/payslip_lines.h"
#include "payslip/payslip_pay_date.h"
#include "payslip/payslip_reports.h"
#include "payslip/payslip_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/mail/mail.h"
#include "platform/report/layout.h"
#include "platform/report/text_measure.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace velto;
using namespace velto::test;

namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

// ---------------------------------------------------------------- wrapping

TEST(TextWrap, KeepsRunsOfBlanksAndStillWrapsProse)
{
    const report::TextMeasure measure;
    report::Font fixed;
    fixed.family = q("Courier New");
    fixed.points = 9;
    struct Case {
        const char* text;
        double width;
        QStringList lines;
    } cases[] = {
        // A payslip line: its columns stay where they were.
        {"|BASIC              3,000.00 |CPF EMPLOYEE      600.00|", 190,
         {q("|BASIC              3,000.00 |CPF EMPLOYEE      600.00|")}},
        // Leading blanks indent; trailing blanks are dropped.
        {"    indented   text   ", 190, {q("    indented   text")}},
        // Prose still wraps word by word, the blanks at a break dropped.
        {"one two three four", measure.width(q("one two"), fixed) + 0.1, {q("one two"), q("three"), q("four")}},
        {"AAAA      BBBB", measure.width(q("AAAA  "), fixed), {q("AAAA"), q("BBBB")}},
        // Explicit line breaks are kept.
        {"a  b\r\nc   d", 190, {q("a  b"), q("c   d")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measure.wrap(q(c.text), fixed, c.width), c.lines) << c.text;
}

TEST(TextWrap, EPayslipDocumentKeepsThePayslipColumns)
{
    payslip::EPayslipDocument doc;
    doc.empNo = q("E1");
    doc.text = q("|DESCRIPTION        HOUR   DAY    RATE      EARNINGS |   DEDUCTIONS        |\r\n"
                 "|BASIC                          22.00      3,000.00 |CPF           600.00|");
    doc.nettWage = slipM("2400.00");
    const report::Document d = report::layout(payslip::PrepareEPayslipReport(doc));
    ASSERT_EQ(d.textsOf(q("payslip")).size(), 1);
    EXPECT_EQ(d.textsOf(q("payslip")).first(), QString(doc.text).replace(q("\r\n"), q("\n")));
}

// ----------------------------------------------------- payslips on the db

class PayslipDeliveryTest : public SlipDbTest {
protected:
    void SetUp() override
    {
        SlipDbTest::SetUp();
        bankfile::registerBankNoticeTables();
        for (const char* t : {"PGRP_TRX", "EMAILPROFILE"})
            if (db::Catalogue::instance().find(q(t)) && !db().tableExists(q(t)))
                db().createTable(db::Catalogue::instance().get(q(t)));
    }

    ui::ScriptedPrompt prompt;
};

TEST_P(PayslipDeliveryTest, BlankCaptionsGiveTheStandardTexts)
{
    run(q("UPDATE PAYPARA SET BASIC = '', TOTAL_OT = '', TOTAL_NPL = '  ', TOTAL_SHIFT = '', TOTAL_RESTDAY = '', "
          "NETT_WAGE = '', GROSS_WAGE = '', CPF_WAGE = '', CPF_FWL = ''"));
    const payslip::PayslipLabels l = payslip::ReadPayslipLabels(db());
    EXPECT_EQ(l.basic, q("BASIC             "));
    EXPECT_EQ(l.otTotal, q("TOTAL OT       "));
    EXPECT_EQ(l.nplTotal, q("TOTAL NPL      "));
    EXPECT_EQ(l.restTotal, q("TOTAL REST DAY "));
    EXPECT_EQ(l.nettWage, q("NETT WAGE"));
    EXPECT_EQ(l.grossWage, q("GROSS WAGE"));
    // The company's own caption still wins.
    run(q("UPDATE PAYPARA SET TOTAL_OT = 'OVERTIME PAY'"));
    EXPECT_EQ(payslip::ReadPayslipLabels(db()).otTotal, q("OVERTIME PAY   "));
}

// A text run that reports a payslip not adding up.
class WrongSlips : public payslip::TextPayslipRun {
public:
    QString runTextPayslips(const payslip::PayslipRunOptions&, int, int) override
    {
        ++runs;
        return q("payslip.txt");
    }
    QStringList checksumFailures() const override { return failures; }
    QStringList failures;
    int runs = 0;
};

TEST_P(PayslipDeliveryTest, PayslipsThatDoNotAddUpAreNamedBeforeTheyPrint)
{
    addEmployee(q("E1"), q("Alice Tan"));
    addPayRecord(q("E1"), q("E"), slipM("3000.00"), slipM("600.00"));
    payslip::PayslipRunOptions o;
    o.runKind = payslip::PayslipRunKind::EndMonth;
    o.runCode = q("E");
    o.outputType = payslip::PayslipOutputType::Epson12;
    o.payDate = QDate(2026, 4, 28);
    WrongSlips slips;
    slips.failures << q("E1 (printed 3,086.90, nett wage 3,418.60)");
    const payslip::PayslipContext ctx = context();
    payslip::PayslipRunService service(ctx, {}, &slips);
    ui::CountingProgress progress;

    prompt.answerNo(q("E1 (printed 3,086.90, nett wage 3,418.60)"));
    const payslip::PayslipRunResult stopped = service.run(o, prompt, progress);
    EXPECT_EQ(stopped.delivery, payslip::PayslipDelivery::None);
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().first().contains(q("do not add up"))) << prompt.texts().first().toStdString();

    prompt.answerYes(q("E1"));
    EXPECT_EQ(service.run(o, prompt, progress).delivery, payslip::PayslipDelivery::Viewer);

    // Payslips that add up print without a question.
    slips.failures.clear();
    prompt.clear();
    EXPECT_EQ(service.run(o, prompt, progress).delivery, payslip::PayslipDelivery::Viewer);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(PayslipDeliveryTest, ReportPayslipNamesEmployerPayDateAndPeriod)
{
    addEmployee(q("E1"), q("Alice Tan"));
    addEmployee(q("E2"), q("Bob Lim"));
    run(q("UPDATE EMPLOYEE SET PAY_GROUP = 'STD'"));
    // Bob joined within the period: his payslip starts on his first day.
    run(q("UPDATE EMPLOYEE SET HIRED_DATE = :D WHERE EMP_NO = 'E2'"), {{q("D"), QDate(2026, 4, 13)}});
    run(q("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, MID_DATE, END_DATE) VALUES ('STD', :P, :S, :M, :E)"),
        {{q("P"), period}, {q("S"), QDate(2026, 4, 1)}, {q("M"), QDate(2026, 4, 15)}, {q("E"), QDate(2026, 4, 30)}});
    addPayRecord(q("E1"), q("E"), slipM("3000.00"), slipM("600.00"), {{q("GROSS_WAGE"), slipM("3000.00")}});
    addPayRecord(q("E2"), q("E"), slipM("2500.00"), slipM("500.00"), {{q("GROSS_WAGE"), slipM("2500.00")}});
    payslip::PayslipRunOptions o;
    o.runKind = payslip::PayslipRunKind::EndMonth;
    o.runCode = q("E");
    o.outputType = payslip::PayslipOutputType::Graphical;
    o.rangeFrom = q("E1");
    o.rangeTo = q("E2");
    o.payDate = QDate(2026, 4, 28);
    ui::CountingProgress progress;
    payslip::PayslipContext ctx = context();
    ctx.companyName = q("ACME TRADING PTE LTD");
    payslip::BuildPayslipLines(ctx, o, progress);
    const report::Document doc = report::layout(payslip::PreparePayslipLineReport(ctx, o));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.textsOf(q("employer")), (QStringList{q("ACME TRADING PTE LTD"), q("ACME TRADING PTE LTD")}));
    EXPECT_EQ(doc.textsOf(q("payDate")), (QStringList{q("Pay Date : 28/APR/2026"), q("Pay Date : 28/APR/2026")}));
    EXPECT_EQ(doc.textsOf(q("payPeriod")),
              (QStringList{q("Period : 01/APR/2026 TO 30/APR/2026"), q("Period : 13/APR/2026 TO 30/APR/2026")}));

    // Without the logon's name, the year's company name; without a pay
    // group row, the calendar month.
    run(q("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES ('2026', 'ACME FROM SETUP')"));
    run(q("DELETE FROM PGRP_TRX"));
    const report::Document plain = report::layout(payslip::PreparePayslipLineReport(context(), o));
    EXPECT_EQ(plain.textsOf(q("employer")).first(), q("ACME FROM SETUP"));
    EXPECT_EQ(plain.textsOf(q("payPeriod")).first(), q("Period : 01/APR/2026 TO 30/APR/2026"));
}

// Texts longer than their box keep to it on the page: a long name is cut
// where the pay date begins instead of printing over it, and so are the
// employer, the department and the line descriptions.
TEST_P(PayslipDeliveryTest, ReportPayslipKeepsLongTextsInsideTheirBoxes)
{
    // As long as the name column holds.
    const QString longName = q("MUHAMMAD WAHWAN BIN WAWASAN MOHAMMED WMW");
    addEmployee(q("E1"), longName);
    addPayRecord(q("E1"), q("E"), slipM("3000.00"), slipM("600.00"), {{q("GROSS_WAGE"), slipM("3000.00")}});
    payslip::PayslipRunOptions o;
    o.runKind = payslip::PayslipRunKind::EndMonth;
    o.runCode = q("E");
    o.outputType = payslip::PayslipOutputType::Graphical;
    o.rangeFrom = o.rangeTo = q("E1");
    o.payDate = QDate(2026, 4, 28);
    ui::CountingProgress progress;
    payslip::PayslipContext ctx = context();
    ctx.companyName = q("THE VERY LONG NAMED INTERNATIONAL HOLDINGS AND TRADING COMPANY OF SINGAPORE PRIVATE LIMITED");
    payslip::BuildPayslipLines(ctx, o, progress);
    const report::Document doc = report::layout(payslip::PreparePayslipLineReport(ctx, o));
    ASSERT_EQ(doc.pageCount(), 1);
    const report::TextMeasure measure;
    const report::Page& page = doc.pages.first();
    const report::PageItem* payDate = nullptr;
    const report::PageItem* name = nullptr;
    int checked = 0;
    for (const report::PageItem& item : page.items) {
        if (item.kind != report::PageItem::Kind::Text || item.text.isEmpty())
            continue;
        if (item.name == q("payDate"))
            payDate = &item;
        if (item.name == q("empName"))
            name = &item;
        // Every text of the page lies inside its box.
        const QStringList lines = item.text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            EXPECT_LE(measure.width(line, item.font), item.rect.width() + 1e-6)
                << item.name.toStdString() << ": " << line.toStdString();
        EXPECT_LE(lines.size() * measure.lineHeight(item.font), item.rect.height() + 1e-6) << item.name.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 8);
    ASSERT_NE(payDate, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(payDate->text, q("Pay Date : 28/APR/2026"));
    // The name is cut at a word, from its start, and ends before the pay date's box.
    EXPECT_TRUE(longName.startsWith(name->text)) << name->text.toStdString();
    EXPECT_LT(name->text.size(), longName.size());
    EXPECT_FALSE(name->rect.intersects(payDate->rect));
    // No two texts of a row share room.
    for (const report::PageItem& a : page.items)
        for (const report::PageItem& b : page.items)
            if (&a != &b && a.kind == report::PageItem::Kind::Text && b.kind == report::PageItem::Kind::Text && !a.text.isEmpty()
                && !b.text.isEmpty())
                EXPECT_FALSE(a.rect.intersects(b.rect)) << a.text.toStdString() << " / " << b.text.toStdString();
}

TEST_P(PayslipDeliveryTest, PayDateIsTypedOpensOnThePeriodAndIsKept)
{
    addEmployee(q("E1"), q("Alice Tan"));
    addPayRecord(q("E1"), q("E"), slipM("3000.00"), slipM("600.00"), {{q("GROSS_WAGE"), slipM("3000.00")}});
    QList<report::Document> shown;
    auto makeForm = [&] {
        payslip::PayslipFormContext fc{context(), prompt};
        fc.showReport = [&](const report::PreparedReport& r, char) { shown.append(report::layout(r)); };
        fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
        return std::make_unique<payslip::TRptParamPaySlip>(fc);
    };
    {
        auto form = makeForm();
        form->show();
        auto* payDate = form->findChild<QDateEdit*>(q("wwDBDateTimePicker1"));
        ASSERT_TRUE(payDate);
        // The calendar of a blank date opens on the period's month.
        QCalendarWidget* calendar = payDate->calendarWidget();
        calendar->setSelectedDate(payDate->minimumDate());
        calendar->window()->show();
        EXPECT_EQ(calendar->yearShown(), 2026);
        EXPECT_EQ(calendar->monthShown(), 4);
        calendar->window()->hide();
        // A date can be typed into the blank edit.
        payDate->setFocus();
        QTest::keyClicks(payDate, q("28/04/2026"));
        QTest::keyClick(payDate, Qt::Key_Return);
        EXPECT_EQ(form->options().payDate, QDate(2026, 4, 28));
        form->findChild<QComboBox*>(q("wwDBComboBoxPrinter"))->setCurrentIndex(3);
        form->findChild<QComboBox*>(q("wwDBLookupComboEmp1"))->setEditText(q("E1"));
        form->findChild<QComboBox*>(q("wwDBLookupComboEmp2"))->setEditText(q("E1"));
        form->findChild<QPushButton*>(q("BitBtn2"))->click();
        ASSERT_EQ(shown.size(), 1) << prompt.texts().join(q("|")).toStdString();
        EXPECT_EQ(shown.first().textsOf(q("payDate")).first(), q("Pay Date : 28/APR/2026"));
    }
    // The next run of the period offers the same date.
    EXPECT_EQ(payslip::LoadPayslipPayDate(db(), period), QDate(2026, 4, 28));
    auto again = makeForm();
    EXPECT_EQ(again->options().payDate, QDate(2026, 4, 28));
    EXPECT_FALSE(payslip::LoadPayslipPayDate(db(), q("202605")).isValid());
}

// --------------------------------------------------------------- mailing

// A sender that stops the whole mailing (as a crash would) at one send.
class CrashingSender : public mail::MailSender {
public:
    CrashingSender(mail::MailSender& real, int crashAt) : real_(real), crashAt_(crashAt) {}
    void send(const mail::MailProfile& p, const mail::MailMessage& m) override
    {
        if (++calls_ == crashAt_)
            throw std::runtime_error("the program stopped");
        real_.send(p, m);
    }

private:
    mail::MailSender& real_;
    int crashAt_;
    int calls_ = 0;
};

class EPayslipMailTest : public PayslipDeliveryTest {
protected:
    void SetUp() override
    {
        PayslipDeliveryTest::SetUp();
        for (const char* e : {"E1", "E2", "E3"}) {
            addEmployee(q(e), q("Employee ") + q(e));
            addPayRecord(q(e), q("E"), slipM("3000.00"), slipM("600.00"));
            run(q("UPDATE EMPLOYEE SET E_PASS = :S WHERE EMP_NO = :E"),
                {{q("S"), seal.seal(q("pw-") + q(e))}, {q("E"), q(e)}});
            run(q("INSERT INTO TPAYSLIP (EMPCODE, PERIOD, CYCLE, USERID, PAYSLIP) VALUES (:E, :P, 'E', :U, :T)"),
                {{q("E"), q(e)}, {q("P"), period}, {q("U"), user}, {q("T"), q("|BASIC      3,000.00|")}});
        }
    }

    mail::MailProfile profileFor(const FakeSmtpServer& server)
    {
        mail::MailProfile p;
        p.host = q("127.0.0.1");
        p.port = server.port();
        p.fromAddress = q("payroll@acme.test");
        p.timeoutSeconds = 10;
        return p;
    }

    common::SecretSeal seal{QByteArray(common::SecretSeal::KeyBytes, 'k')};
    payslip::ReportPayslipPdfMaker pdf;
};

TEST_P(EPayslipMailTest, MailingCutOffAndStartedAgainMailsEachEmployeeOnce)
{
    FakeSmtpServer server;
    ASSERT_GT(server.port(), 0);
    const std::unique_ptr<mail::MailSender> smtp = mail::makeSmtpSender();
    {
        CrashingSender crashing(*smtp, 2);
        ui::CountingProgress progress;
        EXPECT_THROW(payslip::MailEPayslips(context(), q("E"), seal, pdf, profileFor(server), crashing, progress),
                     std::runtime_error);
    }
    EXPECT_EQ(server.recipients(), QStringList{q("e1@example.test")});
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EPAYSLIP_SENT")).asInt(), 1);

    ui::CountingProgress progress;
    const payslip::EPayslipMailResult again =
        payslip::MailEPayslips(context(), q("E"), seal, pdf, profileFor(server), *smtp, progress);
    EXPECT_EQ(again.mailed, 2);
    EXPECT_EQ(again.alreadySent, 1);
    EXPECT_EQ(server.recipients(), (QStringList{q("e1@example.test"), q("e2@example.test"), q("e3@example.test")}));
    // Each message carries the employee's PDF, encrypted.
    const QList<FakeSmtpMessage> messages = server.messages();
    ASSERT_EQ(messages.size(), 3);
    for (const FakeSmtpMessage& m : messages) {
        EXPECT_TRUE(m.data.contains("application/pdf"));
        EXPECT_TRUE(m.data.contains("Subject: Payslip 202604"));
    }

    // A third start finds nothing left to mail.
    const payslip::EPayslipMailResult third =
        payslip::MailEPayslips(context(), q("E"), seal, pdf, profileFor(server), *smtp, progress);
    EXPECT_EQ(third.mailed, 0);
    EXPECT_EQ(third.alreadySent, 3);
    EXPECT_EQ(server.messages().size(), 3);
}

TEST_P(EPayslipMailTest, RefusedAndUnprotectedPayslipsAreNotMarkedAndSaySo)
{
    FakeSmtpServer server({q("e2@example.test")});
    run(q("UPDATE EMPLOYEE SET E_PASS = '' WHERE EMP_NO = 'E3'"));
    const std::unique_ptr<mail::MailSender> smtp = mail::makeSmtpSender();
    ui::CountingProgress progress;
    const payslip::EPayslipMailResult r =
        payslip::MailEPayslips(context(), q("E"), seal, pdf, profileFor(server), *smtp, progress);
    EXPECT_EQ(r.mailed, 1);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed.first().startsWith(q("E2: "))) << r.failed.first().toStdString();
    EXPECT_EQ(r.noPassword, QStringList{q("E3")});
    EXPECT_EQ(server.recipients(), QStringList{q("e1@example.test")});
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EPAYSLIP_SENT WHERE EMPCODE = 'E1'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EPAYSLIP_SENT")).asInt(), 1);
    const QString summary = payslip::EPayslipMailSummary(r);
    EXPECT_TRUE(summary.contains(q("E-payslips mailed: 1")));
    EXPECT_TRUE(summary.contains(q("No e-payslip password: E3")));
}

TEST_P(EPayslipMailTest, EmailButtonOfThePayslipFormMails)
{
    FakeSmtpServer server;
    const std::unique_ptr<mail::MailSender> smtp = mail::makeSmtpSender();
    payslip::PayslipFormContext fc{context(), prompt};
    fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
    QStringList cycles;
    fc.mailEPayslips = [&](const QString& cycle, ui::Progress& progress) {
        cycles << cycle;
        return payslip::EPayslipMailSummary(
            payslip::MailEPayslips(context(), cycle, seal, pdf, profileFor(server), *smtp, progress));
    };
    payslip::TRptParamPaySlip form(fc);
    auto* email = form.findChild<QPushButton*>(q("BitBtnEmail"));
    ASSERT_TRUE(email);
    EXPECT_EQ(email->text(), q("Email"));
    email->click();
    EXPECT_EQ(cycles, QStringList{q("E")});
    EXPECT_TRUE(prompt.wasShown(q("E-payslips mailed: 3"))) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(server.messages().size(), 3);

    // Without a way to mail, the form offers no "Email".
    payslip::PayslipFormContext none{context(), prompt};
    payslip::TRptParamPaySlip plain(none);
    EXPECT_FALSE(plain.findChild<QPushButton*>(q("BitBtnEmail")));
}

// --------------------------------------------------------------- secrets

TEST_P(PayslipDeliveryTest, OldSealedMailAndToolPasswordsMoveToTheInstallationKey)
{
    const bankfile::SecretSeal legacy(q("velto-bank-seal:table-password"));
    const bankfile::SecretSeal current(common::SecretSeal(QByteArray(common::SecretSeal::KeyBytes, 'n')));
    run(q("INSERT INTO EMAILPROFILE (USERID, IP, PWD) VALUES ('BANK', 'smtp.test', :P)"),
        {{q("P"), legacy.seal(q("mail-secret"))}});
    run(q("INSERT INTO EMAILPROFILE (USERID, IP, PWD) VALUES ('OTHER', 'smtp.test', :P)"),
        {{q("P"), current.seal(q("already-new"))}});
    run(q("INSERT INTO EMAILPROFILE (USERID, IP, PWD) VALUES ('CLEAR', 'smtp.test', 'typed-before')"));
    if (db().columnExists(q("PAYPARA"), q("PASSWORD")))
        run(q("UPDATE PAYPARA SET PASSWORD = :P"), {{q("P"), legacy.seal(q("ocbc-secret"))}});

    const int changed = bankfile::ResealBankSecrets(db(), legacy, current);
    EXPECT_EQ(changed, db().columnExists(q("PAYPARA"), q("PASSWORD")) ? 2 : 1);
    bankfile::EmailProfileStore store(db(), current);
    EXPECT_EQ(store.load(q("BANK")).password, q("mail-secret"));
    EXPECT_EQ(store.load(q("OTHER")).password, q("already-new"));
    EXPECT_EQ(store.load(q("CLEAR")).password, q("typed-before"));
    const QString stored = db::Query::scalar(db(), q("SELECT PWD FROM EMAILPROFILE WHERE USERID = 'BANK'")).asString();
    EXPECT_THROW(legacy.open(stored), Error);
    if (db().columnExists(q("PAYPARA"), q("PASSWORD"))) {
        EXPECT_EQ(current.open(db::Query::scalar(db(), q("SELECT PASSWORD FROM PAYPARA")).asString()), q("ocbc-secret"));
    }
    // Run again: nothing left to move.
    EXPECT_EQ(bankfile::ResealBankSecrets(db(), legacy, current), 0);
}

VELTO_DB_TEST_SUITE(PayslipDeliveryTest);
VELTO_DB_TEST_SUITE(EPayslipMailTest);

// The installation key, made in the settings file at first use.
TEST(InstallationSeal, MadeOnceAtFirstUseLeavingTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(q("VELTO.ini"));
    const QByteArray original = "; office settings\r\n[PATH]\r\nDIR=C:\\DATA\\\r\n\r\n[SECURITY]\r\nCIPHERKEY=QW3RTZ8\r\n"
                                "\r\n[SETTING]\r\nCUSTOMID=ACME\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    common::SettingsFile settings = common::SettingsFile::loadFile(path, dir.path());
    ASSERT_FALSE(common::SecretSeal::configured(settings));
    const common::SecretSeal first = common::InstallationSeal(settings);
    EXPECT_TRUE(common::SecretSeal::configured(settings));
    const QString sealed = first.seal(q("s3cret"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();
    const QByteArray key = settings.value(q("SECURITY"), q("EPAYSLIP_KEY")).toLatin1();
    ASSERT_FALSE(key.isEmpty());
    QByteArray expected = original;
    expected.replace("CIPHERKEY=QW3RTZ8\r\n", "CIPHERKEY=QW3RTZ8\r\nEPAYSLIP_KEY=" + key + "\r\n");
    EXPECT_EQ(written, expected);

    // A later start reads the same key; no second key is made.
    common::SettingsFile later = common::SettingsFile::loadFile(path, dir.path());
    EXPECT_EQ(common::InstallationSeal(later).open(sealed), q("s3cret"));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), written);

    // Another value of a section is replaced where it stands.
    common::StoreSettingsValue(later, q("SETTING"), q("customid"), q("OTHER"));
    EXPECT_EQ(later.value(q("SETTING"), q("CUSTOMID")), q("OTHER"));
    EXPECT_EQ(later.value(q("SECURITY"), q("EPAYSLIP_KEY")).toLatin1(), key);
}

} // namespace
