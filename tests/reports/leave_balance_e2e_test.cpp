// The leave balance report of a company made by the program's own company
// creation, reached from "Leave Balance Report" of the main window's leave
// menu, on both engines: the criteria dialog opens in its balance mode,
// Preview builds the user's leave rows from the entitlement ledger and
// prints them, and the menu's access line is written.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/forms/TFormCarDia.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Takes the report along the user's path and compares what it prints and stores with a ledger
// seeded by hand. createPaidCompany hands the new company's database to a callback that writes one
// employee's entitlement and leave movement. logOnAndRun then runs the menu command in the main
// window, and a waiting callback fills in the dialog and catches the document. The page texts, the
// WKLEAVE row and the audit line are checked after that.
QString q(const char* text) { return QString::fromLatin1(text); }

// Adds nothing to its base; the separate name gives the test a suite of its own to instantiate.
class LeaveBalanceEndToEndTest : public CompanyWindowTest {};

TEST_P(LeaveBalanceEndToEndTest, LeaveBalanceReportFromTheLeaveMenu)
{
    ui::ScriptedPrompt prompt;
    // The period follows today's date, so year and month are cut from its text: 202403 would give
    // 2024 and 03.
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    const QString year = months.paidPeriod.left(4);
    const QString month = months.paidPeriod.mid(4, 2);
    QString emp;
    createPaidCompany(prompt, [&](db::Database& db, const app::DemoMonths&) {
        // Trimmed because the number is later looked up among the printed texts, where padding
        // would keep it from matching.
        emp = db::Query::scalar(db, q("SELECT MIN(EMP_NO) FROM EMPLOYEE")).asString().trimmed();
        // A calendar leave year and the ledger the entitlement engine keeps.
        db::Query::run(db, q("DELETE FROM LEAVESET"));
        db::Query::run(db, q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) "
                             "VALUES (:P, :S, :E, 'F', 'L')"),
                       {{q("P"), year}, {q("S"), QDate(year.toInt(), 1, 1)}, {q("E"), QDate(year.toInt(), 12, 31)}});
        if (db::Query::scalar(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA' AND CODE = 'ANNU'")).asInt() == 0)
            db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', 'ANNU', 'ANNUAL LEAVE')"));
        // BF returns in the report as 2.5 and AVAIL as an ADJU of 1. The FULL of 14 does not enter
        // the printed total.
        db::Query::run(db, q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                             "VALUES (:E, :Y, 'ANNU', 14, 2.5, 0, 1)"),
                       {{q("E"), emp}, {q("Y"), year}});
        db::Query::run(db, q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, TXBALANCE) "
                             "VALUES (:Y, :E, 'ANNU', :Y, :M, 7.1667, 3.5, 7.1667)"),
                       {{q("E"), emp}, {q("Y"), year}, {q("M"), month}});
    });

    bool shown = false;
    QString caption;
    report::Document doc;
    logOnAndRun(prompt, months.paidPeriod, {q("LeaveBalanceReport1")}, [&](shell::TFormMain& main) {
        // Registered before runCommand, so that the callback is already waiting when the command
        // opens the dialog.
        whenShown([] { return shownTopLevel<reports::TFormCarDia>() != nullptr; }, [&] {
            auto* d = shownTopLevel<reports::TFormCarDia>();
            shown = true;
            caption = d->windowTitle();
            // Set before Preview is clicked. The document is copied out because it is read after
            // the dialog has closed.
            d->setViewer([&doc](const report::Document& x) { doc = x; });
            // By employee number, no groups.
            for (const char* name : {"wwDBComboBox3", "wwDBComboBox2"}) {
                auto* g = d->findChild<QComboBox*>(q(name));
                // Picked by item data, not by the text shown. findData gives -1 for a missing
                // entry, which would clear the selection.
                g->setCurrentIndex(g->findData(q("NA")));
            }
            auto* order = d->findChild<QComboBox*>(q("wwDBComboBoxName"));
            order->setCurrentIndex(order->findData(q("EMP_NO")));
            d->findChild<QPushButton*>(q("BitBtn2"))->click();
            d->close();
        });
        main.runCommand(q("LeaveBalanceReport1"));
    });

    const QString said = prompt.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(shown) << said.toStdString();
    EXPECT_EQ(caption, q("Leave Balance Report dialog"));
    ASSERT_GE(doc.rows, 1) << said.toStdString();
    const int at = int(doc.textsOf(q("EMP_NO")).indexOf(emp));
    // The position found here also indexes the other columns, which relies on each row printing
    // one text per field. A missing employee gives -1, so the test stops.
    ASSERT_GE(at, 0) << said.toStdString();
    EXPECT_EQ(doc.textsOf(q("LEAVE_CODE")).value(at), q("ANNU"));
    EXPECT_EQ(doc.textsOf(q("AENTITLE")).value(at), q("7.17"));
    EXPECT_EQ(doc.textsOf(q("TAKEN")).value(at), q("3.50"));
    EXPECT_EQ(doc.textsOf(q("TOTAL")).value(at), q("10.67"));   // 1 + 0 + 7.1667 + 2.5
    // The rows stay for the user, to the ten-thousandth of a day.
    auto company = openCompany(q("ACME"));
    db::Query r(*company, q("SELECT AENTITLE, AVAIL, BF, ADJU FROM WKLEAVE WHERE USERID = 'MASTER' AND EMP_NO = :E "
                            "AND LEAVE_CODE = 'ANNU'"));
    r.bind(q("E"), emp);
    r.open();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.money(q("AENTITLE")).toString(4), q("7.1667"));
    // AVAIL in this table holds the 7.1667 of the leave movement; the 1 entered as AVAIL in EMPENT
    // is found under ADJU.
    EXPECT_EQ(r.money(q("AVAIL")).toString(4), q("7.1667"));
    EXPECT_EQ(r.money(q("BF")).toString(4), q("2.5000"));
    EXPECT_EQ(r.money(q("ADJU")).toString(4), q("1.0000"));
    EXPECT_GE(db::Query::scalar(*company, q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Access LEAVE BALANCE REPORT'"))
                  .asInt(), 1);
}

VELTO_DB_TEST_SUITE(LeaveBalanceEndToEndTest);

} // namespace
} // namespace velto::test
