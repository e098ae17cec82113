#include "payengine/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/schema.h"

namespace velto::payengine {

void registerTimeClockAndTaxTables(db::Catalogue& cat)
{
    // Field layout of a time-clock line, one row per field in line order.
    // The first row is the employee-code field; VALUE holds the last
    // employee's text of each field.
    cat.add(db::TableDef(QStringLiteral("TCLKDTL"),
        {{"CATEGORY", 'C', 3},
         {"ID2", '+'},
         {"TABLE", 'C', 20},
         {"ALLOW_DED_CODE", 'C', 15},
         {"TYPE", 'C', 10},
         {"DESC", 'C', 25},
         {"WIDTH", 'I'},
         {"VALUE", 'C', 15}},
        {db::IndexDef("PRIMARY", "CATEGORY;ID2", true),
         db::IndexDef("ID2", "ID2")}));

    // The lines of the time-clock file being transferred, one row per line
    // in its fixed-width form. Each user loads and walks his own rows, so
    // two users' transfers never wipe each other's file.
    cat.add(db::TableDef(QStringLiteral("MEMO"),
        {{"USERID", 'C', 8},
         {"EMPCODE", 'C', 12},
         {"MEMO", 'M'}},
        {db::IndexDef("EMPCODE", "USERID;EMPCODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Monthly income-tax brackets with their quick-reckoning deductions, by
    // tax year.
    cat.add(db::TableDef(QStringLiteral("RMBTAX"),
        {{"TAXYEAR", 'C', 4},
         {"TAX_MIN", '$'},
         {"TAX_MAX", '$'},
         {"RATE", 'Z'},
         {"QUICK_RECKONING", '$'}},
        {db::IndexDef("TAXYEAR", "TAXYEAR;TAX_MIN"),
         db::IndexDef("TAX_MIN", "TAX_MIN")}));
}

} // namespace velto::payengine
