// The costing reports laid out: the cost distribution ("Total Paid Out"),
// the allocation listing and the breakdown.

#include "costing_fixture.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/progress.h"
#include "setup/cost_breakdown.h"
#include "setup/cost_distribution.h"
#include "setup/cost_reports.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace velto;
using namespace velto::setup;

namespace {

class CostReports : public test::CostingDbTest {
protected:
    void SetUp() override
    {
        CostingDbTest::SetUp();
        header.companyName = QStringLiteral("ACME PTE LTD");
        header.queryName = QStringLiteral("ALL");
        header.userId = session_.UserId;
        header.loginPeriod = QStringLiteral("202403");
        header.printedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 0));
        p.firstPeriod = p.lastPeriod = QStringLiteral("202403");
        p.reportKey = QStringLiteral("COSTPAID");
    }
    void distribute()
    {
        CostDistributionRun r(db(), session_.UserId, QStringLiteral("202403"));
        ui::CountingProgress progress;
        r.build(p, progress);
    }
    report::Document distributionDoc(const common::CustomerProfile& customer = {})
    {
        return report::layout(CostDistributionReport(db(), p, header, customer));
    }
    CostReportHeader header;
    CostReportParams p;
};

TEST_P(CostReports, TotalPaidOutLeavesMsoOutOfTheTotal)
{
    addCode("CST", "CC1", "Head Office");
    addEmployee("E1", "ALICE TAN");
    addPay("E1", "202403", "E", {.gross = "1000.00", .cpfEr = "170.00", .sdf = "2.50", .mso = 5});
    allocate("E1", "202403", {{"CC1", 100}});
    distribute();

    const report::Document doc = distributionDoc();
    EXPECT_EQ(doc.caption, QStringLiteral("Cost Centre Report"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")), QStringList{"Total Paid Out Report -   (03/2024 to 03/2024)"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("TOTAL")), QStringList{"1172.50"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("MSO")), QStringList{"5.00"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("total_TOTAL")), QStringList{"1172.50"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("total_MSO")), QStringList{"5.00"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("costCentreHeader")), QStringList{"Cost Centre :CC1 (Head Office)"});

    // The PDF carries the same figures.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paid.pdf"));
    report::savePdf(doc, pdf);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Total Paid Out Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("ALICE TAN")));
    EXPECT_TRUE(text.contains(QStringLiteral("1172.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total")));
}

TEST_P(CostReports, HeadcountOfACostCentre)
{
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    addEmployee("E3", "CAROL");
    for (const char* e : {"E1", "E2", "E3"})
        addPay(e, "202403", "E", {.gross = "100.00"});
    allocate("E1", "202403", {{"CC1", 100}});
    allocate("E2", "202403", {{"CC1", 50}, {"CC2", 50}});
    allocate("E3", "202403", {{"CC1", 50}, {"CC3", 50}});
    distribute();

    const report::Document doc = distributionDoc();
    EXPECT_EQ(doc.textsOf(QStringLiteral("headcount")),
              (QStringList{"Headcount 3 * (200.00% = 2.00)", "Headcount 1 * (50.00% = 0.50)", "Headcount 1 * (50.00% = 0.50)"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("totalHeadcount")), QStringList{"Total Headcount 5 * (300.00% = 3.00)"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("cc_GROSS_WAGE")), (QStringList{"200.00", "50.00", "50.00"}));
    // A code missing from CODE prints bare.
    EXPECT_EQ(doc.textsOf(QStringLiteral("costCentreHeader")).value(0), QStringLiteral("Cost Centre :CC1"));
}

TEST_P(CostReports, SummaryByCostCentrePrintsOneLineEach)
{
    addCode("CST", "CC1", "Head Office");
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    addPay("E1", "202403", "E", {.gross = "100.00"});
    addPay("E2", "202403", "E", {.gross = "300.00"});
    allocate("E1", "202403", {{"CC1", 100}});
    allocate("E2", "202403", {{"CC1", 50}, {"CC2", 50}});
    distribute();
    p.printBy = CostCtrSummary;

    const report::Document doc = distributionDoc();
    EXPECT_EQ(doc.textsOf(QStringLiteral("COST_CENTRE")), (QStringList{"CC1", "CC2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("description")), (QStringList{"(Head Office)", ""}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("GROSS_WAGE")), (QStringList{"250.00", "150.00"}));
    EXPECT_TRUE(doc.textsOf(QStringLiteral("costCentreHeader")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("costCentreSubtotal")).isEmpty());
    EXPECT_EQ(doc.textsOf(QStringLiteral("total_GROSS_WAGE")), QStringList{"400.00"});
}

TEST_P(CostReports, SectionsBreakForTheSectionChoices)
{
    addCode("SEC", "S1", "Sales");
    addEmployee("E1", "ALICE", "CAT1", "S1");
    addEmployee("E2", "BOB", "CAT1", "S2");
    addPay("E1", "202403", "E", {.gross = "100.00"});
    addPay("E2", "202403", "E", {.gross = "200.00"});
    allocate("E1", "202403", {{"CC1", 100}});
    allocate("E2", "202403", {{"CC1", 100}});
    distribute();
    p.printBy = SectionCostCtrDetails;

    const report::Document doc = distributionDoc();
    EXPECT_EQ(doc.textsOf(QStringLiteral("sectionHeader")), (QStringList{"Section :S1 (Sales)", "Section :S2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("section_GROSS_WAGE")), (QStringList{"100.00", "200.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("total_GROSS_WAGE")), QStringList{"300.00"});

    // Landscape: one line per row with the descriptions beside the codes.
    p.landscape = true;
    p.printBy = CostCtrDetails;
    const report::Document wide = distributionDoc();
    EXPECT_EQ(wide.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(wide.textsOf(QStringLiteral("EMP_NO")), (QStringList{"E1", "E2"}));
    EXPECT_EQ(wide.textsOf(QStringLiteral("total_TOTAL")), QStringList{"300.00"});
}

TEST_P(CostReports, AllocationListingPerEmployee)
{
    // A company whose allocation has no account of its own: the portrait
    // listing by employee.
    db::Query::run(db(), QStringLiteral("DROP TABLE COSTCTR"));
    db::Query::run(db(), QStringLiteral("CREATE TABLE COSTCTR (EMPCODE VARCHAR(12), PERIOD VARCHAR(6), COST_CENTRE VARCHAR(8), "
                                        "PERCENT NUMERIC(18,4), DEPARTMENT VARCHAR(8), MAN_DAYS NUMERIC(18,4))"));
    addCode("CST", "CC1", "Head Office");
    addCode("DEP", "D1", "Finance");
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    allocate("E1", "202401", {{"CC1", 100}}, QStringLiteral("D1"));
    allocate("E1", "202402", {{"CC1", 33.33}, {"CC2", 66.67}}, QStringLiteral("D2"));
    allocate("E2", "202402", {{"CC2", 100}});
    allocate("E2", "202501", {{"CC2", 100}});   // outside the periods
    p.firstPeriod = QStringLiteral("202401");
    p.lastPeriod = QStringLiteral("202412");

    const report::Document doc = report::layout(CostAllocationReport(db(), p, header, {}));
    EXPECT_EQ(doc.caption, QStringLiteral("Cost Centre Allocation report"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("employee")), (QStringList{"E1  ALICE", "E2  BOB"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("PERIOD")), (QStringList{"202401", "202402", "202402", "202402"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("costCentre")), (QStringList{"CC1 (Head Office)", "CC1 (Head Office)", "CC2", "CC2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("department")), (QStringList{"D1 (Finance)", "D2", "D2", ""}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("PERCENT")), (QStringList{"100.00", "33.33", "66.67", "100.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("user")), QStringList{"USERID : CLERK"});

    p.lastEmpNo = QStringLiteral("E1");
    const report::Document one = report::layout(CostAllocationReport(db(), p, header, {}));
    EXPECT_EQ(one.textsOf(QStringLiteral("employee")), QStringList{"E1  ALICE"});
}

// Where the allocation keeps an account and text for its shares the
// listing is landscape, a line per row with them beside the codes.
TEST_P(CostReports, AllocationListingWithTheSharesAccounts)
{
    addCode("DEP", "D1", "Finance");
    addEmployee("E1", "ALICE");
    allocate("E1", "202401", {{"CC1", 60}, {"CC2", 40}}, QStringLiteral("D1"));
    db::Query::run(db(), QStringLiteral("UPDATE COSTCTR SET GLCODE = '6300', DESCR = 'Project wages' WHERE COST_CENTRE = 'CC1'"));
    p.firstPeriod = QStringLiteral("202401");
    p.lastPeriod = QStringLiteral("202412");
    const report::Document doc = report::layout(CostAllocationReport(db(), p, header, {}));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.textsOf(QStringLiteral("COST_CENTRE")), (QStringList{"CC1", "CC2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("GLCODE")), (QStringList{"6300", ""}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("description")), (QStringList{"Project wages (Finance)", " (Finance)"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("PERCENT")), (QStringList{"60.00", "40.00"}));
}

TEST_P(CostReports, BreakdownReportTotalsPerCostCentre)
{
    addCode("CST", "CC1", "Head Office");
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    addPay("E1", "202403", "E", {.gross = "100.01", .nett = "90.00"});
    addPay("E2", "202403", "E", {.gross = "200.00", .nett = "180.00"});
    allocate("E1", "202403", {{"CC1", 33.33}, {"CC2", 33.33}, {"CC3", 33.34}});
    allocate("E2", "202403", {{"CC1", 100}});
    p.reportKey = QStringLiteral("MTH-CostBrk-Detail");
    CostBreakdownRun run(db(), session_.UserId, QStringLiteral("2024"));
    ui::CountingProgress progress;
    run.build(p, progress);

    const report::Document doc = report::layout(CostBreakdownReport(db(), p, header));
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")), QStringList{"COST CENTRE DETAILS BREAKDOWN REPORT AS AT  MARCH 2024"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupHeader")).value(0), QStringLiteral("Cost Centre :CC1 (Head Office)"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("sub_GROSS_WAGE")), (QStringList{"233.33", "33.33", "33.35"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("total_GROSS_WAGE")), QStringList{"300.01"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("total_NETT_WAGE")), QStringList{"270.00"});

    p.printBy = 1;
    p.reportKey = QStringLiteral("MTH-CostBrk-Summary");
    const report::Document summary = report::layout(CostBreakdownReport(db(), p, header));
    EXPECT_EQ(summary.textsOf(QStringLiteral("COST_CENTRE")), (QStringList{"CC1", "CC2", "CC3"}));
    EXPECT_EQ(summary.textsOf(QStringLiteral("GROSS_WAGE")), (QStringList{"233.33", "33.33", "33.35"}));
    EXPECT_EQ(summary.textsOf(QStringLiteral("title")), QStringList{"COST CENTRE SUMMARY BREAKDOWN REPORT AS AT  MARCH 2024"});
}

VELTO_DB_TEST_SUITE(CostReports);

} // namespace
