#pragma once
// The payment rows of a bank export: one row per employee account, from
// salary bank amounts, per-account allotments, supplementary-retirement
// contributions, claim refunds or the DBS limit groups; and the rules every
// writer applies to them (skipped rows, record counts, totals, the amount
// paid into each account).

#include "bankfile/bank_params.h"
#include "bankfile/customer_variants.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Progress;
}

namespace velto::bankfile {

struct BankFormat;

struct PaymentRow {
    QString period;
    QString empCode;
    Money nettWage;
    QString empName, empNo, payGroup, newIc, incomeTaxAcNo, emailAcNo;
    QString addr1, addr2, addr3, postalCode, departmentCode, referenceNo, costCentreCode;
    QDate terminationDate, lastPaymentDate, hiredDate;
    QString bankId, bankAcNo, bankCode, cycle, bankBranch;
    QString empStatus;
    // Every column of the row as text (field code FIELD), named by the
    // source's shared index of upper-case names.
    QVector<QString> values;
    std::shared_ptr<const QHash<QString, int>> names;
    // The named column; nullopt when the source has no such column.
    std::optional<QString> column(const QString& name) const
    {
        if (!names)
            return std::nullopt;
        auto it = names->find(name.toUpper());
        if (it == names->end())
            return std::nullopt;
        return values.value(*it);
    }
};

struct BankAccount {
    QString empCode, bankId, bankAcNo, cycle, bankCode, bankBranch;
    Money percent;
    Money amount;
    QString key() const { return cycle + bankId + bankAcNo; }
};

// The cycles a selection takes, in the order of the condition: the chosen
// item first, then the ticked extras. allotment: the allotment, SRS and
// claim sources, where the special and bonus items stand alone.
QStringList SelectedCycles(const BankExportParams& p, bool allotment = false);
// The accounts a format pays into: an SQL condition on column.
QString BankCondition(const BankFormat& format, const QString& column);

class PaymentSource {
public:
    // Per-account markers: the amount is the employee's (0) or already the
    // account's own (999).
    static constexpr int EmployeeAmounts = 0;
    static constexpr int AccountAmounts = 999;

    PaymentSource(db::Database& db, const BankExportParams& params);

    void openSalarySource();
    void openAllotmentSource();
    void openSrsSource();
    void openClaimSource();
    // Marks the approved claims of the period and cycle for payment by bank
    // (before the claim source opens); returns the number marked.
    int markClaimsForGiro(const QDateTime& now);
    // The DBS limit option: every salary account's own amount is grouped
    // against the limit into the user's work rows, then the chosen group is
    // opened.
    void openDbsSplitSource(ui::Progress& progress);

    int marker() const { return marker_; }
    const QVector<PaymentRow>& rows() const { return rows_; }
    int size() const { return int(rows_.size()); }
    const PaymentRow& row(int i) const { return rows_.at(i); }
    // Rows without the record filter of the export (listings read them all).
    void setRecordFilter(bool on) { recordFilter_ = on; }
    // Whether fixed amounts above an employee's nett wage stop the share
    // ("Fixed Amount cannot greater than nett wages!"): the bank file's own
    // check. The reports that only list the shares (the register's
    // payment methods, the net pay summary) turn it off.
    void setFixedAmountCheck(bool on) { fixedAmountCheck_ = on; }

    // The employee's accounts in key order (EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE).
    const QVector<BankAccount>& accounts(const QString& empCode);
    int countEmployeeAccounts(const PaymentRow& r) { return int(accounts(r.empCode).size()); }
    // The amount paid into the row's account.
    Money accountPaymentAmount(const PaymentRow& r);
    // ActualNettWage of the listings and of HMIZ.
    Money actualNettWage(const PaymentRow& r);
    // The row's amount in whole cents as the hash rules take it: one account
    // the nett wage, several the account's share.
    qint64 amountInCents(const PaymentRow& r);
    qint64 accountAmountInCents(const PaymentRow& r);
    Money allowanceTotal(const QString& empCode);

    bool isSkipped(const PaymentRow& r);
    // Records of the file: payable rows, adjusted by format.
    qint64 countPaymentRecords(int paymentLineCount);
    qint64 payableCount();
    // Sum of the account amounts of every row, and the number of rows.
    void sumPaymentTotals(Money& total, qint64& count);

private:
    void load(const QString& sql, const common::SqlFilter* logon, bool applyFilter);
    bool accepts(const PaymentRow& r);
    void loadAllowances();
    void prefetchAccounts();
    static BankAccount accountOf(const db::Query& q);
    QString orderBy(bool salary) const;
    QString cycleCondition(const QString& column, bool allotment) const;

    db::Database& db_;
    const BankExportParams& p_;
    const Variants v_;             // the run's customer variants
    QVector<PaymentRow> rows_;
    QHash<QString, QVector<BankAccount>> accounts_;
    std::optional<QHash<QString, Money>> allowances_;
    int marker_ = EmployeeAmounts;
    bool recordFilter_ = true;
    bool fixedAmountCheck_ = true;
};

} // namespace velto::bankfile
