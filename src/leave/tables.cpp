#include "leave/tables.h"

#include "platform/db/schema.h"

namespace velto::leave {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("LEAVESET")))
        return;

    // Leave-year set-up: one row per leave year (and scheme group when
    // leave years run from each employee's anniversary).
    cat.add(db::TableDef(QStringLiteral("LEAVESET"),
        {{"PERIOD", 'C', 4},
         {"START_DATE", 'D'},
         {"END_DATE", 'D'},
         {"METHOD_C_A", 'C', 1},
         {"CUT_OFF_DATE", 'S'},
         {"LEAVE_ENTITLEMENT", 'C', 1},
         {"PRORATE_METHOD", 'C', 1},
         {"CURRENT_METHOD", 'C', 1},
         {"CATEGORY", 'C', 1},
         {"ALTERNATE", 'C', 1},
         {"SCHEME", 'C', 8},
         {"INIT_CF", 'I'},
         {"INIT_ADJU", 'I'},
         {"INIT_DAY", 'I'},
         {"INIT_ROUND", 'I'},
         {"LEAVE_ADJUSTMENT", 'C', 1},
         {"PATERNITY_WEEKS", 'I'},
         {"PATERNITY_EFFECTIVE_DATE", 'D'},
         {"PATERNITY_EXPIRY_DATE", 'D'}},
        {db::IndexDef("PERIOD_SCHEME", "PERIOD;SCHEME"),
         db::IndexDef("PERIOD", "PERIOD")}));
}

} // namespace velto::leave
