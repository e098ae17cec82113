// Saving through the employee form: the checks that refuse a save before
// anything is written, the order in which the record and its companion
// tables are stored, the rows a save adds (proration code, e-payslip
// password, self-service user, leave entitlements), and a new employee
// read back by the pay run as it computes the employee.
#include "employee/employee_command_hooks.h"
#include "employee/forms/EmpAllowancePage.h"
#include "employee/forms/EmpCalendarPage.h"
#include "employee/forms/EmpCareerPage.h"
#include "employee/forms/TFormEmpBank.h"
#include "employee/forms/TFormEmployee.h"
#include "employee/forms/employee_fields.h"
#include "employee/pay_group_calendar.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "pay_company.h"
#include "payengine/employee_loading.h"
#include "payengine/run_setup.h"
#include "platform/db/query.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;
using velto::test::m;

namespace {

// The leave subsystem as the form calls it.
class RecordingLeave : public LeaveEntitlementService {
public:
    // Stores a call as four strings, with the flag turned into "all" or "basic", so a test can
    // compare a whole call with one list. No leave is worked out.
    void recalculateEmployee(const QString& period, const QString& empNo, const QString& groupingField,
                             bool allStatutory) override
    {
        calls << QStringList{period, empNo, groupingField, allStatutory ? "all" : "basic"};
    }
    // In order of arrival. The size tells how often a save asked for leave, so a test that checks
    // single saves clears the list between them.
    QList<QStringList> calls;
};

// Holds what a form is built from: the database, the scripted prompt, the context, the pay group
// calendar and the leave recorder. A test changes `ctx` first and opens the form afterwards,
// because the form gets the context when it is constructed.
class EmployeeFormSaveTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The pay company comes before the loop below, which creates a table only if it is not
        // there yet. PGRP_HDR and PPARA_DR are not in that list but are filled further down, so
        // they have to exist by then.
        co = std::make_unique<test::PayCompany>(db(), 2026);
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        shell::registerTables();
        for (const char* t : {"EMPLOYMT", "EMPMISC", "EMPMISC3", "EMPSERV", "EMP_OTH", "EMP_BNK", "OTH_EMP_BNK", "COSTCTR",
                              "INTPASS", "PASSSAVE", "SETUP", "EMAIL_PASS", "USERAUDIT", "AUDITDTL", "CODE", "PASSTBL",
                              "LEAVESET", "RTABLE", "FIELDSETUP", "TEMPPAYGROUP", "PUBLIC"})
            if (!db().tableExists(QLatin1String(t)))
                createTables({t});
        // The pay group of the run, with a Monday-to-Friday week.
        QStringList cols{"PAY_GROUP", "YEAR", "DAILR_RATE_FORMULA", "NPL_FORMULA", "OT_FORMULA", "DAY_WORKPERWEEK",
                         "HOUR_WORKPERYEAR"};
        // Runs in step with `cols`: the loop adds one name and one value at a time, and a value
        // without its column would shift the ones after it.
        QStringList values{"'MTH'", "2026", "'3'", "'3'", "'4'", "5", "2080"};
        // Four weeks of seven days give 28 columns, MON_1 to SUN_4. Weekdays get 'F' and weekends
        // 'O'; the pay run test later counts the 'F' days that the calendar made from this
        // pattern.
        for (int w = 1; w <= 4; ++w)
            for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
                cols << QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w);
                values << (QLatin1String(d) == QLatin1String("SAT") || QLatin1String(d) == QLatin1String("SUN")
                               ? QStringLiteral("'O'")
                               : QStringLiteral("'F'"));
            }
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (%1) VALUES (%2)").arg(cols.join(','), values.join(',')));
        // Gives pay type SN its eight hours a day, which the pay run test reads back as
        // DailyHours.
        db::Query::run(db(), "INSERT INTO PPARA_DR (YEAR, DAY_DESC, DAILY_HOUR) VALUES ('2026', 'SN', 8)");
        calendar = std::make_unique<SetupPayGroupCalendar>(db());
        // Tests that insert an employee by SQL and open him in the form add an EMPSERV row for
        // this user as well.
        ctx.user.userId = "CLERK";
        ctx.user.hideWage = "N";
        // The leave recorder gets this period as its first value, so the expected calls begin with
        // 202604.
        ctx.period.editPeriod = "202604";
        ctx.period.periodYear = "2026";
        ctx.period.periodMonth = 4;
        ctx.period.companyCode = "ACME";
        ctx.formState = "NORMAL";
    }

    std::unique_ptr<TFormEmployee> openForm()
    {
        // No command hooks are passed here. The two tests that need them build the form themselves
        // with the same arguments and the hooks added.
        auto form = std::make_unique<TFormEmployee>(db(), prompt, ctx, 1, StandardEmployeePages(), calendar.get());
        form->setLeaveService(&leave);
        form->show();
        return form;
    }

    // A new employee typed in, as the user enters one: number, name, the
    // pay group and its formulas, the hire date and the first salary.
    void enterNewEmployee(TFormEmployee& form, const char* no, const char* salary)
    {
        // A failed ASSERT leaves this helper only, not the test that called it, so the test would
        // go on with no new record.
        ASSERT_TRUE(form.newRecord());
        // Number, name and salary are typed into the widgets, which are found by object name. The
        // other values are set by column name through the form.
        QTest::keyClicks(form.findChild<QLineEdit*>("DBEditEmpNo"), no);
        QTest::keyClicks(form.findChild<QLineEdit*>("DBEditName"), QStringLiteral("Person %1").arg(QLatin1String(no)));
        form.setEmployeeValue("PAY_GROUP", "MTH");
        form.setEmployeeValue("DAYRATE_FMLR_CODE", "3");
        form.setEmployeeValue("NPLRATE_FMLR_CODE", "3");
        form.setEmployeeValue("DAY_WORK_PERWEEK", 5.0);
        // 2,080 hours is the divisor of the hourly rate checked in the pay run test.
        form.setEmployeeValue("HRS_WORK_PERYEAR", 2080.0);
        form.setEmployeeValue("HIRED_DATE", QDate(2026, 1, 5));
        form.setEmployeeValue("SEX", "M");
        form.setEmployeeValue("DOB", QDate(1990, 2, 3));
        auto* old = form.findChild<QLineEdit*>("DBEditOldSalary");
        // Typing adds to the text already in the field, so whatever a new record shows there is
        // cleared first.
        old->clear();
        QTest::keyClicks(old, salary);
    }

    // The employee is bound as :E on each call, even where the statement has no such parameter, as
    // with the count of PPARA_PR below.
    qint64 count(const char* sql, const QString& emp = QString())
    {
        return db::Query::scalar(db(), QString::fromLatin1(sql), {{"E", emp}}).asInt();
    }
    QString text(const char* sql, const QString& emp)
    {
        return db::Query::scalar(db(), QString::fromLatin1(sql), {{"E", emp}}).asString().trimmed();
    }

    // Every table a new employee's save writes to, by row count.
    QMap<QString, qint64> footprint(const QString& emp)
    {
        // Taken before the entry and again after a refused save; equal maps show that no row was
        // added to or removed from these tables. A changed value in an existing row would not
        // show, since rows are counted and not read.
        QMap<QString, qint64> out;
        // These four are keyed by EMP_NO. The tables below are listed singly because some have
        // other keys: ID in INTPASS, EMPCODE in COSTCTR, EMP_CODE in EMP_PROS and EMP_BNK.
        for (const char* t : {"EMPLOYEE", "EMPLOYMT", "EMPMISC", "EMPSERV"})
            out[t] = db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMP_NO = :E").arg(QLatin1String(t)),
                                       {{"E", emp}})
                         .asInt();
        out["INTPASS"] = count("SELECT COUNT(*) FROM INTPASS WHERE ID = :E", emp);
        out["COSTCTR"] = count("SELECT COUNT(*) FROM COSTCTR WHERE EMPCODE = :E", emp);
        out["EMP_PROS"] = count("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = :E", emp);
        out["EMP_BNK"] = count("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E", emp);
        out["EMP_CLD"] = count("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E", emp);
        out["EMP_OTH"] = count("SELECT COUNT(*) FROM EMP_OTH WHERE EMP_NO = :E", emp);
        // Proration rows belong to a service code and not to an employee, so the whole table is
        // counted.
        out["PPARA_PR"] = count("SELECT COUNT(*) FROM PPARA_PR");
        return out;
    }

    std::unique_ptr<test::PayCompany> co;
    EmployeeFormContext ctx;
    ui::ScriptedPrompt prompt;
    std::unique_ptr<SetupPayGroupCalendar> calendar;
    // The form is given plain pointers to this and to the calendar. Forms are local to the tests,
    // so they are gone before these members are.
    RecordingLeave leave;
};

} // namespace

TEST_P(EmployeeFormSaveTest, MissingMandatoryFieldRefusesTheSaveAndWritesNothing)
{
    // CHECKED = 'T' makes a field mandatory; ADDR1 is listed with 'F', and the fourth case saves
    // without an address. What counts as missing depends on the type: NONE for the department, no
    // date for the birth date, zero for the wage.
    db::Query::run(db(), "INSERT INTO FIELDSETUP (FIELD_NAME, DATATYPE, DESCRIPTION, CHECKED) VALUES "
                         "('DEPARTMENT_CODE', 'C', 'Department', 'T'), ('DOB', 'D', 'Date of birth', 'T'), "
                         "('BASE_WAGE', 'N', 'Basic wage', 'T'), ('ADDR1', 'C', 'Address', 'F')");
    struct Case {
        const char* customer;
        const char* department;   // "NONE" by the new-record defaults
        QDate dob;
        const char* salary;
        const char* refusal;      // nullptr: saved
    };
    // Each refused case lacks a single field, because the messages are compared as a whole list.
    // The last case lacks two of them and is still saved, as its customer does not check the list.
    const Case cases[] = {
        {"ZOLBRAK", "NONE", QDate(1990, 3, 4), "2500.00", "ERR 2001 Department not defined!"},
        {"ZOLBRAK", "D1", QDate(), "2500.00", "ERR 2001 Date of birth not defined!"},
        {"ZOLBRAK", "D1", QDate(1990, 3, 4), "0.00", "ERR 2001 Basic wage not defined!"},
        {"ZOLBRAK", "D1", QDate(1990, 3, 4), "2500.00", nullptr},
        // Only the customer that keeps the list checks it.
        {"OTHER", "NONE", QDate(1990, 3, 4), "0.00", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own number, M1 to M5. Saved employees stay in the database for the
        // rest of the test, so a number used twice would meet an existing record.
        const QString no = QStringLiteral("M%1").arg(++n);
        SCOPED_TRACE(no.toStdString());
        // The customer goes into the context before the form is built from it.
        ctx.customer = common::CustomerProfile({.customId1 = c.customer});
        auto form = openForm();
        const QMap<QString, qint64> before = footprint(no);
        enterNewEmployee(*form, no.toLatin1().constData(), c.salary);
        form->setEmployeeValue("DEPARTMENT_CODE", c.department);
        // Replaces the birth date that `enterNewEmployee` has filled in; a default QDate stands
        // for a blank one.
        form->setEmployeeValue("DOB", c.dob);
        // Drops what was shown during the entry, so the list below holds the messages of the save
        // alone.
        prompt.clear();
        const bool saved = form->saveRecord();
        if (c.refusal) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(prompt.texts(), QStringList{c.refusal});
            EXPECT_EQ(footprint(no), before);
            // A refusal keeps the typed record in hand, still as a new one, so the user can
            // correct it and save again.
            EXPECT_TRUE(form->isNewRecord());
            // Closing the form with an unsaved record asks this question. The answer No is given
            // ahead so that `close` drops the record.
            prompt.answerNo("Save Record ?");
        } else {
            EXPECT_TRUE(saved) << prompt.texts().join('|').toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = :E", no), 1);
        }
        form->close();
    }
}

// A salary below zero and a blank sex or birth date are refused, the field
// named, before anything is stored; an increment below zero is taken while
// the new salary stays at or above zero.
TEST_P(EmployeeFormSaveTest, NegativeSalaryOrBlankSexOrBirthDateIsRefusedNamingTheField)
{
    struct Case {
        const char* salary;
        const char* increment;
        const char* sex;
        QDate dob;
        const char* refusal;   // nullptr: saved
    };
    // The limit is checked on the result as well as on the old salary: 2,000.00 - 2,500.50 =
    // -500.50 is refused, while 2,000.00 - 2,000.00 = 0.00 is saved. The message shows the amount
    // that failed.
    const Case cases[] = {
        {"-100.00", "0.00", "M", QDate(1990, 2, 3), "Old Salary must not be negative: -100.00"},
        {"2000.00", "-2500.50", "M", QDate(1990, 2, 3), "New Salary must not be negative: -500.50"},
        {"2000.00", "0.00", "", QDate(1990, 2, 3), "Sex must not be blank!"},
        {"2000.00", "0.00", "F", QDate(), "Date of Birth must not be blank!"},
        {"2000.00", "-2000.00", "F", QDate(1990, 2, 3), nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The last case, S5, is the one that is saved, and the end of the test opens it by that
        // number. Adding or moving cases changes which number that is.
        const QString no = QStringLiteral("S%1").arg(++n);
        SCOPED_TRACE(no.toStdString());
        auto form = openForm();
        const QMap<QString, qint64> before = footprint(no);
        enterNewEmployee(*form, no.toLatin1().constData(), c.salary);
        // The increment is typed after the old salary; the new salary is the sum of the two.
        auto* inc = form->findChild<QLineEdit*>("DBEditIncrement");
        inc->clear();
        QTest::keyClicks(inc, c.increment);
        form->setEmployeeValue("SEX", c.sex);
        form->setEmployeeValue("DOB", c.dob);
        prompt.clear();
        const bool saved = form->saveRecord();
        if (c.refusal) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(prompt.texts(), QStringList{c.refusal});
            EXPECT_EQ(footprint(no), before);
            EXPECT_TRUE(form->isNewRecord());
            prompt.answerNo("Save Record ?");
        } else {
            EXPECT_TRUE(saved) << prompt.texts().join('|').toStdString();
            // The new salary is stored in the employee's career row, here exactly zero.
            EXPECT_EQ(db::Query::scalar(db(), "SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = :E", {{"E", no}}).asMoney(),
                      m("0.00"));
        }
        form->close();
    }

    // Clearing the birth date of a stored employee is refused too, and the
    // stored date stays.
    ctx.lastEmployee = "S5";
    // The form opens on S5, the employee named in `lastEmployee`, so this is a change to a stored
    // record and not a new entry.
    auto form = openForm();
    form->setEmployeeValue("DOB", QDate());
    prompt.clear();
    EXPECT_FALSE(form->saveRecord());
    EXPECT_EQ(prompt.texts(), QStringList{"Date of Birth must not be blank!"});
    // Read from the table and not from the form, where the date is blank at this point.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT DOB FROM EMPLOYEE WHERE EMP_NO = 'S5'").asDate(), QDate(1990, 2, 3));
    // The refused change is still pending in the form, so closing it asks whether to save.
    prompt.answerNo("Save Record ?");
    form->close();
}

// An NRIC or FIN that another employee has is asked about, naming him: No
// stores nothing and keeps the record in hand, Yes stores it. The record's
// own number is never its duplicate.
TEST_P(EmployeeFormSaveTest, NricOfAnotherEmployeeIsAskedAbout)
{
    // E5 is put in without the form and then completed by SQL with a name and the number that the
    // new employee will repeat.
    co->addEmployee({QStringLiteral("E5"), QStringLiteral("S"), m("3000"), QDate(2020, 1, 6)}, false);
    db::Query::run(db(), "UPDATE EMPLOYEE SET EMP_NAME = 'Tan Ah Kow', NEW_IC = 'S1234567D', BANK_ID = 'CASH', SEX = 'M', "
                         "DOB = :D WHERE EMP_NO = 'E5'",
                   {{"D", QDate(1980, 1, 1)}});
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E5', 'CLERK')");
    // The script matches on the full text, line break included, with the other employee's number
    // and name in it.
    const QString question =
        QStringLiteral("NRIC/FIN S1234567D is already used by employee E5 Tan Ah Kow.\nSave this record with the same NRIC/FIN?");

    auto form = openForm();
    const QMap<QString, qint64> before = footprint("N5");
    enterNewEmployee(*form, "N5", "2500.00");
    form->setEmployeeValue("NEW_IC", "S1234567D");
    prompt.clear();
    // Scripted before the save, since the question is asked during it. No makes `saveRecord`
    // return false with nothing written.
    prompt.answerNo(question);
    EXPECT_FALSE(form->saveRecord());
    EXPECT_EQ(prompt.texts(), QStringList{question});
    EXPECT_EQ(footprint("N5"), before);
    EXPECT_TRUE(form->isNewRecord());

    // The same record is saved again without typing it anew, which works because the refusal left
    // it in the form.
    prompt.clear();
    prompt.answerYes(question);
    EXPECT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    // Other notices may follow the question in a save that goes through, so just the first text is
    // compared. `value(0)` gives an empty string if nothing was shown, and the check then fails
    // without reading past the list.
    EXPECT_EQ(prompt.texts().value(0), question);
    // Two rows now have the number, E5's and N5's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPLOYEE WHERE NEW_IC = 'S1234567D'"), 2);

    // A later save that leaves the number alone asks nothing.
    form->setEmployeeValue("ADDR1", "4 Road");
    prompt.clear();
    // E5 still has the same number at this point, yet nothing is asked, because this change
    // touches the address alone.
    EXPECT_TRUE(form->saveRecord());
    EXPECT_EQ(prompt.texts(), QStringList());
    form->close();
}

TEST_P(EmployeeFormSaveTest, NewEmployeeIsStoredWithItsCompanionRowsInPostingOrder)
{
    auto form = openForm();
    enterNewEmployee(*form, "N1", "3250.00");
    // SV7 has no proration row yet; the save has to add it.
    form->setEmployeeValue("SERVICE_CODE", "SV7");
    form->setEmployeeValue("SEX", "F");
    form->setEmployeeValue("NEW_IC", "S1234567D");
    // Changes the employment row beside the employee record, so the one save has to store both.
    form->detail("EMPLOYMT").setValue("UNIT", "U1");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();

    // The misc page's new-record defaults are stored with the employee.
    EXPECT_EQ(form->lastSaveSteps(),
              (QList<PaySetupStep>{PaySetupStep::Employee, PaySetupStep::Employment, PaySetupStep::Misc,
                                   PaySetupStep::ServiceProrate, PaySetupStep::LeaveEntitlement}));
    // The service code got its proration row, prorating every absence.
    db::Query pr(db(), "SELECT PRORATE_AMT, IS_NPL, IS_SIC, IS_ABSENT FROM PPARA_PR WHERE PRORATE_CODE = 'SV7'");
    pr.open();
    ASSERT_FALSE(pr.eof());
    EXPECT_EQ(pr.money("PRORATE_AMT"), m("0"));
    // The three flags are joined so that a single comparison covers them: "TTT" means all three
    // are set.
    EXPECT_EQ(pr.text("IS_NPL") + pr.text("IS_SIC") + pr.text("IS_ABSENT"), "TTT");
    EXPECT_EQ(text("SELECT UNIT FROM EMPLOYMT WHERE EMP_NO = :E", "N1"), "U1");
    // The first salary typed on the form also becomes the new salary of a career row.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'N1'").asMoney(), m("3250.00"));
    // The save adds a bank row whose BANK_CODE is the employee number; :E is used for both
    // columns.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_BNK WHERE EMP_CODE = :E AND BANK_CODE = :E", "N1"), 1);
    // The e-payslip program's password is the identity number as stored.
    EXPECT_EQ(text("SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = :E", "N1"), "S1234567D");
    // A new employee's first entitlements are not a regeneration.
    ASSERT_EQ(leave.calls.size(), 1);
    // This test adds no LEAVESET row and the grouping field is JOB_GRADE_CODE. The next test adds
    // a row of category L and gets LEAVE_SCHEME.
    EXPECT_EQ(leave.calls[0], (QStringList{"202604", "N1", "JOB_GRADE_CODE", "basic"}));

    // Saving again with the code kept adds no second proration row, and
    // an unchanged employee recomputes no leave.
    form->setEmployeeValue("ADDR1", "3 Road");
    ASSERT_TRUE(form->saveRecord());
    // Employment and Misc are missing from the list because nothing in them changed. The proration
    // step still runs, but it finds the SV7 row and adds none.
    EXPECT_EQ(form->lastSaveSteps(), (QList<PaySetupStep>{PaySetupStep::Employee, PaySetupStep::ServiceProrate}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PPARA_PR WHERE PRORATE_CODE = 'SV7'"), 1);
    EXPECT_EQ(leave.calls.size(), 1);
    form->close();
}

TEST_P(EmployeeFormSaveTest, LeaveEntitlementsFollowTheValuesThatDecideThem)
{
    // This row makes LEAVE_SCHEME the grouping field in the expected calls below.
    db::Query::run(db(), "INSERT INTO LEAVESET (PERIOD, CATEGORY) VALUES ('2026', 'L')");
    co->addEmployee({QStringLiteral("E1"), QStringLiteral("S"), m("3000"), QDate(2020, 1, 6)}, false);
    // The sex has to be filled in here; with a blank one the save shows a notice in place of
    // asking for entitlements.
    db::Query::run(db(), "UPDATE EMPLOYEE SET SEX = 'M', LEAVE_SCHEME = 'L1', BANK_ID = 'CASH' WHERE EMP_NO = 'E1'");
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'CLERK')");
    struct Case {
        const char* column;
        db::Value value;
        const char* expected;   // nullptr: no recomputation
    };
    // The cases build on each other in one form, each saved on top of the last. A value therefore
    // has to differ from what is stored by then, as L2 differs from L1 and 3 February from the
    // first hire date, 6 January.
    const Case cases[] = {
        {"ADDR1", "1 New Road", nullptr},
        {"HIRED_DATE", QDate(2020, 2, 3), "all"},
        {"LEAVE_SCHEME", "L2", "all"},
        {"MARITAL_STATUS", "M", "all"},
        {"REMARK1", "note", nullptr},
    };
    ctx.lastEmployee = "E1";
    auto form = openForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Cleared for each case, so a call made for an earlier column is not counted again.
        leave.calls.clear();
        form->setEmployeeValue(c.column, c.value);
        ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
        if (c.expected) {
            ASSERT_EQ(leave.calls.size(), 1);
            // A changed hire date, leave scheme or marital status of a stored employee asks for
            // "all", where a new employee's first save asks for "basic".
            EXPECT_EQ(leave.calls[0], (QStringList{"202604", "E1", "LEAVE_SCHEME", c.expected}));
        } else {
            EXPECT_TRUE(leave.calls.isEmpty());
        }
    }
    form->close();
}

TEST_P(EmployeeFormSaveTest, BlankGenderGetsTheNoticeInsteadOfEntitlements)
{
    co->addEmployee({QStringLiteral("E2"), QStringLiteral("S"), m("3000"), QDate(2020, 1, 6)}, false);
    // The sex is left out on purpose.
    db::Query::run(db(), "UPDATE EMPLOYEE SET BANK_ID = 'CASH' WHERE EMP_NO = 'E2'");
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E2', 'CLERK')");
    ctx.lastEmployee = "E2";
    auto form = openForm();
    // A new hire date would normally bring a leave calculation, as in the test before, so the
    // empty call list below is due to the blank sex.
    form->setEmployeeValue("HIRED_DATE", QDate(2020, 3, 2));
    prompt.clear();
    // The save itself succeeds. A blank sex is refused when a new employee is entered, but here it
    // was already blank in the stored record and was not touched.
    ASSERT_TRUE(form->saveRecord());
    EXPECT_TRUE(leave.calls.isEmpty());
    EXPECT_TRUE(prompt.wasShown("The gender's blank. Leave entitlement is not generated!"))
        << prompt.texts().join('|').toStdString();
    form->close();
}

TEST_P(EmployeeFormSaveTest, SaveGivesTheEPayslipPasswordAndFollowsTheSelfServiceUser)
{
    // With this setting the password is made from the identity number and the birth date. Without
    // it, as for N1 in an earlier test, it is the number itself.
    co->setCustom("PAYROLL", "COMPLEXPASSWORD", "YES");
    // The self-service row is there before the employee is. The save must bring its name, e-mail
    // and company up to date but leave CAT as it was.
    db::Query::run(db(), "INSERT INTO SETUP (EMPID, EMPNAME, CAT) VALUES ('P1', 'Old name', 'staff')");
    auto form = openForm();
    enterNewEmployee(*form, "P1", "1800.00");
    // A foreign employee's number is taken as typed, commas and all.
    form->setEmployeeValue("NATIONAL_CODE", "MALAY");
    // Without its commas the number is K1234567D, so the last four are 567D. With 9 July 1991 that
    // makes 567D09Jul1991.
    form->setEmployeeValue("NEW_IC", "K1,234,567D");
    form->setEmployeeValue("DOB", QDate(1991, 7, 9));
    form->setEmployeeValue("EMAIL_AC_NO", "p1@example.com  ");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    // Last four of the number without its commas, then the birth date.
    EXPECT_EQ(text("SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "567D09Jul1991");
    EXPECT_EQ(text("SELECT EMPNAME FROM SETUP WHERE EMPID = :E", "P1"), "Person P1");
    EXPECT_EQ(text("SELECT REPEMAIL FROM SETUP WHERE EMPID = :E", "P1"), "p1@example.com");
    EXPECT_EQ(text("SELECT EMPCOM FROM SETUP WHERE EMPID = :E", "P1"), "ACME");
    // CAT keeps 'staff'. A row that the save creates itself gets 'none', as the supervisor test
    // shows.
    EXPECT_EQ(text("SELECT CAT FROM SETUP WHERE EMPID = :E", "P1"), "staff");
    EXPECT_EQ(text("SELECT SUBCODE FROM SETUP WHERE EMPID = :E", "P1"), "P1");

    // Given once: a later change of the number leaves the password.
    form->setEmployeeValue("NEW_IC", "T7654321B");
    ASSERT_TRUE(form->saveRecord());
    // Worked out afresh from T7654321B, the password would begin with 321B.
    EXPECT_EQ(text("SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "567D09Jul1991");

    // Without any identity number there is nothing to give: the notice,
    // and the next save tries again.
    enterNewEmployee(*form, "P2", "1800.00");
    prompt.clear();
    // A missing password does not stop the save: the employee is stored and the notice is shown.
    ASSERT_TRUE(form->saveRecord());
    EXPECT_TRUE(prompt.wasShown("Invalid blank Password!")) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(text("SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = :E", "P2"), "");
    // With no NRIC the passport number takes its place: the last four of K0001234 and 1 December
    // 1985 give 123401Dec1985.
    form->setEmployeeValue("PASSPORT_NO", "K0001234");
    form->setEmployeeValue("DOB", QDate(1985, 12, 1));
    ASSERT_TRUE(form->saveRecord());
    EXPECT_EQ(text("SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = :E", "P2"), "123401Dec1985");
    form->close();
}

// Changes the employee made in self-service and that wait for approval are
// overwritten only when the user says so; the save keeps his claim approval
// flows with his supervisors.
TEST_P(EmployeeFormSaveTest, PendingSelfServiceChangesAndClaimFlows)
{
    // The status columns and the two tables are added by hand, ahead of opening the form. The flow
    // table is where the save writes the claim approval levels.
    db().execScript(QStringLiteral(
        "ALTER TABLE EMPLOYEE ADD COLUMN E_TAB1STATUS VARCHAR(1);"
        "ALTER TABLE EMPLOYEE ADD COLUMN E_TAB3STATUS VARCHAR(1);"
        "CREATE TABLE E_EMPLOYEE (EMP_NO VARCHAR(12), ADDR1 VARCHAR(40));"
        "CREATE TABLE EMP_APPROVAL_FLOW (EMP_NO VARCHAR(12), FLOW_GROUP VARCHAR(10), LEVEL VARCHAR(10), "
        "SUPERVISOR_CODE VARCHAR(12), STANDIN VARCHAR(12), QUERY VARCHAR(10), CO_ID VARCHAR(8))"));
    // Has to be in the context before `openForm`.
    ctx.customer = common::CustomerProfile({.customId1 = "KU"});
    auto form = openForm();
    enterNewEmployee(*form, "P1", "1800.00");
    form->setEmployeeValue("SUPERVISOR_CODE", "S1");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    // His own supervisor approves his claims at the first level.
    EXPECT_EQ(text("SELECT SUPERVISOR_CODE FROM EMP_APPROVAL_FLOW WHERE EMP_NO = :E AND FLOW_GROUP = 'DEFAULTA' "
                   "AND LEVEL = '1.00'", "P1"),
              "S1");
    // The flow row also carries the company code from the context.
    EXPECT_EQ(text("SELECT CO_ID FROM EMP_APPROVAL_FLOW WHERE EMP_NO = :E AND FLOW_GROUP = 'DEFAULTA'", "P1"), "ACME");

    // 'P' marks a tab with waiting changes and 'A' an approved one; one 'P' among the columns is
    // enough for the question. The row changes behind the open form and no reload follows, so the
    // status is looked up when the edit starts.
    db::Query::run(db(), "UPDATE EMPLOYEE SET E_TAB1STATUS = 'A', E_TAB3STATUS = 'P' WHERE EMP_NO = 'P1'");
    db::Query::run(db(), "INSERT INTO E_EMPLOYEE (EMP_NO, ADDR1) VALUES ('P1', '9 Self Road')");
    const QString question = QStringLiteral("There are information pending for approval.Select Yes to overwrite the pending "
                                            "information? No to cancel the current update.");
    prompt.clear();
    prompt.answerNo(question);
    // The question comes with the first change to a field and not with the save. On No the record
    // does not even go into edit.
    form->setEmployeeValue("ADDR1", "3 Road");
    EXPECT_TRUE(prompt.wasShown("Please log on to the ZUV to approve the pending record.")) << prompt.texts().join('|').toStdString();
    EXPECT_FALSE(form->isEditing());
    // No leaves both the status and the waiting row as they were, so they can still be approved in
    // self-service.
    EXPECT_EQ(text("SELECT E_TAB3STATUS FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "P");
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_EMPLOYEE WHERE EMP_NO = :E", "P1"), 1);

    // His employment row is guarded as his record is.
    prompt.clear();
    prompt.answerNo(question);
    // A change to the EMPLOYMT row goes through the same question, and on No the row stays
    // unmodified.
    form->detail("EMPLOYMT").setValue("STATE", "SG");
    EXPECT_TRUE(prompt.wasShown("Please log on to the ZUV to approve the pending record.")) << prompt.texts().join('|').toStdString();
    EXPECT_FALSE(form->detail("EMPLOYMT").isModified());

    prompt.clear();
    prompt.answerYes(question);
    // Yes takes effect at once: the status is 'A' and the waiting row is gone before the record is
    // saved. The typed address then reaches the table with the save that follows.
    form->setEmployeeValue("ADDR1", "3 Road");
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(text("SELECT E_TAB3STATUS FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "A");
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_EMPLOYEE WHERE EMP_NO = :E", "P1"), 0);
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(text("SELECT ADDR1 FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "3 Road");
    form->close();
}

// The "Supervisor" box: ticked and saved, he is a user of the claim
// module's approval screens and the supervisor list gains him; unticked,
// both lose him. An unrelated save leaves the list alone.
TEST_P(EmployeeFormSaveTest, SupervisorBoxMakesAndRemovesTheSelfServiceApprover)
{
    // The commands this test does not use do nothing or report that nothing was added. What counts
    // is `supervisorFlagChanged`, which writes each call down as number, name and T or F, joined
    // by bars.
    struct Hooks : EmployeeCommandHooks {
        CodeSetupResult addMissingCode(const QString&, const QString&, const QString&, QWidget*) override
        {
            return CodeSetupResult::NotAdded;
        }
        void replaceSupervisor(QWidget*) override {}
        void editApprovalFlow(const QString&, QWidget*) override {}
        void callModule(const QString&, const QString&, QWidget*) override {}
        void runMainCommand(const QString&, const QString&) override {}
        bool mainCommandAvailable(const QString&) override { return false; }
        void supervisorFlagChanged(const QString& empNo, const QString& name, bool supervisor) override
        {
            calls << empNo + "|" + name + "|" + (supervisor ? "T" : "F");
        }
        QStringList calls;
    } hooks;
    // Built here and not by `openForm`, which passes no hooks. `hooks` is declared before the form
    // and therefore outlives it.
    auto form = std::make_unique<TFormEmployee>(db(), prompt, ctx, 1, StandardEmployeePages(), calendar.get(), &hooks);
    form->setLeaveService(&leave);
    form->show();
    enterNewEmployee(*form, "P1", "1800.00");
    form->setEmployeeValue("EMAIL_AC_NO", "p1@example.com");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    // A save with the box unticked neither calls the hook nor adds a SETUP row.
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SETUP WHERE EMPID = :E", "P1"), 0);

    auto* box = form->findChild<QCheckBox*>("DBCheckBoxSupervisor");
    ASSERT_NE(box, nullptr);
    // The click changes the box as a user would; the row in SETUP and the call to the hook come
    // with the save.
    box->click();
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    // The box is stored in the column IS_EPF_OLD, whatever that name suggests.
    EXPECT_EQ(text("SELECT IS_EPF_OLD FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "T");
    EXPECT_EQ(hooks.calls, QStringList{"P1|Person P1|T"});
    db::Query q(db(), "SELECT * FROM SETUP WHERE EMPID = 'P1'");
    q.open();
    ASSERT_FALSE(q.eof());
    // No row existed before, so these are the values of a newly made approver: CAT is 'none', the
    // two company columns come from the context, and name and e-mail come from the employee
    // record.
    for (const auto& [column, value] : {std::pair{"EMPNAME", "Person P1"}, std::pair{"EMPCOM", "ACME"}, std::pair{"SUBCOM", "ACME"},
                                        std::pair{"CAT", "none"}, std::pair{"SUBCODE", "P1"}, std::pair{"REPEMAIL", "p1@example.com"},
                                        std::pair{"MODE", "direct"}, std::pair{"APPFLAG", "Y"}, std::pair{"CLAIM_HOD", "T"}})
        EXPECT_EQ(q.text(QLatin1String(column)).trimmed(), QLatin1String(value)) << column;
    // The query on SETUP is closed before the form saves again and, further down, deletes this
    // row.
    q.close();

    form->setEmployeeValue("ADDR1", "3 Road");
    ASSERT_TRUE(form->saveRecord());
    // Still one call: the hook is told of a change of the box, not of each save of a supervisor.
    EXPECT_EQ(hooks.calls.size(), 1);

    // A second click unticks the box, and the save removes the SETUP row made before.
    box->click();
    ASSERT_TRUE(form->saveRecord());
    EXPECT_EQ(hooks.calls.last(), "P1|Person P1|F");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SETUP WHERE EMPID = :E", "P1"), 0);
    form->close();
}

// The claim approver button (shown by the claim set-up setting) writes the
// chosen employee into CHAR1 at once; the next save gives the approver his
// self-service approver row, or says he is no employee.
TEST_P(EmployeeFormSaveTest, ClaimApproverGetsHisSelfServiceRow)
{
    // `pickEmployeeNo` stands in for the selection window and returns whatever the test has put in
    // `next`. The hooks of the test before compile without it, so the base class has a default for
    // it.
    struct Hooks : EmployeeCommandHooks {
        CodeSetupResult addMissingCode(const QString&, const QString&, const QString&, QWidget*) override
        {
            return CodeSetupResult::NotAdded;
        }
        void replaceSupervisor(QWidget*) override {}
        void editApprovalFlow(const QString&, QWidget*) override {}
        void callModule(const QString&, const QString&, QWidget*) override {}
        void runMainCommand(const QString&, const QString&) override {}
        bool mainCommandAvailable(const QString&) override { return false; }
        std::optional<QString> pickEmployeeNo(const QString&, QWidget*) override { return next; }
        QString next;
    } hooks;
    // This setting makes the approver button appear. It is stored before the form is built.
    co->setCustom("ECLAIM", "METHOD", "ENABLEDBUTTON");
    ctx.customer = common::CustomerProfile({.customerId = "ECLAIM"});
    // The approver is an employee record with name, e-mail and alias, from which his self-service
    // row is filled.
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, EMAIL_AC_NO, EMP_ALIAS) VALUES ('A1', 'Approver One', "
                         "'a1@example.com', 'Ann')");
    auto form = std::make_unique<TFormEmployee>(db(), prompt, ctx, 1, StandardEmployeePages(), calendar.get(), &hooks);
    form->setLeaveService(&leave);
    form->show();
    enterNewEmployee(*form, "P1", "1800.00");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SETUP WHERE EMPID = 'A1'"), 0);

    auto* button = form->findChild<QPushButton*>("SpeedButtonEclaim");
    ASSERT_NE(button, nullptr);
    // `isHidden` tells whether the button itself was hidden. `isVisible` would also be false if
    // the button merely sat on a page that is not in front.
    EXPECT_FALSE(button->isHidden());
    hooks.next = "A1";
    button->click();
    // CHAR1 is in the table right after the click, before a save. The approver's SETUP row comes
    // with the save below.
    EXPECT_EQ(text("SELECT CHAR1 FROM EMPMISC WHERE EMP_NO = :E", "P1"), "A1");
    form->setEmployeeValue("ADDR1", "3 Road");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    db::Query q(db(), "SELECT * FROM SETUP WHERE EMPID = 'A1'");
    q.open();
    ASSERT_FALSE(q.eof());
    // Name, e-mail and alias are A1's own, not those of P1, the employee being saved. CLAIM_GRP
    // holds the name of the column he was chosen in.
    for (const auto& [column, value] : {std::pair{"EMPNAME", "Approver One"}, std::pair{"EMPCOM", "ACME"}, std::pair{"SUBCOM", "ACME"},
                                        std::pair{"REPEMAIL", "a1@example.com"}, std::pair{"ALIAS", "Ann"},
                                        std::pair{"CLAIM_GRP", "CHAR1"}, std::pair{"SUBCODE", "A1"}, std::pair{"CAT", "none"},
                                        std::pair{"MODE", "direct"}, std::pair{"APPFLAG", "Y"}, std::pair{"CLAIM_HOD", "T"}})
        EXPECT_EQ(q.text(QLatin1String(column)).trimmed(), QLatin1String(value)) << column;
    q.close();

    // ZZ9 is not an employee. The button takes the number as it is, and it is the save that looks
    // him up.
    hooks.next = "ZZ9";
    button->click();
    // Cleared after the click, so the notice checked below comes from the save.
    prompt.clear();
    form->setEmployeeValue("ADDR1", "4 Road");
    // The unknown approver does not stop the save; he is named in a notice and gets no SETUP row.
    ASSERT_TRUE(form->saveRecord());
    EXPECT_TRUE(prompt.wasShown("Unable to locate Employee# ZZ9 in FREE Field CHAR1")) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SETUP WHERE EMPID = 'ZZ9'"), 0);
    form->close();
}

TEST_P(EmployeeFormSaveTest, NewEmployeeSavedThroughTheFormIsReadBackByThePayRun)
{
    auto form = openForm();
    enterNewEmployee(*form, "R1", "3250.00");
    // From here on the test reads what this save wrote, so the form's entry and the pay run's
    // loading are checked against each other.
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    form->close();
    // The year's calendar from the pay group's week.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= '2026-04-01' AND [DATE] <= '2026-04-30' "
                    "AND WORKCODE = 'F'",
                    "R1"),
              22);

    // Loads the set-up for run E of April 2026, the period that the form's context also uses.
    const payrun::RunSetup setup = payrun::loadRunSetup(db(), "202604", "E");
    payrun::EmployeePay pay(db(), setup);
    // Period, run code, session year, employee row and employee number are all filled in by the
    // test, and have to be there before `LoadEmployeeContext` works on them.
    pay.load().key.Period = "202604";
    pay.load().key.RunCode = "E";
    pay.sessionYear = "2026";
    db::Query q(db(), "SELECT * FROM EMPLOYEE WHERE EMP_NO = 'R1'");
    q.open();
    ASSERT_FALSE(q.eof());
    pay.employeeRow = payrun::SetupRow::fromRecord(q, q.columnNames());
    pay.load().key.EmpCode = "R1";
    payrun::EmployeeRows rows(db());
    payrun::LoadEmployeeContext(pay, rows);

    const payengine::EmployeeRecord rec = payrun::employeeRecordOf(pay.employeeRow);
    // The entry sets no pay type, so SN is what the form gives a new employee. It is also the code
    // whose eight hours SetUp put in PPARA_DR.
    EXPECT_EQ(rec.payType, "SN");
    EXPECT_EQ(rec.payGroup, "MTH");
    EXPECT_EQ(pay.career.MonthSalary, m("3250.00"));
    EXPECT_EQ(pay.rates.DailyRate, m("125.00"));    // 3,250.00 / 26
    EXPECT_EQ(pay.rates.HourlyRate, m("18.75"));    // 3,250.00 x 12 / 2,080
    EXPECT_EQ(pay.employee.DailyHours, m("8"));
    EXPECT_TRUE(pay.employee.IsMonthlyRated);
    // The run covers the whole month, 1 to 30 April.
    EXPECT_EQ(pay.window.RunStartDate, QDate(2026, 4, 1));
    EXPECT_EQ(pay.window.RunEndDate, QDate(2026, 4, 30));
    // Working days of the calendar the save generated.
    EXPECT_EQ(pay.window.FirstHalfWorkDays, m("11"));
    // 1 April 2026 is a Wednesday. Up to the 15th there are 3 + 5 + 3 = 11 weekdays and from the
    // 16th 2 + 5 + 4 = 11, together the 22 days of the pay group.
    EXPECT_EQ(pay.window.SecondHalfWorkDays, m("11"));
    EXPECT_EQ(pay.window.PayGroupWorkDays, m("22"));
    EXPECT_EQ(pay.cpf.FundClass, "CLASS1");
}

// Changes waiting for approval guard the page grids too: career, bank
// accounts, allowances and the calendar days are not changed on No; Yes
// marks them approved, drops the waiting rows and lets the edit go on.
TEST_P(EmployeeFormSaveTest, PendingSelfServiceChangesGuardThePageGrids)
{
    // One status column to be set pending and a waiting table each for the record, the bank
    // accounts and the career. Yes has to empty the two that are filled below.
    db().execScript(QStringLiteral(
        "ALTER TABLE EMPLOYEE ADD COLUMN E_TAB1STATUS VARCHAR(1);"
        "ALTER TABLE EMPLOYEE ADD COLUMN E_TAB2STATUS VARCHAR(1);"
        "CREATE TABLE E_EMPLOYEE (EMP_NO VARCHAR(12), ADDR1 VARCHAR(40));"
        "CREATE TABLE E_EMP_BNK (EMP_CODE VARCHAR(12), BANK_AC_NO VARCHAR(40));"
        "CREATE TABLE E_EMP_PROS (EMP_CODE VARCHAR(12), SALARY NUMERIC(12,2))"));
    auto form = openForm();
    enterNewEmployee(*form, "P1", "1800.00");
    ASSERT_TRUE(form->saveRecord()) << prompt.texts().join('|').toStdString();
    // The table may already be there from the set-up, so it is created only when missing.
    if (!db().tableExists("ALLOWNCE"))
        createTables({"ALLOWNCE"});
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2026', 'TRP', 'Transport')");
    db::Query::run(db(), "INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PCB, IS_PAY_MONTHLY, START_MTH, START_YEAR, "
                         "END_MTH, END_YEAR, REPAYMENT_TIMES) VALUES ('P1', 'TRP', 50, 'R', 'F', 1, 2026, 12, 2026, 0)");
    if (!db().tableExists("PAY_BANK"))
        createTables({"PAY_BANK"});
    db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DBS')");
    // The account goes into EMPLOYEE alone. Further down it is read from EMP_BNK, where it arrives
    // through the form.
    db::Query::run(db(), "UPDATE EMPLOYEE SET BANK_ID = '7171', BANK_BRANCH_CODE = '001', BANK_AC_NO = '111222333' "
                         "WHERE EMP_NO = 'P1'");
    db::Query::run(db(), "UPDATE EMPLOYEE SET E_TAB1STATUS = 'A', E_TAB2STATUS = 'P' WHERE EMP_NO = 'P1'");
    db::Query::run(db(), "INSERT INTO E_EMP_BNK (EMP_CODE, BANK_AC_NO) VALUES ('P1', '999')");
    db::Query::run(db(), "INSERT INTO E_EMP_PROS (EMP_CODE, SALARY) VALUES ('P1', 2500)");
    // Reads the employee again, so that the form has the allowance, bank and status values just
    // put in behind it.
    ASSERT_TRUE(form->gotoEmployee("P1"));
    const QString question = QStringLiteral("There are information pending for approval.Select Yes to overwrite the pending "
                                            "information? No to cancel the current update.");
    const QString refused = QStringLiteral("Please log on to the ZUV to approve the pending record.");
    // `attempt` tries one edit and returns true if it got through, so false is the wanted result.
    // The question and the refusal must both have been shown; otherwise an edit that failed for
    // another reason would pass as guarded.
    auto refusedOnNo = [&](const char* what, const std::function<bool()>& attempt) {
        SCOPED_TRACE(what);
        prompt.clear();
        prompt.answerNo(question);
        EXPECT_FALSE(attempt());
        EXPECT_TRUE(prompt.wasShown(question)) << prompt.texts().join('|').toStdString();
        EXPECT_TRUE(prompt.wasShown(refused)) << prompt.texts().join('|').toStdString();
    };

    auto* career = form->page<EmpCareerPage>();
    ASSERT_NE(career, nullptr);
    // The first salary typed on the form made a career row. Without a row the Edit button would
    // have nothing to edit and the check would prove nothing.
    ASSERT_GT(career->controller().rowCount(), 0);
    refusedOnNo("career Edit", [&] {
        form->findChild<QPushButton*>("btnCareerEdit")->click();
        return career->controller().isEditing();
    });
    refusedOnNo("career New", [&] {
        form->findChild<QPushButton*>("btnCareerNew")->click();
        return career->controller().isEditing();
    });

    auto* allowances = form->page<EmpAllowancePage>();
    ASSERT_NE(allowances, nullptr);
    ASSERT_EQ(allowances->controller().rowCount(), 1);
    QAbstractItemModel* alwModel = allowances->grid()->model();
    // Looked up by name, so the test does not depend on where the amount stands among the columns.
    const int amtCol = allowances->controller().model().columnOf("AMT");
    refusedOnNo("allowance cell", [&] {
        // Setting the model's value with the edit role is what a cell editor does when the user
        // leaves the cell.
        alwModel->setData(alwModel->index(0, amtCol), QStringLiteral("75.00"), Qt::EditRole);
        return allowances->controller().isEditing();
    });
    // There is no edit state to look at for a removal, so the attempt reports whether the row is
    // gone from the table.
    refusedOnNo("allowance Remove", [&] {
        form->findChild<QPushButton*>("btnDelete")->click();
        return count("SELECT COUNT(*) FROM EMP_ALW WHERE EMP_NO = :E", "P1") == 0;
    });

    // This local name hides the fixture's `calendar` for the rest of the test.
    auto* calendar = form->page<EmpCalendarPage>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_GT(calendar->days().rowCount(), 0);
    auto* dayGrid = form->findChild<QTableView*>("wwDBGridCalendar");
    refusedOnNo("calendar day", [&] {
        dayGrid->model()->setData(dayGrid->model()->index(0, 1), QStringLiteral("H"), Qt::EditRole);
        return calendar->days().isEditing();
    });

    // The "Other Banks" window, opened from the bank page's button.
    bool bankOpened = false;
    refusedOnNo("other bank account", [&] {
        // The button opens a modal window, and `click` does not return until it is closed. The
        // work on the window is therefore queued first and runs in the window's own event loop.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFormEmpBank*>(QApplication::activeModalWidget());
            // If another window or none is in front, `bankOpened` stays false and the check after
            // the attempt fails.
            if (!w)
                return;
            bankOpened = true;
            QAbstractItemModel* m = w->grid()->model();
            m->setData(m->index(0, 2), QStringLiteral("444555666"), Qt::EditRole);
            // The state is taken before `cancel`, which would end an edit and hide that the guard
            // had let it through.
            const bool editing = w->controller().isEditing();
            w->controller().cancel();
            // The window has to be closed here, or the click that opened it would not return.
            w->close();
            if (editing) {
                ADD_FAILURE() << "the bank row went into edit";
            }
        });
        form->findChild<QPushButton*>("BitBtn1")->click();
        // Says nothing about the edit: a bank row that went into edit has already been reported as
        // a failure inside the timer's function.
        return false;
    });
    EXPECT_TRUE(bankOpened);

    // Nothing was changed and the waiting rows are still there.
    EXPECT_EQ(text("SELECT E_TAB2STATUS FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "P");
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_EMP_BNK WHERE EMP_CODE = :E", "P1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_EMP_PROS WHERE EMP_CODE = :E", "P1"), 1);
    EXPECT_EQ(text("SELECT BANK_AC_NO FROM EMP_BNK WHERE EMP_CODE = :E", "P1"), "111222333");
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_ALW WHERE EMP_NO = :E AND AMT = 50", "P1"), 1);

    // Yes: the pending changes are marked approved and dropped, the grid
    // edit goes on and is stored; no second question follows.
    prompt.clear();
    prompt.answerYes(question);
    // The same cell edit that was refused above. This time the answer is Yes, and the cell goes
    // into edit without a second attempt.
    alwModel->setData(alwModel->index(0, amtCol), QStringLiteral("75.00"), Qt::EditRole);
    EXPECT_TRUE(allowances->controller().isEditing()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(text("SELECT E_TAB2STATUS FROM EMPLOYEE WHERE EMP_NO = :E", "P1"), "A");
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_EMP_BNK WHERE EMP_CODE = :E", "P1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM E_EMP_PROS WHERE EMP_CODE = :E", "P1"), 0);
    // The grid has its own save button; it stores the amount of 75 without a save of the whole
    // employee.
    form->findChild<QPushButton*>("btnSave")->click();
    EXPECT_FALSE(allowances->controller().isEditing()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_ALW WHERE EMP_NO = :E AND AMT = 75", "P1"), 1);
    prompt.clear();
    // The status is 'A' by now, so another page can be edited without the question: one Yes clears
    // the way for the career, bank and allowance pages alike.
    form->findChild<QPushButton*>("btnCareerEdit")->click();
    EXPECT_TRUE(career->controller().isEditing());
    EXPECT_FALSE(prompt.wasShown(question));
    // Ends the career edit, so that no grid is in edit when the form closes.
    form->findChild<QPushButton*>("btnCareerCancel")->click();
    form->close();
}

// Tests written with TEST_P run for the parameters their suite is instantiated with, which is left
// to this macro. It takes the fixture's name and so has to come after the class.
VELTO_DB_TEST_SUITE(EmployeeFormSaveTest);
