/*
 * Builds the pay-cycle radio buttons with their special, bonus and week boxes, and reports what is
 * selected. cycleClicked() keeps the boxes in step with the selected item, and choice() applies
 * the same boxed() test again, so a tick left on a disabled box does not count.
 */
#include "reports/bank/forms/cycle_boxes.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace velto::reports {

CycleBoxes::CycleBoxes(QWidget* parent, QBoxLayout* layout, const CycleBoxesLayout& spec, int selected)
    : QObject(parent), spec_(spec)
{
    auto* group = new QGroupBox(spec.title, parent);
    group->setObjectName(spec.groupName);
    auto* grid = new QGridLayout(group);
    cycles_ = new QButtonGroup(parent);
    for (int i = 0; i < spec.items.size(); ++i) {
        auto* b = new QRadioButton(spec.items.at(i), group);
        b->setObjectName(QStringLiteral("%1_%2").arg(spec.groupName).arg(i));
        cycles_->addButton(b, i);
        cycleButtons_.append(b);
        // Items fill column by column: with 6 rows per column, item 7 lands in row 1 of column 1.
        grid->addWidget(b, i % spec.rowsPerColumn, i / spec.rowsPerColumn);
    }
    layout->addWidget(group);
    auto* boxes = new QHBoxLayout;
    special_ = new QCheckBox(spec.specialCaption, parent);
    special_->setObjectName(QStringLiteral("SpecBox"));
    bonus_ = new QCheckBox(spec.bonusCaption, parent);
    bonus_->setObjectName(QStringLiteral("BonusBox"));
    boxes->addWidget(special_);
    boxes->addWidget(bonus_);
    for (int w = 1; w <= 5; ++w) {
        auto* c = new QCheckBox(QStringLiteral("Week%1").arg(w), parent);
        c->setObjectName(QStringLiteral("chkWeek%1").arg(w));
        weeks_.append(c);
        boxes->addWidget(c);
    }
    layout->addLayout(boxes);
    connect(cycles_, &QButtonGroup::idClicked, this, [this] { cycleClicked(); });
    // setChecked() does not raise idClicked, so the starting state of the boxes is set by a direct
    // call. The index must be one of the items.
    cycleButtons_.at(selected)->setChecked(true);
    cycleClicked();
}

void CycleBoxes::cycleClicked()
{
    const bool on = boxed(cycles_->checkedId());
    for (QCheckBox* c : {special_, bonus_}) {
        // With hideOffBoxes the tick is dropped as well; without it the tick stays and counts
        // again once a boxed item is chosen. The week boxes are just disabled in both cases.
        if (spec_.hideOffBoxes) {
            if (!on)
                c->setChecked(false);
            c->setVisible(on);
        }
        c->setEnabled(on);
    }
    for (QCheckBox* w : std::as_const(weeks_))
        w->setEnabled(on);
}

CycleChoice CycleBoxes::choice() const
{
    CycleChoice c;
    const int id = cycles_->checkedId();
    const bool on = boxed(id);
    c.index = id;
    c.itemText = id >= 0 ? cycleButtons_.at(id)->text() : QString();
    c.special = on && special_->isChecked();
    c.bonus = on && bonus_->isChecked();
    for (int i = 0; i < 5; ++i)
        c.weeks[i] = on && weeks_.at(i)->isChecked();
    return c;
}

} // namespace velto::reports
