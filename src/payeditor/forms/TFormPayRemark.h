#pragma once
// The remark of the pay record (its MVPTRX row): text and amount, written
// when the window closes.

#include "payeditor/pay_record_editor.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class TFormPayRemark : public QDialog {
    Q_OBJECT
public:
    // The opener makes sure the record may be changed; the remark row is
    // made here when the record has none.
    TFormPayRemark(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent = nullptr);
    // Hides the amount and its label (one customer keeps text only).
    void hideAmount();

    void done(int result) override;

private:
    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    QLineEdit* remark_ = nullptr;
    QLabel* amountLabel_ = nullptr;
    QLineEdit* amount_ = nullptr;
};

} // namespace velto::payrun
