#pragma once
// The no-pay rows (P_DTRXND, P_DTRXNH, P_DTRXAS) of the record being
// computed. The no-pay pass runs twice per employee (before and after the
// formula pass) and rates the same rows each time; what the first left is
// known without reading the rows again, as long as nothing else wrote the
// table since in the same transaction (the connection's write sequence
// tells). Its statements are prepared once for the run. In the run's loop
// the three tables' rows are read for the employees it takes next at once.

#include "platform/money.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payrun {

struct EmployeeWindow;
template <class Row>
class WindowedReader;

class NoPayRecordRows {
public:
    struct Row {
        qint64 rid = 0;      // 0: written by this object, found by its type
        QString type;
        Money frequency, rate, amount;
    };
    // The three tables, by the no-pay table's number (0 day, 1 hour, 2
    // absence): real name and type column.
    struct TableNames {
        const char* table;
        const char* typeColumn;
    };

    explicit NoPayRecordRows(db::Database& db);
    ~NoPayRecordRows();

    // The record's rows of the table in RID order. window: the run's loop,
    // whose employees' rows of the three tables are read at once.
    const QList<Row>& rows(int table, const TableNames& names, const QString& period, const QString& cycle,
                           const QString& empCode, const EmployeeWindow* window = nullptr);
    // The record's rows of the table (0 P_DTRXND, 1 P_DTRXNH, 2 P_DTRXAS)
    // as its caller knows the table now holds them, in RID order: rows()
    // gives them without reading while nothing writes the table, in this
    // transaction (none outside one).
    void known(int table, const QString& period, const QString& cycle, const QString& empCode, QList<Row> rows);
    // A new row of the record (frequency 0), after its others.
    void insert(int table, const TableNames& names, const QString& period, const QString& cycle, const QString& empCode,
                const QString& type, Money rate, Money amount);
    // New rows of the record (frequency 0), after its others in their
    // order, written by one statement.
    struct NewRow {
        QString type;
        Money rate, amount;
    };
    void insert(int table, const TableNames& names, const QString& period, const QString& cycle, const QString& empCode,
                const QList<NewRow>& rows);
    // The row `row`, at `at` of rows(), rated again (frequency written as a
    // double, as the pass always wrote it).
    void update(int table, const TableNames& names, const QString& period, const QString& cycle, const QString& empCode,
                const Row& row, qsizetype at, Money rate, Money frequency, Money amount);

private:
    struct Known {
        QString period, cycle, empCode;
        quint64 transaction = 0;
        quint64 seq = 0;
        bool valid = false;
        QList<Row> rows;
    };
    struct Statements {
        std::unique_ptr<db::Query> select, insert, updateByRid, updateByType;
        // Inserts of several rows at once, by their number, with the names
        // of each row's places (type, rate, amount), made once for the run.
        struct InsertRows {
            std::shared_ptr<db::Query> query;
            QList<std::array<QString, 3>> places;
        };
        QList<InsertRows> insertRows;
    };
    bool current(const Known& k, const char* table, const QString& period, const QString& cycle,
                 const QString& empCode) const;
    void wrote(Known& k, const char* table);
    Statements& statements(int table, const TableNames& names);
    // The employee's rows of every table not known yet, from the window.
    bool takeWindow(const EmployeeWindow& window, const QString& period, const QString& cycle, const QString& empCode);
    struct WindowRow {
        int table = 0;
        Row row;
    };

    db::Database& db_;
    std::array<Known, 3> known_;
    std::array<Statements, 3> statements_;
    std::unique_ptr<WindowedReader<WindowRow>> window_;
};

} // namespace velto::payrun
