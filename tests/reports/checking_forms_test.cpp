// The checking reports' dialogs offscreen, through their widgets: their
// captions and defaults, the rules between their choices, and "Preview"
// handing the choices to the report, on both engines.

#include "register_fixture.h"

#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/checking/forms/TFormRMBReport.h"
#include "reports/checking/forms/TRptParamAllwDedChk.h"
#include "reports/checking/forms/TRptParamOTShfNPL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString fq(const char* t) { return QString::fromLatin1(t); }

// A missing widget is reported by name and null is still returned. EXPECT is used because gtest's
// ASSERT macros return without a value and so cannot stand in a function that returns one.
template <class W> W* child(QWidget* form, const char* name)
{
    W* w = form->findChild<W*>(fq(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Every preview is appended to shown_, so a test can count the reports produced so far and look
// back at an earlier one.
class CheckingFormsTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"P_DTRXLV", "RMBTAX"});
        session_.user.userId = fq("ADMIN");
        session_.user.hideWage = fq("T");
        session_.companyHeading = fq("VELTO DEMO PTE LTD");
        session_.period.periodYear = fq("2020");
        addMonth();
        // Overtime type 3 with an amount of 40 is what the overtime test finds at index 3 of its
        // totals. The row belongs to cycle E, so the dialog must be on the end-month run to count
        // it.
        db::Query::run(db(), fq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTAMT) "
                                "VALUES ('202003', 'E', 'E001', 3, 2, 40)"));
    }
    reports::ReportSession session_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    QList<report::Document> shown_;
    // The returned function captures the fixture and must not be called after the fixture is gone;
    // the forms in these tests are locals of the test body, so they go first.
    std::function<void(const report::Document&)> viewer() { return [this](const report::Document& d) { shown_ << d; }; }
};

TEST_P(CheckingFormsTest, OvertimeCheckDialogDefaultsAndPreview)
{
    reports::OtShiftFormOptions o;
    o.reportKey = fq(reports::kCheckRateKey);
    o.period = fq("202003");
    // The login cycle preselects the run, M giving "MID Month" below. It differs from the cycle of
    // the seeded data on purpose of the later switch, which has to change the result.
    o.loginCycle = fq("M");
    o.viewer = viewer();
    reports::TRptParamOTShfNPL form(db(), session_, prompt_, progress_, o);
    EXPECT_EQ(form.windowTitle(), fq("Print OT/Shift/NPL/Rest Day"));
    auto* cycle = child<QComboBox>(&form, "wwDBComboBoxCycle");
    EXPECT_EQ(cycle->currentText(), fq("MID Month"));
    EXPECT_EQ(child<QComboBox>(&form, "wwDBComboBoxGroup1")->currentText(), fq("DEPARTMENT"));
    EXPECT_EQ(child<QComboBox>(&form, "wwDBComboBoxGroup2")->currentText(), fq("COST CENTRE"));
    for (const char* b : {"CheckBoxOT", "CheckBoxShift", "CheckBoxNPL", "CheckBoxRestDay"})
        EXPECT_TRUE(child<QCheckBox>(&form, b)->isChecked()) << b;
    auto* preview = child<QPushButton>(&form, "BitBtn2");
    EXPECT_TRUE(preview->isDefault());

    cycle->setCurrentIndex(cycle->findText(fq("END Month")));
    child<QCheckBox>(&form, "CheckBoxShift")->setChecked(false);
    // Choosing NA drops the second grouping level, which is why the document has no group2 texts
    // further down.
    child<QComboBox>(&form, "wwDBComboBoxGroup2")->setCurrentIndex(6);   // NA
    preview->click();
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(fq("|")).toStdString();
    ASSERT_EQ(shown_.size(), 1);
    ASSERT_TRUE(form.lastResult());
    EXPECT_TRUE(form.lastResult()->otFound);
    EXPECT_FALSE(form.lastResult()->shiftFound);
    EXPECT_EQ(form.lastResult()->totals.of(reports::CheckKind::Ot)[3], mm("40.00"));
    EXPECT_EQ(shown_[0].caption, fq("Data Entry Checking Report"));
    // The shift box was cleared, so the title carries no shift part, in line with shiftFound being
    // false.
    EXPECT_EQ(shown_[0].textsOf(fq("title")).value(0),
              fq("OT/NPL/RD&PH/ABSENT Rate Total List AS AT PERIOD 202003 Cycle : END Month"));
    EXPECT_TRUE(shown_[0].textsOf(fq("group2")).isEmpty());
    // The same button is pressed again for the second preview, so a finished run has to leave it
    // enabled.
    EXPECT_TRUE(preview->isEnabled());

    // No one paid in the mid-month run: headings and a count of 0 still show.
    cycle->setCurrentIndex(0);
    preview->click();
    ASSERT_EQ(shown_.size(), 2);
    EXPECT_EQ(shown_[1].textsOf(fq("employeeCount")), QStringList{fq("Total Employee Count : 0")});
}

TEST_P(CheckingFormsTest, AllowanceCheckDialogRulesAndPreview)
{
    reports::AllowanceCheckFormOptions o;
    o.period = fq("202003");
    o.loginCycle = fq("E");
    o.loginYear = fq("2020");
    o.viewer = viewer();
    reports::TRptParamAllwDedChk form(db(), session_, prompt_, o);
    EXPECT_EQ(form.windowTitle(), fq("Allowance/Deduction Checking"));
    EXPECT_TRUE(child<QRadioButton>(&form, "RadioGroup1_1")->isChecked());   // "End Month"
    // Looked up directly, since the child helper would record a failure for a widget that is meant
    // to be absent.
    EXPECT_EQ(form.findChild<QRadioButton*>(fq("RadioGroup1_11")), nullptr);  // no claim runs
    auto* special = child<QCheckBox>(&form, "CheckBoxSpecial");
    EXPECT_TRUE(special->isEnabled());
    // Ticked first so that the change to "Special Period" has something to clear; otherwise the
    // unchecked state below would prove nothing.
    special->setChecked(true);
    child<QRadioButton>(&form, "RadioGroup1_2")->click();   // "Special Period"
    EXPECT_FALSE(special->isEnabled());
    EXPECT_FALSE(special->isChecked());
    child<QRadioButton>(&form, "RadioGroup1_5")->click();   // "Mid And End"
    EXPECT_TRUE(special->isEnabled());
    child<QRadioButton>(&form, "RadioGroup1_1")->click();

    // This is a copy taken with the defaults. Later changes to the widgets do not reach it, so the
    // checks below call params() afresh.
    reports::AllowanceCheckParams p = form.params();
    EXPECT_EQ(p.periodFrom, fq("202003"));
    EXPECT_EQ(p.periodTo, fq("202003"));
    EXPECT_EQ(p.codeFrom, fq("BONUS"));
    EXPECT_EQ(p.codeTo, fq("UNION"));
    EXPECT_EQ(p.layout(), reports::AllowanceCheckLayout::ByCode);

    // Detailed: the second level and its page box go.
    auto* detailed = child<QCheckBox>(&form, "CheckBoxDetailed");
    auto* group2 = child<QComboBox>(&form, "wwDBComboBox1");
    // Index 0 is DEPARTMENT_CODE. While "Detailed" is ticked, params() reports NA whatever the
    // hidden box holds; the box keeps its choice, so clearing the tick brings DEPARTMENT_CODE back
    // without choosing it again.
    group2->setCurrentIndex(0);
    detailed->setChecked(true);
    // isHidden is used because the form is never shown here: isVisible would be false for every
    // widget, while isHidden tells which ones were hidden explicitly.
    EXPECT_TRUE(group2->isHidden());
    EXPECT_TRUE(child<QLabel>(&form, "Label3")->isHidden());
    EXPECT_TRUE(child<QCheckBox>(&form, "CheckBoxGroup")->isHidden());
    EXPECT_EQ(form.params().group2, fq("NA"));
    EXPECT_EQ(form.params().layout(), reports::AllowanceCheckLayout::Detailed);
    detailed->setChecked(false);
    EXPECT_FALSE(group2->isHidden());
    EXPECT_EQ(form.params().group2, fq("DEPARTMENT_CODE"));

    // A third level: the code goes first, "Print Detailed format" is hidden, landscape.
    auto* group3 = child<QComboBox>(&form, "wwDBComboBox2");
    // Picking a level ticks CheckBoxAllw by itself, and going back to NA must undo both that tick
    // and the hidden detail box.
    group3->setCurrentIndex(group3->findText(fq("Section")));
    EXPECT_TRUE(child<QCheckBox>(&form, "CheckBoxAllw")->isChecked());
    EXPECT_TRUE(detailed->isHidden());
    EXPECT_EQ(form.params().layout(), reports::AllowanceCheckLayout::Landscape);
    group3->setCurrentIndex(group3->findText(fq("NA")));
    EXPECT_FALSE(child<QCheckBox>(&form, "CheckBoxAllw")->isChecked());
    EXPECT_FALSE(detailed->isHidden());

    // The same code at both ends narrows the report to that one code, so the grand total of 200.00
    // is the total of TRANS alone.
    child<QComboBox>(&form, "wwDBLookupComboFromCode")->setEditText(fq("TRANS"));
    child<QComboBox>(&form, "wwDBLookupComboToCode")->setEditText(fq("TRANS"));
    group2->setCurrentIndex(3);   // NA
    child<QPushButton>(&form, "BitBtn2")->click();
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(fq("|")).toStdString();
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_EQ(shown_[0].caption, fq("Allowance Checking Report"));
    EXPECT_EQ(shown_[0].textsOf(fq("grandTotal")), QStringList{fq("200.00")});

    // The diem variant hides the grouping choices.
    o.diem = true;
    // Built from the same options with only the diem flag changed, so any difference from the
    // first form comes from that flag.
    reports::TRptParamAllwDedChk diem(db(), session_, prompt_, o);
    for (const char* w : {"wwDBComboBox1", "Label3", "CheckBoxDetailed", "CheckBoxGroup", "CheckBoxAllw"})
        EXPECT_TRUE(child<QWidget>(&diem, w)->isHidden()) << w;
    EXPECT_EQ(diem.params().layout(), reports::AllowanceCheckLayout::Diem);
}

TEST_P(CheckingFormsTest, RmbTaxDialogRangeAndPreview)
{
    // Gives E001 the figure behind the gross wage total checked below. The chosen range has two
    // employees and the total is still 5000.00, so the other one adds nothing.
    db::Query::run(db(), fq("UPDATE P_HTRX SET ANLV_YTD = 5000 WHERE EMPCODE = 'E001'"));
    reports::TFormRMBReport form(db(), session_, fq("202003"), prompt_, viewer());
    EXPECT_EQ(form.windowTitle(), fq("Report Dialog"));
    // The visible employees, E005's wages hidden from the user.
    auto* from = child<QComboBox>(&form, "wwDBLookupCombo1");
    auto* to = child<QComboBox>(&form, "wwDBLookupCombo2");
    EXPECT_EQ(from->count(), 4);
    EXPECT_EQ(form.params().empFrom, fq("E001"));
    EXPECT_EQ(form.params().empTo, fq("E004"));
    // The second entry becomes the upper end while the lower end stays at E001, which makes two
    // report lines.
    to->setCurrentIndex(1);
    child<QPushButton>(&form, "Preview")->click();
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(fq("|")).toStdString();
    ASSERT_TRUE(form.lastLines());
    ASSERT_EQ(form.lastLines()->size(), 2);
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_EQ(shown_[0].textsOf(fq("total_GROSSWAGE")), QStringList{fq("5000.00")});
    // There are two lines but the total is a single 5,000, so the deduction is not simply granted
    // once per line.
    EXPECT_EQ(shown_[0].textsOf(fq("total_DEDUCTION")), QStringList{fq("5000.00")});   // the 5,000 law of 2020
}

VELTO_DB_TEST_SUITE(CheckingFormsTest);

} // namespace
} // namespace velto::test
