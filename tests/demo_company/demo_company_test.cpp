// The demo company is one a monthly pay run can pay: with the program's own
// step set its employees are computed, each with the recurring items of the
// month, CPF, SDF and the payment, on both engines.

#include "demo_company.h"
#include "program_start.h"

#include "common/session.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/pay_run.h"
#include "payrun/pay_run_clear.h"
#include "payrun/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company_store.h"
#include "support/db_fixture.h"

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
        db::createMissingTables(db());
        // What a new company starts with.
        db::Query::run(db(), q("INSERT INTO PAYPARA (VERSION) VALUES (:V)"), {{q("V"), shell::ProgramDatabaseVersion()}});
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], COMPANY) VALUES ('2026', 'DEMO COMPANY PTE LTD')"));
    }
};

TEST_P(DemoCompanyTest, MonthlyRunPaysEveryDemoEmployeeWithTheirRecurringItems)
{
    app::AddDemoPayroll(db(), 2026, q("MASTER"));
    app::AddDemoPayroll(db(), 2026, q("MASTER"));   // a second call adds nothing
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 3);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMPSERV WHERE USERID='MASTER'")).asInt(), 3);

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
    // March 2026, the whole month; new employees are paid in cash. CPF at
    // 20 % + 17 % of the wage (all under 55), the total rounded to the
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
    EXPECT_EQ(headers, (QStringList{q("D001 3200.00 3400.00 -680.00 578.00 8.50 2710.00 0.00 2710.00"),
                                    q("D002 4500.00 4650.00 -930.00 791.00 11.25 3720.00 0.00 3720.00"),
                                    q("D003 2800.00 3000.50 -600.00 510.00 7.50 2400.50 0.00 2400.50")}));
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
    app::AddDemoPayroll(db(), 2026, q("MASTER"));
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
    // The nett wages worked out by hand in the test above.
    QStringList nett;
    db::Query h(db(), q("SELECT EMPCODE, NETT_WAGE, CASHAMT FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE"));
    for (h.open(); !h.eof(); h.next())
        nett << h.text(q("EMPCODE")) + q(" ") + h.money(q("NETT_WAGE")).toString(2) + q(" ") + h.money(q("CASHAMT")).toString(2);
    EXPECT_EQ(nett, (QStringList{q("D001 2710.00 2710.00"), q("D002 3720.00 3720.00"), q("D003 2400.50 2400.50")}));
}

VELTO_DB_TEST_SUITE(DemoCompanyTest);

} // namespace demo_company_test
