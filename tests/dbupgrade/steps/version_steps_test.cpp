/*
 * Tests the company database upgrade steps by building tables as an older program left them,
 * running a step and reading the schema and rows back. A step returns true when it changed
 * something, so tests call it again and expect false, with the company's rows still in place. The
 * two long routes, by version and by minor version, start from two seeded companies whose marker
 * columns in PAYPARA decide which parts run. Later tests take single steps, often after dropping
 * tables that may exist already, and look the step's name up in the chain, so that a step cannot
 * be written and left unregistered.
 */
#include "steps_fixture.h"

#include "dbupgrade/reindex.h"
#include "dbupgrade/schema_ops.h"
#include "payengine/tables.h"
#include "setup/report_field_catalogue.h"
#include "setup/tables.h"
#include "leave/tables.h"
#include "newyear/cpf_rate_table.h"

namespace velto::test {
namespace {

using dbupgrade::CompanyUpgradeChain;
using dbupgrade::CreateAllTables_2016;
using dbupgrade::YearEndCR2017Update;

// Holds the two seeded companies, the table lists their snapshots cover, and short access to the
// version markers. Many seeded values differ from what the steps write, so a test can tell a
// replaced row from one left alone.
class VersionStepsTest : public StepsDbTest {
protected:
    // A company database as a version 9.0 program left it.
    void version9Company()
    {
        // PAYPARA starts with VERSION 9 and no MINOR_VERSION column at all, so the step has to add
        // that marker before it can set it. The tables below have few columns: IS_ACTIVE in
        // ALLOWNCE, DOCUMENT in IRDX8A and VERSION in OUTDSK_H are not among them and are read
        // back after the step.
        rawTable(QStringLiteral("PAYPARA"), {{QStringLiteral("VERSION"), QStringLiteral("NUMERIC(19,4)")},
                                             {QStringLiteral("ANNUALCODE"), QStringLiteral("VARCHAR(8)")}});
        run(QStringLiteral("INSERT INTO PAYPARA (VERSION, ANNUALCODE) VALUES (9, 'AL')"));
        textTable(QStringLiteral("ALLOWNCE"), {QStringLiteral("CODE"), QStringLiteral("DESC"), QStringLiteral("FORMULA_CODE"), QStringLiteral("ACTUAL_FORMULA")});
        run(QStringLiteral("INSERT INTO ALLOWNCE (CODE, [DESC]) VALUES ('TRANS', 'Transport')"));
        textTable(QStringLiteral("IRDX8A"), {QStringLiteral("EMPCODE"), QStringLiteral("YEAR"), QStringLiteral("REC_ID")});
        textTable(QStringLiteral("FAMILY"), {QStringLiteral("EMP_CODE"), QStringLiteral("IC_PASSPORT_NUM")}, 12);
        run(QStringLiteral("INSERT INTO FAMILY (EMP_CODE) VALUES ('E1')"));
        textTable(QStringLiteral("OUTDSK_H"), {QStringLiteral("CODE")});
        run(QStringLiteral("INSERT INTO OUTDSK_H (CODE) VALUES ('DBS')"));
        textTable(QStringLiteral("OUTDSK_D"), {QStringLiteral("CODE"), QStringLiteral("DESC"), QStringLiteral("VALUE")});
        catalogueTables();
        // Three catalogue rows meet three different rules: the heading of 9924 is overwritten by
        // the step's text, the text of GTABLE 61 stays as the user wrote it, and GLOCHG 58 has its
        // first pair filled but not its second and third, which the step completes.
        run(QStringLiteral("INSERT INTO RTABLE (NO, HEADING) VALUES ('9924', 'edited by a user')"));
        run(QStringLiteral("INSERT INTO GTABLE (NO, DATABASE1, [DESC], FIELD) VALUES ('61', 'EMPLOYMT', 'Own text', 'FESTIVAL_ADVANCE')"));
        run(QStringLiteral("INSERT INTO GLOCHG (NO1, DESC1) VALUES ('58', 'Increments')"));
        createTables({"CODE", "CPFNEW2", "FW_LEVY", "CUSTOM"});
        // A1 exists under COM alone and must be copied to CO1. B1 exists under both with different
        // texts, so an overwrite of the CO1 row would show as Beta instead of Beta own.
        run(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('COM', 'A1', 'Alpha'), ('COM', 'B1', 'Beta'), ('CO1', 'B1', 'Beta own')"));
        // The rate 99 differs from the built-in 2017 rate of 20 for this category and age type, so
        // reading the rate afterwards tells a replaced row from a kept one.
        run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, S5_EE_OW) VALUES ('2017', 'S', '1', 0, 99)"));
        // The 2016 rows probe the refresh: SPASS goes from 315 and 10.36 to 330 and 10.85, OTHER
        // gets a new daily rate, and CLASS1, filed under CLA, keeps its figures. The 2017 row with
        // 1 and 1 must give way to the built-in one.
        run(QStringLiteral("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY, PERIOD_PART, MAX_PER_MTH, DAILY_RATE) VALUES "
                           "('2016', 'SPASS', 'FWL', '2', 315, 10.36), ('2016', 'CLASS1', 'CLA', '1', 5, 0.17), "
                           "('2016', 'OTHER', 'FWL', '1', 400, 1), ('2017', 'SPASS', 'FWL', '1', 1, 1)"));
    }

    // Also names tables that version9Company() does not list, such as ADHOC and WK_YTDEMPL, which
    // exist after the step. snapshot() accepts absent names, so the list works before and after
    // they are made.
    QStringList version9Tables() const
    {
        return {QStringLiteral("PAYPARA"), QStringLiteral("ALLOWNCE"), QStringLiteral("IRDX8A"), QStringLiteral("FAMILY"), QStringLiteral("OUTDSK_H"),
                QStringLiteral("OUTDSK_D"), QStringLiteral("RTABLE"), QStringLiteral("LIST"), QStringLiteral("GTABLE"), QStringLiteral("GLOCHG"),
                QStringLiteral("QUERYHD"), QStringLiteral("CODE"), QStringLiteral("CPFNEW2"), QStringLiteral("FW_LEVY"), QStringLiteral("AUDIT1"),
                QStringLiteral("ADHOC"), QStringLiteral("WK_YTDEMPL")};
    }

    // Tables the 2017 year-end step and the minor-version steps touch.
    void minorVersion51Company()
    {
        // Starts at 9.22 and 5.1, the two markers the version 9 step ends with. The two seeded
        // companies together therefore cover the way from version 9 to minor version 15.
        rawTable(QStringLiteral("PAYPARA"), {{QStringLiteral("VERSION"), QStringLiteral("NUMERIC(19,4)")},
                                             {QStringLiteral("MINOR_VERSION"), QStringLiteral("NUMERIC(19,4)")}});
        run(QStringLiteral("INSERT INTO PAYPARA (VERSION, MINOR_VERSION) VALUES (9.22, 5.1)"));
        rawTable(QStringLiteral("P_DTRXOT"), {{QStringLiteral("PERIOD"), QStringLiteral("VARCHAR(6)")}, {QStringLiteral("CYCLE"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("EMPCODE"), QStringLiteral("VARCHAR(12)")}, {QStringLiteral("OTTYPE"), QStringLiteral("VARCHAR(2)")},
                                              {QStringLiteral("OT_DESC"), QStringLiteral("VARCHAR(10)")}, {QStringLiteral("OTFACTOR"), QStringLiteral("DOUBLE PRECISION")},
                                              {QStringLiteral("OT_TYPE"), QStringLiteral("VARCHAR(1)")}, {QStringLiteral("OTHRS"), QStringLiteral("DOUBLE PRECISION")},
                                              {QStringLiteral("OTRATE"), QStringLiteral("NUMERIC(19,4)")}, {QStringLiteral("OTAMT"), QStringLiteral("NUMERIC(19,4)")}});
        // Sixteen rows with overtime types 1 to 16, one for each of the employees E1 to E16. The
        // types add up to 136 and the rates to 16 x 12.3456 = 197.5296, so two sums can show that
        // the conversion lost no row and no decimal. The type is bound as text because the column
        // is still VARCHAR(2).
        for (int t = 1; t <= 16; ++t)
            db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OTHRS, OTRATE, OTAMT) "
                                                "VALUES ('202401', '1', :E, :T, 'OT', 1.5, 2.25, 12.3456, 27.78)"),
                           {{QStringLiteral("E"), QStringLiteral("E%1").arg(t)}, {QStringLiteral("T"), QString::number(t)}});
        rawTable(QStringLiteral("PPARA_RD"), {{QStringLiteral("YEAR"), QStringLiteral("VARCHAR(4)")}, {QStringLiteral("RD_STATUS"), QStringLiteral("INTEGER")},
                                              {QStringLiteral("RESTDAY_TYPE"), QStringLiteral("VARCHAR(10)")}, {QStringLiteral("RESTDAY_DESC"), QStringLiteral("VARCHAR(30)")},
                                              {QStringLiteral("RD_DESC"), QStringLiteral("VARCHAR(30)")}, {QStringLiteral("RESTDAY_FUND"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("FORMULA"), QStringLiteral("VARCHAR(1)")}, {QStringLiteral("RESTDAY_RATE_TYPE"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("FACTOR"), QStringLiteral("DOUBLE PRECISION")}, {QStringLiteral("RESTDAY_VOLUNTARY"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("RESTDAY_MSO"), QStringLiteral("VARCHAR(1)")}, {QStringLiteral("RESTDAY_OT"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("RESTDAY_NPL"), QStringLiteral("VARCHAR(1)")}, {QStringLiteral("RESTDAY_TAX"), QStringLiteral("INTEGER")},
                                              {QStringLiteral("RESTDAY_GRP"), QStringLiteral("VARCHAR(1)")}});
        // One row is enough to mark 2012 as a year the company has set up itself. The step fills
        // years that have no rows, so this year must still count one row at the end.
        run(QStringLiteral("INSERT INTO PPARA_RD ([YEAR], RD_STATUS, RESTDAY_TYPE) VALUES ('2012', 1, 'own')"));
        rawTable(QStringLiteral("PAYPARA1"), {{QStringLiteral("YEAR"), QStringLiteral("VARCHAR(4)")}, {QStringLiteral("IS_PREMIUM_GRP"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("RESTDAY_FUND"), QStringLiteral("VARCHAR(1)")}, {QStringLiteral("RESTDAY_OT"), QStringLiteral("VARCHAR(1)")},
                                              {QStringLiteral("RESTDAY_NPL"), QStringLiteral("VARCHAR(1)")}, {QStringLiteral("RESTDAY_TAX"), QStringLiteral("INTEGER")},
                                              {QStringLiteral("CODE15"), QStringLiteral("VARCHAR(1)")}});
        // The values F, T and 2 for overtime, NPL and tax come back in the 2010 rest-day row that
        // the test reads after the step, although they are stored here under 2017. The 2019 row
        // leaves these columns null.
        run(QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], IS_PREMIUM_GRP, RESTDAY_OT, RESTDAY_NPL, RESTDAY_TAX) VALUES ('2017', 'T', 'F', 'T', 2)"));
        run(QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], CODE15) VALUES ('2019', 'G')"));
        textTable(QStringLiteral("UPDATETBL"), {QStringLiteral("MODULE"), QStringLiteral("TABLE"), QStringLiteral("FIELD NAME")});
        // One IRAS entry is there already and eight are expected in the end, so the step adds
        // seven beside it.
        run(QStringLiteral("INSERT INTO UPDATETBL ([MODULE], [TABLE], [FIELD NAME]) VALUES ('IRAS', 'E_IRAS', 'EMPNO')"));
        rawTable(QStringLiteral("FAMILY"), {{QStringLiteral("EMP_CODE"), QStringLiteral("VARCHAR(12)")}, {QStringLiteral("APPLY_ECHILD_FYA"), QStringLiteral("BOOLEAN")},
                                            {QStringLiteral("IC_PASSPORT_NUM"), QStringLiteral("VARCHAR(12)")}});
        // E1 has an explicit false and E2, inserted next, has null. A single TRUE is expected
        // after the step, so it must not treat the two alike.
        db::Query::run(db(), QStringLiteral("INSERT INTO FAMILY (EMP_CODE, APPLY_ECHILD_FYA) VALUES ('E1', :F)"), {{QStringLiteral("F"), false}});
        run(QStringLiteral("INSERT INTO FAMILY (EMP_CODE) VALUES ('E2')"));
        textTable(QStringLiteral("LEAVESET"), {QStringLiteral("PERIOD"), QStringLiteral("SCHEME")});
        run(QStringLiteral("INSERT INTO LEAVESET (PERIOD, SCHEME) VALUES ('2024', 'A'), ('2025', 'A')"));
        holidayTable();
        bankTables();
        // The branch name Orchard follows the old bank name in the same column. The step must
        // exchange the bank part and keep the branch, which comes back in capitals: Maybank
        // Singapore Limited ORCHARD.
        run(QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7302', '001', 'Malayan Banking Berhad Orchard')"));
        // SPL exists with an old description and with FIL, METHOD and CONFIRM_APPLY filled in. The
        // step corrects the description and sets LEAVE_IND, but X, M and 1 are the company's own
        // and have to come through.
        run(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], FIL, METHOD, CONFIRM_APPLY) VALUES ('LEA', 'SPL', 'old', 'X', 'M', 1)"));
        catalogueTables();
        createTables({"CPFNEW2", "FW_LEVY"});
        // A FIX row for 2024 waits beside the place of the year's built-in rows. Loading 2024 adds
        // 106 rows, so a count of 107 shows both that the load ran and that this row was not swept
        // away by it.
        run(QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM) VALUES ('2024', 'FIX', '', 0)"));
        rawTable(QStringLiteral("OTSHIFTREST"), {{QStringLiteral("CODE"), QStringLiteral("VARCHAR(8)")}, {QStringLiteral("P_REST_DAY_1"), QStringLiteral("NUMERIC(19,4)")},
                                                 {QStringLiteral("REST_DAY_2"), QStringLiteral("NUMERIC(19,4)")}, {QStringLiteral("P_REST_DAY_1L"), QStringLiteral("NUMERIC(19,4)")},
                                                 {QStringLiteral("REST_DAY_2L"), QStringLiteral("NUMERIC(19,4)")}});
        // The two rates move to RD10C and RD20C and are checked through their sum, 1.5 + 2 = 3.5.
        // The two L columns stay null in this row.
        run(QStringLiteral("INSERT INTO OTSHIFTREST (CODE, P_REST_DAY_1, REST_DAY_2) VALUES ('S1', 1.5, 2)"));
        textTable(QStringLiteral("TRAINING"), {QStringLiteral("CODE"), QStringLiteral("MILESTONE_TRAINING")});
        rawTable(QStringLiteral("LEAV_TRX"), {{QStringLiteral("ID"), QStringLiteral("INTEGER")}, {QStringLiteral("EMP_CODE"), QStringLiteral("VARCHAR(12)")}});
    }

    // Covers TEMP_P_DTRXOT and TEMP_P_DTRXOT_2 as well, the work tables of the two conversion
    // methods, so a second run that makes or drops either of them would show as a difference.
    QStringList minorTables() const
    {
        return {QStringLiteral("PAYPARA"), QStringLiteral("P_DTRXOT"), QStringLiteral("PPARA_RD"), QStringLiteral("PAYPARA1"), QStringLiteral("UPDATETBL"),
                QStringLiteral("FAMILY"), QStringLiteral("LEAVESET"), QStringLiteral("PUBLIC"), QStringLiteral("PAY_BANK"), QStringLiteral("CODE"),
                QStringLiteral("RTABLE"), QStringLiteral("GTABLE"), QStringLiteral("GLOCHG"), QStringLiteral("CPFNEW2"), QStringLiteral("FW_LEVY"),
                QStringLiteral("OTSHIFTREST"), QStringLiteral("TRAINING"), QStringLiteral("LEAV_TRX"), QStringLiteral("TEMP_P_DTRXOT"),
                QStringLiteral("TEMP_P_DTRXOT_2")};
    }
    // Goes through the upgrade library's own reader instead of plain SQL, so a test sees the
    // marker the way that code does. The result is an amount, so 5.1 and a stored 5.1000 compare
    // by value.
    Money marker(const char* column) { return dbupgrade::ReadDatabaseVersion(db(), QLatin1String(column)); }
    void applyMinorColumn()
    {
        // Adds MINOR_VERSION to a company that has none, through the library's own schema routine,
        // so the column gets whatever type the library makes of its $ code.
        dbupgrade::AlterTableField(db(), prompt_, QStringLiteral("PAYPARA"), QStringLiteral("MINOR_VERSION"), QStringLiteral("$"), QStringLiteral("20"));
    }
};

// Runs the whole step from version 9 in one call and then a second time. Neither run may raise a
// prompt, and if one does appear in the first run its text goes into the failure message.
TEST_P(VersionStepsTest, Version922FromVersion9)
{
    version9Company();
    auto ctx = context();
    EXPECT_TRUE(CreateAllTables_2016(ctx));
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(marker("VERSION"), m("9.22"));
    // This marker did not exist before. The step adds the column and leaves it at 5.1, the point
    // from which the minor-version route takes over.
    EXPECT_EQ(marker("MINOR_VERSION"), m("5.1"));
    EXPECT_EQ(text(QStringLiteral("SELECT IS_ACTIVE FROM ALLOWNCE")), QStringLiteral("T"));
    EXPECT_EQ(column(QStringLiteral("IRDX8A"), QStringLiteral("DOCUMENT"))->width, 2);
    EXPECT_EQ(column(QStringLiteral("OUTDSK_D"), QStringLiteral("VALUE"))->width, 80);
    EXPECT_EQ(money(QStringLiteral("SELECT VERSION FROM OUTDSK_H")), Money());
    EXPECT_TRUE(db().tableExists(QStringLiteral("ADHOC")));
    EXPECT_TRUE(db().tableExists(QStringLiteral("WK_YTDEMPL")));
    // Password policy defaults.
    EXPECT_EQ(text(QStringLiteral("SELECT VALID_CHARS FROM PAYPARA")), QStringLiteral("~!#^*_-=`{}[]:.?/"));
    EXPECT_TRUE(db::Query::scalar(db(), QStringLiteral("SELECT IS_CHK_PWD FROM PAYPARA")).asBool());
    // The 2017 CPF rows replace the user's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2017'")), 98);
    // The count of 98 would not notice a stale row among the new ones, but the rate does: 99 was
    // seeded and 20 is the built-in value.
    EXPECT_EQ(money(QStringLiteral("SELECT S5_EE_OW FROM CPFNEW2 WHERE [YEAR] = '2017' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '1'")), m("20"));
    // Catalogue rows.
    EXPECT_EQ(text(QStringLiteral("SELECT HEADING FROM RTABLE WHERE NO = '9924'")), QStringLiteral("Exclude from IRAS"));
    EXPECT_EQ(text(QStringLiteral("SELECT NO2 FROM RTABLE WHERE NO = '9925'")), QStringLiteral("297"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIST")), 9);
    // The edited heading of report field 9924 was replaced, while this text stays: the step adds
    // missing GTABLE rows and does not rewrite an existing one. With 61 present beforehand, four
    // more rows bring the table to five.
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM GTABLE WHERE NO = '61'")), QStringLiteral("Own text"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM GTABLE WHERE NO = '63'")), QStringLiteral("Overrride payment mode"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GTABLE")), 5);
    // Several columns are read as one string. In SQL a null operand makes the whole || result
    // null, so a column the step failed to fill cannot go unnoticed.
    EXPECT_EQ(text(QStringLiteral("SELECT DESC1 || '/' || NO2 || '/' || DESC3 FROM GLOCHG WHERE NO1 = '61'")),
              QStringLiteral("Festive Advance/62/Overrride payment mode"));
    // Row 58 was seeded with its first pair only; this shows that an existing row is completed and
    // not skipped because its number is present.
    EXPECT_EQ(text(QStringLiteral("SELECT NO2 || '/' || DESC3 FROM GLOCHG WHERE NO1 = '58'")), QStringLiteral("59/Next Appraisal Date"));
    EXPECT_EQ(text(QStringLiteral("SELECT DESCRIPTION FROM QUERYHD WHERE CODE = 'AD-HOC'")), QStringLiteral("AD-HOC QUERY"));
    // Company codes: a missing "CO1" copy is added, an existing one kept.
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'CO1' AND CODE = 'A1'")), QStringLiteral("Alpha"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'CO1' AND CODE = 'B1'")), QStringLiteral("Beta own"));
    // Levy rows: the 2016 refresh and the 2017 classes.
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2016' AND [CLASS] = 'SPASS'")), m("330"));
    EXPECT_EQ(money(QStringLiteral("SELECT DAILY_RATE FROM FW_LEVY WHERE [YEAR] = '2016' AND [CLASS] = 'SPASS'")), m("10.85"));
    // The seeded 5 and 0.17 add up to 5.17, so one query shows that neither figure was touched.
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH + DAILY_RATE FROM FW_LEVY WHERE [YEAR] = '2016' AND [CLASS] = 'CLASS1'")), m("5.17"));
    // The daily rate was seeded as 1. The refresh therefore reaches a class other than SPASS and
    // corrects its rate too.
    EXPECT_EQ(money(QStringLiteral("SELECT DAILY_RATE FROM FW_LEVY WHERE [YEAR] = '2016' AND [CLASS] = 'OTHER'")), m("13.16"));
    // The seeded 2017 row for SPASS is one of the 72 and not a 73rd beside them: its monthly 1
    // reads 330 in the next check.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2017'")), 72);
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2017' AND [CLASS] = 'SPASS' AND PERIOD_PART = '1'")), m("330"));
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2017' AND [CLASS] = 'CW2' AND PERIOD_PART = '2'")), m("700"));
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2017' AND [CLASS] = 'PR_ER' AND PERIOD_PART = '2'")), Money());
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] FROM FW_LEVY WHERE [YEAR] = '2017' AND [CLASS] = 'MFG40TO5' AND PERIOD_PART = '1'")),
              QStringLiteral("MANUFACTURING- 25-50% WORKER-UNSKIL"));

    // The next logon finds nothing to do.
    const QString before = snapshot(version9Tables());
    // Cleared after the first run so that the last check sees what the second run raises and
    // nothing older. The context is the same one as before, so the step must learn from the
    // database that it is done.
    prompt_.clear();
    EXPECT_FALSE(CreateAllTables_2016(ctx));
    EXPECT_EQ(snapshot(version9Tables()), before);
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

// Takes a company from 5.1 to 15 in a single call that passes many version gates on its way. The
// groups of checks follow the traces of those gates, so a failing line points to the part of the
// route to look at.
TEST_P(VersionStepsTest, MinorVersionsFrom51To150)
{
    minorVersion51Company();
    auto ctx = context();
    EXPECT_TRUE(YearEndCR2017Update(ctx));
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(marker("MINOR_VERSION"), m("15"));
    // The overtime type became an integer column with every row.
    EXPECT_EQ(column(QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"))->type, 'I');
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM P_DTRXOT")), 16);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(OTTYPE) FROM P_DTRXOT")), 136);
    // The sum of 136 would also come out if two employees had exchanged their types. Reading E12
    // shows that a value stays with its own row.
    EXPECT_EQ(count(QStringLiteral("SELECT OTTYPE FROM P_DTRXOT WHERE EMPCODE = 'E12'")), 12);
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(OTRATE) FROM P_DTRXOT")), m("197.5296"));
    EXPECT_EQ(text(QStringLiteral("SELECT UPDATEFUNCTION FROM PAYPARA")), QStringLiteral("OK"));
    // The SQL method leaves its work table behind with a copy of the 16 rows. Code that later
    // makes a table of this name has to expect it, as the conversion test below does.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMP_P_DTRXOT")), 16);
    // Rest-day rows of the years without any, and their salary type.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_RD")), 49);
    // The 49 rows are the company's single 2012 row and 48 new ones, eight of them in 2016. 2012
    // stays at one because what counts is whether the year has rows at all, not which types it
    // has.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_RD WHERE [YEAR] = '2012'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_RD WHERE [YEAR] = '2016'")), 8);
    // The expected text reads in order: type 1.5LDay#, description RD 1.5D-L, fund A, then T, F
    // and T for MSO, overtime and NPL, tax 2, formula 1, and F twice for voluntary and group. A
    // null in one of these columns would make the whole string null and fail the check.
    EXPECT_EQ(text(QStringLiteral("SELECT RESTDAY_TYPE || '/' || RD_DESC || '/' || RESTDAY_FUND || '/' || RESTDAY_MSO || RESTDAY_OT || RESTDAY_NPL "
                                  "|| '/' || RESTDAY_TAX || FORMULA || RESTDAY_VOLUNTARY || RESTDAY_GRP FROM PPARA_RD WHERE [YEAR] = '2010' AND RD_STATUS = 6")),
              QStringLiteral("1.5LDay#/RD 1.5D-L/A/TFT/21FF"));
    // The company's own 2012 row is included in the 49: the column is new, so there is no earlier
    // value to respect in it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_RD WHERE RESTDAY_SALARY_TYPE = 'G'")), 49);
    // Employee-number columns of the tax tables.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UPDATETBL WHERE [MODULE] = 'IRAS'")), 8);
    // Rest-day rates moved into their new columns.
    EXPECT_EQ(money(QStringLiteral("SELECT RD10C + RD20C FROM OTSHIFTREST")), m("3.5"));
    // Bank 7302 under its new name, the Standard Chartered code.
    EXPECT_EQ(text(QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = '7302'")), QStringLiteral("Maybank Singapore Limited ORCHARD"));
    EXPECT_EQ(text(QStringLiteral("SELECT APY_MSG FROM CODE WHERE CATEGORY = 'BIC' AND CODE = '9496'")), QStringLiteral("SCBLSG22XXX"));
    // Minor versions 11.1 to 15.0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAMILY WHERE APPLY_ECHILD_FYA = TRUE")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAVESET WHERE PATERNITY_WEEKS = 2")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE [DESC] = 'Polling Day' AND FINPERIOD = '2023'")), 1);
    EXPECT_EQ(column(QStringLiteral("FAMILY"), QStringLiteral("IC_PASSPORT_NUM"))->width, 20);
    // The year's built-in rows, and the user's fixed-rate row kept.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2024'")), 107);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2024' AND CPF_CAT = 'FIX'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '/' || LEAVE_IND || '/' || FIL || METHOD || '/' || CONFIRM_APPLY FROM CODE WHERE CATEGORY = 'LEA' AND CODE = 'SPL'")),
              QStringLiteral("SHARED PARENTAL LEAVE (SPL)/1/XM/1"));
    // Both parts of 2023 and 2025 are read, because the levy rises by 100 between them in either
    // year: 450 to 550, and 550 to 650. One figure alone would not reveal a year loaded with the
    // same part twice.
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2023' AND [CLASS] = 'SPASS' AND PERIOD_PART = '1'")), m("450"));
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2023' AND [CLASS] = 'SPASS' AND PERIOD_PART = '2'")), m("550"));
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2025' AND [CLASS] = 'SPASS' AND PERIOD_PART = '1'")), m("550"));
    EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2025' AND [CLASS] = 'SPASS' AND PERIOD_PART = '2'")), m("650"));
    EXPECT_EQ(money(QStringLiteral("SELECT DAILY_RATE FROM FW_LEVY WHERE [YEAR] = '2025' AND [CLASS] = 'SPASS' AND PERIOD_PART = '2'")), m("21.37"));
    // This company's report catalogue starts empty, unlike that of the version 9 company, so the
    // 47 rows are the ones the route adds.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE")), 47);
    EXPECT_EQ(text(QStringLiteral("SELECT HEADING || '/' || DATABASE1 || '/' || FIELD || '/' || CODE || '/' || HIDE_WAGE FROM RTABLE WHERE NO = '9116'")),
              QStringLiteral("PH 2.0Day-C (Amt$)/P_DTRXRD/2.0DPH/AMOUNT/T"));
    EXPECT_EQ(text(QStringLiteral("SELECT TYPE1 || WIDTH FROM RTABLE WHERE NO = '9135'")), QStringLiteral("D10"));
    EXPECT_EQ(text(QStringLiteral("SELECT [DESC] || '/' || FIELD FROM GTABLE WHERE NO = '65'")), QStringLiteral("Shift Indicator(T/F)/SHIFT_WORKER"));
    // The full list of index names is compared, so an unexpected second index on LEAV_TRX would
    // fail here as well as a missing one.
    EXPECT_EQ(indexNames(QStringLiteral("LEAV_TRX")), QStringList{QStringLiteral("LEAV_TRX_ID")});

    // A second logon changes nothing.
    const QString before = snapshot(minorTables());
    EXPECT_FALSE(YearEndCR2017Update(ctx));
    EXPECT_EQ(snapshot(minorTables()), before);
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

// Enters the route in the middle. Parts gated below 10 must leave no trace, while the later ones
// must work on tables the earlier parts did not prepare, such as PPARA_RD with its single row.
TEST_P(VersionStepsTest, MinorVersion10RunsOnlyTheLastGates)
{
    minorVersion51Company();
    run(QStringLiteral("UPDATE PAYPARA SET MINOR_VERSION = 10"));
    auto ctx = context();
    EXPECT_TRUE(YearEndCR2017Update(ctx));
    EXPECT_EQ(marker("MINOR_VERSION"), m("15"));
    // The gates below 10 did not run.
    EXPECT_EQ(column(QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"))->type, 'C');
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_RD")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UPDATETBL")), 1);
    EXPECT_TRUE(db().columnExists(QStringLiteral("PAYPARA"), QStringLiteral("IS_PRN_PERIOD")));
    // The salary type belongs to a gate that does run, so the lone 2012 row receives it even
    // though no rest-day rows were added for other years. With one row in the table the query
    // needs no condition.
    EXPECT_EQ(text(QStringLiteral("SELECT RESTDAY_SALARY_TYPE FROM PPARA_RD")), QStringLiteral("G"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2024'")), 107);
}

// Drives ConvertOvertimeTypeColumn without the version gates. Its first method works in SQL
// through TEMP_P_DTRXOT, and when that fails a second one copies row by row through
// TEMP_P_DTRXOT_2. The calls below meet three situations in turn: both methods fail, the second
// succeeds after the first fails, and nothing is left to convert.
TEST_P(VersionStepsTest, OvertimeConversionCases)
{
    minorVersion51Company();
    auto ctx = context();
    // Already an integer column: nothing is made.
    EXPECT_TRUE(dbupgrade::IsCharColumnOfSize(db(), QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"), 2));
    // The size has to match exactly and the type has to be text: a VARCHAR(2) does not count as
    // size 1, and OTRATE is refused because it is a number.
    EXPECT_FALSE(dbupgrade::IsCharColumnOfSize(db(), QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"), 1));
    EXPECT_FALSE(dbupgrade::IsCharColumnOfSize(db(), QStringLiteral("P_DTRXOT"), QStringLiteral("OTRATE"), 2));
    // An overtime type that is no number: both methods fail, every row stays.
    run(QStringLiteral("UPDATE P_DTRXOT SET OTTYPE = 'X' WHERE EMPCODE = 'E3'"));
    if (!isPg()) {
        // SQLite casts 'X' to 0 without complaint; the row-by-row copy is
        // the one that refuses it. Make the first method fail as well.
        run(QStringLiteral("CREATE TABLE TEMP_P_DTRXOT (X INTEGER)"));
    }
    // On PostgreSQL the cast of X fails by itself; on SQLite the table made just above blocks the
    // first method. Either way the second method meets X too, and what matters is that the
    // original table comes out whole.
    dbupgrade::ConvertOvertimeTypeColumn(ctx);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("Unable to perform the update with SQL method. System will perform normal Update method.")))
        << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"))->type, 'C');
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM P_DTRXOT")), 16);
    // The failed copy takes its own work table away again, which leaves the name free for the next
    // attempt.
    EXPECT_FALSE(db().tableExists(QStringLiteral("TEMP_P_DTRXOT_2")));

    // Fixed, the row-by-row method converts when the work table of the
    // first one is in the way.
    run(QStringLiteral("UPDATE P_DTRXOT SET OTTYPE = '3' WHERE EMPCODE = 'E3'"));
    // On SQLite the blocking table is still there from the first part. PostgreSQL needs it now,
    // because with E3 repaired the first method would otherwise succeed and the second would not
    // be reached.
    if (isPg()) run(QStringLiteral("CREATE TABLE TEMP_P_DTRXOT (X INTEGER)"));
    prompt_.clear();
    // The failed call may have moved the counter already, so the difference is what belongs to the
    // next call.
    const int stepsBefore = progress_.steps();
    dbupgrade::ConvertOvertimeTypeColumn(ctx);
    EXPECT_EQ(column(QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"))->type, 'I');
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(OTTYPE) FROM P_DTRXOT")), 136);
    // OK2 is the mark of the row-by-row method, against OK for the SQL method in the test of the
    // full route. This is how the test knows which of the two did the work.
    EXPECT_EQ(text(QStringLiteral("SELECT UPDATEFUNCTION FROM PAYPARA")), QStringLiteral("OK2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMP_P_DTRXOT_2")), 16);
    // The step text, then one step per row.
    EXPECT_EQ(progress_.steps() - stepsBefore, 17);

    // Integer already: nothing more happens.
    const QString before = snapshot(minorTables());
    // The snapshot was taken with both work tables in place, so this call may not tidy them up
    // either.
    dbupgrade::ConvertOvertimeTypeColumn(ctx);
    EXPECT_EQ(snapshot(minorTables()), before);
}

// Runs the full chain as a logon does, from version 9, and then again. LEAVESET, EMP_BKDS and
// PAY_BANK are made here because version9Company() leaves them out. The expected rate rows are 98
// for 2017 and six later years, two with 110 and four with 106, which gives 742. The bank list
// adds up to 28 + 47 = 75.
TEST_P(VersionStepsTest, WholeChainOnAnOldCompanyThenNothing)
{
    version9Company();
    textTable(QStringLiteral("LEAVESET"), {QStringLiteral("PERIOD"), QStringLiteral("SCHEME")});
    textTable(QStringLiteral("EMP_BKDS"), {QStringLiteral("EMPCODE"), QStringLiteral("BANK_ID"), QStringLiteral("BANK_BRANCH"), QStringLiteral("BANK_AC_NO")});
    createTables({"PAY_BANK"});
    const dbupgrade::UpgradeChain chain = CompanyUpgradeChain();
    const dbupgrade::UpgradeReport first = dbupgrade::RunLogonUpgrade(db(), {}, prompt_, progress_, chain);
    // The report names the steps that changed something. Three are picked out: the version 9 step,
    // the minor-version route, and the bank update that needs EMP_BKDS and PAY_BANK to be there.
    EXPECT_TRUE(first.changed.contains(QStringLiteral("CreateAllTables_2016")));
    EXPECT_TRUE(first.changed.contains(QStringLiteral("YearEndCR2017Update")));
    EXPECT_TRUE(first.changed.contains(QStringLiteral("UPDATE_IBG")));
    EXPECT_EQ(marker("VERSION"), m("9.78"));
    EXPECT_EQ(marker("MINOR_VERSION"), m("15"));
    // 2017 and every built-in rate year (2022 to 2027).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2")), 98 + 110 + 110 + 106 * 4);
    // The 28 rows of the IBG update, and a branchless row of each other
    // bank of the bank list, which a company's first month needs.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAY_BANK")), 28 + 47);
    // The whole chain may raise one prompt, the notice about the bank template. The comparison is
    // exact, and the leading space is part of the text.
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral(" Update New Bank template!")}) << prompt_.texts().join(QLatin1Char('|')).toStdString();

    QStringList tables = version9Tables();
    // Adds the tables made in this test and LEAVESET_FIN, which no helper here creates. If it
    // exists after the first run, its rows are compared as well; if not, its absence is.
    tables << QStringLiteral("LEAVESET") << QStringLiteral("LEAVESET_FIN") << QStringLiteral("EMP_BKDS") << QStringLiteral("PAY_BANK");
    const QString before = snapshot(tables);
    prompt_.clear();
    // The list must be empty as a whole, so a step that reports a change at every logon breaks
    // this test as well as its own.
    const dbupgrade::UpgradeReport again = dbupgrade::RunLogonUpgrade(db(), {}, prompt_, progress_, chain);
    EXPECT_TRUE(again.changed.isEmpty()) << again.changed.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(snapshot(tables), before);
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(VersionStepsTest, Version9724StepsByMinorVersion)
{
    struct Case {
        const char* minor;        // nullptr: no column yet
        const char* spass2016;    // part 2 after the step
        qint64 rows2017;
        const char* after;
        bool templateColumns;
    };
    // In the expected values, 315 is the old 2016 levy and 1 the single seeded 2017 row, so they
    // mean that a part did not run; 330 and 72 mean that it did. No marker and 1.5 get both parts,
    // 3 passes over the 2016 refresh but still loads 2017, and 5 and 5.1 get neither.
    const Case cases[] = {{nullptr, "330", 72, "5.1", true}, {"1.5", "330", 72, "5.1", true}, {"3", "315", 72, "5.1", true},
                          {"5", "315", 1, "5", false},      {"5.1", "315", 1, "5.1", false}};
    for (const Case& c : cases) {
        // Every case needs an untouched database. TearDown() gives up the one prepared by the
        // framework or by the previous pass, and SetUp() makes the next; the last one is released
        // when the framework tears the test down.
        TearDown();
        SetUp();
        version9Company();
        run(QStringLiteral("UPDATE PAYPARA SET VERSION = 9.22"));
        run(QStringLiteral("UPDATE FW_LEVY SET MAX_PER_MTH = 315 WHERE [YEAR] = '2016' AND [CLASS] = 'SPASS'"));
        // A null pointer leaves the column out altogether. That is a start of its own, different
        // from a column that exists and holds a low number.
        if (c.minor) {
            applyMinorColumn();
            db::Query::run(db(), QStringLiteral("UPDATE PAYPARA SET MINOR_VERSION = :M"), {{QStringLiteral("M"), m(c.minor)}});
        }
        auto ctx = context();
        // A failure inside the loop would not say which pass it came from, so the checks carry the
        // starting version as a label. A std::string must not be built from a null pointer, hence
        // the word none.
        const std::string where = c.minor ? c.minor : "none";
        dbupgrade::UpdateVersion9724(ctx);
        // The low starts land on 5.1, while 5 stays 5 and 5.1 stays 5.1. The step must not lift a
        // marker whose parts it did not run.
        EXPECT_EQ(marker("MINOR_VERSION"), m(c.after)) << where;
        EXPECT_EQ(money(QStringLiteral("SELECT MAX_PER_MTH FROM FW_LEVY WHERE [YEAR] = '2016' AND [CLASS] = 'SPASS'")), m(c.spass2016)) << where;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2017'")), c.rows2017) << where;
        // The bank template columns come with the step below 5.0 (their new
        // version column reads 0, as every new number column does).
        EXPECT_EQ(db().columnExists(QStringLiteral("OUTDSK_H"), QStringLiteral("BANKFORMAT")), c.templateColumns) << where;
        if (c.templateColumns) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_H WHERE VERSION = 0")), 1) << where;
        }
        EXPECT_TRUE(prompt_.shown().isEmpty()) << where << prompt_.texts().join(QLatin1Char('|')).toStdString();
    }
}

// The overtime table made here has a type column one character wide and lacks the hours, rate and
// amount columns. The conversion fails on it, reports error 101 once and leaves the table as it
// was. The route still goes on to 15, so one bad table does not hold up the later gates or bring
// the message back at the next logon.
TEST_P(VersionStepsTest, FailedOvertimeConversionIsReportedOnceAndPassedOver)
{
    minorVersion51Company();
    db().execScript(QStringLiteral("DROP TABLE P_DTRXOT"));
    rawTable(QStringLiteral("P_DTRXOT"), {{QStringLiteral("EMPCODE"), QStringLiteral("VARCHAR(12)")}, {QStringLiteral("OTTYPE"), QStringLiteral("VARCHAR(1)")}});
    // Moving the start up to 5.7 passes over the earlier gates and still reaches the one that
    // reports the failure.
    run(QStringLiteral("UPDATE PAYPARA SET MINOR_VERSION = 5.7"));
    auto ctx = context();
    EXPECT_TRUE(YearEndCR2017Update(ctx));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("ErrCode 101. Please contact the Support for assistance.")});
    EXPECT_EQ(column(QStringLiteral("P_DTRXOT"), QStringLiteral("OTTYPE"))->type, 'C');
    EXPECT_FALSE(db().tableExists(QStringLiteral("TEMP_P_DTRXOT")));
    EXPECT_EQ(marker("MINOR_VERSION"), m("15"));
    prompt_.clear();
    EXPECT_FALSE(YearEndCR2017Update(ctx));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

// A company from before the formula variable rows were kept per run: the
// RUNID column is added to the rows' key once, the working rows of the old
// key go (one user's two rows would break the new key), and afterwards
// one user's runs hold a row each while a run holds one.
TEST_P(VersionStepsTest, FormulaVariableRowsKeyedByUserAndRun)
{
    rawTable(QStringLiteral("FORTRX"), {{QStringLiteral("USERID"), QStringLiteral("VARCHAR(8)")},
                                        {QStringLiteral("A01"), QStringLiteral("NUMERIC(19,4)")}});
    run(QStringLiteral("CREATE INDEX FORTRX_USERID ON FORTRX (USERID)"));
    run(QStringLiteral("INSERT INTO FORTRX (USERID, A01) VALUES ('U1', 1), ('U1', 2), ('U2', 3)"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::FormulaVariablesByRun(ctx));
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    const db::ColumnInfo* runId = column(QStringLiteral("FORTRX"), QStringLiteral("RUNID"));
    // column() can give a null pointer, so the assert ends the test here before the pointer is
    // followed. The tests further down keep the same order: assert first, then read type and
    // width.
    ASSERT_NE(runId, nullptr);
    EXPECT_EQ(runId->type, 'C');
    EXPECT_EQ(runId->width, 36);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FORTRX")), 0);
    // The database knows this index as FORTRX_USERID, table and tag together, while indexColumns()
    // is asked for the tag alone. The step keeps the tag and extends its columns, so code that
    // names the tag goes on working.
    EXPECT_EQ(db().indexColumns(QStringLiteral("FORTRX"), QStringLiteral("USERID")),
              (QStringList{QStringLiteral("USERID"), QStringLiteral("RUNID")}));
    run(QStringLiteral("INSERT INTO FORTRX (USERID, RUNID, A01) VALUES ('U1', 'R1', 1), ('U1', 'R2', 2)"));
    // U1 may hold R1 and R2 at the same time, but a second R1 row for him is refused. This shows
    // that the rebuilt index is unique and not only wider.
    EXPECT_THROW(run(QStringLiteral("INSERT INTO FORTRX (USERID, RUNID, A01) VALUES ('U1', 'R1', 3)")), db::DbError);

    // The next logon finds nothing to do; the chain runs the step.
    const QString before = snapshot({QStringLiteral("FORTRX")});
    EXPECT_FALSE(dbupgrade::FormulaVariablesByRun(ctx));
    EXPECT_EQ(snapshot({QStringLiteral("FORTRX")}), before);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("FORTRX_RUNID")));
}

// A company from before the pay run's lock table gets it, once.
TEST_P(VersionStepsTest, RunLockTableAddedOnce)
{
    // No DROP comes first: the fixture's database starts without RUNLOCK, and the true result
    // confirms that the step had something to make.
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::RunLockTable(ctx));
    ASSERT_TRUE(db().tableExists(QStringLiteral("RUNLOCK")));
    run(QStringLiteral("INSERT INTO RUNLOCK (PERIOD, CYCLE, USERID) VALUES ('202604', 'E', 'U1')"));
    // Another user asks for the same period and cycle. USERID is not part of the table's unique
    // key, so the database itself refuses the second lock and the run keeps one holder.
    EXPECT_THROW(run(QStringLiteral("INSERT INTO RUNLOCK (PERIOD, CYCLE, USERID) VALUES ('202604', 'E', 'U2')")), db::DbError);
    EXPECT_FALSE(dbupgrade::RunLockTable(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RUNLOCK")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("RUNLOCK")));
}

// A company made before the tables the pay run reads were declared
// (appraisals, bonus factors by grade, claim instalments, the copy of the
// run's leave days) gets them at logon, once; rows survive the next.
TEST_P(VersionStepsTest, PayRunSourceTablesAddedOnce)
{
    const QStringList names{QStringLiteral("APPR"), QStringLiteral("TEMPINCREMENT"), QStringLiteral("INSTALLMENT"),
                            QStringLiteral("LEAV_TRX_RETRO")};
    // The fixture may have made some of these tables already, and DROP fails on a missing one, so
    // the check comes first. After the loop a true result can only come from the step's own work.
    for (const QString& t : names)
        if (db().tableExists(t))
            run(QStringLiteral("DROP TABLE ") + t);
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::PayRunSourceTables(ctx));
    for (const QString& t : names)
        EXPECT_TRUE(db().tableExists(t)) << t.toStdString();
    run(QStringLiteral("INSERT INTO APPR (EMP_CODE, APPRAISAL_DATE, OVERALL_GRADE) VALUES ('E1', '2026-03-01', 'A')"));
    run(QStringLiteral("INSERT INTO TEMPINCREMENT (USERID, TYPE, CATEGORY, GRADE, BONUS_FACTOR) VALUES ('2026', 'GRP', 'S', 'A', 1.5)"));
    // Same USERID, TYPE, CATEGORY and GRADE as the row above, but no factor. The refusal shows
    // that the new table came with its unique key and not just with its columns.
    EXPECT_THROW(run(QStringLiteral("INSERT INTO TEMPINCREMENT (USERID, TYPE, CATEGORY, GRADE) VALUES ('2026', 'GRP', 'S', 'A')")),
                 db::DbError);
    // The rows were written between the two runs. A step that dropped and remade its tables would
    // lose them, so the count that follows tells a table left alone from one made again empty.
    EXPECT_FALSE(dbupgrade::PayRunSourceTables(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM APPR WHERE OVERALL_GRADE = 'A'")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("PAYRUN_SOURCES")));
}

// A company made before the audit report's work table was registered gets
// it at the next logon, once; its rows survive the logon after.
TEST_P(VersionStepsTest, UserAuditReportTableAddedOnce)
{
    if (db().tableExists(QStringLiteral("USERAUDIT_RPT")))
        run(QStringLiteral("DROP TABLE USERAUDIT_RPT"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::UserAuditReportTable(ctx));
    ASSERT_TRUE(db().tableExists(QStringLiteral("USERAUDIT_RPT")));
    run(QStringLiteral("INSERT INTO USERAUDIT_RPT (EMP_NO, FIELD_NAME, GENERATE_BY) VALUES ('E1', 'EMP_NAME', 'U1')"));
    // Finding the table is enough for the step to stand back; the stored row is looked for
    // afterwards to show that it did.
    EXPECT_FALSE(dbupgrade::UserAuditReportTable(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT_RPT WHERE GENERATE_BY = 'U1'")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("USERAUDIT_RPT")));
}

// A company from before the pay-record editor's remark gets its two MVPTRX
// columns, once; a row's remark survives the next logon.
// A company made before the family records were declared gets FAMILY; an
// older FAMILY gets the missing columns with its rows kept; the next logon
// finds nothing to do.
TEST_P(VersionStepsTest, FamilyTableCompleted)
{
    if (db().tableExists(QStringLiteral("FAMILY")))
        run(QStringLiteral("DROP TABLE FAMILY"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::FamilyTable(ctx));
    // A sample of the columns, not the full list. E-MAIL_ADDRESS contains a hyphen and would need
    // quoting in SQL, while columnExists() is given the bare name.
    for (const char* c : {"EMP_CODE", "E-MAIL_ADDRESS", "PATERNITY_EXPIRY_DATE", "EFFECTIVE_DATE_DOB", "SHARED_PL"})
        EXPECT_TRUE(db().columnExists(QStringLiteral("FAMILY"), QString::fromLatin1(c))) << c;
    EXPECT_FALSE(dbupgrade::FamilyTable(ctx));

    // The second half starts again from an older FAMILY with two columns. The step has to complete
    // it in place, because making the table anew would lose E1 and his number.
    run(QStringLiteral("DROP TABLE FAMILY"));
    textTable(QStringLiteral("FAMILY"), {QStringLiteral("EMP_CODE"), QStringLiteral("IC_PASSPORT_NUM")}, 20);
    run(QStringLiteral("INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM) VALUES ('E1', 'T1')"));
    EXPECT_TRUE(dbupgrade::FamilyTable(ctx));
    // RELATIONSHIP stands for the columns the two-column table lacked; the count after it shows
    // that adding them left the row as it was.
    EXPECT_TRUE(db().columnExists(QStringLiteral("FAMILY"), QStringLiteral("RELATIONSHIP")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAMILY WHERE EMP_CODE = 'E1' AND IC_PASSPORT_NUM = 'T1'")), 1);
    EXPECT_FALSE(dbupgrade::FamilyTable(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("FAMILY_TABLE")));
}

TEST_P(VersionStepsTest, MvpRemarkColumnsAddedOnce)
{
    if (db().tableExists(QStringLiteral("MVPTRX")))
        run(QStringLiteral("DROP TABLE MVPTRX"));
    run(QStringLiteral("CREATE TABLE MVPTRX (EMPCODE VARCHAR(12), PERIOD VARCHAR(6), CYCLE VARCHAR(1), AMOUNT DOUBLE PRECISION)"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::MvpRemarkColumns(ctx));
    const db::ColumnInfo* cmsg = column(QStringLiteral("MVPTRX"), QStringLiteral("CMSG"));
    ASSERT_NE(cmsg, nullptr);
    EXPECT_EQ(cmsg->type, 'C');
    EXPECT_EQ(cmsg->width, 60);
    ASSERT_NE(column(QStringLiteral("MVPTRX"), QStringLiteral("NMSG")), nullptr);
    // CMSG takes text and NMSG a number. 12.5 is exact in binary, so the equality in the final
    // count holds whether the column is a floating-point or a decimal one.
    run(QStringLiteral("INSERT INTO MVPTRX (EMPCODE, PERIOD, CYCLE, CMSG, NMSG) VALUES ('E1', '202604', 'E', 'Late claim', 12.5)"));
    EXPECT_FALSE(dbupgrade::MvpRemarkColumns(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MVPTRX WHERE CMSG = 'Late claim' AND NMSG = 12.5")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("MVPTRX_REMARK")));
}

// Pay items of a company from before the diem code and amount: the columns
// are added at the next logon, once, and the items keep their amounts.
TEST_P(VersionStepsTest, PayItemDiemColumnsAddedOnce)
{
    if (db().tableExists(QStringLiteral("P_DTRXAW")))
        run(QStringLiteral("DROP TABLE P_DTRXAW"));
    run(QStringLiteral("CREATE TABLE P_DTRXAW (PERIOD VARCHAR(6), CYCLE VARCHAR(1), EMPCODE VARCHAR(12), ALLW_DED_CODE VARCHAR(8), "
                       "NO INTEGER, AMOUNT NUMERIC(19,4))"));
    // This row exists before the columns do. Its 215.35 must read the same after the step, with
    // the new columns filled in beside it.
    run(QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES ('202604', 'E', 'E1', 'TRANS', 1, 215.35)"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::PayItemColumns(ctx));
    const db::ColumnInfo* code = column(QStringLiteral("P_DTRXAW"), QStringLiteral("DIEM_CODE"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->type, 'C');
    EXPECT_EQ(code->width, 8);
    ASSERT_NE(column(QStringLiteral("P_DTRXAW"), QStringLiteral("DIEM_AMT")), nullptr);
    ASSERT_NE(column(QStringLiteral("P_DTRXAW"), QStringLiteral("BASE_WAGE")), nullptr);
    // Writing to the new columns before the second run gives that run something to lose: the final
    // count finds the row only if the old amount and both new values are intact.
    run(QStringLiteral("UPDATE P_DTRXAW SET DIEM_CODE = 'MY', DIEM_AMT = 60.05 WHERE EMPCODE = 'E1'"));
    EXPECT_FALSE(dbupgrade::PayItemColumns(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM P_DTRXAW WHERE AMOUNT = 215.35 AND DIEM_CODE = 'MY' AND DIEM_AMT = 60.05")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("PAY_ITEM_COLUMNS")));
}

// A company from before the employee form's Transfer page gets the
// transfer table at the next logon, once; its rows survive the next one.
TEST_P(VersionStepsTest, TransferTableAddedOnce)
{
    if (db().tableExists(QStringLiteral("TRANSFER")))
        run(QStringLiteral("DROP TABLE TRANSFER"));
    // The table may have come with the fixture. Because it was dropped first, the true result
    // means that the step made it and not that it found it.
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::TransferTable(ctx));
    ASSERT_TRUE(db().tableExists(QStringLiteral("TRANSFER")));
    run(QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, DEPARTMENT) VALUES ('E1', '2026-04-01', 'D1')"));
    EXPECT_FALSE(dbupgrade::TransferTable(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TRANSFER WHERE DEPARTMENT = 'D1'")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("TRANSFER_TABLE")));
}

// A company from before the leave records were complete: the missing leave
// tables appear, an older EMPLEAVE gets its missing columns with its rows
// kept, and the paternity rule held in a date column becomes the letter
// "I"; the next logon finds nothing to do.
TEST_P(VersionStepsTest, LeaveRecordTablesCompleted)
{
    // Nine leave tables go, then LEAVESET and EMPLEAVE return in an older form. That gives the
    // step both of its jobs in one run: making the seven missing tables and completing the two
    // that exist.
    for (const char* t : {"LEAVESET", "EMPLEAVE", "LEAV_TRX", "TEMPLEAVE", "EMPLIEU", "LIEUTRX1", "LEAVE_LOG",
                          "MAP_LEAVE_CODE", "ALLOCATE"})
        if (db().tableExists(QString::fromLatin1(t)))
            run(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t));
    rawTable(QStringLiteral("LEAVESET"), {{QStringLiteral("PERIOD"), QStringLiteral("VARCHAR(4)")},
                                          {QStringLiteral("START_DATE"), QStringLiteral("DATE")},
                                          {QStringLiteral("PATERNITY_EXPIRY_DATE"), QStringLiteral("DATE")}});
    run(QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE) VALUES ('2024', '2024-01-01')"));
    rawTable(QStringLiteral("EMPLEAVE"), {{QStringLiteral("EMPCODE"), QStringLiteral("VARCHAR(12)")},
                                          {QStringLiteral("LEAVE_CODE"), QStringLiteral("VARCHAR(8)")},
                                          {QStringLiteral("START_DATE"), QStringLiteral("DATE")},
                                          {QStringLiteral("END_DATE"), QStringLiteral("DATE")},
                                          {QStringLiteral("DAY"), QStringLiteral("DOUBLE PRECISION")},
                                          {QStringLiteral("APRROVED"), QStringLiteral("VARCHAR(1)")}});
    run(QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED) "
                       "VALUES ('E1', 'ANNU', '2024-03-04', '2024-03-05', 2, 'Y')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::LeaveRecordTables(ctx));
    for (const char* t : {"LEAV_TRX", "TEMPLEAVE", "EMPLIEU", "LIEUTRX1", "LEAVE_LOG", "MAP_LEAVE_CODE", "ALLOCATE"})
        EXPECT_TRUE(db().tableExists(QString::fromLatin1(t))) << t;
    for (const char* c : {"ID", "AUTOINC", "STATUS", "TIMEIN", "EXPORTED", "MODIFIED_DATE", "MATE"})
        EXPECT_TRUE(db().columnExists(QStringLiteral("EMPLEAVE"), QString::fromLatin1(c))) << c;
    // The name stays but the type goes from DATE to one character, which the step has to manage
    // without losing the row for 2024. Code that reads this column gets a rule letter and no
    // longer a date.
    const db::ColumnInfo* rule = column(QStringLiteral("LEAVESET"), QStringLiteral("PATERNITY_EXPIRY_DATE"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->type, 'C');
    EXPECT_EQ(rule->width, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAVESET WHERE PATERNITY_EXPIRY_DATE = 'I' AND PERIOD = '2024'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE EMPCODE = 'E1' AND [DAY] = 2")), 1);
    // The new self-numbering column numbers new rows.
    run(QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE) VALUES ('E2', 'SICK')"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE EMPCODE = 'E2' AND AUTOINC > 0")), 1);
    run(QStringLiteral("UPDATE LEAVESET SET PATERNITY_EXPIRY_DATE = 'G'"));
    EXPECT_FALSE(dbupgrade::LeaveRecordTables(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEAVESET WHERE PATERNITY_EXPIRY_DATE = 'G'")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("LEAVE_RECORDS")));
}

// A company made before the leave applications' AUTOINC index was declared
// gets it at the next logon, once, on both engines; the lookups of an
// application by its AUTOINC alone (its update and reading back on saving,
// the mobile approvals, the breakdown's recount) then seek it instead of
// reading the whole table.
TEST_P(VersionStepsTest, LeaveApplicationIdentityIndexAddedOnce)
{
    leave::registerTables();
    // Index name and columns are taken from the declaration, so the test follows it when it
    // changes. The assert stops the test if the index is no longer declared, because the older
    // table built below would then not differ from the current one.
    const db::TableDef& declared = db::Catalogue::instance().get(QStringLiteral("EMPLEAVE"));
    const QString index = db::IdentityIndexDef(QStringLiteral("AUTOINC")).name;
    ASSERT_NE(declared.index(index), nullptr);
    // The declared indexes minus the one under test. The older table is otherwise the same as a
    // current one, so a later difference in the query plans comes from this index.
    QList<db::IndexDef> older;
    for (const db::IndexDef& ix : declared.indexes())
        if (ix.name != index)
            older.append(ix);
    if (db().tableExists(QStringLiteral("EMPLEAVE")))
        run(QStringLiteral("DROP TABLE EMPLEAVE"));
    db().createTable(db::TableDef(QStringLiteral("EMPLEAVE"), declared.columns(), older));
    // SQLite numbers the column through an index of that name: an older
    // company's table may have come without it all the same.
    run(QStringLiteral("DROP INDEX IF EXISTS EMPLEAVE_AIX_AUTOINC"));
    // AUTOINC numbers the rows from 1, so E0, E1 and E2 get 1, 2 and 3. The check near the end for
    // number 2 with E1 shows that neither the step nor the index rebuild renumbered them.
    for (int i = 0; i < 3; ++i)
        run(QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, [DAY]) VALUES ('E%1', 'ANNU', 1)").arg(i));
    ASSERT_TRUE(db().indexColumns(QStringLiteral("EMPLEAVE"), index).isEmpty());

    // One read and two updates that find an application by AUTOINC alone. They are explained
    // before and after the step, and the two sets of plans are compared by the index name in them.
    const QStringList lookups{
        QStringLiteral("SELECT * FROM EMPLEAVE WHERE AUTOINC = :A"),
        QStringLiteral("UPDATE EMPLEAVE SET [DAY] = :V WHERE AUTOINC = :A"),
        QStringLiteral("UPDATE EMPLEAVE SET CANCEL_FLAG = '', ZAX_MOBILE_APPROVED = '' WHERE AUTOINC = :A")};
    // PostgreSQL: with sequential scans priced out, the plan names the index
    // whenever there is one to use.
    if (isPg())
        db().execScript(QStringLiteral("SET enable_seqscan = off"));
    // Returns the plan of a statement as one text. Plain EXPLAIN does not execute the statement,
    // so the updates change no row. V is bound only where the statement has it, A in every case.
    // PostgreSQL gives the plan text in its first column and SQLite in its fourth, and upper case
    // makes the search independent of how the engine writes names.
    const auto plan = [&](const QString& sql) {
        db::Query q(db(), (isPg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql);
        if (sql.contains(QLatin1String(":V")))
            q.bind(QStringLiteral("V"), 2);
        q.bind(QStringLiteral("A"), 2);
        QString text;
        for (q.open(); !q.eof(); q.next())
            text += q.value(isPg() ? 0 : 3).asString() + QLatin1Char('\n');
        return text.toUpper();
    };
    // The name must be missing from the plans beforehand; otherwise finding it after the step
    // would prove nothing.
    for (const QString& sql : lookups)
        EXPECT_FALSE(plan(sql).contains(QLatin1String("EMPLEAVE_AIX_AUTOINC"))) << sql.toStdString();

    auto ctx = context();
    EXPECT_TRUE(dbupgrade::LeaveIdentityIndexes(ctx));
    EXPECT_EQ(db().indexColumns(QStringLiteral("EMPLEAVE"), index), QStringList{QStringLiteral("AUTOINC")});
    for (const QString& sql : lookups) {
        const QString p = plan(sql);
        EXPECT_TRUE(p.contains(QLatin1String("EMPLEAVE_AIX_AUTOINC"))) << sql.toStdString() << "\n" << p.toStdString();
        // SQLite writes SCAN when it reads a whole table and SEARCH when it goes through an index,
        // so the absence of SCAN shows a real lookup. PostgreSQL is left out here: its planner was
        // steered away from sequential scans above, so its plan shows that the index can be used,
        // not that it would be chosen for three rows.
        if (!isPg()) {
            EXPECT_FALSE(p.contains(QLatin1String("SCAN"))) << p.toStdString();
        }
    }
    // An index rebuild (company creation, the maintenance screen) drops the
    // table's indexes to build its tags again, but leaves this one.
    dbupgrade::ReindexTable(db(), QStringLiteral("EMPLEAVE"));
    EXPECT_TRUE(db().indexColumns(QStringLiteral("EMPLEAVE"), QStringLiteral("EMPCODE")).isEmpty());
    EXPECT_EQ(db().indexColumns(QStringLiteral("EMPLEAVE"), index), QStringList{QStringLiteral("AUTOINC")});
    // The planner setting holds for the session, so it is put back before the remaining statements
    // use the same connection.
    if (isPg())
        db().execScript(QStringLiteral("SET enable_seqscan = on"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLEAVE WHERE AUTOINC = 2 AND EMPCODE = 'E1'")), 1);
    EXPECT_FALSE(dbupgrade::LeaveIdentityIndexes(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("LEAVE_IDENTITY_INDEX")));
}

// A company gets the report fields and the time-clock fixed fields it
// ships with once: what it holds already stays, a second logon adds none.
TEST_P(VersionStepsTest, ShippedRowsAreAddedOnceBesideTheCompanysOwn)
{
    setup::registerTables();
    payengine::registerTables();
    // The tables are made from the registered definitions and not by hand, so they start empty and
    // with the full current layout. The two register calls therefore have to come before this
    // loop.
    for (const char* t : {"RTABLE", "TCLKDTL", "TRNNO"}) {
        if (db().tableExists(QLatin1String(t)))
            run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
        db().createTable(db::Catalogue::instance().get(QLatin1String(t)));
    }
    // The number 503 belongs to the shipped list too. The company's row takes that place, so the
    // total must equal the size of the list and not exceed it by one, and the heading must still
    // read Take Home.
    run(QStringLiteral("INSERT INTO RTABLE ([NO], HEADING, DATABASE1, FIELD) VALUES (503, 'Take Home', 'P_HTRX', 'NETT_WAGE')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::ShippedCompanyRows(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE")), setup::ShippedReportFields().size());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT HEADING FROM RTABLE WHERE [NO] = 503")).asString(),
              QStringLiteral("Take Home"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT HEADING FROM RTABLE WHERE [NO] = 2")).asString(),
              QStringLiteral("Employee Name"));
    // The fixed fields in line order: the employee code first.
    QStringList fixed;
    db::Query q(db(), QStringLiteral("SELECT ALLOW_DED_CODE, WIDTH FROM TCLKDTL WHERE CATEGORY = 'HD' ORDER BY CATEGORY, ID2"));
    for (q.open(); !q.eof(); q.next())
        fixed << q.text(QStringLiteral("ALLOW_DED_CODE")) + QLatin1Char(':') + q.text(QStringLiteral("WIDTH"));
    EXPECT_EQ(fixed, (QStringList{QStringLiteral("EMPCODE:12"), QStringLiteral("PAYDAY:8"), QStringLiteral("ANLV_CUR:8"),
                                  QStringLiteral("SICKLV_CUR:8")}));
    // Changes a shipped field the way a user might. A second run that compared contents instead of
    // presence would set the width back to 12 or add a fifth row; the next checks rule out both.
    run(QStringLiteral("UPDATE TCLKDTL SET WIDTH = 10 WHERE ALLOW_DED_CODE = 'EMPCODE'"));
    EXPECT_FALSE(dbupgrade::ShippedCompanyRows(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TCLKDTL")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT WIDTH FROM TCLKDTL WHERE ALLOW_DED_CODE = 'EMPCODE'")), 10);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE")), setup::ShippedReportFields().size());
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("SHIPPED_ROWS")));
}

// Older companies keep one NPVP item to a category and year under a
// unique key; the step builds it again without the unique option, once.
TEST_P(VersionStepsTest, NpvpKeyTakesSeveralItemsOfAYear)
{
    payengine::registerTables();
    if (db().tableExists(QStringLiteral("NPVP")))
        run(QStringLiteral("DROP TABLE NPVP"));
    db().createTable(db::Catalogue::instance().get(QStringLiteral("NPVP")));
    // The catalogue creates NPVP in its present form, so the older unique key is put on afterwards
    // under the tag PRIMARY. The assert below confirms that the test really starts from the old
    // state.
    dbupgrade::buildIndex(db(), QStringLiteral("NPVP"), QStringLiteral("PRIMARY"), QStringLiteral("CLASS_CODE;YEAR"), true, false);
    // Looks for the index by its full name, table and tag together, and gives false both for a
    // plain index and for none at all. The column check after the step is needed for that reason:
    // it shows that the index is still there and has lost only its unique option.
    const auto unique = [&] {
        for (const dbupgrade::IndexInfo& ix : dbupgrade::tableIndexes(db(), QStringLiteral("NPVP")))
            if (ix.name == QLatin1String("NPVP_PRIMARY"))
                return ix.unique;
        return false;
    };
    ASSERT_TRUE(unique());
    run(QStringLiteral("INSERT INTO NPVP (CLASS_CODE, [YEAR], ALLOW_CODE) VALUES ('EXEC', '1995', 'MVP1')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::NpvpItemsPerYear(ctx));
    EXPECT_FALSE(unique());
    EXPECT_EQ(db().indexColumns(QStringLiteral("NPVP"), QStringLiteral("PRIMARY")),
              (QStringList{QStringLiteral("CLASS_CODE"), QStringLiteral("YEAR")}));
    // Same class and year as the first row with another item code. The old key covered just those
    // two columns and would have refused it.
    run(QStringLiteral("INSERT INTO NPVP (CLASS_CODE, [YEAR], ALLOW_CODE) VALUES ('EXEC', '1995', 'NPVP2')"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NPVP WHERE CLASS_CODE = 'EXEC' AND [YEAR] = '1995'")), 2);
    EXPECT_FALSE(dbupgrade::NpvpItemsPerYear(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("NPVP_ITEMS")));
}

// Sealed e-payslip passwords and hashed history need wider columns; a
// stored password survives the widening, and the step runs once.
TEST_P(VersionStepsTest, SealedPasswordColumnsWidenedOnce)
{
    for (const char* t : {"PASSSAVE", "EMAIL_PASS"})
        if (db().tableExists(QString::fromLatin1(t)))
            run(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(t)));
    run(QStringLiteral("CREATE TABLE PASSSAVE (ID VARCHAR(12), PASSWORD VARCHAR(16), CHANGE_DATE TIMESTAMP)"));
    run(QStringLiteral("CREATE TABLE EMAIL_PASS (EMP_NO VARCHAR(12), PERIOD VARCHAR(6), E_PASS VARCHAR(12))"));
    run(QStringLiteral("INSERT INTO PASSSAVE (ID, PASSWORD) VALUES ('E1', 'S1234567D')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::SealedPasswordColumns(ctx));
    // The two columns start at widths 16 and 12 and must both end at 128, so one loop can check
    // them by table and column name.
    for (const auto& [t, c] : {std::pair{"PASSSAVE", "PASSWORD"}, std::pair{"EMAIL_PASS", "E_PASS"}}) {
        const db::ColumnInfo* info = column(QString::fromLatin1(t), QString::fromLatin1(c));
        ASSERT_NE(info, nullptr) << t;
        // SQLite keeps any length whatever the declared width.
        if (isPg()) {
            EXPECT_EQ(info->width, 128) << t;
        }
    }
    ASSERT_NE(column(QStringLiteral("PASSSAVE"), QStringLiteral("COMPANY")), nullptr);
    // The step widens the column and does not rewrite what it holds, so the stored text is found
    // by the same literal that was inserted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PASSSAVE WHERE PASSWORD = 'S1234567D'")), 1);
    EXPECT_FALSE(dbupgrade::SealedPasswordColumns(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("SEALED_PASSWORDS")));
}

// The payslip sort keeps "11" after the step and the payslip gap is there,
// on both engines; the stored sort survives, and the step runs once.
TEST_P(VersionStepsTest, PayslipSortWidenedAndGapAddedOnce)
{
    if (db().tableExists(QStringLiteral("PAYPARA1")))
        db().execScript(QStringLiteral("DROP TABLE PAYPARA1"));
    // Made through createTable() from a definition and not by raw SQL as the password tables
    // above. PAYSLIP_SORT is declared one character wide, and its new width is checked below on
    // both engines.
    db().createTable(db::TableDef(QStringLiteral("PAYPARA1"),
                                  QList<db::ColumnDef>{{"YEAR", 'C', 4}, {"PAYSLIP_SORT", 'C', 1}}, {}));
    run(QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], PAYSLIP_SORT) VALUES ('2026', '9')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::PayslipSortGapColumns(ctx));
    const db::ColumnInfo* sort = column(QStringLiteral("PAYPARA1"), QStringLiteral("PAYSLIP_SORT"));
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->width, 2);
    ASSERT_NE(column(QStringLiteral("PAYPARA1"), QStringLiteral("PAYSLIP_GAP")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE PAYSLIP_SORT = '9'")), 1);
    // The value 11 needs both characters. Storing it and finding it again shows the widening on
    // the data and not just in the column's description.
    run(QStringLiteral("UPDATE PAYPARA1 SET PAYSLIP_SORT = '11', PAYSLIP_GAP = 9"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE PAYSLIP_SORT = '11' AND PAYSLIP_GAP = 9")), 1);
    EXPECT_FALSE(dbupgrade::PayslipSortGapColumns(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("PAYSLIP_SORT_GAP")));
}

// An employee's formula codes take 8 characters after the step, on both
// engines (a cursor cuts text to the declared width); his values stay.
TEST_P(VersionStepsTest, FormulaCodeColumnsWidenedToEightOnce)
{
    if (db().tableExists(QStringLiteral("EMPLOYEE")))
        db().execScript(QStringLiteral("DROP TABLE EMPLOYEE"));
    // An older company's table, with the row numbers every table has.
    db().createTable(db::TableDef(QStringLiteral("EMPLOYEE"),
                                  QList<db::ColumnDef>{{"EMP_NO", 'C', 12}, {"DAYRATE_FMLR_CODE", 'C', 1},
                                                       {"NPLRATE_FMLR_CODE", 'C', 1}},
                                  {}));
    run(QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DAYRATE_FMLR_CODE, NPLRATE_FMLR_CODE) VALUES ('E1', 'A', 'B')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::FormulaCodeColumns(ctx));
    for (const char* c : {"DAYRATE_FMLR_CODE", "NPLRATE_FMLR_CODE"}) {
        const db::ColumnInfo* info = column(QStringLiteral("EMPLOYEE"), QString::fromLatin1(c));
        ASSERT_NE(info, nullptr) << c;
        // Both columns must reach eight. Checking just one would miss a step that stops after the
        // first column.
        EXPECT_EQ(info->width, 8) << c;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE WHERE DAYRATE_FMLR_CODE = 'A' AND NPLRATE_FMLR_CODE = 'B'")), 1);
    // DAYRATE8 has exactly eight characters, the longest code that fits, so a column widened to
    // less would cut or refuse it.
    run(QStringLiteral("UPDATE EMPLOYEE SET DAYRATE_FMLR_CODE = 'DAYRATE8'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE WHERE DAYRATE_FMLR_CODE = 'DAYRATE8'")), 1);
    EXPECT_FALSE(dbupgrade::FormulaCodeColumns(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("FORMULA_CODE_WIDTH")));
}

// A company whose 2026 rates an earlier build loaded pays the first- and
// second-year full-employer permanent residents above 55 at 2026's
// employer rates after the logon's chain; a current company is left alone.
TEST_P(VersionStepsTest, Cpf2026FullEmployerRatesPutRightOnce)
{
    auto ctx = context();
    if (db().tableExists(QStringLiteral("CPFNEW2")))
        run(QStringLiteral("DROP TABLE CPFNEW2"));
    // The step meets four states in turn: no table, a table with the current 2026 rates, one with
    // an outdated row, and the corrected table. It may act in the third alone, so it has to look
    // at the values and not merely at whether 2026 is loaded.
    EXPECT_FALSE(dbupgrade::CpfFullEmployerRates2026(ctx));
    createTables({"CPFNEW2"});
    newyear::LoadCpfRateTable(db(), 2026);
    EXPECT_FALSE(dbupgrade::CpfFullEmployerRates2026(ctx));
    // Puts the outdated rate into one row, as 15.5, as the fraction 0.155 and in the maximum of
    // 1240. After the step the rate is 16 and the maximum 1280; both maxima rest on one base,
    // since 8000 x 0.155 = 1240 and 8000 x 0.16 = 1280. The percent sign in two column names makes
    // the brackets necessary.
    run(QStringLiteral("UPDATE CPFNEW2 SET S5_ER_OW = 15.5, S5_AW_ER = 15.5, [S1_ER%] = 0.155, [S2_ER%] = 0.155, S5_MAXWAGE_ER = 1240 "
                       "WHERE [YEAR] = '2026' AND CPF_CAT = 'PR1_ER' AND CPF_AGE_TYPE = '2'"));
    EXPECT_TRUE(dbupgrade::CpfFullEmployerRates2026(ctx));
    EXPECT_EQ(money(QStringLiteral("SELECT S5_ER_OW FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'PR1_ER' AND CPF_AGE_TYPE = '2'")), m("16"));
    EXPECT_EQ(money(QStringLiteral("SELECT S5_MAXWAGE_ER FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'PR1_ER' AND CPF_AGE_TYPE = '2'")),
              m("1280"));
    EXPECT_FALSE(dbupgrade::CpfFullEmployerRates2026(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("CPF2026_FULL_EMPLOYER")));
}

// A company from before the bank-file lock gets the count and lock of its
// runs and the mail and PGP tables, once; its runs keep their rows.
TEST_P(VersionStepsTest, BankNoticeTablesAddedOnce)
{
    for (const char* table : {"CYCLE", "EMAILPROFILE", "PGPSETUP", "PGPBANKSETUP"})
        if (db().tableExists(QLatin1String(table)))
            run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    run(QStringLiteral("CREATE TABLE CYCLE (PERIOD VARCHAR(6), CYCLE VARCHAR(1), FLAG VARCHAR(1))"));
    run(QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE, FLAG) VALUES ('202604', 'E', 'Y')"));
    // PAYPARA may be present or not, and with or without PASSWORD. The two checks bring it to a
    // state where the column exists, 50 wide if it is added here, and the step has to take it to
    // 200.
    if (!db().tableExists(QStringLiteral("PAYPARA")))
        run(QStringLiteral("CREATE TABLE PAYPARA (OCBC_INBOUND VARCHAR(150))"));
    if (!db().columnExists(QStringLiteral("PAYPARA"), QStringLiteral("PASSWORD")))
        run(QStringLiteral("ALTER TABLE PAYPARA ADD PASSWORD VARCHAR(50)"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::BankNoticeTables(ctx));
    const db::ColumnInfo* runs = column(QStringLiteral("CYCLE"), QStringLiteral("RUN_CYCLE"));
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->type, 'I');
    const db::ColumnInfo* locked = column(QStringLiteral("CYCLE"), QStringLiteral("CYCLE_LOCKED"));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->width, 1);
    for (const char* table : {"EMAILPROFILE", "PGPSETUP", "PGPBANKSETUP"})
        EXPECT_TRUE(db().tableExists(QLatin1String(table))) << table;
    // Fills the new columns on the run that was there before the step. The last count looks for
    // its old FLAG together with both new values, so a lost row and a reset column would both
    // show.
    run(QStringLiteral("UPDATE CYCLE SET RUN_CYCLE = 1, CYCLE_LOCKED = 'Y'"));
    const db::ColumnInfo* password = column(QStringLiteral("PAYPARA"), QStringLiteral("PASSWORD"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->width, 200);
    EXPECT_FALSE(dbupgrade::BankNoticeTables(ctx));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CYCLE WHERE FLAG = 'Y' AND RUN_CYCLE = 1 AND CYCLE_LOCKED = 'Y'")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("BANKNOTICE")));
}

// PGPSETUP of a company from before the signed journal files gets the
// sender's pass phrase once; its row keeps its values and takes a phrase.
TEST_P(VersionStepsTest, PgpPassPhraseColumnAddedOnce)
{
    if (db().tableExists(QStringLiteral("PGPSETUP")))
        run(QStringLiteral("DROP TABLE PGPSETUP"));
    // An older PGPSETUP with four columns and none for the pass phrase. PARAMETER is left null in
    // the row, and the other three values are set before the step runs.
    run(QStringLiteral("CREATE TABLE PGPSETUP (PARAMETER VARCHAR(100), PGPEXEPATH VARCHAR(250), "
                       "CLIENTPUBLICKEYID VARCHAR(100), OUTPUTTO VARCHAR(250))"));
    run(QStringLiteral("INSERT INTO PGPSETUP (PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) VALUES ('/usr/bin/gpg', 'K1', '/tmp/o.pgp')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::PgpPassPhraseColumn(ctx));
    const db::ColumnInfo* phrase = column(QStringLiteral("PGPSETUP"), QStringLiteral("SENDERPASSPHRASE"));
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(phrase->type, 'C');
    EXPECT_EQ(phrase->width, 250);
    EXPECT_FALSE(dbupgrade::PgpPassPhraseColumn(ctx));
    run(QStringLiteral("UPDATE PGPSETUP SET SENDERPASSPHRASE = '$SB1$x'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGPSETUP WHERE PGPEXEPATH = '/usr/bin/gpg' AND "
                                   "CLIENTPUBLICKEYID = 'K1' AND SENDERPASSPHRASE = '$SB1$x'")), 1);
    // A company without the table is left to the step that makes it.
    run(QStringLiteral("DROP TABLE PGPSETUP"));
    // False, and still no table: this step adds a column to PGPSETUP but does not create it. The
    // BANKNOTICE step does that, as the test above shows.
    EXPECT_FALSE(dbupgrade::PgpPassPhraseColumn(ctx));
    EXPECT_FALSE(db().tableExists(QStringLiteral("PGPSETUP")));
    const QStringList steps = CompanyUpgradeChain().stepNames();
    // The order matters and not just membership: ahead of BANKNOTICE this step would find no
    // PGPSETUP in a company that lacks it and would do nothing. indexOf() gives -1 for an unknown
    // name, so an unregistered PGP_PASSPHRASE fails here too.
    EXPECT_GT(steps.indexOf(QStringLiteral("PGP_PASSPHRASE")), steps.indexOf(QStringLiteral("BANKNOTICE")));
}

// The journal work tables of an older company get the customer-rule and
// reference columns once, at the widths the journal writes, keeping their
// lines.
TEST_P(VersionStepsTest, JournalReferenceColumnsAddedOnce)
{
    for (const char* table : {"GLCOST", "GLCOST2"}) {
        if (db().tableExists(QLatin1String(table)))
            run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
        run(QStringLiteral("CREATE TABLE %1 (USERID VARCHAR(8), GLCODE VARCHAR(60), AMOUNT NUMERIC(18,4))").arg(QLatin1String(table)));
        run(QStringLiteral("INSERT INTO %1 (USERID, GLCODE, AMOUNT) VALUES ('U1', '5000', 12.34)").arg(QLatin1String(table)));
    }
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::JournalReferenceColumns(ctx));
    // The two tables do not get the same set. ITEMTEXT, ASSIGNMENT and ISSUE are expected in
    // GLCOST, COMPANY and TAXCODE in GLCOST2, and CPTID, DOC_DESC and REC_TYPE in both. A new
    // journal column needs its own line here with its exact width.
    const struct {
        const char *table, *column;
        int width;
    } expected[] = {{"GLCOST", "ITEMTEXT", 120}, {"GLCOST", "ASSIGNMENT", 30}, {"GLCOST", "ISSUE", 4},
                    {"GLCOST", "CPTID", 30},     {"GLCOST", "DOC_DESC", 100},  {"GLCOST", "REC_TYPE", 1},
                    {"GLCOST2", "CPTID", 30},    {"GLCOST2", "DOC_DESC", 100}, {"GLCOST2", "REC_TYPE", 1},
                    {"GLCOST2", "COMPANY", 10},  {"GLCOST2", "TAXCODE", 10}};
    for (const auto& e : expected) {
        const db::ColumnInfo* c = column(QLatin1String(e.table), QLatin1String(e.column));
        ASSERT_NE(c, nullptr) << e.table << "." << e.column;
        EXPECT_EQ(c->type, 'C') << e.table << "." << e.column;
        EXPECT_EQ(c->width, e.width) << e.table << "." << e.column;
    }
    EXPECT_FALSE(dbupgrade::JournalReferenceColumns(ctx));
    // ISSUE is filled to its four places with 0000. The column is text, so the zeros are kept and
    // the final count can ask for them.
    run(QStringLiteral("UPDATE GLCOST SET CPTID = 'S1001', DOC_DESC = 'LN-7 - Car loan', REC_TYPE = 'D', ISSUE = '0000'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GLCOST WHERE USERID = 'U1' AND GLCODE = '5000' AND AMOUNT = 12.34 "
                                   "AND CPTID = 'S1001' AND DOC_DESC = 'LN-7 - Car loan' AND ISSUE = '0000'")), 1);
    // With both tables gone the step returns false: it completes journal tables that exist and
    // does not make missing ones.
    for (const char* table : {"GLCOST", "GLCOST2"})
        run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    EXPECT_FALSE(dbupgrade::JournalReferenceColumns(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("GLCOST_REFERENCES")));
}

// A company from before the accounts' segments and formula gets them, its
// accounts and lines kept, once.
TEST_P(VersionStepsTest, GlAccountFormulaColumnsAddedOnce)
{
    for (const char* table : {"GLCODE", "GLLINE"})
        if (db().tableExists(QLatin1String(table)))
            run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    run(QStringLiteral("CREATE TABLE GLCODE (GLCODE VARCHAR(30), GLTYPE VARCHAR(1))"));
    run(QStringLiteral("CREATE TABLE GLLINE (DEBIT_CREDIT VARCHAR(1), LINE VARCHAR(10))"));
    run(QStringLiteral("INSERT INTO GLCODE (GLCODE, GLTYPE) VALUES ('6000', 'P')"));
    run(QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE) VALUES ('D', 'SAL')"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::GlAccountFormulaColumns(ctx));
    // Eight columns in all: six segments and the formula on the account, and ACTIVITY_CODE on the
    // line. The loop below names the table and column in its messages, so a failure can be traced
    // to one entry.
    const struct {
        const char *table, *column;
        int width;
    } expected[] = {{"GLCODE", "SEGMENT1", 30}, {"GLCODE", "SEGMENT2", 30}, {"GLCODE", "SEGMENT3", 30},
                    {"GLCODE", "SEGMENT4", 30}, {"GLCODE", "SEGMENT5", 30}, {"GLCODE", "SEGMENT6", 30},
                    {"GLCODE", "FORMULA", 250}, {"GLLINE", "ACTIVITY_CODE", 10}};
    for (const auto& e : expected) {
        const db::ColumnInfo* c = column(QLatin1String(e.table), QLatin1String(e.column));
        ASSERT_NE(c, nullptr) << e.table << "." << e.column;
        EXPECT_EQ(c->type, 'C') << e.table << "." << e.column;
        EXPECT_EQ(c->width, e.width) << e.table << "." << e.column;
    }
    EXPECT_FALSE(dbupgrade::GlAccountFormulaColumns(ctx));
    // In SQL a doubled quote inside a literal stands for a single one, so the stored formula reads
    // CATEGORY + '-' + LOCATION. The query that looks for it has to double them in the same way.
    run(QStringLiteral("UPDATE GLCODE SET FORMULA = 'CATEGORY + ''-'' + LOCATION', SEGMENT6 = 'ACSALA'"));
    run(QStringLiteral("UPDATE GLLINE SET ACTIVITY_CODE = 'A1020'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GLCODE WHERE GLCODE = '6000' AND GLTYPE = 'P' "
                                   "AND FORMULA = 'CATEGORY + ''-'' + LOCATION' AND SEGMENT6 = 'ACSALA'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GLLINE WHERE LINE = 'SAL' AND ACTIVITY_CODE = 'A1020'")), 1);
    for (const char* table : {"GLCODE", "GLLINE"})
        run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    // Missing GLCODE and GLLINE are neither an error nor work for this step, so a company without
    // these tables passes through the chain unchanged.
    EXPECT_FALSE(dbupgrade::GlAccountFormulaColumns(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("GLCODE_FORMULA")));
}

// The header codes, the allocated share's account and the pay item's
// analysis texts come to an older company's tables once, keeping its rows.
TEST_P(VersionStepsTest, JournalCustomerColumnsAddedOnce)
{
    for (const char* table : {"GLHEADER", "COSTCTR", "P_DTRXAW"}) {
        if (db().tableExists(QLatin1String(table)))
            run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
        // The three tables share one minimal layout, KEYCODE and AMOUNT, instead of their real
        // columns. The step may therefore not depend on other columns being there, and the row K1
        // with 12.34 must outlast it.
        run(QStringLiteral("CREATE TABLE %1 (KEYCODE VARCHAR(12), AMOUNT NUMERIC(18,4))").arg(QLatin1String(table)));
        run(QStringLiteral("INSERT INTO %1 (KEYCODE, AMOUNT) VALUES ('K1', 12.34)").arg(QLatin1String(table)));
    }
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::JournalCustomerColumns(ctx));
    // P_DTRXAW is also extended by the PAY_ITEM_COLUMNS step with other columns. The four expected
    // here are the journal texts alone, so this step has to work whether or not the other one has
    // run.
    const struct {
        const char *table, *column;
        int width;
    } expected[] = {{"GLHEADER", "CHAR3", 40},       {"GLHEADER", "CHAR4", 40},        {"COSTCTR", "GLCODE", 30},
                    {"COSTCTR", "DESCR", 60},        {"P_DTRXAW", "GL_DESC", 60},      {"P_DTRXAW", "PROJECT_CODE", 20},
                    {"P_DTRXAW", "COUNTRY_CODE", 8}, {"P_DTRXAW", "BIZ_DIVISION", 20}};
    for (const auto& e : expected) {
        const db::ColumnInfo* c = column(QLatin1String(e.table), QLatin1String(e.column));
        ASSERT_NE(c, nullptr) << e.table << "." << e.column;
        EXPECT_EQ(c->type, 'C') << e.table << "." << e.column;
        EXPECT_EQ(c->width, e.width) << e.table << "." << e.column;
    }
    EXPECT_FALSE(dbupgrade::JournalCustomerColumns(ctx));
    for (const char* table : {"GLHEADER", "COSTCTR", "P_DTRXAW"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KEYCODE = 'K1' AND AMOUNT = 12.34").arg(QLatin1String(table))), 1)
            << table;
    for (const char* table : {"GLHEADER", "COSTCTR", "P_DTRXAW"})
        run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    // The step looks at the tables one by one as they exist; with none of the three left it has
    // nothing to report.
    EXPECT_FALSE(dbupgrade::JournalCustomerColumns(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("GL_CUSTOMER_CODES")));
}

// An older company's pay records get the project journal's business type
// and run mark once, keeping their rows.
TEST_P(VersionStepsTest, PayRecordProjectColumnsAddedOnce)
{
    if (db().tableExists(QStringLiteral("P_HTRX")))
        run(QStringLiteral("DROP TABLE P_HTRX"));
    run(QStringLiteral("CREATE TABLE P_HTRX (PERIOD VARCHAR(6), CYCLE VARCHAR(1), EMPCODE VARCHAR(12), BASIC NUMERIC(18,4))"));
    run(QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202604', 'E', 'E1', 3000.25)"));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::PayRecordProjectColumns(ctx));
    // Pairs of a column name and its width. The name is a C string, so it can be passed on to the
    // lookup and printed as the label of a failed check.
    for (const auto& [name, width] : {std::pair{"BUZ_TYPE_NEW", 12}, std::pair{"TRELVO_CYCLE", 1}}) {
        const db::ColumnInfo* c = column(QStringLiteral("P_HTRX"), QLatin1String(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->type, 'C') << name;
        EXPECT_EQ(c->width, width) << name;
    }
    EXPECT_FALSE(dbupgrade::PayRecordProjectColumns(ctx));
    // Both marks are filled in after the second run has returned false. The count then asks for
    // them together with the BASIC of 3000.25 that was stored before the step.
    run(QStringLiteral("UPDATE P_HTRX SET TRELVO_CYCLE = '4', BUZ_TYPE_NEW = 'BT1'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = 'E1' AND BASIC = 3000.25 AND TRELVO_CYCLE = '4' "
                                   "AND BUZ_TYPE_NEW = 'BT1'")), 1);
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("P_HTRX_PROJECT_MARKS")));
}

// A company from before the bank export's work tables gets them once.
TEST_P(VersionStepsTest, BankRunTablesAddedOnce)
{
    for (const char* table : {"PAYPARA6", "BANKDBSGRP", "BANKLIST"})
        if (db().tableExists(QLatin1String(table)))
            run(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    auto ctx = context();
    EXPECT_TRUE(dbupgrade::BankRunTables(ctx));
    for (const char* table : {"PAYPARA6", "BANKDBSGRP", "BANKLIST"})
        EXPECT_TRUE(db().tableExists(QLatin1String(table))) << table;
    // Presence is the whole test for these work tables: once the three exist, the step has to
    // return false whether or not they hold rows.
    EXPECT_FALSE(dbupgrade::BankRunTables(ctx));
    EXPECT_TRUE(CompanyUpgradeChain().stepNames().contains(QStringLiteral("BANKRUN")));
}

// GoogleTest runs TEST_P bodies only for a suite that has been given parameters, so the tests
// above depend on this line. It has to stay inside the namespace where the fixture class is
// declared.
VELTO_DB_TEST_SUITE(VersionStepsTest);

} // namespace
} // namespace velto::test
