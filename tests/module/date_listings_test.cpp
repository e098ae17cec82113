// The employee date listings and the diem table: the quick search's
// partial range ends, the hire, confirmation and termination rows of each
// user, a cancelled run, the page models, and the dialogs and the diem
// grid offscreen with and without the write right.

#include "module/maintenance/diem_table.h"
#include "module/maintenance/forms/TFormDiem.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/reminders/date_listing.h"
#include "module/reminders/forms/TFormDairyDialog.h"
#include "module/reminders/forms/TFormDate.h"
#include "module/reminders/forms/reminder_openers.h"
#include "platform/report/layout.h"
#include "reminders_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// Decodes as Latin-1, which leaves the plain ASCII literals of these tests unchanged.
QString DS(const char* s) { return QString::fromLatin1(s); }

// A plain TEST without a database: the parser only takes text, so these cases need no fixture and
// no line at the end of the file.
TEST(DatePartsTest, BlankPartsAreLeftOpen)
{
    // Each expected part is optional, so a blank part has to come back as "not given" and not as
    // 0. The sixth case, blanks and slashes only, must equal the empty text: all three parts open.
    struct Case {
        const char* text;
        std::optional<int> day, month, year;
    };
    const QList<Case> cases{
        {"01/02/2024", 1, 2, 2024}, {"  /02/2024", {}, 2, 2024}, {"  /06/    ", {}, 6, {}},
        {"  /  /2023", {}, {}, 2023}, {"15/  /    ", 15, {}, {}},   {"  /  /    ", {}, {}, {}},
        {"", {}, {}, {}},
    };
    // The source text is streamed after each expectation, because otherwise a failure would not
    // say which case it came from.
    for (const Case& c : cases) {
        const DateParts p = ParseDateParts(DS(c.text));
        EXPECT_EQ(p.day, c.day) << c.text;
        EXPECT_EQ(p.month, c.month) << c.text;
        EXPECT_EQ(p.year, c.year) << c.text;
    }
    // The order is day, month, year: 01/13/2024 fails because 13 is read as the month, 32/01/2024
    // because no month has 32 days, and ab because it is neither blank nor a number.
    for (const char* bad : {"ab/02/2024", "01/13/2024", "32/01/2024"})
        EXPECT_THROW(ParseDateParts(DS(bad)), InputError) << bad;
}

// Tests of the quick search listing. What a user may see is decided by the last argument of
// person(): employees created without it turn up for U1, those created with a list only for the
// users named there.
class QuickSearchTest : public RemindersTest {
protected:
    // Runs the listing and flattens each row to "number|ISO date", in the order of the report, so
    // one comparison checks the choice of rows, their order and the date shown. Selection 0 is the
    // date of birth.
    QStringList listed(const char* from, const char* to, int selection = 0, const QString& user = DS("U1"))
    {
        QuickSearchParams p;
        p.userId = user;
        p.selection = selection;
        p.fromText = DS(from);
        p.toText = DS(to);
        const report::PreparedReport r = QuickSearchListing(db(), p);
        QStringList out;
        for (const auto& row : r.rows) {
            const report::Row rr(r.fields, row);
            out << rr.value(DS("EMP_NO")).asString() + QLatin1Char('|') + rr.value(DS("LISTED_DATE")).asDate().toString(Qt::ISODate);
        }
        return out;
    }
    // The birth dates sit on either side of a month's end: 29 February and 1 March, in 1985, 1992
    // and 2024. E4 belongs to U2 alone and E5 to both users, so U1 sees four of the five people
    // and U2 two.
    void people()
    {
        person("E1", "ALICE", {{DS("DOB"), QDate(1992, 2, 29)}, {DS("DEPARTMENT_CODE"), DS("D1")}});
        person("E2", "BOB", {{DS("DOB"), QDate(1985, 3, 1)}, {DS("DEPARTMENT_CODE"), DS("D1")}});
        person("E3", "CAROL", {{DS("DOB"), QDate(1970, 6, 15)}, {DS("DEPARTMENT_CODE"), DS("D2")}});
        person("E4", "DAVE", {{DS("DOB"), QDate(2024, 2, 29)}, {DS("DEPARTMENT_CODE"), DS("D2")}}, {DS("U2")});
        person("E5", "ERIN", {{DS("DOB"), QDate(2024, 3, 1)}, {DS("DEPARTMENT_CODE"), DS("D2")}}, {DS("U1"), DS("U2")});
    }
};

// A partial end compares only the parts that were typed. A blank part is not filled from the other
// end or from today.
TEST_P(QuickSearchTest, EachEndBoundsByThePartsGiven)
{
    people();
    // Month and year only: to the month's last day, 29 February in 2024.
    EXPECT_EQ(listed("01/01/2024", "  /02/2024", 0, DS("U2")), QStringList{DS("E4|2024-02-29")});
    // Only a month in From: that month or a later one, of any year.
    EXPECT_EQ(listed("  /06/    ", "", 0), QStringList{DS("E3|1970-06-15")});
    // The year plays no part here: E1, born in February 1992, is left out because 2 is below 3,
    // while E2 of March 1985 stays although its year is earlier.
    EXPECT_EQ(listed("  /03/    ", "", 0), (QStringList{DS("E2|1985-03-01"), DS("E3|1970-06-15"), DS("E5|2024-03-01")}));
    // An empty From with a full To; both empty: every visible employee.
    EXPECT_EQ(listed("", "01/03/1985", 0), (QStringList{DS("E2|1985-03-01"), DS("E3|1970-06-15")}));
    // Four and not five: E4 is visible to U2 only, and open ends do not widen what the user may
    // see.
    EXPECT_EQ(listed("", "", 0).size(), 4);
    // Year only and day only.
    EXPECT_EQ(listed("  /  /1990", "  /  /2023", 0), QStringList{DS("E1|1992-02-29")});
    // Days are compared on their own and the bound itself counts: 29 (E1) and 15 (E3) pass, the
    // two births on the 1st do not.
    EXPECT_EQ(listed("15/  /    ", "", 0), (QStringList{DS("E1|1992-02-29"), DS("E3|1970-06-15")}));
    // Each part is in range by itself, but February has no 31st. The listing refuses such a date
    // with an InputError; it does not move it to a neighbouring day.
    EXPECT_THROW(listed("31/02/2024", "", 0), InputError);
}

// Both users ask for the same range, one call after the other. E5 is shared and must appear in
// both results, E4 in the second only, so neither call may leave its user's selection behind for
// the next.
TEST_P(QuickSearchTest, TwoUsersListingAtOnceGetTheirOwnEmployees)
{
    people();
    const QStringList u1 = listed("01/01/2024", "31/12/2024", 0, DS("U1"));
    const QStringList u2 = listed("01/01/2024", "31/12/2024", 0, DS("U2"));
    EXPECT_EQ(u1, QStringList{DS("E5|2024-03-01")});
    EXPECT_EQ(u2, (QStringList{DS("E4|2024-02-29"), DS("E5|2024-03-01")}));
}

// Selection 13 lists INCRE_REVIEW_DATE of EMP_PROS. One employee with two rows gives two lines,
// where a birth date would give one.
TEST_P(QuickSearchTest, CareerDatesListOneLinePerCareerRow)
{
    person("E1", "ALICE");
    // The two dates are a year apart on purpose: the effective dates fall in 2023, outside the
    // range asked for, so only a listing that reads the review date can find these rows.
    for (int m : {4, 5})
        run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, INCRE_REVIEW_DATE) VALUES ('E1', :P, :D)",
            {{DS("P"), QDate(2023, m, 1)}, {DS("D"), QDate(2024, m, 1)}});
    EXPECT_EQ(listed("01/04/2024", "  /05/2024", 13), (QStringList{DS("E1|2024-04-01"), DS("E1|2024-05-01")}));
    // The same range under the next selection finds nothing, because the date that selection reads
    // was not filled in for E1.
    EXPECT_TRUE(listed("01/04/2024", "  /05/2024", 14).isEmpty());
}

// Only D1 and CLK get a description. D2 and XYZ are used by employees but have no code row, so the
// report has to fall back to the bare code.
TEST_P(QuickSearchTest, DialogPrintsTheListingByDepartment)
{
    code("DEP", "D1", "FINANCE");
    code("OCU", "CLK", "CLERK");
    people();
    run("UPDATE EMPLOYEE SET OCCUPATION_CODE = 'CLK' WHERE EMP_NO = 'E1'");
    run("UPDATE EMPLOYEE SET OCCUPATION_CODE = 'XYZ' WHERE EMP_NO = 'E2'");
    QList<report::Document> printed;
    // Set as the last step of the callback. If the dialog is not opened, the expectations inside
    // do not run, and without this flag the test would pass unnoticed.
    bool shown = false;
    OpenDateListing(contextAt(2024, 2), [&](QDialog& d) {
        // A cast to a reference throws when the dialog is of another class, so the lines below
        // can't run on the wrong form.
        auto& form = dynamic_cast<TFormDairyDialog&>(d);
        EXPECT_EQ(form.objectName(), DS("TFormDairyDialog"));
        EXPECT_EQ(form.windowTitle(), DS("Quick Search Listing"));
        // The viewer takes the place of the preview and keeps a copy of each document, so the
        // pages can be checked after the dialog has closed.
        form.setViewer([&](const report::Document& doc) { printed << doc; });
        auto* selection = child<QComboBox>(form, "ComboBox1");
        auto* from = child<QLineEdit>(form, "MaskEdit1");
        auto* to = child<QLineEdit>(form, "MaskEdit2");
        auto* newPage = child<QCheckBox>(form, "CheckBox1");
        EXPECT_EQ(selection->count(), 15);
        EXPECT_EQ(selection->currentText(), DS("Date of Birth"));
        // The range starts as the whole month of the context: February 2024 gives the 1st to the
        // 29th.
        EXPECT_EQ(from->text(), DS("01/02/2024"));
        EXPECT_EQ(to->text(), DS("29/02/2024"));
        EXPECT_TRUE(newPage->isChecked());

        // An open start and a year-only end reach to the end of 2000. That takes in E1, E2 and E3,
        // born in 1992, 1985 and 1970, and leaves out E5 of 2024.
        from->setText(DS("  /  /    "));
        to->setText(DS("  /  /2000"));
        child<QPushButton>(form, "BitBtn1")->click();
        // The same range is printed again with only the page option changed, so the two documents
        // can differ in their page count alone.
        newPage->setChecked(false);
        child<QPushButton>(form, "BitBtn1")->click();
        // A bad date part: the message, no listing, the dialog stays.
        to->setText(DS("  /13/2000"));
        child<QPushButton>(form, "BitBtn1")->click();
        // The calendar button fills an incomplete end with today.
        child<QToolButton>(form, "MaskEdit2Button")->click();
        EXPECT_EQ(to->text(), QDate::currentDate().toString(DS("dd/MM/yyyy")));
        shown = true;
    });
    ASSERT_TRUE(shown);
    // Three clicks but two documents: the one with month 13 must stop at the message and not reach
    // the viewer.
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(prompt_.anyContains(DS("is not a valid date")));
    const report::Document& byPage = printed.at(0);
    EXPECT_EQ(byPage.caption, DS("Quick Search Report"));
    EXPECT_EQ(byPage.textsOf(DS("title")).value(0), DS("Date of birth Listing"));
    // The heading repeats the ends as they were typed, blanks included, and not the dates they
    // were taken to mean.
    EXPECT_EQ(byPage.textsOf(DS("range")).value(0), DS("From :  /  /     to :   /  /2000"));
    EXPECT_EQ(byPage.textsOf(DS("query")).value(0), DS("Query : ALL"));
    EXPECT_EQ(byPage.textsOf(DS("department")), (QStringList{DS("Department : FINANCE"), DS("Department : D2")}));
    EXPECT_EQ(byPage.textsOf(DS("EMP_NO")), (QStringList{DS("E1"), DS("E2"), DS("E3")}));
    // One value per employee: the description of CLK, the code XYZ because it has none, and an
    // empty text for E3, who has no occupation.
    EXPECT_EQ(byPage.textsOf(DS("occupation")), (QStringList{DS("CLERK"), DS("XYZ"), QString()}));
    // E1 and E2 are in D1 and E3 is in D2, so the department counts 2 and 1 add up to the total of
    // 3.
    EXPECT_EQ(byPage.textsOf(DS("departmentCount")), (QStringList{DS("2"), DS("1")}));
    EXPECT_EQ(byPage.textsOf(DS("totalCount")), QStringList{DS("3")});
    // Two departments take two pages when each starts a new one, and fit on a single page when the
    // box is cleared.
    EXPECT_EQ(byPage.pageCount(), 2);
    EXPECT_EQ(printed.at(1).pageCount(), 1);
}

// ---- hire, confirmation and termination ----

class HireListingTest : public RemindersTest {
protected:
    // The year stays 2024 whatever the range is. It picks the year whose first pay period decides
    // who was paid last too long ago to be listed.
    HireListingParams range(QDate from, QDate to, const QString& user = DS("U1"))
    {
        HireListingParams p;
        p.userId = user;
        p.from = from;
        p.to = to;
        p.year = 2024;
        return p;
    }
    // Reads the EMPLST table directly and not through the report, so it shows what a run stored
    // for one user. PRINTTYPE 1 is a hire, 2 a confirmation and 3 a termination; sorting by it
    // groups the lines in that order.
    QStringList rows(const QString& user = DS("U1"))
    {
        db::Query q(db(), DS("SELECT PRINTTYPE, EMPCODE, [DATE] FROM EMPLST WHERE USERID = :U ORDER BY PRINTTYPE, EMPCODE"));
        q.bind(DS("U"), user);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.text(DS("PRINTTYPE")) + QLatin1Char('|') + q.text(DS("EMPCODE")) + QLatin1Char('|') +
                       q.date(DS("DATE")).toString(Qt::ISODate);
        return out;
    }
    // All three dates of E1 fall in February 2024, so a missing rule shows up as an extra row. E2
    // is the one employee both users can see.
    void people()
    {
        person("E1", "HIRED AND LEFT", {{DS("HIRED_DATE"), QDate(2024, 2, 1)}, {DS("TERMINATION_DATE"), QDate(2024, 2, 29)},
                                        {DS("CONFIRM_ON_DATE"), QDate(2024, 2, 20)}, {DS("DEPARTMENT_CODE"), DS("D1")},
                                        {DS("CATEGORY_CODE"), DS("K1")}});
        person("E2", "CONFIRMED", {{DS("HIRED_DATE"), QDate(2023, 8, 1)}, {DS("CONFIRM_ON_DATE"), QDate(2024, 2, 1)},
                                   {DS("DEPARTMENT_CODE"), DS("D2")}},
               {DS("U1"), DS("U2")});
        // Hired inside the range, so only the last payment keeps E3 out: 31 December 2023 is one
        // day before the first period starts on 1 January 2024.
        person("E3", "PAID LAST IN 2023", {{DS("HIRED_DATE"), QDate(2024, 2, 10)}, {DS("LAST_PAYMENT_DATE"), QDate(2023, 12, 31)}});
        payPeriod("MTH", "202401", QDate(2024, 1, 1), QDate(2024, 1, 31));
    }
};

TEST_P(HireListingTest, HiresConfirmationsAndLeaversOfTheRange)
{
    people();
    // Hired and terminated: under both; a leaver is never a confirmation;
    // one paid last before the year's first period is not listed.
    EXPECT_EQ(BuildDateList(db(), range(QDate(2024, 2, 1), QDate(2024, 2, 29)), progress_).rows, 3);
    // Both ends of the range count: the hire and the confirmation lie on its first day and the
    // termination on its last.
    EXPECT_EQ(rows(), (QStringList{DS("1|E1|2024-02-01"), DS("2|E2|2024-02-01"), DS("3|E1|2024-02-29")}));
}

// The range is checked before the user's earlier rows are touched, so a refused run leaves the
// last good list in place.
TEST_P(HireListingTest, ToBeforeFromIsRefusedAndNothingChanges)
{
    people();
    BuildDateList(db(), range(QDate(2024, 2, 1), QDate(2024, 2, 29)), progress_);
    try {
        BuildDateList(db(), range(QDate(2024, 3, 1), QDate(2024, 2, 29)), progress_);
        // Reached only when nothing was thrown. Without it a range that was accepted would pass
        // the test.
        ADD_FAILURE() << "a range that ends before it starts must be refused";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), DS("Invalid Date Range"));
    }
    EXPECT_EQ(rows().size(), 3);
}

TEST_P(HireListingTest, TwoUsersListingAtOnceKeepTheirOwnRows)
{
    people();
    BuildDateList(db(), range(QDate(2024, 2, 1), QDate(2024, 2, 29)), progress_);
    // The second run clears and fills rows of U2 alone. Its range is wider, yet it yields one row,
    // since U2 sees only E2, whose hire in August 2023 is still outside.
    BuildDateList(db(), range(QDate(2024, 1, 1), QDate(2024, 12, 31), DS("U2")), progress_);
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(rows(DS("U2")), QStringList{DS("2|E2|2024-02-01")});
    const report::PreparedReport u2 = HireListing(db(), range(QDate(2024, 1, 1), QDate(2024, 12, 31), DS("U2")));
    EXPECT_EQ(u2.rows.size(), 1);
    // Taken after U2's run, so it also proves that the report, like the table, picks out the rows
    // of the user it is given.
    const report::PreparedReport u1 = HireListing(db(), range(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(u1.rows.size(), 3);
}

TEST_P(HireListingTest, ACancelledRunKeepsNoPartialRows)
{
    people();
    BuildDateList(db(), range(QDate(2024, 2, 1), QDate(2024, 2, 29)), progress_);
    // Makes the run stop after it has begun, so that it is cancelled midway and not refused at the
    // start.
    ui::CountingProgress stop(1);
    EXPECT_TRUE(BuildDateList(db(), range(QDate(2023, 1, 1), QDate(2024, 12, 31)), stop).cancelled);
    // The cancelled range would also have taken in E2's hire of 1 August 2023. Exactly three rows
    // therefore means that the earlier list is back, neither emptied nor mixed with the new one.
    EXPECT_EQ(rows().size(), 3);
}

TEST_P(HireListingTest, DialogPrintsTheTitlesByDepartment)
{
    code("DEP", "D1", "FINANCE");
    code("CAT", "K1", "STAFF");
    people();
    QList<report::Document> printed;
    bool shown = false;
    OpenHireListing(contextAt(2024, 2), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormDate&>(d);
        EXPECT_EQ(form.objectName(), DS("TFormDate"));
        EXPECT_EQ(form.windowTitle(), DS("Confirm & hire Listing"));
        form.setViewer([&](const report::Document& doc) { printed << doc; });
        auto* from = child<QDateEdit>(form, "DateEdit1");
        auto* to = child<QDateEdit>(form, "DateEdit2");
        EXPECT_EQ(from->date(), QDate(2024, 2, 1));
        EXPECT_EQ(to->date(), QDate(2024, 2, 29));
        EXPECT_FALSE(child<QCheckBox>(form, "CheckBox1")->isChecked());
        child<QPushButton>(form, "BitBtn2")->click();
        // The start is still 1 February, so this end lies before it. The second click must give
        // the message, which leaves one printed document.
        to->setDate(QDate(2024, 1, 31));
        child<QPushButton>(form, "BitBtn2")->click();
        shown = true;
    });
    ASSERT_TRUE(shown);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(prompt_.anyContains(DS("Invalid Date Range")));
    const report::Document& doc = printed.first();
    EXPECT_EQ(doc.caption, DS("Employee Listing"));
    EXPECT_EQ(doc.textsOf(DS("title")).value(0), DS("EMPLOYEE CONFIRMATION,HIRE AND TERMINATION LISTING"));
    EXPECT_EQ(doc.textsOf(DS("user")).value(0), DS("USERID : U1"));
    // The departments are grouped inside each title, so D1 appears twice, under the hire and under
    // the termination of E1. D2 has no description and is printed without brackets.
    EXPECT_EQ(doc.textsOf(DS("titleGroup")),
              (QStringList{DS("Title           : HIRE DATE"), DS("Title           : CONFIRM DATE"), DS("Title           : TERMINATION DATE")}));
    EXPECT_EQ(doc.textsOf(DS("department")),
              (QStringList{DS("Department : D1 (FINANCE)"), DS("Department : D2"), DS("Department : D1 (FINANCE)")}));
    EXPECT_EQ(doc.textsOf(DS("CATEGORY")).value(0), DS("STAFF"));
    // The total counts lines, not people: E1 is in it twice.
    EXPECT_EQ(doc.textsOf(DS("total")), QStringList{DS("3")});
    EXPECT_EQ(doc.textsOf(DS("titleCount")), (QStringList{DS("1"), DS("1"), DS("1")}));
}

// ---- diem table ----

class DiemTableTest : public RemindersTest {
protected:
    // The rate is given as text and stored as Money, and a literal that can't be parsed throws
    // here, before any dialog is opened.
    void diem(const char* code, const char* descr, const char* rate)
    {
        run("INSERT INTO DIEM (CODE, DESCR, RATE) VALUES (:C, :D, :R)",
            {{DS("C"), QLatin1String(code)}, {DS("D"), QLatin1String(descr)}, {DS("R"), Money::parseOrThrow(QString::fromLatin1(rate))}});
    }
    // Sends a real key press to the widget, so the test also covers the way the form catches the
    // key.
    void press(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }
};

TEST_P(DiemTableTest, F4AsksBeforeDeletingAndANewRowIsSavedOnClosing)
{
    diem("KL", "KUALA LUMPUR", "120.50");
    diem("BKK", "BANGKOK", "95");
    bool shown = false;
    OpenDiemTable(contextAt(2024, 2), [&](QDialog& d) {
        auto& form = dynamic_cast<TFormDiem&>(d);
        EXPECT_EQ(form.windowTitle(), DS("Diem Table"));
        auto* grid = child<QTableWidget>(form, "wwDBGrid1");
        // An ASSERT inside the callback leaves only the callback. The flag then stays false and
        // the check after the dialog fails the test as a whole.
        ASSERT_EQ(grid->rowCount(), 2);
        // BKK was inserted second but comes first: the grid is sorted by code. Its rate of 95 is
        // shown with two decimals.
        EXPECT_EQ(grid->item(0, 0)->text(), DS("BKK"));
        EXPECT_EQ(grid->item(0, 2)->text(), DS("95.00"));
        grid->setCurrentCell(0, 0);
        // The answer has to be set before the key is pressed, because the question is asked and
        // answered while the key is being handled.
        prompt_.answerNo(DS("Are you sure to delete this code ?"));
        press(grid, Qt::Key_F4);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DIEM"), 2);
        prompt_.answerYes(DS("Are you sure to delete this code ?"));
        press(grid, Qt::Key_F4);
        // This was row 0, so after the deletion KL moves up and is the row the next step edits.
        EXPECT_EQ(count("SELECT COUNT(*) FROM DIEM WHERE CODE = 'BKK'"), 0);

        // A rate of three decimals is refused.
        grid->item(0, 2)->setText(DS("120.505"));
        EXPECT_TRUE(prompt_.anyContains(DS("'120.505' is not a valid floating point value")));
        // A change in a cell is saved at once, so the refusal must show in the table too: the rate
        // is neither rounded nor cut, but stays 120.50.
        EXPECT_EQ(scalar("SELECT RATE FROM DIEM WHERE CODE = 'KL'").asMoney(), Money::parseOrThrow(u"120.50"));

        // A new row typed into the grid, its editor still open at closing.
        form.appendRow();
        const int r = grid->rowCount() - 1;
        grid->item(r, 1)->setText(DS("JAKARTA"));
        grid->item(r, 2)->setText(DS("80.25"));
        grid->setCurrentCell(r, 0);
        // Opens an editor whose text is not yet in the cell. Closing the form has to commit it
        // first, or the row would be saved without its code.
        grid->editItem(grid->item(r, 0));
        auto* editor = grid->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(DS("jkt"));
        shown = true;
        d.accept();
    });
    ASSERT_TRUE(shown);
    // Typed as jkt and found as JKT: the code is stored in capitals.
    EXPECT_EQ(scalar("SELECT DESCR FROM DIEM WHERE CODE = 'JKT'").asString(), DS("JAKARTA"));
    EXPECT_EQ(scalar("SELECT RATE FROM DIEM WHERE CODE = 'JKT'").asMoney(), Money::parseOrThrow(u"80.25"));
}

TEST_P(DiemTableTest, WithoutTheWriteRightOrViewOnlyNothingChanges)
{
    diem("KL", "KUALA LUMPUR", "120.50");
    for (bool viewOnly : {false, true}) {
        if (viewOnly) {
            // Removes the N set in the first pass, so that in the second the view-only state alone
            // has to block the changes. This fixes the order of the two passes.
            run("DELETE FROM PASSTBL");
            viewOnly_ = true;
        } else {
            right("DIEM", "N");
        }
        bool shown = false;
        OpenDiemTable(contextAt(2024, 2), [&](QDialog& d) {
            auto& form = dynamic_cast<TFormDiem&>(d);
            auto* grid = child<QTableWidget>(form, "wwDBGrid1");
            EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_FALSE(form.service().mayWrite());
            grid->setCurrentCell(0, 0);
            // No answer is prepared for the question, as the key must be turned away before
            // anything is asked.
            press(grid, Qt::Key_F4);
            form.appendRow();
            EXPECT_EQ(grid->rowCount(), 1);
            // Calls the service past the locked widgets: it has to check the right itself, not
            // rely on the grid.
            EXPECT_THROW(form.service().save({0, DS("NEW"), DS("X"), Money()}), InputError);
            shown = true;
        });
        ASSERT_TRUE(shown) << viewOnly;
        EXPECT_EQ(count("SELECT COUNT(*) FROM DIEM"), 1) << viewOnly;
        EXPECT_TRUE(prompt_.anyContains(DS("Sorry, Access Denied!"))) << viewOnly;
        // Otherwise the denial of the first pass would satisfy the check in the second.
        prompt_.clear();
    }
}

// Cases written with TEST_P run only when their suite is given its parameters, so a new fixture in
// this file needs a line of its own here.
VELTO_DB_TEST_SUITE(QuickSearchTest);
VELTO_DB_TEST_SUITE(HireListingTest);
VELTO_DB_TEST_SUITE(DiemTableTest);

} // namespace
} // namespace velto::test
