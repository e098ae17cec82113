// The demo's bank allotment: D002's month paid from the pay-run form
// ("Process Payroll" > "Pay Record") carries one allotment row per account
// of his, on both engines.

#include "demo_allotment.h"
#include "demo_company.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace demo_allotment_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoAllotmentTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }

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

TEST_P(DemoAllotmentTest, PayRecordRunWritesTheAllotmentRowsOfD002)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    app::SeedDemoBankAllotment(db(), months);
    app::SeedDemoBankAllotment(db(), months);   // a second call adds nothing
    EXPECT_EQ(column(q("SELECT ALLOW_CODE, AMT FROM EMP_ALW WHERE EMP_NO='D002' AND ALLOW_CODE='$ALLOT'")),
              QStringList{q("$ALLOT -500")});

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
    TFormPrdInit form(PayRunFormContext{session, prompt, steps.steps(), QString(), false, &clearing, &progress, nullptr, {}});
    form.ProcessPeriod = session.EditPeriod;
    form.ProcessCycle = session.EditCycle;
    form.runLogModal = false;
    form.show();
    QPushButton* start = form.findChild<QPushButton*>(q("BitBtn2"));
    ASSERT_TRUE(start);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(form.lastResult().processed, 3) << form.lastResult().windowLines.join(q("|")).toStdString();
    ASSERT_EQ(form.lastResult().failed, 0);

    // D002: 4,500.00 + meal 150.00 = 4,650.00 of CPF wage, CPF 930.00 +
    // 791.00 as before; the allotment of 500.00, a "$" deduction, is taken
    // off the gross (4,150.00) and leaves 4,650.00 - 500.00 - 930.00 =
    // 3,220.00 for his salary account, while 300.00 and 200.00 go to the
    // other two (his salary account's row allots nothing).
    EXPECT_EQ(column(q("SELECT EMPCODE, GROSS_WAGE, CPFEMPEE, NETT_WAGE, BANKAMT FROM P_HTRX WHERE PERIOD='202603' "
                       "AND CYCLE='E' AND EMPCODE='D002'")),
              QStringList{q("D002 4150 -930 3220 3220")});
    EXPECT_EQ(column(q("SELECT T.EMPCODE, T.PERIOD, T.CYCLE, B.BANK_AC_NO, T.BANK_AMT FROM BANKTRX T "
                       "JOIN EMP_BNK B ON B.TRXID = T.TRXID ORDER BY T.TRXID")),
              (QStringList{q("D002 202603 E 501234567001 0"), q("D002 202603 E 0279876543 300"),
                           q("D002 202603 E 3519876543 200")}));
    EXPECT_EQ(column(q("SELECT MSG FROM ERRORLOG")), QStringList());
}

VELTO_DB_TEST_SUITE(DemoAllotmentTest);

} // namespace demo_allotment_test
