// The demo company, built as company creation builds a company and then
// given its payroll: a complete set-up (pay group header, periods and
// calendar, pay types with their hours, the year's levy classes, codes,
// banks), three employees with valid identity numbers and bank accounts,
// and a paid month. Its next month is paid with the program's step set, a
// new employee typed into the employee form with the form's defaults is
// paid in that run, and the pay table the demo prints is the run's figures,
// on both engines.

#include "demo_company.h"
#include "demo_overtime.h"
#include "program_start.h"

#include "common/values/nric.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "employee/forms/TFormEmployee.h"
#include "employee/levy_classes.h"
#include "employee/pay_group_calendar.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/pay_run.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace demo_company_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoCompanyTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        // The company as company creation makes it: the catalogue, the seed
        // rows and the upgrade chain.
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }

    // Made on 15 March 2026: February is paid, March is the demo month.
    void addDemo() { app::AddDemoPayroll(db(), app::DemoMonthsOf(QDate(2026, 3, 15)), q("MASTER")); }

    qint64 count(const QString& sql) { return db::Query::scalar(db(), sql).asInt(); }

    QStringList column(const QString& sql)
    {
        QStringList out;
        db::Query r(db(), sql);
        for (r.open(); !r.eof(); r.next()) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i)
                cells << r.value(i).asString().trimmed();
            out << cells.join(q(" "));
        }
        return out;
    }
};

TEST(DemoMonths, TheMonthBeforeTheDemoMonthIsPaidInTheSameYear)
{
    struct Case {
        QDate today;
        const char* paid;
        const char* demo;
    };
    const Case cases[] = {
        {QDate(2026, 3, 15), "202602", "202603"},
        {QDate(2026, 12, 31), "202611", "202612"},
        {QDate(2026, 2, 1), "202601", "202602"},
        // January has no month before it in the year: February is shown.
        {QDate(2027, 1, 10), "202701", "202702"},
    };
    for (const Case& c : cases) {
        const app::DemoMonths m = app::DemoMonthsOf(c.today);
        EXPECT_EQ(m.year, c.today.year());
        EXPECT_EQ(m.paidPeriod, q(c.paid)) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(m.demoPeriod, q(c.demo)) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST_P(DemoCompanyTest, SetUpIsCompleteAndTheMonthBeforeIsPaid)
{
    addDemo();
    addDemo();   // a second call adds nothing
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPLOYEE")), 3);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPSERV WHERE USERID='MASTER'")), 3);

    // The standard pay group: a header for the year and the year before,
    // twelve periods each with their working days, a day calendar.
    EXPECT_EQ(column(q("SELECT PAY_GROUP, [YEAR], DAILR_RATE_FORMULA, NPL_FORMULA, OT_FORMULA, DAY_WORKPERWEEK, "
                       "HOUR_WORKPERYEAR, MON_1, SAT_1, SUN_4 FROM PGRP_HDR ORDER BY [YEAR]")),
              (QStringList{q("STD 2025 3 3 4 5 2080 F O O"), q("STD 2026 3 3 4 5 2080 F O O")}));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP='STD' AND [YEAR]=2026 AND WORK_DAY1 > 0 "
                      "AND WORK_DAY2 > 0")),
              12);
    EXPECT_EQ(column(q("SELECT PERIOD, START_DATE, END_DATE, WORK_DAY1 + WORK_DAY2 FROM PGRP_TRX "
                       "WHERE PAY_GROUP='STD' AND PERIOD='202603'")),
              QStringList{q("202603 2026-03-01 2026-03-31 22")});
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP='STD' AND [YEAR]='2026'")), 365);

    // Every pay type of the employee form's list has its daily hours.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PPARA_DR WHERE [YEAR]='2026' AND DAILY_HOUR=8 AND DAY_DESC IN "
                      "('SN','SE','D1','D2','D3','D4','D5','D6','D7','D8','HR1','HR2','HR3','HR4','HR5')")),
              15);
    // The levy classes of the year, as the employee form lists them.
    const employee::LevyClassList levies = employee::LevyClassList::load(db(), 2026);
    EXPECT_FALSE(levies.classes().isEmpty());
    EXPECT_TRUE(levies.find(q("SPASS")).has_value());
    // The levy rows in force, as company creation writes them: 37 classes,
    // 70 rows; the classes abolished before 2026 are not among them, the
    // construction and process classes of workers from the non-traditional
    // sources are. The daily rate is the monthly levy x 12 / 365 taken up to
    // the cent: S Pass 650 gives 21.37 (21.3699), CW1 300 gives 9.87 (9.8630).
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR]='2026'")), 70);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM (SELECT DISTINCT [CLASS] FROM FW_LEVY WHERE [YEAR]='2026') K")), 37);
    for (const char* cls : {"CW3", "CW4", "PROCWV-S", "PROCWV-U", "SPASS_2"})
        EXPECT_FALSE(levies.find(QLatin1String(cls)).has_value()) << cls;
    for (const char* cls : {"CWNTS-S", "CWNTS-U", "PRCNTS-S", "PRCNTS-U"})
        EXPECT_TRUE(levies.find(QLatin1String(cls)).has_value()) << cls;
    const QString rates = q("SELECT PERIOD_PART, MAX_PER_MTH, DAILY_RATE FROM FW_LEVY WHERE [CLASS]='%1' AND [YEAR]='2026' "
                            "AND CATEGORY='FWL' ORDER BY PERIOD_PART");
    EXPECT_EQ(column(rates.arg(q("SPASS"))), (QStringList{q("1 650 21.37"), q("2 650 21.37")}));
    EXPECT_EQ(column(rates.arg(q("CW1"))), (QStringList{q("1 300 9.87"), q("2 300 9.87")}));
    EXPECT_EQ(column(rates.arg(q("CWNTS-U"))), (QStringList{q("1 900 29.59"), q("2 900 29.59")}));
    // Every demo employee is on a class in force.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPLOYEE E WHERE NOT EXISTS (SELECT 1 FROM FW_LEVY L "
                      "WHERE L.[YEAR]='2026' AND L.[CLASS]=E.FUND_LEVY)")),
              0);

    // The employees: codes that exist, valid identity numbers, bank
    // accounts of banks that exist, a calendar of the year.
    EXPECT_EQ(column(q("SELECT E.EMP_NO, E.PAY_TYPE, E.PAY_GROUP, E.DIVISION_CODE, E.DEPARTMENT_CODE, E.CATEGORY_CODE, "
                       "B.BANK_ID, B.BANK_AC_NO, B.[PERCENT] FROM EMPLOYEE E JOIN EMP_BNK B ON B.EMP_CODE = E.EMP_NO "
                       "ORDER BY E.EMP_NO")),
              (QStringList{q("D001 SN STD CORP FIN MGR 7171 0271234567 100"),
                           q("D002 SN STD OPS SAL STAFF 7339 501234567001 100"),
                           q("D003 SN STD OPS ADM STAFF 7375 3511234567 100")}));
    for (const char* category : {"DIV", "DEP", "CAT"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE E WHERE NOT EXISTS (SELECT 1 FROM CODE C "
                                       "WHERE C.CATEGORY='%1' AND C.[CODE]=E.%2)")
                            .arg(QLatin1String(category),
                                 QLatin1String(category == QLatin1String("DIV")   ? "DIVISION_CODE"
                                               : category == QLatin1String("DEP") ? "DEPARTMENT_CODE"
                                                                                   : "CATEGORY_CODE"))),
                  0)
            << category;
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMPLOYEE E WHERE NOT EXISTS (SELECT 1 FROM PAY_BANK P "
                      "WHERE P.BANK_ID=E.BANK_ID AND P.BANK_BRANCH=E.BANK_BRANCH_CODE)")),
              0);
    ui::ScriptedPrompt prompt;
    for (const QString& nric : column(q("SELECT NEW_IC FROM EMPLOYEE ORDER BY EMP_NO"))) {
        QString digits, letter, normalised;
        EXPECT_TRUE(common::ValidateNric(nric, digits, letter, normalised, prompt)) << nric.toStdString();
        // The stored number carries its computed check letter (given as ".Z").
        EXPECT_EQ(normalised + letter.mid(1), nric);
    }
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMP_CLD WHERE [DATE] >= '2026-03-01' AND [DATE] <= '2026-03-31' "
                      "AND WORKCODE='F'")),
              3 * 22);

    // February is paid: one monthly record each, paid into the bank.
    EXPECT_EQ(column(q("SELECT EMPCODE, GROSS_WAGE, NETT_WAGE, BANKAMT, CASHAMT FROM P_HTRX "
                       "WHERE PERIOD='202602' AND CYCLE='E' ORDER BY EMPCODE")),
              (QStringList{q("D001 3400 2710 2710 0"), q("D002 4650 3720 3720 0"), q("D003 3000.5 2400.5 2400.5 0")}));
}

TEST_P(DemoCompanyTest, MonthlyRunPaysEveryDemoEmployeeWithTheirRecurringItems)
{
    addDemo();

    PayRunSession session;
    session.userId = q("MASTER");
    session.sessionYear = q("2026");
    session.leaveYear = q("2026");
    session.programVersion = shell::ProgramDatabaseVersion();
    PayRunOptions options;
    options.period = q("202603");
    options.runCode = q("E");
    options.runYear = 2026;
    options.processDescription = q(" - [Process :  ]");
    options.employeeCodes = app::DemoEmployeeCodes();
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    ProgramPayRunSteps steps(db(), prompt);
    const PayRunResult r = runPayroll(db(), session, options, steps.steps(), prompt, progress);

    EXPECT_EQ(r.processed, 3) << r.windowLines.join(q("|")).toStdString();
    EXPECT_EQ(r.failed, 0) << (r.failures.isEmpty() ? std::string() : r.failures.first().message.toStdString());
    // March 2026, the whole month, paid into the employees' accounts. CPF
    // at 20 % + 17 % of the wage (all under 55), the total rounded to the
    // dollar and the employee's share down to the dollar; SDF 0.25 % of the
    // wage up to 4,500.00.
    // D001: 3,200.00 + transport 200.00 = 3,400.00; CPF 1,258.00 = 680.00 +
    //       578.00; SDF 8.50; nett 3,400.00 - union 10.00 - 680.00 = 2,710.00.
    // D002: 4,500.00 + meal 150.00 = 4,650.00; CPF 1,720.50 -> 1,721.00 =
    //       930.00 + 791.00; SDF on 4,500.00 = 11.25; nett 3,720.00.
    // D003: 2,800.00 + 120.50 + 80.00 = 3,000.50; CPF 1,110.19 -> 1,110.00;
    //       employee 600.10 -> 600.00, employer 510.00; SDF 7.50125 -> 7.50;
    //       nett 2,400.50.
    QStringList headers;
    db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE"));
    for (h.open(); !h.eof(); h.next()) {
        QStringList line{h.text(q("EMPCODE"))};
        for (const char* c : {"BASIC", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "SDF", "NETT_WAGE", "BANKAMT", "CASHAMT"})
            line << h.money(q(c)).toString(2);
        headers << line.join(q(" "));
    }
    EXPECT_EQ(headers, (QStringList{q("D001 3200.00 3400.00 -680.00 578.00 8.50 2710.00 2710.00 0.00"),
                                    q("D002 4500.00 4650.00 -930.00 791.00 11.25 3720.00 3720.00 0.00"),
                                    q("D003 2800.00 3000.50 -600.00 510.00 7.50 2400.50 2400.50 0.00")}));
    QStringList rows;
    db::Query d(db(), q("SELECT EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202603' AND CYCLE='E' "
                        "ORDER BY EMPCODE, ALLW_DED_CODE"));
    for (d.open(); !d.eof(); d.next())
        rows << d.text(q("EMPCODE")) + q(" ") + d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2);
    EXPECT_EQ(rows, (QStringList{q("D001 TRANS 200.00"), q("D001 UNION -10.00"), q("D002 MEAL 150.00"),
                                 q("D003 MEAL 80.00"), q("D003 TRANS 120.50")}));
}

// The same month from the pay-run form, as the user starts it from the main
// window: the form picks the user's employees and runs them with the
// program's step set.
TEST_P(DemoCompanyTest, PayRunFormPaysTheDemoEmployees)
{
    addDemo();
    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.DatabaseVersion = shell::ProgramDatabaseVersion();
    session.setPeriod(q("202603"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    ProgramPayRunSteps steps(db(), prompt);
    PayRunClearing clearing(prompt);
    TFormPrdInit form(PayRunFormContext{session, prompt, steps.steps(), QString(), false, &clearing, &progress});
    form.ProcessPeriod = session.EditPeriod;
    form.ProcessCycle = session.EditCycle;
    form.runLogModal = false;
    form.show();
    QPushButton* start = form.findChild<QPushButton*>(q("BitBtn2"));
    ASSERT_TRUE(start);
    QTest::mouseClick(start, Qt::LeftButton);

    EXPECT_EQ(form.lastOptions().employeeCodes, app::DemoEmployeeCodes());
    EXPECT_EQ(form.lastResult().processed, 3) << form.lastResult().windowLines.join(q("|")).toStdString();
    EXPECT_EQ(form.lastResult().failed, 0);
    // The nett wages worked out by hand in the test above, paid to the bank.
    QStringList nett;
    db::Query h(db(), q("SELECT EMPCODE, NETT_WAGE, BANKAMT FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE"));
    for (h.open(); !h.eof(); h.next())
        nett << h.text(q("EMPCODE")) + q(" ") + h.money(q("NETT_WAGE")).toString(2) + q(" ") + h.money(q("BANKAMT")).toString(2);
    EXPECT_EQ(nett, (QStringList{q("D001 2710.00 2710.00"), q("D002 3720.00 3720.00"), q("D003 2400.50 2400.50")}));
}

// What the demo prints without a display: the run of the demo month and
// its table, to the cent, and the same again when the demo is run again.
TEST_P(DemoCompanyTest, DemoMonthIsPaidAndPrintedAsATable)
{
    addDemo();
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    for (int time = 1; time <= 2; ++time) {
        const QList<app::DemoPayLine> lines = app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
        EXPECT_EQ(app::FormatPayTable(q("202603"), lines),
                  q("Monthly pay run of 03/2026\n"
                    "Employee Name                          Gross   CPF employee   CPF employer       SDF         Nett\n"
                    "D001     ALICE TAN                  3,400.00         680.00         578.00      8.50     2,710.00\n"
                    "D002     BALA KUMAR                 4,650.00         930.00         791.00     11.25     3,720.00\n"
                    "D003     CHLOE LIM                  3,000.50         600.00         510.00      7.50     2,400.50\n"
                    "Total    3 employees               11,050.50       2,210.00       1,879.00     27.25     8,830.50\n"))
            << "run " << time;
    }
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E'")), 3);
}

// D001's increment, owed from 15 February and paid from March: the March
// run pays the second half of February as back pay beside the new salary.
TEST_P(DemoCompanyTest, IncrementOwedFromThePaidMonthIsBackPaidInTheDemoMonth)
{
    addDemo();
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::SeedDemoBackPay(db(), months);
    app::SeedDemoBackPay(db(), months);   // a second call adds nothing
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE='D001' AND CODE='INC'")), 1);
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const QList<app::DemoPayLine> lines = app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    QStringList items;
    db::Query d(db(), q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202603' AND CYCLE='E' AND EMPCODE='D001' "
                        "ORDER BY ALLW_DED_CODE"));
    for (d.open(); !d.eof(); d.next())
        items << d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2);
    // 10 of February's working days from the 16th at 300.00 / 26 (11.5385)
    // a day; the new salary 3,500.00 in March.
    EXPECT_EQ(items.join(q(" | ")).toStdString(), "BACK 115.39 | TRANS 200.00 | UNION -10.00");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().empNo, q("D001"));
    EXPECT_EQ(lines.first().gross.toString(2).toStdString(), "3815.39");
}

// The demo's no-pay leave: D002's approved day of 2 March (the month's
// first working day) lies in March's leave cut-off window and is deducted
// at 4,500.00 / 26 = 173.08 by the run of the month; the others are paid
// as before.
TEST_P(DemoCompanyTest, NoPayLeaveDayOfTheDemoIsDeductedInTheDemoMonth)
{
    addDemo();
    app::AddDemoNoPayLeave(db(), app::DemoMonthsOf(QDate(2026, 3, 15)));
    app::AddDemoNoPayLeave(db(), app::DemoMonthsOf(QDate(2026, 3, 15)));   // made once
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE='D002'")), 1);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP='LEAVE' AND [YEAR]=2026")), 12);
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const QList<app::DemoPayLine> lines = app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    ASSERT_EQ(lines.size(), 3);

    QStringList noPay;
    db::Query d(db(), q("SELECT EMPCODE, NPL_DAY_TYPE, FREQUENCY, RATE, AMOUNT FROM P_DTRXND WHERE PERIOD='202603' "
                        "AND CYCLE='E' AND FREQUENCY<>0 ORDER BY EMPCODE, NPL_DAY_TYPE"));
    for (d.open(); !d.eof(); d.next())
        noPay << d.text(q("EMPCODE")) + q(" ") + d.text(q("NPL_DAY_TYPE")) + q(" ") + d.money(q("FREQUENCY")).toString(2) + q(" ")
                + d.money(q("RATE")).toString(2) + q(" ") + d.money(q("AMOUNT")).toString(2);
    EXPECT_EQ(noPay, QStringList{q("D002 NPL Day-C 1.00 173.08 -173.08")});
    QStringList headers;
    db::Query h(db(), q("SELECT EMPCODE, NPL_AMT, TOTAL_NPL FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE"));
    for (h.open(); !h.eof(); h.next())
        headers << h.text(q("EMPCODE")) + q(" ") + h.money(q("NPL_AMT")).toString(2) + q(" ") + h.money(q("TOTAL_NPL")).toString(2);
    EXPECT_EQ(headers, (QStringList{q("D001 0.00 0.00"), q("D002 -173.08 -173.08"), q("D003 0.00 0.00")}));
    EXPECT_EQ(column(q("SELECT PAYPERIOD, PAYCYCLE, C_L_TYPE FROM LEAV_TRX WHERE EMPCODE='D002'")), QStringList{q("202603 E C")});
    EXPECT_EQ(lines[0].nett, Money::fromCents(271000));
    EXPECT_EQ(lines[2].nett, Money::fromCents(240050));
}

// A new employee typed into the employee form of the demo company, with
// the form's defaults for everything but the person, the hire date and the
// salary, is paid in the next run with the demo employees.
TEST_P(DemoCompanyTest, NewEmployeeFromTheFormIsPaidInTheNextRun)
{
    addDemo();
    employee::EmployeeFormContext ctx;
    ctx.user.userId = q("MASTER");
    ctx.user.hideWage = q("N");
    ctx.period.editPeriod = q("202603");
    ctx.period.periodYear = q("2026");
    ctx.period.periodMonth = 3;
    ctx.period.companyCode = q("DEMO");
    ctx.formState = q("NORMAL");
    ctx.masterUserId = q("MASTER");
    ui::ScriptedPrompt prompt;
    employee::SetupPayGroupCalendar calendar(db());
    {
        employee::TFormEmployee form(db(), prompt, ctx, 1, employee::StandardEmployeePages(), &calendar);
        form.show();
        // The demo's pay type is one of the form's list.
        ASSERT_TRUE(form.gotoEmployee(q("D001")));
        auto* payType = form.findChild<QComboBox*>(q("DBLookupCombo1"));
        ASSERT_TRUE(payType);
        EXPECT_EQ(payType->currentText(), q("SN"));

        ASSERT_TRUE(form.newRecord()) << prompt.texts().join('|').toStdString();
        // The form's defaults: the standard pay group and its terms.
        EXPECT_EQ(form.employeeValue(q("PAY_GROUP")).asString(), q("STD"));
        EXPECT_EQ(form.employeeValue(q("PAY_TYPE")).asString(), q("SN"));
        EXPECT_EQ(form.employeeValue(q("DAYRATE_FMLR_CODE")).asString(), q("3"));
        EXPECT_EQ(form.employeeValue(q("HRS_WORK_PERYEAR")).asDouble(), 2080.0);
        QTest::keyClicks(form.findChild<QLineEdit*>(q("DBEditEmpNo")), q("D004"));
        QTest::keyClicks(form.findChild<QLineEdit*>(q("DBEditName")), q("DEVI RAJ"));
        QTest::keyClicks(form.findChild<QLineEdit*>(q("DBEditNRIC")), q("S9034567B"));
        form.setEmployeeValue(q("DOB"), QDate(1990, 6, 15));
        // The form asks for the sex of a new employee.
        auto* sex = form.findChild<QComboBox*>(q("wwDBComboBox5"));
        ASSERT_TRUE(sex);
        sex->setCurrentIndex(sex->findText(q("Female")));
        emit sex->activated(sex->currentIndex());
        form.setEmployeeValue(q("HIRED_DATE"), QDate(2026, 2, 2));
        auto* salary = form.findChild<QLineEdit*>(q("DBEditOldSalary"));
        ASSERT_TRUE(salary);
        salary->clear();
        QTest::keyClicks(salary, q("2750.50"));
        ASSERT_TRUE(form.saveRecord()) << prompt.texts().join('|').toStdString();
        form.close();
    }
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO='D004' AND [DATE] >= '2026-03-01' "
                      "AND [DATE] <= '2026-03-31' AND WORKCODE='F'")),
              22);

    ui::CountingProgress progress;
    const QList<app::DemoPayLine> lines = app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    ASSERT_EQ(lines.size(), 4);
    // The whole month at 2,750.50; CPF 37 % = 1,017.685 -> 1,018.00, the
    // employee's 20 % = 550.10 -> 550.00, the employer's 468.00; SDF
    // 6.87625 -> 6.88; nett 2,750.50 - 550.00 = 2,200.50.
    db::Query h(db(), q("SELECT BASIC, GROSS_WAGE, CPFEMPEE, CPFEMPER, SDF, NETT_WAGE, CASHAMT FROM P_HTRX "
                        "WHERE EMPCODE='D004' AND PERIOD='202603' AND CYCLE='E'"));
    h.open();
    ASSERT_FALSE(h.eof());
    QStringList figures;
    for (const char* c : {"BASIC", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "SDF", "NETT_WAGE", "CASHAMT"})
        figures << h.money(q(c)).toString(2);
    EXPECT_EQ(figures.join(q(" ")), q("2750.50 2750.50 -550.00 468.00 6.88 2200.50 2200.50"));
    EXPECT_EQ(lines.last().empNo, q("D004"));
    EXPECT_EQ(lines.last().cpfEmployee, Money::fromCents(55000));
}

// The demo's overtime, shift and rest-day set-up and D003's overtime hours
// in the demo month, paid by the demo month's run. The OT rate is taken on
// the salary capped at 2,500.00: 1.5 x 12 x 2,500 / 2,080 = 21.63 an hour
// for 10 hours (216.30), 2 x 12 x 2,500 / 2,080 = 28.85 for 4 (115.40).
// D003: 3,000.50 + 331.70 = 3,332.20; CPF 37 % = 1,232.914 -> 1,233.00,
// the employee's 20 % = 666.44 -> 666.00, the employer's 567.00; SDF
// 8.3305 -> 8.33; nett 3,332.20 - 666.00 = 2,666.20. The others are paid
// as before, with empty overtime, shift and rest-day rows.
TEST_P(DemoCompanyTest, OvertimeOfTheDemoMonthIsPaid)
{
    addDemo();
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::SeedDemoOvertime(db(), months);
    app::SeedDemoOvertime(db(), months);   // a second call adds nothing
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PPARA_OT WHERE [YEAR]='2026'")), 2);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_DTRXOT")), 2);

    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const QList<app::DemoPayLine> lines = app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(column(q("SELECT EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OTHRS, OTRATE, OTAMT FROM P_DTRXOT "
                       "WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE, OTTYPE")).join(q("|")).toStdString(),
              (QStringList{q("D001 1 OT 1.5 1.5 0 21.63 0"), q("D001 2 OT 2.0 2 0 28.85 0"),
                           q("D002 1 OT 1.5 1.5 0 21.63 0"), q("D002 2 OT 2.0 2 0 28.85 0"),
                           q("D003 1 OT 1.5 1.5 10 21.63 216.3"), q("D003 2 OT 2.0 2 4 28.85 115.4")}).join(q("|")).toStdString());
    EXPECT_EQ(column(q("SELECT EMPCODE, SHIFT_DESC, SHIFT_RATE, SHIFT_NO, SHIFTAMT FROM P_DTRXSF "
                       "WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE")).join(q("|")).toStdString(),
              "D001 NIGHT 15 0 0|D002 NIGHT 15 0 0|D003 NIGHT 15 0 0");
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM P_DTRXRD WHERE PERIOD='202603' AND CYCLE='E' AND RESTDAY_TYPE='1.0DPH' "
                      "AND FREQUENCY=0 AND AMOUNT=0")),
              3);
    QStringList headers;
    db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE"));
    for (h.open(); !h.eof(); h.next()) {
        QStringList line{h.text(q("EMPCODE"))};
        for (const char* c : {"OTAMT", "GROSS_WAGE", "CPFEMPEE", "CPFEMPER", "SDF", "NETT_WAGE"})
            line << h.money(q(c)).toString(2);
        headers << line.join(q(" "));
    }
    EXPECT_EQ(headers.join(q("|")).toStdString(),
              "D001 0.00 3400.00 -680.00 578.00 8.50 2710.00|D002 0.00 4650.00 -930.00 791.00 11.25 3720.00|"
              "D003 331.70 3332.20 -666.00 567.00 8.33 2666.20");
    EXPECT_EQ(column(q("SELECT MSG FROM ERRORLOG")).join(q("|")).toStdString(), "");
}

VELTO_DB_TEST_SUITE(DemoCompanyTest);

} // namespace demo_company_test
