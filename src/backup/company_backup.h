#pragma once
// Backup and restore of one company database, as the backup library does
// them for the maintenance screen.
//
// A backup is one zip file "<CODE>_<yyyyMMdd-HHmmss>.zip" in the chosen
// folder holding the company's database: "<CODE>.db", a copy made with
// SQLite's online backup, or "<CODE>.dump", the server's pg_dump archive.
// A restore builds the whole database anew beside the company's and puts
// it in the company's place only once it is complete and checked, so that
// a failed restore leaves the company as it was.

#include "platform/error.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velto::backup {

class BackupError : public velto::Error {
public:
    using Error::Error;
};

// The company database a backup or restore works on.
struct CompanyDatabase {
    bool server = false;   // PostgreSQL; else an SQLite file
    QString path;          // SQLite: the database file
    QString host;          // PostgreSQL: host name or socket folder
    int port = 5432;
    QString user;
    QString password;      // handed to the server programs in their environment only
    QString database;
};

// The entry that holds the company in its backup file.
QString BackupEntryName(const CompanyDatabase& company, const QString& code);

// The backups of the company in the folder, newest first.
QStringList CompanyBackups(const QString& folder, const QString& code);

// Writes the backup file into the folder and returns its path. The file
// appears under its name only when it is complete.
QString BackupCompany(const CompanyDatabase& company, const QString& code, const QString& folder,
                      const QDateTime& now = QDateTime::currentDateTime());

// Replaces the company's database by the one in the backup file. The
// company's connections must be closed. workFolder holds the unpacked
// server archive while it is restored (empty: the system's temp folder).
void RestoreCompany(const CompanyDatabase& company, const QString& code, const QString& backupFile,
                    const QString& workFolder = QString());

} // namespace velto::backup
