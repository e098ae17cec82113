#include "dbupgrade/archive.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

#include <cmath>
#include <memory>

namespace velto::dbupgrade {

namespace {

struct ArchiveFailure {
    QString message;
};

struct ZipCloser {
    void operator()(zip_t* z) const { if (z) zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { if (f) zip_fclose(f); }
};

QString zipMessage(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

// The entry's path below the destination, or empty when it would leave it.
QString safeTarget(const QDir& dest, const QString& entry)
{
    const QString clean = QDir::cleanPath(entry);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean.startsWith(QLatin1String("..")) || clean.contains(QLatin1Char('\\'))
        || clean.contains(QLatin1Char(':')))
        return QString();
    const QString full = QDir::cleanPath(dest.absoluteFilePath(clean));
    const QString root = QDir::cleanPath(dest.absolutePath()) + QLatin1Char('/');
    return full.startsWith(root) ? full : QString();
}

// Whether a link lies on the way from the destination to the target (the
// target itself included): a file written there would land wherever the
// link points, outside the destination.
bool passesThroughLink(const QDir& dest, const QString& target)
{
    const QString root = QDir::cleanPath(dest.absolutePath());
    const QStringList parts = target.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isSymLink())
            return true;
    }
    return false;
}

int extract(const QString& destination, const QString& archive, const QString& password, const ExtractProgress& progress)
{
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err));
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const QString msg = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw ArchiveFailure{msg};
    }
    if (!password.isEmpty()) zip_set_default_password(z.get(), password.toUtf8().constData());
    QDir dest(destination);
    if (!dest.exists() && !QDir().mkpath(destination)) throw ArchiveFailure{QStringLiteral("Cannot create folder")};
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    int written = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0) throw ArchiveFailure{zipMessage(z.get())};
        const QString name = QString::fromUtf8(st.name);
        const QString target = safeTarget(dest, name);
        if (target.isEmpty()) throw ArchiveFailure{QStringLiteral("Invalid file name in archive: ") + name};
        if (passesThroughLink(dest, target))
            throw ArchiveFailure{QStringLiteral("The destination of %1 is or passes through a symbolic link").arg(name)};
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString shortName = QFileInfo(name).fileName();
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z.get(), zip_uint64_t(i), 0));
        if (!f) throw ArchiveFailure{zipMessage(z.get())};
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly)) throw ArchiveFailure{out.errorString()};
        char buf[65536];
        zip_uint64_t done = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(f.get(), buf, sizeof buf);
            if (got < 0) throw ArchiveFailure{QString::fromLocal8Bit(zip_file_strerror(f.get()))};
            if (got == 0) break;
            if (out.write(buf, got) != got) throw ArchiveFailure{out.errorString()};
            done += zip_uint64_t(got);
            if (progress.file)
                progress.file(shortName, st.size ? int(std::lround(100.0 * double(done) / double(st.size))) : 100);
        }
        if (!out.commit()) throw ArchiveFailure{out.errorString()};
        ++written;
        if (progress.file && st.size == 0) progress.file(shortName, 100);
        if (progress.overall) progress.overall(int(std::lround(100.0 * double(i + 1) / double(n))));
    }
    return written;
}

} // namespace

int ExtractArchive(const QString& destination, const QString& archive, const QString& password,
                   const ExtractProgress& progress)
{
    if (!QFileInfo::exists(archive))
        throw Error(QStringLiteral("Backup file ") + archive + QStringLiteral(" is not exist in Drive !"));
    try {
        return extract(destination, archive, password, progress);
    } catch (const ArchiveFailure& f) {
        throw Error(QStringLiteral("OnError event:  UnZipFile ") + QStringLiteral("\r\r") + QStringLiteral("Zip Filename: ")
                    + archive + QStringLiteral("\r") + QStringLiteral("Path: ") + destination + QStringLiteral("\r")
                    + QStringLiteral("ECode Str: ") + f.message);
    }
}

} // namespace velto::dbupgrade
