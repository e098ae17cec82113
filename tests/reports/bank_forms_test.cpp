// The bank listing dialog, the net pay summary dialog and the landscape
// summary dialog through their real widgets, offscreen, over a fixture
// month on both engines.

#include "register_fixture.h"
#include "support/qt_print.h"

#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/bank/forms/TRptBankDialog.h"
#include "reports/bank/forms/bank_listing_run.h"
#include "reports/bank/forms/net_pay_summary_form.h"
#include "reports/summary/forms/TQRprnForm2.h"
#include "platform/ui/progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Drives the payment and summary dialogs by finding their widgets by object name, clicking them,
// and reading back the options they return or the document they preview. The first two tests need
// no payroll data and check only how captions, boxes and cycle items depend on each other. The
// tests on BankFormsTest run the reports over seeded rows, with callbacks in place of the viewer,
// the cheque printing and the spreadsheet writer. Messages go to a scripted prompt, which the
// tests ask what was shown. The dialogs are never shown, so visibility is checked through the
// hidden flag.
QString q(const char* t) { return QString::fromLatin1(t); }

// Finds a widget by class and object name. A missing one is recorded as a failure under its name
// and null is returned; callers use the pointer at once, so the names must match the dialogs
// exactly.
template <class T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(q(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST(BankListingDialog, CaptionsBoxesAndRunsByKind)
{
    // The arguments are the listing kind, the period shown in the caption, the logon's cycle code,
    // which preselects an item, and the claim setting.
    reports::TRptBankDialog cheque(reports::BankListingKind::Cheque, q("202003"), q("E"), false);
    EXPECT_EQ(cheque.windowTitle(), q("cheque Listing for Period 202003"));
    EXPECT_FALSE(child<QCheckBox>(cheque, "CheckBox1")->isChecked());
    // isHidden() and not isVisible(): the dialog itself is not shown, so isVisible() would be
    // false for all its widgets, whatever the kind.
    EXPECT_TRUE(child<QCheckBox>(cheque, "CheckBox1")->isHidden());
    EXPECT_FALSE(child<QComboBox>(cheque, "ComboBoxFormat")->isHidden());
    EXPECT_TRUE(child<QDateEdit>(cheque, "DateEditValue")->isHidden());
    EXPECT_EQ(child<QComboBox>(cheque, "ComboBoxSort")->count(), 3);

    reports::TRptBankDialog bank(reports::BankListingKind::Bank, q("202003"), q("M"), true);
    EXPECT_EQ(bank.windowTitle(), q("Bank Listing for Period 202003"));
    EXPECT_TRUE(child<QCheckBox>(bank, "CheckBox1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(bank, "CheckBox2")->isChecked());
    EXPECT_TRUE(child<QComboBox>(bank, "ComboBoxFormat")->isHidden());
    // Mid Month preselected from the logon's cycle, its boxes shown.
    EXPECT_TRUE(child<QRadioButton>(bank, "RadioGroupCycle_0")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(bank, "SpecBox")->isHidden());
    child<QCheckBox>(bank, "SpecBox")->setChecked(true);
    child<QCheckBox>(bank, "chkWeek2")->setChecked(true);
    EXPECT_TRUE(bank.choices().cycle.special);
    // The week flags count from zero, so chkWeek2 is weeks[1].
    EXPECT_TRUE(bank.choices().cycle.weeks[1]);
    // Another item clears and hides the boxes and disables the weeks.
    child<QRadioButton>(bank, "RadioGroupCycle_3")->click();
    EXPECT_TRUE(child<QCheckBox>(bank, "SpecBox")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(bank, "chkWeek2")->isEnabled());
    const reports::BankSplitChoices c = bank.choices();
    // The trailing space belongs to the item's text and is handed on as it stands.
    EXPECT_EQ(c.cycle.itemText, q("Bonus Period "));
    EXPECT_FALSE(c.cycle.special);
    // The week box is only disabled and keeps its tick, so choices() has to leave out the ticks of
    // disabled weeks.
    EXPECT_FALSE(c.cycle.weeks[1]);
    // Claim runs after "Full Month" when the setting is on, then the weeks.
    EXPECT_EQ(child<QRadioButton>(bank, "RadioGroupCycle_5")->text(), q("1st Claim"));
    // With the claim setting on, the claim items start at 5 and push Week1 to 7. Code that goes by
    // a fixed index has to allow for that shift.
    EXPECT_EQ(child<QRadioButton>(bank, "RadioGroupCycle_7")->text(), q("Week1"));

    reports::TRptBankDialog cash(reports::BankListingKind::Cash, q("202003"), q("1"), false);
    EXPECT_EQ(cash.windowTitle(), q("Report Period Parameter"));
    // Logon cycle 1 preselects item 4, while M preselected item 0 above.
    EXPECT_TRUE(child<QRadioButton>(cash, "RadioGroupCycle_4")->isChecked());   // Full Month
    EXPECT_EQ(child<QComboBox>(cash, "ComboBoxSort")->itemText(0), q("Employee Name"));
    child<QComboBox>(cash, "ComboBoxFilter")->setCurrentIndex(1);
    // The filter's second entry must reach both results, because options() and choices() each
    // carry their own includeZero.
    EXPECT_TRUE(cash.options().includeZero);
    EXPECT_TRUE(cash.choices().includeZero);

    reports::TRptBankDialog print(reports::BankListingKind::PrintCheque, q("202003"), q("E"), false);
    EXPECT_FALSE(child<QDateEdit>(print, "DateEditValue")->isHidden());
    // Zero means no button has been pressed yet; the buttons set a letter, here P for printing.
    EXPECT_EQ(print.outcome(), 0);
    child<QPushButton>(print, "BitBtnPrint")->click();
    EXPECT_EQ(print.outcome(), 'P');
}

// The cycle group both payment dialogs share, item by item: which items
// take the special, bonus and week boxes, and whether boxes ticked under
// one item still count after another item is clicked and the first one
// clicked again (the bank listing clears them, the net pay summary keeps
// them but counts them only under its first three items).
TEST(PaymentDialogCycles, BoxesFollowTheClickedItem)
{
    // boxesOn says whether the item enables the three boxes and lets their ticks count, boxesShown
    // whether the special and bonus boxes stay on the form. countedAfterReturn says whether those
    // two ticks count once End Month is chosen again.
    struct Case {
        const char* dialog;
        int item;
        bool boxesOn, boxesShown;
        bool countedAfterReturn;
    };
    // Bank item 2 and net item 3 show the difference. Both disable the boxes, but the bank listing
    // also hides and clears special and bonus, so they are lost on return, while the net pay
    // summary keeps them in view and counts them again.
    const Case cases[] = {
        {"bank", 0, true, true, true},    {"bank", 1, true, true, true},   {"bank", 2, false, false, false},
        {"bank", 4, false, false, false}, {"net", 0, true, true, true},    {"net", 2, true, true, true},
        {"net", 3, false, true, true},    {"net", 4, false, true, true},   {"net", 5, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " item " + std::to_string(c.item));
        // The names are compared by content, since equal string literals need not share an
        // address.
        const bool bank = qstrcmp(c.dialog, "bank") == 0;
        // The net pay summary dialog only keeps its database for "&Preview".
        const auto db = db::Database::openSqlite(q(":memory:"));
        reports::ReportSession session;
        ui::ScriptedPrompt prompt;
        std::unique_ptr<QDialog> d;
        // The two dialogs return the cycle through different calls, choices() and options(); this
        // hides that from the steps below. It captures a plain pointer that stays valid only as
        // long as d owns the dialog.
        std::function<reports::CycleChoice()> choice;
        if (bank) {
            auto* b = new reports::TRptBankDialog(reports::BankListingKind::Bank, q("202003"), q("E"), false);
            d.reset(b);
            choice = [b] { return b->choices().cycle; };
        } else {
            auto* f = new reports::TFormBankReport(*db, session, prompt);
            d.reset(f);
            choice = [f] { return f->options().cycle; };
        }
        const QString group = q(bank ? "RadioGroupCycle_%1" : "RadioGroupPrd_%1");
        auto radio = [&](int i) { return d->findChild<QRadioButton*>(group.arg(i)); };
        // Ticked under End Month, then the item, then End Month again.
        ASSERT_TRUE(radio(1)->isChecked());
        // Ticked while End Month is selected, where both dialogs have the boxes enabled.
        for (const char* box : {"SpecBox", "BonusBox", "chkWeek3"})
            child<QCheckBox>(*d, box)->setChecked(true);
        // Stops the test before a missing item would be used as a null pointer.
        ASSERT_NE(radio(c.item), nullptr);
        // click() acts like the user and emits clicked, which setChecked() on a radio button would
        // not.
        radio(c.item)->click();
        const reports::CycleChoice under = choice();
        EXPECT_EQ(under.index, c.item);
        EXPECT_EQ(under.itemText, radio(c.item)->text());
        for (const char* box : {"SpecBox", "BonusBox", "chkWeek3"})
            EXPECT_EQ(child<QCheckBox>(*d, box)->isEnabled(), c.boxesOn) << box;
        EXPECT_EQ(!child<QCheckBox>(*d, "SpecBox")->isHidden(), c.boxesShown);
        EXPECT_EQ(!child<QCheckBox>(*d, "BonusBox")->isHidden(), c.boxesShown);
        EXPECT_FALSE(child<QCheckBox>(*d, "chkWeek3")->isHidden());
        EXPECT_EQ(under.special, c.boxesOn);
        EXPECT_EQ(under.bonus, c.boxesOn);
        // Only the third flag may ever be set, because only chkWeek3 was ticked; the whole array
        // is compared so that a shifted index fails too.
        EXPECT_EQ(under.weeks, (std::array<bool, 5>{false, false, c.boxesOn, false, false}));
        radio(1)->click();
        const reports::CycleChoice back = choice();
        // Here bank item 2 expects false and net item 3 expects true, though neither counted the
        // tick while it was selected.
        EXPECT_EQ(back.special, c.countedAfterReturn);
        EXPECT_EQ(back.bonus, c.countedAfterReturn);
        // The week boxes are only disabled, never cleared, in both dialogs.
        EXPECT_TRUE(back.weeks[2]);
    }
}

// Adds to the register month a session with user, period and company heading, which the dialogs
// get through their constructors and the listing run through its context.
class BankFormsTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        session_.user.userId = q("ADMIN");
        session_.user.hideWage = q("T");
        // The dialogs built from the session alone take their month from here, as in the title
        // "Net Pay Summary For March 2020".
        session_.period.editPeriod = q("202003");
        session_.companyHeading = q("VELTO DEMO PTE LTD");
        addMonth();
    }
    reports::ReportSession session_;
    ui::ScriptedPrompt prompt_;
};

TEST_P(BankFormsTest, PrintChequeRebuildsTheRowsAndTellsTheMissingModule)
{
    reports::BankListingRun run;
    // The outcome letter stands for the button that closed the dialog. V runs the listing and C,
    // further down, cancels it.
    run.outcome = 'V';
    run.options.kind = reports::BankListingKind::PrintCheque;
    run.choices.period = q("202003");
    run.choices.cycle.itemText = q("End Month");
    ui::CountingProgress progress;
    reports::ReportRunContext ctx{db(), session_, prompt_, progress};
    int shown = 0;
    // Counts previews, so that zero proves no document was shown for cheque printing.
    ctx.viewer = [&](const report::Document&) { ++shown; };
    reports::RunBankListing(ctx, run);
    EXPECT_EQ(shown, 0);
    // No chequePrinting callback is set yet, so the run ends with this message. The EMP_BKDS rows
    // are rebuilt all the same, as the 300.00 under CHEQ shows.
    EXPECT_TRUE(prompt_.wasShown(reports::ChequePrintingMissingMessage()));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT AMOUNT FROM EMP_BKDS WHERE USERID = 'ADMIN' AND BANK_ID = 'CHEQ'")).asMoney(),
              mm("300.00"));
    QString valueDate;
    run.valueDate = QDate(2020, 3, 27);
    // With a callback set, the value date arrives as text in day, month, two-digit year: 27 March
    // 2020 becomes 270320.
    run.chequePrinting = [&](const QString& d) { valueDate = d; };
    reports::RunBankListing(ctx, run);
    EXPECT_EQ(valueDate, q("270320"));
    // A cancelled dialog rebuilds nothing.
    db::Query::run(db(), q("DELETE FROM EMP_BKDS"));
    // The table was emptied just before, so a count of zero afterwards can only mean that the
    // cancelled run wrote nothing.
    run.outcome = 'C';
    reports::RunBankListing(ctx, run);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMP_BKDS")).asInt(), 0);
}

TEST_P(BankFormsTest, ListingHeadedByTheCompanyOfTheSelection)
{
    // PAYPARA2 holds the company names by code; it is created here because this test looks up a
    // selected company in it.
    createTables({"PAYPARA2"});
    db::Query::run(db(), q("INSERT INTO PAYPARA2 ([TYPE], CODE, COMPANY) VALUES ('COM', 'SUB1', 'VELTO SUB ONE PTE LTD')"));
    struct Case {
        const char* name;
        bool multiCompany;
        const char* selected;
        const char* year;        // the login period's year
        const char* heading;
        bool told;               // "DATABASE YEAR not DEFINED !"
    };
    // Without multi-company mode the selected code is ignored. With it, a selected code is looked
    // up first and an empty one falls back to the login year. A lookup that finds no row keeps the
    // session's own heading and tells the user.
    const Case cases[] = {
        {"single company", false, "SUB1", "2020", "LOGON CO", false},
        {"selected company", true, "SUB1", "2020", "VELTO SUB ONE PTE LTD", false},
        {"selected code without a row", true, "SUB9", "2020", "LOGON CO", true},
        {"no selection: the login year's row", true, "", "2020", "VELTO DEMO PTE LTD", false},
        {"no selection, no row of the year", true, "", "2021", "LOGON CO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt is shared by the cases. Without clearing it, the message of the SUB9 case
        // would still count as shown in the next one, which expects none.
        prompt_.clear();
        // Each case works on a copy, so its company and year do not carry over to the next.
        reports::ReportSession session = session_;
        session.companyHeading = q("LOGON CO");
        session.multiCompanyMode = c.multiCompany;
        session.period.selectedCompanyCode = q(c.selected);
        // Only the login period's year varies; the listing period stays 202003, so there are
        // payments to list even when the year is 2021.
        session.period.editPeriod = q(c.year) + q("03");
        reports::BankListingRun run;
        run.outcome = 'V';
        run.options.kind = reports::BankListingKind::Bank;
        run.options.period = q("202003");
        run.choices.period = q("202003");
        run.choices.cycle.itemText = q("End Month");
        ui::CountingProgress progress;
        reports::ReportRunContext ctx{db(), session, prompt_, progress};
        QStringList headings;
        // The document is passed by reference for the call, so the heading texts are taken out of
        // it here.
        ctx.viewer = [&](const report::Document& d) { headings = d.textsOf(q("company")); };
        reports::RunBankListing(ctx, run);
        // The run reports trouble through the prompt, so its texts are printed when no document
        // came out.
        ASSERT_FALSE(headings.isEmpty()) << prompt_.texts().join('|').toStdString();
        EXPECT_EQ(headings.first(), q(c.heading));
        EXPECT_EQ(prompt_.wasShown(q("DATABASE YEAR not DEFINED !")), c.told);
    }
}

TEST_P(BankFormsTest, NetPaySummaryPreviewFromTheDialog)
{
    reports::TFormBankReport form(db(), session_, prompt_);
    EXPECT_EQ(form.windowTitle(), q("Bank Listing"));
    EXPECT_TRUE(child<QRadioButton>(form, "RadioGroupPrd_1")->isChecked());
    EXPECT_EQ(child<QComboBox>(form, "ComboBoxGroup1")->currentText(), q("DEPARTMENT"));
    EXPECT_EQ(child<QComboBox>(form, "ComboBoxGroup2")->currentText(), q("COST CENTRE"));
    // NA switches off the second group, so the first group's totals are the only subtotals to
    // check.
    child<QComboBox>(form, "ComboBoxGroup2")->setCurrentText(q("NA"));
    child<QCheckBox>(form, "CheckBoxSubtotalDPT")->setChecked(true);
    report::Document shown;
    // The viewer keeps a copy, because the document is examined after the click has returned.
    form.setViewer([&](const report::Document& d) { shown = d; });
    child<QPushButton>(form, "Button1")->click();
    ASSERT_GT(shown.pageCount(), 0) << prompt_.texts().join(q("|")).toStdString();
    // E004's cash went negative: -50.00 under Negative, his cheque 300.00.
    EXPECT_EQ(shown.textsOf(q("EMP_CODE")), (QStringList{q("E001"), q("E002"), q("E003"), q("E004")}));
    EXPECT_EQ(shown.textsOf(q("NEGATIVE")).value(3), q("-50.00"));
    EXPECT_EQ(shown.textsOf(q("CHEQUE")).value(3), q("300.00"));
    // One total for each department, which add up to the summary: 3850.40 + 800.00 = 4650.40.
    EXPECT_EQ(shown.textsOf(q("group1TOTAL")), (QStringList{q("3850.40"), q("800.00")}));
    EXPECT_EQ(shown.textsOf(q("summaryTOTAL")), QStringList{q("4650.40")});
    EXPECT_EQ(shown.pages.first().textsOf(q("title")), QStringList{q("Net Pay Summary For March 2020")});
    // The preview must leave none of this user's rows in P_HIST3.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'ADMIN'")).asInt(), 0);
    // Special Period: no special, bonus or week boxes.
    child<QRadioButton>(form, "RadioGroupPrd_3")->click();
    EXPECT_FALSE(child<QCheckBox>(form, "SpecBox")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(form, "chkWeek1")->isEnabled());
}

TEST_P(BankFormsTest, LandscapeSummaryDialog)
{
    reports::TQRprnForm2 form(db(), session_, prompt_);
    EXPECT_EQ(form.windowTitle(), q("Print Dialog for Payroll Summary Report"));
    EXPECT_EQ(child<QComboBox>(form, "wwDBComboBox3")->currentText(), q("Category"));
    EXPECT_EQ(child<QComboBox>(form, "wwDBComboBox2")->currentText(), q("Department"));
    EXPECT_EQ(child<QComboBox>(form, "wwDBComboBox2")->itemText(0), q("Company"));
    // The grand total box belongs to the spreadsheet output and is enabled only once CheckBox2 is
    // ticked.
    EXPECT_FALSE(child<QCheckBox>(form, "chkGrandTotalBox")->isEnabled());
    // The spreadsheet needs a folder.
    child<QCheckBox>(form, "CheckBox2")->setChecked(true);
    EXPECT_EQ(child<QPushButton>(form, "Preview")->text(), q("Excel"));
    EXPECT_TRUE(child<QCheckBox>(form, "chkGrandTotalBox")->isEnabled());
    // The same button now writes the spreadsheet, and an empty folder stops it with a message
    // before anything is written.
    child<QPushButton>(form, "Preview")->click();
    EXPECT_EQ(prompt_.last(), q("Please Select Location to Put Generated Excel File!!!"));
    QString folder;
    // Replaces the real writer, so no file is made and the test sees just the folder it would be
    // given.
    form.setSpreadsheetWriter([&](db::Database&, const reports::ReportSession&, ui::Prompt&,
                                  const reports::LandscapeSummaryOptions&, const QString& f) { folder = f; });
    child<QLineEdit>(form, "Edit1")->setText(q("  /tmp/out  "));
    child<QPushButton>(form, "Preview")->click();
    // The blanks around the typed folder are trimmed before it is passed on.
    EXPECT_EQ(folder, q("/tmp/out"));
    child<QCheckBox>(form, "CheckBox2")->setChecked(false);
    EXPECT_EQ(child<QPushButton>(form, "Preview")->text(), q("Report"));

    // FORMAT2 previews the one-line layout.
    child<QComboBox>(form, "wwDBComboBox3")->setCurrentText(q("NA"));
    // The second entry of the list is handed on as format code F2, which is what selects the
    // one-line layout.
    child<QComboBox>(form, "cbbREPORT")->setCurrentIndex(1);
    child<QCheckBox>(form, "SpecBox")->setChecked(true);
    child<QCheckBox>(form, "BonusBox")->setChecked(true);
    EXPECT_EQ(form.options().format, q("F2"));
    report::Document shown;
    form.setViewer([&](const report::Document& d) { shown = d; });
    child<QPushButton>(form, "Preview")->click();
    ASSERT_GT(shown.pageCount(), 0) << prompt_.texts().join(q("|")).toStdString();
    EXPECT_EQ(shown.caption, q("Report"));
    // The same sum as in the net pay summary, here printed with a thousands separator.
    EXPECT_EQ(shown.textsOf(q("grand_NETT_WAGE")), QStringList{q("4,650.40")});
    // The text in brackets comes from the two boxes ticked above; both were set, so both runs are
    // named.
    EXPECT_EQ(shown.pages.first().textsOf(q("month")), QStringList{q("Month:End Month(include Special & bonus Run)")});
}

// Covers the tests on BankFormsTest only. The two plain TEST cases at the top need no engine
// parameter and run once.
VELTO_DB_TEST_SUITE(BankFormsTest);

} // namespace
} // namespace velto::test
