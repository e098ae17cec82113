#include "reports/hr/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace velto::reports {

void registerHrReportTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("WKTFR")))
        return;
    // The group columns hold any career-row organisation code (the code
    // table's width), so that a long cost-centre or department code is
    // counted rather than refused.
    cat.add(db::TableDef(QStringLiteral("WKTFR"),
        {{"USERID", 'C', 8},
         {"DEPARTMENT_CODE", 'C', 20},
         {"OCCUPATION_CODE", 'C', 20},
         {"HEADCOUNT", 'Z'},
         {"IN", 'Z'},
         {"OUT", 'Z'},
         {"NEWHIRE", 'Z'},
         {"RESIGN", 'Z'},
         {"CUR_HEADCOUNT", 'Z'},
         {"CUR_RESIGN", 'Z'},
         {"PERCENT", 'Z'}},
        {db::IndexDef("PRIMARY", "USERID;DEPARTMENT_CODE;OCCUPATION_CODE", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
}

void EnsureTurnoverTable(db::Database& db)
{
    registerHrReportTables();
    if (!db.tableExists(QStringLiteral("WKTFR")))
        db.createTable(db::Catalogue::instance().get(QStringLiteral("WKTFR")));
}

} // namespace velto::reports
