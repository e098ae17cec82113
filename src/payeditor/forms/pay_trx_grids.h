#pragma once
// The quantity grid of one detail table of a pay record, shared by the
// pay-record editor's small grids and the larger detail window: it shows
// the editor's working-copy rows and hands typed quantities to the editor.

#include "payeditor/pay_record_editor.h"

#include <QTableWidget>

#include <functional>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// Light pink: rows paid at last month's figures.
inline QColor PayTrxLastMonthColour() { return QColor(255, 183, 255); }

// The detail window of a kind: its caption and its four column titles and
// widths (description, rate, quantity, amount).
struct PayTrxDetailColumns {
    const char* caption;
    const char* titles[4];
    int widths[4];
};
const PayTrxDetailColumns& PayTrxDetailWindowOf(DetailKind kind);
// "NPL", "NPLHOUR", "ABSENT", "OT", "SHIFT", "RD".
std::optional<DetailKind> PayTrxDetailKindOf(const QString& kindText);

// A grid whose owner sees its keys first.
class PayTrxKeyGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    // Called on a key before the grid acts on it; true when it was used up.
    std::function<bool(QKeyEvent*)> keyHook;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The colours of an allowance row's code and "T" cells.
void PayTrxMarkAllowanceCells(QTableWidgetItem* code, QTableWidgetItem* cpfMark, const EditorAllowanceMarks& marks);
// The "Delete allowance " question and, on Yes, the row's deletion; true
// when the row went.
bool PayTrxDeleteAllowance(PayRecordEditor& editor, ui::Prompt& prompt, qint64 rid, const QString& code);

class PayTrxDetailGrid : public QTableWidget {
    Q_OBJECT
public:
    PayTrxDetailGrid(PayRecordEditor& editor, ui::Prompt& prompt, DetailKind kind, QWidget* parent = nullptr);

    DetailKind kind() const { return kind_; }
    // Fills the rows from the working copy; editable only on a record that
    // may be changed (and not the no-pay rows that the leave records feed).
    void fill(bool editable);
    // The type of the current row ("NPL Day-C", ...).
    QString currentType() const;

    // Called after a quantity was handed to the editor (the owner redraws).
    std::function<void()> changed;
    // Called on a key before the grid acts on it; true when it was used up.
    std::function<bool(PayTrxDetailGrid*, QKeyEvent*)> keyHook;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    DetailKind kind_;
    bool filling_ = false;
};

} // namespace velto::payrun
