#include "program_start.h"

#include "common/settings_file.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payrules/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "setup/tables.h"
#include "shell/tables.h"

#ifdef VELTO_WITH_DBUPGRADE
#include "dbupgrade/archive.h"
#include "dbupgrade/tables.h"
#include "dbupgrade/upgrade_chain.h"
#endif

namespace velto::app {

void registerAllTables()
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payrules::registerTables();
    leave::registerTables();
    shell::registerTables();
#ifdef VELTO_WITH_DBUPGRADE
    dbupgrade::registerTables();
#endif
}

namespace {

#ifdef VELTO_WITH_DBUPGRADE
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

private:
    dbupgrade::LogonUpgradeOptions options_;
};
#else
// Without the upgrade subsystem in the build: the catalogue's tables and
// indexes, and no work on a database newer than the program.
class ChainUpgrader : public shell::CompanyUpgrader {
public:
    explicit ChainUpgrader(const common::SettingsFile&) {}
    void upgrade(db::Database& company, ui::Prompt&) override
    {
        if (company.tableExists(QStringLiteral("PAYPARA"))) {
            const Money v = db::Query::scalar(company, QStringLiteral("SELECT MAX(VERSION) FROM PAYPARA")).asMoney();
            if (v > shell::ProgramDatabaseVersion())
                throw Error(QStringLiteral("Current database Version is ") + v.toString(2) +
                            QStringLiteral(". The program is older than the database and cannot open it."));
        }
        db::createMissingTables(company);
    }
};
#endif

} // namespace

std::unique_ptr<shell::CompanyUpgrader> makeUpgrader(const common::SettingsFile& settings)
{
    return std::make_unique<ChainUpgrader>(settings);
}

shell::CompanyWindowServices makeCompanyWindowServices(shell::CompanyUpgrader& upgrader)
{
    shell::CompanyWindowServices s;
    s.upgrader = &upgrader;
#ifdef VELTO_WITH_DBUPGRADE
    s.extractor = [](const QString& archive, const QString& folder, const QString& password) {
        dbupgrade::ExtractArchive(folder, archive, password);
    };
#endif
    return s;
}

} // namespace velto::app
