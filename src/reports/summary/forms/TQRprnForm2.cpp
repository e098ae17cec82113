#include "reports/summary/forms/TQRprnForm2.h"

#include "common/report/report_output.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

void addItems(QComboBox* c, const std::vector<std::pair<const char*, const char*>>& items)
{
    for (const auto& [shown, value] : items)
        c->addItem(L(shown), L(value));
}

const std::vector<std::pair<const char*, const char*>> kLevels = {
    {"Category", "CATEGORY"}, {"Department", "DEPARTMENT"}, {"Cost Centre", "COST_CENTRE"}, {"Company", "COMPANY"},
    {"Section", "SECTION"},   {"Division", "DIVISION"},     {"Occupation", "OCCUPATION"},  {"Job Grade", "JOB_GRADE"},
    {"NA", "NA"}};

} // namespace

TQRprnForm2::TQRprnForm2(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt)
{
    setObjectName(L("TQRprnForm2"));
    setWindowTitle(L("Print Dialog for Payroll Summary Report"));
    auto* layout = new QVBoxLayout(this);

    auto* cycleBox = new QGroupBox(L("Select Pay Cycle"), this);
    cycleBox->setObjectName(L("RadioGroupCycle"));
    auto* grid = new QGridLayout(cycleBox);
    cycles_ = new QButtonGroup(this);
    QStringList items = {L("Mid Month"), L("End Month"), L("Special Period"), L("Bonus Period "), L("Full Month"), L("Mid And End")};
    if (session.claimCycles)
        items << L("1st Claim") << L("2nd Claim");
    for (int w = 1; w <= 5; ++w)
        items << QStringLiteral("Week%1").arg(w);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), cycleBox);
        b->setObjectName(QStringLiteral("RadioGroupCycle_%1").arg(i));
        cycles_->addButton(b, i);
        cycleButtons_.append(b);
        grid->addWidget(b, i % 6, i / 6);
    }
    cycleButtons_.at(1)->setChecked(true);
    layout->addWidget(cycleBox);
    auto* runBoxes = new QHBoxLayout;
    spec_ = new QCheckBox(L("Included Special"), this);
    spec_->setObjectName(L("SpecBox"));
    bonus_ = new QCheckBox(L("Included Bonus"), this);
    bonus_->setObjectName(L("BonusBox"));
    runBoxes->addWidget(spec_);
    runBoxes->addWidget(bonus_);
    layout->addLayout(runBoxes);

    groups_ = new QGroupBox(this);
    groups_->setObjectName(L("GroupBoxGroups"));
    auto* g = new QGridLayout(groups_);
    group1_ = new QComboBox(groups_);
    group1_->setObjectName(L("wwDBComboBox3"));
    addItems(group1_, kLevels);
    group1_->setCurrentIndex(0);
    group2_ = new QComboBox(groups_);
    group2_->setObjectName(L("wwDBComboBox2"));
    std::vector<std::pair<const char*, const char*>> second = {{"Company", "COMPANY"}};
    for (const auto& l : kLevels)
        if (QLatin1String(l.second) != QLatin1String("COMPANY"))
            second.push_back(l);
    addItems(group2_, second);
    group2_->setCurrentIndex(group2_->findData(L("DEPARTMENT")));
    order_ = new QComboBox(groups_);
    order_->setObjectName(L("wwDBComboBoxName"));
    addItems(order_, {{"Employee Name", "EMP_NAME"}, {"Employee No", "EMP_NO"}});
    newPage1_ = new QCheckBox(L("New Page?"), groups_);
    newPage1_->setObjectName(L("chkNewPage1"));
    newPage2_ = new QCheckBox(L("New Page?"), groups_);
    newPage2_->setObjectName(L("chkNewPage2"));
    g->addWidget(new QLabel(L("1st Group By:"), groups_), 0, 0);
    g->addWidget(group1_, 0, 1);
    g->addWidget(newPage1_, 0, 2);
    g->addWidget(new QLabel(L("2nd Group By:"), groups_), 1, 0);
    g->addWidget(group2_, 1, 1);
    g->addWidget(newPage2_, 1, 2);
    g->addWidget(new QLabel(L("3rd Group By:"), groups_), 2, 0);
    g->addWidget(order_, 2, 1);
    layout->addWidget(groups_);

    auto* opts = new QGridLayout;
    format_ = new QComboBox(this);
    format_->setObjectName(L("cbbREPORT"));
    addItems(format_, {{"FORMAT1", "F1"}, {"FORMAT2", "F2"}});
    opts->addWidget(new QLabel(L("Report Format"), this), 0, 0);
    opts->addWidget(format_, 0, 1);
    excel_ = new QCheckBox(L("Print To Excel "), this);
    excel_->setObjectName(L("CheckBox2"));
    folder_ = new QLineEdit(this);
    folder_->setObjectName(L("Edit1"));
    auto* browse = new QPushButton(L("..."), this);
    browse->setObjectName(L("btnBrowse"));
    opts->addWidget(excel_, 1, 0);
    opts->addWidget(new QLabel(L("Output To:"), this), 1, 1);
    opts->addWidget(folder_, 1, 2);
    opts->addWidget(browse, 1, 3);
    auto box = [&](const char* name, const char* caption, bool checked, int row) {
        auto* c = new QCheckBox(L(caption), this);
        c->setObjectName(L(name));
        c->setChecked(checked);
        opts->addWidget(c, row, 0, 1, 2);
        return c;
    };
    gross_ = box("BoxGROSS", "Print Calculated Gross Wage?", true, 2);
    grandTotal_ = box("chkGrandTotalBox", "Print Grand Total?", false, 3);
    newPageTotal_ = box("BoxNewPage", "New Page for Company Total?", false, 4);
    zero_ = box("BoxZero", "Exclude Zero payment?", false, 5);
    nonPayroll_ = box("CheckBoxNonPayroll", "Include Non Payroll items?", false, 6);
    layout->addLayout(opts);
    printBy_ = new QGroupBox(L("Print By"), this);
    printBy_->setObjectName(L("RadioGroup1"));
    auto* pb = new QVBoxLayout(printBy_);
    int i = 0;
    for (const char* t : {"By Employee", "By Department", "By Cost Centre", "By Whole Company", "By Occupation", "By Job Grade Code"}) {
        auto* b = new QRadioButton(L(t), printBy_);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        b->setChecked(i++ == 0);
        pb->addWidget(b);
    }
    layout->addWidget(printBy_);
    // Print-by and the grand total belong to the spreadsheet.
    printBy_->setEnabled(false);
    grandTotal_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    button_ = new QPushButton(L("&Report"), this);
    button_->setObjectName(L("Preview"));
    button_->setDefault(true);
    auto* close = new QPushButton(L("&Close"), this);
    close->setObjectName(L("BitBtnClose"));
    buttons->addWidget(button_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(button_, &QPushButton::clicked, this, [this] { report(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(excel_, &QCheckBox::toggled, this, [this](bool on) { excelToggled(on); });
    connect(browse, &QPushButton::clicked, this, [this] {
        QString dir = QFileDialog::getExistingDirectory(this, L("Please select folder or files..."));
        while (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
            dir.chop(1);
        folder_->setText(dir);
    });
}

void TQRprnForm2::excelToggled(bool on)
{
    groups_->setEnabled(!on);
    format_->setEnabled(!on);
    printBy_->setEnabled(on);
    grandTotal_->setEnabled(on);
    button_->setText(on ? L("Excel") : L("Report"));
}

LandscapeSummaryOptions TQRprnForm2::options() const
{
    LandscapeSummaryOptions o;
    o.period = session_.period.editPeriod;
    const int id = cycles_->checkedId();
    o.cycle.index = id;
    o.cycle.itemText = id >= 0 ? cycleButtons_.at(id)->text() : QString();
    o.cycle.special = spec_->isChecked();
    o.cycle.bonus = bonus_->isChecked();
    o.group1 = group1_->currentData().toString();
    o.group2 = group2_->currentData().toString();
    o.caption1 = group1_->currentText();
    o.caption2 = group2_->currentText();
    o.order = order_->currentData().toString();
    o.newPage1 = newPage1_->isChecked();
    o.newPage2 = newPage2_->isChecked();
    o.format = format_->currentData().toString();
    o.calculatedGross = gross_->isChecked();
    o.newPageCompanyTotal = newPageTotal_->isChecked();
    o.excludeZero = zero_->isChecked();
    o.includeNonPayroll = nonPayroll_->isChecked();
    const QList<QRadioButton*> printBy = printBy_->findChildren<QRadioButton*>();
    for (int i = 0; i < printBy.size(); ++i)
        if (printBy[i]->isChecked()) o.printBy = i;
    o.grandTotal = grandTotal_->isChecked();
    return o;
}

void TQRprnForm2::report()
{
    ui::runAction(prompt_, [&] {
        const LandscapeSummaryOptions o = options();
        if (excel_->isChecked()) {
            if (folder_->text().trimmed().isEmpty()) {
                prompt_.warning(L("Please Select Location to Put Generated Excel File!!!"));
                return;
            }
            if (!spreadsheet_) {
                prompt_.info(L("The payroll summary spreadsheet is not available in this version of the program."));
                return;
            }
            spreadsheet_(db_, session_, prompt_, o, folder_->text().trimmed());
            return;
        }
        button_->setEnabled(false);
        struct Enable {
            QPushButton* b;
            ~Enable() { b->setEnabled(true); }
        } enable{button_};
        ui::DialogProgress progress(this);
        LandscapeSummary summary(db_, session_, o, progress);
        summary.build();
        const report::Document shown = report::layout(summary.prepare(summary.detailFormat()));
        if (!report::show(shown, viewer_, this))
            return;
        // The filed copy is always the detail layout.
        common::PrintReportToPdfFile([&] { return summary.detailFormat() ? shown : report::layout(summary.prepare(true)); },
                                     session_.reportRoot, session_.period.companyCode, o.period,
                                     L("PAYROLL SUMMARY REPORT - LANDSCAPE.pdf"));
    });
}

} // namespace velto::reports
