#include "payengine/pay_item_store.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"

#include <QStringList>
#include <algorithm>
#include <functional>

namespace velto::payengine {

namespace {

const QString itemRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

void bindItemRun(db::Query& q, const RunKey& k)
{
    q.bind(QStringLiteral("PERIOD"), k.period).bind(QStringLiteral("CYCLE"), k.cycle).bind(QStringLiteral("EMPCODE"), k.empCode);
}

const QString itemTable = QStringLiteral("P_DTRXAW");

// A held write of one row of the table, by its RID.
QString rowKey(qint64 rid) { return QString::number(rid); }

// On a server the rows the computation sets one after another go in one
// statement when they are sent together (a statement's start is the most of
// a one-row update there); SQLite's statements cost next to nothing apart.
std::function<QString(int)> rowsAmountTogether(const db::Database& db)
{
    if (db.engine() != db::Engine::PostgreSQL)
        return {};
    return [](int n) {
        QStringList rows;
        for (int i = 0; i < n; ++i)
            rows << QStringLiteral("(CAST(:RID%1 AS BIGINT), CAST(:AMOUNT%1 AS NUMERIC))").arg(i);
        return QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=V.A, FAMOUNT=V.A FROM (VALUES %1) AS V(R, A) WHERE P_DTRXAW.RID=V.R")
            .arg(rows.join(QLatin1String(", ")));
    };
}

std::function<QString(int)> rowsZeroTogether(const db::Database& db)
{
    if (db.engine() != db::Engine::PostgreSQL)
        return {};
    return [](int n) {
        QStringList rids;
        for (int i = 0; i < n; ++i)
            rids << QStringLiteral(":RID%1").arg(i);
        return QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=0 WHERE RID IN (%1)").arg(rids.join(QLatin1String(", ")));
    };
}

} // namespace

PayItemStore::PayItemStore(db::Database& db)
    : db_(db)
    // cachedItems reads the columns by their place here.
    , items_(db, QStringLiteral("SELECT RID, ALLW_DED_CODE, NO, AMOUNT, FREQUENCY, FAMOUNT FROM P_DTRXAW") + itemRunWhere
                     + QStringLiteral(" ORDER BY ALLW_DED_CODE, NO, RID"))
    , insert_(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                 "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT)")
                      + db::Query::returningRid(db))
    , update_(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE RID=:RID"))
    , updateNo_(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT, NO=:NO WHERE RID=:RID"))
    , deleteCode_(db, QStringLiteral("DELETE FROM P_DTRXAW") + itemRunWhere + QStringLiteral(" AND ALLW_DED_CODE=:CODE"))
    , deleteNo_(db, QStringLiteral("DELETE FROM P_DTRXAW") + itemRunWhere + QStringLiteral(" AND NO=:NO"))
    , deleteAll_(db, QStringLiteral("DELETE FROM P_DTRXAW") + itemRunWhere)
    , otherCycles_(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                      "AND ALLW_DED_CODE=:CODE AND CYCLE<>:CYCLE"))
    , rowAmount_(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT, FAMOUNT=:AMOUNT WHERE RID=:RID"))
    , rowRate_(db, QStringLiteral("UPDATE P_DTRXAW SET RATE=:RATE, AMOUNT=:AMOUNT, FAMOUNT=:AMOUNT WHERE RID=:RID"))
    , rowZero_(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=0 WHERE RID=:RID"))
{
}

const QList<PayItem>& PayItemStore::cachedItems(const RunKey& k)
{
    const quint64 seq = db_.lastWriteTo(QStringLiteral("P_DTRXAW"));
    if (cacheValid_ && seq == cachedSeq_ && cachedKey_.period == k.period && cachedKey_.cycle == k.cycle
        && cachedKey_.empCode == k.empCode) {
        takeAheadRids(false);
        return cached_;
    }
    cached_.clear();
    aheadRids_.clear();
    toldRids_.clear();
    // By position, as the statement selects them: the rows are read for
    // every assembly of every employee.
    enum { kRid, kCode, kNo, kAmount, kFrequency, kFullAmount };
    const bool learns = learnFrom_ && learnFrom_->seq == seq && learnFrom_->key.period == k.period
        && learnFrom_->key.cycle == k.cycle && learnFrom_->key.empCode == k.empCode;
    // The append that was the table's last write read the key's rows as it
    // left them, in the same order and columns.
    const std::optional<AppendRead> appended = std::exchange(appendRead_, std::nullopt);
    const bool fromAppend = appended && appended->seq == seq && db_.transactionDepth() > 0
        && appended->key.period == k.period && appended->key.cycle == k.cycle && appended->key.empCode == k.empCode;
    db::Query& rows = fromAppend ? *appended->query : items_;
    if (fromAppend) {
        rows.takeAhead();
    } else {
        bindItemRun(items_, k);
        items_.open();
    }
    // The read's exchange brought the insert's answer.
    const qint64 learnRid = learns ? learnFrom_->rid->value() : 0;
    for (; !rows.eof(); rows.next()) {
        const db::Value amount = rows.value(kAmount);
        const db::Value full = rows.value(kFullAmount);
        const db::Value frequency = rows.value(kFrequency);
        cached_.append({rows.value(kCode).asString(), int(rows.value(kNo).asInt()), amount.asMoney(),
                        frequency.asMoney(), rows.value(kRid).asInt(),
                        !amount.isNull() && !full.isNull() && amount.asMoney() == full.asMoney()});
        const PayItem& row = cached_.last();
        if (learns && row.rid == learnRid && row.code == learnFrom_->code && row.no == learnFrom_->no
            && !amount.isNull() && amount.asMoney() == learnFrom_->amount && !rows.value(kNo).isNull())
            newRow_ = NewRowValues{frequency.asMoney(), full};
    }
    rows.close();
    learnFrom_.reset();
    cachedKey_ = k;
    cachedSeq_ = seq;
    cacheValid_ = true;
    return cached_;
}

void PayItemStore::known(const RunKey& k, QList<PayItem> items)
{
    if (db_.transactionDepth() == 0)
        return;
    cached_ = std::move(items);
    aheadRids_.clear();
    toldRids_.clear();
    learnFrom_.reset();
    appendRead_.reset();
    cachedKey_ = k;
    cachedSeq_ = db_.lastWriteTo(QStringLiteral("P_DTRXAW"));
    cacheValid_ = true;
}

// The rows come in code, NO, RID order: the first of a code is the one the
// lookups by code take.
const PayItem* PayItemStore::firstOf(const RunKey& k, const QString& code)
{
    for (const PayItem& item : cachedItems(k))
        if (item.code == code)
            return &item;
    return nullptr;
}

QList<PayItem> PayItemStore::items(const RunKey& k) { return cachedItems(k); }

bool PayItemStore::cacheCurrent() const
{
    return cacheValid_ && db_.lastWriteTo(QStringLiteral("P_DTRXAW")) == cachedSeq_;
}

template <class Patch>
void PayItemStore::patchAfterWrite(bool wasCurrent, Patch&& patch)
{
    const quint64 seq = db_.lastWriteTo(QStringLiteral("P_DTRXAW"));
    if (!wasCurrent || seq != db_.writeSequence())
        return; // someone else wrote too: the next read reads again
    patch(cached_);
    cachedSeq_ = seq;
}

void PayItemStore::patchRowAmount(bool wasCurrent, qint64 rid, Money amount, bool fullAmountToo)
{
    patchAfterWrite(wasCurrent, [&](QList<PayItem>& rows) {
        for (PayItem& item : rows)
            if (item.rid == rid) {
                item.amount = amount;
                item.fullAmountHeld = fullAmountToo;
            }
    });
}

bool PayItemStore::rowHoldsFullAmount(qint64 rid, Money amount) const
{
    if (!cacheCurrent())
        return false;
    const auto it = std::find_if(cached_.cbegin(), cached_.cend(), [rid](const PayItem& item) { return item.rid == rid; });
    return it != cached_.cend() && it->fullAmountHeld && it->amount == amount;
}

std::optional<Money> PayItemStore::amountOf(const RunKey& k, const QString& code)
{
    if (const PayItem* item = firstOf(k, code))
        return item->amount;
    return std::nullopt;
}

void PayItemStore::setAmount(const RunKey& k, const QString& code, Money amount, int newNo)
{
    const PayItem* item = firstOf(k, code);
    const bool found = item != nullptr;
    if (found) {
        // The row as read already holds the amount: the run's passes set
        // most items again to what they were. (A zero may stand for an
        // empty AMOUNT, which the write fills.)
        if (item->amount == amount && amount.raw() != 0)
            return;
        const qint64 rid = ownRid(item->rid);
        const bool current = cacheCurrent();
        dropCoveredHeldWrite(rid, false);
        update_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
        update_.exec();
        patchRowAmount(current, rid, amount);
        return;
    }
    const bool current = cacheHolds(k);
    bindItemRun(insert_, k);
    insert_.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("NO"), newNo).bind(QStringLiteral("AMOUNT"), amount);
    heldAfterInsert(current, k, code, newNo, amount, insert_.execInsert());
}

void PayItemStore::takeAheadRids(bool wait)
{
    for (auto it = aheadRids_.begin(); it != aheadRids_.end();) {
        if (!wait && !it->second->told()) {
            ++it;
            continue;
        }
        const qint64 value = it->second->value();
        for (PayItem& item : cached_)
            if (item.rid == it->first)
                item.rid = value;
        toldRids_.emplace_back(it->first, value);
        it = aheadRids_.erase(it);
    }
}

qint64 PayItemStore::ownRid(qint64 rid)
{
    if (rid >= 0)
        return rid;
    takeAheadRids(true);
    for (const auto& [placeholder, value] : toldRids_)
        if (placeholder == rid)
            return value;
    return rid;
}

void PayItemStore::heldAfterInsert(bool wasCurrent, const RunKey& k, const QString& code, int no, Money amount,
                                   std::shared_ptr<db::InsertedRid> rid)
{
    learnFrom_.reset();
    if (!wasCurrent)
        return;
    // Where the row goes in code, NO, RID order is plain only when no row
    // held has its code (an empty NO sorts apart from the NOs).
    if (std::any_of(cached_.cbegin(), cached_.cend(), [&](const PayItem& item) { return item.code == code; }))
        return;
    if (!newRow_) {
        learnFrom_ = Insert{k, code, no, amount, rid, db_.lastWriteTo(QStringLiteral("P_DTRXAW"))};
        return;
    }
    patchAfterWrite(true, [&](QList<PayItem>& rows) {
        // The table orders the codes by their bytes.
        const QByteArray bytes = code.toUtf8();
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const PayItem& item) { return item.code.toUtf8() > bytes; });
        const db::Value& full = newRow_->fullAmount;
        const qint64 placeholder = --lastPlaceholder_;
        rows.insert(at, PayItem{code, no, amount, newRow_->frequency, placeholder, !full.isNull() && full.asMoney() == amount});
        aheadRids_.emplace_back(placeholder, rid);
    });
}

void PayItemStore::setAmountAndNo(const RunKey& k, const QString& code, Money amount, int newNo)
{
    const PayItem* item = firstOf(k, code);
    if (!item) {
        setAmount(k, code, amount, newNo);
        return;
    }
    const qint64 rid = ownRid(item->rid);
    dropCoveredHeldWrite(rid, false);
    updateNo_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("NO"), newNo).bind(QStringLiteral("RID"), rid);
    updateNo_.exec();
}

bool PayItemStore::cacheHolds(const RunKey& k) const
{
    return cacheCurrent() && cachedKey_.period == k.period && cachedKey_.cycle == k.cycle && cachedKey_.empCode == k.empCode;
}

void PayItemStore::deleteCode(const RunKey& k, const QString& code)
{
    const bool current = cacheHolds(k);
    // The rows as they are now have none of the code: nothing to delete.
    if (current && std::none_of(cached_.cbegin(), cached_.cend(), [&](const PayItem& item) { return item.code == code; }))
        return;
    bindItemRun(deleteCode_, k);
    deleteCode_.bind(QStringLiteral("CODE"), code);
    deleteCode_.exec();
    patchAfterWrite(current, [&](QList<PayItem>& rows) {
        rows.removeIf([&](const PayItem& item) { return item.code == code; });
    });
}

void PayItemStore::deleteByNo(const RunKey& k, int no)
{
    // NO 0 also stands for an empty NO, which "NO=0" does not delete.
    const bool current = no != 0 && cacheHolds(k);
    if (current && std::none_of(cached_.cbegin(), cached_.cend(), [&](const PayItem& item) { return item.no == no; }))
        return;
    bindItemRun(deleteNo_, k);
    deleteNo_.bind(QStringLiteral("NO"), no);
    deleteNo_.exec();
    patchAfterWrite(current, [&](QList<PayItem>& rows) {
        rows.removeIf([&](const PayItem& item) { return item.no == no; });
    });
}

void PayItemStore::deleteAll(const RunKey& k)
{
    bindItemRun(deleteAll_, k);
    deleteAll_.exec();
}

void PayItemStore::setRowAmount(qint64 heldRid, Money amount)
{
    // A prorated item the proration leaves whole holds its amount already.
    if (rowHoldsFullAmount(heldRid, amount))
        return;
    const qint64 rid = ownRid(heldRid);
    if (rid != heldRid && rowHoldsFullAmount(rid, amount))
        return;
    const bool current = cacheCurrent();
    dropCoveredHeldWrite(rid, true);
    if (db_.transactionDepth() > 0) {
        // Held too: the rows the computation sets one after another wait
        // for what may read them, and a later write of the row takes its
        // place.
        db_.holdWrite(db::Database::HeldWrite{itemTable, rowKey(rid), rowAmount_.sql(),
                                              {{QStringLiteral("AMOUNT"), amount}, {QStringLiteral("RID"), rid}}, true,
                                              rowsAmountTogether(db_)});
    } else {
        rowAmount_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
        rowAmount_.exec();
    }
    patchRowAmount(current, rid, amount, true);
}

bool PayItemStore::dropCoveredHeldWrite(qint64 rid, bool fullAmountToo)
{
    // A held zero is covered by any write of AMOUNT, a held amount (AMOUNT
    // and FAMOUNT) only by one that sets both; a held write not covered
    // stays and goes before the write that follows (which names the table).
    std::optional<db::Database::HeldWrite> held = db_.takeHeldWrite(itemTable, rowKey(rid));
    if (!held || held->sql == rowZero_.sql() || (fullAmountToo && held->sql == rowAmount_.sql()))
        return false;
    db_.holdWrite(std::move(*held));
    return true;
}

void PayItemStore::setRowRateAndAmount(qint64 heldRid, Money rate, Money amount)
{
    const qint64 rid = ownRid(heldRid);
    const bool current = cacheCurrent();
    dropCoveredHeldWrite(rid, true);
    rowRate_.bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
    rowRate_.exec();
    patchRowAmount(current, rid, amount, true);
}

void PayItemStore::zeroRow(qint64 heldRid)
{
    const qint64 rid = ownRid(heldRid);
    const bool current = cacheCurrent();
    if (db_.transactionDepth() > 0 && !dropCoveredHeldWrite(rid, false)) {
        // The passes zero a computed row and set its new amount later in
        // the employee's transaction: the zero waits, so that the amount's
        // write takes its place while nothing read the row between.
        db_.holdWrite(db::Database::HeldWrite{itemTable, rowKey(rid), rowZero_.sql(), {{QStringLiteral("RID"), rid}}, true,
                                              rowsZeroTogether(db_)});
    } else {
        rowZero_.bind(QStringLiteral("RID"), rid);
        rowZero_.exec();
    }
    patchRowAmount(current, rid, Money());
}

db::Query& PayItemStore::appendStatement(int n, bool readBack)
{
    std::unique_ptr<db::Query>& slot = appends_[{n, readBack}];
    if (!slot) {
        QStringList values;
        for (int i = 0; i < n; ++i)
            values << QStringLiteral("(:PERIOD, :CYCLE, :EMPCODE, :CODE%1, :NO%1, :AMOUNT%1, :RATE%1, :EXRATE%1, :CURR%1, :FAMOUNT%1)")
                          .arg(i);
        const QString insert = QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT, RATE, "
                                              "EX_RATE, CURR_CODE, FAMOUNT) VALUES ")
            + values.join(QStringLiteral(", "));
        // The rows written come back by RETURNING; the key's other rows as
        // they stood before the statement (which does not see its own
        // rows): together the key's rows after it, in the read's order.
        static const QString columns = QStringLiteral("RID, ALLW_DED_CODE, NO, AMOUNT, FREQUENCY, FAMOUNT");
        slot = std::make_unique<db::Query>(
            db_, readBack ? QStringLiteral("WITH N AS (") + insert + QStringLiteral(" RETURNING ") + columns
                                + QStringLiteral(") SELECT ") + columns + QStringLiteral(" FROM N UNION ALL SELECT ") + columns
                                + QStringLiteral(" FROM P_DTRXAW") + itemRunWhere + QStringLiteral(" ORDER BY ALLW_DED_CODE, NO, RID")
                          : insert);
    }
    return *slot;
}

void PayItemStore::appendRows(const RunKey& k, const std::vector<NewItemRow>& rows, bool readBack)
{
    if (rows.empty())
        return;
    // In the process a read costs no exchange nor a server's statement.
    readBack = readBack && db_.engine() == db::Engine::PostgreSQL && db_.transactionDepth() > 0;
    db::Query& q = appendStatement(int(rows.size()), readBack);
    bindItemRun(q, k);
    for (size_t i = 0; i < rows.size(); ++i) {
        const NewItemRow& r = rows[i];
        const QString at = QString::number(i);
        q.bind(QStringLiteral("CODE") + at, r.code).bind(QStringLiteral("NO") + at, r.no);
        q.bind(QStringLiteral("AMOUNT") + at, r.amount).bind(QStringLiteral("RATE") + at, r.rate);
        q.bind(QStringLiteral("EXRATE") + at, r.exRate).bind(QStringLiteral("CURR") + at, r.currCode);
        q.bind(QStringLiteral("FAMOUNT") + at, r.foreignAmount);
    }
    if (!readBack) {
        q.exec();
        return;
    }
    q.openAhead();
    if (!q.sentAhead()) {
        // Not sent with the next exchange (the connection cannot queue):
        // it runs now, and the next read reads.
        q.exec();
        return;
    }
    // A write by its text's kind only once it ran: counted here, as the
    // plain insert counts.
    db_.noteWrite(itemTable);
    appendRead_ = AppendRead{k, &q, db_.lastWriteTo(itemTable)};
}

Money PayItemStore::sumOtherCycles(const QString& empCode, const QString& period, const QString& code, const QString& cycle)
{
    otherCycles_.bind(QStringLiteral("EMPCODE"), empCode).bind(QStringLiteral("PERIOD"), period);
    otherCycles_.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("CYCLE"), cycle);
    otherCycles_.open();
    const Money total = otherCycles_.money(QStringLiteral("TOTAL"));
    otherCycles_.close();
    return total;
}

} // namespace velto::payengine
