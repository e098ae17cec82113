// The older build's users-and-rights screen: its rights catalogue keeps
// the survey row where it stands and offers no leave deduction report, a
// copied profile writes no audit lines, and the screen has the editable
// audit-trail choice, a twelve-month renewal limit, its own button texts
// and question, and none of the mapped-id and access-control controls.

#include "admin_fixture.h"

#include "editions/older/older_edition.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/user_admin.h"
#include "support/cramped_widgets.h"
#include "support/ui_wait.h"

#include <QComboBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace velto;
using namespace velto::shell;

namespace {

// Latin-1 maps each byte to one character, so the literals passed here must stay plain ASCII; a
// UTF-8 multi-byte letter would come out as several characters.
QString q(const char* text) { return QString::fromLatin1(text); }

// Holds one set of options without a variant; each test adds the variant to a copy, so the builds
// compared within one test start from the same settings and the same seeded catalogue.
class OlderUsersTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Saving a user must yield a PASSTBL right for this menu: the copy test changes SRC's
        // EMPLOYEE right and then looks for the same right under DST.
        db::Query::run(db(), q("INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                               "VALUES ('001', 10, 'Employee', 'EMPLOYEE', 'Y', 'Y')"));
        // The survey's menu under a category and number of its own.
        db::Query::run(db(), q("INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                               "VALUES ('009', 5, '- Survey', 'LabourMarketSurvey1', '', '')"));
        db::Query::run(db(), q("INSERT INTO SYSCONT (LOG, USERID, PASSWORD) VALUES ('ADMIN', 'SYSCON', 'x')"));
        options.maintenanceUserId = q("ZMAINT");
    }
    // Returns the screen already opened, so whatever open() changes in PASSDEF is in the database
    // when the caller counts rows. The variant goes into a local copy of the options and does not
    // carry over to the next screen.
    std::unique_ptr<UserAdmin> screen(const UserAdminVariant& variant)
    {
        UserAdminOptions o = options;
        o.variant = variant;
        auto s = std::make_unique<UserAdmin>(db(), session().userContext(), session().periodContext(), prompt(), o);
        s->open();
        return s;
    }
    void saveNewUser(UserAdmin& s, const QString& id)
    {
        common::EditedRecord p = s.newUser();
        s.save(p, id, q("secret-1"), q("Office printer"));
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text and must be a
    // literal from the test; the id is bound. Trimming keeps padding of a fixed-width column out
    // of the comparisons.
    QString passField(const QString& id, const char* col)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PASS WHERE ID = :I").arg(QLatin1String(col)), {{q("I"), id}})
            .asString()
            .trimmed();
    }
    UserAdminOptions options;
};

TEST_P(OlderUsersTest, RightsCatalogueOfEachBuild)
{
    // The survey starts as one row in category 009. The main build ends with one row and none in
    // 009; the older build keeps that row and gains the one at 004/100, hence 1 elsewhere and 2 in
    // all.
    const struct {
        const char* build;
        UserAdminVariant variant;
        qint64 surveyElsewhere;
        qint64 surveyRows;
        qint64 leaveDeduction;
    } cases[] = {
        {"main", UserAdminVariant{}, 0, 1, 1},
        {"older", editions::older::OlderUsersVariant(), 1, 2, 0},
    };
    for (const auto& c : cases) {
        // Each round must start from the same catalogue. The main round leaves a leave deduction
        // row and its own survey row behind, and without this delete the older round would count
        // the former as 1 instead of 0.
        db::Query::run(db(), q("DELETE FROM PASSDEF WHERE MENU IN ('LabourMarketSurvey1', 'mniLVDEDRPT')"));
        db::Query::run(db(), q("INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                               "VALUES ('009', 5, '- Survey', 'LabourMarketSurvey1', '', '')"));
        auto s = screen(c.variant);
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM PASSDEF WHERE MENU = 'LabourMarketSurvey1' AND CATEGORY = '009'")),
                  c.surveyElsewhere)
            << c.build;
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM PASSDEF WHERE MENU = 'LabourMarketSurvey1'")), c.surveyRows) << c.build;
        // Expected once in both rounds: the builds differ in what happens to the 009 row, not in
        // whether this one is present.
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM PASSDEF WHERE CATEGORY = '004' AND ITEMNO = 100 "
                          "AND DESCRIPTION = '- Labour Market Survey'")),
                  1)
            << c.build;
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM PASSDEF WHERE MENU = 'mniLVDEDRPT'")), c.leaveDeduction) << c.build;
        s->close(session().UserId);
    }
}

// The older copy takes the fields and rights, clears the lock and the
// failure count, and writes neither the copy's audit line nor the field
// and rights records; a source without query profiles leaves the
// target's own.
TEST_P(OlderUsersTest, CopyProfileWritesNoAuditLines)
{
    auto s = screen(editions::older::OlderUsersVariant());
    saveNewUser(*s, q("SRC"));
    saveNewUser(*s, q("DST"));
    db::Query::run(db(), q("UPDATE PASS SET VIEWDATA = 'T', LOCK_BASIC = 'T' WHERE ID = 'SRC'"));
    // DST starts locked with three failures, so the false and the 0 checked below can only come
    // from the copy.
    db::Query::run(db(), q("UPDATE PASS SET LOCKED = :T, ACCESSNUM = 3 WHERE ID = 'DST'"), {{q("T"), true}});
    db::Query::run(db(), q("UPDATE PASSTBL SET ACCESS = :F, WRITE_MODE = 'N' WHERE ID = 'SRC' AND MENU = 'EMPLOYEE'"),
                   {{q("F"), false}});
    // Counted after both users are saved and directly before the copy, so rows written by those
    // saves do not matter; only an increase caused by the copy fails the test.
    const qint64 auditBefore = count(q("SELECT COUNT(*) FROM USERAUDIT"));
    const qint64 actionsBefore = count(q("SELECT COUNT(*) FROM AUDITDET"));

    s->copyProfile(q("SRC"), q("DST"));
    EXPECT_EQ(prompt().last(), q("Copy profile completed.!"));
    EXPECT_EQ(passField(q("DST"), "VIEWDATA"), q("T"));
    EXPECT_EQ(passField(q("DST"), "LOCK_BASIC"), q("T"));
    EXPECT_EQ(passField(q("DST"), "APPLYPWD"), q("F"));
    EXPECT_FALSE(db::Query::scalar(db(), q("SELECT LOCKED FROM PASS WHERE ID = 'DST'")).asBool());
    EXPECT_EQ(count(q("SELECT ACCESSNUM FROM PASS WHERE ID = 'DST'")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'DST' AND MENU = 'EMPLOYEE' AND ACCESS = :F AND WRITE_MODE = 'N'"),
                    {{q("F"), false}}),
              1);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PQUERY WHERE CODE = 'DST'")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT")), auditBefore);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM AUDITDET")), actionsBefore);
}

// The older screen, offscreen through its widgets.
TEST_P(OlderUsersTest, OlderScreenLayoutAndAuditTrailChoice)
{
    UserAdminOptions o = options;
    o.variant = editions::older::OlderUsersVariant();
    TFormPass form(db(), session(), prompt(), o);
    QStringList captions;
    // Stands in for the user picker: it records the caption and returns no user. It must be set
    // before the copy button is clicked.
    form.pickUser = [&captions](const QString& caption) -> std::optional<QString> {
        captions << caption;
        return std::nullopt;
    };
    // Gives null for a name the form does not have, which is how the checks below tell a control
    // that was not created from one that is only hidden.
    auto child = [&form](const char* name) { return form.findChild<QWidget*>(QLatin1String(name)); };
    // Children of an unshown window report themselves invisible, so without this the isVisible
    // checks would pass for any layout.
    form.show();
    ASSERT_NE(child("ComboAudit"), nullptr);
    EXPECT_FALSE(child("ComboAudit")->isEnabled());
    EXPECT_EQ(child("EditPelquaID"), nullptr);
    EXPECT_EQ(child("PageMasterSetup"), nullptr);
    EXPECT_FALSE(child("EditMappedUserid")->isVisible());
    EXPECT_EQ(qobject_cast<QPushButton*>(child("BtnCopyProfile"))->text(), q("&Copy Profile"));
    // In a button text "&&" stands for one visible ampersand, while a single "&" marks the
    // shortcut letter; text() returns the raw string with both.
    EXPECT_EQ(qobject_cast<QPushButton*>(child("BtnTransfer"))->text(), q("Transfer User ID && Password"));
    auto* renew = qobject_cast<QSpinBox*>(child("SpinRenew"));
    EXPECT_EQ(renew->maximum(), 12);

    QTest::mouseClick(qobject_cast<QPushButton*>(child("BtnNew")), Qt::LeftButton);
    auto* audit = qobject_cast<QComboBox*>(child("ComboAudit"));
    EXPECT_TRUE(audit->isEnabled());
    // A new profile's audit trail is on.
    EXPECT_EQ(audit->currentData().toString(), q("T"));
    EXPECT_FALSE(child("EditMappedUserid")->isVisible());
    // QSpinBox cuts a value above its maximum down to it, so 13 becomes 12, and 12 is what the
    // save must store in RENEW_PERIOD.
    renew->setValue(13);
    EXPECT_EQ(renew->value(), 12);
    QTest::keyClicks(qobject_cast<QLineEdit*>(child("EditUserID")), q("OLDB"));
    QTest::keyClicks(qobject_cast<QLineEdit*>(child("EditUserName")), q("Older User"));
    QTest::keyClicks(qobject_cast<QLineEdit*>(child("EditPassword")), q("pw-1234"));
    // Chosen by stored data, not by shown text. "N" differs from the new profile's "T", so finding
    // it in PASS proves that the choice was saved.
    audit->setCurrentIndex(audit->findData(q("N")));
    QTest::mouseClick(qobject_cast<QPushButton*>(child("BtnSave")), Qt::LeftButton);
    EXPECT_EQ(passField(q("OLDB"), "AUDIT"), q("N"));
    EXPECT_EQ(count(q("SELECT RENEW_PERIOD FROM PASS WHERE ID = 'OLDB'")), 12);

    // The saved user again, then the copy.
    auto* id = qobject_cast<QLineEdit*>(child("EditUserID"));
    id->setText(q("OLDB"));
    id->setFocus();
    // Setting the text alone does not enter the id; the Return key does, and the form then loads
    // the saved user.
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_TRUE(audit->isEnabled());
    EXPECT_EQ(audit->currentData().toString(), q("N"));
    // The question is asked while the click is being handled, so the answer has to be ready
    // beforehand.
    prompt().answerYes(q("Copy Menu profile shall overwrites the current user setting?"));
    QTest::mouseClick(qobject_cast<QPushButton*>(child("BtnCopyProfile")), Qt::LeftButton);
    // The source user's picker keeps its own caption.
    EXPECT_EQ(captions, QStringList{QString()});
}

// The program's users command opens the form through the edition: the
// older screen, at the size it opens at, every page readable.
TEST_P(OlderUsersTest, EditionOpensTheOlderScreen)
{
    QStringList faults;
    // These starting values fail the checks at the end if the callback never runs; the empty fault
    // list alone would pass.
    bool audit = false;
    int renewMax = 0;
    // Armed before the form is opened, since the form can only be examined while it is on screen.
    // The findings leave through the captured variables.
    test::whenShown([] { return test::shownTopLevel<TFormPass>() != nullptr; }, [&] {
        TFormPass* form = test::shownTopLevel<TFormPass>();
        audit = form->findChild<QComboBox*>(q("ComboAudit")) != nullptr;
        renewMax = form->findChild<QSpinBox*>(q("SpinRenew"))->maximum();
        auto* tabs = form->findChild<QTabWidget*>(q("PageControl"));
        for (int i = 0; i < tabs->count(); ++i) {
            // A page has to be the current one for its widgets to be shown and laid out, so each
            // is selected before it is measured.
            tabs->setCurrentIndex(i);
            faults << test::crampedWidgets(form);
        }
        // Closes the form so that runUsersForm can return to the test.
        form->reject();
    });
    // The options carry no variant here, so the audit choice and the limit of 12 must come from
    // the edition itself.
    editions::UsersFormRequest request{db(), session(), prompt(), options, nullptr};
    editions::OlderEdition().runUsersForm(request);
    EXPECT_TRUE(audit);
    EXPECT_EQ(renewMax, 12);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(q("\n")).toStdString();
}

} // namespace

VELTO_DB_TEST_SUITE(OlderUsersTest);
