#include "employee/bank_accounts.h"

#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

struct MasterBankSync::Statements {
    explicit Statements(db::Database& db)
        : employee(db, QStringLiteral("SELECT BANK_ID, BANK_AC_NO, BANK_BRANCH_CODE FROM EMPLOYEE WHERE EMP_NO = :E")),
          update(db, QStringLiteral("UPDATE EMP_BNK SET BANK_ID = :B, BANK_AC_NO = :A, BANK_BRANCH = :BR "
                                    "WHERE EMP_CODE = :E AND BANK_CODE = :E")),
          mark(db, QStringLiteral("UPDATE EMP_BNK SET BANK_BRANCH = :BR, BANK_CODE = :E "
                                  "WHERE EMP_CODE = :E AND BANK_ID = :B AND BANK_AC_NO = :A")),
          insert(db, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_AC_NO, BANK_BRANCH, "
                                    "[PERCENT], CYCLE) VALUES (:E, :E, :B, :A, :BR, 100, 'A')")),
          // A single account without a percentage takes the whole pay.
          single(db, QStringLiteral("UPDATE EMP_BNK SET [PERCENT] = 100 WHERE EMP_CODE = :E AND [PERCENT] = 0 "
                                    "AND (SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E) = 1"))
    {
    }
    db::Query employee, update, mark, insert, single;
};

MasterBankSync::MasterBankSync(db::Database& db) : q_(std::make_unique<Statements>(db)) {}
MasterBankSync::~MasterBankSync() = default;

void MasterBankSync::sync(const QString& empNo, const MainBankAccount& main, bool newEmployee)
{
    auto run = [&](db::Query& q) {
        q.bind(QStringLiteral("B"), main.bankId);
        q.bind(QStringLiteral("A"), main.accountNo);
        q.bind(QStringLiteral("BR"), main.branch);
        q.bind(QStringLiteral("E"), empNo);
        q.exec();
        return q.rowsAffected();
    };
    if (run(q_->update) == 0) {
        const int marked = newEmployee ? 0 : run(q_->mark);
        if (marked == 0)
            run(q_->insert);
    }
    q_->single.bind(QStringLiteral("E"), empNo);
    q_->single.exec();
}

void MasterBankSync::syncStored(const QString& empNo, bool newEmployee)
{
    db::Query& emp = q_->employee;
    emp.bind(QStringLiteral("E"), empNo);
    emp.open();
    if (emp.eof()) {
        emp.close();
        throw EmployeeError(QStringLiteral("Employee ") + empNo + QStringLiteral(" not found"));
    }
    const MainBankAccount main{emp.text(QStringLiteral("BANK_ID")), emp.text(QStringLiteral("BANK_AC_NO")),
                               emp.text(QStringLiteral("BANK_BRANCH_CODE"))};
    emp.close();
    sync(empNo, main, newEmployee);
}

void SyncMasterBankAccount(db::Database& db, const QString& empNo, const MainBankAccount& main, bool newEmployee)
{
    MasterBankSync(db).sync(empNo, main, newEmployee);
}

std::optional<MainBankAccount> MasterBankAccount(db::Database& db, const QString& empNo)
{
    db::Query q(db, QStringLiteral("SELECT BANK_ID, BANK_AC_NO, BANK_BRANCH FROM EMP_BNK WHERE EMP_CODE = :E AND BANK_CODE = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return MainBankAccount{q.text(QStringLiteral("BANK_ID")), q.text(QStringLiteral("BANK_AC_NO")),
                           q.text(QStringLiteral("BANK_BRANCH"))};
}

void CheckOtherBanksAllowed(db::Database& db, const MainBankAccount& main)
{
    if (main.bankId.trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Your Master Bank Account is empty,please enter account first"));
    const bool known = db.tableExists(QStringLiteral("PAY_BANK"))
                       && !db::Query::scalar(db, QStringLiteral("SELECT BANK_ID FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :BR"),
                                          {{"B", main.bankId.trimmed()}, {"BR", main.branch.trimmed()}})
                            .isNull();
    if (!known)
        throw EmployeeError(QStringLiteral("Invalid Bank code ") + main.bankId.trimmed() + QStringLiteral(" Branch : ")
                            + main.branch.trimmed());
}

QString BankName(db::Database& db, const QString& bankId, const QString& branch)
{
    if (!db.tableExists(QStringLiteral("PAY_BANK")))
        return QString();
    return db::Query::scalar(db, QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :BR"),
                             {{"B", bankId.trimmed()}, {"BR", branch.trimmed()}})
        .asString()
        .trimmed();
}

} // namespace velto::employee
