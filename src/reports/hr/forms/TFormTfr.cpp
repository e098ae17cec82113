/*
 * Collects the turnover choices in combo boxes and a check box, and turns them into one options
 * value when a run starts. The preview button's handler hands that value first to the step that
 * rebuilds the turnover rows and then to the report that prints them. The database, prompt and
 * progress objects are held by reference, so they must outlive the dialog.
 */
#include "reports/hr/forms/TFormTfr.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(s(name));
    return c;
}

} // namespace

TFormTfr::TFormTfr(db::Database& db, HrReportContext ctx, ui::Prompt& prompt, ui::Progress& progress,
                   int turnoverMethod, QWidget* parent)
    : QDialog(parent), db_(db), ctx_(std::move(ctx)), prompt_(prompt), progress_(progress), method_(turnoverMethod)
{
    setObjectName(s("FormTfr"));
    setWindowTitle(s("Staff Movement Dialog"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    rate_ = combo(this, "wwDBComboBoxTurnOver");
    rate_->addItem(s("Current Month Turnover%"), 0);
    rate_->addItem(s("Last Month Turnover%"), 1);
    rate_->setCurrentIndex(1);
    group1_ = combo(this, "wwDBComboBox1");
    group2_ = combo(this, "wwDBComboBox2");
    for (const TurnoverGroup& g : TurnoverGroupChoices()) {
        // The column travels as item data, so options() returns a column while the user sees the
        // display text.
        group1_->addItem(g.display, g.column);
        group2_->addItem(g.display, g.column);
    }
    // findData gives -1 for a column missing from the choices, which leaves the box unselected and
    // the group an empty string.
    group1_->setCurrentIndex(group1_->findData(s("DEPARTMENT")));
    group2_->setCurrentIndex(group2_->findData(s("OCCUPATION")));
    zeroGross_ = new QCheckBox(s("Excludes  Zero Gross wage staff?"), this);
    zeroGross_->setObjectName(s("CheckBox1"));
    option_ = combo(this, "cbbOption");
    option_->addItem(s("Format1"), 1);
    option_->addItem(s("Format2"), 2);
    form->addRow(s("Turnover% Method"), rate_);
    form->addRow(s("1st Group by"), group1_);
    form->addRow(s("2nd Group by"), group2_);
    form->addRow(zeroGross_);
    form->addRow(s("Report option"), option_);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    preview_ = new QPushButton(s("&Preview"), this);
    preview_->setObjectName(s("BitBtn3"));
    preview_->setDefault(true);
    auto* close = new QPushButton(s("&Close"), this);
    close->setObjectName(s("BitBtn1"));
    buttons->addStretch();
    buttons->addWidget(preview_);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(preview_, &QPushButton::clicked, this, &TFormTfr::BitBtn3Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

StaffTurnoverOptions TFormTfr::options() const
{
    StaffTurnoverOptions o;
    o.method = method_;
    o.lastMonthRate = rate_->currentData().toInt() == 1;
    o.group1 = group1_->currentData().toString();
    o.group2 = group2_->currentData().toString();
    o.excludeZeroGross = zeroGross_->isChecked();
    // Goes by position, not item data: index 0 gives layout 1, index 1 gives 2, and so would an
    // unselected box at -1.
    o.layout = option_->currentIndex() != 0 ? 2 : 1;
    return o;
}

void TFormTfr::BitBtn3Click()
{
    // Read once, so the rebuild and the printout work from the same choices.
    const StaffTurnoverOptions o = options();
    ui::runAction(prompt_, [&] {
        BuildStaffMovement(db_, ctx_, o, prompt_, progress_);
        // last_ changes only after the rebuild and the layout have both succeeded; if either
        // throws, the earlier document stays.
        last_ = report::layout(PrepareStaffTurnoverReport(db_, ctx_, o));
        report::show(*last_, viewer_, this);
    });
    QApplication::processEvents();
}

} // namespace velto::reports
