#include "common/files/excel_writer.h"
#include "platform/ui/scripted_prompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using velto::common::ExcelWriter;
using velto::sheet::CellValue;

namespace {

QByteArray head(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.read(8);
}

} // namespace

TEST(ExcelWriter, FileFormatFollowsTheExtension)
{
    ui::ScriptedPrompt prompt;
    QTemporaryDir dir;
    struct Case { const char* ext; QByteArray magic; };
    for (const Case& c : {Case{"xls", QByteArray::fromHex("D0CF11E0A1B11AE1")}, Case{"XLS ", QByteArray::fromHex("D0CF11E0A1B11AE1")},
                          Case{"xlsx", QByteArray("PK\x03\x04")}, Case{"", QByteArray("PK\x03\x04")}}) {
        ExcelWriter x(prompt);
        x.XlsCreateWorkbook(QLatin1String(c.ext));
        ASSERT_EQ(x.workbook().sheets().size(), 1);
        EXPECT_EQ(x.workbook().sheets()[0].name(), QStringLiteral("Sheet1"));
        x.XlsWriteCell("A1", db::Value("hello"));
        const QString path = dir.filePath(QStringLiteral("book%1").arg(c.ext).trimmed());
        x.XlsSaveAs(path, true);
        EXPECT_FALSE(x.hasWorkbook());
        EXPECT_TRUE(head(path).startsWith(c.magic)) << c.ext;
        EXPECT_EQ(sheet::read(path).sheets()[0].value("A1").text, QStringLiteral("hello"));

        // Reading the file back through the facade.
        ExcelWriter r(prompt);
        r.XlsOpenOrSave(path, 0);
        EXPECT_EQ(r.workbook().sheets()[0].value("A1").text, QStringLiteral("hello"));
        EXPECT_EQ(r.fileName(), path);
    }
}

TEST(ExcelWriter, EnsureSheetsRenamesOrAdds)
{
    ui::ScriptedPrompt prompt;
    ExcelWriter x(prompt);
    x.XlsCreateWorkbook("xlsx");
    x.XlsEnsureSheets({" Payroll "}, true);
    ASSERT_EQ(x.workbook().sheets().size(), 1);
    EXPECT_EQ(x.workbook().sheets()[0].name(), QStringLiteral("Payroll"));
    // Renaming happens only while the first sheet is "Sheet1".
    x.XlsEnsureSheets({"CPF", "", "payroll", "Bank"}, true);
    ASSERT_EQ(x.workbook().sheets().size(), 3);
    EXPECT_EQ(x.workbook().sheets()[1].name(), QStringLiteral("CPF"));
    EXPECT_EQ(x.workbook().sheets()[2].name(), QStringLiteral("Bank"));

    ExcelWriter y(prompt);
    y.XlsCreateWorkbook("xlsx");
    y.XlsEnsureSheets({"Payroll"}, false);
    ASSERT_EQ(y.workbook().sheets().size(), 2);
    EXPECT_EQ(y.workbook().sheets()[0].name(), QStringLiteral("Sheet1"));
    EXPECT_EQ(y.workbook().sheets()[1].name(), QStringLiteral("Payroll"));
}

TEST(ExcelWriter, WriteRowSkipsAndReportsTheLastCell)
{
    ui::ScriptedPrompt prompt;
    ExcelWriter x(prompt);
    x.XlsCreateWorkbook("xlsx");
    EXPECT_EQ(x.XlsWriteRow("Sheet1", "B2", {1, "@SKIP2", "x"}, 0), QStringLiteral("E2"));
    const sheet::Sheet& s = x.workbook().sheets()[0];
    EXPECT_EQ(s.value("B2"), CellValue::num(1));
    EXPECT_TRUE(s.value("C2").isEmpty());
    EXPECT_TRUE(s.value("D2").isEmpty());
    EXPECT_EQ(s.value("E2"), CellValue::str("x"));
    EXPECT_EQ(x.XlsWriteRow("Sheet1", "B5", {"a", "b"}, 1), QStringLiteral("B6"));
    EXPECT_EQ(s.value("B6"), CellValue::str("b"));
    // A trailing skip ends on the last skipped cell; "@SKIP0" neither
    // moves nor writes; a text shorter than 6 is written as it is.
    EXPECT_EQ(x.XlsWriteRow("Sheet1", "A10", {"p", "@SKIP3"}, 0), QStringLiteral("D10"));
    EXPECT_EQ(x.XlsWriteRow("Sheet1", "A11", {"@SKIP0", "q", "@SKIP"}, 0), QStringLiteral("B11"));
    EXPECT_EQ(s.value("A11"), CellValue::str("q"));
    EXPECT_EQ(s.value("B11"), CellValue::str("@SKIP"));
    try {
        x.XlsWriteRow("Sheet1", "A12", {"@SKIPx"}, 0);
        FAIL() << "no error";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x' is not a valid integer value"));
    }
    EXPECT_THROW(x.XlsWriteRow("Nope", "A1", {1}, 0), sheet::SheetError);
    EXPECT_THROW(x.XlsWriteCell("A0", 1), sheet::SheetError);
    EXPECT_THROW(x.XlsWriteCell("12", 1), sheet::SheetError);
}

TEST(ExcelWriter, ValuesAreWrittenByTheirType)
{
    ui::ScriptedPrompt prompt;
    QTemporaryDir dir;
    ExcelWriter x(prompt);
    x.XlsCreateWorkbook("xlsx");
    x.XlsWriteRow("Sheet1", "A1",
                  {db::Value(), 42, 2.5, Money::fromCents(123456), QDate(2024, 2, 29), true, "text", QString()}, 0);
    const sheet::Sheet& s = x.workbook().sheets()[0];
    EXPECT_TRUE(s.value("A1").isEmpty());
    EXPECT_FALSE(s.contains({0, 0}));
    EXPECT_EQ(s.value("B1"), CellValue::num(42));
    EXPECT_EQ(s.value("C1"), CellValue::num(2.5));
    EXPECT_EQ(s.value("D1").toText(), QStringLiteral("1234.56"));
    EXPECT_EQ(s.value("E1"), CellValue::date(QDate(2024, 2, 29)));
    EXPECT_EQ(s.value("F1"), CellValue::str("True"));
    EXPECT_EQ(s.value("G1"), CellValue::str("text"));
    EXPECT_EQ(s.value("H1"), CellValue::str(""));
    x.XlsWriteCellOnSheet(0, "Z9", "on sheet");
    EXPECT_EQ(s.value("Z9"), CellValue::str("on sheet"));
    EXPECT_THROW(x.XlsWriteCellOnSheet(3, "A1", 1), sheet::SheetError);

    const QString path = dir.filePath("types.xlsx");
    x.XlsOpenOrSave(path, 1);
    const sheet::Sheet back = sheet::read(path).sheets()[0];
    EXPECT_EQ(back.value("D1").toText(), QStringLiteral("1234.56"));
    EXPECT_EQ(back.value("E1"), CellValue::date(QDate(2024, 2, 29)));
}

TEST(ExcelWriter, FormulaIsCleanedOrRefused)
{
    ui::ScriptedPrompt prompt;
    ExcelWriter x(prompt);
    x.XlsCreateWorkbook("xlsx");
    x.XlsWriteFormula("Sheet1", "C3", "  = SUM( A1 ; B1 ) ");
    EXPECT_EQ(x.workbook().sheets()[0].value("C3"), CellValue::formula("SUM(A1,B1)"));
    for (const char* bad : {"", " = ", "="}) {
        try {
            x.XlsWriteFormula("Sheet1", "C4", QLatin1String(bad));
            FAIL() << bad;
        } catch (const velto::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error in excel formula: ") + QString::fromLatin1(bad).trimmed());
        }
    }
}

TEST(ExcelWriter, AreaFormatsReachEveryCellOfTheArea)
{
    ui::ScriptedPrompt prompt;
    ExcelWriter x(prompt);
    x.XlsCreateWorkbook("xlsx");
    x.XlsWriteCell("B2", "long text here");
    x.XlsWriteCell("C3", 12345.5);
    x.XlsSetFontStyle("Sheet1", "B2", "C3", 0);
    x.XlsSetFontStyle("Sheet1", "B2", "B2", 3);
    x.XlsSetAlignment("Sheet1", "C3", "B2", 3);
    x.XlsSetNumberFormat("Sheet1", "C3", "C3", "#,##0.00");
    x.XlsSetBordersByCode("Sheet1", "B2", "C3", "12x1", 8, 9, 10, 11, 12, true);
    x.XlsSetBordersByCode("Sheet1", "E5", "E5", "111", 8, 8, 8, 8, 8, false);   // not 4 characters: nothing
    x.XlsWrapText("Sheet1", "D1", "E1", 20);
    x.XlsAutoFit("Sheet1", "B1", "B9", 0);

    sheet::Workbook wb = x.workbook();
    sheet::Sheet& s = wb.sheets()[0];
    using sheet::BorderStyle;
    const sheet::CellFormat b2 = s.format({1, 1});
    EXPECT_TRUE(b2.bold);
    EXPECT_EQ(b2.underline, 2);
    EXPECT_EQ(b2.hAlign, 3);
    EXPECT_EQ(b2.border[0], BorderStyle::Thin);     // left edge
    EXPECT_EQ(b2.borderColour[0], 8);
    EXPECT_EQ(b2.border[1], BorderStyle::Double);   // top edge
    EXPECT_EQ(b2.border[2], BorderStyle::Thin);     // inside line to C2
    EXPECT_EQ(b2.borderColour[2], 12);
    EXPECT_EQ(b2.border[3], BorderStyle::Thin);     // inside line to B3
    const sheet::CellFormat c3 = s.format({2, 2});
    EXPECT_EQ(c3.numFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(c3.border[2], BorderStyle::None);     // right edge: "x"
    EXPECT_EQ(c3.border[3], BorderStyle::Thin);     // bottom edge
    EXPECT_EQ(c3.borderColour[3], 11);
    EXPECT_TRUE(s.format({4, 4}).isDefault());
    EXPECT_TRUE(s.format({0, 3}).wrap);
    EXPECT_EQ(s.columnWidth(3), 20);
    EXPECT_EQ(s.columnWidth(4), 20);
    EXPECT_EQ(s.columnWidth(1), 16);   // "long text here" + 2
    x.XlsSetColumnWidth("Sheet1", "F1", "H1", 7.5);
    EXPECT_EQ(x.workbook().sheets()[0].columnWidth(6), 7.5);
}

TEST(ExcelWriter, BlankPathWarnsAndKeepsTheWorkbookUnlessFreed)
{
    ui::ScriptedPrompt prompt;
    ExcelWriter x(prompt);
    x.XlsCreateWorkbook("xlsx");
    x.XlsSaveAs("   ", false);
    EXPECT_TRUE(x.hasWorkbook());
    x.XlsSaveAs("", true);
    EXPECT_FALSE(x.hasWorkbook());
    ASSERT_EQ(prompt.shown().size(), 2);
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("File path cannot blank"));
    EXPECT_EQ(prompt.shown()[0].kind, ui::ScriptedPrompt::Kind::Warning);
}
