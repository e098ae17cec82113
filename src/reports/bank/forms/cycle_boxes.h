#pragma once
// The pay-cycle choice of the payment listing dialogs: a titled group of
// cycle radio buttons in columns, then a row with the "Special" and "Bonus"
// boxes and the five week boxes. The first items of the group (the runs a
// special, bonus or week run belongs to) take the boxes; any other item
// turns them off. The widgets are the dialog's own children, laid into its
// layout in the order above, so that the tab order is the dialog's; the
// object itself is the dialog's child too.

#include "reports/report_params.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QWidget;

namespace velto::reports {

struct CycleBoxesLayout {
    QString groupName;              // the group's object name; its buttons are "<groupName>_<i>"
    QString title;                  // the group's caption
    QStringList items;              // the radio buttons' captions, in order
    int rowsPerColumn = 5;
    QString specialCaption, bonusCaption;
    int lastBoxedItem = 0;          // items 0 .. this one take the boxes
    // Off boxes are also unticked and hidden (otherwise only disabled).
    bool hideOffBoxes = false;
};

class CycleBoxes : public QObject {
public:
    // Builds the widgets as children of `parent` and adds them to `layout`;
    // the item `selected` is checked.
    CycleBoxes(QWidget* parent, QBoxLayout* layout, const CycleBoxesLayout& spec, int selected);

    // The selected item, its caption and the boxes that count for it.
    CycleChoice choice() const;

private:
    bool boxed(int id) const { return id >= 0 && id <= spec_.lastBoxedItem; }
    void cycleClicked();

    CycleBoxesLayout spec_;
    QButtonGroup* cycles_ = nullptr;
    QList<QRadioButton*> cycleButtons_;
    QCheckBox *special_ = nullptr, *bonus_ = nullptr;
    QList<QCheckBox*> weeks_;
};

} // namespace velto::reports
