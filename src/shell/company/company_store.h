#pragma once
// Where the companies of an installation live and the company list
// (`MCOMPANY`) of the data folder.
//
// SQLite: the data folder holds "MCOMPANY.db" and "COMPANY/<CODE>/<CODE>.db".
// PostgreSQL (SERVERTYPE = "REMOTE"): the data folder's database and one
// database per company live on the [SERVER] of the settings; the company
// folders under the data folder still hold the company's files.
//
// Company codes name folders and databases, so every path and name is
// formed only from a code that passed CheckCompanyCode.
#include "common/session/program_version.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace velto::common {
class SettingsFile;
}

namespace velto::shell {

// The program's database version (9.78).
using common::ProgramDatabaseVersion;

// Letters, digits, "_" and "-", 1 to 8 characters; with allowMerged a
// leading "#" (a merged database) is accepted too.
bool IsValidCompanyCode(const QString& code, bool allowMerged = false);
// Raises InputError "Invalid Company Code : <code>" for a code that fails.
void CheckCompanyCode(const QString& code, bool allowMerged = false);

// A new company's code or name left blank: the screen keeps the new row
// for it to be typed, where any other refusal ends the insert.
class BlankCompanyEntry : public InputError {
public:
    using InputError::InputError;
};

class CompanyLocation {
public:
    CompanyLocation() = default;
    // From the installation's settings: PATH/DIR, BACKUP, SERVERTYPE and
    // [SERVER] HOST, PORT, USER, DATABASE (default "velto"); the server
    // password is the program user's database password.
    static CompanyLocation fromSettings(const common::SettingsFile& settings);
    // A local installation on a folder (tests, tools).
    static CompanyLocation local(const QString& dataFolder);
    // An installation on a PostgreSQL server; database is the data folder's
    // database name, companies get "<database>_<code>".
    static CompanyLocation server(const QString& dataFolder, const db::ConnectionSettings& server,
                                  const QString& database);

    bool onServer() const { return onServer_; }
    // Ends with "/".
    const QString& dataFolder() const { return dataFolder_; }
    // The folder under which companies are created and deleted: the BACKUP
    // setting (the data folder's local root) when set, else the data folder.
    const QString& root() const { return root_; }

    // root + "COMPANY/" + the code in upper case (the code is checked).
    QString companyFolder(const QString& code) const;
    // The company's database: SQLite "<folder>/<CODE>.db", or its server
    // database.
    db::ConnectionSettings companyConnection(const QString& code) const;
    // The company database as messages name it (file or server database).
    QString connectPath(const QString& code) const;
    // The server database of a company ("" for SQLite).
    QString companyDatabaseName(const QString& code) const;
    db::ConnectionSettings dataFolderConnection() const;
    // The shared folder's database, common to all companies (the supervisor
    // list): SQLite <data folder>SHARE_FOLDER/SHARE_FOLDER.db, or the server
    // database "<database>_share_folder".
    db::ConnectionSettings sharedFolderConnection() const;
    const db::ConnectionSettings& serverSettings() const { return server_; }

private:
    bool onServer_ = false;
    QString dataFolder_;
    QString root_;
    db::ConnectionSettings server_;
    QString serverDatabase_;
};

struct CompanyRow {
    qint64 rid = 0;
    QString code;
    QString name;
    int totalStaff = 0;
    int accessNo = 0;
    QDate backupDate;
};

// The company list of the data folder.
class CompanyList {
public:
    // Connects the data folder's database (creating it and `MCOMPANY` on
    // first use). Raises the connection's error.
    explicit CompanyList(const CompanyLocation& location);
    ~CompanyList();
    // The list of the data folder; a failed connection raises
    // "DBPATH : <path><database> Error <message>".
    static std::unique_ptr<CompanyList> open(const CompanyLocation& location);

    db::Database& database() { return *db_; }

    // Every company, ordered by code.
    QList<CompanyRow> rows();
    std::optional<CompanyRow> find(const QString& code);
    // Companies whose code does not begin with "#", and the sum of their staff.
    struct Totals {
        int companies = 0;
        int staff = 0;
    };
    static Totals totals(const QList<CompanyRow>& rows);

    // A new row (TOTAL_STAFF 0, PAYROLL_ACCESS_NO 0). Raises
    // BlankCompanyEntry "Invalid Blank Code !" for an empty code.
    void insert(const QString& code, const QString& name);
    void remove(const QString& code);
    void setName(const QString& code, const QString& name);
    // Adds delta to PAYROLL_ACCESS_NO.
    void addAccess(const QString& code, int delta);
    // PAYROLL_ACCESS_NO back to 0 (the maintenance screen's release).
    void resetAccess(const QString& code);
    void setBackupDate(const QString& code, const QDate& date);
    // TOTAL_STAFF, the "Staff No" of the list.
    void setStaffCount(const QString& code, qint64 staff);

private:
    std::unique_ptr<db::Database> db_;
};

// The company's employees of a year: hired by its end and not paid off
// before its start (no last payment date, or one within or after the year).
qint64 CompanyStaffCount(db::Database& company, int year);

// Opens the database of a company (the file must exist for SQLite).
std::unique_ptr<db::Database> OpenCompanyDatabase(const CompanyLocation& location, const QString& code);
// The shared folder's database, made with its catalogued tables (SUPVRTBL)
// when they are missing.
std::unique_ptr<db::Database> OpenSharedFolderDatabase(const CompanyLocation& location);
bool CompanyDatabaseExists(const CompanyLocation& location, const QString& code);

} // namespace velto::shell
