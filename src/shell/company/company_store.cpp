#include "shell/company/company_store.h"

#include "common/session/cipher.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "shell/company/tables.h"

#include <QDir>
#include <QFileInfo>

namespace velto::shell {


bool IsValidCompanyCode(const QString& code, bool allowMerged)
{
    QStringView body(code);
    if (allowMerged && body.startsWith(QLatin1Char('#')))
        body = body.mid(1);
    if (body.isEmpty() || code.size() > 8)
        return false;
    for (QChar c : body) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '-';
        if (!ok)
            return false;
    }
    return true;
}

void CheckCompanyCode(const QString& code, bool allowMerged)
{
    if (IsValidCompanyCode(code, allowMerged))
        return;
    // The one fault a user cannot see in the code itself is its length.
    const int width = MCompanyTable().column(QStringLiteral("COMPANY_CODE"))->width;
    if (code.size() > width && IsValidCompanyCode(code.left(width), allowMerged))
        throw InputError(QStringLiteral("Invalid Company Code : %1 (longer than %2 characters)").arg(code).arg(width));
    throw InputError(QStringLiteral("Invalid Company Code : ") + code);
}

namespace {

QString withSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A company code as a part of a database name: the name check of the
// server allows letters, digits and "_" only, so "_" and "-" are spelt
// out and no two codes share a name.
QString databaseSuffix(const QString& code)
{
    QString out;
    for (QChar c : code.toLower()) {
        if (c == QLatin1Char('_'))
            out += QLatin1String("_u");
        else if (c == QLatin1Char('-'))
            out += QLatin1String("_h");
        else if (c == QLatin1Char('#'))
            out += QLatin1String("_m");
        else
            out += c;
    }
    return out;
}

} // namespace

CompanyLocation CompanyLocation::local(const QString& dataFolder)
{
    CompanyLocation l;
    l.dataFolder_ = withSlash(dataFolder);
    l.root_ = l.dataFolder_;
    return l;
}

CompanyLocation CompanyLocation::server(const QString& dataFolder, const db::ConnectionSettings& server,
                                        const QString& database)
{
    CompanyLocation l = local(dataFolder);
    l.onServer_ = true;
    l.server_ = server;
    l.server_.engine = db::Engine::PostgreSQL;
    l.server_.schema.clear();
    l.serverDatabase_ = database.toLower();
    return l;
}

CompanyLocation CompanyLocation::fromSettings(const common::SettingsFile& settings)
{
    CompanyLocation l;
    if (settings.remoteServerOnly) {
        db::ConnectionSettings s;
        s.engine = db::Engine::PostgreSQL;
        s.host = settings.serverHost;
        s.port = settings.serverPort;
        s.user = settings.serverUser;
        s.password = common::StoredConnectionPassword(settings);
        QString database = settings.value(QStringLiteral("SERVER"), QStringLiteral("DATABASE"));
        if (database.isEmpty())
            database = QStringLiteral("velto");
        l = server(settings.dataFolder, s, database);
    } else {
        l = local(settings.dataFolder);
    }
    if (!settings.backupRoot.isEmpty())
        l.root_ = withSlash(settings.backupRoot.trimmed());
    return l;
}

QString CompanyLocation::companyFolder(const QString& code) const
{
    CheckCompanyCode(code, true);
    return root_ + QLatin1String("COMPANY/") + code.toUpper();
}

QString CompanyLocation::companyDatabaseName(const QString& code) const
{
    CheckCompanyCode(code, true);
    if (!onServer_)
        return {};
    return serverDatabase_ + QLatin1Char('_') + databaseSuffix(code);
}

db::ConnectionSettings CompanyLocation::companyConnection(const QString& code) const
{
    CheckCompanyCode(code, true);
    db::ConnectionSettings s;
    if (onServer_) {
        s = server_;
        s.database = companyDatabaseName(code);
    } else {
        s.engine = db::Engine::SQLite;
        s.path = companyFolder(code) + QLatin1Char('/') + code.toUpper() + QLatin1String(".db");
    }
    return s;
}

QString CompanyLocation::connectPath(const QString& code) const
{
    const db::ConnectionSettings s = companyConnection(code);
    return onServer_ ? s.database : s.path;
}

db::ConnectionSettings CompanyLocation::dataFolderConnection() const
{
    db::ConnectionSettings s;
    if (onServer_) {
        s = server_;
        s.database = serverDatabase_;
    } else {
        s.engine = db::Engine::SQLite;
        s.path = dataFolder_ + QLatin1String("MCOMPANY.db");
    }
    return s;
}

db::ConnectionSettings CompanyLocation::sharedFolderConnection() const
{
    db::ConnectionSettings s;
    if (onServer_) {
        s = server_;
        s.database = serverDatabase_ + QLatin1String("_share_folder");
    } else {
        s.engine = db::Engine::SQLite;
        s.path = dataFolder_ + QLatin1String("SHARE_FOLDER/SHARE_FOLDER.db");
    }
    return s;
}

std::unique_ptr<db::Database> OpenSharedFolderDatabase(const CompanyLocation& location)
{
    const db::ConnectionSettings s = location.sharedFolderConnection();
    if (location.onServer()) {
        if (!db::Database::pgDatabaseExists(location.serverSettings(), s.database))
            db::Database::createPgDatabase(location.serverSettings(), s.database);
    } else {
        QDir().mkpath(QFileInfo(s.path).absolutePath());
    }
    auto shared = std::make_unique<db::Database>(s);
    if (const db::TableDef* def = db::Catalogue::instance().find(QStringLiteral("SUPVRTBL")))
        if (!shared->tableExists(def->name()))
            shared->createTable(*def);
    return shared;
}

bool CompanyDatabaseExists(const CompanyLocation& location, const QString& code)
{
    if (location.onServer())
        return db::Database::pgDatabaseExists(location.serverSettings(), location.companyDatabaseName(code));
    return QFileInfo::exists(location.companyConnection(code).path);
}

std::unique_ptr<db::Database> OpenCompanyDatabase(const CompanyLocation& location, const QString& code)
{
    const db::ConnectionSettings s = location.companyConnection(code);
    // SQLite would make an empty file where the company's database is missing.
    if (!location.onServer() && !QFileInfo::exists(s.path))
        throw db::DbError(QStringLiteral("Company database not found"), s.path);
    return std::make_unique<db::Database>(s);
}

// ---- CompanyList ----------------------------------------------------------

CompanyList::CompanyList(const CompanyLocation& location)
{
    const db::ConnectionSettings s = location.dataFolderConnection();
    if (location.onServer()) {
        if (!db::Database::pgDatabaseExists(location.serverSettings(), s.database))
            db::Database::createPgDatabase(location.serverSettings(), s.database);
    } else {
        QDir().mkpath(location.dataFolder());
    }
    db_ = std::make_unique<db::Database>(s);
    if (!db_->tableExists(QStringLiteral("MCOMPANY")))
        db_->createTable(MCompanyTable());
}

CompanyList::~CompanyList() = default;

namespace {

CompanyRow readRow(const db::Query& q)
{
    CompanyRow r;
    r.rid = q.integer(QStringLiteral("RID"));
    r.code = q.text(QStringLiteral("COMPANY_CODE"));
    r.name = q.text(QStringLiteral("COMPANY_NAME"));
    r.totalStaff = int(q.integer(QStringLiteral("TOTAL_STAFF")));
    r.accessNo = int(q.integer(QStringLiteral("PAYROLL_ACCESS_NO")));
    r.backupDate = q.date(QStringLiteral("BACKUPDATE"));
    return r;
}

const QString selectRows = QStringLiteral(
    "SELECT RID, COMPANY_CODE, COMPANY_NAME, TOTAL_STAFF, PAYROLL_ACCESS_NO, BACKUPDATE FROM MCOMPANY");

} // namespace

QList<CompanyRow> CompanyList::rows()
{
    QList<CompanyRow> out;
    db::Query q(*db_, selectRows + QLatin1String(" ORDER BY COMPANY_CODE"));
    for (q.open(); !q.eof(); q.next())
        out.append(readRow(q));
    return out;
}

std::optional<CompanyRow> CompanyList::find(const QString& code)
{
    db::Query q(*db_, selectRows + QLatin1String(" WHERE COMPANY_CODE = :C"));
    q.bind(QStringLiteral("C"), code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return readRow(q);
}

CompanyList::Totals CompanyList::totals(const QList<CompanyRow>& rows)
{
    Totals t;
    for (const CompanyRow& r : rows) {
        if (r.code.startsWith(QLatin1Char('#')))
            continue;
        ++t.companies;
        t.staff += r.totalStaff;
    }
    return t;
}

std::unique_ptr<CompanyList> CompanyList::open(const CompanyLocation& location)
{
    try {
        return std::make_unique<CompanyList>(location);
    } catch (const Error& e) {
        throw Error(QStringLiteral("DBPATH : ") + location.dataFolderConnection().path +
                    location.dataFolderConnection().database + QStringLiteral(" Error ") + e.message());
    }
}

void CompanyList::insert(const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty())
        throw BlankCompanyEntry(QStringLiteral("Invalid Blank Code !"));
    db::Query::run(*db_,
                   QStringLiteral("INSERT INTO MCOMPANY (COMPANY_CODE, COMPANY_NAME, TOTAL_STAFF, PAYROLL_ACCESS_NO) "
                                  "VALUES (:C, :N, 0, 0)"),
                   {{QStringLiteral("C"), code}, {QStringLiteral("N"), name.left(40)}});
}

void CompanyList::remove(const QString& code)
{
    db::Query::run(*db_, QStringLiteral("DELETE FROM MCOMPANY WHERE COMPANY_CODE = :C"), {{QStringLiteral("C"), code}});
}

void CompanyList::setName(const QString& code, const QString& name)
{
    db::Query::run(*db_, QStringLiteral("UPDATE MCOMPANY SET COMPANY_NAME = :N WHERE COMPANY_CODE = :C"),
                   {{QStringLiteral("N"), name.trimmed().left(40)}, {QStringLiteral("C"), code}});
}

void CompanyList::addAccess(const QString& code, int delta)
{
    db::Query::run(*db_,
                   QStringLiteral("UPDATE MCOMPANY SET PAYROLL_ACCESS_NO = PAYROLL_ACCESS_NO + :D "
                                  "WHERE COMPANY_CODE = :C"),
                   {{QStringLiteral("D"), delta}, {QStringLiteral("C"), code}});
}

void CompanyList::resetAccess(const QString& code)
{
    db::Query::run(*db_, QStringLiteral("UPDATE MCOMPANY SET PAYROLL_ACCESS_NO = 0 WHERE COMPANY_CODE = :C"),
                   {{QStringLiteral("C"), code}});
}

void CompanyList::setBackupDate(const QString& code, const QDate& date)
{
    db::Query::run(*db_, QStringLiteral("UPDATE MCOMPANY SET BACKUPDATE = :D WHERE COMPANY_CODE = :C"),
                   {{QStringLiteral("D"), date}, {QStringLiteral("C"), code}});
}

void CompanyList::setStaffCount(const QString& code, qint64 staff)
{
    db::Query::run(*db_, QStringLiteral("UPDATE MCOMPANY SET TOTAL_STAFF = :S WHERE COMPANY_CODE = :C"),
                   {{QStringLiteral("S"), staff}, {QStringLiteral("C"), code}});
}

qint64 CompanyStaffCount(db::Database& company, int year)
{
    return db::Query::scalar(company,
                             QStringLiteral("SELECT COUNT(EMP_NO) FROM EMPLOYEE WHERE HIRED_DATE <= :ENDDATE "
                                            "AND (LAST_PAYMENT_DATE IS NULL OR LAST_PAYMENT_DATE >= :STARTDATE)"),
                             {{QStringLiteral("STARTDATE"), QDate(year, 1, 1)},
                              {QStringLiteral("ENDDATE"), QDate(year, 12, 31)}})
        .asInt();
}

} // namespace velto::shell
