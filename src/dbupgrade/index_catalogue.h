#pragma once
// The index catalogue: every table's index tags as the reindexing engine
// rebuilds them, kept as data in indexes.json.inc and read once.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::dbupgrade {

// A column test of a conditional tag: the tag is built only when the open
// table has (present) or lacks (!present) the column.
struct ColumnCondition {
    QString column;
    bool present = true;
};

// What a tag does when it cannot be built.
enum class TagFailure {
    Raise,        // the error ends the routine and reaches the caller
    Ignore,       // go on with the next tag
    Show,         // show the error, go on with the next tag
    ShowStop,     // show the error, end the routine normally
    IgnoreStop,   // end the routine normally, nothing shown
    RetryPlain    // build the tag again without the unique option
};

struct IndexTag {
    QString name;
    QString key;                        // "A;UPPER(B)", exactly as catalogued
    bool unique = false;
    bool descending = false;
    QList<ColumnCondition> when;        // all must hold
    QList<ColumnCondition> uniqueWhen;  // unique only when these hold
    TagFailure onFail = TagFailure::Raise;
    // RetryPlain: show the error before or after the second attempt
    // ("before"/"after"; empty: nothing shown), followed by the suffix.
    QString retryMessage;
    QString retrySuffix;
};

// What guards a routine as a whole.
enum class Guard { None, Show, Ignore };

struct ReindexRoutine {
    QString key;        // upper case, without ".ADT"
    QString table;      // as the routine writes it, without ".ADT"
    QString shown;      // as the progress line shows it
    QString label;      // "Reindex file : " / "Table Name : "; empty: no line
    QList<IndexTag> tags;
    QStringList variants;   // engine options of the original with no counterpart here
    Guard guard = Guard::None;
    QString guardSuffix;    // appended to a shown error; "{key}" = key being built
    // A second pass after any failure of the first (with an optional message
    // shown first); its own failure reaches the caller.
    std::optional<QList<IndexTag>> secondPass;
    QString secondPassMessage;
    QStringList reportMissing;    // columns reported as "FIELD NOT FOUND X " + table
    // Tables the same routine rebuilds next.
    QStringList followers;
    QString followersWhen;        // only when the table has this column
    Guard followersGuard = Guard::None;
};

struct ReindexItem {
    bool byName = false;
    QString key;
};

struct ReindexGroup {
    Guard guard = Guard::None;
    QList<ReindexItem> items;
};

class IndexCatalogue {
public:
    // The built-in catalogue (parsed on first use).
    static const IndexCatalogue& builtIn();
    // Parses a catalogue document; throws velto::Error on a malformed one.
    static IndexCatalogue parse(const QByteArray& json);

    const ReindexRoutine* routine(const QString& key) const;      // case-insensitive
    // The by-name entry of exactly this name (names are compared as given).
    const ReindexRoutine* byNameEntry(const QString& name) const;
    const QStringList& byNameOrder() const { return byNameOrder_; }
    const QList<ReindexGroup>& reindexAll() const { return groups_; }
    QStringList routineKeys() const;
    // A program's own table in the reindex of all tables: rebuilt by name
    // right after the by-name item `after`, in its group. Throws when there
    // is no such item.
    void reindexByNameAfter(const QString& after, const QString& name);

private:
    QHash<QString, ReindexRoutine> routines_;
    QHash<QString, ReindexRoutine> byName_;
    QStringList byNameOrder_;
    QList<ReindexGroup> groups_;
};

} // namespace velto::dbupgrade
