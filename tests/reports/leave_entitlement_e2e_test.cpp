// The leave entitlement reports of a company made by the program's own
// company creation, reached from "Leave Entitlement" of the main window's
// leave reports, on both engines: the criteria dialog opens in its
// entitlement mode, the leave balance format prints the leave approved for
// later months, the detailed format builds the user's leave rows and prints
// them, and the menu's access line is written.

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
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class LeaveEntitlementEndToEndTest : public CompanyWindowTest {};

TEST_P(LeaveEntitlementEndToEndTest, EntitlementReportsFromTheLeaveMenu)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    const QString year = months.paidPeriod.left(4);
    const QDate first(year.toInt(), months.paidPeriod.mid(4, 2).toInt(), 1);
    QString emp;
    createPaidCompany(prompt, [&](db::Database& db, const app::DemoMonths&) {
        emp = db::Query::scalar(db, q("SELECT MIN(EMP_NO) FROM EMPLOYEE")).asString().trimmed();
        // A leave year that starts in the login month, and the ledger the
        // entitlement engine keeps: the login month is the year's first.
        db::Query::run(db, q("DELETE FROM LEAVESET"));
        db::Query::run(db, q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) "
                             "VALUES (:P, :S, :E, 'F', 'L')"),
                       {{q("P"), year}, {q("S"), first}, {q("E"), first.addYears(1).addDays(-1)}});
        if (db::Query::scalar(db, q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA' AND CODE = 'ANNU'")).asInt() == 0)
            db::Query::run(db, q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', 'ANNU', 'ANNUAL LEAVE')"));
        db::Query::run(db, q("DELETE FROM EMPENT WHERE EMPCODE = :E AND LEAVE_CODE = 'ANNU'"), {{q("E"), emp}});
        db::Query::run(db, q("DELETE FROM EMP_LVTX WHERE EMPCODE = :E AND LEAVE_CODE = 'ANNU'"), {{q("E"), emp}});
        db::Query::run(db, q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                             "VALUES (:E, :Y, 'ANNU', 14, 2.5, -1, 1)"),
                       {{q("E"), emp}, {q("Y"), year}});
        for (const auto& [month, total, take, balance] :
             {std::tuple{"01", "1.1667", "3.5", "0.1667"}, std::tuple{"12", "14", "5.0", "11.5"}})
            db::Query::run(db, q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXENTITLE, "
                                 "TXTAKE, TXBALANCE) VALUES (:Y, :E, 'ANNU', :Y, :M, :T, :T, :K, :B)"),
                           {{q("E"), emp}, {q("Y"), year}, {q("M"), q(month)}, {q("T"), Money::parseOrThrow(q(total))},
                            {q("K"), Money::parseOrThrow(q(take))}, {q("B"), Money::parseOrThrow(q(balance))}});
    });

    bool shown = false;
    QString caption;
    QList<report::Document> docs;
    logOnAndRun(prompt, months.paidPeriod, {q("MenuItem76")}, [&](shell::TFormMain& main) {
        whenShown([] { return shownTopLevel<reports::TFormCarDia>() != nullptr; }, [&] {
            auto* d = shownTopLevel<reports::TFormCarDia>();
            shown = true;
            caption = d->windowTitle();
            d->setViewer([&docs](const report::Document& x) { docs << x; });
            auto* format = d->findChild<QComboBox*>(q("wwDBComboBox1"));
            auto* preview = d->findChild<QPushButton*>(q("BitBtn2"));
            // The balance with leave approved in advance, then the
            // detailed report from the user's leave rows.
            format->setCurrentIndex(3);
            preview->click();
            format->setCurrentIndex(0);
            preview->click();
            d->close();
        });
        main.runCommand(q("MenuItem76"));
    });

    const QString said = prompt.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(shown) << said.toStdString();
    EXPECT_EQ(caption, q("Leave Entitlement Report dialog"));
    ASSERT_EQ(docs.size(), 2) << said.toStdString();
    const report::Document& balance = docs[0];
    const int at = int(balance.textsOf(q("EMP_NO")).indexOf(emp));
    ASSERT_GE(at, 0) << said.toStdString();
    EXPECT_EQ(balance.textsOf(q("BF")).value(at), q("2.50"));
    EXPECT_EQ(balance.textsOf(q("CURRENT")).value(at), q("1.17"));
    EXPECT_EQ(balance.textsOf(q("TAKEN")).value(at), q("3.50"));
    EXPECT_EQ(balance.textsOf(q("ADV_APPROVED")).value(at), q("1.50"));
    EXPECT_EQ(balance.textsOf(q("BALANCE")).value(at), q("-1.33"));   // 1.1667 + 2.5 - 5.0
    const report::Document& detailed = docs[1];
    const int row = int(detailed.textsOf(q("employee")).indexOf(emp));
    ASSERT_GE(row, 0) << said.toStdString();
    EXPECT_EQ(detailed.textsOf(q("LEAVE_DESC")).value(row), q("ANNUAL LEAVE"));
    EXPECT_EQ(detailed.textsOf(q("FULL")).value(row), q("14.00"));   // the year-end ledger's total
    EXPECT_EQ(detailed.textsOf(q("FORFEIT")).value(row), q("-1.00"));
    EXPECT_EQ(detailed.textsOf(q("AVAIL")).value(row), q("1.00"));
    EXPECT_EQ(detailed.textsOf(q("TAKEN")).value(row), q("3.50"));
    auto company = openCompany(q("ACME"));
    db::Query r(*company, q("SELECT TXTOTAL, AVAIL FROM WKLEAVE WHERE USERID = 'MASTER' AND EMP_NO = :E "
                            "AND LEAVE_CODE = 'ANNU'"));
    r.bind(q("E"), emp);
    r.open();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.money(q("TXTOTAL")).toString(4), q("1.1667"));
    EXPECT_EQ(r.money(q("AVAIL")).toString(4), q("0.1667"));
    EXPECT_GE(db::Query::scalar(*company, q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Access LEAVE ENTITLEMENT REPORT'"))
                  .asInt(), 1);
}

VELTO_DB_TEST_SUITE(LeaveEntitlementEndToEndTest);

} // namespace
} // namespace velto::test
