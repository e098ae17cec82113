/*
 * Runs PaymentSource against a test database and checks which employees and accounts it pays, how
 * much each account gets and how records are counted. A test first fills the tables it needs, then
 * takes its parameters from params(), builds a PaymentSource on them and calls one of the open
 * methods; rows, sizes and totals are read after that. Claims need one step more:
 * markClaimsForGiro runs before openClaimSource, which pays what was marked. Tests that expect a
 * stop compare the full text of the Error, so a change of wording or spacing in a message breaks
 * them.
 */
#include "bank_fixture.h"

#include "bankfile/payment_source.h"
#include "common/sql/employee_sql.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// The add helpers, params() and db() are inherited; this class adds the one step from stored rows
// to an amount per account.
class BankSourceTest : public BankDbTest {
protected:
    // Account amounts of the salary source, by account number.
    QMap<QString, QString> shares(const QString& format = QStringLiteral("DBSG3"))
    {
        // A named local declared before src, so it outlives src whatever src keeps of it.
        const BankExportParams p = params(format);
        PaymentSource src(db(), p);
        src.openSalarySource();
        QMap<QString, QString> out;
        // The account number is the map key and insert() overwrites, so two rows with one number
        // would leave a single entry. Give the accounts of a run different numbers.
        for (const PaymentRow& r : src.rows())
            out.insert(r.bankAcNo, src.accountPaymentAmount(r).toString(2));
        return out;
    }
};

// Each case splits one employee's wage over his accounts by percentage or by fixed amount. In all
// of them the main account ends up with exactly what the others leave, so the shares add up to the
// wage.
TEST_P(BankSourceTest, SharesOfTheNettWage)
{
    struct Account {
        const char* number;
        bool main;
        double percent;
        const char* amount;
    };
    struct Case {
        const char* name;
        const char* nett;
        QList<Account> accounts;
        QMap<QString, QString> expected;
    };
    // A single account takes the whole wage, whatever its 40 percent and its 300 say. In the last
    // case 50 percent of 100.01 is 50.005, which becomes 50.01 for account 222; main account 111
    // gets the remaining 50.00. Rounding both shares on their own would pay out 100.02.
    const Case cases[] = {
        {"one account takes all", "1000.00", {{"111", true, 40, "300"}}, {{"111", "1000.00"}}},
        {"60/40", "1000.00", {{"111", true, 60, "0"}, {"222", false, 40, "0"}}, {{"111", "600.00"}, {"222", "400.00"}}},
        {"thirds, last main", "100.00",
         {{"111", false, 33.33, "0"}, {"222", false, 33.33, "0"}, {"333", true, 33.34, "0"}},
         {{"111", "33.33"}, {"222", "33.33"}, {"333", "33.34"}}},
        {"main takes the rest of a fixed amount", "1000.00", {{"111", true, 0, "0"}, {"222", false, 0, "300"}},
         {{"111", "700.00"}, {"222", "300.00"}}},
        // Two accounts without a fixed amount: only the main one takes the rest.
        {"one rest taker", "1000.00", {{"111", true, 0, "0"}, {"222", false, 0, "250"}, {"333", false, 0, "0"}},
         {{"111", "750.00"}, {"222", "250.00"}, {"333", "0.00"}}},
        {"half cents round away from zero", "100.01", {{"111", true, 50, "0"}, {"222", false, 50, "0"}},
         {{"111", "50.00"}, {"222", "50.01"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The two deletes below do not touch the employee of the previous case, so each case takes
        // a new number: E001, E002 and so on.
        const QString emp = QStringLiteral("E%1").arg(++n, 3, 10, QLatin1Char('0'));
        db::Query::run(db(), QStringLiteral("DELETE FROM EMP_BNK"));
        db::Query::run(db(), QStringLiteral("DELETE FROM P_HTRX"));
        addEmployee(emp, QStringLiteral("Case Employee"));
        for (const Account& a : c.accounts)
            addAccount(emp, QStringLiteral("7171"), QStringLiteral("081"), QString::fromLatin1(a.number), a.main,
                       a.percent, QString::fromLatin1(a.amount));
        addPay(emp, QString::fromLatin1(c.nett));
        // Compares the whole map, so an account left over from an earlier case fails the test just
        // as a wrong amount does. EXPECT_EQ lets the loop go on, and the case name tells which one
        // failed.
        EXPECT_EQ(shares(), c.expected) << c.name;
    }
}

// Shares that cannot add up to the wage must end in an Error and not in a partial payment. Both
// ways are tried in one database: percentages below 100, then fixed amounts above the wage.
TEST_P(BankSourceTest, SharesThatStopTheRun)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Percent Short"));
    // 60 and 30 percent make 90, and the message has to show that sum with two decimals.
    addAccount(QStringLiteral("E1"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("111"), true, 60);
    addAccount(QStringLiteral("E1"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("222"), false, 30);
    addPay(QStringLiteral("E1"), QStringLiteral("1000.00"));
    try {
        shares();
        // Reached only when nothing was thrown. ADD_FAILURE records the failure without throwing,
        // so the catch below does not see it and the second half of the test still runs.
        ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ERROR 3000. Employee # E1   Percentage% : 90.00 Bank Percentage must be 100%"));
    }

    addEmployee(QStringLiteral("E2"), QStringLiteral("Fixed Too High"));
    // E1's percentages are still short of 100 and would stop the next run as well, so his accounts
    // go before E2 is tried.
    db::Query::run(db(), QStringLiteral("DELETE FROM EMP_BNK WHERE EMP_CODE = 'E1'"));
    // 333 is the main account and would take the rest, but the fixed 900 and 200 come to 1100 of a
    // wage of 1000.00, which would leave it 100 below zero. Neither fixed amount is too high
    // alone; only their sum is.
    addAccount(QStringLiteral("E2"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("333"), true);
    addAccount(QStringLiteral("E2"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("444"), false, 0,
               QStringLiteral("900"));
    addAccount(QStringLiteral("E2"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("555"), false, 0,
               QStringLiteral("200"));
    addPay(QStringLiteral("E2"), QStringLiteral("1000.00"));
    try {
        shares();
        ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Employee #E2 Fixed Amount cannot greater than nett wages!"));
    }
}

// The number of records depends on the format as well as on the rows: the same twelve source rows
// are counted differently for each of the four formats.
TEST_P(BankSourceTest, RecordCountsByFormat)
{
    // Ten payable rows: eight single accounts and two fixed accounts whose
    // main account is left with nothing (two zero rows).
    for (int i = 1; i <= 10; ++i) {
        const QString emp = QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
        addEmployee(emp, QStringLiteral("Employee %1").arg(i));
        if (i <= 8) {
            addAccount(emp, QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("10%1").arg(i), true);
        } else {
            addAccount(emp, QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("20%1").arg(i), true);
            // The fixed 500 uses up the wage of 500.00, so the main account above gets 0.00. Its
            // row stays in the source all the same, which makes 8 + 2 * 2 = 12 rows.
            addAccount(emp, QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("30%1").arg(i), false, 0,
                       QStringLiteral("500"));
        }
        addPay(emp, QStringLiteral("500.00"));
    }
    // DBSG3 counts the ten payable rows and passes over the two zero ones. HKSHB-PP and ABN_BTL
    // come to more records than there are rows, so the record count must not be taken from size().
    const std::pair<const char*, qint64> cases[] = {{"HKSHB-PP", 31}, {"ABN_BTL", 43}, {"HSBCG3", 12}, {"DBSG3", 10}};
    for (const auto& c : cases) {
        const BankExportParams p = params(QString::fromLatin1(c.first));
        PaymentSource src(db(), p);
        src.openSalarySource();
        EXPECT_EQ(src.size(), 12) << c.first;
        EXPECT_EQ(src.countPaymentRecords(1), c.second) << c.first;
        // The totals do not follow the format: ten wages of 500.00 make 5000.00, and the count is
        // 12 because the zero rows are included here, unlike in the DBSG3 record count.
        Money total;
        qint64 count = 0;
        src.sumPaymentTotals(total, count);
        EXPECT_EQ(total.toString(2), QStringLiteral("5000.00"));
        EXPECT_EQ(count, 12);
    }
}

// Four employees, each standing for one reason to be paid or left out: pay in two cycles, a cash
// payee, a wage of zero and an account at POSB. The cases then vary the format and the period
// choice over the same rows.
TEST_P(BankSourceTest, SelectionOfRowsAndAccounts)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Bank Payee"));
    addAccount(QStringLiteral("E1"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("111"), true);
    // One wage in two cycles, E and M. End Month takes the 700.00 alone; Mid and End Month adds
    // both up to 1000.00 in a single row for the account.
    addPay(QStringLiteral("E1"), QStringLiteral("700.00"), QStringLiteral("E"));
    addPay(QStringLiteral("E1"), QStringLiteral("300.00"), QStringLiteral("M"));
    addEmployee(QStringLiteral("E2"), QStringLiteral("Cash Payee"));
    // CASH stands in the bank column, and no case below expects this account, whatever its format.
    addAccount(QStringLiteral("E2"), QStringLiteral("CASH"), QString(), QStringLiteral("0"), true);
    addPay(QStringLiteral("E2"), QStringLiteral("500.00"));
    addEmployee(QStringLiteral("E3"), QStringLiteral("Nothing To Pay"));
    addAccount(QStringLiteral("E3"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("333"), true);
    // A wage of zero drops the employee from the source. That differs from a zero share of a
    // positive wage, whose account row is kept, as the record count test shows.
    addPay(QStringLiteral("E3"), QStringLiteral("0.00"));
    addEmployee(QStringLiteral("E4"), QStringLiteral("Posb Payee"));
    addAccount(QStringLiteral("E4"), QStringLiteral("POSB"), QStringLiteral("123"), QStringLiteral("456789"), true);
    addPay(QStringLiteral("E4"), QStringLiteral("100.00"));

    struct Case {
        const char* format;
        const char* choice;
        QStringList accounts;
        QStringList amounts;
    };
    // DBSG3 leaves out the POSB account, POSB takes nothing else, and POSB3 pays both kinds.
    const Case cases[] = {
        {"DBSG3", "End Month", {"111"}, {"700.00"}},
        {"DBSG3", "Mid and End Month", {"111"}, {"1000.00"}},
        {"POSB", "End Month", {"456789"}, {"100.00"}},
        {"POSB3", "End Month", {"111", "456789"}, {"700.00", "100.00"}},
    };
    for (const Case& c : cases) {
        BankExportParams p = params(QString::fromLatin1(c.format));
        p.periodChoice = QString::fromLatin1(c.choice);
        PaymentSource src(db(), p);
        src.openSalarySource();
        QStringList accounts, amounts;
        for (const PaymentRow& r : src.rows()) {
            accounts << r.bankAcNo;
            amounts << r.nettWage.toString(2);
        }
        // The lists are compared in order, so the source must also deliver 111 before 456789.
        // Accounts and amounts are filled in the same loop and match by position.
        EXPECT_EQ(accounts, c.accounts) << c.format << " " << c.choice;
        EXPECT_EQ(amounts, c.amounts) << c.format << " " << c.choice;
    }
}

// Opening the split source does two things: it sorts the user's employees into groups stored in
// BANKDBSGRP, and it reads back only the group asked for. The test checks the rows it delivers
// first and the stored work rows after that.
TEST_P(BankSourceTest, DbsLimitGroupsInTheUsersWorkRows)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("At Limit"));
    addAccount(QStringLiteral("E1"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("111"), true);
    // Exactly the limit. 5000.00 belongs to DBS1 and 4999.99 to DBS2, so the limit itself counts
    // as the upper group.
    addPay(QStringLiteral("E1"), QStringLiteral("5000.00"));
    addEmployee(QStringLiteral("E2"), QStringLiteral("Below Limit"));
    addAccount(QStringLiteral("E2"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("222"), true);
    addPay(QStringLiteral("E2"), QStringLiteral("4999.99"));
    addEmployee(QStringLiteral("E3"), QStringLiteral("Other Bank"));
    // An account at another bank gets a group of its own, NDBS1, and so stays out of DBS1 although
    // 6000.00 is above the limit.
    addAccount(QStringLiteral("E3"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("333"), true);
    addPay(QStringLiteral("E3"), QStringLiteral("6000.00"));
    // Another user's groups stay as they are.
    db::Query::run(db(), QStringLiteral("INSERT INTO BANKDBSGRP (USERID, EMP_CODE, BANKPROCESS, NETT_WAGE) "
                                        "VALUES ('OTHER', 'E9', 'DBS1', 1)"));

    BankExportParams p = params(QStringLiteral("DBSG3"));
    // The split is a customer option: customId4 names it and customId4Value carries the limit as
    // text. Variants::of turns the profile into the variants that the source looks at.
    common::CustomerProfile split({.customId4 = QStringLiteral("DBS5000"), .customId4Value = QStringLiteral("5000")});
    p.variants = Variants::of(split);
    // Asks for the group below the limit, so of the three employees only E2 may come back.
    p.dbsGroup = QStringLiteral("DBS2");
    PaymentSource src(db(), p);
    ui::CountingProgress progress;
    src.openDbsSplitSource(progress);
    // ASSERT and not EXPECT, because row(0) below needs a row to exist.
    ASSERT_EQ(src.size(), 1);
    // The marker tells what kind of amounts the opened source holds; after this split it must be
    // AccountAmounts, and the share is still asked for through accountPaymentAmount.
    EXPECT_EQ(src.marker(), PaymentSource::AccountAmounts);
    EXPECT_EQ(src.row(0).empCode, QStringLiteral("E2"));
    EXPECT_EQ(src.accountPaymentAmount(src.row(0)).toString(2), QStringLiteral("4999.99"));

    // Reads every user's rows. All three of ADMIN's employees are stored with their group although
    // only DBS2 was opened, and the row of OTHER must still be there. The ORDER BY makes the list
    // comparison independent of the order of writing.
    db::Query q(db(), QStringLiteral("SELECT USERID, EMP_CODE, BANKPROCESS, NETT_WAGE FROM BANKDBSGRP ORDER BY USERID, EMP_CODE"));
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows << q.text("USERID") + QLatin1Char(' ') + q.text("EMP_CODE") + QLatin1Char(' ') + q.text("BANKPROCESS")
                + QLatin1Char(' ') + q.money("NETT_WAGE").toString(2);
    EXPECT_EQ(rows, QStringList({"ADMIN E1 DBS1 5000.00", "ADMIN E2 DBS2 4999.99", "ADMIN E3 NDBS1 6000.00",
                                 "OTHER E9 DBS1 1.00"}));
    // The employees' own account rows are not rewritten.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMP_BNK")).asInt(), 3);
}

// In AIR mode the amounts come from BANKTRX and not from the wage, so this test adds no pay at
// all. An allotment finds its account through TRXID.
TEST_P(BankSourceTest, AllotmentsReadTheAllotmentRows)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Allotted"));
    // Each account's allotment row carries the account's TRXID.
    const char* accounts[][3] = {{"111", "E1", "7"}, {"222", "", "9"}, {"333", "", "8"}};
    for (auto& a : accounts)
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE, TRXID) "
                                            "VALUES ('E1', '7171', '081', :A, :C, :T)"),
                       {{"A", QString::fromLatin1(a[0])}, {"C", QString::fromLatin1(a[1])}, {"T", QString::fromLatin1(a[2]).toInt()}});
    // TRXID, currency, cycle and amount. TRXID 7 has two rows: adding the mid-month 40.00 would
    // make 290.00, but 250.00 is expected. TRXID 8 is in US dollars, so account 333 must not
    // appear.
    const char* rows[][4] = {{"7", "SGD", "E", "250.00"}, {"9", "SGD", "E", "100.00"}, {"8", "USD", "E", "900.00"},
                             {"7", "SGD", "M", "40.00"}};
    for (auto& r : rows)
        db::Query::run(db(), QStringLiteral("INSERT INTO BANKTRX (EMPCODE, PERIOD, CYCLE, TRXID, CURR_CODE, BANK_AMT) "
                                            "VALUES ('E1', '202612', :C, :T, :CUR, :A)"),
                       {{"T", QString::fromLatin1(r[0]).toInt()}, {"CUR", QString::fromLatin1(r[1])},
                        {"C", QString::fromLatin1(r[2])}, {"A", Money::parseOrThrow(QString::fromLatin1(r[3]))}});
    BankExportParams p = params(QStringLiteral("DBSG3"));
    p.mode = QStringLiteral("AIR");
    PaymentSource src(db(), p);
    src.openAllotmentSource();
    // For an allotment source nettWage holds the allotted amount, not a wage.
    QStringList got;
    for (const PaymentRow& r : src.rows())
        got << r.bankAcNo + QLatin1Char(' ') + r.nettWage.toString(2);
    // US dollar rows and the mid-month cycle are not paid by this file.
    EXPECT_EQ(got, QStringList({"111 250.00", "222 100.00"}));
}

// Guards the second way of reading accounts, used for large runs. The risk there is giving an
// employee the accounts of a neighbour, so one employee in the middle has two accounts and the
// others have one.
TEST_P(BankSourceTest, LargeRunsReadTheAccountsAtOnce)
{
    // Enough employees for the accounts to be read in one go: the shares
    // must be those of the one-by-one reads.
    for (int i = 1; i <= 60; ++i) {
        const QString emp = QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
        addEmployee(emp, QStringLiteral("Employee %1").arg(i));
        // Only E07 is split, 60 to 40. The others have a percentage of 0 and one account, which
        // takes the whole wage.
        addAccount(emp, QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("A%1").arg(i), true, i == 7 ? 60 : 0);
        if (i == 7)
            addAccount(emp, QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("B%1").arg(i), false, 40);
        addPay(emp, QStringLiteral("1000.00"));
    }
    const QMap<QString, QString> got = shares();
    // 59 employees with one account and one with two make 61 entries. A8 belongs to the employee
    // right after the split one, where an account assigned to the wrong person would show first.
    EXPECT_EQ(got.size(), 61);
    EXPECT_EQ(got.value(QStringLiteral("A7")), QStringLiteral("600.00"));
    EXPECT_EQ(got.value(QStringLiteral("B7")), QStringLiteral("400.00"));
    EXPECT_EQ(got.value(QStringLiteral("A8")), QStringLiteral("1000.00"));
}

// Covers both steps of a claim payment: marking chooses the claims and returns how many it marked,
// opening adds the marked ones up per employee. The same claims are run three times with wider or
// different parameters.
TEST_P(BankSourceTest, ClaimsMarkedForPaymentByBank)
{
    // The approval period is looked up per pay group. Its dates give the cut-off: a claim approved
    // on 20 December is within the period that ends on the 31st, one approved on 2 January is not.
    for (const char* group : {"EAPP", "ECLAIM"})
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, MID_DATE, END_DATE) "
                                            "VALUES (:G, '202612', :M, :E)"),
                       {{"G", QLatin1String(group)}, {"M", QDate(2026, 12, 15)}, {"E", QDate(2026, 12, 31)}});
    addEmployee(QStringLiteral("E1"), QStringLiteral("Claimant"));
    addAccount(QStringLiteral("E1"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("111"), true);
    struct Claim {
        const char* amount;
        bool approved;
        QDate approvedOn;
        const char* period;
        const char* code;
        const char* glAccount;
    };
    // The mark consists of two columns, PERIOD_TO_TRANSFER and ALLW_DED_CODE. Besides the first
    // two claims, each one fails for a single reason, and the amounts all differ, so a wrong total
    // points to the claim that slipped in.
    const Claim claims[] = {
        {"80.00", true, QDate(2026, 12, 20), "", "", ""},              // marked
        {"15.50", true, QDate(2026, 12, 1), "202612", "$CLMGIRO", ""}, // marked again for this run
        {"40.00", true, QDate(2026, 12, 20), "", "MEDI", ""},          // another item code: never
        {"25.00", true, QDate(2026, 12, 20), "202611", "$CLMGIRO", ""}, // another period's: not again
        {"60.00", false, QDate(2026, 12, 20), "", "", ""},             // not approved
        {"70.00", true, QDate(2027, 1, 2), "", "", ""},                // approved after the cut-off
        {"90.00", true, QDate(2026, 12, 20), "", "", "GL-100"},        // paid through the ledger
    };
    for (const Claim& c : claims)
        db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, EMPLOYER_AMOUNT, "
                                            "CLAIM_APPROVED, APPROVED_DATE, PERIOD_TO_TRANSFER, ALLW_DED_CODE, AC_CODE, CYCLE) "
                                            "VALUES ('E1', 'OUT', :D, :A, :OK, :AD, :P, :C, :GL, '')"),
                       {{"D", QDate(2026, 12, 10)}, {"A", Money::parseOrThrow(QString::fromLatin1(c.amount))},
                        {"OK", c.approved}, {"AD", c.approvedOn}, {"P", QLatin1String(c.period)},
                        {"C", QLatin1String(c.code)}, {"GL", QLatin1String(c.glAccount)}});

    BankExportParams p = params(QStringLiteral("DBSG3"));
    p.mode = QStringLiteral("CLM");
    PaymentSource src(db(), p);
    // Counts 80.00 and 15.50. A claim already marked for this period is counted again, so
    // repeating a run gives the same result.
    EXPECT_EQ(src.markClaimsForGiro(p.now), 2);
    src.openClaimSource();
    ASSERT_EQ(src.size(), 1);
    // 80.00 + 15.50 = 95.50 in one row for the employee. The 25.00 has the same code but the mark
    // of 202611, so the period is compared as well.
    EXPECT_EQ(src.row(0).nettWage.toString(2), QStringLiteral("95.50"));

    // Widens the choice to claims with a ledger account and to nothing else: 95.50 + 90.00 =
    // 185.50. The other item code, the other period, the unapproved and the late claim stay out.
    p.eclaimMarksAll = true;
    PaymentSource all(db(), p);
    EXPECT_EQ(all.markClaimsForGiro(p.now), 3);   // the two again and the ledger one
    all.openClaimSource();
    EXPECT_EQ(all.row(0).nettWage.toString(2), QStringLiteral("185.50"));

    // PGRP_TRX has rows for 202612 alone, so the cut-off of this period cannot be found. Marking
    // must stop then and not go on without a date.
    p.period = QStringLiteral("202701");
    PaymentSource none(db(), p);
    try {
        none.markClaimsForGiro(p.now);
        ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to locate Approval Period!  Paygroup : EAPP"));
    }
}

// The filter of the logon has to hold for reading wages and for marking claims alike. All three
// employees get the same account set-up, wage and claim, so nothing but the filter can tell them
// apart.
TEST_P(BankSourceTest, TheLogonsFiltersNarrowEveryPayment)
{
    for (const char* group : {"EAPP", "ECLAIM"})
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, MID_DATE, END_DATE) "
                                            "VALUES (:G, '202612', :M, :E)"),
                       {{"G", QLatin1String(group)}, {"M", QDate(2026, 12, 15)}, {"E", QDate(2026, 12, 31)}});
    const char* const staff[] = {"E1", "E2", "E3"};
    for (const char* e : staff) {
        const QString emp = QString::fromLatin1(e);
        addEmployee(emp, QStringLiteral("Payee ") + emp);
        addAccount(emp, QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("A") + emp, true);
        addPay(emp, QStringLiteral("100.00"));
        db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, EMPLOYER_AMOUNT, "
                                            "CLAIM_APPROVED, APPROVED_DATE, PERIOD_TO_TRANSFER, ALLW_DED_CODE, AC_CODE, CYCLE) "
                                            "VALUES (:E, 'OUT', :D, 10, :OK, :D, '', '', '', '')"),
                       {{"E", emp}, {"D", QDate(2026, 12, 10)}, {"OK", true}});
    }
    // E2's wage is hidden from the user, E3 lies outside his query.
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET HIDE_WAGE = 'T' WHERE EMP_NO = 'E2'"));
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'OUT' WHERE EMP_NO = 'E3'"));
    common::SqlFilter query;
    // COALESCE keeps employees without a department: in SQL a NULL compared with <> gives neither
    // true nor false, and the row would drop out. The value goes in as a parameter of the same
    // filter, and the text gets its placeholder.
    query.sql = QStringLiteral(" AND COALESCE(EMPLOYEE.DEPARTMENT_CODE, '') <> ") + query.addParam(QStringLiteral("OUT"));

    BankExportParams p = params(QStringLiteral("DBSG3"));
    // The two filters are joined, and an employee has to pass both. E2 fails the first and E3 the
    // second, which leaves E1.
    p.logonFilter = common::HideWageFilter(QStringLiteral("T")) + query;
    PaymentSource salary(db(), p);
    salary.openSalarySource();
    QStringList paid;
    for (const PaymentRow& r : salary.rows())
        paid << r.empCode;
    EXPECT_EQ(paid, QStringList{QStringLiteral("E1")});

    p.mode = QStringLiteral("CLM");
    PaymentSource claims(db(), p);
    // The filter must limit the update itself. If marking ignored it, the claims of E2 and E3
    // would carry the mark in the table even if the payment left them out, hence the look at
    // MEDICAL below.
    EXPECT_EQ(claims.markClaimsForGiro(p.now), 1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT EMPCODE FROM MEDICAL WHERE ALLW_DED_CODE = '$CLMGIRO'")).asString(),
              QStringLiteral("E1"));
    claims.openClaimSource();
    ASSERT_EQ(claims.size(), 1);
    EXPECT_EQ(claims.row(0).nettWage.toString(2), QStringLiteral("10.00"));
}

// TEST_P bodies run only once the suite is instantiated with parameters. A further suite in this
// file needs a line of its own.
VELTO_DB_TEST_SUITE(BankSourceTest);

} // namespace
} // namespace velto::test
