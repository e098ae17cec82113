#include "demo_cpfret.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

void SeedDemoCpfAccounts(db::Database& db, const DemoMonths& months)
{
    (void)months;
    // Made-up accounts: a letter, seven digits and a check letter.
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET FUND_AC_NO = CASE EMP_NO WHEN 'D001' THEN 'S1000001A' "
                                      "WHEN 'D002' THEN 'S2000002B' WHEN 'D003' THEN 'S3000003C' ELSE FUND_AC_NO END "
                                      "WHERE FUND_AC_NO IS NULL OR FUND_AC_NO = ''"));
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET CFUND_NO = '200012345MPTE01' WHERE CFUND_NO IS NULL OR CFUND_NO = ''"));
}

} // namespace velto::app
