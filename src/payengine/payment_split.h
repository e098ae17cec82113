#pragma once
// How a record's nett wage is paid: to the bank, by cheque or in cash, or
// as the user split it. The mode is kept as a number in the run's YTDEMPL
// row (GRP_C_SHIFT) so that a mode chosen once for a period and cycle stays
// with the record when it is computed again.

#include "payengine/ytd_record.h"
#include "payrules/pay_rule_context.h"
#include "platform/db/query.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace velto::payengine {

// One EMP_BNK row of the employee.
struct BankAccountRow {
    QString bankId;   // "CASH", "CHEQ", "TT" or a bank
    Money percent;
    Money amount;
};

// "TT", "CASH", "CHEQ" or "BANK" from the kinds of accounts the employee has.
QString GetPaymentMode(const QList<BankAccountRow>& rows);

// The error-log notice for accounts whose percentages do not make 100, or
// nothing when they are sound (or only fixed amounts are set).
std::optional<QString> CheckBankPercentages(const QString& empCode, const QList<BankAccountRow>& rows);

struct PaymentSplitInput {
    QString empCode;
    QString runCode;
    QString specialRunPaymentMode;  // "CHEQ" / "CASH" in special runs
    QString isBnkOld;               // EMPLOYEE.IS_BNK_OLD: "B" cheque, "C" cash
    bool allToBankCustomer = false; // a customer whose records are always banked
    std::optional<int> storedMode;  // GRP_C_SHIFT of the run's row; nullopt: not decided yet
    Money nett;
    Money bank;                     // the header's amounts as they stand
    Money cheque;
    Money cash;
};

struct PaymentSplit {
    int mode = 0;   // stored back into GRP_C_SHIFT
    Money bank;
    Money cheque;
    Money cash;
};

// Splits the nett wage; paymentMode is GetPaymentMode of the employee's
// accounts. Amounts that do not add up to the nett wage (other than under
// mode 9, where the user's amounts stand) raise Error: the employee's
// record is not written.
PaymentSplit SplitNettWage(const PaymentSplitInput& in, const QString& paymentMode);

// The employee's accounts and the run's payment mode, through statements
// prepared once per run.
class PaymentModeStore {
public:
    // own: the run's row as the year-to-date store of the same run sees it
    // (none: the store keeps its own).
    explicit PaymentModeStore(db::Database& db, OwnYtdRow* own = nullptr);

    QList<BankAccountRow> accounts(const QString& empCode);
    // Finds the run's YTDEMPL row, appending it (mode undecided) when missing.
    // A new row's mode is written NULL: the column's default 0 would read
    // as "all to the bank" and skip the decision from the accounts.
    std::optional<int> modeOfRun(const QString& empCode, const QString& period, const QString& cycle);
    void storeMode(const QString& empCode, const QString& period, const QString& cycle, int mode);

private:
    db::Query accounts_;
    // The employee's accounts as last read, while EMP_BNK is not written
    // through the connection (the split asks in both passes of a run).
    db::Database& db_;
    QString accountsOf_;
    QList<BankAccountRow> accountRows_;
    quint64 accountsSeq_ = 0;
    bool accountsValid_ = false;
    std::unique_ptr<OwnYtdRow> ownRowHere_;
    OwnYtdRow& own_;
    db::Query update_;
};

} // namespace velto::payengine
