#pragma once
// The shown widgets of a window that are smaller than their minimum size
// hint, which a reader cannot read; the parts of a combo box, spin box, tab
// bar and header are sized by their widget and left out.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace velto::test {

inline QStringList crampedWidgets(QWidget* window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QWidget* p = w->parentWidget();
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QHeaderView*>(w))
            continue;
        const QSize hint = w->minimumSizeHint();
        if (!hint.isValid() || w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            continue;
        if (w->width() < hint.width() || w->height() < hint.height())
            faults << QStringLiteral("%1(%2) %3x%4 below %5x%6")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(hint.width())
                          .arg(hint.height());
    }
    return faults;
}

} // namespace velto::test
