#pragma once
// The statutory settings of the employee record: the CPF/levy class, the
// community funds, the identity and reference numbers the CPF and tax
// returns need, and the mid-month payment.

#include "employee/forms/employee_page.h"
#include "employee/levy_classes.h"
#include "employee/pay_setup_context.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace velto::employee {

class EmpFundPage : public EmployeePage {
    Q_OBJECT
public:
    EmpFundPage(EmployeePageHost& host, PaySetupContext ctx);

    QString tabName() const override { return QStringLiteral("TabSheet10"); }
    void prepare() override;
    void loadEmployee() override;
    void startNew(EmployeeFields& defaults) override;
    void checkBeforeSave() override;
    bool overridesIdentityCheckLetter() const override;
    void save(const QString& empNo) override;
    void setWritable(bool writable) override;

    const LevyClassList& classes() const { return classes_; }
    // Leaving the identity-number edit.
    void DBEditICExit();

private:
    void fieldChanged(const QString& column);
    void assignCommunityFund();
    void applySemiMonthEditable();
    QString text(const char* column) const;

    PaySetupContext ctx_;
    LevyClassList classes_;
    bool fundNone_ = false;       // PAYROLL/FUND "NONE"
    bool keepMidMonth_ = false;   // EMPLOYEE/MID_MTH_PERCENT "NO"
    QString lastClass_;
    double lastPercent_ = 0;
    QDate storedTermination_;
    QDate pendingTermination_;
    QString pendingNotice_;
    bool reverting_ = false;

    QComboBox* wwDBComboFundLevy;
    QComboBox* wwDBComboFund1;
    QComboBox* wwDBComboFund2;
    QLineEdit* DBEditIC;
    QLineEdit* DBEditCPF;
    QLineEdit* DBEditTaxNo;
    QDateEdit* DBEditPRDate;
    QCheckBox* DBCheckBoxSemiMth;
    QLineEdit* DBEditMidPercent;
    QLineEdit* DBEditMidAmt;
    QCheckBox* CheckBoxOverwriteIC;
};

} // namespace velto::employee
