// The tools run on a finished bank file: gpg with a throwaway key, the PGP
// output name, tools written by the test, exit codes and time limits, and
// the masked password of the secure client.
#include "support/qt_print.h"
#include "bank_fixture.h"

#include "bankfile/bank_secret.h"
#include "bankfile/bank_tools.h"
#include "bankfile/tables_notice.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/process/process_runner.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankToolsTest : public BankDbTest {
protected:
    void SetUp() override
    {
        registerBankNoticeTables();
        BankDbTest::SetUp();
        createTables({"PGPSETUP", "PGPBANKSETUP", "CUSTOM"});
        ASSERT_TRUE(program_.isValid());
        bankFile_ = dir_.filePath(QStringLiteral("SAL0107.TXT"));
        writeFile(bankFile_, QByteArray("H20261228VELTO\r\nD0012000123 Zo\xEB Tan 100000\r\n"));
        p_ = params(QStringLiteral("UOB"));
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An executable shell script.
    static void writeScript(const QString& path, const QByteArray& body)
    {
        writeFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    void setting(const char* module, const char* parameter, const QString& value)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:M, :P, :V)"),
                       {{"M", QString::fromLatin1(module)}, {"P", QString::fromLatin1(parameter)}, {"V", value}});
    }
    std::unique_ptr<BankFileTools> tools()
    {
        auto t = std::make_unique<BankFileTools>(db(), prompt_, runner_, program_.path(), &seal_);
        t->setUploadPausesMs(0, 0);
        t->setExport(p_);
        return t;
    }
    // A throwaway gpg home with one key; empty when gpg is missing.
    QString makeGpgHome()
    {
        const QString gpg = QStandardPaths::findExecutable(QStringLiteral("gpg"));
        if (gpg.isEmpty())
            return {};
        qputenv("GNUPGHOME", gnupg_.path().toLocal8Bit());
        QProcess p;
        p.start(gpg, {QStringLiteral("--batch"), QStringLiteral("--passphrase"), QString(), QStringLiteral("--quick-gen-key"),
                      QStringLiteral("Bank Test <bank@velto.test>"), QStringLiteral("default"), QStringLiteral("default"),
                      QStringLiteral("never")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return {};
        return gpg;
    }
    QByteArray gpgDecrypt(const QString& gpg, const QString& file)
    {
        QProcess p;
        p.start(gpg, {QStringLiteral("--batch"), QStringLiteral("--decrypt"), file});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    }
    void TearDown() override
    {
        qunsetenv("GNUPGHOME");
        BankDbTest::TearDown();
    }

    QTemporaryDir program_;
    QTemporaryDir gnupg_{QStringLiteral("/tmp/vgpg-XXXXXX")};
    QString bankFile_;
    BankExportParams p_;
    SecretSeal seal_{QStringLiteral("installation key")};
    ui::ScriptedPrompt prompt_;
    process::ProcessRunner runner_;
};

TEST(BankPgpOutput, RenameTakesTheBankFilesName)
{
    EXPECT_EQ(PgpOutputName(QStringLiteral("/out/enc.pgp"), QStringLiteral("/bank/SAL0107.TXT"), true),
              QStringLiteral("/out/SAL0107enc.pgp"));
    EXPECT_EQ(PgpOutputName(QStringLiteral("/out/enc.pgp"), QStringLiteral("/bank/SAL0107.TXT"), false),
              QStringLiteral("/out/enc.pgp"));
}

TEST_P(BankToolsTest, GpgOutputDecryptsToTheBankFile)
{
    const QString gpg = makeGpgHome();
    if (gpg.isEmpty()) {
        GTEST_SKIP() << "gpg (package gnupg) is not available";
    }
    const QString out = dir_.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    db::Query::run(db(), QStringLiteral("INSERT INTO PGPSETUP (PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) VALUES (:E, :K, :O)"),
                   {{"E", gpg}, {"K", QStringLiteral("bank@velto.test")}, {"O", out}});
    const QString target = tools()->EncryptWithGpg(bankFile_);
    EXPECT_EQ(target, QDir(out).filePath(QStringLiteral("SAL0107.TXT.pgp")));
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("-PGP Encryption done-")));
    EXPECT_FALSE(QFile::exists(bankFile_ + QStringLiteral(".gpg")));
    EXPECT_EQ(gpgDecrypt(gpg, target), readFile(bankFile_));
}

TEST_P(BankToolsTest, PgpWithRenameThroughTheRunsSteps)
{
    const QString gpg = makeGpgHome();
    if (gpg.isEmpty()) {
        GTEST_SKIP() << "gpg (package gnupg) is not available";
    }
    const QString outputTo = dir_.filePath(QStringLiteral("out/enc.pgp"));
    QDir().mkpath(QFileInfo(outputTo).path());
    db::Query::run(db(), QStringLiteral("INSERT INTO PGPSETUP (PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) "
                                        "VALUES ('--batch --always-trust', :E, :K, :O)"),
                   {{"E", gpg}, {"K", QStringLiteral("bank@velto.test")}, {"O", outputTo}});
    setting("PGP", "ENABLED", QStringLiteral("YES"));
    setting("BANK", "RENAME", QStringLiteral("YES"));
    const QByteArray before = readFile(bankFile_);
    tools()->afterTextFile(p_, bankFile_);
    const QString expected = dir_.filePath(QStringLiteral("out/SAL0107enc.pgp"));
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("PGP Filename : \"") + expected + QStringLiteral("\" is created.")))
        << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gpgDecrypt(gpg, expected), before);
    // Encrypted, the clear file goes: the bank's copy is the encrypted one.
    EXPECT_FALSE(QFile::exists(bankFile_));
}

TEST(BankGpgOutput, EachFileHasAnOutputOfItsOwn)
{
    const struct {
        const char* file;
        const char* output;
    } cases[] = {
        {"/bank/SAL0107.TXT", "/out/SAL0107.TXT.pgp"},
        {"/bank/sal0107.txt", "/out/sal0107.TXT.pgp"},
        {"/bank/PAY.001", "/out/PAY.001.TXT.pgp"},
        {"/bank/PAY.002", "/out/PAY.002.TXT.pgp"},
        {"/bank/OUTFILE", "/out/OUTFILE.TXT.pgp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GpgOutputName(QStringLiteral("/out"), QString::fromLatin1(c.file)), QString::fromLatin1(c.output)) << c.file;
}

// An encryptor that writes "ENC" and the file to its --output.
const QByteArray kFakePgp = "while [ $# -gt 0 ]; do case \"$1\" in --output) out=\"$2\"; shift;; --encrypt) in=\"$2\"; shift;; esac; "
                            "shift; done\n{ echo ENC; cat \"$in\"; } > \"$out\"\n";

TEST_P(BankToolsTest, SeveralFilesEncryptEachToItsOwnNameAndTheClearFilesGo)
{
    const QString tool = program_.filePath(QStringLiteral("pgp/fakepgp"));
    writeScript(tool, kFakePgp);
    const QString outputTo = dir_.filePath(QStringLiteral("out/enc.pgp"));
    QDir().mkpath(QFileInfo(outputTo).path());
    db::Query::run(db(), QStringLiteral("INSERT INTO PGPSETUP (PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) "
                                        "VALUES ('-e', :E, 'KEY1', :O)"),
                   {{"E", tool}, {"O", outputTo}});
    setting("PGP", "ENABLED", QStringLiteral("YES"));
    p_.formatCode = QStringLiteral("STD");
    auto t = tools();
    for (const char* name : {"girohr", "girodr", "girotr"}) {
        const QString f = dir_.filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
        writeFile(f, QByteArray(name) + "\r\n");
        t->afterTextFile(p_, f, true);
    }
    for (const char* name : {"girohr", "girodr", "girotr"}) {
        EXPECT_EQ(readFile(dir_.filePath(QStringLiteral("out/") + QString::fromLatin1(name) + QStringLiteral("enc.pgp"))),
                  "ENC\n" + QByteArray(name) + "\r\n");
        EXPECT_FALSE(QFile::exists(dir_.filePath(QString::fromLatin1(name) + QStringLiteral(".txt")))) << name;
    }
    EXPECT_FALSE(QFile::exists(outputTo));
    // The command line is in the log, never on the screen.
    ASSERT_FALSE(t->commandLog().isEmpty());
    for (const QString& text : prompt_.texts())
        EXPECT_FALSE(text.contains(QLatin1String("--recipient")) || text.startsWith(QLatin1String("sCommand")))
            << text.toStdString();

    // One file alone keeps the set-up's OutputTo.
    const QByteArray before = readFile(bankFile_);
    t->afterTextFile(p_, bankFile_);
    EXPECT_EQ(readFile(outputTo), "ENC\n" + before);
    EXPECT_FALSE(QFile::exists(bankFile_));
}

TEST_P(BankToolsTest, TheClearFileStaysWhereALaterStepReadsIt)
{
    const QString tool = program_.filePath(QStringLiteral("pgp/fakepgp"));
    writeScript(tool, kFakePgp);
    db::Query::run(db(), QStringLiteral("INSERT INTO PGPSETUP (PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) "
                                        "VALUES ('-e', :E, 'KEY1', :O)"),
                   {{"E", tool}, {"O", dir_.filePath(QStringLiteral("enc.pgp"))}});
    setting("PGP", "ENABLED", QStringLiteral("YES"));
    const QByteArray before = readFile(bankFile_);
    // The DBS encryption batch runs on the bank file after PGP.
    p_.formatCode = QStringLiteral("DBS");
    tools()->afterTextFile(p_, bankFile_);
    EXPECT_EQ(readFile(dir_.filePath(QStringLiteral("enc.pgp"))), "ENC\n" + before);
    EXPECT_EQ(readFile(bankFile_), before);
    // An XML document uploaded under its own name ("FTP") stays too; without the upload it goes.
    setting("BANK", "FTP", QStringLiteral("FTP"));
    tools()->afterXmlFile(p_, QStringLiteral("TEMPLATE"), bankFile_);
    EXPECT_EQ(readFile(bankFile_), before);
    db::Query::run(db(), QStringLiteral("DELETE FROM CUSTOM WHERE MODULE = 'BANK'"));
    tools()->afterXmlFile(p_, QStringLiteral("TEMPLATE"), bankFile_);
    EXPECT_FALSE(QFile::exists(bankFile_));
}

TEST_P(BankToolsTest, FailingEncryptorIsReportedAndTheFileKept)
{
    const QString tool = program_.filePath(QStringLiteral("pgp/fakepgp"));
    writeScript(tool, "echo refused >&2\nexit 3\n");
    db::Query::run(db(), QStringLiteral("INSERT INTO PGPSETUP (PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) "
                                        "VALUES ('-e', :E, 'KEY1', :O)"),
                   {{"E", tool}, {"O", dir_.filePath(QStringLiteral("enc.pgp"))}});
    setting("PGP", "ENABLED", QStringLiteral("YES"));
    const QByteArray before = readFile(bankFile_);
    tools()->afterTextFile(p_, bankFile_);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("ShellExecute failed. Error code :3 Path : ") + tool))
        << prompt_.texts().join(QLatin1Char('|')).toStdString();
    for (const QString& t : prompt_.texts())
        EXPECT_FALSE(t.startsWith(QLatin1String("PGP Filename"))) << t.toStdString();
    EXPECT_EQ(readFile(bankFile_), before);
}

TEST_P(BankToolsTest, EmptyPgpParameterStopsWithItsName)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PGPSETUP (PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO) "
                                        "VALUES ('-e', '/usr/bin/gpg', '', '/tmp/x.pgp')"));
    try {
        tools()->EncryptWithPgp(bankFile_);
        FAIL() << "no stop";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("clientPublicKeyId parameter is null value!"));
    }
}

TEST_P(BankToolsTest, ModeRowOfTheBankSetupIsUsed)
{
    setting("PGP", "SETUP", QStringLiteral("Y"));
    for (const char* mode : {"STD", "SRS"})
        db::Query::run(db(), QStringLiteral("INSERT INTO PGPBANKSETUP (PARAMETER, PGPEXEPATH, CLIENTPUBLICKEYID, OUTPUTTO, "
                                            "SOURCEID) VALUES ('-e', '/usr/bin/gpg', :K, '/tmp/o.pgp', :S)"),
                       {{"K", QStringLiteral("KEY-") + QLatin1String(mode)}, {"S", QString::fromLatin1(mode)}});
    p_.mode = QStringLiteral("SRS");
    EXPECT_EQ(tools()->readPgpParameters(false).keyId, QStringLiteral("KEY-SRS"));
    p_.mode = QStringLiteral("STD");
    EXPECT_EQ(tools()->readPgpParameters(false).keyId, QStringLiteral("KEY-STD"));
}

TEST_P(BankToolsTest, UploadToolRunsToTheEndBeforeItIsReported)
{
    const QString tool = program_.filePath(QStringLiteral("TOOL_STD/Brevanix.Solution.Tool.exe"));
    const QString seen = dir_.filePath(QStringLiteral("uploaded.txt"));
    writeScript(tool, "sleep 1\necho \"$1\" > '" + seen.toLocal8Bit() + "'\n");
    p_.mode = QStringLiteral("STD");
    EXPECT_TRUE(tools()->UploadBankFile(bankFile_));
    EXPECT_EQ(readFile(seen), bankFile_.toLocal8Bit() + "\n");
    EXPECT_EQ(prompt_.last(), QStringLiteral("Bank file uploaded!") + bankFile_);
    QFile::remove(tool);
    EXPECT_FALSE(tools()->UploadBankFile(bankFile_));
    EXPECT_EQ(prompt_.last(), QStringLiteral("FTP application :") + tool + QStringLiteral(" not found!"));
}

TEST_P(BankToolsTest, TemplateXmlIsUploadedUnderItsOwnName)
{
    const QString tool = program_.filePath(QStringLiteral("TOOL_STD/Brevanix.Solution.Tool.exe"));
    const QString seen = dir_.filePath(QStringLiteral("uploaded.txt"));
    writeScript(tool, "echo \"$1\" >> '" + seen.toLocal8Bit() + "'\n");
    setting("BANK", "FTP", QStringLiteral("FTP"));
    tools()->afterXmlFile(p_, QStringLiteral("TEMPLATE"), bankFile_);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("Xml Document created!")));
    EXPECT_EQ(readFile(seen), bankFile_.toLocal8Bit() + "\n");
    // The fixed layouts only say so.
    auto t = tools();
    t->afterXmlFile(p_, QStringLiteral("PAIN001"), bankFile_);
    EXPECT_EQ(prompt_.last(), QStringLiteral("XML Document created!"));
    EXPECT_EQ(readFile(seen), bankFile_.toLocal8Bit() + "\n");
}

TEST_P(BankToolsTest, HashCommandFromAFolderOrAFile)
{
    const QString marker = dir_.filePath(QStringLiteral("hashed.txt"));
    writeScript(program_.filePath(QStringLiteral("HASH/hash.cmd")), "echo folder >> '" + marker.toLocal8Bit() + "'\n");
    writeScript(program_.filePath(QStringLiteral("HASH/RUN.CMD")), "echo file >> '" + marker.toLocal8Bit() + "'\n");
    setting("BANK", "OUTBOUND", QStringLiteral("Y"));
    setting("BANK", "HASH", program_.filePath(QStringLiteral("HASH")));
    tools()->afterTextFile(p_, bankFile_);
    db::Query::run(db(), QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = :V WHERE PARAMETER = 'HASH'"),
                   {{"V", program_.filePath(QStringLiteral("HASH/RUN.CMD"))}});
    tools()->afterTextFile(p_, bankFile_);
    EXPECT_EQ(readFile(marker), "folder\nfile\n");
    // Missing: said so, and nothing else stops.
    db::Query::run(db(), QStringLiteral("UPDATE CUSTOM SET PARAMETER_VALUE = '/nowhere' WHERE PARAMETER = 'HASH'"));
    tools()->afterTextFile(p_, bankFile_);
    EXPECT_EQ(prompt_.last(), QStringLiteral("Unable to locate CMD file : /nowhere/hash.cmd"));
}

TEST_P(BankToolsTest, CitibankCommandReplacesPgp)
{
    const QString marker = dir_.filePath(QStringLiteral("citi.txt"));
    writeScript(program_.filePath(QStringLiteral("encrypt.cmd")), "echo citi > '" + marker.toLocal8Bit() + "'\n");
    setting("PGP_CITIBANK", "PGP_CITIBANK", QStringLiteral("YES"));
    setting("PGP", "ENABLED", QStringLiteral("YES"));   // no PGP rows: PGP would stop
    p_.formatCode = QStringLiteral("CITINEW");
    EXPECT_NO_THROW(tools()->afterTextFile(p_, bankFile_));
    EXPECT_EQ(readFile(marker), "citi\n");
}

// Every Citibank code takes the Citibank command, a company's own one by its
// "CITI" start too; another bank's file goes to the PGP encryption.
TEST_P(BankToolsTest, CitibankCommandForEveryCitibankCode)
{
    const QString marker = dir_.filePath(QStringLiteral("citi.txt"));
    writeScript(program_.filePath(QStringLiteral("encrypt.cmd")), "echo citi > '" + marker.toLocal8Bit() + "'\n");
    setting("PGP_CITIBANK", "PGP_CITIBANK", QStringLiteral("YES"));
    setting("PGP", "ENABLED", QStringLiteral("YES"));   // no PGP rows: PGP would stop
    for (const char* code : {"CITI", "CITI1", "CITIFS", "CITIGDG3", "CITI_G3", "CITIGDF2", "CITIOWN"}) {
        QFile::remove(marker);
        p_.formatCode = QString::fromLatin1(code);
        EXPECT_NO_THROW(tools()->afterTextFile(p_, bankFile_)) << code;
        EXPECT_EQ(readFile(marker), "citi\n") << code;
    }
    QFile::remove(marker);
    p_.formatCode = QStringLiteral("UOBBIBG3");
    EXPECT_THROW(tools()->afterTextFile(p_, bankFile_), Error);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_P(BankToolsTest, SecureClientGetsThePasswordButNoLogShowsIt)
{
    const QString marker = dir_.filePath(QStringLiteral("client.txt"));
    writeScript(program_.filePath(QStringLiteral("GFXSC/secureclient.cmd")), "echo \"$@\" > '" + marker.toLocal8Bit() + "'\n");
    writeScript(program_.filePath(QStringLiteral("Checksum.exe")), "echo \"$@\" >> '" + marker.toLocal8Bit() + "'\n");
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (OCBC_INBOUND, OCBC_OUTBOUND, PASSWORD) VALUES ('IN', 'OUT', :P)"),
                   {{"P", seal_.seal(QStringLiteral("pw-9x"))}});
    p_.formatCode = QStringLiteral("OCBC");
    auto t = tools();
    t->afterTextFile(p_, bankFile_);
    EXPECT_EQ(readFile(marker), "hash IN OUT pw-9x\n-A " + bankFile_.toLocal8Bit() + "\n");
    ASSERT_FALSE(t->commandLog().isEmpty());
    for (const QString& line : t->commandLog())
        EXPECT_FALSE(line.contains(QLatin1String("pw-9x"))) << line.toStdString();
    for (const QString& line : prompt_.texts())
        EXPECT_FALSE(line.contains(QLatin1String("pw-9x"))) << line.toStdString();
    EXPECT_TRUE(prompt_.last().endsWith(QLatin1String(" OCBC Hashing function is completed!")));
}

TEST_P(BankToolsTest, ToolPastItsTimeLimitIsStoppedAndReported)
{
    const QString tool = program_.filePath(QStringLiteral("CEMS/cems_encrypt.bat"));
    writeScript(tool, "sleep 20\n");
    auto t = tools();
    t->setTimeoutMs(300);
    p_.formatCode = QStringLiteral("DBSG3");
    t->afterTextFile(p_, bankFile_);
    EXPECT_TRUE(prompt_.last().startsWith(QLatin1String("The program did not end within"))) << prompt_.last().toStdString();
}

TEST_P(BankToolsTest, Utf8ConversionOnlyWhenTheInstallationAsks)
{
    const QByteArray before = readFile(bankFile_);
    tools()->afterTextFile(p_, bankFile_);
    EXPECT_EQ(readFile(bankFile_), before);
    writeFile(program_.filePath(QStringLiteral("UTF8.exe")), "");
    tools()->afterTextFile(p_, bankFile_);
    EXPECT_EQ(readFile(bankFile_), QByteArray("H20261228VELTO\r\nD0012000123 Zo\xC3\xAB Tan 100000\r\n"));
}

VELTO_DB_TEST_SUITE(BankToolsTest);

} // namespace
} // namespace velto::test
