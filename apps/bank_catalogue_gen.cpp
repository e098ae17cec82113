#include "bank_catalogue_gen.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace velto::app {

namespace {

// The field columns of OUTDSK_D after CODE, in the order the generated rows
// carry them, with the widths of their columns.
struct BankCatalogueGenColumn {
    const char* name;
    int width;   // 0: an integer
};
const BankCatalogueGenColumn kBankCatalogueGenColumns[] = {
    {"FIELDTYPE", 4}, {"FORMULA_CODE", 5}, {"COL_FROM", 0}, {"COL_TO", 0}, {"DESC", 80},
    {"VALUE", 80},    {"FORMAT", 20},      {"TRIMFUNCTION", 3}, {"DELIMITER", 4}, {"XMLTAG", 200},
};
constexpr int kBankCatalogueGenColumnCount = 10;

const QString kXsiNamespaceWords = QStringLiteral("xsi namespace");
const QString kXsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

struct BankCatalogueGenLine {
    QString file;
    int number = 0;
    QString text;
    QString where() const { return file + QLatin1Char(':') + QString::number(number); }
};

[[noreturn]] void bankCatalogueFail(const BankCatalogueGenLine& at, const QString& message)
{
    throw BankCatalogueError((at.where() + QStringLiteral(": ") + message).toStdString());
}

[[noreturn]] void bankCatalogueFail(const QString& message)
{
    throw BankCatalogueError(message.toStdString());
}

// The cells of a Markdown table line "| a | b |"; cells hold no bar of
// their own (the catalogue writes {bar}).
QStringList bankCatalogueCells(const BankCatalogueGenLine& line)
{
    const QString& t = line.text;
    if (!t.startsWith(QLatin1String("| ")) || !t.endsWith(QLatin1String(" |")))
        bankCatalogueFail(line, QStringLiteral("a table line opens with \"| \" and ends with \" |\""));
    QStringList cells = t.mid(1, t.size() - 2).split(QLatin1Char('|'));
    for (QString& c : cells) {
        if (!c.startsWith(QLatin1Char(' ')) || !c.endsWith(QLatin1Char(' ')))
            bankCatalogueFail(line, QStringLiteral("a cell is set off by one blank on each side"));
        c = c.mid(1, c.size() - 2);
        if (c.isEmpty()) continue;
        if (c.startsWith(QLatin1Char(' ')) || c.endsWith(QLatin1Char(' ')))
            bankCatalogueFail(line, QStringLiteral("a value with blanks at its ends: \"%1\"").arg(c));
    }
    return cells;
}

QStringList bankCatalogueHeaderNames(const BankCatalogueGenLine& line)
{
    QStringList names = bankCatalogueCells(line);
    for (QString& n : names) n.remove(QLatin1Char('`'));
    return names;
}

// {tab}, {bar} anywhere, {blank} at the start of a value; any other braced
// word is a typing fault.
QString bankCatalogueDecode(const BankCatalogueGenLine& line, QString value)
{
    if (value.startsWith(QLatin1String("{blank}"))) value = QLatin1Char(' ') + value.mid(7);
    value.replace(QLatin1String("{tab}"), QStringLiteral("\t"));
    value.replace(QLatin1String("{bar}"), QStringLiteral("|"));
    static const QRegularExpression token(QStringLiteral("\\{[a-z]+\\}"));
    const QRegularExpressionMatch m = token.match(value);
    if (m.hasMatch()) bankCatalogueFail(line, QStringLiteral("unknown placeholder %1").arg(m.captured()));
    return value;
}

struct BankCatalogueGenTable {
    BankCatalogueGenLine header;
    QList<BankCatalogueGenLine> rows;
};

// The tables of a file after the line index (header line, separator, rows).
BankCatalogueGenTable bankCatalogueTableAt(const QList<BankCatalogueGenLine>& lines, int& i)
{
    while (i < lines.size() && !lines[i].text.startsWith(QLatin1Char('|'))) {
        if (lines[i].text.startsWith(QLatin1String("**")))
            bankCatalogueFail(lines[i], QStringLiteral("a template heading without its table"));
        ++i;
    }
    if (i + 1 >= lines.size()) bankCatalogueFail(QStringLiteral("%1: a table is missing").arg(lines.last().where()));
    BankCatalogueGenTable t;
    t.header = lines[i++];
    static const QRegularExpression separator(QStringLiteral("^\\|(---\\|)+$"));
    if (!separator.match(lines[i].text).hasMatch()) bankCatalogueFail(lines[i], QStringLiteral("the header separator is missing"));
    ++i;
    while (i < lines.size() && lines[i].text.startsWith(QLatin1Char('|'))) t.rows << lines[i++];
    return t;
}

QList<BankCatalogueGenLine> bankCatalogueLines(const QString& path, const QString& shownName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) bankCatalogueFail(QStringLiteral("%1: cannot be read").arg(path));
    const QString text = QString::fromUtf8(f.readAll());
    QList<BankCatalogueGenLine> lines;
    int n = 0;
    for (const QString& l : text.split(QLatin1Char('\n'))) lines.append({shownName, ++n, l});
    return lines;
}

struct BankCatalogueGenField {
    QString cells[kBankCatalogueGenColumnCount];
};

struct BankCatalogueGenTemplate {
    BankCatalogueGenLine at;
    QString version;
    int rowsDeclared = 0;
    QList<BankCatalogueGenField> fields;
};

struct BankCatalogueGenHeader {
    BankCatalogueGenLine at;
    int step = 0;
    QString code, desc, version, bankFormat, msg1, msg2, msg3, records;
    int rows = 0;
    QString xmlProlog, documentXmlns, documentXsi;
    QString seeding = QStringLiteral("Plain");
};

int bankCatalogueInt(const BankCatalogueGenLine& at, const QString& text, const char* what)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0) bankCatalogueFail(at, QStringLiteral("%1 is not a whole number: \"%2\"").arg(QLatin1String(what), text));
    return v;
}

void bankCatalogueCheckWidth(const BankCatalogueGenLine& at, const QString& column, const QString& value, int width)
{
    if (value.size() > width)
        bankCatalogueFail(at, QStringLiteral("%1 holds %2 characters, more than its %3: \"%4\"")
                                  .arg(column).arg(value.size()).arg(width).arg(value));
}

// Template field tables of one file, by code.
void bankCatalogueReadFields(const QString& path, const QString& shownName, QHash<QString, BankCatalogueGenTemplate>& out,
                             QStringList& order)
{
    const QList<BankCatalogueGenLine> lines = bankCatalogueLines(path, shownName);
    static const QRegularExpression heading(QStringLiteral(
        "^\\*\\*([^*]+)\\*\\* \\(version (\\d+\\.\\d+); (\\d+) rows?\\)\\.(?: Empty in every row: (.*)\\.)?$"));
    static const QRegularExpression range(QStringLiteral("^([A-Z]+)(\\d+) to ([A-Z]+)(\\d+)$"));
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].text.startsWith(QLatin1String("**"))) continue;
        const QRegularExpressionMatch m = heading.match(lines[i].text);
        if (!m.hasMatch()) bankCatalogueFail(lines[i], QStringLiteral("a template heading reads **CODE** (version V; N rows). ..."));
        BankCatalogueGenTemplate t;
        t.at = lines[i];
        const QString code = m.captured(1);
        t.version = m.captured(2);
        t.rowsDeclared = bankCatalogueInt(lines[i], m.captured(3), "the row count");
        if (out.contains(code)) bankCatalogueFail(lines[i], QStringLiteral("template %1 appears twice").arg(code));
        QStringList empty;
        for (QString c : m.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts)) empty << c.trimmed().remove(QLatin1Char('`'));

        ++i;
        const BankCatalogueGenTable table = bankCatalogueTableAt(lines, i);
        --i;
        const QStringList names = bankCatalogueHeaderNames(table.header);
        int columnOf[kBankCatalogueGenColumnCount];
        for (int c = 0; c < kBankCatalogueGenColumnCount; ++c) {
            const QString name = QString::fromLatin1(kBankCatalogueGenColumns[c].name);
            columnOf[c] = static_cast<int>(names.indexOf(name));
            const bool listedEmpty = empty.contains(name);
            if ((columnOf[c] < 0) == !listedEmpty)
                bankCatalogueFail(table.header, QStringLiteral("%1: column %2 is %3").arg(code, name,
                    listedEmpty ? QStringLiteral("both in the table and listed empty") : QStringLiteral("neither in the table nor listed empty")));
        }
        if (names.size() + empty.size() != kBankCatalogueGenColumnCount)
            bankCatalogueFail(table.header, QStringLiteral("%1: unknown columns").arg(code));

        QSet<QString> seen;
        for (const BankCatalogueGenLine& row : table.rows) {
            const QStringList cells = bankCatalogueCells(row);
            if (cells.size() != names.size()) bankCatalogueFail(row, QStringLiteral("%1 cells for %2 columns").arg(cells.size()).arg(names.size()));
            BankCatalogueGenField f;
            for (int c = 0; c < kBankCatalogueGenColumnCount; ++c) {
                if (columnOf[c] < 0) continue;
                const QString cell = cells[columnOf[c]];
                if (kBankCatalogueGenColumns[c].width == 0)
                    f.cells[c] = QString::number(bankCatalogueInt(row, cell, kBankCatalogueGenColumns[c].name));
                else
                    f.cells[c] = bankCatalogueDecode(row, cell);
            }
            QStringList fieldTypes;
            const QRegularExpressionMatch r = range.match(f.cells[0]);
            if (r.hasMatch()) {
                const int from = bankCatalogueInt(row, r.captured(2), "the first number"), to = bankCatalogueInt(row, r.captured(4), "the last number");
                if (r.captured(1) != r.captured(3) || to < from) bankCatalogueFail(row, QStringLiteral("a row range runs up within one record"));
                for (int n = from; n <= to; ++n) fieldTypes << r.captured(1) + QString::number(n).rightJustified(r.captured(2).size(), QLatin1Char('0'));
            } else {
                fieldTypes << f.cells[0];
            }
            for (const QString& ft : fieldTypes) {
                BankCatalogueGenField one = f;
                one.cells[0] = ft;
                for (int c = 0; c < kBankCatalogueGenColumnCount; ++c)
                    if (kBankCatalogueGenColumns[c].width > 0)
                        bankCatalogueCheckWidth(row, QString::fromLatin1(kBankCatalogueGenColumns[c].name), one.cells[c], kBankCatalogueGenColumns[c].width);
                if (ft.isEmpty()) bankCatalogueFail(row, QStringLiteral("a row without FIELDTYPE"));
                if (seen.contains(ft.toUpper())) bankCatalogueFail(row, QStringLiteral("%1 %2 appears twice").arg(code, ft));
                seen.insert(ft.toUpper());
                t.fields << one;
            }
        }
        if (t.fields.size() != t.rowsDeclared)
            bankCatalogueFail(t.at, QStringLiteral("%1 names %2 rows, its table holds %3").arg(code).arg(t.rowsDeclared).arg(t.fields.size()));
        out.insert(code, t);
        order << code;
    }
}

// The letters that open the field types, in order of first appearance.
QString bankCatalogueRecords(const QList<BankCatalogueGenField>& fields)
{
    QStringList letters;
    static const QRegularExpression lead(QStringLiteral("^[A-Z]+"));
    for (const BankCatalogueGenField& f : fields) {
        const QString l = lead.match(f.cells[0]).captured();
        if (!letters.contains(l)) letters << l;
    }
    return letters.join(QStringLiteral(", "));
}

QList<BankCatalogueGenHeader> bankCatalogueReadIndex(const QString& path)
{
    const QList<BankCatalogueGenLine> lines = bankCatalogueLines(path, QStringLiteral("index.md"));
    QList<BankCatalogueGenHeader> headers;
    QHash<QString, int> byCode;
    QHash<QString, QString> passedDesc;
    static const QRegularExpression versionText(QStringLiteral("^\\d+\\.\\d+$"));
    int i = 0;
    while (true) {
        while (i < lines.size() && !lines[i].text.startsWith(QLatin1Char('|'))) ++i;
        if (i >= lines.size()) break;
        const BankCatalogueGenTable table = bankCatalogueTableAt(lines, i);
        const QStringList names = bankCatalogueHeaderNames(table.header);
        auto cell = [&](const QStringList& cells, const char* name) { return cells.value(names.indexOf(QLatin1String(name))); };
        auto headerOf = [&](const BankCatalogueGenLine& row, const QString& code) -> BankCatalogueGenHeader& {
            if (!byCode.contains(code)) bankCatalogueFail(row, QStringLiteral("%1 is not in the format index").arg(code));
            return headers[byCode.value(code)];
        };
        for (const BankCatalogueGenLine& row : table.rows) {
            const QStringList cells = bankCatalogueCells(row);
            if (cells.size() != names.size()) bankCatalogueFail(row, QStringLiteral("%1 cells for %2 columns").arg(cells.size()).arg(names.size()));
            if (names.first() == QLatin1String("No.")) {
                BankCatalogueGenHeader h;
                h.at = row;
                if (bankCatalogueInt(row, cell(cells, "No."), "No.") != headers.size() + 1)
                    bankCatalogueFail(row, QStringLiteral("the index is numbered 1, 2, 3 ... in seeding order"));
                h.step = bankCatalogueInt(row, cell(cells, "Step"), "Step");
                if (h.step < 1 || h.step > 3) bankCatalogueFail(row, QStringLiteral("Step is 1, 2 or 3"));
                h.code = cell(cells, "CODE");
                h.desc = bankCatalogueDecode(row, cell(cells, "DESC"));
                h.version = cell(cells, "VERSION");
                if (!versionText.match(h.version).hasMatch()) bankCatalogueFail(row, QStringLiteral("VERSION reads like 1.5"));
                h.bankFormat = cell(cells, "BANKFORMAT");
                h.msg1 = bankCatalogueDecode(row, cell(cells, "MSG1"));
                h.msg2 = bankCatalogueDecode(row, cell(cells, "MSG2"));
                h.msg3 = bankCatalogueDecode(row, cell(cells, "MSG3"));
                h.rows = bankCatalogueInt(row, cell(cells, "Rows"), "Rows");
                h.records = cell(cells, "Records");
                bankCatalogueCheckWidth(row, QStringLiteral("CODE"), h.code, 8);
                bankCatalogueCheckWidth(row, QStringLiteral("DESC"), h.desc, 40);
                bankCatalogueCheckWidth(row, QStringLiteral("BANKFORMAT"), h.bankFormat, 20);
                for (const QString* m : {&h.msg1, &h.msg2, &h.msg3}) bankCatalogueCheckWidth(row, QStringLiteral("MSG"), *m, 20);
                if (h.code.isEmpty() || byCode.contains(h.code.toUpper())) bankCatalogueFail(row, QStringLiteral("a code is empty or listed twice"));
                byCode.insert(h.code, static_cast<int>(headers.size()));
                headers << h;
            } else if (names.contains(QLatin1String("XMLPROLOG"))) {
                BankCatalogueGenHeader& h = headerOf(row, cell(cells, "CODE"));
                h.xmlProlog = bankCatalogueDecode(row, cell(cells, "XMLPROLOG"));
                h.documentXmlns = bankCatalogueDecode(row, cell(cells, "DOCUMENTXMLNS"));
                h.documentXsi = cell(cells, "DOCUMENTXSI");
                if (h.documentXsi == kXsiNamespaceWords) h.documentXsi = kXsiNamespace;
                for (const QString* v : {&h.xmlProlog, &h.documentXmlns, &h.documentXsi}) bankCatalogueCheckWidth(row, QStringLiteral("XML header value"), *v, 60);
                if (h.bankFormat != QLatin1String("XML")) bankCatalogueFail(row, QStringLiteral("XML values for a template that is not XML"));
            } else if (names == QStringList{QStringLiteral("CODE"), QStringLiteral("DESC")}) {
                BankCatalogueGenHeader& h = headerOf(row, cell(cells, "CODE"));
                const QString passed = bankCatalogueDecode(row, cell(cells, "DESC"));
                QString stored = passed.left(40);
                while (stored.endsWith(QLatin1Char(' '))) stored.chop(1);   // trailing blanks are not shown
                if (stored != h.desc) bankCatalogueFail(row, QStringLiteral("the stored description is not the first 40 characters of the passed one"));
                passedDesc.insert(h.code, passed);
            } else if (names == QStringList{QStringLiteral("CODE"), QStringLiteral("Seeding")}) {
                BankCatalogueGenHeader& h = headerOf(row, cell(cells, "CODE"));
                const QString s = cell(cells, "Seeding");
                if (s == QLatin1String("header only")) h.seeding = QStringLiteral("HeaderOnly");
                else if (s == QLatin1String("header kept, rows updated or inserted")) h.seeding = QStringLiteral("KeepHeaderUpdateRows");
                else bankCatalogueFail(row, QStringLiteral("unknown seeding \"%1\"").arg(s));
            } else {
                bankCatalogueFail(table.header, QStringLiteral("a table the index does not know"));
            }
        }
    }
    for (BankCatalogueGenHeader& h : headers)
        if (passedDesc.contains(h.code)) h.desc = passedDesc.value(h.code);
    if (headers.isEmpty()) bankCatalogueFail(QStringLiteral("index.md: no format index"));
    return headers;
}

// A C string literal of the value's UTF-8 bytes: printable ASCII as it
// stands, tab as \t, everything else in octal (which never runs on into the
// next character, as a hexadecimal escape would).
QByteArray bankCatalogueLiteral(const QString& value)
{
    QByteArray out = "\"";
    for (const char ch : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += ch;
        } else if (b == '\t') {
            out += "\\t";
        } else if (b >= 0x20 && b < 0x7f) {
            out += ch;
        } else {
            out += '\\';
            out += QByteArray::number(b, 8).rightJustified(3, '0');
        }
    }
    return out + '"';
}

} // namespace

QByteArray GenerateBankCatalogue(const QString& catalogueDir)
{
    const QDir dir(catalogueDir);
    const QString indexPath = dir.filePath(QStringLiteral("index.md"));
    QList<BankCatalogueGenHeader> headers = bankCatalogueReadIndex(indexPath);

    QHash<QString, BankCatalogueGenTemplate> templates;
    QStringList tableOrder;
    const QStringList files = dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        if (f != QLatin1String("index.md")) bankCatalogueReadFields(dir.filePath(f), f, templates, tableOrder);

    QByteArray fieldsOut, templatesOut;
    int fieldCount = 0;
    QSet<QString> used;
    for (const BankCatalogueGenHeader& h : headers) {
        const BankCatalogueGenTemplate* t = templates.contains(h.code) ? &templates[h.code] : nullptr;
        if (t) {
            used.insert(h.code);
            if (t->version != h.version)
                bankCatalogueFail(t->at, QStringLiteral("%1 is at version %2 here and %3 in the index").arg(h.code, t->version, h.version));
            if (t->fields.size() != h.rows)
                bankCatalogueFail(h.at, QStringLiteral("%1: the index counts %2 rows, its table %3").arg(h.code).arg(h.rows).arg(t->fields.size()));
            if (bankCatalogueRecords(t->fields) != h.records)
                bankCatalogueFail(h.at, QStringLiteral("%1: records \"%2\", the table opens \"%3\"").arg(h.code, h.records, bankCatalogueRecords(t->fields)));
        } else if (h.rows != 0 || !h.records.isEmpty()) {
            bankCatalogueFail(h.at, QStringLiteral("%1 has rows but no table").arg(h.code));
        }
        if (h.seeding == QLatin1String("HeaderOnly") && h.rows != 0)
            bankCatalogueFail(h.at, QStringLiteral("%1 is seeded header only but has rows").arg(h.code));
        const int first = fieldCount;
        if (t) {
            fieldsOut += "// " + h.code.toUtf8() + "\n";
            for (const BankCatalogueGenField& f : t->fields) {
                QByteArray line = "    {";
                for (int c = 0; c < kBankCatalogueGenColumnCount; ++c) {
                    if (c) line += ", ";
                    line += kBankCatalogueGenColumns[c].width == 0 ? f.cells[c].toLatin1() : bankCatalogueLiteral(f.cells[c]);
                }
                fieldsOut += line + "},\n";
                ++fieldCount;
            }
        }
        QByteArray line = "    {" + QByteArray::number(h.step);
        for (const QString* v : {&h.code, &h.desc, &h.msg1, &h.msg2, &h.msg3, &h.bankFormat, &h.version, &h.xmlProlog,
                                 &h.documentXmlns, &h.documentXsi})
            line += ", " + bankCatalogueLiteral(*v);
        line += ", BankTemplateSeeding::" + h.seeding.toLatin1() + ", " + QByteArray::number(first) + ", "
                + QByteArray::number(fieldCount - first) + "},\n";
        templatesOut += line;
    }
    for (const QString& code : tableOrder)
        if (!used.contains(code)) bankCatalogueFail(templates[code].at, QStringLiteral("%1 is not in the format index").arg(code));

    QByteArray out;
    out += "// The built-in bank format catalogue, generated by velto_make_bank_catalogue\n";
    out += "// from src/bankfile/catalogue/*.md. Do not edit: change the tables there and\n";
    out += "// run the generator again.\n";
    out += "// " + QByteArray::number(headers.size()) + " templates, " + QByteArray::number(fieldCount) + " field rows.\n\n";
    out += "// FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, DESC, VALUE, FORMAT, TRIMFUNCTION, DELIMITER, XMLTAG\n";
    out += "const BankCatalogueField kBankCatalogueFields[] = {\n" + fieldsOut + "};\n\n";
    out += "// step, CODE, DESC (as passed), MSG1, MSG2, MSG3, BANKFORMAT, VERSION, XMLPROLOG, DOCUMENTXMLNS,\n";
    out += "// DOCUMENTXSI, seeding, first field row, field rows\n";
    out += "const BankCatalogueTemplate kBankCatalogueTemplates[] = {\n" + templatesOut + "};\n";
    return out;
}

} // namespace velto::app
