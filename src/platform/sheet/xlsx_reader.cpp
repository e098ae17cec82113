// Reading .xlsx: values, sheet names and column widths, over libzip and
// QXmlStreamReader (namespace processing off: names are compared by their
// local part, whatever prefix the producing program chose).

#include "platform/sheet/workbook.h"
#include "platform/sheet/zip_io.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace velto::sheet {

using detail::localName;
using detail::ZipArchive;

namespace {

bool isStart(const QXmlStreamReader& r, QStringView local)
{
    return r.isStartElement() && localName(r.qualifiedName()) == local;
}

bool isEnd(const QXmlStreamReader& r, QStringView local)
{
    return r.isEndElement() && localName(r.qualifiedName()) == local;
}

void throwIfBad(const QXmlStreamReader& r, const QString& part)
{
    if (r.hasError())
        throw SheetError(QStringLiteral("Damaged workbook part %1: %2").arg(part, r.errorString()));
}

QString resolveTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// Text of an <si> or <is>: every <t> except phonetic runs.
QString readRichText(QXmlStreamReader& r, QStringView endName)
{
    QString out;
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (isStart(r, u"rPh"))
            ++phonetic;
        else if (isEnd(r, u"rPh"))
            --phonetic;
        else if (isStart(r, u"t") && phonetic == 0)
            out += r.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (isEnd(r, endName))
            break;
    }
    return out;
}

bool isDateFormatCode(const QString& code)
{
    bool quoted = false;
    int bracket = 0;
    for (QChar ch : code) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == QLatin1Char('['))
            ++bracket;
        else if (ch == QLatin1Char(']'))
            --bracket;
        else if (bracket == 0) {
            const QChar l = ch.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h')
                || l == QLatin1Char('s'))
                return true;
        }
    }
    return false;
}

// Style index -> "is a date format".
QList<bool> readDateStyles(const ZipArchive& zip)
{
    QList<bool> out;
    if (!zip.has(QStringLiteral("xl/styles.xml")))
        return out;
    const QByteArray data = zip.read(QStringLiteral("xl/styles.xml"));
    QXmlStreamReader r(data);
    r.setNamespaceProcessing(false);
    QSet<int> dateIds;
    for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47})
        dateIds.insert(id);
    bool inXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (isStart(r, u"numFmt")) {
            const int id = detail::xmlAttr(r, u"numFmtId").toInt();
            if (isDateFormatCode(detail::xmlAttr(r, u"formatCode")))
                dateIds.insert(id);
            else
                dateIds.remove(id);
        } else if (isStart(r, u"cellXfs")) {
            inXfs = true;
        } else if (isEnd(r, u"cellXfs")) {
            inXfs = false;
        } else if (inXfs && isStart(r, u"xf")) {
            out.append(dateIds.contains(detail::xmlAttr(r, u"numFmtId").toInt()));
        }
    }
    throwIfBad(r, QStringLiteral("xl/styles.xml"));
    return out;
}

QStringList readSharedStrings(const ZipArchive& zip)
{
    QStringList out;
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!zip.has(part))
        return out;
    QXmlStreamReader r(zip.read(part));
    r.setNamespaceProcessing(false);
    while (!r.atEnd()) {
        r.readNext();
        if (isStart(r, u"si"))
            out.append(readRichText(r, u"si"));
    }
    throwIfBad(r, part);
    return out;
}

void readSheet(const ZipArchive& zip, const QString& part, const QStringList& shared,
               const QList<bool>& dateStyles, Sheet& sheet)
{
    QXmlStreamReader r(zip.read(part));
    r.setNamespaceProcessing(false);
    int row = -1;
    int col = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (isStart(r, u"col")) {
            const int min = detail::xmlAttr(r, u"min").toInt();
            const int max = detail::xmlAttr(r, u"max").toInt();
            const QString w = detail::xmlAttr(r, u"width");
            if (!w.isEmpty() && min >= 1 && max >= min && max - min < 1024)
                for (int c = min; c <= max; ++c)
                    sheet.setColumnWidth(c - 1, w.toDouble());
        } else if (isStart(r, u"row")) {
            const QString rr = detail::xmlAttr(r, u"r");
            row = rr.isEmpty() ? row + 1 : rr.toInt() - 1;
            col = -1;
            if (detail::xmlAttr(r, u"customHeight") == QLatin1String("1") || detail::xmlAttr(r, u"customHeight") == QLatin1String("true"))
                sheet.setRowHeight(row, detail::xmlAttr(r, u"ht").toDouble());
        } else if (isStart(r, u"c")) {
            const QString ref = detail::xmlAttr(r, u"r");
            if (!ref.isEmpty()) {
                const auto p = parseReference(ref);
                if (!p)
                    throw SheetError(QStringLiteral("Damaged workbook part %1: cell %2").arg(part, ref));
                row = p->row;
                col = p->col;
            } else {
                ++col;
            }
            const QString t = detail::xmlAttr(r, u"t");
            const int style = detail::xmlAttr(r, u"s").toInt();
            QString v, f, inl;
            bool hasInline = false;
            while (!r.atEnd()) {
                r.readNext();
                if (isStart(r, u"v"))
                    v = r.readElementText();
                else if (isStart(r, u"f"))
                    f = r.readElementText();
                else if (isStart(r, u"is")) {
                    inl = readRichText(r, u"is");
                    hasInline = true;
                } else if (isEnd(r, u"c"))
                    break;
            }
            CellValue cv;
            if (!f.isEmpty())
                cv = CellValue::formula(f);
            else if (t == QLatin1String("s")) {
                const int i = v.toInt();
                if (i < 0 || i >= shared.size())
                    throw SheetError(QStringLiteral("Damaged workbook part %1: string %2").arg(part).arg(i));
                cv = CellValue::str(shared[i]);
            } else if (t == QLatin1String("inlineStr") || hasInline)
                cv = CellValue::str(inl);
            else if (t == QLatin1String("str") || t == QLatin1String("e"))
                cv = CellValue::str(v);
            else if (t == QLatin1String("b"))
                cv = CellValue::boolean_(v == QLatin1String("1"));
            else if (!v.isEmpty()) {
                const double d = v.toDouble();
                if (style >= 0 && style < dateStyles.size() && dateStyles[style])
                    cv = CellValue::date(fromSerial(d));
                else
                    cv = CellValue::num(d);
            } else
                continue;   // a styled blank
            sheet.set(row, col, cv);
        }
    }
    throwIfBad(r, part);
}

} // namespace

namespace detail {

QList<SheetPart> xlsxSheetParts(const ZipArchive& zip)
{
    QHash<QString, QString> targets;
    {
        const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
        QXmlStreamReader r(zip.read(part));
        r.setNamespaceProcessing(false);
        while (!r.atEnd()) {
            r.readNext();
            if (isStart(r, u"Relationship"))
                targets.insert(detail::xmlAttr(r, u"Id"), resolveTarget(detail::xmlAttr(r, u"Target")));
        }
        throwIfBad(r, part);
    }
    QList<SheetPart> out;
    const QString part = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader r(zip.read(part));
    r.setNamespaceProcessing(false);
    while (!r.atEnd()) {
        r.readNext();
        if (isStart(r, u"sheet")) {
            QString rid;
            for (const QXmlStreamAttribute& a : r.attributes())
                if (a.qualifiedName().endsWith(QLatin1String(":id")))
                    rid = a.value().toString();
            out.append({detail::xmlAttr(r, u"name"), targets.value(rid)});
        }
    }
    throwIfBad(r, part);
    return out;
}

} // namespace detail

Workbook readXlsx(const QString& path)
{
    ZipArchive zip(path, false);
    const QStringList shared = readSharedStrings(zip);
    const QList<bool> dateStyles = readDateStyles(zip);
    Workbook wb;
    for (const detail::SheetPart& sp : detail::xlsxSheetParts(zip)) {
        Sheet& s = wb.addSheet(sp.name);
        if (!sp.part.isEmpty() && zip.has(sp.part))
            readSheet(zip, sp.part, shared, dateStyles, s);
    }
    return wb;
}

} // namespace velto::sheet
