/*
 * Tests how a payroll run loads one employee: the run window, pay rates, calendar and career rows,
 * leave days, levy parameters and termination status. Each test writes rows into a database seeded
 * with a 2026 company, then calls computation(), which reloads the run setup, builds an
 * EmployeePay on it and places it on an employee. The loading functions run on that object, and
 * the tests compare its fields, the collected log lines or the prompt's texts with figures written
 * out by hand. Rows and company parameters therefore have to be in place before computation() or
 * the load that reads them. Where SQLite and PostgreSQL differ, the test asks db().engine() and
 * adjusts its data or expectations.
 */
#include "payengine/employee_loading.h"

#include "pay_company.h"
#include "support/db_fixture.h"

#include "payengine/run_rules.h"
#include "payengine/run_setup.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

#include <optional>

using namespace velto;
using namespace velto::payrun;
using velto::test::m;

namespace {


// Keeps the log messages in the order they arrive, so a test can check a message by its position
// and also that nothing was logged.
class LogList : public payrules::PayLog {
public:
    void logMessage(const QString& message) override { lines << message; }
    QStringList lines;
};

// The setup and the log are members, not locals of computation(), because the pay it returns goes
// on using the log through a plain pointer. A pay must not outlive its fixture.
class EmployeeLoadingTest : public test::DbTest {
protected:
    // The base SetUp comes first, since the company is written through db(). Employees E1 to E3,
    // used by the tests, come from the standard employees added here.
    void SetUp() override
    {
        test::DbTest::SetUp();
        co = std::make_unique<test::PayCompany>(db(), 2026);
        co->addStandardEmployees(4);
    }

    // A computation object of the run, standing on the employee; customerId:
    // the run's customer code, set before the pay is made.
    std::unique_ptr<EmployeePay> computation(const QString& period, const QString& runCode, const QString& emp,
                                             const std::optional<QString>& customerId = std::nullopt)
    {
        // Every call loads the setup afresh and overwrites the member, so a test that calls
        // computation() again works with the database as it is then, not as it was for the
        // previous pay.
        setup = loadRunSetup(db(), period, runCode);
        if (customerId)
            setup.customer = common::CustomerProfile({.customerId = *customerId});
        auto pay = std::make_unique<EmployeePay>(db(), setup);
        pay->logSink = &log;
        // Key and window are written through load() and read back as pay->key and pay->window; the
        // tests rely on both showing the same data.
        pay->load().key.Period = period;
        pay->load().key.RunCode = runCode;
        // The session year is set apart from the period, so a test can change one without the
        // other, as the daily hours and levy tests do.
        pay->sessionYear = QStringLiteral("2026");
        stand(*pay, emp);
        return pay;
    }
    // Sets the employee's row and code together. The two have to agree: a load that finds a row of
    // one employee under the code of another logs a 9000 line. The row is read here once, so later
    // changes to EMPLOYEE are not seen until the next call.
    void stand(EmployeePay& pay, const QString& emp)
    {
        db::Query q(db(), QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO=:E"));
        q.bind(QStringLiteral("E"), emp);
        q.open();
        pay.employeeRow = SetupRow::fromRecord(q, q.columnNames());
        pay.load().key.EmpCode = emp;
    }
    // Adds one no-pay row for E1 in cycle E. Table and column names cannot be bound as parameters,
    // so they go into the SQL text, while period, type and rate are bound.
    void addNoPayRow(const char* table, const char* typeColumn, const char* type, const char* period, const char* rate)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO %1 (PERIOD, CYCLE, EMPCODE, %2, RATE) VALUES (:P, 'E', 'E1', :T, :R)")
                                 .arg(QLatin1String(table), QLatin1String(typeColumn)),
                       {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("T"), QString::fromLatin1(type)},
                        {QStringLiteral("R"), m(rate)}});
    }

    std::unique_ptr<test::PayCompany> co;
    // Replaced by each computation() call; the latest pay was built on it.
    RunSetup setup;
    LogList log;
};

TEST_P(EmployeeLoadingTest, ContextOfAMonthlyEmployee)
{
    auto pay = computation(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("E1"));
    EmployeeRows rows(db());
    LoadEmployeeContext(*pay, rows);
    // For a monthly employee the window is the whole month with the 15th as its middle.
    EXPECT_EQ(pay->window.RunStartDate, QDate(2026, 4, 1));
    EXPECT_EQ(pay->window.RunMidDate, QDate(2026, 4, 15));
    EXPECT_EQ(pay->window.RunEndDate, QDate(2026, 4, 30));
    // These agree with the Mondays to Fridays of April 2026: 11 from the 1st to the 15th and 11
    // from the 16th to the 30th.
    EXPECT_EQ(pay->window.FirstHalfWorkDays, m("11"));
    EXPECT_EQ(pay->window.SecondHalfWorkDays, m("11"));
    EXPECT_EQ(pay->window.PayGroupWorkDays, m("22"));   // March 2026
    EXPECT_EQ(pay->career.MonthSalary, m("3000"));
    // 115.38 is 3000 / 26 to the cent, and 17.31 is 36000 / 2080. The hourly rate is not the daily
    // rate over 8 hours, which would be 14.42, so the two need separate checks.
    EXPECT_EQ(pay->rates.DailyRate, m("115.38"));
    EXPECT_EQ(pay->rates.HourlyRate, m("17.31"));
    EXPECT_EQ(pay->employee.DailyHours, m("8"));
    EXPECT_TRUE(pay->employee.IsMonthlyRated);
    EXPECT_FALSE(pay->employee.IsDailyRated);
    EXPECT_EQ(pay->key.PreviousPeriod, QStringLiteral("202603"));
    EXPECT_EQ(pay->key.PeriodYear, 2026);
    EXPECT_EQ(pay->key.PeriodMonth, 4);
    EXPECT_EQ(pay->cpf.FundClass, QStringLiteral("CLASS1"));
    // Weeks are counted only for a weekly pay type; the next test expects 4 for the same period.
    EXPECT_EQ(pay->window.WeeksInPeriod, 0);
    // The first load records its period here, and later loads on the same pay are held to it.
    EXPECT_EQ(pay->key.FirstEmployeePeriod, QStringLiteral("202604"));
    // A complete setup must load without a single notice. On failure the lines are printed, joined
    // by a bar.
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('|')).toStdString();
}

TEST_P(EmployeeLoadingTest, WeeklyPayTypeTakesItsWeekOfTheWeeklyGroup)
{
    // The pay type is changed before computation(), because the pay keeps the EMPLOYEE row read
    // there. The PPARA_DR row that supplies the 7.5 hours is keyed D1, the pay type without its
    // final W.
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET PAY_TYPE='D1W' WHERE EMP_NO='E2'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PPARA_DR (YEAR, DAY_DESC, DAILY_HOUR) VALUES ('2026', 'D1', 7.5)"));
    auto pay = computation(QStringLiteral("202604"), QStringLiteral("3"), QStringLiteral("E2"));
    EmployeeRows rows(db());
    LoadEmployeeContext(*pay, rows);
    EXPECT_EQ(pay->window.WeeksInPeriod, 4);
    // Run code 3 picks the third week: 1 April plus 14 days is the 15th, and seven days end on the
    // 21st. A week has no half of its own, so its middle date equals its end date; the row
    // inserted below binds one value to both in the same way.
    EXPECT_EQ(pay->window.RunStartDate, QDate(2026, 4, 15));
    EXPECT_EQ(pay->window.RunEndDate, QDate(2026, 4, 21));
    EXPECT_EQ(pay->window.RunMidDate, QDate(2026, 4, 21));
    EXPECT_EQ(pay->employee.DailyHours, m("7.5"));
    EXPECT_TRUE(pay->employee.IsDailyRated);

    // A fifth week in the period, and a week the group lacks.
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                        "VALUES ('WEEKLY', 2026, '202605', 5, :S, :E, :E)"),
                   {{QStringLiteral("S"), QDate(2026, 5, 29)}, {QStringLiteral("E"), QDate(2026, 5, 31)}});
    // Week 2 goes and the run then asks for exactly that week. The week count must still come out
    // as 5, so it cannot be the number of rows left over from a full set of five.
    db::Query::run(db(), QStringLiteral("DELETE FROM PGRP_TRX WHERE PAY_GROUP='WEEKLY' AND PERIOD='202605' AND TOTAL=2"));
    pay = computation(QStringLiteral("202605"), QStringLiteral("2"), QStringLiteral("E2"));
    // The same rows object serves both loads, although the pay and the PGRP_TRX rows have changed
    // in between.
    LoadEmployeeContext(*pay, rows);
    EXPECT_EQ(pay->window.WeeksInPeriod, 5);
    EXPECT_FALSE(pay->window.RunStartDate.isValid());
    // Without the week the window has no start; the day counts then say the
    // calendar is missing.
    ASSERT_FALSE(log.lines.isEmpty());
    // Only the first line is compared, as the notices of the day counts follow it. The 2 at its
    // end is the run code, that is, the week asked for.
    EXPECT_EQ(log.lines.first(), QStringLiteral("ERROR C1000. Undefined [WEEKLY] Pay Group : 2"));
}

TEST_P(EmployeeLoadingTest, NoPayRatesOfThePreviousPeriodCarryIntoMonthRuns)
{
    // The first three rows are the ones to be found, one in each table. The last two differ from
    // them only in type or in period, so a lookup that ignored either condition could pick up
    // 99.00 or 120.00.
    addNoPayRow("P_DTRXND", "NPL_DAY_TYPE", "NPL Day-C", "202603", "136.36");
    addNoPayRow("P_DTRXNH", "NPL_HOUR_TYPE", "NPL Hr-C", "202603", "17.05");
    addNoPayRow("P_DTRXAS", "ABSENT_TYPE", "Absent-C", "202603", "140.00");
    addNoPayRow("P_DTRXAS", "ABSENT_TYPE", "Absent-N", "202603", "99.00");    // another type
    addNoPayRow("P_DTRXND", "NPL_DAY_TYPE", "NPL Day-C", "202602", "120.00"); // another period
    EmployeeRows rows(db());
    struct Case {
        const char* runCode;
        const char* customer;
        const char* day;
        const char* hour;
        const char* absent;
    };
    // Only the first case carries the rates over. Run S gets none, and neither does run E for
    // customer L_NPL, though the rows in the database are the same for all three.
    for (const Case& c : {Case{"E", "", "136.36", "17.05", "140.00"}, Case{"S", "", "0", "0", "0"},
                          Case{"E", "L_NPL", "0", "0", "0"}}) {
        SCOPED_TRACE(std::string(c.runCode) + c.customer);
        auto pay = computation(QStringLiteral("202604"), QString::fromLatin1(c.runCode), QStringLiteral("E1"),
                               QString::fromLatin1(c.customer));
        LoadEmployeeContext(*pay, rows);
        EXPECT_EQ(pay->npl.PrevNplDayRate, m(c.day));
        EXPECT_EQ(pay->npl.PrevNplHourRate, m(c.hour));
        EXPECT_EQ(pay->npl.PrevAbsentRate, m(c.absent));
    }
}

// Calendar rows written out of date order, beside another employee's and
// days outside the range: each employee gets his own days of the range in
// date order, read alone (a record recalculated by itself) or with the
// loop's next employees.
TEST_P(EmployeeLoadingTest, CalendarDaysComeByDateForEachEmployee)
{
    // C1 has a day just before the range, 31 March, and one just after it, 1 May. Both must stay
    // out, which checks each end of the range. No EMPLOYEE row is needed, since the calendar is
    // read by code alone.
    const struct {
        const char* emp;
        QDate date;
        const char* code;
    } days[] = {{"C1", QDate(2026, 4, 3), "W"}, {"C2", QDate(2026, 4, 2), "O"}, {"C1", QDate(2026, 4, 1), "R"},
                {"C1", QDate(2026, 3, 31), "W"}, {"C1", QDate(2026, 5, 1), "W"}, {"C2", QDate(2026, 4, 1), "W"},
                {"C1", QDate(2026, 4, 2), "O"}};
    for (const auto& d : days)
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, DATE, WORKCODE) VALUES (:E, :D, :W)"),
                       {{QStringLiteral("E"), QString::fromLatin1(d.emp)}, {QStringLiteral("D"), d.date},
                        {QStringLiteral("W"), QString::fromLatin1(d.code)}});
    const auto text = [](const std::vector<payrules::CalendarDay>& v) {
        QStringList out;
        for (const payrules::CalendarDay& d : v)
            out << d.date.toString(Qt::ISODate) + QLatin1Char('=') + d.workCode;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    const QDate from(2026, 4, 1), to(2026, 4, 30);
    const QStringList codes{QStringLiteral("C1"), QStringLiteral("C2")};
    EmployeeRows rows(db());
    // A default window names no list of employees, so this reads C1 by itself.
    EXPECT_EQ(text(rows.calendar(EmployeeWindow{}, QStringLiteral("C1"), from, to)),
              "2026-04-01=R 2026-04-02=O 2026-04-03=W");
    // The window points to the list and does not own it, so codes has to live as long as the
    // window is used. The index says which code of the list the loop stands on.
    EmployeeWindow window;
    window.codes = &codes;
    window.index = 0;
    EXPECT_EQ(text(rows.calendar(window, QStringLiteral("C1"), from, to)), "2026-04-01=R 2026-04-02=O 2026-04-03=W");
    // The index moves together with the code asked for: entry 1 of the list is C2.
    window.index = 1;
    EXPECT_EQ(text(rows.calendar(window, QStringLiteral("C2"), from, to)), "2026-04-01=W 2026-04-02=O");

    // The order is the key index's: the engine walks it and sorts nothing.
    // (An index plan is asked for on the server: its few rows here would
    // otherwise be read whole.)
    const bool pg = db().engine() == db::Engine::PostgreSQL;
    if (pg)
        db().execScript(QStringLiteral("SET enable_seqscan = off"));
    // The statement carries a :WINDOW mark where the employee codes go. One bind name takes its
    // place here, so the plan shown is that of a read for a single employee.
    QString sql = CalendarDaysSql(db());
    sql.replace(QLatin1String(":WINDOW"), QLatin1String(":W0"));
    db::Query explain(db(), (pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql);
    explain.bind(QStringLiteral("W0"), QStringLiteral("C1")).bind(QStringLiteral("FROM"), from).bind(QStringLiteral("TO"), to);
    QString plan;
    // PostgreSQL returns its plan as one text column, the first. SQLite's EXPLAIN QUERY PLAN
    // returns four, with the description in the last, hence index 3.
    for (explain.open(); !explain.eof(); explain.next())
        plan += explain.value(pg ? 0 : 3).asString() + QLatin1Char('\n');
    explain.close();
    // The setting belongs to the session, so it is put back before the connection is used for
    // anything else.
    if (pg)
        db().execScript(QStringLiteral("RESET enable_seqscan"));
    // Sort is how PostgreSQL names a sorting step, TEMP B-TREE how SQLite does. Both words are
    // checked on either engine, as neither belongs in a plan that follows the index.
    EXPECT_FALSE(plan.contains(QLatin1String("Sort"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive)) << plan.toStdString();
}

// A career row's columns each land in their field, whichever of them the
// table has: a column the table lacks (an older database) reads as NULL,
// and the table's other columns are no field's.
TEST_P(EmployeeLoadingTest, CareerRowsTakeTheColumnsTheTableHas)
{
    // The expected text lists the fields in a fixed order, with a dash for a value that is not
    // there.
    struct Shape {
        const char* name;
        QList<db::ColumnDef> extra;   // besides EMP_CODE, PAY_EFFECTIVE_DATE and ID
        const char* expected;
    };
    // REMARKS is the column that belongs to no field: its value, kept, must not turn up anywhere
    // in the expected text.
    const QList<db::ColumnDef> career{{"PROGRESSION_DATE", 'D'}, {"OLD_SALARY", '$'}, {"NEW_SALARY", '$'}, {"INCREMENT_AMT", '$'},
                                      {"NVC", '$'}, {"NVCACCUM", '$'}, {"SALTYPE", 'C', 1}, {"PERCENT", '$'}, {"CODE", 'C', 20},
                                      {"COMPANY", 'C', 8}, {"DEPARTMENT", 'C', 12}, {"COST_CENTRE", 'C', 12}, {"CATEGORY", 'C', 8},
                                      {"GRADE", 'C', 8}, {"LEAVE_TYPE", 'C', 4}, {"MVP_INDICATOR", 'C', 1},
                                      {"MVP2000_INDICATOR", 'C', 1}, {"REMARKS", 'C', 50}};
    // The older table lacks one column of each kind that can be absent: an optional number, a text
    // and a flag.
    QList<db::ColumnDef> older;
    for (const db::ColumnDef& c : career)
        if (c.name != QLatin1String("PERCENT") && c.name != QLatin1String("LEAVE_TYPE") && c.name != QLatin1String("MVP2000_INDICATOR"))
            older << c;
    const Shape shapes[] = {
        {"every column", career,
         "7 2026-04-01 2026-04-15 1000 1200 200 10 30 Y 50 INC CO1 DEP CC1 CAT G1 AL mvp mvp2000"},
        {"older table", older, "7 2026-04-01 2026-04-15 1000 1200 200 10 30 Y - INC CO1 DEP CC1 CAT G1 - mvp -"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The fixture's table is replaced for each shape, so the second shape does not inherit
        // columns or rows from the first.
        db().dropTable(QStringLiteral("EMP_PROS"));
        QList<db::ColumnDef> columns{{"EMP_CODE", 'C', 12}, {"PAY_EFFECTIVE_DATE", 'D'}, {"ID", 'I'}};
        columns << shape.extra;
        db().createTable(db::TableDef(QStringLiteral("EMP_PROS"), columns, {}));
        QStringList names, places;
        for (const db::ColumnDef& c : columns) {
            names << c.name;
            places << QLatin1Char(':') + c.name;
        }
        // Column list and placeholders are built from the same definitions, each placeholder named
        // after its column, so one insert fits both shapes.
        db::Query insert(db(), QStringLiteral("INSERT INTO EMP_PROS (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), places.join(QLatin1Char(','))));
        const QHash<QString, db::Value> values{
            {QStringLiteral("EMP_CODE"), QStringLiteral("E1")}, {QStringLiteral("PAY_EFFECTIVE_DATE"), QDate(2026, 4, 1)},
            {QStringLiteral("ID"), 7}, {QStringLiteral("PROGRESSION_DATE"), QDate(2026, 4, 15)},
            {QStringLiteral("OLD_SALARY"), m("1000")}, {QStringLiteral("NEW_SALARY"), m("1200")},
            {QStringLiteral("INCREMENT_AMT"), m("200")}, {QStringLiteral("NVC"), m("10")}, {QStringLiteral("NVCACCUM"), m("30")},
            {QStringLiteral("SALTYPE"), QStringLiteral("Y")}, {QStringLiteral("PERCENT"), m("50")},
            {QStringLiteral("CODE"), QStringLiteral("INC")}, {QStringLiteral("COMPANY"), QStringLiteral("CO1")},
            {QStringLiteral("DEPARTMENT"), QStringLiteral("DEP")}, {QStringLiteral("COST_CENTRE"), QStringLiteral("CC1")},
            {QStringLiteral("CATEGORY"), QStringLiteral("CAT")}, {QStringLiteral("GRADE"), QStringLiteral("G1")},
            {QStringLiteral("LEAVE_TYPE"), QStringLiteral("AL")}, {QStringLiteral("MVP_INDICATOR"), QStringLiteral("T")},
            {QStringLiteral("MVP2000_INDICATOR"), QStringLiteral("T")}, {QStringLiteral("REMARKS"), QStringLiteral("kept")}};
        // The value table covers the full shape; walking the columns instead of the values leaves
        // out those the older table lacks.
        for (const db::ColumnDef& c : columns)
            insert.bind(c.name, values.value(c.name));
        insert.exec();

        // Made anew after the table is rebuilt, so nothing learnt about the previous shape's
        // columns can carry over.
        EmployeeRows rows(db());
        const std::vector<payrules::CareerRow> read = rows.careerRows(EmployeeWindow{}, QStringLiteral("E1"));
        ASSERT_EQ(read.size(), 1u);
        const payrules::CareerRow& r = read.front();
        // The salaries, amounts, codes and dates all differ, so two swapped columns would change
        // the text. The two flags are both T, and only the older table, where mvp is set and
        // mvp2000 is not, tells them apart.
        const QString text = QStringList{QString::number(r.id), r.effectiveDate.toString(Qt::ISODate),
                                         r.progressionDate.toString(Qt::ISODate), r.oldSalary.toString(0),
                                         r.newSalary.toString(0), r.incrementAmount.toString(0), r.nvc.toString(0),
                                         r.nvcAccumulated.toString(0), r.salaryType,
                                         r.percent ? QString::number(*r.percent) : QStringLiteral("-"), r.code, r.company,
                                         r.department, r.costCentre, r.category, r.grade,
                                         r.leaveType.isEmpty() ? QStringLiteral("-") : r.leaveType,
                                         r.mvp ? QStringLiteral("mvp") : QStringLiteral("-"),
                                         r.mvp2000 ? QStringLiteral("mvp2000") : QStringLiteral("-")}
                                 .join(QLatin1Char(' '));
        EXPECT_EQ(text.toStdString(), shape.expected);
    }
}

// Each calendar day reads as its own date however the days before it ran:
// across the end of a month and of a year, after a gap, and (SQLite keeps a
// date as the text written) a day the month lacks reads as no date, a time
// after the date is ignored, as any date of a row reads.
TEST_P(EmployeeLoadingTest, CalendarDatesReadAsWrittenDayAfterDay)
{
    const bool sqlite = db().engine() == db::Engine::SQLite;
    struct Day {
        const char* emp;
        const char* date;
        bool textOnly;   // a text SQLite keeps, no date of a server's column
    };
    // The first days run on from each other over the year's end, then come jumps. 2026 is not a
    // leap year, so 29 and 30 February are both days the month lacks.
    const Day days[] = {{"C1", "2025-12-30", false}, {"C1", "2025-12-31", false}, {"C1", "2026-01-01", false},
                        {"C1", "2026-01-02", false}, {"C1", "2026-01-31", false}, {"C1", "2026-02-01", false},
                        {"C1", "2026-02-28", false}, {"C1", "2026-02-29", true},  {"C1", "2026-02-30", true},
                        {"C1", "2026-03-01 08:30", true}, {"C1", "2026-03-02", false}, {"C1", "2026-03-0x", true},
                        {"C1", "2026-03-31", false}, {"C2", "2026-03-31", false}, {"C2", "2026-04-01", false},
                        {"C1", "2026-04-01", false}};
    for (const Day& d : days) {
        if (d.textOnly && !sqlite)
            continue;
        // Real dates are bound as dates; the text-only ones are bound as strings, so that SQLite
        // stores them exactly as written.
        const QString text = QString::fromLatin1(d.date);
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, DATE, WORKCODE) VALUES (:E, :D, 'W')"),
                       {{QStringLiteral("E"), QString::fromLatin1(d.emp)},
                        {QStringLiteral("D"), d.textOnly ? db::Value(text) : db::Value(QDate::fromString(text, Qt::ISODate))}});
    }
    // A day whose date cannot be read still counts as a row and shows as none, so the test also
    // sees that it is not dropped.
    const auto dates = [](const std::vector<payrules::CalendarDay>& v) {
        QStringList out;
        for (const payrules::CalendarDay& d : v)
            out << (d.date.isValid() ? d.date.toString(Qt::ISODate) : QStringLiteral("none"));
        return out.join(QLatin1Char(' ')).toStdString();
    };
    // The unreadable days keep the place their text sorts to: 2026-03-0x comes after 2026-03-02,
    // since x sorts after 2, and before 2026-03-31. The server list is the same without the
    // text-only rows.
    const std::string c1 = sqlite ? "2025-12-30 2025-12-31 2026-01-01 2026-01-02 2026-01-31 2026-02-01 2026-02-28 none none "
                                    "2026-03-01 2026-03-02 none 2026-03-31 2026-04-01"
                                  : "2025-12-30 2025-12-31 2026-01-01 2026-01-02 2026-01-31 2026-02-01 2026-02-28 "
                                    "2026-03-02 2026-03-31 2026-04-01";
    const QStringList codes{QStringLiteral("C1"), QStringLiteral("C2")};
    EmployeeWindow window;
    window.codes = &codes;
    window.index = 0;
    EmployeeRows rows(db());
    const QDate from(2025, 12, 1), to(2026, 4, 30);
    EXPECT_EQ(dates(rows.calendar(window, QStringLiteral("C1"), from, to)), c1);
    // C2 begins on 31 March, earlier than C1's last day, 1 April. The date therefore steps back
    // between the two employees, and nothing from C1's last row may affect C2's first.
    window.index = 1;
    EXPECT_EQ(dates(rows.calendar(window, QStringLiteral("C2"), from, to)), "2026-03-31 2026-04-01");
    // Read alone, C1 must give the same days as it did within the list.
    EXPECT_EQ(dates(rows.calendar(EmployeeWindow{}, QStringLiteral("C1"), from, to)), c1);
}

TEST_P(EmployeeLoadingTest, AnotherPeriodIsResetToTheFirstEmployeesAndLogged)
{
    auto pay = computation(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("E1"));
    EmployeeRows rows(db());
    LoadEmployeeContext(*pay, rows);
    // The first load fixed the period at 202604. Asking for 202605 with the next employee must not
    // move the run: the load puts the period back, keeps April's window and leaves a log line.
    pay->load().key.Period = QStringLiteral("202605");
    stand(*pay, QStringLiteral("E2"));
    LoadEmployeeContext(*pay, rows);
    EXPECT_EQ(pay->key.Period, QStringLiteral("202604"));
    EXPECT_EQ(pay->window.RunEndDate, QDate(2026, 4, 30));
    pay->load().key.EmpCode = QStringLiteral("E9");   // row of E2, code of another
    LoadEmployeeContext(*pay, rows);
    // (E9 has no calendar: its day counts add notices of their own.)
    ASSERT_GE(log.lines.size(), 2);
    // The order follows the loads: the reset came with E2, the mismatch with E9. By the third load
    // the period is 202604 again, so no second reset line stands between them.
    EXPECT_EQ(log.lines[0], QStringLiteral("ERR code 5000. Period is reset to : 202604 Employee#E2"));
    EXPECT_EQ(log.lines[1], QStringLiteral("ERR code 9000 Employee#E9 Record not consistent."));
    // The pay's own count takes in every line sent to the sink, the notices about the missing
    // calendar included.
    EXPECT_EQ(pay->log.LogCount, Money::fromUnits(log.lines.size()));
}

TEST_P(EmployeeLoadingTest, YearToDateOvertimeWageByCycle)
{
    // Three cycles of 202603 and one row of the month before. The 999.00 would stand out at once
    // in a sum that took in another period.
    for (const auto& [period, cycle, wage] : {std::tuple{"202603", "M", "100.10"}, std::tuple{"202603", "E", "250.25"},
                                              std::tuple{"202603", "S", "12.00"}, std::tuple{"202602", "E", "999.00"}})
        db::Query::run(db(), QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, OTWAGE) VALUES ('E1', :P, :C, :W)"),
                       {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("C"), QString::fromLatin1(cycle)},
                        {QStringLiteral("W"), m(wage)}});
    struct Case {
        const char* runCode;
        const char* cycle;
        const char* rateBaseRule;
        const char* expected;
    };
    // Without a cycle, or with cycle E, all cycles of the period add up: 100.10 + 250.25 + 12.00 =
    // 362.35. Cycle M takes only its own 100.10. Run M gets nothing, and neither does any run once
    // CODE1 is R.
    for (const Case& c : {Case{"E", "", "", "362.35"}, Case{"E", "E", "", "362.35"}, Case{"E", "M", "", "100.10"},
                          Case{"S", "M", "", "100.10"}, Case{"M", "M", "", "0"}, Case{"E", "M", "R", "0"}}) {
        SCOPED_TRACE(std::string(c.runCode) + "/" + c.cycle + "/" + c.rateBaseRule);
        // Set in every case and before computation(), so a case never works with the value left by
        // the one before it.
        co->setCompanyParameter(QStringLiteral("CODE1"), QString::fromLatin1(c.rateBaseRule));
        auto pay = computation(QStringLiteral("202604"), QString::fromLatin1(c.runCode), QStringLiteral("E1"));
        EXPECT_EQ(SumYtdOtWage(*pay, QString::fromLatin1(c.cycle), QStringLiteral("202603")), m(c.expected));
    }
}

TEST_P(EmployeeLoadingTest, LeaveDaysOfACodeFromThePayRecordsOfTheYear)
{
    // SICK adds up to 1.5 + 0.5 = 2 and ANNU to 2 + 1 = 3. The 9s of December 2025 lie before the
    // range and must not count.
    for (const auto& [period, sick, annual] : {std::tuple{"202601", "1.5", "2"}, std::tuple{"202603", "0.5", "1"},
                                               std::tuple{"202512", "9", "9"}})
        db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, SICKLV_CUR, ANLV_CUR) VALUES (:P, 'E', 'E1', :S, :A)"),
                       {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("S"), m(sick)},
                        {QStringLiteral("A"), m(annual)}});
    // NPL and ABSENT days come from the FREQUENCY of their own detail tables, not from P_HTRX. The
    // absence lies in 202604, the period of the run itself, and is counted too.
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) VALUES ('202602', 'E', 'E1', 'NPL Day-C', 2.5)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, FREQUENCY) VALUES ('202604', 'E', 'E1', 'Absent-C', 1)"));
    auto pay = computation(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("E1"));
    const QDate from(2026, 1, 1), to(2026, 12, 31);
    EXPECT_EQ(LeaveDaysForCode(pay->database(), pay->setup(), pay->key, QStringLiteral("SICK"), from, to), m("2"));
    EXPECT_EQ(LeaveDaysForCode(pay->database(), pay->setup(), pay->key, QStringLiteral("ANNU"), from, to), m("3"));
    EXPECT_EQ(LeaveDaysForCode(pay->database(), pay->setup(), pay->key, QStringLiteral("NPL"), from, to), m("2.5"));
    EXPECT_EQ(LeaveDaysForCode(pay->database(), pay->setup(), pay->key, QStringLiteral("ABSENT"), from, to), m("1"));
    // A code without any days gives zero rather than an error.
    EXPECT_EQ(LeaveDaysForCode(pay->database(), pay->setup(), pay->key, QStringLiteral("MATERNITY"), from, to), Money());
}

TEST_P(EmployeeLoadingTest, DailyHoursOfTheOwnPayType)
{
    auto pay = computation(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("E3"));
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(DailyHoursForPayType(pay->database(), pay->sessionYear, pay->employeeRow, prompt), m("8"));
    EXPECT_TRUE(prompt.shown().isEmpty());
    // No daily hours are set up for 2025. The result is then zero and the user is told once,
    // whereas the 2026 lookup above must stay silent; that is why the prompt is checked before the
    // year changes.
    pay->sessionYear = QStringLiteral("2025");
    EXPECT_EQ(DailyHoursForPayType(pay->database(), pay->sessionYear, pay->employeeRow, prompt), Money());
    EXPECT_EQ(prompt.texts(), QStringList{"Dummy DataBase Error : No such Daily rate found in MISC.Param.!"});
}

TEST_P(EmployeeLoadingTest, SkillsLevyParametersOfThePeriod)
{
    struct Case {
        const char* sdf;
        const char* max;
        const char* min;
        const char* sessionYear;
        const char* rate;
        const char* ceiling;
        const char* minimum;
        const char* shown;
    };
    // The first case alone would not show where the figures come from, as its table values equal
    // the fixed ones. The second does: 1, 6000 and 5 in the table still give 0.25, 4500 and 2.
    const Case cases[] = {
        {"0.25", "4500", "2", "2026", "0.25", "4500", "2", nullptr},
        {"1", "6000", "5", "2026", "0.25", "4500", "2", nullptr},   // any rate above 0: the fixed values
        {"0", "3000", "1.5", "2026", "0", "3000", "1.5", nullptr},  // none: the table's
        {"0", "3000", "1.5", "2025", "0", "3000", "1.5", nullptr},  // from 200810 the year is not checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sdf) + "/" + c.sessionYear);
        co->setCompanyParameter(QStringLiteral("SDF"), m(c.sdf));
        co->setCompanyParameter(QStringLiteral("SDF_MAX"), m(c.max));
        co->setCompanyParameter(QStringLiteral("SDF_MIN"), m(c.min));
        auto pay = computation(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("E1"));
        // Comes after computation(), which always sets 2026.
        pay->sessionYear = QString::fromLatin1(c.sessionYear);
        ui::ScriptedPrompt prompt;
        LoadSdfParameters(*pay, pay->in(), pay->funds, prompt);
        EXPECT_EQ(pay->funds.SdfRate, m(c.rate));
        EXPECT_EQ(pay->funds.SdfWageCeiling, m(c.ceiling));
        EXPECT_EQ(pay->funds.SdfMinimum, m(c.minimum));
        EXPECT_TRUE(prompt.shown().isEmpty());
    }
}

TEST_P(EmployeeLoadingTest, StatusInTheRunWindow)
{
    // Status and terminatedInRun come from two separate functions and need not move together:
    // someone leaving on 30 April has status N, yet counts as terminated in the run.
    struct Case {
        const char* runCode;
        const char* semi;
        QDate hired, terminated, lastPayment;
        const char* status;
        bool terminatedInRun;
    };
    // An invalid date stands for a date that is not filled in.
    const QDate none;
    // For a semi-monthly employee (T) the results fit a month split at the 15th. Leaving on the
    // 15th falls in run M but no longer in run E, and someone hired on the 16th is NA in run M.
    // For the others run E spans the whole month, so the same hire date gives C.
    const Case cases[] = {
        {"E", "F", QDate(2020, 1, 2), none, none, "N", false},
        {"E", "F", QDate(2020, 1, 2), QDate(2026, 4, 30), none, "N", true},       // on the end date
        {"E", "F", QDate(2020, 1, 2), QDate(2026, 4, 15), none, "M", true},
        {"E", "F", QDate(2020, 1, 2), QDate(2026, 3, 31), QDate(2026, 3, 31), "T", false},
        {"E", "F", QDate(2020, 1, 2), QDate(2026, 3, 31), QDate(2026, 4, 1), "NT", false},
        {"E", "T", QDate(2020, 1, 2), QDate(2026, 4, 15), QDate(2026, 4, 30), "NT", false}, // semi, paid past mid
        {"M", "T", QDate(2020, 1, 2), QDate(2026, 4, 15), none, "M", true},
        {"E", "F", QDate(2026, 4, 16), none, none, "C", false},
        {"M", "T", QDate(2026, 4, 16), none, none, "NA", false},
        {"E", "F", QDate(2026, 5, 1), none, none, "NA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runCode) + c.semi + " " + c.hired.toString().toStdString() + " "
                     + c.terminated.toString().toStdString());
        auto pay = computation(QStringLiteral("202604"), QString::fromLatin1(c.runCode), QStringLiteral("E1"));
        // The window is written directly instead of being loaded, so each result depends only on
        // the dates of its case.
        pay->load().window.RunStartDate = QDate(2026, 4, 1);
        pay->load().window.RunMidDate = QDate(2026, 4, 15);
        pay->load().window.RunEndDate = QDate(2026, 4, 30);
        // These changes touch only the row held by the pay, not the EMPLOYEE table, so the next
        // case starts again from the stored row.
        pay->employeeRow.set(QStringLiteral("IS_SEMI_MTH"), QString::fromLatin1(c.semi));
        pay->employeeRow.set(QStringLiteral("HIRED_DATE"), c.hired);
        pay->employeeRow.set(QStringLiteral("TERMINATION_DATE"), c.terminated);
        pay->employeeRow.set(QStringLiteral("LAST_PAYMENT_DATE"), c.lastPayment);
        EXPECT_EQ(GetTerminationCode(pay->key, pay->window, pay->employeeRow, pay->variants), QString::fromLatin1(c.status));
        EXPECT_EQ(TerminatedInRunPeriod(pay->key, pay->window, pay->employeeRow), c.terminatedInRun);
    }
    auto pay = computation(QStringLiteral("202604"), QStringLiteral("M"), QStringLiteral("E1"));
    pay->load().window.RunStartDate = QDate(2026, 4, 1);
    pay->load().window.RunMidDate = QDate(2026, 4, 15);
    pay->load().window.RunEndDate = QDate(2026, 4, 30);
    pay->employeeRow.set(QStringLiteral("HIRED_DATE"), QDate(2026, 4, 16));
    // The variants are an argument of GetTerminationCode, so they are derived here straight from
    // the changed customer, and pay->variants, which the loop above passes, is not used. With this
    // customer a hire on the 16th gives C in run M.
    setup.customer = common::CustomerProfile({.customerId = QStringLiteral("$WKDAY")});
    EXPECT_EQ(GetTerminationCode(pay->key, pay->window, pay->employeeRow, Variants::of(setup.customer)), QStringLiteral("C"));
}

// Tests written with TEST_P run only for a suite that is instantiated with parameters, so the
// fixture has to be named here for any of the tests above to run.
VELTO_DB_TEST_SUITE(EmployeeLoadingTest);

} // namespace
