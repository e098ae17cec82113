/*
 * Drives the employee form through its widgets as a user would, against tables filled afresh for
 * the test, and checks what the widgets show, what the prompt was asked and what the tables hold
 * afterwards. The fixture keeps the context, the scripted prompt, the calendar source and the
 * command hooks, and openForm hands them to the form. Order matters: tests set user, rights,
 * period and rows before opening the form, and queue an answer on the prompt before the action
 * that raises the question. Hooks and probe pages record the calls the form makes to the outside.
 * Some tests need no form and check plain functions such as the year filter, the copy rules and
 * the service texts.
 */
#include "employee/forms/EmpBankPage.h"
#include "employee/forms/EmpCareerPage.h"
#include "employee/forms/TFormActivate.h"
#include "employee/forms/TFormCheckBank.h"
#include "employee/forms/TFormEmployee.h"
#include "employee/forms/EmpTransferPage.h"
#include <QTableWidget>
#include "common/forms/TFormPassword2.h"
#include "common/session/settings_file.h"
#include "employee/forms/EmployeeFreeFieldPage.h"
#include "employee/forms/EmployeeUpdatePage.h"
#include "employee/forms/employee_fields.h"
#include "employee/employee_form_service.h"
#include "employee/employee_page_data.h"
#include "employee/employee_reactivation.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "platform/db/query.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <QTimer>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace velto;
using namespace velto::employee;

namespace {

// The parse result is dereferenced without a test, so pass well-formed amounts such as "100.10".
// Text keeps the cents exact, where a double literal cannot hold 0.10 exactly.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Weekdays full, Saturday half, Sunday off; a pattern for "STD" only.
class WeekdayCalendar : public PayGroupCalendarSource {
public:
    // The year is ignored, so "STD" has the same pattern in whichever year is asked. Any other pay
    // group gets nullopt, which means no pattern rather than an empty one.
    std::optional<WeekPattern> weekPattern(const QString& payGroup, int) override
    {
        if (payGroup != QLatin1String("STD"))
            return std::nullopt;
        WeekPattern p;
        // The keys join day and week number: "SAT" in week "2" becomes "SAT_2" with code H, while
        // "SUN_1" gets O and "MON_1" gets F. Both weeks come out alike, fourteen keys in all.
        for (const char* w : {"1", "2"})
            for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"})
                p.days[QStringLiteral("%1_%2").arg(QLatin1String(d), QLatin1String(w))] =
                    QLatin1String(d) == QLatin1String("SAT") ? "H" : QLatin1String(d) == QLatin1String("SUN") ? "O" : "F";
        // Five full days and a half Saturday: 5 + 0.5. Change it together with the codes above.
        p.dayWorkPerWeek = 5.5;
        return p;
    }
    // Lists the days from the first of firstMonth to 31 December and works the codes out from the
    // weekday, without reading the pattern it is given. The weekday rule here therefore has to
    // stay in step with weekPattern. For 2024 from month 1 it gives 366 entries, from month 5 it
    // gives 245; tests that count EMP_CLD rows rely on this.
    QList<std::pair<QDate, QString>> dayCodes(const QString&, int year, int firstMonth, const WeekPattern&) override
    {
        QList<std::pair<QDate, QString>> out;
        // The loop ends when adding a day to 31 December changes the year. Qt counts weekdays from
        // 1 for Monday to 7 for Sunday, so 6 is the half Saturday.
        for (QDate d(year, firstMonth, 1); d.year() == year; d = d.addDays(1))
            out.append({d, d.dayOfWeek() == 7 ? "O" : d.dayOfWeek() == 6 ? "H" : "F"});
        return out;
    }
    // No holidays at all, so the day counts the tests expect need no allowance for them.
    QList<QDate> holidays(int, const QString&) override { return {}; }
};

// The code set-up as the user answers it: the code is stored (Added), the
// form is closed without it (NotAdded), or the right is missing (Denied).
class RecordingHooks : public EmployeeCommandHooks {
public:
    // Not owned. SetUp points it at the test's database before any form is opened; addMissingCode
    // dereferences it when the answer is Added.
    db::Database* db = nullptr;
    // Notes the call first, whatever the answer, so a test can count the offers even when nothing
    // is added. With Added it writes the CODE row before returning, so the code is in the table
    // when the form carries on; for "NEWD" the description is "Added NEWD", which the test then
    // looks for on the form.
    CodeSetupResult addMissingCode(const QString& category, const QString& title, const QString& code, QWidget*) override
    {
        calls << QStringList{category, title, code};
        if (answer == CodeSetupResult::Added)
            db::Query::run(*db, "INSERT INTO CODE (CODE, CATEGORY, [DESC]) VALUES (:C, :K, :D)",
                           {{"C", code}, {"K", category}, {"D", QStringLiteral("Added ") + code}});
        return answer;
    }
    void replaceSupervisor(QWidget*) override {}
    void editApprovalFlow(const QString& empNo, QWidget*) override { approvalFlows << empNo; }
    void callModule(const QString&, const QString&, QWidget*) override {}
    // Kept as one string, command and employee number with a colon between, for example
    // "LeaveRecord2:E1".
    void runMainCommand(const QString& name, const QString& empNo) override { mainCommands << name + ":" + empNo; }
    // Nothing is available until a test fills the list, so by default the form is told that every
    // main command is missing.
    bool mainCommandAvailable(const QString& name) override { return available.contains(name); }
    QStringList mainCommands;
    QStringList available;
    QStringList approvalFlows;

    // Stays in force until a test changes it, so set it before typing the code it is meant for.
    CodeSetupResult answer = CodeSetupResult::Added;
    // One entry per offer, as category, title and typed code. An empty list proves that no set-up
    // was offered.
    QList<QStringList> calls;
};

// A page on the allowance tab that stands for the allowance grid: it
// keeps the frame's wage mask as the grid would.
class AllowanceGridProbe : public EmployeePage {
public:
    explicit AllowanceGridProbe(EmployeePageHost& host) : EmployeePage(host) { setObjectName("AllowanceGridProbe"); }
    QString tabName() const override { return QStringLiteral("TabSheet7"); }
    // The flag is the opposite of the mask: a masked wage detaches the grid. Because it starts as
    // attached, reading false proves that the form really called this page with the mask on.
    void applyWageMask(bool masked) override { gridAttached = !masked; }
    bool gridAttached = true;
};

// Tests hold their forms in local pointers, so a form is destroyed before the calendar and the
// hooks whose addresses openForm gave it. Keep these objects as members; a local declared after
// the form would die too early.
class EmployeeFormTest : public velto::test::DbTest {
protected:
    // Builds the state every test starts from: the user CLERK with no wage hiding, May 2024 as the
    // period, two departments, the parameters of 2024 and the pay group STD. The base class goes
    // first because db() is used from here on, and the modules register their tables before
    // createTables names them.
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        payengine::registerTables();
        shell::registerTables();
        createTables({"EMPLOYEE", "EMPLOYMT", "EMPMISC", "EMPMISC3", "EMPSERV", "EMP_OTH", "EMP_PROS", "EMP_ALW",
                      "EMP_BNK", "OTH_EMP_BNK", "EMP_CLD", "COSTCTR", "INTPASS", "PASSSAVE", "SETUP", "EMAIL_PASS",
                      "USERAUDIT", "AUDITDET", "AUDITDTL", "CODE", "CUSTOM", "PASSTBL", "PAYPARA1", "PGRP_HDR", "PGRP_TRX",
                      "LEAVESET", "RTABLE", "TRANSFER"});
        hooks.db = &db();
        ctx.user.userId = "CLERK";
        ctx.user.hideWage = "N";
        // Many expected values follow from May 2024: the ages, the career row in force, the year
        // of the calendar and the list of leavers. Moving this period means recomputing them.
        setPeriod("202405");
        ctx.formState = "NORMAL";
        code("DEP", "D1", "Finance");
        code("DEP", "D2", "Sales");
        // These two rows carry the year of the period set above. A new record takes formula A,
        // formula B and the 2080 hours from the STD row, which the new-employee test checks.
        db::Query::run(db(), "INSERT INTO PAYPARA1 (YEAR, RETIRE_AGE, PROBATION_PRD) VALUES ('2024', 63, 3)");
        db::Query::run(db(), "INSERT INTO PGRP_HDR (PAY_GROUP, YEAR, DAILR_RATE_FORMULA, NPL_FORMULA, OT_FORMULA, "
                             "DAY_WORKPERWEEK, HOUR_WORKPERYEAR) VALUES ('STD', 2024, 'A', 'B', '4', 5, 2080)");
    }

    // Takes year and month as six digits: "202405" gives the year text "2024" and the month number
    // 5. The three fields are set together so that they cannot disagree.
    void setPeriod(const QString& p)
    {
        ctx.period.editPeriod = p;
        ctx.period.periodYear = p.left(4);
        ctx.period.periodMonth = p.mid(4, 2).toInt();
    }

    void code(const char* category, const char* code, const char* desc)
    {
        db::Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC]) VALUES (:C, :K, :D)",
                       {{"C", code}, {"K", category}, {"D", desc}});
    }

    // An employee the user sees, with extra EMPLOYEE values.
    void addEmployee(const QString& no, const QString& name, const QList<std::pair<QString, db::Value>>& values = {})
    {
        // The column names and the values are two lists in step: the same index means the same
        // column, so PAY_GROUP is at 2 in both. Add a default to both lists at the same place, or
        // later values land in the wrong columns.
        QStringList cols{"EMP_NO", "EMP_NAME", "PAY_GROUP", "BANK_ID", "DAYRATE_FMLR_CODE", "NPLRATE_FMLR_CODE", "PAY_TYPE",
                         "DEPARTMENT_CODE", "HIDE_WAGE"};
        QList<std::pair<QString, db::Value>> params{{"EMP_NO", no},   {"EMP_NAME", name}, {"PAY_GROUP", "STD"},
                                                    {"BANK_ID", "CASH"}, {"DAYRATE_FMLR_CODE", "A"},
                                                    {"NPLRATE_FMLR_CODE", "B"}, {"PAY_TYPE", "SN"},
                                                    {"DEPARTMENT_CODE", "D1"}, {"HIDE_WAGE", "F"}};
        for (const auto& [c, v] : values) {
            // A value for a default column replaces the default in place; another column is
            // appended to both lists. Appending without this check would name a column twice in
            // the INSERT. With DEPARTMENT_CODE given as D2, index 7 changes and the lists keep
            // their length.
            const int i = cols.indexOf(c);
            if (i >= 0) {
                params[i].second = v;
            } else {
                cols << c;
                params.append({c, v});
            }
        }
        QStringList marks;
        for (const QString& c : cols)
            marks << ":" + c;
        // The column names go into the SQL text and again as parameter names, as in
        // "(EMP_NO,EMP_NAME) VALUES (:EMP_NO,:EMP_NAME)", while the values are bound. The names
        // must therefore be valid both as columns and as markers.
        db::Query insert(db(), QStringLiteral("INSERT INTO EMPLOYEE (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')));
        for (const auto& [c, v] : params)
            insert.bind(c, v);
        insert.exec();
        // Gives the employee to the user set at this moment. A test that works as another user
        // must change userId before calling this, or change EMPSERV afterwards, as the maintenance
        // tests do.
        db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)", {{"E", no}, {"U", ctx.user.userId}});
        // The employment and free-field rows exist from the start, so tests can read and edit
        // details such as UNIT or CHAR1 of a stored employee.
        db::Query::run(db(), "INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)", {{"E", no}});
        db::Query::run(db(), "INSERT INTO EMPMISC (EMP_NO) VALUES (:E)", {{"E", no}});
    }

    // Writes one career row whose new salary and gross wage are both old salary plus increment,
    // through the one parameter :N: 4321.05 + 100.10 gives 4421.15. The date is ISO text.
    // PROGRESSION_DATE is left empty, so a test that saves the row through the career page has to
    // fill it first. No employee needs to exist.
    void careerRow(const QString& no, const char* effective, const char* oldSalary, const char* increment)
    {
        const Money o = money(oldSalary), i = money(increment);
        db::Query::run(db(), "INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, OLD_SALARY, INCREMENT_AMT, NEW_SALARY, "
                             "GROSS_WAGE) VALUES (:E, :D, :O, :I, :N, :N)",
                       {{"E", no}, {"D", QDate::fromString(effective, Qt::ISODate)}, {"O", o}, {"I", i}, {"N", o + i}});
    }

    // The sex and date of birth a new employee needs, chosen and typed on
    // the first page as the user does.
    void enterSexAndBirthDate(TFormEmployee& form, const char* sexShown = "Female", const char* dob = "09/07/1991")
    {
        // The ASSERT lines here end this helper and not the test that called it, so after a
        // failure in here the test still goes on.
        auto* sex = form.findChild<QComboBox*>("wwDBComboBox5");
        ASSERT_NE(sex, nullptr);
        const int i = sex->findText(QLatin1String(sexShown));
        ASSERT_GE(i, 0);
        sex->setCurrentIndex(i);
        // Setting the index in code does not send activated, which Qt keeps for a choice made by
        // the user. Without this line the form would not hear of the choice.
        emit sex->activated(i);
        auto* date = form.findChild<QDateEdit*>("DBDateDOB");
        ASSERT_NE(date, nullptr);
        date->setFocus();
        QTest::keyClicks(date, QLatin1String(dob));
        // The focus-out event is sent by hand so that the typed date is taken over as when the
        // user leaves the field. The default text is read day first and gives 9 July 1991.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(date, &out);
    }

    // Refuses both writing and deleting for the menu. A menu without a row counts as allowed, so
    // tests give rights back by deleting from PASSTBL. Call it before opening the form that should
    // feel the refusal.
    void denyWrite(const char* menu)
    {
        db::Query::run(db(), "INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, MENU, WRITE_MODE, DELETE_MODE) "
                             "VALUES (:U, 'EMP', :N, :M, 'N', 'N')",
                       {{"U", ctx.user.userId}, {"N", ++passRows_}, {"M", menu}});
    }

    // Mode 1 is the whole record; the other modes used in these tests show a single page. The form
    // is really shown, because the tests send keys and focus to its widgets and ask whether it is
    // still visible after a command. Tests that need a page of their own append its factory to the
    // standard list.
    std::unique_ptr<TFormEmployee> openForm(int mode, QList<EmployeePageFactory> pages = StandardEmployeePages())
    {
        auto form = std::make_unique<TFormEmployee>(db(), prompt, ctx, mode, pages, &calendar, &hooks);
        form->show();
        return form;
    }

    // The statement must name its one parameter :E; it may use it twice, as the queries for the
    // master bank account do. Only the first value of the first row comes back.
    db::Value stored(const char* sql, const QString& no) { return db::Query::scalar(db(), sql, {{"E", no}}); }

    // A missing widget is reported by name and null is returned. It uses ADD_FAILURE because the
    // fatal ASSERT macros cannot be used in a function that returns a value.
    template <class W> W* child(QWidget& form, const char* name)
    {
        W* w = form.findChild<W*>(QLatin1String(name));
        if (!w) {
            ADD_FAILURE() << "no widget " << name;
        }
        return w;
    }

    // Types into a code lookup and leaves it, as the user does.
    void typeCode(QWidget& form, const char* lookup, const QString& text)
    {
        // Plays a whole visit to the lookup: enter, replace the text, leave. The focus-in event
        // has to come before typing, since a refused code goes back to the one held on entry.
        // Selecting everything makes the keys replace the old code instead of adding to it, and
        // editingFinished stands for leaving the field.
        auto* box = child<ui::LookupBox>(form, lookup);
        QComboBox* combo = box->comboBox();
        combo->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(combo, &focusIn);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
        emit combo->lineEdit()->editingFinished();
    }

    EmployeeFormContext ctx;
    ui::ScriptedPrompt prompt;
    WeekdayCalendar calendar;
    RecordingHooks hooks;
    // Numbers the PASSTBL rows, so that several refusals in one test get different ITEMNO values.
    int passRows_ = 0;
};

// Names the visible tabs in tab order. Each tab holds a scroll area and the page sits inside it,
// so the name has to be read from the inner widget; a tab without a scroll area would break the
// cast here and in the helpers like it.
QStringList visibleTabs(TFormEmployee& form)
{
    QStringList out;
    QTabWidget* tabs = form.pageControl();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << qobject_cast<QScrollArea*>(tabs->widget(i))->widget()->objectName();
    return out;
}

// Answers false for a name that has no tab as well as for a disabled tab, so false alone does not
// prove that the tab exists.
bool tabEnabled(TFormEmployee& form, const QString& name)
{
    QTabWidget* tabs = form.pageControl();
    for (int i = 0; i < tabs->count(); ++i)
        if (qobject_cast<QScrollArea*>(tabs->widget(i))->widget()->objectName() == name)
            return tabs->isTabEnabled(i);
    return false;
}

} // namespace

// ---- modes and rights ----------------------------------------------------------

TEST_P(EmployeeFormTest, PageModeShowsOnlyItsPageEnabledByTheRight)
{
    // One employee is enough here, as the cases differ in mode and right. TabSheet3 comes twice,
    // with and without its right, to show that a refused page stays visible and is merely
    // disabled.
    addEmployee("E1", "Alice");
    struct Case {
        int mode;
        const char* tab;
        const char* deniedMenu;   // nullptr: the right is held
        bool enabled;
    };
    const Case cases[] = {
        {3, "TabSheet3", "EmployeeBankDetails1", false},
        {3, "TabSheet3", nullptr, true},
        {8, "TabSheet8", "EmpsContact1", false},
        {11, "Employment", nullptr, true},
        // The allowance page's own mode asks no right.
        {7, "TabSheet7", "EmpsAllwDeduct1", true},
    };
    for (const Case& c : cases) {
        // Clears the refusal of the case before, so that a case sees no right denied but its own.
        db::Query::run(db(), "DELETE FROM PASSTBL");
        if (c.deniedMenu)
            denyWrite(c.deniedMenu);
        auto form = openForm(c.mode);
        SCOPED_TRACE(c.tab);
        EXPECT_EQ(visibleTabs(*form), QStringList{c.tab});
        EXPECT_EQ(tabEnabled(*form, c.tab), c.enabled);
        // The current index is -1 when no tab is current; the empty string then fails the
        // comparison instead of a null widget being dereferenced.
        EXPECT_EQ(form->pageControl()->currentIndex() >= 0
                      ? qobject_cast<QScrollArea*>(form->pageControl()->currentWidget())->widget()->objectName()
                      : QString(),
                  c.tab);
        // Only the whole record offers New, Remove and Change.
        EXPECT_FALSE(child<QPushButton>(*form, "Button1")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*form, "Button4")->isEnabled());
        form->close();
    }
}

TEST_P(EmployeeFormTest, WholeRecordEnablesEachPageByItsRightAndHidesTransfer)
{
    addEmployee("E1", "Alice");
    // This right belongs to TabSheet9, which must be disabled and yet counted among the twelve
    // tabs shown.
    denyWrite("SpouseInfor1");
    ctx.masterUserId = "BOSS";
    auto form = openForm(1);
    const QStringList shown = visibleTabs(*form);
    EXPECT_EQ(shown.size(), 12);
    EXPECT_FALSE(shown.contains("TabSheetTRF"));
    EXPECT_FALSE(tabEnabled(*form, "TabSheet9"));
    EXPECT_TRUE(tabEnabled(*form, "TabSheet1"));
    EXPECT_TRUE(tabEnabled(*form, "TabSheet3"));
    EXPECT_TRUE(child<QPushButton>(*form, "Button1")->isEnabled());
    form->close();

    // The same test now runs as the master user. The employee was added for CLERK, so the new user
    // needs an EMPSERV row of its own for E1 before the form is opened.
    ctx.user.userId = "BOSS";
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'BOSS')");
    auto master = openForm(1);
    EXPECT_TRUE(visibleTabs(*master).contains("TabSheetTRF"));
    master->close();
}

TEST_P(EmployeeFormTest, ViewOnlyUserSeesNoRecordButtonsAndNoWritablePage)
{
    addEmployee("E1", "Alice");
    ctx.user.viewOnly = "T";
    auto form = openForm(1);
    // isVisibleTo asks whether the button would show inside the form, so the answer does not
    // depend on which tab is in front.
    for (const char* b : {"Button1", "Button3", "Button4", "ChangeBtn", "BitBtn2"})
        EXPECT_FALSE(child<QPushButton>(*form, b)->isVisibleTo(form.get())) << b;
    EXPECT_FALSE(tabEnabled(*form, "TabSheet1"));
    // Closing asks nothing of a view-only user.
    form->close();
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// ---- hide wage ------------------------------------------------------------------

TEST_P(EmployeeFormTest, HiddenWageIsMaskedAndTheAllowanceGridDetached)
{
    addEmployee("E1", "Alice", {{"HIDE_WAGE", "T"}});
    addEmployee("E2", "Bob");
    careerRow("E1", "2024-01-01", "4321.05", "100.10");
    careerRow("E2", "2024-01-01", "2500.50", "0.25");
    // Masking takes two marks: "T" on the user and "T" in HIDE_WAGE of the employee. E1 has the
    // mark and E2 the default F, so one form shows both outcomes.
    ctx.user.hideWage = "T";
    AllowanceGridProbe* probe = nullptr;
    QList<EmployeePageFactory> pages = StandardEmployeePages();
    // The form takes ownership of the page, and the raw pointer is kept just to look at it. It is
    // set when the factory runs and may be used as long as the form lives.
    pages << [&probe](EmployeePageHost& h) {
        auto p = std::make_unique<AllowanceGridProbe>(h);
        probe = p.get();
        return std::unique_ptr<EmployeePage>(std::move(p));
    };
    auto form = openForm(1, pages);
    ASSERT_EQ(form->currentEmployeeNo(), "E1");
    for (const char* e : {"DBEditOldSalary", "DBEditIncrement", "DBEditNewSalary", "DBEditGrossWage"})
        EXPECT_EQ(child<QLineEdit>(*form, e)->text(), "**********") << e;
    EXPECT_TRUE(form->wagesMasked());
    EXPECT_FALSE(probe->gridAttached);

    // A number is ready on the prompt, yet the change is refused: with the wage hidden the record
    // may not be changed, and E1 stays on display.
    prompt.answerText(QStringLiteral("E9"));
    EXPECT_FALSE(form->changeNumber());
    EXPECT_EQ(prompt.last(), "Modify Record is denied by Hide wage control !");

    // The mask belongs to the employee on display, so moving on has to lift it and attach the grid
    // again. The new salary shown is 2500.50 + 0.25 = 2500.75.
    form->next();
    ASSERT_EQ(form->currentEmployeeNo(), "E2");
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditOldSalary")->text(), "2500.50");
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditIncrement")->text(), "0.25");
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditNewSalary")->text(), "2500.75");
    EXPECT_TRUE(probe->gridAttached);
    form->close();
}

TEST_P(EmployeeFormTest, WagesShowToAUserWhoMayNotHideThem)
{
    addEmployee("E1", "Alice", {{"HIDE_WAGE", "T"}});
    careerRow("E1", "2024-01-01", "4321.05", "100.10");
    careerRow("E1", "2024-07-01", "4421.15", "200.00");   // after the login period
    auto form = openForm(1);
    // The old salary tells the two rows apart: 4321.05 stands only in the January row, while
    // 4421.15 is both the new salary of January and the old salary of July.
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditOldSalary")->text(), "4321.05");
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditNewSalary")->text(), "4421.15");
    // Only a user in hide-wage mode "T" may set the mark.
    EXPECT_FALSE(child<QCheckBox>(*form, "chkHideWage")->isEnabled());
    form->close();
}

// ---- the employee list ------------------------------------------------------------

TEST_P(EmployeeFormTest, ListKeepsLastYearsLeaversEarlyInTheYear)
{
    // The January period fixes the start of the group's year, from which the 60 days are counted
    // back.
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, END_DATE) "
                         "VALUES ('STD', 2024, '202401', :S, :E)",
                   {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 1, 31)}});
    addEmployee("A1", "Active");
    addEmployee("L1", "December leaver", {{"LAST_PAYMENT_DATE", QDate(2023, 12, 20)}});
    addEmployee("O1", "October leaver", {{"LAST_PAYMENT_DATE", QDate(2023, 10, 15)}});
    addEmployee("N1", "November leaver", {{"LAST_PAYMENT_DATE", QDate(2023, 11, 2)}});
    struct Case {
        const char* period;
        QStringList listed;
    };
    // L1 was last paid on 20 December and N1 on 2 November, exactly 60 days before, so both stay.
    // O1 was last paid on 15 October, 78 days before, and is dropped. The grace covers periods 01
    // and 02; in 03 last year's leavers are gone and A1 alone remains.
    const Case cases[] = {
        // 60 days before 1 January is 2 November.
        {"202402", {"A1", "L1", "N1"}},
        {"202401", {"A1", "L1", "N1"}},
        {"202403", {"A1"}},
    };
    for (const Case& c : cases) {
        // The period is changed before the form is opened, since the list is built for the period
        // in the context.
        setPeriod(c.period);
        auto form = openForm(1);
        EXPECT_EQ(form->listedEmployees(), c.listed) << c.period;
        form->close();
    }
}

TEST(EmployeeYearFilter, WeeklyGroupKeepsThoseWithinItsYear)
{
    // The window runs from 1 January to 29 December 2024 and includes both ends.
    const PayGroupYearWindow weekly{true, QDate(2024, 1, 1), QDate(2024, 12, 29)};
    struct Case {
        QDate hired, lastPayment;
        bool kept;
    };
    // An empty last payment means the employee has not left. Paid last on 31 December 2023 is one
    // day too early and paid on 1 January is just in; hired on 29 December is just in and on the
    // 30th too late.
    const Case cases[] = {
        {QDate(2020, 1, 1), QDate(), true},
        {QDate(2020, 1, 1), QDate(2023, 12, 31), false},
        {QDate(2020, 1, 1), QDate(2024, 1, 1), true},
        {QDate(2024, 12, 30), QDate(), false},
        {QDate(2024, 12, 29), QDate(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptByYearFilter({"E", "N", "WEEKLY", c.hired, c.lastPayment}, weekly, 2), c.kept)
            << c.hired.toString(Qt::ISODate).toStdString() << " " << c.lastPayment.toString(Qt::ISODate).toStdString();
    // A group without a period of the year hides nobody.
    EXPECT_TRUE(KeptByYearFilter({"E", "N", "STD", QDate(), QDate(2000, 1, 1)}, std::nullopt, 6));
}

// ---- code lookups -----------------------------------------------------------------

TEST_P(EmployeeFormTest, UnknownDepartmentOffersTheCodeSetup)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    auto* desc = child<QLineEdit>(*form, "Edit1");
    EXPECT_EQ(desc->text(), "Finance");

    // NEWD has no CODE row, so the form offers the set-up. The hook stores the code and answers
    // Added, after which the field keeps NEWD and the description is read from the new row.
    typeCode(*form, "wwDBLookupComboDept", "NEWD");
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_EQ(hooks.calls[0], (QStringList{"DEP", "Department", "NEWD"}));
    EXPECT_EQ(form->employeeValue("DEPARTMENT_CODE").asString(), "NEWD");
    EXPECT_EQ(desc->text(), "Added NEWD");
    // Saving makes NEWD the department the next visit starts from, which is the value expected
    // back when the set-up is closed without the code.
    ASSERT_TRUE(form->saveRecord());
    EXPECT_EQ(stored("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = :E", "E1").asString(), "NEWD");

    // Closed without the code: the department held on entry comes back.
    hooks.answer = CodeSetupResult::NotAdded;
    typeCode(*form, "wwDBLookupComboDept", "OTHER");
    EXPECT_EQ(hooks.calls.size(), 2);
    EXPECT_EQ(form->employeeValue("DEPARTMENT_CODE").asString(), "NEWD");
    EXPECT_EQ(desc->text(), "Added NEWD");
    EXPECT_EQ(child<ui::LookupBox>(*form, "wwDBLookupComboDept")->code(), "NEWD");

    // A known code asks nothing.
    typeCode(*form, "wwDBLookupComboDept", "D2");
    EXPECT_EQ(hooks.calls.size(), 2);
    EXPECT_EQ(desc->text(), "Sales");
    // D2 was typed but not saved, so closing asks; without a queued answer the script would not
    // match the question.
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST_P(EmployeeFormTest, AddKeepLookupKeepsATypedCodeUnlessTheRightIsRefused)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    // The same answer that sends the department back lets the unit stay: U9 is kept and stored
    // although no CODE row exists for it. Only the answer Denied, tried next on the service grade,
    // empties the field.
    hooks.answer = CodeSetupResult::NotAdded;
    typeCode(*form, "wwDBLookupComboUNIT", "U9");
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_EQ(hooks.calls[0], (QStringList{"UNT", "Unit", "U9"}));
    EXPECT_EQ(form->detail("EMPLOYMT").value("UNIT").asString(), "U9");

    hooks.answer = CodeSetupResult::Denied;
    typeCode(*form, "wwDBLookupComboSVS", "G1");
    EXPECT_TRUE(form->detail("EMPLOYMT").value("SERVICE_GRADE").asString().isEmpty());
    ASSERT_TRUE(form->saveRecord());
    EXPECT_EQ(stored("SELECT UNIT FROM EMPLOYMT WHERE EMP_NO = :E", "E1").asString(), "U9");
    form->close();
}

TEST_P(EmployeeFormTest, SexGivesTheDefaultTitle)
{
    struct Case {
        const char* title;
        const char* sex;
        const char* expected;
    };
    // The title follows the sex when it is blank; a title already there, such as Dr, is not
    // overwritten.
    const Case cases[] = {{"", "Male", "Mr"}, {"", "Female", "Miss"}, {"Dr", "Male", "Dr"}};
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("E%1").arg(++n);
        addEmployee(no, "Someone", {{"SEX_TITLE", c.title}});
        // Employees of earlier rounds stay in the table, so the form is told which one to open on.
        ctx.lastEmployee = no;
        auto form = openForm(1);
        auto* sex = child<QComboBox>(*form, "wwDBComboBox5");
        const int i = sex->findText(c.sex);
        sex->setCurrentIndex(i);
        emit sex->activated(i);
        EXPECT_EQ(form->employeeValue("SEX_TITLE").asString(), c.expected) << c.sex << " " << c.title;
        prompt.answerNo("Save Record ?");
        form->close();
    }
}

TEST(EmployeeUpdatePage, PayTypeNamesTheSalary)
{
    // The second argument is the caption to fall back on. Known pay types ignore it, so "x" is not
    // returned for them, while the unknown ZZ gives back the caption passed in.
    EXPECT_EQ(EmployeeUpdatePage::salaryCaption("D1", "x"), "Daily rate");
    EXPECT_EQ(EmployeeUpdatePage::salaryCaption("SN", "x"), "Basic Salary");
    EXPECT_EQ(EmployeeUpdatePage::salaryCaption("HR1", "x"), "Hourly Rate");
    EXPECT_EQ(EmployeeUpdatePage::salaryCaption("ZZ", "Daily rate"), "Daily rate");
}

// ---- new record, copy field, save ---------------------------------------------------

TEST_P(EmployeeFormTest, CopyFieldSkipsIdentityAddressAndBank)
{
    // The source differs from the defaults of a new record, GRP2 against STD and 7171 against
    // CASH, so each check below tells a copied value from one the new record brought along.
    addEmployee("S1", "Source", {{"PAY_GROUP", "GRP2"}, {"PAY_TYPE", "D1"}, {"DEPARTMENT_CODE", "D2"},
                                 {"NEW_IC", "S1234567D"}, {"ADDR1", "1 Road"}, {"POSTAL_CODE", "123456"},
                                 {"BANK_ID", "7171"}, {"BANK_AC_NO", "111-222"}, {"DOB", QDate(1980, 2, 3)},
                                 {"SPOUSE_NAME", "Spouse"}, {"BONUS_FACTOR", 2.5}, {"EMG_TEL", "999"},
                                 {"HIRED_DATE", QDate(2010, 1, 4)}});
    auto form = openForm(1);
    ASSERT_TRUE(form->newRecord());
    ASSERT_TRUE(form->copyFieldFrom("S1"));
    EXPECT_EQ(form->employeeValue("PAY_GROUP").asString(), "GRP2");
    EXPECT_EQ(form->employeeValue("PAY_TYPE").asString(), "D1");
    EXPECT_EQ(form->employeeValue("DEPARTMENT_CODE").asString(), "D2");
    EXPECT_DOUBLE_EQ(form->employeeValue("BONUS_FACTOR").asDouble(), 2.5);
    EXPECT_EQ(form->employeeValue("EMP_NAME").asString(), "Source");
    // Identity, address, bank, spouse and dates stay as the new record has them.
    EXPECT_TRUE(form->employeeValue("NEW_IC").asString().isEmpty());
    EXPECT_TRUE(form->employeeValue("ADDR1").asString().isEmpty());
    EXPECT_TRUE(form->employeeValue("POSTAL_CODE").asString().isEmpty());
    EXPECT_TRUE(form->employeeValue("EMG_TEL").asString().isEmpty());
    // CASH is the new record's own default; 7171 here would mean that the bank of the source had
    // come over.
    EXPECT_EQ(form->employeeValue("BANK_ID").asString(), "CASH");
    EXPECT_TRUE(form->employeeValue("BANK_AC_NO").asString().isEmpty());
    EXPECT_TRUE(form->employeeValue("SPOUSE_NAME").asString().isEmpty());
    EXPECT_TRUE(form->employeeValue("DOB").isNull());
    // The new record starts with today as the hire date, and the source's 2010 date must not
    // replace it. The employee number stays blank too, as it has to be typed.
    EXPECT_EQ(form->employeeValue("HIRED_DATE").asDate(), QDate::currentDate());
    EXPECT_TRUE(form->employeeValue("EMP_NO").asString().isEmpty());
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST(EmployeeCopyField, SkipsEveryPrivateColumn)
{
    for (const char* c : {"EMP_NO", "SPOUSE_JOB_CODE", "SPOUSE_POSTAL", "DOB", "NEW_IC", "E_PASS", "FUND_AC_NO",
                          "INCOME_TAX_AC_NO", "EMP_PASS_AC_NO", "PASSPORT_NO", "ADDR3", "ADDRO2", "EMAIL_AC_NO",
                          "EMG_CONTACT_RELATION", "BANK_BRANCH_CODE", "REFERENCE_NO", "PARTICULARS", "surname"})
        EXPECT_TRUE(CopyFieldSkips(c)) << c;
    // The rule goes by column and not by the first word of the name: FUND_AC_NO is skipped above
    // while FUND_LEVY is copied, and EMP_NO is skipped while EMP_NAME is copied.
    for (const char* c : {"PAY_GROUP", "DEPARTMENT_CODE", "EMP_NAME", "LEAVE_SCHEME", "FUND_LEVY"})
        EXPECT_FALSE(CopyFieldSkips(c)) << c;
}

TEST_P(EmployeeFormTest, NewEmployeeEnteredAndSavedIsStoredWhole)
{
    code("UNT", "U1", "Unit one");
    auto form = openForm(1);
    // The formula code and the hours are there before anything is typed. They come from the STD
    // row for 2024 that SetUp wrote.
    ASSERT_TRUE(form->newRecord());
    EXPECT_EQ(form->employeeValue("DAYRATE_FMLR_CODE").asString(), "A");
    EXPECT_DOUBLE_EQ(form->employeeValue("HRS_WORK_PERYEAR").asDouble(), 2080);

    // Typed in small letters and stored as N100; the checks below ask for the capital form.
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), "n100");
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditName"), "New Person");
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditAddr1"), "2 Lane");
    typeCode(*form, "wwDBLookupComboDept", "D2");
    typeCode(*form, "wwDBLookupComboUNIT", "U1");
    auto* old = child<QLineEdit>(*form, "DBEditOldSalary");
    // Emptied first, or the typed digits would join whatever amount the new record already shows.
    old->clear();
    QTest::keyClicks(old, "3000.50");
    auto* inc = child<QLineEdit>(*form, "DBEditIncrement");
    inc->clear();
    QTest::keyClicks(inc, "100.25");
    // The new salary follows while typing, with no focus change in between: 3000.50 + 100.25 =
    // 3100.75.
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditNewSalary")->text(), "3100.75");
    QComboBox* fd1 = child<QComboBox>(*form, "FD1");
    // The box FD1 edits the free field CHAR1 of EMPMISC, where the text is looked for after
    // saving.
    fd1->setFocus();
    QTest::keyClicks(fd1->lineEdit(), "Blue belt");
    enterSexAndBirthDate(*form);
    QTest::mouseClick(child<QPushButton>(*form, "Button3"), Qt::LeftButton);
    // D2 and U1 both have CODE rows, so no set-up may have been offered on the way.
    EXPECT_TRUE(hooks.calls.isEmpty());
    // No identity number was typed: the e-payslip password cannot be given.
    EXPECT_EQ(prompt.texts(), QStringList{"Invalid blank Password!"}) << prompt.texts().join("|").toStdString();

    EXPECT_EQ(form->currentEmployeeNo(), "N100");
    EXPECT_FALSE(form->isNewRecord());
    EXPECT_TRUE(form->listedEmployees().contains("N100"));
    db::Query e(db(), "SELECT * FROM EMPLOYEE WHERE EMP_NO = 'N100'");
    e.open();
    ASSERT_FALSE(e.eof());
    EXPECT_EQ(e.text("EMP_NAME"), "New Person");
    EXPECT_EQ(e.text("ADDR1"), "2 Lane");
    EXPECT_EQ(e.text("DEPARTMENT_CODE"), "D2");
    EXPECT_EQ(e.text("PAY_GROUP"), "STD");
    EXPECT_EQ(e.text("BANK_ID"), "CASH");
    EXPECT_EQ(e.text("NPLRATE_FMLR_CODE"), "B");
    EXPECT_EQ(e.text("SEX"), "F");
    EXPECT_EQ(e.value("DOB").asDate(), QDate(1991, 7, 9));
    EXPECT_EQ(e.value("HIRED_DATE").asDate(), QDate::currentDate());
    EXPECT_EQ(stored("SELECT UNIT FROM EMPLOYMT WHERE EMP_NO = :E", "N100").asString(), "U1");
    EXPECT_EQ(stored("SELECT OWNERSHIP FROM EMPLOYMT WHERE EMP_NO = :E", "N100").asString(), "F");
    EXPECT_EQ(stored("SELECT CHAR1 FROM EMPMISC WHERE EMP_NO = :E", "N100").asString(), "Blue belt");
    EXPECT_EQ(stored("SELECT BOOLEAN3 FROM EMPMISC WHERE EMP_NO = :E", "N100").asString(), "F");
    // The salary fields of the first page are stored as a row in EMP_PROS, keyed by EMP_CODE, and
    // not in EMPLOYEE.
    db::Query career(db(), "SELECT OLD_SALARY, INCREMENT_AMT, NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'N100'");
    career.open();
    ASSERT_FALSE(career.eof());
    EXPECT_EQ(career.value("OLD_SALARY").asMoney(), money("3000.50"));
    EXPECT_EQ(career.value("INCREMENT_AMT").asMoney(), money("100.25"));
    EXPECT_EQ(career.value("NEW_SALARY").asMoney(), money("3100.75"));
    // The master account is the EMP_BNK row whose BANK_CODE equals the employee number. Saving a
    // new employee makes exactly one, and gives the employee to the user who entered it.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E AND BANK_CODE = :E", "N100").asInt(), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMPSERV WHERE EMP_NO = :E AND USERID = 'CLERK'", "N100").asInt(), 1);
    // More than 300 days shows that the calendar covers the year and does not start at the May
    // period, which would give 245.
    EXPECT_GT(stored("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E", "N100").asInt(), 300);
    // Shown again as stored.
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditOldSalary")->text(), "3000.50");
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditEmpNo")->text(), "N100");
    form->close();
    // The list of messages is unchanged after closing, so the saved form did not ask about saving
    // again.
    EXPECT_EQ(prompt.texts(), QStringList{"Invalid blank Password!"});
}

// ---- identity number ----------------------------------------------------------

TEST_P(EmployeeFormTest, MistypedIdentityNumberIsRefusedOnEveryPageThatEditsIt)
{
    struct Case {
        const char* tab;
        const char* edit;
    };
    // Two pages edit the same NEW_IC value and both must apply the same check. The letter D
    // follows from the digits 1234567 with the weights 2, 7, 6, 5, 4, 3, 2: the sum is 106, the
    // remainder by 11 is 7, and that stands for D.
    const Case pages[] = {{"TabSheet1", "DBEditNRIC"}, {"TabSheet10", "DBEditIC"}};
    int n = 0;
    for (const Case& page : pages) {
        SCOPED_TRACE(page.edit);
        auto form = openForm(1);
        ASSERT_TRUE(form->newRecord());
        const QString no = QStringLiteral("N%1").arg(++n);
        QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), no);
        QTest::keyClicks(child<QLineEdit>(*form, "DBEditName"), "New Person");
        enterSexAndBirthDate(*form);
        form->showTab(page.tab);
        auto* edit = child<QLineEdit>(*form, page.edit);
        // Types a number and leaves the field. Each call replaces the earlier text, so the steps
        // below can follow one another on one record.
        auto leaveWith = [&](const char* typed) {
            edit->clear();
            QTest::keyClicks(edit, QLatin1String(typed));
            emit edit->editingFinished();
        };

        // S1234567's own letter is D: an A is refused as typed, not corrected.
        prompt.clear();
        leaveWith("s1234567a");
        EXPECT_EQ(prompt.texts(), QStringList{"Invalid IC check digits"});
        EXPECT_EQ(form->employeeValue("NEW_IC").asString(), "S1234567A");
        EXPECT_EQ(edit->text(), "S1234567A");
        // A refused number must not spread: the fund number made from it is still blank.
        EXPECT_TRUE(form->employeeValue("FUND_AC_NO").asString().isEmpty());
        // Saving it anyway is refused by the save itself and stores nothing.
        prompt.clear();
        // The wrong number is still in the field, as the refusal did not clear it, so the save has
        // to check again for itself.
        EXPECT_FALSE(form->saveRecord());
        EXPECT_EQ(prompt.texts(), QStringList{"Invalid IC check digits"});
        EXPECT_EQ(stored("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = :E", no).asInt(), 0);
        EXPECT_TRUE(form->isNewRecord());

        // A letter among the digits: both of the validator's messages.
        prompt.clear();
        leaveWith("S12A4567D");
        EXPECT_EQ(prompt.texts(), (QStringList{"Invalid IC Number", "Invalid IC check digits"}));

        // The number without its letter gets it; with its own it is kept;
        // either way the CPF and tax numbers follow it.
        for (const char* good : {"S1234567", "S1234567D"}) {
            // Cleared in each round, so the empty list that follows proves that this number was
            // accepted without a message.
            prompt.clear();
            leaveWith(good);
            EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
            EXPECT_EQ(form->employeeValue("NEW_IC").asString(), "S1234567D") << good;
            EXPECT_EQ(form->employeeValue("FUND_AC_NO").asString(), "S1234567.4") << good;
            EXPECT_EQ(form->employeeValue("INCOME_TAX_AC_NO").asString(), "S1234567D") << good;
        }
        // The employees of the pages before have the same number.
        if (n > 1)
            prompt.answerYes("NRIC/FIN S1234567D is already used by employee N1 New Person");
        ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
        EXPECT_EQ(stored("SELECT NEW_IC FROM EMPLOYEE WHERE EMP_NO = :E", no).asString(), "S1234567D");

        // An employee already stored: a wrong letter typed later is refused
        // again, and the stored number stays.
        form->showTab(page.tab);
        // Leaving the field raises the message once. The clearing that follows throws it away, so
        // that the list checked next holds just the message of the save.
        leaveWith("S1234567B");
        prompt.clear();
        EXPECT_FALSE(form->saveRecord());
        EXPECT_EQ(prompt.texts(), QStringList{"Invalid IC check digits"});
        EXPECT_EQ(stored("SELECT NEW_IC FROM EMPLOYEE WHERE EMP_NO = :E", no).asString(), "S1234567D");
        // The refused letter is still an open change. Cancelling it lets the form close without a
        // question for which no answer is queued.
        form->cancelRecord();
        form->close();
    }
}

TEST_P(EmployeeFormTest, ForeignEmployeesFinIsCheckedAndAPassportTakenAsTyped)
{
    auto form = openForm(1);
    ASSERT_TRUE(form->newRecord());
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), "F1");
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditName"), "Foreign Worker");
    // The nationality decides which check applies, so it has to be set before the number is typed.
    form->setEmployeeValue("NATIONAL_CODE", "MALAY");
    auto* edit = child<QLineEdit>(*form, "DBEditNRIC");
    struct Case {
        const char* typed;
        const char* refusal;   // nullptr: accepted
        const char* stored;
    };
    // G1234567's own letter is X.
    const Case cases[] = {
        {"G1234567A", "Invalid Fin check digits", "G1234567A"},
        {"G1234567", nullptr, "G1234567X"},
        {"E1234567Q", nullptr, "E1234567Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.clear();
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        emit edit->editingFinished();
        EXPECT_EQ(prompt.texts(), c.refusal ? QStringList{c.refusal} : QStringList());
        EXPECT_EQ(form->employeeValue("NEW_IC").asString(), c.stored);
    }
    // A foreign employee's tax reference is the number.
    EXPECT_EQ(form->employeeValue("INCOME_TAX_AC_NO").asString(), "G1234567X");
    prompt.clear();
    // Setting the value directly goes round the check made on leaving the field, so the refusal
    // that follows comes from the save alone.
    form->setEmployeeValue("NEW_IC", "G1234567A");
    EXPECT_FALSE(form->saveRecord());
    EXPECT_EQ(prompt.texts(), QStringList{"Invalid Fin check digits"});
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST_P(EmployeeFormTest, DateTypedIntoAnEmptyDateFieldIsStoredInTheCompanysFormat)
{
    // The format is changed before the form is opened, so that its date fields start with it.
    db::Query::run(db(), "UPDATE PAYPARA1 SET G_DATEFORMAT = 'mm/dd/yyyy' WHERE YEAR = '2024'");
    auto form = openForm(1);
    ASSERT_TRUE(form->newRecord());
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), "D1");
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditName"), "Dated Person");
    auto typeDate = [&](const char* name, const char* typed) {
        auto* edit = child<QDateEdit>(*form, name);
        // A QDateEdit cannot be blank, so one agreed date stands for empty. Checking it first
        // makes sure that the keys go into an empty field, which is the case under test.
        EXPECT_EQ(edit->date(), ui::emptyDateOf(edit)) << name;
        edit->setFocus();
        QTest::keyClicks(edit, QLatin1String(typed));
        // Leaving the field, as the user does with Tab or the mouse.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        return edit;
    };
    prompt.clear();
    auto* sex = child<QComboBox>(*form, "wwDBComboBox5");
    sex->setCurrentIndex(sex->findText("Male"));
    emit sex->activated(sex->currentIndex());
    // Under mm/dd this is 9 July; read day first it would be 7 September, so the stored date shows
    // which order was used.
    QDateEdit* dob = typeDate("DBDateDOB", "07/09/1991");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(form->employeeValue("DOB").asDate(), QDate(1991, 7, 9));
    EXPECT_EQ(dob->text(), "07/09/1991");
    // Day first is not the company's format: refused, the field stays empty.
    QDateEdit* orig = typeDate("DBDateOrigHired", "31/12/2019");
    EXPECT_EQ(prompt.texts(), QStringList{"'31/12/2019' is not a valid date"});
    // The 31 cannot be a month. The field returns to its empty date and the record holds null, so
    // the later save stores no original hire date.
    EXPECT_EQ(orig->date(), ui::emptyDateOf(orig));
    EXPECT_TRUE(form->employeeValue("ORIGINAL_HIRED_DATE").isNull());

    prompt.clear();
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(stored("SELECT DOB FROM EMPLOYEE WHERE EMP_NO = :E", "D1").asDate(), QDate(1991, 7, 9));
    EXPECT_TRUE(stored("SELECT ORIGINAL_HIRED_DATE FROM EMPLOYEE WHERE EMP_NO = :E", "D1").isNull());
    form->close();
}

TEST_P(EmployeeFormTest, RefusedSaveKeepsWhatWasTyped)
{
    auto form = openForm(1);
    ASSERT_TRUE(form->newRecord());
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), "N1");
    enterSexAndBirthDate(*form);
    // A blank bank is the reason for the refusal expected here; number, sex and birth date are
    // filled in so that another check does not answer first.
    form->setEmployeeValue("BANK_ID", "");
    EXPECT_FALSE(form->saveRecord());
    EXPECT_EQ(prompt.last(), "Invalid Blank Bank ID#!");
    EXPECT_TRUE(form->isNewRecord());
    EXPECT_EQ(form->employeeValue("EMP_NO").asString(), "N1");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = :E", "N1").asInt(), 0);
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST_P(EmployeeFormTest, NewEmployeeWaitsForTheNricAndAccountCheckWhenTheCompanyAsks)
{
    addEmployee("E1", "Alice", {{"NEW_IC", "S1234567D"}, {"BANK_AC_NO", "111-222"}});
    auto form = openForm(1);
    // The check window is replaced on the bank page itself, so the page has to exist in the form.
    auto* bank = form->page<EmpBankPage>();
    ASSERT_NE(bank, nullptr);
    // The check as the user fills it in and saves it.
    BankIdentityEntry typed;
    QStringList listed;
    int opened = 0;
    // Stands in for opening the window: it builds a real TFormCheckBank, fills in the case's
    // values, saves, and reports whether to go on. The numbers found in use are written down as
    // column and employee, for example "NEW_IC:E1". The entry must be copied back before the
    // window is destroyed, or the page would have nothing to put on the record.
    bank->setCheckWindow([&](BankIdentityEntry& entry) {
        ++opened;
        TFormCheckBank check(db(), prompt);
        check.setShowDuplicates([&](const IdentityDuplicates& d) {
            for (const IdentityMatch& m : d.rows)
                listed << d.column + ":" + m.empNo;
        });
        QTest::keyClicks(child<QLineEdit>(check, "EditNric"), typed.nric);
        QTest::keyClicks(child<QLineEdit>(check, "EditAccount"), typed.account);
        QTest::keyClicks(child<QLineEdit>(check, "EditBank"), typed.bankId);
        QTest::keyClicks(child<QLineEdit>(check, "EditBranch"), typed.branch);
        child<QPushButton>(check, "BtnSave")->click();
        entry = check.entry();
        return check.checkResult() == TFormCheckBank::Result::Proceed;
    });

    // Without the company's setting a new record starts unchecked.
    QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
    // No CUSTOM row asks for the check yet, so the record starts at once and the window is never
    // opened.
    EXPECT_TRUE(form->isNewRecord());
    EXPECT_EQ(opened, 0);
    form->cancelRecord();
    ASSERT_FALSE(form->isNewRecord());

    db::Query::run(db(), "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'CHECK_NRIC', 'YES')");
    struct Case {
        BankIdentityEntry typed;
        int answer;   // -1 no question, 0 No, 1 Yes
        const char* listed;
        bool started;
        const char* bankId;   // BANK_ID of the new record
    };
    // E1 already uses the first number and the second account, so both raise the question: No
    // leaves E1 on display, Yes starts the record, and its blank bank leaves the default CASH. The
    // third case matches nobody and starts without a question. Its number carries a valid letter,
    // because this record is saved at the end and the save checks it.
    const Case cases[] = {
        {{"S1234567D", "", "", ""}, 0, "NEW_IC:E1", false, ""},
        {{"", "111-222", "", ""}, 1, "BANK_AC_NO:E1", true, "CASH"},
        {{"S7654321F", "999-1", "7171", "001"}, -1, "", true, "7171"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.typed.nric + "/" + c.typed.account).toStdString();
        typed = c.typed;
        listed.clear();
        opened = 0;
        // An answer is queued only when a question is expected; the check on pending answers then
        // proves that it was asked.
        if (c.answer >= 0)
            prompt.answer(c.answer ? ui::Button::Yes : ui::Button::No,
                          "Do you wish to proceed to populate the value onto the record?");
        QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
        EXPECT_EQ(opened, 1) << what;
        EXPECT_EQ(prompt.pendingAnswers(), 0) << what;
        EXPECT_EQ(listed.join(","), c.listed) << what;
        EXPECT_EQ(form->isNewRecord(), c.started) << what;
        if (!c.started) {
            // Declined: the employee on display stays as it was.
            EXPECT_EQ(form->currentEmployeeNo(), "E1");
            EXPECT_EQ(form->employeeValue("EMP_NO").asString(), "E1");
            continue;
        }
        // What was entered goes onto the new record; a blank value leaves
        // the new record's own.
        EXPECT_EQ(form->employeeValue("NEW_IC").asString(), c.typed.nric) << what;
        EXPECT_EQ(form->employeeValue("BANK_AC_NO").asString(), c.typed.account) << what;
        EXPECT_EQ(form->employeeValue("BANK_ID").asString(), c.bankId) << what;
        EXPECT_EQ(form->employeeValue("BANK_BRANCH_CODE").asString(), c.typed.branch) << what;
        EXPECT_EQ(child<QLineEdit>(*form, "wwDBEditAccount")->text(), c.typed.account) << what;
        // The loop variable refers into the array, so comparing addresses finds the last case. Its
        // record is left open on purpose, as the steps after the loop complete and save it.
        if (&c != &cases[2])
            form->cancelRecord();
    }

    // The entered values are stored with the new employee.
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), "N2");
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditName"), "Bob");
    enterSexAndBirthDate(*form, "Male", "02/03/1985");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join("|").toStdString();
    db::Query e(db(), "SELECT NEW_IC, BANK_AC_NO, BANK_ID, BANK_BRANCH_CODE FROM EMPLOYEE WHERE EMP_NO = 'N2'");
    e.open();
    ASSERT_FALSE(e.eof());
    EXPECT_EQ(e.text("NEW_IC"), "S7654321F");
    EXPECT_EQ(e.text("BANK_AC_NO"), "999-1");
    EXPECT_EQ(e.text("BANK_ID"), "7171");
    EXPECT_EQ(e.text("BANK_BRANCH_CODE"), "001");
    form->close();
}

TEST_P(EmployeeFormTest, PayGroupTypedOnTheUpdatePageOffersItsFormulasAndItsCalendar)
{
    // The change of pay group needs two more tables than SetUp creates.
    createTables({"PUBLIC", "TEMPPAYGROUP"});
    addEmployee("E1", "Alice", {{"DAY_WORK_PERWEEK", 5.0}, {"HRS_WORK_PERYEAR", 1000.0}});
    // Monday to Saturday full; its one period of the year is May 2024.
    db::Query::run(db(), "INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], DAILR_RATE_FORMULA, NPL_FORMULA, OT_FORMULA, "
                         "DAY_WORKPERWEEK, HOUR_WORKPERYEAR, MON_1, TUE_1, WED_1, THU_1, FRI_1, SAT_1, SUN_1, "
                         "MON_2, TUE_2, WED_2, THU_2, FRI_2, SAT_2, SUN_2, IS_ALT_WEEK_SAME, ADV_SETTING) VALUES "
                         "('WK6', 2024, '6', '3', '1', 6, 2200, 'F', 'F', 'F', 'F', 'F', 'F', 'O', "
                         "'F', 'F', 'F', 'F', 'F', 'F', 'O', 'F', 'F')");
    // The group has one period, 1 to 31 May 2024, so the calendar made from it covers just those
    // 31 days.
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('WK6', 2024, '202405', :S, :M, :E)",
                   {{"S", QDate(2024, 5, 1)}, {"M", QDate(2024, 5, 15)}, {"E", QDate(2024, 5, 31)}});
    auto form = openForm(1);
    ASSERT_EQ(form->currentEmployeeNo(), "E1");
    auto* group = child<QLineEdit>(*form, "DBEditPayGroup");
    // The focus-in event marks the start of a visit, from which the page can tell whether the
    // group was really changed. Leaving the field without a change must offer nothing.
    auto enter = [&] {
        group->setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(group, &in);
    };
    auto typeGroup = [&](const QString& text) {
        enter();
        group->selectAll();
        QTest::keyClicks(group, text);
        emit group->editingFinished();
    };
    auto calendarDays = [&](const char* code) {
        return db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'E1' AND WORKCODE = :C", {{"C", code}})
            .asInt();
    };

    // The answers are queued in the order of the questions, formulas first and calendar second.
    // The list of texts checked below fixes that order.
    prompt.answerYes("Change NPL,Daily formula ?");
    prompt.answerYes("Change Working Calendar ?");
    typeGroup("WK6");
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    EXPECT_EQ(prompt.texts(), (QStringList{"Change NPL,Daily formula ?", "Change Working Calendar ?"}));
    EXPECT_EQ(form->employeeValue("PAY_GROUP").asString(), "WK6");
    EXPECT_EQ(form->employeeValue("DAYRATE_FMLR_CODE").asString(), "6");
    EXPECT_EQ(form->employeeValue("NPLRATE_FMLR_CODE").asString(), "3");
    // The employee started with 5 days and 1000 hours; 6 and 2200 come from the WK6 row, together
    // with the formulas 6 and 3.
    EXPECT_DOUBLE_EQ(form->employeeValue("DAY_WORK_PERWEEK").asDouble(), 6);
    EXPECT_DOUBLE_EQ(form->employeeValue("HRS_WORK_PERYEAR").asDouble(), 2200);
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditDayRate")->text(), "6");
    // SAT_1 is F for WK6, where the STD pattern has a half day, so the weekly pattern was taken
    // from the new group.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT SAT_1 FROM EMP_OTH WHERE EMP_NO = 'E1' AND [YEAR] = '2024'").asString(), "F");
    // May 2024: 31 days less its four Sundays.
    EXPECT_EQ(calendarDays("F"), 27);
    EXPECT_EQ(calendarDays("O"), 4);

    // Return and then the focus leaving finish the edit twice: one offer.
    prompt.clear();
    // Nothing has changed since the last finish, so the second signal must pass without a
    // question.
    emit group->editingFinished();
    // Entered and left unchanged: nothing is offered.
    enter();
    emit group->editingFinished();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join("|").toStdString();

    // A group without the login year's set-up.
    typeGroup("NOPE");
    // The unknown group is reported in place of the two questions, and the calendar made for WK6
    // stays as it was.
    EXPECT_EQ(prompt.texts(), QStringList{"Invalid Pay Group Code !"});
    EXPECT_EQ(calendarDays("F"), 27);

    // A new employee is offered the formulas only: it has no calendar yet.
    form->cancelRecord();
    ASSERT_TRUE(form->newRecord());
    prompt.clear();
    prompt.answerYes("Change NPL,Daily formula ?");
    typeGroup("WK6");
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    EXPECT_EQ(prompt.texts(), QStringList{"Change NPL,Daily formula ?"});
    EXPECT_EQ(form->employeeValue("DAYRATE_FMLR_CODE").asString(), "6");
    EXPECT_DOUBLE_EQ(form->employeeValue("HRS_WORK_PERYEAR").asDouble(), 2200);
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST_P(EmployeeFormTest, CareerSalaryInForceIsTheLastRowPaidByTheDateElseTheFirst)
{
    // No employees are added: the salary is looked up in EMP_PROS alone.
    careerRow("E1", "2024-01-01", "1000.00", "0.00");
    careerRow("E1", "2024-03-01", "1000.00", "250.50");
    careerRow("E1", "2024-07-01", "1250.50", "100.01");
    careerRow("E2", "2024-09-01", "2000.00", "10.01");   // starts after every date asked
    struct Case {
        const char* empNo;
        QDate until;
        const char* oldSalary;
        const char* increment;
        const char* newSalary;
    };
    // A row counts from its own date on, so 1 March already gives the March row while 29 February
    // still gives January's. Before the first row, the first one is used, for E1 as for E2. An
    // empty date sets no limit and gives the last row, and an employee without rows gets zeros
    // instead of an error.
    const Case cases[] = {
        {"E1", QDate(2024, 2, 29), "1000.00", "0.00", "1000.00"},
        {"E1", QDate(2024, 3, 1), "1000.00", "250.50", "1250.50"},
        {"E1", QDate(2024, 6, 30), "1000.00", "250.50", "1250.50"},
        {"E1", QDate(2023, 12, 31), "1000.00", "0.00", "1000.00"},
        {"E1", QDate(), "1250.50", "100.01", "1350.51"},
        {"E2", QDate(2024, 5, 31), "2000.00", "10.01", "2010.01"},
        {"E3", QDate(2024, 5, 31), "0.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        const std::string what = (QString::fromLatin1(c.empNo) + " " + c.until.toString(Qt::ISODate)).toStdString();
        const CareerSalary s = CareerSalaryInForce(db(), c.empNo, c.until);
        EXPECT_EQ(s.oldSalary, money(c.oldSalary)) << what;
        EXPECT_EQ(s.increment, money(c.increment)) << what;
        EXPECT_EQ(s.newSalary, money(c.newSalary)) << what;
        EXPECT_EQ(s.gross, money(c.newSalary)) << what;
    }
}

TEST_P(EmployeeFormTest, SaveNeedsAWriteRightAndRespectsTheAccessLock)
{
    addEmployee("E1", "Alice");
    // The rights of several pages are refused together, not just the first page's, so that the
    // user is left with none of these write rights.
    for (const char* m : {"Employee1", "EmployeeOtherDetail1", "EmployeeBankDetails1", "EmployeeConfirmTerm1",
                          "CareerProgress2", "EmpsContact1", "SpouseInfor1"})
        denyWrite(m);
    auto form = openForm(1);
    form->setEmployeeValue("ADDR1", "Changed");
    EXPECT_FALSE(form->saveRecord());
    EXPECT_EQ(prompt.last(), "Employee Write Access Denied!");
    EXPECT_FALSE(form->newRecord());
    EXPECT_EQ(prompt.last(), "Employee Write Access Denied!");
    // The refused change is still on the form, so closing asks about it.
    prompt.answerNo("Save Record ?");
    form->close();

    // With the rights given back, a refusal can come only from the access lock, which names E1.
    db::Query::run(db(), "DELETE FROM PASSTBL");
    ctx.user.accessLock = "E1";
    auto locked = openForm(1);
    locked->setEmployeeValue("ADDR1", "Changed");
    EXPECT_FALSE(locked->saveRecord());
    EXPECT_EQ(prompt.last(), "Modify Record is denied by access control !");
    EXPECT_FALSE(locked->removeRecord());
    EXPECT_EQ(prompt.last(), "Modify Record is denied by access control !");
    prompt.answerNo("Save Record ?");
    locked->close();
    EXPECT_TRUE(stored("SELECT ADDR1 FROM EMPLOYEE WHERE EMP_NO = :E", "E1").asString().isEmpty());
}

TEST_P(EmployeeFormTest, ClosingWithChangesAsksToSave)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    // Real key presses, so that the form notices the change itself and asks on closing.
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditAddr1"), "9 Hill");
    prompt.answerYes("Save Record ?");
    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored("SELECT ADDR1 FROM EMPLOYEE WHERE EMP_NO = :E", "E1").asString(), "9 Hill");

    auto again = openForm(1);
    QTest::keyClicks(child<QLineEdit>(*again, "DBEditAddr1"), "X");
    prompt.answerNo("Save Record ?");
    EXPECT_TRUE(again->close());
    EXPECT_EQ(stored("SELECT ADDR1 FROM EMPLOYEE WHERE EMP_NO = :E", "E1").asString(), "9 Hill");
    // The form remembers the employee it was closed on; passed in as ctx.lastEmployee, as the next
    // test does, it decides where a form opens.
    EXPECT_EQ(again->lastEmployee(), "E1");
}

TEST_P(EmployeeFormTest, RemoveAndChangeWorkOnTheEmployeeOnDisplay)
{
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    addEmployee("E3", "Carol");
    ctx.lastEmployee = "E2";
    auto form = openForm(1);
    ASSERT_EQ(form->currentEmployeeNo(), "E2");

    prompt.answerNo("Delete Employee record ?");
    EXPECT_FALSE(form->removeRecord());
    // The count after No proves that the question comes before the deletion.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = :E", "E2").asInt(), 1);
    prompt.answerYes("Delete Employee record ?");
    EXPECT_TRUE(form->removeRecord());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = :E", "E2").asInt(), 0);
    EXPECT_EQ(form->listedEmployees(), (QStringList{"E1", "E3"}));
    // After E2 is gone the form stands on the one that followed it, E3, and not on the first of
    // the list.
    EXPECT_EQ(form->currentEmployeeNo(), "E3");

    // Typed small and stored as E9. The change has to reach the detail tables as well, which the
    // EMPMISC count checks.
    prompt.answerText(QStringLiteral("e9"));
    EXPECT_TRUE(form->changeNumber());
    EXPECT_EQ(form->currentEmployeeNo(), "E9");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMPMISC WHERE EMP_NO = :E", "E9").asInt(), 1);
    EXPECT_EQ(form->listedEmployees(), (QStringList{"E1", "E9"}));
    // A number in use is refused.
    prompt.answerText(QStringLiteral("E1"));
    EXPECT_FALSE(form->changeNumber());
    EXPECT_EQ(form->currentEmployeeNo(), "E9");

    // The helper refuses both rights. The first update gives all writing back and the second keeps
    // deleting refused, so the message can come only from the delete right.
    denyWrite("Employee1");
    db::Query::run(db(), "UPDATE PASSTBL SET WRITE_MODE = 'Y'");
    db::Query::run(db(), "UPDATE PASSTBL SET DELETE_MODE = 'N'");
    EXPECT_FALSE(form->removeRecord());
    EXPECT_EQ(prompt.last(), "Employee Delete Access Denied!");
    form->close();
}

TEST_P(EmployeeFormTest, QueryModeMasksTheEmployeesItsConditionSelects)
{
    addEmployee("E1", "Alice", {{"DEPARTMENT_CODE", "D1"}});
    addEmployee("E2", "Bob", {{"DEPARTMENT_CODE", "D2"}});
    careerRow("E1", "2024-01-01", "1000.00", "0.00");
    careerRow("E2", "2024-01-01", "2000.00", "0.00");
    // In this mode the condition decides, not the employee's own mark: both employees have
    // HIDE_WAGE F, and E2 is masked all the same.
    ctx.user.hideWage = "Q";
    common::SqlFilter hidden = common::SqlFilter::constant(" AND EMPLOYEE.DEPARTMENT_CODE = ");
    // addParam files the value and returns the text that stands for it in the SQL, which completes
    // the condition begun above. The leading AND lets it follow an existing WHERE clause.
    hidden.sql += hidden.addParam("D2");
    ctx.hideWageQueryCondition = hidden;
    auto form = openForm(1);
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditOldSalary")->text(), "1000.00");
    form->next();
    EXPECT_EQ(child<QLineEdit>(*form, "DBEditOldSalary")->text(), "**********");
    form->close();
}

// ---- key commands --------------------------------------------------------------------

TEST_P(EmployeeFormTest, EscapeAsksBeforeCancellingAnEdit)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditAddr1"), "Typed");
    // Answered No, the typed text must survive; the same key answered Yes drops it and ends the
    // edit. The form stays open both times.
    prompt.answerNo("Are you sure to Cancel Edit ?");
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->employeeValue("ADDR1").asString(), "Typed");
    prompt.answerYes("Are you sure to Cancel Edit ?");
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->employeeValue("ADDR1").asString().isEmpty());
    EXPECT_FALSE(form->isEditing());
    EXPECT_TRUE(form->isVisible());
    form->close();
}

TEST_P(EmployeeFormTest, UpdateTheBankAccountNeedsTheBankRightAndIsAudited)
{
    // The account is split at the start, 60 percent on the master row and 40 on B2. The command
    // should leave one row with 100 percent, made from the bank values of EMPLOYEE.
    addEmployee("E1", "Alice", {{"BANK_ID", "7171"}, {"BANK_AC_NO", "111"}});
    db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_AC_NO, [PERCENT]) VALUES "
                         "('E1', 'E1', '7171', '111', 60)");
    db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_AC_NO, [PERCENT]) VALUES "
                         "('E1', 'B2', '7339', '222', 40)");
    denyWrite("EmployeeBankDetails1");
    auto form = openForm(1);
    prompt.answerYes("Update The Bank Account?");
    // The key counts as handled even when the right is missing: the refusal is shown, the result
    // is true and both rows stay.
    EXPECT_TRUE(form->handleKey(Qt::Key_F10));
    EXPECT_EQ(prompt.last(), "Employee Write Access Denied!");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E", "E1").asInt(), 2);
    form->close();

    db::Query::run(db(), "DELETE FROM PASSTBL");
    auto allowed = openForm(1);
    prompt.answerYes("Update The Bank Account?");
    QTest::keyClick(allowed.get(), Qt::Key_F10);
    db::Query rows(db(), "SELECT BANK_CODE, BANK_ID, BANK_AC_NO, [PERCENT] FROM EMP_BNK WHERE EMP_CODE = 'E1'");
    rows.open();
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.text("BANK_CODE"), "E1");
    EXPECT_EQ(rows.text("BANK_AC_NO"), "111");
    EXPECT_DOUBLE_EQ(rows.dbl("PERCENT"), 100);
    rows.next();
    EXPECT_TRUE(rows.eof());
    db::Query audit(db(), "SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL ORDER BY ID");
    QStringList lines;
    for (audit.open(); !audit.eof(); audit.next())
        lines << audit.text("FIELD") + "=" + audit.text("OLD_VALUE") + ">" + audit.text("NEW_VALUE");
    // The audit holds one line for each row removed, with bank and account as the old value and
    // nothing as the new. B2 is logged before the master row E1.
    EXPECT_EQ(lines, (QStringList{"*DELETE EMP_BNK B2=7339 222>", "*DELETE EMP_BNK E1=7171 111>"}));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT OPERATION FROM AUDITDET").asString(), "Update The Bank Account");
    allowed->close();
}

TEST_P(EmployeeFormTest, MaintenanceF5BringsEveryListedMasterAccountInLine)
{
    // E1 has a master row with an outdated account, while E2 and E3 have none. The run must
    // therefore correct one row and create another.
    addEmployee("E1", "Alice", {{"BANK_ID", "7171"}, {"BANK_AC_NO", "111"}});
    addEmployee("E2", "Bob", {{"BANK_ID", "7339"}, {"BANK_AC_NO", "222"}});
    addEmployee("E3", "Carol", {{"BANK_ID", "7171"}, {"BANK_AC_NO", "333"}});
    db::Query::run(db(), "INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_AC_NO, [PERCENT]) VALUES "
                         "('E1', 'E1', '7171', 'OLD', 100)");
    ctx.maintenanceUserId = "SUPPORT";
    // The key works when the user is the maintenance user. The employees were added for CLERK, so
    // EMPSERV is moved to the new user, or the list would be empty.
    ctx.user.userId = "SUPPORT";
    db::Query::run(db(), "UPDATE EMPSERV SET USERID = 'SUPPORT'");
    // The run stops when the user cancels after two employees.
    ui::CountingProgress progress(2);
    auto form = openForm(1);
    form->setProgress(&progress);
    prompt.answerYes("Global Update BANK ACCOUNT?");
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(prompt.last(), "- COMPLETED -");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("SELECT BANK_AC_NO FROM EMP_BNK WHERE EMP_CODE = :E AND BANK_CODE = :E", "E1").asString(), "111");
    EXPECT_EQ(stored("SELECT BANK_AC_NO FROM EMP_BNK WHERE EMP_CODE = :E AND BANK_CODE = :E", "E2").asString(), "222");
    // The run was stopped after two of three employees, so E3 still has no row, though the closing
    // message appears and the form goes away.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E", "E3").asInt(), 0);

    // For anyone else F5 does nothing.
    ctx.user.userId = "CLERK";
    db::Query::run(db(), "UPDATE EMPSERV SET USERID = 'CLERK'");
    auto ordinary = openForm(1);
    prompt.clear();
    QTest::keyClick(ordinary.get(), Qt::Key_F5);
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(ordinary->isVisible());
    ordinary->close();
}

TEST_P(EmployeeFormTest, F9UnlocksTheCodeLookupsOnlyForTheUserWhoMay)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    auto* dept = child<ui::LookupBox>(*form, "wwDBLookupComboDept");
    // Disabled by hand, so that being enabled again can only come from the key.
    dept->setEnabled(false);
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_FALSE(dept->isEnabled());
    form->close();

    // Set before the second form is opened; the first form showed that the key does nothing
    // without it.
    ctx.enabledF9 = true;
    auto unlocking = openForm(1);
    auto* dept2 = child<ui::LookupBox>(*unlocking, "wwDBLookupComboDept");
    dept2->setEnabled(false);
    QTest::keyClick(unlocking.get(), Qt::Key_F9);
    EXPECT_TRUE(dept2->isEnabled());
    unlocking->close();
}

TEST_P(EmployeeFormTest, QuickMenuRunsTheMainWindowsCommandForTheEmployee)
{
    addEmployee("E1", "Alice");
    hooks.available = {"Payrecord1", "LeaveRecord2"};
    auto form = openForm(1);
    QStringList shown;
    // The hook knows the commands of the main window, while the menu has names of its own:
    // Payrecord1 shows as mniModify and LeaveRecord2 as mniLvRecord. Actions whose command is not
    // available are hidden.
    for (QAction* a : form->quickMenu()->actions())
        if (a->isVisible())
            shown << a->objectName();
    EXPECT_EQ(shown, (QStringList{"mniModify", "mniLvRecord"}));
    form->quickMenu()->findChild<QAction*>("mniLvRecord")->trigger();
    EXPECT_EQ(hooks.mainCommands, QStringList{"LeaveRecord2:E1"});
    form->close();
}

// A page that holds the user on it while its row is in edit.
class StickyPage : public EmployeePage {
public:
    explicit StickyPage(EmployeePageHost& host) : EmployeePage(host) {}
    QString tabName() const override { return QStringLiteral("TabSheet5"); }
    // Refusing to leave is a matter of returning false, which makes the form stay on this tab. The
    // page gives its own message through the host's prompt.
    bool canLeave() override
    {
        if (inEdit)
            host().prompt().error(QStringLiteral("Career record in edit mode!"));
        return !inEdit;
    }
    bool inEdit = false;
};

TEST_P(EmployeeFormTest, PageChangeNeedsAnEmployeeNumberAndThePagesConsent)
{
    addEmployee("E1", "Alice");
    StickyPage* sticky = nullptr;
    QList<EmployeePageFactory> pages = StandardEmployeePages();
    // The page shares TabSheet5 with the standard page, so its consent is asked when that tab is
    // left.
    pages << [&sticky](EmployeePageHost& h) {
        auto p = std::make_unique<StickyPage>(h);
        sticky = p.get();
        return std::unique_ptr<EmployeePage>(std::move(p));
    };
    auto form = openForm(1, pages);
    auto current = [&] {
        return qobject_cast<QScrollArea*>(form->pageControl()->currentWidget())->widget()->objectName();
    };
    auto indexOf = [&](const QString& name) {
        for (int i = 0; i < form->pageControl()->count(); ++i)
            if (qobject_cast<QScrollArea*>(form->pageControl()->widget(i))->widget()->objectName() == name)
                return i;
        return -1;
    };
    form->pageControl()->setCurrentIndex(indexOf("TabSheet5"));
    EXPECT_EQ(current(), "TabSheet5");
    sticky->inEdit = true;
    // Changing the index in code takes the same path as a click on the tab: the form asks the page
    // and goes back to it when refused.
    form->pageControl()->setCurrentIndex(indexOf("TabSheet8"));
    EXPECT_EQ(current(), "TabSheet5");
    EXPECT_EQ(prompt.last(), "Career record in edit mode!");
    sticky->inEdit = false;
    form->pageControl()->setCurrentIndex(indexOf("TabSheet8"));
    EXPECT_EQ(current(), "TabSheet8");

    // A new record stays on its page until it has a number.
    ASSERT_TRUE(form->newRecord());
    EXPECT_EQ(current(), "TabSheet1");
    // The number is still blank, so the form returns to the first page. Once N7 is typed, the same
    // change goes through without saving.
    form->pageControl()->setCurrentIndex(indexOf("TabSheet2"));
    EXPECT_EQ(current(), "TabSheet1");
    QTest::keyClicks(child<QLineEdit>(*form, "DBEditEmpNo"), "N7");
    form->pageControl()->setCurrentIndex(indexOf("TabSheet2"));
    EXPECT_EQ(current(), "TabSheet2");
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST_P(EmployeeFormTest, PhotoIsStoredAndShownFromTheRecord)
{
    addEmployee("E1", "Alice");
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = dir.filePath("face.png");
    ASSERT_TRUE(image.save(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes of the file itself are compared with the stored value, so the photo must be stored
    // unchanged and not encoded again.
    const QByteArray bytes = f.readAll();

    auto form = openForm(1);
    auto* page = form->page<EmployeeUpdatePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->hasPhotoShown());
    page->loadPhotoFile(file);
    EXPECT_TRUE(page->hasPhotoShown());
    ASSERT_TRUE(form->saveRecord());
    EXPECT_EQ(stored("SELECT PHOTO_ID FROM EMPLOYEE WHERE EMP_NO = :E", "E1").asBlob(), bytes);
    form->close();

    auto again = openForm(1);
    auto* shown = again->page<EmployeeUpdatePage>();
    EXPECT_TRUE(shown->hasPhotoShown());
    // The picture is shown at its own size of 4 by 3, read back from the record and not from the
    // file.
    EXPECT_EQ(child<QLabel>(*again, "img1")->pixmap().size(), QSize(4, 3));
    shown->clearPhoto();
    EXPECT_FALSE(shown->hasPhotoShown());
    ASSERT_TRUE(again->saveRecord());
    // A cleared photo is stored as null and not as an empty value.
    EXPECT_TRUE(stored("SELECT PHOTO_ID FROM EMPLOYEE WHERE EMP_NO = :E", "E1").isNull());
    again->close();
}

TEST_P(EmployeeFormTest, FreeFieldWithACodeListOffersTheSetupForShortCodesOnly)
{
    addEmployee("E1", "Alice");
    // This row ties the first free field to the code category FD1. The other free fields have no
    // such row and accept any text.
    db::Query::run(db(), "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('UPD', 'FREE1', 'FD1')");
    code("FD1", "RED", "Red");
    auto form = openForm(1);
    auto typeFree = [&](const char* combo, const QString& text) {
        QComboBox* c = child<QComboBox>(*form, combo);
        c->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(c, &focusIn);
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
        emit c->lineEdit()->editingFinished();
    };
    // Nine characters are free text.
    typeFree("FD1", "LONGVALUE");
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(form->detail("EMPMISC").value("CHAR1").asString(), "LONGVALUE");
    // A known code asks nothing; an unknown one the set-up of category FD1.
    typeFree("FD1", "RED");
    EXPECT_TRUE(hooks.calls.isEmpty());
    hooks.answer = CodeSetupResult::NotAdded;
    typeFree("FD1", "BLUE");
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_EQ(hooks.calls[0], (QStringList{"FD1", "Free Field FD1", "BLUE"}));
    // The value returns to RED, the code held when the field was entered, because the set-up was
    // closed without adding BLUE.
    EXPECT_EQ(form->detail("EMPMISC").value("CHAR1").asString(), "RED");
    // A field without a list takes any text.
    typeFree("FD2", "ANY");
    EXPECT_EQ(hooks.calls.size(), 1);
    ASSERT_TRUE(form->saveRecord());
    EXPECT_EQ(stored("SELECT CHAR1 FROM EMPMISC WHERE EMP_NO = :E", "E1").asString(), "RED");
    EXPECT_EQ(stored("SELECT CHAR2 FROM EMPMISC WHERE EMP_NO = :E", "E1").asString(), "ANY");
    form->close();
}

TEST_P(EmployeeFormTest, FreeFieldSetupRefreshesCaptionsAndReportHeadings)
{
    addEmployee("E1", "Alice");
    // The table is made here by hand with just the columns used, since SetUp does not create it.
    db().execScript("CREATE TABLE FREEFIELD (MODULE VARCHAR(10), LINE VARCHAR(1), CTLFIELD VARCHAR(10), CAPTION VARCHAR(30))");
    db::Query::run(db(), "INSERT INTO FREEFIELD VALUES ('UPD', '1', 'FIELD2', 'Shirt size')");
    db::Query::run(db(), "INSERT INTO RTABLE (HEADING, DATABASE1, FIELD) VALUES ('Char 2', 'EMPMISC', 'CHAR2')");
    db::Query::run(db(), "INSERT INTO RTABLE (HEADING, DATABASE1, FIELD) VALUES ('Numeric 3', 'EMPMISC', 'NUMERIC3')");
    auto form = openForm(1);
    EXPECT_EQ(child<QLabel>(*form, "FIELD2")->text(), "Shirt size");
    // Showing the captions leaves the report headings alone.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT HEADING FROM RTABLE WHERE FIELD = 'CHAR2'").asString(), "Char 2");

    // The set-up changed the rows meanwhile.
    db::Query::run(db(), "INSERT INTO FREEFIELD VALUES ('UPD', '2', 'NUM3', 'Children')");
    db::Query::run(db(), "INSERT INTO FREEFIELD VALUES ('UPD', '3', 'BOOL4', 'Smoker')");
    db::Query::run(db(), "INSERT INTO FREEFIELD VALUES ('OTH', '1', 'FIELD5', 'Not ours')");
    // The rows were added after the form opened, so the button has to read them again. It
    // refreshes the captions and, unlike the opening, also the headings of the report fields.
    child<QPushButton>(*form, "BitBtn3")->click();
    EXPECT_EQ(child<QLabel>(*form, "NUM3")->text(), "Children");
    EXPECT_EQ(child<QCheckBox>(*form, "BOOL4")->text(), "Smoker");
    // This row belongs to module OTH, so the caption of FIELD5 must not change.
    EXPECT_NE(child<QLabel>(*form, "FIELD5")->text(), "Not ours");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT HEADING FROM RTABLE WHERE FIELD = 'CHAR2'").asString(), "Shirt size");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT HEADING FROM RTABLE WHERE FIELD = 'NUMERIC3'").asString(), "Children");
    // BOOL4 got a caption but has no report row, and none is added for it: headings are changed
    // only where a row exists.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM RTABLE").asInt(), 2);
    form->close();
}

TEST(EmployeeFreeFields, CaptionControlsNameTheirColumns)
{
    // The prefix is exchanged and the number kept: FIELD12 gives CHAR12, NUM10 gives NUMERIC10 and
    // BOOL13 gives BOOLEAN13, while DATE7 is the same on both sides. A control that is no free
    // field gives an empty name.
    const std::pair<const char*, const char*> cases[] = {{"FIELD12", "CHAR12"}, {"FIELD1", "CHAR1"},  {"NUM3", "NUMERIC3"},
                                                         {"NUM10", "NUMERIC10"}, {"DATE7", "DATE7"},  {"BOOL13", "BOOLEAN13"},
                                                         {"OTHER", ""}};
    for (const auto& [control, column] : cases)
        EXPECT_EQ(FreeFieldReportColumn(control), column) << control;
}

// ---- address and spouse -----------------------------------------------------------

TEST_P(EmployeeFormTest, AddressCopiesFollowTheirMarks)
{
    addEmployee("E1", "Alice", {{"ADDR1", "1 Road"}, {"ADDR2", "Block 2"}, {"POSTAL_CODE", "111111"}, {"TEL_NO", "6111"},
                                {"EMERGENCY_CONTACT", "Bob"}, {"EMG_ADDRESS1", "Typed by hand"}});
    auto form = openForm(1);
    auto* same = child<QCheckBox>(*form, "chkSameAddr");
    // The tick overwrites the emergency address, even one typed by hand. Taking it off again
    // empties the fields; the earlier text does not come back.
    same->click();
    EXPECT_EQ(form->employeeValue("EMG_ADDRESS1").asString(), "1 Road");
    EXPECT_EQ(form->employeeValue("EMG_POSTAL").asString(), "111111");
    EXPECT_EQ(form->employeeValue("EMG_TEL").asString(), "6111");
    same->click();
    EXPECT_TRUE(form->employeeValue("EMG_ADDRESS1").asString().isEmpty());
    EXPECT_TRUE(form->employeeValue("EMG_TEL").asString().isEmpty());

    // The spouse takes the emergency contact only when that is the spouse.
    form->setEmployeeValue("EMG_CONTACT_RELATION", "FATHER");
    child<QCheckBox>(*form, "CheckBoxAddress")->click();
    // With FATHER as the relation nothing is copied, although the box is now ticked.
    EXPECT_TRUE(form->employeeValue("SPOUSE_NAME").asString().isEmpty());
    form->setEmployeeValue("EMG_CONTACT_RELATION", "WIFE");
    form->setEmployeeValue("EMG_ADDRESS1", "3 Street");
    // Two clicks are needed: the first takes off the tick left from the FATHER step, and the
    // second sets it again and so makes the copy.
    child<QCheckBox>(*form, "CheckBoxAddress")->click();
    child<QCheckBox>(*form, "CheckBoxAddress")->click();
    EXPECT_EQ(form->employeeValue("SPOUSE_NAME").asString(), "Bob");
    EXPECT_EQ(form->employeeValue("SPOUSE_ADDRESS1").asString(), "3 Street");

    child<QCheckBox>(*form, "CheckBoxSpouseAddr")->click();
    // The second mark replaces the address that came from the emergency contact with the
    // employee's own.
    EXPECT_EQ(form->employeeValue("SPOUSE_ADDRESS1").asString(), "1 Road");
    EXPECT_EQ(form->employeeValue("SPOUSE_ADDRESS2").asString(), "Block 2");
    EXPECT_EQ(form->employeeValue("SPOUSE_PHONE").asString(), "6111");
    prompt.answerNo("Save Record ?");
    form->close();
}

TEST_P(EmployeeFormTest, ResignedStatusOffersThePaymentModeOnTheBankPage)
{
    addEmployee("E1", "Alice", {{"TERMINATION_STATUS", "F"}});
    auto form = openForm(1);
    auto* status = child<QComboBox>(*form, "wwDBComboBox23");
    // The entries are found by their stored code and not by the text shown, so the test does not
    // depend on the wording.
    const int active = status->findData("P");
    status->setCurrentIndex(active);
    emit status->activated(active);
    EXPECT_TRUE(prompt.texts().isEmpty());
    prompt.answerYes("Do you want to change employee salary payment mode ?");
    const int resigned = status->findData("R");
    status->setCurrentIndex(resigned);
    emit status->activated(resigned);
    // Answering Yes brings the bank page to the front. The status P chosen before raised no
    // question.
    EXPECT_EQ(qobject_cast<QScrollArea*>(form->pageControl()->currentWidget())->widget()->objectName(), "TabSheet3");
    db::Query audit(db(), "SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL");
    audit.open();
    ASSERT_FALSE(audit.eof());
    EXPECT_EQ(audit.text("FIELD"), "Change TERMINATION_STATUS");
    // The old value is F, the stored status, and not the P chosen in between, which was never
    // saved.
    EXPECT_EQ(audit.text("OLD_VALUE"), "F");
    EXPECT_EQ(audit.text("NEW_VALUE"), "R");
    prompt.answerNo("Save Record ?");
    form->close();
}

// ---- service and age -----------------------------------------------------------------

TEST(EmployeeServiceText, YearsAndMonths)
{
    struct Case {
        const char* years;
        const char* text;
    };
    // The years are hundredths, and the fraction becomes months by twelve: 0.50 gives 6, and 0.08
    // gives 0.96, which is rounded to 1. Below one year the year part is left out, and a negative
    // term keeps its sign.
    const Case cases[] = {
        {"2.50", "2 year 6 month(s) "}, {"0.25", "3 month(s) "}, {"10.08", "10 year 1 month(s) "},
        {"-0.25", "-3 month(s) "},      {"0.00", "0 month(s) "}, {"1.00", "1 year 0 month(s) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceText(money(c.years)), c.text) << c.years;
    // Months from the birth month to the login month, both counted.
    EXPECT_EQ(AgeText(QDate(1990, 5, 20), "202405"), "34 year 1 month(s) ");
    EXPECT_EQ(AgeText(QDate(1990, 6, 20), "202405"), "34 year 0 month(s) ");
    EXPECT_EQ(AgeText(QDate(2024, 1, 2), "202405"), "5 month(s) ");
    EXPECT_EQ(AgeText(QDate(), "202405"), "");
    EXPECT_EQ(ServiceFromDate(QDate(), "202405"), "");
}

// ---- re-activation ---------------------------------------------------------------------

TEST_P(EmployeeFormTest, ReactivationClearsTheTerminationAndMakesTheCalendar)
{
    addEmployee("R1", "Resigned", {{"TERMINATION_DATE", QDate(2023, 12, 15)}, {"LAST_PAYMENT_DATE", QDate(2023, 12, 20)},
                                   {"TERMINATION_STATUS", "R"}});
    addEmployee("R2", "Also resigned", {{"TERMINATION_DATE", QDate(2023, 11, 30)}, {"TERMINATION_STATUS", "T"}});
    // The last argument, when true, stops the calendar of the next year from being made. Here it
    // is false, and the next year is still missing because STD has no row for 2025.
    EmployeeReactivation service(db(), ctx, &calendar, false);
    TFormActivate form(service, prompt);
    EXPECT_EQ(form.windowTitle(), "Activate Employee Record");
    QComboBox* lookup = form.employeeLookup();
    ASSERT_EQ(lookup->count(), 2);
    lookup->setCurrentIndex(lookup->findData("R1"));

    // No changes nothing.
    prompt.answerNo("Confirm to activate the resignee record?");
    // The box works as a button: after No, and also after a finished activation, it is found
    // unticked.
    form.activateBox()->click();
    EXPECT_EQ(stored("SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = :E", "R1").asDate(), QDate(2023, 12, 15));
    EXPECT_FALSE(form.activateBox()->isChecked());

    prompt.answerYes("Confirm to activate the resignee record?");
    form.activateBox()->click();
    EXPECT_TRUE(stored("SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = :E", "R1").isNull());
    EXPECT_TRUE(stored("SELECT LAST_PAYMENT_DATE FROM EMPLOYEE WHERE EMP_NO = :E", "R1").isNull());
    EXPECT_EQ(stored("SELECT TERMINATION_STATUS FROM EMPLOYEE WHERE EMP_NO = :E", "R1").asString(), "F");
    EXPECT_FALSE(form.activateBox()->isChecked());
    // The activated employee leaves the list at once, so R2 is the only one left to choose.
    EXPECT_EQ(lookup->count(), 1);
    EXPECT_EQ(lookup->findData("R1"), -1);
    // The calendar of the year, none for next year (no pay-group year).
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E", "R1").asInt(), 366);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_OTH WHERE EMP_NO = :E", "R1").asInt(), 1);
    db::Query audit(db(), "SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL ORDER BY ID");
    QStringList lines;
    for (audit.open(); !audit.eof(); audit.next())
        lines << audit.text("FIELD") + "=" + audit.text("OLD_VALUE") + ">" + audit.text("NEW_VALUE");
    // The order is part of the check: the two cleared dates come first, written day first, and the
    // calendar last.
    EXPECT_EQ(lines, (QStringList{"*UPDATE TERMINATION_DATE=15/12/2023>", "*UPDATE LAST_PAYMENT_DATE=20/12/2023>",
                                  "Generate Calendar=2024>"}));
    // Untouched: the other resigned employee.
    EXPECT_EQ(stored("SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = :E", "R2").asDate(), QDate(2023, 11, 30));
}

TEST_P(EmployeeFormTest, ReactivationMakesNextYearsCalendarOnlyWhenAllowed)
{
    // With a pay-group row for 2025 the next year can be made, so the flag alone decides between
    // the two rounds.
    db::Query::run(db(), "INSERT INTO PGRP_HDR (PAY_GROUP, YEAR) VALUES ('STD', 2025)");
    for (const bool disabled : {false, true}) {
        // Calendar and employee are cleared before each round and the detail tables at its end, so
        // that R1 can be added again and the counts are those of one round.
        db::Query::run(db(), "DELETE FROM EMP_CLD");
        db::Query::run(db(), "DELETE FROM EMPLOYEE");
        addEmployee("R1", "Resigned", {{"TERMINATION_DATE", QDate(2023, 12, 15)}});
        EmployeeReactivation service(db(), ctx, &calendar, disabled);
        ASSERT_TRUE(service.activate("R1"));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= '2025-01-01'", "R1").asInt(),
                  disabled ? 0 : 365)
            << disabled;
        EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] < '2025-01-01'", "R1").asInt(), 366);
        // Two rows in both rounds: the flag holds back the days of 2025 but not the pattern row of
        // that year.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM EMP_OTH WHERE EMP_NO = :E", "R1").asInt(), 2);
        db::Query::run(db(), "DELETE FROM EMPSERV");
        db::Query::run(db(), "DELETE FROM EMPLOYMT");
        db::Query::run(db(), "DELETE FROM EMPMISC");
        db::Query::run(db(), "DELETE FROM EMP_OTH");
    }
    EXPECT_FALSE(EmployeeReactivation(db(), ctx, &calendar, false).activate("NOBODY"));
}

// ---- the career page held in edit ------------------------------------------------

int tabIndexOf(TFormEmployee& form, const QString& name)
{
    // Gives -1 for an unknown name, in which case setting the tab would change nothing; the tests
    // check the tab on display after the change.
    for (int i = 0; i < form.pageControl()->count(); ++i)
        if (qobject_cast<QScrollArea*>(form.pageControl()->widget(i))->widget()->objectName() == name)
            return i;
    return -1;
}

QString tabOnDisplay(TFormEmployee& form)
{
    return qobject_cast<QScrollArea*>(form.pageControl()->currentWidget())->widget()->objectName();
}

// The career grid heads every column with a caption, the previous row's
// columns too; none shows the table's own column name.
TEST_P(EmployeeFormTest, CareerGridHeadsItsColumnsWithCaptions)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    auto* career = form->findChild<EmpCareerPage*>();
    ASSERT_NE(career, nullptr);
    auto* grid = child<QTableView>(*career, "wwDBGrid1");
    ASSERT_NE(grid, nullptr);
    QStringList titles;
    // The headings are read from the grid's model by column number, so the expected list fixes
    // their order as well as their wording. A column added to the grid has to be added here at the
    // same place.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"Code", "Department", "Category", "Job Grade", "Inc Date", "Paid Date", "Old Pay",
                                   "Increment", "       New Pay", "Cost Centre", "Section", "Occupation", "Remarks",
                                   "Reasons", "Old Category", "Old Company", "Old Cost Centre", "Old Department",
                                   "Old Division", "Old Grade", "Old Job Grade", "Old Occupation", "Old Inc Date",
                                   "Old Scale", "Division"}));
}

TEST_P(EmployeeFormTest, CareerRowInEditHoldsTheUserOnTheCareerPage)
{
    addEmployee("E1", "Alice");
    careerRow("E1", "2024-01-01", "2000.00", "0.00");
    auto form = openForm(1);
    auto* career = form->findChild<EmpCareerPage*>();
    ASSERT_NE(career, nullptr);
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet5"));
    ASSERT_EQ(tabOnDisplay(*form), "TabSheet5");
    child<QPushButton>(*career, "btnCareerEdit")->click();
    ASSERT_TRUE(career->controller().isEditing());

    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet8"));
    // The real career page holds the user as the probe page did before, and the row is still in
    // edit: a refused change of page neither saves nor drops it.
    EXPECT_EQ(tabOnDisplay(*form), "TabSheet5");
    EXPECT_EQ(prompt.last(), "Career record in edit mode!");
    EXPECT_TRUE(career->controller().isEditing());

    child<QPushButton>(*career, "btnCareerCancel")->click();
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet8"));
    EXPECT_EQ(tabOnDisplay(*form), "TabSheet8");
    form->close();
}

TEST_P(EmployeeFormTest, TransferPageKeepsTransfersAndMovesTheEmployee)
{
    addEmployee("E1", "Alice");
    auto form = openForm(13);
    auto* page = form->findChild<EmpTransferPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->newTransfer());
    ASSERT_EQ(page->Grid->rowCount(), 1);
    // Column 0 is the date, typed day first, and column 3 the department. It is typed small and
    // stored as D9, and no CODE row is needed for it.
    page->Grid->item(0, 0)->setText("01/05/2024");
    page->Grid->item(0, 3)->setText("d9");
    ASSERT_TRUE(page->saveTransfer()) << prompt.last().toStdString();
    // Trimmed before comparing, so that padding in a stored code does not matter.
    EXPECT_EQ(stored("SELECT DEPARTMENT FROM TRANSFER WHERE EMP_NO = :E", "E1").asString().trimmed(), "D9");
    EXPECT_EQ(stored("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = :E", "E1").asString().trimmed(), "D9");

    page->Grid->setCurrentCell(0, 0);
    prompt.answerYes("Delete Transfer Record?");
    ASSERT_TRUE(page->removeTransfer());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TRANSFER WHERE EMP_NO = :E", "E1").asInt(), 0);
    form->close();
}

TEST_P(EmployeeFormTest, ApprovalButtonOpensTheEmployeesApprovalFlow)
{
    addEmployee("E1", "Alice");
    auto form = openForm(1);
    child<QPushButton>(*form, "btnApproval")->click();
    EXPECT_EQ(hooks.approvalFlows, QStringList{"E1"});
    form->close();
}

TEST_P(EmployeeFormTest, LeavingTheCareerPagePutsItBackOnThePeriodsRow)
{
    addEmployee("E1", "Alice");
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('STD', 2024, '202405', :S, :M, :E)",
                   {{"S", QDate(2024, 5, 1)}, {"M", QDate(2024, 5, 15)}, {"E", QDate(2024, 5, 31)}});
    careerRow("E1", "2024-01-01", "1000.00", "0.00");
    careerRow("E1", "2024-03-01", "1000.00", "250.50");   // in force for May 2024
    careerRow("E1", "2024-07-01", "1250.50", "100.01");
    auto form = openForm(1);
    auto* career = form->findChild<EmpCareerPage*>();
    ASSERT_NE(career, nullptr);
    auto* oldSalary = child<QLineEdit>(*career, "wwDBEditCareerOldSalary");
    auto* increment = child<QLineEdit>(*career, "wwDBEditCareerIncrement");
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet5"));
    ASSERT_EQ(tabOnDisplay(*form), "TabSheet5");
    // The March row, index 1, is the last one that starts by 31 May, the end of the period.
    EXPECT_EQ(career->controller().currentRow(), 1);
    EXPECT_EQ(increment->text(), "250.50");

    // The user looks at a later row in the grid, then leaves the page.
    auto* grid = child<QTableView>(*career, "wwDBGrid1");
    // Choosing a row in the grid moves the controller and the edit fields with it, without putting
    // the row in edit. That is why the page can be left without a question.
    grid->setCurrentIndex(grid->model()->index(2, 0));
    ASSERT_EQ(career->controller().currentRow(), 2);
    EXPECT_EQ(oldSalary->text(), "1250.50");
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet8"));
    EXPECT_EQ(tabOnDisplay(*form), "TabSheet8");
    EXPECT_EQ(career->controller().currentRow(), 1);
    EXPECT_EQ(oldSalary->text(), "1000.00");
    EXPECT_EQ(increment->text(), "250.50");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join("|").toStdString();
    form->close();
}

// The first page shows the salary of the career row the career page
// stands on (the mid-month cycle's row here, not the month end's), follows
// a row saved on the career page, and the career page refuses a salary
// below zero.
TEST_P(EmployeeFormTest, FirstPageAndCareerPageShowOneSalary)
{
    addEmployee("E1", "Alice", {{"HIRED_DATE", QDate(2024, 1, 1)}});
    // With this cycle the date that counts is 15 May, so the row of 20 May is not yet in force and
    // row 0 is shown. Counted to the month end it would be row 1, with 1350.51 as the new salary.
    ctx.period.editCycle = "M";
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('STD', 2024, '202405', :S, :M, :E)",
                   {{"S", QDate(2024, 5, 1)}, {"M", QDate(2024, 5, 15)}, {"E", QDate(2024, 5, 31)}});
    careerRow("E1", "2024-01-01", "1000.00", "250.50");
    careerRow("E1", "2024-05-20", "1250.50", "100.01");   // paid after the mid-month date
    // careerRow leaves these fields empty, and the career page refuses a row without a progression
    // date, so they are filled before the row is edited.
    db::Query::run(db(), "UPDATE EMP_PROS SET PROGRESSION_DATE = PAY_EFFECTIVE_DATE, SALTYPE = 'M', [PERCENT] = 100");
    auto form = openForm(1);
    auto* career = form->findChild<EmpCareerPage*>();
    ASSERT_NE(career, nullptr);
    auto* careerNew = child<QLineEdit>(*career, "wwDBEditCareerNewSalary");
    auto* careerOld = child<QLineEdit>(*career, "wwDBEditCareerOldSalary");
    auto* pageOld = child<QLineEdit>(*form, "DBEditOldSalary");
    auto* pageNew = child<QLineEdit>(*form, "DBEditNewSalary");
    EXPECT_EQ(career->controller().currentRow(), 0);
    EXPECT_EQ(careerNew->text(), "1250.50");
    EXPECT_EQ(pageNew->text(), "1250.50");
    EXPECT_EQ(pageOld->text(), "1000.00");

    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet5"));
    ASSERT_EQ(tabOnDisplay(*form), "TabSheet5");
    child<QPushButton>(*career, "btnCareerEdit")->click();
    ASSERT_TRUE(career->controller().isEditing());
    careerOld->clear();
    QTest::keyClicks(careerOld, "-5.00");
    prompt.clear();
    child<QPushButton>(*career, "btnCareerSave")->click();
    EXPECT_EQ(prompt.texts(), QStringList{"Old Salary must not be negative: -5.00"});
    EXPECT_TRUE(career->controller().isEditing());
    // The lowest stored old salary is still 1000.00, so the negative amount never reached the
    // table.
    EXPECT_EQ(stored("SELECT MIN(OLD_SALARY) FROM EMP_PROS WHERE EMP_CODE = :E", "E1").asMoney(), money("1000.00"));

    careerOld->clear();
    QTest::keyClicks(careerOld, "1100.00");
    emit careerOld->editingFinished();
    // The increment stays at 250.50, so 1100.00 + 250.50 gives 1350.50. It is one cent away from
    // the new salary of the other row, so compare closely when changing these amounts.
    EXPECT_EQ(careerNew->text(), "1350.50");
    prompt.clear();
    // Only this row is to be saved; the offer to carry the change into the other career rows is
    // declined.
    prompt.answerNo("Do you wish to update other Career Record ?");
    child<QPushButton>(*career, "btnCareerSave")->click();
    ASSERT_FALSE(career->controller().isEditing()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(pageOld->text(), "1100.00");
    EXPECT_EQ(pageNew->text(), "1350.50");
    EXPECT_EQ(pageOld->text(), careerOld->text());
    EXPECT_EQ(pageNew->text(), careerNew->text());
    form->close();
}

TEST_P(EmployeeFormTest, ZunderoSettlesTheCareerRowWhenLeavingItsPage)
{
    // This customer's profile changes what leaving the page does: it asks to save or cancel where
    // the default refuses to let the user go. It must be set before the form is opened.
    ctx.customer = common::CustomerProfile({.customerId = "ZUNDERO"});
    addEmployee("E1", "Alice");
    careerRow("E1", "2024-01-01", "2000.00", "0.00");
    // Gives the row what its checks ask for, so that Yes can store it. The last step then empties
    // one of these values to bring about the refusal.
    db::Query::run(db(), "UPDATE EMP_PROS SET PROGRESSION_DATE = PAY_EFFECTIVE_DATE, SALTYPE = 'M', [PERCENT] = 100, "
                             "SALARY_SCALE = 'S1', COMPANY = 'NONE', GRADE = 'B', NVCACCUM = 0");
    auto form = openForm(1);
    auto* career = form->findChild<EmpCareerPage*>();
    ASSERT_NE(career, nullptr);
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet5"));

    // Cancel drops the change and keeps the page.
    child<QPushButton>(*career, "btnCareerEdit")->click();
    // Set through the controller's cursor, as the test is about leaving the page and not about
    // typing.
    career->controller().cursor().setValue("REMARKS", QStringLiteral("dropped"));
    prompt.answer(ui::Button::Cancel, "Career record has been modified, Save or Cancel ");
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet8"));
    EXPECT_EQ(tabOnDisplay(*form), "TabSheet5");
    EXPECT_FALSE(career->controller().isEditing());
    EXPECT_EQ(stored("SELECT REMARKS FROM EMP_PROS WHERE EMP_CODE = :E", "E1").asString(), "");

    // Yes stores it and lets the user go.
    child<QPushButton>(*career, "btnCareerEdit")->click();
    career->controller().cursor().setValue("REMARKS", QStringLiteral("kept"));
    prompt.answerYes("Career record has been modified, Save or Cancel ");
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet8"));
    EXPECT_EQ(tabOnDisplay(*form), "TabSheet8") << prompt.texts().join('|').toStdString();
    EXPECT_EQ(stored("SELECT REMARKS FROM EMP_PROS WHERE EMP_CODE = :E", "E1").asString(), "kept");
    EXPECT_EQ(prompt.pendingAnswers(), 0);

    // A row its checks refuse keeps the user on the page, still in edit.
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet5"));
    child<QPushButton>(*career, "btnCareerEdit")->click();
    // An empty value in a required date. Yes now leads to a save that fails, so the user must be
    // kept on the page with the row still in edit.
    career->controller().cursor().setValue("PROGRESSION_DATE", db::Value());
    prompt.answerYes("Career record has been modified, Save or Cancel ");
    form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet8"));
    EXPECT_EQ(tabOnDisplay(*form), "TabSheet5");
    EXPECT_TRUE(career->controller().isEditing());
    EXPECT_EQ(prompt.last(), "Invalid Blank progression date or pay effective date!");
    child<QPushButton>(*career, "btnCareerCancel")->click();
    form->close();
}

TEST_P(EmployeeFormTest, ClosingOnTheCareerPageAsksAboutItsRowFirst)
{
    struct CareerCloseCase {
        ui::Button answer;
        const char* remarksAfter;
    };
    for (const CareerCloseCase& c : {CareerCloseCase{ui::Button::No, ""}, CareerCloseCase{ui::Button::Yes, "closing"}}) {
        // Both rounds add the same employee, so all the tables that addEmployee and careerRow fill
        // are emptied first.
        db::Query::run(db(), "DELETE FROM EMP_PROS");
        db::Query::run(db(), "DELETE FROM EMPLOYEE");
        db::Query::run(db(), "DELETE FROM EMPSERV");
        db::Query::run(db(), "DELETE FROM EMPLOYMT");
        db::Query::run(db(), "DELETE FROM EMPMISC");
        addEmployee("E1", "Alice");
        careerRow("E1", "2024-01-01", "2000.00", "0.00");
        db::Query::run(db(), "UPDATE EMP_PROS SET PROGRESSION_DATE = PAY_EFFECTIVE_DATE, SALTYPE = 'M', [PERCENT] = 100, "
                             "SALARY_SCALE = 'S1', COMPANY = 'NONE', GRADE = 'B', NVCACCUM = 0");
        auto form = openForm(1);
        auto* career = form->findChild<EmpCareerPage*>();
        ASSERT_NE(career, nullptr);
        form->pageControl()->setCurrentIndex(tabIndexOf(*form, "TabSheet5"));
        child<QPushButton>(*career, "btnCareerEdit")->click();
        career->controller().cursor().setValue("REMARKS", QStringLiteral("closing"));
        prompt.clear();
        prompt.answer(c.answer, "Career record has been modified, Yes to save? ");
        EXPECT_TRUE(form->close());
        // value(0) gives an empty text when nothing was asked, so a missing question fails the
        // comparison instead of ending the program.
        EXPECT_EQ(prompt.texts().value(0), "Career record has been modified, Yes to save? ");
        // The row was settled before the form's own question, so none follows.
        EXPECT_FALSE(prompt.wasShown("Save Record ?"));
        EXPECT_EQ(stored("SELECT REMARKS FROM EMP_PROS WHERE EMP_CODE = :E", "E1").asString(), c.remarksAfter);
    }
}

TEST_P(EmployeeFormTest, SelectorsThatNoLongerShowTheRecordAreReported)
{
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    auto form = openForm(1);
    prompt.clear();
    // Another user renames Bob after the list was built.
    db::Query::run(db(), "UPDATE EMPLOYEE SET EMP_NAME = 'Robert' WHERE EMP_NO = 'E2'");
    // The selector still holds the name from when the list was built, while the record is read
    // again on moving to it. The two differ, and that is reported.
    form->next();
    EXPECT_EQ(prompt.texts(),
              QStringList{"Please select the valid employee name#. Incorrect Lookup Employee Name# found!"});
    prompt.clear();
    form->prior();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    // A name differing only in case is the same name.
    db::Query::run(db(), "UPDATE EMPLOYEE SET EMP_NAME = 'ALICE' WHERE EMP_NO = 'E1'");
    form->next();
    // Moving to E2 reports its changed name again. That message is cleared so that the check
    // covers only the return to E1, whose name differs in case alone.
    prompt.clear();
    form->prior();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    form->close();
}

// ---- F6: the MVC accumulation of every listed employee ------------------------

class SuperUserSetting {
public:
    // Puts a settings file with a password hash in place for as long as the object lives. The
    // lowest cost values keep the hashing quick. sodium_init may be called again, as it gives a
    // negative result only on failure. The file is closed before it is loaded, so that all of it
    // has been written.
    SuperUserSetting()
    {
        char hash[crypto_pwhash_STRBYTES];
        const QByteArray pw("Sup3r!pw");
        if (sodium_init() < 0 || crypto_pwhash_str(hash, pw.constData(), pw.size(), 1, crypto_pwhash_MEMLIMIT_MIN) != 0) {
            ADD_FAILURE() << "no hash";
        }
        QFile ini(dir_.filePath(QStringLiteral("VELTO.ini")));
        if (!ini.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "no settings file";
        }
        ini.write(QByteArray("[SECURITY]\nSUPER_USER_PASSWORD=") + hash + "\n");
        ini.close();
        common::setSettings(common::SettingsFile::loadFile(ini.fileName(), dir_.path()));
    }
    // The settings are global to the program, so they are put back to empty ones, or the next test
    // would still find this password.
    ~SuperUserSetting() { common::setSettings(common::SettingsFile()); }

    // Types into the password dialog once it shows.
    static void typeWhenAsked(const QString& typed, QString* warning)
    {
        // The key press that opens the dialog returns only once the dialog is closed, so the
        // typing has to be arranged beforehand. The timer fires in the dialog's own event loop.
        // The pointer is copied, so the text it points to must live until then. If no dialog is
        // showing, nothing happens and the text stays as it was.
        QTimer::singleShot(0, [=] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<common::TFormPassword2*>(w); d && d->isVisible()) {
                    *warning = d->findChild<QLabel*>(QStringLiteral("Label1"))->text();
                    QTest::keyClicks(d->passwordEdit(), typed);
                    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
                }
        });
    }

private:
    // Keeps the settings file on disk until the object is destroyed, when the directory is removed
    // with it.
    QTemporaryDir dir_;
};

TEST_P(EmployeeFormTest, F6RecomputesEveryListedEmployeesMvcAfterTheSuperUserPassword)
{
    SuperUserSetting setting;
    db::Query::run(db(), "UPDATE PAYPARA1 SET MVC = '2', NVCROUND = '2'");
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    // The increment is 0, so old and new salary are the same; the test looks at the NVC amount and
    // its percentage.
    auto row = [&](const char* no, const char* day, const char* salary, const char* nvc, const char* pct) {
        db::Query::run(db(), "INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, OLD_SALARY, INCREMENT_AMT, NEW_SALARY, "
                             "NVC, NVCPERCENT) VALUES (:E, :D, :S, 0, :S, :N, :P)",
                       {{"E", no}, {"D", QDate::fromString(day, Qt::ISODate)}, {"S", money(salary)}, {"N", money(nvc)},
                        {"P", money(pct)}});
    };
    row("E1", "2022-01-01", "2000", "50", "2.5");
    row("E1", "2023-01-01", "2100", "30", "1.5");
    row("E1", "2024-01-01", "2200", "20", "1");
    row("E2", "2023-06-01", "3000", "15", "0.5");
    // Gives one text per career row in date order, the accumulated amount and the accumulated
    // percentage, such as "80.00/4.00". The date order matters, because the totals build up from
    // row to row.
    auto accum = [&](const char* no) {
        QStringList out;
        db::Query q(db(), "SELECT NVCACCUM, NVCMAX FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY PAY_EFFECTIVE_DATE");
        q.bind("E", QString::fromLatin1(no));
        for (q.open(); !q.eof(); q.next())
            out << q.money("NVCACCUM").toString(2) + "/" + q.money("NVCMAX").toString(2);
        return out;
    };

    // A wrong password changes nothing and keeps the form.
    auto refused = openForm(1);
    QString warning;
    // Arranged before the key is sent. The other way round, the dialog would wait with nobody to
    // type into it.
    SuperUserSetting::typeWhenAsked("wrong", &warning);
    QTest::keyClick(refused.get(), Qt::Key_F6);
    EXPECT_EQ(warning, "Process MVC?");
    EXPECT_EQ(prompt.last(), "Invalid Password!");
    EXPECT_TRUE(refused->isVisible());
    // Still zero in every row, so a wrong password stops the run before it writes anything.
    EXPECT_EQ(accum("E1"), (QStringList{"0.00/0.00", "0.00/0.00", "0.00/0.00"}));
    refused->close();

    // The right one, then No to the run's own question: nothing either.
    auto declined = openForm(1);
    SuperUserSetting::typeWhenAsked("Sup3r!pw", &warning);
    prompt.answerNo("Global MVC ?");
    QTest::keyClick(declined.get(), Qt::Key_F6);
    EXPECT_EQ(accum("E1"), (QStringList{"0.00/0.00", "0.00/0.00", "0.00/0.00"}));
    EXPECT_TRUE(declined->isVisible());
    declined->close();

    auto form = openForm(1);
    ui::CountingProgress progress;
    form->setProgress(&progress);
    SuperUserSetting::typeWhenAsked("Sup3r!pw", &warning);
    prompt.answerYes("Global MVC ?");
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(prompt.last(), "- COMPLETED - ");
    EXPECT_FALSE(form->isVisible());
    // Running totals for E1: 50, then 50 + 30 = 80, then 80 + 20 = 100; the percentages go 2.5, 4
    // and 5. E2 starts again from its own first row, so the totals do not carry over between
    // employees.
    EXPECT_EQ(accum("E1"), (QStringList{"50.00/2.50", "80.00/4.00", "100.00/5.00"}));
    EXPECT_EQ(accum("E2"), (QStringList{"15.00/0.50"}));
    // The progress text still names the last employee handled, which shows that the run reached
    // the end of the list.
    EXPECT_EQ(progress.text(), "Process Employee#E2");
}

TEST_P(EmployeeFormTest, MaintenanceF10PurgesTheUsersEmployeesAfterTheSuperUserPassword)
{
    SuperUserSetting setting;
    // For the maintenance user F10 purges, while for other users it updates the bank account. The
    // user is set before the employees are added, so that they belong to this user.
    ctx.user.userId = "ZMAINT";
    ctx.maintenanceUserId = "ZMAINT";
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    careerRow("E1", "2024-01-01", "2000.00", "0.00");
    careerRow("E2", "2024-01-01", "3000.00", "0.00");
    db::Query::run(db(), "INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE) VALUES ('E1', 'TRANS'), ('E2', 'TRANS')");
    // Packs three counts into one number, employees in the hundreds, career rows in the tens and
    // allowances in the units: two of each make 222. This works as long as career rows and
    // allowances stay below ten.
    auto employees = [&] {
        return db::Query::scalar(db(), "SELECT COUNT(*) FROM EMPLOYEE").asInt() * 100
               + db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_PROS").asInt() * 10
               + db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_ALW").asInt();
    };
    ASSERT_EQ(employees(), 222);

    // No to the question, then a wrong password: nothing goes.
    auto declined = openForm(1);
    prompt.answerNo("Purge Employee data?");
    QTest::keyClick(declined.get(), Qt::Key_F10);
    EXPECT_TRUE(declined->isVisible());
    declined->close();
    auto refused = openForm(1);
    QString warning;
    SuperUserSetting::typeWhenAsked("wrong", &warning);
    prompt.answerYes("Purge Employee data?");
    QTest::keyClick(refused.get(), Qt::Key_F10);
    EXPECT_EQ(warning, "Warning. The records will be permanently deleted \r\nif you decide to proceed it.");
    EXPECT_EQ(prompt.last(), "Invalid Password!");
    EXPECT_TRUE(refused->isVisible());
    EXPECT_EQ(employees(), 222);
    refused->close();

    auto form = openForm(1);
    ui::CountingProgress progress;
    form->setProgress(&progress);
    prompt.clear();
    SuperUserSetting::typeWhenAsked("Sup3r!pw", &warning);
    prompt.answerYes("Purge Employee data?");
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    const QStringList texts = prompt.texts();
    // The three texts are the question, the statement that selects the employees, and the closing
    // message, in that order.
    ASSERT_EQ(texts.size(), 3) << texts.join("|").toStdString();
    EXPECT_TRUE(texts[1].startsWith("SELECT EMPLOYEE.EMP_NO")) << texts[1].toStdString();
    EXPECT_EQ(texts[2], "- COMPLETED -");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(employees(), 0);
    // Every purged employee leaves an audit record of its own, two here.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Delete Employee Record'").asInt(), 2);
}

TEST_P(EmployeeFormTest, GlobalMvcPassesOverOldLeaversAndReportsMissingEmployees)
{
    db::Query::run(db(), "UPDATE PAYPARA1 SET MVC = '2', NVCROUND = '2'");
    // The two dates lie on either side of the limit: who left by 31 December 2012 is passed over,
    // who left on 1 January 2013 is still computed.
    addEmployee("OLD", "Left 2012", {{"TERMINATION_DATE", QDate(2012, 12, 31)}});
    addEmployee("NEW", "Left 2013", {{"TERMINATION_DATE", QDate(2013, 1, 1)}});
    // GHOST has a career row but no employee. It is reported as missing, and its row is computed
    // all the same.
    for (const char* no : {"OLD", "NEW", "GHOST"})
        db::Query::run(db(), "INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, OLD_SALARY, INCREMENT_AMT, NEW_SALARY, "
                             "NVC, NVCPERCENT) VALUES (:E, '2012-01-01', 1000, 0, 1000, 10, 1)",
                       {{"E", QString::fromLatin1(no)}});
    EmployeeFormService service(db(), ctx);
    ui::CountingProgress progress;
    EXPECT_EQ(service.globalMvcRecalculation({"OLD", "NEW", "GHOST"}, progress), QStringList{"unable to locate employee#GHOST"});
    auto accumOf = [&](const char* no) {
        return stored("SELECT NVCACCUM FROM EMP_PROS WHERE EMP_CODE = :E", QString::fromLatin1(no)).asMoney();
    };
    EXPECT_EQ(accumOf("OLD"), Money());
    EXPECT_EQ(accumOf("NEW"), Money::fromUnits(10));
    EXPECT_EQ(accumOf("GHOST"), Money::fromUnits(10));
    EXPECT_TRUE(progress.ended());

    // Cancelled after the first employee it reached: the rest stay as they were.
    db::Query::run(db(), "UPDATE EMP_PROS SET NVCACCUM = 0");
    // This counter stops the run after one employee. The totals were set back to zero before, so
    // GHOST still at zero shows that the run ended there, while the work done for NEW is kept.
    ui::CountingProgress stopping(1);
    service.globalMvcRecalculation({"NEW", "GHOST"}, stopping);
    EXPECT_EQ(accumOf("NEW"), Money::fromUnits(10));
    EXPECT_EQ(accumOf("GHOST"), Money());
}

VELTO_DB_TEST_SUITE(EmployeeFormTest);
