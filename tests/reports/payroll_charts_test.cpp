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
#include <QBarSeries>
#include <QBarSet>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

namespace velto::test {
namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// Renders a series as "label=value" texts with two decimals, such as "D1=3000.10", so one list
// comparison checks labels, amounts, order and the number of points together.
QStringList pointTexts(const reports::ChartData& d)
{
    QStringList out;
    for (const auto& p : d.points)
        out << p.label + q("=") + p.value.toString(2);
    return out;
}

// Holds a small company in two departments, plus a session and a chart range set to the March 2020
// end-month run. The expected figures in the tests are worked out by hand from the rows written in
// SetUp, so changing an amount or a date there changes several expectations.
class PayrollChartsTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the table, employee and pay helpers called below work
        // on the database it prepares.
        RegisterDbTest::SetUp();
        // The leave analyses read LEAV_TRX, and the insert further down needs the table to be
        // there.
        createTables({"LEAV_TRX"});
        addEmployee(q("E001"), q("ALICE TAN"), q("D1"), q("7171"), q("1"));
        // The dates of the next employees place them around March 2020: E002 joins on the 10th,
        // E003 leaves on the 15th and E004 has already left in February. The head count test
        // depends on these three.
        addEmployee(q("E002"), q("BOB LIM"), q("D2"), q("7171"), q("2"), QDate(2020, 3, 10));
        addEmployee(q("E003"), q("CAROL LEFT"), q("D2"), q("7171"), q("3"), QDate(2015, 1, 1), QDate(2020, 3, 15));
        addEmployee(q("E004"), q("DORA FEB"), q("D1"), q("7171"), q("4"), QDate(2015, 1, 1), QDate(2020, 2, 28));
        // The last argument marks the wage as hidden. Together with the user's own hideWage
        // setting below it keeps E005's 9999.99 out of the amounts, a figure large enough to show
        // at once if it leaked in.
        addEmployee(q("E005"), q("ERIC HIDDEN"), q("D1"), q("7171"), q("5"), QDate(2015, 1, 1), QDate(), q("T"));
        // Writes one pay record for an employee, period and cycle. The basic pay doubles as the
        // CPF wage, so the cases need to name just basic and overtime.
        const auto pay = [&](const char* emp, const char* basic, const char* ot, const char* period, const char* cycle) {
            RegisterPay p;
            p.emp = q(emp);
            p.cycle = q(cycle);
            p.basic = basic;
            p.ot = ot;
            p.cpfWage = basic;
            addPay(p, q(period));
        };
        // E001 gets three records: March end-month, February end-month and a March mid-month run
        // of 500.00. The last two show whether a chart keeps to the chosen period and cycle.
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
        // From and to are the same period, so the department charts cover March alone.
        range_.periodFrom = range_.periodTo = q("202003");
        range_.cycle.index = 1;
        range_.cycle.itemText = q("End Month");
        // The codes are derived from the cycle choice and are not refreshed by themselves; whoever
        // changes range_.cycle has to compute them again, as the "Full Month" case does.
        range_.cycleCodes = reports::ChartCycleCodes(range_.cycle);
        // Both ends of the department range are included: D1 and D2 each appear in the results.
        range_.deptFrom = q("D1");
        range_.deptTo = q("D2");
    }

    reports::ReportSession session_;
    reports::ChartRange range_;
};

// Each case picks a presentation and an analysis and compares the whole series. The presentation
// decides the labels: departments for the "DeptPeriod" kinds, periods for the "SummaryYear" kinds.
TEST_P(PayrollChartsTest, AnalysesByDepartmentAndByPeriod)
{
    using reports::ChartAnalysis;
    using reports::ChartPresentation;
    // The end-month choice fills all four code slots with the same "E".
    EXPECT_EQ(range_.cycleCodes, (std::array<QString, 4>{q("E"), q("E"), q("E"), q("E")}));
    struct Case {
        ChartPresentation p;
        ChartAnalysis a;
        QStringList points;
    };
    // The March end-month basics give D1 3000.10 and D2 1500.55 + 800.00 = 2300.55. The yearly
    // line adds the departments to 5300.65 and also shows 202002, although the range names March
    // alone. Absence amounts are stored negative and charted positive. E001's sick leave is 1 day
    // without hours, then 0.5 + 2, which makes 3.50.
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
        // Puts the caption of the analysis into a failure message, since every case fails on the
        // same source lines.
        SCOPED_TRACE(reports::AnalysisInfo(c.a).caption);
        const reports::ChartData d = reports::AnalysisChart(db(), session_, c.p, c.a, range_);
        EXPECT_EQ(pointTexts(d), c.points);
        // value() gives an empty text for an index past the end, so a short title list fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(d.titleLines.value(0), q("VELTO DEMO PTE LTD"));
        EXPECT_EQ(d.titleLines.value(1), q(reports::AnalysisInfo(c.a).title));
    }
    // "Full Month" takes every run: the mid-month run joins in.
    reports::ChartRange full = range_;
    full.cycle.index = 4;
    // Without this call the copy would still carry the "E" codes of range_, and the 500.00 of the
    // mid-month run would stay out. With it D1 becomes 3000.10 + 500.00 = 3500.10, while D2 has no
    // mid-month pay and stays the same.
    full.cycleCodes = reports::ChartCycleCodes(full.cycle);
    EXPECT_EQ(pointTexts(reports::AnalysisChart(db(), session_, ChartPresentation::BarDeptPeriod,
                                                ChartAnalysis::BaseSalary, full)),
              (QStringList{q("D1=3500.10"), q("D2=2300.55")}));
    // The leave rows are only read.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM LEAV_TRX WHERE HOUR IS NULL")).asInt(), 1);
}

TEST_P(PayrollChartsTest, HeadCountsOfTheMonth)
{
    // With its CODE row gone, D2 has no description and is labelled by its bare code, while D1 is
    // still shown as FINANCE. FINANCE counts two heads because E005 is included: a hidden wage
    // hides amounts, not the person.
    db::Query::run(db(), q("DELETE FROM CODE WHERE CODE = 'D2'"));
    const auto count = [&](reports::HeadCountKind k) { return pointTexts(reports::HeadCountChart(db(), session_, k, range_)); };
    // March: terminated on 15 March and never terminated count, 28 February does not.
    EXPECT_EQ(count(reports::HeadCountKind::HeadCount), (QStringList{q("FINANCE=2.00"), q("D2=2.00")}));
    // E002, hired on 10 March, is the one new hire. D1 has none and gets no point at all, not a
    // zero.
    EXPECT_EQ(count(reports::HeadCountKind::NewHire), (QStringList{q("D2=1.00")}));
    // E003 left on 15 March. E004's leaving date falls in February, outside the range.
    EXPECT_EQ(count(reports::HeadCountKind::Resigned), (QStringList{q("D2=1.00")}));
    EXPECT_EQ(reports::HeadCountChart(db(), session_, reports::HeadCountKind::HeadCount, range_).titleLines.value(1),
              q("COMPANY HEAD COUNT "));
}

// Checks the caption text alone, on a changed copy of the range. The trailing space after "/END "
// and "/FULL " is part of the expected text.
TEST_P(PayrollChartsTest, PeriodLines)
{
    using reports::ChartPresentation;
    reports::ChartRange r = range_;
    r.periodFrom = q("202403");
    r.periodTo = q("202406");
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::BarDeptPeriod, r), q("For the Period of 202403 to 202406/END "));
    // The yearly kinds take the year of the period and widen it to January through December, so
    // 202403 to 202406 becomes 202401-202412.
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::LineSummaryYear, r), q("For Whole year(202401-202412)/END "));
    // With equal ends the caption names the period once, without a "to".
    r.periodTo = r.periodFrom;
    r.cycle.index = 0;
    r.cycle.special = r.cycle.bonus = true;
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::PieDeptPeriod, r),
              q("For the Period of 202403/MID include Special/Bonus"));
    // Special and bonus are still ticked here, yet the full-month caption does not mention them.
    r.cycle.index = 4;
    EXPECT_EQ(reports::BuildPeriodCaption(ChartPresentation::PieDeptYear, r), q("For Whole year(202401-202412)/FULL "));
}

// Drives the form as a user would: it picks analyses and presentations, then saves, prints and
// copies the result. The checks look at both the form's data and the picture.
TEST_P(PayrollChartsTest, WindowDrawsTheChartAndSavesItAsPng)
{
    ui::ScriptedPrompt prompt;
    reports::TFormGraph form(db(), session_, prompt);
    form.setRange(range_);
    // Base salary is chosen first so that the reset by the next call can be seen; starting from
    // gross wages would prove nothing.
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
    // An assertion that ends the test, because everything below reads the saved file.
    ASSERT_TRUE(form.savePng(path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form.chartView()->size());
    EXPECT_GE(image.width(), 640);
    // The red bars are drawn.
    int red = 0, other = 0;
    // Samples every second pixel in both directions, a quarter of the picture, which is fast
    // enough and still finds bars and text.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // The limits are loose so that shades near pure red count as bar. What is neither red
            // nor white, such as axes and lettering, goes to the other counter.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
            else if (c != QColor(Qt::white))
                ++other;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(other, 100);
    // Setting this variable to a file name keeps the picture for a look by eye; it has no effect
    // on the result.
    if (qEnvironmentVariableIsSet("VELTO_KEEP_CHART"))
        image.save(qEnvironmentVariable("VELTO_KEEP_CHART"));

    // Printed (to a PDF printer here) and copied to the clipboard as well.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(q("chart.pdf")));
    form.print(printer);
    // A size floor shows that something was drawn; the page contents are checked in the paging
    // test.
    EXPECT_GT(QFileInfo(dir.filePath(q("chart.pdf"))).size(), 1000);
    form.copyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->image().size(), image.size());

    // A head count is not an analysis, so the optional analysis becomes empty. D2 is named
    // OPERATIONS here because its CODE row is still in place.
    form.chooseHeadCount(reports::HeadCountKind::HeadCount);
    EXPECT_FALSE(form.analysis().has_value());
    EXPECT_EQ(pointTexts(form.data()), (QStringList{q("FINANCE=2.00"), q("OPERATIONS=2.00")}));
    // Choosing a presentation leaves the head count and returns to gross wages: 3100.10 + 2320.80
    // = 5420.90 for March.
    form.choosePresentation(reports::ChartPresentation::LineSummaryYear);
    EXPECT_EQ(pointTexts(form.data()), (QStringList{q("202002=3000.10"), q("202003=5420.90")}));
    // The scripted prompt records what would have been shown to the user; an empty record means no
    // step raised a message.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

// Tests the gathering as a plain function, without a database or a window.
TEST(PayrollChartSlices, SmallSlicesGatheredAsOther)
{
    using reports::ChartPoint;
    const auto points = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        QList<ChartPoint> out;
        for (const auto& [label, value] : list)
            out.append({q(label), mm(value)});
        return out;
    };
    struct Case {
        const char* name;
        QList<ChartPoint> in;
        QStringList out;
    };
    // A slice is small below 5 % of the positive total, and at least two small ones are needed for
    // "Other". In the case with a negative the positives add up to 100.00, so C at 4.00 is small;
    // had the -20.00 lowered the total to 80.00, C would be exactly 5 % and stay. All-zero input
    // has no total to divide by and comes back unchanged.
    const Case cases[] = {
        {"three under 5 %", points({{"A", "50.00"}, {"B", "30.00"}, {"C", "10.00"}, {"D", "4.00"}, {"E", "3.50"}, {"F", "2.50"}}),
         {q("A=50.00"), q("B=30.00"), q("C=10.00"), q("Other=10.00")}},
        {"one small slice keeps its label", points({{"A", "96.00"}, {"B", "4.00"}}), {q("A=96.00"), q("B=4.00")}},
        {"5 % exactly is not small", points({{"A", "90.00"}, {"B", "5.00"}, {"C", "5.00"}}),
         {q("A=90.00"), q("B=5.00"), q("C=5.00")}},
        {"shares of the positive values; a negative stays",
         points({{"A", "90.00"}, {"B", "-20.00"}, {"C", "4.00"}, {"D", "3.00"}, {"E", "3.00"}}),
         {q("A=90.00"), q("B=-20.00"), q("Other=10.00")}},
        {"the cents of the gathered slices", points({{"A", "1000.00"}, {"B", "0.01"}, {"C", "0.02"}}),
         {q("A=1000.00"), q("Other=0.03")}},
        {"nothing to share", points({{"A", "0.00"}, {"B", "0.00"}}), {q("A=0.00"), q("B=0.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports::ChartData d;
        // The points are wrapped in a ChartData just so that pointTexts can print them.
        d.points = reports::GatherSmallSlices(c.in);
        EXPECT_EQ(pointTexts(d), c.out);
    }
}

// Page numbers start at 0 and the last page may be short: seven bars at three to a page make 3 + 3
// + 1.
TEST(PayrollChartSlices, BarsPagedByMaxBarPerPage)
{
    QList<reports::ChartPoint> seven;
    for (int i = 1; i <= 7; ++i)
        seven.append({q("D") + QString::number(i), Money::fromCents(i * 100)});
    const auto labels = [](const QList<reports::ChartPoint>& points) {
        QStringList out;
        for (const auto& p : points)
            out << p.label;
        return out;
    };
    struct Case {
        int perPage;
        int pages;
        QList<QStringList> shown;   // each page's labels, then one past the last
    };
    const Case cases[] = {
        {3, 3, {{q("D1"), q("D2"), q("D3")}, {q("D4"), q("D5"), q("D6")}, {q("D7")}, {}}},
        {7, 1, {{q("D1"), q("D2"), q("D3"), q("D4"), q("D5"), q("D6"), q("D7")}, {}}},
        {10, 1, {{q("D1"), q("D2"), q("D3"), q("D4"), q("D5"), q("D6"), q("D7")}, {}}},
        {0, 1, {{q("D1"), q("D2"), q("D3"), q("D4"), q("D5"), q("D6"), q("D7")}, {}}},   // 0: every bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perPage);
        EXPECT_EQ(reports::ChartPageCount(int(seven.size()), c.perPage), c.pages);
        for (int page = 0; page < c.shown.size(); ++page)
            EXPECT_EQ(labels(reports::ChartPage(seven, c.perPage, page)), c.shown[page]) << page;
    }
    // An empty chart still has one page, so a page label never has to say "of 0".
    EXPECT_EQ(reports::ChartPageCount(0, 3), 1);
    // A negative page number gives no points, the same as a page past the end.
    EXPECT_TRUE(reports::ChartPage(seven, 3, -1).isEmpty());
}

// Seven departments: the pie gathers the five small ones into "Other";
// the bars go three to a page under "Max Bar per page", turned with the
// page buttons, and printing prints every page.
TEST_P(PayrollChartsTest, WindowGathersSlicesAndPagesBars)
{
    const char* small[][3] = {{"E011", "D3", "60.00"}, {"E012", "D4", "50.00"}, {"E013", "D5", "40.00"},
                              {"E014", "D6", "30.00"}, {"E015", "D7", "9.00"}};
    // The employee code also serves as name and account number, as neither matters for the chart.
    for (const auto& [emp, dept, basic] : small) {
        addEmployee(q(emp), q(emp), q(dept), q("7171"), q(emp));
        RegisterPay p;
        p.emp = q(emp);
        p.basic = basic;
        p.cpfWage = basic;
        addPay(p, q("202003"));
    }
    // The fixture's range ends at D2; without widening it the five new departments would stay out.
    range_.deptTo = q("D7");
    ui::ScriptedPrompt prompt;
    reports::TFormGraph form(db(), session_, prompt);
    form.setRange(range_);
    form.choosePresentation(reports::ChartPresentation::PieDeptPeriod);
    // data() keeps all seven departments; the gathering happens in shownPoints(), on the way to
    // the drawing.
    ASSERT_EQ(form.data().points.size(), 7);
    reports::ChartData shown;
    shown.points = form.shownPoints();
    // 5,609.90 in all: under 5 % (280.50) are D3 to D7, 189.00 together.
    EXPECT_EQ(pointTexts(shown), (QStringList{q("D1=3100.10"), q("D2=2320.80"), q("Other=189.00")}));
    auto* pie = qobject_cast<QPieSeries*>(form.chartView()->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 3);
    EXPECT_TRUE(pie->slices().last()->label().startsWith(q("Other "))) << pie->slices().last()->label().toStdString();
    if (qEnvironmentVariableIsSet("VELTO_KEEP_CHART"))
        form.image().save(qEnvironmentVariable("VELTO_KEEP_CHART") + q(".pie.png"));
    // A pie is one page whatever the bars per page.
    auto* maxBars = form.findChild<QSpinBox*>(q("MaxBars"));
    // The controls are found by object name, so renaming one in the form breaks this test.
    auto* next = form.findChild<QPushButton*>(q("NextPage"));
    auto* previous = form.findChild<QPushButton*>(q("PreviousPage"));
    auto* label = form.findChild<QLabel*>(q("PageLabel"));
    maxBars->setValue(3);
    EXPECT_EQ(form.pageCount(), 1);
    EXPECT_FALSE(next->isEnabled());

    form.choosePresentation(reports::ChartPresentation::BarDeptPeriod);
    // Reads the values back from the drawn series rather than from the form's data, which proves
    // that the page on screen is the right one. The result is empty when no bar series is shown.
    const auto barsShown = [&] {
        QStringList out;
        auto* bars = qobject_cast<QBarSeries*>(form.chartView()->chart()->series().value(0));
        if (!bars || bars->barSets().isEmpty())
            return out;
        for (int i = 0; i < bars->barSets().first()->count(); ++i)
            out << QString::number(bars->barSets().first()->at(i), 'f', 2);
        return out;
    };
    // The limit of three was set while the pie was showing and applies as soon as bars are drawn.
    EXPECT_EQ(label->text(), q("Page 1 of 3"));
    EXPECT_FALSE(previous->isEnabled());
    // The tool row, page buttons included, fits the width the window opens at.
    EXPECT_LE(form.minimumSizeHint().width(), form.width());
    EXPECT_EQ(barsShown(), (QStringList{q("3100.10"), q("2320.80"), q("60.00")}));
    next->click();
    EXPECT_EQ(label->text(), q("Page 2 of 3"));
    EXPECT_EQ(barsShown(), (QStringList{q("50.00"), q("40.00"), q("30.00")}));
    next->click();
    EXPECT_EQ(label->text(), q("Page 3 of 3"));
    EXPECT_EQ(barsShown(), (QStringList{q("9.00")}));
    EXPECT_FALSE(next->isEnabled());
    previous->click();
    // page() counts from 0 while the label counts from 1, so 1 here is "Page 2 of 3".
    EXPECT_EQ(form.page(), 1);
    const QImage second = form.image();
    if (qEnvironmentVariableIsSet("VELTO_KEEP_CHART"))
        second.save(qEnvironmentVariable("VELTO_KEEP_CHART") + q(".page2.png"));
    previous->click();
    // image() follows the page shown: the picture of the first page differs from the one kept from
    // the second.
    EXPECT_NE(form.image(), second);

    // Printed: one printer page per chart page; the page shown stays.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(q("bars.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    form.print(printer);
    if (qEnvironmentVariableIsSet("VELTO_KEEP_CHART"))
        QFile::copy(pdf, qEnvironmentVariable("VELTO_KEEP_CHART") + q(".pages.pdf"));
    QProcess info;
    // pdfinfo and pdftotext must be installed on the test machine; if one cannot be started,
    // waitForFinished returns false and the test ends there.
    info.start(q("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(q("Pages:\\s+3\\n"))));
    // Each printed page names its own departments, and only those.
    const QStringList pageDepartments[] = {{q("D1"), q("D2"), q("D3")}, {q("D4"), q("D5"), q("D6")}, {q("D7")}};
    for (int page = 1; page <= 3; ++page) {
        QProcess text;
        // Equal first and last page numbers limit the text to one page, and the final "-" sends it
        // to standard output.
        text.start(q("pdftotext"), {q("-f"), QString::number(page), q("-l"), QString::number(page), pdf, q("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        for (int d = 1; d <= 7; ++d) {
            const QString dept = q("D") + QString::number(d);
            // The word boundaries make a code match as a whole word, so "D1" would not be found
            // inside "D10". Comparing two booleans checks presence and absence in one line.
            EXPECT_EQ(words.contains(QRegularExpression(q("\\b") + dept + q("\\b"))), pageDepartments[page - 1].contains(dept))
                << "page " << page << " " << dept.toStdString();
        }
    }
    EXPECT_EQ(form.page(), 0);
    EXPECT_EQ(barsShown(), (QStringList{q("3100.10"), q("2320.80"), q("60.00")}));

    // Every bar again on one page.
    maxBars->setValue(0);
    EXPECT_EQ(label->text(), q("Page 1 of 1"));
    EXPECT_EQ(barsShown().size(), 7);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

VELTO_DB_TEST_SUITE(PayrollChartsTest);

} // namespace
} // namespace velto::test
