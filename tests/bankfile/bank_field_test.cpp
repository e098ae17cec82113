#include "bank_fixture.h"

#include "bankfile/export_log.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "bankfile/template_script.h"
#include "platform/db/query.h"
#include "platform/error.h"

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankFieldTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        addCompany();
        addBic(QStringLiteral("7171"), QStringLiteral("DBSSSGSGXXX"));
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("REF1"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("20.00"));
    }

    // The value of one field row for the first payment row.
    QString eval(const BankExportParams& p, const QString& code, int width, const QString& value = QString(),
                 const QString& delimiter = QString(), const QString& fieldType = QStringLiteral("D10"),
                 BankRunState* state = nullptr, const QString& format = QString())
    {
        PaymentSource src(db(), p);
        src.openSalarySource();
        BankRunState local;
        BankRunState& st = state ? *state : local;
        const CompanyParams co = LoadCompanyParams(db(), QStringLiteral("2026"));
        ExportErrorLog log(db(), p.userId);
        TemplateHeader h;
        h.code = p.formatCode;
        BankFieldEvaluator ev(db(), p, h, src, st, co, log);
        TemplateField f;
        f.code = p.formatCode;
        f.fieldType = fieldType;
        f.formulaCode = code;
        f.colFrom = 1;
        f.colTo = width;
        f.value = value;
        f.format = format;
        f.delimiter = delimiter;
        return ev.value(f, src.size() ? &src.row(0) : nullptr);
    }
};

TEST_P(BankFieldTest, CodesAndAlignment)
{
    BankExportParams p = params(QStringLiteral("TST"));
    p.customerReference = QStringLiteral("12");
    struct Case {
        const char* code;
        int width;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"XYZ", 6, "", "XYZ~~~"},
        {"CREF", 5, "R0", "12000"},
        {"CREF", 5, "L0", "00012"},
        {"CREF", 5, "R", "12   "},
        {"CREF", 5, "", "12"},
        {"SY0", 4, "", "2612"},          // value date 28/12/2026: year and month
        {"SY1", 4, "", "2026"},
        {"HASH", 6, "", "000014"},       // 20.00 into an account ending 000123
        {"CURR", 3, "", "SGD"},
        {"MMMYY", 20, "", "SALARY DEC/2026"},
        {"PAYDE", 40, "", "STAFF PAYROLL DECEMBER 2026"},
        {"DUPLI", 3, "", ",,,"},
        {"SPC", 3, "", "   "},
        {"NAM", 12, "", "TAN AH KOW  "},
        {"NAM", 12, "X", "TAN AH KOW"},
        {"NM2", 5, "", "H KOW"},
        {"AC#", 12, "", "0012000123  "},
        {"BR_AC", 10, "", "0012000123"},
        {"BIC", 11, "", "DBSSSGSGXXX"},
        {"CBIC", 11, "", "DBSSSGSGXXX"},
        {"BR_CO", 12, "", "0720123456  "},
        {"CO3", 20, "", "VELTO DEMO PTE LTD  "},
        {"PAY", 8, "", "00002000"},  // whole cents, zero-filled
        {"PAY", 8, "X", "2000"},
        {"CRD", 10, "", "0000002000"},
        {"CTR", 4, "", "0001"},
        {"NRN2", 5, "LZERO", "00001"},
        {"EPC", 6, "", "E001  "},
        {"BKC", 6, "", "7171  "},
        {"BHC", 4, "", "081 "},
        {"YMD", 8, "", "20261218"},
        {"HMS", 6, "", "103005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval(p, QString::fromLatin1(c.code), c.width, QString::fromLatin1(c.value)), QString::fromLatin1(c.expected))
            << c.code << " " << c.value;
}

TEST_P(BankFieldTest, DateCodesFollowTheCompanyDateFormat)
{
    BankExportParams p = params(QStringLiteral("TST"));
    p.valueDate = QDate(2026, 12, 16);
    EXPECT_EQ(eval(p, QStringLiteral("SY0"), 4), QStringLiteral("2612"));
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET G_DATEFORMAT = 'MM/DD/YYYY'"));
    EXPECT_EQ(eval(p, QStringLiteral("SY0"), 4), QStringLiteral("2612"));
    EXPECT_EQ(eval(p, QStringLiteral("SY4"), 6), QStringLiteral("261216"));
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET G_DATEFORMAT = 'DD/MM/YYYY'"));
    EXPECT_EQ(eval(p, QStringLiteral("SY4"), 6), QStringLiteral("161226"));
}

// The value date's picture: the FORMAT column, or VALUE where a template
// leaves FORMAT empty; an alignment in VALUE is never taken for a picture.
TEST_P(BankFieldTest, ValueDateTakesItsPictureFromFormatOrValue)
{
    BankExportParams p = params(QStringLiteral("TST"));
    p.valueDate = QDate(2026, 12, 28);
    struct Case {
        const char* value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"", "YYYYMMDD", "20261228"},
        {"DD/MM/YYYY", "", "28/12/2026"},
        {"DD/MM/YY", "YYYYMMDD", "20261228"},
        {"R0", "", "0000000000"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval(p, QStringLiteral("YMD4"), 10, QString::fromLatin1(c.value), QString(), QStringLiteral("D10"), nullptr,
                       QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.expected))
            << c.value << " / " << c.format;
}

TEST_P(BankFieldTest, DelimitedAndQuotedFormats)
{
    struct Case {
        const char* format;
        const char* code;
        const char* batchId;
        const char* delimiter;
        const char* fieldType;
        const char* expected;
    };
    const Case cases[] = {
        {"SMBC", "MSN", "A,B", ",", "D10", "\"A,B\","},
        {"SMBC", "MSN", "AB", ",", "D10", "AB,"},
        {"SMBC", "MSN", "", ",", "D10", ","},
        {"CITI1", "MSN", "  AB  ", "|", "D10", "AB|"},
        {"UBS_GIRO", "MSN", "AB  ", ";", "D10", "AB   ;"},   // fitted to 5, blanks kept
        {"AMEGP", "MSN", "AB  ", ";", "D10", "AB;"},
        {"HKSHB-FL", "MSN", "ABC  ", "", "D10", "ABC,"},
        {"HKSHB-FL", "MSN", "ABC  ", "", "H20", "ABC"},
        {"STDG3", "MSN", "AB", ",", "D10", "\"AB\","},
    };
    for (const Case& c : cases) {
        BankExportParams p = params(QString::fromLatin1(c.format));
        p.batchId = QString::fromLatin1(c.batchId);
        EXPECT_EQ(eval(p, QString::fromLatin1(c.code), 5, QString(), QString::fromLatin1(c.delimiter),
                       QString::fromLatin1(c.fieldType)),
                  QString::fromLatin1(c.expected))
            << c.format << " " << c.batchId;
    }
}

TEST_P(BankFieldTest, ValuesThatWouldBreakTheFileStopTheRun)
{
    BankExportParams p = params(QStringLiteral("STD7"));
    p.batchId = QStringLiteral("A,B");
    try {
        eval(p, QStringLiteral("MSN"), 5, QString(), QStringLiteral(","));
        ADD_FAILURE() << "no stop";
    } catch (const BankValueError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Employee# E001 field D10 (MSN): the value holds its delimiter \",\""));
    }
    p = params(QStringLiteral("SMBC"));
    p.batchId = QStringLiteral("A\"B");
    EXPECT_THROW(eval(p, QStringLiteral("MSN"), 5, QString(), QStringLiteral(",")), BankValueError);
    p = params(QStringLiteral("STDG3"));
    p.batchId = QStringLiteral("A\"B");
    EXPECT_THROW(eval(p, QStringLiteral("MSN"), 5, QString(), QStringLiteral(",")), BankValueError);
}

TEST_P(BankFieldTest, CountersAreStored)
{
    BankExportParams p = params(QStringLiteral("BOAXML"));
    EXPECT_EQ(eval(p, QStringLiteral("RUNID"), 20), QStringLiteral("2612181030050042"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AUTO6 FROM TRNNO")).asInt(), 42);
    p = params(QStringLiteral("TST"));
    EXPECT_EQ(eval(p, QStringLiteral("REFC"), 6), QStringLiteral("    42"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT AUTO17 FROM TRNNO")).asInt(), 42);

    BankRunState st;
    st.lineCounter = 10;
    EXPECT_EQ(eval(p, QStringLiteral("TRX"), 4, QStringLiteral("3"), QString(), QStringLiteral("D10"), &st),
              QStringLiteral("0007"));
    EXPECT_EQ(st.lineCounter, 7);

    p = params(QStringLiteral("CITIGDG3"));
    p.period = QStringLiteral("202403");
    p.cbo1Visible = true;
    p.cbo1Index = 1;
    st = BankRunState();
    st.detailCount = 12;
    EXPECT_EQ(eval(p, QStringLiteral("FMT"), 15, QStringLiteral("S<#YYMM><#TRN>"), QString(), QStringLiteral("D10"), &st),
              QStringLiteral("S2403000012"));
}

TEST_P(BankFieldTest, AccountProblemsAreLogged)
{
    addEmployee(QStringLiteral("E002"), QStringLiteral("LONG ACCOUNT"));
    db::Query::run(db(), QStringLiteral("DELETE FROM EMP_BNK"));
    addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("123456789012"), true);
    BankExportParams p = params(QStringLiteral("TST"));
    BankRunState st;
    EXPECT_EQ(eval(p, QStringLiteral("AC#"), 10, QString(), QString(), QStringLiteral("D10"), &st), QStringLiteral("1234567890"));
    EXPECT_EQ(errorLog(), QStringList({"Employee# E001 Account# exceeds the max length allowed"}));
    EXPECT_TRUE(st.accountErrors.contains(QStringLiteral("E001")));

    db::Query::run(db(), QStringLiteral("DELETE FROM ERRORLOG"));
    db::Query::run(db(), QStringLiteral("UPDATE EMP_BNK SET BANK_AC_NO = ''"));
    st = BankRunState();
    EXPECT_EQ(eval(p, QStringLiteral("AC#"), 10, QString(), QString(), QStringLiteral("D10"), &st), QStringLiteral("Err A/C~~~"));
    EXPECT_EQ(errorLog(), QStringList({"Employee# E001 - Invalid blank account Number!"}));
}

TEST_P(BankFieldTest, MizuhoHashTotal)
{
    addEmployee(QStringLiteral("E002"), QStringLiteral("LEE@SIEW"));
    addAccount(QStringLiteral("E002"), QStringLiteral("7232"), QStringLiteral("001"), QStringLiteral("012-34567-8"), true);
    addPay(QStringLiteral("E002"), QStringLiteral("1234.56"));
    BankExportParams p = params(QStringLiteral("MIZUHOG3"));
    PaymentSource src(db(), p);
    src.openSalarySource();
    BankRunState st;
    const CompanyParams co = LoadCompanyParams(db(), QStringLiteral("2026"));
    ExportErrorLog log(db(), p.userId);
    TemplateHeader h;
    BankFieldEvaluator ev(db(), p, h, src, st, co, log);
    // E001: account 0012000123 (digits 9), name, SGD 222, 20 -> 2.
    const qint64 e1 = 9 + BankFieldEvaluator::CharCodeSum(QStringLiteral("TAN AH KOW")) + 222 + 2;
    // E002: branch 001 + account 012-34567-8 (37), "LEE SIEW", SGD, 1234.56 -> 21.
    const qint64 e2 = 37 + BankFieldEvaluator::CharCodeSum(QStringLiteral("LEE SIEW")) + 222 + 21;
    EXPECT_EQ(ev.mizuhoHashTotal(), QString::number(2 + e1 + e2));
    EXPECT_EQ(st.mizuhoHash, QString::number(2 + e1 + e2));
}

TEST_P(BankFieldTest, TemplateScript)
{
    addTemplate(QStringLiteral("DEMO"));
    db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_H SET [DESC] = 'Bank''s file', INTERNAL = '', VERSION = 1"));
    addField(QStringLiteral("DEMO"), QStringLiteral("F10"), QStringLiteral("CRD"), 1, 10);
    addField(QStringLiteral("DEMO"), QStringLiteral("H10"), QStringLiteral("FIX"), 1, 1, QStringLiteral("H"));
    addField(QStringLiteral("DEMO"), QStringLiteral("D10"), QStringLiteral("FIX"), 1, 3, QStringLiteral("001"), QString(),
             QString(), QString(), QStringLiteral("Record Type!"));
    addField(QStringLiteral("DEMO"), QStringLiteral("D11"), QStringLiteral("AC#"), 4, 13, QString(), QString(), QString(),
             QString(), QStringLiteral("ACCT-NO'S"));
    const QString version = db::Query::scalar(db(), QStringLiteral("SELECT VERSION FROM OUTDSK_H")).asMoney().toString(1);
    EXPECT_EQ(TemplateScript(db(), QStringLiteral("DEMO")),
              QStringLiteral("    DeleteOUTDSK('DEMO','H');\n"
                             "    UpdateHeader('DEMO','Bank''s file','','','','','','%1','','');\n"
                             "    DeleteOUTDSK('DEMO','D');\n"
                             "    UpdateDetail('DEMO','D10','FIX',1,3,'Record Typ','001','','','','');\n"
                             "    UpdateDetail('DEMO','D11','AC#',4,13,'ACCTNOS','','','','','');\n"
                             "    UpdateDetail('DEMO','F10','CRD',1,10,'','','','','','');\n")
                  .arg(db::Query::scalar(db(), QStringLiteral("SELECT VERSION FROM OUTDSK_H")).asString()));
    Q_UNUSED(version);
}

TEST_P(BankFieldTest, ColumnsByName)
{
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET ADDR1 = '#12 MAIN ST'"));
    db::Query::run(db(), QStringLiteral("UPDATE EMP_BNK SET BENEFICIARY = 'MRS TAN'"));
    const BankExportParams p = params(QStringLiteral("TST"));
    EXPECT_EQ(eval(p, QStringLiteral("FIELD"), 12, QStringLiteral("ADDR1")), QStringLiteral("12 MAIN ST  "));
    EXPECT_EQ(eval(p, QStringLiteral("FIELD"), 8, QStringLiteral("BENEFICIARY")), QStringLiteral("MRS TAN "));
    // The account row is found and has no such column: empty.
    EXPECT_EQ(eval(p, QStringLiteral("FIELD"), 4, QStringLiteral("EMP_NAME")), QStringLiteral("    "));
    EXPECT_EQ(eval(p, QStringLiteral("PPARA"), 6, QStringLiteral("CADDR1")), QStringLiteral("1 Mari"));
    EXPECT_THROW(eval(p, QStringLiteral("PPARA"), 6, QStringLiteral("NO_SUCH_COLUMN")), Error);
}

VELTO_DB_TEST_SUITE(BankFieldTest);

} // namespace
} // namespace velto::test
