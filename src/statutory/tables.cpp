#include "statutory/tables.h"

#include "platform/db/schema.h"

namespace velto::statutory {

namespace {

db::TableDef fundTable(const char* name)
{
    // One row per salary range of a fund (CAT) with the amount for it.
    return db::TableDef(QString::fromLatin1(name),
        {{"CAT", 'C', 8},
         {"CODE", 'C', 8},
         {"FROM_SALARY", '$'},
         {"TO_SALARY", '$'},
         {"RATE", '$'}},
        {db::IndexDef("PRIMARY", "CAT;CODE", true)});
}

} // namespace

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("CFUND_NEW")))
        return;
    cat.add(fundTable("CFUND"));
    cat.add(fundTable("CFUND_NEW"));
}

} // namespace velto::statutory
