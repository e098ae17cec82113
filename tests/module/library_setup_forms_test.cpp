// The library's employee year filter, the panel doctors form, and the
// free-field, report footer and working-day forms, offscreen through their
// widgets: what each shows, what it saves, and that it saves nothing
// without the write right or in a view-only opening.

#include "module/library_employees.h"
#include "module/maintenance/forms/TFormFooter.h"
#include "module/maintenance/forms/TFormFree.h"
#include "module/maintenance/forms/TFormPanel.h"
#include "module/maintenance/forms/TFormState.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "platform/report/report.h"
#include "setup_forms_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// ---- the employees of the pay year ----

class LibraryEmployeesTest : public SetupFormsTest {};

// Runs one table of cases through the employee list, the lookup by number and the two free
// functions, with hire and last payment dates placed on and next to the year's edges.
TEST_P(LibraryEmployeesTest, EmployeeBelongsToThePayYearOfHisPayGroup)
{
    // MTH's year runs 26 December 2023 to 25 December 2024; NONE has no
    // periods and takes the calendar year.
    payPeriod("MTH", "202401", QDate(2023, 12, 26), QDate(2024, 1, 25));
    // The first and twelfth periods are enough to fix the year: the start of 202401 and the end of
    // 202412 are its bounds, and the ten periods between are not needed.
    payPeriod("MTH", "202412", QDate(2024, 11, 26), QDate(2024, 12, 25));
    // An employee is in the year when hired no later than its last day and, if a last payment is
    // given, paid no earlier than its first. A null last payment passes the second half. Both
    // bounds are included, so A2 and A5 are in while A3 and A4 miss by one day.
    struct Case {
        const char* empNo;
        const char* group;
        QDate hired, lastPayment;
        bool inYear;
    } cases[] = {
        {"A1", "MTH", QDate(2010, 1, 1), QDate(), true},
        {"A2", "MTH", QDate(2024, 12, 25), QDate(), true},             // hired on the year's last day
        {"A3", "MTH", QDate(2024, 12, 26), QDate(), false},            // hired after it
        {"A4", "MTH", QDate(2010, 1, 1), QDate(2023, 12, 25), false},  // last paid the day before the start
        {"A5", "MTH", QDate(2010, 1, 1), QDate(2023, 12, 26), true},   // last paid on the start
        {"B1", "NONE", QDate(2010, 1, 1), QDate(2023, 12, 31), false},
        {"B2", "NONE", QDate(2010, 1, 1), QDate(2024, 1, 1), true},
        {"B3", "NONE", QDate(2024, 12, 31), QDate(), true},
        {"B4", "NONE", QDate(2025, 1, 1), QDate(), false},
    };
    // Collected in the order of the table, which is also the order of the numbers. The comparison
    // below is order-sensitive and expects A1, A2, A5, B2, B3.
    QStringList expected;
    for (const Case& c : cases) {
        // The number is passed as the name too, so a list sorted by either gives the same order.
        employee(c.empNo, c.empNo, c.hired, c.lastPayment, c.group);
        if (c.inYear)
            expected << QLatin1String(c.empNo);
    }
    LibraryEmployees employees(db(), QStringLiteral("2024"));
    QStringList listed;
    for (const LibraryEmployee& e : employees.employees())
        listed << e.empNo;
    EXPECT_EQ(listed, expected);
    // An employee outside the year cannot be looked up by number either; the result is an empty
    // optional, not a record marked as a leaver.
    EXPECT_FALSE(employees.employee(QStringLiteral("A4")).has_value());
    ASSERT_TRUE(employees.employee(QStringLiteral("A5")).has_value());

    // Without a period table every employee belongs.
    db::Query q(db(), QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = 'A4'"));
    // The function takes the query itself and not an employee number, so the query is opened
    // first. A4 is used because it was refused above: true can here come only from the null period
    // table.
    q.open();
    EXPECT_TRUE(IsEmployeeInYear(nullptr, q, QStringLiteral("2024")));

    // The pay-year variant has no calendar defaults: a pay group without
    // its first or last period passes that half of the test.
    const common::PayGroupPeriods periods(db());
    // The same nine employees again. B1 and B4 were outside the calendar year above, but group
    // NONE has no periods to test against, so this variant accepts them. The MTH results stay as
    // they were.
    for (const Case& c : cases) {
        db::Query e(db(), QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
        e.bind(QStringLiteral("E"), QLatin1String(c.empNo));
        e.open();
        const bool calendarOnly = QLatin1String(c.group) == QLatin1String("NONE");
        EXPECT_EQ(IsEmployeeInPayYear(&periods, e, 2024), calendarOnly ? true : c.inYear) << c.empNo;
    }
}

// ---- panel doctors ----

class PanelFormTest : public SetupFormsTest {
protected:
    // The numbers and names sort in opposite ways (E1 is ZOE, E2 is ADAM), so a list in the wrong
    // order is noticed. E3 was last paid on 20 December 2023, before the pay year starts on 1
    // January 2024, and must not be offered.
    void SetUp() override
    {
        SetupFormsTest::SetUp();
        payPeriod("MTH", "202401", QDate(2024, 1, 1), QDate(2024, 1, 31));
        employee("E1", "ZOE TAN", QDate(2015, 1, 1));
        employee("E2", "ADAM LIM", QDate(2018, 1, 1));
        employee("E3", "GONE BEFORE", QDate(2010, 1, 1), QDate(2023, 12, 20));
        code("HOS", "RAFF", "Raffles Clinic");
        code("HOS", "TTSH", "Tan Tock Seng");
    }
    // Opens the form, runs the test's steps on it and closes it with its own button, so what
    // closing saves is in the database when this returns. An ASSERT that fails inside the steps
    // leaves just their lambda; the form is still closed.
    template <class Work>
    void open(Work work)
    {
        bool shown = false;
        OpenPanelDoctors(context(QStringLiteral("PANEL")), [&](QDialog& d) {
            shown = true;
            auto& form = dynamic_cast<TFormPanel&>(d);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Panel 's Doctor"));
            EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
            // A hidden widget does not take the keyboard focus until it is shown, and the steps
            // rely on focus and key events.
            form.show();
            work(form);
            form.btnClose->click();
        });
        EXPECT_TRUE(shown);
    }
    // Sets the item's text directly, without opening an editor. The table still signals the
    // change, so the form's handling runs even when edit triggers are off, which the test without
    // the right makes use of. The row must already have an item in column 0.
    void typeCode(TFormPanel& form, int row, const char* code)
    {
        form.wwDBGrid1->setCurrentCell(row, 0);
        form.wwDBGrid1->item(row, 0)->setText(QLatin1String(code));
    }
    // Writes past the form, for rows that must exist before it opens. Tests read them back by ID
    // and expect them in the order they were inserted.
    void panelRow(const char* empNo, const char* code)
    {
        run("INSERT INTO PANEL (EMPCODE, CODE) VALUES (:E, :C)",
            {{QStringLiteral("E"), QLatin1String(empNo)}, {QStringLiteral("C"), QLatin1String(code)}});
    }
};

TEST_P(PanelFormTest, EmployeeListsHoldTheEmployeesOfThePayYear)
{
    // The period and year shown are those of the fixture's context, March 2024. No test step sets
    // them.
    open([&](TFormPanel& form) {
        EXPECT_EQ(form.periodText(), QStringLiteral("202403"));
        EXPECT_EQ(form.yearText(), QStringLiteral("2024"));
        QStringList numbers, names;
        for (int i = 0; i < form.wwDBLookupComboDlg2->count(); ++i)
            numbers << form.wwDBLookupComboDlg2->itemText(i);
        for (int i = 0; i < form.wwDBLookupComboDlg1->count(); ++i)
            names << form.wwDBLookupComboDlg1->itemText(i);
        // The two boxes hold the same employees, each in its own order: one by number, the other
        // by name. The form starts on E1, the first by number.
        EXPECT_EQ(numbers, (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
        EXPECT_EQ(names, (QStringList{QStringLiteral("ADAM LIM"), QStringLiteral("ZOE TAN")}));
        EXPECT_EQ(form.currentEmployee(), QStringLiteral("E1"));
        EXPECT_EQ(form.wwDBLookupComboDlg1->currentText(), QStringLiteral("ZOE TAN"));
        // Choosing by name shows the number; a leaver's number is refused.
        form.wwDBLookupComboDlg1->setCurrentIndex(0);
        // Setting the index from code does not emit activated, which Qt keeps for the user's own
        // choice, so it is emitted by hand.
        emit form.wwDBLookupComboDlg1->activated(0);
        EXPECT_EQ(form.wwDBLookupComboDlg2->currentText(), QStringLiteral("E2"));
        form.wwDBLookupComboDlg2->setEditText(QStringLiteral("e3"));
        // Neither does setEditText emit editingFinished. The typed number, in lower case, belongs
        // to the leaver E3; the form falls back to the employee chosen before, E2.
        emit form.wwDBLookupComboDlg2->lineEdit()->editingFinished();
        EXPECT_EQ(form.currentEmployee(), QStringLiteral("E2"));
        EXPECT_EQ(form.wwDBLookupComboDlg2->currentText(), QStringLiteral("E2"));
    });
}

TEST_P(PanelFormTest, ClinicsAreAddedFromTheListOrThroughTheCodeMaintenance)
{
    // A row of another employee. The grid opens on E1 and must not show it, hence the count of 0
    // below.
    panelRow("E2", "TTSH");
    open([&](TFormPanel& form) {
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 0);
        form.wwDBGrid1->setFocus();
        QTest::keyClick(form.wwDBGrid1, Qt::Key_Insert);
        ASSERT_EQ(form.wwDBGrid1->rowCount(), 1);
        // Typed in lower case: the form turns the code into RAFF and fills in the description from
        // the HOS codes.
        typeCode(form, 0, "raff");
        EXPECT_EQ(form.wwDBGrid1->item(0, 0)->text(), QStringLiteral("RAFF"));
        EXPECT_EQ(form.wwDBGrid1->item(0, 1)->text(), QStringLiteral("Raffles Clinic"));

        // A clinic not in the list: cancelled in its code maintenance, the
        // code is refused; kept there, it stands.
        form.setCodeFormShow(codeForm(false));
        // The second new row takes both attempts. The cancelled one blanks the cell but leaves the
        // row, so the code can be typed again in row 1.
        QTest::keyClick(form.wwDBGrid1, Qt::Key_Insert);
        typeCode(form, 1, "NUH");
        EXPECT_EQ(form.wwDBGrid1->item(1, 0)->text(), QString());
        form.setCodeFormShow(codeForm(true));
        typeCode(form, 1, "NUH");
        EXPECT_EQ(form.wwDBGrid1->item(1, 0)->text(), QStringLiteral("NUH"));
    });
    // RAFF was found in the list and opened no code form, so just the two NUH attempts are
    // recorded, one cancelled and one kept.
    ASSERT_EQ(codeFormsShown_.size(), 2);
    for (const QString& shown : std::as_const(codeFormsShown_))
        EXPECT_TRUE(shown.startsWith(QStringLiteral("HOS|CLINIC"))) << shown.toStdString();
    // E2's row was there first and is unchanged. The two new rows are saved under E1, the employee
    // on the form, and the refused attempt leaves no blank row behind.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT EMPCODE, CODE FROM PANEL ORDER BY ID")),
              (QStringList{QStringLiteral("EMPCODE=E2;CODE=TTSH"), QStringLiteral("EMPCODE=E1;CODE=RAFF"),
                           QStringLiteral("EMPCODE=E1;CODE=NUH")}));
    // The code kept in the maintenance form was really added to the HOS codes, and once only.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'HOS' AND CODE = 'NUH'"), 1);
}

TEST_P(PanelFormTest, DeletingAsksFirst)
{
    panelRow("E1", "RAFF");
    panelRow("E1", "TTSH");
    open([&](TFormPanel& form) {
        ASSERT_EQ(form.wwDBGrid1->rowCount(), 2);
        form.wwDBGrid1->setCurrentCell(0, 0);
        form.wwDBGrid1->setFocus();
        // The answer is queued before the key is pressed, because the question is asked while the
        // key is handled. F4 and the right click ask with different wording, so each answer names
        // its question.
        prompt_.answerNo(QStringLiteral("Are you sure to delete this code ?"));
        QTest::keyClick(form.wwDBGrid1, Qt::Key_F4);
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 2);
        prompt_.answerYes(QStringLiteral("Are you sure to delete this code ?"));
        QTest::keyClick(form.wwDBGrid1, Qt::Key_F4);
        ASSERT_EQ(form.wwDBGrid1->rowCount(), 1);
        EXPECT_EQ(form.wwDBGrid1->item(0, 0)->text(), QStringLiteral("TTSH"));
        // Worked out after the first deletion, when TTSH has moved up to row 0. visualItemRect
        // gives viewport coordinates, so the clicks go to the viewport and not to the table.
        const QPoint onRow = form.wwDBGrid1->visualItemRect(form.wwDBGrid1->item(0, 0)).center();
        prompt_.answerNo(QStringLiteral("Are you sure to delete record ?"));
        QTest::mouseClick(form.wwDBGrid1->viewport(), Qt::RightButton, {}, onRow);
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 1);
        prompt_.answerYes(QStringLiteral("Are you sure to delete record ?"));
        QTest::mouseClick(form.wwDBGrid1->viewport(), Qt::RightButton, {}, onRow);
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 0);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM PANEL"), 0);
    // No queued answer is left over, which together with the four questions below shows that both
    // ways of deleting asked each time, after a No as well as after a Yes.
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    const QList<ui::ScriptedPrompt::Shown> asked = prompt_.shown();
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.first().kind, ui::ScriptedPrompt::Kind::Ask);
}

TEST_P(PanelFormTest, WithoutThePanelRightNothingChangesButTheListingPrints)
{
    panelRow("E1", "RAFF");
    panelRow("E2", "TTSH");
    panelRow("E2", "RAFF");
    // Must be in place before the form is opened, since the grid is expected to be locked already
    // when the steps begin.
    right("Panel1", "N");
    report::Document shown;
    open([&](TFormPanel& form) {
        EXPECT_EQ(form.wwDBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        form.wwDBGrid1->setFocus();
        form.wwDBGrid1->setCurrentCell(0, 0);
        // Three attempts: add, delete and change. Each is refused with a message of its own, which
        // accounts for the three texts expected below. The change gets past the locked grid, so
        // the form itself has to put RAFF back.
        QTest::keyClick(form.wwDBGrid1, Qt::Key_Insert);
        QTest::keyClick(form.wwDBGrid1, Qt::Key_F4);
        typeCode(form, 0, "TTSH");
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 1);
        EXPECT_EQ(form.wwDBGrid1->item(0, 0)->text(), QStringLiteral("RAFF"));
        form.setShowPreview([&](const report::Document& doc) { shown = doc; });
        // Printing does not need the write right. The listing covers all employees with panel
        // rows, not just E1, who is on the form.
        form.Button1->click();
    });
    EXPECT_EQ(prompt_.texts(), QStringList(3, QStringLiteral("Sorry, Access Denied!")));
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT EMPCODE, CODE FROM PANEL ORDER BY ID")),
              (QStringList{QStringLiteral("EMPCODE=E1;CODE=RAFF"), QStringLiteral("EMPCODE=E2;CODE=TTSH"),
                           QStringLiteral("EMPCODE=E2;CODE=RAFF")}));

    // The listing: by employee name, with the clinics' descriptions.
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_EQ(shown.name, QStringLiteral("Panel Hospital/Clinic Listing"));
    const report::Page& page = shown.pages.first();
    for (const char* heading : {"Panel Hospital/Clinic Listing", "Employee", "Name", "Code", "Description"})
        EXPECT_TRUE(page.contains(QLatin1String(heading))) << heading;
    // ADAM LIM comes before ZOE TAN, although his number E2 is the higher one, so the listing
    // sorts by name.
    EXPECT_EQ(shown.textsOf(QStringLiteral("EMPCODE")),
              (QStringList{QStringLiteral("E2"), QStringLiteral("E2"), QStringLiteral("E1")}));
    EXPECT_EQ(shown.textsOf(QStringLiteral("EMP_NAME")),
              (QStringList{QStringLiteral("ADAM LIM"), QStringLiteral("ADAM LIM"), QStringLiteral("ZOE TAN")}));
    // Within ADAM's rows TTSH stays before RAFF. That is the order of entry; sorting by code or by
    // description would turn them round.
    EXPECT_EQ(shown.textsOf(QStringLiteral("DESCRIPTION")),
              (QStringList{QStringLiteral("Tan Tock Seng"), QStringLiteral("Raffles Clinic"),
                           QStringLiteral("Raffles Clinic")}));
    EXPECT_EQ(shown.textsOf(QStringLiteral("page")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(shown.textsOf(QStringLiteral("printDate")).size(), 1);
}

// ---- free fields, report footer, working days ----

class MaintenanceFormsTest : public SetupFormsTest {
protected:
    // Adds a report column heading for a free field. The form's controls go by other names than
    // these columns: NUM10 belongs to NUMERIC10 and FIELD3 to CHAR3.
    void heading(const char* field, const char* text)
    {
        run("INSERT INTO RTABLE (DATABASE1, FIELD, HEADING) VALUES ('EMPMISC', :F, :H)",
            {{QStringLiteral("F"), QLatin1String(field)}, {QStringLiteral("H"), QLatin1String(text)}});
    }
    // Finds a row by the control name in its vertical header, so tests do not depend on the rows'
    // positions. A fatal ASSERT cannot be used in a function that returns a value, so a miss is
    // recorded as a failure and row 0 is returned to let the test go on.
    int rowOf(TFormFree& form, const char* control)
    {
        for (int r = 0; r < form.wwDBGrid1->rowCount(); ++r)
            if (form.wwDBGrid1->verticalHeaderItem(r)->text() == QLatin1String(control))
                return r;
        ADD_FAILURE() << control;
        return 0;
    }
};

TEST_P(MaintenanceFormsTest, FreeFieldCaptionHeadsItsOwnReportColumn)
{
    // Both NUMERIC1 and NUMERIC10 are seeded because one name begins with the other. Matching on
    // the beginning alone would give the heading "Children" to both.
    heading("NUMERIC1", "Numeric 1");
    heading("NUMERIC10", "Numeric 10");
    heading("CHAR3", "Char 3");
    OpenFreeFields(context(QStringLiteral("FREE")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormFree&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Free Field Dialog"));
        form.show();
        // The company had no rows: the employee form's free fields get theirs.
        EXPECT_EQ(form.wwDBGrid1->rowCount(), 48);
        // Column 1 holds the caption and column 0 the description. Only the caption reaches the
        // report heading.
        form.wwDBGrid1->item(rowOf(form, "NUM10"), 1)->setText(QStringLiteral("Children"));
        form.wwDBGrid1->item(rowOf(form, "FIELD3"), 1)->setText(QStringLiteral("Shirt size"));
        // No RTABLE row for DATE2: the caption is saved all the same.
        form.wwDBGrid1->item(rowOf(form, "DATE2"), 0)->setText(QStringLiteral("Passport expiry"));
        form.wwDBGrid1->item(rowOf(form, "DATE2"), 1)->setText(QStringLiteral("Passport"));
        form.btnClose->click();
    });
    // NUMERIC1 keeps its heading, and DATE2 has gained no row: closing updates headings that exist
    // and adds none.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT FIELD, HEADING FROM RTABLE ORDER BY FIELD")),
              (QStringList{QStringLiteral("FIELD=CHAR3;HEADING=Shirt size"), QStringLiteral("FIELD=NUMERIC1;HEADING=Numeric 1"),
                           QStringLiteral("FIELD=NUMERIC10;HEADING=Children")}));
    // BOOL13 was not edited and shows what a newly added row holds, a caption equal to its
    // description. NUM10 had its caption changed, DATE2 both texts.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT MODULE, CTLFIELD, DESCRIPTION, CAPTION FROM FREEFIELD "
                                                  "WHERE CTLFIELD IN ('DATE2', 'NUM10', 'BOOL13') ORDER BY LINE")),
              (QStringList{QStringLiteral("MODULE=UPD;CTLFIELD=NUM10;DESCRIPTION=Numeric 10;CAPTION=Children"),
                           QStringLiteral("MODULE=UPD;CTLFIELD=DATE2;DESCRIPTION=Passport expiry;CAPTION=Passport"),
                           QStringLiteral("MODULE=UPD;CTLFIELD=BOOL13;DESCRIPTION=Indicator 13;CAPTION=Indicator 13")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FREEFIELD"), 48);
}

TEST_P(MaintenanceFormsTest, FreeFieldEditedWhenTheFormClosesIsSaved)
{
    run("INSERT INTO FREEFIELD (MODULE, LINE, CTLFIELD, DESCRIPTION, CAPTION) VALUES ('UPD', 1, 'FIELD1', 'Field 1', 'Field 1')");
    OpenFreeFields(context(QStringLiteral("FREE")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormFree&>(d);
        form.show();
        const int r = rowOf(form, "FIELD1");
        form.wwDBGrid1->setCurrentCell(r, 1);
        form.wwDBGrid1->editItem(form.wwDBGrid1->item(r, 1));
        // The open editor is a child of the table's viewport. Text put into it reaches the item
        // only when the editor is committed, so closing the form has to commit it first or "Blood
        // group" would be lost.
        auto* editor = form.wwDBGrid1->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("Blood group"));
        form.btnClose->click();
    });
    EXPECT_EQ(scalar("SELECT CAPTION FROM FREEFIELD WHERE CTLFIELD = 'FIELD1'").asString(), QStringLiteral("Blood group"));
    // Unlike the report footer, this form saves on closing without a question.
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_P(MaintenanceFormsTest, ReportFooterAsksBeforeSavingAnEditedMessage)
{
    // The refusal comes first, so the second opening must start from an empty message. If No had
    // stored the text, the first check of MEMO_CAREER would fail.
    for (const bool save : {false, true}) {
        OpenReportFooter(context(QStringLiteral("FOOTER")), [&](QDialog& d) {
            auto& form = dynamic_cast<TFormFooter&>(d);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Report Footer 's Messages"));
            form.show();
            QTest::keyClicks(form.DBMemo1, "Printed by payroll");
            // Queued before the close button is clicked, because closing is what brings up the
            // question.
            if (save)
                prompt_.answerYes(QStringLiteral("Save record ?"));
            else
                prompt_.answerNo(QStringLiteral("Save record ?"));
            form.btnClose->click();
        });
        EXPECT_EQ(scalar("SELECT MEMO_CAREER FROM TRNNO").asString(), save ? QStringLiteral("Printed by payroll") : QString());
    }
    // The message is kept on the company's one running-number row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRNNO"), 1);
    EXPECT_EQ(prompt_.shown().first().kind, ui::ScriptedPrompt::Kind::Ask);
    // Closing without a change asks nothing.
    prompt_.clear();
    OpenReportFooter(context(QStringLiteral("FOOTER")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormFooter&>(d);
        EXPECT_EQ(form.DBMemo1->toPlainText(), QStringLiteral("Printed by payroll"));
        form.btnClose->click();
    });
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_P(MaintenanceFormsTest, WorkingDaysAreAddedThroughTheGrid)
{
    code("PRV", "JHR", "Johor");
    code("PRV", "SEL", "Selangor");
    OpenWorkingDays(context(QStringLiteral("STATE")), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormState&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Working Day Setting by State Code"));
        form.show();
        auto* grid = form.wwDBGrid1;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        ASSERT_EQ(grid->rowCount(), 1);
        // The state from its list, the date typed, the work code from its
        // list: each through the cell's editor.
        auto pick = [&](int column, const QString& text) {
            // Chooses from a cell's drop-down list as a user would. Leaving the cell at the end
            // closes the editor and commits the choice; column 2 is the last, so from there it
            // goes back to 0.
            grid->setCurrentCell(0, column);
            grid->editItem(grid->item(0, column));
            // A closed editor is deleted later, through the event loop, and stays a child of the
            // viewport until then. Without this flush findChild could return the previous cell's
            // editor.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* box = grid->viewport()->findChild<QComboBox*>();
            ASSERT_TRUE(box);
            box->setCurrentIndex(box->findText(text));
            grid->setCurrentCell(0, column == 2 ? 0 : column + 1);
        };
        pick(0, QStringLiteral("SEL"));
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* date = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(date);
        // Day first: this is 1 May 2024, stored as 2024-05-01 below, not 5 January.
        date->setText(QStringLiteral("01/05/2024"));
        grid->setCurrentCell(0, 2);
        // Left open: the closing form saves it without asking.
        grid->editItem(grid->item(0, 2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* work = grid->viewport()->findChild<QComboBox*>();
        ASSERT_TRUE(work);
        // The list shows the word "Half", while the table stores the code H, as the saved row
        // below shows.
        work->setCurrentIndex(work->findText(QStringLiteral("Half")));
        form.btnClose->click();
        // Read after the click on Close: the choice still open in the editor has reached the grid
        // as well as the database.
        EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("Half"));
    });
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT STATE_CODE, [DATE], WORKCODE FROM STDATE")),
              QStringList{QStringLiteral("STATE_CODE=SEL;DATE=2024-05-01;WORKCODE=H")});
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(MaintenanceFormsTest, ViewOnlyOrWithoutTheRightTheFormsSaveNothing)
{
    code("PRV", "SEL", "Selangor");
    // Each of the four tables starts with one row, so the snapshot would reveal a changed value as
    // well as an added or deleted row.
    run("INSERT INTO FREEFIELD (MODULE, LINE, CTLFIELD, DESCRIPTION, CAPTION) VALUES ('UPD', 1, 'NUM10', 'N', 'N')");
    run("INSERT INTO TRNNO (AUTO2) VALUES (0)");
    run("INSERT INTO STDATE (STATE_CODE, [DATE], WORKCODE) VALUES ('SEL', :D, 'F')", {{QStringLiteral("D"), QDate(2024, 5, 1)}});
    heading("NUMERIC10", "Numeric 10");
    // Queries the tables afresh on each call and returns their rows as one list of text with all
    // columns, so one comparison covers the three forms.
    const auto snapshot = [&] {
        return rowsWithoutRid(db(), QStringLiteral("SELECT * FROM FREEFIELD")) + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM RTABLE"))
               + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM TRNNO")) + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM STDATE"));
    };
    const QStringList before = snapshot();
    // An empty deny stands for the view-only round, where no right is taken away and the opening
    // alone must prevent saving.
    struct Case {
        const char* name;
        bool viewOnly;
        const char* deny;   // the menu item whose write right is denied
    } cases[] = {{"view only", true, ""}, {"free fields denied", false, "FreeField1"},
                 {"footer denied", false, "MsgFooter"}, {"working days denied", false, "STATE"}};
    for (const Case& c : cases) {
        // Clears the denial of the round before, so that each round tests a single cause.
        run("DELETE FROM PASSTBL");
        if (*c.deny)
            right(c.deny, "N");
        // Set in each round because the first one turns it on, and the later rounds must be
        // refused for the missing right alone.
        viewOnly_ = c.viewOnly;
        // The view-only round opens all three forms. A denial opens just the form it concerns,
        // since the other two could still save.
        const bool free = c.viewOnly || QLatin1String(c.deny) == QLatin1String("FreeField1");
        const bool footer = c.viewOnly || QLatin1String(c.deny) == QLatin1String("MsgFooter");
        const bool state = c.viewOnly || QLatin1String(c.deny) == QLatin1String("STATE");
        if (free)
            OpenFreeFields(context(QStringLiteral("FREE")), [&](QDialog& d) {
                auto& form = dynamic_cast<TFormFree&>(d);
                // No rows are added for the employee form's fields either.
                EXPECT_EQ(form.wwDBGrid1->rowCount(), 1) << c.name;
                EXPECT_EQ(form.wwDBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers) << c.name;
                // Changing the item from code gets round the switched-off edit triggers, so the
                // form really has a changed caption when it closes and must still not save it.
                form.wwDBGrid1->item(0, 1)->setText(QStringLiteral("Children"));
                form.btnClose->click();
            });
        if (footer)
            OpenReportFooter(context(QStringLiteral("FOOTER")), [&](QDialog& d) {
                auto& form = dynamic_cast<TFormFooter&>(d);
                EXPECT_FALSE(form.DBMemo1->isEnabled()) << c.name;
                // A disabled memo still accepts text from code. The close then meets a changed
                // message, yet must neither ask nor save.
                form.DBMemo1->setPlainText(QStringLiteral("changed"));
                form.btnClose->click();
            });
        if (state)
            OpenWorkingDays(context(QStringLiteral("STATE")), [&](QDialog& d) {
                auto& form = dynamic_cast<TFormState&>(d);
                form.wwDBGrid1->setFocus();
                QTest::keyClick(form.wwDBGrid1, Qt::Key_Insert);
                EXPECT_EQ(form.wwDBGrid1->rowCount(), 1) << c.name;
                // Puts another value straight into the item's data, past the cell editor, so that
                // there is a changed row for the closing form to leave unsaved.
                form.wwDBGrid1->item(0, 2)->setData(Qt::UserRole + 1, QStringLiteral("O"));
                form.btnClose->click();
            });
        // Compared after each round and labelled with its name, so a failure tells which case
        // wrote to the tables.
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    // The refused saves said so; nothing was asked.
    for (const ui::ScriptedPrompt::Shown& s : prompt_.shown())
        EXPECT_EQ(s.text, QStringLiteral("Sorry, Access Denied!"));
}

// Each fixture class needs a line of its own; the tests of a class left out here would not be run
// on an engine.
VELTO_DB_TEST_SUITE(LibraryEmployeesTest);
VELTO_DB_TEST_SUITE(PanelFormTest);
VELTO_DB_TEST_SUITE(MaintenanceFormsTest);

} // namespace
} // namespace velto::test
