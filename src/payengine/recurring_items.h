#pragma once
// The employee's recurring allowances and deductions (EMP_ALW) as pay items
// of a run (P_DTRXAW): which are due in the run code and period, and the
// find-or-append write of each, converted at the run's exchange rate for a
// foreign-currency item.

#include "payengine/employee_window.h"
#include "payengine/pay_item_store.h"
#include "payengine/pay_posting.h"
#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payrun {

// One EMP_ALW row, as the due test and the writer read it.
struct RecurringItem {
    QString allowCode;     // ALLOW_CODE
    qint64 id = 0;         // ID, the NO of its pay item
    Money amount;          // AMT, in the item's currency
    QString isRecurring;   // IS_RECURRING: "X" posts one row per code
    QString isPcb;         // IS_PCB: "R" a rate item
    QString isNsp;         // IS_NSP: "T" national-service pay
    QString isPayMonthly;  // IS_PAY_MONTHLY: the run it is due in
    int startMonth = 0;
    int startYear = 0;
    int endMonth = 0;
    int endYear = 0;
    QDate effDate;         // null: not set
    QDate endDate;         // null: open ended
    QString currCode;      // CURR_CODE
};

// The month range test of an item for a period "YYYYMM": the dates when
// either is set (an open end runs to December 2999), else the START/END
// months (always in period when both months are 0).
bool RecurringItemInPeriod(const RecurringItem& item, const QString& period);

// Whether the item is due in a run: IS_PAY_MONTHLY against the run code
// ("T" end of month, "F" mid-month, "B", "S", "0" every weekly run, "1".."5"
// that week; run code "F" takes every item), then the period test.
bool RecurringAllowanceDueInRun(const RecurringItem& item, const QString& runCode, const QString& period);

// The due test of the posting: as above, and in a mid-month run an "F"
// item whose EFFDATE is after the run's mid date waits for the next run.
bool RecurringAllowanceDueForPosting(const RecurringItem& item, const QString& runCode, const QString& period,
                                     QDate runMidDate);

// An "@$" adjustment code whose value is blank or "0".
bool IsBlankAdjustmentCode(const QString& code, const QString& value);

// The rate of a foreign currency against the run's own, for the employee
// and run of the scope (EXRATE); nullopt when there is none. The notice of
// a missing rate goes to log (none: it is not noted).
class ExchangeRateSource {
public:
    virtual ~ExchangeRateSource() = default;
    virtual std::optional<double> LocateExchangeRate(const QString& currency, const QString& transactionCode,
                                                     const PayItemScope& scope, payrules::PayLog* log) = 0;
};

// What the posting needs of the run and the session.
struct RecurringRun {
    QString period;         // "YYYYMM"
    QString runCode;
    QDate runStartDate;
    QDate runMidDate;
    // What the run's customer codes change in the posting.
    bool skipsZeroItems = false;        // items of no amount are not posted
    bool paysInForeignCurrency = false; // foreign items are converted at the run's rate
    EmployeeWindow employees; // the run's loop: its next employees' rows are read at once
    // The log of the employee being posted, where a missing exchange rate
    // is noted (none: not noted).
    payrules::PayLog* log = nullptr;
};

// What the posting needs of the employee.
struct RecurringEmployee {
    QString empNo;
    QDate terminationDate;  // null: not terminated
    QString localCurrCode;  // LOCAL_CURR_CODE: "T" pays foreign items converted
};

class RecurringItemPoster {
public:
    // rates may be null when no foreign-currency item can occur (no
    // MULTICURRENCY setting); a foreign item then fails as a missing rate.
    // items: the run's store of the employee's items, which the new rows
    // are written through (its next read of them comes with the write);
    // null: the poster writes them through its own.
    RecurringItemPoster(db::Database& db, ExchangeRateSource* rates, payengine::PayItemStore* items = nullptr);
    ~RecurringItemPoster();
    RecurringItemPoster(const RecurringItemPoster&) = delete;
    RecurringItemPoster& operator=(const RecurringItemPoster&) = delete;

    // The employee's EMP_ALW rows in the table's order; with the loop's
    // window, read with the next employees of the loop.
    std::vector<RecurringItem> EmployeeItems(const QString& empNo, const EmployeeWindow& window = {});

    // Posts every due item of the employee and returns false; with
    // checkOnly writes nothing and returns true at the first due item.
    // A foreign item without a rate raises "Employee# <no> Curr Code <cc>
    // Unable to Locate Exchange Rate !".
    bool PostRecurringAllowances(const RecurringRun& run, const RecurringEmployee& employee, bool checkOnly);
    // As above over rows the caller has read already.
    bool PostRecurringAllowances(const RecurringRun& run, const RecurringEmployee& employee,
                                 const std::vector<RecurringItem>& items, bool checkOnly);

    // Writes one due item with the amount in the item's currency.
    void PostRecurringItem(const RecurringRun& run, const RecurringEmployee& employee, const RecurringItem& item,
                           Money amount);

private:
    // The run's items of the employee as the pass found or wrote them, so
    // one read serves every item of the employee.
    struct ExistingItem {
        QString code;
        qint64 no = 0;
        std::optional<qint64> rid;
        Money rate;
    };
    // A new row of the employee's items, written with the others of the
    // pass by one statement.
    using NewRow = payengine::NewItemRow;
    // pending: where the pass's new rows wait (null: written at once).
    void postItem(const RecurringRun& run, const RecurringEmployee& employee, const RecurringItem& item, Money amount,
                  std::vector<ExistingItem>* existing, std::vector<NewRow>* pending = nullptr);
    std::vector<ExistingItem> existingItems(const PayItemScope& scope, const EmployeeWindow& window);
    void writeNewRows(const PayItemScope& scope, std::vector<NewRow>& rows);

    db::Database& db_;
    ExchangeRateSource* rates_;
    std::unique_ptr<WindowedReader<RecurringItem>> read_;
    std::unique_ptr<WindowedReader<ExistingItem>> readRun_;
    std::unique_ptr<db::Query> findByNo_;
    std::unique_ptr<db::Query> findByCode_;
    // One statement per set of changed columns.
    std::map<QString, std::unique_ptr<db::Query>> updates_;
    std::unique_ptr<payengine::PayItemStore> ownItems_;
    payengine::PayItemStore& items_;
};

} // namespace velto::payrun
