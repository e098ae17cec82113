#include "common/forms/popup_menu.h"

#include <QMenu>
#include <QWidget>

namespace velto::common {

void PopupMenuUnder(QObject* control, QMenu* menu)
{
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget || !menu)
        return;
    menu->popup(widget->mapToGlobal(QPoint(0, widget->height())));
}

} // namespace velto::common
