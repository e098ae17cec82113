// The computation side of the entitlement engine on both engines: child
// status and matrix days, the monthly ledger rules, the proration of a band
// by method, and the earned-leave banks on their rows.

#include "support/qt_print.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/leave_child_care.h"
#include "leave/leave_context.h"
#include "leave/leave_earned.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/money_literal.h"

#include <memory>

using namespace velto::leave;
using velto::Money;
using velto::db::Query;
using velto::test::money;

namespace {

class EntitlementCalc : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::common::registerTables();
        velto::leave::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        createTables({"FAMILY", "LEAV_TRX", "EMP_LVTX", "EMPENT", "CODE", "CUSTOM", "LVMATRIX", "EMPLIEU", "LEAVESET",
                      "ALLOCATE", "ALLOCATE_OLD", "EMPLOYEE", "EMPLEAVE", "LV_HIST"});
        emp.empNo = QStringLiteral("E1");
        emp.hiredDate = QDate(2015, 1, 5);
        emp.sex = QStringLiteral("F");
        emp.maritalStatus = QStringLiteral("M");
        emp.daysPerWeek = money("5");
    }

    void child(QDate birth, const char* citizenship, bool adopted = false, QDate adoption = QDate(),
               bool sharedPl = false)
    {
        Query::run(db(),
                   "INSERT INTO FAMILY (EMP_CODE, NAME, RELATIONSHIP, BIRTH_DATE, CITIZENSHIP, ADOPTED, ADOPTION_DATE, "
                   "SHARED_PL) VALUES ('E1', :N, 'SON', :B, :C, :A, :D, :S)",
                   {{"N", birth.toString("yyyyMMdd")}, {"B", birth}, {"C", QString::fromLatin1(citizenship)},
                    {"A", adopted}, {"D", adoption}, {"S", sharedPl}});
    }

    // An engine on the test database for employee E1 in the January to
    // December leave year 2024.
    std::unique_ptr<LeaveEntitlementEngine> engine(const char* code, QDate hired, const char* full,
                                                   const char* prorate = "M", const char* accrual = "F",
                                                   const char* sickMode = "")
    {
        velto::common::UserContext user;
        user.userId = QStringLiteral("TESTER");
        velto::common::PeriodContext period;
        period.editPeriod = QStringLiteral("202412");
        period.periodYear = QStringLiteral("2024");
        period.periodMonth = 12;
        ctx = LeaveContext::make(db(), user, period, customer);
        auto e = std::make_unique<LeaveEntitlementEngine>(ctx, sp, progress);
        EntitlementState& s = e->state;
        s.period = QStringLiteral("202412");
        s.employee.empNo = QStringLiteral("E1");
        s.employee.hiredDate = hired;
        s.leaveCode = QString::fromLatin1(code);
        s.code = e->FindLeaveCode(s.leaveCode);
        s.yearRow.period = QStringLiteral("2024");
        s.yearRow.startDate = QDate(2024, 1, 1);
        s.yearRow.endDate = QDate(2024, 12, 31);
        s.yearRow.prorateMethod = QString::fromLatin1(prorate);
        s.yearRow.currentMethod = QString::fromLatin1(accrual);
        s.yearRow.methodCA = QString::fromLatin1(sickMode);
        s.leaveYear = QStringLiteral("2024");
        s.startYear = 2024;
        s.startMonth = 1;
        s.endYear = 2024;
        s.endMonth = 12;
        s.startSerial = 2024 * 12 + 1;
        s.endSerial = 2024 * 12 + 12;
        s.accrualMethod = QString::fromLatin1(accrual);
        s.sickAllocationMode = QString::fromLatin1(sickMode);
        s.entStartDate = hired;
        s.entStartYear = hired.year();
        s.entStartMonth = hired.month();
        s.entStartDay = hired.day();
        s.entStartSerial = hired.year() * 12 + hired.month();
        s.daysInStartMonth = hired.daysInMonth();
        const int first = std::max(s.entStartSerial, s.startSerial);
        s.leaveYearMonths = s.endSerial - first + 1;
        s.serviceMonths = s.endSerial - s.entStartSerial + 1;
        s.entRow.empCode = QStringLiteral("E1");
        s.entRow.finPeriod = QStringLiteral("2024");
        s.entRow.leaveCode = s.leaveCode;
        s.entRow.full = money(full);
        return e;
    }

    void leaveCode(const char* code, const char* day, const char* n1claim = "")
    {
        Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DAY], N1CLAIM) VALUES ('LEA', :C, :D, :N)",
                   {{"C", QString::fromLatin1(code)}, {"D", money(day)}, {"N", QString::fromLatin1(n1claim)}});
    }

    struct Month {
        Money entitleDay, txTotal, txBf, txEntitle, txTake, txBalance;
    };
    Month month(const char* code, int m)
    {
        Query q(db(), "SELECT ENTITLE_DAY, TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD = "
                      "'2024' AND EMPCODE = 'E1' AND LEAVE_CODE = :C AND [YEAR] = '2024' AND [MONTH] = :M");
        q.bind("C", QString::fromLatin1(code)).bind("M", QString::number(m).rightJustified(2, '0'));
        q.open();
        EXPECT_FALSE(q.eof()) << code << " month " << m;
        if (q.eof())
            return {};
        return {q.money("ENTITLE_DAY"), q.money("TXTOTAL"), q.money("TXBF"), q.money("TXENTITLE"), q.money("TXTAKE"),
                q.money("TXBALANCE")};
    }
    Money storedFull(const char* code)
    {
        return Query::scalar(db(), "SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2024' AND "
                                   "LEAVE_CODE = :C",
                             {{"C", QString::fromLatin1(code)}})
            .asMoney();
    }
    // Expected month increments, one per ledger month.
    void expectIncrements(const char* code, const std::array<const char*, 12>& days, const char* yearTotal)
    {
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(month(code, m).entitleDay, money(days[size_t(m - 1)])) << code << " month " << m;
        EXPECT_EQ(month(code, 12).txTotal, money(yearTotal)) << code;
    }

    ChildCareEmployee emp;
    velto::common::CustomerProfile customer;
    LeaveContext ctx;
    velto::ui::ScriptedPrompt sp;
    velto::ui::CountingProgress progress;
};

// ---- children ---------------------------------------------------------------

TEST_P(EntitlementCalc, AdoptionLeaveByTheDateOfAdoption)
{
    ChildCareObject cc(db(), false);
    child(QDate(2017, 3, 1), "SG", true, QDate(2017, 6, 30));
    const QDate jan1(2017, 1, 1);
    EXPECT_EQ(cc.ChildLeaveStatus("ACHILD", emp, 2, "CALENDAR_MONTH", jan1), 28);
    Query::run(db(), "UPDATE FAMILY SET ADOPTION_DATE = :D", {{"D", QDate(2017, 7, 1)}});
    EXPECT_EQ(cc.ChildLeaveStatus("ACHILD", emp, 2, "CALENDAR_MONTH", jan1), 84);

    // Adoption leave is the mother's, for an adopted child, when married.
    ChildCareEmployee father = emp;
    father.sex = "M";
    EXPECT_EQ(cc.ChildLeaveStatus("ACHILD", father, 2, "CALENDAR_MONTH", jan1), 0);
    ChildCareEmployee single = emp;
    single.maritalStatus = "S";
    EXPECT_EQ(cc.ChildLeaveStatus("ACHILD", single, 2, "CALENDAR_MONTH", jan1), 0);
    Query::run(db(), "UPDATE FAMILY SET ADOPTED = :A", {{"A", false}});
    EXPECT_EQ(cc.ChildLeaveStatus("ACHILD", emp, 2, "CALENDAR_MONTH", jan1), 0);
}

TEST_P(EntitlementCalc, ChildCareFollowsACitizenChild)
{
    ChildCareObject cc(db(), false);
    child(QDate(2021, 5, 1), "MY");    // youngest, not a citizen
    child(QDate(2019, 5, 1), "SG");
    const QDate jan1(2024, 1, 1);
    EXPECT_EQ(cc.ChildLeaveStatus("CHILDLVE", emp, 8, "CALENDAR_MONTH", jan1), 3);
    ASSERT_NE(cc.currentChild(), nullptr);
    EXPECT_EQ(cc.currentChild()->birth, QDate(2019, 5, 1));

    // Neither a citizen: the youngest is judged, entitled as a non-citizen.
    Query::run(db(), "UPDATE FAMILY SET CITIZENSHIP = 'MY'");
    EXPECT_EQ(cc.ChildLeaveStatus("CHILDLVE", emp, 8, "CALENDAR_MONTH", jan1), 2);
    EXPECT_EQ(cc.currentChild()->birth, QDate(2021, 5, 1));

    // Nationality ignored: every child counts as a citizen.
    ChildCareObject all(db(), true);
    EXPECT_EQ(all.ChildLeaveStatus("CHILDLVE", emp, 8, "CALENDAR_MONTH", jan1), 3);

    // Extended child care (limit 88): from the seventh to the twelfth birthday.
    Query::run(db(), "DELETE FROM FAMILY");
    child(QDate(2016, 6, 1), "SG");
    EXPECT_EQ(cc.ChildLeaveStatus("ECHILD", emp, 88, "CALENDAR_MONTH", jan1), 3);
    EXPECT_EQ(cc.ChildLeaveStatus("ECHILD", emp, 8, "CALENDAR_MONTH", jan1), 0);
    EXPECT_EQ(cc.ChildLeaveStatus("ECHILD", emp, 88, "CALENDAR_MONTH", QDate(2029, 1, 1)), 0);

    // No children: not entitled.
    Query::run(db(), "DELETE FROM FAMILY");
    EXPECT_EQ(cc.ChildLeaveStatus("CHILDLVE", emp, 8, "CALENDAR_MONTH", jan1), 0);
    EXPECT_EQ(cc.currentChild(), nullptr);
}

TEST_P(EntitlementCalc, PaternityAndSharedParentalDays)
{
    ChildCareObject cc(db(), false);
    cc.snapshot().period = "202412";
    ChildCareEmployee father = emp;
    father.sex = "M";
    child(QDate(2024, 3, 1), "SG");
    const QDate jan1(2024, 1, 1);
    ASSERT_EQ(cc.ChildLeaveStatus("PATE", father, 2, "CALENDAR_MONTH", jan1), 3);
    // Four weeks for a child born on or after the year's effective date,
    // two before it; weeks of a five-day week.
    EXPECT_EQ(cc.PaternityDays(father, QDate(2024, 1, 1), 4, money("0"), 3, 2024), money("20"));
    EXPECT_EQ(cc.PaternityDays(father, QDate(2024, 6, 1), 4, money("0"), 3, 2024), money("10"));
    EXPECT_EQ(cc.PaternityDays(father, QDate(), 2, money("0"), 3, 2024), money("10"));
    EXPECT_EQ(cc.PaternityDays(father, QDate(2024, 1, 1), 4, money("0"), 0, 2024), money("0"));
    EXPECT_EQ(cc.PaternityDays(father, QDate(2024, 1, 1), 4, money("0"), 3, 2026), money("0"));   // two years on
    // Born from 1 April 2025 but before the set-up's own effective date:
    // the four weeks in force at the birth.
    Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B", {{"B", QDate(2025, 6, 1)}});
    cc.loadFamily("E1");
    EXPECT_EQ(cc.PaternityDays(father, QDate(2026, 1, 1), 6, money("0"), 3, 2025), money("20"));
    EXPECT_EQ(cc.PaternityDays(father, QDate(2025, 6, 1), 6, money("0"), 3, 2025), money("30"));
    Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B", {{"B", QDate(2024, 3, 1)}});
    cc.loadFamily("E1");
    // A child who is not a citizen gets the code's minimum days.
    Query::run(db(), "UPDATE FAMILY SET CITIZENSHIP = 'MY'");
    cc.ChildLeaveStatus("PATE", father, 2, "CALENDAR_MONTH", jan1);
    EXPECT_EQ(cc.PaternityDays(father, QDate(2024, 1, 1), 4, money("3"), 2, 2024), money("3"));

    // Shared parental leave by the scheme in force at the birth; from
    // 1 April 2025 the father's half of the separate shared leave.
    struct Case { QDate birth; const char* citizenship; const char* days; };
    const Case cases[] = {{QDate(2016, 5, 1), "SG", "5"},  {QDate(2024, 3, 1), "SG", "20"},
                          {QDate(2025, 6, 1), "SG", "15"}, {QDate(2026, 4, 1), "SG", "25"},
                          {QDate(2026, 4, 1), "MY", "0"},  {QDate(2024, 3, 1), "MY", "5"}};
    for (const Case& c : cases) {
        Query::run(db(), "DELETE FROM FAMILY");
        child(c.birth, c.citizenship);
        cc.loadFamily("E1");
        EXPECT_EQ(cc.SharedParentalDays(father), money(c.days)) << c.birth.toString(Qt::ISODate).toStdString();
    }
}

// The separate shared parental leave of children from 1 April 2025: each
// parent's half by default, the mother's as well as the father's, unless
// the company recorded the split the parents agreed; a child born before
// a scheme began but expected on or after it gets that scheme.
TEST_P(EntitlementCalc, SharedParentalLeaveIsEachParentsShare)
{
    ChildCareObject cc(db(), false);
    cc.snapshot().period = "202612";
    ChildCareEmployee father = emp;
    father.sex = "M";
    ChildCareEmployee mother = emp;   // female, married
    ChildCareEmployee singleMother = emp;
    singleMother.maritalStatus = "S";
    ChildCareEmployee singleFather = father;
    singleFather.maritalStatus = "S";
    const QDate jan1(2026, 1, 1);
    struct Case {
        QDate birth;
        QDate expected;
        bool splitRecorded;
        int splitWeeks;
        const char* fatherDays;
        const char* motherDays;
    };
    const Case cases[] = {
        {QDate(2026, 5, 4), QDate(), false, 0, "25", "25"},                 // 5 + 5 of ten weeks
        {QDate(2025, 9, 1), QDate(), false, 0, "15", "15"},                 // 3 + 3 of six weeks
        {QDate(2026, 3, 25), QDate(2026, 4, 8), false, 0, "25", "25"},      // born early: the later scheme
        {QDate(2025, 3, 20), QDate(2025, 4, 2), false, 0, "15", "15"},      // born early into the first one
        {QDate(2026, 3, 25), QDate(2026, 3, 20), false, 0, "15", "15"},     // expected before: the birth decides
        {QDate(2026, 5, 4), QDate(), true, 8, "40", "40"},                  // the split recorded for this parent
        {QDate(2026, 5, 4), QDate(), true, 0, "0", "0"},                    // all given to the other parent
        {QDate(2026, 5, 4), QDate(), true, 14, "50", "50"},                 // no more than the scheme's weeks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birth.toString(Qt::ISODate).toStdString() + " expected " + c.expected.toString(Qt::ISODate).toStdString()
                     + " split " + std::to_string(c.splitRecorded ? c.splitWeeks : -1));
        Query::run(db(), "DELETE FROM FAMILY");
        child(c.birth, "SG", false, QDate(), c.splitRecorded);
        Query::run(db(), "UPDATE FAMILY SET ESTIMATED_DELIVERY_DATE = :D, SPL_WEEKS = :W",
                   {{"D", c.expected}, {"W", c.splitWeeks}});
        EXPECT_EQ(cc.ChildLeaveStatus("SPATE", father, 2, "CALENDAR_MONTH", jan1), 3);
        EXPECT_EQ(cc.SharedParentalDays(father), money(c.fatherDays));
        EXPECT_EQ(cc.ChildLeaveStatus("SPATE", mother, 2, "CALENDAR_MONTH", jan1), 3);
        EXPECT_EQ(cc.SharedParentalDays(mother), money(c.motherDays));
        EXPECT_EQ(cc.ChildLeaveStatus("SPATE", singleMother, 2, "CALENDAR_MONTH", jan1), 3);
        EXPECT_EQ(cc.ChildLeaveStatus("SPATE", singleFather, 2, "CALENDAR_MONTH", jan1), 0);
    }

    // The earlier scheme stays the married father's, with the parents'
    // choice recorded, out of the mother's leave.
    Query::run(db(), "DELETE FROM FAMILY");
    child(QDate(2024, 3, 1), "SG");
    EXPECT_EQ(cc.ChildLeaveStatus("SPATE", father, 2, "CALENDAR_MONTH", QDate(2024, 1, 1)), 0);
    Query::run(db(), "UPDATE FAMILY SET SHARED_PL = :T", {{"T", true}});
    EXPECT_EQ(cc.ChildLeaveStatus("SPATE", father, 2, "CALENDAR_MONTH", QDate(2024, 1, 1)), 3);
    EXPECT_EQ(cc.ChildLeaveStatus("SPATE", mother, 2, "CALENDAR_MONTH", QDate(2024, 1, 1)), 0);
    // ... and only then is the mother's extended maternity reduced.
    EXPECT_EQ(cc.ChildLeaveStatus("EMATE", mother, 2, "CALENDAR_MONTH", QDate(2024, 1, 1)), 2);
    Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B", {{"B", QDate(2026, 5, 4)}});
    EXPECT_EQ(cc.ChildLeaveStatus("EMATE", mother, 2, "CALENDAR_MONTH", QDate(2026, 1, 1)), 3);

    // Paternity weeks of a birth before the set-up's effective date follow
    // the expected date too: four weeks for a child due in April 2025.
    Query::run(db(), "UPDATE FAMILY SET BIRTH_DATE = :B, ESTIMATED_DELIVERY_DATE = :D",
               {{"B", QDate(2025, 3, 28)}, {"D", QDate(2025, 4, 3)}});
    ASSERT_EQ(cc.ChildLeaveStatus("PATE", father, 2, "CALENDAR_MONTH", QDate(2025, 1, 1)), 3);
    EXPECT_EQ(cc.PaternityDays(father, QDate(2026, 1, 1), 6, money("0"), 3, 2025), money("20"));
    Query::run(db(), "UPDATE FAMILY SET ESTIMATED_DELIVERY_DATE = NULL");
    cc.ChildLeaveStatus("PATE", father, 2, "CALENDAR_MONTH", QDate(2025, 1, 1));
    EXPECT_EQ(cc.PaternityDays(father, QDate(2026, 1, 1), 6, money("0"), 3, 2025), money("10"));
}

TEST(StatutoryParentalFigures, SchemeDateAndEachParentsWeeks)
{
    EXPECT_EQ(ParentalSchemeDate(QDate(2026, 3, 25), QDate(2026, 4, 8)), QDate(2026, 4, 8));
    EXPECT_EQ(ParentalSchemeDate(QDate(2026, 4, 8), QDate(2026, 3, 25)), QDate(2026, 4, 8));
    EXPECT_EQ(ParentalSchemeDate(QDate(2026, 4, 8), QDate()), QDate(2026, 4, 8));
    EXPECT_FALSE(SharedBetweenParents(QDate(2025, 3, 31)));
    EXPECT_TRUE(SharedBetweenParents(QDate(2025, 4, 1)));
    EXPECT_EQ(SharedParentalWeeksOfParent(QDate(2025, 4, 1), false, 0), 3);
    EXPECT_EQ(SharedParentalWeeksOfParent(QDate(2026, 3, 31), false, 0), 3);
    EXPECT_EQ(SharedParentalWeeksOfParent(QDate(2026, 4, 1), false, 0), 5);
    EXPECT_EQ(SharedParentalWeeksOfParent(QDate(2026, 4, 1), true, 7), 7);
    EXPECT_EQ(SharedParentalWeeksOfParent(QDate(2025, 4, 1), true, 7), 6);
    EXPECT_EQ(SharedParentalWeeksOfParent(QDate(2026, 4, 1), true, -2), 0);
}

TEST_P(EntitlementCalc, MatrixDaysByAgeMonthAndNationality)
{
    ChildCareObject cc(db(), false);
    auto row = [&](const char* nat, double fromAge, double toAge, int fromMth, int toMth, const char* days) {
        Query::run(db(), "INSERT INTO LVMATRIX (LEAVE_CODE, CATEGORY, NATIONALITY, CHILDNO, FROM_AGE, TO_AGE, "
                         "FROM_MTH, TO_MTH, [DAYS]) VALUES ('CHILDLVE', 'A', :N, 1, :FA, :TA, :FM, :TM, :D)",
                   {{"N", QString::fromLatin1(nat)}, {"FA", fromAge}, {"TA", toAge}, {"FM", fromMth}, {"TM", toMth},
                    {"D", money(days).toDouble()}});
    };
    row("L", 0, 6.99, 13, 999, "6");
    row("L", 0, 6.99, 1, 12, "3");
    row("F", 0, 6.99, 1, 999, "2");
    row("L", 7, 12, 1, 999, "2");
    child(QDate(2020, 7, 1), "SG");   // 3.5 years at 1 January 2024

    emp.hiredDate = QDate(2015, 1, 5);   // months to the year's end: 13 and more
    EXPECT_EQ(cc.MatrixDaysForChild("CHILDLVE", 2024, emp), money("6"));
    emp.hiredDate = QDate(2024, 8, 1);   // a start inside the year: its month
    EXPECT_EQ(cc.MatrixDaysForChild("CHILDLVE", 2024, emp), money("3"));
    Query::run(db(), "UPDATE FAMILY SET CITIZENSHIP = 'MY'");
    EXPECT_EQ(cc.MatrixDaysForChild("CHILDLVE", 2024, emp), money("2"));
    EXPECT_EQ(cc.MatrixDaysForChild("ECHILD", 2024, emp), money("0"));   // no row
    Query::run(db(), "UPDATE FAMILY SET CITIZENSHIP = 'SG', BIRTH_DATE = :B", {{"B", QDate(2015, 1, 1)}});
    EXPECT_EQ(cc.MatrixDaysForChild("CHILDLVE", 2024, emp), money("2"));
}

TEST_P(EntitlementCalc, MatrixProcessingWritesTheYearOfEachCode)
{
    ChildCareObject cc(db(), false);
    cc.snapshot().period = "202406";
    Query::run(db(), "INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD) VALUES ('2024', :S, :E, 'M')",
               {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 12, 31)}});
    Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('CAT', 'C1', 'EXEC')");
    auto matrix = [&](const char* code, const char* category, const char* nat, int childNo, const char* days) {
        Query::run(db(), "INSERT INTO LVMATRIX (LEAVE_CODE, CATEGORY, NATIONALITY, CHILDNO, FROM_AGE, TO_AGE, [DAYS]) "
                         "VALUES (:C, :G, :N, :K, 0, 7, :D)",
                   {{"C", QString::fromLatin1(code)}, {"G", QString::fromLatin1(category)},
                    {"N", QString::fromLatin1(nat)}, {"K", childNo}, {"D", money(days).toDouble()}});
    };
    matrix("CHILDLVE", "EXEC", "L", 3, "6");
    matrix("INFANT", "EXEC", "L", 3, "12");
    matrix("CHILDLVE", "EXEC", "L", 1, "9");   // one child: not this employee
    matrix("CHILDLVE", "YUPH", "F", 3, "2");
    // Four children aged twelve or less count as three.
    child(QDate(2022, 2, 1), "SG");
    child(QDate(2019, 2, 1), "SG");
    child(QDate(2016, 2, 1), "MY");
    child(QDate(2013, 2, 1), "SG");
    Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF) VALUES ('E1', '2024', 'CHILDLVE', :B)",
               {{"B", money("1")}});
    Query::run(db(), "INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [YEAR], [MONTH], [DATE], [DAY], HOUR, APPROVED) "
                     "VALUES ('E1', 'CHILDLVE', '2024', '03', :D, :Y, 0, 'Y')",
               {{"D", QDate(2024, 3, 4)}, {"Y", money("1")}});
    Query::run(db(), "INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [YEAR], [MONTH], [DATE], [DAY], HOUR, APPROVED) "
                     "VALUES ('E1', 'CHILDLVE', '2024', '05', :D, :Y, 0, 'N')",
               {{"D", QDate(2024, 5, 6)}, {"Y", money("1")}});
    emp.categoryCode = "C1";
    velto::ui::CountingProgress counting;
    cc.ProcessMatrixEntitlements(2024, emp, counting);
    EXPECT_EQ(storedFull("CHILDLVE"), money("6"));
    EXPECT_EQ(storedFull("INFANT"), money("12"));
    const Month feb = month("CHILDLVE", 2);
    EXPECT_EQ(feb.txTotal, money("6"));
    EXPECT_EQ(feb.txBf, money("1"));
    EXPECT_EQ(feb.txEntitle, money("7"));
    EXPECT_EQ(feb.txBalance, money("7"));
    for (int m : {3, 5, 12}) {
        EXPECT_EQ(month("CHILDLVE", m).txTake, money("1")) << m;   // the refused day does not count
        EXPECT_EQ(month("CHILDLVE", m).txBalance, money("6")) << m;
    }
    EXPECT_EQ(Query::scalar(db(), "SELECT [DESC] FROM EMP_LVTX WHERE LEAVE_CODE = 'CHILDLVE' AND [MONTH] = '03'").asString(),
              QStringLiteral("Mar/2024"));
    EXPECT_TRUE(counting.ended());

    // No category map: the foreigners' row of "YUPH".
    Query::run(db(), "DELETE FROM CODE");
    cc.ProcessMatrixEntitlements(2024, emp, counting);
    EXPECT_EQ(storedFull("CHILDLVE"), money("2"));

    // A cancel in the progress window stops before the next code.
    Query::run(db(), "DELETE FROM EMPENT");
    Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('CAT', 'C1', 'EXEC')");
    velto::ui::CountingProgress cancelled(1);
    cc.ProcessMatrixEntitlements(2024, emp, cancelled);
    EXPECT_EQ(storedFull("CHILDLVE"), money("6"));
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMPENT WHERE LEAVE_CODE = 'INFANT'").asInt(), 0);
}

// ---- the monthly ledger -----------------------------------------------------

TEST_P(EntitlementCalc, AccrualSpreadsTheHundredthsOverTheLastMonths)
{
    leaveCode("ANNU", "0");
    auto e = engine("ANNU", QDate(2015, 1, 5), "14");
    e->UpdateMonthlyLedger();
    expectIncrements("ANNU", {"1.16", "1.16", "1.16", "1.16", "1.17", "1.17", "1.17", "1.17", "1.17", "1.17", "1.17",
                              "1.17"},
                     "14");
    EXPECT_EQ(month("ANNU", 4).txTotal, money("4.64"));
    EXPECT_EQ(month("ANNU", 5).txTotal, money("5.81"));
    EXPECT_TRUE(sp.shown().isEmpty());
}

TEST_P(EntitlementCalc, AccrualOfAMidYearHire)
{
    leaveCode("ANNU", "0");
    auto e = engine("ANNU", QDate(2024, 7, 1), "14");
    e->UpdateMonthlyLedger();
    expectIncrements("ANNU", {"0", "0", "0", "0", "0", "0", "2.33", "2.33", "2.33", "2.33", "2.34", "2.34"}, "14");
    EXPECT_EQ(month("ANNU", 6).txTotal, money("0"));
    EXPECT_EQ(month("ANNU", 10).txTotal, money("9.32"));
}

TEST_P(EntitlementCalc, FullEntitlementUpFrontAndByHand)
{
    leaveCode("ANNU", "0");
    // Proration "F" grants the year in the first accruing month.
    auto e = engine("ANNU", QDate(2015, 1, 5), "14", "F");
    e->UpdateMonthlyLedger();
    expectIncrements("ANNU", {"14", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, "14");
    EXPECT_EQ(month("ANNU", 6).txTotal, money("14"));

    // An entitlement set by hand is carried in every month.
    auto h = engine("ANNU", QDate(2024, 7, 1), "9.5");
    h->state.entRow.aentitle = money("999");
    h->UpdateMonthlyLedger();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(month("ANNU", m).entitleDay, money("9.5")) << m;
        EXPECT_EQ(month("ANNU", m).txTotal, money("9.5")) << m;
    }
}

TEST_P(EntitlementCalc, LedgerRowCarriesCreditsAndTaken)
{
    leaveCode("ANNU", "0");
    Query::run(db(), "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTAKE) VALUES ('2024', "
                     "'E1', 'ANNU', '2024', '12', :T)",
               {{"T", money("3")}});
    auto e = engine("ANNU", QDate(2015, 1, 5), "14");
    e->state.entRow.bf = money("2");
    e->state.entRow.current = money("-1");
    e->state.entRow.avail = money("0.5");
    e->UpdateMonthlyLedger();
    const Month m12 = month("ANNU", 12);
    EXPECT_EQ(m12.txTotal, money("14"));
    EXPECT_EQ(m12.txBf, money("1.5"));
    EXPECT_EQ(m12.txEntitle, money("15.5"));
    EXPECT_EQ(m12.txTake, money("3"));
    EXPECT_EQ(m12.txBalance, money("12.5"));
    // Twelve rows, no more, and a second run rewrites them.
    e->UpdateMonthlyLedger();
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMP_LVTX").asInt(), 12);
    EXPECT_EQ(month("ANNU", 12).txBalance, money("12.5"));
}

TEST_P(EntitlementCalc, StatutorySickAndHospitalisationOfANewHire)
{
    leaveCode("SICK", "14");
    leaveCode("HOSP", "60");
    auto e = engine("SICK", QDate(2024, 3, 10), "0", "M", "F", "H");
    e->UpdateMonthlyLedger();
    expectIncrements("SICK", {"0", "0", "0", "0", "0", "5", "3", "3", "3", "0", "0", "0"}, "14");
    EXPECT_EQ(month("SICK", 9).txTotal, money("14"));
    EXPECT_EQ(storedFull("SICK"), money("14"));

    // Hospitalisation on its own: 10, 22, 34 and 46 days at 3 to 6 months.
    auto h = engine("HOSP", QDate(2024, 3, 10), "0", "M", "F", "H");
    h->UpdateMonthlyLedger();
    expectIncrements("HOSP", {"0", "0", "0", "0", "0", "10", "12", "12", "12", "0", "0", "0"}, "46");
    EXPECT_EQ(storedFull("HOSP"), money("46"));
}

TEST_P(EntitlementCalc, StatutoryFiguresOfLongService)
{
    leaveCode("SICK", "14", "HOSP");   // hospitalisation includes sick leave
    leaveCode("HOSP", "60");
    auto e = engine("SICK", QDate(2015, 1, 5), "0", "M", "F", "H");
    e->UpdateMonthlyLedger();
    expectIncrements("SICK", {"14", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, "14");
    auto h = engine("HOSP", QDate(2015, 1, 5), "0", "M", "F", "H");
    h->UpdateMonthlyLedger();
    expectIncrements("HOSP", {"60", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, "60");

    // Hospitalisation counted with sick leave: 15 days a month from 3 months.
    Query::run(db(), "DELETE FROM EMP_LVTX");
    auto n = engine("HOSP", QDate(2024, 3, 10), "0", "M", "F", "H");
    n->UpdateMonthlyLedger();
    expectIncrements("HOSP", {"0", "0", "0", "0", "0", "15", "15", "15", "15", "0", "0", "0"}, "60");
}

TEST_P(EntitlementCalc, AdoptionLeaveLedger)
{
    leaveCode("ACHILD", "0");
    child(QDate(2017, 3, 1), "SG", true, QDate(2017, 7, 1));
    auto e = engine("ACHILD", QDate(2015, 1, 5), "0");
    e->state.period = "201712";
    e->state.employee.sex = "F";
    e->state.employee.maritalStatus = "M";
    e->UpdateMonthlyLedger();
    EXPECT_EQ(month("ACHILD", 1).txTotal, money("84"));
    EXPECT_EQ(storedFull("ACHILD"), money("84"));
    // Without an adopted child the code still grants the older 28 days.
    Query::run(db(), "DELETE FROM FAMILY");
    e->UpdateMonthlyLedger();
    EXPECT_EQ(month("ACHILD", 12).txTotal, money("28"));
    EXPECT_EQ(storedFull("ACHILD"), money("28"));
}

TEST_P(EntitlementCalc, ExtendedChildCareGrantsTheYearOnce)
{
    leaveCode("ECHILD", "4");
    child(QDate(2020, 5, 1), "SG");
    auto e = engine("ECHILD", QDate(2015, 1, 5), "0");
    e->state.entRow.bf = money("3");   // never brought forward
    Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF) VALUES ('E1', '2024', 'ECHILD', :B)",
               {{"B", money("3")}});
    e->UpdateMonthlyLedger();
    expectIncrements("ECHILD", {"4", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, "4");
    EXPECT_EQ(month("ECHILD", 7).txTotal, money("4"));
    EXPECT_EQ(month("ECHILD", 7).txBf, money("0"));
    EXPECT_EQ(storedFull("ECHILD"), money("4"));
    EXPECT_EQ(Query::scalar(db(), "SELECT BF FROM EMPENT WHERE LEAVE_CODE = 'ECHILD'").asMoney(), money("0"));
}

TEST_P(EntitlementCalc, OtherCodesCarryTheirFullEntitlement)
{
    leaveCode("EXAM", "5");
    auto e = engine("EXAM", QDate(2024, 7, 1), "5");
    e->UpdateMonthlyLedger();
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(month("EXAM", m).txTotal, money("5")) << m;
}

// ---- proration by method ------------------------------------------------------

TEST_P(EntitlementCalc, MonthFamilyProration)
{
    leaveCode("ANNU", "0");
    // Hired on 1 April two years before: the band below until the
    // anniversary in April, the full band from it.
    auto e = engine("ANNU", QDate(2022, 4, 1), "0", "P");
    e->state.bandEntitlementBefore = money("14");
    e->state.bandEntitlementAfter = money("18");
    EXPECT_DOUBLE_EQ(e->EntitlementByMethod("FALSE"), 17.0);   // 3/12 x 14 + 9/12 x 18

    // Hired in the year: the months served (6 at cut-off 0, 5 at 50 for a
    // hire on 20 July), four decimals.
    struct Case { double months; double days; };
    for (const Case c : {Case{6, 7.0}, Case{5, 5.8333}}) {
        auto h = engine("ANNU", QDate(2024, 7, 20), "0", "P");
        h->state.bandEntitlementBefore = h->state.bandEntitlementAfter = money("14");
        h->state.leaveYearMonths = c.months;
        EXPECT_DOUBLE_EQ(h->EntitlementByMethod("FALSE"), c.days) << c.months;
    }
    auto over = engine("ANNU", QDate(2024, 1, 1), "0", "P");
    over->state.bandEntitlementAfter = money("14");
    over->state.leaveYearMonths = 13;
    try {
        over->EntitlementByMethod("FALSE");
        ADD_FAILURE() << "no error";
    } catch (const velto::Error& err) {
        EXPECT_EQ(err.message(), QStringLiteral("ERROR 903. Employee# E1 Service month error!"));
    }
}

TEST_P(EntitlementCalc, ManualEntitlementIsReturnedUnprorated)
{
    leaveCode("ANNU", "0");
    auto e = engine("ANNU", QDate(2024, 7, 20), "12.5", "P");
    e->state.entRow.aentitle = money("999");
    e->state.bandEntitlementAfter = money("18");
    EXPECT_DOUBLE_EQ(e->EntitlementByMethod("FALSE"), 12.5);
}

// ---- earned leave on its rows -------------------------------------------------

TEST_P(EntitlementCalc, EarnedLeaveBanksOnTheirRows)
{
    auto bank = [&](const char* year, const char* earned, const char* u1, const char* u2) {
        Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, EARNED_LV, EARNED_LV1, EARNED_LV2) "
                         "VALUES ('E1', :Y, 'ANNU', :L, :L1, :L2)",
                   {{"Y", QString::fromLatin1(year)}, {"L", money(earned)}, {"L1", money(u1)}, {"L2", money(u2)}});
    };
    bank("2021", "4", "2", "1");   // 1 left, lapses
    bank("2022", "2", "0", "0");
    bank("2023", "3", "0", "0");
    bank("2024", "0", "0", "0");
    Query::run(db(), "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, "
                     "TXBALANCE) VALUES ('2024', 'E1', 'ANNU', '2024', '12', :T, :K, :B)",
               {{"T", money("14")}, {"K", money("6")}, {"B", money("8")}});
    auto e = engine("ANNU", QDate(2015, 1, 5), "14");
    EXPECT_EQ(e->CarryForwardEarnedLeave("2024"), money("10"));
    EXPECT_EQ(e->state.carryForfeit, money("4"));
    EXPECT_EQ(e->state.carryRemainder, money("10"));
    EXPECT_EQ(Query::scalar(db(), "SELECT EARNED_LV FROM EMPENT WHERE FIN_PERIOD = '2024'").asMoney(), money("5"));
    EXPECT_EQ(e->state.carryReportMonths[12], money("5"));
    EXPECT_EQ(e->state.carryReportMonths[11], money("1"));

    // A deficit the next year draws on the banks and writes what it used.
    Query::run(db(), "UPDATE EMP_LVTX SET TXTOTAL = :T, TXTAKE = :K, TXBALANCE = 0", {{"T", money("10")}, {"K", money("17")}});
    e->CarryForwardEarnedLeave("2024");
    EXPECT_EQ(Query::scalar(db(), "SELECT EARNED_LV3 FROM EMPENT WHERE FIN_PERIOD = '2021'").asMoney(), money("1"));
    EXPECT_EQ(Query::scalar(db(), "SELECT EARNED_LV2 FROM EMPENT WHERE FIN_PERIOD = '2022'").asMoney(), money("2"));
    EXPECT_EQ(Query::scalar(db(), "SELECT EARNED_LV1 FROM EMPENT WHERE FIN_PERIOD = '2023'").asMoney(), money("3"));
    EXPECT_EQ(Query::scalar(db(), "SELECT EARNED_LV FROM EMPENT WHERE FIN_PERIOD = '2024'").asMoney(), money("0"));
    EXPECT_EQ(e->state.carryRemainder, money("0"));
}

VELTO_DB_TEST_SUITE(EntitlementCalc);

// ---- the whole computation ----------------------------------------------------

class EntitlementCompute : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::common::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        velto::leave::registerTables();
        createTables({"CUSTOM", "CODE", "EMPLOYEE", "EMPSERV", "LEAVESET", "ALLOCATE", "ALLOCATE_OLD", "EMPENT",
                      "EMP_LVTX", "LEAV_TRX", "EMPLIEU", "PGRP_HDR", "LV_HIST", "FAMILY"});
        db().execScript(QStringLiteral(
            "CREATE TABLE LEAVESET_FIN (USERID VARCHAR(8), PERIOD VARCHAR(4), START_DATE DATE, END_DATE DATE, "
            "METHOD_C_A VARCHAR(1), CUT_OFF_DATE SMALLINT, LEAVE_ENTITLEMENT VARCHAR(1), PRORATE_METHOD VARCHAR(1), "
            "CURRENT_METHOD VARCHAR(1), CATEGORY VARCHAR(1), ALTERNATE VARCHAR(1), SCHEME VARCHAR(8), "
            "LEAVE_ADJUSTMENT VARCHAR(1), PATERNITY_WEEKS INTEGER, PATERNITY_EFFECTIVE_DATE DATE)"));
        Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE) VALUES ('LEA', 'ANNU')");
        band("S1", 0, 2, 14);
        band("S1", 2, 5, 18);
        band("S1", 5, 0, 21);
        band("OLD", 0, 0, 10);
        band("NEW", 0, 0, 20);
    }
    void year(const char* method, int cutOff)
    {
        Query::run(db(), "INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CUT_OFF_DATE, CATEGORY, "
                         "CURRENT_METHOD, METHOD_C_A) VALUES ('2024', :S, :E, :M, :C, 'L', 'F', '0')",
                   {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 12, 31)}, {"M", QString::fromLatin1(method)},
                    {"C", cutOff}});
    }
    void band(const char* key, double from, double to, double days)
    {
        Query::run(db(), "INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) VALUES (:K, :F, :T, :E, 0, '')",
                   {{"K", QString::fromLatin1(key)}, {"F", from}, {"T", to}, {"E", days}});
    }
    void employee(QDate hired, QDate termination = QDate(), const char* scheme = "S1", QDate change = QDate(),
                  const char* oldScheme = "")
    {
        Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, TERMINATION_DATE, LEAVE_SCHEME, "
                         "CHANGE_DATE, OLD_LVSCHEME, DAY_WORK_PERWEEK) VALUES ('E1', 'E1', :H, :T, :S, :C, :O, 5)",
                   {{"H", hired}, {"T", termination}, {"S", QString::fromLatin1(scheme)}, {"C", change},
                    {"O", QString::fromLatin1(oldScheme)}});
    }
    double compute()
    {
        LeaveContext ctx;
        ctx.db = &db();
        ctx.user.userId = QStringLiteral("U1");
        ctx.period.editPeriod = QStringLiteral("202412");
        ctx.period.periodYear = QStringLiteral("2024");
        ctx.settings = velto::leave::LeaveSettings::read(db());
        LeaveEntitlementEngine e(ctx, prompt, progress);
        e.state.period = QStringLiteral("202412");
        EXPECT_TRUE(e.SetCurrentEmployee(QStringLiteral("E1")));
        e.SetLeaveCode(QStringLiteral("ANNU"));
        EXPECT_TRUE(e.LoadLeaveYearSetup(false));
        e.state.terminationInEffect = e.TerminationDateInEffect();
        e.Get_ServiceMth(QString());
        e.state.entRow.aentitle = aentitle;
        e.state.entRow.full = full;
        return e.ComputeEntitlement();
    }

    Money aentitle, full;
    velto::ui::ScriptedPrompt prompt;
    velto::ui::CountingProgress progress;
};

TEST_P(EntitlementCompute, BandBeforeAndFromTheAnniversary)
{
    year("M", 0);
    employee(QDate(2022, 4, 1));
    EXPECT_DOUBLE_EQ(compute(), 17.0);   // 3/12 of 14 + 9/12 of 18
}

TEST_P(EntitlementCompute, HireInTheYearByCutOff)
{
    struct Case { int cutOff; double days; };
    for (const Case c : {Case{0, 7.0}, Case{50, 5.83}}) {
        Query::run(db(), "DELETE FROM LEAVESET");
        Query::run(db(), "DELETE FROM EMPLOYEE");
        year("M", c.cutOff);
        employee(QDate(2024, 7, 20));
        EXPECT_DOUBLE_EQ(compute(), c.days) << c.cutOff;   // 6 or 5 months of 14
    }
}

TEST_P(EntitlementCompute, TerminationAndHandSetEntitlement)
{
    year("M", 50);
    employee(QDate(2015, 1, 5), QDate(2024, 6, 15));
    EXPECT_DOUBLE_EQ(compute(), 10.5);   // January to June of 21
    Query::run(db(), "UPDATE EMPLOYEE SET TERMINATION_DATE = :T", {{"T", QDate(2024, 6, 14)}});
    EXPECT_DOUBLE_EQ(compute(), 8.75);   // before the 15th: January to May
    aentitle = money("999");
    full = money("12.345");
    EXPECT_DOUBLE_EQ(compute(), 12.35);
}

TEST_P(EntitlementCompute, LeaverBeforeASchemeChangeKeepsTheOldBands)
{
    year("M", 0);
    employee(QDate(2015, 1, 5), QDate(2024, 5, 31), "NEW", QDate(2024, 7, 1), "OLD");
    EXPECT_DOUBLE_EQ(compute(), 4.17);   // January to May of the old scheme's 10
}

VELTO_DB_TEST_SUITE(EntitlementCompute);

} // namespace
