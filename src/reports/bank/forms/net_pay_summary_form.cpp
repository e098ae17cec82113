/*
 * Runs the net pay summary from its own dialog: the widgets are read into one options value, and a
 * click on Preview builds the work rows, lays the report out, shows it and files a PDF. The work
 * rows are meant to last for one preview, and a guard deletes them on the way out, whether the
 * preview ends well, is closed or fails. remarkCycle_ is what one preview passes on to the next.
 */
#include "reports/bank/forms/net_pay_summary_form.h"

#include "reports/bank/forms/cycle_boxes.h"

#include "common/report/report_output.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {
QString L(const char* t) { return QString::fromLatin1(t); }
// The texts double as keys: NetPayGroupColumn() looks the column up by them, and "NA" leaves that
// grouping out of the report.
const QStringList kGroupings = {"COMPANY", "DEPARTMENT", "COST CENTRE", "SECTION", "CATEGORY", "DIVISION", "NA"};
} // namespace

TFormBankReport::TFormBankReport(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt)
{
    setObjectName(L("TFormBankReport"));
    setWindowTitle(L("Bank Listing"));
    auto* layout = new QVBoxLayout(this);
    QStringList items = {L("Mid Month"), L("End Month"), L("Mid and End Month"), L("Special Period"), L("Bonus Period ")};
    for (int w = 1; w <= 5; ++w)
        items << QStringLiteral("Week%1").arg(w);
    // The claim items come last, so the indexes of the items before them, and the boxed range 0 to
    // 2, do not move.
    if (session.claimCycles)
        items << L("1st Claim") << L("2st Claim");
    // The mid-month, end-month and both runs take a special, bonus or week
    // run; End Month is the first choice.
    cycle_ = new CycleBoxes(this, layout,
                            {L("RadioGroupPrd"), L("Select Pay Period"), items, 5, L("Special Period"), L("Bonus Period"), 2,
                             false},
                            1);

    auto* form = new QGridLayout;
    auto combo = [&](const char* name, const char* label, const QStringList& list, int current, int row) {
        auto* c = new QComboBox(this);
        c->setObjectName(L(name));
        c->addItems(list);
        c->setCurrentIndex(current);
        form->addWidget(new QLabel(L(label), this), row, 0);
        form->addWidget(c, row, 1);
        return c;
    };
    // The starting groups are DEPARTMENT (item 1) and COST CENTRE (item 2).
    group1_ = combo("ComboBoxGroup1", "1st Group", kGroupings, 1, 0);
    group2_ = combo("ComboBoxGroup2", "2nd Group", kGroupings, 2, 1);
    order_ = combo("ComboBoxGroup3", "3nd Group", {L("Employee No#"), L("Emplyee Name")}, 0, 2);
    auto box = [&](const char* name, const char* caption, int row, int col) {
        auto* c = new QCheckBox(L(caption), this);
        c->setObjectName(L(name));
        form->addWidget(c, row, col);
        return c;
    };
    newPage1_ = box("CheckBoxNewpageDPT", "New Page for each Group?", 0, 2);
    subtotal1_ = box("CheckBoxSubtotalDPT", "Subtotal for each Group?", 0, 3);
    newPage2_ = box("CheckBoxNewpageCST", "New Page for each Group?", 1, 2);
    subtotal2_ = box("CheckBoxSubtotalCST", "Subtotal for each Group?", 1, 3);
    nett_ = box("chkNETT", "Include Zero Nett wage?", 3, 1);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    preview_ = new QPushButton(L("&Preview"), this);
    preview_->setObjectName(L("Button1"));
    preview_->setDefault(true);
    auto* close = new QPushButton(L("&Close"), this);
    close->setObjectName(L("BitBtnClose"));
    buttons->addWidget(preview_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(preview_, &QPushButton::clicked, this, [this] { preview(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

NetPaySummaryOptions TFormBankReport::options() const
{
    NetPaySummaryOptions o;
    o.period = session_.period.editPeriod;
    o.cycle = cycle_->choice();
    o.group1 = group1_->currentText();
    o.group2 = group2_->currentText();
    o.byName = order_->currentIndex() == 1;
    o.newPage1 = newPage1_->isChecked();
    o.subtotal1 = subtotal1_->isChecked();
    o.newPage2 = newPage2_->isChecked();
    o.subtotal2 = subtotal2_->isChecked();
    o.includeZeroNett = nett_->isChecked();
    // Week and claim items have no remark run of their own and take the one of the last preview:
    // End Month followed by Week2 gives "E".
    o.remarkCycle = NetPayRemarkCycle(o.cycle.itemText, remarkCycle_);
    return o;
}

void TFormBankReport::preview()
{
    // The button is off while the work runs, so a second click cannot start another build over the
    // same user's rows.
    preview_->setEnabled(false);
    ui::runAction(prompt_, [&] {
        ui::DialogProgress progress(this);
        const NetPaySummaryOptions o = options();
        // Kept before the build, so the next preview sees it even if this one fails or is closed.
        remarkCycle_ = o.remarkCycle;
        NetPaySummary summary(db_, session_, o, progress);
        // The guard is declared after summary and is therefore destroyed before it, while the
        // reference still holds. Errors of the delete are swallowed, because an exception leaving
        // a destructor would end the program.
        struct Clear {
            NetPaySummary& s;
            ~Clear()
            {
                try {
                    s.clear();
                } catch (...) {
                }
            }
        } clear{summary};
        summary.build();
        // prepare() reads the rows back from the database, so it has to come after build() and
        // before the guard deletes them.
        const report::Document doc = report::layout(summary.prepare());
        if (!report::show(doc, viewer_, this))
            return;
        common::PrintReportToPdfFile([&doc] { return doc; }, session_.reportRoot, session_.period.companyCode,
                                     session_.period.editPeriod, QStringLiteral("BANKSUMMARY.pdf"));
    });
    preview_->setEnabled(true);
}

} // namespace velto::reports
