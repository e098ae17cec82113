#pragma once
// "Modify Pay record": a thin view over PayRecordEditor (the working copy,
// its rules, recalculation and save live there).

#include "payrun/pay_record_editor.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class TFormPayTrx : public QDialog {
    Q_OBJECT
public:
    TFormPayTrx(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent = nullptr);

    // Loads the employee as the number box does (after asking when the
    // record on screen has edits that were not saved).
    void loadEmployee(const QString& empCode);
    // The period box: the current employee's record of another period.
    void switchPeriod(const QString& period);
    void btn4Click();   // Recalculate (F6)
    void btn3Click();   // Save
    void btn2Click();   // Cancel
    void btnBANKClick();
    // F5: the remark of the record.
    void showRemark();
    // Fills every box and grid from the working copy.
    void refresh();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mayLeaveRecord();
    void move(bool (PayRecordEditor::*step)());
    QTableWidget* detailGrid(DetailKind kind) const;

    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    bool filling_ = false;
    QComboBox* empNo_ = nullptr;
    QComboBox* period_ = nullptr;
    QLineEdit* payDay_ = nullptr;
    QLineEdit* basic_ = nullptr;
    QLineEdit* gross_ = nullptr;
    QLineEdit* nett_ = nullptr;
    QLineEdit* cheque_ = nullptr;
    QLineEdit* cash_ = nullptr;
    QLineEdit* bank_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* nplTotal_ = nullptr;
    QTableWidget* allowances_ = nullptr;
    QList<QTableWidget*> details_;
    QPushButton* recalc_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* bankButton_ = nullptr;
    QList<QPushButton*> navigation_;
};

} // namespace velto::payrun
