#pragma once
// The bank export run: checks the entries of the chosen format, opens the
// payment source of the mode, writes the template text file (or hands the
// XML, MT100-style and spreadsheet formats to their writers), and runs the
// steps after the file. Any stop, and a cancel, leaves no file behind.

#include "bankfile/bank_params.h"
#include "platform/money.h"

#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::bankfile {

class BankRunSteps;
struct BankFormat;

struct BankRunResult {
    bool written = false;        // false: cancelled, or ended before a file
    QStringList files;           // the files put in place
    Money controlTotal;
    qint64 recordCount = 0;
    QString mizuhoHash;
    QStringList errorLog;        // the run's export error log
};

// The drive test of the drive choice: the folder exists, its volume is
// mounted and ready, and it takes files.
bool BankDriveReady(const QString& folder);

// The menu key whose read right a bank export of the mode needs: "SRS"
// "SRSBankExport1", the bank listing (tag 99) "DBSBankListing1", any other
// "BankDiskette1".
QString BankExportMenuKey(const QString& mode, int tag = 0);

class BankExportRun {
public:
    // steps may be null: the steps outside the text writer are then left out
    // (a format that needs one of them stops with a message).
    BankExportRun(db::Database& db, BankExportParams params, ui::Prompt& prompt, ui::Progress& progress,
                  BankRunSteps* steps = nullptr);

    // Raises common::AccessDenied, before anything is written, for a user
    // without the read right of the export's command.
    BankRunResult run();
    const BankExportParams& params() const { return p_; }

private:
    const BankFormat& formatOf() const;
    BankRunResult writeTextFile();
    void rewriteUobttHeader(const QString& file);
    void filesPlaced(const QStringList& files);
    void confineFileName();
    [[noreturn]] void stop(const QString& message);

    db::Database& db_;
    BankExportParams p_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    BankRunSteps* steps_;
};

} // namespace velto::bankfile
