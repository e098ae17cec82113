#pragma once
// What the system information window shows: the program's files with their
// date, time and size, and on a database server the tables other
// connections hold and who holds them.
#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::shell {

struct SystemFile {
    QString name;        // as listed (the window shows it in upper case)
    QDateTime modified;
    qint64 size = -1;
    QString folder;      // with a trailing separator
    QString type;        // "P" program file, "S" system file
};

// The listed files that exist in the program folder, in the listed order;
// the program file itself first.
QList<SystemFile> SystemFileList(const QString& programFile);

// The printable form: a heading line, then per file a blank, the name
// fitted to 26 characters, the date "DD/MM/YYYY", the time "hh:mm:ssam",
// the folder fitted to 50 and the type to 5.
QString SystemInfoText(const QList<SystemFile>& files);

struct OpenTable {
    QString tableName;
    QString lockType;
    QString lockTypeValue;
};

struct TableUser {
    QString osUserLoginName;
    QString tsAddress;
    QString userName;
    QString address;
    QString dictionaryUser;
    QString applicationId;
    QString connNumber;
};

// The tables of the database that connections hold (PostgreSQL; an
// embedded database has no server and lists none).
QList<OpenTable> ServerOpenTables(db::Database& db);
// The connections that hold the table.
QList<TableUser> ServerTableUsers(db::Database& db, const QString& table);

} // namespace velto::shell
