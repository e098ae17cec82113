// HR columns of user-defined reports, through the run on both engines:
// training, loans, family and education records on the employees' work
// rows, code descriptions, memos, hidden wages, leave-entitlement days,
// the allowance in force and bounds that try to reach the SQL.

#include "udr_fixture.h"

#include "reports/udr/hr_data_preparation.h"
#include "reports/udr/report_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace velto;
using namespace velto::reports::udr;

namespace {

// Each byte of the literal becomes one character, so literals passed here have to stay within
// Latin-1. A name typed as UTF-8 with an accented letter would arrive as two characters and match
// no stored value.
QString R(const char* s) { return QString::fromLatin1(s); }

// Two record tables of the test's own, keyed by EMP_CODE like most of the
// HR module's: courses with a cost, hours, a pass flag and a memo, and
// qualifications. They carry every kind of column the preparation writes.
void declareHrTables()
{
    // The catalogue is one instance for the whole process, while SetUp calls this before each test
    // on each engine. The find before each add keeps the definitions from being registered a
    // second time.
    db::Catalogue& cat = db::Catalogue::instance();
    if (!cat.find(R("HRCOURSE")))
        cat.add(db::TableDef(R("HRCOURSE"), {{"EMP_CODE", 'C', 12}, {"COURSE_CODE", 'C', 8}, {"START_DATE", 'D'},
                                              {"END_DATE", 'D'}, {"COST", '$'}, {"HOURS", 'I'}, {"PASSED", 'L'},
                                              {"REMARKS", 'M'}},
                             {db::IndexDef("EMP_CODE", "EMP_CODE")}));
    if (!cat.find(R("HRQUALIF")))
        cat.add(db::TableDef(R("HRQUALIF"), {{"EMP_CODE", 'C', 12}, {"QUALIFICATION", 'C', 8}, {"START_DATE", 'D'}},
                             {db::IndexDef("EMP_CODE", "EMP_CODE")}));
}

// Ids of the catalogue items, in blocks of ten with gaps. Names without a value count on from the
// one before, so ItemCourseName is 2002 and ItemHours is 2007. Two tests below add items under the
// plain numbers 2025 and 2070 to 2074, so new names have to stay clear of those.
enum HrItem {
    ItemCourse = 2001, ItemCourseName, ItemCourseStart, ItemCourseCost, ItemPassed, ItemRemarks, ItemHours,
    ItemLoan = 2010, ItemLoanStart,
    ItemFamilyName = 2020, ItemRelation,
    ItemQualification = 2030,
    ItemLeaveCode = 2040, ItemAllocated, ItemBroughtForward,
    ItemAllowance = 2050, ItemAllowanceAmount,
    ItemNewSalary = 2060,
};

// Fixture for the database tests. SetUp creates the detail tables and their catalogue items, a
// test then inserts records and stores a report definition, and runWithHr runs it. The result is
// read back with workRows for a mail merge or with body for a text run. Records have to be
// inserted before the run, since the run is what copies them to the work table.
class UdrHrTest : public test::UdrDbTest {
protected:
    void SetUp() override
    {
        // createTables further down is given names only, so HRCOURSE and HRQUALIF have to be in
        // the catalogue by then.
        declareHrTables();
        UdrDbTest::SetUp();
        // ALLOCATE, TRAINING and DISC are not in this list; the tests that use them create them,
        // and the leave test makes its first run before it creates ALLOCATE.
        createTables({"HRCOURSE", "HRQUALIF", "FAMILY", "LOANS", "EMP_LVTX", "EMPENT", "LEAVESET", "EMP_PROS"});
        addCatalogueItem(ItemCourse, R("Course"), R("HRCOURSE"), R("COURSE_CODE"), QString(), 6, R("A"));
        // EDUDESC is not a column of HRCOURSE. The item names COURSE_CODE as the code to look up,
        // and the description comes from the CODE rows of category EDU inserted below, so FA is
        // shown as FIRST AID.
        addCatalogueItem(ItemCourseName, R("Course name"), R("HRCOURSE"), R("EDUDESC"), R("COURSE_CODE"), 10, R("A"));
        addCatalogueItem(ItemCourseStart, R("Start"), R("HRCOURSE"), R("START_DATE"), QString(), 10, R("D"));
        addCatalogueItem(ItemCourseCost, R("Cost"), R("HRCOURSE"), R("COST"), QString(), 10, R("N"), R("T"));
        addCatalogueItem(ItemPassed, R("Passed"), R("HRCOURSE"), R("PASSED"), QString(), 1, R("A"));
        addCatalogueItem(ItemRemarks, R("Remarks"), R("HRCOURSE"), R("REMARKS"), QString(), 12, R("M"));
        addCatalogueItem(ItemHours, R("Hours"), R("HRCOURSE"), R("HOURS"), QString(), 6, R("N"));
        addCatalogueItem(ItemLoan, R("Loan"), R("LOANS"), R("ALLOW_CODE"), QString(), 6, R("A"));
        addCatalogueItem(ItemLoanStart, R("Loan from"), R("LOANS"), R("START_DATE"), QString(), 10, R("D"));
        addCatalogueItem(ItemFamilyName, R("Family"), R("FAMILY"), R("NAME"), QString(), 10, R("A"));
        addCatalogueItem(ItemRelation, R("Relation"), R("FAMILY"), R("RELATIONSHIP"), QString(), 8, R("A"));
        addCatalogueItem(ItemQualification, R("Qualif"), R("HRQUALIF"), R("QUALIFICATION"), QString(), 6, R("A"));
        addCatalogueItem(ItemLeaveCode, R("Leave"), R("EMP_LVTX"), R("LEAVE_CODE"), R("LEAVE_CODE"), 6, R("A"));
        // No test here stores a TXALLOCATE value. What the column shows is worked out during the
        // run from the entitlement rows, and that is what the leave test checks.
        addCatalogueItem(ItemAllocated, R("Allocated"), R("EMP_LVTX"), R("TXALLOCATE"), QString(), 8, R("N"));
        addCatalogueItem(ItemBroughtForward, R("B/F"), R("EMP_LVTX"), R("TXBF"), QString(), 8, R("N"));
        addCatalogueItem(ItemAllowance, R("Allow"), R("EMP_ALW"), R("ALLOW_CODE"), QString(), 6, R("A"));
        addCatalogueItem(ItemAllowanceAmount, R("Amount"), R("EMP_ALW"), R("AMT"), QString(), 8, R("N"));
        addCatalogueItem(ItemNewSalary, R("Salary"), R("EMP_PROS"), R("NEW_SALARY"), QString(), 10, R("N"));
        // Course XX, used by some tests, gets no row here, so its description column comes out
        // empty while the record itself is still listed.
        for (const auto& [code, desc] : {std::pair{"FA", "FIRST AID"}, std::pair{"CPR", "CPR BASIC"}})
            run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('EDU', :C, :D)", {{R("C"), R(code)}, {R("D"), R(desc)}});
    }

    // Bind names are given without the colon that marks them in the SQL, so :E is bound as E.
    // Names such as DESC, YEAR and MONTH stand in brackets because they clash with SQL words.
    void run(const char* sql, std::initializer_list<std::pair<QString, db::Value>> binds = {})
    {
        db::Query::run(db(), R(sql), binds);
    }
    // PASSED is derived from the course: true for FA and false for any other code, which is why
    // the text report shows Y beside FA and N beside CPR. HOURS is stored as 0 and END_DATE is
    // left unset. The cost goes through parseOrThrow, so a mistyped amount stops the test instead
    // of storing another value.
    void training(const char* emp, const char* course, QDate start, const char* cost, const QString& remarks = QString())
    {
        run("INSERT INTO HRCOURSE (EMP_CODE, COURSE_CODE, START_DATE, COST, HOURS, PASSED, REMARKS) "
            "VALUES (:E, :C, :S, :M, 0, :P, :R)",
            {{R("E"), R(emp)}, {R("C"), R(course)}, {R("S"), start}, {R("M"), Money::parseOrThrow(R(cost))},
             {R("P"), QString::fromLatin1(course) == QLatin1String("FA")}, {R("R"), remarks}});
    }
    // LOANS holds the employee in EMP_NO, unlike the EMP_CODE of the course, family and
    // qualification tables, so it also exercises the choice of key column.
    void loan(const char* emp, const char* code, QDate start)
    {
        run("INSERT INTO LOANS (EMP_NO, ALLOW_CODE, START_DATE, TRANSFER_TO_PAY) VALUES (:E, :C, :S, 'Y')",
            {{R("E"), R(emp)}, {R("C"), R(code)}, {R("S"), start}});
    }
    // BIRTH_DATE and DEP_AGE stay unset, so a row from this helper stands for a dependant whose
    // age cannot be worked out.
    void family(const char* emp, const char* name, const char* relation)
    {
        run("INSERT INTO FAMILY (EMP_CODE, NAME, RELATIONSHIP) VALUES (:E, :N, :R)",
            {{R("E"), R(emp)}, {R("N"), R(name)}, {R("R"), R(relation)}});
    }
    // START_DATE stays unset, so these records also show that a detail row without a date is still
    // listed.
    void education(const char* emp, const char* qualification)
    {
        run("INSERT INTO HRQUALIF (EMP_CODE, QUALIFICATION) VALUES (:E, :Q)", {{R("E"), R(emp)}, {R("Q"), R(qualification)}});
    }
    // Sets a stored column's value (the print dialog's bounds and switches).
    void setColumn(const char* code, int id, const char* column, const QString& value)
    {
        // A column name cannot be a bound parameter, so it is placed in the text, and callers pass
        // literals only; the value, code and id are bound. ID is the position of the column in the
        // storeReport list, from 1: in a report of course and start date, id 2 is the start date.
        db::Query::run(db(), R("UPDATE RTPDETL SET %1 = :V WHERE RPTCODE = :C AND ID = :I").arg(R(column)),
                       {{R("V"), value}, {R("C"), R(code)}, {R("I"), id}});
    }

    // Progress and preparation are built anew for each run and live until it returns, so nothing
    // they hold carries over. The prompt is the fixture's own and outlives the run, which lets a
    // test read the messages afterwards.
    UdrRunResult runWithHr(const UdrRunOptions& o, const reports::ReportSession& s)
    {
        ui::CountingProgress progress;
        HrDataPreparation hr(db(), prompt_, progress);
        return RunUserDefinedReport(db(), s, o, prompt_, progress, &hr);
    }
    // The work rows of a mail-merge run, by row, as "EMP_NO|field4|field5|...".
    QStringList workRows(const UdrRunResult& r, int columns)
    {
        // An ASSERT macro needs a function returning void, so a lacking table is recorded by
        // EXPECT and the next line leaves before the pointer is used.
        EXPECT_TRUE(r.workTable);
        if (!r.workTable) return {};
        QStringList fields{R("EMP_NO")};
        // The first report column is field4, so a report of 8 columns is read from field4 to
        // field11. The lower numbers hold sort keys, as the sort key test shows with field1 and
        // field3.
        for (int i = 0; i < columns; ++i) fields << R("field%1").arg(i + 4);
        QStringList out;
        // RID gives the order in which the rows are to be compared; without it the database could
        // return them in any order. Both arguments go into one arg call, so a percent sign in the
        // first is not taken as a place marker for the second.
        db::Query q(db(), R("SELECT %1 FROM %2 ORDER BY RID").arg(fields.join(R(", ")), r.workTable->name()));
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < fields.size(); ++i) {
                const db::Value v = q.value(i);
                // Money is written with two decimals so that both engines give the same text; an
                // amount column with no record therefore reads 0.00, not an empty cell. Other
                // values are trimmed because fixed-width character columns may come back padded.
                cells << (v.kind() == db::Value::Kind::Money ? v.asMoney().toString(2) : v.asString().trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The switch matters twice in these tests: workRows needs the work table such a run returns,
    // and the hidden employee E005 is left out, while a text run lists him.
    UdrRunOptions mailMerge(const char* code)
    {
        UdrRunOptions o = options(R(code));
        o.mailMerge = true;
        return o;
    }
    // The printed body of a text run: the lines after the column rule.
    static QStringList body(const UdrRunResult& r)
    {
        QStringList out;
        bool in = false;
        for (const QString& l : r.text) {
            // This test stands before the one for the rule, so the first rule line itself is not
            // collected. Everything not blank after it is, including any lines that follow the
            // records, and trailing spaces are kept because the tests compare the full column
            // widths.
            if (in && !l.trimmed().isEmpty()) out << l;
            if (l.startsWith(R("------"))) in = true;
        }
        return out;
    }

    // Messages pile up here over the runs of one test, so a test that checks them run by run has
    // to clear it first.
    ui::ScriptedPrompt prompt_;
};

// Records of different tables are laid side by side, so an employee takes as many rows as his
// longest list: E001 has 3 courses, 1 loan, 2 family members and 1 qualification, which makes 3
// rows, not 7. The employee's name is repeated on each row, while a table that has run out leaves
// its cells empty. E004 comes before E002 in the result, so the rows are not in employee order.
TEST_P(UdrHrTest, RecordsOfEveryTableFillTheEmployeesRowsInTurn)
{
    // E001: three courses, one loan, two family members, one qualification.
    training("E001", "FA", QDate(2019, 1, 10), "100.00");
    training("E001", "CPR", QDate(2019, 6, 1), "250.50");
    training("E001", "XX", QDate(2020, 2, 1), "0");
    loan("E001", "CAR", QDate(2019, 5, 1));
    family("E001", "MEI TAN", "SPOUSE");
    family("E001", "JUN TAN", "SON");
    education("E001", "DEG");
    loan("E002", "PC", QDate(2020, 1, 1));
    education("E004", "DIP");
    // The hidden employee is left out of a mail merge.
    training("E005", "FA", QDate(2020, 1, 5), "500.00");
    storeReport(R("HRALL"), R("HR ALL"),
                {{test::ItemName, R("Name"), 12}, {ItemCourse, R("Course"), 6}, {ItemCourseName, R("Course name"), 10},
                 {ItemCourseStart, R("Start"), 10}, {ItemCourseCost, R("Cost"), 10}, {ItemLoan, R("Loan"), 6},
                 {ItemFamilyName, R("Family"), 10}, {ItemQualification, R("Qualif"), 6}});
    const UdrRunResult r = runWithHr(mailMerge("HRALL"), session());
    ASSERT_TRUE(r.ran);
    // The loan and the first course share E001's first row; E003, without
    // any HR record, has no row.
    EXPECT_EQ(workRows(r, 8), (QStringList{
                                  R("E001|ALICE TAN|FA|FIRST AID|10/01/2019|100.00|CAR|MEI TAN|DEG"),
                                  R("E001|ALICE TAN|CPR|CPR BASIC|01/06/2019|250.50||JUN TAN|"),
                                  R("E001|ALICE TAN|XX||01/02/2020|0.00|||"),
                                  R("E004|DAVID NG||||0.00|||DIP"),
                                  R("E002|BOB LIM||||0.00|PC||"),
                              }));
    // Employees are counted, not rows: E001, E004 and E002 make 3 out of 5 rows.
    EXPECT_EQ(r.employees, 3);
}

// The stored course has to leave no trace, because no column of the report belongs to a detail
// table. E001 would otherwise show up a second time or push out the employees without a course.
TEST_P(UdrHrTest, EmployeeColumnsAloneWriteNoHrRow)
{
    training("E001", "FA", QDate(2019, 1, 10), "100.00");
    storeReport(R("HREMP"), R("HR EMPLOYEES"), {{test::ItemName, R("Name"), 12}, {test::ItemDeptDesc, R("Dept"), 12}});
    // Every employee once, from the run's own fill (the hidden one left
    // out of the mail merge).
    EXPECT_EQ(workRows(runWithHr(mailMerge("HREMP"), session()), 2),
              (QStringList{R("E001|ALICE TAN|FINANCE"), R("E002|BOB LIM|FINANCE"), R("E003|CAROL ONG|OPERATIONS"),
                           R("E004|DAVID NG|OPERATIONS")}));
}

TEST_P(UdrHrTest, TextPrintsEachRecordAndMasksHiddenCosts)
{
    training("E001", "FA", QDate(2019, 1, 10), "100.00");
    training("E001", "CPR", QDate(2019, 6, 1), "250.50");
    loan("E001", "CAR", QDate(2019, 5, 1));
    training("E005", "FA", QDate(2020, 1, 5), "500.00");
    storeReport(R("HRTXT"), R("HR TEXT"),
                {{test::ItemName, R("Name"), 12}, {ItemCourse, R("Course"), 6}, {ItemCourseCost, R("Cost"), 10},
                 {ItemPassed, R("P"), 1}, {ItemLoan, R("Loan"), 6}});
    const UdrRunResult r = runWithHr(options(R("HRTXT")), session());
    // E005 is listed in a text run, with his course and pass flag, but his cost of 500.00 is
    // printed as 0.00. Each cell is padded to its width and followed by one space, so CAR in a
    // column of 6 ends with four spaces, and an empty loan still takes up its seven.
    EXPECT_EQ(body(r), (QStringList{
                           R("ALICE TAN    FA         100.00 Y CAR    "),
                           R("ALICE TAN    CPR        250.50 N        "),
                           R("ERIC HIDDEN  FA           0.00 Y        "),
                       }));
}

TEST_P(UdrHrTest, AMemoFillsConsecutiveRows)
{
    // Both kinds of line end are mixed here, and each has to count as a single break: three lines
    // give three rows, with no empty row from the pair of characters. The course stands on the
    // first row only, since the further rows belong to the same record.
    training("E004", "FA", QDate(2019, 1, 10), "10.00", R("Line one\nLine two\r\nLine three"));
    storeReport(R("HRMEMO"), R("HR MEMO"), {{ItemCourse, R("Course"), 6}, {ItemRemarks, R("Remarks"), 12}});
    const UdrRunResult r = runWithHr(mailMerge("HRMEMO"), session());
    EXPECT_EQ(workRows(r, 2), (QStringList{R("E004|FA|Line one"), R("E004||Line two"), R("E004||Line three")}));
}

// Bounds are kept as text in the stored report, dates in the form 2019-05-01. Both ends are
// included, so CPR to FA finds both courses and leaves out XX, and an empty upper bound leaves the
// range open.
TEST_P(UdrHrTest, BoundsAreBoundValuesNotSql)
{
    training("E001", "FA", QDate(2019, 1, 10), "100.00");
    training("E001", "CPR", QDate(2019, 6, 1), "250.50");
    training("E002", "XX", QDate(2020, 2, 1), "30.00");
    storeReport(R("HRBND"), R("HR BOUNDS"), {{ItemCourse, R("Course"), 6}, {ItemCourseStart, R("Start"), 10}});
    struct Case {
        const char* name;
        // Position of the bounded column in the report: 1 is the course code, 2 the start date.
        int id;
        const char* low;
        const char* high;
        QStringList rows;
    };
    const Case cases[] = {
        {"date range", 2, "2019-05-01", "2020-12-31", {R("E001|CPR|01/06/2019"), R("E002|XX|01/02/2020")}},
        {"date from only", 2, "2020-01-01", "", {R("E002|XX|01/02/2020")}},
        {"text range", 1, "CPR", "FA", {R("E001|FA|10/01/2019"), R("E001|CPR|01/06/2019")}},
        // Sorts before every course code: all rows, and the table stays.
        {"hostile text", 1, "'; DROP TABLE X;--", "",
         {R("E001|FA|10/01/2019"), R("E001|CPR|01/06/2019"), R("E002|XX|01/02/2020")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stored report, so the bounds of both columns are emptied first.
        // Otherwise the lower date 2020-01-01 of the second case would still apply in the third
        // and drop both rows of E001, which are from 2019.
        setColumn("HRBND", 1, "CONDFIELD1", QString());
        setColumn("HRBND", 1, "CONDFIELD2", QString());
        setColumn("HRBND", 2, "CONDFIELD1", QString());
        setColumn("HRBND", 2, "CONDFIELD2", QString());
        setColumn("HRBND", c.id, "CONDFIELD1", R(c.low));
        setColumn("HRBND", c.id, "CONDFIELD2", R(c.high));
        const UdrRunResult r = runWithHr(mailMerge("HRBND"), session());
        EXPECT_EQ(workRows(r, 2), c.rows);
    }
    EXPECT_TRUE(db().tableExists(R("HRCOURSE")));
    // The three courses inserted at the start are still there, so the odd bound neither dropped
    // the table nor removed a row.
    EXPECT_EQ(db::Query::scalar(db(), R("SELECT COUNT(*) FROM HRCOURSE")).asInt(), 3);
}

TEST_P(UdrHrTest, AllocatedDaysBySickAndHospitalCodes)
{
    run("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) VALUES ('2020', :S, :E, 'N', 'L')",
        {{R("S"), QDate(2020, 1, 1)}, {R("E"), QDate(2020, 12, 31)}});
    // The amounts tell the rules apart. SICK shows 1.00 + 13.00 = 14.00. HOSP has 2.00 + 58.00 =
    // 60.00 and shows 46.00, which is 60.00 less the 14.00 of sick leave. CHILD shows its 3.50
    // brought forward, and its 6.00 available plays no part.
    for (const auto& [code, bf, avail] : {std::tuple{"SICK", "1.00", "13.00"}, std::tuple{"HOSP", "2.00", "58.00"},
                                          std::tuple{"CHILD", "3.50", "6.00"}}) {
        run("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF, AVAIL) VALUES ('E001', '2020', :L, :B, :A)",
            {{R("L"), R(code)}, {R("B"), Money::parseOrThrow(R(bf))}, {R("A"), Money::parseOrThrow(R(avail))}});
        // Two months are entered but one row per code is expected, so a run that ignored the month
        // would show each code twice.
        for (const char* month : {"02", "03"})
            run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXBF) "
                "VALUES ('2020', 'E001', :L, '2020', :M, :B)",
                {{R("L"), R(code)}, {R("M"), R(month)}, {R("B"), Money::parseOrThrow(R(bf))}});
    }
    // Another leave year's ledger is not read.
    run("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF) VALUES ('E001', '2019', 'SICK', 9)");
    // This row has the same month, 03, as the one to be listed, so only the leave year can keep it
    // out. Its 9 differs from every expected figure and would be noticed.
    run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXBF) VALUES ('2019', 'E001', 'SICK', '2019', '03', 9)");
    storeReport(R("HRLV"), R("HR LEAVE"),
                {{ItemLeaveCode, R("Leave"), 6}, {ItemAllocated, R("Allocated"), 8}, {ItemBroughtForward, R("B/F"), 8}});
    // The login month's ledger row of each code, in the order entered; any
    // other code keeps its brought-forward days as allocated.
    EXPECT_EQ(workRows(runWithHr(mailMerge("HRLV"), session()), 3),
              (QStringList{R("E001|SICK|14.00|1.00"), R("E001|HOSP|46.00|2.00"), R("E001|CHILD|3.50|3.50")}));
    // Annual leave: the employee's entitlement by his service band (E001,
    // hired in 2015, is in the band from 5 years).
    createTables({"ALLOCATE"});
    run("UPDATE EMPLOYEE SET LEAVE_SCHEME = 'STD' WHERE EMP_NO = 'E001'");
    // The bands are years of service and do not overlap: 4.9999 closes the first just below 5. An
    // employee with 5 years gets 18 days, one with less gets 14.
    run("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('STD', 0, 4.9999, 14)");
    run("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('STD', 5, 99, 18)");
    run("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF) VALUES ('E001', '2020', 'ANNU', 4)");
    run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXBF) VALUES ('2020', 'E001', 'ANNU', '2020', '03', 4)");
    // ANNU shows 18.00 from the band, not its 4 days brought forward, which appear in the last
    // column. The other three codes keep the figures of the first run.
    EXPECT_EQ(workRows(runWithHr(mailMerge("HRLV"), session()), 3),
              (QStringList{R("E001|SICK|14.00|1.00"), R("E001|HOSP|46.00|2.00"), R("E001|CHILD|3.50|3.50"),
                           R("E001|ANNU|18.00|4.00")}));
    // Hospitalisation leave linked to sick leave: 60 days.
    run("INSERT INTO CODE (CATEGORY, CODE, [DESC], N1CLAIM) VALUES ('LEA', 'SICK', 'SICK LEAVE', 'HOSP')");
    // The N1CLAIM entry names HOSP on the SICK code. With it the 14.00 days of sick leave are no
    // longer taken off, so HOSP goes from 46.00 to 60.00 and the other codes stay as they were.
    EXPECT_EQ(workRows(runWithHr(mailMerge("HRLV"), session()), 3),
              (QStringList{R("E001|SICK|14.00|1.00"), R("E001|HOSP|60.00|2.00"), R("E001|CHILD|3.50|3.50"),
                           R("E001|ANNU|18.00|4.00")}));
}

// With method A the leave year starts at each employee's hiring month. In March 2020 E003, hired
// in June, has not reached the June that would open his 2020 year, so his rows of 2019 count,
// while E001 has already passed January.
TEST_P(UdrHrTest, AnniversaryLeaveYearKeepsEachEmployeesOwnYear)
{
    run("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) VALUES ('2020', :S, :E, 'A', 'L')",
        {{R("S"), QDate(2020, 1, 1)}, {R("E"), QDate(2020, 12, 31)}});
    // E001 (hired in January) is in leave year 2020, E003 (hired in June
    // 2018) still in 2019; both ledgers hold a March 2020 row.
    for (const auto& [emp, fin, bf] : {std::tuple{"E001", "2020", 1}, std::tuple{"E001", "2019", 9},
                                       std::tuple{"E003", "2019", 5}, std::tuple{"E003", "2020", 7}}) {
        // The four figures all differ, so the result shows which year was read: 1 and 5 are right,
        // 9 and 7 would be the wrong year. The ledger rows below store 0 in TXBF, so the 1.00 and
        // 5.00 in the report come from the BF of this table.
        run("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF) VALUES (:E, :F, 'SICK', :B)",
            {{R("E"), R(emp)}, {R("F"), R(fin)}, {R("B"), bf}});
        for (const auto& [month, desc] : {std::pair{"02", "Feb/2020"}, std::pair{"03", "Mar/2020"}})
            run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], [DESC], TXBF) "
                "VALUES (:F, :E, 'SICK', '2020', :M, :D, 0)",
                {{R("E"), R(emp)}, {R("F"), R(fin)}, {R("M"), R(month)}, {R("D"), R(desc)}});
    }
    storeReport(R("HRANN"), R("HR ANNIVERSARY"), {{ItemLeaveCode, R("Leave"), 6}, {ItemBroughtForward, R("B/F"), 8}});
    EXPECT_EQ(workRows(runWithHr(mailMerge("HRANN"), session()), 2),
              (QStringList{R("E001|SICK|1.00"), R("E003|SICK|5.00")}));
    // A month range of the column; one with a single end, or reversed, is
    // refused and the run goes on without HR rows after the message.
    struct Case {
        const char* from;
        const char* to;
        // True when the range has to be refused with a message. The expected rows are then the
        // run's own four employees, each with an empty leave code and 0.00, in place of the ledger
        // rows.
        bool refused;
        QStringList rows;
    };
    const Case cases[] = {
        {"02", "03", false, {R("E001|SICK|1.00"), R("E001|SICK|1.00"), R("E003|SICK|5.00"), R("E003|SICK|5.00")}},
        {"02", "", true, {R("E001||0.00"), R("E002||0.00"), R("E003||0.00"), R("E004||0.00")}},
        {"04", "02", true, {R("E001||0.00"), R("E002||0.00"), R("E003||0.00"), R("E004||0.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        setColumn("HRANN", 1, "LVFRPERIOD", R(c.from));
        setColumn("HRANN", 1, "LVTOPERIOD", R(c.to));
        // Without this the message of the second case would still be there in the third and
        // satisfy its check even if the reversed range had been accepted.
        prompt_.clear();
        const UdrRunResult r = runWithHr(mailMerge("HRANN"), session());
        EXPECT_EQ(prompt_.texts().join(R("\n")).contains(R("ERR on DataModule1.PrepareData")), c.refused);
        EXPECT_EQ(workRows(r, 2), c.rows);
    }
}

TEST_P(UdrHrTest, LastRecordModeTakesTheAllowanceInForce)
{
    run("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, START_YEAR, START_MTH, END_YEAR, END_MTH) "
        "VALUES ('E001', 'TRANS', 150, 2023, 1, 2023, 6)");
    // Zeros in all four fields mean no limit, so this allowance is in force in both periods tried.
    run("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, START_YEAR, START_MTH, END_YEAR, END_MTH) "
        "VALUES ('E002', 'MEAL', 80, 0, 0, 0, 0)");
    storeReport(R("HRALW"), R("HR ALLOWANCE"), {{ItemAllowance, R("Allow"), 6}, {ItemAllowanceAmount, R("Amount"), 8}});
    // The letter L in PARA1 of the first detail column asks for one record per employee instead of
    // all of them.
    setColumn("HRALW", 1, "PARA1", R("L"));
    struct Case {
        const char* period;
        QStringList rows;
    };
    for (const Case& c : {Case{"202304", {R("E001|TRANS|150.00"), R("E002|MEAL|80.00")}},
                          Case{"202307", {R("E002|MEAL|80.00")}}}) {
        SCOPED_TRACE(c.period);
        reports::ReportSession s = session();
        // The period of the session decides, not today's date. TRANS runs from January to June
        // 2023, so it is listed for 202304 and gone for 202307, and E001 then has no row at all.
        s.period.editPeriod = R(c.period);
        EXPECT_EQ(workRows(runWithHr(mailMerge("HRALW"), s), 2), c.rows);
    }
}

TEST_P(UdrHrTest, CareerLatestRecordUnlessWagesAreHidden)
{
    // The later date is inserted first, so taking the last row entered would give 1000 in place of
    // the expected 1200.
    for (const auto& [date, salary] : {std::pair{QDate(2020, 1, 1), 1200}, std::pair{QDate(2019, 1, 1), 1000}})
        run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, NEW_SALARY) VALUES ('E001', :D, :S)",
            {{R("D"), date}, {R("S"), salary}});
    storeReport(R("HRPROS"), R("HR CAREER"), {{test::ItemName, R("Name"), 12}, {ItemNewSalary, R("Salary"), 10}});
    // The switch belongs on the salary, column 2 of this report, because column 1 is the
    // employee's name and not a detail column.
    setColumn("HRPROS", 2, "PARA1", R("L"));
    reports::ReportSession s = session();
    // The session of the fixture hides wages, as the second run shows, so the setting is changed
    // on a copy and session() is used unchanged there.
    s.user.hideWage = R("N");
    // The latest by effective date, though entered first.
    EXPECT_EQ(workRows(runWithHr(mailMerge("HRPROS"), s), 2), (QStringList{R("E001|ALICE TAN|1200.00")}));
    // A user in hide-wage mode "T" gets no career record: the run lists
    // its employees without one.
    EXPECT_EQ(workRows(runWithHr(mailMerge("HRPROS"), session()), 2),
              (QStringList{R("E001|ALICE TAN|0.00"), R("E002|BOB LIM|0.00"), R("E003|CAROL ONG|0.00"),
                           R("E004|DAVID NG|0.00")}));
}

// One record per employee, and only for the employees the run itself
// includes: an employee without a pay group is judged by the standard
// group's period, which his last payment precedes.
TEST_P(UdrHrTest, LastRecordModeKeepsOnlyTheRunsEmployees)
{
    run("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('STD', 2020, '202003', :S, :E)",
        {{R("S"), QDate(2020, 3, 1)}, {R("E"), QDate(2020, 3, 31)}});
    // The last payment of 15 February lies before 1 March, the start of the STD period entered
    // above, so E004 counts as terminated. The emptied pay group is what sends the check to STD.
    run("UPDATE EMPLOYEE SET PAY_GROUP = '', LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E004'", {{R("D"), QDate(2020, 2, 15)}});
    training("E001", "FA", QDate(2019, 1, 10), "1.00");
    training("E001", "CPR", QDate(2019, 6, 1), "2.00");
    training("E004", "FA", QDate(2019, 2, 10), "4.00");
    storeReport(R("HRLAST"), R("HR LAST"), {{ItemCourse, R("Course"), 6}, {ItemCourseCost, R("Cost"), 10}}, R("F"));
    setColumn("HRLAST", 1, "PARA1", R("L"));
    UdrRunOptions o = mailMerge("HRLAST");
    o.employees = EmployeeChoice::ExcludeTerminated;
    // E001 shows CPR, his later course of June 2019, and not FA of January. E004 has a course too,
    // but it must not bring him back into a run that excludes him.
    EXPECT_EQ(workRows(runWithHr(o, session()), 2), QStringList{R("E001|CPR|2.00")});
    // Every employee's latest when all are asked for.
    o.employees = EmployeeChoice::All;
    EXPECT_EQ(workRows(runWithHr(o, session()), 2), (QStringList{R("E001|CPR|2.00"), R("E004|FA|4.00")}));
}

// Last payment dates place the employees: E003 was paid within 2020 and E004 before the year began
// on 1 January. Only the employee choice changes between the cases, and each wider choice adds one
// of them.
TEST_P(UdrHrTest, TerminatedEmployeesRecordsByTheChoice)
{
    // The first and last periods of 2020 mark out the year. The end date is the first of the month
    // plus one month less one day, which gives 31 January and 31 December without a table of month
    // lengths.
    for (const char* period : {"202001", "202012"})
        run("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('MTH', 2020, :P, :S, :E)",
            {{R("P"), R(period)},
             {R("S"), QDate::fromString(R(period) + R("01"), R("yyyyMMdd"))},
             {R("E"), QDate::fromString(R(period) + R("01"), R("yyyyMMdd")).addMonths(1).addDays(-1)}});
    // E003 was last paid in February, E004 in 2019.
    run("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E003'", {{R("D"), QDate(2020, 2, 28)}});
    run("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E004'", {{R("D"), QDate(2019, 11, 30)}});
    training("E001", "FA", QDate(2019, 1, 10), "1.00");
    training("E003", "FA", QDate(2019, 2, 10), "3.00");
    training("E004", "FA", QDate(2018, 2, 10), "4.00");
    storeReport(R("HRTERM"), R("HR TERMINATED"), {{ItemCourse, R("Course"), 6}, {ItemCourseCost, R("Cost"), 10}});
    struct Case {
        const char* name;
        EmployeeChoice choice;
        QStringList rows;
    };
    const Case cases[] = {
        {"excluded", EmployeeChoice::ExcludeTerminated, {R("E001|FA|1.00")}},
        {"included this year", EmployeeChoice::IncludeTerminated, {R("E001|FA|1.00"), R("E003|FA|3.00")}},
        {"all", EmployeeChoice::All, {R("E001|FA|1.00"), R("E003|FA|3.00"), R("E004|FA|4.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdrRunOptions o = mailMerge("HRTERM");
        o.employees = c.choice;
        EXPECT_EQ(workRows(runWithHr(o, session()), 2), c.rows);
    }
}

// A second course makes a second row for E001. The key has to be on that row as well, because a
// row without it would be sorted away from the employee's first one.
TEST_P(UdrHrTest, SortKeysOnEveryRecordRow)
{
    training("E001", "FA", QDate(2019, 1, 10), "1.00");
    training("E001", "CPR", QDate(2019, 6, 1), "2.00");
    training("E004", "FA", QDate(2019, 2, 10), "3.00");
    // Key 13: the first column, a department name, on the further rows too.
    storeReport(R("HRKEY"), R("HR KEYS"), {{test::ItemDeptDesc, R("Dept"), 12}, {ItemCourse, R("Course"), 6}});
    UdrRunOptions o = mailMerge("HRKEY");
    o.sortKey = 13;
    EXPECT_EQ(workRows(runWithHr(o, session()), 2),
              (QStringList{R("E001|FINANCE|FA"), R("E001|FINANCE|CPR"), R("E004|OPERATIONS|FA")}));
    // Key 12: department, category and name of the employee on each row.
    o.sortKey = 12;
    const UdrRunResult r = runWithHr(o, session());
    QStringList keys;
    // Read directly because workRows starts at field4, and the keys lie below it. field1 holds the
    // department code and field3 the name.
    db::Query q(db(), R("SELECT EMP_NO, field1, field3 FROM %1 ORDER BY RID").arg(r.workTable->name()));
    for (q.open(); !q.eof(); q.next())
        keys << q.text(R("EMP_NO")).trimmed() + R("|") + q.text(R("field1")).trimmed() + R("|") + q.text(R("field3")).trimmed();
    EXPECT_EQ(keys, (QStringList{R("E001|D1|ALICE TAN"), R("E001|D1|ALICE TAN"), R("E004|D2|DAVID NG")}));
}

TEST(UdrHrRules, AllowanceMonthsInForce)
{
    struct Case {
        // The cases give start year, start month, end year and end month, then the start and end
        // dates. An empty pair of braces leaves a date unset.
        AllowanceMonths row;
        const char* period;
        bool inForce;
    };
    // Both end months belong to the range, so 202306 is in force and 202307 is not. With dates,
    // the whole month counts: a start on 15 March covers 202303, and an end on 1 May still covers
    // 202305.
    const Case cases[] = {
        {{2023, 1, 2023, 6, {}, {}}, "202304", true},
        {{2023, 1, 2023, 6, {}, {}}, "202306", true},
        {{2023, 1, 2023, 6, {}, {}}, "202307", false},
        {{2023, 1, 2023, 6, {}, {}}, "202212", false},
        {{0, 0, 0, 0, {}, {}}, "199901", true},
        // Month 0: the months are empty; the dates decide.
        {{2023, 0, 2023, 0, QDate(2023, 3, 15), {}}, "202303", true},
        // An end month with no start month matches neither rule.
        {{2023, 0, 2023, 6, QDate(2023, 3, 15), {}}, "202303", false},
        {{0, 0, 0, 0, QDate(2023, 3, 15), {}}, "202302", false},
        {{0, 0, 0, 0, QDate(2023, 3, 15), QDate(2023, 5, 1)}, "202305", true},
        {{0, 0, 0, 0, QDate(2023, 3, 15), QDate(2023, 5, 1)}, "202306", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(AllowanceInForce(c.row, R(c.period)), c.inForce);
    }
}

// The employee code goes by three column names in these tables, so a detail query has to ask for
// the right one. The date column is what tells the latest record; it need not be a date, as
// MEM_YEAR shows, and an empty name means the table has none.
TEST(UdrHrRules, KeyAndDateColumnsOfTheDetailTables)
{
    EXPECT_EQ(HrDetailKeyColumn(R("EMP_LVTX")), R("EMPCODE"));
    EXPECT_EQ(HrDetailKeyColumn(R("LOANS")), R("EMP_NO"));
    EXPECT_EQ(HrDetailKeyColumn(R("HRCOURSE")), R("EMP_CODE"));
    EXPECT_EQ(HrDetailDateColumn(R("EMP_PROS")), R("PAY_EFFECTIVE_DATE"));
    EXPECT_EQ(HrDetailDateColumn(R("MEMBER")), R("MEM_YEAR"));
    EXPECT_EQ(HrDetailDateColumn(R("EMP_BNK")), QString());
}

// The HR module's own tables as every company has them: their declared
// columns run, any other is refused before anything runs.
TEST_P(UdrHrTest, TheHrModuleTablesOfACompanyRun)
{
    createTables({"TRAINING", "DISC"});
    addCatalogueItem(2070, R("Course"), R("TRAINING"), R("COURSE_CODE"), QString(), 6, R("A"));
    addCatalogueItem(2071, R("Expires"), R("TRAINING"), R("EXPIRY_DATE"), QString(), 10, R("D"));
    addCatalogueItem(2072, R("Offence"), R("DISC"), R("OFFENCE_DATE"), QString(), 10, R("D"));
    addCatalogueItem(2073, R("Fee"), R("TRAINING"), R("SCHOLAR_FEE"), QString(), 10, R("N"));
    // The start is set a year before the expiry, so FA begins on 31 January 2020 and CPR on 30
    // June 2019. FA is still expected first, which shows that a plain list is not sorted by start
    // date.
    for (const auto& [emp, course, expiry, fee] : {std::tuple{"E001", "FA", QDate(2021, 1, 31), "120.00"},
                                                   std::tuple{"E001", "CPR", QDate(2020, 6, 30), "80.50"}})
        run("INSERT INTO TRAINING (EMP_CODE, COURSE_CODE, START_DATE, EXPIRY_DATE, SCHOLAR_FEE) VALUES (:E, :C, :S, :X, :F)",
            {{R("E"), R(emp)}, {R("C"), R(course)}, {R("S"), expiry.addYears(-1)}, {R("X"), expiry},
             {R("F"), Money::parseOrThrow(R(fee))}});
    run("INSERT INTO DISC (EMP_CODE, OFFENCE_DATE, DEMERIT_POINT) VALUES ('E002', :D, 3)", {{R("D"), QDate(2020, 2, 14)}});
    storeReport(R("HRMOD"), R("HR MODULE"),
                {{test::ItemName, R("Name"), 12}, {2070, R("Course"), 6}, {2071, R("Expires"), 10}, {2072, R("Offence"), 10},
                 {2073, R("Fee"), 10}});
    const UdrRunResult r = runWithHr(mailMerge("HRMOD"), session());
    ASSERT_TRUE(r.ran);
    // E002's offence comes before the courses of E001, so here too the rows are not in employee
    // order. The fee is 0.00 on his row because he has no training record.
    EXPECT_EQ(workRows(r, 5), (QStringList{R("E002|BOB LIM|||14/02/2020|0.00"), R("E001|ALICE TAN|FA|31/01/2021||120.00"),
                                           R("E001|ALICE TAN|CPR|30/06/2020||80.50")}));

    // A column the company's table is not known to have.
    addCatalogueItem(2074, R("Hours"), R("TRAINING"), R("HOURS"), QString(), 6, R("N"));
    storeReport(R("HRBAD"), R("HR BAD"), {{test::ItemName, R("Name"), 12}, {2074, R("Hours"), 6}});
    // The exception is caught by hand because its text is checked as well: the message has to name
    // both the column and the table. If the run returns normally, the failure is recorded inside
    // the block.
    try {
        runWithHr(options(R("HRBAD")), session());
        ADD_FAILURE() << "a column TRAINING does not have ran";
    } catch (const InputError& e) {
        EXPECT_TRUE(e.message().contains(R("the column \"HOURS\" is not a column of TRAINING"))) << e.message().toStdString();
    }
}

// Months count only when completed: from 5 January 2015 to 1 April 2020 there are 5 years and 2
// months, since the third would be reached on 5 April. Text with years ends in a space and text
// with months alone does not, and the comparison is exact.
TEST(UdrHrRules, DependantAgeInYearsAndMonths)
{
    const struct {
        QDate birth;
        const char* age;
    } cases[] = {
        {QDate(2015, 1, 5), "5 Years 2 Months "},    // 1 April 2020: the 5th not yet reached
        {QDate(2015, 4, 1), "5 Years 0 Months "},    // the birthday itself
        {QDate(2019, 12, 15), "3 Months"},           // under a year
        {QDate(2020, 3, 31), "0 Months"},
        {QDate(), ""},
        {QDate(1899, 12, 30), ""},                    // a blank date as stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birth.toString().toStdString());
        EXPECT_EQ(DependantAgeText(c.birth, QDate(2020, 4, 1)), R(c.age));
    }
}

// The age is not merely printed: the run writes it to DEP_AGE in FAMILY itself, over whatever was
// stored. This happens when the report has the age column, so both kinds of report are run on the
// same rows.
TEST_P(UdrHrTest, DependantAgeIsWrittenForEveryFamilyRowAndPrinted)
{
    addCatalogueItem(2025, R("Age"), R("FAMILY"), R("DEP_AGE"), QString(), 18, R("A"));
    // The stored text old is the marker: it has to survive the report without the age and be
    // replaced by the one with it.
    run("INSERT INTO FAMILY (EMP_CODE, NAME, RELATIONSHIP, BIRTH_DATE, DEP_AGE) VALUES ('E001', 'JUN TAN', 'SON', :B, 'old')",
        {{R("B"), QDate(2015, 1, 5)}});
    run("INSERT INTO FAMILY (EMP_CODE, NAME, RELATIONSHIP, BIRTH_DATE) VALUES ('E001', 'MEI TAN', 'DAUGHTER', :B)",
        {{R("B"), QDate(2019, 12, 15)}});
    family("E003", "LI ONG", "SPOUSE");   // no birth date
    // A report without the age leaves the rows alone.
    storeReport(R("FAMNAME"), R("FAMILY NAMES"), {{test::ItemName, R("Name"), 12}, {ItemFamilyName, R("Family"), 10}});
    runWithHr(options(R("FAMNAME")), session());
    EXPECT_EQ(db::Query::scalar(db(), R("SELECT DEP_AGE FROM FAMILY WHERE NAME = 'JUN TAN'")).asString(), R("old"));

    storeReport(R("FAMAGE"), R("FAMILY AGES"),
                {{test::ItemName, R("Name"), 12}, {ItemFamilyName, R("Family"), 10}, {2025, R("Age"), 18}});
    const UdrRunResult r = runWithHr(options(R("FAMAGE")), session());
    ASSERT_TRUE(r.ran);
    QStringList ages;
    db::Query q(db(), R("SELECT NAME, DEP_AGE FROM FAMILY ORDER BY NAME"));
    for (q.open(); !q.eof(); q.next()) ages << q.text(R("NAME")).trimmed() + R("=") + q.text(R("DEP_AGE"));
    // The age is compared untrimmed, so the space after the months of JUN TAN belongs to the
    // stored value. LI ONG, without a birth date, gets an empty age.
    EXPECT_EQ(ages, (QStringList{R("JUN TAN=5 Years 2 Months "), R("LI ONG="), R("MEI TAN=3 Months")}));
    // Only the first three lines are compared, as body returns everything after the rule. The
    // printed lines follow the employees, so MEI TAN of E001 precedes LI ONG of E003, unlike the
    // query by name above.
    EXPECT_EQ(body(r).mid(0, 3), (QStringList{R("ALICE TAN    JUN TAN    5 Years 2 Months   "),
                                              R("ALICE TAN    MEI TAN    3 Months           "),
                                              R("CAROL ONG    LI ONG                        ")}));
}

// Parameterised tests run only once they are instantiated, which this does for the fixture on the
// database engines. The UdrHrRules tests need no database and run without it.
VELTO_DB_TEST_SUITE(UdrHrTest);

} // namespace
