// The checking reports of a company made by the program's own company
// creation and paid by its pay months, each from its main-window menu
// entry on both engines: the rate list of overtime, shift, no-pay and rest
// days against the month's pay records, the allowance checking report
// against the month's pay items, the diem allowance report with a diem
// amount kept on one of them, and the RMB tax report.

#include "demo_company.h"
#include "support/ui_wait.h"
#include "demo_overtime.h"
#include "program_start.h"
#include "shell/company/company_fixture.h"

#include "common/session/settings_file.h"
#include "common/values/format.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/checking/forms/TFormRMBReport.h"
#include "reports/checking/forms/TRptParamAllwDedChk.h"
#include "reports/checking/forms/TRptParamOTShfNPL.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/main/main_menu.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Converts as Latin-1, so only literals within that character set reach the forms and the SQL
// unchanged.
QString eq(const char* text) { return QString::fromLatin1(text); }

// Adds nothing to the company fixture; the separate name lets this file's tests be instantiated as
// a suite of their own.
class CheckingCompanyEndToEndTest : public CompanyDbTest {};

// Runs in two halves. The first makes and pays a company and reads the expected figures straight
// from its tables with SQL. The second logs in through the windows, collects what each report
// produced inside callbacks, and compares the two sides only after the logon click has returned.
TEST_P(CheckingCompanyEndToEndTest, EachCheckingReportFromItsMenuEntryOnTheLoginMonth)
{
    // One prompt serves the company creation, the pay run, the login and the forms, so its
    // collected texts are added to several failure messages below to show what the program said
    // instead of carrying on.
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const char* c : {"CheckDataEntry1", "RateList1", "CheckingReport1", "DiemAllowanceReport1", "RMBTax1"})
        ASSERT_TRUE(commands.has(eq(c))) << c;
    // The two checks sit under "NPL/Shift/OT/Rest-day"; the diem report is not shown.
    const shell::MenuModel menu = shell::BuildMainMenuModel();
    EXPECT_EQ(menu[eq("NPLShiftOT1")].submenu, eq("NPLShfOTRestday1"));
    EXPECT_EQ(menu[eq("CheckDataEntry1")].menu, eq("NPLShfOTRestday1"));
    EXPECT_EQ(menu[eq("CheckDataEntry1")].caption, eq("Check Data Entry"));
    EXPECT_EQ(menu[eq("RateList1")].caption, eq("Rate List"));
    EXPECT_EQ(menu[eq("CheckingReport1")].caption, eq("Checking Report"));
    // The entry is hidden although its command is registered, which is why the reports are started
    // by command name further down and not by picking menu items.
    EXPECT_FALSE(menu[eq("DiemAllowanceReport1")].visible);
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    // Only the address is stored here, so the host has to outlive the window that uses these
    // services; it is declared earlier and therefore destroyed later.
    services.host = &host;
    createCompany(eq("ACME"), eq("ACME PTE LTD"), prompt);
    // The months follow today's date, so no period can be written as a literal in this test; every
    // query binds months.demoPeriod.
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    // Declared outside the block because the company handle goes out of scope before the window
    // opens, while these figures are needed at the very end.
    Money ot, shift, npl, rest, items, diem, taxable;
    int paid = 0;
    {
        auto company = openCompany(eq("ACME"));
        app::AddDemoPayroll(*company, months, eq("MASTER"));
        // The demo month with overtime, a no-pay day, a shift and a public
        // holiday entered, paid by the program's own run.
        app::SeedDemoOvertime(*company, months);
        app::AddDemoNoPayLeave(*company, months);
        // This row and the rest-day row below carry no amounts. The pay run has to price them, so
        // both must be in place before PayDemoMonth; entered later, they would leave the shift and
        // rest-day sums without them.
        db::Query::run(*company, eq("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES (:P, 'E', 'D001', 1, 3)"),
                       {{eq("P"), months.demoPeriod}});
        db::Query::run(*company, eq("INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) VALUES (:P, 'E', 'D002', '1.0DPH', 1)"),
                       {{eq("P"), months.demoPeriod}});
        ui::CountingProgress progress;
        app::PayDemoMonth(*company, months.demoPeriod, eq("MASTER"), prompt, progress);
        db::Query sums(*company, eq("SELECT COUNT(*) AS N, SUM(OTAMT) AS OT, SUM(SHIFTAMT) AS SF, SUM(TOTAL_NPL) AS NPL, "
                                    "SUM(RESTAMT) AS RD FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E'"));
        sums.bind(eq("P"), months.demoPeriod);
        sums.open();
        paid = int(sums.integer(eq("N")));
        ot = sums.money(eq("OT"));
        shift = sums.money(eq("SF"));
        npl = sums.money(eq("NPL"));
        rest = sums.money(eq("RD"));
        // The dialog's code range: the year's first and last codes.
        db::Query aw(*company, eq("SELECT SUM(AMOUNT) AS A FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E' "
                                  "AND ALLW_DED_CODE >= (SELECT MIN(ALLOW_CODE) FROM ALLOWNCE WHERE [YEAR] = :Y) "
                                  "AND ALLW_DED_CODE <= (SELECT MAX(ALLOW_CODE) FROM ALLOWNCE WHERE [YEAR] = :Y)"));
        // The year is the first four characters of the period, so 202603 gives 2026. One bind of Y
        // serves both places where the query names it.
        aw.bind(eq("P"), months.demoPeriod).bind(eq("Y"), months.demoPeriod.left(4));
        aw.open();
        items = aw.money(eq("A"));
        // A made company's pay items keep a diem code and amount: one item
        // of the month gets a diem amount 10.25 below its amount.
        ASSERT_TRUE(company->columnExists(eq("P_DTRXAW"), eq("DIEM_CODE")));
        ASSERT_TRUE(company->columnExists(eq("P_DTRXAW"), eq("DIEM_AMT")));
        // The limit of 20 keeps the diem amount positive after 10.25 is taken off, and the
        // ordering makes the choice of item repeatable. An item of 100.00 would get a diem amount
        // of 89.75 and leave 10.25 taxable.
        db::Query one(*company, eq("SELECT EMPCODE, ALLW_DED_CODE, NO, AMOUNT FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E' "
                                   "AND AMOUNT > 20 ORDER BY EMPCODE, ALLW_DED_CODE, NO"));
        one.bind(eq("P"), months.demoPeriod);
        one.open();
        ASSERT_FALSE(one.eof());
        diem = one.money(eq("AMOUNT")) - Money::parseOrThrow(eq("10.25"));
        // Employee, code and NO together pick the item just read. If a second item took the diem
        // amount as well, the report's diem total would no longer equal the single value kept in
        // diem.
        db::Query::run(*company, eq("UPDATE P_DTRXAW SET DIEM_CODE = 'MY', DIEM_AMT = :D WHERE PERIOD = :P AND CYCLE = 'E' "
                                    "AND EMPCODE = :E AND ALLW_DED_CODE = :C AND NO = :N"),
                       {{eq("D"), diem}, {eq("P"), months.demoPeriod}, {eq("E"), one.text(eq("EMPCODE"))},
                        {eq("C"), one.text(eq("ALLW_DED_CODE"))}, {eq("N"), one.integer(eq("NO"))}});
        // Taxable: what each item of the code range pays above its diem amount.
        db::Query tax(*company, eq("SELECT SUM(CASE WHEN AMOUNT - COALESCE(DIEM_AMT, 0) > 0 THEN AMOUNT - COALESCE(DIEM_AMT, 0) "
                                   "ELSE 0 END) AS T FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E' "
                                   "AND ALLW_DED_CODE >= (SELECT MIN(ALLOW_CODE) FROM ALLOWNCE WHERE [YEAR] = :Y) "
                                   "AND ALLW_DED_CODE <= (SELECT MAX(ALLOW_CODE) FROM ALLOWNCE WHERE [YEAR] = :Y)"));
        tax.bind(eq("P"), months.demoPeriod).bind(eq("Y"), months.demoPeriod.left(4));
        tax.open();
        taxable = tax.money(eq("T"));
    }
    // These checks keep the later comparisons meaningful, since an empty report would match sums
    // of zero. The no-pay total is kept as a negative amount, hence the reversed comparison.
    ASSERT_GT(paid, 0);
    EXPECT_GT(ot, Money());
    EXPECT_GT(shift, Money());
    EXPECT_LT(npl, Money());
    EXPECT_GT(rest, Money());
    EXPECT_NE(items, Money());
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    ServiceLogin login(prompt, eq("MASTER"), eq("master-pw"), months.demoPeriod);
    // The login has to be in place before the logon button is clicked. It carries the paid month,
    // and the test never sets a period in a dialog, so the reports must take theirs from the
    // login.
    window.setLoginRunner(&login);

    PreviewCloser previews;
    // Opens the command's dialog from the main window, presses its button,
    // lets the preview show and closes both.
    auto runFrom = [&](shell::TFormMain* main, const char* command, auto* typeTag, const char* button, auto&& inspect) {
        using Form = std::remove_pointer_t<decltype(typeTag)>;
        bool shown = false;
        whenShown([] { return shownTopLevel<Form>() != nullptr; }, [&] {
            auto* form = shownTopLevel<Form>();
            shown = true;
            // The template keyword is needed because Form depends on a template parameter; without
            // it the angle bracket would be parsed as a comparison.
            form->template findChild<QPushButton*>(eq(button))->click();
            inspect(*form);
            form->close();
        });
        main->runCommand(eq(command));
        EXPECT_TRUE(shown) << command << " " << prompt.texts().join(eq("|")).toStdString();
    };

    // Each stays empty until its callback fills it, which separates a report that never ran from
    // one with wrong figures. They hold copies, as the forms are gone when the checks run.
    std::optional<reports::OtShiftCheckResult> rate;
    QString rateTitle;
    std::optional<report::Document> allowances, diems;
    std::optional<QList<reports::RmbTaxLine>> rmb;
    // Also armed ahead of the click that leads to it. The four reports run one after another
    // inside this callback, and the checks after the click rely on all of them having finished.
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
        auto* main = shownTopLevel<shell::TFormMain>();
        runFrom(main, "RateList1", static_cast<reports::TRptParamOTShfNPL*>(nullptr), "BitBtn2",
                [&](reports::TRptParamOTShfNPL& f) {
                    rate = f.lastResult();
                    if (f.lastDocument()) rateTitle = f.lastDocument()->textsOf(eq("title")).value(0);
                });
        runFrom(main, "CheckingReport1", static_cast<reports::TRptParamAllwDedChk*>(nullptr), "BitBtn2",
                [&](reports::TRptParamAllwDedChk& f) { allowances = f.lastDocument(); });
        // The same dialog class as the allowance check, so the command alone decides that the diem
        // variant opens.
        runFrom(main, "DiemAllowanceReport1", static_cast<reports::TRptParamAllwDedChk*>(nullptr), "BitBtn2",
                [&](reports::TRptParamAllwDedChk& f) { diems = f.lastDocument(); });
        runFrom(main, "RMBTax1", static_cast<reports::TFormRMBReport*>(nullptr), "Preview",
                [&](reports::TFormRMBReport& f) { rmb = f.lastLines(); });
        main->close();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(eq("BtnLogon")), Qt::LeftButton);

    ASSERT_TRUE(rate) << prompt.texts().join(eq("|")).toStdString();
    using reports::CheckKind;
    const auto& t = rate->totals;
    // Entry 11 is compared with the whole month's amount of a kind. The pay record keeps one
    // overtime amount for two report kinds, so both are added before comparing; RESTAMT likewise
    // covers rest days and holidays.
    EXPECT_EQ(t.of(CheckKind::Ot)[11] + t.of(CheckKind::Aot)[11], ot);
    EXPECT_EQ(t.of(CheckKind::Shift)[11], shift);
    EXPECT_EQ(t.of(CheckKind::Npl)[11], npl);
    EXPECT_EQ(t.of(CheckKind::RestDay)[11] + t.of(CheckKind::Holiday)[11], rest);
    // Only the end is compared, because the title starts with the names of the kinds chosen in the
    // dialog.
    EXPECT_TRUE(rateTitle.endsWith(eq("Rate Total List AS AT PERIOD ") + months.demoPeriod + eq(" Cycle : END Month")))
        << rateTitle.toStdString();
    ASSERT_TRUE(allowances);
    // value(0) gives an empty string when the report has no such text, so a missing total fails
    // the comparison instead of reading past the list.
    EXPECT_EQ(allowances->textsOf(eq("grandTotal")).value(0), common::formatMoney(eq("###,##0.00"), items));
    ASSERT_TRUE(diems) << prompt.texts().join(eq("|")).toStdString();
    EXPECT_EQ(diems->textsOf(eq("grandAmount")).value(0), common::formatMoney(eq("###,##0.00"), items));
    EXPECT_EQ(diems->textsOf(eq("grandDiem")).value(0), common::formatMoney(eq("###,##0.00"), diem));
    EXPECT_EQ(diems->textsOf(eq("grandTaxable")).value(0), common::formatMoney(eq("###,##0.00"), taxable));
    EXPECT_TRUE(diems->textsOf(eq("DIEM_CODE")).contains(eq("MY")));
    ASSERT_TRUE(rmb);
    EXPECT_EQ(rmb->size(), paid);
    EXPECT_GE(previews.count(), 4) << prompt.texts().join(eq("|")).toStdString();
}

VELTO_DB_TEST_SUITE(CheckingCompanyEndToEndTest);

} // namespace
} // namespace velto::test
