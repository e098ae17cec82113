#include "common/forms/form_editing.h"
#include "common/session/menu_access.h"
#include "common/session/settings_file.h"
#include "platform/db/table.h"
#include "common/sql/users_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velto::common;

namespace {

class MenuAccess : public velto::test::UsersDbTest {
protected:
    bool check(const char* menu, const char* mode, const char* user = "U1")
    {
        return CheckMenuAccess(db(), false, QStringLiteral("Employee"), QLatin1String(menu), QLatin1String(mode),
                               QLatin1String(user));
    }
};

TEST_P(MenuAccess, WriteAndDeleteRights)
{
    addRight(QStringLiteral("U1"), QStringLiteral("Empty1"), true, QString(), QString());
    addRight(QStringLiteral("U1"), QStringLiteral("Yes1"), true, QStringLiteral("Y"), QStringLiteral("Y"));
    addRight(QStringLiteral("U1"), QStringLiteral("No1"), false, QStringLiteral("N"), QStringLiteral("N"));
    addRight(QStringLiteral("U1"), QStringLiteral("Odd1"), true, QStringLiteral("y"), QStringLiteral("X"));
    addRight(QStringLiteral("U1"), QStringLiteral("WriteOnly1"), true, QStringLiteral("Y"), QStringLiteral("N"));

    struct Case {
        const char* menu;
        const char* mode;
        bool expected;
    };
    const Case cases[] = {
        {"NoRow1", "W", true},  {"NoRow1", "D", true},     {"Empty1", "W", true},      {"Empty1", "D", true},
        {"Yes1", "W", true},    {"Yes1", "D", true},       {"No1", "W", false},        {"No1", "D", false},
        {"Odd1", "W", false},   {"Odd1", "D", false},      {"WriteOnly1", "W", true},  {"WriteOnly1", "D", false},
        {"No1", "R", true},     {"No1", "", true},         {"No1", "X", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.menu, c.mode), c.expected) << c.menu << " " << c.mode;
    // Another user's rows do not apply.
    EXPECT_TRUE(check("No1", "W", "U2"));

    try {
        CheckMenuAccess(db(), true, QStringLiteral("Employee"), QStringLiteral("No1"), QStringLiteral("W"), QStringLiteral("U1"));
        FAIL() << "no error";
    } catch (const AccessDenied& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Employee Write Access Denied!"));
    }
    try {
        CheckMenuAccess(db(), true, QStringLiteral("Code"), QStringLiteral("WriteOnly1"), QStringLiteral("D"), QStringLiteral("U1"));
        FAIL() << "no error";
    } catch (const AccessDenied& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Code Delete Access Denied!"));
    }
}

TEST_P(MenuAccess, ReadRight)
{
    addRight(QStringLiteral("U1"), QStringLiteral("Granted1"), true, QString(), QString());
    addRight(QStringLiteral("U1"), QStringLiteral("Refused1"), false, QString(), QString());
    addRight(QStringLiteral("U1"), QStringLiteral("Discipline2"), true, QString(), QString());
    addRight(QStringLiteral("U2"), QStringLiteral("Discipline1"), false, QString(), QString());
    addRight(QStringLiteral("U2"), QStringLiteral("Discipline2"), true, QString(), QString());
    const QString maint = QStringLiteral("ZMAINT");
    auto read = [&](const char* menu, const char* user) {
        return CheckTableReadRight(db(), QLatin1String(menu), QLatin1String(user), QStringLiteral("N"),
                                   QStringLiteral("Label"), maint);
    };
    EXPECT_TRUE(read("Granted1", "U1"));
    EXPECT_FALSE(read("Refused1", "U1"));
    EXPECT_FALSE(read("Missing1", "U1"));
    EXPECT_TRUE(read("Missing1", "MASTER"));
    EXPECT_TRUE(read("Missing1", "ZMAINT"));
    // The Discipline1 fallback: only when the Discipline1 row is missing.
    EXPECT_TRUE(read("Discipline1", "U1"));
    EXPECT_FALSE(read("Discipline1", "U2"));
    EXPECT_FALSE(read("Discipline2", "U3"));
    // An empty maintenance id grants nothing to an empty user id.
    EXPECT_FALSE(CheckTableReadRight(db(), QStringLiteral("Missing1"), QString(), QStringLiteral("N"),
                                     QStringLiteral("Label"), QString()));
    try {
        CheckTableReadRight(db(), QStringLiteral("Refused1"), QStringLiteral("U1"), QStringLiteral("Y"),
                            QStringLiteral("Discipline"), maint);
        FAIL() << "no error";
    } catch (const AccessDenied& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The Table : Discipline is not being granted with Read rights!. Menu ID:Refused1"));
    }
}

TEST_P(MenuAccess, RightsAudit)
{
    velto::db::Table audit(db(), QStringLiteral("USERAUDIT"));
    audit.open();
    RightsWorkRow work;
    work.description = QStringLiteral("-Employee Master");
    work.access = false;
    work.writeMode = QStringLiteral("N");
    work.deleteMode = QStringLiteral("Y");
    work.writeFlag = QStringLiteral("N");   // write right not offered: not audited
    work.deleteFlag = QStringLiteral("Y");
    RightsRow before;
    before.access = true;
    before.writeMode = QStringLiteral("Y");
    before.deleteMode = QStringLiteral("Y");
    AuditAccessRights(audit, QStringLiteral("ADMIN1"), QStringLiteral("U1"), QStringLiteral("Security Access menu"), work,
                      before);

    velto::db::Query q(db(), QStringLiteral("SELECT * FROM USERAUDIT ORDER BY ID"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("OPERATION")), QStringLiteral("EDIT"));
    EXPECT_EQ(q.text(QStringLiteral("USERID")), QStringLiteral("ADMIN1"));
    EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("U1"));
    EXPECT_EQ(q.text(QStringLiteral("TABLE_NAME")), QStringLiteral("Security Access menu"));
    EXPECT_EQ(q.text(QStringLiteral("FIELD_NAME")), QStringLiteral("-Employee Master [ READ_MODE]"));
    EXPECT_EQ(q.text(QStringLiteral("OLD_VALUE")), QStringLiteral("Y"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("N"));
    EXPECT_EQ(q.text(QStringLiteral("SALARY_FIELD")), QStringLiteral("X"));
    EXPECT_EQ(q.text(QStringLiteral("HR_CHECKED")), QStringLiteral("F"));
    EXPECT_EQ(q.date(QStringLiteral("CREATION_DATE")), QDate::currentDate());
    EXPECT_FALSE(q.next());

    // A new row with the delete right changed: "NEW".
    before.inserting = true;
    work.access = true;
    work.deleteMode = QStringLiteral("N");
    AuditAccessRights(audit, QStringLiteral("ADMIN1"), QStringLiteral("U1"), QStringLiteral("Security Access menu"), work,
                      before);
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM USERAUDIT WHERE OPERATION = 'NEW'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("FIELD_NAME")), QStringLiteral("-Employee Master [DELETE_MODE]"));
    EXPECT_EQ(q.text(QStringLiteral("OLD_VALUE")), QStringLiteral("Y"));
    EXPECT_EQ(q.text(QStringLiteral("NEW_VALUE")), QStringLiteral("N"));
    EXPECT_FALSE(q.next());
}

VELTO_DB_TEST_SUITE(MenuAccess);

TEST(SetFormEditable, SwitchesDataEntryControlsOnly)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    auto* date = new QDateEdit(&form);
    auto* box = new QCheckBox(&form);
    auto* tool = new QToolButton(&form);
    auto* push = new QPushButton(&form);
    auto* grid = new QTableWidget(2, 2, &form);
    SetFormEditable(&form, false);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(date),
                       static_cast<QWidget*>(box), static_cast<QWidget*>(tool)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(push->isEnabled());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    SetFormEditable(&form, true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(date->isEnabled());
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
