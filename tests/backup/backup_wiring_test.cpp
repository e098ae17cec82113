// The maintenance screen's backup and restore from the company window,
// offscreen, through the real buttons, the real backup library loaded from
// the program's folder and its own dialog, on both engines.

#include "backup_snapshot.h"

#include "shell/company/company_fixture.h"

#include "shell/company/forms/TFormCompany.h"
#include "shell/users/forms/TFormPassword.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

class BackupWiringTest : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        backups_ = dir_.filePath(QStringLiteral("backups"));
        QDir().mkpath(backups_);
        ui::ScriptedPrompt quiet;
        createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), quiet);
    }

    // The program's folder is the test's folder: the library lies there
    // only when the test puts it there.
    void installLibrary()
    {
        const QString target = dir_.filePath(QStringLiteral("libZIPDLL.so"));
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTO_BACKUP_LIBRARY_FILE), target));
    }

    std::unique_ptr<shell::TFormCompany> makeWindow(ui::Prompt& prompt)
    {
        shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
        auto w = std::make_unique<shell::TFormCompany>(common::settings(), dir_.path(), services, prompt);
        list_.reset();
        w->show();
        return w;
    }

    // "Diagnostic ", then the button of the maintenance screen; the master
    // password is typed when asked and the library's dialog answered with
    // path (or cancelled when path is empty). Returns whether the library
    // asked.
    bool runMaintenance(shell::TFormCompany& w, const char* button, const QString& path)
    {
        bool libraryAsked = false;
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible())
                    continue;
                if (top->objectName() == QLatin1String("TFormBackupFile")) {
                    libraryAsked = true;
                    top->findChild<QLineEdit*>(QStringLiteral("EditPath"))->setText(path);
                    QTest::mouseClick(top->findChild<QPushButton*>(path.isEmpty() ? QStringLiteral("BtnCancel")
                                                                                  : QStringLiteral("BtnOK")),
                                      Qt::LeftButton);
                    return;
                }
                if (auto* pw = qobject_cast<shell::TFormPassword*>(top)) {
                    pw->oldPasswordEdit()->setText(QStringLiteral("master-pw"));
                    QTest::mouseClick(pw->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
                    return;
                }
            }
        });
        dialogs.start(10);
        std::function<void()> poll = [&] {
            QDialog* d = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->inherits("velto::dbupgrade::TFormDataMaintenance"))
                    d = qobject_cast<QDialog*>(top);
            if (!d) {
                QTimer::singleShot(10, poll);
                return;
            }
            QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            d->reject();
        };
        QTimer::singleShot(0, poll);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnDiagnostic")), Qt::LeftButton);
        return libraryAsked;
    }

    void changeCompany()
    {
        auto company = openCompany(QStringLiteral("ACME"));
        for (int i = 0; i < 60; ++i)
            db::Query::run(*company, QStringLiteral("INSERT INTO CODE (CODE, CATEGORY, %1) VALUES (:C, 'ZZ', 'later')").arg(company->dialect().quote(QStringLiteral("DESC"))),
                           {{QStringLiteral("C"), QStringLiteral("L%1").arg(i)}});
        db::Query::run(*company, QStringLiteral("UPDATE PAYPARA SET BACKUP_RESTORE = 'F'"));
        db::Query::run(*company, QStringLiteral("DELETE FROM CODE WHERE CATEGORY <> 'ZZ'"));
    }

    QString backups_;
};

TEST_P(BackupWiringTest, BackupThenRestoreFromTheMaintenanceScreenBringsBackTheCompany)
{
    installLibrary();
    const BackupSnapshot atBackup = takeBackupSnapshot(*openCompany(QStringLiteral("ACME")));
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    ASSERT_EQ(w->selectedCode(), QStringLiteral("ACME"));

    EXPECT_TRUE(runMaintenance(*w, "BitBtnBackup", backups_));
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Backup of company ACME completed."),
                                           QStringLiteral("backup date updated!")}));
    EXPECT_EQ(w->companyList()->find(QStringLiteral("ACME"))->backupDate, QDate::currentDate());
    const QStringList files = QDir(backups_).entryList({QStringLiteral("ACME_*.zip")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);

    changeCompany();
    ASSERT_FALSE(backupSnapshotDifferences(atBackup, takeBackupSnapshot(*openCompany(QStringLiteral("ACME")))).isEmpty());

    prompt.clear();
    prompt.answerYes(QStringLiteral("Warning! Please backup data before proceed, OK to proceed? "));
    prompt.answerYes(QStringLiteral("Warning! Are you sure to proceed? "));
    EXPECT_TRUE(runMaintenance(*w, "BitBtnRestore", QDir(backups_).filePath(files.first())));
    EXPECT_EQ(prompt.last(), QStringLiteral("Restore of company ACME completed."))
        << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("failed")));

    EXPECT_EQ(backupSnapshotDifferences(atBackup, takeBackupSnapshot(*openCompany(QStringLiteral("ACME")))),
              QStringList());
}

TEST_P(BackupWiringTest, CancelledBackupSaysNothingAndLeavesTheBackupDate)
{
    installLibrary();
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    EXPECT_TRUE(runMaintenance(*w, "BitBtnBackup", QString()));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->companyList()->find(QStringLiteral("ACME"))->backupDate.isValid());
    EXPECT_TRUE(QDir(backups_).entryList(QDir::Files).isEmpty());
}

TEST_P(BackupWiringTest, ErrorsOfTheLibraryAreShownAndTheCompanyIsUntouched)
{
    ui::ScriptedPrompt prompt;
    auto w = makeWindow(prompt);
    // No library in the program's folder.
    EXPECT_FALSE(runMaintenance(*w, "BitBtnBackup", backups_));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Backup failed: ZIPDLL Unable to load DLL")});

    installLibrary();
    prompt.clear();
    const QString missing = dir_.filePath(QStringLiteral("no-such-folder"));
    EXPECT_TRUE(runMaintenance(*w, "BitBtnBackup", missing));
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("Backup failed: The backup folder ") + missing + QStringLiteral(" does not exist.")});
    EXPECT_FALSE(w->companyList()->find(QStringLiteral("ACME"))->backupDate.isValid());

    // The master-password dialog raises a password minimum below 8 when it
    // shows: the company starts at 8, so only the restore could change it.
    db::Query::run(*openCompany(QStringLiteral("ACME")), QStringLiteral("UPDATE PAYPARA SET MIN_PASSWORD = 8"));
    const BackupSnapshot before = takeBackupSnapshot(*openCompany(QStringLiteral("ACME")));
    const QString corrupt = dir_.filePath(QStringLiteral("ACME_corrupt.zip"));
    {
        QFile f(corrupt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 but nothing after it");
    }
    prompt.clear();
    prompt.answerYes(QStringLiteral("Warning! Please backup data before proceed, OK to proceed? "));
    prompt.answerYes(QStringLiteral("Warning! Are you sure to proceed? "));
    EXPECT_TRUE(runMaintenance(*w, "BitBtnRestore", corrupt));
    EXPECT_TRUE(prompt.last().startsWith(QStringLiteral("Restore failed: The file ") + corrupt
                                         + QStringLiteral(" is not a backup that can be read: ")))
        << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(backupSnapshotDifferences(before, takeBackupSnapshot(*openCompany(QStringLiteral("ACME")))), QStringList());
}

VELTO_DB_TEST_SUITE(BackupWiringTest);

} // namespace
} // namespace velto::test
