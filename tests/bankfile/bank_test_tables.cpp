#include "bank_test_tables.h"

#include "platform/db/schema.h"

namespace velto::test {

void registerBankTemplateTablesForTests()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("OUTDSK_H")))
        return;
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
        {db::IndexDef("CODE", "CODE", true)}));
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
        {db::IndexDef("CODE_FIELDTYPE", "CODE;FIELDTYPE", true)}));
}

} // namespace velto::test
