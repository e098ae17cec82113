// The bank files of a company made by the program's own company creation
// and paid by its pay run: a company code kept through the library's
// account-code service pays from its own account, each file carries its own
// message id, and the run's cycle takes its two end-of-month files and no
// third, on both engines.

#include "bank_xml_support.h"
#include "shell/company/company_window_fixture.h"

#include "bankfile/TFormOutDisk.h"
#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_run.h"
#include "bankfile/bank_writer_steps.h"
#include "module/maintenance/company_codes.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

QStringList elements(const QByteArray& file, const char* name)
{
    const QString n = q(name);
    const QRegularExpression rx(QLatin1Char('<') + n + QStringLiteral(">([^<]*)</") + n + QLatin1Char('>'));
    QStringList out;
    for (auto it = rx.globalMatch(QString::fromUtf8(file)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

class BankCompanyEndToEndTest : public CompanyWindowTest {};

// The main window's "DBS Bank Listing" opens the export form on the DBS
// listing alone, chosen, its file name the logon's work file.
TEST_P(BankCompanyEndToEndTest, DbsBankListingCommandOpensTheExportFormOnTheListing)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    {
        auto company = openCompany(q("ACME"));
        db::Query::run(*company, q("INSERT INTO OUTDSK_H (CODE, [DESC], INTERNAL, VERSION) VALUES ('DBSL', 'DBS LISTING', 'F', 1)"));
    }
    const QString year = QString::number(QDate::currentDate().year());

    bool shown = false, nameHidden = false, chosen = false;
    QStringList codes;
    logOnAndRun(prompt, year + QLatin1String("03"), {q("DBSBankListing1")}, [&](shell::TFormMain& main) {
        whenShown([] { return shownTopLevel<bankfile::TFormOutDisk>() != nullptr; }, [&] {
            auto* form = shownTopLevel<bankfile::TFormOutDisk>();
            shown = true;
            codes = form->listedCodes();
            chosen = form->currentCode() == q("DBSL");
            nameHidden = form->findChild<QLineEdit*>(q("EditFileName"))->isHidden();
            form->reject();
        });
        main.runCommand(q("DBSBankListing1"));
    });

    ASSERT_TRUE(shown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(codes, QStringList{q("DBSL")});
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(nameHidden);
}

TEST_P(BankCompanyEndToEndTest, CompanyCodePaysFromItsRowAndEachFileIsItsOwn)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    auto company = openCompany(q("ACME"));
    // The company code table comes with the company, every column of it.
    for (const char* column : {"TYPE", "CODE", "CO_REG", "COMPANY", "CFUND_NO", "CINCOME_TAX_NO", "CBANK_CODE",
                               "CBANK_BRANCH", "CBANK_ACCOUNT_NO", "CSOCSO_NO", "OTH_ACCT_NO2", "SWIFT_CODE", "CADDR1",
                               "CADDR2", "CADDR3", "CPOSTAL_CODE", "CTEL_NO", "PAY_MESSAGE1", "PAY_MESSAGE2", "EMAIL",
                               "RDO", "ENTITYTYPE"})
        EXPECT_TRUE(company->columnExists(q("PAYPARA2"), q(column))) << column;
    ASSERT_TRUE(company->tableExists(q("BANKMSGNO")));

    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(*company, months, q("MASTER"));
    module::CompanyCodes codes(*company, q("COM"), true);
    codes.add({{q("CODE"), q("C2")}, {q("COMPANY"), q("SECOND CO PTE LTD")}, {q("CBANK_CODE"), q("7375")},
               {q("CBANK_BRANCH"), q("001")}, {q("CBANK_ACCOUNT_NO"), q("4510009999")}});
    for (const auto& [bank, bic] : {std::pair{"7171", "DBSSSGSGXXX"}, std::pair{"7339", "OCBCSGSGXXX"},
                                    std::pair{"7375", "UOVBSGSGXXX"}})
        db::Query::run(*company, q("INSERT INTO CODE (CATEGORY, CODE, [DESC], APY_MSG) VALUES ('BIC', :C, :C, :B)"),
                       {{q("C"), q(bank)}, {q("B"), q(bic)}});

    bankfile::BankExportParams p;
    p.formatCode = q("COMMERZ");
    p.period = months.paidPeriod;
    p.cycle = q("E");
    p.userId = q("MASTER");
    p.valueDate = QDate(2026, 2, 27);
    p.now = QDateTime(QDate(2026, 2, 26), QTime(17, 45, 0));
    p.fileName = dir_.filePath(q("COMMERZ.xml"));
    p.companyCode = q("C2");

    ui::CountingProgress progress;
    ScriptedPelkoScreen screen;
    bankfile::BankWriterSteps writers(*company, prompt, progress, screen, nullptr);
    WriterRunSteps steps(writers);
    bankfile::BankCycleLock lock(*company, p.period);
    auto exportOnce = [&] {
        return lock.processWithCycleLock(bankfile::RunLetters(p), [&] {
            return bankfile::BankExportRun(*company, p, prompt, progress, &steps).run();
        }, prompt, {});
    };

    QStringList ids;
    for (int file = 0; file < 2; ++file) {
        ASSERT_TRUE(exportOnce().written);
        const QByteArray xml = [&] {
            QFile f(p.fileName);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        EXPECT_EQ(Pain001SchemaErrors(xml), QString());
        EXPECT_EQ(elements(xml, "Nm").mid(0, 2), (QStringList{q("SECOND CO PTE LTD"), q("SECOND CO PTE LTD")}));
        EXPECT_EQ(elements(xml, "BIC").value(0), q("UOVBSGSGXXX"));
        EXPECT_TRUE(xml.contains("<Id>4510009999</Id>"));
        EXPECT_GE(xml.count("<CdtTrfTxInf>"), 1);
        ids << elements(xml, "MsgId");
    }
    EXPECT_EQ(ids, (QStringList{q("260226174500000001"), q("260226174500000002")}));
    EXPECT_TRUE(prompt.wasShown(q("1st Bank File is generated!")));
    EXPECT_TRUE(prompt.wasShown(q("2nd Bank File is generated!")));
    // The end-of-month run has had its two files.
    QFile::remove(p.fileName);
    try {
        exportOnce();
        FAIL() << "a third file was made";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Bank File is locked!"));
    }
    EXPECT_FALSE(QFile::exists(p.fileName));
}

VELTO_DB_TEST_SUITE(BankCompanyEndToEndTest);

} // namespace
} // namespace velto::test
