// The leave-entitlement screen over the engine: a row the screen creates
// reaches the tables only through "&Save", edits are audited, rights hide
// the buttons, and the service label follows the cut-off code.

#include "support/qt_print.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "employee/employee_save_steps.h"
#include "leave/entitlement_screen.h"
#include "leave/leave_lookups.h"
#include "leave/forms/TFormEntile.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using velto::db::Query;
using velto::leave::EntitlementScreen;
using velto::leave::LeaveEntitlementEngine;
using velto::leave::TFormEntile;
using velto::ui::Button;

namespace {

QString q(const char* t) { return QString::fromLatin1(t); }

class EntitlementScreenTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::common::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        velto::leave::registerTables();
        velto::db::createMissingTables(db());
        ctx_.db = &db();
        ctx_.user.userId = q("ADMIN");
        ctx_.period.editPeriod = q("202402");
        ctx_.period.editCycle = q("E");
        ctx_.period.periodYear = q("2024");
        ctx_.period.periodMonth = 2;

        run("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CURRENT_METHOD, CATEGORY, CUT_OFF_DATE, "
            "METHOD_C_A) VALUES ('2024', :S, :E, 'F', 'F', 'C', 31, '')",
            {{q("S"), QDate(2024, 1, 1)}, {q("E"), QDate(2024, 12, 31)}});
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', 'ANNU', 'ANNUAL LEAVE')", {});
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', 'MATE', 'MATERNITY LEAVE')", {});
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC], [DAY], FIL) VALUES ('LEA', 'PATE', 'PATERNITY LEAVE', 14, 'M')", {});
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'FIN', 'FINANCE')", {});
        run("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('MGR', 0, 2, 14)", {});
        run("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('MGR', 2, 5, 18)", {});
        employee("E1", "ALICE", QDate(2023, 3, 1), "F");
    }

    void run(const char* sql, std::initializer_list<std::pair<QString, velto::db::Value>> params)
    {
        Query::run(db(), QString::fromLatin1(sql), params);
    }
    qint64 count(const char* sql) { return Query::scalar(db(), QString::fromLatin1(sql)).asInt(); }

    void employee(const char* empNo, const char* name, QDate hired, const char* sex, const char* division = "")
    {
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, SEX, CATEGORY_CODE, DEPARTMENT_CODE, PAY_GROUP, "
            "DIVISION_CODE) VALUES (:E, :N, :H, :S, 'MGR', 'FIN', 'MTH', :D)",
            {{q("E"), q(empNo)}, {q("N"), q(name)}, {q("H"), hired}, {q("S"), q(sex)}, {q("D"), q(division)}});
        run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')", {{q("E"), q(empNo)}});
    }

    // A stored ANNU year of E1: FULL 14, BF 2, and its ledger.
    void storedYear()
    {
        run("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF) VALUES ('E1', '2024', 'ANNU', 14, 2)", {});
        for (int m = 1; m <= 12; ++m)
            run("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH]) VALUES ('2024', 'E1', 'ANNU', '2024', :M)",
                {{q("M"), QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))}});
    }

    struct Screen {
        Screen(velto::leave::LeaveContext ctx, velto::ui::ScriptedPrompt& prompt, EntitlementScreen::Rights rights)
            : engine(ctx, prompt, progress)
            , screen((engine.options.period = engine.state.period = ctx.period.editPeriod, engine), rights)
        {
        }
        velto::ui::CountingProgress progress;
        LeaveEntitlementEngine engine;
        EntitlementScreen screen;
    };

    velto::leave::LeaveContext ctx_;
    velto::ui::ScriptedPrompt prompt_;
};

TEST_P(EntitlementScreenTest, ANewAnnualRowIsStoredOnlyBySave)
{
    Screen s(ctx_, prompt_, {});
    TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
    EXPECT_TRUE(prompt_.texts().contains(q("The Leave entitlement is newly created. Please click save button to save the record.")))
        << prompt_.texts().join(q("|")).toStdString();
    EXPECT_EQ(form.findChild<QLabel*>(q("lblService"))->text(), q("[ 1 years 0 months ]"));
    EXPECT_EQ(form.findChild<QLabel*>(q("lblPeriod"))->text(), q("Current Period : 202402"));
    EXPECT_EQ(form.findChild<QLabel*>(q("lblDepartment"))->text(), q("FINANCE"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtFull"))->text(), q("14.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("wwDBEdit5"))->text(), q("14.00"));
    // Shown from the work copy; nothing stored yet.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_LVTX"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM WKEMPTX WHERE USERID = 'ADMIN' AND EMPCODE = 'E1'"), 12);
    EXPECT_EQ(form.findChild<QTableWidget*>(q("wwDBGrid1"))->rowCount(), 12);
    EXPECT_TRUE(s.screen.editing());

    QTest::mouseClick(form.findChild<QPushButton*>(q("Savebitbtn")), Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2024' AND LEAVE_CODE = 'ANNU'"), 1);
    EXPECT_EQ(Query::scalar(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'E1'")).asMoney(), velto::Money::fromUnits(14));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_LVTX WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'ANNU'"), 12);
    EXPECT_EQ(Query::scalar(db(), q("SELECT TXTOTAL FROM EMP_LVTX WHERE EMPCODE = 'E1' AND [MONTH] = '12'")).asMoney(),
              velto::Money::fromUnits(14));
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE TABLE_NAME = 'EMPENT' AND OPERATION = 'NEW'"), 4);
    EXPECT_FALSE(s.screen.editing());
    form.close();
}

TEST_P(EntitlementScreenTest, ClosingAnUnsavedNewRowAsksAndStoresNothing)
{
    Screen s(ctx_, prompt_, {});
    {
        TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
        prompt_.answerNo(q("Save record ?"));
        form.close();
        EXPECT_EQ(form.lastEmployee(), q("E1"));
    }
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_LVTX"), 0);
}

TEST_P(EntitlementScreenTest, ChangingBroughtForwardIsAudited)
{
    storedYear();
    ctx_.user.auditFlag = q("T");
    Screen s(ctx_, prompt_, {});
    TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
    EXPECT_FALSE(prompt_.texts().contains(q("The Leave entitlement is newly created. Please click save button to save the record.")));
    auto* bf = form.findChild<QLineEdit*>(q("wwDBEdit7"));
    EXPECT_EQ(bf->text(), q("2.00"));
    bf->setText(q("3"));
    form.editField(EntitlementScreen::Field::Bf, bf->text());
    // Not stored before the save.
    EXPECT_EQ(Query::scalar(db(), q("SELECT BF FROM EMPENT")).asMoney(), velto::Money::fromUnits(2));
    form.save();
    EXPECT_EQ(Query::scalar(db(), q("SELECT BF FROM EMPENT")).asMoney(), velto::Money::fromUnits(3));

    Query a(db(), q("SELECT D.OPERATION, D.EMPCODE, L.FIELD, L.OLD_VALUE, L.NEW_VALUE FROM AUDITDET D JOIN AUDITDTL L "
                    "ON L.TRNNO = D.TRNNO ORDER BY L.ID"));
    QStringList lines;
    for (a.open(); !a.eof(); a.next())
        lines << a.text(q("OPERATION")) + q("|") + a.text(q("EMPCODE")) + q("|") + a.text(q("FIELD")) + q("|")
                     + a.text(q("OLD_VALUE")) + q("|") + a.text(q("NEW_VALUE"));
    EXPECT_EQ(lines, QStringList{q("CHANGE LEAVE ENT [ANNU]|E1|BF|2|3")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET"), 1);
    Query u(db(), q("SELECT FIELD_NAME, OLD_VALUE, NEW_VALUE FROM USERAUDIT WHERE OPERATION = 'CHANGE' ORDER BY ID"));
    QStringList changes;
    for (u.open(); !u.eof(); u.next())
        changes << u.text(q("FIELD_NAME")) + q(":") + u.text(q("OLD_VALUE")) + q(">") + u.text(q("NEW_VALUE"));
    EXPECT_EQ(changes, QStringList{q("ANNU [BF]:2>3")});
    form.close();
}

TEST_P(EntitlementScreenTest, RightsDecideTheButtons)
{
    storedYear();
    struct Case {
        EntitlementScreen::Rights rights;
        bool remove, save;
    };
    const Case cases[] = {{{true, true, false}, true, true},
                          {{true, false, false}, false, true},
                          {{false, true, false}, false, false},
                          {{true, true, true}, false, false}};
    for (const Case& c : cases) {
        Screen s(ctx_, prompt_, c.rights);
        TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
        EXPECT_EQ(!form.findChild<QPushButton*>(q("DELETEbitbtn"))->isHidden(), c.remove);
        EXPECT_EQ(!form.findChild<QPushButton*>(q("Savebitbtn"))->isHidden(), c.save);
        EXPECT_EQ(!form.findChild<QPushButton*>(q("CancelBitBtn"))->isHidden(), c.save);
        EXPECT_EQ(form.findChild<QLineEdit*>(q("wwDBEdit7"))->isReadOnly(), !c.save);
        form.close();
    }
}

TEST_P(EntitlementScreenTest, RemovingAskesAndDeletesTheYearOfTheCode)
{
    storedYear();
    Screen s(ctx_, prompt_, {});
    TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
    prompt_.answerNo(q("Are you sure to delete leave code ?"));
    form.removeRow();
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT"), 1);
    prompt_.answerYes(q("Are you sure to delete leave code ?"));
    form.removeRow();
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_LVTX"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM WKEMPTX"), 0);
    // The code and its four figures.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'DELETE'"), 5);
    form.close();
}

TEST_P(EntitlementScreenTest, CodesWithoutEntitlementAndRefusedChanges)
{
    storedYear();
    Screen s(ctx_, prompt_, {});
    TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
    // From the list: a code without days of its own is refused.
    form.chooseLeaveCode(q("MATE"));
    EXPECT_TRUE(prompt_.texts().contains(q("Please do not select leave code without entitlement!")));
    EXPECT_EQ(s.screen.leaveCode(), q("ANNU"));
    // Typed in: shown as "N.A", nothing created.
    s.screen.chooseLeaveCode(q("MATE"), false);
    EXPECT_FALSE(s.screen.hasRow());
    EXPECT_EQ(s.screen.load().allocation, q("N.A"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT WHERE LEAVE_CODE = 'MATE'"), 0);
    // A male-only code for a woman.
    prompt_.clear();
    form.chooseLeaveCode(q("PATE"));
    EXPECT_EQ(prompt_.texts(), QStringList{q("ERR 1002 Invalid leave code selected - Gender Condition! [FIL] M [Gender] F")});
    // The user's locked employee may not be changed.
    ctx_.user.accessLock = q("E1");
    Screen locked(ctx_, prompt_, {});
    TFormEntile lockedForm(locked.screen, locked.engine, prompt_, q("E1"), q("Velto Payroll"));
    prompt_.clear();
    lockedForm.editField(EntitlementScreen::Field::Bf, q("5"));
    lockedForm.save();
    EXPECT_TRUE(prompt_.texts().contains(q("Modify Record is denied by access control!")));
    EXPECT_EQ(Query::scalar(db(), q("SELECT BF FROM EMPENT")).asMoney(), velto::Money::fromUnits(2));
    prompt_.answerNo(q("Save record ?"));
    lockedForm.close();
    form.close();
}

TEST_P(EntitlementScreenTest, DivisionPOfTheCustomerKeepsNoEntitlement)
{
    run("UPDATE EMPLOYEE SET DIVISION_CODE = 'P' WHERE EMP_NO = 'E1'", {});
    ctx_.customer = velto::common::CustomerProfile({.customerId = q("FARLUDE")});
    Screen s(ctx_, prompt_, {});
    TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
    form.save();
    EXPECT_EQ(Query::scalar(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'E1'")).asMoney(), velto::Money());
    form.close();
}

// The engine the program gives the employee form: a save with a new hire
// date recomputes the year, and the payslip's ledger figures read it.
TEST_P(EntitlementScreenTest, SavingAnEmployeeRecomputesTheYearThePayslipReads)
{
    Screen s(ctx_, prompt_, {});
    const velto::common::LeaveYearSetup setup{q("2024"), QDate(2024, 1, 1), q("F")};
    const auto ytd = [&] {
        return velto::common::ProratedLeaveBalance(s.engine, setup, q("202402"), q("E1"), q("ANNU"), QDate(2024, 2, 29),
                                                   q("T"), {});
    };
    struct Case {
        QDate hired;
        velto::Money full;
        velto::Money ytdFebruary;
    };
    // 22 months to the year's end count as 2 years (14 days), 34 months as
    // 3 years (18 days); method "F" grants the whole year from January.
    const Case cases[] = {{QDate(2023, 3, 1), velto::Money::fromUnits(14), velto::Money::fromUnits(14)},
                          {QDate(2022, 3, 1), velto::Money::fromUnits(18), velto::Money::fromUnits(18)}};
    for (const Case& c : cases) {
        run("UPDATE EMPLOYEE SET HIRED_DATE = :H WHERE EMP_NO = 'E1'", {{q("H"), c.hired}});
        EXPECT_TRUE(velto::employee::RecalculateLeaveEntitlement(s.engine, false, q("202402"), q("E1"), QString(), q("F"),
                                                                 false, prompt_));
        EXPECT_EQ(Query::scalar(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'ANNU' AND "
                                        "FIN_PERIOD = '2024'")).asMoney(),
                  c.full) << c.hired.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_LVTX WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'ANNU' AND FIN_PERIOD = '2024'"), 12);
        EXPECT_EQ(ytd(), c.ytdFebruary) << c.hired.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'ANNU'"), 1);
    // Without a gender nothing is computed.
    EXPECT_FALSE(velto::employee::RecalculateLeaveEntitlement(s.engine, false, q("202402"), q("E1"), QString(), QString(),
                                                              false, prompt_));
    EXPECT_TRUE(prompt_.texts().contains(q("The gender's blank. Leave entitlement is not generated!")));
}

TEST_P(EntitlementScreenTest, RecalculateRecomputesAndStoresTheYear)
{
    storedYear();
    run("UPDATE EMPENT SET [FULL] = 9", {});
    Screen s(ctx_, prompt_, {});
    TFormEntile form(s.screen, s.engine, prompt_, q("E1"), q("Velto Payroll"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("wwDBEdit5"))->text(), q("9.00"));
    form.recalculate();
    EXPECT_EQ(form.findChild<QLineEdit*>(q("wwDBEdit5"))->text(), q("14.00"));
    EXPECT_EQ(Query::scalar(db(), q("SELECT [FULL] FROM EMPENT")).asMoney(), velto::Money::fromUnits(14));
    // The whole year from January (method "F"), the brought-forward on top.
    EXPECT_EQ(Query::scalar(db(), q("SELECT TXTOTAL FROM EMP_LVTX WHERE [MONTH] = '01'")).asMoney(), velto::Money::fromUnits(14));
    EXPECT_EQ(Query::scalar(db(), q("SELECT TXBALANCE FROM EMP_LVTX WHERE [MONTH] = '12'")).asMoney(), velto::Money::fromUnits(16));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtYtd"))->text(), q("14.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtBalance"))->text(), q("16.00"));
    form.close();
}

// After the bands of a key changed: the key's employees only, the key bound.
TEST_P(EntitlementScreenTest, BandChangesRecomputeTheKeysEmployees)
{
    employee("E2", "BOB", QDate(2023, 3, 1), "M");
    run("UPDATE EMPLOYEE SET CATEGORY_CODE = 'STAFF' WHERE EMP_NO = 'E2'", {});
    Screen s(ctx_, prompt_, {});
    const velto::leave::AllocationKeyKind kind{q("Category Code : "), q("CAT"), q("CATEGORY_CODE")};
    velto::leave::RecalculateBandKey(s.engine, kind, q("MGR"), q("ANNU"), {});
    EXPECT_EQ(Query::scalar(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'E1' AND LEAVE_CODE = 'ANNU'")).asMoney(),
              velto::Money::fromUnits(14));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'E2'"), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
    // A key column that is no column name is refused.
    const velto::leave::AllocationKeyKind bad{q("x"), q("CAT"), q("CATEGORY_CODE = 'MGR' OR 1=1 --")};
    EXPECT_THROW(velto::leave::RecalculateBandKey(s.engine, bad, q("MGR"), q("ANNU"), {}), velto::Error);
}

VELTO_DB_TEST_SUITE(EntitlementScreenTest);

} // namespace
