#include "common/report/report_output.h"
#include "platform/report/layout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

namespace {

report::Document oneLine(const QString& text)
{
    report::Report r;
    r.name = "copy";
    r.title.height = 10;
    r.title.text(text, {0, 0, 100, 5});
    report::RowListSource none({"X"});
    return report::layout(r, none);
}

} // namespace

TEST(ReportOutputFolders, WithoutTheRootNothingChanges)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("REPORTS");
    EXPECT_EQ(ReportOutputPath(missing, "A/B$", "202405", "C:\\BANK.TXT"), QStringLiteral("C:\\BANK.TXT"));
    EXPECT_EQ(ReportOutputPathFull(missing, "ACME", "202405", "CPF.TXT"), QStringLiteral("CPF.TXT"));
    EXPECT_EQ(ReportOutputPath(QString(), "ACME", "202405", "x"), QStringLiteral("x"));
    bool produced = false;
    EXPECT_TRUE(PrintReportToPdfFile([&] { produced = true; return oneLine("x"); }, missing, "ACME", "202405", "R.PDF").isEmpty());
    EXPECT_FALSE(produced);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(ReportOutputFolders, PathsUnderTheRootPerCompanyAndPeriod)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("REPORTS");
    ASSERT_TRUE(QDir().mkpath(root));
    struct Case { const char* company; const char* file; bool full; const char* expected; };
    for (const Case& c : {Case{"A/B$", "C:\\BANK.TXT", false, "AB/202405/BANK.TXT"},
                          Case{"A\\*B", "d:/GIRO.TXT", false, "AB/202405/GIRO.TXT"},
                          Case{"ACME", "/home/pay/out/BANK.TXT", false, "ACME/202405/BANK.TXT"},
                          Case{"ACME", "CPF202405.TXT", true, "ACME/202405/CPF202405.TXT"}}) {
        const QString got = c.full ? ReportOutputPathFull(root, c.company, "202405", c.file)
                                   : ReportOutputPath(root, c.company, "202405", c.file);
        EXPECT_EQ(got, QDir(root).filePath(QLatin1String(c.expected))) << c.company;
        EXPECT_TRUE(QFileInfo(got).dir().exists()) << c.company;
    }
    // A second call finds the folders there and changes nothing.
    EXPECT_EQ(ReportOutputPath(root, "A/B$", "202405", "C:\\BANK.TXT"), QDir(root).filePath("AB/202405/BANK.TXT"));
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"AB", "ACME"}));
}

TEST(ReportOutputFolders, NamesFromDataStayInsideTheRoot)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("REPORTS");
    ASSERT_TRUE(QDir().mkpath(root));
    EXPECT_THROW(ReportOutputPath(root, "..", "202405", "C:\\X.TXT"), velto::InputError);
    EXPECT_THROW(ReportOutputPath(root, "ACME", "../..", "C:\\X.TXT"), velto::InputError);
    EXPECT_THROW(ReportOutputPathFull(root, "ACME", "202405", "../../X.TXT"), velto::InputError);
    EXPECT_THROW(PrintReportToPdfFile([] { return oneLine("x"); }, root, "ACME", "202405", "../X.PDF"), velto::InputError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("X.TXT")));
}

TEST(ReportOutputFolders, ReportPrintedToPdfInTheCompanyFolder)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("REPORTS");
    ASSERT_TRUE(QDir().mkpath(root));
    // Only "\" and "/" leave the company code here.
    const QString path = PrintReportToPdfFile([] { return oneLine("CPF RETURN COPY"); }, root, "A/B$", "202405", "CPFRPT.PDF");
    EXPECT_EQ(path, QDir(root).filePath("AB$/202405/CPFRPT.PDF"));
    QProcess p;
    p.start("pdftotext", {path, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("CPF RETURN COPY"));
}
