#include "gui/win32/main_window.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <optional>

#include "gui/common/control_table.h"
#include "gui/win32/controls.h"
#include "gui/win32/dpi.h"
#include "gui/win32/resource_ids.h"

namespace orlinde {

namespace {

constexpr wchar_t kWindowClass[] = L"Orlinde";

// A caption, a system menu with close, minimise and maximise buttons, and a sizing frame: the
// window starts at its designed size, which is also the least it can be made.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

COLORREF ColourRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance) {
  std::unique_ptr<MainWindow> window(new MainWindow(instance));
  if (window->window_ == nullptr) return nullptr;
  return window;
}

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);

    WNDCLASSEXW window = PlainWindowClass(kWindowClass, instance, WindowProcedure);
    window.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ORLINDE_IDI_ICON),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    window.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ORLINDE_IDI_ICON),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    RegisterClassExW(&window);
    const WNDCLASSEXW panel = PlainWindowClass(kPanelClass, instance, PanelProcedure);
    RegisterClassExW(&panel);
  }
  box_background_ = CreateSolidBrush(ColourRef(DesignedColours::kBoxBase));
  // Screen readers reach the controls' accessible objects through COM, in this thread's
  // apartment.
  com_initialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

  // Made at the primary monitor's top-left corner, so that it takes that monitor's DPI; it is
  // sized for that DPI and centred before it is shown.
  CreateWindowExW(kWindowExStyle, kWindowClass, L"Orlinde", kWindowStyle, 0, 0, 100, 100, nullptr,
                  nullptr, instance, this);
  if (window_ == nullptr) return;
  ApplyDpi(WindowDpi(window_));
  const SIZE outer = OuterSize(dpi_);
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CentreOnScreen();
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(link_font_),
                         static_cast<HGDIOBJ>(box_background_)}) {
    if (object != nullptr) DeleteObject(object);
  }
  for (HICON icon : {small_icon_, big_icon_, decimals_picture_}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
  if (com_initialised_) CoUninitialize();
}

void MainWindow::Show(int show_command) {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

SIZE MainWindow::OuterSize(int dpi) const {
  return OuterSizeOf({ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi)}, dpi);
}

SIZE MainWindow::OuterSizeOf(SIZE client, int dpi) const {
  RECT rect{0, 0, client.cx, client.cy};
  AdjustWindowRectForDpi(rect, kWindowStyle, kWindowExStyle, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE MainWindow::ScaledOuterSize(int dpi) const {
  // The client area keeps its size in inches, and at least the designed size.
  RECT client{};
  GetClientRect(window_, &client);
  const SIZE scaled{std::max(MulDiv(client.right, dpi, dpi_), ScaleToDpi(kClientWidth, dpi)),
                    std::max(MulDiv(client.bottom, dpi, dpi_), ScaleToDpi(kClientHeight, dpi))};
  return OuterSizeOf(scaled, dpi);
}

void MainWindow::CentreOnScreen() {
  // The whole screen, not the work area, and the window with its frame.
  RECT outer{};
  GetWindowRect(window_, &outer);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::UpdateColours() {
  const COLORREF system_face = GetSysColor(COLOR_BTNFACE);
  const Rgb face{GetRValue(system_face), GetGValue(system_face), GetBValue(system_face)};
  // Only the face is the system's: the boxes keep the designed black on white under every theme,
  // and the captions are the designed colours made readable on the face.
  colours_ = DeriveWindowColours({face, DesignedColours::kLabel, DesignedColours::kLabel,
                                  DesignedColours::kBoxBase, DesignedColours::kBoxText, face,
                                  DesignedColours::kLabel});
  background_ = GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control, bool edit) {
  if (edit) {
    SetTextColor(dc, ColourRef(DesignedColours::kBoxText));
    SetBkColor(dc, ColourRef(DesignedColours::kBoxBase));
    return reinterpret_cast<LRESULT>(box_background_);
  }
  const std::optional<Control> which = ControlOf(control);
  if (which == Control::超级链接框1) {
    SetTextColor(dc, ColourRef(link_hovered_ ? colours_.link_hover : colours_.link));
  } else if (which == Control::标签1 || which == Control::标签2 || which == Control::状态栏1) {
    SetTextColor(dc, ColourRef(colours_.label));
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(background_);
}

void MainWindow::SetAlwaysOnTop(bool on_top) {
  SetWindowPos(window_, on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace orlinde
