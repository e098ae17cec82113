#include "reports/udr/forms/TFormPrnRpt.h"

#include "common/forms/TFormViewer.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace velto::reports::udr {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

const char* const SortChoices[] = {"1. Employee Code",  "2. Employee Name", "3. Sex",         "4. Maritas Status",
                                   "5. Race",           "6. Nationality",   "7. Department",  "8. Occupation",
                                   "9. Category",       "10.Base Wage",     "11.Type",        "12.Dept+Category+Name",
                                   "13.1st Column",     "14.1st and 2nd Columns", "15.1st and 2nd and 3rd Columns "};

const char* const PayPeriods[] = {"Mid Month",   "End Month", "Mid and End Month", "Special Period",
                                  "Bonus Period ", "Full Month", "Week1", "Week2", "Week3", "Week4", "Week5"};

QCheckBox* box(QWidget* parent, const char* name, const char* text, bool checked = false)
{
    auto* b = new QCheckBox(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(checked);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    return c;
}

} // namespace

TFormPrnRpt::TFormPrnRpt(db::Database& db, const PrintContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                         QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), service_(db, ctx, prompt, progress)
{
    setObjectName(S("FormPrnRpt"));
    setWindowTitle(S("Print Report"));
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    report_ = combo(this, "wwDBLookupCombo1", true);
    for (const ReportHeader& h : service_.reports())
        report_->addItem(h.code.trimmed() + S("  ") + h.title.trimmed() + S("  ") + h.type, h.code.trimmed());
    report_->setCurrentIndex(-1);
    report_->setEditText(QString());
    // A choice from the list puts the code alone into the box.
    connect(report_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        report_->setEditText(report_->itemData(i).toString());
        reportChosen();
    });
    connect(report_->lineEdit(), &QLineEdit::editingFinished, this, [this] { reportChosen(); });

    sortBy_ = combo(this, "wwDBComboBox1", false);
    for (const char* s : SortChoices) sortBy_->addItem(QString::fromLatin1(s));
    auto* printerButton = new QPushButton(S("..."), this);
    printerButton->setObjectName(S("BitBtnPrinter"));
    printer_.setCopyCount(1);
    printer_.setFromTo(0, 0);
    connect(printerButton, &QPushButton::clicked, this, [this] {
        QPrintDialog d(&printer_, this);
        d.setMinMax(1, 10000);
        d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
        d.exec();
    });

    query_ = combo(this, "wwDBLookupCombo2", true);
    for (const QueryChoice& q : service_.queries()) query_->addItem(q.code + S("  ") + q.description, q.code);
    connect(query_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { query_->setEditText(query_->itemData(i).toString()); });
    key_ = combo(this, "ComboBoxKey", false);
    key_->addItems({S("1. Ascending Key"), S("2. Descending Key")});

    column1_ = combo(this, "wwDBLookupCombo3", true);
    column2_ = combo(this, "wwDBLookupCombo4", true);
    heading1_ = new QLineEdit(this);
    heading1_->setObjectName(S("EditHeading1"));
    heading1_->setReadOnly(true);
    heading2_ = new QLineEdit(this);
    heading2_->setObjectName(S("EditHeading2"));
    heading2_->setReadOnly(true);
    for (QComboBox* c : {column1_, column2_}) {
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int i) {
            c->setEditText(c->itemData(i).toString());
            refreshHeadings();
        });
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, &TFormPrnRpt::refreshHeadings);
    }

    auto* periodBox = new QGroupBox(S("Select Pay Period"), this);
    periodBox->setObjectName(S("RadioGroup1"));
    auto* periodGrid = new QGridLayout(periodBox);
    payPeriod_ = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(PayPeriods)); ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(PayPeriods[i]), periodBox);
        r->setObjectName(S("RadioGroup1_%1").arg(i));
        payPeriod_->addButton(r, i);
        periodGrid->addWidget(r, i / 2, i % 2);
    }
    connect(payPeriod_, &QButtonGroup::idClicked, this, [this](int) { payPeriodClicked(); });
    bonus_ = box(this, "CheckBoxBonus", " Bonus Period");
    special_ = box(this, "CheckBoxSpecial", "Special Period");
    claim1_ = box(this, "CheckBoxClaim1", "Claim1 Period");
    claim2_ = box(this, "CheckBoxClaim2", "Claim2 Period");

    fontSize_ = new QSpinBox(this);
    fontSize_->setObjectName(S("wwDBSpinEdit1"));
    fontSize_->setRange(0, 99);
    fontSize_->setSingleStep(1);
    negative_ = box(this, "CheckBoxNegative", "Print Negative Value as Positive ?");
    excludeZero_ = box(this, "CheckBoxZero", "Exclude Zero Value ?");
    excludeHeading_ = box(this, "CheckBoxExclHeading", "Excluded Report Heading");
    newPage_ = box(this, "CheckBoxNewPage", "New Page After Each Group");
    allEmployees_ = box(this, "CheckBoxAllEmp", "Include All Employee for HR Report", true);
    firstHeaderOnly_ = box(this, "CheckBoxFirstHeader", "Print First page Header only?");
    showLog_ = box(this, "CheckBoxLog", "Shows log message?", true);

    auto* reportBy = new QGroupBox(S("Report By"), this);
    detailed_ = new QRadioButton(S("Detailed report"), reportBy);
    detailed_->setObjectName(S("RadioDetailed"));
    detailed_->setChecked(true);
    summary_ = new QRadioButton(S("Summary report    "), reportBy);
    summary_->setObjectName(S("RadioSummary"));
    subTotal_ = box(reportBy, "CheckBoxSubTotal", "Grouped By SubTotal", true);
    auto* reportByLayout = new QVBoxLayout(reportBy);
    reportByLayout->addWidget(detailed_);
    reportByLayout->addWidget(summary_);
    reportByLayout->addWidget(subTotal_);

    filter_ = combo(this, "ComboBoxFilter", false);
    filter_->addItems({S("Excluded terminated employee"), S("Included terminated employee"), S("All employees")});

    auto* outBox = new QGroupBox(S("Output Destination"), this);
    file_ = box(outBox, "CheckBoxFile", "File");
    preview_ = box(outBox, "CheckBoxPreview", "Preview", true);
    printer_box_ = box(outBox, "CheckBoxPrinter", " Printer");
    export_ = box(outBox, "CheckBox5", "Export ");
    clipboard_ = box(outBox, "CheckBoxClipboard", "Clipboard");
    excel_ = box(outBox, "CheckBoxExcel", "Excel");
    // The DBF copy of the work table is there for the run; the dialog keeps
    // its box hidden.
    dbf_ = box(outBox, "CheckBoxDBF", "DBF");
    dbf_->hide();
    outputDir_ = new QLineEdit(ctx.defaultOutputDir, outBox);
    outputDir_->setObjectName(S("EditOutputDir"));
    auto* outLayout = new QGridLayout(outBox);
    int slot = 0;
    for (QCheckBox* b : {file_, preview_, printer_box_, export_, clipboard_, excel_}) {
        outLayout->addWidget(b, slot / 3, slot % 3);
        ++slot;
    }
    auto* dirRow = new QFormLayout;
    dirRow->addRow(S("Output Directory"), outputDir_);
    outLayout->addLayout(dirRow, 2, 0, 1, 3);
    excludeHeading_->setEnabled(false);
    connect(export_, &QCheckBox::toggled, this, [this](bool on) { excludeHeading_->setEnabled(on); });

    go_ = new QPushButton(S("&Go"), this);
    go_->setObjectName(S("BitBtn1"));
    connect(go_, &QPushButton::clicked, this, &TFormPrnRpt::go);
    auto* close = new QPushButton(S("&Close"), this);
    close->setObjectName(S("BitBtnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(S("Report Name : "), report_);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sortBy_, 1);
    sortRow->addWidget(printerButton);
    form->addRow(S("Sort report by : "), sortRow);
    form->addRow(S("Use Query :  "), query_);
    form->addRow(S("Sorted by : "), key_);
    auto* c1 = new QHBoxLayout;
    c1->addWidget(column1_);
    c1->addWidget(heading1_);
    form->addRow(S("First Column sort : "), c1);
    auto* c2 = new QHBoxLayout;
    c2->addWidget(column2_);
    c2->addWidget(heading2_);
    form->addRow(S("Second Column sort :"), c2);
    auto* periodExtras = new QHBoxLayout;
    for (QCheckBox* b : {bonus_, special_, claim1_, claim2_}) periodExtras->addWidget(b);
    auto* options = new QVBoxLayout;
    auto* sizeRow = new QFormLayout;
    sizeRow->addRow(S("Character Size"), fontSize_);
    options->addLayout(sizeRow);
    for (QCheckBox* b : {negative_, excludeZero_, excludeHeading_, newPage_, allEmployees_, firstHeaderOnly_, showLog_})
        options->addWidget(b);
    auto* filterRow = new QFormLayout;
    filterRow->addRow(S("Report filtered by"), filter_);
    options->addLayout(filterRow);
    auto* middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addWidget(reportBy);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go_);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(periodBox);
    top->addLayout(periodExtras);
    top->addLayout(middle);
    top->addWidget(outBox);
    top->addLayout(buttons);

    key_->setCurrentIndex(0);
    query_->setEditText(ctx.session.filters.queryCode);
    payPeriod_->button(ctx.session.period.editCycle == QLatin1String("M") ? 0 : 1)->setChecked(true);
    payPeriodClicked();
}

TFormPrnRpt::~TFormPrnRpt() = default;

void TFormPrnRpt::showEvent(QShowEvent* event)
{
    key_->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TFormPrnRpt::setReportCode(const QString& code)
{
    report_->setEditText(code.trimmed());
    ui::runAction(prompt_, [&] { showReportSettings(); });
}

void TFormPrnRpt::reportChosen()
{
    ui::runAction(prompt_, [&] {
        const QString code = report_->currentText().trimmed();
        if (code.isEmpty()) return;
        const std::optional<ReportHeader> h = LoadReportHeader(db_, code);
        if (!h) throw InputError(S("Invalid Report Selected !"));
        if (h->financial()) {
            payPeriod_->button(2)->setChecked(true);
            payPeriodClicked();
            special_->setChecked(true);
            bonus_->setChecked(true);
        }
        showReportSettings();
    });
}

void TFormPrnRpt::showReportSettings()
{
    const QString code = report_->currentText().trimmed();
    const std::optional<ReportHeader> h = code.isEmpty() ? std::nullopt : service_.ShowReportSettings(code);
    columns_ = h ? service_.columns(code) : QList<ReportColumn>();
    for (QComboBox* c : {column1_, column2_}) {
        c->clear();
        QList<ReportColumn> byName = columns_;
        std::sort(byName.begin(), byName.end(),
                  [](const ReportColumn& a, const ReportColumn& b) { return a.field2 < b.field2; });
        for (const ReportColumn& rc : byName) c->addItem(rc.field2 + S("  ") + rc.heading.trimmed(), rc.field2);
        c->setCurrentIndex(-1);
    }
    if (!h) return;
    sortBy_->setCurrentIndex(qBound(1, h->sortRep, 15) - 1);
    fontSize_->setValue(h->fontSize);
    column1_->setEditText(h->column1);
    column2_->setEditText(h->column2);
    refreshHeadings();
}

void TFormPrnRpt::refreshHeadings()
{
    heading1_->setText(UdrPrintService::HeadingOf(columns_, column1_->currentText()));
    heading2_->setText(UdrPrintService::HeadingOf(columns_, column2_->currentText()));
}

void TFormPrnRpt::payPeriodClicked()
{
    const bool extras = payPeriod_->checkedId() >= 0 && payPeriod_->checkedId() <= 2;
    for (QCheckBox* b : {special_, bonus_}) {
        if (!extras) b->setChecked(false);
        b->setEnabled(extras);
    }
}

PrintChoices TFormPrnRpt::choices() const
{
    PrintChoices c;
    UdrRunOptions& o = c.options;
    o.reportCode = report_->currentText().trimmed();
    o.sortKey = sortBy_->currentIndex() + 1;
    o.descending = key_->currentIndex() == 1;
    o.payPeriod.index = payPeriod_->checkedId();
    o.payPeriod.itemText = payPeriod_->checkedButton() ? payPeriod_->checkedButton()->text() : QString();
    o.payPeriod.claim1 = claim1_->isChecked();
    o.payPeriod.claim2 = claim2_->isChecked();
    o.payPeriod.special = special_->isChecked();
    o.payPeriod.bonus = bonus_->isChecked();
    o.employees = EmployeeChoice(filter_->currentIndex());
    o.queryCode = query_->currentText().trimmed();
    o.detailed = detailed_->isChecked();
    o.groupedBySubtotal = subTotal_->isChecked();
    o.newPageAfterGroup = newPage_->isChecked();
    o.firstPageHeaderOnly = firstHeaderOnly_->isChecked();
    o.excludeHeadingInExport = excludeHeading_->isEnabled() && excludeHeading_->isChecked();
    o.negativeAsPositive = negative_->isChecked();
    o.excludeZero = excludeZero_->isChecked();
    o.showLog = showLog_->isChecked();
    o.includeAllEmployeesForHr = allEmployees_->isChecked();
    o.file = file_->isChecked();
    o.exportCsv = export_->isChecked();
    o.excel = excel_->isChecked();
    o.dbf = dbf_->isChecked();
    o.outputDir = outputDir_->text().trimmed();
    o.pageFrom = printer_.fromPage();
    o.pageTo = printer_.toPage();
    c.firstSortColumn = column1_->currentText().trimmed();
    c.secondSortColumn = column2_->currentText().trimmed();
    c.fontSize = fontSize_->value();
    return c;
}

void TFormPrnRpt::go()
{
    const PrintChoices c = choices();
    if (c.options.reportCode.isEmpty()) return;
    go_->setEnabled(false);
    ui::runAction(prompt_, [&] {
        std::optional<UdrRunResult> result = service_.Go(c);
        if (!result) return;
        last_ = result;
        showOutputs(*result);
    });
    go_->setEnabled(true);
}

void TFormPrnRpt::showOutputs(const UdrRunResult& result)
{
    if (!result.ran) return;
    const QString text = result.text.join(QLatin1Char('\n'));
    if (preview_->isChecked()) {
        if (clipboard_->isChecked()) QApplication::clipboard()->setText(text);
        common::TFormViewer viewer(this);
        common::TextReport report;
        report.kind = QString::fromLatin1(common::ReportKindCustom);
        report.lines = result.text;
        viewer.setReport(report);
        QFont f = viewer.editor()->font();
        f.setPointSize(qBound(5, fontSize_->value(), 14));
        viewer.editor()->setFont(f);
        viewer.exec();
    }
    if (printer_box_->isChecked()) {
        QTextDocument doc;
        QFont f(S("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPointSize(qMax(5, fontSize_->value()));
        doc.setDefaultFont(f);
        doc.setPlainText(text);
        doc.print(&printer_);
    }
    if (!result.xlsxPath.isEmpty() && openFile) openFile(result.xlsxPath);
}

void TFormPrnRpt::done(int r)
{
    // The choices made for the shown report stay with it for the next run.
    ui::runAction(prompt_, [&] {
        const QString code = report_->currentText().trimmed();
        if (code.isEmpty()) return;
        std::optional<ReportHeader> h = LoadReportHeader(db_, code);
        if (!h) return;
        const PrintChoices c = choices();
        h->sortRep = c.options.sortKey;
        h->column1 = c.firstSortColumn.left(8);
        h->column2 = c.secondSortColumn.left(8);
        h->fontSize = c.fontSize;
        SaveReportHeader(db_, *h);
    });
    QDialog::done(r);
}

} // namespace velto::reports::udr
