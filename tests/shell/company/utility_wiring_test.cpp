// The maintenance utilities as a user reaches them in the running program:
// the retirement-age utility from its menu item of the main window, and the
// company window's diagnostic status line following the tables the logon's
// upgrade opens.
#include "company_fixture.h"
#include "support/ui_wait.h"

#include "common/forms/TFormGlobalUtil.h"
#include "common/records/retirement_age.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

class UtilityWiringTest : public CompanyDbTest {
protected:
    // The program's company window with its registered commands, logged on
    // by MASTER; main runs once the main window shows (it closes it after).
    void logOnAndRun(ui::ScriptedPrompt& prompt, const std::function<void(shell::TFormMain&)>& main,
                     const std::function<void(shell::TFormCompany&)>& beforeLogon = {})
    {
        shell::CommandTable commands;
        app::registerCommands(commands, common::settings());
        app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
        shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
        services.host = &host;
        list_.reset();
        shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
        host.setCompanyWindow(&window);
        window.show();
        ASSERT_TRUE(window.selectCode(QStringLiteral("ACME")));
        const QString year = QString::number(QDate::currentDate().year());
        ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
        window.setLoginRunner(&login);
        if (beforeLogon)
            beforeLogon(window);
        bool sawMain = false;
        whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
            auto* w = shownTopLevel<shell::TFormMain>();
            sawMain = true;
            main(*w);
            w->close();
        });
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);
        ASSERT_TRUE(sawMain) << prompt.texts().join(QLatin1Char('|')).toStdString();
        afterSession(window);
    }
    std::function<void(shell::TFormCompany&)> afterSession = [](shell::TFormCompany&) {};
};

TEST_P(UtilityWiringTest, RetirementAgeUtilityOpensFromItsMenuItemAndSaves)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    {
        auto company = openCompany(QStringLiteral("ACME"));
        db::Query::run(*company, "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, DOB, RETIRE_AGE, RETIRE_AGE_DATE) "
                                 "VALUES ('LEAP', 'Leap Day', '1964-02-29', 62, '2026-02-27')");
        db::Query::run(*company, "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, DOB, RETIRE_AGE, RETIRE_AGE_DATE, "
                                 "TERMINATION_DATE) VALUES ('GONE', 'Gone Away', '1960-05-10', 62, '2022-05-09', "
                                 "'2023-01-31')");
        db::Query::run(*company, "DELETE FROM AUDITDTL");
    }

    QString memoText;
    bool utilityOpened = false;
    logOnAndRun(prompt, [&](shell::TFormMain& main) {
        whenShown([] { return shownTopLevel<QDialog>(QStringLiteral("FormGlobalUtil")) != nullptr; },
                  [&] {
                      auto* d = shownTopLevel<QDialog>(QStringLiteral("FormGlobalUtil"));
                      utilityOpened = true;
                      // Not confirmed: Proceed leaves everything as it is.
                      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
                      memoText = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
                      EXPECT_EQ(memoText, QString());
                      d->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
                      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
                      memoText = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
                      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnClose")), Qt::LeftButton);
                  });
        ASSERT_TRUE(main.hasCommand(QStringLiteral("UpdateRetiredAge1")));
        main.runCommand(QStringLiteral("UpdateRetiredAge1"));
    });

    ASSERT_TRUE(utilityOpened);
    EXPECT_EQ(memoText, QStringLiteral("Updating Employee :LEAP\n- completed -"));
    auto company = openCompany(QStringLiteral("ACME"));
    auto storedOf = [&](const char* sql) { return db::Query::scalar(*company, QLatin1String(sql)); };
    // The statutory age of the day the command ran.
    const int age = common::StatutoryRetirementOn(QDate::currentDate()).age;
    const QDate leapDate = common::RetirementAgeDate(QDate(1964, 2, 29), age);
    EXPECT_EQ(storedOf("SELECT RETIRE_AGE_DATE FROM EMPLOYEE WHERE EMP_NO = 'LEAP'").asDate(), leapDate);
    EXPECT_EQ(storedOf("SELECT RETIRE_AGE FROM EMPLOYEE WHERE EMP_NO = 'LEAP'").asInt(), age);
    // A leaver keeps the age and date he left with.
    EXPECT_EQ(storedOf("SELECT RETIRE_AGE_DATE FROM EMPLOYEE WHERE EMP_NO = 'GONE'").asDate(), QDate(2022, 5, 9));
    EXPECT_EQ(storedOf("SELECT RETIRE_AGE FROM EMPLOYEE WHERE EMP_NO = 'GONE'").asInt(), 62);
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE RETIRE_AGE <> :A"),
                                {{QStringLiteral("A"), age}})
                  .asInt(),
              0);
    EXPECT_GE(storedOf("SELECT COUNT(*) FROM PAYPARA1").asInt(), 1);
    // The changed date is in the action log with both values.
    EXPECT_EQ(db::Query::scalar(*company,
                                QStringLiteral("SELECT COUNT(*) FROM AUDITDTL WHERE OLD_VALUE = '27/02/2026' AND NEW_VALUE = :N"),
                                {{QStringLiteral("N"), leapDate.toString(QStringLiteral("dd/MM/yyyy"))}})
                  .asInt(),
              1);
}

TEST_P(UtilityWiringTest, DiagnosticLineFollowsTheTablesTheLogonUpgradeOpens)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    {
        // An older company: its parameter table lacks a column a step adds.
        auto company = openCompany(QStringLiteral("ACME"));
        db::Query::run(*company, "ALTER TABLE PAYPARA DROP COLUMN DBVERSION");
    }
    QStringList lines;
    bool shownBeforeKey = true;
    afterSession = [&](shell::TFormCompany& window) {
        auto* line = window.findChild<QLineEdit*>(QStringLiteral("DiagnosticLine"));
        // The exclusive open showed the line by itself.
        EXPECT_TRUE(line->isVisibleTo(&window));
        line->hide();
        QTest::keyClick(&window, Qt::Key_F10);
        EXPECT_TRUE(line->isVisibleTo(&window));
        line->hide();
        QTest::keyClick(&window, Qt::Key_F11);
        EXPECT_TRUE(line->isVisibleTo(&window));
    };
    logOnAndRun(
        prompt, [](shell::TFormMain&) {},
        [&](shell::TFormCompany& window) {
            auto* line = window.findChild<QLineEdit*>(QStringLiteral("DiagnosticLine"));
            shownBeforeKey = line->isVisibleTo(&window);
            QObject::connect(line, &QLineEdit::textChanged, [&lines](const QString& t) { lines << t; });
        });

    EXPECT_FALSE(shownBeforeKey);
    // The version check reads the parameter table, then the step that adds
    // the missing column opens it for the change.
    ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("TableName :PAYPARA"), QStringLiteral("PAYPARA")}));
    const qsizetype exclusive = lines.indexOf(QStringLiteral("PAYPARA Exclusive Opened"));
    ASSERT_GE(exclusive, 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.at(exclusive - 1), QStringLiteral("TableName :PAYPARA"));
    // Every line names a table, as it is about to open or once it is.
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith(QLatin1String("TableName :")) || !l.contains(QLatin1Char(' '))
                    || l.endsWith(QLatin1String(" Exclusive Opened")))
            << l.toStdString();
    EXPECT_TRUE(openCompany(QStringLiteral("ACME"))->columnExists(QStringLiteral("PAYPARA"), QStringLiteral("DBVERSION")));
}

} // namespace

VELTO_DB_TEST_SUITE(UtilityWiringTest);

} // namespace velto::test
