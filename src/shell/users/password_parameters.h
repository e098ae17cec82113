#pragma once
// The installation's password policy as the "Password Parameter" page of
// the user maintenance edits it: the company's PAYPARA row.
#include <QDate>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::shell {

struct PasswordParameters {
    int attempts = 0;            // ATTEMPT: log-on tries
    int minPassword = 0;         // MIN_PASSWORD: 6..16, 0 none
    int renewMonths = 0;         // ISMASTER: months between the master user's renewals
    QDate masterExpires;         // MASTER_EXPIRED_DATE
    int reuseCycles = 0;         // NO_OF_USES
    std::optional<int> reuseDays;   // NO_OF_DAYS, when the table has it
    // The character rules, when the table has them (IS_UPPER_CASE...).
    bool hasCharacterRules = false;
    bool upperCase = false;      // IS_UPPER_CASE
    bool lowerCase = false;      // IS_LOWER_CASE
    bool numeric = false;        // IS_NUMERIC
    bool specialChar = false;    // IS_SPECIAL_CHAR
    QString validChars;          // VALID_CHARS
    bool notPersonalInfo = false;   // IS_CHK_PWD
    bool notSequential = false;     // IS_SEQ_PWD
};

// The upper bounds of the page's boxes.
inline constexpr int MaxMinPassword = 16;
inline constexpr int MaxRenewMonths = 12;
inline constexpr int MaxReuseCycles = 10;

// The company's row (the first PAYPARA row); defaults when there is none.
PasswordParameters ReadPasswordParameters(db::Database& company);
// Stores the values in every PAYPARA row; the optional columns only where
// the table has them. A value beyond its box's bound raises InputError.
void WritePasswordParameters(db::Database& company, const PasswordParameters& p);

// The master user's password expires renewMonths after today (the month's
// last day when today's day number is beyond it); no renewal (0) leaves
// the date as it was.
QDate MasterPasswordExpiry(QDate today, int renewMonths, QDate current);

} // namespace velto::shell
