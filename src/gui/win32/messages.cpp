#include "gui/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <iterator>
#include <optional>

#include "gui/common/box_text.h"
#include "gui/common/commands.h"
#include "gui/common/control_table.h"
#include "gui/win32/accessible.h"
#include "gui/win32/dpi.h"
#include "gui/win32/text_box.h"

namespace orlinde {

namespace {

// Whether a message to a big box may have moved its selection or its caret: the keys, the
// mouse (and the timer by which it goes on selecting past the box's edge), the edits, and the
// messages that select. The box tells nobody of such moves itself.
bool MayMoveSelection(UINT message, WPARAM w) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_TIMER:
    case WM_CONTEXTMENU:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case WM_SETTEXT: return true;
    case WM_MOUSEMOVE: return (w & MK_LBUTTON) != 0;
  }
  return false;
}

// Whether a mouse message's point lies on the control.
bool Inside(HWND control, LPARAM l) {
  RECT rect{};
  GetClientRect(control, &rect);
  return PtInRect(&rect, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}) != FALSE;
}

ModifierState CurrentModifiers() {
  ModifierState state = 0;
  if (GetKeyState(VK_CONTROL) < 0) state |= kModifierCtrl;
  if (GetKeyState(VK_SHIFT) < 0) state |= kModifierShift;
  if (GetKeyState(VK_MENU) < 0) state |= kModifierAlt;
  return state;
}

}  // namespace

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
      UpdateStatus();
      return 0;

    case WM_CONTEXTMENU:
      // The status line's menu; a static control hands the request to its parent.
      if (reinterpret_cast<HWND>(w) == ControlWindow(Control::状态栏1)) {
        ShowStatusMenu(l);
        return 0;
      }
      break;

    case WM_COMMAND:
      if (l != 0) {
        if (const std::optional<Control> control = ControlOf(reinterpret_cast<HWND>(l))) {
          OnCommand(*control, HIWORD(w));
        }
      }
      return 0;

    case WM_NOTIFY: {
      // The big boxes tell each change of their text, with its place and size; while the program
      // itself changes a box, it knows what it did.
      const auto* header = reinterpret_cast<const NMHDR*>(l);
      const std::optional<Control> box =
          header != nullptr ? ControlOf(header->hwndFrom) : std::nullopt;
      if (box != Control::编辑框1 && box != Control::编辑框2) break;
      if (!silenced_[Index(*box)]) {
        if (const std::optional<TextBoxChange> change = ChangeOfNotification(*header)) {
          TextBoxChanged(*box, change->figures);
        }
      }
      return 0;
    }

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

    case WM_GETMINMAXINFO: {
      // The designed size is the least, at the DPI the window is laid out for.
      const SIZE least = OuterSize(dpi_);
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      limits->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_SIZE:
      if (w != SIZE_MINIMIZED) {
        LayOutControls();
        // The boxes wrap their lines at their new width.
        FollowInputLine();
        StateChanged();
      }
      return 0;

    case WM_GETDPISCALEDSIZE: {
      *reinterpret_cast<SIZE*>(l) = ScaledOuterSize(static_cast<int>(w));
      return TRUE;
    }
    case WM_DPICHANGED: {
      // The suggested rectangle has the size asked for above, on the new monitor.
      ApplyDpi(HIWORD(w));
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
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

    case WM_TIMER:
      if (w == kContinueInputTimer) {
        ContinueInputEdit();
        return 0;
      }
      if (w == kSaveStateTimer) {
        SaveState(false);
        return 0;
      }
      break;
    case kStateFailureMessage: ShowStateFailure(); return 0;

    // Esc, Alt+F4 and the close button all come here: what the window holds is written before it
    // goes, as it is when the session ends.
    case WM_CLOSE:
      SaveState(true);
      DestroyWindow(window_);
      return 0;
    case WM_QUERYENDSESSION: SaveState(true); return TRUE;
    case WM_ENDSESSION:
      if (w) SaveState(true);
      return 0;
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

void MainWindow::OnCommand(Control control, int notification) {
  switch (control) {
    case Control::编辑框3:
      if (notification == EN_CHANGE && !silenced_[Index(control)]) RaiseTextChanged(control);
      break;
    case Control::选择框2:
      if (notification == BN_CLICKED) SettingsChanged();
      break;
    case Control::选择框1:
      if (notification == BN_CLICKED) {
        ToggleAlwaysOnTop(*this);
        StateChanged();
      }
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
    case WM_GETOBJECT:
      if (const std::optional<Control> box = self->ControlOf(window)) {
        if (const LRESULT answer = AnswerGetObject(window, *box, w, l)) return answer;
      }
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, BoxProcedure, id); break;
  }
  const bool input = window == self->ControlWindow(Control::编辑框1);
  if (message == WM_PAINT && w == 0 && !input && self->mark_) {
    // The mark goes over what the box paints, where it painted.
    const HRGN painted = CreateRectRgn(0, 0, 0, 0);
    const int region = GetUpdateRgn(window, painted, FALSE);
    const LRESULT result = DefSubclassProc(window, message, w, l);
    if (region != NULLREGION && region != ERROR) self->PaintMark(painted);
    DeleteObject(painted);
    return result;
  }
  const LRESULT result = DefSubclassProc(window, message, w, l);
  if (MayMoveSelection(message, w)) {
    self->SelectionMayHaveChanged(input ? Control::编辑框1 : Control::编辑框2);
  }
  return result;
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

LRESULT CALLBACK MainWindow::ButtonProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                             UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  // The mouse presses and clicks a button or a check box as the system's own handling does,
  // except that it leaves the focus where it was: what is typed next goes to the box the user
  // typed in, which does not lose the focus even for a moment (the decimals box writes its text
  // anew when it does). Tab still gives them the focus, and Space and Enter work there.
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(window);
      self->pressed_ = window;
      SendMessageW(window, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (self->pressed_ != window) break;
      // Pushed while the pointer is on it, as a button held down looks.
      SendMessageW(window, BM_SETSTATE, Inside(window, l), 0);
      return 0;
    case WM_LBUTTONUP:
      if (self->pressed_ != window) break;
      self->pressed_ = nullptr;
      ReleaseCapture();
      SendMessageW(window, BM_SETSTATE, FALSE, 0);
      if (Inside(window, l)) {
        if ((GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
          const bool checked = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
          SendMessageW(window, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
        }
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse away: the press ends without a click.
      if (self->pressed_ == window) {
        self->pressed_ = nullptr;
        SendMessageW(window, BM_SETSTATE, FALSE, 0);
      }
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, ButtonProcedure, id); break;
  }
  return DefSubclassProc(window, message, w, l);
}

LRESULT CALLBACK MainWindow::AccessibleProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                                 UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  switch (message) {
    case WM_GETOBJECT:
      if (const std::optional<Control> control = self->ControlOf(window)) {
        if (const LRESULT answer = AnswerGetObject(window, *control, w, l)) return answer;
      }
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, AccessibleProcedure, id); break;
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

}  // namespace orlinde
