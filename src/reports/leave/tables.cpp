/*
 * Builds the definition of the work table WKLEAVE and adds it to the shared db::Catalogue: fixed
 * columns first, then twelve monthly ones made in a loop, then the indexes and the per-user role.
 */
#include "reports/leave/tables.h"
#include "common/records/owned_tables.h"

#include "platform/db/schema.h"

#include <QList>

namespace velto::reports {

void registerLeaveReportTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("WKLEAVE")))
        return;
    // Day figures: the entitlement ledger's money columns where the report
    // sums them, doubles where older databases kept doubles.
    QList<db::ColumnDef> cols{
        {"USERID", 'C', 8},
        {"LEAVE_CODE", 'C', 8},
        {"EMP_NO", 'C', 12},
        {"ID", '+'},
        {"EMP_NAME", 'C', 40},
        {"DEPARTMENT_CODE", 'C', 8},
        {"COST_CENTRE_CODE", 'C', 8},
        {"COMPANY_CODE", 'C', 8},
        {"SECTION_CODE", 'C', 8},
        {"DIVISION_CODE", 'C', 8},
        {"FULLENT", '$'},
        {"AENTITLE", 'Z'},
        {"TXTOTAL", '$'},
        {"TXENTITLE", '$'},
        {"BF", 'Z'},
        {"ADJU", '$'},
        {"FORFEIT", 'Z'},
        {"TAKEN", 'Z'},
        {"AVAIL", 'Z'},
        {"YTDBAL", '$'},
        {"YTDENT", '$'},
        {"ALLOCATED_DAYS", 'Z'},
        {"MTD_BALANCE", '$'},
        {"ACCRUAL", '$'},
    };
    // Gives TAKEN_MTH01 to TAKEN_MTH12; the number is padded to two digits, so month 3 is
    // TAKEN_MTH03, and code that builds these names must pad the same way.
    for (int m = 1; m <= 12; ++m)
        cols.append(db::ColumnDef(QStringLiteral("TAKEN_MTH%1").arg(m, 2, 10, QLatin1Char('0')), '$'));
    cols.append(db::ColumnDef("FIN_PERIOD", 'C', 4));
    // Every index starts with USERID because the rows of several users share the table, and the
    // role names the same column as the one that tells their rows apart.
    cat.add(db::TableDef(QStringLiteral("WKLEAVE"), cols,
        {db::IndexDef("PRIMARY", "USERID;LEAVE_CODE;EMP_NO;ID", true),
         db::IndexDef("EMP_NO", "USERID;EMP_NO"),
         db::IndexDef("USERID", "USERID;DEPARTMENT_CODE"),
         db::IndexDef("INDEX1", "USERID;LEAVE_CODE")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
}

} // namespace velto::reports
