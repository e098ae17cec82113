// The portrait payroll register over the fixture month, on both engines:
// status markers, group and company totals against plain sums, the lists,
// the PDF's text, and the register run through the dispatch.
#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/payroll_register_service.h"
#include "reports/payment_method_summary.h"
#include "reports/payroll_summary_report.h"
#include "reports/report_layouts.h"
#include "reports/report_params.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace velto;
using namespace velto::reports;

namespace velto::test {
namespace {

class PayrollSummaryTest : public RegisterDbTest {
protected:
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;

    Money plainSum(const QString& column, const QString& dept = QString())
    {
        QString sql = QStringLiteral("SELECT SUM(H.%1) FROM P_HTRX H JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE "
                                     "JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = 'ADMIN' "
                                     "WHERE H.PERIOD = '202003' AND E.HIDE_WAGE <> 'T'").arg(column);
        if (!dept.isEmpty())
            sql += QStringLiteral(" AND S.DEPARTMENT = '%1'").arg(dept);
        return db::Query::scalar(db(), sql).asMoney();
    }
};

TEST_P(PayrollSummaryTest, StatusMarkersFollowThePayGroupPeriod)
{
    const PeriodDates march{QDate(2020, 3, 1), QDate(2020, 3, 31)};
    const struct {
        QDate hired, terminated, lastPayment;
        const char* bank;
        const char* account;
        const char* text;
        const char* colour;
    } cases[] = {
        {QDate(2018, 6, 1), QDate(2020, 3, 5), QDate(), "CASH", "", "** Terminated : 05/03/2020 ** PYM : CASH", "red"},
        // Hired and gone in the period: the terminated marker.
        {QDate(2020, 3, 2), QDate(2020, 3, 20), QDate(), "CHEQ", "", "** Terminated : 20/03/2020 ** PYM : CHEQUE", "red"},
        {QDate(2020, 3, 10), QDate(), QDate(), "7339", "0929876543", "** Newly Hired : 10/03/2020 ** PYM : 7339-0929876543", "green"},
        {QDate(2015, 1, 5), QDate(2020, 2, 20), QDate(2020, 3, 15), "HOLD", "", "** Last payment : 15/03/2020 ** PYM : HOLD", "blue"},
        {QDate(2015, 1, 5), QDate(), QDate(), "7171", "1", "", ""},
    };
    for (const auto& c : cases) {
        const StatusMarker m = EmployeeStatusMarker(march, c.hired, c.terminated, c.lastPayment, QString::fromLatin1(c.bank),
                                                    QString::fromLatin1(c.account));
        EXPECT_EQ(m.text, QString::fromLatin1(c.text));
        EXPECT_EQ(m.colour, QString::fromLatin1(c.colour));
    }
    // Without a period of the pay group, no marker.
    EXPECT_TRUE(EmployeeStatusMarker(PeriodDates(), QDate(2020, 3, 10), QDate(), QDate(), "CASH", QString()).text.isEmpty());
    EXPECT_EQ(ActualHeadCountText(mm("250")), QStringLiteral(" ( Actual 250.00% = 2.50 )"));
}

TEST_P(PayrollSummaryTest, OneLineLayoutTotalsEqualPlainSums)
{
    addMonth();
    PortraitRegister reg(db(), selection(), RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    EXPECT_EQ(reg.totals().pay.nett, plainSum(QStringLiteral("NETT_WAGE")));
    EXPECT_EQ(reg.totals().pay.gross, plainSum(QStringLiteral("GROSS_WAGE")));
    EXPECT_EQ(reg.totals().pay.sdf, mm("123.75"));
    EXPECT_EQ(reg.totals().headCount, 4);
    EXPECT_EQ(reg.groupCount(), 2);
    EXPECT_EQ(reg.totals().hired, 1);
    EXPECT_EQ(reg.totals().terminated, 1);
    const PaymentTotals pay = BuildPaymentSummary(db(), selection(), prompt_, progress_);
    const report::Document doc = report::layout(reg.prepare(&pay));
    // Group sums of the footers, D1 then D2, against the plain sums.
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupSumNETT_WAGE")),
              (QStringList{plainSum(QStringLiteral("NETT_WAGE"), QStringLiteral("D1")).toString(),
                           plainSum(QStringLiteral("NETT_WAGE"), QStringLiteral("D2")).toString()}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupSumBASIC")), (QStringList{"4500.50", "750.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupSumBONUS")), (QStringList{"100.00", "0.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupHeadCount")), (QStringList{"2", "2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupHeader")),
              (QStringList{"Department : D1 ( FINANCE )", "Department : D2 ( OPERATIONS )"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("marker")).filter(QStringLiteral("Terminated")),
              QStringList{QStringLiteral("** Terminated : 05/03/2020 ** PYM : CASH")});
    // The markers print in their colours: the leaver red, the hire green.
    QStringList colours;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.name == QLatin1String("marker") && !item.text.isEmpty())
                colours << item.colour;
    EXPECT_EQ(colours, (QStringList{"green", "red"}));
    // And so they are painted: the terminated marker's page has red ink.
    const report::Page* page = nullptr;
    for (const report::Page& pg : doc.pages)
        if (pg.contains(QStringLiteral("** Terminated : 05/03/2020 ** PYM : CASH")))
            page = &pg;
    ASSERT_NE(page, nullptr);
    QImage image(420, 594, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        report::renderPage(*page, painter, 2.0);
    }
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_TRUE(red);
    // The company figures: "Actual SDF" is the SDF cut to whole dollars.
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyFigure11")), QStringList{QStringLiteral("123.75")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyFigure12")), QStringList{QStringLiteral("123.00")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyFigure9")), QStringList{QStringLiteral("4650.40")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyHeadCount")),
              QStringList{QStringLiteral("Total Company head counts ( By Query ) = 4")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")).value(0), QStringLiteral("PAYROLL DETAIL REPORT AS AT  MARCH 2020"));
    // Unknown codes print no description in this register's lists; the
    // company list holds the allowances and the union fee.
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyListAllowanceTotal")), QStringList{QStringLiteral("350.00 ")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyListDeductionTotal")), QStringList{QStringLiteral("-10.00 ")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("employee")).size(), 0);
    EXPECT_EQ(doc.textsOf(QStringLiteral("empNo")), (QStringList{" ( E001 )", " ( E002 )", " ( E003 )", " ( E004 )"}));
}

TEST_P(PayrollSummaryTest, ListsLeaveOutAbsenceCodesButTheSubGroupListKeepsThem)
{
    addMonth();
    addAllowanceCode(QStringLiteral("ABS"), QStringLiteral("Absence"), QStringLiteral("N"), QStringLiteral("X"));
    addItem(QStringLiteral("E004"), QStringLiteral("ABS"), "-20.00");
    // Three allowances and five deductions in D2.
    for (const char* code : {"D1X", "D2X", "D3X", "D4X"})
        addItem(QStringLiteral("E003"), QString::fromLatin1(code), "-1.00");
    addItem(QStringLiteral("E003"), QStringLiteral("A2X"), "5.00");
    addItem(QStringLiteral("E003"), QStringLiteral("A3X"), "6.00");
    PortraitRegister reg(db(), selection(), RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    const TwoColumnList* d2 = reg.groupList(QStringLiteral("D2"));
    ASSERT_NE(d2, nullptr);
    ASSERT_EQ(d2->lines().size(), 4);   // the absence code is not one of them
    EXPECT_TRUE(d2->lines()[2].value1.has_value());
    EXPECT_FALSE(d2->lines()[3].value1.has_value());
    EXPECT_EQ(d2->total(TwoColumnList::Side::Right), mm("-4.00"));
    const TwoColumnList* sub = reg.subGroupList(QStringLiteral("D2"), QStringLiteral("C1"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->total(TwoColumnList::Side::Right), mm("-24.00"));
    EXPECT_EQ(sub->lines().size(), 5);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST2A WHERE USERID = 'ADMIN' AND DEPT_CODE = 'D2'")).asInt(), 4);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_HIST7 WHERE USERID = 'ADMIN' AND FIELD1 = 'D2'")).asInt(), 5);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT MAX(EMP_NO) FROM P_HIST2A WHERE USERID = 'ADMIN'")).asString(),
              QStringLiteral("ADMIN"));
}

TEST_P(PayrollSummaryTest, TwoLineSummaryOfTheYearHidesLinesAndCounters)
{
    addMonth();
    RegisterSelection s = selection(QStringLiteral("YTD-Summary"));
    s.format = 1;
    s.printBy = 1;
    s.periodFrom = QStringLiteral("202001");
    PortraitRegister reg(db(), s, RegisterVariants(), prompt_, progress_);
    ASSERT_TRUE(reg.build());
    const report::Document doc = report::layout(reg.prepare(nullptr));
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")).value(0),
              QStringLiteral("PAYROLL YTD SUMMARY REPORT FROM PERIOD 202001 To 202003"));
    EXPECT_TRUE(doc.textsOf(QStringLiteral("empNo")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("monthCounter0")).isEmpty());
    EXPECT_TRUE(doc.textsOf(QStringLiteral("subGroupHeader")).isEmpty());
    EXPECT_EQ(doc.textsOf(QStringLiteral("groupSumNETT_WAGE")), (QStringList{"3850.40", "800.00"}));
    // "Actual SDF" closes the two-line company figures.
    EXPECT_EQ(doc.textsOf(QStringLiteral("companyFigure21")), QStringList{QStringLiteral("123.00")});
}

TEST_P(PayrollSummaryTest, DispatchedRegisterPrintsToPdfAndStopsWithoutOutput)
{
    addMonth();
    ReportParams p;
    p.familyKey = p.reportKey = QStringLiteral("Pay-Detail");
    p.loginPeriod = p.periodFrom = p.periodTo = QStringLiteral("202003");
    p.employees = {QStringLiteral("E001"), QStringLiteral("E999"), true};
    p.departments = {QStringLiteral("D1"), QStringLiteral("D9"), true};
    p.costCentres = {QStringLiteral("D1"), QStringLiteral("D9"), false};
    p.cycle = {1, QStringLiteral("End Month"), false, false};
    p.cycleCodes = {QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E")};
    p.cycleCaption = QStringLiteral("Month : End Month");
    p.sortByName = false;
    QTemporaryDir dir;
    p.output = ReportOutput::Pdf;
    p.pdfPath = dir.filePath(QStringLiteral("register.pdf"));
    ReportSession session;
    session.user.userId = QStringLiteral("ADMIN");
    session.user.hideWage = QStringLiteral("T");
    session.period.editPeriod = QStringLiteral("202003");
    session.period.companyName = QStringLiteral("VELTO DEMO PTE LTD");
    ReportRunContext ctx{db(), session, prompt_, progress_};
    RunPayrollRegister(p, ctx);
    QProcess pdf;
    pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), p.pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdf.readAllStandardOutput());
    for (const char* t : {"( E001 )", "ALICE TAN", "( E002 )", "BOB LIM", "( E003 )", "CAROL ONG", "( E004 )", "DAVID NG",
                          "** Terminated : 05/03/2020 ** PYM : CASH", "4650.40", "123.00", "COMPANY TOTAL",
                          "Total Company head counts ( By Query ) = 4", "3,850.40"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(text.contains(QStringLiteral("ERIC HIDDEN")));

    // Stopped while counting: nothing is written and the user is told.
    QFile::remove(p.pdfPath);
    ui::CountingProgress stop(3);
    ReportRunContext stopped{db(), session, prompt_, stop};
    RunPayrollRegister(p, stopped);
    EXPECT_FALSE(QFile::exists(p.pdfPath));
    EXPECT_TRUE(prompt_.texts().contains(RegisterStoppedMessage()));

    // Blank department boxes take every department: the same register.
    prompt_.clear();
    p.departments = {QString(), QString(), true};
    RunPayrollRegister(p, ctx);
    ASSERT_TRUE(QFile::exists(p.pdfPath)) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), p.pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString all = QString::fromUtf8(pdf.readAllStandardOutput());
    for (const char* t : {"ALICE TAN", "BOB LIM", "CAROL ONG", "DAVID NG", "Total Company head counts ( By Query ) = 4", "3,850.40"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(t))) << t;

    // A range that selects no employee prints no page of zeros: it says so.
    QFile::remove(p.pdfPath);
    prompt_.clear();
    p.departments = {QStringLiteral("X1"), QStringLiteral("X9"), true};
    RunPayrollRegister(p, ctx);
    EXPECT_FALSE(QFile::exists(p.pdfPath));
    EXPECT_EQ(prompt_.texts(), QStringList{RegisterEmptyMessage()});
    p.layout = ReportLayout::Landscape;   // the landscape register too
    prompt_.clear();
    RunPayrollRegister(p, ctx);
    EXPECT_FALSE(QFile::exists(p.pdfPath));
    EXPECT_EQ(prompt_.texts(), QStringList{RegisterEmptyMessage()});
}

VELTO_DB_TEST_SUITE(PayrollSummaryTest);

} // namespace
} // namespace velto::test
