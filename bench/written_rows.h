#pragma once
// The floor of a benchmark's writes: the rows the measured work added to
// every table of the company, taken out after it ran and written back the
// fastest plain way (on SQLite a plain sqlite3 connection with the program's
// settings, multi-row inserts table by table in one transaction; on
// PostgreSQL prepared multi-row inserts table by table, pipelined by libpq
// in one transaction, on one connection or several). Whatever the program comes to write, the
// floor writes the same rows. Rows the work changed rather than added
// (takeChangedRows) go the same way as prepared updates by RID.

#include "raw_sqlite.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/value.h"
#include "platform/money.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace velto::bench {

// The rows a run left, per table: its columns (the numbered ones left to
// the database, as the run left them) and its rows in the order written,
// each with the employee it belongs to ("" for the run's own rows).
struct WrittenTable {
    QString name;
    QStringList columns;
    QList<QString> employees;
    QList<QList<db::Value>> rows;
    // Rows the run changed rather than added: the last column is the RID the
    // floor updates by, the others the columns the run changed.
    bool update = false;
};

// What the tables held before some work: per table of the company, in the
// catalogue's order, its highest RID, and on SQLite the rows the work wrote
// at or below it. SQLite gives a new row the RID above the highest it holds
// at that moment, so once the work deletes the top of a table (a run's
// earlier records, the error log it clears) its new rows take RIDs the
// table had before: the connection's update hook marks each row written
// there, from markRows until the rows are taken. The work must run on the
// connection marked (the program writes on the one it is given).
class RowMarks {
public:
    QList<std::pair<QString, qint64>> highest;

    auto begin() const { return highest.begin(); }
    auto end() const { return highest.end(); }

    // The RIDs at or below the table's highest written since the marks,
    // in the order written (upper-case table names).
    QList<qint64> reused(const QString& table) const
    {
        return state_ ? state_->reused.value(table) : QList<qint64>();
    }
    // Stops marking (the rows are being taken).
    void stop() const
    {
        if (state_ && state_->handle) {
            sqlite3_update_hook(state_->handle, nullptr, nullptr);
            hooked().remove(state_->handle);
            state_->handle = nullptr;
        }
    }

    static RowMarks mark(db::Database& db)
    {
        RowMarks marks;
        for (const db::TableDef* t : db::Catalogue::instance().all())
            if (db.tableExists(t->name()))
                marks.highest.append(
                    {t->name(), db::Query::scalar(db, QStringLiteral("SELECT MAX(RID) FROM %1").arg(t->name())).asInt()});
        if (db.engine() != db::Engine::SQLite)
            return marks;
        auto state = std::make_shared<State>();
        state->handle = static_cast<sqlite3*>(db.backend().nativeHandle());
        for (const auto& [table, rid] : marks.highest)
            state->highest.insert(table.toUpper().toUtf8(), rid);
        sqlite3_update_hook(state->handle, &State::written, state.get());
        // Kept while the hook points at it, even past these marks.
        hooked().insert(state->handle, state);
        marks.state_ = std::move(state);
        return marks;
    }

private:
    struct State {
        sqlite3* handle = nullptr;
        QHash<QByteArray, qint64> highest;
        QHash<QString, QList<qint64>> reused;
        QByteArray lastTable;
        qint64 lastHighest = -1;

        static void written(void* self, int op, const char*, const char* table, sqlite3_int64 rid)
        {
            if (op != SQLITE_INSERT)
                return;
            State& s = *static_cast<State*>(self);
            if (s.lastTable != table) {
                s.lastTable = QByteArray(table).toUpper();
                s.lastHighest = s.highest.value(s.lastTable, -1);
            }
            if (rid <= s.lastHighest)
                s.reused[QString::fromUtf8(s.lastTable)].append(rid);
        }
    };
    static QHash<sqlite3*, std::shared_ptr<State>>& hooked()
    {
        static QHash<sqlite3*, std::shared_ptr<State>> states;
        return states;
    }
    std::shared_ptr<State> state_;
};

inline RowMarks highestRids(db::Database& db) { return RowMarks::mark(db); }

// Reads the rows written since the marks and deletes them, so that the
// baseline writes them again into the same tables.
inline QList<WrittenTable> takeWrittenRows(db::Database& db, const RowMarks& before)
{
    static const QStringList kEmployeeColumns = {QStringLiteral("EMPCODE"), QStringLiteral("EMP_CODE"),
                                                 QStringLiteral("EMP_NO"), QStringLiteral("EMPNO")};
    before.stop();
    QList<WrittenTable> tables;
    db::Transaction tx(db);
    for (const auto& [table, highest] : before) {
        const db::TableDef& def = db::Catalogue::instance().get(table);
        WrittenTable w;
        w.name = def.name();
        QString employeeColumn;
        for (const db::ColumnDef& c : def.columns()) {
            if (c.type == '+' || c.name.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0)
                continue;
            w.columns << c.name.toUpper();
            if (employeeColumn.isEmpty() && kEmployeeColumns.contains(w.columns.last()))
                employeeColumn = w.columns.last();
        }
        QStringList quoted;
        for (const QString& c : w.columns)
            quoted << QStringLiteral("[%1]").arg(c);
        const int employeeAt = employeeColumn.isEmpty() ? -1 : int(w.columns.indexOf(employeeColumn));
        const auto read = [&](db::Query& q) {
            for (q.open(); !q.eof(); q.next()) {
                QList<db::Value> row;
                for (int i = 0; i < w.columns.size(); ++i)
                    row << q.value(i);
                w.employees << (employeeAt < 0 ? QString() : row[employeeAt].asString());
                w.rows << row;
            }
            q.close();
        };
        // Rows written at RIDs the table had before (those deleted again
        // since are simply not found), then those above its highest.
        const QList<qint64> reused = before.reused(w.name.toUpper());
        if (!reused.isEmpty()) {
            db::Query one(db, QStringLiteral("SELECT %1 FROM %2 WHERE RID = :R").arg(quoted.join(QLatin1String(", ")), w.name));
            db::Query drop(db, QStringLiteral("DELETE FROM %1 WHERE RID = :R").arg(w.name));
            for (qint64 rid : reused) {
                one.bind(QStringLiteral("R"), rid);
                read(one);
                drop.bind(QStringLiteral("R"), rid);
                drop.exec();
            }
        }
        db::Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE RID>:R ORDER BY RID").arg(quoted.join(QLatin1String(", ")), w.name));
        q.bind(QStringLiteral("R"), highest);
        read(q);
        if (w.rows.isEmpty())
            continue;
        db::Query::run(db, QStringLiteral("DELETE FROM %1 WHERE RID>:R").arg(w.name), {{QStringLiteral("R"), highest}});
        tables << w;
    }
    tx.commit();
    return tables;
}

// The rows of a table as they stand, by RID: taken before the run, so that
// takeChangedRows can tell which rows and columns the run changed.
struct TableImage {
    QString name;
    QStringList columns;   // without RID
    QHash<qint64, QList<db::Value>> rows;
};

inline TableImage tableImage(db::Database& db, const QString& table)
{
    const db::TableDef& def = db::Catalogue::instance().get(table);
    TableImage image;
    image.name = def.name();
    QStringList quoted;
    for (const db::ColumnDef& c : def.columns()) {
        if (c.name.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0)
            continue;
        image.columns << c.name.toUpper();
        quoted << QStringLiteral("[%1]").arg(image.columns.last());
    }
    db::Query q(db, QStringLiteral("SELECT RID, %1 FROM %2").arg(quoted.join(QLatin1String(", ")), image.name));
    for (q.open(); !q.eof(); q.next()) {
        QList<db::Value> row;
        for (int i = 0; i < image.columns.size(); ++i)
            row << q.value(i + 1);
        image.rows.insert(q.value(0).asInt(), row);
    }
    return image;
}

// The rows of the table that the run changed since the image was taken
// (rows it added are takeWrittenRows'), with the columns it changed; the
// rows are set back as they were, so that the baseline changes them again.
inline WrittenTable takeChangedRows(db::Database& db, const TableImage& before)
{
    static const QStringList kEmployeeColumns = {QStringLiteral("EMPCODE"), QStringLiteral("EMP_CODE"),
                                                 QStringLiteral("EMP_NO"), QStringLiteral("EMPNO")};
    const TableImage after = tableImage(db, before.name);
    QList<int> changed;   // column positions any row changed
    QList<qint64> rids;
    for (auto it = after.rows.cbegin(); it != after.rows.cend(); ++it) {
        const auto old = before.rows.constFind(it.key());
        if (old == before.rows.cend())
            continue;
        bool differs = false;
        for (int i = 0; i < after.columns.size(); ++i) {
            const db::Value &a = it.value()[i], &b = old.value()[i];
            if (a.isNull() != b.isNull() || a.asString() != b.asString()) {
                differs = true;
                if (!changed.contains(i))
                    changed << i;
            }
        }
        if (differs)
            rids << it.key();
    }
    std::sort(changed.begin(), changed.end());
    std::sort(rids.begin(), rids.end());
    WrittenTable w;
    w.name = before.name;
    w.update = true;
    for (int i : changed)
        w.columns << after.columns[i];
    w.columns << QStringLiteral("RID");
    int employeeAt = -1;
    for (const QString& c : kEmployeeColumns)
        if (employeeAt < 0 && after.columns.contains(c))
            employeeAt = int(after.columns.indexOf(c));
    if (rids.isEmpty())
        return w;
    QStringList sets;
    for (int i : changed)
        sets << QStringLiteral("[%1] = :V%2").arg(after.columns[i]).arg(i);
    db::Transaction tx(db);
    db::Query restore(db, QStringLiteral("UPDATE %1 SET %2 WHERE RID = :RID").arg(w.name, sets.join(QLatin1String(", "))));
    for (qint64 rid : rids) {
        QList<db::Value> row;
        for (int i : changed) {
            row << after.rows[rid][i];
            restore.bind(QStringLiteral("V%1").arg(i), before.rows[rid][i]);
        }
        row << db::Value(rid);
        restore.bind(QStringLiteral("RID"), rid);
        restore.exec();
        w.employees << (employeeAt < 0 ? QString() : after.rows[rid][employeeAt].asString());
        w.rows << row;
    }
    tx.commit();
    return w;
}

struct Baseline {
    double rate = 0;      // employees (or records) of the list a second
    double seconds = 0;
    qint64 rows = 0;
    QStringList tables;   // "P_HTRX 1000"
};

// A value as SQLite stores it when the program binds it: money as the
// double nearest the exact decimal, a flag as 0 or 1, dates and times as
// ISO text. Made before the clock starts: the baseline measures the
// engine's work on the rows, not their conversion.
struct RawValue {
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes;
};

inline RawValue rawValueOf(const db::Value& v)
{
    RawValue r;
    switch (v.kind()) {
    case db::Value::Kind::Null: break;
    case db::Value::Kind::Int: r.type = SQLITE_INTEGER; r.i = v.asInt(); break;
    case db::Value::Kind::Bool: r.type = SQLITE_INTEGER; r.i = v.asBool() ? 1 : 0; break;
    case db::Value::Kind::Double: r.type = SQLITE_FLOAT; r.d = v.asDouble(); break;
    case db::Value::Kind::Money: r.type = SQLITE_FLOAT; r.d = double(v.asMoney().raw()) / double(Money::Scale); break;
    case db::Value::Kind::Blob: r.type = SQLITE_BLOB; r.bytes = v.asBlob(); break;
    default: r.type = SQLITE_TEXT; r.bytes = v.asString().toUtf8(); break;
    }
    return r;
}

inline void rawExec(sqlite3* raw, const char* sql)
{
    if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw sqlite3 baseline: %s: %s\n", sql, sqlite3_errmsg(raw));
        std::exit(1);
    }
}

// On SQLite the baseline is the floor of the same writes: a plain sqlite3
// connection to the file with the program's settings, writing the run's rows
// table by table in multi-row inserts bound by position, in one
// transaction. The log is left in the log while it writes, as the run leaves
// it to the copier behind its writer, and copied back after the clock
// stops, as the run's last copy goes on after it returns.
[[gnu::noinline]] inline Baseline runRawSqliteBaseline(const QString& path, const QStringList& codes,
                                                 const QList<WrittenTable>& tables)
{
    Baseline b;
    sqlite3* raw = bench::openRawSqlite(path);
    const int maxVariables = sqlite3_limit(raw, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    struct TableWrite {
        int columns = 0;
        int perStatement = 0;
        sqlite3_stmt* full = nullptr;   // perStatement rows
        sqlite3_stmt* rest = nullptr;   // the remainder
        int restRows = 0;
        std::vector<RawValue> values;   // row after row
    };
    std::vector<TableWrite> writes;
    const auto prepare = [&](const WrittenTable& t, int rows) {
        QStringList quoted;
        for (const QString& c : t.columns)
            quoted << QStringLiteral("\"%1\"").arg(c);
        if (t.update) {
            QStringList sets;
            for (int i = 0; i + 1 < quoted.size(); ++i)
                sets << quoted[i] + QStringLiteral(" = ?");
            const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE RID = ?").arg(t.name, sets.join(QLatin1String(", "))).toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "raw sqlite3 baseline: update of %s: %s\n", qPrintable(t.name), sqlite3_errmsg(raw));
                std::exit(1);
            }
            return st;
        }
        const QString one = QStringLiteral("(") + QStringList(t.columns.size(), QStringLiteral("?")).join(u',')
                            + QStringLiteral(")");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                   .arg(t.name, quoted.join(QLatin1String(", ")), QStringList(rows, one).join(u','))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw sqlite3 baseline: insert into %s: %s\n", qPrintable(t.name), sqlite3_errmsg(raw));
            std::exit(1);
        }
        return st;
    };
    for (const WrittenTable& t : tables) {
        TableWrite w;
        w.columns = int(t.columns.size());
        // Larger statements gain nothing past a few hundred rows.
        w.perStatement = t.update ? 1 : std::max(1, std::min({256, maxVariables / w.columns, int(t.rows.size())}));
        w.full = prepare(t, w.perStatement);
        w.restRows = int(t.rows.size()) % w.perStatement;
        if (w.restRows)
            w.rest = prepare(t, w.restRows);
        for (const QList<db::Value>& row : t.rows)
            for (const db::Value& v : row)
                w.values.push_back(rawValueOf(v));
        writes.push_back(std::move(w));
        b.rows += t.rows.size();
        b.tables << QString::fromLatin1(t.update ? "%1 %2 changed" : "%1 %2").arg(t.name).arg(t.rows.size());
    }
    const auto step = [&](sqlite3_stmt* st, const RawValue* v, int count, const QString& table) {
        for (int i = 0; i < count; ++i) {
            switch (v[i].type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(st, i + 1, v[i].i); break;
            case SQLITE_FLOAT: sqlite3_bind_double(st, i + 1, v[i].d); break;
            case SQLITE_TEXT: sqlite3_bind_text(st, i + 1, v[i].bytes.constData(), int(v[i].bytes.size()), SQLITE_STATIC); break;
            case SQLITE_BLOB: sqlite3_bind_blob(st, i + 1, v[i].bytes.constData(), int(v[i].bytes.size()), SQLITE_STATIC); break;
            default: sqlite3_bind_null(st, i + 1); break;
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "raw sqlite3 baseline: insert into %s: %s\n", qPrintable(table), sqlite3_errmsg(raw));
            std::exit(1);
        }
        sqlite3_reset(st);
    };
    rawExec(raw, "PRAGMA wal_autocheckpoint=0");
    QElapsedTimer t;
    t.start();
    rawExec(raw, "BEGIN IMMEDIATE");
    for (size_t k = 0; k < writes.size(); ++k) {
        const TableWrite& w = writes[k];
        const int rows = int(w.values.size()) / std::max(1, w.columns);
        int r = 0;
        for (; r + w.perStatement <= rows; r += w.perStatement)
            step(w.full, &w.values[size_t(r) * size_t(w.columns)], w.perStatement * w.columns, tables[int(k)].name);
        if (w.rest)
            step(w.rest, &w.values[size_t(r) * size_t(w.columns)], w.restRows * w.columns, tables[int(k)].name);
    }
    rawExec(raw, "COMMIT");
    b.seconds = t.nsecsElapsed() / 1e9;
    b.rate = codes.size() / b.seconds;
    for (const TableWrite& w : writes) {
        sqlite3_finalize(w.full);
        if (w.rest)
            sqlite3_finalize(w.rest);
    }
    rawExec(raw, "PRAGMA wal_checkpoint(PASSIVE)");
    sqlite3_close(raw);
    return b;
}

// On PostgreSQL the baseline is the same rows by plain libpq beside the
// program's layer: each connection takes its share of the employees' rows
// (the run's own rows on the first) and writes them table by table in
// prepared multi-row INSERTs (a few hundred rows a statement, bound by
// position) and the changed rows in prepared UPDATEs by RID, pipelined
// inside one transaction, reading the answers at a sync every few hundred
// rows. The values are the program's own texts of them, made before the
// clock starts.
[[gnu::noinline]] inline Baseline runLibpqBaseline(const QString& conf, const QString& schema, const QStringList& codes,
                                             const QList<WrittenTable>& tables, int connections)
{
    Baseline b;
    // One row's values as texts, and whether each is NULL.
    struct Row {
        std::vector<QByteArray> values;
        std::vector<bool> nulls;
    };
    const auto textOf = [](const db::Value& v, QByteArray& out) {
        switch (v.kind()) {
        case db::Value::Kind::Null: return false;
        case db::Value::Kind::Double: out = QByteArray::number(v.asDouble(), 'g', 17); return true;
        case db::Value::Kind::Money: out = v.asMoney().toString(4).toLatin1(); return true;
        case db::Value::Kind::Bool: out = v.asBool() ? "t" : "f"; return true;
        case db::Value::Kind::Blob: out = "\\x" + v.asBlob().toHex(); return true;
        default: out = v.asString().toUtf8(); return true;
        }
    };
    QHash<QString, QList<std::pair<int, int>>> byEmployee;
    for (int t = 0; t < tables.size(); ++t) {
        for (int r = 0; r < tables[t].rows.size(); ++r)
            byEmployee[tables[t].employees[r]].append({t, r});
        b.rows += tables[t].rows.size();
        b.tables << QString::fromLatin1(tables[t].update ? "%1 %2 changed" : "%1 %2").arg(tables[t].name).arg(tables[t].rows.size());
    }
    // Each connection's rows, table by table, in the run's order.
    using Share = std::vector<std::vector<Row>>;
    std::vector<Share> shares(size_t(std::max(1, connections)), Share(size_t(tables.size())));
    const auto take = [&](const QString& employee, Share& into) {
        for (const auto& [t, r] : byEmployee.value(employee)) {
            Row row;
            for (const db::Value& v : tables[t].rows[r]) {
                QByteArray text;
                row.nulls.push_back(!textOf(v, text));
                row.values.push_back(std::move(text));
            }
            into[size_t(t)].push_back(std::move(row));
        }
    };
    take(QString(), shares[0]);
    for (int e = 0; e < codes.size(); ++e)
        take(codes[e], shares[size_t(qint64(e) * qint64(shares.size()) / codes.size())]);
    // Rows of employees outside the list go with the run's own.
    const QSet<QString> listed(codes.begin(), codes.end());
    for (auto it = byEmployee.cbegin(); it != byEmployee.cend(); ++it)
        if (!it.key().isEmpty() && !listed.contains(it.key()))
            take(it.key(), shares[0]);

    // Rows an INSERT statement carries: a few hundred, within the protocol's
    // 65,535 parameters.
    const auto perStatement = [&](int t) {
        return tables[t].update ? 1 : std::max(1, std::min(256, 65535 / std::max(1, int(tables[t].columns.size()))));
    };
    const auto statementName = [](int t, int rows) { return QByteArray("m").append(QByteArray::number(t)).append('_').append(QByteArray::number(rows)); };
    const QByteArray conninfo = (conf + QStringLiteral(" options='-c search_path=%1'").arg(schema.toLower())).toUtf8();
    std::vector<PGconn*> conns;
    for (size_t c = 0; c < shares.size(); ++c) {
        PGconn* conn = PQconnectdb(conninfo.constData());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::fprintf(stderr, "libpq baseline: %s\n", PQerrorMessage(conn));
            std::exit(1);
        }
        const auto prepare = [&](int t, int rows) {
            const int columns = int(tables[t].columns.size());
            QStringList quoted;
            for (const QString& column : tables[t].columns)
                quoted << QStringLiteral("\"%1\"").arg(column.toLower());
            QByteArray sql;
            if (tables[t].update) {
                QStringList sets;
                for (int i = 0; i + 1 < columns; ++i)
                    sets << quoted[i] + QStringLiteral(" = $%1").arg(i + 1);
                sql = QStringLiteral("UPDATE %1 SET %2 WHERE rid = $%3")
                          .arg(tables[t].name.toLower(), sets.join(QLatin1String(", ")))
                          .arg(columns)
                          .toUtf8();
            } else {
                QStringList tuples;
                for (int r = 0; r < rows; ++r) {
                    QStringList params;
                    for (int i = 0; i < columns; ++i)
                        params << QStringLiteral("$%1").arg(r * columns + i + 1);
                    tuples << QStringLiteral("(") + params.join(u',') + QStringLiteral(")");
                }
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                          .arg(tables[t].name.toLower(), quoted.join(QLatin1String(", ")), tuples.join(u','))
                          .toUtf8();
            }
            PGresult* res = PQprepare(conn, statementName(t, rows).constData(), sql.constData(), rows * columns, nullptr);
            if (PQresultStatus(res) != PGRES_COMMAND_OK) {
                std::fprintf(stderr, "libpq baseline: %s: %s\n", sql.constData(), PQerrorMessage(conn));
                std::exit(1);
            }
            PQclear(res);
        };
        for (int t = 0; t < tables.size(); ++t) {
            const int rows = int(shares[c][size_t(t)].size());
            if (rows == 0)
                continue;
            const int full = std::min(rows, perStatement(t));
            prepare(t, full);
            if (rows % full)
                prepare(t, rows % full);
        }
        conns.push_back(conn);
    }
    const auto drain = [](PGconn* conn) {
        for (;;) {
            PGresult* res = PQgetResult(conn);
            if (!res)
                continue;   // the end of one statement's answers
            const ExecStatusType st = PQresultStatus(res);
            PQclear(res);
            if (st == PGRES_PIPELINE_SYNC)
                return;
            if (st != PGRES_COMMAND_OK) {
                std::fprintf(stderr, "libpq baseline: %s\n", PQerrorMessage(conn));
                std::exit(1);
            }
        }
    };
    const auto send = [&](PGconn* conn, const Share& share) {
        if (!PQenterPipelineMode(conn)) {
            std::fprintf(stderr, "libpq baseline: no pipeline mode: %s\n", PQerrorMessage(conn));
            std::exit(1);
        }
        PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        std::vector<const char*> values;
        int sinceSync = 0;
        for (int t = 0; t < tables.size(); ++t) {
            const std::vector<Row>& rows = share[size_t(t)];
            if (rows.empty())
                continue;
            const int full = std::min(int(rows.size()), perStatement(t));
            for (size_t r = 0; r < rows.size();) {
                const int n = std::min(full, int(rows.size() - r));
                values.clear();
                for (int k = 0; k < n; ++k) {
                    const Row& row = rows[r + size_t(k)];
                    for (size_t i = 0; i < row.values.size(); ++i)
                        values.push_back(row.nulls[i] ? nullptr : row.values[i].constData());
                }
                if (!PQsendQueryPrepared(conn, statementName(t, n).constData(), int(values.size()), values.data(), nullptr,
                                         nullptr, 0)) {
                    std::fprintf(stderr, "libpq baseline: %s\n", PQerrorMessage(conn));
                    std::exit(1);
                }
                r += size_t(n);
                sinceSync += n;
                if (sinceSync >= 500) {
                    PQpipelineSync(conn);
                    drain(conn);
                    sinceSync = 0;
                }
            }
        }
        PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn);
        drain(conn);
        PQexitPipelineMode(conn);
    };
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    for (size_t c = 1; c < conns.size(); ++c)
        threads.emplace_back(send, conns[c], std::cref(shares[c]));
    send(conns[0], shares[0]);
    for (std::thread& th : threads)
        th.join();
    b.seconds = t.nsecsElapsed() / 1e9;
    b.rate = codes.size() / b.seconds;
    for (PGconn* conn : conns)
        PQfinish(conn);
    return b;
}

// The tables some work wrote rows into since the marks.
inline QStringList tablesWrittenSince(db::Database& db, const RowMarks& before)
{
    before.stop();
    QStringList names;
    for (const auto& [table, highest] : before)
        if (!before.reused(table.toUpper()).isEmpty()
            || db::Query::scalar(db, QStringLiteral("SELECT MAX(RID) FROM %1").arg(table)).asInt() > highest)
            names << table;
    return names;
}

// The floor of work on single pay records (the editor's saves, the one-record
// recalculations): each record's rows in the tables named (the pay tables a
// run writes; the audit trail is the run's, not the record's) read by a
// plain prepared query a table and an employee, and written back whole by
// RID the plainest fast way (sqlite3 updates on SQLite, pipelined libpq
// updates on one connection on PostgreSQL). Its seconds count the reads and
// the writes; its rate is records of the list a second.
inline Baseline recordRewriteFloor(db::Database& db, const QString& pgConf, const QString& schema, const QStringList& employees,
                                   const QStringList& tables)
{
    static const QStringList kEmployeeColumns = {QStringLiteral("EMPCODE"), QStringLiteral("EMP_CODE"),
                                                 QStringLiteral("EMP_NO"), QStringLiteral("EMPNO")};
    QList<WrittenTable> rows;
    QElapsedTimer t;
    t.start();
    for (const QString& table : tables) {
        if (table.startsWith(QLatin1String("AUDIT")))
            continue;
        WrittenTable record;
        record.name = table;
        record.update = true;
        QString employeeColumn;
        for (const db::ColumnDef& c : db::Catalogue::instance().get(table).columns()) {
            if (c.type == '+' || c.name.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0)
                continue;
            record.columns << c.name.toUpper();
            if (employeeColumn.isEmpty() && kEmployeeColumns.contains(record.columns.last()))
                employeeColumn = record.columns.last();
        }
        if (employeeColumn.isEmpty())
            continue;
        record.columns << QStringLiteral("RID");
        QStringList quoted;
        for (const QString& c : record.columns)
            quoted << QStringLiteral("[%1]").arg(c);
        db::Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE [%3] = :E").arg(quoted.join(QLatin1String(", ")), table, employeeColumn));
        for (const QString& e : employees) {
            q.bind(QStringLiteral("E"), e);
            for (q.open(); !q.eof(); q.next()) {
                QList<db::Value> row;
                for (int i = 0; i < record.columns.size(); ++i)
                    row << q.value(i);
                record.rows << row;
                record.employees << e;
            }
            q.close();
        }
        if (!record.rows.isEmpty())
            rows << record;
    }
    const double reading = t.nsecsElapsed() / 1e9;
    Baseline b = db.engine() == db::Engine::SQLite ? runRawSqliteBaseline(db.settings().path, employees, rows)
                                                   : runLibpqBaseline(pgConf, schema, employees, rows, 1);
    b.seconds += reading;
    b.rate = employees.size() / b.seconds;
    return b;
}

} // namespace velto::bench
