// Three passes of the period's runs on both engines: the income tax of the
// customer that takes it, the guaranteed overtime top-up against the
// period's other runs, and the national-service make-up pay from the
// year-to-date wages of the window (with its working rows), including the
// employee without fourteen months and the month without working days.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "leave/tables.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

#include <tuple>

namespace velto::test {
namespace {

using namespace payrun;

QString mq(const char* s) { return QString::fromLatin1(s); }

class MiscPassesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        for (const char* t : {"RMBTAX", "EMPMISC", "EMPLEAVE", "LEAV_TRX"})
            if (!db().tableExists(mq(t)))
                db().createTable(db::Catalogue::instance().get(mq(t)));
    }

    void addEmployee(const char* code, const char* salary, QDate hired = QDate(2024, 1, 1), const char* sex = "M",
                     bool calendar = true)
    {
        FixtureEmployee e;
        e.code = mq(code);
        e.salary = m(salary);
        e.hired = hired;
        company_->addEmployee(e, calendar);
        db::Query::run(db(), mq("UPDATE EMPLOYEE SET SEX=:S WHERE EMP_NO=:E"), {{mq("S"), mq(sex)}, {mq("E"), mq(code)}});
    }

    PayRunResult run(const QStringList& codes)
    {
        ProgramPayRunSteps steps(db(), prompt_);
        PayRunOptions o;
        o.period = mq("202604");
        o.runCode = mq("E");
        o.runYear = 2026;
        o.processDescription = mq(" - [Process :  ]");
        o.employeeCodes = codes;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    // "code amount" of the employee's items of a code in a cycle of April.
    QStringList items(const char* emp, const char* code, const char* cycle = "E")
    {
        QStringList out;
        db::Query r(db(), mq("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE=:C AND EMPCODE=:E "
                            "AND ALLW_DED_CODE=:CODE ORDER BY RID"));
        r.bind(mq("C"), mq(cycle)).bind(mq("E"), mq(emp)).bind(mq("CODE"), mq(code));
        for (r.open(); !r.eof(); r.next())
            out << r.text(mq("ALLW_DED_CODE")) + mq(" ") + r.money(mq("AMOUNT")).toString(2);
        return out;
    }
    void addItem(const char* emp, const char* cycle, const char* code, const char* amount)
    {
        db::Query::run(db(), mq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                               "VALUES ('202604', :C, :E, :CODE, 0, :A)"),
                       {{mq("C"), mq(cycle)}, {mq("E"), mq(emp)}, {mq("CODE"), mq(code)}, {mq("A"), m(amount)}});
    }
    db::Value value(const QString& sql) { return db::Query::scalar(db(), sql); }
    QStringList errorLog()
    {
        QStringList out;
        db::Query r(db(), mq("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(mq("MSG"));
        return out;
    }
    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + mq(": ") + f.message;
        return out.join(mq(" | "));
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_{mq("PAYROLL"), {}, mq("2026"), mq("2026")};
};

// ---- income tax ----------------------------------------------------------

class IncomeTaxRunTest : public MiscPassesTest {
protected:
    void SetUp() override
    {
        MiscPassesTest::SetUp();
        for (const auto& [year, min, max, rate, quick] : std::vector<std::tuple<const char*, const char*, const char*, double, const char*>>{
                 {"2012", "0", "1500", 3, "0"}, {"2012", "1500.01", "4500", 10, "105"}, {"2012", "4500.01", "9000", 20, "555"},
                 {"2011", "0", "9000", 50, "0"}})
            db::Query::run(db(), mq("INSERT INTO RMBTAX (TAXYEAR, TAX_MIN, TAX_MAX, RATE, QUICK_RECKONING) VALUES (:Y, :MIN, :MAX, :R, :Q)"),
                           {{mq("Y"), mq(year)}, {mq("MIN"), m(min)}, {mq("MAX"), m(max)}, {mq("R"), rate}, {mq("Q"), m(quick)}});
        session_.customer = common::CustomerProfile({.customerId = mq("RMBTAX")});
    }
};

// 5,000.75 of ordinary wage: 1,500 taxable above 3,500.00 at 3 %.
TEST_P(IncomeTaxRunTest, TheMonthsIncomeIsTaxedByItsBracket)
{
    addEmployee("T1", "5000.75");
    addEmployee("T2", "3400");   // below the threshold
    addEmployee("T3", "7500.40"); // 4,000 taxable at 10 % less 105.00
    const PayRunResult r = run({mq("T1"), mq("T2"), mq("T3")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(items("T1", "IIT"), QStringList{mq("IIT -45.00")});
    EXPECT_TRUE(items("T2", "IIT").isEmpty());
    EXPECT_EQ(items("T3", "IIT"), QStringList{mq("IIT -295.00")});
}

// The mid-month run already took 45.00: nothing is left, and the item
// never turns positive.
TEST_P(IncomeTaxRunTest, OtherRunsOfThePeriodAreTakenOff)
{
    addEmployee("T1", "5000.75");
    addEmployee("T3", "7500.40");
    addItem("T1", "M", "IIT", "-45");
    addItem("T3", "M", "IIT", "-100");
    const PayRunResult r = run({mq("T1"), mq("T3")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(items("T1", "IIT"), QStringList{mq("IIT 0.00")});
    EXPECT_EQ(items("T3", "IIT"), QStringList{mq("IIT -195.00")});
}

TEST_P(IncomeTaxRunTest, OtherCustomersPayNoIncomeTax)
{
    session_.customer = common::CustomerProfile({.customerId = mq("OTHER")});
    addEmployee("T1", "5000.75");
    const PayRunResult r = run({mq("T1")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_TRUE(items("T1", "IIT").isEmpty());
}

TEST_P(IncomeTaxRunTest, WithoutTheBracketTableTheEmployeeFails)
{
    db().dropTable(mq("RMBTAX"));
    addEmployee("T1", "5000.75");
    const PayRunResult r = run({mq("T1")});
    ASSERT_EQ(r.failed, 1);
    EXPECT_TRUE(r.failures.first().message.contains(mq("RMBTAX"))) << r.failures.first().message.toStdString();
    EXPECT_EQ(value(mq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='T1'")).asInt(), 0);
}

// ---- guaranteed overtime -------------------------------------------------

class GuaranteedOtRunTest : public MiscPassesTest {
protected:
    void SetUp() override
    {
        MiscPassesTest::SetUp();
        company_->setCustom(mq("PAYROLL"), mq("GUARENTEEDOT"), mq("YES"));
        company_->setCustom(mq("PAYROLL"), mq("GUARENTEEDCD"), mq("GOT"));
    }
    void guarantee(const char* emp, double amount)
    {
        db::Query::run(db(), mq("INSERT INTO EMPMISC (EMP_NO, NUMERIC1) VALUES (:E, :N)"), {{mq("E"), mq(emp)}, {mq("N"), amount}});
    }
    void midMonthOt(const char* emp, const char* amount)
    {
        db::Query::run(db(), mq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTAMT) VALUES ('202604', 'M', :E, 1, :A)"),
                       {{mq("E"), mq(emp)}, {mq("A"), m(amount)}});
    }
};

TEST_P(GuaranteedOtRunTest, TopUpAgainstThePeriodsOtherRuns)
{
    for (const char* e : {"G1", "G2", "G3", "G4", "G5"})
        addEmployee(e, "3000");
    // No overtime at all: the whole guarantee.
    guarantee("G1", 500);
    // Mid-month OT 200.00 and a top-up of 300.00 already paid: 0.00, still
    // written.
    guarantee("G2", 500);
    midMonthOt("G2", "200");
    addItem("G2", "M", "GOT", "300");
    // Mid-month OT 600.00 above the guarantee: the 300.00 paid comes back.
    guarantee("G3", 500);
    midMonthOt("G3", "600");
    addItem("G3", "M", "GOT", "300");
    // The OT allowance of the other runs counts as overtime income.
    guarantee("G4", 500.55);
    addItem("G4", "M", "OTALLW", "120.25");
    // No guarantee: no item.
    guarantee("G5", 0);
    const PayRunResult r = run({mq("G1"), mq("G2"), mq("G3"), mq("G4"), mq("G5")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(items("G1", "GOT"), QStringList{mq("GOT 500.00")});
    EXPECT_EQ(items("G2", "GOT"), QStringList{mq("GOT 0.00")});
    EXPECT_EQ(items("G3", "GOT"), QStringList{mq("GOT -300.00")});
    EXPECT_EQ(items("G4", "GOT"), QStringList{mq("GOT 380.30")});
    EXPECT_TRUE(items("G5", "GOT").isEmpty());
    // The other runs' rows are left as they were.
    EXPECT_EQ(items("G2", "GOT", "M"), QStringList{mq("GOT 300.00")});
}

TEST_P(GuaranteedOtRunTest, SwitchedOffNobodyIsToppedUp)
{
    db::Query::run(db(), mq("UPDATE CUSTOM SET PARAMETER_VALUE='NO' WHERE PARAMETER='GUARENTEEDOT'"));
    addEmployee("G1", "3000");
    guarantee("G1", 500);
    const PayRunResult r = run({mq("G1")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_TRUE(items("G1", "GOT").isEmpty());
}

// The top-up's item code comes with the run's switches, trimmed; without
// one nobody is topped up and the run's log says why, once an employee.
TEST_P(GuaranteedOtRunTest, TheTopUpCodeOfTheRunsSwitches)
{
    db::Query::run(db(), mq("UPDATE CUSTOM SET PARAMETER_VALUE=' GOT ' WHERE PARAMETER='GUARENTEEDCD'"));
    addEmployee("G1", "3000");
    guarantee("G1", 500);
    PayRunResult r = run({mq("G1")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(items("G1", "GOT"), QStringList{mq("GOT 500.00")});

    db::Query::run(db(), mq("DELETE FROM CUSTOM WHERE PARAMETER='GUARENTEEDCD'"));
    db::Query::run(db(), mq("DELETE FROM ERRORLOG"));
    addEmployee("G2", "3000");
    guarantee("G2", 500);
    r = run({mq("G2")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_TRUE(items("G2", "GOT").isEmpty());
    const QString line = mq("Employee Code [G2 ] - guaranteed OT not paid: no pay item code (CUSTOM PAYROLL/GUARENTEEDCD).");
    EXPECT_EQ(errorLog().count(line), 1) << errorLog().join(mq(" | ")).toStdString();
}

// ---- national-service make-up pay ----------------------------------------

class NsPayRunTest : public MiscPassesTest {
protected:
    void SetUp() override
    {
        MiscPassesTest::SetUp();
        session_.customer = common::CustomerProfile({.customerId = mq("PROCESSNSP")});
    }
    // NS leave from the 6th to the 17th of April 2026: ten working days.
    void nsLeave(const char* emp, int id, QDate from = QDate(2026, 4, 6), QDate to = QDate(2026, 4, 17))
    {
        db::Query::run(db(), mq("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, APRROVED) VALUES (:ID, :E, 'NSP', :S, 'Y')"),
                       {{mq("ID"), id}, {mq("E"), mq(emp)}, {mq("S"), from}});
        for (QDate d = from; d <= to; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                db::Query::run(db(), mq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) "
                                       "VALUES ('NSP', :E, :D, :ID, 1, 'Y')"),
                               {{mq("E"), mq(emp)}, {mq("D"), d}, {mq("ID"), id}});
    }
    // The window of April's leave: March 2025 to February 2026, OW 4,400.00
    // in February, AW in nine months (5,000.00, 3,000.00 and seven of
    // 1,000.00).
    void wages(const char* emp)
    {
        const char* aw[] = {"1000", "0", "1000", "5000", "1000", "0", "1000", "3000", "1000", "0", "1000", "1000"};
        QDate month(2025, 3, 1);
        for (const char* a : aw) {
            db::Query::run(db(), mq("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, CPFOWWAGE, CPFAWWAGE) VALUES (:P, 'E', :E, :OW, :AW)"),
                           {{mq("P"), month.toString(mq("yyyyMM"))}, {mq("E"), mq(emp)}, {mq("OW"), m("4400")}, {mq("AW"), m(a)}});
            month = month.addMonths(1);
        }
    }
    QStringList workRows(const char* emp)
    {
        QStringList out;
        db::Query r(db(), mq("SELECT * FROM P_HIST1 WHERE USERID='PAYROLL' AND EMPCODE=:E AND ALW_CODE='#NSP' ORDER BY ID"));
        r.bind(mq("E"), mq(emp));
        for (r.open(); !r.eof(); r.next()) {
            QStringList cells;
            cells << QString::number(r.integer(mq("ID"))) << QString::number(r.integer(mq("RECORDID")));
            for (const char* c : {"JAN", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "DEC", "SEP", "OCT", "YTD12", "YTD04", "YTD01"})
                cells << r.money(mq(c)).toString(2);
            cells << r.text(mq("DESC12")) << r.text(mq("DESC01")) << r.text(mq("ALW_DESC"));
            out << cells.join(mq(" "));
        }
        return out;
    }
};

// 10 of April's 22 working days: 10 × 4,400.00 / 22 = 2,000.00 and
// 10 × 700.00 / 22 = 318.18.
TEST_P(NsPayRunTest, MakeUpPayFromTheWindowsWages)
{
    addEmployee("N1", "4400");
    nsLeave("N1", 7);
    wages("N1");
    const PayRunResult r = run({mq("N1")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(items("N1", "NSP"), QStringList{mq("NSP -2318.18")});
    EXPECT_EQ(workRows("N1"),
              QStringList{mq("1 7 10.00 22.00 4400.00 7000.00 700.00 2000.00 318.18 2318.18 12.00 30.00 1000.00 5000.00 1000.00 "
                            "Feb 26 Mar 25 Apr 2026")});
}

TEST_P(NsPayRunTest, WhoGetsNoMakeUpPay)
{
    // Thirteen months of service by April: the message and no item.
    addEmployee("N2", "4400", QDate(2025, 4, 1));
    nsLeave("N2", 8);
    wages("N2");
    // A woman, and a man without NS leave.
    addEmployee("N3", "4400", QDate(2024, 1, 1), "F");
    nsLeave("N3", 9);
    wages("N3");
    addEmployee("N4", "4400");
    wages("N4");
    const PayRunResult r = run({mq("N2"), mq("N3"), mq("N4")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    for (const char* e : {"N2", "N3", "N4"}) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(items(e, "NSP").isEmpty());
        EXPECT_TRUE(workRows(e).isEmpty());
    }
    EXPECT_TRUE(errorLog().contains(mq("Employee: N2 doesn't have at least 14 months of payroll data,hence system exclude the NS "
                                      "computation.\n\rKindly refer to MINDEF website to get the NS Pay deduction.")))
        << errorLog().join(mq(" | ")).toStdString();
}

TEST_P(NsPayRunTest, TheCompanysDummyCodeTurnsItOff)
{
    company_->setCompanyParameter(mq("CP38_CODE"), mq("DUMMY"));
    addEmployee("N1", "4400");
    nsLeave("N1", 7);
    wages("N1");
    const PayRunResult r = run({mq("N1")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_TRUE(items("N1", "NSP").isEmpty());
}

// Without the month's calendar there are no working days to share the
// wage by: the part pays nothing and says so.
TEST_P(NsPayRunTest, AMonthWithoutWorkingDaysPaysNothingAndIsLogged)
{
    addEmployee("N5", "4400", QDate(2024, 1, 1), "M", false);
    nsLeave("N5", 10);
    wages("N5");
    const PayRunResult r = run({mq("N5")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_TRUE(items("N5", "NSP").isEmpty());
    EXPECT_EQ(workRows("N5"),
              QStringList{mq("1 10 10.00 0.00 4400.00 7000.00 700.00 0.00 0.00 0.00 12.00 30.00 1000.00 5000.00 1000.00 "
                            "Feb 26 Mar 25 Apr 2026")});
    EXPECT_TRUE(errorLog().contains(mq("Employee: N5 has no working days in Apr 2026 in the calendar, hence the NS pay of part 1 is 0.00.")))
        << errorLog().join(mq(" | ")).toStdString();
}

// Leave that starts in April and runs into May: part 1 for April's days,
// part 2 for May's, each with its own window (May's ends in March).
TEST_P(NsPayRunTest, LeaveIntoTheNextMonthHasTwoParts)
{
    addEmployee("N6", "4400");
    nsLeave("N6", 11, QDate(2026, 4, 27), QDate(2026, 5, 8));
    wages("N6");
    db::Query::run(db(), mq("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, CPFOWWAGE, CPFAWWAGE) VALUES ('202603', 'E', 'N6', 4840, 1000)"));
    const PayRunResult r = run({mq("N6")});
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    // April: 4 days (27th to 30th) of 22; May: 6 days (1st to 8th) on
    // April's 22 working days with March's OW 4,840.00 and a window of
    // April 2025 to March 2026 (AW in nine months again: 7,000.00).
    // April's days: 4 × 4,400 / 22 = 800.00, 4 × 700 / 22 = 127.27.
    // May's days: 6 × 4,840 / 22 = 1,320.00, 6 × 700 / 22 = 190.91.
    EXPECT_EQ(items("N6", "NSP"), QStringList{mq("NSP -2438.18")});
    EXPECT_EQ(workRows("N6"),
              (QStringList{mq("1 11 4.00 22.00 4400.00 7000.00 700.00 800.00 127.27 927.27 4.00 30.00 1000.00 5000.00 1000.00 "
                             "Feb 26 Mar 25 Apr 2026"),
                           mq("2 11 6.00 22.00 4840.00 7000.00 700.00 1320.00 190.91 1510.91 8.00 31.00 1000.00 1000.00 0.00 "
                             "Mar 26 Apr 25 May 2026")}));
}

VELTO_DB_TEST_SUITE(IncomeTaxRunTest);
VELTO_DB_TEST_SUITE(GuaranteedOtRunTest);
VELTO_DB_TEST_SUITE(NsPayRunTest);

} // namespace
} // namespace velto::test
