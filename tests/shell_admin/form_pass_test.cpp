#include "admin_fixture.h"
#include "common_services/qt_print.h"
#include "shell/TFormPass.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace velto;
using namespace velto::shell;

namespace {

class FormPassTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        db::Query::run(db(), "INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                             "VALUES ('001', 10, 'Employee', 'EMPLOYEE', 'Y', 'Y')");
        UserAdminOptions o;
        o.maintenanceUserId = "ZMAINT";
        form = std::make_unique<TFormPass>(db(), session(), prompt(), o);
        form->pickUser = [this](const QString& caption) -> std::optional<QString> {
            captions << caption;
            return picked;
        };
    }
    void TearDown() override
    {
        form.reset();
        AdminDbTest::TearDown();
    }

    template <class T> T* child(const char* name)
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void type(const char* name, const QString& text)
    {
        QLineEdit* e = child<QLineEdit>(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    int row(const QString& menu)
    {
        QTableWidget* g = child<QTableWidget>("GridRights");
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->data(Qt::UserRole).toString() == menu)
                return r;
        return -1;
    }

    std::unique_ptr<TFormPass> form;
    std::optional<QString> picked;
    QStringList captions;
};

TEST_P(FormPassTest, NewUserThroughTheScreen)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Password Setup"));
    EXPECT_FALSE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_FALSE(child<QTableWidget>("GridRights")->isEnabled());
    click("BtnNew");
    EXPECT_TRUE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("EditUserID")->isReadOnly());
    type("EditUserID", "newf");
    EXPECT_EQ(child<QLineEdit>("EditUserID")->text(), QStringLiteral("NEWF"));
    type("EditUserName", "New Form User");
    type("EditPassword", "pw-1234");
    EXPECT_EQ(child<QLineEdit>("EditPassword")->echoMode(), QLineEdit::Password);
    // A new user's grid holds every right.
    QTableWidget* g = child<QTableWidget>("GridRights");
    ASSERT_GE(row("EMPLOYEE"), 0);
    EXPECT_EQ(g->item(row("EMPLOYEE"), 1)->checkState(), Qt::Checked);
    EXPECT_EQ(g->item(row("EMPLOYEE"), 3)->checkState(), Qt::Checked);
    EXPECT_EQ(g->item(row("JOBCREDIT"), 2)->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());
    // Take the delete right away before saving.
    g->item(row("EMPLOYEE"), 3)->setCheckState(Qt::Unchecked);
    click("BtnSave");
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shown().last().text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'NEWF' AND PASS_NAME = 'New Form User'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'NEWF' AND MENU = 'EMPLOYEE' AND DELETE_MODE = 'N' "
                    "AND WRITE_MODE = 'Y'"), 1);
    EXPECT_FALSE(child<QPushButton>("BtnSave")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("EditUserID")->text().isEmpty());
}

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
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_SETUP0"), 1);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT [VALUE] FROM E_SETUP0").asString(), QStringLiteral("PQ2"));
    // A screen opened later shows it.
    UserAdminOptions o;
    TFormPass again(db(), session(), prompt(), o);
    EXPECT_EQ(again.findChild<QLineEdit*>("EditMasterPelquaID")->text(), QStringLiteral("PQ2"));
}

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

TEST_P(FormPassTest, PickedUserIsEditedAndTheScreenCleansUpOnClose)
{
    click("BtnNew");
    type("EditUserID", "OLDU");
    type("EditPassword", "pw-1");
    click("BtnSave");
    picked = "OLDU";
    child<QToolButton>("BtnLookup")->click();
    ASSERT_EQ(captions, QStringList{"ID / NAME"});
    EXPECT_TRUE(child<QLineEdit>("EditPassword")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("EditPassword")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>("BtnChangeID")->isEnabled());
    type("EditUserName", "Renamed");
    child<QTableWidget>("GridRights")->item(row("EMPLOYEE"), 1)->setCheckState(Qt::Unchecked);
    click("BtnSave");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'OLDU' AND PASS_NAME = 'Renamed'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'OLDU' AND MENU = 'EMPLOYEE' AND ACCESS = :F", {{"F", false}}), 1);

    const QString key = form->service().workKey();
    EXPECT_GT(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K", {{"K", key}}), 0);
    form->reject();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K", {{"K", key}}), 0);
}

VELTO_DB_TEST_SUITE(FormPassTest);

} // namespace
