#include "gui/win32/text_box.h"

// After windows.h, which text_box.h brings.
#include <Scintilla.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "gui/win32/dpi.h"

namespace orlinde {

namespace {

// Scintilla's own window procedure, which the boxes' class passes on to, and the place among the
// window's extra bytes, after Scintilla's, where each box keeps its TextBox.
WNDPROC scintilla_procedure = nullptr;
int box_slot = 0;
constexpr LRESULT kLimit = 0x7FFFFFFE;

// What a box keeps besides Scintilla's own state: the direct line to its editor, which skips
// the message queue and the window's subclasses, the font it was given, and the colours it paints.
struct TextBox {
  SciFnDirect call = nullptr;
  sptr_t editor = 0;
  HFONT font = nullptr;
  COLORREF text = CLR_INVALID;
  COLORREF base = CLR_INVALID;

  LRESULT operator()(unsigned message, uptr_t w = 0, sptr_t l = 0) const {
    return call(editor, message, w, l);
  }
};

TextBox* BoxOf(HWND box) {
  return box_slot > 0 ? reinterpret_cast<TextBox*>(GetWindowLongPtrW(box, box_slot)) : nullptr;
}

// Byte positions of the UTF-8 text Scintilla holds, and the UTF-16 positions the edit control's
// messages speak of. The box keeps an index of each line's UTF-16 start, so both ways cost a
// search among the lines and a walk along one. The walk is the system's conversion rather than
// Scintilla's own counting, which takes a noncharacter such as U+FDD0 for three.
std::string_view LineBytes(const TextBox& box, LRESULT start, LRESULT end) {
  if (end <= start) return {};
  const auto* bytes = reinterpret_cast<const char*>(
      box(SCI_GETRANGEPOINTER, static_cast<uptr_t>(start), end - start));
  return bytes != nullptr ? std::string_view(bytes, static_cast<std::size_t>(end - start))
                          : std::string_view();
}

std::size_t Utf16Count(std::string_view bytes) {
  if (bytes.empty()) return 0;
  return static_cast<std::size_t>(std::max(
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0),
      0));
}

std::size_t Utf16Of(const TextBox& box, LRESULT position) {
  const LRESULT line = box(SCI_LINEFROMPOSITION, static_cast<uptr_t>(position));
  const LRESULT start = box(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
  return static_cast<std::size_t>(box(SCI_INDEXPOSITIONFROMLINE, static_cast<uptr_t>(line),
                                      SC_LINECHARACTERINDEX_UTF16)) +
         Utf16Count(LineBytes(box, start, position));
}

std::size_t Utf16Length(const TextBox& box) { return Utf16Of(box, box(SCI_GETLENGTH)); }

// The bytes that hold the first `units` UTF-16 units of `bytes`; a unit inside a character (the
// second of a surrogate pair) is taken as the character's start.
std::size_t BytesOfUnits(std::string_view bytes, std::size_t units) {
  std::size_t at = 0;
  while (at < bytes.size() && units > 0) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t taken = size == 4 ? 2 : 1;
    if (taken > units) break;
    units -= taken;
    at = std::min(at + size, bytes.size());
  }
  return at;
}

// A position between the two characters of a line break is taken as the one after the break:
// an edit there would leave a lone "\r" and a lone "\n", two line breaks of Scintilla's.
LRESULT PositionOf(const TextBox& box, std::size_t utf16) {
  if (utf16 >= Utf16Length(box)) return box(SCI_GETLENGTH);
  const LRESULT line = box(SCI_LINEFROMINDEXPOSITION, utf16, SC_LINECHARACTERINDEX_UTF16);
  const LRESULT start = box(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
  const LRESULT end = box(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line + 1));
  const auto start16 = static_cast<std::size_t>(
      box(SCI_INDEXPOSITIONFROMLINE, static_cast<uptr_t>(line), SC_LINECHARACTERINDEX_UTF16));
  const LRESULT position =
      start + static_cast<LRESULT>(BytesOfUnits(LineBytes(box, start, end), utf16 - start16));
  if (position > 0 && box(SCI_GETCHARAT, static_cast<uptr_t>(position)) == '\n' &&
      box(SCI_GETCHARAT, static_cast<uptr_t>(position - 1)) == '\r') {
    return position + 1;
  }
  return position;
}

// Text given to the box breaks lines with "\r\n" only, as a paste does: Scintilla would break
// lines at a lone "\r" or "\n" too, where the calculation sees none.
std::wstring WithLineBreaks(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      result += L"\r\n";
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

// Scintilla wraps the lines out of view a few at a time when idle; rows are counted once the
// lines up to the one asked about are wrapped.
void WrapThrough(const TextBox& box, LRESULT line) {
  box(SCI_ENSUREVISIBLE, static_cast<uptr_t>(line));
}

// The row the box shows a position on, counting the rows a wrapped line takes.
int RowOf(const TextBox& box, LRESULT position) {
  const LRESULT line = box(SCI_LINEFROMPOSITION, static_cast<uptr_t>(position));
  WrapThrough(box, line);
  LRESULT row = box(SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(line));
  if (box(SCI_WRAPCOUNT, static_cast<uptr_t>(line)) > 1) {
    const LRESULT height = std::max<LRESULT>(box(SCI_TEXTHEIGHT, static_cast<uptr_t>(line)), 1);
    const LRESULT start = box(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
    row +=
        (box(SCI_POINTYFROMPOSITION, 0, position) - box(SCI_POINTYFROMPOSITION, 0, start)) / height;
  }
  return static_cast<int>(row);
}

int RowCount(const TextBox& box) {
  const LRESULT last = box(SCI_GETLINECOUNT) - 1;
  WrapThrough(box, last);
  return static_cast<int>(box(SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(last)) +
                          std::max<LRESULT>(box(SCI_WRAPCOUNT, static_cast<uptr_t>(last)), 1));
}

std::string Utf8(std::wstring_view text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::u16string Utf16(std::string_view bytes) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string text(static_cast<std::size_t>(std::max(size, 0)), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(text.data()), size);
  return text;
}

// The edit control's EM_SETSEL: -1 as the start takes the selection away, leaving the caret; an
// end past the text (-1 among them) is the text's end. The caret goes to the end given, and the
// box does not scroll to it.
void SetSelection(const TextBox& box, WPARAM w, LPARAM l) {
  LRESULT anchor = 0;
  LRESULT caret = 0;
  if (static_cast<int>(w) == -1) {
    anchor = caret = box(SCI_GETCURRENTPOS);
  } else {
    const auto clamp = [](long long value) {
      return static_cast<std::size_t>(value < 0 ? kLimit : value);
    };
    anchor = PositionOf(box, clamp(static_cast<int>(w)));
    caret = PositionOf(box, clamp(static_cast<int>(l)));
  }
  box(SCI_SETCURRENTPOS, static_cast<uptr_t>(caret));
  box(SCI_SETANCHOR, static_cast<uptr_t>(anchor));
  box(SCI_CHOOSECARETX);
}

// The edit control's EM_REPLACESEL: a replacement that cannot be undone also forgets the undo
// that came before it.
void ReplaceSelection(const TextBox& box, bool undoable, const wchar_t* text) {
  const std::string bytes =
      Utf8(WithLineBreaks(text != nullptr ? std::wstring_view(text) : std::wstring_view()));
  if (!undoable) box(SCI_SETUNDOCOLLECTION, 0);
  box(SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(bytes.c_str()));
  if (!undoable) {
    box(SCI_SETUNDOCOLLECTION, 1);
    box(SCI_EMPTYUNDOBUFFER);
  }
}

void ApplyFont(HWND window, TextBox& box, HFONT font) {
  box.font = font;
  LOGFONTW description{};
  if (font == nullptr || GetObjectW(font, sizeof(description), &description) == 0) return;
  const std::string face = Utf8(description.lfFaceName);
  // Scintilla takes points and scales them by the window's DPI, as the font was made for it.
  const int dpi = std::max(WindowDpi(window), 1);
  const int pixels = std::abs(static_cast<int>(description.lfHeight));
  box(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<sptr_t>(face.c_str()));
  box(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, MulDiv(pixels, 72 * SC_FONT_SIZE_MULTIPLIER, dpi));
  box(SCI_STYLESETWEIGHT, STYLE_DEFAULT, description.lfWeight > 0 ? description.lfWeight : 400);
  box(SCI_STYLESETITALIC, STYLE_DEFAULT, description.lfItalic ? 1 : 0);
  box(SCI_STYLECLEARALL);
}

sptr_t Opaque(COLORREF colour) { return static_cast<sptr_t>(colour | 0xFF000000u); }

// The colours the parent gives its edit controls, asked for as an edit control asks before it
// paints, and the system's colours of a selection and of a caret.
void ApplyColours(HWND window, TextBox& box) {
  const HWND parent = GetParent(window);
  const HDC dc = GetDC(window);
  if (parent == nullptr || dc == nullptr) return;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  const COLORREF text = GetTextColor(dc);
  COLORREF base = GetBkColor(dc);
  LOGBRUSH described{};
  if (brush != nullptr && GetObjectW(brush, sizeof(described), &described) != 0 &&
      described.lbStyle == BS_SOLID) {
    base = described.lbColor;
  }
  ReleaseDC(window, dc);
  if (text == box.text && base == box.base) return;
  box.text = text;
  box.base = base;
  box(SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<sptr_t>(text));
  box(SCI_STYLESETBACK, STYLE_DEFAULT, static_cast<sptr_t>(base));
  box(SCI_STYLECLEARALL);
  box(SCI_SETELEMENTCOLOUR, SC_ELEMENT_CARET, Opaque(text));
  box(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_BACK, Opaque(GetSysColor(COLOR_HIGHLIGHT)));
  box(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_TEXT, Opaque(GetSysColor(COLOR_HIGHLIGHTTEXT)));
}

// The edit control's context menu is the system's, in its language: user32 keeps it as a
// resource, whose commands are the messages they send.
HMENU LoadEditMenu() {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  HMENU menu = user32 != nullptr ? LoadMenuW(user32, L"EDITMENU") : nullptr;
  if (menu == nullptr && user32 != nullptr) menu = LoadMenuW(user32, MAKEINTRESOURCEW(1));
  if (menu != nullptr) {
    const HMENU popup = GetSubMenu(menu, 0);
    if (popup != nullptr) {
      RemoveMenu(menu, 0, MF_BYPOSITION);
      DestroyMenu(menu);
      return popup;
    }
    DestroyMenu(menu);
  }
  // Where the system has none, the same commands with their usual captions.
  menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, WM_UNDO, L"&Undo");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, WM_CUT, L"Cu&t");
  AppendMenuW(menu, MF_STRING, WM_COPY, L"&Copy");
  AppendMenuW(menu, MF_STRING, WM_PASTE, L"&Paste");
  AppendMenuW(menu, MF_STRING, WM_CLEAR, L"&Delete");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, EM_SETSEL, L"Select &All");
  return menu;
}

// Keeps the commands the box has, enabled as the edit control enables them, and drops the rest
// (reading order, control characters and input method commands) with the separators they leave.
void PrepareMenu(HMENU menu, const TextBox& box) {
  const bool selected = box(SCI_GETSELECTIONEMPTY) == 0;
  const bool writable = box(SCI_GETREADONLY) == 0;
  const LRESULT length = box(SCI_GETLENGTH);
  const bool all = box(SCI_GETSELECTIONSTART) == 0 && box(SCI_GETSELECTIONEND) == length;
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    bool enabled = false;
    switch (id) {
      case WM_UNDO:
      case EM_UNDO: enabled = writable && box(SCI_CANUNDO) != 0; break;
      case WM_CUT:
      case WM_CLEAR: enabled = writable && selected; break;
      case WM_COPY: enabled = selected; break;
      case WM_PASTE:
        enabled = writable && (IsClipboardFormatAvailable(CF_UNICODETEXT) ||
                               IsClipboardFormatAvailable(CF_TEXT));
        break;
      case EM_SETSEL: enabled = length > 0 && !all; break;
      case 0: continue;  // separators are tidied below
      default: DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION); continue;
    }
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  bool after_separator = true;
  for (int i = 0; i < GetMenuItemCount(menu);) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
    const bool separator = (item.fType & MFT_SEPARATOR) != 0;
    if (separator && (after_separator || i == GetMenuItemCount(menu) - 1)) {
      DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
      continue;
    }
    after_separator = separator;
    ++i;
  }
}

void ShowContextMenu(HWND window, const TextBox& box, LPARAM where) {
  POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (where == -1) {
    // From the keyboard: at the caret.
    const LRESULT caret = box(SCI_GETCURRENTPOS);
    point = {static_cast<LONG>(box(SCI_POINTXFROMPOSITION, 0, caret)),
             static_cast<LONG>(box(SCI_POINTYFROMPOSITION, 0, caret))};
    ClientToScreen(window, &point);
  }
  if (GetFocus() != window) SetFocus(window);
  const HMENU menu = LoadEditMenu();
  if (menu == nullptr) return;
  PrepareMenu(menu, box);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x,
                     point.y, 0, window, nullptr));
  DestroyMenu(menu);
  // Sent to the box itself, so that whoever follows its messages sees the command.
  switch (command) {
    case WM_UNDO:
    case EM_UNDO: SendMessageW(window, WM_UNDO, 0, 0); break;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR: SendMessageW(window, command, 0, 0); break;
    case EM_SETSEL: SendMessageW(window, EM_SETSEL, 0, -1); break;
    default: break;
  }
}

// The edit control takes Enter, Backspace and the Ctrl keys of the clipboard, undo and select all
// as the characters they type, and so does the box: a program that sends it those characters gets
// the same edits, and the keys themselves come to the same. Other control characters do nothing.
void ControlCharacter(HWND window, const TextBox& box, wchar_t character) {
  switch (character) {
    case L'\r':
    case L'\n': box(SCI_NEWLINE); break;
    case L'\b': box(SCI_DELETEBACK); break;
    case 0x01:  // Ctrl+A alone; Ctrl+Shift+A types the same character
      if (GetKeyState(VK_SHIFT) >= 0) SetSelection(box, 0, -1);
      break;
    case 0x03:
      box(SCI_COPY);
      break;  // Ctrl+C
    // Through the window's messages, so that whoever follows them sees the clipboard's edits.
    case 0x16: SendMessageW(window, WM_PASTE, 0, 0); break;  // Ctrl+V
    case 0x18:
      SendMessageW(window, WM_CUT, 0, 0);
      break;  // Ctrl+X
    // Ctrl+Z undoes; with Shift it redoes what was undone.
    case 0x1A: box(GetKeyState(VK_SHIFT) < 0 ? SCI_REDO : SCI_UNDO); break;
    default: break;
  }
}

// The vertical scroll bar stays, disabled while all the text fits, as an edit control's does;
// Scintilla would take it away then.
void KeepScrollBar(HWND window) {
  if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL) != 0) return;
  ShowScrollBar(window, SB_VERT, TRUE);
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE;
  GetScrollInfo(window, SB_VERT, &bar);
  bar.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(window, SB_VERT, &bar, TRUE);
}

void SetUp(HWND window);

LRESULT PassOn(HWND window, UINT message, WPARAM w, LPARAM l) {
  return CallWindowProcW(scintilla_procedure, window, message, w, l);
}

// The boxes' class is Scintilla's with this procedure in front, which answers the edit control's
// messages and passes the rest on.
LRESULT CALLBACK TextBoxProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  TextBox* const state = BoxOf(window);
  if (state == nullptr) {
    const LRESULT result = PassOn(window, message, w, l);
    if (message == WM_CREATE && result == 0) SetUp(window);
    return result;
  }
  TextBox& box = *state;
  switch (message) {
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Utf16Length(box));
    case WM_GETTEXT: {
      // Converted as the box's positions count, up to the room the buffer has.
      auto* buffer = reinterpret_cast<wchar_t*>(l);
      if (buffer == nullptr || w == 0) return 0;
      const std::u16string text = Utf16(LineBytes(box, 0, box(SCI_GETLENGTH)));
      const std::size_t count = std::min<std::size_t>(text.size(), w - 1);
      std::copy_n(text.data(), count, reinterpret_cast<char16_t*>(buffer));
      buffer[count] = L'\0';
      return static_cast<LRESULT>(count);
    }
    case WM_SETTEXT: {
      // Text set by program cannot be undone, as in an edit control.
      const auto* text = reinterpret_cast<const wchar_t*>(l);
      const std::string bytes =
          Utf8(WithLineBreaks(text != nullptr ? std::wstring_view(text) : std::wstring_view()));
      box(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(bytes.c_str()));
      box(SCI_EMPTYUNDOBUFFER);
      return TRUE;
    }
    case EM_GETSEL: {
      const std::size_t start = Utf16Of(box, box(SCI_GETSELECTIONSTART));
      const std::size_t end = Utf16Of(box, box(SCI_GETSELECTIONEND));
      if (w != 0) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(start);
      if (l != 0) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(end);
      return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: SetSelection(box, w, l); return 0;
    case EM_REPLACESEL:
      ReplaceSelection(box, w != 0, reinterpret_cast<const wchar_t*>(l));
      return 0;
    case EM_UNDO: box(SCI_UNDO); return TRUE;
    case EM_LINEFROMCHAR: {
      const LRESULT position = static_cast<int>(w) < 0
                                   ? box(SCI_GETSELECTIONSTART)
                                   : PositionOf(box, static_cast<std::size_t>(w));
      return RowOf(box, position);
    }
    case EM_LINEINDEX: {
      const int row =
          static_cast<int>(w) < 0 ? RowOf(box, box(SCI_GETCURRENTPOS)) : static_cast<int>(w);
      if (row >= RowCount(box)) return -1;
      const LRESULT line = box(SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(row));
      LRESULT position = box(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
      if (const LRESULT below = row - box(SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(line))) {
        // A later row of a wrapped line: the position at its start, found by its height.
        const LRESULT y = box(SCI_POINTYFROMPOSITION, 0, position) +
                          below * box(SCI_TEXTHEIGHT, static_cast<uptr_t>(line));
        position = box(SCI_POSITIONFROMPOINT, 0, y);
      }
      return static_cast<LRESULT>(Utf16Of(box, position));
    }
    case EM_GETLINECOUNT: return RowCount(box);
    case EM_POSFROMCHAR: {
      if (w > Utf16Length(box)) return -1;
      const LRESULT position = PositionOf(box, static_cast<std::size_t>(w));
      const auto x = static_cast<WORD>(box(SCI_POINTXFROMPOSITION, 0, position));
      const auto y = static_cast<WORD>(box(SCI_POINTYFROMPOSITION, 0, position));
      return MAKELRESULT(x, y);
    }
    case EM_GETRECT: {
      auto* rect = reinterpret_cast<RECT*>(l);
      if (rect == nullptr) return 0;
      GetClientRect(window, rect);
      LRESULT margins = box(SCI_GETMARGINLEFT);
      for (int margin = 0; margin < box(SCI_GETMARGINS); ++margin) {
        margins += box(SCI_GETMARGINWIDTHN, static_cast<uptr_t>(margin));
      }
      rect->left += static_cast<LONG>(margins);
      rect->right -= static_cast<LONG>(box(SCI_GETMARGINRIGHT));
      return 0;
    }
    case EM_SETLIMITTEXT: return 0;
    case EM_GETLIMITTEXT: return kLimit;
    case WM_SETFONT:
      ApplyFont(window, box, reinterpret_cast<HFONT>(w));
      if (LOWORD(l)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(box.font);
    case WM_CONTEXTMENU: ShowContextMenu(window, box, l); return 0;
    case WM_RBUTTONDOWN:
      // The right button leaves the selection as it is, for the menu to act on.
      if (GetFocus() != window) SetFocus(window);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // As an edit control does, the box shows its selection only while it has the focus.
      const LRESULT result = PassOn(window, message, w, l);
      box(SCI_HIDESELECTION, message == WM_KILLFOCUS ? 1 : 0);
      return result;
    }
    case WM_CHAR:
      if (w < 0x20 || w == 0x7F) {
        ControlCharacter(window, box, static_cast<wchar_t>(w));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      // Ctrl with the wheel scrolls as the wheel alone does, rather than zooming the text.
      w &= ~static_cast<WPARAM>(MK_CONTROL);
      break;
    case WM_PAINT:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // The parent's colours may have changed with the system's; asking costs little.
      ApplyColours(window, box);
      break;
    case WM_NCDESTROY: {
      const LRESULT result = PassOn(window, message, w, l);
      SetWindowLongPtrW(window, box_slot, 0);
      delete &box;
      return result;
    }
  }
  const LRESULT result = PassOn(window, message, w, l);
  KeepScrollBar(window);
  return result;
}

void SetUp(HWND window) {
  auto* box = new TextBox;
  box->call = reinterpret_cast<SciFnDirect>(PassOn(window, SCI_GETDIRECTFUNCTION, 0, 0));
  box->editor = static_cast<sptr_t>(PassOn(window, SCI_GETDIRECTPOINTER, 0, 0));
  SetWindowLongPtrW(window, box_slot, reinterpret_cast<LONG_PTR>(box));
  const TextBox& b = *box;
  b(SCI_SETCODEPAGE, SC_CP_UTF8);
  b(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
  b(SCI_SETEOLMODE, SC_EOL_CRLF);
  // Lines wrap at the box's width, between words where they can, and no margin shows numbers.
  b(SCI_SETWRAPMODE, SC_WRAP_WORD);
  b(SCI_SETHSCROLLBAR, 0);
  b(SCI_SETMARGINWIDTHN, 1, 0);
  b(SCI_SETMARGINLEFT, 0, 1);
  b(SCI_SETMARGINRIGHT, 0, 1);
  // The parent hears of each change of the text with its place and its text, once, after it.
  b(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
  b(SCI_SETCOMMANDEVENTS, 0);
  b(SCI_USEPOPUP, SC_POPUP_NEVER);
  // A single stream selection, as in an edit control: no rectangles, no extra carets.
  b(SCI_SETMULTIPLESELECTION, 0);
  b(SCI_SETADDITIONALSELECTIONTYPING, 0);
  b(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
  b(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_SUPER);
  // The keys that type control characters come to the box as those characters (see
  // ControlCharacter); Scintilla's own commands for lines, case and transposition, rectangles,
  // overtype and zoom are taken away, so that the keys do here what they do in an edit control.
  const auto clear = [&b](int key, int modifiers) {
    b(SCI_CLEARCMDKEY, static_cast<uptr_t>(key + (modifiers << 16)));
  };
  for (const int key : {SCK_RETURN, SCK_BACK}) {
    clear(key, 0);
    clear(key, SCMOD_SHIFT);
  }
  for (const int key : {int{'A'}, int{'C'}, int{'D'}, int{'L'}, int{'T'}, int{'U'}, int{'V'},
                        int{'X'}, int{'Z'}, SCK_ADD, SCK_SUBTRACT, SCK_DIVIDE}) {
    clear(key, SCMOD_CTRL);
  }
  for (const int key : {'L', 'T', 'U', 'Z'}) clear(key, SCMOD_CTRL | SCMOD_SHIFT);
  for (const int key :
       {SCK_UP, SCK_DOWN, SCK_LEFT, SCK_RIGHT, SCK_HOME, SCK_END, SCK_PRIOR, SCK_NEXT}) {
    clear(key, SCMOD_ALT | SCMOD_SHIFT);
  }
  clear(SCK_INSERT, 0);
  b(SCI_SETCARETWIDTH, 1);
  b(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
  ApplyColours(window, *box);
  KeepScrollBar(window);
}

}  // namespace

bool RegisterTextBoxClass(HINSTANCE instance) {
  static const bool registered = [instance] {
    if (!Scintilla_RegisterClasses(instance)) return false;
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    if (!GetClassInfoExW(instance, L"Scintilla", &type)) return false;
    scintilla_procedure = type.lpfnWndProc;
    box_slot = type.cbWndExtra;
    type.cbWndExtra += static_cast<int>(sizeof(LONG_PTR));
    type.lpfnWndProc = TextBoxProcedure;
    type.lpszClassName = kTextBoxClass;
    type.hInstance = instance;
    return RegisterClassExW(&type) != 0;
  }();
  return registered;
}

// A box just created: its editor's direct line, and what makes it behave as an edit control.

void ReplaceTextBoxRange(HWND window, std::size_t from, std::size_t to, std::u16string_view text) {
  const TextBox* box = BoxOf(window);
  if (box == nullptr) return;
  const std::string bytes = Utf8(WithLineBreaks(
      std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size())));
  const LRESULT start = PositionOf(*box, from);
  const LRESULT end = std::max(PositionOf(*box, to), start);
  // A caret or anchor within the stretch ends up after the new text, as after a replacement of
  // the selection; one after the stretch moves with the text after it.
  const auto moved = [&](LRESULT position) {
    return position < start ? position
           : position > end ? position - (end - start) + static_cast<LRESULT>(bytes.size())
                            : start + static_cast<LRESULT>(bytes.size());
  };
  const LRESULT caret = moved((*box)(SCI_GETCURRENTPOS));
  const LRESULT anchor = moved((*box)(SCI_GETANCHOR));
  (*box)(SCI_SETUNDOCOLLECTION, 0);
  (*box)(SCI_SETTARGETRANGE, static_cast<uptr_t>(start), end);
  (*box)(SCI_REPLACETARGET, bytes.size(), reinterpret_cast<sptr_t>(bytes.data()));
  (*box)(SCI_SETUNDOCOLLECTION, 1);
  (*box)(SCI_EMPTYUNDOBUFFER);
  (*box)(SCI_SETCURRENTPOS, static_cast<uptr_t>(caret));
  (*box)(SCI_SETANCHOR, static_cast<uptr_t>(anchor));
}

std::string TextBoxUtf8Lines(HWND window) {
  const TextBox* box = BoxOf(window);
  if (box == nullptr) return {};
  const auto* all = reinterpret_cast<const char*>((*box)(SCI_GETCHARACTERPOINTER));
  const std::string_view bytes(
      all != nullptr ? all : "",
      all != nullptr ? static_cast<std::size_t>((*box)(SCI_GETLENGTH)) : 0);
  // One pass: the box breaks lines with "\r\n" only.
  std::string lines;
  lines.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t next = bytes.find("\r\n", at);
    if (next == std::string_view::npos) {
      lines.append(bytes.substr(at));
      break;
    }
    lines.append(bytes.substr(at, next - at)).push_back('\n');
    at = next + 2;
  }
  return lines;
}

std::u16string TextBoxRange(HWND window, std::size_t from, std::size_t count) {
  const TextBox* box = BoxOf(window);
  if (box == nullptr || count == 0) return {};
  const LRESULT start = PositionOf(*box, from);
  const LRESULT end = PositionOf(
      *box, from + std::min(count, Utf16Length(*box) - std::min(from, Utf16Length(*box))));
  if (end <= start) return {};
  const auto* bytes = reinterpret_cast<const char*>(
      (*box)(SCI_GETRANGEPOINTER, static_cast<uptr_t>(start), end - start));
  if (bytes == nullptr) return {};
  return Utf16(std::string_view(bytes, static_cast<std::size_t>(end - start)));
}

std::optional<TextBoxChange> ChangeOfNotification(const NMHDR& header) {
  if (header.code != SCN_MODIFIED) return std::nullopt;
  const TextBox* box = BoxOf(header.hwndFrom);
  if (box == nullptr) return std::nullopt;
  const auto& notification = reinterpret_cast<const SCNotification&>(header);
  const bool inserted = (notification.modificationType & SC_MOD_INSERTTEXT) != 0;
  if (!inserted && (notification.modificationType & SC_MOD_DELETETEXT) == 0) return std::nullopt;
  TextBoxChange change;
  // Told after the change: the place is where the text came or went, and the text is what came
  // or went, which the box keeps for its undo.
  if (notification.text != nullptr || notification.length == 0) {
    const std::size_t from = Utf16Of(*box, notification.position);
    const int units = notification.length == 0
                          ? 0
                          : MultiByteToWideChar(CP_UTF8, 0, notification.text,
                                                static_cast<int>(notification.length), nullptr, 0);
    const auto size = static_cast<std::size_t>(std::max(units, 0));
    change.figures = inserted ? EditFigures{from, 0, size} : EditFigures{from, size, 0};
  }
  return change;
}

int TextBoxRowHeight(HWND window) {
  const TextBox* box = BoxOf(window);
  return box == nullptr ? 1 : std::max(static_cast<int>((*box)(SCI_TEXTHEIGHT, 0)), 1);
}

}  // namespace orlinde
