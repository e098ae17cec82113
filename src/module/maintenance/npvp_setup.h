#pragma once
// The NPVP and MVP set-up: per employee category (a "CAT" code) and scheme
// year, the allowance item the pay run pays with its fixed amount,
// percentage, minimum amount and month count. These are the NPVP rows the
// pay run reads by the employee's category. Changes need the write right
// on "NPVPSetup" and not a view-only opening.

#include "module/library_employees.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct NpvpColumn {
    const char* field;
    const char* caption;
};
// The grid's columns: YEAR, ALLOW_CODE, FIXAMOUNT, PERCENT, MIN_AMT, MTH.
const QList<NpvpColumn>& NpvpColumns();

struct NpvpSetupRow {
    qint64 rid = 0;
    QString year, allowCode;
    double fixAmount = 0, percent = 0, minAmount = 0;
    qint64 months = 0;
};

class NpvpSetup {
public:
    NpvpSetup(db::Database& db, QString year, bool mayWrite);

    bool mayWrite() const { return write_; }
    void requireWrite() const;

    QList<LibraryCode> categories() const;
    // The allowance codes of the login year.
    QList<LibraryCode> allowances() const;

    // The category's rows by year.
    QList<NpvpSetupRow> rows(const QString& category) const;
    // A row of the category with a blank year; returns its RID.
    qint64 addRow(const QString& category);
    // A cell by column index, checked: the year four digits, the allowance
    // one of the year's (without regard to case: "Invalid Allowance code
    // !"), the fixed amount up to six digits and two decimals.
    void setValue(qint64 rid, int column, const QString& text);
    // The value the cell would store; raises the refusal setValue gives.
    db::Value checkedValue(int column, const QString& text) const;
    void removeRow(qint64 rid);

private:
    db::Database& db_;
    QString year_;
    bool write_ = false;
};

} // namespace velto::module
