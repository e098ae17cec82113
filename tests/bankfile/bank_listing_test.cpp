// The listings printed with a bank file, the payroll check before it and
// the spreadsheet output of HLBANK, on both engines.
#include "bank_fixture.h"

#include "bankfile/bank_catalogue.h"
#include "bankfile/bank_listing_query.h"
#include "bankfile/bank_listings.h"
#include "bankfile/bank_run.h"
#include "bankfile/bank_run_steps.h"
#include "bankfile/bank_spreadsheet.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "bankfile/payroll_check.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFileInfo>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// Fixture for the tests that need a database. It adds the listing and custom tables plus a company
// to what the base fixture prepares, so each test only has to add its employees, accounts, pay and
// template fields.
class BankListingTest : public BankDbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the tables and the company below are added to the
        // database it prepares.
        BankDbTest::SetUp();
        createTables({"BANKLIST", "CUSTOM"});
        addCompany();
    }
    // Employees E001.. with one account each, paid 100.00 + n cents.
    void addPaid(int n, const QString& bank = QStringLiteral("7171"))
    {
        // For i = 7 this gives E007, EMPLOYEE 007, account 123450007 and pay 100.07. The cents are
        // i % 100, so employee 100 is back at 100.00 and 101 is paid 100.01. The padding to three
        // digits keeps the codes in number order as text up to 999. The codes start at E001 on
        // each call, so a second call in one test would add the same employees again.
        for (int i = 1; i <= n; ++i) {
            const QString emp = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
            addEmployee(emp, QStringLiteral("EMPLOYEE %1").arg(i, 3, 10, QLatin1Char('0')));
            addAccount(emp, bank, QStringLiteral("081"), QStringLiteral("12345%1").arg(i, 4, 10, QLatin1Char('0')), true);
            addPay(emp, QStringLiteral("100.%1").arg(i % 100, 2, 10, QLatin1Char('0')));
        }
    }
    // Collects the messages of the whole test, over several runs if there are any. A check on the
    // number of texts therefore counts what earlier calls in the same test have shown.
    ui::ScriptedPrompt prompt_;
};

TEST_P(BankListingTest, PosbListingPagesOfFifty)
{
    // 120 rows make two full pages of fifty and a short third one, and they also pass the point at
    // 100 where the cents start again.
    addPaid(120, QStringLiteral("POSB"));
    BankExportParams p = params(QStringLiteral("POSB"));
    p.companyId = QStringLiteral("CO123");
    p.valueDate = QDate(2024, 3, 5);
    p.transferDate = QDate(2024, 3, 9);
    PaymentSource src(db(), p);
    src.setRecordFilter(false);
    src.openSalarySource();
    ASSERT_EQ(src.size(), 120);
    const Money total = FillPosbListing(db(), p.userId, src);
    // 120 x 100.00 plus cents 1..99, 0, 1..20.
    EXPECT_EQ(total, Money::parseOrThrow(QStringLiteral("12051.60")));
    // A short account prints with its branch in front.
    db::Query::run(db(), QStringLiteral("UPDATE BANKLIST SET BANK_AC_NO = '12345' WHERE ID = 1"));
    // REC holds the page a row belongs to. It is written while the table is filled, so the page
    // breaks are fixed before any layout takes place.
    db::Query rec(db(), QStringLiteral("SELECT REC, COUNT(*) AS N FROM BANKLIST WHERE USERID = 'ADMIN' GROUP BY REC ORDER BY REC"));
    QStringList groups;
    for (rec.open(); !rec.eof(); rec.next())
        groups << rec.text(QStringLiteral("REC")) + QLatin1Char(':') + rec.text(QStringLiteral("N"));
    EXPECT_EQ(groups, (QStringList{"1:50", "2:50", "3:20"}));

    const CompanyParams co = LoadCompanyParams(db(), QStringLiteral("2026"));
    // The record count and the hash are handed over ready made and printed as they come: 4321.50
    // has nothing to do with these rows. The page totals and the grand total are not handed over,
    // so they have to come from the listing rows.
    const report::Document doc = report::layout(PosbListingReport(db(), p, co, {120, Money::parseOrThrow(QStringLiteral("4321.50")), "VELTO DEMO PTE LTD", Money(), QString()}));
    // The checks below index pages 0 to 2, so too few pages must end the test here. More than
    // three pages are allowed.
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].textsOf(QStringLiteral("item")).size(), 50);
    EXPECT_EQ(doc.pages[1].textsOf(QStringLiteral("item")).size(), 50);
    EXPECT_EQ(doc.pages[2].textsOf(QStringLiteral("item")).size(), 20);
    // Item numbers run on over the page break and do not start again at 1.
    EXPECT_EQ(doc.pages[1].textsOf(QStringLiteral("item")).first(), QStringLiteral("51"));
    // Page totals: rows 1..50 are 5000 + (1..50 cents) = 5012.75.
    EXPECT_EQ(doc.pages[0].textsOf(QStringLiteral("pageTotal")), QStringList{QStringLiteral("5,012.75")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("grandTotal")), QStringList{QStringLiteral("12,051.60")});
    // The dates print as YYMMDD: 5 March 2024 becomes 240305. They come from the export
    // parameters, not from the 2026 company parameters. Only the first text is compared, so the
    // line may appear on more than one page.
    EXPECT_EQ(doc.textsOf(QStringLiteral("transactionDate")).value(0), QStringLiteral("Transaction Date :240305"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("expiryDate")), QStringList{QStringLiteral("240309")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("records")), QStringList{QStringLiteral("120")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("4321.50")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("total")), QStringList{QStringLiteral("12,051.60")});
    // Row 1 was cut to 12345 above and prints as branch 081 followed by 12345. Row 2 still has its
    // nine digits and prints without the branch.
    EXPECT_EQ(doc.pages[0].textsOf(QStringLiteral("account")).mid(0, 2), (QStringList{"08112345", "123450002"}));
}

// A listing row the table refuses is shown with its employee and left out;
// the other rows are listed.
TEST_P(BankListingTest, PosbRowThatCannotBeStoredIsShownAndSkipped)
{
    addPaid(3, QStringLiteral("POSB"));
    // A listing table that refuses E002's row, on either engine.
    db::Query::run(db(), QStringLiteral("DROP TABLE BANKLIST"));
    // The refusal comes from the table's own CHECK constraint, so the insert of E002 fails inside
    // the database and the error takes the same path as a real one.
    db::Query::run(db(), QStringLiteral("CREATE TABLE BANKLIST (USERID VARCHAR(20), ID INTEGER, REC VARCHAR(10), "
                                        "BANK_ID VARCHAR(10), BANK_BRANCH VARCHAR(10), BANK_AC_NO VARCHAR(30), "
                                        "EMP_NAME VARCHAR(80), EMPCODE VARCHAR(20), NEW_IC VARCHAR(20), "
                                        "ACTUALNETTWAGE NUMERIC(19,4), FIELD1 VARCHAR(200), "
                                        "CONSTRAINT NOT_E002 CHECK (EMPCODE <> 'E002'))"));
    BankExportParams p = params(QStringLiteral("POSB"));
    PaymentSource src(db(), p);
    src.setRecordFilter(false);
    src.openSalarySource();
    // With a prompt the error is shown and the loop goes on. The refused row does not count in the
    // total: 100.01 + 100.03 = 200.04, without the 100.02 of E002.
    const Money total = FillPosbListing(db(), p.userId, src, &prompt_);
    EXPECT_EQ(total, Money::parseOrThrow(QStringLiteral("200.04")));
    ASSERT_EQ(prompt_.texts().size(), 1);
    // Only the end of the message is compared, which leaves the error text in front of the
    // employee number open for either engine.
    EXPECT_TRUE(prompt_.texts()[0].endsWith(QStringLiteral("\nEmployee# E002"))) << prompt_.texts()[0].toStdString();
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM BANKLIST")).asInt(), 2);
    // Without a prompt the error stops the listing.
    EXPECT_THROW(FillPosbListing(db(), p.userId, src), Error);
}

TEST_P(BankListingTest, StaffGroupListingOrdersExistingNewAndLeavers)
{
    // December 2026 periods of the monthly group.
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES "
                                        "('MTH', 2026, '202612', :S, :E)"),
                   {{"S", QDate(2026, 12, 1)}, {"E", QDate(2026, 12, 31)}});
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES "
                                        "('MTH', 2026, '202611', :S, :E)"),
                   {{"S", QDate(2026, 11, 1)}, {"E", QDate(2026, 11, 30)}});
    // The hire and termination dates are set against December 2026: E001 leaves within the month,
    // E002 joins within it and E003 does neither. E004 is paid by TT and E005 has nothing to be
    // paid, and neither of them is to appear in the listing.
    const struct {
        const char* emp;
        const char* name;
        QDate hired, terminated;
        const char* bank;
        const char* amount;
    } people[] = {
        {"E001", "ALPHA LEAVER", QDate(2020, 1, 1), QDate(2026, 12, 15), "7171", "300.00"},
        {"E002", "BRAVO NEW", QDate(2026, 12, 3), QDate(), "7339", "200.00"},
        {"E003", "CHARLIE STAYS", QDate(2019, 5, 1), QDate(), "7375", "100.00"},
        {"E004", "DELTA TT", QDate(2019, 5, 1), QDate(), "TT", "50.00"},
        {"E005", "ECHO ZERO", QDate(2019, 5, 1), QDate(), "7171", "0.00"},
    };
    for (const auto& e : people) {
        addEmployee(QString::fromLatin1(e.emp), QString::fromLatin1(e.name));
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET HIRED_DATE = :H, TERMINATION_DATE = :T WHERE EMP_NO = :E"),
                       {{"H", e.hired}, {"T", e.terminated}, {"E", QString::fromLatin1(e.emp)}});
        addAccount(QString::fromLatin1(e.emp), QString::fromLatin1(e.bank), QStringLiteral("001"), QStringLiteral("1234567"), true);
        addPay(QString::fromLatin1(e.emp), QString::fromLatin1(e.amount));
    }
    BankExportParams p = params(QStringLiteral("ALL"));
    PaymentSource src(db(), p);
    src.setRecordFilter(false);
    src.openSalarySource();
    // 300.00 + 200.00 + 100.00 from the first three employees. The 50.00 of the TT payment is not
    // part of the total.
    const Money total = FillDbsListing(db(), p, src, prompt_);
    EXPECT_EQ(total, Money::parseOrThrow(QStringLiteral("600.00")));
    const CompanyParams co = LoadCompanyParams(db(), QStringLiteral("2026"));
    // Both values are set after the table has been filled and are there for the report, which
    // prints the mail instruction as its transaction code.
    p.formatCode = QStringLiteral("DBS");
    p.mailInstruction = QStringLiteral("20");
    const report::Document doc = report::layout(StaffGroupListingReport(db(), p, co, {3, Money(), "VELTO DEMO PTE LTD", Money(), QString()}));
    const QStringList titles = doc.textsOf(QStringLiteral("groupTitle"));
    // The titles are read by index below, so a missing group has to end the test here.
    ASSERT_EQ(titles.size(), 3);
    EXPECT_TRUE(titles[0].contains(QStringLiteral("EXISTING STAFFS")));
    EXPECT_TRUE(titles[1].contains(QStringLiteral("NEWLY HIRED STAFFS")));
    EXPECT_TRUE(titles[2].contains(QStringLiteral("TERMINATED STAFFS")));
    // The order is that of the groups, not of the employee numbers: E003 as existing, E002 as new,
    // E001 as leaver. Employee order would give the exact reverse, so a lost grouping shows up
    // here.
    EXPECT_EQ(doc.textsOf(QStringLiteral("name")),
              (QStringList{"CHARLIE STAYS", "BRAVO NEW", "ALPHA LEAVER"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("amount")), (QStringList{"100.00", "200.00", "300.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("grandTotal")), QStringList{QStringLiteral("600.00")});
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("TRANS CODE    :20")));
}

TEST_P(BankListingTest, ListingQueryRowsWithinTheDialogRanges)
{
    const struct {
        const char* emp;
        const char* dept;
        const char* amount;
    } people[] = {{"E001", "ACC", "1000.00"}, {"E002", "OPS", "1000.00"}, {"E003", "SAL", "500.00"}};
    // Each employee gets a department of their own, so the department range alone decides who is
    // found in the first query.
    for (const auto& e : people) {
        addEmployee(QString::fromLatin1(e.emp), QStringLiteral("NAME ") + QString::fromLatin1(e.emp));
        db::Query::run(db(), QStringLiteral("UPDATE EMPSERV SET DEPARTMENT = :D WHERE EMP_NO = :E"),
                       {{"D", QString::fromLatin1(e.dept)}, {"E", QString::fromLatin1(e.emp)}});
        addPay(QString::fromLatin1(e.emp), QString::fromLatin1(e.amount));
    }
    addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("001"), QStringLiteral("1111111"), true);
    // E002's pay is split over two accounts by percentage: 60 of 1000.00 is 600.00 and 40 is
    // 400.00. The query has to return one row for each account, with its share and not the whole
    // pay.
    addAccount(QStringLiteral("E002"), QStringLiteral("7171"), QStringLiteral("001"), QStringLiteral("2222222"), true, 60);
    addAccount(QStringLiteral("E002"), QStringLiteral("7375"), QStringLiteral("001"), QStringLiteral("3333333"), false, 40);
    addAccount(QStringLiteral("E003"), QStringLiteral("7171"), QStringLiteral("001"), QStringLiteral("4444444"), true);

    BankListingSelection sel;
    sel.userId = QStringLiteral("ADMIN");
    sel.period = QStringLiteral("202612");
    sel.cycleCodes = {QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E")};
    sel.empFrom = QStringLiteral("E000");
    sel.empTo = QStringLiteral("E999");
    // The range is compared as text and includes both ends: ACC and OPS are in, while SAL sorts
    // after OPS and leaves E003 out.
    sel.deptFrom = QStringLiteral("ACC");
    sel.deptTo = QStringLiteral("OPS");
    BankListingRows r = OpenBankListingQuery(db(), sel, prompt_);
    // A failed query does not throw, it returns no rows and fills the error text. Without this
    // check a database error would look like an empty result.
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    QStringList got;
    // Employee, account and share are joined into one text per row, so a single comparison covers
    // the values, the number of rows and their order.
    for (const BankListingRow& row : r.rows)
        got << row.payment.empNo + QLatin1Char(' ') + row.payment.bankAcNo + QLatin1Char(' ') + row.actualNettWage.toString(2);
    EXPECT_EQ(got, (QStringList{"E001 1111111 1000.00", "E002 2222222 600.00", "E002 3333333 400.00"}));
    // Another cycle finds nothing; the "F" code takes every cycle.
    sel.cycleCodes = {QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("M")};
    // The pay rows belong to cycle E, so the same ranges with M in the four places match nothing.
    EXPECT_TRUE(OpenBankListingQuery(db(), sel, prompt_).rows.isEmpty());
    sel.cycleCodes = {QStringLiteral("F"), QString(), QString(), QString()};
    // From here the cost centre range applies and the department range still held in the selection
    // no longer does. E003 in SAL is therefore found again, giving 1 + 2 + 1 = 4 rows.
    sel.byDepartment = false;
    sel.costFrom = QString();
    sel.costTo = QStringLiteral("ZZZ");
    EXPECT_EQ(OpenBankListingQuery(db(), sel, prompt_).rows.size(), 4);
    // A failing condition comes back as the message and the SQL, not raised.
    sel.logonFilter = common::SqlFilter::constant(QStringLiteral("AND EMPLOYEE.NO_SUCH_COLUMN = 1"));
    r = OpenBankListingQuery(db(), sel, prompt_);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_FALSE(r.error.isEmpty());
    // The SQL comes back with the text of the logon filter in it, so the condition that failed can
    // be seen.
    EXPECT_TRUE(r.sql.contains(QStringLiteral("NO_SUCH_COLUMN")));
}

// These functions only rearrange text and need no database, so the test is a plain TEST and does
// not run once per engine.
TEST(BankListingDates, RearrangedValueDates)
{
    // Day 5 and month 3 are both valid as a month, so reading them the wrong way round would give
    // another plausible date and not an error. The same day is therefore given in both company
    // formats and must lead to the same result.
    EXPECT_EQ(ListingDateYYMMDD(QStringLiteral("05/03/2024"), QStringLiteral("DD/MM/YYYY")), QStringLiteral("240305"));
    EXPECT_EQ(ListingDateMMDDYY(QStringLiteral("05/03/2024"), QStringLiteral("DD/MM/YYYY")), QStringLiteral("030524"));
    EXPECT_EQ(ListingDateYYMMDD(QStringLiteral("03/05/2024"), QStringLiteral("MM/DD/YYYY")), QStringLiteral("240305"));
    EXPECT_EQ(ListingDateMMDDYY(QStringLiteral("03/05/2024"), QStringLiteral("MM/DD/YYYY")), QStringLiteral("030524"));
    // A date format other than the two above gives an empty text, not an exception, so a caller
    // has to expect a blank date.
    EXPECT_EQ(ListingDateYYMMDD(QStringLiteral("2024-03-05"), QStringLiteral("YYYY-MM-DD")), QString());
    // The opposite direction: a date is written out in the company's own format, with slashes and
    // a four-digit year.
    EXPECT_EQ(CompanyDateText(QDate(2024, 3, 5), QStringLiteral("DD/MM/YYYY")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(CompanyDateText(QDate(2024, 3, 5), QStringLiteral("MM/DD/YYYY")), QStringLiteral("03/05/2024"));
}

TEST_P(BankListingTest, PayrollCheckListsLastMonthsLeaversStillPaid)
{
    // The end of a period is the first day plus one month less one day, here 31 January and 28
    // February 2026. The period text has room for a single digit only, so this loop would not do
    // for months from 10 on.
    for (int m : {1, 2})
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES "
                                            "('MTH', 2026, :P, :S, :E)"),
                       {{"P", QStringLiteral("20260%1").arg(m)}, {"S", QDate(2026, m, 1)},
                        {"E", QDate(2026, m, 1).addMonths(1).addDays(-1)}});
    const struct {
        const char* emp;
        QDate last;
        const char* nett;
    } people[] = {
        {"E001", QDate(2026, 1, 20), "900.00"},   // left in January, paid in February: listed
        {"E002", QDate(2026, 2, 10), "900.00"},   // last paid in February: not listed
        {"E003", QDate(2026, 1, 20), "0.00"},     // nothing paid: not listed
        {"E004", QDate(2023, 6, 30), "900.00"},   // no period covers the date: not listed
    };
    for (const auto& e : people) {
        addEmployee(QString::fromLatin1(e.emp), QStringLiteral("NAME ") + QString::fromLatin1(e.emp));
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D, TERMINATION_DATE = :D WHERE EMP_NO = :E"),
                       {{"D", e.last}, {"E", QString::fromLatin1(e.emp)}});
        // Each of the four has a pay row in February, E003 one of 0.00. What tells them apart is
        // the last payment date and the amount.
        addPay(QString::fromLatin1(e.emp), QString::fromLatin1(e.nett), QStringLiteral("E"), QStringLiteral("202602"));
    }
    ui::CountingProgress progress;
    PayrollCheckRequest rq{QStringLiteral("ADMIN"), QStringLiteral("202602")};
    const QList<PayrollCheckRow> rows = RunPayrollCheck(db(), rq, progress);
    // rows[0] is read next, so any other number of rows ends the test here.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].empCode, QStringLiteral("E001"));
    // The date comes back as text with the day first, ready for printing, and not as a date value.
    EXPECT_EQ(rows[0].lastPaymentDate, QStringLiteral("20/01/2026"));
    EXPECT_EQ(rows[0].period, QStringLiteral("202602"));
    // Outside the user's query the leaver is not his to check.
    rq.logonFilter.sql = QStringLiteral(" AND EMPLOYEE.EMP_NO <> ") + rq.logonFilter.addParam(QStringLiteral("E001"));
    // E001 was the one row found before, so leaving that employee out by the logon filter must
    // empty the result. The filter's text starts with AND because it is added to an existing
    // condition, and its value travels as a parameter.
    EXPECT_TRUE(RunPayrollCheck(db(), rq, progress).isEmpty());
    // The filter has to go before the next checks, otherwise an empty result could come from it
    // and not from the period.
    rq.logonFilter.clear();

    // From the menu with nothing found: one line "No record found!"; from
    // the bank export: no rows, so nothing prints.
    rq.period = QStringLiteral("202601");
    // The pay rows are in 202602, so a check of 202601 finds nobody.
    EXPECT_TRUE(RunPayrollCheck(db(), rq, progress).isEmpty());
    rq.emptyResultLine = true;
    const QList<PayrollCheckRow> none = RunPayrollCheck(db(), rq, progress);
    // With emptyResultLine set, the message stands in the name of an otherwise ordinary row. A
    // caller that sets it cannot take a list with one row to mean that a leaver was found.
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].empName, QStringLiteral("No record found!"));
    const report::Document doc = report::layout(PayrollCheckReport(none, "VELTO", "202601", "ALL", "ADMIN"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("EMP_NAME")), QStringList{QStringLiteral("No record found!")});
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("PAYROLL CHECKING REPORT FOR PERIOD 202601")));
}

// The run's outside steps for HLBANK: only the workbook.
class SheetOnlySteps : public BankRunSteps {
public:
    // The workbook uses the prompt later, when it is opened, so the prompt must outlive this
    // object.
    explicit SheetOnlySteps(ui::Prompt& prompt) : sheet(prompt) {}
    void payrollCheck(const BankExportParams&, int) override {}
    void audit(const QString&) override {}
    QString writeXml(const BankExportParams&, const QString&) override { return {}; }
    QString writeMt100(const BankExportParams&) override { return {}; }
    // The workbook is a member and stays owned by this object. The run only borrows the pointer,
    // so the steps must live at least as long as the run.
    BankSpreadsheet* spreadsheet() override { return &sheet; }
    void afterFile(const BankExportParams&, const QStringList&) override {}
    void showAndList(const BankExportParams&, const QStringList&) override {}
    void printErrorLog(const QStringList&) override {}
    BankWorkbookOutput sheet;
};

// The run prints its error log before the listing when the company asks
// for it (BANK_ERROR_LOG "Y"), with the run's messages only.
class RecordingSteps : public BankRunSteps {
public:
    void payrollCheck(const BankExportParams&, int) override {}
    void audit(const QString&) override {}
    QString writeXml(const BankExportParams&, const QString&) override { return {}; }
    QString writeMt100(const BankExportParams&) override { return {}; }
    // With no spreadsheet to write to, the run writes its lines to a text file, which the tests
    // below read back or check through the result.
    BankSpreadsheet* spreadsheet() override { return nullptr; }
    void afterFile(const BankExportParams&, const QStringList&) override {}
    void runValues(qint64 count, Money control, Money hash, const QString&) override
    {
        // Each recorded step adds one word, so the order of the calls can be compared as a list.
        // The hash is not recorded, so these tests say nothing about it.
        order << QStringLiteral("values");
        recordCount = count;
        controlTotal = control;
        Q_UNUSED(hash);
    }
    void showAndList(const BankExportParams&, const QStringList&) override { order << QStringLiteral("listing"); }
    void printErrorLog(const QStringList& messages) override
    {
        order << QStringLiteral("errorLog");
        printed = messages;
    }
    QStringList order, printed;
    qint64 recordCount = 0;
    Money controlTotal;
};

TEST_P(BankListingTest, RunPrintsItsErrorLogWhenTheCompanyAsks)
{
    addTemplate(QStringLiteral("TESTLOG"));
    addField(QStringLiteral("TESTLOG"), QStringLiteral("D10"), QStringLiteral("BR_AC"), 1, 20);
    addField(QStringLiteral("TESTLOG"), QStringLiteral("D11"), QStringLiteral("PAY"), 21, 31);
    addEmployee(QStringLiteral("E001"), QStringLiteral("ALPHA"));
    // The account number 501234567 begins with its own branch 501. That is what brings up the
    // advice about removing the branch code, which is a warning and does not stop the file.
    addAccount(QStringLiteral("E001"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("501234567"), true);
    addPay(QStringLiteral("E001"), QStringLiteral("1234.56"));
    // Another user's message stays out of this run's log.
    db::Query::run(db(), QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('OTHER', 'not mine')"));
    // A message left over for the same user. The run has to clear it first, since the log is
    // expected to hold the advice alone. The second pass of the loop relies on the same clearing,
    // or the advice of the first pass would be there twice.
    db::Query::run(db(), QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('ADMIN', 'last run')"));
    const QString advice = QStringLiteral("E001 - 501234567 : Please remove the branch code from account number. "
                                          "Please ignore if this is the account number.");
    for (const char* flag : {"Y", "N"}) {
        // The parameter table is emptied on each pass so that one row with one flag is left for
        // the run to read.
        db::Query::run(db(), QStringLiteral("DELETE FROM PAYPARA"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (BANK_ERROR_LOG) VALUES (:F)"), {{"F", QLatin1String(flag)}});
        ui::CountingProgress progress;
        // New steps on each pass, because the order list would otherwise still hold the words of
        // the pass before.
        RecordingSteps steps;
        const BankRunResult r = BankExportRun(db(), params(QStringLiteral("TESTLOG")), prompt_, progress, &steps).run();
        ASSERT_TRUE(r.written);
        // The result carries the messages with either flag. The flag decides only whether they are
        // printed.
        EXPECT_EQ(r.errorLog, QStringList{advice});
        EXPECT_EQ(steps.recordCount, 1);
        EXPECT_EQ(steps.controlTotal, Money::parseOrThrow(QStringLiteral("1234.56")));
        if (QLatin1String(flag) == QLatin1String("Y")) {
            EXPECT_EQ(steps.order, (QStringList{"errorLog", "values", "listing"}));
            EXPECT_EQ(steps.printed, QStringList{advice});
            const report::Document doc = report::layout(ExportErrorReport(QStringLiteral("ERROR LISTING"), steps.printed));
            // The memo wraps the long message onto its lines.
            const QStringList msg = doc.textsOf(QStringLiteral("msg"));
            ASSERT_EQ(msg.size(), 1);
            EXPECT_TRUE(msg[0].contains(QLatin1Char('\n')));
            // Wrapping may turn a space into a line break, so both texts are compared without
            // spaces and breaks. The copies are needed because remove changes the string it is
            // called on.
            EXPECT_EQ(QString(msg[0]).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')), QString(advice).remove(QLatin1Char(' ')));
            EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("MSG")));
        } else {
            EXPECT_EQ(steps.order, (QStringList{"values", "listing"}));
        }
    }
    // Clearing the log is limited to the run's own user, so the other user's message must still be
    // there after two runs.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = 'OTHER'")).asString(),
              QStringLiteral("not mine"));
}

// Without the year's company parameters the run says so twice and goes on:
// the file is written with an empty company name.
TEST_P(BankListingTest, RunWithoutCompanyParametersSaysSoAndGoesOn)
{
    db::Query::run(db(), QStringLiteral("DELETE FROM PAYPARA1"));
    // This row supplies the error log flag. It is a different table from PAYPARA1, whose rows have
    // just been deleted to take the company parameters away.
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (BANK_ERROR_LOG) VALUES ('N')"));
    addTemplate(QStringLiteral("TESTCO"));
    addField(QStringLiteral("TESTCO"), QStringLiteral("H10"), QStringLiteral("FIX"), 1, 1, QStringLiteral("H"));
    addField(QStringLiteral("TESTCO"), QStringLiteral("H11"), QStringLiteral("CO3"), 2, 11);
    addField(QStringLiteral("TESTCO"), QStringLiteral("D10"), QStringLiteral("PAY"), 1, 11);
    addPaid(1);
    ui::CountingProgress progress;
    RecordingSteps steps;
    const BankRunResult r = BankExportRun(db(), params(QStringLiteral("TESTCO")), prompt_, progress, &steps).run();
    ASSERT_TRUE(r.written);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("Company parameter not found !"))) << prompt_.texts().join('|').toStdString();
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("DATABASE YEAR NOT DEFINED !")));
    // Header: H, then ten blanks for the company name in columns 2 to 11. Detail: 100.01 is
    // written as 10001 cents, filled with zeros to the eleven columns of the field.
    EXPECT_EQ(readFile(r.files.value(0)), QByteArray("H          \r\n00000010001\r\n"));
}

TEST_P(BankListingTest, HlbankWorkbookReadsBackCellForCell)
{
    addTemplate(QStringLiteral("HLBANK"));
    // In a workbook each field becomes a cell of its own. The column ranges do not pad the text:
    // PAYROLL has seven letters in a field of eight and reads back without a blank.
    addField(QStringLiteral("HLBANK"), QStringLiteral("H10"), QStringLiteral("FIX"), 1, 8, QStringLiteral("PAYROLL"));
    addField(QStringLiteral("HLBANK"), QStringLiteral("H20"), QStringLiteral("FIX"), 9, 14, QStringLiteral("HEADER"));
    addField(QStringLiteral("HLBANK"), QStringLiteral("D10"), QStringLiteral("NAM"), 1, 20);
    addField(QStringLiteral("HLBANK"), QStringLiteral("D20"), QStringLiteral("AC#"), 21, 30);
    addField(QStringLiteral("HLBANK"), QStringLiteral("F10"), QStringLiteral("FIX"), 1, 3, QStringLiteral("END"));
    addPaid(2);
    BankExportParams p = params(QStringLiteral("HLBANK"));
    p.fileName = dir_.filePath(QStringLiteral("HLBANK.xlsx"));
    ui::CountingProgress progress;
    SheetOnlySteps steps(prompt_);
    const BankRunResult r = BankExportRun(db(), p, prompt_, progress, &steps).run();
    ASSERT_TRUE(r.written);
    // The message comes when the workbook opens, before any cell.
    EXPECT_TRUE(prompt_.texts().contains(QStringLiteral("Export Filename : ") + p.fileName + QStringLiteral(" is generated!")));
    const sheet::Workbook book = sheet::readXlsx(p.fileName);
    ASSERT_EQ(book.sheets().size(), 1);
    const sheet::Sheet& data = book.sheets().first();
    EXPECT_EQ(data.name(), QStringLiteral("Data"));
    QStringList rows;
    for (int row = 0; row <= data.lastRow(); ++row) {
        QStringList cells;
        // The loop goes to the last column of the whole sheet, so a shorter row ends in empty
        // cells. The footer with its one field therefore reads END followed by a bar.
        for (int col = 0; col <= data.lastCol(); ++col)
            cells << data.value(row, col).toText();
        rows << cells.join(QLatin1Char('|'));
    }
    for (int row = 0; row <= data.lastRow(); ++row) {
        for (int col = 0; col <= data.lastCol(); ++col) {
            // Filled cells must be text, account numbers included. A numeric cell would lose
            // leading zeros and could show a long number rounded.
            if (!data.value(row, col).isEmpty()) {
                EXPECT_EQ(data.value(row, col).type, sheet::CellValue::Type::Text) << row << "," << col;
            }
        }
    }
    EXPECT_EQ(rows, (QStringList{"PAYROLL|HEADER", "EMPLOYEE 001|123450001", "EMPLOYEE 002|123450002", "END|"}));
}

// The run's workbook, looked at when it is saved: nothing may stand under
// the file name before the workbook does.
class WatchedWorkbook : public BankWorkbookOutput {
public:
    using BankWorkbookOutput::BankWorkbookOutput;
    void save() override
    {
        // The save is counted before it can fail, so a failed attempt counts as well. The look at
        // the path must come before the base class saves, because that call creates the file.
        ++saves;
        pathTakenBeforeSave = QFileInfo::exists(fileName());
        if (failSave)
            throw Error(QStringLiteral("The workbook could not be written."));
        BankWorkbookOutput::save();
    }
    // To be set before the run starts. The error is thrown in place of the real save, so the
    // workbook itself writes nothing in that case.
    bool failSave = false;
    bool pathTakenBeforeSave = false;
    int saves = 0;
};

class WatchedSheetSteps : public BankRunSteps {
public:
    explicit WatchedSheetSteps(ui::Prompt& prompt) : sheet(prompt) {}
    void payrollCheck(const BankExportParams&, int) override {}
    void audit(const QString&) override {}
    QString writeXml(const BankExportParams&, const QString&) override { return {}; }
    QString writeMt100(const BankExportParams&) override { return {}; }
    // The run sees only the base type, and its call to save arrives in the watching override.
    BankSpreadsheet* spreadsheet() override { return &sheet; }
    void afterFile(const BankExportParams&, const QStringList&) override {}
    void showAndList(const BankExportParams&, const QStringList&) override {}
    void printErrorLog(const QStringList&) override {}
    WatchedWorkbook sheet;
};

// The spreadsheet formats through the run with their built-in templates: the
// file under the name is the workbook alone, never text lines first, and
// HLBANK's value date is the payment date as the bank writes it.
TEST_P(BankListingTest, SpreadsheetFormatsWriteOnlyTheWorkbook)
{
    struct Case {
        const char* format;
        const char* file;
        const char* magic;   // the first bytes of a workbook of that kind
    };
    const Case cases[] = {
        {"HLBANK", "HLBANK.xlsx", "PK"},
        {"CITI_G3", "CITI.xls", "\xD0\xCF\x11\xE0"},
    };
    // The bank code of the two payees gets a BIC, which the CITI_G3 workbook is expected to show
    // in its first column.
    addBic(QStringLiteral("7171"), QStringLiteral("DBSSSGSGXXX"));
    addPaid(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QString code = QString::fromLatin1(c.format);
        const BankCatalogueTemplate* t = FindBankCatalogueTemplate(code);
        // The template is dereferenced below, so an unknown format must end the test here.
        ASSERT_NE(t, nullptr);
        addTemplate(code);
        // The built-in fields are copied into the database one by one, so the run works from the
        // format's real layout and not from a shortened one made for the test.
        for (const BankCatalogueField& f : BankCatalogueFields(*t))
            addField(code, QString::fromUtf8(f.fieldType), QString::fromUtf8(f.formulaCode), f.colFrom, f.colTo,
                     QString::fromUtf8(f.value), QString::fromUtf8(f.format), QString::fromUtf8(f.delimiter),
                     QString::fromUtf8(f.trimFunction), QString::fromUtf8(f.desc));
        // A folder for each format, so that the directory listings below show the files of this
        // format's runs and nothing else.
        const QDir folder(dir_.filePath(code));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        BankExportParams p = params(code);
        p.fileName = folder.filePath(QString::fromLatin1(c.file));
        p.valueDate = QDate(2026, 12, 28);
        p.particulars = QStringLiteral("DEC SALARY");

        // The failing run comes first because the folder must be empty after it, which a workbook
        // from an earlier good run would prevent. The good run then also shows that a failed one
        // does not stand in the way of the next.
        for (const bool fail : {true, false}) {
            SCOPED_TRACE(fail ? "save fails" : "save succeeds");
            ui::CountingProgress progress;
            WatchedSheetSteps steps(prompt_);
            steps.sheet.failSave = fail;
            BankRunResult r;
            if (fail)
                EXPECT_THROW(BankExportRun(db(), p, prompt_, progress, &steps).run(), Error);
            else
                r = BankExportRun(db(), p, prompt_, progress, &steps).run();
            // One attempt in either case: a failed save is not tried again.
            EXPECT_EQ(steps.sheet.saves, 1);
            EXPECT_FALSE(steps.sheet.pathTakenBeforeSave);
            if (fail) {
                // Nothing of the run is left in the folder.
                EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden).isEmpty()) << folder.entryList().join(u' ').toStdString();
                continue;
            }
            ASSERT_TRUE(r.written);
            EXPECT_EQ(r.files, QStringList{p.fileName});
            // Hidden files are included, so a temporary file left beside the workbook would be
            // noticed too.
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.file)});
            // An xlsx file is a zip package and starts with PK, an xls file starts with the
            // compound file signature. Text lines written first would push these bytes away from
            // the start.
            EXPECT_TRUE(readFile(p.fileName).startsWith(QByteArray(c.magic))) << readFile(p.fileName).left(16).toHex().toStdString();
            const sheet::Workbook book = sheet::read(p.fileName);
            ASSERT_EQ(book.sheets().size(), 1);
            const sheet::Sheet& data = book.sheets().first();
            EXPECT_EQ(data.name(), QStringLiteral("Data"));
            // Rows are counted from 0 here: row 0 has the captions, rows 1 and 2 the two payees.
            ASSERT_EQ(data.lastRow(), 2);   // the captions and one row a payee
            EXPECT_EQ(data.value(1, 0).toText(), code == QLatin1String("HLBANK") ? QStringLiteral("FT") : QStringLiteral("DBSSSGSGXXX"));
            if (code == QLatin1String("HLBANK")) {
                // Cell names count from 1, so K1 is in the caption row and K2 and K3 belong to the
                // payees. Both must carry the value date of 28 December 2026.
                EXPECT_EQ(data.value(QStringLiteral("K1")).toText(), QStringLiteral("Value Date (DD/MM/YYYY)"));
                EXPECT_EQ(data.value(QStringLiteral("K2")).toText(), QStringLiteral("28/12/2026"));
                EXPECT_EQ(data.value(QStringLiteral("K3")).toText(), QStringLiteral("28/12/2026"));
            }
        }
    }
}

TEST(BankWorkbookColumns, ColumnLettersRunOnPastZ)
{
    ui::ScriptedPrompt prompt;
    BankWorkbookOutput out(prompt);
    QTemporaryDir dir;
    out.open(BankFormats::builtIn().of(QStringLiteral("CITI_G3")), dir.filePath(QStringLiteral("CITI.xls")));
    EXPECT_EQ(prompt.texts().size(), 1);
    // The 27 cells fill A to Z with 0 to 25 and AA with 26, so the next free column is AB.
    // Twenty-six cells would not yet write past Z.
    for (int i = 0; i < 27; ++i)
        out.writeCell(QString::number(i));
    EXPECT_EQ(out.currentColumn(), QStringLiteral("AB"));
    // A new row goes back to column A. The row number counts from 1, so the second row is 2.
    out.newRow();
    EXPECT_EQ(out.currentColumn(), QStringLiteral("A"));
    EXPECT_EQ(out.currentRow(), 2);
    out.writeCell(QStringLiteral("x"));
    // The file is read back from disk below, so the workbook has to be saved first.
    out.save();
    const sheet::Workbook book = sheet::readXls(dir.filePath(QStringLiteral("CITI.xls")));
    EXPECT_EQ(book.sheets().first().value(QStringLiteral("AA1")).toText(), QStringLiteral("26"));
    EXPECT_EQ(book.sheets().first().value(QStringLiteral("A2")).toText(), QStringLiteral("x"));
}

// An account the format cannot take stops the run naming the employee whose
// row it is, not the last employee of the payment list.
TEST_P(BankListingTest, AnAccountThatStopsTheRunNamesItsOwnEmployee)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (BANK_ERROR_LOG) VALUES ('N')"));
    addTemplate(QStringLiteral("TESTBR"));
    addField(QStringLiteral("TESTBR"), QStringLiteral("D10"), QStringLiteral("BR_AC"), 1, 13);
    // OCBC's accounts go into the file behind their branch: E001 has none.
    // The list runs by bank, E001's first.
    addEmployee(QStringLiteral("E001"), QStringLiteral("FIRST"));
    addAccount(QStringLiteral("E001"), QStringLiteral("7339"), QString(), QStringLiteral("5012345678"), true);
    addPay(QStringLiteral("E001"), QStringLiteral("100.00"));
    // These two have accounts the format accepts, and bank 7375 puts them behind E001 in the list.
    // If the message took its employee from the end of the list it would name E003.
    for (const char* emp : {"E002", "E003"}) {
        addEmployee(QLatin1String(emp), QStringLiteral("LATER"));
        addAccount(QLatin1String(emp), QStringLiteral("7375"), QString(), QStringLiteral("3201234567"), true);
        addPay(QLatin1String(emp), QStringLiteral("100.00"));
    }
    ui::CountingProgress progress;
    RecordingSteps steps;
    // The exact message is checked, so the error is caught here and not merely expected.
    try {
        BankExportRun(db(), params(QStringLiteral("TESTBR")), prompt_, progress, &steps).run();
        // Without this line a run that ends normally would skip the catch block and the test would
        // pass.
        ADD_FAILURE() << "the run wrote a file";
    } catch (const Error& e) {
        // The branch is empty, which leaves two blanks between "or" and "was" in the expected
        // text.
        EXPECT_EQ(e.message(), QStringLiteral("5012345678 or  was blank. Company ACC#0720123456\n"
                                              " Employee # E001 invalid account Error in detail section!"));
    }
}

// The TEST_P cases above need this instantiation to run at all. The two plain TEST cases do not
// depend on it.
VELTO_DB_TEST_SUITE(BankListingTest);

} // namespace
} // namespace velto::test
