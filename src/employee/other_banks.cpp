#include "employee/other_banks.h"

#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::employee {

OtherBanks::OtherBanks(db::Database& db, QString table, QString empNo)
    : db_(db), table_(std::move(table)), empNo_(std::move(empNo))
{
    // The table name goes into SQL text: only the two account tables.
    if (table_.toUpper() != QLatin1String("EMP_BNK") && table_.toUpper() != QLatin1String("OTH_EMP_BNK"))
        throw EmployeeError(QStringLiteral("Invalid bank table ") + table_);
    reload();
}

bool OtherBanks::hasColumn(const QString& column) const
{
    return db_.columnExists(table_, column);
}

void OtherBanks::reload()
{
    rows_.clear();
    db::Query q(db_, QStringLiteral("SELECT * FROM %1 WHERE EMP_CODE = :E ORDER BY BANK_ID, BANK_AC_NO, RID").arg(table_));
    q.bind(QStringLiteral("E"), empNo_);
    auto textIf = [&](const char* c) { return q.hasColumn(QLatin1String(c)) ? q.text(QLatin1String(c)) : QString(); };
    for (q.open(); !q.eof(); q.next()) {
        Row r;
        r.rid = q.integer(QStringLiteral("RID"));
        r.split.bankId = q.text(QStringLiteral("BANK_ID"));
        r.split.branch = q.text(QStringLiteral("BANK_BRANCH"));
        r.split.accountNo = q.text(QStringLiteral("BANK_AC_NO"));
        r.split.amount = q.dbl(QStringLiteral("AMOUNT"));
        r.split.percent = q.dbl(QStringLiteral("PERCENT"));
        r.split.bankCode = textIf("BANK_CODE");
        r.split.cycle = textIf("CYCLE");
        r.agencyName = textIf("AGENCY_NAME");
        r.agencyAcctNo = textIf("AGENCY_ACCT_NO");
        r.beneficiary = textIf("BENEFICIARY");
        r.receiverBankName = textIf("RECEIVER_BANK_NAME");
        r.bankAddr1 = textIf("B_BANK_ADDR1");
        r.allotAmount = q.hasColumn(QStringLiteral("ALLOT_AMOUNT")) ? q.dbl(QStringLiteral("ALLOT_AMOUNT")) : 0;
        rows_.append(r);
    }
}

int OtherBanks::addRow()
{
    db::Query::run(db_, QStringLiteral("INSERT INTO %1 (EMP_CODE) VALUES (:E)").arg(table_), {{"E", empNo_}});
    const qint64 rid = db::Query::scalar(db_, QStringLiteral("SELECT MAX(RID) FROM %1 WHERE EMP_CODE = :E").arg(table_),
                                         {{"E", empNo_}}).asInt();
    reload();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].rid == rid)
            return i;
    return -1;
}

void OtherBanks::storeRow(int index, const Row& row)
{
    if (row.split.amount != 0 && row.split.percent != 0)
        throw EmployeeError(QStringLiteral("Sorry!,select either amount or percentage only !"));
    QStringList sets{QStringLiteral("BANK_ID = :B"), QStringLiteral("BANK_BRANCH = :BR"), QStringLiteral("BANK_AC_NO = :A"),
                     QStringLiteral("AMOUNT = :AMT"), QStringLiteral("[PERCENT] = :P")};
    QList<std::pair<QString, db::Value>> binds{{"B", row.split.bankId.toUpper().left(4)},
                                               {"BR", row.split.branch},
                                               {"A", row.split.accountNo},
                                               {"AMT", row.split.amount},
                                               {"P", row.split.percent}};
    auto optional = [&](const char* column, const char* param, const db::Value& v) {
        if (hasColumn(QLatin1String(column))) {
            sets << QStringLiteral("%1 = :%2").arg(QLatin1String(column), QLatin1String(param));
            binds.append({QLatin1String(param), v});
        }
    };
    optional("AGENCY_NAME", "AGN", row.agencyName);
    optional("AGENCY_ACCT_NO", "AGA", row.agencyAcctNo);
    optional("BENEFICIARY", "BEN", row.beneficiary);
    optional("RECEIVER_BANK_NAME", "RBN", row.receiverBankName);
    optional("B_BANK_ADDR1", "BA1", row.bankAddr1);
    optional("ALLOT_AMOUNT", "ALT", row.allotAmount);
    db::Query u(db_, QStringLiteral("UPDATE %1 SET %2 WHERE RID = :RID").arg(table_, sets.join(QStringLiteral(", "))));
    for (const auto& [p, v] : binds)
        u.bind(p, v);
    u.bind(QStringLiteral("RID"), rows_.at(index).rid);
    u.exec();
    reload();
}

void OtherBanks::deleteRow(int index)
{
    const Row& r = rows_.at(index);
    if (!r.split.bankCode.trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Delete Master Bank Account is not allowed ! "));
    db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE RID = :RID").arg(table_), {{"RID", r.rid}});
    reload();
}

std::optional<QString> OtherBanks::branchOf(const QString& bankId) const
{
    if (!db_.tableExists(QStringLiteral("PAY_BANK")))
        return std::nullopt;
    db::Query q(db_, QStringLiteral("SELECT BANK_BRANCH FROM PAY_BANK WHERE BANK_ID = :B ORDER BY BANK_BRANCH"));
    q.bind(QStringLiteral("B"), bankId.toUpper());
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.text(QStringLiteral("BANK_BRANCH"));
}

SplitCheck OtherBanks::closeCheck()
{
    QList<BankSplitRow> split;
    for (const Row& r : rows_)
        split << r.split;
    SplitCheck c = checkSplit(split, isPayBankTable());
    if (hasColumn(QStringLiteral("CYCLE")) && !c.cycles.isEmpty()) {
        db_.begin();
        try {
            db::Query u(db_, QStringLiteral("UPDATE %1 SET CYCLE = :C WHERE RID = :RID").arg(table_));
            for (int i = 0; i < c.cycles.size(); ++i) {
                u.bind(QStringLiteral("C"), c.cycles[i]).bind(QStringLiteral("RID"), rows_[i].rid);
                u.exec();
            }
        } catch (...) {
            db_.rollback();
            throw;
        }
        db_.commit();
        reload();
    }
    return c;
}

OtherBankRowRules::OtherBankRowRules(db::Database& db, QString table, QString empNo, ChangeAuditContext audit)
    : db_(db), table_(std::move(table)), empNo_(std::move(empNo)), audit_(std::move(audit))
{
}

void OtherBankRowRules::newRecord(db::Table& row)
{
    row.setValue(QStringLiteral("EMP_CODE"), empNo_);
}

void OtherBankRowRules::beforePost(db::Table& row)
{
    if (row.dbl(QStringLiteral("AMOUNT")) != 0 && row.dbl(QStringLiteral("PERCENT")) != 0)
        throw EmployeeError(QStringLiteral("Sorry!,select either amount or percentage only !"));
    row.setValue(QStringLiteral("EMP_CODE"), empNo_);
    const QString bankId = row.text(QStringLiteral("BANK_ID")).trimmed().toUpper().left(4);
    row.setValue(QStringLiteral("BANK_ID"), bankId);
    // A bank code entered takes its branch from the bank table; a code the
    // table lacks is not accepted.
    const bool inserting = row.state() == db::Table::State::Insert;
    const QString storedBank =
        inserting ? QString()
                  : db::Query::scalar(db_, QStringLiteral("SELECT BANK_ID FROM %1 WHERE RID = :R").arg(table_), {{"R", row.rid()}})
                        .asString()
                        .trimmed();
    if (!bankId.isEmpty() && (inserting || storedBank != bankId) && db_.tableExists(QStringLiteral("PAY_BANK"))) {
        const db::Value branch = db::Query::scalar(
            db_, QStringLiteral("SELECT BANK_BRANCH FROM PAY_BANK WHERE BANK_ID = :B ORDER BY BANK_BRANCH"), {{"B", bankId}});
        if (branch.isNull())
            throw EmployeeError(QStringLiteral("Invalid Bank code ") + bankId);
        const QString typed = row.text(QStringLiteral("BANK_BRANCH")).trimmed();
        const bool known = !typed.isEmpty()
                           && !db::Query::scalar(db_, QStringLiteral("SELECT BANK_ID FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :BR"),
                                                 {{"B", bankId}, {"BR", typed}})
                                   .isNull();
        if (!known)
            row.setValue(QStringLiteral("BANK_BRANCH"), branch);
    }
}

void OtherBankRowRules::beforeDelete(db::Table& row)
{
    if (!row.text(QStringLiteral("BANK_CODE")).trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Delete Master Bank Account is not allowed ! "));
}

void OtherBankRowRules::afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted)
{
    if (audit_.userId.isEmpty() || !db_.tableExists(QStringLiteral("USERAUDIT")))
        return;
    EmployeeFields now;
    for (const char* c : {"BANK_ID", "BANK_BRANCH", "BANK_AC_NO"})
        now[QLatin1String(c)] = row.value(QLatin1String(c));
    EmployeeFields stored = now;
    for (const ui::FieldChange& ch : changes)
        stored[ch.field.toUpper()] = ch.before;
    EmployeeChangeAudit(db_, audit_).bankChanges(empNo_, inserted ? RowChange::Add : RowChange::Edit, stored, now);
}

void OtherBankRowRules::afterDelete(const QList<ui::FieldChange>& changes)
{
    if (audit_.userId.isEmpty() || !db_.tableExists(QStringLiteral("USERAUDIT")))
        return;
    EmployeeFields gone;
    for (const ui::FieldChange& ch : changes)
        gone[ch.field.toUpper()] = ch.before;
    EmployeeChangeAudit(db_, audit_).bankChanges(empNo_, RowChange::Delete, gone, gone);
}

} // namespace velto::employee
