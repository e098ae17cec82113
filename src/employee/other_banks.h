#pragma once
// The rows behind the other-banks window: one employee's accounts of EMP_BNK
// (the net-pay split) or OTH_EMP_BNK (the SRS accounts), with the rules the
// window applies when a row is changed, deleted, or the window closes.

#include "employee/bank_split.h"
#include "employee/change_audit.h"
#include "platform/ui/record_rules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::employee {

class OtherBanks {
public:
    struct Row {
        qint64 rid = 0;
        BankSplitRow split;
        // Offshore columns, shown in the offshore layout.
        QString agencyName;
        QString agencyAcctNo;
        QString beneficiary;
        QString receiverBankName;
        QString bankAddr1;
        double allotAmount = 0;
    };

    // table: "EMP_BNK" or "OTH_EMP_BNK".
    OtherBanks(db::Database& db, QString table, QString empNo);

    const QString& table() const { return table_; }
    const QString& empNo() const { return empNo_; }
    bool isPayBankTable() const { return table_.toUpper() == QLatin1String("EMP_BNK"); }
    bool hasColumn(const QString& column) const;

    // The employee's rows in account order (bank, account).
    const QList<Row>& rows() const { return rows_; }
    void reload();

    // A new row of the employee; returns its index.
    int addRow();
    // Stores the row at index (refused: both an amount and a percentage).
    void storeRow(int index, const Row& row);
    // Deletes the row at index; the master account is refused.
    void deleteRow(int index);

    // The branch of a bank code in PAY_BANK, when the code is there (the
    // first branch of the code); nullopt when it is not, or when the company
    // has no bank table.
    std::optional<QString> branchOf(const QString& bankId) const;

    // The closing check; the position letters are written to the rows it
    // walked (CYCLE) whether or not the split passes.
    SplitCheck closeCheck();

private:
    db::Database& db_;
    QString table_;
    QString empNo_;
    QList<Row> rows_;
};

// The rules of one account row as the other-banks window edits it through
// its record cursor: the employee of a new row, one of amount or
// percentage, the bank's branch from the bank table, the master account
// kept, and the change audit of every row stored or deleted.
class OtherBankRowRules : public ui::RecordRules {
public:
    OtherBankRowRules(db::Database& db, QString table, QString empNo, ChangeAuditContext audit);

    void newRecord(db::Table& row) override;
    void beforePost(db::Table& row) override;
    void beforeDelete(db::Table& row) override;
    void afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted) override;
    void afterDelete(const QList<ui::FieldChange>& changes) override;

private:
    db::Database& db_;
    QString table_;
    QString empNo_;
    ChangeAuditContext audit_;
};

} // namespace velto::employee
