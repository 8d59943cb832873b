#include "gui/win32/controls.h"

#include <commctrl.h>
#include <imm.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/common/control_table.h"
#include "gui/win32/dpi.h"
#include "gui/win32/fonts.h"
#include "gui/win32/main_window.h"
#include "gui/win32/resource_ids.h"
#include "gui/win32/text_box.h"
#include "text/codec.h"

namespace orlinde {

namespace {

constexpr int kFirstControlId = 100;
constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kAccessibleSubclassId = 2;

struct WindowKind {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
};

// The Windows control, style and frame of each kind of control.
WindowKind WindowKindOf(ControlKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  // Labels are vertically centred single lines; "&" is shown as itself.
  constexpr DWORD kLabel = kChild | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
  switch (kind) {
    case ControlKind::kButton:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::kCheckBox:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER, 0};
    // SS_NOTIFY makes the link take the mouse itself instead of letting it through.
    case ControlKind::kLink: return {L"STATIC", kLabel | SS_NOTIFY, 0};
    case ControlKind::kLabel: return {L"STATIC", kLabel, 0};
    // The status line ends in "…" where it does not fit rather than cutting a figure off.
    case ControlKind::kStatus: return {L"STATIC", kLabel | SS_NOTIFY | SS_ENDELLIPSIS, 0};
    case ControlKind::kPicture: return {L"STATIC", kChild | SS_ICON | SS_CENTERIMAGE, 0};
    case ControlKind::kPanel: return {kPanelClass, kChild | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case ControlKind::kLineBox:
      return {L"EDIT", kChild | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
    // Lines wrap at the box's width; Enter breaks lines; the selection hides without the focus.
    // The boxes are Scintilla, which answers as an edit control (text_box.h) and whose cost is
    // the edit, however long the text.
    case ControlKind::kTextBox:
      return {kTextBoxClass,
              kChild | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                  ES_LEFT,
              WS_EX_CLIENTEDGE};
    case ControlKind::kHidden: break;
  }
  return {nullptr, 0, 0};
}

}  // namespace

WNDCLASSEXW PlainWindowClass(const wchar_t* name, HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpszClassName = name;
  type.hInstance = instance;
  type.lpfnWndProc = procedure;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  return type;
}

void MainWindow::CreateControls() {
  RegisterTextBoxClass(instance_);
  // The panel first, as the parent of three of the others.
  const auto create = [this](Control control, HWND parent) {
    const ControlRow& row = RowOf(control);
    const WindowKind kind = WindowKindOf(row.kind);
    const std::u16string caption = TextToUtf16(Utf8ToText(row.caption));
    const HWND window = CreateWindowExW(
        kind.ex_style, kind.window_class, reinterpret_cast<const wchar_t*>(caption.c_str()),
        kind.style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + Index(control))), instance_,
        nullptr);
    controls_[Index(control)] = window;
    return window;
  };
  panel_ = create(Control::图片框2, window_);
  for (const ControlRow& row : kControls) {
    // The engine has no window of its own.
    if (row.control == Control::图片框2 || row.kind == ControlKind::kHidden) continue;
    create(row.control, InPanel(row.control) ? panel_ : window_);
  }
  // The controls lie on top of each other in the list's order, so that the about link covers
  // the end of the heading; each parent's children are ordered on their own.
  for (const HWND parent : {window_, panel_}) {
    HWND above = HWND_TOP;
    for (const ControlRow& row : kControls) {
      const HWND control = ControlWindow(row.control);
      if (control == nullptr) continue;
      if (GetParent(control) != parent) continue;
      SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      above = control;
    }
  }

  // The decimals box holds as much as the system allows, not the 32K characters of an edit
  // control's default.
  SendMessageW(ControlWindow(Control::编辑框3), EM_SETLIMITTEXT, 0, 0);
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  // Screen readers learn every control's name and description from the control table; the big
  // boxes, which hear more messages than any other control, answer them in their one procedure.
  for (const HWND control : controls_) {
    if (control == nullptr || control == ControlWindow(Control::编辑框1) ||
        control == ControlWindow(Control::编辑框2)) {
      continue;
    }
    SetWindowSubclass(control, AccessibleProcedure, kAccessibleSubclassId, self);
  }
  for (const ControlRow& row : kControls) {
    if (row.kind == ControlKind::kButton || row.kind == ControlKind::kCheckBox) {
      SetWindowSubclass(ControlWindow(row.control), ButtonProcedure, kSubclassId, self);
    }
  }
  SetWindowSubclass(ControlWindow(Control::编辑框1), BoxProcedure, kSubclassId, self);
  SetWindowSubclass(ControlWindow(Control::编辑框2), BoxProcedure, kSubclassId, self);
  SetWindowSubclass(ControlWindow(Control::编辑框3), DecimalsProcedure, kSubclassId, self);
  SetWindowSubclass(ControlWindow(Control::超级链接框1), LinkProcedure, kSubclassId, self);
  // Whole numbers need no input method, and one would put its text in past the key filter.
  ImmAssociateContextEx(ControlWindow(Control::编辑框3), nullptr, 0);
  focus_ = ControlWindow(Control::编辑框1);
}

void MainWindow::ApplyDpi(int dpi) {
  dpi_ = dpi;
  const HFONT old_font = font_;
  const HFONT old_link_font = link_font_;
  font_ = CreateControlFont(ScaleToDpi(kFontPixels, dpi));
  link_font_ = CreateControlFont(ScaleToDpi(kLinkFontPixels, dpi));

  for (const ControlRow& row : kControls) {
    const HWND control = ControlWindow(row.control);
    if (control == nullptr) continue;
    const HFONT font = row.font_pixels == kLinkFontPixels ? link_font_ : font_;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  LayOutControls();
  if (tooltip_ != nullptr)
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  results_row_height_ = TextBoxRowHeight(ControlWindow(Control::编辑框2));
  if (old_font != nullptr) DeleteObject(old_font);
  if (old_link_font != nullptr) DeleteObject(old_link_font);

  // Pictures at the size of the DPI, from the sizes the resources hold, so they stay sharp.
  const auto load = [this](int id, int size) {
    return static_cast<HICON>(
        LoadImageW(instance_, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  };
  const HICON old_small = small_icon_;
  const HICON old_big = big_icon_;
  const HICON old_picture = decimals_picture_;
  small_icon_ = load(ORLINDE_IDI_ICON, SystemMetric(SM_CXSMICON, dpi, 16));
  big_icon_ = load(ORLINDE_IDI_ICON, SystemMetric(SM_CXICON, dpi, 32));
  decimals_picture_ = load(ORLINDE_IDI_DECIMALS, ScaleToDpi(16, dpi));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_));
  SendMessageW(ControlWindow(Control::图片框1), STM_SETIMAGE, IMAGE_ICON,
               reinterpret_cast<LPARAM>(decimals_picture_));
  for (HICON icon : {old_small, old_big, old_picture}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
}

void MainWindow::LayOutControls() {
  RECT client{};
  GetClientRect(window_, &client);
  // A minimised window has no client area to lay out.
  if (client.right <= 0 || client.bottom <= 0) return;
  // The window's own children move together, in one go; the three in the panel apart, since one
  // go holds the children of one parent only.
  for (const HWND parent : {window_, panel_}) {
    std::vector<std::pair<HWND, ControlPlace>> moves;
    for (const ControlRow& row : kControls) {
      const HWND control = ControlWindow(row.control);
      if (control == nullptr || GetParent(control) != parent) continue;
      moves.emplace_back(control, PlaceOf(row.control, client.right, client.bottom, dpi_));
    }
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    HDWP positions = BeginDeferWindowPos(static_cast<int>(moves.size()));
    for (const auto& [control, place] : moves) {
      if (positions == nullptr) break;
      positions = DeferWindowPos(positions, control, nullptr, place.left, place.top, place.width,
                                 place.height, kFlags);
    }
    // Where the system could not take them in one go, they move one at a time.
    if (positions == nullptr || !EndDeferWindowPos(positions)) {
      for (const auto& [control, place] : moves) {
        SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height, kFlags);
      }
    }
  }
  // A static control draws its text for its size only when it is painted again: the status
  // line's ellipsis follows its width.
  InvalidateRect(ControlWindow(Control::状态栏1), nullptr, TRUE);
}

std::optional<Control> MainWindow::ControlOf(HWND window) const {
  if (window == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (controls_[i] == window) return static_cast<Control>(i);
  }
  return std::nullopt;
}

void MainWindow::AddTooltip(Control control, const Text& text, bool balloon, bool centred) {
  if (tooltip_ == nullptr) {
    // One tooltip for the whole program, with no owner, shown also while the window is inactive,
    // with "&" shown as itself.
    tooltip_ = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | (balloon ? TTS_BALLOON : 0), CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, nullptr);
    if (tooltip_ == nullptr) return;
    // Far wider than any screen: the text breaks at its line breaks and nowhere else.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 32767);
    if (font_ != nullptr) SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  std::u16string tip = TextToUtf16(text);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (centred ? TTF_CENTERTIP : 0);
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(ControlWindow(control));
  tool.lpszText = reinterpret_cast<wchar_t*>(tip.data());
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace orlinde
