// How the pay-period journal posts hand-made pay records: the sides and
// signs of items, unmapped items, bank charges and transfer fees, GLTYPE
// accounts, pseudo items and a run the user quits.

#include "journal/journal_run.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

class JournalPostingTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        test::addStandardGlSetup(db(), {QStringLiteral("TRANS"), QStringLiteral("UNION")});
        test::setGlOption(db(), "GL1", "NSDF", "YES");
        sql("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, GL_IDENTIFIER) VALUES "
            "('2026', 'TRANS', 'Transport', 'O', '+'), ('2026', 'UNION', 'Union dues', 'N', '-'), "
            "('2026', 'LOAN', 'Staff loan', 'N', ''), ('2026', 'ADV', 'Advance', 'N', '')");
        test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
        test::addJournalEmployee(db(), QStringLiteral("E2"), user, QStringLiteral("CC2"));
        test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("3000")}, {"NETT_WAGE", m("3190")}, {"BANKAMT", m("3190")}});
        test::addPayRecord(db(), QStringLiteral("E2"), {{"BASIC", m("2000")}, {"NETT_WAGE", m("2000")}, {"CASHAMT", m("2000")}});
        test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("TRANS"), m("200"));
        test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("UNION"), m("-10"));
    }

    void sql(const char* text) { db::Query::run(db(), QString::fromLatin1(text)); }

    JournalResult run(int stopAfter = -1, JournalDialogChoices c = {}, const QString& hideWage = QString())
    {
        c.glId = QStringLiteral("GL1");
        c.period = QStringLiteral("202604");
        common::UserContext u;
        u.userId = user;
        u.hideWage = hideWage;
        ui::CountingProgress progress(stopAfter);
        return RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }
    static std::string dump(const JournalResult& r)
    {
        std::string out;
        for (const JournalLine& l : r.lines)
            out += (l.side() + QLatin1Char(' ') + l.costCentre() + QLatin1Char(' ') + l.account() + QLatin1Char(' ')
                    + l.glLine() + QLatin1Char(' ') + l.amount.toString() + QLatin1Char('\n')).toStdString();
        return out + r.errors.join(QLatin1Char('\n')).toStdString();
    }
    static const JournalLine* find(const JournalResult& r, const char* side, const char* account, const char* cc = nullptr)
    {
        for (const JournalLine& l : r.lines)
            if (l.side() == QLatin1String(side) && l.account() == QLatin1String(account)
                && (!cc || l.costCentre() == QLatin1String(cc)))
                return &l;
        return nullptr;
    }

    const QString user = QStringLiteral("GLUSER");
    ui::ScriptedPrompt prompt;
};

TEST_P(JournalPostingTest, StandardLinesByCostCentreBalance)
{
    const JournalResult r = run();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(find(r, "D", "6000", "CC1")) << dump(r);
    EXPECT_EQ(find(r, "D", "6000", "CC1")->debit, m("3190"));
    EXPECT_EQ(find(r, "D", "6000", "CC2")->debit, m("2000"));
    ASSERT_TRUE(find(r, "C", "2000"));
    EXPECT_EQ(find(r, "C", "2000")->credit, m("5190"));   // bank and cash on one balance-sheet line
    EXPECT_TRUE(find(r, "C", "2000")->costCentre().isEmpty());
    EXPECT_EQ(find(r, "C", "2000")->postingKey, QStringLiteral("50"));
    EXPECT_EQ(find(r, "D", "6000", "CC1")->postingKey, QStringLiteral("40"));
    EXPECT_TRUE(r.balanced());
}

TEST_P(JournalPostingTest, NumberedLinesOfTheGlIdZn)
{
    sql("UPDATE GLPARA SET CODE = 'ZN'");
    JournalDialogChoices zn;
    zn.glId = QStringLiteral("ZN");
    zn.period = QStringLiteral("202604");
    common::UserContext u;
    u.userId = user;
    ui::CountingProgress progress;
    RunPayPeriodJournal(MakeJournalRunContext(db(), zn, u), prompt, progress);
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT DEBIT_CREDIT, COST_CENTRE, JDTNUM, LINE FROM GLCOST "
                                                         "WHERE USERID = 'GLUSER' ORDER BY LINE")),
              (QStringList{"DEBIT_CREDIT=C;COST_CENTRE=;JDTNUM=1;LINE=0", "DEBIT_CREDIT=D;COST_CENTRE=CC1;JDTNUM=1;LINE=1",
                           "DEBIT_CREDIT=D;COST_CENTRE=CC2;JDTNUM=1;LINE=2"}));
}

// The GL ID TRELVO numbers its lines by project after the run: with no
// project on any line, every line is line 1.
TEST_P(JournalPostingTest, LinesOfTheGlIdTrelvoNumberedByProject)
{
    sql("UPDATE GLPARA SET CODE = 'TRELVO'");
    // The records of the end of the month, by the GL ID's own mark.
    sql("UPDATE P_HTRX SET TRELVO_CYCLE = '4'");
    JournalDialogChoices c;
    c.glId = QStringLiteral("TRELVO");
    c.period = QStringLiteral("202604");
    common::UserContext u;
    u.userId = user;
    ui::CountingProgress progress;
    const JournalResult r = RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    ASSERT_FALSE(r.lines.empty()) << r.errors.join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT DISTINCT LINE FROM GLCOST WHERE USERID = 'GLUSER'")),
              QStringList{QStringLiteral("LINE=1")});
}

TEST_P(JournalPostingTest, SidesAndSignsOfItems)
{
    // A negative cash payment is a debit; an item against its GL identifier
    // moves to the other side.
    sql("UPDATE P_HTRX SET NETT_WAGE = -120, CASHAMT = -120 WHERE EMPCODE = 'E2'");
    sql("UPDATE P_DTRXAW SET AMOUNT = -50 WHERE ALLW_DED_CODE = 'TRANS'");
    const JournalResult r = run();
    // E2: nett -120 posted as a debit of 120 on the nett account.
    ASSERT_TRUE(find(r, "D", "2000"));
    EXPECT_EQ(find(r, "D", "2000")->debit, m("120"));
    // E1: transport -50 against its "+" identifier is a credit of 50 of its
    // own; the salaries account nets what the pay items make.
    const JournalLine* transport = find(r, "C", "6000", "CC1");
    ASSERT_TRUE(transport) << dump(r);
    EXPECT_EQ(transport->credit, m("50"));
    EXPECT_EQ(find(r, "D", "6000", "CC1")->debit, m("2990"));
    for (const JournalLine& l : r.lines)
        EXPECT_GT(l.amount, Money());
}

TEST_P(JournalPostingTest, UnmappedItemsStopTheRunWithOneLineEach)
{
    test::addJournalEmployee(db(), QStringLiteral("E3"), user, QStringLiteral("CC1"));
    test::addPayRecord(db(), QStringLiteral("E3"), {{"BASIC", m("1000")}});
    test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("LOAN"), m("100"));
    test::addPayItem(db(), QStringLiteral("E3"), QStringLiteral("LOAN"), m("50"));
    test::addPayItem(db(), QStringLiteral("E3"), QStringLiteral("ADV"), m("20"));
    // A credit-mapped item with a positive amount is a set-up fault.
    sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('C', 'NETT', 'ADV')");
    const JournalResult r = run();
    EXPECT_TRUE(r.unmappedItems);
    EXPECT_FALSE(r.exportable());
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].side(), QStringLiteral("X"));
    EXPECT_EQ(r.lines[0].account(), QStringLiteral("Staff loan"));
    EXPECT_EQ(r.lines[0].empCode, QStringLiteral("LOAN"));
    EXPECT_EQ(r.lines[0].amount, m("150"));
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("Error code : 1000 Invalid Credit setup pay item : ADV amount is positive value.")});
    EXPECT_EQ(ReadJournal(db(), user).lines.size(), 1u);
}

TEST_P(JournalPostingTest, BankChargesAndTransferFees)
{
    test::addJournalEmployee(db(), QStringLiteral("E3"), user, QStringLiteral("CC1"));
    test::addPayRecord(db(), QStringLiteral("E3"), {{"BASIC", m("1000")}, {"NETT_WAGE", m("1000")}, {"BANKAMT", m("1000")}});
    test::setGlOption(db(), "GL1", "ISBANKCH", "YES");
    test::setGlOption(db(), "GL1", "BANKCHG", "0.50");
    test::setGlOption(db(), "GL1", "BANKTRX", "1.25");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6300', 'Bank charges', 'P'), ('1000', 'Bank', 'B')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'CHRG', 'Bank charge'), ('C', 'CHRG', 'Bank charge'), "
        "('D', 'BTRX', 'Transfer fee'), ('C', 'BTRX', 'Transfer fee')");
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'CHRG', '6300'), "
        "('C', 'NONE', 'CHRG', '1000'), ('C', 'C01-D9', 'BTRX', '1000')");
    const JournalResult r = run();
    // Two employees paid by bank: 0.50 each, per cost centre on the debit side.
    const JournalLine* cc1 = find(r, "D", "6300", "CC1");
    ASSERT_TRUE(cc1);
    EXPECT_EQ(cc1->debit, m("1.00"));
    EXPECT_FALSE(find(r, "D", "6300", "CC2"));
    Money bankCredit;
    for (const JournalLine& l : r.lines)
        if (l.account() == QLatin1String("1000") && l.glLine() == QLatin1String("CHRG"))
            bankCredit += l.credit;
    EXPECT_EQ(bankCredit, m("1.00"));
    // The transfer fee's debit header is missing: logged, the credit still posted.
    EXPECT_TRUE(r.errors.contains(QStringLiteral("ERROR 1002. Unable to locate GL Line : BTRX DR/CR : DR Field Bank Charges DEPT C01-D9")));
    const JournalLine* fee = nullptr;
    for (const JournalLine& l : r.lines)
        if (l.glLine() == QLatin1String("1000"))
            fee = &l;
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->credit, m("2.50"));
    EXPECT_FALSE(r.balanced());
    EXPECT_EQ(r.difference(), m("-2.50")) << dump(r);
}

TEST_P(JournalPostingTest, GlTypeAccountsOfPayItems)
{
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6400', 'Transport', 'P')");
    sql("INSERT INTO GLTYPE (COST_CENTRE_CODE, ALLOW_DED_CODE, USE_COSTCENTRE, GLCODE, BREAKITEM) VALUES "
        "('CC1', 'TRANS', 'DEFAULT', '6400', 'T')");
    test::addPayItem(db(), QStringLiteral("E2"), QStringLiteral("TRANS"), m("80"));
    sql("UPDATE P_HTRX SET NETT_WAGE = 2080, CASHAMT = 2080 WHERE EMPCODE = 'E2'");
    const JournalResult r = run();
    std::vector<const JournalLine*> transport;
    for (const JournalLine& l : r.lines)
        if (l.account() == QLatin1String("6400"))
            transport.push_back(&l);
    // BREAKITEM "T": a line per employee, in his own cost centre.
    ASSERT_EQ(transport.size(), 2u);
    EXPECT_EQ(transport[0]->empCode, QStringLiteral("E1"));
    EXPECT_EQ(transport[0]->costCentre(), QStringLiteral("CC1"));
    EXPECT_EQ(transport[0]->debit, m("200"));
    EXPECT_EQ(transport[1]->costCentre(), QStringLiteral("CC2"));
    EXPECT_EQ(transport[1]->debit, m("80"));
    EXPECT_EQ(find(r, "D", "6000", "CC1")->debit, m("2990"));
    EXPECT_TRUE(r.balanced());
}

TEST_P(JournalPostingTest, PseudoItemsPostShiftOvertimeAndEmployerCpf)
{
    test::setGlOption(db(), "GL1", "SHIFT_OT_TRX", "YES");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6500', 'Overtime 1.5', 'P'), ('6600', 'Employer CPF OW', 'P')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'OT15', 'Overtime'), ('D', 'OWER', 'CPF OW')");
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'NONE', 'OT15', '6500'), ('D', 'NONE', 'OWER', '6600')");
    sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'OT15', '#OT15'), ('D', 'OWER', '#OWCPFER')");
    sql("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTAMT) VALUES ('202604', 'E', 'E1', '15', 45.60)");
    sql("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, OWCPFEMPER) VALUES ('202604', 'E', 'E2', 340)");
    const JournalResult r = run();
    ASSERT_TRUE(find(r, "D", "6500", "CC1"));
    EXPECT_EQ(find(r, "D", "6500", "CC1")->debit, m("45.60"));
    ASSERT_TRUE(find(r, "D", "6600", "CC2"));
    EXPECT_EQ(find(r, "D", "6600", "CC2")->debit, m("340"));
}

TEST_P(JournalPostingTest, QuitRunKeepsWhatWasPosted)
{
    prompt.answerYes(QStringLiteral("Quit Process Function ?"));
    const JournalResult quit = run(1);
    EXPECT_TRUE(quit.aborted);
    EXPECT_FALSE(quit.exportable());
    EXPECT_TRUE(find(quit, "D", "6000", "CC1"));
    EXPECT_FALSE(find(quit, "D", "6000", "CC2"));

    // Answered No the run goes on, the employee included.
    prompt.answerNo(QStringLiteral("Quit Process Function ?"));
    const JournalResult on = run(1);
    EXPECT_FALSE(on.aborted);
    EXPECT_TRUE(find(on, "D", "6000", "CC2"));
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

TEST_P(JournalPostingTest, EmployeeFilterAndHiddenWagesSelectTheEmployees)
{
    JournalDialogChoices only;
    only.employeeFilter.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO = "));
    only.employeeFilter.appendText(only.employeeFilter.addParam(QStringLiteral("E2")));
    const JournalResult r = run(-1, only);
    EXPECT_EQ(r.employeeCount, 1);
    EXPECT_FALSE(find(r, "D", "6000", "CC1"));
    ASSERT_TRUE(find(r, "D", "6000", "CC2"));
    EXPECT_EQ(find(r, "D", "6000", "CC2")->debit, m("2000"));

    // A value that would be SQL text stays a value.
    JournalDialogChoices odd;
    odd.employeeFilter.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO = "));
    odd.employeeFilter.appendText(odd.employeeFilter.addParam(QStringLiteral("E1' OR '1'='1")));
    EXPECT_EQ(run(-1, odd).employeeCount, 0);

    sql("UPDATE EMPLOYEE SET HIDE_WAGE = 'T' WHERE EMP_NO = 'E1'");
    const JournalResult hidden = run(-1, {}, QStringLiteral("T"));
    EXPECT_EQ(hidden.employeeCount, 1);
    EXPECT_FALSE(find(hidden, "D", "6000", "CC1"));
    // Nor are his pay items counted as unmapped amounts of the period.
    sql("DELETE FROM GLBODY WHERE ALLOW_DED_CODE = 'TRANS'");
    EXPECT_FALSE(run(-1, {}, QStringLiteral("T")).unmappedItems);
}

TEST_P(JournalPostingTest, CostReportSummaryJournalBySection)
{
    test::setGlOption(db(), "GL1", "CSTREP", "");
    sql("UPDATE GLLINE SET HEADER = '1.Payroll - P&L', SEQNO = 1 WHERE LINE = 'SAL'");
    sql("UPDATE EMPSERV SET SECTION = 'S1'");
    sql("INSERT INTO GLCOST2 (USERID, CHAR1, AMOUNT) VALUES ('OTHER', 'kept', 1)");
    run();
    run();
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT USERID, CHAR1, COST_CENTRE, GLLINE, LINE, AMOUNT FROM GLCOST2 "
                                                         "WHERE GLLINE = 'SAL' ORDER BY USERID")),
              QStringList{QStringLiteral("USERID=GLUSER;CHAR1=1.Payroll - P&L;COST_CENTRE=S1;GLLINE=SAL;LINE=1;AMOUNT=-5190")});
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM GLCOST2 WHERE USERID = 'OTHER'")).asInt(), 1);
}

TEST_P(JournalPostingTest, ApprovedClaimsPostTheEmployersShareWithItsGst)
{
    test::setGlOption(db(), "GL1", "MEDICAL", "YES");
    test::setGlOption(db(), "GL1", "GSTCODE", "1500");
    sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6700', 'Medical', 'P'), ('1500', 'GST input', 'B')");
    sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES ('D', 'MED', 'Medical claims')");
    // Claims take the account of their category ("CST" by default), with no "NONE" row to fall back on.
    sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES ('D', 'CST', 'MED', '6700')");
    sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'MED', 'MEDCL'), ('D', 'SAL', 'MEDCL')");
    // The claim is paid with the pay: the item carries it, the claim line posts it.
    test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("MEDCL"), m("214"));
    sql("UPDATE P_HTRX SET NETT_WAGE = 3404, BANKAMT = 3404 WHERE EMPCODE = 'E1'");
    for (const char* cc : {"P1", "P2"})
        db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, ALLW_DED_CODE, COST_CENTRE, EMPLOYER_AMOUNT, GST_AMOUNT, "
                                            "PERIOD_TO_TRANSFER, CYCLE, CLAIM_APPROVED) VALUES ('E1', 'MEDCL', :CC, 107, 7, '202604', 'E', :A)"),
                       {{"CC", QString::fromLatin1(cc)}, {"A", true}});
    db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, ALLW_DED_CODE, COST_CENTRE, EMPLOYER_AMOUNT, GST_AMOUNT, "
                                        "PERIOD_TO_TRANSFER, CYCLE, CLAIM_APPROVED) VALUES ('E1', 'MEDCL', 'P3', 50, 0, '202604', 'E', :A)"),
                   {{"A", false}});
    const JournalResult r = run();
    EXPECT_TRUE(r.errors.isEmpty()) << dump(r);
    std::vector<const JournalLine*> claims;
    for (const JournalLine& l : r.lines)
        if (l.account() == QLatin1String("6700"))
            claims.push_back(&l);
    ASSERT_EQ(claims.size(), 2u) << dump(r);
    EXPECT_EQ(claims[0]->debit, m("100"));
    EXPECT_EQ(claims[0]->project, QStringLiteral("P1"));
    EXPECT_EQ(claims[1]->project, QStringLiteral("P2"));
    ASSERT_TRUE(find(r, "D", "1500"));
    EXPECT_EQ(find(r, "D", "1500")->debit, m("14"));
    // The salaries line keeps the pay without the claims.
    EXPECT_EQ(find(r, "D", "6000", "CC1")->debit, m("3190"));
    EXPECT_TRUE(r.balanced()) << dump(r);

    // Without a GST account a claim is one line of the employer's share.
    db::Query::run(db(), QStringLiteral("DELETE FROM GLPARA WHERE [KEY] = 'GSTCODE'"));
    const JournalResult plain = run();
    Money medical;
    for (const JournalLine& l : plain.lines)
        if (l.account() == QLatin1String("6700"))
            medical += l.debit;
    EXPECT_EQ(medical, m("214"));
    EXPECT_FALSE(find(plain, "D", "1500"));
    EXPECT_TRUE(plain.errors.isEmpty()) << dump(plain);

    // Claims the pay records did not pay in full are an error line.
    sql("UPDATE P_DTRXAW SET AMOUNT = 204 WHERE ALLW_DED_CODE = 'MEDCL'");
    const JournalResult shortPaid = run();
    EXPECT_EQ(shortPaid.errors, QStringList{QStringLiteral("Field# MEDCL Employee# E1 claim amount not tally with the payroll amount!")});
    EXPECT_FALSE(shortPaid.exportable());
}

TEST_P(JournalPostingTest, CasualLabourPostsEachDepartmentsPay)
{
    test::setGlOption(db(), "GL1", "CASUAL", "YES");
    test::setGlOption(db(), "GL1", "CHECKCTR", "NO");
    // Casual pay is split item by item: the journal posts each pay item.
    test::setGlOption(db(), "GL1", "DETAIL", "PAYITEM");
    sql("INSERT INTO CTRSETUP (CODE, COSTCTR) VALUES ('KIT', 'ACC-KIT')");
    // E2's 2000.00 basic: 1200.00 in the kitchen, 800.00 at the bar, and a
    // transport allowance of 80.00 earned at the bar.
    sql("INSERT INTO CASUAL (EMPCODE, PERIOD, CYCLE, DEPARTMENT_CODE, [HOUR], AMOUNT, ALLOW_CODE1, AMOUNT1) VALUES "
        "('E2', '202604', 'E', 'KIT', 120, 1200, '', 0), ('E2', '202604', 'E', 'BAR', 60, 500, 'TRANS', 80), "
        "('E2', '202604', 'E', 'BAR', 20, 300, '', 0), ('E2', '202604', 'M', 'BAR', 5, 999, '', 0)");
    test::addPayItem(db(), QStringLiteral("E2"), QStringLiteral("TRANS"), m("80"));
    sql("UPDATE P_HTRX SET NETT_WAGE = 2080, CASHAMT = 2080 WHERE EMPCODE = 'E2'");
    sql("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CST_CODE, COL_VAL1) VALUES ('GLUSER', 'OLD', 'BASIC', 5), ('OTHER', 'X', 'BASIC', 1)");
    const JournalResult r = run();
    auto net = [&](const JournalResult& j, const char* cc) {
        Money t;
        for (const JournalLine& l : j.lines)
            if (l.account() == QLatin1String("6000") && l.costCentre() == QLatin1String(cc))
                t += l.debit - l.credit;
        return t;
    };
    // E1 has no casual hours: his pay follows his own cost centre.
    EXPECT_EQ(net(r, "CC1"), m("3190")) << dump(r);
    EXPECT_EQ(net(r, "ACC-KIT"), m("1200"));
    EXPECT_EQ(net(r, "BAR"), m("880"));
    EXPECT_TRUE(r.balanced()) << dump(r);
    // The allocation: hours as shares, the user's casual rows rebuilt, another user's kept.
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT COST_CENTRE, MAN_DAYS, PERCENT FROM COSTCTR WHERE EMPCODE = 'E2' "
                                                         "ORDER BY COST_CENTRE")),
              (QStringList{"COST_CENTRE=BAR;MAN_DAYS=80;PERCENT=40", "COST_CENTRE=KIT;MAN_DAYS=120;PERCENT=60"}));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'GLUSER' AND DEPT_CODE = 'OLD'")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'OTHER'")).asInt(), 1);

    // A casual total that does not tally with the pay is said, and the casual rows posted.
    sql("UPDATE P_HTRX SET BASIC = 2100 WHERE EMPCODE = 'E2'");
    const JournalResult off = run();
    EXPECT_TRUE(off.errors.contains(QStringLiteral("Amount not tally with Casual record! : Code : BASIC"))) << dump(off);
}

TEST_P(JournalPostingTest, ForeignCurrencyLinesAtThePeriodsRate)
{
    test::setGlOption(db(), "GL1", "MCURRENCY", "YES");
    sql("UPDATE EMPLOYEE SET FCURR_CODE = 'USD' WHERE EMP_NO = 'E2'");
    sql("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, CYCLE, EMP_NO, EX_RATE) VALUES ('USD', 'SGD', '202604', 'E', 'NONE', 1.35)");
    const JournalResult r = run();
    const JournalLine* usd = find(r, "D", "6000", "CC2");
    ASSERT_TRUE(usd) << dump(r);
    EXPECT_EQ(usd->foreignAmount, m("2000"));
    EXPECT_EQ(usd->amount, m("2700"));
    EXPECT_EQ(usd->exRate, 1.35);
    EXPECT_EQ(find(r, "D", "6000", "CC1")->amount, m("3190"));
    // A zero rate is no rate.
    sql("UPDATE EXRATE SET EX_RATE = 0");
    const JournalResult zero = run();
    EXPECT_FALSE(find(zero, "D", "6000", "CC2"));
    EXPECT_FALSE(zero.exportable());
}

VELTO_DB_TEST_SUITE(JournalPostingTest);

} // namespace
