// Back pay, service points and the formula variables they feed, through
// whole pay runs of the program's steps.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "leave/tables.h"
#include "payengine/backpay_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payengine/run_setup.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString bq(const char* text) { return QString::fromLatin1(text); }

class BackPayRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2023);
        for (const char* row : {"('2023', 'BACK', 'Back pay', 'O')", "('2023', 'BACKNCPF', 'Back pay above ceiling', 'N')",
                                "('2023', 'BAOT', 'Back overtime', 'O')", "('2023', 'SVC', 'Service points', 'O')"})
            db::Query::run(db(), bq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ") + bq(row));
    }

    // A monthly-rated CLASS1 employee of 5,800.00 since 2020, day rule "1",
    // with an increment of 500.00 owed from 15 January 2023 and paid from
    // 1 March; January and February each paid 5,800.00 of OW.
    void addIncrementEmployee(const char* code)
    {
        FixtureEmployee e;
        e.code = bq(code);
        e.salary = m("5800");
        e.hired = QDate(2020, 1, 6);
        company_->addEmployee(e);
        db::Query::run(db(), bq("UPDATE EMPLOYEE SET DAYRATE_FMLR_CODE='1' WHERE EMP_NO=:E"), {{bq("E"), e.code}});
        db::Query::run(db(), bq("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                                "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES (:E, :EFF, :PRO, 'INC', 5800, 500, 6300, 100)"),
                       {{bq("E"), e.code}, {bq("EFF"), QDate(2023, 3, 1)}, {bq("PRO"), QDate(2023, 1, 15)}});
        db::Query::run(db(), bq("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, 'DBS', :N, 100)"),
                       {{bq("E"), e.code}, {bq("N"), bq("0123") + e.code}});
        for (const char* period : {"202301", "202302"})
            db::Query::run(db(), bq("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE) VALUES (:E, :P, 'E', 5800)"),
                           {{bq("E"), e.code}, {bq("P"), bq(period)}});
    }

    PayRunResult run(const char* period, const char* runCode, const QStringList& employees, const char* kind = "")
    {
        PayRunOptions o;
        o.period = bq(period);
        o.runCode = bq(runCode);
        o.kind = bq(kind);
        o.runYear = 2023;
        o.processDescription = bq(" - [Process :  ]");
        o.employeeCodes = employees;
        o.askBeforeRerun = false;
        if (o.kind == QLatin1String("TIMECLK"))
            o.timeClock.employees = employees;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    // The employee's items of the run, "CODE:amount".
    QStringList items(const char* emp, const char* period = "202303", const char* cycle = "E")
    {
        QStringList out;
        db::Query d(db(), bq("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E "
                             "ORDER BY ALLW_DED_CODE, NO"));
        d.bind(bq("P"), bq(period)).bind(bq("C"), bq(cycle)).bind(bq("E"), bq(emp));
        for (d.open(); !d.eof(); d.next())
            out << d.text(bq("ALLW_DED_CODE")) + bq(":") + d.money(bq("AMOUNT")).toString(2);
        return out;
    }

    QStringList errorLog()
    {
        QStringList out;
        db::Query q(db(), bq("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(bq("MSG"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = bq("PAYROLL");
        s.sessionYear = s.leaveYear = bq("2023");
        return s;
    }();
};

TEST_P(BackPayRunTest, IncrementOwedFromJanuaryIsPaidInMarchSplitAtTheCeiling)
{
    addIncrementEmployee("B1");
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1) << errorLog().join('\n').toStdString();
    // January 12 of 22 working days of 500.00 (272.73), February 500.00;
    // each month 200.00 under its 6,000.00 ceiling.
    EXPECT_EQ(items("B1"), (QStringList{"BACK:400.00", "BACKNCPF:372.73"}));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().join('\n').toStdString();

    // A rerun replaces the items, it does not add to them.
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1);
    EXPECT_EQ(items("B1"), (QStringList{"BACK:400.00", "BACKNCPF:372.73"}));
}

// The allowance table of an older company, without the retro deduction
// codes (its rows kept), or the current one.
void allowanceTableWithRetroCodes(db::Database& db, bool retroCodes)
{
    const db::TableDef& full = db::Catalogue::instance().get(bq("ALLOWNCE"));
    QList<db::ColumnDef> columns;
    for (const db::ColumnDef& c : full.columns())
        if (retroCodes || c.name != QLatin1String("RETRO_DEDUCTION_CODE"))
            columns << c;
    QStringList rows;
    db::Query q(db, bq("SELECT [YEAR], ALLOW_CODE, [DESC], IS_FUND FROM ALLOWNCE ORDER BY RID"));
    struct Row {
        QString year, code, desc, fund;
    };
    QList<Row> kept;
    for (q.open(); !q.eof(); q.next())
        kept.append({q.text(bq("YEAR")), q.text(bq("ALLOW_CODE")), q.text(bq("DESC")), q.text(bq("IS_FUND"))});
    q.close();
    db.dropTable(bq("ALLOWNCE"));
    db.createTable(db::TableDef(bq("ALLOWNCE"), columns, full.indexes()));
    for (const Row& r : kept)
        db::Query::run(db, bq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES (:Y, :C, :D, :F)"),
                       {{bq("Y"), r.year}, {bq("C"), r.code}, {bq("D"), r.desc}, {bq("F"), r.fund}});
}

// Leave linked to pay in a company whose allowance codes have no retro
// deduction codes: the back pay also takes the increment (500.00 / 26 =
// 19.23 a day) off the no-pay leave taken from the progression date to the
// run (1.5 days: 20 January half a day, 8 February one day), not off leave
// before the progression or in the run. Neither without leave linked to
// pay, nor where the retro deduction codes exist.
TEST_P(BackPayRunTest, IncrementTakenOffTheNoPayLeaveOfTheBackPaidMonths)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2023', '$DEDNPL', 'Retro NPL', 'O')"));
    for (const auto& [date, days] : {std::pair{QDate(2023, 1, 10), "1"}, std::pair{QDate(2023, 1, 20), "0.5"},
                                     std::pair{QDate(2023, 2, 8), "1"}, std::pair{QDate(2023, 3, 8), "1"}})
        db::Query::run(db(), bq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY], [HOUR], APPROVED) "
                                "VALUES ('NPL', 'B1', :D, :N, 0, 'Y')"),
                       {{bq("D"), date}, {bq("N"), m(days)}});
    struct Case {
        const char* name;
        const char* linkLeave;
        bool retroCodes;
        QStringList retro;
    };
    const Case cases[] = {
        {"older company, leave linked", "T", false, {bq("$DEDNPL:-28.85")}},
        {"run again", "T", false, {bq("$DEDNPL:-28.85")}},
        {"leave not linked", "F", false, {}},
        {"retro deduction codes", "T", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), bq("DELETE FROM P_DTRXAW WHERE ALLW_DED_CODE='$DEDNPL'"));
        company_->setCompanyParameter(bq("LINK_LEAVE"), bq(c.linkLeave));
        allowanceTableWithRetroCodes(db(), c.retroCodes);
        ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1) << errorLog().join('\n').toStdString();
        QStringList retro;
        for (const QString& item : items("B1"))
            if (item.startsWith(bq("$DED")))
                retro << item;
        EXPECT_EQ(retro, c.retro);
        if (!c.retro.isEmpty()) {
            EXPECT_EQ(db::Query::scalar(db(), bq("SELECT [NO] FROM P_DTRXAW WHERE ALLW_DED_CODE='$DEDNPL'")).asInt(), -993);
        }
    }
}

// Of two rows of the code already in the record, the back pay goes to the
// first by its NO, not the first written; the other keeps its amount.
TEST_P(BackPayRunTest, TheFirstOfTwoRowsOfTheCodeByItsNoTakesTheBackPay)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("DELETE FROM ALLOWNCE WHERE ALLOW_CODE='BACKNCPF'"));
    db::Query::run(db(), bq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                            "VALUES ('202303', 'E', 'B1', 'BACK', 3, 7)"));
    db::Query::run(db(), bq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                            "VALUES ('202303', 'E', 'B1', 'BACK', 0, 9)"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1) << errorLog().join('\n').toStdString();
    const auto amountOf = [&](const char* where) {
        return db::Query::scalar(db(), bq("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD='202303' AND CYCLE='E' AND EMPCODE='B1' "
                                          "AND ALLW_DED_CODE='BACK' AND ") + bq(where)).asMoney().toString(2);
    };
    EXPECT_EQ(amountOf("[NO]=0").toStdString(), "772.73");
    EXPECT_EQ(amountOf("[NO]=3").toStdString(), "7.00");
}

TEST_P(BackPayRunTest, OneCodeForBothPartsPaysAllAsBack)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("UPDATE ALLOWNCE SET IS_FUND='O' WHERE ALLOW_CODE='BACKNCPF'"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1);
    EXPECT_EQ(items("B1"), QStringList{"BACK:772.73"});

    db::Query::run(db(), bq("DELETE FROM ALLOWNCE WHERE ALLOW_CODE='BACKNCPF'"));
    db::Query::run(db(), bq("UPDATE ALLOWNCE SET IS_FUND='N' WHERE ALLOW_CODE='BACK'"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1);
    EXPECT_EQ(items("B1"), QStringList{"BACK:772.73"});
}

TEST_P(BackPayRunTest, OvertimeOfTheBackPaidMonths)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS) VALUES ('2023', 1, 'OT1.5', 1.5, 'C')"));
    // 6 hours in January and 4 in February at 1.5; the February row of
    // another factor is not of this type's rate.
    db::Query::run(db(), bq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTFACTOR, OT_TYPE, OTHRS, OTRATE, OTAMT) VALUES "
                            "('202301', 'E', 'B1', 1, 1.5, 'C', 6, 50.19, 301.14), "
                            "('202302', 'E', 'B1', 1, 1.5, 'C', 4, 50.19, 200.76), "
                            "('202302', 'M', 'B1', 1, 2, 'C', 9, 66.92, 602.28)"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1) << errorLog().join('\n').toStdString();
    // 12 x 500.00 x 1.5 / 2080 = 4.33 an hour, 10 hours.
    EXPECT_EQ(items("B1"), (QStringList{"BACK:400.00", "BACKNCPF:372.73", "BAOT:43.30"}));

    // The company that pays back overtime itself gets none computed.
    db::Query::run(db(), bq("DELETE FROM P_DTRXAW WHERE EMPCODE='B1'"));
    company_->setCompanyParameter(bq("AUTO_BAOT"), bq("T"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1);
    EXPECT_EQ(items("B1"), (QStringList{"BACK:400.00", "BACKNCPF:372.73"}));
}

TEST_P(BackPayRunTest, NoBackPayOutsideThePeriodRunsOrWithoutAnEarlierDate)
{
    addIncrementEmployee("B1");
    addIncrementEmployee("B2");
    // B2's increase is owed from the day it is paid.
    db::Query::run(db(), bq("UPDATE EMP_PROS SET PROGRESSION_DATE=PAY_EFFECTIVE_DATE WHERE EMP_CODE='B2' AND CODE='INC'"));
    ASSERT_EQ(run("202303", "E", {bq("B1"), bq("B2")}).processed, 2);
    EXPECT_EQ(items("B2"), QStringList());
    // February's run is before the increase takes effect.
    ASSERT_EQ(run("202302", "E", {bq("B1")}).processed, 1);
    EXPECT_EQ(items("B1", "202302"), QStringList());
}

TEST_P(BackPayRunTest, TimeClockRunPaysNoBackPay)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, PAYDAY) VALUES ('202303', 'E', 'B1', 6300, 23)"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}, "TIMECLK").processed, 1) << errorLog().join('\n').toStdString();
    EXPECT_FALSE(items("B1").join(' ').contains(bq("BACK")));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1);
    EXPECT_EQ(items("B1"), (QStringList{"BACK:400.00", "BACKNCPF:372.73"}));
}

TEST_P(BackPayRunTest, FormulasSeeBackPayDaysAndPublicHolidays)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#B09', 'BKDY', 'OTH'), "
                            "('#A10', 'PUBLIC', 'EMP_CLD')"));
    db::Query::run(db(), bq("INSERT INTO PUBLIC (FINPERIOD, [DATE]) VALUES ('2023', :D1), ('2023', :D2), ('2023', :D3)"),
                   {{bq("D1"), QDate(2023, 2, 28)}, {bq("D2"), QDate(2023, 3, 7)}, {bq("D3"), QDate(2023, 3, 21)}});
    for (const char* row : {"('2023', 'BKD', 'Back days', 'N', 'F', 'B09 * 10')", "('2023', 'PHD', 'Holidays', 'N', 'F', 'A10 * 100')"})
        db::Query::run(db(), bq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) VALUES ")
                                 + bq(row));
    for (const char* code : {"BKD", "PHD"})
        db::Query::run(db(), bq("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                                "END_YEAR, IS_RECURRING) VALUES ('B1', :C, 1, 'T', 1, 2023, 12, 2023, 'T')"),
                       {{bq("C"), bq(code)}});
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1) << errorLog().join('\n').toStdString();
    // 15 January to 28 February: 12 + 20 working days; two holidays in March.
    EXPECT_EQ(items("B1").join(' ').toStdString(), "BACK:400.00 BACKNCPF:372.73 BKD:320.00 PHD:200.00")
        << errorLog().join('\n').toStdString();
}

TEST_P(BackPayRunTest, ServicePointsInEachHalfOfTheMonth)
{
    FixtureEmployee e;
    e.code = bq("S1");
    e.salary = m("3000");
    e.hired = QDate(2020, 1, 6);
    e.semiMonthly = bq("T");
    company_->addEmployee(e);
    db::Query::run(db(), bq("UPDATE EMPLOYEE SET SERVICE_CODE='SVC', SVS_PERIOD='B', SVS_PERCENT=40, SERVICE_POINT=10, "
                            "POINT_AMT=5 WHERE EMP_NO='S1'"));
    ASSERT_EQ(run("202303", "M", {bq("S1")}).processed, 1) << errorLog().join('\n').toStdString();
    EXPECT_TRUE(items("S1", "202303", "M").contains(bq("SVC:20.00"))) << items("S1", "202303", "M").join(' ').toStdString();
    ASSERT_EQ(run("202303", "E", {bq("S1")}).processed, 1) << errorLog().join('\n').toStdString();
    EXPECT_TRUE(items("S1").contains(bq("SVC:30.00"))) << items("S1").join(' ').toStdString();

    // Paid at the end of the month only: nothing mid-month.
    db::Query::run(db(), bq("DELETE FROM P_DTRXAW WHERE EMPCODE='S1'"));
    db::Query::run(db(), bq("UPDATE EMPLOYEE SET SVS_PERIOD='E' WHERE EMP_NO='S1'"));
    ASSERT_EQ(run("202303", "M", {bq("S1")}).processed, 1);
    EXPECT_FALSE(items("S1", "202303", "M").join(' ').contains(bq("SVC")));
    ASSERT_EQ(run("202303", "E", {bq("S1")}).processed, 1);
    EXPECT_TRUE(items("S1").contains(bq("SVC:50.00"))) << items("S1").join(' ').toStdString();
}

// The variable service points of one customer: the category keeps 60 % of
// the 50.00 service item; the other 20.00 and the company's percentage of
// the period (10 %) on it become the variable service item, the 2.00 also
// "VARAMT". Without the company's period row the log says so and there is
// no variable amount.
TEST_P(BackPayRunTest, VariableServiceIncrementByTheCompanysPeriodPercentage)
{
    session_.customer = common::CustomerProfile({.customId1 = bq("VAR_SVSPOINT")});
    FixtureEmployee e;
    e.code = bq("S1");
    e.salary = m("3000");
    e.hired = QDate(2020, 1, 6);
    company_->addEmployee(e);
    db::Query::run(db(), bq("UPDATE EMPLOYEE SET SERVICE_CODE='SVC', SVS_PERIOD='E', SERVICE_POINT=10, POINT_AMT=5, "
                            "COMPANY_CODE='CO1', CATEGORY_CODE='C1' WHERE EMP_NO='S1'"));
    db::Query::run(db(), bq("INSERT INTO CODE (CATEGORY, CODE, [DESC], PERCENTS) VALUES ('CAT', 'C1', 'Category one', 60)"));
    struct Case {
        bool periodRow;
        QStringList items;
        bool logged;
    };
    const Case cases[] = {
        {true, {bq("SVC:30.00"), bq("VARAMT:2.00"), bq("VARSVS:22.00")}, false},
        {false, {bq("SVC:30.00"), bq("VARSVS:20.00")}, true},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), bq("DELETE FROM SVSPERIOD"));
        if (c.periodRow)
            db::Query::run(db(), bq("INSERT INTO SVSPERIOD (COMPANY_CODE, PERIOD, PERCENTS) VALUES ('CO1', '202303', 10), "
                                    "('CO1', '202304', 50), ('CO2', '202303', 30)"));
        ASSERT_EQ(run("202303", "E", {bq("S1")}).processed, 1) << errorLog().join('\n').toStdString();
        EXPECT_EQ(items("S1"), c.items) << c.periodRow;
        EXPECT_EQ(errorLog().contains(bq("Employee# S1 Unable to locate the SVSPERIOD!")), c.logged)
            << errorLog().join('\n').toStdString();
    }
}

// The variable service item is the service item of every employee of the
// run alike, whatever his place in the run and whether he is run alone. The
// second run of the period finds the 22.00 the first posted and prorates it
// by its code's no-pay leave: 2 of March's 23 working days go to the item's
// deduction code (22.00 x 2 / 23 = 1.91) before the increment posts it anew.
TEST_P(BackPayRunTest, VariableServiceItemIsProratedAlikeForEveryEmployeeOfTheRun)
{
    session_.customer = common::CustomerProfile({.customId1 = bq("VAR_SVSPOINT")});
    company_->setCompanyParameter(bq("PRORATE_ALLW_FMLR"), bq("1"));
    db::Query::run(db(), bq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, DEDUCTION_CODE) VALUES "
                            "('2023', 'VARSVS', 'Variable service', 'O', 'VSDED'), ('2023', 'VSDED', 'Variable service off', 'O', '')"));
    db::Query::run(db(), bq("INSERT INTO PPARA_PR (PRORATE_CODE, IS_NPL) VALUES ('VARSVS', 'T')"));
    db::Query::run(db(), bq("INSERT INTO CODE (CATEGORY, CODE, [DESC], PERCENTS) VALUES ('CAT', 'C1', 'Category one', 60)"));
    db::Query::run(db(), bq("INSERT INTO SVSPERIOD (COMPANY_CODE, PERIOD, PERCENTS) VALUES ('CO1', '202303', 10)"));
    for (const char* code : {"S1", "S2"}) {
        FixtureEmployee e;
        e.code = bq(code);
        e.salary = m("3000");
        e.hired = QDate(2020, 1, 6);
        company_->addEmployee(e);
        db::Query::run(db(), bq("UPDATE EMPLOYEE SET SERVICE_CODE='SVC', SVS_PERIOD='E', SERVICE_POINT=10, POINT_AMT=5, "
                                "COMPANY_CODE='CO1', CATEGORY_CODE='C1' WHERE EMP_NO=:E"), {{bq("E"), e.code}});
        db::Query::run(db(), bq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                                "VALUES ('202303', 'E', :E, 'NPL Day-C', 2)"), {{bq("E"), e.code}});
    }
    const QStringList expected = {bq("SVC:30.00"), bq("VARAMT:2.00"), bq("VARSVS:22.00"), bq("VSDED:-1.91")};
    const auto runTwice = [&](const QStringList& employees) {
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(run("202303", "E", employees).processed, employees.size()) << errorLog().join('\n').toStdString();
    };
    runTwice({bq("S1"), bq("S2")});
    EXPECT_EQ(items("S1"), expected) << items("S1").join(' ').toStdString();
    EXPECT_EQ(items("S2"), expected) << items("S2").join(' ').toStdString();
    db::Query::run(db(), bq("DELETE FROM P_DTRXAW WHERE EMPCODE='S2'"));
    runTwice({bq("S2")});
    EXPECT_EQ(items("S2"), expected) << items("S2").join(' ').toStdString();
}

TEST_P(BackPayRunTest, FormulasSeeTheMonthsLeaveEntitlement)
{
    addIncrementEmployee("B1");
    db::Query::run(db(), bq("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A11', 'ANNU', 'EMPENT'), "
                            "('#A12', 'SICK', 'EMPENT')"));
    // A leave year from April: March 2023 is month 12 of the year "2022".
    db::Query::run(db(), bq("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE) VALUES ('2022', :S1, :E1), ('2023', :S2, :E2)"),
                   {{bq("S1"), QDate(2022, 4, 1)}, {bq("E1"), QDate(2023, 3, 31)}, {bq("S2"), QDate(2023, 4, 1)},
                    {bq("E2"), QDate(2024, 3, 31)}});
    db::Query::run(db(), bq("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXENTITLE) VALUES "
                            "('2022', 'B1', 'ANNU', '2022', '11', 12.5), ('2022', 'B1', 'ANNU', '2022', '12', 14), "
                            "('2022', 'B2', 'ANNU', '2022', '12', 30), ('2023', 'B1', 'ANNU', '2023', '12', 40)"));
    db::Query::run(db(), bq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) VALUES "
                            "('2023', 'ENT', 'Entitlement', 'N', 'F', 'A11 * 10 + A12')"));
    db::Query::run(db(), bq("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                            "END_YEAR, IS_RECURRING) VALUES ('B1', 'ENT', 1, 'T', 1, 2023, 12, 2023, 'T')"));
    ASSERT_EQ(run("202303", "E", {bq("B1")}).processed, 1) << errorLog().join('\n').toStdString();
    // 14 days of annual leave; no sick-leave ledger: 0.
    EXPECT_EQ(items("B1").join(' ').toStdString(), "BACK:400.00 BACKNCPF:372.73 ENT:140.00")
        << errorLog().join('\n').toStdString();
}

VELTO_DB_TEST_SUITE(BackPayRunTest);

} // namespace
} // namespace velto::test
