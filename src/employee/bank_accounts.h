#pragma once
// The employee's main bank account (EMPLOYEE) and the master account of
// the net-pay split that mirrors it (the EMP_BNK row whose BANK_CODE is the
// employee number).

#include <QString>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::employee {

struct MainBankAccount {
    QString bankId;     // BANK_ID
    QString accountNo;  // BANK_AC_NO
    QString branch;     // BANK_BRANCH_CODE / BANK_BRANCH
};

// Brings the master account in line with the main account: updates it, or
// marks the employee's row of that bank and account as master, or adds one
// of 100 percent. A single account without a percentage takes 100. The
// caller owns the transaction.
void SyncMasterBankAccount(db::Database& db, const QString& empNo, const MainBankAccount& main, bool newEmployee);

// The same, for many employees in a row: the statements are prepared once
// and run again for each employee (a global bank update walks every
// employee of the company).
class MasterBankSync {
public:
    explicit MasterBankSync(db::Database& db);
    ~MasterBankSync();
    MasterBankSync(const MasterBankSync&) = delete;
    MasterBankSync& operator=(const MasterBankSync&) = delete;

    void sync(const QString& empNo, const MainBankAccount& main, bool newEmployee);
    // The main account stored on EMPLOYEE brought in; raises when the
    // employee is not found.
    void syncStored(const QString& empNo, bool newEmployee);

private:
    struct Statements;
    std::unique_ptr<Statements> q_;
};

// The master account as stored, when there is one.
std::optional<MainBankAccount> MasterBankAccount(db::Database& db, const QString& empNo);

// The split may be opened only on a main account the bank table knows.
void CheckOtherBanksAllowed(db::Database& db, const MainBankAccount& main);

// The bank name of a bank and branch, empty when the bank table lacks it.
QString BankName(db::Database& db, const QString& bankId, const QString& branch);

} // namespace velto::employee
