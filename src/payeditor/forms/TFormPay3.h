#pragma once
// "Modify Allowance": the record's allowance and deduction rows with rate
// and frequency, over the same working copy as the editor's main grid.

#include "payeditor/pay_record_editor.h"

#include <QDialog>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class PayTrxKeyGrid;

class TFormPay3 : public QDialog {
    Q_OBJECT
public:
    TFormPay3(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent = nullptr);
    PayTrxKeyGrid* grid() const { return grid_; }
    void refresh();

private:
    bool gridKey(QKeyEvent* event);
    qint64 currentRid() const;
    QString currentCode() const;

    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    PayTrxKeyGrid* grid_ = nullptr;
    bool filling_ = false;
};

} // namespace velto::payrun
