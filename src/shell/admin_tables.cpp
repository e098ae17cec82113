#include "shell/admin_tables.h"

#include "platform/db/schema.h"

namespace velto::shell {

void registerAdminTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("USERAUDIT_RPT")))
        return;
    // Work table of the consolidated audit report, shared by all users: each
    // run rewrites only the rows of the user who made it (GENERATE_BY).
    cat.add(db::TableDef(QStringLiteral("USERAUDIT_RPT"),
                         {{"EMP_NO", 'C', 12},
                          {"EMP_NAME", 'C', 40},
                          {"CREATION_DATE", 'D'},
                          {"CREATION_TIMES", 'T'},
                          {"USERID", 'C', 8},
                          {"OPERATION", 'C', 60},
                          {"FIELD_NAME", 'C', 30},
                          {"OLD_VALUE", 'C', 50},
                          {"NEW_VALUE", 'C', 50},
                          {"TABLE_NAME", 'C', 30},
                          {"HIDEWAGE", 'C', 1},
                          {"GENERATE_BY", 'C', 8},
                          {"SEQ_GRP", 'I'}},
                         {db::IndexDef("GENERATE_BY", "GENERATE_BY;SEQ_GRP;EMP_NO")}));
}

} // namespace velto::shell
