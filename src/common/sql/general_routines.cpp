#include "common/sql/general_routines.h"

#include "common/session/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace velto::common {

namespace {

QString generalTempFolder(const SettingsFile& settings)
{
    QString folder = settings.tempFolder;
    if (folder.isEmpty())
        folder = SettingsFile::userWorkFolder(settings.dataFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isOwnedByCurrentUser(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == uint(::geteuid());
#else
    Q_UNUSED(info);
    return true;
#endif
}

QString generalDbMessage(const velto::Error& e)
{
    if (auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->driverMessage();
    return e.message();
}

} // namespace

QString ErrorSqlDumpPath(const SettingsFile& settings) { return generalTempFolder(settings) + QStringLiteral("ERROR.SQL"); }
QString SqlTxtDumpPath(const SettingsFile& settings) { return generalTempFolder(settings) + QStringLiteral("SQL.txt"); }

void EnsurePrivateFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (!QDir().mkpath(path))
            throw velto::Error(QStringLiteral("Unable to create Directory : ") + path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return;
    }
    // A folder that someone else made (or a link to one) is not ours to
    // write private files into: they could read or swap them.
    if (info.isSymLink() || !info.isDir() || !isOwnedByCurrentUser(info))
        throw velto::Error(QStringLiteral("The work folder \"%1\" belongs to another user.").arg(QDir::toNativeSeparators(path)));
}

void WritePrivateFile(const QString& path, const QByteArray& content)
{
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral(".")))
            throw velto::Error(QStringLiteral("Unable to create Directory : ") + dir.path());
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The old file (or whatever another user left under its name, such as
    // a link to one of ours) is removed, and the new one is created afresh,
    // readable by the user only from its first byte.
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw velto::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    if (f.write(content) != content.size())
        throw velto::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    f.close();
}

namespace {
// A dump holds the company's SQL: it goes only into a folder of the user's
// own.
void grWriteDump(const QString& path, const QByteArray& content)
{
    EnsurePrivateFolder(QFileInfo(path).absolutePath());
    WritePrivateFile(path, content);
}

// Mode 0 opens the query, 1 runs it, anything else only prepares the text.
void grRunMode(db::Query& query, int mode)
{
    if (mode == 0)
        query.open();
    else if (mode == 1)
        query.exec();
}
} // namespace

bool RunQuerySql(db::Query& query, const QString& sql, int mode, const SettingsFile& settings)
{
    try {
        query.close();
        query.setSql(sql);
        grRunMode(query, mode);
        return true;
    } catch (const velto::Error& e) {
        query.close();
        const QString text = query.sql();
        grWriteDump(ErrorSqlDumpPath(settings), text.toUtf8());
        throw db::DbError(generalDbMessage(e), text);
    }
}

bool RunQuerySqlParams(db::Query& query, const QString& sql, int mode,
                       const QList<std::pair<QString, db::Value>>& params, const SettingsFile& settings)
{
    try {
        query.close();
        if (query.sql() != sql)
            query.setSql(sql);
        // Names match without case; a value for a name the text does not
        // use is never read.
        for (const auto& p : params)
            query.bind(p.first, p.second);
        grRunMode(query, mode);
        return true;
    } catch (const velto::Error& e) {
        query.close();
        grWriteDump(SqlTxtDumpPath(settings), sql.toUtf8());
        // The message alone: the statement is in the dump.
        throw db::DbError(generalDbMessage(e), QString());
    }
}

void ReplaceInTextFile(const QString& path, const QString& search, const QString& replacement)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw velto::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), in.errorString()));
    // 8-bit text, one byte per character: Latin-1 keeps every byte as it is.
    const QString text = QString::fromLatin1(in.readAll());
    in.close();
    if (search.isEmpty())
        return;
    // Line by line, so that no occurrence spans a line break.
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype eol = text.indexOf(QLatin1Char('\n'), pos);
        const qsizetype lineEnd = eol < 0 ? text.size() : eol + 1;
        qsizetype contentEnd = eol < 0 ? text.size() : eol;
        if (contentEnd > pos && text.at(contentEnd - 1) == QLatin1Char('\r'))
            --contentEnd;
        out += text.mid(pos, contentEnd - pos).replace(search, replacement, Qt::CaseSensitive);
        out += text.mid(contentEnd, lineEnd - contentEnd);
        pos = lineEnd;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toLatin1()) < 0 || !f.commit())
        throw velto::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
}

bool CopyFileStream(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw velto::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw velto::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    qint64 copied = 0;
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            throw velto::Error(QStringLiteral("Read error on \"%1\". %2").arg(QDir::toNativeSeparators(source), in.errorString()));
        if (n == 0)
            break;
        if (out.write(buf, n) != n)
            throw velto::Error(QStringLiteral("Write error on \"%1\". %2").arg(QDir::toNativeSeparators(target), out.errorString()));
        copied += n;
    }
    return copied > 0;
}

bool DriveExists(QChar driveLetter)
{
#ifdef Q_OS_WIN
    const QFileInfo root(QString(driveLetter) + QStringLiteral(":/"));
    return root.isDir() && root.isExecutable();
#else
    Q_UNUSED(driveLetter);
    return false;
#endif
}

} // namespace velto::common
