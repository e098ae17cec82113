#pragma once
// The export templates as the user keeps them: a template's parameter rows
// (EXPORT_PARAMETERS) and column rows (EXPORT), read and stored together.
// A template is checked whole before it is stored, so that what the export
// later reads is what it can run: every row within its columns, the cells
// and sheet columns well formed, and its stored query one plain SELECT
// under the same check the export applies.

#include "reports/export/export_template.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::reports {

struct ExportTemplate {
    QString id;                          // TABLEID and SECTION
    QList<ExportParameter> parameters;   // SEQNO order
    QList<ExportColumn> columns;         // NO order
};

// The stored query a template's rows make, as the export builds it, once
// for each of its sort orders (once without one when it has none); empty
// when the template has no SELECT rows. The session's filters
// ("SYSTEM_QUERY") are left out: the program writes them.
QStringList ExportTemplateQueries(const QList<ExportParameter>& parameters);

class ExportTemplateStore {
public:
    // mayWrite: the export set-up's write right.
    ExportTemplateStore(db::Database& db, bool mayWrite);

    bool mayWrite() const { return write_; }
    // "Sorry, Access Denied!" without the write right.
    void requireWrite() const;

    // Every template id of either table, in order.
    QStringList ids() const;
    ExportTemplate load(const QString& id) const;
    // Raises InputError naming the first row that cannot be stored, and
    // stores nothing then; otherwise replaces the template's rows in one
    // transaction.
    void check(const ExportTemplate& t) const;
    void save(const ExportTemplate& t);
    void remove(const QString& id);

private:
    db::Database& db_;
    bool write_;
};

} // namespace velto::reports
