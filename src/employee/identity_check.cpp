#include "employee/identity_check.h"

#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::employee {

namespace {

QList<IdentityMatch> matchesOf(db::Database& db, const char* column, const QString& value)
{
    // A blank value would match every employee without one; such rows are
    // never duplicates.
    QList<IdentityMatch> out;
    if (value.trimmed().isEmpty())
        return out;
    db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_NAME, %1 FROM EMPLOYEE WHERE %1 = :V ORDER BY EMP_NO")
                        .arg(QLatin1String(column)));
    q.bind("V", value);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString found = q.value(QLatin1String(column)).asString();
        if (found.trimmed().isEmpty())
            continue;
        out.append({q.value("EMP_NO").asString(), q.value("EMP_NAME").asString(), found});
    }
    return out;
}

} // namespace

IdentityDuplicates FindIdentityDuplicates(db::Database& db, const QString& nric, const QString& account)
{
    IdentityDuplicates d;
    d.rows = matchesOf(db, "NEW_IC", nric);
    if (!d.rows.isEmpty()) {
        d.column = QStringLiteral("NEW_IC");
        return d;
    }
    d.rows = matchesOf(db, "BANK_AC_NO", account);
    if (!d.rows.isEmpty())
        d.column = QStringLiteral("BANK_AC_NO");
    return d;
}

bool CheckBankAndNric(db::Database& db, const BankIdentityEntry& entry, ui::Prompt& prompt, const ShowDuplicates& show)
{
    const IdentityDuplicates d = FindIdentityDuplicates(db, entry.nric, entry.account);
    if (!d.found())
        return true;
    if (show)
        show(d);
    return prompt.confirm(QStringLiteral("Do you wish to proceed to populate the value onto the record?"));
}

} // namespace velto::employee
