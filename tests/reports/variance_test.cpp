// The payment variance and basic salary variance reports over two-period
// history rows prepared from pay records, on both engines: the averages
// per head and their variance, a side paid in one period only, the
// department averages over all of a department's rows, the changed-only
// boxes, the fixed-allowance view and the basic salary totals.

#include "history_report_fixture.h"

#include "reports/history/variance_report.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace velto::test {
namespace {

class VarianceTest : public HistoryReportTest {
protected:
    void SetUp() override
    {
        HistoryReportTest::SetUp();
        employee("E1", "Alice Tan", "ADM");
        employee("E2", "Bala Raj", "ADM");
        employee("E3", "Chen Wei", "SAL");
    }
    report::Document variance(const ReportParams& p)
    {
        prepare(p);
        return laid(PreparePaymentVariance(db(), p, session));
    }
    // "description|first|second|variance" of each printed line.
    static QStringList lines(const report::Document& doc)
    {
        QStringList out;
        const QStringList d = doc.textsOf(QStringLiteral("alw_desc")), a = doc.textsOf(QStringLiteral("text1")),
                          b = doc.textsOf(QStringLiteral("text2")), v = doc.textsOf(QStringLiteral("vartext"));
        for (int i = 0; i < d.size(); ++i) out << d[i] + QLatin1Char('|') + a.value(i) + QLatin1Char('|') + b.value(i) + QLatin1Char('|') + v.value(i);
        return out;
    }
    static QString lineOf(const report::Document& doc, const QString& description, int nth = 0)
    {
        for (const QString& l : lines(doc))
            if (l.startsWith(description + QLatin1Char('|')) && nth-- == 0) return l;
        return QStringLiteral("<none>");
    }
};

TEST_P(VarianceTest, CompanyGrossPerHeadVarianceIsTheDifferenceOfTheTwoRoundedAverages)
{
    pay("E1", "202402", "1000.00", "1000.00", "1000.00");
    pay("E2", "202402", "1000.01", "1000.01", "1000.01");
    pay("E1", "202403", "1100.00", "1100.00", "1100.00");
    pay("E2", "202403", "1000.02", "1000.02", "1000.02");
    pay("E3", "202403", "1000.00", "1000.00", "1000.00");
    ReportParams p = params("VAR-BYCO", "202402", "202403");
    p.printBy = 2;
    const report::Document doc = variance(p);
    EXPECT_EQ(lineOf(doc, L("Gross Wages")), L("Gross Wages|2,000.01|3,100.02|1,100.01"));
    EXPECT_EQ(lineOf(doc, L("Total Employee : ")), L("Total Employee : |2.00|3.00|1.00"));
    // 2,000.01 / 2 = 1,000.005 -> 1,000.01; 3,100.02 / 3 = 1,033.34; variance 33.33.
    EXPECT_EQ(lineOf(doc, L("Gross Wages/HC")), L("Gross Wages/HC|1000.01|1033.34|33.33"));
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("Payment Variance Report -  by Company"));
    EXPECT_EQ(doc.textsOf(L("period1")).value(0), L("202402"));
    EXPECT_EQ(doc.caption, L("Pay History Variance Report"));

    // Without a head count the columns show the gross sums, and the
    // variance is the difference of the two figures shown.
    run(L("DELETE FROM P_HIST1 WHERE ALW_CODE = '~ZZ1'"));
    const report::Document without = laid(PreparePaymentVariance(db(), p, session));
    EXPECT_EQ(lineOf(without, L("Gross Wages/HC")), L("Gross Wages/HC|2,000.01|3,100.02|1100.01"));
}

TEST_P(VarianceTest, AnEmployeePaidInOneMonthOnlyShowsZeroForTheOther)
{
    pay("E1", "202402", "1000.00", "1000.00", "1000.00");
    pay("E1", "202403", "1000.00", "1000.00", "1000.00");
    pay("E3", "202403", "2500.50", "2500.50", "2500.50");
    const report::Document doc = variance(params("VAR-BYEMP", "202402", "202403"));
    EXPECT_EQ(doc.textsOf(L("employee")),
              (QStringList{L("Employee# E1 (Alice Tan )"), L("Employee# E3 (Chen Wei )")}));
    EXPECT_EQ(lineOf(doc, L("Basic Salary"), 1), L("Basic Salary|0.00|2,500.50|2,500.50"));
    EXPECT_EQ(lineOf(doc, L("Nett Pay"), 1), L("Nett Pay|0.00|2,500.50|2,500.50"));
    EXPECT_EQ(lineOf(doc, L("Basic Salary"), 0), L("Basic Salary|1,000.00|1,000.00|0.00"));
}

TEST_P(VarianceTest, ChangedOnlyBoxesLeaveOutUnchangedLines)
{
    pay("E1", "202402", "1000.00", "1000.00", "1000.00");
    pay("E1", "202403", "1000.00", "1200.00", "1200.00");
    for (int box = 0; box < 2; ++box) {
        ReportParams p = params("VAR-BYEMP", "202402", "202403");
        (box == 0 ? p.printAllowanceList : p.sectionList) = true;
        const report::Document doc = variance(p);
        EXPECT_EQ(lineOf(doc, L("Basic Salary")), L("<none>")) << box;
        EXPECT_EQ(lineOf(doc, L("Gross Wages")), L("Gross Wages|1,000.00|1,200.00|200.00")) << box;
    }
}

TEST_P(VarianceTest, DepartmentAveragesComeFromAllTheDepartmentsRows)
{
    pay("E1", "202402", "1000.00", "1000.00", "1000.00");
    pay("E2", "202402", "3000.00", "3000.00", "3000.00");
    pay("E1", "202403", "1000.00", "1000.00", "1000.00");
    pay("E3", "202403", "500.00", "500.00", "500.00");
    ReportParams p = params("VAR-BYDEPT", "202402", "202403");
    p.printBy = 1;
    prepare(p);
    GroupAverages averages(db(), session.user.userId);
    EXPECT_EQ(averages.average(L("ADM"), 1).toString(2), L("2000.00"));
    EXPECT_EQ(averages.average(L("ADM"), 2).toString(2), L("1000.00"));
    EXPECT_EQ(averages.average(L("NONE"), 1).toString(2), L("0.00"));
    // A department without head count in a period shows its gross wages.
    run(L("DELETE FROM P_HIST1 WHERE ALW_CODE = '~ZZ1' AND DESC01 = 'SAL'"));
    GroupAverages without(db(), session.user.userId);
    EXPECT_EQ(without.average(L("SAL"), 2).toString(2), L("500.00"));

    // The report leaves E2 out by its range; the average still counts it.
    p.departments = {L("ADM"), L("SAL"), true};
    p.employees = {L("E1"), L("E1"), false};
    run(L("UPDATE EMPLOYEE SET HIDE_WAGE = 'T' WHERE EMP_NO = 'E2'"));
    session.user.hideWage = L("T");
    const report::Document full = laid(PreparePaymentVariance(db(), p, session));
    EXPECT_EQ(full.textsOf(L("department")).value(0), L("Department ADM"));
    EXPECT_EQ(lineOf(full, L("Gross Wages/HC")), L("Gross Wages/HC|2000.00|1000.00|0.00"));
}

TEST_P(VarianceTest, FixedAllowanceViewListsRecurringAllowancesOnly)
{
    pay("E1", "202402", "1000.00", "1100.00", "1100.00");
    allowance("E1", "202402", "TRANS", "100.00");
    pay("E1", "202403", "1000.00", "1150.00", "1150.00");
    allowance("E1", "202403", "TRANS", "120.00");
    allowance("E1", "202403", "MEAL", "30.00");
    pay("E2", "202403", "1000.00", "1080.00", "1080.00");
    allowance("E2", "202403", "TRANS", "80.00");
    run(L("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E1', 'TRANS', 120)"));
    run(L("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E2', 'TRANS', 80)"));
    ReportParams p = params("VAR-BYALLW", "202402", "202403");
    p.printBy = 4;
    const report::Document doc = variance(p);
    EXPECT_EQ(lines(doc), (QStringList{L("Transport|100.00|120.00|20.00"), L("Transport|0.00|80.00|80.00")}));
    EXPECT_EQ(doc.textsOf(L("empcode")), (QStringList{L("E1"), L("E2")}));
    EXPECT_EQ(doc.textsOf(L("subtotal1")), QStringList{L("100.00")});
    EXPECT_EQ(doc.textsOf(L("subtotal2")), QStringList{L("200.00")});
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("Fixed Allowance Variance Report - "));
}

TEST_P(VarianceTest, LandscapeByEmployeeSubtotalsEachEmployee)
{
    code("DEP", "ADM", "Administration");
    pay("E1", "202402", "1000.00", "1000.00", "900.00");
    pay("E1", "202403", "1200.00", "1200.00", "1000.00");
    ReportParams p = params("VAR-BYEMP", "202402", "202403", 1);
    p.employees = {L("E1"), L("E1"), true};
    const report::Document doc = variance(p);
    EXPECT_EQ(doc.textsOf(L("dept_label")).value(0), L("ADM (Administration)"));
    // Basic, gross, nett and the other lines of the records, summed.
    EXPECT_EQ(doc.textsOf(L("subtotal1")), QStringList{L("2,900.00")});
    EXPECT_EQ(doc.textsOf(L("subtotal2")), QStringList{L("3,400.00")});
}

TEST_P(VarianceTest, BasicSalaryVarianceTotalsThePrintedLines)
{
    pay("E1", "202402", "1000.00", "1000.00", "1000.00");
    pay("E1", "202403", "1000.00", "1000.00", "1000.00");
    pay("E2", "202402", "2000.25", "2000.25", "2000.25");
    pay("E2", "202403", "2100.50", "2100.50", "2100.50");
    pay("E3", "202403", "3000.00", "3000.00", "3000.00");
    ReportParams p = params("VAR-BYEMPBASIC", "202402", "202403");
    p.printBy = 3;
    prepare(p);
    report::Document doc = laid(PrepareBasicVariance(db(), p, session));
    EXPECT_EQ(doc.textsOf(L("empcode")), (QStringList{L("E1"), L("E2"), L("E3")}));
    EXPECT_EQ(doc.textsOf(L("ytd01")), (QStringList{L("1,000.00"), L("2,000.25"), L("0.00")}));
    EXPECT_EQ(doc.textsOf(L("variance")), (QStringList{L("0.00"), L("100.25"), L("3,000.00")}));
    EXPECT_EQ(doc.textsOf(L("total1")), QStringList{L("3,000.25")});
    EXPECT_EQ(doc.textsOf(L("thisMonth")), QStringList{L("6,100.50")});
    EXPECT_EQ(doc.textsOf(L("difference")), QStringList{L("3,100.25")});
    EXPECT_EQ(doc.textsOf(L("employees")), QStringList{L("3")});
    EXPECT_EQ(doc.textsOf(L("ytd01Heading")), QStringList{L("February")});
    EXPECT_EQ(doc.textsOf(L("title")).value(0),
              L("Payment Variance Report - Compared by Basic Salary  (02/2024 vs 03/2024)"));
    EXPECT_EQ(doc.caption, L("Basic Variance Report"));

    // Unchanged basic salaries left out: the count follows the lines.
    p.printAllowanceList = true;
    doc = laid(PrepareBasicVariance(db(), p, session));
    EXPECT_EQ(doc.textsOf(L("empcode")), (QStringList{L("E2"), L("E3")}));
    EXPECT_EQ(doc.textsOf(L("employees")), QStringList{L("2")});
    EXPECT_EQ(doc.textsOf(L("compareMonth")), QStringList{L("2,000.25")});
}

VELTO_DB_TEST_SUITE(VarianceTest);

} // namespace
} // namespace velto::test
