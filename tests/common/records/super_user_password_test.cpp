// The super-user password confirmation.
#include "common/forms/TFormPassword2.h"
#include "common/session/settings_file.h"
#include "platform/ui/scripted_prompt.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sodium.h>

namespace velto::test {
namespace {

// Each test runs against an ini file in a temporary folder whose SUPER_USER_PASSWORD is a
// libsodium hash of the password, not its plain text.
class SuperUserPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        char hash[crypto_pwhash_STRBYTES];
        const QByteArray pw("Sup3r!pw");
        // One pass and the least memory keep the hash quick to make. The resulting string carries
        // its own salt and cost, so checking a password against it needs no other parameters.
        ASSERT_EQ(crypto_pwhash_str(hash, pw.constData(), pw.size(), 1, crypto_pwhash_MEMLIMIT_MIN), 0);
        QFile ini(dir_.filePath(QStringLiteral("VELTO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[SECURITY]\nSUPER_USER_PASSWORD=") + hash + "\n");
        ini.close();
        common::setSettings(common::SettingsFile::loadFile(ini.fileName(), dir_.path()));
    }
    // The installed settings outlive a single test, so empty ones are put back before the next one
    // starts.
    void TearDown() override { common::setSettings(common::SettingsFile()); }

    // The timer is queued before the call because the call does not return until the dialog is
    // closed; the typing then runs from the dialog's own event loop. The label text is copied out
    // before the click, while the dialog is still there to be read.
    bool confirm(const QString& typed, ui::Prompt& prompt, const QString& warning, QString* shownWarning)
    {
        QTimer::singleShot(0, [=] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<common::TFormPassword2*>(w);
                if (!d || !d->isVisible())
                    continue;
                *shownWarning = d->findChild<QLabel*>(QStringLiteral("Label1"))->text();
                QTest::keyClicks(d->passwordEdit(), typed);
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            }
        });
        return common::ConfirmSuperUserPassword(prompt, warning);
    }

    QTemporaryDir dir_;
};

TEST_F(SuperUserPassword, AcceptsOnlyTheHashedSetting)
{
    ui::ScriptedPrompt prompt;
    QString warning;
    EXPECT_TRUE(confirm(QStringLiteral("Sup3r!pw"), prompt, QString(), &warning));
    EXPECT_EQ(warning, QStringLiteral("Warning. The records will be permanently deleted \r\nif you decide to proceed it."));
    EXPECT_TRUE(prompt.texts().isEmpty());

    // One letter differs in case, which is enough to miss the hash; this refusal also leaves a
    // message in the prompt.
    EXPECT_FALSE(confirm(QStringLiteral("sup3r!pw"), prompt, QStringLiteral("Delete all leave records?"), &warning));
    EXPECT_EQ(warning, QStringLiteral("Delete all leave records?"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Invalid Password!")});

    // Twelve characters at most: a longer typing is cut and refused.
    prompt.clear();
    EXPECT_FALSE(confirm(QStringLiteral("Sup3r!pwXXXXXX"), prompt, QString(), &warning));
    EXPECT_FALSE(common::VerifySuperUserPassword(QString()));
    // With no stored hash even the right password is refused.
    common::setSettings(common::SettingsFile());
    EXPECT_FALSE(common::VerifySuperUserPassword(QStringLiteral("Sup3r!pw")));
}

} // namespace
} // namespace velto::test
