#pragma once
// The "Bank" page: the employee's main bank account on the employee record,
// and the buttons that open the net-pay split ("Other Banks") and the SRS
// accounts on the other-banks window.

#include "employee/forms/employee_page.h"
#include "employee/identity_check.h"
#include "employee/pay_setup_context.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::employee {

class EmpBankPage : public EmployeePage {
    Q_OBJECT
public:
    EmpBankPage(EmployeePageHost& host, PaySetupContext ctx);

    QString tabName() const override { return QStringLiteral("TabSheet3"); }
    int saveOrder() const override { return 40; }
    void prepare() override;
    // With the company's identity check on, a new employee starts only once
    // the check lets it; what was entered there goes onto the new record.
    bool confirmNew() override;
    void startNew(EmployeeFields& defaults) override;
    void loadEmployee() override;
    void save(const QString& empNo) override;
    void setWritable(bool writable) override;
    void showDescriptions() override;

    // "Other Banks" and "SRS Account".
    void BitBtn1Click();
    void BitBtnSRSAccountClick();
    // Leaving the "Bank Info" group: the offer to pay by bank the pay
    // records of the period computed as cash or cheque.
    void bankGroupExit();

    // How the other-banks window is shown (a test answers it).
    using BankWindow = std::function<void(const QString& table, const QString& empNo, bool readOnly)>;
    void setBankWindow(BankWindow w) { bankWindow_ = std::move(w); }
    // How a bank the bank table lacks is added (the bank code maintenance;
    // a test answers it): true with the bank and branch chosen.
    using AddBank = std::function<bool(QString& bankId, QString& branch)>;
    void setAddBank(AddBank a) { addBank_ = std::move(a); }

    // Before a new employee is added: the NRIC and bank account checked
    // against the employees on file. The values entered when the user goes
    // on; nothing when the user stops or closes the check.
    std::optional<BankIdentityEntry> checkBankAndNric();
    // The entered values onto the new record (the blank ones are left).
    void applyIdentityEntry(const BankIdentityEntry& entry);
    // How the check is shown (a test answers it): true to go on.
    using CheckWindow = std::function<bool(BankIdentityEntry& entry)>;
    void setCheckWindow(CheckWindow w) { checkWindow_ = std::move(w); }

    // The bank code or branch was entered: a pair the bank table lacks is
    // offered to the bank code maintenance.
    void checkBankCode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBankWindow(const QString& table);

    PaySetupContext ctx_;
    bool writable_ = true;
    BankWindow bankWindow_;
    AddBank addBank_;
    CheckWindow checkWindow_;
    std::optional<BankIdentityEntry> newIdentity_;
    bool checkingBank_ = false;

    QLineEdit* wwDBEditBankID;
    QLineEdit* wwDBEditBranch;
    QLabel* lblBankName;
    QLineEdit* wwDBEditAccount;
    QLineEdit* wwDBEditReference;
    QLineEdit* wwDBEditParticulars;
    QComboBox* wwDBComboFirstParty;
    QComboBox* wwDBComboPayMode;
    QPushButton* BitBtn1;
    QPushButton* BitBtnSRSAccount;
    QWidget* GroupBoxBankInfo;
};

} // namespace velto::employee
