#include "dbupgrade/data_maintenance.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDir>

namespace velto::dbupgrade {

namespace {
const QString kLogoutQuestion = QStringLiteral("Are you sure? Please ensure all users logout.");

bool confirmWarning(ui::Prompt& prompt, const QString& text)
{
    return prompt.ask(text, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) == ui::Button::Yes;
}
} // namespace

DataMaintenance::DataMaintenance(MaintenanceCompany info, MaintenanceHost& host, BackupLibrary& library,
                                 ui::Prompt& prompt)
    : info_(std::move(info)), host_(host), library_(library), prompt_(prompt)
{
}

bool DataMaintenance::backupRestoreAllowed()
{
    try {
        return db::Query::scalar(host_.companyDatabase(), QStringLiteral("SELECT BACKUP_RESTORE FROM PAYPARA")).asString()
               != QLatin1String("T");
    } catch (const Error&) {
        return true;
    }
}

bool DataMaintenance::optimize(const std::function<void(const QString&)>& status,
                               const std::function<void(const QString&)>& progressLine)
{
    // Every company database here keeps its schema in the engine's catalogue,
    // so the master password is always asked.
    if (!host_.askMasterPassword()) return false;
    if (!asked_ && !confirmWarning(prompt_, kLogoutQuestion)) return false;
    if (status) status(QStringLiteral("Processing:") + info_.connectPath);
    Reindexer(host_.companyDatabase(), prompt_, progressLine,
              info_.indexes ? *info_.indexes : IndexCatalogue::builtIn())
        .ReindexAll();
    if (status) status(QStringLiteral("Process successful"));
    host_.reopenCompanyList();
    prompt_.info(QStringLiteral("-- COMPLETED --"));
    return true;
}

QString DataMaintenance::backupCompanyFolder() const
{
    if (info_.backupSetting.isEmpty()) return info_.companyFolder;
    if (info_.backupSetting.contains(QLatin1Char('\\'))) {
        QString f = info_.backupSetting + QStringLiteral("\\COMPANY\\") + info_.companyCode;
        f.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        return f;
    }
    return QDir::cleanPath(info_.backupSetting + QStringLiteral("/COMPANY/") + info_.companyCode);
}

void DataMaintenance::CheckNoUsersLoggedOn()
{
    const QString n = host_.payrollAccessNo().trimmed();
    if (n.isEmpty()) return;
    bool ok = false;
    const int users = n.toInt(&ok);
    if (!ok || users != 0) throw Error(QStringLiteral("Some User still using Payroll system , Abort process"));
}

void DataMaintenance::backupOrRestore(bool restore, const std::function<void(bool)>& showScreen)
{
    if (restore) {
        bool eleave = false;
        try {
            db::Query q(host_.companyDatabase(), QStringLiteral("SELECT EMPCODE FROM EMPLEAVE WHERE  APPROVED_DATE IS NOT NULL"));
            q.open();
            eleave = !q.eof() && !q.value(0).asString().isEmpty();
        } catch (const Error&) {
            // No leave applications kept here: nothing to warn about.
        }
        if (eleave)
            prompt_.info(QStringLiteral("System detects eleave system is installed. Restoring the database would affects the database integrity."));
        if (!host_.confirmWithMasterPassword(QStringLiteral("Sorry, Access Denied!"))) return;
    }
    host_.closeCompanyConnection();
    if (showScreen) showScreen(false);
    struct Restore {
        DataMaintenance& m;
        const std::function<void(bool)>& show;
        ~Restore()
        {
            if (show) show(true);
            m.asked_ = true;
            m.host_.reopenCompanyConnection();
        }
    } restoreOnExit{*this, showScreen};
    BackupCall call;
    call.companyFolder = backupCompanyFolder();
    if (!info_.backupSetting.isEmpty()) host_.setCompanyFolder(call.companyFolder);
    call.companyCode = info_.companyCode;
    call.workFolder = info_.backupTempFolder;
    if (restore) {
        CheckNoUsersLoggedOn();
        call.mode = QStringLiteral("R");
    } else {
        call.mode = QStringLiteral("B");
    }
    const QString what = restore ? QStringLiteral("Restore") : QStringLiteral("Backup");
    try {
        if (!library_.run(call))
            return;
    } catch (const Error& e) {
        throw Error(what + QStringLiteral(" failed: ") + e.message());
    }
    // Only a backup that finished dates the company's last backup.
    if (!restore)
        host_.setBackupStarted();
    prompt_.info(what + QStringLiteral(" of company ") + info_.companyCode + QStringLiteral(" completed."));
}

bool DataMaintenance::releaseUsers()
{
    db::Database& db = host_.companyDatabase();
    if (!db.tableExists(QStringLiteral("PASS"))) throw Error(QStringLiteral("Table not found: PASS"));
    if (!confirmWarning(prompt_, kLogoutQuestion)) return false;
    host_.resetPayrollAccessNo();
    db::Query::run(db, QStringLiteral("UPDATE PASS SET LOCK = 'F'"));
    prompt_.info(QStringLiteral("Reuser Completed "));
    return true;
}

} // namespace velto::dbupgrade
