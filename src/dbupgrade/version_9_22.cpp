// The 9.22 maintenance step, the 9.7.24 minor-version steps it hands over
// to, the 2016 levy refresh and the CPF rate rows of 2017.

#include "dbupgrade/version_steps.h"

#include "dbupgrade/levy_rates.h"
#include "dbupgrade/reindex.h"
#include "dbupgrade/step_helpers.h"
#include "dbupgrade/upgrade_builders.h"
#include "newyear/cpf_rate_table.h"
#include "platform/ui/progress.h"

namespace velto::dbupgrade {

using steps::applyColumns;
using steps::guarded;
using steps::marker;
using steps::runOn;

namespace {

// The included text has to expand to string literals, which the compiler joins into this one
// array. LoadCpfRates2017 cuts it at each newline, so every rate line needs its own line end
// inside the literal, and lines that start with # are passed over.
const char kCpfRates2017[] =
#include "dbupgrade/cpf_rates_2017.csv.inc"
    ;

// Table and condition are pasted into the SQL text, so pass constants there and hand variable
// values in through params. The table needs a RID column and has to exist already; the callers
// test tableExists first.
bool tableHasRow(db::Database& db, const QString& table, const QString& where,
                 std::initializer_list<std::pair<QString, db::Value>> params)
{
    // A query without a matching row yields a null value, so null is read here as "no such row".
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM %1 WHERE %2").arg(table, where), params).isNull();
}

// Number and table together identify a template. A repeated run finds the row and leaves it alone,
// description and field included, even where they differ from the arguments. The same number under
// another table gets a row of its own.
void addGlobalChangeTemplate(db::Database& db, const QString& no, const QString& table, const QString& desc, const QString& field)
{
    if (!db.tableExists(QStringLiteral("GTABLE"))) return;
    if (tableHasRow(db, QStringLiteral("GTABLE"), QStringLiteral("[NO] = :N AND DATABASE1 = :D"),
                    {{QStringLiteral("N"), no}, {QStringLiteral("D"), table}}))
        return;
    // NO and DESC are words of SQL itself, so the column names have to stay in brackets.
    db::Query::run(db, QStringLiteral("INSERT INTO GTABLE ([NO], DATABASE1, [DESC], FIELD) VALUES (:N, :D, :S, :F)"),
                   {{QStringLiteral("N"), no}, {QStringLiteral("D"), table}, {QStringLiteral("S"), desc}, {QStringLiteral("F"), field}});
}

// The first GLOCHG row of the number gets the two further entries.
void extendGlobalChangeRow(db::Database& db, const QString& no1, const QString& no2, const QString& desc2, const QString& no3,
                           const QString& desc3)
{
    if (!db.tableExists(QStringLiteral("GLOCHG"))) return;
    // Several rows can share one NO1. Sorting by RID and taking one row makes the choice
    // repeatable: with RIDs 12 and 40 it is row 12 on every run.
    const db::Value rid = db::Query::scalar(db, QStringLiteral("SELECT RID FROM GLOCHG WHERE NO1 = :N ORDER BY RID") + db.dialect().limit(1),
                                            {{QStringLiteral("N"), no1}});
    // A missing row is not created. The entries for 62 and 63 therefore depend on the row 61 that
    // CreateAllTables_2016 inserts beforehand.
    if (rid.isNull()) return;
    // Whatever the second and third entry held is overwritten, so running this twice gives the
    // same row.
    db::Query::run(db, QStringLiteral("UPDATE GLOCHG SET NO2 = :N2, DESC2 = :D2, NO3 = :N3, DESC3 = :D3 WHERE RID = :R"),
                   {{QStringLiteral("N2"), no2}, {QStringLiteral("D2"), desc2}, {QStringLiteral("N3"), no3},
                    {QStringLiteral("D3"), desc3}, {QStringLiteral("R"), rid}});
}

// Gives every code of category COM a twin of category CO1 with the same description. Codes that
// already have a twin are left out by the query, so a repeated run adds nothing and a changed CO1
// description stays.
void copyCompanyCodes(db::Database& db)
{
    // The codes are collected first and inserted after the inner block has ended. That way the
    // query on CODE is gone before rows are added to the table it reads.
    QList<std::pair<QString, QString>> missing;
    {
        db::Query q(db, QStringLiteral("SELECT c.[CODE], c.[DESC] FROM CODE c WHERE c.CATEGORY = 'COM' AND NOT EXISTS "
                                       "(SELECT 1 FROM CODE o WHERE o.CATEGORY = 'CO1' AND o.[CODE] = c.[CODE]) ORDER BY c.[CODE]"));
        for (q.open(); !q.eof(); q.next()) missing.append({q.value(0).asString(), q.value(1).asString()});
    }
    for (const auto& [code, desc] : missing)
        db::Query::run(db, QStringLiteral("INSERT INTO CODE (CATEGORY, [CODE], [DESC]) VALUES ('CO1', :C, :D)"),
                       {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
}

// UpdateVersion9724 calls this in two places: below minor version 2.00, where OUTDSK_H.VERSION is
// filled right afterwards, and again further down for every company below 5.00.
void bankTemplateColumns(UpgradeContext& ctx)
{
    applyColumns(ctx, {{"OUTDSK_H", "BANKFORMAT", "C", "20"},
                       {"OUTDSK_H", "VERSION", "$", "20"},
                       {"OUTDSK_D", "DESC", "AS", "80"},
                       {"OUTDSK_D", "VALUE", "AS", "80"}});
}

} // namespace

// Rewrites the monthly and daily amounts of the 2016 levy rows in place. Rows of category CLA are
// not read, and by the rules of SQL comparison neither are rows whose category is null. There is
// no transaction here, so rows updated before an error keep their new amounts unless the caller
// has opened one.
void RefreshLevyRates2016(db::Database& db)
{
    struct Row {
        qint64 rid;
        QString levyClass, part;
        Money monthly, daily;
    };
    // All rows are held in memory before the first UPDATE, so the query is finished when FW_LEVY
    // starts to change.
    QList<Row> rows;
    {
        db::Query q(db, QStringLiteral("SELECT RID, [CLASS], PERIOD_PART, MAX_PER_MTH, DAILY_RATE FROM FW_LEVY "
                                       "WHERE [YEAR] = '2016' AND CATEGORY <> 'CLA' ORDER BY [CLASS], CATEGORY, PERIOD_PART, RID"));
        for (q.open(); !q.eof(); q.next())
            rows.append({q.value(0).asInt(), q.value(1).asString(), q.value(2).asString(), q.value(3).asMoney(), q.value(4).asMoney()});
    }
    for (Row& r : rows) {
        // Part "2" takes the second rate and any other part, a blank one included, takes the
        // first. A class that the rate list does not name keeps the monthly amount read from the
        // table.
        for (const LevyRate2016& rate : LevyRates2016())
            if (rate.levyClass == r.levyClass) r.monthly = r.part == QLatin1String("2") ? rate.part2 : rate.part1;
        // The daily rate follows from the monthly one, also for classes missing from the rate
        // list. A zero monthly amount gives nothing to derive from, so the stored daily rate
        // stays: monthly 0 with daily 10 remains 0 and 10.
        const Money daily = r.monthly.isZero() ? r.daily : ComputeFwLevyDailyRate(r.monthly);
        db::Query::run(db, QStringLiteral("UPDATE FW_LEVY SET MAX_PER_MTH = :M, DAILY_RATE = :D WHERE RID = :R"),
                       {{QStringLiteral("M"), r.monthly}, {QStringLiteral("D"), daily}, {QStringLiteral("R"), r.rid}});
    }
}

// Replaces the 2017 rows of CPFNEW2 with the built-in ones, so rows of that year entered by hand
// are lost. Other years are not touched. A malformed line throws, and the year then keeps its
// former rows.
void LoadCpfRates2017(db::Database& db)
{
    const QStringList& cols = newyear::CpfRateColumns();
    // One transaction: a failure leaves the year as it was, never half deleted.
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM CPFNEW2 WHERE [YEAR] = '2017'"));
    // Both statements are prepared once and bound again for each line. This one looks for a row
    // with the same year, category, age type and starting age.
    db::Query count(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = :Y AND CPF_CAT = :C AND CPF_AGE_TYPE = :A AND AGE_FROM = :F"));
    // Column names and placeholders are built from the same list, so :P0 belongs to the first
    // column, :P1 to the second and so on. The values pushed into v further down must follow
    // exactly that order.
    QStringList quoted, params;
    for (int i = 0; i < cols.size(); ++i) {
        quoted << QLatin1Char('[') + cols[i] + QLatin1Char(']');
        params << QStringLiteral(":P%1").arg(i);
    }
    db::Query insert(db, QStringLiteral("INSERT INTO CPFNEW2 (%1) VALUES (%2)").arg(quoted.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    const Money zero;
    for (const QString& line : QString::fromLatin1(kCpfRates2017).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char(','));
        // Fields 0 to 3 are taken as text, 4 and 5 as plain numbers, 6 to 10 as money. A line with
        // a field more or less stops the load, because shifted values would land in the wrong
        // columns.
        if (f.size() != 11) throw Error(QStringLiteral("CPF rates 2017: bad line ") + line);
        // A line with an empty second field has no band limits: the amounts 50, 500 and 750 below
        // then become zero.
        const bool banded = !f[1].isEmpty();
        const Money er = Money::parseOrThrow(f[6]), ee = Money::parseOrThrow(f[7]);
        // Works on the raw integers of Money. For the threefold share the multiplication comes
        // first, since the division cuts off the remainder: a raw value of 50 gives 150 / 100 = 1,
        // while dividing first would give 0.
        const Money erFraction = Money::fromRaw(er.raw() / 100), ee3Fraction = Money::fromRaw(ee.raw() * 3 / 100);
        const Money fifty = banded ? Money::fromUnits(50) : zero, five = banded ? Money::fromUnits(500) : zero,
                    seven = banded ? Money::fromUnits(750) : zero;
        newyear::CpfRateValues v;
        v << QStringLiteral("2017") << f[0] << f[1] << f[2] << f[3] << f[4].toDouble() << f[5].toDouble();
        v << zero << fifty << Money::parseOrThrow(f[8]) << five << Money::parseOrThrow(f[9]) << seven << Money::parseOrThrow(f[10])
          << zero << zero << seven;
        v << ee << er << erFraction << zero << zero << zero << zero << erFraction << (banded ? five : zero) << zero << zero << zero;
        v << zero << ee3Fraction << zero << zero << zero << ee << er << zero;
        for (int i = 0; i < 8; ++i) v << zero;
        // The last group brings the row to 7 + 10 + 12 + 8 + 8 + 4 = 49 values. CpfRateColumns has
        // to name just as many columns; a column added there needs its value pushed at the same
        // position here.
        v << ee.mul(qint64(60)) << er.mul(qint64(60)) << zero << zero;
        // The key is read back from v by position: 0 is the year, 1 the category, 2 the age type
        // and 5 the starting age. Inserting a value ahead of these would change the key.
        count.bind(QStringLiteral("Y"), v[0]).bind(QStringLiteral("C"), v[1]).bind(QStringLiteral("A"), v[2]).bind(QStringLiteral("F"), v[5]);
        count.open();
        const qint64 n = count.value(0).asInt();
        count.close();
        // The year was emptied above, so a hit comes from an earlier line of the same text. Of two
        // lines with one key the first is kept.
        if (n != 0) continue;
        for (int i = 0; i < v.size(); ++i) insert.bind(QStringLiteral("P%1").arg(i), v[i]);
        insert.exec();
    }
    tx.commit();
}

// Claim tables first, then the 9.22 block, then the minor-version steps, which run even when the
// 9.22 block is skipped. Returns true when the block ran or UpdateVersion9724 reports a change.
bool CreateAllTables_2016(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    bool changed = false;
    CreateClaimAllocationTables(db);
    ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : ALLOWNCE Fieldname : IS_ACTIVE"));
    const QString allownce = QStringLiteral("ALLOWNCE");
    // Either sign opens the block: ALLOWNCE without its IS_ACTIVE column, or a stored version
    // below 9.22. A company whose version number is current but which lacks the column is thus
    // still completed. Without the ALLOWNCE table the version alone decides.
    const bool lacksActive = db.tableExists(allownce) && !db.columnExists(allownce, QStringLiteral("IS_ACTIVE"));
    if (lacksActive || ReadDatabaseVersion(db, QStringLiteral("VERSION")) < marker(922)) {
        changed = true;
        ctx.progress.start(100, QStringLiteral(" Version 9.7.24"));
        for (const char* c : {"DOCUMENT", "IS_MANDATORY", "IS_CHARGED"})
            ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : IRDX8A Fieldname : ") + QLatin1String(c));
        applyColumns(ctx, {{"IRDX8A", "DOCUMENT", "C", "2", true},
                           {"IRDX8A", "IS_MANDATORY", "C", "1", true},
                           {"IRDX8A", "IS_CHARGED", "C", "1", true}});
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : ALLOWNCE Fieldname : IS_ACTIVE"));
        applyColumns(ctx, {{"ALLOWNCE", "IS_ACTIVE", "C", "1"}});
        // Every allowance code that existed before counts as active.
        if (db.columnExists(allownce, QStringLiteral("IS_ACTIVE")))
            db::Query::run(db, QStringLiteral("UPDATE ALLOWNCE SET IS_ACTIVE = 'T' WHERE IS_ACTIVE IS NULL OR IS_ACTIVE = ''"));
        Reindexer reindexer(db, ctx.prompt);
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update index... : IRDX8A"));
        reindexer.runRoutine(QStringLiteral("IRDX8A"));
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update index... : PAY_BANK"));
        reindexer.runRoutine(QStringLiteral("PAY_BANK"));
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update index.. : AUDIT1"));
        // An Error while making this table is dropped, so the steps after it still run and the
        // version is still stored. The same holds for the ADHOC table below.
        try {
            CreateAudit1Table(db, ctx.prompt, false);
        } catch (const Error&) {
        }
        ShowUpgradeStep(ctx.progress, QStringLiteral("Create Table : ADHOC"));
        try {
            CreateAdhocTable(db, ctx.prompt, false);
        } catch (const Error&) {
        }
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update CPF Table : CPF2016"));
        // Not caught here: an Error leaves the function before the version is written, so a
        // company below 9.22 goes through the whole block again next time. The steps above it must
        // therefore bear repetition.
        LoadCpfRates2017(db);
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update RTABLE"));
        if (db.tableExists(QStringLiteral("RTABLE"))) {
            PostReportFieldRow(db, ctx.prompt, QStringLiteral("9924"), QString(), QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("20"),
                               QString(), QStringLiteral("IR21"), QStringLiteral("EMPMISC"), QStringLiteral("Exclude from IRAS"));
            PostReportFieldRow(db, ctx.prompt, QStringLiteral("9925"), QStringLiteral("297"), QStringLiteral("F"), QStringLiteral("A"),
                               QStringLiteral("20"), QString(), QStringLiteral("OLD_LVSCHEME"), QStringLiteral("EMPLOYEE"),
                               QStringLiteral("Old Leave Scheme"));
        }
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update LIST"));
        if (db.tableExists(QStringLiteral("LIST"))) {
            AddListRow(db, QStringLiteral("FES"), QStringLiteral("1"), QStringLiteral("Chinese New Year"), QStringLiteral("C"));
            AddListRow(db, QStringLiteral("FES"), QStringLiteral("2"), QStringLiteral("Christmas"), QStringLiteral("X"));
            AddListRow(db, QStringLiteral("FES"), QStringLiteral("3"), QStringLiteral("Deepavali"), QStringLiteral("D"));
            AddListRow(db, QStringLiteral("FES"), QStringLiteral("4"), QStringLiteral("Hari Raya"), QStringLiteral("H"));
        }
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update Report Template"));
        addGlobalChangeTemplate(db, QStringLiteral("61"), QStringLiteral("EMPLOYMT"), QStringLiteral("Festive Advance"),
                                QStringLiteral("FESTIVAL_ADVANCE"));
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update GLOCHG"));
        // Only the first entry of the row is filled. UpdateVersion9724Rows later looks the row up
        // by NO1 = 61 and adds entries 62 and 63 to it.
        if (db.tableExists(QStringLiteral("GLOCHG"))
            && !tableHasRow(db, QStringLiteral("GLOCHG"), QStringLiteral("NO1 = :N"), {{QStringLiteral("N"), QStringLiteral("61")}}))
            db::Query::run(db, QStringLiteral("INSERT INTO GLOCHG (NO1, DESC1) VALUES ('61', 'Festive Advance')"));
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update QUERYHD"));
        if (db.tableExists(QStringLiteral("QUERYHD"))
            && !tableHasRow(db, QStringLiteral("QUERYHD"), QStringLiteral("[CODE] = :C"), {{QStringLiteral("C"), QStringLiteral("AD-HOC")}}))
            db::Query::run(db, QStringLiteral("INSERT INTO QUERYHD ([CODE], DESCRIPTION) VALUES ('AD-HOC', 'AD-HOC QUERY')"));
        // Stored last, after the tables, columns and rows of the block, so that an Error on the
        // way does not mark the company as finished.
        WriteDatabaseVersion(db, QStringLiteral("VERSION"), marker(922));
        ShowUpgradeStep(ctx.progress, QStringLiteral("The update maintenance version 9.22 is completed."));
        ctx.progress.end();
    }
    try {
        if (UpdateVersion9724(ctx)) changed = true;
    } catch (const Error& e) {
        ctx.prompt.error(e.message());
    }
    return changed;
}

// Brings a company below minor version 5.00 to 5.00 and then hands over to UpdateVersion9724Rows
// for 5.10. The marker itself lives in PAYPARA, so its column has to exist before it can be read.
bool UpdateVersion9724(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    bool changed = false;
    if (!db.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("MINOR_VERSION"))) {
        AlterTableField(ctx, QStringLiteral("PAYPARA"), QStringLiteral("MINOR_VERSION"), QStringLiteral("$"), QStringLiteral("20"));
        changed = true;
    }
    const Money minor = steps::minorVersion(db);
    // Leaves before all steps below, the call of UpdateVersion9724Rows included. The result is
    // true here only if the marker column was just added.
    if (minor >= marker(500)) return changed;

    ctx.progress.start(100, QStringLiteral(" Version 9.7.24"));
    if (db.tableExists(QStringLiteral("CODE"))) copyCompanyCodes(db);
    ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : PAYPARA"));
    // The columns come first because the next statement fills OUTDSK_H.VERSION. Companies between
    // 2.00 and 5.00 skip the 2016 levy refresh, so levy amounts they changed since then survive.
    if (minor < marker(200)) {
        bankTemplateColumns(ctx);
        if (db.columnExists(QStringLiteral("OUTDSK_H"), QStringLiteral("VERSION")))
            db::Query::run(db, QStringLiteral("UPDATE OUTDSK_H SET VERSION = 0 WHERE VERSION IS NULL"));
        if (db.tableExists(QStringLiteral("FW_LEVY"))) RefreshLevyRates2016(db);
    }
    if (!db.columnExists(QStringLiteral("PGRP_TRX"), QStringLiteral("OT_START_DATE")))
        applyColumns(ctx, {{"PGRP_TRX", "OT_START_DATE", "D", "0"}, {"PGRP_TRX", "OT_MID_DATE", "D", "0"}, {"PGRP_TRX", "OT_END_DATE", "D", "0"}});
    applyColumns(ctx, {{"EMPMISC", "PR_LEVEL", "C", "2", true},
                       {"PAY_BANK", "IBG_BANKCODE", "C", "20"},
                       {"PPARA_PR", "OTH6", "C", "8"}, {"PPARA_PR", "OTH7", "C", "8"}, {"PPARA_PR", "OTH8", "C", "8"},
                       {"PPARA_PR", "OTH9", "C", "8"}, {"PPARA_PR", "OTH10", "C", "8"}, {"PPARA_PR", "OTH11", "C", "8"},
                       {"PPARA_PR", "OTH12", "C", "8"}, {"PPARA_PR", "OTH13", "C", "8"}, {"PPARA_PR", "OTH14", "C", "8"},
                       {"PPARA_PR", "OTH15", "C", "8"},
                       {"PAYSLIP", "AMT4", "$", "8", true}, {"PAYSLIP", "AMT5", "$", "8", true},
                       {"PAYPARA", "BANK_ERROR_LOG", "C", "1"}, {"PAYPARA", "CHILDCARE_MTH", "C", "1"},
                       {"FAMILY", "ADOPTION_DATE", "D", "1"}, {"FAMILY", "ADOPTED", "L", "1"}, {"FAMILY", "SHARED_PL", "L", "1"},
                       {"BENEFIT", "PATHNAME", "C", "300"}, {"PROJECT", "PATHNAME", "C", "300"}});

    guarded(ctx.prompt, [&] {
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : FW_LEVY"));
        applyColumns(ctx, {{"IR8A_ADJ", "COMPANY_CODE", "C", "8", true},
                           {"PAYPARA", "IS_UPPER_CASE", "L", "2"}, {"PAYPARA", "IS_LOWER_CASE", "L", "2"},
                           {"PAYPARA", "IS_SPECIAL_CHAR", "L", "2"}, {"PAYPARA", "IS_NUMERIC", "L", "2"},
                           {"PAYPARA", "VALID_CHARS", "C", "40"},
                           {"PAYPARA", "IS_SEQ_PWD", "L", "2"}, {"PAYPARA", "IS_CHK_PWD", "L", "2"},
                           {"PAYPARA", "IS_PRN_OCCP", "L", "1"}, {"PAYPARA", "IS_PRN_PAYAMT", "L", "1"},
                           {"PAYPARA", "IS_PRN_YTD", "L", "1"}, {"PAYPARA", "IS_PRN_BANKDETAIL", "L", "1"},
                           {"PAYPARA", "IS_PRN_SDF", "L", "1"}, {"PAYPARA", "IS_OVERTIME", "L", "1"},
                           {"PAYPARA", "IS_PRN_BASIC", "L", "1"}});
        // There is no WHERE, so every PAYPARA row gets these password settings, replacing earlier
        // ones. The minor-version test above keeps that from happening again once 5.00 is stored.
        // The upper-case and lower-case switches are added but not set.
        db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET IS_SPECIAL_CHAR = :T, IS_NUMERIC = :T, IS_SEQ_PWD = :T, IS_CHK_PWD = :T, VALID_CHARS = :V"),
                       {{QStringLiteral("T"), true}, {QStringLiteral("V"), QStringLiteral("~!#^*_-=`{}[]:.?/")}});
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update Table : ALLOWNCE Fieldname : FORMULA_CODE"));
        applyColumns(ctx, {{"ALLOWNCE", "FORMULA_CODE", "AS", "600"}, {"ALLOWNCE", "ACTUAL_FORMULA", "AS", "600"},
                           {"PAYPARA1", "AUTO_BAOT", "C", "1", true},
                           {"PGRP_TRX", "OT_START_DATE", "D", "0"}, {"PGRP_TRX", "OT_MID_DATE", "D", "0"}, {"PGRP_TRX", "OT_END_DATE", "D", "0"},
                           {"FAMILY", "EXTENDED_PATERNITY", "L", "2"}});
        if (db.columnExists(QStringLiteral("FAMILY"), QStringLiteral("EXTENDED_PATERNITY")))
            db::Query::run(db, QStringLiteral("UPDATE FAMILY SET EXTENDED_PATERNITY = :F"), {{QStringLiteral("F"), false}});
        bankTemplateColumns(ctx);
        applyColumns(ctx, {{"WKCOST", "OLD_SALARY", "$", "0"}, {"WKCOST", "NEW_SALARY", "$", "0"},
                           {"WKLEAVE", "MTD_BALANCE", "$", "0"}, {"WKLEAVE", "ACCRUAL", "$", "0"}});
    });
    ShowUpgradeStep(ctx.progress, QStringLiteral("Update index : USEPS"));
    Reindexer(db, ctx.prompt).ReindexTableByName(QStringLiteral("USEPS"));
    ctx.progress.end();
    // 5.00 has to be stored before the row step starts, as that step raises the same marker to
    // 5.10; written afterwards, this would set it back.
    WriteDatabaseVersion(db, QStringLiteral("MINOR_VERSION"), marker(500));
    CreateYtdEmplTable(db, false);
    try {
        UpdateVersion9724Rows(ctx);
    } catch (const Error& e) {
        ctx.prompt.error(e.message());
    }
    // UpdateVersion9724Rows starts the progress display and does not end it. Ending it here covers
    // the normal return as well as a caught Error.
    ctx.progress.end();
    return true;
}

// Adds the list entries, global-change templates and levy rows that belong to 5.10. A company
// already at 5.10 or above gets false and no writes.
bool UpdateVersion9724Rows(UpgradeContext& ctx)
{
    db::Database& db = ctx.db;
    if (steps::minorVersion(db) >= marker(510)) return false;
    ctx.progress.start(100, QStringLiteral(" Version 9.7.24"));
    guarded(ctx.prompt, [&] {
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update LIST"));
        if (db.tableExists(QStringLiteral("LIST"))) {
            AddListRow(db, QStringLiteral("IR21"), QStringLiteral("1"), QStringLiteral("Yes"), QStringLiteral("T"));
            AddListRow(db, QStringLiteral("IR21"), QStringLiteral("2"), QStringLiteral("No"), QString());
            AddListRow(db, QStringLiteral("BANKMODE"), QStringLiteral("1"), QStringLiteral("CHEQUE"), QStringLiteral("B"));
            AddListRow(db, QStringLiteral("BANKMODE"), QStringLiteral("2"), QStringLiteral("CASH"), QStringLiteral("C"));
            AddListRow(db, QStringLiteral("BANKMODE"), QStringLiteral("3"), QStringLiteral("NA"), QString());
        }
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update Report Template"));
        addGlobalChangeTemplate(db, QStringLiteral("62"), QStringLiteral("EMPMISC"), QStringLiteral("Exclude from IRAS"), QStringLiteral("IR21"));
        addGlobalChangeTemplate(db, QStringLiteral("63"), QStringLiteral("EMPLOYEE"), QStringLiteral("Overrride payment mode"),
                                QStringLiteral("IS_BNK_OLD"));
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update GLOCHG"));
        // Completes the row 61 from the 9.22 block with the two templates registered just above.
        extendGlobalChangeRow(db, QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("Exclude from IRAS"), QStringLiteral("63"),
                              QStringLiteral("Overrride payment mode"));
        applyColumns(ctx, {{"EMPSERV", "JOB_GRADE", "C", "8", true}, {"PASS", "ALLOW_VIEW", "C", "1", true}});
        // From here on the step counts as done. Templates 59 and 60, the row 58 and the 2017 levy
        // rows follow after the marker.
        WriteDatabaseVersion(db, QStringLiteral("MINOR_VERSION"), marker(510));
        addGlobalChangeTemplate(db, QStringLiteral("59"), QStringLiteral("EMP_PROS"), QStringLiteral("INCRE_REVIEW_DATE"),
                                QStringLiteral("INCRE_REVIEW_DATE"));
        addGlobalChangeTemplate(db, QStringLiteral("60"), QStringLiteral("APPR"), QStringLiteral("NEXT APPRAISAL DATE"),
                                QStringLiteral("NEXT_APPR_DATE"));
        ShowUpgradeStep(ctx.progress, QStringLiteral("Update GLOCHG"));
        // Works on a row whose first entry is 58. If the company has none, nothing is written.
        extendGlobalChangeRow(db, QStringLiteral("58"), QStringLiteral("59"), QStringLiteral("Increment Review Date"), QStringLiteral("60"),
                              QStringLiteral("Next Appraisal Date"));
    });
    if (db.tableExists(QStringLiteral("FW_LEVY")))
        for (const LevyRow& r : LevyRows2017())
            PostFwLevyRate(db, QStringLiteral("2017"), r.levyClass, r.category, r.desc, Money(), r.monthly, r.periodPart, false);
    return true;
}

} // namespace velto::dbupgrade
