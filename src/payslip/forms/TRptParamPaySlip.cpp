#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/customer_variants.h"
#include "payslip/payslip_check.h"

#include "payslip/forms/TFormMargin.h"

#include "common/session/stored_settings.h"
#include "payslip/payslip_passwords.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/date_typing.h"
#include "payslip/payslip_pay_date.h"
#include "payslip/payslip_reports.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velto::payslip {

namespace {

const char* const slipRunKinds[] = {"Mid Month", "End Month", "Special Period", "Bonus Period ", "Mid && End Month",
                                    "Week1", "Week2", "Week3", "Week4", "Week5", "All Run"};
const char* const slipRunCodes[] = {"M", "E", "S", "B", "", "1", "2", "3", "4", "5", "A"};

const char* const slipSorts[] = {"Employee No", "Name", "Dept#", "Cost Centre", "Supervisor", "Category",
                                 "Dept+Cate+EmpNo", "Comp+Dept+EmpNo", "Dept+Sect+Branch", "Dept+EmpNo#",
                                 "Division+EmpNo#", "Section+Name"};

QCheckBox* slipCheck(QWidget* parent, const char* name, const char* caption, bool checked = false)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

} // namespace

TRptParamPaySlip::TRptParamPaySlip(PayslipFormContext ctx, QWidget* parent)
    : QDialog(parent), ctx_(std::move(ctx))
{
    setObjectName(QStringLiteral("RptParamPaySlip"));
    setWindowTitle(QStringLiteral("Payslip Parameter"));
    runCode_ = ctx_.payslip.period.editCycle.isEmpty() ? QStringLiteral("E") : ctx_.payslip.period.editCycle;
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(pages_);
    auto* parameter = new QWidget(pages_);
    parameter->setObjectName(QStringLiteral("Parameter"));
    buildParameterPage(parameter);
    pages_->addTab(parameter, QStringLiteral("Parameter"));
    freeFieldPage_ = new QWidget(pages_);
    freeFieldPage_->setObjectName(QStringLiteral("FreeField"));
    buildFreeFieldPage(freeFieldPage_);
    pages_->addTab(freeFieldPage_, QStringLiteral("Free Field"));
    margin_ = new TFormMargin(this);
    passwordPage_ = new QWidget(pages_);
    passwordPage_->setObjectName(QStringLiteral("PagePassword"));
    buildPasswordPage(passwordPage_);
    if (ctx_.seal && ctx_.passwordPageAllowed)
        pages_->addTab(passwordPage_, QStringLiteral("Payslip Password "));
    else
        passwordPage_->hide();

    auto* buttons = new QHBoxLayout;
    preview_ = new QPushButton(QStringLiteral("Preview"), this);
    preview_->setObjectName(QStringLiteral("BitBtn2"));
    print_ = new QPushButton(QStringLiteral("Print"), this);
    print_->setObjectName(QStringLiteral("BitBtn3"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    auto* clearE = new QPushButton(QStringLiteral("Clear E. PaySlip"), this);
    clearE->setObjectName(QStringLiteral("BitBtn4"));
    auto* viewE = new QPushButton(QStringLiteral("View E.Pay Slip"), this);
    viewE->setObjectName(QStringLiteral("BitBtn5"));
    buttons->addWidget(clearE);
    buttons->addWidget(viewE);
    connect(clearE, &QPushButton::clicked, this, &TRptParamPaySlip::clearEPayslips);
    connect(viewE, &QPushButton::clicked, this, &TRptParamPaySlip::viewEPayslips);
    // Offered where the program can mail the e-payslips.
    if (ctx_.mailEPayslips) {
        auto* mailE = new QPushButton(QStringLiteral("Email"), this);
        mailE->setObjectName(QStringLiteral("BitBtnEmail"));
        buttons->addWidget(mailE);
        connect(mailE, &QPushButton::clicked, this, &TRptParamPaySlip::mailEPayslips);
    }
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(print_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(preview_, &QPushButton::clicked, this, [this] { runPayslips('V'); });
    connect(print_, &QPushButton::clicked, this, [this] { runPayslips('P'); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The run kind of the login cycle.
    runKind_->button(ctx_.payslip.period.editCycle == QLatin1String("E") ? 1 : 0)->setChecked(true);
    sortChanged();
    outputTypeChanged();
}

TRptParamPaySlip::~TRptParamPaySlip() = default;

void TRptParamPaySlip::buildParameterPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    auto* kinds = new QGroupBox(QStringLiteral("Select Pay Period"), page);
    kinds->setObjectName(QStringLiteral("RadioGroup1"));
    auto* kindsLayout = new QVBoxLayout(kinds);
    runKind_ = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(slipRunKinds)); ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(slipRunKinds[i]), kinds);
        runKind_->addButton(b, i);
        kindsLayout->addWidget(b);
    }
    connect(runKind_, &QButtonGroup::idClicked, this, [this] { runKindChanged(); });
    grid->addWidget(kinds, 0, 0, 3, 1);

    auto* cycles = new QVBoxLayout;
    bonus_ = slipCheck(page, "BonusBox", "Bonus ");
    special_ = slipCheck(page, "SpecBox", "Special ");
    cycles->addWidget(bonus_);
    cycles->addWidget(special_);
    for (int i = 0; i < 5; ++i) {
        weeks_[i] = slipCheck(page, "", "");
        weeks_[i]->setObjectName(QStringLiteral("Week%1Box").arg(i + 1));
        weeks_[i]->setText(QStringLiteral("Week%1").arg(i + 1));
        cycles->addWidget(weeks_[i]);
    }
    grid->addLayout(cycles, 0, 1);

    auto* form = new QFormLayout;
    sort_ = new QComboBox(page);
    sort_->setObjectName(QStringLiteral("DBRadioGroupSort"));
    for (const char* s : slipSorts)
        sort_->addItem(QString::fromLatin1(s));
    connect(sort_, &QComboBox::currentIndexChanged, this, [this] { sortChanged(); });
    form->addRow(QStringLiteral("Sort Payslip By :"), sort_);
    fromLabel_ = new QLabel(page);
    toLabel_ = new QLabel(page);
    // The range edits take a key typed in or one chosen from the lookup's
    // rows (the key and its name or description).
    auto rangeEdit = [&](const char* name) {
        auto* c = new QComboBox(page);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        auto* view = new QTableView(c);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        c->setView(view);
        return c;
    };
    rangeFrom_ = rangeEdit("wwDBLookupComboEmp1");
    rangeTo_ = rangeEdit("wwDBLookupComboEmp2");
    form->addRow(fromLabel_, rangeFrom_);
    form->addRow(toLabel_, rangeTo_);
    outputType_ = new QComboBox(page);
    outputType_->setObjectName(QStringLiteral("wwDBComboBoxPrinter"));
    outputType_->addItems({QStringLiteral("Dot-Matrix -Epson 15cpi"), QStringLiteral("Dot-Matrix -Epson 12cpi"),
                           QStringLiteral("Dot-Matrix -IBM 12cpi"), QStringLiteral("Graphical"),
                           QStringLiteral("Dot-Matrix -Epson LX-300+II")});
    outputType_->setCurrentIndex(1);
    connect(outputType_, &QComboBox::currentIndexChanged, this, [this] { outputTypeChanged(); });
    form->addRow(QStringLiteral("Output Type"), outputType_);
    // One item per installed printer: its name, a tab and its index.
    printer_ = new QComboBox(page);
    printer_->setObjectName(QStringLiteral("wwDBComboBoxPrinterName"));
    for (int i = 0; i < ctx_.printers.size(); ++i)
        printer_->addItem(ctx_.printers[i] + u'\t' + QString::number(i), ctx_.printers[i]);
    if (ctx_.payslip.user.userId == QLatin1String("MASTER") || ctx_.printers.indexOf(ctx_.userPrinter) < 0)
        printer_->setCurrentIndex(ctx_.printers.isEmpty() ? -1 : 0);
    else
        printer_->setCurrentIndex(int(ctx_.printers.indexOf(ctx_.userPrinter)));
    form->addRow(QStringLiteral("Printer"), printer_);
    paperType_ = new QComboBox(page);
    paperType_->setObjectName(QStringLiteral("wwDBComboBoxPaper"));
    paperType_->addItems({QStringLiteral("Computer Form (8.5'x11')"), QStringLiteral("A4 Paper (297 x 210 mm)"),
                          QStringLiteral("Presealed envelop")});
    form->addRow(QStringLiteral("Paper type"), paperType_);
    gap_ = new QSpinBox(page);
    gap_->setObjectName(QStringLiteral("wwDBEditGap"));
    gap_->setRange(0, 99);
    gapLabel_ = new QLabel(QStringLiteral("Payslip Gap"), page);
    form->addRow(gapLabel_, gap_);
    paperSize_ = new QComboBox(page);
    paperSize_->setObjectName(QStringLiteral("wwDBComboBox1"));
    paperSize_->addItem(QStringLiteral("4\" Format"), 17);
    paperSize_->addItem(QStringLiteral("5.5 format"), 29);
    form->addRow(QStringLiteral("Paper Size"), paperSize_);
    payDate_ = new QDateEdit(page);
    payDate_->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    payDate_->setCalendarPopup(true);
    payDate_->setSpecialValueText(QStringLiteral(" "));
    payDate_->setMinimumDate(QDate(1900, 1, 1));
    payDate_->setDate(payDate_->minimumDate());
    payDate_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A blank date takes typed digits, and its calendar opens on the
    // period's month rather than on the blank date's.
    ui::EmptyDateTyping::install(payDate_, [this](const QString& typed) {
        ctx_.prompt.error(QStringLiteral("'%1' is not a valid date.").arg(typed));
    });
    payDate_->calendarWidget()->window()->installEventFilter(this);
    if (ctx_.payslip.db)
        ui::runAction(ctx_.prompt, [&] {
            const QDate kept = LoadPayslipPayDate(*ctx_.payslip.db, ctx_.payslip.period.editPeriod);
            if (kept.isValid())
                payDate_->setDate(kept);
        });
    payDate_->setVisible(ctx_.settings.payDateVisible);
    form->addRow(QStringLiteral("Pay Date"), payDate_);
    grid->addLayout(form, 1, 1);

    auto* options = new QVBoxLayout;
    alwaysBasic_ = slipCheck(page, "chkAlwaysBasic", "Alway Print Basic Salary?", true);
    excludeBenefits_ = slipCheck(page, "chkExcludeBenefit", "Excludes  Benefits entry ?");
    newPage_ = slipCheck(page, "chkNewPage", "New page for each employee ?");
    generateEPayslip_ = slipCheck(page, "chkEPayslip", "Generate E. Payslip Document?",
                                  ctx_.settings.ePayslipDocumentTicked
                                      || Variants::of(ctx_.payslip.customer).compactOwnFormat);
    generateEPayslip_->hide();
    oldFormat_ = slipCheck(page, "chkOldFormat", "Old Payslip format?");
    oldFormat_->hide();
    if (ctx_.payslip.db)
        ui::runAction(ctx_.prompt, [&] {
            oldFormat_->setVisible(common::GetCustomSetting(*ctx_.payslip.db, QStringLiteral("PAYROLL"),
                                                            QStringLiteral("OLD_PAYSLIP"))
                                   == QLatin1String("Y"));
        });
    for (QCheckBox* c : {alwaysBasic_, excludeBenefits_, newPage_, generateEPayslip_, oldFormat_})
        options->addWidget(c);
    grid->addLayout(options, 2, 1);
    buildStoredOptions(grid, page);
}

void TRptParamPaySlip::buildStoredOptions(QGridLayout* grid, QWidget* page)
{
    if (ctx_.payslip.db)
        ui::runAction(ctx_.prompt, [&] {
            stored_ = LoadPayslipStoredOptions(*ctx_.payslip.db, ctx_.payslip.period.periodYear);
        });
    const PayslipStoredOptions& o = stored_;
    auto* box = new QGroupBox(page);
    auto* form = new QGridLayout(box);
    auto* msg = new QGroupBox(QStringLiteral("Payslip Msg from:"), box);
    msg->setObjectName(QStringLiteral("DBRadioGroupMsg"));
    auto* msgLayout = new QHBoxLayout(msg);
    msgEmployee_ = new QRadioButton(QStringLiteral("Employee"), msg);
    msgGlobal_ = new QRadioButton(QStringLiteral("Global Setup"), msg);
    msgLayout->addWidget(msgEmployee_);
    msgLayout->addWidget(msgGlobal_);
    (o.messageFromEmployee ? msgEmployee_ : msgGlobal_)->setChecked(true);
    form->addWidget(msg, 0, 0, 1, 2);
    paperSize_->setCurrentIndex(o.paperSize == 29 ? 1 : 0);
    gap_->setValue(o.gap);
    {
        // The range edits follow once the form is built.
        const QSignalBlocker quiet(sort_);
        sort_->setCurrentIndex(o.sort);
    }

    annualLeave_ = slipCheck(box, "DBCheckBoxANLV", "Print Annual Leave ?", o.annualLeave);
    sickLeave_ = slipCheck(box, "DBCheckBoxSKLV", "Print Sick Leave ?", o.sickLeave);
    approvalLine_ = slipCheck(box, "DBCheckBoxLastLine", "Print Approval by, received by line ?", o.approvalLine);
    ytd_ = slipCheck(box, "DBCheckBoxYTD", "Print YTD Details ?", o.ytd);
    bankCode_ = slipCheck(box, "DBCheckBoxBANKCODE", "Print Bank and A/C No ?", o.bankCode);
    otRates_ = slipCheck(box, "DBCheckBoxOTRATE", "Print OT-Rates ?", o.otRates);
    currentBalance_ = slipCheck(box, "DBCheckBox1", "Print Current Month Balance Leave ?", o.currentMonthBalance);
    removeLines_ = slipCheck(box, "CheckBoxLine", "Remove Payslip Lines ?", o.removeLines);
    sdf_ = slipCheck(box, "DBCheckBoxSDF", "Print SDF?", o.sdf);
    nplRate_ = slipCheck(box, "DBCheckBoxNPL", "Print  NPL Rate?", o.nplRate);
    midAdvance_ = slipCheck(box, "DBCheckBoxMidAdvance", "Print Mid Month Advance?", o.midAdvance);
    workingDays_ = slipCheck(box, "chkWKDAY", "Print Working Days?", o.workingDays);

    const Variants variants = Variants::of(ctx_.payslip.customer);
    excludeFwl_ = slipCheck(box, "CheckBoxFWL", "Exclude  FWL Details ?");
    categoryCode_ = slipCheck(box, "CheckBoxCategory", "Print Category Code ?");
    printBasic_ = slipCheck(box, "CheckBoxBasic", "Print (Basic) ?", true);
    // The company's own Medisave schemes print by default.
    medisave_ = slipCheck(box, "CheckBoxMedisave", "Print Medisave Contribution ?",
                          o.oeaIra == QLatin1String("1") || o.oeaIra == QLatin1String("2") || o.oeaIra == QLatin1String("3"));
    occupation_ = slipCheck(box, "CheckBoxOccupation", "Print Occupation ?",
                            (ctx_.settings.ePayslips && !variants.bankOnlySlip)
                                || variants.compactOwnFormat);
    passwordFooter_ = slipCheck(box, "CheckBoxEpass", "Print E.Password on the message footer?");
    bankPayment_ = slipCheck(box, "CheckBoxBankAmount", "Print Bank Payment Amount ?", true);
    thirdBank_ = slipCheck(box, "CheckBoxBank", "Print 3nd Bank Payment?");
    excludeNonPositive_ = slipCheck(box, "CheckBoxNettZero", "Excludes Net Salaries <= 0 ?",
                                    variants.bankOnlySlip);
    lqEpson_ = slipCheck(box, "CheckBoxLQ", "Select LQ Epson 300?");
    lqEpson_->setVisible(variants.lqPrinterForm);
    if (variants.pensionSchemeLabels) {
        categoryCode_->setText(QStringLiteral("Print Department ?"));
        categoryCode_->setChecked(true);
        printBasic_->setChecked(false);
    }
    overtimePeriod_ = slipCheck(box, "chkSHOWOT", "Print Overtime Period", true);
    oldSalary_ = slipCheck(box, "DBCheckBoxOldSalary", "Print Old Salary in  the footer ?");
    QCheckBox* const checks[] = {annualLeave_, sickLeave_, approvalLine_, ytd_, bankCode_, otRates_, currentBalance_,
                                 removeLines_, sdf_, nplRate_, midAdvance_, workingDays_, excludeFwl_, categoryCode_,
                                 printBasic_, medisave_, occupation_, passwordFooter_, bankPayment_, thirdBank_,
                                 excludeNonPositive_, lqEpson_, overtimePeriod_, oldSalary_};
    int row = 1;
    for (int i = 0; i < int(std::size(checks)); ++i)
        form->addWidget(checks[i], row + i / 2, i % 2);
    row += int(std::size(checks) + 1) / 2;

    auto choice = [&](const char* name, const char* caption, std::initializer_list<std::pair<const char*, const char*>> items,
                      const QString& value) {
        auto* c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        for (const auto& [code, text] : items)
            c->addItem(QString::fromLatin1(text), QString::fromLatin1(code));
        c->setCurrentIndex(std::max(0, c->findData(value)));
        auto* label = new QLabel(QString::fromLatin1(caption), box);
        form->addWidget(label, row, 0);
        form->addWidget(c, row++, 1);
        return std::pair{c, label};
    };
    auto [format, formatLabel] = choice("wwDBComboBoxFormat", "Format",
                                        {{"0", "Standard"}, {"1", "Custom"}, {"2", "MID MTH"}, {"3", "Format1 - Laser Preseal "},
                                         {"4", "Format2 - KVT Customised Payslip"}, {"5", "Format3 - Customised Payslip"},
                                         {"6", "Format4 - Company Logo"}},
                                        QString::number(o.format));
    format_ = format;
    format_->setVisible(ctx_.companyGroupMode);
    formatLabel->setVisible(ctx_.companyGroupMode);
    mvc_ = choice("wwDBComboBoxMVC", "MVC option",
                  {{"1", "MVC"}, {"2", "Basic+MVC"}, {"3", "Basic+MVC%"}, {"4", "None"}, {"5", "MVC%"}}, o.mvcOption)
               .first;
    cpfOption_ = choice("DBCheckBoxER1", "CPF option",
                        {{"1", "Cur Er/YTD Er CPF?"}, {"2", "Cur Er/YTD Ee CPF?"}, {"3", "Cur Total CPF/ YTD CPF"},
                         {"4", "Print Both EE.CPF/ ER.CPF"}},
                        o.cpfOption)
                     .first;
    printOption_ = choice("wwDBComboBox3", "Print option",
                          {{"1", "Print Company Description"}, {"", "Print Department Description"},
                           {"5", "Print Company & Occupation"}, {"6", "Print Company & Dept"}, {"7", "Print NRIC"},
                           {"3", "Print blank Line"}, {"4", "NA"}},
                          o.printOption)
                       .first;
    // The two options that only the framed layout prints.
    connect(removeLines_, &QCheckBox::toggled, this, [this] {
        excludeFwl_->setVisible(removeLines_->isEnabled());
        categoryCode_->setVisible(removeLines_->isEnabled());
    });
    grid->addWidget(box, 0, 2, 3, 1);
}

void TRptParamPaySlip::saveStoredOptions()
{
    if (!ctx_.payslip.db)
        return;
    PayslipStoredOptions o = stored_;
    o.messageFromEmployee = msgEmployee_->isChecked();
    o.paperSize = paperSize_->currentData().toInt();
    o.sort = sort_->currentIndex();
    o.gap = gap_->value();
    o.annualLeave = annualLeave_->isChecked();
    o.sickLeave = sickLeave_->isChecked();
    o.approvalLine = approvalLine_->isChecked();
    o.ytd = ytd_->isChecked();
    o.bankCode = bankCode_->isChecked();
    o.otRates = otRates_->isChecked();
    o.format = format_->currentData().toInt();
    o.currentMonthBalance = currentBalance_->isChecked();
    o.mvcOption = mvc_->currentData().toString();
    o.removeLines = removeLines_->isChecked();
    o.sdf = sdf_->isChecked();
    o.nplRate = nplRate_->isChecked();
    o.midAdvance = midAdvance_->isChecked();
    o.cpfOption = cpfOption_->currentData().toString();
    o.printOption = printOption_->currentData().toString();
    o.workingDays = workingDays_->isChecked();
    SavePayslipStoredOptions(*ctx_.payslip.db, ctx_.payslip.period.periodYear, o);
    stored_ = o;
}

void TRptParamPaySlip::buildFreeFieldPage(QWidget* page)
{
    auto* form = new QFormLayout(page);
    const char* const captions[10] = {"Basic",       "Gross Wage", "Nett Wage", "CPF Wage",      "Total NPL",
                                      "Total OT",    "Total Shift", "Total Rest Day", "CPF / FWL", "Leave Balance"};
    const char* const names[10] = {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5",
                                   "DBEdit6", "DBEdit7", "DBEdit8", "DBEdit9", "DBEdit11"};
    for (int i = 0; i < 10; ++i) {
        freeEdits_[i] = new QLineEdit(page);
        freeEdits_[i]->setObjectName(QString::fromLatin1(names[i]));
        form->addRow(QString::fromLatin1(captions[i]), freeEdits_[i]);
    }
    freeEdits_[9]->setMaxLength(15);
    curTaken_ = slipCheck(page, "DBCheckBoxCurTaken", "Print YTD Balance  Leave  W/O Cur Mth Taken ?");
    form->addRow(curTaken_);
    if (!ctx_.payslip.db)
        return;
    ui::runAction(ctx_.prompt, [&] {
        const PayslipFreeFields f = LoadPayslipFreeFields(*ctx_.payslip.db);
        const QString* texts[10] = {&f.basic,    &f.grossWage,  &f.nettWage,     &f.cpfWage, &f.totalNpl,
                                    &f.totalOt,  &f.totalShift, &f.totalRestDay, &f.cpfFwl,  &f.leaveBalance};
        for (int i = 0; i < 10; ++i)
            freeEdits_[i]->setText(*texts[i]);
        curTaken_->setChecked(f.ytdWithoutCurrentTaken);
    });
}

void TRptParamPaySlip::saveFreeFields()
{
    if (!ctx_.payslip.db || checkingMode_)
        return;
    PayslipFreeFields f;
    QString* texts[10] = {&f.basic,   &f.grossWage,  &f.nettWage,     &f.cpfWage, &f.totalNpl,
                          &f.totalOt, &f.totalShift, &f.totalRestDay, &f.cpfFwl,  &f.leaveBalance};
    for (int i = 0; i < 10; ++i)
        *texts[i] = freeEdits_[i]->text();
    f.ytdWithoutCurrentTaken = curTaken_->isChecked();
    SavePayslipFreeFields(*ctx_.payslip.db, f);
}

bool TRptParamPaySlip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && payDate_ && watched == payDate_->calendarWidget()->window()
        && payDate_->date() == payDate_->minimumDate()) {
        const QString& period = ctx_.payslip.period.editPeriod;
        const int year = period.left(4).toInt(), month = period.mid(4, 2).toInt();
        if (year > 0 && month >= 1 && month <= 12)
            payDate_->calendarWidget()->setCurrentPage(year, month);
    }
    return QDialog::eventFilter(watched, event);
}

void TRptParamPaySlip::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10) {
        margin_->exec();
        return;
    }
    // Esc while the viewer prints asks to stop the print; the form stays.
    if (event->key() == Qt::Key_Escape && printCancel_.printing()) {
        printCancel_.ask(ctx_.prompt);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRptParamPaySlip::done(int result)
{
    ui::runAction(ctx_.prompt, [&] {
        if (!checkingMode_)
            saveStoredOptions();
        saveFreeFields();
    });
    if (ctx_.selectPrinter)
        ctx_.selectPrinter(ctx_.userPrinter);
    QDialog::done(result);
}

void TRptParamPaySlip::buildPasswordPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Password generation option"), page);
    group->setObjectName(QStringLiteral("RadioGroupPassword"));
    auto* gl = new QVBoxLayout(group);
    passwordOption_ = new QButtonGroup(this);
    for (PasswordOption o : {PasswordOption::Identity, PasswordOption::Random}) {
        auto* b = new QRadioButton(PayslipPasswordService::optionCaption(o, ctx_.complexPasswords), group);
        passwordOption_->addButton(b, int(o));
        gl->addWidget(b);
    }
    layout->addWidget(group);
    auto* form = new QFormLayout;
    passwordEmployee_ = new QLineEdit(page);
    passwordEmployee_->setObjectName(QStringLiteral("wwDBLookupComboDlgEmpNo"));
    form->addRow(QStringLiteral("Employee#"), passwordEmployee_);
    newPassword_ = new QLineEdit(page);
    newPassword_->setObjectName(QStringLiteral("EditNewPassword"));
    newPassword_->setReadOnly(true);
    form->addRow(QStringLiteral("New Password  : :"), newPassword_);
    layout->addLayout(form);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    QPushButton* generate = button("BitBtnGenerate", ctx_.webLeavePasswords
                                                         ? QStringLiteral("Generate ELEAVE Password for all Employees")
                                                         : QStringLiteral("Generate Payslip Password for all Employees"));
    QPushButton* reset = button("BitBtnReset", QStringLiteral("Reset Password"));
    QPushButton* lock = button("BitBtnLock", QStringLiteral("Release Lock"));
    QPushButton* printList = button("BitBtnPrint", QStringLiteral("Print Payslip  Password"));
    QPushButton* previewList = button("BitBtnLookup", QStringLiteral("Preview Payslip  Password"));
    for (QPushButton* b : {generate, reset, lock})
        connect(b, &QPushButton::clicked, this, [this, b] { passwordButton(b); });
    connect(printList, &QPushButton::clicked, this, [this] { showPasswordListing(true); });
    connect(previewList, &QPushButton::clicked, this, [this] { showPasswordListing(false); });
    layout->addStretch();
}

void TRptParamPaySlip::setCheckingMode(bool on)
{
    checkingMode_ = on;
    newPage_->setVisible(on || outputType_->currentIndex() == int(PayslipOutputType::Graphical));
    paperSize_->setVisible(!on);
    outputType_->setVisible(!on);
    gap_->setVisible(!on && outputType_->currentIndex() != int(PayslipOutputType::Graphical));
    gapLabel_->setVisible(!on);
    if (on && ctx_.seal)
        pages_->removeTab(pages_->indexOf(passwordPage_));
    // The checking report takes neither the leave, YTD, bank and OT-rate
    // options nor the message source and the frame.
    for (QWidget* w : std::initializer_list<QWidget*>{annualLeave_, sickLeave_, ytd_, bankCode_, otRates_, msgEmployee_,
                                                      msgGlobal_, removeLines_})
        w->setEnabled(!on);
    excludeFwl_->setVisible(!on);
    categoryCode_->setVisible(!on);
    // The label texts belong to the printed payslips only.
    if (on && pages_->indexOf(freeFieldPage_) >= 0)
        pages_->removeTab(pages_->indexOf(freeFieldPage_));
}

void TRptParamPaySlip::sortChanged()
{
    const int s = sort_->currentIndex();
    const bool employees = s == int(PayslipSort::EmployeeNo) || s == int(PayslipSort::Supervisor) || s == int(PayslipSort::Name);
    fromLabel_->setText(employees ? QStringLiteral("From Employee") : QStringLiteral("From Code"));
    toLabel_->setText(employees ? QStringLiteral("To Employee") : QStringLiteral("To Code"));
    if (!ctx_.payslip.db)
        return;
    ui::runAction(ctx_.prompt, [&] {
        const PayslipRangeList list = PayslipRangeLookup(ctx_.payslip, PayslipSort(s));
        for (QComboBox* edit : {rangeFrom_, rangeTo_}) {
            auto* model = new QStandardItemModel(int(list.rows.size()), 2, edit);
            for (int i = 0; i < list.rows.size(); ++i) {
                model->setItem(i, 0, new QStandardItem(list.rows[i].key));
                model->setItem(i, 1, new QStandardItem(list.rows[i].text));
            }
            // The combo box deletes the model it had made its own.
            edit->setModel(model);
            edit->setModelColumn(0);
        }
        rangeFrom_->setEditText(list.from);
        rangeTo_->setEditText(list.to);
    });
}

void TRptParamPaySlip::outputTypeChanged()
{
    if (checkingMode_)
        return;
    const bool graphical = outputType_->currentIndex() == int(PayslipOutputType::Graphical);
    paperType_->setVisible(graphical);
    newPage_->setVisible(graphical);
    // The gap of blank lines is the dot-matrix outputs' only.
    gap_->setVisible(!graphical);
    gapLabel_->setText(graphical ? QStringLiteral("Paper Source") : QStringLiteral("Payslip Gap"));
}

void TRptParamPaySlip::runKindChanged()
{
    const int id = runKind_->checkedId();
    if (id >= 0 && id < int(std::size(slipRunCodes)) && *slipRunCodes[id])
        runCode_ = QString::fromLatin1(slipRunCodes[id]);
}

PayslipRunOptions TRptParamPaySlip::options() const
{
    PayslipRunOptions o;
    o.checkingMode = checkingMode_;
    o.runKind = PayslipRunKind(std::max(0, runKind_->checkedId()));
    o.runCode = runCode_;
    o.bonus = bonus_->isChecked();
    o.special = special_->isChecked();
    for (int i = 0; i < 5; ++i)
        o.weeks[i] = weeks_[i]->isChecked();
    o.sort = PayslipSort(sort_->currentIndex());
    o.rangeFrom = rangeFrom_->currentText();
    o.rangeTo = rangeTo_->currentText();
    o.printerName = printer_->currentData().toString();
    o.alwaysPrintBasic = alwaysBasic_->isChecked();
    o.excludeBenefits = excludeBenefits_->isChecked();
    o.newPagePerEmployee = newPage_->isChecked();
    o.generateEPayslip = generateEPayslip_->isChecked();
    o.oldFormat = oldFormat_->isChecked();
    o.excludeFwl = excludeFwl_->isChecked();
    o.printCategoryCode = categoryCode_->isChecked();
    o.printBasic = printBasic_->isChecked();
    o.printMedisave = medisave_->isChecked();
    o.printOccupation = occupation_->isChecked();
    o.printPasswordFooter = passwordFooter_->isChecked();
    o.printBankPayment = bankPayment_->isChecked();
    o.printThirdBank = thirdBank_->isChecked();
    o.excludeNonPositiveNett = excludeNonPositive_->isChecked();
    o.lqEpson300 = lqEpson_->isChecked();
    o.printOvertimePeriod = overtimePeriod_->isChecked();
    o.printOldSalary = oldSalary_->isChecked();
    if (payDate_->date() != payDate_->minimumDate())
        o.payDate = payDate_->date();
    o.outputType = PayslipOutputType(outputType_->currentIndex());
    o.paperType = PayslipPaperType(paperType_->currentIndex());
    o.paperSize = paperSize_->currentData().toInt();
    return o;
}

void TRptParamPaySlip::runPayslips(char action)
{
    PayslipRunOptions o = options();
    o.action = action;
    preview_->setEnabled(false);
    print_->setEnabled(false);
    // The one boundary of the run: an engine's failure is shown and the
    // buttons come back.
    ui::runAction(ctx_.prompt, [&] {
        std::unique_ptr<ui::Progress> progress =
            ctx_.makeProgress ? ctx_.makeProgress(this) : std::make_unique<ui::DialogProgress>(this);
        // The stored options and the label texts of the page "Free Field"
        // are the run's.
        if (!checkingMode_)
            saveStoredOptions();
        saveFreeFields();
        if (ctx_.selectPrinter)
            ctx_.selectPrinter(o.printerName);
        PayslipRunService service(ctx_.payslip, ctx_.settings, ctx_.textRun);
        const PayslipRunResult r = service.run(o, ctx_.prompt, *progress);
        if (r.delivery == PayslipDelivery::ReportPayslips && ctx_.showReport)
            ctx_.showReport(PreparePayslipLineReport(ctx_.payslip, o), action);
        else if (r.delivery == PayslipDelivery::CheckingReport && ctx_.showReport)
            ctx_.showReport(PayslipCheckingReport(ctx_.payslip.database(), PayslipCheckParamsOf(ctx_.payslip, o)), action);
        else if (r.delivery == PayslipDelivery::Viewer && ctx_.showTextFile)
            ctx_.showTextFile(r.textFile, action,
                              PayslipViewerChoices{margin_->printFromFile(), margin_->sendDirect(), o.printerName,
                                                   &printCancel_});
        if (r.delivery != PayslipDelivery::None && !o.checkingMode && ctx_.settings.ePayslips && o.generateEPayslip
            && ctx_.deliverEPayslips)
            ctx_.deliverEPayslips(o, *progress);
    });
    preview_->setEnabled(true);
    print_->setEnabled(true);
}

PasswordOption TRptParamPaySlip::passwordOption() const
{
    const int id = passwordOption_->checkedId();
    return id < 0 ? PasswordOption::None : PasswordOption(id);
}

void TRptParamPaySlip::passwordButton(QPushButton* button)
{
    newPassword_->clear();
    ui::runAction(ctx_.prompt, [&] {
        PayslipPasswordService service(ctx_.payslip, *ctx_.seal, ctx_.prompt, ctx_.complexPasswords,
                                       ctx_.webLeavePasswords);
        const QString name = button->objectName();
        if (name == QLatin1String("BitBtnGenerate")) {
            std::unique_ptr<ui::Progress> progress =
                ctx_.makeProgress ? ctx_.makeProgress(this) : std::make_unique<ui::DialogProgress>(this);
            service.generateAll(passwordOption(), *progress);
        } else if (name == QLatin1String("BitBtnReset")) {
            const QString password = service.reset(passwordEmployee_->text().trimmed(), passwordOption());
            newPassword_->setText(password);
        } else {
            service.releaseLock(passwordEmployee_->text().trimmed());
        }
    });
}

void TRptParamPaySlip::showPasswordListing(bool print)
{
    ui::runAction(ctx_.prompt, [&] {
        PayslipPasswordService service(ctx_.payslip, *ctx_.seal, ctx_.prompt, ctx_.complexPasswords,
                                       ctx_.webLeavePasswords);
        report::Report r;
        r.name = QStringLiteral("Password Listing");
        r.caption = QStringLiteral("Password Listing");
        r.page.paper = report::Paper::Letter;
        r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
        r.pageHeader.height = 14;
        r.pageHeader.text(QStringLiteral("Password Listing"), QRectF(0, 0, 120, 6));
        r.pageHeader.add(report::ElementKind::PrintDate, QRectF(130, 0, 30, 5));
        r.pageHeader.add(report::ElementKind::PageOfPages, QRectF(165, 0, 35, 5)).text = QStringLiteral("Page %1 of %2");
        r.pageHeader.text(QStringLiteral("Employee Name"), QRectF(0, 8, 70, 5));
        r.pageHeader.text(QStringLiteral("Password"), QRectF(75, 8, 40, 5));
        r.pageHeader.text(QStringLiteral("Changed Date "), QRectF(120, 8, 30, 5));
        r.pageHeader.text(QStringLiteral("Line"), QRectF(155, 8, 15, 5), report::Align::Right);
        r.detail.height = 5;
        r.detail.field(QStringLiteral("NAME"), QRectF(0, 0, 70, 5));
        r.detail.field(QStringLiteral("PASSWORD"), QRectF(75, 0, 40, 5));
        r.detail.field(QStringLiteral("CHANGED"), QRectF(120, 0, 30, 5));
        r.detail.field(QStringLiteral("LINE"), QRectF(155, 0, 15, 5), report::Align::Right);
        report::PreparedReport prepared(r, {QStringLiteral("NAME"), QStringLiteral("PASSWORD"), QStringLiteral("CHANGED"),
                                            QStringLiteral("LINE")});
        for (const PasswordListingRow& row : service.listing())
            prepared.add({row.name, row.password,
                          row.changed.isValid() ? row.changed.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                          row.line});
        if (ctx_.showReport)
            ctx_.showReport(prepared, print ? 'P' : 'V');
    });
}

void TRptParamPaySlip::clearEPayslips()
{
    ui::runAction(ctx_.prompt, [&] {
        // Only the four runs of their own keep e-payslips apart; any other
        // choice clears the end-of-month ones.
        const int kind = runKind_->checkedId();
        const char* const cycles[] = {"M", "E", "S", "B"};
        const QString cycle = kind >= 0 && kind < 4 ? QString::fromLatin1(cycles[kind]) : QStringLiteral("E");
        ClearEPayslips(ctx_.payslip, ctx_.prompt, cycle, ctx_.actionLog);
    });
}

void TRptParamPaySlip::mailEPayslips()
{
    ui::runAction(ctx_.prompt, [&] {
        std::unique_ptr<ui::Progress> progress =
            ctx_.makeProgress ? ctx_.makeProgress(this) : std::make_unique<ui::DialogProgress>(this);
        ctx_.prompt.info(ctx_.mailEPayslips(EPayslipCycleOf(options()), *progress));
    });
}

void TRptParamPaySlip::viewEPayslips()
{
    ui::runAction(ctx_.prompt, [&] {
        report::Report r;
        r.name = QStringLiteral("E.Pay Slip");
        r.caption = QStringLiteral("View E.Pay Slip");
        r.pageHeader.height = 7;
        r.pageHeader.text(QStringLiteral("Employee#"), QRectF(0, 0, 35, 5));
        r.pageHeader.text(QStringLiteral("Employee Name"), QRectF(40, 0, 90, 5));
        r.pageHeader.text(QStringLiteral("Cycle"), QRectF(135, 0, 20, 5));
        r.detail.height = 5;
        r.detail.field(QStringLiteral("EMPCODE"), QRectF(0, 0, 35, 5)).name = QStringLiteral("EMPCODE");
        r.detail.field(QStringLiteral("EMP_NAME"), QRectF(40, 0, 90, 5)).name = QStringLiteral("EMP_NAME");
        r.detail.field(QStringLiteral("CYCLE"), QRectF(135, 0, 20, 5)).name = QStringLiteral("CYCLE");
        report::PreparedReport prepared(r, {QStringLiteral("EMPCODE"), QStringLiteral("EMP_NAME"), QStringLiteral("CYCLE")});
        for (const EPayslipRow& row : ListEPayslips(ctx_.payslip))
            prepared.add({row.empNo, row.name, row.cycle});
        if (ctx_.showReport)
            ctx_.showReport(prepared, 'V');
    });
}

} // namespace velto::payslip
