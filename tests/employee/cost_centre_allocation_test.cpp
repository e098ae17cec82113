// An employee's cost shared over cost centres: the 100 % rule, allocation
// to the rest of the year, the period arrows, the import formats, the
// new-year roll-over and the form's wiring.

#include "employee/cost_centre_allocation.h"
#include "employee/forms/TFormCostAllocate.h"
#include "setup/TFormCostReport.h"
#include "platform/report/report.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

TEST(CostAllocationPeriods, ArrowsCrossTheYear)
{
    // Month 12 wraps to 01 and carries into the year: 202412 gives 202501, where adding one to the
    // number would give 202413.
    EXPECT_EQ(CostCentreAllocation::nextPeriod("202412"), "202501");
    EXPECT_EQ(CostCentreAllocation::nextPeriod("202409"), "202410");
    EXPECT_EQ(CostCentreAllocation::previousPeriod("202501"), "202412");
    // The month keeps its leading zero on the way back, 202410 to 202409, because a period is six
    // characters of text.
    EXPECT_EQ(CostCentreAllocation::previousPeriod("202410"), "202409");
}

TEST(CostAllocationShares, ValuesBecomePercentagesTotallingOneHundred)
{
    // An empty `shares` list means that nothing is normalised. Otherwise each value is taken as a
    // part of the sum, rounded to two decimals, and the last share takes what is left: 1 of 3 is
    // 33.33 twice, then 100 - 66.66 = 33.34.
    struct Case {
        QList<double> values, shares;
    } cases[] = {
        {{1, 1, 1}, {33.33, 33.33, 33.34}},
        {{7.5, 2.5}, {75, 25}},
        {{2, 1}, {66.67, 33.33}},
        {{0, 5}, {}},   // a zero first value leaves the employee as he is
    };
    // The doubles are compared exactly, so the shares must come back rounded to two decimals. A
    // last share left as the raw result of a subtraction could differ in its final bits and fail
    // here.
    for (const Case& c : cases)
        EXPECT_EQ(CostCentreAllocation::normalisedPercentages(c.values), c.shares);
}

namespace {

// Starts each test with the employees E1, E2 and E3 and no cost centre rows. The service and the
// forms work on the same database, so a test can act through one and check the result with `rows`.
class CostAllocationTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        // Tables are created here by name, so the three registrations that describe them have to
        // run first.
        createTables({"EMPLOYEE", "EMPSERV", "COSTCTR", "WKCOST", "CODE", "CUSTOM", "PGRP_TRX", "AUDITDET", "AUDITDTL"});
        session.Db = &db();
        session.UserId = QStringLiteral("ADMIN");
        // The form tests work in this period without choosing it: what they save lands in 202410,
        // and an allocation runs from there to 202412.
        session.setPeriod(QStringLiteral("202410"));
        for (const char* no : {"E1", "E2", "E3"})
            addEmployee(no);
    }
    void TearDown() override
    {
        // The session's data sets use the fixture's database, so they are closed before the base
        // class takes it down.
        session.closeDataSets();
        DbTest::TearDown();
    }
    void addEmployee(const char* no)
    {
        // The one parameter :E fills both number and name, so E1 is also called E1. The EMPSERV
        // row below ties the employee to ADMIN, the user of the session.
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, COST_CENTRE_CODE, DEPARTMENT_CODE, PAY_GROUP) "
                             "VALUES (:E, :E, 'CC0', 'D0', 'STD')",
                       {{"E", QString::fromLatin1(no)}});
        db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')", {{"E", QString::fromLatin1(no)}});
    }
    CostCentreAllocation service()
    {
        // The settings are read from the database on each call. A test that changes CUSTOM has to
        // call this again, since a service built earlier keeps the settings it was given.
        return CostCentreAllocation(db(), "ADMIN", session.customer, CostAllocationSettings::read(db(), session.customer));
    }
    // "CC:percent" rows of an employee's period.
    QStringList rows(const char* emp, const char* period)
    {
        // Percentages become text with two decimals, so tests compare "A:33.33" and not raw
        // doubles. An employee without rows in the period gives an empty list, which is how the
        // tests check that nothing was stored.
        QStringList out;
        db::Query q(db(), "SELECT COST_CENTRE, [PERCENT] FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P ORDER BY COST_CENTRE");
        q.bind("E", QString::fromLatin1(emp)).bind("P", QString::fromLatin1(period));
        for (q.open(); !q.eof(); q.next())
            out << q.text("COST_CENTRE").trimmed() + ":" + QString::number(q.dbl("PERCENT"), 'f', 2);
        return out;
    }

    common::Session session;
};

} // namespace

TEST_P(CostAllocationTest, SaveKeepsTheHundredPercentRule)
{
    CostCentreAllocation s = service();
    // The first case is one hundredth short (99.99) and is still refused, so the rule has no
    // tolerance of that size. The second totals 100 but holds a zero row, which shows that zero
    // rows are checked apart from the total.
    struct Case {
        QList<CostAllocationRow> rows;
        const char* refusal;
    } cases[] = {
        {{{"A", "D", 33.33}, {"B", "D", 33.33}, {"C", "D", 33.33}}, "Must be 100 Percent %"},
        {{{"A", "D", 0}, {"B", "D", 100}}, "invalid zero value record found!"},
        {{{"A", "D", 60}}, "Must be 100 Percent %"},
    };
    for (const Case& c : cases) {
        try {
            s.save("E1", "202410", c.rows);
            // Reached when `save` returns without throwing. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << c.refusal;
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.refusal));
        }
    }
    // None of the three refused saves left a row, so the checks come before the first write.
    EXPECT_TRUE(rows("E1", "202410").isEmpty());
    s.save("E1", "202410", {{"A", "D", 33.33}, {"B", "D", 33.33}, {"C", "D", 33.34}});
    EXPECT_EQ(rows("E1", "202410"), (QStringList{"A:33.33", "B:33.33", "C:33.34"}));
}

// Saving a period's rows again keeps the account and text a journal books
// each kept cost centre's share on; a cost centre taken out takes its own.
TEST_P(CostAllocationTest, SaveKeepsTheSharesAccounts)
{
    CostCentreAllocation s = service();
    s.save("E1", "202410", {{"A", "D", 40}, {"B", "D", 60}});
    // The rows handed to `save` carry cost centre, department and percentage, so the accounts and
    // texts are put in by SQL between the two saves.
    db::Query::run(db(), "UPDATE COSTCTR SET GLCODE = '6300', DESCR = 'Project wages' WHERE COST_CENTRE = 'A'");
    db::Query::run(db(), "UPDATE COSTCTR SET GLCODE = '6400', DESCR = 'Site wages' WHERE COST_CENTRE = 'B'");
    // A stays with a new department and percentage and keeps account 6300. B is dropped together
    // with 6400, and C is new, so its account and text are blank and not taken over from B.
    s.save("E1", "202410", {{"A", "D2", 70}, {"C", "D", 30}});
    QStringList got;
    db::Query q(db(), "SELECT COST_CENTRE, DEPARTMENT, [PERCENT], GLCODE, DESCR FROM COSTCTR WHERE EMPCODE = 'E1' ORDER BY COST_CENTRE");
    for (q.open(); !q.eof(); q.next())
        got << QStringList{q.text("COST_CENTRE").trimmed(), q.text("DEPARTMENT").trimmed(), QString::number(q.dbl("PERCENT"), 'f', 2),
                           q.text("GLCODE").trimmed(), q.text("DESCR").trimmed()}
                   .join(QLatin1Char('|'));
    EXPECT_EQ(got, (QStringList{"A|D2|70.00|6300|Project wages", "C|D|30.00||"}));
}

TEST_P(CostAllocationTest, AllocateFillsTheRestOfTheYear)
{
    CostCentreAllocation s = service();
    // November's OLD row must be replaced by the allocation, while September's SEP row lies before
    // the starting period and must stay.
    s.save("E1", "202411", {{"OLD", "D", 100}});
    s.save("E1", "202409", {{"SEP", "D", 100}});
    // Writes the starting period itself and the months after it up to December, here 202410,
    // 202411 and 202412. It does not run on into 202501.
    s.allocate("E1", "202410", {{"A", "D", 40}, {"B", "D", 60}});
    for (const char* p : {"202410", "202411", "202412"})
        EXPECT_EQ(rows("E1", p), (QStringList{"A:40.00", "B:60.00"})) << p;
    EXPECT_EQ(rows("E1", "202409"), QStringList{"SEP:100.00"});
    EXPECT_TRUE(rows("E1", "202501").isEmpty());
}

TEST_P(CostAllocationTest, RollOverCopiesDecemberToEveryMonthOfTheNextYear)
{
    CostCentreAllocation s = service();
    s.save("E1", "202412", {{"A", "D", 25}, {"B", "D", 75}});
    s.save("E2", "202503", {{"STALE", "D", 100}});   // no December: nothing next year
    ui::CountingProgress progress;
    // The argument is the year copied from: December 2024 fills 202501 to 202512. An employee with
    // no rows in that December has his rows of the next year removed, as E2's 202503 row shows.
    EXPECT_TRUE(s.initialiseCostCentres(2024, progress).isEmpty());
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(rows("E1", QStringLiteral("2025%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1().constData()),
                  (QStringList{"A:25.00", "B:75.00"}));
    EXPECT_TRUE(rows("E2", "202503").isEmpty());
}

TEST_P(CostAllocationTest, ImportFormatsAndWhatTheyReplace)
{
    QTemporaryDir dir;
    // The file object is local to the lambda, so it is closed and its text flushed before the path
    // is returned and the import opens it.
    const auto write = [&](const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    };
    CostCentreAllocation fixed = service();
    fixed.save("E3", "202410", {{"KEEP", "D", 100}});
    // 12 + 46 + 20 characters: one group, the tail ignored.
    const QByteArray group = QByteArray("CC1     ") + QByteArray("Cost centre one").leftJustified(30, ' ') + QByteArray("   12.50");
    // A line is a 12-character employee number followed by groups of 8 (code), 30 (name) and 8
    // (percentage), together 46. NOBODY is not in EMPLOYEE, and his line is passed over without a
    // message.
    const QString fixedPath = write("fixed.txt", QByteArray("E1          ") + group + QByteArray(20, 'x') + "\n"
                                                     + QByteArray("NOBODY      ") + group + "\n");
    ui::CountingProgress progress;
    // Unlike `save`, the import stores a total other than 100 and reports it: the 12.50 row is in
    // the table afterwards and the message comes back in the list.
    EXPECT_EQ(fixed.importFile(fixedPath, "202410", 2024, progress),
              QStringList{"Percentage must be 100% for Employee#E1 Percent 12.50"});
    EXPECT_EQ(rows("E1", "202410"), QStringList{"CC1:12.50"});
    // A cost centre the file names is also entered in the code table, with its name, under
    // category CST.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT [DESC] FROM CODE WHERE CATEGORY = 'CST' AND CODE = 'CC1'").asString().trimmed(),
              "Cost centre one");
    // An employee the file names nothing for keeps his rows.
    EXPECT_EQ(rows("E3", "202410"), QStringList{"KEEP:100.00"});

    // Comma format with hours and normalisation.
    db::Query::run(db(), "INSERT INTO CUSTOM (ID, PROGRAM, PARAMETER, PARAMETER_VALUE) VALUES (1, 'IMPCST', 'CSV', 'PERCENT')");
    // A new service is needed to pick up the CUSTOM row just added; `fixed` was built before it
    // existed.
    CostCentreAllocation csv = service();
    // Hours are read as hours and minutes: 7:30 is 7.5 and 2:30 is 2.5, together 10, so the shares
    // are 75 and 25. The zero line for P3 gives no row and no message.
    const QString csvPath = write("hours.csv", "E2,P1,Project one,7:30\nE2,P2,Project two,2:30\nE2,P3,Nothing,0.00\n");
    EXPECT_TRUE(csv.importFile(csvPath, "202410", 2024, progress).isEmpty());
    EXPECT_EQ(rows("E2", "202410"), (QStringList{"P1:75.00", "P2:25.00"}));
    // MAN_DAYS keeps the hours from the file, 7.50, beside the percentage worked out from them.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT MAN_DAYS FROM COSTCTR WHERE EMPCODE = 'E2' AND COST_CENTRE = 'P1'").asMoney(),
              Money::fromCents(750));
}

TEST_P(CostAllocationTest, FormSavesAsksAndAllocates)
{
    ui::ScriptedPrompt prompt;
    TFormCostAllocate form(session, prompt, true, false);
    ASSERT_EQ(form.EmployeeBox->count(), 3);
    ASSERT_TRUE(form.chooseEmployee("E2"));
    form.addRow({"A", "D1", 33.33});
    form.addRow({"B", "D1", 33.33});
    form.addRow({"C", "D1", 33.33});
    EXPECT_FALSE(form.BitBtnSaveClick());
    EXPECT_EQ(prompt.last(), "Must be 100 Percent %");
    // Column 3 of the grid is the percentage. Raising the third row from 33.33 to 33.34 brings the
    // total from 99.99 to 100.00.
    form.Grid->item(2, 3)->setText("33.34");
    // The answer has to be in place before the click, because the question comes up while the save
    // is running.
    prompt.answerYes("Do you wish to allocate Cost Centre?");
    EXPECT_TRUE(form.BitBtnSaveClick());
    EXPECT_EQ(rows("E2", "202412"), (QStringList{"A:33.33", "B:33.33", "C:33.34"}));

    // Despite its name this goes forward, from 202410 to 202411. The three rows then in the grid
    // are those the allocation wrote for that month.
    form.periodDown();
    EXPECT_EQ(form.PeriodEdit->text(), "202411");
    EXPECT_EQ(form.Grid->rowCount(), 3);
    // The deletion works on the current row, so a cell has to be made current first.
    form.Grid->setCurrentCell(0, 0);
    prompt.answerYes("Are you sure to delete this cost centre ?");
    EXPECT_TRUE(form.deleteCurrentRow());
    EXPECT_EQ(form.Grid->rowCount(), 2);
}

TEST_P(CostAllocationTest, PreviewSavesAndListsTheYearsAllocation)
{
    ui::ScriptedPrompt prompt;
    session.CompanyName = "ACME PTE LTD";
    TFormCostAllocate form(session, prompt, true, false);
    ASSERT_TRUE(form.chooseEmployee("E2"));
    form.addRow({"A", "D1", 33.33});
    form.addRow({"B", "D1", 33.33});
    form.addRow({"C", "D1", 33.34});
    QList<report::Document> previews;
    // Takes the place of showing the dialog: the form hands the prepared dialog over, and the test
    // fills in the range and presses Preview from inside the call.
    form.runReportDialog = [&](setup::TFormCostReport& dialog) {
        // The dialog comes up with the whole year of the session's period, January to December
        // 2024.
        EXPECT_EQ(dialog.EditFirstPeriod->text(), "202401");
        EXPECT_EQ(dialog.EditLastPeriod->text(), "202412");
        EXPECT_TRUE(dialog.ComboCycle->isHidden());
        dialog.EditFirstEmployee->setText("E2");
        dialog.EditLastEmployee->setText("E2");
        // Collects the finished document in `previews`, so its contents can be checked without a
        // preview window.
        dialog.setShowPreview([&](const report::Document& d) { previews << d; });
        EXPECT_TRUE(dialog.BitBtnPreviewClick());
    };
    EXPECT_TRUE(form.BitBtn1Click());
    // Saved first, so the listing shows the rows just typed.
    EXPECT_EQ(rows("E2", "202410"), (QStringList{"A:33.33", "B:33.33", "C:33.34"}));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].caption, "Cost Centre Allocation report");
    // One text per printed line. The range covers the year, but the rows were saved for 202410
    // alone, so that period appears three times.
    EXPECT_EQ(previews[0].textsOf("PERIOD"), (QStringList{"202410", "202410", "202410"}));
    EXPECT_EQ(previews[0].textsOf("PERCENT"), (QStringList{"33.33", "33.33", "33.34"}));
    EXPECT_EQ(previews[0].textsOf("company"), QStringList{"ACME PTE LTD"});
}

VELTO_DB_TEST_SUITE(CostAllocationTest);
