// The small steps of the logon chain: the password-generation marker, the
// minor-version column, the 2018 year-end columns, the run key of the
// formula variable rows, the pay run's lock table, the audit report's work
// table, the statutory rows of the years in force, the catalogue's indexes
// and the version marker.

#include "claims/tables.h"
#include "employee/tables.h"
#include "dbupgrade/upgrade_chain.h"

#include "dbupgrade/schema_ops.h"
#include "dbupgrade/schema_primitives.h"
#include "dbupgrade/step_helpers.h"
#include "dbupgrade/version_steps.h"
#include "bankfile/tables_notice.h"
#include "bankfile/tables_run.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/customer_variants.h"
#include "newyear/year_reference_rows.h"
#include "common/session/customer_profile.h"
#include "dbupgrade/levy_rates.h"
#include "dbupgrade/reindex.h"
#include "payengine/tables.h"
#include "payrun/tables.h"
#include "payimport/time_clock_transfer.h"
#include "setup/report_field_catalogue.h"
#include "shell/company/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

namespace velto::dbupgrade {

namespace {
const QString kPaypara = QStringLiteral("PAYPARA");
}

bool UpgradeDbVersion(UpgradeContext& ctx)
{
    if (ctx.db.columnExists(kPaypara, QStringLiteral("DBVERSION"))) return false;
    // The marker's second half, the change of the administrator's password,
    // has no counterpart: our databases have no engine-level administrator
    // of their own.
    AlterTableField(ctx, kPaypara, QStringLiteral("DBVERSION"), QStringLiteral("C"), QStringLiteral("12"));
    db::Query::run(ctx.db, QStringLiteral("UPDATE PAYPARA SET DBVERSION = :V"), {{QStringLiteral("V"), QStringLiteral("@2019")}});
    return true;
}

bool DoMINOR_VERSION(UpgradeContext& ctx)
{
    if (ctx.db.columnExists(kPaypara, QStringLiteral("MINOR_VERSION"))) return false;
    // Added empty: every minor-version gate reads it as 0 and runs.
    AlterTableField(ctx, kPaypara, QStringLiteral("MINOR_VERSION"), QStringLiteral("$"), QStringLiteral("20"));
    return true;
}

bool YearEndCR2018Update(UpgradeContext& ctx)
{
    if (!ctx.db.columnExists(QStringLiteral("EMP_PROS"), QStringLiteral("CLASSIFICATION_CODE"))) return false;
    const QString t = QStringLiteral("EMPSERV");
    bool changed = false;
    const char* twelve[] = {"SUPVR_CODE", "SUPVR_CODE2", "SUPVR_CODE3", "SUPVR_STIN", "SUPVR_STIN2", "SUPVR_STIN3"};
    for (const char* c : twelve) {
        const QString col = QString::fromLatin1(c);
        if (ctx.db.tableExists(t) && !ctx.db.columnExists(t, col)) changed = true;
        AlterTableField(ctx, t, col, QStringLiteral("C"), QStringLiteral("12"), true);
    }
    if (ctx.db.tableExists(t) && !ctx.db.columnExists(t, QStringLiteral("CLASSIFICATION_CODE"))) changed = true;
    AlterTableField(ctx, t, QStringLiteral("CLASSIFICATION_CODE"), QStringLiteral("C"), QStringLiteral("8"), true);
    return changed;
}

bool FormulaVariablesByRun(UpgradeContext& ctx)
{
    const QString t = QStringLiteral("FORTRX"), column = QStringLiteral("RUNID");
    if (!UpgradeTableExists(ctx.db, t) || ctx.db.columnExists(t, column)) return false;
    db::Transaction tx(ctx.db);
    if (!AlterTableField(ctx, t, column, QStringLiteral("C"), QStringLiteral("36"))) return false;
    // The rows are a run's working values, written again before every
    // employee's formulas: none is worth keeping, and one user's rows would
    // otherwise stand in the way of the key of user and run.
    db::Query::run(ctx.db, QStringLiteral("DELETE FROM FORTRX"));
    buildIndex(ctx.db, t, QStringLiteral("USERID"), QStringLiteral("USERID;RUNID"), true, false);
    tx.commit();
    return true;
}

bool RunLockTable(UpgradeContext& ctx)
{
    if (UpgradeTableExists(ctx.db, QStringLiteral("RUNLOCK"))) return false;
    payengine::registerTables();
    ctx.db.createTable(db::Catalogue::instance().get(QStringLiteral("RUNLOCK")));
    return true;
}

// Companies made before the consolidated audit report's work table was
// registered have none; the report fills it on every run.
bool UserAuditReportTable(UpgradeContext& ctx)
{
    if (UpgradeTableExists(ctx.db, QStringLiteral("USERAUDIT_RPT"))) return false;
    shell::registerTables();
    ctx.db.createTable(db::Catalogue::instance().get(QStringLiteral("USERAUDIT_RPT")));
    return true;
}

// The pay-record editor keeps a record's remark on its first MVPTRX row;
// companies made before it have no columns for it.
bool MvpRemarkColumns(UpgradeContext& ctx)
{
    const QString t = QStringLiteral("MVPTRX");
    if (!UpgradeTableExists(ctx.db, t))
        return false;
    bool changed = false;
    if (!ctx.db.columnExists(t, QStringLiteral("CMSG")))
        changed |= AlterTableField(ctx, t, QStringLiteral("CMSG"), QStringLiteral("C"), QStringLiteral("60"));
    if (!ctx.db.columnExists(t, QStringLiteral("NMSG")))
        changed |= AlterTableField(ctx, t, QStringLiteral("NMSG"), QStringLiteral("$"), QStringLiteral("0"));
    return changed;
}

// Pay items of companies made before the items kept their diem code and
// amount (and the other later columns) get the columns they lack; the rows
// stay as they are.
bool PayItemColumns(UpgradeContext& ctx)
{
    payengine::registerTables();
    const db::TableDef& def = db::Catalogue::instance().get(QStringLiteral("P_DTRXAW"));
    if (!UpgradeTableExists(ctx.db, def.name()))
        return false;
    bool changed = false;
    for (const db::ColumnDef& c : def.columns())
        if (!ctx.db.columnExists(def.name(), c.name)) {
            ctx.db.addColumn(def.name(), c);
            changed = true;
        }
    return changed;
}

// Internal transfers are kept in their own table; companies made before
// the employee form's Transfer page have none.
bool TransferTable(UpgradeContext& ctx)
{
    if (UpgradeTableExists(ctx.db, QStringLiteral("TRANSFER"))) return false;
    employee::registerTables();
    ctx.db.createTable(db::Catalogue::instance().get(QStringLiteral("TRANSFER")));
    return true;
}

// The e-payslip passwords are kept sealed and their history as one-way
// hashes, both longer than the clear passwords the columns were made for.
bool SealedPasswordColumns(UpgradeContext& ctx)
{
    bool changed = false;
    // SQLite does not hold text to its declared width: only the server's
    // columns need widening.
    const bool widen = ctx.db.engine() == db::Engine::PostgreSQL;
    for (const auto& [table, column] : {std::pair{"EMPLOYEE", "E_PASS"}, std::pair{"EMAIL_PASS", "E_PASS"},
                                        std::pair{"PASSSAVE", "PASSWORD"}}) {
        const QString t = QString::fromLatin1(table);
        const QString c = QString::fromLatin1(column);
        if (!widen || !UpgradeTableExists(ctx.db, t) || !ctx.db.columnExists(t, c))
            continue;
        for (const db::ColumnInfo& info : ctx.db.columnInfo(t))
            if (info.name.compare(c, Qt::CaseInsensitive) == 0 && info.type == 'C' && info.width < 128)
                changed |= AlterTableField(ctx, t, c, QStringLiteral("AS"), QStringLiteral("128"));
    }
    if (UpgradeTableExists(ctx.db, QStringLiteral("PASSSAVE")) && !ctx.db.columnExists(QStringLiteral("PASSSAVE"), QStringLiteral("COMPANY")))
        changed |= AlterTableField(ctx, QStringLiteral("PASSSAVE"), QStringLiteral("COMPANY"), QStringLiteral("C"), QStringLiteral("8"));
    return changed;
}

// The day-rate and no-pay-leave formula codes of an employee are formula
// codes of 8 characters; older companies kept one.
bool PayslipSortGapColumns(UpgradeContext& ctx)
{
    const QString t = QStringLiteral("PAYPARA1");
    if (!UpgradeTableExists(ctx.db, t))
        return false;
    bool changed = false;
    for (const db::ColumnInfo& info : ctx.db.columnInfo(t))
        if (info.name.compare(QLatin1String("PAYSLIP_SORT"), Qt::CaseInsensitive) == 0 && info.type == 'C' && info.width < 2) {
            changed |= AlterTableField(ctx, t, QStringLiteral("PAYSLIP_SORT"), QStringLiteral("AS"), QStringLiteral("2"));
            break;
        }
    if (!ctx.db.columnExists(t, QStringLiteral("PAYSLIP_GAP")))
        changed |= AlterTableField(ctx, t, QStringLiteral("PAYSLIP_GAP"), QStringLiteral("I"), QStringLiteral("0"));
    return changed;
}

bool FormulaCodeColumns(UpgradeContext& ctx)
{
    bool changed = false;
    const QString t = QStringLiteral("EMPLOYEE");
    if (!UpgradeTableExists(ctx.db, t))
        return false;
    for (const char* column : {"DAYRATE_FMLR_CODE", "NPLRATE_FMLR_CODE"}) {
        const QString c = QString::fromLatin1(column);
        for (const db::ColumnInfo& info : ctx.db.columnInfo(t))
            if (info.name.compare(c, Qt::CaseInsensitive) == 0 && info.type == 'C' && info.width < 8) {
                changed |= AlterTableField(ctx, t, c, QStringLiteral("AS"), QStringLiteral("8"));
                break;
            }
    }
    return changed;
}

// An earlier build loaded the 2026 rate set with the 2025 employer rates
// above 55 for permanent residents in their first two years who pay the full
// employer rate; the rows it wrote take the year's own rates.
bool CpfFullEmployerRates2026(UpgradeContext& ctx)
{
    if (!UpgradeTableExists(ctx.db, QStringLiteral("CPFNEW2")))
        return false;
    return newyear::CorrectEarlierEmployerRates(ctx.db, 2026, 2025, {QStringLiteral("PR1_ER"), QStringLiteral("PR2_ER")}) > 0;
}

// The statutory rows a company needs to pay the years the program carries:
// every built-in CPF rate row, public holiday and levy row of the years in
// force that the company lacks. A new company gets them all; an older one
// the years added since. Rows the company holds are never changed.
bool StatutoryReferenceRows(UpgradeContext& ctx)
{
    int added = 0;
    if (UpgradeTableExists(ctx.db, QStringLiteral("CPFNEW2")))
        added += newyear::AddMissingCpfRateRows(ctx.db);
    if (UpgradeTableExists(ctx.db, QStringLiteral("PUBLIC"))) {
        // The holiday list is Singapore's: the customers whose holidays are
        // not get none, as at the roll-over.
        common::CustomerProfile customer;
        if (UpgradeTableExists(ctx.db, QStringLiteral("CUSTOM")))
            customer.loadCustomRows(ctx.db);
        if (newyear::Variants::of(customer).singaporeHolidays)
            added += newyear::AddMissingHolidays(ctx.db);
    }
    if (UpgradeTableExists(ctx.db, QStringLiteral("FW_LEVY")))
        added += AddMissingLevyRows(ctx.db);
    return added > 0;
}

// The rows a company database ships with that its forms and runs read but
// no user makes: the report fields of the user-defined reports and the
// fixed fields of the time-clock layout. A new company gets them all; an
// older one those it lacks. Rows the company holds are never changed.
bool ShippedCompanyRows(UpgradeContext& ctx)
{
    int added = 0;
    if (UpgradeTableExists(ctx.db, QStringLiteral("RTABLE")))
        added += setup::AddShippedReportFields(ctx.db);
    if (UpgradeTableExists(ctx.db, QStringLiteral("TCLKDTL")))
        added += payrun::AddShippedTimeClockFields(ctx.db);
    return added > 0;
}

// The NPVP set-up keeps several allowance items to a category and year:
// the unique key of older companies on CLASS_CODE;YEAR is built again
// without the unique option.
bool NpvpItemsPerYear(UpgradeContext& ctx)
{
    const QString table = QStringLiteral("NPVP");
    if (!UpgradeTableExists(ctx.db, table))
        return false;
    const QString name = tagIndexName(table, QStringLiteral("PRIMARY"));
    for (const IndexInfo& ix : tableIndexes(ctx.db, table)) {
        if (ix.name != name || !ix.unique)
            continue;
        buildIndex(ctx.db, table, QStringLiteral("PRIMARY"), QStringLiteral("CLASS_CODE;YEAR"), false, false);
        return true;
    }
    return false;
}

// Every table the company has carries the index catalogue's tags: those a
// table lacks (a company made before its tags were catalogued, or whose
// tables a step has just made) are built; indexes it has stay.
bool CatalogueIndexes(UpgradeContext& ctx)
{
    return !Reindexer(ctx.db, ctx.prompt).AddMissingIndexes().isEmpty();
}

// Creates the registered tables of the list that the company lacks; true
// when one was made.
namespace {
bool CreateMissingCatalogueTables(UpgradeContext& ctx, std::initializer_list<const char*> names)
{
    bool changed = false;
    for (const char* name : names) {
        if (UpgradeTableExists(ctx.db, QLatin1String(name)))
            continue;
        ctx.db.createTable(db::Catalogue::instance().get(QLatin1String(name)));
        changed = true;
    }
    return changed;
}
} // namespace

// Companies made before the bank-file lock and notice have no count and
// lock on their runs, no mail profiles and no PGP parameters.
bool BankNoticeTables(UpgradeContext& ctx)
{
    bankfile::registerBankNoticeTables();
    bool changed = CreateMissingCatalogueTables(ctx, {"EMAILPROFILE", "PGPSETUP", "PGPBANKSETUP"});
    const QString t = QStringLiteral("CYCLE");
    if (UpgradeTableExists(ctx.db, t)) {
        if (!ctx.db.columnExists(t, QStringLiteral("RUN_CYCLE")))
            changed |= AlterTableField(ctx, t, QStringLiteral("RUN_CYCLE"), QStringLiteral("I"), QStringLiteral("0"));
        if (!ctx.db.columnExists(t, QStringLiteral("CYCLE_LOCKED")))
            changed |= AlterTableField(ctx, t, QStringLiteral("CYCLE_LOCKED"), QStringLiteral("C"), QStringLiteral("1"));
    }
    // The OCBC client's password is stored sealed, which takes more room.
    const QString paypara = QStringLiteral("PAYPARA");
    if (UpgradeTableExists(ctx.db, paypara) && ctx.db.columnExists(paypara, QStringLiteral("PASSWORD"))) {
        for (const db::ColumnInfo& c : ctx.db.columnInfo(paypara))
            if (c.name.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0 && c.type == 'C' && c.width < 200)
                changed |= AlterTableField(ctx, paypara, QStringLiteral("PASSWORD"), QStringLiteral("AS"), QStringLiteral("200"));
    }
    return changed;
}

// PGPSETUP of a company made before the signed journal files has no room
// for the sender's pass phrase.
bool PgpPassPhraseColumn(UpgradeContext& ctx)
{
    const QString t = QStringLiteral("PGPSETUP");
    if (!UpgradeTableExists(ctx.db, t) || ctx.db.columnExists(t, QStringLiteral("SENDERPASSPHRASE")))
        return false;
    return AlterTableField(ctx, t, QStringLiteral("SENDERPASSPHRASE"), QStringLiteral("C"), QStringLiteral("250"));
}

// The journal work tables of an older company lack the item texts,
// assignments and issue segment of the customer line rules, the references
// of the document-numbered journal and the second journal's company and tax
// code.
bool JournalReferenceColumns(UpgradeContext& ctx)
{
    return steps::applyColumns(ctx, {{"GLCOST", "ITEMTEXT", "C", "120"},
                                     {"GLCOST", "ASSIGNMENT", "C", "30"},
                                     {"GLCOST", "ISSUE", "C", "4"},
                                     {"GLCOST", "CPTID", "C", "30"},
                                     {"GLCOST", "DOC_DESC", "C", "100"},
                                     {"GLCOST", "REC_TYPE", "C", "1"},
                                     {"GLCOST2", "CPTID", "C", "30"},
                                     {"GLCOST2", "DOC_DESC", "C", "100"},
                                     {"GLCOST2", "REC_TYPE", "C", "1"},
                                     {"GLCOST2", "COMPANY", "C", "10"},
                                     {"GLCOST2", "TAXCODE", "C", "10"}});
}

// The accounts' ledger segments and cost-centre formula, and the GL line's
// activity code, came after the first GL set-up tables.
bool GlAccountFormulaColumns(UpgradeContext& ctx)
{
    return steps::applyColumns(ctx, {{"GLCODE", "SEGMENT1", "C", "30"},
                                     {"GLCODE", "SEGMENT2", "C", "30"},
                                     {"GLCODE", "SEGMENT3", "C", "30"},
                                     {"GLCODE", "SEGMENT4", "C", "30"},
                                     {"GLCODE", "SEGMENT5", "C", "30"},
                                     {"GLCODE", "SEGMENT6", "C", "30"},
                                     {"GLCODE", "FORMULA", "C", "250"},
                                     {"GLLINE", "ACTIVITY_CODE", "C", "10"}});
}

// The customer rules of the journal read codes an older company has no
// room for: the header's cost-centre and department codes, the account and
// text of an allocated share, and the analysis texts of a pay item.
bool JournalCustomerColumns(UpgradeContext& ctx)
{
    return steps::applyColumns(ctx, {{"GLHEADER", "CHAR3", "C", "40"},
                                     {"GLHEADER", "CHAR4", "C", "40"},
                                     {"COSTCTR", "GLCODE", "C", "30"},
                                     {"COSTCTR", "DESCR", "C", "60"},
                                     {"P_DTRXAW", "GL_DESC", "C", "60"},
                                     {"P_DTRXAW", "PROJECT_CODE", "C", "20"},
                                     {"P_DTRXAW", "COUNTRY_CODE", "C", "8"},
                                     {"P_DTRXAW", "BIZ_DIVISION", "C", "20"}});
}

// The pay records of an older company lack the business type and the run
// mark the project journal reads.
bool PayRecordProjectColumns(UpgradeContext& ctx)
{
    return steps::applyColumns(ctx, {{"P_HTRX", "BUZ_TYPE_NEW", "C", "12"}, {"P_HTRX", "TRELVO_CYCLE", "C", "1"}});
}

// Companies made before the bank export's own work tables lack the format
// parameters, the XML message numbers, the DBS limit groups and the listing
// rows, and the claims of bank files being written.
bool BankRunTables(UpgradeContext& ctx)
{
    bankfile::registerBankRunTables();
    return CreateMissingCatalogueTables(ctx, {"PAYPARA6", "BANKMSGNO", "BANKDBSGRP", "BANKLIST", "BANKCLAIM"});
}

// The service-award run's milestones live in the reminder rules, which
// older companies lack.
bool ReminderRuleTable(UpgradeContext& ctx)
{
    payrun::registerTables();
    return CreateMissingCatalogueTables(ctx, {"AUTOSET"});
}

// Tables the pay run reads that older companies lack: the appraisals, the
// bonus factors by appraisal grade, the claim instalments and the copy of
// the leave days a run took.
bool PayRunSourceTables(UpgradeContext& ctx)
{
    employee::registerTables();
    claims::registerTables();
    payengine::registerTables();
    payrun::registerTables();
    return CreateMissingCatalogueTables(ctx, {"APPR", "TEMPINCREMENT", "INSTALLMENT", "LEAV_TRX_RETRO"});
}

bool ModuleLibraryTables(UpgradeContext& ctx)
{
    // The module library's own tables, and the program's tables its forms
    // write columns of. The library registers them in the catalogue at
    // program start; a build without the library has none of them to make.
    static const char* const names[] = {
        "GLPARA", "GSTCODE", "FREEFIELD", "WAGECODE", "YTDPHTX", "YTDAW", "YTDDTL", "PAYPARA2", "EXCELTEMPLATE",
        "P_HIST2", "P_HIST3", "EMPMISC2", "PROMPT", "EMPLST", "DIEM", "MAXTH", "MAXTD", "MAXRP1", "MAXRP02",
        "CHINATBL", "MEDRPTSEL", "FORMULA1", "TRNNO"};
    const db::Catalogue& cat = db::Catalogue::instance();
    bool changed = false;
    for (const char* name : names) {
        const db::TableDef* def = cat.find(QLatin1String(name));
        if (!def)
            continue;
        if (!UpgradeTableExists(ctx.db, def->name())) {
            ctx.db.createTable(*def);
            changed = true;
            continue;
        }
        for (const db::ColumnDef& c : def->columns())
            if (!ctx.db.columnExists(def->name(), c.name)) {
                ctx.db.addColumn(def->name(), c);
                changed = true;
            }
    }
    return changed;
}

bool UpdateVersionMarker(UpgradeContext& ctx)
{
    const QString v = QStringLiteral("VERSION");
    if (ReadDatabaseVersion(ctx.db, v) >= ProgramDatabaseVersion()) return false;
    WriteDatabaseVersion(ctx.db, v, ProgramDatabaseVersion());
    return true;
}

void CreateLeaveSetFinTable(db::Database& db)
{
    if (UpgradeTableExists(db, QStringLiteral("LEAVESET_FIN"))) return;
    db.createTable(db::Catalogue::instance().get(QStringLiteral("LEAVESET_FIN")));
}

} // namespace velto::dbupgrade
