#include "backup/company_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

namespace velto::backup {

namespace {

// ---- SQLite ---------------------------------------------------------------

class SqliteHandle {
public:
    SqliteHandle(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db_);
            db_ = nullptr;
            throw BackupError(QStringLiteral("The database ") + path + QStringLiteral(" cannot be opened: ") + why);
        }
        sqlite3_busy_timeout(db_, 10000);
    }
    ~SqliteHandle() { sqlite3_close(db_); }
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;
    sqlite3* get() const { return db_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

    // The first column of each row of a statement without parameters.
    QStringList column(const char* sql) const
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw BackupError(error());
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw BackupError(error());
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// A consistent copy of a live database through SQLite's online backup, which
// takes the pages as one snapshot even while other connections read.
void copySqliteDatabase(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw BackupError(QStringLiteral("The company database ") + from + QStringLiteral(" does not exist."));
    SqliteHandle src(from, SQLITE_OPEN_READWRITE);
    SqliteHandle dst(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!b)
        throw BackupError(QStringLiteral("The company database cannot be copied: ") + dst.error());
    int rc;
    do {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw BackupError(QStringLiteral("The company database cannot be copied: ") + dst.error());
}

// A database file that SQLite finds whole and that holds tables.
bool sqliteDatabaseIsSound(const QString& path)
{
    try {
        SqliteHandle db(path, SQLITE_OPEN_READWRITE);
        const QStringList check = db.column("PRAGMA integrity_check");
        if (check != QStringList{QStringLiteral("ok")})
            return false;
        return !db.column("SELECT name FROM sqlite_master WHERE type = 'table'").isEmpty();
    } catch (const BackupError&) {
        return false;
    }
}

// ---- zip ------------------------------------------------------------------

QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

void writeBackupZip(const QString& zipPath, const QString& entry, const QString& file, bool compress)
{
    const QString failure = QStringLiteral("The backup file ") + zipPath + QStringLiteral(" cannot be written: ");
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!z)
        throw BackupError(failure + zipErrorText(err));
    zip_source_t* src = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
    const QByteArray name = entry.toUtf8();
    zip_int64_t index = src ? zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        const QString why = QString::fromUtf8(zip_strerror(z));
        if (src)
            zip_source_free(src);
        zip_discard(z);
        throw BackupError(failure + why);
    }
    if (!compress)
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    if (zip_close(z) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw BackupError(failure + why);
    }
}

// Unpacks the company's entry of a backup file into an open file.
void extractBackupEntry(const QString& zipPath, const QString& entry, const QString& code, QFile& out)
{
    if (!QFileInfo(zipPath).isFile())
        throw BackupError(QStringLiteral("The backup file ") + zipPath + QStringLiteral(" does not exist."));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        throw BackupError(QStringLiteral("The file ") + zipPath + QStringLiteral(" is not a backup that can be read: ")
                          + zipErrorText(err));
    struct Closer {
        zip_t* z;
        ~Closer() { zip_discard(z); }
    } closer{z};
    const zip_int64_t index = zip_name_locate(z, entry.toUtf8().constData(), 0);
    if (index < 0)
        throw BackupError(QStringLiteral("The file ") + zipPath + QStringLiteral(" holds no backup of company ") + code
                          + QLatin1Char('.'));
    const QString damaged = QStringLiteral("The backup file ") + zipPath + QStringLiteral(" is damaged: ");
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!f)
        throw BackupError(damaged + QString::fromUtf8(zip_strerror(z)));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(f));
            zip_fclose(f);
            throw BackupError(damaged + why);
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            zip_fclose(f);
            throw BackupError(QStringLiteral("The backup cannot be unpacked into ") + out.fileName()
                              + QStringLiteral(": ") + out.errorString());
        }
    }
    // The checksum of the entry is compared when it has been read to its end.
    if (zip_fclose(f) != 0)
        throw BackupError(damaged + QString::fromUtf8(zip_strerror(z)));
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw BackupError(QStringLiteral("The backup cannot be unpacked into ") + out.fileName()
                          + QStringLiteral(": ") + out.errorString());
}

// A private folder for the work files inside a folder; raises when the
// folder cannot take files.
std::unique_ptr<QTemporaryDir> workDirIn(const QString& folder)
{
    auto dir = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral(".velto-backup-XXXXXX")));
    if (!dir->isValid())
        throw BackupError(QStringLiteral("The backup folder ") + folder + QStringLiteral(" cannot be written: ")
                          + dir->errorString());
    return dir;
}

// ---- PostgreSQL -------------------------------------------------------------

void checkServerName(const QString& what, const QString& name)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_]{1,63}$"));
    if (!safe.match(name).hasMatch())
        throw BackupError(QStringLiteral("The company's ") + what + QStringLiteral(" name is not usable: ") + name);
}

QString serverProgram(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        throw BackupError(QStringLiteral("The program ") + name
                          + QStringLiteral(" was not found. Install the PostgreSQL client programs (postgresql-client)."));
    return path;
}

QStringList serverArguments(const CompanyDatabase& c)
{
    QStringList a;
    if (!c.host.isEmpty())
        a << QStringLiteral("--host=") + c.host;
    a << QStringLiteral("--port=") + QString::number(c.port);
    if (!c.user.isEmpty())
        a << QStringLiteral("--username=") + c.user;
    // Never ask for a password on a terminal that nobody watches.
    a << QStringLiteral("--no-password");
    return a;
}

// Runs a client program with an argument list, the password in its
// environment; raises with its error output when it fails.
void runServerProgram(const QString& name, const QStringList& arguments, const QString& password)
{
    QProcess p;
    p.setProgram(serverProgram(name));
    p.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (password.isEmpty())
        env.remove(QStringLiteral("PGPASSWORD"));
    else
        env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    if (!p.waitForStarted(-1))
        throw BackupError(QStringLiteral("The program ") + name + QStringLiteral(" cannot be started: ") + p.errorString());
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = QStringLiteral("exit code %1").arg(p.exitCode());
        throw BackupError(name + QStringLiteral(" failed: ") + why);
    }
}

// A connection to the server's own database, for creating, renaming and
// dropping company databases.
class ServerAdmin {
public:
    explicit ServerAdmin(const CompanyDatabase& c)
    {
        const QByteArray host = c.host.toUtf8(), port = QByteArray::number(c.port), user = c.user.toUtf8(),
                         password = c.password.toUtf8();
        const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
        const char* values[] = {host.isEmpty() ? nullptr : host.constData(), port.constData(),
                                user.isEmpty() ? nullptr : user.constData(),
                                password.isEmpty() ? nullptr : password.constData(), "postgres", nullptr};
        conn_ = PQconnectdbParams(keys, values, 0);
        if (PQstatus(conn_) != CONNECTION_OK)
            throw BackupError(QStringLiteral("The database server cannot be reached: ")
                              + QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    }
    ~ServerAdmin() { PQfinish(conn_); }
    ServerAdmin(const ServerAdmin&) = delete;
    ServerAdmin& operator=(const ServerAdmin&) = delete;

    // Runs a statement; returns the SQLSTATE of its failure, empty when it worked.
    QString tryRun(const QString& sql, QString* message = nullptr)
    {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        const ExecStatusType st = PQresultStatus(r);
        QString state;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            state = s ? QString::fromLatin1(s) : QStringLiteral("XX000");
            if (message)
                *message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        }
        PQclear(r);
        return state;
    }
    void run(const QString& sql)
    {
        QString message;
        if (!tryRun(sql, &message).isEmpty())
            throw BackupError(message);
    }

private:
    PGconn* conn_ = nullptr;
};

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString randomSuffix()
{
    return QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
}

void backupServerCompany(const CompanyDatabase& c, const QString& dumpFile)
{
    checkServerName(QStringLiteral("database"), c.database);
    QStringList a = serverArguments(c);
    a << QStringLiteral("--format=custom") << QStringLiteral("--file=") + dumpFile
      << QStringLiteral("--dbname=") + c.database;
    runServerProgram(QStringLiteral("pg_dump"), a, c.password);
}

void restoreServerCompany(const CompanyDatabase& c, const QString& dumpFile)
{
    checkServerName(QStringLiteral("database"), c.database);
    // Found before anything is made on the server.
    serverProgram(QStringLiteral("pg_restore"));
    const QString base = c.database.left(52);
    const QString fresh = base + QStringLiteral("_r") + randomSuffix();
    const QString old = base + QStringLiteral("_o") + randomSuffix();
    ServerAdmin admin(c);
    // Made as company creation makes a company's database.
    admin.run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                  .arg(quoted(fresh)));
    try {
        QStringList a = serverArguments(c);
        a << QStringLiteral("--no-owner") << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction")
          << QStringLiteral("--dbname=") + fresh << dumpFile;
        runServerProgram(QStringLiteral("pg_restore"), a, c.password);
        // Both names change in one transaction: the company is the old
        // database or the restored one, never neither.
        admin.run(QStringLiteral("BEGIN"));
        QString message;
        const QString state = admin.tryRun(
            QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(c.database), quoted(old)), &message);
        if (!state.isEmpty()) {
            admin.tryRun(QStringLiteral("ROLLBACK"));
            if (state == QLatin1String("55006"))
                throw BackupError(QStringLiteral("The company database is still in use by another program; nothing was restored."));
            throw BackupError(message);
        }
        if (!admin.tryRun(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(fresh), quoted(c.database)),
                          &message)
                 .isEmpty()) {
            admin.tryRun(QStringLiteral("ROLLBACK"));
            throw BackupError(message);
        }
        admin.run(QStringLiteral("COMMIT"));
    } catch (...) {
        admin.tryRun(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(fresh)));
        throw;
    }
    // The company is restored; the replaced database is only left over.
    admin.tryRun(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(old)));
}

// ---- the company's file ---------------------------------------------------

void restoreSqliteCompany(const CompanyDatabase& c, const QString& code, const QString& backupFile)
{
    const QString target = QFileInfo(c.path).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw BackupError(QStringLiteral("The company folder ") + folder + QStringLiteral(" does not exist."));
    // Unpacked beside the company's file, so that putting it in place is
    // one rename on the same disk.
    QTemporaryFile fresh(QDir(folder).filePath(QStringLiteral(".") + QFileInfo(target).fileName()
                                               + QStringLiteral(".restore-XXXXXX")));
    if (!fresh.open())
        throw BackupError(QStringLiteral("The company folder ") + folder + QStringLiteral(" cannot be written: ")
                          + fresh.errorString());
    extractBackupEntry(backupFile, BackupEntryName(c, code), code, fresh);
    fresh.close();
    if (!sqliteDatabaseIsSound(fresh.fileName()))
        throw BackupError(QStringLiteral("The backup file ") + backupFile + QStringLiteral(" holds a damaged database."));
    const QString wal = target + QStringLiteral("-wal");
    if (QFileInfo::exists(target)) {
        // Closing the last connection writes the log back into the file and
        // removes it; a log that stays belongs to a connection still open,
        // which would apply it to the restored file.
        {
            SqliteHandle db(target, SQLITE_OPEN_READWRITE);
            db.column("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        if (QFileInfo::exists(wal))
            throw BackupError(QStringLiteral("The company database is still in use by another program; nothing was restored."));
    }
    // The restored file is read and written by whoever used the company's.
    if (QFileInfo::exists(target))
        QFile::setPermissions(fresh.fileName(), QFile::permissions(target));
    QFile::remove(target + QStringLiteral("-shm"));
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(fresh.fileName()).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec)
        throw BackupError(QStringLiteral("The restored database cannot replace ") + target + QStringLiteral(": ")
                          + QString::fromStdString(ec.message()));
    fresh.setAutoRemove(false);
}

} // namespace

QString BackupEntryName(const CompanyDatabase& company, const QString& code)
{
    return code.toUpper() + (company.server ? QStringLiteral(".dump") : QStringLiteral(".db"));
}

QStringList CompanyBackups(const QString& folder, const QString& code)
{
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({code.toUpper() + QStringLiteral("_*.zip")}, QDir::Files, QDir::Name | QDir::Reversed);
    QStringList out;
    for (const QFileInfo& f : files)
        out << f.absoluteFilePath();
    return out;
}

QString BackupCompany(const CompanyDatabase& company, const QString& code, const QString& folder,
                      const QDateTime& now)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw BackupError(QStringLiteral("The backup folder ") + folder + QStringLiteral(" does not exist."));
    const QDir dir(folder);
    const QString stem = code.toUpper() + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString zipPath = dir.absoluteFilePath(stem + QStringLiteral(".zip"));
    for (int n = 2; QFileInfo::exists(zipPath); ++n)
        zipPath = dir.absoluteFilePath(stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".zip"));
    const auto work = workDirIn(folder);
    const QString entry = BackupEntryName(company, code);
    const QString copy = QDir(work->path()).filePath(entry);
    if (company.server)
        backupServerCompany(company, copy);
    else
        copySqliteDatabase(company.path, copy);
    // The server's archive is compressed already.
    writeBackupZip(zipPath, entry, copy, !company.server);
    return zipPath;
}

void RestoreCompany(const CompanyDatabase& company, const QString& code, const QString& backupFile,
                    const QString& workFolder)
{
    if (!company.server) {
        restoreSqliteCompany(company, code, backupFile);
        return;
    }
    const QString base = workFolder.isEmpty() || !QFileInfo(workFolder).isDir() ? QDir::tempPath() : workFolder;
    const auto work = workDirIn(base);
    QFile dump(QDir(work->path()).filePath(BackupEntryName(company, code)));
    if (!dump.open(QIODevice::WriteOnly))
        throw BackupError(QStringLiteral("The backup cannot be unpacked into ") + dump.fileName() + QStringLiteral(": ")
                          + dump.errorString());
    extractBackupEntry(backupFile, BackupEntryName(company, code), code, dump);
    dump.close();
    restoreServerCompany(company, dump.fileName());
}

} // namespace velto::backup
