// The bank listing of the demo month against its DBSG3 bank file, on a
// company made by the program's own creation and paid by its pay run:
// every account the file pays is listed once with the file's amount, and
// nothing else is listed. Both engines.

#include "demo_allotment.h"
#include "demo_bank.h"
#include "demo_company.h"
#include "program_start.h"

#include "bankfile/bank_run.h"
#include "common/session/settings_file.h"
#include "common/values/format.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/bank/bank_listing.h"
#include "reports/bank/bank_split.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_bank_listing_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoBankListingTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first, because everything after it works on the database
        // returned by db().
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        // A fixed date in the year the company is built for keeps the months, and so the expected
        // file, independent of the day the test runs.
        months_ = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months_, q("MASTER"));
        app::SeedDemoBankAllotment(db(), months_);
        app::SeedDemoBankAccounts(db(), months_);
        // A fatal failure in SetUp makes gtest skip the test body, so the export never runs
        // without a folder to write to.
        ASSERT_TRUE(dir_.isValid());
    }

    app::DemoMonths months_;
    QTemporaryDir dir_;
};

// Writes the bank file first, then builds the listing from the same database for the same period
// and end-month cycle, and matches the two account by account.
TEST_P(DemoBankListingTest, ListsTheAccountsAndAmountsOfTheDbsg3File)
{
    bankfile::BankExportParams p;
    p.formatCode = q("DBSG3");
    p.period = months_.paidPeriod;
    p.cycle = q("E");
    p.userId = q("MASTER");
    p.valueDate = QDate(2026, 2, 27);
    p.transferDate = QDate(2026, 2, 25);
    p.now = QDateTime(QDate(2026, 2, 25), QTime(9, 0, 0));
    p.companyId = q("00001");
    // Both folders are the temporary directory, which is removed together with the fixture.
    p.outputFolder = p.workFolder = dir_.path();
    p.fileName = dir_.filePath(q("DBS.TXT"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const bankfile::BankRunResult file = bankfile::BankExportRun(db(), p, prompt, progress).run();
    ASSERT_TRUE(file.written) << prompt.texts().join(q("|")).toStdString();
    QFile f(dir_.filePath(q("DBS.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A final newline leaves an empty last entry, which does no harm because it cannot contain an
    // account number.
    const QList<QByteArray> lines = f.readAll().split('\n');

    reports::ReportSession session;
    session.user.userId = q("MASTER");
    session.period.editPeriod = months_.paidPeriod;
    session.companyHeading = q("DEMO COMPANY PTE LTD");
    reports::BankSplitChoices c;
    c.period = months_.paidPeriod;
    c.cycle.itemText = q("End Month");
    // Has to run before PrepareBankListing. Nothing is returned to the test, so the split reaches
    // the listing through what the two calls share, the database and the session.
    reports::BuildBankSplit(db(), session, reports::BankListingKind::Bank, c, prompt, progress);
    reports::BankListingOptions o;
    o.period = months_.paidPeriod;
    o.branchSubtotal = o.bankSubtotal = true;
    const report::PreparedReport listing = reports::PrepareBankListing(db(), session, o);
    const int acCol = int(listing.fields.indexOf(q("BANK_AC_NO"))), amountCol = int(listing.fields.indexOf(q("AMOUNT")));

    // Every listed account is one payment line of the file, with the same
    // amount in cents; the counts and totals agree.
    ASSERT_EQ(listing.rows.size(), file.recordCount);
    Money total;
    for (const QList<db::Value>& row : listing.rows) {
        // Trimmed because padding would stop the match. A blank account would be found in every
        // line and so fail the single-hit check below.
        const QByteArray account = row.at(acCol).asString().trimmed().toLatin1();
        const Money amount = row.at(amountCol).asMoney();
        QList<QByteArray> hits;
        for (const QByteArray& l : lines)
            if (l.contains(account))
                hits << l;
        ASSERT_EQ(hits.size(), 1) << account.toStdString();
        // The raw value counts ten-thousandths, so dividing by 100 gives cents: 1234.50 is
        // 12345000 raw and 123450 cents. The digits have no leading zeros, so they are also found
        // inside a zero-padded field.
        const QByteArray cents = QByteArray::number(amount.rounded(2).raw() / 100);
        EXPECT_TRUE(hits[0].contains(cents)) << account.toStdString() << " " << cents.toStdString() << " "
                                             << hits[0].toStdString();
        total += amount;
    }
    EXPECT_EQ(total, file.controlTotal);
    // Laying the listing out as well checks that the printed grand total agrees with the sum of
    // the rows, not just the prepared data.
    const report::Document doc = report::layout(listing);
    EXPECT_EQ(doc.textsOf(q("grandTotal")), QStringList{common::formatMoney(q("#,##0.00"), total)});
}

VELTO_DB_TEST_SUITE(DemoBankListingTest);

} // namespace demo_bank_listing_test
