// The maintenance screen's side of the backup library: the generic loader's
// call block as a library receives it, each answer as the screen takes it,
// and the password that reaches the server programs only through their
// environment.

#include "backup/company_backup.h"
#include "common/files/library_call_block.h"
#include "dbupgrade/backup_library.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace velto::test {
namespace {

using dbupgrade::BackupCall;
using dbupgrade::ProgramBackupLibrary;

BackupCall loaderBackupCall(const char* code)
{
    BackupCall c;
    c.companyFolder = QStringLiteral("/data/COMPANY/ABC");
    c.mode = QStringLiteral("B");
    c.companyCode = QLatin1String(code);
    c.workFolder = QStringLiteral("/tmp/bk");
    return c;
}

common::LibraryConnection loaderServerConnection()
{
    common::LibraryConnection c;
    c.server = true;
    c.host = QStringLiteral("/run/pg");
    c.port = 5433;
    c.user = QStringLiteral("velto");
    c.password = QStringLiteral("s3cret pw");
    c.database = QStringLiteral("velto_abc");
    return c;
}

TEST(BackupLoader, TheLibraryReceivesTheTextsAndTheConnectionInTheVersionedBlock)
{
    ProgramBackupLibrary library(QStringLiteral(VELTO_ANSWERING_BACKUP_FOLDER), loaderServerConnection(), 77);
    EXPECT_TRUE(library.run(loaderBackupCall("DONE")));
    EXPECT_EQ(library.lastFile(),
              QStringLiteral("1|size ok|77|/data/COMPANY/ABC|B|DONE|/tmp/bk|||1||/run/pg|5433|velto|s3cret pw|velto_abc"));

    ProgramBackupLibrary file(QStringLiteral(VELTO_ANSWERING_BACKUP_FOLDER),
                              dbupgrade::BackupConnection([] {
                                  db::ConnectionSettings s;
                                  s.path = QStringLiteral("/data/COMPANY/ABC/ABC.db");
                                  return s;
                              }()));
    EXPECT_TRUE(file.run(loaderBackupCall("DONE")));
    EXPECT_EQ(file.lastFile(),
              QStringLiteral("1|size ok|0|/data/COMPANY/ABC|B|DONE|/tmp/bk|||0|/data/COMPANY/ABC/ABC.db||5432|||"));
}

TEST(BackupLoader, EachAnswerOfTheLibraryIsTakenForWhatItIs)
{
    ProgramBackupLibrary library(QStringLiteral(VELTO_ANSWERING_BACKUP_FOLDER), loaderServerConnection());
    EXPECT_FALSE(library.run(loaderBackupCall("CANCEL")));
    struct LoaderFailureCase {
        QString folder;
        const char* code;
        QString message;
    };
    const LoaderFailureCase cases[] = {
        {QStringLiteral(VELTO_ANSWERING_BACKUP_FOLDER), "FAIL", QStringLiteral("The backup folder /nowhere does not exist.")},
        // A library that returns without answering has not done the job.
        {QStringLiteral(VELTO_ANSWERING_BACKUP_FOLDER), "SILENT", QStringLiteral("ZIPDLL gave no answer.")},
        {QStringLiteral(VELTO_ENTRYLESS_BACKUP_FOLDER), "DONE", QStringLiteral("ZIPDLL has no entry DLLFmPayForm.")},
        {QStringLiteral("/nonexistent-program-folder"), "DONE", QStringLiteral("ZIPDLL Unable to load DLL")},
    };
    for (const LoaderFailureCase& c : cases) {
        ProgramBackupLibrary l(c.folder, loaderServerConnection());
        try {
            l.run(loaderBackupCall(c.code));
            ADD_FAILURE() << c.code << " in " << c.folder.toStdString() << " was taken for done";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(BackupLoader, TheBackupLibraryLeavesABlockOfAnotherLayoutUnansweredAndRefusesAnUnknownMode)
{
    QLibrary lib(QStringLiteral(VELTO_BACKUP_LIBRARY_FILE));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    auto entry = reinterpret_cast<VeltoLibraryEntry>(lib.resolve("DLLFmPayForm"));
    ASSERT_NE(entry, nullptr);
    const char* texts[6] = {"/data/COMPANY/ABC", "X", "ABC", "", "", ""};
    VeltoLibraryCall call{};
    call.version = VELTO_LIBRARY_CALL_VERSION + 1;
    call.size = sizeof(VeltoLibraryCall);
    for (int i = 0; i < 6; ++i)
        call.texts[i] = texts[i];
    call.connection.path = call.connection.host = call.connection.user = call.connection.password =
        call.connection.database = "";
    call.result = VELTO_LIBRARY_NO_ANSWER;
    entry(&call);
    EXPECT_EQ(call.result, VELTO_LIBRARY_NO_ANSWER);
    EXPECT_STREQ(call.message, "");

    call.version = VELTO_LIBRARY_CALL_VERSION;
    entry(&call);
    EXPECT_EQ(call.result, VELTO_LIBRARY_FAILED);
    EXPECT_STREQ(call.message, "The backup library was called without a company or mode.");
    lib.unload();
}

// Sets PATH for the life of the object.
class LoaderPathGuard {
public:
    explicit LoaderPathGuard(const QByteArray& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path); }
    ~LoaderPathGuard() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

TEST(BackupLoader, TheServerDumpGetsThePasswordInItsEnvironmentNeverOnItsCommandLine)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString backups = dir.filePath(QStringLiteral("backups"));
    QDir().mkpath(bin);
    QDir().mkpath(backups);
    const QString record = dir.filePath(QStringLiteral("record"));
    QFile script(bin + QStringLiteral("/pg_dump"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "printf '%s\\n' \"$@\" > '%1.args'\n"
                                "printf '%s' \"$PGPASSWORD\" > '%1.env'\n"
                                "for a in \"$@\"; do case \"$a\" in --file=*) printf 'DUMPED' > \"${a#--file=}\";; esac; done\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LoaderPathGuard path(QFile::encodeName(bin));

    backup::CompanyDatabase company;
    company.server = true;
    company.host = QStringLiteral("/run/pg");
    company.port = 5433;
    company.user = QStringLiteral("velto");
    company.password = QStringLiteral("s3cret pw");
    company.database = QStringLiteral("velto_abc");
    const QString file = backup::BackupCompany(company, QStringLiteral("ABC"), backups,
                                               QDateTime(QDate(2026, 4, 1), QTime(8, 0, 0)));

    QFile args(record + QStringLiteral(".args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList argList = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(argList.size(), 7) << argList.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(argList.mid(0, 5), (QStringList{QStringLiteral("--host=/run/pg"), QStringLiteral("--port=5433"),
                                              QStringLiteral("--username=velto"), QStringLiteral("--no-password"),
                                              QStringLiteral("--format=custom")}));
    EXPECT_TRUE(argList[5].startsWith(QStringLiteral("--file=") + backups)) << argList[5].toStdString();
    EXPECT_EQ(argList[6], QStringLiteral("--dbname=velto_abc"));
    for (const QString& a : argList)
        EXPECT_FALSE(a.contains(QLatin1String("s3cret"))) << a.toStdString();
    QFile env(record + QStringLiteral(".env"));
    ASSERT_TRUE(env.open(QIODevice::ReadOnly));
    EXPECT_EQ(env.readAll(), QByteArray("s3cret pw"));

    // The archive holds what the program wrote, under the company's name.
    EXPECT_EQ(file, QDir(backups).absoluteFilePath(QStringLiteral("ABC_20260401-080000.zip")));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    zip_file_t* f = zip_fopen(z, "ABC.dump", 0);
    ASSERT_NE(f, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(zip_fread(f, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "DUMPED");
    zip_fclose(f);
    zip_discard(z);
}

} // namespace
} // namespace velto::test
