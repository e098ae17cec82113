#pragma once
// "Initialize New Year": the roll-over's choices over newyear/new_year_rollover.h.
// The carry-forward options sit in the upper group; the step boxes in the
// lower one, which F10 shows.

#include "newyear/new_year_rollover.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::newyear {

// The form also shows the coming leave year in the leave-year set-up
// window (new-year mode) when the roll-over reaches its leave-year step.
class TFormNewYear : public QDialog, public NewYearLeaveYearConfirmation {
    Q_OBJECT
public:
    TFormNewYear(NewYearRollover& rollover, ui::Prompt& prompt, QWidget* parent = nullptr);
    ~TFormNewYear() override;

    // The leave-year set-up window, modal, on the prepared row; true, with
    // the values the window accepted in the request, when "Proceed to
    // initialise" closed it. The roll-over's step saves them afterwards.
    bool confirm(NewYearLeaveYearRequest& request) override;

    // The boxes' values as the roll-over takes them.
    NewYearOptions options() const;
    // The last run's outcome (empty before OK).
    const NewYearResult& result() const { return result_; }

    void BitBtn2Click();   // OK
    void btn1Click();      // "B/F Leave Report"

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
    void wwDBComboBoxCFChange();

    NewYearRollover& rollover_;
    ui::Prompt& prompt_;
    NewYearResult result_;

    QLineEdit* EditYr = nullptr;
    QLineEdit* EditYear = nullptr;
    QComboBox* wwDBComboBoxCFround = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* wwDBComboBoxCF = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* wwDBEditDay = nullptr;
    QCheckBox* CheckBoxAdju = nullptr;
    QCheckBox* CheckBoxCOSTCTR = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CheckBoxCalendar = nullptr;
    QCheckBox* CheckBoxCPF = nullptr;
    QCheckBox* CheckBoxPayGroup = nullptr;
    QCheckBox* chkPH = nullptr;
    QCheckBox* chkENT = nullptr;
    QCheckBox* chkLIEU = nullptr;
    QLineEdit* edtLIEUCODE = nullptr;
    QLineEdit* edtDay = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btn1 = nullptr;
};

} // namespace velto::newyear
