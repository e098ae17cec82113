/*
 * Runs RunCpfReturn on three seeded employees with a canned dialog answer and checks which
 * employees, totals and allowance sums reach the printer for each variant. The data goes from the
 * rows of SetUp through the command to RecordingPrinter, whose fields hold the last print. The
 * session's CpfReturnFlag has to be on while the callbacks run and off again once the command has
 * returned or thrown.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "platform/db/query.h"
#include "shell/main/forms/cpf_return_session.h"

using namespace velto;
using namespace velto::shell;

namespace {

// Keeps what the report form would print from.
class RecordingPrinter : public CpfReturnPrinter {
public:
    // Reads both datasets to their end at once and keeps plain copies, so the checks need no open
    // dataset later. The lists are emptied first: a test that prints several times sees the last
    // return, while prints goes on counting.
    void print(const CpfReturnData& d) override
    {
        ++prints;
        variant = d.variantText;
        month = d.monthTitle;
        fwlInterest = d.fwlInterest;
        cpfInterest = d.cpfInterest;
        fwl = d.fwl;
        duplex = d.duplex;
        employees.clear();
        totals.clear();
        codes.clear();
        for (; !d.employees->eof(); d.employees->next()) {
            employees << d.employees->text("EMPCODE");
            totals << d.employees->money("TOTAL_CPF").toString(2);
        }
        for (; !d.allowances->eof(); d.allowances->next())
            codes << d.allowances->text("EMPCODE") + ":" + d.allowances->text("ALLW_DED_CODE") + "="
                    + d.allowances->money("AMOUNT").toString(2);
    }
    int prints = 0;
    QString variant, month;
    Money fwlInterest, cpfInterest, fwl;
    bool duplex = false;
    QStringList employees, totals, codes;
};

class CpfReturnCommandTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        createTables({"PAYPARA"});
        // The cancel test reads BOOLEAN5 back from this row, so it has to exist before a command
        // runs.
        db::Query::run(db(), "INSERT INTO PAYPARA (MIN_PASSWORD) VALUES (8)");
        db().execScript(
            "CREATE TABLE P_HTRX (PERIOD VARCHAR(6), CYCLE VARCHAR(1), EMPCODE VARCHAR(12), BASIC NUMERIC(19,4), "
            "CPFEMPEE NUMERIC(19,4), CPFEMPER NUMERIC(19,4), GROSS_WAGE NUMERIC(19,4), CPF_WAGE NUMERIC(19,4), "
            "NETT_WAGE NUMERIC(19,4), VOLCPFER NUMERIC(19,4), VOLCPFEE NUMERIC(19,4), TOTAL_CPF NUMERIC(19,4), "
            "ANLV_BAL NUMERIC(19,4));"
            "CREATE TABLE YTDEMPL (PERIOD VARCHAR(6), CYCLE VARCHAR(1), EMPCODE VARCHAR(12), CPFOWWAGE NUMERIC(19,4), "
            "CPFAWWAGE NUMERIC(19,4));"
            "CREATE TABLE P_DTRXAW (PERIOD VARCHAR(6), EMPCODE VARCHAR(12), ALLW_DED_CODE VARCHAR(8), AMOUNT NUMERIC(19,4))");
        // Replaces the administrator set by the base class; the employees below are added for U1.
        session().UserId = "U1";
        session().EditPeriod = "202405";
        addEmployee({"E1", "Zed"}, {"U1"});
        addEmployee({"E2", "Abel"}, {"U1"});
        addEmployee({"E3", "Mid"}, {"U1"});
        // Makes the three orders differ: by number E1, E2, E3, by fund account E1, E3, E2 and by
        // name E2, E3, E1. A sort that is ignored or mixed up therefore shows.
        db::Query::run(db(), "UPDATE EMPLOYEE SET FUND_AC_NO = CASE EMP_NO WHEN 'E1' THEN 'S100' WHEN 'E2' THEN 'S300' "
                             "ELSE 'S200' END");
        // E1: ordinary CPF; E2: voluntary only; E3: MSO balance, no CPF.
        pay("E1", 200, 170, 0, 0, 370, 0);
        pay("E2", 0, 0, 50, 25, 0, 0);
        pay("E3", 0, 0, 0, 0, 0, 12.5);
        // The two May amounts of E1 add up to 120.50 under one code; the 999 of April must stay
        // out of the May return.
        db::Query::run(db(), "INSERT INTO P_DTRXAW VALUES ('202405', 'E1', 'TRANS', 100), ('202405', 'E1', 'TRANS', 20.5), "
                             "('202405', 'E3', 'MEAL', 7), ('202404', 'E1', 'TRANS', 999)");
    }

    // Stores the total as given and does not add it up, so the caller passes 370 for 200 + 170. E2
    // keeps a total of 0 beside voluntary amounts of 50 and 25, which lets a test tell the two
    // sources apart.
    void pay(const char* emp, double ee, double er, double volEr, double volEe, double total, double anlv)
    {
        db::Query::run(db(), "INSERT INTO P_HTRX VALUES ('202405', 'M', :E, 1000, :EE, :ER, 1000, 1000, 800, :VR, :VE, :T, :A)",
                       {{"E", emp}, {"EE", ee}, {"ER", er}, {"VR", volEr}, {"VE", volEe}, {"T", total}, {"A", anlv}});
        db::Query::run(db(), "INSERT INTO YTDEMPL VALUES ('202405', 'M', :E, 1000, 0)", {{"E", emp}});
    }

    // The dialog is a callback that answers r at once, so no form is needed. The refresh and
    // dialog callbacks both check the flag from inside the command, where the test body could not
    // see it.
    bool run(CpfReturnVariant v, CpfReturnDialogResult r)
    {
        return RunCpfReturn(
            db(), session(), printer,
            [this] {
                ++refreshes;
                EXPECT_TRUE(session().CpfReturnFlag);
            },
            v,
            [&](bool) {
                EXPECT_TRUE(session().CpfReturnFlag);
                return r;
            });
    }

    // Amounts are text here and the command parses them. In these tests sort -1 lists by employee
    // number, 0 by fund account number and 1 by name.
    CpfReturnDialogResult ok(int sort = -1)
    {
        CpfReturnDialogResult r;
        r.sort = sort;
        r.cpfInterest = "1.5";
        r.fwlInterest = "0";
        r.fwl = "120.25";
        r.excludeFwl = false;
        return r;
    }

    RecordingPrinter printer;
    int refreshes = 0;
};

TEST_P(CpfReturnCommandTest, VariantsTakeTheirTotalsAndEmployees)
{
    ASSERT_TRUE(run(CpfReturnVariant::Ordinary, ok()));
    EXPECT_EQ(printer.variant, QString());
    EXPECT_EQ(printer.month, QStringLiteral(" MAY 2024"));
    EXPECT_EQ(printer.employees, (QStringList{"E1", "E2", "E3"}));
    EXPECT_EQ(printer.totals, (QStringList{"370.00", "0.00", "0.00"}));
    EXPECT_EQ(printer.codes, (QStringList{"E1:TRANS=120.50", "E3:MEAL=7.00"}));
    // raw() counts ten-thousandths: 1.5 is 15000 and 120.25 is 1202500.
    EXPECT_EQ(printer.cpfInterest.raw(), 15000);
    EXPECT_EQ(printer.fwl.raw(), 1202500);
    EXPECT_EQ(printer.fwlInterest.raw(), 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(session().CpfReturnFlag);

    ASSERT_TRUE(run(CpfReturnVariant::Mso, ok()));
    EXPECT_EQ(printer.variant, QStringLiteral("MSO"));
    EXPECT_EQ(printer.employees, QStringList{"E3"});
    // The MSO total comes from ANLV_BAL, where E3 alone has a balance.
    EXPECT_EQ(printer.totals, QStringList{"12.50"});

    // Employees without a category must still be found: E2 is listed with 50 + 25 = 75.00.
    db::Query::run(db(), "UPDATE EMPLOYEE SET CATEGORY = NULL");
    ASSERT_TRUE(run(CpfReturnVariant::Voluntary, ok()));
    EXPECT_EQ(printer.variant, QStringLiteral("VOL"));
    EXPECT_EQ(printer.employees, QStringList{"E2"});
    EXPECT_EQ(printer.totals, QStringList{"75.00"});

    // After the MSO return the ordinary one is ordinary again.
    ASSERT_TRUE(run(CpfReturnVariant::Ordinary, ok()));
    EXPECT_EQ(printer.totals, (QStringList{"370.00", "0.00", "0.00"}));
}

TEST_P(CpfReturnCommandTest, SortAndCustomerFilter)
{
    ASSERT_TRUE(run(CpfReturnVariant::Ordinary, ok(1)));
    EXPECT_EQ(printer.employees, (QStringList{"E2", "E3", "E1"}));   // Abel, Mid, Zed
    ASSERT_TRUE(run(CpfReturnVariant::Ordinary, ok(0)));
    EXPECT_EQ(printer.employees, (QStringList{"E1", "E3", "E2"}));   // S100, S200, S300

    session().customer = common::CustomerProfile({.customerId = "HOLVANE_DRIMSEK"});
    ASSERT_TRUE(run(CpfReturnVariant::Ordinary, ok()));
    // Under this customer the list keeps E1, the one employee whose TOTAL_CPF is above zero.
    EXPECT_EQ(printer.employees, QStringList{"E1"});
    EXPECT_EQ(printer.codes, (QStringList{"E1:TRANS=120.50", "E3:MEAL=7.00"}));   // the per-code query keeps them
}

TEST_P(CpfReturnCommandTest, CancelStoresTheFwlChoiceAndPrintsNothing)
{
    CpfReturnDialogResult r = ok();
    r.cancelled = true;
    r.excludeFwl = true;
    EXPECT_FALSE(run(CpfReturnVariant::Ordinary, r));
    EXPECT_EQ(printer.prints, 0);
    EXPECT_EQ(refreshes, 0);
    // The choice is stored although the command returns false.
    EXPECT_TRUE(db::Query::scalar(db(), "SELECT BOOLEAN5 FROM PAYPARA").asBool());
    EXPECT_FALSE(session().CpfReturnFlag);

    r = ok();
    r.cpfInterest = "abc";
    EXPECT_THROW(run(CpfReturnVariant::Ordinary, r), velto::InputError);
    EXPECT_EQ(printer.prints, 0);
    EXPECT_FALSE(session().CpfReturnFlag);
    // The cancelled run left true here, so false shows that the choice is written before the bad
    // amount raises InputError.
    EXPECT_FALSE(db::Query::scalar(db(), "SELECT BOOLEAN5 FROM PAYPARA").asBool());
}

VELTO_DB_TEST_SUITE(CpfReturnCommandTest);

} // namespace
