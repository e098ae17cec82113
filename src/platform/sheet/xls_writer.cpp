// Writing Excel 97 (.xls, BIFF8) workbooks: text, number, date and Boolean
// cells, several sheets, column widths, row heights and cell formats, in a
// compound-file container of our own. Formulas are written as BIFF8 keeps
// them, parsed into tokens, with the value the cell holds: references and
// ranges of the same sheet, numbers, texts, + - * / and unary minus,
// parentheses and the functions SUM, SUMIF, MIN, MAX, ROUND, ABS and IF.
// Any other formula is refused rather than written wrong.

#include "platform/sheet/workbook.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QHash>
#include <QtEndian>
#include <cstring>

namespace velto::sheet {

namespace {

class Bytes {
public:
    void u8(quint8 v) { b_.append(char(v)); }
    void u16(quint16 v) { char x[2]; qToLittleEndian(v, x); b_.append(x, 2); }
    void u32(quint32 v) { char x[4]; qToLittleEndian(v, x); b_.append(x, 4); }
    void f64(double v) { quint64 i; std::memcpy(&i, &v, 8); char x[8]; qToLittleEndian(i, x); b_.append(x, 8); }
    void utf16(const QString& s) { for (QChar c : s) u16(c.unicode()); }
    void raw(const QByteArray& a) { b_.append(a); }
    const QByteArray& data() const { return b_; }
    int size() const { return int(b_.size()); }

private:
    QByteArray b_;
};

// A formula's text as BIFF8 tokens (its parsed expression, in reverse
// Polish order).
class FormulaTokens {
public:
    explicit FormulaTokens(const QString& text, const QString& cell) : s_(text.trimmed()), cell_(cell)
    {
        if (s_.startsWith(QLatin1Char('=')))
            s_.remove(0, 1);
        expression(false);
        skipBlanks();
        if (i_ != s_.size())
            fail();
    }
    const QByteArray& data() const { return out_.data(); }

private:
    struct Function {
        const char* name;
        quint16 index;
        int fixedArgs;   // -1: a variable count
    };
    static const Function* function(const QString& name)
    {
        static const Function table[] = {{"SUM", 4, -1},  {"SUMIF", 345, -1}, {"MIN", 6, -1}, {"MAX", 7, -1},
                                         {"ROUND", 27, 2}, {"ABS", 24, 1},      {"IF", 1, -1}};
        for (const Function& f : table)
            if (name == QLatin1String(f.name))
                return &f;
        return nullptr;
    }
    [[noreturn]] void fail() const
    {
        throw SheetError(QStringLiteral("Cell %1: the formula %2 cannot be written to an Excel 97 file").arg(cell_, s_));
    }
    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_] == QLatin1Char(' '))
            ++i_;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expression(bool inArgs)
    {
        term(inArgs);
        for (;;) {
            if (take(QLatin1Char('+'))) {
                term(inArgs);
                out_.u8(0x03);
            } else if (take(QLatin1Char('-'))) {
                term(inArgs);
                out_.u8(0x04);
            } else {
                return;
            }
        }
    }
    void term(bool inArgs)
    {
        unary(inArgs);
        for (;;) {
            if (take(QLatin1Char('*'))) {
                unary(inArgs);
                out_.u8(0x05);
            } else if (take(QLatin1Char('/'))) {
                unary(inArgs);
                out_.u8(0x06);
            } else {
                return;
            }
        }
    }
    void unary(bool inArgs)
    {
        if (take(QLatin1Char('-'))) {
            unary(inArgs);
            out_.u8(0x13);
            return;
        }
        primary(inArgs);
    }
    // One cell reference at the cursor: column, row and whether each is
    // relative (no "$").
    bool reference(quint16& row, quint16& col)
    {
        const int start = i_;
        bool colRel = true, rowRel = true;
        if (i_ < s_.size() && s_[i_] == QLatin1Char('$')) {
            colRel = false;
            ++i_;
        }
        QString letters;
        while (i_ < s_.size() && s_[i_].isLetter() && s_[i_].unicode() < 128)
            letters += s_[i_++].toUpper();
        if (i_ < s_.size() && s_[i_] == QLatin1Char('$')) {
            rowRel = false;
            ++i_;
        }
        QString digits;
        while (i_ < s_.size() && s_[i_].isDigit())
            digits += s_[i_++];
        const int c = columnIndex(letters);
        if (letters.isEmpty() || letters.size() > 3 || digits.isEmpty() || c < 0 || c > 255 || digits.toInt() < 1
            || digits.toInt() > 65536) {
            i_ = start;
            return false;
        }
        row = quint16(digits.toInt() - 1);
        col = quint16(c) | (colRel ? 0x4000 : 0) | (rowRel ? 0x8000 : 0);
        return true;
    }
    void primary(bool inArgs)
    {
        skipBlanks();
        if (i_ >= s_.size())
            fail();
        const QChar c = s_[i_];
        if (c == QLatin1Char('(')) {
            ++i_;
            expression(inArgs);
            if (!take(QLatin1Char(')')))
                fail();
            out_.u8(0x15);
            return;
        }
        if (c == QLatin1Char('"')) {
            QString text;
            ++i_;
            for (;;) {
                if (i_ >= s_.size())
                    fail();
                if (s_[i_] == QLatin1Char('"')) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('"')) {
                        text += QLatin1Char('"');
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                text += s_[i_++];
            }
            if (text.size() > 255)
                fail();
            out_.u8(0x17);
            out_.u8(quint8(text.size()));
            out_.u8(1);
            out_.utf16(text);
            return;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == QLatin1Char('.')))
                ++i_;
            bool ok = false;
            const double v = s_.mid(start, i_ - start).toDouble(&ok);
            if (!ok)
                fail();
            if (v == double(quint16(v)) && v <= 65535) {
                out_.u8(0x1E);
                out_.u16(quint16(v));
            } else {
                out_.u8(0x1F);
                out_.f64(v);
            }
            return;
        }
        quint16 row1 = 0, col1 = 0;
        if (reference(row1, col1)) {
            quint16 row2 = 0, col2 = 0;
            if (i_ < s_.size() && s_[i_] == QLatin1Char(':')) {
                ++i_;
                if (!reference(row2, col2))
                    fail();
                out_.u8(inArgs ? 0x25 : 0x45);   // tArea
                out_.u16(row1);
                out_.u16(row2);
                out_.u16(col1);
                out_.u16(col2);
            } else {
                out_.u8(inArgs ? 0x24 : 0x44);   // tRef
                out_.u16(row1);
                out_.u16(col1);
            }
            return;
        }
        QString name;
        while (i_ < s_.size() && (s_[i_].isLetter() || s_[i_].isDigit()) && s_[i_].unicode() < 128)
            name += s_[i_++].toUpper();
        const Function* f = function(name);
        if (!f || !take(QLatin1Char('(')))
            fail();
        int args = 0;
        if (!take(QLatin1Char(')'))) {
            do {
                expression(true);
                ++args;
            } while (take(QLatin1Char(',')));
            if (!take(QLatin1Char(')')))
                fail();
        }
        if (f->fixedArgs >= 0) {
            if (args != f->fixedArgs)
                fail();
            out_.u8(0x41);   // tFunc, value class
            out_.u16(f->index);
        } else {
            out_.u8(0x42);   // tFuncVar, value class
            out_.u8(quint8(args));
            out_.u16(f->index);
        }
    }

    QString s_;
    QString cell_;
    int i_ = 0;
    Bytes out_;
};

// One BIFF record; bodies above the record limit go on in CONTINUE records.
void record(Bytes& out, quint16 type, const QByteArray& body)
{
    out.u16(type);
    out.u16(quint16(body.size()));
    out.raw(body);
}

constexpr int kMaxRecordBody = 8224;

// Shared string table, split into CONTINUE records as BIFF8 requires: a
// string cut at a record boundary goes on with its flags byte repeated.
void writeSst(Bytes& out, const QStringList& strings, quint32 total)
{
    QList<QByteArray> bodies;
    QByteArray cur;
    auto startNext = [&]() { bodies.append(cur); cur.clear(); };
    {
        Bytes h;
        h.u32(total);
        h.u32(quint32(strings.size()));
        cur = h.data();
    }
    for (const QString& s : strings) {
        // A string that does not fit the current record starts the next one;
        // one longer than a record is cut there, never inside its header.
        const qsizetype whole = 3 + 2 * s.size();
        if (cur.size() + whole > kMaxRecordBody)
            startNext();
        Bytes h;
        h.u16(quint16(s.size()));
        h.u8(0x01);   // UTF-16
        cur.append(h.data());
        int i = 0;
        while (i < s.size()) {
            int room = (kMaxRecordBody - int(cur.size())) / 2;
            if (room <= 0) {
                startNext();
                cur.append(char(0x01));
                room = (kMaxRecordBody - 1) / 2;
            }
            const int n = std::min(room, int(s.size()) - i);
            Bytes c;
            c.utf16(s.mid(i, n));
            cur.append(c.data());
            i += n;
        }
    }
    bodies.append(cur);
    for (int i = 0; i < bodies.size(); ++i)
        record(out, i == 0 ? 0x00FC : 0x003C, bodies[i]);
}

// The file's palette has the eight base colours at 8..15 only.
quint32 paletteIndex(int colour)
{
    return quint32(colour < 8 ? colour + 8 : colour);
}

QByteArray fontBody(const CellFormat& f)
{
    Bytes b;
    b.u16(200);                                                // 10 pt
    b.u16(quint16((f.italic ? 0x02 : 0) | (f.strikeout ? 0x08 : 0)));
    b.u16(f.fontColour > 0 ? quint16(paletteIndex(f.fontColour)) : 0x7FFF);   // 0x7FFF: automatic
    b.u16(f.bold ? 700 : 400);
    b.u16(quint16(f.script == 1 ? 1 : f.script == 2 ? 2 : 0));
    b.u8(quint8(f.underline == 1 ? 1 : f.underline == 2 ? 2 : 0));
    b.u8(0);
    b.u8(0);
    b.u8(0);
    const QString name = QStringLiteral("Arial");
    b.u8(quint8(name.size()));
    b.u8(0);
    b.raw(name.toLatin1());
    return b.data();
}

quint32 borderColour(const CellFormat& f, int side)
{
    if (f.border[side] == BorderStyle::None)
        return 0;
    const int c = f.borderColour[side];
    return c <= 0 ? 8 : paletteIndex(c);
}

QByteArray xfBody(int font, int fmt, const CellFormat* f)
{
    Bytes b;
    b.u16(quint16(font));
    b.u16(quint16(fmt));
    if (!f) {                      // style record
        b.u16(0xFFF5);
        b.u8(0x20);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
        return b.data();
    }
    b.u16(0x0001);                 // locked, parent style 0
    b.u8(quint8(0x20 | (f->hAlign & 7) | (f->wrap ? 0x08 : 0)));
    b.u8(0);
    b.u8(0);
    b.u8(0xFC);                    // every attribute set here
    const quint32 border1 = quint32(f->border[0]) | quint32(f->border[2]) << 4 | quint32(f->border[1]) << 8
        | quint32(f->border[3]) << 12 | borderColour(*f, 0) << 16 | borderColour(*f, 2) << 23;
    // A solid pattern (1) in the pattern colour; the background stays the
    // system's window colour (0x41), the foreground otherwise the system's
    // text colour (0x40).
    const quint32 fill = f->fillColour > 0 ? quint32(1) << 26 : 0;
    const quint32 border2 = borderColour(*f, 1) | borderColour(*f, 3) << 7 | fill;
    b.u32(border1);
    b.u32(border2);
    b.u16(quint16((f->fillColour > 0 ? paletteIndex(f->fillColour) : 0x40) | 0x41 << 7));
    return b.data();
}

QString fontKey(const CellFormat& f)
{
    return QStringLiteral("%1%2%3%4%5/%6").arg(f.bold).arg(f.italic).arg(f.strikeout).arg(f.underline).arg(f.script).arg(f.fontColour);
}

struct Styles {
    QList<CellFormat> fonts;         // fonts beyond the five defaults
    QHash<QString, int> fontIndex;
    QStringList numFormats;          // custom, numbered from 164
    QList<QByteArray> xfs;           // cell XFs beyond the default (15)
    QHash<QByteArray, int> xfIndex;

    int font(const CellFormat& f)
    {
        if (!f.bold && !f.italic && !f.strikeout && !f.underline && !f.script && f.fontColour <= 0)
            return 0;
        const QString k = fontKey(f);
        auto it = fontIndex.constFind(k);
        if (it != fontIndex.cend())
            return *it;
        fonts.append(f);
        // After the five defaults (0-3 and 5: index 4 does not exist in BIFF).
        const int idx = 5 + int(fonts.size());
        fontIndex.insert(k, idx);
        return idx;
    }
    int numFormat(const QString& code)
    {
        if (code.isEmpty())
            return 0;
        int i = int(numFormats.indexOf(code));
        if (i < 0) {
            numFormats.append(code);
            i = int(numFormats.size()) - 1;
        }
        return 164 + i;
    }
    int xf(const CellFormat& f, const QString& defaultNumFormat)
    {
        const QString nf = f.numFormat.isEmpty() ? defaultNumFormat : f.numFormat;
        if (f.isDefault() && nf.isEmpty())
            return 15;
        const QByteArray body = xfBody(font(f), numFormat(nf), &f);
        auto it = xfIndex.constFind(body);
        if (it != xfIndex.cend())
            return *it;
        xfs.append(body);
        const int idx = 15 + int(xfs.size());
        xfIndex.insert(body, idx);
        return idx;
    }
};

QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0x00000041);
    b.u32(0x00000006);
    return b.data();
}

QByteArray sheetStream(const Sheet& s, bool first, Styles& styles, QStringList& sst, QHash<QString, int>& sstIndex,
                       quint32& sstTotal)
{
    Bytes out;
    record(out, 0x0809, bof(0x0010));
    {
        Bytes d;
        const int lastRow = s.lastRow();
        const int lastCol = s.lastCol();
        d.u32(0);
        d.u32(quint32(lastRow + 1));
        d.u16(0);
        d.u16(quint16(lastCol + 1));
        d.u16(0);
        record(out, 0x0200, d.data());
    }
    for (auto it = s.columnWidths().cbegin(); it != s.columnWidths().cend(); ++it) {
        Bytes c;
        c.u16(quint16(it.key()));
        c.u16(quint16(it.key()));
        c.u16(quint16(std::clamp(it.value(), 0.0, 255.0) * 256));
        c.u16(15);
        c.u16(0);
        c.u16(0);
        record(out, 0x007D, c.data());
    }
    for (auto it = s.rowHeights().cbegin(); it != s.rowHeights().cend(); ++it) {
        Bytes r;
        r.u16(quint16(it.key()));
        r.u16(0);
        r.u16(quint16(std::max(0, s.lastCol() + 1)));
        r.u16(quint16(it.value() * 20));
        r.u16(0);
        r.u16(0);
        r.u16(0x0140);
        r.u16(0x000F);
        record(out, 0x0208, r.data());
    }
    for (auto it = s.cells().cbegin(); it != s.cells().cend(); ++it) {
        const CellValue& v = it->value;
        if (it.key().row > 65535 || it.key().col > 255)
            throw SheetError(QStringLiteral("Cell %1 is beyond the Excel 97 limits").arg(cellReference(it.key())));
        Bytes c;
        c.u16(quint16(it.key().row));
        c.u16(quint16(it.key().col));
        switch (v.type) {
        case CellValue::Type::Empty:
            if (it->format.isDefault())
                continue;
            c.u16(quint16(styles.xf(it->format, QString())));
            record(out, 0x0201, c.data());   // BLANK
            break;
        case CellValue::Type::Number:
            c.u16(quint16(styles.xf(it->format, QString())));
            c.f64(v.number);
            record(out, 0x0203, c.data());
            break;
        case CellValue::Type::Date:
            c.u16(quint16(styles.xf(it->format, v.dateTime.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                                                 : QStringLiteral("dd/mm/yyyy hh:mm:ss"))));
            c.f64(toSerial(v.dateTime));
            record(out, 0x0203, c.data());
            break;
        case CellValue::Type::Bool:
            c.u16(quint16(styles.xf(it->format, QString())));
            c.u8(v.boolean ? 1 : 0);
            c.u8(0);
            record(out, 0x0205, c.data());
            break;
        case CellValue::Type::Text: {
            const QString t = v.text.left(32767);
            int idx = sstIndex.value(t, -1);
            if (idx < 0) {
                idx = int(sst.size());
                sst.append(t);
                sstIndex.insert(t, idx);
            }
            ++sstTotal;
            c.u16(quint16(styles.xf(it->format, QString())));
            c.u32(quint32(idx));
            record(out, 0x00FD, c.data());
            break;
        }
        case CellValue::Type::Formula: {
            const QByteArray tokens = FormulaTokens(v.text, cellReference(it.key())).data();
            c.u16(quint16(styles.xf(it->format, QString())));
            c.f64(v.number);   // the value shown until the reader calculates
            c.u16(0x0002);     // calculate on load
            c.u32(0);
            c.u16(quint16(tokens.size()));
            c.raw(tokens);
            record(out, 0x0006, c.data());
            break;
        }
        }
    }
    {
        Bytes w;
        w.u16(first ? 0x06B6 : 0x00B6);
        w.u16(0);
        w.u16(0);
        w.u16(0x40);
        w.u16(0);
        w.u16(0);
        w.u16(0);
        w.u32(0);
        record(out, 0x023E, w.data());
    }
    record(out, 0x000A, QByteArray());
    return out.data();
}

QByteArray globals(const QList<Sheet>& sheets, const Styles& styles, const QStringList& sst, quint32 sstTotal,
                   const QList<quint32>& sheetOffsets)
{
    Bytes out;
    record(out, 0x0809, bof(0x0005));
    { Bytes b; b.u16(0x04B0); record(out, 0x0042, b.data()); }
    {
        Bytes w;
        w.u16(0); w.u16(0); w.u16(0x4000); w.u16(0x2000); w.u16(0x0038); w.u16(0); w.u16(0); w.u16(1); w.u16(0x0258);
        record(out, 0x003D, w.data());
    }
    { Bytes b; b.u16(0); record(out, 0x0022, b.data()); }
    for (int i = 0; i < 5; ++i)
        record(out, 0x0031, fontBody(CellFormat()));
    for (const CellFormat& f : styles.fonts)
        record(out, 0x0031, fontBody(f));
    for (int i = 0; i < styles.numFormats.size(); ++i) {
        Bytes b;
        b.u16(quint16(164 + i));
        b.u16(quint16(styles.numFormats[i].size()));
        b.u8(0x01);
        b.utf16(styles.numFormats[i]);
        record(out, 0x041E, b.data());
    }
    for (int i = 0; i < 15; ++i)
        record(out, 0x00E0, xfBody(0, 0, nullptr));
    const CellFormat plain;
    record(out, 0x00E0, xfBody(0, 0, &plain));
    for (const QByteArray& x : styles.xfs)
        record(out, 0x00E0, x);
    { Bytes b; b.u16(0x8000); b.u8(0); b.u8(0xFF); record(out, 0x0293, b.data()); }
    for (int i = 0; i < sheets.size(); ++i) {
        Bytes b;
        b.u32(sheetOffsets.value(i));
        b.u8(0);
        b.u8(0);
        const QString name = sheets[i].name().left(31);
        b.u8(quint8(name.size()));
        b.u8(0x01);
        b.utf16(name);
        record(out, 0x0085, b.data());
    }
    writeSst(out, sst, sstTotal);
    record(out, 0x000A, QByteArray());
    return out.data();
}

// Compound file (version 3, 512-byte sectors) holding one "Workbook" stream.
QByteArray compoundFile(QByteArray stream)
{
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kNoStream = 0xFFFFFFFF;
    // Streams below 4096 bytes would belong in the mini stream; padding keeps
    // the container to the one regular stream.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const int n = int((stream.size() + 511) / 512);
    stream.append(QByteArray(n * 512 - stream.size(), '\0'));
    int f = 1;
    while (f * 128 < n + 1 + f)
        ++f;
    if (f > 109)
        throw SheetError(QStringLiteral("Workbook too large for an Excel 97 file"));
    const quint32 dirSector = quint32(n);

    Bytes h;
    h.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    h.raw(QByteArray(16, '\0'));
    h.u16(0x003E); h.u16(0x0003); h.u16(0xFFFE); h.u16(9); h.u16(6);
    h.raw(QByteArray(6, '\0'));
    h.u32(0);                 // directory sectors (version 3: 0)
    h.u32(quint32(f));
    h.u32(dirSector);
    h.u32(0);
    h.u32(4096);
    h.u32(kEnd); h.u32(0);    // mini FAT
    h.u32(kEnd); h.u32(0);    // DIFAT
    for (int i = 0; i < 109; ++i)
        h.u32(i < f ? quint32(n + 1 + i) : kFree);

    Bytes dir;
    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        e.utf16(name);
        e.raw(QByteArray(64 - name.size() * 2, '\0'));
        e.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.u8(type);
        e.u8(type ? 1 : 0);
        e.u32(kNoStream); e.u32(kNoStream); e.u32(child);
        e.raw(QByteArray(16 + 4 + 16, '\0'));
        e.u32(start);
        e.u32(size); e.u32(0);
        dir.raw(e.data());
    };
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize);
    entry(QString(), 0, kNoStream, 0, 0);
    entry(QString(), 0, kNoStream, 0, 0);

    Bytes fat;
    for (int i = 0; i < n; ++i)
        fat.u32(i + 1 < n ? quint32(i + 1) : kEnd);
    fat.u32(kEnd);            // directory
    for (int i = 0; i < f; ++i)
        fat.u32(kFatSect);
    while (fat.size() < f * 512)
        fat.u32(kFree);

    QByteArray out = h.data();
    out.append(stream);
    out.append(dir.data());
    out.append(fat.data());
    return out;
}

} // namespace

void writeXls(const Workbook& book, const QString& path)
{
    QList<Sheet> sheets = book.sheets();
    if (sheets.isEmpty())
        sheets.append(Sheet(QStringLiteral("Sheet1")));
    Styles styles;
    QStringList sst;
    QHash<QString, int> sstIndex;
    quint32 sstTotal = 0;
    QList<QByteArray> streams;
    for (int i = 0; i < sheets.size(); ++i)
        streams.append(sheetStream(sheets[i], i == 0, styles, sst, sstIndex, sstTotal));
    // The globals' size does not depend on the offsets it records.
    const int globalsSize = int(globals(sheets, styles, sst, sstTotal, {}).size());
    QList<quint32> offsets;
    quint32 pos = quint32(globalsSize);
    for (const QByteArray& s : streams) {
        offsets.append(pos);
        pos += quint32(s.size());
    }
    QByteArray wb = globals(sheets, styles, sst, sstTotal, offsets);
    for (const QByteArray& s : streams)
        wb.append(s);

    try {
        WriteFileSafely(path, compoundFile(wb));
    } catch (const FileWriteError& e) {
        throw SheetError(QStringLiteral("Cannot write workbook %1: ").arg(path) + e.message());
    }
}

} // namespace velto::sheet
