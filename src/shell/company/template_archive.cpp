/*
 * Builds a one-entry encrypted zip with libzip: the old archive is removed, a new one opened, the
 * entry queued and marked for AES-256, and the whole written by zip_close(). A failure after
 * opening goes through fail(), which leaves no archive behind.
 */
#include "shell/company/template_archive.h"

#include "platform/error.h"

#include <QFile>
#include <zip.h>

namespace velto::shell {

void WriteTemplateArchive(const QString& archive, const QString& file, const QString& entryName,
                          const QString& password)
{
    if (password.isEmpty())
        throw Error(QStringLiteral("The template archive needs the default database password: ") + archive);
    QFile::remove(archive);
    int err = 0;
    // ZIP_EXCL makes this fail if the old archive could not be removed, so its entries are never
    // mixed in.
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const QString msg = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw Error(msg + QStringLiteral(" : ") + archive);
    }
    auto fail = [&](const QString& what) {
        // The message is read before zip_discard() frees z.
        const QString msg = what + QStringLiteral(" ") + QString::fromUtf8(zip_strerror(z)) + QStringLiteral(" : ") + archive;
        zip_discard(z);
        QFile::remove(archive);
        throw Error(msg);
    };
    zip_source_t* src = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
    if (!src)
        fail(QStringLiteral("Cannot read ") + file);
    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive owns src only after a successful add.
        zip_source_free(src);
        fail(QStringLiteral("Cannot add ") + entryName);
    }
    const QByteArray pw = password.toUtf8();
    if (zip_file_set_encryption(z, zip_uint64_t(index), ZIP_EM_AES_256, pw.constData()) < 0)
        fail(QStringLiteral("Cannot encrypt ") + entryName);
    // The source file is read here, so it must exist until now; after a failure z is still open
    // for fail().
    if (zip_close(z) < 0)
        fail(QStringLiteral("Cannot write"));
}

} // namespace velto::shell
