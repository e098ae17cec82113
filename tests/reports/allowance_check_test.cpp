// The allowance and deduction checking report over a fixture month, on
// both engines: the runs a cycle choice takes, each of the five layouts
// with its groups and totals, the community-fund and hidden-wage rules,
// and the diem lines with their taxable excess.

#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "reports/checking/allowance_check.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using reports::AllowanceCheckLayout;
using reports::AllowanceCheckParams;

// Seeds a payroll month with allowance and deduction lines, builds the checking report from one
// parameter set per case and compares the texts of the laid-out document. The fixture fills the
// tables and the session, params() gives a starting selection that a test narrows or regroups, and
// run() builds and lays out the report. grand() cuts that down to the grand total, so a line
// wrongly taken or left out shows as a changed sum. The starting selection gives 503.00 in seven
// lines: E001 200, 15, 100 and -10, E002 150 and -2, E003 50. Changes to session_ or to the tables
// must come before run(), which constructs the report from them.
QString aq(const char* t) { return QString::fromLatin1(t); }

// GoogleTest makes a new fixture object for each test, so a test may change session_, for instance
// its customer, without touching the next one.
class AllowanceCheckTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the rows below go into the database it
        // provides.
        RegisterDbTest::SetUp();
        session_.user.userId = aq("ADMIN");
        session_.user.hideWage = aq("T");
        session_.companyHeading = aq("VELTO DEMO PTE LTD");
        // E001 TRANS 200, BONUS 100, UNION -10; E003 MEAL 50; E005 hidden.
        addMonth();
        // The code needs its own name row because the plain list prints the description, "CDAC
        // Fund", as the group header and not the bare code.
        addAllowanceCode(aq("CDAC"), aq("CDAC Fund"));
        // A second TRANS line of E001 in the same period and run.
        db::Query::run(db(), aq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                "VALUES ('202003', 'E', 'E001', 'TRANS', 2, 15)"));
        addItem(aq("E002"), aq("TRANS"), "150.00");
        // The further E002 lines differ from the 150.00 line in run or period only, and their
        // amounts tell them apart in a total: 25 is run M, 30 the month before, 7 run B, 3 run D
        // and 4 run 2. When adding a line here, recompute the totals in the tests below.
        addItem(aq("E002"), aq("TRANS"), "25.00", aq("202003"), aq("M"));
        addItem(aq("E002"), aq("TRANS"), "30.00", aq("202002"), aq("E"));
        addItem(aq("E002"), aq("TRANS"), "7.00", aq("202003"), aq("B"));
        addItem(aq("E002"), aq("TRANS"), "3.00", aq("202003"), aq("D"));
        addItem(aq("E002"), aq("TRANS"), "4.00", aq("202003"), aq("2"));
        addItem(aq("E002"), aq("CDAC"), "-2.00");
        // E005 is hidden, so these 99.00 stay out of the usual totals and appear only where hidden
        // wages are listed.
        addItem(aq("E005"), aq("TRANS"), "99.00");
    }

    // Selects one period and a code range wide enough for all the seeded codes. The index and the
    // item text are both passed because the index picks the runs while the text is printed in the
    // period line.
    AllowanceCheckParams params(int cycleIndex = 1, const char* item = "End Month")
    {
        AllowanceCheckParams p;
        p.cycle.index = cycleIndex;
        p.cycle.itemText = aq(item);
        // From and to are equal here; a test that wants two periods moves periodFrom back to
        // 202002.
        p.periodFrom = p.periodTo = aq("202003");
        p.codeFrom = aq("A");
        p.codeTo = aq("ZZZ");
        // Order by employee number, which the expected EMP_NO lists rely on.
        p.orderByName = false;
        p.loginYear = aq("2020");
        return p;
    }
    report::Document run(const AllowanceCheckParams& p)
    {
        // The report object is a temporary that lives only for the build; the returned document is
        // what the tests keep and query.
        return report::layout(reports::AllowanceCheckReport(db(), session_).build(p));
    }
    // The sum of the amounts the report lists.
    QString grand(const AllowanceCheckParams& p) { return run(p).textsOf(aq("grandTotal")).value(0); }

    reports::ReportSession session_;
};

TEST_P(AllowanceCheckTest, TheRunsOfEachCycleChoice)
{
    struct Case {
        int index;
        const char* item;
        bool special, bonus;
        // The expected sum identifies the set of runs taken, because the seeded amounts add up
        // differently for each set in the table.
        const char* total;   // TRANS of every visible employee
    };
    // Worked through for TRANS: End Month is 200 + 15 + 150 = 365, Mid And End with bonus adds 25
    // and 7 to make 397, and Full Month adds 3 and 4 on top to make 404. The 30.00 of 202002 is in
    // none of them.
    const Case cases[] = {
        {1, "End Month", false, false, "365.00"},      // E001 200 + 15, E002 150
        {0, "Mid Month", false, false, "25.00"},
        {5, "Mid And End", false, true, "397.00"},     // E, M and B
        {4, "Full Month", false, false, "404.00"},     // every run, weekly and claim too
        {12, "2st Claim", false, false, "3.00"},
        {7, "Week2", false, false, "4.00"},
    };
    for (const Case& c : cases) {
        AllowanceCheckParams p = params(c.index, c.item);
        p.cycle.special = c.special;
        p.cycle.bonus = c.bonus;
        p.codeFrom = p.codeTo = aq("TRANS");
        EXPECT_EQ(grand(p), aq(c.total)) << c.item;
    }
    // Both flags together add runs S and B to E and M. No S line is seeded by SetUp, so the run
    // codes are compared directly instead of through a total.
    AllowanceCheckParams both = params(5, "Mid And End");
    both.cycle.special = both.cycle.bonus = true;
    EXPECT_EQ(reports::AllowanceCheckRunCodes(both.cycle), (reports::RunCodes{aq("E"), aq("M"), aq("S"), aq("B")}));
    EXPECT_EQ(reports::AllowanceCheckPeriodLine(both), aq("Period : 202003 Month : Mid And End(include Special & bonus Run)"));
}

TEST_P(AllowanceCheckTest, PlainListByCodeEveryItemALineWithCodeTotals)
{
    // With no second level, no third level and neither codeFirst, detailed nor diem set, the
    // parameters resolve to the plain list by code.
    const AllowanceCheckParams p = params();
    EXPECT_EQ(p.layout(), AllowanceCheckLayout::ByCode);
    const report::Document doc = run(p);
    EXPECT_EQ(doc.page.orientation, report::Orientation::Portrait);
    EXPECT_EQ(doc.textsOf(aq("period")).value(0), aq("Period : 202003 Month : end Month"));
    EXPECT_EQ(doc.textsOf(aq("title")).value(0), aq("Allowance / Deduction Report  From Code : A To : ZZZ"));
    EXPECT_EQ(doc.textsOf(aq("codeHeader")),
              (QStringList{aq("Bonus"), aq("CDAC Fund"), aq("Meal"), aq("Transport"), aq("Union Fee")}));
    EXPECT_EQ(doc.textsOf(aq("codeTotal")),
              (QStringList{aq("100.00"), aq("-2.00"), aq("50.00"), aq("365.00"), aq("-10.00")}));
    // The count is of lines and not of employees: TRANS counts 3 although only E001 and E002 have
    // it.
    EXPECT_EQ(doc.textsOf(aq("codeCount")), (QStringList{aq("1"), aq("1"), aq("1"), aq("3"), aq("1")}));
    // Two TRANS lines of E001 in one period: two lines, numbered in the code.
    EXPECT_EQ(doc.textsOf(aq("EMP_NO")),
              (QStringList{aq("E001"), aq("E002"), aq("E003"), aq("E001"), aq("E001"), aq("E002"), aq("E001")}));
    // Line numbers restart in each code group, so TRANS runs 1, 2, 3 and the UNION line after it
    // is 1 again.
    EXPECT_EQ(doc.textsOf(aq("LN")), (QStringList{aq("1"), aq("1"), aq("1"), aq("1"), aq("2"), aq("3"), aq("1")}));
    EXPECT_EQ(doc.textsOf(aq("grandCount")), QStringList{aq("7")});
    EXPECT_EQ(doc.textsOf(aq("grandTotal")), QStringList{aq("503.00")});

    // With the department as second level: the code groups inside it.
    AllowanceCheckParams byDept = params();
    byDept.group2 = aq("DEPARTMENT_CODE");
    const report::Document d = run(byDept);
    EXPECT_EQ(d.textsOf(aq("levelHeader")), (QStringList{aq("FINANCE"), aq("OPERATIONS")}));
    EXPECT_EQ(d.textsOf(aq("levelFooter")).value(0), aq("DEPARTMENT_CODE Total "));
    // FINANCE holds E001 and E002, 503 - 50 = 453; OPERATIONS holds the 50.00 meal line of E003.
    EXPECT_EQ(d.textsOf(aq("levelTotal")), (QStringList{aq("453.00"), aq("50.00")}));
}

TEST_P(AllowanceCheckTest, DetailedFormatSumsEachPeriodPerEmployee)
{
    AllowanceCheckParams p = params();
    p.detailed = true;
    // Starting a month earlier brings in E002's 30.00 of 202002, which gives that employee two
    // period lines.
    p.periodFrom = aq("202002");
    p.codeFrom = p.codeTo = aq("TRANS");
    EXPECT_EQ(p.layout(), AllowanceCheckLayout::Detailed);
    const report::Document doc = run(p);
    EXPECT_EQ(doc.textsOf(aq("period")).value(0), aq("Period : 202002 To 202003 Month : end Month"));
    EXPECT_EQ(doc.textsOf(aq("employee")), (QStringList{aq("E001  ALICE TAN"), aq("E002  BOB LIM")}));
    EXPECT_EQ(doc.textsOf(aq("PERIOD")), (QStringList{aq("202003"), aq("202002"), aq("202003")}));
    // The two TRANS lines of E001 in 202003 merge into one of 200 + 15 = 215.00, where the plain
    // list keeps them apart. E002's periods stay separate and add up to 180.00 in the employee
    // total.
    EXPECT_EQ(doc.textsOf(aq("AMOUNT")), (QStringList{aq("215.00"), aq("30.00"), aq("150.00")}));
    EXPECT_EQ(doc.textsOf(aq("employeeTotal")), (QStringList{aq("215.00"), aq("180.00")}));
    EXPECT_EQ(doc.textsOf(aq("codeTotal")), QStringList{aq("395.00")});
    // Equal periods still print " To " in this layout.
    p.periodFrom = aq("202003");
    EXPECT_EQ(reports::AllowanceCheckPeriodLine(p), aq("Period : 202003 To 202003 Month : end Month"));
}

TEST_P(AllowanceCheckTest, CodeFirstStartsAPageForEachCode)
{
    AllowanceCheckParams p = params();
    p.codeFirst = true;
    p.group2 = aq("DEPARTMENT_CODE");
    // Starting at MEAL leaves out BONUS and CDAC, which sort before it, so three codes remain and
    // with them three pages.
    p.codeFrom = aq("MEAL");
    EXPECT_EQ(p.layout(), AllowanceCheckLayout::CodeFirst);
    const report::Document doc = run(p);
    EXPECT_EQ(doc.pageCount(), 3);   // MEAL, TRANS, UNION
    // The second page is TRANS, held only by employees in FINANCE, so no OPERATIONS header may
    // appear there.
    EXPECT_EQ(doc.pages[1].textsOf(aq("levelHeader")), (QStringList{aq("FINANCE")}));
    EXPECT_EQ(doc.textsOf(aq("levelTotal")), (QStringList{aq("50.00"), aq("365.00"), aq("-10.00")}));
    EXPECT_EQ(doc.textsOf(aq("codeTotal")), (QStringList{aq("50.00"), aq("365.00"), aq("-10.00")}));
}

TEST_P(AllowanceCheckTest, LandscapeByCodeAndTwoLevels)
{
    // The section is given to the employees and its description to the code table, because the
    // header prints ASSEMBLY and not S1.
    db::Query::run(db(), aq("UPDATE EMPSERV SET SECTION = 'S1'"));
    db::Query::run(db(), aq("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('SEC', 'S1', 'ASSEMBLY')"));
    AllowanceCheckParams p = params();
    p.group3 = aq("SECTION_CODE");
    // codeFirst is set on purpose together with a third level: the third level decides, and the
    // layout is Landscape rather than CodeFirst.
    p.codeFirst = true;
    p.codeFrom = p.codeTo = aq("TRANS");
    EXPECT_EQ(p.layout(), AllowanceCheckLayout::Landscape);
    const report::Document doc = run(p);
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.textsOf(aq("codeHeader")).value(0), aq("Allowance : Transport"));
    EXPECT_EQ(doc.textsOf(aq("G3_DESC")).value(0), aq("ASSEMBLY"));
    EXPECT_EQ(doc.textsOf(aq("G2_DESC")).value(0), QString());   // no second level chosen
    // Without a second level the department still breaks it.
    EXPECT_EQ(doc.textsOf(aq("level2")), (QStringList{aq("Department Total :")}));
    EXPECT_EQ(doc.textsOf(aq("level2Total")), (QStringList{aq("365.00")}));
    EXPECT_EQ(doc.textsOf(aq("level3")), (QStringList{aq("Section Total :")}));
    EXPECT_EQ(doc.textsOf(aq("grandCount")), QStringList{aq("3")});
    EXPECT_EQ(doc.textsOf(aq("grandTotal")), QStringList{aq("365.00")});
}

TEST_P(AllowanceCheckTest, CommunityFundsAndHiddenWages)
{
    AllowanceCheckParams p = params();
    p.excludeFund = true;
    // Leaving out a deduction raises the total: 503 - (-2) = 505.
    EXPECT_EQ(grand(p), aq("505.00"));   // without CDAC -2.00
    // The customer who lists hidden wages in the checking report.
    session_.customer = common::CustomerProfile({.customerId = aq("MOLTEP")});
    p.excludeFund = false;
    // The fund line is back in, so the sum is 503 + 99 = 602.
    EXPECT_EQ(grand(p), aq("602.00"));   // E005's 99.00 too
}

TEST_P(AllowanceCheckTest, DiemLinesWithTheirTaxableExcess)
{
    // The pay items as a company is made: with their diem code and amount.
    ASSERT_TRUE(db().columnExists(aq("P_DTRXAW"), aq("DIEM_CODE")));
    ASSERT_TRUE(db().columnExists(aq("P_DTRXAW"), aq("DIEM_AMT")));
    // NO = 1 limits the diem to the 200.00 line, so that the second line of 15.00 shows how an
    // item without a diem is treated.
    db::Query::run(db(), aq("UPDATE P_DTRXAW SET DIEM_CODE = 'MY', DIEM_AMT = 60, FREQUENCY = 2 "
                            "WHERE EMPCODE = 'E001' AND ALLW_DED_CODE = 'TRANS' AND NO = 1"));
    // Run and period are named because E002 has several TRANS lines. The diem of 200 is above the
    // amount of 150 to reach the lower limit of the excess.
    db::Query::run(db(), aq("UPDATE P_DTRXAW SET DIEM_CODE = 'ID', DIEM_AMT = 200 WHERE EMPCODE = 'E002' AND "
                            "ALLW_DED_CODE = 'TRANS' AND CYCLE = 'E' AND PERIOD = '202003'"));
    AllowanceCheckParams p = params();
    p.diem = true;
    p.codeFrom = p.codeTo = aq("TRANS");
    p.group2 = aq("DEPARTMENT_CODE");   // no grouping in the diem report
    EXPECT_EQ(p.layout(), AllowanceCheckLayout::Diem);
    session_.customer = common::CustomerProfile({.customerId = aq("MOLTEP")});   // the diem report hides them all the same
    const report::Document doc = run(p);
    EXPECT_EQ(doc.page.paper, report::Paper::Letter);
    EXPECT_EQ(doc.textsOf(aq("DIEM_CODE")), (QStringList{aq("MY"), QString(), aq("ID")}));
    // The excess is the amount less the diem amount, never below zero: 200 - 60 = 140, 15 with no
    // diem stays 15, and 150 - 200 gives 0. The frequency of 2 does not multiply the diem, which
    // would have given 80.
    EXPECT_EQ(doc.textsOf(aq("TAX_AMOUNT")), (QStringList{aq("140.00"), aq("15.00"), aq("0.00")}));
    EXPECT_EQ(doc.textsOf(aq("FREQUENCY")), (QStringList{aq("2.00"), aq("0.00"), aq("0.00")}));
    // Still 365.00 and not 464.00, so E005's 99.00 is left out even for the customer that sees it
    // in the checking report.
    EXPECT_EQ(doc.textsOf(aq("grandAmount")), QStringList{aq("365.00")});
    EXPECT_EQ(doc.textsOf(aq("grandDiem")), QStringList{aq("260.00")});
    // The total adds the limited values, 140 + 15 + 0 = 155; it is not the difference of the two
    // other totals, 365 - 260 = 105.
    EXPECT_EQ(doc.textsOf(aq("grandTaxable")), QStringList{aq("155.00")});
    EXPECT_EQ(doc.textsOf(aq("grandCount")), QStringList{aq("3")});
    EXPECT_EQ(doc.textsOf(aq("LN")), (QStringList{aq("1"), aq("2"), aq("3")}));
}

TEST_P(AllowanceCheckTest, TheDiemReportRefusesPayItemsWithoutDiemColumns)
{
    // The pay items of a company the logon upgrade has not reached yet.
    const db::TableDef& def = db::Catalogue::instance().get(aq("P_DTRXAW"));
    // Copies the catalogue's definition without the diem columns, so the rebuilt table keeps its
    // other columns and its indexes.
    QList<db::ColumnDef> cols;
    for (const db::ColumnDef& c : def.columns())
        if (!c.name.startsWith(QLatin1String("DIEM_")))
            cols << c;
    // Dropping the table also removes the seeded pay items, so the single line added afterwards is
    // the whole content and the last total is 200.00.
    db().dropTable(def.name());
    db().createTable(db::TableDef(def.name(), cols, def.indexes()));
    addItem(aq("E001"), aq("TRANS"), "200.00");
    AllowanceCheckParams p = params();
    p.diem = true;
    EXPECT_THROW(run(p), Error);
    // The checking report itself needs no diem columns.
    p.diem = false;
    EXPECT_EQ(grand(p), aq("200.00"));
}

TEST_P(AllowanceCheckTest, AGroupFieldOutsideTheListIsRefused)
{
    AllowanceCheckParams p = params();
    // The group is passed as plain text, so a value that is not one of the known fields must end
    // in an InputError and not in a report.
    p.group2 = aq("EMP_NAME) --");
    EXPECT_THROW(run(p), InputError);
}

// TEST_P bodies run only for an instantiated suite, so a new parameterised fixture needs a line
// like this too.
VELTO_DB_TEST_SUITE(AllowanceCheckTest);

} // namespace
} // namespace velto::test
