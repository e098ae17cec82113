#pragma once
// The pay-header rows the basic-pay step reads and writes, through
// statements prepared once per run and reused for every employee.

#include "payrules/career_salary.h"
#include "platform/db/query.h"

#include <QHash>
#include <memory>
#include <optional>

namespace velto::payengine {

// Every column of an employee's own pay header of the run (:PERIOD,
// :CYCLE, :EMPCODE), as last read, while no write to P_HTRX came through
// the connection since and the transaction is the same one: the steps of
// one employee (the assembly, the formula variables, the second pass) read
// it several times between two writes.
class RunHeaderRow {
public:
    using Row = QHash<QString, db::Value>; // upper-case column names
    explicit RunHeaderRow(db::Database& db);

    // Nullopt when the employee has no header of the run.
    const std::optional<Row>& row(const QString& period, const QString& cycle, const QString& empCode);
    db::Database& database() const { return db_; }

    // Whether the row held is the employee's header as the table holds it
    // now (row() would not read it again).
    bool holds(const QString& period, const QString& cycle, const QString& empCode) const;
    // Called after an update of the header's columns that came right after
    // holds() said so: the row takes the values written, as the table gives
    // them back, instead of being read again. A column of another type
    // than an amount, a real or a text has the row read again.
    void wrote(const QList<std::pair<QString, db::Value>>& columns);
    // Called right after this connection inserted the employee's header
    // naming the columns given (as bound): the row is made from them, the
    // new RID and what the table gave the columns the insert left out when
    // an earlier header's insert was read back, instead of being read.
    // Until one was read back, the next read of the row takes those values
    // (when the read gives back the columns named as bound). rid: the
    // RID as the insert tells it (Query::execInsert); none: the
    // connection's last one.
    void inserted(const QString& period, const QString& cycle, const QString& empCode,
                  const QList<std::pair<QString, db::Value>>& columns, std::shared_ptr<db::InsertedRid> rid = {});
    // Called inside a transaction by a caller that has just left the
    // employee's header as it holds it (row: every column the read gives,
    // RID among them, upper case, of the kinds a read gives back): the next
    // row() takes it instead of reading it, until P_HTRX is written again.
    void known(const QString& period, const QString& cycle, const QString& empCode, Row row);

private:
    // A column's value as the reader gives it back after it was written
    // with `value`; nullopt when the column's kind is not one this knows.
    std::optional<db::Value> readBack(const QString& column, const db::Value& value);
    void learnDefaults();
    db::Database& db_;
    db::Query read_;
    QString period_, cycle_, empCode_;
    std::optional<Row> row_;
    // The statement's column names as read, and in upper case.
    QStringList names_, upperNames_;
    quint64 seq_ = 0;
    quint64 transaction_ = 0;
    bool valid_ = false;
    // The declared kinds of the table's columns, by upper-case name.
    QHash<QString, char> kinds_;
    // The insert whose row the next read may learn the left-out columns from.
    struct Insert {
        QString period, cycle, empCode;
        QList<std::pair<QString, db::Value>> columns; // upper-case names, as read back
        std::shared_ptr<db::InsertedRid> rid;
        quint64 seq = 0;
        quint64 transaction = 0;
    };
    std::optional<Insert> learnFrom_;
    // The RID of the row made from an insert, told with the connection's
    // next exchange: put in the row when it is first handed out.
    std::shared_ptr<db::InsertedRid> ridAhead_;
    // The columns an insert of the run's header leaves out, as the table
    // gives them back (its defaults), and the column names the read had.
    std::optional<Row> defaults_;
    QStringList defaultsNames_;
};

// A row of RunHeaderRow with the accessors of the query that read it.
class HeaderRecord : public db::Record {
public:
    explicit HeaderRecord(const RunHeaderRow::Row& row)
        : row_(row)
    {
    }
    db::Value value(const QString& column) const override
    {
        // Columns are nearly always named in upper case: found as given.
        if (const auto it = row_.constFind(column); it != row_.constEnd())
            return *it;
        return row_.value(column.toUpper());
    }

private:
    const RunHeaderRow::Row& row_;
};

class PayHeaderStore {
public:
    explicit PayHeaderStore(db::Database& db);

    bool exists(const QString& period, const QString& cycle, const QString& empCode);
    // BASIC and PAYDAY of the employee's mid-month ("M") header of the period.
    std::optional<payrules::MidMonthRecord> midMonthRecord(const QString& period, const QString& empCode);
    // Finds or appends the header and writes the day and hour rates, to cents.
    void writeRates(const QString& period, const QString& cycle, const QString& empCode, Money dailyRate,
                    Money hourlyRate);
    void writePayDay(const QString& period, const QString& cycle, const QString& empCode, payrules::DayCount payDays);

private:
    db::Database& db_;
    db::Query find_;
    db::Query insert_;
    db::Query rates_;
    db::Query payDay_;
};

// Keeps the retro history row of a pay code of the run: written with the
// amount, and removed again when the amount is 0. rowExists: whether the
// caller knows the row to be there (nullopt: not known), so that a row that
// is not there is neither deleted nor updated.
void PostRetroHistoryRow(db::Database& db, const QString& empCode, const QString& period, const QString& cycle,
                         const QString& payCode, Money rate, Money frequency, Money amount,
                         std::optional<bool> rowExists = std::nullopt);

} // namespace velto::payengine
