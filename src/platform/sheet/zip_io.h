#pragma once
// Small libzip wrappers for the xlsx reader and patcher.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

struct zip;

namespace velto::sheet::detail {

class ZipArchive {
public:
    // Read-only unless writable; throws SheetError when it cannot open.
    ZipArchive(const QString& path, bool writable);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const QString& name) const;
    QByteArray read(const QString& name) const;   // throws when missing
    QStringList names() const;
    // Writable archives: replace or add an entry; remove one.
    void put(const QString& name, const QByteArray& data);
    void remove(const QString& name);
    // Writes the changes; the archive is closed afterwards.
    void commit();

private:
    zip* z_ = nullptr;
    QString path_;
    QList<QByteArray> keep_;   // buffers libzip reads at commit
};

struct SheetPart {
    QString name;   // as shown on the tab
    QString part;   // zip entry, e.g. "xl/worksheets/sheet1.xml"
};
// The sheets of an xlsx in workbook order.
QList<SheetPart> xlsxSheetParts(const ZipArchive& zip);

// Local part of a qualified XML name ("x:c" -> "c").
inline QStringView localName(QStringView qualified)
{
    const auto i = qualified.indexOf(QLatin1Char(':'));
    return i < 0 ? qualified : qualified.mid(i + 1);
}

// Value of the attribute with that local name; empty when missing.
inline QString xmlAttr(const QXmlStreamReader& r, QStringView local)
{
    for (const QXmlStreamAttribute& a : r.attributes())
        if (localName(a.qualifiedName()) == local)
            return a.value().toString();
    return QString();
}

} // namespace velto::sheet::detail
