#pragma once
// The check before a new employee is added: is the NRIC, or else the bank
// account, already on another employee? The user sees the rows and decides
// whether to go on.

#include <QList>
#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::employee {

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

// Shows the duplicated rows to the user.
using ShowDuplicates = std::function<void(const IdentityDuplicates&)>;

// True when the new employee may be created: no duplicate, or the user
// agrees to go on after seeing them.
bool CheckBankAndNric(db::Database& db, const BankIdentityEntry& entry, ui::Prompt& prompt, const ShowDuplicates& show);

} // namespace velto::employee
