#pragma once
// The pay record's other details: leave taken, the payment split and the
// days worked, each a page the opener shows; every change goes to the
// editor's working copy (the remark row is written at once).

#include "payeditor/pay_record_editor.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class TFormPayTrxOth : public QDialog {
    Q_OBJECT
public:
    enum class Page { LeaveTaken, BankPayment, DayWorked };
    TFormPayTrxOth(PayRecordEditor& editor, ui::Prompt& prompt, Page page, const QString& caption,
                   QWidget* parent = nullptr);

    // Fills the boxes from the working copy.
    void refresh();
    // The days typed on the "Day Worked" page (none: not a number).
    std::optional<double> daysWorked() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void amountEdited(QLineEdit* box, void (PayRecordEditor::*set)(Money));
    void leaveEdited();

    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    bool filling_ = false;
    QTabWidget* pages_ = nullptr;
    QLineEdit* annual_ = nullptr;
    QLineEdit* sick_ = nullptr;
    QLineEdit* bank_ = nullptr;
    QLineEdit* cheque_ = nullptr;
    QLineEdit* cash_ = nullptr;
    QLineEdit* nett_ = nullptr;
    QLineEdit* chequeNo_ = nullptr;
    QComboBox* mode_ = nullptr;
    QLabel* remarkLabel_ = nullptr;
    QComboBox* remark_ = nullptr;
    QLineEdit* daysWorked_ = nullptr;
};

} // namespace velto::payrun
