// The demo company's claim scheme: D001's and D003's claims with their
// entitlement, year-to-date and balance, on the claim form, and the claims
// commands the main window reaches; the month's pay is left as it was.

#include "demo_claims.h"
#include "demo_company.h"
#include "program_start.h"

#include "claims/claim_service.h"
#include "claims/forms/TFormMedical.h"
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
#include "common/commands/forms/command_table.h"
#include "support/db_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_claim_record_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoClaimRecordTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        months = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months, q("MASTER"));
        app::SeedDemoClaims(db(), months);
        app::SeedDemoClaimScheme(db(), months);
        app::SeedDemoClaimScheme(db(), months);   // a second call adds nothing
    }
    claims::ClaimContext context()
    {
        common::UserContext user;
        user.userId = q("MASTER");
        common::PeriodContext period;
        period.editPeriod = months.demoPeriod;
        period.periodYear = months.demoPeriod.left(4);
        period.periodMonth = months.demoPeriod.mid(4, 2).toInt();
        return claims::ClaimContext::make(db(), user, period, {}, {});
    }
    app::DemoMonths months;
};

TEST_P(DemoClaimRecordTest, ClaimsShowEntitlementYearToDateAndBalance)
{
    ASSERT_EQ(months.demoPeriod, q("202603"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM MEDICAL")).asInt(), 3);
    ui::ScriptedPrompt prompt;
    claims::ClaimService service(context(), prompt);
    struct Case {
        const char* emp;
        int claims;
        const char* entitlement;
        const char* ytd;
        const char* balance;
    } cases[] = {
        // Hired February 2023: past three years of service.
        {"D001", 1, "800.00", "120.00", "680.00"},
        // Hired November 2024; the clinic visit of the 3rd and the follow-up.
        {"D003", 2, "500.00", "131.90", "368.10"},
    };
    for (const Case& c : cases) {
        const claims::ClaimSheet sheet = service.load(q(c.emp));
        ASSERT_EQ(sheet.claims.size(), c.claims) << c.emp;
        const claims::ClaimFigures f = service.figures(sheet, sheet.claims.last());
        ASSERT_TRUE(f.computed) << c.emp;
        EXPECT_EQ(f.maxClaim.toString(2), q(c.entitlement)) << c.emp;
        EXPECT_EQ(f.ytdClaim.toString(2), q(c.ytd)) << c.emp;
        EXPECT_EQ(f.balance.toString(2), q(c.balance)) << c.emp;
    }

    claims::TFormMedical form(service, prompt, {});
    form.selectEmployee(q("D003"));
    auto* grid = form.findChild<QTableWidget*>(q("gridClaims"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(form.findChild<QLabel*>(q("lblBalance"))->text(), q("368.10"));
    EXPECT_EQ(form.findChild<QLabel*>(q("lblEntitlement"))->text(), q("500.00"));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

TEST_P(DemoClaimRecordTest, WithoutTheWriteRightNoEntryButtons)
{
    ui::ScriptedPrompt prompt;
    claims::ClaimService service(context(), prompt);
    claims::ClaimFormOptions readOnly;
    readOnly.write = false;
    readOnly.remove = false;
    claims::TFormMedical form(service, prompt, readOnly);
    form.show();
    for (const char* name : {"btnNew", "btnSave", "btnCancel", "btnDelete"}) {
        auto* b = form.findChild<QPushButton*>(q(name));
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->isVisible()) << name;
    }
    claims::TFormMedical writable(service, prompt, {});
    writable.show();
    EXPECT_TRUE(writable.findChild<QPushButton*>(q("btnNew"))->isVisible());
    // The first employee's claims are shown when the form opens.
    EXPECT_EQ(writable.currentEmployee(), q("D001"));
    EXPECT_EQ(writable.findChild<QTableWidget*>(q("gridClaims"))->rowCount(), 1);
}

TEST_P(DemoClaimRecordTest, CommandsAreRegisteredAndTheMonthsPayIsUnchanged)
{
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const char* key : {"MedicalRecord1", "ProcessClaimEntitlement1", "TrainingCourse1", "CourseFeeTable1"})
        EXPECT_TRUE(commands.has(q(key))) << key;

    // The scheme's claims are due with next month's pay: this month still
    // pays D003's first claim only.
    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.DatabaseVersion = shell::ProgramDatabaseVersion();
    session.setPeriod(q("202603"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    payrun::ProgramPayRunSteps steps(db(), prompt);
    payrun::PayRunClearing clearing(prompt);
    payrun::TFormPrdInit form(payrun::PayRunFormContext{session, prompt, steps.steps(), QString(), false, &clearing, &progress});
    form.ProcessPeriod = session.EditPeriod;
    form.ProcessCycle = session.EditCycle;
    form.runLogModal = false;
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    ASSERT_EQ(form.lastResult().processed, 3);
    db::Query item(db(), q("SELECT EMPCODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202603' AND CYCLE='E' AND ALLW_DED_CODE='MEDCLM'"));
    QStringList items;
    for (item.open(); !item.eof(); item.next())
        items << item.text(q("EMPCODE")) + q(" ") + item.money(q("AMOUNT")).toString(2);
    EXPECT_EQ(items, QStringList{q("D003 86.40")});
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM MEDICAL WHERE TRANSFER_TO_PAYROLL = :T"), {{q("T"), true}}).asInt(), 1);
}

VELTO_DB_TEST_SUITE(DemoClaimRecordTest);

} // namespace demo_claim_record_test
