/*
 * Checks the DES encipherment that keeps installation passwords as hex text, working upward from
 * single blocks to whole strings and then to the getters that decipher fields of a SettingsFile
 * with that file's own cipherKey. Further tests build an employee's report password from an
 * in-memory row and try the character tests used on passwords. Values are enciphered in the tests
 * themselves, so both directions have to agree on padding, key length and text encoding.
 */
#include "support/qt_print.h"
#include "common/session/cipher.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"
#include "support/settings_guard.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace velto::common;

namespace {

QByteArray hexBytes(const char* hex) { return QByteArray::fromHex(hex); }

// An employee row without a database.
class FakeRow : public velto::db::Record {
public:
    // Keys have to be upper case, because value() upper-cases the column it is asked for and a
    // lower-case key would not be found. A column that was not inserted gives a default Value
    // instead of an error.
    QHash<QString, velto::db::Value> values;
    velto::db::Value value(const QString& column) const override { return values.value(column.toUpper()); }
};

} // namespace

TEST(Cipher, HexTextToInt)
{
    EXPECT_EQ(HexTextToInt(QStringLiteral("ff")), 255u);
    EXPECT_EQ(HexTextToInt(QStringLiteral("FF")), 255u);
    EXPECT_EQ(HexTextToInt(QStringLiteral("1a2B")), 0x1A2Bu);
    // Empty text counts as zero and is not an error, unlike the texts below.
    EXPECT_EQ(HexTextToInt(QString()), 0u);
    // A letter past F, a trailing blank, a 0x prefix and a minus sign are all refused. The
    // exception is caught by hand so that its message can be compared as well as its type.
    for (const char* bad : {"G1", "1 ", "0x1", "-1"}) {
        try {
            HexTextToInt(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const velto::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error: not a Hex String"));
        }
    }
}

TEST(Cipher, DesBlockKnownVectors)
{
    struct Case { const char* key; const char* plain; const char* cipher; };
    // FIPS 46-3 worked example and the classic validation vectors.
    const Case cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The last argument gives the direction: 0 enciphers and 1 deciphers. Both are run with
        // the same key, so each vector is checked forwards and backwards. toHex() writes small
        // letters, hence the toUpper().
        EXPECT_EQ(DesBlock(hexBytes(c.plain), hexBytes(c.key), 0).toHex().toUpper(), QByteArray(c.cipher));
        EXPECT_EQ(DesBlock(hexBytes(c.cipher), hexBytes(c.key), 1).toHex().toUpper(), QByteArray(c.plain));
    }
}

TEST(Cipher, DesDecipherHex)
{
    // Latin-1 turns each byte into the character of the same number, so a binary key of 8 bytes
    // survives the trip through a QString.
    const QString fipsKey = QString::fromLatin1(hexBytes("133457799BBCDFF1"));
    EXPECT_EQ(DesDecipherHex(QStringLiteral("85E813540F0AB405"), fipsKey),
              QString::fromLatin1(hexBytes("0123456789ABCDEF")));
    // The digits may be in either case.
    EXPECT_EQ(DesDecipherHex(QStringLiteral("85e813540f0ab405"), fipsKey),
              QString::fromLatin1(hexBytes("0123456789ABCDEF")));
    // 15 digits: 7 bytes, less than one block; the odd digit is dropped.
    EXPECT_EQ(DesDecipherHex(QStringLiteral("85E813540F0AB40"), fipsKey), QString());
    // A key of 7 characters is filled with a zero byte; trailing zeros of
    // the result go.
    const QString key = QStringLiteral("K7chars");
    const QString stored = DesEncipherHex(QStringLiteral("Secret#1"), key);
    // Eight characters fill one block exactly, giving 16 hex digits; no extra block of padding is
    // added.
    EXPECT_EQ(stored.size(), 16);
    EXPECT_EQ(DesDecipherHex(stored, key), QStringLiteral("Secret#1"));
    const QString two = DesEncipherHex(QStringLiteral("LongerPass9"), key);
    // Eleven characters are filled up to 16 bytes, two blocks, hence 32 digits.
    EXPECT_EQ(two.size(), 32);
    EXPECT_EQ(DesDecipherHex(two, key), QStringLiteral("LongerPass9"));
    // Only the first 8 bytes of a longer key count.
    EXPECT_EQ(DesDecipherHex(two, key + QLatin1Char('\0') + QStringLiteral("IGNORED")), QStringLiteral("LongerPass9"));
    // A wrong key is not reported: the call returns other text without throwing, so a caller
    // cannot tell from it that the key was wrong.
    EXPECT_NE(DesDecipherHex(two, QStringLiteral("Other7k")), QStringLiteral("LongerPass9"));
    // The Z in fifth place is no hex digit, and that does throw.
    EXPECT_THROW(DesDecipherHex(QStringLiteral("85E8Z3540F0AB405"), fipsKey), velto::Error);
}

TEST(Cipher, NonAsciiTextIsEncipheredAsUtf8)
{
    const QString key = QStringLiteral("K7chars");
    // DesBlock is given a whole key of 8 bytes, so the zero byte that DesEncipherHex adds to a key
    // of 7 characters is written out here.
    const QByteArray key8 = QByteArray("K7chars") + '\0';
    const QString pw = QStringLiteral("pässwörd€");
    // 13 UTF-8 bytes, filled with zeros to two blocks.
    ASSERT_EQ(pw.toUtf8().size(), 13);
    const QByteArray plain = pw.toUtf8() + QByteArray(3, '\0');
    ASSERT_EQ(plain.size(), 16);
    // The blocks are enciphered one by one with no chaining, so the stored text is simply the hex
    // of both joined together.
    const QByteArray expected = (DesBlock(plain.left(8), key8, 0) + DesBlock(plain.mid(8), key8, 0)).toHex().toUpper();
    const QString hex = DesEncipherHex(pw, key);
    EXPECT_EQ(hex.toLatin1(), expected);
    EXPECT_EQ(DesDecipherHex(hex, key), pw);

    // Values written earlier in the one-byte form are still read as written.
    for (const QString& old : {QStringLiteral("pässwörd"), QStringLiteral("Zürich#1"), QStringLiteral("plain-ascii")}) {
        QByteArray bytes = old.toLatin1();
        // The outer remainder keeps full blocks as they are: 11 bytes get (8 - 3) % 8 = 5 zeros,
        // while 8 bytes get 8 % 8 = 0 and not a further block.
        bytes.append(QByteArray((8 - bytes.size() % 8) % 8, '\0'));
        QByteArray enciphered;
        for (int i = 0; i < bytes.size(); i += 8)
            enciphered.append(DesBlock(bytes.mid(i, 8), key8, 0));
        // The umlauts as single Latin-1 bytes are not valid UTF-8 here, yet the text must come
        // back unchanged; values stored in that form stay readable.
        EXPECT_EQ(DesDecipherHex(QString::fromLatin1(enciphered.toHex()), key), old);
    }
    // ASCII text is enciphered as before.
    EXPECT_EQ(DesEncipherHex(QStringLiteral("Secret#1"), key).toLatin1(),
              DesBlock(QByteArray("Secret#1"), key8, 0).toHex().toUpper());

    // An installation secret with non-ASCII characters comes back whole.
    SettingsFile s;
    s.cipherKey = QStringLiteral("Inst7ky");
    s.masterPasswordAltHex = DesEncipherHex(QStringLiteral("Grüße€1"), s.cipherKey);
    EXPECT_EQ(StoredMasterPasswordAlternative(s), QStringLiteral("Grüße€1"));
}

TEST(Cipher, InstallationPasswordsComeFromTheGivenSettings)
{
    SettingsFile s;
    s.cipherKey = QStringLiteral("Inst7ky");
    // Each field is enciphered with the cipherKey of the same object, which the getter uses again;
    // changing the key alone would make the stored fields unreadable.
    s.defaultDbPasswordHex = DesEncipherHex(QStringLiteral("dbpass"), s.cipherKey);
    s.tablePasswordHex = DesEncipherHex(QStringLiteral("tablepw"), s.cipherKey);
    s.sysPasswordNewHex = DesEncipherHex(QStringLiteral("sys2019pw"), s.cipherKey);
    s.connectionPasswordHex = DesEncipherHex(QStringLiteral("lumi8"), s.cipherKey);
    s.masterUserPasswordHex = DesEncipherHex(QStringLiteral("maint"), s.cipherKey);
    s.maintenanceUserIdHex = DesEncipherHex(QStringLiteral("MAINT01"), s.cipherKey);
    EXPECT_EQ(DefaultDbPassword(s), QStringLiteral("dbpass"));
    // The default table password is the database default, not the tablePasswordHex field; that one
    // is read by StoredTablePassword.
    EXPECT_EQ(DefaultTablePassword(s), QStringLiteral("dbpass"));
    EXPECT_EQ(GetDefaultPassword(s), QStringLiteral("dbpass"));
    EXPECT_EQ(StoredTablePassword(s), QStringLiteral("tablepw"));
    EXPECT_EQ(StoredSysPasswordNew(s), QStringLiteral("sys2019pw"));
    EXPECT_EQ(StoredConnectionPassword(s), QStringLiteral("lumi8"));
    EXPECT_EQ(StoredMasterUserPassword(s), QStringLiteral("maint"));
    EXPECT_EQ(StoredMaintenanceUserId(s), QStringLiteral("MAINT01"));
    // The installed settings play no part.
    const velto::test::SettingsGuard installed(s);
    // The installed settings do hold this password, so an empty result shows that the getter reads
    // its argument. A file with neither key nor hex gives empty text and no error.
    EXPECT_EQ(StoredMasterUserPassword(SettingsFile()), QString());
}

TEST(EmployeePassword, ReportPasswordSources)
{
    velto::ui::ScriptedPrompt sp;
    FakeRow row;
    row.values.insert(QStringLiteral("NEW_IC"), QStringLiteral("S1234567D"));
    row.values.insert(QStringLiteral("EMP_PASS_AC_NO"), QStringLiteral("G7654321X"));
    row.values.insert(QStringLiteral("DOB"), QDate(1985, 3, 7));
    EXPECT_EQ(EmployeeReportPassword(row, false, sp), QStringLiteral("S1234567D"));
    // With the flag set, the password is the last four characters of the number followed by the
    // birth date: 567D from S1234567D, then 07Mar1985. Without it the number is returned whole.
    EXPECT_EQ(EmployeeReportPassword(row, true, sp), QStringLiteral("567D07Mar1985"));

    row.values.insert(QStringLiteral("NEW_IC"), QString());
    // An empty NEW_IC passes the choice on to EMP_PASS_AC_NO.
    EXPECT_EQ(EmployeeReportPassword(row, false, sp), QStringLiteral("G7654321X"));

    // Commas go before the last four are taken; a short number is kept whole.
    row.values.insert(QStringLiteral("NEW_IC"), QStringLiteral("A,B,C"));
    EXPECT_EQ(EmployeeReportPassword(row, true, sp), QStringLiteral("ABC07Mar1985"));
    row.values.insert(QStringLiteral("NEW_IC"), QStringLiteral("12,345"));
    // The comma is dropped first, giving 12345, and the last four of that are 2345.
    EXPECT_EQ(EmployeeReportPassword(row, true, sp), QStringLiteral("234507Mar1985"));
    // Always three letters for the month: September is "Sep".
    row.values.insert(QStringLiteral("DOB"), QDate(1990, 9, 30));
    EXPECT_EQ(EmployeeReportPassword(row, true, sp), QStringLiteral("234530Sep1990"));
    EXPECT_TRUE(sp.shown().isEmpty());

    FakeRow blank;
    blank.values.insert(QStringLiteral("PASSPORT_NO"), QStringLiteral("   "));
    // A number made of blanks counts as missing. The user gets a message and the caller an empty
    // string, with no exception, so callers have to check for empty.
    EXPECT_EQ(EmployeeReportPassword(blank, true, sp), QString());
    EXPECT_EQ(sp.last(), QStringLiteral("Invalid blank Password!"));
}

TEST(EmployeePassword, CharacterTests)
{
    EXPECT_TRUE(HasDigit(QStringLiteral("ab9")));
    EXPECT_FALSE(HasDigit(QStringLiteral("abc")));
    EXPECT_TRUE(HasUpperCaseLetter(QStringLiteral("aB")));
    EXPECT_FALSE(HasUpperCaseLetter(QStringLiteral("ab1")));
    EXPECT_TRUE(HasLowerCaseLetter(QStringLiteral("Ab")));
    EXPECT_FALSE(HasLowerCaseLetter(QStringLiteral("AB1")));
    EXPECT_TRUE(HasCharFrom(QStringLiteral("ab#"), QStringLiteral("!#")));
    // An empty set matches nothing, so a rule that asks for a character from it cannot be met.
    EXPECT_FALSE(HasCharFrom(QStringLiteral("ab"), QString()));
    const QString def = DefaultValidChars();
    // The exact size makes the test fail when a character is added to or taken from the default
    // set.
    EXPECT_EQ(def.size(), 31);
    EXPECT_FALSE(def.contains(QLatin1Char('\'')));
    EXPECT_TRUE(def.contains(QLatin1Char('~')) && def.contains(QLatin1Char('!')) && def.contains(QLatin1Char('/')));
}
