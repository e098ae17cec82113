// A bank format added by one definition and its template rows, run through
// the generic export steps; and how the formats are found by code.
#include "bank_fixture.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/bank_format.h"
#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_run.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFile>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

// A made-up bank: the batch number is entered and names the file; a batch
// line opens the file, a summary line closes the details, no header. The
// export form shows the batch number's row under its own caption and
// proposes the file's name; the template list leaves the format out.
BankFormat addedFormat()
{
    BankFormat f = BankFormat::named("PAYTEST");
    f.setup = [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\PAY_NNNN.txt");
        r.show("EditPar", "Batch No.").max("EditPar", 4).text("EditPar", "0001");
        r.batchRowHidden();
    };
    f.listed = false;
    f.checkEntries = [](BankFormatRun& r) { r.mandatory(r.params.particulars.trimmed(), "Label3"); };
    f.prepare = [](BankFormatRun& r) { r.params.fileName.replace(QLatin1String("NNNN"), r.params.particulars.trimmed()); };
    f.writesHeader = false;
    f.writesOpeningRecord = true;
    f.writesClosingRecord = true;
    return f;
}

class BankAddedFormatTest : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        addCompany();
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("1000.00"));
        addEmployee(QStringLiteral("E002"), QStringLiteral("LIM MEI LING"));
        addAccount(QStringLiteral("E002"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("123456789"), true);
        addPay(QStringLiteral("E002"), QStringLiteral("2345.67"));

        const QString c = QStringLiteral("PAYTEST");
        addTemplate(c);
        addField(c, "H10", "FIX", 1, 3, "HDR");
        addField(c, "A10", "FIX", 1, 3, "BAT");
        addField(c, "A11", "ED1", 4, 9);
        addField(c, "D10", "AC#", 1, 10);
        addField(c, "D11", "PAY", 11, 20);
        addField(c, "X10", "FIX", 1, 3, "SUM");
        addField(c, "X11", "CRD", 4, 15);
        addField(c, "F10", "FIX", 1, 3, "END");
        addField(c, "F11", "NRN2", 4, 8);
        formats_ = BankFormats::builtIn();
        formats_.add(addedFormat());
    }

    BankExportParams paramsOf(const QString& batch)
    {
        BankExportParams p = params(QStringLiteral("PAYTEST"));
        p.formats = &formats_;
        p.particulars = batch;
        p.labelCaptions.insert(QStringLiteral("Label3"), QStringLiteral("Batch No."));
        p.fileName = dir_.filePath(QStringLiteral("PAY_NNNN.txt"));
        return p;
    }

    BankRunResult runFormat(const BankExportParams& p)
    {
        ui::ScriptedPrompt prompt;
        ui::CountingProgress counting;
        BankExportRun run(db(), p, prompt, counting);
        return run.run();
    }

    BankFormats formats_;
};

TEST_P(BankAddedFormatTest, WritesItsRecordsUnderItsFileName)
{
    BankExportParams p = paramsOf(QStringLiteral(" 0042 "));
    p.companyId = QStringLiteral("B00042");
    const BankRunResult r = runFormat(p);
    ASSERT_TRUE(r.written);
    ASSERT_EQ(r.files, QStringList{dir_.filePath(QStringLiteral("PAY_0042.txt"))});
    EXPECT_EQ(readFile(r.files.first()), QByteArray("BATB00042\r\n"
                                                    "00120001230000100000\r\n"
                                                    "123456789 0000234567\r\n"
                                                    "SUM000000334567\r\n"
                                                    "END00002\r\n"));
    EXPECT_EQ(r.controlTotal.toString(2), QStringLiteral("3345.67"));
    EXPECT_EQ(r.recordCount, 2);
}

TEST_P(BankAddedFormatTest, RefusesARunWithoutItsBatchNumber)
{
    try {
        runFormat(paramsOf(QStringLiteral("  ")));
        ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Batch No. is a mandatory field!"));
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{});
}

// Without the added format the run knows the code no more and writes the
// same template as a plain text file: header, details and footer, under the
// name as entered.
TEST_P(BankAddedFormatTest, UnknownToTheRunItIsAPlainTextFile)
{
    BankExportParams p = paramsOf(QStringLiteral("0042"));
    p.formats = nullptr;
    const BankRunResult r = runFormat(p);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.files, QStringList{dir_.filePath(QStringLiteral("PAY_NNNN.txt"))});
    EXPECT_EQ(readFile(r.files.first()), QByteArray("HDR\r\n"
                                                    "00120001230000100000\r\n"
                                                    "123456789 0000234567\r\n"
                                                    "END00002\r\n"));
}

// The run's own formats also choose the record range of a template, the
// value of a field code and the banks paid: a second added format whose
// detail rows run in the long range, whose scheme code reads "BBAN" for
// product OPL and which pays bank 7339 alone. Unknown to the run, the same
// template is a plain file of every bank's payments and its short range.
TEST_P(BankAddedFormatTest, ItsRecordRangeFieldValuesAndBanksAreItsOwn)
{
    const QString c = QStringLiteral("PAYLONG");
    addTemplate(c);
    addField(c, "D005", "FSC", 1, 4, "X");
    addField(c, "D10", "AC#", 5, 14);
    BankFormat f = BankFormat::named("PAYLONG");
    f.writesHeader = false;
    f.writesFooter = false;
    f.longRangeRecords = QStringLiteral("D");
    f.oplSchemeIsBban = true;
    f.paidBanks = QStringLiteral(" = '7339'");
    formats_.add(std::move(f));

    BankExportParams p = params(c);
    p.formats = &formats_;
    p.productValue = QStringLiteral("OPL");
    p.fileName = dir_.filePath(QStringLiteral("long.txt"));
    BankRunResult r = runFormat(p);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(readFile(p.fileName), QByteArray("BBAN123456789 \r\n"));

    p.formats = nullptr;
    r = runFormat(p);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(readFile(p.fileName), QByteArray("0012000123\r\n"
                                               "123456789 \r\n"));
}

// The export form's set-up of the added format: the general reset, then its
// preset, and its proposed name under the reports folder. Unknown to the
// form, the same template gets the reset alone and keeps the name it had
// (its folders too, under the reports folder);
// the template list offers it only then.
TEST_P(BankAddedFormatTest, ItsPresetSetsUpTheExportForm)
{
    using K = FormChange::Kind;
    FormatSetupContext c;
    c.code = QStringLiteral("PAYTEST");
    c.exportPeriod = c.logonPeriod = QStringLiteral("202403");
    c.companyName = QStringLiteral("VELTO DEMO PTE LTD");
    c.currentFileName = QStringLiteral("C:\\VELTOTMP\\OUTFILE.TXT");
    c.reportsFolder = dir_.filePath(QStringLiteral("REPORTS"));
    c.formats = &formats_;
    const FormatSetup own = SetupBankFormat(db(), c);
    const QList<FormChange> preset = {
        {QStringLiteral("Label3"), K::Caption, QStringLiteral("Batch No.")},
        {QStringLiteral("Label3"), K::Visible, true},
        {QStringLiteral("EditPar"), K::Visible, true},
        {QStringLiteral("EditPar"), K::MaxLength, 4},
        {QStringLiteral("EditPar"), K::Text, QStringLiteral("0001")},
        {QStringLiteral("Edit2"), K::Visible, false},
        {QStringLiteral("Label11"), K::Visible, false},
    };
    ASSERT_GT(own.changes.size(), preset.size());
    EXPECT_EQ(own.changes.mid(own.changes.size() - preset.size()), preset);
    EXPECT_EQ(own.fileName, dir_.filePath(QStringLiteral("REPORTS/VELTO DEMO PTE LTD/202403/PAY_NNNN.txt")));

    c.formats = nullptr;
    const FormatSetup plain = SetupBankFormat(db(), c);
    EXPECT_EQ(plain.changes, own.changes.mid(0, own.changes.size() - preset.size()));
    EXPECT_EQ(plain.fileName, dir_.filePath(QStringLiteral("REPORTS/VELTO DEMO PTE LTD/202403/VELTOTMP/OUTFILE.TXT")));

    auto listed = [&](const BankFormats& formats) {
        for (const BankTemplateEntry& e : ListBankTemplates(db(), false, formats))
            if (e.code == QLatin1String("PAYTEST"))
                return true;
        return false;
    };
    EXPECT_FALSE(listed(formats_));
    EXPECT_TRUE(listed(BankFormats::builtIn()));
}

VELTO_DB_TEST_SUITE(BankAddedFormatTest);

TEST(BankFormatsTest, FindsACodeByItsOwnFormatThenItsLongestPrefix)
{
    BankFormats formats;
    auto add = [&](const char* code, bool byPrefix, qint64 mark) {
        BankFormat f = BankFormat::named(code);
        f.byPrefix = byPrefix;
        f.sequenceBase = mark;
        formats.add(std::move(f));
    };
    add("HS", true, 1);
    add("HSBC", true, 2);
    add("HSBCG3", false, 3);
    const struct {
        const char* code;
        qint64 mark;
    } cases[] = {{"HSBCG3", 3}, {"HSBCXML", 2}, {"HSBC", 2}, {"HSX", 1}, {"HSBCG", 2}, {"H", 0}, {"", 0}, {"XHSBC", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(formats.of(QString::fromLatin1(c.code)).sequenceBase, c.mark) << c.code;
    EXPECT_THROW(add("HSBCG3", false, 4), Error);
}

// A field rule given by code lands on the code's own format; a code without
// one gets a copy of the format that served it, so nothing else changes. A
// rule given by prefix reaches every code under it, formats added later too;
// the prefix format it makes serves the codes under it as before, not as the
// prefix's own code.
TEST(BankFormatsTest, FieldRulesReachTheCodesTheyAreGiven)
{
    BankFormats formats;
    BankFormat hs = BankFormat::named("HS");
    hs.byPrefix = true;
    hs.sequenceBase = 7;
    formats.add(std::move(hs));
    formats.add(BankFormat::named("HSBCG3"));
    BankFormat hsb = BankFormat::named("HSB");
    hsb.sequenceBase = 9;
    formats.add(std::move(hsb));
    const BankFieldRule a = BankFieldRule::SequenceCountsUp;
    const BankFieldRule b = BankFieldRule::DateDayFirst;
    formats.give(a, {"HSBCG3", "HSX", "PLAIN"});
    formats.giveByPrefix(b, "HSB");
    formats.add(BankFormat::named("HSBX"));

    const struct {
        const char* code;
        bool a, b;
        qint64 base;
    } cases[] = {{"HSBCG3", true, true, 0}, {"HSX", true, false, 7}, {"HSY", false, false, 7},
                 {"HSBQ", false, true, 7}, {"HSB", false, true, 9},    {"HSBX", false, true, 0},
                 {"PLAIN", true, false, 0},
                 {"OTHER", false, false, 0}};
    for (const auto& c : cases) {
        const BankFormat& f = formats.of(QString::fromLatin1(c.code));
        EXPECT_EQ(f.has(a), c.a) << c.code;
        EXPECT_EQ(f.has(b), c.b) << c.code;
        EXPECT_EQ(f.sequenceBase, c.base) << c.code;
    }
    // A prefix format added after a code under it was given a rule would no
    // longer serve that code.
    BankFormat later = BankFormat::named("HSX");
    later.byPrefix = true;
    EXPECT_THROW(formats.add(std::move(later)), Error);
}

TEST(BankFormatsTest, BuiltInFamiliesServeEachCodeOnce)
{
    // Building the families raises on a code defined twice.
    const BankFormats& f = BankFormats::builtIn();
    EXPECT_EQ(f.of(QStringLiteral("UOBTT")).writer, BankWriterKind::RebuiltHeader);
    EXPECT_TRUE(f.of(QStringLiteral("DBS_I3")).splitsByAccountLimit);
    EXPECT_TRUE(f.of(QStringLiteral("DBSXML")).splitsByAccountLimit);
    EXPECT_TRUE(f.of(QStringLiteral("HSBCXML2")).checkEntries != nullptr);
    EXPECT_FALSE(f.of(QStringLiteral("UOBG3")).splitsByAccountLimit);
}

} // namespace
} // namespace velto::test
