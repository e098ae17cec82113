// "Report Period Parameter" offscreen: its caption by the account, the file
// name it proposes and keeps up, the format list by period, and the
// checks of "&Generate".

#include "cpf/forms/TCPFPAL_DIALOG.h"

#include "platform/ui/scripted_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using cpf::CpfPalDialogSetup;
using cpf::TCPFPAL_DIALOG;

QString q(const char* text) { return QString::fromLatin1(text); }

// The folder and the clock are the same for all periods: the dialog runs on 3 February 2022 and
// proposes files in the 202201 folder even for a period of 2021. Tests that depend on the date
// rule choose the period, not the clock.
CpfPalDialogSetup palSetup(const char* kind, const char* period, const char* account)
{
    CpfPalDialogSetup s;
    s.kind = q(kind);
    s.period = q(period);
    s.now = QDateTime(QDate(2022, 2, 3), QTime(10, 0));
    s.employerAccount = q(account);
    s.folder = q("/reports/DEMO/202201/");
    return s;
}

template <class W>
W* child(QWidget& w, const char* name)
{
    W* c = w.findChild<W*>(q(name));
    EXPECT_TRUE(c) << name;
    return c;
}

// The proposed name is folder, account, month name, year and advice code. For 202201 with advice
// 01 it ends in JAN202201, where the last two digits are the advice code and not the month. Typing
// 07 turns it into JAN202207.
TEST(CpfPalDialogTest, FileNameFollowsTheAdviceCodeAndFormat)
{
    ui::ScriptedPrompt prompt;
    TCPFPAL_DIALOG d(palSetup("", "202201", "201912345KPTE01"), prompt);
    EXPECT_EQ(d.windowTitle(), q("CPF Submission dialog"));
    auto* name = child<QLineEdit>(d, "FilenameEdit1");
    auto* format = child<QComboBox>(d, "wwDBComboBoxFORMAT");
    // A 2022 period leaves no choice of format: the list is locked on index 1, which stands for
    // layout CPFPALN.
    EXPECT_FALSE(format->isEnabled());
    EXPECT_EQ(format->currentIndex(), 1);
    EXPECT_EQ(name->text(), q("/reports/DEMO/202201/201912345KPTE01JAN202201.DTL"));
    auto* advice = child<QLineEdit>(d, "wwDBEditAdvice");
    advice->clear();
    QTest::keyClicks(advice, q("07"));
    EXPECT_EQ(name->text(), q("/reports/DEMO/202201/201912345KPTE01JAN202207.DTL"));
    EXPECT_EQ(d.params().adviceCode, q("07"));
    EXPECT_EQ(d.params().layoutCode, q("CPFPALN"));
}

// Each case has one wrong value, so exactly one message is expected. A blank amount and a lone
// point are told apart: the first "cannot be blank", the second "is not a valid amount". The
// accepted case puts the factor at its upper limit of 2.00 and gives an interest with three
// decimals, 12.345, which is rounded up to 12.35.
TEST(CpfPalDialogTest, GenerateRefusesWrongValues)
{
    struct Case {
        const char* name;
        const char* advice;
        const char* factor;
        const char* cpfInterest;
        const char* message;
    } cases[] = {
        {"advice 00", "00", "1.00", "0.00", "Advice Code must be within range from 01 to 99 "},
        {"advice of one digit", "1", "1.00", "0.00", "Advice Code must be within range from 01 to 99 "},
        {"factor above two", "01", "2.50", "0.00", "Please enter Community Chest Factor range from zero to two "},
        {"blank interest", "01", "1.00", "", "CPF interest cannot be blank ! "},
        {"blank factor", "01", "", "0.00", "Community Chest Factor cannot be blank ! "},
        {"factor a lone point", "01", ".", "0.00", "Community Chest Factor is not a valid amount ! "},
        {"interest a lone point", "01", "1.00", ".", "CPF interest is not a valid amount ! "},
        {"accepted", "01", "2.00", "12.345", nullptr},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompt prompt;
        TCPFPAL_DIALOG d(palSetup("", "202201", "201912345KPTE01"), prompt);
        child<QLineEdit>(d, "wwDBEditAdvice")->setText(q(c.advice));
        child<QLineEdit>(d, "Edit1")->setText(q(c.factor));
        child<QLineEdit>(d, "EditCPFInterest")->setText(q(c.cpfInterest));
        d.show();
        child<QPushButton>(d, "BitBtn2")->click();
        // A null message marks the case that must be accepted. In the others the dialog must not
        // end as Accepted, whatever else it does.
        if (c.message) {
            EXPECT_EQ(prompt.texts(), QStringList{q(c.message)}) << c.name;
            EXPECT_NE(d.result(), int(QDialog::Accepted)) << c.name;
        } else {
            EXPECT_TRUE(prompt.texts().isEmpty()) << c.name;
            EXPECT_EQ(d.result(), int(QDialog::Accepted)) << c.name;
            // Amounts are kept at two decimals.
            EXPECT_EQ(d.params().cpfInterest, Money::parseOrThrow(q("12.35"))) << c.name;
        }
    }
}

// Without a CSN the caption stays and the name has no account; MSO has
// no amounts to enter; a 2021 period offers both formats.
TEST(CpfPalDialogTest, CaptionAndEditsByKindAndAccount)
{
    ui::ScriptedPrompt prompt;
    // Nine digits do not make a CSN, so the account is left out of the proposed name and only
    // month, year and advice code remain.
    TCPFPAL_DIALOG plain(palSetup("", "202201", "123456789"), prompt);
    EXPECT_EQ(plain.windowTitle(), q("Report Period Parameter"));
    EXPECT_EQ(child<QLineEdit>(plain, "FilenameEdit1")->text(), q("/reports/DEMO/202201/JAN202201.DTL"));

    TCPFPAL_DIALOG mso(palSetup("MSO", "202201", "201912345KPTE01"), prompt);
    EXPECT_EQ(mso.windowTitle(), q("MSO CPF Submission dialog"));
    for (const char* e : {"EditCPFInterest", "EditFWLInterest", "EditFWL", "Edit1"})
        EXPECT_FALSE(child<QLineEdit>(mso, e)->isEnabled()) << e;

    // For a period of 2021 the list is open and starts at index 0, the old format, whose name is
    // the account alone. Choosing index 1 adds the month part: 202111 with advice 01 gives
    // NOV202101.
    TCPFPAL_DIALOG old(palSetup("VOL", "202111", "201912345KPTE01"), prompt);
    EXPECT_EQ(old.windowTitle(), q("Voluntary CPF Submission dialog"));
    auto* format = child<QComboBox>(old, "wwDBComboBoxFORMAT");
    EXPECT_TRUE(format->isEnabled());
    EXPECT_EQ(format->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(old, "FilenameEdit1")->text(), q("/reports/DEMO/202201/201912345KPTE01.DTL"));
    format->setCurrentIndex(1);
    EXPECT_EQ(child<QLineEdit>(old, "FilenameEdit1")->text(), q("/reports/DEMO/202201/201912345KPTE01NOV202101.DTL"));
    // Generated in 2022 for a 2021 month: the new format only.
    old.show();
    format->setCurrentIndex(0);
    child<QPushButton>(old, "BitBtn2")->click();
    // The prompt is shared by the three dialogs of this test, so only its last message is
    // compared.
    EXPECT_EQ(prompt.texts().last(),
              q("The new format submission is effective on/after 01/Jan/2022,Please select the new format!"));
}

} // namespace
} // namespace velto::test
