#pragma once
// The compensation and benefit table (CHINATBL): social-contribution rates
// per location and benefit code, each row valid for a range of periods,
// and the generation of the next range's rows from the rows valid now.
// Changes need the write right on "Compensation" and not a view-only
// opening.

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::module {

struct CompensationColumn {
    const char* field;
    const char* caption;   // "~" starts the caption's second line
    bool money;
    int width;             // of a text column
};
// The grid's columns in order (FREQ, hidden, not among them).
const QList<CompensationColumn>& CompensationColumns();

struct CompensationRow {
    qint64 rid = 0;
    QStringList values;    // by CompensationColumns(), money as "0.00"
};

// The new range of a generation from the selected row's end: the next
// period and eleven months after it ("202403" gives 202404 to 202503).
struct PeriodRange {
    QString start, end;
};
PeriodRange NextCompensationRange(const QString& endPeriod);

struct GenerateResult {
    bool cancelled = false;
    int rows = 0;          // rows written (added or updated)
};

class CompensationTable {
public:
    CompensationTable(db::Database& db, QString period, bool mayWrite);

    bool mayWrite() const { return write_; }
    void requireWrite() const;

    // The rows valid in the period, by location and start period.
    QList<CompensationRow> rows() const;
    qint64 addRow();
    // A cell by column index; a money cell takes a number.
    void setValue(qint64 rid, int column, const QString& text);
    void removeRow(qint64 rid);

    // Copies every row valid in the period to the range after the selected
    // row's end: the row of the same location, new start and benefit code
    // is updated, else one is added. All in one transaction: a cancel or a
    // failure leaves the table as it was.
    GenerateResult generateNext(qint64 selectedRid, ui::Progress& progress);

private:
    db::Database& db_;
    QString period_;
    bool write_ = false;
};

} // namespace velto::module
