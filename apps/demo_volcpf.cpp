#include "demo_volcpf.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

void SeedDemoVoluntaryCpf(db::Database& db, const DemoMonths& months)
{
    (void)months;
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET CATEGORY='CLASS1', ER_VOLNTRY_FUND=2 "
                                      "WHERE EMP_NO='D002' AND (CATEGORY IS NULL OR CATEGORY='')"));
}

} // namespace velto::app
