#include "employee/forms/EmpBankPage.h"
#include "employee/customer_variants.h"

#include "employee/employee_page_data.h"
#include "employee/bank_accounts.h"
#include "employee/bank_payment_mode.h"
#include "employee/forms/TFormCheckBank.h"
#include "employee/forms/TFormEmpBank.h"
#include "employee/forms/pay_page_widgets.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/prompt.h"
#include "platform/db/query.h"
#include "setup/TFormPayBank.h"
#include "setup/pay_bank.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::employee {

EmpBankPage::EmpBankPage(EmployeePageHost& host, PaySetupContext ctx) : EmployeePage(host), ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("EmpBankPage"));
    wwDBEditBankID = named<QLineEdit>(this, "wwDBEditBankID");
    wwDBEditBranch = named<QLineEdit>(this, "wwDBEditBranch");
    lblBankName = named<QLabel>(this, "lblBankName");
    wwDBEditAccount = named<QLineEdit>(this, "wwDBEditAccount");
    wwDBEditReference = named<QLineEdit>(this, "wwDBEditReference");
    wwDBEditParticulars = named<QLineEdit>(this, "wwDBEditParticulars");
    wwDBComboFirstParty = named<QComboBox>(this, "wwDBComboFirstParty");
    wwDBComboPayMode = named<QComboBox>(this, "wwDBComboPayMode");
    wwDBComboPayMode->addItem(QStringLiteral("CHEQUE "), QStringLiteral("B"));
    wwDBComboPayMode->addItem(QStringLiteral("CASH"), QStringLiteral("C"));
    wwDBComboPayMode->addItem(QStringLiteral("NA"), QString());
    BitBtn1 = new QPushButton(QStringLiteral("Other Banks"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtnSRSAccount = new QPushButton(QStringLiteral("SRS Account"), this);
    BitBtnSRSAccount->setObjectName(QStringLiteral("BitBtnSRSAccount"));
    connect(BitBtn1, &QPushButton::clicked, this, &EmpBankPage::BitBtn1Click);
    connect(BitBtnSRSAccount, &QPushButton::clicked, this, &EmpBankPage::BitBtnSRSAccountClick);

    GroupBoxBankInfo = new QWidget(this);
    GroupBoxBankInfo->setObjectName(QStringLiteral("GroupBoxBankInfo"));
    auto* form = new QFormLayout(GroupBoxBankInfo);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(wwDBEditBankID);
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBEditBankID, wwDBEditBranch, wwDBEditAccount})
        w->installEventFilter(this);
    bankRow->addWidget(new QLabel(QStringLiteral("Branch"), this));
    bankRow->addWidget(wwDBEditBranch);
    bankRow->addWidget(lblBankName, 1);
    form->addRow(QStringLiteral("Bank "), bankRow);
    form->addRow(QStringLiteral("Account#"), wwDBEditAccount);
    form->addRow(QStringLiteral("Reference"), wwDBEditReference);
    form->addRow(QStringLiteral("Particulars"), wwDBEditParticulars);
    form->addRow(QStringLiteral("First party#"), wwDBComboFirstParty);
    form->addRow(QStringLiteral("Payment mode"), wwDBComboPayMode);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtnSRSAccount);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(GroupBoxBankInfo);
    lay->addLayout(buttons);
    lay->addStretch();

    bankWindow_ = [this](const QString& table, const QString& empNo, bool readOnly) {
        TFormEmpBank form(this->host().database(), table, empNo, this->host().prompt(), readOnly,
                          Variants::of(this->host().context().customer).offshoreBankPage,
                          ChangeAuditContext{ctx_.userId, ctx_.auditMode}, this);
        form.controller().setEditGate([this] { return this->host().employeeRowsEditAllowed(); });
        form.exec();
    };
    addBank_ = [this](QString& bankId, QString& branch) {
        setup::EmployeeBankUsage usage(this->host().database());
        ui::RecordRights rights;
        rights.write = writable_;
        rights.remove = false;
        setup::TFormPayBank form(this->host().database(), this->host().prompt(), usage, nullptr, rights, this);
        return form.AddBankCode(bankId, branch);
    };
    checkWindow_ = [this](BankIdentityEntry& entry) {
        TFormCheckBank form(this->host().database(), this->host().prompt(), this);
        form.setBankLookup(addBank_);
        form.exec();
        entry = form.entry();
        return form.checkResult() == TFormCheckBank::Result::Proceed;
    };
    connect(wwDBEditBankID, &QLineEdit::editingFinished, this, &EmpBankPage::checkBankCode);
    connect(wwDBEditBranch, &QLineEdit::editingFinished, this, &EmpBankPage::checkBankCode);
}

void EmpBankPage::checkBankCode()
{
    // The check does not run again while it is adding a bank.
    if (checkingBank_ || !writable_)
        return;
    checkingBank_ = true;
    QString bankId = host().employeeValue(QStringLiteral("BANK_ID")).asString().trimmed();
    QString branch = host().employeeValue(QStringLiteral("BANK_BRANCH_CODE")).asString().trimmed();
    if (bankId == QLatin1String("CASH") && !branch.isEmpty()) {
        branch.clear();
        host().setEmployeeValue(QStringLiteral("BANK_BRANCH_CODE"), QString());
    }
    const bool known = (bankId.isEmpty() && branch.isEmpty()) || BankBranchKnown(host().database(), bankId, branch);
    if (!known && addBank_(bankId, branch)) {
        host().setEmployeeValue(QStringLiteral("BANK_ID"), bankId);
        host().setEmployeeValue(QStringLiteral("BANK_BRANCH_CODE"), branch);
    }
    showDescriptions();
    checkingBank_ = false;
}

std::optional<BankIdentityEntry> EmpBankPage::checkBankAndNric()
{
    BankIdentityEntry entry;
    if (!checkWindow_(entry))
        return std::nullopt;
    return entry;
}

bool EmpBankPage::confirmNew()
{
    newIdentity_.reset();
    if (!ChecksNewEmployeeIdentity(host().database()))
        return true;
    newIdentity_ = checkBankAndNric();
    return newIdentity_.has_value();
}

void EmpBankPage::startNew(EmployeeFields&)
{
    if (!newIdentity_)
        return;
    const BankIdentityEntry entry = *newIdentity_;
    newIdentity_.reset();
    applyIdentityEntry(entry);
}

void EmpBankPage::applyIdentityEntry(const BankIdentityEntry& entry)
{
    const QList<std::pair<const char*, QString>> fields{
        {"NEW_IC", entry.nric}, {"BANK_AC_NO", entry.account}, {"BANK_ID", entry.bankId}, {"BANK_BRANCH_CODE", entry.branch}};
    for (const auto& [column, value] : fields)
        if (!value.isEmpty())
            host().setEmployeeValue(QLatin1String(column), value);
    showDescriptions();
}

void EmpBankPage::prepare()
{
    ui::FieldBinder& b = host().employeeFields();
    ui::FieldBinder::Options upper;
    upper.upperCase = true;
    b.bind(wwDBEditBankID, QStringLiteral("BANK_ID"), upper);
    b.bind(wwDBEditBranch, QStringLiteral("BANK_BRANCH_CODE"));
    b.bind(wwDBEditAccount, QStringLiteral("BANK_AC_NO"));
    b.bind(wwDBEditReference, QStringLiteral("REFERENCE_NO"));
    b.bind(wwDBEditParticulars, QStringLiteral("PARTICULARS"));
    fillCodeCombo(wwDBComboFirstParty, host().database(), QStringLiteral("COM"));
    b.bind(wwDBComboFirstParty, QStringLiteral("TABONG_HAJI_AC_NO"));
    b.bind(wwDBComboPayMode, QStringLiteral("IS_BNK_OLD"));
    connect(&b, &ui::FieldBinder::fieldEdited, this, [this](const QString& column) {
        if (column == QLatin1String("BANK_ID") && host().employeeValue(column).asString().trimmed() == QLatin1String("CASH"))
            host().setEmployeeValue(QStringLiteral("BANK_BRANCH_CODE"), QString());
        if (column == QLatin1String("BANK_ID") || column == QLatin1String("BANK_BRANCH_CODE"))
            showDescriptions();
    });
}

void EmpBankPage::loadEmployee()
{
    showDescriptions();
}

void EmpBankPage::showDescriptions()
{
    lblBankName->setText(BankName(host().database(), host().employeeValue(QStringLiteral("BANK_ID")).asString(),
                                  host().employeeValue(QStringLiteral("BANK_BRANCH_CODE")).asString()));
}

void EmpBankPage::save(const QString&)
{
    // The page keeps no rows of its own: storing the employee brings the
    // master account in line with the main account (EmployeeStore).
}

void EmpBankPage::setWritable(bool writable)
{
    writable_ = writable && !ctx_.viewOnly;
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBEditBankID, wwDBEditBranch, wwDBEditAccount, wwDBEditReference,
                                                      wwDBEditParticulars, wwDBComboFirstParty, wwDBComboPayMode})
        w->setEnabled(writable_);
}

void EmpBankPage::showBankWindow(const QString& table)
{
    const QString empNo = host().currentEmployeeNo();
    if (empNo.isEmpty())
        return;
    // A view-only user sees the accounts without changing them.
    bankWindow_(table, empNo, ctx_.viewOnly || !writable_);
}

void EmpBankPage::BitBtn1Click()
{
    const QString empNo = host().currentEmployeeNo();
    const MainBankAccount main{host().employeeValue(QStringLiteral("BANK_ID")).asString().trimmed(),
                               host().employeeValue(QStringLiteral("BANK_AC_NO")).asString(),
                               host().employeeValue(QStringLiteral("BANK_BRANCH_CODE")).asString().trimmed()};
    if (main.bankId.isEmpty()) {
        host().prompt().info(QStringLiteral("Your Master Bank Account is empty,please enter account first"));
        return;
    }
    if (!ui::runAction(host().prompt(), [&] {
        CheckOtherBanksAllowed(host().database(), main);
        if (writable_) {
            db::Transaction tx(host().database());
            SyncMasterBankAccount(host().database(), empNo, main, host().isNewRecord());
            tx.commit();
        }
    }))
        return;
    showBankWindow(QStringLiteral("EMP_BNK"));
    // The master account may have been changed in the split: the main
    // account follows it.
    if (const auto master = MasterBankAccount(host().database(), empNo)) {
        const QList<std::pair<const char*, QString>> fields{
            {"BANK_ID", master->bankId}, {"BANK_AC_NO", master->accountNo}, {"BANK_BRANCH_CODE", master->branch}};
        for (const auto& [column, value] : fields)
            if (host().employeeValue(QLatin1String(column)).asString() != value)
                host().setEmployeeValue(QLatin1String(column), value);
    }
    showDescriptions();
}

bool EmpBankPage::eventFilter(QObject* watched, QEvent* event)
{
    // The focus leaving the group's edits for a widget outside it.
    if (event->type() == QEvent::FocusOut) {
        QWidget* next = QApplication::focusWidget();
        if (!next || !GroupBoxBankInfo->isAncestorOf(next))
            bankGroupExit();
    }
    return EmployeePage::eventFilter(watched, event);
}

void EmpBankPage::bankGroupExit()
{
    const QString empNo = host().currentEmployeeNo();
    if (empNo.isEmpty() || !host().database().tableExists(QStringLiteral("P_HTRX")))
        return;
    PaymentModeContext pm;
    pm.period = ctx_.loginPeriod;
    pm.cycle = ctx_.cycle;
    ui::runAction(host().prompt(), [&] {
        OfferBankPaymentMode(host().database(), empNo, host().employeeValue(QStringLiteral("BANK_ID")).asString().trimmed(),
                             pm, host().prompt());
    });
}

void EmpBankPage::BitBtnSRSAccountClick()
{
    showBankWindow(QStringLiteral("OTH_EMP_BNK"));
}

} // namespace velto::employee
