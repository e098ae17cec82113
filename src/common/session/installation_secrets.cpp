#include "common/session/installation_secrets.h"

#include "common/session/settings_file.h"
#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace velto::common {

namespace {

QString settingsFilePathOf(const SettingsFile& s)
{
    return s.path().isEmpty() ? SettingsFile::filePath(s.programFolder()) : s.path();
}

// "[NAME]" of a line, upper case; empty when the line is no section line.
QByteArray sectionOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed().toUpper();
}

QByteArray keyOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0 || t.startsWith(';'))
        return {};
    return t.left(eq).trimmed().toUpper();
}

// The file's bytes with the one value set; the line ends the file uses.
QByteArray withValue(const QByteArray& file, const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const QByteArray eol = file.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    const QByteArray entry = key + '=' + value;
    qsizetype sectionEnd = -1;   // index after the section's last key line
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray name = sectionOf(lines[i]);
        if (!name.isEmpty()) {
            if (inSection)
                break;
            inSection = name == section;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (keyOf(lines[i]) == key) {
            lines[i] = entry;
            return lines.join(eol) + eol;
        }
        if (!lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
    }
    if (sectionEnd < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append('[' + section + ']');
        lines.append(entry);
    } else {
        lines.insert(sectionEnd, entry);
    }
    return lines.join(eol) + eol;
}

class SettingsFileLock {
public:
    explicit SettingsFileLock(const QString& path) : lock_(path + QStringLiteral(".lock"))
    {
        lock_.setStaleLockTime(30000);
        if (!lock_.tryLock(10000))
            throw velto::Error(QStringLiteral("The settings file %1 is in use; try again.").arg(path));
    }

private:
    QLockFile lock_;
};

void reloadSettings(SettingsFile& settings, const QString& path)
{
    settings = SettingsFile::loadFile(path, settings.programFolder());
}

void writeValueLocked(SettingsFile& settings, const QString& path, const QString& section, const QString& key,
                      const QString& value)
{
    QByteArray bytes;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw velto::Error(QStringLiteral("The settings file %1 cannot be read.").arg(path));
        bytes = in.readAll();
        in.close();
    }
    const QByteArray out = withValue(bytes, section.toUpper().toLatin1(), key.toUpper().toLatin1(), value.toUtf8());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush() || !file.commit())
        throw velto::Error(QStringLiteral("The settings file %1 cannot be written.").arg(path));
    reloadSettings(settings, path);
}

} // namespace

void StoreSettingsValue(SettingsFile& settings, const QString& section, const QString& key, const QString& value)
{
    const QString path = settingsFilePathOf(settings);
    SettingsFileLock lock(path);
    writeValueLocked(settings, path, section, key, value);
}

SecretSeal InstallationSeal(SettingsFile& settings)
{
    if (SecretSeal::configured(settings))
        return SecretSeal::fromSettings(settings);
    const QString path = settingsFilePathOf(settings);
    SettingsFileLock lock(path);
    // Another program may have made the key since this one started.
    reloadSettings(settings, path);
    if (!SecretSeal::configured(settings))
        writeValueLocked(settings, path, QStringLiteral("SECURITY"), QStringLiteral("EPAYSLIP_KEY"),
                         SecretSeal::newSettingsEntry(settings.cipherKey));
    return SecretSeal::fromSettings(settings);
}

} // namespace velto::common
