// No-pay leave through a whole pay run on both engines: a typed no-pay day
// row rated and taken off the ordinary wage, leave records inside the
// leave cut-off window counted into the no-pay rows, older leave deducted
// at its own month's rate, and nothing touched without the window.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "leave/tables.h"
#include "payengine/npl_passes.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payengine/run_row_presence.h"
#include "payengine/run_setup.h"
#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString nq(const char* text) { return QString::fromLatin1(text); }

class NplPassesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
    }

    // A monthly-rated employee of 2,600.00 whose no-pay days are rated by
    // 26 days (code "3").
    void addEmployee(const char* code)
    {
        FixtureEmployee e;
        e.code = nq(code);
        e.salary = m("2600");
        e.hired = QDate(2025, 1, 1);
        company_->addEmployee(e);
        db::Query::run(db(), nq("UPDATE EMPLOYEE SET NPLRATE_FMLR_CODE='3' WHERE EMP_NO=:E"), {{nq("E"), nq(code)}});
    }

    // Leave records linked to pay: the no-pay leave is deducted from them.
    void linkLeave()
    {
        company_->setCompanyParameter(nq("LINK_LEAVE"), nq("T"));
        company_->setCustom(nq("AUTONPL"), nq("AUTONPL"), nq("AUTONPL"));
    }

    // The leave cut-off window of April: 26 March to 25 April.
    void addLeavePeriod()
    {
        db::Query::run(db(), nq("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                "VALUES ('LEAVE', 2026, '202604', 0, :S, :S, :E)"),
                       {{nq("S"), QDate(2026, 3, 26)}, {nq("E"), QDate(2026, 4, 25)}});
    }

    void addLeave(const char* emp, const char* code, QDate date, const char* day, const char* hour,
                  const char* approved = "Y", const char* period = "", const char* clType = "")
    {
        db::Query::run(db(), nq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, C_L_TYPE, "
                                "PERIOD, CYCLE) VALUES (:C, :E, :D, 1, :DAY, :HOUR, :A, :T, :P, 'E')"),
                       {{nq("C"), nq(code)}, {nq("E"), nq(emp)}, {nq("D"), date}, {nq("DAY"), m(day).toDouble()},
                        {nq("HOUR"), m(hour).toDouble()}, {nq("A"), nq(approved)}, {nq("T"), nq(clType)},
                        {nq("P"), nq(period)}});
    }

    PayRunResult run(const QStringList& codes)
    {
        ProgramPayRunSteps steps(db(), prompt_);
        PayRunOptions o;
        o.period = nq("202604");
        o.runCode = nq("E");
        o.runYear = 2026;
        o.processDescription = nq(" - [Process :  ]");
        o.employeeCodes = codes;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    db::Value value(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return db::Query::scalar(db(), sql, params);
    }
    Money header(const char* column, const char* emp)
    {
        return value(nq("SELECT %1 FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E").arg(nq(column)),
                     {{nq("E"), nq(emp)}})
            .asMoney();
    }
    Money ytd(const char* column, const char* emp)
    {
        return value(nq("SELECT %1 FROM YTDEMPL WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E").arg(nq(column)),
                     {{nq("E"), nq(emp)}})
            .asMoney();
    }
    // "type frequency rate amount" of the employee's rows of a no-pay table
    // that carry a quantity.
    QStringList noPayRows(const char* table, const char* typeColumn, const char* emp)
    {
        QStringList out;
        db::Query q(db(), nq("SELECT %2 AS T, FREQUENCY, RATE, AMOUNT FROM %1 WHERE PERIOD='202604' AND CYCLE='E' "
                             "AND EMPCODE=:E AND FREQUENCY<>0 ORDER BY %2")
                              .arg(nq(table), nq(typeColumn)));
        q.bind(nq("E"), nq(emp));
        for (q.open(); !q.eof(); q.next())
            out << q.text(nq("T")) + nq(" ") + q.money(nq("FREQUENCY")).toString(2) + nq(" ") + q.money(nq("RATE")).toString(2)
                    + nq(" ") + q.money(nq("AMOUNT")).toString(2);
        return out;
    }
    // "code NO frequency rate amount" of the employee's "$" items.
    QStringList leaveItems(const char* emp)
    {
        QStringList out;
        db::Query q(db(), nq("SELECT ALLW_DED_CODE, [NO], FREQUENCY, RATE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' "
                             "AND CYCLE='E' AND EMPCODE=:E AND ALLW_DED_CODE LIKE '$%' ORDER BY ALLW_DED_CODE, RATE"));
        q.bind(nq("E"), nq(emp));
        for (q.open(); !q.eof(); q.next())
            out << q.text(nq("ALLW_DED_CODE")) + nq(" ") + QString::number(q.integer(nq("NO"))) + nq(" ")
                    + q.money(nq("FREQUENCY")).toString(2) + nq(" ") + q.money(nq("RATE")).toString(2) + nq(" ")
                    + q.money(nq("AMOUNT")).toString(2);
        return out;
    }
    QStringList leaveRows(const char* emp)
    {
        QStringList out;
        db::Query q(db(), nq("SELECT [DATE], C_L_TYPE, PERIOD, CYCLE, PAYPERIOD, PAYCYCLE FROM LEAV_TRX WHERE EMPCODE=:E "
                             "ORDER BY [DATE]"));
        q.bind(nq("E"), nq(emp));
        for (q.open(); !q.eof(); q.next())
            out << q.date(nq("DATE")).toString(Qt::ISODate) + nq(" ") + q.text(nq("C_L_TYPE")) + nq(" ") + q.text(nq("PERIOD"))
                    + nq(" ") + q.text(nq("CYCLE")) + nq(" ") + q.text(nq("PAYPERIOD")) + nq(" ") + q.text(nq("PAYCYCLE"));
        return out;
    }
    QStringList errorLog()
    {
        QStringList out;
        db::Query q(db(), nq("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(nq("MSG"));
        return out;
    }
    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + nq(": ") + f.message;
        return out.join(nq(" | "));
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_{nq("PAYROLL"), {}, nq("2026"), nq("2026")};
};

// 1.5 typed no-pay days at 2,600.00 / 26: -150.00, on the header and off
// the ordinary wage (E2 the same employee without them).
TEST_P(NplPassesTest, TypedNoPayDaysAreRatedAndLowerTheOrdinaryWage)
{
    addEmployee("E1");
    addEmployee("E2");
    db::Query::run(db(), nq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                            "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 1.5)"));
    const PayRunResult r = run({nq("E1"), nq("E2")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();

    EXPECT_EQ(noPayRows("P_DTRXND", "NPL_DAY_TYPE", "E1"), QStringList{nq("NPL Day-C 1.50 100.00 -150.00")});
    EXPECT_EQ(header("NPL_AMT", "E1"), m("-150"));
    EXPECT_EQ(header("TOTAL_NPL", "E1"), m("-150"));
    EXPECT_EQ(header("NPL_AMT", "E2"), m("0"));
    EXPECT_EQ(ytd("CPFOWWAGE", "E2") - ytd("CPFOWWAGE", "E1"), m("150"));
    EXPECT_EQ(ytd("CPFOWWAGE", "E1"), m("2450"));
    // The month's no-pay deduction in the retro history; none without one.
    EXPECT_EQ(value(nq("SELECT RETROAMOUNT FROM P_HTRX_RETRO WHERE EMPCODE='E1' AND PAYCODE='$DEDNPL' "
                       "AND RETROPERIOD='202604'")).asMoney(), m("-150"));
    EXPECT_EQ(value(nq("SELECT COUNT(*) FROM P_HTRX_RETRO WHERE EMPCODE='E2'")).asInt(), 0);
    // Every no-pay row of the record exists after the run, rated or not.
    EXPECT_EQ(value(nq("SELECT COUNT(*) FROM P_DTRXND WHERE EMPCODE='E2'")).asInt(), 4);
    // Each rated type of the three tables, without a quantity: the editor's
    // grids show them for the user to type into, the time-clock transfer
    // writes into them (it never adds one), and the "-C" rows' rates are
    // the next month's "-L" rates.
    const struct {
        const char* table;
        const char* typeColumn;
        QStringList types;
    } tables[] = {
        {"P_DTRXND", "NPL_DAY_TYPE", {nq("NPL Day-C"), nq("NPL Day-L"), nq("NPL Day-N"), nq("NPL Day-O")}},
        {"P_DTRXNH", "NPL_HOUR_TYPE", {nq("NPL Hr-C"), nq("NPL Hr-L")}},
        {"P_DTRXAS", "ABSENT_TYPE", {nq("Absent-C"), nq("Absent-L"), nq("Absent-N"), nq("Absent-O")}},
    };
    for (const auto& t : tables) {
        QStringList types;
        db::Query q(db(), nq("SELECT %2 AS T, FREQUENCY, AMOUNT FROM %1 WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='E2' "
                             "ORDER BY %2").arg(nq(t.table), nq(t.typeColumn)));
        for (q.open(); !q.eof(); q.next()) {
            types << q.text(nq("T"));
            EXPECT_EQ(q.money(nq("FREQUENCY")), Money()) << t.table;
            EXPECT_EQ(q.money(nq("AMOUNT")), Money()) << t.table;
        }
        EXPECT_EQ(types, t.types) << t.table;
    }
    // The day rows carry their rate: 2,600.00 / 26.
    EXPECT_EQ(value(nq("SELECT RATE FROM P_DTRXND WHERE EMPCODE='E2' AND NPL_DAY_TYPE='NPL Day-C'")).asMoney(), m("100"));
}

// The retro history rows of the month's no-pay day and absence: the
// second code's presence is known from the first's write without reading
// the table again, a zero amount deletes a row the employee's own write
// left, and a row is written again only when its figures changed or the
// table was written otherwise since; the rows end as the last figures say.
TEST_P(NplPassesTest, RetroHistoryRowWrittenAgainOnlyWhenItWouldChange)
{
    addEmployee("E1");
    db::Query::run(db(), nq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY, RATE, AMOUNT) "
                            "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 1.5, 100, -150)"));
    db::Query::run(db(), nq("INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, FREQUENCY, RATE, AMOUNT) "
                            "VALUES ('202604', 'E', 'E1', 'Absent-C', 0.5, 100, -50)"));
    const RunSetup setup = loadRunSetup(db(), nq("202604"), nq("E"));
    EmployeePay pay(db(), setup);
    pay.load().key.EmpCode = nq("E1");
    pay.load().key.Period = nq("202604");
    pay.load().key.RunCode = nq("E");
    const auto history = [&] {
        db::Query q(db(), nq("SELECT PAYCODE, ACTUALAMT, RETROAMOUNT, VARIANCE, FORMULA, RETRORATE, RETROFREQUENCY "
                             "FROM P_HTRX_RETRO WHERE EMPCODE='E1' ORDER BY PAYCODE"));
        QStringList rows;
        for (q.open(); !q.eof(); q.next())
            rows << QStringList{q.text(nq("PAYCODE")), q.money(nq("ACTUALAMT")).toString(2), q.money(nq("RETROAMOUNT")).toString(2),
                                q.money(nq("VARIANCE")).toString(2), q.text(nq("FORMULA")), q.money(nq("RETRORATE")).toString(2),
                                q.money(nq("RETROFREQUENCY")).toString(2)}
                        .join(nq(" "));
        return rows;
    };
    const auto unseen = [&](const char* sql) { db().backend().execScript(nq(sql), nq(sql)); };
    const QString absence = nq("$DEDABS -50.00 -50.00 0.00 Updated by modified record 100.00 0.50");
    db::Transaction t(db());
    PostNplAbsentDeductionCodes(pay, pay.in());
    EXPECT_EQ(history(), (QStringList{absence, nq("$DEDNPL -150.00 -150.00 0.00 Updated by modified record 100.00 1.50")}));
    EXPECT_EQ(pay.retroHistoryRows().reads(), 1);
    // The same figures again: no write (a change behind the connection's
    // back stays, showing the row was not written), no read.
    unseen("UPDATE P_HTRX_RETRO SET FORMULA='untouched' WHERE PAYCODE='$DEDNPL'");
    PostNplAbsentDeductionCodes(pay, pay.in());
    EXPECT_EQ(history(), (QStringList{absence, nq("$DEDNPL -150.00 -150.00 0.00 untouched 100.00 1.50")}));
    EXPECT_EQ(pay.retroHistoryRows().reads(), 1);
    // New figures are written; the absence's zero amount deletes its row.
    db::Query::run(db(), nq("UPDATE P_DTRXND SET FREQUENCY=1, AMOUNT=-100 WHERE EMPCODE='E1'"));
    db::Query::run(db(), nq("UPDATE P_DTRXAS SET AMOUNT=0 WHERE EMPCODE='E1'"));
    PostNplAbsentDeductionCodes(pay, pay.in());
    EXPECT_EQ(history(), QStringList{nq("$DEDNPL -100.00 -100.00 0.00 Updated by modified record 100.00 1.00")});
    // The table written otherwise since: it is read again and the same
    // figures are written again.
    db::Query::run(db(), nq("DELETE FROM P_HTRX_RETRO WHERE EMPCODE='E1'"));
    PostNplAbsentDeductionCodes(pay, pay.in());
    EXPECT_EQ(history(), QStringList{nq("$DEDNPL -100.00 -100.00 0.00 Updated by modified record 100.00 1.00")});
    EXPECT_EQ(pay.retroHistoryRows().reads(), 2);
    // Another employee's rows and figures are his own.
    pay.load().key.EmpCode = nq("E2");
    db::Query::run(db(), nq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY, RATE, AMOUNT) "
                            "VALUES ('202604', 'E', 'E2', 'NPL Day-C', 1, 100, -100)"));
    PostNplAbsentDeductionCodes(pay, pay.in());
    EXPECT_EQ(value(nq("SELECT RETROAMOUNT FROM P_HTRX_RETRO WHERE EMPCODE='E2' AND PAYCODE='$DEDNPL'")).asMoney(), m("-100"));
}

// Approved no-pay leave inside the window is counted by kind of day; a
// pending day is not; each taken day is stamped with the run.
TEST_P(NplPassesTest, LeaveInsideTheWindowFillsTheNoPayRows)
{
    addEmployee("E1");
    linkLeave();
    addLeavePeriod();
    company_->setCompanyParameter(nq("PREMIUM"), nq("90"));   // absence rated by the employee's no-pay code
    addLeave("E1", "NPL", QDate(2026, 3, 30), "1", "0");      // before the run's start: an earlier month's day
    addLeave("E1", "NPL", QDate(2026, 4, 8), "0.5", "0");
    addLeave("E1", "NPL", QDate(2026, 4, 9), "1", "0", "c"); // pending
    addLeave("E1", "ABSENT", QDate(2026, 4, 14), "1", "0");
    addLeave("E1", "NPLHOUR", QDate(2026, 4, 15), "0", "4");
    const PayRunResult r = run({nq("E1")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();

    EXPECT_EQ(noPayRows("P_DTRXND", "NPL_DAY_TYPE", "E1"),
              (QStringList{nq("NPL Day-C 0.50 100.00 -50.00"), nq("NPL Day-L 1.00 100.00 -100.00")}));
    EXPECT_EQ(noPayRows("P_DTRXAS", "ABSENT_TYPE", "E1"), QStringList{nq("Absent-C 1.00 100.00 -100.00")});
    // 2,600.00 x 12 / 2,080 hours = 15.00 an hour.
    EXPECT_EQ(noPayRows("P_DTRXNH", "NPL_HOUR_TYPE", "E1"), QStringList{nq("NPL Hr-C 4.00 15.00 -60.00")});
    EXPECT_EQ(header("TOTAL_NPL", "E1"), m("-310"));
    EXPECT_EQ(leaveRows("E1"), (QStringList{nq("2026-03-30 L 202604 E 202604 E"), nq("2026-04-08 C 202604 E 202604 E"),
                                            nq("2026-04-09   E  "), nq("2026-04-14 C 202604 E 202604 E"),
                                            nq("2026-04-15 C 202604 E 202604 E")}));
    EXPECT_TRUE(leaveItems("E1").isEmpty());

    // What an allowance proration counting no-pay leave and absence takes
    // of the run: 1.5 no-pay days, the absent day once more through OTH2.
    db::Query para(db(), nq("SELECT 'T' AS IS_NPL, 'F' AS IS_ABSENT, 'ABSENT' AS OTH2"));
    para.open();
    const SetupRow prorate = SetupRow::fromRecord(para, {nq("IS_NPL"), nq("IS_ABSENT"), nq("OTH2")});
    const RunSetup setup = loadRunSetup(db(), nq("202604"), nq("E"));
    EmployeePay pay(db(), setup);
    pay.load().key.EmpCode = nq("E1");
    pay.load().key.Period = nq("202604");
    pay.load().key.RunCode = nq("E");
    EXPECT_EQ(LeaveDaysOfRunByKind(pay.database(), pay.key, prorate), m("2.5"));
}

// The run keeps a copy of the leave days of the month's no-pay and absence
// applications as it took them, with its period and run code "E"; the
// copy is made again on each run, days taken back (DAY <= 0) staying.
TEST_P(NplPassesTest, RunKeepsACopyOfTheLeaveDaysItTook)
{
    addEmployee("E1");
    company_->setCompanyParameter(nq("LINK_LEAVE"), nq("T"));
    addLeavePeriod();
    addLeave("E1", "NPL", QDate(2026, 4, 8), "0.5", "0");
    addLeave("E1", "ABSENT", QDate(2026, 4, 14), "1", "0");
    db::Query::run(db(), nq("INSERT INTO CODE (CODE, CATEGORY, [DESC]) VALUES ('NPL', 'LEA', 'No pay leave'), "
                            "('ABSENT', 'LEA', 'Absence')"));
    db::Query::run(db(), nq("INSERT INTO LEAV_TRX_RETRO (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, PAYPERIOD, "
                            "PAYCYCLE) VALUES ('NPL', 'E1', :D, 1, -1, 0, 'Y', '202603', 'E'), "
                            "('NPL', 'E1', :D, 1, 2, 0, 'Y', '202603', 'E')"),
                   {{nq("D"), QDate(2026, 3, 20)}});
    const auto copy = [&] {
        QStringList out;
        db::Query q(db(), nq("SELECT LEAVE_CODE, [DATE], [DAY], PAYPERIOD, PAYCYCLE FROM LEAV_TRX_RETRO "
                             "WHERE EMPCODE='E1' ORDER BY [DATE], LEAVE_CODE"));
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.text(nq("LEAVE_CODE")), q.date(nq("DATE")).toString(Qt::ISODate), q.money(nq("DAY")).toString(2),
                               q.text(nq("PAYPERIOD")), q.text(nq("PAYCYCLE"))}
                       .join(QLatin1Char(' '));
        return out;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const PayRunResult r = run({nq("E1")});
        ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
        EXPECT_EQ(copy(), (QStringList{nq("NPL 2026-03-20 -1.00 202603 E"), nq("NPL 2026-04-08 0.50 202604 E"),
                                       nq("ABSENT 2026-04-14 1.00 202604 E")}));
    }
}

// No-pay leave of February not yet deducted lies before the window: it is
// deducted as "$NPL" at February's salary (2,340.00 / 26 = 90.00), and a
// second run replaces the item instead of adding to it.
TEST_P(NplPassesTest, OldLeaveIsDeductedAtItsOwnMonthsRateOnce)
{
    addEmployee("E1");
    db::Query::run(db(), nq("UPDATE EMP_PROS SET NEW_SALARY=2340, INCREMENT_AMT=2340 WHERE EMP_CODE='E1'"));
    db::Query::run(db(), nq("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                            "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES ('E1', :D, :D, 'INC', 2340, 260, 2600, 100)"),
                   {{nq("D"), QDate(2026, 3, 1)}});
    linkLeave();
    addLeavePeriod();
    addLeave("E1", "NPL", QDate(2026, 2, 10), "1", "0");
    addLeave("E1", "NPL", QDate(2026, 2, 11), "0.5", "0");
    for (int pass = 0; pass < 2; ++pass) {
        const PayRunResult r = run({nq("E1")});
        ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
        EXPECT_EQ(leaveItems("E1"), QStringList{nq("$NPL -990 1.50 -90.00 -135.00")}) << "run " << pass + 1;
        EXPECT_EQ(leaveRows("E1"), (QStringList{nq("2026-02-10 L 202604 E 202604 E"), nq("2026-02-11 L 202604 E 202604 E")}));
        EXPECT_TRUE(noPayRows("P_DTRXND", "NPL_DAY_TYPE", "E1").isEmpty());
    }
}

// Old leave's rate takes the no-pay base of its own month: the items of
// February that count into the no-pay rate at what they were paid (130.00),
// or, with the company's fixed base, at the recurring amount in force that
// month (260.00) when the code is a proration code; a code without one
// keeps its paid amount. 1.5 days at (2,340.00 + base) / 26.
TEST_P(NplPassesTest, OldLeaveRatedOnItsMonthsNoPayBase)
{
    addEmployee("E1");
    db::Query::run(db(), nq("UPDATE EMP_PROS SET NEW_SALARY=2340, INCREMENT_AMT=2340 WHERE EMP_CODE='E1'"));
    db::Query::run(db(), nq("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                            "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES ('E1', :D, :D, 'INC', 2340, 260, 2600, 100)"),
                   {{nq("D"), QDate(2026, 3, 1)}});
    db::Query::run(db(), nq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_NPL) "
                            "VALUES ('2026', 'SHIFTA', 'Shift allowance', 'O', 'T')"));
    db::Query::run(db(), nq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                            "VALUES ('202602', 'E', 'E1', 'SHIFTA', 1, 130), ('202602', 'E', 'E1', 'MEAL', 1, 70)"));
    db::Query::run(db(), nq("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                            "END_YEAR) VALUES ('E1', 'SHIFTA', 260, 'T', 2, 2026, 2, 2026)"));
    linkLeave();
    addLeavePeriod();
    addLeave("E1", "NPL", QDate(2026, 2, 10), "1", "0");
    addLeave("E1", "NPL", QDate(2026, 2, 11), "0.5", "0");
    struct Case {
        const char* fixed;
        bool prorationCode;
        const char* item;
    };
    const Case cases[] = {
        {"F", true, "$NPL -990 1.50 -95.00 -142.50"},
        {"T", true, "$NPL -990 1.50 -100.00 -150.00"},
        {"T", false, "$NPL -990 1.50 -95.00 -142.50"},
    };
    for (const Case& c : cases) {
        company_->setCompanyParameter(nq("IS_FIX_NPL"), nq(c.fixed));
        db::Query::run(db(), nq("DELETE FROM PPARA_PR"));
        if (c.prorationCode)
            db::Query::run(db(), nq("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('SHIFTA')"));
        const PayRunResult r = run({nq("E1")});
        ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
        EXPECT_EQ(leaveItems("E1"), QStringList{nq(c.item)}) << c.fixed << c.prorationCode;
    }
}

// Without the "LEAVE" period of the run nothing of the leave records is
// carried or stamped, on either way of linking leave, and the log says so.
TEST_P(NplPassesTest, MissingLeavePeriodChangesNoLeaveRow)
{
    addEmployee("E1");
    company_->setCompanyParameter(nq("LINK_LEAVE"), nq("T"));
    db::Query::run(db(), nq("INSERT INTO CODE (CODE, CATEGORY, [DESC]) VALUES ('NPL', 'LEA', 'No pay leave')"));
    addLeave("E1", "NPL", QDate(2026, 1, 12), "1", "0", "Y", "202601", "C");
    addLeave("E1", "NPL", QDate(2026, 4, 8), "1", "0", "Y", "202604", "C");
    const QStringList before = leaveRows("E1");
    for (bool autoNpl : {false, true}) {
        if (autoNpl)
            company_->setCustom(nq("AUTONPL"), nq("AUTONPL"), nq("AUTONPL"));
        db::Query::run(db(), nq("DELETE FROM ERRORLOG"));
        const PayRunResult r = run({nq("E1")});
        ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
        EXPECT_EQ(leaveRows("E1"), before) << (autoNpl ? "from the leave records" : "leave linkage");
        EXPECT_TRUE(errorLog().contains(nq("ERR# 1003 Unable to locate ELEAVE setting in the pay-group!")))
            << errorLog().join(nq("|")).toStdString();
        EXPECT_TRUE(leaveItems("E1").isEmpty());
        // Leave linkage still counts the day the leave records put in April.
        if (!autoNpl) {
            EXPECT_EQ(header("TOTAL_NPL", "E1"), m("-100"));
        }
    }
}

struct RecordingPayLog : payrules::PayLog {
    QStringList lines;
    void logMessage(const QString& message) override { lines << message; }
};

// A salary raised by 260.00 from 1 April, progressed on 1 February: the
// no-pay day of 10 February is deducted again at the increment's day rate
// (260.00 / 26 = 10.00); the absence of 11 February has no retro code in
// the allowance table and is logged, and a second pass replaces the item.
TEST_P(NplPassesTest, RetroDeductionTakesTheIncrementOffEarlierNoPayLeave)
{
    addEmployee("E1");
    db::Query::run(db(), nq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2026', '$DEDNPL', 'RETRO NPL')"));
    addLeave("E1", "NPL", QDate(2026, 2, 10), "1", "0");
    addLeave("E1", "NPL", QDate(2026, 4, 2), "1", "0");   // in the run: not retro
    addLeave("E1", "ABSENT", QDate(2026, 2, 11), "1", "0");
    const RunSetup setup = loadRunSetup(db(), nq("202604"), nq("E"));
    EmployeePay pay(db(), setup);
    RecordingPayLog log;
    pay.logSink = &log;
    pay.load().key.EmpCode = nq("E1");
    pay.load().key.Period = nq("202604");
    pay.load().key.RunCode = nq("E");
    pay.load().window.RunStartDate = QDate(2026, 4, 1);
    pay.load().window.RunEndDate = QDate(2026, 4, 30);
    pay.load().career.SalaryProgressionDate = QDate(2026, 2, 1);
    pay.load().career.SalaryEffectiveDate = QDate(2026, 4, 1);
    pay.load().career.MonthSalary = m("2860");
    pay.load().career.LastMonthSalary = m("2600");
    pay.employeeContext.rules.employee.payType = nq("S");
    pay.employeeContext.rules.employee.nplRateCode = nq("3");
    for (int pass = 0; pass < 2; ++pass) {
        log.lines.clear();
        RetroLeaveDeductions(pay, pay.in(), pay.rates);
        QStringList items;
        db::Query q(db(), nq("SELECT ALLW_DED_CODE, [NO], FREQUENCY, RATE, AMOUNT FROM P_DTRXAW WHERE EMPCODE='E1' ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            items << q.text(nq("ALLW_DED_CODE")) + nq(" ") + QString::number(q.integer(nq("NO"))) + nq(" ")
                    + q.money(nq("FREQUENCY")).toString(2) + nq(" ") + q.money(nq("RATE")).toString(2) + nq(" ")
                    + q.money(nq("AMOUNT")).toString(2);
        EXPECT_EQ(items, QStringList{nq("$DEDNPL -993 1.00 -10.00 -10.00")}) << "pass " << pass + 1;
        EXPECT_EQ(log.lines, QStringList{nq("Employee# E1 undefined code,please go to the Allowance Setup table to create "
                                            "the Deduction code :$DEDABS then re-process the payroll.")});
    }
    // Progressed in the month it takes effect: nothing is retro.
    pay.load().career.SalaryProgressionDate = QDate(2026, 4, 1);
    db::Query::run(db(), nq("DELETE FROM P_DTRXAW"));
    RetroLeaveDeductions(pay, pay.in(), pay.rates);
    EXPECT_EQ(value(nq("SELECT COUNT(*) FROM P_DTRXAW")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(NplPassesTest);

} // namespace
} // namespace velto::test
