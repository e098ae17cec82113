// The bank export form offscreen, through its widgets, on both engines.
#include "bank_fixture.h"

#include "bankfile/TFormOutDisk.h"
#include "bankfile/TFormRptPayrollCheck.h"
#include "bankfile/forms/bank_form_steps.h"
#include "bankfile/forms/bank_letter_dialogs.h"
#include "platform/report/layout.h"
#include "bankfile/bank_run_steps.h"
#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// Works the real TFormOutDisk and reads back widgets, stored rows and messages. The form uses the
// session, prompt and progress objects of the fixture themselves, not copies, so a test can change
// session_ while a form is open and see the effect.
class BankFormUiTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        createTables({"CUSTOM"});
        // The switch starts empty, the state that making a form turns into "Y"; two tests below
        // rely on that change.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (BANK_ERROR_LOG) VALUES ('')"));
        // DBSL and UOBTT are among the codes so that the list filter has something to leave out.
        for (const char* code : {"DBS", "DBS1", "DBSL", "DBSXML", "UOBTT", "STD", "CITI", "DBS_I3", "UOBEBSG3", "POSB"})
            addTemplate(QString::fromLatin1(code));
        addTemplate(QStringLiteral("HIDDEN"));
        // HIDDEN gets its flag through SQL because addTemplate() has no parameter for it.
        db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_H SET INTERNAL = 'T' WHERE CODE = 'HIDDEN'"));
        session_.Db = &db();
        session_.UserId = QStringLiteral("ADMIN");
        session_.EditCycle = QStringLiteral("E");
        session_.setPeriod(QStringLiteral("202612"));
        session_.WorkFolder = dir_.path();
    }
    // The values are matched to the fields of OutDiskContext by position, so a field added or
    // moved there has to be followed here. The tag tells which command opens the form: 0 is the
    // ordinary export, 99 the DBS listing.
    OutDiskContext context(int tag = 0)
    {
        return {session_, prompt_, progress_, nullptr, QStringLiteral("STD"), tag, {}, {}, {}, {}, false, {}};
    }
    // One call stands for one opening of the form. FormShow() is called directly because the list,
    // title and messages the tests look at depend on it.
    std::unique_ptr<TFormOutDisk> form(int tag = 0)
    {
        OutDiskContext ctx = context(tag);
        // Entry 0 of the drive list is a folder that exists, entry 1 a path that is never created;
        // choosing entry 1 is how a test gets a drive that is not ready.
        ctx.drives = {dir_.path(), dir_.filePath(QStringLiteral("missing-drive"))};
        auto f = std::make_unique<TFormOutDisk>(ctx);
        f->FormShow();
        return f;
    }
    template <class W>
    static W* child(TFormOutDisk& f, const char* name)
    {
        // findChild gives null for an unknown name and also for a widget of another class, so W
        // must fit the widget. ASSERT_NE cannot be used in a function that returns a value, hence
        // EXPECT_NE with the name in its message.
        W* w = f.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    qint64 auto6() { return db::Query::scalar(db(), QStringLiteral("SELECT AUTO6 FROM TRNNO")).asInt(); }

    common::Session session_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
};

TEST_P(BankFormUiTest, ListShowsNeitherListingNorInternalTemplates)
{
    addCompany();
    auto f = form();
    const QStringList codes = f->listedCodes();
    // The codes come back sorted, not in the order SetUp added them. The underscore sorts after
    // the capital letters, so DBSXML stands before DBS_I3.
    EXPECT_EQ(codes, (QStringList{"CITI", "DBS", "DBS1", "DBSXML", "DBS_I3", "POSB", "STD", "UOBEBSG3"}));
    EXPECT_FALSE(codes.contains(QStringLiteral("DBSL")));
    EXPECT_FALSE(codes.contains(QStringLiteral("UOBTT")));
    EXPECT_FALSE(codes.contains(QStringLiteral("HIDDEN")));
    // The DBS listing command shows only DBSL, already chosen.
    auto listing = form(99);
    EXPECT_EQ(listing->listedCodes(), QStringList{QStringLiteral("DBSL")});
    // The tests ask isHidden() and not isVisible(): a child of a window that is not on screen is
    // never visible, while isHidden() still tells whether the widget itself has been hidden.
    EXPECT_TRUE(child<QLineEdit>(*listing, "EditFileName")->isHidden());
    // A preselected entry does not count as a chosen format; formatChosen() is true further down
    // after chooseTemplate() has run.
    EXPECT_FALSE(listing->formatChosen());
}

TEST_P(BankFormUiTest, DbsFormatsRaiseTheSequenceOncePerOpening)
{
    addCompany();
    auto f = form();
    f->chooseTemplate(QStringLiteral("DBS"));
    EXPECT_EQ(child<QLineEdit>(*f, "EditCoCode")->text(), QStringLiteral("00042"));
    EXPECT_EQ(child<QLabel>(*f, "Label5")->text(), QStringLiteral("Message Sequence No."));
    f->chooseTemplate(QStringLiteral("DBS1"));
    EXPECT_EQ(child<QLineEdit>(*f, "EditCoCode")->text(), QStringLiteral("00001"));
    f->chooseTemplate(QStringLiteral("DBS"));
    EXPECT_EQ(child<QLineEdit>(*f, "EditCoCode")->text(), QStringLiteral("00001"));
    // Three choices in one form and a single raise, from 41 to 42. The stored counter is checked
    // as well because the entries alone would not show a raise that is not displayed.
    EXPECT_EQ(auto6(), 42);
    // A second opening raises it again.
    auto g = form();
    // The first form is still open at this point. The raise is remembered per form, so g raises to
    // 43 regardless of what f has done.
    g->chooseTemplate(QStringLiteral("DBS1"));
    EXPECT_EQ(auto6(), 43);
    EXPECT_EQ(child<QLineEdit>(*g, "EditCoCode")->text(), QStringLiteral("00043"));
}

TEST_P(BankFormUiTest, FirstDbsXmlCreatesItsRowAndShowsDefaults)
{
    addCompany();
    auto f = form();
    f->chooseTemplate(QStringLiteral("DBSXML"));
    // The set-up service has its own test for this; here the point is that choosing a template in
    // the form runs it and that its changes arrive in the widgets.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYPARA6 WHERE CODE = 'DBSXML'")).asInt(), 1);
    EXPECT_EQ(child<QLineEdit>(*f, "EditPar")->text(), QStringLiteral("PAYMENT"));
    EXPECT_EQ(child<QLineEdit>(*f, "Edit2")->text(), QStringLiteral("00001"));
    EXPECT_FALSE(child<QLineEdit>(*f, "EditPar")->isHidden());
    EXPECT_EQ(child<QLabel>(*f, "Label3")->text(), QStringLiteral("Message Identification"));
    EXPECT_TRUE(child<QComboBox>(*f, "wwDBComboBoxSort")->isHidden());
    EXPECT_TRUE(f->formatChosen());
}

TEST_P(BankFormUiTest, ShowTakesTheLoginCycleAndReportsMissingCompanyParameters)
{
    auto f = form();
    // No company has been added yet, so the form reports the gap. It still finishes opening: the
    // title and the period choice below are filled all the same.
    EXPECT_TRUE(prompt_.texts().contains(QStringLiteral("Company parameter not found !")));
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("-[Period:202612 - End ]")));
    EXPECT_EQ(f->params().periodChoice, QStringLiteral("End Month"));
    addCompany();
    // texts() keeps growing across forms, so without clearing it the message of the first opening
    // would spoil the check on the second.
    prompt_.clear();
    session_.EditCycle = QStringLiteral("3");
    auto g = form();
    EXPECT_TRUE(prompt_.texts().isEmpty());
    EXPECT_TRUE(g->windowTitle().endsWith(QStringLiteral("-[Period:202612 - Mid ]")));
    // Cycle "3" turns the title to Mid, yet the period choice stays on End Month: the login cycle
    // does not preset it.
    EXPECT_EQ(g->params().periodChoice, QStringLiteral("End Month"));
    // The empty error-log switch became "Y" when the form was made.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT BANK_ERROR_LOG FROM PAYPARA")).asString(), QStringLiteral("Y"));
}

TEST_P(BankFormUiTest, ExpressServiceLocksTheProductChoice)
{
    addCompany();
    auto f = form();
    f->chooseTemplate(QStringLiteral("UOBEBSG3"));
    auto* uob = child<QComboBox>(*f, "ComboBoxUOB");
    auto* product = child<QComboBox>(*f, "wwDBComboBoxProduct");
    // The product is first moved away from entry 0, otherwise the reset to 0 by the express
    // service could not be seen.
    product->setCurrentIndex(2);
    uob->setCurrentIndex(1);
    // The handler is called directly after the index is set, so the check does not hang on which
    // signal the form listens to.
    f->ComboBoxUOBChange();
    EXPECT_EQ(product->currentIndex(), 0);
    EXPECT_FALSE(product->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*f, "EditFileName")->text(), QStringLiteral("A:\\IBGGROUP.txt"));
    uob->setCurrentIndex(0);
    f->ComboBoxUOBChange();
    // Leaving the express service has to lift the lock again, or the product would stay fixed for
    // the rest of the opening.
    EXPECT_TRUE(product->isEnabled());
}

TEST_P(BankFormUiTest, BoundProductListEditsOnlyTheCitiHeader)
{
    addCompany();
    auto f = form();
    f->chooseTemplate(QStringLiteral("CITI"));
    auto* product = child<QComboBox>(*f, "wwDBComboBoxProduct");
    product->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends for a choice made by the user,
    // so the signal is sent by hand. The bound list writes its value to the header right away,
    // with no separate save.
    emit product->activated(1);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT MSG1 FROM OUTDSK_H WHERE CODE = 'CITI'")).asString(),
              QStringLiteral("PLG"));
    // DBS_I3 fills the unbound list with its own product types.
    f->chooseTemplate(QStringLiteral("DBS_I3"));
    product->setCurrentIndex(3);
    emit product->activated(3);
    EXPECT_EQ(product->currentText(), QStringLiteral("SE2"));
    // The same widget now serves a format without a binding. The choice of SE2 must reach neither
    // header: CITI keeps PLG, and the MSG1 of DBS_I3 stays empty.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT MSG1 FROM OUTDSK_H WHERE CODE = 'CITI'")).asString(),
              QStringLiteral("PLG"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT MSG1 FROM OUTDSK_H WHERE CODE = 'DBS_I3'")).asString(), QString());
    // Back on CITI the list shows the stored product.
    f->chooseTemplate(QStringLiteral("CITI"));
    // The list was refilled for DBS_I3 in between, so PLG can only come from the stored header,
    // not from a leftover selection.
    EXPECT_EQ(product->currentText(), QStringLiteral("PLG"));
}

TEST_P(BankFormUiTest, ProcessWithoutFormatOrDriveWritesNothing)
{
    addCompany();
    addTemplate(QStringLiteral("STDX"));
    auto f = form();
    // Shown but not yet chosen.
    BankRunResult r = f->BitBtn1Click();
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(prompt_.texts().contains(QStringLiteral("Bank not yet selected")));
    // The refusal comes before any number is taken: the counter is still at its starting value of
    // 41.
    EXPECT_EQ(auto6(), 41);

    // STD on a drive that is not there: "Drive Not Ready", no file.
    f->chooseTemplate(QStringLiteral("STD"));
    auto* drive = child<QComboBox>(*f, "ComboBoxDrive");
    EXPECT_FALSE(drive->isHidden());
    // Entry 1 is the missing-drive path from form().
    drive->setCurrentIndex(1);
    prompt_.clear();
    r = f->BitBtn1Click();
    EXPECT_FALSE(r.written);
    // The prompt was cleared just before, so comparing the whole list also proves that the run
    // said nothing else.
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Drive Not Ready")});
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("missing-drive/girohr.txt"))));
    // The process button must be usable after a refused run, so that the user can pick another
    // drive and try again in the same form.
    EXPECT_TRUE(child<QWidget>(*f, "BitBtn1")->isEnabled());
}

TEST_P(BankFormUiTest, F10ShowsTheErrorLogSwitchToMaster)
{
    addCompany();
    auto f = form();
    auto* box = child<QCheckBox>(*f, "DBCheckBoxBANK_ERROR_LOG");
    // The user is looked up when the key is pressed, not when the form is made: the same form
    // ignores F10 for ADMIN and obeys it after the session changes to MASTER.
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(box->isHidden());
    session_.UserId = QStringLiteral("MASTER");
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_FALSE(box->isHidden());
    // Ticked because making the form turned the empty switch into "Y".
    EXPECT_TRUE(box->isChecked());
    // Clearing the box stores "N" at once, without a process or save step.
    box->setChecked(false);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT BANK_ERROR_LOG FROM PAYPARA")).asString(), QStringLiteral("N"));
}

// SVENSKA's proposed name lies in the reports folder as the other formats'
// do and follows the payment date and customer number; a name the user
// typed stays his.
TEST_P(BankFormUiTest, SvenskaNameFollowsItsEntriesUnlessTyped)
{
    addCompany();
    addTemplate(QStringLiteral("SVENSKA"));
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    // Built here instead of through form(), which sets no reports folder.
    OutDiskContext ctx = context();
    ctx.reportsFolder = reports.path();
    TFormOutDisk f(ctx);
    f.FormShow();
    f.chooseTemplate(QStringLiteral("SVENSKA"));
    auto* name = child<QLineEdit>(f, "EditFileName");
    auto* date = child<QDateEdit>(f, "DateEdit1");
    auto* number = child<QLineEdit>(f, "EditCoCode");
    const QString folder = reports.path() + QStringLiteral("/VELTO DEMO PTE LTD/202612/BANK/");
    // Only the folder is compared, because the rest of the name depends on the date the form opens
    // with, which the test has not set yet.
    EXPECT_TRUE(name->text().startsWith(folder)) << name->text().toStdString();
    date->setDate(QDate(2026, 12, 28));
    number->setText(QStringLiteral("42"));
    // Both entries go into the name, the date as 20261228 and the number zero-filled to 0000042.
    // The folder keeps the session period 202612.
    EXPECT_EQ(name->text(), folder + QStringLiteral("SGDOWD20261228HANDSGSGB0000042.dat"));
    date->setDate(QDate(2026, 12, 29));
    // A second change of date shows that a name the form made itself goes on being replaced.
    EXPECT_EQ(name->text(), folder + QStringLiteral("SGDOWD20261229HANDSGSGB0000042.dat"));

    const QString typed = dir_.filePath(QStringLiteral("december.dat"));
    // From here the name differs from the one the form last proposed, so the changes of date and
    // number that follow must leave it alone.
    name->setText(typed);
    date->setDate(QDate(2026, 12, 30));
    number->setText(QStringLiteral("43"));
    EXPECT_EQ(name->text(), typed);
    EXPECT_EQ(f.params().fileName, typed);
}

// "Generate Template" writes the chosen template as the catalogue's script
// into the temp folder; it is there for the maintenance user only.
TEST_P(BankFormUiTest, GenerateTemplateWritesTheChosenTemplatesScript)
{
    addCompany();
    // The description has twelve characters, and the script expected below carries the first ten:
    // "Record Type!" becomes 'Record Typ'.
    addField(QStringLiteral("DBS"), QStringLiteral("D10"), QStringLiteral("FIX"), 1, 3, QStringLiteral("001"), QString(), QString(),
             QString(), QStringLiteral("Record Type!"));
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    session_.UserId = QStringLiteral("MAINT");
    OutDiskContext ctx = context();
    ctx.tempFolder = temp.path();
    // The button appears when the session user equals this id. The second form at the end gets the
    // same context but a session user of ADMIN, and the button stays hidden.
    ctx.maintenanceUserId = QStringLiteral("MAINT");
    TFormOutDisk f(ctx);
    f.FormShow();
    auto* button = child<QPushButton>(f, "btnTemplate");
    EXPECT_FALSE(button->isHidden());
    f.chooseTemplate(QStringLiteral("DBS"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList());
    const QStringList lines = QString::fromLatin1(readFile(temp.filePath(QStringLiteral("BANKTEMPLATE.txt")))).split(QLatin1Char('\n'));
    // Four script lines, each ended by a line break, split into five pieces; the fifth is the
    // empty one after the last break.
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("    DeleteOUTDSK('DBS','H');"));
    // Only the beginning of the header line is compared; the values after the flag 'F' are left
    // open.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("    UpdateHeader('DBS','DBS TEST','F',"))) << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(2), QStringLiteral("    DeleteOUTDSK('DBS','D');"));
    EXPECT_EQ(lines.at(3), QStringLiteral("    UpdateDetail('DBS','D10','FIX',1,3,'Record Typ','001','','','','');"));
    EXPECT_EQ(lines.at(4), QString());

    session_.UserId = QStringLiteral("ADMIN");
    TFormOutDisk other(ctx);
    other.FormShow();
    EXPECT_TRUE(child<QPushButton>(other, "btnTemplate")->isHidden());
}

TEST_P(BankFormUiTest, ParamsCarryTheEntries)
{
    addCompany();
    auto f = form();
    f->chooseTemplate(QStringLiteral("DBS"));
    child<QLineEdit>(*f, "Edit4")->setText(QStringLiteral("CONVOY"));
    child<QDateEdit>(*f, "DateEdit1")->setDate(QDate(2026, 12, 28));
    child<QCheckBox>(*f, "BonusBox")->setChecked(true);
    const BankExportParams p = f->params();
    EXPECT_EQ(p.formatCode, QStringLiteral("DBS"));
    // The run does not know the widgets, so the values arrive under other names: EditCoCode
    // becomes companyId, Edit2 batchId and Edit4 senderReference. A format that uses an entry for
    // something else still delivers it under the same name.
    EXPECT_EQ(p.companyId, QStringLiteral("00042"));
    EXPECT_EQ(p.batchId, QStringLiteral("SALARY"));
    EXPECT_EQ(p.senderReference, QStringLiteral("CONVOY"));
    EXPECT_EQ(p.valueDate, QDate(2026, 12, 28));
    EXPECT_EQ(p.fileName, QStringLiteral("A:\\DBS.TXT"));
    EXPECT_EQ(p.mailInstruction, QStringLiteral("22"));
    // Visibility travels with the value, so a run can tell an entry the user saw from one that
    // merely holds a text.
    EXPECT_TRUE(p.mailInstructionVisible);
    EXPECT_TRUE(p.bonusPeriod);
    EXPECT_EQ(p.sort, QStringLiteral("Default"));
    EXPECT_TRUE(p.sortVisible);
    // The captions differ per format; handing them over lets the run name an entry as the user
    // sees it.
    EXPECT_EQ(p.labelCaptions.value(QStringLiteral("Label11")), QStringLiteral("Payment Description"));
    EXPECT_EQ(p.period, QStringLiteral("202612"));
    EXPECT_EQ(p.mode, QStringLiteral("STD"));
}

TEST_P(BankFormUiTest, PayrollCheckCommandSaysNoRecordFound)
{
    addCompany();
    // Declared before the dialog because its callback keeps a reference to this list. The report
    // is laid out inside the callback, and the finished document is kept for the checks.
    QList<report::Document> shown;
    TFormRptPayrollCheck dialog(session_, prompt_, progress_,
                                [&](const report::PreparedReport& r) { shown << report::layout(r); });
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditPeriod"))->text(), QStringLiteral("202612"));
    dialog.ReportClick();
    ASSERT_EQ(shown.size(), 1);
    // With no pay data there is still one document, and the message takes the place of an employee
    // name.
    EXPECT_EQ(shown[0].textsOf(QStringLiteral("EMP_NAME")), QStringList{QStringLiteral("No record found!")});
    EXPECT_EQ(shown[0].caption, QStringLiteral("Payroll Checking Report"));
}

// The listing each format prints after its file, through the form's steps.
TEST_P(BankFormUiTest, EachFormatPrintsItsOwnListingOrLetter)
{
    createTables({"BANKLIST"});
    addCompany();
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET CTEL_NO = '62345678'"));
    addEmployee(QStringLiteral("E001"), QStringLiteral("ALPHA TAN"));
    addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("1234567"), true);
    addPay(QStringLiteral("E001"), QStringLiteral("100.00"));
    session_.CompanyName = QStringLiteral("VELTO DEMO PTE LTD");
    QList<report::Document> shown;
    UobLetterEntries askedUob;
    // The hooks replace the windows a user would see: reports are laid out and collected, the file
    // viewer does nothing, and both letter dialogs are answered at once, so nothing waits for
    // input.
    BankFormHooks hooks;
    hooks.showReport = [&](const report::PreparedReport& r) { shown << report::layout(r); };
    hooks.showFile = [](const QString&) {};
    hooks.askUobLetter = [&](UobLetterEntries& e) {
        // Copied before the answer is filled in, so askedUob keeps what the steps offered,
        // including the telephone number from PAYPARA1.
        askedUob = e;
        e.attention = QStringLiteral("MR KOH");
    };
    hooks.askDbsLetter = [](DbsLetterEntries& e) { e.name = QStringLiteral("MARY LEE"); };
    hooks.today = QDate(2026, 12, 20);
    BankFormSteps steps(session_, prompt_, progress_, nullptr, hooks);
    // The run hands its values in before each listing.
    auto list = [&](const char* code, const QStringList& files = {}) {
        // Has to come before showAndList(), which prints these values: the total as 100.00 and the
        // hash as 77. They serve for one listing, so they are handed in again on each call.
        steps.runValues(1, Money::parseOrThrow(QStringLiteral("100.00")), Money::fromUnits(77), QString());
        steps.showAndList(params(QString::fromLatin1(code)), files);
    };

    // Gives the report names in the order they were shown and empties the list for the next
    // format. Checks on the contents of a report therefore have to stand before the call to
    // names().
    auto names = [&] {
        QStringList out;
        for (const report::Document& d : shown)
            out << d.name;
        shown.clear();
        return out;
    };
    list("UOB_MG3");
    EXPECT_EQ(askedUob.contactNo, QStringLiteral("62345678"));
    ASSERT_EQ(names(), (QStringList{"G3INTAP", "Bank Listing"}));
    list("DBS");
    // The letter follows the listing for DBS, so it is document 1, whereas UOB_MG3 shows G3INTAP
    // ahead of its listing. value() gives an empty document when one is missing, so the check
    // fails instead of reading past the end.
    EXPECT_EQ(shown.value(1).textsOf(QStringLiteral("amount")), QStringList{QStringLiteral("100.00")});
    EXPECT_EQ(shown.value(1).textsOf(QStringLiteral("contactName")), QStringList{QStringLiteral("MARY LEE")});
    EXPECT_EQ(names(), (QStringList{"Bank Listing", "AUTHORISATION LETTER FOR SUBMISSION"}));
    list("DBSG3");
    EXPECT_EQ(names(), QStringList{QStringLiteral("Bank Listing")});
    list("CHS");
    EXPECT_EQ(shown.value(0).textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("77")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("Bank Listing")});
    // A later run that hands in no values prints none.
    steps.showAndList(params(QStringLiteral("CHS")), {});
    EXPECT_EQ(shown.value(0).textsOf(QStringLiteral("creditNumber")), QStringList{QStringLiteral("0000000")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("Bank Listing")});
    list("OCBC");
    EXPECT_EQ(names(), QStringList{QStringLiteral("OCBC Listing")});
    list("POZ");
    EXPECT_EQ(names(), QStringList{QStringLiteral("Sanwa Bank Listing")});
    list("HKB");
    EXPECT_EQ(names(), QStringList{QStringLiteral("HKSB Report")});
    list("MIZ");
    // This is the listing's own figure, not the 77 handed in by runValues() as on the CHS listing.
    EXPECT_EQ(shown.value(0).textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("726000.00")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("Bank Listing")});
    // POSB: the listing, then the written file as text, 130 characters a line.
    const QString posb = dir_.filePath(QStringLiteral("posb.txt"));
    {
        // The file lives in a block of its own, so it is closed and written to disk before the
        // listing opens it.
        QFile pf(posb);
        ASSERT_TRUE(pf.open(QIODevice::WriteOnly));
        pf.write("FIRST LINE\r\n" + QByteArray(140, 'X') + "\r\n");
    }
    list("POSB", {posb});
    ASSERT_EQ(shown.size(), 2);
    // The second line was written with 140 characters. The last ten are cut off, not carried to a
    // further line, so two lines remain.
    EXPECT_EQ(shown.value(1).textsOf(QStringLiteral("line")), (QStringList{"FIRST LINE", QString(130, QLatin1Char('X'))}));
    EXPECT_EQ(shown.value(1).page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(names(), (QStringList{"POSB Bank Report", "BANKDISK"}));
    // KPP lists the written file's credit lines.
    const QString kpp = dir_.filePath(QStringLiteral("kpp.txt"));
    QFile f(kpp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The last digits of the credit line are an amount in cents: 10000 is listed as 100.00.
    f.write("HDR\r\n" "717108100001234567ALPHA TAN           2200000010000\r\n");
    // Closing writes out the buffered bytes; the listing opens the file anew by its name and would
    // otherwise miss them.
    f.close();
    list("KPP", {kpp});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.value(0).textsOf(QStringLiteral("amount")), QStringList{QStringLiteral("100.00")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("BKS ING Bank Listing")});
    // A UTL trailer whose hash is not a number ends the listing with its message.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening with WriteOnly has emptied the file, so this trailer is its single line and the
    // credit line from before is gone.
    f.write("UTL              0000000010000       0000001XXXXXXXXXXXXX\r\n");
    f.close();
    list("KPP", {kpp});
    // No partial listing appears, and the failure reaches the user as a message instead of leaving
    // showAndList() as an exception.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(prompt_.texts().contains(QStringLiteral("Hash total Error!")));
}

TEST_P(BankFormUiTest, LetterDialogsHandTheirEntriesBack)
{
    UobLetterEntries in;
    in.contactNo = QStringLiteral("62345678");
    TFormUOB uob(in);
    // Only the contact number was handed in, so the disk number "1" is a preset.
    EXPECT_EQ(uob.findChild<QLineEdit*>(QStringLiteral("EditDisk"))->text(), QStringLiteral("1"));
    EXPECT_EQ(uob.findChild<QLineEdit*>(QStringLiteral("EditContactNo"))->text(), QStringLiteral("62345678"));
    uob.findChild<QLineEdit*>(QStringLiteral("EditAttention"))->setText(QStringLiteral("MR KOH"));
    uob.findChild<QCheckBox*>(QStringLiteral("CheckBoxSecond"))->setChecked(true);
    // entries() reads the widgets at the moment of the call. The dialog is never executed here, so
    // the entries do not depend on how it is closed.
    const UobLetterEntries out = uob.entries();
    EXPECT_EQ(out.attention, QStringLiteral("MR KOH"));
    EXPECT_TRUE(out.secondSignature);
    TQRFmDBS dbs({});
    dbs.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("MARY LEE"));
    dbs.findChild<QLineEdit*>(QStringLiteral("EditContactNo"))->setText(QStringLiteral("61112222"));
    EXPECT_EQ(dbs.entries().name, QStringLiteral("MARY LEE"));
    EXPECT_EQ(dbs.entries().contactNo, QStringLiteral("61112222"));
}

// The shared error log printer: the user's messages as "ERROR CHECKING
// LISTING", nothing for a run that logged nothing.
TEST_P(BankFormUiTest, ErrorLogPrinterShowsTheCheckingListing)
{
    QList<report::Document> shown;
    PreviewErrorLogPrinter printer(nullptr, [&](const report::PreparedReport& r) { shown << report::layout(r); });
    // The title alone is no reason to print: with an empty message list the callback is not
    // called.
    printer.print(QStringLiteral("ERROR LISTING"), {});
    EXPECT_TRUE(shown.isEmpty());
    printer.print(QStringLiteral("ERROR LISTING"), {QStringLiteral("Employee# E001 CheckSum Validation failed.")});
    ASSERT_EQ(shown.size(), 1);
    // The name of the document is not the title handed to print(), which was ERROR LISTING.
    EXPECT_EQ(shown[0].name, QStringLiteral("ERROR CHECKING LISTING"));
    EXPECT_EQ(shown[0].textsOf(QStringLiteral("msg")), QStringList{QStringLiteral("Employee# E001 CheckSum Validation failed.")});
}

VELTO_DB_TEST_SUITE(BankFormUiTest);

} // namespace
} // namespace velto::test
