// orlinde-bare-edit.exe: the floors of the window's keystroke cost on Windows. A window with
// nothing but two multi-line edit controls of the same kind, place, size and font as the input
// and results boxes, filled from two UTF-8 files given on the command line; typing into the
// first costs what the system's edit control itself costs, with no calculation behind it. With
// --follow, each change of the first also rewrites the end of the second's last line and puts
// its caret at the end, as little as any window that shows a result per keystroke must do.
// bench/win32/keystroke.sh types into it and into orlinde.exe alike.
//
// Usage: orlinde-bare-edit.exe [--follow] INPUT_FILE RESULTS_FILE
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gui/common/control_table.h"

namespace {

std::wstring ReadUtf8File(const wchar_t* name) {
  std::ifstream file(name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

HWND results_box = nullptr;
bool follow = false;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_COMMAND && HIWORD(w) == EN_CHANGE && follow &&
      reinterpret_cast<HWND>(l) != results_box) {
    // The value at the end of the last line gives way to another of the same length.
    static int count = 0;
    wchar_t value[8];
    wsprintfW(value, L"%05d\r\n", ++count % 100000);
    const LRESULT length = SendMessageW(results_box, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(results_box, EM_SETSEL, static_cast<WPARAM>(length >= 7 ? length - 7 : 0), length);
    SendMessageW(results_box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(value));
    SendMessageW(results_box, EM_SCROLLCARET, 0, 0);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  using namespace orlinde;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  int first_file = 1;
  if (count > 1 && std::wstring(arguments[1]) == L"--follow") {
    follow = true;
    first_file = 2;
  }
  INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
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
  const DWORD box_style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                          ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT;
  HWND boxes[2] = {};
  const int places[2][4] = {{1, 32, 420, 144}, {1, 216, 420, 120}};
  for (int i = 0; i < 2; ++i) {
    boxes[i] =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", box_style, places[i][0], places[i][1],
                        places[i][2], places[i][3], window, nullptr, instance, nullptr);
    SendMessageW(boxes[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(boxes[i], EM_SETLIMITTEXT, 0, 0);
    if (first_file + i < count) {
      const std::wstring text = ReadUtf8File(arguments[first_file + i]);
      SendMessageW(boxes[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      const LRESULT length = SendMessageW(boxes[i], WM_GETTEXTLENGTH, 0, 0);
      SendMessageW(boxes[i], EM_SETSEL, static_cast<WPARAM>(length), length);
      SendMessageW(boxes[i], EM_SCROLLCARET, 0, 0);
    }
  }
  results_box = boxes[1];
  LocalFree(arguments);
  ShowWindow(window, show_command);
  SetFocus(boxes[0]);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
