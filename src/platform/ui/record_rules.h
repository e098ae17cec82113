#pragma once
// The rules a record form hooks into its record controller: what a service
// of a subsystem implements, without the widgets that drive it.

#include "platform/db/table.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>

namespace velto::ui {

struct RecordRights {
    bool write = true;    // add and change rows
    bool remove = true;   // delete rows (needs write too)
};

// One column's value before and after a change (NULL before a new row and
// after a deletion).
struct FieldChange {
    QString field;
    char type = 'C';
    db::Value before;
    db::Value after;
};

class RecordRules {
public:
    virtual ~RecordRules() = default;
    // Defaults of a new row.
    virtual void newRecord(db::Table&) {}
    // Raise velto::Error to refuse the post; its message is shown.
    virtual void beforePost(db::Table&) {}
    // Raise velto::Error to refuse the deletion.
    virtual void beforeDelete(db::Table&) {}
    // After the row was written, in the same transaction (audit rows).
    virtual void afterPost(db::Table&, const QList<FieldChange>&, bool /*inserted*/) {}
    // After the row was deleted, in the same transaction.
    virtual void afterDelete(const QList<FieldChange>&) {}
};

} // namespace velto::ui
