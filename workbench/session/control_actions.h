// What a person does to one control of a dialog, addressed by the control's object name: type a
// value, check or uncheck, choose an item, press, and read back what the control shows.
#pragma once

#include <string>

#include "workbench/session/script.h"

class QWidget;

namespace arvena::wb::session {

// Applies the action to the control of that name inside the window; an empty text on success,
// else what went wrong.
std::string applyControlAction(QWidget& window, const DialogAction& action);

// The text a control shows, as "expect" compares it: an edit's or label's text, a combo box's
// current text, "checked"/"unchecked" for check boxes and radio buttons, a tab control's current
// tab.
std::string controlValue(QWidget& control);

}  // namespace arvena::wb::session
