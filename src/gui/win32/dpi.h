// The window's DPI as Windows 10 gives it to windows that follow each monitor's DPI, with the
// system's single DPI in its place on systems without those functions.
#pragma once

#include <windows.h>

// Messages of newer systems, which older headers may lack.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace orlinde {

// The dots per inch of the monitor the window is on.
int WindowDpi(HWND window);

// A system metric at `dpi`; `at_96` scaled to it where the system has no metrics per DPI.
int SystemMetric(int index, int dpi, int at_96);

// Widens a client rectangle to the window's outer rectangle at `dpi`, for a window without a
// menu.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi);

}  // namespace orlinde
