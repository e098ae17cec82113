#include "payrun/tables.h"

#include "platform/db/schema.h"

namespace velto::payrun {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("EXRATE")))
        return;

    // Exchange rates: an amount in CURR times EX_RATE is the amount in
    // EXCODE, for a period and run code; EMP_NO "NONE" is the rate of every
    // employee without a row of his own.
    cat.add(db::TableDef(QStringLiteral("EXRATE"),
        {{"CURR", 'C', 8},
         {"EXCODE", 'C', 8},
         {"PERIOD", 'C', 6},
         {"CYCLE", 'C', 1},
         {"EMP_NO", 'C', 12},
         {"EX_RATE", 'Z'}},
        {db::IndexDef("CURR", "CURR;PERIOD"),
         db::IndexDef("CURR2", "CURR;EXCODE;PERIOD;CYCLE"),
         db::IndexDef("CURR3", "CURR;EXCODE;PERIOD;CYCLE;EMP_NO")}));
}

} // namespace velto::payrun
