// The CPF file and CPF return parameter dialogs, offscreen.

#include "cpf/forms/TFormCPFlineDlg.h"
#include "cpf/forms/TRptParamPeriod.h"
#include "cpf_edi_test_support.h"

#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;

namespace cpf_forms_test {

QString q(const char* s) { return QString::fromLatin1(s); }

// Finds a widget by its object name and type. The check is an EXPECT because gtest's ASSERT macros
// return without a value and so do not compile in a function that returns one.
template <class W>
W* child(QWidget& form, const char* name)
{
    W* w = form.findChild<W*>(q(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// The restriction is handed in by reference and doubles as an output. Generate rewrites it, to "C"
// with the special run ticked and to empty otherwise, while Print, Close and the border leave the
// earlier value alone. The result "C" of a closed dialog has nothing to do with the cycle code
// "C".
TEST(CpfReturnPeriodDialog, ButtonsDecideTheResultAndTheCycleRestriction)
{
    struct Case {
        const char* name;
        bool maintenance;
        bool pressF10;
        bool tickSpecial;
        const char* button;   // empty: closed by its border
        const char* result;
        const char* restriction;
    };
    const Case cases[] = {
        // An earlier "C" is cleared when the special run is not offered.
        {"generate", false, true, false, "BitBtn2", "V", ""},
        {"special run", true, true, true, "BitBtn2", "V", "C"},
        {"special run not ticked", true, true, false, "BitBtn2", "V", ""},
        {"print", false, false, false, "BitBtn3", "P", "C"},
        {"close", false, false, false, "BitBtn1", "C", "C"},
        {"border", false, false, false, "", "C", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a leftover restriction, so that clearing it and leaving it alone
        // give different outcomes.
        QString restriction = q("C");
        ui::ScriptedPrompt prompt;
        cpf::TRptParamPeriod dialog(q("202603"), true, restriction, c.maintenance, prompt);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), q("CPF RETURN FOR PERIOD 202603"));
        auto* special = child<QCheckBox>(dialog, "chkSpecial");
        EXPECT_FALSE(special->isVisible());
        if (c.pressF10)
            QTest::keyClick(&dialog, Qt::Key_F10);
        // It takes both the maintenance flag and F10 to show the box. The first case presses F10
        // without the flag and the box stays hidden.
        EXPECT_EQ(special->isVisible(), c.maintenance && c.pressF10);
        special->setChecked(c.tickSpecial);
        // Tests the first character: an empty name means that no button is pressed and the window
        // is closed instead.
        if (*c.button)
            QTest::mouseClick(child<QPushButton>(dialog, c.button), Qt::LeftButton);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.choice().result, q(c.result));
        EXPECT_EQ(restriction, q(c.restriction));
    }
}

TEST(CpfReturnPeriodDialog, AmountsSortAndBlankFields)
{
    QString restriction;
    ui::ScriptedPrompt prompt;
    cpf::TRptParamPeriod dialog(q("202603"), false, restriction, false, prompt);
    dialog.show();
    child<QLineEdit>(dialog, "EditCPFInterest")->setText(QString());
    QTest::mouseClick(child<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
    // A refused Generate keeps the dialog open, so the same dialog can be corrected and generated
    // again below.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.texts(), QStringList{q("CPF interest cannot be blank ! ")});

    child<QLineEdit>(dialog, "EditCPFInterest")->setText(q("12.34"));
    child<QLineEdit>(dialog, "EditFWL")->setText(q("-50.5"));
    auto* sort = child<QComboBox>(dialog, "wwDBComboBoxCPFSort");
    EXPECT_EQ(sort->currentText(), q("Employee Name"));
    // The text is written into the edit part and not picked from the list, which the choice
    // reports as sort item -1.
    sort->setEditText(q("Department"));
    QTest::mouseClick(child<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
    const cpf::CpfReturnPeriodChoice& c = dialog.choice();
    EXPECT_EQ(c.result, q("V"));
    EXPECT_EQ(c.cpfInterest, test::m("12.34"));
    EXPECT_EQ(c.additionalFwl, test::m("-50.50"));
    EXPECT_EQ(c.sortItem, -1);
    EXPECT_FALSE(c.excludeFwl);
    EXPECT_EQ(c.adviceCode, q("01"));
}

// The company needs an open database, which exists only after DbTest::SetUp, so it is held by
// pointer and made there.
class CpfLineDialogTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        company = std::make_unique<test::CpfEdiCompany>(db());
    }
    std::unique_ptr<test::CpfEdiCompany> company;
    ui::ScriptedPrompt prompt;
};

// Only the plain kind lets the user enter levy amounts. The interest field stays enabled for all
// three kinds.
TEST_P(CpfLineDialogTest, KindDecidesCaptionAndLevyFields)
{
    struct Case {
        const char* kind;
        const char* caption;
        bool levyFields;
    };
    for (const Case c : {Case{"", "CPF Line Dialog", true}, Case{"MSO", "CPFLINE Dialog for MSO/PMBS", false},
                         Case{"VOL", "CPFLINE Dialog for Voluntary", false}}) {
        cpf::TFormCPFlineDlg dialog(db(), prompt, q(c.kind));
        EXPECT_EQ(dialog.windowTitle(), q(c.caption));
        EXPECT_EQ(child<QLineEdit>(dialog, "wwDBEditFWL")->isEnabled(), c.levyFields) << c.kind;
        EXPECT_EQ(child<QLineEdit>(dialog, "EditAFWL")->isEnabled(), c.levyFields) << c.kind;
        EXPECT_TRUE(child<QLineEdit>(dialog, "wwDBEditInterest")->isEnabled());
    }
}

// Follows one dialog from its defaults through a refused OK to an accepted one, then reads the
// values back through params(). The levy checkbox is also stored in PAYPARA.BOOLEAN5.
TEST_P(CpfLineDialogTest, OkTakesTheValuesAndRemembersTheLevyChoice)
{
    // Has to be set before the dialog is made, since the checkbox is expected to be clear when it
    // opens. It also makes the true read back later a real change.
    db::Query::run(db(), q("UPDATE PAYPARA SET BOOLEAN5 = :B"), {{q("B"), false}});
    cpf::TFormCPFlineDlg dialog(db(), prompt, QString());
    // Quotes and brackets are dropped from the path: "CPF(LINE)" in its quotes comes back as
    // CPFLINE, while the folder and the extension stay.
    dialog.setOutputPath(q("/tmp/\"CPF(LINE)\".TXT"));
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(dialog, "wwDBEditInterest")->text(), q("0.00"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Edit1")->text(), q("1.00"));
    EXPECT_EQ(child<QComboBox>(dialog, "ComboBoxdateID")->currentText(), q("137"));
    EXPECT_FALSE(child<QCheckBox>(dialog, "CheckBoxFWL")->isChecked());

    child<QLineEdit>(dialog, "EditAFWL")->setText(QString());
    QTest::mouseClick(child<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.texts(), QStringList{q("Additional FWL cannot be blank ! ")});

    child<QLineEdit>(dialog, "EditAFWL")->setText(q("-12.5"));
    child<QLineEdit>(dialog, "wwDBEditInterest")->setText(q("3.75"));
    child<QLineEdit>(dialog, "wwDBEditAdvCode")->setText(q("02"));
    // Edit1 holds the community chest factor. Zero is a legal value and has to come back as zero,
    // not as the default of 1.00.
    child<QLineEdit>(dialog, "Edit1")->setText(q("0"));
    child<QComboBox>(dialog, "ComboBoxdateID")->setCurrentText(q("335"));
    child<QCheckBox>(dialog, "CheckBoxFWL")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(db::Query::scalar(db(), q("SELECT BOOLEAN5 FROM PAYPARA")).asBool());

    const cpf::CpfSubmissionParams p = dialog.params(q("202603"), QDate(2026, 4, 5));
    EXPECT_EQ(p.outputPath, q("/tmp/CPFLINE.TXT"));
    EXPECT_EQ(p.additionalFwl, test::m("-12.50"));
    EXPECT_EQ(p.cpfInterest, test::m("3.75"));
    EXPECT_EQ(p.communityChestFactor, Money());
    EXPECT_EQ(p.adviceCode, q("02"));
    EXPECT_EQ(p.dateIdentifier, q("335"));
    EXPECT_TRUE(p.excludeFwl);
    EXPECT_EQ(p.period, q("202603"));
}

VELTO_DB_TEST_SUITE(CpfLineDialogTest);

} // namespace cpf_forms_test
