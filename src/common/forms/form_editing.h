#pragma once
// Switching a whole form between viewing and editing.

class QWidget;

namespace velto::common {

// Switches the data-entry controls of a form on or off (line edits, combo
// boxes, date edits, spin boxes, check boxes and tool buttons); item views
// become read-only when the flag is off. Push buttons and other widgets are
// left alone.
void SetFormEditable(QWidget* form, bool editable);

} // namespace velto::common
