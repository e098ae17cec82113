#include "common/forms/form_sizes_file.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace velto::common {

namespace {

// "[NAME]" of a section line, upper case; empty for any other line.
QString sectionOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']')) return QString();
    return QString::fromUtf8(t.mid(1, t.size() - 2)).trimmed().toUpper();
}

QList<QByteArray> linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    // A file ending in a line break has no line after it.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

FormSizesFile::FormSizesFile(QString path) : path_(std::move(path))
{
    bool inSection = false;
    for (const QByteArray& line : linesOf(path_)) {
        const QString s = sectionOf(line);
        if (!s.isEmpty()) {
            inSection = s == QLatin1String(Section);
            continue;
        }
        if (!inSection) continue;
        const int eq = line.indexOf('=');
        if (eq <= 0) continue;
        const QString name = QString::fromUtf8(line.left(eq)).trimmed();
        const QList<QByteArray> wh = line.mid(eq + 1).trimmed().split(',');
        bool okW = false, okH = false;
        const int w = wh.size() == 2 ? wh[0].trimmed().toInt(&okW) : 0;
        const int h = wh.size() == 2 ? wh[1].trimmed().toInt(&okH) : 0;
        if (!okW || !okH || w <= 0 || h <= 0) continue;
        sizes_.insert(name.toUpper(), QSize(w, h));
        names_.insert(name.toUpper(), name);
    }
}

QSize FormSizesFile::size(const QString& form) const { return sizes_.value(form.toUpper()); }

void FormSizesFile::setSize(const QString& form, const QSize& size)
{
    if (!size.isValid() || form.isEmpty()) return;
    const QString key = form.toUpper();
    if (sizes_.value(key) == size) return;
    sizes_.insert(key, size);
    if (!names_.contains(key)) names_.insert(key, form);
    write();
}

void FormSizesFile::write() const
{
    QList<QByteArray> out;
    QList<QByteArray> entries;
    QStringList keys = sizes_.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& k : keys) {
        const QSize s = sizes_.value(k);
        entries << (names_.value(k) + QStringLiteral("=%1,%2").arg(s.width()).arg(s.height())).toUtf8();
    }
    // The file's own line ends are kept for the lines written.
    QByteArray eol = "\n";
    bool inSection = false, written = false;
    for (const QByteArray& line : linesOf(path_)) {
        if (line.endsWith('\r')) eol = "\r\n";
        const QString s = sectionOf(line);
        if (!s.isEmpty()) {
            inSection = s == QLatin1String(Section);
            out << line;
            if (inSection && !written) {
                for (const QByteArray& e : entries) out << e + eol.left(eol.size() - 1);
                written = true;
            }
            continue;
        }
        if (!inSection) out << line;
    }
    if (!written) {
        out << (QByteArray("[") + Section + "]" + eol.left(eol.size() - 1));
        for (const QByteArray& e : entries) out << e + eol.left(eol.size() - 1);
    }
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return;
    for (const QByteArray& line : out) {
        f.write(line);
        f.write("\n");
    }
    f.commit();
}

} // namespace velto::common
