// The career snapshot in the user's service rows, on both engines.
#include "common/audit/career_snapshot.h"
#include "common/customer_variants.h"
#include "common/records/pay_group_period.h"
#include "employee/tables.h"
#include "map_record.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using common::CareerPeriod;
using common::CareerSnapshot;
using common::ServiceRowValues;

// The zero pay records the status letter asked for, as "employee/period".
class CareerSnapshotEmptyRecords : public common::EmptyPayRecords {
public:
    // Stands in for the real writer: each call is appended as one entry, such as "E1/202406", so a
    // test can check which records were asked for, in what order and how often. No database row is
    // written.
    void write(db::Database&, const QString& empNo, const QString& period) override { written << empNo + '/' + period; }
    QStringList written;
};

// Each test plants career records, runs a CareerSnapshot over them and checks either the
// ServiceRowValues it fills or the EMPSERV row it stores. Pay group M1 is ready in every test;
// other groups have no period unless the test adds one.
class CareerSnapshotTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setup::registerTables();
        employee::registerTables();
        createTables({"PGRP_TRX", "EMP_PROS", "EMPSERV", "EMPLOYMT"});
        // M1 gets the twelve months 202401 to 202412. The end is one month on, less a day, so June
        // runs from 1 to 30 June and February ends on the 29th, with the 15th as mid date.
        for (int m = 1; m <= 12; ++m) {
            const QDate start(2024, m, 1);
            addPeriod("M1", start, start.addDays(14), start.addMonths(1).addDays(-1));
        }
    }
    // The PERIOD key is taken from the start date, so a start of 1 May 2024 gives "202405". A null
    // mid date is stored as it comes.
    void addPeriod(const char* group, QDate start, QDate mid, QDate end)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, MID_DATE, END_DATE) VALUES (:G, :P, :S, :M, :E)"),
                       {{QStringLiteral("G"), QLatin1String(group)}, {QStringLiteral("P"), start.toString(QStringLiteral("yyyyMM"))},
                        {QStringLiteral("S"), start}, {QStringLiteral("M"), mid}, {QStringLiteral("E"), end}});
    }
    // Amounts are in cents, and so is the percentage: 5000 means 50.00 percent. The defaults let a
    // test that is only about record choice give just employee, ID, date and cost centre.
    struct Career {
        const char* emp;
        int id;
        QDate paid;
        const char* costCentre;
        const char* department = "D1";
        qint64 oldCents = 0, incCents = 0, newCents = 0;
        qint64 percentCents = 0;
    };
    // The progression date is set ten days before the pay date, so a test can tell which of the
    // two landed in which service column. An invalid pay date leaves both blank. CODE is built
    // from the ID (ID 1 gives "K1"), which shows later which record a value came from.
    void career(const Career& c)
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, ID, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, COST_CENTRE, DEPARTMENT, "
                                      "CATEGORY, OLD_SALARY, INCREMENT_AMT, NEW_SALARY, PERCENT, JOBGRADE, JOBLEVEL, CODE) "
                                      "VALUES (:E, :I, :P, :G, :C, :D, 'CAT', :O, :N, :W, :R, 'JG', 'JL9', :K)"),
                       {{QStringLiteral("E"), QLatin1String(c.emp)}, {QStringLiteral("I"), c.id}, {QStringLiteral("P"), c.paid},
                        {QStringLiteral("G"), c.paid.isValid() ? c.paid.addDays(-10) : QDate()},
                        {QStringLiteral("C"), QLatin1String(c.costCentre)}, {QStringLiteral("D"), QLatin1String(c.department)},
                        {QStringLiteral("O"), Money::fromCents(c.oldCents)}, {QStringLiteral("N"), Money::fromCents(c.incCents)},
                        {QStringLiteral("W"), Money::fromCents(c.newCents)}, {QStringLiteral("R"), Money::fromCents(c.percentCents)},
                        {QStringLiteral("K"), QStringLiteral("K%1").arg(c.id)}});
    }
    // FUND_INITIAL carries the number of months used for the gross wage, as text. The birth date
    // falls on the cut-off day 15 and the hire date after it, which matters for the month counts
    // expected below.
    static MapRecord employee(const char* no, const char* group = "M1", const char* fundInitial = "")
    {
        return MapRecord{{QStringLiteral("EMP_NO"), QLatin1String(no)},
                         {QStringLiteral("PAY_GROUP"), QLatin1String(group)},
                         {QStringLiteral("FUND_INITIAL"), QLatin1String(fundInitial)},
                         {QStringLiteral("DOB"), QDate(1990, 3, 15)},
                         {QStringLiteral("HIRED_DATE"), QDate(2020, 1, 20)}};
    }
    // Describes the period for user U1, end cycle "E" and cut-off day 15. The customer id affects
    // only the flag that picks the latest career record instead of the one in force; with the
    // default blank id, the tests expect the period-end rule.
    static CareerPeriod at(const char* period = "202406", const char* customer = "")
    {
        common::CustomerProfile profile({.customerId = QLatin1String(customer)});
        return CareerPeriod{QStringLiteral("U1"), QLatin1String(period), QStringLiteral("E"),
                            common::Variants::of(profile).careerFromLatestRecord, 15};
    }
    static QString text(const ServiceRowValues& row, const char* col) { return row.value(QLatin1String(col)).asString(); }
    // Handed to each snapshot and read by the tests afterwards. Entries pile up over several
    // calls, so a test that loops over cases has to clear the list itself.
    CareerSnapshotEmptyRecords emptyRecords_;
};

TEST_P(CareerSnapshotTest, LoginPicksTheRecordInForceAtThePeriodEnd)
{
    struct Case {
        const char* name;
        QList<Career> records;
        const char* expectCostCentre;   // "" = nothing applied
    };
    const QDate end(2024, 6, 30);
    // In the tie case the date decides before the ID: records 4 and 5 both fall on 30 June and
    // beat record 3 of May, although 3 is the lowest ID; between the two, 4 wins. The blank-date
    // case shows that such a record applies when nothing dated is in force. The last case has
    // neighbours on both sides of E1, so a search that runs past the employee's own records would
    // be noticed.
    const QList<Case> cases{
        {"record after the end is skipped", {{"E1", 1, QDate(2024, 1, 1), "JAN"}, {"E1", 2, end.addDays(1), "JUL"}}, "JAN"},
        {"same date as the end: lower ID", {{"E1", 4, end, "LOW"}, {"E1", 5, end, "HIGH"}, {"E1", 3, QDate(2024, 5, 1), "MAY"}}, "LOW"},
        {"latest before the end wins", {{"E1", 1, QDate(2023, 1, 1), "OLD"}, {"E1", 2, QDate(2024, 6, 29), "NEW"}}, "NEW"},
        {"blank date counts as day zero", {{"E1", 1, QDate(), "BLANK"}, {"E1", 2, end.addDays(5), "LATE"}}, "BLANK"},
        {"only later records: nothing", {{"E1", 1, end.addDays(1), "JUL"}}, ""},
        {"other employees' records are not walked into", {{"E0", 1, QDate(2024, 1, 1), "E0"}, {"E2", 2, QDate(2024, 1, 1), "E2"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records of the case before would otherwise still compete for the period end.
        db::Query::run(db(), QStringLiteral("DELETE FROM EMP_PROS"));
        for (const Career& r : c.records) career(r);
        // A new snapshot for each case, because a snapshot keeps period dates from one call to the
        // next.
        CareerSnapshot snapshot(db(), emptyRecords_);
        ServiceRowValues row;
        snapshot.RefreshServiceRowCareer(employee("E1"), at(), row);
        EXPECT_EQ(text(row, "COST_CENTRE"), QLatin1String(c.expectCostCentre));
        // An empty expected text means that no record applied. The row must then have no keys at
        // all, which is stricter than a blank cost centre.
        if (*c.expectCostCentre) {
            EXPECT_EQ(text(row, "CATEGORY"), QStringLiteral("CAT"));
            EXPECT_EQ(text(row, "JOB_GRADE"), QStringLiteral("JG"));
            EXPECT_EQ(text(row, "JOBLEVEL"), QStringLiteral("JL9"));
        } else {
            EXPECT_TRUE(row.isEmpty());
        }
    }
}

TEST_P(CareerSnapshotTest, SalariesDatesAndGrossWageOfTheAppliedRecord)
{
    // Old salary 3000.00 plus 250.50 gives 3250.50, at 50 percent.
    career({"E1", 1, QDate(2024, 3, 1), "CC", "D1", 300000, 25050, 325050, 5000});
    CareerSnapshot snapshot(db(), emptyRecords_);
    // A blank or "0" month count falls back to 12: 3250.50 x 12 x 50% = 19503.00. With "13" the
    // result is 21128.25 and with "1" it is 1625.25.
    struct Case {
        const char* fundInitial;
        qint64 grossCents;
    };
    // 3250.50 x months x 50 / 100
    for (const Case& c : {Case{"", 1950300}, Case{"0", 1950300}, Case{"13", 2112825}, Case{"1", 162525}}) {
        SCOPED_TRACE(c.fundInitial);
        ServiceRowValues row;
        snapshot.RefreshServiceRowCareer(employee("E1", "M1", c.fundInitial), at(), row);
        EXPECT_EQ(row.value(QStringLiteral("OLD_SALARY")).asMoney(), Money::fromCents(300000));
        EXPECT_EQ(row.value(QStringLiteral("INCREMENT_SALARY")).asMoney(), Money::fromCents(25050));
        EXPECT_EQ(row.value(QStringLiteral("NEW_SALARY")).asMoney(), Money::fromCents(325050));
        EXPECT_EQ(row.value(QStringLiteral("GROSS_WAGE")).asMoney(), Money::fromCents(c.grossCents));
        // The payment date comes from PAY_EFFECTIVE_DATE and the effective date from
        // PROGRESSION_DATE, ten days earlier: 1 March 2024 gives 20 February, as that year has a
        // 29 February.
        EXPECT_EQ(row.value(QStringLiteral("PAYMENT_DATE")).asDate(), QDate(2024, 3, 1));
        EXPECT_EQ(row.value(QStringLiteral("EFFECTIVE_DATE")).asDate(), QDate(2024, 2, 20));
    }
}

TEST(CareerGrossWage, ExactToTheCent)
{
    // Raw values have four decimals, so 12345678 is 1234.5678 and a percentage of 1000000 is 100.
    // The expected result is in whole cents.
    struct Case {
        qint64 salaryRaw;
        const char* months;
        qint64 percentRaw;
        qint64 cents;
    };
    // Rounding may happen only once, at the end. Rounding 0.125 to 0.13 before multiplying by 2
    // would give 0.26 instead of 0.25, and 0.005 rounded first would give 0.06 instead of 0.03.
    // The " 2 " case shows that blanks around the month count are accepted.
    const Case cases[] = {
        {12345678, "", 333333, 493827},       // 1234.5678 x 12 x 33.3333% = 4938.266...
        {10000000, "12", 1000000, 1200000},   // 1000.00 x 12 x 100%
        {50, "12", 500000, 3},                // 0.005 x 12 x 50% = 0.03
        {-10000000, "1", 10000, -1000},       // negative keeps its sign
        {1250, " 2 ", 1000000, 25},           // 0.125 x 2 = 0.25
        {1250, "1", 1000000, 13},             // 0.125 -> 0.13, half away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(common::CareerGrossWage(Money::fromRaw(c.salaryRaw), QLatin1String(c.months), Money::fromRaw(c.percentRaw)),
                  Money::fromCents(c.cents));
    }
}

TEST_P(CareerSnapshotTest, CustomerCopiesTheLatestRecordAndNamesEmptyCodes)
{
    career({"E1", 1, QDate(2024, 1, 1), "EARLY", "D1", 0, 0, 100000});
    // Dated long after June 2024, so the period-end rule would pass over it and take record 1. Its
    // blank codes and different salary show that it was the one copied.
    career({"E1", 2, QDate(2030, 1, 1), "", "", 0, 0, 200000});
    CareerSnapshot snapshot(db(), emptyRecords_);
    ServiceRowValues row;
    snapshot.RefreshServiceRowCareer(employee("E1"), at("202406", "HOLVANE_DRIMSEK"), row);
    // A blank code in the copied record becomes the text "NONE", not an empty value.
    EXPECT_EQ(text(row, "COST_CENTRE"), QStringLiteral("NONE"));
    EXPECT_EQ(text(row, "DEPARTMENT"), QStringLiteral("NONE"));
    EXPECT_EQ(row.value(QStringLiteral("NEW_SALARY")).asMoney(), Money::fromCents(200000));
    // The latest-copy names no job fields.
    EXPECT_FALSE(row.contains(QStringLiteral("JOBLEVEL")));

    ServiceRowValues none;
    // An employee without career records adds nothing, so the "NONE" text appears only where there
    // is a record to copy.
    snapshot.CopyLatestCareer(QStringLiteral("NOBODY"), none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_P(CareerSnapshotTest, EmploymentRowThenCareerJobLevel)
{
    // The employment row has its own JOBLEVEL, 'EMPL', unlike the 'JL9' of the career record.
    // Employment values must go into the row first and career values second, or the wrong level
    // would be left standing.
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO, JOBLEVEL, UNIT, SERVICE_GRADE, SHIFT_WORKER, EXPIRY_DATE) "
                                        "VALUES ('E1', 'EMPL', 'U7', 'SG', 'Y', :X)"),
                   {{QStringLiteral("X"), QDate(2026, 12, 31)}});
    career({"E1", 1, QDate(2024, 1, 1), "CC"});
    CareerSnapshot snapshot(db(), emptyRecords_);
    ServiceRowValues row;
    snapshot.RefreshServiceRowCareer(employee("E1"), at(), row);
    EXPECT_EQ(text(row, "UNIT"), QStringLiteral("U7"));
    EXPECT_EQ(text(row, "SERVICE_GRADE"), QStringLiteral("SG"));
    EXPECT_EQ(row.value(QStringLiteral("EXPIRY_DATE")).asDate(), QDate(2026, 12, 31));
    EXPECT_EQ(text(row, "JOBLEVEL"), QStringLiteral("JL9"));   // the career record overrides
}

TEST_P(CareerSnapshotTest, OlderServiceTableGetsOnlyItsColumns)
{
    db().dropTable(QStringLiteral("EMPSERV"));
    // A narrow EMPSERV with five columns replaces the full one, and its DEPARTMENT holds only 8
    // characters. The snapshot has to fit its values to the columns that the table really has.
    db().createTable(db::TableDef(QStringLiteral("EMPSERV"),
                                  {{"EMP_NO", 'C', 12}, {"USERID", 'C', 12}, {"COST_CENTRE", 'C', 20}, {"DEPARTMENT", 'C', 8},
                                   {"NEW_SALARY", '$'}},
                                  {}));
    // The table has changed under the connection, so cached statements must go before EMPSERV is
    // used again.
    db().clearStatementCache();
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO, JOBLEVEL) VALUES ('E1', 'EMPL')"));
    // "DEPARTMENT12" has 12 characters and must come out as the first 8, "DEPARTME".
    career({"E1", 1, QDate(2024, 1, 1), "CC", "DEPARTMENT12", 0, 0, 100000});
    CareerSnapshot snapshot(db(), emptyRecords_);
    ServiceRowValues row;
    snapshot.RefreshServiceRowCareer(employee("E1"), at(), row);
    QStringList cols = row.keys();
    cols.sort();
    // The employment row's JOBLEVEL and the record's category, grade and dates have no column here
    // and must be left out. The keys are sorted first, so the check does not depend on the order
    // in which they were filled.
    EXPECT_EQ(cols, (QStringList{"COST_CENTRE", "DEPARTMENT", "NEW_SALARY"}));
    // Cut to the service column's width, as it is stored.
    EXPECT_EQ(text(row, "DEPARTMENT"), QStringLiteral("DEPARTME"));
    common::ServiceRowWriter writer(db());
    // The refresh does not supply the key columns, as the list above shows, so they are added
    // before the row is posted.
    row.insert(QStringLiteral("EMP_NO"), QStringLiteral("E1"));
    row.insert(QStringLiteral("USERID"), QStringLiteral("U1"));
    writer.post(0, row);
    // The stored text equals the value held in the row, so comparing the two later finds no false
    // difference.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT DEPARTMENT FROM EMPSERV WHERE EMP_NO = 'E1'")).asString(),
              QStringLiteral("DEPARTME"));
}

TEST_P(CareerSnapshotTest, LastIncrementAndOriginalHireMonthsWhenPresent)
{
    // These columns are optional in EMPSERV: the test adds them because the snapshot fills them
    // only where they exist. ORI_HD_YR is a money column, as it holds years with two decimals.
    for (const char* c : {"LAST_SALARY", "LAST_INCREMENT", "ORI_HD_YR"})
        db().addColumn(QStringLiteral("EMPSERV"), db::ColumnDef(QLatin1String(c), '$'));
    db().addColumn(QStringLiteral("EMPSERV"), db::ColumnDef(QStringLiteral("CODE"), 'C', 20));
    db().addColumn(QStringLiteral("EMPSERV"), db::ColumnDef(QStringLiteral("ORI_HD_MTH"), 'I'));
    db().clearStatementCache();
    // Record 1 is the last one with an increment up to the end of June. Records 2 and 3 have none,
    // and record 4 is dated after the period.
    career({"E1", 1, QDate(2023, 1, 1), "A", "D1", 100000, 10000, 110000});
    career({"E1", 2, QDate(2024, 2, 1), "B", "D1", 110000, 0, 110000});     // a transfer, no increment
    career({"E1", 3, QDate(2024, 3, 1), "C", "D1", 110000, 0, 110000});
    career({"E1", 4, QDate(2024, 8, 1), "D", "D1", 110000, 5000, 115000});  // after the period
    CareerSnapshot snapshot(db(), emptyRecords_);
    ServiceRowValues row;
    MapRecord emp = employee("E1");
    emp.set(QStringLiteral("ORIGINAL_HIRED_DATE"), QDate(2019, 6, 20));
    snapshot.RefreshServiceRowCareer(emp, at(), row);
    // Two records feed one row: the cost centre comes from record 3, the one in force, while code,
    // last salary, last increment and payment date come from record 1, the last raise.
    EXPECT_EQ(text(row, "COST_CENTRE"), QStringLiteral("C"));
    EXPECT_EQ(text(row, "CODE"), QStringLiteral("K1"));
    EXPECT_EQ(row.value(QStringLiteral("LAST_SALARY")).asMoney(), Money::fromCents(100000));
    EXPECT_EQ(row.value(QStringLiteral("LAST_INCREMENT")).asMoney(), Money::fromCents(10000));
    EXPECT_EQ(row.value(QStringLiteral("PAYMENT_DATE")).asDate(), QDate(2023, 1, 1));
    // June 2019 to June 2024 is 60 months; hired after the cut-off day 15,
    // so the hire month does not count.
    EXPECT_EQ(row.value(QStringLiteral("ORI_HD_MTH")).asInt(), 60);
    // 60 months / 12 = 5.00 years.
    EXPECT_EQ(row.value(QStringLiteral("ORI_HD_YR")).asMoney(), Money::fromCents(500));

    // Without an original hire date the hire date counts (20 January 2020
    // to June 2024: 53 months, not the hire month).
    ServiceRowValues row2;
    snapshot.RefreshServiceRowCareer(employee("E1"), at(), row2);
    EXPECT_EQ(row2.value(QStringLiteral("ORI_HD_MTH")).asInt(), 53);
    // 53 / 12 = 4.4166..., rounded to 4.42.
    EXPECT_EQ(row2.value(QStringLiteral("ORI_HD_YR")).asMoney(), Money::fromCents(442));
}

TEST_P(CareerSnapshotTest, MissingPeriodKeepsTheDatesOfTheLastOneFound)
{
    // M2 has only May, and no mid date. The records are dated 20 May and 20 June, so the one
    // chosen tells which period end was used: 31 May gives MAY, 30 June would give JUNE.
    addPeriod("M2", QDate(2024, 5, 1), QDate(), QDate(2024, 5, 31));
    career({"E1", 1, QDate(2024, 5, 20), "MAY"});
    career({"E1", 2, QDate(2024, 6, 20), "JUNE"});
    CareerSnapshot snapshot(db(), emptyRecords_);
    CareerPeriod may = at("202405");
    ServiceRowValues first, second;
    // M2 has May: the end is 31 May. NOGROUP has no row: it keeps 31 May.
    snapshot.RefreshServiceRowCareer(employee("E1", "M2"), may, first);
    // This has to be the same snapshot, called after May. The kept dates live in the object, so a
    // new one would have no 31 May to fall back on.
    snapshot.RefreshServiceRowCareer(employee("E1", "NOGROUP"), at("202406"), second);
    EXPECT_EQ(text(first, "COST_CENTRE"), QStringLiteral("MAY"));
    EXPECT_EQ(text(second, "COST_CENTRE"), QStringLiteral("MAY"));
}

TEST_P(CareerSnapshotTest, ApplyCareerProgressionWritesTheUsersRow)
{
    db().addColumn(QStringLiteral("EMPSERV"), db::ColumnDef(QStringLiteral("LAST_SALARY"), '$'));
    db().addColumn(QStringLiteral("EMPSERV"), db::ColumnDef(QStringLiteral("LAST_INCREMENT"), '$'));
    db().clearStatementCache();
    // E1 has a row for each of two users. Only that of U1 may change; the row of U2 is there to
    // show an update that reaches too far.
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, SECTION) VALUES ('E1', 'U1', 'KEEP')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE) VALUES ('E1', 'U2', 'OTHER')"));
    // Both records have the same salaries and differ only in the date, 1 June against 1 May, so
    // the last-salary amounts depend on nothing but the comparison with the period start.
    career({"E1", 1, QDate(2024, 6, 1), "NEWCC", "D1", 200000, 20000, 220000, 1000});
    career({"E1", 2, QDate(2024, 5, 1), "OLDCC", "D1", 200000, 20000, 220000, 1000});
    CareerSnapshot snapshot(db(), emptyRecords_);
    ui::ScriptedPrompt prompt;
    struct Case {
        const char* name;
        int id;
        const char* group;
        qint64 lastSalary, lastIncrement;
        const char* notice;
    };
    // June's period starts 1 June: a raise paid from 1 May is already the
    // last salary; one paid from 1 June is not yet.
    const Case cases[] = {
        {"paid before the period", 2, "M1", 220000, 0, nullptr},
        {"paid from the period's start", 1, "M1", 200000, 20000, nullptr},
        {"no period row", 1, "NOPE", 200000, 20000, "Unable to locate paygroup : NOPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Here the caller picks the career record and passes the open query standing on it; the
        // method does not search by date.
        db::Query rec(db(), QStringLiteral("SELECT * FROM EMP_PROS WHERE ID = :I"));
        rec.bind(QStringLiteral("I"), c.id);
        rec.open();
        MapRecord emp = employee("E1", c.group, "6");
        snapshot.ApplyCareerProgression(emp, rec, at(), prompt);
        db::Query row(db(), QStringLiteral("SELECT * FROM EMPSERV WHERE EMP_NO = 'E1' AND USERID = 'U1'"));
        row.open();
        EXPECT_EQ(row.text(QStringLiteral("SECTION")), QString());   // career's blank section written
        EXPECT_EQ(row.money(QStringLiteral("NEW_SALARY")), Money::fromCents(220000));
        EXPECT_EQ(row.money(QStringLiteral("GROSS_WAGE")), Money::fromCents(132000));   // 2200 x 6 x 10%
        // March 1990 to June 2024 is 411 months. The birth day 15 is not after the cut-off day, so
        // the birth month counts too: 412 / 12 = 34.33.
        EXPECT_EQ(row.money(QStringLiteral("AGE")), Money::fromCents(3433));           // 412 months
        EXPECT_EQ(row.money(QStringLiteral("LAST_SALARY")), Money::fromCents(c.lastSalary));
        EXPECT_EQ(row.money(QStringLiteral("LAST_INCREMENT")), Money::fromCents(c.lastIncrement));
        EXPECT_FALSE(row.text(QStringLiteral("EMP_STATUS")).isEmpty());
        EXPECT_EQ(prompt.wasShown(QStringLiteral("Unable to locate paygroup : NOPE")), c.notice != nullptr);
    }
    // Three runs must update the existing row and add none.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMPSERV")).asInt(), 2);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COST_CENTRE FROM EMPSERV WHERE USERID = 'U2'")).asString(),
              QStringLiteral("OTHER"));
}

TEST_P(CareerSnapshotTest, AStatusThatAsksForZeroPayRecordsGetsThemWritten)
{
    career({"E1", 1, QDate(2024, 5, 6), "MAYCC"});
    // The user's row has to be there already, as the status is read back from it.
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1')"));
    CareerSnapshot snapshot(db(), emptyRecords_);
    ui::ScriptedPrompt prompt;
    struct Case {
        const char* name;
        QDate terminated, lastPaid;
        const char* status;
        QStringList written;
    };
    const Case cases[] = {
        // Hired, gone and last paid in May: "S" for June, with June's records.
        {"previous period's leaver", QDate(2024, 5, 24), QDate(2024, 5, 31), "S", {"E1/202406"}},
        {"still employed", QDate(), QDate(), "E", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyRecords_.written.clear();
        MapRecord emp = employee("E1");
        // The leaver is hired on 6 May and gone by 24 May, so the whole employment lies in the
        // period before June. The other case has invalid dates, which stand for no termination and
        // no last payment.
        emp.set(QStringLiteral("HIRED_DATE"), c.terminated.isValid() ? QDate(2024, 5, 6) : QDate(2020, 1, 20));
        emp.set(QStringLiteral("TERMINATION_DATE"), c.terminated);
        emp.set(QStringLiteral("LAST_PAYMENT_DATE"), c.lastPaid);
        db::Query rec(db(), QStringLiteral("SELECT * FROM EMP_PROS WHERE ID = 1"));
        rec.open();
        snapshot.ApplyCareerProgression(emp, rec, at("202406"), prompt);
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT EMP_STATUS FROM EMPSERV WHERE EMP_NO = 'E1' AND USERID = 'U1'"))
                      .asString(),
                  QLatin1String(c.status));
        // Comparing the whole list also catches a second write, a wrong period, or any write for
        // the employee who stays.
        EXPECT_EQ(emptyRecords_.written, c.written);
    }
}

// The TEST_P bodies above run only once the suite is instantiated. CareerGrossWage is a plain TEST
// and needs no database.
VELTO_DB_TEST_SUITE(CareerSnapshotTest);

} // namespace
} // namespace velto::test
