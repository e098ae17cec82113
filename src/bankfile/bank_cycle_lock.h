#pragma once
// How many bank files a pay run may have: one for a mid-month, special,
// bonus or weekly run, two for the end-of-month run. The guarded export
// refuses a locked cycle and otherwise claims the next file on the run's
// CYCLE rows (counted and locked in the transaction that read the count),
// runs the export, and keeps the claim and sends the notice only when the
// export wrote a file; else the claim is given back. A claim is recorded
// with the file it is for until that file is in place, so that an export
// that dies on the way (killed, a power cut) leaves a claim the next
// export can settle: given back when the file was not written.
// The lock screen lists the period's runs and unlocks one again.

#include "bankfile/bank_params.h"
#include "bankfile/bank_run.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}
namespace velto::common {
struct AuditContext;
}

namespace velto::bankfile {

// PAYROLL/CHECK_NRIC "YES": the export runs guarded.
bool CycleLockInForce(db::Database& db);

// The run letters of the export's period choice, the leading run first.
QString RunLetters(const BankExportParams& params);

struct CycleLockRow {
    QString period;
    QString cycle;
    QString flag;
    QString deductFund;
    int runCycle = 0;          // "RUN"
    QString locked;            // "LOCKED": "Y" or "N"
};

class BankCycleLock {
public:
    // userId: who claims, named to the user should the claim be abandoned.
    BankCycleLock(db::Database& db, const QString& period, const QString& userId = QString());

    // Raises velto::Error "Payroll cycle not processed!", "Bank File is
    // locked!" or "Bank File is locked!. Cycle : " + letter; else returns
    // the leading run's count of files. Inside a transaction the rows read
    // stay locked until it ends.
    int checkNotLocked(const QString& letters);
    void markBankFileRun(const QString& letters, int count, bool lock);

    // The next file of the cycle, taken in the transaction that checks the
    // count: a second user exporting the same cycle at the same time reads
    // the raised count and is refused. count is the files made before.
    struct Claim {
        QString letters;
        int count = 0;
        bool marked = false;                 // rows raised (counts 0 and 1)
        QHash<QString, QString> oldLocked;   // CYCLE_LOCKED before, by letter
        QString key;                         // its BANKCLAIM row; empty once settled
    };
    // fileName: the file the export is to write, kept with the claim.
    Claim claimBankFile(const QString& letters, const QString& fileName = QString());
    // Gives a claim back when its file was not written: the rows' count
    // drops by one, and CYCLE_LOCKED returns to what it was unless another
    // file was claimed since.
    void releaseClaim(const Claim& claim);
    // The claim's file is in place: the claim stays, whatever happens to
    // the export after (the listing, the tools, the program ending).
    void keepClaim(Claim& claim);

    // Claims of the period left by exports that ended without settling
    // them (their connection is gone): each is kept when its file was
    // written after the claim, else given back; the user is told which.
    // Claims of exports still running are left alone.
    void settleAbandonedClaims(ui::Prompt& prompt);

    // Called after a counted file when a notice is due.
    using NoticeFn = std::function<void()>;
    // The guarded export: settles abandoned claims, claims the file, runs
    // export(), and keeps the claim (and notifies) only when the export
    // wrote a file. fileName is the file the export is to write; call
    // filesPlaced() from the export once it is in place.
    BankRunResult processWithCycleLock(const QString& letters, const std::function<BankRunResult()>& runExport,
                                       ui::Prompt& prompt, const NoticeFn& notice, const QString& fileName = QString());
    void filesPlaced();

    // The lock screen: the period's rows in key order.
    QList<CycleLockRow> rows();
    // Stores the row's LOCKED choice ("Y" or "N"): "N" also sets RUN_CYCLE 0
    // so the run takes a new first file. A change of LOCKED is audited
    // ("Lock/Unlock Bank File", field "LOCK/UNLOCK BANK FILE").
    void setLocked(const QString& cycle, const QString& locked, const common::AuditContext& audit);

private:
    bool lockedRow(const QString& cycle, int count) const;
    void giveBack(const QString& letters, int count, const QHash<QString, QString>& oldLocked);
    void forgetClaim(const QString& key);
    db::Database& db_;
    QString period_;
    QString userId_;
    Claim* running_ = nullptr;   // the claim of processWithCycleLock's export
};

// The guarded export of the form's parameters: the cycle lock of the
// export's period over run(), which is handed the parameters with the hook
// that keeps the claim once the file is in place.
BankRunResult RunGuardedBankExport(db::Database& db, const BankExportParams& params,
                                   const std::function<BankRunResult(const BankExportParams&)>& run, ui::Prompt& prompt,
                                   const BankCycleLock::NoticeFn& notice);

} // namespace velto::bankfile
