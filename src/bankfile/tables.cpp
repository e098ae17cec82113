#include "bankfile/tables.h"

#include "platform/db/schema.h"

namespace velto::bankfile {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("OUTDSK_H")))
        return;

    // One row per bank file template. VERSION is compared as a number, so
    // a stored 1.50 is the same template as "1.5". DOCUMENTXSI is absent in
    // older databases; the template refresh writes it only where it exists.
    cat.add(db::TableDef(QStringLiteral("OUTDSK_H"),
        {{"CODE", 'C', 8},
         {"DESC", 'C', 40},
         {"INTERNAL", 'C', 1},
         {"MSG1", 'C', 20},
         {"MSG2", 'C', 20},
         {"MSG3", 'C', 20},
         {"BANKFORMAT", 'C', 20},
         {"VERSION", '$'},
         {"XMLPROLOG", 'C', 60},
         {"DOCUMENTXMLNS", 'C', 60},
         {"DOCUMENTXSI", 'C', 60}},
        {db::IndexDef("PRIMARY", "CODE", true)}));

    // The field rows of a template. The letters of FIELDTYPE name the record
    // of the file ("H", "D", "F", "PI", "TI" ...) and the export reads one
    // record's fields in FIELDTYPE order; COL_TO - COL_FROM + 1 is the width.
    cat.add(db::TableDef(QStringLiteral("OUTDSK_D"),
        {{"CODE", 'C', 8},
         {"FIELDTYPE", 'C', 4},
         {"FORMULA_CODE", 'C', 5},
         {"COL_FROM", 'I'},
         {"COL_TO", 'I'},
         {"DESC", 'C', 80},
         {"VALUE", 'C', 80},
         {"FORMAT", 'C', 20},
         {"TRIMFUNCTION", 'C', 3},
         {"DELIMITER", 'C', 4},
         {"XMLTAG", 'C', 200}},
        {db::IndexDef("PRIMARY", "CODE;FIELDTYPE", true)}));
}

} // namespace velto::bankfile
