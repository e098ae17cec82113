/*
 * Collects the content, cycle, grouping and order choices of the overtime, shift, no-pay and
 * rest-day check and previews the report. The report key and the period come in with the options
 * and have no widget here. preview() gives the result of params() to OtShiftCheckReport, whose
 * build() result goes through prepare() and report::layout to report::show. The last result and
 * document are kept for the accessors, and a new preview replaces them.
 */
#include "reports/checking/forms/TRptParamOTShfNPL.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

// The second text of a pair becomes the item's data, which params() reads back through
// currentData(). Captions can therefore change freely, except those of the cycle, whose caption is
// passed to the report too.
QComboBox* comboOf(QWidget* parent, const char* name, const std::vector<std::pair<const char*, const char*>>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const auto& [text, value] : items)
        c->addItem(QString::fromLatin1(text), QString::fromLatin1(value));
    return c;
}

QCheckBox* boxOf(QWidget* parent, const char* name, const char* caption, bool ticked)
{
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(ticked);
    return b;
}

} // namespace

TRptParamOTShfNPL::TRptParamOTShfNPL(db::Database& db, ReportSession session, ui::Prompt& prompt,
                                     ui::Progress& progress, OtShiftFormOptions options, QWidget* parent)
    : QDialog(parent), db_(db), session_(std::move(session)), prompt_(prompt), progress_(progress),
      options_(std::move(options))
{
    setObjectName(QStringLiteral("TRptParamOTShfNPL"));
    setWindowTitle(QStringLiteral("Print OT/Shift/NPL/Rest Day"));
    ot_ = boxOf(this, "CheckBoxOT", "OT ?", true);
    shift_ = boxOf(this, "CheckBoxShift", "Shift?", true);
    npl_ = boxOf(this, "CheckBoxNPL", "NPL-day/Hour/ Absent ?", true);
    restDay_ = boxOf(this, "CheckBoxRestDay", "Rest Day?", true);
    cycle_ = comboOf(this, "wwDBComboBoxCycle",
                     {{"MID Month", "M"}, {"END Month", "E"}, {"SPECIAL Month", "S"}, {"WEEK1", "1"}, {"WEEK2", "2"},
                      {"WEEK3", "3"}, {"WEEK4", "4"}, {"WEEK5", "5"}});
    // The index counts in the list just above, 0 for "M" and 1 for "E", so new entries belong
    // after these two.
    cycle_->setCurrentIndex(options_.loginCycle == QLatin1String("M") ? 0 : 1);
    // Serves both group lists. The starting positions 1 and 2 set below are "DEP" and "CST", so
    // reordering the entries changes the defaults.
    const std::vector<std::pair<const char*, const char*>> groups = {
        {"COMPANY", "COM"}, {"DEPARTMENT", "DEP"}, {"COST CENTRE", "CST"}, {"SECTION", "SEC"},
        {"CATEGORY", "CAT"}, {"DIVISION", "DIV"},  {"NA", "NA"}};
    group1_ = comboOf(this, "wwDBComboBoxGroup1", groups);
    group1_->setCurrentIndex(1);
    group2_ = comboOf(this, "wwDBComboBoxGroup2", groups);
    group2_->setCurrentIndex(2);
    newPage1_ = boxOf(this, "CheckBoxNewPage1", "New Page for each Group?", false);
    newPage2_ = boxOf(this, "CheckBoxNewPage2", "New Page for each Group?", false);
    // No index is set, so the list starts on its first entry and orderByName is false until "NAME"
    // is chosen.
    order_ = comboOf(this, "wwDBComboBoxGroup3", {{"EMPLOYEE#", "EMP_CODE"}, {"NAME", "EMP_NAME"}});

    auto* grid = new QGridLayout;
    grid->addWidget(ot_, 0, 0);
    grid->addWidget(shift_, 0, 1);
    grid->addWidget(npl_, 1, 0);
    grid->addWidget(restDay_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cycle"), this), 2, 0);
    grid->addWidget(cycle_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("1st Group"), this), 3, 0);
    grid->addWidget(group1_, 3, 1);
    grid->addWidget(newPage1_, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("2nd Group"), this), 4, 0);
    grid->addWidget(group2_, 4, 1);
    grid->addWidget(newPage2_, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("3nd Group"), this), 5, 0);
    grid->addWidget(order_, 5, 1);

    // Kept as a member, unlike the Close button, because preview() disables it during a run.
    preview_ = new QPushButton(QStringLiteral("Preview"), this);
    preview_->setObjectName(QStringLiteral("BitBtn2"));
    preview_->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(preview_, &QPushButton::clicked, this, [this] { preview(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

OtShiftCheckParams TRptParamOTShfNPL::params() const
{
    OtShiftCheckParams p;
    p.reportKey = options_.reportKey;
    p.period = options_.period;
    // The cycle goes over twice, as code and as caption, for example "E" and "END Month".
    p.cycleCode = cycle_->currentData().toString();
    p.cycleText = cycle_->currentText();
    p.ot = ot_->isChecked();
    p.shift = shift_->isChecked();
    p.npl = npl_->isChecked();
    p.restDay = restDay_->isChecked();
    // A level without grouping is passed as the text "NA", not as an empty string.
    p.group1 = group1_->currentData().toString();
    p.group2 = group2_->currentData().toString();
    p.newPage1 = newPage1_->isChecked();
    p.newPage2 = newPage2_->isChecked();
    p.orderByName = order_->currentData().toString() == QLatin1String("EMP_NAME");
    return p;
}

void TRptParamOTShfNPL::preview()
{
    // Keeps a second click from starting another run inside this one, should events be handled
    // while the report is being built.
    preview_->setEnabled(false);
    ui::runAction(prompt_, [this] {
        // params() is called once per run, so a choice changed afterwards counts for the next
        // preview.
        OtShiftCheckReport rep(db_, session_, params(), progress_);
        // Stored before prepare() reads it, so lastResult() has the new result even if laying out
        // fails.
        lastResult_ = rep.build();
        report::Document doc = report::layout(rep.prepare(*lastResult_));
        // With nobody to list the report still shows its headings, zero
        // totals and the count of 0.
        if (doc.noRecord())
            doc.rows = -1;
        // Copied after the change to rows, so that lastDocument() and the viewer get the same
        // document, and before report::show, so that it is kept even if showing fails.
        lastDocument_ = doc;
        report::show(doc, options_.viewer, this);
    });
    preview_->setEnabled(true);
}

} // namespace velto::reports
