#include "setup/record_audit.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "platform/db/table.h"

namespace velto::setup {

void AuditRecordChanges(common::Session& session, const QString& tableLabel, const QString& operation,
                        const QList<ui::FieldChange>& changes)
{
    if (changes.isEmpty()) return;
    db::Table audit(session.database(), QStringLiteral("USERAUDIT"));
    for (const ui::FieldChange& c : changes)
        common::WriteUserAudit(session.UserId, operation, tableLabel, c.field, c.before, c.after, audit);
}

} // namespace velto::setup
