/*
 * Exercises code lookups at three levels: LookupSource, which answers descriptions and prefix
 * searches from the database; LookupBox, which shows and checks a typed code; and LookupDialog,
 * which searches a long list. The tests share one lookup definition limited to active items, so an
 * inactive item behaves like an unknown code. Typing in the box or dialog goes through the source,
 * and a box bound to a record controller can also stop a post. The source is held by pointer or
 * reference and is therefore declared before the widget that uses it.
 */
#include "data_fixture.h"

#include "platform/error.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/scripted_prompt.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QStringListModel>
#include <QTableWidget>
#include <QTimer>

using namespace velto;
using namespace velto::ui;

namespace {

class Lookups : public test::DataTest {
protected:
    // The override replaces the base set-up, so that has to be called explicitly, and before items
    // are added. A1 and AB share a first letter but sort the other way round by name (Abalone,
    // Apple), which lets the tests tell the two orders apart. C3 exists but is inactive.
    void SetUp() override
    {
        DataTest::SetUp();
        addItem(QStringLiteral("A1"), QStringLiteral("Apple"), 1);
        addItem(QStringLiteral("AB"), QStringLiteral("Abalone"), 1);
        addItem(QStringLiteral("B2"), QStringLiteral("Banana"), 1);
        addItem(QStringLiteral("C3"), QStringLiteral("Cherry"), 1, QDate(), "F");
        // The items of a line are looked up among the active items.
        itemLookup = LookupDef{QStringLiteral("DA_ITEM"), QStringLiteral("CODE"), QStringLiteral("NAME"),
                          {{QStringLiteral("ACTIVE"), QStringLiteral("T")}}};
    }
    // Tests that need a broken definition change a copy, so that this one stays valid.
    LookupDef itemLookup;
};

TEST_P(Lookups, SourceAnswersDescriptionsAndPrefixes)
{
    LookupSource src(db(), itemLookup);
    EXPECT_EQ(src.description(QStringLiteral("B2")).value_or(QStringLiteral("?")), QStringLiteral("Banana"));
    EXPECT_FALSE(src.description(QStringLiteral("C3")));   // not active
    EXPECT_FALSE(src.description(QStringLiteral("ZZ")));
    EXPECT_FALSE(src.description(QString()));
    auto codes = [](const QList<LookupItem>& items) {
        QStringList r;
        for (const auto& i : items) r << i.code;
        return r;
    };
    // The search ignores case, as the lower-case prefix shows, and the result comes in code order.
    EXPECT_EQ(codes(src.matching(QStringLiteral("a"), 10)), (QStringList{"A1", "AB"}));
    // An empty prefix matches everything, so here the limit of 2 cuts off B2.
    EXPECT_EQ(codes(src.matching(QString(), 2)), (QStringList{"A1", "AB"}));
    EXPECT_EQ(codes(src.matching(QStringLiteral("AP"), 10, true)), (QStringList{"A1"}));
    EXPECT_EQ(codes(src.matching(QStringLiteral("A"), 10, true)), (QStringList{"AB", "A1"}));   // by name
    // Names from data never reach the SQL unchecked.
    LookupDef bad = itemLookup;
    bad.table = QStringLiteral("DA_ITEM; DELETE FROM DA_ITEM");
    EXPECT_THROW(LookupSource(db(), bad), velto::Error);
    bad = itemLookup;
    // The field names of the fixed conditions are checked like the table name, already when the
    // source is built.
    bad.fixed = {{QStringLiteral("1=1 OR ACTIVE"), QStringLiteral("T")}};
    EXPECT_THROW(LookupSource(db(), bad), velto::Error);
}

TEST_P(Lookups, BoxShowsTheDescriptionAndCompletesAsTyped)
{
    LookupSource src(db(), itemLookup);
    LookupBox box;
    box.setObjectName(QStringLiteral("item"));
    box.setSource(&src);
    box.setRequired(true, QStringLiteral("Item %1 not found !"));
    box.show();
    EXPECT_EQ(box.comboBox()->objectName(), QStringLiteral("itemCode"));
    box.setCode(QStringLiteral("B2"));
    EXPECT_EQ(box.descriptionLabel()->text(), QStringLiteral("Banana"));
    QStringList edited;
    // Connected after setCode(), so the list holds typed codes alone.
    QObject::connect(&box, &LookupBox::codeEdited, [&](const QString& c) { edited << c; });
    QLineEdit* le = box.comboBox()->lineEdit();
    test::typeInto(le, QStringLiteral("a"));
    EXPECT_EQ(box.code(), QStringLiteral("A"));   // upper case as typed
    auto* model = qobject_cast<QStringListModel*>(box.comboBox()->completer()->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->stringList(), (QStringList{"A1", "AB"}));
    // "A" is a prefix and not yet a code, so the description of B2 has to go. With the next key
    // the text is AB, a full code, and its description appears without leaving the field.
    EXPECT_TRUE(box.description().isEmpty());
    QTest::keyClicks(le, QStringLiteral("b"));
    EXPECT_EQ(box.code(), QStringLiteral("AB"));
    EXPECT_EQ(box.description(), QStringLiteral("Abalone"));
    EXPECT_NO_THROW(box.check());
    EXPECT_EQ(edited.last(), QStringLiteral("AB"));
    // C3 is in the table but fails the fixed condition, so the box treats it as not found, and %1
    // in the message is replaced by the typed code.
    test::typeInto(le, QStringLiteral("C3"));
    EXPECT_TRUE(box.description().isEmpty());
    try {
        box.check();
        FAIL() << "an unknown code passed";
    } catch (const velto::InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Item C3 not found !"));
    }
    // The same unknown code is still in the box; what changes is that check() no longer insists on
    // a match.
    box.setRequired(false);
    EXPECT_NO_THROW(box.check());
}

TEST_P(Lookups, BoundBoxRefusesAnUnknownCodeAtPost)
{
    ScriptedPrompt prompt;
    db::Table lines(db(), QStringLiteral("DA_LINE"));
    lines.setIndex(QStringLiteral("CODE_LINE"));
    RecordController c(db(), lines, prompt);
    LookupSource src(db(), itemLookup);
    LookupBox box;
    box.setSource(&src);
    box.setRequired(true, QStringLiteral("Item %1 not found !"));
    c.binder().bind(&box, QStringLiteral("CODE"));
    box.show();
    ASSERT_TRUE(c.append());
    // No widget is bound to LINE, so the test writes it to the cursor directly.
    lines.setValue(QStringLiteral("LINE"), 1);
    test::typeInto(box.comboBox()->lineEdit(), QStringLiteral("zz"));
    // The typed code reaches the cursor at once, in upper case, even though it is unknown; the
    // refusal comes at the post, which leaves the insert open for correction.
    EXPECT_EQ(lines.text(QStringLiteral("CODE")), QStringLiteral("ZZ"));
    EXPECT_FALSE(c.post());
    EXPECT_EQ(prompt.last(), QStringLiteral("Item ZZ not found !"));
    EXPECT_TRUE(c.isInserting());
    EXPECT_EQ(countOf(QStringLiteral("DA_LINE")), 0);
    test::typeInto(box.comboBox()->lineEdit(), QStringLiteral("b2"));
    EXPECT_TRUE(c.post());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CODE FROM DA_LINE")).asString(), QStringLiteral("B2"));
    EXPECT_EQ(box.description(), QStringLiteral("Banana"));
}

TEST_P(Lookups, DialogSearchesALongList)
{
    {
        db::Transaction tx(db());
        for (int i = 0; i < 500; ++i)
            addItem(QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Extra %1").arg(i), 1);
        tx.commit();
    }
    LookupSource src(db(), itemLookup);
    LookupDialog dlg(src, nullptr, QStringLiteral("Items"));
    // The limit has to be set before reload(), which fills the list. Of the 503 active items 50
    // are shown.
    dlg.setMaxRows(50);
    dlg.reload();
    EXPECT_EQ(dlg.list()->rowCount(), 50);   // never the whole list
    dlg.show();
    test::typeInto(dlg.searchEdit(), QStringLiteral("x12"));
    EXPECT_EQ(dlg.list()->rowCount(), 10);   // X120..X129
    // After a search the first match is the chosen row, with no click needed.
    EXPECT_EQ(dlg.chosenCode(), QStringLiteral("X120"));
    dlg.setSearchByDescription(true);
    test::typeInto(dlg.searchEdit(), QStringLiteral("ban"));
    ASSERT_EQ(dlg.list()->rowCount(), 1);
    EXPECT_EQ(dlg.chosenCode(), QStringLiteral("B2"));
    EXPECT_EQ(dlg.chosenDescription(), QStringLiteral("Banana"));

    // pick() answers the row chosen with Enter, nothing when cancelled.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<LookupDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        test::typeInto(d->searchEdit(), QStringLiteral("AB"));
        d->accept();
    });
    const auto picked = LookupDialog::pick(src, nullptr, QStringLiteral("Items"));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->code, QStringLiteral("AB"));
    // Closing the dialog counts as cancelling, and pick() then returns an empty optional.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(LookupDialog::pick(src, nullptr, QStringLiteral("Items")));
}

VELTO_DB_TEST_SUITE(Lookups);

} // namespace
