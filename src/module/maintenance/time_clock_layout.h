#pragma once
// The layout of the fixed-width file a time-clock system delivers for a pay
// run (TCLKDTL): the widths of the fixed fields at the start of each line
// ("HD" rows, provided with the database) and the allowance and deduction
// fields that follow, each with its pay code and width. The time-clock
// transfer reads the file by it.

#include "module/library_employees.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct TimeClockField {
    qint64 rid = 0;
    QString category;
    qint64 id2 = 0;
    QString table, code, type, description;
    int width = 0;
};

class TimeClockLayout {
public:
    // year: the pay year whose allowance codes the fields may name.
    // mayWrite: the user may change the layout.
    TimeClockLayout(db::Database& db, QString year, bool mayWrite);

    bool mayWrite() const { return write_; }
    // "Sorry, Access Denied!" without the right.
    void requireWrite() const;

    QList<LibraryCode> allowanceCodes() const;
    // The code's description when it is an allowance code of the year.
    std::optional<QString> codeDescription(const QString& code) const;

    // The descriptions of the pay-code fields whose code is an allowance
    // code of the year, taken from the code; returns how many changed.
    int refreshDescriptions();

    QList<TimeClockField> fixedFields() const;
    QList<TimeClockField> payCodeFields() const;

    void setFixedWidth(qint64 rid, int width);
    // A new pay-code field ("TD", table "P_DTRXAW") without a code, numbered
    // by the database.
    TimeClockField appendPayCodeField();
    // The description follows the code when it is an allowance code of the
    // year; otherwise it stays as given.
    void setPayCodeField(qint64 rid, const QString& code, const QString& description, int width);
    void removeField(qint64 rid);

private:
    db::Database& db_;
    QString year_;
    bool write_ = false;
};

} // namespace velto::module
