#include "payrules/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/schema.h"

namespace velto::payrules {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("FORMULA")))
        return;

    // Family-care leave entitlement by company and section.
    cat.add(db::TableDef(QStringLiteral("FCL_SCHEME"),
        {{"COMPANY_CODE", 'C', 8},
         {"SECTION_CODE", 'C', 8},
         {"ELIGIBILTY", 'L'},
         {"VALUE", 'Z'}},
        {db::IndexDef("PRIMARY", "COMPANY_CODE;SECTION_CODE")}));

    // One row per formula variable: FIELD is a marker character followed by
    // the FORTRX column it fills; FIELDTABLE and TABLE say where from.
    cat.add(db::TableDef(QStringLiteral("FORMULA"),
        {{"FIELD", 'C', 4},
         {"ID", '+'},
         {"DESC", 'C', 25},
         {"FIELDTABLE", 'C', 25},
         {"TABLE", 'C', 20}},
        {db::IndexDef("FIELD", "FIELD")}));

    // The formula variables of the employee being computed, one row per
    // user and run: two sessions of one user running at once each keep
    // their own (RUNID empty: the user's row outside a run). A new company
    // has every column, the once-optional ones included.
    QList<db::ColumnDef> cols;
    cols.append(db::ColumnDef("USERID", 'C', 8));
    cols.append(db::ColumnDef("RUNID", 'C', 36));
    for (int i = 1; i <= 70; ++i)
        cols.append(db::ColumnDef(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), '$'));
    cols.append(db::ColumnDef("B01", 'C', 1));
    cols.append(db::ColumnDef("B02", 'C', 6));
    for (int i = 3; i <= 10; ++i)
        cols.append(db::ColumnDef(QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), '$'));
    cols.append(db::ColumnDef("DAILY_RATE", 'Z'));
    cols.append(db::ColumnDef("HOURLY_RATE", 'Z'));
    cols.append(db::ColumnDef("OTRATE", '$'));
    cols.append(db::ColumnDef("B11", '$'));
    cols.append(db::ColumnDef("B12", '$'));
    for (int i = 71; i <= 80; ++i)
        cols.append(db::ColumnDef(QStringLiteral("A%1").arg(i), '$'));
    cat.add(db::TableDef(QStringLiteral("FORTRX"), cols, {db::IndexDef("USERID", "USERID;RUNID", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // Percentages of an allowance by the leave days of the month: the
    // first range (FROM_RANGES to TO_RANGES days) holding them gives VALUE.
    // FEATURE_ID 1 is the allowance proration by leave days.
    cat.add(db::TableDef(QStringLiteral("CUSTOM_ALLOCATE"),
        {{"FEATURE_ID", 'I'},
         {"CODE", 'C', 8},
         {"FROM_RANGES", 'Z'},
         {"TO_RANGES", 'Z'},
         {"VALUE", 'Z'}},
        {db::IndexDef("FEATURE", "FEATURE_ID;CODE;FROM_RANGES")}));

    // The shift rate of a job grade (EMPSERV JOB_GRADE) for a shift type,
    // by the type's description (PPARA_SF SHIFT_DESC).
    cat.add(db::TableDef(QStringLiteral("JOBGRADERATE"),
        {{"CODE", 'C', 8},
         {"SHIFT_CODE", 'C', 10},
         {"RATE", '$'}},
        {db::IndexDef("CODE", "CODE;SHIFT_CODE")}));
}

} // namespace velto::payrules
