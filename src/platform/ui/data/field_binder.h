#pragma once
// Bound fields: named widgets linked to columns of the cursor's current row.
// load() shows the row; a change the user makes goes into the cursor at once
// (after the edit gate has put it into edit), so a post writes what the
// fields show and a refused post keeps the typing.
//
// Line edits take the column width as their maximum length; check boxes
// hold "T"/"F" flags (or a logical column); date edits show an empty date
// as blank and take a date typed into it (EmptyDateTyping); combo boxes
// hold the item's data when items carry data, else the text; spin boxes
// hold numbers; plain text edits hold memo text.

#include "platform/ui/grid_column.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QDateEdit;

namespace velto::db {
class Database;
class Table;
}

namespace velto::ui {

class Prompt;
class LookupBox;

class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(db::Database& db, db::Table& cursor, QObject* parent = nullptr);

    struct Options {
        CellKind kind = CellKind::Auto;   // Flag for a "T"/"F" check box
        bool upperCase = false;
        bool readOnly = false;
        int decimals = 2;
        // An amount's edit mask: at most this many digits before the point
        // and `decimals` after it, a leading minus only when allowed
        // (0: no mask).
        int integerDigits = 0;
        bool allowNegative = false;
        QString label;                    // shown in messages; empty: the column
    };
    // Binds the widget to the column; unknown columns raise DbError.
    void bind(QWidget* widget, const QString& column, const Options& options);
    void bind(QWidget* widget, const QString& column) { bind(widget, column, Options()); }
    // Also the display format of the date edits already bound: dates are
    // shown and typed in it.
    void setCellFormat(const CellFormat& f);
    // Called before a user's change reaches the cursor; false undoes it.
    void setEditGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    void setPrompt(Prompt* p) { prompt_ = p; }

    // Shows the cursor's current values (or empty fields when none).
    void load();
    // Enables typing in the bound widgets (read-only ones stay so).
    void setEditable(bool editable);
    // Text typed into a field that does not read as its type (an amount, a
    // number) is kept until here: raises InputError naming it.
    void checkInputs() const;

    QWidget* widgetOf(const QString& column) const;
    QStringList columns() const;

signals:
    void fieldEdited(const QString& column);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString column;
        Options opt;
        char type = 'C';
        int width = 0;
        QString badText;    // typed text that did not parse
    };
    void show(Binding& b);
    void applyEditable(Binding& b);
    void userChanged(size_t i);
    db::Value widgetValue(const Binding& b) const;

    db::Table& cursor_;
    db::Database& db_;
    std::vector<Binding> bindings_;
    CellFormat format_;
    std::function<bool()> gate_;
    Prompt* prompt_ = nullptr;
    bool loading_ = false;
    bool editable_ = true;
};

// The empty date of a bound date edit: its minimum, shown blank.
QDate emptyDateOf(const QDateEdit* edit);

} // namespace velto::ui
