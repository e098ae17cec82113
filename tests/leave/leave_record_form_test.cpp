// The leave record window offscreen through its widgets, its summary panel,
// the sick-leave cycle, the leave-day calendar's hint and the resignation
// check of the entitlement screen, on both engines.
#include "claims/tables.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/entitlement_screen.h"
#include "leave/forms/TFormCalPopup.h"
#include "leave/forms/TFormEntitle.h"
#include "leave/forms/TFormLVrecord.h"
#include "leave/forms/TFormLvBrowse.h"
#include "leave/leave_record_steps.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using velto::Money;
using velto::db::Query;
using velto::leave::LeaveRecordScreen;
using velto::leave::TFormLVrecord;

namespace {

// Turns an ASCII literal into a QString for the SQL parameters, widget names and expected texts
// below. The bytes are read as Latin-1, so a literal with UTF-8 letters beyond ASCII would come
// out wrong.
QString q(const char* s) { return QString::fromLatin1(s); }

// Gives each test a freshly seeded database, a leave context and a scripted prompt. A test first
// adds its own rows or alters ctx_, then builds a Window, drives the widgets and compares boxes,
// prompts and stored rows. The seeded numbers are expected literally further down, so a change in
// SetUp shifts results in many tests.
class LeaveRecordForm : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        // The base goes first because everything after it works on db().
        DbTest::SetUp();
        velto::common::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        velto::leave::registerTables();
        velto::claims::registerTables();
        // This call gets nothing but the connection, so the table definitions have to be
        // registered before it. A module left out of the list above would have its tables missing
        // when the inserts below run.
        velto::db::createMissingTables(db());
        ctx_.db = &db();
        ctx_.user.userId = q("ADMIN");
        // May 2024 is the period under edit: it appears in the window title, and the summary panel
        // reads month "05" because of it.
        ctx_.period.editPeriod = q("202405");
        ctx_.period.editCycle = q("E");
        ctx_.period.periodYear = q("2024");
        ctx_.period.periodMonth = 5;
        // One leave-year row for the calendar year 2024. The two window tests change its dates or
        // its PRORATE_METHOD before they open the window.
        run("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CURRENT_METHOD, CATEGORY) "
            "VALUES ('2024', :S, :E, 'F', 'F', 'C')",
            {{q("S"), QDate(2024, 1, 1)}, {q("E"), QDate(2024, 12, 31)}});
        // The named parameter :C is bound once and fills both CODE and DESC. ANNU is the code a
        // new entry starts with, as the first test checks.
        for (const char* c : {"ANNU", "SICK", "NPL"})
            run("INSERT INTO CODE (CATEGORY, CODE, [DESC], METHOD) VALUES ('LEA', :C, :C, 'W')", {{q("C"), q(c)}});
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'FIN', 'FINANCE')", {});
        // The hire date matters: 16 March gives the anniversary window that starts in March and
        // the sick-leave cycle that starts on 16 March.
        employee("E1", "ALICE", QDate(2015, 3, 16));
        employee("E2", "BOB", QDate(2018, 1, 8));
        // One prepared statement serves all twelve months; the loop binds every parameter again
        // before each exec.
        Query per(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                          "VALUES ('MTH', 2024, :P, :S, :M, :E)"));
        for (int m = 1; m <= 12; ++m) {
            const QDate s(2024, m, 1);
            per.bind(q("P"), s.toString(q("yyyyMM")));
            per.bind(q("S"), s);
            per.bind(q("M"), QDate(2024, m, 15));
            // The month's length comes from the date, so February 2024 ends on the 29th.
            per.bind(q("E"), QDate(2024, m, s.daysInMonth()));
            per.exec();
        }
        // The parts add up to the ledger below: 14 full, 1.5 brought forward and 1 in AVAIL make
        // the 16.5 of TXENTITLE. The summary panel test expects each of these numbers.
        run("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, AVAIL, [CURRENT]) "
            "VALUES ('E1', '2024', 'ANNU', 14, 1.5, 1, 0)", {});
        // One ledger row per month, nothing taken yet. The month is stored as two-digit text, "05"
        // and not "5", and the tests' updates select it in that form.
        for (int m = 1; m <= 12; ++m)
            run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXENTITLE, TXTAKE, "
                "TXBALANCE) VALUES ('2024', 'E1', 'ANNU', '2024', :M, 14, 16.5, 0, 16.5)",
                {{q("M"), QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))}});
    }

    void run(const char* sql, std::initializer_list<std::pair<QString, velto::db::Value>> params)
    {
        Query::run(db(), QString::fromLatin1(sql), params);
    }
    // Returns the first value of the query as an integer. Besides counting, two tests use it to
    // read the ID of the single application.
    qint64 count(const char* sql) { return Query::scalar(db(), QString::fromLatin1(sql)).asInt(); }

    // Adds an employee with the service, employment and calendar rows that go with it. The
    // department FIN and pay group MTH are fixed, so every employee made here shares the pay
    // periods seeded above, and EMPSERV names the user ADMIN that ctx_ is logged in as.
    void employee(const char* empNo, const char* name, QDate hired)
    {
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, SEX, DEPARTMENT_CODE, PAY_GROUP) "
            "VALUES (:E, :N, :H, 'F', 'FIN', 'MTH')",
            {{q("E"), q(empNo)}, {q("N"), q(name)}, {q("H"), hired}});
        run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')", {{q("E"), q(empNo)}});
        run("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)", {{q("E"), q(empNo)}});
        Query cal(db(), q("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :W)"));
        // The calendar runs past the end of 2024 to 31 March 2025, because the anniversary window
        // reaches into February 2025 and the April to March leave year ends on that day.
        for (QDate d(2024, 1, 1); d <= QDate(2025, 3, 31); d = d.addDays(1)) {
            cal.bind(q("E"), q(empNo));
            cal.bind(q("D"), d);
            // Qt numbers the days from Monday 1 to Sunday 7, so 6 and 7 become "O" and the
            // weekdays "F". The day counts rest on this: Friday 10 May to Wednesday 15 May gives
            // four days, with the 11th and 12th left out.
            cal.bind(q("W"), d.dayOfWeek() >= 6 ? q("O") : q("F"));
            cal.exec();
        }
    }

    // The window with the program's own steps.
    struct Window {
        // The screen takes the steps and the form takes the screen, so they must be built in that
        // order. C++ follows the order of the member declarations and not of this list. By the
        // time dialogs(this) runs, the two clinic members declared earlier already exist.
        Window(const velto::leave::LeaveContext& ctx, velto::ui::ScriptedPrompt& prompt, LeaveRecordScreen::Rights rights,
               const QString& last = QString())
            : steps(ctx, prompt), screen(ctx, steps, prompt, rights), form(screen, prompt, last, dialogs(this))
        {
        }
        // Stands in for the clinic list of the sick-leave entry. The lambda keeps a pointer to the
        // Window and reads clinicChosen when it is called, so a test can set the choice after the
        // window is built. The Window must stay at its address while the form lives.
        static TFormLVrecord::Dialogs dialogs(Window* self)
        {
            TFormLVrecord::Dialogs d;
            d.panelDoctor = [self](const QList<std::pair<QString, QString>>& clinics) {
                self->clinicsOffered = clinics;
                return self->clinicChosen;
            };
            return d;
        }
        // What the form offered the last time it asked; each call overwrites it.
        QList<std::pair<QString, QString>> clinicsOffered;
        // Empty means the user closed the list without choosing a clinic.
        std::optional<QString> clinicChosen;
        template <class W>
        W* get(const char* name)
        {
            // Finds the widget by its object name and type. EXPECT is used since gtest's fatal
            // ASSERT needs a function returning void; the message names the widget that was not
            // found.
            W* w = form.findChild<W*>(q(name));
            EXPECT_NE(w, nullptr) << name;
            return w;
        }
        void type(const char* name, const QString& text)
        {
            auto* e = get<QLineEdit>(name);
            e->setText(text);
            // setText alone does not count as finishing an edit. The Return key makes the line
            // edit emit editingFinished, which is the point where a form can take over the value
            // and work out the other boxes.
            QTest::keyClick(e, Qt::Key_Return);
        }
        void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
        // Both indexes must point at a filled cell. The tests read column 0 as the leave code, 1
        // as the start date, 2 as the end date and 5 as the approval.
        QString cell(int row, int column) { return get<QTableWidget>("wwDBGrid1")->item(row, column)->text(); }

        // Keep these three in this order: construction goes downwards and destruction upwards, so
        // the form is gone before the screen it refers to, and the screen before the steps.
        velto::leave::LeaveCoreSteps steps;
        LeaveRecordScreen screen;
        TFormLVrecord form;
    };

    // Tests that alter the context do it before they build the window or screen that is to see the
    // change.
    velto::leave::LeaveContext ctx_;
    // Collects the texts shown and hands out the answers queued beforehand. An answer has to be
    // queued before the click or close that raises its question, because the question is asked
    // inside that call.
    velto::ui::ScriptedPrompt prompt_;
};

// Enter, save, approve and remove through the window's buttons and boxes.
TEST_P(LeaveRecordForm, EnterApproveAndRemoveThroughTheWindow)
{
    // The empty braces take the default rights, which permit both entering and removing, as the
    // clicks below rely on.
    Window w(ctx_, prompt_, {});
    EXPECT_EQ(w.form.windowTitle(), q("Leave Record - 202405"));
    EXPECT_EQ(w.get<QComboBox>("wwDBLookupCombo1")->currentText(), q("E1"));
    EXPECT_EQ(w.get<QLabel>("lblDept")->text(), q("FINANCE"));
    EXPECT_EQ(w.get<QTableWidget>("wwDBGrid1")->rowCount(), 0);
    // Save opens up with an entry and Insert closes; the check on Insert follows after the click.
    EXPECT_FALSE(w.get<QPushButton>("BitBtnSave")->isEnabled());

    // A pending annual leave of two days from Monday 13 May.
    w.click("BitBtnInsert");
    ASSERT_TRUE(w.form.editing());
    EXPECT_EQ(w.get<QComboBox>("wwDBLookupCombo3")->currentText(), q("ANNU"));
    EXPECT_EQ(w.get<QComboBox>("wwDBCombobox1")->currentText(), q("Y"));
    EXPECT_EQ(w.get<QLineEdit>("wwDBEdit2")->text(), q("0.00"));
    EXPECT_FALSE(w.get<QPushButton>("BitBtnInsert")->isEnabled());
    w.type("DBDateEdit1", q("13/05/2024"));
    w.type("wwDBEdit2", q("2"));
    // Two working days from Monday the 13th end on Tuesday the 14th; the end date is worked out
    // from the days typed.
    EXPECT_EQ(w.get<QLineEdit>("wwDBEditEndDate")->text(), q("14/05/2024"));
    // A new entry starts as approved, so the approval has to be blanked to get a pending
    // application.
    w.get<QComboBox>("wwDBCombobox1")->setCurrentText(QString());
    w.type("wwDBEdit6", q("family trip"));
    w.click("BitBtnSave");
    // A refused save leaves the form in editing and gives its reason through the prompt, so the
    // failure message prints the prompts.
    ASSERT_FALSE(w.form.editing()) << qPrintable(prompt_.texts().join('|'));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE WHERE EMPCODE = 'E1' AND APRROVED = '' AND REMARKS = 'family trip'"), 1);
    // The pending state is stored in two ways: blank in the application's APRROVED and 'c' in
    // APPROVED of its day rows. Two days give two rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'E1' AND APPROVED = 'c'"), 2);
    // The saved application carries its own AUTOINC value as ID, the number its day rows refer to.
    // Tests that insert applications by SQL set this up with an UPDATE of their own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE WHERE ID = AUTOINC"), 1);
    ASSERT_EQ(w.get<QTableWidget>("wwDBGrid1")->rowCount(), 1);
    EXPECT_EQ(w.cell(0, 0), q("ANNU"));
    EXPECT_EQ(w.cell(0, 2), q("14/05/2024"));
    EXPECT_EQ(w.cell(0, 5), QString());

    // Approving it keeps its two day rows and marks them approved.
    w.click("BitBtnEdit");
    ASSERT_TRUE(w.form.editing());
    w.get<QComboBox>("wwDBCombobox1")->setCurrentText(q("Y"));
    w.click("BitBtnSave");
    ASSERT_FALSE(w.form.editing()) << qPrintable(prompt_.texts().join('|'));
    // The count stays at two, so approving must not add a second set of day rows beside the
    // pending ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE = 'E1' AND APPROVED = 'Y'"), 2);
    EXPECT_EQ(w.cell(0, 5), q("Yes"));

    // Removing asks first; No keeps it, Yes removes the application and its days.
    prompt_.answerNo(q("Are you sure to delete leave record ?"));
    w.click("BitBtnDelete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 1);
    prompt_.answerYes(q("Are you sure to delete leave record ?"));
    w.click("BitBtnDelete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX"), 0);
    EXPECT_EQ(w.get<QTableWidget>("wwDBGrid1")->rowCount(), 0);
    // A transaction left open by any of the steps above would show here as a depth over zero.
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A typed end date gives the days, working days of the employee's
// calendar; a clash with leave already taken is told once, however many
// boxes the user leaves, and the save still refuses it.
TEST_P(LeaveRecordForm, TypedDatesGiveTheDaysAndAClashIsToldOnce)
{
    Window w(ctx_, prompt_, {});
    w.click("BitBtnInsert");
    ASSERT_TRUE(w.form.editing());
    w.type("DBDateEdit1", q("10/05/2024"));   // a Friday
    w.type("wwDBEditEndDate", q("15/05/2024"));
    // The 10th, 13th, 14th and 15th count; the weekend between them is "O" in the employee's
    // calendar.
    EXPECT_EQ(w.get<QLineEdit>("wwDBEdit2")->text(), q("4.00"));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << qPrintable(prompt_.texts().join('|'));
    // The first entry is dropped, so the count at the end of the test sees the inserted sick leave
    // alone.
    w.click("BitBtnCancel");

    // An approved sick day on 22 May, with the same ID 99 in the application and in its day row
    // below.
    run("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID) "
        "VALUES ('E1', 'SICK', :D, :D, 1, 'Y', 99)",
        {{q("D"), QDate(2024, 5, 22)}});
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED, [YEAR], [MONTH]) "
        "VALUES ('SICK', 'E1', :D, 99, 1, 'Y', 2024, 5)",
        {{q("D"), QDate(2024, 5, 22)}});
    Window again(ctx_, prompt_, {});
    again.click("BitBtnInsert");
    // Drops whatever was shown up to here, so the comparison below sees the clash message alone.
    prompt_.clear();
    again.type("DBDateEdit1", q("20/05/2024"));
    again.type("wwDBEdit2", q("3"));
    // Three days from Monday the 20th reach Wednesday the 22nd, the day already taken.
    EXPECT_EQ(again.get<QLineEdit>("wwDBEditEndDate")->text(), q("22/05/2024"));
    // Leaving the Hour box and then the unchanged start date gives the form two more occasions to
    // report the clash. The exact list comparison below fails if either repeats it.
    again.type("wwDBEditNPLHR", q("0"));
    again.type("DBDateEdit1", q("20/05/2024"));
    const QString clash = q("Employee No : E1 already taken leave on this day. [Date] 22/05/2024");
    EXPECT_EQ(prompt_.texts(), QStringList{clash});
    prompt_.clear();
    again.click("BitBtnSave");
    EXPECT_TRUE(again.form.editing());
    // The prompt was cleared before the save, so this is a second telling: saving reports the
    // clash even though it was already told during entry.
    EXPECT_EQ(prompt_.texts(), QStringList{clash});
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 1);
}

// Closing in the middle of an entry asks "Save record ?"; No stores nothing.
TEST_P(LeaveRecordForm, ClosingAnEntryAsksAndNoStoresNothing)
{
    // The last argument names the employee to open on; without it the window opens on E1.
    Window w(ctx_, prompt_, {}, q("E2"));
    EXPECT_EQ(w.get<QComboBox>("wwDBLookupCombo1")->currentText(), q("E2"));
    w.click("BitBtnInsert");
    w.type("DBDateEdit1", q("13/05/2024"));
    w.type("wwDBEdit2", q("1"));
    // "R" is kept for the self-service channel.
    auto* approval = w.get<QComboBox>("wwDBCombobox1");
    approval->setCurrentText(q("R"));
    // Changing the text from code does not emit activated, the signal of a user's choice, so the
    // test emits it by hand.
    approval->activated(approval->currentIndex());
    EXPECT_EQ(prompt_.last(), q("Pls select Yes or No for approval, Delete used for ELeave !"));
    // The refused "R" is put back to "Y", the value a new entry starts with.
    EXPECT_EQ(approval->currentText(), q("Y"));
    prompt_.answerNo(q("Save record ?"));
    w.form.close();
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
    // The employee shown at closing can be read from the form afterwards, in the same form as the
    // constructor's last argument.
    EXPECT_EQ(w.form.lastEmployee(), q("E2"));
    // Zero proves that the queued "No" was used, so the question really was asked.
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
}

// The employee lookups: by number, by name (listed by name), and a typed
// number that is not in the list.
TEST_P(LeaveRecordForm, EmployeeLookupsFindTheEmployee)
{
    // AARON has the highest listed number but the first name in the alphabet, which makes an
    // ordering by name differ from one by number.
    employee("E3", "AARON", QDate(2019, 5, 2));
    // Paid for the last time before the pay group's year: not listed.
    employee("E4", "ZED", QDate(2019, 5, 2));
    // The last payment on 31 December 2023 lies one day before the START_DATE of the pay group
    // header inserted next, and that is enough to drop E4 from the lists.
    run("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E4'", {{q("D"), QDate(2023, 12, 31)}});
    run("INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], START_DATE, HOURWORK) VALUES ('MTH', 2024, :D, 0)",
        {{q("D"), QDate(2024, 1, 1)}});
    run("INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, RELATIONSHIP) VALUES ('E1', 'T2012345A', 'SON')", {});
    run("INSERT INTO FAMILY (EMP_CODE, IC_PASSPORT_NUM, RELATIONSHIP) VALUES ('E1', 'S7012345B', 'SPOUSE')", {});
    Window w(ctx_, prompt_, {});
    // The header row just inserted has HOURWORK 0, and the employee still gets eight hours a day.
    EXPECT_EQ(w.screen.leaveEmployee().hoursPerDay, Money::fromUnits(8));
    auto* nric = w.get<QComboBox>("wwDBLookupComboDlg1");
    // Two family members were inserted, and the list holds the son alone; the spouse is left out.
    ASSERT_EQ(nric->count(), 1);
    EXPECT_EQ(nric->itemText(0), q("T2012345A"));
    auto* names = w.get<QComboBox>("wwDBLookupCombo2");
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->itemText(0), q("AARON"));
    EXPECT_EQ(names->currentText(), q("ALICE"));
    // Index 0 is AARON in the name list, so the number box must move to E3 and not to the first
    // number, E1.
    names->activated(0);
    EXPECT_EQ(w.get<QComboBox>("wwDBLookupCombo1")->currentText(), q("E3"));
    EXPECT_EQ(w.screen.employee()->empNo, q("E3"));
    auto* numbers = w.get<QComboBox>("wwDBLookupCombo1");
    // Typed in lower case, yet E2 is found. setEditText does not finish the edit, so the signal is
    // emitted on the next line.
    numbers->setEditText(q("e2"));
    numbers->lineEdit()->editingFinished();
    EXPECT_EQ(w.screen.employee()->empNo, q("E2"));
    EXPECT_EQ(names->currentText(), q("BOB"));
    numbers->setEditText(q("X9"));
    numbers->lineEdit()->editingFinished();
    EXPECT_EQ(prompt_.last(), q("Unable to locate Employee#X9"));
    // An unknown number is reported and the screen stays on the employee it had.
    EXPECT_EQ(w.screen.employee()->empNo, q("E2"));
    w.click("BitBtnFirst");
    EXPECT_EQ(w.screen.employee()->empNo, q("E1"));
    w.click("BitBtnLast");
    // First and last go by number, so the last is E3; E4 is not in the list.
    EXPECT_EQ(numbers->currentText(), q("E3"));
}

// Sick leave offers the employee's panel clinics: a choice fills the reason;
// closing the list without one stores nothing.
TEST_P(LeaveRecordForm, SickLeaveOffersThePanelClinics)
{
    run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('HOS', 'RAF', 'RAFFLES CLINIC')", {});
    run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('HOS', 'TAN', 'TAN FAMILY CLINIC')", {});
    // TAN goes in before RAF, and the offer is expected in that order, which is not alphabetical.
    // The panel holds codes; the names shown come from the 'HOS' rows above.
    run("INSERT INTO PANEL (CODE, EMPCODE) VALUES ('TAN', 'E1')", {});
    run("INSERT INTO PANEL (CODE, EMPCODE) VALUES ('RAF', 'E1')", {});
    Window w(ctx_, prompt_, {});
    w.click("BitBtnInsert");
    auto* code = w.get<QComboBox>("wwDBLookupCombo3");
    code->setEditText(q("SICK"));
    code->lineEdit()->editingFinished();
    using Clinics = QList<std::pair<QString, QString>>;
    EXPECT_EQ(w.clinicsOffered, (Clinics{{q("TAN"), q("TAN FAMILY CLINIC")}, {q("RAF"), q("RAFFLES CLINIC")}}));
    // clinicChosen is still empty here, so the offer was closed without a choice and the reason
    // stays blank.
    EXPECT_EQ(w.get<QLineEdit>("wwDBEdit6")->text(), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
    w.form.cancelClick();
    // The form's callback reads this at its next call, so the second entry of the same window gets
    // a clinic.
    w.clinicChosen = q("RAFFLES CLINIC");
    w.click("BitBtnInsert");
    code->setEditText(q("SICK"));
    code->lineEdit()->editingFinished();
    EXPECT_EQ(w.get<QLineEdit>("wwDBEdit6")->text(), q("RAFFLES CLINIC"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLEAVE"), 0);
}

// Without the write right, or with view-only access, no changing buttons.
TEST_P(LeaveRecordForm, RightsDecideTheButtons)
{
    // Going by the cases, the three flags are the write right, the delete right and view-only.
    // Deleting needs the write right too, and view-only overrules both.
    struct Case {
        LeaveRecordScreen::Rights rights;
        bool change, remove;
    } cases[] = {
        {{true, true, false}, true, true},
        {{true, false, false}, true, false},
        {{false, true, false}, false, false},
        {{true, true, true}, false, false},
    };
    for (const Case& c : cases) {
        Window w(ctx_, prompt_, c.rights);
        // isHidden and not isVisible: the window is never shown, so isVisible would be false for
        // every button, whatever the rights.
        for (const char* b : {"BitBtnInsert", "BitBtnEdit", "BitBtnSave", "BitBtnCancel"})
            EXPECT_EQ(!w.get<QPushButton>(b)->isHidden(), c.change) << b;
        EXPECT_EQ(!w.get<QPushButton>("BitBtnDelete")->isHidden(), c.remove);
        // Calls the handler directly, past the hidden button. The right has to be checked there
        // too, since hiding the button does not stop this call.
        w.form.newClick();
        EXPECT_EQ(w.form.editing(), c.change);
        w.form.cancelClick();
    }
}

// The summary panel of the selected application's code: its ledger month,
// or the approved days summed when the code has no ledger.
TEST_P(LeaveRecordForm, SummaryPanelShowsTheLedgerMonthOrTheDaysTaken)
{
    // Month 05 is the edit period, month 12 the year-end line. Two days taken from 16.5 leave
    // 14.5; the other months keep a take of 0, so reading a wrong month would show.
    run("UPDATE EMP_LVTX SET TXTAKE = 2, TXBALANCE = 14.5 WHERE MONTH IN ('05', '12')", {});
    Window w(ctx_, prompt_, {});
    EXPECT_EQ(w.get<QLineEdit>("edtYrEntitle")->text(), q("14.00"));
    EXPECT_EQ(w.get<QLineEdit>("edtBF")->text(), q("1.5000"));
    EXPECT_EQ(w.get<QLineEdit>("edtAdjust")->text(), q("1.00"));
    EXPECT_EQ(w.get<QLineEdit>("edtEntitle")->text(), q("14.00"));
    // 14 of the year, 1.5 brought forward and 1 of adjustment. No application exists here, and the
    // panel shows ANNU.
    EXPECT_EQ(w.get<QLineEdit>("edtTotalEntitle")->text(), q("16.50"));
    EXPECT_EQ(w.get<QLineEdit>("edtTaken")->text(), q("2.00"));
    EXPECT_EQ(w.get<QLineEdit>("edtBalance")->text(), q("14.50"));
    EXPECT_EQ(w.get<QLabel>("lblYearEnd")->text(), q("ANNU Leave Taken at as Prd 12 : 2.00 Bal : 14.50"));

    // Sick leave has no ledger: the approved days of months 1..5 and 1..12.
    const auto summary = [&] { return w.screen.summary(q("SICK")); };
    // One approved day in March, which lies in both ranges, 1..5 and 1..12.
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, [YEAR], [MONTH]) VALUES "
        "('SICK', 'E1', :D, 5, 1, 0, 'Y', 2024, 3)", {{q("D"), QDate(2024, 3, 4)}});
    // A half day in September falls after the edit period, so it belongs to the year-end figure
    // alone.
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, [YEAR], [MONTH]) VALUES "
        "('SICK', 'E1', :D, 6, 0.5, 0, 'Y', 2024, 9)", {{q("D"), QDate(2024, 9, 2)}});
    // A pending day in April lies in both ranges and must be counted in neither.
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, [YEAR], [MONTH]) VALUES "
        "('SICK', 'E1', :D, 7, 1, 0, 'c', 2024, 4)", {{q("D"), QDate(2024, 4, 2)}});
    const velto::leave::LeaveSummary s = summary();
    EXPECT_EQ(s.ledgerMonth, q("05"));
    // Without a ledger the figures are absent, not zero, so the two cases can be told apart.
    EXPECT_FALSE(s.yrEntitle.has_value());
    EXPECT_FALSE(s.balance.has_value());
    EXPECT_EQ(s.taken, q("1.00"));
    // 1 day of March plus 0.5 of September; the taken figure above stops at May and gives 1.00.
    EXPECT_EQ(s.yearEndLine, q("SICK Leave Taken at as Prd 12 : 1.50"));
}

// With leave years from anniversaries, the list covers the employee's
// anniversary year: hired in March, period in 2024. Opening the window
// lists the leave-year row's dates with the employee's year; choosing the
// employee (here "|<") sets the anniversary window.
TEST_P(LeaveRecordForm, AnniversaryYearWindowListsItsApplications)
{
    run("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('LEAVE', 'ENTITLEMENT', 'ANNIVERSARY')", {});
    run("UPDATE LEAVESET SET PRORATE_METHOD = 'A'", {});
    // The settings are read from the CUSTOM table into the context, so this has to come after the
    // insert above and before the window is built.
    ctx_.settings = velto::leave::LeaveSettings::read(db());
    // The year column is what the application carries by itself; it need not match the dates, as
    // the first row shows.
    struct Row {
        QDate start, end;
        const char* year;
    } rows[] = {
        {QDate(2024, 2, 26), QDate(2024, 2, 29), "2023"},   // before the window
        {QDate(2024, 3, 4), QDate(2024, 3, 4), "2024"},
        {QDate(2025, 2, 27), QDate(2025, 2, 28), "2025"},   // the window's last days
        {QDate(2025, 3, 3), QDate(2025, 3, 3), "2025"},     // after it
    };
    qint64 id = 1;
    for (const Row& r : rows)
        run("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID, [YEAR]) "
            "VALUES ('E1', 'ANNU', :S, :E, 1, 'Y', :I, :Y)",
            {{q("S"), r.start}, {q("E"), r.end}, {q("I"), id++}, {q("Y"), q(r.year)}});
    Window w(ctx_, prompt_, {});
    EXPECT_EQ(w.screen.windowStart(), QDate(2024, 1, 1));
    EXPECT_EQ(w.screen.windowEnd(), QDate(2024, 12, 31));
    EXPECT_EQ(w.screen.windowYear(), q("2024"));
    // The first row is listed for its dates although it carries 2023. The two rows of 2025 match
    // neither the dates nor the year.
    ASSERT_EQ(w.get<QTableWidget>("wwDBGrid1")->rowCount(), 2);
    EXPECT_EQ(w.cell(0, 1), q("26/02/2024"));
    EXPECT_EQ(w.cell(1, 1), q("04/03/2024"));

    // The employee stays E1, but choosing is what switches the window to the anniversary year.
    w.click("BitBtnFirst");
    // The hire day is the 16th, yet the window starts on the first of the hire month. It ends on
    // the last day before March comes round again.
    EXPECT_EQ(w.screen.windowStart(), QDate(2024, 3, 1));
    EXPECT_EQ(w.screen.windowEnd(), QDate(2025, 2, 28));
    ASSERT_EQ(w.get<QTableWidget>("wwDBGrid1")->rowCount(), 2);
    // The February 2024 row drops out and the one ending on 28 February 2025, the window's last
    // day, comes in.
    EXPECT_EQ(w.cell(0, 1), q("04/03/2024"));
    EXPECT_EQ(w.cell(1, 1), q("27/02/2025"));
}

// Without anniversary years the window is the leave-year row's from the
// start: a leave year of April to March lists what starts or ends in it,
// or carries its year, and keeps doing so on the next employee.
TEST_P(LeaveRecordForm, LeaveYearRowWindowOnOpeningAndAfterChoosing)
{
    run("UPDATE LEAVESET SET START_DATE = :S, END_DATE = :E", {{q("S"), QDate(2024, 4, 1)}, {q("E"), QDate(2025, 3, 31)}});
    struct Row {
        QDate start, end;
        const char* year;
    } rows[] = {
        {QDate(2024, 3, 28), QDate(2024, 3, 29), "2023"},   // before the leave year
        {QDate(2024, 3, 29), QDate(2024, 4, 1), "2023"},    // ends in it
        {QDate(2024, 2, 5), QDate(2024, 2, 5), "2024"},     // its year
        {QDate(2025, 3, 31), QDate(2025, 4, 1), "2025"},    // starts on its last day
        {QDate(2025, 4, 1), QDate(2025, 4, 1), "2025"},     // after it
    };
    qint64 id = 1;
    // Both employees get the same five applications under running IDs 1 to 10, so one expected
    // list serves before and after the move to E2.
    for (const char* emp : {"E1", "E2"})
        for (const Row& r : rows)
            run("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID, [YEAR]) "
                "VALUES (:P, 'ANNU', :S, :E, 1, 'Y', :I, :Y)",
                {{q("P"), q(emp)}, {q("S"), r.start}, {q("E"), r.end}, {q("I"), id++}, {q("Y"), q(r.year)}});
    ctx_.period.editPeriod = q("202406");
    Window w(ctx_, prompt_, {});
    // Reads the start dates in the order of the grid, so the comparison checks the sorting as well
    // as the selection.
    auto dates = [&] {
        QStringList out;
        auto* grid = w.get<QTableWidget>("wwDBGrid1");
        for (int r = 0; r < grid->rowCount(); ++r)
            out << w.cell(r, 1);
        return out;
    };
    // Sorted by start date. 5 February is in for its year 2024, 29 March because it ends on 1
    // April, and 31 March 2025 because it starts on the last day. The other two meet none of these
    // conditions.
    const QStringList expected{q("05/02/2024"), q("29/03/2024"), q("31/03/2025")};
    EXPECT_EQ(w.screen.windowStart(), QDate(2024, 4, 1));
    EXPECT_EQ(w.screen.windowEnd(), QDate(2025, 3, 31));
    EXPECT_EQ(dates(), expected);
    w.click("BitBtnNext");
    EXPECT_EQ(w.screen.employee()->empNo, q("E2"));
    EXPECT_EQ(dates(), expected);
}

// The sick-leave cycle runs from the hire date's anniversary; a 29 February
// hire starts on the month's last day in a common year.
TEST(SickLeaveCycle, FollowsTheHireAnniversary)
{
    // Each case gives the hire date, the period and the expected first and last day. A plain TEST
    // is enough, since the function works on dates without a database.
    struct Case {
        QDate hired;
        const char* period;
        QDate first, last;
    } cases[] = {
        {QDate(2020, 2, 29), "202403", QDate(2024, 2, 29), QDate(2025, 2, 27)},
        {QDate(2020, 2, 29), "202303", QDate(2023, 2, 28), QDate(2024, 2, 28)},
        {QDate(2020, 2, 29), "202203", QDate(2022, 2, 28), QDate(2023, 2, 27)},
        {QDate(2015, 6, 10), "202403", QDate(2023, 6, 10), QDate(2024, 6, 9)},
        {QDate(2015, 6, 10), "202407", QDate(2024, 6, 10), QDate(2025, 6, 9)},
    };
    for (const Case& c : cases) {
        // The cycle ends the day before the next one starts. Hired on 29 February, period 202303:
        // it starts on 28 February 2023, the next on 29 February 2024, so the last day is 28
        // February 2024. Hired on 10 June, period 202403: June has not come yet, so the cycle
        // began in 2023.
        const velto::leave::SickLeaveCycle s = velto::leave::SickLeaveCycleOf(c.hired, q(c.period));
        EXPECT_EQ(s.first, c.first) << c.period;
        EXPECT_EQ(s.last, c.last) << c.period;
    }
}

// The calendar's hint: the day's leave in index order, then the holiday.
TEST_P(LeaveRecordForm, CalendarHintShowsTheDaysLeaveAndHoliday)
{
    // SICK is inserted before ANNU on the same day, while the hint below expects ANNU first. The
    // order must therefore come from the index and not from the inserts.
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, [YEAR], [MONTH]) VALUES "
        "('SICK', 'E1', :D, 5, 0.5, 0, 'Y', 2024, 5)", {{q("D"), QDate(2024, 5, 13)}});
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, [YEAR], [MONTH]) VALUES "
        "('ANNU', 'E1', :D, 4, 1, 0, 'Y', 2024, 5)", {{q("D"), QDate(2024, 5, 13)}});
    run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, [YEAR], [MONTH]) VALUES "
        "('ANNU', 'E2', :D, 8, 1, 0, 'Y', 2024, 5)", {{q("D"), QDate(2024, 5, 14)}});
    run("INSERT INTO PUBLIC (FINPERIOD, [DATE], [DESC], STATE) VALUES ('2024', :D, 'Vesak Day', '')",
        {{q("D"), QDate(2024, 5, 22)}});
    Window w(ctx_, prompt_, {});
    velto::leave::TFormCalPopup popup([&](int y, int m, int d) { return w.screen.calendarHint(y, m, d); });
    // The entries follow each other without a separator, and the amounts have two decimals.
    EXPECT_EQ(popup.hintFor(2024, 5, 13), q("ANNU : 1.00SICK : 0.50"));
    // hintFor does more than return the text: it also puts it on the calendar as the tooltip.
    EXPECT_EQ(popup.findChild<QWidget*>(q("MonthCalendar1"))->toolTip(), q("ANNU : 1.00SICK : 0.50"));
    EXPECT_EQ(popup.hintFor(2024, 5, 14), QString());   // another employee's leave
    EXPECT_EQ(popup.hintFor(2024, 5, 22), q("Vesak Day"));
    // Day 0 is no date, and the answer is an empty hint.
    EXPECT_EQ(popup.hintFor(2024, 5, 0), QString());
    // Closing without "OK" reports no days; "OK" after a range reports it.
    popup.pickDay(QDate(2024, 5, 3), false);
    // The true flag extends the range from the day picked before, so the 3rd and the 7th become
    // its ends.
    popup.pickDay(QDate(2024, 5, 7), true);
    QTest::mouseClick(popup.findChild<QPushButton*>(q("btnClose")), Qt::LeftButton);
    EXPECT_FALSE(popup.result());
    // The same popup is used again after closing, and the picked range is still there for "OK".
    QTest::mouseClick(popup.findChild<QPushButton*>(q("btnOK")), Qt::LeftButton);
    EXPECT_TRUE(popup.result());
    EXPECT_EQ(popup.firstDay(), QDate(2024, 5, 3));
    EXPECT_EQ(popup.lastDay(), QDate(2024, 5, 7));
}

// "Check Entitlement": the year prorated to a resignation date, the lieu
// days earned up to it, and the engine back on the real termination date.
TEST_P(LeaveRecordForm, ResignationCheckProratesTheYear)
{
    run("UPDATE EMPLOYEE SET CATEGORY_CODE = 'MGR'", {});
    // Twelve days a year for the category MGR, which the update above gives to every employee.
    run("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('MGR', 0, 50, 12)", {});
    // The December ledger row holds the days taken. Both balances below subtract these 2 days,
    // also the one for a resignation in June.
    run("UPDATE EMP_LVTX SET TXTAKE = 2 WHERE MONTH = '12'", {});
    run("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, APPROVAL) VALUES ('E1', 'ANNU', :D, 1, 'Y')",
        {{q("D"), QDate(2024, 8, 5)}});
    velto::ui::CountingProgress progress;
    velto::leave::LeaveEntitlementEngine engine(ctx_, prompt_, progress);
    // The period is held in both the options and the state of the engine, so both are set before
    // the screen opens.
    engine.options.period = engine.state.period = ctx_.period.editPeriod;
    velto::leave::EntitlementScreen screen(engine, {});
    // Opening the employee here puts the engine on E1; the form below receives the engine and no
    // employee number.
    screen.open(q("E1"));
    ASSERT_TRUE(screen.hasRow());
    velto::leave::TFormEntitle form(engine, prompt_);
    auto box = [&](const char* name) { return form.findChild<QLineEdit*>(q(name))->text(); };
    EXPECT_EQ(box("edtEntitlement"), q("0.00"));
    // Six months of twelve days a year, plus 1.5 brought forward; the lieu
    // day of August is not earned yet.
    form.chooseDate(QDate(2024, 6, 30));
    // 12 days times 6 of 12 months is 6, plus 1.5 brought forward gives 7.50. Less the 2 days
    // taken, the balance is 5.50.
    EXPECT_EQ(box("edtEntitlement"), q("7.50"));
    EXPECT_EQ(box("edtAdjustment"), q("0.00"));
    EXPECT_EQ(box("edtTotal"), q("7.50"));
    EXPECT_EQ(box("edtBalance"), q("5.50"));
    form.chooseDate(QDate(2024, 12, 31));
    // The full 12 days plus 1.5. The lieu day of 5 August now lies before the chosen date and adds
    // 1.00, so the total is 14.50 and the balance 12.50.
    EXPECT_EQ(box("edtEntitlement"), q("13.50"));
    EXPECT_EQ(box("edtAdjustment"), q("1.00"));
    EXPECT_EQ(box("edtTotal"), q("14.50"));
    EXPECT_EQ(box("edtBalance"), q("12.50"));
    EXPECT_FALSE(engine.state.asAtOn);
    // E1 has no termination date, so the date tried in the form must be gone from the engine
    // again, or later calculations would treat the employee as leaving.
    EXPECT_FALSE(engine.state.employee.terminationDate.isValid());
    EXPECT_TRUE(prompt_.texts().isEmpty()) << qPrintable(prompt_.texts().join('|'));
}

// "Detailed Record": the day rows with their editable columns; closing
// after a change asks "Data Change ,Save?".
TEST_P(LeaveRecordForm, DetailedRecordAsksBeforeKeepingChanges)
{
    run("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], APRROVED, ID) "
        "VALUES ('E1', 'ANNU', :S, :E, 2, 'Y', 1)", {{q("S"), QDate(2024, 5, 13)}, {q("E"), QDate(2024, 5, 14)}});
    // The link to the day rows goes by ID, so the application takes its AUTOINC value first and
    // the day rows below are inserted with it.
    run("UPDATE EMPLEAVE SET ID = AUTOINC", {});
    const qint64 id = count("SELECT ID FROM EMPLEAVE");
    for (int d : {13, 14})
        run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED, [YEAR], [MONTH], CYCLE, PERIOD) "
            "VALUES ('ANNU', 'E1', :D, :I, 1, 'Y', 2024, 5, 'E', '202405')",
            {{q("D"), QDate(2024, 5, d)}, {q("I"), id}});
    Window w(ctx_, prompt_, {});
    const auto rows = w.screen.dayRowsOf(w.form.current());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    // The first row is left for the second, whose edit is still open at
    // closing: No drops the second row's change only.
    auto edited = [&](bool keep) {
        // Every call starts from the same unedited rows, so the second run repeats the first row's
        // change as well. The first of the three flags opens the day column: false here, true in
        // the test that corrects days.
        velto::leave::TFormLvBrowse browse(*rows, {false, true, false}, w.screen.payPeriods(), {}, prompt_);
        auto* grid = browse.findChild<QTableWidget*>(q("wwDBGrid1"));
        EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);   // the day
        EXPECT_TRUE(grid->item(0, 5)->flags() & Qt::ItemIsEditable);    // the cycle
        grid->setCurrentCell(0, 5);
        grid->item(0, 5)->setText(q("M"));
        // Moving to row 1 finishes the edit of row 0. The order of these four lines matters: the
        // first change is then kept whatever the answer is, while the second is still open.
        grid->setCurrentCell(1, 6);
        grid->item(1, 6)->setText(q("Last Month"));
        prompt_.answer(keep ? velto::ui::Button::Yes : velto::ui::Button::No, q("Data Change ,Save?"));
        browse.close();
        // True even after "No", because the first row's change had been kept when the row was
        // left.
        EXPECT_TRUE(browse.changed());
        EXPECT_EQ(grid->item(1, 6)->text(), keep ? q("Last Month") : QString());
        return browse.rows();
    };
    velto::leave::LeaveApplication app = w.form.current();
    w.screen.storeDayRows(app, edited(false));
    // After "No" the store writes the cycle of the 13th, and both rows keep a blank C_L_TYPE.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE [DATE] = '2024-05-13' AND CYCLE = 'M'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE C_L_TYPE = ''"), 2);
    w.screen.storeDayRows(app, edited(true));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE [DATE] = '2024-05-13' AND CYCLE = 'M'"), 1);
    // The grid shows the words "Last Month"; the table keeps the letter 'L'.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE [DATE] = '2024-05-14' AND C_L_TYPE = 'L'"), 1);
    // Closing without a change asks nothing and keeps nothing.
    velto::leave::TFormLvBrowse untouched(*rows, {false, true, false}, {}, {}, prompt_);
    untouched.close();
    EXPECT_FALSE(untouched.changed());
    // Neither store touched the day values, as both rows still hold 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE [DAY] = 1"), 2);
    // A cancelled application opens nothing.
    app.approved = q("C");
    // The absent value is the sign for the caller not to open the breakdown, as opposed to a list
    // without rows.
    EXPECT_FALSE(w.screen.dayRowsOf(app).has_value());
}

// At "TESQUILO" the hours of an hour code's days come from the pay group's
// shifts, and the application takes the total of its days' hours.
TEST_P(LeaveRecordForm, ShiftHoursOfTheBreakdownRecountTheApplication)
{
    // The customer profile decides whether hours can be edited, so it has to be in the context
    // before the window is built.
    ctx_.customer = velto::common::CustomerProfile({.customerId = q("TESQUILO")});
    // METHOD 'H' sets this code apart from the seeded ones with 'W'; hourEditable is checked below
    // for an application with it.
    run("INSERT INTO CODE (CATEGORY, CODE, [DESC], METHOD) VALUES ('LEA', 'NPLHR', 'HOURS', 'H')", {});
    run("INSERT INTO lv_paygrp_shift (PAY_GROUP, SHIFT, SHIFT_DESCR, [HOUR]) VALUES ('MTH', 'S1', 'Half', 4)", {});
    run("INSERT INTO lv_paygrp_shift (PAY_GROUP, SHIFT, SHIFT_DESCR, [HOUR]) VALUES ('MTH', 'S2', 'Full', 8)", {});
    // Sixteen hours for two days, matching the 8 hours of each day row below.
    run("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [HOUR], APRROVED, ID) "
        "VALUES ('E1', 'NPLHR', :S, :E, 16, 'Y', 1)", {{q("S"), QDate(2024, 5, 13)}, {q("E"), QDate(2024, 5, 14)}});
    run("UPDATE EMPLEAVE SET ID = AUTOINC", {});
    const qint64 id = count("SELECT ID FROM EMPLEAVE");
    for (int d : {13, 14})
        run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [HOUR], APPROVED, [YEAR], [MONTH], PERIOD) "
            "VALUES ('NPLHR', 'E1', :D, :I, 8, 'Y', 2024, 5, '202405')",
            {{q("D"), QDate(2024, 5, d)}, {q("I"), id}});
    Window w(ctx_, prompt_, {});
    velto::leave::LeaveApplication app = w.form.current();
    ASSERT_TRUE(w.screen.hourEditable(app));
    // Each choice is one text that starts with the hours. The test later puts such a whole text in
    // the grid's hour cell, and 4 hours are stored from it.
    EXPECT_EQ(w.screen.shiftHours(), (QStringList{q("4.00  S1  Half"), q("8.00  S2  Full")}));
    ASSERT_EQ(w.screen.payPeriods().size(), 12);
    // The list counts from 0, so index 5 is June: the period, then its start, middle and end date.
    EXPECT_EQ(w.screen.payPeriods().at(5), q("202406  01/06/2024  15/06/2024  30/06/2024"));
    velto::leave::TFormLvBrowse browse(*w.screen.dayRowsOf(app), {false, true, true}, w.screen.payPeriods(),
                                       w.screen.shiftHours(), prompt_);
    auto* grid = browse.findChild<QTableWidget*>(q("wwDBGrid1"));
    // The first day goes from 8 to 4 hours through the shift text. The next line moves the second
    // day to pay period 202406, while its date stays in May.
    grid->item(0, 2)->setText(w.screen.shiftHours().at(0));
    grid->item(1, 4)->setText(w.screen.payPeriods().at(5));
    prompt_.answerYes(q("Data Change ,Save?"));
    browse.close();
    ASSERT_TRUE(browse.changed());
    w.screen.storeDayRows(app, browse.rows());
    // 4 hours of the first day plus 8 of the second replace the earlier 16.
    EXPECT_EQ(Query::scalar(db(), q("SELECT [HOUR] FROM EMPLEAVE")).asMoney(), Money::fromUnits(12));
    // storeDayRows also updates the application it was given, so the caller's copy agrees with the
    // table without reading it again.
    EXPECT_EQ(app.hour, Money::fromUnits(12));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE [DATE] = '2024-05-13' AND [HOUR] = 4 AND PERIOD = '202405'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEAV_TRX WHERE [DATE] = '2024-05-14' AND [HOUR] = 8 AND PERIOD = '202406'"), 1);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// "DEKAVO" corrects the days of the breakdown; the application takes their
// total and its ledger follows.
TEST_P(LeaveRecordForm, CorrectedDaysOfTheBreakdownRecountTheApplication)
{
    // The profile has to be in place before the window is built; dayEditable is checked below
    // under it.
    ctx_.customer = velto::common::CustomerProfile({.customId1 = q("DEKAVO")});
    Window w(ctx_, prompt_, {});
    w.click("BitBtnInsert");
    w.type("DBDateEdit1", q("13/05/2024"));
    w.type("wwDBEdit2", q("2"));
    w.click("BitBtnSave");
    ASSERT_FALSE(w.form.editing()) << qPrintable(prompt_.texts().join('|'));
    // The entry was left at its starting approval "Y", so saving it puts both days in the ledger
    // of May at once.
    EXPECT_EQ(Query::scalar(db(), q("SELECT TXTAKE FROM EMP_LVTX WHERE [MONTH] = '05'")).asMoney(), Money::fromUnits(2));
    velto::leave::LeaveApplication app = w.form.current();
    ASSERT_TRUE(w.screen.dayEditable());
    velto::leave::TFormLvBrowse browse(*w.screen.dayRowsOf(app), {true, true, false}, {}, {}, prompt_);
    auto* grid = browse.findChild<QTableWidget*>(q("wwDBGrid1"));
    ASSERT_TRUE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
    // Half a day instead of a whole one on the second row, so the days add up to 1 + 0.5.
    grid->item(1, 1)->setText(q("0.5"));
    prompt_.answerYes(q("Data Change ,Save?"));
    browse.close();
    w.screen.storeDayRows(app, browse.rows());
    EXPECT_EQ(Query::scalar(db(), q("SELECT [DAY] FROM EMPLEAVE")).asMoney(), Money::fromCents(150));
    // The ledger goes from 2 down to 1.5. Adding the corrected days without taking back the old
    // ones would give 3.5.
    EXPECT_EQ(Query::scalar(db(), q("SELECT TXTAKE FROM EMP_LVTX WHERE [MONTH] = '05'")).asMoney(), Money::fromCents(150));
    EXPECT_EQ(db().transactionDepth(), 0);
}

// At the "HK" location the sick-leave days of the hire-date cycle; F10 of
// the maintenance user hands over to the leave period conversion.
TEST_P(LeaveRecordForm, SickLeaveCycleAndMaintenanceKey)
{
    ctx_.customer = velto::common::CustomerProfile({.customId3 = q("HK")});
    // The same name as the logged-in user of ctx_, which makes that user the maintenance user.
    ctx_.maintenanceUserId = q("ADMIN");
    // The cycle starts on 16 March. The 14th and 15th are approved but before it, the 19th is
    // inside but pending, so the approved 18th alone remains.
    for (const auto& [d, approved] : {std::pair{QDate(2024, 3, 15), "Y"}, std::pair{QDate(2024, 3, 18), "Y"},
                                      std::pair{QDate(2024, 3, 19), "c"}, std::pair{QDate(2024, 3, 14), "Y"}})
        run("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED, [YEAR], [MONTH]) "
            "VALUES ('SICK', 'E1', :D, 3, 1, :A, 2024, 3)", {{q("D"), d}, {q("A"), q(approved)}});
    // Built by hand instead of through Window, whose dialogs set the clinic list and not the
    // period conversion that is counted here.
    TFormLVrecord::Dialogs dialogs;
    int conversions = 0;
    dialogs.periodConversion = [&] { ++conversions; };
    velto::leave::LeaveCoreSteps steps(ctx_, prompt_);
    LeaveRecordScreen screen(ctx_, steps, prompt_, {});
    TFormLVrecord form(screen, prompt_, q("E1"), dialogs);
    EXPECT_FALSE(form.findChild<QPushButton*>(q("btnSick"))->isHidden());
    EXPECT_EQ(form.findChild<QLabel*>(q("lblMessage"))->text(),
              q("Sick leave Calculation is based on Sick Leave cycle (By Employee Join Date)."));
    // Hired 16 March 2015: the cycle of May 2024 began on 16 March 2024.
    EXPECT_EQ(screen.sickLeaveCycle().first, QDate(2024, 3, 16));
    const auto rows = screen.sickLeaveRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, QDate(2024, 3, 18));
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_EQ(conversions, 1);
    // The logged-in user is still ADMIN, so nobody present is the maintenance user now. A new
    // screen and form are built after the change.
    ctx_.maintenanceUserId = q("SUPPORT");
    LeaveRecordScreen other(ctx_, steps, prompt_, {});
    TFormLVrecord plain(other, prompt_, q("E1"), dialogs);
    QTest::keyClick(&plain, Qt::Key_F10);
    // The counter is shared by both forms, so an unchanged 1 shows that F10 did nothing in the
    // second.
    EXPECT_EQ(conversions, 1);
}

// The maintenance user is shown the leave-year dates when the window opens
// and the Hour box's working line; another user sees neither.
TEST_P(LeaveRecordForm, MaintenanceUserSeesTheDiagnosticLines)
{
    // ADMIN is the logged-in user, SUPPORT is not, so the lines are expected in the first round
    // alone.
    for (const char* maintenance : {"ADMIN", "SUPPORT"}) {
        SCOPED_TRACE(maintenance);
        const bool shown = QLatin1String(maintenance) == QLatin1String("ADMIN");
        // Both rounds share one prompt, so the texts of the first must be gone before the second
        // looks for them.
        prompt_.clear();
        ctx_.maintenanceUserId = q(maintenance);
        Window w(ctx_, prompt_, {});
        EXPECT_EQ(prompt_.texts().contains(q("start date 01/01/2024  End Date 31/12/2024")), shown)
            << qPrintable(prompt_.texts().join('|'));
        w.click("BitBtnInsert");
        w.type("DBDateEdit1", q("13/05/2024"));
        w.type("wwDBEdit2", q("2"));
        // Leaving the Hour box is what brings up its working line, with the end date already
        // worked out from the two days.
        w.type("wwDBEditNPLHR", q("0"));
        EXPECT_EQ(w.get<QLineEdit>("wwDBEditEndDate")->text(), q("14/05/2024"));
        EXPECT_EQ(prompt_.texts().contains(q("Hour per day : 8.00  End Date : 14/05/2024  Working Day")), shown)
            << qPrintable(prompt_.texts().join('|'));
        // Counts the texts as well: exactly the two diagnostic lines for the maintenance user, and
        // no other message in either round.
        EXPECT_EQ(prompt_.texts().size(), shown ? 2 : 0) << qPrintable(prompt_.texts().join('|'));
        w.click("BitBtnCancel");
    }
}

// TEST_P cases run when their suite is instantiated with parameters, so the name given here has to
// match the fixture. The sick-leave cycle test is a plain TEST and does not depend on this line.
VELTO_DB_TEST_SUITE(LeaveRecordForm);

} // namespace
