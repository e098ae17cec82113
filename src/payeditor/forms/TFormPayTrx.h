#pragma once
// "Modify Pay record": a thin view over PayRecordEditor (the working copy,
// its rules, recalculation and save live there).

#include "payeditor/pay_record_editor.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class PayTrxDetailGrid;
class PayTrxKeyGrid;

// What the quick menu asks of the main window.
class PayTrxMainWindow {
public:
    virtual ~PayTrxMainWindow() = default;
    // The main window's command or button is visible and enabled.
    virtual bool available(const QString& name) = 0;
    // Runs a command with the employee as the main window's current one.
    virtual void runCommand(const QString& name, const QString& empNo) = 0;
    // Clicks a button of the main window.
    virtual void clickButton(const QString& name) = 0;
};

class TFormPayTrx : public QDialog {
    Q_OBJECT
public:
    TFormPayTrx(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent = nullptr);

    // Loads the employee as the number box does (after asking when the
    // record on screen has edits that were not saved).
    void loadEmployee(const QString& empCode);
    // The name box: the employee of that name; an unknown name is refused
    // with "Invalid Employee Name# " and the name.
    void loadEmployeeByName(const QString& name);
    // The period box: the current employee's record of another period.
    void switchPeriod(const QString& period);
    void btn4Click();   // Recalculate (F6)
    void btn3Click();   // Save
    void btn2Click();   // Cancel
    // "Bank ": the payment page of the other-details window.
    void btnBANKClick();
    // "Leave ": the leave-taken page of the other-details window.
    void btnLeaveClick();
    // A double-click on the pay days of the days-worked customer: the "Day
    // Worked" page, whose days become the pay days and the basic.
    void wwDBEdit1DblClick();
    // F5: the remark window of the record.
    void showRemark();
    // The larger window over one detail table ("NPL", "NPLHOUR", "ABSENT",
    // "OT", "SHIFT", "RD").
    void ShowDetailWindow(const QString& kindText);
    // "CPFMAX": the CPF figures of the record as a message.
    void TransparentButton4Click();
    // A click on an allowance column title: the "Modify Allowance" window.
    void showModifyAllowance();
    // A new allowance row: the code picked in the lookup, amount 0.
    void appendAllowance();
    // "Calculator": a number for the field of the grid or box last entered.
    void btn1Click();
    // F7: recurring allowances, service points and the basic of the rules.
    void postRecurringItems();
    // F8: the approved medical claims of the period.
    void transferClaims();
    // "Prorate  Salary and Transfer Allw/Dedu from Update".
    void TransparentButton2Click();
    // "Transfer Medical Claim": claims and loan repayments.
    void TransparentButton3Click();
    // "Encash Annual Leave for resigned Staff".
    void TransparentButton5Click();
    const QString& lastEntryControl() const { return lastEntry_; }
    // Fills every box and grid from the working copy.
    void refresh();
    // The main window behind the quick menu; its items are shown as the
    // main window's commands are available.
    void setMainWindow(PayTrxMainWindow* main);
    // The employee search dialog behind the search button: the chosen
    // employee number, empty when cancelled.
    void setEmployeePicker(std::function<QString()> pick) { pickEmployee_ = std::move(pick); }
    // The allowance code set-up behind a code the year does not have: it
    // opens on the typed code; the code is taken when it exists afterwards.
    void setAllowanceCodeSetup(std::function<void(const QString&)> open) { openCodeSetup_ = std::move(open); }
    // The code cell of an allowance row.
    void setAllowanceCode(qint64 rid, const QString& code);
    // The search button: the picked employee, when the list holds him.
    void SpeedButton4Click();
    QMenu* quickMenu() const { return quickMenu_; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The form's parts, made in this order by the constructor: the
    // employee bar, the record's amounts with the CPF box, the detail
    // grids, the allowances with the payment split, and the buttons.
    QHBoxLayout* buildEmployeeBar();
    QFormLayout* buildRecordBox();
    QVBoxLayout* buildDetailGrids();
    QGroupBox* buildAllowancesAndPayment();
    QHBoxLayout* buildButtons();
    bool mayLeaveRecord();
    void move(bool (PayRecordEditor::*step)());
    PayTrxDetailGrid* detailGrid(DetailKind kind) const;
    bool detailKey(PayTrxDetailGrid* grid, QKeyEvent* event);
    bool allowanceKey(QKeyEvent* event);
    void focusGrid(QTableWidget* grid, int row);
    qint64 currentAllowanceRid() const;
    QString currentAllowanceCode() const;
    bool mayEdit() const;
    // What loading the record tells the user, and the clearing it offers.
    void tellLoadStatus();

    PayRecordEditor& editor_;
    ui::Prompt& prompt_;
    std::function<QString()> pickEmployee_;
    std::function<void(const QString&)> openCodeSetup_;
    bool filling_ = false;
    QComboBox* empNo_ = nullptr;
    QComboBox* empName_ = nullptr;
    QComboBox* period_ = nullptr;
    QLineEdit* payDay_ = nullptr;
    QLineEdit* basic_ = nullptr;
    QLineEdit* gross_ = nullptr;
    QLineEdit* nett_ = nullptr;
    QLineEdit* cheque_ = nullptr;
    QLineEdit* cash_ = nullptr;
    QLineEdit* bank_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* statusLine_ = nullptr;   // hire and termination dates
    QLabel* workDayLabel_ = nullptr;
    QList<QLabel*> typePanels_;      // period, cycles, type, group, frequency, class
    QLabel* nplTotal_ = nullptr;
    QLabel* otTotal_ = nullptr;
    QLabel* shiftTotal_ = nullptr;
    QLabel* restDayTotal_ = nullptr;
    PayTrxKeyGrid* allowances_ = nullptr;
    QList<PayTrxDetailGrid*> details_;
    QPushButton* leaveButton_ = nullptr;
    QToolButton* cpfMax_ = nullptr;
    QToolButton* calculator_ = nullptr;
    QToolButton* prorate_ = nullptr;
    QToolButton* claims_ = nullptr;
    QToolButton* encash_ = nullptr;
    // Runs one single step of the editor and redraws the record.
    void runStep(bool (PayRecordEditor::*step)());
    QList<QLineEdit*> cpfBox_;   // CPFEMPEE, CPFEMPER, SDF, FWL
    QString lastEntry_;
    QPushButton* quickButton_ = nullptr;
    QMenu* quickMenu_ = nullptr;
    PayTrxMainWindow* main_ = nullptr;
    // Enter in the allowance grid keeps the double-click that follows from
    // adding a row; a leave-pay row just made passes over the next Enter.
    bool enterPressed_ = false;
    bool skipNextEnter_ = false;
    QPushButton* recalc_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* bankButton_ = nullptr;
    QList<QPushButton*> navigation_;
};

} // namespace velto::payrun
