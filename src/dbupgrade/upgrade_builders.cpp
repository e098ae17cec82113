/*
 * Creates tables that a company database may lack and writes seed rows into LIST and RTABLE. The
 * table builders take their definitions from the catalogue, so the tables must be registered there
 * before a builder runs. The row writers look for a row by its key first, which makes them
 * repeatable. Error handling differs: some functions show an error through the prompt and return,
 * others let it reach the caller.
 */
#include "dbupgrade/upgrade_builders.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::dbupgrade {

using db::Query;

namespace {

// registerTables supplies RPPAYCODE, COSTCTR_ALW, WK_YTDEMPL and AUDIT1, so it has to run before
// these names are asked for.
const db::TableDef& declared(const char* name)
{
    return db::Catalogue::instance().get(QString::fromLatin1(name));
}

// Creates the table when missing, else adds the declared indexes it lacks.
void ensureTable(db::Database& db, const db::TableDef& def)
{
    if (!db.tableExists(def.name())) db.createTable(def);
    else db.createIndexes(def);
}

} // namespace

void CreateClaimAllocationTables(db::Database& db)
{
    // The scalar is null when no row matches, so a missing setting and any value other than "YES"
    // both mean the feature is off.
    const db::Value on = Query::scalar(db, QStringLiteral(" SELECT RID FROM CUSTOM WHERE PARAMETER=:PARAMETER AND PARAMETER_VALUE=:PARAMETER_VALUE "),
                                       {{QStringLiteral("PARAMETER"), QStringLiteral("CLMALLOCATION")},
                                        {QStringLiteral("PARAMETER_VALUE"), QStringLiteral("YES")}});
    if (on.isNull()) return;
    // The column doubles as the sign that this work was done: once it is there, the two tables are
    // not looked at again.
    if (db.columnExists(QStringLiteral("CODE"), QStringLiteral("MAP_COLUMN"))) return;
    db.addColumn(QStringLiteral("CODE"), db::ColumnDef("MAP_COLUMN", 'C', 4));
    ensureTable(db, declared("RPPAYCODE"));
    ensureTable(db, declared("COSTCTR_ALW"));
}

// A rebuild drops the whole table, so the work rows of every user go, not just those of the
// current one. Errors reach the caller, unlike in CreateAudit1Table.
void CreateYtdEmplTable(db::Database& db, bool rebuild)
{
    const db::TableDef& def = declared("WK_YTDEMPL");
    if (db.tableExists(def.name())) {
        if (!rebuild) return;
        db.dropTable(def.name());
    }
    db.createTable(def);
}

void CreateAudit1Table(db::Database& db, ui::Prompt& prompt, bool rebuild)
{
    // The catalogue lookup is inside the block too, so an Error from it is shown like a failed
    // drop or creation.
    try {
        const db::TableDef& def = declared("AUDIT1");
        if (db.tableExists(def.name())) {
            if (!rebuild) return;
            db.dropTable(def.name());
        }
        db.createTable(def);
    } catch (const Error& e) {
        prompt.error(e.message());
    }
}

void CreateAdhocTable(db::Database& db, ui::Prompt& prompt, bool rebuild,
                      const std::function<void(const QString&)>& progressLine)
{
    const db::TableDef& def = declared("ADHOC");
    // Sent before the table is looked at, so the line appears whether the table is then created,
    // rebuilt or only given its indexes.
    if (progressLine) progressLine(QStringLiteral("Reindex file : ") + def.name());
    if (db.tableExists(def.name())) {
        if (!rebuild) {
            db.createIndexes(def);
            return;
        }
        db.dropTable(def.name());
    }
    // Only the creation is guarded. An error from the lookup, the index build or the drop above
    // reaches the caller.
    try {
        db.createTable(def);
    } catch (const Error&) {
        prompt.error(QStringLiteral("Table ADHOC Could Not Be Created"), QStringLiteral("Table Creation Failure"));
    }
}

void AddListRow(db::Database& db, const QString& type, const QString& id, const QString& desc, const QString& value)
{
    const db::Value found = Query::scalar(db, QStringLiteral("SELECT RID FROM LIST WHERE [TYPE] = :T AND [ID] = :I"),
                                          {{QStringLiteral("T"), type}, {QStringLiteral("I"), id}});
    // The description and value passed in are ignored for an existing row, so texts a company has
    // changed survive a repeated upgrade.
    if (!found.isNull()) return;
    Query::run(db, QStringLiteral("INSERT INTO LIST ([TYPE], [ID], [DESC], [VALUE]) VALUES (:T, :I, :D, :V)"),
               {{QStringLiteral("T"), type}, {QStringLiteral("I"), id}, {QStringLiteral("D"), desc}, {QStringLiteral("V"), value}});
}

// All nine text arguments are QStrings, so a swapped pair compiles without complaint. Their order
// also differs from the column order in the statements, which bind by name; check calls against
// this signature.
void PostReportFieldRow(db::Database& db, ui::Prompt& prompt, const QString& no, const QString& no2,
                        const QString& hideWage, const QString& type1, const QString& width, const QString& code,
                        const QString& field, const QString& database1, const QString& heading)
{
    try {
        // The number alone identifies the row. If it occurs more than once, the row with the
        // lowest RID is updated and the others stay as they are.
        const db::Value rid = Query::scalar(db, QStringLiteral("SELECT RID FROM RTABLE WHERE [NO] = :NO ORDER BY RID")
                                                    + db.dialect().limit(1),
                                            {{QStringLiteral("NO"), no}});
        if (rid.isNull()) {
            Query::run(db, QStringLiteral("INSERT INTO RTABLE ([NO], NO2, HEADING, DATABASE1, FIELD, [CODE], WIDTH, TYPE1, HIDE_WAGE) "
                                          "VALUES (:NO, :NO2, :H, :DB, :F, :C, :W, :T, :HW)"),
                       {{QStringLiteral("NO"), no}, {QStringLiteral("NO2"), no2}, {QStringLiteral("H"), heading},
                        {QStringLiteral("DB"), database1}, {QStringLiteral("F"), field}, {QStringLiteral("C"), code},
                        {QStringLiteral("W"), width}, {QStringLiteral("T"), type1}, {QStringLiteral("HW"), hideWage}});
        } else {
            // Unlike AddListRow, this overwrites: a heading or width changed in the company's own
            // row is replaced at each call.
            Query::run(db, QStringLiteral("UPDATE RTABLE SET NO2 = :NO2, HEADING = :H, DATABASE1 = :DB, FIELD = :F, [CODE] = :C, "
                                          "WIDTH = :W, TYPE1 = :T, HIDE_WAGE = :HW WHERE RID = :R"),
                       {{QStringLiteral("NO2"), no2}, {QStringLiteral("H"), heading}, {QStringLiteral("DB"), database1},
                        {QStringLiteral("F"), field}, {QStringLiteral("C"), code}, {QStringLiteral("W"), width},
                        {QStringLiteral("T"), type1}, {QStringLiteral("HW"), hideWage}, {QStringLiteral("R"), rid}});
        }
    } catch (const Error& e) {
        // The field and number are added because many rows may be posted in a run and the error
        // text alone need not tell which one failed.
        prompt.error(e.message() + QStringLiteral(" Field ") + field + QStringLiteral(" No : ") + no);
    }
}

} // namespace velto::dbupgrade
