// The payroll reports' work tables in companies made before the reports
// held them: each table the company lacks is made, and an older table gets
// the columns it lacks (the history rows' pay code and fund class, the
// register lines, the payment-method and totals columns). Rows are left as
// they are: every report replaces its own user's rows when it runs.

#include "dbupgrade/schema_primitives.h"
#include "dbupgrade/version_steps.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "reports/tables.h"

namespace velto::dbupgrade {

bool ReportWorkTables(UpgradeContext& ctx)
{
    reports::registerTables();
    const db::Catalogue& cat = db::Catalogue::instance();
    bool changed = false;
    for (const QString& name : reports::WorkTableNames()) {
        const db::TableDef& def = cat.get(name);
        if (!UpgradeTableExists(ctx.db, def.name())) {
            ctx.db.createTable(def);
            changed = true;
            continue;
        }
        for (const db::ColumnDef& c : def.columns())
            if (!ctx.db.columnExists(def.name(), c.name)) {
                ctx.db.addColumn(def.name(), c);
                changed = true;
            }
    }
    return changed;
}

} // namespace velto::dbupgrade
