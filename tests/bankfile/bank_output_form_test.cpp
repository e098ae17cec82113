// Where the export form puts the bank's file: a default on a drive of the
// original platform goes to the period's reports folder, a typed path stays
// as typed (case included), and the form names the file it wrote.
#include "bank_fixture.h"

#include "bankfile/TFormOutDisk.h"
#include "common/session/session.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QLineEdit>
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

VELTO_DB_TEST_SUITE(BankOutputFormTest);

} // namespace
} // namespace velto::test
