/*
 * Runs the setup rules against a real test database, through direct calls to the check functions
 * and through a RecordController wired to a cursor, a rules object and a ScriptedPrompt. Direct
 * calls are judged by the text of the velto::Error they throw. Controller calls are judged by
 * their return value, the last prompt text and the rows left behind in the data and audit tables.
 * SetupRules supplies the tables and row helpers, and AllowanceCodes builds on it for the
 * allowance tests. Tests seed rows with plain SQL first, then open or reload a cursor, since later
 * steps rely on the row order and counts found there.
 */
#include "setup_fixture.h"

#include "common/audit/audit.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/allowance_codes.h"
#include "setup/code_setup.h"
#include "setup/company_parameters.h"
#include "setup/copy_tables.h"
#include "setup/rate_tables.h"

using namespace velto;
using namespace velto::setup;
using ui::ScriptedPrompt;

namespace {

// Runs f and turns its outcome into a string, so a refusal and an acceptance can both be tested
// with one EXPECT_EQ. An empty result means nothing was thrown, which is how table rows with "" as
// their expected error pass. Only velto::Error is caught; another exception type escapes and fails
// the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const velto::Error& e) {
        return e.message();
    }
    return QString();
}

// Fixture for the setup tests, parameterised through the base class. It starts each test with the
// setup tables and one company row for 2024, and offers helpers that insert rows by SQL, past the
// rules under test.
class SetupRules : public test::SetupDbTest {
protected:
    void SetUp() override
    {
        SetupDbTest::SetUp();
        // EMPLEAVE and P_DTRXAW are not in this list. Tests that need them create them, and the
        // others run with those tables absent, which the usage checks have to tolerate.
        createTables({"PAYPARA1", "CODE", "CHECKCODE", "SETCODE", "ALLOWNCE", "RTABLE", "TRNNO", "PPARA_OT", "PPARA_SF",
                      "PPARA_RD", "PPARA_PR", "ADVANCE", "CUSTOM", "PAYPARA"});
        // The 2024 parameter row is what the allowance context, the gross setting and the
        // parameter year tests read or update later. CODE2 is left unset here, so the tax-gross
        // check stays quiet until a test sets it.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES ('2024', 'ACME')"));
    }
    // Inserts straight into CODE, so none of the checks run and a test can plant reserved or
    // clashing codes. FIL is 'B', the value the accepted rows of the check table use; 'X' is
    // refused there as a gender code.
    void addCode(const QString& category, const QString& code, const QString& desc = QStringLiteral("x"))
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], FIL) VALUES (:C, :K, :D, 'B')"),
                       {{"C", category}, {"K", code}, {"D", desc}});
    }
    // The code doubles as the description, because :C is bound once and used in both places.
    // Leaving trnno at 0 gives a row without a report column number of its own, enough for tests
    // that only look the code up.
    void addAllowance(const QString& year, const QString& code, qint64 trnno = 0)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, TRNNO) VALUES (:Y, :C, :C, 'N', :T)"),
                       {{"Y", year}, {"C", code}, {"T", trnno}});
    }
    // Pay records as the pay subsystem keeps them (the columns read here).
    void addPayDetail(const QString& period, const QString& code)
    {
        // Created on first use, so later calls in the same test only add rows. A test that makes
        // no call here runs with no pay table at all.
        if (!db().tableExists(QStringLiteral("P_DTRXAW")))
            db().createTable(db::TableDef(QStringLiteral("P_DTRXAW"),
                                          {{"PERIOD", 'C', 6}, {"CYCLE", 'C', 1}, {"EMPCODE", 'C', 12}, {"ALLW_DED_CODE", 'C', 8}, {"AMOUNT", '$'}},
                                          {db::IndexDef("ALLW1", "ALLW_DED_CODE")}));
        db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, 'E', 'E1', :C, 10)"),
                       {{"P", period}, {"C", code}});
    }
};

// ---- code tables ------------------------------------------------------------

TEST_P(SetupRules, CodeRowsAreChecked)
{
    // These rows are the lookup targets of the cases below: HOSP and ANNU as leave groups, S1 as a
    // leave scheme, FIN as the existing department that makes a second FIN a duplicate.
    addCode("LEA", "HOSP");
    addCode("LEA", "ANNU");
    addCode("LSC", "S1");
    addCode("DEP", "FIN");
    struct Case {
        const char* category;
        const char* code;
        const char* group;   // N1CLAIM
        const char* scheme;  // N2CLAIM
        const char* fil;
        double days;
        const char* error;
    };
    // The cases come in pairs that differ in one value, so each refusal has a near neighbour that
    // passes. An apostrophe is refused for DEP but accepted for HO1. SICK may belong to group HOSP
    // but not ANNU, while ANNU2 may belong to ANNU. NPL is refused with 1 day and accepted with 0.
    // MYLV grouped under itself gets its own message, not the one for an unknown group.
    const Case cases[] = {
        {"DEP", "O'NEIL", "", "", "B", 0, "' character is not allowed ! "},
        {"HO1", "O'NEIL", "", "", "B", 0, ""},
        {"DEP", "FIN", "", "", "B", 0, "Duplicate code FIN"},
        {"DEP", "", "", "", "B", 0, "Invalid blank code!"},
        {"LEA", "SICK", "HOSP", "", "B", 14, ""},
        {"LEA", "SICK", "ANNU", "", "B", 14, "Not applicable for the leave code!"},
        {"LEA", "ANNU2", "ANNU", "", "B", 14, ""},
        {"LEA", "MYLV", "MYLV", "", "B", 0, "Leave Group code must not same as leave Code!"},
        {"LEA", "MYLV", "NONE", "", "B", 0, "Invalid Leave Code !"},
        {"LEA", "MYLV", "", "S2", "B", 0, "Invalid Leave Scheme !"},
        {"LEA", "MYLV", "", "S1", "X", 0, "Invalid Gender Code!"},
        {"LEA", "NPL", "", "", "B", 1, "Entitle Days should not be grant to this Leave Code"},
        {"LEA", "NPL", "", "", "B", 0, ""},
        // Leave codes are 8 wide; departments 12 where the code column is.
        {"LEA", "LONGLEAV9", "", "", "B", 0, "Code LONGLEAV9 is longer than 8 characters!"},
        {"LEA", "LONGLEAV", "", "", "B", 0, ""},
        {"DEP", "DEPARTMENT12", "", "", "B", 0, ""},
        {"DEP", "DEPARTMENT123", "", "", "B", 0, "Code DEPARTMENT123 is longer than 12 characters!"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the cases share the same assertion line.
        SCOPED_TRACE(std::string(c.category) + " " + c.code + " " + c.group);
        db::Table t(db(), QStringLiteral("CODE"));
        t.open();
        t.append();
        t.setValue("CATEGORY", QLatin1String(c.category));
        t.setValue("CODE", QLatin1String(c.code));
        t.setValue("N1CLAIM", QLatin1String(c.group));
        t.setValue("N2CLAIM", QLatin1String(c.scheme));
        t.setValue("FIL", QLatin1String(c.fil));
        // DAY is a money column, so the plain double of the case is converted before it is set.
        t.setValue("DAY", Money::fromDouble(c.days));
        // The last argument tells the check that the row is new. The row is still unposted here,
        // so a duplicate such as FIN is found against the stored rows and not against itself.
        EXPECT_EQ(errorOf([&] { CheckCodeBeforePost(db(), QLatin1String(c.category), t, true); }), QLatin1String(c.error));
        // Drops the pending row. Without this an accepted case such as NPL would leave its values
        // behind in an open append.
        t.cancel();
    }
    // "ANNU" and "HOSP" take no leave group at all.
    db::Table t(db(), QStringLiteral("CODE"));
    // findKey below passes category and code as a two-part key, so the cursor has to be on this
    // index before it is opened.
    t.setIndex(QStringLiteral("CATEGORY"));
    t.open();
    ASSERT_TRUE(t.findKey({QStringLiteral("LEA"), QStringLiteral("ANNU")}));
    t.edit();
    t.setValue("N1CLAIM", QStringLiteral("HOSP"));
    // With false the row counts as an existing one, so ANNU is not reported as a duplicate of
    // itself and the check gets as far as the leave group.
    EXPECT_EQ(errorOf([&] { CheckCodeBeforePost(db(), QStringLiteral("LEA"), t, false); }), QStringLiteral("Not applicable for the leave code!"));
    // The group is cleared first so that the refusal below can only come from MAXBF; the group
    // error would otherwise hide it.
    t.setValue("N1CLAIM", QString());
    t.setValue("MAXBF", Money::fromUnits(5));
    EXPECT_EQ(errorOf([&] { CheckCodeBeforePost(db(), QStringLiteral("LEA"), t, false); }), QStringLiteral("Not applicable for Annual Leave!"));
    t.cancel();
    // The code must start with & or %. NPLD has neither and is refused, while &NPL passes. No
    // database is involved, so only the text is judged.
    EXPECT_EQ(errorOf([] { CheckLeaveDeductionCode(QStringLiteral("NPLD")); }), QStringLiteral("Please select code with prefix & or % character!"));
    EXPECT_EQ(errorOf([] { CheckLeaveDeductionCode(QStringLiteral("&NPL")); }), QString());
}

// Covers deletion twice: first by calling the check itself, then through the controller, where a
// refusal must leave the row in place and reach the user as a prompt.
TEST_P(SetupRules, CodeDeletionChecksUseAndAudits)
{
    addCode("LEA", "ANNU");
    addCode("LEA", "STUDY");
    addCode("LEA", "EXAM");
    // Only STUDY is put to use in this table. EXAM stays free, and ANNU is refused for being
    // reserved although no row here refers to it.
    db().createTable(db::TableDef(QStringLiteral("EMPLEAVE"), {{"EMPCODE", 'C', 12}, {"LEAVE_CODE", 'C', 8}}, {}));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE) VALUES ('E1', 'STUDY')"));

    EXPECT_EQ(errorOf([&] { CheckCodeBeforeDelete(db(), QStringLiteral("LEA"), QStringLiteral("ANNU")); }), QStringLiteral("Cannot delete reserved code !"));
    EXPECT_EQ(errorOf([&] { CheckCodeBeforeDelete(db(), QStringLiteral("LEA"), QStringLiteral("STUDY")); }),
              QStringLiteral("Code already existed in the Table : EMPLEAVE"));
    // The seeded places: EMPLEAVE and EMPLIEU (absent here, so unused).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHECKCODE WHERE CODE = 'LEA'")), 2);
    EXPECT_EQ(errorOf([&] { CheckCodeBeforeDelete(db(), QStringLiteral("LEA"), QStringLiteral("EXAM")); }), QString());
    // The count is unchanged after another check of the same category, so the seeding of CHECKCODE
    // does not add its rows a second time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHECKCODE WHERE CODE = 'LEA'")), 2);

    // A place named in the data is never put into the SQL unchecked.
    db::Query::run(db(), QStringLiteral("INSERT INTO CHECKCODE (CODE, TABLENAME, FIELDNAME) VALUES ('DEP', 'EMPLOYEE; DROP TABLE CODE', 'X')"));
    // The code asked about, FIN, does not exist in this test. The refusal comes from the table
    // name alone, which is reported with its field as TABLE.FIELD, and CODE is still there
    // afterwards.
    EXPECT_EQ(errorOf([&] { CheckCodeBeforeDelete(db(), QStringLiteral("DEP"), QStringLiteral("FIN")); }),
              QStringLiteral("Invalid table or field in CHECKCODE : EMPLOYEE; DROP TABLE CODE.X"));
    EXPECT_TRUE(db().tableExists(QStringLiteral("CODE")));

    // Through the form's controller: refused deletion keeps the row, an
    // allowed one goes with its audit rows.
    ScriptedPrompt prompt;
    db::Table cursor(db(), QStringLiteral("CODE"));
    cursor.setIndex(QStringLiteral("CATEGORY"));
    cursor.open();
    // The rules object is declared before the controller that is handed its address, so it
    // outlives the controller when the test ends.
    CodeRules rules(db(), QStringLiteral("LEA"), session_.userContext(), Variants::of(session_.customer), prompt);
    ui::RecordController c(db(), cursor, prompt, {ui::GridColumn("CODE", "Code", 10), ui::GridColumn("DESC", "Description", 40)});
    // The same value as lower and upper bound limits the grid to one category. The index on
    // CATEGORY set above supplies the leading key part.
    c.model().setRange({QStringLiteral("LEA")}, {QStringLiteral("LEA")});
    c.setRules(&rules);
    c.reload();
    // The three rows sort as ANNU, EXAM, STUDY, so row 1 is EXAM.
    ASSERT_EQ(c.rowCount(), 3);
    ASSERT_TRUE(c.gotoRow(1));   // EXAM, in code order
    ASSERT_EQ(cursor.text("CODE"), QStringLiteral("EXAM"));
    EXPECT_TRUE(c.remove());
    // With EXAM gone the rows are ANNU and STUDY, so the same row number now points at STUDY.
    ASSERT_TRUE(c.gotoRow(1));
    ASSERT_EQ(cursor.text("CODE"), QStringLiteral("STUDY"));
    EXPECT_FALSE(c.remove());
    EXPECT_EQ(prompt.last(), QStringLiteral("Code already existed in the Table : EMPLEAVE"));
    // ANNU and STUDY remain: the refused removal did not take the row away before the check spoke.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA'")), 2);
    // The audit row is identified by the code plus the field in brackets, with the deleted value
    // kept as OLD_VALUE.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'DELETE' AND FIELD_NAME = 'EXAM [CODE]' AND OLD_VALUE = 'EXAM'")), 1);
}

// Three small services: the guard on BIC codes still held in the bank table, the copying of
// medical codes into the GST category, and the seeding of SETCODE.
TEST_P(SetupRules, BicAndGstCodes)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH) VALUES ('7171', '001')"));
    EXPECT_EQ(errorOf([&] { CheckBicCodeDeletion(db(), QStringLiteral("7171")); }),
              QStringLiteral("Record exists in the Bank Code Table. Delete the BIC Code is not allowed!"));
    EXPECT_EQ(errorOf([&] { CheckBicCodeDeletion(db(), QStringLiteral("7339")); }), QString());

    addCode("MED", "DENT", "Dental");
    addCode("MED", "OPT", "Optical");
    addCode("GST", "DENT", "Old text");
    // DENT already exists under GST and gets its description replaced; OPT does not and is added.
    // The count of 2 below shows that DENT was updated in place and not inserted again.
    SyncGstCodes(db());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'GST' AND CODE = 'DENT'")).asString(), QStringLiteral("Dental"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'GST' AND CODE = 'OPT'")).asString(), QStringLiteral("Optical"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'GST'")), 2);

    EnsureSetCodeRows(db());
    // The second call must add nothing. With a plain insert the count below would be higher than
    // 2.
    EnsureSetCodeRows(db());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SETCODE")), 2);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT DESCRIPTION FROM SETCODE WHERE CODE = 'ILL'")).asString(), QStringLiteral("MEDICAL ILLNESS"));
}

// ---- allowance codes --------------------------------------------------------

class AllowanceCodes : public SetupRules {
protected:
    // Reads the context afresh on each call, so a test that changes PAYPARA1 sees the new setting
    // by calling it again. A context handed to a rules object earlier is a separate reading.
    AllowanceContext ctx() { return ReadAllowanceContext(db(), session_.PeriodYear, session_.customer); }
};

// Follows one allowance from append to rename. The post has to do several things together:
// normalise the code, take the next number, move the counter, add the report column and write the
// audit rows.
TEST_P(AllowanceCodes, ANewCodeGetsItsNumberAndReportColumn)
{
    // The row of 2023 holds number 41 and the counter agrees. The new row of 2024 has to get 42,
    // so numbering runs on across years and does not restart.
    addAllowance("2023", "OLD", 41);
    db::Query::run(db(), QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (41)"));
    ScriptedPrompt prompt;
    PayDetailUsage usage(db());
    AllowanceRules rules(db(), ctx(), usage, prompt, session_.userContext());
    db::Table cursor(db(), QStringLiteral("ALLOWNCE"));
    cursor.setIndex(QStringLiteral("YEAR"));
    cursor.open();
    ui::RecordController c(db(), cursor, prompt, {ui::GridColumn("ALLOW_CODE", "Code", 8), ui::GridColumn("DESC", "Description", 30)});
    // Restricts the grid to 2024, which leaves OLD outside it. The range also matches the YEAR the
    // appended row is expected to receive.
    c.model().setRange({QStringLiteral("2024")}, {QStringLiteral("2024")});
    c.setRules(&rules);
    c.reload();
    ASSERT_TRUE(c.append());
    // These values are present before anything is typed, so they come from the append itself and
    // not from the post.
    EXPECT_EQ(cursor.text("YEAR"), QStringLiteral("2024"));
    EXPECT_EQ(cursor.text("IS_FUND"), QStringLiteral("N"));
    EXPECT_EQ(cursor.text("IS_ACTIVE"), QStringLiteral("T"));
    // Typed in lower case; the query after the post finds it as TRANS, and the report column
    // carries TRANS as its field.
    cursor.setValue("ALLOW_CODE", QStringLiteral("trans"));
    cursor.setValue("DESC", QStringLiteral("Transport Allowance"));
    ASSERT_TRUE(c.post()) << prompt.texts().join('|').toStdString();
    // A clean post must be silent. The joined texts are streamed so that a failure shows what was
    // said.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();

    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM ALLOWNCE WHERE YEAR = '2024' AND ALLOW_CODE = 'TRANS'")).asInt(), 42);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM TRNNO")).asInt(), 42);
    db::Query r(db(), QStringLiteral("SELECT * FROM RTABLE"));
    r.open();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.integer("NO"), 42);
    EXPECT_EQ(r.text("HEADING"), QStringLiteral("Transport Allowance"));
    EXPECT_EQ(r.text("CODE"), QStringLiteral("AMOUNT"));
    EXPECT_EQ(r.text("DATABASE1"), QStringLiteral("ALLW"));
    EXPECT_EQ(r.text("FIELD"), QStringLiteral("TRANS"));
    EXPECT_EQ(r.integer("WIDTH"), 12);
    EXPECT_EQ(r.text("TYPE1"), QStringLiteral("N"));
    EXPECT_EQ(r.text("HIDE_WAGE"), QStringLiteral("T"));
    // There is no second row: one new allowance adds exactly one report column.
    EXPECT_FALSE(r.next());
    r.close();
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'NEW'")), 0);

    // A second code of the same text is refused; the counter does not move.
    ASSERT_TRUE(c.append());
    // The stored code is TRANS, so this matches only once case is ignored.
    cursor.setValue("ALLOW_CODE", QStringLiteral("Trans"));
    cursor.setValue("DESC", QStringLiteral("Again"));
    EXPECT_FALSE(c.post());
    EXPECT_EQ(prompt.last(), QStringLiteral("Duplicate Allowance Code found !"));
    c.cancel();
    // The refused post must not use up a number. Had it claimed one before the duplicate check,
    // the counter would stand at 43.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM TRNNO")).asInt(), 42);

    // Renaming renames the report column.
    ASSERT_TRUE(c.gotoRow(0));
    // Still row 0, since the refused append was cancelled and TRANS is the only row of 2024.
    ASSERT_TRUE(c.edit());
    cursor.setValue("DESC", QStringLiteral("Transport"));
    ASSERT_TRUE(c.post());
    // An edit keeps the number given at the first post. The report column is found by that number,
    // so a new one would leave the old heading orphaned.
    EXPECT_EQ(cursor.integer("TRNNO"), 42);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT HEADING FROM RTABLE WHERE NO = 42")).asString(), QStringLiteral("Transport"));
}

// Separates two outcomes of the allowance check: an error is thrown and stops the post, while a
// notice is returned as text and lets it go on.
TEST_P(AllowanceCodes, FlagsAreConsistent)
{
    struct Case {
        const char* code;
        const char* fund;
        int tax;
        const char* vol;
        const char* community;
        const char* gross;
        const char* nonPayroll;
        const char* grpFormula;
        const char* error;
        const char* notice;
    };
    // Cases that fill error are refused, those that fill notice pass with a remark, and those with
    // neither pass silently. BONUS with fund O draws a notice but with A does not. &NPL is refused
    // until a gross rate formula is given, here "2". TAXED draws its notice with tax 1 and none
    // with tax 12.
    const Case cases[] = {
        {"SDF", "O", 0, "T", "F", "", "", "", "SDF indicator = Yes is not allowed in the event of the CPF is subject to Ordinary or Additional wages!", ""},
        {"SDF", "A", 0, "T", "F", "", "", "", "SDF indicator = Yes is not allowed in the event of the CPF is subject to Ordinary or Additional wages!", ""},
        {"FUND", "A", 0, "F", "T", "", "", "", "Community Fund indicator = Yes is not allowed in the event of the CPF is subject to Ordinary or Additional wages!", ""},
        {"FUND", "N", 0, "T", "T", "", "", "", "", ""},
        {"BONUS", "O", 0, "F", "F", "", "", "", "", "Invalid CPF Fund Indicator, please select AW-CPF No Ceiling!"},
        {"BONUS", "A", 0, "F", "F", "", "", "", "", ""},
        {"&NPL", "N", 0, "F", "F", "", "", "", "Please define the Gross Pay Rate formula!", ""},
        {"&NPL", "N", 0, "F", "F", "", "", "2", "", ""},
        {"TAXED", "N", 1, "F", "F", "", "", "", "",
         "Code : TAXED\n\rCPF  : N\n\rTax  : 1\n\rSDF  : F\n\rMessage : The item configured as taxable without CPF contribution, SDL should be checked!"},
        {"TAXED", "N", 12, "F", "F", "", "", "", "", ""},
        {"NONPAY", "O", 0, "F", "F", "", "X", "", "", "The Non-payroll item is subject to CPF contribution."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.fund);
        db::Table t(db(), QStringLiteral("ALLOWNCE"));
        t.open();
        t.append();
        t.setValue("YEAR", QStringLiteral("2024"));
        t.setValue("ALLOW_CODE", QLatin1String(c.code));
        t.setValue("DESC", QStringLiteral("d"));
        t.setValue("IS_FUND", QLatin1String(c.fund));
        t.setValue("IS_TAX", c.tax);
        t.setValue("IS_VOL", QLatin1String(c.vol));
        t.setValue("IS_SICK_LV", QLatin1String(c.community));
        t.setValue("IS_GROSS", QLatin1String(c.gross));
        t.setValue("IS_ABSENT", QLatin1String(c.nonPayroll));
        t.setValue("IS_GROSS_RATEPAY", QLatin1String(c.grpFormula));
        // Declared inside the loop so it starts empty. When the check throws, the assignment does
        // not happen and the list stays empty, which is why error cases expect "" as their notice.
        QStringList notices;
        EXPECT_EQ(errorOf([&] { notices = CheckAllowanceBeforePost(db(), t, true, ctx()); }), QLatin1String(c.error));
        EXPECT_EQ(notices.join('|'), QLatin1String(c.notice));
        t.cancel();
    }
    // With the company's tax-gross setting a blank indicator is refused.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET CODE2 = '1'"));
    db::Table t(db(), QStringLiteral("ALLOWNCE"));
    t.open();
    t.append();
    t.setValue("YEAR", QStringLiteral("2024"));
    t.setValue("ALLOW_CODE", QStringLiteral("GW"));
    t.setValue("DESC", QStringLiteral("d"));
    t.setValue("IS_FUND", QStringLiteral("N"));
    // IS_GROSS has not been set on this row, and the setting makes that an error. In the cases
    // above the same blank was accepted.
    EXPECT_EQ(errorOf([&] { CheckAllowanceBeforePost(db(), t, true, ctx()); }), QStringLiteral("Tax Gross indicator must be YES or NO!"));
    // Fills the indicator so the check gets past it and reaches the clash between a non-payroll
    // item and the NPL flag.
    t.setValue("IS_GROSS", QStringLiteral("A"));
    t.setValue("IS_ABSENT", QStringLiteral("X"));
    t.setValue("IS_NPL", QStringLiteral("T"));
    EXPECT_EQ(errorOf([&] { CheckAllowanceBeforePost(db(), t, true, ctx()); }), QStringLiteral("NPL Check must be Blank for Non-payroll item!"));
    t.cancel();
    addAllowance("2024", "BACK");
    // The message names the referring field, not the code that was looked for. BACK exists for
    // 2024 and passes; NOPE does not.
    EXPECT_EQ(errorOf([&] { CheckAllowanceReference(db(), "2024", "BACK_ALLOW", "NOPE"); }), QStringLiteral("Undefined Code. Field Name : BACK_ALLOW"));
    EXPECT_EQ(errorOf([&] { CheckAllowanceReference(db(), "2024", "BACK_ALLOW", "BACK"); }), QString());
}

// Three fates for a code: refused while this year's pay records use it, deleted with its report
// column kept when only older records do, and deleted together with the column when nothing does.
TEST_P(AllowanceCodes, DeletionFollowsThePayRecords)
{
    addAllowance("2024", "USED", 1);
    addAllowance("2024", "OLDONE", 2);
    addAllowance("2024", "FREE", 3);
    addAllowance("2024", "COMC", 4);
    // Numbers 1 to 4 match the trnno values given above, which is how a deletion finds the column
    // that belongs to its allowance.
    for (int no = 1; no <= 4; ++no) AddAllowanceReportColumn(db(), no, QStringLiteral("C%1").arg(no), QStringLiteral("H"));
    // PERIOD starts with the year. 202403 falls in the year being set up and blocks USED, while
    // 201905 lies before it and does not block OLDONE.
    addPayDetail("202403", "USED");
    addPayDetail("201905", "OLDONE");

    ScriptedPrompt prompt;
    PayDetailUsage usage(db());
    AllowanceRules rules(db(), ctx(), usage, prompt, session_.userContext());
    db::Table cursor(db(), QStringLiteral("ALLOWNCE"));
    cursor.setIndex(QStringLiteral("YEAR"));
    cursor.open();
    ui::RecordController c(db(), cursor, prompt, {ui::GridColumn("ALLOW_CODE", "Code", 8)});
    c.model().setRange({QStringLiteral("2024")}, {QStringLiteral("2024")});
    c.setRules(&rules);
    c.reload();
    // Looks the code up by walking the grid from the top on each call, because earlier removals
    // shift the row numbers. A code that is not found is recorded as a test failure, so the false
    // it returns cannot pass for a refusal.
    auto removeCode = [&](const QString& code) {
        for (int i = 0; i < c.rowCount(); ++i) {
            c.gotoRow(i);
            if (cursor.text("ALLOW_CODE") == code) return c.remove();
        }
        ADD_FAILURE() << code.toStdString();
        return false;
    };
    EXPECT_FALSE(removeCode("USED"));
    EXPECT_EQ(prompt.last(), QStringLiteral("Sorry !,Allowance code existed in Transaction"));
    // COMC has no pay records, so only its being reserved can explain the refusal.
    EXPECT_FALSE(removeCode("COMC"));
    EXPECT_EQ(prompt.last(), QStringLiteral("Sorry, delete reserved code not allowed !"));
    EXPECT_TRUE(removeCode("OLDONE"));
    EXPECT_TRUE(removeCode("FREE"));
    // USED and COMC are left, the two that were refused.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE")), 2);
    // The older history keeps its report column; the unused code's goes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE WHERE NO = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE WHERE NO = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE WHERE NO = 1")), 1);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'DELETE' AND OLD_VALUE = 'FREE'")), 0);

    // Without the delete right nothing goes.
    denyRight(QStringLiteral("AllowanceDeductionTable1"), "DELETE_MODE");
    addAllowance("2024", "MORE", 5);
    // MORE was inserted by SQL behind the controller, so the grid has to be read again before the
    // row can be found.
    c.reload();
    EXPECT_FALSE(removeCode("MORE"));
    EXPECT_EQ(prompt.last(), QStringLiteral("Allowance Delete Access Denied!"));
}

// Numbering works in two steps, peek and then claim, and the claim reports whether it won. A post
// that loses the claim must not use the number it peeked.
TEST_P(AllowanceCodes, ANumberTakenMeanwhileIsNotHandedOutTwice)
{
    // The counter table is still empty, which counts as nothing used, so numbering starts at 1.
    // Peeking itself takes nothing.
    EXPECT_EQ(PeekNextReportColumn(db()), 1);
    EXPECT_TRUE(ClaimReportColumn(db(), 1));
    EXPECT_EQ(PeekNextReportColumn(db()), 2);
    // Another user claimed 2 after this post peeked it.
    EXPECT_TRUE(ClaimReportColumn(db(), 2));
    // The counter already stands at 2, so claiming 2 again returns false and leaves it there.
    EXPECT_FALSE(ClaimReportColumn(db(), 2));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM TRNNO")).asInt(), 2);
    // Later claims update the single counter row. A second row would make the plain SELECT of the
    // counter ambiguous.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TRNNO")), 1);
}

TEST_P(AllowanceCodes, CompanyGrossSettingIsAudited)
{
    // Writes the setting to the row of the given year. The audit row names the field
    // GROSS_INDICATOR although the column is CODE2, so a search of the audit by column name would
    // miss it.
    SetCompanyGrossSetting(session_.database(), session_.userContext(), QStringLiteral("2024"), QStringLiteral("1"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CODE2 FROM PAYPARA1")).asString(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE FIELD_NAME = 'GROSS_INDICATOR' AND NEW_VALUE = '1' AND OPERATION = 'CHANGE'")), 1);
    // Confirms that the context reads back the same value that was written.
    EXPECT_EQ(ctx().grossSetting, QStringLiteral("1"));
}

// ---- company parameters and rate tables ---------------------------------------

TEST_P(SetupRules, CompanyParameterChecks)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH) VALUES ('7171', '001')"));
    // The first argument is the year of the row and the second the login year. The message quotes
    // the row's year.
    EXPECT_EQ(errorOf([] { CheckParameterYear("2023", "2024"); }), QStringLiteral("Invalid Year 2023 Unable to post the record!"));
    EXPECT_EQ(errorOf([] { CheckParameterYear("2024", "2024"); }), QString());
    // Digits, capitals and spaces pass, and so does an empty number. A hyphen, a slash or lower
    // case letters are refused, so input is not converted to upper case here.
    const std::pair<const char*, bool> accounts[] = {{"T08LL1234A", true}, {"200 1234 X", true}, {"", true},
                                                     {"200-1234", false}, {"t08ll1234a", false}, {"A/B", false}};
    for (const auto& [no, ok] : accounts)
        EXPECT_EQ(errorOf([&] { CheckCpfAccountNo(QLatin1String(no)); }),
                  ok ? QString() : QStringLiteral("CPF Account No. only accept 0-9 / A-Z / SPACE !"))
            << no;
    // Bank 9999 is accepted with a branch that is not in the table, and so is a fully blank pair.
    // Otherwise bank and branch must exist together: 7171 with 002 fails, and so does branch 001
    // without a bank.
    EXPECT_TRUE(IsValidCompanyBank(db(), "9999", "ANY"));
    EXPECT_TRUE(IsValidCompanyBank(db(), "", ""));
    EXPECT_TRUE(IsValidCompanyBank(db(), "7171", "001"));
    EXPECT_FALSE(IsValidCompanyBank(db(), "7171", "002"));
    EXPECT_FALSE(IsValidCompanyBank(db(), "", "001"));
    // Formula 5 keeps the day count of 26, and formula 1 resets it to 0.
    EXPECT_EQ(ProrateDaysAfterFormula("5", 26), 26);
    EXPECT_EQ(ProrateDaysAfterFormula("1", 26), 0);
    EXPECT_EQ(errorOf([] { CheckChildCareMethod("X"); }), QStringLiteral("Undefined Child Care method [CHILDCARE_MTH]!"));
    EXPECT_EQ(errorOf([] { CheckChildCareMethod("M"); }), QString());
    EXPECT_EQ(SchemeCaptionsFor("3").max, QStringLiteral("PMBS%"));
    EXPECT_EQ(SchemeCaptionsFor("1").account, QStringLiteral("MSO A/C#"));

    // A PAYPARA1 row of another year is refused through the controller;
    // the login year's posts with one audit row per changed field.
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR) VALUES ('2023')"));
    // Returns true for 2024, whose row exists, and false for 2026, which has none. For the
    // existing row it also fills in CODE12, checked just below.
    EXPECT_TRUE(PrepareParameterYear(db(), "2024"));
    EXPECT_FALSE(PrepareParameterYear(db(), "2026"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CODE12 FROM PAYPARA1 WHERE YEAR = '2024'")).asString(), QStringLiteral("2"));
    ScriptedPrompt prompt;
    PayPara1Rules rules(db(), QStringLiteral("2024"), session_.userContext());
    db::Table cursor(db(), QStringLiteral("PAYPARA1"));
    cursor.setIndex(QStringLiteral("YEAR"));
    cursor.open();
    ui::RecordController c(db(), cursor, prompt, {ui::GridColumn("YEAR", "Year", 4)});
    c.setRules(&rules);
    c.reload();
    ASSERT_TRUE(c.gotoRow(0));
    // In YEAR order the 2023 row comes first, which makes the login year's row number 1 further
    // down.
    ASSERT_EQ(cursor.text("YEAR"), QStringLiteral("2023"));
    ASSERT_TRUE(c.edit());
    cursor.setValue("COMPANY", QStringLiteral("OLD"));
    EXPECT_FALSE(c.post());
    EXPECT_EQ(prompt.last(), QStringLiteral("Invalid Year 2023 Unable to post the record!"));
    c.cancel();
    ASSERT_TRUE(c.gotoRow(1));
    ASSERT_TRUE(c.edit());
    cursor.setValue("CFUND_NO", QStringLiteral("200-1"));
    // The hyphen in the account number is refused, and the row stays in edit. The next lines
    // correct the same record without calling edit again.
    EXPECT_FALSE(c.post());
    cursor.setValue("CFUND_NO", QStringLiteral("2001"));
    // Bank 9999 lets the unknown branch ZZ through, the same exception tested directly above.
    cursor.setValue("CBANK_CODE", QStringLiteral("9999"));
    cursor.setValue("CBANK_BRANCH", QStringLiteral("ZZ"));
    ASSERT_TRUE(c.post()) << prompt.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'CHANGE' AND NEW_VALUE = '2001'")), 1);
    // The value typed into the 2023 row was dropped by cancel and did not reach the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE YEAR = '2023' AND COMPANY = 'OLD'")), 0);
}

TEST_P(SetupRules, RateTablesRenameReportColumnsAndCheckCodes)
{
    // One report column for each of hours, rate and amount. FIELD '2' is what ties them to
    // overtime type 2 in the rename below.
    for (const char* code : {"OTHRS", "OTRATE", "OTAMT"})
        db::Query::run(db(), QStringLiteral("INSERT INTO RTABLE (NO, DATABASE1, FIELD, CODE, HEADING) VALUES (1, 'P_DTRXOT', '2', :C, 'x')"), {{"C", QLatin1String(code)}});
    EXPECT_TRUE(RenameOvertimeColumns(db(), 2, QStringLiteral("OT2.0")));
    // The heading is the new name plus a suffix that ends in a space, so "OT2.0" becomes "OT2.0
    // HOUR ". The trailing space is part of the stored text and of the comparison.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT HEADING FROM RTABLE WHERE CODE = 'OTHRS'")).asString(), QStringLiteral("OT2.0 HOUR "));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT HEADING FROM RTABLE WHERE CODE = 'OTAMT'")).asString(), QStringLiteral("OT2.0 AMOUNT "));
    // No report columns exist for type 3, so the rename reports false and does not throw.
    EXPECT_FALSE(RenameOvertimeColumns(db(), 3, QStringLiteral("OT3")));

    // Through the rules: a missing heading row is reported and the post goes on.
    ScriptedPrompt prompt;
    RateTableRules rules(db(), QStringLiteral("PPARA_OT"), QStringLiteral("2024"), prompt, session_.userContext());
    db::Table cursor(db(), QStringLiteral("PPARA_OT"));
    cursor.setIndex(QStringLiteral("YEAR"));
    cursor.open();
    ui::RecordController c(db(), cursor, prompt, {ui::GridColumn("OT_DESC", "Description", 10)});
    c.setRules(&rules);
    c.reload();
    ASSERT_TRUE(c.append());
    // Type 3 is used because it has no heading rows. The group OT30 is refused first, and clearing
    // it lets the post through to the rename.
    cursor.setValue("OTTYPE", 3);
    cursor.setValue("OT_DESC", QStringLiteral("OT3"));
    cursor.setValue("OTGROUP", QStringLiteral("OT30"));
    EXPECT_FALSE(c.post());
    EXPECT_EQ(prompt.last(), QStringLiteral("Invalid OT GROUP code!. Please enter value eg OT10/OT15/OT20"));
    cursor.setValue("OTGROUP", QString());
    ASSERT_TRUE(c.post());
    // This prompt appears although the post succeeded, so the missing template is a remark and not
    // a refusal. The count below confirms the row was written.
    EXPECT_EQ(prompt.last(), QStringLiteral("Unable to locate the OTHRS Template!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PPARA_OT WHERE YEAR = '2024' AND OTTYPE = 3")), 1);

    addAllowance("2024", "TRANS");
    // %RATE is a real allowance here, so its refusal comes from the prefix. MEAL has no prefix but
    // is not in the table and gets the other message.
    addAllowance("2024", "%RATE");
    EXPECT_EQ(errorOf([&] { CheckProrateCode(db(), "2024", "%RATE"); }),
              QStringLiteral("Invalid Code Selection, Please use code without prefix % or & sign code!"));
    EXPECT_EQ(errorOf([&] { CheckProrateCode(db(), "2024", "MEAL"); }), QStringLiteral("Invalid Allowance code !"));
    EXPECT_EQ(errorOf([&] { CheckProrateCode(db(), "2024", "TRANS"); }), QString());
    db::Table pr(db(), QStringLiteral("PPARA_PR"));
    pr.open();
    pr.append();
    // SICK is refused in OTH3 but accepted in OTH6, so the reserved leave codes are not barred
    // from every OTH column.
    pr.setValue("OTH3", QStringLiteral("SICK"));
    EXPECT_EQ(errorOf([&] { CheckProrateOtherLeaves(pr); }), QStringLiteral("NPL/ABSENT/SICK/ANNU/NSP leave code not allowed for other leave setup"));
    pr.setValue("OTH3", QString());
    pr.setValue("OTH6", QStringLiteral("SICK"));
    EXPECT_EQ(errorOf([&] { CheckProrateOtherLeaves(pr); }), QString());
    pr.cancel();
    // The template has a space after BEGIN and an empty line before END; the comparison is exact.
    EXPECT_EQ(NewFormulaText(), QStringLiteral("BEGIN \n\nEND"));

    db::Table rd(db(), QStringLiteral("PPARA_RD"));
    rd.open();
    rd.append();
    // The two fields are spoiled one at a time, so each message can be traced to its own field.
    // RESTDAY_FUND is corrected to A before the rate type is broken.
    rd.setValue("RESTDAY_FUND", QStringLiteral("X"));
    rd.setValue("RESTDAY_SALARY_TYPE", QStringLiteral("G"));
    EXPECT_EQ(errorOf([&] { CheckRestDay(rd); }), QStringLiteral("Invalid Restday CPF Indicator!"));
    rd.setValue("RESTDAY_FUND", QStringLiteral("A"));
    rd.setValue("RESTDAY_SALARY_TYPE", QStringLiteral("X"));
    EXPECT_EQ(errorOf([&] { CheckRestDay(rd); }), QStringLiteral("Invalid Restday RateType Indicator!"));
    rd.cancel();
}

// ---- copy from another company ------------------------------------------------

TEST_P(SetupRules, CopyingSetupFromAnotherCompany)
{
    // A second database with the same test parameter stands in for the other company. It gets only
    // the three tables created next, so the counter in the target cannot be copied from a TRNNO
    // row set up here.
    std::unique_ptr<db::Database> source = test::openTestDatabase(GetParam());
    for (const char* t : {"ALLOWNCE", "CODE", "RTABLE"}) source->createTable(db::Catalogue::instance().get(QLatin1String(t)));
    db::Query::run(*source, QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], TRNNO, AMOUNT) VALUES ('2024', 'SRC', 'Source', 90, 12.34)"));
    db::Query::run(*source, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'SRC', 'Source')"));
    db::Query::run(*source, QStringLiteral("INSERT INTO RTABLE (NO, HEADING) VALUES (90, 'Source')"));
    // The target starts with its own allowance and department, both named MINE, and a counter of
    // 5, so replaced, kept and untouched data can be told apart.
    addAllowance("2024", "MINE", 5);
    addCode("DEP", "MINE");
    db::Query::run(db(), QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (5)"));
    // A short fingerprint of the target. MINE sorts before SRC, so MAX changes from MINE to SRC as
    // soon as a source row arrives in either table, and the counter shows renumbering.
    auto state = [&] {
        return QStringList{db::Query::scalar(db(), QStringLiteral("SELECT MAX(ALLOW_CODE) FROM ALLOWNCE")).asString(),
                           db::Query::scalar(db(), QStringLiteral("SELECT MAX(CODE) FROM CODE")).asString(),
                           db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM TRNNO")).asString()};
    };
    const QStringList before = state();
    auto copy = [&](const CopyTablesChoice& choice) {
        CopySetupTables(*source, db(), session_.auditTables().TableAuditHD, session_.userContext(),
                        session_.periodContext(), choice);
    };

    // With the default choice neither table is selected, so the call must leave the data alone and
    // write no audit row either.
    copy(CopyTablesChoice{});
    EXPECT_EQ(state(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AUDITDET")), 0);

    // A source without the report columns fails: nothing of the target changes.
    source->dropTable(QStringLiteral("RTABLE"));
    // Both tables are selected and the failure comes from the missing RTABLE. The unchanged
    // fingerprint shows that nothing already copied was kept, so the copy has to succeed or fail
    // as a whole.
    EXPECT_THROW(copy(CopyTablesChoice{true, true}), velto::Error);
    EXPECT_EQ(state(), before);
    source->createTable(db::Catalogue::instance().get(QStringLiteral("RTABLE")));
    // Dropping the table also lost its row, so column 90 is inserted again before the copy that
    // should succeed.
    db::Query::run(*source, QStringLiteral("INSERT INTO RTABLE (NO, HEADING) VALUES (90, 'Source')"));

    // Copies the allowances only. The target's own allowance is replaced, not merged, which leaves
    // SRC as the single row, while department MINE stays.
    copy(CopyTablesChoice{true, false});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE")), 1);
    // The amount arrives as exactly 1234 cents, so 12.34 is not altered by rounding on its way
    // between the databases.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AMOUNT FROM ALLOWNCE WHERE ALLOW_CODE = 'SRC'")).asMoney(), Money::fromCents(1234));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CODE = 'MINE'")), 1);
    // The counter follows the copied numbers from 5 up to 90. Left at 5, it would in time hand out
    // numbers that copied allowances already hold.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT TRNNO FROM TRNNO")).asInt(), 90);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Copy Table : ALLOWNCE'")), 1);
    // Taking a number continues after the copied ones: 90 gives 91.
    EXPECT_EQ(TakeNextReportColumn(db()), 91);
    test::closeTestDatabase(source);
}

// The SetupRules tests further down belong to this same suite, so they need no second line of this
// kind. AllowanceCodes is a suite of its own and is listed separately although it derives from
// SetupRules.
VELTO_DB_TEST_SUITE(SetupRules);
VELTO_DB_TEST_SUITE(AllowanceCodes);

} // namespace

namespace {

// ---- code grid columns by category and customer ----------------------------------

QString columnsText(const QList<ui::GridColumn>& cols)
{
    QStringList out;
    for (const ui::GridColumn& c : cols) out << QStringLiteral("%1 %2 %3").arg(c.field).arg(c.width).arg(c.title);
    return out.join(QStringLiteral(" | "));
}

// Checks the grid layout for a category under different customer settings. Order, width and title
// all count, so a moved column fails as surely as a missing one.
TEST_P(SetupRules, CodeColumnsFollowTheCategoryAndTheCustomersSettings)
{
    struct Case {
        // The settings are changed by a function, so a case states only what differs from the
        // defaults.
        const char* category;
        std::function<void(CodeColumnSettings&)> set;
        const char* want;   // the columns after Code and Description (or the whole grid where noted)
    };
    const auto none = [](CodeColumnSettings&) {};
    // The description column gives up width as columns are added: for DEP it is 45 by default, 40
    // with the payroll mappings and 30 for one customer profile. The same profile can act
    // differently by category, as the DEP and OCU cases with an equal customId1 show. IOC places
    // its extra column before the description.
    const QList<Case> cases{
        {"DEP", none, "CODE 10 Code | DESC 45 Description | MAPCODE 20 Map Code"},
        {"DEP", [](CodeColumnSettings& s) { s.payrollMapping = QStringLiteral("DORVEK"); },
         "CODE 10 Code | DESC 40 Description | MAPCODE 20 Map Code | N1CLAIM 10 Account Type | N2CLAIM 20 Project Code"},
        {"DEP", [](CodeColumnSettings& s) { s.payrollMapping = QStringLiteral("DERVO"); },
         "CODE 10 Code | DESC 40 Description | MAPCODE 10 Map Code"},
        {"DEP", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customerId = QStringLiteral("TOVRAIN")}); },
         "CODE 10 Code | DESC 30 Description | MAPCODE 8 MAPCODE | LONG_DESC 8 CORP CODE"},
        {"DEP", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customId1 = QStringLiteral("NOLTRIX")}); },
         "CODE 10 Code | DESC 45 Description | MAPCODE 10 Map Code1 | N1CLAIM 10 Map Code2"},
        {"OCU", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customId1 = QStringLiteral("NOLTRIX")}); },
         "CODE 10 Code | DESC 45 Description | DAY 20 RATE | LEVEL 5 Level | MAPCODE 20 Map Code"},
        {"CST", [](CodeColumnSettings& s) { s.payrollGl = QStringLiteral("ZARVO"); },
         "CODE 10 Code | DESC 30 Description | MAPCODE 20 Order Number | N1CLAIM 20 Business Area"},
        {"CST", [](CodeColumnSettings& s) { s.glMapping = QStringLiteral("NEH"); },
         "CODE 10 Code | DESC 40 Description | MAPCODE 10 Map Code | LONG_DESC 40 Map Description"},
        // The first matching rule wins: the PAYROLL mapping before the GL one.
        {"CST", [](CodeColumnSettings& s) { s.payrollMapping = QStringLiteral("QH"); s.glMapping = QStringLiteral("NEH"); },
         "CODE 10 Code | DESC 40 Description | N1CLAIM 10 Map Code1 | N2CLAIM 10 Map Code2"},
        {"COM", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customId2 = QStringLiteral("MOXU")}); },
         "CODE 10 Code | DESC 40 Description | MAPCODE 8 Paying~ Code | N1CLAIM 8 Charging~ Code | N2CLAIM 8 Profit~Centre"},
        {"MED", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customId4 = QStringLiteral("FLEXI")}); },
         "CODE 10 Code | DESC 40 Description | MAPFIELD 15 Allow Code | APY_MSG 30 Benefit In Kind | MAPCODE 15 Parameter | "
         "SATNUM 10 METHOD1 | URGENTDY 10 METHOD2"},
        {"PRV", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customId1 = QStringLiteral("PELSUND")}); },
         "CODE 10 Code | DESC 40 Description | MAPCODE 8 LEVEL | N1CLAIM 8 SCHEME"},
        {"LSC", [](CodeColumnSettings& s) { s.anniversaryLeave = true; },
         "CODE 10 Code | DESC 40 Description | LEAVE_IND 15 Sick Leave ~Method | N1CLAIM 8 METHOD"},
        {"NAT", none, "CODE 10 Code | DESC 40 Description | MAPCODE 8 MAPCODE | N1CLAIM 8 IRAS CODE"},
        {"IOC", none, "CODE 10 Code | MAPCODE 20 Internal Order | DESC 40 Description"},
        {"CAT", [](CodeColumnSettings& s) { s.customer = common::CustomerProfile({.customId1 = QStringLiteral("VAR_SVSPOINT")}); },
         "CODE 10 Code | DESC 40 Description | PERCENTS 10 Percentage | MAPCODE 10 Map Code"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so a mapping or profile set by one case cannot leak into the
        // next.
        CodeColumnSettings s;
        c.set(s);
        SCOPED_TRACE(c.category);
        // Both sides are compared as std::string, which makes a failure print as readable text.
        EXPECT_EQ(columnsText(CodeColumns(QLatin1String(c.category), s, &db())).toStdString(), std::string(c.want));
    }
}

TEST_P(SetupRules, CodeColumnPickListsComeFromTheirCategories)
{
    // L2 is inserted before L1, yet the list is expected as L1, L2, so the order comes from the
    // code and not from insertion.
    addCode("EDL", "L2");
    addCode("EDL", "L1");
    addCode("SHE", "S1");
    CodeColumnSettings s;
    s.customer = common::CustomerProfile({.customId1 = QStringLiteral("PELSUND")});
    // The profile matters: the level and scheme columns of PRV appear under it, at positions 2 and
    // 3 after code and description.
    const QList<ui::GridColumn> cols = CodeColumns(QStringLiteral("PRV"), s, &db());
    ASSERT_EQ(cols.size(), 4);
    // Levels come from category EDL and schemes from SHE, so neither list contains a code of the
    // other.
    EXPECT_EQ(cols[2].pickList, (QStringList{"L1", "L2"}));
    EXPECT_EQ(cols[3].pickList, QStringList{"S1"});
    EXPECT_TRUE(cols[0].upperCase);
}

TEST_P(SetupRules, GradedHolidayNeedsAKnownLevelAndScheme)
{
    addCode("EDL", "L1");
    addCode("SHE", "S1");
    struct Case {
        const char* level;
        const char* scheme;
        const char* error;
    };
    // The last case swaps two codes that both exist, and is refused because the level is looked up
    // among levels only. A blank level is refused too, which leaves the message with nothing after
    // the colon.
    const QList<Case> cases{{"L1", "S1", ""},
                            {"L9", "S1", "Unable to locate the LEVEL code : L9"},
                            {"", "S1", "Unable to locate the LEVEL code : "},
                            {"L1", "S9", "Unable to locate the SCHEME code : S9"},
                            {"S1", "L1", "Unable to locate the LEVEL code : S1"}};
    for (const Case& c : cases) {
        db::Table t(db(), QStringLiteral("CODE"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("CATEGORY"), QStringLiteral("PRV"));
        t.setValue(QStringLiteral("CODE"), QStringLiteral("NEWYEAR"));
        t.setValue(QStringLiteral("MAPCODE"), QLatin1String(c.level));
        t.setValue(QStringLiteral("N1CLAIM"), QLatin1String(c.scheme));
        EXPECT_EQ(errorOf([&] { CheckHolidayLevelAndScheme(db(), t); }), QLatin1String(c.error)) << c.level << "/" << c.scheme;
        t.cancel();
    }
    // The rule belongs to the customer that grades holidays only.
    session_.Db = &db();
    ScriptedPrompt prompt;
    CodeRules plain(db(), QStringLiteral("PRV"), session_.userContext(), Variants::of(session_.customer), prompt);
    db::Table t(db(), QStringLiteral("CODE"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("CODE"), QStringLiteral("XMAS"));
    // An unknown level that the plain rules must ignore. The same unposted row is then given to
    // the graded rules, so the customer profile is the only difference between the two results.
    t.setValue(QStringLiteral("MAPCODE"), QStringLiteral("NOPE"));
    EXPECT_EQ(errorOf([&] { plain.beforePost(t); }), QString());
    // The profile has to be set before the next rules object is built, since Variants::of reads
    // the customer at that point.
    session_.customer = common::CustomerProfile({.customId1 = QStringLiteral("PELSUND")});
    CodeRules graded(db(), QStringLiteral("PRV"), session_.userContext(), Variants::of(session_.customer), prompt);
    EXPECT_EQ(errorOf([&] { graded.beforePost(t); }), QStringLiteral("Unable to locate the LEVEL code : NOPE"));
    t.cancel();
}

} // namespace
