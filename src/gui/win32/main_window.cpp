#include "gui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "gui/common/calculate_all.h"
#include "gui/common/commands.h"
#include "gui/common/silence.h"
#include "gui/common/box_text.h"
#include "gui/common/layout.h"
#include "gui/win32/controls.h"
#include "gui/win32/dpi.h"
#include "gui/win32/resource_ids.h"
#include "text/codec.h"

namespace orlinde {

namespace {

constexpr wchar_t kWindowClass[] = L"Orlinde";

// A caption, a system menu with close and a minimise button; no sizing frame and no maximise
// button, so the size stays fixed.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

// Tab and Shift+Tab move the focus in reading order, from the check boxes at the top to the
// results at the bottom.
constexpr Control kTabOrder[] = {Control::选择框2, Control::选择框1, Control::编辑框1,
                                 Control::按钮3,   Control::按钮2,   Control::按钮1,
                                 Control::编辑框3, Control::编辑框2};

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A window's whole text as it holds it.
std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<std::size_t>(std::max(length, 0)), u'\0');
  if (length > 0) {
    const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  return text;
}

void ReplaceInEdit(HWND edit, std::size_t from, std::size_t to, const std::u16string& text,
                   bool undoable) {
  SendMessageW(edit, EM_SETSEL, from, static_cast<LPARAM>(to));
  SendMessageW(edit, EM_REPLACESEL, undoable ? TRUE : FALSE, reinterpret_cast<LPARAM>(Wide(text)));
}

void PutCaretAtEnd(HWND edit) {
  const int length = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

ModifierState CurrentModifiers() {
  ModifierState state = 0;
  if (GetKeyState(VK_CONTROL) < 0) state |= kModifierCtrl;
  if (GetKeyState(VK_SHIFT) < 0) state |= kModifierShift;
  if (GetKeyState(VK_MENU) < 0) state |= kModifierAlt;
  return state;
}

COLORREF ColourRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance) {
  std::unique_ptr<MainWindow> window(new MainWindow(instance));
  if (window->window_ == nullptr) return nullptr;
  return window;
}

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
  static_assert(static_cast<std::size_t>(Control::脚本组件2) + 1 == kControlCount,
                "one window for every control");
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
  box_background_ = CreateSolidBrush(ColourRef(kBoxColour));

  // Made at the primary monitor's top-left corner, so that it takes that monitor's DPI; it is
  // sized for that DPI and centred before it is shown.
  CreateWindowExW(kWindowExStyle, kWindowClass, L"Orlinde", kWindowStyle, 0, 0, 100, 100, nullptr,
                  nullptr, instance, this);
  if (window_ == nullptr) return;
  ApplyDpi(WindowDpi(window_));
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
}

void MainWindow::Show(int show_command) {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, w, l);
  }
  return self->Handle(message, w, l);
}

LRESULT MainWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      UpdateColours();
      // The window's created event.
      AddTooltip(Control::选择框2, ScientificTooltipText(), false, false);
      return 0;

    case WM_COMMAND:
      if (l != 0) {
        if (const std::optional<Control> control = ControlOf(reinterpret_cast<HWND>(l))) {
          OnCommand(*control, HIWORD(w));
        }
      }
      return 0;

    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnControlColour(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), false);
    case WM_CTLCOLOREDIT:
      return OnControlColour(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), true);

    case WM_LBUTTONDOWN:
      // A press on the background, or on a label or picture (which let the mouse through),
      // starts the same move as a press on the title bar.
      ReleaseCapture();
      SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(GetMessagePos()));
      return 0;

    case WM_ACTIVATE:
      if (LOWORD(w) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
        return 0;
      }
      SetFocus(focus_ != nullptr ? focus_ : ControlWindow(Control::编辑框1));
      return 0;
    case WM_SETFOCUS:
      SetFocus(focus_ != nullptr ? focus_ : ControlWindow(Control::编辑框1));
      return 0;

    case WM_GETDPISCALEDSIZE: {
      *reinterpret_cast<SIZE*>(l) = OuterSize(static_cast<int>(w));
      return TRUE;
    }
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(w));
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
    case WM_SETTINGCHANGE:
      UpdateColours();
      // The controls are children and hear of new system colours only from their parent.
      if (message == WM_SYSCOLORCHANGE) {
        for (HWND control : controls_) {
          if (control != nullptr) SendMessageW(control, message, w, l);
        }
      }
      RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;

    case WM_CLOSE: DestroyWindow(window_); return 0;
    case WM_DESTROY:
      // The tooltip has no owner, so it goes with the window by hand.
      if (tooltip_ != nullptr) DestroyWindow(tooltip_);
      tooltip_ = nullptr;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window_, message, w, l);
}

LRESULT CALLBACK MainWindow::PanelProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_NCHITTEST:
      // The panel only groups its controls: a press on it is a press on the window's background.
      return HTTRANSPARENT;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: return SendMessageW(GetParent(window), message, w, l);
  }
  return DefWindowProcW(window, message, w, l);
}

SIZE MainWindow::OuterSize(int dpi) const {
  RECT rect{0, 0, ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi)};
  AdjustWindowRectForDpi(rect, kWindowStyle, kWindowExStyle, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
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
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  colours_ = DeriveWindowColours({GetRValue(face), GetGValue(face), GetBValue(face)});
  background_ = GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control, bool edit) {
  if (edit) {
    SetTextColor(dc, ColourRef(kBoxTextColour));
    SetBkColor(dc, ColourRef(kBoxColour));
    return reinterpret_cast<LRESULT>(box_background_);
  }
  const std::optional<Control> which = ControlOf(control);
  if (which == Control::超级链接框1) {
    SetTextColor(dc, ColourRef(link_hovered_ ? colours_.link_hover : colours_.link));
  } else if (which == Control::标签1 || which == Control::标签2) {
    SetTextColor(dc, ColourRef(colours_.label));
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(background_);
}

void MainWindow::OnCommand(Control control, int notification) {
  switch (control) {
    case Control::编辑框1:
    case Control::编辑框3:
      if (notification == EN_CHANGE && !silenced_[Index(control)]) RaiseTextChanged(control);
      break;
    case Control::编辑框2:
      if (notification == EN_CHANGE && !silenced_[Index(control)]) {
        results_changed_elsewhere_ = true;
      }
      break;
    case Control::选择框2:
      if (notification == BN_CLICKED) SettingsChanged();
      break;
    case Control::选择框1:
      if (notification == BN_CLICKED) ToggleAlwaysOnTop(*this);
      break;
    case Control::按钮1:
      if (notification == BN_CLICKED) CalculateAll();
      break;
    case Control::按钮2:
      if (notification == BN_CLICKED) CopyResults(*this);
      break;
    case Control::按钮3:
      if (notification == BN_CLICKED) ClearInput(*this);
      break;
    default: break;
  }
}

void MainWindow::RaiseTextChanged(Control box) {
  if (box == Control::编辑框1) InputChanged();
  if (box == Control::编辑框3) SettingsChanged();
}

bool MainWindow::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN || window_ == nullptr) return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  switch (message.wParam) {
    case VK_ESCAPE:
      // No control claims Esc, so it closes the window from anywhere in it.
      SendMessageW(window_, WM_CLOSE, 0, 0);
      return true;
    case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) < 0); return true;
  }
  return false;
}

void MainWindow::MoveFocus(bool backwards) {
  constexpr int kCount = static_cast<int>(std::size(kTabOrder));
  const HWND focus = GetFocus();
  int at = backwards ? 0 : kCount - 1;  // from outside the order: to its first or last control
  for (int i = 0; i < kCount; ++i) {
    if (ControlWindow(kTabOrder[i]) == focus) at = i;
  }
  for (int step = 1; step <= kCount; ++step) {
    const int next = ((at + (backwards ? -step : step)) % kCount + kCount) % kCount;
    const HWND control = ControlWindow(kTabOrder[next]);
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
    // Keyboard users see where the focus is from now on.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(control);
    // As in dialogs, a single-line box is entered with its text selected.
    if (kTabOrder[next] == Control::编辑框3) SendMessageW(control, EM_SETSEL, 0, -1);
    return;
  }
}

LRESULT CALLBACK MainWindow::BoxProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                          UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  switch (message) {
    case WM_KEYDOWN:
      // The key event, raised before the box handles the key, which then takes its course.
      if (const std::optional<Control> box = self->ControlOf(window)) {
        SelectAllOnCtrlA(*self, *box, static_cast<int>(w), CurrentModifiers());
      }
      break;
    case WM_CHAR:
      // No box takes a tab as a character, not even as Ctrl+I.
      if (w == L'\t') return 0;
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, BoxProcedure, id); break;
  }
  return DefSubclassProc(window, message, w, l);
}

LRESULT CALLBACK MainWindow::DecimalsProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                               UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  switch (message) {
    case WM_CHAR:
      // Refused quietly: no beep, and the box sees nothing.
      if (DecimalsBoxRefusesCharacter(static_cast<char16_t>(w))) return 0;
      break;
    case WM_KILLFOCUS: self->NormaliseDecimalsBox(); break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, DecimalsProcedure, id); break;
  }
  return DefSubclassProc(window, message, w, l);
}

LRESULT CALLBACK MainWindow::LinkProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                           UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  switch (message) {
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_HAND)); return TRUE;
    case WM_MOUSEMOVE:
      if (!self->link_hovered_) {
        self->link_hovered_ = true;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        InvalidateRect(window, nullptr, TRUE);
      }
      break;
    case WM_MOUSELEAVE:
      self->link_hovered_ = false;
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_LBUTTONDOWN: ShowAbout(*self); return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click has no command.
      return 0;
    case WM_NCDESTROY: RemoveWindowSubclass(window, LinkProcedure, id); break;
  }
  return DefSubclassProc(window, message, w, l);
}

void MainWindow::NormaliseDecimalsBox() {
  const Text text = GetBoxText(Control::编辑框3);
  const Text normalised = DecimalsBoxNormalise(text);
  if (normalised == text) return;
  const HWND box = ControlWindow(Control::编辑框3);
  DWORD start = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  SetBoxText(Control::编辑框3, normalised);
  SendMessageW(box, EM_SETSEL, start, static_cast<LPARAM>(start));
}

Settings MainWindow::ReadSettings() {
  return {IsChecked(Control::选择框2), GetBoxText(Control::编辑框3)};
}

void MainWindow::InputChanged() {
  ++recalculations_;
  // The session may still hold settings from before a full recalculation of an empty input,
  // which reads none.
  if (const Settings settings = ReadSettings(); !(settings == session_.settings())) {
    ApplyResultsEdit(incremental_.SettingsChanged(settings));
  }
  ApplyResultsEdit(incremental_.InputChanged(WindowText(ControlWindow(Control::编辑框1))));
}

void MainWindow::SettingsChanged() {
  ++recalculations_;
  ApplyResultsEdit(incremental_.SettingsChanged(ReadSettings()));
}

void MainWindow::CalculateAll() {
  ++recalculations_;
  orlinde::CalculateAll(*this, session_);
  incremental_.Resynchronise(WindowText(ControlWindow(Control::编辑框1)));
}

void MainWindow::ApplyResultsEdit(const BoxEdit& edit) {
  if (results_changed_elsewhere_) {
    RewriteResults();
    return;
  }
  const HWND results = ControlWindow(Control::编辑框2);
  bool in_step = true;
  {
    const Silence silence(silenced_, Index(Control::编辑框2));
    const auto length = static_cast<std::size_t>(GetWindowTextLengthW(results));
    if (!edit.Empty()) ReplaceInEdit(results, edit.from, edit.to, edit.text, false);
    // A box that does not hold what the edits make of it (it changed a character it was given)
    // is written whole.
    in_step =
        static_cast<std::size_t>(GetWindowTextLengthW(results)) == incremental_.ResultsLength();
    if (in_step && !edit.Empty() && edit.to == length) {
      // The edit ran to the end, and left the caret there; each move of it costs a walk over the
      // box's lines, in Wine's edit control at least.
      SendMessageW(results, EM_SCROLLCARET, 0, 0);
    } else if (in_step) {
      PutCaretAtEnd(results);
    }
  }
  if (!in_step) RewriteResults();
}

void MainWindow::RewriteResults() {
  const HWND results = ControlWindow(Control::编辑框2);
  const Silence silence(silenced_, Index(Control::编辑框2));
  ReplaceInEdit(results, 0, static_cast<std::size_t>(GetWindowTextLengthW(results)),
                incremental_.ResultsText(), false);
  PutCaretAtEnd(results);
  results_changed_elsewhere_ = false;
}

HWND MainWindow::EditWindow(Control box) const {
  if (box != Control::编辑框1 && box != Control::编辑框2 && box != Control::编辑框3) return nullptr;
  return ControlWindow(box);
}

Text MainWindow::GetBoxText(Control box) {
  const HWND edit = EditWindow(box);
  return edit == nullptr ? Text() : Utf16ToText(WindowText(edit));
}

void MainWindow::SetBoxText(Control box, const Text& text) {
  const HWND edit = EditWindow(box);
  if (edit == nullptr) return;
  {
    const Silence silence(silenced_, Index(box));
    // Only the stretch that differs is replaced, as one edit that Ctrl+Z takes back: the about
    // text goes in front of the input, and CE takes it all. The box keeps a single undo, which
    // it would join to the one before when they touch (an undo that put text back at the same
    // place), so the old one is dropped first and this edit is undone on its own.
    const BoxEdit change = DifferingStretch(WindowText(edit), TextToUtf16(text));
    if (!change.Empty()) {
      SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
      ReplaceInEdit(edit, change.from, change.to, change.text, true);
    }
  }
  if (box == Control::编辑框2) results_changed_elsewhere_ = true;
  RaiseTextChanged(box);
}

void MainWindow::ReplaceBoxText(Control box, Text text) {
  const HWND edit = EditWindow(box);
  if (edit == nullptr) return;
  {
    const Silence silence(silenced_, Index(box));
    const BoxEdit change = DifferingStretch(WindowText(edit), TextToUtf16(text));
    if (!change.Empty()) ReplaceInEdit(edit, change.from, change.to, change.text, false);
    PutCaretAtEnd(edit);
  }
  if (box == Control::编辑框2) results_changed_elsewhere_ = false;
  RaiseTextChanged(box);
}

bool MainWindow::IsChecked(Control box) {
  if (box != Control::选择框1 && box != Control::选择框2) return false;
  return SendMessageW(ControlWindow(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetBoxSelection(Control box, int start, int length) {
  const HWND edit = EditWindow(box);
  if (edit == nullptr) return;
  const std::u16string text = WindowText(edit);
  const long long end = static_cast<long long>(start) + std::max(length, 0);
  const std::size_t from = BoxIndexOfTextOffset(text, start);
  const std::size_t to = BoxIndexOfTextOffset(text, end);
  SendMessageW(edit, EM_SETSEL, from, static_cast<LPARAM>(to));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void MainWindow::SetAlwaysOnTop(bool on_top) {
  SetWindowPos(window_, on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

namespace {

HGLOBAL CopyToGlobal(const void* data, std::size_t size) {
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

bool MainWindow::SetClipboardText(const Text& text) {
  // The text goes as Unicode text, which every program reads right whatever the system's code
  // page, and as the code page 936 bytes that programs asking for plain text have always had,
  // marked as Simplified Chinese so that Windows converts them rightly where it has to.
  const std::u16string unicode = TextToUtf16(text);
  const LCID locale = MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);
  const HGLOBAL wide = CopyToGlobal(unicode.c_str(), (unicode.size() + 1) * sizeof(char16_t));
  const HGLOBAL bytes = CopyToGlobal(text.c_str(), text.size() + 1);
  const HGLOBAL language = CopyToGlobal(&locale, sizeof(locale));
  // The window owns what it places; a clipboard opened without an owner cannot take data.
  if (!OpenClipboard(window_)) {
    for (HGLOBAL memory : {wide, bytes, language}) {
      if (memory != nullptr) GlobalFree(memory);
    }
    return false;
  }
  EmptyClipboard();
  bool placed = false;
  if (wide != nullptr && bytes != nullptr && language != nullptr) {
    placed = SetClipboardData(CF_UNICODETEXT, wide) != nullptr;
    placed = SetClipboardData(CF_TEXT, bytes) != nullptr && placed;
    placed = SetClipboardData(CF_LOCALE, language) != nullptr && placed;
  } else {
    // Without the copies the clipboard is left empty.
    for (HGLOBAL memory : {wide, bytes, language}) {
      if (memory != nullptr) GlobalFree(memory);
    }
  }
  CloseClipboard();
  return placed;
}

}  // namespace orlinde
