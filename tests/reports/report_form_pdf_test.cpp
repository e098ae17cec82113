// The report parameter form to the filed PDF: the departmental register of
// the fixture month chosen through the form's widgets, previewed and its
// copy filed in the company's report folder; the PDF's text holds the
// employees' lines and the totals.

#include "register_fixture.h"

#include "reports/forms/TQRprnForm.h"
#include "reports/forms/report_commands.h"
#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

using namespace velto;
using namespace velto::reports;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(L("pdftotext"), {L("-layout"), path, L("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportFormPdfTest : public test::RegisterDbTest {};

TEST_P(ReportFormPdfTest, TheDepartmentalRegisterThroughTheFormToItsFiledPdf)
{
    addMonth();
    common::Session session;
    session.Db = &db();
    session.UserId = L("ADMIN");
    session.CompanyCode = L("ACME");
    session.CompanyName = L("VELTO DEMO PTE LTD");
    session.EditCycle = L("E");
    session.setPeriod(L("202003"));
    ReportRegistry registry;
    AddProgramReports(registry);
    ASSERT_TRUE(registry.has(L("Pay-Detail")));

    QTemporaryDir root;
    ReportFormOptions o;
    o.familyKey = L("Pay-Detail");
    o.caption = L("Print Dialog for Departmental Report");
    o.registry = &registry;
    o.reportRoot = root.path();
    std::vector<report::Document> shown;
    o.viewer = [&](const report::Document& d) { shown.push_back(d); };
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    session.ReportKey = o.familyKey;
    TQRprnForm form(db(), session, prompt, progress, o);
    EXPECT_EQ(form.windowTitle(), L("Print Dialog for Departmental Report"));
    // "1 Lines Details Format", "Details".
    form.findChild<QComboBox*>(L("wwDBComboBox1"))->setCurrentIndex(0);
    form.findChild<QRadioButton*>(L("RadioGroupPrint_0"))->click();
    form.findChild<QPushButton*>(L("Preview"))->click();
    ASSERT_TRUE(form.lastDispatched());
    EXPECT_EQ(form.lastDispatched()->reportKey, L("Pay-Detail"));
    for (const auto& s : prompt.shown()) ADD_FAILURE() << s.text.toStdString();
    ASSERT_FALSE(shown.empty());

    QStringList pdfs;
    for (QDirIterator it(root.path(), {L("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pdfs << it.next();
    ASSERT_EQ(pdfs.size(), 1) << pdfs.join(L(", ")).toStdString();
    EXPECT_TRUE(pdfs.first().contains(L("/ACME/202003/"))) << pdfs.first().toStdString();
    const QString text = pdfText(pdfs.first());
    for (const char* emp : {"E001", "E002", "E003", "E004"})
        EXPECT_TRUE(text.contains(L(emp))) << emp;
    EXPECT_TRUE(text.contains(L("VELTO DEMO PTE LTD")));
    // The company's basic pay, 3,000.00 + 1,500.50 + 500.00 + 250.00 +
    // 9,999.99, and net wages, 2,650.00 + 1,200.40 + 550.00 + 250.00 +
    // 9,999.99.
    EXPECT_TRUE(text.contains(L("COMPANY TOTAL")));
    EXPECT_TRUE(text.contains(L("15250.49")));
    EXPECT_TRUE(text.contains(L("14650.39")));
    EXPECT_EQ(session.ReportKey, L("Pay-Detail"));
}

// The landscape register's filed copy opens on its bookmarks: a node per
// department, each leading to the department's first page.
TEST_P(ReportFormPdfTest, TheLandscapeRegisterFilesItsDepartmentsAsBookmarks)
{
    addMonth();
    common::Session session;
    session.Db = &db();
    session.UserId = L("ADMIN");
    session.CompanyCode = L("ACME");
    session.CompanyName = L("VELTO DEMO PTE LTD");
    session.EditCycle = L("E");
    session.setPeriod(L("202003"));
    ReportRegistry registry;
    AddProgramReports(registry);
    QTemporaryDir root;
    ReportFormOptions o;
    o.familyKey = L("Pay-Detail");
    o.registry = &registry;
    o.reportRoot = root.path();
    o.viewer = [](const report::Document&) {};
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    session.ReportKey = o.familyKey;
    TQRprnForm form(db(), session, prompt, progress, o);
    form.findChild<QComboBox*>(L("wwDBComboBox1"))->setCurrentIndex(2);   // "Landscape Details Format"
    form.findChild<QPushButton*>(L("Preview"))->click();
    ASSERT_TRUE(form.lastDispatched());
    for (const auto& s : prompt.shown()) ADD_FAILURE() << s.text.toStdString();
    QStringList pdfs;
    for (QDirIterator it(root.path(), {L("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pdfs << it.next();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.first().endsWith(L("PAYROLL REGISTER REPORT - LANDSCAPE.pdf"))) << pdfs.first().toStdString();
    QPDF pdf;
    pdf.processFile(pdfs.first().toStdString().c_str());
    QPDFOutlineDocumentHelper outline(pdf);
    QStringList titles;
    for (QPDFOutlineObjectHelper& node : outline.getTopLevelOutlines()) {
        titles << QString::fromStdString(node.getTitle());
        EXPECT_FALSE(node.getKids().empty());
    }
    EXPECT_EQ(titles, (QStringList{L("D1 (FINANCE)"), L("D2 (OPERATIONS)")}));
}

VELTO_DB_TEST_SUITE(ReportFormPdfTest);

} // namespace
