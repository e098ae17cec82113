#include "reports/leave/forms/TFormCarDia.h"

#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/boundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

QCheckBox* box(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* b = new QCheckBox(s(caption), parent);
    b->setObjectName(s(name));
    b->setChecked(checked);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(s(name));
    return c;
}

QTableWidget* grid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(0, 3, parent);
    g->setObjectName(s(name));
    g->setHorizontalHeaderLabels({s("Selected"), s("CODE"), s("DESC")});
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    return g;
}

} // namespace

TFormCarDia::TFormCarDia(db::Database& db, const LeaveReportContext& ctx, ui::Prompt& prompt, QString reportMode,
                         QWidget* parent)
    : QDialog(parent), db_(db), ctx_(ctx), prompt_(prompt), mode_(std::move(reportMode))
{
    setObjectName(s("FormCarDia"));
    setWindowTitle(s("D"));
    auto* outer = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(s("PageControl1"));
    outer->addWidget(pages_);

    auto* main = new QWidget;
    main->setObjectName(s("MAIN"));
    auto* g = new QGridLayout(main);
    int row = 0;
    const auto pair = [&](QLabel* label, QWidget* a, QWidget* b) {
        g->addWidget(label, row, 0);
        g->addWidget(a, row, 1);
        auto* to = new QLabel(s("To "), main);
        g->addWidget(to, row, 2);
        g->addWidget(b, row, 3);
        ++row;
    };
    codeLabel1_ = new QLabel(s("Leave code"), main);
    codeLabel1_->setObjectName(s("Label2"));
    code1_ = combo(main, "wwDBLookupCombo1");
    code2_ = combo(main, "wwDBLookupCombo2");
    pair(codeLabel1_, code1_, code2_);
    deptLabel_ = new QLabel(s("Department"), main);
    deptLabel_->setObjectName(s("Label10"));
    dept1_ = combo(main, "wwDBLookupComboDept1");
    dept2_ = combo(main, "wwDBLookupComboDept2");
    pair(deptLabel_, dept1_, dept2_);
    emp1_ = combo(main, "wwDBLookupComboEmpNo1");
    emp2_ = combo(main, "wwDBLookupComboEmpNo2");
    pair(new QLabel(s("Employee"), main), emp1_, emp2_);
    auto* jgLabel = new QLabel(s("Job Grade"), main);
    jgLabel->setObjectName(s("Label13"));
    jg1_ = combo(main, "wwDBLookupComboJG1");
    jg2_ = combo(main, "wwDBLookupComboJG2");
    pair(jgLabel, jg1_, jg2_);
    date1_ = new QDateEdit(main);
    date1_->setObjectName(s("DateEdit1"));
    date1_->setDisplayFormat(s("dd/MM/yyyy"));
    date2_ = new QDateEdit(main);
    date2_->setObjectName(s("DateEdit2"));
    date2_->setDisplayFormat(s("dd/MM/yyyy"));
    date1_->setEnabled(false);
    date2_->setEnabled(false);
    pair(new QLabel(s("Date"), main), date1_, date2_);
    period_ = combo(main, "wwDBLookupComboPrd");
    period_->setVisible(false);
    period_->setEnabled(false);
    g->addWidget(period_, row++, 1);

    format_ = combo(main, "wwDBComboBox1");
    format_->setEnabled(false);
    printBy_ = combo(main, "wwDBComboBox4");
    status_ = combo(main, "wwDBComboBoxStatus");
    setItems(status_, {{s("Approved Leave"), s("Y")}, {s("Rejected Leave"), s("N")}, {s("Cancelled Leave"), s("C")},
                       {s("Pending Leave"), s(" ")}, {s("All Leave Records"), s("ALL")}});
    status_->setCurrentIndex(4);
    status_->setVisible(false);
    group1_ = combo(main, "wwDBComboBox3");
    group2_ = combo(main, "wwDBComboBox2");
    nameOrder_ = combo(main, "wwDBComboBoxName");
    setItems(group1_, {{s("Department"), s("DEPARTMENT")}, {s("Cost Centre"), s("COST_CENTRE")}, {s("Company"), s("COMPANY")},
                       {s("Section"), s("SECTION_CODE")}, {s("Division"), s("DIVISION_CODE")}, {s("NA"), s("NA")}});
    setItems(group2_, {{s("Department"), s("DEPARTMENT")}, {s("Cost Centre"), s("COST_CENTRE")},
                       {s("Section"), s("SECTION_CODE")}, {s("Division"), s("DIVISION_CODE")}, {s("NA"), s("NA")}});
    group2_->setCurrentIndex(2);
    setItems(nameOrder_, {{s("Employee Name"), s("EMP_NAME")}, {s("Employee No"), s("EMP_NO")}});
    auto* form = new QFormLayout;
    form->addRow(s("Report Format"), format_);
    form->addRow(s("Print By"), printBy_);
    form->addRow(s("Filtered by"), status_);
    form->addRow(s("1st Group by"), group1_);
    form->addRow(s("2nd Group by"), group2_);
    form->addRow(s("3rd Group by"), nameOrder_);
    g->addLayout(form, row++, 0, 1, 4);

    newPage1_ = box(main, "CheckBoxGroup1", "New Page for each group ?", true);
    newPage2_ = box(main, "CheckBoxGroup2", "New Page for each group ?", true);
    newPage3_ = box(main, "CheckBoxGroup3", "New Page for each group ?", true);
    newPage3_->setVisible(false);
    newPageEmp_ = box(main, "CheckBox1", "New Page for each Employee ?", true);
    subTotal_ = box(main, "CheckBoxSubTotal", "Print Subtotal ?", false);
    subTotal_->setVisible(false);
    subTotal1_ = box(main, "CheckBoxSubTotal1", "Print Subtotal", false);
    subTotal2_ = box(main, "CheckBoxSubTotal2", "Print Subtotal", false);
    subTotal3_ = box(main, "CheckBoxSubTotal3", "Print Leave Code Subtotal", false);
    annualSick_ = box(main, "CheckBoxAS", "Print Annual and Sick leave only ?", false);
    term_ = box(main, "chkTerm", "Included terminated staff ?", true);
    balance_ = box(main, "CheckBoxBalance", "Exclude  Zero leave taken (Except for ANNU leave)", false);
    clear_ = box(main, "CheckBoxClear", "Print Clear Leave Message", true);
    for (QCheckBox* b : {subTotal1_, subTotal2_, subTotal3_, balance_, clear_}) b->setVisible(false);
    for (QCheckBox* b : {newPage1_, newPage2_, newPage3_, newPageEmp_, subTotal_, subTotal1_, subTotal2_, subTotal3_,
                         annualSick_, term_, balance_, clear_})
        g->addWidget(b, row++, 0, 1, 4);
    pages_->addTab(main, s("MAIN"));

    gridEmp_ = grid(this, "wwDBGrid1");
    gridEmp_->setHorizontalHeaderLabels({s("Selected"), s("EMP_NO"), s("EMP_NAME")});
    gridCode_ = grid(this, "wwDBGridLeave");
    gridCompany_ = grid(this, "wwDBGridCompany");
    gridDep_ = grid(this, "wwDBGridDEP");
    gridCst_ = grid(this, "wwDBGridCST");
    gridJob_ = grid(this, "wwDBGridJobGrade");
    pages_->addTab(gridEmp_, s("EMPLOYEE"));
    pages_->addTab(gridCode_, s("LEAVE CODE"));
    pages_->addTab(gridDep_, s("DEPARTMENT"));
    pages_->addTab(gridCst_, s("COST CENTRE"));
    // The company tab is never shown; its grid keeps its rows. The job
    // grade grid is a tab of the career mode only.
    gridCompany_->setVisible(false);
    gridJob_->setVisible(false);

    auto* buttons = new QHBoxLayout;
    preview_ = new QPushButton(s("&Preview"), this);
    preview_->setObjectName(s("BitBtn2"));
    auto* close = new QPushButton(s("&Close"), this);
    close->setObjectName(s("BitBtn1"));
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(preview_, &QPushButton::clicked, this, &TFormCarDia::BitBtn2Click);
    connect(gridEmp_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormCarDia::wwDBGrid1TitleButtonClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(group1_, qOverload<int>(&QComboBox::activated), this, &TFormCarDia::wwDBComboBox3CloseUp);
    connect(printBy_, qOverload<int>(&QComboBox::activated), this, &TFormCarDia::wwDBComboBox4CloseUp);
    connect(status_, qOverload<int>(&QComboBox::activated), this, &TFormCarDia::wwDBComboBox4CloseUp);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && inRangeGroup(old) && !inRangeGroup(now) && isAncestorOf(now))
            GroupBox1Exit();
    });

    fillGrid(gridCompany_, s("COM"));
    fillGrid(gridDep_, s("DEP"));
    fillGrid(gridCst_, s("CST"));
    fillGrid(gridJob_, s("JOB"));
    FormShow();
}

TFormCarDia::~TFormCarDia()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TFormCarDia::setItems(QComboBox* b, const QList<std::pair<QString, QString>>& items)
{
    b->clear();
    for (const auto& [text, value] : items) b->addItem(text, value);
}

void TFormCarDia::fillCodeCombos(QComboBox* from, QComboBox* to, const QString& category)
{
    QList<std::pair<QString, QString>> items;
    for (const CriteriaCode& c : CriteriaCodes(db_, category))
        items.append({c.code, c.code});
    setItems(from, items);
    setItems(to, items);
    from->setCurrentIndex(items.isEmpty() ? -1 : 0);
    to->setCurrentIndex(int(items.size()) - 1);
}

void TFormCarDia::fillGrid(QTableWidget* g, const QString& category)
{
    g->setRowCount(0);
    for (const CriteriaCode& c : CriteriaCodes(db_, category)) {
        const int r = g->rowCount();
        g->insertRow(r);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        g->setItem(r, 0, tick);
        g->setItem(r, 1, new QTableWidgetItem(c.code));
        g->setItem(r, 2, new QTableWidgetItem(c.desc));
    }
}

void TFormCarDia::fillEmployees(const QString& orderColumn)
{
    // The employees the user may see, in the session's selection.
    const bool byNumber = orderColumn == QLatin1String("EMPLOYEE.EMP_NO");
    QList<std::pair<QString, QString>> items;
    gridEmp_->setRowCount(0);
    for (const CriteriaCode& e : CriteriaEmployees(db_, ctx_.userId, ctx_.loginEmployeeFilter, ctx_.queryFilter,
                                                   byNumber ? CriteriaEmployeeOrder::ByNumber : CriteriaEmployeeOrder::ByName)) {
        const QString no = e.code;
        items.append({no, no});
        const int r = gridEmp_->rowCount();
        gridEmp_->insertRow(r);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        gridEmp_->setItem(r, 0, tick);
        gridEmp_->setItem(r, 1, new QTableWidgetItem(no));
        gridEmp_->setItem(r, 2, new QTableWidgetItem(e.desc));
    }
    if (!byNumber)
        return;   // the range lists keep their number order
    setItems(emp1_, items);
    setItems(emp2_, items);
    emp1_->setCurrentIndex(items.isEmpty() ? -1 : 0);
    emp2_->setCurrentIndex(int(items.size()) - 1);
}

void TFormCarDia::wwDBGrid1TitleButtonClick(int column)
{
    if (column == 0)
        return;
    fillEmployees(column == 1 ? s("EMPLOYEE.EMP_NO") : s("EMPLOYEE.EMP_NAME"));
}

QStringList TFormCarDia::ticked(const QTableWidget* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->checkState() == Qt::Checked) out << g->item(r, 1)->text();
    return out;
}

void TFormCarDia::setLoginMonthDates()
{
    const QDate first(ctx_.loginYear().toInt(), ctx_.loginMonth(), 1);
    date1_->setDate(first);
    date2_->setDate(first.addMonths(1).addDays(-1));
}

void TFormCarDia::FormShow()
{
    if (shown_) return;
    shown_ = true;
    jg1_->setVisible(false);
    jg2_->setVisible(false);
    printBy_->clear();
    QString codeCategory = s("LEA");
    if (mode_ == QLatin1String("BALANCE")) {
        for (QCheckBox* b : {balance_, subTotal1_, subTotal2_, subTotal3_, newPage3_, clear_, subTotal_}) b->setVisible(true);
        setWindowTitle(s("Leave Balance Report dialog"));
        subTotal_->setText(s("Print Grand Total ?"));
        nameOrder_->addItem(s("Leave Code"), s("LEAVE_CODE"));
        nameOrder_->setCurrentIndex(0);
        newPageEmp_->setVisible(false);
        printBy_->setEnabled(false);
        date1_->setEnabled(false);
        date2_->setEnabled(false);
        setItems(format_, {{s("Standard"), s("Standard")}, {s("Custom"), s("Custom")}, {s("Landscape"), s("Landscape")}});
        format_->setCurrentIndex(0);
        format_->setEnabled(true);
    } else if (mode_ == QLatin1String("ENTITLE")) {
        for (QWidget* w : std::initializer_list<QWidget*>{newPage1_, newPage2_, newPage3_, group2_, nameOrder_}) w->setVisible(false);
        setItems(group1_, {{s("BY EMPLOYEE CODE"), s("BY EMPLOYEE CODE")}, {s("BY NAME"), s("BY NAME")},
                           {s("BY DEPARTMENT+NAME"), s("BY DEPARTMENT+NAME")},
                           {s("BY DEPARTMENT+EMPCODE"), s("BY DEPARTMENT+EMPCODE")},
                           {s("BY SECTION+NAME"), s("BY SECTION+NAME")}, {s("BY SECTION+EMPCODE"), s("BY SECTION+EMPCODE")}});
        subTotal_->setVisible(true);
        subTotal_->setText(s("Print Subtotal ?"));
        setWindowTitle(s("Leave Entitlement Report dialog"));
        setItems(format_, {{s("Leave Entitlement detailed Report"), s("Leave Entitlement detailed Report")},
                           {s("Detailed YTD Leave Entitlement Report "), s("Detailed YTD Leave Entitlement Report ")},
                           {s("Leave Detailed taken Report"), s("Leave Detailed taken Report")},
                           {s("Leave Balance Report"), s("Tolvenmarsh Leave Balance Report")}});
        format_->setEnabled(true);
        printBy_->setEnabled(false);
    } else if (mode_ == QLatin1String("LEAVE")) {
        status_->setVisible(true);
        setWindowTitle(s("Detail Leave Report dialog"));
        subTotal_->setVisible(true);
        subTotal_->setText(s("Print Grand total? "));
        setLoginMonthDates();
        date1_->setEnabled(true);
        date2_->setEnabled(true);
        printBy_->addItem(s("BY DATE RANGE"), s("BY DATE RANGE"));
        annualSick_->setVisible(false);
        term_->setVisible(false);
        setItems(format_, {{s("Leave Taken Report"), s("Leave Taken Report")},
                           {s("Leave Checking Report"), s("Leave Checking Report")}});
        format_->setEnabled(true);
    } else if (mode_ == QLatin1String("CAREER")) {
        newPage3_->setVisible(true);
        newPageEmp_->setVisible(false);
        term_->setVisible(false);
        annualSick_->setText(s("Print Report Footer ? "));
        annualSick_->setChecked(false);
        setWindowTitle(s("Career Progression Report dialog"));
        codeCategory = s("PRO");
        codeLabel1_->setText(s("From Career"));
        for (const char* t : {"ALL RECORD", "LAST RECORD", "CURRENT PERIOD", "YTD PERIOD", "DATE RANGE", "LAST INCREMENT RECORD"})
            printBy_->addItem(s(t), s(t));
        format_->setVisible(false);
        jg1_->setVisible(true);
        jg2_->setVisible(true);
        fillCodeCombos(jg1_, jg2_, s("JOB"));
        pages_->setTabText(2, s("CAREER"));
        pages_->addTab(gridJob_, s("JOB GRADE"));
    } else if (mode_ == QLatin1String("MEDICAL")) {
        for (QWidget* w : std::initializer_list<QWidget*>{newPage1_, newPage2_, newPage3_, group2_, nameOrder_}) w->setVisible(false);
        clear_->setChecked(false);
        clear_->setText(s("Print Entitlement with no transaction?"));
        clear_->setVisible(true);
        pages_->setTabText(2, s("CLAIM"));
        codeCategory = s("MED");
        setWindowTitle(s("Claim Report dialog"));
        codeLabel1_->setText(s("From Claim Code "));
        setItems(group1_, {{s("BY EMPLOYEE CODE"), s("BY EMPLOYEE CODE")}, {s("BY EMPLOYEE NAME"), s("BY EMPLOYEE NAME")},
                           {s("BY MEDICAL CODE"), s("BY MEDICAL CODE")}});
        for (const char* t : {"ALL RECORD", "CURRENT PERIOD", "YTD PERIOD", "DATE RANGE", "PAY PERIOD"})
            printBy_->addItem(s(t), s(t));
        annualSick_->setVisible(false);
        term_->setVisible(false);
        period_->setVisible(true);
        period_->addItems(CriteriaPeriods(db_));
        if (period_->findText(ctx_.loginPeriod) < 0)
            period_->addItem(ctx_.loginPeriod);
        period_->setCurrentText(ctx_.loginPeriod);
        setItems(format_, {{s("Details"), s("Details")}, {s("Summary"), s("Summary")}});
        format_->setEnabled(true);
        setLoginMonthDates();
    } else if (mode_ == QLatin1String("ADJUST") || mode_ == QLatin1String("PROCLV")) {
        for (QWidget* w : std::initializer_list<QWidget*>{group1_, group2_, subTotal3_, newPage1_, newPage2_, newPageEmp_,
                                                          annualSick_, balance_, term_})
            w->setVisible(false);
        if (mode_ == QLatin1String("ADJUST")) {
            const QDate first(ctx_.loginYear().toInt(), 1, 1);
            date1_->setDate(first);
            date2_->setDate(QDate(ctx_.loginYear().toInt(), ctx_.loginMonth(), 1).addMonths(1).addDays(-1));
            date1_->setEnabled(true);
            date2_->setEnabled(true);
            format_->setVisible(false);
            printBy_->setVisible(false);
        } else {
            const QString period = LeaveDaysHavePayPeriod(db_) ? s("PAY PERIOD") : s("PERIOD");
            setItems(status_, {{period, period}, {s("DATE RANGE"), s("DATE RANGE")}});
            status_->setCurrentIndex(0);
            status_->setVisible(true);
            format_->setVisible(false);
            printBy_->setVisible(false);
        }
    }
    printBy_->setCurrentIndex(printBy_->count() > 0 ? 0 : -1);
    group1_->setCurrentIndex(0);
    fillCodeCombos(code1_, code2_, codeCategory);
    fillGrid(gridCode_, codeCategory);
    fillCodeCombos(dept1_, dept2_, s("DEP"));
    fillEmployees();
}

void TFormCarDia::wwDBComboBox3CloseUp()
{
    const QString text = group1_->currentText();
    const int index = group1_->currentIndex();
    const bool balance = mode_ == QLatin1String("BALANCE");
    if (text == QLatin1String("BY DEPARTMENT+NAME") || text == QLatin1String("BY DEPARTMENT+EMPCODE")
        || (balance && (index == 1 || index == 2))) {
        newPageEmp_->setText(s("New Page by Each Department Code ?"));
        fillCodeCombos(dept1_, dept2_, s("DEP"));
        deptLabel_->setText(s("Department"));
    } else if (text == QLatin1String("BY SECTION+NAME") || text == QLatin1String("BY SECTION+EMPCODE")) {
        fillCodeCombos(dept1_, dept2_, s("SEC"));
        deptLabel_->setText(s("Section"));
        newPageEmp_->setText(s("New Page by Each Section Code ?"));
    } else if (text == QLatin1String("BY NAME")) {
        newPageEmp_->setText(s("New Page by Each Employee Name ?"));
    } else if (text == QLatin1String("BY EMPLOYEE CODE")) {
        newPageEmp_->setText(s("New Page by Each Employee Code ?"));
    }
    if (balance && index == 3) {
        newPageEmp_->setText(s("New Page by Each Employee ?"));
    } else if (mode_ == QLatin1String("MEDICAL")) {
        newPageEmp_->setText(text == QLatin1String("BY MEDICAL CODE") ? s("New Page by Each Claim Code ?")
                                                                       : s("New Page by Each Employee ?"));
    }
}

bool TFormCarDia::inRangeGroup(const QWidget* w) const
{
    for (const QWidget* r : {code1_, code2_, dept1_, dept2_, emp1_, emp2_, jg1_, jg2_})
        if (w == r || r->isAncestorOf(w))
            return true;
    return false;
}

void TFormCarDia::GroupBox1Exit()
{
    const ReportCriteria c = criteria();
    ui::runAction(prompt_, [&] { CheckCriteriaRanges(c); });
}

void TFormCarDia::wwDBComboBox4CloseUp()
{
    const bool range = (mode_ == QLatin1String("PROCLV") && status_->currentText() == QLatin1String("DATE RANGE"))
                       || ((mode_ == QLatin1String("CAREER") || mode_ == QLatin1String("MEDICAL"))
                           && printBy_->currentText() == QLatin1String("DATE RANGE"));
    if (range) {
        date1_->setEnabled(true);
        date2_->setEnabled(true);
        setLoginMonthDates();
    } else if (mode_ == QLatin1String("CAREER") || mode_ == QLatin1String("MEDICAL")) {
        date1_->setEnabled(false);
        date2_->setEnabled(false);
    }
    period_->setEnabled(printBy_->currentIndex() == 4 && mode_ == QLatin1String("MEDICAL"));
}

ReportCriteria TFormCarDia::criteria() const
{
    ReportCriteria c;
    c.mode = mode_;
    c.codes = {code1_->currentText(), code2_->currentText()};
    c.departments = {dept1_->currentText(), dept2_->currentText()};
    c.sectionRange = deptLabel_->text() == QLatin1String("Section");
    c.employees = {emp1_->currentText(), emp2_->currentText()};
    if (jg1_->isVisibleTo(this)) c.jobGrades = {jg1_->currentText(), jg2_->currentText()};
    c.dateFrom = date1_->date();
    c.dateTo = date2_->date();
    c.payPeriod = period_->currentText();
    c.formatIndex = format_->currentIndex();
    c.printByIndex = printBy_->currentIndex();
    c.printByText = printBy_->currentText();
    c.statusIndex = status_->currentIndex();
    c.group1Text = group1_->currentText();
    c.group1Index = group1_->currentIndex();
    c.group1Value = group1_->currentData().toString();
    c.group2Text = group2_->currentText();
    c.group2Value = group2_->currentData().toString();
    c.nameOrder = nameOrder_->currentData().toString();
    c.newPageGroup1 = newPage1_->isChecked();
    c.newPageGroup2 = newPage2_->isChecked();
    c.newPageGroup3 = newPage3_->isChecked();
    c.newPageEmployee = newPageEmp_->isChecked();
    c.subTotal = subTotal_->isChecked();
    c.subTotal1 = subTotal1_->isChecked();
    c.subTotal2 = subTotal2_->isChecked();
    c.subTotal3 = subTotal3_->isChecked();
    c.annualAndSickOnly = annualSick_->isChecked();
    c.includeTerminated = term_->isChecked();
    c.excludeZeroTaken = balance_->isChecked();
    c.printClearLeave = clear_->isChecked();
    c.selectedEmployees = ticked(gridEmp_);
    c.selectedCodes = ticked(gridCode_);
    c.selectedCompanies = ticked(gridCompany_);
    c.selectedDepartments = ticked(gridDep_);
    c.selectedCostCentres = ticked(gridCst_);
    if (mode_ == QLatin1String("CAREER")) c.selectedJobGrades = ticked(gridJob_);
    c.finPeriod = ctx_.loginYear();
    c.monthText = ctx_.loginPeriod.mid(4, 2);
    return c;
}

void TFormCarDia::BitBtn2Click()
{
    preview_->setEnabled(false);
    const ReportCriteria c = criteria();
    // A reversed range is refused before anything runs.
    if (ui::runAction(prompt_, [&] { CheckCriteriaRanges(c); })) {
        const auto run = runs_.constFind(mode_);
        if (run != runs_.constEnd()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ui::runAction(prompt_, [&] { (*run)(c); });
            QApplication::restoreOverrideCursor();
        }
    }
    // After a failed run too: the user may run again without reopening.
    QApplication::processEvents();
    preview_->setEnabled(true);
}

} // namespace velto::reports
