// The employee form as the program opens it from the main window: the
// registered command shows the form on the logged-on company, and an
// employee entered there is stored.
#include "company_fixture.h"
#include "support/ui_wait.h"

#include "employee/forms/TFormEmployee.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/main/forms/TFormSearch.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Drives the program from the company window's logon button to the employee form, with real
// windows and a real company database, and then checks what was stored. Each test builds the
// command table, session host and window services, creates the company ACME, and queues callbacks
// before clicking BtnLogon. The first callback runs when the main window is shown; it queues a
// second one for the employee form and runs the command that opens it. The callbacks leave their
// findings in locals of the test, which are read once the click has returned. So whatever a
// callback waits for must be queued before the call that brings it up.
class EmployeeFormWiringTest : public CompanyDbTest {};

// Follows one employee from typed keys to stored rows. What the form reports about itself is
// checked first, then the tables are read through a separate connection.
TEST_P(EmployeeFormWiringTest, EmployeeRecordCommandOpensTheFormAndSavesAnEmployee)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    // Stops here if the form's command is not registered, because the callbacks further down would
    // then wait for a form that cannot open.
    ASSERT_TRUE(commands.has(QStringLiteral("TFormEmployee")));
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    // Host and window refer to each other, so the wiring has an order: the services carry the
    // host's address into the window's constructor, and the host is told of the window afterwards.
    // The host is declared first and therefore outlives the window.
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    const QString year = QString::number(QDate::currentDate().year());
    // The logon period is the current year with month 03, for example 202603 in 2026. The form's
    // caption is expected to end in the same six digits.
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
    window.setLoginRunner(&login);

    bool formShown = false, saved = false;
    QString caption, shownNumber;
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  // Queued before runCommand, so that the callback is already waiting when the
                  // command brings up the form.
                  whenShown([] { return shownTopLevel<employee::TFormEmployee>() != nullptr; },
                            [&] {
                                auto* form = shownTopLevel<employee::TFormEmployee>();
                                formShown = true;
                                caption = form->windowTitle();
                                form->newRecord();
                                QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditEmpNo")), "D001");
                                QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditName")), "Demo Person");
                                // The number and name are typed into their edits, while these
                                // values are set by field name. The two rate formula codes are
                                // given by hand because this test sets up no pay group to supply
                                // them; the calendar test below leaves them out.
                                form->setEmployeeValue(QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("1"));
                                form->setEmployeeValue(QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("1"));
                                form->setEmployeeValue(QStringLiteral("SEX"), QStringLiteral("M"));
                                form->setEmployeeValue(QStringLiteral("DOB"), QDate(1990, 1, 1));
                                saved = form->saveRecord();
                                shownNumber = form->currentEmployeeNo();
                                form->close();
                            });
                  main->runCommand(QStringLiteral("Employee1"));
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    // Nothing below means anything if the form never came up, so this one is an assertion. The
    // prompts collected on the way are printed with it, as they may tell why the logon or the
    // command stopped.
    ASSERT_TRUE(formShown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption, QStringLiteral("Update Employee record - Period :") + year + QLatin1String("03"));
    EXPECT_TRUE(saved) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shownNumber, QStringLiteral("D001"));
    auto company = openCompany(QStringLiteral("ACME"));
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = 'D001'")).asString(),
              QStringLiteral("Demo Person"));
    // Saving a new employee also writes one row to each of two companion tables. EMP_PROS keeps
    // the employee number under EMP_CODE, EMPLOYMT under EMP_NO. An exact count of 1 catches a
    // doubled row as well as a missing one.
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'D001'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM EMPLOYMT WHERE EMP_NO = 'D001'")).asInt(), 1);
}

TEST_P(EmployeeFormWiringTest, SearchButtonFindsAnEmployeeThroughTheSearchDialog)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    const QString year = QString::number(QDate::currentDate().year());
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
    window.setLoginRunner(&login);

    QString dialogCaption, beforeSearch, afterSearch;
    // Starts at -1 so that a search dialog that was never reached differs from a query that found
    // 0 rows.
    int found = -1;
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  whenShown([] { return shownTopLevel<employee::TFormEmployee>() != nullptr; },
                            [&] {
                                auto* form = shownTopLevel<employee::TFormEmployee>();
                                // S002 is saved last, so the form stands on it when the search
                                // begins. Finding S001 therefore has to move the form, and a
                                // search without effect would show.
                                for (const auto& [no, name] : {std::pair{"S001", "Searched Person"}, std::pair{"S002", "Other Person"}}) {
                                    form->newRecord();
                                    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditEmpNo")), no);
                                    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditName")), name);
                                    form->setEmployeeValue(QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("1"));
                                    form->setEmployeeValue(QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("1"));
                                    form->setEmployeeValue(QStringLiteral("SEX"), QStringLiteral("M"));
                                    form->setEmployeeValue(QStringLiteral("DOB"), QDate(1990, 1, 1));
                                    form->saveRecord();
                                }
                                beforeSearch = form->currentEmployeeNo();
                                QTimer poll;
                                // The click on SpeedButton4 does not return while the modal dialog
                                // is open, so the dialog has to be worked from a timer that is
                                // started before the click and fires inside the dialog's own event
                                // loop.
                                QObject::connect(&poll, &QTimer::timeout, [&] {
                                    // The cast gives null while no modal widget is up, or when it
                                    // is of another type; that tick does nothing and the next one,
                                    // 10 ms later, looks again.
                                    auto* d = qobject_cast<shell::TFormSearch*>(QApplication::activeModalWidget());
                                    if (!d)
                                        return;
                                    // Stopped before the dialog is touched, so that events handled
                                    // during the query or the click cannot start this handler a
                                    // second time.
                                    poll.stop();
                                    dialogCaption = d->windowTitle();
                                    // Only part of the name is given: it matches "Searched Person"
                                    // and not "Other Person", hence the one row expected in the
                                    // grid.
                                    d->searchText()->setText(QStringLiteral("Searched"));
                                    d->runQuery();
                                    found = d->grid()->rowCount();
                                    // Makes the first result the current row before BtnOK is
                                    // clicked, as that is the employee the form should move to.
                                    d->grid()->setCurrentCell(0, 0);
                                    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
                                });
                                poll.start(10);
                                QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("SpeedButton4")), Qt::LeftButton);
                                // Needed when no search dialog appeared: the handler has then not
                                // stopped the timer itself.
                                poll.stop();
                                afterSearch = form->currentEmployeeNo();
                                form->close();
                            });
                  main->runCommand(QStringLiteral("Employee1"));
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    // The trailing space belongs to the expected caption. An empty caption here means that the
    // dialog was never seen.
    EXPECT_EQ(dialogCaption, QStringLiteral("Search Dialog ")) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(found, 1);
    EXPECT_EQ(beforeSearch, QStringLiteral("S002"));
    EXPECT_EQ(afterSearch, QStringLiteral("S001"));
}

// Saves an employee without naming formulas or a pay group. The checks hold only if the new record
// takes both from the STD group written here.
TEST_P(EmployeeFormWiringTest, NewEmployeeSavedInTheProgramGetsThePayGroupCalendar)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();
    const int year = QDate::currentDate().year();
    {
        // The company's "STD" pay group of the year: Monday to Friday
        // full days, Saturday half, Sunday off, one period a month.
        auto company = openCompany(QStringLiteral("ACME"));
        // Columns and values are parallel lists, joined into one INSERT, so every addition to one
        // needs its partner in the other at the same position. The values go in as SQL text, which
        // is why strings carry their own quotes.
        QStringList cols{"PAY_GROUP", "[YEAR]", "DAILR_RATE_FORMULA", "NPL_FORMULA", "OT_FORMULA", "DAY_WORKPERWEEK",
                         "HOUR_WORKPERYEAR"};
        QStringList values{"'STD'", QString::number(year), "'3'", "'3'", "'4'", "5.5", "2288"};
        for (int w = 1; w <= 4; ++w)
            for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
                // Gives MON_1 to SUN_4, 28 columns. All four weeks are alike, so the checks at the
                // end need only a date's weekday and not its place in the four-week cycle.
                cols << QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w);
                values << (QLatin1String(d) == QLatin1String("SAT")   ? QStringLiteral("'H'")
                           : QLatin1String(d) == QLatin1String("SUN") ? QStringLiteral("'O'")
                                                                      : QStringLiteral("'F'"));
            }
        // Clears STD for all years first, so that the header and periods inserted next are the
        // group's only ones.
        db::Query::run(*company, QStringLiteral("DELETE FROM PGRP_HDR WHERE PAY_GROUP = 'STD'"));
        db::Query::run(*company, QStringLiteral("DELETE FROM PGRP_TRX WHERE PAY_GROUP = 'STD'"));
        db::Query::run(*company, QStringLiteral("INSERT INTO PGRP_HDR (%1) VALUES (%2)").arg(cols.join(','), values.join(',')));
        for (int month = 1; month <= 12; ++month) {
            const QDate start(year, month, 1);
            // For month 3 of 2026 this binds period 202603, start 1 March, middle 15 March and end
            // 31 March. Stepping a month on and a day back finds the right end for February in
            // leap years and for December too.
            db::Query::run(*company,
                           QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                          "VALUES ('STD', :Y, :P, 0, :S, :M, :E)"),
                           {{"Y", year}, {"P", start.toString(QStringLiteral("yyyyMM"))}, {"S", start},
                            {"M", start.addDays(14)}, {"E", start.addMonths(1).addDays(-1)}});
        }
    }

    // The block above has ended, so its database connection is gone before the window logs on.
    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), QString::number(year) + QLatin1String("03"));
    window.setLoginRunner(&login);

    bool saved = false;
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  whenShown([] { return shownTopLevel<employee::TFormEmployee>() != nullptr; },
                            [&] {
                                auto* form = shownTopLevel<employee::TFormEmployee>();
                                form->newRecord();
                                QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditEmpNo")), "C001");
                                QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("DBEditName")), "Calendar Person");
                                form->setEmployeeValue(QStringLiteral("SEX"), QStringLiteral("F"));
                                form->setEmployeeValue(QStringLiteral("DOB"), QDate(1991, 2, 1));
                                saved = form->saveRecord();
                                form->close();
                            });
                  main->runCommand(QStringLiteral("Employee1"));
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    ASSERT_TRUE(saved) << prompt.texts().join(QLatin1Char('|')).toStdString();
    auto company = openCompany(QStringLiteral("ACME"));
    // The formulas came from the pay group, so the save needed none typed.
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT DAYRATE_FMLR_CODE FROM EMPLOYEE WHERE EMP_NO = 'C001'")).asString(),
              QStringLiteral("3"));
    const QDate first(year, 1, 1);
    // One calendar row for each day of the year, 365 or 366, although the logon is for March.
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'C001'")).asInt(),
              first.daysInYear());
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM EMP_OTH WHERE EMP_NO = 'C001'")).asInt(), 1);
    // Each day takes the code of its weekday.
    for (int d = 0; d < 7; ++d) {
        // Seven days in a row from 1 January meet each weekday once. In 2026 that day is a
        // Thursday, so 3 January expects H, 4 January O and the other five F.
        const QDate day = first.addDays(d);
        const QString expected = day.dayOfWeek() == 6 ? "H" : day.dayOfWeek() == 7 ? "O" : "F";
        EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = 'C001' AND [DATE] = :D"),
                                    {{"D", day}})
                      .asString()
                      .trimmed(),
                  expected)
            << day.toString(Qt::ISODate).toStdString();
    }
}

// Parameterised tests run only when their suite is instantiated, which this macro is used for.
VELTO_DB_TEST_SUITE(EmployeeFormWiringTest);

} // namespace
} // namespace velto::test
