/*
 * Answers from the user's PASS row whether the code lookups may be unlocked; just an exact "T"
 * counts.
 */
#include "employee/employee_form_context.h"

#include "platform/db/query.h"

namespace velto::employee {

bool UserUnlocksCodeLookups(db::Database& db, const QString& userId)
{
    return db::Query::scalar(db, QStringLiteral("SELECT ENABLEDF9 FROM PASS WHERE ID = :U"), {{QStringLiteral("U"), userId}})
               .asString()
        == QLatin1String("T");
}

} // namespace velto::employee
