// orlinde-bare-edit.exe: the floors of the window's keystroke cost on Windows, and the candidates
// for its text boxes side by side. A window with nothing but two multi-line text boxes of the
// same place, size and font as the input and results boxes, filled from two UTF-8 files given on
// the command line; typing into the first costs what the text box itself costs, with no
// calculation behind it. --control chooses the box: the system's edit control (the default),
// the rich edit control of msftedit.dll in plain-text mode, or Scintilla. With --follow, each
// change of the first also rewrites the end of the second's last line and puts its caret at the
// end, as little as any window that shows a result per keystroke must do. F5 puts the first
// box's caret at the start of its middle line, so that keys can be typed there.
// bench/win32/keystroke.sh and bench/win32/controls.sh type into it and into orlinde.exe alike.
//
// Usage: orlinde-bare-edit.exe [--control edit|richedit|scintilla] [--follow] INPUT RESULTS
#include <windows.h>
// After windows.h.
#include <Scintilla.h>
#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gui/common/control_table.h"

namespace {

enum class Kind { kEdit, kRichEdit, kScintilla };

std::string ReadFile(const wchar_t* name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring Widen(const std::string& bytes) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

Kind kind = Kind::kEdit;
HWND boxes[2] = {};
bool follow = false;

LRESULT Send(HWND box, UINT message, WPARAM w = 0, LPARAM l = 0) {
  return SendMessageW(box, message, w, l);
}

// The caret at the end of the box, and the position of that end.
LRESULT CaretToEnd(HWND box) {
  if (kind == Kind::kScintilla) {
    Send(box, SCI_DOCUMENTEND);
    return Send(box, SCI_GETCURRENTPOS);
  }
  Send(box, EM_SETSEL, INT_MAX, INT_MAX);
  DWORD end = 0;
  Send(box, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
  return static_cast<LRESULT>(end);
}

// The five digits at the end of the results give way to five others.
void RewriteLastValue() {
  static int count = 0;
  char value[8];
  wsprintfA(value, "%05d", ++count % 100000);
  const HWND box = boxes[1];
  const LRESULT end = CaretToEnd(box);
  Send(box, EM_SETSEL, static_cast<WPARAM>(end >= 5 ? end - 5 : 0), end);
  if (kind == Kind::kScintilla) {
    Send(box, SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(value));
  } else {
    const std::wstring wide(value, value + 5);
    Send(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  Send(box, EM_SCROLLCARET);
}

void CaretToMiddleLine(HWND box) {
  const LRESULT lines =
      kind == Kind::kScintilla ? Send(box, SCI_GETLINECOUNT) : Send(box, EM_GETLINECOUNT);
  const LRESULT start = kind == Kind::kScintilla ? Send(box, SCI_POSITIONFROMLINE, lines / 2)
                                                 : Send(box, EM_LINEINDEX, lines / 2);
  if (kind == Kind::kScintilla) {
    Send(box, SCI_GOTOPOS, start);
  } else {
    Send(box, EM_SETSEL, start, start);
    Send(box, EM_SCROLLCARET);
  }
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_COMMAND && HIWORD(w) == EN_CHANGE && follow &&
      reinterpret_cast<HWND>(l) == boxes[0]) {
    RewriteLastValue();
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

HWND MakeBox(HWND window, HINSTANCE instance, const int place[4], HFONT font) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                      ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT;
  const wchar_t* name = kind == Kind::kEdit       ? L"EDIT"
                        : kind == Kind::kRichEdit ? MSFTEDIT_CLASS
                                                  : L"Scintilla";
  const HWND box =
      CreateWindowExW(WS_EX_CLIENTEDGE, name, L"",
                      kind == Kind::kScintilla ? WS_CHILD | WS_VISIBLE | WS_TABSTOP : style,
                      place[0], place[1], place[2], place[3], window, nullptr, instance, nullptr);
  switch (kind) {
    case Kind::kEdit:
      Send(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      Send(box, EM_SETLIMITTEXT);
      break;
    case Kind::kRichEdit:
      Send(box, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE);
      Send(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      Send(box, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
      Send(box, EM_SETEVENTMASK, 0, ENM_CHANGE);
      break;
    case Kind::kScintilla:
      Send(box, SCI_SETCODEPAGE, SC_CP_UTF8);
      Send(box, SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>("Noto Sans CJK SC"));
      Send(box, SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT,
           orlinde::kFontPixels * 72 * SC_FONT_SIZE_MULTIPLIER / 96);
      Send(box, SCI_STYLECLEARALL);
      Send(box, SCI_SETMARGINWIDTHN, 1, 0);
      Send(box, SCI_SETWRAPMODE, SC_WRAP_WORD);
      Send(box, SCI_SETHSCROLLBAR, FALSE);
      Send(box, SCI_SETEOLMODE, SC_EOL_CRLF);
      break;
  }
  return box;
}

void Fill(HWND box, const std::string& bytes) {
  if (kind == Kind::kScintilla) {
    Send(box, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
  } else {
    const std::wstring text = Widen(bytes);
    Send(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  CaretToEnd(box);
  Send(box, EM_SCROLLCARET);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  using namespace orlinde;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  int next = 1;
  for (; next < count; ++next) {
    const std::wstring argument = arguments[next];
    if (argument == L"--follow") {
      follow = true;
    } else if (argument == L"--control" && next + 1 < count) {
      const std::wstring name = arguments[++next];
      kind = name == L"richedit"    ? Kind::kRichEdit
             : name == L"scintilla" ? Kind::kScintilla
                                    : Kind::kEdit;
    } else {
      break;
    }
  }
  INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  if (kind == Kind::kRichEdit) LoadLibraryW(L"msftedit.dll");
  if (kind == Kind::kScintilla) Scintilla_RegisterClasses(instance);
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpszClassName = L"OrlindeBareEdit";
  type.hInstance = instance;
  type.lpfnWndProc = Procedure;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassExW(&type);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const HWND window =
      CreateWindowExW(0, type.lpszClassName, L"Bare edit", style, 0, 0, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  const HFONT font = CreateFontW(-kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Noto Sans CJK SC");
  const int places[2][4] = {{1, 32, 420, 144}, {1, 216, 420, 120}};
  for (int i = 0; i < 2; ++i) {
    boxes[i] = MakeBox(window, instance, places[i], font);
    if (next + i < count) Fill(boxes[i], ReadFile(arguments[next + i]));
  }
  LocalFree(arguments);
  ShowWindow(window, show_command);
  SetFocus(boxes[0]);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_F5) {
      CaretToMiddleLine(boxes[0]);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
