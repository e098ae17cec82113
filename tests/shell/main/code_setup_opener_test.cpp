#include "main_fixture.h"

#include "common/records/code_setup_opener.h"

using namespace velto;

namespace {
class CodeSetupOpenerDb : public test::MainDbTest {};
} // namespace

TEST_P(CodeSetupOpenerDb, DeniedWriteRightOpensNothing)
{
    addRight(QStringLiteral("U1"), QStringLiteral("OthersCodeTable1"), true, QStringLiteral("N"), QStringLiteral("Y"));
    int shown = 0;
    bool accept = true;
    EXPECT_FALSE(common::OpenCodeSetup(db(), session().userContext(), prompt_, [&](const common::CodeSetupRequest&) { ++shown; },
                                       QStringLiteral("DEP"), QStringLiteral("Department"), QStringLiteral("D9"), accept));
    EXPECT_FALSE(accept);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(prompt_.texts(), QStringList({"Code Write Access Denied!"}));
}

TEST_P(CodeSetupOpenerDb, CodeAddedInTheFormIsFoundAfterwards)
{
    db().execScript(QStringLiteral("CREATE TABLE BATCH (CATEGORY VARCHAR(3), CODE VARCHAR(12), DESCRIPTION VARCHAR(40))"));
    bool accept = true;
    common::CodeSetupRequest seen;
    auto addCode = [&](const common::CodeSetupRequest& r) {
        seen = r;
        db::Query::run(db(), QStringLiteral("INSERT INTO %1 (CATEGORY, CODE) VALUES (:C, :K)").arg(r.table),
                       {{QStringLiteral("C"), r.category}, {QStringLiteral("K"), r.startCode}});
    };
    EXPECT_TRUE(common::OpenCodeSetup(db(), session().userContext(), prompt_, addCode, QStringLiteral("DEP"), QStringLiteral("Department"),
                                      QStringLiteral("D9"), accept));
    EXPECT_EQ(seen.caption, QStringLiteral("Department Code Maintenance"));
    EXPECT_EQ(seen.table, QStringLiteral("CODE"));
    EXPECT_TRUE(common::OpenCodeSetup(db(), session().userContext(), prompt_, addCode, QStringLiteral("BAT"), QStringLiteral("Batch"),
                                      QStringLiteral("B000000001"), accept));
    EXPECT_EQ(seen.table, QStringLiteral("BATCH"));
    EXPECT_FALSE(common::CodeExists(db(), QStringLiteral("DEP"), QStringLiteral("B000000001")));
    // The form closed without adding: not found.
    EXPECT_FALSE(common::OpenCodeSetup(db(), session().userContext(), prompt_, [](const common::CodeSetupRequest&) {}, QStringLiteral("DEP"),
                                       QStringLiteral("Department"), QStringLiteral("D8"), accept));
    EXPECT_TRUE(accept);
}

TEST(PrinterHelpers, NameAndPaperSize)
{
    const QStringList printers = {"Laser A", "Laser B"};
    EXPECT_EQ(common::SelectedPrinterName(-1, printers), QStringLiteral("Default"));
    EXPECT_EQ(common::SelectedPrinterName(1, printers), QStringLiteral("Laser B"));
    EXPECT_EQ(common::SelectedPrinterName(2, printers), QStringLiteral("Default"));
    EXPECT_EQ(common::PrinterPaperSize(1), QStringLiteral("Letter"));
    EXPECT_EQ(common::PrinterPaperSize(9), QStringLiteral("A4"));
    EXPECT_EQ(common::PrinterPaperSize(5), QStringLiteral("A4"));   // legal
    EXPECT_EQ(common::PrinterPaperSize(std::nullopt), QStringLiteral("A4"));
}

VELTO_DB_TEST_SUITE(CodeSetupOpenerDb);
