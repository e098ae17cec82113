#pragma once
// The "Allow/Dedu" page: the employee's recurring allowances and deductions
// (EMP_ALW) in an editable grid with its New, Save, Remove and Cancel. The
// row rules are AllowanceRecordRules and the allowance period arithmetic.

#include "employee/allowance_records.h"
#include "employee/forms/employee_page.h"

#include <memory>

class QPushButton;
class QTableView;

namespace velto::db {
class Table;
}
namespace velto::ui {
class RecordController;
}

namespace velto::employee {

class EmpAllowancePage : public EmployeePage {
    Q_OBJECT
public:
    EmpAllowancePage(EmployeePageHost& host, PaySetupContext ctx);
    ~EmpAllowancePage() override;

    QString tabName() const override { return QStringLiteral("TabSheet7"); }
    int saveOrder() const override { return 70; }
    void loadEmployee() override;
    bool isModified() const override;
    void save(const QString& empNo) override;
    void cancel() override;
    void setWritable(bool writable) override;

    ui::RecordController& controller() { return *controller_; }
    QTableView* grid() const { return wwDBGridAllowance; }

    // The page's buttons and the grid's delete keys.
    void btnINSClick();
    void btnSaveClick();
    void btnDeleteClick();
    void btnCNClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellEdited(int row, const QString& field);

    QVariant cellLook(int row, int col, int role);

    PaySetupContext ctx_;
    AllowanceColourCodes colourCodes_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<AllowanceRecordRules> rules_;
    std::unique_ptr<ui::RecordController> controller_;
    bool writable_ = true;
    bool mayDelete_ = true;
    bool adjusting_ = false;

    QTableView* wwDBGridAllowance;
    QPushButton* btnINS;
    QPushButton* btnSave;
    QPushButton* btnDelete;
    QPushButton* btnCN;
};

} // namespace velto::employee
