#include "payengine/npl_record_rows.h"

#include "payengine/employee_window.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>

namespace velto::payrun {

namespace {

const QString kPeriod = QStringLiteral("PERIOD");
const QString kCycle = QStringLiteral("CYCLE");
const QString kEmpCode = QStringLiteral("EMPCODE");

void bindKey(db::Query& q, const QString& period, const QString& cycle, const QString& empCode)
{
    q.bind(kPeriod, period).bind(kCycle, cycle).bind(kEmpCode, empCode);
}

} // namespace

NoPayRecordRows::NoPayRecordRows(db::Database& db) : db_(db) {}

NoPayRecordRows::~NoPayRecordRows() = default;

bool NoPayRecordRows::takeWindow(const EmployeeWindow& window, const QString& period, const QString& cycle,
                                 const QString& empCode)
{
    if (!window.serves(empCode) || db_.transactionDepth() == 0 || window.startWrites == 0)
        return false;
    // Once the employee wrote rows of his own he is read alone: the window
    // holds for the employees ahead.
    for (const char* t : {"P_DTRXND", "P_DTRXNH", "P_DTRXAS"})
        if (db_.lastWriteTo(QLatin1String(t)) > window.startWrites)
            return false;
    if (!window_) {
        // The window's range of codes beside the list: a plan that reads
        // the period's rows by the range reads only the window's employees'
        // (with the list alone it may filter every employee's rows of the
        // period, and the read slows with every employee the run writes).
        QStringList parts;
        const char* const tables[3][2] = {{"P_DTRXND", "NPL_DAY_TYPE"}, {"P_DTRXNH", "NPL_HOUR_TYPE"}, {"P_DTRXAS", "ABSENT_TYPE"}};
        for (int t = 0; t < 3; ++t)
            parts << QStringLiteral("SELECT EMPCODE, %3 AS TB, RID, %2 AS T, FREQUENCY, RATE, AMOUNT FROM %1 "
                                    "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND ")
                         .arg(QLatin1String(tables[t][0]), QLatin1String(tables[t][1]))
                         .arg(t)
                  + WindowCodeRange(db_, QStringLiteral("EMPCODE")) + QStringLiteral("EMPCODE IN (:WINDOW)");
        window_ = std::make_unique<WindowedReader<WindowRow>>(
            db_, parts.join(QLatin1String(" UNION ALL ")) + QStringLiteral(" ORDER BY EMPCODE, TB, RID"),
            QStringLiteral("EMPCODE"),
            QStringList{QStringLiteral("P_DTRXND"), QStringLiteral("P_DTRXNH"), QStringLiteral("P_DTRXAS")},
            [](const db::Query& q) {
                return WindowRow{int(q.value(1).asInt()),
                                 Row{q.value(2).asInt(), q.value(3).asString(), q.value(4).asMoney(), q.value(5).asMoney(),
                                     q.value(6).asMoney()}};
            },
            // The loop writes these rows only for the employee it computes,
            // and they are his record's.
            WindowOptions{48, false, true, true});
    }
    window_->bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
    const QList<WindowRow>& rows = window_->rowsOf(window, empCode);
    const char* const names[3] = {"P_DTRXND", "P_DTRXNH", "P_DTRXAS"};
    for (int t = 0; t < 3; ++t) {
        Known& k = known_.at(t);
        if (current(k, names[t], period, cycle, empCode))
            continue;
        k.rows.clear();
        for (const WindowRow& r : rows)
            if (r.table == t)
                k.rows.append(r.row);
        k.period = period;
        k.cycle = cycle;
        k.empCode = empCode;
        k.transaction = db_.transactionSerial();
        k.seq = db_.lastWriteTo(QLatin1String(names[t]));
        k.valid = true;
    }
    return true;
}

void NoPayRecordRows::known(int table, const QString& period, const QString& cycle, const QString& empCode,
                            QList<Row> rows)
{
    static const char* const names[3] = {"P_DTRXND", "P_DTRXNH", "P_DTRXAS"};
    Known& k = known_.at(table);
    k.rows = std::move(rows);
    k.period = period;
    k.cycle = cycle;
    k.empCode = empCode;
    k.transaction = db_.transactionSerial();
    k.seq = db_.lastWriteTo(QLatin1String(names[table]));
    k.valid = db_.transactionDepth() > 0;
}

NoPayRecordRows::Statements& NoPayRecordRows::statements(int table, const TableNames& n)
{
    Statements& s = statements_.at(table);
    if (!s.select) {
        const QLatin1String t(n.table), c(n.typeColumn);
        s.select = std::make_unique<db::Query>(
            db_, QStringLiteral("SELECT RID, %2 AS T, FREQUENCY, RATE, AMOUNT FROM %1 WHERE PERIOD=:PERIOD "
                                "AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE ORDER BY RID").arg(t, c));
        s.insert = std::make_unique<db::Query>(
            db_, QStringLiteral("INSERT INTO %1 (PERIOD, CYCLE, EMPCODE, %2, FREQUENCY, RATE, AMOUNT) "
                                "VALUES (:PERIOD, :CYCLE, :EMPCODE, :TYPE, 0, :RATE, :AMOUNT)").arg(t, c));
        s.updateByRid = std::make_unique<db::Query>(
            db_, QStringLiteral("UPDATE %1 SET RATE=:RATE, FREQUENCY=:FREQ, AMOUNT=:AMOUNT WHERE RID=:RID").arg(t));
        // A row this object inserted is the only one of its type.
        s.updateByType = std::make_unique<db::Query>(
            db_, QStringLiteral("UPDATE %1 SET RATE=:RATE, FREQUENCY=:FREQ, AMOUNT=:AMOUNT WHERE PERIOD=:PERIOD "
                                "AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND %2=:TYPE").arg(t, c));
    }
    return s;
}

bool NoPayRecordRows::current(const Known& k, const char* table, const QString& period, const QString& cycle,
                              const QString& empCode) const
{
    return k.valid && db_.transactionDepth() > 0 && k.transaction == db_.transactionSerial()
        && k.seq == db_.lastWriteTo(QLatin1String(table)) && k.empCode == empCode && k.period == period
        && k.cycle == cycle;
}

void NoPayRecordRows::wrote(Known& k, const char* table)
{
    // Known still when this write was the last to the table.
    k.seq = db_.lastWriteTo(QLatin1String(table));
}

const QList<NoPayRecordRows::Row>& NoPayRecordRows::rows(int table, const TableNames& names, const QString& period,
                                                         const QString& cycle, const QString& empCode,
                                                         const EmployeeWindow* window)
{
    Known& k = known_.at(table);
    if (current(k, names.table, period, cycle, empCode))
        return k.rows;
    if (window && takeWindow(*window, period, cycle, empCode) && current(k, names.table, period, cycle, empCode))
        return k.rows;
    k.valid = false;
    k.rows.clear();
    db::Query& q = *statements(table, names).select;
    bindKey(q, period, cycle, empCode);
    for (q.open(); !q.eof(); q.next())
        k.rows.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("T")), q.money(QStringLiteral("FREQUENCY")),
                       q.money(QStringLiteral("RATE")), q.money(QStringLiteral("AMOUNT"))});
    q.close();
    k.period = period;
    k.cycle = cycle;
    k.empCode = empCode;
    k.transaction = db_.transactionSerial();
    k.seq = db_.lastWriteTo(QLatin1String(names.table));
    k.valid = db_.transactionDepth() > 0;
    return k.rows;
}

void NoPayRecordRows::insert(int table, const TableNames& names, const QString& period, const QString& cycle,
                             const QString& empCode, const QString& type, Money rate, Money amount)
{
    Known& k = known_.at(table);
    const bool known = current(k, names.table, period, cycle, empCode);
    db::Query& q = *statements(table, names).insert;
    bindKey(q, period, cycle, empCode);
    q.bind(QStringLiteral("TYPE"), type).bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("AMOUNT"), amount);
    q.exec();
    if (!known) {
        k.valid = false;
        return;
    }
    k.rows.append({0, type, Money(), rate, amount});
    wrote(k, names.table);
}

void NoPayRecordRows::insert(int table, const TableNames& names, const QString& period, const QString& cycle,
                             const QString& empCode, const QList<NewRow>& rows)
{
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        insert(table, names, period, cycle, empCode, rows.first().type, rows.first().rate, rows.first().amount);
        return;
    }
    Known& k = known_.at(table);
    const bool known = current(k, names.table, period, cycle, empCode);
    Statements& s = statements(table, names);
    if (s.insertRows.size() <= rows.size())
        s.insertRows.resize(rows.size() + 1);
    Statements::InsertRows& insert = s.insertRows[rows.size()];
    if (!insert.query) {
        QStringList values;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString n = QString::number(i);
            insert.places.append({QStringLiteral("TYPE") + n, QStringLiteral("RATE") + n, QStringLiteral("AMOUNT") + n});
            values << QStringLiteral("(:PERIOD, :CYCLE, :EMPCODE, :TYPE%1, 0, :RATE%1, :AMOUNT%1)").arg(n);
        }
        insert.query = std::make_shared<db::Query>(
            db_, QStringLiteral("INSERT INTO %1 (PERIOD, CYCLE, EMPCODE, %2, FREQUENCY, RATE, AMOUNT) VALUES ")
                         .arg(QLatin1String(names.table), QLatin1String(names.typeColumn))
                     + values.join(QLatin1String(", ")));
    }
    db::Query& q = *insert.query;
    bindKey(q, period, cycle, empCode);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const std::array<QString, 3>& at = insert.places[i];
        q.bind(at[0], rows[i].type).bind(at[1], rows[i].rate).bind(at[2], rows[i].amount);
    }
    q.exec();
    if (!known) {
        k.valid = false;
        return;
    }
    for (const NewRow& r : rows)
        k.rows.append({0, r.type, Money(), r.rate, r.amount});
    wrote(k, names.table);
}

void NoPayRecordRows::update(int table, const TableNames& names, const QString& period, const QString& cycle,
                             const QString& empCode, const Row& row, qsizetype at, Money rate, Money frequency,
                             Money amount)
{
    Known& k = known_.at(table);
    const bool known = current(k, names.table, period, cycle, empCode) && at < k.rows.size();
    Statements& s = statements(table, names);
    db::Query& q = row.rid ? *s.updateByRid : *s.updateByType;
    q.bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("FREQ"), frequency.toDouble()).bind(QStringLiteral("AMOUNT"), amount);
    if (row.rid)
        q.bind(QStringLiteral("RID"), row.rid);
    else {
        bindKey(q, period, cycle, empCode);
        q.bind(QStringLiteral("TYPE"), row.type);
    }
    q.exec();
    if (!known) {
        k.valid = false;
        return;
    }
    Row& kept = k.rows[at];
    kept.rate = rate;
    kept.frequency = Money::fromDouble(frequency.toDouble());
    kept.amount = amount;
    wrote(k, names.table);
}

} // namespace velto::payrun
