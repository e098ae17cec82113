/*
 * Declares the layouts of the user, password, rights and reminder tables as db::TableDef objects
 * and adds them to the shared db::Catalogue. A definition lists its columns (a name, a type letter
 * and, for text, a width) and then its indexes, if it has them, with the key columns joined by
 * semicolons in order of precedence. registerTables() must have run before these tables are looked
 * up in the catalogue; it brings in the employee query tables too. MCompanyTable() hands its
 * definition straight to the caller and leaves the catalogue untouched.
 */
#include "shell/company/tables.h"
#include "common/records/owned_tables.h"

#include "employee/query/query_tables.h"
#include "platform/db/schema.h"

namespace velto::shell {

namespace {

// Gives PASSDEF and PASSDEF2 one layout: they differ in name alone, so a column changed here
// changes in both. ITEMNO counts within a CATEGORY, so the two together identify an entry.
db::TableDef commandCatalogueTable(const char* name)
{
    // The name is read as Latin-1, which the plain ASCII names passed below satisfy.
    return db::TableDef(QString::fromLatin1(name),
                        {{"CATEGORY", 'C', 15},
                         {"ITEMNO", 'I'},
                         {"DESCRIPTION", 'C', 45},
                         {"MENU", 'C', 30},
                         {"DELETE", 'C', 1},
                         {"WRITE", 'C', 1},
                         {"CUSTOM_ID", 'C', 10}},
                        {db::IndexDef("PRIMARY", "CATEGORY;ITEMNO", true)});
}

} // namespace

// A table added to this function belongs below the PASS test; placed above it, the table would be
// added again on every further call.
void registerTables()
{
    auto& cat = db::Catalogue::instance();
    // PASS stands for the whole set: once it is found nothing below runs, the employee query
    // tables included. Code that put a table of this name in the catalogue earlier would therefore
    // keep all the others out.
    if (cat.find(QStringLiteral("PASS")))
        return;

    // Work table of the consolidated audit report, shared by all users: each
    // run rewrites only the rows of the user who made it (GENERATE_BY).
    cat.add(db::TableDef(QStringLiteral("USERAUDIT_RPT"),
                         {{"EMP_NO", 'C', 12},
                          {"EMP_NAME", 'C', 40},
                          {"CREATION_DATE", 'D'},
                          {"CREATION_TIMES", 'T'},
                          {"USERID", 'C', 8},
                          {"OPERATION", 'C', 60},
                          {"FIELD_NAME", 'C', 30},
                          {"OLD_VALUE", 'C', 50},
                          {"NEW_VALUE", 'C', 50},
                          {"TABLE_NAME", 'C', 30},
                          {"HIDEWAGE", 'C', 1},
                          {"GENERATE_BY", 'C', 8},
                          {"SEQ_GRP", 'I'}},
                         {db::IndexDef("GENERATE_BY", "GENERATE_BY;SEQ_GRP;EMP_NO")}).withRole(common::kUserWorkTableKind, QStringLiteral("GENERATE_BY")));

    // The eight characters of ID are repeated in the user columns of USERAUDIT_RPT, SYSCONT,
    // PASSTBL, PASSWORK and USEPS, and in the entry limit of the logon dialog. A wider ID has to
    // be widened in all of them, or longer ids no longer match across the tables.
    cat.add(db::TableDef("PASS",
                         {{"ID", 'C', 8},
                          {"PASSWORD", 'C', StoredPasswordWidth},
                          {"PASS_NAME", 'C', 30},
                          {"QUERY", 'C', 1},
                          {"VIEWDATA", 'C', 1},
                          {"HIDEWAGE", 'C', 1},
                          {"AUDIT", 'C', 1},
                          {"PERIOD", 'C', 6},
                          {"CYCLE", 'C', 1},
                          {"LOCK", 'C', 1},
                          {"PRINTER", 'C', 1},
                          {"EXPIRED_DATE", 'D'},
                          {"EXPIRED_DAY", 'I'},
                          {"ENABLED_OT", 'C', 1},
                          {"ENABLED_SHIFT", 'C', 1},
                          {"ENABLED_RESTDAY", 'C', 1},
                          {"PAPER_SOURCE", 'C', 1},
                          {"PRINTERNAME", 'C', 80},
                          {"BACKUP", 'C', 1},
                          {"EFF_DATE", 'D'},
                          {"ACCESS_DATE", 'D'},
                          {"ACCESS_LOCK", 'C', 1},
                          {"EMPID", 'C', 12},
                          {"ENABLED_AUTO", 'C', 1},
                          {"APPLYPWD", 'C', 1},
                          {"LOCK_BASIC", 'C', 1},
                          {"RENEW_PERIOD", 'I'},
                          {"ENABLED_ALLOW", 'C', 1},
                          {"ACCESS_LEVEL", 'C', 1},
                          {"ENABLEDF9", 'C', 1},
                          {"ENABLED_CAREER", 'C', 1},
                          {"LOCKED", 'L'},
                          {"ACCESSNUM", 'I'},
                          {"USERTYPE", 'C', 10},
                          {"BILLING_ID", 'C', 2},
                          {"SUPERVISOR", 'C', 1},
                          // Columns an older database may lack.
                          {"ALLOW_VIEW", 'C', 1},
                          {"IRAS_API", 'C', 1},
                          {"MAP_USERID", 'C', 8},
                          {"PELQUA_ID", 'C', 8},
                          {"PELQUA_DEACTIVATION_DATE", 'D'},
                          {"LOCKTERMDATE", 'C', 1},
                          {"CHG_PWD_DATE", 'D'}},
                         {db::IndexDef("PRIMARY", "ID", true)}));

    // USERID comes second in the LOG index, so a search by user alone cannot use that index; the
    // USERID index serves it.
    cat.add(db::TableDef("SYSCONT",
                         {{"LOG", 'C', 8}, {"USERID", 'C', 8}, {"PASSWORD", 'C', StoredPasswordWidth}},
                         {db::IndexDef("LOG", "LOG;USERID", true), db::IndexDef("USERID", "USERID;PASSWORD")}));

    cat.add(commandCatalogueTable("PASSDEF"));
    cat.add(commandCatalogueTable("PASSDEF2"));

    // Puts the user's ID in front of the catalogue's CATEGORY;ITEMNO key, so one catalogue entry
    // can have a row for each user. PASSTBL1 reaches the same rows by menu. DELETE_MOD and
    // DELETE_MODE are two separate columns: setting one leaves the other as it was.
    cat.add(db::TableDef("PASSTBL",
                         {{"ID", 'C', 8},
                          {"CATEGORY", 'C', 15},
                          {"ITEMNO", 'I'},
                          {"ACCESS", 'L'},
                          {"MENU", 'C', 30},
                          {"READ_MODE", 'C', 1},
                          {"WRITE_MODE", 'C', 1},
                          {"DELETE_MOD", 'C', 1},
                          {"DELETE_MODE", 'C', 1}},
                         {db::IndexDef("PRIMARY", "ID;CATEGORY;ITEMNO", true), db::IndexDef("PASSTBL1", "ID;MENU")}));

    // Holds catalogue text and a user's modes side by side. A copy by column name would miss some
    // fields: the catalogue's DELETE and WRITE are DELETE_FLAG and WRITE_FLAG here. CATEGORY is 20
    // wide against 15 in PASSDEF and PASSTBL, so a 15-character category fits here, but one of 18
    // would not fit back.
    cat.add(db::TableDef("PASSWORK",
                         {{"USER", 'C', 8},
                          {"CATEGORY", 'C', 20},
                          {"ITEMNO", 'I'},
                          {"DESCRIPTION", 'C', 45},
                          {"OPTION", 'L'},
                          {"MENU", 'C', 30},
                          {"READ_MODE", 'C', 1},
                          {"WRITE_MODE", 'C', 1},
                          {"DELETE_MODE", 'C', 1},
                          {"DELETE_FLAG", 'C', 1},
                          {"WRITE_FLAG", 'C', 1}},
                         {db::IndexDef("PRIMARY", "USER;CATEGORY;ITEMNO", true), db::IndexDef("MENU1", "USER;MENU")}));

    // The stored employee queries and the users' query profiles.
    employee::registerQueryTables();

    // Both indexes begin with USERID, so one user's rows can be read by date, or searched for one
    // stored password. PASSWORD has the same width as in PASS, so a stored value fits either table
    // uncut.
    cat.add(db::TableDef("USEPS",
                         {{"USERID", 'C', 8},
                          {"PASSWORD", 'C', StoredPasswordWidth},
                          {"DATE", 'D'},
                          {"SEQNO", '+'}},
                         {db::IndexDef("DATE", "USERID;DATE"), db::IndexDef("USERID", "USERID;PASSWORD;DATE")}));

    // No index is declared, so nothing in this definition rules out two rows with the same PARAM
    // and CATEGORY. VALUE is text, so a number or date kept here needs a text form of at most 60
    // characters.
    cat.add(db::TableDef("E_SETUP0", {{"PARAM", 'C', 30}, {"CATEGORY", 'C', 30}, {"VALUE", 'C', 60}}));

    // Free-text reminders, twelve per user (one per calendar month).
    cat.add(db::TableDef("REMINDER",
                         {{"USERID", 'C', 12},
                          {"PERIOD_MONTH", 'C', 2},
                          {"DESCRIPTION", 'M'},
                          {"ENABLE", 'C', 1},
                          {"RECURRING", 'C', 1},
                          {"YEAR_ENABLE", 'C', 4}},
                         {db::IndexDef("PRIMARY", "USERID;PERIOD_MONTH", true)}));
}

} // namespace velto::shell

namespace velto::shell {

// The reference stays valid until the program ends, so callers may keep it; they all share one
// read-only object.
const db::TableDef& MCompanyTable()
{
    // Built on the first call, by one thread even if several arrive together, so it does not
    // depend on the order in which other statics are set up.
    static const db::TableDef def(QStringLiteral("MCOMPANY"),
                                  {{"COMPANY_CODE", 'C', 8},
                                   {"COMPANY_NAME", 'C', 40},
                                   {"TOTAL_STAFF", 'I'},
                                   {"PAYROLL_ACCESS_NO", 'I'},
                                   {"MERGE", 'C', 1},
                                   {"BACKUPDATE2", 'D'},
                                   {"BACKUPDATE", 'D'}},
                                  {db::IndexDef("COMPANY_CODE", "COMPANY_CODE", true)});
    return def;
}

} // namespace velto::shell
