#pragma once
// "Leave Adjustment Records": an employee's leave adjustment and
// off-in-lieu rows, a thin view over leave/leave_adjustment_records.h.

#include "leave/leave_adjustment_records.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::ui {
class Prompt;
}

namespace velto::leave {

struct LieuFormOptions {
    bool write = true;        // "W" on "LeaveAdjust"
    bool remove = true;       // "D" on "LeaveAdjust"
    bool viewOnly = false;    // the user sees data only
    QString lastEmployee;     // the employee shown first when listed
    // The employee search dialog; an empty answer picks nothing.
    std::function<QString()> pickEmployee;
};

class TFormLieu : public QDialog {
    Q_OBJECT
public:
    TFormLieu(LeaveAdjustmentRecords& service, ui::Prompt& prompt, LieuFormOptions options, QWidget* parent = nullptr);

    // The employee shown when the form closed.
    QString lastEmployee() const { return shownEmpNo_; }

    void showEmployee(const QString& empNo);
    void BitBtnInsertClick();
    void BitBtnEditClick();
    void BitBtnSaveClick();
    void BitBtnCancelClick();
    void BitBtnDeleteClick();
    void selectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Browse, Insert, Edit };
    void fillGrid();
    void fillFields();
    LieuRecord fieldsRecord() const;
    void setMode(Mode mode);
    void applyFieldRules();
    void moveEmployee(int delta, bool toEnd);
    // The employee lists of both lookups in number or in name order, the
    // shown employee kept.
    void orderEmployees(bool byName);
    void fillEmployeeLookups();

    LeaveAdjustmentRecords& service_;
    ui::Prompt& prompt_;
    LieuFormOptions options_;
    QList<LieuEmployee> employees_;
    QList<std::pair<QString, QString>> codes_;
    QList<LieuRecord> rows_;
    int current_ = -1;
    QString shownEmpNo_;
    Mode mode_ = Mode::Browse;
    LieuRecord editing_;
    LieuEditStart editStart_;
    bool filling_ = false;
    bool byName_ = false;

    QComboBox* wwDBLookupCombo1 = nullptr;   // "Employee Code "
    QComboBox* wwDBLookupCombo2 = nullptr;   // "Employee Name  "
    QPushButton* btn1 = nullptr;
    QPushButton* BitBtnFirst = nullptr;
    QPushButton* BitBtnPrev = nullptr;
    QPushButton* BitBtnNext = nullptr;
    QPushButton* BitBtnLast = nullptr;
    QTableWidget* wwDBGrid1 = nullptr;
    QComboBox* cbLeaveCode = nullptr;
    QDateEdit* dtEffective = nullptr;
    QLineEdit* edDay = nullptr;
    QLineEdit* edHour = nullptr;
    QComboBox* cbApproval = nullptr;
    QDateEdit* dtExpiry = nullptr;
    QLineEdit* edRemarks = nullptr;
    QPushButton* BitBtnInsert = nullptr;
    QPushButton* BitBtnEdit = nullptr;
    QPushButton* BitBtnSave = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QPushButton* BitBtnDelete = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

} // namespace velto::leave
