// The pay history report over history rows prepared from pay records, on
// both engines: the portrait blocks and their moving total column, the
// month captions of a range, the landscape and grouped views with their
// gross-per-head line, the code descriptions and the customer statement;
// and the publishing to an employee portal database.

#include "history_report_fixture.h"

#include "reports/history/pay_history_portal.h"
#include "reports/history/pay_history_report.h"
#include "common/session/secret_seal.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace velto::test {
namespace {

TEST(HistoryMonthsTest, CaptionsFollowTheFirstPeriodAndWrapIntoTheNextYear)
{
    // November to April spans six months over the year's end. The captions are filled for twelve
    // months whatever the count: the last, eleven months after November, is October.
    const HistoryMonths m = HistoryMonths::of(QStringLiteral("202311"), QStringLiteral("202404"));
    EXPECT_EQ(m.count, 6);
    EXPECT_EQ(m.captions[0], QStringLiteral("Nov"));
    EXPECT_EQ(m.captions[1], QStringLiteral("Dec"));
    EXPECT_EQ(m.captions[2], QStringLiteral("Jan"));
    EXPECT_EQ(m.captions[11], QStringLiteral("Oct"));
    EXPECT_EQ(HistoryMonths::of(QStringLiteral("202401"), QStringLiteral("202412")).count, 12);
}

class PayHistoryTest : public HistoryReportTest {
protected:
    void SetUp() override
    {
        HistoryReportTest::SetUp();
        employee("E1", "Alice Tan", "ADM");
        employee("E2", "Bala Raj", "ADM");
        employee("E3", "Chen Wei", "SAL");
    }
    report::Document history(const ReportParams& p, const PayHistoryOptions& o = {})
    {
        // prepare() fills the work rows from the pay records and PreparePayHistory() reports on
        // them, so the order matters and pay records must be added before the call.
        prepare(p);
        return laid(PreparePayHistory(db(), p, session, o));
    }
    // The texts of an element for the detail lines of one line code.
    static QStringList line(const report::Document& doc, const char* element, const char* description)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) {
            // Descriptions and values are matched by position, which relies on each detail line
            // putting out one item for both elements, an empty one included. Going page by page
            // restarts the positions, so a difference on one page does not shift the next.
            const QStringList desc = page.textsOf(QStringLiteral("alw_desc"));
            const QStringList values = page.textsOf(QString::fromLatin1(element));
            for (int i = 0; i < desc.size() && i < values.size(); ++i)
                if (desc[i] == QLatin1String(description)) out << values[i];
        }
        return out;
    }
};

TEST_P(PayHistoryTest, SevenMonthPortraitRangePrintsSixColumnsWithSubTotalThenOneWithYtdTotal)
{
    // A different amount per month makes a value in the wrong column visible. The first six add up
    // to 6,002.10 and all seven to 7,002.80.
    const char* basics[] = {"1000.10", "1000.20", "1000.30", "1000.40", "1000.50", "1000.60", "1000.70"};
    for (int m = 0; m < 7; ++m) {
        // The month is padded to two digits, so m = 0 gives 202401. The named array keeps the
        // bytes alive that constData() points to.
        const QByteArray period = QStringLiteral("2024%1").arg(m + 1, 2, 10, QLatin1Char('0')).toLatin1();
        pay("E1", period.constData(), basics[m], basics[m], basics[m]);
    }
    ReportParams p = params("Pay-History-ByEmp", "202401", "202407");
    p.employees = {L("E1"), L("E1"), true};
    const report::Document doc = history(p);

    // First block: Jan .. Jun and "SUB TOTAL"; second: Jul and "YTD TOTAL"
    // in the second column's place, the other columns empty.
    EXPECT_EQ(doc.textsOf(L("heading1")), (QStringList{L("Jan"), L("Jul")}));
    EXPECT_EQ(doc.textsOf(L("heading6")), (QStringList{L("Jun"), L("")}));
    EXPECT_EQ(doc.textsOf(L("heading7")), (QStringList{L("SUB TOTAL"), L("")}));
    EXPECT_EQ(doc.textsOf(L("heading2")), (QStringList{L("Feb"), L("YTD TOTAL")}));
    // The figures of the pay records, to the cent.
    EXPECT_EQ(line(doc, "amount1", "Basic Salary"), (QStringList{L("1,000.10"), L("1,000.70")}));
    EXPECT_EQ(line(doc, "amount6", "Basic Salary"), (QStringList{L("1,000.60"), L("")}));
    EXPECT_EQ(line(doc, "amount7", "Basic Salary"), (QStringList{L("6,002.10"), L("")}));
    // The second column holds February in the first block and the total in the second block, which
    // counts all seven months and not July alone.
    EXPECT_EQ(line(doc, "amount2", "Basic Salary"), (QStringList{L("1,000.20"), L("7,002.80")}));
    EXPECT_EQ(line(doc, "amount2", "Nett Pay"), (QStringList{L("1,000.20"), L("7,002.80")}));
    // The rule under the nett-pay line, once per block.
    int rules = 0;
    // The rule is a drawn line and not a text, so the page items are counted by name and kind.
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.name == QLatin1String("nettRule") && item.kind == report::PageItem::Kind::Line) ++rules;
    EXPECT_EQ(rules, 2);
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("PAY HISTORY BY EMPLOYEE FROM PERIOD 202401 To 202407"));
    EXPECT_EQ(doc.textsOf(L("employee")).value(0), L("Employee's code : E1 ( Alice Tan ) "));
}

TEST_P(PayHistoryTest, PortraitTotalColumnMovesToTheFirstMonthNotFilled)
{
    struct Case {
        const char* to;
        const char* heading;    // the heading holding "YTD TOTAL"
        const char* amount;     // the column of the total
        const char* lastMonth;  // the heading of the last month
    };
    // The total stands one column after the last month: one month gives column 2, three give 4,
    // six give 7. With six months the single block ends in YTD TOTAL where a longer range has SUB
    // TOTAL.
    for (const Case& c : {Case{"202401", "heading2", "amount2", "heading1"}, Case{"202403", "heading4", "amount4", "heading3"},
                          Case{"202406", "heading7", "amount7", "heading6"}}) {
        // Only January is paid, so the total is 500.00 for each of the ranges and just its place
        // changes.
        pay("E1", "202401", "500.00", "500.00", "500.00");
        ReportParams p = params("Pay-History-ByEmp", "202401", c.to);
        p.employees = {L("E1"), L("E1"), true};
        const report::Document doc = history(p);
        EXPECT_EQ(doc.textsOf(L(c.heading)), QStringList{L("YTD TOTAL")}) << c.to;
        EXPECT_FALSE(doc.textsOf(L(c.lastMonth)).value(0).isEmpty()) << c.to;
        EXPECT_EQ(line(doc, c.amount, "Basic Salary"), QStringList{L("500.00")}) << c.to;
        run(L("DELETE FROM P_HTRX"));
    }
}

TEST_P(PayHistoryTest, RangeStartingInNovemberTitlesTheColumnsNovDecJan)
{
    pay("E1", "202312", "800.00", "800.00", "800.00");
    pay("E1", "202401", "900.00", "900.00", "900.00");
    // The last argument 1 picks the landscape form, with a column for every month and a separate
    // amountTotal, so a range of more than six months needs no second block.
    ReportParams p = params("Pay-History-ByEmp", "202311", "202410", 1);
    const report::Document doc = history(p);
    EXPECT_EQ(doc.textsOf(L("heading1")).value(0), L("Nov"));
    EXPECT_EQ(doc.textsOf(L("heading2")).value(0), L("Dec"));
    EXPECT_EQ(doc.textsOf(L("heading3")).value(0), L("Jan"));
    EXPECT_EQ(line(doc, "amount2", "Basic Salary"), QStringList{L("800.00")});
    EXPECT_EQ(line(doc, "amount3", "Basic Salary"), QStringList{L("900.00")});
    EXPECT_EQ(line(doc, "amountTotal", "Basic Salary"), QStringList{L("1,700.00")});
    // November is in the range but unpaid and prints 0.00, unlike the empty columns of the
    // portrait form.
    EXPECT_EQ(line(doc, "amount1", "Basic Salary"), QStringList{L("0.00")});
}

TEST_P(PayHistoryTest, ByDepartmentSumsTheGroupAndAddsGrossWagesPerHead)
{
    pay("E1", "202401", "1000.00", "1000.00", "900.00");
    pay("E2", "202401", "2000.01", "2000.01", "1800.00");
    // E2 is not paid in February, so ADM has two heads in January and one in February.
    pay("E1", "202402", "1000.00", "1000.00", "900.00");
    pay("E3", "202401", "3000.00", "3000.00", "2700.00");
    ReportParams p = params("Pay-History-ByDept", "202401", "202412", 1);
    p.printBy = 1;
    p.departments.shown = true;
    const report::Document doc = history(p);
    ASSERT_EQ(doc.pageCount(), 2);   // a page per department
    EXPECT_EQ(doc.pages[0].textsOf(L("group")).value(0), L("Department : ADM"));
    EXPECT_EQ(doc.pages[1].textsOf(L("group")).value(0), L("Department : SAL"));
    // ADM: gross 3,000.01 over two heads in January, one in February.
    EXPECT_EQ(line(doc, "amount1", "Gross Wages"), (QStringList{L("3,000.01"), L("3,000.00")}));
    EXPECT_EQ(line(doc, "amount1", "Total Employee : "), (QStringList{L("2.00"), L("1.00")}));
    // For ADM, 3,000.01 / 2 = 1,500.005, rounded up to 1,500.01.
    EXPECT_EQ(line(doc, "amount1", "Gross Wages/HC"), (QStringList{L("1,500.01"), L("3,000.00")}));
    // February divides ADM's 1,000.00 by one head; SAL has neither wages nor heads that month and
    // shows 0.00.
    EXPECT_EQ(line(doc, "amount2", "Gross Wages/HC"), (QStringList{L("1,000.00"), L("0.00")}));
    // The total adds up the monthly values, 1,500.01 + 1,000.00, and does not divide the year's
    // gross by a head count.
    EXPECT_EQ(line(doc, "amountTotal", "Gross Wages/HC"), (QStringList{L("2,500.01"), L("3,000.00")}));
    // The gross-per-head line prints last in its group.
    EXPECT_EQ(doc.pages[0].textsOf(L("alw_desc")).last(), L("Gross Wages/HC"));
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("PAY HISTORY BY DEPARTMENT FROM PERIOD 202401 To 202412"));
}

TEST_P(PayHistoryTest, GrossPerHeadOfThePortraitHalvesAndOfAGroupWithoutHeadCount)
{
    pay("E1", "202401", "1000.00", "1000.00", "900.00");
    pay("E2", "202401", "1001.00", "1001.00", "900.00");
    ReportParams p = params("Pay-History-ByCompany", "202401", "202408", 0);
    p.printBy = 3;
    // prepare() and AddGrossPerHeadRows() are called directly here, so that the work rows can be
    // read without a layout. In the portrait form the halves of the year are separate rows, ID 1
    // and ID 2.
    prepare(p);
    AddGrossPerHeadRows(db(), p, session);
    // The first half has a per-head value; the second sums to 0 and gets no row.
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'PAY1' AND ALW_CODE = '~zzzz' AND ID = 1"))
                  .asMoney().toString(2), L("1000.50"));
    // YTD07 of a portrait row holds the total of the half, in line with column 7 on paper. With
    // pay in January alone it equals YTD01: (1000.00 + 1001.00) / 2.
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT YTD07 FROM P_HIST1 WHERE USERID = 'PAY1' AND ALW_CODE = '~zzzz' AND ID = 1"))
                  .asMoney().toString(2), L("1000.50"));
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'PAY1' AND ALW_CODE = '~zzzz' AND ID = 2"))
                  .asInt(), 0);
    // A second call adds nothing.
    AddGrossPerHeadRows(db(), p, session);
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'PAY1' AND ALW_CODE = '~zzzz'")).asInt(), 1);
    // Without head-count rows the gross sum stays.
    run(L("DELETE FROM P_HIST1 WHERE ALW_CODE = '~zzzz' OR ALW_CODE = '~ZZ1'"));
    // The per-head row was deleted together with the head-count row, because an existing one would
    // make this call add nothing. The new value is 1000.00 + 1001.00, undivided.
    AddGrossPerHeadRows(db(), p, session);
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'PAY1' AND ALW_CODE = '~zzzz' AND ID = 1"))
                  .asMoney().toString(2), L("2001.00"));
}

TEST_P(PayHistoryTest, EmployeeHeadingCodesWithAndWithoutDescriptions)
{
    // ADM gets a description and SAL none, so the two department headings show both forms. The
    // form with a description ends in a blank after the bracket.
    code("DEP", "ADM", "Administration");
    code("OCU", "CLERK", "Clerk");
    pay("E1", "202401", "1000.00", "1000.00", "1000.00");
    pay("E3", "202401", "1000.00", "1000.00", "1000.00");
    ReportParams p = params("Pay-History-ByEmp", "202401", "202412", 1);
    const report::Document doc = history(p);
    EXPECT_EQ(doc.textsOf(L("department")), (QStringList{L("Department : ADM ( Administration ) "), L("Department : SAL")}));
    EXPECT_EQ(doc.textsOf(L("occupation")).value(0), L("Occupation : CLERK ( Clerk ) "));
    // Published documents print the description alone, without user and query.
    PayHistoryOptions o;
    o.purpose = HistoryPurpose::Publish;
    o.employee = L("E1");
    // Reuses the rows that history() prepared for both employees; o.employee narrows the document
    // to E1, hence the single department heading.
    const report::Document published = laid(PreparePayHistory(db(), p, session, o));
    EXPECT_EQ(published.textsOf(L("department")), QStringList{L("Department : Administration")});
    EXPECT_TRUE(published.textsOf(L("user")).isEmpty());
    EXPECT_TRUE(published.textsOf(L("query")).isEmpty());
    EXPECT_TRUE(published.textsOf(L("note1")).isEmpty());
}

TEST_P(PayHistoryTest, HiddenWagesAreLeftOutForAHideWageUser)
{
    run(L("UPDATE EMPLOYEE SET HIDE_WAGE = 'T' WHERE EMP_NO = 'E2'"));
    // Set before history(), since the session's user has to be known when the report is prepared.
    session.user.hideWage = L("T");
    pay("E1", "202401", "1000.00", "1000.00", "1000.00");
    pay("E2", "202401", "9000.00", "9000.00", "9000.00");
    const report::Document doc = history(params("Pay-History-ByEmp", "202401", "202412", 1));
    EXPECT_EQ(doc.textsOf(L("employee")), QStringList{L("Employee's code : E1 ( Alice Tan ) ")});
    // 9,000.00 is an amount that E2 alone has, so finding it on a page would mean that a hidden
    // wage got through, even without the name.
    for (const report::Page& page : doc.pages) EXPECT_FALSE(page.contains(L("9,000.00")));
    EXPECT_TRUE(doc.textsOf(L("query")).value(0).contains(L("(Exclude Hide Wage Employee)")));
}

TEST_P(PayHistoryTest, ServiceFeeModeTitlesTheReportById)
{
    session.customer = common::CustomerProfile({.customId3 = L("SVSFEE")});
    pay("E1", "202401", "1000.00", "1000.00", "1000.00");
    const report::Document doc = history(params("Pay-History-ByEmp", "202401", "202412", 1));
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("SERVICE FEES HISTORY BY ID FROM PERIOD 202401 To 202412"));
    EXPECT_TRUE(doc.textsOf(L("employee")).value(0).startsWith(L("ID:E1")));
}

TEST_P(PayHistoryTest, AnnualIncomeStatementShowsTheCompanyOfEachMonth)
{
    session.customer = common::CustomerProfile({.customId1 = L("TARNWICK")});
    run(L("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, COMPANY) VALUES ('E1', '2020-01-01', 'OLDCO')"));
    // A change in mid-October counts for the whole of October: company9 is still OLDCO and
    // company10 already NEWCO. The 2025 row lies past the range and does not show in December.
    run(L("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, COMPANY) VALUES ('E1', '2024-10-15', 'NEWCO')"));
    run(L("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, COMPANY) VALUES ('E1', '2025-01-01', 'LATER')"));
    pay("E1", "202401", "1000.00", "1000.00", "1000.00");
    ReportParams p = params("Pay-History-ByEmp", "202401", "202412", 1);
    p.employees = {L("E1"), L("E1"), true};
    const report::Document doc = history(p);
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("Annual Income Statement from 202401 To 202412"));
    EXPECT_EQ(doc.textsOf(L("company9")).value(0), L("OLDCO"));
    EXPECT_EQ(doc.textsOf(L("company10")).value(0), L("NEWCO"));
    EXPECT_EQ(doc.textsOf(L("company12")).value(0), L("NEWCO"));
    // The statement has its own month headings, written out in capitals, where the other forms
    // print "Jul".
    EXPECT_EQ(doc.textsOf(L("heading7")).value(0), L("JULY"));
    EXPECT_EQ(doc.textsOf(L("note1")).value(0), L("This is a system generates statement. Hence no signature required."));
    EXPECT_EQ(line(doc, "amountTotal", "Basic Salary"), QStringList{L("1,000.00")});
}

VELTO_DB_TEST_SUITE(PayHistoryTest);

// ---------------------------------------------------------------------------
// Publishing to a portal database of its own (a second test database).

class PayHistoryPortalTest : public PayHistoryTest {
protected:
    void SetUp() override
    {
        PayHistoryTest::SetUp();
        // The portal is a second database on the same engine as the company's, so the checks can
        // tell which of the two a row went to.
        portal_ = openTestDatabase(GetParam());
        session.customer = common::CustomerProfile({.customerId = L("E-PAYSLIP")});
        run(L("UPDATE PAYPARA SET VALID_CHARS = '#@!'"));
        // E2's wage is hidden and the user may not see hidden wages, so a full run covers E1 and
        // E3.
        run(L("UPDATE EMPLOYEE SET HIDE_WAGE = 'T' WHERE EMP_NO = 'E2'"));
        session.user.hideWage = L("T");
        pay("E1", "202403", "1000.00", "1000.00", "1000.00");
        pay("E2", "202403", "2000.00", "2000.00", "2000.00");
        pay("E3", "202403", "3000.00", "3000.00", "3000.00");
        code("DEP", "ADM", "Administration");
        p_ = params("Pay-History-ByEmp", "202401", "202412", 1);
        p_.newPageCostCentre = true;
        p_.costBreakVisible = true;
    }
    void TearDown() override
    {
        closeTestDatabase(portal_);
        PayHistoryTest::TearDown();
    }
    PortalPublishResult publish()
    {
        prepare(p_);
        ui::CountingProgress progress(-1);
        // The callback stands in for the real export. It writes a short marker such as "HTM:E1:"
        // and the row count, which lets the tests see whose rows a stored document came from
        // without reading HTML or PDF.
        return PublishEPayHistory(db(), portal_.get(), p_, session, progress,
                                  [this](const report::PreparedReport& r, PortalDocumentKind kind, const QString& path) {
                                      paths_ << path;
                                      // Only the user may read the run's folder.
                                      const QFileDevice::Permissions perms = QFileInfo(QFileInfo(path).path()).permissions();
                                      EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
                                      QFile f(path);
                                      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                      const QString emp = r.rows.value(0).value(int(r.fields.indexOf(L("EMP_NO")))).asString();
                                      f.write((kind == PortalDocumentKind::Pdf ? "PDF:" : "HTM:") + emp.toLatin1() + ":"
                                              + QByteArray::number(r.rows.size()));
                                  },
                                  work_.path());
    }
    QByteArray document(const char* emp)
    {
        db::Query q(*portal_, L("SELECT REPORT FROM E_IRAS WHERE EMPNO = :E AND [YEAR] = '2024' AND [TYPE] = '4'"));
        q.bind(L("E"), L(emp));
        q.open();
        return q.eof() ? QByteArray("<none>") : q.value(0).asBlob();
    }
    std::unique_ptr<db::Database> portal_;
    QTemporaryDir work_;   // the settings' work folder
    ReportParams p_;
    QStringList paths_;
};

TEST_P(PayHistoryPortalTest, OneDocumentPerVisibleEmployeeAndNoneForAHiddenOne)
{
    const PortalPublishResult r = publish();
    EXPECT_EQ(r.employees, 2);
    EXPECT_EQ(r.stored, 2);
    EXPECT_TRUE(document("E1").startsWith("HTM:E1:"));
    EXPECT_TRUE(document("E3").startsWith("HTM:E3:"));
    EXPECT_EQ(document("E2"), QByteArray("<none>"));
    // Leaving out the document is not enough: the hidden employee's record is not copied to the
    // portal either.
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = 'E2'")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT USERID FROM E_IRAS WHERE EMPNO = 'E1'")).asString(), L("PAY1"));
    // The document files lived in a private folder of the run, gone now.
    ASSERT_EQ(paths_.size(), 2);
    EXPECT_TRUE(paths_[0].endsWith(L("/E1PAYHIST2024.htm")));
    EXPECT_TRUE(paths_[0].startsWith(work_.path() + L("/PAYHIST-"))) << paths_[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(paths_[0]));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(paths_[0]).path()));
    // Nothing went to the company's own document table.
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM E_IRAS")).asInt(), 0);
}

TEST_P(PayHistoryPortalTest, PortalCopiesKeepTheirPasswordHashAndOldCodes)
{
    run(L("INSERT INTO EMPMISC (EMP_NO, IR21) VALUES ('E1', 'T')"));
    publish();
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT [DESC] FROM CODE WHERE CODE = 'ADM'")).asString(), L("Administration"));
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT IR21 FROM EMPMISC WHERE EMP_NO = 'E1'")).asString(), L("T"));
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = 'E3'")).asString(), L("Chen Wei"));
    // An employee without a termination date has NULL in the portal, not an empty text or a zero
    // date.
    EXPECT_TRUE(db::Query::scalar(*portal_, L("SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = 'E3'")).isNull());
    // Argon2 salts its hashes, so hashing the same password again with a new salt would give
    // another text. That gives the comparison after the second run its meaning: an equal text
    // shows that the hash was not made anew.
    const QString hash = db::Query::scalar(*portal_, L("SELECT e_pass FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString();
    EXPECT_TRUE(hash.startsWith(L("$argon2id$"))) << hash.toStdString();
    // A second run replaces the document in place and keeps the password;
    // a code the portal has keeps its text, a new one is added.
    db::Query::run(*portal_, L("UPDATE CODE SET [DESC] = 'Portal text' WHERE CODE = 'ADM'"));
    // SAL is added to the company's codes after the first run, so its arrival shows that the
    // second run copies new codes while ADM keeps the text changed in the portal.
    code("DEP", "SAL", "Sales");
    // The stored document is overwritten with a marker, so finding "HTM:E1:" afterwards proves
    // that the second run wrote it; the count of 1 shows a replacement instead of an added row.
    db::Query::run(*portal_, L("UPDATE E_IRAS SET REPORT = :R WHERE EMPNO = 'E1'"), {{L("R"), db::Value::blob("old")}});
    publish();
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT COUNT(*) FROM E_IRAS WHERE EMPNO = 'E1'")).asInt(), 1);
    EXPECT_TRUE(document("E1").startsWith("HTM:E1:"));
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT e_pass FROM EMPLOYEE WHERE EMP_NO = 'E1'")).asString(), hash);
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT [DESC] FROM CODE WHERE CODE = 'ADM'")).asString(), L("Portal text"));
    EXPECT_EQ(db::Query::scalar(*portal_, L("SELECT [DESC] FROM CODE WHERE CODE = 'SAL'")).asString(), L("Sales"));
}

TEST_P(PayHistoryPortalTest, WithoutAPortalTheDocumentsGoToTheCompanyAndNothingIsCopied)
{
    prepare(p_);
    ui::CountingProgress progress(-1);
    const PortalPublishResult r = PublishEPayHistory(
        db(), nullptr, p_, session, progress, [](const report::PreparedReport&, PortalDocumentKind, const QString& path) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly)) f.write("doc");
        });
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM E_IRAS WHERE [TYPE] = '4'")).asInt(), 2);
    // The open portal database has no E_IRAS table at all, which shows that the table comes from
    // publishing to a portal and not from the test's set-up.
    EXPECT_FALSE(portal_->tableExists(L("E_IRAS")));
}

TEST_P(PayHistoryPortalTest, OutputKindAndPortalLocation)
{
    EXPECT_EQ(PortalDocumentKindOf(db(), session), PortalDocumentKind::Html);
    session.customer = common::CustomerProfile({.customerId = L("E-PAYSLIP"), .customerIdValue = L("PDF")});
    EXPECT_EQ(PortalDocumentKindOf(db(), session), PortalDocumentKind::Pdf);
    // The profile goes back to having no value, so the CUSTOM row is the one thing left that can
    // turn the kind to PDF.
    session.customer = common::CustomerProfile({.customerId = L("E-PAYSLIP")});
    run(L("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PDF', 'PDF', 'PDF')"));
    EXPECT_EQ(PortalDocumentKindOf(db(), session), PortalDocumentKind::Pdf);

    // No location: the company's own table.
    EXPECT_EQ(OpenPortalDatabase(db(), session), nullptr);
    // The rest works with database files on disk, so it runs on SQLite alone.
    if (GetParam() == db::Engine::SQLite) {
        QTemporaryDir dir;
        const QString missing = dir.filePath(L("nowhere.db"));
        run(L("UPDATE PAYPARA SET TEMPLATE_FILE3 = :P"), {{L("P"), missing}});
        // A missing file has to raise an error and not be created, which SQLite by default does
        // when it opens a new path. Reaching ADD_FAILURE() means that the call returned normally.
        try {
            OpenPortalDatabase(db(), session);
            ADD_FAILURE() << "a missing portal database was opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().endsWith(L("DBPATH [TEMPLATE_FILE3] ") + missing)) << e.message().toStdString();
        }
        // A folder holds the portal's EPORTAL.db.
        db::Database::openSqlite(dir.filePath(L("EPORTAL.db")))->execScript(L("CREATE TABLE X (A INTEGER)"));
        run(L("UPDATE PAYPARA SET TEMPLATE_FILE3 = :P"), {{L("P"), dir.path()}});
        const auto opened = OpenPortalDatabase(db(), session);
        ASSERT_NE(opened, nullptr);
        // Table X was made in the file above, so its presence shows that this file was opened and
        // not a new, empty one.
        EXPECT_TRUE(opened->tableExists(L("X")));
        // Without the portal customer there is no portal connection.
        session.customer = common::CustomerProfile();
        // TEMPLATE_FILE3 still points to a database that exists, so the null result comes from the
        // customer profile.
        EXPECT_EQ(OpenPortalDatabase(db(), session), nullptr);
    }
}

VELTO_DB_TEST_SUITE(PayHistoryPortalTest);

} // namespace
} // namespace velto::test
