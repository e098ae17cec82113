// Backup and restore of a company database on both engines: the demo
// company is backed up, changed a hundred times and restored, and every
// table must hold exactly its rows at the backup; a restore that cannot be
// completed leaves the company as it was.

#include "backup_snapshot.h"

#include "backup/company_backup.h"
#include "demo_company.h"
#include "program_start.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <zip.h>

namespace velto::test {
namespace {

using backup::BackupError;
using backup::CompanyDatabase;

// Writes a zip holding one entry with the given bytes.
void writeBackupFixtureZip(const QString& path, const QString& entry, const QByteArray& bytes)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    const QByteArray name = entry.toUtf8();
    zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    ASSERT_GE(zip_file_add(z, name.constData(), src, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
}

QStringList zipEntryNames(const QString& path)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {QStringLiteral("<not a zip>")};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return names;
}

// Sets PATH for the life of the object.
class BackupPathGuard {
public:
    explicit BackupPathGuard(const QByteArray& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path); }
    ~BackupPathGuard() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

class CompanyBackupTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        ASSERT_TRUE(dir_.isValid());
        backups_ = dir_.filePath(QStringLiteral("backups"));
        QDir().mkpath(backups_);
        if (isPg()) {
            static std::atomic<int> seq{0};
            db::ConnectionSettings s = db().settings();
            s.schema.clear();
            server_ = s;
            s.database = QStringLiteral("vtbk_%1_%2").arg(QCoreApplication::applicationPid()).arg(seq++);
            db::Database::dropPgDatabase(server_, s.database);
            db::Database::createPgDatabase(server_, s.database);
            settings_ = s;
            company_.server = true;
            company_.host = s.host;
            company_.port = s.port;
            company_.user = s.user;
            company_.password = s.password;
            company_.database = s.database;
        } else {
            companyFolder_ = dir_.filePath(QStringLiteral("COMPANY/DEMO"));
            QDir().mkpath(companyFolder_);
            settings_.engine = db::Engine::SQLite;
            settings_.path = companyFolder_ + QStringLiteral("/DEMO.db");
            company_.path = settings_.path;
        }
        open();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(*company(), *upgrader, QStringLiteral("DEMO COMPANY PTE LTD"), 2026);
        app::AddDemoPayroll(*company(), app::DemoMonthsOf(QDate(2026, 3, 15)), QStringLiteral("MASTER"));
    }

    void TearDown() override
    {
        companyDb_.reset();
        if (isPg()) {
            db::Database admin([&] {
                db::ConnectionSettings a = server_;
                a.database = QStringLiteral("postgres");
                return a;
            }());
            // The company and whatever a failed test left beside it.
            db::Query q(admin, QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE :N"));
            q.bind(QStringLiteral("N"), settings_.database + QLatin1Char('%'));
            QStringList names;
            for (q.open(); !q.eof(); q.next())
                names << q.value(0).asString();
            q.close();
            for (const QString& n : names)
                db::Database::dropPgDatabase(server_, n);
        }
        DbTest::TearDown();
    }

    void open() { companyDb_ = std::make_unique<db::Database>(settings_); }
    void close() { companyDb_.reset(); }
    db::Database* company()
    {
        if (!companyDb_)
            open();
        return companyDb_.get();
    }

    BackupSnapshot snapshot() { return takeBackupSnapshot(*company()); }

    // A hundred changes of every kind: rows added, changed and removed, and
    // a table that did not exist at the backup.
    void makeHundredChanges()
    {
        db::Database& db = *company();
        QList<qint64> rids;
        {
            db::Query q(db, QStringLiteral("SELECT RID FROM CODE ORDER BY RID"));
            for (q.open(); !q.eof(); q.next())
                rids << q.value(0).asInt();
        }
        ASSERT_GE(rids.size(), 50) << "the demo company's codes";
        int changes = 0;
        for (int i = 0; i < 40; ++i, ++changes)
            db::Query::run(db, QStringLiteral("INSERT INTO CODE (CODE, CATEGORY, %1) VALUES (:C, 'ZZ', :D)").arg(db.dialect().quote(QStringLiteral("DESC"))),
                           {{QStringLiteral("C"), QStringLiteral("BK%1").arg(i)},
                            {QStringLiteral("D"), QStringLiteral("Added after the backup %1").arg(i)}});
        for (int i = 0; i < 30; ++i, ++changes)
            db::Query::run(db, QStringLiteral("UPDATE CODE SET %1 = :D WHERE RID = :R").arg(db.dialect().quote(QStringLiteral("DESC"))),
                           {{QStringLiteral("D"), QStringLiteral("Changed after the backup %1").arg(i)},
                            {QStringLiteral("R"), rids[i]}});
        for (int i = 30; i < 50; ++i, ++changes)
            db::Query::run(db, QStringLiteral("DELETE FROM CODE WHERE RID = :R"), {{QStringLiteral("R"), rids[i]}});
        db.execScript(QStringLiteral("CREATE TABLE BKEXTRA (NAME VARCHAR(20))"));
        ++changes;
        for (int i = 0; i < 9; ++i, ++changes)
            db::Query::run(db, QStringLiteral("INSERT INTO BKEXTRA (NAME) VALUES (:N)"),
                           {{QStringLiteral("N"), QStringLiteral("extra %1").arg(i)}});
        ASSERT_EQ(changes, 100);
    }

    // Files in the company's folder other than its database and the
    // database's own companions.
    QStringList leftoverFiles()
    {
        if (isPg()) {
            db::ConnectionSettings a = server_;
            a.database = QStringLiteral("postgres");
            db::Database admin(a);
            QStringList names;
            db::Query q(admin, QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE :N AND datname <> :D"));
            q.bind(QStringLiteral("N"), settings_.database + QLatin1Char('%'));
            q.bind(QStringLiteral("D"), settings_.database);
            for (q.open(); !q.eof(); q.next())
                names << q.value(0).asString();
            return names;
        }
        QStringList out;
        for (const QString& f : QDir(companyFolder_).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
            if (!f.startsWith(QLatin1String("DEMO.db")))
                out << f;
        return out;
    }

    QTemporaryDir dir_;
    QString backups_;
    QString companyFolder_;
    db::ConnectionSettings server_;
    db::ConnectionSettings settings_;
    CompanyDatabase company_;
    std::unique_ptr<db::Database> companyDb_;
};

TEST_P(CompanyBackupTest, RestoreAfterAHundredChangesBringsBackEveryRowOfEveryTable)
{
    const BackupSnapshot before = snapshot();
    ASSERT_GT(before.size(), 100);
    ASSERT_GT(backupSnapshotRows(before), 1000);
    const QString file = backup::BackupCompany(company_, QStringLiteral("demo"), backups_,
                                               QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
    EXPECT_EQ(file, QDir(backups_).absoluteFilePath(QStringLiteral("DEMO_20260315-093005.zip")));
    EXPECT_EQ(zipEntryNames(file), QStringList{isPg() ? QStringLiteral("DEMO.dump") : QStringLiteral("DEMO.db")});
    // Only the backup is left in the folder: the work files are gone.
    EXPECT_EQ(QDir(backups_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("DEMO_20260315-093005.zip")});

    makeHundredChanges();
    const BackupSnapshot changed = snapshot();
    ASSERT_FALSE(backupSnapshotDifferences(before, changed).isEmpty());
    EXPECT_TRUE(changed.contains(isPg() ? QStringLiteral("bkextra") : QStringLiteral("BKEXTRA")));

    close();
    // Shared with the other users of the installation.
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    if (!isPg()) {
        ASSERT_TRUE(QFile::setPermissions(company_.path, shared));
    }
    backup::RestoreCompany(company_, QStringLiteral("DEMO"), file, dir_.path());
    if (!isPg()) {
        EXPECT_EQ(QFile::permissions(company_.path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), shared);
    }
    EXPECT_EQ(backupSnapshotDifferences(before, snapshot()), QStringList());
    EXPECT_TRUE(leftoverFiles().isEmpty()) << leftoverFiles().join(QLatin1Char(' ')).toStdString();

    // The restored company works on: a row written now is read back.
    db::Query::run(*company(), QStringLiteral("INSERT INTO CODE (CODE, CATEGORY, %1) VALUES ('AFTER', 'ZZ', 'x')").arg(company()->dialect().quote(QStringLiteral("DESC"))));
    EXPECT_EQ(db::Query::scalar(*company(), QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'ZZ'")).asInt(), 1);
}

TEST_P(CompanyBackupTest, SecondBackupInTheSameSecondGetsItsOwnFileAndTheNewestIsOfferedFirst)
{
    const QDateTime at(QDate(2026, 3, 15), QTime(9, 30, 5));
    const QString first = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_, at);
    const QString second = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_, at);
    const QString later = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_, at.addDays(1));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("DEMO_20260315-093005-2.zip"));
    EXPECT_NE(first, second);
    EXPECT_EQ(backup::CompanyBackups(backups_, QStringLiteral("DEMO")).value(0), later);
    EXPECT_TRUE(backup::CompanyBackups(backups_, QStringLiteral("OTHER")).isEmpty());
}

TEST_P(CompanyBackupTest, BackupIntoAFolderThatCannotTakeItSaysSoAndWritesNothing)
{
    struct UnwritableBackupCase {
        QString folder;
        QString message;   // the start of the error
    };
    const QString missing = dir_.filePath(QStringLiteral("no-such-folder"));
    const UnwritableBackupCase cases[] = {
        {missing, QStringLiteral("The backup folder ") + missing + QStringLiteral(" does not exist.")},
        {QString(), QStringLiteral("The backup folder  does not exist.")},
        // Not even the superuser may make files here.
        {QStringLiteral("/proc"), QStringLiteral("The backup folder /proc cannot be written: ")},
    };
    for (const UnwritableBackupCase& c : cases) {
        try {
            backup::BackupCompany(company_, QStringLiteral("DEMO"), c.folder);
            ADD_FAILURE() << "no error for " << c.folder.toStdString();
        } catch (const BackupError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_P(CompanyBackupTest, DamagedOrForeignBackupIsRefusedAndTheCompanyStaysAsItWas)
{
    const QString good = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_);
    makeHundredChanges();
    const BackupSnapshot current = snapshot();
    close();

    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    const QString entry = isPg() ? QStringLiteral("DEMO.dump") : QStringLiteral("DEMO.db");

    struct DamagedBackupCase {
        const char* name;
        std::function<void(const QString& path)> make;
        QString message;   // the start of the error, after the path is put in
    };
    const DamagedBackupCase cases[] = {
        {"missing", [](const QString&) {}, QStringLiteral("The backup file %1 does not exist.")},
        {"not a zip",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("this is no zip file at all");
         },
         QStringLiteral("The file %1 is not a backup that can be read: ")},
        {"cut short",
         [&](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytes.left(bytes.size() / 2));
         },
         QStringLiteral("The file %1 is not a backup that can be read: ")},
        {"a byte changed",
         [&](const QString& p) {
             QByteArray b = bytes;
             b[b.size() / 2] = char(b[b.size() / 2] ^ 0x5A);
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(b);
         },
         QStringLiteral("The backup file %1 is damaged: ")},
        {"another company's",
         [&](const QString& p) { writeBackupFixtureZip(p, isPg() ? QStringLiteral("ACME.dump") : QStringLiteral("ACME.db"), "x"); },
         QStringLiteral("The file %1 holds no backup of company DEMO.")},
        {"no database inside",
         [&](const QString& p) { writeBackupFixtureZip(p, entry, QByteArray(8192, 'Q')); },
         isPg() ? QStringLiteral("pg_restore failed: ") : QStringLiteral("The backup file %1 holds a damaged database.")},
    };
    for (const DamagedBackupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QStringLiteral("damaged-%1.zip").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'))));
        c.make(path);
        try {
            backup::RestoreCompany(company_, QStringLiteral("DEMO"), path, dir_.path());
            ADD_FAILURE() << "restored from " << c.name;
        } catch (const BackupError& e) {
            const QString expected = c.message.contains(QLatin1String("%1")) ? c.message.arg(path) : c.message;
            EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
        }
        EXPECT_TRUE(leftoverFiles().isEmpty()) << leftoverFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(backupSnapshotDifferences(current, snapshot()), QStringList());
        close();
    }
}

TEST_P(CompanyBackupTest, RestoreWhileTheCompanyIsStillOpenIsRefused)
{
    const QString file = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_);
    makeHundredChanges();
    const BackupSnapshot current = snapshot();
    // The connection of another program stays open on the company.
    try {
        backup::RestoreCompany(company_, QStringLiteral("DEMO"), file, dir_.path());
        ADD_FAILURE() << "restored under an open connection";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The company database is still in use by another program; nothing was restored."));
    }
    EXPECT_EQ(backupSnapshotDifferences(current, snapshot()), QStringList());
    close();
    EXPECT_EQ(backupSnapshotDifferences(current, snapshot()), QStringList());
    EXPECT_TRUE(leftoverFiles().isEmpty()) << leftoverFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_P(CompanyBackupTest, WithoutTheServerProgramsAServerCompanyNamesThemAndAFileCompanyNeedsNone)
{
    const QString file = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_);
    makeHundredChanges();
    const BackupSnapshot current = snapshot();
    close();
    QTemporaryDir emptyBin;
    BackupPathGuard path(QFile::encodeName(emptyBin.path()));
    if (!isPg()) {
        const QString second = backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_,
                                                     QDateTime::currentDateTime().addDays(1));
        EXPECT_EQ(zipEntryNames(second), QStringList{QStringLiteral("DEMO.db")});
        backup::RestoreCompany(company_, QStringLiteral("DEMO"), second);
        EXPECT_EQ(backupSnapshotDifferences(current, snapshot()), QStringList());
        return;
    }
    try {
        backup::BackupCompany(company_, QStringLiteral("DEMO"), backups_);
        ADD_FAILURE() << "backup without pg_dump";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The program pg_dump was not found. Install the PostgreSQL client programs (postgresql-client)."));
    }
    try {
        backup::RestoreCompany(company_, QStringLiteral("DEMO"), file, dir_.path());
        ADD_FAILURE() << "restore without pg_restore";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The program pg_restore was not found. Install the PostgreSQL client programs (postgresql-client)."));
    }
    EXPECT_EQ(QDir(backups_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(backupSnapshotDifferences(current, snapshot()), QStringList());
    EXPECT_TRUE(leftoverFiles().isEmpty()) << leftoverFiles().join(QLatin1Char(' ')).toStdString();
}

VELTO_DB_TEST_SUITE(CompanyBackupTest);

} // namespace
} // namespace velto::test
