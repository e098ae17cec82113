/*
 * Drives the password setup form through its own widgets and then checks what reached the database
 * tables, the session and the scripted prompt. The fixture seeds a catalogue row before it builds
 * the form, and its helpers reach widgets by object name, so those names are part of what the
 * tests rely on. A record opens with the New button, the lookup, or Return in the id box; Save or
 * Cancel ends it, and a refused save leaves it open. The user lookup and the query profile window
 * are callbacks on the form, which the tests replace with lambdas that record each call.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "shell/users/forms/TFormPass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace velto;
using namespace velto::shell;

namespace {

// The form is held by pointer so that a test can destroy it and build it again with other options,
// as the printer test does. What the lookup answers and the captions it was given live in the
// fixture, since the lambda reaches them through this.
class FormPassTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Inserted before the form is built, because the form fills its rights grid while opening.
        // With both flags at Y the EMPLOYEE row offers write and delete, so the tests can untick
        // its cells.
        db::Query::run(db(), "INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                             "VALUES ('001', 10, 'Employee', 'EMPLOYEE', 'Y', 'Y')");
        UserAdminOptions o;
        o.maintenanceUserId = "ZMAINT";
        form = std::make_unique<TFormPass>(db(), session(), prompt(), o);
        // Reads picked at the moment of the click, so a test may assign it long after the form
        // exists. A form that a test builds anew does not carry this callback.
        form->pickUser = [this](const QString& caption) -> std::optional<QString> {
            captions << caption;
            return picked;
        };
    }
    void TearDown() override
    {
        // The form works on the database, session and prompt of the base fixture, so it goes
        // before they are torn down.
        form.reset();
        AdminDbTest::TearDown();
    }

    // Looks a widget up by type and object name together; a right name with the wrong type also
    // gives null. The expectation is not fatal, so it prints the name and still returns the null
    // pointer to the caller.
    template <class T> T* child(const char* name)
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Goes through the button's event handling, so a disabled button does not react and the test
    // sees what a user would get.
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Sends keystrokes instead of setting the text, so that a read-only state, a maximum length
    // and the handlers for edited text all take part. The box is emptied first because the keys
    // would otherwise add to what it holds.
    void type(const char* name, const QString& text)
    {
        QLineEdit* e = child<QLineEdit>(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Finds the grid row of a menu key. The key sits in the user data of column 0, not in the
    // visible text, so captions can change without breaking the tests. Gives -1 when the key is
    // not in the grid.
    int row(const QString& menu)
    {
        QTableWidget* g = child<QTableWidget>("GridRights");
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->data(Qt::UserRole).toString() == menu)
                return r;
        return -1;
    }

    std::unique_ptr<TFormPass> form;
    // What the next lookup returns; empty means that nothing was chosen.
    std::optional<QString> picked;
    // One entry for each lookup opened, so comparing with a single-item list also proves that it
    // opened just once.
    QStringList captions;
};

// Follows one record from the idle form to the stored rows and back to idle: Save and the grid are
// disabled until New is pressed, and a successful save disables Save again and empties the id box.
TEST_P(FormPassTest, NewUserThroughTheScreen)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Password Setup"));
    EXPECT_FALSE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_FALSE(child<QTableWidget>("GridRights")->isEnabled());
    click("BtnNew");
    EXPECT_TRUE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("EditUserID")->isReadOnly());
    // Typed in lower case on purpose: the box turns newf into NEWF, which is the id the queries
    // further down look for.
    type("EditUserID", "newf");
    EXPECT_EQ(child<QLineEdit>("EditUserID")->text(), QStringLiteral("NEWF"));
    type("EditUserName", "New Form User");
    type("EditPassword", "pw-1234");
    EXPECT_EQ(child<QLineEdit>("EditPassword")->echoMode(), QLineEdit::Password);
    // A new user's grid holds every right.
    QTableWidget* g = child<QTableWidget>("GridRights");
    // Fatal, since the lines below dereference the cells of this row and a row of -1 has none.
    ASSERT_GE(row("EMPLOYEE"), 0);
    EXPECT_EQ(g->item(row("EMPLOYEE"), 1)->checkState(), Qt::Checked);
    EXPECT_EQ(g->item(row("EMPLOYEE"), 3)->checkState(), Qt::Checked);
    // JOBCREDIT offers no write right, so its cell in column 2 must lack the checkable flag; the
    // mask then leaves an empty set of flags.
    EXPECT_EQ(g->item(row("JOBCREDIT"), 2)->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());
    // Take the delete right away before saving.
    g->item(row("EMPLOYEE"), 3)->setCheckState(Qt::Unchecked);
    click("BtnSave");
    // The streamed text is evaluated only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shown().last().text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'NEWF' AND PASS_NAME = 'New Form User'"), 1);
    // Only column 3 was unticked, so DELETE_MODE turns to N while WRITE_MODE keeps the Y a new
    // user starts with.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'NEWF' AND MENU = 'EMPLOYEE' AND DELETE_MODE = 'N' "
                    "AND WRITE_MODE = 'Y'"), 1);
    EXPECT_FALSE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("EditUserID")->text().isEmpty());
}

// The master id belongs to no user: it is typed before New is pressed, yet the Save button of a
// user record stores it too. That is why each change here is followed by a complete new user.
TEST_P(FormPassTest, MasterSetupPageKeepsTheAccessControlMasterId)
{
    // The row is added on the first save and changed on later ones.
    type("EditMasterPelquaID", "PQ-ADMIN");
    click("BtnNew");
    type("EditUserID", "ONE");
    type("EditPassword", "pw-1");
    click("BtnSave");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT [VALUE] FROM E_SETUP0 WHERE PARAM = 'MASTER_PELQUAID' AND "
                                      "CATEGORY = 'ACCESS_CONTROL'").asString(), QStringLiteral("PQ-ADMIN"));
    type("EditMasterPelquaID", "PQ2");
    click("BtnNew");
    type("EditUserID", "TWO");
    type("EditPassword", "pw-2");
    click("BtnSave");
    // One row after two saves shows that the second changed the row instead of adding another. The
    // query below has no condition and depends on that.
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_SETUP0"), 1);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT [VALUE] FROM E_SETUP0").asString(), QStringLiteral("PQ2"));
    // A screen opened later shows it.
    UserAdminOptions o;
    // A second form has empty widgets of its own, so the value it shows must have come from the
    // database.
    TFormPass again(db(), session(), prompt(), o);
    EXPECT_EQ(again.findChild<QLineEdit*>("EditMasterPelquaID")->text(), QStringLiteral("PQ2"));
}

// The reserved id is typed in lower case and still refused. Save stays enabled afterwards, which
// lets the user correct the entry without starting again.
TEST_P(FormPassTest, RefusedSaveKeepsTheRowBeingEntered)
{
    click("BtnNew");
    type("EditUserID", "master");
    type("EditPassword", "pw");
    click("BtnSave");
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Master ID denied !"));
    EXPECT_TRUE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS"), 0);
}

// The user is first created through the same screen, so the lookup loads a profile that the form
// itself has written.
TEST_P(FormPassTest, PickedUserIsEditedAndTheScreenCleansUpOnClose)
{
    click("BtnNew");
    type("EditUserID", "OLDU");
    type("EditPassword", "pw-1");
    click("BtnSave");
    picked = "OLDU";
    // This is a QToolButton, which the click helper cannot find because it asks for a QPushButton.
    child<QToolButton>("BtnLookup")->click();
    ASSERT_EQ(captions, QStringList{"ID / NAME"});
    // A loaded user's password is not shown and the box is locked; the save further down goes
    // through without one.
    EXPECT_TRUE(child<QLineEdit>("EditPassword")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("EditPassword")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>("BtnChangeID")->isEnabled());
    type("EditUserName", "Renamed");
    // Column 1 is the access tick, stored as ACCESS = false by the save.
    child<QTableWidget>("GridRights")->item(row("EMPLOYEE"), 1)->setCheckState(Qt::Unchecked);
    click("BtnSave");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'OLDU' AND PASS_NAME = 'Renamed'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'OLDU' AND MENU = 'EMPLOYEE' AND ACCESS = :F", {{"F", false}}), 1);

    // The key is taken while the form is open, and the count above zero comes first; otherwise
    // zero after closing could just mean that there were no work rows to remove.
    const QString key = form->service().workKey();
    EXPECT_GT(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K", {{"K", key}}), 0);
    form->reject();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K", {{"K", key}}), 0);
}

TEST_P(FormPassTest, OptionalUserFieldsPrinterAndEnterKey)
{
    // The F9 box is offered only in multi-company mode.
    EXPECT_TRUE(child<QCheckBox>("ChkEnableF9")->isHidden());
    // The company mode is set in the session before the form is built again, so the new form takes
    // it up while opening. The checks use isHidden because it reports an explicit hide even for a
    // form that was not shown.
    form.reset();
    session().MultiCompanyMode = true;
    UserAdminOptions o;
    o.printers = {"Plain", "LaserA", "LaserB"};
    // A position in the list above, counted from 0: 1 is LaserA, as checked below.
    o.defaultPrinter = 1;
    form = std::make_unique<TFormPass>(db(), session(), prompt(), o);
    form->show();
    EXPECT_FALSE(child<QCheckBox>("ChkEnableF9")->isHidden());
    EXPECT_FALSE(child<QCheckBox>("ChkIrasApi")->isHidden());
    EXPECT_TRUE(child<QLineEdit>("EditMappedUserid")->isHidden());

    // A new user starts on the default printer, which becomes the session's.
    click("BtnNew");
    EXPECT_EQ(child<QComboBox>("ComboPrinter")->currentText(), QStringLiteral("LaserA"));
    EXPECT_EQ(session().PrinterIndex, 1);
    EXPECT_EQ(session().PrinterName, QStringLiteral("LaserA"));
    // This box follows the record: hidden while the form is idle, offered once New is pressed, and
    // hidden again after the save.
    EXPECT_FALSE(child<QLineEdit>("EditMappedUserid")->isHidden());
    type("EditUserID", "abc");
    // While a new user is entered, Return only moves on to the name. With no record open the same
    // key loads a user, as shown near the end of this test.
    QTest::keyClick(child<QLineEdit>("EditUserID"), Qt::Key_Return);
    // Asks the form which child holds its focus, an answer that does not depend on the window
    // being active on the desktop.
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>("EditUserName"));
    type("EditPassword", "pw-9");
    child<QCheckBox>("ChkEnableF9")->setChecked(true);
    child<QCheckBox>("ChkIrasApi")->setChecked(true);
    type("EditMappedUserid", "mapx");
    type("EditPelquaID", "PQ7");
    child<QDateEdit>("DateDeactivated")->setDate(QDate(2024, 12, 31));
    QComboBox* printers = child<QComboBox>("ComboPrinter");
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand.
    printers->setCurrentIndex(2);
    emit printers->activated(2);
    EXPECT_EQ(session().PrinterName, QStringLiteral("LaserB"));
    click("BtnSave");
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shown().last().text.toStdString();
    // One query covers all the optional fields: abc and mapx arrive in upper case, ticks are
    // stored as T, and the printer is kept both as the index in text form, '2', and by its name.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'ABC' AND ENABLEDF9 = 'T' AND IRAS_API = 'T' AND MAP_USERID = 'MAPX' "
                    "AND PELQUA_ID = 'PQ7' AND PELQUA_DEACTIVATION_DATE = :D AND PRINTER = '2' AND PRINTERNAME = 'LaserB'",
                    {{"D", QDate(2024, 12, 31)}}),
              1);
    EXPECT_TRUE(child<QLineEdit>("EditMappedUserid")->isHidden());

    // Enter in the id box loads the user whose id it shows.
    child<QLineEdit>("EditUserID")->setText("ABC");
    child<QLineEdit>("EditUserID")->setFocus();
    // The id was set without keystrokes and no record is open, so Return loads ABC. Save being
    // enabled afterwards shows that the record is open for editing.
    QTest::keyClick(child<QLineEdit>("EditUserID"), Qt::Key_Return);
    EXPECT_TRUE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("EditMappedUserid")->text(), QStringLiteral("MAPX"));
    EXPECT_TRUE(child<QCheckBox>("ChkIrasApi")->isChecked());
    EXPECT_EQ(child<QDateEdit>("DateDeactivated")->date(), QDate(2024, 12, 31));
    click("BtnCancel");

    // Closing: a stored index beyond the printer list falls back on the default.
    db::Query::run(db(), "UPDATE PASS SET PRINTER = '7' WHERE ID = 'ABC'");
    // Closing applies the profile of the logged-on user, so ABC has to be that user. The list has
    // indexes 0 to 2, so the stored 7 matches none and the session ends on index 1, LaserA.
    session().UserId = "ABC";
    form->reject();
    EXPECT_EQ(session().PrinterIndex, 1);
    EXPECT_EQ(session().PrinterName, QStringLiteral("LaserA"));
}

// Four choices are made on the loaded user and only two open a profile: T for query access and Q
// for hidden wages.
TEST_P(FormPassTest, QueryChoicesOpenTheUsersQueryProfile)
{
    QStringList opened;
    // The flag tells which of the two profiles is meant; it is recorded as a suffix so that one
    // list shows the id, the kind and the order.
    form->openQueryProfile = [&](const QString& id, bool hideWage) {
        opened << id + (hideWage ? QStringLiteral("/CQUERY") : QStringLiteral("/PQUERY"));
    };
    QComboBox* query = child<QComboBox>("ComboQueryAccess");
    QComboBox* hide = child<QComboBox>("ComboHideWages");
    // Chooses by the value kept in the item's data, not by its caption, and emits activated by
    // hand because setCurrentIndex does not.
    const auto choose = [](QComboBox* box, const char* value) {
        const int i = box->findData(QLatin1String(value));
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    // A user being entered has no id yet: nothing opens.
    click("BtnNew");
    choose(query, "T");
    EXPECT_TRUE(opened.isEmpty());
    type("EditUserID", "QRY");
    type("EditPassword", "pw-5");
    // Set back to N before saving, since a user with query access T but no query lines is refused.
    choose(query, "N");
    click("BtnSave");
    ASSERT_TRUE(prompt().shown().isEmpty()) << prompt().shown().last().text.toStdString();
    picked = "QRY";
    child<QToolButton>("BtnLookup")->click();
    choose(query, "T");
    choose(query, "N");
    choose(hide, "Q");
    choose(hide, "T");
    EXPECT_EQ(opened, (QStringList{"QRY/PQUERY", "QRY/CQUERY"}));
}

VELTO_DB_TEST_SUITE(FormPassTest);

} // namespace
