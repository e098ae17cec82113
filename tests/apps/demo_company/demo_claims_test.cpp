// The demo's approved claim of D003, paid with the demo month's pay when the
// pay run form processes the month.

#include "demo_claims.h"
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

namespace demo_claims_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoClaimsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }
};

// D003's claim of 86.40 is paid outside CPF: his nett of 2,400.50 (3,000.50
// less CPF 600.00) becomes 2,486.90; the claim is marked as paid.
TEST_P(DemoClaimsTest, ApprovedClaimIsPaidByThePayRunForm)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    app::SeedDemoClaims(db(), months);
    app::SeedDemoClaims(db(), months); // a second call adds nothing
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM MEDICAL")).asInt(), 1);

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
    ASSERT_EQ(form.lastResult().processed, 3) << form.lastResult().windowLines.join(q("|")).toStdString();

    db::Query item(db(), q("SELECT EMPCODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202603' AND CYCLE='E' AND ALLW_DED_CODE='MEDCLM'"));
    QStringList items;
    for (item.open(); !item.eof(); item.next())
        items << item.text(q("EMPCODE")) + q(" ") + item.money(q("AMOUNT")).toString(2);
    EXPECT_EQ(items, QStringList{q("D003 86.40")});
    QStringList nett;
    db::Query h(db(), q("SELECT EMPCODE, CPFEMPEE, NETT_WAGE FROM P_HTRX WHERE PERIOD='202603' AND CYCLE='E' ORDER BY EMPCODE"));
    for (h.open(); !h.eof(); h.next())
        nett << h.text(q("EMPCODE")) + q(" ") + h.money(q("CPFEMPEE")).toString(2) + q(" ") + h.money(q("NETT_WAGE")).toString(2);
    EXPECT_EQ(nett, (QStringList{q("D001 -680.00 2710.00"), q("D002 -930.00 3720.00"), q("D003 -600.00 2486.90")}));
    EXPECT_TRUE(db::Query::scalar(db(), q("SELECT TRANSFER_TO_PAYROLL FROM MEDICAL")).asBool());
}

VELTO_DB_TEST_SUITE(DemoClaimsTest);

} // namespace demo_claims_test
