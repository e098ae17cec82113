#include "cpf/tables.h"

#include "platform/db/schema.h"

namespace velto::cpf {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("CPFRET")))
        return;

    // One row per field of a record of a CPF submission layout. FIELDTYPE
    // is the record letter (H header, S summary, D detail, F trailer) and
    // a two-digit sequence; a field's width is COL_TO - COL_FROM + 1 and
    // its place follows from the fields before it. VALUE is the text of a
    // fixed field.
    cat.add(db::TableDef(QStringLiteral("CPFRET"),
        {{"CODE", 'C', 8},
         {"FIELDTYPE", 'C', 3},
         {"FORMULA_CODE", 'C', 5},
         {"COL_FROM", 'I'},
         {"COL_TO", 'I'},
         {"DESC", 'C', 40},
         {"VALUE", 'C', 40}},
        {db::IndexDef("CODE", "CODE;FIELDTYPE")}));

    // Voluntary additional CPF rates of an employee in a period, added to
    // the statutory rates; read only, kept by the user.
    cat.add(db::TableDef(QStringLiteral("EMPVOL"),
        {{"EMP_NO", 'C', 12},
         {"PERIOD", 'C', 6},
         {"EE_VOL", '$'},
         {"ER_VOL", '$'}},
        {db::IndexDef("EMP_NO", "EMP_NO;PERIOD")}));
}

} // namespace velto::cpf
