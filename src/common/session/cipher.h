#pragma once
// The passwords the program hands to its database connections, the stored
// passwords of the installation, and the employee report / e-payslip
// passwords.
//
// Installation passwords live in the settings file ([SECURITY]) as 32
// hexadecimal digits (two DES blocks) under a 7-character key; they are
// deciphered only when asked for and are never logged or shown.

#include <QByteArray>
#include <QString>

namespace velto::db {
class Database;
class Record;
class Table;
}
namespace velto::ui {
class Prompt;
}

namespace velto::common {

class CustomerProfile;
class SettingsFile;

// The unsigned value of hexadecimal digits (0-9, A-F, a-f). Any other
// character raises velto::Error "Error: not a Hex String".
quint64 HexTextToInt(const QString& hex);

// One 8-byte DES block (FIPS 46-3) under an 8-byte key: mode 0 enciphers,
// mode 1 deciphers.
QByteArray DesBlock(const QByteArray& block8, const QByteArray& key8, int mode);

// Deciphers hexadecimal text: pairs of digits become bytes (a last unpaired
// digit is ignored), DES-ECB deciphered block by block under the first 8
// bytes of the key (a shorter key is filled with zero bytes; a last block
// shorter than 8 bytes is dropped), trailing zero bytes removed. The bytes
// are UTF-8 text; bytes that are not valid UTF-8 were written by the older
// one-byte form and are read as Latin-1. The key is taken as Latin-1 bytes.
QString DesDecipherHex(const QString& hex, const QString& key);
// The inverse, for writing a password into the settings file: the text's
// UTF-8 bytes are filled with zero bytes to whole blocks and enciphered;
// upper-case hex.
QString DesEncipherHex(const QString& plain, const QString& key);

// The default database password (settings DEFAULT_DB_PASSWORD). The three
// names are equal entry points.
QString DefaultDbPassword(const SettingsFile& settings);
QString DefaultTablePassword(const SettingsFile& settings);
QString GetDefaultPassword(const SettingsFile& settings);

// The deciphered stored passwords of the installation, from its settings.
QString StoredMasterUserPassword(const SettingsFile& settings);    // the maintenance user's password at login
QString StoredSysPasswordNew(const SettingsFile& settings);        // administrator of "@2019" databases
QString StoredTablePassword(const SettingsFile& settings);         // free-table password; administrator of other databases
QString StoredConnectionPassword(const SettingsFile& settings);    // the program's own database user
QString StoredMaintenanceUserId(const SettingsFile& settings);     // the built-in user id that holds every right
QString StoredMasterPasswordAlternative(const SettingsFile& settings);

// The password of an employee's reports and e-payslips, from `NEW_IC`,
// else `EMP_PASS_AC_NO`, else `PASSPORT_NO`. A blank one shows "Invalid
// blank Password!" through prompt and is returned empty (the caller decides
// what to do). The short form is the last 4 characters (without commas)
// followed by `DOB` as "DDMMMyyyy".
QString EmployeeReportPassword(const db::Record& employee, bool shortForm, ui::Prompt& prompt);
// Mode 0: EmployeeReportPassword; mode 1: GenerateRandomPassword; other: "".
QString MakeEmployeePassword(db::Database& db, const CustomerProfile& customer,
                             const db::Record& employee, int mode, bool shortForm, ui::Prompt& prompt);
// An 8-character random password with a digit, a capital and a small
// letter, and (unless the customer uses the standard rules) one of the
// company's special characters (`PAYPARA`.`VALID_CHARS`).
QString GenerateRandomPassword(db::Database& db, const CustomerProfile& customer);
// The character set of GenerateRandomPassword without the special ones.
inline constexpr const char* RandomPasswordLetters = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Every ASCII punctuation character except the apostrophe (31): the
// special characters when `PAYPARA` has no `VALID_CHARS` column.
QString DefaultValidChars();

// Sets the employee's `e_pass` to EmployeeReportPassword and appends the
// history row (`ID`, `PASSWORD`, `CHANGE_DATE`) to the history table
// (`PASSSAVE`). The employee table stands on the employee's row.
void ResetEmployeePortalPassword(db::Table& employee, db::Table& history, bool shortForm, ui::Prompt& prompt);

bool HasDigit(const QString& text);
bool HasUpperCaseLetter(const QString& text);
bool HasLowerCaseLetter(const QString& text);
bool HasCharFrom(const QString& text, const QString& set);

} // namespace velto::common
