#include "employee/bank_accounts.h"

#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

void SyncMasterBankAccount(db::Database& db, const QString& empNo, const MainBankAccount& main, bool newEmployee)
{
    const int updated = db::Query::run(
        db,
        QStringLiteral("UPDATE EMP_BNK SET BANK_ID = :B, BANK_AC_NO = :A, BANK_BRANCH = :BR "
                       "WHERE EMP_CODE = :E AND BANK_CODE = :E"),
        {{"B", main.bankId}, {"A", main.accountNo}, {"BR", main.branch}, {"E", empNo}});
    if (updated == 0) {
        int marked = 0;
        if (!newEmployee)
            marked = db::Query::run(db,
                                    QStringLiteral("UPDATE EMP_BNK SET BANK_BRANCH = :BR, BANK_CODE = :E "
                                                   "WHERE EMP_CODE = :E AND BANK_ID = :B AND BANK_AC_NO = :A"),
                                    {{"B", main.bankId}, {"A", main.accountNo}, {"BR", main.branch}, {"E", empNo}});
        if (marked == 0)
            db::Query::run(db,
                           QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_AC_NO, BANK_BRANCH, "
                                          "[PERCENT], CYCLE) VALUES (:E, :E, :B, :A, :BR, 100, 'A')"),
                           {{"B", main.bankId}, {"A", main.accountNo}, {"BR", main.branch}, {"E", empNo}});
    }
    // A single account without a percentage takes the whole pay.
    const qint64 rows = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E"),
                                          {{"E", empNo}}).asInt();
    if (rows == 1)
        db::Query::run(db, QStringLiteral("UPDATE EMP_BNK SET [PERCENT] = 100 WHERE EMP_CODE = :E AND [PERCENT] = 0"),
                       {{"E", empNo}});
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
