#include "leave/statutory_leave_codes.h"

namespace velto::leave {

namespace {

const char kLeaveCodes[] =
#include "leave/statutory_leave_codes.csv.inc"
    ;

} // namespace

const QList<setup::BuiltInCodeRow>& StatutoryLeaveCodes()
{
    static const QList<setup::BuiltInCodeRow> rows =
        setup::ParseBuiltInCodeRows(QString::fromUtf8(kLeaveCodes), QStringLiteral("Statutory leave codes"));
    return rows;
}

int AddMissingStatutoryLeaveCodes(db::Database& db)
{
    return setup::AddMissingCodeRows(db, StatutoryLeaveCodes());
}

} // namespace velto::leave
