// The XML payment files: pain.001 (checked against the published schema),
// pacs.008 identifiers and control sum, and the template-built layouts,
// the catalogue's own formats included.
#include "support/qt_print.h"
#include "bank_fixture.h"
#include "bank_xml_support.h"

#include "bankfile/bank_catalogue.h"
#include "bankfile/bank_run.h"
#include "bankfile/bank_settings.h"
#include "bankfile/bank_writer_steps.h"
#include "bankfile/bank_xml.h"
#include "bankfile/payment_source.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankXmlTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        addCompany();
        addBic(QStringLiteral("7171"), QStringLiteral("DBSSSGSGXXX"));
        addBic(QStringLiteral("7339"), QStringLiteral("OCBCSGSGXXX"));
        // The first branch of a bank names it.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '501', "
                                            "' OCBC BANK ')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '502', "
                                            "'OCBC TAMPINES')"));
    }
    void addPeople()
    {
        addEmployee(QStringLiteral("E001"), QStringLiteral("Zoë Tan"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("1000.00"));
        addEmployee(QStringLiteral("E003"), QStringLiteral("SPLIT SIXTY"));
        addAccount(QStringLiteral("E003"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("555000111"), true, 60);
        addAccount(QStringLiteral("E003"), QStringLiteral("7339"), QStringLiteral("502"), QStringLiteral("888777"), false, 40);
        addPay(QStringLiteral("E003"), QStringLiteral("1500.50"));
    }
    BankExportParams xmlParams(const QString& code)
    {
        BankExportParams p = params(code);
        p.fileName = dir_.filePath(QStringLiteral("bank.xml"));
        return p;
    }
    // A run through the export with the real writers.
    BankRunResult runXml(const BankExportParams& p)
    {
        ScriptedPelkoScreen screen;
        BankWriterSteps writers(db(), prompt_, progress_, screen, nullptr);
        WriterRunSteps steps(writers);
        BankExportRun run(db(), p, prompt_, progress_, &steps);
        BankRunResult r = run.run();
        listed_ = steps.listed;
        return r;
    }
    void setXmlHeader(const QString& code, const QString& msg1, const QString& msg2, const QString& prolog,
                      const QString& xmlns, const QString& xsi = QString())
    {
        db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_H SET MSG1 = :A, MSG2 = :B, XMLPROLOG = :P, DOCUMENTXMLNS = :N, "
                                            "DOCUMENTXSI = :X WHERE CODE = :C"),
                       {{"A", msg1}, {"B", msg2}, {"P", prolog}, {"N", xmlns}, {"X", xsi}, {"C", code}});
    }
    void addXmlField(const QString& code, const QString& type, const QString& formula, const QString& tag,
                     const QString& value = QString(), const QString& format = QString())
    {
        addField(code, type, formula, 1, 35, value, format);
        db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_D SET XMLTAG = :T WHERE CODE = :C AND FIELDTYPE = :F"),
                       {{"T", tag}, {"C", code}, {"F", type}});
    }

    // The catalogue's own template of the code, header and field rows.
    void loadCatalogueTemplate(const BankCatalogueTemplate& t)
    {
        const QString code = QString::fromUtf8(t.code);
        db::Query::run(db(), QStringLiteral("DELETE FROM OUTDSK_H WHERE CODE = :C"), {{"C", code}});
        db::Query::run(db(), QStringLiteral("DELETE FROM OUTDSK_D WHERE CODE = :C"), {{"C", code}});
        addTemplate(code, QString::fromUtf8(t.bankFormat));
        setXmlHeader(code, QString::fromUtf8(t.msg1), QString::fromUtf8(t.msg2), QString::fromUtf8(t.xmlProlog),
                     QString::fromUtf8(t.documentXmlns), QString::fromUtf8(t.documentXsi));
        for (const BankCatalogueField& f : BankCatalogueFields(t)) {
            db::Query::run(db(), QStringLiteral("DELETE FROM OUTDSK_D WHERE CODE = :C AND FIELDTYPE = :T"),
                           {{"C", code}, {"T", QString::fromUtf8(f.fieldType)}});
            addField(code, QString::fromUtf8(f.fieldType), QString::fromUtf8(f.formulaCode), f.colFrom, f.colTo,
                     QString::fromUtf8(f.value), QString::fromUtf8(f.format), QString::fromUtf8(f.delimiter),
                     QString::fromUtf8(f.trimFunction), QString::fromUtf8(f.desc));
            db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_D SET XMLTAG = :X WHERE CODE = :C AND FIELDTYPE = :T"),
                           {{"X", QString::fromUtf8(f.xmlTag)}, {"C", code}, {"T", QString::fromUtf8(f.fieldType)}});
        }
    }
    void loadCatalogueTemplate(const char* code)
    {
        for (const BankCatalogueTemplate& t : BankCatalogueTemplates())
            if (QLatin1String(t.code) == QLatin1String(code))
                return loadCatalogueTemplate(t);
        FAIL() << "no catalogue template " << code;
    }
    // The entries the catalogue test gives every XML format.
    BankExportParams catalogueParams(const QString& code)
    {
        BankExportParams p = xmlParams(code);
        p.particulars = QStringLiteral("MSG0001");
        p.companyId = QStringLiteral("HSBCSGSGXXX");
        p.batchId = QStringLiteral("PAYREF01");
        p.paymentCode = QStringLiteral("E3");
        p.senderReference = QStringLiteral("1");
        p.customerReference = QStringLiteral("E5");
        p.otherEntry = QStringLiteral("OTHER");
        return p;
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    QStringList listed_;
};

// The texts of every element of the name in the file, in order.
QStringList elementTexts(const QByteArray& file, const char* name)
{
    const QString n = QString::fromLatin1(name);
    const QRegularExpression rx(QLatin1Char('<') + n + QStringLiteral(">([^<]*)</") + n + QLatin1Char('>'));
    QStringList out;
    for (auto it = rx.globalMatch(QString::fromUtf8(file)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

const QByteArray kPainDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

QByteArray painTransaction(const QByteArray& amount, const QByteArray& bic, const QByteArray& bankName,
                           const QByteArray& name, const QByteArray& account, const QByteArray& remittance)
{
    QByteArray t = "      <CdtTrfTxInf>\n"
                   "        <PmtId>\n          <EndToEndId>NOTPROVIDED</EndToEndId>\n        </PmtId>\n"
                   "        <PmtTpInf>\n          <LclInstrm>\n            <Prtry>Electronic Transfer</Prtry>\n"
                   "          </LclInstrm>\n        </PmtTpInf>\n"
                   "        <Amt>\n          <InstdAmt Ccy=\"SGD\">" + amount + "</InstdAmt>\n        </Amt>\n"
                   "        <ChrgBr>SHAR</ChrgBr>\n"
                   "        <CdtrAgt>\n          <FinInstnId>\n            <BIC>" + bic + "</BIC>\n";
    if (!bankName.isEmpty())
        t += "            <Nm>" + bankName + "</Nm>\n";
    t += "            <PstlAdr>\n              <Ctry>SG</Ctry>\n            </PstlAdr>\n          </FinInstnId>\n"
         "        </CdtrAgt>\n"
         "        <Cdtr>\n          <Nm>" + name + "</Nm>\n          <PstlAdr>\n            <Ctry>SG</Ctry>\n"
         "          </PstlAdr>\n        </Cdtr>\n"
         "        <CdtrAcct>\n          <Id>\n            <Othr>\n              <Id>" + account + "</Id>\n"
         "            </Othr>\n          </Id>\n        </CdtrAcct>\n"
         "        <Purp>\n          <Cd>SALA</Cd>\n        </Purp>\n";
    if (!remittance.isEmpty())
        t += "        <RmtInf>\n          <Ustrd>" + remittance + "</Ustrd>\n        </RmtInf>\n";
    t += "      </CdtTrfTxInf>\n";
    return t;
}

TEST_P(BankXmlTest, Pain001WholeFileValidatesWithUtf8NamesAndAccountShares)
{
    addPeople();
    addTemplate(QStringLiteral("COMMERZ"));
    BankExportParams p = xmlParams(QStringLiteral("COMMERZ"));
    p.batchId = QStringLiteral("  DEC SALARY ");
    const BankRunResult r = runXml(p);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.files, QStringList{p.fileName});
    EXPECT_EQ(listed_, QStringList{p.fileName});
    const QByteArray file = readFile(p.fileName);
    const QByteArray expected = kPainDeclaration
        + "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\">\n"
          "  <CstmrCdtTrfInitn>\n"
          "    <GrpHdr>\n      <MsgId>261218103005000001</MsgId>\n      <CreDtTm>2026-12-18T10:30:05.000</CreDtTm>\n"
          "      <NbOfTxs>3</NbOfTxs>\n      <CtrlSum>2500.50</CtrlSum>\n"
          "      <InitgPty>\n        <Nm>VELTO DEMO PTE LTD</Nm>\n      </InitgPty>\n    </GrpHdr>\n"
          "    <PmtInf>\n      <PmtInfId>261218103005000001</PmtInfId>\n      <PmtMtd>TRF</PmtMtd>\n"
          "      <BtchBookg>true</BtchBookg>\n"
          "      <PmtTpInf>\n        <CtgyPurp>\n          <Cd>SALA</Cd>\n        </CtgyPurp>\n      </PmtTpInf>\n"
          "      <ReqdExctnDt>2026-12-28</ReqdExctnDt>\n"
          "      <Dbtr>\n        <Nm>VELTO DEMO PTE LTD</Nm>\n      </Dbtr>\n"
          "      <DbtrAcct>\n        <Id>\n          <Othr>\n            <Id>0720123456</Id>\n          </Othr>\n"
          "        </Id>\n      </DbtrAcct>\n"
          "      <DbtrAgt>\n        <FinInstnId>\n          <BIC>DBSSSGSGXXX</BIC>\n        </FinInstnId>\n      </DbtrAgt>\n"
        + painTransaction("1000.00", "DBSSSGSGXXX", "", "Zo\xC3\xAB Tan", "0012000123", "DEC SALARY")
        + painTransaction("900.30", "DBSSSGSGXXX", "", "SPLIT SIXTY", "555000111", "DEC SALARY")
        + painTransaction("600.20", "OCBCSGSGXXX", "OCBC BANK", "SPLIT SIXTY", "502888777", "DEC SALARY")
        + "    </PmtInf>\n  </CstmrCdtTrfInitn>\n</Document>\n";
    EXPECT_EQ(QString::fromUtf8(file), QString::fromUtf8(expected));
    EXPECT_TRUE(file.contains("Zo\xC3\xAB Tan"));
    EXPECT_EQ(Pain001SchemaErrors(file), QString());
}

TEST_P(BankXmlTest, Pain001WithEmptyRemittanceWritesNoRmtInf)
{
    addPeople();
    addTemplate(QStringLiteral("COMMERZ"));
    BankExportParams p = xmlParams(QStringLiteral("COMMERZ"));
    p.batchId = QStringLiteral("   ");
    ASSERT_TRUE(runXml(p).written);
    const QByteArray file = readFile(p.fileName);
    EXPECT_FALSE(file.contains("RmtInf"));
    EXPECT_FALSE(file.contains("Ustrd"));
    EXPECT_EQ(file.count("<CdtTrfTxInf>"), 3);
    EXPECT_EQ(Pain001SchemaErrors(file), QString());
}

TEST_P(BankXmlTest, Pain001MissingBicStopsAndLeavesNoFile)
{
    addPeople();
    addTemplate(QStringLiteral("COMMERZ"));
    struct Case {
        const char* deleteBic;
        QString message;
    } cases[] = {
        {"7171", QStringLiteral("Field [CBANK_CODE] : 7171 Originating BIC code was not matched to Bank ID, kindly check the "
                                "Bank ID with the BIC code.")},
        {"7339", QStringLiteral("Field [BANK_ID] : 7339 Receiving BIC code was not matched to Bank ID : 7339, kindly check "
                                "the Bank ID with the BIC code. Employee# E003")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteBic);
        db::Query::run(db(), QStringLiteral("DELETE FROM CODE"));
        addBic(QStringLiteral("7171"), QStringLiteral("DBSSSGSGXXX"));
        addBic(QStringLiteral("7339"), QStringLiteral("OCBCSGSGXXX"));
        db::Query::run(db(), QStringLiteral("DELETE FROM CODE WHERE CODE = :C"), {{"C", QString::fromLatin1(c.deleteBic)}});
        const BankExportParams p = xmlParams(QStringLiteral("COMMERZ"));
        try {
            runXml(p);
            ADD_FAILURE() << "no stop";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(QFile::exists(p.fileName));
    }
}

TEST_P(BankXmlTest, Pain001BlankBranchOfBranchBankStops)
{
    addTemplate(QStringLiteral("COMMERZ"));
    addEmployee(QStringLiteral("E005"), QStringLiteral("NO BRANCH"));
    addAccount(QStringLiteral("E005"), QStringLiteral("7339"), QString(), QStringLiteral("445566"), true);
    addPay(QStringLiteral("E005"), QStringLiteral("10.00"));
    const BankExportParams p = xmlParams(QStringLiteral("COMMERZ"));
    try {
        runXml(p);
        ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("445566 or  was blank."));
    }
    EXPECT_FALSE(QFile::exists(p.fileName));
}

TEST_P(BankXmlTest, Pacs008IdentifiersRunFromTheCompanyCodeAndControlSumIsExact)
{
    addTemplate(QStringLiteral("SVENSKA"));
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
    addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
    addPay(QStringLiteral("E001"), QStringLiteral("1000.00"));
    addEmployee(QStringLiteral("E002"), QStringLiteral("LIM MEI LING"));
    addAccount(QStringLiteral("E002"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("123456789"), true);
    addPay(QStringLiteral("E002"), QStringLiteral("100.00"));
    addEmployee(QStringLiteral("E004"), QStringLiteral("ONG BEE"));
    addAccount(QStringLiteral("E004"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("98765"), true);
    addPay(QStringLiteral("E004"), QStringLiteral("0.50"));
    // The receiving bank's BIC is written in capitals.
    db::Query::run(db(), QStringLiteral("UPDATE CODE SET APY_MSG = 'ocbcsgsgxxx' WHERE CODE = '7339'"));
    BankExportParams p = xmlParams(QStringLiteral("SVENSKA"));
    p.companyId = QStringLiteral("12");
    p.batchId = QStringLiteral("DEC");
    ASSERT_TRUE(runXml(p).written);
    const QString text = QString::fromUtf8(readFile(p.fileName));
    auto all = [&](const char* element) {
        QStringList out;
        const QRegularExpression rx(QStringLiteral("<%1(?: [^>]*)?>([^<]*)</%1>").arg(QLatin1String(element)));
        for (auto it = rx.globalMatch(text); it.hasNext();)
            out << it.next().captured(1);
        return out;
    };
    EXPECT_EQ(all("head:BizMsgIdr"), QStringList{QStringLiteral("B20261228HANDSGSGBBP0000012")});
    EXPECT_EQ(all("ct:MsgId"), QStringList{QStringLiteral("SGDOWD20261228HANDSGSGB0000012")});
    EXPECT_EQ(all("ct:InstrId"), (QStringList{QStringLiteral("20261228HANDSGSGBBP0000012"), QStringLiteral("20261228HANDSGSGBBP0000013"),
                                              QStringLiteral("20261228HANDSGSGBBP0000014")}));
    EXPECT_EQ(all("ct:TxId"), all("ct:InstrId"));
    EXPECT_EQ(all("ct:EndToEndId"), QStringList(3, QStringLiteral("HALVIN")));
    EXPECT_EQ(all("ct:MmbId"),
              (QStringList{QStringLiteral("HANDSGSGXXX"), QStringLiteral("DBSSSGSGXXX"), QStringLiteral("HANDSGSGXXX"),
                           QStringLiteral("DBSSSGSGXXX"), QStringLiteral("HANDSGSGXXX"), QStringLiteral("DBSSSGSGXXX"),
                           QStringLiteral("HANDSGSGXXX"), QStringLiteral("DBSSSGSGXXX"), QStringLiteral("HANDSGSGXXX"),
                           QStringLiteral("OCBCSGSGXXX"), QStringLiteral("HANDSGSGXXX"), QStringLiteral("OCBCSGSGXXX")}));
    // The source runs by bank: E001, E004, E002.
    // 0012000123 -> 00120001230: 1200 + 1230 - 100000 cents; 501123456789
    // -> 50112345678: 501123 + 45678 - 10000; 98765 -> 98765000000:
    // 987650 + 0 - 50.
    EXPECT_EQ(all("ct:CtrlSum"), QStringList{QString::number(97570 + 536801 + 987600)});
    EXPECT_EQ(all("ct:TtlIntrBkSttlmAmt"), QStringList{QStringLiteral("1100.50")});
    EXPECT_EQ(all("ct:IntrBkSttlmAmt"),
              (QStringList{QStringLiteral("1000.00"), QStringLiteral("0.50"), QStringLiteral("100.00")}));
    EXPECT_EQ(all("ct:Ustrd"), QStringList(3, QStringLiteral("DEC")));
    EXPECT_TRUE(text.contains(QLatin1String("<ct:Id>501123456789</ct:Id>")));
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(kPainDeclaration)
                                + QStringLiteral("<Message xmlns=\"urn:bcsis\" xmlns:head=\"urn:iso:std:iso:20022:tech:xsd:head.001.001.01\"")));
}

TEST_P(BankXmlTest, Pacs008NonNumericCompanyCodeStopsWithoutFile)
{
    addTemplate(QStringLiteral("SVENSKA"));
    addPeople();
    BankExportParams p = xmlParams(QStringLiteral("SVENSKA"));
    p.companyId = QStringLiteral("AB");
    EXPECT_THROW(runXml(p), Error);
    EXPECT_FALSE(QFile::exists(p.fileName));
}

TEST_P(BankXmlTest, TemplateXmlPlacesRowsInTheirOwnTransaction)
{
    // A code whose amounts take the row's FORMAT column.
    const QString c = QStringLiteral("BOAXML");
    addTemplate(c, QStringLiteral("XML"));
    setXmlHeader(c, QStringLiteral("CstmrCdtTrfInitn"), QStringLiteral("CdtTrfTxInf"),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("urn:test"),
                 QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    addXmlField(c, "H10", "FIX", "<GrpHdr><MsgId>", "M1");
    addXmlField(c, "H11", "ED1", "<GrpHdr><InitgPty><Nm>");   // empty entry: no element
    addXmlField(c, "PI10", "FX1", "<PmtInf><PmtInfId>");      // empty fixed value: no element
    addXmlField(c, "PI11", "FX1", "<PmtInf><PmtMtd>", "TRF");
    addXmlField(c, "TI10", "PAY", "<PmtInf><cdttrftxinf><Amt><InstdAmt>", "X", "0.00");
    addXmlField(c, "TI11", "NAM", "<PmtInf><CdtTrfTxInf><Cdtr><Nm>");
    addXmlField(c, "TI12", "FIX", "<PmtInf><CdtTrfTxInf><RmtInf><Ustrd>", "A");
    addXmlField(c, "TI13", "FIX", "<PmtInf><CdtTrfTxInf><RmtInf><Ustrd>", "B");
    addXmlField(c, "TI14", "FIX", "<A><B><C><D><E><F><G><H>", "eight levels: left out");
    addEmployee(QStringLiteral("E001"), QStringLiteral("Zoë Tan"));
    addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
    addPay(QStringLiteral("E001"), QStringLiteral("1000.00"));
    addEmployee(QStringLiteral("E002"), QStringLiteral("A & B"));
    addAccount(QStringLiteral("E002"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("123456789"), true);
    addPay(QStringLiteral("E002"), QStringLiteral("20.05"));
    BankExportParams p = xmlParams(c);
    ASSERT_TRUE(runXml(p).written);
    auto tx = [](const QByteArray& amount, const QByteArray& name) {
        return "      <CdtTrfTxInf>\n        <Amt>\n          <InstdAmt Ccy=\"SGD\">" + amount
            + "</InstdAmt>\n        </Amt>\n        <Cdtr>\n          <Nm>" + name
            + "</Nm>\n        </Cdtr>\n        <RmtInf>\n          <Ustrd>A</Ustrd>\n          <Ustrd>B</Ustrd>\n"
              "        </RmtInf>\n      </CdtTrfTxInf>\n";
    };
    EXPECT_EQ(QString::fromUtf8(readFile(p.fileName)),
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"urn:test\">\n"
              "  <CstmrCdtTrfInitn>\n    <GrpHdr>\n      <MsgId>M1000001</MsgId>\n    </GrpHdr>\n"
              "    <PmtInf>\n      <PmtMtd>TRF</PmtMtd>\n"
                  + tx("1000.00", "Zo\xC3\xAB Tan") + tx("20.05", "A &amp; B")
                  + "    </PmtInf>\n  </CstmrCdtTrfInitn>\n</Document>\n"));
}

TEST_P(BankXmlTest, TemplateXmlWithoutPrologWritesNoDeclaration)
{
    const QString c = QStringLiteral("TXML2");
    addTemplate(c, QStringLiteral("XML"));
    setXmlHeader(c, QStringLiteral("Root"), QString(), QString(), QString());
    addXmlField(c, "TI10", "NAM", "<Tx><Nm>");
    addPeople();
    BankExportParams p = xmlParams(c);
    ASSERT_TRUE(runXml(p).written);
    // Without a repeated name every transaction writes under the one element.
    EXPECT_EQ(QString::fromUtf8(readFile(p.fileName)), QString::fromUtf8("<Document>\n  <Root>\n    <Tx>\n      <Nm>Zo\xC3\xAB Tan</Nm>\n"
                                    "      <Nm>SPLIT SIXTY</Nm>\n      <Nm>SPLIT SIXTY</Nm>\n    </Tx>\n  </Root>\n</Document>\n"));
}

// The catalogue's XML formats: each file is checked against the schema.
TEST_P(BankXmlTest, CatalogueXmlFormatsValidate)
{
    addPeople();
    db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '081', "
                                        "'DBS BANK')"));
    db::Query::run(db(), QStringLiteral("DELETE FROM OUTDSK_H"));
    int formats = 0;
    QStringList failures;
    for (const BankCatalogueTemplate& t : BankCatalogueTemplates()) {
        if (QLatin1String(t.bankFormat) != QLatin1String("XML"))
            continue;
        ++formats;
        const QString code = QString::fromUtf8(t.code);
        loadCatalogueTemplate(t);
        const BankExportParams p = catalogueParams(code);
        ui::ScriptedPrompt prompt;
        ui::CountingProgress progress;
        BankXmlWriter writer(db(), p, prompt, progress);
        QString file;
        try {
            file = writer.writeTemplateXmlFile();
        } catch (const Error& e) {
            failures << code + QStringLiteral(": stopped: ") + e.message();
            continue;
        }
        const QByteArray text = readFile(file);
        const QString errors = Pain001SchemaErrors(text);
        if (!errors.isEmpty())
            failures << code + QStringLiteral(": ") + errors.section(QLatin1Char('\n'), 0, 0);
        // A bank refuses a file whose transactions share an instruction id
        // (the formats that number them; the others carry the user's entry).
        const QStringList ids = elementTexts(text, "InstrId");
        const bool numbered = code.startsWith(QLatin1String("HSBCXML")) || code == QLatin1String("BNPPCX");
        if (numbered && (ids.size() != 3 || QSet<QString>(ids.cbegin(), ids.cend()).size() != ids.size()))
            failures << code + QStringLiteral(": instruction ids repeat: ") + ids.join(QLatin1Char(' '));
        if (elementTexts(text, "MsgId").value(0).isEmpty())
            failures << code + QStringLiteral(": no message id");
    }
    EXPECT_EQ(formats, 8);
    EXPECT_EQ(failures, QStringList()) << failures.join(QLatin1Char('\n')).toStdString();
}

// HSBC's web portal formats number their transactions on from the entry
// (its remembered last number): every transaction its own id, and the
// last one kept for the next file.
TEST_P(BankXmlTest, HsbcPortalTransactionsEachTakeTheNextInstructionId)
{
    addPeople();
    db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '081', "
                                        "'DBS BANK')"));
    for (const char* code : {"HSBCXML", "HSBCXML2"}) {
        loadCatalogueTemplate(code);
        BankExportParams p = catalogueParams(QString::fromLatin1(code));
        p.senderReference = QStringLiteral("41");
        BankXmlWriter writer(db(), p, prompt_, progress_);
        const QByteArray file = readFile(writer.writeTemplateXmlFile());
        EXPECT_EQ(elementTexts(file, "InstrId"), (QStringList{"BGSGA0000042", "BGSGA0000043", "BGSGA0000044"})) << code;
        EXPECT_EQ(GetBankFormatSetting(db(), QString::fromLatin1(code), QStringLiteral("PARA1")), QStringLiteral("44"));
        EXPECT_EQ(Pain001SchemaErrors(file), QString()) << code;
    }
}

// Two files of one format and one payment date: each its own message id
// (the entry and the format's running number) and the run's creation time.
TEST_P(BankXmlTest, EveryFileCarriesItsOwnMessageIdAndCreationTime)
{
    addPeople();
    addTemplate(QStringLiteral("COMMERZ"));
    loadCatalogueTemplate("HSBC");
    QStringList commerz, hsbc;
    for (int run = 0; run < 2; ++run) {
        BankExportParams p = xmlParams(QStringLiteral("COMMERZ"));
        p.now = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 5));
        ASSERT_TRUE(runXml(p).written);
        const QByteArray file = readFile(p.fileName);
        commerz << elementTexts(file, "MsgId");
        EXPECT_EQ(elementTexts(file, "CreDtTm"), QStringList{QStringLiteral("2026-12-18T10:30:05.000")});
        EXPECT_EQ(elementTexts(file, "ReqdExctnDt"), QStringList{QStringLiteral("2026-12-28")});
        EXPECT_EQ(Pain001SchemaErrors(file), QString());

        BankExportParams t = catalogueParams(QStringLiteral("HSBC"));
        t.particulars = QStringLiteral("PAYMENT");
        t.now = QDateTime(QDate(2026, 12, 18), QTime(9, 15, 0));
        BankXmlWriter writer(db(), t, prompt_, progress_);
        const QByteArray xml = readFile(writer.writeTemplateXmlFile());
        hsbc << elementTexts(xml, "MsgId");
        EXPECT_EQ(elementTexts(xml, "CreDtTm"), QStringList{QStringLiteral("2026-12-18T09:15:00")});
        EXPECT_EQ(Pain001SchemaErrors(xml), QString());
    }
    EXPECT_EQ(commerz, (QStringList{"261218103005000001", "261218103005000002"}));
    EXPECT_EQ(hsbc, (QStringList{"PAYMENT000001", "PAYMENT000002"}));
    // An id at the schema's 35 characters gives way to the number.
    EXPECT_EQ(UniqueMessageId(QString(40, QLatin1Char('A')), 7), QString(29, QLatin1Char('A')) + QStringLiteral("000007"));
}

// DEUTSCHE's message identification is the entry the set-up shows, and a
// run without one stops before any file; HSBCSAP's HSBCnet ID must be a BIC.
TEST_P(BankXmlTest, DeutscheNeedsItsMessageIdAndHsbcSapABic)
{
    addPeople();
    loadCatalogueTemplate("DEUTSCHE");
    loadCatalogueTemplate("HSBCSAP");
    BankExportParams d = catalogueParams(QStringLiteral("DEUTSCHE"));
    d.particulars = QStringLiteral("  ");
    d.labelCaptions.insert(QStringLiteral("Label3"), QStringLiteral("Message Identification"));
    try {
        runXml(d);
        FAIL() << "DEUTSCHE ran without a message id";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Message Identification is a mandatory field!"));
    }
    EXPECT_FALSE(QFile::exists(d.fileName));
    d.particulars = QStringLiteral("PAYMENT");
    ASSERT_TRUE(runXml(d).written);
    EXPECT_EQ(elementTexts(readFile(d.fileName), "MsgId"), QStringList{QStringLiteral("PAYMENT000001")});
    EXPECT_EQ(Pain001SchemaErrors(readFile(d.fileName)), QString());
    QFile::remove(d.fileName);

    BankExportParams h = catalogueParams(QStringLiteral("HSBCSAP"));
    for (const char* notBic : {"XML", "HSBCSGSG1", "hsbcsgsgxxx", "HSBC SGSGXXX"}) {
        h.companyId = QString::fromLatin1(notBic);
        try {
            runXml(h);
            FAIL() << "HSBCSAP ran with " << notBic;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("HSBCnet ID \"") + h.companyId.trimmed() + QStringLiteral("\" is not a BIC")))
                << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(h.fileName)) << notBic;
    }
    for (const char* bic : {"HSBCSGSG", "HSBCSGSGXXX"}) {
        h.companyId = QString::fromLatin1(bic);
        ASSERT_TRUE(runXml(h).written) << bic;
        EXPECT_EQ(elementTexts(readFile(h.fileName), "BICOrBEI"), QStringList{QString::fromLatin1(bic)});
        EXPECT_EQ(Pain001SchemaErrors(readFile(h.fileName)), QString()) << bic;
    }
}

// A company code chosen at logon pays from that company's account and in
// its name.
TEST_P(BankXmlTest, ChosenCompanyCodePaysFromItsOwnAccount)
{
    addPeople();
    createTables({"PAYPARA2"});
    addBic(QStringLiteral("7375"), QStringLiteral("UOVBSGSGXXX"));
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA2 ([TYPE], CODE, COMPANY, CBANK_CODE, CBANK_BRANCH, CBANK_ACCOUNT_NO) "
                                        "VALUES ('COM', 'C2', 'SECOND CO PTE LTD', '7375', '001', '4510009999')"));
    addTemplate(QStringLiteral("COMMERZ"));
    BankExportParams p = xmlParams(QStringLiteral("COMMERZ"));
    p.companyCode = QStringLiteral("C2");
    ASSERT_TRUE(runXml(p).written);
    const QByteArray file = readFile(p.fileName);
    EXPECT_EQ(elementTexts(file, "Nm").mid(0, 2), (QStringList{"SECOND CO PTE LTD", "SECOND CO PTE LTD"}));
    EXPECT_EQ(elementTexts(file, "BIC").value(0), QStringLiteral("UOVBSGSGXXX"));
    EXPECT_TRUE(file.contains("<Id>4510009999</Id>"));
    EXPECT_FALSE(file.contains("0720123456"));
}

VELTO_DB_TEST_SUITE(BankXmlTest);

} // namespace
} // namespace velto::test
