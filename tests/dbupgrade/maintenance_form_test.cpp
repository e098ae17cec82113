// The maintenance screen and the archive form, offscreen through their
// widgets.

#include "upgrade_fixture.h"

#include "dbupgrade/forms/TFormDataMaintenance.h"
#include "dbupgrade/forms/TFormUpdate.h"
#include "dbupgrade/forms/TFormZip2.h"
#include "dbupgrade/schema_primitives.h"

#include <QLabel>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <zip.h>

namespace velto::test {
namespace {

using namespace dbupgrade;

// Answers the screen's questions from its flags and records the calls in order, so that a test can
// compare a whole sequence. companyDatabase() and payrollAccessNo() leave no trace in calls.
// company must be set before the first use, since companyDatabase() dereferences it.
struct FakeHost : MaintenanceHost {
    db::Database* company = nullptr;
    bool passwordOk = true;
    bool confirmOk = true;
    // "0" or empty means that nobody is logged on; "2" makes a restore stop.
    QString accessNo;
    QStringList calls;
    db::Database& companyDatabase() override { return *company; }
    bool askMasterPassword() override { calls << QStringLiteral("password"); return passwordOk; }
    bool confirmWithMasterPassword(const QString& denied) override
    {
        calls << QStringLiteral("confirm:") + denied;
        return confirmOk;
    }
    void closeCompanyConnection() override { calls << QStringLiteral("close"); }
    void reopenCompanyConnection() override { calls << QStringLiteral("reopen"); }
    QString payrollAccessNo() override { return accessNo; }
    void resetPayrollAccessNo() override { calls << QStringLiteral("reset"); }
    void setBackupStarted() override { calls << QStringLiteral("backupStarted"); }
    void setCompanyFolder(const QString& f) override { calls << QStringLiteral("folder:") + f; }
    void reopenCompanyList() override { calls << QStringLiteral("list"); }
};

// Plays the backup library with three outcomes: success, cancelled by the user (returns false,
// call recorded) and not loadable (throws, call not recorded). An empty calls list can therefore
// mean that the library was not reached or that it was missing.
struct FakeLibrary : BackupLibrary {
    QList<BackupCall> calls;
    bool missing = false;
    bool cancel = false;
    QStringList visibleDuringCall;
    QWidget* screen = nullptr;
    bool run(const BackupCall& c) override
    {
        // Noted before the throw, so that the screen's visibility is known for a failed call too.
        if (screen) visibleDuringCall << (screen->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        if (missing) throw Error(QStringLiteral("QARVENTO Unable to load DLL"));
        calls << c;
        return !cancel;
    }
};

class MaintenanceFormTest : public UpgradeDbTest {
protected:
    void SetUp() override
    {
        UpgradeDbTest::SetUp();
        textTable(QStringLiteral("PAYPARA"), {QStringLiteral("BACKUP_RESTORE")});
        // F leaves backup and restore available; BackupDisabledBySetting changes it to T.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (BACKUP_RESTORE) VALUES ('F')"));
        textTable(QStringLiteral("PASS"), {QStringLiteral("ID"), QStringLiteral("LOCK")});
        for (const char* id : {"ANN", "BOB"})
            db::Query::run(db(), QStringLiteral("INSERT INTO PASS (ID, LOCK) VALUES (:I, 'T')"), {{QStringLiteral("I"), QLatin1String(id)}});
        info_.connectPath = QStringLiteral("/data/COMPANY/ABC/ABC.db");
        info_.companyFolder = QStringLiteral("/data/COMPANY/ABC");
        info_.companyCode = QStringLiteral("ABC");
        info_.backupTempFolder = QStringLiteral("/tmp/bk");
        host_.company = &db();
    }

    // The service is built first because the form works through it; it belongs to the fixture and
    // so outlives the form the test holds. Tests put their settings into info_ and PAYPARA before
    // this call. library_.screen is a plain pointer and is valid only as long as the test keeps
    // the form.
    std::unique_ptr<TFormDataMaintenance> form()
    {
        service_ = std::make_unique<DataMaintenance>(info_, host_, library_, prompt_);
        auto f = std::make_unique<TFormDataMaintenance>(*service_, prompt_);
        library_.screen = f.get();
        f->show();
        return f;
    }
    // Looks widgets up by object name, so the form has to keep these names: an unknown one gives
    // null, which click() would dereference.
    template <class T> T* w(QWidget& f, const char* name) { return f.findChild<T*>(QLatin1String(name)); }
    void click(QWidget& f, const char* name) { w<QPushButton>(f, name)->click(); }

    MaintenanceCompany info_;
    FakeHost host_;
    FakeLibrary library_;
    std::unique_ptr<DataMaintenance> service_;
};

// The password comes first, then the question, then the rebuild; afterwards the company list is
// reopened, while the company connection is neither closed nor reopened. The company has only some
// of the tables the run goes through, and the absent ones must not stop it.
TEST_P(MaintenanceFormTest, OptimizeRebuildsEveryIndex)
{
    textTable(QStringLiteral("CPFNEW2"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE"), QStringLiteral("AGE_FROM")});
    textTable(QStringLiteral("CPF"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE")});
    auto f = form();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Database Maintenance"));
    prompt_.answerYes(QStringLiteral("Are you sure? Please ensure all users logout."));
    click(*f, "Button1");
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(host_.calls, (QStringList{QStringLiteral("password"), QStringLiteral("list")}));
    EXPECT_EQ(w<QLineEdit>(*f, "Edit3")->text(), QStringLiteral("Process successful"));
    // The last table of the run that the company has.
    EXPECT_EQ(w<QLineEdit>(*f, "Edit2")->text(), QStringLiteral("Table Name : PASS.ADT"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("-- COMPLETED --"));
    EXPECT_TRUE(index(QStringLiteral("CPFNEW2"), QStringLiteral("PRIMARY")).unique);
    EXPECT_TRUE(index(QStringLiteral("PASS"), QStringLiteral("PRIMARY")).unique);
    EXPECT_TRUE(w<QPushButton>(*f, "Button1")->isEnabled());
}

// Refusing the password shows nothing at all, as the question comes only after it; answering No
// leaves the question as the one message shown. In both cases no index and no status text may
// appear.
TEST_P(MaintenanceFormTest, OptimizeStopsWithoutPasswordOrConfirmation)
{
    textTable(QStringLiteral("CPF"), {QStringLiteral("YEAR"), QStringLiteral("CPF_CAT"), QStringLiteral("CPF_AGE_TYPE")});
    auto f = form();
    host_.passwordOk = false;
    click(*f, "Button1");
    EXPECT_TRUE(prompt_.shown().isEmpty());
    host_.passwordOk = true;
    prompt_.answerNo();
    click(*f, "Button1");
    EXPECT_EQ(prompt_.shown().size(), 1);
    EXPECT_TRUE(indexNames(QStringLiteral("CPF")).isEmpty());
    EXPECT_EQ(w<QLineEdit>(*f, "Edit3")->text(), QString());
}

// The last two parts of the company folder, COMPANY and ABC, are put under the folder from the
// setting. The connection is closed before the library runs and reopened at the end. The new
// folder and the backup date are set only after the library reports success, as the cancelled case
// shows by their absence.
TEST_P(MaintenanceFormTest, BackupHandsTheCompanyToTheLibrary)
{
    info_.backupSetting = QStringLiteral("D:\\DATA\\");
    auto f = form();
    click(*f, "BitBtnBackup");
    ASSERT_EQ(library_.calls.size(), 1);
    const BackupCall& c = library_.calls.first();
    EXPECT_EQ(c.companyFolder, QStringLiteral("D:\\DATA\\COMPANY\\ABC"));
    EXPECT_EQ(c.mode, QStringLiteral("B"));
    EXPECT_EQ(c.companyCode, QStringLiteral("ABC"));
    EXPECT_EQ(c.workFolder, QStringLiteral("/tmp/bk"));
    EXPECT_EQ(library_.visibleDuringCall, QStringList{QStringLiteral("hidden")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->zipForm().mode, QStringLiteral("B"));
    EXPECT_EQ(host_.calls, (QStringList{QStringLiteral("close"), QStringLiteral("folder:D:\\DATA\\COMPANY\\ABC"),
                                        QStringLiteral("backupStarted"), QStringLiteral("reopen")}));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Backup of company ABC completed.")});
    prompt_.clear();
    // After a backup attempt Optimize no longer asks the logout question
    // (the master password still is).
    host_.calls.clear();
    // No answer is scripted for this click, since no question is expected.
    click(*f, "Button1");
    EXPECT_EQ(host_.calls.first(), QStringLiteral("password"));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("-- COMPLETED --")});
}

// A false result from the library is the user's own choice and not an error: there is no message,
// and neither folder nor date is set, but the connection is reopened and the screen is shown
// again.
TEST_P(MaintenanceFormTest, BackupCancelledInTheLibrarySaysNothingAndDatesNothing)
{
    auto f = form();
    library_.cancel = true;
    click(*f, "BitBtnBackup");
    ASSERT_EQ(library_.calls.size(), 1);
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host_.calls, (QStringList{QStringLiteral("close"), QStringLiteral("reopen")}));
    EXPECT_TRUE(f->isVisible());
}

TEST_P(MaintenanceFormTest, BackupFolderFromTheSettings)
{
    struct Case { const char* setting; const char* folder; };
    const Case cases[] = {{"", "/data/COMPANY/ABC"}, {"D:\\DATA\\", "D:\\DATA\\COMPANY\\ABC"}, {"D:\\DATA", "D:\\DATA\\COMPANY\\ABC"},
                          {"/srv/backup/", "/srv/backup/COMPANY/ABC"}};
    for (const Case& c : cases) {
        info_.backupSetting = QLatin1String(c.setting);
        DataMaintenance m(info_, host_, library_, prompt_);
        EXPECT_EQ(m.backupCompanyFolder(), QLatin1String(c.folder)) << c.setting;
    }
}

// An EMPLEAVE row with an approval date brings up the warning about leave data, which does not
// stop the restore. The access number does: with "2" the library is not called. The connection is
// closed and reopened even for this refused attempt.
TEST_P(MaintenanceFormTest, RestoreRefusedWhileUsersAreLoggedOn)
{
    textTable(QStringLiteral("EMPLEAVE"), {QStringLiteral("EMPCODE"), QStringLiteral("APPROVED_DATE")});
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, APPROVED_DATE) VALUES ('E1', '2025-03-01')"));
    auto f = form();
    host_.accessNo = QStringLiteral("2");
    click(*f, "BitBtnRestore");
    EXPECT_TRUE(library_.calls.isEmpty());
    EXPECT_EQ(prompt_.texts(), (QStringList{QStringLiteral("System detects eleave system is installed. Restoring the database would affects the database integrity."),
                                            QStringLiteral("Some User still using Payroll system , Abort process")}));
    EXPECT_EQ(host_.calls, (QStringList{QStringLiteral("confirm:Sorry, Access Denied!"), QStringLiteral("close"), QStringLiteral("reopen")}));
    EXPECT_TRUE(f->isVisible());
    // With nobody logged on (0 or empty) it goes on.
    for (const char* n : {"0", ""}) {
        host_.accessNo = QLatin1String(n);
        click(*f, "BitBtnRestore");
    }
    ASSERT_EQ(library_.calls.size(), 2);
    EXPECT_EQ(library_.calls.last().mode, QStringLiteral("R"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("Restore of company ABC completed."));
    // A restore is no backup: it leaves the backup date alone.
    EXPECT_FALSE(host_.calls.contains(QStringLiteral("backupStarted")));
}

// A refused password ends the restore before the connection is touched. When the library throws,
// its text is shown behind "Backup failed: ", the connection is still reopened and the screen
// comes back.
TEST_P(MaintenanceFormTest, RestoreNeedsTheMasterPasswordAndLibraryErrorsAreShown)
{
    auto f = form();
    host_.confirmOk = false;
    click(*f, "BitBtnRestore");
    EXPECT_EQ(host_.calls, QStringList{QStringLiteral("confirm:Sorry, Access Denied!")});
    EXPECT_TRUE(library_.calls.isEmpty());
    host_.calls.clear();
    library_.missing = true;
    click(*f, "BitBtnBackup");
    // A backup that failed says so and never dates the company's backup.
    EXPECT_EQ(prompt_.last(), QStringLiteral("Backup failed: QARVENTO Unable to load DLL"));
    EXPECT_FALSE(host_.calls.contains(QStringLiteral("backupStarted")));
    EXPECT_EQ(host_.calls.last(), QStringLiteral("reopen"));
    EXPECT_TRUE(f->isVisible());
}

TEST_P(MaintenanceFormTest, BackupDisabledBySetting)
{
    // Set before form(), because the buttons are checked without a click in between. Only backup
    // and restore follow this setting.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET BACKUP_RESTORE = 'T'"));
    auto f = form();
    EXPECT_FALSE(w<QPushButton>(*f, "BitBtnBackup")->isEnabled());
    EXPECT_FALSE(w<QPushButton>(*f, "BitBtnRestore")->isEnabled());
    EXPECT_TRUE(w<QPushButton>(*f, "Button1")->isEnabled());
    EXPECT_TRUE(w<QPushButton>(*f, "ButtonUser")->isEnabled());
}

// F sorts before T, so a MIN of T means that no lock was released, and MIN and MAX both F mean
// that all were. The master password is not asked for; the access number is reset along with the
// release.
TEST_P(MaintenanceFormTest, ReuserReleasesEveryLock)
{
    auto f = form();
    prompt_.answerNo();
    click(*f, "ButtonUser");
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(LOCK) FROM PASS")), QStringLiteral("T"));
    prompt_.answerYes(QStringLiteral("Are you sure? Please ensure all users logout."));
    click(*f, "ButtonUser");
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(LOCK) || MAX(LOCK) FROM PASS")), QStringLiteral("FF"));
    EXPECT_EQ(prompt_.last(), QStringLiteral("Reuser Completed "));
    EXPECT_EQ(host_.calls, QStringList{QStringLiteral("reset")});
}

VELTO_DB_TEST_SUITE(MaintenanceFormTest);

// Each step adds ten on a scale of 100 and the bar stops there: step 10 reaches 100, while steps
// 11 and 12 change only the text. A plain TEST, as no database is involved.
TEST(TFormUpdateTest, StepTextsOverATenthPerStep)
{
    TFormUpdate f;
    f.setStepPause(0);
    f.start(100, QStringLiteral(" Version 9.7.24"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("System Update Version 9.7.24"));
    auto* bar = f.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    QList<int> values;
    for (int i = 1; i <= 12; ++i) {
        ShowUpgradeStep(f, QStringLiteral("Update step %1").arg(i));
        values << bar->value();
    }
    EXPECT_EQ(values, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Update step 12"));
    f.end();
    EXPECT_FALSE(f.isVisible());
}

TEST(TFormZip2Test, UnpacksWhileHidden)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath(QStringLiteral("ZEM8DATA.ZIP"));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const char data[] = "company";
    // libzip reads the buffer only at zip_close(), so data must still exist then; the last 0 of
    // the buffer call leaves its ownership here. The length 7 leaves out the terminating zero of
    // "company".
    const zip_int64_t i = zip_file_add(z, "sub/ACME.db", zip_source_buffer(z, data, 7, 0), 0);
    // Encryption is set for each entry and has to be in place before zip_close() writes the
    // archive.
    ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "pw"), 0);
    ASSERT_EQ(zip_close(z), 0);
    TFormZip2 f;
    EXPECT_EQ(f.ExtractArchive(tmp.filePath(QStringLiteral("ACME")), zipPath, QStringLiteral("pw")), 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.findChild<QProgressBar*>(QStringLiteral("Gauge1"))->value(), 100);
    EXPECT_EQ(f.findChild<QProgressBar*>(QStringLiteral("Gauge2"))->value(), 100);
    // The status bar shows the bare file name, while the unpacked file keeps its sub folder under
    // the target.
    EXPECT_EQ(f.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->currentMessage(), QStringLiteral("ACME.db"));
    QFile out(tmp.filePath(QStringLiteral("ACME/sub/ACME.db")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("company"));
}

} // namespace
} // namespace velto::test
