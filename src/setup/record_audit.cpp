#include "setup/record_audit.h"

#include "common/audit/audit.h"
#include "platform/db/table.h"

namespace velto::setup {

void AuditRecordChanges(db::Database& db, const common::UserContext& user, const QString& tableLabel, const QString& operation,
                        const QList<ui::FieldChange>& changes)
{
    if (changes.isEmpty()) return;
    db::Table audit(db, QStringLiteral("USERAUDIT"));
    for (const ui::FieldChange& c : changes)
        common::WriteUserAudit(user.userId, operation, tableLabel, c.field, c.before, c.after, audit);
}

} // namespace velto::setup
