#include "employee/forms/EmpFundPage.h"

#include "common/session/stored_settings.h"
#include "employee/forms/identity_number_field.h"
#include "employee/forms/pay_page_widgets.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QFormLayout>

namespace velto::employee {

EmpFundPage::EmpFundPage(EmployeePageHost& host, PaySetupContext ctx) : EmployeePage(host), ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("EmpFundPage"));
    wwDBComboFundLevy = named<QComboBox>(this, "wwDBComboFundLevy");
    wwDBComboFund1 = named<QComboBox>(this, "wwDBComboFund1");
    wwDBComboFund2 = named<QComboBox>(this, "wwDBComboFund2");
    for (QComboBox* c : {wwDBComboFund1, wwDBComboFund2})
        for (const char* f : {"", "CDAC", "MOSQ", "SINDA", "EUCF", "NONE"})
            c->addItem(QLatin1String(f), QLatin1String(f));
    DBEditIC = named<QLineEdit>(this, "DBEditIC");
    DBEditCPF = named<QLineEdit>(this, "DBEditCPF");
    DBEditTaxNo = named<QLineEdit>(this, "DBEditTaxNo");
    DBEditPRDate = dateEdit(this, "DBEditPRDate");
    DBCheckBoxSemiMth = named<QCheckBox>(this, "DBCheckBoxSemiMth");
    DBCheckBoxSemiMth->setText(QStringLiteral("Semi -Month ?"));
    DBEditMidPercent = named<QLineEdit>(this, "DBEditMidPercent");
    DBEditMidAmt = named<QLineEdit>(this, "DBEditMidAmt");
    CheckBoxOverwriteIC = named<QCheckBox>(this, "CheckBoxOverwriteIC");
    CheckBoxOverwriteIC->setText(QStringLiteral("Overwrite NRIC Check digit?"));
    // The CPF number is derived, not typed, unless the check digit is
    // overwritten.
    connect(CheckBoxOverwriteIC, &QCheckBox::toggled, DBEditCPF, &QWidget::setEnabled);
    DBEditCPF->setEnabled(false);
    connect(DBEditIC, &QLineEdit::editingFinished, this, &EmpFundPage::DBEditICExit);
    // The percentage is checked when the user leaves it, not per keystroke.
    connect(DBEditMidPercent, &QLineEdit::editingFinished, this, [this] {
        if (reverting_)
            return;
        if (!ui::runAction(this->host().prompt(), [&] {
            checkMidMonthPercent(this->host().employeeValue(QStringLiteral("MID_MTH_PERCENT")).asDouble());
            lastPercent_ = this->host().employeeValue(QStringLiteral("MID_MTH_PERCENT")).asDouble();
        })) {
            reverting_ = true;
            this->host().setEmployeeValue(QStringLiteral("MID_MTH_PERCENT"), lastPercent_);
            reverting_ = false;
        }
    });

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("CPF/Levy"), wwDBComboFundLevy);
    form->addRow(QStringLiteral("Fund#1"), wwDBComboFund1);
    form->addRow(QStringLiteral("Fund#2"), wwDBComboFund2);
    form->addRow(QStringLiteral("IC #"), DBEditIC);
    // An earlier edition's form has no check-digit override: the box stays
    // out of the page, never ticked.
    if (host.context().variant.nricCheckDigitOverride)
        form->addRow(QString(), CheckBoxOverwriteIC);
    else
        CheckBoxOverwriteIC->hide();
    form->addRow(QStringLiteral("CPF A/C#"), DBEditCPF);
    form->addRow(QStringLiteral("Tax Ref#"), DBEditTaxNo);
    form->addRow(QStringLiteral("PR Approval Date"), DBEditPRDate);
    form->addRow(QString(), DBCheckBoxSemiMth);
    form->addRow(QStringLiteral("% /"), DBEditMidPercent);
    form->addRow(QStringLiteral("Amount"), DBEditMidAmt);
}

void EmpFundPage::prepare()
{
    db::Database& db = host().database();
    classes_ = db.tableExists(QStringLiteral("FW_LEVY")) ? LevyClassList::load(db, ctx_.loginYear()) : LevyClassList();
    wwDBComboFundLevy->clear();
    for (const LevyClass& c : classes_.classes())
        wwDBComboFundLevy->addItem(c.cls, c.cls);
    if (db.tableExists(QStringLiteral("CUSTOM"))) {
        fundNone_ = common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("FUND")) == QLatin1String("NONE");
        keepMidMonth_ = common::GetCustomSetting(db, QStringLiteral("EMPLOYEE"), QStringLiteral("MID_MTH_PERCENT"))
                        == QLatin1String("NO");
    }
    ui::FieldBinder& b = host().employeeFields();
    b.bind(wwDBComboFundLevy, QStringLiteral("FUND_LEVY"));
    b.bind(wwDBComboFund1, QStringLiteral("RFUND_CODE1"));
    b.bind(wwDBComboFund2, QStringLiteral("RFUND_CODE2"));
    ui::FieldBinder::Options upper;
    upper.upperCase = true;
    b.bind(DBEditIC, QStringLiteral("NEW_IC"), upper);
    b.bind(DBEditCPF, QStringLiteral("FUND_AC_NO"));
    b.bind(DBEditTaxNo, QStringLiteral("INCOME_TAX_AC_NO"), upper);
    b.bind(DBEditPRDate, QStringLiteral("PR_APPROVE_DATE"));
    ui::FieldBinder::Options flag;
    flag.kind = ui::CellKind::Flag;
    b.bind(DBCheckBoxSemiMth, QStringLiteral("IS_SEMI_MTH"), flag);
    ui::FieldBinder::Options number;
    number.kind = ui::CellKind::Number;
    b.bind(DBEditMidPercent, QStringLiteral("MID_MTH_PERCENT"), number);
    ui::FieldBinder::Options money;
    money.kind = ui::CellKind::Money;
    b.bind(DBEditMidAmt, QStringLiteral("MID_MTH_AMT"), money);
    connect(&b, &ui::FieldBinder::fieldEdited, this, &EmpFundPage::fieldChanged);
}

QString EmpFundPage::text(const char* column) const
{
    return host().employeeValue(QLatin1String(column)).asString().trimmed();
}

void EmpFundPage::loadEmployee()
{
    lastClass_ = text("FUND_LEVY");
    lastPercent_ = this->host().employeeValue(QStringLiteral("MID_MTH_PERCENT")).asDouble();
    storedTermination_ = host().employeeValue(QStringLiteral("TERMINATION_DATE")).asDate();
    applySemiMonthEditable();
}

void EmpFundPage::startNew(EmployeeFields& defaults)
{
    // A company that deducts no community funds starts everyone without.
    if (fundNone_) {
        defaults[QStringLiteral("FUND_LEVY")] = QStringLiteral("NONE");
        defaults[QStringLiteral("RFUND_CODE1")] = QString();
        defaults[QStringLiteral("RFUND_CODE2")] = QString();
    }
    storedTermination_ = QDate();
}

void EmpFundPage::applySemiMonthEditable()
{
    const bool semi = text("IS_SEMI_MTH") == QLatin1String("T");
    DBEditMidPercent->setEnabled(semi);
    DBEditMidAmt->setEnabled(semi);
}

void EmpFundPage::fieldChanged(const QString& column)
{
    if (reverting_)
        return;
    if (!ui::runAction(host().prompt(), [&] {
        if (column == QLatin1String("FUND_LEVY")) {
            classes_.checkFundLevy(text("FUND_LEVY"));
            lastClass_ = text("FUND_LEVY");
            assignCommunityFund();
        } else if (column == QLatin1String("RACE_CODE") || column == QLatin1String("NATIONAL_CODE")
                   || column == QLatin1String("RELIGION_CODE")) {
            // The race, nationality and religion lookups sit on other pages;
            // the community fund follows them.
            assignCommunityFund();
        } else if (column == QLatin1String("IS_SEMI_MTH")) {
            MidMonth m{this->host().employeeValue(QStringLiteral("MID_MTH_PERCENT")).asDouble(),
                       host().employeeValue(QStringLiteral("MID_MTH_AMT")).asMoney()};
            m = midMonthAfterSemiMonthChange(text("IS_SEMI_MTH"), m, keepMidMonth_);
            host().setEmployeeValue(QStringLiteral("MID_MTH_PERCENT"), m.percent);
            host().setEmployeeValue(QStringLiteral("MID_MTH_AMT"), m.amount);
            lastPercent_ = m.percent;
            applySemiMonthEditable();
        }
    })) {
        // The field keeps its previous value.
        reverting_ = true;
        if (column == QLatin1String("FUND_LEVY"))
            host().setEmployeeValue(column, lastClass_);
        reverting_ = false;
    }
}

void EmpFundPage::assignCommunityFund()
{
    CommunityFundInput in;
    in.race = text("RACE_CODE");
    in.nationality = text("NATIONAL_CODE");
    in.religion = text("RELIGION_CODE");
    in.fundClass = text("FUND_LEVY");
    in.currentFund = text("RFUND_CODE1");
    in.addingEmployee = host().isNewRecord();
    in.classIsLevyWithTier = classes_.isLevyWithTier(in.fundClass);
    const QString fund = employee::assignCommunityFund(in);
    if (fund != in.currentFund)
        host().setEmployeeValue(QStringLiteral("RFUND_CODE1"), fund);
}

void EmpFundPage::DBEditICExit()
{
    IdentityNumberLeft(host(), DBEditIC, CheckBoxOverwriteIC->isChecked());
}

bool EmpFundPage::overridesIdentityCheckLetter() const
{
    return CheckBoxOverwriteIC->isChecked();
}

void EmpFundPage::checkBeforeSave()
{
    // The class is checked when it is chosen; a stored record keeps its own.
    checkMidMonthPercent(this->host().employeeValue(QStringLiteral("MID_MTH_PERCENT")).asDouble());
}

void EmpFundPage::save(const QString&)
{
    const QDate termination = host().employeeValue(QStringLiteral("TERMINATION_DATE")).asDate();
    const QString notice = classes_.ir21Notice(text("FUND_LEVY"), termination, storedTermination_);
    storedTermination_ = termination;
    if (!notice.isEmpty())
        host().prompt().info(notice);
}

void EmpFundPage::setWritable(bool writable)
{
    const bool w = writable && !ctx_.viewOnly;
    for (QWidget* x : std::initializer_list<QWidget*>{wwDBComboFundLevy, wwDBComboFund1, wwDBComboFund2, DBEditIC,
                                                      DBEditTaxNo, DBEditPRDate, DBCheckBoxSemiMth, CheckBoxOverwriteIC})
        x->setEnabled(w);
    if (w)
        applySemiMonthEditable();
    else {
        DBEditMidPercent->setEnabled(false);
        DBEditMidAmt->setEnabled(false);
    }
}

} // namespace velto::employee
