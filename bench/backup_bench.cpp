// Backup and restore of a company of N employees (default 10,000) with a
// month of pay records (the regular run of April 2026), through the
// program's backup and restore as the maintenance screen runs them, on
// SQLite and (when VELTO_TEST_PG names a cluster) PostgreSQL. Beside each,
// in the same run, its floor:
// - SQLite backup: a plain copy of the closed database file and the same
//   zip of it (same library, same compression); restore: the entry
//   unpacked beside the company's file and renamed into its place.
// - PostgreSQL backup: every table's rows by COPY through one libpq
//   connection, compressed as the dump's archive compresses (zlib at its
//   default level) into one file; restore: a fresh database, the tables,
//   the rows by COPY and then the indexes, in one transaction (the
//   tables' and indexes' statements taken from the server before the
//   clock starts).
// Medians of three rounds (rounds: second argument).

#include "bench_timing.h"
#include "bench_target.h"

#include "april_run.h"
#include "backup/company_backup.h"
#include "dbupgrade/tables.h"
#include "pay_run_company.h"
#include "payrun/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "statutory/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <zip.h>
#include <zlib.h>

using namespace velto;

namespace {

int gEmployees = bench::sized(10000, 40);

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "backup_bench: %s\n", qPrintable(what));
    std::exit(1);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The company: employees with a career row, recurring items, April's
// calendar and a bank account, and April's regular run over them.
void fillCompany(db::Database& db)
{
    bench::PayRunCompany co(db, 2026);
    QStringList codes;
    {
        db::Transaction t(db);
        for (int i = 0; i < gEmployees; ++i) {
            bench::PayEmployee e;
            e.code = QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
            e.salary = Money::fromUnits(2000 + i % 3000);
            e.hired = QDate(2020, 1, 2).addDays(i % 700);
            e.items = {{QStringLiteral("TRANS"), Money::fromUnits(150)},
                       {QStringLiteral("MEAL"), Money::fromUnits(60)},
                       {QStringLiteral("UNION"), Money::fromUnits(-12)}};
            co.addEmployee(e, false);
            codes << e.code;
        }
        t.commit();
    }
    co.addCalendar(codes, QDate(2026, 4, 1), QDate(2026, 4, 30));
    db::Query::run(db, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_CODE, BANK_AC_NO, CYCLE, PERCENT) "
                                      "SELECT EMP_NO, 'DBS', '7171', EMP_NO, 'E', 100 FROM EMPLOYEE"));
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET DOB=:D"), {{QStringLiteral("D"), QDate(1985, 6, 1)}});
    bench::aprilRunRate(db, codes);
}

qint64 payRecords(db::Database& db)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD = '202604'")).asInt();
}

struct Figures {
    QList<double> backup, backupFloor, restore, restoreFloor;
    QList<double> floorCopy;   // SQLite: the copy's part of the floor, the rest is the zip
    QList<double> integrityCheck;   // SQLite: a check of the restored file, outside the floor
    qint64 companyBytes = 0, backupBytes = 0, floorBytes = 0;
};

void print(const char* name, const Figures& f, const char* backupFloor, const char* restoreFloor)
{
    std::printf("%s: backup of a company of %d employees with April's pay (%.1f MB, backup file %.1f MB): %.3f s "
                "(%s %.3f s, %.1f MB; ratio %.2f); restore %.3f s (%s %.3f s; ratio %.2f) (medians of %lld)\n",
                name, gEmployees, f.companyBytes / 1e6, f.backupBytes / 1e6, median(f.backup), backupFloor,
                median(f.backupFloor), f.floorBytes / 1e6, median(f.backup) / median(f.backupFloor), median(f.restore),
                restoreFloor, median(f.restoreFloor), median(f.restore) / median(f.restoreFloor),
                static_cast<long long>(f.backup.size()));
    std::fflush(stdout);
}

// ---- SQLite -----------------------------------------------------------------

void zipFile(const QString& zipPath, const QString& entry, const QString& file)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_source_t* src = z ? zip_source_file(z, QFile::encodeName(file).constData(), 0, -1) : nullptr;
    if (!src || zip_file_add(z, entry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0 || zip_close(z) != 0)
        fail(QStringLiteral("cannot zip ") + file);
}

void unzipEntry(const QString& zipPath, const QString& entry, const QString& file)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    zip_file_t* f = z ? zip_fopen(z, entry.toUtf8().constData(), 0) : nullptr;
    QFile out(file);
    if (!f || !out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot unzip ") + zipPath);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    zip_int64_t n;
    while ((n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()))) > 0)
        out.write(buffer.constData(), n);
    zip_fclose(f);
    zip_discard(z);
    out.close();
}

void runSqlite(const QTemporaryDir& dir, int rounds)
{
    const QString folder = dir.filePath(QStringLiteral("COMPANY/BENCH")), backups = dir.filePath(QStringLiteral("backups"));
    QDir().mkpath(folder);
    QDir().mkpath(backups);
    backup::CompanyDatabase company;
    company.path = folder + QStringLiteral("/BENCH.db");
    qint64 records = 0;
    {
        const std::unique_ptr<db::Database> db = db::Database::openSqlite(company.path);
        fillCompany(*db);
        records = payRecords(*db);
    }   // closed: the log is back in the file
    if (records != gEmployees)
        fail(QStringLiteral("%1 pay records of %2 employees").arg(records).arg(gEmployees));
    Figures f;
    f.companyBytes = QFileInfo(company.path).size();
    const QString entry = backup::BackupEntryName(company, QStringLiteral("BENCH"));
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const QString file = backup::BackupCompany(company, QStringLiteral("BENCH"), backups,
                                                   QDateTime(QDate(2026, 4, 30), QTime(18, 0, i)));
        f.backup << t.nsecsElapsed() / 1e9;
        f.backupBytes = QFileInfo(file).size();

        const QString copy = dir.filePath(QStringLiteral("copy.db")), plainZip = dir.filePath(QStringLiteral("plain.zip"));
        QFile::remove(copy);
        t.start();
        if (!QFile::copy(company.path, copy))
            fail(QStringLiteral("cannot copy the company's file"));
        const double copied = t.nsecsElapsed() / 1e9;
        zipFile(plainZip, entry, copy);
        f.backupFloor << t.nsecsElapsed() / 1e9;
        f.floorCopy << copied;
        f.floorBytes = QFileInfo(plainZip).size();

        t.start();
        backup::RestoreCompany(company, QStringLiteral("BENCH"), file);
        f.restore << t.nsecsElapsed() / 1e9;

        // The floor puts the same entry in place of a copy of the company.
        const QString target = dir.filePath(QStringLiteral("FLOOR.db")), fresh = dir.filePath(QStringLiteral(".FLOOR.db.restore"));
        QFile::remove(target);
        QFile::copy(company.path, target);
        t.start();
        unzipEntry(file, entry, fresh);
        std::filesystem::rename(QFile::encodeName(fresh).toStdString(), QFile::encodeName(target).toStdString());
        f.restoreFloor << t.nsecsElapsed() / 1e9;
        // What the restore does beyond its floor: the check that the
        // unpacked file is a sound database before it replaces the company.
        {
            sqlite3* raw = nullptr;
            sqlite3_open_v2(QFile::encodeName(target).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            t.start();
            sqlite3_exec(raw, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
            f.integrityCheck << t.nsecsElapsed() / 1e9;
            sqlite3_close(raw);
        }
        std::printf("SQLite round %d: backup %.3f s, floor %.3f s; restore %.3f s, floor %.3f s\n", i + 1, f.backup.last(),
                    f.backupFloor.last(), f.restore.last(), f.restoreFloor.last());
        QFile::remove(file);
    }
    {
        const std::unique_ptr<db::Database> db = db::Database::openSqlite(company.path);
        if (payRecords(*db) != records)
            fail(QStringLiteral("the restored company lost pay records"));
    }
    print("SQLite", f, "file copy and the same zip", "the entry unpacked and renamed");
    std::printf("SQLite: of the backup floor, the file copy %.3f s and the zip's compression %.3f s\n", median(f.floorCopy),
                median(f.backupFloor) - median(f.floorCopy));
    std::printf("SQLite: the restore's integrity check of the unpacked file alone takes %.3f s\n", median(f.integrityCheck));
}

// ---- PostgreSQL -------------------------------------------------------------

PGconn* connect(const db::ConnectionSettings& s, const QString& database)
{
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), user = s.user.toUtf8(),
                     password = s.password.toUtf8(), name = database.toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.isEmpty() ? nullptr : host.constData(), port.constData(),
                            user.isEmpty() ? nullptr : user.constData(), password.isEmpty() ? nullptr : password.constData(),
                            name.constData(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK)
        fail(QString::fromUtf8(PQerrorMessage(c)));
    return c;
}

void exec(PGconn* c, const QByteArray& sql, ExecStatusType wanted = PGRES_COMMAND_OK)
{
    PGresult* r = PQexec(c, sql.constData());
    const ExecStatusType st = PQresultStatus(r);
    PQclear(r);
    if (st != wanted && st != PGRES_TUPLES_OK)
        fail(QString::fromUtf8(PQerrorMessage(c)) + QStringLiteral(" in ") + QString::fromUtf8(sql.left(200)));
}

QStringList tablesOf(PGconn* c)
{
    PGresult* r = PQexec(c, "SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY tablename");
    QStringList out;
    for (int i = 0; i < PQntuples(r); ++i)
        out << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

// The schema's statements of one section, from the server's own dump.
QByteArray schemaSection(const backup::CompanyDatabase& c, const QString& section)
{
    QProcess p;
    QStringList a{QStringLiteral("--host=") + c.host, QStringLiteral("--port=") + QString::number(c.port),
                  QStringLiteral("--username=") + c.user, QStringLiteral("--no-password"), QStringLiteral("--no-owner"),
                  QStringLiteral("--section=") + section, QStringLiteral("--dbname=") + c.database};
    p.start(QStringLiteral("pg_dump"), a);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        fail(QString::fromLocal8Bit(p.readAllStandardError()));
    // The dump's own settings line empties the search path, which the
    // floor's plain statements do not need.
    QByteArray sql;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.startsWith('\\'))   // psql's own commands
            sql += line + '\n';
    sql.replace("SELECT pg_catalog.set_config('search_path', '', false);", "");
    return sql;
}

// One table's rows as COPY gives them.
QByteArray copyOut(PGconn* c, const QString& table)
{
    exec(c, QByteArray("COPY public.\"") + table.toUtf8() + "\" TO STDOUT", PGRES_COPY_OUT);
    QByteArray rows;
    char* buffer = nullptr;
    int n;
    while ((n = PQgetCopyData(c, &buffer, 0)) > 0) {
        rows.append(buffer, n);
        PQfreemem(buffer);
    }
    PGresult* r = PQgetResult(c);
    PQclear(r);
    return rows;
}

void copyIn(PGconn* c, const QString& table, const QByteArray& rows)
{
    exec(c, QByteArray("COPY public.\"") + table.toUtf8() + "\" FROM STDIN", PGRES_COPY_IN);
    if (PQputCopyData(c, rows.constData(), int(rows.size())) != 1 || PQputCopyEnd(c, nullptr) != 1)
        fail(QString::fromUtf8(PQerrorMessage(c)));
    PGresult* r = PQgetResult(c);
    const ExecStatusType st = PQresultStatus(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK)
        fail(QStringLiteral("COPY into ") + table + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(c)));
}

// The floor's backup file: per table its name, its rows' length and its
// rows, all deflated at zlib's default level.
double backupFloor(const backup::CompanyDatabase& c, const db::ConnectionSettings& server, const QString& file)
{
    QElapsedTimer t;
    t.start();
    PGconn* conn = connect(server, c.database);
    exec(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    QByteArray all;
    for (const QString& table : tablesOf(conn)) {
        const QByteArray rows = copyOut(conn, table);
        all += table.toUtf8() + '\n' + QByteArray::number(rows.size()) + '\n' + rows;
    }
    exec(conn, "COMMIT");
    PQfinish(conn);
    uLongf size = compressBound(uLong(all.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(all.constData()),
                  uLong(all.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        fail(QStringLiteral("cannot compress the rows"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(all.size()) + '\n') < 0
        || out.write(packed.constData(), qint64(size)) != qint64(size))
        fail(QStringLiteral("cannot write ") + file);
    out.close();
    return t.nsecsElapsed() / 1e9;
}

double restoreFloor(const db::ConnectionSettings& server, const QString& database, const QString& file,
                    const QByteArray& preData, const QByteArray& postData)
{
    db::Database::dropPgDatabase(server, database);
    QElapsedTimer t;
    t.start();
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray lengthLine = in.readLine();
    const QByteArray packed = in.readAll();
    uLongf size = uLongf(lengthLine.trimmed().toLongLong());
    QByteArray all(qsizetype(size), Qt::Uninitialized);
    if (uncompress(reinterpret_cast<Bytef*>(all.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                   uLong(packed.size())) != Z_OK)
        fail(QStringLiteral("cannot uncompress ") + file);
    PGconn* admin = connect(server, QStringLiteral("postgres"));
    exec(admin, QByteArray("CREATE DATABASE \"") + database.toUtf8()
                    + "\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    PQfinish(admin);
    PGconn* conn = connect(server, database);
    exec(conn, "BEGIN");
    exec(conn, preData);
    qsizetype at = 0;
    while (at < all.size()) {
        const qsizetype nameEnd = all.indexOf('\n', at), lengthEnd = all.indexOf('\n', nameEnd + 1);
        const QString table = QString::fromUtf8(all.mid(at, nameEnd - at));
        const qsizetype length = all.mid(nameEnd + 1, lengthEnd - nameEnd - 1).toLongLong();
        if (length > 0)
            copyIn(conn, table, all.mid(lengthEnd + 1, length));
        at = lengthEnd + 1 + length;
    }
    exec(conn, postData);
    exec(conn, "COMMIT");
    PQfinish(conn);
    return t.nsecsElapsed() / 1e9;
}

void runPostgres(const QTemporaryDir& dir, const QString& pgConf, int rounds)
{
    db::ConnectionSettings server = bench::pgSettings(pgConf);
    const QString name = QStringLiteral("velto_backup_bench"), floorName = QStringLiteral("velto_backup_bench_floor");
    db::Database::dropPgDatabase(server, name);
    db::Database::createPgDatabase(server, name);
    db::ConnectionSettings s = server;
    s.database = name;
    qint64 records = 0;
    {
        db::Database db(s);
        fillCompany(db);
        records = payRecords(db);
    }
    if (records != gEmployees)
        fail(QStringLiteral("%1 pay records of %2 employees").arg(records).arg(gEmployees));
    backup::CompanyDatabase company;
    company.server = true;
    company.host = s.host;
    company.port = s.port;
    company.user = s.user;
    company.password = s.password;
    company.database = name;
    const QByteArray preData = schemaSection(company, QStringLiteral("pre-data"));
    const QByteArray postData = schemaSection(company, QStringLiteral("post-data"));
    Figures f;
    {
        PGconn* c = connect(server, name);
        PGresult* r = PQexec(c, "SELECT pg_database_size(current_database())");
        f.companyBytes = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
        PQclear(r);
        PQfinish(c);
    }
    const QString backups = dir.filePath(QStringLiteral("pg-backups"));
    QDir().mkpath(backups);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const QString file = backup::BackupCompany(company, QStringLiteral("BENCH"), backups,
                                                   QDateTime(QDate(2026, 4, 30), QTime(18, 0, i)));
        f.backup << t.nsecsElapsed() / 1e9;
        f.backupBytes = QFileInfo(file).size();

        const QString plain = dir.filePath(QStringLiteral("plain.copy"));
        f.backupFloor << backupFloor(company, server, plain);
        f.floorBytes = QFileInfo(plain).size();

        t.start();
        backup::RestoreCompany(company, QStringLiteral("BENCH"), file, dir.path());
        f.restore << t.nsecsElapsed() / 1e9;

        f.restoreFloor << restoreFloor(server, floorName, plain, preData, postData);
        std::printf("PostgreSQL round %d: backup %.3f s, floor %.3f s; restore %.3f s, floor %.3f s\n", i + 1,
                    f.backup.last(), f.backupFloor.last(), f.restore.last(), f.restoreFloor.last());
        QFile::remove(file);
    }
    {
        db::Database restored(s);
        db::ConnectionSettings fs = server;
        fs.database = floorName;
        db::Database floor(fs);
        if (payRecords(restored) != records || payRecords(floor) != records)
            fail(QStringLiteral("a restored company lost pay records"));
    }
    db::Database::dropPgDatabase(server, floorName);
    db::Database::dropPgDatabase(server, name);
    print("PostgreSQL", f, "COPY out and zlib", "COPY in, tables and indexes");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        gEmployees = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    QTemporaryDir dir;
    runSqlite(dir, rounds);
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg.isEmpty())
        std::printf("PostgreSQL: not run (VELTO_TEST_PG not set)\n");
    else
        runPostgres(dir, pg, rounds);
    return 0;
}
