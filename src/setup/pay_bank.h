#pragma once
// Bank codes: the rules of PAY_BANK rows as the bank-code form keeps them.

#include "common/session/session_context.h"
#include "platform/ui/record_rules.h"

#include <QString>
#include <optional>

namespace velto::db {
class Database;
class Table;
}

namespace velto::setup {

// "CASH" and "CHEQ": payment without a bank transfer.
bool IsReservedBankId(const QString& bankId);

// Whether an employee's bank account still uses a bank and branch. The
// employee bank accounts belong to the employee master; until it registers
// its own answer, EmployeeBankUsage reads its EMP_BNK rows directly.
class BankCodeUsage {
public:
    virtual ~BankCodeUsage() = default;
    virtual bool inUse(const QString& bankId, const QString& branch) = 0;
};

class EmployeeBankUsage : public BankCodeUsage {
public:
    explicit EmployeeBankUsage(db::Database& db) : db_(db) {}
    bool inUse(const QString& bankId, const QString& branch) override;

private:
    db::Database& db_;
};

// A new row's bank id: "CASH" or "CHEQ" that already exists raises
// "Duplicate CASH or CHEQ Code !".
void CheckNewBankId(db::Database& db, const QString& bankId);
// Before post: "CASH"/"CHEQ" with a branch raises "Branch code must be Blank
// for CASH OR CHEQ code !"; a new reserved row that exists raises as above.
void CheckBankBeforePost(db::Database& db, const db::Table& bank, bool inserting);
// Before delete: reserved codes raise "Deletion not allowed for reserved
// bank code !"; a code an employee's account uses raises "Bank Code existed
// in Update Employee!".
void CheckBankBeforeDelete(const db::Table& bank, BankCodeUsage& usage);

// The form's rules on the record controller, with the field-change audit.
class PayBankRules : public ui::RecordRules {
public:
    // auditUser: whose audit rows the changes leave (none: no audit rows).
    PayBankRules(db::Database& db, BankCodeUsage& usage, std::optional<common::UserContext> auditUser)
        : db_(db), usage_(usage), auditUser_(std::move(auditUser)) {}
    void beforePost(db::Table& t) override;
    void beforeDelete(db::Table& t) override;
    void afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted) override;
    void afterDelete(const QList<ui::FieldChange>& changes) override;

private:
    db::Database& db_;
    BankCodeUsage& usage_;
    std::optional<common::UserContext> auditUser_;
};

} // namespace velto::setup
