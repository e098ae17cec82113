// The HR reports of the report menu on a company made by the program's own
// company creation, reached from the main window's menu, on both engines:
// the gross rate pay checking report of the paid month, the staff turnover
// by moving average, and the career progression report of the HR report
// criteria dialog.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/hr/forms/TFormGrprpt.h"
#include "reports/hr/forms/TFormTfr.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "shell/main/main_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class HrReportsEndToEndTest : public CompanyWindowTest {
protected:
    // Makes the company with the demo's paid month, lets `seed` add to it,
    // logs on to the paid month as MASTER and runs `inMain` in the main
    // window.
    void run(const std::function<void(db::Database&)>& seed, const std::function<void(shell::TFormMain&)>& inMain)
    {
        months = createPaidCompany(prompt, [&](db::Database& company, const app::DemoMonths& paid) {
            months = paid;
            seed(company);
        });
        const bool reached = logOnAndRun(
            prompt, months.paidPeriod, {q("GrossRate1"), q("StaffMovementReport1"), q("MovingAverage1"), q("CareerProgression1")},
            inMain);
        ASSERT_TRUE(reached) << said().toStdString();
    }
    QString said() const { return prompt.texts().join(QLatin1Char('|')); }
    QDate monthStart() const { return QDate(months.paidPeriod.left(4).toInt(), months.paidPeriod.mid(4, 2).toInt(), 1); }

    ui::ScriptedPrompt prompt;
    app::DemoMonths months;
};

TEST_P(HrReportsEndToEndTest, GrossRateReportOfThePaidMonth)
{
    QString emp;
    int lines = 0;
    run([&](db::Database& db) {
        emp = db::Query::scalar(db, q("SELECT MIN(EMPCODE) FROM YTDEMPL WHERE PERIOD = :P AND CYCLE = 'E'"),
                                {{q("P"), months.paidPeriod}}).asString().trimmed();
        lines = db::Query::scalar(db, q("SELECT COUNT(*) FROM YTDEMPL WHERE PERIOD = :P AND CYCLE = 'E'"),
                                  {{q("P"), months.paidPeriod}}).asInt();
        db::Query::run(db, q("UPDATE YTDEMPL SET GRP_BASIC = 4321.09, GRP_TOTAL = 4400.10, GRP_D_RATE = 199.45 "
                             "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'"),
                       {{q("E"), emp}, {q("P"), months.paidPeriod}});
    }, [&](shell::TFormMain& main) {
        EXPECT_EQ(shell::BuildMainMenuModel()[q("GrossRate1")].caption, q("Gross Rate Pay Report"));
        std::optional<report::Document> doc;
        bool previewed = false;
        whenShown([] { return shownTopLevel<QPrintPreviewDialog>() != nullptr; }, [&] {
            auto* p = shownTopLevel<QPrintPreviewDialog>();
            previewed = true;
            EXPECT_EQ(p->windowTitle(), q("GRP Report"));
            if (auto* form = main.findChild<reports::TFormGrprpt*>()) doc = form->lastDocument();
            p->reject();
        });
        main.runCommand(q("GrossRate1"));
        ASSERT_TRUE(previewed) << said().toStdString();
        ASSERT_TRUE(doc);
        ASSERT_GT(lines, 0);
        EXPECT_EQ(doc->rows, lines);
        const int at = int(doc->textsOf(q("EMP_NO")).indexOf(emp));
        ASSERT_GE(at, 0);
        EXPECT_EQ(doc->textsOf(q("GRP_BASIC")).value(at), q("4321.09"));
        EXPECT_EQ(doc->textsOf(q("GRP_TOTAL")).value(at), q("4400.10"));
        EXPECT_EQ(doc->textsOf(q("GRP_D_RATE")).value(at), q("199.45"));
        EXPECT_EQ(doc->textsOf(q("totalemployees")), QStringList({QString::number(lines)}));
        EXPECT_TRUE(doc->pages.first().textsOf(q("title")).value(0).startsWith(q("Gross Pay Rate Checking Report as of End ")));
    });
}

TEST_P(HrReportsEndToEndTest, StaffTurnoverByMovingAverage)
{
    QString hiredAndLeft;
    int staff = 0;
    report::Document doc;
    run([&](db::Database& db) {
        const QStringList codes = app::DemoEmployeeCodes();
        staff = int(codes.size());
        ASSERT_GE(staff, 2);
        db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'HRD', 'Human Resources')"));
        for (const QString& e : codes)
            db::Query::run(db, q("INSERT INTO EMP_PROS (EMP_CODE, CODE, PROGRESSION_DATE, PAY_EFFECTIVE_DATE, DEPARTMENT, OCCUPATION) "
                                 "SELECT EMP_NO, 'FJOIN', HIRED_DATE, HIRED_DATE, 'HRD', 'OPS' FROM EMPLOYEE WHERE EMP_NO = :E"),
                           {{q("E"), e}});
        // The last demo employee is hired on the first of the login month
        // and leaves on its tenth.
        hiredAndLeft = codes.last();
        db::Query::run(db, q("UPDATE EMPLOYEE SET HIRED_DATE = :H, TERMINATION_DATE = :T WHERE EMP_NO = :E"),
                       {{q("H"), monthStart()}, {q("T"), monthStart().addDays(9)}, {q("E"), hiredAndLeft}});
        db::Query::run(db, q("UPDATE EMP_PROS SET PROGRESSION_DATE = :H, PAY_EFFECTIVE_DATE = :H WHERE EMP_CODE = :E"),
                       {{q("H"), monthStart()}, {q("E"), hiredAndLeft}});
    }, [&](shell::TFormMain& main) {
        EXPECT_EQ(shell::BuildMainMenuModel()[q("MovingAverage1")].menu, q("ManagementReports"));
        EXPECT_EQ(shell::BuildMainMenuModel()[q("ManagementReports1")].submenu, q("ManagementReports"));
        bool shown = false;
        whenShown([] { return shownTopLevel<reports::TFormTfr>() != nullptr; }, [&] {
            auto* d = shownTopLevel<reports::TFormTfr>();
            shown = true;
            EXPECT_EQ(d->TurnoverMethod(), 2);
            d->setViewer([&doc](const report::Document& x) { doc = x; });
            auto* rate = d->findChild<QComboBox*>(q("wwDBComboBoxTurnOver"));
            rate->setCurrentIndex(rate->findText(q("Current Month Turnover%")));
            d->findChild<QPushButton*>(q("BitBtn3"))->click();
            d->close();
        });
        main.runCommand(q("MovingAverage1"));
        ASSERT_TRUE(shown) << said().toStdString();
    });
    auto company = openCompany(q("ACME"));
    db::Query r(*company, q("SELECT HEADCOUNT, NEWHIRE, CUR_RESIGN, CUR_HEADCOUNT FROM WKTFR "
                            "WHERE USERID = 'MASTER' AND DEPARTMENT_CODE = 'HRD' AND OCCUPATION_CODE = 'OPS'"));
    r.open();
    ASSERT_FALSE(r.eof()) << said().toStdString();
    // The employee hired and gone within the month is a new hire and a
    // leaver of the month, not in last month's head count.
    EXPECT_EQ(r.dbl(q("HEADCOUNT")), staff - 1);
    EXPECT_EQ(r.dbl(q("NEWHIRE")), 1);
    EXPECT_EQ(r.dbl(q("CUR_RESIGN")), 1);
    EXPECT_EQ(r.dbl(q("CUR_HEADCOUNT")), staff);
    // One leaver over the average of the two head counts.
    const QString rate = QString::number(100.0 / ((2.0 * staff - 1) / 2), 'f', 2);
    EXPECT_EQ(doc.textsOf(q("RATE")), QStringList({rate}));
    EXPECT_EQ(doc.textsOf(q("group1")), QStringList({q("Human Resources")}));
    EXPECT_TRUE(doc.pages.value(0).textsOf(q("title")).value(0).startsWith(q("Staff Turnover Report By Moving Average as at ")));
}

TEST_P(HrReportsEndToEndTest, CareerProgressionFromTheCriteriaDialog)
{
    QString emp;
    run([&](db::Database& db) {
        emp = app::DemoEmployeeCodes().first();
        if (db::Query::scalar(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'JOB'")).asInt() == 0)
            db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('JOB', 'J1', 'Grade One')"));
        const QString grade = db::Query::scalar(db, q("SELECT MIN(CODE) FROM CODE WHERE CATEGORY = 'JOB'")).asString().trimmed();
        db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'HRD', 'Human Resources')"));
        db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('PRO', 'INCR', 'Annual Increment')"));
        db::Query::run(db, q("INSERT INTO EMP_PROS (EMP_CODE, CODE, PROGRESSION_DATE, PAY_EFFECTIVE_DATE, DEPARTMENT, JOBGRADE, "
                             "OLD_SALARY, INCREMENT_AMT, NEW_SALARY) VALUES (:E, 'INCR', :D, :D, 'HRD', :G, 3200, 256.78, 3456.78)"),
                       {{q("E"), emp}, {q("D"), monthStart().addDays(4)}, {q("G"), grade}});
        db::Query::run(db, q("UPDATE EMPSERV SET DEPARTMENT = 'HRD', JOB_GRADE = :G WHERE EMP_NO = :E"),
                       {{q("G"), grade}, {q("E"), emp}});
    }, [&](shell::TFormMain& main) {
        EXPECT_EQ(shell::BuildMainMenuModel()[q("CareerProgression1")].caption, q("Career Progression"));
        bool shown = false;
        std::optional<report::Document> doc;
        QString caption;
        whenShown([] { return shownTopLevel<reports::TFormCarDia>() != nullptr; }, [&] {
            auto* d = shownTopLevel<reports::TFormCarDia>();
            shown = true;
            caption = d->windowTitle();
            d->setViewer([&doc](const report::Document& x) { doc = x; });
            d->findChild<QPushButton*>(q("BitBtn2"))->click();
            d->close();
        });
        main.runCommand(q("CareerProgression1"));
        ASSERT_TRUE(shown) << said().toStdString();
        EXPECT_EQ(caption, q("Career Progression Report dialog"));
        ASSERT_TRUE(doc) << said().toStdString();
        EXPECT_EQ(doc->textsOf(q("title:EMP_NO")), QStringList({emp}));
        EXPECT_EQ(doc->textsOf(q("NEW_SALARY")), QStringList({q("3456.78")}));
        EXPECT_EQ(doc->textsOf(q("INCREMENT_AMT")), QStringList({q("256.78")}));
        EXPECT_EQ(doc->textsOf(q("CODE")), QStringList({q("Annual Increment")}));
        EXPECT_EQ(doc->textsOf(q("group1")), QStringList({q("Human Resources")}));
    });
    auto company = openCompany(q("ACME"));
    EXPECT_GE(db::Query::scalar(*company, q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Access CAREER PROGRESSION REPORT'"))
                  .asInt(), 1);
}

VELTO_DB_TEST_SUITE(HrReportsEndToEndTest);

} // namespace
} // namespace velto::test
