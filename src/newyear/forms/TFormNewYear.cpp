#include "newyear/forms/TFormNewYear.h"

#include "leave/forms/leave_year_setup_form.h"
#include "newyear/customer_variants.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velto::newyear {

namespace {

// Up to three digits, a decimal point and up to two decimals.
QValidator* dayValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}(\\.\\d{0,2})?$")), parent);
}

QCheckBox* box(const char* name, const QString& caption, bool checked, QWidget* parent)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setChecked(checked);
    return b;
}

} // namespace

TFormNewYear::TFormNewYear(NewYearRollover& rollover, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), rollover_(rollover), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormNewYear"));
    setWindowTitle(QStringLiteral("Initialize New Year"));
    auto* layout = new QVBoxLayout(this);

    auto* upper = new QGroupBox(this);
    upper->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(upper);
    EditYr = new QLineEdit(upper);
    EditYr->setObjectName(QStringLiteral("EditYr"));
    EditYr->setReadOnly(true);
    form->addRow(QStringLiteral("Database Year "), EditYr);
    EditYear = new QLineEdit(upper);
    EditYear->setObjectName(QStringLiteral("EditYear"));
    EditYear->setVisible(false);
    wwDBComboBoxCFround = new QComboBox(upper);
    wwDBComboBoxCFround->setObjectName(QStringLiteral("wwDBComboBoxCFround"));
    wwDBComboBoxCFround->addItems({QStringLiteral("Round "), QStringLiteral("Not Round")});
    form->addRow(QStringLiteral("To round Carry Forward Annual Leave ?"), wwDBComboBoxCFround);
    Label3 = new QLabel(QStringLiteral("Carry Forward Leave Methods"), upper);
    Label3->setObjectName(QStringLiteral("Label3"));
    wwDBComboBoxCF = new QComboBox(upper);
    wwDBComboBoxCF->setObjectName(QStringLiteral("wwDBComboBoxCF"));
    wwDBComboBoxCF->addItems(CarryMethodTexts());
    form->addRow(Label3, wwDBComboBoxCF);
    Label4 = new QLabel(QStringLiteral("Max Carry Forward  (0..180 days/hours)"), upper);
    Label4->setObjectName(QStringLiteral("Label4"));
    wwDBEditDay = new QLineEdit(upper);
    wwDBEditDay->setObjectName(QStringLiteral("wwDBEditDay"));
    wwDBEditDay->setMaxLength(6);
    wwDBEditDay->setValidator(dayValidator(wwDBEditDay));
    form->addRow(Label4, wwDBEditDay);
    CheckBoxAdju = box("CheckBoxAdju", QStringLiteral("Carry Forward Leave Method to excludes Annual Leave Adjustment"), false, upper);
    form->addRow(CheckBoxAdju);
    CheckBoxCOSTCTR = box("CheckBoxCOSTCTR", QStringLiteral("Initialize Employee's Cost Centre Allocation Table"), true, upper);
    form->addRow(CheckBoxCOSTCTR);
    layout->addWidget(upper);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* lower = new QFormLayout(GroupBox2);
    CheckBoxCalendar = box("CheckBoxCalendar", QStringLiteral("Initialize Employee's Calendar  in New Year"), true, GroupBox2);
    CheckBoxCPF = box("CheckBoxCPF", QStringLiteral("Initialize CPF/Levy Table?"), true, GroupBox2);
    CheckBoxPayGroup = box("CheckBoxPayGroup", QStringLiteral("Initialize Pay Group, Allowance,.Shift,Overtime setting ?"), true, GroupBox2);
    chkPH = box("chkPH", QStringLiteral("Initialize Singapore Public Holiday?"), true, GroupBox2);
    chkENT = box("chkENT", QStringLiteral("Initialize Leave Entitlement?"), true, GroupBox2);
    chkLIEU = box("chkLIEU", QStringLiteral("Convert Annual leave Forfeit Balance to OFF IN LIEU?"), false, GroupBox2);
    for (QCheckBox* b : {CheckBoxCalendar, CheckBoxCPF, CheckBoxPayGroup, chkPH, chkENT, chkLIEU})
        lower->addRow(b);
    edtLIEUCODE = new QLineEdit(GroupBox2);
    edtLIEUCODE->setObjectName(QStringLiteral("edtLIEUCODE"));
    edtLIEUCODE->setMaxLength(8);
    lower->addRow(QString(), edtLIEUCODE);
    edtDay = new QLineEdit(GroupBox2);
    edtDay->setObjectName(QStringLiteral("edtDay"));
    edtDay->setMaxLength(6);
    edtDay->setValidator(dayValidator(edtDay));
    lower->addRow(QStringLiteral("Leave Code Grace Period By Month?"), edtDay);
    GroupBox2->setVisible(false);
    layout->addWidget(GroupBox2);

    auto* buttons = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("B/F Leave Report"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(btn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    connect(wwDBComboBoxCF, &QComboBox::currentIndexChanged, this, [this] { wwDBComboBoxCFChange(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    rollover_.setLeaveYearConfirmation(this);
    FormShow();
}

TFormNewYear::~TFormNewYear() { rollover_.setLeaveYearConfirmation(nullptr); }

bool TFormNewYear::confirm(NewYearLeaveYearRequest& request)
{
    leave::LeaveYearFormOptions o;
    o.mode = leave::LeaveYearSetupMode::NewYear;
    o.newYearRow = request.values;
    o.carry = request.carry;
    // Made without an owner, as the main window's own set-up window is.
    leave::TFormlvSETUP form(request.service, request.prompt, request.progress, o);
    form.exec();
    if (!form.initialiseRequested() || !form.confirmedYear())
        return false;
    request.values = *form.confirmedYear();
    return true;
}

void TFormNewYear::FormShow()
{
    const NewYearOptions o = rollover_.defaultOptions();
    edtDay->setText(QString::number(o.graceMonths));
    edtLIEUCODE->setText(o.lieuCode);
    wwDBComboBoxCFround->setCurrentIndex(o.roundCarry ? 0 : 1);
    wwDBComboBoxCF->setCurrentIndex(o.carryMethod);
    wwDBComboBoxCFChange();
    if (Variants::of(rollover_.context().customer).leaveEncashment)
        Label3->setText(QStringLiteral("Leave Encashment method"));
    EditYr->setText(QString::number(rollover_.newYear()));
    EditYear->setText(rollover_.newLeavePeriod());
    CheckBoxCalendar->setChecked(o.initialiseCalendars);
    CheckBoxCPF->setChecked(o.initialiseCpf);
    CheckBoxPayGroup->setChecked(o.initialiseParameters);
    chkPH->setChecked(o.initialiseHolidays);
    chkENT->setChecked(o.initialiseEntitlement);
    CheckBoxCOSTCTR->setChecked(o.initialiseCostCentres);
    CheckBoxAdju->setChecked(o.carryExcludesAdjustment);
    chkLIEU->setChecked(o.convertForfeitToLieu);
}

void TFormNewYear::wwDBComboBoxCFChange()
{
    const bool manual = wwDBComboBoxCF->currentIndex() == 2;
    wwDBEditDay->setVisible(manual);
    Label4->setVisible(manual);
}

void TFormNewYear::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        GroupBox2->setVisible(true);
        return;
    }
    QDialog::keyPressEvent(e);
}

NewYearOptions TFormNewYear::options() const
{
    NewYearOptions o;
    o.initialiseParameters = CheckBoxPayGroup->isChecked();
    o.initialiseCalendars = CheckBoxCalendar->isChecked();
    o.initialiseCpf = CheckBoxCPF->isChecked();
    o.initialiseHolidays = chkPH->isChecked();
    o.initialiseEntitlement = chkENT->isChecked();
    o.initialiseCostCentres = CheckBoxCOSTCTR->isChecked();
    o.carryMethod = wwDBComboBoxCF->currentIndex();
    o.roundCarry = wwDBComboBoxCFround->currentIndex() == 0;
    // The maximum counts only while its box is shown (method 2).
    o.maximumCarry = o.carryMethod == 2 ? wwDBEditDay->text().trimmed() : QString();
    o.carryExcludesAdjustment = CheckBoxAdju->isChecked();
    o.convertForfeitToLieu = chkLIEU->isChecked();
    o.lieuCode = edtLIEUCODE->text().trimmed();
    o.graceMonths = int(edtDay->text().trimmed().toDouble());
    return o;
}

void TFormNewYear::BitBtn2Click()
{
    BitBtn2->setEnabled(false);
    NewYearResult result;
    const bool ran = ui::runAction(prompt_, [&] { result = rollover_.run(options()); });
    BitBtn2->setEnabled(true);
    if (!ran)
        return;
    result_ = result;
    if (!result.started)
        return;
    prompt_.info(NewYearSummaryText(result), QStringLiteral("Initialize New Year"));
    if (result.completed)
        accept();
}

void TFormNewYear::btn1Click()
{
    prompt_.info(QStringLiteral("Please runs the New Year function to view the report!"));
    ui::runAction(prompt_, [&] { rollover_.printCarryForwardReport(true); });
}

} // namespace velto::newyear
