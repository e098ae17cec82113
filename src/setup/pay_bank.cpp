#include "setup/pay_bank.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "setup/record_audit.h"

namespace velto::setup {

bool IsReservedBankId(const QString& bankId)
{
    return bankId == QLatin1String("CASH") || bankId == QLatin1String("CHEQ");
}

bool EmployeeBankUsage::inUse(const QString& bankId, const QString& branch)
{
    // No EMP_BNK table: no employee has an account yet.
    if (!db_.tableExists(QStringLiteral("EMP_BNK"))) return false;
    return db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM EMP_BNK WHERE BANK_ID = :B AND BANK_BRANCH = :R"),
                             {{QStringLiteral("B"), bankId}, {QStringLiteral("R"), branch}})
               .asInt() > 0;
}

void CheckNewBankId(db::Database& db, const QString& bankId)
{
    if (!IsReservedBankId(bankId)) return;
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = :B"),
                          {{QStringLiteral("B"), bankId}})
            .asInt() > 0)
        throw velto::Error(QStringLiteral("Duplicate CASH or CHEQ Code !"));
}

void CheckBankBeforePost(db::Database& db, const db::Table& bank, bool inserting)
{
    const QString id = bank.text(QStringLiteral("BANK_ID"));
    if (inserting) CheckNewBankId(db, id);
    if (IsReservedBankId(id) && !bank.text(QStringLiteral("BANK_BRANCH")).isEmpty())
        throw velto::Error(QStringLiteral("Branch code must be Blank for CASH OR CHEQ code !"));
}

void CheckBankBeforeDelete(const db::Table& bank, BankCodeUsage& usage)
{
    const QString id = bank.text(QStringLiteral("BANK_ID"));
    if (IsReservedBankId(id)) throw velto::Error(QStringLiteral("Deletion not allowed for reserved bank code !"));
    if (usage.inUse(id, bank.text(QStringLiteral("BANK_BRANCH"))))
        throw velto::Error(QStringLiteral("Bank Code existed in Update Employee!"));
}

void PayBankRules::beforePost(db::Table& t)
{
    CheckBankBeforePost(db_, t, t.state() == db::Table::State::Insert);
}

void PayBankRules::beforeDelete(db::Table& t) { CheckBankBeforeDelete(t, usage_); }

void PayBankRules::afterPost(db::Table&, const QList<ui::FieldChange>& changes, bool inserted)
{
    if (auditUser_) AuditRecordChanges(db_, *auditUser_, QStringLiteral("PAY_BANK"), inserted ? QStringLiteral("NEW") : QStringLiteral("EDIT"), changes);
}

void PayBankRules::afterDelete(const QList<ui::FieldChange>& changes)
{
    if (auditUser_) AuditRecordChanges(db_, *auditUser_, QStringLiteral("PAY_BANK"), QStringLiteral("DELETE"), changes);
}

} // namespace velto::setup
