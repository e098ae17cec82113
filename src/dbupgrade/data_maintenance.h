#pragma once
// The database maintenance screen's rules: rebuild every index of a
// company, hand backup and restore to the outside backup library, and
// release the users' locks. The screen runs outside any logged-on session,
// on the company the company window selected.

#include "dbupgrade/reindex.h"

#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::dbupgrade {

// The selected company, as the company window knows it.
struct MaintenanceCompany {
    QString connectPath;        // shown while Optimize runs
    QString companyFolder;      // the data folder's "COMPANY/<code>"
    QString companyCode;
    QString backupSetting;      // [SETTING] BACKUP
    QString backupTempFolder;   // [SETTING] BACKUP_TEMP_FOLDER
    // The program's reindex of all tables (none: the built-in one).
    const IndexCatalogue* indexes = nullptr;
};

// What the company window lends the screen (its master-password checks,
// its company connection and its company list row).
class MaintenanceHost {
public:
    virtual ~MaintenanceHost() = default;
    // The company's connection as it is now: a restore closes it and opens
    // it again on the restored database.
    virtual db::Database& companyDatabase() = 0;
    // The master-password dialog in its compact form; true on OK.
    virtual bool askMasterPassword() = 0;
    // The master password and both backup warnings; false after showing the
    // message when any is refused.
    virtual bool confirmWithMasterPassword(const QString& deniedMessage) = 0;
    virtual void closeCompanyConnection() = 0;
    virtual void reopenCompanyConnection() = 0;
    // `PAYROLL_ACCESS_NO` of the company's `MCOMPANY` row (empty when none).
    virtual QString payrollAccessNo() = 0;
    // Sets it to 0 when the company list is open.
    virtual void resetPayrollAccessNo() = 0;
    // Remembers that a backup finished (the company window stores the
    // backup date when the screen closes); never called for one that failed.
    virtual void setBackupStarted() = 0;
    virtual void setCompanyFolder(const QString& folder) = 0;
    // Reopens the company list and stands on the company again.
    virtual void reopenCompanyList() = 0;
};

// One call of the outside backup library.
struct BackupCall {
    QString companyFolder;
    QString mode;               // "B" backup, "R" restore
    QString companyCode;
    QString workFolder;
};

// The backup library, loaded by file name when the user asks for a backup
// or restore; raises velto::Error when it cannot be loaded or the job
// failed. Returns when the job is over: true when it was done, false when
// the user cancelled it.
class BackupLibrary {
public:
    virtual ~BackupLibrary() = default;
    virtual bool run(const BackupCall& call) = 0;
};

class DataMaintenance {
public:
    DataMaintenance(MaintenanceCompany info, MaintenanceHost& host, BackupLibrary& library, ui::Prompt& prompt);

    // False when `PAYPARA`.`BACKUP_RESTORE` is "T"; a read error counts as allowed.
    bool backupRestoreAllowed();

    // Optimize. status receives the status line, progressLine the table
    // being rebuilt. False when the user stopped before the rebuild.
    // Errors of the rebuild reach the caller.
    bool optimize(const std::function<void(const QString&)>& status,
                  const std::function<void(const QString&)>& progressLine);

    // Backup or restore through the library. hide/show: the screen is hidden
    // while the library works and shown again however the call ends.
    // Errors (the library missing, users still logged on) reach the caller
    // after the company connection was reopened, a failed library call as
    // "Backup failed: " / "Restore failed: " + its message; a finished one
    // is said ("Backup of company <code> completed."); one the user
    // cancelled in the library says nothing.
    void backupOrRestore(bool restore, const std::function<void(bool visible)>& showScreen);

    // Refuses a restore while users are logged on.
    void CheckNoUsersLoggedOn();

    // Reuser: releases every user's lock and the logged-on count.
    bool releaseUsers();

    // The company folder the library works on.
    QString backupCompanyFolder() const;
    bool asked() const { return asked_; }

private:
    MaintenanceCompany info_;
    MaintenanceHost& host_;
    BackupLibrary& library_;
    ui::Prompt& prompt_;
    bool asked_ = false;
};

} // namespace velto::dbupgrade
