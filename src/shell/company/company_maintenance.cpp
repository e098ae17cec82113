#include "shell/company/company_maintenance.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::shell {

void ReactivateMinorVersionSteps(db::Database& company, bool dictionary, ui::Prompt& prompt)
{
    if (!dictionary) {
        for (const char* table : {"PAYPARA", "PPARA_PR", "IR8APARA", "TRANSFER"})
            if (company.tableExists(QLatin1String(table)))
                prompt.info(QStringLiteral("Tablename ") + QLatin1String(table) + QStringLiteral(" ok "));
    }
    db::Query::run(company, QStringLiteral("UPDATE PAYPARA SET MINOR_VERSION = :V"),
                   {{QStringLiteral("V"), Money::fromUnits(14)}});
    prompt.info(QStringLiteral("Update database activated. Press any key to continue."));
}

} // namespace velto::shell
