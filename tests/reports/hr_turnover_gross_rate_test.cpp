// The staff turnover build and report and the gross rate pay checking
// report over a small company, on both engines, and their forms through
// their widgets offscreen: each movement kind counted on its group pair,
// the rates of both methods, the January leaver of December, the
// zero-gross option, the two layouts, and the gross-rate lines, month
// headings, selection and hidden wages to the cent.

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/hr/forms/TFormGrprpt.h"
#include "reports/hr/forms/TFormTfr.h"
#include "reports/hr/gross_rate_report.h"
#include "reports/hr/staff_turnover.h"
#include "reports/hr/tables.h"
#include "setup/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace velto::reports;

QString q(const char* t) { return QString::fromLatin1(t); }
QDate d(const char* t) { return t && *t ? QDate::fromString(q(t), q("yyyy-MM-dd")) : QDate(); }
db::Value dv(const char* t) { return t && *t ? db::Value(d(t)) : db::Value(); }

TEST(StaffTurnoverRules, RatesOfBothMethods)
{
    struct Case { int method; bool lastMonth; double h, r, cr, ch; const char* rate; };
    for (const Case& c : {Case{2, true, 10, 2, 0, 6, "25.00"},     // moving average (10 + 6) / 2 = 8
                          Case{2, false, 10, 2, 4, 6, "50.00"},
                          Case{2, true, 0, 0, 0, 0, "0.00"},
                          Case{1, true, 10, 2, 0, 6, "20.00"},
                          Case{1, false, 10, 2, 2, 8, "25.00"},
                          Case{1, false, 0, 0, 1, 3, "0.00"},       // no head count last month
                          Case{1, false, 5, 0, 1, 0, "0.00"},       // none this month
                          Case{1, true, 3, 1, 0, 2, "33.33"},
                          Case{7, true, 3, 1, 0, 3, "33.33"}}) {    // any method but 1 is the moving average
        StaffTurnoverOptions o;
        o.method = c.method;
        o.lastMonthRate = c.lastMonth;
        EXPECT_EQ(TurnoverRateText(o, c.h, c.r, c.cr, c.ch), q(c.rate)) << c.method << " " << c.h << " " << c.ch;
    }
}

TEST(StaffTurnoverRules, MovementKinds)
{
    struct Case { const char* kind; double h, in, out, hire, resign, cur, curResign; };
    for (const Case& c : {Case{"HT", 0, 0, 0, 1, 0, 1, 1}, Case{"HIRE", 0, 0, 0, 1, 0, 1, 0},
                          Case{"TERML", 1, 0, 0, 0, 1, 0, 0}, Case{"TERMC", 1, 0, 0, 0, 0, 1, 1},
                          Case{"IN", 0, 1, 0, 0, 0, 1, 0}, Case{"OUT", 1, 0, 1, 0, 0, 0, 0},
                          Case{"HEAD", 1, 0, 0, 0, 0, 1, 0}, Case{"ANY", 1, 0, 0, 0, 0, 1, 0}}) {
        TurnoverCounts t;
        AddMovementTo(t, q(c.kind));
        EXPECT_EQ(t.headCount, c.h) << c.kind;
        EXPECT_EQ(t.in, c.in) << c.kind;
        EXPECT_EQ(t.out, c.out) << c.kind;
        EXPECT_EQ(t.newHire, c.hire) << c.kind;
        EXPECT_EQ(t.resign, c.resign) << c.kind;
        EXPECT_EQ(t.curHeadCount, c.cur) << c.kind;
        EXPECT_EQ(t.curResign, c.curResign) << c.kind;
    }
}

TEST(GrossRateRules, MonthHeadingsAndTitle)
{
    struct Case { const char* period; const char* months; };
    for (const Case& c : {Case{"202403", "FEB JAN DEC NOV OCT SEP"}, Case{"202401", "DEC NOV OCT SEP AUG JUL"},
                          Case{"202412", "NOV OCT SEP AUG JUL JUN"}, Case{"202407", "JUN MAY APR MAR FEB JAN"}})
        EXPECT_EQ(GrossRateMonthHeadings(q(c.period)).join(QLatin1Char(' ')), q(c.months)) << c.period;
    EXPECT_EQ(GrossRateTitle(q("202403"), q("M")), q("Gross Pay Rate Checking Report as of Mid March 2024"));
    EXPECT_EQ(GrossRateTitle(q("202403"), q("E")), q("Gross Pay Rate Checking Report as of End March 2024"));
    EXPECT_EQ(GrossRateTitle(q("202312"), q("1")), q("Gross Pay Rate Checking Report as of End December 2023"));
}

class HrReportsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        registerHrReportTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "PGRP_TRX", "EMP_PROS", "P_HTRX", "YTDEMPL"});
        ctx.userId = q("HR1");
        ctx.loginPeriod = q("202403");
        ctx.loginCycle = q("E");
        ctx.companyName = q("ACME PTE LTD");
        ctx.printedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 30));
        for (const auto& [period, start, mid, end] :
             {std::tuple{"202401", "2024-01-01", "2024-01-15", "2024-01-31"}, std::tuple{"202403", "2024-03-01", "2024-03-15", "2024-03-31"},
              std::tuple{"202412", "2024-12-01", "2024-12-15", "2024-12-31"}})
            db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, MID_DATE, END_DATE) VALUES ('MTH', :P, :S, :M, :E)"),
                           {{q("P"), q(period)}, {q("S"), d(start)}, {q("M"), d(mid)}, {q("E"), d(end)}});
        db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'D1', 'Finance')"));
        db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('OCU', 'O1', 'Clerk')"));
    }
    void employee(const char* no, const char* hired, const char* left, const char* user = "HR1", const char* hide = "")
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, TERMINATION_DATE, HIDE_WAGE) "
                               "VALUES (:E, :N, 'MTH', :H, :T, :W)"),
                       {{q("E"), q(no)}, {q("N"), q("Name of ") + q(no)}, {q("H"), dv(hired)}, {q("T"), dv(left)}, {q("W"), q(hide)}});
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"), {{q("E"), q(no)}, {q("U"), q(user)}});
    }
    void career(const char* no, const char* code, const char* progression, const char* effective, const char* dept,
                const char* occupation)
    {
        db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, CODE, PROGRESSION_DATE, PAY_EFFECTIVE_DATE, DEPARTMENT, OCCUPATION) "
                               "VALUES (:E, :C, :P, :F, :D, :O)"),
                       {{q("E"), q(no)}, {q("C"), q(code)}, {q("P"), dv(progression)}, {q("F"), dv(effective)},
                        {q("D"), q(dept)}, {q("O"), q(occupation)}});
    }
    // The user's rows as "DEPT/OCC H IN OUT NEW RESIGN CUR CURRESIGN".
    QStringList rows(const char* user = "HR1")
    {
        QStringList out;
        db::Query r(db(), q("SELECT * FROM WKTFR WHERE USERID = :U ORDER BY DEPARTMENT_CODE, OCCUPATION_CODE"));
        r.bind(q("U"), q(user));
        for (r.open(); !r.eof(); r.next()) {
            QStringList v{r.text(q("DEPARTMENT_CODE")).trimmed() + QLatin1Char('/') + r.text(q("OCCUPATION_CODE")).trimmed()};
            for (const char* c : {"HEADCOUNT", "IN", "OUT", "NEWHIRE", "RESIGN", "CUR_HEADCOUNT", "CUR_RESIGN"})
                v << QString::number(r.dbl(q(c)));
            out << v.join(QLatin1Char(' '));
        }
        return out;
    }
    // A company whose login month holds one employee of each kind.
    void movements()
    {
        employee("E1", "2020-01-01", "");                 // stays: HEAD
        career("E1", "FJOIN", "2020-01-01", "2020-01-01", "D1", "O1");
        employee("E2", "2024-03-05", "2024-03-20");       // hired and left in March
        career("E2", "FJOIN", "2024-03-05", "2024-03-05", "D1", "O1");
        employee("E3", "2021-05-01", "2024-02-15");       // left in February
        career("E3", "FJOIN", "2021-05-01", "2021-05-01", "D1", "O1");
        employee("E4", "2021-05-01", "2024-03-10");       // left in March
        career("E4", "FJOIN", "2021-05-01", "2021-05-01", "D1", "O1");
        employee("E5", "2024-03-01", "");                 // hired in March
        career("E5", "FJOIN", "2024-03-01", "2024-03-01", "D1", "O1");
        employee("E6", "2019-01-01", "");                 // moved from D1 to D2 in March
        career("E6", "FJOIN", "2019-01-01", "2019-01-01", "D1", "O1");
        career("E6", "TRF", "2024-03-01", "2024-03-01", "D2", "O1");
        employee("E7", "2019-01-01", "2023-10-01");       // left before the year began
        career("E7", "FJOIN", "2019-01-01", "2019-01-01", "D1", "O1");
        employee("E8", "2024-05-01", "");                 // hired after March
        career("E8", "FJOIN", "2024-05-01", "2024-05-01", "D1", "O1");
        employee("E9", "2018-01-01", "");                 // no career row
        employee("X1", "2018-01-01", "", "OTHER");        // another user's employee
        career("X1", "FJOIN", "2018-01-01", "2018-01-01", "D1", "O1");
    }
    StaffTurnoverBuild build(const StaffTurnoverOptions& o = StaffTurnoverOptions())
    {
        ui::CountingProgress progress;
        return BuildStaffMovement(db(), ctx, o, prompt, progress);
    }
    HrReportContext ctx;
    ui::ScriptedPrompt prompt;
};

TEST_P(HrReportsTest, TurnoverCountsEachKindOnItsGroups)
{
    movements();
    // The other tests' runs make the table; here it holds older rows first.
    EnsureTurnoverTable(db());
    db::Query::run(db(), q("INSERT INTO WKTFR (USERID, DEPARTMENT_CODE, OCCUPATION_CODE, HEADCOUNT) VALUES ('OTHER', 'Z', 'Z', 9)"));
    db::Query::run(db(), q("INSERT INTO WKTFR (USERID, DEPARTMENT_CODE, OCCUPATION_CODE, HEADCOUNT) VALUES ('HR1', 'OLD', 'OLD', 9)"));
    const StaffTurnoverBuild b = build();
    EXPECT_EQ(b.employees, 8);   // E7 left before the year's first period; X1 is not the user's
    EXPECT_FALSE(b.cancelled);
    // D1/O1: E1 head, E3 left in February, E4 left in March, E6 moved out,
    // E2 hired and left in March (new hire and current resign, no head
    // count), E5 hired; D2/O1: E6 moved in; no groups: E9.
    EXPECT_EQ(rows(), QStringList({q("/ 1 0 0 0 0 1 0"), q("D1/O1 4 0 1 2 1 4 2"), q("D2/O1 0 1 0 0 0 1 0")}));
    EXPECT_EQ(rows("OTHER"), QStringList({q("Z/Z 9 0 0 0 0 0 0")}));
    EXPECT_TRUE(prompt.texts().contains(q("Employee record not found !E9"))) << prompt.texts().join(q("|")).toStdString();

    // Only the employees paid in the month: E1 and E6 have a gross wage.
    for (const auto& [emp, gross] : {std::pair{"E1", "3000.00"}, std::pair{"E6", "2500.50"}, std::pair{"E4", "0"}})
        db::Query::run(db(), q("INSERT INTO P_HTRX (EMPCODE, PERIOD, CYCLE, GROSS_WAGE) VALUES (:E, '202403', 'E', :G)"),
                       {{q("E"), q(emp)}, {q("G"), Money::parseOrThrow(q(gross))}});
    StaffTurnoverOptions zero;
    zero.excludeZeroGross = true;
    build(zero);
    EXPECT_EQ(rows(), QStringList({q("D1/O1 2 0 1 0 0 1 0"), q("D2/O1 0 1 0 0 0 1 0")}));

    // By cost centre and department instead: the groups follow the choice.
    db::Query::run(db(), q("UPDATE EMP_PROS SET COST_CENTRE = 'C1'"));
    StaffTurnoverOptions byCost;
    byCost.group1 = q("COST_CENTRE");
    byCost.group2 = q("DEPARTMENT");
    build(byCost);
    EXPECT_EQ(rows().value(1), q("C1/D1 4 0 1 2 1 4 2"));
    StaffTurnoverOptions bad;
    bad.group1 = q("EMP_NO; DELETE FROM WKTFR");
    EXPECT_THROW(build(bad), InputError);
}

TEST_P(HrReportsTest, TurnoverStoppedOnTheProgressKeepsTheEmployeesCounted)
{
    movements();
    ui::CountingProgress progress(2);   // stops before the third employee
    const StaffTurnoverBuild b = BuildStaffMovement(db(), ctx, StaffTurnoverOptions(), prompt, progress);
    EXPECT_TRUE(b.cancelled);
    EXPECT_EQ(b.classified, 2);
    EXPECT_TRUE(progress.ended());
    // E1 (head count) and E2 (hired and left in the month) only.
    EXPECT_EQ(rows(), QStringList({q("D1/O1 1 0 0 1 0 2 1")}));
}

TEST_P(HrReportsTest, TurnoverJanuaryKeepsDecemberLeavers)
{
    employee("J1", "2020-01-01", "2023-12-20");   // left in December: counted in January
    career("J1", "FJOIN", "2020-01-01", "2020-01-01", "D1", "O1");
    employee("J2", "2020-01-01", "2023-11-30");   // left in November: not
    career("J2", "FJOIN", "2020-01-01", "2020-01-01", "D1", "O1");
    employee("J3", "2020-01-01", "");
    career("J3", "FJOIN", "2020-01-01", "2020-01-01", "D1", "O1");
    career("J3", "PRO", "2024-01-20", "2024-01-20", "D1", "O1");   // a row that changes nothing: a head count
    ctx.loginPeriod = q("202401");
    const StaffTurnoverBuild b = build();
    EXPECT_EQ(b.employees, 2);
    EXPECT_EQ(rows(), QStringList({q("D1/O1 2 0 0 0 1 1 0")}));
    StaffTurnoverOptions o;
    const report::Document doc = report::layout(PrepareStaffTurnoverReport(db(), ctx, o));
    EXPECT_EQ(doc.pages.first().textsOf(q("heading:HEADCOUNT")), QStringList({q("Head Count"), q("December")}));
    EXPECT_EQ(doc.pages.first().textsOf(q("heading:RATE")), QStringList({q("Turnover Rate in December Percentage")}));
    EXPECT_EQ(doc.textsOf(q("RATE")), QStringList({q("50.00")}));
}

TEST_P(HrReportsTest, TurnoverReportBothLayouts)
{
    movements();
    build();
    StaffTurnoverOptions o;
    const report::Document f1 = report::layout(PrepareStaffTurnoverReport(db(), ctx, o));
    EXPECT_EQ(f1.rows, 3);
    EXPECT_EQ(f1.pages.first().textsOf(q("title")), QStringList({q("Staff Turnover Report By Straight Method as at March 2024")}));
    EXPECT_EQ(f1.pages.first().textsOf(q("userid")), QStringList({q("Userid : HR1")}));
    EXPECT_EQ(f1.pages.first().textsOf(q("query")), QStringList({q("QUERY : ALL")}));
    EXPECT_EQ(f1.pages.first().textsOf(q("heading:RATE")), QStringList({q("Turnover Rate in February Percentage")}));
    EXPECT_EQ(f1.pages.first().textsOf(q("heading:CUR_RESIGN")), QStringList({q("Resign"), q("March")}));
    EXPECT_EQ(f1.textsOf(q("group1")), QStringList({QString(), q("Finance"), q("D2")}));
    EXPECT_EQ(f1.textsOf(q("group2")), QStringList({QString(), q("Clerk"), q("Clerk")}));
    EXPECT_EQ(f1.textsOf(q("HEADCOUNT")), QStringList({q("1.00"), q("4.00"), q("0.00")}));
    EXPECT_EQ(f1.textsOf(q("CUR_RESIGN")), QStringList({q("0.00"), q("2.00"), q("0.00")}));
    EXPECT_EQ(f1.textsOf(q("RATE")), QStringList({q("0.00"), q("25.00"), q("0.00")}));
    EXPECT_EQ(f1.textsOf(q("subtotal")), QStringList({q("Sub Total"), q("Subtotal (Finance )"), q("Sub Total")}));
    EXPECT_EQ(f1.textsOf(q("group:RATE")), QStringList({q("0.00"), q("25.00"), q("0.00")}));
    EXPECT_EQ(f1.textsOf(q("grand:HEADCOUNT")), QStringList({q("5.00")}));
    EXPECT_EQ(f1.textsOf(q("grand:CUR_HEADCOUNT")), QStringList({q("6.00")}));
    EXPECT_EQ(f1.textsOf(q("grand:RATE")), QStringList({q("20.00")}));   // 1 of 5
    EXPECT_TRUE(f1.textsOf(q("SHOWN_HEADCOUNT")).isEmpty());

    // Format2: last month's head count less its leavers, the same rates.
    o.layout = 2;
    const report::Document f2 = report::layout(PrepareStaffTurnoverReport(db(), ctx, o));
    EXPECT_EQ(f2.textsOf(q("SHOWN_HEADCOUNT")), QStringList({q("1.00"), q("3.00"), q("0.00")}));
    EXPECT_EQ(f2.textsOf(q("RATE")), f1.textsOf(q("RATE")));
    EXPECT_EQ(f2.textsOf(q("grand:RATE")), f1.textsOf(q("grand:RATE")));
    EXPECT_TRUE(f2.textsOf(q("RESIGN")).isEmpty());
    EXPECT_EQ(f2.pages.first().textsOf(q("heading:CUR_RESIGN")), QStringList({q("Resign"), q("March")}));

    // Moving average, current month: CR over (H + CH) / 2.
    o.method = 2;
    o.lastMonthRate = false;
    const report::Document avg = report::layout(PrepareStaffTurnoverReport(db(), ctx, o));
    EXPECT_EQ(avg.pages.first().textsOf(q("title")), QStringList({q("Staff Turnover Report By Moving Average as at March 2024")}));
    EXPECT_EQ(avg.textsOf(q("RATE")), QStringList({q("0.00"), q("50.00"), q("0.00")}));   // 2 / 4
    EXPECT_EQ(avg.textsOf(q("grand:RATE")), QStringList({q("36.36")}));                   // 2 / 5.5
}

TEST_P(HrReportsTest, TurnoverDialogThroughItsWidgets)
{
    movements();
    ui::CountingProgress progress;
    TFormTfr dialog(db(), ctx, prompt, progress, 2);
    EXPECT_EQ(dialog.windowTitle(), q("Staff Movement Dialog"));
    const StaffTurnoverOptions start = dialog.options();
    EXPECT_EQ(start.method, 2);
    EXPECT_TRUE(start.lastMonthRate);
    EXPECT_EQ(start.group1, q("DEPARTMENT"));
    EXPECT_EQ(start.group2, q("OCCUPATION"));
    EXPECT_FALSE(start.excludeZeroGross);
    EXPECT_EQ(start.layout, 1);
    auto* box1 = dialog.findChild<QComboBox*>(q("wwDBComboBox1"));
    ASSERT_NE(box1, nullptr);
    EXPECT_EQ(box1->count(), 8);
    auto* option = dialog.findChild<QComboBox*>(q("cbbOption"));
    option->setCurrentIndex(1);
    report::Document doc;
    int shown = 0;
    dialog.setViewer([&](const report::Document& x) {
        doc = x;
        ++shown;
    });
    dialog.findChild<QPushButton*>(q("BitBtn3"))->click();
    ASSERT_EQ(shown, 1) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(doc.textsOf(q("SHOWN_HEADCOUNT")), QStringList({q("1.00"), q("3.00"), q("0.00")}));
    EXPECT_EQ(doc.pages.first().textsOf(q("title")), QStringList({q("Staff Turnover Report By Moving Average as at March 2024")}));
    // The moving average of D1/O1: 1 of (4 + 4) / 2.
    EXPECT_EQ(doc.textsOf(q("RATE")).value(1), q("25.00"));
    // A second Preview by the second choices replaces the rows.
    dialog.findChild<QComboBox*>(q("wwDBComboBox2"))->setCurrentIndex(0);   // Department
    dialog.findChild<QCheckBox*>(q("CheckBox1"))->setChecked(true);         // nobody has a gross wage
    dialog.findChild<QPushButton*>(q("BitBtn3"))->click();
    EXPECT_EQ(shown, 1);   // no row to print: "No record found" instead of a report
    EXPECT_EQ(rows(), QStringList());
}

TEST_P(HrReportsTest, GrossRateLinesOfThePeriod)
{
    employee("G1", "2020-01-01", "");
    employee("G2", "2020-01-01", "", "HR1", "T");    // wages hidden from a "T" user
    employee("G3", "2020-01-01", "");                // no row for the period
    employee("G4", "2020-01-01", "", "OTHER");       // not the user's
    db::Query::run(db(), q("UPDATE EMPLOYEE SET EMP_NAME = 'Abcdefghij Klmnopqrst Uvw' WHERE EMP_NO = 'G1'"));
    const auto ytd = [&](const char* emp, const char* period, const char* cycle, const char* basic) {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_BASIC, GRP_ALLOWANCE, GRP_1_SHIFT, GRP_6_SHIFT, "
                               "GRP_AVG_SHIFT, GRP_TOTAL, GRP_D_RATE, GRP_H_RATE) "
                               "VALUES (:E, :P, :C, :B, 120.05, 33.33, 0.01, 5.56, 3579.39, 164.13, 20.52)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("B"), Money::parseOrThrow(q(basic))}});
    };
    ytd("G1", "202403", "E", "3456.78");
    ytd("G1", "202403", "M", "1.00");
    ytd("G2", "202403", "E", "9999.99");
    ytd("G3", "202402", "E", "1.00");
    ytd("G4", "202403", "E", "1.00");
    const report::Document all = report::layout(PrepareGrossRateReport(db(), ctx));
    EXPECT_EQ(all.textsOf(q("EMP_NO")), QStringList({q("G1"), q("G2")}));
    ctx.hideWageMode = q("T");
    ctx.hideWageCondition = common::SqlFilter::constant(q("and (COALESCE(EMPLOYEE.HIDE_WAGE, '') <> 'T' ) "));
    ctx.reportSubtitle = q("ALL  (Exclude Hide Wage Employee)");
    TFormGrprpt form(db(), ctx);
    form.setPeriod(q("202403"), q("E"));
    int shown = 0;
    form.setViewer([&](const report::Document&) { ++shown; });
    form.PrintReport();
    ASSERT_EQ(shown, 1);
    ASSERT_TRUE(form.lastDocument());
    const report::Document& doc = *form.lastDocument();
    EXPECT_EQ(doc.caption, q("GRP Report"));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.textsOf(q("EMP_NO")), QStringList({q("G1")}));
    EXPECT_EQ(doc.textsOf(q("EMP_NAME")), QStringList({q("Abcdefghij Klmnopqrs")}));
    const char* expected[][2] = {{"GRP_BASIC", "3456.78"}, {"GRP_ALLOWANCE", "120.05"}, {"GRP_1_SHIFT", "33.33"},
                                 {"GRP_2_SHIFT", "0.00"}, {"GRP_6_SHIFT", "0.01"}, {"GRP_AVG_SHIFT", "5.56"},
                                 {"GRP_TOTAL", "3579.39"}, {"GRP_D_RATE", "164.13"}, {"GRP_H_RATE", "20.52"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(doc.textsOf(q(field)), QStringList({q(value)})) << field;
    const report::Page& page = doc.pages.first();
    EXPECT_EQ(page.textsOf(q("title")), QStringList({q("Gross Pay Rate Checking Report as of End March 2024")}));
    EXPECT_EQ(page.textsOf(q("query")), QStringList({q("Query : ALL  (Exclude Hide Wage Employee)")}));
    EXPECT_EQ(page.textsOf(q("userid")), QStringList({q("USERID :HR1")}));
    QStringList months;
    for (int i = 1; i <= 6; ++i) months << page.textsOf(q("heading:GRP_%1_SHIFT").arg(i));
    EXPECT_EQ(months, QStringList({q("FEB"), q("JAN"), q("DEC"), q("NOV"), q("OCT"), q("SEP")}));
    EXPECT_EQ(doc.textsOf(q("totalemployees")), QStringList({q("1")}));
    // The mid-month run of the same period.
    form.setPeriod(q("202403"), q("M"));
    form.PrintReport();
    EXPECT_EQ(form.lastDocument()->textsOf(q("GRP_BASIC")), QStringList({q("1.00")}));
    EXPECT_EQ(form.lastDocument()->pages.first().textsOf(q("title")),
              QStringList({q("Gross Pay Rate Checking Report as of Mid March 2024")}));
}

VELTO_DB_TEST_SUITE(HrReportsTest);

} // namespace
} // namespace velto::test
