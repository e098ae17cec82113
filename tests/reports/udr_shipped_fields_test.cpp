// The report fields a company database ships with, on both engines: added
// once beside the company's own items, the allowance items numbered after
// them, and every one of them run in a user-defined report over the paid
// fixture month, the employee's name beside his nett pay.

#include "udr_fixture.h"

#include "reports/udr/definitions.h"
#include "reports/udr/report_run.h"
#include "reports/udr/tables.h"
#include "setup/allowance_codes.h"
#include "setup/report_field_catalogue.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports::udr;

namespace {

QString F(const char* s) { return QString::fromLatin1(s); }

class UdrShippedFieldsTest : public test::UdrDbTest {
protected:
    void SetUp() override
    {
        UdrDbTest::SetUp();
        // A company as it is made: no report field yet.
        db::Query::run(db(), F("DELETE FROM RTABLE"));
        db::Query::run(db(), F("DELETE FROM TRNNO"));
    }
    qint64 count(const QString& sql) { return db::Query::scalar(db(), sql).asInt(); }
    UdrRunResult run(const QString& code)
    {
        ui::CountingProgress progress;
        return RunUserDefinedReport(db(), session(), options(code), prompt_, progress);
    }
    ui::ScriptedPrompt prompt_;
};

TEST_P(UdrShippedFieldsTest, AddedOnceBesideTheCompanysOwnItems)
{
    // The company's own item under a shipped number stays as it is.
    addCatalogueItem(2, F("Staff Name"), F("EMPLOYEE"), F("EMP_NAME"), QString(), 25, F("A"));
    const int shipped = int(setup::ShippedReportFields().size());
    EXPECT_EQ(setup::AddShippedReportFields(db()), shipped - 1);
    EXPECT_EQ(count(F("SELECT COUNT(*) FROM RTABLE")), shipped);
    EXPECT_EQ(db::Query::scalar(db(), F("SELECT HEADING FROM RTABLE WHERE [NO] = 2")).asString(), F("Staff Name"));
    EXPECT_EQ(db::Query::scalar(db(), F("SELECT HEADING FROM RTABLE WHERE [NO] = 503")).asString(), F("Nett Wage"));
    EXPECT_EQ(setup::AddShippedReportFields(db()), 0);
    EXPECT_EQ(count(F("SELECT COUNT(*) FROM RTABLE")), shipped);
    // The first allowance code's report column comes after the shipped ones.
    EXPECT_EQ(setup::TakeNextReportColumn(db()), setup::FirstAllowanceReportColumn);
    EXPECT_EQ(setup::TakeNextReportColumn(db()), setup::FirstAllowanceReportColumn + 1);
}

// A report of the employee's name and his nett pay: the columns no company
// could carry before it had report fields.
TEST_P(UdrShippedFieldsTest, NameAndNettRunOverThePaidMonth)
{
    setup::AddShippedReportFields(db());
    storeReport(F("NAMENETT"), F("NAME AND NETT"), {{2, F("Name"), 12}, {503, F("Nett"), 10}});
    const UdrRunResult r = run(F("NAMENETT"));
    ASSERT_TRUE(r.ran) << prompt_.texts().join(F("|")).toStdString();
    EXPECT_EQ(r.employees, 5);
    EXPECT_TRUE(r.text.contains(F("Name         Nett       "))) << r.text.join(F("\n")).toStdString();
    EXPECT_TRUE(r.text.contains(F("ALICE TAN       2650.00 "))) << r.text.join(F("\n")).toStdString();
    EXPECT_TRUE(r.text.contains(F("BOB LIM         1200.40 "))) << r.text.join(F("\n")).toStdString();
    // The hidden employee's nett is masked as his basic is.
    EXPECT_TRUE(r.text.contains(F("ERIC HIDDEN        0.00 "))) << r.text.join(F("\n")).toStdString();
}

// Every shipped field is a column a report can carry: a report of each of
// them runs (a column naming what the company's tables lack is refused).
TEST_P(UdrShippedFieldsTest, EveryShippedFieldRunsInAReport)
{
    setup::AddShippedReportFields(db());
    QList<Col> cols;
    for (const setup::ShippedReportField& f : setup::ShippedReportFields()) {
        if (f.database1 == QLatin1String("FORMULA"))
            continue;
        cols.append({f.no, f.heading.left(10), 10});
    }
    ASSERT_LE(cols.size(), DesignColumnLimit);
    for (int from = 0; from < cols.size(); from += 20) {
        const QString code = F("ALL%1").arg(from);
        storeReport(code, F("EVERY FIELD"), cols.mid(from, 20));
        const UdrRunResult r = run(code);
        EXPECT_TRUE(r.ran) << from << " " << prompt_.texts().join(F("|")).toStdString();
        EXPECT_EQ(r.employees, 5) << from;
        EXPECT_EQ(LoadReportColumns(db(), code).size(), std::min(20, int(cols.size()) - from)) << from;
    }
}

VELTO_DB_TEST_SUITE(UdrShippedFieldsTest);

} // namespace
