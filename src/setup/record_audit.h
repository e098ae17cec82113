#pragma once
// The field-change audit of a set-up form's row: one USERAUDIT row per
// changed field, written by the shared writer under the form's table label.

#include "common/session/session_context.h"
#include "platform/ui/record_rules.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::setup {

// operation "NEW", "EDIT" or "DELETE".
void AuditRecordChanges(db::Database& db, const common::UserContext& user, const QString& tableLabel, const QString& operation,
                        const QList<ui::FieldChange>& changes);

} // namespace velto::setup
