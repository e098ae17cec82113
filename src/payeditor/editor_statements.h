#pragma once
// What the pay-record editor's own files share: the tables of a record and
// how each is copied and written back, and the statements the copies go
// through. Only the editor's files include it.

#include "payeditor/pay_record_editor.h"
#include "payengine/customer_variants.h"
#include "payengine/levies.h"
#include "payrun/run_form_support.h"
#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/sql/employee_sql.h"
#include "common/values/rounding.h"
#include "common/values/text_routines.h"
#include "payrules/day_rates.h"
#include "payengine/pay_header_store.h"
#include "payengine/pay_item_store.h"
#include "common/records/pay_record_tables.h"
#include "payengine/npl_record_rows.h"
#include "payengine/pay_item_steps.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/followed_writes.h"
#include "platform/db/query.h"
#include "platform/db/row_identity.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <map>
#include <array>
#include <optional>
#include <vector>

namespace velto::payrun {


using EditorRowValues = QMap<QString, db::Value>;
using EditorRecordRows = QHash<QString, QList<EditorRowValues>>;
using EditorRecordRids = QHash<QString, QList<qint64>>;

// How the save writes each table of a record back: the header and the
// year-to-date row by the record's key; allowance, leave-pay and bank rows
// replaced as a whole; the quantity tables updated or added by their type,
// so a stored typed row that is no longer in the copy stays.
enum class EditorWrite { ByKey, Replace, ByType };

struct EditorTable {
    QString name;
    QString typeKey;
    EditorWrite write;
    db::RowKey rowKey;   // what tells the table's rows of a record apart
};

// The record's tables in the order the save writes them: those the
// catalogue gives the pay record, so the editor copies, saves and deletes
// what the run writes. The bank allotment rows are among them: a deleted
// record takes them along, or the bank file would pay them.
inline const std::vector<EditorTable>& editorTables()
{
    static const std::vector<EditorTable> tables = [] {
        std::vector<EditorTable> out;
        for (const common::RecordTable& t : common::PayRecordTables()) {
            EditorWrite write = EditorWrite::Replace;
            if (t.kind == common::RecordTableKind::Header || t.kind == common::RecordTableKind::Companion)
                write = EditorWrite::ByKey;
            else if (t.kind == common::RecordTableKind::Detail && !t.typeColumn.isEmpty())
                write = EditorWrite::ByType;
            out.push_back({t.name, t.typeColumn, write, common::RecordRowKey(t)});
        }
        return out;
    }();
    return tables;
}

inline QString editorQ(const char* text) { return QString::fromLatin1(text); }

// The record's tables that hold rows for few employees (shifts, overtime,
// rest days, bank allotments): a load copies them together and reads rows
// only of those that had some.
inline bool editorSeldomFilled(const QString& table)
{
    for (const char* name : {"P_DTRXSF", "P_DTRXOT", "P_DTRXRD", "BANKTRX"})
        if (table == QLatin1String(name))
            return true;
    return false;
}

inline QString editorTemp(const QString& table) { return QLatin1Char('#') + table; }

inline const char* editorDetailTable(DetailKind kind)
{
    switch (kind) {
    case DetailKind::NplDay: return "P_DTRXND";
    case DetailKind::NplHour: return "P_DTRXNH";
    case DetailKind::Absent: return "P_DTRXAS";
    case DetailKind::Overtime: return "P_DTRXOT";
    case DetailKind::Shift: return "P_DTRXSF";
    case DetailKind::RestDay: return "P_DTRXRD";
    }
    return "P_DTRXND";
}

inline const char* editorQuantityColumn(DetailKind kind)
{
    switch (kind) {
    case DetailKind::Overtime: return "OTHRS";
    case DetailKind::Shift: return "SHIFT_NO";
    default: return "FREQUENCY";
    }
}

// Columns the copies carry: the surrogate key and self-numbering columns
// are each table's own.
inline bool editorCopiedColumn(const db::ColumnInfo& c) { return c.name != QLatin1String("RID") && c.type != '+'; }

inline QString editorAmountText(const db::Value& v) { return v.isNull() ? editorQ("0.00") : v.asMoney().toString(2); }

// PostgreSQL: the column a read of the stored rows adds for the transaction
// that last wrote each row (xmin), which no table of the record has.
constexpr char kEditorVersionColumn[] = "EDITOR_ROW_VERSION";

// One stored row's version as the record's versions list it: the table's
// place among the record's tables, the row id and the writing transaction.
// Appended to the list in place: a load lists every row of the record.
inline void appendEditorVersionEntry(QString& out, int table, qint64 rid, const QString& version)
{
    char digits[48];
    char* end = std::to_chars(digits, digits + 20, table).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 21, rid).ptr;
    *end++ = ':';
    out.append(QLatin1StringView(digits, end - digits)).append(version).append(QLatin1Char(';'));
}

// On PostgreSQL a working copy's rows carry the ids of the stored rows they
// were copied from, of which the copy's own numbering knows nothing: a row
// added to it takes the id after the copy's highest, as SQLite numbers it,
// so that it neither meets a copied row's id nor comes before those rows.
inline bool editorNumbersAfterHighest(const db::Database& db, const QString& table)
{
    return db.engine() == db::Engine::PostgreSQL && table.startsWith(QLatin1Char('#'));
}

inline QString editorNextRid(const QString& table) { return QStringLiteral("(SELECT COALESCE(MAX([RID]), 0) + 1 FROM %1)").arg(table); }

// The generic insert: the row's columns the table has.
inline void editorInsertRowAsGiven(db::Database& db, const QString& table, const EditorRowValues& row)
{
    QStringList cols, params;
    if (editorNumbersAfterHighest(db, table)) {
        cols << editorQ("[RID]");
        params << editorNextRid(table);
    }
    int n = 0;
    for (const db::ColumnInfo& c : db.columnInfo(table)) {
        if (!editorCopiedColumn(c) || !row.contains(c.name))
            continue;
        cols << QLatin1Char('[') + c.name + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(n++);
    }
    db::Query q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(editorQ(", ")), params.join(editorQ(", "))));
    int i = 0;
    for (const db::ColumnInfo& c : db.columnInfo(table)) {
        if (!editorCopiedColumn(c) || !row.contains(c.name))
            continue;
        q.bind(QStringLiteral("p%1").arg(i++), row.value(c.name));
    }
    q.exec();
}

// The generic update: the rows matching the key columns get every carried
// column of the row; the number of rows changed.
inline int editorUpdateRowsAsGiven(db::Database& db, const QString& table, const EditorRowValues& row, const QStringList& keyColumns)
{
    QStringList sets;
    QList<db::Value> values;
    for (const db::ColumnInfo& c : db.columnInfo(table)) {
        if (!editorCopiedColumn(c) || !row.contains(c.name) || keyColumns.contains(c.name))
            continue;
        sets << QStringLiteral("[%1]=:p%2").arg(c.name).arg(values.size());
        values << row.value(c.name);
    }
    QStringList where;
    for (const QString& k : keyColumns) {
        where << QStringLiteral("[%1]=:k%2").arg(k).arg(where.size());
    }
    db::Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(editorQ(", ")), where.join(editorQ(" AND "))));
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), values[i]);
    for (int i = 0; i < keyColumns.size(); ++i)
        q.bind(QStringLiteral("k%1").arg(i), row.value(keyColumns[i]));
    q.exec();
    return q.rowsAffected();
}

// Two column names alike. The editor's rows take their column names from
// one pool (see EditorStatements::intern), so that names alike mostly share
// their text, which is then not compared.
inline bool editorSameName(const QString& a, const QString& b)
{
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

// Two reads of a record hold the same rows in the same order, each value
// of the same kind and equal.
inline bool editorSameRows(const QList<EditorRowValues>& a, const QList<EditorRowValues>& b)
{
    if (a.size() != b.size())
        return false;
    // Rows taken as read share what was read: the same data is alike
    // without its values being compared.
    if (a.isSharedWith(b))
        return true;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].isSharedWith(b[i]))
            continue;
        if (a[i].size() != b[i].size())
            return false;
        for (auto x = a[i].cbegin(), y = b[i].cbegin(); x != a[i].cend(); ++x, ++y)
            if (!editorSameName(x.key(), y.key()) || !db::SameStoredValue(x.value(), y.value()))
                return false;
    }
    return true;
}

// Two rows of the same columns.
inline bool editorSameColumns(const EditorRowValues& a, const EditorRowValues& b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y)
        if (!editorSameName(x.key(), y.key()))
            return false;
    return true;
}



// The statements the editor copies a record's rows with, prepared once per
// table for the editor's session: a load, a recalculation and a save each
// read and write every table of the record, and the tables' many columns
// make the statements' text and preparation dearer than their work.
class EditorStatements {
    struct Table;
    struct Layout;

public:
    explicit EditorStatements(db::Database& db)
        : db_(db)
    {
    }

    // Every row of a table that belongs to the record, without the
    // surrogate key.
    // A working copy (a "#" table of the editor's own connection) read
    // again with nothing written to it since is given from the last read:
    // no other connection writes it.
    // forUpdate: the rows are locked for the transaction (PostgreSQL).
    QList<EditorRowValues> read(const QString& table, const QString& period, const QString& cycle, const QString& emp,
                                QList<qint64>* rids = nullptr, bool forUpdate = false)
    {
        ReadRequest r{table, forUpdate};
        readTogether({&r}, period, cycle, emp);
        if (rids)
            *rids = r.rids;
        return r.rows;
    }

    // One table's rows of the record, as read() gives them.
    struct ReadRequest {
        QString table;
        bool forUpdate = false;
        QList<EditorRowValues> rows;
        QList<qint64> rids;
        // The rows the table is thought to hold (a copy as last written):
        // read alike, they are taken as they are instead of being built
        // again value by value.
        const QList<EditorRowValues>* expected = nullptr;
        // PostgreSQL, a stored table: each row's version (xmin) is read
        // with it, into versions.
        bool withVersions = false;
        QStringList versions;
    };
    // Several tables' rows read together, in the order given (a header to
    // lock comes first), with other reading queries after them: on
    // PostgreSQL one exchange for all.
    // commitFirst: the transaction is committed before the reads (on
    // PostgreSQL in their exchange).
    void readTogether(const std::vector<ReadRequest*>& requests, const QString& period, const QString& cycle,
                      const QString& emp, const std::vector<db::Query*>& extra = {}, db::Transaction* commitFirst = nullptr)
    {
        std::vector<db::Query*> queries;
        std::vector<ReadRequest*> reading;
        for (ReadRequest* r : requests) {
            Table& t = of(r->table);
            const bool own = r->table.startsWith(QLatin1Char('#'));
            if (own && t.empty && t.emptySeq == db_.lastChangeOf(t.realName)) {
                r->rows.clear();
                r->rids.clear();
                continue;
            }
            if (own && t.held && t.heldSeq == db_.lastChangeOf(t.realName) && t.heldPeriod == period && t.heldCycle == cycle
                && t.heldEmp == emp) {
                r->rows = t.heldRows;
                r->rids = t.heldRids;
                continue;
            }
            queries.push_back(&selectOf(*r, period, cycle, emp));
            reading.push_back(r);
        }
        queries.insert(queries.end(), extra.begin(), extra.end());
        if (commitFirst)
            commitFirst->commitWith(queries);
        else
            db::Query::openTogether(queries);
        for (size_t i = 0; i < reading.size(); ++i)
            collect(*reading[i], *queries[i], period, cycle, emp);
    }

    // The reads of readTogether sent with the connection's next exchange
    // (PostgreSQL, inside a transaction: see Query::openAhead), in the
    // order given, with the extra queries after them; takeAhead() collects
    // them once that exchange was made (on SQLite it reads them then).
    void readAhead(const std::vector<ReadRequest*>& requests, const QString& period, const QString& cycle, const QString& emp,
                   const std::vector<db::Query*>& extra = {})
    {
        for (ReadRequest* r : requests)
            selectOf(*r, period, cycle, emp).openAhead();
        for (db::Query* q : extra)
            q->openAhead();
    }
    void takeAhead(const std::vector<ReadRequest*>& requests, const QString& period, const QString& cycle, const QString& emp,
                   const std::vector<db::Query*>& extra = {})
    {
        for (ReadRequest* r : requests) {
            db::Query& select = *statementOf(of(r->table), *r);
            select.takeAhead();
            collect(*r, select, period, cycle, emp);
        }
        for (db::Query* q : extra)
            q->takeAhead();
    }

private:
    // The request's statement, bound to the record.
    db::Query& selectOf(const ReadRequest& r, const QString& period, const QString& cycle, const QString& emp)
    {
        Table& t = of(r.table);
        std::unique_ptr<db::Query>& select = statementOf(t, r);
        if (!select)
            select = std::make_unique<db::Query>(
                db_, QStringLiteral("SELECT *%1 FROM %2 WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY RID%3")
                         .arg(r.withVersions ? QStringLiteral(", CAST(xmin AS TEXT) AS %1").arg(editorQ(kEditorVersionColumn))
                                             : QString(),
                              r.table, r.forUpdate ? editorQ(" FOR UPDATE") : QString()));
        select->bind(editorQ("P"), period).bind(editorQ("C"), cycle).bind(editorQ("E"), emp);
        return *select;
    }

    static std::unique_ptr<db::Query>& statementOf(Table& t, const ReadRequest& r)
    {
        return r.withVersions ? t.versionedSelect : r.forUpdate ? t.lockingSelect : t.select;
    }

    void collect(ReadRequest& r, db::Query& q, const QString& period, const QString& cycle, const QString& emp)
    {
        Table& t = of(r.table);
        const bool own = r.table.startsWith(QLatin1Char('#'));
        Layout& l = t.layouts[&q];
        if (l.order.empty()) {
            // The columns in the order of their names, so that each row's
            // map is built by appending at its end.
            const QStringList names = q.columnNames();
            for (int i = 0; i < names.size(); ++i) {
                const QString name = intern(names[i].toUpper());
                if (name == QLatin1String("RID"))
                    l.ridColumn = i;
                else if (name == QLatin1String(kEditorVersionColumn))
                    l.versionColumn = i;
                else
                    l.order.emplace_back(name, i);
            }
            std::sort(l.order.begin(), l.order.end());
        }
        QList<EditorRowValues> out;
        QList<qint64> readRids;
        const int versionColumn = r.withVersions ? l.versionColumn : -1;
        r.versions.clear();
        // A working copy is thought to hold what was last written to it.
        const QList<EditorRowValues>* expected = r.expected ? r.expected : own && t.written ? &t.writtenRows : nullptr;
        qsizetype alike = 0;   // rows read so far that are the expected ones
        bool matching = expected != nullptr;
        for (; !q.eof(); q.next()) {
            if (l.ridColumn >= 0)
                readRids << q.value(l.ridColumn).asInt();
            if (versionColumn >= 0)
                r.versions << q.value(versionColumn).asString();
            if (matching) {
                if (alike < expected->size() && sameRow(l, q, expected->at(alike))) {
                    ++alike;
                    continue;
                }
                matching = false;
                out = expected->mid(0, alike);
            }
            // A row is the table's first row built copied, its columns in
            // place, and given this row's values: the copy neither compares
            // nor places a column.
            EditorRowValues row;
            if (l.shape.size() == qsizetype(l.order.size())) {
                row = l.shape;
                auto cell = row.begin();
                for (const auto& [name, index] : l.order) {
                    cell.value() = q.value(index);
                    ++cell;
                }
            } else {
                for (const auto& [name, index] : l.order)
                    row.insert(row.cend(), name, q.value(index));
                l.shape = row;
            }
            out << row;
        }
        q.close();
        if (matching)
            out = alike == expected->size() ? *expected : expected->mid(0, alike);
        if (own) {
            t.held = true;
            t.heldWhole = false;
            t.heldSeq = db_.lastChangeOf(t.realName);
            t.heldPeriod = period;
            t.heldCycle = cycle;
            t.heldEmp = emp;
            t.heldRows = out;
            t.heldRids = readRids;
        }
        r.rows = out;
        r.rids = readRids;
    }

    // The query's row holds the row's columns and values, of the same
    // kinds.
    static bool sameRow(const Layout& l, const db::Query& q, const EditorRowValues& row)
    {
        if (qsizetype(l.order.size()) != row.size())
            return false;
        auto it = row.cbegin();
        for (const auto& [name, index] : l.order) {
            if (!editorSameName(it.key(), name))
                return false;
            if (!db::SameStoredValue(q.value(index), it.value()))
                return false;
            ++it;
        }
        return true;
    }

public:
    void insert(const QString& table, const EditorRowValues& row)
    {
        Table& t = of(table);
        if (!hasAll(t, row)) {
            editorInsertRowAsGiven(db_, table, row);
            return;
        }
        if (!t.insert) {
            QStringList cols, params;
            if (editorNumbersAfterHighest(db_, table)) {
                cols << editorQ("[RID]");
                params << editorNextRid(table);
            }
            for (int i = 0; i < t.columns.size(); ++i) {
                cols << QLatin1Char('[') + t.columns[i] + QLatin1Char(']');
                params << QLatin1Char(':') + t.params[i];
            }
            t.insert = std::make_unique<db::Query>(
                db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(editorQ(", ")), params.join(editorQ(", "))));
        }
        for (int i = 0; i < t.columns.size(); ++i)
            t.insert->bind(t.params[i], row.value(t.columns[i]));
        t.insert->exec();
    }

    // The rows matching the key columns get every carried column of the
    // row; the number of rows changed.
    // count false: the write may wait in the connection's queue, and -1
    // is returned.
    int update(const QString& table, const EditorRowValues& row, const QStringList& keyColumns, bool count = true)
    {
        Table& t = of(table);
        if (!hasAll(t, row) || std::any_of(keyColumns.cbegin(), keyColumns.cend(), [&](const QString& k) { return !row.contains(k); }))
            return editorUpdateRowsAsGiven(db_, table, row, keyColumns);
        QStringList columns;
        for (const QString& c : std::as_const(t.columns))
            if (!keyColumns.contains(c))
                columns << c;
        QList<db::Value> keyValues;
        for (const QString& k : keyColumns)
            keyValues << row.value(k);
        return updateColumns(table, row, columns, keyColumns, keyValues, count);
    }

    // PostgreSQL: the row written over the table's row of the same key
    // (the columns of a unique index of the table), or added when there is
    // none, by one statement that needs no read first; it waits in the
    // connection's queue.
    void upsert(const QString& table, const EditorRowValues& row, const QStringList& keyColumns)
    {
        Table& t = of(table);
        if (!t.upsert) {
            QStringList cols, params, sets, keys;
            for (int i = 0; i < t.columns.size(); ++i) {
                cols << QLatin1Char('[') + t.columns[i] + QLatin1Char(']');
                params << QLatin1Char(':') + t.params[i];
                if (!keyColumns.contains(t.columns[i]))
                    sets << QStringLiteral("[%1]=EXCLUDED.[%1]").arg(t.columns[i]);
            }
            for (const QString& k : keyColumns)
                keys << QLatin1Char('[') + k + QLatin1Char(']');
            t.upsert = std::make_unique<db::Query>(
                db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5")
                         .arg(table, cols.join(editorQ(", ")), params.join(editorQ(", ")), keys.join(editorQ(", ")),
                              sets.join(editorQ(", "))));
        }
        for (int i = 0; i < t.columns.size(); ++i)
            t.upsert->bind(t.params[i], row.value(t.columns[i]));
        t.upsert->exec();
    }

    // A column of the table numbers its rows itself: rows written are not
    // the rows read back.
    bool autoNumbered(const QString& table) { return of(table).autoNumbered; }

    // A read of the working copy gives its rows back as a read of its stored
    // table gives them (the copy's columns are declared as the table's).
    bool readsBack(const QString& temp) { return of(temp).readsBack; }

    // The columns of now that the table carries whose value was lacks or
    // holds otherwise: what an update of the row as was has it must write.
    QStringList changedColumns(const QString& table, const EditorRowValues& now, const EditorRowValues& was)
    {
        if (now.isSharedWith(was))
            return {};
        Table& t = of(table);
        return db::ChangedColumns(now, was, [&](const QString& column) { return t.carried.contains(column); });
    }

    // Whether rows written over the old ones in place, one by one, could
    // meet in a unique index a row not yet written (rows that trade their
    // keys): a row's new key is another row's old one. Such a table is
    // written whole instead.
    bool keysMayMeet(const QString& table, const QList<EditorRowValues>& rows, const QList<EditorRowValues>& old)
    {
        Table& t = of(table);
        for (const QStringList& index : std::as_const(t.uniqueIndexes)) {
            const db::RowKey key(index);
            const auto keyOf = [&](const EditorRowValues& row) { return key.of(row); };
            QHash<QString, qsizetype> oldKeys;
            for (qsizetype j = 0; j < old.size(); ++j)
                oldKeys.insert(keyOf(old[j]), j);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const auto it = oldKeys.constFind(keyOf(rows[i]));
                if (it != oldKeys.cend() && *it != i)
                    return true;
            }
        }
        return false;
    }

    // Only the given columns of the rows matching the key columns (bound
    // with keyValues) get the row's values; the number of rows changed, or
    // -1 when count is false and the write waits in the queue.
    // issued: the statement that was run, whose row count a caller reads
    // once it came.
    int updateColumns(const QString& table, const EditorRowValues& row, const QStringList& columns,
                      const QStringList& keyColumns, const QList<db::Value>& keyValues, bool count,
                      db::Query** issued = nullptr)
    {
        Table& t = of(table);
        const QString name = columns.join(QLatin1Char(';')) + QLatin1Char('|') + keyColumns.join(QLatin1Char(';'));
        auto it = t.partial.find(name);
        if (it == t.partial.end()) {
            // Edits of a session change a few sets of columns; past a
            // bound the kept statements start again.
            if (t.partial.size() >= 64)
                t.partial.clear();
            QStringList sets, where;
            for (int i = 0; i < columns.size(); ++i)
                sets << QStringLiteral("[%1]=:V%2").arg(columns[i]).arg(i);
            for (int i = 0; i < keyColumns.size(); ++i)
                where << QStringLiteral("[%1]=:K%2").arg(keyColumns[i]).arg(i);
            Table::Partial p;
            p.query = std::make_unique<db::Query>(
                db_, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(editorQ(", ")), where.join(editorQ(" AND "))));
            for (int i = 0; i < columns.size(); ++i)
                p.valueNames << QStringLiteral("V%1").arg(i);
            for (int i = 0; i < keyColumns.size(); ++i)
                p.keyNames << QStringLiteral("K%1").arg(i);
            it = t.partial.emplace(name, std::move(p)).first;
        }
        Table::Partial& p = it->second;
        for (int i = 0; i < columns.size(); ++i)
            p.query->bind(p.valueNames[i], row.value(columns[i]));
        for (int i = 0; i < keyColumns.size(); ++i)
            p.query->bind(p.keyNames[i], keyValues[i]);
        p.query->exec();
        if (issued)
            *issued = p.query.get();
        return count ? p.query->rowsAffected() : -1;
    }

    // One row of the record by its row id; the number of rows deleted, or
    // -1 when count is false and the write waits in the queue.
    int removeRow(const QString& table, qint64 rid, const QString& period, const QString& cycle, const QString& emp,
                  bool count, db::Query** issued = nullptr)
    {
        Table& t = of(table);
        if (!t.removeRow)
            t.removeRow = std::make_unique<db::Query>(
                db_, QStringLiteral("DELETE FROM %1 WHERE RID=:R AND PERIOD=:P AND CYCLE=:C AND EMPCODE=:E").arg(table));
        t.removeRow->bind(editorQ("R"), rid).bind(editorQ("P"), period).bind(editorQ("C"), cycle).bind(editorQ("E"), emp);
        t.removeRow->exec();
        if (issued)
            *issued = t.removeRow.get();
        return count ? t.removeRow->rowsAffected() : -1;
    }

    // A working copy ("#" table) filled anew: emptied first, unless it was
    // left empty with nothing written to it since (most of a record's
    // tables have no rows).
    // A copy whose rows are known from its last read, as many as the new
    // ones and of the same columns, has its rows rewritten where they are,
    // only in the columns that differ: a wide row of one record written
    // over another's, or (sameRecord) the record's rows computed again.
    // Rows of another record each differ in most columns, and several of
    // them cost less deleted and added again.
    // The rows are as a read of a table of the copy's columns gives them
    // (the stored record's, or the copy's own): where the copy's columns are
    // declared as the stored table's, a read of the copy would give them
    // back alike, and the rows are held as that read's when their row ids
    // are known (rewritten where they were, or numbered by the insert).
    void fill(const QString& table, const QList<EditorRowValues>& rows, bool sameRecord = false)
    {
        Table& t = of(table);
        t.written = true;
        t.writtenRows = rows;
        const bool wasHeld = t.held && t.heldSeq == db_.lastChangeOf(t.realName);
        const bool wasWhole = wasHeld && t.heldWhole;
        const QList<qint64> heldRids = t.heldRids;
        const std::array<QString, 3> heldKey{t.heldPeriod, t.heldCycle, t.heldEmp};
        if ((rows.size() == 1 || (sameRecord && !rows.isEmpty())) && rewriteInPlace(t, table, rows)) {
            // The rows written over the held ones are all the copy's rows of
            // their key when they keep the held rows' key (only those had
            // it), or when the held rows were the whole copy.
            const std::optional<std::array<QString, 3>> key = heldKeyOf(t, rows);
            if (wasHeld && key && (*key == heldKey || wasWhole))
                hold(t, rows, heldRids, *key, wasWhole);
            return;
        }
        if (!(t.empty && t.emptySeq == db_.lastChangeOf(t.realName)))
            db::Query::write(db_, QStringLiteral("DELETE FROM %1").arg(table));
        QList<qint64> rids;
        const bool numbered = db_.hasLastInsertRid();
        for (const EditorRowValues& row : rows) {
            insert(table, row);
            if (numbered)
                rids << db_.backend().lastInsertRid();
        }
        t.empty = rows.isEmpty();
        t.emptySeq = db_.lastChangeOf(t.realName);
        if (numbered && !rows.isEmpty())
            if (const std::optional<std::array<QString, 3>> key = heldKeyOf(t, rows))
                hold(t, rows, rids, *key, true);
    }

    // The connection's count of changes to the table (see lastChangeOf).
    quint64 lastChange(const QString& table) { return db_.lastChangeOf(of(table).realName); }

    // SQLite's mark of the commits other connections made to the database
    // file (it moves with each of them, never with this connection's own);
    // read inside a transaction, it holds for what that transaction reads.
    // Nothing on PostgreSQL.
    std::optional<qint64> othersCommits()
    {
        if (db_.engine() != db::Engine::SQLite)
            return std::nullopt;
        if (!dataVersion_)
            dataVersion_ = std::make_unique<db::Query>(db_, editorQ("SELECT data_version FROM pragma_data_version"));
        dataVersion_->open();
        const qint64 mark = dataVersion_->value(0).asInt();
        dataVersion_->close();
        return mark;
    }

    // One column of a held row of a working copy written by its row id
    // with a money value: the held row takes the value where a read would
    // give it back alike (the column reads as money and keeps its cents);
    // otherwise the next read reads the copy. changeBefore: the table's
    // lastChangeOf before the write.
    // written: the write's outcome, when it was sent ahead of the next
    // exchange.
    void wroteMoney(const QString& table, quint64 changeBefore, qint64 rid, const QString& column, Money value,
                    std::shared_ptr<const db::AheadWrite> written = {})
    {
        Table& t = of(table);
        if (!t.held || t.heldSeq != changeBefore || value.raw() % 100 != 0)
            return;
        const qsizetype i = t.heldRids.indexOf(rid);
        if (i < 0)
            return;
        const auto info = std::find_if(t.info.cbegin(), t.info.cend(), [&](const db::ColumnInfo& c) { return c.name == column; });
        const auto cell = t.heldRows.at(i).constFind(column);
        if (info == t.info.cend() || !(info->type == '$' || (info->type == 'N' && info->decimals >= 2))
            || cell == t.heldRows.at(i).cend() || cell->kind() != db::Value::Kind::Money)
            return;
        t.heldRows[i].insert(column, db::Value(value));
        t.heldSeq = db_.lastChangeOf(t.realName);
        if (written && !written->told)
            t.aheadWrite = std::move(written);
    }

    // A working copy filled anew with the record's rows of its stored table
    // as they have just been read in the same transaction (rows, under the
    // stored row ids rids): the engine copies them under those ids, and the
    // copy then holds them as read without their many values being bound
    // again one by one. False (nothing done) where a read of the copy would
    // not give the rows back alike; fill() then writes them.
    bool copyAsRead(const QString& temp, const QString& stored, const QList<EditorRowValues>& rows,
                    const QList<qint64>& rids, const std::array<QString, 3>& key)
    {
        Table& t = of(temp);
        if (!t.readsBack || t.autoNumbered || rids.size() != rows.size())
            return false;
        if (!rows.isEmpty() && heldKeyOf(t, rows) != key)
            return false;
        t.written = true;
        t.writtenRows = rows;
        if (!(t.empty && t.emptySeq == db_.lastChangeOf(t.realName))) {
            if (!t.clear)
                t.clear = std::make_unique<db::Query>(db_, QStringLiteral("DELETE FROM %1").arg(temp));
            t.clear->exec();
        }
        if (!rows.isEmpty()) {
            if (!t.copyAsRead) {
                QStringList cols;
                for (const QString& column : std::as_const(t.columns))
                    cols << QLatin1Char('[') + column + QLatin1Char(']');
                const QString list = cols.join(editorQ(", "));
                t.copyAsRead = std::make_unique<db::Query>(
                    db_, QStringLiteral("INSERT INTO %1 ([RID], %2) SELECT [RID], %2 FROM %3 WHERE PERIOD=:P AND CYCLE=:C AND "
                                        "EMPCODE=:E")
                             .arg(temp, list, stored));
            }
            t.copyAsRead->bind(editorQ("P"), key[0]).bind(editorQ("C"), key[1]).bind(editorQ("E"), key[2]);
            t.copyAsRead->exec();
        }
        t.empty = rows.isEmpty();
        t.emptySeq = db_.lastChangeOf(t.realName);
        if (!rows.isEmpty())
            hold(t, rows, rids, key, true);
        return true;
    }

    // How copyAhead() copies a table.
    enum class CopyKind {
        None,    // not at all: the caller reads the stored rows and copies them (copyAsRead, fill)
        AsRead,  // under the stored ids: the rows given back are the stored rows as read
        Own,     // under the copy's own numbering: the stored rows are given back (takeStoredCopied)
    };

    // PostgreSQL: an empty working copy (see clearAhead) filled with the
    // record's rows of its stored table by one statement that gives back
    // the rows it wrote,
    // which a read of the copy would give: the copy is not read back. Where
    // the copy's columns are declared as the stored table's and none
    // numbers itself, the rows keep their stored ids and are the stored rows
    // as that statement read them, so one answer serves as both and the
    // stored table is not read a second time (AsRead); otherwise the copy
    // numbers its rows itself (Own). The statement goes with the
    // connection's next exchange; takeCopy() collects its rows.
    // SQLite has no exchange to spare, and its rows given back cost more
    // than a read: the stored rows read first tell which tables need a copy
    // at all (None).
    // The rows an AsRead copy gives back carry each stored row's version
    // (xmin, as the record's versions list it): read by the statement that
    // read the rows, it is theirs exactly, and the load needs no read of
    // the versions apart.
    CopyKind copyAhead(const QString& temp, const QString& stored, const std::array<QString, 3>& key)
    {
        if (db_.engine() != db::Engine::PostgreSQL)
            return CopyKind::None;
        Table& t = of(temp);
        const bool asRead = t.readsBack && !t.autoNumbered;
        t.written = false;
        t.writtenRows.clear();
        t.held = false;
        if (!t.copy) {
            // The columns both tables have; the copy's others keep their
            // defaults.
            QSet<QString> storedColumns;
            for (const db::ColumnInfo& info : db_.columnInfo(stored))
                storedColumns.insert(info.name);
            QStringList cols;
            if (asRead)
                cols << editorQ("[RID]");
            for (const QString& column : std::as_const(t.columns))
                if (storedColumns.contains(column))
                    cols << QLatin1Char('[') + column + QLatin1Char(']');
            const QString list = cols.join(editorQ(", "));
            const QString where = editorQ("PERIOD=:P AND CYCLE=:C AND EMPCODE=:E");
            if (asRead)
                // The stored rows read once, with their versions, copied and
                // given back: the copy's rows are those rows (its columns are
                // declared as the stored table's). The insert runs to its
                // end whatever the statement reads.
                t.copy = std::make_unique<db::Query>(
                    db_, QStringLiteral("WITH S AS MATERIALIZED (SELECT %1, CAST(xmin AS TEXT) AS %2 FROM %3 WHERE %4), "
                                        "I AS (INSERT INTO %5 (%1) SELECT %1 FROM S ORDER BY [RID]) "
                                        "SELECT * FROM S ORDER BY [RID]")
                             .arg(list, editorQ(kEditorVersionColumn), stored, where, temp));
            else
                // The copy numbers its rows itself: the statement gives back
                // the stored rows it copied, with their versions, and the
                // copy's rows are known only when there are none.
                t.copy = std::make_unique<db::Query>(
                    db_, QStringLiteral("WITH S AS MATERIALIZED (SELECT *, CAST(xmin AS TEXT) AS %1 FROM %2 WHERE %3), "
                                        "I AS (INSERT INTO %4 (%5) SELECT %5 FROM S ORDER BY [RID]) "
                                        "SELECT * FROM S ORDER BY [RID]")
                             .arg(editorQ(kEditorVersionColumn), stored, where, temp, list));
        }
        t.copy->bind(editorQ("P"), key[0]).bind(editorQ("C"), key[1]).bind(editorQ("E"), key[2]);
        t.copy->openAhead();
        // Written from now on, whenever the statement runs.
        db_.noteWrite(t.realName);
        return asRead ? CopyKind::AsRead : CopyKind::Own;
    }

    // copyAhead() would copy the table under the stored ids (AsRead).
    bool copiesAsRead(const QString& temp)
    {
        const Table& t = of(temp);
        return db_.engine() == db::Engine::PostgreSQL && t.readsBack && !t.autoNumbered;
    }

    // PostgreSQL: empty working copies (see clearAhead) that a record
    // seldom has rows for (each one copiesAsRead()), every one filled with
    // the record's stored rows under their ids, by one statement that gives
    // back no rows, only each table's row ids with their versions; it goes
    // with the connection's next exchange. takeSeldom() collects it.
    void copySeldomAhead(const std::vector<std::pair<QString, QString>>& tables, const std::array<QString, 3>& key)
    {
        seldom_ = nullptr;
        QString name;
        for (const auto& [stored, temp] : tables)
            name += temp + QLatin1Char(';');
        std::unique_ptr<db::Query>& q = seldomCopies_[name];
        if (!q) {
            // Each select and insert runs to its end whatever the
            // statement reads. (A delete of the copy's rows in the same
            // statement would not make room for the insert: a unique index
            // still meets the rows it deletes.)
            QStringList parts, answers;
            for (size_t i = 0; i < tables.size(); ++i) {
                const auto& [stored, temp] = tables[i];
                QStringList cols{editorQ("[RID]")};
                for (const QString& column : std::as_const(of(temp).columns))
                    cols << QLatin1Char('[') + column + QLatin1Char(']');
                const QString list = cols.join(editorQ(", "));
                parts << QStringLiteral("S%1 AS MATERIALIZED (SELECT %3, CAST(xmin AS TEXT) AS V "
                                        "FROM %4 WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E), "
                                        "I%1 AS (INSERT INTO %2 (%3) SELECT %3 FROM S%1 ORDER BY [RID])")
                             .arg(i)
                             .arg(temp, list, stored);
                answers << QStringLiteral("(SELECT string_agg(CAST([RID] AS TEXT) || ':' || V, ',' ORDER BY [RID]) FROM S%1)").arg(i);
            }
            q = std::make_unique<db::Query>(
                db_, QStringLiteral("WITH %1 SELECT %2").arg(parts.join(editorQ(", ")), answers.join(editorQ(", "))));
        }
        q->bind(editorQ("P"), key[0]).bind(editorQ("C"), key[1]).bind(editorQ("E"), key[2]);
        q->openAhead();
        for (const auto& [stored, temp] : tables) {
            Table& t = of(temp);
            t.written = false;
            t.writtenRows.clear();
            t.held = false;
            // Written from now on, whenever the statement runs.
            db_.noteWrite(t.realName);
        }
        seldom_ = q.get();
    }

    // The copies copySeldomAhead() filled (requests: the working copies, in
    // its order), each given its stored rows' ids and versions; the copies
    // that took none hold none. Returned: the places of those that took
    // rows, whose rows are still to be read (from the copy, which holds
    // them as read).
    std::vector<size_t> takeSeldom(const std::vector<ReadRequest*>& requests)
    {
        std::vector<size_t> toRead;
        db::Query* q = std::exchange(seldom_, nullptr);
        if (!q)
            return toRead;
        q->takeAhead();
        for (size_t i = 0; i < requests.size(); ++i) {
            ReadRequest& r = *requests[i];
            Table& t = of(r.table);
            const db::Value ids = q->value(int(i));
            r.rows.clear();
            r.rids.clear();
            r.versions.clear();
            db_.noteWrite(t.realName);
            if (ids.isNull()) {
                t.written = true;
                t.writtenRows.clear();
                t.empty = true;
                t.emptySeq = db_.lastChangeOf(t.realName);
                continue;
            }
            for (const QString& entry : ids.asString().split(QLatin1Char(','))) {
                const qsizetype colon = entry.indexOf(QLatin1Char(':'));
                r.rids << entry.left(colon).toLongLong();
                r.versions << entry.mid(colon + 1);
            }
            t.empty = false;
            toRead.push_back(i);
        }
        q->close();
        return toRead;
    }

    // The rows a copy of copySeldomAhead() took, as read back from it after
    // takeSeldom(): the copy holds them, and them alone (as after takeCopy).
    void copiedSeldom(const ReadRequest& r, const std::array<QString, 3>& key)
    {
        heldAsCopied(of(r.table), r, key);
    }

    // The copy may hold rows: a load empties it before it copies.
    bool mayHoldRows(const QString& temp)
    {
        Table& t = of(temp);
        return !(t.empty && t.emptySeq == db_.lastChangeOf(t.realName));
    }

    // Working copies emptied before the copies' statements that follow:
    // on PostgreSQL several by one statement, sent with the next exchange
    // (takeCleared() collects its answer); elsewhere one by one.
    void clearAhead(const QStringList& temps)
    {
        cleared_ = nullptr;
        if (temps.isEmpty())
            return;
        if (db_.engine() != db::Engine::PostgreSQL || temps.size() == 1) {
            for (const QString& temp : temps) {
                Table& t = of(temp);
                if (!t.clear)
                    t.clear = std::make_unique<db::Query>(db_, QStringLiteral("DELETE FROM %1").arg(temp));
                t.clear->exec();
            }
            return;
        }
        const QString name = temps.join(QLatin1Char(';'));
        std::unique_ptr<db::Query>& q = clears_[name];
        if (!q) {
            // Each delete runs to its end whatever the statement reads; the
            // one row read is its answer.
            QStringList parts;
            for (qsizetype i = 0; i < temps.size(); ++i)
                parts << QStringLiteral("D%1 AS (DELETE FROM %2)").arg(i).arg(temps[i]);
            q = std::make_unique<db::Query>(db_, QStringLiteral("WITH %1 SELECT 1").arg(parts.join(editorQ(", "))));
        }
        q->openAhead();
        if (!q->sentAhead())
            q->takeAhead();   // run now, before the copies
        else
            cleared_ = q.get();
        for (const QString& temp : temps)
            db_.noteWrite(of(temp).realName);
    }
    void takeCleared()
    {
        if (db::Query* q = std::exchange(cleared_, nullptr)) {
            q->takeAhead();
            q->close();
        }
    }

    // The rows copyAhead() copied (r.table the working copy), in the order
    // of their ids; the copy holds them, and them alone. Read after the
    // exchange that carried the statement.
    void takeCopy(ReadRequest& r, const std::array<QString, 3>& key)
    {
        Table& t = of(r.table);
        t.copy->takeAhead();
        db_.noteWrite(t.realName);
        collect(r, *t.copy, key[0], key[1], key[2]);
        // The rows come back as they were inserted, which is in the order
        // of their ids; were they not, they are put in it.
        if (!std::is_sorted(r.rids.cbegin(), r.rids.cend())) {
            std::vector<qsizetype> order(size_t(r.rids.size()));
            for (qsizetype i = 0; i < r.rids.size(); ++i)
                order[size_t(i)] = i;
            std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return r.rids[a] < r.rids[b]; });
            QList<EditorRowValues> rows;
            QList<qint64> rids;
            QStringList versions;
            for (const qsizetype i : order) {
                rows << r.rows[i];
                rids << r.rids[i];
                if (i < r.versions.size())
                    versions << r.versions[i];
            }
            r.rows = rows;
            r.rids = rids;
            r.versions = versions;
        }
        heldAsCopied(t, r, key);
    }

    // What a copy of the table took, the rows r holds and them alone, is
    // what the copy holds now.
    void heldAsCopied(Table& t, const ReadRequest& r, const std::array<QString, 3>& key)
    {
        t.written = true;
        t.writtenRows = r.rows;
        t.empty = r.rows.isEmpty();
        t.emptySeq = db_.lastChangeOf(t.realName);
        if (!r.rows.isEmpty())
            hold(t, r.rows, r.rids, key, true);
    }

    // The stored rows an Own copy copied (r.table the stored table), with
    // their versions; the copy holds them under its own numbering.
    void takeStoredCopied(ReadRequest& r, const QString& temp, const std::array<QString, 3>& key)
    {
        Table& t = of(temp);
        t.copy->takeAhead();
        db_.noteWrite(t.realName);
        collect(r, *t.copy, key[0], key[1], key[2]);
        t.written = false;
        t.writtenRows.clear();
        t.held = false;
        t.empty = r.rows.isEmpty();
        t.emptySeq = db_.lastChangeOf(t.realName);
    }

private:
    // The record key the rows share (PERIOD, CYCLE, EMPCODE as texts) when
    // a read of the copy would give them back alike: every row carries
    // exactly the copy's columns, none numbered by the table, and the
    // copy's columns are declared as the stored table's.
    std::optional<std::array<QString, 3>> heldKeyOf(const Table& t, const QList<EditorRowValues>& rows) const
    {
        if (!t.readsBack || t.autoNumbered || rows.isEmpty())
            return std::nullopt;
        std::optional<std::array<QString, 3>> key;
        for (const EditorRowValues& row : rows) {
            // Both in the order of the names: the row's columns are the
            // copy's when they meet one by one.
            if (row.size() != t.sortedColumns.size()
                || !std::equal(t.sortedColumns.cbegin(), t.sortedColumns.cend(), row.keyBegin(), editorSameName))
                return std::nullopt;
            std::array<QString, 3> k;
            for (int i = 0; i < 3; ++i) {
                const auto v = row.constFind(t.keyNames[size_t(i)]);
                if (v == row.cend() || v->kind() != db::Value::Kind::Text)
                    return std::nullopt;
                k[size_t(i)] = v->asString();
            }
            if (key && *key != k)
                return std::nullopt;
            key = k;
        }
        return key;
    }

    // whole: the rows are every row the copy holds.
    void hold(Table& t, const QList<EditorRowValues>& rows, const QList<qint64>& rids, const std::array<QString, 3>& key,
              bool whole)
    {
        if (rids.size() != rows.size())
            return;
        t.held = true;
        t.heldWhole = whole;
        t.heldSeq = db_.lastChangeOf(t.realName);
        t.heldPeriod = key[0];
        t.heldCycle = key[1];
        t.heldEmp = key[2];
        t.heldRows = rows;
        t.heldRids = rids;
    }

    bool rewriteInPlace(Table& t, const QString& table, const QList<EditorRowValues>& rows)
    {
        if (t.autoNumbered || !t.held || t.heldSeq != db_.lastChangeOf(t.realName) || t.heldRows.size() != rows.size()
            || t.heldRids.size() != rows.size())
            return false;
        const QList<EditorRowValues> held = t.heldRows;
        QList<QStringList> changes;
        changes.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            if (!editorSameColumns(rows[i], held.at(i)))
                return false;
            changes << changedColumns(table, rows[i], held.at(i));
        }
        if (rows.size() > 1 && keysMayMeet(table, rows, held))
            return false;
        for (int i = 0; i < rows.size(); ++i)
            if (!changes[i].isEmpty())
                updateColumns(table, rows[i], changes[i], {editorQ("RID")}, {t.heldRids[i]}, false);
        return true;
    }

    struct Layout {
        std::vector<std::pair<QString, int>> order;   // the selected columns but RID and the version, by name
        EditorRowValues shape;                        // a row of those columns
        int ridColumn = -1;
        int versionColumn = -1;
    };

    struct Table {
        QStringList columns;   // the carried columns, as the table has them
        QStringList params;    // their parameters
        bool autoNumbered = false;   // a column numbers itself (not carried)
        QString realName;            // as the connection counts its writes
        std::unique_ptr<db::Query> select;
        std::unique_ptr<db::Query> lockingSelect;
        std::unique_ptr<db::Query> versionedSelect;   // with each row's version (PostgreSQL)
        // The places of the columns in the rows of each statement that
        // reads the table (a copy's statement gives them in an order of
        // its own).
        std::map<const db::Query*, Layout> layouts;
        // A working copy left empty by fill().
        bool empty = false;
        quint64 emptySeq = 0;
        // The last read of a working copy.
        bool held = false;
        bool heldWhole = false;   // the held rows are every row of the copy
        quint64 heldSeq = 0;
        QString heldPeriod, heldCycle, heldEmp;
        QList<EditorRowValues> heldRows;
        QList<qint64> heldRids;
        // A write of the held rows sent ahead (wroteMoney) and not answered
        // when it was taken in: the rows go once it failed.
        std::shared_ptr<const db::AheadWrite> aheadWrite;
        std::unique_ptr<db::Query> insert;
        std::unique_ptr<db::Query> upsert;   // written over the row of its key, or added (PostgreSQL)
        std::unique_ptr<db::Query> copyAsRead;   // the stored record's rows copied under their ids
        std::unique_ptr<db::Query> copy;         // the same, the rows copied given back (PostgreSQL)
        std::unique_ptr<db::Query> clear;        // every row of a working copy deleted
        // The rows last written to a working copy by fill(), which a read
        // compares before building its own.
        bool written = false;
        QList<EditorRowValues> writtenRows;
        QSet<QString> carried;         // columns as a set
        QStringList sortedColumns;     // and in the order of their names
        std::array<QString, 3> keyNames{editorQ("PERIOD"), editorQ("CYCLE"), editorQ("EMPCODE")};
        QList<db::ColumnInfo> info;    // the table's columns as declared
        // A working copy whose columns are declared as its stored table's:
        // rows read from either are given back alike by a read of the copy.
        bool readsBack = false;
        QList<QStringList> uniqueIndexes;   // the columns of the table's unique indexes
        struct Partial {
            std::unique_ptr<db::Query> query;
            QStringList valueNames, keyNames;
        };
        std::map<QString, Partial> partial;   // updates of some columns, by columns and key
        std::unique_ptr<db::Query> removeRow;
    };

    Table& of(const QString& table)
    {
        if (const auto found = tables_.find(table); found != tables_.end()) {
            Table& t = *found->second;
            if (t.aheadWrite && t.aheadWrite->told) {
                if (t.aheadWrite->failed)
                    t.held = false;
                t.aheadWrite.reset();
            }
            return t;
        }
        // Made whole before it is kept: reading the table's columns may fail
        // (a statement sent ahead failing in the exchange it makes), and a
        // table kept half made would write rows without their columns.
        auto t = std::make_unique<Table>();
        t->realName = (table.startsWith(QLatin1Char('#')) ? db_.dialect().tempName(table) : table).toUpper();
        for (const db::ColumnInfo& c : db_.columnInfo(table)) {
            if (editorCopiedColumn(c)) {
                t->params << QStringLiteral("P%1").arg(t->columns.size());
                t->columns << intern(c.name);
            } else if (c.type == '+') {
                t->autoNumbered = true;
            }
        }
        t->carried = QSet<QString>(t->columns.cbegin(), t->columns.cend());
        t->sortedColumns = t->columns;
        std::sort(t->sortedColumns.begin(), t->sortedColumns.end());
        const QString real = table.startsWith(QLatin1Char('#')) ? table.mid(1) : table;
        t->info = db_.columnInfo(table);
        if (table.startsWith(QLatin1Char('#')) && db_.tableExists(real)) {
            const QList<db::ColumnInfo>& stored = db_.columnInfo(real);
            t->readsBack = stored.size() == t->info.size()
                           && std::equal(stored.cbegin(), stored.cend(), t->info.cbegin(),
                                         [](const db::ColumnInfo& a, const db::ColumnInfo& b) {
                                             return a.name == b.name && a.type == b.type && a.width == b.width
                                                    && a.decimals == b.decimals;
                                         });
        }
        if (const db::TableDef* def = db::Catalogue::instance().find(real))
            for (const db::IndexDef& index : def->indexes())
                if (index.unique) {
                    QStringList columns;
                    for (const QString& c : index.columns)
                        columns << c.toUpper();
                    t->uniqueIndexes << columns;
                }
        return *tables_.emplace(table, std::move(t)).first->second;
    }

    // A row read from a table of the same shape carries every column; a
    // new row of a few columns leaves the others to their defaults.
    static bool hasAll(const Table& t, const EditorRowValues& row)
    {
        return std::all_of(t.columns.cbegin(), t.columns.cend(), [&](const QString& c) { return row.contains(c); });
    }

    // The one text of a column name that the tables' columns and the rows
    // read share.
    const QString& intern(const QString& name) { return *names_.insert(name); }

    db::Database& db_;
    std::map<QString, std::unique_ptr<Table>> tables_;
    QSet<QString> names_;
    std::unique_ptr<db::Query> dataVersion_;
    // The statements that empty several working copies at once, by the
    // copies' names; the one sent ahead whose answer is still to come.
    std::map<QString, std::unique_ptr<db::Query>> clears_;
    db::Query* cleared_ = nullptr;
    // The statements of copySeldomAhead(), by the copies' names; the one
    // sent ahead whose answer is still to come.
    std::map<QString, std::unique_ptr<db::Query>> seldomCopies_;
    db::Query* seldom_ = nullptr;
};

} // namespace velto::payrun
