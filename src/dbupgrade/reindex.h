#pragma once
// The reindexing engine: rebuilds a table's indexes from the index
// catalogue, one table by name, or every table of a company in the fixed
// order of the maintenance screen's Optimize command.
//
// A table the database does not have is passed over silently (tables of
// subsystems not built yet stay in the catalogue). Before its tags are
// built a table loses every index it has, so afterwards it carries exactly
// the catalogue's tags. Table passwords, encryption, packing and index page
// sizes of the original engine have no counterpart and are left out.

#include "dbupgrade/index_catalogue.h"
#include "dbupgrade/schema_ops.h"

#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::dbupgrade {

// Drops every index of the table (not its RID key). Nothing when missing.
void ReindexTable(db::Database& db, const QString& table);

class Reindexer {
public:
    // progressLine: the maintenance screen's progress line; empty when there
    // is no screen (the logon's upgrade steps).
    Reindexer(db::Database& db, ui::Prompt& prompt, std::function<void(const QString&)> progressLine = {},
              const IndexCatalogue& catalogue = IndexCatalogue::builtIn());

    void ReindexAll();
    // The routine of one table ("Emp_bkds", "Pay_bank.ADT"...).
    void runRoutine(const QString& key);
    // A table of the by-name entry list (names compared exactly); a name
    // without an entry only loses its indexes. Errors while building are
    // ignored.
    void ReindexTableByName(const QString& name);

    // Builds the catalogue's tags that the company's tables lack, leaving
    // every index they carry as it is: a table's tags are those that
    // ReindexAll leaves on it. A tag that cannot be built (its key over
    // duplicates, say) is passed over without a message; Optimize reports
    // it. Returns the indexes built, by index name.
    QStringList AddMissingIndexes();

private:
    enum class Outcome { Done, Stopped };
    void runRoutine(const ReindexRoutine& r);
    void buildTags(const ReindexRoutine& r, const QList<IndexTag>& tags, QString* currentKey);
    Outcome buildTag(const QString& table, const IndexTag& tag, bool unique, QString* currentKey);
    bool conditionsHold(const QString& table, const QList<ColumnCondition>& c);
    void line(const QString& text);

    db::Database& db_;
    ui::Prompt& prompt_;
    std::function<void(const QString&)> progressLine_;
    const IndexCatalogue& catalogue_;
    LockWait wait_;   // a table another connection holds fails its routine
};

} // namespace velto::dbupgrade
