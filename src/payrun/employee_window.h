#pragma once
// Rows of the employees a run takes next, read for several of them by one
// statement. On a database server each read of an employee's own rows is a
// round trip; the loop takes the employees in a known order, so a statement
// can read the rows of the next few at once and serve them one by one.

#include "payrun/run_setup.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace velto::db {
class Database;
class Query;
class Value;
}

namespace velto::payrun {

// The employees of the run's loop, in the order it takes them, and the one
// being computed. Without a list (a single computation, the time-clock
// loop) every employee is read alone.
struct EmployeeWindow {
    const QStringList* codes = nullptr;
    int index = -1;

    bool serves(const QString& code) const
    {
        return codes && index >= 0 && index < codes->size() && codes->at(index) == code;
    }
};

// One employee-keyed statement read a window of employees at a time.
// The statement's text holds "IN (:WINDOW)" where it tests the employee
// code, and selects that code under keyColumn. The rows served for an
// employee are those the statement would read for that employee alone, in
// its order: the window is read again when one of `tables` (the real tables
// the statement reads, upper case) was written through the connection since,
// after a rollback, when the outermost transaction changed, or when a bound
// parameter changed. An employee outside the window is read alone.
class WindowedRows {
public:
    WindowedRows(db::Database& db, const QString& sql, const QString& keyColumn, const QStringList& tables,
                 int width = 48);
    ~WindowedRows();
    WindowedRows(const WindowedRows&) = delete;
    WindowedRows& operator=(const WindowedRows&) = delete;

    // A parameter of the statement other than the window.
    WindowedRows& bind(const QString& name, const db::Value& value);
    // The employee's rows; valid until the next call.
    const QList<SetupRow>& rowsOf(const EmployeeWindow& window, const QString& code);
    // Whatever was read is read again (a write the table sequence cannot
    // tell apart, such as another cycle's row of a table the run writes).
    void forget() { valid_ = false; }

private:
    bool fresh() const;
    void read(db::Query& q, const QStringList& codes);

    db::Database& db_;
    QString keyColumn_;
    QStringList tables_;
    int width_;
    std::unique_ptr<db::Query> many_;
    std::unique_ptr<db::Query> one_;
    QHash<QString, db::Value> params_;
    QHash<QString, QList<SetupRow>> rows_;
    QSet<QString> covered_;
    QList<SetupRow> alone_;
    QList<quint64> seen_;
    quint64 seenAny_ = 0;
    quint64 transaction_ = 0;
    bool valid_ = false;
};

} // namespace velto::payrun
