#pragma once
// The pay items (P_DTRXAW) of one employee's run as the item steps read
// and write them: statements prepared once per run and reused for every
// employee; rows in key order (code, NO).

#include "payengine/pay_totals.h"
#include "platform/db/query.h"

#include <QList>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velto::payengine {

struct RunKey {
    QString period;
    QString cycle;
    QString empCode;
};

// A new row of a key's items as appendRows writes it.
struct NewItemRow {
    QString code;
    qint64 no = 0;
    Money amount, rate, exRate;
    QString currCode;
    Money foreignAmount;
};

class PayItemStore {
public:
    explicit PayItemStore(db::Database& db);

    QList<PayItem> items(const RunKey& k);
    // AMOUNT of the first row of the code, or nullopt when there is none.
    std::optional<Money> amountOf(const RunKey& k, const QString& code);
    // Sets AMOUNT of the first row of the code, appending a row with the
    // given NO when there is none.
    void setAmount(const RunKey& k, const QString& code, Money amount, int newNo = 0);
    // As setAmount, and the row's NO becomes newNo.
    void setAmountAndNo(const RunKey& k, const QString& code, Money amount, int newNo);
    void deleteCode(const RunKey& k, const QString& code);
    void deleteByNo(const RunKey& k, int no);
    // Every row of the run (clearing a record).
    void deleteAll(const RunKey& k);
    // Rewrites one row (famount follows AMOUNT).
    void setRowAmount(qint64 rid, Money amount);
    void setRowRateAndAmount(qint64 rid, Money rate, Money amount);
    // AMOUNT 0, the foreign amount left as it was.
    void zeroRow(qint64 rid);
    // The rows of the key as the store holds them, when no write to
    // P_DTRXAW came through the connection since they were read (or the
    // store's own writes kept them in step); none when they would have to be
    // read.
    const QList<PayItem>* heldItems(const RunKey& k)
    {
        if (!cacheHolds(k))
            return nullptr;
        takeAheadRids(false);
        return &cached_;
    }
    // Writes new rows of the key by one statement. With readBack, on a
    // server inside a transaction, the same statement reads the key's rows
    // as they are after it (it goes with the connection's next exchange):
    // the store's next read of the key takes them from its answer when
    // nothing else wrote the table since, instead of a statement of its
    // own.
    void appendRows(const RunKey& k, const std::vector<NewItemRow>& rows, bool readBack = true);
    // Called inside a transaction by a caller that has just left the key's
    // rows as it holds them (items: every row, in the read's order of code,
    // NO and RID, as a read makes them): the store holds them instead of
    // reading them, until P_DTRXAW is written again.
    void known(const RunKey& k, QList<PayItem> items);
    db::Database& database() const { return db_; }
    // Sum over the employee's period in cycles other than the one given.
    Money sumOtherCycles(const QString& empCode, const QString& period, const QString& code, const QString& cycle);

private:
    // The employee's rows as last read, while no write to P_DTRXAW came
    // through the connection since: the passes of one employee ask for
    // them many times between two writes.
    const QList<PayItem>& cachedItems(const RunKey& k);
    const PayItem* firstOf(const RunKey& k, const QString& code);
    // The store's own writes keep the rows it holds in step (when the write
    // was the only one since they were read) instead of reading them again.
    bool cacheCurrent() const;
    // The rows held are the key's, as they are now.
    bool cacheHolds(const RunKey& k) const;
    template <class Patch>
    void patchAfterWrite(bool wasCurrent, Patch&& patch);
    void patchRowAmount(bool wasCurrent, qint64 rid, Money amount, bool fullAmountToo = false);
    // The cache is current and holds the row with AMOUNT and FAMOUNT both at amount.
    bool rowHoldsFullAmount(qint64 rid, Money amount) const;
    // After the store's own insert of a row (RID known without asking): the
    // row joins the rows held, its FREQUENCY and FAMOUNT as the table gave
    // an earlier insert's row that was read back with nothing written
    // between; until then the next read learns them.
    void heldAfterInsert(bool wasCurrent, const RunKey& k, const QString& code, int no, Money amount,
                         std::shared_ptr<db::InsertedRid> rid);
    // A row held after an insert whose RID comes with the connection's next
    // exchange stands under a placeholder RID (below 0) until the RID is
    // told: rows handed out take the RIDs told by then (wait: every one,
    // waiting for the exchange when it has not come).
    void takeAheadRids(bool wait);
    // The RID a write by RID names: a placeholder handed out is the row's
    // own RID once told.
    qint64 ownRid(qint64 rid);
    // Before a write that sets the row's AMOUNT (and FAMOUNT, fullAmountToo):
    // a held write of the row that it covers is taken back; true when one
    // it does not cover is still held.
    bool dropCoveredHeldWrite(qint64 rid, bool fullAmountToo);
    std::vector<std::pair<qint64, std::shared_ptr<db::InsertedRid>>> aheadRids_;
    std::vector<std::pair<qint64, qint64>> toldRids_; // placeholder, RID
    qint64 lastPlaceholder_ = 0;
    db::Database& db_;
    RunKey cachedKey_;
    QList<PayItem> cached_;
    quint64 cachedSeq_ = 0;
    bool cacheValid_ = false;

    db::Query items_;
    db::Query insert_;
    db::Query update_;
    db::Query updateNo_;
    db::Query deleteCode_;
    db::Query deleteNo_;
    db::Query deleteAll_;
    db::Query otherCycles_;
    db::Query rowAmount_;
    db::Query rowRate_;
    db::Query rowZero_;
    // The store's last insert, whose row the next read learns from.
    struct Insert {
        RunKey key;
        QString code;
        int no = 0;
        Money amount;
        std::shared_ptr<db::InsertedRid> rid;
        quint64 seq = 0;
    };
    std::optional<Insert> learnFrom_;
    // What the table gives the columns an insert leaves out.
    struct NewRowValues {
        Money frequency;
        db::Value fullAmount; // FAMOUNT
    };
    std::optional<NewRowValues> newRow_;
    // The inserts of so many rows at once, plain and reading the key back.
    std::map<std::pair<int, bool>, std::unique_ptr<db::Query>> appends_;
    // An append whose answer holds the key's rows, while it is the last
    // write to the table.
    struct AppendRead {
        RunKey key;
        db::Query* query = nullptr;
        quint64 seq = 0;
    };
    std::optional<AppendRead> appendRead_;
    db::Query& appendStatement(int n, bool readBack);
};

} // namespace velto::payengine
