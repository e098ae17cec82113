// The query editor, the ad-hoc list form and the calendar through their
// widgets, offscreen, on both engines.

#include "common/session/session.h"
#include "employee/forms/TFormApproval.h"
#include "employee/query/forms/TFormACQuery.h"
#include "employee/query/forms/TFormCalendar.h"
#include "employee/query/forms/TFormQuery.h"
#include "employee/query/forms/TFormQueryOp.h"

#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "query_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using employee::TFormQuery;

// Gives the first visible top-level widget of the class, or null. Hidden ones are passed over,
// because a dialog exists as a top-level widget before exec() shows it.
template <class T> T* shownTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Runs the action once a modal window of the class is shown.
template <class T> void whenShown(std::function<void(T*)> action, int triesLeft = 500)
{
    // Each shot looks once and, if no window is up, arms another with one try fewer: 501 looks at
    // the default, some five seconds, and then it stops silently. Arm it before the call that
    // opens the dialog, since that call blocks and only the dialog's own event loop lets the timer
    // fire. The action is captured by value because the caller's lambda is gone by then.
    QTimer::singleShot(10, [action, triesLeft] {
        if (T* t = shownTopLevel<T>())
            action(t);
        else if (triesLeft > 0)
            whenShown<T>(action, triesLeft - 1);
    });
}

class QueryFormsTest : public QueryCompanyTest {
protected:
    void typeCode(TFormQuery& f, const QString& code)
    {
        f.CodeBox->lineEdit()->setText(code);
        // setText() does not emit editingFinished; Qt sends it on Return or loss of focus, so it
        // is raised by hand to make the form take the code.
        emit f.CodeBox->lineEdit()->editingFinished();
    }
    void setCell(TFormQuery& f, int row, int col, const QString& text)
    {
        // The cell is made current first, as it would be for a typing user. The row must already
        // exist with its items filled in, because item() returns null for an empty cell; setting
        // the text then raises the grid's change signal.
        f.Grid->setCurrentCell(row, col);
        f.Grid->item(row, col)->setText(text);
    }
    // Looks the heading up in column 1, so that tests do not depend on the order of the list; -1
    // if it is absent.
    int fieldListRow(TFormQuery& f, const char* heading)
    {
        for (int r = 0; r < f.FieldList->rowCount(); ++r)
            if (f.FieldList->item(r, 1)->text() == QLatin1String(heading))
                return r;
        return -1;
    }
    // gtest builds a new fixture object for each test, so scripted answers and recorded texts
    // never carry over to the next one.
    ui::ScriptedPrompt prompt;
};

TEST_P(QueryFormsTest, AQueryIsMadeSavedCopiedPreviewedAndUsed)
{
    TFormQuery form(db(), context(), prompt, {employee::QueryTables::Named, {}, q("ACME PTE LTD"), {}});
    EXPECT_EQ(form.windowTitle(), q("Query Generator"));
    EXPECT_FALSE(form.Grid->isEnabled());
    form.BtnNew->click();
    EXPECT_TRUE(form.Grid->isEnabled());
    EXPECT_FALSE(form.BtnNew->isEnabled());
    EXPECT_TRUE(form.Exclusive->isChecked());
    // The code is typed in small letters and stored as FIN. The header row is expected at once,
    // before any save.
    typeCode(form, q("fin"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT USERID FROM QUERYHD WHERE CODE = 'FIN'")).asString(), q("U1"));

    // A double-click on a field starts the first row; the cells give the rest.
    emit form.FieldList->cellDoubleClicked(fieldListRow(form, "DEPARTMENT"), 1);
    ASSERT_EQ(form.Grid->rowCount(), 1);
    EXPECT_EQ(form.Grid->item(0, TFormQuery::ColDescription)->text(), q("DEPARTMENT"));
    setCell(form, 0, TFormQuery::ColOp, q("="));
    setCell(form, 0, TFormQuery::ColValue, q("FIN"));
    // A relation on the last row appends the row it joins.
    setCell(form, 0, TFormQuery::ColRelation, q("and"));
    ASSERT_EQ(form.Grid->rowCount(), 2);
    // Field number 1 is SEX in the fixture's dictionary, and the form fills in the description
    // from the number.
    setCell(form, 1, TFormQuery::ColNo, q("1"));
    EXPECT_EQ(form.Grid->item(1, TFormQuery::ColDescription)->text(), q("SEX"));
    setCell(form, 1, TFormQuery::ColOp, q("<>"));
    setCell(form, 1, TFormQuery::ColValue, q("M"));
    form.Description->setText(q("Finance ladies"));
    form.Shared->setChecked(true);
    // The prompt's texts are added to the failure message, so a refused save shows what the form
    // told the user.
    EXPECT_TRUE(form.BtnSaveClick()) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT DESCRIPTION FROM QUERYHD WHERE CODE = 'FIN'")).asString(), q("Finance ladies"));
    // QString() compares equal to both null and empty text, so either stored form passes for a
    // shared query.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT [OPTION] FROM QUERYHD WHERE CODE = 'FIN'")).asString(), QString());
    // Typed as "and", the relation is stored in capitals. Only the first of the two rows carries
    // one.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM QUERY WHERE CODE = 'FIN' AND RELATION = 'AND'")).asInt(), 1);

    // Ten letters go in and eight come out in capitals, ABCDEFGH, with both rows copied. The
    // answer is scripted beforehand because the form asks during the call.
    prompt.answerText(q("abcdefghij"), q("Query Code"));
    form.BtnSaveAsClick();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM QUERY WHERE CODE = 'ABCDEFGH'")).asInt(), 2);
    EXPECT_EQ(form.CodeBox->currentText(), q("FIN"));

    report::Document shown;
    // The viewer receives the finished document in place of a window. It writes to a local by
    // reference, so that local has to outlive every preview.
    form.setListingViewer([&](const report::Document& d) { shown = d; });
    EXPECT_TRUE(form.BtnPreviewClick()) << prompt.texts().join(q("|")).toStdString();
    EXPECT_TRUE(form.BtnPreview->isEnabled());
    EXPECT_EQ(shown.caption, q("Query Report"));
    EXPECT_EQ(shown.textsOf(q("title")), QStringList{q("Query Listing : Finance ladies")});
    // E1 and E3 are both of FIN, so the SEX row has to separate them; E9 is of FIN too but is not
    // visible to U1.
    EXPECT_EQ(shown.textsOf(q("EMP_NO")), QStringList{q("E1")});   // Ann, of finance, not a man
    EXPECT_EQ(shown.textsOf(q("total")), QStringList{q("1")});
    EXPECT_EQ(shown.textsOf(q("page")), QStringList{q("Page 1 of 1")});

    // Closing offers the query; "Use Query" leaves it for the session.
    whenShown<employee::TFormQueryOp>([](employee::TFormQueryOp* op) {
        op->UseQuery->setChecked(true);
        op->findChild<QPushButton*>(q("BitBtn1"))->click();
    });
    // The click does not return until the action armed above has pressed the dialog's button.
    form.BtnClose->click();
    ASSERT_TRUE(form.activation());
    EXPECT_EQ(form.activation()->code, q("FIN"));
    EXPECT_EQ(form.activation()->statusText, q("Query: FIN"));
    // Runs the handed-over condition on its own, outside the form, and must find the same employee
    // as the listing did.
    EXPECT_EQ(selected(form.activation()->condition), QStringList{q("E1")});
}

TEST_P(QueryFormsTest, ATrailingRelationKeepsTheWindowOpenAndKeepCurrentLeavesNothing)
{
    TFormQuery form(db(), context(), prompt);
    form.BtnNew->click();
    typeCode(form, q("TAIL"));
    emit form.FieldList->cellDoubleClicked(fieldListRow(form, "SEX"), 1);
    setCell(form, 0, TFormQuery::ColOp, q("="));
    setCell(form, 0, TFormQuery::ColValue, q("F"));
    form.Grid->item(0, TFormQuery::ColRelation)->setText(q("OR"));
    // Saved, but the test says why it does not run.
    EXPECT_FALSE(form.BtnSaveClick());
    EXPECT_TRUE(prompt.anyContains(q("Invalid Query String Found !")));
    // The appended blank row is removed by the test.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM QUERY WHERE CODE = 'TAIL'")).asInt(), 1);
    // A form that was never shown is not visible anyway, so it is shown first to give the check
    // after the click a meaning.
    form.show();
    form.BtnClose->click();
    EXPECT_TRUE(form.isVisible());

    // Without the trailing relation the query is valid again, but the change is unsaved, so
    // closing first asks whether to save and then offers the query.
    form.Grid->item(0, TFormQuery::ColRelation)->setText(QString());
    prompt.answerYes(q("Do you want Save Query ?"));
    whenShown<employee::TFormQueryOp>([](employee::TFormQueryOp* op) {
        op->KeepCurrent->setChecked(true);
        op->findChild<QPushButton*>(q("BitBtn1"))->click();
    });
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.activation());
    // The relation is blank in the table now, which shows that the answer on closing really stored
    // the change.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT RELATION FROM QUERY WHERE CODE = 'TAIL'")).asString(), QString());
}

TEST_P(QueryFormsTest, DeleteAsksAndTheReservedCodeIsRefused)
{
    employee::QueryDefinitions s(db(), context());
    makeQuery(s, q("OLD"), {row(1, "=", q("F"))});
    TFormQuery form(db(), context(), prompt);
    form.BtnNew->click();
    typeCode(form, q("AD-HOC"));
    EXPECT_TRUE(prompt.wasShown(q("AD-HOC is the reserved code, please use other code to create the query.")));
    // A null scalar means that no row came back: the refused code left no header behind.
    EXPECT_TRUE(db::Query::scalar(db(), q("SELECT CODE FROM QUERYHD WHERE CODE = 'AD-HOC'")).isNull());
    form.BtnCancelClick();

    // An empty code box deletes nothing and asks nothing.
    form.BtnDeleteClick();
    form.CodeBox->setEditText(q("OLD"));
    // The same deletion is tried twice, first answered no and then yes, so the header must survive
    // the first and its rows must go with the second.
    prompt.answerNo(q("OLD"));
    form.BtnDeleteClick();
    EXPECT_TRUE(s.header(q("OLD")));
    prompt.answerYes(q("OLD"));
    form.BtnDeleteClick();
    EXPECT_FALSE(s.header(q("OLD")));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM QUERY WHERE CODE = 'OLD'")).asInt(), 0);

    // Another user's shared query is listed but cannot be changed by him.
    makeQuery(s, q("SHARED"), {row(1, "=", q("F"))});
    s.saveQuery(q("SHARED"), q("x"), false);
    TFormQuery other(db(), context(q("U2")), prompt);
    QStringList listed;
    for (int i = 0; i < other.CodeBox->count(); ++i)
        listed << other.CodeBox->itemText(i);
    EXPECT_TRUE(listed.contains(q("SHARED")));
    // Qt emits activated only for a choice made by the user, not for a change of index in code, so
    // the signal is raised by hand.
    emit other.CodeBox->activated(int(listed.indexOf(q("SHARED"))));
    EXPECT_FALSE(other.Grid->isEnabled());
    // The question is answered yes, so what keeps the query is the ownership rule and not the
    // user's reply.
    prompt.answerYes(q("SHARED"));
    other.BtnDeleteClick();
    EXPECT_TRUE(prompt.anyContains(q("only its owner may change or delete it")));
    EXPECT_TRUE(s.header(q("SHARED")));
}

TEST_P(QueryFormsTest, ProfileModeKeepsTheUsersRows)
{
    employee::QueryFormOptions o;
    o.tables = employee::QueryTables::Profile;
    // U1 is signed in but edits the profile of U2. The rows are therefore stored under the code
    // U2, while the code box shows the fixed name QUERY, which also becomes the description.
    o.profileUserId = q("U2");
    TFormQuery form(db(), context(), prompt, o);
    // isVisibleTo() tells whether a button would appear once the form is shown; isVisible() would
    // be false for every button at this point.
    EXPECT_FALSE(form.BtnNew->isVisibleTo(&form));
    EXPECT_FALSE(form.BtnDelete->isVisibleTo(&form));
    EXPECT_FALSE(form.BtnSaveAs->isVisibleTo(&form));
    EXPECT_EQ(form.CodeBox->currentText(), q("QUERY"));
    EXPECT_FALSE(form.CodeBox->isEnabled());
    EXPECT_TRUE(form.Grid->isEnabled());
    emit form.FieldList->cellDoubleClicked(fieldListRow(form, "DEPARTMENT"), 1);
    setCell(form, 0, TFormQuery::ColOp, q("="));
    setCell(form, 0, TFormQuery::ColValue, q("HR"));
    EXPECT_TRUE(form.BtnSaveClick()) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT VALUE FROM PQUERY WHERE CODE = 'U2'")).asString(), q("HR"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT DESCRIPTION FROM PQUERYHD WHERE CODE = 'U2'")).asString(), q("QUERY"));
    form.show();
    form.close();   // no "Use Query" in profile mode
    EXPECT_FALSE(form.activation());
}

TEST_P(QueryFormsTest, TheAdhocFormPicksKeepsAndReadsBack)
{
    employee::TFormACQuery form(db(), employee::AdhocListContext{q("U1"), q("2024"), {}}, prompt);
    EXPECT_EQ(form.windowTitle(), q("Adhoc Query"));
    EXPECT_EQ(form.QueryField->currentText(), q("Employee#"));
    // Four rows are the employees U1 may see; E9 is not among them.
    ASSERT_EQ(form.List->rowCount(), 4);
    EXPECT_FALSE(form.UseQueryClick());   // nothing ticked: nothing happens
    // Rows 0 and 2 are E1 and E3. The second selection must leave the first tick standing, as the
    // condition below needs both.
    form.List->selectRow(0);
    form.List->selectRow(2);
    EXPECT_EQ(form.List->item(2, 2)->text(), q("T"));
    form.ApplyExclusion->setChecked(true);
    EXPECT_TRUE(form.UseQueryClick());
    // The tag tells the two uses apart: 99 here, where the pick is also kept in ADHOC, and 0 for
    // the CFG form further down, which writes nothing.
    EXPECT_EQ(form.tag(), 99);
    // The text is compared exactly, double space included. With the exclusion ticked, naming E1
    // and E3 leaves E2 and E4.
    EXPECT_EQ(form.pick().condition, q("and not  EMPLOYEE.EMP_NO in ('E1','E3')"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT MEMO FROM ADHOC WHERE USERID = 'U1'")).asString(), form.pick().condition);
    EXPECT_EQ(selected(form.pick().filter), (QStringList{q("E2"), q("E4")}));

    // The approval-flow use only reads the pick back.
    employee::TFormACQuery cfg(db(), employee::AdhocListContext{q("U2"), q("2024"), {}}, prompt, q("CFG"));
    cfg.QueryField->setCurrentIndex(cfg.QueryField->findText(q("Department")));
    ASSERT_EQ(cfg.List->rowCount(), 0);   // no department codes in this company
    cfg.QueryField->setCurrentIndex(cfg.QueryField->findText(q("Name")));
    ASSERT_EQ(cfg.List->item(0, 0)->text(), q("Ann"));
    cfg.List->selectRow(0);
    EXPECT_TRUE(cfg.UseQueryClick());
    EXPECT_EQ(cfg.tag(), 0);
    // The list shows names here, yet the condition is still built on employee numbers: Ann becomes
    // E1.
    EXPECT_EQ(cfg.pick().condition, q("and  EMPLOYEE.emp_no in ('E1')"));
    EXPECT_TRUE(db::Query::scalar(db(), q("SELECT MEMO FROM ADHOC WHERE USERID = 'U2'")).isNull());
}

TEST_P(QueryFormsTest, TheCalendarPicksOnlyADoubleClickedDay)
{
    if (isPg())
        GTEST_SKIP() << "the calendar reads no database";
    employee::TFormCalendar calendar;
    EXPECT_EQ(calendar.windowTitle(), q("Calendar"));
    EXPECT_EQ(calendar.date(), QDate::currentDate());
    whenShown<employee::TFormCalendar>([](employee::TFormCalendar* c) {
        // Turning the page and then rejecting must not count as a pick.
        c->Calendar1->showNextMonth();
        c->reject();
    });
    calendar.exec();
    EXPECT_FALSE(calendar.picked());
    whenShown<employee::TFormCalendar>([](employee::TFormCalendar* c) {
        // Selecting the day alone does not close the dialog. activated is what Qt sends on a
        // double-click or Enter, and exec() returns only because the form reacts to it.
        c->Calendar1->setSelectedDate(QDate(2024, 3, 15));
        emit c->Calendar1->activated(QDate(2024, 3, 15));
    });
    calendar.exec();
    EXPECT_TRUE(calendar.picked());
    EXPECT_EQ(calendar.date(), QDate(2024, 3, 15));
}

TEST_P(QueryFormsTest, TheGlobalApprovalFlowListsTheEmployeesOfAnAdhocPick)
{
    common::Session session;
    session.Db = &db();
    session.UserId = q("U1");
    session.setPeriod(q("202406"));
    employee::TFormGlobalApprovalFlow form(session, db(), prompt, {});
    // Closed without a pick: nothing is listed.
    whenShown<employee::TFormACQuery>([](employee::TFormACQuery* a) { a->CloseButton->click(); });
    EXPECT_FALSE(form.selectQuery());
    EXPECT_EQ(form.Employees->rowCount(), 0);
    EXPECT_FALSE(form.ConfirmButton->isEnabled());

    whenShown<employee::TFormACQuery>([](employee::TFormACQuery* a) {
        // Rows 1 and 3 are E2 and E4, the two employees listed afterwards.
        a->List->selectRow(1);
        a->List->selectRow(3);
        a->UseQuery->click();
    });
    EXPECT_TRUE(form.selectQuery());
    // Stops the test on a wrong count, because item() would return null for a missing row and be
    // dereferenced below.
    ASSERT_EQ(form.Employees->rowCount(), 2);
    EXPECT_EQ(form.Employees->item(0, 0)->text(), q("E2"));
    EXPECT_EQ(form.Employees->item(1, 0)->text(), q("E4"));
    EXPECT_TRUE(form.ConfirmButton->isEnabled());
    // The pick is the session's query now; the user's kept list is not touched.
    EXPECT_EQ(session.QueryCode, q("AD-HOC"));
    EXPECT_EQ(selected(session.EmployeeFilter), (QStringList{q("E2"), q("E4")}));
    EXPECT_TRUE(db::Query::scalar(db(), q("SELECT MEMO FROM ADHOC WHERE USERID = 'U1'")).isNull());
}

TEST_P(QueryFormsTest, EveryPageOfALongListingCountsThePages)
{
    if (isPg())
        GTEST_SKIP() << "the listing is laid out from rows in memory";
    QList<employee::QueryListedEmployee> many;
    for (int i = 1; i <= 150; ++i) {
        employee::QueryListedEmployee e;
        // Padded to three digits, so 7 becomes E007.
        e.empNo = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
        e.empName = QStringLiteral("Name %1").arg(i);
        e.hiredDate = QDate(2020, 1, 2);
        many << e;
    }
    // Day and month differ in 2 January 2020, so swapping them in the format would show up as
    // 01/02/2020.
    const report::Document doc = report::layout(employee::QueryListingReport(many, q("ACME"), q("Query Listing : all"), q("dd/mm/yyyy")));
    // The loop below proves the page count only if the 150 rows really spill over one page.
    ASSERT_GT(doc.pageCount(), 1);
    for (int p = 0; p < doc.pageCount(); ++p)
        EXPECT_EQ(doc.pages[p].textsOf(q("page")), QStringList{QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())});
    // A single entry for the whole document: the total is not repeated on each page.
    EXPECT_EQ(doc.textsOf(q("total")), QStringList{q("150")});
    EXPECT_EQ(doc.textsOf(q("HIRED_DATE")).first(), q("02/01/2020"));
    EXPECT_EQ(doc.page.paper, report::Paper::Letter);
}

// TEST_P bodies run only once their suite is instantiated with parameters.
VELTO_DB_TEST_SUITE(QueryFormsTest);

} // namespace
} // namespace velto::test
