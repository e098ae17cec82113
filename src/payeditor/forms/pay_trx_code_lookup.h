#pragma once
// "Lookup": the year's allowance and deduction codes to pick one from, with
// an incremental search on the code.

#include "payeditor/pay_record_editor.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace velto::payrun {

class PayTrxCodeLookup : public QDialog {
    Q_OBJECT
public:
    // wide: the main grid's columns (with Union, FORMULA, Grosswage and
    // Active); otherwise the "Modify Allowance" window's.
    PayTrxCodeLookup(const QList<EditorAllowanceCode>& codes, bool wide, QWidget* parent = nullptr);
    // The code picked (empty when none).
    QString chosenCode() const;
    // Moves to the first code that starts with the text (case kept).
    void search(const QString& text);

private:
    QLineEdit* search_ = nullptr;
    QTableWidget* list_ = nullptr;
};

} // namespace velto::payrun
