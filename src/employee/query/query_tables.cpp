#include "employee/query/query_tables.h"

#include "platform/db/schema.h"

namespace velto::employee {

namespace {

// One condition row: a column of the employee master compared with a
// value, with its brackets and the word that joins it to the next row.
// USERID and OPTION repeat the header's owner and access option.
db::TableDef conditionRows(const char* name)
{
    return db::TableDef(QString::fromLatin1(name),
                        {{"CODE", 'C', 8},
                         {"ID", '+'},
                         {"STATUS", 'C', 3},
                         {"FIELDNO", 'I'},
                         {"DESCRIPTION", 'C', 30},
                         {"FIELD", 'C', 30},
                         {"TYPE", 'C', 1},
                         {"OP", 'C', 2},
                         {"VALUE", 'C', 40},
                         {"STATUS2", 'C', 3},
                         {"RELATION", 'C', 3},
                         {"USERID", 'C', 8},
                         {"OPTION", 'C', 1}},
                        {db::IndexDef("PRIMARY", "CODE;ID", true)});
}

} // namespace

void registerQueryTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("QUERYHD")))
        return;
    // USERID: who created the query (never changed); OPTION "E": listed
    // only for that user, empty: shared.
    cat.add(db::TableDef("QUERYHD", {{"CODE", 'C', 8}, {"DESCRIPTION", 'C', 30}, {"USERID", 'C', 8}, {"OPTION", 'C', 1}},
                         {db::IndexDef("PRIMARY", "CODE", true)}));
    cat.add(conditionRows("QUERY"));
    // A user's profile: CODE is the user id.
    cat.add(db::TableDef("PQUERYHD", {{"CODE", 'C', 8}, {"DESCRIPTION", 'C', 30}},
                         {db::IndexDef("PRIMARY", "CODE", true)}));
    cat.add(conditionRows("PQUERY"));
    cat.add(conditionRows("CQUERY"));
    // The user's last ad-hoc condition, as the ad-hoc form wrote it.
    cat.add(db::TableDef("ADHOC", {{"USERID", 'C', 8}, {"MEMO", 'M'}}, {db::IndexDef("PRIMARY", "USERID", true)}));
}

} // namespace velto::employee
