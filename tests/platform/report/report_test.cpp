#include "platform/report/output.h"
#include "platform/report/pdf_outline.h"
#include "platform/report/report.h"
#include "platform/report/text_measure.h"
#include "platform/sheet/workbook.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

using namespace velto;
using namespace velto::report;

namespace {

Money cents(qint64 c) { return Money::fromCents(c); }

// Departments and employees with amounts, ordered by department.
std::unique_ptr<RowListSource> payRows()
{
    auto src = std::make_unique<RowListSource>(QStringList{"DEPT", "EMP_NO", "AMOUNT"});
    src->add({"D1", "E01", cents(150000)});
    src->add({"D1", "E02", cents(25050)});
    src->add({"D1", "E03", cents(1)});
    src->add({"D2", "E04", cents(99999)});
    src->add({"D3", "E05", cents(-2500)});
    src->add({"D3", "E06", cents(10000)});
    return src;
}

Report groupedReport()
{
    Report r;
    r.name = QStringLiteral("PAY BY DEPARTMENT");
    r.printedAt = QDateTime(QDate(2024, 5, 31), QTime(9, 5, 7));
    r.pageHeader.height = 10;
    r.pageHeader.text(QStringLiteral("PAY BY DEPARTMENT"), {0, 0, 100, 5}).name = "title";
    r.pageHeader.add(ElementKind::PageOfPages, {150, 0, 40, 5}).name = "page";
    r.pageHeader.add(ElementKind::PrintDate, {150, 5, 40, 5}).name = "date";
    Group g;
    g.field = QStringLiteral("DEPT");
    g.header.height = 6;
    g.header.text(QStringLiteral("Department"), {0, 0, 30, 5});
    g.header.field(QStringLiteral("DEPT"), {30, 0, 20, 5}).name = "dept";
    g.footer.height = 6;
    g.footer.add(ElementKind::Count, {0, 0, 20, 5}).name = "count";
    g.footer.add(ElementKind::Sum, {60, 0, 30, 5}).name = "deptTotal";
    g.footer.elements.last().field = QStringLiteral("AMOUNT");
    g.footer.elements.last().scope = 0;
    g.footer.elements.last().align = Align::Right;
    r.groups.append(g);
    r.detail.height = 5;
    r.detail.field(QStringLiteral("EMP_NO"), {0, 0, 30, 5}).name = "emp";
    r.detail.field(QStringLiteral("AMOUNT"), {60, 0, 30, 5}, Align::Right).name = "amount";
    r.summary.height = 6;
    r.summary.text(QStringLiteral("Grand Total"), {0, 0, 30, 5});
    Element& total = r.summary.add(ElementKind::Sum, {60, 0, 30, 5});
    total.field = QStringLiteral("AMOUNT");
    total.name = "grandTotal";
    total.align = Align::Right;
    Element& count = r.summary.add(ElementKind::Count, {100, 0, 20, 5});
    count.name = "grandCount";
    return r;
}

// A report of n detail lines of 10 mm on A4 portrait with 10 mm margins,
// a 10 mm page header and a 10 mm page footer: 25 lines per page.
Report tallReport()
{
    Report r;
    r.name = QStringLiteral("LINES");
    r.pageHeader.height = 10;
    r.pageHeader.add(ElementKind::PageOfPages, {0, 0, 60, 5}).name = "page";
    r.pageFooter.height = 10;
    r.pageFooter.add(ElementKind::PageNumber, {0, 0, 20, 5}).name = "footerPage";
    r.detail.height = 10;
    r.detail.field(QStringLiteral("N"), {0, 0, 20, 5}).name = "n";
    return r;
}

std::unique_ptr<RowListSource> numbers(int n)
{
    auto src = std::make_unique<RowListSource>(QStringList{"N"});
    for (int i = 1; i <= n; ++i)
        src->add({i});
    return src;
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A listing of a fixed number of lines a page breaks there, however much
// room is left; a group whose header would open on a full page opens on
// the next one with its first line.
TEST(ReportLayout, DetailLinesPerPage)
{
    Report r = tallReport();
    r.detailLinesPerPage = 4;
    auto src = numbers(10);
    Document doc = layout(r, *src);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].textsOf("n"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(doc.pages[1].textsOf("n"), (QStringList{"5", "6", "7", "8"}));
    EXPECT_EQ(doc.pages[2].textsOf("n"), (QStringList{"9", "10"}));

    Report g = groupedReport();
    g.detailLinesPerPage = 3;
    RowListSource rows({"DEPT", "EMP_NO", "AMOUNT"});
    for (const char* e : {"E1", "E2", "E3"})
        rows.add({"D1", e, cents(100)});
    rows.add({"D2", "E4", cents(200)});
    doc = layout(g, rows);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].textsOf("emp"), (QStringList{"E1", "E2", "E3"}));
    EXPECT_EQ(doc.pages[0].textsOf("dept"), QStringList{"D1"});
    EXPECT_EQ(doc.pages[0].textsOf("deptTotal"), QStringList{"3.00"});
    EXPECT_EQ(doc.pages[1].textsOf("dept"), QStringList{"D2"});
    EXPECT_EQ(doc.pages[1].textsOf("emp"), QStringList{"E4"});
}

TEST(ReportLayout, SummaryOnAPageOfItsOwn)
{
    Report r = groupedReport();
    auto src = payRows();
    ASSERT_EQ(layout(r, *src).pageCount(), 1);
    r.summary.newPageBefore = true;
    src = payRows();
    const Document doc = layout(r, *src);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].textsOf("grandTotal").isEmpty());
    EXPECT_EQ(doc.pages[1].textsOf("grandTotal"), QStringList{"2825.50"});
    EXPECT_TRUE(doc.pages[1].textsOf("emp").isEmpty());
}

TEST(ReportLayout, GroupsTotalsAndCountsInOrder)
{
    Report r = groupedReport();
    auto src = payRows();
    const Document doc = layout(r, *src);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsOf("dept"), (QStringList{"D1", "D2", "D3"}));
    EXPECT_EQ(doc.textsOf("emp"), (QStringList{"E01", "E02", "E03", "E04", "E05", "E06"}));
    EXPECT_EQ(doc.textsOf("amount"), (QStringList{"1500.00", "250.50", "0.01", "999.99", "-25.00", "100.00"}));
    EXPECT_EQ(doc.textsOf("deptTotal"), (QStringList{"1750.51", "999.99", "75.00"}));
    EXPECT_EQ(doc.textsOf("count"), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(doc.textsOf("grandTotal"), QStringList{"2825.50"});
    EXPECT_EQ(doc.textsOf("grandCount"), QStringList{"6"});
    EXPECT_EQ(doc.textsOf("date"), QStringList{"31/05/2024"});
    EXPECT_EQ(doc.textsOf("page"), QStringList{"Page 1 of 1"});

    // Bands follow each other down the page: header, details, footer.
    const QStringList texts = doc.pages[0].texts();
    const auto at = [&](const QString& t) { return texts.indexOf(t); };
    EXPECT_LT(at("D1"), at("E01"));
    EXPECT_LT(at("E03"), at("1750.51"));
    EXPECT_LT(at("1750.51"), at("D2"));
    EXPECT_LT(at("75.00"), at("Grand Total"));
}

TEST(ReportLayout, NestedGroupsCloseInnerFirstAndTotalsReset)
{
    Report r;
    r.detail.height = 5;
    r.detail.field("V", {0, 0, 20, 5}).name = "v";
    for (int level = 0; level < 2; ++level) {
        Group g;
        g.field = level == 0 ? "A" : "B";
        g.header.height = 5;
        g.header.field(g.field, {0, 0, 20, 5}).name = QStringLiteral("h%1").arg(level);
        g.footer.height = 5;
        Element& s = g.footer.add(ElementKind::Sum, {0, 0, 20, 5});
        s.field = "V";
        s.scope = level;
        s.name = QStringLiteral("f%1").arg(level);
        r.groups.append(g);
    }
    RowListSource src({"A", "B", "V"});
    src.add({"X", "1", 1});
    src.add({"X", "1", 2});
    src.add({"X", "2", 4});
    src.add({"Y", "2", 8});   // same inner key, new outer key: inner group breaks too
    const Document doc = layout(r, src);
    EXPECT_EQ(doc.pages[0].texts(),
              (QStringList{"X", "1", "1", "2", "3.00", "2", "4", "4.00", "7.00", "Y", "2", "8", "8.00", "8.00"}));
}

TEST(ReportLayout, PageCountIsKnownOnEveryPage)
{
    struct Case { int rows; int pages; };
    for (const Case& c : {Case{1, 1}, Case{25, 1}, Case{26, 2}, Case{75, 3}, Case{76, 4}}) {
        Report r = tallReport();
        auto src = numbers(c.rows);
        const Document doc = layout(r, *src);
        ASSERT_EQ(doc.pageCount(), c.pages) << c.rows;
        for (int p = 0; p < c.pages; ++p) {
            EXPECT_EQ(doc.pages[p].textsOf("page"), QStringList{QStringLiteral("Page %1 of %2").arg(p + 1).arg(c.pages)});
            EXPECT_EQ(doc.pages[p].textsOf("footerPage"), QStringList{QString::number(p + 1)});
        }
        // Every row printed once, in order, the first of a page right under the header.
        QStringList all = doc.textsOf("n");
        EXPECT_EQ(all.size(), c.rows);
        EXPECT_EQ(all.last(), QString::number(c.rows));
        if (c.pages > 1) {
            EXPECT_EQ(doc.pages[1].textsOf("n").first(), QStringLiteral("26"));
            for (const PageItem& i : doc.pages[1].items)
                if (i.name == "n" && i.text == "26") {
                    EXPECT_DOUBLE_EQ(i.rect.top(), 20.0);
                }
        }
    }
}

TEST(ReportLayout, GroupOptionsNewPageKeepTogetherAndReprint)
{
    // New page per group: three departments on three pages.
    {
        Report r = groupedReport();
        r.groups[0].newPage = true;
        auto src = payRows();
        const Document doc = layout(r, *src);
        ASSERT_EQ(doc.pageCount(), 3);
        EXPECT_EQ(doc.pages[1].textsOf("dept"), QStringList{"D2"});
        EXPECT_EQ(doc.pages[2].textsOf("page"), QStringList{"Page 3 of 3"});
        EXPECT_EQ(doc.pages[2].textsOf("grandTotal"), QStringList{"2825.50"});
    }
    // Keep together: a group header that would sit alone at the foot of a
    // page moves to the next page with its first line.
    {
        Report r = tallReport();
        Group g;
        g.key = [](const Row& row) { return QString::number((row.value("N").asInt() - 1) / 24); };
        g.header.height = 10;
        g.header.text("GROUP", {0, 0, 20, 5}).name = "g";
        g.reprintHeader = true;
        r.groups.append(g);
        auto src = numbers(48);
        const Document doc = layout(r, *src);
        // Page 1: header + 24 lines = 25 slots, full. Page 2 starts with the
        // second group's header, not a reprint of the first.
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].textsOf("g").size(), 1);
        EXPECT_EQ(doc.pages[1].textsOf("g").size(), 1);
        EXPECT_EQ(doc.pages[1].textsOf("n").first(), QStringLiteral("25"));
    }
    {
        Report r = tallReport();
        Group g;
        g.key = [](const Row& row) { return row.value("N").asInt() <= 23 ? QStringLiteral("a") : QStringLiteral("b"); };
        g.header.height = 10;
        g.header.text("GROUP", {0, 0, 20, 5}).name = "g";
        r.groups.append(g);
        auto src = numbers(30);
        const Document doc = layout(r, *src);
        // Header a + 23 lines = 24 slots; header b would take the 25th alone.
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].textsOf("g").size(), 1);
        EXPECT_EQ(doc.pages[0].textsOf("n").last(), QStringLiteral("23"));
        EXPECT_EQ(doc.pages[1].texts().mid(1, 2), (QStringList{"GROUP", "24"}));
    }
    // A long group continued on the next page repeats its header there.
    {
        Report r = tallReport();
        Group g;
        g.key = [](const Row&) { return QStringLiteral("one"); };
        g.header.height = 10;
        g.header.text("GROUP", {0, 0, 20, 5}).name = "g";
        g.reprintHeader = true;
        r.groups.append(g);
        auto src = numbers(30);
        const Document doc = layout(r, *src);
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[1].textsOf("g").size(), 1);
        EXPECT_EQ(doc.pages[1].textsOf("n").first(), QStringLiteral("25"));
    }
}

TEST(ReportLayout, MemoWrapsAndStretchesItsBand)
{
    Report r;
    r.detail.height = 5;
    Element& memo = r.detail.add(ElementKind::Memo, {0, 0, 40, 5});
    memo.field = "TEXT";
    memo.stretch = true;
    memo.name = "memo";
    r.detail.field("K", {50, 0, 10, 5}).name = "k";
    RowListSource src({"TEXT", "K"});
    src.add({"short", "1"});
    src.add({QStringLiteral("word ").repeated(40).trimmed(), "2"});
    src.add({"after", "3"});
    const Document doc = layout(r, src);
    const QStringList memos = doc.textsOf("memo");
    ASSERT_EQ(memos.size(), 3);
    EXPECT_EQ(memos[0], QStringLiteral("short"));
    const QStringList lines = memos[1].split('\n');
    EXPECT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(' '), QStringLiteral("word ").repeated(40).trimmed());
    double top3 = 0, top2 = 0, h2 = 0;
    for (const PageItem& i : doc.pages[0].items) {
        if (i.name == "k" && i.text == "3")
            top3 = i.rect.top();
        if (i.name == "memo" && i.text.startsWith("word")) {
            top2 = i.rect.top();
            h2 = i.rect.height();
        }
    }
    EXPECT_GT(h2, 5.0);
    EXPECT_DOUBLE_EQ(top3, top2 + h2);
}

TEST(ReportLayout, SubReportPrintsTheRowsOfItsKeyRangeAndMasks)
{
    auto child = std::make_shared<Report>();
    child->detail.height = 5;
    Element& amount = child->detail.field("AMOUNT", {20, 0, 20, 5});
    amount.name = "childAmount";
    amount.getText = [](const Row& row, const QString& t) {
        return row.value("HIDE").isT() ? QStringLiteral("*******") : t;
    };
    child->summary.height = 5;
    Element& sum = child->summary.add(ElementKind::Sum, {20, 0, 20, 5});
    sum.field = "AMOUNT";
    sum.name = "childSum";

    Report r;
    r.detail.height = 5;
    r.detail.field("EMP", {0, 0, 20, 5}).name = "emp";
    SubReport sub;
    sub.report = child;
    sub.source = [](const Row& row) {
        auto s = std::make_unique<RowListSource>(QStringList{"AMOUNT", "HIDE"});
        if (row.value("EMP").asString() == "A") {
            s->add({cents(100), "F"});
            s->add({cents(250), "T"});
        }
        return s;
    };
    r.detail.subReports.append(sub);
    RowListSource src({"EMP"});
    src.add({"A"});
    src.add({"B"});
    const Document doc = layout(r, src);
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"A", "1.00", "*******", "3.50", "B", "0.00"}));
}

// A report whose own data holds no row still has records when a
// sub-report of its summary lays out rows; without either it has none.
TEST(ReportLayout, RowsOfASubReportCountAsRecords)
{
    auto child = std::make_shared<Report>();
    child->detail.height = 5;
    child->detail.field("MSG", {0, 0, 40, 5}).name = "childMsg";
    Report r;
    r.detail.height = 5;
    r.detail.field("EMP", {0, 0, 20, 5});
    SubReport sub;
    sub.report = child;
    bool childRows = true;
    sub.source = [&childRows](const Row&) {
        auto s = std::make_unique<RowListSource>(QStringList{"MSG"});
        if (childRows)
            s->add({"held"});
        return s;
    };
    r.summary.subReports.append(sub);
    RowListSource none({"EMP"});
    const Document withChild = layout(r, none);
    EXPECT_EQ(withChild.textsOf("childMsg"), QStringList{"held"});
    EXPECT_FALSE(withChild.noRecord());
    childRows = false;
    RowListSource noneAgain({"EMP"});
    EXPECT_TRUE(layout(r, noneAgain).noRecord());
}

// A message of proportional text begins at its first word, its leading
// blank dropped; its lines wrap on words as before.
TEST(TextMeasureWrap, ProseLineStartsAtItsFirstWord)
{
    const TextMeasure measure;
    Font prose;
    EXPECT_EQ(measure.wrap(QStringLiteral(" Employee : E1 Invalid Hours"), prose, 190),
              QStringList{QStringLiteral("Employee : E1 Invalid Hours")});
    const double narrow = measure.width(QStringLiteral("Employee : E1"), prose) + 0.1;
    EXPECT_EQ(measure.wrap(QStringLiteral("  Employee : E1 Invalid"), prose, narrow),
              (QStringList{QStringLiteral("Employee : E1"), QStringLiteral("Invalid")}));
}

// A service hands over the report with its rows; the form may lay it out
// more than once (preview, then export) and gets the same pages each time.
TEST(PreparedReport, LaysOutOverItsRowsAgainAndAgain)
{
    PreparedReport prepared(groupedReport(), {"DEPT", "EMP_NO", "AMOUNT"});
    prepared.add({"D1", "E01", cents(150000)});
    prepared.add({"D2", "E04", cents(99999)});
    const Document first = layout(prepared);
    const Document again = layout(prepared);
    ASSERT_EQ(first.pageCount(), 1);
    EXPECT_EQ(first.pages[0].texts(), again.pages[0].texts());
    EXPECT_EQ(first.textsOf("emp"), (QStringList{"E01", "E04"}));
    EXPECT_EQ(first.textsOf("grandTotal"), QStringList{"2499.99"});
}

TEST(ReportPage, PaperSizes)
{
    struct Case { Paper paper; Orientation o; double w; double h; };
    for (const Case& c : {Case{Paper::A4, Orientation::Portrait, 210, 297}, Case{Paper::A4, Orientation::Landscape, 297, 210},
                          Case{Paper::Letter, Orientation::Portrait, 215.9, 279.4}, Case{Paper::Legal, Orientation::Portrait, 215.9, 355.6},
                          Case{Paper::Fanfold, Orientation::Landscape, 431.8, 279.4}}) {
        PageSetup s;
        s.paper = c.paper;
        s.orientation = c.o;
        EXPECT_DOUBLE_EQ(s.sizeMm().width(), c.w);
        EXPECT_DOUBLE_EQ(s.sizeMm().height(), c.h);
        const QSizeF full = pageLayout(s).fullRect(QPageLayout::Millimeter).size();
        EXPECT_NEAR(full.width(), c.w, 0.2);
        EXPECT_NEAR(full.height(), c.h, 0.2);
    }
}

TEST(ReportOutput, PdfOfThreePagesReadsPageOneOfThree)
{
    QTemporaryDir dir;
    Report r = tallReport();
    r.page.orientation = Orientation::Landscape;   // 190 mm high: 16 lines a page
    auto src = numbers(40);
    const Document doc = layout(r, *src);
    ASSERT_EQ(doc.pageCount(), 3);
    const QString pdf = dir.filePath("lines.pdf");
    savePdf(doc, pdf);
    const QString text = pdfText(pdf);
    const QStringList pages = text.split('\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Page 1 of 3")) << text.toStdString();
    EXPECT_TRUE(pages[2].contains("Page 3 of 3"));
    EXPECT_TRUE(pages[2].contains("40"));
    EXPECT_FALSE(pages[0].contains("Page 2 of 3"));
}

TEST(ReportOutput, GroupedReportPdfCarriesTotals)
{
    QTemporaryDir dir;
    Report r = groupedReport();
    r.page.paper = Paper::Fanfold;
    r.page.orientation = Orientation::Landscape;
    auto src = payRows();
    const QString pdf = dir.filePath("grouped.pdf");
    savePdf(layout(r, *src), pdf);
    const QString text = pdfText(pdf);
    for (const char* t : {"PAY BY DEPARTMENT", "1750.51", "999.99", "75.00", "Grand Total", "2825.50", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t;
}

TEST(ReportOutput, ExportsAsCsvTextHtmlAndWorkbook)
{
    Report r;
    r.name = "Small";
    r.pageHeader.height = 5;
    r.pageHeader.text("Title, with comma", {0, 0, 40, 5});
    r.pageFooter.height = 5;
    r.pageFooter.add(ElementKind::PageNumber, {0, 0, 10, 5});
    r.detail.height = 5;
    r.detail.field("NAME", {0, 0, 40, 5});
    r.detail.field("AMOUNT", {50, 0, 30, 5}, Align::Right);
    r.summary.height = 5;
    r.summary.text("Total", {0, 0, 40, 5});
    r.summary.add(ElementKind::Sum, {50, 0, 30, 5}).field = "AMOUNT";
    r.summary.elements.last().align = Align::Right;
    RowListSource src({"NAME", "AMOUNT"});
    src.add({"Tan \"Ah\" Kow", cents(150)});
    src.add({"<b>Lim</b>", cents(225)});
    const Document doc = layout(r, src);

    EXPECT_EQ(toCsv(doc), QByteArray("\"Title, with comma\",\r\n"
                                     "\"Tan \"\"Ah\"\" Kow\",1.50\r\n"
                                     "<b>Lim</b>,2.25\r\n"
                                     "Total,3.75\r\n"));
    // 2.54 mm a character: margin 10 mm -> column 4; amounts end at (60+30)/2.54.
    const QString pad4(4, ' ');
    auto line = [&](const QString& left, const QString& amount) {
        const QString start = pad4 + left;
        return start + QString(35 - start.size() - amount.size(), ' ') + amount + "\r\n";
    };
    const QString expectedText = pad4 + "Title, with comma\r\n" + line("Tan \"Ah\" Kow", "1.50") + line("<b>Lim</b>", "2.25")
        + line("Total", "3.75") + pad4 + "1\r\n";
    EXPECT_EQ(QString::fromUtf8(toText(doc)).toStdString(), expectedText.toStdString());
    const QString html = QString::fromUtf8(toHtml(doc));
    EXPECT_TRUE(html.contains("<tr><td>&lt;b&gt;Lim&lt;/b&gt;</td><td>2.25</td></tr>")) << html.toStdString();

    QTemporaryDir dir;
    for (ExportFormat f : {ExportFormat::Xlsx, ExportFormat::Xls}) {
        const QString path = dir.filePath(f == ExportFormat::Xls ? "small.xls" : "small.xlsx");
        exportTo(doc, path, f);
        const sheet::Workbook wb = sheet::read(path);
        ASSERT_EQ(wb.sheets().size(), 1);
        const sheet::Sheet& s = wb.sheets()[0];
        EXPECT_EQ(s.name(), QStringLiteral("Small"));
        EXPECT_EQ(s.value("A1").text, "Title, with comma");
        EXPECT_EQ(s.value("A2").text, "Tan \"Ah\" Kow");
        EXPECT_EQ(s.value("B3").text, "2.25");
        EXPECT_EQ(s.value("B4").text, "3.75");
        EXPECT_EQ(s.lastRow(), 3);
    }
    exportTo(doc, dir.filePath("small.csv"), ExportFormat::Csv);
    QFile csv(dir.filePath("small.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), toCsv(doc));
}

// A cell a spreadsheet would run as a formula stays text: an employee
// named "=HYPERLINK(...)" or "@SUM(...)" must not run when the CSV opens.
TEST(ReportOutput, CsvKeepsFormulaStartsAsText)
{
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"pay\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"pay\"\")\""},
        {"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\tTAB", "'\tTAB"},
        {"\rCR", "\"'\rCR\""},
        {"-", "'-"},
        // Numbers stay numbers, and texts that only hold the characters inside.
        {"-1,234.50", "\"-1,234.50\""},
        {"-600.00", "-600.00"},
        {"+5", "+5"},
        {"-12.5%", "-12.5%"},
        {"TAN = LIM", "TAN = LIM"},
        {"a@b.test", "a@b.test"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvCell(QString::fromUtf8(c.cell)), QString::fromUtf8(c.written)) << c.cell;
    // Always quoted, as a fixed-width file writes its blank-padded cells: the
    // same rule, the padding not counted.
    EXPECT_EQ(csvCell(QStringLiteral("-600.00   "), true), QStringLiteral("\"-600.00   \""));
    EXPECT_EQ(csvCell(QStringLiteral("=1+2   "), true), QStringLiteral("\"'=1+2   \""));
    EXPECT_EQ(csvCell(QStringLiteral("TAN \"A\" "), true), QStringLiteral("\"TAN \"\"A\"\" \""));

    Report r;
    r.name = "Names";
    r.detail.height = 5;
    r.detail.field("NAME", {0, 0, 40, 5});
    r.detail.field("AMOUNT", {50, 0, 30, 5}, Align::Right);
    RowListSource src({"NAME", "AMOUNT"});
    src.add({"=1+2", cents(-150)});
    src.add({"@A1", cents(225)});
    EXPECT_EQ(toCsv(layout(r, src)), QByteArray("'=1+2,-1.50\r\n'@A1,2.25\r\n"));
}

// A picture travels through the model as its file's bytes and is decoded
// only when painted; bytes that are no picture paint nothing.
TEST(ReportOutput, ImageBytesArePaintedWhereTheElementStands)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));

    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "not a picture");
        Report r;
        r.title.height = 30;
        Element& e = r.title.add(ElementKind::Image, {20, 10, 10, 10});
        e.image = picture ? png : QByteArray("not a picture");
        e.name = QStringLiteral("logo");
        RowListSource none({});
        const Document doc = layout(r, none);
        ASSERT_EQ(doc.pageCount(), 1);
        const PageItem* item = nullptr;
        for (const PageItem& i : doc.pages[0].items)
            if (i.name == QLatin1String("logo"))
                item = &i;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, PageItem::Kind::Image);
        EXPECT_EQ(item->image, e.image);

        // One pixel per millimetre: the page's left and top margins are 10 mm.
        QImage page(210, 297, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        renderPage(doc.pages[0], painter, 1.0);
        painter.end();
        EXPECT_EQ(page.pixelColor(35, 25), picture ? QColor(Qt::red) : QColor(Qt::white));
        EXPECT_EQ(page.pixelColor(45, 25), QColor(Qt::white));   // beside it
    }
}

// A left-set line of text is drawn at its baseline directly; it lands on
// the same pixels as the rectangle form that lays it out as a paragraph.
TEST(ReportOutput, LeftSetLinePaintsAsTheRectangleFormDoes)
{
    Font bold;
    bold.points = 12;
    bold.bold = true;
    Font small;
    small.points = 7;
    small.italic = true;
    Font underlined;
    underlined.underline = true;
    Page page;
    const struct { const char* text; Font font; double top; } lines[] = {
        {"EMPLOYEE E000001 Tan Ah Kow", Font(), 10}, {"PAYSLIP FOR : 01/NOV/2026", bold, 22.3},
        {"Caf\xe9 (Nett) 2,495.00", small, 35.7}, {"  leading blanks", Font(), 41}, {"Nett Wage", underlined, 48}};
    for (const auto& l : lines) {
        PageItem i;
        i.rect = QRectF(12.4, l.top, 120, 6);
        i.text = QString::fromLatin1(l.text);
        i.font = l.font;
        page.items.append(i);
    }
    for (const double dpm : {300 / 25.4, 96 / 25.4}) {
        SCOPED_TRACE(dpm);
        const QSize size(int(210 * dpm), int(60 * dpm));
        QImage ours(size, QImage::Format_RGB32), theirs(size, QImage::Format_RGB32);
        ours.fill(Qt::white);
        theirs.fill(Qt::white);
        QPainter p(&ours);
        renderPage(page, p, dpm);
        p.end();
        QPainter q(&theirs);
        q.setPen(Qt::black);
        for (const PageItem& i : page.items) {
            q.setFont(toQFont(i.font));
            const QRectF r(i.rect.left() * dpm, i.rect.top() * dpm, i.rect.width() * dpm, i.rect.height() * dpm);
            q.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, i.text);
        }
        q.end();
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_FALSE(ours == blank);
        EXPECT_TRUE(ours == theirs);
    }
}

TEST(ReportOutput, PreviewOpensMaximisedAtTheGivenZoom)
{
    Report r = groupedReport();
    r.caption = "Audit Trial Report";
    r.previewZoom = 0.8;
    auto src = payRows();
    auto dlg = makePreview(layout(r, *src));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Audit Trial Report"));
    EXPECT_TRUE(dlg->windowState() & Qt::WindowMaximized);
    auto* w = dlg->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->zoomFactor(), 0.8);
    EXPECT_EQ(w->zoomMode(), QPrintPreviewWidget::CustomZoom);
}

TEST(ReportOutput, UnknownPrinterIsRefused)
{
    Report r = tallReport();
    auto src = numbers(1);
    EXPECT_THROW(print(layout(r, *src), "No Such Printer 42"), ReportError);
}

// The saved PDF's bookmarks: a node per department, opened where its
// header prints, with a node for each of its pages; a department that
// runs over two pages keeps one node.
TEST(ReportOutput, PdfOutlineHasANodePerGroupAndPage)
{
    Report r = groupedReport();
    r.groups[0].newPage = true;
    r.outlineElement = QStringLiteral("dept");
    RowListSource src({"DEPT", "EMP_NO", "AMOUNT"});
    for (int i = 0; i < 60; ++i)
        src.add({"D1", QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')), cents(100)});
    src.add({"D2", "F01", cents(200)});
    src.add({"D3", "G01", cents(300)});
    const Document doc = layout(r, src);
    ASSERT_EQ(doc.pageCount(), 4);
    const QList<OutlineNode> nodes = OutlineOf(doc);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].title, QStringLiteral("D1"));
    EXPECT_EQ(nodes[0].pages, (QList<int>{0, 1}));
    EXPECT_EQ(nodes[1].title, QStringLiteral("D2"));
    EXPECT_EQ(nodes[1].pages, QList<int>{2});
    EXPECT_EQ(nodes[2].pages, QList<int>{3});

    QTemporaryDir dir;
    const QString path = dir.filePath("outline.pdf");
    savePdf(doc, path);
    QPDF pdf;
    pdf.processFile(path.toStdString().c_str());
    QPDFOutlineDocumentHelper outline(pdf);
    ASSERT_TRUE(outline.hasOutlines());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    auto pageOf = [&](QPDFOutlineObjectHelper& o) {
        const QPDFObjectHandle dest = o.getDestPage();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].getObjectHandle().getObjGen() == dest.getObjGen())
                return int(i);
        return -1;
    };
    std::vector<QPDFOutlineObjectHelper> top = outline.getTopLevelOutlines();
    ASSERT_EQ(top.size(), 3u);
    QStringList titles;
    for (auto& o : top)
        titles << QString::fromStdString(o.getTitle());
    EXPECT_EQ(titles, (QStringList{"D1", "D2", "D3"}));
    EXPECT_EQ(pageOf(top[1]), 2);
    std::vector<QPDFOutlineObjectHelper> kids = top[0].getKids();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(QString::fromStdString(kids[1].getTitle()), QStringLiteral("Page 2"));
    EXPECT_EQ(pageOf(kids[1]), 1);
    // The rewritten file still reads as the report.
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 4 of 4")));
}

namespace {

// A picture file of `w` x `h` pixels in one colour at `dotsPerMm`.
QByteArray picture(int w, int h, QColor colour, int dotsPerMm)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setDotsPerMeterX(dotsPerMm * 1000);
    image.setDotsPerMeterY(dotsPerMm * 1000);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct PlacedPicture {
    int page;
    QRectF rect;
    QByteArray bytes;
};

QList<PlacedPicture> picturesOf(const Document& doc)
{
    QList<PlacedPicture> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PageItem& i : doc.pages[p].items)
            if (i.kind == PageItem::Kind::Image)
                out.append({p, i.rect, i.image});
    return out;
}

} // namespace

// A picture per row from the row's field: placed where the element stands
// for each row that has one (stretched, or at its own size from the left
// or the right edge), none for a row without; a picture reaching below
// its band moves the band to the next page when it would not fit there,
// and with stretch the band grows to hold it.
TEST(ReportLayout, RowPicturePlacedPerRowInItsRectangle)
{
    const QByteArray red = picture(40, 20, Qt::red, 2);     // 20 x 10 mm at its own size
    const QByteArray blue = picture(8, 8, Qt::blue, 1);     // 8 x 8 mm
    struct Case {
        const char* name;
        ImageFit fit;
        Align align;
        bool stretch;
        double titleHeight;                 // pushes the rows down the page
        QList<PlacedPicture> expected;
        QList<double> lineTops;             // the rows' text, top edge on the page
        QList<int> linePages;
    };
    // Margins 10 mm; the rows are 5 mm; the element stands at (150, 1) 20 x 25.
    const Case cases[] = {
        {"stretched, one row without", ImageFit::Stretch, Align::Left, false, 0,
         {{0, {160, 11, 20, 25}, red}, {0, {160, 21, 20, 25}, blue}}, {10, 15, 20}, {0, 0, 0}},
        {"own size from the left", ImageFit::OwnSize, Align::Left, false, 0,
         {{0, {160, 11, 20, 10}, red}, {0, {160, 21, 8, 8}, blue}}, {10, 15, 20}, {0, 0, 0}},
        {"own size from the right", ImageFit::OwnSize, Align::Right, false, 0,
         {{0, {160, 11, 20, 10}, red}, {0, {172, 21, 8, 8}, blue}}, {10, 15, 20}, {0, 0, 0}},
        {"the band grows to its picture", ImageFit::Stretch, Align::Left, true, 0,
         {{0, {160, 11, 20, 25}, red}, {0, {160, 42, 20, 25}, blue}}, {10, 36, 41}, {0, 0, 0}},
        // The page's foot is at 287 mm: the first row (y 260) fits with its
        // picture (to 286); the third (y 270) would fit as a line but not
        // with its picture, and opens the next page.
        {"a picture that would not fit opens a page", ImageFit::Stretch, Align::Left, false, 250,
         {{0, {160, 261, 20, 25}, red}, {1, {160, 11, 20, 25}, blue}}, {260, 265, 10}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        r.title.height = c.titleHeight;
        r.detail.height = 5;
        Element& line = r.detail.field(QStringLiteral("EMP_NO"), {0, 0, 40, 5});
        line.name = QStringLiteral("emp");
        Element& photo = r.detail.add(ElementKind::Image, {150, 1, 20, 25});
        photo.field = QStringLiteral("PHOTO");
        photo.imageFit = c.fit;
        photo.align = c.align;
        photo.stretch = c.stretch;
        photo.name = QStringLiteral("photo");
        RowListSource rows({"EMP_NO", "PHOTO"});
        rows.add({"E01", db::Value::blob(red)});
        rows.add({"E02", db::Value()});
        rows.add({"E03", db::Value::blob(blue)});
        const Document doc = layout(r, rows);
        const QList<PlacedPicture> placed = picturesOf(doc);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (int i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(placed[i].page, c.expected[i].page);
            EXPECT_NEAR(placed[i].rect.left(), c.expected[i].rect.left(), 1e-6);
            EXPECT_NEAR(placed[i].rect.top(), c.expected[i].rect.top(), 1e-6);
            EXPECT_NEAR(placed[i].rect.width(), c.expected[i].rect.width(), 1e-6);
            EXPECT_NEAR(placed[i].rect.height(), c.expected[i].rect.height(), 1e-6);
            EXPECT_EQ(placed[i].bytes, c.expected[i].bytes);
        }
        QList<double> tops;
        QList<int> pages;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const PageItem& i : doc.pages[p].items)
                if (i.name == QLatin1String("emp")) {
                    tops.append(i.rect.top());
                    pages.append(p);
                }
        EXPECT_EQ(tops, c.lineTops);
        EXPECT_EQ(pages, c.linePages);
    }
}

// A rich text keeps its HTML for painting and reads as its plain text; a
// plain text is taken as such. It is painted within its rectangle only.
TEST(ReportLayout, RichTextKeepsItsHtmlAndReadsAsPlainText)
{
    struct Case {
        const char* source;
        const char* plain;
        bool html;                       // kept as given
    };
    const Case cases[] = {
        {"<b>Private</b> and <i>confidential</i>", "Private and confidential", true},
        {"Private & confidential", "Private & confidential", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Report r;
        r.pageFooter.height = 12;
        Element& e = r.pageFooter.add(ElementKind::RichText, {0, 1, 100, 10});
        e.text = QString::fromUtf8(c.source);
        e.name = QStringLiteral("footer");
        RowListSource none({});
        const Document doc = layout(r, none);
        ASSERT_EQ(doc.pageCount(), 1);
        const PageItem* item = nullptr;
        for (const PageItem& i : doc.pages[0].items)
            if (i.name == QLatin1String("footer"))
                item = &i;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, PageItem::Kind::RichText);
        EXPECT_EQ(item->text, QString::fromUtf8(c.plain));
        if (c.html)
            EXPECT_EQ(item->html, e.text);
        else
            EXPECT_TRUE(item->html.contains(QStringLiteral("Private &amp; confidential"))) << item->html.toStdString();
        EXPECT_EQ(doc.textsOf(QStringLiteral("footer")), QStringList{QString::fromUtf8(c.plain)});
        // On the page's foot: 297 - 10 - 12 + 1.
        EXPECT_NEAR(item->rect.top(), 276, 1e-6);
    }

    // Painted: red letters inside the rectangle, nothing of the text that
    // does not fit below it.
    Page page;
    PageItem i;
    i.kind = PageItem::Kind::RichText;
    i.rect = QRectF(10, 10, 60, 8);
    i.html = QStringLiteral("<p style=\"color:#ff0000\"><b>") + QStringLiteral("WWWW ").repeated(60) + QStringLiteral("</b></p>");
    page.items.append(i);
    const int dpm = 4;
    QImage image(100 * dpm, 60 * dpm, QImage::Format_RGB32);
    image.setDotsPerMeterX(dpm * 1000);
    image.setDotsPerMeterY(dpm * 1000);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(page, painter, dpm);
    painter.end();
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                (QRectF(10 * dpm, 10 * dpm, 60 * dpm, 8 * dpm).contains(x + 0.5, y + 0.5) ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // Saved as PDF: its words are text in the file.
    Report r;
    r.pageFooter.height = 12;
    Element& e = r.pageFooter.add(ElementKind::RichText, {0, 1, 100, 10});
    e.text = QStringLiteral("<p>Private <b>and</b> confidential</p>");
    RowListSource none({});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("footer.pdf"));
    savePdf(layout(r, none), pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Compatibility form: the "fi" ligature that shaping may print reads as two letters.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(words.contains(QStringLiteral("Private and confidential"))) << words.toStdString();
}
