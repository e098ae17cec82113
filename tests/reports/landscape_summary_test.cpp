// The landscape payroll summary: its run codes and month caption, the
// calculated columns of an employee from his pay items, and the summary
// of a fixture month on both engines (sums to the cent, groups, hidden
// wages, the zero filter, the one-line layout).

#include "register_fixture.h"
#include "support/qt_print.h"

#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "reports/register_selection.h"
#include "reports/summary/landscape_summary.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Tests the report in stages, from plain functions to printed pages. Run codes and month captions
// come straight from a CycleChoice and need no database. The calculated columns are checked on a
// hand-filled row, with the allowance codes read from the test database. The month tests go the
// whole way: options and session go into a LandscapeSummary, build() fills rows(), and prepare()
// and layout() make a document whose texts are read by field name. build() has to come before
// rows() and prepare(), since both work on its result.
QString q(const char* t) { return QString::fromLatin1(t); }

reports::CycleChoice choice(int index, const char* text, bool special, bool bonus)
{
    reports::CycleChoice c;
    c.index = index;
    c.itemText = q(text);
    c.special = special;
    c.bonus = bonus;
    return c;
}

// Each expected string joins the four codes of one choice. For End Month the bonus box alone gives
// EBBB and both boxes give EBBS, so the special run then takes the last place. For Full Month with
// the special box, FFSF, it takes the third.
TEST(LandscapeSummaryRuns, RunCodesOfTheChoice)
{
    const struct {
        int index;
        const char* item;
        bool special, bonus;
        const char* codes;
    } cases[] = {
        {4, "Full Month", true, false, "FFSF"}, {1, "End Month", true, true, "EBBS"}, {3, "Bonus Period ", true, false, "BBSB"},
        {3, "Bonus Period ", true, true, "BBBB"}, {5, "Mid And End", true, true, "EMBS"}, {5, "Mid And End", false, false, "EMEM"},
        {0, "Mid Month", false, false, "MMMM"}, {1, "End Month", false, true, "EBBB"}, {6, "1st Claim", false, false, "CCCC"},
        {6, "1st Claim", true, false, "S"},     {8, "Week1", false, false, "1111"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::JoinRunCodes(reports::LandscapeSummaryRunCodes(choice(c.index, c.item, c.special, c.bonus))),
                  q(c.codes))
            << c.item << " " << c.special << c.bonus;
    // "1st Claim" with a box keeps only the third code.
    const reports::RunCodes claim = reports::LandscapeSummaryRunCodes(choice(6, "1st Claim", false, true));
    // Compared as a list because the joined form shows nothing for an empty code: it would read B
    // wherever the B stood.
    EXPECT_EQ(claim, (reports::RunCodes{QString(), QString(), q("B"), QString()}));
}

// The boxes add an include note after the caption, and two items are reworded: Special Period
// becomes Special Month, Mid And End becomes Mid/End Month. Full Month takes no note even with
// both boxes set.
TEST(LandscapeSummaryRuns, MonthCaption)
{
    EXPECT_EQ(reports::LandscapeMonthCaption(choice(0, "Mid Month", true, true)), q("Mid Month(include Special & bonus Run)"));
    EXPECT_EQ(reports::LandscapeMonthCaption(choice(2, "Special Period", true, false)), q("Special Month(include Special Run)"));
    EXPECT_EQ(reports::LandscapeMonthCaption(choice(5, "Mid And End", false, true)), q("Mid/End Month(include Bonus Run)"));
    EXPECT_EQ(reports::LandscapeMonthCaption(choice(4, "Full Month", true, true)), q("Full Month"));
    EXPECT_EQ(reports::LandscapeMonthCaption(choice(8, "Week1", false, false)), q("Week1"));
}

class LandscapeSummaryTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        addAllowanceCode(q("COMC"), q("Community Chest"), q("N"));
        addAllowanceCode(q("CDAC"), q("CDAC Fund"), q("N"));
        // Y sends LATE to the columns subject to CPF, while N sends a code to those that are not.
        // The X on CLAIM keeps it out of the payroll columns unless nonPayroll is set.
        addAllowanceCode(q("LATE"), q("Late"), q("Y"));
        addAllowanceCode(q("CLAIM"), q("Claim"), q("N"), q("X"));
        session_.user.userId = q("ADMIN");
        session_.user.hideWage = q("T");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
    }
    // Runs ComputeSummaryColumns on a fresh row, so nothing carries over between calls. The pay
    // amounts are fixed; only the items and the two switches vary.
    reports::LandscapeSummaryRow computed(const QList<reports::SummaryItem>& items, bool nonPayroll = false, bool calc = true)
    {
        reports::LandscapeSummaryRow r;
        r.pay.basic = mm("3000.00");
        r.pay.npl = mm("-100.00");
        r.pay.ot = mm("50.25");
        r.pay.rest = mm("20.00");
        // Differs from what the pay parts add up to (3,000.00 - 100.00 + 50.25 + 20.00 = 2,970.25
        // before any items), so a test can tell the stored gross from the calculated one.
        r.pay.gross = mm("1234.56");
        r.pay.cpfEe = mm("-640.00");
        r.pay.cpfEr = mm("527.00");
        r.cpfOwWage = mm("9000.00");
        r.actualAwPaid = mm("500.00");
        // Built anew at each call, so a test must add its own codes before it calls computed().
        const reports::AllowanceCodes codes(db(), q("2020"));
        reports::ComputeSummaryColumns(r, items, codes, nonPayroll, calc, q("202003"));
        return r;
    }
    reports::LandscapeSummaryOptions options()
    {
        reports::LandscapeSummaryOptions o;
        o.period = q("202003");
        o.cycle = choice(1, "End Month", false, false);
        // NA leaves the first level ungrouped. Departments are the second level, hence the group2
        // names in the checks.
        o.group1 = q("NA");
        o.group2 = q("DEPARTMENT");
        o.order = q("EMP_NO");
        return o;
    }

    reports::ReportSession session_;
};

TEST_P(LandscapeSummaryTest, CalculatedColumnsFromThePayItems)
{
    // Added without a flag, TRANS counts as subject to CPF and lands in allowanceCpf.
    addAllowanceCode(q("TRANS"), q("Transport"));
    addAllowanceCode(q("UNION"), q("Union Fee"), q("N"));
    const reports::LandscapeSummaryRow r = computed({{q("TRANS"), mm("200.00")},
                                                     {q("LATE"), mm("-15.50")},
                                                     {q("UNION"), mm("-10.00")},
                                                     {q("COMC"), mm("-10.00")},
                                                     {q("CDAC"), mm("-2.00")},
                                                     {q("BONUS1"), mm("-30.00")},
                                                     {q("BONUS"), mm("1000.00")},
                                                     {q("CLAIM"), mm("75.00")},
                                                     {q("NOCODE"), mm("99.00")}});
    EXPECT_EQ(r.allowanceCpf, mm("200.00"));
    EXPECT_EQ(r.deductionCpf, mm("-15.50"));
    EXPECT_EQ(r.allowanceNcpf, Money());            // the claim is not a payroll item, NOCODE has no row
    EXPECT_EQ(r.deductionNcpf, mm("-20.00"));       // UNION and COMC, not CDAC
    EXPECT_EQ(r.statDed, mm("-2.00"));
    // BONUS and BONUS1 meet in one column: 1,000.00 - 30.00 = 970.00.
    EXPECT_EQ(r.bonus, mm("970.00"));
    // Both shares count as positive amounts, although the row holds the employee's as -640.00:
    // 640.00 + 527.00 = 1,167.00.
    EXPECT_EQ(r.totalCpf, mm("1167.00"));
    // The ordinary wage capped for March 2020 (6,000) plus the additional wage.
    EXPECT_EQ(r.cpfWage, mm("6500.00"));
    // Comes to 4,124.75. The deductionNcpf of -20.00 and the statDed of -2.00 stay out of it.
    EXPECT_EQ(r.calcGross, mm("3000.00") - mm("100.00") + mm("50.25") + mm("20.00") + mm("970.00") + mm("200.00") - mm("15.50"));
    EXPECT_EQ(computed({{q("CLAIM"), mm("75.00")}}, true).allowanceNcpf, mm("75.00"));
    // With calc off, the row's own gross is taken over unchanged.
    EXPECT_EQ(computed({}, false, false).calcGross, mm("1234.56"));
}

TEST_P(LandscapeSummaryTest, MonthSummedToTheCent)
{
    addMonth();
    ui::CountingProgress progress;
    reports::LandscapeSummary s(db(), session_, options(), progress);
    s.build();
    // E005's wages are hidden from the user.
    QStringList emps;
    for (const auto& r : s.rows())
        emps << r.empNo;
    EXPECT_EQ(emps, (QStringList{q("E001"), q("E002"), q("E003"), q("E004")}));
    const report::Document doc = report::layout(s.prepare(true));
    EXPECT_EQ(doc.textsOf(q("grand_NETT_WAGE")), QStringList{q("4,650.40")});
    EXPECT_EQ(doc.textsOf(q("grand_BASIC")), QStringList{q("5,250.50")});
    // This column prints without decimals, unlike the amounts around it.
    EXPECT_EQ(doc.textsOf(q("grand_CPFEMPEE")), QStringList{q("940")});
    EXPECT_EQ(doc.textsOf(q("grand_SDF")), QStringList{q("123.75")});
    // The department sums add up to the grand total: 3,850.40 + 800.00 = 4,650.40.
    EXPECT_EQ(doc.textsOf(q("group2_NETT_WAGE")), (QStringList{q("3,850.40"), q("800.00")}));
    EXPECT_EQ(doc.textsOf(q("group2Count")), (QStringList{q("Total Employee# 2"), q("Total Employee# 2")}));
    EXPECT_EQ(doc.textsOf(q("group2Header")), (QStringList{q("Department : FINANCE"), q("Department : OPERATIONS")}));
    EXPECT_EQ(doc.textsOf(q("BONUS")).value(0), q("100.00"));
    EXPECT_EQ(doc.pages.first().textsOf(q("title")), QStringList{q("PAYROLL SUMMARY REPORT FOR 202003")});
    EXPECT_EQ(doc.pages.first().textsOf(q("month")), QStringList{q("Month:End Month")});

    // The one-line layout prints the same sums.
    const report::Document one = report::layout(s.prepare(false));
    EXPECT_EQ(one.textsOf(q("grand_NETT_WAGE")), QStringList{q("4,650.40")});
    EXPECT_EQ(one.textsOf(q("empNo")), (QStringList{q("E001"), q("E002"), q("E003"), q("E004")}));

    // "New Page for Company Total?" puts the grand totals on a page of their own.
    auto o = options();
    o.newPageCompanyTotal = true;
    reports::LandscapeSummary apart(db(), session_, o, progress);
    apart.build();
    const report::Document split = report::layout(apart.prepare(true));
    // Stops here on a wrong page count, since the checks after it take the last page to be the
    // extra one.
    ASSERT_EQ(split.pageCount(), doc.pageCount() + 1);
    EXPECT_EQ(split.pages.last().textsOf(q("grand_NETT_WAGE")), QStringList{q("4,650.40")});
    EXPECT_TRUE(split.pages.last().textsOf(q("empNo")).isEmpty());
}

TEST_P(LandscapeSummaryTest, ZeroFilterAndTheRuns)
{
    addMonth();
    addEmployee(q("E006"), q("FAY ZERO"), q("D1"), q("7171"), q("666"));
    // Only the employee number is given, so the other fields keep the defaults of RegisterPay.
    addPay({q("E006")});
    RegisterPay bonus;
    bonus.emp = q("E001");
    bonus.cycle = q("B");
    bonus.basic = "0";
    bonus.nett = "500.00";
    addPay(bonus);
    ui::CountingProgress progress;
    reports::LandscapeSummaryOptions o = options();
    {
        reports::LandscapeSummary s(db(), session_, o, progress);
        s.build();
        // E001 to E004 and E006.
        EXPECT_EQ(s.rows().size(), 5);
    }
    o.excludeZero = true;
    o.cycle = choice(1, "End Month", false, true);   // E, B, B, B
    reports::LandscapeSummary s(db(), session_, o, progress);
    s.build();
    // E006 is gone. The size is asserted first because first() must not be called on an empty
    // list.
    ASSERT_EQ(s.rows().size(), 4);
    // 2,650.00 from the end-month run plus 500.00 from the bonus run. B stands three times in the
    // codes, yet its pay counts once; three times would give 4,150.00.
    EXPECT_EQ(s.rows().first().pay.nett, mm("3150.00"));
}

VELTO_DB_TEST_SUITE(LandscapeSummaryTest);

} // namespace
} // namespace velto::test
