#include "dbupgrade/reindex.h"

#include "dbupgrade/schema_ops.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>

namespace velto::dbupgrade {

namespace {

QString plainName(QString t)
{
    if (t.endsWith(QLatin1String(".ADT"), Qt::CaseInsensitive)) t.chop(4);
    return t.toUpper();
}

// Ends a routine normally after a handled failure.
struct RoutineStopped {};

} // namespace

void ReindexTable(db::Database& db, const QString& table)
{
    const QString t = plainName(table);
    if (!db.tableExists(t)) return;
    for (const IndexInfo& i : tableIndexes(db, t)) dropIndex(db, i.name);
}

Reindexer::Reindexer(db::Database& db, ui::Prompt& prompt, std::function<void(const QString&)> progressLine,
                     const IndexCatalogue& catalogue)
    : db_(db), prompt_(prompt), progressLine_(std::move(progressLine)), catalogue_(catalogue), wait_(db)
{
}

void Reindexer::line(const QString& text)
{
    if (progressLine_) progressLine_(text);
}

bool Reindexer::conditionsHold(const QString& table, const QList<ColumnCondition>& c)
{
    for (const ColumnCondition& cond : c)
        if (db_.columnExists(table, cond.column) != cond.present) return false;
    return true;
}

Reindexer::Outcome Reindexer::buildTag(const QString& table, const IndexTag& tag, bool unique, QString* currentKey)
{
    if (currentKey) *currentKey = tag.key;
    try {
        buildIndex(db_, table, tag.name, tag.key, unique, tag.descending);
        return Outcome::Done;
    } catch (const Error& e) {
        switch (tag.onFail) {
        case TagFailure::Raise: throw;
        case TagFailure::Ignore: return Outcome::Done;
        case TagFailure::Show: prompt_.error(e.message()); return Outcome::Done;
        case TagFailure::ShowStop: prompt_.error(e.message()); return Outcome::Stopped;
        case TagFailure::IgnoreStop: return Outcome::Stopped;
        case TagFailure::RetryPlain: {
            const QString msg = e.message() + tag.retrySuffix;
            if (tag.retryMessage == QLatin1String("before")) prompt_.error(msg);
            buildIndex(db_, table, tag.name, tag.key, false, tag.descending);
            if (tag.retryMessage == QLatin1String("after")) prompt_.error(msg);
            return Outcome::Done;
        }
        }
        throw;
    }
}

void Reindexer::buildTags(const ReindexRoutine& r, const QList<IndexTag>& tags, QString* currentKey)
{
    const QString table = plainName(r.table);
    for (const IndexTag& tag : tags) {
        if (!conditionsHold(table, tag.when)) continue;
        const bool unique = tag.unique || (!tag.uniqueWhen.isEmpty() && conditionsHold(table, tag.uniqueWhen));
        if (buildTag(table, tag, unique, currentKey) == Outcome::Stopped) throw RoutineStopped{};
    }
}

void Reindexer::runRoutine(const QString& key)
{
    const ReindexRoutine* r = catalogue_.routine(key);
    if (!r) throw Error(QStringLiteral("No reindex routine for %1").arg(key));
    runRoutine(*r);
}

void Reindexer::runRoutine(const ReindexRoutine& r)
{
    const QString table = plainName(r.table);
    if (!db_.tableExists(table)) return;
    QString currentKey;
    try {
        try {
            if (!r.label.isEmpty() && !r.variants.contains(QLatin1String("noProgress")))
                line(r.label + r.shown);
            ReindexTable(db_, table);
            if (r.secondPass) {
                try {
                    buildTags(r, r.tags, &currentKey);
                } catch (const RoutineStopped&) {
                    throw;
                } catch (const Error& e) {
                    if (!r.secondPassMessage.isEmpty()) prompt_.error(r.secondPassMessage + e.message());
                    ReindexTable(db_, table);
                    buildTags(r, *r.secondPass, &currentKey);
                }
            } else {
                buildTags(r, r.tags, &currentKey);
            }
        } catch (const Error& e) {
            if (r.guard == Guard::None) throw;
            if (r.guard == Guard::Show) {
                QString suffix = r.guardSuffix;
                suffix.replace(QLatin1String("{key}"), currentKey);
                prompt_.error(e.message() + suffix);
            }
            return;
        }
    } catch (const RoutineStopped&) {
        return;
    }
    if (r.followers.isEmpty()) return;
    if (!r.followersWhen.isEmpty() && !db_.columnExists(table, r.followersWhen)) return;
    for (const QString& f : r.followers) {
        const ReindexRoutine* fr = catalogue_.routine(f);
        if (!fr) continue;
        try {
            runRoutine(*fr);
        } catch (const Error& e) {
            if (r.followersGuard == Guard::None) throw;
            if (r.followersGuard == Guard::Show) prompt_.error(e.message());
            return;
        }
    }
}

void Reindexer::ReindexTableByName(const QString& name)
{
    const QString table = plainName(name);
    if (!db_.tableExists(table)) return;
    line(QStringLiteral("Reindex file : ") + name);
    ReindexTable(db_, table);
    const ReindexRoutine* r = catalogue_.byNameEntry(name);
    if (!r) return;
    try {
        for (const QString& col : r->reportMissing)
            if (!db_.columnExists(table, col))
                prompt_.error(QStringLiteral("FIELD NOT FOUND ") + col + QLatin1Char(' ') + r->table);
        for (const IndexTag& tag : r->tags) {
            if (!conditionsHold(table, tag.when)) continue;
            buildIndex(db_, table, tag.name, tag.key, tag.unique, tag.descending);
        }
    } catch (const Error&) {
        // A rebuild by name tells its caller nothing.
    }
}

void Reindexer::ReindexAll()
{
    for (const ReindexGroup& g : catalogue_.reindexAll()) {
        try {
            for (const ReindexItem& item : g.items) {
                if (item.byName) ReindexTableByName(item.key);
                else runRoutine(item.key);
            }
        } catch (const Error& e) {
            if (g.guard == Guard::None) throw;
            if (g.guard == Guard::Show) prompt_.error(e.message());
        }
    }
}

namespace {

// Every table of the company and the index names each carries, in one
// read of the engine's catalogue (the logon runs this every time).
QHash<QString, QSet<QString>> tablesAndIndexes(db::Database& db)
{
    QHash<QString, QSet<QString>> r;
    const bool pg = db.engine() == db::Engine::PostgreSQL;
    {
        db::Query q(db, pg ? QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                            "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema()")
                           : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        for (q.open(); !q.eof(); q.next()) r.insert(q.value(0).asString().toUpper(), {});
    }
    db::Query q(db, pg ? QStringLiteral("SELECT tc.relname, ic.relname FROM pg_catalog.pg_index ix "
                                        "JOIN pg_catalog.pg_class ic ON ic.oid = ix.indexrelid "
                                        "JOIN pg_catalog.pg_class tc ON tc.oid = ix.indrelid "
                                        "JOIN pg_catalog.pg_namespace n ON n.oid = tc.relnamespace "
                                        "WHERE n.nspname = current_schema() AND NOT ix.indisprimary")
                       : QStringLiteral("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    for (q.open(); !q.eof(); q.next()) {
        const auto it = r.find(q.value(0).asString().toUpper());
        if (it != r.end()) it->insert(q.value(1).asString().toUpper());
    }
    return r;
}

} // namespace

QStringList Reindexer::AddMissingIndexes()
{
    // The routine whose tags each table keeps: the last one ReindexAll runs
    // on it (each rebuild starts from no index), then any routine or by-name
    // entry the list does not run.
    QHash<QString, const ReindexRoutine*> last;
    QStringList order;
    auto take = [&](const ReindexRoutine* r) {
        if (!r) return;
        const QString t = plainName(r->table);
        if (!last.contains(t)) order << t;
        last.insert(t, r);
    };
    for (const ReindexGroup& g : catalogue_.reindexAll())
        for (const ReindexItem& item : g.items) {
            if (item.byName) {
                take(catalogue_.byNameEntry(item.key));
                continue;
            }
            const ReindexRoutine* r = catalogue_.routine(item.key);
            take(r);
            if (r)
                for (const QString& f : r->followers) take(catalogue_.routine(f));
        }
    for (const QString& key : catalogue_.routineKeys())
        if (const ReindexRoutine* r = catalogue_.routine(key); !last.contains(plainName(r->table))) take(r);
    for (const QString& name : catalogue_.byNameOrder())
        if (const ReindexRoutine* r = catalogue_.byNameEntry(name); r && !last.contains(plainName(r->table))) take(r);

    const QHash<QString, QSet<QString>> held = tablesAndIndexes(db_);
    QStringList built;
    for (const QString& table : order) {
        const auto have = held.constFind(table);
        if (have == held.constEnd()) continue;
        const ReindexRoutine& r = *last.value(table);
        for (const IndexTag& tag : r.tags) {
            const QString name = tagIndexName(table, tag.name);
            // A later tag of the same name takes the place of an earlier one.
            if (have->contains(name)) continue;
            if (!conditionsHold(table, tag.when)) continue;
            const bool unique = tag.unique || (!tag.uniqueWhen.isEmpty() && conditionsHold(table, tag.uniqueWhen));
            try {
                buildIndex(db_, table, tag.name, tag.key, unique, tag.descending);
                if (!built.contains(name)) built << name;
            } catch (const Error&) {
                if (tag.onFail != TagFailure::RetryPlain) continue;
                try {
                    buildIndex(db_, table, tag.name, tag.key, false, tag.descending);
                    if (!built.contains(name)) built << name;
                } catch (const Error&) {
                }
            }
        }
    }
    return built;
}

} // namespace velto::dbupgrade
