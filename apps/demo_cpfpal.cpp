#include "demo_cpfpal.h"
#include "cpf/cpf_pal_layout.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::app {

void SeedDemoCpfPal(db::Database& db, const DemoMonths& months)
{
    (void)months;
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET CFUND_NO = :C WHERE CFUND_NO IS NULL OR CFUND_NO = ''"),
                   {{QStringLiteral("C"), QString::fromLatin1(kDemoCpfSubmissionNumber)}});
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET FUND_AC_NO = NEW_IC WHERE FUND_AC_NO IS NULL OR FUND_AC_NO = ''"));
    // The layout every company starts with; a demo folder made before it
    // did gets it here.
    cpf::AddMissingCpfPalLayout(db);
}

} // namespace velto::app
