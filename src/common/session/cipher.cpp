#include "common/session/cipher.h"

#include "common/customer_variants.h"
#include "common/session/customer_profile.h"
#include "common/values/format.h"
#include "common/session/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QStringDecoder>
#include <sodium.h>

#include <array>
#include <cctype>
#include <cstdint>

namespace velto::common {

// ------------------------------------------------------------------ hex

quint64 HexTextToInt(const QString& hex)
{
    quint64 v = 0;
    for (QChar c : hex) {
        const ushort u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else
            throw velto::Error(QStringLiteral("Error: not a Hex String"));
        v = (v << 4) | quint64(d);
    }
    return v;
}

// ------------------------------------------------------------------ DES

namespace {

// Tables of FIPS 46-3, bit positions counted from 1 at the most
// significant bit.
constexpr std::array<uint8_t, 64> kDesIP = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::array<uint8_t, 64> kDesFP = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25};
constexpr std::array<uint8_t, 48> kDesE = {
    32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13,
    12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
    24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::array<uint8_t, 32> kDesP = {
    16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
    2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25};
constexpr std::array<uint8_t, 56> kDesPC1 = {
    57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
    10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
    14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};
constexpr std::array<uint8_t, 48> kDesPC2 = {
    14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10,
    23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::array<uint8_t, 16> kDesShifts = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kDesS[8][64] = {
    {14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7,
     0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0,
     15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13},
    {15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10,
     3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15,
     13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8,
     13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7,
     1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12},
    {7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15,
     13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4,
     3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14},
    {2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9,
     14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14,
     11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3},
    {12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11,
     10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6,
     4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13},
    {4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1,
     13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2,
     6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12},
    {13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7,
     1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8,
     2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}};

// Picks bits of `in` (inBits wide) by a table of 1-based positions.
template <size_t N>
uint64_t desPermute(uint64_t in, int inBits, const std::array<uint8_t, N>& table)
{
    uint64_t out = 0;
    for (size_t i = 0; i < N; ++i)
        out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

uint32_t desF(uint32_t r, uint64_t subkey)
{
    const uint64_t e = desPermute(uint64_t(r), 32, kDesE) ^ subkey;
    uint32_t s = 0;
    for (int i = 0; i < 8; ++i) {
        const unsigned six = unsigned(e >> (42 - 6 * i)) & 0x3Fu;
        const unsigned row = ((six & 0x20u) >> 4) | (six & 1u);
        const unsigned col = (six >> 1) & 0xFu;
        s = (s << 4) | kDesS[i][row * 16 + col];
    }
    return uint32_t(desPermute(uint64_t(s), 32, kDesP));
}

uint64_t desCrypt(uint64_t block, uint64_t key, bool decipher)
{
    std::array<uint64_t, 16> sub{};
    const uint64_t cd = desPermute(key, 64, kDesPC1);
    uint32_t c = uint32_t(cd >> 28) & 0x0FFFFFFFu;
    uint32_t d = uint32_t(cd) & 0x0FFFFFFFu;
    for (int i = 0; i < 16; ++i) {
        for (int s = 0; s < kDesShifts[i]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFFu;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFFu;
        }
        sub[i] = desPermute((uint64_t(c) << 28) | d, 56, kDesPC2);
    }
    const uint64_t ip = desPermute(block, 64, kDesIP);
    uint32_t l = uint32_t(ip >> 32), r = uint32_t(ip);
    for (int i = 0; i < 16; ++i) {
        const uint32_t next = l ^ desF(r, sub[decipher ? 15 - i : i]);
        l = r;
        r = next;
    }
    return desPermute((uint64_t(r) << 32) | l, 64, kDesFP);
}

uint64_t desLoad(const char* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uint8_t(p[i]);
    return v;
}

QByteArray desStore(uint64_t v)
{
    QByteArray out(8, '\0');
    for (int i = 7; i >= 0; --i) {
        out[i] = char(v & 0xFF);
        v >>= 8;
    }
    return out;
}

QByteArray desKey8(const QString& key)
{
    QByteArray k = key.toLatin1().left(8);
    k.append(QByteArray(8 - k.size(), '\0'));
    return k;
}

} // namespace

QByteArray DesBlock(const QByteArray& block8, const QByteArray& key8, int mode)
{
    if (block8.size() != 8 || key8.size() != 8)
        throw velto::Error(QStringLiteral("DES block and key must be 8 bytes"));
    return desStore(desCrypt(desLoad(block8.constData()), desLoad(key8.constData()), mode == 1));
}

QString DesDecipherHex(const QString& hex, const QString& key)
{
    QByteArray bytes;
    for (int i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(char(HexTextToInt(hex.mid(i, 2))));
    // The unpaired last digit is ignored, but must still be a digit.
    if (hex.size() % 2 == 1)
        HexTextToInt(hex.right(1));
    const QByteArray k = desKey8(key);
    QByteArray out;
    for (int i = 0; i + 8 <= bytes.size(); i += 8)
        out.append(DesBlock(bytes.mid(i, 8), k, 1));
    while (!out.isEmpty() && out.endsWith('\0'))
        out.chop(1);
    // Values are enciphered as UTF-8; a value written in the older one-byte
    // form is not valid UTF-8 once it holds a non-ASCII character, and is
    // read as it was written.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(out);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(out);
}

QString DesEncipherHex(const QString& plain, const QString& key)
{
    QByteArray bytes = plain.toUtf8();
    if (bytes.size() % 8)
        bytes.append(QByteArray(8 - bytes.size() % 8, '\0'));
    const QByteArray k = desKey8(key);
    QByteArray out;
    for (int i = 0; i < bytes.size(); i += 8)
        out.append(DesBlock(bytes.mid(i, 8), k, 0));
    return QString::fromLatin1(out.toHex().toUpper());
}

// ------------------------------------------------------- installation passwords

namespace {
QString decipherSetting(const SettingsFile& settings, const QString& hex)
{
    return hex.isEmpty() ? QString() : DesDecipherHex(hex, settings.cipherKey);
}
} // namespace

QString DefaultDbPassword(const SettingsFile& s) { return decipherSetting(s, s.defaultDbPasswordHex); }
QString DefaultTablePassword(const SettingsFile& s) { return DefaultDbPassword(s); }
QString GetDefaultPassword(const SettingsFile& s) { return DefaultDbPassword(s); }

QString StoredMasterUserPassword(const SettingsFile& s) { return decipherSetting(s, s.masterUserPasswordHex); }
QString StoredSysPasswordNew(const SettingsFile& s) { return decipherSetting(s, s.sysPasswordNewHex); }
QString StoredTablePassword(const SettingsFile& s) { return decipherSetting(s, s.tablePasswordHex); }
QString StoredConnectionPassword(const SettingsFile& s) { return decipherSetting(s, s.connectionPasswordHex); }
QString StoredMaintenanceUserId(const SettingsFile& s) { return decipherSetting(s, s.maintenanceUserIdHex); }
QString StoredMasterPasswordAlternative(const SettingsFile& s) { return decipherSetting(s, s.masterPasswordAltHex); }

// ------------------------------------------------------- employee passwords

QString EmployeeReportPassword(const db::Record& employee, bool shortForm, ui::Prompt& prompt)
{
    QString pwd = employee.text(QStringLiteral("NEW_IC"));
    if (pwd.isEmpty())
        pwd = employee.text(QStringLiteral("EMP_PASS_AC_NO"));
    if (pwd.isEmpty())
        pwd = employee.text(QStringLiteral("PASSPORT_NO"));
    if (pwd.trimmed().isEmpty()) {
        prompt.error(QStringLiteral("Invalid blank Password!"));
        return QString();
    }
    if (!shortForm)
        return pwd;
    pwd.remove(QLatin1Char(','));
    const QDate dob = employee.date(QStringLiteral("DOB"));
    // Three-letter English month names, whatever the locale's data say
    // (some English locales write "Sept"): employees are told the rule.
    const QString dobText = dob.isValid() ? formatDate(QStringLiteral("DDMMMyyyy"), dob) : QString();
    return pwd.right(4) + dobText;
}

QString MakeEmployeePassword(db::Database& db, const CustomerProfile& customer,
                             const db::Record& employee, int mode, bool shortForm, ui::Prompt& prompt)
{
    switch (mode) {
    case 0: return EmployeeReportPassword(employee, shortForm, prompt);
    case 1: return GenerateRandomPassword(db, customer);
    default: return QString();
    }
}

QString DefaultValidChars()
{
    QString s;
    for (char c = 33; c < 127; ++c)
        if (std::ispunct(static_cast<unsigned char>(c)) && c != '\'')
            s.append(QLatin1Char(c));
    return s;
}

QString GenerateRandomPassword(db::Database& db, const CustomerProfile& customer)
{
    QString valid;
    if (db.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("VALID_CHARS"))) {
        db::Table para(db, QStringLiteral("PAYPARA"));
        para.open();
        if (!para.eof())
            valid = para.text(QStringLiteral("VALID_CHARS"));
    } else {
        valid = DefaultValidChars();
    }
    const QString alphabet = QLatin1String(RandomPasswordLetters) + valid;
    const bool needSpecial = !Variants::of(customer).standardPasswordRules;
    if (needSpecial && valid.isEmpty())
        // No candidate could ever pass; refuse instead of looping for ever.
        throw velto::Error(QStringLiteral("No special characters are set up for passwords (VALID_CHARS)."));
    if (sodium_init() < 0)
        throw velto::Error(QStringLiteral("The random number source cannot be started."));
    for (;;) {
        QString candidate;
        for (int i = 0; i < 8; ++i)
            candidate.append(alphabet.at(int(randombytes_uniform(uint32_t(alphabet.size())))));
        if (HasDigit(candidate) && HasUpperCaseLetter(candidate) && HasLowerCaseLetter(candidate)
            && (!needSpecial || HasCharFrom(candidate, valid)))
            return candidate;
    }
}

void ResetEmployeePortalPassword(db::Table& employee, db::Table& history, bool shortForm, ui::Prompt& prompt)
{
    employee.edit();
    employee.setValue(QStringLiteral("e_pass"), EmployeeReportPassword(employee, shortForm, prompt));
    employee.post();
    history.append();
    history.setValue(QStringLiteral("ID"), employee.text(QStringLiteral("emp_no")));
    history.setValue(QStringLiteral("PASSWORD"), employee.text(QStringLiteral("e_pass")));
    history.setValue(QStringLiteral("CHANGE_DATE"), QDateTime::currentDateTime());
    history.post();
}

bool HasDigit(const QString& text)
{
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

bool HasUpperCaseLetter(const QString& text)
{
    for (QChar c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return true;
    return false;
}

bool HasLowerCaseLetter(const QString& text)
{
    for (QChar c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            return true;
    return false;
}

bool HasCharFrom(const QString& text, const QString& set)
{
    for (QChar c : text)
        if (set.contains(c))
            return true;
    return false;
}

} // namespace velto::common
