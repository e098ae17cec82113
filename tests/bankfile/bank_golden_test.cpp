// Whole files of a fixture run, byte for byte, built from the formats'
// layouts: four payment rows (one employee split 60/40 over two banks).
#include "bank_fixture.h"

#include "bankfile/bank_run.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QFile>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// Pads on the right with blanks to the column width and, because of the last argument, cuts longer
// text. An expected field therefore has its exact width whatever the text: R("E2E-ID", 35) is 6
// characters and 29 blanks.
QByteArray R(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ', true);
}
// Zero-fills on the left, for amounts given in cents: Z("90030", 11) is "00000090030". The
// truncating flag keeps the leading characters of text that is too long, so a width set too small
// drops the last digits instead of failing here.
QByteArray Z(const char* digits, int width)
{
    return QByteArray(digits).rightJustified(width, '0', true);
}
QByteArray B(int width)
{
    return QByteArray(width, ' ');
}
// A QByteArray and not a plain literal, so that an expression such as "HDR" + CRLF compiles: two
// bare string literals cannot be added.
const QByteArray CRLF("\r\n");

// Holds the one set of payments that the goldens share. The expected files list the details by
// bank and then by employee: E001 and E003 at 7171, then E002 and E003 at 7339. A change to a
// name, account or amount here moves bytes in most of the expected texts below, and the hash
// totals with them.
class BankGoldenTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        addCompany();
        // Formats that print a BIC take it from these two rows: accounts at 7171 show DBSSSGSGXXX
        // and accounts at 7339 show OCBCSGSGXXX. The company's own bank shows the first one too.
        addBic(QStringLiteral("7171"), QStringLiteral("DBSSSGSGXXX"));
        addBic(QStringLiteral("7339"), QStringLiteral("OCBCSGSGXXX"));
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("1000.00"));
        addEmployee(QStringLiteral("E002"), QStringLiteral("LIM MEI LING"));
        addAccount(QStringLiteral("E002"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("123456789"), true);
        addPay(QStringLiteral("E002"), QStringLiteral("2345.67"));
        addEmployee(QStringLiteral("E003"), QStringLiteral("SPLIT SIXTY"));
        // The split gives two payment rows from one pay: 60% of 1500.50 is 900.30 and 40% is
        // 600.20. With 1000.00 and 2345.67 the four rows come to 4846.17, the 484617 cents found
        // in the trailers.
        addAccount(QStringLiteral("E003"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("555000111"), true, 60);
        addAccount(QStringLiteral("E003"), QStringLiteral("7339"), QStringLiteral("502"), QStringLiteral("888777"), false, 40);
        addPay(QStringLiteral("E003"), QStringLiteral("1500.50"));
    }

    // Makes a new run for each call, so a test can run several formats or the same one twice.
    // Without a progress object of the caller's, a local one is used; it and the prompt live until
    // run() has returned. An Error from the run passes through to the test.
    BankRunResult runFormat(const BankExportParams& p, ui::Progress* progress = nullptr)
    {
        ui::ScriptedPrompt prompt;
        ui::CountingProgress counting;
        BankExportRun run(db(), p, prompt, progress ? *progress : counting);
        return run.run();
    }
};

// The header, detail and trailer records go to a file each, girohr.txt, girodr.txt and girotr.txt.
// The template's end columns are inclusive: 24 to 34 is an amount of 11 digits.
TEST_P(BankGoldenTest, StdWritesThreeFiles)
{
    const QString c = QStringLiteral("STD");
    addTemplate(c);
    addField(c, "H10", "FIX", 1, 1, "H");
    addField(c, "H11", "YMD1", 2, 9);
    addField(c, "H12", "CO3", 10, 29);
    addField(c, "D10", "FIX", 1, 1, "D");
    addField(c, "D11", "AC#", 2, 11);
    addField(c, "D12", "NAM", 12, 23);
    addField(c, "D13", "PAY", 24, 34);
    addField(c, "F10", "FIX", 1, 1, "T");
    addField(c, "F11", "NRN2", 2, 6);
    addField(c, "F12", "CRD", 7, 18);
    const BankRunResult r = runFormat(params(c));
    ASSERT_TRUE(r.written);
    // One byte for H, eight for the value date and twenty for columns 10 to 29, so the 18
    // characters of the company name are followed by two blanks.
    EXPECT_EQ(readFile(dir_.filePath("girohr.txt")), "H20261228VELTO DEMO PTE LTD  " + CRLF);
    // Accounts are left-aligned in 10 columns and names in 12. LIM MEI LING fills its 12 exactly,
    // which is why the amount follows it with no blank between.
    EXPECT_EQ(readFile(dir_.filePath("girodr.txt")),
              "D0012000123TAN AH KOW  00000100000" + CRLF + "D555000111 SPLIT SIXTY 00000090030" + CRLF
                  + "D123456789 LIM MEI LING00000234567" + CRLF + "D888777    SPLIT SIXTY 00000060020" + CRLF);
    // Reads as T, then 00004 for the count of detail rows in five columns, then 000000484617 for
    // the sum in cents in twelve.
    EXPECT_EQ(readFile(dir_.filePath("girotr.txt")), "T00004000000484617" + CRLF);
    EXPECT_EQ(r.controlTotal.toString(2), QStringLiteral("4846.17"));
}

// This format runs its records together: 3 header bytes, four details of 20 bytes and 3 trailer
// bytes make a file of 86 bytes without a CR or LF. A reader has to find the records by width
// alone.
TEST_P(BankGoldenTest, HkbFileWithoutLineEnds)
{
    const QString c = QStringLiteral("HKB");
    addTemplate(c);
    addField(c, "H10", "FIX", 1, 3, "HDR");
    addField(c, "D10", "AC#", 1, 10);
    addField(c, "D11", "PAY", 11, 20);
    addField(c, "F10", "FIX", 1, 3, "END");
    const BankRunResult r = runFormat(params(c));
    ASSERT_TRUE(r.written);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")),
              "HDR" + R("0012000123", 10) + "0000100000" + R("555000111", 10) + "0000090030" + R("123456789", 10)
                  + "0000234567" + R("888777", 10) + "0000060020" + "END");
    // The work file must not be left beside the finished one.
    EXPECT_FALSE(QFile::exists(dir_.filePath("temp.txt")));
}

// Records of 1000 bytes, parted by line ends but with none after the last. The template has no F
// fields, so the last record is a detail and the file stops at its final blank.
TEST_P(BankGoldenTest, Ocbcg3LastLineWithoutLineEnd)
{
    const QString c = QStringLiteral("OCBCG3");
    addTemplate(c, "NEW_GIRO");
    const char* rows[][5] = {
        {"D10", "BIC", "1", "11", ""},       {"D11", "BR_AC", "12", "45", ""},   {"D12", "NAM", "46", "185", ""},
        {"D13", "FIX", "186", "188", "SGD"}, {"D14", "PAY", "189", "205", ""},   {"D15", "FIX", "206", "240", ""},
        {"D16", "FIX", "241", "244", "SALA"}, {"D17", "FIX", "245", "279", ""},  {"D18", "FIX", "280", "419", ""},
        {"D19", "FIX", "420", "559", ""},    {"D20", "FIX", "560", "560", ""},   {"D21", "FIX", "561", "815", ""},
        {"D22", "FIX", "816", "1000", ""},   {"H10", "CAT", "1", "2", "30"},     {"H11", "ED2", "3", "5", ""},
        {"H12", "YMD4", "6", "13", ""},      {"H13", "CBIC", "14", "24", ""},    {"H14", "BR_CO", "25", "58", ""},
        {"H15", "FIX", "59", "61", ""},      {"H16", "ED7", "62", "81", ""},     {"H17", "FIX", "82", "201", ""},
        {"H18", "FIX", "202", "205", ""},    {"H19", "PRO", "206", "209", ""},   {"H20", "ED1", "210", "225", ""},
        {"H21", "YMD3", "226", "233", ""},   {"H22", "FIX", "234", "237", ""},   {"H23", "FIX", "238", "238", ""},
        {"H24", "SPC", "239", "1000", ""}};
    for (auto& f : rows) {
        const QString type = QString::fromLatin1(f[0]);
        // The table has no column for a date or time format, so the three fields that carry one
        // are picked out by their type. The format decides the look of the date: H12 gives
        // 20261228 and H21 gives 24122026. H22 has a format but an empty fixed value and still
        // prints four blanks.
        const QString format = type == "H12" ? "YYYYMMDD" : type == "H21" ? "DDMMYYYY" : type == "H22" ? "HHMM" : "";
        addField(c, type, f[1], QString(f[2]).toInt(), QString(f[3]).toInt(), f[4], format);
    }
    BankExportParams p = params(c);
    // Each parameter comes back in one header field: the category in columns 1 to 2, the batch id
    // in 3 to 5, the product text in 206 to 209 and the company id in 210 to 225.
    p.category = "30";
    p.batchId = "001";
    p.productText = "GIRO";
    p.companyId = "REF123";
    const BankRunResult r = runFormat(p);
    ASSERT_TRUE(r.written);
    const QByteArray header = "30" + R("001", 3) + "20261228" + "DBSSSGSGXXX" + R("0720123456", 34) + B(3) + B(20)
        + B(120) + B(4) + "GIRO" + R("REF123", 16) + "24122026" + B(4) + B(1) + B(762);
    // Builds one expected detail from the four values that differ by row. The widths follow D10 to
    // D22 in turn and add up to 1000, so a changed column in the table needs the matching width
    // changed here.
    auto detail = [](const char* bic, const char* account, const char* name, const char* cents) {
        return QByteArray(bic) + R(account, 34) + R(name, 140) + "SGD" + Z(cents, 17) + B(35) + "SALA" + B(35) + B(140)
            + B(140) + B(1) + B(255) + B(185);
    };
    // Checks the expected text itself before the file is compared, so that a miscounted blank run
    // shows up as a wrong size and not as a long mismatch of blanks.
    ASSERT_EQ(header.size(), 1000);
    // The BR_AC field puts the branch before the account for the 7339 rows, 501 and 123456789
    // giving 501123456789, while the 7171 rows show the account alone, without their branch 081.
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")),
              header + CRLF + detail("DBSSSGSGXXX", "0012000123", "TAN AH KOW", "100000") + CRLF
                  + detail("DBSSSGSGXXX", "555000111", "SPLIT SIXTY", "90030") + CRLF
                  + detail("OCBCSGSGXXX", "501123456789", "LIM MEI LING", "234567") + CRLF
                  + detail("OCBCSGSGXXX", "502888777", "SPLIT SIXTY", "60020"));
}

// Header, details and footer of 1000 bytes each, closed by a record mark in the last two columns:
// 01, 10 and 20. Here the footer has a line end after it, unlike the OCBCG3 file.
TEST_P(BankGoldenTest, Dbsg3)
{
    const QString c = QStringLiteral("DBSG3");
    addTemplate(c, "NEW_GIRO");
    // The cells are type, code, first column, last column, value and format. The rows are added as
    // D, F, H and the file still begins with the header, so the order of the records comes from
    // the type and not from the order of the inserts.
    const char* rows[][6] = {
        {"D10", "FIX", "1", "2", "22", ""},        {"D11", "ED2", "3", "37", "", ""},
        {"D12", "BIC", "38", "72", "", ""},        {"D13", "BR_AC", "73", "106", "", ""},
        {"D14", "NAM", "107", "246", "", ""},      {"D15", "FIX", "247", "250", "SALA", ""},
        {"D16", "FIX", "251", "253", "SGD", ""},   {"D17", "PAY", "254", "264", "", "0.00"},
        {"D18", "SPC", "265", "299", "", ""},      {"D19", "SPC", "300", "439", "", ""},
        {"D20", "FIX", "440", "440", "N", ""},     {"D21", "FIX", "441", "580", "", ""},
        {"D22", "FIX", "581", "720", "", ""},      {"D23", "SPC", "721", "998", "", ""},
        {"D24", "FIX", "999", "1000", "10", ""},   {"F10", "NRN2", "1", "11", "LZERO", ""},
        {"F11", "TOT", "12", "29", "", ""},        {"F12", "FIX", "30", "40", "00000000000", ""},
        {"F13", "FIX", "41", "58", "000000000000000000", ""}, {"F14", "SPC", "59", "84", "", ""},
        {"F15", "H_DBS", "85", "95", "", ""},      {"F16", "SPC", "96", "998", "", ""},
        {"F17", "FIX", "999", "1000", "20", ""},   {"H10", "YMD3", "1", "8", "", "DDMMYYYY"},
        {"H11", "HMS", "9", "14", "", "HHMMSS"},   {"H12", "SID", "15", "22", "", ""},
        {"H13", "YMD4", "23", "30", "", "DDMMYYYY"}, {"H14", "BR_CO", "31", "64", "", ""},
        {"H15", "CO3", "65", "204", "", ""},       {"H16", "SPC", "205", "238", "", ""},
        {"H17", "CO2", "239", "243", "", ""},      {"H18", "FIX", "244", "278", "", ""},
        {"H19", "FIX", "279", "279", "C", ""},     {"H20", "SPC", "280", "998", "", ""},
        {"H21", "FIX", "999", "1000", "01", ""}};
    for (auto& f : rows)
        addField(c, f[0], f[1], QString(f[2]).toInt(), QString(f[3]).toInt(), f[4], f[5]);
    BankExportParams p = params(c);
    p.batchId = "SALARY DEC";
    p.senderReference = "ABCD1234";
    p.companyId = "00001";
    const BankRunResult r = runFormat(p);
    ASSERT_TRUE(r.written);
    // The second field is a time of day, 10:30:05. The comparison is byte for byte, so the run
    // under test must take its time from a fixed value and not from the wall clock.
    const QByteArray header = QByteArray("24122026") + "103005" + "ABCD1234" + "28122026" + R("0720123456", 34)
        + R("VELTO DEMO PTE LTD", 140) + B(34) + "00001" + B(35) + "C" + B(719) + "01";
    // The amount is printed as cents without a point although D17 carries the format 0.00: 1000.00
    // becomes 00000100000 in eleven columns.
    auto detail = [](const char* bic, const char* account, const char* name, const char* cents) {
        return QByteArray("22") + R("SALARY DEC", 35) + R(bic, 35) + R(account, 34) + R(name, 140) + "SALA" + "SGD"
            + Z(cents, 11) + B(35) + B(140) + "N" + B(140) + B(140) + B(278) + "10";
    };
    // The count of 4 in 11 columns, the sum in cents in 18, two fixed runs of zeros, then the hash
    // in columns 85 to 95. The hash belongs to exactly these four accounts and amounts and has to
    // be worked out again if the fixture's data changes.
    const QByteArray footer = QByteArray("00000000004") + Z("484617", 18) + "00000000000" + "000000000000000000" + B(26)
        + "14137876412" + B(903) + "20";
    ASSERT_EQ(header.size(), 1000);
    ASSERT_EQ(footer.size(), 1000);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")),
              header + CRLF + detail("DBSSSGSGXXX", "0012000123", "TAN AH KOW", "100000") + CRLF
                  + detail("DBSSSGSGXXX", "555000111", "SPLIT SIXTY", "90030") + CRLF
                  + detail("OCBCSGSGXXX", "501123456789", "LIM MEI LING", "234567") + CRLF
                  + detail("OCBCSGSGXXX", "502888777", "SPLIT SIXTY", "60020") + CRLF + footer + CRLF);
}

// In this layout fields follow one another in type order and their columns give no position: D12
// starts right after the 1 byte of D10 and the 11 of D11. The header, the details and the footer
// each come to 615 bytes.
TEST_P(BankGoldenTest, UobMg3WithHashTotal)
{
    const QString c = QStringLiteral("UOB_MG3");
    addTemplate(c, "NEW_GIRO");
    const char* rows[][5] = {
        {"D10", "FIX", "1", "2", ""},       {"D11", "BIC", "11", "", ""},      {"D12", "BR_AC", "34", "", ""},
        {"D13", "NAM", "140", "", ""},      {"D14", "FIX", "3", "SGD", ""},    {"D15", "PAY", "18", "", ""},
        {"D16", "ED2", "35", "", ""},       {"D17", "SPC", "35", "", ""},      {"D18", "FIX", "4", "SALA", ""},
        {"D19", "SPC", "140", "", ""},      {"D20", "SPC", "140", "", ""},     {"D21", "SPC", "16", "", ""},
        {"D22", "SPC", "38", "", ""},       {"F10", "FIX", "1", "9", ""},      {"F11", "CRD", "18", "", ""},
        {"F12", "CTR", "7", "", ""},        {"F13", "H_UOB", "16", "", ""},    {"F14", "SPC", "573", "", ""},
        {"H10", "FIX", "1", "1", ""},       {"H11", "FIX", "10", "", ""},      {"H12", "FIX", "1", "R", ""},
        {"H13", "UOBG3", "10", "", ""},     {"H14", "FIX", "1", "", ""},       {"H15", "FIX", "12", "", ""},
        {"H16", "CBIC", "11", "", ""},      {"H17", "FIX", "3", "SGD", ""},    {"H18", "COA", "34", "", ""},
        {"H19", "CO3", "140", "", ""},      {"H20", "YMD3", "8", "", "YYYYMMDD"}, {"H21", "YMD4", "8", "", "YYYYMMDD"},
        {"H22", "FIX", "140", "", ""},      {"H23", "ED3", "16", "", ""},      {"H24", "FIX", "10", "BREVANIX", ""},
        {"H25", "SPC", "210", "", ""}};
    for (auto& f : rows) {
        // Every field of this template starts at column 1; the third cell is the width.
        const QString type = QString::fromLatin1(f[0]);
        const int width = QString(f[2]).toInt();
        const QString value = QString::fromLatin1(f[3]);
        // The width goes in as the last column, which with a first column of 1 makes the field
        // exactly that long.
        addField(c, type, f[1], 1, width, value, f[4]);
    }
    BankExportParams p = params(c);
    p.senderReference = "BULKREF1";
    p.batchId = "E2E-ID";
    p.comboUob = "Express";
    const BankRunResult r = runFormat(p);
    ASSERT_TRUE(r.written);
    // The choice "Express" is printed in capitals and filled to ten columns. The two dates are the
    // submission date and then the value date, both as YYYYMMDD; the DBSG3 template prints the
    // same two codes as DDMMYYYY, so the format cell decides.
    const QByteArray header = QByteArray("1") + B(10) + "R" + "EXPRESS   " + B(1) + B(12) + "DBSSSGSGXXX" + "SGD"
        + R("0720123456", 34) + R("VELTO DEMO PTE LTD", 140) + "20261224" + "20261228" + B(140) + R("BULKREF1", 16)
        + R("BREVANIX", 10) + B(210);
    auto detail = [](const char* bic, const char* account, const char* name, const char* cents) {
        return QByteArray("2") + bic + R(account, 34) + R(name, 140) + "SGD" + Z(cents, 18) + R("E2E-ID", 35) + B(35)
            + "SALA" + B(140) + B(140) + B(16) + B(38);
    };
    // Mark 9, the sum in 18 columns, the count in 7, the hash in 16 and 573 blanks. The hash
    // depends on the fixture's rows, as the DBSG3 one does.
    const QByteArray footer = QByteArray("9") + Z("484617", 18) + "0000004" + "0000000003795970" + B(573);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")),
              header + CRLF + detail("DBSSSGSGXXX", "0012000123", "TAN AH KOW", "100000") + CRLF
                  + detail("DBSSSGSGXXX", "555000111", "SPLIT SIXTY", "90030") + CRLF
                  + detail("OCBCSGSGXXX", "501123456789", "LIM MEI LING", "234567") + CRLF
                  + detail("OCBCSGSGXXX", "502888777", "SPLIT SIXTY", "60020") + CRLF + footer + CRLF);
    // Counts the details alone: the file has six lines with its header and footer.
    EXPECT_EQ(r.recordCount, 4);
}

// With delimiters the values are written at their own length: E001 has six columns in the template
// and is not padded. A delimiter stands between fields, so the comma set on H10, the last field of
// its record, does not appear. F10 has none, so TRL and the total touch.
TEST_P(BankGoldenTest, DelimitedFormat)
{
    const QString c = QStringLiteral("STD7");
    addTemplate(c);
    addField(c, "H10", "FIX", 1, 3, "HDR", "", ",");
    addField(c, "D10", "EPC", 1, 6, "", "", ",");
    addField(c, "D11", "NAM", 7, 26, "X", "", ",");
    // The same PAY code that prints cents in the fixed layouts gives 1000.00 with a decimal point
    // here, and CRD does likewise in the trailer.
    addField(c, "D12", "PAY", 27, 38, "X");
    addField(c, "F10", "FIX", 1, 3, "TRL");
    addField(c, "F11", "CRD", 4, 15, "X");
    ASSERT_TRUE(runFormat(params(c)).written);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")), "HDR" + CRLF + "E001,TAN AH KOW,1000.00" + CRLF
                                                      + "E003,SPLIT SIXTY,900.30" + CRLF + "E002,LIM MEI LING,2345.67"
                                                      + CRLF + "E003,SPLIT SIXTY,600.20" + CRLF + "TRL4846.17" + CRLF);
}

// Runs two templates with the same fields. STD6 leaves out D05 and starts at D10, while STDG3
// takes both, so a field type below D10 has an effect in one format and none in the other.
TEST_P(BankGoldenTest, ShortAndLongFieldTypeRanges)
{
    for (const char* code : {"STD6", "STDG3"}) {
        addTemplate(code);
        addField(code, "D05", "FIX", 1, 1, "A");
        addField(code, "D10", "FIX", 2, 2, "B");
    }
    ASSERT_TRUE(runFormat(params("STD6")).written);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")), "B" + CRLF + "B" + CRLF + "B" + CRLF + "B" + CRLF);
    // Writes over the bank.txt of the STD6 run, which is why that file is compared before this
    // call.
    ASSERT_TRUE(runFormat(params("STDG3")).written);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")), "AB" + CRLF + "AB" + CRLF + "AB" + CRLF + "AB" + CRLF);
}

TEST_P(BankGoldenTest, LongAccountGivesNoFileAndOneLogLine)
{
    // Twelve digits against the ten columns of the AC# field below. The three other rows still
    // fit, so the message counts one account and the log holds one line.
    db::Query::run(db(), QStringLiteral("UPDATE EMP_BNK SET BANK_AC_NO = '123456789012' WHERE EMP_CODE = 'E001'"));
    const QString c = QStringLiteral("TST");
    addTemplate(c);
    addField(c, "D10", "AC#", 1, 10);
    addField(c, "D11", "PAY", 11, 20);
    try {
        runFormat(params(c));
        ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
        // Compares the start of the message, up to the count; the wording after it is left open.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("The bank file was not written: 1 employee account(s)")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir_.filePath("bank.txt")));
    EXPECT_EQ(errorLog(), QStringList({"Employee# E001 Account# exceeds the max length allowed"}));
}

// Two ways for a run to end early: a cancel returns normally with written false, an error throws.
// In both cases the existing bank.txt must keep its content, so a run may not open the target for
// writing before it is sure to finish.
TEST_P(BankGoldenTest, CancelOrStopLeavesNoFile)
{
    const QString c = QStringLiteral("TST");
    addTemplate(c);
    addField(c, "D10", "AC#", 1, 10);
    // An earlier file of the same name stays as it was.
    {
        // The inner block ends the life of the QFile, which closes it and flushes OLD to disk
        // before the run looks at the file.
        QFile f(dir_.filePath("bank.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD");
    }
    ui::CountingProgress cancelAtOnce(0);
    EXPECT_FALSE(runFormat(params(c), &cancelAtOnce).written);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")), "OLD");

    // Added after the cancelled run, so that the cancel is tested with a template that has nothing
    // else to stop it.
    addField(c, "D11", "BNK", 11, 20);   // no bank names: the run stops
    EXPECT_THROW(runFormat(params(c)), Error);
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")), "OLD");
}

// The header stands first in the file but holds a number known last, so it has to be written again
// once the rest is done. A header kept from the first pass would show a lower counter than 0008.
TEST_P(BankGoldenTest, UobttHeaderRebuiltAfterTheDetails)
{
    const QString c = QStringLiteral("UOBTT");
    addTemplate(c);
    addField(c, "H10", "FIX", 1, 1, "H");
    addField(c, "H11", "TRX", 2, 5);   // the line counter: final only after the details
    addField(c, "D10", "AC#", 1, 10);
    BankExportParams p = params(c);
    p.companyId = "UOBCO1";
    ASSERT_TRUE(runFormat(p).written);
    // Header 1, the "A" record 2, four details 3 to 6, the footer 7: the
    // counter stands at 8 when the header is built again.
    EXPECT_EQ(readFile(dir_.filePath("bank.txt")), "H0008" + CRLF + R("0012000123", 10) + CRLF + R("555000111", 10) + CRLF
                                                      + R("123456789", 10) + CRLF + R("888777", 10) + CRLF);
    // The run also stores the company id it was given, in the PARA1 column of the format's own
    // row.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT PARA1 FROM PAYPARA6 WHERE CODE = 'UOBTT'")).asString(),
              QStringLiteral("UOBCO1"));
}

// Each case leaves one entry wrong or empty and expects that format's own message. The templates
// have no fields at all, so the checks must come before the run needs any.
TEST_P(BankGoldenTest, EntryChecksStopBeforeAnyFile)
{
    struct Case {
        const char* format;
        const char* message;
    };
    const Case cases[] = {
        {"SOCIGENE", "Company code : is a mandatory field!"},
        {"SMBCG3", "Please input the valid PR/BP/G3 Batch payment!"},
        {"UOB_MG3", "Bulk Customer Reference cannot be empty !"},
        {"OCBC", "Value Date must be greater than submission Date"},
    };
    for (const Case& c : cases) {
        addTemplate(c.format);
        BankExportParams p = params(c.format);
        // The caption of the entry box becomes part of the message: "Company code :" followed by "
        // is a mandatory field!".
        p.labelCaptions.insert("Label5", "Company code :");
        // Equal dates are what the OCBC case is about: the value date must be later than the
        // submission date, not merely no earlier. The other three formats get the same dates and
        // still report their own message.
        p.transferDate = p.valueDate;
        try {
            runFormat(p);
            // Records the failure without leaving the loop, so the remaining formats are still
            // checked; the format code in the text tells which one did not stop.
            ADD_FAILURE() << c.format << ": no stop";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.format;
        }
        EXPECT_FALSE(QFile::exists(dir_.filePath("bank.txt"))) << c.format;
    }
}

// TEST_P bodies run for the parameters of an instantiation, so the suite has to be registered
// under the name of its fixture class.
VELTO_DB_TEST_SUITE(BankGoldenTest);

} // namespace
} // namespace velto::test
