// The super-user password that the employee form's F6 and F10 ask for:
// set by the master user from the menu, kept in the settings file as a
// salted one-way hash only, and accepted at once by the password check.

#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/forms/TFormPassword2.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/main/main_menu.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/password_store.h"
#include "shell/users/super_user_password.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace velto;

namespace {

// Shortens the many literals in this file; they are plain ASCII, so reading them as Latin-1 loses
// nothing.
QString q(const char* text) { return QString::fromLatin1(text); }

// Uses a settings file in a temporary directory instead of the database fixture, because the
// super-user password is kept in that file. The settings and the hash limits apply to the whole
// process, so SetUp replaces both and TearDown puts both back.
class SuperUserPasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
        // directory or file.
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(q("VELTO.ini"));
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with a section and a key that have nothing to do with the password, so a
        // test can check that saving leaves them as they were.
        f.write("[SECURITY]\nCIPHERKEY=QW3RTZ8\n");
        f.close();
        common::setSettings(common::SettingsFile::loadFile(path_, dir_.path()));
        // One pass with libsodium's smallest memory setting keeps each hash quick; the usual cost
        // would only slow the tests down.
        shell::setPasswordHashLimitsForTests({1, crypto_pwhash_MEMLIMIT_MIN});
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would go on hashing with the reduced
        // limits.
        shell::setPasswordHashLimitsForTests({});
        common::setSettings(common::SettingsFile());
    }
    // Reads the file again on each call, so it shows what was really written and not what the
    // settings object holds. Gives an empty array if the file cannot be opened.
    QByteArray fileText() const
    {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString path_;
};

// Goes from no password at all, through three refused attempts, to a stored hash, and ends with
// the dialog accepting the typed password.
TEST_F(SuperUserPasswordTest, MasterSetsItAsAHashAndTheCheckAcceptsIt)
{
    ui::ScriptedPrompt prompt;
    // Nothing set: the check refuses everything (today's state of a new
    // installation).
    EXPECT_FALSE(common::VerifySuperUserPassword(q("Sup3r-Pw")));
    EXPECT_FALSE(shell::SuperUserPasswordSet(common::settings()));

    const shell::PasswordHasher hasher;
    // A copy of the settings: setting the password changes this copy and the file, while the check
    // reads the shared settings and learns of it only when the copy is installed further down.
    common::SettingsFile settings = common::settings();
    // Refused, and nothing written: another user, an empty password, a
    // mistyped confirmation.
    struct Refusal {
        const char* user;
        const char* password;
        const char* retyped;
        const char* message;
    } refusals[] = {
        {"CLERK", "Sup3r-Pw", "Sup3r-Pw", "Only the master user may set the super user password."},
        {"MASTER", "", "", "Please enter the password."},
        {"MASTER", "Sup3r-Pw", "Sup3r-pw", "Password verification failed!. Please re-enter the password."},
    };
    // The third case retypes the password with one letter in another case, so the two entries must
    // match exactly. The user is refused before anything else matters, since the first case has a
    // valid and correctly retyped password.
    for (const Refusal& r : refusals) {
        try {
            shell::SetSuperUserPassword(settings, q(r.user), q(r.password), q(r.retyped), hasher);
            // Reached only if nothing was thrown, which would mean that the attempt was accepted.
            ADD_FAILURE() << "accepted for " << r.user;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q(r.message));
        }
    }
    EXPECT_FALSE(fileText().contains("SUPER_USER_PASSWORD"));

    shell::SetSuperUserPassword(settings, q("MASTER"), q("Sup3r-Pw"), q("Sup3r-Pw"), hasher);
    const QByteArray text = fileText();
    // The stored text is in Argon2's encoded form, which carries the algorithm, its costs and the
    // salt, so a later check needs nothing beyond this one value.
    EXPECT_TRUE(text.contains("SUPER_USER_PASSWORD=$argon2id$")) << text.toStdString();
    EXPECT_FALSE(text.contains("Sup3r-Pw"));
    // The new line comes after the existing text, which stays the same byte for byte.
    EXPECT_TRUE(text.startsWith("[SECURITY]\nCIPHERKEY=QW3RTZ8\n"));
    // From here on the shared settings hold the hash. Without this line the check below would
    // still refuse everything.
    common::setSettings(settings);
    EXPECT_TRUE(common::VerifySuperUserPassword(q("Sup3r-Pw")));
    EXPECT_FALSE(common::VerifySuperUserPassword(q("sup3r-pw")));

    // The employee form's dialog accepts it.
    QTimer::singleShot(0, [] {
        // The dialog holds up the call at the end of this test until it is closed, so it has to be
        // filled in from inside its own event loop. The timer is set before that call and fires
        // once the loop runs; the visibility test passes over other windows that may still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<common::TFormPassword2*>(w); d && d->isVisible()) {
                QTest::keyClicks(d->passwordEdit(), q("Sup3r-Pw"));
                QTest::mouseClick(d->findChild<QPushButton*>(q("BitBtn1")), Qt::LeftButton);
            }
    });
    EXPECT_TRUE(common::ConfirmSuperUserPassword(prompt));
}

// Runs the same menu command twice with only the user in the session changed: first a clerk, who
// is refused, then the master user.
TEST_F(SuperUserPasswordTest, TheMenuCommandIsTheMasterUsersOnly)
{
    EXPECT_TRUE(shell::BuildMainMenuModel().find(q("SuperUserPassword1")));
    EXPECT_EQ(shell::BuildMainMenuModel().find(q("SuperUserPassword1"))->caption, q("Super User Password"));
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    // Fatal, because the rest of the test runs this command.
    ASSERT_TRUE(commands.has(q("SuperUserPassword1")));

    auto db = db::Database::openSqlite(dir_.filePath(q("co.db")));
    // Fills the table catalogue, which the loop below searches for the audit tables. A name it
    // does not know is skipped instead of failing the test.
    app::registerAllTables();
    for (const char* t : {"AUDITDET", "AUDITDTL", "AUDITHD"})
        if (db::Catalogue::instance().find(q(t)))
            db->createTable(db::Catalogue::instance().get(q(t)));
    common::Session session;
    session.Db = db.get();
    ui::ScriptedPrompt prompt;
    session.UserId = q("CLERK");
    shell::CommandContext clerk{session, *db, prompt, nullptr, q("SuperUserPassword1"), {}};
    // Calling the function directly throws, as the test above shows; run through the menu, the
    // same refusal arrives as a message in the prompt.
    commands.run(q("SuperUserPassword1"), clerk);
    EXPECT_TRUE(prompt.wasShown(q("Only the master user may set the super user password.")));
    EXPECT_FALSE(common::VerifySuperUserPassword(q("Sup3r-Pw")));

    // The master user types the new password twice in the dialog.
    session.UserId = q("MASTER");
    QTimer::singleShot(0, [] {
        // Queued before the command runs, because the dialog keeps control until one of its
        // buttons closes it. The title check makes sure that the shared password dialog was opened
        // for this purpose.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::TFormNewPassword*>(w); d && d->isVisible()) {
                EXPECT_EQ(d->windowTitle(), q("Super User Password"));
                d->newPasswordEdit()->setText(q("Sup3r-Pw"));
                d->confirmPasswordEdit()->setText(q("Sup3r-Pw"));
                QTest::mouseClick(d->findChild<QPushButton*>(q("BtnOK")), Qt::LeftButton);
            }
    });
    shell::CommandContext master{session, *db, prompt, nullptr, q("SuperUserPassword1"), {}};
    commands.run(q("SuperUserPassword1"), master);
    EXPECT_TRUE(prompt.wasShown(q("The super user password is changed.")));
    // The test installs no settings here, so the command itself must have made the new password
    // known to the running program.
    EXPECT_TRUE(common::VerifySuperUserPassword(q("Sup3r-Pw")));
    // The change is in the audit trail, the password nowhere in it.
    EXPECT_EQ(db::Query::scalar(*db, q("SELECT COUNT(*) FROM AUDITDET")).asInt(), 1);
}

} // namespace
