#include "program_start.h"

#include "common/settings_file.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "newyear/tables.h"
#include "payrules/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "setup/tables.h"
#include "shell/TFormSysInfo.h"
#include "shell/tables.h"

#include <QCoreApplication>

#include "dbupgrade/archive.h"
#include "dbupgrade/data_maintenance.h"
#include "dbupgrade/forms/TFormDataMaintenance.h"
#include "dbupgrade/reindex.h"
#include "dbupgrade/tables.h"
#include "dbupgrade/upgrade_chain.h"

namespace velto::app {

void registerAllTables()
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payrules::registerTables();
    leave::registerTables();
    shell::registerTables();
    newyear::registerTables();
    dbupgrade::registerTables();
}

namespace {

class ChainUpgrader : public shell::CompanyUpgrader {
public:
    explicit ChainUpgrader(const common::SettingsFile& s)
    {
        options_.debug = s.debug;
        options_.passwordMethod = s.cryptograph ? QStringLiteral("Cryptograph") : QString();
    }
    void upgrade(db::Database& company, ui::Prompt& prompt) override
    {
        ui::CountingProgress progress;
        dbupgrade::RunLogonUpgrade(company, options_, prompt, progress);
    }
    void buildIndexes(db::Database& company, ui::Prompt& prompt) override
    {
        dbupgrade::Reindexer(company, prompt).ReindexAll();
    }

private:
    dbupgrade::LogonUpgradeOptions options_;
};

// The maintenance screen's view of the company window.
class WindowMaintenanceHost : public dbupgrade::MaintenanceHost {
public:
    explicit WindowMaintenanceHost(shell::MaintenanceRequest& r) : r_(r) {}
    bool askMasterPassword() override { return r_.masterCheck.verify(r_.company); }
    bool confirmWithMasterPassword(const QString& deniedMessage) override
    {
        return shell::ConfirmWithMasterPassword(r_.company, r_.masterCheck, r_.prompt, deniedMessage);
    }
    // The screen works on the one connection it was given for its whole
    // life; nothing else holds the company open while it runs.
    void closeCompanyConnection() override {}
    void reopenCompanyConnection() override {}
    QString payrollAccessNo() override
    {
        const auto row = r_.list.find(r_.code);
        return row ? QString::number(row->accessNo) : QString();
    }
    void resetPayrollAccessNo() override { r_.list.resetAccess(r_.code); }
    void setBackupStarted() override { r_.backupStarted = true; }
    void setCompanyFolder(const QString&) override {}
    void reopenCompanyList() override {}

private:
    shell::MaintenanceRequest& r_;
};

// No outside backup library ships with this program.
class NoBackupLibrary : public dbupgrade::BackupLibrary {
public:
    void run(const dbupgrade::BackupCall&) override
    {
        throw Error(QStringLiteral("The backup library is not installed."));
    }
};

} // namespace

std::unique_ptr<shell::CompanyUpgrader> makeUpgrader(const common::SettingsFile& settings)
{
    return std::make_unique<ChainUpgrader>(settings);
}

shell::CompanyWindowServices makeCompanyWindowServices(shell::CompanyUpgrader& upgrader)
{
    shell::CompanyWindowServices s;
    s.upgrader = &upgrader;
    s.extractor = [](const QString& archive, const QString& folder, const QString& password) {
        dbupgrade::ExtractArchive(folder, archive, password);
    };
    s.systemInfo = [](QWidget* parent, db::Database* company) {
        shell::TFormSysInfo form(QCoreApplication::applicationFilePath(), company, parent);
        form.exec();
    };
    s.maintenance = [](shell::MaintenanceRequest& r) {
        WindowMaintenanceHost host(r);
        NoBackupLibrary library;
        const auto& settings = common::settings();
        dbupgrade::DataMaintenance service(
            r.company, {r.connectPath, r.companyFolder, r.code, settings.backupRoot, settings.backupTempFolder}, host,
            library, r.prompt);
        dbupgrade::TFormDataMaintenance form(service, r.prompt, r.parent);
        form.exec();
    };
    return s;
}

} // namespace velto::app
