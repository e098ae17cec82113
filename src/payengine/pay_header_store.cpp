#include "payengine/pay_header_store.h"

#include "common/values/rounding.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace velto::payengine {

PayHeaderStore::PayHeaderStore(db::Database& db)
    : db_(db)
    , find_(db, QStringLiteral("SELECT BASIC, PAYDAY FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
    , insert_(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES (:PERIOD, :CYCLE, :EMPCODE)"))
    , rates_(db, QStringLiteral("UPDATE P_HTRX SET DAILY_RATE=:DAILY, HOURLY_RATE=:HOURLY "
                                "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
    , payDay_(db, QStringLiteral("UPDATE P_HTRX SET PAYDAY=:PAYDAY WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
{
}

namespace {

void bindKey(db::Query& q, const QString& period, const QString& cycle, const QString& empCode)
{
    q.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("EMPCODE"), empCode);
}

} // namespace

bool PayHeaderStore::exists(const QString& period, const QString& cycle, const QString& empCode)
{
    bindKey(find_, period, cycle, empCode);
    find_.open();
    const bool found = !find_.eof();
    find_.close();
    return found;
}

std::optional<payrules::MidMonthRecord> PayHeaderStore::midMonthRecord(const QString& period, const QString& empCode)
{
    bindKey(find_, period, QStringLiteral("M"), empCode);
    find_.open();
    std::optional<payrules::MidMonthRecord> r;
    if (!find_.eof())
        r = payrules::MidMonthRecord{find_.value(QStringLiteral("BASIC")).asMoney(),
                                     payrules::grainFromDouble(find_.value(QStringLiteral("PAYDAY")).asDouble())};
    find_.close();
    return r;
}

RunHeaderRow::RunHeaderRow(db::Database& db)
    : db_(db)
    , read_(db, QStringLiteral("SELECT * FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
{
}

const std::optional<RunHeaderRow::Row>& RunHeaderRow::row(const QString& period, const QString& cycle, const QString& empCode)
{
    const quint64 seq = db_.lastWriteTo(QStringLiteral("P_HTRX"));
    // Outside a transaction another connection's commit could come between
    // two reads; inside one, only this connection's own writes (counted).
    if (valid_ && seq == seq_ && db_.transactionDepth() > 0 && transaction_ == db_.transactionSerial()
        && period_ == period && cycle_ == cycle && empCode_ == empCode) {
        if (ridAhead_ && row_) {
            const qint64 rid = ridAhead_->value();
            ridAhead_.reset();
            row_->insert(QStringLiteral("RID"), db::Value(rid));
        }
        return row_;
    }
    row_.reset();
    ridAhead_.reset();
    bindKey(read_, period, cycle, empCode);
    read_.open();
    if (!read_.eof()) {
        row_.emplace();
        const QStringList names = read_.columnNames();
        if (names != names_) {
            names_ = names;
            upperNames_.clear();
            for (const QString& n : names)
                upperNames_ << n.toUpper();
        }
        row_->reserve(upperNames_.size());
        for (int i = 0; i < upperNames_.size(); ++i)
            row_->insert(upperNames_.at(i), read_.value(i));
    }
    read_.close();
    period_ = period;
    cycle_ = cycle;
    empCode_ = empCode;
    seq_ = seq;
    transaction_ = db_.transactionSerial();
    valid_ = true;
    if (learnFrom_ && row_ && learnFrom_->seq == seq && learnFrom_->transaction == transaction_
        && learnFrom_->period == period && learnFrom_->cycle == cycle && learnFrom_->empCode == empCode)
        learnDefaults();
    learnFrom_.reset();
    return row_;
}

void RunHeaderRow::learnDefaults()
{
    // Only the table's own columns, whose defaults are the same for every
    // row (a constant or none), and the RID the insert gave.
    for (const QString& column : upperNames_) {
        const char kind = kinds_.value(column, 0);
        if (kind == 0 || (kind == '+') != (column == QLatin1String("RID")))
            return;
    }
    const auto same = [](const db::Value& a, const db::Value& b) { return a.kind() == b.kind() && a == b; };
    if (!same(row_->value(QStringLiteral("RID")), db::Value(learnFrom_->rid->value())))
        return;
    Row defaults = *row_;
    defaults.remove(QStringLiteral("RID"));
    for (const auto& [column, value] : learnFrom_->columns) {
        const auto it = row_->constFind(column);
        if (it == row_->constEnd() || !same(*it, value))
            return;
        defaults.remove(column);
    }
    defaults_ = std::move(defaults);
    defaultsNames_ = names_;
}

void RunHeaderRow::known(const QString& period, const QString& cycle, const QString& empCode, Row row)
{
    if (db_.transactionDepth() == 0)
        return;
    row_ = std::move(row);
    ridAhead_.reset();
    learnFrom_.reset();
    period_ = period;
    cycle_ = cycle;
    empCode_ = empCode;
    seq_ = db_.lastWriteTo(QStringLiteral("P_HTRX"));
    transaction_ = db_.transactionSerial();
    valid_ = true;
}

bool RunHeaderRow::holds(const QString& period, const QString& cycle, const QString& empCode) const
{
    return valid_ && row_ && seq_ == db_.lastWriteTo(QStringLiteral("P_HTRX")) && db_.transactionDepth() > 0
        && transaction_ == db_.transactionSerial() && period_ == period && cycle_ == cycle && empCode_ == empCode;
}

std::optional<db::Value> RunHeaderRow::readBack(const QString& column, const db::Value& value)
{
    if (kinds_.isEmpty()) {
        if (const db::TableDef* t = db::Catalogue::instance().find(QStringLiteral("P_HTRX")))
            for (const db::ColumnDef& c : t->columns())
                kinds_.insert(c.name.toUpper(), c.type);
        // The key column every table has beside its declared ones.
        kinds_.insert(QStringLiteral("RID"), '+');
    }
    const char kind = kinds_.value(column);
    if (kind != '$' && kind != 'Z' && kind != 'C')
        return std::nullopt;
    // The reader's value of the column: amounts to four decimals, reals
    // and texts as bound.
    return value.isNull() ? db::Value()
        : kind == '$'     ? db::Value(value.asMoney())
        : kind == 'Z'     ? db::Value(value.asDouble())
                          : db::Value(value.asString());
}

void RunHeaderRow::wrote(const QList<std::pair<QString, db::Value>>& columns)
{
    if (!valid_ || !row_)
        return;
    for (const auto& [name, value] : columns) {
        // Columns are nearly always named in upper case: found as given.
        auto it = row_->find(name);
        const QString column = it != row_->end() ? name : name.toUpper();
        if (it == row_->end())
            it = row_->find(column);
        const std::optional<db::Value> back = readBack(column, value);
        if (it == row_->end() || !back) {
            valid_ = false;
            return;
        }
        *it = *back;
    }
    seq_ = db_.lastWriteTo(QStringLiteral("P_HTRX"));
}

void RunHeaderRow::inserted(const QString& period, const QString& cycle, const QString& empCode,
                            const QList<std::pair<QString, db::Value>>& columns, std::shared_ptr<db::InsertedRid> rid)
{
    learnFrom_.reset();
    if (!rid) {
        const qint64 last = db_.hasLastInsertRid() ? db_.backend().lastInsertRid() : 0;
        if (last <= 0)
            return;
        rid = db::knownRid(last);
    }
    if (db_.transactionDepth() == 0)
        return;
    Insert insert{period, cycle, empCode, {}, rid, db_.lastWriteTo(QStringLiteral("P_HTRX")), db_.transactionSerial()};
    for (const auto& [name, value] : columns) {
        const QString column = name.toUpper();
        const std::optional<db::Value> back = readBack(column, value);
        if (!back || column == QLatin1String("RID"))
            return;
        insert.columns.append({column, *back});
    }
    if (!defaults_ || names_ != defaultsNames_) {
        learnFrom_ = std::move(insert);
        return;
    }
    Row row = *defaults_;
    // The RID goes in when the row is first handed out: on PostgreSQL it
    // comes with the next exchange, which the steps make before they ask.
    row.insert(QStringLiteral("RID"), db::Value());
    for (const auto& [column, value] : insert.columns)
        row.insert(column, value);
    row_ = std::move(row);
    ridAhead_ = std::move(rid);
    period_ = period;
    cycle_ = cycle;
    empCode_ = empCode;
    seq_ = insert.seq;
    transaction_ = insert.transaction;
    valid_ = true;
}

void PayHeaderStore::writeRates(const QString& period, const QString& cycle, const QString& empCode, Money dailyRate,
                                Money hourlyRate)
{
    if (!exists(period, cycle, empCode)) {
        bindKey(insert_, period, cycle, empCode);
        insert_.exec();
    }
    bindKey(rates_, period, cycle, empCode);
    rates_.bind(QStringLiteral("DAILY"), common::RoundDec(2, dailyRate));
    rates_.bind(QStringLiteral("HOURLY"), common::RoundDec(2, hourlyRate));
    rates_.exec();
}

void PayHeaderStore::writePayDay(const QString& period, const QString& cycle, const QString& empCode,
                                 payrules::DayCount payDays)
{
    bindKey(payDay_, period, cycle, empCode);
    payDay_.bind(QStringLiteral("PAYDAY"), payDays.toDouble());
    payDay_.exec();
}

void PostRetroHistoryRow(db::Database& db, const QString& empCode, const QString& period, const QString& cycle,
                         const QString& payCode, Money rate, Money frequency, Money amount,
                         std::optional<bool> rowExists)
{
    const std::initializer_list<std::pair<QString, db::Value>> key = {
        {QStringLiteral("EMPCODE"), empCode}, {QStringLiteral("PERIOD"), period},
        {QStringLiteral("CYCLE"), cycle}, {QStringLiteral("PAYCODE"), payCode}};
    const QString where = QStringLiteral(" WHERE EMPCODE=:EMPCODE AND RETROPERIOD=:PERIOD AND PAYCYCLE=:CYCLE AND PAYCODE=:PAYCODE");
    if (amount.isZero()) {
        if (rowExists == false)
            return;
        db::Query::write(db, QStringLiteral("DELETE FROM P_HTRX_RETRO") + where, key);
        return;
    }
    const int updated = rowExists == false ? 0 : db::Query::run(db,
        QStringLiteral("UPDATE P_HTRX_RETRO SET ACTUALAMT=:AMOUNT, RETROAMOUNT=:AMOUNT, VARIANCE=0, "
                       "FORMULA='Updated by modified record', RETRORATE=:RATE, RETROFREQUENCY=:FREQ") + where,
        {{QStringLiteral("EMPCODE"), empCode}, {QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), cycle},
         {QStringLiteral("PAYCODE"), payCode}, {QStringLiteral("AMOUNT"), amount}, {QStringLiteral("RATE"), rate},
         {QStringLiteral("FREQ"), frequency}});
    if (updated > 0)
        return;
    // Nobody asks the insert's row count: on a server it goes with the next
    // exchange instead of one of its own.
    db::Query::write(db,
        QStringLiteral("INSERT INTO P_HTRX_RETRO (EMPCODE, RETROPERIOD, PAYPERIOD, PAYCYCLE, PAYCODE, ACTUALAMT, "
                       "RETROAMOUNT, VARIANCE, FORMULA, RETRORATE, RETROFREQUENCY) VALUES (:EMPCODE, :PERIOD, :PERIOD, "
                       ":CYCLE, :PAYCODE, :AMOUNT, :AMOUNT, 0, 'Updated by modified record', :RATE, :FREQ)"),
        {{QStringLiteral("EMPCODE"), empCode}, {QStringLiteral("PERIOD"), period}, {QStringLiteral("CYCLE"), cycle},
         {QStringLiteral("PAYCODE"), payCode}, {QStringLiteral("AMOUNT"), amount}, {QStringLiteral("RATE"), rate},
         {QStringLiteral("FREQ"), frequency}});
}

} // namespace velto::payengine
