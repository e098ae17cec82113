// The catalogue generator: the committed data is what the tables give, and
// a fault in the tables stops the generator with its file and line.
#include "bank_catalogue_gen.h"

#include "bankfile/bank_catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velto::app::BankCatalogueError;
using velto::app::GenerateBankCatalogue;

namespace {

TEST(BankCatalogueGenerator, CommittedDataIsRegeneratedByteForByte)
{
    const QDir src(QStringLiteral(VELTO_BANKFILE_SOURCE_DIR));
    QFile committed(src.filePath(QStringLiteral("bank_catalogue.inc")));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    const QByteArray expected = committed.readAll();
    const QByteArray generated = GenerateBankCatalogue(src.filePath(QStringLiteral("catalogue")));
    EXPECT_EQ(generated.size(), expected.size());
    EXPECT_TRUE(generated == expected) << "run velto_make_bank_catalogue " << VELTO_BANKFILE_SOURCE_DIR;
}

TEST(BankCatalogueGenerator, CompiledCatalogueHoldsEveryTemplateAndRow)
{
    int rows = 0;
    for (const auto& t : velto::bankfile::BankCatalogueTemplates()) rows += t.fieldCount;
    EXPECT_EQ(velto::bankfile::BankCatalogueTemplates().size(), 60u);
    EXPECT_EQ(rows, 3582);
}

// A small catalogue folder: one index and one file of field rows.
class SmallCatalogue {
public:
    SmallCatalogue(const QString& index, const QString& fields)
    {
        write(QStringLiteral("index.md"), index);
        write(QStringLiteral("fields.md"), fields);
    }
    QByteArray generate() const { return GenerateBankCatalogue(dir_.path()); }

private:
    void write(const QString& name, const QString& text)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    QTemporaryDir dir_;
};

const QString kIndexHead = QStringLiteral(
    "# index\n\n"
    "| No. | Step | `CODE` | `DESC` | `VERSION` | `BANKFORMAT` | `MSG1` | `MSG2` | `MSG3` | Rows | Records |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|\n");
const QString kFieldsHead = QStringLiteral(
    "| FIELDTYPE | FORMULA_CODE | COL_FROM | COL_TO | DESC | VALUE | DELIMITER |\n"
    "|---|---|---|---|---|---|---|\n");
const QString kEmpty = QStringLiteral(" Empty in every row: `FORMAT`, `TRIMFUNCTION`, `XMLTAG`.\n\n");

TEST(BankCatalogueGenerator, DecodesPlaceholdersAndExpandsRowRanges)
{
    const SmallCatalogue c(kIndexHead + QStringLiteral("| 1 | 1 | TEST | TEST BANK \u2013 X | 1.5 | NEW_GIRO |  |  |  | 5 | H, D |\n"),
                           QStringLiteral("**TEST** (version 1.5; 5 rows).") + kEmpty + kFieldsHead
                               + QStringLiteral("| H10 | FIX | 1 | 3 | A  B | {blank}x{bar}y | {tab} |\n"
                                                "| D08 to D10 | FIX | 1 | 100 | Filler |  | , |\n"
                                                "| D11 | \"Q\\ | 1 | 2 | Q |  |  |\n"));
    const QByteArray out = c.generate();
    EXPECT_TRUE(out.contains(R"(    {"H10", "FIX", 1, 3, "A  B", " x|y", "", "", "\t", ""},)")) << out.constData();
    for (const char* ft : {"D08", "D09", "D10"})
        EXPECT_TRUE(out.contains(QByteArray("    {\"") + ft + R"(", "FIX", 1, 100, "Filler", "", "", "", ",", ""},)")) << ft;
    EXPECT_TRUE(out.contains(R"(    {"D11", "\"Q\\", 1, 2, "Q", "", "", "", "", ""},)")) << out.constData();
    // The en dash as its UTF-8 bytes in octal, which no following character extends.
    EXPECT_TRUE(out.contains(R"("TEST BANK \342\200\223 X")")) << out.constData();
    EXPECT_TRUE(out.contains("BankTemplateSeeding::Plain, 0, 5},")) << out.constData();
}

struct GeneratorFault {
    const char* name;
    QString index;
    QString fields;
    const char* message;   // part of the error
};

TEST(BankCatalogueGenerator, RejectsFaultsInTheTables)
{
    const QString goodIndex = kIndexHead + QStringLiteral("| 1 | 1 | TEST | TEST BANK | 1.5 |  |  |  |  | 1 | D |\n");
    const QString goodHeading = QStringLiteral("**TEST** (version 1.5; 1 rows).") + kEmpty + kFieldsHead;
    const QString goodRow = QStringLiteral("| D10 | FIX | 1 | 3 | A | B | , |\n");
    const GeneratorFault cases[] = {
        {"row count differs from the heading", goodIndex, QStringLiteral("**TEST** (version 1.5; 2 rows).") + kEmpty + kFieldsHead + goodRow,
         "names 2 rows, its table holds 1"},
        {"row count differs from the index", kIndexHead + QStringLiteral("| 1 | 1 | TEST | TEST BANK | 1.5 |  |  |  |  | 2 | D |\n"),
         goodHeading + goodRow, "the index counts 2 rows"},
        {"version differs from the index", goodIndex, QStringLiteral("**TEST** (version 1.4; 1 rows).") + kEmpty + kFieldsHead + goodRow,
         "at version 1.4 here and 1.5"},
        {"records differ from the index", kIndexHead + QStringLiteral("| 1 | 1 | TEST | TEST BANK | 1.5 |  |  |  |  | 1 | H |\n"),
         goodHeading + goodRow, "records \"H\""},
        {"unknown placeholder", goodIndex, goodHeading + QStringLiteral("| D10 | FIX | 1 | 3 | A | {pipe} | , |\n"), "unknown placeholder {pipe}"},
        {"value wider than its column", goodIndex, goodHeading + QStringLiteral("| D10 | TOOLONG | 1 | 3 | A | B | , |\n"),
         "FORMULA_CODE holds 7 characters, more than its 5"},
        {"field type twice", kIndexHead + QStringLiteral("| 1 | 1 | TEST | TEST BANK | 1.5 |  |  |  |  | 2 | D |\n"),
         QStringLiteral("**TEST** (version 1.5; 2 rows).") + kEmpty + kFieldsHead + goodRow + goodRow, "TEST D10 appears twice"},
        {"column neither shown nor listed empty", goodIndex,
         QStringLiteral("**TEST** (version 1.5; 1 rows). Empty in every row: `FORMAT`, `XMLTAG`.\n\n") + kFieldsHead + goodRow,
         "column TRIMFUNCTION is neither in the table nor listed empty"},
        {"cell count", goodIndex, goodHeading + QStringLiteral("| D10 | FIX | 1 | 3 | A | , |\n"), "6 cells for 7 columns"},
        {"not a number", goodIndex, goodHeading + QStringLiteral("| D10 | FIX | one | 3 | A | B | , |\n"), "COL_FROM is not a whole number"},
        {"template missing from the index", goodIndex,
         goodHeading + goodRow + QStringLiteral("\n**MORE** (version 1.0; 1 rows).") + kEmpty + kFieldsHead + goodRow,
         "MORE is not in the format index"},
        {"indexed template without table", goodIndex + QStringLiteral("| 2 | 1 | MORE | MORE BANK | 1.0 |  |  |  |  | 3 | D |\n"),
         goodHeading + goodRow, "MORE has rows but no table"},
        {"index out of order", kIndexHead + QStringLiteral("| 2 | 1 | TEST | TEST BANK | 1.5 |  |  |  |  | 1 | D |\n"),
         goodHeading + goodRow, "numbered 1, 2, 3"},
        {"stored description longer than 40", kIndexHead + QStringLiteral("| 1 | 1 | TEST | ") + QString(41, QLatin1Char('X'))
             + QStringLiteral(" | 1.5 |  |  |  |  | 1 | D |\n"),
         goodHeading + goodRow, "DESC holds 41 characters"},
        {"passed description that does not begin with the stored one",
         goodIndex + QStringLiteral("\n| `CODE` | `DESC` |\n|---|---|\n| TEST | OTHER BANK |\n"), goodHeading + goodRow,
         "not the first 40 characters"},
        {"header-only template with rows",
         goodIndex + QStringLiteral("\n| `CODE` | Seeding |\n|---|---|\n| TEST | header only |\n"), goodHeading + goodRow,
         "seeded header only but has rows"},
        {"blank at the end of a value", goodIndex, goodHeading + QStringLiteral("| D10 | FIX | 1 | 3 | A  | B | , |\n"),
         "a value with blanks at its ends"},
    };
    for (const GeneratorFault& f : cases) {
        const SmallCatalogue c(f.index, f.fields);
        try {
            c.generate();
            ADD_FAILURE() << f.name << ": no error";
        } catch (const BankCatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << f.name << ": " << e.what();
        }
    }
}

TEST(BankCatalogueGenerator, FaultNamesFileAndLine)
{
    const SmallCatalogue c(kIndexHead + QStringLiteral("| 1 | 1 | TEST | TEST BANK | 1.5 |  |  |  |  | 1 | D |\n"),
                           QStringLiteral("**TEST** (version 1.5; 1 rows).") + kEmpty + kFieldsHead
                               + QStringLiteral("| D10 | FIX | 1 | 3 | A | {x} | , |\n"));
    try {
        c.generate();
        ADD_FAILURE() << "no error";
    } catch (const BankCatalogueError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("fields.md:5: ", 0), 0u) << e.what();
    }
}

} // namespace
