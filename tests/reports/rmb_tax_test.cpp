// The RMB tax report: the line of each law (deduction, bracket, tax to the
// cent, withheld and nett), and the report over a fixture month on both
// engines with the range, the hidden wages and the printed grand totals.

#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "reports/checking/rmb_tax_report.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using payrules::IncomeTaxBracket;
using reports::RmbTaxLine;

// Checks the RMB tax in two layers: the functions that pick a period's law and work out one line,
// fed with brackets in memory, and the report that gathers pay from the database, builds the lines
// and prints them with totals. brackets() serves both, since the report fixture stores the same
// rows as its 2011 table. Withheld tax is a negative pay item but a positive figure on the line,
// and nett is gross less that figure, not less the computed tax.
QString lt(const char* t) { return QString::fromLatin1(t); }

// Each row holds lower bound, upper bound, rate in percent and quick figure. The quick figure
// makes neighbouring brackets meet: at 2000, 10 % less 25 and 15 % less 125 both give 175.
// Changing a rate or bound means working out the quick figures again, and the expected values with
// them.
std::vector<IncomeTaxBracket> brackets()
{
    // Catches negative taxable amounts at rate 0: a taxable -500.00 lands here and bears no tax.
    return {{mm("-999999"), mm("-1"), 0, mm("0")},
            {mm("0"), mm("500"), 5, mm("0")},
            {mm("500"), mm("2000"), 10, mm("25")},
            {mm("2000"), mm("5000"), 15, mm("125")},
            // Overlaps the row before at 5000: the row stored first wins.
            {mm("5000"), mm("20000"), 20, mm("375")}};
}

TEST(RmbTaxLine, EachLawsDeductionBracketAndTax)
{
    // Amounts are kept as text and turned into Money in the loop, so the cents are exact; only the
    // rate is a double.
    struct Case {
        const char* period;
        const char* gross;
        const char* iit;
        const char *deduction, *taxable;
        double rate;
        const char *tax, *quick, *withheld, *nett;
    };
    // In the first case 5000 less 2000 leaves 3000, which falls in the 15 % row: tax 450, quick
    // 125, and the 325 withheld is just their difference. The cases with no IIT show that withheld
    // is taken from the pay item and not computed: tax is still 450 or more in several of them,
    // yet nett equals gross.
    const Case cases[] = {
        // The worked example of the month.
        {"200901", "5000.00", "-325.00", "2000.00", "3000.00", 15, "450.00", "125.00", "325.00", "4675.00"},
        {"200802", "5000.00", "0", "1600.00", "3400.00", 15, "510.00", "125.00", "0.00", "5000.00"},
        {"200803", "5000.00", "0", "2000.00", "3000.00", 15, "450.00", "125.00", "0.00", "5000.00"},
        {"201108", "4000.00", "0", "2000.00", "2000.00", 10, "200.00", "25.00", "0.00", "4000.00"},
        {"201109", "4000.00", "0", "3500.00", "500.00", 5, "25.00", "0.00", "0.00", "4000.00"},
        {"201809", "9000.00", "0", "3500.00", "5500.00", 20, "1100.00", "375.00", "0.00", "9000.00"},
        {"201810", "9000.00", "0", "5000.00", "4000.00", 15, "600.00", "125.00", "0.00", "9000.00"},
        {"201903", "8000.00", "-150.00", "5000.00", "3000.00", 15, "450.00", "125.00", "150.00", "7850.00"},
        // Nothing paid: no deduction, while the bracket is sought at -2000.
        {"200901", "0", "0", "0.00", "0.00", 0, "0.00", "0.00", "0.00", "0.00"},
        // Below the deduction: taxable with its sign, no bracket above 0.
        {"200901", "1500.00", "0", "2000.00", "-500.00", 0, "0.00", "0.00", "0.00", "1500.00"},
        // A fractional total: the bracket by the whole part, the tax by all of it.
        {"200901", "5000.60", "0", "2000.00", "3000.60", 15, "450.09", "125.00", "0.00", "5000.60"},
        // At the shared bound the first row stored wins.
        {"200901", "7000.00", "0", "2000.00", "5000.00", 15, "750.00", "125.00", "0.00", "7000.00"},
    };
    for (const Case& c : cases) {
        // The IIT amount goes in with its stored sign; -325.00 comes back as 325.00 withheld.
        const RmbTaxLine l = reports::RmbTaxLineOf(mm(c.gross), mm(c.iit), lt(c.period), brackets());
        const QString at = lt(c.period) + lt(" ") + lt(c.gross);
        EXPECT_EQ(l.deduction, mm(c.deduction)) << at.toStdString();
        EXPECT_EQ(l.taxable, mm(c.taxable)) << at.toStdString();
        EXPECT_DOUBLE_EQ(l.rate, c.rate) << at.toStdString();
        EXPECT_EQ(l.taxAmount, mm(c.tax)) << at.toStdString();
        EXPECT_EQ(l.quick, mm(c.quick)) << at.toStdString();
        EXPECT_EQ(l.withheld, mm(c.withheld)) << at.toStdString();
        EXPECT_EQ(l.nett, mm(c.nett)) << at.toStdString();
    }
}

// The periods stand in pairs on both sides of each change of law, such as 201108 and 201109, so a
// bound moved by one month fails. The bracket year is not the period's own year: 200712 and 201108
// both read the 2011 table.
TEST(RmbTaxLaw, DeductionAndBracketYearOfEachPeriod)
{
    struct Case {
        const char* period;
        qint64 deduction;
        const char* year;
    };
    const Case cases[] = {{"200712", 1600, "2011"}, {"200802", 1600, "2011"}, {"200803", 2000, "2011"},
                          {"201108", 2000, "2011"}, {"201109", 3500, "2012"}, {"201809", 3500, "2012"},
                          {"201810", 5000, "2018"}, {"202401", 5000, "2018"}};
    for (const Case& c : cases) {
        const reports::RmbTaxLaw law = reports::RmbTaxLawOf(lt(c.period));
        // The deduction is given in whole currency units, so 1600 means 1600.00.
        EXPECT_EQ(law.deduction, Money::fromUnits(c.deduction)) << c.period;
        EXPECT_EQ(law.taxYear, lt(c.year)) << c.period;
    }
}

class RmbTaxReportTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; RMBTAX is then added to what it has set up.
        RegisterDbTest::SetUp();
        createTables({"RMBTAX"});
        session_.user.userId = lt("ADMIN");
        // With this flag E005, added below with hidden wages, must stay out of both the lines and
        // the employee list.
        session_.user.hideWage = lt("T");
        session_.companyHeading = lt("VELTO DEMO PTE LTD");
        // The 2011 table the period's law reads; a 2018 row that it does not.
        for (const auto& b : brackets())
            db::Query::run(db(), lt("INSERT INTO RMBTAX (TAXYEAR, TAX_MIN, TAX_MAX, RATE, QUICK_RECKONING) "
                                   "VALUES ('2011', :A, :B, :R, :Q)"),
                           {{"A", b.min}, {"B", b.max}, {"R", b.rate}, {"Q", b.quickReckoning}});
        // One wide row at 45 %, a rate the 2011 table does not have. Reading the wrong year would
        // show at once: 3000 taxable would cost 1350 instead of 450.
        db::Query::run(db(), lt("INSERT INTO RMBTAX (TAXYEAR, TAX_MIN, TAX_MAX, RATE, QUICK_RECKONING) "
                               "VALUES ('2018', 0, 99999, 45, 0)"));
        // The names run against the numbers, ZOE being E001 and ADAM E002, so that order by name
        // cannot be mistaken for order by number.
        addEmployee(lt("E001"), lt("ZOE TAN"), lt("D1"), lt("7171"), lt("0811"));
        addEmployee(lt("E002"), lt("ADAM LIM"), lt("D1"), lt("7171"), lt("0812"));
        addEmployee(lt("E005"), lt("ERIC HIDDEN"), lt("D1"), lt("7171"), lt("0815"), QDate(2015, 1, 5), QDate(), lt("T"));
        addEmployee(lt("E009"), lt("OUT OF RANGE"), lt("D1"), lt("7171"), lt("0819"));
        // Two runs of E001 add up to 5000.00; its tax withheld in one of them.
        rmb(lt("E001"), lt("M"), 2000);
        rmb(lt("E001"), lt("E"), 3000);
        // The item belongs to period 200901 and to one run only, so it must be counted once
        // although E001 has two runs.
        addItem(lt("E001"), lt("IIT"), "-325.00", lt("200901"), lt("E"));
        rmb(lt("E002"), lt("E"), 1500);
        rmb(lt("E005"), lt("E"), 9000);
        rmb(lt("E009"), lt("E"), 9000);
    }
    // Adds one pay run of January 2009. The total goes into ANLV_YTD, the column the report adds
    // up over an employee's runs as gross.
    void rmb(const QString& emp, const QString& cycle, double total)
    {
        db::Query::run(db(), lt("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_YTD) VALUES ('200901', :C, :E, :T)"),
                       {{"C", cycle}, {"E", emp}, {"T", total}});
    }
    reports::ReportSession session_;
};

TEST_P(RmbTaxReportTest, LinesOfTheVisibleEmployeesInRangeByNameWithGrandTotals)
{
    const reports::RmbTaxReport rep(db(), session_);
    // Period, first and last employee. E005 lies within the range but is hidden, and E009 is
    // visible but beyond it, so each is dropped for a different reason.
    const reports::RmbTaxParams p{lt("200901"), lt("E001"), lt("E005")};
    const QList<RmbTaxLine> lines = rep.build(p);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].name, lt("ADAM LIM"));
    // 1500 less the deduction of 2000; the shortfall is kept with its sign and lowers the grand
    // total below.
    EXPECT_EQ(lines[0].taxable, mm("-500.00"));
    EXPECT_EQ(lines[1].empNo, lt("E001"));
    EXPECT_EQ(lines[1].gross, mm("5000.00"));
    EXPECT_EQ(lines[1].taxAmount, mm("450.00"));
    EXPECT_EQ(lines[1].withheld, mm("325.00"));
    EXPECT_EQ(lines[1].nett, mm("4675.00"));

    const report::Document doc = report::layout(rep.prepare(p, lines));
    EXPECT_EQ(doc.textsOf(lt("title")), QStringList{lt("Salary for Period : 200901")});
    EXPECT_EQ(doc.textsOf(lt("EMP_NAME")), (QStringList{lt("ADAM LIM"), lt("ZOE TAN")}));
    EXPECT_EQ(doc.textsOf(lt("LN")), (QStringList{lt("1"), lt("2")}));
    EXPECT_EQ(doc.textsOf(lt("TAXGROSS")), (QStringList{lt("-500.00"), lt("3000.00")}));
    // The grand totals add both lines: gross 5000 + 1500, deduction 2000 twice, taxable 3000 -
    // 500, nett 4675 + 1500.
    EXPECT_EQ(doc.textsOf(lt("total_GROSSWAGE")), QStringList{lt("6500.00")});
    EXPECT_EQ(doc.textsOf(lt("total_DEDUCTION")), QStringList{lt("4000.00")});
    EXPECT_EQ(doc.textsOf(lt("total_TAXGROSS")), QStringList{lt("2500.00")});
    EXPECT_EQ(doc.textsOf(lt("total_TAXAMOUNT")), QStringList{lt("450.00")});
    EXPECT_EQ(doc.textsOf(lt("total_QUICKAMT")), QStringList{lt("125.00")});
    EXPECT_EQ(doc.textsOf(lt("total_WITHHELD")), QStringList{lt("325.00")});
    EXPECT_EQ(doc.textsOf(lt("total_NETT_WAGE")), QStringList{lt("6175.00")});
    // The TAX column is printed without a total.
    EXPECT_TRUE(doc.textsOf(lt("total_TAX")).isEmpty());

    // The range lists: the visible employees only.
    QStringList numbers;
    // employees() takes no range, so E009 is offered here although the lines above left it out.
    for (const auto& e : rep.employees())
        numbers << e.empNo;
    EXPECT_EQ(numbers, (QStringList{lt("E001"), lt("E002"), lt("E009")}));
}

TEST_P(RmbTaxReportTest, TheFiveThousandLawReadsItsOwnBrackets)
{
    // Moves the pay rows to the later period but leaves the IIT item behind, which is why nothing
    // is withheld below.
    db::Query::run(db(), lt("UPDATE P_HTRX SET PERIOD = '201903'"));
    const QList<RmbTaxLine> lines = reports::RmbTaxReport(db(), session_).build({lt("201903"), lt("E001"), lt("E001")});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].deduction, mm("5000.00"));
    EXPECT_EQ(lines[0].taxable, mm("0.00"));
    // Gross 5000 less 5000 is exactly 0, which the 2018 row includes as its lower bound. The 2011
    // table would have given 5.
    EXPECT_DOUBLE_EQ(lines[0].rate, 45);
    EXPECT_EQ(lines[0].withheld, mm("0.00"));   // the IIT row is of 200901
}

VELTO_DB_TEST_SUITE(RmbTaxReportTest);

} // namespace
} // namespace velto::test
