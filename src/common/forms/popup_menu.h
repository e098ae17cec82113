#pragma once
// Opening a popup menu just under the control that was clicked.

class QMenu;
class QObject;

namespace velto::common {

// Opens the menu at the control's bottom-left corner (screen coordinates).
// Nothing happens when the object is not a widget (a menu item or an action
// as the sender of a click).
void PopupMenuUnder(QObject* control, QMenu* menu);

} // namespace velto::common
