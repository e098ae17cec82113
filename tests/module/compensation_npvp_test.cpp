// The compensation and benefit table (the period's rows, the next range's
// generation, a stopped generation, the write right) and the NPVP set-up
// (the rows the pay run reads, the allowance check, the write right), each
// through its service and offscreen through its form.

#include "module/maintenance/compensation_table.h"
#include "module/maintenance/forms/TFormCompensation.h"
#include "module/maintenance/forms/TFormNPVP.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/maintenance/npvp_setup.h"
#include "payengine/tables.h"
#include "payrules/npvp.h"
#include "setup_forms_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velto;
using namespace velto::module;

namespace velto::test {
// Named, so that the helpers of the program's other files stay apart.
namespace compensation_tests {

// Short form for turning a Latin-1 literal into the QString that the services, the SQL parameters
// and the comparisons take.
QString L(const char* s) { return QString::fromLatin1(s); }

// Builds an expected list in one expression, so that a whole row or table can be compared with a
// single EXPECT_EQ.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromLatin1(s);
    return out;
}

// The start is the month after the given end, and the last month is eleven months after that
// start, so both ends count towards the twelve.
TEST(CompensationRangeTest, TheNewRangeStartsAfterTheEndAndRunsTwelveMonths)
{
    // The December case, 202312, rolls into the next year and gives 202401 to 202412, the one
    // range here that stays inside a calendar year. The others cross a year: 202411 starts at
    // 202412 and ends at 202511.
    const struct {
        const char* end;
        const char* start;
        const char* last;
    } cases[] = {{"202403", "202404", "202503"}, {"202312", "202401", "202412"}, {"202401", "202402", "202501"},
                 {"202411", "202412", "202511"}};
    for (const auto& c : cases) {
        const PeriodRange r = NextCompensationRange(QLatin1String(c.end));
        EXPECT_EQ(r.start, QLatin1String(c.start)) << c.end;
        EXPECT_EQ(r.end, QLatin1String(c.last)) << c.end;
    }
    // An empty text, a year without a month, a thirteenth month and letters must each raise an
    // error instead of yielding a range.
    for (const char* bad : {"", "2024", "202413", "ABCDEF"})
        EXPECT_THROW(NextCompensationRange(QLatin1String(bad)), velto::Error) << bad;
}

// Gives each test a fresh CHINATBL, helpers to fill it, and a snapshot of its content for
// comparisons before and after.
class CompensationTest : public SetupFormsTest {
protected:
    void SetUp() override
    {
        // This override replaces the base class's SetUp, so the base one has to be called
        // explicitly.
        SetupFormsTest::SetUp();
        createTables({"CHINATBL"});
    }
    // Inserts one row with a fixed ceiling of 20000 and frequency 2; the tests rely on both values
    // when they read the grid and the snapshot. The employer's rate is not set here, and a
    // malformed employee rate throws instead of storing something else.
    void rate(const char* location, const char* benefit, const char* start, const char* end, const char* ee,
              const char* description = "Pension")
    {
        run("INSERT INTO CHINATBL (LOCATION, BENEFIT_CODE, DESCRIPPTION, STPERIOD, ENDPERIOD, EE_PERCENT, CEILING, FREQ) "
            "VALUES (:L, :B, :D, :S, :E, :P, 20000, 2)",
            {{L("L"), QLatin1String(location)}, {L("B"), QLatin1String(benefit)}, {L("D"), QLatin1String(description)},
             {L("S"), QLatin1String(start)}, {L("E"), QLatin1String(end)},
             {L("P"), Money::parseOrThrow(QString::fromLatin1(ee))}});
    }
    // The insert does not set RID, so the tests find it by location, benefit and start. These
    // three pick out one row only while a test does not insert the same combination twice.
    qint64 ridOf(const char* location, const char* benefit, const char* start)
    {
        return scalar("SELECT RID FROM CHINATBL WHERE LOCATION = :L AND BENEFIT_CODE = :B AND STPERIOD = :S",
                      {{L("L"), QLatin1String(location)}, {L("B"), QLatin1String(benefit)}, {L("S"), QLatin1String(start)}})
            .asInt();
    }
    // Leaves out RID so that rows compare by content. Sorting on the start before the benefit code
    // puts a location's generated rows after the rows they came from, and keeps the order fixed.
    QStringList table()
    {
        return rowsWithoutRid(db(), L("SELECT LOCATION, BENEFIT_CODE, STPERIOD, ENDPERIOD, EE_PERCENT, DESCRIPPTION, FREQ "
                                      "FROM CHINATBL ORDER BY LOCATION, STPERIOD, BENEFIT_CODE"));
    }
};

TEST_P(CompensationTest, TheGridListsThePeriodsRowsAndGenerationCopiesThemOnceToTheNextRange)
{
    rate("BJ", "PEN", "202304", "202403", "8");
    rate("BJ", "MED", "202304", "202403", "2", "Medical");
    rate("SH", "PEN", "202401", "202412", "8.5");
    rate("SH", "OLD", "202201", "202212", "1");   // not valid now: not copied
    // Period 202403 is the last month of both BJ rows and lies inside SH's 202401 to 202412, so
    // three of the four rows are listed. OLD ended in 202212 and drops out.
    CompensationTable t(db(), L("202403"), true);
    const QList<CompensationRow> rows = t.rows();
    ASSERT_EQ(rows.size(), 3);
    // PEN comes before MED here, unlike in the snapshot, which sorts by benefit code.
    EXPECT_EQ(rows[0].values.mid(0, 5), texts({"BJ", "PEN", "Pension", "202304", "202403"}));
    EXPECT_EQ(rows[2].values[0], L("SH"));
    // The service formats the rate with two decimals for display; the snapshot below reads the
    // same stored value as 8.5.
    EXPECT_EQ(rows[2].values[8], L("8.50"));

    // The chosen row alone sets the new range: BJ PEN ends in 202403, so all three listed rows are
    // copied to 202404 to 202503. That includes SH PEN, although its own row runs on to 202412.
    const GenerateResult g = t.generateNext(ridOf("BJ", "PEN", "202304"), progress_);
    EXPECT_FALSE(g.cancelled);
    EXPECT_EQ(g.rows, 3);
    const QStringList once = table();
    EXPECT_EQ(once, texts({"LOCATION=BJ;BENEFIT_CODE=MED;STPERIOD=202304;ENDPERIOD=202403;EE_PERCENT=2;DESCRIPPTION=Medical;FREQ=2",
                           "LOCATION=BJ;BENEFIT_CODE=PEN;STPERIOD=202304;ENDPERIOD=202403;EE_PERCENT=8;DESCRIPPTION=Pension;FREQ=2",
                           "LOCATION=BJ;BENEFIT_CODE=MED;STPERIOD=202404;ENDPERIOD=202503;EE_PERCENT=2;DESCRIPPTION=Medical;FREQ=2",
                           "LOCATION=BJ;BENEFIT_CODE=PEN;STPERIOD=202404;ENDPERIOD=202503;EE_PERCENT=8;DESCRIPPTION=Pension;FREQ=2",
                           "LOCATION=SH;BENEFIT_CODE=OLD;STPERIOD=202201;ENDPERIOD=202212;EE_PERCENT=1;DESCRIPPTION=Pension;FREQ=2",
                           "LOCATION=SH;BENEFIT_CODE=PEN;STPERIOD=202401;ENDPERIOD=202412;EE_PERCENT=8.5;DESCRIPPTION=Pension;FREQ=2",
                           "LOCATION=SH;BENEFIT_CODE=PEN;STPERIOD=202404;ENDPERIOD=202503;EE_PERCENT=8.5;DESCRIPPTION=Pension;FREQ=2"}));

    // Again for the same row: the rows made the first time are updated,
    // and an existing row keeps its end.
    run("UPDATE CHINATBL SET EE_PERCENT = 9 WHERE LOCATION = 'BJ' AND BENEFIT_CODE = 'PEN' AND STPERIOD = '202304'");
    // 202412 differs from the 202503 a generation would write, so the check below can tell a kept
    // end from one written again.
    run("UPDATE CHINATBL SET ENDPERIOD = '202412' WHERE LOCATION = 'SH' AND STPERIOD = '202404'");
    // The copies start in 202404 and are therefore not listed for 202403, so they do not become
    // sources themselves. The second run meets them as existing rows for the same location,
    // benefit and start, and the count stays at seven.
    t.generateNext(ridOf("BJ", "PEN", "202304"), progress_);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHINATBL"), 7);
    EXPECT_EQ(scalar("SELECT EE_PERCENT FROM CHINATBL WHERE LOCATION = 'BJ' AND BENEFIT_CODE = 'PEN' AND STPERIOD = '202404'")
                  .asMoney(),
              Money::fromUnits(9));
    EXPECT_EQ(scalar("SELECT ENDPERIOD FROM CHINATBL WHERE LOCATION = 'SH' AND STPERIOD = '202404'").asString(), L("202412"));

    // A period no row covers lists nothing.
    EXPECT_TRUE(CompensationTable(db(), L("202601"), true).rows().isEmpty());
}

// Two rows are due for copying and the progress object stops the run early, so a generation that
// kept its finished part would show in the snapshot.
TEST_P(CompensationTest, AStoppedGenerationLeavesTheTableAndIsNotReportedDone)
{
    rate("BJ", "PEN", "202401", "202412", "8");
    rate("BJ", "MED", "202401", "202412", "2");
    const QStringList before = table();
    progress_ = ui::CountingProgress(1);
    // The callback plays the user on the open form and ends by closing it. A failed ASSERT inside
    // it leaves only the callback; the checks after the opener still run.
    OpenCompensationTable(context(L("COMPENSATION")), [&](QDialog& d) {
        // The cast to a reference throws if the opener shows another kind of dialog, so the test
        // cannot go on with the wrong form.
        auto& form = dynamic_cast<TFormCompensation&>(d);
        EXPECT_EQ(form.windowTitle(), L("Compensation & Benefit Table"));
        EXPECT_EQ(form.Label1->text(), L("Non - Permanent Resident Foreign Worker Levy Scheme"));
        ASSERT_EQ(form.wwdbGrid1->rowCount(), 2);
        form.wwdbGrid1->setCurrentCell(0, 0);
        // The answer has to be prepared before the click, because the question is asked while the
        // click is being handled.
        prompt_.answerYes(L("Generate New Social Contribution Table?"));
        form.BitBtn1->click();
        form.btnClose->click();
    });
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(prompt_.wasShown(L("- COMPLETED -")));
}

// The steps build on each other: the changed rate and the added row must be stored before the
// generation, since the final query looks for both in the copies.
TEST_P(CompensationTest, TheFormAddsEditsDeletesAndGenerates)
{
    // The row is valid in a single month, so it appears in the grid only because the form works on
    // 202403.
    rate("BJ", "PEN", "202403", "202403", "8");
    OpenCompensationTable(context(L("COMPENSATION")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormCompensation&>(d);
        form.show();
        QTableWidget* grid = form.wwdbGrid1;
        EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), L("Base Wages\nMax Ceiling"));
        EXPECT_EQ(grid->item(0, 5)->text(), L("20000.00"));
        // A typed rate is stored; a text that is no number is refused.
        grid->item(0, 8)->setText(L("7.25"));
        // Changing an item's text makes the table widget signal a changed item, just as an edit by
        // the user does, so setText runs the form's own checks.
        grid->item(0, 9)->setText(L("abc"));
        EXPECT_EQ(prompt_.last(), L("'abc' is not a valid floating point value"));

        form.appendRow();
        ASSERT_EQ(grid->rowCount(), 2);
        // The new row covers 202403 and so belongs to the rows the generation copies. Its
        // description and rates stay untyped, which is why the copy is expected with rates of 0.
        grid->item(1, 0)->setText(L("SH"));
        grid->item(1, 1)->setText(L("MED"));
        grid->item(1, 3)->setText(L("202401"));
        grid->item(1, 4)->setText(L("202412"));

        // Going back to the first row decides the range: its end 202403 gives 202404 to 202503,
        // whereas the new row's end 202412 would give 202501 to 202512.
        grid->setCurrentCell(0, 0);
        prompt_.answerYes(L("Generate New Social Contribution Table?"));
        form.BitBtn1->click();
        EXPECT_EQ(prompt_.last(), L("- COMPLETED -"));

        // F4 on the new row asks by its benefit code.
        const int r = grid->findItems(L("SH"), Qt::MatchExactly).first()->row();
        // F4 acts on the current row, so the cursor has to be on the SH row first.
        grid->setCurrentCell(r, 0);
        prompt_.answerYes(L("Delete Benefit Code : MED"));
        QTest::keyClick(grid, Qt::Key_F4);
        form.btnClose->click();
    });
    // Only the SH row that was deleted is gone; the copy generated from it stays. The 7.25 in both
    // BJ rows shows that the edit was stored before the copying.
    EXPECT_EQ(rowsWithoutRid(db(), L("SELECT LOCATION, BENEFIT_CODE, STPERIOD, ENDPERIOD, EE_PERCENT, ER_PERCENT FROM CHINATBL "
                                     "ORDER BY LOCATION, STPERIOD")),
              texts({"LOCATION=BJ;BENEFIT_CODE=PEN;STPERIOD=202403;ENDPERIOD=202403;EE_PERCENT=7.25;ER_PERCENT=0",
                     "LOCATION=BJ;BENEFIT_CODE=PEN;STPERIOD=202404;ENDPERIOD=202503;EE_PERCENT=7.25;ER_PERCENT=0",
                     "LOCATION=SH;BENEFIT_CODE=MED;STPERIOD=202404;ENDPERIOD=202503;EE_PERCENT=0;ER_PERCENT=0"}));
}

// An appended row exists only in the grid at first: the grid counts two rows while the table still
// holds one after closing.
TEST_P(CompensationTest, ClosingWithANewRowNotYetTypedDiscardsItWithoutAQuestion)
{
    rate("BJ", "PEN", "202401", "202412", "8");
    OpenCompensationTable(context(L("COMPENSATION")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormCompensation&>(d);
        form.appendRow();
        EXPECT_EQ(form.wwdbGrid1->rowCount(), 2);
        form.btnClose->click();
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHINATBL"), 1);
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

// The service is created with the same true flag as in the generating test, so the error comes
// from having no row to start from.
TEST_P(CompensationTest, AnEmptyListGeneratesNothing)
{
    CompensationTable t(db(), L("202403"), true);
    EXPECT_THROW(t.generateNext(0, progress_), velto::Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHINATBL"), 0);
}

// The first pass denies the right, the second opens the form view only. Both must lead to the same
// locked form.
TEST_P(CompensationTest, WithoutTheRightOrViewOnlyTheRowsAreOnlyShown)
{
    rate("BJ", "PEN", "202401", "202412", "8");
    const QStringList before = table();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            right("Compensation", "N");
        else {
            // Removes the denial left by the first pass, so that in the second one the view-only
            // flag alone does the blocking.
            run("DELETE FROM PASSTBL");
            viewOnly_ = true;
        }
        OpenCompensationTable(context(L("COMPENSATION")), [&](QDialog& d) {
            auto& form = dynamic_cast<TFormCompensation&>(d);
            EXPECT_EQ(form.wwdbGrid1->rowCount(), 1);
            EXPECT_EQ(form.wwdbGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_FALSE(form.BitBtn1->isEnabled());
            form.appendRow();
            EXPECT_EQ(form.wwdbGrid1->rowCount(), 1);
            // Calling the service directly goes past the disabled button, so the refusal must come
            // from the service as well.
            EXPECT_THROW(form.service().generateNext(0, progress_), velto::Error);
            EXPECT_THROW(form.service().removeRow(1), velto::Error);
            form.btnClose->click();
        });
    }
    EXPECT_EQ(table(), before);
}

// ---- the NPVP and MVP set-up ----

class NpvpTest : public SetupFormsTest {
protected:
    void SetUp() override
    {
        SetupFormsTest::SetUp();
        // createTables is given names only, so the pay engine's tables are registered before it is
        // called.
        payengine::registerTables();
        createTables({"NPVP", "ALLOWNCE"});
        code("CAT", "EXEC", "Executive");
        code("CAT", "STAFF", "Staff");
        // Two codes belong to 2024 and one to 2023, which lets the tests tell an allowed code from
        // one of another year. The NPVP row's own year, 1995, plays no part in that check.
        allowance("2024", "MVP1");
        allowance("2024", "NPVP2");
        allowance("2023", "OLD1");
        run("INSERT INTO NPVP (CLASS_CODE, [YEAR], ALLOW_CODE, FIXAMOUNT, [PERCENT], MIN_AMT, MTH) "
            "VALUES ('EXEC', '1995', 'MVP1', 10, 2.5, 50, 12)");
    }
    // The code also serves as the description, which is why the drop-down list shows each code
    // twice.
    void allowance(const char* year, const char* code)
    {
        run("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES (:Y, :C, :C)",
            {{L("Y"), QLatin1String(year)}, {L("C"), QLatin1String(code)}});
    }
    // The category's rows as the pay run reads them.
    std::vector<payrules::NpvpRow> runRows(const char* category)
    {
        std::vector<payrules::NpvpRow> rows;
        // RID breaks ties within a year, so several items of one year come back in a fixed order.
        // Texts are trimmed so that padding does not affect the comparisons.
        db::Query q(db(), L("SELECT * FROM NPVP WHERE CLASS_CODE=:CODE ORDER BY [YEAR], RID"));
        q.bind(L("CODE"), QLatin1String(category));
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.text(L("YEAR")).trimmed(), q.text(L("ALLOW_CODE")).trimmed(), q.money(L("FIXAMOUNT")),
                            q.dbl(L("PERCENT")), q.money(L("MIN_AMT")), q.dbl(L("MTH"))});
        return rows;
    }
};

TEST_P(NpvpTest, RowsTypedInTheFormAreTheRowsThePayRunReads)
{
    OpenNpvpSetup(context(L("NPVP")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormNPVP&>(d);
        EXPECT_EQ(form.windowTitle(), L("NPVP & MVP  Setup Table"));
        // 2024 is the year whose allowance codes are accepted; the year typed into a row may
        // differ, as 2001 does below.
        EXPECT_EQ(form.yearText(), L("2024"));
        EXPECT_EQ(form.category(), L("EXEC"));
        QTableWidget* grid = form.wwDBGrid1;
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), L("Fix Amount$"));
        EXPECT_EQ(grid->item(0, 4)->text(), L("50.00"));

        form.chooseCategory(L("STAFF"));
        EXPECT_EQ(grid->rowCount(), 0);
        form.appendRow();
        EXPECT_EQ(grid->item(0, 0)->text(), QString());
        // A code of another year is refused and leaves no row behind.
        grid->item(0, 1)->setText(L("OLD1"));
        EXPECT_EQ(prompt_.last(), L("Invalid Allowance code !"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM NPVP WHERE CLASS_CODE = 'STAFF'"), 0);
        // The refused code leaves the grid row open for typing, so the same row is now completed
        // with valid values.
        grid->item(0, 0)->setText(L("2001"));
        grid->item(0, 1)->setText(L("npvp2"));   // any case, kept as the list spells it
        EXPECT_EQ(grid->item(0, 1)->text(), L("NPVP2"));
        grid->item(0, 2)->setText(L("1234567"));   // seven digits
        EXPECT_TRUE(prompt_.last().contains(L("not a valid fixed amount")));
        // A negative amount is accepted, and this value, typed after the refusal, is the one the
        // pay run finds as -100.50.
        grid->item(0, 2)->setText(L("-100.5"));
        grid->item(0, 3)->setText(L("3"));
        grid->item(0, 4)->setText(L("20"));
        grid->item(0, 5)->setText(L("12"));

        // A typed category without rows lists nothing.
        form.wwDBLookupComboDlg1->setEditText(L("NONE"));
        // Setting the text from code does not send editingFinished, which Qt sends on Enter or on
        // loss of focus, so the test sends it itself.
        emit form.wwDBLookupComboDlg1->lineEdit()->editingFinished();
        EXPECT_EQ(form.category(), L("NONE"));
        EXPECT_EQ(grid->rowCount(), 0);
        form.btnClose->click();
    });
    // Read after the form has moved on to another category and closed, so the typed row must
    // really have been stored.
    const std::vector<payrules::NpvpRow> rows = runRows("STAFF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].year, L("2001"));
    EXPECT_EQ(rows[0].allowCode, L("NPVP2"));
    EXPECT_EQ(rows[0].fixAmount, Money::parseOrThrow(QString::fromLatin1("-100.50")));
    EXPECT_EQ(rows[0].percent, 3.0);
    EXPECT_EQ(rows[0].minAmount, Money::fromUnits(20));
    EXPECT_EQ(rows[0].months, 12.0);
}

// A category keeps several allowance items in one year; the pay run reads
// them all.
TEST_P(NpvpTest, SeveralAllowanceItemsOfACategoryAndYear)
{
    OpenNpvpSetup(context(L("NPVP")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormNPVP&>(d);
        QTableWidget* grid = form.wwDBGrid1;
        form.chooseCategory(L("EXEC"));
        form.appendRow();
        const int r = grid->rowCount() - 1;
        grid->item(r, 0)->setText(L("1995"));
        grid->item(r, 1)->setText(L("NPVP2"));
        grid->item(r, 2)->setText(L("5"));
        // A second row for the same category and year must raise no message at all; if one
        // appears, its text is printed with the failure.
        EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(L("|")).toStdString();
        form.btnClose->click();
    });
    const std::vector<payrules::NpvpRow> rows = runRows("EXEC");
    ASSERT_EQ(rows.size(), 2u);
    // Both rows have the year 1995, so the order by RID puts the older MVP1 first.
    EXPECT_EQ(rows[0].year + L(" ") + rows[0].allowCode, L("1995 MVP1"));
    EXPECT_EQ(rows[1].year + L(" ") + rows[1].allowCode, L("1995 NPVP2"));
    EXPECT_EQ(rows[1].fixAmount, Money::fromUnits(5));
}

TEST_P(NpvpTest, TheAllowanceCellPicksFromTheYearsAllowances)
{
    OpenNpvpSetup(context(L("NPVP")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormNPVP&>(d);
        form.show();
        QTableWidget* grid = form.wwDBGrid1;
        grid->setCurrentCell(0, 1);
        // The combo box is the cell's editor, so the cell must be in edit mode before the box is
        // looked up.
        grid->editItem(grid->item(0, 1));
        auto* box = grid->findChild<QComboBox*>(L("wwDBLookupCombo1"));
        ASSERT_TRUE(box);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Each entry is the code, two spaces and the description. OLD1 is missing because it
        // belongs to 2023.
        EXPECT_EQ(items, texts({"MVP1  MVP1", "NPVP2  NPVP2"}));
        box->setCurrentIndex(1);
        // Moving to another cell makes the view commit the open editor; the query below then finds
        // the bare code, without the description.
        grid->setCurrentCell(0, 2);
        form.btnClose->click();
    });
    EXPECT_EQ(scalar("SELECT ALLOW_CODE FROM NPVP WHERE CLASS_CODE = 'EXEC'").asString(), L("NPVP2"));
}

TEST_P(NpvpTest, F4DeletesAfterTheWarningQuestion)
{
    OpenNpvpSetup(context(L("NPVP")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormNPVP&>(d);
        form.show();
        form.wwDBGrid1->setCurrentCell(0, 0);
        // The question is first answered with no, which must keep the row, and then with yes, so
        // the deletion is shown to depend on the answer.
        prompt_.answerNo(L("Are you sure to delete record ?"));
        QTest::keyClick(form.wwDBGrid1, Qt::Key_F4);
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 1);
        prompt_.answerYes(L("Are you sure to delete record ?"));
        QTest::keyClick(form.wwDBGrid1, Qt::Key_F4);
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 0);
        form.btnClose->click();
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM NPVP"), 0);
}

TEST_P(NpvpTest, WithoutTheRightOrViewOnlyTheRowsAreShownButNotChanged)
{
    const QStringList before = rowsWithoutRid(db(), L("SELECT * FROM NPVP"));
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            right("NPVPSetup", "N");
        else {
            run("DELETE FROM PASSTBL");
            viewOnly_ = true;
        }
        OpenNpvpSetup(context(L("NPVP")), [&](QDialog& d) {
            auto& form = dynamic_cast<TFormNPVP&>(d);
            form.show();
            ASSERT_EQ(form.wwDBGrid1->rowCount(), 1);
            EXPECT_EQ(form.wwDBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
            // The category can still be chosen.
            EXPECT_TRUE(form.wwDBLookupComboDlg1->isEnabled());
            // Setting the text from code is not held back by the missing edit triggers, so the
            // form has to refuse the change itself.
            form.wwDBGrid1->item(0, 0)->setText(L("1999"));
            form.wwDBGrid1->setCurrentCell(0, 0);
            QTest::keyClick(form.wwDBGrid1, Qt::Key_F4);
            form.appendRow();
            EXPECT_EQ(form.wwDBGrid1->rowCount(), 1);
            form.btnClose->click();
        });
        EXPECT_TRUE(prompt_.wasShown(L("Sorry, Access Denied!")));
        // Clears the recorded messages, so that the second pass has to produce its own refusal and
        // cannot pass on the first one's.
        prompt_.clear();
    }
    EXPECT_EQ(rowsWithoutRid(db(), L("SELECT * FROM NPVP")), before);
}

// TEST_P only defines the test bodies; these two lines create the runs for the database
// parameters.
VELTO_DB_TEST_SUITE(CompensationTest);
VELTO_DB_TEST_SUITE(NpvpTest);

} // namespace compensation_tests
} // namespace velto::test
