// The move to the new Citibank and Standard Chartered bank codes: the seed
// rows, who is moved and counted, and the dialog's messages.

#include "employee/bank_code_conversion.h"
#include "employee/forms/TFrmNewHSBC.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

class BankCodeConversionTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "EMP_BNK", "CODE", "PAY_BANK", "AUDITDET", "AUDITDTL"});
        session.Db = &db();
        session.UserId = QStringLiteral("ADMIN");
        session.setPeriod(QStringLiteral("202612"));
    }
    void TearDown() override
    {
        session.closeDataSets();
        DbTest::TearDown();
    }

    void addEmployee(const char* no, const char* bank, QDate lastPaid = QDate(), bool visible = true)
    {
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, BANK_ID, LAST_PAYMENT_DATE) VALUES (:E, :E, :B, :L)",
                       {{"E", QString::fromLatin1(no)}, {"B", QString::fromLatin1(bank)},
                        {"L", lastPaid.isValid() ? db::Value(lastPaid) : db::Value()}});
        if (visible)
            db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')", {{"E", QString::fromLatin1(no)}});
    }
    void addAccount(const char* no, const char* bank, const char* account)
    {
        db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO) VALUES (:E, :B, :A)",
                       {{"E", QString::fromLatin1(no)}, {"B", QString::fromLatin1(bank)}, {"A", QString::fromLatin1(account)}});
    }
    QString bankOf(const char* no)
    {
        return db::Query::scalar(db(), "SELECT BANK_ID FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", QString::fromLatin1(no)}})
            .asString()
            .trimmed();
    }
    qint64 scalar(const QString& sql) { return db::Query::scalar(db(), sql).asInt(); }

    common::Session session;
};

} // namespace

TEST_P(BankCodeConversionTest, MovesTheUsersStaffAndCountsThoseStillPaid)
{
    addEmployee("C1", "7214");
    addEmployee("C2", "7214", QDate(2019, 4, 1));
    addEmployee("C3", "7214", QDate(2019, 3, 31));   // left before April 2019: moved, not counted
    addEmployee("C4", "7214", QDate(), false);        // not the user's: untouched
    addEmployee("S1", "7144");
    addAccount("C1", "7214", "111");
    addAccount("C1", "7214", "222");
    addAccount("C1", "7171", "333");

    BankCodeConversion service(db(), session.auditTablesSource(), session.userContext(), session.periodContext(),
                               session.filterContext());
    ui::CountingProgress progress;
    service.replaceEmployeeBankId("7214", "9201", progress);
    EXPECT_EQ(service.processed(), 2);
    for (const char* moved : {"C1", "C2", "C3"})
        EXPECT_EQ(bankOf(moved), "9201") << moved;
    EXPECT_EQ(bankOf("C4"), "7214");
    EXPECT_EQ(bankOf("S1"), "7144");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = 'C1' AND BANK_ID = '9201'"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = 'C1' AND BANK_ID = '7171'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Change of Bank Code'"), 3);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT OLD_VALUE FROM AUDITDTL WHERE FIELD = 'BANK_ID' ORDER BY ID").asString().trimmed(),
              "7214");

    // A rerun finds nobody left at the old code.
    service.resetCount();
    service.replaceEmployeeBankId("7214", "9201", progress);
    EXPECT_EQ(service.processed(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AUDITDET"), 3);
}

TEST_P(BankCodeConversionTest, SeedRowsAreWrittenOnceAndUpdatedInPlace)
{
    db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME, BK_ADDR1) VALUES ('9201', '001', 'Old', 'Kept')");
    BankCodeConversion service(db(), session.auditTablesSource(), session.userContext(), session.periodContext(),
                               session.filterContext());
    for (int pass = 0; pass < 2; ++pass) {
        service.setupCitibankCodes();
        service.setupScbCodes();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '9201'"), 23);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '7214'"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '9496'"), 48);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'BIC'"), 3);
    db::Query q(db(), "SELECT BANK_NAME, BK_ADDR1 FROM PAY_BANK WHERE BANK_ID = '9201' AND BANK_BRANCH = '001'");
    q.open();
    EXPECT_EQ(q.text("BANK_NAME").trimmed(), "Citibank Singapore Limited Shenton Way - IB");
    EXPECT_EQ(q.text("BK_ADDR1").trimmed(), "Kept");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT APY_MSG FROM CODE WHERE CATEGORY = 'BIC' AND CODE = '9496'").asString().trimmed(),
              "SCBLSGSGXXX");
}

TEST_P(BankCodeConversionTest, DialogAsksAndReportsTheRunningCount)
{
    addEmployee("C1", "7214");
    addEmployee("S1", "7144");
    addEmployee("S2", "7144");
    ui::ScriptedPrompt prompt;
    TFrmNewHSBC form(session, prompt);

    EXPECT_FALSE(form.btnProcessClick());
    EXPECT_EQ(prompt.last(), "Please select an operation to perform !");

    form.SetupScb->setChecked(true);
    prompt.answerYes("Confirm to Proceed the Change ?");
    EXPECT_TRUE(form.btnProcessClick());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = '9496'"), 48);
    EXPECT_FALSE(prompt.anyContains("Update Bank Code Completed!"));

    form.SetupScb->setChecked(false);
    form.MoveCitibank->setChecked(true);
    form.MoveScb->setChecked(true);
    prompt.answerNo("Confirm to Proceed the Change ?");
    EXPECT_FALSE(form.btnProcessClick());
    EXPECT_EQ(bankOf("C1"), "7214");

    prompt.clear();
    prompt.answerYes("Confirm to Proceed the Change ?");
    EXPECT_TRUE(form.btnProcessClick());
    // The second message counts both moves.
    const QString tail = QStringLiteral("\n\rThis count does not include staff resigned before 01/04/2019.");
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Update Bank Code Completed!. Processed Records : 1") + tail));
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Update Bank Code Completed!. Processed Records : 3") + tail));
    EXPECT_EQ(bankOf("S2"), "9496");
}

VELTO_DB_TEST_SUITE(BankCodeConversionTest);
