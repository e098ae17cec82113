// The bank split rows and the listings printed from them, on both engines:
// the account shares of the bank file's rule, the cheque, cash and zero
// rows, the user's own rows, hide-wage, the note and coin breakdown, the
// bank, cheque and cash listings and the net pay summary by channel.

#include "register_fixture.h"
#include "support/qt_print.h"

#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/bank/bank_listing.h"
#include "reports/bank/bank_split.h"
#include "reports/bank/net_pay_summary.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* t) { return QString::fromLatin1(t); }

// ---- notes and coins ---------------------------------------------------------

TEST(CashBreakdown, GreedyFromTheHundredDollarNote)
{
    // $100, $50, $10, $5, $2, $1, 50c, 20c, 10c, 5c, 1c.
    const struct {
        // Amounts are held as text so that fractions of a cent, such as 10.0155, reach mm()
        // exactly as written and not through a double.
        const char* amount;
        // One count per denomination, in the order of the list above: index 0 is the $100 note,
        // index 10 the 1c coin. 187.88 gives 1x100, 1x50, 3x10, 1x5 and 1x2 for the dollars, then
        // 50c, 20c, 10c, 5c and three 1c for the 88 cents.
        std::array<qint64, 11> counts;
    } cases[] = {
        {"187.88", {1, 1, 3, 1, 1, 0, 1, 1, 1, 1, 3}},
        {"10.0155", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"0.0049", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"0.0050", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"-30.00", {0, 0, -3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"399.99", {3, 1, 4, 1, 2, 0, 1, 2, 0, 1, 4}},
    };
    // The amount is rounded to whole cents before it is split: 10.0155 becomes 10.02 and leaves
    // two 1c coins, 0.0049 gives nothing and 0.0050 one cent. A negative amount keeps its sign in
    // the counts, so -30.00 is minus three $10 notes.
    for (const auto& c : cases)
        EXPECT_EQ(reports::BreakDownCash(mm(c.amount)).counts, c.counts) << c.amount;
}

// Checks the breakdown backwards: value() must turn the counts into the amount again, whatever the
// single counts are.
TEST(CashBreakdown, WholeCentsAddUpToTheAmount)
{
    // Only whole-cent amounts can make the round trip. An amount like 10.0155 would come back as
    // 10.02, since the rounding happens before the split.
    for (const char* a : {"0.01", "0.04", "1.99", "2.22", "17.77", "1234.56", "-88.88", "99999.99"})
        EXPECT_EQ(reports::BreakDownCash(mm(a)).value(), mm(a)) << a;
}

TEST(PaymentMode, ByPaymentModeCode)
{
    // A code other than 0 decides by itself, so 2 and 3 give cash and 1 and 4 cheque although the
    // bank id 7171 names a real bank. With code 0 the bank id decides: the ids CASH and CHEQ stand
    // for themselves and 7171 gives BANK. The tested codes 5 and 9 both end as TT.
    EXPECT_EQ(reports::PaymentModeOf(true, 2, q("7171")), q("CASH"));
    EXPECT_EQ(reports::PaymentModeOf(true, 3, q("7171")), q("CASH"));
    EXPECT_EQ(reports::PaymentModeOf(true, 1, q("7171")), q("CHEQ"));
    EXPECT_EQ(reports::PaymentModeOf(true, 4, q("7171")), q("CHEQ"));
    EXPECT_EQ(reports::PaymentModeOf(true, 0, q("CASH")), q("CASH"));
    EXPECT_EQ(reports::PaymentModeOf(true, 0, q("CHEQ")), q("CHEQ"));
    EXPECT_EQ(reports::PaymentModeOf(true, 0, q("7171")), q("BANK"));
    EXPECT_EQ(reports::PaymentModeOf(true, 5, q("7171")), q("TT"));
    EXPECT_EQ(reports::PaymentModeOf(true, 9, q("7171")), q("TT"));
    // With the first argument false the code is ignored: 2 would otherwise mean cash, yet the
    // answer is an empty string.
    EXPECT_EQ(reports::PaymentModeOf(false, 2, q("7171")), QString());
}

// ---- the split ----------------------------------------------------------------

class BankSplitTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        reports::EnsureBankSplitTable(db());
        // The builders file their rows under this user id, and rows() reads them back by the same
        // id, so the two must agree.
        session_.user.userId = q("ADMIN");
        // With "T" the employees marked as hidden stay out of the split.
        // HiddenWagesStayOutOfEverySplit switches this to "N" to see them again.
        session_.user.hideWage = q("T");
        session_.period.editPeriod = q("202003");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
    }
    // A second account of the employee; the main account is the one whose
    // BANK_CODE is the employee's number.
    // The net pay summary of the month's end-of-month run, by the first
    // grouping only.
    static reports::NetPaySummaryOptions endMonthSummary()
    {
        // Tests that need more, such as the subtotals of the first grouping, set it on the
        // returned copy.
        reports::NetPaySummaryOptions o;
        o.period = QStringLiteral("202003");
        o.cycle.itemText = QStringLiteral("End Month");
        o.group2 = QStringLiteral("NA");
        return o;
    }
    // Stores one account with its share rule: a percentage, a fixed amount, or both zero. The main
    // account is the one that receives what the other accounts leave over.
    void setAccount(const QString& emp, const QString& bank, const QString& ac, const char* percent, const char* amount,
                    bool main)
    {
        // The same employee and account number is removed first, so a test can give the account
        // passed to addEmployee() a new rule without ending up with two rows for it. Only these
        // two values are compared, not the bank.
        db::Query::run(db(), q("DELETE FROM EMP_BNK WHERE EMP_CODE = :E AND BANK_AC_NO = :A"), {{"E", emp}, {"A", ac}});
        // PERCENT is a reserved word in some SQL dialects, hence the brackets around the column
        // name.
        db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE, [PERCENT], AMOUNT, "
                               "CYCLE) VALUES (:E, :B, '001', :A, :C, :P, :M, '')"),
                       {{"E", emp}, {"B", bank}, {"A", ac}, {"C", main ? emp : QString()}, {"P", mm(percent)}, {"M", mm(amount)}});
    }
    // A pay run that goes to the bank in full: basic, nett and bank carry the same amount, and no
    // cheque or cash part is set. The default run "E" is the one that choices() selects with "End
    // Month".
    void payBank(const QString& emp, const char* amount, const QString& cycle = q("E"))
    {
        RegisterPay p;
        p.emp = emp;
        p.cycle = cycle;
        p.basic = amount;
        p.nett = amount;
        p.bank = amount;
        addPay(p);
    }
    // The item text picks the pay runs that are added up. A text that matches another set of runs
    // changes the amounts, as TheRunsOfTheChoice shows.
    reports::BankSplitChoices choices(const char* item = "End Month")
    {
        reports::BankSplitChoices c;
        c.period = q("202003");
        c.cycle.itemText = q(item);
        return c;
    }
    // Rebuilds the user's rows in EMP_BKDS from the pay of the chosen runs. A test may call it
    // repeatedly, because each build replaces the rows of the one before. An Error raised by the
    // split passes through to the caller.
    reports::BankSplitResult build(reports::BankListingKind kind, const reports::BankSplitChoices& c)
    {
        ui::CountingProgress progress;
        return reports::BuildBankSplit(db(), session_, kind, c, prompt_, progress);
    }
    // "EMPCODE BANK_ID BANK_AC_NO AMOUNT" of the user's rows.
    QStringList rows(const QString& user = q("ADMIN"))
    {
        // The query sorts by all four printed columns, so the list can be compared as a whole
        // whatever order the rows were written in.
        QStringList out;
        db::Query r(db(), q("SELECT EMPCODE, BANK_ID, BANK_AC_NO, AMOUNT FROM EMP_BKDS WHERE USERID = :U "
                            "ORDER BY EMPCODE, BANK_ID, BANK_AC_NO, AMOUNT"));
        r.bind(q("U"), user);
        // Amounts are printed with two decimals. A row without an account number leaves an empty
        // field in the join, which is why the expected cash texts have two blanks before the
        // amount, as in "E001 CASH  100.00".
        for (r.open(); !r.eof(); r.next())
            out << QStringList{r.text(q("EMPCODE")), r.text(q("BANK_ID")), r.text(q("BANK_AC_NO")),
                               r.money(q("AMOUNT")).toString(2)}
                       .join(QLatin1Char(' '));
        return out;
    }

    // Passed to every builder and listing of a test. A test that needs another user setting or
    // customer profile changes it between two builds.
    reports::ReportSession session_;
    ui::ScriptedPrompt prompt_;
};

TEST_P(BankSplitTest, PercentagesTheMainAccountTakesTheRest)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    // Account 111, the one given to addEmployee(), is stored again as a 60% account that is not
    // the main one; the second account takes over that part.
    setAccount(q("E001"), q("7171"), q("111"), "60", "0", false);
    setAccount(q("E001"), q("7339"), q("222"), "40", "0", true);
    payBank(q("E001"), "1000.05");
    const reports::BankSplitResult r = build(reports::BankListingKind::Bank, choices());
    EXPECT_EQ(r.rows, 2);
    // 60% of 1000.05 is 600.03. The main account gets 1000.05 - 600.03 = 400.02, so the two rows
    // add up to the bank amount to the cent.
    EXPECT_EQ(rows(), (QStringList{q("E001 7171 111 600.03"), q("E001 7339 222 400.02")}));
}

TEST_P(BankSplitTest, FixedAmountAndTheRest)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    // The main account has neither percentage nor fixed amount and lives on the rest alone:
    // 1000.00 - 300.00 = 700.00.
    setAccount(q("E001"), q("7171"), q("111"), "0", "0", true);
    setAccount(q("E001"), q("7339"), q("222"), "0", "300", false);
    payBank(q("E001"), "1000.00");
    build(reports::BankListingKind::Bank, choices());
    EXPECT_EQ(rows(), (QStringList{q("E001 7171 111 700.00"), q("E001 7339 222 300.00")}));
}

TEST_P(BankSplitTest, FixedAmountAboveTheBankAmountStopsTheRun)
{
    // E000 has a valid split and is handled before E001, so that there is a written row to look
    // for after the run has stopped.
    addEmployee(q("E000"), q("AARON"), q("D1"), q("7171"), q("000"));
    payBank(q("E000"), "50.00");
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    // The fixed amount of 1200 is more than the 1000.00 that goes to the bank, which is what
    // raises the error.
    setAccount(q("E001"), q("7339"), q("222"), "0", "1200", false);
    payBank(q("E001"), "1000.00");
    // The error is caught here and not only expected, because its text, with the employee number
    // in it, is part of the check. FAIL() reports a build that runs through.
    try {
        build(reports::BankListingKind::Bank, choices());
        FAIL() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Employee #E001 Fixed Amount cannot greater than nett wages!"));
    }
    // The rows written before the stop stay for the listing.
    EXPECT_EQ(rows(), QStringList{q("E000 7171 000 50.00")});
}

TEST_P(BankSplitTest, NoShareRowsWithoutABankAmountOrAnAccount)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    setAccount(q("E001"), q("7339"), q("222"), "0", "300", false);
    // The whole pay is cash and the bank amount stays unset. The fixed amount of 300 exceeds it,
    // but neither a share row nor the stop for fixed amounts above the bank amount follows.
    RegisterPay p;
    p.emp = q("E001");
    p.basic = "100.00";
    p.nett = "100.00";
    p.cash = "100.00";
    addPay(p);
    addEmployee(q("E002"), q("BOB LIM"), q("D1"), q("7171"), q("333"));
    // Takes away every account of E002, so that his bank amount of 500.00 has no row to go to.
    db::Query::run(db(), q("DELETE FROM EMP_BNK WHERE EMP_CODE = 'E002'"));
    payBank(q("E002"), "500.00");
    build(reports::BankListingKind::Bank, choices());
    // E001's fixed amount is not paid out of a zero bank amount; his cash
    // has its own row. E002 has no account to be paid into.
    EXPECT_EQ(rows(), QStringList{q("E001 CASH  100.00")});
}

TEST_P(BankSplitTest, ChequeNumbersOfTheRunsAndCashCounts)
{
    addEmployee(q("E004"), q("DAVID NG"), q("D2"), q("CHEQ"), QString());
    // Two runs of the same month with the same parts, so that "Full Month" has something to merge.
    for (const char* cycle : {"M", "E"}) {
        RegisterPay p;
        p.emp = q("E004");
        p.cycle = q(cycle);
        p.basic = "300.00";
        p.nett = "300.00";
        p.cheque = "250.00";
        p.cash = "50.00";
        addPay(p);
    }
    // Each run gets its own cheque number. The split joins both, separated by a comma, in the
    // account number column of the one cheque row.
    db::Query::run(db(), q("UPDATE P_HTRX SET CHEQNO = CASE WHEN CYCLE = 'M' THEN 12345 ELSE 12346 END WHERE EMPCODE = 'E004'"));
    build(reports::BankListingKind::Cheque, choices("Full Month"));
    // The runs are summed per channel: cheque 250.00 + 250.00 = 500.00 and cash 50.00 + 50.00 =
    // 100.00. The cash row is written although the build was asked for the cheque kind.
    EXPECT_EQ(rows(), (QStringList{q("E004 CASH  100.00"), q("E004 CHEQ 12345,12346 500.00")}));
    db::Query c(db(), q("SELECT MNY100, MNY50, MNY10, MNY1C FROM EMP_BKDS WHERE BANK_ID = 'CASH'"));
    c.open();
    ASSERT_FALSE(c.eof());
    // The notes are counted on the summed cash: 100.00 is one $100 note, where a count per run
    // would give two $50 notes.
    EXPECT_EQ(c.integer(q("MNY100")), 1);
    EXPECT_EQ(c.integer(q("MNY50")), 0);
    EXPECT_EQ(c.integer(q("MNY10")), 0);
}

TEST_P(BankSplitTest, TheRunsOfTheChoice)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    // The four amounts use different digits, so each total shows which runs went into it: 123.00
    // can only be M, S and B.
    payBank(q("E001"), "100.00", q("M"));
    payBank(q("E001"), "20.00", q("S"));
    payBank(q("E001"), "3.00", q("B"));
    payBank(q("E001"), "4000.00", q("E"));
    reports::BankSplitChoices c = choices("Mid Month");
    build(reports::BankListingKind::Bank, c);
    EXPECT_EQ(rows(), QStringList{q("E001 7171 111 100.00")});
    // The special and bonus flags add their runs to the chosen item: 100.00, then 120.00 with S,
    // then 123.00 with B as well.
    c.cycle.special = true;
    build(reports::BankListingKind::Bank, c);
    EXPECT_EQ(rows(), QStringList{q("E001 7171 111 120.00")});
    c.cycle.bonus = true;
    build(reports::BankListingKind::Bank, c);
    EXPECT_EQ(rows(), QStringList{q("E001 7171 111 123.00")});
    // The blank at the end belongs to the item text. This item takes the bonus run alone, without
    // the flag being set.
    build(reports::BankListingKind::Bank, choices("Bonus Period "));
    EXPECT_EQ(rows(), QStringList{q("E001 7171 111 3.00")});
    build(reports::BankListingKind::Bank, choices("Full Month"));
    EXPECT_EQ(rows(), QStringList{q("E001 7171 111 4123.00")});
}

TEST_P(BankSplitTest, ZeroRowsByPaymentModeWithIncludeZero)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    addEmployee(q("E002"), q("BOB LIM"), q("D1"), q("7339"), q("222"));
    addPay({q("E001")});
    addPay({q("E002")});
    // GRP_C_SHIFT holds the payment mode code of the month. It decides which row a pay without
    // amounts gets: 5 gives a TT row without an account, 0 the employee's own bank and account.
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT) VALUES ('E001', '202003', 'E', 5)"));
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT) VALUES ('E002', '202003', 'E', 0)"));
    reports::BankSplitChoices c = choices();
    build(reports::BankListingKind::Bank, c);
    EXPECT_TRUE(rows().isEmpty());
    // Without this flag a zero pay leaves no row at all, as the build before shows.
    c.includeZero = true;
    build(reports::BankListingKind::Bank, c);
    EXPECT_EQ(rows(), (QStringList{q("E001 TT  0.00"), q("E002 7339 222 0.00")}));
}

TEST_P(BankSplitTest, ARebuildEmptiesOnlyTheUsersRows)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    payBank(q("E001"), "10.00");
    // Leftover rows are planted so that the rebuild has something to remove. The row of OTHER must
    // survive it, since several users keep their rows in the same table.
    for (const char* user : {"OTHER", "ADMIN", ""})
        db::Query::run(db(), q("INSERT INTO EMP_BKDS (USERID, EMPCODE, BANK_ID, BANK_AC_NO, AMOUNT) VALUES (:U, 'OLD', '7171', "
                               "'9', 1)"),
                       {{"U", q(user)}});
    build(reports::BankListingKind::Bank, choices());
    EXPECT_EQ(rows(), QStringList{q("E001 7171 111 10.00")});
    EXPECT_EQ(rows(q("OTHER")), QStringList{q("OLD 7171 9 1.00")});
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMP_BKDS WHERE USERID = ''")).asInt(), 0);
}

TEST_P(BankSplitTest, HiddenWagesStayOutOfEverySplit)
{
    // The last argument marks the employee as hidden. It takes effect only together with the
    // user's own hideWage setting of "T".
    addEmployee(q("E005"), q("ERIC HIDDEN"), q("D1"), q("7171"), q("555"), QDate(2015, 1, 5), QDate(), q("T"));
    payBank(q("E005"), "9999.99");
    addItem(q("E005"), q("UNION"), "-25.00");
    // The account for the deduction: CHAR11 is the bank and CHAR13 the account number, as the row
    // "E005 7339 777 25.00" below shows.
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, CHAR11, CHAR12, CHAR13) VALUES ('E005', '7339', '001', '777')"));
    // Names the pay item that BuildDeductionSplit() pays out. The item is stored as -25.00 and
    // appears in the split as a payment of 25.00.
    session_.customer = common::CustomerProfile({.customId1Value = q("UNION")});
    build(reports::BankListingKind::Bank, choices());
    EXPECT_TRUE(rows().isEmpty());
    ui::CountingProgress progress;
    reports::BuildDeductionSplit(db(), session_, choices(), progress);
    EXPECT_TRUE(rows().isEmpty());
    session_.user.hideWage = q("N");
    build(reports::BankListingKind::Bank, choices());
    EXPECT_EQ(rows(), QStringList{q("E005 7171 555 9999.99")});
    reports::BuildDeductionSplit(db(), session_, choices(), progress);
    // Only the deduction row is left: this builder also replaces the user's rows, including the
    // 9999.99 that the bank split has just written.
    EXPECT_EQ(rows(), QStringList{q("E005 7339 777 25.00")});
}

TEST_P(BankSplitTest, CashKindWritesNegativeShares)
{
    addEmployee(q("E003"), q("CAROL ONG"), q("D2"), q("CASH"), QString());
    RegisterPay p;
    p.emp = q("E003");
    p.basic = "-30.00";
    p.nett = "-30.00";
    // The negative amount sits in the bank part, while the employee's bank id is CASH. The row
    // therefore goes to cash without a cash amount in the pay.
    p.bank = "-30.00";
    addPay(p);
    build(reports::BankListingKind::Bank, choices());
    EXPECT_TRUE(rows().isEmpty());
    reports::BankSplitChoices c = choices();
    c.includeZero = true;
    build(reports::BankListingKind::Cash, c);
    EXPECT_EQ(rows(), QStringList{q("E003 CASH  -30.00")});
    // The note counts follow the sign of the amount: -30.00 is stored as minus three $10 notes.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT MNY10 FROM EMP_BKDS WHERE USERID = 'ADMIN'")).asInt(), -3);
}

TEST_P(BankSplitTest, ANegativeBankAmountPaysNoFixedAmount)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("CASH"), QString());
    // A fixed amount of 300 against a bank amount of -50.00. The build must neither pay it out nor
    // stop with the fixed amount error.
    setAccount(q("E001"), q("7339"), q("222"), "0", "300", false);
    RegisterPay p;
    p.emp = q("E001");
    p.basic = p.nett = p.bank = "-50.00";
    addPay(p);
    build(reports::BankListingKind::Bank, choices());
    EXPECT_TRUE(rows().isEmpty());
    reports::BankSplitChoices c = choices();
    c.includeZero = true;
    build(reports::BankListingKind::Cash, c);
    // The full -50.00 stands in the cash row; a 300.00 paid to account 222 would have pushed it to
    // -350.00.
    EXPECT_EQ(rows(), QStringList{q("E001 CASH  -50.00")});
}

// ---- the listings ----------------------------------------------------------------

TEST_P(BankSplitTest, BankListingOneLinePerAccountInBankAndBranchGroups)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    addEmployee(q("E002"), q("BOB LIM"), q("D1"), q("7339"), q("222"));
    db::Query::run(db(), q("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DEVELOPMENT BANK')"));
    db::Query::run(db(), q("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '001', 'OCBC')"));
    // The rows are written straight into the split table, so the listing is tested without the
    // builder. E001 has two rows for one account from different runs; the TT and CASH rows must
    // stay out of the bank listing.
    for (const auto& [emp, bank, ac, amount, cycle] :
         {std::tuple{"E001", "7171", "111", "100.10", "E"}, std::tuple{"E001", "7171", "111", "0.90", "M"},
          std::tuple{"E002", "7339", "222", "55.55", ""}, std::tuple{"E002", "TT", "", "9.00", ""},
          std::tuple{"E002", "CASH", "", "3.00", ""}})
        db::Query::run(db(), q("INSERT INTO EMP_BKDS (USERID, EMPCODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, CYCLE, [PERCENT], AMOUNT) "
                               "VALUES ('ADMIN', :E, :B, '001', :A, :C, 50, :M)"),
                       {{"E", q(emp)}, {"B", q(bank)}, {"A", q(ac)}, {"C", q(cycle)}, {"M", mm(amount)}});
    reports::BankListingOptions o;
    o.period = q("202003");
    o.branchSubtotal = o.bankSubtotal = true;
    o.printPercentage = true;
    const report::Document doc = report::layout(reports::PrepareBankListing(db(), session_, o));
    // The two rows of account 111 become one line: 100.10 + 0.90 = 101.00, and their percentages
    // 50 + 50 = 100. The grand total is 101.00 + 55.55 = 156.55, without the 9.00 of TT and the
    // 3.00 of cash.
    EXPECT_EQ(doc.textsOf(q("AMOUNT")), (QStringList{q("101.00"), q("55.55")}));
    EXPECT_EQ(doc.textsOf(q("PCT")), (QStringList{q("( 100 %)"), q("( 50 %)")}));
    // The heading printed for bank 7171 is not the BANK_NAME stored for it above.
    EXPECT_EQ(doc.textsOf(q("bankName")), (QStringList{q("DBS BANK"), q("OCBC")}));
    EXPECT_EQ(doc.textsOf(q("bankTotal")), (QStringList{q("101.00"), q("55.55")}));
    EXPECT_EQ(doc.textsOf(q("grandTotal")), QStringList{q("156.55")});
    EXPECT_EQ(doc.pages.first().textsOf(q("title")), QStringList{q("BANK REPORT FOR THE MONTH OF MARCH 2020")});
    EXPECT_EQ(doc.pageCount(), 2);   // a page per bank

    // The foreign-currency listing: the same lines, no groups.
    o.kind = reports::BankListingKind::ForeignCurrency;
    // The subtotal options are still switched on from the first listing; this kind prints no bank
    // groups in spite of them.
    const report::Document f = report::layout(reports::PrepareBankListing(db(), session_, o));
    EXPECT_EQ(f.textsOf(q("AMOUNT")), (QStringList{q("101.00"), q("55.55")}));
    EXPECT_TRUE(f.textsOf(q("bankName")).isEmpty());
    EXPECT_EQ(f.pageCount(), 1);
    o.kind = reports::BankListingKind::TT;
    EXPECT_EQ(report::layout(reports::PrepareBankListing(db(), session_, o)).textsOf(q("AMOUNT")), QStringList{q("9.00")});
}

TEST_P(BankSplitTest, CashListingFromTheSplit)
{
    addEmployee(q("E003"), q("CAROL ONG"), q("D2"), q("CASH"), QString());
    addEmployee(q("E004"), q("DAVID NG"), q("D2"), q("CHEQ"), QString());
    RegisterPay c;
    c.emp = q("E003");
    c.basic = c.nett = c.cash = "187.88";
    addPay(c);
    RegisterPay d;
    d.emp = q("E004");
    d.basic = d.nett = "60.00";
    // The cash and cheque parts have fractions of a cent but add up to the nett pay of 60.00. The
    // cash is listed as 10.02, in line with its one $10 note and two 1c coins.
    d.cash = "10.0155";
    d.cheque = "49.9845";
    addPay(d);
    build(reports::BankListingKind::Cash, choices());
    reports::BankListingOptions o;
    o.kind = reports::BankListingKind::Cash;
    o.period = q("202003");
    const report::Document doc = report::layout(reports::PrepareCashListing(db(), session_, o));
    EXPECT_EQ(doc.textsOf(q("AMOUNT")), (QStringList{q("187.88"), q("10.02")}));
    EXPECT_EQ(doc.textsOf(q("MNY10")), (QStringList{q("3"), q("1")}));
    EXPECT_EQ(doc.textsOf(q("MNY1C")), (QStringList{q("3"), q("2")}));
    // The totals add the counts of the lines: 3 + 1 = 4 ten-dollar notes and 3 + 2 = 5 one-cent
    // coins.
    EXPECT_EQ(doc.textsOf(q("totalMNY10")), QStringList{q("4")});
    EXPECT_EQ(doc.textsOf(q("totalMNY1C")), QStringList{q("5")});
    EXPECT_EQ(doc.textsOf(q("totalAmount")), QStringList{q("197.90")});
    // E004 counts as a cash line for his cash part, although his bank id is CHEQ.
    EXPECT_EQ(doc.textsOf(q("lineCount")), QStringList{q("2")});
    EXPECT_EQ(doc.textsOf(q("title")), QStringList{q("CASH LISTING FOR THE MONTH OF MARCH 2020")});
}

// ---- net pay summary -----------------------------------------------------------------

TEST_P(BankSplitTest, NetPaySummaryByChannel)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    setAccount(q("E001"), q("7171"), q("111"), "60", "0", false);
    setAccount(q("E001"), q("7339"), q("222"), "40", "0", true);
    payBank(q("E001"), "1000.05");
    addEmployee(q("E002"), q("BOB LIM"), q("D2"), q("7171"), q("333"));
    payBank(q("E002"), "500.00");
    addEmployee(q("E003"), q("CAROL ONG"), q("D2"), q("CASH"), QString());
    RegisterPay c;
    c.emp = q("E003");
    c.basic = c.nett = "80.00";
    c.cash = "100.00";
    c.bank = "-20.00";
    addPay(c);
    // A second account for an employee with a negative bank amount. If the amount were taken once
    // per account, the line would show -40.00.
    setAccount(q("E003"), q("7171"), q("999"), "0", "0", false);
    // The mode code moves the bank amount between channels: E001 with 0 stays in the bank column,
    // E002 with 5 goes to TT.
    for (const auto& [emp, mode] : {std::pair{"E001", 0}, std::pair{"E002", 5}, std::pair{"E003", 2}})
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT) VALUES (:E, '202003', 'E', :M)"),
                       {{"E", q(emp)}, {"M", mode}});
    reports::NetPaySummaryOptions o = endMonthSummary();
    o.subtotal1 = true;
    ui::CountingProgress progress;
    reports::NetPaySummary s(db(), session_, o, progress);
    ASSERT_TRUE(s.build());
    const QList<reports::NetPayLine> lines = s.lines();
    // Stops the test here if the count is off, because the checks below index the list directly.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].empCode, q("E001"));
    EXPECT_EQ(lines[0].bank, mm("1000.05"));
    EXPECT_EQ(lines[1].tt, mm("500.00"));
    EXPECT_EQ(lines[1].bank, Money());
    EXPECT_EQ(lines[2].cash, mm("100.00"));
    // E003's second account does not count the negative bank amount again.
    EXPECT_EQ(lines[2].negative, mm("-20.00"));
    EXPECT_EQ(lines[2].total(), mm("80.00"));
    const report::Document doc = report::layout(s.prepare());
    // 1000.05 + 500.00 + 80.00 = 1580.05. The group totals match the departments: D1 has E001
    // alone, D2 has 500.00 + 80.00 = 580.00.
    EXPECT_EQ(doc.textsOf(q("summaryTOTAL")), QStringList{q("1580.05")});
    EXPECT_EQ(doc.textsOf(q("group1TOTAL")), (QStringList{q("1000.05"), q("580.00")}));
    // E001 is paid into two accounts but counts once in the bank column.
    EXPECT_EQ(doc.textsOf(q("countBANK")), QStringList{q("1")});
    EXPECT_EQ(doc.textsOf(q("countTOTAL")), QStringList{q("4")});
    // build() leaves working rows in P_HIST3 under the user's id; clear() removes them, so it
    // comes after the last use of the summary.
    s.clear();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'ADMIN'")).asInt(), 0);
}

// The net pay summary does not check the fixed amounts against the bank
// amount: the fixed account is listed with its amount, the main account's
// negative rest in "Negative", and the line adds up to the pay.
TEST_P(BankSplitTest, NetPaySummaryListsAFixedAmountAboveTheBankAmount)
{
    addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("111"));
    setAccount(q("E001"), q("7171"), q("111"), "0", "0", true);
    setAccount(q("E001"), q("7339"), q("222"), "0", "1200", false);
    payBank(q("E001"), "1000.00");
    const reports::NetPaySummaryOptions o = endMonthSummary();
    ui::CountingProgress progress;
    reports::NetPaySummary s(db(), session_, o, progress);
    ASSERT_TRUE(s.build());
    const QList<reports::NetPayLine> lines = s.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].bank, mm("1200.00"));
    // The main account's rest is 1000.00 - 1200.00 = -200.00. It is kept apart from the bank
    // column, which would otherwise show 1000.00 and hide the fixed payment.
    EXPECT_EQ(lines[0].negative, mm("-200.00"));
    EXPECT_EQ(lines[0].total(), mm("1000.00"));
    s.clear();
}

// GoogleTest runs the TEST_P bodies only for an instantiated suite. The CashBreakdown and
// PaymentMode tests are plain TESTs that use no database and do not depend on this line.
VELTO_DB_TEST_SUITE(BankSplitTest);

} // namespace
} // namespace velto::test
