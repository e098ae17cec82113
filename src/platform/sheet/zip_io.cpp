#include "platform/sheet/zip_io.h"
#include "platform/sheet/workbook.h"

#include <zip.h>

namespace velto::sheet::detail {

ZipArchive::ZipArchive(const QString& path, bool writable) : path_(path)
{
    int err = 0;
    const QByteArray p = path.toLocal8Bit();
    z_ = zip_open(p.constData(), writable ? 0 : ZIP_RDONLY, &err);
    if (!z_) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const QString msg = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw SheetError(QStringLiteral("Cannot open workbook %1: %2").arg(path, msg));
    }
}

ZipArchive::~ZipArchive()
{
    if (z_)
        zip_discard(z_);
}

bool ZipArchive::has(const QString& name) const
{
    return zip_name_locate(z_, name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipArchive::read(const QString& name) const
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z_, n.constData(), 0, &st) != 0)
        throw SheetError(QStringLiteral("Workbook %1 has no part %2").arg(path_, name));
    zip_file_t* f = zip_fopen(z_, n.constData(), 0);
    if (!f)
        throw SheetError(QStringLiteral("Cannot read %2 in %1").arg(path_, name));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size))
        throw SheetError(QStringLiteral("Cannot read %2 in %1").arg(path_, name));
    return data;
}

QStringList ZipArchive::names() const
{
    QStringList out;
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nm = zip_get_name(z_, zip_uint64_t(i), 0))
            out << QString::fromUtf8(nm);
    return out;
}

void ZipArchive::put(const QString& name, const QByteArray& data)
{
    keep_.append(data);
    const QByteArray& buf = keep_.last();
    zip_source_t* src = zip_source_buffer(z_, buf.constData(), zip_uint64_t(buf.size()), 0);
    if (!src || zip_file_add(z_, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        if (src)
            zip_source_free(src);
        throw SheetError(QStringLiteral("Cannot write %2 in %1: %3").arg(path_, name, QString::fromUtf8(zip_strerror(z_))));
    }
}

void ZipArchive::remove(const QString& name)
{
    const zip_int64_t i = zip_name_locate(z_, name.toUtf8().constData(), 0);
    if (i >= 0)
        zip_delete(z_, zip_uint64_t(i));
}

void ZipArchive::commit()
{
    if (zip_close(z_) != 0)
        throw SheetError(QStringLiteral("Cannot save workbook %1: %2").arg(path_, QString::fromUtf8(zip_strerror(z_))));
    z_ = nullptr;
    keep_.clear();
}

} // namespace velto::sheet::detail
