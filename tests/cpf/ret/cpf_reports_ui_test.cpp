// The printed CPF return, variance and CPF MAX reports: page model and PDF
// text, on both engines.

#include "cpfret_return_fixture.h"

#include "cpf/forms/TFormCPFMAX.h"
#include "cpf/forms/TFormCPFRPT.h"
#include "cpf/forms/TFormVariance.h"
#include "platform/report/output.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QCheckBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::cpf;

namespace cpfret_test {

// Runs the external pdftotext tool with "-" as its output file, so the text arrives on standard
// output and no second file is written. The -layout switch keeps the columns side by side as they
// are on the page.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(qs("pdftotext"), {qs("-layout"), path, qs("-")});
    // waitForFinished is false on a timeout and also when the program could not be started. Both
    // give an empty text, which then fails the caller's checks for expected words.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page whose texts hold the caption.
const report::Page* pageWith(const report::Document& doc, const QString& caption)
{
    // The first match wins, and the pointer leads into doc.pages, so it is good only while the
    // document lives and its page list is unchanged.
    for (const report::Page& p : doc.pages)
        if (p.contains(caption))
            return &p;
    // Callers have to test for null before they read texts from the page.
    return nullptr;
}

class CpfReturnReportTest : public CpfReturnDbTest {};

// Follows the whole route of a return: the command runs its queries and hands the data to the form
// as its printer, the form builds the page model and passes it to the preview, and a PDF copy goes
// under the report root. The model is checked first, then the text read back out of the PDF.
TEST_P(CpfReturnReportTest, PagesReconciliationAndPdfCopy)
{
    // The folder is deleted with this object, so the PDF has to be read before the test ends.
    QTemporaryDir root;
    ui::ScriptedPrompt prompt;
    session.CompanyCode = qs("ACME");
    int previews = 0;
    CpfReturnFormOptions options;
    options.reportRoot = root.path();
    // The print date is in April while the return is for March, so the MARCH 2026 looked for in
    // the PDF shows that the heading follows the period and not the print date.
    options.printedAt = QDateTime(QDate(2026, 4, 2), QTime(9, 30));
    options.showPreview = [&](const report::Document& d) {
        ++previews;
        EXPECT_EQ(d.caption, "CPF RETURN");
    };
    TFormCPFRPT form(db(), session, prompt, options);
    EXPECT_EQ(form.windowTitle(), "CPF Return Dialog");
    shell::CpfReturnCommand command(db(), shell::CpfReturnContextOf(session), form, {});
    // The lambda supplies the dialog's answers in place of a user. A run that fails ends the test
    // here, because everything below reads the document it leaves behind.
    ASSERT_TRUE(command.run(shell::CpfReturnVariant::Ordinary, [&](bool) { return dialog(); }));
    EXPECT_EQ(previews, 1);
    // Only the maintenance user is told the paper.
    EXPECT_FALSE(prompt.texts().join(QLatin1Char('|')).contains(qs("Papername")));

    const report::Document& doc = form.lastDocument();
    // The five hash figures reconcile from one month to the next: 3000103 brought forward less 100
    // for part B is 3000003 for part A, and adding 50 for part C carries 3000053 forward.
    EXPECT_EQ(doc.textsOf(qs("hashBroughtForward")), QStringList{qs("3000103")});
    EXPECT_EQ(doc.textsOf(qs("hashLessB")), QStringList{qs("100")});
    EXPECT_EQ(doc.textsOf(qs("hashPartA")), QStringList{qs("3000003")});
    EXPECT_EQ(doc.textsOf(qs("hashAddC")), QStringList{qs("50")});
    EXPECT_EQ(doc.textsOf(qs("hashCarriedForward")), QStringList{qs("3000053")});
    EXPECT_EQ(doc.textsOf(qs("partHash")), (QStringList{qs("3000003"), qs("100"), qs("50")}));
    EXPECT_EQ(doc.textsOf(qs("partContribution")), (QStringList{qs("3,700.00"), qs("370.00"), qs("185.00")}));
    // The total takes the skills levy in whole dollars, 25.00. With the exact 25.25 it would come
    // to 4,652.75.
    EXPECT_EQ(doc.textsOf(qs("totalDue")), QStringList{qs("4,652.50")});
    EXPECT_EQ(doc.textsOf(qs("totalSdf")), QStringList{qs("25.00")});
    EXPECT_EQ(doc.textsOf(qs("totalSdfExact")), QStringList{qs("25.25")});
    EXPECT_EQ(doc.textsOf(qs("totalFwl")), QStringList{qs("350.00")});
    EXPECT_EQ(doc.textsOf(qs("totalFwlCount")), QStringList{qs("1")});
    // A community chest total of nothing leaves its summary line out.
    EXPECT_TRUE(doc.textsOf(qs("totalComc")).isEmpty());
    // Every fund prints its total, even one of 0.00, unlike the summary line checked above. The
    // five totals add up to the 10.00 that enters the amount due.
    EXPECT_EQ(doc.textsOf(qs("fundTotal")),
              (QStringList{qs("3.00"), qs("5.00"), qs("2.00"), qs("0.00"), qs("0.00")}));

    // The employee with status "O" is listed in part C, not in part B.
    const report::Page* partC = pageWith(doc, qs("PART C - NEW EMPLOYEES "));
    const report::Page* partB = pageWith(doc, qs("PART B - EMPLOYEES WHO LEFT EMPLOYMENT"));
    ASSERT_TRUE(partC && partB);
    EXPECT_EQ(partC->textsOf(qs("name")), QStringList{qs("DORA")});
    EXPECT_EQ(partB->textsOf(qs("name")), QStringList{qs("CHAD")});
    EXPECT_EQ(partB->textsOf(qs("leftEmployment")), QStringList{qs("31/03/2026")});
    EXPECT_EQ(pageWith(doc, qs("PART A - EMPLOYEES WHO DID NOT LEAVE EMPLOYMENT THIS MONTH"))->textsOf(qs("name")),
              (QStringList{qs("ALAN"), qs("BETH")}));
    // No CPF wage of its own: the ordinary and additional wages instead.
    EXPECT_EQ(doc.textsOf(qs("totalWages")).value(1), qs("5,100.00"));

    const QString pdf = form.lastPdfPath();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(QFileInfo(pdf).fileName(), "CPFRETURN.pdf");
    // The company code set on the session becomes a folder below the report root, so copies of
    // different companies stay apart.
    EXPECT_TRUE(pdf.startsWith(QDir(root.path()).filePath(qs("ACME"))));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(qs("HASH TOTAL SUMMARY FOR THE MONTH OF")));
    EXPECT_TRUE(text.contains(qs("MARCH 2026")));
    EXPECT_TRUE(text.contains(qs("3000103")));
    EXPECT_TRUE(text.contains(qs("3000053")));
    // indexOf gives -1 for a missing heading, and any position of DORA would then pass the next
    // comparison, hence the stop here.
    const qsizetype partCAt = text.indexOf(qs("PART C - NEW EMPLOYEES"));
    ASSERT_GE(partCAt, 0);
    const qsizetype doraAt = text.indexOf(qs("DORA"));
    EXPECT_GT(doraAt, partCAt);
    // DORA first appears after the part C heading and before the hash summary, so the PDF keeps
    // the order of the pages.
    EXPECT_LT(doraAt, text.indexOf(qs("HASH TOTAL SUMMARY")));
}

TEST_P(CpfReturnReportTest, TheVoluntaryReturnPrintsNoFundOrSummaryPages)
{
    // Gives one employee a voluntary employer amount of 40, which comes back as 40.00 in the
    // contribution column below.
    db::Query::run(db(), qs("UPDATE P_HTRX SET VOLCPFER = 40 WHERE EMPCODE = 'RA1'"));
    ui::ScriptedPrompt prompt;
    CpfReturnFormOptions options;
    options.showPreview = [](const report::Document&) {};
    options.maintenanceUser = true;
    TFormCPFRPT form(db(), session, prompt, options);
    shell::CpfReturnCommand command(db(), shell::CpfReturnContextOf(session), form, {});
    ASSERT_TRUE(command.run(shell::CpfReturnVariant::Voluntary, [&](bool) { return dialog(); }));
    // The list is searched for a whole message, so the leading space counts. The ordinary test
    // above joins the messages instead, to find the word anywhere in them.
    EXPECT_TRUE(prompt.texts().contains(qs(" Papername A4")));
    const report::Document& doc = form.lastDocument();
    EXPECT_TRUE(doc.textsOf(qs("fundTotal")).isEmpty());
    EXPECT_TRUE(doc.textsOf(qs("totalDue")).isEmpty());
    // The hash totals do not depend on the kind of return: they stay when the fund and summary
    // pages drop out.
    EXPECT_FALSE(doc.textsOf(qs("hashPartA")).isEmpty());
    // Only employees with voluntary CPF (no category given), with the
    // voluntary CPF as it stands.
    EXPECT_EQ(doc.textsOf(qs("name")), (QStringList{qs("ALAN"), qs("BETH")}));
    EXPECT_EQ(doc.textsOf(qs("contribution")), (QStringList{qs("40.00"), qs("100.00")}));
    // No report folder: no copy.
    EXPECT_TRUE(form.lastPdfPath().isEmpty());
}

// Pages are numbered over the whole return, not per section; in
// multi-company mode the selected sub-company is the employer.
TEST_P(CpfReturnReportTest, SubCompanyEmployerAndPageNumbersOverTheReturn)
{
    db::Query::run(db(), qs("CREATE TABLE PAYPARA2 (CODE VARCHAR(10), COMPANY VARCHAR(60), CTEL_NO VARCHAR(20), "
                            "CFUND_NO VARCHAR(20), CSOCSO_NO VARCHAR(20), OTH_ACCT_NO2 VARCHAR(20))"));
    // CFUND_NO and COMPANY are the two values that make up the employer reference checked below.
    db::Query::run(db(), qs("INSERT INTO PAYPARA2 (CODE, COMPANY, CTEL_NO, CFUND_NO) VALUES "
                            "('SUB1', 'SUBSIDIARY PTE LTD', '69990000', '200099999M-PTE-02')"));
    session.MultiCompanyMode = true;
    session.SelectedCompanyCode = qs("SUB1");
    ui::ScriptedPrompt prompt;
    CpfReturnFormOptions options;
    options.showPreview = [](const report::Document&) {};
    TFormCPFRPT form(db(), session, prompt, options);
    shell::CpfReturnCommand command(db(), shell::CpfReturnContextOf(session), form, {});
    ASSERT_TRUE(command.run(shell::CpfReturnVariant::Ordinary, [&](bool) { return dialog(); }));
    const report::Document& doc = form.lastDocument();
    // At least four pages are needed for the numbering to run across more than one section.
    ASSERT_GT(doc.pageCount(), 3);
    // Each page must carry exactly one number, counted from 1, with the same total on all of them.
    for (int i = 0; i < doc.pageCount(); ++i)
        EXPECT_EQ(doc.pages[i].textsOf(qs("pageOfPages")),
                  QStringList{qs("Page %1 of %2").arg(i + 1).arg(doc.pageCount())});
    // The reference is the fund number, " (", the name and " )", which is why a space stands
    // before the closing bracket.
    EXPECT_EQ(doc.textsOf(qs("employerRef")).value(0), qs("200099999M-PTE-02 (SUBSIDIARY PTE LTD )"));
    // A sub-company that is found causes no message. The prompt is not cleared before the second
    // run, so the comparison of the whole list there relies on this one being empty.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(qs("|")).toStdString();

    // A sub-company without its row: the return goes on without a name.
    session.SelectedCompanyCode = qs("NONE");
    // The same form and command run again with only the session changed, which shows that the
    // employer is looked up at each run and not when the objects are made.
    ASSERT_TRUE(command.run(shell::CpfReturnVariant::Ordinary, [&](bool) { return dialog(); }));
    EXPECT_EQ(prompt.texts(), QStringList{qs("DATABASE YEAR NOT DEFINED !")});
    // With number and name both empty, only the fixed part of the reference remains.
    EXPECT_EQ(form.lastDocument().textsOf(qs("employerRef")).value(0), qs(" ( )"));
}

VELTO_DB_TEST_SUITE(CpfReturnReportTest);

// Starts from the plain database fixture: these tests write their own employees and monthly
// records.
class CpfCeilingReportsTest : public CpfRetDbTest {};

TEST_P(CpfCeilingReportsTest, VarianceReportTwoListsTheExcess)
{
    session.CompanyName = qs("ACME PTE LTD");
    employee({"V1", "VERA"});
    employee({"LOW", "LOWE"});
    for (int month = 1; month <= 12; ++month) {
        // The amounts are ordinary wage, additional wage, additional wage with CPF, employee share
        // and employer share. Here 1600 and 1360 are 20 % and 17 % of the capped 8,000.00, not of
        // 9,000.00.
        ytd("V1", period(month), "E", "9000", "0", "0", "1600", "1360");
        ytd("LOW", period(month), "E", "1000", "0", "0", "200", "170");
    }
    ytd("V1", period(12), "B", "0", "10000", "10000", "2000", "1700");
    // The callback copies the document here so that it can be examined after the click has
    // returned.
    report::Document shown;
    TFormVariance form(db(), session, nullptr, [&](const report::Document& d) { shown = d; });
    form.btn2Click();
    EXPECT_EQ(shown.caption, "CPF Variance Report");
    EXPECT_EQ(shown.page.orientation, report::Orientation::Landscape);
    // LOWE earns 12,000.00 in the year and has no variance, so no line is printed for her number.
    EXPECT_EQ(shown.textsOf(qs("EMP_NO")), QStringList{qs("V1")});
    // Twelve months capped at 8,000.00 give 96000.00. That leaves 6,000.00 of the 102000.00 for
    // additional wages, and the bonus of 10,000.00 is 4,000.00 over it.
    EXPECT_EQ(shown.textsOf(qs("EARNED_ORD_WAGES")), QStringList{qs("96000.00")});
    EXPECT_EQ(shown.textsOf(qs("OWAW")), QStringList{qs("102000.00")});
    EXPECT_EQ(shown.textsOf(qs("CPFWAGE_VARIANCE")), QStringList{qs("-4000.00")});
    // Twelve months of 2,960.00 and the bonus month's 3,700.00 make 39220.00. Less the variance of
    // 1480.00 this is the approved 37740.00.
    EXPECT_EQ(shown.textsOf(qs("CONTRIBUTED")), QStringList{qs("39220.00")});
    EXPECT_EQ(shown.textsOf(qs("APPROVED")), QStringList{qs("37740.00")});
    EXPECT_EQ(shown.textsOf(qs("TOTAL_VARIANCE")), QStringList{qs("1480.00")});
    EXPECT_EQ(shown.textsOf(qs("EMPEEVARIANCE")), QStringList{qs("800.00")});
    EXPECT_EQ(shown.textsOf(qs("EMPERVARIANCE")), QStringList{qs("680.00")});
    EXPECT_EQ(shown.textsOf(qs("company")).value(0), qs("ACME PTE LTD"));
    EXPECT_EQ(shown.textsOf(qs("title")).value(0), qs("CPF Adjustment Listing"));

    QTemporaryDir dir;
    const QString path = dir.filePath(qs("variance.pdf"));
    report::savePdf(shown, path);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(qs("CPF Adjustment Listing")));
    EXPECT_TRUE(text.contains(qs("1480.00")));
    // The two checks before this one prove that text was read at all, without which a missing name
    // would mean nothing.
    EXPECT_FALSE(text.contains(qs("LOWE")));
}

// Nobody over the ceiling: the report says so instead of an empty page; a
// report that cannot be made shows why.
TEST_P(CpfCeilingReportsTest, VarianceReportWithoutARowSaysNoRecordFoundAndShowsAnError)
{
    employee({"LOW", "LOWE"});
    for (int month = 1; month <= 12; ++month)
        ytd("LOW", period(month), "E", "1000", "0", "0", "200", "170");
    ui::ScriptedPrompt prompt;
    ui::Prompt* before = ui::setPrompt(&prompt);
    int shown = 0;
    {
        TFormVariance form(db(), session, nullptr, [&](const report::Document&) { ++shown; });
        form.btn2Click();
        // The preview is not called at all when there is no row; the message takes its place.
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(prompt.texts(), QStringList{qs("No record found")});
    }
    // Empties the list so that the count below covers the second form's messages only.
    prompt.clear();
    // Without the table the report's query fails. The click still returns normally, and the error
    // reaches the user as one message naming the table.
    db::Query::run(db(), qs("DROP TABLE YTDEMPL"));
    {
        TFormVariance form(db(), session, nullptr, [&](const report::Document&) { ++shown; });
        form.btn2Click();
        EXPECT_EQ(shown, 0);
        ASSERT_EQ(prompt.texts().size(), 1);
        EXPECT_TRUE(prompt.texts().front().contains(qs("YTDEMPL"))) << prompt.texts().front().toStdString();
    }
    ui::setPrompt(before);
}

TEST_P(CpfCeilingReportsTest, CpfMaxReportShowsTheApprovedCeiling)
{
    session.setPeriod(qs("202603"));
    Emp e{"M1", "MAY"};
    e.newSalary = "9000";
    employee(e);
    // The row names only the employee and the year, so the 6,000.00 printed is worked out by the
    // report.
    db::Query::run(db(), qs("INSERT INTO CPFMAX (EMPCODE, YEAR) VALUES ('M1', '2026')"));
    for (int month = 1; month <= 3; ++month)
        ytd("M1", period(month), "E", "9000", "0", "0", "1600", "1360");
    report::Document shown;
    TFormCPFMAX form(db(), session, [&](const report::Document& d) { shown = d; });
    auto* detailed = form.findChild<QRadioButton*>(qs("rbDetailed"));
    auto* varianceOnly = form.findChild<QCheckBox*>(qs("CheckBox1"));
    ASSERT_TRUE(detailed && varianceOnly);
    form.BitBtn1Click();
    EXPECT_EQ(shown.caption, "CPFMAX Report");
    EXPECT_EQ(shown.textsOf(qs("CPFMAX")), QStringList{qs("6,000.00")});
    // Only three months are on record, yet the limit is that of twelve months at 8,000.00. Taken
    // from 102,000.00 it leaves the 6,000.00 above.
    EXPECT_EQ(shown.textsOf(qs("YTDOWLIMIT")), QStringList{qs("96,000.00")});
    EXPECT_EQ(shown.textsOf(qs("title")).value(0), qs("CPF MAX Checking Report as at period  202603"));

    // Choosing the detailed listing clears the variance-only tick.
    varianceOnly->setChecked(true);
    // setChecked emits toggled but not clicked, so the form has to react to toggled for the tick
    // to be cleared here.
    detailed->setChecked(true);
    EXPECT_FALSE(varianceOnly->isChecked());
    form.BitBtn1Click();
    EXPECT_EQ(shown.textsOf(qs("PERIOD")), (QStringList{qs("202601"), qs("202602"), qs("202603")}));
}

TEST_P(CpfCeilingReportsTest, ShortfallReportHeadsEachEmployeeWithItsCeiling)
{
    session.setPeriod(qs("202603"));
    Emp e{"SF1", "ANNE"};
    e.newSalary = "9000";
    employee(e);
    employee({"SF3", "CARL"});
    db::Query::run(db(), qs("INSERT INTO CPFMAX (EMPCODE, YEAR) VALUES ('SF1', '2026')"));
    for (int month = 1; month <= 3; ++month)
        ytd("SF1", period(month), "E", "9000", "0", "0", "1600", "1360");
    // SF1 has two months in the same payroll period, which add up under one heading: 200.50 +
    // 100.00 = 300.50 and 170.25 + 85.00 = 255.25.
    db::Query::run(db(), qs("INSERT INTO CPFTRX (PPERIOD, EMPCODE, PERIOD, CPFEE, CPFER) VALUES "
                            "('202603', 'SF1', '202601', 200.5, 170.25), ('202603', 'SF1', '202602', 100, 85), "
                            "('202603', 'SF3', '202602', 10, 8.5)"));
    report::Document shown;
    TFormCPFMAX form(db(), session, [&](const report::Document& d) { shown = d; });
    form.RunShortfallReport();
    // Only SF1 has a CPFMAX row. The heading of SF3 is still printed, with nothing after the
    // colon.
    EXPECT_EQ(shown.textsOf(qs("H_CPFMAX")),
              (QStringList{qs("Approved CPF MAX : 6,000.00"), qs("Approved CPF MAX : ")}));
    EXPECT_EQ(shown.textsOf(qs("employeeContribution")), (QStringList{qs("300.50"), qs("10.00")}));
    EXPECT_EQ(shown.textsOf(qs("employerContribution")), (QStringList{qs("255.25"), qs("8.50")}));
}

VELTO_DB_TEST_SUITE(CpfCeilingReportsTest);

} // namespace cpfret_test
