#pragma once
// The identity number of an employee (NEW_IC): an NRIC or FIN is taken only
// with its own check letter. And the check before a new employee is added:
// is the NRIC, or else the bank account, already on another employee? The
// user sees the rows and decides whether to go on.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

// What an identity number typed for NEW_IC comes to.
struct IdentityNumberCheck {
    QString number;        // to be stored: as typed, the check letter added when none was typed
    QStringList messages;  // why it is refused, in the validator's words; empty when accepted
    bool accepted() const { return messages.isEmpty(); }
};

// A foreign employee: a nationality other than "SING...", a class other
// than "PR" and a number that begins with neither "S" nor "T".
bool IsForeignIdentity(const QString& number, const QString& nationality, const QString& fundClass);

// An NRIC (prefix S or T; any prefix for an employee who is not foreign)
// must have its prefix and seven digits; so must a FIN (prefix F, G or M
// and a digit) of a foreign employee. Either is refused when a check
// letter other than its own follows the digits, so a mistyped number is
// never stored nor quietly corrected. Other numbers of foreign employees
// (passports) are taken as typed; a blank one is accepted.
IdentityNumberCheck CheckIdentityNumber(const QString& typed, bool foreign);

// What the user typed into the check; each value not blank goes onto the
// new employee record.
struct BankIdentityEntry {
    QString nric;      // NEW_IC
    QString account;   // BANK_AC_NO
    QString bankId;    // BANK_ID
    QString branch;    // BANK_BRANCH_CODE
};

struct IdentityMatch {
    QString empNo;
    QString empName;
    QString value;  // the NEW_IC or BANK_AC_NO that matched
    bool operator==(const IdentityMatch&) const = default;
};

struct IdentityDuplicates {
    QString column;  // "NEW_IC" or "BANK_AC_NO"; empty when nothing matched
    QList<IdentityMatch> rows;
    bool found() const { return !column.isEmpty(); }
};

// The employees sharing the NRIC; only when there are none, those sharing
// the account. A blank value never matches.
IdentityDuplicates FindIdentityDuplicates(db::Database& db, const QString& nric, const QString& account);

// The other employees who carry the identity number: kind "NRIC" compares
// NEW_IC, any other kind INCOME_TAX_AC_NO. A blank number matches nobody;
// exceptEmpNo is the employee's own record.
QList<IdentityMatch> EmployeesSharingIdentity(db::Database& db, const QString& kind, const QString& number,
                                              const QString& exceptEmpNo);

// Shows the duplicated rows to the user.
using ShowDuplicates = std::function<void(const IdentityDuplicates&)>;

// True when the new employee may be created: no duplicate, or the user
// agrees to go on after seeing them.
bool CheckBankAndNric(db::Database& db, const BankIdentityEntry& entry, ui::Prompt& prompt, const ShowDuplicates& show);

} // namespace velto::employee
