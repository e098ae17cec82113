// The demo's bank export: the accounts the demo seeds, and the paid month
// exported in DBSG3 through the export parameters and through the
// "Bank Diskette Export" form, on both engines.

#include "demo_allotment.h"
#include "demo_bank.h"
#include "demo_company.h"
#include "program_start.h"

#include "bankfile/TFormOutDisk.h"
#include "bankfile/bank_run.h"
#include "bankfile/forms/bank_form_steps.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_bank_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoBankTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        months_ = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months_, q("MASTER"));
        app::SeedDemoBankAllotment(db(), months_);
        app::SeedDemoBankAccounts(db(), months_);
        app::SeedDemoBankAccounts(db(), months_);   // a second call changes nothing
        ASSERT_TRUE(dir_.isValid());
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        db::Query r(db(), sql);
        for (r.open(); !r.eof(); r.next()) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i)
                cells << r.value(i).asString().trimmed();
            out << cells.join(q(" "));
        }
        return out;
    }
    Money bankAmount(const char* emp)
    {
        return db::Query::scalar(db(), q("SELECT SUM(BANKAMT) FROM P_HTRX WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E"),
                                 {{q("P"), months_.paidPeriod}, {q("E"), q(emp)}})
            .asMoney();
    }
    bankfile::BankExportParams params(const char* format)
    {
        bankfile::BankExportParams p;
        p.formatCode = q(format);
        p.period = months_.paidPeriod;
        p.cycle = q("E");
        p.userId = q("MASTER");
        p.valueDate = QDate(2026, 2, 27);
        p.transferDate = QDate(2026, 2, 25);
        p.now = QDateTime(QDate(2026, 2, 25), QTime(9, 0, 0));
        p.companyId = q("00001");
        p.outputFolder = dir_.path();
        p.workFolder = dir_.path();
        p.fileName = dir_.filePath(q("DBS.TXT"));
        return p;
    }
    QList<QByteArray> lines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> out = f.readAll().split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        for (QByteArray& l : out)
            if (l.endsWith('\r'))
                l.chop(1);
        return out;
    }
    static QByteArray cents(Money m, int width) { return QByteArray::number(m.rounded(2).raw() / 100).rightJustified(width, '0'); }

    app::DemoMonths months_;
    QTemporaryDir dir_;
};

TEST_P(DemoBankTest, DemoAccountsSplitAndFix)
{
    EXPECT_EQ(column(q("SELECT EMP_CODE, BANK_ID, BANK_AC_NO, [PERCENT], AMOUNT FROM EMP_BNK WHERE EMP_CODE IN ('D001','D003') "
                       "ORDER BY EMP_CODE, BANK_ID")),
              (QStringList{q("D001 7171 0271234567 60 0"), q("D001 7375 3519990001 40 0"), q("D003 7171 0279990003 0 300"),
                           q("D003 7375 3511234567 100 0")}));
    EXPECT_EQ(column(q("SELECT CBANK_CODE, CBANK_BRANCH, CBANK_ACCOUNT_NO FROM PAYPARA1 WHERE [YEAR]='2026'")),
              QStringList{q("7171 001 0720123456")});
    EXPECT_EQ(column(q("SELECT CODE, APY_MSG FROM CODE WHERE CATEGORY='BIC' AND CODE IN ('7171','7339','7375') ORDER BY CODE")),
              (QStringList{q("7171 DBSSSGSGXXX"), q("7339 OCBCSGSGXXX"), q("7375 UOVBSGSGXXX")}));
}

TEST_P(DemoBankTest, PaidMonthInDbsg3)
{
    const Money d1 = bankAmount("D001"), d2 = bankAmount("D002"), d3 = bankAmount("D003");
    ASSERT_GT(d1, Money());
    ASSERT_GT(d2, Money());
    ASSERT_GT(d3, Money::fromUnits(300));
    // D001 60/40, rounded to the cent; the 40 % account takes its own share.
    const Money d1a = Money::fromCents((d1.rounded(2).raw() / 100 * 60 + 50) / 100);
    const Money d1b = Money::fromCents((d1.rounded(2).raw() / 100 * 40 + 50) / 100);
    ASSERT_EQ(d1a + d1b, d1.rounded(2));

    // Each paid account on one line of the file, with its own amount; D002's
    // allotment accounts take no share of the salary and are left out.
    const struct {
        const char* account;
        Money amount;
    } paid[] = {{"0271234567", d1a}, {"3519990001", d1b}, {"501234567001", d2.rounded(2)},
                {"0279990003", Money::fromUnits(300)}, {"3511234567", d3.rounded(2) - Money::fromUnits(300)}};
    auto checkLines = [&](const QList<QByteArray>& file, const char* format) {
        for (const auto& a : paid) {
            QList<QByteArray> hits;
            for (const QByteArray& l : file)
                if (l.contains(a.account))
                    hits << l;
            ASSERT_EQ(hits.size(), 1) << format << " " << a.account << ": " << file.join("|").toStdString();
            EXPECT_TRUE(hits[0].contains(cents(a.amount, 1))) << format << " " << hits[0].toStdString();
        }
        for (const char* allotment : {"0279876543", "3519876543"})
            for (const QByteArray& l : file)
                EXPECT_FALSE(l.contains(allotment)) << format << " " << l.toStdString();
    };

    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const bankfile::BankRunResult dbs = bankfile::BankExportRun(db(), params("DBSG3"), prompt, progress).run();
    ASSERT_TRUE(dbs.written) << prompt.texts().join(q("|")).toStdString();
    const QList<QByteArray> file = lines(dir_.filePath(q("DBS.TXT")));
    checkLines(file, "DBSG3");
    EXPECT_TRUE(file.first().contains("0720123456")) << file.first().toStdString();
    EXPECT_EQ(dbs.recordCount, 5);
    // D002's OCBC account starts with its branch: the format's advice, no stop.
    EXPECT_EQ(column(q("SELECT MSG FROM ERRORLOG")),
              QStringList{q("D002 - 501234567001 : Please remove the branch code from account number. Please ignore if "
                            "this is the account number.")});
}

// The same paid month in STD: header, details and trailer in their three
// files on the chosen drive, every paid account once with its own amount.
TEST_P(DemoBankTest, PaidMonthInStdThreeFiles)
{
    db::Query::run(db(), q("INSERT INTO OUTDSK_H (CODE, [DESC], INTERNAL) VALUES ('STD', 'STANDARD GIRO', 'F')"));
    const struct {
        const char* type;
        const char* code;
        int from, to;
        const char* value;
    } rows[] = {{"H10", "FIX", 1, 1, "H"},  {"H11", "CO3", 2, 21, ""},  {"D10", "FIX", 1, 1, "D"},
                {"D11", "AC#", 2, 13, ""},  {"D12", "PAY", 14, 24, ""}, {"F10", "FIX", 1, 1, "T"},
                {"F11", "NRN2", 2, 6, ""},  {"F12", "CRD", 7, 18, ""}};
    for (const auto& r : rows)
        db::Query::run(db(), q("INSERT INTO OUTDSK_D (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [VALUE]) "
                               "VALUES ('STD', :T, :F, :A, :B, :V)"),
                       {{q("T"), q(r.type)}, {q("F"), q(r.code)}, {q("A"), r.from}, {q("B"), r.to}, {q("V"), q(r.value)}});
    const Money d1 = bankAmount("D001").rounded(2), d2 = bankAmount("D002").rounded(2), d3 = bankAmount("D003").rounded(2);
    const Money d1a = Money::fromCents((d1.raw() / 100 * 60 + 50) / 100);
    const struct {
        const char* account;
        Money amount;
    } paid[] = {{"0271234567", d1a}, {"3519990001", d1 - d1a}, {"501234567001", d2},
                {"0279990003", Money::fromUnits(300)}, {"3511234567", d3 - Money::fromUnits(300)}};

    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const bankfile::BankRunResult r = bankfile::BankExportRun(db(), params("STD"), prompt, progress).run();
    ASSERT_TRUE(r.written) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(r.files, (QStringList{dir_.filePath(q("girohr.txt")), dir_.filePath(q("girodr.txt")),
                                    dir_.filePath(q("girotr.txt"))}));
    const QList<QByteArray> header = lines(dir_.filePath(q("girohr.txt")));
    ASSERT_EQ(header.size(), 1);
    EXPECT_TRUE(header[0].startsWith("H")) << header[0].toStdString();
    const QList<QByteArray> details = lines(dir_.filePath(q("girodr.txt")));
    ASSERT_EQ(details.size(), 5) << details.join("|").toStdString();
    Money total;
    for (const auto& a : paid) {
        int hits = 0;
        for (const QByteArray& l : details)
            if (l.contains(a.account)) {
                ++hits;
                EXPECT_TRUE(l.endsWith(cents(a.amount, 11))) << a.account << " " << l.toStdString();
            }
        EXPECT_EQ(hits, 1) << a.account;
        total += a.amount;
    }
    EXPECT_EQ(r.controlTotal, total);
    EXPECT_EQ(lines(dir_.filePath(q("girotr.txt"))), QList<QByteArray>{"T00005" + cents(total, 12)});
}

TEST_P(DemoBankTest, BankDisketteExportFormShowsFileAndListing)
{
    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.setPeriod(months_.paidPeriod);
    session.WorkFolder = dir_.path();
    session.CompanyName = q("DEMO COMPANY PTE LTD");
    session.AuditFlag = q("T");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QStringList shownFiles;
    QList<report::Document> reports;
    bankfile::BankFormHooks hooks;
    hooks.showFile = [&](const QString& f) { shownFiles << f; };
    hooks.showReport = [&](const report::PreparedReport& r) { reports << report::layout(r); };
    bankfile::BankFormSteps steps(session, prompt, progress, nullptr, hooks);
    bankfile::OutDiskContext ctx{session, prompt, progress, &steps, q("STD")};
    bankfile::TFormOutDisk form(ctx);
    form.FormShow();
    ASSERT_TRUE(form.listedCodes().contains(q("DBSG3")));
    form.chooseTemplate(q("DBSG3"));
    form.findChild<QLineEdit*>(q("EditFileName"))->setText(dir_.filePath(q("DBS.TXT")));
    form.findChild<QDateEdit*>(q("DateEdit1"))->setDate(QDate(2026, 2, 27));
    form.findChild<QDateEdit*>(q("DateEditTrf"))->setDate(QDate(2026, 2, 25));
    const bankfile::BankRunResult r = form.BitBtn1Click();
    ASSERT_TRUE(r.written) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(shownFiles, QStringList{dir_.filePath(q("DBS.TXT"))});
    // The staff-group listing of the five paid accounts (the payroll check
    // may print its own report before it).
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().name, q("Bank Listing"));
    EXPECT_EQ(reports.last().textsOf(q("empNo")).size(), 5);
    EXPECT_EQ(column(q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Generate Bank Giro Logged'")), QStringList{q("1")});
}

VELTO_DB_TEST_SUITE(DemoBankTest);

} // namespace demo_bank_test
