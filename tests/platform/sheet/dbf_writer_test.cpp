// The dBASE III table of a report's DBF output: the header and field
// descriptors to the byte, and the records as an independent reader
// (python3-dbfread, installed with the build's packages) reads them.

#include "platform/money.h"
#include "platform/sheet/dbf_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using sheet::DbfField;
using sheet::DbfWriter;

namespace {

// The date and logical fields leave their width at 0, and the writer gives them 8 and 1 bytes. The
// lower-case name checks that names are stored in capitals.
QList<DbfField> fields()
{
    return {{QStringLiteral("emp_no"), 'C', 6, 0},
            {QStringLiteral("AMOUNT"), 'N', 9, 2},
            {QStringLiteral("HIRED"), 'D', 0, 0},
            {QStringLiteral("ACTIVE"), 'L', 0, 0}};
}

TEST(DbfWriter, HeaderDescriptorsAndRecordsToTheByte)
{
    DbfWriter w(fields());
    w.addRecord({QStringLiteral("E1"), QVariant::fromValue(Money::parseOrThrow(u"1234.505")), QDate(2024, 3, 1), true});
    // The text is two characters too long for its field and is cut to "E00000". Null values become
    // blanks in the number and the date, and a question mark in the logical field.
    w.addRecord({QStringLiteral("E0000099"), QVariant(), QVariant(), QVariant()});
    const QByteArray b = w.bytes(QDate(2026, 12, 27));

    // Header, four descriptors, their terminator, two records of 25 bytes and the end mark: 212
    // bytes.
    ASSERT_EQ(b.size(), 32 + 4 * 32 + 1 + 2 * 25 + 1);
    EXPECT_EQ(quint8(b[0]), 0x03);
    // The year is stored as its distance from 1900, so 2026 is 126, or 0x7e.
    EXPECT_EQ(QByteArray(b.constData() + 1, 3), QByteArray("\x7e\x0c\x1b", 3));   // 2026-12-27
    // Numbers are stored low byte first. The explicit length is needed because the literal
    // contains zero bytes, where a plain C string would end.
    EXPECT_EQ(QByteArray(b.constData() + 4, 4), QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(QByteArray(b.constData() + 8, 2), QByteArray("\xa1\x00", 2));       // 161
    EXPECT_EQ(QByteArray(b.constData() + 10, 2), QByteArray("\x19\x00", 2));      // 1 + 6 + 9 + 8 + 1
    EXPECT_EQ(quint8(b[29]), 0x03);
    // The name takes 11 bytes, padded with zeros, and the type letter follows directly.
    EXPECT_EQ(QByteArray(b.constData() + 32, 12), QByteArray("EMP_NO\0\0\0\0\0C", 12));
    EXPECT_EQ(quint8(b[32 + 16]), 6);
    EXPECT_EQ(quint8(b[64 + 16]), 9);
    EXPECT_EQ(quint8(b[64 + 17]), 2);
    EXPECT_EQ(b[160], '\x0d');
    // The leading blank is the deletion flag of a live record. 1234.505 is rounded to 1234.51 and
    // set to the right of its nine columns.
    EXPECT_EQ(b.mid(161, 25), QByteArray(" E1      1234.5120240301T"));
    EXPECT_EQ(b.mid(186, 25), QByteArray(" E00000                 ?"));
    EXPECT_EQ(b.back(), '\x1a');
}

// Halves round away from zero, and a negative value that rounds to zero loses its sign. 1000000
// would need ten characters with its two decimals, so the field is filled with asterisks instead
// of a shortened number.
TEST(DbfWriter, NumbersAreExactAndNeverCutToAnotherNumber)
{
    struct Case {
        QVariant value;
        const char* stored;
    } cases[] = {
        {QVariant::fromValue(Money::parseOrThrow(u"0.005")), "     0.01"},
        {QVariant::fromValue(Money::parseOrThrow(u"-0.004")), "     0.00"},
        {QVariant::fromValue(Money::parseOrThrow(u"-12.345")), "   -12.35"},
        {QStringLiteral("999999.99"), "999999.99"},
        {QStringLiteral("1000000"), "*********"},
        {QStringLiteral(" "), "         "},
        {7, "     7.00"},
        {-0.0001, "     0.00"},
    };
    for (const Case& c : cases) {
        DbfWriter w({{QStringLiteral("AMOUNT"), 'N', 9, 2}});
        w.addRecord({c.value});
        // Skips the header, the single descriptor, the terminator and the record's deletion flag.
        EXPECT_EQ(w.bytes(QDate(2026, 1, 1)).mid(32 + 32 + 1 + 1, 9), QByteArray(c.stored)) << c.stored;
    }
    DbfWriter w({{QStringLiteral("AMOUNT"), 'N', 9, 2}});
    EXPECT_THROW(w.addRecord({QStringLiteral("12.5x")}), Error);
}

TEST(DbfWriter, FieldsTheFormatCannotHoldAreRefused)
{
    // The name of eleven characters leaves no room for the closing zero, "A" and "a" become the
    // same stored name, and a width of 3 with two decimals cannot even hold "0.00".
    const QList<QList<DbfField>> bad = {
        {},
        {{QStringLiteral("ELEVENCHARS"), 'C', 5, 0}},
        {{QStringLiteral("A"), 'C', 5, 0}, {QStringLiteral("a"), 'C', 5, 0}},
        {{QStringLiteral("A"), 'C', 255, 0}},
        {{QStringLiteral("A"), 'N', 21, 0}},
        {{QStringLiteral("A"), 'N', 3, 2}},
        {{QStringLiteral("A"), 'M', 10, 0}},
    };
    // The braces matter: with parentheses the statement would declare a variable named f instead
    // of building a writer from the list.
    for (const auto& f : bad)
        EXPECT_THROW(DbfWriter{f}, Error);
}

TEST(DbfWriter, AnIndependentReaderReadsTheTable)
{
    DbfWriter w(fields());
    w.addRecord({QStringLiteral("Zoë"), QVariant::fromValue(Money::parseOrThrow(u"-1500.1")), QDate(2019, 7, 15), false});
    // The Chinese character has no place in the table's single-byte encoding and comes back as a
    // question mark; the null date comes back as None.
    w.addRecord({QStringLiteral("Wang 王"), QStringLiteral("0.5"), QDate(), true});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("REPORT.dbf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(w.bytes(QDate(2026, 12, 27)));
    // Closing flushes the buffered bytes, which the other process must find on disk.
    f.close();

    // Debian's own interpreter, where the package puts the reader.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, dbfread\n"
                             "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
                             "print(t.field_names, len(t), t.date)\n"
                             "for r in t: print(repr(r['EMP_NO']), repr(r['AMOUNT']), repr(r['HIRED']), repr(r['ACTIVE']))\n"),
              path});
    // Also false when the interpreter cannot be started, not only after 30 seconds.
    ASSERT_TRUE(py.waitForFinished(30000));
    const QString err = QString::fromUtf8(py.readAllStandardError());
    ASSERT_EQ(py.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
              QStringLiteral("['EMP_NO', 'AMOUNT', 'HIRED', 'ACTIVE'] 2 2026-12-27\n"
                             "'Zoë' -1500.1 datetime.date(2019, 7, 15) False\n"
                             "'Wang ?' 0.5 None True\n"));
}

} // namespace
