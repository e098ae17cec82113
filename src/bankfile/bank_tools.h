#pragma once
// The tools run on a finished bank file: UTF-8 conversion, the OCBC secure
// client and checksum, PGP/GPG or the bank's own encryption command, the
// hash command, the DBS encryption batch and the upload tool. Each starts
// from a configured absolute path or the program folder (never the current
// folder) with an argument list, and is waited for with a time limit; its
// exit code is reported. No step stops the export: a failure is shown and
// the remaining steps run, the bank file stays written. An empty PGP
// parameter is the exception: it ends the steps with an error.

#include "bankfile/bank_params.h"
#include "platform/process/process_runner.h"

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::bankfile {

class SecretSeal;

struct BankToolSettings {
    bool pgpEnabled = false;          // PGP/ENABLED "YES"
    bool pgpBankSetup = false;        // PGP/SETUP not empty: PGPBANKSETUP
    bool pgpCitibank = false;         // PGP_CITIBANK/PGP_CITIBANK "YES"
    bool gpgMaybank = false;          // PGP_MAYBANK/ENABLED "YES"
    QString encryptionScb;            // ENCRYPTION/ENCRYPTION_SCB
    bool rename = false;              // BANK/RENAME "YES"
    QString ftp;                      // BANK/FTP: "YES" or "FTP"
    QString hash;                     // BANK/HASH
    QString outbound;                 // BANK/OUTBOUND
    static BankToolSettings load(db::Database& db);
};

// The PGP parameters of the export mode.
struct PgpParameters {
    QString parameter, exePath, keyId, outputTo;
};

// The name of the PGP output: with rename, OutputTo's folder + the bank
// file's base name + OutputTo's file name; else OutputTo.
QString PgpOutputName(const QString& outputTo, const QString& bankFile, bool rename);
// The name of the GPG output in OutputTo: the bank file's name with ".TXT"
// left out, then ".TXT.pgp", so that two files never share an output.
QString GpgOutputName(const QString& outputTo, const QString& bankFile);

class BankFileTools {
public:
    BankFileTools(db::Database& db, ui::Prompt& prompt, process::ProcessRunner& runner, const QString& programFolder,
                  const SecretSeal* seal = nullptr);

    // The export the steps belong to (format code, mode, maintenance user).
    void setExport(const BankExportParams& params);

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    // Pauses before an upload (5 s, 2 s); tests set them to 0.
    void setUploadPausesMs(int beforeUpload, int insideUpload) { pause5_ = beforeUpload; pause2_ = insideUpload; }
    const BankToolSettings& settings() const { return s_; }
    void setSettings(const BankToolSettings& s) { s_ = s; }

    // Steps after a text or spreadsheet file. oneOfSeveral: the run wrote
    // more files than this one, so that PGP names each output after its
    // own file instead of writing them all to one OutputTo.
    void afterTextFile(const BankExportParams& params, const QString& file, bool oneOfSeveral = false);
    // Steps after an XML document (kind "PACS008", "PAIN001", "TEMPLATE"),
    // its "created" message included.
    void afterXmlFile(const BankExportParams& params, const QString& kind, const QString& file);

    // The steps, open for tests. Each returns whether its program ran and
    // ended with exit code 0 (or, for the encryptors, the output name).
    int RunExternalProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           const QStringList& secrets = {});
    PgpParameters readPgpParameters(bool gpg);
    QString EncryptWithPgp(const QString& file, bool ownName = false);
    QString EncryptWithGpg(const QString& file);
    bool UploadBankFile(const QString& file);
    bool RunEncryptCommand(const QString& command, bool inProgramFolder);
    bool RunBankEncryptBatch();
    bool RunOcbcSecureClient();
    bool RunOcbcHashTool(const QString& file);
    bool RunHashCommand();
    bool ConvertToUtf8(const QString& file);
    // What ran, as shown (secrets masked), for the caller's log.
    const QStringList& commandLog() const { return log_; }

private:
    bool runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                 const QStringList& secrets = {});
    void pause(int ms);
    // The clear bank file once its encrypted copy exists, unless a later
    // step of the format still reads it.
    void removeClearFile(const QString& file, const QString& encrypted, bool readLater);

    db::Database& db_;
    BankExportParams p_;
    ui::Prompt& prompt_;
    process::ProcessRunner& runner_;
    QString programFolder_;
    const SecretSeal* seal_;
    BankToolSettings s_;
    int timeoutMs_ = 300000;
    int pause5_ = 5000, pause2_ = 2000;
    QStringList log_;
};

} // namespace velto::bankfile
