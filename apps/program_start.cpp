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

#include "dbupgrade/archive.h"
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
    return s;
}

} // namespace velto::app
