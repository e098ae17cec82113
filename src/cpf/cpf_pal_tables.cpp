#include "cpf/cpf_pal_tables.h"

#include "platform/db/schema.h"

namespace velto::cpf {

void registerCpfPalTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("CPFRET")))
        return;
    // One row per field of a record of a layout. Companies carry the rows
    // as data; the program ships none.
    cat.add(db::TableDef(QStringLiteral("CPFRET"),
        {{"CODE", 'C', 8},
         {"FIELDTYPE", 'C', 3},
         {"FORMULA_CODE", 'C', 5},
         {"COL_FROM", 'I'},
         {"COL_TO", 'I'},
         {"DESC", 'C', 40},
         {"VALUE", 'C', 40}},
        {db::IndexDef("CODE", "CODE;FIELDTYPE")}));
}

} // namespace velto::cpf
