#include "payeditor/pay_record_editor.h"
#include "payengine/customer_variants.h"
#include "payengine/levies.h"
#include "payrun/run_form_support.h"

#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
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

namespace {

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
const std::vector<EditorTable>& editorTables()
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

QString editorQ(const char* text) { return QString::fromLatin1(text); }

// The record's tables that hold rows for few employees (shifts, overtime,
// rest days, bank allotments): a load copies them together and reads rows
// only of those that had some.
bool editorSeldomFilled(const QString& table)
{
    for (const char* name : {"P_DTRXSF", "P_DTRXOT", "P_DTRXRD", "BANKTRX"})
        if (table == QLatin1String(name))
            return true;
    return false;
}

QString editorTemp(const QString& table) { return QLatin1Char('#') + table; }

const char* detailTable(DetailKind kind)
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

const char* quantityColumn(DetailKind kind)
{
    switch (kind) {
    case DetailKind::Overtime: return "OTHRS";
    case DetailKind::Shift: return "SHIFT_NO";
    default: return "FREQUENCY";
    }
}

// Columns the copies carry: the surrogate key and self-numbering columns
// are each table's own.
bool editorCopiedColumn(const db::ColumnInfo& c) { return c.name != QLatin1String("RID") && c.type != '+'; }

QString editorAmountText(const db::Value& v) { return v.isNull() ? editorQ("0.00") : v.asMoney().toString(2); }

// PostgreSQL: the column a read of the stored rows adds for the transaction
// that last wrote each row (xmin), which no table of the record has.
constexpr char kEditorVersionColumn[] = "EDITOR_ROW_VERSION";

// One stored row's version as the record's versions list it: the table's
// place among the record's tables, the row id and the writing transaction.
// Appended to the list in place: a load lists every row of the record.
void appendEditorVersionEntry(QString& out, int table, qint64 rid, const QString& version)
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
bool editorNumbersAfterHighest(const db::Database& db, const QString& table)
{
    return db.engine() == db::Engine::PostgreSQL && table.startsWith(QLatin1Char('#'));
}

QString editorNextRid(const QString& table) { return QStringLiteral("(SELECT COALESCE(MAX([RID]), 0) + 1 FROM %1)").arg(table); }

// The generic insert: the row's columns the table has.
void editorInsertRowAsGiven(db::Database& db, const QString& table, const EditorRowValues& row)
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
int editorUpdateRowsAsGiven(db::Database& db, const QString& table, const EditorRowValues& row, const QStringList& keyColumns)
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
bool editorSameName(const QString& a, const QString& b)
{
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

// Two reads of a record hold the same rows in the same order, each value
// of the same kind and equal.
bool editorSameRows(const QList<EditorRowValues>& a, const QList<EditorRowValues>& b)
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
bool editorSameColumns(const EditorRowValues& a, const EditorRowValues& b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y)
        if (!editorSameName(x.key(), y.key()))
            return false;
    return true;
}

} // namespace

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

// The statements of the save's audit, prepared once for the editor's
// session: the action row ("Modify Transaction record") and its field rows,
// as the common audit writers fill them. On PostgreSQL the field rows take
// the action row's number from the sequence its insert has just drawn from
// in this session, so that no insert waits for an answer: they all go with
// the commit's exchange.
// SQLite numbers a self-numbering column after the insert, by a trigger
// that writes the row again with the next number (the column's highest and
// one); the insert here gives the same number itself, which spares that
// second write of the row.
#define SQLITE_NEXT(column, table) "(SELECT COALESCE(MAX(" column "), 0) + 1 FROM " table ")"
#define PG_ACTION_ROW "currval(pg_get_serial_sequence('AUDITDET', 'trnno'))"

struct PayRecordEditor::AuditStatements {
    explicit AuditStatements(db::Database& database)
        : db(database)
        , pg(database.engine() == db::Engine::PostgreSQL)
        , header(database, pg ? editorQ("INSERT INTO AUDITDET (USERID, PERIOD, CYCLE, OPERATION, EMPCODE, [DATE], [TIME]) "
                                        "VALUES (:U, :P, :C, :O, :E, :D, :T)")
                              : editorQ("INSERT INTO AUDITDET (USERID, PERIOD, CYCLE, OPERATION, EMPCODE, [DATE], [TIME], TRNNO) "
                                        "VALUES (:U, :P, :C, :O, :E, :D, :T, " SQLITE_NEXT("TRNNO", "AUDITDET") ") RETURNING TRNNO"))
        , line(database, pg ? editorQ("INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE) "
                                      "VALUES (" PG_ACTION_ROW ", :F, :O, :V)")
                            : editorQ("INSERT INTO AUDITDTL (TRNNO, ID, FIELD, OLD_VALUE, NEW_VALUE) "
                                      "VALUES (:N, " SQLITE_NEXT("ID", "AUDITDTL") ", :F, :O, :V)"))
        , hiddenLine(database, pg ? editorQ("INSERT INTO AUDITDTL (TRNNO, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE) "
                                            "VALUES (" PG_ACTION_ROW ", :F, :O, :V, :H)")
                                  : editorQ("INSERT INTO AUDITDTL (TRNNO, ID, FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE) "
                                            "VALUES (:N, " SQLITE_NEXT("ID", "AUDITDTL") ", :F, :O, :V, :H)"))
        , userWidth(widthOf("AUDITDET", "USERID"))
        , periodWidth(widthOf("AUDITDET", "PERIOD"))
        , cycleWidth(widthOf("AUDITDET", "CYCLE"))
        , operationWidth(widthOf("AUDITDET", "OPERATION"))
        , employeeWidth(widthOf("AUDITDET", "EMPCODE"))
        , fieldWidth(widthOf("AUDITDTL", "FIELD"))
        , oldWidth(widthOf("AUDITDTL", "OLD_VALUE"))
        , newWidth(widthOf("AUDITDTL", "NEW_VALUE"))
        , hiddenFlag(cut(widthOf("AUDITDTL", "HIDEWAGE"), editorQ("T"), false))
    {
    }

    // The width a text column cuts its values to, or -1: looked up once
    // for the session, not for every field row.
    static int widthOf(const char* table, const char* column)
    {
        if (const db::TableDef* def = db::Catalogue::instance().find(editorQ(table)))
            if (const db::ColumnDef* c = def->column(editorQ(column)))
                if (c->type == 'C' && c->width > 0)
                    return c->width;
        return -1;
    }

    // Text cut to the column's width; a cursor's text column also drops
    // trailing blanks.
    static QString cut(int width, const QString& text, bool asCursor)
    {
        QString out = text;
        if (asCursor) {
            qsizetype end = out.size();
            while (end > 0 && out[end - 1] == u' ')
                --end;
            out.truncate(end);
        }
        if (width >= 0 && out.size() > width)
            out.truncate(width);
        return out;
    }

    // The action row's values; writeHeader() writes it.
    void bindHeader(const QString& user, const QString& period, const QString& cycle, const QString& operation,
                    const QString& employee)
    {
        const QDateTime now = QDateTime::currentDateTime();
        header.bind(editorQ("U"), cut(userWidth, user, true))
            .bind(editorQ("P"), cut(periodWidth, period, true))
            .bind(editorQ("C"), cut(cycleWidth, cycle, true))
            .bind(editorQ("O"), cut(operationWidth, operation, true))
            .bind(editorQ("E"), cut(employeeWidth, employee, true))
            .bind(editorQ("D"), now.date())
            .bind(editorQ("T"), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        written = false;
        trnNo.reset();
    }
    void writeHeader()
    {
        if (written)
            return;
        if (pg) {
            header.exec();
        } else {
            header.open();
            trnNo = header.value(0).asInt();
            header.close();
        }
        written = true;
    }
    // A field row, when the texts differ.
    void writeLine(const QString& field, const QString& oldValue, const QString& newValue, bool hide)
    {
        if (common::TrimControl(oldValue) == common::TrimControl(newValue))
            return;
        const bool hidden = hide && db.columnExists(editorQ("AUDITDTL"), editorQ("HIDEWAGE"));
        db::Query& q = hidden ? hiddenLine : line;
        if (!pg)
            q.bind(editorQ("N"), *trnNo);
        q.bind(editorQ("F"), cut(fieldWidth, field, false))
            .bind(editorQ("O"), cut(oldWidth, oldValue, false))
            .bind(editorQ("V"), cut(newWidth, newValue, false));
        if (hidden)
            q.bind(editorQ("H"), hiddenFlag);
        q.exec();
    }

    db::Database& db;
    const bool pg;
    db::Query header, line, hiddenLine;
    const int userWidth, periodWidth, cycleWidth, operationWidth, employeeWidth, fieldWidth, oldWidth, newWidth;
    const QString hiddenFlag;
    bool written = false;
    std::optional<qint64> trnNo;   // SQLite: the action row's number
};

#undef SQLITE_NEXT
#undef PG_ACTION_ROW

// ---------------------------------------------------------------------------

const QList<EditorCommand>& EditorCommands()
{
    static const QList<EditorCommand> commands{
        {editorQ("EmployeeModifyRecord1"), QString(), editorQ("Modified Pay record Log in")},
        {editorQ("EmployeeModifybonus1"), editorQ("B"), editorQ("Modify Bonus Record Log in")},
        {editorQ("EmployeeModifySpecial"), editorQ("S"), editorQ("Modify Special record Log in")},
        {editorQ("ModifyClaimRecord1"), editorQ("C"), editorQ("Modify Claim Record Log in")},
        {editorQ("ModifyClaimRecord2"), editorQ("D"), editorQ("Modify Claim Record Log in")},
    };
    return commands;
}

common::MenuRight EditorWriteRight(const QString& runCode)
{
    if (runCode == QLatin1String("B"))
        return common::MenuRight::write(editorQ("EmployeeModifybonus1"), editorQ("Modify Bonus Record"));
    if (runCode == QLatin1String("S") || runCode == QLatin1String("C") || runCode == QLatin1String("D"))
        return common::MenuRight::write(editorQ("EmployeeModifySpecial"), editorQ("Modify Special Record"));
    return common::MenuRight::write(editorQ("EmployeeModifyRecord1"), editorQ("Modify Record"));
}

EditorOptions EditorOptionsOf(const common::Session& s, const EditorCommand& command)
{
    EditorOptions o;
    o.period = s.EditPeriod;
    o.runCode = command.runCode.isEmpty() ? s.EditCycle : command.runCode;
    o.userId = s.UserId;
    o.mayWrite = common::HoldsRight(s.database(), common::Actor::of(s.userContext()), EditorWriteRight(o.runCode));
    o.viewOnly = command.runCode.isEmpty() && s.ViewOnly == QLatin1String("T");
    o.accessLock = s.AccessLock;
    o.ownRecordUnderAccessLock = Variants::of(s.customer).ownRecordUnderAccessLock;
    o.user = s.userContext();
    o.periodContext = s.periodContext();
    o.hideWageMode = s.HideWage;
    o.hideWageCondition = s.HideWageQueryCondition;
    o.employeeFilter = s.QueryProfileFilter;
    o.employeeFilter.append(s.EmployeeFilter);
    // Hidden wages stay hidden: with the right to see them only the hidden
    // employees of the user's setting are left out, and so they are in the
    // bonus and special records of a user without it; the customers who hide
    // records leave them out of every run whenever the user's setting hides
    // any.
    const common::SqlFilter hidden = common::HideWageFilter(s);
    const bool hideRecords = Variants::of(s.customer).hideRecordsEverywhere;
    if (s.AllowView == QLatin1String("T") || (hideRecords && !hidden.isEmpty())
        || (!hideRecords && (o.runCode == QLatin1String("B") || o.runCode == QLatin1String("S"))))
        o.employeeFilter.append(hidden);
    return o;
}

PayRunSession EditorRunSession(const common::Session& s)
{
    return RunSessionOf(s);
}

std::unique_ptr<db::Database> OpenEditorConnection(db::Database& company)
{
    const db::ConnectionSettings& settings = company.settings();
    if (settings.engine == db::Engine::SQLite
        && (settings.path.isEmpty() || settings.path == QLatin1String(":memory:")))
        return nullptr;
    return std::make_unique<db::Database>(settings);
}

void PayRecordEditor::CreateSessionTempTables(db::Database& db)
{
    QStringList tables;
    for (const EditorTable& t : editorTables())
        tables << t.name;
    for (const QString& name : tables) {
        const db::TableDef* def = db::Catalogue::instance().find(name);
        if (!def || !db.tableExists(name) || db.tableExists(editorTemp(name)))
            continue;
        // A working copy holds one record's rows, read by the record's key
        // or row id: only the unique indexes are kept, which refuse there
        // what the stored table refuses. The others would cost each copy-in
        // an index write per row and an index to empty per table.
        QList<db::IndexDef> unique;
        for (const db::IndexDef& index : def->indexes())
            if (index.unique)
                unique << index;
        QList<db::ColumnDef> columns = def->columns();
        // A levy kept outside the built-in table brings its header column.
        if (name == QLatin1String("P_HTRX"))
            for (const Levy& levy : levies())
                if (!def->column(levy.headerColumn))
                    columns.append(db::ColumnDef(levy.headerColumn, '$'));
        db.createTempTable(db::TableDef(editorTemp(name), columns, unique));
    }
}

PayRecordEditor::PayRecordEditor(db::Database& db, const PayRunSession& session, const EditorOptions& options,
                                 ui::Prompt& prompt)
    : db_(db), statements_(std::make_unique<EditorStatements>(db)), session_(session), options_(options), prompt_(prompt)
    , period_(options.period)
{
    if (!EnsureCycleRow(db_, period_, options_.runCode, QString()))
        throw EditorRefused(editorQ("Pay period not processed yet !"));
    if (!common::HoldsRight(db_, actor(), EditorWriteRight(options_.runCode)))
        options_.mayWrite = false;
    CreateSessionTempTables(db_);
    for (const EditorTable& et : editorTables())
        if (db_.tableExists(editorTemp(et.name))) {
            copies_ << et.name;
            recordTables_.emplace_back(copies_.last(), editorTemp(copies_.last()));
        }
    hasRetroRows_ = db_.tableExists(editorQ("P_HTRX_RETRO"));
    steps_ = std::make_unique<ProgramPayRunSteps>(db_, prompt_);
    reloadEmployees();
    computeViewOnly();
}

PayRecordEditor::~PayRecordEditor() = default;

void PayRecordEditor::reloadEmployees()
{
    QString sql = editorQ("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_TYPE, EMPLOYEE.IS_SEMI_MTH, "
                          "EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
                          "EMPLOYEE.DOB, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.COST_CENTRE_CODE "
                          "FROM EMPLOYEE INNER JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                          "WHERE EMPSERV.USERID = :EDITOR_USER");
    if (options_.runCode == QLatin1String("M"))
        sql += editorQ(" AND EMPLOYEE.IS_SEMI_MTH = 'T'");
    common::SqlFilter filter = common::SqlFilter::constant(sql);
    filter.append(options_.employeeFilter);
    filter.appendText(editorQ(" ORDER BY EMPLOYEE.EMP_NO"));

    // The pay groups' dates of the editor's period and first periods of the
    // year, read once for the whole list.
    struct GroupDates {
        QDate start, end;
    };
    QHash<QString, GroupDates> periodDates;
    QHash<QString, QDate> yearStart;
    const QString loginYear = options_.periodContext.periodYear.isEmpty() ? period_.left(4) : options_.periodContext.periodYear;
    {
        db::Query g(db_, editorQ("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX WHERE PERIOD = :P OR PERIOD = :Y"));
        g.bind(editorQ("P"), period_).bind(editorQ("Y"), loginYear + editorQ("01"));
        for (g.open(); !g.eof(); g.next()) {
            const QString group = g.text(editorQ("PAY_GROUP")).trimmed();
            if (g.text(editorQ("PERIOD")) == period_)
                periodDates.insert(group, {g.date(editorQ("START_DATE")), g.date(editorQ("END_DATE"))});
            if (g.text(editorQ("PERIOD")) == loginYear + editorQ("01"))
                yearStart.insert(group, g.date(editorQ("START_DATE")));
        }
    }
    std::optional<GroupDates> weekly;
    {
        db::Query w(db_, editorQ("SELECT START_DATE, END_DATE FROM PGRP_HDR WHERE PAY_GROUP = 'WEEKLY' AND [YEAR] = :Y"));
        w.bind(editorQ("Y"), qint64(period_.left(4).toInt()));
        w.open();
        if (!w.eof())
            weekly = GroupDates{w.date(editorQ("START_DATE")), w.date(editorQ("END_DATE"))};
    }
    const int periodMonth = period_.mid(4, 2).toInt();

    db::Query q(db_);
    filter.applyTo(q);
    q.bind(editorQ("EDITOR_USER"), options_.userId);
    employees_.clear();
    GroupDates last;   // a pay group without the period keeps the last one found
    for (q.open(); !q.eof(); q.next()) {
        const QString group = q.text(editorQ("PAY_GROUP")).trimmed();
        const QDate hired = q.date(editorQ("HIRED_DATE"));
        const QDate terminated = q.date(editorQ("TERMINATION_DATE"));
        const QDate lastPaid = q.date(editorQ("LAST_PAYMENT_DATE"));
        // Leavers paid out before the year (or the weekly group's dates)
        // are not offered.
        if (group == QLatin1String("WEEKLY")) {
            if (weekly && ((lastPaid.isValid() && lastPaid < weekly->start) || (hired.isValid() && hired > weekly->end)))
                continue;
        } else if (yearStart.contains(group) && lastPaid.isValid()) {
            const QDate first = yearStart.value(group);
            const QDate cutOff = periodMonth > 2 ? first : first.addDays(-60);
            if (lastPaid < cutOff)
                continue;
        }
        EditorEmployee e{q.text(editorQ("EMP_NO")).trimmed(), q.text(editorQ("EMP_NAME")).trimmed(),
                         q.text(editorQ("PAY_TYPE")).trimmed(), q.text(editorQ("IS_SEMI_MTH")).trimmed()};
        e.departmentCode = q.text(editorQ("DEPARTMENT_CODE")).trimmed();
        e.costCentreCode = q.text(editorQ("COST_CENTRE_CODE")).trimmed();
        e.status = e.semiMonthly == QLatin1String("T") ? editorQ("Semi") : editorQ("Mthly");
        const auto found = periodDates.constFind(group);
        if (found != periodDates.cend())
            last = *found;
        if (!terminated.isValid() || terminated >= last.start) {
            if (hired.isValid() && hired >= last.start && hired <= last.end)
                e.status = editorQ("Newly");
        } else {
            e.status = editorQ("Term");
        }
        const QDate born = q.date(editorQ("DOB"));
        e.age = born.isValid() ? payrules::YearsToPeriod(period_, born) : Money();
        employees_ << e;
    }
    listIndex_ = -1;
    employeeIndex_.clear();
    for (int i = 0; i < employees_.size(); ++i) {
        if (employees_[i].empNo == empCode_)
            listIndex_ = i;
        employeeIndex_.insert(employees_[i].empNo.toCaseFolded(), i);
    }
}

const EditorEmployee* PayRecordEditor::currentEmployeeRow() const
{
    return listIndex_ >= 0 && listIndex_ < employees_.size() ? &employees_[listIndex_] : nullptr;
}

bool PayRecordEditor::hasStoredRecord(const QString& empCode)
{
    return !db::Query::scalar(db_, editorQ("SELECT RID FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                              {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode}})
                .isNull();
}

void PayRecordEditor::Load(const QString& empCode)
{
    const int index = employeeIndex_.value(empCode.trimmed().toCaseFolded(), -1);
    if (index < 0)
        throw EditorRefused(editorQ("Invalid Employee No# ") + empCode);
    listIndex_ = index;
    empCode_ = employees_[index].empNo;
    copyIn();
}

bool PayRecordEditor::moveTo(int from, int step, bool stopAtEnd)
{
    for (int i = from; i >= 0 && i < employees_.size(); i += step) {
        const bool atEnd = (step > 0 && i == employees_.size() - 1) || (step < 0 && i == 0);
        if (hasStoredRecord(employees_[i].empNo) || (stopAtEnd && atEnd)) {
            Load(employees_[i].empNo);
            return true;
        }
    }
    return false;
}

bool PayRecordEditor::First() { return moveTo(0, 1, false); }
bool PayRecordEditor::Last() { return moveTo(int(employees_.size()) - 1, -1, false); }
bool PayRecordEditor::Next() { return moveTo(listIndex_ + 1, 1, true); }
bool PayRecordEditor::Prev() { return moveTo(std::max(0, listIndex_ - 1), -1, true); }

void PayRecordEditor::SwitchPeriod(const QString& period)
{
    period_ = period;
    recalc_.reset();
    computed_.reset();
    if (!empCode_.isEmpty())
        copyIn();
    else
        computeViewOnly();
}

// The period lock covers the period when it is on and its period is not
// before ours; a record lock (ISLOCK) closes the one record. Either makes
// the record view-only, and so does the opener's decision.
void PayRecordEditor::computeViewOnly()
{
    // The period lock is part of the session's set-up: read once a period.
    if (lockPeriod_ != period_) {
        db::Query lock(db_, editorQ("SELECT LOCK, LOCKPERIOD FROM PAYPARA1 ORDER BY CASE WHEN YEAR=:Y THEN 0 ELSE 1 END, RID"));
        lock.bind(editorQ("Y"), period_.left(4));
        lock.open();
        periodLocked_ = !lock.eof() && lock.text(editorQ("LOCK")).trimmed() == QLatin1String("T")
                        && lock.text(editorQ("LOCKPERIOD")).trimmed().toInt() >= period_.toInt();
        lockPeriod_ = period_;
    }
    bool recordLocked = false;
    if (!empCode_.isEmpty() && db_.columnExists(editorQ("P_HTRX"), editorQ("ISLOCK"))) {
        // The stored header as the load has just read it.
        const QList<EditorRowValues> header = loadedRecord_.value(editorQ("P_HTRX"));
        const db::Value v = header.isEmpty() ? db::Value() : header.first().value(editorQ("ISLOCK"));
        recordLocked = !v.isNull() && v.asBool();
    }
    viewOnly_ = options_.viewOnly || !options_.mayWrite || periodLocked_ || recordLocked;
}

void PayRecordEditor::requireEditable() const
{
    if (empCode_.isEmpty())
        throw EditorRefused(editorQ("Please select employee record and modify the payroll again."));
    if (periodLocked_)
        throw EditorRefused(editorQ("Pay Period is Locked !"));
    if (viewOnly_)
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": this pay record can be viewed only."));
}

void PayRecordEditor::copyIn()
{
    // A load writes only the working copies: another user's write neither
    // waits for it nor holds it up.
    db::Transaction t(db_, db::Transaction::Local{});
    const bool pg = db_.engine() == db::Engine::PostgreSQL;
    const std::array<QString, 3> key{period_, options_.runCode, empCode_};
    // Each table of the record is copied into its working copy by one
    // statement that gives back the rows copied (see copyAhead); where
    // those are not the stored rows as read, the stored rows are read
    // beside. On PostgreSQL each stored row's version comes with its row
    // (for the save to tell whether anybody changed the record since), the
    // copies that may hold rows are emptied by one statement first, and
    // everything goes in one exchange with the commit.
    using CopyKind = EditorStatements::CopyKind;
    std::vector<EditorStatements::ReadRequest> copies, storedRows;
    copies.reserve(recordTables_.size());
    storedRows.reserve(recordTables_.size());
    std::vector<CopyKind> kinds;
    std::vector<EditorStatements::ReadRequest*> storedReads;
    // PostgreSQL: the tables that seldom hold rows are copied by one
    // statement, which gives back only their rows' ids and versions;
    // the copies that took rows are read after the commit.
    std::vector<bool> seldom(recordTables_.size(), false);
    std::vector<std::pair<QString, QString>> seldomTables;
    if (pg) {
        for (size_t i = 0; i < recordTables_.size(); ++i)
            if (editorSeldomFilled(recordTables_[i].first) && statements_->copiesAsRead(recordTables_[i].second)) {
                seldom[i] = true;
                seldomTables.push_back(recordTables_[i]);
            }
        QStringList full;
        for (const auto& [table, temp] : recordTables_)
            if (statements_->mayHoldRows(temp))
                full << temp;
        statements_->clearAhead(full);
        if (!seldomTables.empty())
            statements_->copySeldomAhead(seldomTables, key);
    }
    std::vector<EditorStatements::ReadRequest*> seldomCopies;
    for (size_t i = 0; i < recordTables_.size(); ++i) {
        const auto& [table, temp] = recordTables_[i];
        if (seldom[i]) {
            kinds.push_back(CopyKind::AsRead);
            copies.push_back({temp});
            copies.back().withVersions = true;
            storedRows.push_back({table});
            seldomCopies.push_back(&copies.back());
            continue;
        }
        kinds.push_back(statements_->copyAhead(temp, table, key));
        copies.push_back({temp});
        copies.back().withVersions = kinds.back() == CopyKind::AsRead;
        storedRows.push_back({table});
        storedRows.back().withVersions = kinds.back() == CopyKind::Own;
        if (kinds.back() == CopyKind::None)
            storedReads.push_back(&storedRows.back());
    }
    db::Query fund(db_, editorQ("SELECT IS_CHG_FUND FROM EMPLOYEE WHERE EMP_NO=:E"));
    fund.bind(editorQ("E"), empCode_);
    statements_->readAhead(storedReads, period_, options_.runCode, empCode_, {&fund});
    std::vector<size_t> seldomHeld;
    const auto take = [&] {
        statements_->takeCleared();
        seldomHeld = statements_->takeSeldom(seldomCopies);
        for (size_t i = 0; i < recordTables_.size(); ++i)
            if (seldom[i])
                continue;
            else if (kinds[i] == CopyKind::AsRead)
                statements_->takeCopy(copies[i], key);
            else if (kinds[i] == CopyKind::Own)
                statements_->takeStoredCopied(storedRows[i], recordTables_[i].second, key);
        statements_->takeAhead(storedReads, period_, options_.runCode, empCode_, {&fund});
    };
    // A copy made from the rows read is written in the transaction: the
    // engine copies them under their stored ids, so that the copy holds
    // them as read; a copy of other columns gets the rows as read written
    // again.
    const bool takeFirst = std::find(kinds.cbegin(), kinds.cend(), CopyKind::None) != kinds.cend();
    if (takeFirst) {
        take();
        for (size_t i = 0; i < recordTables_.size(); ++i) {
            const auto& [table, temp] = recordTables_[i];
            if (kinds[i] == CopyKind::None
                && !statements_->copyAsRead(temp, table, storedRows[i].rows, storedRows[i].rids, key))
                statements_->fill(temp, storedRows[i].rows);
        }
    }
    const std::optional<qint64> others = statements_->othersCommits();
    t.commit();
    if (!takeFirst)
        take();
    if (!seldomHeld.empty()) {
        // The copies hold the stored rows under their ids as that statement
        // read them, with the versions it gave.
        std::vector<EditorStatements::ReadRequest> held;
        for (const size_t j : seldomHeld)
            held.push_back({seldomCopies[j]->table});
        std::vector<EditorStatements::ReadRequest*> pointers;
        for (EditorStatements::ReadRequest& r : held)
            pointers.push_back(&r);
        statements_->readTogether(pointers, period_, options_.runCode, empCode_);
        for (size_t k = 0; k < seldomHeld.size(); ++k) {
            EditorStatements::ReadRequest& r = *seldomCopies[seldomHeld[k]];
            // Versions that are not those of the rows read are none known.
            if (held[k].rids != r.rids)
                r.versions.clear();
            r.rows = held[k].rows;
            r.rids = held[k].rids;
            statements_->copiedSeldom(r, key);
        }
    }
    changeFund_ = !empCode_.isEmpty() && !fund.eof() && fund.text(editorQ("IS_CHG_FUND")).trimmed() == QLatin1String("T");
    fund.close();
    EditorRecordRows stored;
    EditorRecordRids storedRids;
    std::optional<QString> storedVersionsRead;
    if (pg)
        storedVersionsRead.emplace();
    for (size_t i = 0; i < recordTables_.size(); ++i) {
        const EditorStatements::ReadRequest& read = kinds[i] == CopyKind::AsRead ? copies[i] : storedRows[i];
        stored.insert(recordTables_[i].first, read.rows);
        storedRids.insert(recordTables_[i].first, read.rids);
        if (storedVersionsRead) {
            // Every row's version, or none known: the save reads the record.
            if (read.versions.size() != read.rids.size()) {
                storedVersionsRead.reset();
                continue;
            }
            for (qsizetype j = 0; j < read.rids.size(); ++j)
                appendEditorVersionEntry(*storedVersionsRead, int(i), read.rids[j], read.versions[j]);
        }
    }
    loadedRecord_ = stored;
    loadedRids_ = storedRids;
    storedMark_.reset();
    if (others || storedVersionsRead)
        storedMark_ = StoredMark{others, storedVersionsRead, ownRecordChanges()};
    dirty_ = false;
    cleared_ = false;
    splitEdited_ = false;
    sideSteps_.clear();
    computed_.reset();
    context_.reset();
    leavePayCode_.clear();
    computeViewOnly();
    computeWagesHidden();
    loadPanels();
}

// The stored record as text, to tell at save whether anybody changed it
// since it was loaded.

QString PayRecordEditor::fingerprintOf(const EditorRecordRows& record) const
{
    QStringList out;
    for (const EditorTable& et : editorTables()) {
        const QString table = et.name;
        if (!hasCopy(table))
            continue;
        QStringList rows;
        for (const EditorRowValues& row : record.value(table)) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().asString();
            rows << cells.join(QLatin1Char('|'));
        }
        std::sort(rows.begin(), rows.end());
        out << table + QLatin1Char(':') + rows.join(QLatin1Char('\n'));
    }
    return out.join(QLatin1Char('\n'));
}

// Read twice from the same rows, a record comes back alike row by row; only
// when it does not are the texts compared, whatever the order of the rows.
bool PayRecordEditor::sameStoredRecord(const EditorRecordRows& a, const EditorRecordRows& b) const
{
    bool alike = a.size() == b.size();
    for (auto it = a.cbegin(); alike && it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        alike = other != b.cend() && editorSameRows(it.value(), other.value());
    }
    return alike || fingerprintOf(a) == fingerprintOf(b);
}

quint64 PayRecordEditor::ownRecordChanges()
{
    quint64 last = 0;
    for (const auto& [table, temp] : recordTables_)
        last = std::max(last, statements_->lastChange(table));
    return last;
}

// No other connection committed since the stored record was read, and this
// one wrote none of its tables but in the editor's own computations, which
// were undone: the stored record is as it was read, and a read of it again
// would only give the same rows.
bool PayRecordEditor::storedAsLoaded(const std::optional<qint64>& othersCommits, const std::optional<QString>& versions)
{
    if (!storedMark_ || ownRecordChanges() != storedMark_->ownChanges)
        return false;
    if (storedMark_->othersCommits)
        return othersCommits && *othersCommits == *storedMark_->othersCommits;
    return storedMark_->versions && versions && *versions == *storedMark_->versions;
}

namespace {

// The stored record's rows with their versions, each table numbered as
// the record's tables are listed: what the load reads and the one-exchange
// save checks.
template <class Tables>
QString StoredVersionRows(const Tables& recordTables)
{
    QStringList parts;
    for (const auto& [table, temp] : recordTables)
        parts << QStringLiteral("SELECT %1 AS T, RID, CAST(xmin AS TEXT) AS V FROM %2 WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E")
                     .arg(parts.size())
                     .arg(table);
    return parts.join(editorQ(" UNION ALL "));
}

} // namespace

db::Query& PayRecordEditor::storedVersions()
{
    if (!versions_) {
        versions_ = std::make_unique<db::Query>(db_, StoredVersionRows(recordTables_) + editorQ(" ORDER BY 1, 2"));
    }
    versions_->bind(editorQ("P"), period_).bind(editorQ("C"), options_.runCode).bind(editorQ("E"), empCode_);
    return *versions_;
}

db::Query& PayRecordEditor::storedUnchangedCheck()
{
    if (!unchangedCheck_) {
        // The versions listed as versionsRead() lists them; a difference
        // divides by zero, which fails the statement and the transaction
        // with it.
        unchangedCheck_ = std::make_unique<db::Query>(
            db_, QStringLiteral("SELECT 1 / CASE WHEN COALESCE((SELECT string_agg(CAST(T AS TEXT) || ':' || CAST(RID AS TEXT) || ':' "
                                "|| V || ';', '' ORDER BY T, RID) FROM (%1) R), '') = COALESCE(:V, '') THEN 1 ELSE 0 END")
                     .arg(StoredVersionRows(recordTables_)));
    }
    unchangedCheck_->bind(editorQ("P"), period_).bind(editorQ("C"), options_.runCode).bind(editorQ("E"), empCode_);
    unchangedCheck_->bind(editorQ("V"), storedMark_ ? storedMark_->versions.value_or(QString()) : QString());
    return *unchangedCheck_;
}

QString PayRecordEditor::versionsRead(db::Query& versions)
{
    QString out;
    for (; !versions.eof(); versions.next())
        appendEditorVersionEntry(out, int(versions.value(0).asInt()), versions.value(1).asInt(), versions.value(2).asString());
    versions.close();
    return out;
}

EditorRecordRows PayRecordEditor::readStoredRecord(bool lockHeader)
{
    return readRecordTables(false, lockHeader, {});
}

EditorRecordRows PayRecordEditor::readWorkingCopy()
{
    return readRecordTables(true, false, {});
}

// The record's tables (or their working copies) read together, with the
// extra queries after them; skip: tables not read (nor given).
EditorRecordRows PayRecordEditor::readRecordTables(bool working, bool lockHeader, const std::vector<db::Query*>& extra,
                                                   const QSet<QString>& skip, EditorRecordRids* rids,
                                                   db::Transaction* commitFirst, const EditorRecordRows* expected)
{
    std::vector<EditorStatements::ReadRequest> requests;
    std::vector<const QString*> names;
    requests.reserve(recordTables_.size());
    names.reserve(recordTables_.size());
    for (const auto& [table, temp] : recordTables_) {
        if (skip.contains(table))
            continue;
        requests.push_back({working ? temp : table, lockHeader && table == QLatin1String("P_HTRX")});
        names.push_back(&table);
        if (expected)
            if (const auto it = expected->constFind(table); it != expected->cend())
                requests.back().expected = &it.value();
    }
    std::vector<EditorStatements::ReadRequest*> pointers;
    for (EditorStatements::ReadRequest& r : requests)
        pointers.push_back(&r);
    statements_->readTogether(pointers, period_, options_.runCode, empCode_, extra, commitFirst);
    EditorRecordRows out;
    out.reserve(qsizetype(requests.size()));
    if (rids)
        rids->reserve(qsizetype(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i) {
        out.insert(*names[i], requests[i].rows);
        if (rids)
            rids->insert(*names[i], requests[i].rids);
    }
    return out;
}

void PayRecordEditor::writeWorkingToStored() { writeWorkingToStored(readWorkingCopy(), nullptr); }

namespace {

} // namespace

// The working copy over the stored record of the editor's connection. A
// table whose stored rows (when given) are the working copy's already is
// left as it is. The tables whose stored rows are now the working copy's,
// row for row: those left, those replaced whole, and those updated where
// each working row met its own stored row (with no stored row left over);
// the others are known only by reading them.
// storedCurrent: the stored rows were read in this transaction, so a row
// whose key they hold is there to update, and the writes need not wait
// for their row counts.
QSet<QString> PayRecordEditor::writeWorkingToStored(const EditorRecordRows& working, const EditorRecordRows* stored,
                                                    bool storedCurrent, const EditorRecordRids* storedRids,
                                                    QSet<QString>* inPlace, std::vector<db::Query*>* unverified)
{
    QSet<QString> exact;
    for (const EditorTable& et : editorTables()) {
        const QString table = et.name;
        if (!hasCopy(table))
            continue;
        const QList<EditorRowValues> rows = working.value(table);
        const bool known = stored && stored->contains(table);
        const QList<EditorRowValues> was = known ? stored->value(table) : QList<EditorRowValues>();
        if (known && editorSameRows(rows, was)) {
            exact.insert(table);
            if (inPlace)
                inPlace->insert(table);
            continue;
        }
        const bool numbered = statements_->autoNumbered(table);
        switch (et.write) {
        case EditorWrite::ByKey:
        case EditorWrite::ByType: {
            const QStringList& key = et.rowKey.columns();
            bool matched = known && !numbered;
            std::optional<QStringList> mine, theirs;
            if (matched) {
                mine = et.rowKey.ofEach(rows);
                theirs = et.rowKey.ofEach(was);
                matched = mine && mine == theirs;
            }
            if (known && !numbered && mine && theirs) {
                // Each row that meets the stored row of its key writes what
                // differs from it; without a read in this transaction the
                // row count tells whether the row is still there.
                // PostgreSQL would wait for each count: a caller that reads
                // the counts once they came (unverified) has the writes go
                // with the next exchange instead, when every row meets its
                // stored row and each write has a statement of its own, whose
                // count is still there to read.
                if (!storedCurrent && unverified && db_.engine() == db::Engine::PostgreSQL) {
                    QList<QStringList> changes;
                    QSet<QString> statements;
                    bool own = true;
                    for (int i = 0; i < rows.size() && own; ++i) {
                        if (theirs->indexOf(mine->at(i)) < 0) {
                            own = false;
                            break;
                        }
                        changes << statements_->changedColumns(table, rows[i], was[theirs->indexOf(mine->at(i))]);
                        if (changes.last().isEmpty())
                            continue;
                        const QString name = changes.last().join(QLatin1Char(';'));
                        own = !statements.contains(name);
                        statements.insert(name);
                    }
                    if (own) {
                        for (int i = 0; i < rows.size(); ++i) {
                            if (changes[i].isEmpty())
                                continue;
                            QList<db::Value> keyValues;
                            for (const QString& k : key)
                                keyValues << rows[i].value(k);
                            db::Query* issued = nullptr;
                            statements_->updateColumns(table, rows[i], changes[i], key, keyValues, false, &issued);
                            unverified->push_back(issued);
                        }
                        if (matched)
                            exact.insert(table);
                        if (inPlace)
                            inPlace->insert(table);
                        break;
                    }
                }
                bool kept = true;
                for (int i = 0; i < rows.size(); ++i) {
                    const qsizetype j = theirs->indexOf(mine->at(i));
                    if (j < 0) {
                        statements_->insert(table, rows[i]);
                        kept = false;
                        continue;
                    }
                    const QStringList changed = statements_->changedColumns(table, rows[i], was[j]);
                    if (changed.isEmpty())
                        continue;
                    QList<db::Value> keyValues;
                    for (const QString& k : key)
                        keyValues << rows[i].value(k);
                    const int n = statements_->updateColumns(table, rows[i], changed, key, keyValues, !storedCurrent);
                    if (!storedCurrent) {
                        matched = matched && n == 1;
                        if (n == 0) {
                            statements_->insert(table, rows[i]);
                            kept = false;
                        }
                    }
                }
                if (matched)
                    exact.insert(table);
                if (kept && inPlace)
                    inPlace->insert(table);
                break;
            }
            for (const EditorRowValues& row : rows) {
                const int changed = statements_->update(table, row, key);
                matched = matched && changed == 1;
                if (changed == 0)
                    statements_->insert(table, row);
            }
            if (matched)
                exact.insert(table);
            break;
        }
        case EditorWrite::Replace: {
            // With the stored rows' ids known, the rows are written over
            // them in order and only where they differ; rows left over go,
            // and rows beyond them are added (after them, as a whole
            // replacement would add them).
            // Without a read in this transaction each write must find its
            // row, which the row count tells: in the process at no cost,
            // while PostgreSQL would wait for it and writes the rows whole.
            // A caller that reads the row counts once they came (unverified)
            // has PostgreSQL write the rows over their ids too, each write by
            // a statement of its own whose count is still there to read.
            const bool verify = !storedCurrent;
            const bool later = verify && db_.engine() == db::Engine::PostgreSQL;
            const auto ids = known && storedRids ? storedRids->constFind(table) : EditorRecordRids::const_iterator();
            if (known && storedRids && ids != storedRids->cend() && ids->size() == was.size() && !numbered
                && (!later || unverified)) {
                const qsizetype common = std::min(rows.size(), was.size());
                QList<QStringList> changes;
                // own: no two writes share a statement (the rows' changed
                // columns differ; one row at most goes).
                QSet<QString> statements;
                bool own = was.size() - common <= 1;
                for (qsizetype i = 0; i < common; ++i) {
                    changes << statements_->changedColumns(table, rows[i], was[i]);
                    if (changes.last().isEmpty())
                        continue;
                    const QString name = changes.last().join(QLatin1Char(';'));
                    own = own && !statements.contains(name);
                    statements.insert(name);
                }
                if ((!later || own) && (rows.size() <= 1 || !statements_->keysMayMeet(table, rows, was))) {
                    const QStringList& rowKey = et.rowKey.columns();
                    bool found = true;
                    db::Query* issued = nullptr;
                    for (qsizetype i = 0; i < common; ++i)
                        if (!changes[i].isEmpty()) {
                            found = statements_->updateColumns(table, rows[i], changes[i], rowKey,
                                                               {ids->at(i), period_, options_.runCode, empCode_},
                                                               verify && !later, &issued)
                                        != 0
                                    && found;
                            if (later)
                                unverified->push_back(issued);
                        }
                    for (qsizetype i = common; i < was.size(); ++i) {
                        found = statements_->removeRow(table, ids->at(i), period_, options_.runCode, empCode_,
                                                       verify && !later, &issued)
                                    != 0
                                && found;
                        if (later)
                            unverified->push_back(issued);
                    }
                    if (found) {
                        for (qsizetype i = common; i < rows.size(); ++i)
                            statements_->insert(table, rows[i]);
                        exact.insert(table);
                        if (inPlace && rows.size() <= was.size())
                            inPlace->insert(table);
                        break;
                    }
                    // Rows written again since the read: the record's rows
                    // are replaced whole.
                }
            }
            db::Query::write(db_, QStringLiteral("DELETE FROM %1 WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E").arg(table),
                           {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode_}});
            for (const EditorRowValues& row : rows)
                statements_->insert(table, row);
            if (!numbered)
                exact.insert(table);
            break;
        }
        }
    }
    return exact;
}

// The stored record after writes whose effect on some tables is known:
// a table of exact that nothing wrote since the sequence number holds the
// known rows; the others are read.
EditorRecordRows PayRecordEditor::readStoredRecord(const EditorRecordRows& known, const QSet<QString>& exact, quint64 since,
                                                   const std::vector<db::Query*>& extra, EditorRecordRids* rids,
                                                   const EditorRecordRows* given)
{
    const QStringList written = db_.tablesWrittenSince(since);
    const bool anyWritten = written.contains(QString());
    QSet<QString> kept;
    for (const EditorTable& et : editorTables()) {
        const QString table = et.name;
        if (hasCopy(table) && !anyWritten && exact.contains(table) && known.contains(table) && !written.contains(table))
            kept.insert(table);
    }
    if (given)
        for (auto it = given->cbegin(); it != given->cend(); ++it)
            kept.insert(it.key());
    EditorRecordRows out = readRecordTables(false, false, extra, kept, rids, nullptr, &known);
    for (const QString& table : kept)
        out.insert(table, given && given->contains(table) ? given->value(table) : known.value(table));
    return out;
}

// The stored header as the computation's last write of it left it, when the
// steps hold it as the table now has it, with the copy's columns (those of
// the working header): it is not read back.
std::optional<QMap<QString, db::Value>> PayRecordEditor::computedHeader(const EditorRecordRows& working)
{
    const QString table = editorQ("P_HTRX");
    const QList<EditorRowValues> copy = working.value(table);
    if (copy.size() != 1 || statements_->autoNumbered(table) || !statements_->readsBack(editorTemp(table)))
        return std::nullopt;
    payengine::RunHeaderRow* held = steps_->items().runHeaderRow();
    if (!held || !held->holds(period_, options_.runCode, empCode_))
        return std::nullopt;
    const std::optional<payengine::RunHeaderRow::Row>& row = held->row(period_, options_.runCode, empCode_);
    if (!row || row->size() != copy.first().size() + 1 || !row->contains(editorQ("RID")))
        return std::nullopt;
    // The copy's row copied whole holds its columns in place: each takes
    // the held row's value where it is, with no map built column by column.
    EditorRowValues out = copy.first();
    for (auto it = out.begin(); it != out.end(); ++it) {
        const auto value = row->constFind(it.key());
        if (value == row->cend())
            return std::nullopt;
        it.value() = *value;
    }
    return out;
}

// The rows into the working copy; a table whose copy (when given) holds
// them already is left as it is.
void PayRecordEditor::replaceWorkingCopy(const EditorRecordRows& rows, const EditorRecordRows* working)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (working && working->contains(it.key()) && editorSameRows(it.value(), working->value(it.key())))
            continue;
        statements_->fill(editorTemp(it.key()), it.value(), true);
    }
}

void PayRecordEditor::ensureRecalculation()
{
    if (recalc_)
        return;
    PayRunOptions o;
    o.period = period_;
    o.runCode = options_.runCode;
    o.runYear = period_.left(4).toInt();
    o.askBeforeRerun = false;
    o.employeeCodes = QStringList{empCode_};
    PayRunSteps steps = steps_->steps();
    steps.editorNsMakeUpPay = nsMakeUpPay_;
    recalc_ = std::make_unique<PayRecordRecalculation>(db_, session_, o, steps, prompt_);
}

void PayRecordEditor::setNsMakeUpPayStep(std::function<void(EmployeePay&)> step)
{
    nsMakeUpPay_ = std::move(step);
    recalc_.reset();
}

EditorStepResult PayRecordEditor::runStep(EditorStep step, const QString& itemCode)
{
    requireEditable();
    if (cleared_ || !hasRecord())
        return {};
    ensureRecalculation();
    EditorStepResult result;
    EditorRecordRows computed;
    db_.begin();
    try {
        writeWorkingToStored();
        result = recalc_->RunEditorStep(empCode_, step, itemCode);
        if (result.ran)
            computed = readStoredRecord();
    } catch (...) {
        db_.rollback();
        throw;
    }
    db_.rollback();
    // The step's notices went with its undone writes: the user is told here.
    if (!result.notices.isEmpty())
        prompt_.info(result.notices.join(QLatin1Char('\n')));
    if (!result.ran)
        return result;
    db::Transaction t(db_);
    replaceWorkingCopy(computed);
    t.commit();
    if ((step == EditorStep::MedicalClaims || step == EditorStep::ClaimsAndLoans || step == EditorStep::LeaveEncashment)
        && !sideSteps_.contains(step))
        sideSteps_ << step;
    dirty_ = true;
    loadPanels();
    return result;
}

bool PayRecordEditor::PostRecurringItems()
{
    const EditorStepResult r = runStep(EditorStep::RecurringAndBasic);
    if (r.ran)
        setHeaderValue(editorQ("BASIC"), common::RoundDec(2, r.basic));
    return r.ran;
}

bool PayRecordEditor::TransferClaims() { return runStep(EditorStep::MedicalClaims).ran; }

bool PayRecordEditor::TransferClaimsAndLoans() { return runStep(EditorStep::ClaimsAndLoans).ran; }

bool PayRecordEditor::ProrateAndTransfer()
{
    const EditorStepResult r = runStep(EditorStep::Proration);
    if (!r.ran)
        return false;
    if (r.specialRunOnly)
        return true;
    const Money basic = common::RoundDec(2, r.basic);
    const double payDays = r.payDays.rounded(2).toDouble();
    if (payTypeLetter() != QLatin1String("S")) {
        if (prompt_.confirm(editorQ("Do you wish to re-calculate paid day and Wages for daily/hourly rated staff ?"))) {
            setHeaderValue(editorQ("BASIC"), basic);
            setHeaderValue(editorQ("PAYDAY"), payDays);
        }
    } else if (!wagesHidden_) {
        setHeaderValue(editorQ("BASIC"), basic);
        if (!Variants::of(session_.customer).salaryChangeKeepsPayDays)
            setHeaderValue(editorQ("PAYDAY"), payDays);
    }
    return true;
}

bool PayRecordEditor::EncashLeaverLeave() { return runStep(EditorStep::LeaveEncashment).ran; }

bool PayRecordEditor::showsEncashment()
{
    if (options_.runCode != QLatin1String("E") && options_.runCode != QLatin1String("M"))
        return false;
    const QString encash = paypara1Text("CODE10");
    return encash == QLatin1String("Z") || encash == QLatin1String("T");
}

bool PayRecordEditor::showsProration() const
{
    if (options_.runCode == QLatin1String("S"))
        return Variants::of(session_.customer).specialRunProration;
    return options_.runCode != QLatin1String("B");
}

// What the user typed that the computation keeps: a split the user typed
// is the user's (the computation splits the nett by the payment mode, and
// the typed cheque and cash would be lost), and typed CPF figures stay what
// the user typed.
struct PayRecordEditor::RecalculationInput {
    std::optional<std::pair<Money, Money>> typedSplit; // cheque, cash
    PayRecordEditorInput input;
    QString signature;   // the two above as text, to tell two inputs apart
};

PayRecordEditor::RecalculationInput PayRecordEditor::recalculationInput()
{
    RecalculationInput in;
    const bool typedCpf = cpfBoxOpen();
    const std::optional<EditorRow> h = splitEdited_ || typedCpf ? header() : std::nullopt;
    QStringList text;
    if (splitEdited_ && h) {
        in.typedSplit = std::pair{h->money(editorQ("CHEQAMT")), h->money(editorQ("CASHAMT"))};
        text << editorQ("split") << in.typedSplit->first.toString(4) << in.typedSplit->second.toString(4);
    }
    if (typedCpf && h) {
        in.input.typed = TypedStatutoryAmounts{h->money(editorQ("CPFEMPEE")), h->money(editorQ("CPFEMPER")), {}};
        text << editorQ("cpf") << in.input.typed->cpfEmployee.toString(4) << in.input.typed->cpfEmployer.toString(4);
        for (const Levy& levy : levies()) {
            in.input.typed->levies.push_back(h->money(levy.headerColumn));
            text << in.input.typed->levies.back().toString(4);
        }
    }
    in.signature = text.join(QLatin1Char('|'));
    return in;
}

// The stored header the computation reads first is the working copy's
// when the writes just made left it so (rows: the copy as written, exact:
// the tables whose stored rows are those rows, rids: their stored ids): the
// computation takes it as it is instead of reading it back.
void PayRecordEditor::headerWritten(const EditorRecordRows& rows, const QSet<QString>& exact, const EditorRecordRids& rids)
{
    const QString table = editorQ("P_HTRX");
    const QList<EditorRowValues> header = rows.value(table);
    const QList<qint64> ids = rids.value(table);
    if (!exact.contains(table) || header.size() != 1 || ids.size() != 1 || statements_->autoNumbered(table)
        || !statements_->readsBack(editorTemp(table)))
        return;
    payengine::RunHeaderRow* known = steps_->items().runHeaderRow();
    if (!known)
        return;
    payengine::RunHeaderRow::Row row;
    row.reserve(header.first().size() + 1);
    for (auto it = header.first().cbegin(); it != header.first().cend(); ++it)
        row.insert(it.key(), it.value());
    row.insert(editorQ("RID"), db::Value(ids.first()));
    known->known(period_, options_.runCode, empCode_, std::move(row));
}

// Likewise the allowance rows, where the writes left each stored row where
// it was (inPlace) under the id it had (rids). The computation holds them
// in its read's order of code, NO and RID: taken so only for codes of
// digits and capital letters, which every collation orders alike, and rows
// numbered.
void PayRecordEditor::itemsWritten(const EditorRecordRows& rows, const QSet<QString>& exact, const QSet<QString>& inPlace,
                                   const EditorRecordRids& rids)
{
    const QString table = editorQ("P_DTRXAW");
    const QList<EditorRowValues> items = rows.value(table);
    const QList<qint64> ids = rids.value(table);
    if (!exact.contains(table) || !inPlace.contains(table) || ids.size() < items.size() || statements_->autoNumbered(table)
        || !statements_->readsBack(editorTemp(table)))
        return;
    payengine::PayItemStore* store = steps_->items().itemStore();
    if (!store)
        return;
    const QString codeColumn = editorQ("ALLW_DED_CODE"), noColumn = editorQ("NO"), amountColumn = editorQ("AMOUNT"),
                  frequencyColumn = editorQ("FREQUENCY"), fullColumn = editorQ("FAMOUNT");
    QList<payengine::PayItem> held;
    held.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const EditorRowValues& row = items[i];
        const db::Value code = row.value(codeColumn), no = row.value(noColumn);
        if (code.isNull() || no.isNull() || code.kind() != db::Value::Kind::Text)
            return;
        const QString text = code.asString();
        if (text.isEmpty()
            || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }))
            return;
        const db::Value amount = row.value(amountColumn), full = row.value(fullColumn);
        held.append({text, int(no.asInt()), amount.asMoney(), row.value(frequencyColumn).asMoney(), ids[i],
                     !amount.isNull() && !full.isNull() && amount.asMoney() == full.asMoney()});
    }
    std::sort(held.begin(), held.end(), [](const payengine::PayItem& a, const payengine::PayItem& b) {
        if (a.code != b.code)
            return a.code < b.code;
        if (a.no != b.no)
            return a.no < b.no;
        return a.rid < b.rid;
    });
    store->known({period_, options_.runCode, empCode_}, std::move(held));
}

void PayRecordEditor::noPayRowsWritten(const EditorRecordRows& rows, const QSet<QString>& exact, const QSet<QString>& inPlace,
                                       const EditorRecordRids& rids)
{
    ensureRecalculation();
    NoPayRecordRows& store = recalc_->computation().noPayRecordRows();
    const char* const tables[3][2] = {{"P_DTRXND", "NPL_DAY_TYPE"}, {"P_DTRXNH", "NPL_HOUR_TYPE"}, {"P_DTRXAS", "ABSENT_TYPE"}};
    const QString frequencyColumn = editorQ("FREQUENCY"), rateColumn = editorQ("RATE"), amountColumn = editorQ("AMOUNT");
    for (int t = 0; t < 3; ++t) {
        const QString table = editorQ(tables[t][0]);
        const auto working = rows.constFind(table);
        const QList<qint64> ids = rids.value(table);
        // Row i of the copy went over stored row i (its key's), none added.
        if (working == rows.cend() || !exact.contains(table) || !inPlace.contains(table) || ids.size() != working->size()
            || statements_->autoNumbered(table) || !statements_->readsBack(editorTemp(table)))
            continue;
        QList<NoPayRecordRows::Row> held;
        held.reserve(working->size());
        const QString typeColumn = editorQ(tables[t][1]);
        bool whole = true;
        for (qsizetype i = 0; i < working->size() && whole; ++i) {
            const EditorRowValues& row = working->at(i);
            whole = row.contains(typeColumn) && row.contains(frequencyColumn) && row.contains(rateColumn)
                    && row.contains(amountColumn);
            held.append({ids[i], row.value(typeColumn).asString(), row.value(frequencyColumn).asMoney(),
                         row.value(rateColumn).asMoney(), row.value(amountColumn).asMoney()});
        }
        if (!whole)
            continue;
        std::sort(held.begin(), held.end(),
                  [](const NoPayRecordRows::Row& a, const NoPayRecordRows::Row& b) { return a.rid < b.rid; });
        store.known(t, period_, options_.runCode, empCode_, std::move(held));
    }
}

QStringList PayRecordEditor::emptyStoredTables(const EditorRecordRows& working, const QSet<QString>& exact)
{
    QStringList out;
    for (const QString& table : exact)
        if (const auto it = working.constFind(table); it != working.cend() && it->isEmpty())
            out << table;
    return out;
}

void PayRecordEditor::recalculateOnStored(const RecalculationInput& in, const QStringList& emptyTables)
{
    ensureRecalculation();
    // Both callers compute inside a level of their own that a failure
    // undoes whole (F6's always).
    PayRecordEditorInput input = in.input;
    input.undoneByCaller = true;
    input.emptyTables = emptyTables;
    recalc_->RecalculateEmployee(empCode_, input);
    captureContext();
    if (in.typedSplit) {
        const std::vector<std::pair<QString, db::Value>> key{
            {editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode_}};
        const Money nett = db::Query::scalar(db_, editorQ("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                                             {key[0], key[1], key[2]})
                               .asMoney();
        const Money bank = nett - in.typedSplit->first - in.typedSplit->second;
        if (nett > Money() && bank < Money())
            throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(" Bank Giro must not negative value!"));
        db::Query::run(db_, editorQ("UPDATE P_HTRX SET CHEQAMT=:Q, CASHAMT=:S, BANKAMT=:B WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                       {{editorQ("Q"), in.typedSplit->first}, {editorQ("S"), in.typedSplit->second}, {editorQ("B"), bank},
                        key[0], key[1], key[2]});
    }
}

// What a recalculation (F6) computed, for the save that follows it with
// nothing written in between: the record itself is the working copy, and
// what the computation wrote beside it (the employee's CPF ceiling row and
// the lines it logged) is kept here, so that the save writes the same
// without computing the record a second time.
struct PayRecordEditor::ComputedRecord {
    quint64 writeSequence = 0;   // the connection's writes when the recalculation ended
    QString signature;           // what the user typed that it kept
    EditorRecordRows rows;       // the record, as the working copy now holds it
    QList<EditorRowValues> cpfMax;
    QList<EditorRowValues> log;
};

namespace {

// The rows of an open query, without the surrogate key.
QList<EditorRowValues> editorRowsRead(db::Query& q)
{
    QList<EditorRowValues> out;
    const QStringList names = q.columnNames();
    for (; !q.eof(); q.next()) {
        EditorRowValues row;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].toUpper() != QLatin1String("RID"))
                row.insert(names[i].toUpper(), q.value(i));
        out << row;
    }
    q.close();
    return out;
}

// A value as a read of the table's column gives it back after an update
// bound it: amounts to four decimals, reals and texts as bound; nullopt
// for a column of another kind or one the table does not declare.
std::optional<db::Value> editorReadBack(const db::TableDef& table, const QString& column, const db::Value& bound)
{
    // The writes name their columns as the catalogue spells them, so an
    // exact match (a length test for most columns) finds the column of a
    // wide table without folding the case of every name before it.
    const QList<db::ColumnDef>& columns = table.columns();
    auto c = std::find_if(columns.cbegin(), columns.cend(), [&](const db::ColumnDef& d) { return d.name == column; });
    if (c == columns.cend())
        c = std::find_if(columns.cbegin(), columns.cend(),
                         [&](const db::ColumnDef& d) { return d.name.compare(column, Qt::CaseInsensitive) == 0; });
    if (c == columns.cend())
        return std::nullopt;
    if (bound.isNull())
        return db::Value();
    switch (c->type) {
    case '$':
        return db::Value(bound.asMoney());
    case 'Z':
        return db::Value(bound.asDouble());
    case 'C':
        return db::Value(bound.asString());
    default:
        return std::nullopt;
    }
}

// The row as an update of the columns leaves it; false when the row
// carries no such column or the column's kind is not one known.
bool editorUpdated(EditorRowValues& row, const db::TableDef& table, const db::FollowedRowWrites::Columns& columns)
{
    for (const auto& [name, value] : columns) {
        const auto it = row.find(name);
        const std::optional<db::Value> back = it == row.end() ? std::nullopt : editorReadBack(table, name, value);
        if (!back)
            return false;
        *it = *back;
    }
    return true;
}

} // namespace

void PayRecordEditor::writeComputedBeside(const ComputedRecord& computed, const QSet<QString>* cpfMaxYears)
{
    for (const EditorRowValues& row : computed.cpfMax) {
        if (!cpfMaxYears)
            statements_->upsert(editorQ("CPFMAX"), row, {editorQ("EMPCODE"), editorQ("YEAR")});
        else if (cpfMaxYears->contains(row.value(editorQ("YEAR")).asString().trimmed()))
            statements_->update(editorQ("CPFMAX"), row, {editorQ("EMPCODE"), editorQ("YEAR")}, false);
        else
            statements_->insert(editorQ("CPFMAX"), row);
    }
    for (const EditorRowValues& row : computed.log)
        statements_->insert(editorQ("ERRORLOG"), row);
}

QStringList PayRecordEditor::Recalculate()
{
    requireEditable();
    computed_.reset();
    if (cleared_)
        return {};
    EditorRecordRows computed;
    auto kept = std::make_unique<ComputedRecord>();
    bool keep = false;
    const RecalculationInput in = recalculationInput();
    // The employee's retro-pay rows, which the computation writes again for
    // a record that keeps them: read only when it wrote them, as it left
    // them and, once its writes are undone, as they were.
    const bool retro = hasRetroRows_;
    db::Query retroQuery(db_, editorQ("SELECT * FROM P_HTRX_RETRO WHERE EMPCODE=:E ORDER BY RID"));
    retroQuery.bind(editorQ("E"), empCode_);
    QList<EditorRowValues> retroComputed;
    bool retroWritten = false;
    const EditorRecordRows working = readRecordTables(true, false, {});
    // The computation's own writes, undone, leave the stored record as the
    // load read it.
    const bool markHolds = storedMark_ && ownRecordChanges() == storedMark_->ownChanges;
    // The computation's writes are always undone. On PostgreSQL they go in
    // a savepoint, and the working copy takes their result in the same
    // transaction, which spares an exchange; SQLite would write its file
    // to disk at the commit of a transaction that changed it and went back.
    const bool oneTransaction = db_.engine() == db::Engine::PostgreSQL;
    // There, too, the year-to-date row and the CPF ceiling rows that the
    // computation leaves are made from the rows as they were and the
    // updates its stores made in place of them, when those were its only
    // writes to the tables, instead of being read back in an exchange of
    // their own: the year-to-date row as the writes over the stored record
    // left it (exact), the ceiling rows read with the computation's first
    // exchange.
    payengine::OwnYtdRow* ownYtd = oneTransaction ? steps_->items().ownYtdRow() : nullptr;
    StatutorySteps* statutory = oneTransaction ? steps_->items().statutorySteps() : nullptr;
    const QString ytdTable = editorQ("YTDEMPL");
    const QString ytdKey = ownYtd ? payengine::OwnYtdRow::rowKey(empCode_, period_, options_.runCode) : QString();
    std::optional<EditorRowValues> ytdBefore;
    std::optional<db::Query> cpfMaxBefore;
    bool cpfMaxFollowed = false;
    const auto followBeside = [&](const QSet<QString>& exact) {
        ytdBefore.reset();
        cpfMaxFollowed = false;
        if (!oneTransaction)
            return;
        const QList<EditorRowValues> ytdRows = working.value(ytdTable);
        if (ownYtd && exact.contains(ytdTable) && ytdRows.size() == 1 && !statements_->autoNumbered(ytdTable)
            && statements_->readsBack(editorTemp(ytdTable))) {
            ytdBefore = ytdRows.first();
            ownYtd->followed().follow(ytdKey);
        }
        if (db::FollowedRowWrites* w = statutory ? statutory->cpfMaxWrites() : nullptr) {
            w->follow(empCode_);
            if (!cpfMaxBefore)
                cpfMaxBefore.emplace(db_, editorQ("SELECT * FROM CPFMAX WHERE EMPCODE=:E ORDER BY RID"));
            cpfMaxBefore->bind(editorQ("E"), empCode_);
            cpfMaxBefore->openAhead();
            cpfMaxFollowed = cpfMaxBefore->sentAhead();
        }
    };
    const auto stopFollowing = qScopeGuard([ownYtd, statutory] {
        if (ownYtd)
            ownYtd->followed().stop();
        if (db::FollowedRowWrites* w = statutory ? statutory->cpfMaxWrites() : nullptr)
            w->stop();
    });
    // The rows as the computation left them; none when a write that was
    // not followed came between.
    const auto ytdLeft = [&]() -> std::optional<EditorRowValues> {
        const std::vector<db::FollowedRowWrites::Columns>* writes = ytdBefore ? ownYtd->followed().writes(ytdKey) : nullptr;
        const db::TableDef* def = writes ? db::Catalogue::instance().find(ytdTable) : nullptr;
        if (!def)
            return std::nullopt;
        EditorRowValues row = *ytdBefore;
        for (const db::FollowedRowWrites::Columns& columns : *writes)
            if (!editorUpdated(row, *def, columns))
                return std::nullopt;
        return row;
    };
    const auto cpfMaxLeft = [&]() -> std::optional<QList<EditorRowValues>> {
        db::FollowedRowWrites* w = cpfMaxFollowed ? statutory->cpfMaxWrites() : nullptr;
        const std::vector<db::FollowedRowWrites::Columns>* writes = w ? w->writes(empCode_) : nullptr;
        const db::TableDef* def = writes ? db::Catalogue::instance().find(editorQ("CPFMAX")) : nullptr;
        if (!def)
            return std::nullopt;
        cpfMaxBefore->takeAhead();
        QList<EditorRowValues> rows = editorRowsRead(*cpfMaxBefore);
        const QString yearColumn = editorQ("YEAR");
        for (const db::FollowedRowWrites::Columns& columns : *writes) {
            // Each update names the row by its year (the key is unique).
            const auto year = std::find_if(columns.cbegin(), columns.cend(), [&](const auto& c) { return c.first == yearColumn; });
            const auto row = year == columns.cend() ? rows.end()
                : std::find_if(rows.begin(), rows.end(), [&](const EditorRowValues& r) {
                      return r.value(yearColumn).asString() == year->second.asString();
                  });
            if (row == rows.end() || !editorUpdated(*row, *def, columns))
                return std::nullopt;
        }
        return rows;
    };
    std::optional<db::Transaction> t;
    if (oneTransaction)
        t.emplace(db_);
    bool unanswered = false;
    db_.begin();
    try {
        // The stored record as the load read it (or the last save wrote
        // it): tables whose working copy holds the same rows are left as
        // they are. Another user's change since then is the save's to
        // refuse, which reads the stored record again.
        // On PostgreSQL the rows written over their stored ids tell with
        // the computation's exchanges whether each was still there; rows
        // written again since the load are then replaced whole, and the
        // record computed again.
        std::vector<db::Query*> unverified;
        QSet<QString> inPlace;
        QSet<QString> exact = writeWorkingToStored(working, &loadedRecord_, false, &loadedRids_, &inPlace,
                                                   oneTransaction ? &unverified : nullptr);
        quint64 before = db_.writeSequence();
        headerWritten(working, exact, loadedRids_);
        itemsWritten(working, exact, inPlace, loadedRids_);
        noPayRowsWritten(working, exact, inPlace, loadedRids_);
        followBeside(exact);
        recalculateOnStored(in, emptyStoredTables(working, exact));
        if (std::any_of(unverified.cbegin(), unverified.cend(), [](db::Query* q) { return q->rowsAffected() != 1; })) {
            db_.rollback();
            db_.begin();
            inPlace.clear();
            exact = writeWorkingToStored(working, &loadedRecord_, false, &loadedRids_, &inPlace);
            before = db_.writeSequence();
            headerWritten(working, exact, loadedRids_);
            itemsWritten(working, exact, inPlace, loadedRids_);
            noPayRowsWritten(working, exact, inPlace, loadedRids_);
            followBeside(exact);
            recalculateOnStored(in, emptyStoredTables(working, exact));
        }
        // A save may write this result only when the computation wrote
        // nothing else than the record, the CPF ceiling row and the log (and
        // the retro-pay rows as they were).
        keep = true;
        bool cpfMax = false;
        for (const QString& table : db_.tablesWrittenSince(before)) {
            if (table == QLatin1String("CPFMAX"))
                cpfMax = true;
            else if (table == QLatin1String("P_HTRX_RETRO"))
                retroWritten = true;
            else if (table != QLatin1String("ERRORLOG")
                     && std::none_of(editorTables().begin(), editorTables().end(),
                                     [&](const EditorTable& et) { return table == et.name; }))
                keep = false;
        }
        keep = keep && (!retroWritten || retro);
        // What the computation did not write is the working copy; the CPF
        // ceiling and retro-pay rows it wrote are read with the record.
        db::Query cpfMaxQuery(db_, editorQ("SELECT * FROM CPFMAX WHERE EMPCODE=:E ORDER BY RID"));
        std::vector<db::Query*> beside;
        const std::optional<QList<EditorRowValues>> cpfMaxRows = keep && cpfMax ? cpfMaxLeft() : std::nullopt;
        if (keep && cpfMax && !cpfMaxRows) {
            cpfMaxQuery.bind(editorQ("E"), empCode_);
            beside.push_back(&cpfMaxQuery);
        }
        if (keep && retroWritten)
            beside.push_back(&retroQuery);
        EditorRecordRows given;
        if (const std::optional<EditorRowValues> header = computedHeader(working))
            given.insert(editorQ("P_HTRX"), {*header});
        if (std::optional<EditorRowValues> ytd = ytdLeft())
            given.insert(ytdTable, {*std::move(ytd)});
        const quint64 trips = oneTransaction ? db_.roundTrips() : 0;
        computed = readStoredRecord(working, exact, before, beside, nullptr, &given);
        // The writes of the computation that went out without waiting for
        // an answer answer before their level is undone (a write that
        // fails, a line the log cannot take, fails F6 as it fails the
        // computation): the reads above brought their answers, else the
        // exchange that reads the copy after the undoing does, before the
        // copy takes the result (the undoing goes in it too, behind them).
        // The updates that were followed wait held, as the header's write
        // does, and go unsent.
        if (oneTransaction && db_.roundTrips() == trips) {
            const QStringList written = db_.tablesWrittenSince(before);
            const bool followedOnly = std::all_of(written.cbegin(), written.cend(), [&](const QString& table) {
                return (table == QLatin1String("P_HTRX") && given.contains(table))
                    || (table == ytdTable && given.contains(table)) || (table == QLatin1String("CPFMAX") && cpfMaxRows);
            });
            unanswered = !followedOnly;
        }
        if (cpfMaxRows)
            kept->cpfMax = *cpfMaxRows;
        else if (keep && cpfMax)
            kept->cpfMax = editorRowsRead(cpfMaxQuery);
        if (keep && retroWritten)
            retroComputed = editorRowsRead(retroQuery);
        // The lines the computation wrote to the user's error log.
        for (const QString& line : recalc_->loggedLines())
            kept->log << EditorRowValues{{editorQ("MSG"), line}, {editorQ("USERID"), session_.userId.left(8)}};
    } catch (...) {
        db_.rollback();
        throw;
    }
    // Nothing of the computation stays in the stored tables.
    if (unanswered)
        db_.rollbackBeforeNext();
    else
        db_.rollback();
    if (markHolds)
        storedMark_->ownChanges = ownRecordChanges();
    if (!oneTransaction)
        t.emplace(db_);
    replaceWorkingCopy(computed, &working);
    // What the copy does not hold as written is read after the writes that
    // filled it, with their commit.
    const bool retroAgain = keep && retroWritten;
    readRecordTables(true, false, retroAgain ? std::vector<db::Query*>{&retroQuery} : std::vector<db::Query*>{}, {}, nullptr, &*t);
    // The save writes this result only where the computation wrote the
    // retro-pay rows again as they were.
    if (retroAgain)
        keep = editorSameRows(editorRowsRead(retroQuery), retroComputed);
    dirty_ = true;
    loadPanels();
    QStringList notices;
    for (const EditorRowValues& row : kept->log)
        notices << row.value(editorQ("MSG")).asString().trimmed();
    if (keep) {
        kept->signature = in.signature;
        kept->rows = computed;
        kept->writeSequence = db_.writeSequence();
        computed_ = std::move(kept);
    }
    return notices;
}

void PayRecordEditor::ClearRecord()
{
    requireEditable();
    db::Transaction t(db_, db::Transaction::Local{});
    for (const EditorTable& et : editorTables())
        if (hasCopy(et.name))
            db::Query::run(db_, QStringLiteral("DELETE FROM %1").arg(editorTemp(et.name)));
    t.commit();
    cleared_ = true;
    dirty_ = true;
    loadPanels();
    if (!editionVariants_.clearedNotice.isEmpty())
        prompt_.info(editionVariants_.clearedNotice);
}

void PayRecordEditor::Cancel()
{
    if (!empCode_.isEmpty())
        copyIn();
}

bool PayRecordEditor::hasRecord() { return header().has_value(); }

std::optional<EditorRow> PayRecordEditor::header()
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorQ("#P_HTRX"), period_, options_.runCode, empCode_, &rids);
    if (rows.isEmpty())
        return std::nullopt;
    return EditorRow{rids.first(), rows.first()};
}

db::Value PayRecordEditor::headerValue(const QString& column)
{
    const std::optional<EditorRow> h = header();
    return h ? h->value(column) : db::Value();
}

QList<EditorRow> PayRecordEditor::details(DetailKind kind)
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorTemp(editorQ(detailTable(kind))), period_,
                                                       options_.runCode, empCode_, &rids);
    QList<EditorRow> out;
    for (int i = 0; i < rows.size(); ++i)
        out << EditorRow{rids[i], rows[i]};
    return out;
}

QList<EditorRow> PayRecordEditor::allowances()
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorQ("#P_DTRXAW"), period_, options_.runCode, empCode_, &rids);
    QList<EditorRow> out;
    for (int i = 0; i < rows.size(); ++i)
        out << EditorRow{rids[i], rows[i]};
    return out;
}

std::optional<EditorRow> PayRecordEditor::ytdRow()
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorQ("#YTDEMPL"), period_, options_.runCode, empCode_, &rids);
    if (rows.isEmpty())
        return std::nullopt;
    return EditorRow{rids.first(), rows.first()};
}

void PayRecordEditor::loadPanels()
{
    const std::optional<EditorRow> h = header();
    panels_ = EditorPanelTotals{};
    if (!h)
        return;
    panels_.npl = h->money(editorQ("TOTAL_NPL"));
    panels_.overtime = h->money(editorQ("OTAMT"));
    panels_.shift = h->money(editorQ("SHIFTAMT"));
    panels_.restDay = h->money(editorQ("RESTAMT"));
}

QString PayRecordEditor::payTypeLetter() const
{
    const EditorEmployee* e = currentEmployeeRow();
    return e ? e->payType.left(1).toUpper() : QString();
}

void PayRecordEditor::setHeaderValue(const QString& column, const db::Value& value)
{
    const int changed = db::Query::run(db_, QStringLiteral("UPDATE #P_HTRX SET [%1]=:V WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E").arg(column),
                                       {{editorQ("V"), value}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode},
                                        {editorQ("E"), empCode_}});
    if (changed == 0)
        throw EditorRefused(editorQ("No Record Save !"));
    dirty_ = true;
}

void PayRecordEditor::SetPayDay(double payDay)
{
    requireEditable();
    const std::optional<EditorRow> h = header();
    if (!h)
        throw EditorRefused(editorQ("No Record Save !"));
    // Pay days carry two decimals.
    const Money days = Money::fromDouble(payDay).rounded(2);
    setHeaderValue(editorQ("PAYDAY"), days.toDouble());
    const QString type = payTypeLetter();
    const char* rateColumn = type == QLatin1String("H") ? "HOURLY_RATE" : type == QLatin1String("D") ? "DAILY_RATE" : nullptr;
    if (rateColumn)
        setHeaderValue(editorQ("BASIC"), common::RoundDec(2, h->money(editorQ(rateColumn)).mul(days.toDouble())));
}

void PayRecordEditor::SetBasic(Money basic)
{
    requireEditable();
    if (payTypeLetter() != QLatin1String("S"))
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": basic pay is typed for monthly-salaried staff only."));
    if (options_.user.lockBasic)
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": basic pay is locked for this user."));
    setHeaderValue(editorQ("BASIC"), common::RoundDec(2, basic));
}

Money PayRecordEditor::DisplayAmount(DetailKind kind, const EditorRow& row) const
{
    switch (kind) {
    case DetailKind::NplDay:
    case DetailKind::NplHour:
    case DetailKind::Absent:
        return -common::RoundDec(2, row.money(editorQ("RATE")).mul(row.value(editorQ("FREQUENCY")).asDouble()));
    case DetailKind::Overtime:
        // One customer pays overtime in whole dollars.
        return common::RoundDec(Variants::of(session_.customer).wholeDollarAmounts ? 0 : 2,
                                row.money(editorQ("OTRATE")).mul(row.value(editorQ("OTHRS")).asDouble()));
    case DetailKind::Shift:
        return common::RoundDec(2, Money::fromDouble(row.value(editorQ("SHIFT_RATE")).asDouble())
                                       .mul(row.value(editorQ("SHIFT_NO")).asDouble()));
    case DetailKind::RestDay:
        return common::RoundDec(2, row.money(editorQ("RATE")).mul(row.value(editorQ("FREQUENCY")).asDouble()));
    }
    return Money();
}

void PayRecordEditor::SetQuantity(DetailKind kind, qint64 rid, double quantity)
{
    requireEditable();
    const QList<EditorRow> rows = details(kind);
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [rid](const EditorRow& r) { return r.rid == rid; });
    if (it == rows.cend())
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": the row is not in this pay record."));
    const double low = -999, high = kind == DetailKind::Overtime ? 500 : kind == DetailKind::Shift ? 999999 : 999;
    if (quantity < low || quantity > high)
        throw EditorRefused(QStringLiteral("%1 must lie between %2 and %3.")
                                .arg(editorQ(quantityColumn(kind)), QString::number(low), QString::number(high)));
    const Money before = DisplayAmount(kind, *it);
    EditorRow changed = *it;
    changed.values.insert(editorQ(quantityColumn(kind)), quantity);
    const Money after = DisplayAmount(kind, changed);
    db::Query::run(db_, QStringLiteral("UPDATE %1 SET [%2]=:V WHERE RID=:R").arg(editorTemp(editorQ(detailTable(kind))), editorQ(quantityColumn(kind))),
                   {{editorQ("V"), quantity}, {editorQ("R"), rid}});
    Money* panel = kind == DetailKind::Overtime ? &panels_.overtime
                   : kind == DetailKind::Shift  ? &panels_.shift
                   : kind == DetailKind::RestDay ? &panels_.restDay
                                                 : &panels_.npl;
    *panel += after - before;
    const double oldQuantity = it->value(editorQ(quantityColumn(kind))).asDouble();
    if (kind == DetailKind::NplDay)
        panels_.nplDays += Money::fromDouble(quantity) - Money::fromDouble(oldQuantity);
    else if (kind == DetailKind::Absent)
        panels_.absentDays += Money::fromDouble(quantity) - Money::fromDouble(oldQuantity);
    dirty_ = true;
}

// Asked for every row of the grids and of the save's audit: the year's
// codes are set-up, which the editor's session reads once; a code without
// a description is asked again (the set-up may add it meanwhile).
QString PayRecordEditor::AllowanceDescription(const QString& code)
{
    const QString year = period_.left(4);
    if (descriptionsYear_ != year) {
        descriptions_.clear();
        descriptionsYear_ = year;
    }
    if (const auto it = descriptions_.constFind(code); it != descriptions_.cend())
        return *it;
    const QString desc = db::Query::scalar(db_, editorQ("SELECT [DESC] FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                           {{editorQ("C"), code}, {editorQ("Y"), year}})
                             .asString()
                             .trimmed();
    if (!desc.isEmpty())
        descriptions_.insert(code, desc);
    return desc;
}

qint64 PayRecordEditor::AddAllowance(const QString& code, Money amount)
{
    requireEditable();
    if (!hasRecord())
        throw EditorRefused(editorQ("No Record Save !"));
    const QString c = code.trimmed().toUpper();
    const db::Value active = db::Query::scalar(db_, editorQ("SELECT IS_ACTIVE FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                               {{editorQ("C"), c}, {editorQ("Y"), period_.left(4)}});
    if (active.isNull())
        throw EditorRefused(editorQ("Invalid Allowance code !"));
    if (active.asString().trimmed() == QLatin1String("F"))
        throw EditorRefused(c + editorQ(" Allowance code is non active!"));
    EditorRowValues row;
    row.insert(editorQ("PERIOD"), period_);
    row.insert(editorQ("CYCLE"), options_.runCode);
    row.insert(editorQ("EMPCODE"), empCode_);
    row.insert(editorQ("ALLW_DED_CODE"), c);
    row.insert(editorQ("NO"), 99999);
    row.insert(editorQ("AMOUNT"), common::RoundDec(2, amount));
    statements_->insert(editorQ("#P_DTRXAW"), row);
    dirty_ = true;
    return db::Query::scalar(db_, editorQ("SELECT MAX(RID) FROM #P_DTRXAW")).asInt();
}

bool PayRecordEditor::AllowanceAmountReadOnly(const EditorRow& row)
{
    return !row.money(editorQ("RATE")).isZero() || !row.money(editorQ("FREQUENCY")).isZero();
}

void PayRecordEditor::SetAllowanceAmount(qint64 rid, Money amount)
{
    requireEditable();
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        if (AllowanceAmountReadOnly(r))
            throw EditorRefused(r.text(editorQ("ALLW_DED_CODE")) + editorQ(": the amount follows rate x frequency."));
        const Money rounded = common::RoundDec(2, amount);
        const QString table = editorQ("#P_DTRXAW");
        const quint64 before = statements_->lastChange(table);
        // The change goes with the next exchange (a recalculation's or a
        // save's first), which raises its error before anything commits
        // behind it.
        std::shared_ptr<const db::AheadWrite> written = db::Query::writeAhead(
            db_, editorQ("UPDATE #P_DTRXAW SET AMOUNT=:A WHERE RID=:R"), {{editorQ("A"), rounded}, {editorQ("R"), rid}});
        // The row the grid shows is the one the recalculation reads.
        statements_->wroteMoney(table, before, rid, editorQ("AMOUNT"), rounded, std::move(written));
        dirty_ = true;
        return;
    }
    throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": the row is not in this pay record."));
}

void PayRecordEditor::SetAllowanceRateFrequency(qint64 rid, Money rate, Money frequency)
{
    requireEditable();
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        const QString code = r.text(editorQ("ALLW_DED_CODE"));
        const bool both0 = rate.isZero() && frequency.isZero();
        if (!both0 && (code.startsWith(QLatin1Char('%')) || code.startsWith(QLatin1Char('&'))))
            throw EditorRefused(editorQ("Input rate/Frequency is denied, please enter value at the amount field!"));
        if (both0)
            db::Query::run(db_, editorQ("UPDATE #P_DTRXAW SET RATE=:RT, FREQUENCY=:F WHERE RID=:R"),
                           {{editorQ("RT"), rate}, {editorQ("F"), frequency}, {editorQ("R"), rid}});
        else
            db::Query::run(db_, editorQ("UPDATE #P_DTRXAW SET RATE=:RT, FREQUENCY=:F, AMOUNT=:A WHERE RID=:R"),
                           {{editorQ("RT"), rate}, {editorQ("F"), frequency},
                            {editorQ("A"), common::RoundDec(2, rate.mul(frequency.toDouble()))}, {editorQ("R"), rid}});
        dirty_ = true;
        return;
    }
    throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": the row is not in this pay record."));
}

void PayRecordEditor::DeleteAllowance(qint64 rid)
{
    requireEditable();
    const QString code = db::Query::scalar(db_, editorQ("SELECT ALLW_DED_CODE FROM #P_DTRXAW WHERE RID=:R"), {{editorQ("R"), rid}})
                             .asString()
                             .trimmed();
    db::Transaction t(db_, db::Transaction::Local{});
    db::Query::run(db_, editorQ("DELETE FROM #P_DTRXAW WHERE RID=:R"), {{editorQ("R"), rid}});
    // A leave-pay code's days and hours go with it.
    if (!code.isEmpty() && hasCopy(editorQ("P_DTRXLV")))
        db::Query::run(db_, editorQ("DELETE FROM #P_DTRXLV WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:A"),
                       {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode_}, {editorQ("A"), code}});
    t.commit();
    dirty_ = true;
}

void PayRecordEditor::setSplit(Money cheque, Money cash)
{
    const std::optional<EditorRow> h = header();
    if (!h)
        throw EditorRefused(editorQ("No Record Save !"));
    const Money nett = h->money(editorQ("NETT_WAGE"));
    const Money bank = nett - cheque - cash;
    if (nett > Money() && bank < Money())
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(" Bank Giro must not negative value!"));
    db::Query::run(db_, editorQ("UPDATE #P_HTRX SET CHEQAMT=:Q, CASHAMT=:S, BANKAMT=:B WHERE RID=:R"),
                   {{editorQ("Q"), cheque}, {editorQ("S"), cash}, {editorQ("B"), bank}, {editorQ("R"), h->rid}});
    dirty_ = true;
    splitEdited_ = true;
}

void PayRecordEditor::SetChequeAmount(Money amount)
{
    requireEditable();
    setSplit(amount, headerValue(editorQ("CASHAMT")).asMoney());
}

void PayRecordEditor::SetCashAmount(Money amount)
{
    requireEditable();
    setSplit(headerValue(editorQ("CHEQAMT")).asMoney(), amount);
}

void PayRecordEditor::SetPaymentMode(const QString& mode)
{
    requireEditable();
    const std::optional<EditorRow> ytd = ytdRow();
    if (!ytd)
        throw EditorRefused(editorQ("Unable to locate YTDEMPL Record!"));
    db::Transaction t(db_, db::Transaction::Local{});
    db::Query::run(db_, editorQ("UPDATE #YTDEMPL SET GRP_C_SHIFT=:M WHERE RID=:R"), {{editorQ("M"), mode}, {editorQ("R"), ytd->rid}});
    const std::optional<EditorRow> h = header();
    if (h) {
        const Money nett = h->money(editorQ("NETT_WAGE"));
        const Money cash = h->money(editorQ("CASHAMT")), cheque = h->money(editorQ("CHEQAMT"));
        std::optional<std::array<Money, 3>> split; // bank, cheque, cash
        if (mode == QLatin1String("0") || mode == QLatin1String("5"))
            split = std::array<Money, 3>{nett, Money(), Money()};
        else if (mode == QLatin1String("1"))
            split = std::array<Money, 3>{Money(), nett, Money()};
        else if (mode == QLatin1String("2"))
            split = std::array<Money, 3>{Money(), Money(), nett};
        else if (mode == QLatin1String("3"))
            split = std::array<Money, 3>{nett - cash, Money(), cash};
        else if (mode == QLatin1String("4"))
            split = std::array<Money, 3>{nett - cheque, cheque, Money()};
        if (split)
            db::Query::run(db_, editorQ("UPDATE #P_HTRX SET BANKAMT=:B, CHEQAMT=:Q, CASHAMT=:S WHERE RID=:R"),
                           {{editorQ("B"), (*split)[0]}, {editorQ("Q"), (*split)[1]}, {editorQ("S"), (*split)[2]}, {editorQ("R"), h->rid}});
    }
    t.commit();
    dirty_ = true;
    splitEdited_ = true;
}

QString PayRecordEditor::remark()
{
    if (empCode_.isEmpty() || !db_.columnExists(editorQ("MVPTRX"), editorQ("CMSG")))
        return QString();
    return db::Query::scalar(db_, editorQ("SELECT CMSG FROM MVPTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                             {{editorQ("E"), empCode_}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode}})
        .asString()
        .trimmed();
}

// The remark is the record's first MVPTRX row, written at once (not with
// the record's save), and only on a record that may be changed.
void PayRecordEditor::WriteRemark(const QString& text, Money amount)
{
    requireEditable();
    db::Transaction t(db_);
    const db::Value rid = db::Query::scalar(db_, editorQ("SELECT RID FROM MVPTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                                            {{editorQ("E"), empCode_}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode}});
    if (rid.isNull())
        db::Query::run(db_, editorQ("INSERT INTO MVPTRX (EMPCODE, PERIOD, CYCLE, CMSG, NMSG) VALUES (:E, :P, :C, :M, :N)"),
                       {{editorQ("E"), empCode_}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode},
                        {editorQ("M"), text.left(60)}, {editorQ("N"), amount}});
    else
        db::Query::run(db_, editorQ("UPDATE MVPTRX SET CMSG=:M, NMSG=:N WHERE RID=:R"),
                       {{editorQ("M"), text.left(60)}, {editorQ("N"), amount}, {editorQ("R"), rid}});
    t.commit();
}

// ---- save -------------------------------------------------------------------

void PayRecordEditor::deleteStoredRecord()
{
    for (const EditorTable& et : editorTables())
        if (hasCopy(et.name))
            db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE EMPCODE=:E AND CYCLE=:C AND PERIOD=:P").arg(et.name),
                           {{editorQ("E"), empCode_}, {editorQ("C"), options_.runCode}, {editorQ("P"), period_}});
}

PayRecordEditor::AuditStatements& PayRecordEditor::auditStatements()
{
    if (!audit_)
        audit_ = std::make_unique<AuditStatements>(db_);
    return *audit_;
}

namespace {

// The amount texts of two values are the same: the same amount (either
// text is "0.00" for NULL).
bool editorSameAmount(const db::Value& a, const db::Value& b) { return a.asMoney() == b.asMoney(); }

} // namespace

void PayRecordEditor::writeAudit(const EditorRecordRows& before, const EditorRecordRows& after)
{
    using namespace Qt::Literals::StringLiterals;
    AuditStatements& audit = auditStatements();
    audit.writeHeader();
    // The field-change log of the customers who keep one.
    const bool changeLog = Variants::of(session_.customer).editorChangeLog;
    std::unique_ptr<db::Table> userAudit;
    std::unique_ptr<db::Query> employee;
    if (changeLog) {
        userAudit = std::make_unique<db::Table>(db_, u"USERAUDIT"_s);
        employee = std::make_unique<db::Query>(db_, u"SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO=:E"_s);
        employee->bind(u"E"_s, empCode_);
        employee->open();
    }
    const auto logChange = [&](const QString& operation, const QString& tableLabel, const QString& fieldName,
                               const QString& oldValue, const QString& newValue) {
        if (changeLog && !fieldName.isEmpty())
            common::WriteUserAudit(options_.userId, operation, tableLabel, fieldName, oldValue, newValue, *userAudit,
                                   employee->eof() ? nullptr : employee.get());
    };
    // The field rows are written by plain inserts that read nothing back:
    // on PostgreSQL they go with the commit's exchange. An amount that did
    // not change writes no field row and logs nothing (the texts alike), so
    // its texts are not made.
    const auto line = [&](const QString& field, const QString& oldValue, const QString& newValue, bool hide,
                          const QString& logName = QString()) {
        audit.writeLine(field, oldValue, newValue, hide);
        logChange(u"EDIT"_s, u"PAY"_s, logName, oldValue, newValue);
    };
    const QList<EditorRowValues> oldHeader = before.value(u"P_HTRX"_s);
    const QList<EditorRowValues> newHeader = after.value(u"P_HTRX"_s);
    // The names come as literals, whose texts are not built at each save.
    const auto headerLine = [&](const QString& column, const QString& field, bool hide, const QString& logName = QString()) {
        if (oldHeader.isEmpty())
            return;
        const db::Value was = oldHeader.first().value(column);
        const db::Value now = newHeader.isEmpty() ? db::Value() : newHeader.first().value(column);
        if (editorSameAmount(was, now))
            return;
        line(field, editorAmountText(was), editorAmountText(now), hide, logName);
    };
    const auto rowsLine = [&](const QString& table, const QString& keyColumn, const QString& quantityColumn,
                              const QString& label, const QString& logPrefix) {
        const QList<EditorRowValues> stored = before.value(table);
        if (stored.isEmpty())
            return;
        // The stored rows' keys, taken once (not again for every row saved);
        // a key given twice finds its first row.
        QVarLengthArray<QString, 16> storedKeys;
        for (const EditorRowValues& r : stored)
            storedKeys.append(r.value(keyColumn).asString().trimmed());
        for (const EditorRowValues& row : after.value(table)) {
            const QString rowKey = row.value(keyColumn).asString().trimmed();
            const EditorRowValues* old = nullptr;
            for (qsizetype i = 0; i < storedKeys.size() && !old; ++i)
                if (storedKeys[i] == rowKey)
                    old = &stored[i];
            if (!old)
                continue;
            const db::Value was = old->value(quantityColumn);
            const db::Value now = row.value(quantityColumn);
            if (editorSameAmount(was, now))
                continue;
            const QString name = row.value(label).asString().trimmed();
            line(name, editorAmountText(was), editorAmountText(now), false, logPrefix + name);
        }
    };
    rowsLine(u"P_DTRXND"_s, u"NPL_DAY_TYPE"_s, u"FREQUENCY"_s, u"NPL_DAY_TYPE"_s, u"[Modify] NPLDay -"_s);
    headerLine(u"NPL_AMT"_s, u"NPL AMOUNT"_s, true);
    rowsLine(u"P_DTRXNH"_s, u"NPL_HOUR_TYPE"_s, u"FREQUENCY"_s, u"NPL_HOUR_TYPE"_s, u"[Modify] NPLHOUR-"_s);
    headerLine(u"LATENESS_AMT"_s, u"NPL HOUR AMOUNT"_s, true);
    headerLine(u"PAYDAY"_s, u"PAYDAY"_s, false, u"[Modify] P_HTRX -PAYDAY"_s);
    rowsLine(u"P_DTRXAS"_s, u"ABSENT_TYPE"_s, u"FREQUENCY"_s, u"ABSENT_TYPE"_s, u"[Modify] ABSENT-"_s);
    headerLine(u"ABSENT_AMT"_s, u"ABSENT AMOUNT"_s, true);
    rowsLine(u"P_DTRXOT"_s, u"OTTYPE"_s, u"OTHRS"_s, u"OT_DESC"_s, u"[Modify] OVERTIME-"_s);
    headerLine(u"OTAMT"_s, u"OT AMOUNT"_s, true);
    rowsLine(u"P_DTRXSF"_s, u"SHIFT_STATUS"_s, u"SHIFT_NO"_s, u"SHIFT_DESC"_s, u"[Modify] SHIFT -"_s);
    headerLine(u"SHIFTAMT"_s, u"SHIFT AMOUNT"_s, true);
    rowsLine(u"P_DTRXRD"_s, u"RESTDAY_TYPE"_s, u"FREQUENCY"_s, u"RESTDAY_TYPE"_s, u"[Modify] RD-"_s);
    headerLine(u"RESTAMT"_s, u"REST DAY AMOUNT"_s, false);

    // Allowance rows by code and number; a row renumbered by the
    // computation is still found by its code.
    const QList<EditorRowValues> storedItems = before.value(u"P_DTRXAW"_s);
    const QList<EditorRowValues> newItems = after.value(u"P_DTRXAW"_s);
    const QString codeColumn = u"ALLW_DED_CODE"_s, noColumn = u"NO"_s, amountColumn = u"AMOUNT"_s;
    const auto code = [&](const EditorRowValues& r) { return r.value(codeColumn).asString().trimmed(); };
    const auto partner = [&](const EditorRowValues& row, const QList<EditorRowValues>& in) -> const EditorRowValues* {
        const EditorRowValues* byCode = nullptr;
        int sameCode = 0;
        const QString rowCode = code(row);
        for (const EditorRowValues& r : in) {
            if (code(r) != rowCode)
                continue;
            if (r.value(noColumn).asInt() == row.value(noColumn).asInt())
                return &r;
            byCode = &r;
            ++sameCode;
        }
        return sameCode == 1 ? byCode : nullptr;
    };
    for (const EditorRowValues& old : storedItems) {
        if (partner(old, newItems))
            continue;
        const QString desc = AllowanceDescription(code(old));
        if (!desc.isEmpty())
            line(u"DELETE *"_s + desc, editorAmountText(old.value(amountColumn)), u"0.00"_s, true);
        logChange(u"DELETE"_s, u"PAY"_s, u"[Modify] ALW/DED -"_s + code(old),
                  editorAmountText(old.value(amountColumn)), u"0.00"_s);
    }
    for (const EditorRowValues& row : newItems) {
        const EditorRowValues* old = partner(row, storedItems);
        if (old && editorSameAmount(old->value(amountColumn), row.value(amountColumn)))
            continue;
        const QString desc = AllowanceDescription(code(row));
        const QString logName = u"[Modify] ALW/DED -"_s + code(row);
        if (old)
            line(desc, editorAmountText(old->value(amountColumn)), editorAmountText(row.value(amountColumn)), false, logName);
        else
            line(desc, u"0.00"_s, editorAmountText(row.value(amountColumn)), true, logName);
    }
    if (!oldHeader.isEmpty()) {
        const db::Value oldBasic = oldHeader.first().value(u"BASIC"_s);
        const db::Value newBasic = newHeader.isEmpty() ? db::Value() : newHeader.first().value(u"BASIC"_s);
        if (!editorSameAmount(oldBasic, newBasic)) {
            audit.writeLine(u"Paid Wage"_s, editorAmountText(oldBasic), editorAmountText(newBasic), true);
            // The salary log takes the stored basic as a plain number.
            logChange(u"EDIT"_s, u"SALARY"_s, u"[Modify] P_HTRX-BASIC$"_s,
                      oldBasic.isNull() ? u"0"_s
                                        : oldBasic.asMoney().toString(4).remove(QRegularExpression(u"\\.?0+$"_s)),
                      editorAmountText(newBasic));
        }
        // The CPF figures the user typed.
        for (const QString& column : cpfBoxColumns()) {
            if (!auditCpfBox_)
                break;
            const db::Value now = newHeader.isEmpty() ? db::Value() : newHeader.first().value(column);
            const QString oldText = editorAmountText(oldHeader.first().value(column));
            audit.writeLine(column, oldText, editorAmountText(now), true);
            if (oldText != editorAmountText(now))
                logChange(u"EDIT"_s, u"PAY"_s, u"[Modify] P_HTRX-"_s + column, oldText, editorAmountText(now));
        }
        // The payment split, when the user changed it.
        for (const char* column : {"CASHAMT", "CHEQAMT", "BANKAMT"}) {
            if (!splitEdited_)
                break;
            const db::Value now = newHeader.isEmpty() ? db::Value() : newHeader.first().value(editorQ(column));
            const QString oldText = editorAmountText(oldHeader.first().value(editorQ(column)));
            audit.writeLine(editorQ(column), oldText, editorAmountText(now), true);
            logChange(u"EDIT"_s, u"SALARY"_s, u"[Modify] P_HTRX-"_s + editorQ(column), oldText,
                      editorAmountText(now));
        }
    }
}

common::Actor PayRecordEditor::actor() const
{
    return {options_.userId.isEmpty() ? options_.user.userId : options_.userId, options_.user.userRole, {}};
}

bool PayRecordEditor::Save()
{
    common::RequireRight(db_, actor(), EditorWriteRight(options_.runCode));
    requireEditable();
    const QString emp = empCode_;
    // Every check comes before the first write.
    if (!cleared_) {
        if (!hasRecord()) {
            prompt_.info(editorQ("No Record Save !"));
            return false;
        }
        const QString headerPeriod = headerValue(editorQ("PERIOD")).asString().trimmed();
        if (headerPeriod != period_)
            throw EditorRefused(editorQ("ERROR Code : 1000 Logon Period is not tally. System Period : [") + period_
                                + editorQ("] Logon Period [") + headerPeriod + editorQ("]"));
    }
    const EditorEmployee* current = currentEmployeeRow();
    if (!current || current->empNo != emp)
        throw EditorRefused(editorQ("Error Code 1000. Unable to save record!. Please select employee record and modify the payroll again."));
    if (emp == options_.accessLock && !options_.ownRecordUnderAccessLock)
        throw EditorRefused(editorQ("Save Record is denied by access control !"));

    auditCpfBox_ = cpfBoxOpen();
    // Right after a recalculation, with nothing written since and the same
    // typed figures, the record is not computed again: the computation over
    // the same rows would give the same record.
    const bool reuse = !cleared_ && computed_ && sideSteps_.isEmpty() && db_.writeSequence() == computed_->writeSequence
                       && recalculationInput().signature == computed_->signature;
    // PostgreSQL, a save that computes nothing, the stored record's
    // versions known from the load, with nothing written by this connection
    // since: the save goes in one exchange, its writes composed over the
    // record as loaded and preceded by the header's lock and a statement
    // that fails when the record is not as loaded. That failure undoes the
    // whole transaction (nothing of it reached the stored tables or the
    // working copy); the save then reads the record under the lock and
    // compares it, which refuses or saves as always.
    if (db_.engine() == db::Engine::PostgreSQL && (reuse || cleared_) && storedMark_ && storedMark_->versions
        && ownRecordChanges() == storedMark_->ownChanges) {
        try {
            return saveRecord(true, reuse);
        } catch (const db::DbError& e) {
            if (!unchangedCheck_ || e.sql() != unchangedCheck_->sql())
                throw;
        }
        storedMark_.reset();
    }
    return saveRecord(false, reuse);
}

bool PayRecordEditor::saveRecord(bool assumeLoaded, bool reuse)
{
    const QString emp = empCode_;
    db::Transaction t(db_);
    // The stored header first (the first table read), so that two saves of
    // one record take turns; SQLite's transaction holds the write lock. On
    // SQLite the years of the CPF ceiling rows a reused result writes are
    // read with it.
    const bool writesCpfMax = reuse && !computed_->cpfMax.isEmpty() && db_.engine() != db::Engine::PostgreSQL;
    db::Query cpfMaxYears(db_, editorQ("SELECT [YEAR] FROM CPFMAX WHERE EMPCODE=:E"));
    std::vector<db::Query*> withStored;
    QSet<QString> years;
    if (writesCpfMax) {
        cpfMaxYears.bind(editorQ("E"), emp);
        withStored.push_back(&cpfMaxYears);
    }
    // Nobody changed the stored record since the load (or the last save)
    // read it when nobody committed since and this connection did not
    // write it: it is not read again.
    // PostgreSQL locks the stored header and reads the versions of the
    // stored rows for that.
    const bool pg = db_.engine() == db::Engine::PostgreSQL;
    const std::optional<qint64> others = statements_->othersCommits();
    std::optional<QString> versions;
    if (pg && storedMark_ && storedMark_->versions) {
        if (!lockHeader_)
            lockHeader_ = std::make_unique<db::Query>(
                db_, editorQ("SELECT RID FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY RID FOR UPDATE"));
        lockHeader_->bind(editorQ("P"), period_).bind(editorQ("C"), options_.runCode).bind(editorQ("E"), emp);
        if (assumeLoaded) {
            // Both wait for the commit's exchange. The check is a statement
            // of its own after the lock: under READ COMMITTED it reads the
            // rows as committed when it starts, after the lock was granted,
            // so a save that held the lock before is seen whole.
            lockHeader_->openAhead();
            storedUnchangedCheck().openAhead();
        } else {
            std::vector<db::Query*> lockAndVersions{lockHeader_.get(), &storedVersions()};
            lockAndVersions.insert(lockAndVersions.end(), withStored.begin(), withStored.end());
            db::Query::openTogether(lockAndVersions);
            withStored.clear();
            lockHeader_->close();
            versions = versionsRead(*versions_);
        }
    }
    EditorRecordRids beforeRids;
    EditorRecordRows before;
    if (assumeLoaded) {
        before = loadedRecord_;
        beforeRids = loadedRids_;
    } else if (storedAsLoaded(others, versions)) {
        before = loadedRecord_;
        beforeRids = loadedRids_;
        if (writesCpfMax && !pg)
            cpfMaxYears.open();
    } else {
        before = readRecordTables(false, pg, withStored, {}, &beforeRids, nullptr, &loadedRecord_);
    }
    if (writesCpfMax) {
        for (; !cpfMaxYears.eof(); cpfMaxYears.next())
            years.insert(cpfMaxYears.value(0).asString().trimmed());
        cpfMaxYears.close();
    }
    if (!sameStoredRecord(before, loadedRecord_))
        throw EditorRefused(editorQ("Employee# ") + emp
                            + editorQ(": another user changed this pay record after you opened it; your changes were not saved."));
    // The recalculation wrote over the stored rows by the ids the load
    // read: rows written again since under other ids (with the same
    // values) are computed again here.
    for (auto it = loadedRids_.cbegin(); reuse && it != loadedRids_.cend(); ++it)
        reuse = beforeRids.value(it.key()) == it.value();
    EditorRecordRows after, working;
    EditorRecordRids afterRids;
    // The audit's action row, written after every check.
    AuditStatements& audit = auditStatements();
    audit.bindHeader(options_.userId.isEmpty() ? options_.user.userId : options_.userId,
                     period_.isEmpty() ? options_.periodContext.editPeriod : period_,
                     options_.runCode.isEmpty() ? options_.periodContext.editCycle : options_.runCode,
                     editorQ("Modify Transaction record"), emp);
    if (cleared_) {
        deleteStoredRecord();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            after.insert(it.key(), {});
            afterRids.insert(it.key(), {});
        }
    } else {
        // Nothing was written since the recalculation left its rows in the
        // working copy.
        working = reuse ? computed_->rows : readWorkingCopy();
        QSet<QString> exact, inPlace;
        quint64 since = 0;
        if (reuse) {
            // The working copy is what the recalculation computed.
            exact = writeWorkingToStored(working, &before, true, &beforeRids, &inPlace);
            since = db_.writeSequence();
            // PostgreSQL writes the ceiling rows by their key without the
            // years read first.
            writeComputedBeside(*computed_, pg ? nullptr : &years);
        } else {
            // What the single steps wrote outside the record is written for
            // good now; the record's own rows are then the working copy's.
            if (!sideSteps_.isEmpty()) {
                ensureRecalculation();
                for (const EditorStep step : sideSteps_)
                    recalc_->RunEditorStep(emp, step);
            }
            exact = writeWorkingToStored(working, sideSteps_.isEmpty() ? &before : nullptr, true, &beforeRids, &inPlace);
            since = db_.writeSequence();
            headerWritten(working, exact, beforeRids);
            if (sideSteps_.isEmpty())
                itemsWritten(working, exact, inPlace, beforeRids);
            recalculateOnStored(recalculationInput());
        }
        // The stored nett wage must be the working copy's: PostgreSQL takes
        // the header as the record's other tables, read again when it cannot
        // be known (a header written over the stored one as it was read under
        // its lock, in the columns that differ, is the working copy's), SQLite
        // asks for the one value.
        after = readStoredRecord(working, exact, since, {}, &afterRids);
        // A table taken as written keeps the ids of the rows it was
        // written over; one with rows added has ids nobody read.
        for (const QString& table : inPlace)
            if (after.contains(table) && !afterRids.contains(table) && beforeRids.contains(table))
                afterRids.insert(table, beforeRids.value(table));
        replaceWorkingCopy(after, &working);
        const QList<EditorRowValues> storedHeader = after.value(editorQ("P_HTRX"));
        const db::Value stored
            = pg ? (storedHeader.isEmpty() ? db::Value() : storedHeader.first().value(editorQ("NETT_WAGE")))
                 : db::Query::scalar(db_, editorQ("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                                     {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), emp}});
        const db::Value copy = headerValue(editorQ("NETT_WAGE"));
        if (stored.isNull() || stored.asMoney() != copy.asMoney())
            throw EditorRefused(editorQ("NETT_WAGE not tally in P_HTRX.ADT ! TableName  P_HTRX"));
    }
    writeAudit(before, after);
    t.commit();
    if (assumeLoaded) {
        // Their answers came with the commit's.
        for (db::Query* q : {lockHeader_.get(), unchangedCheck_.get()}) {
            q->takeAhead();
            q->close();
        }
    }
    // On PostgreSQL the versions would have to be read before the rows the
    // save took as written: the next save reads the record again.
    storedMark_.reset();
    if (others)
        storedMark_ = StoredMark{others, std::nullopt, ownRecordChanges()};

    const bool wasCleared = cleared_;
    computed_.reset();
    sideSteps_.clear();
    cleared_ = false;
    dirty_ = false;
    splitEdited_ = false;
    // What was committed is what the stored record now holds.
    loadedRecord_ = after;
    loadedRids_ = afterRids;
    loadPanels();
    if (!wasCleared && !ytdRow())
        prompt_.info(editorQ("Employee# ") + emp + editorQ(" Unable to locate YTDEMPL record!. Recalculate & save the record again."));
    return true;
}

} // namespace velto::payrun
