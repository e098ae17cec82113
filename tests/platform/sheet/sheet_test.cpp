#include "platform/sheet/workbook.h"
#include "platform/sheet/xlsx_patcher.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace velto::sheet;

namespace {

QByteArray zipEntry(const QString& path, const char* name)
{
    int err = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    zip_stat_t st;
    QByteArray out;
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

void expectSameSheet(const Sheet& a, const Sheet& b)
{
    EXPECT_EQ(a.name(), b.name());
    ASSERT_EQ(a.cells().size(), b.cells().size()) << a.name().toStdString();
    for (auto it = a.cells().cbegin(); it != a.cells().cend(); ++it)
        EXPECT_EQ(it->value.toText(), b.value(it.key()).toText()) << cellReference(it.key()).toStdString();
}

Workbook sampleBook()
{
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Pay"));
    s.set(0, 0, CellValue::str(QStringLiteral("EMP_NO")));
    s.set(0, 1, CellValue::str(QStringLiteral("Name with ünïcode")));
    s.set(0, 2, CellValue::str(QStringLiteral("Amount")));
    s.set(1, 0, CellValue::str(QStringLiteral("E0001")));
    s.set(1, 1, CellValue::str(QStringLiteral("  padded  ")));
    s.set(1, 2, CellValue::num(velto::Money::fromCents(123456789)));
    s.set(2, 2, CellValue::num(-0.05));
    s.set(3, 3, CellValue::date(QDate(2024, 2, 29)));
    s.set(4, 3, CellValue::date(QDateTime(QDate(2024, 5, 31), QTime(13, 45, 30))));
    s.format({1, 2}).numFormat = QStringLiteral("#,##0.00");
    s.format({0, 0}).bold = true;
    s.setColumnWidth(1, 30);
    Sheet& t = wb.addSheet(QStringLiteral("Second"));
    t.set(9, 27, CellValue::num(42));
    t.set(0, 0, CellValue::str(QStringLiteral("Pay")));   // same text as another sheet's name
    return wb;
}

// The records of an .xls file's workbook stream, type and body, up to its
// first zero record.
QList<std::pair<quint16, QByteArray>> xlsRecords(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray file = f.readAll();
    // The directory's second entry is the workbook stream: start sector and size.
    const int dirSector = qFromLittleEndian<qint32>(file.constData() + 48);
    const char* entry = file.constData() + 512 + dirSector * 512 + 128;
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), 8), QStringLiteral("Workbook"));
    EXPECT_EQ(qFromLittleEndian<qint32>(entry + 116), 0);   // one contiguous chain from the first sector
    const QByteArray stream = file.mid(512, qFromLittleEndian<qint32>(entry + 120));
    QList<std::pair<quint16, QByteArray>> out;
    for (int p = 0; p + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + p);
        const quint16 len = qFromLittleEndian<quint16>(stream.constData() + p + 2);
        if (type == 0 && len == 0)
            break;
        out.append({type, stream.mid(p + 4, len)});
        p += 4 + len;
    }
    return out;
}

} // namespace

TEST(SheetReference, LettersAndReferences)
{
    struct Case { int col; const char* letters; };
    for (const Case& c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "AA"}, Case{51, "AZ"}, Case{52, "BA"},
                          Case{701, "ZZ"}, Case{702, "AAA"}, Case{16383, "XFD"}}) {
        EXPECT_EQ(columnLetters(c.col), QLatin1String(c.letters));
        EXPECT_EQ(columnIndex(QLatin1String(c.letters)), c.col);
    }
    EXPECT_EQ(columnIndex(QStringLiteral("b")), 1);
    EXPECT_EQ(columnIndex(QStringLiteral("A1")), -1);
    EXPECT_EQ(columnIndex(QString()), -1);

    struct Ref { const char* text; bool ok; int row; int col; };
    for (const Ref& r : {Ref{"A1", true, 0, 0}, Ref{"B12", true, 11, 1}, Ref{"$C$3", true, 2, 2},
                         Ref{" e5 ", true, 4, 4}, Ref{"AA100", true, 99, 26}, Ref{"A0", false, 0, 0},
                         Ref{"A", false, 0, 0}, Ref{"12", false, 0, 0}, Ref{"A1B", false, 0, 0},
                         Ref{"", false, 0, 0}}) {
        const auto p = parseReference(QLatin1String(r.text));
        ASSERT_EQ(p.has_value(), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(p->row, r.row) << r.text;
            EXPECT_EQ(p->col, r.col) << r.text;
        }
    }
    EXPECT_EQ(cellReference({11, 1}), QStringLiteral("B12"));
}

TEST(SheetReference, SerialDates)
{
    EXPECT_EQ(toSerial(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(toSerial(QDate(1900, 3, 1)), 61.0);
    EXPECT_EQ(toSerial(QDate(2024, 1, 1)), 45292.0);
    EXPECT_EQ(toSerial(QDateTime(QDate(2024, 1, 1), QTime(12, 0))), 45292.5);
    EXPECT_EQ(fromSerial(45292.75), QDateTime(QDate(2024, 1, 1), QTime(18, 0)));
    EXPECT_EQ(fromSerial(toSerial(QDateTime(QDate(2024, 5, 31), QTime(13, 45, 30)))),
              QDateTime(QDate(2024, 5, 31), QTime(13, 45, 30)));
}

TEST(Xlsx, WrittenWorkbookReadsBackCellForCell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    Workbook wb = sampleBook();
    wb.sheets()[0].set(5, 0, CellValue::formula(QStringLiteral("SUM(C2:C3)")));
    wb.sheets()[0].set(6, 0, CellValue::boolean_(true));
    writeXlsx(wb, path);

    const Workbook back = read(path);
    ASSERT_EQ(back.sheets().size(), 2);
    const Sheet& s = back.sheets()[0];
    EXPECT_EQ(s.name(), QStringLiteral("Pay"));
    EXPECT_EQ(s.value(QStringLiteral("B1")).text, QStringLiteral("Name with ünïcode"));
    EXPECT_EQ(s.value(QStringLiteral("B2")).text, QStringLiteral("  padded  "));
    EXPECT_EQ(s.value(QStringLiteral("C2")).type, CellValue::Type::Number);
    EXPECT_EQ(s.value(QStringLiteral("C2")).toText(), QStringLiteral("1234567.89"));
    EXPECT_EQ(s.value(QStringLiteral("C3")).toText(), QStringLiteral("-0.05"));
    EXPECT_EQ(s.value(QStringLiteral("D4")), CellValue::date(QDate(2024, 2, 29)));
    EXPECT_EQ(s.value(QStringLiteral("D5")), CellValue::date(QDateTime(QDate(2024, 5, 31), QTime(13, 45, 30))));
    EXPECT_EQ(s.value(QStringLiteral("A6")), CellValue::formula(QStringLiteral("SUM(C2:C3)")));
    EXPECT_EQ(s.value(QStringLiteral("A7")), CellValue::boolean_(true));
    EXPECT_TRUE(s.value(QStringLiteral("A3")).isEmpty());
    EXPECT_NEAR(s.columnWidth(1), 30.0, 1.0);
    EXPECT_EQ(back.sheets()[1].value(QStringLiteral("AB10")).toText(), QStringLiteral("42"));
    EXPECT_EQ(back.sheets()[1].value(QStringLiteral("A1")).text, QStringLiteral("Pay"));
}

// Each distinct look gets one style of its own and cells of the same look
// share it, however the looks alternate along a row.
TEST(Xlsx, CellsOfOneLookShareOneStyleAndNoOtherLook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("looks.xlsx"));
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Looks"));
    CellFormat bold;
    bold.bold = true;
    CellFormat money;
    money.numFormat = QStringLiteral("#,##0.00");
    CellFormat boldMoney = money;
    boldMoney.bold = true;
    CellFormat redLeft;
    redLeft.border[0] = BorderStyle::Thin;
    redLeft.borderColour[0] = 2;
    CellFormat greenLeft = redLeft;
    greenLeft.borderColour[0] = 3;
    CellFormat thickLeft = redLeft;
    thickLeft.border[0] = BorderStyle::Thick;
    const struct {
        const char* ref;
        CellFormat format;
    } cells[] = {{"A1", bold},      {"B1", money},     {"C1", bold},      {"D1", boldMoney}, {"E1", redLeft},
                 {"F1", greenLeft}, {"G1", money},     {"H1", thickLeft}, {"I1", CellFormat()}, {"J1", redLeft}};
    for (const auto& c : cells) {
        const CellPos pos = *parseReference(QLatin1String(c.ref));
        s.set(pos, CellValue::num(12.5));
        s.format(pos) = c.format;
    }
    writeXlsx(wb, path);

    const QString xml = QString::fromUtf8(zipEntry(path, "xl/worksheets/sheet1.xml"));
    const auto styleOf = [&](const char* ref) {
        const QRegularExpression cell(QStringLiteral("<c r=\"%1\"( s=\"(\\d+)\")?").arg(QLatin1String(ref)));
        const QRegularExpressionMatch m = cell.match(xml);
        EXPECT_TRUE(m.hasMatch()) << ref;
        return m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    };
    EXPECT_EQ(styleOf("A1"), styleOf("C1"));
    EXPECT_EQ(styleOf("B1"), styleOf("G1"));
    EXPECT_EQ(styleOf("E1"), styleOf("J1"));
    EXPECT_EQ(styleOf("I1"), 0);
    QSet<int> distinct;
    for (const char* ref : {"A1", "B1", "D1", "E1", "F1", "H1", "I1"})
        distinct.insert(styleOf(ref));
    EXPECT_EQ(distinct.size(), 7);
    const QString styles = QString::fromUtf8(zipEntry(path, "xl/styles.xml"));
    EXPECT_EQ(styles.count(QStringLiteral("formatCode=\"#,##0.00\"")), 1);
}

TEST(Xls, WrittenWorkbookReadsBackThroughFreexl)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xls"));
    Workbook wb = sampleBook();
    // Enough distinct texts to spill the string table into continuation
    // records, and one longer than a record, cut across a boundary.
    Sheet& big = wb.addSheet(QStringLiteral("Strings"));
    for (int i = 0; i < 700; ++i)
        big.set(i, 0, CellValue::str(QStringLiteral("Row %1 ").arg(i, 4, 10, QLatin1Char('0')).repeated(3)));
    const QString longText = QStringLiteral("0123456789").repeated(700);   // 7,000 characters: two records
    big.set(700, 1, CellValue::str(longText));
    writeXls(wb, path);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
    f.close();

    const Workbook back = read(path);
    ASSERT_EQ(back.sheets().size(), 3);
    EXPECT_EQ(back.sheets()[2].name(), QStringLiteral("Strings"));
    const Sheet& s = back.sheets()[0];
    EXPECT_EQ(s.value(QStringLiteral("A1")).text, QStringLiteral("EMP_NO"));
    EXPECT_EQ(s.value(QStringLiteral("B1")).text, QStringLiteral("Name with ünïcode"));
    EXPECT_EQ(s.value(QStringLiteral("B2")).text, QStringLiteral("  padded  "));
    EXPECT_EQ(s.value(QStringLiteral("C2")).toText(), QStringLiteral("1234567.89"));
    EXPECT_EQ(s.value(QStringLiteral("C3")).toText(), QStringLiteral("-0.05"));
    EXPECT_EQ(s.value(QStringLiteral("D4")), CellValue::date(QDate(2024, 2, 29)));
    EXPECT_EQ(s.value(QStringLiteral("D5")), CellValue::date(QDateTime(QDate(2024, 5, 31), QTime(13, 45, 30))));
    EXPECT_EQ(back.sheets()[1].value(QStringLiteral("AB10")).toText(), QStringLiteral("42"));
    const Sheet& b = back.sheets()[2];
    EXPECT_EQ(b.value(0, 0).text, QStringLiteral("Row 0000 Row 0000 Row 0000 "));
    EXPECT_EQ(b.value(699, 0).text, QStringLiteral("Row 0699 Row 0699 Row 0699 "));
    EXPECT_EQ(b.value(700, 1).text, longText);
}

TEST(Xls, SmallWorkbookAndFormulas)
{
    QTemporaryDir dir;
    Workbook wb;
    wb.addSheet(QStringLiteral("Sheet1")).set(0, 0, CellValue::num(1.5));
    const QString path = dir.filePath(QStringLiteral("small.xls"));
    writeXls(wb, path);
    EXPECT_EQ(readXls(path).sheets()[0].value(0, 0).toText(), QStringLiteral("1.5"));

    // Formulas go as tokens with their value; one outside the supported
    // set is refused rather than written wrong.
    wb.sheets()[0].set(1, 0, CellValue::formula(QStringLiteral("A1*2"), 3.0));
    writeXls(wb, dir.filePath(QStringLiteral("f.xls")));
    for (const char* bad : {"NOW()", "Sheet2!A1", "SUM(A1:B2", "A1 &"}) {
        wb.sheets()[0].set(2, 0, CellValue::formula(QLatin1String(bad)));
        EXPECT_THROW(writeXls(wb, dir.filePath(QStringLiteral("bad.xls"))), SheetError) << bad;
    }
    EXPECT_THROW(read(dir.filePath(QStringLiteral("missing.xlsx"))), SheetError);
}

TEST(XlsxPatcher, FillsCellsAndKeepsEveryOtherPart)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("template.xlsx"));
    Workbook wb;
    Sheet& cover = wb.addSheet(QStringLiteral("Cover"));
    cover.set(0, 0, CellValue::str(QStringLiteral("Company")));
    cover.format({0, 0}).bold = true;
    Sheet& data = wb.addSheet(QStringLiteral("Data"));
    data.set(0, 0, CellValue::str(QStringLiteral("Head A")));
    data.set(0, 2, CellValue::str(QStringLiteral("Head C")));
    data.set(2, 1, CellValue::num(7));
    data.format({2, 1}).numFormat = QStringLiteral("0.00");
    data.set(4, 0, CellValue::formula(QStringLiteral("B3*2")));
    Sheet& notes = wb.addSheet(QStringLiteral("Notes"));
    notes.set(3, 3, CellValue::str(QStringLiteral("keep me")));
    notes.set(4, 3, CellValue::date(QDate(2023, 12, 31)));
    writeXlsx(wb, tpl);
    const QByteArray tplBytes = [&] { QFile f(tpl); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    XlsxPatcher p(tpl);
    p.set(QStringLiteral("data"), QStringLiteral("B1"), CellValue::str(QStringLiteral("between")));  // new cell inside a row
    p.set(QStringLiteral("Data"), QStringLiteral("C1"), CellValue::str(QStringLiteral("<&> replaced")));  // existing
    p.set(QStringLiteral("Data"), QStringLiteral("B3"), CellValue::num(12.25));                       // keeps its style
    p.set(QStringLiteral("Data"), QStringLiteral("A2"), CellValue::date(QDate(2024, 6, 30)));         // new row between
    p.set(QStringLiteral("Data"), QStringLiteral("D10"), CellValue::num(-3));                         // new row after
    p.set(QStringLiteral("Data"), QStringLiteral("A5"), CellValue::str(QStringLiteral("was formula")));
    EXPECT_THROW(p.set(QStringLiteral("Nope"), QStringLiteral("A1"), CellValue::num(1)), SheetError);
    const QString out = dir.filePath(QStringLiteral("filled.xlsx"));
    p.saveAs(out);

    const Workbook orig = readXlsx(tpl);
    const Workbook back = readXlsx(out);
    ASSERT_EQ(back.sheets().size(), 3);
    expectSameSheet(orig.sheets()[0], back.sheets()[0]);
    expectSameSheet(orig.sheets()[2], back.sheets()[2]);
    const Sheet& d = back.sheets()[1];
    EXPECT_EQ(d.value(QStringLiteral("A1")).text, QStringLiteral("Head A"));
    EXPECT_EQ(d.value(QStringLiteral("B1")).text, QStringLiteral("between"));
    EXPECT_EQ(d.value(QStringLiteral("C1")).text, QStringLiteral("<&> replaced"));
    EXPECT_EQ(d.value(QStringLiteral("B3")).toText(), QStringLiteral("12.25"));
    EXPECT_EQ(d.value(QStringLiteral("D10")).toText(), QStringLiteral("-3"));
    EXPECT_EQ(d.value(QStringLiteral("A5")).text, QStringLiteral("was formula"));
    EXPECT_EQ(d.cells().size(), 7);
    // Dates are numbers in the file; the template's plain style shows them
    // as a number, as the template's author decided.
    EXPECT_EQ(d.value(QStringLiteral("A2")).toText(), QStringLiteral("45473"));

    // Untouched parts are byte-identical; the template itself is unchanged.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet3.xml", "xl/styles.xml",
                             "xl/sharedStrings.xml", "xl/workbook.xml"})
        EXPECT_EQ(zipEntry(tpl, part), zipEntry(out, part)) << part;
    QFile f(tpl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), tplBytes);
}

// A text longer than one record goes on in CONTINUE records, each starting
// with its flags byte. (Checked on the bytes: freexl 1.0.6 refuses some
// strings spread over more than two records.)
TEST(Xls, LongTextIsCutIntoContinueRecords)
{
    QTemporaryDir dir;
    Workbook wb;
    const QString text = QStringLiteral("0123456789").repeated(1500);
    wb.addSheet(QStringLiteral("S")).set(0, 0, CellValue::str(text));
    const QString path = dir.filePath(QStringLiteral("long.xls"));
    writeXls(wb, path);
    QList<QByteArray> sst;
    for (const auto& [type, body] : xlsRecords(path)) {
        if (type == 0x00FC || (type == 0x003C && !sst.isEmpty()))
            sst.append(body);
        else if (!sst.isEmpty())
            break;
    }
    ASSERT_EQ(sst.size(), 5);
    QList<int> sizes;
    for (const QByteArray& r : sst)
        sizes << int(r.size());
    EXPECT_EQ(sizes, (QList<int>{8, 8223, 8223, 8223, 5337}));
    EXPECT_EQ(qFromLittleEndian<quint32>(sst[0].constData() + 4), 1u);            // one unique string
    EXPECT_EQ(qFromLittleEndian<quint16>(sst[1].constData()), 15000);            // its length
    EXPECT_EQ(quint8(sst[1][2]), 0x01);                                           // UTF-16
    QString decoded = QString::fromUtf16(reinterpret_cast<const char16_t*>(sst[1].constData() + 3), (8223 - 3) / 2);
    for (int i = 2; i < sst.size(); ++i) {
        EXPECT_EQ(quint8(sst[i][0]), 0x01) << i;                                  // flags again
        decoded += QString::fromUtf16(reinterpret_cast<const char16_t*>(sst[i].constData() + 1), (sst[i].size() - 1) / 2);
    }
    EXPECT_EQ(decoded, text);
}

// A workbook is in place whole or not at all: no temporary file stays
// beside it, and a disk that fills (a small private tmpfs, where the system
// allows a mount) leaves neither the workbook nor a part of it.
TEST(SheetFiles, AWorkbookIsPlacedWholeOrNotAtAll)
{
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Data"));
    for (int r = 0; r < 2000; ++r)
        for (int c = 0; c < 8; ++c)
            s.set(r, c, CellValue::str(QStringLiteral("ACCOUNT %1-%2 OF THE BANK FILE").arg(r).arg(c)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    write(wb, dir.filePath(QStringLiteral("HLBANK.xlsx")), Format::Xlsx);
    write(wb, dir.filePath(QStringLiteral("CITI.xls")), Format::Xls);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({QStringLiteral("CITI.xls"), QStringLiteral("HLBANK.xlsx")}));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("HLBANK.xlsx"))).sheets()[0].value("H2000").text,
              QStringLiteral("ACCOUNT 1999-7 OF THE BANK FILE"));

    const QString disk = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    const QByteArray mountPoint = QFile::encodeName(disk);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=32k") != 0)
        GTEST_SKIP() << "a private tmpfs cannot be mounted here: " << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount(at.constData()); }
    } unmount{mountPoint};
    for (const auto& [name, format] : {std::pair{"HLBANK.xlsx", Format::Xlsx}, std::pair{"CITI.xls", Format::Xls}}) {
        const QString path = QDir(disk).filePath(QString::fromLatin1(name));
        EXPECT_THROW(write(wb, path, format), SheetError) << name;
        EXPECT_TRUE(QDir(disk).entryList(QDir::Files | QDir::Hidden).isEmpty()) << name;
    }
}

// A cell's solid fill and letter colour (palette indexes, as border colours
// are) in both formats; a cell without them keeps the look it had.
TEST(SheetColours, FillAndLetterColoursInBothFormats)
{
    QTemporaryDir dir;
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Colours"));
    s.set(0, 0, CellValue::str(QStringLiteral("Caption")));
    s.format({0, 0}).fillColour = 13;   // yellow
    s.format({0, 0}).fontColour = 12;   // blue
    s.set(0, 1, CellValue::str(QStringLiteral("Red on plain")));
    s.format({0, 1}).fontColour = 2;    // red, by its lower index
    s.set(1, 0, CellValue::num(1.5));

    const QString xlsx = dir.filePath(QStringLiteral("colours.xlsx"));
    writeXlsx(wb, xlsx);
    const QString styles = QString::fromUtf8(zipEntry(xlsx, "xl/styles.xml"));
    EXPECT_EQ(styles.count(QStringLiteral("<patternFill patternType=\"solid\">")), 1) << styles.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("<patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/>")))
        << styles.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("<color rgb=\"FF0000FF\"/>"))) << styles.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("<color rgb=\"FFFF0000\"/>"))) << styles.toStdString();
    // The caption's style has the third fill (after the two every file has).
    const QString sheetXml = QString::fromUtf8(zipEntry(xlsx, "xl/worksheets/sheet1.xml"));
    const QRegularExpressionMatch a1 = QRegularExpression(QStringLiteral("<c r=\"A1\" s=\"(\\d+)\"")).match(sheetXml);
    ASSERT_TRUE(a1.hasMatch()) << sheetXml.toStdString();
    const QString cellXfs = styles.mid(styles.indexOf(QStringLiteral("<cellXfs")));
    const QStringList xfs = cellXfs.split(QStringLiteral("<xf "));
    ASSERT_GT(xfs.size(), a1.captured(1).toInt() + 1);
    EXPECT_TRUE(xfs[a1.captured(1).toInt() + 1].contains(QStringLiteral("fillId=\"2\""))) << cellXfs.toStdString();

    // .xls: the colours' fonts after the five defaults, then the cell XFs
    // after the 16 fixed ones: font, format, locked, align, every attribute
    // set here, no borders, the solid pattern, pattern colour 13 over the
    // window background.
    const QString xls = dir.filePath(QStringLiteral("colours.xls"));
    writeXls(wb, xls);
    QList<QByteArray> fonts, xfRecords;
    for (const auto& [type, body] : xlsRecords(xls)) {
        if (type == 0x0031)
            fonts << body;
        if (type == 0x00E0)
            xfRecords << body;
    }
    ASSERT_EQ(fonts.size(), 7);
    EXPECT_EQ(fonts[5].mid(4, 2).toHex(), QByteArray("0c00"));
    EXPECT_EQ(fonts[6].mid(4, 2).toHex(), QByteArray("0a00"));
    EXPECT_EQ(fonts[0].mid(4, 2).toHex(), QByteArray("ff7f"));
    ASSERT_EQ(xfRecords.size(), 18);
    // Font 6 is the sixth record: BIFF has no font 4.
    EXPECT_EQ(xfRecords[16].toHex(), QByteArray("0600000001002000" "00fc" "00000000" "00000004" "8d20"));
    EXPECT_EQ(xfRecords[17].toHex(), QByteArray("0700000001002000" "00fc" "00000000" "00000000" "c020"));
    // The plain cell's XF, as every workbook without colours has it.
    EXPECT_EQ(xfRecords[15].toHex(), QByteArray("0000000001002000" "00fc" "00000000" "00000000" "c020"));
}
