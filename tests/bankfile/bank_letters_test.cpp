// The bank listings in the banks' own wording, the cover letters and the
// error log report: their page models (texts, values, totals) on both
// engines.
#include "bank_fixture.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/bank_letters.h"
#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/report/layout.h"

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// Tests the reports as data: each is laid out into a document, and textsOf(name) gives the texts
// printed under one field name, in order. A repeated field gives one entry per row, so the lists
// check count and order as well as wording.
class BankLettersTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        // The listings that are filled before printing, Mizuho and KPP, keep their rows in this
        // table, which the base fixture's SetUp is not relied on to create.
        createTables({"BANKLIST"});
        addCompany();
        // Has to come after addCompany(), since an UPDATE changes nothing while the row is
        // missing.
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET CTEL_NO = '62345678'"));
    }
    // E001 100.00 into 7171/081 1234567, E002 250.50 into 7339/501 9876543.
    void addTwo()
    {
        addEmployee(QStringLiteral("E001"), QStringLiteral("ALPHA TAN"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("1234567"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("100.00"));
        addEmployee(QStringLiteral("E002"), QStringLiteral("BRAVO LIM"));
        addAccount(QStringLiteral("E002"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("9876543"), true);
        addPay(QStringLiteral("E002"), QStringLiteral("250.50"));
    }
    // Gives a newly opened source over the salary rows, with the record filter switched off before
    // opening. The reference is good until the next call, which replaces the object, so two
    // sources cannot be held side by side.
    PaymentSource& source(const BankExportParams& p)
    {
        src_ = std::make_unique<PaymentSource>(db(), p);
        src_->setRecordFilter(false);
        src_->openSalarySource();
        return *src_;
    }
    // Reads the row again at each call, so a test that has changed the company's data sees the
    // change.
    CompanyParams company() { return LoadCompanyParams(db(), QStringLiteral("2026")); }
    // Owns the source, so that it outlives the expression that asked for it and is still there
    // while the report reads it.
    std::unique_ptr<PaymentSource> src_;
};

// Covers the three format codes of one listing: how the hash is worked out, what differs in the
// printed particulars, and how a branch that cannot be used in the hash ends the run.
TEST_P(BankLettersTest, MizuhoListingHashAndParticulars)
{
    addTwo();
    // Both codes fill the listing from the same two payments. The second pass must again count 2
    // records and print two branches, so rows left by the first pass may not be added to it.
    for (const char* code : {"MIZUHO", "MIZ"}) {
        BankExportParams p = params(QString::fromLatin1(code));
        p.batchId = QStringLiteral("DEC PAY");
        p.senderReference = QStringLiteral("REF77");
        // The last argument is a hash text from a bank file run. Empty, it leaves the hash to be
        // worked out from the rows.
        const MizuhoListing m = FillMizuhoListing(db(), p, source(p), QString());
        EXPECT_EQ(m.recordCount, 2);
        EXPECT_EQ(m.total, Money::parseOrThrow(QStringLiteral("350.50")));
        // 100.00 x (7171 + 81 + 1 + 7) + 250.50 x (7339 + 501 + 9 + 3).
        EXPECT_EQ(m.hashTotal, Money::parseOrThrow(QStringLiteral("2692926.00")));
        const report::Document doc = report::layout(MizuhoListingReport(db(), p, company(), m));
        EXPECT_EQ(doc.textsOf(QStringLiteral("records")), QStringList{QStringLiteral("2")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("total")), QStringList{QStringLiteral("350.50")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("2692926.00")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("grandTotal")), QStringList{QStringLiteral("350.50")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("bankBranch")), (QStringList{"7171/081", "7339/501"}));
        EXPECT_EQ(doc.textsOf(QStringLiteral("customerCode")), QStringList{QStringLiteral("0720123456")});
        EXPECT_EQ(doc.textsOf(QStringLiteral("valueDate")), QStringList{QStringLiteral("28/12/2026")});
        const bool plain = QLatin1String(code) == QLatin1String("MIZUHO");
        // MIZUHO prints the fixed word SALARY and no reference, while MIZ prints the batch id and
        // the sender reference that were entered. value(0) gives an empty string for an empty
        // list, so a reference field that was not printed at all also passes for MIZUHO.
        EXPECT_EQ(doc.textsOf(QStringLiteral("particulars")).value(0), plain ? QStringLiteral("SALARY") : QStringLiteral("DEC PAY"));
        EXPECT_EQ(doc.textsOf(QStringLiteral("reference")).value(0), plain ? QString() : QStringLiteral("REF77"));
    }
    // MIZUHOG3 prints the run's own hash text.
    BankExportParams g3 = params(QStringLiteral("MIZUHOG3"));
    // The text "36" takes the place of the calculation: the same two rows would otherwise give
    // 2692926.00.
    EXPECT_EQ(FillMizuhoListing(db(), g3, source(g3), QStringLiteral("36")).hashTotal, Money::fromUnits(36));
    // A branch that is not a number ends the listing naming the employee.
    db::Query::run(db(), QStringLiteral("UPDATE EMP_BNK SET BANK_BRANCH = 'X1' WHERE EMP_CODE = 'E002'"));
    BankExportParams p = params(QStringLiteral("MIZ"));
    try {
        FillMizuhoListing(db(), p, source(p), QString());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("EMPLOYEE CODE E002 "))) << e.message().toStdString();
    }
}

// Feeds the same values to two forms that lay them out differently: the Chase sheet prints whole
// texts, the DBS letter splits several of them into boxes of one character.
TEST_P(BankLettersTest, ChaseCoverSheetAndDbsLetterBoxes)
{
    BankExportParams p = params(QStringLiteral("CHS"));
    // Day, month and year all differ, and the two dates differ from each other, so a swapped order
    // or the wrong date would show in the results below.
    p.valueDate = QDate(2024, 3, 5);
    p.transferDate = QDate(2024, 3, 1);
    p.companyId = QStringLiteral("OWN42");
    p.senderReference = QStringLiteral("AB");
    // In order: the record count, the hash total, the company name and the total amount. The
    // amounts are given without their trailing decimals to show that the forms supply them.
    BankListingValues v{7, Money::parseOrThrow(QStringLiteral("98765")), QStringLiteral("VELTO DEMO PTE LTD"),
                        Money::parseOrThrow(QStringLiteral("12345.6")), QString()};
    const report::Document chase = report::layout(ChaseCoverSheet(p, company(), v, CompanyBankAddress(db(), company())));
    // A bank without a row of its own leaves its address to be written in.
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankAddress1")), QStringList{QStringLiteral("________________________________")});
    // Month, day, year with two digits each: 5 March 2024 is 030524. The DBS letter writes the
    // same date with the day first and the full year.
    EXPECT_EQ(chase.textsOf(QStringLiteral("valueDate")), QStringList{QStringLiteral("030524")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("ownerId")), QStringList{QStringLiteral("OWN42")});
    // The count is filled with zeros to seven digits here, against the six boxes of the DBS
    // letter.
    EXPECT_EQ(chase.textsOf(QStringLiteral("creditNumber")), QStringList{QStringLiteral("0000007")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("creditAmount")), QStringList{QStringLiteral("12,345.60")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("98765")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankCode")), QStringList{QStringLiteral("7171")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("debitAccount")), QStringList{QStringLiteral("0720123456")});

    p.formatCode = QStringLiteral("DBS");
    // The amount is an argument of its own: the letter shows 4,321.05 and not the 12,345.60 held
    // in the values. The last argument is the contact's name and telephone number.
    const report::Document letter = report::layout(
        DbsAuthorisationLetter(p, company(), v, Money::parseOrThrow(QStringLiteral("4321.05")), {"MARY LEE", "61112222"}));
    // One text per box, so the count of 7 comes back as five zeros and a 7.
    EXPECT_EQ(letter.textsOf(QStringLiteral("transactions")), (QStringList{"0", "0", "0", "0", "0", "7"}));
    // The sender reference AB sits at the right end of five boxes, with blanks, not zeros, in
    // front.
    EXPECT_EQ(letter.textsOf(QStringLiteral("companyCode")), (QStringList{" ", " ", " ", "A", "B"}));
    EXPECT_EQ(letter.textsOf(QStringLiteral("batchNo")), (QStringList{"O", "W", "N", "4", "2"}));
    // The boxes are joined again to compare the date as one text, day first: the submission date
    // is 1 March 2024 and the value date 5 March 2024.
    EXPECT_EQ(letter.textsOf(QStringLiteral("submissionDate")).join(QString()), QStringLiteral("01032024"));
    EXPECT_EQ(letter.textsOf(QStringLiteral("valueDate")).join(QString()), QStringLiteral("05032024"));
    // The same hash that the Chase sheet prints as 98765 has two decimals here.
    EXPECT_EQ(letter.textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("98765.00")});
    EXPECT_EQ(letter.textsOf(QStringLiteral("amount")), QStringList{QStringLiteral("4,321.05")});
    EXPECT_EQ(letter.textsOf(QStringLiteral("accountNo")), QStringList{QStringLiteral("0720123456")});
    EXPECT_EQ(letter.textsOf(QStringLiteral("contactName")), QStringList{QStringLiteral("MARY LEE")});
    EXPECT_EQ(letter.textsOf(QStringLiteral("contactNo")), QStringList{QStringLiteral("61112222")});
    EXPECT_EQ(letter.textsOf(QStringLiteral("organisation")), QStringList{QStringLiteral("VELTO DEMO PTE LTD")});
}

// A company code chosen at logon: the letters read that company's row and
// the Chase sheet the address of that company's bank from the bank's row.
TEST_P(BankLettersTest, ChosenCompanyCodeAndItsBankAddress)
{
    createTables({"PAYPARA2"});
    // Two rows share the code C2 and differ in TYPE. The COM row must be the one taken; reading by
    // the code alone could give SALES SECTION and its bank 9999.
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA2 ([TYPE], CODE, COMPANY, CBANK_CODE, CBANK_BRANCH, CBANK_ACCOUNT_NO) "
                                        "VALUES ('SEC', 'C2', 'SALES SECTION', '9999', '001', '1'), "
                                        "('COM', 'C2', 'SECOND CO PTE LTD', '7339', '502', '5550001112')"));
    // Two branches of one bank with different addresses, so a lookup by bank id alone could print
    // the Chulia Street address. The company's branch is 502, and the sheet must show the Tampines
    // one.
    db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME, BK_ADDR1, BK_ADDR2, BK_ADDR3) VALUES "
                                        "('7339', '501', 'OCBC', '65 Chulia Street', 'OCBC Centre', 'Singapore 049513'), "
                                        "('7339', '502', 'OCBC TAMPINES', '1 Tampines Central 5', '#01-01 CPF Building', "
                                        "'Singapore 529508')"));
    BankExportParams p = params(QStringLiteral("CHS"));
    p.companyCode = QStringLiteral("C2");
    const CompanyParams co = LoadRunCompanyParams(db(), p);
    ASSERT_TRUE(co.found);
    EXPECT_EQ(co.get("COMPANY"), QStringLiteral("SECOND CO PTE LTD"));
    // The date format stays the year's.
    EXPECT_EQ(co.dateFormat, company().dateFormat);
    BankListingValues v{1, Money(), co.get("COMPANY"), Money::fromUnits(100), QString()};
    const report::Document chase = report::layout(ChaseCoverSheet(p, co, v, CompanyBankAddress(db(), co)));
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankAddress1")), QStringList{QStringLiteral("1 Tampines Central 5")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankAddress2")), QStringList{QStringLiteral("#01-01 CPF Building")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankAddress3")), QStringList{QStringLiteral("Singapore 529508")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankCode")), QStringList{QStringLiteral("7339")});
    EXPECT_EQ(chase.textsOf(QStringLiteral("bankBranch")), QStringList{QStringLiteral("502")});
    // The account to debit comes from the chosen company's row as well, so money is not shown as
    // drawn on the account of the year's row.
    EXPECT_EQ(chase.textsOf(QStringLiteral("debitAccount")), QStringList{QStringLiteral("5550001112")});
    const report::Document dbs = report::layout(DbsAuthorisationLetter(p, co, v, Money::fromUnits(100), {}));
    EXPECT_EQ(dbs.textsOf(QStringLiteral("accountNo")), QStringList{QStringLiteral("5550001112")});
    EXPECT_EQ(dbs.textsOf(QStringLiteral("organisation")), QStringList{QStringLiteral("SECOND CO PTE LTD")});

    // Without a code the year's row, and so with a code that has no row of
    // its own (the logon's choice of the company's own code).
    p.companyCode.clear();
    EXPECT_EQ(LoadRunCompanyParams(db(), p).get("CBANK_ACCOUNT_NO"), QStringLiteral("0720123456"));
    // The two messages differ by one blank before the exclamation mark: it is there without a
    // company code and absent with one. Both texts are compared in full, so they may not be merged
    // into one.
    EXPECT_EQ(MissingCompanyRowMessage(p.companyCode), QStringLiteral("DATABASE YEAR NOT DEFINED !"));
    p.companyCode = QStringLiteral("C9");
    const CompanyParams own = LoadRunCompanyParams(db(), p);
    // An unknown code is no error: found is true and the values are those of the year's row, with
    // its own name and account.
    EXPECT_TRUE(own.found);
    EXPECT_EQ(own.get("COMPANY"), QStringLiteral("VELTO DEMO PTE LTD"));
    EXPECT_EQ(own.get("CBANK_ACCOUNT_NO"), QStringLiteral("0720123456"));
    EXPECT_EQ(MissingCompanyRowMessage(p.companyCode), QStringLiteral("DATABASE YEAR NOT DEFINED!"));
}

// Fills the listing from lines of the finished file and not from the payments, cutting each value
// out by its columns. The lines are built from pieces of fixed width, so each piece must keep its
// length or all later columns move.
TEST_P(BankLettersTest, KppCreditRecordsFromTheFileLines)
{
    // 1-4 bank, 5-7 branch, 8-18 account, 19-38 name, 41-51 amount,
    // 52-55 originator bank, 56-58 branch, 59-69 account, 70-89 name.
    const QString credit = QStringLiteral("7171") + QStringLiteral("081") + QStringLiteral("00012345678")
        + QStringLiteral("ALPHA TAN           ") + QStringLiteral("22") + QStringLiteral("00001234567")
        + QStringLiteral("7339") + QStringLiteral("501") + QStringLiteral("00099999999") + QStringLiteral("VELTO DEMO PTE LTD  ");
    // MidText counts from 1, as the column list above does. The check proves that the amount
    // really starts at column 41 before the listing is tested with this line.
    ASSERT_EQ(MidText(credit, 41, 11), QStringLiteral("00001234567"));
    // Trailer: 18-30 credit cents, 38-44 count, 45-57 hash.
    const QString trailer = QStringLiteral("UTL") + QString(14, QLatin1Char(' ')) + QStringLiteral("0000001234567")
        + QString(7, QLatin1Char(' ')) + QStringLiteral("0000001") + QStringLiteral("0000000987654");
    ASSERT_EQ(MidText(trailer, 45, 13), QStringLiteral("0000000987654"));
    BankExportParams p = params(QStringLiteral("KPP"));
    p.batchId = QStringLiteral("SALARY");
    p.senderReference = QStringLiteral("R1");
    // A header, a credit and a trailer go in. The header adds nothing to the listing, the credit
    // becomes its one row, and the three totals are those written in the trailer.
    const KppTotals t = FillKppListing(db(), p.userId, {QStringLiteral("HDR header line"), credit, trailer});
    EXPECT_EQ(t.creditCents, 1234567);
    EXPECT_EQ(t.recordCount, 1);
    EXPECT_EQ(t.hashTotal, 987654);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT REC FROM BANKLIST WHERE USERID = 'ADMIN'")).asString(),
              QStringLiteral("1"));
    const report::Document doc = report::layout(KppListingReport(db(), p, t));
    // The file holds cents without a point, so 00001234567 is printed as 12,345.67.
    EXPECT_EQ(doc.textsOf(QStringLiteral("amount")), QStringList{QStringLiteral("12,345.67")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("account")), QStringList{QStringLiteral("00012345678")});
    // The name keeps the blanks that fill its 20 columns; the listing does not trim it.
    EXPECT_EQ(doc.textsOf(QStringLiteral("name")), QStringList{QStringLiteral("ALPHA TAN           ")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("origBank")), QStringList{QStringLiteral("7339")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("particulars")), QStringList{QStringLiteral("SALARY")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("records")), QStringList{QStringLiteral("Total Credit Records=1")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("creditTotal")), QStringList{QStringLiteral("Credit Total =12,345.67")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("HASH TOTAL =987654")});

    QString bad = credit;
    // QString positions count from 0, so position 40 is column 41, the first digit of the amount.
    // Two characters replace two, which keeps every later column in place and leaves the amount as
    // the sole fault.
    bad.replace(40, 2, QStringLiteral("X0"));
    // EXPECT_THROW checks the type of the error but not its text. The inner catch compares the
    // message and then throws again; without that second throw the macro would see no error and
    // fail.
    EXPECT_THROW(
        {
            try {
                FillKppListing(db(), p.userId, {bad});
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Conversion error in amount field !"));
                throw;
            }
        },
        Error);
    QString badHash = trailer;
    // Position 50 is column 51, inside the hash of columns 45 to 57, so the credit total and the
    // count before it stay readable and the hash message is the one to appear.
    badHash.replace(50, 1, QStringLiteral("Z"));
    try {
        FillKppListing(db(), p.userId, {badHash});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Hash total Error!"));
    }
}

// One report function gives two pages. With the last argument false it is a list with an employee
// total; with true it is a control report with amount, count and period. Each page must leave out
// the other's fields, which the isEmpty() checks hold.
TEST_P(BankLettersTest, OcbcListOrControlReport)
{
    addTwo();
    BankExportParams p = params(QStringLiteral("OCBC3"));
    p.batchId = QStringLiteral("B01");
    p.companyId = QStringLiteral("SALARY");
    // The money values are left at zero on purpose for these checks: the 350.50 expected below can
    // come from the payment rows alone.
    const BankListingValues v{2, Money(), QStringLiteral("VELTO DEMO PTE LTD"), Money(), QString()};
    const report::Document list = report::layout(OcbcListingReport(p, company(), v, source(p), false));
    EXPECT_EQ(list.textsOf(QStringLiteral("title")), QStringList{QStringLiteral("OBGDATA")});
    // Bank, branch and account of the paying company joined by hyphens, not those of an employee.
    EXPECT_EQ(list.textsOf(QStringLiteral("account")), QStringList{QStringLiteral("7171-081-0720123456")});
    EXPECT_EQ(list.textsOf(QStringLiteral("submissionDate")), QStringList{QStringLiteral("24/12/2026")});
    EXPECT_EQ(list.textsOf(QStringLiteral("valueDate")), QStringList{QStringLiteral("28/12/2026")});
    EXPECT_EQ(list.textsOf(QStringLiteral("amount")), (QStringList{"100.00", "250.50"}));
    EXPECT_EQ(list.textsOf(QStringLiteral("trCode")), (QStringList{"22", "22"}));
    EXPECT_EQ(list.textsOf(QStringLiteral("particulars")), (QStringList{"SALARY", "SALARY"}));
    EXPECT_EQ(list.textsOf(QStringLiteral("employeeTotal")), QStringList{QStringLiteral("Employee Total : 2")});
    EXPECT_EQ(list.textsOf(QStringLiteral("grandTotal")), QStringList{QStringLiteral("350.50")});
    EXPECT_TRUE(list.textsOf(QStringLiteral("controlAmount")).isEmpty());

    p.formatCode = QStringLiteral("OCBC");
    // source(p) is called again, so the second report reads rows opened anew under the changed
    // format code instead of going on from where the list stopped.
    const report::Document control = report::layout(OcbcListingReport(p, company(), v, source(p), true));
    EXPECT_EQ(control.textsOf(QStringLiteral("title")), QStringList{QStringLiteral("EASI-PAY        ORIGINAL ")});
    EXPECT_EQ(control.textsOf(QStringLiteral("controlAmount")), QStringList{QStringLiteral("$350.50")});
    // The count is printed with two decimals, like an amount, so two payments read 2.00.
    EXPECT_EQ(control.textsOf(QStringLiteral("controlCount")), QStringList{QStringLiteral("2.00")});
    EXPECT_EQ(control.textsOf(QStringLiteral("controlPeriod")), QStringList{QStringLiteral("2nd half/whole of DEC-2026")});
    EXPECT_TRUE(control.textsOf(QStringLiteral("employeeTotal")).isEmpty());
}

// Checks four banks' papers with one set of values. The total in v is 1234.50 while the payment
// rows add up to 350.50, so the expected amount shows which of the two each report uses.
TEST_P(BankLettersTest, UobLettersHsbcSanwaAndGiroSummary)
{
    addTwo();
    BankExportParams p = params(QStringLiteral("UOBYR2K"));
    const BankListingValues v{2, Money::parseOrThrow(QStringLiteral("1234567")), QStringLiteral("VELTO DEMO PTE LTD"),
                              Money::parseOrThrow(QStringLiteral("1234.5")), QString()};
    UobLetterEntries e;
    e.attention = QStringLiteral("MR KOH");
    e.disks = QStringLiteral("2");
    e.contactName = QStringLiteral("MARY");
    e.contactNo = QStringLiteral("62345678");
    // The date of printing is handed in, which keeps the letters the same on whatever day the test
    // runs.
    const QDate today(2026, 12, 20);
    const report::Document one = report::layout(UobCoverLetter(1, e, p, company(), v, today, false));
    EXPECT_EQ(one.textsOf(QStringLiteral("date")), QStringList{QStringLiteral("Date : 20/12/2026")});
    EXPECT_EQ(one.textsOf(QStringLiteral("label")), QStringList{QStringLiteral("IBGINTAP")});
    EXPECT_EQ(one.textsOf(QStringLiteral("attention")), QStringList{QStringLiteral("MR KOH")});
    EXPECT_EQ(one.textsOf(QStringLiteral("accountNo")), QStringList{QStringLiteral("0720123456")});
    EXPECT_EQ(one.textsOf(QStringLiteral("accountName")), QStringList{QStringLiteral("VELTO DEMO PTE LTD")});
    // The number of disks entered is printed as the duplicates; the originals stay at 1.
    EXPECT_EQ(one.textsOf(QStringLiteral("originals")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(one.textsOf(QStringLiteral("duplicates")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(one.textsOf(QStringLiteral("totalAmount")), QStringList{QStringLiteral("1,234.50")});
    EXPECT_EQ(one.textsOf(QStringLiteral("records")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(one.textsOf(QStringLiteral("hash")), QStringList{QStringLiteral("1234567")});
    EXPECT_EQ(one.textsOf(QStringLiteral("signature")).size(), 1);
    // This wording is looked for in the text of the whole page, since the last argument of the
    // letter, the collection choice, changes the fixed text and not a named field.
    EXPECT_FALSE(one.pages[0].contains(QStringLiteral("Total Amount of Collections")));
    // Stays set for letter 3 as well. The number of signature fields goes from one to two with it.
    e.secondSignature = true;
    const report::Document collection = report::layout(UobCoverLetter(1, e, p, company(), v, today, true));
    EXPECT_TRUE(collection.pages[0].contains(QStringLiteral("Total Amount of Collections")));
    EXPECT_TRUE(collection.pages[0].contains(QStringLiteral("No. of Duplicate Diskette/CDs")));
    EXPECT_EQ(collection.textsOf(QStringLiteral("signature")).size(), 2);
    // Letter 3 is asked for as a collection too, but has no collection wording; it also prints no
    // hash total and has a label of its own.
    const report::Document three = report::layout(UobCoverLetter(3, e, p, company(), v, today, true));
    EXPECT_EQ(three.textsOf(QStringLiteral("label")), QStringList{QStringLiteral("G3INTAP")});
    EXPECT_TRUE(three.textsOf(QStringLiteral("hash")).isEmpty());
    EXPECT_FALSE(three.pages[0].contains(QStringLiteral("Total Amount of Collections")));

    p.formatCode = QStringLiteral("HKB");
    // Takes both its count and its amount from v, so it needs no payment source and shows
    // $1,234.50.
    const report::Document hsbc = report::layout(HsbcControlReport(p, company(), v, QStringLiteral("2026")));
    EXPECT_EQ(hsbc.textsOf(QStringLiteral("period")), QStringList{QStringLiteral("December-2026")});
    EXPECT_EQ(hsbc.textsOf(QStringLiteral("valueDate")), QStringList{QStringLiteral("28/12/2026")});
    EXPECT_EQ(hsbc.textsOf(QStringLiteral("controlCount")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(hsbc.textsOf(QStringLiteral("controlAmount")), QStringList{QStringLiteral("$1,234.50")});

    p.formatCode = QStringLiteral("POZ");
    // Lists the payments row by row, numbered from 1, and totals what it has read: 350.50, not the
    // 1234.50 of v. The debit line repeats that total with the value date.
    const report::Document sanwa = report::layout(SanwaListingReport(p, company(), v, source(p)));
    EXPECT_EQ(sanwa.textsOf(QStringLiteral("month")), QStringList{QStringLiteral("Salary Credit for the month December 2026")});
    EXPECT_EQ(sanwa.textsOf(QStringLiteral("no")), (QStringList{"1", "2"}));
    EXPECT_EQ(sanwa.textsOf(QStringLiteral("grandTotal")), QStringList{QStringLiteral("350.50")});
    EXPECT_EQ(sanwa.textsOf(QStringLiteral("debit")), QStringList{QStringLiteral("S$ 350.50 PLUS CHARGES ON 28/12/2026")});

    p.formatCode = QStringLiteral("BTMU");
    // This one also adds up the rows. Both payments fall into one line of the summary, so its
    // amount and count equal the grand amount and grand count.
    const report::Document giro = report::layout(GiroSummaryReport(p, v, source(p), today));
    EXPECT_EQ(giro.textsOf(QStringLiteral("month")), QStringList{QStringLiteral("202612")});
    EXPECT_EQ(giro.textsOf(QStringLiteral("printedOn")), QStringList{QStringLiteral("20/12/2026")});
    EXPECT_EQ(giro.textsOf(QStringLiteral("amount")), QStringList{QStringLiteral("350.50")});
    EXPECT_EQ(giro.textsOf(QStringLiteral("grandAmount")), QStringList{QStringLiteral("350.50")});
    EXPECT_EQ(giro.textsOf(QStringLiteral("count")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(giro.textsOf(QStringLiteral("grandCount")), QStringList{QStringLiteral("2")});
}

// The messages are handed over as a list and no table is read, so the page depends on the given
// texts alone. They are printed one to a row in the order given.
TEST_P(BankLettersTest, ErrorCheckingListing)
{
    const report::Document doc = report::layout(
        ErrorCheckingListingReport({QStringLiteral("Employee# E001 CheckSum Validation failed."), QStringLiteral("second")}));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(doc.page.marginLeft, 6.35);
    EXPECT_DOUBLE_EQ(doc.previewZoom, 1.0);
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")), QStringList{QStringLiteral("ERROR CHECKING LISTING")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("msg")),
              (QStringList{"Employee# E001 CheckSum Validation failed.", "second"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("page")), QStringList{QStringLiteral("1")});
    // Looks for the column heading as page text. The messages of this test do not contain MSG in
    // capitals, so a match cannot come from them.
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("MSG")));
}

// Registers the suite under its fixture's name, so that the TEST_P bodies above get the parameters
// they are run with.
VELTO_DB_TEST_SUITE(BankLettersTest);

} // namespace
} // namespace velto::test
