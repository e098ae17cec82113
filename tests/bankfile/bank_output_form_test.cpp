// Where the export form puts the bank's file: a default on a drive of the
// original platform goes to the period's reports folder, a typed path stays
// as typed (case included), and the form names the file it wrote.
#include "bank_fixture.h"
#include "support/qt_print.h"

#include "bankfile/TFormOutDisk.h"
#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankOutputFormTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        createTables({"CUSTOM"});
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (BANK_ERROR_LOG) VALUES ('')"));
        addCompany();
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("100.00"));
        const QString c = QStringLiteral("TST");
        addTemplate(c);
        addField(c, "D10", "AC#", 1, 10);
        addField(c, "D11", "PAY", 11, 20);
        session_.Db = &db();
        session_.UserId = QStringLiteral("ADMIN");
        session_.EditCycle = QStringLiteral("E");
        session_.setPeriod(QStringLiteral("202612"));
        session_.WorkFolder = dir_.path();
        ASSERT_TRUE(reportsRoot_.isValid());
        // The settings name the reports folder; nothing has made it yet.
        reports_ = reportsRoot_.filePath(QStringLiteral("REPORTS"));
    }
    std::unique_ptr<TFormOutDisk> form()
    {
        OutDiskContext ctx{session_, prompt_, progress_};
        ctx.reportsFolder = reports_;
        auto f = std::make_unique<TFormOutDisk>(ctx);
        f->FormShow();
        f->chooseTemplate(QStringLiteral("TST"));
        return f;
    }
    static QLineEdit* fileName(TFormOutDisk& f)
    {
        auto* e = f.findChild<QLineEdit*>(QStringLiteral("EditFileName"));
        EXPECT_NE(e, nullptr);
        return e;
    }

    common::Session session_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    QTemporaryDir reportsRoot_;
    QString reports_;
};

const QByteArray kFile = "0012000123" "0000010000" "\r\n";

TEST_P(BankOutputFormTest, ADriveDefaultGoesToTheReportsFolderUnderItsOwnName)
{
    auto f = form();
    fileName(*f)->setText(QStringLiteral("A:\\DBS.TXT"));
    const BankRunResult r = f->BitBtn1Click();
    ASSERT_TRUE(r.written) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    const QString expected = reports_ + QStringLiteral("/VELTO DEMO PTE LTD/202612/DBS.TXT");
    EXPECT_EQ(r.files, QStringList{expected});
    EXPECT_EQ(readFile(expected), kFile);
    EXPECT_EQ(prompt_.last(), QStringLiteral("Bank Filename : ") + expected + QStringLiteral(" is generated!"));
}

TEST_P(BankOutputFormTest, ATypedPathKeepsItsCase)
{
    auto f = form();
    QLineEdit* name = fileName(*f);
    const QString typed = dir_.filePath(QStringLiteral("Bank/Dec Salary.txt"));
    QDir().mkpath(dir_.filePath(QStringLiteral("Bank")));
    name->clear();
    QTest::keyClicks(name, typed);
    EXPECT_EQ(name->text(), typed);
    // Choosing the template again passes the typed name through the folder rule untouched.
    f->chooseTemplate(QStringLiteral("TST"));
    EXPECT_EQ(name->text(), typed);
    const BankRunResult r = f->BitBtn1Click();
    ASSERT_TRUE(r.written) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(readFile(typed), kFile);
    EXPECT_EQ(prompt_.last(), QStringLiteral("Bank Filename : ") + typed + QStringLiteral(" is generated!"));
}

// The logon chooses the company's own code, which has no company-code row:
// the proposed file lies in that company's reports folder (not at the root
// of the file system) and the run says nothing of an undefined year.
TEST_P(BankOutputFormTest, TheProposedFileLiesInTheCompanysReportsFolder)
{
    createTables({"PAYPARA2"});
    session_.CompanyCode = session_.SelectedCompanyCode = QStringLiteral("VELTO");
    addTemplate(QStringLiteral("DBSG3"));
    addField(QStringLiteral("DBSG3"), "H10", "COM", 1, 20);
    addField(QStringLiteral("DBSG3"), "D10", "AC#", 1, 10);
    auto f = form();
    f->chooseTemplate(QStringLiteral("DBSG3"));
    const QString expected = reports_ + QStringLiteral("/VELTO DEMO PTE LTD/202612/DBS.TXT");
    EXPECT_EQ(fileName(*f)->text(), expected);
    const BankRunResult r = f->BitBtn1Click();
    ASSERT_TRUE(r.written) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.files, QStringList{expected});
    EXPECT_EQ(readFile(expected), "VELTO DEMO PTE LTD  \r\n0012000123\r\n");
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Bank Filename : ") + expected + QStringLiteral(" is generated!")});
}

// A name typed with ".." that would leave the reports folder is refused
// with its reason, and no file is written.
TEST_P(BankOutputFormTest, ATypedNameThatClimbsOutIsRefused)
{
    auto f = form();
    fileName(*f)->setText(QStringLiteral("../../../escape.txt"));
    const BankRunResult r = f->BitBtn1Click();
    EXPECT_FALSE(r.written);
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Invalid report file name: ../../../escape.txt")});
    EXPECT_TRUE(f->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(reportsRoot_.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(reports_).filePath(QStringLiteral("escape.txt"))));
}

// A format reached with the arrow keys sets the form up as a click on it
// does: the entries the format before it filled are not carried into the
// file.
TEST_P(BankOutputFormTest, AFormatChosenByKeyboardWritesTheBytesOfAClick)
{
    for (const char* code : {"DBSG3", "KPP"}) {
        const QString c = QString::fromLatin1(code);
        addTemplate(c);
        addField(c, "D10", "AC#", 1, 10);
        addField(c, "D11", "CO1", 11, 20);   // Edit4
        addField(c, "D12", "CUR", 21, 30);   // Edit2
        addField(c, "D13", "PAY", 31, 40);
    }
    auto shown = [&] {
        OutDiskContext ctx{session_, prompt_, progress_};
        ctx.reportsFolder = reports_;
        auto f = std::make_unique<TFormOutDisk>(ctx);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    };
    auto click = [](TFormOutDisk& f, const QString& code) {
        auto* list = f.findChild<QListWidget*>(QStringLiteral("DBLookupListBox1"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == code) {
                list->scrollToItem(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no template " << code.toStdString();
    };
    auto process = [&](TFormOutDisk& f) {
        const BankRunResult r = f.BitBtn1Click();
        EXPECT_TRUE(r.written) << prompt_.texts().join(QLatin1Char('|')).toStdString();
        return r.files.isEmpty() ? QByteArray() : readFile(r.files.first());
    };

    auto byMouse = shown();
    click(*byMouse, QStringLiteral("DBSG3"));
    EXPECT_EQ(byMouse->currentCode(), QStringLiteral("DBSG3"));
    const QByteArray mouse = process(*byMouse);
    byMouse.reset();

    auto byKeyboard = shown();
    click(*byKeyboard, QStringLiteral("KPP"));   // fills Edit2 and Edit4 with "SALARY"
    auto* list = byKeyboard->findChild<QListWidget*>(QStringLiteral("DBLookupListBox1"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(byKeyboard->currentCode(), QStringLiteral("DBSG3"));
    EXPECT_EQ(fileName(*byKeyboard)->text(), reports_ + QStringLiteral("/VELTO DEMO PTE LTD/202612/DBS.TXT"));
    const QByteArray keyboard = process(*byKeyboard);

    EXPECT_EQ(keyboard, mouse);
    EXPECT_EQ(mouse, QByteArray("0012000123") + QByteArray(20, ' ') + "0000010000\r\n");
}

VELTO_DB_TEST_SUITE(BankOutputFormTest);

} // namespace
} // namespace velto::test
