#include "support/qt_print.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/leave_allocation_lookup.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_lookups.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <memory>

using velto::Money;
using velto::db::Query;
using velto::leave::AllocationLookup;
using velto::leave::LeaveContext;
using velto::leave::LeaveEntitlementEngine;

namespace {

Money days(const char* text)
{
    return Money::parseOrThrow(QString::fromLatin1(text));
}

int serial(int year, int month)
{
    return year * 12 + month;
}

class EntitlementCore : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        velto::common::registerTables();
        velto::setup::registerTables();
        velto::employee::registerTables();
        velto::leave::registerTables();
        createTables({"CUSTOM", "CODE", "EMPLOYEE", "EMPSERV", "LEAVESET", "ALLOCATE", "ALLOCATE_OLD", "EMPENT",
                      "EMP_LVTX", "LEAV_TRX", "EMPLIEU", "PGRP_HDR", "LV_HIST"});
        // The per-user anniversary row, as the upgrade chain declares it.
        db().execScript(QStringLiteral(
            "CREATE TABLE LEAVESET_FIN (USERID VARCHAR(8), PERIOD VARCHAR(4), START_DATE DATE, END_DATE DATE, "
            "METHOD_C_A VARCHAR(1), CUT_OFF_DATE SMALLINT, LEAVE_ENTITLEMENT VARCHAR(1), PRORATE_METHOD VARCHAR(1), "
            "CURRENT_METHOD VARCHAR(1), CATEGORY VARCHAR(1), ALTERNATE VARCHAR(1), SCHEME VARCHAR(8), "
            "LEAVE_ADJUSTMENT VARCHAR(1), PATERNITY_WEEKS INTEGER, PATERNITY_EFFECTIVE_DATE DATE)"));
    }

    void setting(const char* module, const char* parameter, const char* value)
    {
        Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:M, :P, :V)"),
                   {{QStringLiteral("M"), QString::fromLatin1(module)},
                    {QStringLiteral("P"), QString::fromLatin1(parameter)},
                    {QStringLiteral("V"), QString::fromLatin1(value)}});
    }
    void year(const char* period, QDate start, QDate end, const char* method = "M", int cutOff = 0,
              const char* scheme = "", const char* currentMethod = "F")
    {
        Query::run(db(), QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, "
                                        "CUT_OFF_DATE, CATEGORY, SCHEME, CURRENT_METHOD, METHOD_C_A) "
                                        "VALUES (:P, :S, :E, :M, :C, 'L', :G, :CM, '0')"),
                   {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("S"), start},
                    {QStringLiteral("E"), end}, {QStringLiteral("M"), QString::fromLatin1(method)},
                    {QStringLiteral("C"), cutOff}, {QStringLiteral("G"), QString::fromLatin1(scheme)},
                    {QStringLiteral("CM"), QString::fromLatin1(currentMethod)}});
    }
    void calendarYear(int y, const char* method = "M", int cutOff = 0)
    {
        const QByteArray p = QByteArray::number(y);
        year(p.constData(), QDate(y, 1, 1), QDate(y, 12, 31), method, cutOff);
    }
    void code(const char* category, const char* code, const char* varBudget = "", const char* n1Claim = "")
    {
        Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, VAR_BUDGET, N1CLAIM) VALUES (:C, :K, :V, :N)"),
                   {{QStringLiteral("C"), QString::fromLatin1(category)}, {QStringLiteral("K"), QString::fromLatin1(code)},
                    {QStringLiteral("V"), QString::fromLatin1(varBudget)},
                    {QStringLiteral("N"), QString::fromLatin1(n1Claim)}});
    }
    void employee(const char* empNo, QDate hired, QDate termination = QDate(), const char* scheme = "S1",
                  QDate change = QDate(), const char* oldScheme = "")
    {
        Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, TERMINATION_DATE, "
                                        "LEAVE_SCHEME, CHANGE_DATE, OLD_LVSCHEME, DAY_WORK_PERWEEK) "
                                        "VALUES (:E, :E, :H, :T, :S, :C, :O, 5)"),
                   {{QStringLiteral("E"), QString::fromLatin1(empNo)}, {QStringLiteral("H"), hired},
                    {QStringLiteral("T"), termination}, {QStringLiteral("S"), QString::fromLatin1(scheme)},
                    {QStringLiteral("C"), change}, {QStringLiteral("O"), QString::fromLatin1(oldScheme)}});
    }
    void band(const char* table, const char* key, double from, double to, double entitlement,
              const char* leaveCode = "")
    {
        Query::run(db(), QStringLiteral("INSERT INTO ") + QString::fromLatin1(table)
                             + QStringLiteral(" (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) "
                                              "VALUES (:K, :F, :T, :E, 0, :L)"),
                   {{QStringLiteral("K"), QString::fromLatin1(key)}, {QStringLiteral("F"), from},
                    {QStringLiteral("T"), to}, {QStringLiteral("E"), entitlement},
                    {QStringLiteral("L"), QString::fromLatin1(leaveCode)}});
    }

    std::unique_ptr<LeaveEntitlementEngine> engine(const char* period = "202403",
                                                   velto::common::CustomerProfile customer = {})
    {
        LeaveContext ctx;
        ctx.db = &db();
        ctx.user.userId = QStringLiteral("U1");
        ctx.period.editPeriod = QString::fromLatin1(period);
        ctx.period.periodYear = ctx.period.editPeriod.left(4);
        ctx.customer = customer;
        ctx.settings = velto::leave::LeaveSettings::read(db());
        return std::make_unique<LeaveEntitlementEngine>(ctx, prompt, progress);
    }
    // Employee, code and period in hand, the leave year resolved and the
    // service counted, as every computation starts.
    void prepare(LeaveEntitlementEngine& e, const char* empNo, const char* leaveCode, const char* period)
    {
        e.state.period = QString::fromLatin1(period);
        ASSERT_TRUE(e.SetCurrentEmployee(QString::fromLatin1(empNo)));
        e.SetLeaveCode(QString::fromLatin1(leaveCode));
        e.LoadLeaveYearSetup(false);
        e.state.terminationInEffect = e.TerminationDateInEffect();
        e.Get_ServiceMth(QString());
    }

    velto::ui::ScriptedPrompt prompt;
    velto::ui::CountingProgress progress;
};

TEST_P(EntitlementCore, ResolvesTheLeaveYearOfAPeriod)
{
    calendarYear(2023);
    calendarYear(2024);
    code("LEA", "ANNU");
    auto e = engine();
    e->SetLeaveCode(QStringLiteral("ANNU"));
    e->state.period = QStringLiteral("202403");
    EXPECT_TRUE(e->LoadLeaveYearSetup(false));
    EXPECT_EQ(e->state.leaveYear, QStringLiteral("2024"));
    EXPECT_EQ(e->state.startSerial, serial(2024, 1));
    EXPECT_EQ(e->state.endSerial, serial(2024, 12));
    EXPECT_EQ(e->state.keyColumn, QStringLiteral("LEAVE_SCHEME"));
    EXPECT_TRUE(prompt.texts().isEmpty());

    e->state.period = QStringLiteral("202212");
    EXPECT_FALSE(e->LoadLeaveYearSetup(false));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Unable to Locate Leave Entitlement Setup! Period : 202212")});
    EXPECT_EQ(e->state.leaveYear, QStringLiteral("2024"));   // nothing else was loaded
}

TEST_P(EntitlementCore, AnniversaryYearsAreWrittenToTheUsersRow)
{
    year("2023", QDate(2023, 1, 1), QDate(2023, 12, 31), "A");
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "A");
    code("LEA", "ANNU");
    code("LEA", "CAL", "C");
    employee("E1", QDate(2019, 7, 15));
    employee("E2", QDate(2020, 2, 29));
    struct Case {
        const char* emp;
        const char* code;
        const char* period;
        const char* leaveYear;
        QDate start, end;   // of the user's row; invalid: none written
    };
    const Case cases[] = {
        {"E1", "ANNU", "202403", "2023", QDate(2023, 7, 15), QDate(2024, 7, 14)},
        {"E1", "ANNU", "202407", "2024", QDate(2024, 7, 15), QDate(2025, 7, 14)},
        {"E2", "ANNU", "202303", "2023", QDate(2023, 2, 28), QDate(2024, 2, 27)},
        // A calendar-budget code keeps the calendar year of the period.
        {"E1", "CAL", "202403", "2024", QDate(), QDate()},
    };
    for (const Case& c : cases) {
        Query::run(db(), QStringLiteral("DELETE FROM LEAVESET_FIN"));
        auto e = engine(c.period);
        e->state.period = QString::fromLatin1(c.period);
        ASSERT_TRUE(e->SetCurrentEmployee(QString::fromLatin1(c.emp)));
        e->SetLeaveCode(QString::fromLatin1(c.code));
        EXPECT_TRUE(e->LoadLeaveYearSetup(false)) << c.emp << c.period;
        EXPECT_EQ(e->state.leaveYear, QString::fromLatin1(c.leaveYear)) << c.emp << c.period;
        Query q(db(), QStringLiteral("SELECT USERID, PERIOD, START_DATE, END_DATE, PRORATE_METHOD FROM LEAVESET_FIN"));
        q.open();
        if (!c.start.isValid()) {
            EXPECT_TRUE(q.eof()) << c.code;
            EXPECT_EQ(e->state.startSerial, serial(2024, 1));
            continue;
        }
        ASSERT_FALSE(q.eof()) << c.emp << c.period;
        EXPECT_EQ(q.text(QStringLiteral("USERID")), QStringLiteral("U1"));
        EXPECT_EQ(q.text(QStringLiteral("PERIOD")), QString::fromLatin1(c.leaveYear));
        EXPECT_EQ(q.date(QStringLiteral("START_DATE")), c.start) << c.emp << c.period;
        EXPECT_EQ(q.date(QStringLiteral("END_DATE")), c.end) << c.emp << c.period;
        EXPECT_EQ(q.text(QStringLiteral("PRORATE_METHOD")), QStringLiteral("A"));
        EXPECT_EQ(e->state.startSerial, serial(c.start.year(), c.start.month()));
        EXPECT_EQ(e->state.endSerial, serial(c.end.year(), c.end.month()));
        q.next();
        EXPECT_TRUE(q.eof());   // one row per user
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(EntitlementCore, SchemeGroupsPickTheirOwnYearRow)
{
    setting("LEAVE", "ENTITLEMENT", "ANNIVERSARY");
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "M", 0, "G1", "F");
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "M", 0, "G2", "V");
    code("LSC", "S1", "", "G2");
    code("LEA", "ANNU");
    employee("E1", QDate(2020, 1, 1));
    auto e = engine();
    ASSERT_TRUE(e->SetCurrentEmployee(QStringLiteral("E1")));
    e->SetLeaveCode(QStringLiteral("ANNU"));
    EXPECT_TRUE(e->LoadLeaveYearSetup(true));
    EXPECT_EQ(e->state.yearRow.scheme, QStringLiteral("G2"));
    EXPECT_EQ(e->state.accrualMethod, QStringLiteral("V"));
    // Without the marker the first row that holds the period stands.
    EXPECT_TRUE(e->LoadLeaveYearSetup(false));
    EXPECT_EQ(e->state.yearRow.scheme, QStringLiteral("G1"));
}

TEST_P(EntitlementCore, AnniversaryServiceMonths)
{
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "A");
    code("LEA", "ANNU");
    employee("E1", QDate(2020, 3, 1));
    employee("E2", QDate(2020, 3, 1), QDate(2024, 6, 15));
    auto e = engine("202405");
    prepare(*e, "E1", "ANNU", "202405");
    EXPECT_EQ(e->state.leaveYear, QStringLiteral("2024"));
    EXPECT_EQ(e->AnniversaryServiceMonths(), 120000);
    prepare(*e, "E2", "ANNU", "202405");
    EXPECT_EQ(e->AnniversaryServiceMonths(), 35200);   // 107 days / 365 x 12
}

TEST_P(EntitlementCore, BandsByLengthOfService)
{
    band("ALLOCATE", "S1", 0, 2, 14);
    band("ALLOCATE", "S1", 2, 5, 18);
    band("ALLOCATE", "S9", 0, 0, 99);
    AllocationLookup lookup(db(), {});
    lookup.OpenBandsForKey(QStringLiteral("S1"));   // the rows a lookup walks
    struct Case {
        qint64 service;   // years x 10000
        const char* expected;
    };
    const Case cases[] = {{20000, "14"}, {20100, "18"}, {0, "14"}, {50000, "18"}, {55000, "0"}};
    // The open band of S9 is no band for the lookup.
    for (const Case& c : cases) {
        EXPECT_EQ(lookup.LookupForScheme(QStringLiteral("S1"), QStringLiteral("ENTILEMENT"), c.service),
                  days(c.expected) != Money())
            << c.service;
        EXPECT_EQ(lookup.allocatedDays, days(c.expected)) << c.service;
    }
    lookup.OpenBandsForKey(QStringLiteral("S9"));
    EXPECT_FALSE(lookup.LookupForScheme(QStringLiteral("S9"), QStringLiteral("ENTILEMENT"), 30000));

    // The engine's band at a service: the first band that holds it.
    calendarYear(2024);
    code("LEA", "ANNU");
    employee("E1", QDate(2020, 1, 1));
    auto e = engine();
    prepare(*e, "E1", "ANNU", "202403");
    EXPECT_EQ(e->BandEntitlement(QStringLiteral("LEAVE_SCHEME"), 2.0), days("14"));
    EXPECT_EQ(e->BandEntitlement(QStringLiteral("LEAVE_SCHEME"), 2.01), days("18"));
    EXPECT_EQ(e->BandEntitlement(QStringLiteral("LEAVE_SCHEME"), 5.5), days("0"));
}

TEST_P(EntitlementCore, TwoBandTablesGiveTheLarger)
{
    setting("LEAVE", "LVALLOCATION", "BRAXOLT");
    band("ALLOCATE", "S1", 0, 5, 14);
    band("ALLOCATE_OLD", "S1", 0, 5, 16);
    band("ALLOCATE", "S2", 0, 5, 14);
    band("ALLOCATE_OLD", "S2", 0, 5, 14);
    AllocationLookup lookup(db(), {false, false, QStringLiteral("BRAXOLT"), false, QString()});
    EXPECT_TRUE(lookup.LookupForScheme(QStringLiteral("S1"), QStringLiteral("ENTILEMENT"), 30000));
    EXPECT_EQ(lookup.allocatedDays, days("16"));
    EXPECT_EQ(lookup.tableName, QStringLiteral("ALLOCATE_OLD"));
    EXPECT_EQ(lookup.newTableDays, days("14"));
    EXPECT_TRUE(lookup.LookupForScheme(QStringLiteral("S2"), QStringLiteral("ENTILEMENT"), 30000));
    EXPECT_EQ(lookup.allocatedDays, days("14"));
    EXPECT_EQ(lookup.tableName, QStringLiteral("ALLOCATE"));
}

TEST_P(EntitlementCore, OpenBandsYieldToClosedOnesAtTheEmployeesService)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    employee("E1", QDate(2021, 7, 1), QDate(), "OPEN1");   // 42 months to December 2024
    employee("E2", QDate(2021, 7, 1), QDate(), "OPEN2");
    employee("E3", QDate(2021, 7, 1), QDate(), "OPEN3");
    band("ALLOCATE", "OPEN1", 0, 0, 10);
    band("ALLOCATE", "OPEN1", 0, 5, 14);
    band("ALLOCATE", "OPEN2", 0, 5, 14);
    band("ALLOCATE", "OPEN2", 0, 0, 10);
    band("ALLOCATE", "OPEN3", 0, 0, 10);
    auto e = engine();
    struct Case {
        const char* emp;
        const char* atService;    // BandEntitlementAtService "E"
        const char* firstBand;    // BandEntitlement at 3.5 years
    };
    const Case cases[] = {{"E1", "14", "10"}, {"E2", "14", "14"}, {"E3", "10", "10"}};
    for (const Case& c : cases) {
        prepare(*e, c.emp, "ANNU", "202403");
        EXPECT_DOUBLE_EQ(e->state.serviceMonths, 42.0) << c.emp;
        EXPECT_EQ(e->BandEntitlementAtService(QStringLiteral("ANNU"), QLatin1Char('E')), days(c.atService)) << c.emp;
        EXPECT_EQ(e->BandEntitlement(QStringLiteral("LEAVE_SCHEME"), 3.5), days(c.firstBand)) << c.emp;
    }
}

TEST_P(EntitlementCore, BandKeysTakeTheSecondHalfSuffix)
{
    velto::common::CustomerProfile julyCut({.customId6 = QStringLiteral("CUTOFFJULY")});
    auto e = engine("202403", julyCut);
    EXPECT_EQ(e->BandKeyValue(QStringLiteral("S1"), QDate(2024, 7, 1)), QStringLiteral("S1_2"));
    EXPECT_EQ(e->BandKeyValue(QStringLiteral("S1"), QDate(2024, 6, 30)), QStringLiteral("S1"));
    auto plain = engine();
    EXPECT_EQ(plain->BandKeyValue(QStringLiteral("S1"), QDate(2024, 7, 1)), QStringLiteral("S1"));
}

TEST_P(EntitlementCore, ServiceMonthsOfTheMonthMethod)
{
    code("LEA", "ANNU");
    employee("JUL20", QDate(2024, 7, 20));
    employee("JUL16", QDate(2024, 7, 16));
    employee("OLD", QDate(2020, 1, 1), QDate(2024, 10, 10));
    struct Case {
        const char* emp;
        int cutOff;
        double serviceMonths;
        double leaveYearMonths;
        int startMonthAfter;   // the entitlement start month once counted
    };
    const Case cases[] = {
        {"JUL20", 0, 6, 6, 7},
        // After the 15th the hire month does not count and the count
        // starts from August.
        {"JUL20", 50, 5, 5, 8},
        {"JUL16", 99, 5.5, 5.5, 8},
        // A termination on 10 October under code 50 ends with September.
        {"OLD", 50, 57, 9, 1},
    };
    for (const Case& c : cases) {
        Query::run(db(), QStringLiteral("DELETE FROM LEAVESET"));
        calendarYear(2024, "M", c.cutOff);
        auto e = engine("202408");
        prepare(*e, c.emp, "ANNU", "202408");
        EXPECT_DOUBLE_EQ(e->state.serviceMonths, c.serviceMonths) << c.emp << " " << c.cutOff;
        EXPECT_DOUBLE_EQ(e->state.leaveYearMonths, c.leaveYearMonths) << c.emp << " " << c.cutOff;
        EXPECT_EQ(e->state.entStartMonth, c.startMonthAfter) << c.emp << " " << c.cutOff;
    }
}

TEST_P(EntitlementCore, TerminationInTheLeaveYear)
{
    code("LEA", "ANNU");
    employee("MAR10", QDate(2020, 1, 1), QDate(2024, 3, 10));
    employee("LATER", QDate(2020, 1, 1), QDate(2025, 3, 10));
    for (int cutOff : {50, 31}) {
        Query::run(db(), QStringLiteral("DELETE FROM LEAVESET"));
        calendarYear(2024, "M", cutOff);
        auto e = engine();
        prepare(*e, "MAR10", "ANNU", "202403");
        e->state.terminationInEffect = QDate(2024, 3, 10);
        EXPECT_TRUE(e->TerminationInLeaveYear());
        EXPECT_EQ(e->state.termSerial, cutOff == 50 ? serial(2024, 2) : serial(2024, 3)) << cutOff;
    }
    auto e = engine();
    prepare(*e, "LATER", "ANNU", "202403");
    e->state.terminationInEffect = QDate(2025, 3, 10);
    EXPECT_FALSE(e->TerminationInLeaveYear());
    EXPECT_EQ(e->state.termYear, 0);
    EXPECT_EQ(e->state.termMonth, 0);
    EXPECT_EQ(e->state.termDay, 0);
    // A termination after the year's end does not count outside
    // anniversary years.
    EXPECT_FALSE(e->TerminationDateInEffect().isValid());

    velto::common::CustomerProfile kruvend({.customerId = QStringLiteral("KRUVEND")});
    employee("MAY10", QDate(2020, 1, 1), QDate(2024, 5, 10));
    auto k = engine("202403", kruvend);
    prepare(*k, "MAY10", "ANNU", "202403");
    EXPECT_EQ(k->TerminationDateInEffect(), QDate(2024, 4, 30));
}

TEST_P(EntitlementCore, MonthSerialsUnderCutOffCodes)
{
    code("LEA", "ANNU");
    employee("E1", QDate(2020, 1, 1));
    struct Case {
        int cutOff;
        QDate date;
        qint64 start;   // "H"
        qint64 end;     // "T"
    };
    const qint64 mar = qint64(serial(2024, 3)) * 10000;
    const Case cases[] = {
        {0, QDate(2024, 3, 20), mar, mar},
        {50, QDate(2024, 3, 20), mar + 10000, mar},
        {50, QDate(2024, 3, 10), mar, mar - 10000},
        {96, QDate(2024, 3, 10), mar + 5000, mar - 10000},
        {96, QDate(2024, 3, 1), mar, mar - 10000},
        {96, QDate(2024, 3, 31), mar + 10000, mar},
        {99, QDate(2024, 3, 16), mar + 5000, mar},
        {31, QDate(2024, 3, 2), mar + 10000, mar - 10000},
        {15, QDate(2024, 3, 20), mar + 10000, mar},
        {20, QDate(2024, 3, 21), mar + 10000, mar},
    };
    for (const Case& c : cases) {
        Query::run(db(), QStringLiteral("DELETE FROM LEAVESET"));
        calendarYear(2024, "M", c.cutOff);
        auto e = engine();
        prepare(*e, "E1", "ANNU", "202403");
        EXPECT_EQ(e->MonthSerialForDate(QLatin1Char('H'), c.date), c.start) << c.cutOff << " " << c.date.day();
        EXPECT_EQ(e->MonthSerialForDate(QLatin1Char('P'), c.date), c.start) << c.cutOff << " " << c.date.day();
        EXPECT_EQ(e->MonthSerialForDate(QLatin1Char('T'), c.date), c.end) << c.cutOff << " " << c.date.day();
        EXPECT_EQ(e->MonthSerialForDate(QLatin1Char('X'), c.date), 0);
        EXPECT_EQ(e->MonthSerialForDate(QLatin1Char('H'), QDate()), 0);
    }
}

TEST_P(EntitlementCore, HireDatesMoveByTheCutOffDay)
{
    code("LEA", "ANNU");
    code("LEA", "SICK");
    calendarYear(2024, "M", 15);
    employee("E1", QDate(2024, 4, 20));
    auto e = engine();
    prepare(*e, "E1", "ANNU", "202405");
    EXPECT_EQ(e->ApplyHireCutOff(QDate(2024, 4, 20)), QDate(2024, 5, 1));   // 11 days left
    EXPECT_EQ(e->ApplyHireCutOff(QDate(2024, 4, 16)), QDate(2024, 4, 16));  // 15 days left
    e->SetLeaveCode(QStringLiteral("SICK"));
    EXPECT_EQ(e->ApplyHireCutOff(QDate(2024, 4, 20)), QDate(2024, 4, 20));  // annual leave only
}

TEST_P(EntitlementCore, ServiceLengthByAnniversaries)
{
    calendarYear(2024, "Y");
    code("LEA", "ANNU");
    employee("E1", QDate(2010, 1, 1));
    auto e = engine();
    prepare(*e, "E1", "ANNU", "202403");
    EXPECT_DOUBLE_EQ(e->ServiceLengthInYears(QDate(2023, 12, 31), QDate(2023, 1, 1)), 1.0);
    EXPECT_DOUBLE_EQ(e->ServiceLengthInYears(QDate(2024, 8, 31), QDate(2023, 3, 1)), 1.0 + 184.0 / 366.0);
    EXPECT_DOUBLE_EQ(e->ServiceLengthInYears(QDate(2023, 8, 31), QDate(2022, 3, 1)), 1.0 + 184.0 / 365.0);
}

TEST_P(EntitlementCore, MonthsOfANewSchemeOrHire)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    employee("BEFORE", QDate(2020, 5, 5));
    employee("APR1", QDate(2024, 4, 1));
    employee("CHG", QDate(2020, 5, 5), QDate(), "S2", QDate(2024, 3, 1));
    auto e = engine();
    struct Case {
        const char* emp;
        qint64 months;
    };
    const Case cases[] = {{"BEFORE", 0}, {"APR1", 90000}, {"CHG", 100000}};
    for (const Case& c : cases) {
        prepare(*e, c.emp, "ANNU", "202406");
        EXPECT_EQ(e->NewSchemeMonthsInLeaveYear(), c.months) << c.emp;
    }
}

TEST_P(EntitlementCore, NoPayDaysShortenService)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    employee("E1", QDate(2020, 1, 1));
    auto dayRow = [&](int id, QDate d, const char* approved) {
        Query::run(db(), QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) "
                                        "VALUES ('NPL', 'E1', :D, :I, 1, :A)"),
                   {{QStringLiteral("D"), d}, {QStringLiteral("I"), id}, {QStringLiteral("A"), QString::fromLatin1(approved)}});
    };
    for (int i = 0; i < 3; ++i)
        dayRow(1, QDate(2024, 2, 5).addDays(i), "Y");   // 5..7 February
    dayRow(2, QDate(2024, 3, 4), "Y");
    dayRow(2, QDate(2024, 3, 8), "Y");                   // 4..8 March: 5 calendar days
    dayRow(3, QDate(2024, 4, 1), "N");                   // not approved
    {
        auto e = engine();
        prepare(*e, "E1", "ANNU", "202403");
        EXPECT_EQ(e->NplDaysInPeriod(QDate(2024, 12, 31), QDate(2024, 1, 1)), Money());   // switched off
    }
    setting("LEAVE", "PRORATE_ENT", "YES");
    auto e = engine();
    prepare(*e, "E1", "ANNU", "202403");
    EXPECT_EQ(e->NplDaysInPeriod(QDate(2024, 12, 31), QDate(2024, 1, 1)), days("-8"));
    EXPECT_EQ(e->NplDaysInPeriod(QDate(2024, 2, 29), QDate(2024, 1, 1)), days("-3"));
}

TEST_P(EntitlementCore, LedgerRowDatesFollowTheStartDay)
{
    calendarYear(2023);
    code("LEA", "ANNU");
    employee("E1", QDate(2023, 1, 31));
    auto e = engine("202303");
    prepare(*e, "E1", "ANNU", "202303");
    ASSERT_EQ(e->state.entStartDate, QDate(2023, 1, 31));
    struct Case {
        const char* month;
        QDate first;
        QDate start, end;
    };
    const Case cases[] = {
        {"01", QDate(2023, 1, 1), QDate(2023, 1, 31), QDate(2023, 2, 27)},
        {"02", QDate(2023, 2, 1), QDate(2023, 2, 28), QDate(2023, 3, 27)},
        {"03", QDate(2023, 3, 1), QDate(2023, 3, 28), QDate(2023, 4, 27)},
    };
    for (const Case& c : cases) {
        e->state.ledgerMonth = QString::fromLatin1(c.month);
        const auto d = e->FillLedgerRowDates(c.first);
        EXPECT_EQ(d.start, c.start) << c.month;
        EXPECT_EQ(d.end, c.end) << c.month;
        EXPECT_EQ(e->state.ledgerRow.startDate, c.start) << c.month;
    }
}

TEST_P(EntitlementCore, RoundsByTheYearsAccrualMethod)
{
    auto e = engine();
    struct Case {
        const char* method;
        const char* amount;
        const char* expected;
    };
    const Case cases[] = {{"F", "7.7456", "7.7456"}, {"P", "7.7456", "7.7456"}, {"", "7.7456", "7.7456"},
                          {"C", "7.99", "7"},         {"C", "-7.99", "-7"},       {"R", "7.5", "8"},
                          {"R", "7.49", "7"},         {"V", "7.745", "7.5"},      {"Q", "7.01", "7.25"},
                          {"N", "7.745", "7.745"}};
    for (const Case& c : cases) {
        e->state.accrualMethod = QString::fromLatin1(c.method);
        EXPECT_EQ(e->RoundByCurrentMethod(days(c.amount)), days(c.expected)) << c.method << " " << c.amount;
    }
}

TEST_P(EntitlementCore, CutOffCodeOfTheYearInEffect)
{
    auto e = engine();
    e->state.yearRow.cutOffDate = 50;
    e->state.yearRow.prorateMethod = QStringLiteral("A");
    EXPECT_EQ(e->CutOffCode(), 50);
    velto::common::CustomerProfile multi({.customId2 = QStringLiteral("MULTI_SCHEME")});
    auto m = engine("202403", multi);
    m->state.yearRow.cutOffDate = 50;
    EXPECT_EQ(m->CutOffCode(), 88);
    setting("LEAVE", "ENTITLEMENT", "ANNIVERSARY");
    auto g = engine();
    g->state.yearRow.cutOffDate = 50;
    g->state.yearRow.prorateMethod = QStringLiteral("A");
    EXPECT_EQ(g->CutOffCode(), 0);
    g->state.yearRow.prorateMethod = QStringLiteral("M");
    EXPECT_EQ(g->CutOffCode(), 50);
}

TEST_P(EntitlementCore, ChildCareDaysByMonthOfService)
{
    struct Case {
        int month;
        int table66;
        int table6;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {4, 2, 2}, {5, 3, 3}, {12, 6, 6}, {13, 6, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(LeaveEntitlementEngine::ChildCareDaysByServiceMonth(c.month, 66), c.table66) << c.month;
        EXPECT_EQ(LeaveEntitlementEngine::ChildCareDaysByServiceMonth(c.month, 6), c.table6) << c.month;
    }
}

TEST_P(EntitlementCore, SchemeChangedBeforeTheYearCountsFromTheChange)
{
    setting("SERVICE_MTD", "SERVICE_MTD", "EFFDATE");
    calendarYear(2024);
    code("LEA", "ANNU");
    employee("E1", QDate(2015, 3, 15), QDate(), "S2", QDate(2020, 1, 1), "S1");
    band("ALLOCATE", "S1", 0, 30, 7);
    band("ALLOCATE", "S2", 0, 4.99, 14);
    band("ALLOCATE", "S2", 5, 10, 21);
    auto e = engine();
    prepare(*e, "E1", "ANNU", "202403");
    // One piece on the new bands: five years of service from the change,
    // the whole year's share.
    EXPECT_EQ(e->EntitlementAcrossSchemeChange(QStringLiteral("S")), days("21"));
    EXPECT_EQ(e->state.changeSerial, 0);
    EXPECT_FALSE(e->state.fixedStartOn);
}

TEST_P(EntitlementCore, LedgerReadsOfTheEngine)
{
    auto monthRow = [&](const char* k, const char* emp, const char* m, const char* take, const char* total) {
        Query::run(db(), QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], "
                                        "TXENTITLE, TXTAKE, TXTOTAL, TXBALANCE) VALUES (:K, :E, 'ANNU', :K, :M, 15.5, "
                                        ":T, :O, 12.5)"),
                   {{QStringLiteral("K"), QString::fromLatin1(k)}, {QStringLiteral("E"), QString::fromLatin1(emp)},
                    {QStringLiteral("M"), QString::fromLatin1(m)}, {QStringLiteral("T"), days(take)},
                    {QStringLiteral("O"), days(total)}});
    };
    monthRow("2024", "E1", "01", "1", "1.17");
    monthRow("2024", "E1", "03", "3", "3.5");
    monthRow("2024", "E2", "02", "9", "9");
    monthRow("2023", "E1", "12", "7", "14");
    Query::run(db(), QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, AVAIL) "
                                    "VALUES ('E1', '2024', 'ANNU', 14, 2, 0.5)"));
    auto e = engine();
    velto::common::LeaveLedger& ledger = *e;

    const auto mar = ledger.month(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"), QStringLiteral("03"));
    ASSERT_TRUE(mar);
    EXPECT_EQ(mar->txTake, days("3"));
    EXPECT_EQ(mar->txTotal, days("3.5"));
    EXPECT_EQ(mar->txEntitle, days("15.5"));
    EXPECT_EQ(mar->txBalance, days("12.5"));
    EXPECT_FALSE(ledger.month(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"), QStringLiteral("02")));
    EXPECT_FALSE(ledger.month(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("SICK"), QStringLiteral("03")));

    // The row before skips gaps, stays with the employee, code and year.
    const auto before = ledger.monthBefore(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"),
                                           QStringLiteral("03"));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->txTake, days("1"));
    EXPECT_FALSE(ledger.monthBefore(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"),
                                    QStringLiteral("01")));
    EXPECT_FALSE(ledger.monthBefore(QStringLiteral("2024"), QStringLiteral("E2"), QStringLiteral("ANNU"),
                                    QStringLiteral("02")));

    EXPECT_EQ(ledger.entitlement(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("ANNU"), QStringLiteral("BF")),
              std::optional<Money>(days("2")));
    EXPECT_EQ(ledger.entitlement(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("ANNU"), QStringLiteral("avail")),
              std::optional<Money>(days("0.5")));
    EXPECT_FALSE(ledger.entitlement(QStringLiteral("E1"), QStringLiteral("2023"), QStringLiteral("ANNU"), QStringLiteral("BF")));
    EXPECT_THROW(ledger.entitlement(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("ANNU"),
                                    QStringLiteral("BF; DROP TABLE EMPENT")),
                 velto::InputError);

    // The payslip's figures read the engine's rows.
    const velto::common::LeaveYearSetup setup{QStringLiteral("2024"), QDate(2024, 1, 1), QStringLiteral("M")};
    const velto::common::LeaveLookupCustomer customer;
    EXPECT_EQ(velto::common::ProratedLeaveBalance(ledger, setup, QStringLiteral("202403"), QStringLiteral("E1"),
                                                  QStringLiteral("ANNU"), QDate(), QStringLiteral("Z"), customer),
              days("12.5"));
    EXPECT_EQ(velto::common::ProratedLeaveBalance(ledger, setup, QStringLiteral("202403"), QStringLiteral("E1"),
                                                  QStringLiteral("ANNU"), QDate(), QStringLiteral("C"), customer),
              days("2"));
    EXPECT_EQ(velto::common::ProratedLeaveEntitlement(ledger, setup, QStringLiteral("202403"), QStringLiteral("E1"),
                                                      QStringLiteral("ANNU"), QDate(), QStringLiteral("FULL"), customer),
              days("14"));
}

// The engine keeps its ledger statements between reads: a row it writes
// after a read that found nothing is seen by the next read.
TEST_P(EntitlementCore, LedgerReadsSeeRowsWrittenAfterAnEarlierRead)
{
    auto e = engine();
    velto::common::LeaveLedger& ledger = *e;
    EXPECT_FALSE(ledger.month(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"), QStringLiteral("02")));
    EXPECT_FALSE(ledger.monthBefore(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"),
                                    QStringLiteral("03")));
    EXPECT_FALSE(ledger.entitlement(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("ANNU"), QStringLiteral("BF")));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], "
                                    "TXENTITLE, TXTAKE, TXTOTAL, TXBALANCE) VALUES ('2024', 'E1', 'ANNU', '2024', '02', "
                                    "14, 1.5, 1.5, 12.5)"));
    Query::run(db(), QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF) "
                                    "VALUES ('E1', '2024', 'ANNU', 14, 3.25)"));
    const auto feb = ledger.month(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"), QStringLiteral("02"));
    ASSERT_TRUE(feb);
    EXPECT_EQ(feb->txTake, days("1.5"));
    EXPECT_EQ(feb->txBalance, days("12.5"));
    const auto before = ledger.monthBefore(QStringLiteral("2024"), QStringLiteral("E1"), QStringLiteral("ANNU"),
                                           QStringLiteral("03"));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->txTotal, days("1.5"));
    EXPECT_EQ(ledger.entitlement(QStringLiteral("E1"), QStringLiteral("2024"), QStringLiteral("ANNU"), QStringLiteral("BF")),
              std::optional<Money>(days("3.25")));
}

TEST_P(EntitlementCore, TakenByLedgerMonth)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    code("LEA", "MENSTRUA");
    code("LEA", "HOSP");
    Query::run(db(), QStringLiteral("UPDATE CODE SET METHOD = 'H' WHERE CODE = 'MENSTRUA'"));
    Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], HOURWORK) VALUES ('PG', 2024, 8)"));
    employee("E1", QDate(2020, 3, 1));
    Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET PAY_GROUP = 'PG'"));
    auto dayRow = [&](const char* leaveCode, int month, QDate d, const char* days, const char* hours,
                      const char* approved) {
        Query::run(db(), QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], HOUR, APPROVED, "
                                        "[YEAR], [MONTH]) VALUES (:C, 'E1', :D, 1, :DAY, :H, :A, 2024, :M)"),
                   {{QStringLiteral("C"), QString::fromLatin1(leaveCode)}, {QStringLiteral("D"), d},
                    {QStringLiteral("DAY"), Money::parseOrThrow(QString::fromLatin1(days))},
                    {QStringLiteral("H"), Money::parseOrThrow(QString::fromLatin1(hours))},
                    {QStringLiteral("A"), QString::fromLatin1(approved)}, {QStringLiteral("M"), month}});
    };
    dayRow("ANNU", 1, QDate(2024, 1, 8), "2", "0", "Y");
    dayRow("ANNU", 4, QDate(2024, 4, 8), "3", "0", "Y");
    dayRow("ANNU", 4, QDate(2024, 4, 9), "0", "4", "Y");      // 4 hours of 8: half a day
    dayRow("ANNU", 5, QDate(2024, 5, 9), "1", "0", "c");      // not approved
    dayRow("ANNU", 6, QDate(2024, 6, 3), "1", "0", "Z");      // a cancellation
    dayRow("ANNU", 2, QDate(2020, 2, 3), "9", "0", "Y");      // before the service counts
    dayRow("MENSTRUA", 3, QDate(2024, 3, 4), "1", "0", "Y");
    dayRow("MENSTRUA", 3, QDate(2024, 3, 5), "1", "0", "Y");
    dayRow("HOSP", 1, QDate(2024, 1, 10), "40", "0", "Y");
    dayRow("HOSP", 2, QDate(2024, 2, 10), "10", "0", "Y");
    dayRow("HOSP", 3, QDate(2024, 3, 10), "5", "0", "Y");

    auto e = engine();
    prepare(*e, "E1", "ANNU", "202406");
    auto takenTable = [&](const QString& leaveCode, bool limit, const char* limitDays) {
        e->state.takenByMonth.fill(Money());
        if (limit)
            e->TakenByMonthWithLimit(true, leaveCode, days(limitDays));
        else
            e->TakenByMonth(leaveCode);
        QStringList out;
        for (int i = 1; i <= 12; ++i)
            out << e->state.takenByMonth[i].toString();
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(takenTable(QStringLiteral("ANNU"), false, ""),
              QStringLiteral("2.00 2.00 2.00 5.50 5.50 5.50 5.50 5.50 5.50 5.50 5.50 5.50"));
    // Two approved days of one month: the month holds the last one.
    EXPECT_EQ(takenTable(QStringLiteral("MENSTRUA"), false, ""), QStringLiteral("0.00 0.00 1.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
    // Beyond the 46th day hospitalisation is charged up to the limit; the
    // row that crosses 46 counts in full.
    EXPECT_EQ(takenTable(QStringLiteral("HOSP"), true, "8"), QStringLiteral("0.00 8.00 8.00 8.00 8.00 8.00 8.00 8.00 8.00 8.00 8.00 8.00"));
    EXPECT_EQ(takenTable(QStringLiteral("HOSP"), true, "20"), QStringLiteral("0.00 10.00 15.00 15.00 15.00 15.00 15.00 15.00 15.00 15.00 15.00 15.00"));
    EXPECT_EQ(takenTable(QStringLiteral("HOSP"), false, ""), QStringLiteral("40.00 50.00 55.00 55.00 55.00 55.00 55.00 55.00 55.00 55.00 55.00 55.00"));

    // Hours as days: by the pay group's hours, never for an hour code.
    EXPECT_EQ(e->HoursAsDays(QStringLiteral("ANNU"), 4), days("0.5"));
    EXPECT_EQ(e->HoursAsDays(QStringLiteral("MENSTRUA"), 4), days("4"));
    EXPECT_THROW(e->HoursAsDays(QStringLiteral("NOPE"), 4), velto::InputError);
    try {
        e->HoursAsDays(QStringLiteral("NOPE"), 4);
    } catch (const velto::Error& err) {
        EXPECT_EQ(err.message(), QStringLiteral("Unable to locate leave Code : NOPE"));
    }

    // Cancellations count negative only where the setting says so.
    setting("LEAVE", "PROCESS_CANCEL", "YES");
    auto c = engine();
    prepare(*c, "E1", "ANNU", "202406");
    c->state.takenByMonth.fill(Money());
    c->TakenByMonth(QStringLiteral("ANNU"));
    EXPECT_EQ(c->state.takenByMonth[5], days("5.5"));
    EXPECT_EQ(c->state.takenByMonth[6], days("4.5"));
    EXPECT_EQ(c->state.takenByMonth[12], days("4.5"));
}

TEST_P(EntitlementCore, LieuDaysOfTheLeaveYear)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    code("LEA", "OIL");
    employee("E1", QDate(2020, 3, 1));
    auto lieu = [&](QDate d, const char* lvDays, const char* approval) {
        Query::run(db(), QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, APPROVAL) "
                                        "VALUES ('E1', 'OIL', :D, :V, 0, :A)"),
                   {{QStringLiteral("D"), d}, {QStringLiteral("V"), Money::parseOrThrow(QString::fromLatin1(lvDays))},
                    {QStringLiteral("A"), QString::fromLatin1(approval)}});
    };
    lieu(QDate(2023, 12, 20), "5", "Y");    // last year
    lieu(QDate(2024, 2, 10), "1", "Y");
    lieu(QDate(2024, 4, 15), "2", "A");
    lieu(QDate(2024, 6, 1), "1.5", "Y");
    lieu(QDate(2024, 9, 1), "3", "N");      // not approved
    auto e = engine();
    prepare(*e, "E1", "OIL", "202406");
    e->LoadLieuAdjustmentTable(QStringLiteral("E1"), QStringLiteral("OIL"), QDate());
    QStringList table;
    for (int k = 0; k < 12; ++k)
        table << e->state.lieuValue[k].toString();
    EXPECT_EQ(table.join(QLatin1Char(' ')), QStringLiteral("0.00 1.00 1.00 1.00 1.00 2.50 2.50 2.50 2.50 2.50 2.50 2.50"));
    EXPECT_EQ(e->state.lieuKey[0], serial(2024, 1));
    EXPECT_EQ(e->state.lieuKey[11], serial(2024, 12));
    e->LoadLieuAdjustmentTable(QStringLiteral("E1"), QStringLiteral("OIL"), QDate(2024, 5, 31));
    EXPECT_EQ(e->state.lieuValue[11], days("1"));

    EXPECT_EQ(e->LieuEarnedInLeaveYear(QStringLiteral("N"), QStringLiteral("OIL"), QDate()), days("4.5"));
    // Rows after the expiry count nothing; with "Y" they are marked expired.
    EXPECT_EQ(e->LieuEarnedInLeaveYear(QStringLiteral("N"), QStringLiteral("OIL"), QDate(2024, 3, 31)), days("1"));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMPLIEU WHERE APPROVAL = 'Z'")).asInt(), 0);
    EXPECT_EQ(e->LieuEarnedInLeaveYear(QStringLiteral("Y"), QStringLiteral("OIL"), QDate(2024, 3, 31)), days("1"));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMPLIEU WHERE APPROVAL = 'Z'")).asInt(), 2);
    EXPECT_EQ(e->LieuEarnedInLeaveYear(QStringLiteral("N"), QStringLiteral("OIL"), QDate()), days("1"));
}

TEST_P(EntitlementCore, LieuOfAnEarlierAnniversaryYearAddsNothing)
{
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "A");
    code("LEA", "OIL");
    employee("E1", QDate(2020, 3, 1));
    auto lieu = [&](QDate d) {
        Query::run(db(), QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, APPROVAL) "
                                        "VALUES ('E1', 'OIL', :D, 1, 0, 'Y')"),
                   {{QStringLiteral("D"), d}});
    };
    lieu(QDate(2024, 2, 20));   // anniversary year 2023
    lieu(QDate(2024, 3, 5));    // anniversary year 2024
    auto e = engine("202406");
    prepare(*e, "E1", "OIL", "202406");
    ASSERT_EQ(e->state.leaveYear, QStringLiteral("2024"));
    e->LoadLieuAdjustmentTable(QStringLiteral("E1"), QStringLiteral("OIL"), QDate());
    EXPECT_EQ(e->state.lieuValue[11], days("1"));
    EXPECT_EQ(e->LieuEarnedInLeaveYear(QStringLiteral("N"), QStringLiteral("OIL"), QDate()), days("1"));
}

TEST_P(EntitlementCore, BroughtForwardPostedAsALieuRow)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    employee("E1", QDate(2020, 3, 1));
    employee("E2", QDate(2020, 3, 1));
    Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1')"));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXBF) "
                                    "VALUES ('2024', 'E1', 'ANNU', '2024', '12', 3.5)"));
    Query::run(db(), QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXBF) "
                                    "VALUES ('2024', 'E2', 'ANNU', '2024', '12', 9)"));
    auto e = engine("202406");
    e->PostBroughtForwardAsLieu(QStringLiteral("E1"), 77, QDate(2024, 6, 3));
    e->PostBroughtForwardAsLieu(QStringLiteral("E1"), 77, QDate(2024, 6, 4));   // the same row again
    e->PostBroughtForwardAsLieu(QStringLiteral("E2"), 78, QDate(2024, 6, 3));   // not the user's employee
    Query q(db(), QStringLiteral("SELECT EMP_NO, LEAVE_CODE, APPLY_ID, APPROVAL, LEAVE_DATE, LVDAY FROM EMPLIEU"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("E1"));
    EXPECT_EQ(q.text(QStringLiteral("LEAVE_CODE")), QStringLiteral("BF"));
    EXPECT_EQ(q.integer(QStringLiteral("APPLY_ID")), 77);
    EXPECT_EQ(q.text(QStringLiteral("APPROVAL")), QStringLiteral("Y"));
    EXPECT_EQ(q.date(QStringLiteral("LEAVE_DATE")), QDate(2024, 6, 4));
    EXPECT_EQ(q.money(QStringLiteral("LVDAY")), days("3.5"));
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_P(EntitlementCore, HistoryPeriodsAroundASchemeChange)
{
    calendarYear(2023, "U");
    code("LEA", "ANNU");
    employee("E1", QDate(2015, 6, 10), QDate(), "NEW", QDate(2023, 9, 1), "OLD");
    employee("E2", QDate(2015, 6, 10), QDate(2023, 10, 15), "NEW", QDate(2023, 9, 1), "OLD");
    band("ALLOCATE", "OLD", 7, 7.99, 14);
    band("ALLOCATE", "OLD", 8, 8.99, 16);
    band("ALLOCATE", "NEW", 8, 8.99, 21);
    auto e = engine("202309");
    auto periods = [&](const char* emp) {
        Query q(db(), QStringLiteral("SELECT FROMSTATUS, TOSTATUS, FROMDATE, TODATE, DAYS, SERVICELENGTH, ENTITLEMENT, "
                                     "LV_SCHEME FROM LV_HIST WHERE EMPCODE = :E ORDER BY FROMDATE"));
        q.bind(QStringLiteral("E"), QString::fromLatin1(emp));
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            out << QStringLiteral("%1>%2 %3..%4 %5d n%6 %7 %8")
                       .arg(q.text(QStringLiteral("FROMSTATUS")), q.text(QStringLiteral("TOSTATUS")),
                            q.date(QStringLiteral("FROMDATE")).toString(Qt::ISODate),
                            q.date(QStringLiteral("TODATE")).toString(Qt::ISODate))
                       .arg(q.integer(QStringLiteral("DAYS")))
                       .arg(q.integer(QStringLiteral("SERVICELENGTH")))
                       .arg(q.dbl(QStringLiteral("ENTITLEMENT")))
                       .arg(q.text(QStringLiteral("LV_SCHEME")));
        }
        return out;
    };
    // (181 x 14 + 62 x 16 + 122 x 21) / 365 = 16.68 days
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(e->EntitlementFromLeaveHistory(QStringLiteral("E1"), QStringLiteral("OLD"), QStringLiteral("NEW"),
                                                 QDate(2023, 9, 1)),
                  days("17"));
        EXPECT_EQ(periods("E1"), (QStringList{
                                     QStringLiteral("STARTPERIOD>ANNIVERSARY 2023-01-01..2023-06-30 181d n7 14 OLD"),
                                     QStringLiteral("ANNIVERSARY>EFFDATE 2023-07-01..2023-08-31 62d n8 16 OLD"),
                                     QStringLiteral("EFFDATE>ENDPERIOD 2023-09-01..2023-12-31 122d n8 21 NEW")}));
    }
    // A termination cuts the last period; the days still make the year.
    EXPECT_EQ(e->EntitlementFromLeaveHistory(QStringLiteral("E2"), QStringLiteral("OLD"), QStringLiteral("NEW"),
                                             QDate(2023, 9, 1)),
              days("17"));
    EXPECT_EQ(periods("E2"), (QStringList{
                                 QStringLiteral("STARTPERIOD>ANNIVERSARY 2023-01-01..2023-06-30 181d n7 14 OLD"),
                                 QStringLiteral("ANNIVERSARY>EFFDATE 2023-07-01..2023-08-31 62d n8 16 OLD"),
                                 QStringLiteral("EFFDATE>TERMINATE 2023-09-01..2023-10-15 45d n8 21 NEW"),
                                 QStringLiteral("TERMINATE>ENDPERIOD 2023-10-16..2023-12-31 77d n8 21 NEW")}));
    EXPECT_TRUE(prompt.texts().isEmpty());

    // A band that does not start at the service length gives nothing.
    Query::run(db(), QStringLiteral("DELETE FROM ALLOCATE WHERE CODE = 'NEW'"));
    EXPECT_EQ(e->EntitlementFromLeaveHistory(QStringLiteral("E1"), QStringLiteral("OLD"), QStringLiteral("NEW"),
                                             QDate(2023, 9, 1)),
              days("10"));   // (2534 + 992) / 365 = 9.66
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral(
                                  "Cannot find leave scheme NEW for year from 8.\nTransaction for employee : E1.")});

    employee("OLDHIRE", QDate(1899, 12, 1), QDate(), "NEW", QDate(2023, 9, 1), "OLD");
    prompt.clear();
    EXPECT_EQ(e->EntitlementFromLeaveHistory(QStringLiteral("OLDHIRE"), QStringLiteral("OLD"), QStringLiteral("NEW"),
                                             QDate(2023, 9, 1)),
              Money());
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Invalid hire date ")});
    EXPECT_TRUE(periods("OLDHIRE").isEmpty());
}

TEST_P(EntitlementCore, MonthlySpreadOfTheAnnualBand)
{
    calendarYear(2024);
    code("LEA", "ANNU");
    code("LSC", "S1");
    band("ALLOCATE", "S1", 0, 5, 14);
    employee("MAR20", QDate(2024, 3, 20));
    velto::common::CustomerProfile kruvend({.customerId = QStringLiteral("KRUVEND")});
    auto e = engine("202406", kruvend);
    prepare(*e, "MAR20", "ANNU", "202406");
    EXPECT_DOUBLE_EQ(e->MonthlyEntitlementSpread(QStringLiteral("ENTITLEMENT")), 14.0);
    EXPECT_DOUBLE_EQ(e->MonthlyEntitlementSpread(QString()), 11.08);   // 9.5 months of 14 days
    QStringList spread;
    for (int i = 1; i <= 12; ++i)
        spread << e->state.monthSlots[i].toString();
    // Half a month for a start after the 15th; December takes the rounding.
    EXPECT_EQ(spread.join(QLatin1Char(' ')),
              QStringLiteral("0.00 0.00 0.59 1.17 1.17 1.17 1.17 1.17 1.17 1.17 1.17 1.13"));
    EXPECT_DOUBLE_EQ(e->state.leaveYearMonths, 10.0);
}

TEST_P(EntitlementCore, WhereEntitlementStartsAndEnds)
{
    calendarYear(2024, "M", 50);
    code("LEA", "ANNU");
    employee("HIRE", QDate(2021, 5, 20));
    employee("MOVED", QDate(2021, 5, 20), QDate(), "S2", QDate(2022, 8, 1));
    employee("OLDSCH", QDate(2021, 5, 20), QDate(), "S2", QDate(2022, 8, 1), "S1");
    employee("LEFT", QDate(2021, 5, 20), QDate(2024, 10, 10));
    struct Case {
        const char* emp;
        const char* customerId;
        bool effDate;
        QDate start;
        const char* column;
    };
    const Case cases[] = {
        {"HIRE", "", false, QDate(2021, 5, 20), "HIRED_DATE"},
        {"MOVED", "", false, QDate(2022, 8, 1), "CHANGE_DATE"},
        // With an old scheme the change counts only under "EFFDATE".
        {"OLDSCH", "", false, QDate(2021, 5, 20), "HIRED_DATE"},
        {"OLDSCH", "", true, QDate(2022, 8, 1), "CHANGE_DATE"},
        {"MOVED", "BRELLOXAN", false, QDate(2021, 5, 20), "HIRED_DATE"},
    };
    for (const Case& c : cases) {
        Query::run(db(), QStringLiteral("DELETE FROM CUSTOM"));
        if (c.effDate)
            setting("SERVICE_MTD", "SERVICE_MTD", "EFFDATE");
        velto::common::CustomerProfile customer({.customerId = QString::fromLatin1(c.customerId)});
        auto e = engine("202406", customer);
        prepare(*e, c.emp, "ANNU", "202406");
        EXPECT_EQ(e->GetEntitlementStartDate(), c.start) << c.emp << " " << c.customerId;
        EXPECT_EQ(e->state.startDateColumn, QString::fromLatin1(c.column)) << c.emp << " " << c.customerId;
        EXPECT_EQ(e->state.startDateLabel, QString::fromLatin1(c.column) == QLatin1String("HIRED_DATE")
                                                ? QStringLiteral("Hired Date")
                                                : QStringLiteral("Effective Date"));
    }

    Query::run(db(), QStringLiteral("DELETE FROM CUSTOM"));
    auto e = engine("202406");
    prepare(*e, "LEFT", "ANNU", "202406");
    // Code 50: a termination before the 15th ends with the month before.
    EXPECT_EQ(e->AsOfDate(QStringLiteral("0")), QDate(2024, 9, 30));
    EXPECT_EQ(e->AsOfDate(QStringLiteral("31")), QDate(2024, 10, 10));
    // A start after the 15th counts from the next month.
    EXPECT_EQ(e->CutOffStartDate(QStringLiteral("HIRED_DATE")), QDate(2021, 6, 1));
    prepare(*e, "MOVED", "ANNU", "202406");
    EXPECT_EQ(e->ChangeStartSerial(), serial(2022, 8));
    EXPECT_TRUE(e->state.fixedStartOn);
    EXPECT_EQ(e->GetEntitlementStartDate(), QDate(2022, 8, 1));
}

VELTO_DB_TEST_SUITE(EntitlementCore);

} // namespace
