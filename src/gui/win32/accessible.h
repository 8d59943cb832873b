// What screen readers learn of the window's controls: the name and the description the control
// table gives each one, and for the status line its role and its figures as its value. The
// system's own accessible object of each control answers everything else.
#pragma once

#include <windows.h>

#include "gui/common/window_services.h"

namespace orlinde {

// Answers a control's WM_GETOBJECT: its client object, named from the control table; nothing
// (0) for other objects or where the system offers no accessible objects, so that the control's
// own handling answers instead.
LRESULT AnswerGetObject(HWND window, Control control, WPARAM w, LPARAM l);

// Tells screen readers that the control's value changed.
void NotifyValueChanged(HWND window);

}  // namespace orlinde
