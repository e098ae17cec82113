#include "employee/bank_payment_mode.h"

#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

class BankPaymentModeTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The pay-record columns this offer reads and writes.
        db().execScript("CREATE TABLE P_HTRX (EMPCODE VARCHAR(12), PERIOD VARCHAR(6), CYCLE VARCHAR(1), "
                        "BANKAMT NUMERIC(19,4), CASHAMT NUMERIC(19,4), CHEQAMT NUMERIC(19,4), NETT_WAGE NUMERIC(19,4));"
                        "CREATE TABLE YTDEMPL (EMPCODE VARCHAR(12), PERIOD VARCHAR(6), CYCLE VARCHAR(1), GRP_C_SHIFT VARCHAR(1))");
        header("E1", "E", 0, 1500, 0);
        header("E1", "S", 0, 0, 200);
        header("E1", "B", 900, 0, 0);
        db::Query::run(db(), "INSERT INTO YTDEMPL VALUES ('E1', '202405', 'E', '1')");
    }

    void header(const char* emp, const char* cycle, int bank, int cash, int cheque)
    {
        db::Query::run(db(), "INSERT INTO P_HTRX VALUES (:E, '202405', :C, :B, :CA, :CH, :N)",
                       {{"E", emp}, {"C", cycle}, {"B", bank}, {"CA", cash}, {"CH", cheque}, {"N", bank + cash + cheque}});
    }

    QString amounts(const char* cycle)
    {
        db::Query q(db(), "SELECT BANKAMT, CASHAMT, CHEQAMT FROM P_HTRX WHERE EMPCODE = 'E1' AND CYCLE = :C");
        q.bind("C", cycle);
        q.open();
        return q.money("BANKAMT").toString(2) + "/" + q.money("CASHAMT").toString(2) + "/" + q.money("CHEQAMT").toString(2);
    }

    PaymentModeContext ctx()
    {
        PaymentModeContext c;
        c.period = "202405";
        c.cycle = "E";
        return c;
    }
};

} // namespace

TEST_P(BankPaymentModeTest, CashAndChequeRecordsTurnIntoBankPayments)
{
    ui::ScriptedPrompt prompt;
    prompt.answerYes("Payment mode in the modify record recorded as CASH/CHEQUE");
    prompt.answerNo("SPECIAL RUN recorded the payment as CASH/CHEQUE payment");
    EXPECT_EQ(OfferBankPaymentMode(db(), "E1", "7171", ctx(), prompt), 1);
    EXPECT_EQ(amounts("E"), "1500.00/0.00/0.00");
    EXPECT_EQ(amounts("S"), "0.00/0.00/200.00");
    EXPECT_EQ(amounts("B"), "900.00/0.00/0.00");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT GRP_C_SHIFT FROM YTDEMPL").asString(), "0");
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

TEST_P(BankPaymentModeTest, NoQuestionForCashBanksLockedPeriodsOrWithoutTheRight)
{
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(OfferBankPaymentMode(db(), "E1", "CHEQ", ctx(), prompt), 0);
    EXPECT_EQ(OfferBankPaymentMode(db(), "E1", "CASH", ctx(), prompt), 0);
    EXPECT_EQ(OfferBankPaymentMode(db(), "E1", "0123", ctx(), prompt), 0);
    PaymentModeContext locked = ctx();
    locked.periodLocked = true;
    EXPECT_EQ(OfferBankPaymentMode(db(), "E1", "7171", locked, prompt), 0);
    PaymentModeContext noRight = ctx();
    noRight.payRecordRight = false;
    EXPECT_EQ(OfferBankPaymentMode(db(), "E1", "7171", noRight, prompt), 0);
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(amounts("E"), "0.00/1500.00/0.00");
}

VELTO_DB_TEST_SUITE(BankPaymentModeTest);
