// What the window and the controls it makes share: the panel's window class, which the window
// registers, and the kind of window class both are.
#pragma once

#include <windows.h>

namespace orlinde {

inline constexpr wchar_t kPanelClass[] = L"OrlindePanel";

// A window class with the arrow cursor on the button-face background, as the window and the
// panel both are.
WNDCLASSEXW PlainWindowClass(const wchar_t* name, HINSTANCE instance, WNDPROC procedure);

}  // namespace orlinde
