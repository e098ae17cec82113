#include "employee/forms/TFormEmpBank.h"
#include "employee/other_banks.h"
#include "employee/employee_rules.h"

#include "employee/tables.h"
#include "setup/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

class OtherBanksTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerTables();
        setup::registerTables();
        createTables({"EMP_BNK", "OTH_EMP_BNK", "PAY_BANK"});
        db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DBS')");
        db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '501', 'OCBC')");
    }

    void account(const char* bank, const char* ac, double percent, double amount = 0, const char* masterOf = "")
    {
        db::Query::run(db(),
                       "INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, [PERCENT], AMOUNT, BANK_CODE) "
                       "VALUES ('E1', :B, '001', :A, :P, :M, :C)",
                       {{"B", bank}, {"A", ac}, {"P", percent}, {"M", amount}, {"C", masterOf}});
    }

    QStringList cycles()
    {
        QStringList out;
        db::Query q(db(), "SELECT CYCLE FROM EMP_BNK WHERE EMP_CODE = 'E1' ORDER BY BANK_ID, BANK_AC_NO");
        for (q.open(); !q.eof(); q.next())
            out << q.text("CYCLE");
        return out;
    }
};

} // namespace

TEST_P(OtherBanksTest, SplitOfSeventyAndThirtyClosesWithCycles)
{
    account("7339", "222", 30);
    account("7171", "111", 70, 0, "E1");
    OtherBanks rows(db(), "EMP_BNK", "E1");
    ui::ScriptedPrompt prompt;
    TFormEmpBank form(rows, prompt, false, false);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Employee's Other Banks Details");
    EXPECT_EQ(form.grid()->rowCount(), 2);
    EXPECT_EQ(form.grid()->item(0, 2)->text(), "111");
    EXPECT_EQ(form.grid()->item(0, 4)->text(), "70.00");
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(cycles(), (QStringList{"A", "B"}));
}

TEST_P(OtherBanksTest, BadSplitKeepsTheWindowOpenUntilCorrected)
{
    account("7171", "111", 70, 0, "E1");
    account("7339", "222", 20);
    OtherBanks rows(db(), "EMP_BNK", "E1");
    ui::ScriptedPrompt prompt;
    TFormEmpBank form(rows, prompt, false, false);
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompt.texts(), QStringList{"Percent must be 100% !"});

    // The user types 30 into the second row's percentage.
    form.grid()->item(1, 4)->setText("30");
    EXPECT_DOUBLE_EQ(db::Query::scalar(db(), "SELECT [PERCENT] FROM EMP_BNK WHERE BANK_AC_NO = '222'").asDouble(), 30);
    prompt.clear();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(prompt.texts().isEmpty());

    // An amount beside a percentage on one row is refused and not stored.
    form.grid()->item(1, 3)->setText("500");
    EXPECT_EQ(prompt.last(), "Sorry!,select either amount or percentage only !");
    EXPECT_DOUBLE_EQ(db::Query::scalar(db(), "SELECT AMOUNT FROM EMP_BNK WHERE BANK_AC_NO = '222'").asDouble(), 0);
    EXPECT_EQ(form.grid()->item(1, 3)->text(), "0.00");
}

TEST_P(OtherBanksTest, MasterAccountCannotBeDeletedOthersCan)
{
    account("7171", "111", 100, 0, "E1");
    account("7339", "222", 0);
    OtherBanks rows(db(), "EMP_BNK", "E1");
    ui::ScriptedPrompt prompt;
    TFormEmpBank form(rows, prompt, false, false);
    form.show();
    form.grid()->setCurrentCell(0, 0);
    prompt.answer(ui::Button::Yes, "Delete Bank Code 7171");
    QTest::keyClick(form.grid(), Qt::Key_F4);
    EXPECT_EQ(prompt.last(), "Delete Master Bank Account is not allowed ! ");
    EXPECT_EQ(form.grid()->rowCount(), 2);

    form.grid()->setCurrentCell(1, 0);
    prompt.answerNo("Are you sure to delete record ?");
    form.deleteRowByRightClick();
    EXPECT_EQ(form.grid()->rowCount(), 2);
    prompt.answerYes("Are you sure to delete record ?");
    form.deleteRowByRightClick();
    EXPECT_EQ(form.grid()->rowCount(), 1);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = 'E1'").asInt(), 1);
}

TEST_P(OtherBanksTest, NewRowTakesTheEmployeeAndTheBanksBranch)
{
    account("7171", "111", 100, 0, "E1");
    OtherBanks rows(db(), "EMP_BNK", "E1");
    ui::ScriptedPrompt prompt;
    TFormEmpBank form(rows, prompt, false, false);
    form.show();
    form.addRowByDoubleClick();
    ASSERT_EQ(form.grid()->rowCount(), 2);
    const int r = form.grid()->item(0, 0)->text().isEmpty() ? 0 : 1;
    form.grid()->item(r, 0)->setText("7339");
    db::Query q(db(), "SELECT * FROM EMP_BNK WHERE BANK_ID = '7339'");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text("EMP_CODE"), "E1");
    EXPECT_EQ(q.text("BANK_BRANCH"), "501");

    const int r2 = form.grid()->item(0, 0)->text() == "7339" ? 0 : 1;
    form.grid()->item(r2, 0)->setText("9999");
    EXPECT_EQ(prompt.last(), "Invalid Bank code 9999");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_BNK WHERE BANK_ID = '9999'").asInt(), 0);
}

TEST_P(OtherBanksTest, EmptySrsListClosesAndReadOnlyGridRefusesEdits)
{
    OtherBanks srs(db(), "OTH_EMP_BNK", "E1");
    ui::ScriptedPrompt prompt;
    TFormEmpBank form(srs, prompt, true, false);
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(prompt.texts(), QStringList{"No Bank record found!"});
    form.addRowByDoubleClick();
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM OTH_EMP_BNK").asInt(), 0);

    OtherBanks empty(db(), "EMP_BNK", "E1");
    TFormEmpBank form2(empty, prompt, false, false);
    form2.show();
    prompt.clear();
    EXPECT_FALSE(form2.close());
    EXPECT_EQ(prompt.texts(), (QStringList{"Employee must have at least a bank !", "Percent must be 100%!"}));
    EXPECT_THROW({ OtherBanks bad(db(), "EMPLOYEE; DROP", "E1"); }, EmployeeError);
}

TEST_P(OtherBanksTest, OffshoreLayoutShowsTheBeneficiaryColumns)
{
    account("7171", "111", 100, 0, "E1");
    OtherBanks rows(db(), "EMP_BNK", "E1");
    ui::ScriptedPrompt prompt;
    TFormEmpBank form(rows, prompt, false, true);
    QStringList headers;
    for (int c = 0; c < form.grid()->columnCount(); ++c)
        headers << form.grid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{" BANK_ID", "BANK_BRANCH", "BENEFICIARY NAME", "BENEFICIARY BANK_AC_NO",
                                    "BENEFICIARY BANK NAME", "BENEFICIARY BANK BRANCH", "Allotment$", "PERCENT"}));
}

VELTO_DB_TEST_SUITE(OtherBanksTest);
