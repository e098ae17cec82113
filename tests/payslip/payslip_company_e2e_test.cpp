// The payslips of a company made by the program's own company creation,
// whose payslip captions are blank as every new company's are: an employee
// paid overtime gets a payslip whose earnings add up to what he is paid,
// and a payslip that does not add up is named before anything prints, on
// both engines.

#include "demo_company.h"
#include "bank_notice_commands.h"
#include "payslip_commands.h"
#include "program_start.h"
#include "shell/company/company_fixture.h"

#include "bankfile/bank_notice.h"
#include "bankfile/bank_secret.h"
#include "common/commands/forms/command_table.h"
#include "common/session/secret_seal.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/text_run.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

class PayslipCompanyEndToEndTest : public CompanyDbTest {};

TEST_P(PayslipCompanyEndToEndTest, BlankCaptionsStillCountEveryLineAndAWrongSlipStopsThePrint)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    auto company = openCompany(q("ACME"));
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(*company, months, q("MASTER"));
    // What a new company holds: no caption of its own.
    ASSERT_EQ(db::Query::scalar(*company, q("SELECT COUNT(*) FROM PAYPARA WHERE TOTAL_OT <> '' OR GROSS_WAGE <> ''"))
                  .asInt(),
              0);

    // D001 is paid 331.70 of overtime on top of the month's pay.
    const QString period = months.paidPeriod;
    const Money ot = m("331.70");
    db::Query::run(*company,
                   q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTHRS, OTRATE, OTAMT) "
                     "VALUES (:P, 'E', 'D001', 1, 'OT 1.5', 20, :R, :A)"),
                   {{q("P"), period}, {q("R"), m("16.585")}, {q("A"), ot}});
    db::Query::run(*company,
                   q("UPDATE P_HTRX SET OTAMT = OTAMT + :A, GROSS_WAGE = GROSS_WAGE + :A, NETT_WAGE = NETT_WAGE + :A "
                     "WHERE PERIOD = :P AND CYCLE = 'E' AND EMPCODE = 'D001'"),
                   {{q("A"), ot}, {q("P"), period}});
    const Money nett = db::Query::scalar(*company, q("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E' "
                                                     "AND EMPCODE = 'D001'"),
                                         {{q("P"), period}})
                           .asMoney();

    common::Session session;
    session.Db = company.get();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.CompanyName = q("ACME PTE LTD");
    session.setPeriod(period);
    const payslip::PayslipContext pc = app::PayslipContextOf(session);

    QTemporaryDir work;
    payslip::TextPayslipRunParams tp;
    tp.userId = session.UserId;
    tp.period = period;
    tp.sessionCycle = q("E");
    tp.companyName = session.CompanyName;
    tp.workFolder = work.path();
    ui::CountingProgress textProgress;
    payslip::TextPayslipEngine engine(*company, tp, textProgress, prompt);

    QStringList printed;
    payslip::PayslipFormContext fc{pc, prompt};
    fc.textRun = &engine;
    fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
    fc.showTextFile = [&](const QString& path, char, const payslip::PayslipViewerChoices&) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        printed << QString::fromLatin1(f.readAll());
    };
    payslip::TRptParamPaySlip form(fc);
    form.findChild<QDateEdit*>(q("wwDBDateTimePicker1"))->setDate(QDate(2026, 2, 27));
    form.findChild<QComboBox*>(q("wwDBLookupComboEmp1"))->setEditText(q("D001"));
    form.findChild<QComboBox*>(q("wwDBLookupComboEmp2"))->setEditText(q("D999"));
    form.findChild<QPushButton*>(q("BitBtn2"))->click();

    ASSERT_EQ(printed.size(), 1) << prompt.texts().join(q("|")).toStdString();
    EXPECT_TRUE(engine.lastResult().checksumFailures.isEmpty())
        << engine.lastResult().checksumFailures.join(q("|")).toStdString();
    EXPECT_FALSE(prompt.anyContains(q("do not add up")));
    const QString slip = printed.first();
    EXPECT_TRUE(slip.contains(q("TOTAL OT"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(q("331.70")));
    EXPECT_TRUE(slip.contains(q("NETT WAGE")));
    EXPECT_GT(nett, ot);

    // A pay record whose nett wage no longer matches its lines: the user is
    // told whose payslip it is before anything prints, and may stop.
    db::Query::run(*company, q("UPDATE P_HTRX SET NETT_WAGE = NETT_WAGE + 0.01 WHERE PERIOD = :P AND CYCLE = 'E' "
                               "AND EMPCODE = 'D002'"),
                   {{q("P"), period}});
    prompt.answerNo(q("D002"));
    form.findChild<QPushButton*>(q("BitBtn2"))->click();
    EXPECT_EQ(printed.size(), 1);
    ASSERT_EQ(engine.lastResult().checksumFailures.size(), 1);
    EXPECT_TRUE(engine.lastResult().checksumFailures.first().startsWith(q("D002 ")));
    EXPECT_TRUE(prompt.anyContains(q("do not add up")));
}

// The payslip form of an installation that no demo set up: its first use
// makes the key that seals the e-payslip passwords, and the password page
// is there for the master user.
TEST_P(PayslipCompanyEndToEndTest, FirstPayslipFormMakesTheSealingKey)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    auto company = openCompany(q("ACME"));
    ASSERT_FALSE(common::SecretSeal::configured(common::settings()));
    common::Session session;
    session.Db = company.get();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.setPeriod(q("202603"));
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    bool passwordPage = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<payslip::TRptParamPaySlip*>(w); f && f->isVisible()) {
                passwordPage = f->findChild<QWidget*>(q("BitBtnGenerate")) != nullptr;
                f->reject();
            }
    });
    shell::CommandContext cc{session, *company, prompt, nullptr, q("PaySlip1"), {}};
    commands.run(q("PaySlip1"), cc);
    EXPECT_TRUE(common::SecretSeal::configured(common::settings()));
    EXPECT_TRUE(passwordPage);
    QFile ini(common::settings().path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("EPAYSLIP_KEY="));
}

// The logon moves the mail password that an older version sealed under
// its derived key to the installation's own key.
TEST_P(PayslipCompanyEndToEndTest, LogonSealsOldMailPasswordsUnderTheInstallationKey)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    auto company = openCompany(q("ACME"));
    const bankfile::SecretSeal legacy(app::LegacyBankSealKey(common::settings()));
    db::Query::run(*company, q("INSERT INTO EMAILPROFILE (USERID, IP, PWD) VALUES ('BANK', 'smtp.acme.test', :P)"),
                   {{q("P"), legacy.seal(q("mail-Pw-7"))}});
    common::Session session;
    session.Db = company.get();
    session.UserId = q("MASTER");
    app::SealPayslipPasswordsAtLogon(session, common::settings());
    const QString stored =
        db::Query::scalar(*company, q("SELECT PWD FROM EMAILPROFILE WHERE USERID = 'BANK'")).asString();
    EXPECT_THROW(legacy.open(stored), Error);
    const bankfile::SecretSeal current = app::BankSeal();
    EXPECT_EQ(current.open(stored), q("mail-Pw-7"));
    bankfile::EmailProfileStore store(*company, current);
    EXPECT_EQ(store.load(q("BANK")).password, q("mail-Pw-7"));
}

VELTO_DB_TEST_SUITE(PayslipCompanyEndToEndTest);

} // namespace
} // namespace velto::test
