#include "gui/win32/dpi.h"

#include "gui/common/control_table.h"

namespace orlinde {

namespace {

// What Windows 10 offers for windows that follow each monitor's DPI. It is looked up when the
// program runs, so that the program still starts on a system without it, at the system's DPI.
struct DpiFunctions {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

  GetDpiForWindowFunction get_dpi_for_window = nullptr;
  AdjustWindowRectExForDpiFunction adjust_window_rect_ex_for_dpi = nullptr;
  GetSystemMetricsForDpiFunction get_system_metrics_for_dpi = nullptr;
};

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  // Through the generic function pointer type, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const DpiFunctions& DpiApi() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    if (const HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      f.get_dpi_for_window =
          Lookup<DpiFunctions::GetDpiForWindowFunction>(user32, "GetDpiForWindow");
      f.adjust_window_rect_ex_for_dpi = Lookup<DpiFunctions::AdjustWindowRectExForDpiFunction>(
          user32, "AdjustWindowRectExForDpi");
      f.get_system_metrics_for_dpi =
          Lookup<DpiFunctions::GetSystemMetricsForDpiFunction>(user32, "GetSystemMetricsForDpi");
    }
    return f;
  }();
  return functions;
}

}  // namespace

int WindowDpi(HWND window) {
  if (DpiApi().get_dpi_for_window != nullptr) {
    if (const UINT dpi = DpiApi().get_dpi_for_window(window); dpi != 0)
      return static_cast<int>(dpi);
  }
  const HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

int SystemMetric(int index, int dpi, int at_96) {
  if (DpiApi().get_system_metrics_for_dpi != nullptr) {
    return DpiApi().get_system_metrics_for_dpi(index, static_cast<UINT>(dpi));
  }
  return ScaleToDpi(at_96, dpi);
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  if (DpiApi().adjust_window_rect_ex_for_dpi != nullptr) {
    DpiApi().adjust_window_rect_ex_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
}

}  // namespace orlinde
