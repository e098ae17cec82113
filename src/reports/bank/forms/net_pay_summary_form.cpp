#include "reports/bank/forms/net_pay_summary_form.h"

#include "common/report/report_output.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::reports {

namespace {
QString L(const char* t) { return QString::fromLatin1(t); }
const QStringList kGroupings = {"COMPANY", "DEPARTMENT", "COST CENTRE", "SECTION", "CATEGORY", "DIVISION", "NA"};
} // namespace

TFormBankReport::TFormBankReport(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt)
{
    setObjectName(L("TFormBankReport"));
    setWindowTitle(L("Bank Listing"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(L("Select Pay Period"), this);
    group->setObjectName(L("RadioGroupPrd"));
    auto* grid = new QGridLayout(group);
    cycles_ = new QButtonGroup(this);
    QStringList items = {L("Mid Month"), L("End Month"), L("Mid and End Month"), L("Special Period"), L("Bonus Period ")};
    for (int w = 1; w <= 5; ++w)
        items << QStringLiteral("Week%1").arg(w);
    if (session.claimCycles)
        items << L("1st Claim") << L("2st Claim");
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), group);
        b->setObjectName(QStringLiteral("RadioGroupPrd_%1").arg(i));
        cycles_->addButton(b, i);
        cycleButtons_.append(b);
        grid->addWidget(b, i % 5, i / 5);
    }
    layout->addWidget(group);
    auto* boxes = new QHBoxLayout;
    spec_ = new QCheckBox(L("Special Period"), this);
    spec_->setObjectName(L("SpecBox"));
    bonus_ = new QCheckBox(L("Bonus Period"), this);
    bonus_->setObjectName(L("BonusBox"));
    boxes->addWidget(spec_);
    boxes->addWidget(bonus_);
    for (int w = 1; w <= 5; ++w) {
        auto* c = new QCheckBox(QStringLiteral("Week%1").arg(w), this);
        c->setObjectName(QStringLiteral("chkWeek%1").arg(w));
        weeks_.append(c);
        boxes->addWidget(c);
    }
    layout->addLayout(boxes);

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
    connect(cycles_, &QButtonGroup::idClicked, this, [this] { cycleClicked(); });
    cycleButtons_.at(1)->setChecked(true);
    cycleClicked();
}

void TFormBankReport::cycleClicked()
{
    const bool firstThree = cycles_->checkedId() >= 0 && cycles_->checkedId() <= 2;
    for (QCheckBox* c : {spec_, bonus_})
        c->setEnabled(firstThree);
    for (QCheckBox* w : std::as_const(weeks_))
        w->setEnabled(firstThree);
}

NetPaySummaryOptions TFormBankReport::options() const
{
    NetPaySummaryOptions o;
    o.period = session_.period.editPeriod;
    const int id = cycles_->checkedId();
    const bool firstThree = id >= 0 && id <= 2;
    o.cycle.index = id;
    o.cycle.itemText = id >= 0 ? cycleButtons_.at(id)->text() : QString();
    o.cycle.special = firstThree && spec_->isChecked();
    o.cycle.bonus = firstThree && bonus_->isChecked();
    for (int i = 0; i < 5; ++i)
        o.cycle.weeks[i] = firstThree && weeks_.at(i)->isChecked();
    o.group1 = group1_->currentText();
    o.group2 = group2_->currentText();
    o.byName = order_->currentIndex() == 1;
    o.newPage1 = newPage1_->isChecked();
    o.subtotal1 = subtotal1_->isChecked();
    o.newPage2 = newPage2_->isChecked();
    o.subtotal2 = subtotal2_->isChecked();
    o.includeZeroNett = nett_->isChecked();
    o.remarkCycle = NetPayRemarkCycle(o.cycle.itemText, remarkCycle_);
    return o;
}

void TFormBankReport::preview()
{
    preview_->setEnabled(false);
    ui::runAction(prompt_, [&] {
        ui::DialogProgress progress(this);
        const NetPaySummaryOptions o = options();
        remarkCycle_ = o.remarkCycle;
        NetPaySummary summary(db_, session_, o, progress);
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
        const report::Document doc = report::layout(summary.prepare());
        if (!report::show(doc, viewer_, this))
            return;
        common::PrintReportToPdfFile([&doc] { return doc; }, session_.reportRoot, session_.period.companyCode,
                                     session_.period.editPeriod, QStringLiteral("BANKSUMMARY.pdf"));
    });
    preview_->setEnabled(true);
}

} // namespace velto::reports
