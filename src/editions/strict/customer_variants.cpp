#include "editions/strict/customer_variants.h"

#include "common/customer_variants.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::editions::strict {

Variants ReadVariants(db::Database& db, const common::CustomerProfile* known)
{
    Variants v;
    common::CustomerProfile read;
    if (!known)
        read.loadCustomRows(db);
    v.specialCharWaived = common::Variants::of(known ? *known : read).standardPasswordRules;
    if (!v.specialCharWaived)
        v.specialCharWaived =
            db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CUSTOM WHERE PARAMETER IN ('STDPWD', 'DRUVAK')"))
                .asInt()
            > 0;
    db::Query q(db, QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE PROGRAM = 'ADVPASS' ORDER BY RID"));
    q.open();
    v.loginIdRefused = !q.eof() && q.text(QStringLiteral("PARAMETER_VALUE")).trimmed() == QLatin1String("Y");
    return v;
}

} // namespace velto::editions::strict
