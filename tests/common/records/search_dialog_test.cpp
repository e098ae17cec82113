// The search dialog over a query.
#include "common/forms/TFormSearch2.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

class SearchDialogTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execScript(QStringLiteral("CREATE TABLE SRCH (CODE VARCHAR(8), DESCR VARCHAR(30))"));
        for (const auto& [code, descr] : {std::pair{"C3", "plain text"}, std::pair{"A1", "O'Neil Pte"},
                                          std::pair{"B2", "100% sure"}})
            db::Query::run(db(), QStringLiteral("INSERT INTO SRCH (CODE, DESCR) VALUES (:C, :D)"),
                           {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("D"), QLatin1String(descr)}});
    }
    common::SearchSpec spec{QStringLiteral("SELECT CODE, DESCR FROM SRCH "), QStringLiteral("CODE"),
                            {QStringLiteral("DESCR"), QStringLiteral("CODE")}};

    static QStringList codes(const common::TFormSearch2& d)
    {
        QStringList out;
        for (int r = 0; r < d.grid()->rowCount(); ++r)
            out << d.grid()->item(r, 0)->text();
        return out;
    }
};

TEST_P(SearchDialogTest, TextIsBoundAndMatchedWithoutCase)
{
    ui::ScriptedPrompt prompt;
    common::TFormSearch2 d(db(), spec, prompt);
    d.show();
    // At first: every row, ordered by the first column of the list.
    EXPECT_EQ(d.searchBy()->currentText(), QStringLiteral("DESCR"));
    EXPECT_EQ(codes(d), (QStringList{"B2", "A1", "C3"}));

    struct Case {
        const char* column;
        const char* text;
        QStringList found;
    };
    const Case cases[] = {
        {"DESCR", "o'n", {"A1"}},           // an apostrophe is plain text
        {"DESCR", "0% s", {"B2"}},          // a percent sign is a wildcard
        {"DESCR", "%", {"B2", "A1", "C3"}},
        {"DESCR", "PLAIN", {"C3"}},
        {"CODE", "", {"A1", "B2", "C3"}},
        {"CODE", "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        d.searchBy()->setCurrentText(QLatin1String(c.column));
        d.searchText()->setText(QString::fromUtf8(c.text));
        QTest::keyClick(d.searchText(), Qt::Key_Return);
        EXPECT_EQ(codes(d), c.found);
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_THROW(common::SearchSql(spec, QStringLiteral("CODE; DROP TABLE SRCH")), InputError);
    EXPECT_THROW(common::SearchSql(spec, QStringLiteral("OTHER")), InputError);
    EXPECT_EQ(common::SearchSql(spec, QStringLiteral("CODE")),
              QStringLiteral("SELECT CODE, DESCR FROM SRCH WHERE UPPER(CODE) LIKE :PATTERN ORDER BY CODE"));
}

TEST_P(SearchDialogTest, PickReturnsTheCurrentRowHoweverTheDialogCloses)
{
    ui::ScriptedPrompt prompt;
    const auto pick = [&](const char* text, int row, const char* button) {
        QTimer::singleShot(0, [=] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<common::TFormSearch2*>(w);
                if (!d || !d->isVisible())
                    continue;
                d->searchText()->setText(QLatin1String(text));
                d->search();
                if (row >= 0 && row < d->grid()->rowCount())
                    d->grid()->setCurrentCell(row, 0);
                QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            }
        });
        return common::SearchDialog2Pick(db(), spec, prompt);
    };
    EXPECT_EQ(pick("", 1, "BitBtn1"), QStringLiteral("A1"));
    EXPECT_EQ(pick("", 2, "BitBtn2"), QStringLiteral("C3"));
    EXPECT_EQ(pick("nothing like it", 0, "BitBtn2"), QString());
}

VELTO_DB_TEST_SUITE(SearchDialogTest);

} // namespace
} // namespace velto::test
