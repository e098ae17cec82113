#include "common/forms/form_editing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace velto::common {

void SetFormEditable(QWidget* form, bool editable)
{
    if (!form)
        return;
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            view->setEditTriggers(editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                              QAbstractItemView::AnyKeyPressed)
                                           : QAbstractItemView::NoEditTriggers);
            continue;
        }
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QCheckBox*>(w) || qobject_cast<QToolButton*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w)) {
            // Line edits inside combo boxes and spin boxes follow their owner.
            if (qobject_cast<QLineEdit*>(w) &&
                (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
                continue;
            w->setEnabled(editable);
        }
    }
}

} // namespace velto::common
