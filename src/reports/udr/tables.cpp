#include "reports/udr/tables.h"
#include "common/records/owned_tables.h"

#include "reports/udr/source_tables.h"

#include "platform/db/schema.h"

namespace velto::reports::udr {

void registerTables()
{
    registerSourceTables();
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("RTPHD")))
        return;

    // One row per stored report.
    cat.add(db::TableDef(QStringLiteral("RTPHD"),
        {{"CODE", 'C', 8},
         {"TITLE", 'C', 30},
         {"TYPE", 'C', 1},
         {"SORTREP", 'I'},
         {"COLUMN1", 'C', 8},
         {"COLUMN2", 'C', 8},
         {"PAPERSIZE", 'I'},
         {"FONTSIZE", 'I'}},
        {db::IndexDef("PRIMARY", "CODE", true)}));

    // One row per report column, ID its place in the design.
    cat.add(db::TableDef(QStringLiteral("RTPDETL"),
        {{"RPTCODE", 'C', 8},
         {"ID", 'I'},
         {"HEADING", 'C', 30},
         {"WIDTH", 'I'},
         {"SORT", 'C', 4},
         {"COL", 'C', 4},
         {"DATABASE1", 'C', 15},
         {"FIELD", 'C', 25},
         {"FIELD2", 'C', 25},
         {"TYPE1", 'C', 1},
         {"CODE", 'C', 30},
         {"FROMPERIOD", 'I'},
         {"TOPERIOD", 'I'},
         {"WIDTH2", 'I'},
         {"HIDE_WAGE", 'C', 1},
         {"CONDFIELD1", 'C', 20},
         {"CONDFIELD2", 'C', 20},
         {"OPERATION", 'C', 10},
         {"LVFRPERIOD", 'C', 2},
         {"LVTOPERIOD", 'C', 2},
         {"STATUS", 'C', 2},
         {"FIXALLW", 'C', 8},
         {"PARA1", 'C', 8},
         {"FORMULA", 'M'}},
        {db::IndexDef("PRIMARY", "RPTCODE;ID", true)}));

    // The three design rows of an open design ("Column No#", "From #",
    // "To #"), CODE the design key.
    {
        QList<db::ColumnDef> cols{{"CODE", 'C', 8}, {"ID", 'I'}, {"DESC", 'C', 10}};
        for (int i = 1; i <= DesignColumnLimit; ++i) cols.append(db::ColumnDef(QStringLiteral("COLUMN%1").arg(i), 'I'));
        cat.add(db::TableDef(QStringLiteral("Column1"), cols, {db::IndexDef("PRIMARY", "CODE;ID", true)}));
    }

    // The pay items an open design offers, numbered for its grid.
    cat.add(db::TableDef(QStringLiteral("HEADER2"),
        {{"CATEGORY", 'C', 12},
         {"No", 'I'},
         {"Description", 'C', 30},
         {"TRNNO", 'I'},
         {"USERID", 'C', 8}},
        {db::IndexDef("PRIMARY", "CATEGORY;No", true),
         db::IndexDef("HEADINDEX3", "No"),
         db::IndexDef("HEADINDEX2", "CATEGORY;TRNNO"),
         db::IndexDef("HEADINDEX", "Description")}));

    // The parameters of each column of an open design.
    cat.add(db::TableDef(QStringLiteral("WKRPT"),
        {{"USER", 'C', 10},
         {"ID", 'I'},
         {"FRCODE", 'C', 15},
         {"TOCODE", 'C', 15},
         {"FRPERIOD", 'C', 2},
         {"TOPERIOD", 'C', 2},
         {"DESC", 'C', 30},
         {"WIDTH", 'Z'},
         {"OPERATION", 'C', 20},
         {"FIXALLW", 'C', 8},
         {"PARA1", 'C', 8},
         {"FORMULA", 'M'}},
        {db::IndexDef("PRIMARY", "USER;ID", true)}));

    // The column layout the designer shows one user.
    cat.add(db::TableDef(QStringLiteral("REPCOL"),
        {{"USERID", 'C', 8},
         {"NO", 'I'},
         {"COLUMN", 'I'},
         {"FROMCOL", 'I'},
         {"TOCOL", 'I'},
         {"DESCRIPTION", 'C', 30},
         {"WIDTH", 'I'},
         {"FORMULA", 'C', 200}},
        {db::IndexDef("PRIMARY", "USERID;NO", true)}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));
}

QStringList DefinitionTableNames()
{
    return QStringList{QStringLiteral("RTPHD"), QStringLiteral("RTPDETL"), QStringLiteral("Column1"),
                       QStringLiteral("HEADER2"), QStringLiteral("WKRPT"), QStringLiteral("REPCOL")} +
           SourceTableNames();
}

} // namespace velto::reports::udr
