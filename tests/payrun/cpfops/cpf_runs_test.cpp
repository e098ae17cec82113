// The CPF runs and steps around the contribution, through the program's
// steps: CPF paid as an allowance item, the SRS scheme's items and cap, the
// voluntary-CPF run, the group-rate run and the OW/AW redistribution.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payrun/cpf_redistribution_run.h"
#include "payengine/ot_import_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payrun/tables.h"
#include "payrules/srs_listing.h"
#include "platform/sheet/workbook.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString s(const char* text) { return QString::fromLatin1(text); }

TEST(OtImportBackPay, IncrementOnTheWeightedHoursOfEachScheme)
{
    struct Case {
        const char* name;
        const char *hours1, *rest1, *hours2, *rest2, *hpy2, *dpw2;
        const char *overtime, *restDay;
    } cases[] = {
        // 300 x 12 / 2,080 x 10 = 17.307..; 300 x 12 / 260 x 2 = 27.692..
        {"first scheme only", "10", "2", "0", "0", "0", "0", "17.31", "27.69"},
        // second scheme: 300 x 12 / 2,288 x 4.5 = 7.080..; / (6 x 52) x 1 = 11.538..
        {"both schemes", "10", "2", "4.5", "1", "2288", "6", "24.39", "39.23"},
        {"second scheme without hours a year counts nothing", "0", "0", "8", "1", "0", "0", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        OtImportTotals t;
        t.hours[0] = m(c.hours1);
        t.restUnits[0] = m(c.rest1);
        t.hours[1] = m(c.hours2);
        t.restUnits[1] = m(c.rest2);
        const Money hours[2] = {m("2080"), m(c.hpy2)};
        const Money days[2] = {m("5"), m(c.dpw2)};
        const OtImportBackPay r = ComputeOtImportBackPay(m("300"), t, hours, days);
        EXPECT_EQ(r.overtime, m(c.overtime)) << c.name;
        EXPECT_EQ(r.restDay, m(c.restDay)) << c.name;
    }
}

class CpfRunsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        payrun::registerTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2023);
    }

    // A monthly-rated employee aged 30 of the given salary and class.
    void addEmployee(const char* code, const char* salary, const char* fundLevy = "CLASS1", QList<FixtureItem> items = {})
    {
        FixtureEmployee e;
        e.code = s(code);
        e.salary = m(salary);
        e.hired = QDate(2020, 1, 6);
        e.fundLevy = s(fundLevy);
        e.items = items;
        company_->addEmployee(e);
        db::Query::run(db(), s("UPDATE EMPLOYEE SET DOB=:D WHERE EMP_NO=:E"), {{s("D"), QDate(1993, 1, 1)}, {s("E"), e.code}});
    }

    void addCode(const char* code, const char* fund, const char* extra = "")
    {
        db::Query::run(db(), s("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING") + s(*extra ? ", " : "")
                                 + s(extra) + s(") VALUES ('2023', :C, :C, :F, 'T'") + s(*extra ? ", 'T'" : "") + s(")"),
                       {{s("C"), s(code)}, {s("F"), s(fund)}});
    }

    PayRunResult run(const char* period, const char* runCode, const QStringList& employees, const char* kind = "",
                     const char* option = "")
    {
        PayRunOptions o;
        o.period = s(period);
        o.runCode = s(runCode);
        o.kind = s(kind);
        o.runYear = 2023;
        o.processOption = s(option);
        o.processDescription = s(" - [Process :  ]");
        o.employeeCodes = employees;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    QString header(const char* emp, const char* column, const char* period = "202306", const char* cycle = "E")
    {
        const db::Value v = db::Query::scalar(db(), s("SELECT ") + s(column) + s(" FROM P_HTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C"),
                                              {{s("E"), s(emp)}, {s("P"), s(period)}, {s("C"), s(cycle)}});
        return v.isNull() ? s("null") : v.asMoney().toString(2);
    }

    QString ytd(const char* emp, const char* column, const char* period = "202306", const char* cycle = "E")
    {
        const db::Value v = db::Query::scalar(db(), s("SELECT ") + s(column) + s(" FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C"),
                                              {{s("E"), s(emp)}, {s("P"), s(period)}, {s("C"), s(cycle)}});
        return v.isNull() ? s("null") : v.asMoney().toString(2);
    }

    QStringList items(const char* emp, const char* period = "202306", const char* cycle = "E")
    {
        QStringList out;
        db::Query d(db(), s("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E ORDER BY ALLW_DED_CODE"));
        d.bind(s("P"), s(period)).bind(s("C"), s(cycle)).bind(s("E"), s(emp));
        for (d.open(); !d.eof(); d.next())
            out << d.text(s("ALLW_DED_CODE")) + s(":") + d.money(s("AMOUNT")).toString(2);
        return out;
    }

    QString errors()
    {
        QStringList out;
        db::Query q(db(), s("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(s("MSG"));
        return out.join(s("\n"));
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession r;
        r.userId = s("PAYROLL");
        r.sessionYear = r.leaveYear = s("2023");
        return r;
    }();
};

TEST_P(CpfRunsTest, CpfPaidAsAllowanceItem)
{
    addCode("$CPFALLO", "N");
    addEmployee("A1", "1000", "CLASS1", {{s("$CPFALLO"), Money()}});
    addEmployee("A2", "1000");

    // Without the customer's mode the record contributes 200.00 and 170.00.
    ASSERT_EQ(run("202306", "E", {s("A1"), s("A2")}).processed, 2) << errors().toStdString();
    EXPECT_EQ(header("A1", "CPFEMPEE"), s("-200.00"));
    EXPECT_EQ(header("A1", "CPFEMPER"), s("170.00"));
    EXPECT_EQ(header("A1", "NETT_WAGE"), s("800.00"));

    session_.customer = common::CustomerProfile({.customerId = s("$CPFALLO")});
    ASSERT_EQ(run("202306", "E", {s("A1"), s("A2")}).processed, 2) << errors().toStdString();
    EXPECT_EQ(items("A1"), QStringList{s("$CPFALLO:170.00")});
    EXPECT_EQ(header("A1", "NETT_WAGE"), s("1170.00")); // 800.00 + 370.00
    EXPECT_EQ(header("A1", "GROSS_WAGE"), s("1170.00"));
    EXPECT_EQ(header("A1", "TOTAL_ALLOWANCE"), s("170.00"));
    for (const char* c : {"CPFEMPEE", "CPFEMPER", "TOTAL_CPF"})
        EXPECT_EQ(header("A1", c), s("0.00")) << c;
    // A record without the item contributes as before.
    EXPECT_EQ(header("A2", "CPFEMPEE"), s("-200.00"));
    EXPECT_EQ(header("A2", "NETT_WAGE"), s("800.00"));
}

// The check of the record's year-to-date row against its header after the
// assembly: the rows the run wrote agree (taken as written, or read), so a
// run of contributing records logs no notice of either, a first run or a
// rerun.
TEST_P(CpfRunsTest, YearToDateRowAgreesWithTheHeaderTheRunWrote)
{
    addEmployee("A1", "1000");
    addEmployee("A2", "2500");
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(run("202306", "E", {s("A1"), s("A2")}).processed, 2) << errors().toStdString();
        EXPECT_EQ(ytd("A2", "EMPLOYEECPF"), s("-500.00")) << pass;
        EXPECT_EQ(ytd("A2", "EMPLOYERCPF"), s("425.00")) << pass;
        EXPECT_EQ(header("A2", "CPFEMPEE"), s("-500.00")) << pass;
        EXPECT_FALSE(errors().contains(s("YTDEMPL"))) << errors().toStdString();
    }
}

TEST_P(CpfRunsTest, CpfOnAllowanceItemsPayTheEmployersOwAndAwShares)
{
    addCode("$CPFALWO", "N");
    addCode("$CPFALLA", "N");
    company_->setCustom(s("PAYROLL"), s("CPFALLOW"), s("YES"));
    addEmployee("W1", "1000", "CLASS1", {{s("$CPFALWO"), Money()}, {s("$CPFALLA"), Money()}});
    addEmployee("W2", "1000");
    ASSERT_EQ(run("202306", "E", {s("W1"), s("W2")}).processed, 2) << errors().toStdString();
    EXPECT_EQ(items("W1"), (QStringList{s("$CPFALLA:0.00"), s("$CPFALWO:170.00")}));
    EXPECT_EQ(header("W1", "NETT_WAGE"), s("1170.00"));
    EXPECT_EQ(header("W1", "TOTAL_ALLOWANCE"), s("170.00"));
    for (const char* c : {"CPFEMPEE", "CPFEMPER", "TOTAL_CPF"})
        EXPECT_EQ(header("W1", c), s("0.00")) << c;
    // Without the items the record contributes as before.
    EXPECT_EQ(header("W2", "CPFEMPEE"), s("-200.00"));
    EXPECT_EQ(header("W2", "NETT_WAGE"), s("800.00"));
}

TEST_P(CpfRunsTest, CpfItemsCountedAsVoluntaryOrSickLeaveRecomputeFundAndSdf)
{
    // 2,000.00 at 20 % and 17 %: the employer's 340.00 becomes the OW item.
    // Flagged voluntary and sick-leave, it raises the CDAC wage to 2,340.00
    // (1.00, not 0.50) and the SDF wage to 2,340.00 (5.85, not 5.00).
    struct Case {
        const char* name;
        const char* flags;       // what the CPF items are counted as
        const char *cdac, *sdf, *nett, *deduction;
    } cases[] = {
        {"not counted", "", "-0.50", "5.00", "2339.50", "-0.50"},
        {"voluntary: the SDF", "IS_VOL", "-0.50", "5.85", "2339.50", "-0.50"},
        {"sick leave: the fund", "IS_SICK_LV", "-1.00", "5.00", "2339.00", "-1.00"},
        {"both", "IS_VOL,IS_SICK_LV", "-1.00", "5.85", "2339.00", "-1.00"},
    };
    addCode("$CPFALWO", "N");
    addCode("$CPFALLA", "N");
    addCode("CDAC", "N");
    company_->addCdacRates();
    company_->setCustom(s("PAYROLL"), s("CPFALLOW"), s("YES"));
    addEmployee("W1", "2000", "CLASS1", {{s("$CPFALWO"), Money()}, {s("$CPFALLA"), Money()}});
    db::Query::run(db(), s("UPDATE EMPLOYEE SET RFUND_CODE1='CDAC' WHERE EMP_NO='W1'"));
    for (const Case& c : cases) {
        db::Query::run(db(), s("UPDATE ALLOWNCE SET IS_VOL='F', IS_SICK_LV='F' WHERE ALLOW_CODE IN ('$CPFALWO', '$CPFALLA')"));
        for (const QString& flag : s(c.flags).split(QLatin1Char(','), Qt::SkipEmptyParts))
            db::Query::run(db(), s("UPDATE ALLOWNCE SET ") + flag + s("='T' WHERE ALLOW_CODE IN ('$CPFALWO', '$CPFALLA')"));
        ASSERT_EQ(run("202306", "E", {s("W1")}).processed, 1) << c.name << errors().toStdString();
        EXPECT_EQ(items("W1"), (QStringList{s("$CPFALLA:0.00"), s("$CPFALWO:340.00"), s("CDAC:") + s(c.cdac)})) << c.name;
        EXPECT_EQ(header("W1", "SDF"), s(c.sdf)) << c.name;
        EXPECT_EQ(header("W1", "NETT_WAGE"), s(c.nett)) << c.name;
        EXPECT_EQ(header("W1", "TOTAL_DEDUCTION"), s(c.deduction)) << c.name;
        EXPECT_EQ(header("W1", "TOTAL_ALLOWANCE"), s("340.00")) << c.name;
        EXPECT_EQ(header("W1", "GROSS_WAGE"), s("2340.00")) << c.name;
        EXPECT_EQ(header("W1", "CPFEMPEE"), s("0.00")) << c.name;
    }
}

TEST_P(CpfRunsTest, CpfPaidAsVoluntaryAllowanceItemRaisesTheSdfWage)
{
    addCode("$CPFALLO", "N", "IS_VOL");
    addEmployee("A1", "2000", "CLASS1", {{s("$CPFALLO"), Money()}});
    session_.customer = common::CustomerProfile({.customerId = s("$CPFALLO")});
    ASSERT_EQ(run("202306", "E", {s("A1")}).processed, 1) << errors().toStdString();
    EXPECT_EQ(items("A1"), QStringList{s("$CPFALLO:340.00")});
    EXPECT_EQ(header("A1", "SDF"), s("5.85")); // 0.25 % of 2,340.00
    EXPECT_EQ(header("A1", "NETT_WAGE"), s("2340.00"));
}

TEST_P(CpfRunsTest, SrsMemberBooksCpfAsSchemeItemsUnderTheYearsCap)
{
    addCode("SRSEE", "N");
    addCode("SRSER", "N");
    company_->setCustom(s("VORKEN"), s("SRS"), s("VORKEN"));
    // Not a resident by the employee record: the marking makes him one.
    addEmployee("S1", "5000", "NONE");
    addEmployee("S2", "5000", "NONE");
    db::Query::run(db(), s("INSERT INTO EMPMISC (EMP_NO, CHECKFLAG2, DATE2) VALUES ('S1', :T, :D)"),
                   {{s("T"), true}, {s("D"), QDate(2019, 1, 1)}});
    // Marked after the run's start: not a member yet.
    db::Query::run(db(), s("INSERT INTO EMPMISC (EMP_NO, CHECKFLAG2, DATE2) VALUES ('S2', :T, :D)"),
                   {{s("T"), true}, {s("D"), QDate(2023, 6, 2)}});

    ASSERT_EQ(run("202306", "E", {s("S1"), s("S2")}).processed, 2) << errors().toStdString();
    EXPECT_EQ(items("S1"), (QStringList{s("SRSEE:-1000.00"), s("SRSER:850.00")}));
    EXPECT_EQ(header("S1", "NETT_WAGE"), s("4000.00"));
    EXPECT_EQ(header("S1", "TOTAL_DEDUCTION"), s("-1000.00"));
    for (const char* c : {"CPFEMPEE", "CPFEMPER", "TOTAL_CPF"})
        EXPECT_EQ(header("S1", c), s("0.00")) << c;
    EXPECT_TRUE(items("S2").isEmpty());
    EXPECT_EQ(header("S2", "CPFEMPEE"), s("0.00"));
    EXPECT_EQ(header("S2", "NETT_WAGE"), s("5000.00"));
    // Run again keeping the record's entries: the scheme's items of the
    // first run are not deducted a second time.
    ASSERT_EQ(run("202306", "E", {s("S1")}).processed, 1) << errors().toStdString();
    EXPECT_EQ(items("S1"), (QStringList{s("SRSEE:-1000.00"), s("SRSER:850.00")}));
    EXPECT_EQ(header("S1", "TOTAL_DEDUCTION"), s("-1000.00"));
    EXPECT_EQ(header("S1", "NETT_WAGE"), s("4000.00"));

    // December: 19,000.00 and 16,000.00 paid in the year leave 297.00 and
    // 403.00 of room.
    for (const char* p : {"202301", "202302"})
        db::Query::run(db(), s("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF) VALUES ('S1', :P, 'E', -9500, 8000)"),
                       {{s("P"), s(p)}});
    db::Query::run(db(), s("DELETE FROM YTDEMPL WHERE PERIOD='202306'"));
    ASSERT_EQ(run("202312", "E", {s("S1")}).processed, 1) << errors().toStdString();
    EXPECT_EQ(items("S1", "202312"), (QStringList{s("SRSEE:-297.00"), s("SRSER:403.00")}));
    EXPECT_EQ(header("S1", "NETT_WAGE", "202312"), s("4703.00"));
}

TEST_P(CpfRunsTest, VoluntaryCpfRunWritesTheDifferenceOnThePeriodsHeader)
{
    addEmployee("V1", "5000");
    addEmployee("V2", "5000");
    db::Query::run(db(), s("UPDATE EMPLOYEE SET CATEGORY='CLASS1' WHERE EMP_NO='V1'"));
    // The cycles contributed 950.00 and 805.00; the month's 5,000.00 of OW
    // is due 1,000.00 and 850.00.
    for (const char* emp : {"V1", "V2"}) {
        db::Query::run(db(), s("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, VOLCPFEE, VOLCPFER) VALUES ('202306', 'M', :E, 9, 9)"),
                       {{s("E"), s(emp)}});
        db::Query::run(db(), s("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, VOLCPFEE, VOLCPFER) VALUES ('202306', 'E', :E, 9, 9)"),
                       {{s("E"), s(emp)}});
        db::Query::run(db(), s("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, EMPLOYEECPF, EMPLOYERCPF) "
                               "VALUES (:E, '202306', 'E', 5000, -900, 765)"),
                       {{s("E"), s(emp)}});
        db::Query::run(db(), s("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, EMPLOYEECPF, EMPLOYERCPF) "
                               "VALUES (:E, '202306', 'M', 0, -50, 40)"),
                       {{s("E"), s(emp)}});
    }
    const PayRunResult r = run("202306", "E", {s("V1"), s("V2")}, "VOLCPF");
    EXPECT_EQ(r.processed, 1) << errors().toStdString();
    EXPECT_EQ(header("V1", "VOLCPFEE"), s("50.00"));
    EXPECT_EQ(header("V1", "VOLCPFER"), s("45.00"));
    EXPECT_EQ(header("V1", "VOLCPFEE", "202306", "M"), s("0.00"));
    EXPECT_EQ(header("V1", "VOLCPFER", "202306", "M"), s("0.00"));
    // No category: nothing is written.
    EXPECT_EQ(header("V2", "VOLCPFEE"), s("9.00"));
    EXPECT_EQ(header("V2", "VOLCPFER", "202306", "M"), s("9.00"));
    // The run computes no pay record and leaves the year-to-date rows.
    EXPECT_EQ(header("V1", "BASIC"), s("0.00"));
    EXPECT_EQ(ytd("V1", "EMPLOYEECPF"), s("-900.00"));
}

TEST_P(CpfRunsTest, GroupRateRunWritesOnlyTheGroupColumns)
{
    addCode("GRPALW", "O", "IS_GRP");
    addEmployee("G1", "3000", "CLASS1", {{s("GRPALW"), m("200")}});
    db::Query::run(db(), s("UPDATE EMPLOYEE SET HRS_WORK_PERYEAR=2288 WHERE EMP_NO='G1'"));
    ASSERT_EQ(run("202306", "E", {s("G1")}).processed, 1) << errors().toStdString();
    const QString nett = header("G1", "NETT_WAGE");
    const QString ee = ytd("G1", "EMPLOYEECPF");

    ASSERT_EQ(run("202306", "E", {s("G1")}, "GRP", "0").processed, 1) << errors().toStdString();
    EXPECT_EQ(ytd("G1", "GRP_BASIC"), s("3000.00"));
    EXPECT_EQ(ytd("G1", "GRP_ALLOWANCE"), s("200.00"));
    EXPECT_EQ(ytd("G1", "GRP_AVG_SHIFT"), s("0.00"));
    EXPECT_EQ(ytd("G1", "GRP_TOTAL"), s("3200.00"));
    EXPECT_EQ(ytd("G1", "GRP_H_RATE"), s("16.78")); // 3,200 x 12 / 2,288
    EXPECT_EQ(header("G1", "NETT_WAGE"), nett);
    EXPECT_EQ(ytd("G1", "EMPLOYEECPF"), ee);
}

TEST_P(CpfRunsTest, RedistributionSplitsTheMonthsContributions)
{
    // Rates of the year for a CLASS1 employee of 30: 17 % and 20 %.
    addEmployee("R1", "8000");
    addEmployee("R2", "3000", "COW");
    addEmployee("R3", "3000");
    addEmployee("R4", "3000");
    db::Query::run(db(), s("DELETE FROM CPFNEW2 WHERE CPF_CAT='COW'"));
    auto row = [&](const char* emp, const char* cycle, const char* ow, const char* aw, const char* ee, const char* er) {
        db::Query::run(db(), s("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
                               "EMPLOYERCPF, OWCPFEMPEE) VALUES (:E, '202306', :C, :OW, :AW, :AW, :EE, :ER, 7)"),
                       {{s("E"), s(emp)}, {s("C"), s(cycle)}, {s("OW"), m(ow)}, {s("AW"), m(aw)}, {s("EE"), m(ee)}, {s("ER"), m(er)}});
    };
    row("R1", "E", "8000", "0", "-1200", "1020");
    row("R1", "B", "0", "2000", "-400", "340");
    row("R2", "E", "3000", "0", "-600", "510"); // no rate row for the class
    row("R3", "M", "3000", "0", "-600", "510");
    row("R4", "1", "3000", "0", "-600", "510");

    QStringList window;
    CpfRedistributionOptions o;
    o.period = s("202306");
    o.runCode = s("E");
    o.employeeCodes = {s("R1"), s("R2"), s("R3"), s("R4"), s("R5")};
    o.windowLine = [&](const QString& l) { window << l; };
    ui::CountingProgress progress;
    EXPECT_EQ(RedistributeCpfOwAw(db(), o, progress), 4);
    EXPECT_EQ(window.size(), 4);

    auto split = [&](const char* emp, const char* cycle) {
        return QStringList{ytd(emp, "OWCPFEMPEE", "202306", cycle), ytd(emp, "OWCPFEMPER", "202306", cycle),
                           ytd(emp, "AWCPFEMPEE", "202306", cycle), ytd(emp, "AWCPFEMPER", "202306", cycle)};
    };
    // OW at the 6,000.00 ceiling: 1,200.00 and 1,020.00; the rest is AW.
    EXPECT_EQ(split("R1", "E"), (QStringList{s("-1200.00"), s("1020.00"), s("-400.00"), s("340.00")}));
    EXPECT_EQ(split("R1", "B"), (QStringList{s("0.00"), s("0.00"), s("0.00"), s("0.00")}));
    // No rate row: zeros, not the rates of the employee before.
    EXPECT_EQ(split("R2", "E"), (QStringList{s("0.00"), s("0.00"), s("0.00"), s("0.00")}));
    // Without an end-of-month row the mid-month row takes it.
    EXPECT_EQ(split("R3", "M"), (QStringList{s("-600.00"), s("510.00"), s("0.00"), s("0.00")}));
    // Rows of a weekly run only: cleared, nothing written.
    EXPECT_EQ(split("R4", "1"), (QStringList{s("0.00"), s("0.00"), s("0.00"), s("0.00")}));
}

TEST_P(CpfRunsTest, OvertimeImportPaysTheIncrementOnApprovedHours)
{
    for (const char* code : {"BACK", "BACKNCPF", "BAOT", "BACKREST"})
        addCode(code, "O");
    addEmployee("T1", "5800");
    db::Query::run(db(), s("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, INCREMENT_AMT, "
                           "NEW_SALARY, PERCENT) VALUES ('T1', :EFF, :PRO, 'INC', 5800, 520, 6320, 100)"),
                   {{s("EFF"), QDate(2023, 3, 1)}, {s("PRO"), QDate(2023, 1, 15)}});
    db::Query::run(db(), s("UPDATE EMP_CLD SET GROUP_CODE='G1' WHERE EMP_NO='T1'"));
    db::Query::run(db(), s("INSERT INTO OT_SHIFT (CODE, SCODE, PAY_VAR) VALUES ('G1', 'D', ''), ('G1', 'N', '#')"));
    auto ot = [&](QDate d, const char* shift, const char* status, const char* ot1, const char* ot2, const char* rest) {
        db::Query::run(db(), s("INSERT INTO OT_TRANS (CDATE, EMP_NO, OT1_P, OT2_P, OT3_P, ONE_DAY_RATE, TWO_DAY_RATE, SHIFT, STATUS) "
                               "VALUES (:D, 'T1', :O1, :O2, 0, :R, 0, :S, :ST)"),
                       {{s("D"), d}, {s("O1"), m(ot1)}, {s("O2"), m(ot2)}, {s("R"), m(rest)}, {s("S"), s(shift)}, {s("ST"), s(status)}});
    };
    ot(QDate(2023, 1, 20), "D", "Approved", "4", "4", "1");      // 10 weighted hours, 1 rest unit
    ot(QDate(2023, 2, 10), "D", "Pending", "99", "0", "0");      // not approved
    ot(QDate(2023, 1, 10), "D", "Approved", "99", "0", "0");     // before the progression
    ot(QDate(2023, 3, 1), "D", "Approved", "99", "0", "0");      // paid at the new rate
    session_.customer = common::CustomerProfile({.customId1 = s("DEKAVOOT")});
    ASSERT_EQ(run("202303", "E", {s("T1")}).processed, 1) << errors().toStdString();
    // 520 x 12 / 2,080 x 10 = 30.00; 520 x 12 / (5 x 52) x 1 = 24.00.
    const QStringList paid = items("T1", "202303");
    EXPECT_TRUE(paid.contains(s("BAOT:30.00"))) << paid.join(s(" ")).toStdString();
    EXPECT_TRUE(paid.contains(s("BACKREST:24.00"))) << paid.join(s(" ")).toStdString();

    // A night shift of the day's group is the second scheme, which has no
    // hours a year: nothing more; a shift the group lacks stops the employee.
    ot(QDate(2023, 2, 1), "N", "Approved", "8", "0", "0");
    ot(QDate(2023, 2, 2), "X", "Approved", "8", "0", "0");
    const PayRunResult r = run("202303", "E", {s("T1")});
    EXPECT_EQ(r.failed, 1);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_TRUE(r.failures.first().message.contains(s("Unable to locate OT_SHIFT. GROUP_CODE : G1 Shift code : X Employee#T1")))
        << r.failures.first().message.toStdString();
}

TEST_P(CpfRunsTest, SrsListingPerEmployeeOfTheUser)
{
    for (const auto& [emp, name, branch, ic] : {std::tuple{"L2", "LEE", "B1", "S7654321B"}, std::tuple{"L1", "TAN", "B1", "S1234567A"},
                                               std::tuple{"L3", "NG", "A9", "S2222222C"}, std::tuple{"L4", "OTHER USER", "A1", "S3"}})
        db::Query::run(db(), s("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, BRANCH_CODE, NEW_IC) VALUES (:E, :N, :B, :I)"),
                       {{s("E"), s(emp)}, {s("N"), s(name)}, {s("B"), s(branch)}, {s("I"), s(ic)}});
    for (const char* emp : {"L1", "L2", "L3"})
        db::Query::run(db(), s("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE) VALUES (:E, 'PAYROLL', 'CC1')"), {{s("E"), s(emp)}});
    db::Query::run(db(), s("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE) VALUES ('L4', 'SOMEONE', 'CC1')"));
    db::Query::run(db(), s("INSERT INTO OTH_EMP_BNK (EMP_CODE, BANK_AC_NO) VALUES ('L1', '111-222')"));
    auto item = [&](const char* emp, const char* period, const char* code, const char* amount) {
        db::Query::run(db(), s("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, 'E', :E, :C, :A)"),
                       {{s("P"), s(period)}, {s("E"), s(emp)}, {s("C"), s(code)}, {s("A"), m(amount)}});
    };
    item("L1", "202301", "SRSEE", "-60");
    item("L1", "202302", "SRSEE", "-60");
    item("L1", "202302", "SRSER", "170");
    item("L2", "202302", "SRSEE", "-10.05");
    item("L3", "202304", "SRSEE", "-99");   // outside the periods
    item("L4", "202302", "SRSEE", "-99");   // another user's employee

    payrules::SrsListingParams p;
    p.userId = s("PAYROLL");
    p.firstPeriod = s("202301");
    p.lastPeriod = s("202303");
    p.companyName = s("Fixture Company");
    const QList<payrules::SrsListingRow> rows = payrules::BuildSrsRows(db(), p);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].empNo, s("L1"));
    EXPECT_EQ(rows[0].bankAccountNo, s("111-222"));
    EXPECT_EQ(rows[0].employeeAmount, m("-120"));
    EXPECT_EQ(rows[0].employerAmount, m("170"));
    EXPECT_EQ(rows[0].totalAmount, m("290"));
    EXPECT_EQ(rows[1].rowNo, 2);
    EXPECT_EQ(rows[1].totalAmount, m("10.05"));

    QTemporaryDir dir;
    const QString file = dir.filePath(s("srs.xlsx"));
    payrules::ExportSrsListing(db(), p, file);
    const sheet::Workbook wb = sheet::readXlsx(file);
    ASSERT_EQ(wb.sheets().size(), 2);
    EXPECT_EQ(wb.sheets().at(0).value(0, 0).text, s("Fixture Company"));
    EXPECT_EQ(wb.sheets().at(0).value(1, 0).text, s("SRS Contribution Report for month of Jan 2023"));
    const sheet::Sheet& data = wb.sheets().at(1);
    QStringList row5;
    for (int c = 0; c < 10; ++c) row5 << data.value(4, c).toText();
    EXPECT_EQ(row5.join(s("|")), s("1|L1|TAN|CC1|B1|S1234567A|111-222|-120|170|290"));
    EXPECT_EQ(data.value(5, 9).toText(), s("10.05"));
    EXPECT_TRUE(data.value(6, 0).isEmpty());

    // No employee in the range: one empty row numbered 0.
    p.firstPeriod = p.lastPeriod = s("202212");
    payrules::ExportSrsListing(db(), p, file);
    const sheet::Workbook empty = sheet::readXlsx(file);
    EXPECT_EQ(empty.sheets().at(1).value(4, 0).toText(), s("0"));
    EXPECT_EQ(empty.sheets().at(1).value(4, 9).toText(), s("0"));
    EXPECT_TRUE(empty.sheets().at(1).value(5, 0).isEmpty());
}

VELTO_DB_TEST_SUITE(CpfRunsTest);

} // namespace
} // namespace velto::test
