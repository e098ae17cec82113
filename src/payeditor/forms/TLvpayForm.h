#pragma once
// "GRP Allowance Entry": the days and hours behind a "%" or "&" allowance
// code at their daily and hourly rates; the Close button hands the total to
// the allowance row, any other way out puts the days and hours back.

#include "payeditor/pay_record_editor.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class TLvpayForm : public QDialog {
    Q_OBJECT
public:
    // Opens the leave-pay row of the allowance row (made when missing).
    TLvpayForm(PayRecordEditor& editor, ui::Prompt& prompt, qint64 allowanceRid, bool hideRates,
               QWidget* parent = nullptr);

    // Whether opening made the leave-pay row (the Enter that follows in the
    // grid is then passed over once).
    bool madeRow() const { return madeRow_; }
    void BitBtn1Click();
    void done(int result) override;

private:
    void valuesEdited();
    void showRow(const EditorLeavePay& lp);

    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    EditorLeavePay current_;
    bool closedByButton_ = false;
    bool madeRow_ = false;
    bool filling_ = false;
    QLineEdit* code_ = nullptr;
    QLineEdit* day_ = nullptr;
    QLineEdit* hour_ = nullptr;
    QLineEdit* dailyRate_ = nullptr;
    QLineEdit* hourlyRate_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* dailyAmount_ = nullptr;
    QLineEdit* hourlyAmount_ = nullptr;
    QLineEdit* amount_ = nullptr;
};

} // namespace velto::payrun
