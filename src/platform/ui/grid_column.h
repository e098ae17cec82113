#pragma once
// What a grid column or a bound field shows: the column of the row, its
// title and width, and how its value reads and writes as text. Shared by the
// grid models, the field binder and the lookups.

#include "platform/db/value.h"

#include <QList>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velto::ui {

enum class CellKind { Auto, Text, Memo, Money, Number, Integer, Date, Time, Flag, Logical };

// The kind a catalogue type letter shows as (Auto resolved).
CellKind cellKindOfType(char type);

// The values of one row by column name, for calculated columns.
class RowValues {
public:
    virtual ~RowValues() = default;
    virtual db::Value value(const QString& column) const = 0;
};

struct GridColumn {
    QString field;           // column of the table or query (upper case); a calculated column may name none
    QString title;           // "~" in a title breaks the line
    int width = 0;           // display width in characters; 0 = the column's own
    CellKind kind = CellKind::Auto;
    int decimals = 2;        // money and numbers
    bool readOnly = false;
    bool hidden = false;
    bool upperCase = false;  // typed text goes in upper case
    QStringList pickList;    // a drop-down of fixed values
    // A calculated column: its value from the other columns of the row.
    std::function<db::Value(const RowValues&)> calculate;
    // Rows whose value the user may not see (a hidden wage): the cell
    // shows maskText and cannot be edited.
    std::function<bool(const RowValues&)> maskWhen;
    QString maskText = QStringLiteral("*******");

    GridColumn() = default;
    GridColumn(QString f, QString t, int w = 0) : field(std::move(f)), title(std::move(t)), width(w) {}
    bool calculated() const { return bool(calculate); }
    bool editable() const { return !readOnly && !calculated() && !field.isEmpty(); }
    QString displayTitle() const;   // "~" as a line break
};

// Columns in the form the set-up forms keep them: one "FIELD<TAB>WIDTH<TAB>Title"
// text per column. A malformed text raises velto::Error naming it.
QList<GridColumn> parseColumnList(const QStringList& lines);

// Value <-> text of a cell or a field. Dates are "dd/MM/yyyy" unless a form
// sets another Qt date pattern; flags read "T"/"F".
struct CellFormat {
    QString datePattern = QStringLiteral("dd/MM/yyyy");

    QString text(const db::Value& v, CellKind kind, int decimals = 2) const;
    // Typed text back into a value of the kind. Empty text gives NULL for
    // dates and numbers, "" for text. Malformed text raises InputError with
    // the message the program shows for it.
    db::Value parse(const QString& text, CellKind kind) const;
};

// A date typed in a Qt date pattern: as the pattern writes it, with a day
// or month of one digit, or as its digits alone in the pattern's order.
// Invalid when it reads as none of these.
QDate readTypedDate(const QString& text, const QString& pattern);

} // namespace velto::ui
