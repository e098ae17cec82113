// The payroll charts over a small company, on both engines: the figures of
// the analyses per department and per period, the leave counts, the head
// counts of the month, the period line; and the chart window drawing them
// and saving a PNG that is read back.

#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/charts/forms/TFormGraph.h"
#include "reports/charts/payroll_charts.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

namespace velto::test {
namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

QStringList pointTexts(const reports::ChartData& d)
{
    QStringList out;
    for (const auto& p : d.points)
        out << p.label + q("=") + p.value.toString(2);
    return out;
}

class PayrollChartsTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"LEAV_TRX"});
        addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("1"));
        addEmployee(q("E002"), q("BOB LIM"), q("D2"), q("7171"), q("2"), QDate(2020, 3, 10));
        addEmployee(q("E003"), q("CAROL LEFT"), q("D2"), q("7171"), q("3"), QDate(2015, 1, 1), QDate(2020, 3, 15));
        addEmployee(q("E004"), q("DORA FEB"), q("D1"), q("7171"), q("4"), QDate(2015, 1, 1), QDate(2020, 2, 28));
        addEmployee(q("E005"), q("ERIC HIDDEN"), q("D1"), q("7171"), q("5"), QDate(2015, 1, 1), QDate(), q("T"));
        const auto pay = [&](const char* emp, const char* basic, const char* ot, const char* period, const char* cycle) {
            RegisterPay p;
            p.emp = q(emp);
            p.cycle = q(cycle);
            p.basic = basic;
            p.ot = ot;
            p.cpfWage = basic;
            addPay(p, q(period));
        };
        pay("E001", "3000.10", "100.00", "202003", "E");
        pay("E001", "3000.10", "0", "202002", "E");
        pay("E001", "500.00", "0", "202003", "M");
        pay("E002", "1500.55", "20.25", "202003", "E");
        pay("E003", "800.00", "0", "202003", "E");
        pay("E005", "9999.99", "0", "202003", "E");
        // Absence rows hold their amounts as deductions.
        db::Query::run(db(), q("INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, RATE, FREQUENCY, AMOUNT) "
                               "VALUES ('202003', 'E', 'E001', 'A', 100, 2, -200.50), ('202003', 'E', 'E002', 'A', 50, 1, -50)"));
        // Leave days; one row without its hours.
        db::Query::run(db(), q("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, ID, DAY, HOUR, PERIOD) VALUES "
                               "('SICK', 'E001', 1, 1, NULL, '202003'), ('SICK', 'E001', 2, 0.5, 2, '202003'), "
                               "('SICK', 'E002', 3, 1, 0, '202003'), ('ANNU', 'E002', 4, 1, 0, '202003')"));
        session_.user.userId = q("ADMIN");
        session_.user.hideWage = q("T");
        session_.period.editPeriod = q("202003");
        session_.period.editCycle = q("E");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
        session_.queryDescription = q("ALL");
        range_.periodFrom = range_.periodTo = q("202003");
        range_.cycle.index = 1;
        range_.cycle.itemText = q("End Month");
        range_.cycleCodes = reports::ChartCycleCodes(range_.cycle);
        range_.deptFrom = q("D1");
        range_.deptTo = q("D2");
    }

    reports::ReportSession session_;
    reports::ChartRange range_;
};

TEST_P(PayrollChartsTest, AnalysesByDepartmentAndByPeriod)
{
    using reports::ChartAnalysis;
    using reports::ChartPresentation;
    EXPECT_EQ(range_.cycleCodes, (std::array<QString, 4>{q("E"), q("E"), q("E"), q("E")}));
    struct Case {
        ChartPresentation p;
        ChartAnalysis a;
        QStringList points;
    };
    const Case cases[] = {
        // E005's wages are hidden from the user: never charted.
        {ChartPresentation::BarDeptPeriod, ChartAnalysis::BaseSalary, {q("D1=3000.10"), q("D2=2300.55")}},
        {ChartPresentation::BarDeptPeriod, ChartAnalysis::OvertimeAmount, {q("D1=100.00"), q("D2=20.25")}},
        {ChartPresentation::BarDeptPeriod, ChartAnalysis::GrossWages, {q("D1=3100.10"), q("D2=2320.80")}},
        {ChartPresentation::LineSummaryYear, ChartAnalysis::BaseSalary, {q("202002=3000.10"), q("202003=5300.65")}},
        {ChartPresentation::BarDeptPeriod, ChartAnalysis::AbsentAmount, {q("D1=200.50"), q("D2=50.00")}},
        // Days plus hours; an empty hour counts as none.
        {ChartPresentation::PieDeptPeriod, ChartAnalysis::SickLeave, {q("D1=3.50"), q("D2=1.00")}},
        {ChartPresentation::BarSummaryYear, ChartAnalysis::AnnualLeave, {q("202003=1.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reports::AnalysisInfo(c.a).caption);
        const reports::ChartData d = reports::AnalysisChart(db(), session_, c.p, c.a, range_);
        EXPECT_EQ(pointTexts(d), c.points);
        EXPECT_EQ(d.titleLines.value(0), q("VELTO DEMO PTE LTD"));
        EXPECT_EQ(d.titleLines.value(1), q(reports::AnalysisInfo(c.a).title));
    }
    // "Full Month" takes every run: the mid-month run joins in.
    reports::ChartRange full = range_;
    full.cycle.index = 4;
    full.cycleCodes = reports::ChartCycleCodes(full.cycle);
    EXPECT_EQ(pointTexts(reports::AnalysisChart(db(), session_, ChartPresentation::BarDeptPeriod,
                                                ChartAnalysis::BaseSalary, full)),
              (QStringList{q("D1=3500.10"), q("D2=2300.55")}));
    // The leave rows are only read.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM LEAV_TRX WHERE HOUR IS NULL")).asInt(), 1);
}

TEST_P(PayrollChartsTest, HeadCountsOfTheMonth)
{
    db::Query::run(db(), q("DELETE FROM CODE WHERE CODE = 'D2'"));
    const auto count = [&](reports::HeadCountKind k) { return pointTexts(reports::HeadCountChart(db(), session_, k, range_)); };
    // March: terminated on 15 March and never terminated count, 28 February does not.
    EXPECT_EQ(count(reports::HeadCountKind::HeadCount), (QStringList{q("FINANCE=2.00"), q("D2=2.00")}));
    EXPECT_EQ(count(reports::HeadCountKind::NewHire), (QStringList{q("D2=1.00")}));
    EXPECT_EQ(count(reports::HeadCountKind::Resigned), (QStringList{q("D2=1.00")}));
    EXPECT_EQ(reports::HeadCountChart(db(), session_, reports::HeadCountKind::HeadCount, range_).titleLines.value(1),
              q("COMPANY HEAD COUNT "));
}

TEST_P(PayrollChartsTest, PeriodLines)
{
    using reports::ChartPresentation;
    reports::ChartRange r = range_;
    r.periodFrom = q("202403");
    r.periodTo = q("202406");
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::BarDeptPeriod, r), q("For the Period of 202403 to 202406/END "));
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::LineSummaryYear, r), q("For Whole year(202401-202412)/END "));
    r.periodTo = r.periodFrom;
    r.cycle.index = 0;
    r.cycle.special = r.cycle.bonus = true;
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::PieDeptPeriod, r),
              q("For the Period of 202403/MID include Special/Bonus"));
    r.cycle.index = 4;
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::PieDeptYear, r), q("For Whole year(202401-202412)/FULL "));
}

TEST_P(PayrollChartsTest, WindowDrawsTheChartAndSavesItAsPng)
{
    ui::ScriptedPrompt prompt;
    reports::TFormGraph form(db(), session_, prompt);
    form.setRange(range_);
    form.chooseAnalysis(reports::ChartAnalysis::BaseSalary);
    form.choosePresentation(reports::ChartPresentation::BarDeptPeriod);
    // A new presentation starts again from gross wages.
    EXPECT_EQ(form.analysis(), reports::ChartAnalysis::GrossWages);
    EXPECT_EQ(pointTexts(form.data()), (QStringList{q("D1=3100.10"), q("D2=2320.80")}));
    EXPECT_EQ(form.chartView()->chart()->series().size(), 1);
    EXPECT_TRUE(form.chartView()->chart()->title().contains(q("Gross Wages Analysis")));
    EXPECT_TRUE(form.windowTitle().startsWith(q("Bar Chart -Dept. by Period : Query( ALL )")));

    QTemporaryDir dir;
    const QString path = dir.filePath(q("chart.png"));
    ASSERT_TRUE(form.savePng(path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form.chartView()->size());
    EXPECT_GE(image.width(), 640);
    // The red bars are drawn.
    int red = 0, other = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
            else if (c != QColor(Qt::white))
                ++other;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(other, 100);
    if (qEnvironmentVariableIsSet("VELTO_KEEP_CHART"))
        image.save(qEnvironmentVariable("VELTO_KEEP_CHART"));

    // Printed (to a PDF printer here) and copied to the clipboard as well.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(q("chart.pdf")));
    form.print(printer);
    EXPECT_GT(QFileInfo(dir.filePath(q("chart.pdf"))).size(), 1000);
    form.copyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->image().size(), image.size());

    form.chooseHeadCount(reports::HeadCountKind::HeadCount);
    EXPECT_FALSE(form.analysis().has_value());
    EXPECT_EQ(pointTexts(form.data()), (QStringList{q("FINANCE=2.00"), q("OPERATIONS=2.00")}));
    form.choosePresentation(reports::ChartPresentation::LineSummaryYear);
    EXPECT_EQ(pointTexts(form.data()), (QStringList{q("202002=3000.10"), q("202003=5420.90")}));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

VELTO_DB_TEST_SUITE(PayrollChartsTest);

} // namespace
} // namespace velto::test
