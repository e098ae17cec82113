#include "reports/forms/TQRprnForm.h"
#include "reports/forms/report_session_contexts.h"

#include "bankfile/payroll_check.h"
#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "reports/customer_variants.h"
#include "reports/report_form_settings.h"
#include "reports/report_titles.h"
#include "reports/run_codes.h"
#include "shell/main/employee_data_module.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

QComboBox* codeBox(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(L(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (maxLength > 0) c->lineEdit()->setMaxLength(maxLength);
    return c;
}

QCheckBox* box(QWidget* parent, const char* name, const char* caption, bool ticked, bool visible)
{
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setObjectName(L(name));
    b->setChecked(ticked);
    b->setVisible(visible);
    return b;
}

void setText(QComboBox* c, const QString& text) { c->setEditText(text); }

bool oneOf(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k)) return true;
    return false;
}

} // namespace

TQRprnForm::TQRprnForm(db::Database& db, common::Session& session, ui::Prompt& prompt, ui::Progress& progress,
                       ReportFormOptions options, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt), progress_(progress), options_(std::move(options))
{
    setObjectName(L("TQRprnForm"));
    setWindowTitle(options_.caption.isEmpty() ? L("Reports  Parameter") : options_.caption);
    buildWidgets();
    // The shared employee list of the form's life.
    try {
        employees_ = std::make_unique<shell::TDataModuleEmp>(db_, session_.userContext(), session_.periodContext(),
                                                             session_.filterContext(), nullptr);
    } catch (const Error& e) {
        prompt_.error(e.message() + L(" DataModuleEmp created error!"));
    }
    FormShow();
}

TQRprnForm::~TQRprnForm()
{
    if (headingChanged_) session_.CompanyName = savedHeading_;
}

void TQRprnForm::buildWidgets()
{
    auto* grid = new QGridLayout;
    int row = 0;
    auto pair = [&](QLabel*& label, const char* caption, QComboBox* a, QComboBox* b) {
        label = new QLabel(L(caption), this);
        grid->addWidget(label, row, 0);
        grid->addWidget(a, row, 1);
        grid->addWidget(new QLabel(L("To"), this), row, 2);
        grid->addWidget(b, row, 3);
        ++row;
    };
    QLabel* prdLabel = nullptr;
    prd1_ = codeBox(this, "wwDBLookupComboPrd1", 6);
    prd2_ = codeBox(this, "wwDBLookupComboPrd2", 6);
    pair(prdLabel, "From Period", prd1_, prd2_);
    prd1_->setEnabled(false);
    prd2_->setEnabled(false);
    emp1_ = codeBox(this, "wwDBLookupComboEmp1");
    emp2_ = codeBox(this, "wwDBLookupComboEmp2");
    pair(empLabel_, "Employee", emp1_, emp2_);
    // The employee list by number or by name (a query profile's list only).
    empByNo_ = new QPushButton(L("Employee No"), this);
    empByNo_->setObjectName(L("wwDBLookupComboEmp1UserButton1"));
    empByName_ = new QPushButton(L("Employee Name"), this);
    empByName_->setObjectName(L("wwDBLookupComboEmp1UserButton2"));
    grid->addWidget(empByNo_, row - 1, 4);
    grid->addWidget(empByName_, row - 1, 5);
    auto resort = [this](const char* column) {
        ui::runAction(prompt_, [&] {
            if (!employees_) return;
            employees_->SortEmployees(L(column));
            empCodes_.clear();
            for (const shell::ModuleEmployee& e : employees_->employees()) empCodes_ << e.empNo;
            for (QComboBox* c : {emp1_, emp2_}) {
                const QString keep = c->currentText();
                c->clear();
                c->addItems(empCodes_);
                c->setEditText(keep);
            }
        });
    };
    connect(empByNo_, &QPushButton::clicked, this, [resort] { resort("EMP_NO"); });
    connect(empByName_, &QPushButton::clicked, this, [resort] { resort("EMP_NAME"); });
    if (session_.EmployeeFilter.isEmpty()) {
        empByNo_->setVisible(false);
        empByName_->setVisible(false);
    }
    dept1_ = codeBox(this, "wwDBLookupComboDept1");
    dept2_ = codeBox(this, "wwDBLookupComboDept2");
    pair(deptLabel_, "Department", dept1_, dept2_);
    cst1_ = codeBox(this, "wwDBLookupComboCst1");
    cst2_ = codeBox(this, "wwDBLookupComboCst2");
    pair(cstLabel_, "Cost Centre", cst1_, cst2_);
    for (QComboBox* c : {dept1_, dept2_, cst1_, cst2_})
        connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString& t) {
            const int pos = c->lineEdit()->cursorPosition();
            c->setEditText(t.toUpper());
            c->lineEdit()->setCursorPosition(pos);
        });
    connect(prd1_->lineEdit(), &QLineEdit::editingFinished, this, &TQRprnForm::wwDBLookupComboPrd1Exit);

    cycleLabel_ = new QLabel(L("Select Pay Cycle"), this);
    cycleGroup_ = new QGroupBox(L("Select Pay Cycle"), this);
    cycleGroup_->setObjectName(L("RadioGroupCycle"));
    cycleButtons_ = new QButtonGroup(this);
    QStringList cycles = {L("Mid Month"), L("End Month"), L("Special Period"), L("Bonus Period "), L("Full Month"),
                          L("Mid And End")};
    if (session_.ClaimLinkEnabled) cycles << L("1st Claim") << L("2nd Claim");
    for (int i = 1; i <= 5; ++i) cycles << QStringLiteral("Week%1").arg(i);
    auto* cycleGrid = new QGridLayout(cycleGroup_);
    for (int i = 0; i < cycles.size(); ++i) {
        auto* b = new QRadioButton(cycles[i], cycleGroup_);
        b->setObjectName(QStringLiteral("RadioGroupCycle_%1").arg(i));
        cycleButtons_->addButton(b, i);
        cycleGrid->addWidget(b, i / 2, i % 2);
    }
    cycleButtons_->button(0)->setChecked(true);
    connect(cycleButtons_, &QButtonGroup::idClicked, this, [this] { if (clickRulesOn_) RadioGroupCycleClick(); });
    spec_ = box(this, "SpecBox", "Included Special", false, true);
    bonus_ = box(this, "BonusBox", "Included Bonus", false, true);
    spec_->setEnabled(false);
    bonus_->setEnabled(false);

    printGroup_ = new QGroupBox(L("Print By"), this);
    printGroup_->setObjectName(L("RadioGroupPrint"));
    new QVBoxLayout(printGroup_);
    printButtons_ = new QButtonGroup(this);
    connect(printButtons_, &QButtonGroup::idClicked, this, [this] { if (clickRulesOn_) RadioGroupCycleClick(); });

    formatLabel_ = new QLabel(L("Print Format"), this);
    formatLabel_->setVisible(false);
    format_ = new QComboBox(this);
    format_->setObjectName(L("wwDBComboBox1"));
    format_->addItem(L("1 Lines Details Format"), L("1 Lines Details Format"));
    format_->addItem(L("2 Lines Details Format"), L("2 Lines Details Format"));
    format_->setCurrentIndex(1);
    format_->setVisible(false);
    connect(format_, &QComboBox::currentIndexChanged, this, [this] { wwDBComboBox1Change(); });

    prnAllwDed_ = box(this, "CheckBoxPrnAllwDed", "Include Allowance/Deduction List ?", true, true);
    pgBrkDept_ = box(this, "CheckBoxPgBrkDept", "New Page After each Group ?", true, true);
    company_ = box(this, "CheckBoxCompany", "New Page for Company Total ?", true, false);
    footer_ = box(this, "CheckBoxFooter", "Print Messages Footer ?", true, false);
    sort_ = box(this, "CheckBoxSort", "Sorted by Employee Name ?", true, true);
    dept_ = box(this, "CheckBoxDept", "Print Bank Details for each Dept/Ctr ?", false, false);
    cost_ = box(this, "CheckBoxCost", "Print by Dept+Cost Centre?", false, false);
    category_ = box(this, "CheckBoxCategory", "Exclude Category Details ?", false, false);
    costBrk_ = box(this, "CheckBoxCostBrk", "New Page After each Cost Centre ?", false, false);
    section_ = box(this, "chkSection", "Section/Category  Allow/Ded List?", false, false);
    zero_ = box(this, "CheckBoxZero", "Includes Zero payment?", true, false);
    excel_ = box(this, "chkExcel", "Export Excel format?", false, false);
    wkDay_ = box(this, "CheckBoxWKDay", "Show Working Days", false, false);
    connect(cost_, &QCheckBox::clicked, this, [this] { CheckBoxCostClick(); });

    tmsGroup_ = new QGroupBox(L("TMS Date Range"), this);
    tmsGroup_->setObjectName(L("GroupBoxTMS"));
    auto* tms = new QHBoxLayout(tmsGroup_);
    tms->addWidget(new QLabel(L("From Date"), tmsGroup_));
    tmsFrom_ = new QDateEdit(tmsGroup_);
    tms->addWidget(tmsFrom_);
    tms->addWidget(new QLabel(L("To Date"), tmsGroup_));
    tmsTo_ = new QDateEdit(tmsGroup_);
    tms->addWidget(tmsTo_);
    // Empty until the user picks a date: the costing run refuses a range
    // without its start or end.
    for (QDateEdit* d : {tmsFrom_, tmsTo_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(L("dd/MM/yyyy"));
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setSpecialValueText(L(" "));
        d->setDate(d->minimumDate());
    }
    tmsGroup_->setVisible(false);

    preview_ = new QPushButton(L("&Report"), this);
    preview_->setObjectName(L("Preview"));
    preview_->setDefault(true);
    close_ = new QPushButton(L("Close"), this);
    close_->setObjectName(L("BitBtnClose"));
    printer_ = new QPushButton(L("Printer..."), this);
    printer_->setObjectName(L("SpeedButton2"));
    connect(preview_, &QPushButton::clicked, this, &TQRprnForm::PreviewClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(printer_, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() == QDialog::Accepted) session_.PrinterName = printer.printerName();
    });

    auto* options = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{formatLabel_, format_, prnAllwDed_, pgBrkDept_, company_, footer_, sort_,
                                                      dept_, cost_, category_, costBrk_, section_, zero_, excel_, wkDay_})
        options->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printer_);
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(close_);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(cycleGroup_);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(spec_);
    boxes->addWidget(bonus_);
    left->addLayout(boxes);
    left->addWidget(printGroup_);
    middle->addLayout(left);
    middle->addLayout(options);
    top->addLayout(middle);
    top->addWidget(tmsGroup_);
    top->addLayout(buttons);
    cycleLabel_->setVisible(false);
}

void TQRprnForm::setPrintByItems(const QStringList& items)
{
    for (QAbstractButton* b : printButtons_->buttons()) {
        printButtons_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], printGroup_);
        b->setObjectName(QStringLiteral("RadioGroupPrint_%1").arg(i));
        printButtons_->addButton(b, i);
        printGroup_->layout()->addWidget(b);
    }
}

int TQRprnForm::printByIndex() const { return printButtons_->checkedId(); }
int TQRprnForm::cycleIndex() const { return cycleButtons_->checkedId(); }

void TQRprnForm::setCycleIndex(int index)
{
    if (QAbstractButton* b = cycleButtons_->button(index)) b->setChecked(true);
    if (clickRulesOn_) RadioGroupCycleClick();
}

void TQRprnForm::fullRange(QComboBox* from, QComboBox* to, const QStringList& values)
{
    setText(from, values.isEmpty() ? QString() : values.first());
    setText(to, values.isEmpty() ? QString() : values.last());
}

void TQRprnForm::FormShow()
{
    const QString key = options_.familyKey;
    const QString login = session_.EditPeriod;
    const QString year = login.left(4);
    section_->setVisible(false);
    const Variants variants = Variants::from(session_.customer);
    if (!variants.headingCurrency.isEmpty()) {
        savedHeading_ = session_.CompanyName;
        session_.CompanyName += L(" (") + variants.headingCurrency + L(")");
        headingChanged_ = true;
    }
    clickRulesOn_ = false;
    ui::ProgressScope scope(progress_, 3, L("Opening file in progress, please wait !"));
    costCodes_ = CodesOfCategory(db_, L("CST"));
    for (QComboBox* c : {cst1_, cst2_}) c->addItems(costCodes_);
    progress_.step();

    if (oneOf(key, {"HISTORY", "VAR-REPORT"})) {
        section_->setEnabled(false);
        format_->clear();
        format_->addItem(L("Portrait Format"), L("Portrait Format"));
        format_->addItem(L("Landscape Format"), L("Landscape Format"));
        format_->setCurrentIndex(key == QLatin1String("VAR-REPORT") ? 0 : 1);
        format_->setVisible(true);
        formatLabel_->setVisible(true);
        zero_->setVisible(true);
        zero_->setText(L("Exclude from IRAS?"));
        zero_->setChecked(false);
        section_->setVisible(true);
        section_->setEnabled(true);
        section_->setText(L("Exclude Leave info?"));
    } else if (oneOf(key, {"Pay-Detail", "YTD-Detail", "MTH-Cost", "YTD-Cost"})) {
        zero_->setVisible(true);
        section_->setVisible(true);
        format_->clear();
        format_->addItem(L("1 Lines Details Format"), L("1"));
        format_->addItem(L("2 Lines Details Format"), L("2"));
        format_->addItem(L("Landscape Details Format"), L("3"));
        format_->setCurrentIndex(2);
        format_->setVisible(true);
        formatLabel_->setVisible(true);
        if (const std::optional<int> i = RememberedRegisterFormat(db_); i && *i >= 0 && *i < format_->count())
            format_->setCurrentIndex(*i);
    } else if (key == QLatin1String("COSTPAID")) {
        format_->clear();
        format_->addItem(L("Portrait Format"), L("Portrait Format"));
        format_->addItem(L("Landscape Format"), L("Landscape Format"));
        format_->setCurrentIndex(0);
        format_->setVisible(true);
        formatLabel_->setVisible(true);
        tmsGroup_->setVisible(common::GetCustomSetting(db_, L("TMS"), L("TMSDIALOG")) == QLatin1String("YES"));
    }
    if (oneOf(key, {"Pay-Detail", "YTD-Detail", "MTH-Cost", "YTD-Cost", "MTHDEPTBRK", "MTHCOSTBRK", "YTDDEPTBRK",
                    "YTDCOSTBRK"})) {
        category_->setVisible(true);
        format_->setVisible(true);
    }
    if (oneOf(key, {"MTHDEPTBRK", "MTHCOSTBRK", "YTDDEPTBRK", "YTDCOSTBRK"})) cstLabel_->setVisible(true);
    deptCodes_ = CodesOfCategory(db_, L("DEP"));
    for (QComboBox* c : {dept1_, dept2_}) c->addItems(deptCodes_);
    progress_.step();

    // Periods: the login year's months, then the previous year's.
    for (int m = 1; m <= 12; ++m)
        for (QComboBox* c : {prd1_, prd2_}) c->addItem(year + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    setText(prd1_, login);
    setText(prd2_, login);

    QStringList printBy;
    if (key == QLatin1String("COSTALLOCATE")) {
        prd1_->setEnabled(true);
        prd2_->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{deptLabel_, cstLabel_, cycleGroup_, printGroup_, dept1_, dept2_,
                                                          cst1_, cst2_, prnAllwDed_, pgBrkDept_})
            w->setVisible(false);
        printBy = {L("Details")};
    } else if (key == QLatin1String("COSTPAID")) {
        printBy = {L("By CostCtr Details "), L("By CostCtr Summary "), L("By Section+CostCtr Details "),
                   L("By Section+CostCtr Summary ")};
        for (QWidget* w : std::initializer_list<QWidget*>{empLabel_, emp1_, emp2_, deptLabel_, dept1_, dept2_, cstLabel_,
                                                          cst1_, cst2_, pgBrkDept_, prnAllwDed_})
            w->setVisible(false);
        prd1_->setEnabled(true);
        prd2_->setEnabled(true);
    } else if (key == QLatin1String("Allw-Ded")) {
        printBy = {L("By Details "), L("By Summary ")};
        for (QWidget* w : std::initializer_list<QWidget*>{cstLabel_, cst1_, cst2_, pgBrkDept_, prnAllwDed_}) w->setVisible(false);
    } else if (key == QLatin1String("Paid-Out")) {
        printBy = {L("By Employee"), L("By Department"), L("By Cost Centre")};
        prd1_->setEnabled(true);
        prd2_->setEnabled(true);
        pgBrkDept_->setVisible(false);
        prnAllwDed_->setVisible(false);
    } else if (key == QLatin1String("VAR-REPORT")) {
        setText(prd1_, PreviousPeriod(login));
        printBy = {L("By Employee"), L("By Department"), L("By Whole Company"), L("By Salary "), L("By Fixed Allowance")};
        prd1_->setEnabled(true);
        prd2_->setEnabled(true);
        pgBrkDept_->setVisible(true);
        for (QWidget* w : std::initializer_list<QWidget*>{prnAllwDed_, cst1_, cst2_, cstLabel_}) w->setVisible(false);
    } else if (key == QLatin1String("HISTORY")) {
        excel_->setVisible(common::GetCustomSetting(db_, L("PAYROLL"), L("PAYHISRPT")) == QLatin1String("YES"));
        setText(prd1_, year + L("01"));
        setText(prd2_, login);
        printBy = {L("By Employee"), L("By Department"), L("By Cost Centre"), L("By Whole Company")};
        prd1_->setEnabled(true);
        prd2_->setEnabled(true);
        pgBrkDept_->setVisible(false);
        prnAllwDed_->setVisible(false);
    } else {
        printBy = {L("Details"), L("Summary"), L("Summary(+Category)")};
        if (oneOf(key, {"Pay-Detail", "YTD-Detail"})) printBy << L("Details(+Section)") << L("Summary(+Section)");
        if (oneOf(key, {"Pay-Detail", "YTD-Detail", "YTD-Cost", "MTH-Cost"})) {
            format_->setVisible(true);
            company_->setVisible(true);
        }
    }
    setPrintByItems(printBy);
    cost_->setVisible(oneOf(key, {"YTDCOSTBRK", "MTHCOSTBRK", "Pay-Detail", "YTD-Detail"}));
    costModeTag_ = oneOf(key, {"YTDCOSTBRK", "MTHCOSTBRK"}) ? 1 : 0;
    if (key == QLatin1String("Pay-Detail")) {
        dept_->setVisible(true);
        dept_->setText(L("Print Bank Details for each Dept ? "));
    } else if (key == QLatin1String("MTH-Cost")) {
        dept_->setVisible(true);
        dept_->setText(L("Print Bank Details for each CostCtr ? "));
    } else {
        dept_->setVisible(false);
    }
    clickRulesOn_ = true;
    if (QAbstractButton* b = printButtons_->button(0)) b->setChecked(true);
    RadioGroupCycleClick();

    const QString previous = QString::number(year.toInt() - 1);
    for (int m = 1; m <= 12; ++m)
        for (QComboBox* c : {prd1_, prd2_}) c->addItem(previous + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));

    if (employees_)
        for (const shell::ModuleEmployee& e : employees_->employees()) empCodes_ << e.empNo;
    for (QComboBox* c : {emp1_, emp2_}) c->addItems(empCodes_);
    fullRange(emp1_, emp2_, empCodes_);
    fullRange(dept1_, dept2_, deptCodes_);
    fullRange(cst1_, cst2_, costCodes_);

    clickRulesOn_ = false;
    if (session_.EditCycle == QLatin1String("E") || key == QLatin1String("HISTORY")) setCycleIndex(1);
    else if (session_.EditCycle == QLatin1String("M")) setCycleIndex(0);
    clickRulesOn_ = true;

    wkDay_->setVisible(oneOf(key, {"Pay-Detail", "MTH-Cost"}));
    if (oneOf(key, {"Pay-Detail", "YTD-Detail", "YTD-Cost", "MTH-Cost"})) footer_->setVisible(true);
    if (oneOf(key, {"Pay-Detail", "YTD-Detail", "MTHDEPTBRK", "YTDDEPTBRK"})) {
        cst1_->setVisible(false);
        cst2_->setVisible(false);
        cstLabel_->setVisible(false);
        spec_->setEnabled(true);
        bonus_->setEnabled(true);
        prnAllwDed_->setVisible(true);
    } else if (oneOf(key, {"YTD-Cost", "MTH-Cost", "MTHCOSTBRK", "YTDCOSTBRK"})) {
        deptLabel_->setVisible(false);
        dept1_->setVisible(false);
        dept2_->setVisible(false);
        for (QWidget* w : std::initializer_list<QWidget*>{cst1_, cst2_, cstLabel_}) {
            w->setVisible(true);
            w->setEnabled(true);
        }
        spec_->setEnabled(true);
        bonus_->setEnabled(true);
        prnAllwDed_->setVisible(true);
    }
    if (key == QLatin1String("YTDDEPTBRK")) setWindowTitle(L("Print Dialog for YTD Departmental Breakdown Report"));
    else if (key == QLatin1String("YTDCOSTBRK")) setWindowTitle(L("Print Dialog for YTD Cost Centre Breakdown Report"));
    else if (key == QLatin1String("MTHCOSTBRK")) setWindowTitle(L("Print Dialog for Monthly Cost Centre Breakdown Report"));
    else if (key == QLatin1String("MTHDEPTBRK")) setWindowTitle(L("Print Dialog for Montly Department Breakdown Report"));
    if (key.left(3) == QLatin1String("YTD")) {
        prd1_->setEnabled(true);
        prd2_->setEnabled(true);
        setText(prd1_, year + L("01"));
        setText(prd2_, login);
    }
    if (oneOf(key, {"HISTORY", "VAR-REPORT"})) setCycleIndex(4);
    progress_.step();
    if (key == QLatin1String("HISTORY")
        && (common::GetCustomSetting(db_, L("E-PAYSLIP"), L("E-PAYSLIP")) == QLatin1String("E-PAYSLIP")
            || variants.epayHistory)) {
        costBrk_->setVisible(true);
        costBrk_->setText(L("Generate E.Pay History Report?"));
        format_->setCurrentIndex(1);
    }
    if (key == QLatin1String("VAR-REPORT")) wwDBLookupComboPrd1Exit();
    wwDBComboBox1Change();
}

void TQRprnForm::RadioGroupCycleClick()
{
    const QString key = options_.familyKey;
    const int p = printByIndex();
    auto enable = [](std::initializer_list<QWidget*> ws, bool on) {
        for (QWidget* w : ws) w->setEnabled(on);
    };
    if (oneOf(key, {"Pay-Detail", "YTD-Detail", "MTH-Cost", "YTD-Cost", "MTHDEPTBRK", "MTHCOSTBRK", "YTDDEPTBRK",
                    "COSTALLOCATE", "YTDCOSTBRK"})) {
    } else if (key == QLatin1String("Allw-Ded")) {
        enable({emp1_, emp2_}, p == 0);
    } else if (key == QLatin1String("VAR-REPORT")) {
        enable({emp1_, emp2_}, p == 0 || p == 3);
        enable({dept1_, dept2_}, p != 2);
        prnAllwDed_->setVisible(p == 0 || p == 3);
        prnAllwDed_->setText(L("Print Basic Variance only ? "));
        prnAllwDed_->setChecked(false);
        pgBrkDept_->setVisible(false);
        section_->setVisible(false);
        section_->setEnabled(true);
        if (p == 0) {
            pgBrkDept_->setVisible(true);
            pgBrkDept_->setText(L("New Page after each Employee?"));
            section_->setVisible(true);
            section_->setText(L("Show Variance Amount?"));
        } else if (p == 1) {
            pgBrkDept_->setText(L("New Page after each Department?"));
            pgBrkDept_->setVisible(true);
        } else if (p == 4) {
            pgBrkDept_->setText(L("New Page for each allowance code?"));
            pgBrkDept_->setVisible(true);
        }
    } else {
        enable({emp1_, emp2_}, p == 0);
        enable({dept1_, dept2_}, p == 1);
        enable({cst1_, cst2_}, p == 2);
    }
    const int c = cycleIndex();
    if (c == 0 || c == 1 || c == 5) {
        spec_->setEnabled(true);
        bonus_->setEnabled(true);
    }
    if (!emp1_->isEnabled()) fullRange(emp1_, emp2_, empCodes_);
    if (!dept1_->isEnabled()) fullRange(dept1_, dept2_, deptCodes_);
    if (!cst1_->isEnabled()) fullRange(cst1_, cst2_, costCodes_);
    if (key == QLatin1String("HISTORY")) {
        sort_->setVisible(p == 0);
        pgBrkDept_->setChecked(false);
        pgBrkDept_->setVisible(true);
        pgBrkDept_->setText(L("New page for second half ?"));
    }
}

void TQRprnForm::wwDBComboBox1Change()
{
    if (options_.familyKey == QLatin1String("COSTPAID")) {
        clickRulesOn_ = false;
        if (format_->currentIndex() == 1)
            setPrintByItems({L("By Section+CostCtr Details "), L("By Section+CostCtr Summary ")});
        else
            setPrintByItems({L("By CostCtr Details "), L("By CostCtr Summary "), L("By Section+CostCtr Details "),
                             L("By Section+CostCtr Summary ")});
        if (QAbstractButton* b = printButtons_->button(0)) b->setChecked(true);
        clickRulesOn_ = true;
        return;
    }
    const int f = format_->currentIndex();
    printGroup_->setEnabled(f == 0 || f == 1);
    if (QAbstractButton* b = printButtons_->button(0)) b->setChecked(true);
    costBrk_->setVisible(f == 2 || costBrk_->text() == QLatin1String("Generate E.Pay History Report?"));
    if (section_->isEnabled()) section_->setVisible(printGroup_->isEnabled());
}

void TQRprnForm::CheckBoxCostClick()
{
    if (costModeTag_ == 1) {
        if (cost_->isChecked()) {
            category_->setText(L("Exclude CostCtr Details ?"));
            cst1_->setVisible(false);
            cst2_->setVisible(false);
            dept1_->setVisible(true);
            dept2_->setVisible(true);
            deptLabel_->setText(L("Department"));
            cstLabel_->setText(L("Department"));
        } else {
            deptLabel_->setText(L("Cost Centre"));
            cstLabel_->setText(L("Cost Centre"));
            category_->setText(L("Exclude Category Details ?"));
            cst1_->setVisible(true);
            cst2_->setVisible(true);
            dept1_->setVisible(false);
            dept2_->setVisible(false);
        }
        return;
    }
    clickRulesOn_ = false;
    if (cost_->isChecked()) {
        category_->setText(L("Exclude CostCtr Details ?"));
        setPrintByItems({L("Details"), L("Summary"), L("Summary(+CostCtr)")});
    } else {
        category_->setText(L("Exclude Category Details ?"));
        setPrintByItems({L("Details"), L("Summary"), L("Summary(+Category)")});
    }
    clickRulesOn_ = true;
}

void TQRprnForm::wwDBLookupComboPrd1Exit()
{
    // Across two years the list also offers last year's leavers, and the
    // employee range returns to the whole list.
    const bool twoYears = prd1_->currentText().left(4) != prd2_->currentText().left(4);
    if (employees_ && employees_->twoYears() != twoYears) {
        ui::runAction(prompt_, [&] {
            employees_->setTwoYears(twoYears);
            empCodes_.clear();
            for (const shell::ModuleEmployee& e : employees_->employees()) empCodes_ << e.empNo;
            for (QComboBox* c : {emp1_, emp2_}) {
                const QString keep = c->currentText();
                c->clear();
                c->addItems(empCodes_);
                c->setEditText(keep);
            }
        });
    }
    if (twoYears) fullRange(emp1_, emp2_, empCodes_);
}

ReportParams TQRprnForm::params() const
{
    ReportParams p;
    p.familyKey = options_.familyKey;
    p.reportKey = options_.familyKey;
    p.caption = windowTitle();
    p.loginPeriod = session_.EditPeriod;
    p.periodFrom = prd1_->currentText().trimmed();
    p.periodTo = prd2_->currentText().trimmed();
    auto range = [](QComboBox* a, QComboBox* b) {
        return CodeRange{a->currentText().trimmed(), b->currentText().trimmed(), !a->isHidden() && a->isEnabled()};
    };
    p.employees = range(emp1_, emp2_);
    p.tmsRangeShown = !tmsGroup_->isHidden();
    auto chosen = [](const QDateEdit* d) { return d->date() == d->minimumDate() ? QDate() : d->date(); };
    p.tmsFrom = chosen(tmsFrom_);
    p.tmsTo = chosen(tmsTo_);
    p.departments = range(dept1_, dept2_);
    p.costCentres = range(cst1_, cst2_);
    p.departmentRangeVisible = !dept1_->isHidden();
    const int c = cycleIndex();
    p.cycle = CycleChoice{c, c >= 0 ? cycleButtons_->button(c)->text() : QString(), spec_->isChecked(), bonus_->isChecked()};
    p.printBy = printByIndex();
    p.printByEnabled = printGroup_->isEnabled();
    p.formatIndex = format_->currentIndex();
    p.layout = (format_->currentIndex() == 2
                || (format_->currentText() == QLatin1String("Landscape Format")))
                   ? ReportLayout::Landscape
                   : ReportLayout::Portrait;
    p.sortByName = sort_->isChecked();
    p.pageBreakGroup = pgBrkDept_->isChecked();
    p.printAllowanceList = prnAllwDed_->isChecked();
    p.newPageCompanyTotal = company_->isChecked();
    p.printFooter = footer_->isChecked();
    p.printBankDetails = dept_->isChecked() && !dept_->isHidden();
    p.byDeptAndCostCentre = cost_->isChecked();
    p.excludeCategory = category_->isChecked();
    p.newPageCostCentre = costBrk_->isChecked();
    p.costBreakVisible = !costBrk_->isHidden();
    p.sectionList = section_->isChecked();
    p.sectionListVisible = !section_->isHidden();
    p.includeZero = zero_->isChecked();
    p.exportExcel = excel_->isChecked();
    p.showWorkingDays = wkDay_->isChecked();
    p.showWorkingDaysVisible = !wkDay_->isHidden();
    p.printerName = session_.PrinterName;
    return p;
}

QWidget* TQRprnForm::focusBox(RangeBox box) const
{
    switch (box) {
    case RangeBox::Period: return prd1_;
    case RangeBox::Employee: return emp1_;
    case RangeBox::Department: return dept1_;
    case RangeBox::CostCentre: return cst1_;
    }
    return prd1_;
}

void TQRprnForm::runPayrollCheck()
{
    bankfile::PayrollCheckRequest request;
    request.userId = session_.UserId;
    request.period = session_.EditPeriod;
    request.logonFilter = session_.EmployeeFilter + session_.QueryProfileFilter;
    const QList<bankfile::PayrollCheckRow> rows = bankfile::RunPayrollCheck(db_, request, progress_);
    // Printed only when the check found something for the user.
    if (rows.isEmpty()) return;
    const report::Document doc = report::layout(
        bankfile::PayrollCheckReport(rows, session_.CompanyName, session_.EditPeriod, session_.QueryDescription, session_.UserId));
    report::show(doc, options_.viewer, this);
}

void TQRprnForm::PreviewClick()
{
    preview_->setEnabled(false);
    const QString family = options_.familyKey;
    ui::runAction(prompt_, [&] {
        if (family == QLatin1String("Pay-Detail")) runPayrollCheck();
        ReportParams p = params();
        p.reportKey = RefineReportKey(family, p.printByEnabled, p.printBy);
        session_.ReportKey = p.reportKey;
        if (p.reportKey.startsWith(QLatin1String("Pay-History")) || p.reportKey.startsWith(QLatin1String("VAR-")))
            p.combinedCycleCode = CycleCode(p.cycle);
        p.cycleCodes = RunCodesFor(RunCodeRule::ParameterForm, p.cycle);
        if (p.combinedCycleCode.isEmpty()) p.combinedCycleCode = CycleCode(p.cycle);
        p.cycleCaption = CycleCaption(p.cycle);
        if (const auto failure = CheckReportRanges(p)) {
            prompt_.warning(failure->message);
            focusBox(failure->box)->setFocus();
            return;
        }
        lastDispatched_ = p;
        if (!options_.registry) return;
        ReportSession s = ReportSessionOf(session_);
        s.reportRoot = options_.reportRoot;
        s.userLogPath = options_.userLogPath;
        ReportRunContext ctx{db_, s, prompt_, progress_, this, options_.viewer};
        DispatchReport(*options_.registry, p, ctx);
    });
    // The family key again for the next run, also after a failed one.
    session_.ReportKey = family;
    preview_->setEnabled(true);
}

void TQRprnForm::closeEvent(QCloseEvent* e)
{
    if (oneOf(options_.familyKey, {"Pay-Detail", "YTD-Detail", "MTH-Cost", "YTD-Cost"}))
        ui::runAction(prompt_, [&] { RememberRegisterFormat(db_, format_->currentIndex()); });
    QDialog::closeEvent(e);
}

} // namespace velto::reports
