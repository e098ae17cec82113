// The payslip form's range lookups, printer list, margin dialog, page
// "Free Field" and the hand-over to the company's own payslip library,
// through the form's real widgets, offscreen.

#include "slip_fixture.h"

#include "common/files/outside_programs.h"
#include "common/forms/TFormViewer.h"
#include "payslip/forms/TFormMargin.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/forms/payslip_viewer_print.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/qt_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::test;

namespace {

// A text payslip run that leaves a file name: what the viewer is handed.
class NamedTextRun : public payslip::TextPayslipRun {
public:
    // Ignores its arguments and writes no file: the run is counted and a fixed path comes back.
    // The tests that hand over to the viewer can therefore compare the path exactly, and those
    // that hand over to a library can still see that the text run happened.
    QString runTextPayslips(const payslip::PayslipRunOptions&, int, int) override
    {
        ++runs;
        return QStringLiteral("/work/payslip.txt");
    }
    int runs = 0;
};

// Keeps what the form sends out through its hooks, so a test can read it after a click. The lists
// and the run counter belong to the test, not to a form: they go on growing when one test opens
// several forms, which is why the second library call below is expected at index 1. googletest
// builds a new fixture for every test, so they start empty.
class PayslipFormPagesTest : public SlipDbTest {
protected:
    ui::ScriptedPrompt prompt;
    NamedTextRun textRun;
    QList<std::pair<QString, payslip::PayslipViewerChoices>> viewed;
    QStringList selected;
    QList<std::pair<QString, QStringList>> libraryCalls;

    // Builds a context whose hooks capture this fixture and point at its textRun, so a form made
    // from it must not outlive the test. Tests that change user or customer do so first and then
    // call this again for the next form.
    payslip::PayslipFormContext formContext()
    {
        payslip::PayslipFormContext fc{context(), prompt};
        // The parent widget is ignored and a counting object takes the place of a progress window.
        fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
        fc.textRun = &textRun;
        fc.showTextFile = [this](const QString& path, char, const payslip::PayslipViewerChoices& c) {
            viewed.append({path, c});
        };
        fc.selectPrinter = [this](const QString& name) { selected << name; };
        return fc;
    }
    // Takes the context by value, so a test can alter its own copy between two forms. The old
    // format box is ticked through setChecked, which works on a hidden widget too; without the
    // OLD_PAYSLIP row the form does not show that box.
    std::unique_ptr<payslip::TRptParamPaySlip> makeForm(payslip::PayslipFormContext fc)
    {
        auto form = std::make_unique<payslip::TRptParamPaySlip>(fc);
        form->findChild<QCheckBox*>(QStringLiteral("chkOldFormat"))->setChecked(true);
        return form;
    }
    // The object name is the link between a test and the form's widget, so a widget renamed in the
    // form has to be renamed here as well.
    static QComboBox* combo(QWidget& w, const char* name) { return w.findChild<QComboBox*>(QString::fromLatin1(name)); }
    // Reads the model rather than the combo's item texts, because a lookup has a second column
    // that itemText does not give. Rows come in model order, so comparing the result checks the
    // sorting as well as the content; an empty model gives an empty list.
    static QStringList rows(QComboBox* c, int column)
    {
        QStringList out;
        for (int i = 0; i < c->model()->rowCount(); ++i)
            out << c->model()->index(i, column).data().toString();
        return out;
    }
};

TEST_P(PayslipFormPagesTest, RangeLookupsFollowTheSort)
{
    // The lower number belongs to the later name: number order is Bob, Alice and name order is
    // Alice, Bob. A lookup that kept its old order after a change of sort would show up.
    addEmployee("E2", "Alice Tan");
    addEmployee("E1", "Bob Lim");
    // If this employee were let in, the lists would have a third row and the upper end would start
    // on E9 instead of E2.
    run(QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E9', 'Not Served')"));   // no service row of U1
    // The departments go in as D2 before D1, so insertion order cannot pass for code order. The
    // CST row has to stay out of the department lookup.
    run(QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'D2', 'SALES'), ('DEP', 'D1', 'ACCOUNTS'),"
                       " ('CST', 'C1', 'HQ')"));
    auto form = makeForm(formContext());
    QComboBox* from = combo(*form, "wwDBLookupComboEmp1");
    QComboBox* to = combo(*form, "wwDBLookupComboEmp2");
    // Employee number: the user's employees in number order, with names.
    EXPECT_EQ(rows(from, 0), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(rows(from, 1), (QStringList{QStringLiteral("Bob Lim"), QStringLiteral("Alice Tan")}));
    // The lower end starts on the first row and the upper end on the last, so the range covers the
    // whole list until the user narrows it.
    EXPECT_EQ(from->currentText(), QStringLiteral("E1"));
    EXPECT_EQ(to->currentText(), QStringLiteral("E2"));
    EXPECT_EQ(form->options().rangeTo, QStringLiteral("E2"));

    QComboBox* sort = combo(*form, "DBRadioGroupSort");
    // The enum value is used as the combo index, so the items must stand in the order of
    // PayslipSort. With this sort the name moves into column 0, and the range ends become names
    // instead of numbers.
    sort->setCurrentIndex(int(payslip::PayslipSort::Name));
    EXPECT_EQ(rows(to, 0), (QStringList{QStringLiteral("Alice Tan"), QStringLiteral("Bob Lim")}));
    EXPECT_EQ(from->currentText(), QStringLiteral("Alice Tan"));
    EXPECT_EQ(to->currentText(), QStringLiteral("Bob Lim"));

    sort->setCurrentIndex(int(payslip::PayslipSort::DeptEmpNo));
    EXPECT_EQ(rows(from, 0), (QStringList{QStringLiteral("D1"), QStringLiteral("D2")}));
    EXPECT_EQ(rows(from, 1), (QStringList{QStringLiteral("ACCOUNTS"), QStringLiteral("SALES")}));
    // The range follows the first column of the current lookup, so it now holds department codes,
    // with nothing left over from the employee range.
    EXPECT_EQ(form->options().rangeFrom, QStringLiteral("D1"));
    EXPECT_EQ(form->options().rangeTo, QStringLiteral("D2"));
    const auto labels = form->findChildren<QLabel*>();
    // Found by its text among the form's labels, so the check does not depend on the label's
    // object name.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == QLatin1String("From Code"); }));

    // A category without codes leaves an empty range.
    sort->setCurrentIndex(int(payslip::PayslipSort::SectionName));
    EXPECT_EQ(from->count(), 0);
    // QString compares a null and an empty string as equal, so either one passes as the empty
    // range end.
    EXPECT_EQ(form->options().rangeFrom, QString());
}

TEST_P(PayslipFormPagesTest, PrinterListAndTheChosenPrinter)
{
    payslip::PayslipFormContext fc = formContext();
    fc.printers = {QStringLiteral("Laser"), QStringLiteral("Dot Matrix")};
    fc.userPrinter = QStringLiteral("Dot Matrix");
    {
        auto form = makeForm(fc);
        QComboBox* printers = combo(*form, "wwDBComboBoxPrinterName");
        // An item is the printer name, a tab and its position counted from 0, so "Laser" becomes
        // "Laser\t0". The options and the viewer get the name without the tab and the number.
        EXPECT_EQ(printers->itemText(0), QStringLiteral("Laser\t0"));
        // The user's printer is matched by name: "Dot Matrix" is the second in the list, hence
        // position 1.
        EXPECT_EQ(printers->currentText(), QStringLiteral("Dot Matrix\t1"));
        printers->setCurrentIndex(0);
        EXPECT_EQ(form->options().printerName, QStringLiteral("Laser"));
        // The run prints on the chosen printer; closing gives the user's back.
        form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        EXPECT_EQ(textRun.runs, 1);
        // An ASSERT, because the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(viewed.size(), 1);
        EXPECT_EQ(viewed[0].second.printerName, QStringLiteral("Laser"));
        form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        // The exact list also shows that opening the form and changing the box select no printer:
        // the run adds the first entry and closing adds the second.
        EXPECT_EQ(selected, (QStringList{QStringLiteral("Laser"), QStringLiteral("Dot Matrix")}));
    }
    // The user "MASTER" starts on the first printer.
    user = QStringLiteral("MASTER");
    payslip::PayslipFormContext master = formContext();
    master.printers = fc.printers;
    // The same user printer as before, which gave position 1 for the other user. Position 0 here
    // can thus come only from the user name.
    master.userPrinter = fc.userPrinter;
    EXPECT_EQ(combo(*makeForm(master), "wwDBComboBoxPrinterName")->currentIndex(), 0);
}

TEST_P(PayslipFormPagesTest, MarginDialogChoicesReachTheViewer)
{
    auto form = makeForm(formContext());
    // The form keeps this dialog, and its boxes are read after it has closed, so the ticks have to
    // survive closing.
    payslip::TFormMargin& margin = form->marginDialog();
    EXPECT_EQ(margin.windowTitle(), QStringLiteral("Payslip Setup"));
    // F10 opens it; the user ticks both boxes and closes it.
    QTimer::singleShot(0, &margin, [&margin] {
        // This needs a running event loop and gets one while F10 is being handled. It is queued
        // before the key press because nothing after that line runs until the dialog has been
        // closed.
        margin.findChild<QCheckBox*>(QStringLiteral("CheckBoxFile"))->setChecked(true);
        margin.findChild<QCheckBox*>(QStringLiteral("CheckBoxDirect"))->setChecked(true);
        margin.findChild<QPushButton*>(QStringLiteral("BitBtnClose"))->click();
    });
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_TRUE(margin.printFromFile());
    EXPECT_TRUE(margin.sendDirect());
    form->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    ASSERT_EQ(viewed.size(), 1);
    // The path is the one the text run returned, passed on unchanged.
    EXPECT_EQ(viewed[0].first, QStringLiteral("/work/payslip.txt"));
    EXPECT_TRUE(viewed[0].second.printFromFile);
    EXPECT_TRUE(viewed[0].second.sendDirect);
}

TEST_P(PayslipFormPagesTest, FreeFieldPageKeepsTheLabelTexts)
{
    {
        auto form = makeForm(formContext());
        auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        // indexOf gives -1 for a widget that is not a page of the tab control, so 0 or more means
        // the page is there.
        EXPECT_GE(pages->indexOf(form->findChild<QWidget*>(QStringLiteral("FreeField"))), 0);
        QLineEdit* basic = form->findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
        EXPECT_EQ(basic->text(), QStringLiteral("BASIC PAY"));
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("DBEdit9"))->text(), QStringLiteral("CPF+FWL"));
        basic->setText(QStringLiteral("SALARY"));
        QLineEdit* leave = form->findChild<QLineEdit*>(QStringLiteral("DBEdit11"));
        // The text has 23 characters and the field holds 15, so it is cut after the first letter
        // of "LEFT". The cut text is also what the run stores in FIELD2.
        leave->setText(QStringLiteral("LEAVE BALANCE LEFT OVER"));
        EXPECT_EQ(leave->text(), QStringLiteral("LEAVE BALANCE L"));
        form->findChild<QCheckBox*>(QStringLiteral("DBCheckBoxCurTaken"))->setChecked(true);
        // The run takes the texts as they stand.
        form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT BASIC FROM PAYPARA")).asString(), QStringLiteral("SALARY"));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT FIELD2 FROM PAYPARA")).asString(), QStringLiteral("LEAVE BALANCE L"));
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CHAR4 FROM PAYPARA")).asString(), QStringLiteral("Y"));
        // Changed after the run and followed by no second run, so the new text can reach the table
        // only through the closing button.
        basic->setText(QStringLiteral("WAGE"));
        form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT BASIC FROM PAYPARA")).asString(), QStringLiteral("WAGE"));
    }
    // The checking report's form has no such page.
    auto checking = makeForm(formContext());
    checking->setCheckingMode(true);
    auto* pages = checking->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // The result is -1 both when the page has been taken out of the tabs and when the widget is no
    // longer found at all, so either way of leaving it out passes.
    EXPECT_LT(pages->indexOf(checking->findChild<QWidget*>(QStringLiteral("FreeField"))), 0);
}

TEST_P(PayslipFormPagesTest, TheCompanysOwnPayslipLibraryTakesOver)
{
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    payslip::PayslipFormContext fc = formContext();
    // Records the library name and the texts instead of loading anything, so the hand-over can be
    // checked without a library being present.
    fc.settings.callLibrary = [this](const QString& library, const QStringList& texts) {
        libraryCalls.append({library, texts});
    };
    run(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYSLIP', 'CUSTOM_PAYSLIP', 'YES')"));
    {
        auto form = makeForm(fc);
        // This box changes the cycle codes handed over: "EESE" here against "EEEE" for the later
        // form, where it is left unticked.
        form->findChild<QCheckBox*>(QStringLiteral("SpecBox"))->setChecked(true);
        form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        ASSERT_EQ(libraryCalls.size(), 1);
        EXPECT_EQ(libraryCalls[0].first, QStringLiteral("QUELBRANT.DLL"));
        // The library gets its texts by position, so their order and number matter. The two range
        // ends are the first and last employee, as the form sets them on opening.
        EXPECT_EQ(libraryCalls[0].second, (QStringList{QStringLiteral("CUSTOMPAYSLIP"), QStringLiteral("EESE"),
                                                       QStringLiteral("0"), QStringLiteral("E1"), QStringLiteral("E2"),
                                                       QString()}));
        EXPECT_EQ(textRun.runs, 1);      // the text payslips and their rows are written first
        EXPECT_TRUE(viewed.isEmpty());
    }
    // The payslip variant of the settings file: its own library, no range.
    run(QStringLiteral("DELETE FROM CUSTOM WHERE PARAMETER = 'CUSTOM_PAYSLIP'"));
    // The context is changed for the next form; the first one has already gone out of scope. The
    // library name is set without an extension, and ".DLL" is added on the way to the call.
    fc.payslip.dorvekPayslip = true;
    fc.settings.dorvekLibrary = QStringLiteral("ACMESLIP");
    makeForm(fc)->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    ASSERT_EQ(libraryCalls.size(), 2);
    EXPECT_EQ(libraryCalls[1].first, QStringLiteral("ACMESLIP.DLL"));
    // The range is empty although E1 and E2 exist. The list still has six entries, so each text
    // keeps its position.
    EXPECT_EQ(libraryCalls[1].second, (QStringList{QStringLiteral("CUSTOMPAYSLIP"), QStringLiteral("EEEE"),
                                                   QStringLiteral("0"), QString(), QString(), QString()}));

    // Through the program's loader: a library missing from the program's
    // folder is named in the message and nothing else is shown.
    QTemporaryDir folder;
    // Replaces the recording hook with the real loader, pointed at a new, empty folder. The load
    // therefore fails whatever is installed on the machine running the test.
    fc.settings.callLibrary = [&folder](const QString& library, const QStringList& texts) {
        common::CallDllPayForm(folder.path(), library, texts);
    };
    makeForm(fc)->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("ACMESLIP.DLL Unable to load DLL")));
    EXPECT_TRUE(viewed.isEmpty());
}

TEST_P(PayslipFormPagesTest, StoredOptionsShownAndKeptWithTheRun)
{
    // PAYSLIP_ANLV_FLAG is left out of the row on purpose of contrast with the stored "T" beside
    // it: a flag that was not set must show as an unticked box.
    run(QStringLiteral("INSERT INTO PAYPARA1 ([YEAR], PAYSLIP_MSG, PAYSLIP_SKLV_FLAG, PAYSLIP_CTRL_SIZE, OEA_IRA)"
                       " VALUES ('2026', '0', 'T', 29, '2')"));
    auto form = makeForm(formContext());
    auto check = [&](const char* name) { return form->findChild<QCheckBox*>(QString::fromLatin1(name)); };
    // As stored: sick leave on, the 5.5-inch form, the employee's messages;
    // an empty CPF option is filled and kept at once.
    EXPECT_TRUE(check("DBCheckBoxSKLV")->isChecked());
    EXPECT_FALSE(check("DBCheckBoxANLV")->isChecked());
    EXPECT_EQ(combo(*form, "wwDBComboBox1")->currentText(), QStringLiteral("5.5 format"));
    EXPECT_EQ(combo(*form, "DBCheckBoxER1")->currentText(), QStringLiteral("Cur Total CPF/ YTD CPF"));
    // Read before any button is pressed, so the value was written by opening the form, not by a
    // run.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT CHAR2 FROM PAYPARA")).asString(), QStringLiteral("3"));
    EXPECT_EQ(combo(*form, "wwDBComboBoxMVC")->currentText(), QStringLiteral("None"));
    EXPECT_TRUE(check("CheckBoxMedisave")->isChecked());   // OEA_IRA "2"
    // The form is not shown in this test, so isVisible would be false for any widget on it.
    // isVisibleTo asks whether the widget would be seen if the form were.
    EXPECT_FALSE(combo(*form, "wwDBComboBoxFormat")->isVisibleTo(form.get()));

    check("DBCheckBoxANLV")->setChecked(true);
    check("CheckBoxLine")->setChecked(true);
    check("CheckBoxFWL")->setChecked(true);
    check("chkSHOWOT")->setChecked(false);
    // The stored value is one more than the index: index 3 is kept as "4".
    combo(*form, "DBCheckBoxER1")->setCurrentIndex(3);
    combo(*form, "wwDBComboBox1")->setCurrentIndex(0);
    // "Section+Name", the last sort, needs both characters of its value.
    EXPECT_EQ(combo(*form, "DBRadioGroupSort")->currentIndex(), 0);
    // The value is "11". Cut to one character it would be kept as "1" and come back as a different
    // sort.
    combo(*form, "DBRadioGroupSort")->setCurrentIndex(11);
    auto* gap = form->findChild<QSpinBox*>(QStringLiteral("wwDBEditGap"));
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->value(), 0);
    gap->setValue(9);
    // Taken before the run, so these come from the widgets and not from what the run stores.
    // printMedisave is true without the test touching its box: it comes from the stored OEA_IRA.
    const payslip::PayslipRunOptions o = form->options();
    EXPECT_TRUE(o.excludeFwl);
    EXPECT_FALSE(o.printOvertimePeriod);
    EXPECT_TRUE(o.printMedisave);
    EXPECT_EQ(o.paperSize, 17);
    form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    auto value = [&](const char* sql) { return db::Query::scalar(db(), QString::fromLatin1(sql)); };
    EXPECT_EQ(value("SELECT PAYSLIP_ANLV_FLAG FROM PAYPARA1").asString(), QStringLiteral("T"));
    // The test does not touch this flag or the message option after loading; the run has to write
    // them back as they were read.
    EXPECT_EQ(value("SELECT PAYSLIP_SKLV_FLAG FROM PAYPARA1").asString(), QStringLiteral("T"));
    EXPECT_EQ(value("SELECT PAYSLIP_MSG FROM PAYPARA1").asString(), QStringLiteral("0"));
    EXPECT_EQ(value("SELECT PAYSLIP_CTRL_SIZE FROM PAYPARA1").asInt(), 17);
    EXPECT_EQ(value("SELECT CHAR2 FROM PAYPARA").asString(), QStringLiteral("4"));
    EXPECT_EQ(value("SELECT PAYSLIP_SORT FROM PAYPARA1").asString(), QStringLiteral("11"));
    EXPECT_EQ(value("SELECT PAYSLIP_GAP FROM PAYPARA1").asInt(), 9);
    // Stored inverted: a ticked "Remove Payslip Lines ?" is a false BOOLEAN4.
    EXPECT_FALSE(value("SELECT BOOLEAN4 FROM PAYPARA").asBool());

    // Shown again as kept; the gap is the dot-matrix outputs' only.
    auto again = makeForm(formContext());
    // A second form reads what the first one's run stored, so this closes the circle from widget
    // to table and back.
    EXPECT_EQ(combo(*again, "DBRadioGroupSort")->currentText(), QStringLiteral("Section+Name"));
    QSpinBox* keptGap = again->findChild<QSpinBox*>(QStringLiteral("wwDBEditGap"));
    EXPECT_EQ(keptGap->value(), 9);
    EXPECT_TRUE(keptGap->isVisibleTo(again.get()));
    // The gap box reacts to the output type at once, without the form being opened again.
    combo(*again, "wwDBComboBoxPrinter")->setCurrentIndex(int(payslip::PayslipOutputType::Graphical));
    EXPECT_FALSE(keptGap->isVisibleTo(again.get()));

    // The checking report's form leaves them as they are.
    auto checking = makeForm(formContext());
    checking->setCheckingMode(true);
    // Disabled boxes cannot be changed by the user, which keeps the checking report from altering
    // the payslip's stored options.
    EXPECT_FALSE(checking->findChild<QCheckBox*>(QStringLiteral("DBCheckBoxANLV"))->isEnabled());
    EXPECT_FALSE(checking->findChild<QCheckBox*>(QStringLiteral("CheckBoxLine"))->isEnabled());
}

TEST_P(PayslipFormPagesTest, OptionsThatFollowTheCompany)
{
    {
        // Built directly and not through makeForm, which would tick the old format box before the
        // test looks at the form.
        auto form = std::make_unique<payslip::TRptParamPaySlip>(formContext());
        EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("chkOldFormat"))->isVisibleTo(form.get()));
    }
    run(QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'OLD_PAYSLIP', 'Y')"));
    // Set before formContext is called, so that the new form is built with this customer.
    customer = common::CustomerProfile({.customerId = QStringLiteral("BRELLOXAN")});
    auto form = std::make_unique<payslip::TRptParamPaySlip>(formContext());
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("chkOldFormat"))->isVisibleTo(form.get()));
    QCheckBox* department = form->findChild<QCheckBox*>(QStringLiteral("CheckBoxCategory"));
    EXPECT_EQ(department->text(), QStringLiteral("Print Department ?"));
    EXPECT_TRUE(department->isChecked());
    // For this customer the department box starts ticked and the basic box unticked, and the
    // options follow without a click.
    EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("CheckBoxBasic"))->isChecked());
    EXPECT_FALSE(form->options().printBasic);
}

// The codes come from a free function, so this test needs no form and no database.
TEST(PayslipCycleCodes, FromTheRunKindAndBoxes)
{
    using payslip::PayslipRunKind;
    EXPECT_EQ(payslip::PayslipCycleCodesFromSelection(PayslipRunKind::MidMonth, false, false), QStringLiteral("MMMM"));
    EXPECT_EQ(payslip::PayslipCycleCodesFromSelection(PayslipRunKind::MidAndEndMonth, false, true), QStringLiteral("EMEB"));
    // Where the first box is set the third code is "S", as in "BBSB" here. The form's own run with
    // its box ticked shows the same: "EESE".
    EXPECT_EQ(payslip::PayslipCycleCodesFromSelection(PayslipRunKind::BonusPeriod, true, false), QStringLiteral("BBSB"));
    // The two leading blanks count: the codes are read as four places, and trimming them would
    // move "S" and "B" to the front.
    EXPECT_EQ(payslip::PayslipCycleCodesFromSelection(PayslipRunKind::Week2, true, true), QStringLiteral("  SB"));
}

} // namespace

VELTO_DB_TEST_SUITE(PayslipFormPagesTest);

// Esc on the payslip form while the viewer prints straight to the printer:
// "Cancel Print Job ? ", and Yes stops the job with the printer reset. The
// viewer is the form's own hand-over: the choices carry its cancel request.
TEST_P(PayslipFormPagesTest, EscOnTheFormStopsTheViewersPrint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString queue = dir.filePath(QStringLiteral("queue"));
    const QString question = QStringLiteral("Cancel Print Job ? ");
    payslip::PayslipFormContext fc = formContext();
    // The hook has to be in the context before the form exists, so it captures this pointer by
    // reference. It is filled in after makeForm and used only once the button has been clicked.
    payslip::TRptParamPaySlip* formPtr = nullptr;
    QString caption;
    fc.showTextFile = [&](const QString&, char, const payslip::PayslipViewerChoices& c) {
        // Inside a lambda an ASSERT leaves only the lambda. The test itself goes on and then fails
        // on the caption, which has stayed empty.
        ASSERT_NE(c.cancel, nullptr);
        common::TFormViewer viewer;
        common::TextReport report;
        report.kind = QLatin1String(common::ReportKindPayslip);
        report.lines = {QStringLiteral("L1"), QStringLiteral("L2")};
        viewer.setReport(report);
        payslip::PayslipViewerPrint how;
        how.setup.printer = payslip::SlipPrinter::IbmProprinter12;
        how.setup.paperSize = 17;
        how.sendDirect = c.sendDirect;
        how.queueFolder = queue;
        // The viewer gets the same scripted prompt and the cancel request the form handed over, so
        // a key pressed on the form can reach this print.
        payslip::AttachPayslipPrinter(viewer, how, prompt, c.cancel);
        // The user presses Esc on the form as the print starts.
        QCoreApplication::postEvent(formPtr, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // postEvent only queues the key, and Qt then owns the event. It is delivered when events
        // are processed during print; sent directly it would arrive before the print had begun,
        // when Esc closes the form instead.
        viewer.print();
        // Copied out because the viewer is destroyed when the hook returns.
        caption = viewer.windowTitle();
    };
    auto form = makeForm(fc);
    formPtr = form.get();
    form->show();
    form->marginDialog().findChild<QCheckBox*>(QStringLiteral("CheckBoxDirect"))->setChecked(true);
    // The answer has to be in place before the click, since the question comes up while the click
    // is still being handled.
    prompt.answerYes(question);
    form->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    EXPECT_TRUE(prompt.wasShown(question)) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(caption, QStringLiteral("Aborted print job"));
    const QStringList jobs = QDir(queue).entryList(QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile f(QDir(queue).filePath(jobs[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Neither "L1" nor "L2" is in the job, so it stopped before the first report line, and it ends
    // with the same two reset bytes it began with. The "3" is written as \x33 because a plain 3
    // after \x1b would be read as part of the hex escape.
    EXPECT_EQ(f.readAll(), QByteArray("\x1b@\r\n\x1b\x33\x18\x1b:\x1b@"));
    EXPECT_TRUE(form->isVisible());
    // The printing state must be cleared once the job has stopped, or the next Esc would be taken
    // as another request to cancel.
    EXPECT_FALSE(form->printCancel().printing());
    // Outside a print Esc asks nothing and closes the form as before.
    prompt.clear();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // The prompt was cleared before this key press; otherwise the question from the stopped print
    // would still count as shown.
    EXPECT_FALSE(prompt.wasShown(question));
    EXPECT_FALSE(form->isVisible());
}
