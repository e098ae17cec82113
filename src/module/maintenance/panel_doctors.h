#pragma once
// The panel clinics (codes of category "HOS") at which each employee of the
// pay year may be treated, and the listing of every employee's clinics.
// Changes need the write right on the panel table.

#include "module/library_employees.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct PanelClinicRow {
    qint64 rid = 0;
    QString code;
    QString description;   // of its "HOS" code; empty for a code the list lacks
};

class PanelDoctors {
public:
    PanelDoctors(db::Database& db, QString year, bool mayWrite);

    bool mayWrite() const { return write_; }
    // Raises the refusal when the user may not change the panel table.
    void requireWrite() const;

    QList<LibraryEmployee> employees(bool byName = false) const;
    QList<LibraryCode> clinics() const;
    // The clinic code as the list spells it (found without case); empty
    // when the list has no such code.
    QString clinic(const QString& code) const;

    // The employee's clinics in the order they were added.
    QList<PanelClinicRow> rows(const QString& empNo) const;
    // A clinic of the list for the employee; returns the row's RID.
    qint64 addRow(const QString& empNo, const QString& code);
    void setCode(qint64 rid, const QString& code);
    void removeRow(qint64 rid);

    // "Panel Hospital/Clinic Listing": every employee's clinics by
    // employee name.
    report::PreparedReport listing() const;

private:
    QString checkedClinic(const QString& code) const;

    db::Database& db_;
    QString year_;
    bool write_ = false;
};

} // namespace velto::module
