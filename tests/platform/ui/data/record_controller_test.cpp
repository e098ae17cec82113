/*
 * Drives RecordController the way a form's user would, through bound fields, grid, navigator and
 * keys, and then compares widgets, cursor and stored rows. A change goes from a widget or cell
 * into the table cursor and is written by a post, which runs the rules' hooks around the write; a
 * refusal reaches the ScriptedPrompt as a message and leaves the edit open. ItemForm wires one
 * complete form for most tests, while others build a controller directly to look at key clashes,
 * master and detail, field kinds or amount masks. Expected row numbers rest on the CODE order of
 * the three items added in the set-up.
 */
#include "data_fixture.h"

#include "platform/error.h"
#include "platform/ui/data/detail_link.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/scripted_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QDateEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace velto;
using namespace velto::ui;

namespace {

// Rules of a small form: a name is required, and the after-post work (the
// audit of a real form) can be made to fail.
class ItemRules : public RecordRules {
public:
    // Switches a test flips between two attempts, to make one stage refuse and then let the same
    // record through.
    bool failAfterPost = false;
    bool refuseDelete = false;
    bool failAfterDelete = false;
    // What the latest afterPost() was given. It is recorded before the possible throw, so it is
    // also set when the post was then rolled back.
    QList<FieldChange> lastChanges;
    bool lastInserted = false;
    QList<FieldChange> deleted;
    // Runs while the new record is being prepared, so the default is already visible in the bound
    // check box before the user types.
    void newRecord(db::Table& t) override { t.setValue(QStringLiteral("ACTIVE"), QStringLiteral("T")); }
    // Throwing is how a rule refuses: the controller catches the error, shows its message and
    // keeps the record in edit.
    void beforePost(db::Table& t) override
    {
        if (t.text(QStringLiteral("NAME")).isEmpty()) throw velto::Error(QStringLiteral("Name is required !"));
    }
    void beforeDelete(db::Table&) override
    {
        if (refuseDelete) throw velto::Error(QStringLiteral("Item in use !"));
    }
    // Called after the row was written but while the write can still be undone; an exception from
    // here has to take the row back with it.
    void afterPost(db::Table&, const QList<FieldChange>& c, bool inserted) override
    {
        lastChanges = c;
        lastInserted = inserted;
        if (failAfterPost) throw velto::Error(QStringLiteral("Audit write failed"));
    }
    // The row is gone from the cursor at this point, so the old values are available through the
    // change list and not through a table argument.
    void afterDelete(const QList<FieldChange>& c) override
    {
        deleted = c;
        if (failAfterDelete) throw velto::Error(QStringLiteral("Audit write failed"));
    }
};

// A complete small form over DA_ITEM: one cursor, its controller, a grid, five bound fields and a
// navigator. Tests reach into the public members to act as the user and to see the state.
class ItemForm {
public:
    // Order matters: the index and open() come first so that the controller finds a positioned
    // cursor, the widgets exist before they are bound, and load() follows the last bind so that
    // the fields show the first record. The window is shown at the end because isVisible() and key
    // focus depend on a visible parent.
    ItemForm(db::Database& db, Prompt& prompt, RecordRights rights = RecordRights())
        : table(db, QStringLiteral("DA_ITEM"))
    {
        table.setIndex(QStringLiteral("CODE"));
        table.open();
        QList<GridColumn> cols{GridColumn(QStringLiteral("CODE"), QStringLiteral("Code")),
                               GridColumn(QStringLiteral("NAME"), QStringLiteral("Name")),
                               GridColumn(QStringLiteral("AMOUNT"), QStringLiteral("Amount")),
                               GridColumn(QStringLiteral("ACTIVE"), QStringLiteral("Active"))};
        // Upper case is asked for twice, here for typing in the grid and again in the options of
        // the code field, as the two are separate ways in.
        cols[0].upperCase = true;
        cols[3].kind = CellKind::Flag;
        controller = std::make_unique<RecordController>(db, table, prompt, cols);
        controller->setRules(&rules);
        auto* lay = new QVBoxLayout(&window);
        grid = new QTableView(&window);
        code = new QLineEdit(&window);
        name = new QLineEdit(&window);
        amount = new QLineEdit(&window);
        due = new QDateEdit(&window);
        active = new QCheckBox(&window);
        nav = new RecordNavigator(&window);
        // The list names its element type because the pointers have different classes and a plain
        // braced list could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{grid, code, name, amount, due, active, nav}) lay->addWidget(w);
        FieldBinder::Options upper;
        upper.upperCase = true;
        controller->binder().bind(code, QStringLiteral("CODE"), upper);
        controller->binder().bind(name, QStringLiteral("NAME"));
        controller->binder().bind(amount, QStringLiteral("AMOUNT"));
        controller->binder().bind(due, QStringLiteral("DUE"));
        FieldBinder::Options flag;
        flag.kind = CellKind::Flag;
        controller->binder().bind(active, QStringLiteral("ACTIVE"), flag);
        GridKeys keys;
        // The text the F4 key asks with. The navigator's delete button has a question of its own,
        // which lets the deletion test tell the two ways apart.
        keys.f4Question = QStringLiteral("Delete this item ?");
        keys.doubleClickAdds = true;
        controller->attachGrid(grid, keys);
        controller->attachNavigator(nav);
        controller->setRights(rights);
        controller->binder().load();
        window.show();
    }
    // Members are destroyed in reverse order: the controller goes first, then the rules and the
    // table it refers to, and last the window that owns the widgets. Moving the controller above
    // any of them would leave it with dangling pointers.
    QWidget window;
    db::Table table;
    ItemRules rules;
    std::unique_ptr<RecordController> controller;
    // Owned by the window as its children, so they are not deleted here.
    QTableView* grid;
    QLineEdit *code, *name, *amount;
    QDateEdit* due;
    QCheckBox* active;
    RecordNavigator* nav;
};

class RecordForm : public test::DataTest {
protected:
    // In CODE order these are rows 0, 1 and 2. A1 is the one with a date, B2 and C3 have none, and
    // C3 is inactive; the tests for blank dates and flags build on that.
    void SetUp() override
    {
        DataTest::SetUp();
        addItem(QStringLiteral("A1"), QStringLiteral("Apple"), 150, QDate(2024, 3, 1));
        addItem(QStringLiteral("B2"), QStringLiteral("Banana"), 275);
        addItem(QStringLiteral("C3"), QStringLiteral("Cherry"), 1000, QDate(), "F");
    }
};

TEST_P(RecordForm, AppendThroughBoundFieldsAndNavigator)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    EXPECT_EQ(f.code->text(), QStringLiteral("A1"));
    EXPECT_EQ(f.amount->text(), QStringLiteral("1.50"));
    // The form sets no length, so the limit of 8 comes from the field definition by way of the
    // binder.
    EXPECT_EQ(f.code->maxLength(), 8);
    test::clickButton(f.nav->newButton());
    EXPECT_TRUE(f.controller->isInserting());
    // The unsaved record already counts as a grid row: three stored plus one pending.
    EXPECT_EQ(f.controller->model().rowCount(), 4);
    EXPECT_TRUE(f.active->isChecked());   // the rules' default
    EXPECT_TRUE(f.code->text().isEmpty());
    test::typeInto(f.code, QStringLiteral("d4"));
    EXPECT_EQ(f.code->text(), QStringLiteral("D4"));
    test::typeInto(f.name, QStringLiteral("Date fruit"));
    test::typeInto(f.amount, QStringLiteral("1234.565"));
    f.due->setDate(QDate(2025, 1, 31));
    // The rule's default was T, so one click turns it to F, which is what must be stored.
    f.active->click();
    EXPECT_FALSE(f.nav->newButton()->isEnabled());
    test::clickButton(f.nav->saveButton());
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
    EXPECT_FALSE(f.controller->isEditing());
    EXPECT_EQ(itemValue(QStringLiteral("D4"), QStringLiteral("NAME")).asString(), QStringLiteral("Date fruit"));
    // The third decimal survives: raw money counts ten-thousandths, so 1234.565 is raw 12345650
    // and is not rounded to cents, although the grid shows two decimals.
    EXPECT_EQ(itemValue(QStringLiteral("D4"), QStringLiteral("AMOUNT")).asMoney(), Money::fromRaw(12345650));
    EXPECT_EQ(itemValue(QStringLiteral("D4"), QStringLiteral("DUE")).asDate(), QDate(2025, 1, 31));
    EXPECT_EQ(itemValue(QStringLiteral("D4"), QStringLiteral("ACTIVE")).asString(), QStringLiteral("F"));
    EXPECT_TRUE(f.rules.lastInserted);
    // The changes handed to the after-post work: every field that got a value.
    QStringList fields;
    for (const FieldChange& c : f.rules.lastChanges) fields << c.field;
    // Sorted because the order of the changes is not part of what is being checked.
    fields.sort();
    EXPECT_EQ(fields, (QStringList{"ACTIVE", "AMOUNT", "CODE", "DUE", "NAME"}));
    // The grid stands on the new row, in index order.
    EXPECT_EQ(f.controller->currentRow(), 3);
    EXPECT_EQ(f.controller->model().valueAt(3, QStringLiteral("CODE")).asString(), QStringLiteral("D4"));
}

TEST_P(RecordForm, EditThroughTheGridAndCancel)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    // Edit the amount cell of the second row through the grid's editor.
    const QModelIndex cell = f.controller->model().index(1, 2);
    f.grid->setCurrentIndex(cell);
    EXPECT_EQ(f.controller->currentRow(), 1);
    f.grid->edit(cell);
    // The editor is created as a child of the viewport, not of the view, so the search starts
    // there.
    auto* editor = f.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("9.99"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();   // the view commits the editor's data queued
    EXPECT_TRUE(f.controller->isEditing());
    EXPECT_EQ(f.amount->text(), QStringLiteral("9.99"));   // the bound field follows
    // Committing the cell editor changes the cursor alone; the stored amount stays 2.75 until the
    // record is posted.
    EXPECT_EQ(itemValue(QStringLiteral("B2"), QStringLiteral("AMOUNT")).asMoney(), Money::fromCents(275));
    // Moving to another row posts the edit.
    f.grid->setCurrentIndex(f.controller->model().index(0, 0));
    EXPECT_FALSE(f.controller->isEditing());
    EXPECT_EQ(itemValue(QStringLiteral("B2"), QStringLiteral("AMOUNT")).asMoney(), Money::fromCents(999));
    EXPECT_TRUE(itemValue(QStringLiteral("B2"), QStringLiteral("DUE")).isNull());   // the blank date stays empty
    // Just AMOUNT is reported. If the blank date field wrote its placeholder date into the record,
    // DUE would turn up as a second change.
    EXPECT_EQ(f.rules.lastChanges.size(), 1);
    EXPECT_EQ(f.rules.lastChanges[0].before.asMoney(), Money::fromCents(275));

    // A flag cell toggles by its check box; Esc in the grid cancels.
    const QModelIndex flag = f.controller->model().index(0, 3);
    // A check box cell is set through the check state role, not the edit role; like typing in a
    // field, it begins an edit and the bound box follows.
    EXPECT_TRUE(f.controller->model().setData(flag, int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_FALSE(f.active->isChecked());
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Escape);
    EXPECT_FALSE(f.controller->isEditing());
    EXPECT_TRUE(f.active->isChecked());
    EXPECT_EQ(itemValue(QStringLiteral("A1"), QStringLiteral("ACTIVE")).asString(), QStringLiteral("T"));

    // Cancel through the navigator puts back the stored values.
    test::typeInto(f.name, QStringLiteral("Apricot"));
    EXPECT_TRUE(f.nav->cancelButton()->isEnabled());
    test::clickButton(f.nav->cancelButton());
    EXPECT_EQ(f.name->text(), QStringLiteral("Apple"));
    EXPECT_EQ(itemValue(QStringLiteral("A1"), QStringLiteral("NAME")).asString(), QStringLiteral("Apple"));
}

TEST_P(RecordForm, EditOfAnotherRowAfterAKeyChangeLandsOnThatRow)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    f.controller->gotoRow(1);   // B2
    test::typeInto(f.code, QStringLiteral("Z9"));
    // The index is taken while C3 is still row 2. The model has to settle which record that means
    // before it posts the pending edit, since afterwards the order is A1, C3, Z9 and row 2 is a
    // different record.
    const QModelIndex cherryName = f.controller->model().index(2, 1);
    // Posting B2 as Z9 moves it to the end and C3 up to row 1; the cell
    // edit still goes to C3.
    EXPECT_TRUE(f.controller->model().setData(cherryName, QStringLiteral("Morello"), Qt::EditRole));
    EXPECT_EQ(f.table.text(QStringLiteral("CODE")), QStringLiteral("C3"));
    EXPECT_TRUE(f.controller->post());
    EXPECT_EQ(itemValue(QStringLiteral("C3"), QStringLiteral("NAME")).asString(), QStringLiteral("Morello"));
    EXPECT_EQ(itemValue(QStringLiteral("Z9"), QStringLiteral("NAME")).asString(), QStringLiteral("Banana"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(RecordForm, RefusedPostKeepsTheTypingAndWritesNothing)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    // A rule refuses.
    test::clickButton(f.nav->newButton());
    test::typeInto(f.code, QStringLiteral("E5"));
    test::typeInto(f.amount, QStringLiteral("7.25"));
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(prompt.last(), QStringLiteral("Name is required !"));
    EXPECT_TRUE(f.controller->isInserting());
    EXPECT_EQ(f.code->text(), QStringLiteral("E5"));
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);

    // Malformed typing is refused at the post with the program's message.
    test::typeInto(f.name, QStringLiteral("Elder"));
    // This field is bound without a digit limit, so the letter gets into the text and is caught
    // when the record is posted. AmountEditMasks covers the other case, where such characters
    // never get in.
    test::typeInto(f.amount, QStringLiteral("7.2x"));
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(prompt.last(), QStringLiteral("'7.2x' is not a valid floating point value"));
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);

    // The after-post work fails: the row is rolled back and stays in insert
    // with what was typed; a second save then writes it once.
    test::typeInto(f.amount, QStringLiteral("7.25"));
    f.rules.failAfterPost = true;
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(prompt.last(), QStringLiteral("Audit write failed"));
    // The insert had already happened when the hook threw; the unchanged count shows that both
    // were in one transaction.
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
    EXPECT_TRUE(f.controller->isInserting());
    // The rollback undoes the database write but not the typing: cursor and field both keep the
    // value, so the user can simply save again.
    EXPECT_EQ(f.table.text(QStringLiteral("NAME")), QStringLiteral("Elder"));
    EXPECT_EQ(f.name->text(), QStringLiteral("Elder"));
    f.rules.failAfterPost = false;
    test::clickButton(f.nav->saveButton());
    // Exactly one more row: the failed attempt left nothing behind that would make this a second
    // copy or a key clash.
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 4);
    EXPECT_EQ(itemValue(QStringLiteral("E5"), QStringLiteral("AMOUNT")).asMoney(), Money::fromCents(725));

    // The same for an edit: the stored row keeps its old value.
    f.controller->gotoRow(0);
    test::typeInto(f.name, QStringLiteral("Avocado"));
    f.rules.failAfterPost = true;
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(itemValue(QStringLiteral("A1"), QStringLiteral("NAME")).asString(), QStringLiteral("Apple"));
    EXPECT_TRUE(f.controller->isEditing());
    // An edit behaves like the insert: the database is back at Apple, while the field and the open
    // edit keep Avocado.
    EXPECT_EQ(f.name->text(), QStringLiteral("Avocado"));
    f.rules.failAfterPost = false;
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(itemValue(QStringLiteral("A1"), QStringLiteral("NAME")).asString(), QStringLiteral("Avocado"));
}

TEST_P(RecordForm, RowChangedOrDeletedByAnotherUserKeepsTheTyping)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    test::typeInto(f.name, QStringLiteral("Apricot"));
    // Another user's change, made after this edit began.
    db::Query::run(db(), QStringLiteral("UPDATE DA_ITEM SET NAME = 'Granny Smith' WHERE CODE = 'A1'"));
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(prompt.last(), QStringLiteral("Record in table DA_ITEM was changed since it was read; the edit was not saved"));
    EXPECT_TRUE(f.controller->isEditing());
    EXPECT_EQ(f.name->text(), QStringLiteral("Apricot"));
    EXPECT_EQ(itemValue(QStringLiteral("A1"), QStringLiteral("NAME")).asString(), QStringLiteral("Granny Smith"));
    // Cancelling shows what is stored now.
    test::clickButton(f.nav->cancelButton());
    EXPECT_EQ(f.name->text(), QStringLiteral("Granny Smith"));
    EXPECT_EQ(f.controller->model().valueAt(0, QStringLiteral("NAME")).asString(), QStringLiteral("Granny Smith"));

    f.controller->gotoRow(1);
    test::typeInto(f.name, QStringLiteral("Plantain"));
    db::Query::run(db(), QStringLiteral("DELETE FROM DA_ITEM WHERE CODE = 'B2'"));
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(prompt.last(), QStringLiteral("Record in table DA_ITEM was deleted since it was read; the edit was not saved"));
    // A1 and C3 remain: saving an edit of a deleted row must not insert it again.
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 2);
    test::clickButton(f.nav->cancelButton());
    EXPECT_EQ(f.controller->rowCount(), 2);
    // With B2 gone, C3 has moved up to the row where the form stood.
    EXPECT_EQ(f.code->text(), QStringLiteral("C3"));
}

TEST_P(RecordForm, UniqueKeyClashShowsAClearMessage)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    test::clickButton(f.nav->newButton());
    // Typed in lower case, but the field turns it to B2 before the post, so it does clash with the
    // stored row.
    test::typeInto(f.code, QStringLiteral("b2"));
    test::typeInto(f.name, QStringLiteral("Second banana"));
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(prompt.last(), QStringLiteral("Key violation: a record with Code \"B2\" already exists."));
    EXPECT_TRUE(f.controller->isInserting());
    EXPECT_EQ(f.name->text(), QStringLiteral("Second banana"));
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
    // Changing an existing row to its own key is no clash.
    f.controller->cancel();
    f.controller->gotoRow(1);
    // B2 still finds a row with its key in the table, namely itself, which the check has to leave
    // out.
    test::typeInto(f.name, QStringLiteral("Plantain"));
    test::clickButton(f.nav->saveButton());
    EXPECT_EQ(itemValue(QStringLiteral("B2"), QStringLiteral("NAME")).asString(), QStringLiteral("Plantain"));
}

TEST_P(RecordForm, EngineKeyClashOnAnUncataloguedTable)
{
    // No catalogue entry: the engine's unique index refuses, and the
    // message still says what happened; nothing stays written.
    db().createTable(db::TableDef(QStringLiteral("DA_FREE"), {{"K", 'C', 4}}, {db::IndexDef("K", "K", true)}));
    db::Query::run(db(), QStringLiteral("INSERT INTO DA_FREE (K) VALUES ('X')"));
    ScriptedPrompt prompt;
    db::Table t(db(), QStringLiteral("DA_FREE"));
    t.open();
    RecordController c(db(), t, prompt);
    ASSERT_TRUE(c.append());
    t.setValue(QStringLiteral("K"), QStringLiteral("X"));
    EXPECT_FALSE(c.post());
    // The wording names no field or value, unlike the message for DA_ITEM in the test above.
    EXPECT_EQ(prompt.last(), QStringLiteral("Key violation: the record already exists."));
    EXPECT_TRUE(c.isInserting());
    EXPECT_EQ(countOf(QStringLiteral("DA_FREE")), 1);
    // The same pending insert goes on after the refusal: correcting the key is enough, with no new
    // append().
    t.setValue(QStringLiteral("K"), QStringLiteral("Y"));
    EXPECT_TRUE(c.post());
    EXPECT_EQ(countOf(QStringLiteral("DA_FREE")), 2);
}

TEST_P(RecordForm, DeleteAsksAndHonoursTheRules)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    f.controller->gotoRow(1);
    f.grid->setFocus();
    // Answers are queued in advance and used up one per question. A run that asked too often or
    // too seldom would show in the pending count checked further down.
    prompt.answerNo(QStringLiteral("Delete this item ?"));
    QTest::keyClick(f.grid, Qt::Key_F4);
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
    // The question is asked first and answered with yes; the rule then refuses, so consent alone
    // does not delete.
    f.rules.refuseDelete = true;
    prompt.answerYes();
    QTest::keyClick(f.grid, Qt::Key_F4);
    EXPECT_EQ(prompt.last(), QStringLiteral("Item in use !"));
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
    f.rules.refuseDelete = false;
    // The work after the deletion fails: the row comes back.
    f.rules.failAfterDelete = true;
    prompt.answerYes();
    QTest::keyClick(f.grid, Qt::Key_F4);
    EXPECT_EQ(prompt.last(), QStringLiteral("Audit write failed"));
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
    // The row is not just restored in the database: the form stands on B2 again, so the next F4
    // hits the same record.
    EXPECT_EQ(f.code->text(), QStringLiteral("B2"));
    f.rules.failAfterDelete = false;
    prompt.answerYes();
    QTest::keyClick(f.grid, Qt::Key_F4);
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 2);
    // For a code that is no longer stored the helper gives an empty value, which serves here as
    // proof that the row is gone.
    EXPECT_FALSE(itemValue(QStringLiteral("B2"), QStringLiteral("NAME")).asString().size());
    ASSERT_FALSE(f.rules.deleted.isEmpty());
    // In the change list of a deletion the after side is null, while the old content is on the
    // before side.
    EXPECT_EQ(f.rules.deleted[0].after, db::Value());
    // The grid stands on the row that followed.
    EXPECT_EQ(f.code->text(), QStringLiteral("C3"));
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    // Delete through the navigator, the last row.
    prompt.answerYes(QStringLiteral("Delete record?"));
    test::clickButton(f.nav->deleteButton());
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 1);
    // C3 was the last row, so no row follows it and the form falls back to the one before.
    EXPECT_EQ(f.code->text(), QStringLiteral("A1"));
}

TEST_P(RecordForm, NavigatorFollowsRightsAndState)
{
    ScriptedPrompt prompt;
    // The rights given and the buttons they should bring up. New, edit and save hang on the write
    // right together. The delete right alone is not enough: without write the delete button stays
    // hidden too, as the third case expects.
    struct Case {
        bool write, remove;
        bool newShown, deleteShown;
    };
    for (const Case& c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, false},
                          Case{false, false, false, false}}) {
        // A new form for each case, since the rights are handed over when the form is built; it
        // also starts on row 0 again, where prior is disabled and next enabled.
        ItemForm f(db(), prompt, RecordRights{c.write, c.remove});
        SCOPED_TRACE(testing::Message() << "write " << c.write << " delete " << c.remove);
        EXPECT_EQ(f.nav->newButton()->isVisible(), c.newShown);
        EXPECT_EQ(f.nav->editButton()->isVisible(), c.newShown);
        EXPECT_EQ(f.nav->saveButton()->isVisible(), c.newShown);
        EXPECT_EQ(f.nav->deleteButton()->isVisible(), c.deleteShown);
        EXPECT_TRUE(f.nav->nextButton()->isEnabled());
        EXPECT_FALSE(f.nav->priorButton()->isEnabled());
        if (!c.write) {
            // Nothing can be changed: not through the grid, the fields or keys.
            EXPECT_FALSE(f.controller->model().flags(f.controller->model().index(0, 1)) & Qt::ItemIsEditable);
            // The flag alone would stop the view but not a direct call, so setData() has to refuse
            // as well.
            EXPECT_FALSE(f.controller->model().setData(f.controller->model().index(0, 1), QStringLiteral("X"), Qt::EditRole));
            EXPECT_TRUE(f.name->isReadOnly());
            f.grid->setFocus();
            QTest::keyClick(f.grid, Qt::Key_Insert);
            EXPECT_FALSE(f.controller->isEditing());
            EXPECT_FALSE(f.controller->append());
        }
        if (!c.deleteShown) {
            f.grid->setFocus();
            QTest::keyClick(f.grid, Qt::Key_F4);   // no question, no deletion
            EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
        }
        // Moving about is not tied to rights, so these steps run in all four cases.
        test::clickButton(f.nav->lastButton());
        EXPECT_EQ(f.code->text(), QStringLiteral("C3"));
        EXPECT_FALSE(f.nav->nextButton()->isEnabled());
        test::clickButton(f.nav->priorButton());
        EXPECT_EQ(f.code->text(), QStringLiteral("B2"));
    }
    EXPECT_EQ(countOf(QStringLiteral("DA_ITEM")), 3);
    // Neither the refused keys nor the moves may leave a message, in any of the cases.
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(RecordForm, DetailFollowsItsMaster)
{
    // A1 gets two lines, C3 one and B2 none, so that moving the master also passes through an
    // empty detail.
    addLine(QStringLiteral("A1"), 1, 100);
    addLine(QStringLiteral("A1"), 2, 250);
    addLine(QStringLiteral("C3"), 1, 999);
    ScriptedPrompt prompt;
    db::Table items(db(), QStringLiteral("DA_ITEM"));
    items.setIndex(QStringLiteral("CODE"));
    db::Table lines(db(), QStringLiteral("DA_LINE"));
    lines.setIndex(QStringLiteral("CODE_LINE"));
    RecordController master(db(), items, prompt);
    RecordController detail(db(), lines, prompt);
    // The two lists pair the master's fields with the detail's by position. The link is declared
    // after both controllers and so is destroyed before them.
    DetailLink link(master, detail, {QStringLiteral("CODE")}, {QStringLiteral("CODE")});
    // Reads the rows through the detail model at each call, so the result reflects where the
    // master stands at that moment.
    auto amounts = [&] {
        QStringList r;
        for (int i = 0; i < detail.rowCount(); ++i) r << detail.model().valueAt(i, QStringLiteral("AMOUNT")).asMoney().toString(2);
        return r;
    };
    EXPECT_EQ(amounts(), (QStringList{"1.00", "2.50"}));
    EXPECT_EQ(detail.model().total(QStringLiteral("AMOUNT")), Money::fromCents(350));
    master.next();
    EXPECT_TRUE(amounts().isEmpty());
    master.last();
    EXPECT_EQ(amounts(), (QStringList{"9.99"}));
    // A new detail row takes the master's key.
    ASSERT_TRUE(detail.append());
    lines.setValue(QStringLiteral("LINE"), 2);
    lines.setValue(QStringLiteral("AMOUNT"), Money::fromCents(1));
    ASSERT_TRUE(detail.post());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM DA_LINE WHERE CODE = 'C3'")).asInt(), 2);
    // A pending detail edit is posted when the master moves.
    ASSERT_TRUE(detail.edit());
    lines.setValue(QStringLiteral("AMOUNT"), Money::fromCents(5));
    master.first();
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT SUM(AMOUNT) FROM DA_LINE WHERE CODE = 'C3'")).asMoney(),
              Money::fromCents(1004));
    EXPECT_EQ(amounts(), (QStringList{"1.00", "2.50"}));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(RecordForm, EveryKindOfBoundField)
{
    ScriptedPrompt prompt;
    // Run before the controller is built, so that its cursor reads these values from the start.
    db::Query::run(db(), QStringLiteral("UPDATE DA_ITEM SET QTY = 12, UNIT = 'BOX', NOTE = :N WHERE CODE = 'A1'"),
                   {{"N", QStringLiteral("line one\nline two")}});
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("CODE"));
    RecordController c(db(), t, prompt);
    QWidget w;
    auto* qty = new QSpinBox(&w);
    // Set before binding: a QSpinBox goes up to 99 by default and would clamp larger quantities.
    qty->setRange(0, 9999);
    auto* unit = new QComboBox(&w);
    // The first argument is the text shown, the second the code stored. Binding goes by the code,
    // so BOX selects the entry shown as Box.
    unit->addItem(QStringLiteral("Piece"), QStringLiteral("PCS"));
    unit->addItem(QStringLiteral("Box"), QStringLiteral("BOX"));
    auto* note = new QPlainTextEdit(&w);
    auto* due = new QDateEdit(&w);
    auto* code = new QLineEdit(&w);
    c.binder().bind(qty, QStringLiteral("QTY"));
    c.binder().bind(unit, QStringLiteral("UNIT"));
    c.binder().bind(note, QStringLiteral("NOTE"));
    c.binder().bind(due, QStringLiteral("DUE"));
    FieldBinder::Options ro;
    ro.readOnly = true;
    c.binder().bind(code, QStringLiteral("CODE"), ro);
    // An unknown field is reported at binding, not later at load or post. The widget made for the
    // attempt belongs to w and is freed with it.
    EXPECT_THROW(c.binder().bind(new QLineEdit(&w), QStringLiteral("NOSUCH")), db::DbError);
    c.binder().load();
    EXPECT_EQ(qty->value(), 12);
    EXPECT_EQ(unit->currentText(), QStringLiteral("Box"));   // the item whose data is the stored code
    EXPECT_EQ(note->toPlainText(), QStringLiteral("line one\nline two"));
    EXPECT_EQ(due->date(), QDate(2024, 3, 1));
    // The test does not ask for the popup; binding a date field turns it on.
    EXPECT_TRUE(due->calendarPopup());
    EXPECT_TRUE(code->isReadOnly());
    c.next();
    EXPECT_EQ(due->date(), emptyDateOf(due));   // no date: shown blank
    // B2 has no unit that matches an entry, so nothing is selected, rather than the first entry
    // being shown as if it were stored.
    EXPECT_EQ(unit->currentIndex(), -1);
    c.first();
    // Each kind of change reaches the cursor and the post.
    qty->setValue(7);
    EXPECT_TRUE(c.isEditing());
    unit->setCurrentIndex(0);
    note->setPlainText(QStringLiteral("changed"));
    // A QDateEdit can't be empty, so one reserved date stands for no date. Setting it must store
    // NULL and not that date.
    due->setDate(emptyDateOf(due));
    EXPECT_TRUE(c.post());
    db::Query q(db(), QStringLiteral("SELECT QTY, UNIT, NOTE, DUE FROM DA_ITEM WHERE CODE = 'A1'"));
    q.open();
    EXPECT_EQ(q.integer(QStringLiteral("QTY")), 7);
    EXPECT_EQ(q.text(QStringLiteral("UNIT")), QStringLiteral("PCS"));
    EXPECT_EQ(q.text(QStringLiteral("NOTE")), QStringLiteral("changed"));
    EXPECT_TRUE(q.isNull(QStringLiteral("DUE")));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(RecordForm, AmountEditMasks)
{
    ScriptedPrompt prompt;
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("CODE"));
    RecordController c(db(), t, prompt);
    QWidget w;
    // The digit limit and sign option, the keys typed, the text that remains, and the stored
    // amount in cents.
    struct Case {
        int digits;
        bool negative;
        const char* typed;
        const char* kept;
        qint64 cents;
    };
    // First case: the minus is dropped, 11 of the 14 integer digits are kept and the third decimal
    // is cut, leaving 12345678901.56. In the third, the letters vanish and the digits around them
    // close up to 123.45.
    for (const Case& k : {Case{11, false, "-12345678901234.567", "12345678901.56", 1234567890156},
                          Case{11, true, "-1234.5", "-1234.5", -123450}, Case{3, false, "12a3.4x5", "123.45", 12345}}) {
        SCOPED_TRACE(k.typed);
        auto* amount = new QLineEdit(&w);
        FieldBinder::Options o;
        o.integerDigits = k.digits;
        o.allowNegative = k.negative;
        c.binder().bind(amount, QStringLiteral("AMOUNT"), o);
        w.show();
        test::typeInto(amount, QLatin1String(k.typed));
        EXPECT_EQ(amount->text(), QLatin1String(k.kept));
        // Posting in each round ends the edit, so the next case starts from a stored record and
        // its amount is checked on its own.
        ASSERT_TRUE(c.post());
        EXPECT_EQ(itemValue(QStringLiteral("A1"), QStringLiteral("AMOUNT")).asMoney(), Money::fromCents(k.cents));
    }
}

VELTO_DB_TEST_SUITE(RecordForm);

} // namespace

TEST_P(RecordForm, DateTypedIntoAnEmptyDateFieldIsStored)
{
    enum class Finish { Enter, Leave };
    struct Case {
        const char* pattern;
        const char* typed;
        Finish finish;
        QDate stored;   // invalid: refused
    };
    // The accepted inputs cover short day and month, digits without separators, and other part
    // orders. The refused ones are a day February does not have, month 13, and a month-first date
    // under a day-first pattern, which must not be quietly swapped.
    const Case cases[] = {
        {"dd/MM/yyyy", "15/01/2024", Finish::Enter, QDate(2024, 1, 15)},
        {"dd/MM/yyyy", "5/1/2024", Finish::Leave, QDate(2024, 1, 5)},
        {"dd/MM/yyyy", "15012024", Finish::Enter, QDate(2024, 1, 15)},
        {"MM/dd/yyyy", "01/15/2024", Finish::Enter, QDate(2024, 1, 15)},
        {"yyyy-MM-dd", "2024-01-15", Finish::Leave, QDate(2024, 1, 15)},
        {"dd/MM/yyyy", "31/02/2024", Finish::Enter, QDate()},
        {"dd/MM/yyyy", "15/13/2024", Finish::Leave, QDate()},
        {"dd/MM/yyyy", "01/15/2024", Finish::Enter, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.typed);
        ScriptedPrompt prompt;
        ItemForm f(db(), prompt);
        CellFormat format;
        format.datePattern = QLatin1String(c.pattern);
        f.controller->binder().setCellFormat(format);
        // Moves to B2, which has no date; A1 has one and would be edited section by section
        // instead.
        f.controller->next();
        ASSERT_EQ(f.code->text(), QStringLiteral("B2"));
        ASSERT_EQ(f.due->date(), emptyDateOf(f.due));
        f.due->setFocus();
        QTest::keyClicks(f.due, QLatin1String(c.typed));
        // What is typed shows while it is typed.
        EXPECT_EQ(f.due->findChild<QLineEdit*>()->text(), QLatin1String(c.typed));
        if (c.finish == Finish::Enter) {
            QTest::keyClick(f.due, Qt::Key_Return);
        } else {
            // A focus-out event is sent directly, so leaving the field does not depend on the
            // window system moving the focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(f.due, &out);
        }
        if (c.stored.isValid()) {
            EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
            EXPECT_EQ(f.due->date(), c.stored);
            // The accepted date is shown in full form: 5/1/2024 typed under dd/MM/yyyy reads
            // 05/01/2024 afterwards.
            EXPECT_EQ(f.due->text(), c.stored.toString(QLatin1String(c.pattern)));
            ASSERT_TRUE(f.controller->isEditing());
            EXPECT_TRUE(f.controller->post());
            EXPECT_EQ(itemValue(QStringLiteral("B2"), QStringLiteral("DUE")).asDate(), c.stored);
            // Empties the date again, because the next case opens a new form on the same row and
            // expects to find the field blank.
            db::Query::run(db(), QStringLiteral("UPDATE DA_ITEM SET DUE = NULL WHERE CODE = 'B2'"));
        } else {
            // The whole list is compared, so a second message for the same typing would fail. The
            // text is quoted as typed, not as a half-parsed date.
            EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("'%1' is not a valid date").arg(QLatin1String(c.typed))});
            EXPECT_EQ(f.due->date(), emptyDateOf(f.due));
            // A refused date must not even begin an edit, or the user would later be asked to save
            // or cancel a change that was never made.
            EXPECT_FALSE(f.controller->isEditing());
            EXPECT_TRUE(itemValue(QStringLiteral("B2"), QStringLiteral("DUE")).isNull());
        }
    }
}

TEST_P(RecordForm, TypingIntoAnEmptyDateFieldCanBeCorrectedOrDropped)
{
    ScriptedPrompt prompt;
    ItemForm f(db(), prompt);
    f.controller->next();
    ASSERT_EQ(f.due->date(), emptyDateOf(f.due));
    // The line edit inside the date field, which shows the raw characters while the date itself is
    // still the empty one.
    QLineEdit* line = f.due->findChild<QLineEdit*>();
    f.due->setFocus();
    // Escape drops what was typed: the field is blank and nothing changed.
    QTest::keyClicks(f.due, QStringLiteral("15/01"));
    QTest::keyClick(f.due, Qt::Key_Escape);
    EXPECT_EQ(line->text(), f.due->specialValueText());
    EXPECT_EQ(f.due->date(), emptyDateOf(f.due));
    EXPECT_FALSE(f.controller->isEditing());
    // Backspace takes back the last character typed.
    QTest::keyClicks(f.due, QStringLiteral("15/01/2025"));
    // Takes off the 5, and the 4 typed next completes 15/01/2024, so the typing is held as plain
    // text that can be corrected at its end.
    QTest::keyClick(f.due, Qt::Key_Backspace);
    QTest::keyClicks(f.due, QStringLiteral("4"));
    QTest::keyClick(f.due, Qt::Key_Return);
    EXPECT_EQ(f.due->date(), QDate(2024, 1, 15));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
    // A field that holds a date is edited as before, by its sections.
    f.due->setFocus();
    QTest::keyClick(f.due, Qt::Key_Up);
    // Which section the key steps depends on where the field's cursor stands, so the test asks
    // just that the date changed and then compares the stored value with the one shown.
    EXPECT_NE(f.due->date(), QDate(2024, 1, 15));
    EXPECT_TRUE(f.controller->post());
    EXPECT_EQ(itemValue(QStringLiteral("B2"), QStringLiteral("DUE")).asDate(), f.due->date());
}
