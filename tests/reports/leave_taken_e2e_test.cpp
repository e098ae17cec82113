// The leave taken, in-lieu and leave deduction reports of a company made
// by the program's own company creation, each reached from its entry of
// the main window's leave menu, on both engines: the criteria window opens
// in its mode, Preview prints the leave records, and the menu's access
// line is written.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/forms/TFormCarDia.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Takes each leave report through the whole program, from the main window's menu to the printed
// fields. A test gives runFromMenu a menu key and a function that works the criteria window.
// runFromMenu seeds the company, logs on, runs the command and keeps the laid-out document in
// doc_. The test then checks doc_ and counts the matching audit lines, so runFromMenu has to come
// before either check.
QString q(const char* text) { return QString::fromLatin1(text); }

class LeaveTakenEndToEndTest : public CompanyWindowTest {
protected:
    // A created, paid company; emp_ gets two approved no-pay days in the
    // paid month and an in-lieu credit that expires today.
    bool runFromMenu(const QString& menuKey, const std::function<void(reports::TFormCarDia*)>& drive)
    {
        // The months follow today's date, so no period is fixed here. A paidPeriod of "202406"
        // splits into year 2024 and month 6, which makes first_ 1 June 2024.
        months_ = app::DemoMonthsOf(QDate::currentDate());
        const int y = months_.paidPeriod.left(4).toInt(), m = months_.paidPeriod.mid(4, 2).toInt();
        first_ = QDate(y, m, 1);
        createPaidCompany(prompt_, [&](db::Database& db, const app::DemoMonths&) {
            // Takes the lowest employee number, so the test needs no knowledge of the numbers the
            // company was given. It is trimmed to compare equal with the printed text.
            emp_ = db::Query::scalar(db, q("SELECT MIN(EMP_NO) FROM EMPLOYEE")).asString().trimmed();
            // The leave codes of the records, as the code set-up would have them.
            for (const char* code : {"NPL", "LIEU"})
                if (db::Query::scalar(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA' AND CODE = :C"), {{q("C"), q(code)}})
                        .asInt() == 0)
                    db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', :C, :C)"), {{q("C"), q(code)}});
            // One application from the 2nd to the 3rd of the paid month. Its ID 9001 ties it to
            // the day rows that follow.
            db::Query::run(db, q("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, DAY, HOUR, APRROVED) "
                                 "VALUES (9001, :E, 'NPL', :F, :T, 2, 0, 'Y')"),
                           {{q("E"), emp_}, {q("F"), first_.addDays(1)}, {q("T"), first_.addDays(2)}});
            // first_ plus 1 and plus 2 are the 2nd and 3rd, one day each, which agrees with the
            // DAY of 2 on the application.
            for (int i = 1; i <= 2; ++i)
                db::Query::run(db, q("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, DAY, HOUR, APPROVED, PERIOD, CYCLE) "
                                     "VALUES ('NPL', :E, :D, 9001, 1, 0, 'Y', :P, 'E')"),
                               {{q("E"), emp_}, {q("D"), first_.addDays(i)}, {q("P"), months_.paidPeriod}});
            // Nothing of the 1.5 days is taken, so the full credit is still open on its expiry
            // day.
            db::Query::run(db, q("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, LVHOUR, APPROVAL, EXPIRED_DATE, "
                                 "TAKEN, BALANCE) VALUES (:E, 'LIEU', :L, 1.5, 0, 'Y', :X, 0, 1.5)"),
                           {{q("E"), emp_}, {q("L"), QDate(y, 1, 2)}, {q("X"), QDate::currentDate()}});
        });
        // Stays false when the window never opens, so a test stops there instead of judging an
        // empty doc_.
        bool shown = false;
        logOnAndRun(prompt_, months_.paidPeriod, {menuKey}, [&](shell::TFormMain& main) {
            // Set up before the command runs, so the callback is already waiting when the window
            // appears.
            whenShown([] { return shownTopLevel<reports::TFormCarDia>() != nullptr; }, [&] {
                shown = true;
                auto* d = shownTopLevel<reports::TFormCarDia>();
                // The viewer must be replaced before drive clicks Preview, or the document would
                // not reach doc_.
                d->setViewer([this](const report::Document& x) { doc_ = x; });
                drive(d);
                d->close();
            });
            main.runCommand(menuKey);
        });
        return shown;
    }
    int audits(const char* text)
    {
        // Opens the company database again and counts the lines whose OPERATION equals the text
        // exactly.
        auto company = openCompany(q("ACME"));
        return db::Query::scalar(*company, q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = :O"), {{q("O"), q(text)}}).asInt();
    }
    ui::ScriptedPrompt prompt_;
    app::DemoMonths months_;
    QDate first_;
    QString emp_;
    // The last document handed to the viewer; it stays empty when Preview produces none.
    report::Document doc_;
};

TEST_P(LeaveTakenEndToEndTest, LeaveTakenReportFromTheLeaveMenu)
{
    const bool shown = runFromMenu(q("LeaveTakenReport1"), [](reports::TFormCarDia* d) {
        for (const char* name : {"wwDBComboBox3", "wwDBComboBox2"}) {
            auto* g = d->findChild<QComboBox*>(q(name));
            // "NA" stands for no grouping. findData gives -1 when the entry is absent, which would
            // leave the combo without a selection.
            g->setCurrentIndex(g->findData(q("NA")));
        }
        // The second day only.
        auto* from = d->findChild<QDateEdit*>(q("DateEdit1"));
        // From a start on the 1st, two days later is the 3rd: the day row of the 2nd drops out and
        // 1.00 of the 2.00 days remains.
        from->setDate(from->date().addDays(2));
        d->findChild<QPushButton*>(q("BitBtn2"))->click();
    });
    // What the prompts said goes into the failure messages, since a refused Preview would explain
    // itself there.
    const QString said = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(shown) << said.toStdString();
    EXPECT_EQ(doc_.textsOf(q("employee")), QStringList{emp_}) << said.toStdString();
    EXPECT_EQ(doc_.textsOf(q("CDAY1")), QStringList{q("1.00")}) << said.toStdString();
    EXPECT_EQ(doc_.textsOf(q("employeeTotalDays")), QStringList{q("1.00")});
    EXPECT_GE(audits("Access LEAVE REPORT"), 1);
}

TEST_P(LeaveTakenEndToEndTest, LeaveAdjustmentReportFromTheLeaveMenu)
{
    const bool shown = runFromMenu(q("LeaveAdjustmentReport1"), [](reports::TFormCarDia* d) {
        d->findChild<QPushButton*>(q("BitBtn2"))->click();
    });
    const QString said = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(shown) << said.toStdString();
    // Expiring today: forfeited.
    EXPECT_EQ(doc_.textsOf(q("FORFEIT")), QStringList{q("1.50")}) << said.toStdString();
    // The whole 1.5 is forfeited, so 1.5 less 1.5 leaves nothing usable.
    EXPECT_EQ(doc_.textsOf(q("ACTUAL_BALANCE")), QStringList{q("0.00")});
    EXPECT_GE(audits("LEAVE ADJUSTMENT REPORT"), 1);
}

TEST_P(LeaveTakenEndToEndTest, LeaveDeductionReportFromTheLeaveMenu)
{
    const bool shown = runFromMenu(q("mniLVDEDRPT"), [](reports::TFormCarDia* d) {
        d->findChild<QPushButton*>(q("BitBtn2"))->click();
    });
    const QString said = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(shown) << said.toStdString();
    // This report prints a line for each day row, not for each application. The outer parentheses
    // keep the macro from splitting the list at its comma.
    EXPECT_EQ(doc_.textsOf(q("DAY")), (QStringList{q("1.00"), q("1.00")})) << said.toStdString();
    EXPECT_EQ(doc_.textsOf(q("subTotalDAY")), QStringList{q("2.00")});
    EXPECT_GE(audits("LEAVE DEDUCTION REPORT"), 1);
}

VELTO_DB_TEST_SUITE(LeaveTakenEndToEndTest);

} // namespace
} // namespace velto::test
