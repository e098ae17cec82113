// The user's error log of the pay runs and its listing "CHECKING LISTING".

#include "support/db_fixture.h"

#include "payengine/tables.h"
#include "payrun/forms/run_error_listing.h"
#include "payrun/run_error_log.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>

namespace velto::test::run_error_listing_test {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class RunErrorListingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payengine::registerTables();
        createTables({"ERRORLOG"});
    }
    void log(const QString& user, const QString& msg)
    {
        db::Query::run(db(), q("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:U, :M)"), {{q("U"), user}, {q("M"), msg}});
    }
    QStringList users()
    {
        QStringList out;
        db::Query l(db(), q("SELECT USERID FROM ERRORLOG ORDER BY RID"));
        for (l.open(); !l.eof(); l.next())
            out << l.text(q("USERID"));
        return out;
    }
};

TEST_P(RunErrorListingTest, EachUserHasALogOfHisOwn)
{
    EXPECT_FALSE(HasErrorLog(db(), q("PAYROLL")));
    log(q("PAYROLL"), q("one"));
    log(q("CLERK"), q("two"));
    // The column keeps eight characters of a longer user id.
    log(q("SUPERVIS"), q("three"));
    EXPECT_TRUE(HasErrorLog(db(), q("PAYROLL")));
    EXPECT_TRUE(HasErrorLog(db(), q("SUPERVISOR")));
    EXPECT_FALSE(HasErrorLog(db(), q("OTHER")));

    ClearErrorLog(db(), q("SUPERVISOR"));
    EXPECT_EQ(users(), (QStringList{q("PAYROLL"), q("CLERK")}));
    ClearErrorLog(db(), q("PAYROLL"));
    EXPECT_EQ(users(), QStringList{q("CLERK")});
    EXPECT_FALSE(HasErrorLog(db(), q("PAYROLL")));
}

TEST_P(RunErrorListingTest, ListingOfTheUsersLinesInTheirOrder)
{
    log(q("PAYROLL"), q("ERR 9000. Unable to locate exchange rate. Employee# F1 Curr Code USD Trx Code SGD cycle : E"));
    log(q("CLERK"), q("a line of another user"));
    log(q("PAYROLL"), q("Employee# F1 Curr Code USD Unable to Locate Exchange Rate !"));
    const QString longLine = q("Working Calendar is not defined! Employee : ") + QString(300, QLatin1Char('X'));
    log(q("PAYROLL"), longLine);

    const QDateTime printed(QDate(2026, 4, 30), QTime(17, 5, 9));
    const report::Document doc = ErrorListingDocument(db(), q("PAYROLL"), printed);
    EXPECT_EQ(doc.caption, q("CHECKING LISTING"));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.page.paper, report::Paper::A4);
    EXPECT_DOUBLE_EQ(doc.page.marginLeft, 6.35);
    EXPECT_DOUBLE_EQ(doc.page.marginTop, 6.35);
    EXPECT_DOUBLE_EQ(doc.previewZoom, 1.0);
    ASSERT_EQ(doc.pageCount(), 1);

    const report::Page& page = doc.pages.first();
    EXPECT_EQ(page.textsOf(q("title")), QStringList{q("CHECKING LISTING")});
    EXPECT_EQ(page.textsOf(q("header")), QStringList{q("MSG")});
    EXPECT_EQ(page.textsOf(q("page")), QStringList{q("1")});
    EXPECT_EQ(page.textsOf(q("date")), QStringList{q("30/04/2026")});
    EXPECT_FALSE(page.textsOf(q("time")).isEmpty());
    const QStringList msgs = page.textsOf(q("msg"));
    ASSERT_EQ(msgs.size(), 3);
    EXPECT_EQ(msgs[0], q("ERR 9000. Unable to locate exchange rate. Employee# F1 Curr Code USD Trx Code SGD cycle : E"));
    EXPECT_EQ(msgs[1], q("Employee# F1 Curr Code USD Unable to Locate Exchange Rate !"));
    // A line wider than the page wraps; nothing of it is lost.
    EXPECT_TRUE(msgs[2].contains(QLatin1Char('\n')));
    EXPECT_EQ(QString(msgs[2]).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')), QString(longLine).remove(QLatin1Char(' ')));
    EXPECT_FALSE(page.contains(q("a line of another user")));
}

TEST_P(RunErrorListingTest, EveryPageRepeatsTheTitleAndTheColumn)
{
    for (int i = 1; i <= 80; ++i)
        log(q("PAYROLL"), q("Employee Code [E%1 ] - Record locked.").arg(i, 3, 10, QLatin1Char('0')));
    const report::Document doc = ErrorListingDocument(db(), q("PAYROLL"));
    ASSERT_GE(doc.pageCount(), 2);
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(doc.pages[p].textsOf(q("title")), QStringList{q("CHECKING LISTING")});
        EXPECT_EQ(doc.pages[p].textsOf(q("header")), QStringList{q("MSG")});
        EXPECT_EQ(doc.pages[p].textsOf(q("page")), QStringList{QString::number(p + 1)});
        all << doc.pages[p].textsOf(q("msg"));
    }
    ASSERT_EQ(all.size(), 80);
    EXPECT_EQ(all.first(), q("Employee Code [E001 ] - Record locked."));
    EXPECT_EQ(all.last(), q("Employee Code [E080 ] - Record locked."));
}

VELTO_DB_TEST_SUITE(RunErrorListingTest);

} // namespace velto::test::run_error_listing_test
