#include "platform/ui/scripted_prompt.h"
#include "shell/users/forms/TFormPassword.h"
#include "shell/logon/login_fixture.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace velto;
using velto::shell::PasswordTarget;
using velto::shell::TFormPassword;
using velto::ui::ScriptedPrompt;

namespace {

class PasswordDialog : public velto::test::LoginDbTest {
protected:
    qint64 ridOf(const QString& id)
    {
        return velto::db::Query::scalar(db(), QStringLiteral("SELECT RID FROM PASS WHERE ID = :I"),
                                        {{QStringLiteral("I"), id}})
            .asInt();
    }
};

TEST_P(PasswordDialog, MinimumLengthIsRaisedToEightButSixIsAccepted)
{
    velto::db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET MIN_PASSWORD = 6"));
    User u{QStringLiteral("MINNIE"), QStringLiteral("before1")};
    u.renewPeriod = 0;
    addUser(u);
    ScriptedPrompt prompt;
    TFormPassword dlg(db());
    dlg.setChangeMode(true);
    dlg.setUserFlag(true);
    dlg.setTarget(PasswordTarget::user(ridOf(QStringLiteral("MINNIE"))));
    dlg.setSession(&session());
    dlg.show();
    EXPECT_EQ(velto::db::Query::scalar(db(), QStringLiteral("SELECT MIN_PASSWORD FROM PAYPARA")).asInt(), 8);
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("LabelNew"))->text(), QStringLiteral("New Password (Min 8 Digits)"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("LabelConfirm"))->text(),
              QStringLiteral("Confirm Password (Min 8 Digits)"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Change Password"));

    // Too short: refused, the dialog stays.
    type(dlg.oldPasswordEdit(), QStringLiteral("before1"));
    type(dlg.newPasswordEdit(), QStringLiteral("abc12"));
    type(dlg.confirmPasswordEdit(), QStringLiteral("abc12"));
    click(&dlg, "BtnOK");
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Please input Password with Minimum 6 digits!")));
    EXPECT_TRUE(dlg.isVisible());

    type(dlg.newPasswordEdit(), QStringLiteral("abc123"));
    type(dlg.confirmPasswordEdit(), QStringLiteral("abc123"));
    click(&dlg, "BtnOK");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);   // change mode always ends with No
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("User password has been changed ")));
    EXPECT_TRUE(shell::VerifyStoredPassword(passValue(QStringLiteral("MINNIE"), "PASSWORD"), QStringLiteral("abc123"), QString()));
    EXPECT_EQ(passValue(QStringLiteral("MINNIE"), "APPLYPWD"), QStringLiteral("T"));
    EXPECT_EQ(session().LogonPassword, QStringLiteral("abc123"));
    EXPECT_EQ(dlg.newPassword(), QStringLiteral("abc123"));
}

TEST_P(PasswordDialog, WrongOldPasswordOrMismatchChangesNothing)
{
    addUser({QStringLiteral("KEEP"), QStringLiteral("keep-me1")});
    const QString before = passValue(QStringLiteral("KEEP"), "PASSWORD");
    for (const auto& [oldPw, newPw, confirm] :
         {std::tuple{"wrong-old", "newpass1", "newpass1"}, std::tuple{"keep-me1", "newpass1", "newpass2"}}) {
        ScriptedPrompt prompt;
        TFormPassword dlg(db());
        dlg.setChangeMode(true);
        dlg.setTarget(PasswordTarget::user(ridOf(QStringLiteral("KEEP"))));
        dlg.show();
        type(dlg.oldPasswordEdit(), QLatin1String(oldPw));
        type(dlg.newPasswordEdit(), QLatin1String(newPw));
        type(dlg.confirmPasswordEdit(), QLatin1String(confirm));
        click(&dlg, "BtnOK");
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(prompt.wasShown(QStringLiteral("User password has been changed ")));
        EXPECT_EQ(passValue(QStringLiteral("KEEP"), "PASSWORD"), before);
    }
}

TEST_P(PasswordDialog, MasterChangeWritesEveryYear)
{
    ScriptedPrompt prompt;
    TFormPassword dlg(db());
    dlg.setChangeMode(true);
    dlg.setUserFlag(false);
    dlg.setTarget(PasswordTarget::master());
    dlg.setSession(&session());
    dlg.show();
    type(dlg.oldPasswordEdit(), QStringLiteral("master-pw"));
    type(dlg.newPasswordEdit(), QStringLiteral("new-master"));
    type(dlg.confirmPasswordEdit(), QStringLiteral("new-master"));
    click(&dlg, "BtnOK");
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Master password has been changed ")));
    velto::db::Query q(db(), QStringLiteral("SELECT MASTER FROM PAYPARA1"));
    int rows = 0;
    for (q.open(); !q.eof(); q.next(), ++rows) {
        EXPECT_TRUE(shell::VerifyStoredPassword(q.text(QStringLiteral("MASTER")), QStringLiteral("new-master"), QString()));
        EXPECT_FALSE(q.text(QStringLiteral("MASTER")).contains(QStringLiteral("new-master")));
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(session().LogonPassword, QStringLiteral("new-master"));
}

TEST_P(PasswordDialog, VerificationMode)
{
    auto verify = [&](const QStringList& tries) {
        TFormPassword dlg(db());
        dlg.setChangeMode(false);
        dlg.setUserFlag(false);
        dlg.setTarget(PasswordTarget::master());
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Master Password Dialog"));
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("LabelOld"))->text(), QStringLiteral("Master Password "));
        EXPECT_FALSE(dlg.newPasswordEdit()->isVisible());
        for (const QString& t : tries) {
            if (!dlg.isVisible())
                break;
            type(dlg.oldPasswordEdit(), t);
            click(&dlg, "BtnOK");
        }
        EXPECT_FALSE(dlg.isVisible());
        return dlg.result();
    };
    for (const char* good : {"master-pw", "maint-pw", "alt-pw1"}) {
        ScriptedPrompt prompt;
        EXPECT_EQ(verify({QLatin1String(good)}), QDialog::Accepted) << good;
    }
    ScriptedPrompt prompt;
    EXPECT_EQ(verify({QStringLiteral("bad1"), QStringLiteral("bad2"), QStringLiteral("bad3")}), QDialog::Rejected);
    EXPECT_EQ(prompt.texts().count(QStringLiteral("Invalid Password !")), 3);
    // The second try may still be right.
    ScriptedPrompt again;
    EXPECT_EQ(verify({QStringLiteral("bad1"), QStringLiteral("master-pw")}), QDialog::Accepted);
}

TEST_P(PasswordDialog, SystemControlPasswordAndTheExitChecks)
{
    addSysCont(QStringLiteral("ADMIN"), QStringLiteral("SYSCON"), QStringLiteral("admin-pw1"));
    const qint64 rid = velto::db::Query::scalar(db(), QStringLiteral("SELECT RID FROM SYSCONT")).asInt();
    ScriptedPrompt prompt;
    TFormPassword dlg(db());
    dlg.setChangeMode(true);
    dlg.setTarget(PasswordTarget::systemControl(rid));
    dlg.show();
    QApplication::setActiveWindow(&dlg);

    // Leaving the old box with a wrong password, and the confirm box with
    // another text than the new one, tell the user at once.
    dlg.oldPasswordEdit()->setFocus();
    type(dlg.oldPasswordEdit(), QStringLiteral("admin-xx"));
    QTest::keyClick(dlg.oldPasswordEdit(), Qt::Key_Tab);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Invalid Password !")});
    type(dlg.newPasswordEdit(), QStringLiteral("admin-pw2"));
    QTest::keyClick(dlg.newPasswordEdit(), Qt::Key_Tab);
    type(dlg.confirmPasswordEdit(), QStringLiteral("admin-pw3"));
    QTest::keyClick(dlg.confirmPasswordEdit(), Qt::Key_Tab);
    EXPECT_EQ(prompt.last(), QStringLiteral("Password mismatch, please re-enter "));

    type(dlg.oldPasswordEdit(), QStringLiteral("admin-pw1"));
    type(dlg.confirmPasswordEdit(), QStringLiteral("admin-pw2"));
    prompt.clear();
    click(&dlg, "BtnOK");
    EXPECT_EQ(prompt.last(), QStringLiteral("User password has been changed "));
    const QString stored =
        velto::db::Query::scalar(db(), QStringLiteral("SELECT PASSWORD FROM SYSCONT")).asString();
    EXPECT_TRUE(shell::VerifyStoredPassword(stored, QStringLiteral("admin-pw2"), QString()));
    EXPECT_FALSE(shell::VerifyStoredPassword(stored, QStringLiteral("admin-pw1"), QString()));
}

VELTO_DB_TEST_SUITE(PasswordDialog);

} // namespace
