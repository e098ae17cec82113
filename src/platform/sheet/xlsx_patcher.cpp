#include "platform/sheet/xlsx_patcher.h"
#include "platform/sheet/zip_io.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velto::sheet {

using detail::localName;
using detail::ZipArchive;

XlsxPatcher::XlsxPatcher(QString templatePath) : template_(std::move(templatePath))
{
    ZipArchive zip(template_, false);
    for (const detail::SheetPart& sp : detail::xlsxSheetParts(zip))
        partOfSheet_.insert(sp.name.trimmed().toLower(), sp.part);
}

void XlsxPatcher::set(const QString& sheetName, CellPos pos, const CellValue& value)
{
    const QString part = partOfSheet_.value(sheetName.trimmed().toLower());
    if (part.isEmpty())
        throw SheetError(QStringLiteral("Sheet %1 not found in %2").arg(sheetName, template_));
    edits_[part].insert(pos, value);
}

void XlsxPatcher::set(const QString& sheetName, const QString& ref, const CellValue& value)
{
    const auto p = parseReference(ref);
    if (!p)
        throw SheetError(QStringLiteral("Invalid cell reference: %1").arg(ref));
    set(sheetName, *p, value);
}

namespace {

// Prefix ("x:") the part uses for the spreadsheet elements, from an element
// name seen inside sheetData's parent.
QString prefixOf(QStringView qualified)
{
    const auto i = qualified.indexOf(QLatin1Char(':'));
    return i < 0 ? QString() : qualified.left(i + 1).toString();
}

void writeCell(QXmlStreamWriter& w, const QString& px, CellPos pos, const CellValue& v, const QString& style)
{
    w.writeStartElement(px + QStringLiteral("c"));
    w.writeAttribute(QStringLiteral("r"), cellReference(pos));
    if (!style.isEmpty())
        w.writeAttribute(QStringLiteral("s"), style);
    switch (v.type) {
    case CellValue::Type::Empty:
        break;
    case CellValue::Type::Number:
        w.writeTextElement(px + QStringLiteral("v"), QString::number(v.number, 'g', 17));
        break;
    case CellValue::Type::Date:
        w.writeTextElement(px + QStringLiteral("v"), QString::number(toSerial(v.dateTime), 'g', 17));
        break;
    case CellValue::Type::Bool:
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
        w.writeTextElement(px + QStringLiteral("v"), v.boolean ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case CellValue::Type::Formula:
        w.writeTextElement(px + QStringLiteral("f"), v.text);
        break;
    case CellValue::Type::Text:
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        w.writeStartElement(px + QStringLiteral("is"));
        w.writeStartElement(px + QStringLiteral("t"));
        if (v.text != v.text.trimmed())
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(v.text);
        w.writeEndElement();
        w.writeEndElement();
        break;
    }
    w.writeEndElement();
}

// Copies the element the reader stands on (a start element), whole.
void copyElement(QXmlStreamReader& r, QXmlStreamWriter& w)
{
    int depth = 0;
    do {
        if (r.isStartElement())
            ++depth;
        else if (r.isEndElement())
            --depth;
        w.writeCurrentToken(r);
        if (depth == 0)
            break;
        r.readNext();
    } while (!r.atEnd());
}

QByteArray patchSheet(const QByteArray& xml, const QMap<CellPos, CellValue>& editsIn, const QString& part)
{
    QMap<CellPos, CellValue> edits = editsIn;   // pending, in row then column order
    QByteArray out;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    QXmlStreamWriter w(&out);
    QString px;
    int row = -1;
    int col = -1;

    auto flushRowsBefore = [&](int beforeRow) {
        while (!edits.isEmpty() && edits.firstKey().row < beforeRow) {
            const int rr = edits.firstKey().row;
            w.writeStartElement(px + QStringLiteral("row"));
            w.writeAttribute(QStringLiteral("r"), QString::number(rr + 1));
            while (!edits.isEmpty() && edits.firstKey().row == rr) {
                writeCell(w, px, edits.firstKey(), edits.first(), QString());
                edits.erase(edits.begin());
            }
            w.writeEndElement();
        }
    };
    auto flushCellsBefore = [&](int inRow, int beforeCol) {
        while (!edits.isEmpty() && edits.firstKey().row == inRow && edits.firstKey().col < beforeCol) {
            writeCell(w, px, edits.firstKey(), edits.first(), QString());
            edits.erase(edits.begin());
        }
    };

    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && localName(r.qualifiedName()) == u"row") {
            const QString rr = detail::xmlAttr(r, u"r");
            row = rr.isEmpty() ? row + 1 : rr.toInt() - 1;
            col = -1;
            flushRowsBefore(row);
            // "spans" is only a hint and may no longer hold once cells are added.
            w.writeStartElement(r.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : r.attributes())
                if (a.qualifiedName() != u"spans")
                    w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            continue;
        }
        if (r.isEndElement() && localName(r.qualifiedName()) == u"row") {
            flushCellsBefore(row, INT_MAX);
            w.writeEndElement();
            continue;
        }
        if (r.isStartElement() && localName(r.qualifiedName()) == u"c") {
            px = prefixOf(r.qualifiedName());
            const QString ref = detail::xmlAttr(r, u"r");
            if (!ref.isEmpty()) {
                const auto p = parseReference(ref);
                if (!p)
                    throw SheetError(QStringLiteral("Damaged workbook part %1: cell %2").arg(part, ref));
                col = p->col;
            } else {
                ++col;
            }
            flushCellsBefore(row, col);
            const CellPos pos{row, col};
            auto it = edits.find(pos);
            if (it != edits.end()) {
                writeCell(w, px, pos, *it, detail::xmlAttr(r, u"s"));
                edits.erase(it);
                r.skipCurrentElement();
            } else {
                copyElement(r, w);
            }
            continue;
        }
        if (r.isStartElement() && localName(r.qualifiedName()) == u"sheetData")
            px = prefixOf(r.qualifiedName());
        if (r.isEndElement() && localName(r.qualifiedName()) == u"sheetData")
            flushRowsBefore(INT_MAX);
        w.writeCurrentToken(r);
    }
    if (r.hasError())
        throw SheetError(QStringLiteral("Damaged workbook part %1: %2").arg(part, r.errorString()));
    return out;
}

// Drops a relationship or override that names the calculation chain.
QByteArray dropCalcChainRefs(const QByteArray& xml)
{
    QByteArray out;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    QXmlStreamWriter w(&out);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto n = localName(r.qualifiedName());
            const bool calc = (n == u"Relationship" && detail::xmlAttr(r, u"Target").endsWith(QLatin1String("calcChain.xml")))
                || (n == u"Override" && detail::xmlAttr(r, u"PartName").endsWith(QLatin1String("calcChain.xml")));
            if (calc) {
                r.skipCurrentElement();
                continue;
            }
        }
        w.writeCurrentToken(r);
    }
    return out;
}

} // namespace

void XlsxPatcher::saveAs(const QString& path) const
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw SheetError(QStringLiteral("Cannot replace %1").arg(path));
    if (!QFile::copy(template_, path))
        throw SheetError(QStringLiteral("Cannot copy %1 to %2").arg(template_, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    try {
        ZipArchive zip(path, true);
        for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
            zip.put(it.key(), patchSheet(zip.read(it.key()), it.value(), it.key()));
        // The calculation chain lists formula cells; a cell that lost its
        // formula would make the chain invalid, and it is rebuilt on load.
        const QString chain = QStringLiteral("xl/calcChain.xml");
        if (!edits_.isEmpty() && zip.has(chain)) {
            zip.remove(chain);
            for (const QString& p : {QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("[Content_Types].xml")})
                if (zip.has(p))
                    zip.put(p, dropCalcChainRefs(zip.read(p)));
        }
        zip.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace velto::sheet
