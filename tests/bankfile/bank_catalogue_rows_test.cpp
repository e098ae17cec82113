// Sampled rows of each group of catalogue templates, as the refresh stores
// them: every column of the row, blanks, tabs and bars included.
#include "bank_template_refresh_fixture.h"

#include "bankfile/bank_template_refresh.h"
#include "support/qt_print.h"

namespace {

struct SampleRow {
    const char* code;
    const char* fieldType;
    const char* formulaCode;
    int colFrom;
    int colTo;
    const char* desc;
    const char* value;
    const char* format;
    const char* trimFunction;
    const char* delimiter;
    const char* xmlTag;
};

class BankCatalogueRowsTest : public velto::test::BankTemplateTest {
protected:
    void SetUp() override
    {
        BankTemplateTest::SetUp();
        velto::bankfile::BankTemplateRefresh(db()).run();
    }
    void expectRows(std::initializer_list<SampleRow> rows)
    {
        for (const SampleRow& r : rows) {
            const QStringList expected{QString::fromUtf8(r.code),      QString::fromUtf8(r.fieldType), QString::fromUtf8(r.formulaCode),
                                       QString::number(r.colFrom),     QString::number(r.colTo),       QString::fromUtf8(r.desc),
                                       QString::fromUtf8(r.value),     QString::fromUtf8(r.format),    QString::fromUtf8(r.trimFunction),
                                       QString::fromUtf8(r.delimiter), QString::fromUtf8(r.xmlTag)};
            EXPECT_EQ(field(expected[0], expected[1]), expected) << r.code << " " << r.fieldType;
        }
    }
};

TEST_P(BankCatalogueRowsTest, TextFormatsAutoToJpmg)
{
    expectRows({
        {"AUTO", "H14", "CRD", 1, 13, "TOTAL AMOUNT$", "0.00", "X", "L", "", ""},
        {"AUTO", "D14", "ED1", 1, 18, "REFERENCE", "SALARY CREDIT", "", "R", "", ""},
        {"UC", "D25", "FIX", 1, 4, "BUSINESS TYPE", "SALA", "", "Y", "", ""},
        {"UBS_GIRO", "D10", "PDESC", 1, 34, "PAYMENT DESCRIPTION", "X", "", "", "\t", ""},
        {"UOBTT2", "A11", "ED2", 1, 20, "BULK CUSTOMER REFERENCE", "", "", "", "", ""},
        {"GDFF", "D40", "PTYPE", 1, 4, "Purpose of Payment", "SALA", "", "", ",", ""},
        {"JPMG", "D11", "NRN", 3, 18, "ORIGINAL'S REF. NO", "LZERO", "", "", ",", ""},
        {"JPMG", "R15", "FX1", 67, 79, "REMITTANCE DETAILS 5 - NET AMOUNT", "", "", "", "", ""},
    });
}

TEST_P(BankCatalogueRowsTest, TextFormatsAnzG3ToDeug3)
{
    expectRows({
        {"ANZ_G3", "D10", "FX1", 1, 1, "RECORD TYPE", "D", "", "", "|", ""},
        {"ANZ_G3", "D996", "FX1", 4443, 4458, "PRERERRED BANK ROUTING CODE", "", "", "", "|", ""},
        {"ANZ_G3", "H16", "YMD4", 53, 60, "PAYMENT DATE", "", "DDMMYYYY", "", "|", ""},
        {"MIZUHOG3", "D11", "H_MG3", 1, 10, "HASH VALUE", "", "", "", ",", ""},
        {"MIZUHOG3", "D49", "FX1", 1, 140, "PAYMENT DETAILS", "", "", "", ",", ""},
    });
    // The en dash of the description is one character, stored as such.
    EXPECT_EQ(header(QStringLiteral("ANZ_G3"), QStringLiteral("DESC")), QStringLiteral("ANZ Transactive \u2013 Global"));
}

TEST_P(BankCatalogueRowsTest, TextFormatsDbsI3ToUobbibg3)
{
    expectRows({
        {"DBSG3", "D10", "FIX", 1, 2, "PAYMENT TYPE", "22", "", "", "", ""},
        {"DBSG3", "D11", "ED2", 3, 37, "CUSTOMER REFERENCE", "", "", "", "", ""},
        {"ABN_BTL", "D12", "NRN", 1, 4, "ORDER NUMBER", "LZERO", "", "", "", ""},
        {"ABN_BTL", "P14", "NAM", 1, 35, "CREDITOR NAME", "", "", "", "", ""},
    });
}

TEST_P(BankCatalogueRowsTest, TextFormatsUobebsg3ToRcmsG3)
{
    expectRows({
        {"OCBCG3", "D10", "BIC", 1, 11, "BANK CODE", "", "", "", "", ""},
        {"OCBCG3", "D11", "BR_AC", 12, 45, "PAYER/PAYEE/EMPLOYEE ACCOUNT NO", "", "", "", "", ""},
        {"CITI1", "D10", "PRO", 1, 3, "", "", "", "", "@", ""},
        {"CITI1", "D11", "FIX", 1, 3, "", "SG", "", "", "@", ""},
        {"RCMS_G3", "D009", "FIX", 1, 2, "Record Type", "01", "", "009", ",", ""},
        {"RCMS_G3", "D129", "FIX", 1, 100, "Filler (No 158 - 336); 4", ",,,,,,,,,,,,,,,,,,,,,,,,,,,,", "", "129", ",", ""},
    });
    EXPECT_EQ(header(QStringLiteral("CITI1"), QStringLiteral("MSG1")), QStringLiteral("PLP"));
    EXPECT_EQ(header(QStringLiteral("CITI1"), QStringLiteral("MSG2")), QStringLiteral("0"));
    EXPECT_EQ(header(QStringLiteral("CITI1"), QStringLiteral("MSG3")), QStringLiteral("YYYYMMDD"));
    EXPECT_EQ(header(QStringLiteral("CITI1"), QStringLiteral("BANKFORMAT")), QString());
}

TEST_P(BankCatalogueRowsTest, TextFormatsMaybank2ToCitigdf2)
{
    expectRows({
        {"MAYBANK2", "D10", "BIC", 1, 11, "SWIFT BIC", "", "", "", ",", ""},
        {"HSBC_TIS", "H10", "FIX", 1, 13, "PaymentMethod", "PaymentMethod", "", "", ",", ""},
        {"CITIGDF2", "A11", "FIX", 1, 5, "DELIVERY METHOD", "", "", "", "@", ""},
        {"CITIGDF2", "D71", "FX1", 1, 1, "PRE-ADVICE FLAG", "", "", "", "@", ""},
    });
}

TEST_P(BankCatalogueRowsTest, TextFormatsJpaccessToS2bIpWithTheRowRangeExpanded)
{
    expectRows({
        {"RCMS-RC", "H10", "FIX", 1, 2, "Record Type", "00", "", "", ",", ""},
        {"RCMS-RC", "D176", "FIX", 1, 100, "Regulation Info3", "", "", "", ",", ""},
        {"RCMS-RC", "D177", "FIX", 1, 100, "Filler Field", "", "", "", ",", ""},
        {"RCMS-RC", "D250", "FIX", 1, 100, "Filler Field", "", "", "", ",", ""},
        {"RCMS-RC", "D327", "FIX", 1, 100, "Filler Field", "", "", "", ",", ""},
        {"RCMS-RC", "D328", "FIX", 1, 100, "Filler Field", "", "", "", ",", ""},
        {"S2B-IP", "H002", "FIX", 1, 4, "DESC", "P", "", "", "", ""},
        {"S2B-IP", "D038", "FIX", 1, 3, "DESC", "SGD", "", "", ",", ""},
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_D WHERE CODE = 'RCMS-RC' AND [DESC] = 'Filler Field'")), 162);
}

TEST_P(BankCatalogueRowsTest, IsoXmlFormats)
{
    expectRows({
        {"DEUTSCHE", "H10", "PAR", 1, 35, "MESSAGE IDENTIFICATION", "", "", "", "", "<GrpHdr><MsgId>"},
        {"DEUTSCHE", "TI46", "FX1", 1, 1, "details lines 3", "", "", "", "", "<PmtInf><CdtTrfTxInf><RmtInf><Ustrd>"},
        {"HSBC", "TI22", "FX1", 1, 140, "CREDITOR REMITTANCE UNSTRUCTURED", " Remittance information", "", "", "",
         "<PmtInf><CdtTrfTxInf><RmtInf><Ustrd>"},
        {"DBSXML", "H11", "NOWH", 1, 35, "File Creation Date and Tim", "", "", "", "", "<GrpHdr><CreDtTm>"},
        {"DBSXML", "H13", "TOT", 1, 35, "ControlSum", "X", "#0.00", "", "", "<GrpHdr><CtrlSum>"},
    });
    struct XmlHeader {
        const char* code;
        const char* prolog;
        const char* xsi;
    } headers[] = {
        {"SOCIGENE", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", ""},
        {"HSBC", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "http://www.w3.org/2001/XMLSchema-instance"},
        {"DEUTSCHE", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", ""},
        {"DBSXML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "http://www.w3.org/2001/XMLSchema-instance"},
    };
    for (const XmlHeader& h : headers) {
        const QString code = QString::fromLatin1(h.code);
        EXPECT_EQ(header(code, QStringLiteral("XMLPROLOG")), QString::fromLatin1(h.prolog)) << h.code;
        EXPECT_EQ(header(code, QStringLiteral("DOCUMENTXMLNS")), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03")) << h.code;
        EXPECT_EQ(header(code, QStringLiteral("DOCUMENTXSI")), QString::fromLatin1(h.xsi)) << h.code;
        EXPECT_EQ(header(code, QStringLiteral("MSG1")), QStringLiteral("CstmrCdtTrfInitn")) << h.code;
        EXPECT_EQ(header(code, QStringLiteral("MSG2")), QStringLiteral("CdtTrfTxInf")) << h.code;
    }
    // A text template carries no XML values.
    EXPECT_EQ(header(QStringLiteral("DBSG3"), QStringLiteral("XMLPROLOG")), QString());
}

VELTO_DB_TEST_SUITE(BankCatalogueRowsTest);

} // namespace
