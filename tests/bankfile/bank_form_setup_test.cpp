// The per-format set-up of the export form as a service: the changes it
// returns, the counters and remembered rows it writes, and the proposed
// file names, on both engines.
#include "bank_fixture.h"

#include "bankfile/bank_format.h"
#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_settings.h"
#include "platform/db/query.h"

#include <QDir>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// Calls SetupBankFormat directly, with no widget involved, and inspects the list of changes it
// returns. The calls within one test body share raised_, as the choices made during one opening of
// the form do; a new test body starts with it false.
class BankFormSetupTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        createTables({"CUSTOM"});
        addCompany();
    }
    // Fixes the clock, period and company name so that proposed names and texts can be compared
    // literally. No reports folder is set here; a test that needs one sets it on the returned
    // context before calling SetupBankFormat itself.
    FormatSetupContext context(const QString& code)
    {
        FormatSetupContext c;
        c.code = code;
        c.exportPeriod = QStringLiteral("202403");
        c.logonPeriod = QStringLiteral("202403");
        c.now = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7));
        c.companyName = QStringLiteral("VELTO DEMO PTE LTD");
        c.currentFileName = QStringLiteral("C:\\VELTOTMP\\OUTFILE.TXT");
        // The context carries a pointer to the flag, not its value. Each setup() builds a new
        // context, so this shared flag is how a later call learns that an earlier one has raised
        // the sequence.
        c.dbsSequenceRaised = &raised_;
        return c;
    }
    FormatSetup setup(const QString& code) { return SetupBankFormat(db(), context(code)); }
    // Reads the stored counter itself, so a test can tell a number that was really raised from one
    // that is merely shown in an entry.
    qint64 auto6() { return db::Query::scalar(db(), QStringLiteral("SELECT AUTO6 FROM TRNNO")).asInt(); }
    int paypara6Rows(const QString& code)
    {
        return int(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM PAYPARA6 WHERE CODE = :C"), {{"C", code}}).asInt());
    }
    void setting(const char* module, const char* parameter, const QString& value)
    {
        // Inserts without looking for an existing row, so a test gives each module and parameter
        // pair once.
        db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:M, :P, :V)"),
                       {{"M", QString::fromLatin1(module)}, {"P", QString::fromLatin1(parameter)}, {"V", value}});
    }
    // Set back to false by a test that wants the next setup() to count as a new opening.
    bool raised_ = false;
};

// The last value a change of this kind gave the control.
QVariant last(const FormatSetup& s, const char* control, FormChange::Kind kind)
{
    // The scan runs to the end instead of stopping at the first match, because a set-up may change
    // the same control several times and the later change wins. With no match the QVariant stays
    // invalid and converts to an empty string, 0 or false.
    QVariant v;
    for (const FormChange& c : s.changes)
        if (c.control == QLatin1String(control) && c.kind == kind)
            v = c.value;
    return v;
}
QString textOf(const FormatSetup& s, const char* control) { return last(s, control, FormChange::Kind::Text).toString(); }
QString captionOf(const FormatSetup& s, const char* label) { return last(s, label, FormChange::Kind::Caption).toString(); }
// False both for a control the set-up hides and for one it does not mention.
bool shown(const FormatSetup& s, const char* control) { return last(s, control, FormChange::Kind::Visible).toBool(); }

// The order of the choices matters here: DBS must come first to take the raised number, and DBSI
// and the second DBS then show that the flag is shared across different codes, not kept per code.
TEST_P(BankFormSetupTest, DbsFamilyRaisesTheSequenceOncePerOpening)
{
    // auto6 starts at 41: the first DBS-family choice shows 00042, the
    // later ones of the same opening the preset 00001.
    const FormatSetup first = setup(QStringLiteral("DBS"));
    EXPECT_EQ(auto6(), 42);
    EXPECT_EQ(textOf(first, "EditCoCode"), QStringLiteral("00042"));
    EXPECT_EQ(captionOf(first, "Label5"), QStringLiteral("Message Sequence No."));
    EXPECT_EQ(last(first, "EditCoCode", FormChange::Kind::MaxLength).toInt(), 5);
    EXPECT_EQ(textOf(first, "Edit2"), QStringLiteral("SALARY"));
    EXPECT_EQ(last(first, "ComboBoxMailInstruction", FormChange::Kind::Items).toStringList(),
              (QStringList{QStringLiteral("22"), QStringLiteral("20")}));
    EXPECT_EQ(first.fileName, QStringLiteral("A:\\DBS.TXT"));

    const FormatSetup dbsi = setup(QStringLiteral("DBSI"));
    const FormatSetup again = setup(QStringLiteral("DBS"));
    // Still 42 after two more choices: raised_ is true by now, so neither of them touches TRNNO.
    EXPECT_EQ(auto6(), 42);
    EXPECT_EQ(textOf(dbsi, "EditCoCode"), QStringLiteral("00001"));
    EXPECT_EQ(textOf(again, "EditCoCode"), QStringLiteral("00001"));
    // Only DBS offers the product ID.
    EXPECT_FALSE(shown(dbsi, "ComboBoxMailInstruction"));

    // A new opening raises again.
    raised_ = false;
    // The counter has gone from 41 to 42 and now to 43, shown zero-filled to five digits, the same
    // length the entry is limited to.
    EXPECT_EQ(textOf(setup(QStringLiteral("DBS1")), "EditCoCode"), QStringLiteral("00043"));
}

TEST_P(BankFormSetupTest, FirstDbsXmlCreatesItsRememberedRow)
{
    // Without this check the count of 1 below would prove nothing, since the row might have been
    // there before the set-up ran.
    ASSERT_EQ(paypara6Rows(QStringLiteral("DBSXML")), 0);
    const FormatSetup s = setup(QStringLiteral("DBSXML"));
    EXPECT_EQ(paypara6Rows(QStringLiteral("DBSXML")), 1);
    EXPECT_EQ(textOf(s, "EditPar"), QStringLiteral("PAYMENT"));
    EXPECT_EQ(textOf(s, "Edit2"), QStringLiteral("00001"));
    EXPECT_EQ(captionOf(s, "Label3"), QStringLiteral("Message Identification"));
    EXPECT_EQ(captionOf(s, "Label11"), QStringLiteral("Payment Info Identification"));
    EXPECT_EQ(last(s, "EditPar", FormChange::Kind::MaxLength).toInt(), 35);
    EXPECT_FALSE(shown(s, "Edit4"));
    EXPECT_FALSE(shown(s, "wwDBComboBoxSort"));
    // The stamp in the name is context().now written as year to second: 5 March 2024, 09:08:07
    // gives 20240305090807.
    EXPECT_EQ(s.fileName, QStringLiteral("ISO1Pain001.STP.ClientID?.PAYMENT_20240305090807.XML"));

    // Remembered values come back on the next choice; PARA1 feeds the hidden Edit4.
    SetBankFormatSetting(db(), QStringLiteral("DBSXML"), QStringLiteral("PARA1"), QStringLiteral("INS7"));
    SetBankFormatSetting(db(), QStringLiteral("DBSXML"), QStringLiteral("PARA2"), QStringLiteral("MSG9"));
    SetBankFormatSetting(db(), QStringLiteral("DBSXML"), QStringLiteral("PARA3"), QStringLiteral("CO12"));
    SetBankFormatSetting(db(), QStringLiteral("DBSXML"), QStringLiteral("PARA4"), QStringLiteral("00077"));
    const FormatSetup again = setup(QStringLiteral("DBSXML"));
    // Four different values make a mixed-up mapping visible: PARA1 belongs to Edit4, PARA2 to
    // EditPar, PARA3 to EditCoCode and PARA4 to Edit2.
    EXPECT_EQ(textOf(again, "EditPar"), QStringLiteral("MSG9"));
    EXPECT_EQ(textOf(again, "EditCoCode"), QStringLiteral("CO12"));
    EXPECT_EQ(textOf(again, "Edit2"), QStringLiteral("00077"));
    EXPECT_EQ(textOf(again, "Edit4"), QStringLiteral("INS7"));
    // The second choice finds the row the first one made and adds no other, so choosing the format
    // repeatedly does not pile up rows.
    EXPECT_EQ(paypara6Rows(QStringLiteral("DBSXML")), 1);
}

TEST_P(BankFormSetupTest, ProposedFileNames)
{
    // Without a reports folder the names stay as the formats give them.
    EXPECT_EQ(setup(QStringLiteral("POSB")).fileName, QStringLiteral("A:\\SALFLE50"));
    EXPECT_EQ(setup(QStringLiteral("PELKO2")).fileName, QStringLiteral("C:\\MARPAY.TXT"));
    EXPECT_EQ(setup(QStringLiteral("ABN_G3")).fileName, QStringLiteral("C:\\ABN_G3.TXT"));
    EXPECT_EQ(setup(QStringLiteral("CIMBG3")).fileName, QStringLiteral("C:\\CIMBG3.txt"));
    EXPECT_EQ(setup(QStringLiteral("RCMS_G3")).fileName, QStringLiteral("C:\\RCMS_Domestic.txt"));
    // A code no entry names keeps the current name.
    const FormatSetup unknown = setup(QStringLiteral("UOBTT2"));
    EXPECT_EQ(unknown.fileName, QStringLiteral("C:\\VELTOTMP\\OUTFILE.TXT"));
    EXPECT_FALSE(shown(unknown, "EditCoCode"));
    EXPECT_FALSE(shown(unknown, "DateEdit1"));
    EXPECT_TRUE(shown(unknown, "wwDBComboBoxSort"));
    // POSB2 with the company's bank code 9999.
    db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET CBANK_CODE = '9999'"));
    FormatSetupContext c = context(QStringLiteral("POSB2"));
    // The context has its own field for the bank code, so the UPDATE of PAYPARA1 alone would leave
    // it unset in c.
    c.cbankCode = QStringLiteral("9999");
    EXPECT_EQ(SetupBankFormat(db(), c).fileName, QStringLiteral("A:\\DPAY1."));

    // With the reports folder: company and period folders, name without its drive.
    QTemporaryDir reports;
    c = context(QStringLiteral("DBSG3"));
    c.reportsFolder = reports.path();
    c.companyName = QStringLiteral("A/B*C$D\\E");
    const QString name = SetupBankFormat(db(), c).fileName;
    EXPECT_EQ(name, reports.path() + QStringLiteral("/ABCDE/202403/DBS.TXT"));
    // The folders exist as soon as the set-up returns, before any export has run.
    EXPECT_TRUE(QDir(reports.path() + QStringLiteral("/ABCDE/202403")).exists());
    // A folder inside the proposed name becomes a folder under the period.
    c = context(QStringLiteral("SVENSKA"));
    c.reportsFolder = reports.path();
    // The customer number is zero-filled to seven digits in the name, 42 becoming 0000042, and the
    // date part 20240305 is the day of c.now.
    c.companyId = QStringLiteral("42");
    EXPECT_EQ(SetupBankFormat(db(), c).fileName,
              reports.path() + QStringLiteral("/VELTO DEMO PTE LTD/202403/BANK/SGDOWD20240305HANDSGSGB0000042.dat"));
    EXPECT_TRUE(QDir(reports.path() + QStringLiteral("/VELTO DEMO PTE LTD/202403/BANK")).exists());
    // JPM_GIRO: the form's own folder rule on the whole current name.
    c = context(QStringLiteral("JPM_GIRO"));
    // A bare name with neither drive nor folder. The same c is used twice: without a reports
    // folder GIRO.TXT goes to A:\, with one it goes below the company and period folders.
    c.currentFileName = QStringLiteral("GIRO.TXT");
    EXPECT_EQ(SetupBankFormat(db(), c).fileName, QStringLiteral("A:\\GIRO.TXT"));
    c.reportsFolder = reports.path();
    EXPECT_EQ(SetupBankFormat(db(), c).fileName, reports.path() + QStringLiteral("/VELTO DEMO PTE LTD/202403/GIRO.TXT"));
}

TEST_P(BankFormSetupTest, SettingsDecideTheOcbcAndHashNames)
{
    // The settings are added step by step and stay in the table, so the order of the checks
    // counts: the names built from HASH have to be read before OUTBOUND exists. They consist of
    // the HASH value, \hash\IN\, the format code and .TXT.
    setting("BANK", "HASH", QStringLiteral("D:\\H"));
    EXPECT_EQ(setup(QStringLiteral("OCBCPN")).fileName, QStringLiteral("D:\\H\\hash\\IN\\OCBCPN.TXT"));
    EXPECT_EQ(setup(QStringLiteral("OCBCG3")).fileName, QStringLiteral("D:\\H\\hash\\IN\\OCBCG3.TXT"));
    // OUTBOUND holds a complete file name, not a folder. It wins over HASH, which is still set,
    // and gives the five OCBC codes below the same name.
    setting("BANK", "OUTBOUND", QStringLiteral("E:\\OUT\\PAY.TXT"));
    for (const char* code : {"OCBC", "OCBC3", "OCBCG3", "OCBCAG3", "OCBCPN"})
        EXPECT_EQ(setup(QString::fromLatin1(code)).fileName, QStringLiteral("E:\\OUT\\PAY.TXT")) << code;
    setting("ENCRYPTION", "INBOX", QStringLiteral("F:\\INBOX\\S2B.CSV"));
    EXPECT_EQ(setup(QStringLiteral("S2B-IP")).fileName, QStringLiteral("F:\\INBOX\\S2B.CSV"));
    // INBOX concerns S2B-IP; S2B-PR keeps its own name although the setting is present.
    EXPECT_EQ(setup(QStringLiteral("S2B-PR")).fileName, QStringLiteral("C:\\SALARY.CSV"));
}

TEST_P(BankFormSetupTest, TemplateRowsShapeTheEntries)
{
    // HKSHB-FL: two lines a payment when the template has P10.
    addTemplate(QStringLiteral("HKSHB-FL"));
    // Read before P10 exists, so that the step from 1 to 2 can come from nothing but the added
    // row.
    EXPECT_EQ(setup(QStringLiteral("HKSHB-FL")).paymentLineCount, 1);
    addField(QStringLiteral("HKSHB-FL"), QStringLiteral("P10"), QStringLiteral("FIX"), 1, 3, QStringLiteral("ABC"));
    EXPECT_EQ(setup(QStringLiteral("HKSHB-FL")).paymentLineCount, 2);
    // HEX: the description row only with H19 of code ED2.
    addField(QStringLiteral("HEX"), QStringLiteral("H19"), QStringLiteral("ED1"), 1, 3);
    // The H19 row is there, but its formula code is ED1, so the presence of the row is not enough.
    // The UPDATE then changes just the code to ED2, and the entry appears.
    EXPECT_FALSE(shown(setup(QStringLiteral("HEX")), "Edit2"));
    db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_D SET FORMULA_CODE = 'ED2' WHERE CODE = 'HEX'"));
    const FormatSetup hex = setup(QStringLiteral("HEX"));
    EXPECT_TRUE(shown(hex, "Edit2"));
    EXPECT_EQ(captionOf(hex, "Label11"), QStringLiteral("PAYMENT DESCRIPTION"));
    // DEU3 reads its own D23; DEU4 never finds DEU3's.
    addField(QStringLiteral("DEU3"), QStringLiteral("D23"), QStringLiteral("CUR"), 1, 3);
    EXPECT_EQ(textOf(setup(QStringLiteral("DEU3")), "Edit2"), QStringLiteral("SGD"));
    // textOf() also gives an empty string when the set-up does not touch the text, so this accepts
    // an emptied entry as well as an untouched one.
    EXPECT_EQ(textOf(setup(QStringLiteral("DEU4")), "Edit2"), QString());
}

TEST_P(BankFormSetupTest, PresetsOfSampleFormats)
{
    // One expectation: after the set-up for code, the last change of this kind to this control
    // carries value. It is a QVariant because the kinds carry different types, such as a text, a
    // list index, a list of items, a flag or a position.
    struct Case {
        const char* code;
        const char* control;
        FormChange::Kind kind;
        QVariant value;
    };
    using K = FormChange::Kind;
    // The dated texts follow from the period 202403 in context(), written as MAR 2024, MAR2024,
    // MAR/2024 or MARCH depending on the format. BNP keeps nine characters of the company name, so
    // VELTO DEMO PTE LTD becomes VELTO DEM, while CIMBNEW takes it whole.
    const Case cases[] = {
        {"SOCIGENE", "EditCoCode", K::Text, QStringLiteral("PAYMENT")},
        {"SOCIGENE", "ComboBoxMailInstruction", K::Chosen, 2},
        {"UBS_GIRO", "Edit2", K::Text, QStringLiteral("SALA/MAR2024")},
        {"UBS_GIRO", "ComboBoxCategory", K::Chosen, 4},
        {"AME3", "Edit4", K::Text, QStringLiteral("MAR 2024 SALARY")},
        {"HSBC_TIS", "EditCoCode", K::Text, QStringLiteral("MAR 2024 SALARY")},
        {"S2B-PR", "EditCoCode", K::Text, QStringLiteral("SALARY FOR MARCH")},
        {"PELKO", "Edit4", K::Text, QStringLiteral("MAR/2024")},
        {"PELKO2", "Edit4", K::Text, QStringLiteral("41")},
        {"BNP", "EditCoCode", K::Text, QStringLiteral("VELTO DEM")},
        {"CIMBNEW", "EditCoCode", K::Text, QStringLiteral("VELTO DEMO PTE LTD")},
        {"BTMU", "cbbLevel", K::Chosen, 1},
        {"ANZ_G3", "wwDBComboBox1", K::Chosen, 2},
        {"DEUG3", "Label2", K::Caption, QStringLiteral("Transaction Date")},
        {"MIZN", "Label11", K::Caption, QStringLiteral("Operator")},
        {"MIZUHO", "Label11", K::Caption, QStringLiteral("Approver")},
        {"HSBCXML2", "ComboBoxMailInstruction", K::Items, QStringList{QStringLiteral("SALA"), QStringLiteral("PAYR")}},
        {"CITIGDG3", "cbo1", K::Items, QStringList{QStringLiteral("Blank"), QStringLiteral("SYYMMNNNNNN")}},
        {"CITI", "wwDBComboBoxDecimal", K::Bind, QStringLiteral("MSG2")},
        {"DBS_I3", "wwDBComboBoxProduct", K::Bind, QString()},
        {"UOBBIBG3", "cbbLevel", K::Chosen, 1},
        {"STD", "Label1", K::Caption, QStringLiteral("Drive")},
        {"STD4", "ComboBoxMailInstruction", K::Visible, true},
        {"STD5", "ComboBoxMailInstruction", K::Visible, false},
        {"BTMN", "pnlBTM", K::Left, 4},
        {"HKSHB-PP", "EditPar", K::NormalCase, true},
    };
    for (const Case& c : cases) {
        const FormatSetup s = setup(QString::fromLatin1(c.code));
        // EXPECT lets the loop go on after a failed row, and the code and control are added to the
        // message because the rows share this one line.
        EXPECT_EQ(last(s, c.control, c.kind), c.value) << c.code << " " << c.control;
    }
    // The JEQ collection customer chooses the third payment type.
    FormatSetupContext ctx = context(QStringLiteral("UOB_MG3"));
    common::CustomerProfile jeq({.customId1 = QStringLiteral("JEQ"), .customId1Value = QStringLiteral("30")});
    ctx.variants = Variants::of(jeq);
    // Chosen is an index from zero, so 2 is the third entry.
    EXPECT_EQ(last(SetupBankFormat(db(), ctx), "cbbLevel", K::Chosen).toInt(), 2);
}

// Looks the format up in the built-in catalogue, which lets the rule test below work without a
// fixture or database.
const BankFormat& builtIn(const char* code)
{
    return BankFormats::builtIn().of(QString::fromLatin1(code));
}

// A plain TEST instead of TEST_P: these functions get their whole input as arguments and no
// database, so a run per engine would add nothing.
TEST(BankFormSetupRules, ListFilterAndNames)
{
    for (const char* code : {"DBSL", "UOBTT", "DBSI", "HKSHB-PP", "STD5", "CITIGDF2", "JPACCESS"})
        EXPECT_FALSE(IsListedBankTemplate(builtIn(code), QStringLiteral("F"))) << code;
    // The same DBS is listed with the flag "F" below. "T" marks a template as internal and hides
    // even a format that could otherwise be chosen.
    EXPECT_FALSE(IsListedBankTemplate(builtIn("DBS"), QStringLiteral("T")));
    for (const char* code : {"DBS", "STD", "CITIGDG3", "HKSHB-FL", "UOBTT2"})
        EXPECT_TRUE(IsListedBankTemplate(builtIn(code), QStringLiteral("F"))) << code;

    // The customer number is fitted to seven places: 123456789 keeps its first seven digits, while
    // " 123 " is trimmed and zero-filled to 0000123.
    EXPECT_EQ(SvenskaFileName(QDate(2024, 3, 5), QStringLiteral("123456789")),
              QStringLiteral("C:\\BANK\\SGDOWD20240305HANDSGSGB1234567.dat"));
    EXPECT_EQ(SvenskaFileName(QDate(2024, 3, 5), QStringLiteral(" 123 ")),
              QStringLiteral("C:\\BANK\\SGDOWD20240305HANDSGSGB0000123.dat"));

    // The old extension is carried over when both names have one: PAY.TXT and NEW.csv give
    // NEW.TXT. A new name without an extension gets none, and an old name without one leaves .csv
    // alone.
    EXPECT_EQ(KeepOldExtension(QStringLiteral("C:\\OUT\\PAY.TXT"), QStringLiteral("/tmp/NEW.csv")), QStringLiteral("/tmp/NEW.TXT"));
    EXPECT_EQ(KeepOldExtension(QStringLiteral("C:\\OUT\\PAY.TXT"), QStringLiteral("/tmp/NEW")), QStringLiteral("/tmp/NEW"));
    EXPECT_EQ(KeepOldExtension(QStringLiteral("C:\\OUT\\PAY"), QStringLiteral("/tmp/NEW.csv")), QStringLiteral("/tmp/NEW.csv"));

    // The last argument is the name to fall back on: UOBPN has no name of its own per service, so
    // X comes back unchanged. UOBYR2K gives IBGINTAP even for Express, where UOB gives IBGGROUP.
    EXPECT_EQ(UobServiceFileName(builtIn("UOB"), QStringLiteral("Express"), QString()), QStringLiteral("A:\\IBGGROUP"));
    EXPECT_EQ(UobServiceFileName(builtIn("UOB_MG3"), QStringLiteral("Express"), QString()), QStringLiteral("A:\\IBGGROUP.txt"));
    EXPECT_EQ(UobServiceFileName(builtIn("UOB_MG3"), QStringLiteral("Normal"), QString()), QStringLiteral("A:\\G3INTAP"));
    EXPECT_EQ(UobServiceFileName(builtIn("UOBPN"), QStringLiteral("Express"), QStringLiteral("X")), QStringLiteral("X"));
    EXPECT_EQ(UobServiceFileName(builtIn("UOBYR2K"), QStringLiteral("Express"), QString()), QStringLiteral("A:\\IBGINTAP"));
    // The number is the position in the file choice, and the name depends on it and on the format.
    // DDMM is part of the returned text as it stands; no date is filled in here.
    EXPECT_EQ(FileChoiceFileName(builtIn("UOBPN"), 1), QStringLiteral("A:\\UGBIDDMM01.txt"));
    EXPECT_EQ(FileChoiceFileName(builtIn("UOBYR2KN"), 1), QStringLiteral("A:\\UITIDDMM01.TXT"));
    EXPECT_EQ(FileChoiceFileName(builtIn("UOBYR2KN"), 0), QStringLiteral("A:\\IBGINTAP"));
}

// DEUTSCHE's file takes its message id from EditPar: that is the entry the
// set-up shows and fills, under the label the run names when it is empty.
TEST_P(BankFormSetupTest, DeutscheShowsTheMessageIdItsFileReads)
{
    const FormatSetup s = setup(QStringLiteral("DEUTSCHE"));
    EXPECT_TRUE(shown(s, "EditPar"));
    EXPECT_EQ(captionOf(s, "Label3"), QStringLiteral("Message Identification"));
    EXPECT_EQ(textOf(s, "EditPar"), QStringLiteral("PAYMENT"));
    // The payment info id sits in Edit4 under Label4 here, whereas DBSXML keeps it in Edit2 under
    // Label11 and hides Edit4. The two set-ups are therefore not interchangeable.
    EXPECT_EQ(captionOf(s, "Label4"), QStringLiteral("Payment Info Identification"));
    EXPECT_EQ(textOf(s, "Edit4"), QStringLiteral("00001"));
}

// TEST_P bodies run only once their suite is instantiated, which this line does; another
// parameterised suite needs a line of its own.
VELTO_DB_TEST_SUITE(BankFormSetupTest);

} // namespace
} // namespace velto::test
