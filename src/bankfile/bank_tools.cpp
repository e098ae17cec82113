#include "bankfile/bank_tools.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_secret.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace velto::bankfile {

namespace {

bool btYes(db::Database& db, const char* module, const char* parameter)
{
    return common::GetCustomSetting(db, QLatin1String(module), QLatin1String(parameter)) == QLatin1String("YES");
}

QString btQuoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The bytes 0x80-0x9F of Windows-1252; the rest of the code page is Latin-1.
QString btFromWindows1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace

BankToolSettings BankToolSettings::load(db::Database& db)
{
    BankToolSettings s;
    s.pgpEnabled = btYes(db, "PGP", "ENABLED");
    s.pgpBankSetup = !common::GetCustomSetting(db, QStringLiteral("PGP"), QStringLiteral("SETUP")).isEmpty();
    s.pgpCitibank = btYes(db, "PGP_CITIBANK", "PGP_CITIBANK");
    s.gpgMaybank = btYes(db, "PGP_MAYBANK", "ENABLED");
    s.encryptionScb = common::GetCustomSetting(db, QStringLiteral("ENCRYPTION"), QStringLiteral("ENCRYPTION_SCB"));
    s.rename = btYes(db, "BANK", "RENAME");
    s.ftp = common::GetCustomSetting(db, QStringLiteral("BANK"), QStringLiteral("FTP"));
    s.hash = common::GetCustomSetting(db, QStringLiteral("BANK"), QStringLiteral("HASH"));
    s.outbound = common::GetCustomSetting(db, QStringLiteral("BANK"), QStringLiteral("OUTBOUND"));
    return s;
}

QString PgpOutputName(const QString& outputTo, const QString& bankFile, bool rename)
{
    if (!rename)
        return outputTo;
    const QFileInfo out(outputTo);
    return QDir(out.path()).filePath(QFileInfo(bankFile).completeBaseName() + out.fileName());
}

QString GpgOutputName(const QString& outputTo, const QString& bankFile)
{
    QString name = QFileInfo(bankFile).fileName();
    if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    return QDir(outputTo).filePath(name + QStringLiteral(".TXT.pgp"));
}

BankFileTools::BankFileTools(db::Database& db, ui::Prompt& prompt, process::ProcessRunner& runner,
                             const QString& programFolder, const SecretSeal* seal)
    : db_(db), prompt_(prompt), runner_(runner), programFolder_(programFolder), seal_(seal)
{
    s_ = BankToolSettings::load(db_);
}

void BankFileTools::setExport(const BankExportParams& params)
{
    p_ = params;
}

void BankFileTools::pause(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

int BankFileTools::RunExternalProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                      const QStringList& secrets)
{
    // The command line goes to the log only: it names keys, folders and
    // arguments that are no business of the user's screen.
    log_ << process::DisplayCommandLine(program, arguments, secrets);
    const process::ProcessResult r = runner_.run({program, arguments, workingFolder, timeoutMs_});
    if (!r.started)
        return -1;
    if (r.timedOut) {
        prompt_.error(r.errorText + QStringLiteral(" Path : ") + program);
        return -2;
    }
    return r.crashed ? -3 : r.exitCode;
}

bool BankFileTools::runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                            const QStringList& secrets)
{
    const process::ProcessResult r = runner_.run({program, arguments, workingFolder, timeoutMs_});
    log_ << process::DisplayCommandLine(program, arguments, secrets);
    if (r.succeeded())
        return true;
    if (!r.started)
        prompt_.error(QStringLiteral("Unable to run ") + program + QStringLiteral(" : ") + r.errorText);
    else if (r.timedOut || r.crashed)
        prompt_.error(r.errorText + QStringLiteral(" Path : ") + program);
    else
        prompt_.error(QStringLiteral("The program ended with error code ") + QString::number(r.exitCode)
                      + QStringLiteral(". Path : ") + program);
    return false;
}

PgpParameters BankFileTools::readPgpParameters(bool gpg)
{
    const QString table = s_.pgpBankSetup ? QStringLiteral("PGPBANKSETUP") : QStringLiteral("PGPSETUP");
    const bool bySource = !gpg && db_.columnExists(table, QStringLiteral("SOURCEID"));
    db::Query q(db_, bySource ? QStringLiteral("SELECT * FROM %1 WHERE SOURCEID = :S ORDER BY RID").arg(table)
                              : QStringLiteral("SELECT * FROM %1 ORDER BY RID").arg(table));
    if (bySource)
        q.bind(QStringLiteral("S"), p_.mode);
    q.open();
    QHash<QString, QString> row;
    bool found = false;
    for (; !q.eof(); q.next()) {
        found = true;
        for (const char* c : {"PARAMETER", "PGPEXEPATH", "CLIENTPUBLICKEYID", "OUTPUTTO"})
            if (q.hasColumn(QLatin1String(c)))
                row[QLatin1String(c)] = q.text(QLatin1String(c)).trimmed();
        if (!bySource)
            break;   // the first row serves every mode
    }
    auto take = [&](const char* column, const char* shown) {
        if (!db_.columnExists(table, QLatin1String(column)))
            return QString();
        const QString v = row.value(QLatin1String(column));
        if (v.isEmpty() || !found)
            throw Error(QLatin1String(shown) + QStringLiteral(" parameter is null value!"));
        return v;
    };
    PgpParameters p;
    if (!gpg)
        p.parameter = take("PARAMETER", "Parameter");
    p.exePath = take("PGPEXEPATH", "PGPExePath");
    p.keyId = take("CLIENTPUBLICKEYID", "clientPublicKeyId");
    p.outputTo = take("OUTPUTTO", "OutputTo");
    return p;
}

QString BankFileTools::EncryptWithPgp(const QString& file, bool ownName)
{
    const PgpParameters pgp = readPgpParameters(false);
    const QString output = PgpOutputName(pgp.outputTo, file, s_.rename || ownName);
    QFile::remove(output);
    QStringList args = pgp.parameter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args << QStringLiteral("--recipient") << pgp.keyId << QStringLiteral("--output") << output
         << QStringLiteral("--encrypt") << file;
    const int code = RunExternalProgram(pgp.exePath, args, QFileInfo(pgp.exePath).absolutePath());
    if (code != 0) {
        prompt_.error(QStringLiteral("ShellExecute failed. Error code :") + QString::number(code) + QStringLiteral(" Path : ")
                      + pgp.exePath);
        return {};
    }
    if (s_.ftp == QLatin1String("YES")) {
        pause(pause5_);
        UploadBankFile(output);
    }
    if (!QFileInfo(output).isFile()) {
        prompt_.error(QStringLiteral("PGP Filename : ") + btQuoted(output) + QStringLiteral(" was not created."));
        return {};
    }
    prompt_.info(QStringLiteral("PGP Filename : ") + btQuoted(output) + QStringLiteral(" is created."));
    return output;
}

QString BankFileTools::EncryptWithGpg(const QString& file)
{
    const PgpParameters gpg = readPgpParameters(true);
    const QString produced = file + QStringLiteral(".gpg");
    const QString target = GpgOutputName(gpg.outputTo, file);
    QFile::remove(produced);
    QFile::remove(target);
    // Batch mode: nobody is at a terminal to answer gpg.
    const QStringList args = {QStringLiteral("--batch"), QStringLiteral("--always-trust"), QStringLiteral("--recipient"),
                              gpg.keyId, QStringLiteral("--encrypt"), file};
    if (!runTool(gpg.exePath, args, QFileInfo(gpg.exePath).absolutePath()))
        return {};
    prompt_.info(QStringLiteral("-PGP Encryption done-"));
    if (!QFile::rename(produced, target)) {
        prompt_.error(QStringLiteral("Cannot move ") + produced + QStringLiteral(" to ") + target);
        return {};
    }
    return target;
}

bool BankFileTools::UploadBankFile(const QString& file)
{
    pause(pause2_);
    const QString tool = QDir(programFolder_).filePath(QStringLiteral("TOOL_") + p_.mode + QStringLiteral("/Brevanix.Solution.Tool.exe"));
    if (!QFileInfo::exists(tool)) {
        prompt_.info(QStringLiteral("FTP application :") + tool + QStringLiteral(" not found!"));
        return false;
    }
    if (!runTool(tool, {file}, QFileInfo(tool).absolutePath()))
        return false;
    prompt_.info(QStringLiteral("Bank file uploaded!") + file);
    return true;
}

bool BankFileTools::RunEncryptCommand(const QString& command, bool inProgramFolder)
{
    if (inProgramFolder) {
        const QString path = QDir(programFolder_).filePath(command);
        if (!QFileInfo::exists(path)) {
            prompt_.info(QStringLiteral("Unable to locate CMD file : ") + path);
            return false;
        }
        runTool(path, {}, programFolder_);
        return true;
    }
    const int code = RunExternalProgram(command, {}, QFileInfo(command).absolutePath());
    if (code != 0)
        prompt_.error(QStringLiteral("ShellExecute failed. Error code :") + QString::number(code) + QStringLiteral(" Path : ")
                      + command);
    return code != -1;
}

bool BankFileTools::RunBankEncryptBatch()
{
    const QString cems = QDir(programFolder_).filePath(QStringLiteral("CEMS/cems_encrypt.bat"));
    if (QFileInfo::exists(cems))
        return runTool(cems, {}, QFileInfo(cems).absolutePath());
    const QString ice = QDir(programFolder_).filePath(QStringLiteral("ICE-IBGGTS/Encrypt.bat"));
    if (QFileInfo::exists(ice)) {
        if (p_.maintenanceUser)
            prompt_.info(QStringLiteral("Filename :") + ice + QStringLiteral(" Ok "));
        return runTool(ice, {}, QFileInfo(ice).absolutePath());
    }
    if (p_.maintenanceUser)
        prompt_.info(QStringLiteral("Filename :") + ice + QStringLiteral(" not found!"));
    return false;
}

bool BankFileTools::RunOcbcSecureClient()
{
    const QString client = QDir(programFolder_).filePath(QStringLiteral("GFXSC/secureclient.cmd"));
    if (!QFileInfo::exists(client))
        return false;
    db::Query q(db_, QStringLiteral("SELECT OCBC_INBOUND, OCBC_OUTBOUND, PASSWORD FROM PAYPARA"));
    q.open();
    QString inbound, outbound, password;
    if (!q.eof()) {
        inbound = q.text(QStringLiteral("OCBC_INBOUND"));
        outbound = q.text(QStringLiteral("OCBC_OUTBOUND"));
        const QString stored = q.text(QStringLiteral("PASSWORD"));
        password = seal_ ? seal_->open(stored) : stored;
    }
    runTool(client, {QStringLiteral("hash"), inbound, outbound, password}, QFileInfo(client).absolutePath(), {password});
    return true;
}

bool BankFileTools::RunOcbcHashTool(const QString& file)
{
    const QString checksum = QDir(programFolder_).filePath(QStringLiteral("Checksum.exe"));
    const QString easipay = QDir(programFolder_).filePath(QStringLiteral("EasipayHashGeneration.exe"));
    QString program;
    QStringList args;
    if (QFileInfo::exists(checksum)) {
        program = checksum;
        args = {QStringLiteral("-A"), file};
    } else if (QFileInfo::exists(easipay)) {
        const auto chosen = prompt_.askText(QStringLiteral("Save As"), QStringLiteral("File Name"),
                                            QDir(programFolder_).filePath(QStringLiteral("OBGDATAW")));
        if (!chosen || chosen->trimmed().isEmpty())
            return false;
        program = easipay;
        args = {QStringLiteral("-i"), file, QStringLiteral("-o"), chosen->trimmed(), QStringLiteral("-l")};
    } else {
        return false;
    }
    if (!runTool(program, args, programFolder_))
        return false;
    prompt_.info(process::DisplayCommandLine(program, args) + QStringLiteral(" OCBC Hashing function is completed!"));
    return true;
}

bool BankFileTools::RunHashCommand()
{
    QString path = s_.hash;
    if (!path.toUpper().contains(QLatin1String(".CMD")))
        path = QDir(path).filePath(QStringLiteral("hash.cmd"));
    if (!QFileInfo::exists(path)) {
        prompt_.info(QStringLiteral("Unable to locate CMD file : ") + path);
        return false;
    }
    runTool(path, {}, QFileInfo(path).absolutePath());
    return true;
}

bool BankFileTools::ConvertToUtf8(const QString& file)
{
    // The installation asks for UTF-8 files by placing the converter's
    // marker in the program folder; the conversion itself is done here.
    if (!QFileInfo::exists(QDir(programFolder_).filePath(QStringLiteral("UTF8.exe"))))
        return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        prompt_.error(QStringLiteral("Convert to UTF8 format fails!"));
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    try {
        WriteFileSafely(file, btFromWindows1252(bytes).toUtf8(), p_.diskRoom);
    } catch (const FileWriteError& e) {
        prompt_.error(QStringLiteral("Convert to UTF8 format fails!\n") + e.message());
        return false;
    }
    return true;
}

void BankFileTools::removeClearFile(const QString& file, const QString& encrypted, bool readLater)
{
    if (encrypted.isEmpty() || readLater || !QFileInfo(encrypted).isFile()
        || QFileInfo(encrypted).canonicalFilePath() == QFileInfo(file).canonicalFilePath())
        return;
    // The account numbers stay on disk in the clear only as long as a step needs them.
    if (!QFile::remove(file))
        prompt_.error(QStringLiteral("Cannot remove the unencrypted file ") + file);
}

void BankFileTools::afterTextFile(const BankExportParams& params, const QString& file, bool oneOfSeveral)
{
    setExport(params);
    const BankFormat& format = FormatOf(p_);
    ConvertToUtf8(file);
    if (format.runsOcbcSecureClient) {
        if (RunOcbcSecureClient())
            RunOcbcHashTool(file);
    }
    QString encrypted;
    if (format.encryption == BankFileEncryption::ScbCommand && !s_.encryptionScb.isEmpty())
        RunEncryptCommand(s_.encryptionScb, false);
    else if (format.encryption == BankFileEncryption::CitiCommand && s_.pgpCitibank)
        RunEncryptCommand(QStringLiteral("encrypt.cmd"), true);
    else if (format.encryption == BankFileEncryption::MaybankGpg && s_.gpgMaybank)
        encrypted = EncryptWithGpg(file);
    else if (s_.pgpEnabled)
        encrypted = EncryptWithPgp(file, oneOfSeveral);
    const bool hashes =
        !s_.hash.isEmpty() && (!s_.outbound.isEmpty() || format.hashesWithoutOutbound);
    const bool dbsBatch = format.runsDbsEncryptBatch;
    // The hash command and the DBS batch read the bank file after encryption.
    removeClearFile(file, encrypted, hashes || dbsBatch);
    if (hashes)
        RunHashCommand();
    if (dbsBatch)
        RunBankEncryptBatch();
}

void BankFileTools::afterXmlFile(const BankExportParams& params, const QString& kind, const QString& file)
{
    setExport(params);
    if (kind != QLatin1String("TEMPLATE")) {
        prompt_.info(QStringLiteral("XML Document created!"));
        return;
    }
    QString encrypted;
    if (!s_.pgpEnabled)
        prompt_.info(QStringLiteral("Xml Document created!"));
    else
        encrypted = EncryptWithPgp(file);
    // "FTP" uploads the document under its own name after the encryption.
    removeClearFile(file, encrypted, s_.ftp == QLatin1String("FTP"));
    if (s_.ftp == QLatin1String("FTP")) {
        pause(pause5_);
        UploadBankFile(file);
    }
}

} // namespace velto::bankfile
