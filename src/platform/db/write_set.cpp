#include "platform/db/write_set.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/row_identity_sqlite.h"

#include <sqlite3.h>

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <cstring>
#include <vector>

namespace velto::db {

namespace {

sqlite3* handleOf(Database& db)
{
    if (db.engine() != Engine::SQLite)
        throw DbError(QStringLiteral("Write sets are kept on SQLite only"), QString());
    return static_cast<sqlite3*>(db.backend().nativeHandle());
}

bool busyCode(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

[[noreturn]] void raise(sqlite3* h, int rc, const QByteArray& sql)
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(h)), QString::fromUtf8(sql), busyCode(rc));
}

QByteArray quoted(const QByteArray& identifier)
{
    QByteArray q = identifier;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

} // namespace

std::unique_ptr<Database> CopyIntoMemory(Database& source)
{
    sqlite3* from = handleOf(source);
    if (source.transactionDepth() > 0)
        throw DbError(QStringLiteral("A database is copied outside a transaction"), QString());
    ConnectionSettings memory;
    memory.engine = Engine::SQLite;
    memory.path = QStringLiteral(":memory:");
    auto copy = std::make_unique<Database>(memory);
    sqlite3* to = handleOf(*copy);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        raise(to, sqlite3_errcode(to), "backup");
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        raise(to, rc, "backup");
    copy->clearStatementCache();
    return copy;
}

namespace {

qint64 pragmaNumber(sqlite3* h, const char* pragma)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(h, pragma, -1, &s, nullptr);
    if (rc != SQLITE_OK)
        raise(h, rc, pragma);
    rc = sqlite3_step(s);
    const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW)
        raise(h, rc, pragma);
    return n;
}

} // namespace

qint64 CopyMemoryBytes(Database& source)
{
    sqlite3* h = handleOf(source);
    const qint64 pages = pragmaNumber(h, "PRAGMA main.page_count") - pragmaNumber(h, "PRAGMA main.freelist_count");
    return 2 * std::max<qint64>(0, pages) * pragmaNumber(h, "PRAGMA main.page_size");
}

qint64 OthersCommitVersion(Database& db)
{
    return pragmaNumber(handleOf(db), "PRAGMA data_version");
}

// One row's net change; values by column, in the table's order, owned.
// Its values are kept in the set's one buffer, column by column (a tag,
// then the value): one allocation a set instead of one a value, and none
// that the writer's thread frees for the computing thread.
struct Change {
    int op = 0;                          // SQLITE_INSERT, SQLITE_UPDATE, SQLITE_DELETE
    sqlite3_int64 rid = 0;
    int columns = 0;                     // insert: every column; update: the unchanged ones as absent
    size_t at = 0;                       // where its values begin in the buffer
};

enum ValueTag : char { kAbsent, kNull, kInteger, kFloat, kText, kBlob };

struct TableChanges {
    std::string table;
    std::vector<Change> changes;         // insertions in the order the copy numbered them
};

struct WriteSet::Data {
    std::vector<TableChanges> tables;
    std::string values;
    int insertions = 0, changes = 0, deletions = 0;

    void put(const void* p, size_t n) { values.append(static_cast<const char*>(p), n); }
    void add(sqlite3_value* v)
    {
        if (!v) {
            values.push_back(kAbsent);
            return;
        }
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: values.push_back(kNull); break;
        case SQLITE_INTEGER: {
            values.push_back(kInteger);
            const sqlite3_int64 i = sqlite3_value_int64(v);
            put(&i, sizeof i);
            break;
        }
        case SQLITE_FLOAT: {
            values.push_back(kFloat);
            const double d = sqlite3_value_double(v);
            put(&d, sizeof d);
            break;
        }
        default: {
            const bool text = sqlite3_value_type(v) == SQLITE_TEXT;
            values.push_back(text ? kText : kBlob);
            const void* p = text ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            const qint32 n = sqlite3_value_bytes(v);
            put(&n, sizeof n);
            if (n)
                put(p, size_t(n));
        }
        }
    }
};

namespace {

// Reads a change's values back, column by column.
class ValueReader {
public:
    ValueReader(const std::string& buffer, size_t at) : p_(buffer.data() + at) {}
    // Binds the next value at place, unless it is absent (false).
    bool bindNext(sqlite3_stmt* s, int place)
    {
        const char tag = *p_++;
        switch (tag) {
        case kAbsent: return false;
        case kNull: sqlite3_bind_null(s, place); return true;
        case kInteger: {
            sqlite3_int64 i;
            std::memcpy(&i, p_, sizeof i);
            p_ += sizeof i;
            sqlite3_bind_int64(s, place, i);
            return true;
        }
        case kFloat: {
            double d;
            std::memcpy(&d, p_, sizeof d);
            p_ += sizeof d;
            sqlite3_bind_double(s, place, d);
            return true;
        }
        default: {
            qint32 n;
            std::memcpy(&n, p_, sizeof n);
            p_ += sizeof n;
            // The buffer outlives the statement's step.
            if (tag == kText)
                sqlite3_bind_text(s, place, p_, n, SQLITE_STATIC);
            else
                sqlite3_bind_blob(s, place, p_, n, SQLITE_STATIC);
            p_ += n;
            return true;
        }
        }
    }
    // Passes over the next value; false when it is absent.
    bool skipNext()
    {
        const char tag = *p_++;
        switch (tag) {
        case kAbsent: return false;
        case kNull: return true;
        case kInteger: p_ += sizeof(sqlite3_int64); return true;
        case kFloat: p_ += sizeof(double); return true;
        default: {
            qint32 n;
            std::memcpy(&n, p_, sizeof n);
            p_ += sizeof n + size_t(n);
            return true;
        }
        }
    }

private:
    const char* p_;
};

} // namespace

WriteSet::WriteSet() = default;
WriteSet::~WriteSet() = default;
WriteSet::WriteSet(const WriteSet&) = default;
WriteSet& WriteSet::operator=(const WriteSet&) = default;
WriteSet::WriteSet(WriteSet&&) noexcept = default;
WriteSet& WriteSet::operator=(WriteSet&&) noexcept = default;
bool WriteSet::isEmpty() const { return !d_ || d_->tables.empty(); }
int WriteSet::insertions() const { return d_ ? d_->insertions : 0; }
int WriteSet::changes() const { return d_ ? d_->changes : 0; }
int WriteSet::deletions() const { return d_ ? d_->deletions : 0; }

// The rows touched since the last take, by the connection's own update
// hook: their RIDs, whether each was there before, and the values of those
// that were. What a row holds now is read at the take, so that whatever a
// rollback undid is not in the set.
struct WriteRecorder::Impl {
    struct Touched {
        bool existed = false;
        std::vector<sqlite3_value*> before;   // the row's values when first touched, if it existed
    };
    struct Table {
        std::string name;
        bool left = false;
        std::unordered_map<sqlite3_int64, Touched> touched;
        // Rows an earlier take gave as inserted: the writer numbered them.
        std::unordered_set<sqlite3_int64> givenAsNew;
        sqlite3_stmt* read = nullptr;
    };

    Database& db;
    sqlite3* h;
    QSet<QString> left;
    std::vector<std::unique_ptr<Table>> tables;
    Table* last = nullptr;

    Impl(Database& d, const QSet<QString>& l) : db(d), h(handleOf(d)), left(l)
    {
        sqlite3_preupdate_hook(h, &Impl::hook, this);
    }
    ~Impl()
    {
        sqlite3_preupdate_hook(h, nullptr, nullptr);
        for (auto& t : tables) {
            for (auto& [rid, touched] : t->touched)
                for (sqlite3_value* v : touched.before)
                    sqlite3_value_free(v);
            if (t->read)
                sqlite3_finalize(t->read);
        }
    }

    Table& table(const char* name)
    {
        if (last && last->name == name)
            return *last;
        for (auto& t : tables)
            if (t->name == name)
                return *(last = t.get());
        auto t = std::make_unique<Table>();
        t->name = name;
        t->left = left.contains(QString::fromUtf8(name).toUpper());
        tables.push_back(std::move(t));
        return *(last = tables.back().get());
    }

    void touch(Table& t, sqlite3_int64 rid, bool existed)
    {
        auto [it, fresh] = t.touched.try_emplace(rid);
        if (!fresh)
            return;
        it->second.existed = existed;
        if (!existed)
            return;
        const int n = sqlite3_preupdate_count(h);
        it->second.before.resize(n, nullptr);
        for (int i = 0; i < n; ++i) {
            sqlite3_value* v = nullptr;
            if (sqlite3_preupdate_old(h, i, &v) == SQLITE_OK && v)
                it->second.before[i] = sqlite3_value_dup(v);
        }
    }

    static void hook(void* self, sqlite3*, int op, const char* schema, const char* name, sqlite3_int64 oldRid,
                     sqlite3_int64 newRid)
    {
        if (std::strcmp(schema, "main") != 0)
            return;
        auto* r = static_cast<Impl*>(self);
        Table& t = r->table(name);
        if (t.left)
            return;
        if (op == SQLITE_INSERT) {
            r->touch(t, newRid, false);
            return;
        }
        r->touch(t, oldRid, true);
        if (op == SQLITE_UPDATE && newRid != oldRid)
            r->touch(t, newRid, false);
    }

    // About what a pay row's values take in a set.
    static constexpr size_t kValueBytesARow = 256;

    // The rows of a span of RIDs, in RID order, each with its RID first.
    sqlite3_stmt* reader(Table& t)
    {
        if (!t.read) {
            const QByteArray sql = "SELECT rowid, * FROM main." + quoted(QByteArray::fromStdString(t.name))
                                   + " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";
            const int rc = sqlite3_prepare_v3(h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &t.read, nullptr);
            if (rc != SQLITE_OK)
                raise(h, rc, sql);
        }
        return t.read;
    }

    // The net change of a touched row, from what it holds now (read: the
    // reader on the row, its values after the RID; null: the row is gone).
    void add(WriteSet::Data& data, TableChanges& out, Table& t, sqlite3_int64 rid, sqlite3_stmt* read)
    {
        Touched& touched = t.touched[rid];
        Change c;
        c.rid = rid;
        c.at = data.values.size();
        if (read) {
            const int n = sqlite3_column_count(read) - 1;
            c.columns = n;
            bool changed = !touched.existed;
            for (int i = 0; i < n; ++i) {
                sqlite3_value* now = sqlite3_column_value(read, i + 1);
                if (touched.existed && i < int(touched.before.size()) && touched.before[i] && SameStoredValue(now, touched.before[i])) {
                    data.add(nullptr);
                    continue;
                }
                data.add(now);
                changed = true;
            }
            if (!changed) {
                data.values.resize(c.at);
                return;
            }
            c.op = touched.existed ? SQLITE_UPDATE : SQLITE_INSERT;
        } else if (touched.existed) {
            c.op = SQLITE_DELETE;
        } else {
            return;
        }
        if (c.op != SQLITE_INSERT && t.givenAsNew.count(rid)) {
            throw DbError(QStringLiteral("A row inserted by an earlier write set was changed again on the copy: ")
                              + QString::fromStdString(t.name),
                          QString());
        }
        if (c.op == SQLITE_INSERT) {
            t.givenAsNew.insert(rid);
            ++data.insertions;
        } else if (c.op == SQLITE_UPDATE) {
            ++data.changes;
        } else {
            ++data.deletions;
        }
        out.changes.push_back(c);
    }

    WriteSet take()
    {
        auto data = std::make_shared<WriteSet::Data>();
        // Room for the rows' values at once, rather than grown row by row.
        size_t touchedRows = 0;
        for (const auto& tp : tables)
            touchedRows += tp->touched.size();
        data->values.reserve(touchedRows * kValueBytesARow);
        std::vector<sqlite3_int64> rids;
        for (auto& tp : tables) {
            Table& t = *tp;
            if (t.touched.empty())
                continue;
            rids.clear();
            rids.reserve(t.touched.size());
            for (const auto& [rid, touched] : t.touched)
                rids.push_back(rid);
            std::sort(rids.begin(), rids.end());
            TableChanges out;
            out.table = t.name;
            out.changes.reserve(rids.size());
            sqlite3_stmt* read = reader(t);
            // Touched rows mostly come in runs of RIDs (a unit's new rows of
            // a table): one read a run rather than one a row.
            for (size_t first = 0; first < rids.size();) {
                size_t last = first;
                while (last + 1 < rids.size() && rids[last + 1] == rids[last] + 1)
                    ++last;
                sqlite3_bind_int64(read, 1, rids[first]);
                sqlite3_bind_int64(read, 2, rids[last]);
                const auto reset = qScopeGuard([read] { sqlite3_reset(read); });
                int rc = sqlite3_step(read);
                for (size_t k = first; k <= last; ++k) {
                    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                        raise(h, rc, sqlite3_sql(read));
                    if (rc == SQLITE_ROW && sqlite3_column_int64(read, 0) == rids[k]) {
                        add(*data, out, t, rids[k], read);
                        rc = sqlite3_step(read);
                    } else {
                        add(*data, out, t, rids[k], nullptr);
                    }
                }
                first = last + 1;
            }
            for (auto& [rid, touched] : t.touched)
                for (sqlite3_value* v : touched.before)
                    sqlite3_value_free(v);
            t.touched.clear();
            if (!out.changes.empty())
                data->tables.push_back(std::move(out));
        }
        WriteSet set;
        if (!data->tables.empty())
            set.d_ = std::move(data);
        return set;
    }
};

WriteRecorder::WriteRecorder(Database& db, const QSet<QString>& left) : impl_(std::make_unique<Impl>(db, left)) {}

WriteRecorder::~WriteRecorder() = default;

WriteSet WriteRecorder::take()
{
    return impl_->take();
}

struct WriteSetApplier::Impl {
    // An insertion, in its set.
    struct Row {
        const WriteSet::Data* data;
        const Change* change;
    };
    struct Table {
        QString name;     // upper case, as the connection counts writes
        QByteArray quotedName;
        std::vector<QByteArray> columns;
        std::vector<bool> selfNumbered;
        int rid = 0;      // the key column's place
        int places = 0;   // an inserted row's values (every column but the key)
        QByteArray insertHead, insertRow;   // "INSERT OR FAIL INTO t (a, b) VALUES ", "(?, ?)"
        // Inserts of 1, 2, 3, ... rows at once, by the rows, made when
        // first needed.
        std::vector<sqlite3_stmt*> inserts;
        sqlite3_stmt* remove = nullptr;
        // Updates, by the columns they set ('1' a column set, '0' not).
        std::unordered_map<std::string, sqlite3_stmt*> updates;
        // Self-numbered columns: the next number, by column (else null).
        std::vector<sqlite3_stmt*> nextNumber;
        // The most rows one insert takes.
        size_t most = 1;
        // Insertions queued, in the order they go in.
        std::vector<Row> queued;
    };

    Database& db;
    sqlite3* h;
    std::unordered_map<std::string, std::unique_ptr<Table>> tables;
    QHash<QByteArray, sqlite3_stmt*> statements;
    std::string shape;   // an update's columns, kept for its buffer
    // The tables with insertions queued, in the order first queued, and
    // the sets their rows are in.
    std::vector<Table*> queuedTables;
    std::vector<std::shared_ptr<const WriteSet::Data>> held;

    Impl(Database& writer) : db(writer), h(handleOf(writer)) {}
    ~Impl()
    {
        for (sqlite3_stmt* s : std::as_const(statements))
            sqlite3_finalize(s);
    }

    sqlite3_stmt* statement(const QByteArray& sql)
    {
        if (sqlite3_stmt* s = statements.value(sql))
            return s;
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v3(h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK)
            raise(h, rc, sql);
        statements.insert(sql, s);
        return s;
    }

    // Runs a bound statement: every place of it is bound again before its
    // next run, so its bindings stay (they point into a set's buffer, and
    // nothing reads them after the step).
    void run(sqlite3_stmt* s, bool oneRow)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            raise(h, rc, sqlite3_sql(s));
        if (oneRow && sqlite3_changes(h) != 1)
            throw DbError(QStringLiteral("The row a write set changes is not in the database"),
                          QString::fromUtf8(sqlite3_sql(s)));
    }

    // The insert of so many rows of the table, in one statement.
    sqlite3_stmt* insert(Table& t, int count)
    {
        if (size_t(count) >= t.inserts.size())
            t.inserts.resize(size_t(count) + 1, nullptr);
        sqlite3_stmt*& s = t.inserts[size_t(count)];
        if (!s) {
            QByteArray sql = t.insertHead;
            for (int row = 0; row < count; ++row) {
                if (row)
                    sql += ", ";
                sql += t.insertRow;
            }
            s = statement(sql);
        }
        return s;
    }

    // The most rows one insert of a table takes, within the engine's limit
    // of places: enough that a statement's own work (its cursors on the
    // table and each index, the first descent of each, its end) is shared
    // by many rows, and that the cursors of the indexes whose keys grow
    // with the rows stay on their last page from row to row.
    static constexpr int kMostInsertRows = 64;

    // The rows of the table's inserts: the most, then fewer by halves (see
    // insertAll), largest first.
    static std::vector<size_t> insertShapes(const Table& t)
    {
        std::vector<size_t> shapes{t.most};
        for (size_t n = t.most > 1 ? std::bit_floor(t.most - 1) : 0; n > 0; n /= 2)
            shapes.push_back(n);
        return shapes;
    }

    // The table's name as the schema spells it, which is the name a set's
    // rows carry; empty when the database has no such table.
    std::string schemaName(const QString& name)
    {
        sqlite3_stmt* s = statement("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        std::string spelled;
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            spelled = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_reset(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            raise(h, rc, sqlite3_sql(s));
        return spelled;
    }

    Table& table(const std::string& name, size_t columnCount)
    {
        if (auto it = tables.find(name); it != tables.end()) {
            // (Made ahead without a set's columns to check them by.)
            if (columnCount && it->second->columns.size() != columnCount)
                throw DbError(QStringLiteral("A write set's table differs from the database's: ") + it->second->name, QString());
            return *it->second;
        }
        const QByteArray key = QByteArray::fromStdString(name);
        auto made = std::make_unique<Table>();
        Table& t = *made;
        t.name = QString::fromStdString(name).toUpper();
        t.quotedName = quoted(key);
        t.rid = -1;
        {
            sqlite3_stmt* info = statement("SELECT name, pk FROM pragma_table_info(?1)");
            sqlite3_bind_text(info, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(info) == SQLITE_ROW) {
                if (sqlite3_column_int(info, 1) == 1)
                    t.rid = int(t.columns.size());
                t.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
            }
            sqlite3_reset(info);
        }
        if ((columnCount && t.columns.size() != columnCount) || t.rid < 0)
            throw DbError(QStringLiteral("A write set's table differs from the database's: ") + t.name, QString());
        // The columns numbered by a trigger of their own on insert.
        t.selfNumbered.assign(t.columns.size(), false);
        {
            sqlite3_stmt* triggers = statement("SELECT name FROM sqlite_master WHERE type='trigger' AND tbl_name=?1");
            sqlite3_bind_text(triggers, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            const QByteArray prefix = key.toUpper() + "_AI_";
            while (sqlite3_step(triggers) == SQLITE_ROW) {
                const QByteArray trigger = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(triggers, 0))).toUpper();
                if (!trigger.startsWith(prefix))
                    continue;
                const QByteArray column = trigger.mid(prefix.size());
                for (size_t i = 0; i < t.columns.size(); ++i)
                    if (t.columns[i].toUpper() == column)
                        t.selfNumbered[i] = true;
            }
            sqlite3_reset(triggers);
        }
        QByteArray names;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            if (int(i) == t.rid)
                continue;
            if (t.places++) {
                names += ", ";
                t.insertRow += ", ";
            }
            names += quoted(t.columns[i]);
            t.insertRow += '?';
        }
        // A failed insert keeps the rows it wrote before the failure, as a
        // failed set keeps its earlier statements' (the caller rolls back):
        // so the engine keeps no statement journal, which would copy every
        // page an insert of several rows touches first.
        t.insertHead = "INSERT OR FAIL INTO " + t.quotedName + " (" + names + ") VALUES ";
        t.insertRow = '(' + t.insertRow + ')';
        t.remove = statement("DELETE FROM " + t.quotedName + " WHERE " + quoted(t.columns[t.rid]) + "=?1");
        // The number the column's trigger would give the row (the highest
        // plus one), given with the row instead of set by a second write.
        t.nextNumber.assign(t.columns.size(), nullptr);
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.selfNumbered[i])
                t.nextNumber[i] = statement("SELECT COALESCE(MAX(" + quoted(t.columns[i]) + "),0)+1 FROM " + t.quotedName);
        const int limit = sqlite3_limit(h, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        t.most = size_t(std::max(1, std::min(kMostInsertRows, limit / std::max(1, t.places))));
        tables.emplace(name, std::move(made));
        return t;
    }

    void changeRows(const WriteSet::Data& data, bool afterQueued);
    void insertRows(Table& t, const Row* rows, size_t count);
    void insertAll(Table& t, const Row* rows, size_t count);
    void writeQueued(Table& t);
    void dropQueued()
    {
        for (Table* t : queuedTables)
            t->queued.clear();
        queuedTables.clear();
        held.clear();
    }
};

WriteSetApplier::WriteSetApplier(Database& writer) : impl_(std::make_unique<Impl>(writer)) {}

WriteSetApplier::~WriteSetApplier() = default;

namespace {

void checkWriter(Database& db)
{
    if (db.transactionDepth() == 0)
        throw DbError(QStringLiteral("A write set is applied in a transaction"), QString());
}

} // namespace

void WriteSetApplier::apply(const WriteSet& writes)
{
    if (writes.isEmpty())
        return;
    flush();
    Impl& d = *impl_;
    d.db.sendHeldWrite();
    const WriteSet::Data& data = *writes.d_;
    checkWriter(d.db);
    try {
        d.changeRows(data, false);
        std::vector<Impl::Row> rows;
        for (const TableChanges& tc : data.tables) {
            rows.clear();
            for (const Change& c : tc.changes)
                if (c.op == SQLITE_INSERT)
                    rows.push_back({&data, &c});
            if (!rows.empty())
                d.insertAll(d.table(tc.table, size_t(rows.front().change->columns)), rows.data(), rows.size());
        }
    } catch (...) {
        d.db.noteWrite(QString());
        throw;
    }
    for (const TableChanges& tc : data.tables)
        d.db.noteWrite(d.table(tc.table, 0).name);
}

void WriteSetApplier::queue(const WriteSet& writes)
{
    if (writes.isEmpty())
        return;
    Impl& d = *impl_;
    d.db.sendHeldWrite();
    checkWriter(d.db);
    try {
        d.held.push_back(writes.d_);
        const WriteSet::Data& data = *writes.d_;
        d.changeRows(data, true);
        for (const TableChanges& tc : data.tables) {
            Impl::Table* t = nullptr;
            for (const Change& c : tc.changes) {
                if (c.op != SQLITE_INSERT)
                    continue;
                if (!t) {
                    t = &d.table(tc.table, size_t(c.columns));
                    if (t->queued.empty())
                        d.queuedTables.push_back(t);
                }
                t->queued.push_back({&data, &c});
                // A statement's worth goes now; the rest waits for more.
                if (t->queued.size() >= t->most) {
                    d.insertRows(*t, t->queued.data(), t->most);
                    t->queued.erase(t->queued.begin(), t->queued.begin() + std::ptrdiff_t(t->most));
                    d.db.noteWrite(t->name);
                }
            }
        }
    } catch (...) {
        d.dropQueued();
        d.db.noteWrite(QString());
        throw;
    }
    for (const TableChanges& tc : writes.d_->tables)
        d.db.noteWrite(d.table(tc.table, 0).name);
}

void WriteSetApplier::flush()
{
    Impl& d = *impl_;
    if (d.queuedTables.empty()) {
        d.held.clear();
        return;
    }
    d.db.sendHeldWrite();
    try {
        checkWriter(d.db);
        for (Impl::Table* t : d.queuedTables)
            d.writeQueued(*t);
    } catch (...) {
        d.dropQueued();
        d.db.noteWrite(QString());
        throw;
    }
    d.queuedTables.clear();
    d.held.clear();
}

bool WriteSetApplier::hasQueued() const
{
    return !impl_->queuedTables.empty();
}

void WriteSetApplier::prepare(const QStringList& tables, const std::atomic<bool>& stop)
{
    Impl& d = *impl_;
    try {
        std::vector<Impl::Table*> ready;
        for (const QString& name : tables) {
            if (stop)
                return;
            const std::string spelled = d.schemaName(name);
            if (!spelled.empty())
                ready.push_back(&d.table(spelled, 0));
        }
        // Every table's insert of the most rows, which a batch's first
        // rows take, before any of the fewer a batch's end takes.
        std::vector<std::vector<size_t>> shapes;
        for (const Impl::Table* t : ready)
            shapes.push_back(Impl::insertShapes(*t));
        for (size_t level = 0;; ++level) {
            bool more = false;
            for (size_t i = 0; i < ready.size(); ++i) {
                if (level >= shapes[i].size())
                    continue;
                if (stop)
                    return;
                d.insert(*ready[i], int(shapes[i][level]));
                more = true;
            }
            if (!more)
                return;
        }
    } catch (const DbError&) {
        // Made when first needed instead, and raised there.
    }
}

void WriteSetApplier::Impl::writeQueued(Table& t)
{
    if (t.queued.empty())
        return;
    insertAll(t, t.queued.data(), t.queued.size());
    t.queued.clear();
    db.noteWrite(t.name);
}

void WriteSetApplier::Impl::changeRows(const WriteSet::Data& data, bool afterQueued)
{
    // Deletions before changes before insertions: a rerun's new rows may
    // take the keys of the old ones.
    for (const int pass : {SQLITE_DELETE, SQLITE_UPDATE}) {
        for (const TableChanges& tc : data.tables) {
            Table* t = nullptr;
            for (const Change& c : tc.changes) {
                if (c.op != pass)
                    continue;
                if (!t) {
                    t = &table(tc.table, size_t(c.columns));
                    // The rows queued before this set go in first: a
                    // deletion may change the next RID, and either may
                    // free a key they take.
                    if (afterQueued)
                        writeQueued(*t);
                }
                if (c.op == SQLITE_DELETE) {
                    sqlite3_stmt* s = t->remove;
                    sqlite3_bind_int64(s, 1, c.rid);
                    run(s, true);
                } else {
                    // The statement of the columns the change sets, by them.
                    shape.assign(size_t(c.columns), '0');
                    bool any = false;
                    ValueReader names(data.values, c.at);
                    for (int i = 0; i < c.columns; ++i) {
                        if (!names.skipNext() || i == t->rid)
                            continue;
                        shape[size_t(i)] = '1';
                        any = true;
                    }
                    if (!any)
                        continue;
                    sqlite3_stmt*& s = t->updates[shape];
                    if (!s) {
                        QByteArray sql = "UPDATE " + t->quotedName + " SET ";
                        int place = 0;
                        for (int i = 0; i < c.columns; ++i) {
                            if (shape[size_t(i)] != '1')
                                continue;
                            if (place++)
                                sql += ", ";
                            sql += quoted(t->columns[size_t(i)]) + "=?" + QByteArray::number(place);
                        }
                        sql += " WHERE " + quoted(t->columns[t->rid]) + "=?" + QByteArray::number(place + 1);
                        s = statement(sql);
                    }
                    int place = 0;
                    ValueReader values(data.values, c.at);
                    for (int i = 0; i < c.columns; ++i) {
                        if (i == t->rid) {
                            values.skipNext();
                            continue;
                        }
                        if (values.bindNext(s, place + 1))
                            ++place;
                    }
                    sqlite3_bind_int64(s, place + 1, c.rid);
                    run(s, true);
                }
            }
        }
    }
}

// Rows of a table in statements of the most rows; the rest in statements
// of fewer by halves (a power of two rows each, the largest first): few
// statement shapes a table, every one of which prepare makes ahead, so
// that a batch's last rows do not wait for statements made for them.
void WriteSetApplier::Impl::insertAll(Table& t, const Row* rows, size_t count)
{
    for (size_t done = 0; done < count;) {
        size_t n = std::min(t.most, count - done);
        if (n < t.most)
            n = std::bit_floor(n);
        insertRows(t, rows + done, n);
        done += n;
    }
}

// One statement of the rows, in the order given: the statement's own work
// (its cursors on the table and each index, its end) is shared by them.
void WriteSetApplier::Impl::insertRows(Table& t, const Row* rows, size_t count)
{
    sqlite3_stmt* s = insert(t, int(count));
    // The writer numbers the rows, and their self-numbered columns, as its
    // own inserts one by one would number them.
    for (size_t i = 0; i < t.columns.size(); ++i) {
        sqlite3_stmt* next = t.nextNumber[i];
        if (!next)
            continue;
        const int rc = sqlite3_step(next);
        if (rc != SQLITE_ROW) {
            sqlite3_reset(next);
            raise(h, rc, sqlite3_sql(next));
        }
        const sqlite3_int64 first = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        const int column = int(i) < t.rid ? int(i) : int(i) - 1;
        for (size_t row = 0; row < count; ++row)
            sqlite3_bind_int64(s, int(row) * t.places + column + 1, first + sqlite3_int64(row));
    }
    for (size_t row = 0; row < count; ++row) {
        const Change& c = *rows[row].change;
        if (size_t(c.columns) != t.columns.size())
            throw DbError(QStringLiteral("A write set's table differs from the database's: ") + t.name, QString());
        int place = int(row) * t.places;
        ValueReader values(rows[row].data->values, c.at);
        for (int i = 0; i < c.columns; ++i) {
            if (i == t.rid) {
                values.skipNext();
                continue;
            }
            ++place;
            if (t.nextNumber[size_t(i)])
                values.skipNext();
            else if (!values.bindNext(s, place))
                sqlite3_bind_null(s, place);
        }
    }
    run(s, false);
}

} // namespace velto::db
