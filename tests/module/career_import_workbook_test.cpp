// The workbook layout of the career import on both engines: the column
// template, new salaries or increments, date cells and date texts, code
// descriptions, the end of the rows, and hostile workbooks.

#include "career_import_fixture.h"
#include "module/career/career_import_template.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// Each test fills EXCELTEMPLATE through templateRow(), writes a real workbook file through
// workbook(), and plans or posts it with the career import service. The template decides which
// column feeds which field, so its rows must be stored before a plan is made. plan() reads and
// checks the file and is expected to leave the database as it was, which the tests prove by
// comparing snapshot() before and after; only post() writes. The last test leaves workbooks aside
// and checks how the templates themselves are stored.
class CareerWorkbookTest : public CareerImportTest {
protected:
    // The row goes straight into the table, so the checks of SaveCareerTemplate do not apply here.
    // mapColumn names the column that holds a code's description; left out, the field has none.
    void templateRow(int seq, const char* field, const char* column, const char* mapColumn = "")
    {
        run("INSERT INTO EXCELTEMPLATE (TABLENAME, SEQ_NO, FIELD_CODE, COLUMN_NO, MAP_COLUMN_NO) VALUES ('CAREER', :S, :F, :C, :M)",
            {{QStringLiteral("S"), seq},
             {QStringLiteral("F"), QLatin1String(field)},
             {QStringLiteral("C"), QLatin1String(column)},
             {QStringLiteral("M"), QLatin1String(mapColumn)}});
    }
    // Row 1 holds the headings; the rows follow.
    QString workbook(const QList<QList<sheet::CellValue>>& rows, const char* name = "career.xlsx")
    {
        // Sheet indexes start at 0 and the heading takes row 0, so rows[0] lands on sheet row 2
        // and rows[1] on sheet row 3. Error lines and log texts in the tests count these sheet
        // rows. An empty inner list sets no cell and so leaves a blank row.
        sheet::Workbook wb;
        sheet::Sheet& s = wb.addSheet(QStringLiteral("Sheet1"));
        s.set(0, 0, sheet::CellValue::str(QStringLiteral("Employee")));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                s.set(r + 1, c, rows[r][c]);
        const QString p = path(name);
        // Tests that call this in a loop reuse one name, so the file of the previous pass has to
        // go first.
        QFile::remove(p);
        // The suffix alone picks the writer, so a test covers the older format just by passing a
        // name that ends in .xls.
        if (QString::fromLatin1(name).endsWith(QLatin1String(".xls")))
            sheet::writeXls(wb, p);
        else
            sheet::writeXlsx(wb, p);
        return p;
    }
    // Plans and posts in one go, for tests that expect the import to succeed. The plan is returned
    // so that its preview can be checked after the posting.
    CareerImportPlan importBook(const QString& p)
    {
        CareerImportPlan plan = service().plan(p, CareerFormat::Workbook);
        service_->post(plan);
        return plan;
    }
    static sheet::CellValue s(const char* t) { return sheet::CellValue::str(QLatin1String(t)); }
    static sheet::CellValue n(double v) { return sheet::CellValue::num(v); }
};

// A row of an employee the user may not see stops the plan as an unknown
// employee's: his salary is neither shown nor written; a date cell outside
// the import years and an amount past the bound stop it too.
TEST_P(CareerWorkbookTest, HiddenEmployeesAndValuesNoColumnHoldsStopThePlan)
{
    employee("E01");
    // E09 exists and has a career row of its own, so "not found" below can come only from the user
    // not being allowed to see him.
    employee("E09", "HIDDEN", false);
    career({"E01", QDate(2023, 1, 1), "PRO", M("2900"), M("100"), M("3000"), "FIN"});
    career({"E09", QDate(2023, 1, 1), "PRO", M("7900"), M("100"), M("8000"), "FIN"});
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "NEW_SALARY", "C");
    const QStringList before = snapshot();
    const struct {
        QList<sheet::CellValue> row;
        const char* reason;
    } cases[] = {
        {{s("E09"), s("01/04/2024"), n(9000)}, "Employee# E09 not found"},
        {{s("E01"), sheet::CellValue::date(QDate(9999, 12, 31)), n(3200)},
         "the pay effective date 31/12/9999 is outside the years 1900 to 2099."},
        {{s("E01"), s("01/04/2024"), s("900000000000000")}, "the new salary \"900000000000000\" is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            // A good row always comes first, so the bad one is on sheet row 3, the line expected
            // below. It also shows that one bad row stops the whole plan, not just that row.
            service().plan(workbook({{s("E01"), s("01/03/2024"), n(3100)}, c.row}), CareerFormat::Workbook);
            // A non-fatal failure, so the remaining cases still run when one workbook is wrongly
            // accepted.
            ADD_FAILURE() << "taken";
        } catch (const CareerImportError& e) {
            EXPECT_EQ(e.line(), 3);
            EXPECT_TRUE(e.reason().contains(QLatin1String(c.reason))) << e.reason().toStdString();
        }
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_P(CareerWorkbookTest, NewSalariesGiveTheIncrementFromTheLatestRow)
{
    // The increment is the new salary less the latest row's: 3250 - 3000 = 250 for E01 and 2100 -
    // 2000 = 100 for E02.
    employee("E01");
    employee("E02");
    career({"E01", QDate(2023, 1, 1), "PRO", M("2900"), M("100"), M("3000"), "FIN"});
    career({"E02", QDate(2023, 1, 1), "PRO", M("1900"), M("100"), M("2000"), "FIN"});
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "NEW_SALARY", "C");
    // A date cell and the same date as text give the same date.
    const CareerImportPlan plan = importBook(workbook({{s("E01"), sheet::CellValue::date(QDate(2024, 3, 5)), n(3250)},
                                                       {s("E02"), s("05/03/2024"), n(2100)},
                                                       {},
                                                       {s("E02"), s("06/03/2024"), n(9999)}}));
    QList<Row> r = rows("E01");
    // Fatal on purpose: the checks that follow index r[1].
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].effective, QDate(2024, 3, 5));
    EXPECT_EQ(r[1].progression, QDate(2024, 3, 5));
    EXPECT_EQ(r[1].oldSalary, M("3000"));
    EXPECT_EQ(r[1].increment, M("250"));
    EXPECT_EQ(r[1].newSalary, M("3250"));
    r = rows("E02");
    // The import ends at the first empty row.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].effective, QDate(2024, 3, 5));
    EXPECT_EQ(r[1].increment, M("100"));
    // The template has no department column, so FIN must be carried over from the latest row, both
    // as the department and as the old department.
    EXPECT_EQ(scalar("SELECT DEPARTMENT FROM EMP_PROS WHERE EMP_CODE = 'E02' AND LEAVE_TYPE = '2405'").asString(),
              QStringLiteral("FIN"));
    EXPECT_EQ(scalar("SELECT OLD_DEPARTMENT FROM EMP_PROS WHERE EMP_CODE = 'E02' AND LEAVE_TYPE = '2405'").asString(),
              QStringLiteral("FIN"));
    EXPECT_EQ(scalar("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E02'").asString(), QStringLiteral("FIN"));
    // The row after the blank one is not previewed either, so reading ended there and nothing was
    // merely skipped at posting.
    EXPECT_EQ(plan.preview.size(), 2);
}

TEST_P(CareerWorkbookTest, AnIncrementColumnWinsAndEmptyCellsCarryNothing)
{
    employee("E01");
    employee("E02");
    career({"E01", QDate(2023, 1, 1), "PRO", M("2900"), M("100"), M("3000")});
    career({"E02", QDate(2023, 1, 1), "PRO", M("1900"), M("100"), M("2000")});
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "NEW_SALARY", "C");
    templateRow(4, "INCREMENT_AMT", "D");
    // The 9999 in the new salary column is a decoy. E01 gets 3000 + 150 = 3150. E02's row ends
    // before column D, and his new salary is still not used: once the template maps an increment
    // column, an empty cell there means no raise, so he stays at 2000.
    importBook(workbook({{s("E01"), s("01/04/2024"), n(9999), n(150)}, {s("E02"), s("01/04/2024"), n(9999)}}));
    EXPECT_EQ(rows("E01")[1].newSalary, M("3150"));
    // E02's empty increment is none, not E01's 150.
    EXPECT_EQ(rows("E02")[1].increment, Money());
    EXPECT_EQ(rows("E02")[1].newSalary, M("2000"));
}

TEST_P(CareerWorkbookTest, CodeColumnsWithADescriptionColumnKeepTheirCodeEntries)
{
    // The employee starts in HR and the workbook moves him to FIN, so the checks below cannot pass
    // on a value that was there before.
    employee("E01");
    career({"E01", QDate(2023, 1, 1), "PRO", M("2900"), M("100"), M("3000"), "HR"});
    code("DEP", "FIN");
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "DEPARTMENT", "C", "D");
    templateRow(4, "CATEGORY", "E");
    // The blanks around the description must be trimmed before it reaches the CODE entry. The row
    // stops at column D, which leaves the mapped category in E empty.
    importBook(workbook({{s("E01"), s("01/04/2024"), s("FIN"), s(" Finance ")}}, "career.xls"));
    EXPECT_EQ(scalar("SELECT [DESC] FROM CODE WHERE CATEGORY = 'DEP' AND CODE = 'FIN'").asString(), QStringLiteral("Finance"));
    EXPECT_EQ(scalar("SELECT DEPARTMENT FROM EMP_PROS WHERE LEAVE_TYPE = '2405'").asString(), QStringLiteral("FIN"));
    EXPECT_EQ(scalar("SELECT DEPARTMENT_CODE FROM EMPLOYEE").asString(), QStringLiteral("FIN"));
    // An empty category cell keeps the latest row's (none there).
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'CAT'"), 0);
}

TEST_P(CareerWorkbookTest, LaterRowsGoToTheErrorLog)
{
    employee("E01");
    // The latest row is of 1 June 2024 and the workbook brings 1 April 2024. Such a row does not
    // throw as a malformed one does: the import goes through and leaves a message for the user in
    // ERRORLOG.
    career({"E01", QDate(2024, 6, 1), "PRO", M("2900"), M("100"), M("3000")});
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "INCREMENT_AMT", "C");
    importBook(workbook({{s("E01"), s("01/04/2024"), n(100)}}));
    EXPECT_EQ(scalar("SELECT MSG FROM ERRORLOG WHERE USERID = 'U1'").asString(),
              QStringLiteral("Employee# E01 Last record's pay effecitve date is greater than imported date!"));
    EXPECT_TRUE(service().hasErrorLog());
    EXPECT_EQ(service().errorLogReport().rows.size(), 1);
}

TEST_P(CareerWorkbookTest, HostileWorkbooksStopWithTheirRowAndWriteNothing)
{
    employee("E01");
    career({"E01", QDate(2023, 1, 1), "PRO", M("2900"), M("100"), M("3000")});
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "NEW_SALARY", "C");
    const QList<sheet::CellValue> good{s("E01"), s("01/04/2024"), n(3100)};
    struct Bad {
        QList<sheet::CellValue> row;
        const char* reason;
    } cases[] = {
        {{s("E01"), s("5/3/2024"), n(3100)}, "is not a date (dd/mm/yyyy)"},
        {{s("E01"), s(""), n(3100)}, "is missing"},
        {{s("E99"), s("01/04/2024"), n(3100)}, "Employee# E99 not found"},
        {{s("E01"), s("01/04/2024"), n(-3100)}, "is negative"},
        {{s("E01"), s("01/04/2024"), s("lots")}, "is not an amount"},
        // The longest text a workbook cell holds.
        {{s("E01"), s("01/04/2024"), sheet::CellValue::str(QString(30000, QLatin1Char('9')))}, "longer than"},
    };
    const QStringList before = snapshot();
    for (const Bad& c : cases) {
        try {
            service().plan(workbook({good, c.row}), CareerFormat::Workbook);
            ADD_FAILURE() << "taken: " << c.reason;
        } catch (const CareerImportError& e) {
            EXPECT_EQ(e.line(), 3) << c.reason;
            EXPECT_TRUE(e.reason().contains(QLatin1String(c.reason))) << e.reason().toStdString();
        }
        EXPECT_EQ(snapshot(), before);
    }
    // Not a workbook at all.
    EXPECT_THROW(service().plan(file("career.xlsx", "E01,1,2\r\n"), CareerFormat::Workbook), InputError);
    // A template without columns.
    run("DELETE FROM EXCELTEMPLATE");
    // The same good row is refused once no column is mapped. The comparison after it can hold only
    // because snapshot() does not cover EXCELTEMPLATE, which was just emptied.
    EXPECT_THROW(service().plan(workbook({good}), CareerFormat::Workbook), InputError);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(CareerWorkbookTest, ACancelledImportKeepsTheRowsReadBeforeIt)
{
    for (const char* e : {"E01", "E02", "E03"}) {
        employee(e);
        career({e, QDate(2023, 1, 1), "PRO", M("2900"), M("100"), M("3000"), "FIN"});
    }
    templateRow(1, "EMP_CODE", "A");
    templateRow(2, "PAY_EFFECTIVE_DATE", "B");
    templateRow(3, "NEW_SALARY", "C");
    const QString book = workbook({{s("E01"), s("01/04/2024"), n(3100)},
                                   {s("E02"), s("01/04/2024"), n(3200)},
                                   {s("E03"), s("01/04/2024"), n(3300)}});
    // The progress lets one step through and then asks to stop, so E01 on sheet row 2 is read and
    // E02 on sheet row 3 is not. That is the row the log names.
    ui::CountingProgress stopsAtTheSecondRow(1);
    const CareerImportPlan plan = service().plan(book, CareerFormat::Workbook, stopsAtTheSecondRow);
    EXPECT_EQ(stopsAtTheSecondRow.maximum(), 3);
    EXPECT_TRUE(stopsAtTheSecondRow.ended());
    EXPECT_TRUE(plan.cancelled);
    ASSERT_EQ(plan.preview.size(), 1);
    EXPECT_EQ(plan.preview[0].empNo, QStringLiteral("E01"));
    EXPECT_EQ(plan.log.last(), QStringLiteral("Import stopped by the user before row 3"));
    // A cancelled plan can still be posted, and it writes just the rows it had read.
    service_->post(plan);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS WHERE LEAVE_TYPE = '2405'"), 1);
    EXPECT_EQ(rows("E01").last().newSalary, M("3100"));

    // Run to its end, every row is read.
    ui::CountingProgress never;
    // E01's row of 1 April 2024 is already posted by now, yet the full plan still lists it, so the
    // preview has all three rows.
    const CareerImportPlan whole = service().plan(book, CareerFormat::Workbook, never);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(never.steps(), 3);
    EXPECT_EQ(whole.preview.size(), 3);
}

TEST_P(CareerWorkbookTest, TemplatesAreCheckedBeforeTheyAreStored)
{
    // Lower-case field codes and column letters are stored in upper case, and columns past Z such
    // as AB are allowed.
    SaveCareerTemplate(db(), QStringLiteral("CAREER"),
                       {{1, QStringLiteral("emp_code"), QStringLiteral("a"), QString(), QString()},
                        {2, QStringLiteral("NEW_SALARY"), QStringLiteral("AB"), QString(), QStringLiteral("salary")}});
    const QList<CareerTemplateColumn> t = ReadCareerTemplate(db(), QStringLiteral("CAREER"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].fieldCode, QStringLiteral("EMP_CODE"));
    EXPECT_EQ(t[0].columnNo, QStringLiteral("A"));
    EXPECT_EQ(t[1].columnNo, QStringLiteral("AB"));
    EXPECT_THROW(SaveCareerTemplate(db(), QStringLiteral("CAREER"),
                                    {{1, QStringLiteral("NOT_A_COLUMN"), QStringLiteral("A"), QString(), QString()}}),
                 InputError);
    // "A1" names a cell, while the template takes column letters only.
    EXPECT_THROW(SaveCareerTemplate(db(), QStringLiteral("CAREER"),
                                    {{1, QStringLiteral("EMP_CODE"), QStringLiteral("A1"), QString(), QString()}}),
                 InputError);
    // Both refused saves must leave the stored template whole. Were the old rows deleted before
    // the new ones were checked, the count would no longer be 2.
    EXPECT_EQ(ReadCareerTemplate(db(), QStringLiteral("CAREER")).size(), 2);
    const QStringList choices = TemplateFieldChoices(db(), QStringLiteral("CAREER"));
    EXPECT_EQ(choices.first(), QStringLiteral("EMP_CODE"));
    EXPECT_TRUE(choices.contains(QStringLiteral("PAY_EFFECTIVE_DATE")));
}

// Tests written with TEST_P run only once their suite is instantiated; without this line none of
// the above would be executed.
VELTO_DB_TEST_SUITE(CareerWorkbookTest);

} // namespace
} // namespace velto::test
