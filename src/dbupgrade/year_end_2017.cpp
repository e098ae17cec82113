// The 2017 year-end step with the minor-version steps 5.7 to 15.0, the
// overtime-type conversion, the rest-day rows before 2017 and the payslip
// print flags.

#include "dbupgrade/version_steps.h"

#include "dbupgrade/levy_rates.h"
#include "dbupgrade/minor_version.h"
#include "dbupgrade/reindex.h"
#include "dbupgrade/schema_ops.h"
#include "dbupgrade/step_helpers.h"
#include "dbupgrade/upgrade_builders.h"
#include "newyear/cpf_rate_table.h"
#include "platform/ui/progress.h"

#include <array>

namespace velto::dbupgrade {

using steps::applyColumns;
using steps::marker;
using steps::minorVersion;

namespace {

// Every marker write for the minor version in this file's gates goes through this one column name
// of PAYPARA, the same column that UpdateVersion9724 adds.
const QString kMinor = QStringLiteral("MINOR_VERSION");

// Runs the gate's work when the minor version is below it, then stores it.
bool gate(UpgradeContext& ctx, qint64 hundredths, const std::function<void()>& work)
{
    // The version is read from the database anew for each gate, so a gate sees what the one before
    // it stored. At 5.80 the gates 570 and 580 return false and 590 is the first to work; the
    // calls therefore have to stand in rising order.
    if (minorVersion(ctx.db) >= marker(hundredths)) return false;
    work();
    // Stored after the work. If the work throws, the marker stays below the gate and the next run
    // begins with the same work again, so it must be repeatable.
    WriteDatabaseVersion(ctx.db, kMinor, marker(hundredths));
    return true;
}

// Lists in UPDATETBL which column of each tax table holds the employee number. Only missing pairs
// of table and field are added.
void registerEmployeeNumberColumns(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    if (!db.tableExists(QStringLiteral("UPDATETBL"))) return;
    ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table INDEX : UPDATETBL"));
    // The index is rebuilt before the lookups and inserts below touch the table.
    Reindexer(db, ctx.prompt).ReindexTableByName(QStringLiteral("UPDATETBL"));
    const std::pair<const char*, const char*> rows[] = {{"IRDX8A", "EMPCODE"}, {"IRREFUND", "EMPCODE"}, {"E_IRAS", "EMPNO"},
                                                        {"APPD8B", "EMP_NO"}, {"IR8A_ADJ", "EMPCODE"}, {"IR8S", "EMPCODE"},
                                                        {"IR8AREC", "EMPCODE"}, {"IRAS_ADDR", "EMP_NO"}};
    for (const auto& [table, field] : rows) {
        // Affects the progress text alone; all eight tables are handled in the same way.
        const bool taxForm = qstrcmp(table, "APPD8B") == 0 || qstrcmp(table, "IR8A_ADJ") == 0;
        ShowUpgradeStep(ctx.progress, (taxForm ? QStringLiteral("Update Table  Table : ") : QStringLiteral("Update Table UpdateTbl Table : "))
                                          + QLatin1String(table));
        // The module is not part of the lookup, so a pair already listed under another module
        // counts as present and is not added for IRAS.
        const db::Value found = db::Query::scalar(db, QStringLiteral("SELECT RID FROM UPDATETBL WHERE [TABLE] = :T AND [FIELD NAME] = :F"),
                                                  {{QStringLiteral("T"), QString::fromLatin1(table)}, {QStringLiteral("F"), QString::fromLatin1(field)}});
        if (found.isNull())
            db::Query::run(db, QStringLiteral("INSERT INTO UPDATETBL ([MODULE], [TABLE], [FIELD NAME]) VALUES ('IRAS', :T, :F)"),
                           {{QStringLiteral("T"), QString::fromLatin1(table)}, {QStringLiteral("F"), QString::fromLatin1(field)}});
    }
}

// Adds rows to the report field table, or does nothing in a company without it. Each entry needs
// all eight texts: a shorter one would still compile and leave null pointers at its end.
void postReportRows(UpgradeContext& ctx, std::initializer_list<std::array<const char*, 8>> rows)
{
    if (!ctx.db.tableExists(QStringLiteral("RTABLE"))) return;
    // NO, heading, DATABASE1, field, CODE, WIDTH, TYPE1, HIDE_WAGE
    for (const auto& r : rows)
        PostReportFieldRow(ctx.db, ctx.prompt, QLatin1String(r[0]), QString(), QLatin1String(r[7]), QLatin1String(r[6]),
                           QLatin1String(r[5]), QLatin1String(r[4]), QLatin1String(r[3]), QLatin1String(r[2]), QLatin1String(r[1]));
}

// Returns the type letter of a column, with the name compared regardless of case. For a column
// that is not found the result is empty and width keeps the value the caller gave it.
QString columnTypeLetter(db::Database& db, const QString& table, const QString& column, int* width = nullptr)
{
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            if (width) *width = c.width;
            return QString(QLatin1Char(c.type));
        }
    return QString();
}

// Writes into every PAYPARA row. convertOvertime calls it on the connection of its open
// transaction, so the intermediate texts vanish with a rollback, and after a commit the last one,
// OK or OK2, is what remains.
void setConversionMarker(db::Database& db, const QString& text)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET UPDATEFUNCTION = :T"), {{QStringLiteral("T"), text}});
}

// The work table takes OTTYPE as text, because the rows are copied into it before the column is
// converted.
const char kOvertimeLayout[] = "PERIOD VARCHAR(6), CYCLE VARCHAR(1), EMPCODE VARCHAR(12), OTTYPE VARCHAR(2), OT_DESC VARCHAR(10), "
                               "OTFACTOR DOUBLE PRECISION, OT_TYPE VARCHAR(1), OTHRS DOUBLE PRECISION, OTRATE NUMERIC(19,4), OTAMT NUMERIC(19,4)";
// Same columns and same order as the layout above; the row-by-row method also counts on OTTYPE
// being the fourth. A column of P_DTRXOT that is not named here would not survive the delete and
// refill.
const char kOvertimeColumns[] = "PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OT_TYPE, OTHRS, OTRATE, OTAMT";

// One method of the conversion, in one transaction: the rows go to the
// work table, the column is retyped and the rows come back converted. A
// failure rolls everything back, so `P_DTRXOT` never stays emptied.
void convertOvertime(UpgradeContext& ctx, const QString& workTable, bool rowByRow)
{
    db::Database& db = ctx.db;
    const QStringList cols = QString::fromLatin1(kOvertimeColumns).split(QStringLiteral(", "));
    // Covers everything down to the commit, the creation of the work table included. Leaving by an
    // exception before that point undoes the delete as well.
    db::Transaction tx(db);
    db.execScript(QStringLiteral("CREATE TABLE %1 (%2)").arg(workTable, QString::fromLatin1(kOvertimeLayout)));
    setConversionMarker(db, rowByRow ? QStringLiteral("CREATE TABLE TEMP_P_DTRXOT_2") : QStringLiteral("CREATE TABLE TEMP_P_DTRXOT"));
    // The rows must be in the work table before P_DTRXOT is emptied below, since this copy is the
    // source for the refill.
    db::Query::run(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM P_DTRXOT").arg(workTable, QString::fromLatin1(kOvertimeColumns)));
    setConversionMarker(db, rowByRow ? QStringLiteral("INSERT TABLE TEMP_P_DTRXOT_2") : QStringLiteral("INSERT INTO TEMP_P_DTRXOT SELECT * FROM P_DTRXOT"));
    if (!rowByRow) setConversionMarker(db, QStringLiteral("MODFIY OTTYPE TEMP_P_DTRXOT"));
    db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXOT"));
    setConversionMarker(db, rowByRow ? QStringLiteral("DELETE TABLE P_DTRXOT") : QStringLiteral("DELETE FROM P_DTRXOT"));
    // Statements prepared so far were built for a text OTTYPE. They are dropped before the column
    // changes and once more after it, so that later ones are prepared against the integer column.
    db.clearStatementCache();
    // The table is empty at this moment, so no stored text has to be converted by the change of
    // type itself.
    redeclareColumn(db, QStringLiteral("P_DTRXOT"), db::ColumnDef(QStringLiteral("OTTYPE"), 'I'));
    db.clearStatementCache();
    setConversionMarker(db, rowByRow ? QStringLiteral("MODIFY TABLE P_DTRXOT FIELD OTTYPE") : QStringLiteral("MODIFY P_DTRXOT FIELD OTTYPE"));
    if (!rowByRow) {
        // Here the database converts: an OTTYPE of '2' comes back as the integer 2. The other nine
        // columns are copied unchanged, in the order of the column list.
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXOT (%1) SELECT PERIOD, CYCLE, EMPCODE, CAST(OTTYPE AS INTEGER), OT_DESC, "
                                          "OTFACTOR, OT_TYPE, OTHRS, OTRATE, OTAMT FROM %2")
                               .arg(QString::fromLatin1(kOvertimeColumns), workTable));
        setConversionMarker(db, QStringLiteral("OK"));
    } else {
        QStringList params;
        for (int i = 0; i < cols.size(); ++i) params << QStringLiteral(":P%1").arg(i);
        db::Query insert(db, QStringLiteral("INSERT INTO P_DTRXOT (%1) VALUES (%2)").arg(QString::fromLatin1(kOvertimeColumns), params.join(QStringLiteral(", "))));
        db::Query read(db, QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(kOvertimeColumns), workTable));
        ShowUpgradeStep(ctx.progress, QStringLiteral("restore data in progress!"));
        // Reads from the work table and writes to P_DTRXOT, so the open cursor is not disturbed by
        // the inserts.
        for (read.open(); !read.eof(); read.next()) {
            for (int i = 0; i < cols.size(); ++i) {
                db::Value v = read.value(i);
                // Index 3 is OTTYPE in kOvertimeColumns. Blanks around the number are allowed, so
                // " 7" becomes 7.
                if (i == 3) {
                    bool ok = false;
                    const qint64 n = v.asString().trimmed().toLongLong(&ok);
                    // A blank or lettered type ends the conversion. The exception passes the
                    // commit by, and the table returns to its former rows and its text column.
                    if (!ok) throw Error(QStringLiteral("Overtime type \"%1\" is not a number").arg(v.asString()));
                    v = n;
                }
                insert.bind(QStringLiteral("P%1").arg(i), v);
            }
            insert.exec();
            ctx.progress.step();
        }
        setConversionMarker(db, QStringLiteral("OK2"));
    }
    tx.commit();
}

// The payslip print switches of `PAYPARA`; existing ones stay as they are.
void addPrintFlagColumns(UpgradeContext& ctx)
{
    // A full pass comes here twice, from the 8.2 gate and from AddPayslipPrintFlags.
    // UpdateVersion9724 adds IS_PRN_BANKDETAIL with type L; a company that has it from there keeps
    // that column.
    applyColumns(ctx, {{"PAYPARA", "IS_PRN_ZEROAMT", "C", "1"}, {"PAYPARA", "IS_PRN_CATEGORY", "C", "1"},
                       {"PAYPARA", "IS_PRN_BANKDETAIL", "C", "1"}, {"PAYPARA", "IS_PRN_MSO", "C", "1"},
                       {"PAYPARA", "IS_PRN_BENEFIT", "C", "1"}, {"PAYPARA", "IS_PRN_NETTWAGE", "C", "1"},
                       {"PAYPARA", "IS_PRN_CPF", "C", "1"}, {"PAYPARA", "IS_PRN_CPF_ER", "C", "1"},
                       {"PAYPARA", "IS_PRN_PWD", "C", "1"}, {"PAYPARA", "IS_PRN_WORKING_DAY", "C", "1"},
                       {"PAYPARA", "IS_PRN_NRIC", "C", "1"}, {"PAYPARA", "IS_PRN_FWL", "C", "1"},
                       {"PAYPARA", "IS_PRN_ADDRESS", "C", "1"}, {"PAYPARA", "IS_PRN_EMP_NO", "C", "1"},
                       {"PAYPARA", "IS_PRN_DEPT", "C", "1"}, {"PAYPARA", "IS_PRN_PERIOD", "C", "1"}});
}

} // namespace

bool IsCharColumnOfSize(db::Database& db, const QString& table, const QString& column, int size)
{
    int width = 0;
    // The order of the tests matters: columnTypeLetter fills width before it is compared. A
    // missing table or column gives false.
    return db.tableExists(table) && columnTypeLetter(db, table, column, &width) == QLatin1String("C") && width == size;
}

// Tries the conversion by SQL first and row by row second, each in its own transaction, so the
// second starts from the untouched table. A column that is no longer of character type ends the
// call at once, which makes a repeated call harmless.
void ConvertOvertimeTypeColumn(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    const QString t = QStringLiteral("P_DTRXOT");
    if (!db.tableExists(t) || columnTypeLetter(db, t, QStringLiteral("OTTYPE")) != QLatin1String("C")) return;
    // The conversion writes its progress into this column, so it has to exist before the first
    // marker is set.
    AlterTableField(ctx, QStringLiteral("PAYPARA"), QStringLiteral("UPDATEFUNCTION"), QStringLiteral("C"), QStringLiteral("100"));
    try {
        convertOvertime(ctx, QStringLiteral("TEMP_P_DTRXOT"), false);
        return;
    } catch (const Error&) {
        // The rollback brought the text column back, so statements prepared for the integer column
        // must not be used by the second method.
        db.clearStatementCache();
        ctx.prompt.info(QStringLiteral("Unable to perform the update with SQL method. System will perform normal Update method."));
    }
    try {
        // A failure of this method as well is shown to the user and not passed on; the caller
        // continues as after a success.
        convertOvertime(ctx, QStringLiteral("TEMP_P_DTRXOT_2"), true);
    } catch (const Error& e) {
        db.clearStatementCache();
        ctx.prompt.error(e.message() + QStringLiteral(" Tablename ") + QStringLiteral("TEMP_P_DTRXOT"));
    }
}

// Fills PPARA_RD for 2010 to 2016 with eight rest-day rows a year, using the settings the company
// holds for 2017. Both PPARA_RD and PAYPARA1 must exist, which the 6.2 gate tests before calling.
void AddRestDayRowsBefore2017(db::Database& db)
{
    QString premium, ot, npl, tax;
    {
        // The four settings are read once and used for all seven years. With no 2017 row they stay
        // empty texts, and the rows are added all the same.
        db::Query q(db, QStringLiteral("SELECT IS_PREMIUM_GRP, RESTDAY_OT, RESTDAY_NPL, RESTDAY_TAX FROM PAYPARA1 WHERE [YEAR] = '2017'"));
        q.open();
        if (!q.eof()) {
            premium = q.value(0).asString();
            ot = q.value(1).asString();
            npl = q.value(2).asString();
            tax = q.value(3).asString();
        }
    }
    struct RestDay {
        int status;
        const char *rateType, *factor, *type, *desc, *rdDesc, *fund;
    };
    // Each factor appears twice, once for rate type C with fund O and once for L with fund A. Odd
    // status numbers are the C rows: status 5 is C at 1.5 and status 6 is L at 1.5.
    const RestDay rows[] = {{1, "C", "0.5", "0.5D Day", "RD 0.5Day-C", "RD 0.5D-C", "O"}, {2, "L", "0.5", "0.5LDay#", "RD 0.5Day-L", "RD 0.5D-L", "A"},
                            {3, "C", "1", "1.0D Day", "RD 1.0Day-C", "RD 1.0D-C", "O"},   {4, "L", "1", "1.0LDay#", "RD 1.0Day-L", "RD 1.0D-L", "A"},
                            {5, "C", "1.5", "1.5D Day", "RD 1.5Day-C", "RD 1.5D-C", "O"}, {6, "L", "1.5", "1.5LDay#", "RD 1.5Day-L", "RD 1.5D-L", "A"},
                            {7, "C", "2", "2.0D Day", "RD 2.0Day-C", "RD 2.0D-C", "O"},   {8, "L", "2", "2.0LDay#", "RD 2.0Day-L", "RD 2.0D-L", "A"}};
    // FORMULA, RESTDAY_VOLUNTARY and RESTDAY_GRP are the same in every row and stand in the SQL as
    // constants; the rest is bound for each row.
    db::Query insert(db, QStringLiteral("INSERT INTO PPARA_RD ([YEAR], FORMULA, RESTDAY_RATE_TYPE, FACTOR, RD_STATUS, RESTDAY_TYPE, RESTDAY_DESC, "
                                        "RD_DESC, RESTDAY_FUND, RESTDAY_VOLUNTARY, RESTDAY_MSO, RESTDAY_OT, RESTDAY_NPL, RESTDAY_TAX, RESTDAY_GRP) "
                                        "VALUES (:YEAR, '1', :RT, :FACTOR, :STATUS, :TYPE, :DESC, :RDDESC, :FUND, 'F', :MSO, :OT, :NPL, :TAX, 'F')"));
    for (int year = 2010; year <= 2016; ++year) {
        const QString y = QString::number(year);
        // One existing row is enough to skip the year, so a year the company filled in part is not
        // completed. At most 7 x 8 = 56 rows are added.
        if (!db::Query::scalar(db, QStringLiteral("SELECT RID FROM PPARA_RD WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), y}}).isNull()) continue;
        for (const RestDay& r : rows) {
            // Every placeholder is bound again for each row, including the year and the 2017
            // settings. An empty tax setting becomes a null in the database and not a zero, while
            // text that is no number turns into 0.
            insert.bind(QStringLiteral("YEAR"), y).bind(QStringLiteral("RT"), r.rateType)
                .bind(QStringLiteral("FACTOR"), QString::fromLatin1(r.factor).toDouble()).bind(QStringLiteral("STATUS"), r.status)
                .bind(QStringLiteral("TYPE"), r.type).bind(QStringLiteral("DESC"), r.desc).bind(QStringLiteral("RDDESC"), r.rdDesc)
                .bind(QStringLiteral("FUND"), r.fund).bind(QStringLiteral("MSO"), premium).bind(QStringLiteral("OT"), ot)
                .bind(QStringLiteral("NPL"), npl).bind(QStringLiteral("TAX"), tax.isEmpty() ? db::Value() : db::Value(tax.toLongLong()));
            insert.exec();
        }
    }
}

// Adds the print switches and a run of later columns. The first Error ends the remaining steps; it
// is shown here and does not reach YearEndCR2017Update, which goes on to store its marker.
void AddPayslipPrintFlags(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    // Names the step in progress for the error message. It is set before each step, and still
    // empty while the print switches are being added.
    QString stage;
    try {
        addPrintFlagColumns(ctx);
        stage = QStringLiteral("UPDATE EMAILPROFILE");
        applyColumns(ctx, {{"EMAILPROFILE", "SSL_PROTOCAL", "I", "1"}});
        stage = QStringLiteral("UPDATE CASUALD");
        applyColumns(ctx, {{"CASUALD", "TOTAL_ALLOWANCE", "Z", "1"}});
        stage = QStringLiteral("UPDATE WKLEAVE");
        applyColumns(ctx, {{"WKLEAVE", "ALLOCATED_DAYS", "Z", "1"}});
        stage = QStringLiteral("UPDATE FAMILY - PRE_CCL_TAKEN");
        applyColumns(ctx, {{"FAMILY", "PRE_CCL_TAKEN", "$", "0"}, {"PAYPARA1", "DISABLE_NPLHOUR_LINKAGE", "$", "0", true},
                           {"RPTRX", "USERID", "C", "8", true}, {"RP_HTRX", "USERID", "C", "8", true},
                           {"RP_MAPP_HIST_NEW", "USERID", "C", "8"}});
        stage = QStringLiteral("UPDATE RESTDAY_SALARY_TYPE");
        const QString rd = QStringLiteral("PPARA_RD");
        // The fill below belongs to the moment the column is created. When the column is already
        // there, both are skipped, so values set by the company since then are kept.
        if (db.tableExists(rd) && !db.columnExists(rd, QStringLiteral("RESTDAY_SALARY_TYPE"))) {
            applyColumns(ctx, {{"PPARA_RD", "RESTDAY_SALARY_TYPE", "C", "1"}});
            // Table and column are tested first, as an older PAYPARA1 may lack CODE15. A missing
            // column or a missing 2019 row leaves the text empty, which leads to B below.
            const QString code15 = db.tableExists(QStringLiteral("PAYPARA1")) && db.columnExists(QStringLiteral("PAYPARA1"), QStringLiteral("CODE15"))
                ? db::Query::scalar(db, QStringLiteral("SELECT CODE15 FROM PAYPARA1 WHERE [YEAR] = '2019'")).asString()
                : QString();
            // All rest-day rows get the same letter, whatever their year: G if the 2019 setting is
            // G, otherwise B.
            db::Query::run(db, QStringLiteral("UPDATE PPARA_RD SET RESTDAY_SALARY_TYPE = :T"),
                           {{QStringLiteral("T"), code15 == QLatin1String("G") ? QStringLiteral("G") : QStringLiteral("B")}});
            stage = QStringLiteral("UPDATE PPARA_RD");
        }
        // One training column stands for the whole group; without it the eight report fields would
        // point at columns the company does not have.
        if (db.columnExists(QStringLiteral("TRAINING"), QStringLiteral("MILESTONE_TRAINING")))
            postReportRows(ctx, {{"9131", "MILESTONE TRAINING", "TRAINING", "MILESTONE_TRAINING", "", "8", "A", "F"},
                                 {"9132", "PLANNED TRAINING", "TRAINING", "PLANNED_TRAINING", "", "8", "A", "F"},
                                 {"9133", "SCHOLAR FEE", "TRAINING", "SCHOLAR_FEE", "", "8", "N", "F"},
                                 {"9134", "REIMBURSED PERCENT", "TRAINING", "REIMBURSED_PERCENT", "", "8", "N", "F"},
                                 {"9135", "REIMBURSED DATE", "TRAINING", "REIMBURSED_DATE", "", "10", "D", "F"},
                                 {"9136", "TRAINING VOTE", "TRAINING", "TRAINING_VOTE", "", "8", "A", "F"},
                                 {"9137", "TRAINING COST", "TRAINING", "TRAINING_COST", "", "30", "A", "F"},
                                 {"9138", "PAYMENT MODE", "TRAINING", "PAYMENT_MODE", "", "8", "A", "F"}});
    } catch (const Error& e) {
        ctx.prompt.error(e.message() + QStringLiteral(" Messaage : ") + stage);
    }
}

// Walks the gates from 5.7 upward and finishes with UpdateMinorVersionSteps. An Error stops the
// walk at the gate where it occurs and is shown; the gates passed before have stored their
// markers, so the next run takes up from there.
bool YearEndCR2017Update(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    // Kept for the result: the step counts as a change when the stored version at the end differs
    // from this one, even if an Error cut it short.
    const Money before = minorVersion(db);
    const QString paypara = QStringLiteral("PAYPARA");
    try {
        gate(ctx, 570, [&] {
            Reindexer reindexer(db, ctx.prompt);
            reindexer.runRoutine(QStringLiteral("EMP_BKDS"));
            ctx.progress.start(100, QStringLiteral(" Version 9.7.24"));
            const steps::ColumnChange taxColumns[] = {{"IR8AR", "LIPD", "$", "0", true}, {"IR8A_ADJ", "LIPD", "$", "0", true},
                                                      {"IR8APARA", "COMPANY_CODE", "C", "12"}, {"IR8APARA", "CO_REG", "C", "20"},
                                                      {"IR8APARA", "COMPANY", "C", "60"}, {"IR8APARA", "RECALCULATE_CPF", "L", "1"},
                                                      {"IR8APARA", "IS_OVERWRITE_HLP", "L", "1"}};
            // Applied one at a time so that the progress text names each column just before it is
            // added.
            for (const steps::ColumnChange& c : taxColumns) {
                ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table %1 Fieldname : %2").arg(QLatin1String(c.table), QLatin1String(c.column)));
                applyColumns(ctx, {c});
            }
            ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table INDEX : IR8APARA"));
            reindexer.ReindexTableByName(QStringLiteral("IR8APARA"));
            ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table IRDX8A Fieldname : HOME_LEAVE_PASSAGE"));
            applyColumns(ctx, {{"IRDX8A", "HOME_LEAVE_PASSAGE", "$", "2", true}});
            // In a company without the E_IRAS table both the column and the index are left out,
            // and the gate is still stored.
            if (UpgradeTableExists(db, QStringLiteral("E_IRAS"), true)) {
                ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table E_IRAS Fieldname : COMPANY_CODE"));
                applyColumns(ctx, {{"E_IRAS", "COMPANY_CODE", "C", "8", true}});
                ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table INDEX : E_IRAS"));
                reindexer.ReindexTableByName(QStringLiteral("E_IRAS"));
            }
            registerEmployeeNumberColumns(ctx);
            ctx.progress.end();
        });
        const bool failedConversion = minorVersion(db) == marker(570) && IsCharColumnOfSize(db, QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"), 1);
        if (failedConversion) {
            ctx.prompt.error(QStringLiteral("ErrCode 101. Please contact the Support for assistance."));
        } else {
            gate(ctx, 580, [&] {
                ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : TEMP_P_DTRXOT"));
                ConvertOvertimeTypeColumn(ctx);
            });
        }
        gate(ctx, 590, [&] { applyColumns(ctx, {{"PAYPARA2", "CTEL_NO", "C", "20", true}}); });
        // Written out instead of using gate, because the marker has to be stored between adding
        // the columns and copying the rates.
        if (minorVersion(db) < marker(610)) {
            const char* cols[] = {"OT11", "OT12", "OT13", "OT14", "OT15", "OT16", "RD05C", "RD10C", "RD15C", "RD20C", "RD05L",
                                  "RD10L", "RD15L", "RD20L", "PH05C", "PH10C", "PH15C", "PH20C", "PH05L", "PH10L", "PH15L", "PH20L"};
            for (const char* c : cols)
                AlterTableField(ctx, QStringLiteral("OTSHIFTREST"), QLatin1String(c), QStringLiteral("$"), QStringLiteral("0"), true);
            WriteDatabaseVersion(db, kMinor, marker(610));
            // The old rest-day rates move into the new columns once; the
            // marker is already stored, so a failed copy is not retried.
            const QString t = QStringLiteral("OTSHIFTREST");
            // The UPDATE names all four old columns, so it would fail if one were missing. Rows in
            // which all four are null are not touched.
            if (db.columnExists(t, QStringLiteral("P_REST_DAY_1")) && db.columnExists(t, QStringLiteral("REST_DAY_2"))
                && db.columnExists(t, QStringLiteral("P_REST_DAY_1L")) && db.columnExists(t, QStringLiteral("REST_DAY_2L")))
                db::Query::run(db, QStringLiteral("UPDATE OTSHIFTREST SET RD10C=P_REST_DAY_1,RD20C=REST_DAY_2,RD10L=P_REST_DAY_1L,RD20L=REST_DAY_2L"
                                                  " WHERE (P_REST_DAY_1 IS NOT NULL OR REST_DAY_2 IS NOT NULL OR P_REST_DAY_1L IS NOT NULL  OR REST_DAY_2L IS NOT NULL)"));
        }
        // The version rises to 6.2 even when one of the tables is missing, so the rest-day rows
        // are not added later if that table appears.
        gate(ctx, 620, [&] {
            if (db.tableExists(QStringLiteral("PPARA_RD")) && db.tableExists(QStringLiteral("PAYPARA1"))) AddRestDayRowsBefore2017(db);
        });
        // UpdateVersion9724Rows adds the same two columns at 5.10; here they reach companies that
        // passed 5.10 without them.
        gate(ctx, 650, [&] { applyColumns(ctx, {{"EMPSERV", "JOB_GRADE", "C", "8", true}, {"PASS", "ALLOW_VIEW", "C", "1", true}}); });
        // Leftover work tables of the original engine's dictionary do not
        // exist in our databases: the 7.5 gate has nothing to remove.
        gate(ctx, 750, [] {});
        gate(ctx, 760, [&] {
            if (db.tableExists(QStringLiteral("PAY_BANK"))) {
                // Upper case first, because the next statement compares the start of the name with
                // capitals.
                db::Query::run(db, QStringLiteral("UPDATE PAY_BANK SET BANK_NAME = UPPER(BANK_NAME) WHERE BANK_ID = '7302'"));
                // The old name has 22 characters, so with the space after it any branch text
                // starts at position 24. A name ending in " MAIN" keeps MAIN behind the new name,
                // up to 30 characters. RTRIM removes that space before the comparison.
                db::Query::run(db, QStringLiteral("UPDATE PAY_BANK SET BANK_NAME = 'Maybank Singapore Limited ' || SUBSTR(BANK_NAME, 24, 30) "
                                                  "WHERE BANK_ID = '7302' AND RTRIM(SUBSTR(BANK_NAME, 1, 23)) = 'MALAYAN BANKING BERHAD'"));
            }
        });
        // Stands outside the gates and so runs on each call, whatever the version, as does the
        // P_HIST1 column near the end.
        if (UpgradeTableExists(db, QStringLiteral("EXPORT_PARAMETERS"))) applyColumns(ctx, {{"EXPORT_PARAMETERS", "SEQNO", "I", "1"}});
        // Leads to the print switches that AddPayslipPrintFlags adds again further down. Companies
        // already past 8.2 get them from there.
        gate(ctx, 820, [&] {
            applyColumns(ctx, {{"EMPSERV", "COMPANY_CD", "C", "8", true}, {"PAWCST", "COST_CENTRE", "C", "12", true},
                               {"PAWCST2", "COST_CENTRE", "C", "12", true}, {"WKWORK", "CODE", "C", "12"}});
            addPrintFlagColumns(ctx);
        });
        // The bank code goes into CODE, hence the test for that table.
        gate(ctx, 830, [&] {
            if (db.tableExists(QStringLiteral("CODE")))
                AddBicCode(db, QStringLiteral("9496"), QStringLiteral("STANDARD CHARTERED BANK"), QStringLiteral("SCBLSG22XXX"));
        });
        gate(ctx, 930, [&] {
            if (db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("ID"))) {
                bool hasId = false;
                // The index is recognised by the name derived from table and tag, not by its
                // columns. An index on ID under another name does not count, and a second one is
                // built.
                for (const IndexInfo& i : tableIndexes(db, QStringLiteral("LEAV_TRX")))
                    if (i.name == tagIndexName(QStringLiteral("LEAV_TRX"), QStringLiteral("ID"))) hasId = true;
                if (!hasId) buildIndex(db, QStringLiteral("LEAV_TRX"), QStringLiteral("ID"), QStringLiteral("ID"), false, false);
            }
            // Registration needs both global-change tables; with one of them missing neither field
            // is registered.
            if (db.tableExists(QStringLiteral("GTABLE")) && db.tableExists(QStringLiteral("GLOCHG"))) {
                RegisterGlobalChangeField(db, QStringLiteral("64"), QStringLiteral("EMPLOYMT"), QStringLiteral("TENURE_SERV"), QStringLiteral("Tenure Service"));
                RegisterGlobalChangeField(db, QStringLiteral("65"), QStringLiteral("EMPLOYMT"), QStringLiteral("SHIFT_WORKER"),
                                          QStringLiteral("Shift Indicator(T/F)"));
            }
            applyColumns(ctx, {{"PASS", "CREATED_DATE", "D", "10", true}, {"PASS", "CREATED_BY", "D", "10", true},
                               {"PASS", "MODIFIED_DATE", "D", "10", true}, {"PASS", "MODIFIED_BY", "D", "10", true}});
        });
        gate(ctx, 940, [&] {
            applyColumns(ctx, {{"PHTRXCST", "OWCPFEMPER", "$", "1", true}, {"PHTRXCST", "AWCPFEMPER", "$", "1", true},
                               {"PHTRXCST", "FIELDAMT1", "$", "1", true}, {"PHTRXCST", "FIELDAMT2", "$", "1", true},
                               {"WKLEAVE", "TXTOTAL", "$", "1"}, {"WKLEAVE", "TXENTITLE", "$", "1"}, {"WKLEAVE", "FIN_PERIOD", "C", "1"}});
        });
        // This is no ordinary gate: it also accepts versions from 9.5 to 10.2 and then writes 9.5,
        // which can lower the number. A company at 10.0 goes to 9.5 here and on to 11.1 in
        // UpdateMinorVersionSteps. After that the condition no longer holds, and this block is not
        // repeated.
        if (minorVersion(db) <= marker(1020)) {
            AddPayslipPrintFlags(ctx);
            applyColumns(ctx, {{"OUTDSK_H", "XMLPROLOG", "C", "60"}, {"OUTDSK_H", "DOCUMENTXMLNS", "C", "60"},
                               {"OUTDSK_H", "DOCUMENTXSI", "C", "60"}, {"OUTDSK_D", "XMLTAG", "C", "200"}});
            WriteDatabaseVersion(db, kMinor, marker(950));
        }
        applyColumns(ctx, {{"P_HIST1", "RECORDID", "I", "1", true}});
        // The result can be ignored, since the comparison of versions at the end notices any step
        // taken there.
        UpdateMinorVersionSteps(ctx);
    } catch (const Error& e) {
        ctx.prompt.error(e.message());
    }
    return minorVersion(db) != before;
}

// Carries the minor version from 11.1 to 15.0 in rising steps. Nothing is caught here: an Error
// goes to the caller, and the steps finished before it keep their markers.
bool UpdateMinorVersionSteps(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    TUPDATE update(db);
    bool changed = false;
    // The same idea as gate, but working through one TUPDATE object and noting any change. A
    // return inside a step's work leaves only that work; the marker is raised all the same. A
    // company at 13.6 starts with step 1370.
    auto step = [&](qint64 hundredths, const std::function<void()>& work) {
        if (!update.MinorVersionBelow(marker(hundredths))) return;
        work();
        update.RaiseMinorVersion(marker(hundredths));
        changed = true;
    };
    step(1110, [&] {
        applyColumns(ctx, {{"FAMILY", "APPLY_ECHILD_FYA", "L", "1"}});
        // Raised before the rows are filled, so an Error in the UPDATE below is not followed by
        // another attempt. The step raises it once more to the same value afterwards.
        update.RaiseMinorVersion(marker(1110));
        if (db.columnExists(QStringLiteral("FAMILY"), QStringLiteral("APPLY_ECHILD_FYA")))
            db::Query::run(db, QStringLiteral("UPDATE FAMILY SET APPLY_ECHILD_FYA = :T WHERE APPLY_ECHILD_FYA IS NULL"), {{QStringLiteral("T"), true}});
    });
    step(1200, [&] {
        if (db.tableExists(QStringLiteral("FW_LEVY"))) {
            // The two calls differ in amount and period part: 450 for part 1 and 550 for part 2 of
            // 2023.
            PostFwLevyRate(db, QStringLiteral("2023"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("S PASS UP to 10%"), Money(),
                           Money::fromUnits(450), QStringLiteral("1"), false);
            PostFwLevyRate(db, QStringLiteral("2023"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("S PASS UP to 10%"), Money(),
                           Money::fromUnits(550), QStringLiteral("2"), false);
        }
        applyColumns(ctx, {{"LEAVESET", "PATERNITY_WEEKS", "I", "1"}, {"LEAVESET_FIN", "PATERNITY_WEEKS", "I", "1"},
                           {"PAYSLIP", "CREM1", "C", "8", true}, {"PAYSLIP", "CREM2", "C", "8", true}, {"EMP_BKDS", "USERID", "C", "8", true}});
        // Sets every row to 2 without looking at its present value. The column was added just
        // above, and the marker at 12.0 keeps later changes from being overwritten.
        if (db.columnExists(QStringLiteral("LEAVESET"), QStringLiteral("PATERNITY_WEEKS")))
            db::Query::run(db, QStringLiteral("UPDATE LEAVESET SET PATERNITY_WEEKS = 2"));
        // The day is looked up by year and date alone, so a row for 1 September 2023 under another
        // description also prevents the insert.
        if (db.tableExists(QStringLiteral("PUBLIC"))
            && db::Query::scalar(db, QStringLiteral("SELECT RID FROM PUBLIC WHERE FINPERIOD = '2023' AND [DATE] = :D"),
                                 {{QStringLiteral("D"), QDate(2023, 9, 1)}}).isNull())
            db::Query::run(db, QStringLiteral("INSERT INTO PUBLIC (FINPERIOD, [DATE], [DESC]) VALUES ('2023', :D, 'Polling Day')"),
                           {{QStringLiteral("D"), QDate(2023, 9, 1)}});
    });
    step(1300, [&] { postReportRows(ctx, {{"1250", "STARTDATE", "EMP_ALW", "STARTDATE", "", "10", "D", "F"}}); });
    step(1360, [&] {
        applyColumns(ctx, {{"FAMILY", "IC_PASSPORT_NUM", "AS", "20"}});
        postReportRows(ctx, {{"794", "FAMILY NRIC NO", "FAMILY", "IC_PASSPORT_NUM", "", "20", "A", "F"}});
    });
    // The 2024 rates need the CPFNEW2 table. Without it the step loads nothing and still raises
    // the version to 13.7.
    step(1370, [&] {
        if (db.tableExists(QStringLiteral("CPFNEW2"))) newyear::LoadCpfRateTable(db, 2024);
    });
    // Each kind of day gets three rows: frequency, rate and amount. The last text, HIDE_WAGE, is F
    // for the frequency and T for the two money figures. Numbers 9120 to 9122 belong to the absent
    // days although they follow the holiday range, so look for a free number across the whole
    // list.
    step(1420, [&] {
        postReportRows(ctx, {{"9087", "NPL Day-O (Freq)", "P_DTRXND", "NPL Day-O", "FREQUENCY", "8", "N", "F"},
                             {"9088", "NPL Day-O (Rate$)", "P_DTRXND", "NPL Day-O", "RATE", "8", "N", "T"},
                             {"9089", "NPL Day-O (Amt$)", "P_DTRXND", "NPL Day-O", "AMOUNT", "8", "N", "T"},
                             {"9090", "NPL Day-N (Freq)", "P_DTRXND", "NPL Day-N", "FREQUENCY", "8", "N", "F"},
                             {"9091", "NPL Day-N (Rate$)", "P_DTRXND", "NPL Day-N", "RATE", "8", "N", "T"},
                             {"9092", "NPL Day-N (Amt$)", "P_DTRXND", "NPL Day-N", "AMOUNT", "8", "N", "T"},
                             {"9093", "Absent Day-O (Freq)", "P_DTRXAS", "Absent-O", "FREQUENCY", "8", "N", "F"},
                             {"9094", "Absent Day-O (Rate$)", "P_DTRXAS", "Absent-O", "RATE", "8", "N", "T"},
                             {"9095", "Absent Day-O (Amt$)", "P_DTRXAS", "Absent-O", "AMOUNT", "8", "N", "T"},
                             {"9120", "Absent Day-N (Freq)", "P_DTRXAS", "Absent-N", "FREQUENCY", "8", "N", "F"},
                             {"9121", "Absent Day-N (Rate$)", "P_DTRXAS", "Absent-N", "RATE", "8", "N", "T"},
                             {"9122", "Absent Day-N (Amt$)", "P_DTRXAS", "Absent-N", "AMOUNT", "8", "N", "T"},
                             {"9096", "PH 0.5Day-C (Freq)", "P_DTRXRD", "0.5DPH", "FREQUENCY", "8", "N", "F"},
                             {"9097", "PH 0.5Day-C (Rate$)", "P_DTRXRD", "0.5DPH", "RATE", "8", "N", "T"},
                             {"9098", "PH 0.5Day-C (Amt$)", "P_DTRXRD", "0.5DPH", "AMOUNT", "8", "N", "T"},
                             {"9099", "PH 0.5Day-L (Freq)", "P_DTRXRD", "0.5LPH", "FREQUENCY", "8", "N", "F"},
                             {"9100", "PH 0.5Day-L (Rate$)", "P_DTRXRD", "0.5LPH", "RATE", "8", "N", "T"},
                             {"9101", "PH 0.5Day-L (Amt$)", "P_DTRXRD", "0.5LPH", "AMOUNT", "8", "N", "T"},
                             {"9102", "PH 1.0Day-C (Freq)", "P_DTRXRD", "1.0DPH", "FREQUENCY", "8", "N", "F"},
                             {"9103", "PH 1.0Day-C (Rate$)", "P_DTRXRD", "1.0DPH", "RATE", "8", "N", "T"},
                             {"9104", "PH 1.0Day-C (Amt$)", "P_DTRXRD", "1.0DPH", "AMOUNT", "8", "N", "T"},
                             {"9105", "PH 1.0Day-L (Freq)", "P_DTRXRD", "1.0LPH", "FREQUENCY", "8", "N", "F"},
                             {"9106", "PH 1.0Day-L (Rate$)", "P_DTRXRD", "1.0LPH", "RATE", "8", "N", "T"},
                             {"9107", "PH 1.0Day-L (Amt$)", "P_DTRXRD", "1.0LPH", "AMOUNT", "8", "N", "T"},
                             {"9108", "PH 1.5Day-C (Freq)", "P_DTRXRD", "1.5DPH", "FREQUENCY", "8", "N", "F"},
                             {"9109", "PH 1.5Day-C (Rate$)", "P_DTRXRD", "1.5DPH", "RATE", "8", "N", "T"},
                             {"9110", "PH 1.5Day-C (Amt$)", "P_DTRXRD", "1.5DPH", "AMOUNT", "8", "N", "T"},
                             {"9111", "PH 1.5Day-L (Freq)", "P_DTRXRD", "1.5LPH", "FREQUENCY", "8", "N", "F"},
                             {"9112", "PH 1.5Day-L (Rate$)", "P_DTRXRD", "1.5LPH", "RATE", "8", "N", "T"},
                             {"9113", "PH 1.5Day-L (Amt$)", "P_DTRXRD", "1.5LPH", "AMOUNT", "8", "N", "T"},
                             {"9114", "PH 2.0Day-C (Freq)", "P_DTRXRD", "2.0DPH", "FREQUENCY", "8", "N", "F"},
                             {"9115", "PH 2.0Day-C (Rate$)", "P_DTRXRD", "2.0DPH", "RATE", "8", "N", "T"},
                             {"9116", "PH 2.0Day-C (Amt$)", "P_DTRXRD", "2.0DPH", "AMOUNT", "8", "N", "T"},
                             {"9117", "PH 2.0Day-L (Freq)", "P_DTRXRD", "2.0LPH", "FREQUENCY", "8", "N", "F"},
                             {"9118", "PH 2.0Day-L (Rate$)", "P_DTRXRD", "2.0LPH", "RATE", "8", "N", "T"},
                             {"9119", "PH 2.0Day-L (Amt$)", "P_DTRXRD", "2.0LPH", "AMOUNT", "8", "N", "T"}});
        applyColumns(ctx, {{"LEAVESET", "PATERNITY_EFFECTIVE_DATE", "D", "10"}, {"LEAVESET_FIN", "PATERNITY_EFFECTIVE_DATE", "D", "10"}});
        postReportRows(ctx, {{"9936", "ALLOCATED ENTITLEMENT", "EMP_LVTX", "TXALLOCATE", "", "12", "N", "F"}});
    });
    step(1450, [&] {
        // Leaves the work only; step still stores 14.5, so the leave code is not added on a later
        // run.
        if (!db.tableExists(QStringLiteral("CODE"))) return;
        const db::Value rid = db::Query::scalar(db, QStringLiteral("SELECT RID FROM CODE WHERE CATEGORY = 'LEA' AND [CODE] = 'SPL'"));
        const QString desc = QStringLiteral("SHARED PARENTAL LEAVE (SPL)");
        // A company that already has the code SPL keeps its own day count, method and other
        // settings. Only the description and LEAVE_IND are brought into line.
        if (rid.isNull())
            db::Query::run(db, QStringLiteral("INSERT INTO CODE (CATEGORY, [CODE], [DESC], FIL, [DAY], METHOD, CONFIRM_APPLY, LEAVE_IND) "
                                              "VALUES ('LEA', 'SPL', :D, 'B', 0, 'W', 3, '1')"),
                           {{QStringLiteral("D"), desc}});
        else
            db::Query::run(db, QStringLiteral("UPDATE CODE SET [DESC] = :D, LEAVE_IND = '1' WHERE RID = :R"),
                           {{QStringLiteral("D"), desc}, {QStringLiteral("R"), rid}});
    });
    // The 2025 amounts are 550 for part 1 and 650 for part 2. Without the levy table the version
    // still rises to 15.0.
    step(1500, [&] {
        if (!db.tableExists(QStringLiteral("FW_LEVY"))) return;
        PostFwLevyRate(db, QStringLiteral("2025"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("S PASS Up to 10%"), Money(),
                       Money::fromUnits(550), QStringLiteral("1"), false);
        PostFwLevyRate(db, QStringLiteral("2025"), QStringLiteral("SPASS"), QStringLiteral("FWL"), QStringLiteral("S PASS Up to 10%"), Money(),
                       Money::fromUnits(650), QStringLiteral("2"), false);
    });
    return changed;
}

// Places the steps into a chain that must already contain YearEndCR2018Update and VERSION, the two
// anchors used below. Steps put before the same anchor run in the order of these calls, so a new
// step belongs after those whose tables it needs.
void AddVersionSteps(UpgradeChain& chain, const BankTemplateRefresh& refresh)
{
    // Builds the one-entry list that closes each step: RUNLOCK, for instance, gets "RUNLOCK-END".
    auto end = [](const char* name) { return QStringList{QString::fromLatin1(name) + QStringLiteral("-END")}; };
    // Must come before YearEndCR2017Update. That step raises the minor version beyond 5.00, and
    // UpdateVersion9724, called from this one, would then return without adding its columns.
    chain.insertBefore(QStringLiteral("YearEndCR2018Update"),
                       {QStringLiteral("CreateAllTables_2016"), CreateAllTables_2016, {}, end("CreateAllTables_2016")});
    chain.insertBefore(QStringLiteral("YearEndCR2018Update"),
                       {QStringLiteral("YearEndCR2017Update"), YearEndCR2017Update, {}, end("YearEndCR2017Update")});
    // The refresh function is captured by value, because the chain keeps the step after this call
    // has returned and the reference would no longer be good. The lambda also bridges the extra
    // argument, as a step receives nothing but the context.
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("UPDATE_IBG"), [refresh](UpgradeContext& ctx) { return UPDATE_IBG(ctx, refresh); }, {}, end("UPDATE_IBG")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("FORTRX_RUNID"), FormulaVariablesByRun, {}, end("FORTRX_RUNID")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("FAMILY_TABLE"), FamilyTable, {}, end("FAMILY_TABLE")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("RUNLOCK"), RunLockTable, {}, end("RUNLOCK")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("USERAUDIT_RPT"), UserAuditReportTable, {}, end("USERAUDIT_RPT")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("MVPTRX_REMARK"), MvpRemarkColumns, {}, end("MVPTRX_REMARK")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("PAY_ITEM_COLUMNS"), PayItemColumns, {}, end("PAY_ITEM_COLUMNS")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("TRANSFER_TABLE"), TransferTable, {}, end("TRANSFER_TABLE")});
    // Ahead of LEAVE_IDENTITY_INDEX, which puts an index on a leave table that this step may first
    // have to create.
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("LEAVE_RECORDS"), LeaveRecordTables, {}, end("LEAVE_RECORDS")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("SEALED_PASSWORDS"), SealedPasswordColumns, {}, end("SEALED_PASSWORDS")});
    // Creates the PGP tables where they are missing, so it has to run before PGP_PASSPHRASE adds
    // its column to PGPSETUP.
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("BANKNOTICE"), BankNoticeTables, {}, end("BANKNOTICE")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("BANKRUN"), BankRunTables, {}, end("BANKRUN")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("AUTOSET"), ReminderRuleTable, {}, end("AUTOSET")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("PAYRUN_SOURCES"), PayRunSourceTables, {}, end("PAYRUN_SOURCES")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("FORMULA_CODE_WIDTH"), FormulaCodeColumns, {}, end("FORMULA_CODE_WIDTH")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("PAYSLIP_SORT_GAP"), PayslipSortGapColumns, {}, end("PAYSLIP_SORT_GAP")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("LEAVE_IDENTITY_INDEX"), LeaveIdentityIndexes, {}, end("LEAVE_IDENTITY_INDEX")});
    // Corrects 2026 rows that are already stored, whereas STATUTORY_YEARS further down only adds
    // rows the company lacks and would leave wrong ones standing.
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("CPF2026_FULL_EMPLOYER"), CpfFullEmployerRates2026, {}, end("CPF2026_FULL_EMPLOYER")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("MODULE_TABLES"), ModuleLibraryTables, {}, end("MODULE_TABLES")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("REPORT_WORK_TABLES"), ReportWorkTables, {}, end("REPORT_WORK_TABLES")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("STATUTORY_YEARS"), StatutoryReferenceRows, {}, end("STATUTORY_YEARS")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("SHIPPED_ROWS"), ShippedCompanyRows, {}, end("SHIPPED_ROWS")});
    chain.insertBefore(QStringLiteral("VERSION"), {QStringLiteral("NPVP_ITEMS"), NpvpItemsPerYear, {}, end("NPVP_ITEMS")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("FIRST_MONTH_ROWS"), FirstMonthRows, {}, end("FIRST_MONTH_ROWS")});
    // Placed after the steps that create module and report tables, so that their indexes can be
    // made in the same pass.
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("CATALOGUE_INDEXES"), CatalogueIndexes, {}, end("CATALOGUE_INDEXES")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("PGP_PASSPHRASE"), PgpPassPhraseColumn, {}, end("PGP_PASSPHRASE")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("GLCOST_REFERENCES"), JournalReferenceColumns, {}, end("GLCOST_REFERENCES")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("GLCODE_FORMULA"), GlAccountFormulaColumns, {}, end("GLCODE_FORMULA")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("GL_CUSTOMER_CODES"), JournalCustomerColumns, {}, end("GL_CUSTOMER_CODES")});
    chain.insertBefore(QStringLiteral("VERSION"),
                       {QStringLiteral("P_HTRX_PROJECT_MARKS"), PayRecordProjectColumns, {}, end("P_HTRX_PROJECT_MARKS")});
}

// Builds the complete chain for a company and returns it by value, so each caller owns its own
// copy. Without a refresh function the UPDATE_IBG step is still part of the chain and receives an
// empty one.
UpgradeChain CompanyUpgradeChain(const BankTemplateRefresh& refresh)
{
    UpgradeChain chain = UpgradeChain::standard();
    AddVersionSteps(chain, refresh);
    return chain;
}

} // namespace velto::dbupgrade
