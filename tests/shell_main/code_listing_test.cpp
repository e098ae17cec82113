// The code listing of one category: its range, order and page texts, and
// the parameter dialog that runs it.
#include "main_fixture.h"

#include "platform/report/layout.h"
#include "shell/TRptParamCode.h"
#include "shell/code_listing.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace velto;

namespace {

class CodeListingDb : public test::MainDbTest {
protected:
    void SetUp() override
    {
        MainDbTest::SetUp();
        struct Row {
            const char* category;
            const char* code;
            const char* desc;
            const char* map;
        };
        for (const Row& r : {Row{"DEP", "D30", "Accounts", "GL-30"}, Row{"DEP", "D10", "Sales", ""}, Row{"DEP", "D20", "Operations", "GL-20"},
                             Row{"BRH", "B10", "Branch", ""}})
            db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE) VALUES (:C, :K, :D, :M)"),
                           {{QStringLiteral("C"), QLatin1String(r.category)}, {QStringLiteral("K"), QLatin1String(r.code)},
                            {QStringLiteral("D"), QLatin1String(r.desc)}, {QStringLiteral("M"), QLatin1String(r.map)}});
        session().CompanyName = QStringLiteral("Acme Pte Ltd");
    }
};

} // namespace

TEST_P(CodeListingDb, RangeOrderAndPageTexts)
{
    EXPECT_EQ(shell::CodeRange(db(), QStringLiteral("DEP")), qMakePair(QStringLiteral("D10"), QStringLiteral("D30")));
    EXPECT_EQ(shell::CodeRange(db(), QStringLiteral("XXX")), qMakePair(QString(), QString()));

    struct Case {
        const char* from;
        const char* to;
        bool byDescription;
        QStringList codes;
        const char* shownFrom;
        const char* shownTo;
    };
    const Case cases[] = {
        {"D10", "D30", false, {"D10", "D20", "D30"}, "D10", "D30"},
        {"D10", "D30", true, {"D30", "D20", "D10"}, "D10", "D30"},   // Accounts, Operations, Sales
        {"D15", "D25", false, {"D20"}, "D15", "D25"},
        {"", "", false, {"D10", "D20", "D30"}, "000001", "XXXXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        shell::CodeListingParams p{QStringLiteral("DEP"), QLatin1String(c.from), QLatin1String(c.to), c.byDescription,
                                   QStringLiteral("Acme Pte Ltd"), QStringLiteral("U1"), QDateTime(QDate(2024, 5, 31), QTime(14, 5))};
        const report::Document doc = report::layout(shell::CodeListingDocument(db(), p));
        EXPECT_EQ(p.from, QLatin1String(c.shownFrom));
        EXPECT_EQ(p.to, QLatin1String(c.shownTo));
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.caption, QStringLiteral("Code Listing"));
        EXPECT_DOUBLE_EQ(doc.previewZoom, 0.85);
        EXPECT_EQ(doc.textsOf(QStringLiteral("code")), c.codes);
        EXPECT_EQ(doc.textsOf(QStringLiteral("from")), QStringList{QLatin1String(c.shownFrom)});
        EXPECT_EQ(doc.textsOf(QStringLiteral("to")), QStringList{QLatin1String(c.shownTo)});
        EXPECT_EQ(doc.textsOf(QStringLiteral("company")), QStringList{QStringLiteral("Acme Pte Ltd")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("page")), QStringList{QStringLiteral("Page 1 of 1")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("date")), QStringList{QStringLiteral("31/05/2024")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("user")), QStringList{QStringLiteral("Userid : U1")});
        for (const char* heading : {"Code Listing", "From : ", "To", "Code", "Description", "Map Code"})
            EXPECT_TRUE(doc.pages[0].contains(QLatin1String(heading))) << heading;
    }
    shell::CodeListingParams p{QStringLiteral("DEP"), QStringLiteral("D30"), QStringLiteral("D30")};
    const report::Document one = report::layout(shell::CodeListingDocument(db(), p));
    EXPECT_EQ(one.textsOf(QStringLiteral("desc")), QStringList{QStringLiteral("Accounts")});
    EXPECT_EQ(one.textsOf(QStringLiteral("mapcode")), QStringList{QStringLiteral("GL-30")});
}

TEST_P(CodeListingDb, DialogOffersTheCategoryAndFillsEmptyBoxes)
{
    shell::TRptParamCode dialog(db(), session(), prompt_, QStringLiteral("DEP"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Code parameter dialog"));
    EXPECT_EQ(dialog.from()->count(), 3);
    EXPECT_EQ(dialog.from()->currentText(), QStringLiteral("D10"));
    EXPECT_EQ(dialog.to()->currentText(), QStringLiteral("D30"));
    EXPECT_EQ(dialog.from()->itemData(1).toString(), QStringLiteral("D20"));

    dialog.byDescription()->setChecked(true);
    EXPECT_EQ(dialog.listing().textsOf(QStringLiteral("code")), (QStringList{"D30", "D20", "D10"}));

    dialog.from()->setEditText(QString());
    dialog.to()->setEditText(QStringLiteral("D20"));
    const report::Document doc = dialog.listing();
    EXPECT_EQ(dialog.from()->currentText(), QStringLiteral("000001"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("code")), (QStringList{"D20", "D10"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("user")), QStringList{QStringLiteral("Userid : U1")});
}

TEST_P(CodeListingDb, PreviewThatFailsShowsTheErrorAndKeepsTheDialog)
{
    shell::TRptParamCode dialog(db(), session(), prompt_, QStringLiteral("DEP"));
    dialog.show();
    // The code table goes away after the dialog listed it: the listing's
    // query fails when "Preview" runs it.
    db().execScript(QStringLiteral("DROP TABLE CODE"));
    auto* preview = dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    ASSERT_NE(preview, nullptr);
    preview->click();
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_EQ(prompt_.shown()[0].kind, ui::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(prompt_.shown()[0].text.contains(QStringLiteral("CODE"))) << prompt_.shown()[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
}

VELTO_DB_TEST_SUITE(CodeListingDb);
