#pragma once
// The employee matrix: named definitions that cross an employee column on
// the X axis with one on the Y axis (actual values or numeric ranges),
// optionally split by two more columns, and the report that counts the
// user's employees (or totals their paid base wage) in every cell. The
// report's rows are the user's own work rows in MAXRP1 (blocks of nine
// column headings) and MAXRP02 (the rows of a block).

#include "platform/money.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::module {

struct MatrixColumnChoice {
    const char* text;     // the list's display text
    const char* column;   // the employee column stored
};
// The eighteen choices of the X axis and the two row splits, in list order.
const QList<MatrixColumnChoice>& MatrixAxisChoices();
// The twenty-four choices of the Y axis, in list order.
const QList<MatrixColumnChoice>& MatrixYChoices();
// The display text of a stored column in the axis's list (axis 1-4).
QString MatrixColumnText(int axis, const QString& column);

// AGE, LEN_OF_SVS_YRS, LEN_OF_SVS_MTH and BASIC: the numeric Y columns,
// the only ones that may be read as ranges.
bool IsNumericMatrixColumn(const QString& column);
// The type a newly chosen Y column gives: "A" unless it is AGE or a
// service length (BASIC keeps what was chosen).
QString MatrixTypeForYColumn(const QString& column, const QString& current);

struct MatrixDefinition {
    QString code, name;
    QString columns[4];   // X, Y, row 1, row 2 (COLUMN1..COLUMN4)
    QString type;         // "R" ranges, "A" actual values, or blank
};

struct MatrixAxisRow {
    qint64 id = 0;
    QStringList values;   // six places, VALUE1..VALUE6
};

struct MatrixLookupRow {
    QString value, description;
};

enum class MatrixMode { HeadCount, HeadCountPercent, BasicWage, BasicWagePercent };
// "By  Head Count", "By Head Count Percentage", "By  Basic Wage",
// "By  Basic Wage Percentage".
QStringList MatrixModeTexts();

struct MatrixRunOptions {
    QString code;
    MatrixMode mode = MatrixMode::HeadCount;
    bool excludeTerminated = true;
    QString companyHeading;
    QString periodText;   // "YYYYMM"
};

struct MatrixRun {
    bool cancelled = false;
    report::PreparedReport report;   // empty when cancelled
};

class EmployeeMatrix {
public:
    EmployeeMatrix(db::Database& db, QString userId, int year);

    // Code and name of every definition, by code.
    QList<MatrixLookupRow> definitions() const;
    std::optional<MatrixDefinition> definition(const QString& code) const;
    // The axis's value rows in the order they were entered (axis 1-4).
    QList<MatrixAxisRow> axisRows(const QString& code, int axis) const;

    // Saves the definition (new or changed): refused with "X Axis must not
    // be blank !" (Y, Row 1, Row 2) while an axis with a column has no
    // value row, and for a column that is not one of its list's. The values
    // of an axis without a column are cleared afterwards.
    void save(const MatrixDefinition& def);
    // The definition and the values of its four axes.
    void remove(const QString& code);

    qint64 addAxisRow(const QString& code, int axis, const QStringList& values);
    void setAxisValue(qint64 id, int place, const QString& value);
    void removeAxisRow(qint64 id);

    // "Select All ?" (select) writes the distinct values of the axis's
    // employee column over the user's employees, six to a row, after
    // clearing the axis; "UnSelect All ?" only clears it. Nothing happens
    // for a numeric Y column, nor with select and no column.
    void fillAxisValues(const QString& code, int axis, const QString& column, bool select);

    // The values a cell of an axis on the column may take, with their
    // descriptions (empty for a column without a code list).
    QList<MatrixLookupRow> valueLookup(const QString& column) const;

    // Builds the user's work rows of the definition and the report over
    // them, in one transaction; a cancelled run writes and prints nothing.
    MatrixRun run(const MatrixRunOptions& options, ui::Progress& progress);

private:
    QString checkedColumn(int axis, const QString& column) const;

    db::Database& db_;
    QString userId_;
    int year_ = 0;
};

} // namespace velto::module
