// The employee matrix (definitions, axis values, the counted cells, ranges,
// blocks, percentages, the rows of the report) and the payroll
// reconciliation (groups, totals, the placeholder, hide-wage), each through
// its service and offscreen through its form.

#include "module/reports/employee_matrix.h"
#include "module/reports/forms/TFormDialog.h"
#include "module/reports/forms/TFormMaxtric.h"
#include "module/reports/forms/TFormReconcile.h"
#include "module/reports/forms/report_openers.h"
#include "module/reports/payroll_reconcile.h"
#include "payengine/tables.h"
#include "platform/report/layout.h"
#include "setup_forms_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace velto;
using namespace velto::module;

namespace velto::test {
// Named, so that the helpers of the program's other files stay apart.
namespace matrix_tests {

QString L(const char* s) { return QString::fromLatin1(s); }

// Builds the expected side of a comparison with textsOf() or axisRows(). An empty literal becomes
// an empty string, which compares equal to a null QString, so "" stands for any blank field.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromLatin1(s);
    return out;
}

// ---- the employee matrix ----

class MatrixTest : public SetupFormsTest {
protected:
    // The base SetUp comes first because the tables are added to the database it prepares. MAXTH
    // takes the definitions and MAXTD their axis values, while MAXRP1 and MAXRP02 hold the work
    // rows of a run.
    void SetUp() override
    {
        SetupFormsTest::SetUp();
        createTables({"MAXTH", "MAXTD", "MAXRP1", "MAXRP02"});
    }
    // An employee of user U1 with a department, a sex and a monthly salary.
    void staff(const char* empNo, const char* dept, const char* sex, const char* salary, const char* user = "U1",
               QDate hired = QDate(2020, 1, 1), QDate terminated = QDate())
    {
        // An employee needs a row in both tables: EMPLOYEE carries the dates and the codes a cell
        // matches on, EMPSERV the user and the salary. :E is bound for the name too, and the pay
        // group is fixed to 'MTH', the group the tests pass to payPeriod(). A default QDate() for
        // terminated means the employee has not left.
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, TERMINATION_DATE, DEPARTMENT_CODE, SEX) "
            "VALUES (:E, :E, 'MTH', :H, :T, :D, :S)",
            {{L("E"), QLatin1String(empNo)}, {L("H"), hired}, {L("T"), terminated}, {L("D"), QLatin1String(dept)},
             {L("S"), QLatin1String(sex)}});
        // The salary goes through Money rather than a double, so that bounds such as 999.99
        // against 1000 are compared exactly. Text that is no amount throws and stops the test.
        run("INSERT INTO EMPSERV (EMP_NO, USERID, NEW_SALARY) VALUES (:E, :U, :S)",
            {{L("E"), QLatin1String(empNo)}, {L("U"), QLatin1String(user)},
             {L("S"), Money::parseOrThrow(QString::fromLatin1(salary))}});
    }
    // The X column goes to COLUMN1, Y to COLUMN2 and the two row splits to COLUMN3 and COLUMN4, an
    // empty split being none. The tests use "R" for ranges on Y, "A" for exact values and "" for a
    // blank type. The row is written directly, so save() and its checks are bypassed and values
    // can follow in any order.
    void definition(const char* code, const char* x, const char* y, const char* type, const char* row1 = "",
                    const char* row2 = "")
    {
        run("INSERT INTO MAXTH (CODE, [DESC], COLUMN1, COLUMN2, COLUMN3, COLUMN4, [TYPE]) "
            "VALUES (:C, 'Staff by dept', :X, :Y, :R1, :R2, :T)",
            {{L("C"), QLatin1String(code)}, {L("X"), QLatin1String(x)}, {L("Y"), QLatin1String(y)},
             {L("R1"), QLatin1String(row1)}, {L("R2"), QLatin1String(row2)}, {L("T"), QLatin1String(type)}});
    }
    // Adds one row of six values to an axis: 1 is X, 2 is Y, 3 is row 1 and 4 is row 2. Shorter
    // lists are padded with null strings; a longer list would be passed on as it is. Calls for the
    // same axis append, so their order sets the column order.
    void values(const char* code, int axis, QStringList v)
    {
        while (v.size() < 6)
            v << QString();
        service().addAxisRow(QLatin1String(code), axis, v);
    }
    // Created on first use, because the database is not there yet when the fixture is constructed,
    // and then kept for the whole test. User U1 and year 2024 are fixed here, which is why rows of
    // U2 serve as the ones that must stay untouched or uncounted.
    EmployeeMatrix& service()
    {
        if (!matrix_)
            matrix_ = std::make_unique<EmployeeMatrix>(db(), L("U1"), 2024);
        return *matrix_;
    }
    // Runs the matrix and lays the result out, so that the tests read printed text by field name
    // and not raw cells. Each entry of textsOf() is one printed occurrence, in print order. The
    // period is always March 2024, and terminated staff are left out unless exclude is false.
    report::Document preview(const char* code, MatrixMode mode = MatrixMode::HeadCount, bool exclude = true)
    {
        MatrixRunOptions o;
        o.code = QLatin1String(code);
        o.mode = mode;
        o.excludeTerminated = exclude;
        o.companyHeading = L("ACME PTE LTD");
        o.periodText = L("202403");
        MatrixRun r = service().run(o, progress_);
        EXPECT_FALSE(r.cancelled);
        return report::layout(r.report);
    }
    // Null until service() is first called.
    std::unique_ptr<EmployeeMatrix> matrix_;
};

TEST_P(MatrixTest, RangeRowsRunToTheNextValueLessACentAndCountTheirBounds)
{
    definition("M1", "DEPARTMENT_CODE", "BASIC", "R");
    values("M1", 1, {L("D1")});
    // Three values give three ranges: 0 to 999.99, 1000 to 1999.99 and 2000 upwards. The last has
    // no next value to stop at and runs to 100000000.00.
    values("M1", 2, {L("0"), L("1000"), L("2000")});
    staff("E1", "D1", "M", "999.99");
    staff("E2", "D1", "M", "1000");
    staff("E3", "D1", "F", "1000");
    staff("E4", "D1", "F", "2500");
    const report::Document doc = preview("M1");
    EXPECT_EQ(doc.textsOf(L("DESC")), texts({"0.00 To 999.99", "1000.00 To 1999.99", "2000.00 To 100000000.00"}));
    // Salaries on both bounds are chosen on purpose: 999.99 still falls in the first range, the
    // two of 1000 in the second, and 2500 in the open one.
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"1.00", "2.00", "1.00"}));
    EXPECT_EQ(doc.textsOf(L("grand1")), texts({"4.00"}));
    EXPECT_EQ(doc.name, L("Maxtric Report"));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.textsOf(L("monthTitle")), texts({"M1 FOR THE FULL MONTH OF MARCH 2024"}));
    // The blank at the end belongs to the expected title, as it does for the other measures.
    EXPECT_EQ(doc.textsOf(L("reportTitle")), texts({"Staff by dept (HEAD COUNT) "}));
    // The work rows live for one preview only.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAXRP02"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAXRP1"), 0);
}

TEST_P(MatrixTest, TheSixthRangeValueEndsBeforeTheNextRowsFirstAndEmptyRowsAreNotPrinted)
{
    definition("M1", "DEPARTMENT_CODE", "BASIC", "R");
    values("M1", 1, {L("D1")});
    // The row is full, so the end of the range starting at 5000 has to be taken from the following
    // value row: 6000 less 0.01 is 5999.99. The salary of 5500 proves that this range counts, and
    // 7000 falls in the last, open one.
    values("M1", 2, {L("0"), L("1000"), L("2000"), L("3000"), L("4000"), L("5000")});
    values("M1", 2, {L("6000")});
    staff("E1", "D1", "M", "5500");
    staff("E2", "D1", "M", "7000");
    const report::Document doc = preview("M1");
    // The ranges starting at 0 to 4000 hold nobody and leave no line, so two of seven remain.
    EXPECT_EQ(doc.textsOf(L("DESC")), texts({"5000.00 To 5999.99", "6000.00 To 100000000.00"}));
}

TEST_P(MatrixTest, TenValuesGiveTwoBlocksTheSecondHeadedByTheTenth)
{
    // A block is nine columns wide. Ten values therefore fill block 1 with D01 to D09 and leave
    // D10 as column 1 of block 2.
    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    values("M1", 1, {L("D01"), L("D02"), L("D03"), L("D04"), L("D05"), L("D06")});
    values("M1", 1, {L("D07"), L("D08"), L("D09"), L("D10")});
    values("M1", 2, {L("M")});
    staff("E1", "D09", "M", "1000");
    staff("E2", "D10", "M", "1000");
    const report::Document doc = preview("M1");
    EXPECT_EQ(doc.textsOf(L("heading9")), texts({"D09", ""}));
    EXPECT_EQ(doc.textsOf(L("heading1")), texts({"D01", "D10"}));
    EXPECT_EQ(doc.textsOf(L("heading2")), texts({"D02", ""}));
    // Block 1 prints 0.00 under D01 because that column has a heading and no staff. Block 2 counts
    // E2 under D10.
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"0.00", "1.00"}));
    // A column without a heading prints blank and not 0.00, which is how an unused column differs
    // from one that counted nobody.
    EXPECT_EQ(doc.textsOf(L("VALUE9")), texts({"1.00", ""}));
    EXPECT_EQ(doc.textsOf(L("subtotalLabel")), texts({"Subtotal", "Subtotal"}));
    // The grand totals add the same column position over all blocks, whatever its heading: grand1
    // is 0 for D01 plus 1 for D10. Position 10 is the total over all columns, here 2.
    EXPECT_EQ(doc.textsOf(L("grand1")), texts({"1.00"}));
    EXPECT_EQ(doc.textsOf(L("grand10")), texts({"2.00"}));
}

TEST_P(MatrixTest, TenColumnsMakeTwoBlocksAndAShortValueRowStillTakesSixColumns)
{
    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    // Nine values over two rows of which the first holds three: D4 is the
    // seventh column.
    values("M1", 1, {L("D1"), L("D2"), L("D3")});
    // The first row takes six columns though it holds three values, so D4 is column 7, D5 and D6
    // are columns 8 and 9, and D7 is the tenth, which opens block 2.
    values("M1", 1, {L("D4"), L("D5"), L("D6"), L("D7")});
    values("M1", 2, {L("M")});
    for (const char* d : {"D1", "D4", "D7"})
        staff(d, d, "M", "1000");
    const report::Document doc = preview("M1");
    EXPECT_EQ(doc.textsOf(L("heading1")), texts({"D1", "D7"}));
    // Columns 4 to 6 are the padding of the first value row and keep their place without a
    // heading.
    EXPECT_EQ(doc.textsOf(L("heading4")), texts({"", ""}));
    EXPECT_EQ(doc.textsOf(L("heading7")), texts({"D4", ""}));
    // Block 2: its first column is the tenth value; the others have no
    // heading and print blank.
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"1.00", "1.00"}));
    EXPECT_EQ(doc.textsOf(L("VALUE7")), texts({"1.00", ""}));
    // TOTAL adds up one block, not the whole line: D1 and D4 give 2 in block 1, D7 gives 1 in
    // block 2. The two make the 3.00 of grand10.
    EXPECT_EQ(doc.textsOf(L("TOTAL")), texts({"2.00", "1.00"}));
    EXPECT_EQ(doc.textsOf(L("subtotal7")), texts({"1.00", ""}));
    EXPECT_EQ(doc.textsOf(L("grand10")), texts({"3.00"}));
}

// One of three employees in each cell is 33.33 percent after rounding, and three such cells add up
// to 99.99. The missing 0.01 is added to the third cell, so that the report closes at 100.00.
TEST_P(MatrixTest, ThePercentageResidueGoesToTheLastCellOfTheLastRow)
{
    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    values("M1", 1, {L("D1"), L("D2"), L("D3")});
    values("M1", 2, {L("M")});
    staff("E1", "D1", "M", "1000");
    staff("E2", "D2", "M", "1000");
    staff("E3", "D3", "M", "1000");
    const report::Document doc = preview("M1", MatrixMode::HeadCountPercent);
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"33.33"}));
    EXPECT_EQ(doc.textsOf(L("VALUE2")), texts({"33.33"}));
    EXPECT_EQ(doc.textsOf(L("VALUE3")), texts({"33.34"}));
    // The grand totals carry a percent sign, the cells do not.
    EXPECT_EQ(doc.textsOf(L("grand10")), texts({"100.00%"}));
    EXPECT_EQ(doc.textsOf(L("grand1")), texts({"33.33%"}));
}

TEST_P(MatrixTest, CellsMatchExactlyWithinThePayYearAndTheWageMeasureTotalsSalaries)
{
    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    // The lower-case "d2" must not match E3's "D2", whatever the database's own rule for comparing
    // text. Its column therefore stays at 0.00 for both sexes.
    values("M1", 1, {L("D1"), L("d2")});
    values("M1", 2, {L("M"), L("F")});
    staff("E1", "D1", "M", "1200.50");
    staff("E2", "D1", "F", "800");
    staff("E3", "D2", "M", "500");          // "d2" is another department
    staff("E4", "D1", "M", "999", "U2");     // another user's employee
    // Hired after the end of the pay group's December period.
    staff("E5", "D1", "M", "700", "U1", QDate(2025, 2, 1));
    // This sets the end of the pay year for group MTH at 31 December 2024. E5, hired on 1 February
    // 2025, falls after it and would otherwise add 700 to the cell of D1 and M.
    payPeriod("MTH", "202412", QDate(2024, 12, 1), QDate(2024, 12, 31));
    const report::Document doc = preview("M1", MatrixMode::BasicWage, false);
    EXPECT_EQ(doc.textsOf(L("DESC")), texts({"M", "F"}));
    // The wage measure adds salaries in place of heads: 1200.50 from E1 alone and 800 from E2.
    // E4's 999 is missing because that EMPSERV row belongs to U2.
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"1200.50", "800.00"}));
    EXPECT_EQ(doc.textsOf(L("VALUE2")), texts({"0.00", "0.00"}));
    EXPECT_EQ(doc.textsOf(L("grand10")), texts({"2000.50"}));
    EXPECT_EQ(doc.textsOf(L("reportTitle")), texts({"Staff by dept (TOTAL PAID BASE WAGE) "}));
}

TEST_P(MatrixTest, ABlankTypeCountsEveryEmployeeOfThePayYearInEveryHeadedCell)
{
    // With a blank type the cell's own values are no condition. E2 is in D9 and female, yet is
    // counted under D1 and D2 in the row M, so both cells show 2.
    definition("M1", "DEPARTMENT_CODE", "SEX", "");
    values("M1", 1, {L("D1"), L("D2")});
    values("M1", 2, {L("M")});
    staff("E1", "D1", "M", "1000");
    staff("E2", "D9", "F", "1000");
    const report::Document doc = preview("M1");
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"2.00"}));
    EXPECT_EQ(doc.textsOf(L("VALUE2")), texts({"2.00"}));
}

TEST_P(MatrixTest, TerminatedStaffAreLeftOutUnlessAsked)
{
    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    values("M1", 1, {L("D1")});
    values("M1", 2, {L("M")});
    // The exclusion compares the termination date with the start of this period. E2 left on 10
    // February, before 1 March, and drops out; E3 leaves on 10 March, within the period, and still
    // counts.
    payPeriod("MTH", "202403", QDate(2024, 3, 1), QDate(2024, 3, 31));
    staff("E1", "D1", "M", "1000");
    staff("E2", "D1", "M", "1000", "U1", QDate(2020, 1, 1), QDate(2024, 2, 10));   // left before the period
    staff("E3", "D1", "M", "1000", "U1", QDate(2020, 1, 1), QDate(2024, 3, 10));   // leaves in it
    EXPECT_EQ(preview("M1").textsOf(L("VALUE1")), texts({"2.00"}));
    // The same data without the exclusion brings E2 back, from 2 to 3. This second run in one test
    // also relies on the first having left no work rows behind.
    EXPECT_EQ(preview("M1", MatrixMode::HeadCount, false).textsOf(L("VALUE1")), texts({"3.00"}));
}

TEST_P(MatrixTest, RowSplitsPrintTheirGroupsWithTheirTotals)
{
    definition("M1", "DEPARTMENT_CODE", "SEX", "A", "RACE_CODE");
    values("M1", 1, {L("D1")});
    values("M1", 2, {L("M"), L("F")});
    // Axis 3 holds the values of row 1. Each value makes a group with its own lines and total.
    values("M1", 3, {L("C"), L("I")});
    staff("E1", "D1", "M", "1000");
    staff("E2", "D1", "F", "1000");
    staff("E3", "D1", "F", "1000");
    run("UPDATE EMPLOYEE SET RACE_CODE = 'C' WHERE EMP_NO IN ('E1', 'E2')");
    run("UPDATE EMPLOYEE SET RACE_CODE = 'I' WHERE EMP_NO = 'E3'");
    const report::Document doc = preview("M1");
    EXPECT_EQ(doc.textsOf(L("row1Value")), texts({"C", "I"}));
    EXPECT_EQ(doc.textsOf(L("row1Column")), texts({"RACE", "RACE"}));
    EXPECT_EQ(doc.textsOf(L("row1TotalLabel")), texts({"Actual Total", "Actual Total"}));
    EXPECT_EQ(doc.textsOf(L("row1Total1")), texts({"2.00", "1.00"}));
    // Empty lines are dropped within each group: M and F print for C, but only F for I, which has
    // no male employee.
    EXPECT_EQ(doc.textsOf(L("DESC")), texts({"M", "F", "F"}));
}

TEST_P(MatrixTest, RowTwoWithoutRowOnePrintsOneBlankGroupAndDoesNotSplit)
{
    // The empty fifth argument leaves row 1 unset while row 2 is chosen, so there is no outer
    // group for row 2 to hang on.
    definition("M1", "DEPARTMENT_CODE", "SEX", "A", "", "RACE_CODE");
    values("M1", 1, {L("D1")});
    values("M1", 2, {L("M")});
    values("M1", 4, {L("C")});
    staff("E1", "D1", "M", "1000");
    staff("E2", "D1", "M", "1000");
    run("UPDATE EMPLOYEE SET RACE_CODE = 'C' WHERE EMP_NO = 'E1'");
    const report::Document doc = preview("M1");
    EXPECT_EQ(doc.textsOf(L("row2Value")), texts({""}));
    EXPECT_EQ(doc.textsOf(L("row2Column")), texts({"RACE"}));
    // E2 has no race code and is counted all the same. Were row 2 applied as a split on 'C', the
    // cell would show 1.
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"2.00"}));
}

TEST_P(MatrixTest, WithTenBlocksTheResidueGoesToBlockNineTheLastInKeyOrder)
{
    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    // 82 columns: ten blocks, the tenth holding only column 82.
    QStringList all;
    // Two digits with a leading zero, so that D01 to D82 match the department codes given to
    // staff() below.
    for (int i = 1; i <= 82; ++i)
        all << QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'));
    // The 82 names go in as thirteen full rows and one of four, which values() pads to six. No row
    // but the last may be short, or the later columns would shift.
    for (int i = 0; i < all.size(); i += 6)
        values("M1", 1, all.mid(i, 6));
    values("M1", 2, {L("M")});
    staff("E1", "D81", "M", "1000");   // block 9, column 9
    staff("E2", "D82", "M", "1000");   // block 10, column 1
    staff("E3", "D01", "M", "1000");   // block 1, column 1
    const report::Document doc = preview("M1", MatrixMode::HeadCountPercent);
    // Blocks print as "1", "10", "9"; the residue of 0.01 goes to the last.
    EXPECT_EQ(doc.textsOf(L("heading1")), texts({"D01", "D82", "D73"}));
    EXPECT_EQ(doc.textsOf(L("TOTAL")), texts({"33.33", "33.33", "33.34"}));
}

TEST_P(MatrixTest, ANonNumericRangeStopsTheRunAndACancelWritesAndPrintsNothing)
{
    definition("M1", "DEPARTMENT_CODE", "BASIC", "R");
    values("M1", 1, {L("D1")});
    values("M1", 2, {L("0"), L("ABC")});
    staff("E1", "D1", "M", "1000");
    MatrixRunOptions o;
    o.code = L("M1");
    o.periodText = L("202403");
    // The bad value must surface as a velto::Error that names it. Reaching the line after run()
    // means that nothing was thrown, and fails the test.
    try {
        service().run(o, progress_);
        ADD_FAILURE() << "no error";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), L("'ABC' is not a valid floating point value"));
    }

    // Another user's rows and this user's rows of an earlier run.
    run("INSERT INTO MAXRP1 (USERID, CODE, DESC1) VALUES ('U2', '1', 'KEEP')");
    // This row stands for what an interrupted session left behind, and is there for the finished
    // run at the end to clear away.
    run("INSERT INTO MAXRP1 (USERID, CODE, DESC1) VALUES ('U1', '1', 'OLD')");
    // Replaces "ABC" by a number, so that the next run gets past the range check and can be
    // stopped by the progress object instead. CAT holds the axis number as text; the X axis keeps
    // its values.
    run("UPDATE MAXTD SET VALUE2 = '500' WHERE CAT = '2'");
    ui::CountingProgress stopping(2);
    const MatrixRun r = service().run(o, stopping);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.report.rows.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAXRP1 WHERE USERID = 'U2'"), 1);
    // A cancelled run leaves no work rows of its own and hands back a report without lines, so the
    // caller has to look at cancelled before showing anything.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAXRP02"), 0);

    // A finished run replaces only its own user's rows.
    preview("M1");
    // U1's 'OLD' row is gone and nothing of the new run remains, while U2's row survives: the
    // deletes are limited to the current user.
    EXPECT_EQ(rowsWithoutRid(db(), L("SELECT USERID, DESC1 FROM MAXRP1 ORDER BY USERID")),
              texts({"USERID=U2;DESC1=KEEP"}));
}

TEST_P(MatrixTest, DefinitionsNeedValuesForEveryChosenAxisAndTakeOnlyListedColumns)
{
    MatrixDefinition d;
    d.code = L("M1");
    d.name = L("Test");
    d.columns[0] = L("DEPARTMENT_CODE");
    d.columns[1] = L("SEX");
    d.columns[2] = L("RACE_CODE");
    d.type = L("A");
    // Tries to save d and returns the message of the refusal, or a null string if the save went
    // through. It holds d by reference, so the changes made between the calls are what gets saved.
    const auto refusal = [&] {
        try {
            service().save(d);
        } catch (const velto::Error& e) {
            return e.message();
        }
        return QString();
    };
    // No axis has values yet, and the first one missing is named. Adding them one at a time shows
    // the order of the checks: X, then Y, then row 1.
    EXPECT_EQ(refusal(), L("X Axis must not be blank !"));
    values("M1", 1, {L("D1")});
    EXPECT_EQ(refusal(), L("Y Axis must not be blank !"));
    values("M1", 2, {L("M")});
    EXPECT_EQ(refusal(), L("Row 1 must not be blank !"));
    // None of the refused saves may have stored the definition.
    EXPECT_FALSE(service().definition(L("M1")));

    // A column no list offers (or text that is no column) never reaches SQL.
    d.columns[2] = L("EMP_NAME");
    // Row 1 still has no values here, so this message also shows that the column names are checked
    // before the blank axes.
    EXPECT_EQ(refusal(), L("Column EMP_NAME cannot be used in a matrix"));
    d.columns[2] = L("RACE_CODE] FROM EMPLOYEE; --");
    EXPECT_FALSE(refusal().isEmpty());

    // Saved without row 1: the values typed for it go.
    values("M1", 3, {L("C")});
    // With its column cleared, row 1 is no longer a chosen axis. The save goes through and deletes
    // the 'C' just typed for it, so that no values are left under an axis the definition does not
    // use.
    d.columns[2].clear();
    EXPECT_EQ(refusal(), QString());
    EXPECT_TRUE(service().axisRows(L("M1"), 3).isEmpty());
    ASSERT_TRUE(service().definition(L("M1")));
    EXPECT_EQ(service().definition(L("M1"))->columns[1], L("SEX"));

    // Deleting the definition removes the values of all its axes.
    service().remove(L("M1"));
    EXPECT_FALSE(service().definition(L("M1")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAXTD"), 0);
}

TEST_P(MatrixTest, SelectAllWritesTheUsersDistinctValuesSixToARow)
{
    int n = 0;
    // Seven departments over eight employees, D1 twice and D7 first, so that both the removal of
    // duplicates and the sorting show. X1 belongs to another user and X2 has an empty department;
    // neither may add a value.
    for (const char* d : {"D7", "D1", "D2", "D3", "D4", "D5", "D6", "D1"})
        staff(qPrintable(QStringLiteral("E%1").arg(++n)), d, "M", "1000");
    staff("X1", "D9", "M", "1000", "U2");
    staff("X2", "", "M", "1000");
    service().fillAxisValues(L("M1"), 1, L("DEPARTMENT_CODE"), true);
    const QList<MatrixAxisRow> rows = service().axisRows(L("M1"), 1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].values, texts({"D1", "D2", "D3", "D4", "D5", "D6"}));
    // The seventh value opens a second row, and the rest of it comes back as blanks, since a row
    // has six places.
    EXPECT_EQ(rows[1].values, texts({"D7", "", "", "", "", ""}));

    // A numeric Y column keeps what it has; "UnSelect All ?" clears.
    values("M1", 2, {L("30")});
    // AGE is meant for typed ranges, so filling it from the employees is not done: the row with 30
    // must neither vanish nor gain company.
    service().fillAxisValues(L("M1"), 2, L("AGE"), true);
    EXPECT_EQ(service().axisRows(L("M1"), 2).size(), 1);
    // With false the call clears the axis and needs no column name.
    service().fillAxisValues(L("M1"), 1, QString(), false);
    EXPECT_TRUE(service().axisRows(L("M1"), 1).isEmpty());
}

TEST_P(MatrixTest, AValueCellPicksFromTheColumnsCodeList)
{
    code("DEP", "D2", "Sales");
    code("DEP", "D1", "Finance");
    code("RAC", "C", "Chinese");
    staff("E1", "D1", "M", "1000");
    run("UPDATE EMPLOYEE SET IS_SEMI_MTH = 'T'");
    EXPECT_EQ(service().valueLookup(L("DEPARTMENT_CODE")).size(), 2);
    // D2 was inserted first, so finding D1 at the head shows that the list is sorted by code.
    EXPECT_EQ(service().valueLookup(L("DEPARTMENT_CODE")).first().value, L("D1"));
    EXPECT_TRUE(service().valueLookup(L("RELIGION_CODE")).isEmpty());
    // No code list was set up for IS_SEMI_MTH; its one choice is the value 'T' that the employee
    // carries.
    ASSERT_EQ(service().valueLookup(L("IS_SEMI_MTH")).size(), 1);
    EXPECT_EQ(service().valueLookup(L("IS_SEMI_MTH")).first().value, L("T"));

    definition("M1", "DEPARTMENT_CODE", "SEX", "A");
    // The callback receives the opened dialog and plays the user. An ASSERT inside it leaves the
    // lambda alone, and the test body after it would still run.
    OpenEmployeeMatrix(context(L("Maxtric")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormMaxtric&>(d);
        form.show();
        QTableWidget* xGrid = form.grid[0];
        ASSERT_EQ(xGrid->rowCount(), 1);
        xGrid->setCurrentCell(0, 0);
        // The lookup box exists as the editor of the cell, so editing has to begin before
        // findChild() can find it.
        xGrid->editItem(xGrid->item(0, 0));
        auto* box = xGrid->findChild<QComboBox*>(L("valueLookup"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->count(), 2);
        // The box shows code and description with two blanks between them, but what is stored
        // below is the code alone.
        EXPECT_EQ(box->itemText(1), L("D2  Sales"));
        box->setCurrentIndex(1);
        xGrid->setCurrentCell(0, 1);   // leaves the cell: the value is stored
        const QList<MatrixAxisRow> rows = service().axisRows(L("M1"), 1);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().values.first(), L("D2"));

        // F4 deletes the value row after the question; No keeps it.
        xGrid->setCurrentCell(0, 0);
        // The answer has to be set before the key press, because the question is asked and
        // answered while keyClick() runs.
        prompt_.answerNo(L("Delete record ?"));
        QTest::keyClick(xGrid, Qt::Key_F4);
        EXPECT_EQ(service().axisRows(L("M1"), 1).size(), 1);
        prompt_.answerYes(L("Delete record ?"));
        QTest::keyClick(xGrid, Qt::Key_F4);
        EXPECT_TRUE(service().axisRows(L("M1"), 1).isEmpty());
        form.btnClose->click();
    });
}

TEST_P(MatrixTest, TheFormKeepsADefinitionAndPreviewsThroughThePrintDialog)
{
    staff("E1", "D1", "M", "1000");
    staff("E2", "D2", "F", "1000");
    code("DEP", "D1", "Finance");
    // The context is changed through a reference before the form opens, since the form reads the
    // company name from it.
    module::ModuleContext& ctx = context(L("Maxtric"));
    ctx.request.companyName = L("ACME PTE LTD");
    // Proves that the callback ran. Without it, a form that never opened would skip all the checks
    // inside and the test could still pass them by.
    bool shown = false;
    report::Document doc;
    OpenEmployeeMatrix(ctx, [&](QDialog& d) {
        shown = true;
        auto& form = dynamic_cast<TFormMaxtric&>(d);
        EXPECT_EQ(form.objectName(), L("TFormMaxtric"));
        EXPECT_EQ(form.windowTitle(), L("Maxtric Screen Dialog"));
        EXPECT_EQ(form.yearText(), L("2024"));
        EXPECT_EQ(form.periodText(), L("202403"));
        EXPECT_EQ(form.company(), L("ACME PTE LTD"));
        EXPECT_FALSE(form.paperName().isEmpty());
        form.show();

        auto* code = child<QComboBox>(form, "wwDBComboDlg1");
        code->setEditText(L("M1"));
        // setEditText() changes the text as a program would and does not send textEdited, so the
        // signal of a typing user is sent by hand.
        emit code->lineEdit()->textEdited(L("M1"));
        child<QLineEdit>(form, "wwDBEdit1")->setText(L("By department"));
        auto* x = child<QComboBox>(form, "wwDBComboBox1");
        x->setCurrentIndex(x->findText(L("DEPARTMENT")));
        auto* y = child<QComboBox>(form, "wwDBComboBox2");
        y->setCurrentIndex(y->findText(L("SEX")));
        // The same holds for activated, which a combo box sends when a user picks an entry and not
        // on setCurrentIndex().
        emit y->activated(y->currentIndex());
        // SEX on the Y axis has no ranges, so the type is set to "Actual" and locked.
        EXPECT_EQ(child<QComboBox>(form, "wwDBComboBox4")->currentText(), L("Actual"));
        EXPECT_FALSE(child<QComboBox>(form, "wwDBComboBox4")->isEnabled());

        prompt_.clear();
        // Saving before any value is entered must bring the service's own refusal to the user as a
        // prompt.
        child<QPushButton>(form, "BitBtn3")->click();
        EXPECT_EQ(prompt_.texts(), texts({"X Axis must not be blank !"}));

        child<QRadioButton>(form, "RadioButton1_1")->click();
        auto* xGrid = child<QTableWidget>(form, "wwDBGrid1");
        EXPECT_EQ(xGrid->item(0, 0)->text(), L("D1"));
        EXPECT_EQ(xGrid->item(0, 1)->text(), L("D2"));
        // The radio button works like a push button: once the distinct departments are filled in,
        // it springs back, so that it can be clicked again.
        EXPECT_FALSE(child<QRadioButton>(form, "RadioButton1_1")->isChecked());
        auto* yGrid = child<QTableWidget>(form, "wwDBGrid2");
        ASSERT_EQ(yGrid->rowCount(), 1);
        yGrid->item(0, 0)->setText(L("M"));
        // Typing into the blank last row turns it into a real one and adds a new blank row below,
        // hence two rows after one value. The second value goes into the same row and adds none.
        ASSERT_EQ(yGrid->rowCount(), 2);
        yGrid->item(0, 1)->setText(L("F"));
        prompt_.clear();
        child<QPushButton>(form, "BitBtn3")->click();
        // A save without a prompt is a successful one. If it fails, the texts of the prompts are
        // added to the failure message.
        EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(L("|")).toStdString();

        // Replaces the showing of the print dialog, which would otherwise wait for a user. It has
        // to be in place before BitBtn5 is clicked, and returning true stands for a confirmed
        // dialog.
        form.setShowDialog([](TFormDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), L("Print Dialog"));
            EXPECT_TRUE(dialog.RadioGroup1[0]->isChecked());
            EXPECT_TRUE(dialog.CheckBox1->isChecked());
            // Moves from the preset first measure to the second, the head count in percent, which
            // is why the cells below read 50.00 and not 1.00.
            dialog.RadioGroup1[1]->setChecked(true);
            return true;
        });
        // Catches the finished document in place of a preview window and copies it out, because
        // the form is closed by the time it is checked.
        form.setShowPreview([&](const report::Document& d) { doc = d; });
        child<QPushButton>(form, "BitBtn5")->click();
        form.btnClose->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc.textsOf(L("heading1")), texts({"D1"}));
    EXPECT_EQ(doc.textsOf(L("DESC")), texts({"M", "F"}));
    // E1 is one of two employees and sits in D1 and M, so that cell is 50.00 and the one for D1
    // and F is 0.00. D2 mirrors it.
    EXPECT_EQ(doc.textsOf(L("VALUE1")), texts({"50.00", "0.00"}));
    EXPECT_EQ(doc.textsOf(L("VALUE2")), texts({"0.00", "50.00"}));
    EXPECT_EQ(doc.textsOf(L("grand10")), texts({"100.00%"}));
    EXPECT_EQ(doc.textsOf(L("company")), texts({"ACME PTE LTD"}));
    ASSERT_TRUE(service().definition(L("M1")));
    EXPECT_EQ(service().definition(L("M1"))->name, L("By department"));
}

// ---- the payroll reconciliation ----

class ReconcileTest : public SetupFormsTest {
protected:
    // registerTables() has to come before createTables(), which is given bare names and needs the
    // definitions of the pay tables known by then.
    void SetUp() override
    {
        SetupFormsTest::SetUp();
        payengine::registerTables();
        createTables({"P_HTRX", "P_HIST2", "EMP_PROS"});
    }
    // As in the matrix tests, an employee is a pair of rows. Pay type "SE" is treated as
    // monthly-rated and "H" is not; hide "T" marks a wage that can be kept out of the report.
    // Department D1 and occupation O1 are the same for everyone.
    void staff(const char* empNo, const char* name, const char* payType, const char* salary,
               QDate hired = QDate(2020, 1, 1), QDate terminated = QDate(), const char* hide = "")
    {
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, PAY_TYPE, HIRED_DATE, TERMINATION_DATE, HIDE_WAGE) "
            "VALUES (:E, :N, 'MTH', :P, :H, :T, :W)",
            {{L("E"), QLatin1String(empNo)}, {L("N"), QLatin1String(name)}, {L("P"), QLatin1String(payType)},
             {L("H"), hired}, {L("T"), terminated}, {L("W"), QLatin1String(hide)}});
        run("INSERT INTO EMPSERV (EMP_NO, USERID, NEW_SALARY, DEPARTMENT, OCCUPATION) VALUES (:E, 'U1', :S, 'D1', 'O1')",
            {{L("E"), QLatin1String(empNo)}, {L("S"), Money::parseOrThrow(QString::fromLatin1(salary))}});
    }
    // Adds one pay row. Several calls for the same employee and period add up in the report,
    // whatever their cycle.
    void paid(const char* empNo, const char* period, const char* basic, const char* cycle = "E")
    {
        run("INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE, BASIC) VALUES (:E, :P, :C, :B)",
            {{L("E"), QLatin1String(empNo)}, {L("P"), QLatin1String(period)}, {L("C"), QLatin1String(cycle)},
             {L("B"), Money::parseOrThrow(QString::fromLatin1(basic))}});
    }
    // The common case: March 2024 against February 2024. The tests change their own copy where
    // they need another month or flag.
    ReconcileOptions options()
    {
        ReconcileOptions o;
        o.userId = L("U1");
        o.year = 2024;
        o.month = 3;
        o.companyHeading = L("ACME PTE LTD");
        return o;
    }
    report::Document preview(const ReconcileOptions& o)
    {
        ReconcileRun r = BuildReconciliation(db(), o, progress_);
        EXPECT_FALSE(r.cancelled);
        return report::layout(r.report);
    }
};

// Checks the classification alone, without a database, which is why it is a plain TEST. An empty
// date in the table means that the event never happened.
TEST(ReconcileClassTest, TheFirstReasonWithinTheWindowDecidesTheGroup)
{
    // Both ends belong to the window: the cases use a salary change on 1 March and a termination
    // on 31 March, and each counts.
    const QDate s(2024, 3, 1), e(2024, 3, 31);
    struct Case {
        const char* name;
        QDate hired, terminated, change;
        bool monthly;
        int salary, amount;
        // True for the side of the previous period, whose amounts are subtracted. It changes the
        // group: an existing employee is "5" on the add side but "10" or "11" on the other, and a
        // resignation is "2" or "8".
        bool less;
        const char* group;
        int balance;
    } cases[] = {
        {"hired", QDate(2024, 3, 4), {}, {}, true, 3000, 1500, false, "1", 1500},
        {"resigned beats hired and a change", QDate(2024, 3, 4), QDate(2024, 3, 20), QDate(2024, 3, 10), true, 3000,
         1000, false, "2", 2000},
        {"salary change", QDate(2020, 1, 1), {}, QDate(2024, 3, 1), true, 3200, 3200, false, "3", 0},
        {"monthly differs", QDate(2020, 1, 1), {}, {}, true, 3200, 3000, true, "10", 200},
        {"existing", QDate(2020, 1, 1), {}, {}, true, 3200, 3200, false, "5", 0},
        {"not monthly-rated", QDate(2020, 1, 1), {}, {}, false, 3200, 3000, true, "11", 0},
        {"resigned last period", QDate(2020, 1, 1), QDate(2024, 3, 31), {}, false, 0, 900, true, "8", 0},
        {"dates outside the window", QDate(2024, 2, 29), QDate(2024, 4, 1), QDate(2024, 2, 1), false, 0, 10, false, "5", 0},
        {"nothing paid", QDate(2024, 3, 4), {}, {}, true, 3000, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        // A fresh case for every entry, so that no date is carried over from the one before.
        ReconcileCase k;
        k.windowStart = s;
        k.windowEnd = e;
        k.hired = c.hired;
        k.terminated = c.terminated;
        k.salaryChange = c.change;
        k.monthlyRated = c.monthly;
        k.monthlySalary = Money::fromUnits(c.salary);
        k.amount = Money::fromUnits(c.amount);
        const ReconcileClass r = ClassifyReconcile(k, c.less);
        EXPECT_EQ(r.group, QLatin1String(c.group)) << c.name;
        // The balance is the monthly salary less the amount paid: 3000 - 1500 gives 1500 for the
        // new employee, and 3200 - 3000 gives 200. It stays zero for those who are not
        // monthly-rated.
        EXPECT_EQ(r.balance, Money::fromUnits(c.balance)) << c.name;
        // The monthly figure is filled in only for a monthly-rated employee who was paid
        // something, so the "nothing paid" case expects zero in spite of its salary of 3000.
        EXPECT_EQ(r.monthly, c.monthly && c.amount ? Money::fromUnits(c.salary) : Money()) << c.name;
    }
}

TEST_P(ReconcileTest, ARaiseIsListedOnceEachWayAndTheTotalIsTheAdjustment)
{
    // The salary on file is the new one. The February line is therefore measured against 3200 as
    // well and shows the difference of 200, while the March line shows none.
    staff("E1", "ALAN", "SE", "3200");
    paid("E1", "202402", "3000");
    paid("E1", "202403", "3200");
    const report::Document doc = preview(options());
    // Group "10" sorts before "5": the codes are text.
    EXPECT_EQ(doc.textsOf(L("groupHeading")), texts({"Less : Existing For February 2024", "Add : Existing For  March 2024"}));
    EXPECT_EQ(doc.textsOf(L("COL_VAL1")), texts({"3,000.00", "3,200.00"}));
    EXPECT_EQ(doc.textsOf(L("COL_VAL2")), texts({"3,200.00", "3,200.00"}));
    EXPECT_EQ(doc.textsOf(L("COL_VAL3")), texts({"200.00", "0.00"}));
    EXPECT_EQ(doc.textsOf(L("groupTotal")), texts({"3,000.00", "3,200.00"}));
    // The report total is the add side less the less side, 3200 - 3000, and has to equal the
    // adjustment, which is the current total less the previous one.
    EXPECT_EQ(doc.textsOf(L("reportTotal")), texts({"200.00"}));
    EXPECT_EQ(doc.textsOf(L("currentTotal")), texts({"3,200.00"}));
    EXPECT_EQ(doc.textsOf(L("previousTotal")), texts({"3,000.00"}));
    EXPECT_EQ(doc.textsOf(L("adjustment")), texts({"200.00"}));
    EXPECT_EQ(doc.textsOf(L("titleHeading")), texts({"Salary Reconciliation For March 2024"}));
    // The February amount is stored as -3000 but printed as 3,000.00 under its "Less" heading. The
    // sign lets the report total be a plain sum of the rows.
    EXPECT_EQ(rowsWithoutRid(db(), L("SELECT DEPT_CODE, EMP_NO, COL_VAL1, COL_VAL2, COL_VAL3 FROM P_HIST2 ORDER BY DEPT_CODE")),
              texts({"DEPT_CODE=10;EMP_NO=E1;COL_VAL1=-3000;COL_VAL2=3200;COL_VAL3=200",
                     "DEPT_CODE=5;EMP_NO=E1;COL_VAL1=3200;COL_VAL2=3200;COL_VAL3=0"}));
}

TEST_P(ReconcileTest, GroupsFollowInTextOrderAndTheListAddsUpToTheChange)
{
    staff("E1", "BETTY", "SE", "3000", QDate(2024, 3, 5));                  // joined now
    staff("E2", "ALAN", "SE", "3200");                                      // raised
    staff("E3", "CHUA", "H", "0");                                          // hourly
    staff("E4", "DORA", "SE", "2000", QDate(2020, 1, 1), QDate(2024, 3, 15));   // leaves now
    staff("E5", "EVE", "SE", "2000", QDate(2020, 1, 1), QDate(2024, 2, 20));    // left last period
    staff("E6", "FAY", "SE", "2500");                                       // unchanged
    paid("E1", "202403", "1500");
    paid("E2", "202402", "3000");
    paid("E2", "202403", "3200");
    paid("E3", "202402", "1000");
    paid("E3", "202403", "700");
    paid("E3", "202403", "500", "M");   // every cycle counts
    paid("E4", "202402", "2000");
    paid("E4", "202403", "800");
    paid("E5", "202402", "1400");
    paid("E6", "202402", "2500");
    paid("E6", "202403", "2500");
    // FAY earned 2500 in both months and is left out altogether, since a pair of equal lines would
    // add nothing to the change.
    const report::Document doc = preview(options());
    EXPECT_EQ(doc.textsOf(L("groupHeading")),
              texts({"Add : New Employee For  March 2024", "Less : Existing For February 2024",
                     "Less : Existing For February 2024", "Add : Resignation For March 2024",
                     "Add : Existing For  March 2024", "Less : Resignation For February 2024"}));
    EXPECT_EQ(doc.textsOf(L("EMP_NO")), texts({"E1", "E2", "E3", "E4", "E4", "E2", "E3", "E5"}));
    // The date printed is the one that decided the group: the hiring date for E1 and the
    // termination dates for E4 in March and E5 in February. E4's February line has none, because
    // leaving on 15 March lies outside that window.
    EXPECT_EQ(doc.textsOf(L("COL_DESC2")), texts({"05/03/2024", "", "", "", "15/03/2024", "", "", "20/02/2024"}));
    EXPECT_EQ(doc.textsOf(L("caption1")), texts({"Joined", "", "", "Resigned", "Pay Effective", "Resigned"}));
    // (1500 + 3200 + 1200 + 800) - (3000 + 1000 + 2000 + 1400)
    EXPECT_EQ(doc.textsOf(L("reportTotal")), texts({"-700.00"}));
    EXPECT_EQ(doc.textsOf(L("adjustment")), texts({"-700.00"}));
}

TEST_P(ReconcileTest, ACareerRowWithinTheWindowMakesASalaryAdjustment)
{
    staff("E1", "ALAN", "SE", "3500");
    // Of these three dates, two lie in March and one long before it. The report shows 1 March, the
    // earlier of the two, though it was inserted second.
    run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE) VALUES ('E1', :D)", {{L("D"), QDate(2024, 3, 16)}});
    run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE) VALUES ('E1', :D)", {{L("D"), QDate(2024, 3, 1)}});
    run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE) VALUES ('E1', :D)", {{L("D"), QDate(2023, 6, 1)}});
    paid("E1", "202402", "3000");
    paid("E1", "202403", "3500");
    const report::Document doc = preview(options());
    EXPECT_EQ(doc.textsOf(L("groupHeading")),
              texts({"Less : Existing For February 2024", "Add : Salary Adjustment For  March 2024"}));
    EXPECT_EQ(doc.textsOf(L("COL_DESC2")), texts({"", "01/03/2024"}));
    // 3500 - 3000 leaves 500 on the February line. The March line was paid in full and shows 0.00.
    EXPECT_EQ(doc.textsOf(L("COL_VAL3")), texts({"500.00", "0.00"}));
    EXPECT_EQ(doc.textsOf(L("caption1")), texts({"", "Pay Effective"}));
    EXPECT_EQ(doc.textsOf(L("caption2")), texts({"Current", "Current"}));
}

TEST_P(ReconcileTest, NoChangeGivesOnePlaceholderAndOnlyTheUsersRowsAreReplaced)
{
    staff("E1", "ALAN", "SE", "3200");
    paid("E1", "202402", "3200");
    paid("E1", "202403", "3200");
    run("INSERT INTO P_HIST2 (USERID, DEPT_CODE, EMP_NO) VALUES ('U2', 'X', 'KEEP')");
    run("INSERT INTO P_HIST2 (USERID, DEPT_CODE, EMP_NO) VALUES ('U1', 'X', 'OLD')");
    const report::Document doc = preview(options());
    // The report still has one line, but a blank one: the placeholder's employee number and group
    // are not printed.
    EXPECT_EQ(doc.textsOf(L("EMP_NO")), texts({""}));
    EXPECT_EQ(doc.textsOf(L("groupHeading")), texts({""}));
    EXPECT_EQ(doc.textsOf(L("reportTotal")), texts({"0.00"}));
    // The placeholder is stored under group 9999 with the number of E1. It has taken the place of
    // U1's 'OLD' row, while U2's row is untouched.
    EXPECT_EQ(rowsWithoutRid(db(), L("SELECT USERID, DEPT_CODE, EMP_NO FROM P_HIST2 ORDER BY USERID")),
              texts({"USERID=U1;DEPT_CODE=9999;EMP_NO=E1", "USERID=U2;DEPT_CODE=X;EMP_NO=KEEP"}));
}

TEST_P(ReconcileTest, ACancelledRunWritesNothingAndHiddenWagesStayOut)
{
    staff("E1", "ALAN", "SE", "3200");
    staff("E2", "BOSS", "SE", "9000", QDate(2020, 1, 1), QDate(), "T");
    paid("E1", "202402", "3000");
    paid("E1", "202403", "3200");
    paid("E2", "202402", "8000");
    paid("E2", "202403", "9000");
    run("INSERT INTO P_HIST2 (USERID, DEPT_CODE, EMP_NO) VALUES ('U1', 'X', 'OLD')");
    // A limit of 0 stops the run at the start, unlike the matrix test, which passes 2.
    ui::CountingProgress stopping(0);
    const ReconcileRun stopped = BuildReconciliation(db(), options(), stopping);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.report.rows.isEmpty());
    // U1's earlier row is still there, so the old rows must not be deleted before the new ones are
    // ready to replace them.
    EXPECT_EQ(rowsWithoutRid(db(), L("SELECT EMP_NO FROM P_HIST2")), texts({"EMP_NO=OLD"}));

    ReconcileOptions o = options();
    // With flag "T" the employee marked 'T' drops out of the lines and the totals alike. Leaving
    // 9000 in a total would give the hidden wage away by subtraction.
    o.hideWageFlag = L("T");
    const report::Document doc = preview(o);
    EXPECT_EQ(doc.textsOf(L("EMP_NO")), texts({"E1", "E1"}));
    EXPECT_EQ(doc.textsOf(L("currentTotal")), texts({"3,200.00"}));
    // The host's own clause (flag "Q") is not pasted into SQL.
    o.hideWageFlag = L("Q");
    // With the unknown flag nobody is filtered, and both salaries count: 3200 + 9000 = 12200.
    EXPECT_EQ(preview(o).textsOf(L("currentTotal")), texts({"12,200.00"}));
}

TEST_P(ReconcileTest, WholeAmountsWithOptionZeroAndTheJanuaryRunLooksAtDecember)
{
    staff("E1", "ALAN", "SE", "3200.40");
    paid("E1", "202401", "3200.40");
    ReconcileOptions o = options();
    // The month before January belongs to the year before, so the previous period has to become
    // December 2023 and not month 0 of 2024.
    o.month = 1;
    o.option2 = L("0");
    const report::Document doc = preview(o);
    // Option "0" drops the decimals, so 3200.40 prints as 3,200.
    EXPECT_EQ(doc.textsOf(L("currentTotal")), texts({"3,200"}));
    // December 2023 has no pay rows.
    EXPECT_EQ(doc.textsOf(L("previousTotal")), texts({"0.00"}));
    EXPECT_EQ(doc.textsOf(L("previousLabel")), texts({"Regular Pay For December 2023"}));
    EXPECT_EQ(doc.textsOf(L("COL_VAL1")), texts({"3,200"}));
}

TEST_P(ReconcileTest, TheFormPrintsTheLandscapeLayoutWithDepartmentAndOccupation)
{
    staff("E1", "ALAN", "SE", "3200");
    paid("E1", "202402", "3000");
    paid("E1", "202403", "3200");
    code("DEP", "D1", "Finance");
    report::Document doc;
    bool shown = false;
    OpenPayrollReconcile(context(L("RECONCILE")), [&](QDialog& d) {
        shown = true;
        auto& form = dynamic_cast<TFormReconcile&>(d);
        EXPECT_EQ(form.windowTitle(), L("Payroll Reconciliation"));
        EXPECT_FALSE(form.paperName().isEmpty());
        auto* option = child<QComboBox>(form, "RadioGroup1");
        EXPECT_EQ(option->currentText(), L("Standard Format"));
        // The second entry picks the landscape layout. It has to be chosen before the print button
        // is clicked, since the report is built at that moment.
        option->setCurrentIndex(1);
        form.setShowPreview([&](const report::Document& x) { doc = x; });
        child<QPushButton>(form, "BitBtn2")->click();
        form.btnClose->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.caption, L("Salary Reconcilation Report"));
    // The raise lists E1 twice, so each text appears twice. The department prints its description
    // because code() supplied one; the occupation has none and prints its code.
    EXPECT_EQ(doc.textsOf(L("department")), texts({"Finance", "Finance"}));
    EXPECT_EQ(doc.textsOf(L("occupation")), texts({"O1", "O1"}));
    EXPECT_EQ(doc.textsOf(L("reportTotal")), texts({"200.00"}));
}

// TEST_P cases run only once their suite is instantiated, so a new database fixture in this
// program needs its own line here. ReconcileClassTest is a plain TEST and needs none.
VELTO_DB_TEST_SUITE(MatrixTest);
VELTO_DB_TEST_SUITE(ReconcileTest);

} // namespace matrix_tests
} // namespace velto::test
