// The Windows window, created as the program creates it and driven through the messages that
// keys, clicks and pastes send its controls: its controls where and as they should be, what is
// its own (the clipboard's code page bytes, the mouse passing through labels, the system's
// colours), and random edits whose results box must equal the full recalculation's after each
// step. The behaviours both windows share run through the driver at the end
// (support/window_conformance). Runs under Wine on a display (scripts/build-windows.sh); the DPI
// is whatever the system has, and the places are checked at that DPI.
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <Scintilla.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/common/calculate_all.h"
#include "gui/common/colours.h"
#include "gui/common/commands.h"
#include "gui/common/control_table.h"
#include "gui/common/saved_state.h"
#include "gui/win32/main_window.h"
#include "support/memory_window.h"
#include "support/random_edits.h"
#include "support/window_conformance.h"
#include "text/codec.h"

namespace orlinde {
namespace {

std::u16string U16(std::string_view utf8) { return TextToUtf16(Utf8ToText(utf8)); }

std::u16string WindowText(HWND window) {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)), u'\0');
  const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                 static_cast<int>(text.size()) + 1);
  text.resize(static_cast<std::size_t>(got));
  return text;
}

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

// A new empty folder under the prefix's temporary folder, for a window's kept state.
std::filesystem::path FreshFolder() {
  static int made = 0;
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const std::filesystem::path folder =
      std::filesystem::path(temp) /
      ("orlinde-window-test-" + std::to_string(GetCurrentProcessId()) + "-" +
       std::to_string(++made));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// No window of these tests reads or writes the user's kept state: %LOCALAPPDATA%, where the
// program keeps it, points into a fresh temporary folder for the whole run.
class FreshStateFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = FreshFolder();
    SetEnvironmentVariableW(L"LOCALAPPDATA", folder_.c_str());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};
const auto* const fresh_state_folder = ::testing::AddGlobalTestEnvironment(new FreshStateFolder);

std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const char16_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Holds keys down as far as GetKeyState sees, for the life of the guard.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    for (const int key : keys) state[key] |= 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

// Handles what is waiting, as the program's message loop does, and waits for the steps of a long
// edit, which come as timer messages; returns how many of those it handled.
int PumpMessages(MainWindow* window) {
  int timers = 0;
  MSG message;
  for (;;) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (window == nullptr || !window->FollowingAnEdit()) return timers;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      continue;
    }
    if (message.message == WM_QUIT) continue;  // a window closed by an earlier test
    if (message.message == WM_TIMER) ++timers;
    if (window != nullptr && window->PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = MainWindow::Create(GetModuleHandleW(nullptr));
    ASSERT_NE(window, nullptr);
    window->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window->Handle());
    Pump();
    input = Hwnd(Control::编辑框1);
    results = Hwnd(Control::编辑框2);
    decimals = Hwnd(Control::编辑框3);
  }
  void TearDown() override {
    window.reset();
    Pump();
  }

  HWND Hwnd(Control control) const { return window->ControlWindow(control); }

  void SetClipboardText(std::u16string_view text) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
    target[text.size()] = u'\0';
    GlobalUnlock(memory);
    // A clipboard opened without an owner cannot take data.
    ASSERT_TRUE(OpenClipboard(window->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }

  int Pump() { return PumpMessages(window.get()); }

  void Type(HWND box, std::u16string_view text) {
    for (const char16_t c : text) {
      // Enter arrives as "\r"; the box makes a line break of it.
      if (c == u'\n') continue;
      SendMessageW(box, WM_CHAR, c, 1);
    }
  }
  void Key(HWND control, int key) {
    MSG message{control, WM_KEYDOWN, static_cast<WPARAM>(key), 1, 0, {}};
    if (window->PreTranslate(message)) return;
    SendMessageW(control, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    SendMessageW(control, WM_KEYUP, static_cast<WPARAM>(key), 1);
  }
  void Paste(HWND box, std::u16string_view text) {
    const std::u16string copy(text);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(copy.c_str()));
  }
  void Click(Control button) {
    SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
    Pump();
  }
  void PressLink(UINT message = WM_LBUTTONDOWN) {
    SendMessageW(Hwnd(Control::超级链接框1), message, MK_LBUTTON, MAKELPARAM(5, 5));
  }

  // What the full recalculation writes for what the window's boxes hold now.
  std::u16string Expected() {
    MemoryWindow memory;
    memory.PutBoxText(Control::编辑框1, Utf16ToText(WindowText(input)));
    memory.PutBoxText(Control::编辑框3, Utf16ToText(WindowText(decimals)));
    memory.SetChecked(Control::选择框2, window->IsChecked(Control::选择框2));
    CalculationSession session;
    CalculateAll(memory, session);
    return TextToUtf16(memory.GetBoxText(Control::编辑框2));
  }

  std::unique_ptr<MainWindow> window;
  HWND input = nullptr;
  HWND results = nullptr;
  HWND decimals = nullptr;
};

std::u16string ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return reinterpret_cast<const char16_t*>(name);
}

TEST_F(Win32WindowTest, ControlsHaveTheirPlacesSizesCaptionsAndFonts) {
  const int dpi = window->Dpi();
  struct Case {
    Control control;
    const char16_t* window_class;
    int left, top, width, height;
    const char16_t* caption;
    int font_pixels;
  } cases[] = {
      {Control::按钮3, u"Button", 8, 183, 32, 24, u"CE", 12},
      {Control::选择框2, u"Button", 272, 10, 72, 16, u"科学计算", 12},
      {Control::选择框1, u"Button", 360, 10, 56, 16, u"置顶", 12},
      {Control::按钮1, u"Button", 127, 183, 140, 24, u"计算", 12},
      {Control::超级链接框1, u"Static", 182, 9, 44, 15, u"关于", 14},
      {Control::编辑框3, u"Edit", 95, 6, 73, 24, u"", 12},
      {Control::标签1, u"Static", 42, 9, 53, 16, u"保留小数:", 12},
      {Control::图片框1, u"Static", 24, 9, 16, 16, u"", 12},
      {Control::图片框2, u"OrlindePanel", 248, 177, 168, 32, u"", 12},
      {Control::按钮2, u"Button", 44, 183, 80, 24, u"复制结果", 12},
      {Control::标签2, u"Static", 16, 7, 216, 24, u"计算文本中的数学算式（每行）", 12},
      {Control::编辑框2, u"OrlindeTextBox", 1, 216, 420, 120, u"", 12},
      {Control::编辑框1, u"OrlindeTextBox", 1, 32, 420, 144, u"", 12},
      {Control::状态栏1, u"Static", 4, 338, 414, 20, u"求和 0　平均值 0　计数 0", 12},
  };
  for (const Case& c : cases) {
    const HWND control = Hwnd(c.control);
    const std::string name = ControlName(c.control);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(IsWindowVisible(control)) << name;
    EXPECT_EQ(ClassName(control), c.window_class) << name;
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, Scaled(c.left, dpi)) << name;
    EXPECT_EQ(rect.top, Scaled(c.top, dpi)) << name;
    EXPECT_EQ(rect.right, Scaled(c.left + c.width, dpi)) << name;
    EXPECT_EQ(rect.bottom, Scaled(c.top + c.height, dpi)) << name;
    EXPECT_EQ(WindowText(control), c.caption) << name;
    if (c.window_class != std::u16string(u"OrlindePanel") && c.control != Control::图片框1) {
      LOGFONTW font{};
      ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                           sizeof(font), &font),
                0)
          << name;
      EXPECT_EQ(font.lfHeight, -Scaled(c.font_pixels, dpi)) << name;
      EXPECT_EQ(font.lfWeight, FW_NORMAL) << name;
      EXPECT_EQ(font.lfCharSet, GB2312_CHARSET) << name;
    }
  }
  // The three in the panel, the rest in the window.
  for (const Control control : {Control::编辑框3, Control::标签1, Control::图片框1}) {
    EXPECT_EQ(GetParent(Hwnd(control)), Hwnd(Control::图片框2));
  }
  EXPECT_EQ(Hwnd(Control::脚本组件2), nullptr);

  // The client area holds the controls at its starting size; the frame sizes, and the window can
  // be minimised and maximised.
  RECT client{};
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(client.right, Scaled(422, dpi));
  EXPECT_EQ(client.bottom, Scaled(358, dpi));
  const LONG_PTR style = GetWindowLongPtrW(window->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_EQ(WindowText(window->Handle()), u"Orlinde");

  // Centred on the whole screen.
  RECT outer{};
  GetWindowRect(window->Handle(), &outer);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);

  // The big boxes wrap, scroll vertically, take Enter and hold more than 32K characters.
  for (const HWND box : {input, results}) {
    const LONG_PTR box_style = GetWindowLongPtrW(box, GWL_STYLE);
    EXPECT_TRUE(box_style & ES_MULTILINE);
    EXPECT_TRUE(box_style & ES_WANTRETURN);
    EXPECT_TRUE(box_style & WS_VSCROLL);
    EXPECT_FALSE(box_style & ES_AUTOHSCROLL);
    EXPECT_FALSE(box_style & ES_READONLY);
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_GT(SendMessageW(box, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE - 1);
  }

  // The icon and the decimals picture at the size of the DPI.
  for (const auto& [icon, size] :
       {std::pair{
            reinterpret_cast<HICON>(SendMessageW(window->Handle(), WM_GETICON, ICON_SMALL, 0)),
            GetSystemMetrics(SM_CXSMICON)},
        std::pair{reinterpret_cast<HICON>(
                      SendMessageW(Hwnd(Control::图片框1), STM_GETIMAGE, IMAGE_ICON, 0)),
                  Scaled(16, dpi)}}) {
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);  // with its alpha channel
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

// Where a control lies in its parent's client area.
RECT PlaceIn(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The window grows from its starting size, which is the least it can be made: the extra width
// goes to the boxes and the status line, the extra height to the two boxes, the buttons and the
// panel moving down between them; maximised it fills the screen, and restored it is as it was.
TEST_F(Win32WindowTest, WindowGrowsFromItsStartingSizeWhichIsTheLeast) {
  const HWND main = window->Handle();
  const int dpi = window->Dpi();
  RECT start{};
  GetWindowRect(main, &start);
  MINMAXINFO limits{};
  SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, start.right - start.left);
  EXPECT_EQ(limits.ptMinTrackSize.y, start.bottom - start.top);

  // Every control where the shared layout puts it for the client area's size.
  const auto expect_laid_out = [&](const char* when) {
    RECT client{};
    GetClientRect(main, &client);
    for (const ControlRow& row : kControls) {
      const HWND control = Hwnd(row.control);
      if (control == nullptr) continue;
      const ControlPlace place = PlaceOf(row.control, client.right, client.bottom, dpi);
      const RECT rect = PlaceIn(control);
      EXPECT_EQ((ControlPlace{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}),
                place)
          << ControlName(row.control) << " " << when;
    }
  };

  // Wider and taller (as much as fits the screen at 192 DPI): the input takes 144 parts of the
  // height and the results 120; both boxes and the status line take the width.
  const int wider = Scaled(100, dpi);
  const int taller = Scaled(110, dpi);
  SetWindowPos(main, nullptr, 0, 0, start.right - start.left + wider,
               start.bottom - start.top + taller, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(main, &client);
  ASSERT_EQ(client.right, Scaled(422, dpi) + wider);
  ASSERT_EQ(client.bottom, Scaled(358, dpi) + taller);
  expect_laid_out("grown");
  const RECT input_place = PlaceIn(input);
  // The margins are the starting size's, each edge scaled on its own.
  const auto margin = [&](int from, int to) { return Scaled(to, dpi) - Scaled(from, dpi); };
  EXPECT_EQ(input_place.right, client.right - margin(421, 422));
  EXPECT_EQ(input_place.bottom - input_place.top, margin(32, 176) + taller * 144 / 264);
  const RECT results_place = PlaceIn(results);
  EXPECT_EQ(results_place.right, client.right - margin(421, 422));
  EXPECT_EQ(results_place.bottom, PlaceIn(Hwnd(Control::状态栏1)).top - margin(336, 338));
  EXPECT_EQ(PlaceIn(Hwnd(Control::状态栏1)).bottom, client.bottom);
  EXPECT_EQ(PlaceIn(Hwnd(Control::选择框1)).right, client.right - margin(416, 422));

  // Maximised, it takes the screen's work area; restored, its starting size and places.
  ShowWindow(main, SW_MAXIMIZE);
  Pump();
  EXPECT_TRUE(IsZoomed(main));
  GetClientRect(main, &client);
  EXPECT_GT(client.right, Scaled(422, dpi) + wider);
  expect_laid_out("maximised");
  ShowWindow(main, SW_RESTORE);
  SetWindowPos(main, nullptr, 0, 0, start.right - start.left, start.bottom - start.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  expect_laid_out("back at the starting size");
  EXPECT_EQ(PlaceIn(input).bottom, Scaled(176, dpi));
  // A client area below the least is laid out as the least.
  SetWindowPos(main, nullptr, 0, 0, start.right - start.left - 50, start.bottom - start.top - 50,
               SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(PlaceIn(input).bottom, Scaled(176, dpi));
  EXPECT_EQ(PlaceIn(Hwnd(Control::状态栏1)).top, Scaled(338, dpi));
}

// Moved to a monitor of another DPI, the window keeps its client size in inches, lays out and
// sets its fonts for the new DPI, and takes that DPI's starting size as its least.
TEST_F(Win32WindowTest, ADpiChangeCarriesTheSizeOverInInches) {
  const HWND main = window->Handle();
  const int dpi = window->Dpi();
  const int other = dpi * 3 / 2;
  RECT start{};
  GetWindowRect(main, &start);
  SetWindowPos(main, nullptr, 0, 0, start.right - start.left + Scaled(60, dpi),
               start.bottom - start.top + Scaled(40, dpi), SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(main, &client);
  SIZE asked{};
  ASSERT_TRUE(SendMessageW(main, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(other),
                           reinterpret_cast<LPARAM>(&asked)));
  // The frame at the new DPI is the system's affair; the client area asked for is the present one
  // carried over.
  EXPECT_GE(asked.cx, MulDiv(client.right, other, dpi));
  EXPECT_GE(asked.cy, MulDiv(client.bottom, other, dpi));

  RECT suggested{start.left, start.top, start.left + asked.cx, start.top + asked.cy};
  SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window->Dpi(), other);
  GetClientRect(main, &client);
  for (const ControlRow& row : kControls) {
    const HWND control = Hwnd(row.control);
    if (control == nullptr) continue;
    const RECT rect = PlaceIn(control);
    EXPECT_EQ((ControlPlace{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}),
              PlaceOf(row.control, client.right, client.bottom, other))
        << ControlName(row.control);
  }
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(input, WM_GETFONT, 0, 0)), sizeof(font), &font);
  EXPECT_EQ(font.lfHeight, -Scaled(12, other));
  MINMAXINFO limits{};
  SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_GE(limits.ptMinTrackSize.y, Scaled(358, other));
}

// Beside the Unicode text, the copy offers the code page 936 bytes that programs asking for plain
// text read, marked as Simplified Chinese.
TEST_F(Win32WindowTest, CopyResultsAlsoOffersCodePage936BytesMarkedAsChinese) {
  Click(Control::选择框2);
  Paste(input, U16("（1+2）*3\r\n1/4"));
  Click(Control::按钮2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  const HANDLE bytes = GetClipboardData(CF_TEXT);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(bytes))),
            Utf8ToText("（1+2）*3=9\r\n1/4=0.25\r\n"));
  GlobalUnlock(bytes);
  const HANDLE locale = GetClipboardData(CF_LOCALE);
  ASSERT_NE(locale, nullptr);
  EXPECT_EQ(*static_cast<const LCID*>(GlobalLock(locale)), 0x0804u);
  GlobalUnlock(locale);
  CloseClipboard();
}

// A tab or a line break can arrive as a character of its own (Ctrl+I, Ctrl+M, a program's
// message): no box takes a tab, and the decimals box takes no line break either.
TEST_F(Win32WindowTest, NoBoxTakesATabCharacter) {
  for (const HWND box : {input, results, decimals}) {
    SetFocus(box);
    SendMessageW(box, WM_CHAR, L'\t', 1);
    EXPECT_EQ(WindowText(box), u"");
  }
  SetFocus(decimals);
  Type(decimals, u"-12");
  SendMessageW(decimals, WM_CHAR, L'\r', 1);
  EXPECT_EQ(WindowText(decimals), u"-12");
}

TEST_F(Win32WindowTest, PressesOnTheBackgroundLabelsAndPicturesReachTheWindow) {
  // Labels, pictures and the panel let the mouse through to the window, which moves; the link,
  // the buttons, the check boxes and the boxes take it themselves.
  const auto hit = [](HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return SendMessageW(control, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
  };
  for (const Control through :
       {Control::标签1, Control::标签2, Control::图片框1, Control::图片框2}) {
    EXPECT_EQ(hit(Hwnd(through)), HTTRANSPARENT) << ControlName(through);
  }
  for (const Control taken : {Control::超级链接框1, Control::按钮1, Control::选择框2,
                              Control::编辑框1, Control::编辑框3}) {
    EXPECT_NE(hit(Hwnd(taken)), HTTRANSPARENT) << ControlName(taken);
  }
}

TEST_F(Win32WindowTest, EveryCaptionReadsOnTheWindowsBackground) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const Rgb background{GetRValue(face), GetGValue(face), GetBValue(face)};
  const auto text_colour = [&](Control control) {
    SendMessageW(window->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(Hwnd(control)));
    const COLORREF colour = GetTextColor(dc);
    return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  };
  for (const Control label : {Control::标签1, Control::标签2, Control::超级链接框1}) {
    EXPECT_GE(ContrastRatio(text_colour(label), background), kTextContrast) << ControlName(label);
  }
  const Rgb link = text_colour(Control::超级链接框1);
  SendMessageW(Hwnd(Control::超级链接框1), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  const Rgb hovered = text_colour(Control::超级链接框1);
  EXPECT_NE(hovered, link);
  EXPECT_GE(ContrastRatio(hovered, background), kTextContrast);
  SendMessageW(Hwnd(Control::超级链接框1), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(text_colour(Control::超级链接框1), link);
  DeleteDC(dc);

  // The tooltip of the scientific box: the tooltip class, multi-line, with the eight lines.
  HWND tooltip = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND found, LPARAM result) -> BOOL {
        if (ClassName(found) == u"tooltips_class32") *reinterpret_cast<HWND*>(result) = found;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tooltip));
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_GE(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 10000);
  wchar_t text[512] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window->Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(Hwnd(Control::选择框2));
  tool.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)),
            TextToUtf16(ScientificTooltipText()));
}

// The status line totals the lines that have a value, or those a selection touches in the big
// box selected in last, however the selection was made: by a program, by keys, by the mouse.
TEST_F(Win32WindowTest, StatusLineTotalsTheLinesOrTheSelectedOnes) {
  const HWND status = Hwnd(Control::状态栏1);
  EXPECT_EQ(WindowText(status), u"求和 0　平均值 0　计数 0");
  SetFocus(input);
  Paste(input, u"12.5\r\n\r\nabc\r\n7.5*2\r\n0.1");
  EXPECT_EQ(WindowText(status), u"求和 27.6　平均值 9.2　计数 3");
  const std::u16string all = WindowText(results);
  // Where result line `line` starts in the results box.
  const auto result_line = [&](int line) {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) at = all.find(u"\r\n", at) + 2;
    return static_cast<int>(at);
  };

  struct Case {
    const char* what;
    HWND box;
    int from, to;
    const char16_t* status;
  };
  const Case cases[] = {
      {"input lines 3 and 4, the second partly", input, 9, 16,
       u"选中 2 行：求和 15　平均值 15　计数 1"},
      {"the same selected backwards", input, 16, 9, u"选中 2 行：求和 15　平均值 15　计数 1"},
      {"the first line whole with its line break", input, 0, 6,
       u"选中 1 行：求和 12.5　平均值 12.5　计数 1"},
      {"result lines 4 and 5, to the end of the box", results, result_line(3),
       static_cast<int>(all.size()), u"选中 2 行：求和 15.1　平均值 7.55　计数 2"},
      {"a caret alone in the input: every line again", input, 3, 3,
       u"求和 27.6　平均值 9.2　计数 3"},
      {"result lines 1 and 2", results, 2, result_line(1) + 1,
       u"选中 2 行：求和 12.5　平均值 12.5　计数 1"},
      {"a caret that only moves in the input changes nothing", input, 5, 5,
       u"选中 2 行：求和 12.5　平均值 12.5　计数 1"},
      {"the results' selection dropped: every line", results, 0, 0,
       u"求和 27.6　平均值 9.2　计数 3"},
  };
  for (const Case& c : cases) {
    SendMessageW(c.box, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
    EXPECT_EQ(WindowText(status), c.status) << c.what;
  }

  // Shift+Down twice from the start of the input selects its first two lines.
  SendMessageW(input, EM_SETSEL, 0, 0);
  {
    const HeldKeys shift({VK_SHIFT});
    Key(input, VK_DOWN);
    Key(input, VK_DOWN);
  }
  EXPECT_EQ(WindowText(status), u"选中 2 行：求和 12.5　平均值 12.5　计数 1");

  // A drag of the mouse over the results from line 4 into line 5.
  const auto point_of = [&](HWND box, int position) {
    const auto where = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, position, 0));
    return MAKELPARAM(LOWORD(where) + 1, HIWORD(where) + 2);
  };
  SendMessageW(results, WM_LBUTTONDOWN, MK_LBUTTON, point_of(results, result_line(3)));
  SendMessageW(results, WM_MOUSEMOVE, MK_LBUTTON, point_of(results, result_line(4) + 2));
  SendMessageW(results, WM_LBUTTONUP, 0, point_of(results, result_line(4) + 2));
  Pump();
  EXPECT_EQ(WindowText(status), u"选中 2 行：求和 15.1　平均值 7.55　计数 2");

  // Decimals write the figures as they write the results; a recalculation leaves the results
  // box's caret at its end, so every line counts again.
  SetFocus(decimals);
  Type(decimals, u"2");
  EXPECT_EQ(WindowText(status), u"求和 27.60　平均值 9.20　计数 3");
}

// A line that wraps in the box is one line of the figures, though the box counts its rows.
TEST_F(Win32WindowTest, StatusLineCountsAWrappedLineOnce) {
  std::u16string sum = u"1";
  for (int i = 1; i < 150; ++i) sum += u"+1";
  Paste(input, sum + u"\r\n2\r\n3");
  ASSERT_GT(SendMessageW(input, EM_GETLINECOUNT, 0, 0), 4);
  const int two = static_cast<int>(sum.size()) + 2;
  SendMessageW(input, EM_SETSEL, two, two + 1);
  EXPECT_EQ(WindowText(Hwnd(Control::状态栏1)), u"选中 1 行：求和 2　平均值 2　计数 1");
  SendMessageW(input, EM_SETSEL, 10, two + 1);
  EXPECT_EQ(WindowText(Hwnd(Control::状态栏1)), u"选中 2 行：求和 152　平均值 76　计数 2");
  SendMessageW(results, EM_SETSEL, 0, static_cast<int>(WindowText(results).find(u"\r\n2=")) + 3);
  EXPECT_EQ(WindowText(Hwnd(Control::状态栏1)), u"选中 2 行：求和 152　平均值 76　计数 2");
}

// What someone typed into the results box is counted by its own line breaks until the next
// recalculation writes the box anew.
TEST_F(Win32WindowTest, SelectionsInTypedResultsCountTheirOwnLines) {
  Paste(input, u"1\r\n2\r\n3\r\n4");
  SendMessageW(results, EM_SETSEL, 0, 0);
  Type(results, u"typed\r");
  ASSERT_EQ(WindowText(results), u"typed\r\n1=1\r\n2=2\r\n3=3\r\n4=4\r\n");
  // «1=1» with its line break: the box's second line, whose result is the input's second line's.
  SendMessageW(results, EM_SETSEL, 7, 12);
  EXPECT_EQ(WindowText(Hwnd(Control::状态栏1)), u"选中 1 行：求和 2　平均值 2　计数 1");
}

// The menu the status line shows on a right click: the three commands in their order, each
// putting its figures on the clipboard, over the selected lines where there are some.
std::vector<std::u16string> shown_captions;
int downs_to_press = 0;

void CALLBACK ChooseFromShownMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND popup = FindWindowW(L"#32768", nullptr);
  if (popup == nullptr || !IsWindowVisible(popup)) return;  // not shown yet
  KillTimer(nullptr, timer);
  shown_captions.clear();
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t caption[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    shown_captions.emplace_back(reinterpret_cast<const char16_t*>(caption));
  }
  for (int i = 0; i < downs_to_press; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(Win32WindowTest, StatusLineMenuCopiesTheSumTheAverageAndTheValues) {
  Paste(input, u"1.5\r\nx\r\n2\r\n-0.5");
  const HWND status = Hwnd(Control::状态栏1);
  const auto choose = [&](int item) {
    SetClipboardText(u"before");
    downs_to_press = item + 1;
    SetTimer(nullptr, 0, 20, ChooseFromShownMenu);
    RECT rect{};
    GetWindowRect(status, &rect);
    SendMessageW(status, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(status),
                 MAKELPARAM(rect.left + 10, rect.top + 5));
    Pump();
    return ClipboardText();
  };
  const std::vector<std::u16string> captions = {u"复制求和", u"复制平均值", u"复制全部数值"};
  const char16_t* expected[] = {u"3", u"1", u"1.5\r\n2\r\n-0.5\r\n"};
  for (int item = 0; item < 3; ++item) {
    EXPECT_EQ(choose(item), expected[item]) << item;
    EXPECT_EQ(shown_captions, captions);
  }
  // Asked for from the keyboard (Shift+F10, the menu key), the menu opens under the line.
  SetClipboardText(u"before");
  downs_to_press = 1;
  SetTimer(nullptr, 0, 20, ChooseFromShownMenu);
  SendMessageW(status, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(status), -1);
  Pump();
  EXPECT_EQ(ClipboardText(), u"3");
  // Over the first two input lines only.
  SendMessageW(input, EM_SETSEL, 0, 6);
  EXPECT_EQ(choose(2), u"1.5\r\n");
  EXPECT_EQ(choose(0), u"1.5");
  // Nothing counted: a sum of 0 and no values.
  SendMessageW(input, EM_SETSEL, 5, 6);
  EXPECT_EQ(choose(1), u"0");
  EXPECT_EQ(choose(2), u"");
}

// Screen readers read the status line as a status bar named 合计 whose value is its figures,
// hear when the figures change, and find every control by the control table's name.
using AccessibleObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

TEST_F(Win32WindowTest, ScreenReadersReadTheStatusLineAndTheControlsNames) {
  const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
  ASSERT_NE(oleacc, nullptr);
  const auto accessible_object_from_window = reinterpret_cast<AccessibleObjectFromWindowFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
  ASSERT_NE(accessible_object_from_window, nullptr);
  const auto object_of = [&](Control control) {
    IAccessible* object = nullptr;
    EXPECT_EQ(
        accessible_object_from_window(Hwnd(control), static_cast<DWORD>(OBJID_CLIENT),
                                      __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
        S_OK)
        << ControlName(control);
    return object;
  };
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  // What a getter of a text gives, or "(failed)".
  const auto text_of = [](auto get) {
    BSTR text = nullptr;
    if (get(&text) != S_OK) return std::u16string(u"(failed)");
    std::u16string read = text != nullptr ? reinterpret_cast<const char16_t*>(text) : u"";
    SysFreeString(text);
    return read;
  };

  Paste(input, u"1\r\n2");
  IAccessible* status = object_of(Control::状态栏1);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(text_of([&](BSTR* t) { return status->get_accName(self, t); }), u"合计");
  EXPECT_EQ(text_of([&](BSTR* t) { return status->get_accValue(self, t); }),
            u"求和 3　平均值 1.5　计数 2");
  EXPECT_EQ(text_of([&](BSTR* t) { return status->get_accDescription(self, t); }),
            U16(RowOf(Control::状态栏1).description));
  VARIANT role{};
  EXPECT_EQ(status->get_accRole(self, &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATUSBAR);
  // The big boxes, which the system does not know as edit controls, are read as editable text
  // whose value is their text.
  for (const Control box : {Control::编辑框1, Control::编辑框2}) {
    IAccessible* object = object_of(box);
    ASSERT_NE(object, nullptr);
    VARIANT box_role{};
    EXPECT_EQ(object->get_accRole(self, &box_role), S_OK);
    EXPECT_EQ(box_role.lVal, ROLE_SYSTEM_TEXT) << ControlName(box);
    EXPECT_EQ(text_of([&](BSTR* t) { return object->get_accValue(self, t); }),
              WindowText(Hwnd(box)));
    object->Release();
  }

  // The figures' change is announced to whoever listens, and the value follows.
  static std::vector<HWND> changed;
  changed.clear();
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (object == OBJID_CLIENT && child == CHILDID_SELF) changed.push_back(window);
      },
      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  Type(input, u"0");
  Pump();
  UnhookWinEvent(hook);
  EXPECT_NE(std::find(changed.begin(), changed.end(), Hwnd(Control::状态栏1)), changed.end());
  EXPECT_EQ(text_of([&](BSTR* t) { return status->get_accValue(self, t); }),
            u"求和 21　平均值 10.5　计数 2");
  status->Release();

  for (const Control control : {Control::编辑框1, Control::编辑框2, Control::编辑框3,
                                Control::按钮1, Control::选择框2, Control::超级链接框1}) {
    IAccessible* object = object_of(control);
    ASSERT_NE(object, nullptr) << ControlName(control);
    EXPECT_EQ(text_of([&](BSTR* t) { return object->get_accName(self, t); }),
              U16(RowOf(control).accessible_name))
        << ControlName(control);
    EXPECT_EQ(text_of([&](BSTR* t) { return object->get_accDescription(self, t); }),
              U16(RowOf(control).description))
        << ControlName(control);
    object->Release();
  }
}

// The mouse presses a button without taking the focus from the box: the button looks pushed
// while held, clicks when let go on it, and does nothing when let go elsewhere; Space on a
// button that Tab gave the focus still clicks it.
TEST_F(Win32WindowTest, ButtonsPressedWithTheMouseLeaveTheFocusInTheBox) {
  const HWND calculate = Hwnd(Control::按钮1);
  const HWND scientific = Hwnd(Control::选择框2);
  SetFocus(decimals);
  Type(decimals, u"007");
  const int before = window->recalculations();
  const auto pushed = [](HWND button) {
    return (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  };
  SendMessageW(calculate, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(pushed(calculate));
  EXPECT_EQ(GetCapture(), calculate);
  SendMessageW(calculate, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, 5));
  EXPECT_FALSE(pushed(calculate));
  SendMessageW(calculate, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
  EXPECT_TRUE(pushed(calculate));
  SendMessageW(calculate, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
  EXPECT_FALSE(pushed(calculate));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(window->recalculations(), before + 1);
  EXPECT_EQ(GetFocus(), decimals);
  EXPECT_EQ(WindowText(decimals), u"007");  // not normalised: it never lost the focus

  // Let go beside the button: no click.
  SendMessageW(calculate, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(calculate, WM_LBUTTONUP, 0, MAKELPARAM(5, 500));
  EXPECT_EQ(window->recalculations(), before + 1);
  EXPECT_FALSE(pushed(calculate));

  // A check box ticks and unticks, the focus staying in the input; a double click is two clicks.
  SetFocus(input);
  const int runs = window->recalculations();
  for (const bool ticked : {true, false}) {
    SendMessageW(scientific, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(scientific, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(window->IsChecked(Control::选择框2), ticked);
    EXPECT_EQ(GetFocus(), input);
  }
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    SendMessageW(scientific, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(3, 3));
  }
  EXPECT_FALSE(window->IsChecked(Control::选择框2));
  EXPECT_EQ(window->recalculations(), runs + 4);

  // Tab gives a button the focus, and Space there clicks it.
  SetFocus(calculate);
  Key(calculate, VK_SPACE);
  EXPECT_EQ(GetFocus(), calculate);
  EXPECT_EQ(window->recalculations(), runs + 5);
}

// A big box's rows as the box numbers them: the first in view, and the row a character lies on;
// and its selection.
int FirstVisibleRow(HWND box) {
  return static_cast<int>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
}
int RowOf(HWND box, int position) {
  return static_cast<int>(SendMessageW(box, EM_LINEFROMCHAR, static_cast<WPARAM>(position), 0));
}
test_support::BoxSelection SelectionOf(HWND box) {
  DWORD start = 0, end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

// The result of the input's current line is kept in view as the caret moves by keys and by the
// mouse and as lines are typed, by scrolling the results box alone: its caret, its selection and
// the focus stay where they were. The line is marked.
TEST_F(Win32WindowTest, ResultsFollowTheInputsCurrentLineAndMarkIt) {
  std::u16string lines;
  for (int i = 0; i < 80; ++i) lines += U16(std::to_string(i) + "+1\r\n");
  SetFocus(input);
  Paste(input, lines);
  const std::u16string all = WindowText(results);
  // Where result line `line` starts in the results box.
  const auto result_start = [&](int line) {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) at = all.find(u"\r\n", at) + 2;
    return static_cast<int>(at);
  };
  RECT format{};
  SendMessageW(results, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto in_view = [&](int line) {
    const auto where =
        static_cast<DWORD>(SendMessageW(results, EM_POSFROMCHAR, result_start(line), 0));
    const int y = static_cast<short>(HIWORD(where));
    return y >= format.top && y < format.bottom &&
           RowOf(results, result_start(line)) >= FirstVisibleRow(results);
  };
  const auto marked = [&] {
    const auto rows = window->MarkedRows();
    return rows ? rows->first : -1;
  };
  // After the paste, the caret stands on the empty line after the last: the results' end shows.
  EXPECT_TRUE(in_view(79));
  EXPECT_EQ(marked(), -1);

  {
    const HeldKeys ctrl({VK_CONTROL});
    Key(input, VK_HOME);
  }
  EXPECT_EQ(FirstVisibleRow(results), 0);
  EXPECT_EQ(marked(), 0);
  for (int i = 0; i < 40; ++i) Key(input, VK_DOWN);
  EXPECT_EQ(marked(), RowOf(results, result_start(40)));
  EXPECT_TRUE(in_view(40));
  const int top = FirstVisibleRow(results);

  // Typing on the line keeps its result in view without scrolling; the results box's caret stays
  // at its end, its selection and the focus its own.
  const test_support::BoxSelection caret = SelectionOf(results);
  Type(input, u"9");
  EXPECT_TRUE(in_view(40));
  EXPECT_EQ(FirstVisibleRow(results), top);
  EXPECT_EQ(WindowText(results).substr(result_start(40), 9), u"940+1=941");
  EXPECT_EQ(SelectionOf(results), (test_support::BoxSelection{caret.start + 2, caret.end + 2}));
  EXPECT_EQ(GetFocus(), input);
  Key(input, VK_UP);
  EXPECT_EQ(marked(), RowOf(results, result_start(39)));

  // Scrolled away by hand, the results come back as soon as the caret goes to another line, by
  // a click too, and a selection made in the results box stays as it was.
  SendMessageW(results, EM_SETSEL, 3, 8);
  SendMessageW(results, WM_VSCROLL, SB_BOTTOM, 0);
  ASSERT_FALSE(in_view(20));
  const auto point_of = [&](int position) {
    const auto where = static_cast<DWORD>(SendMessageW(input, EM_POSFROMCHAR, position, 0));
    return MAKELPARAM(LOWORD(where) + 1, HIWORD(where) + 2);
  };
  SendMessageW(input, EM_LINESCROLL, 0, 18 - FirstVisibleRow(input));
  const int line_20 = static_cast<int>(lines.find(u"20+1"));
  SendMessageW(input, WM_LBUTTONDOWN, MK_LBUTTON, point_of(line_20));
  SendMessageW(input, WM_LBUTTONUP, 0, point_of(line_20));
  EXPECT_TRUE(in_view(20));
  EXPECT_EQ(marked(), RowOf(results, result_start(20)));
  EXPECT_EQ(SelectionOf(results), (test_support::BoxSelection{3, 8}));

  // A calculation of everything follows the line too.
  SendMessageW(results, WM_VSCROLL, SB_BOTTOM, 0);
  Click(Control::按钮1);
  EXPECT_TRUE(in_view(20));
  EXPECT_EQ(marked(), RowOf(results, result_start(20)));
}

// The mark is the theme's highlight colour laid over the row of the current line's result, over
// its text too, which stays dark; other rows keep the box's white.
TEST_F(Win32WindowTest, TheCurrentResultIsMarkedInTheHighlightColour) {
  SetFocus(input);
  Paste(input, u"1+1\r\n2+2\r\n3+3");
  SendMessageW(input, EM_SETSEL, 5, 5);  // the second line
  Key(input, VK_RIGHT);
  const auto rows = window->MarkedRows();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->first, 1);
  EXPECT_EQ(rows->last, 1);
  RedrawWindow(results, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT format{};
  SendMessageW(results, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto where = static_cast<DWORD>(SendMessageW(results, EM_POSFROMCHAR, 7, 0));
  const int row_top = static_cast<short>(HIWORD(where));
  const auto second_row = static_cast<DWORD>(SendMessageW(results, EM_POSFROMCHAR, 14, 0));
  const int row_height = static_cast<short>(HIWORD(second_row)) - row_top;
  ASSERT_GT(row_height, 0);
  const HDC dc = GetDC(results);
  const auto colour_at = [&](int x, int y) {
    const COLORREF pixel = GetPixel(dc, x, y);
    return Rgb{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
  };
  const COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
  const Rgb expected =
      Blend(DesignedColours::kBoxBase, {GetRValue(system), GetGValue(system), GetBValue(system)},
            kCurrentResultMarkOpacity);
  const int x = format.right - 3;
  const auto close_to = [](Rgb a, Rgb b) {
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
           std::abs(a.blue - b.blue) <= 2;
  };
  EXPECT_TRUE(close_to(colour_at(x, row_top + 1), expected));
  EXPECT_TRUE(close_to(colour_at(x, row_top + row_height - 1), expected));
  EXPECT_EQ(colour_at(x, row_top - 1), DesignedColours::kBoxBase);
  EXPECT_EQ(colour_at(x, row_top + row_height), DesignedColours::kBoxBase);
  // The text of the marked row still shows: some of its pixels are dark.
  double darkest = 1;
  for (int px = format.left; px < format.left + 60; ++px) {
    for (int py = row_top; py < row_top + row_height; ++py) {
      darkest = std::min(darkest, RelativeLuminance(colour_at(px, py)));
    }
  }
  EXPECT_LT(darkest, 0.1);
  ReleaseDC(results, dc);
}

// A result line that wraps is followed and marked over all its rows.
TEST_F(Win32WindowTest, AWrappedResultIsMarkedOverAllItsRows) {
  std::u16string sum = u"1";
  for (int i = 1; i < 100; ++i) sum += u"+1";
  Paste(input, u"1\r\n" + sum + u"\r\n2");
  SendMessageW(input, EM_SETSEL, 3, 3);
  Key(input, VK_RIGHT);
  const auto rows = window->MarkedRows();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->first, 1);
  EXPECT_GT(rows->last, rows->first);
  EXPECT_EQ(rows->last, RowOf(results, static_cast<int>(WindowText(results).find(u"\r\n2=")) - 1));
}

// A paste of many lines brings its results in steps, the window handling its messages (and so
// painting) between them, and the results come out whole; a key typed meanwhile is not lost.
TEST_F(Win32WindowTest, ALongPasteBringsItsResultsInSteps) {
  std::u16string text;
  for (int i = 0; i < 60000; ++i) text += U16(std::to_string(i) + "+0.5\r\n");
  Paste(input, text);
  const int after_paste = GetWindowTextLengthW(results);
  EXPECT_TRUE(window->FollowingAnEdit());
  const std::u16string counted_so_far = WindowText(Hwnd(Control::状态栏1));
  EXPECT_NE(counted_so_far, u"求和 0　平均值 0　计数 0");
  EXPECT_EQ(counted_so_far.find(u"计数 60000"), std::u16string::npos);
  EXPECT_GT(Pump(), 0);
  EXPECT_FALSE(window->FollowingAnEdit());
  EXPECT_LT(after_paste, GetWindowTextLengthW(results));
  EXPECT_TRUE(WindowText(results) == Expected());
  // The status line counted the lines as they came, and in the end all of them.
  EXPECT_EQ(WindowText(Hwnd(Control::状态栏1)), u"求和 1800000000　平均值 30000　计数 60000");
  // Typed before the steps are over, a key reads the box whole and nothing is lost.
  Paste(input, text);
  Type(input, u"7");
  Pump();
  EXPECT_TRUE(WindowText(results) == Expected());
}

// Random edits as a person makes them, through the controls' own messages: typing, Enter,
// Backspace and Delete anywhere (joining lines), selections replaced, pastes of many lines with
// Chinese and full-width text and lone line feeds, undo, CE and about, the mode, the decimals,
// the calculate button, and typing into the results box. After every step the results box must
// hold what the full recalculation writes for the input.
// Keys, pastes, cuts, Backspace and Delete, Ctrl+Z, CE and the about link are followed from the
// figures the box tells of each change, without reading the whole input box.
TEST_F(Win32WindowTest, EditsAreFollowedWithoutReadingTheWholeBox) {
  std::u16string text;
  for (int i = 0; i < 100000; ++i) text += U16(std::to_string(i % 97) + "*2\r\n");
  Paste(input, text);
  Pump();
  const int compared = window->texts_compared();
  Type(input, u"1+2\r3");
  SendMessageW(input, WM_CHAR, L'\b', 1);
  SendMessageW(input, EM_SETSEL, 10, 10);
  Key(input, VK_DELETE);
  SendMessageW(input, WM_CHAR, L'\b', 1);
  SendMessageW(input, EM_SETSEL, 5, 40);
  SendMessageW(input, WM_CUT, 0, 0);
  SendMessageW(input, WM_PASTE, 0, 0);
  SendMessageW(input, EM_SETSEL, 0, 0);
  Paste(input, u"7\r\n8");
  PressLink();
  Pump();
  EXPECT_EQ(window->texts_compared(), compared);
  EXPECT_TRUE(WindowText(results) == Expected());
  SendMessageW(input, WM_CHAR, 0x1A, 1);  // Ctrl+Z
  Pump();
  EXPECT_EQ(window->texts_compared(), compared);
  EXPECT_TRUE(WindowText(results) == Expected());
  Click(Control::按钮3);
  EXPECT_EQ(window->texts_compared(), compared);
  EXPECT_EQ(WindowText(results), u"");
}

TEST_F(Win32WindowTest, RandomEditsGiveWhatTheFullRecalculationGives) {
  test_support::RandomEdits random(17);
  const auto pick = [&](std::size_t n) { return random.Pick(n); };
  // A Windows box cannot hold the character 0: its texts end there.
  const auto random_text = [&](std::size_t count) {
    std::u16string text = random.Text(count);
    std::erase(text, u'\0');
    return text;
  };
  const auto caret_anywhere = [&](HWND box) {
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(box));
    const std::size_t from = pick(length + 1);
    const std::size_t to = pick(3) == 0 ? std::min(length, from + pick(12)) : from;
    SendMessageW(box, EM_SETSEL, from, static_cast<LPARAM>(to));
  };
  // After typing into the results box, its text is the user's until the next recalculation.
  int typed_into_results_at = -1;
  for (int step = 0; step < 600; ++step) {
    const std::size_t what = pick(20);
    if (what < 8) {
      caret_anywhere(input);
      Type(input, random_text(1 + pick(3)));
    } else if (what < 10) {
      caret_anywhere(input);
      Key(input, pick(2) ? VK_DELETE : VK_BACK);
      if (pick(2)) SendMessageW(input, WM_CHAR, VK_BACK, 1);
    } else if (what < 12) {
      caret_anywhere(input);
      Paste(input, random_text(pick(60)));
    } else if (what == 12) {
      SendMessageW(input, WM_CHAR, 0x1A, 1);  // Ctrl+Z
    } else if (what == 13) {
      if (pick(3) == 0)
        Click(Control::按钮3);
      else
        PressLink();
    } else if (what == 14) {
      Click(Control::选择框2);
    } else if (what == 15) {
      SetFocus(decimals);
      SendMessageW(decimals, EM_SETSEL, 0, -1);
      Type(decimals, pick(3) == 0
                         ? std::u16string()
                         : std::u16string(pick(2) ? u"-" : u"") + char16_t(u'0' + pick(4)));
      if (pick(2)) SendMessageW(decimals, WM_CHAR, VK_BACK, 1);
      SetFocus(input);
    } else if (what == 16) {
      Click(Control::按钮1);
    } else if (what == 17) {
      caret_anywhere(results);
      Type(results, random_text(1));
    } else {
      caret_anywhere(input);
      Type(input, u"\r");
    }
    // The input stays short enough for the full recalculation to be quick.
    if (GetWindowTextLengthW(input) > 4000) {
      SendMessageW(input, EM_SETSEL, 2000, -1);
      Paste(input, u"");
    }
    if (what == 17) {
      typed_into_results_at = window->recalculations();
      continue;
    }
    if (typed_into_results_at == window->recalculations()) continue;
    typed_into_results_at = -1;
    ASSERT_TRUE(WindowText(results) == Expected()) << "step " << step << " (" << what << ")";
  }
}

// The big boxes answer the edit control's messages as an edit control does, in UTF-16 positions,
// whatever characters the text holds: a character beyond the BMP is two positions, and a
// noncharacter one. Text put in breaks lines with CRLF only, and control characters other than
// the edit control's own commands put nothing in.
TEST_F(Win32WindowTest, BigBoxesAnswerAsEditControlsDo) {
  const std::u16string text = u"a\U0001F600b\uFDD0c\r\n中d";
  for (const HWND box : {input, results}) {
    SetWindowTextW(box, reinterpret_cast<const wchar_t*>(text.c_str()));
    EXPECT_EQ(WindowText(box), text);
    EXPECT_EQ(GetWindowTextLengthW(box), static_cast<int>(text.size()));
    EXPECT_FALSE(SendMessageW(box, EM_CANUNDO, 0, 0));
    // Each position, and the selection between two of them, comes back as it was set; the one
    // inside the surrogate pair is its character's start, the one inside the line break the
    // next line's start.
    for (std::size_t at = 0; at <= text.size(); ++at) {
      SendMessageW(box, EM_SETSEL, at, static_cast<LPARAM>(text.size()));
      DWORD start = 0;
      DWORD end = 0;
      SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, at == 2 ? 1u : at == 7 ? 8u : at) << at;
      EXPECT_EQ(end, text.size());
    }
    // Rows: the second line is the second row.
    EXPECT_EQ(SendMessageW(box, EM_LINEFROMCHAR, 9, 0), 1);
    EXPECT_EQ(SendMessageW(box, EM_LINEINDEX, 1, 0), 8);
    EXPECT_EQ(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 2);
    // Typed after the noncharacter, a character lands where the position says.
    SendMessageW(box, EM_SETSEL, 5, 5);
    SendMessageW(box, WM_CHAR, u'x', 1);
    EXPECT_EQ(WindowText(box), u"a\U0001F600b\uFDD0xc\r\n中d");
    // Lone CR and LF put in become line breaks; Ctrl+D, Ctrl+L and the like put nothing in.
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"1\r2\n3\r\n4"));
    EXPECT_EQ(WindowText(box), u"1\r\n2\r\n3\r\n4");
    for (const wchar_t control : {L'\x04', L'\x0C', L'\x14', L'\x15', L'\x7F'}) {
      SendMessageW(box, WM_CHAR, control, 1);
    }
    EXPECT_EQ(WindowText(box), u"1\r\n2\r\n3\r\n4");
    // Ctrl+A's character selects all, with the caret at the end.
    SendMessageW(box, EM_SETSEL, 1, 1);
    SendMessageW(box, WM_CHAR, 0x01, 1);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 10u);
  }
  // The selection shows only in the box with the focus.
  SetFocus(input);
  EXPECT_EQ(SendMessageW(input, SCI_GETSELECTIONHIDDEN, 0, 0), 0);
  SetFocus(results);
  EXPECT_NE(SendMessageW(input, SCI_GETSELECTIONHIDDEN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(results, SCI_GETSELECTIONHIDDEN, 0, 0), 0);
}

// The same at a hundred thousand lines, where a slip in the figures of an edit would leave a
// result line out of place far from the edit: every edit, undo and clipboard commands included,
// is followed from the figures the box tells, and the results stay what the full recalculation
// gives.
TEST_F(Win32WindowTest, RandomEditsOfAHundredThousandLinesGiveWhatTheFullRecalculationGives) {
  test_support::RandomEdits random(23);
  const auto pick = [&](std::size_t n) { return random.Pick(n); };
  const auto random_text = [&](std::size_t count) {
    std::u16string text = random.Text(count);
    std::erase(text, u'\0');
    return text;
  };
  std::u16string text;
  for (int i = 0; i < 100000; ++i) {
    text +=
        (i % 7 == 0 ? random_text(1 + pick(4)) : U16(std::to_string(i % 89) + "+1/3")) + u"\r\n";
  }
  Paste(input, text);
  Pump();
  ASSERT_TRUE(WindowText(results) == Expected());
  const int compared = window->texts_compared();
  const auto select_anywhere = [&] {
    const auto length = static_cast<std::size_t>(GetWindowTextLengthW(input));
    // Near either end as often as anywhere between.
    const std::size_t where = pick(3) == 0   ? pick(200)
                              : pick(2) == 0 ? length - std::min(length, pick(200))
                                             : pick(length + 1);
    const std::size_t to = pick(3) == 0 ? std::min(length, where + pick(300)) : where;
    SendMessageW(input, EM_SETSEL, where, static_cast<LPARAM>(to));
  };
  for (int step = 1; step <= 300; ++step) {
    select_anywhere();
    switch (pick(8)) {
      case 0: Type(input, random_text(1 + pick(3))); break;
      case 1: Type(input, u"\r"); break;
      case 2: Key(input, VK_DELETE); break;
      case 3: SendMessageW(input, WM_CHAR, L'\b', 1); break;
      case 4: Paste(input, random_text(pick(80))); break;
      case 5:
        SendMessageW(input, WM_CUT, 0, 0);
        if (pick(2)) SendMessageW(input, WM_PASTE, 0, 0);
        break;
      case 6: SendMessageW(input, WM_CHAR, 0x1A, 1); break;   // Ctrl+Z
      default: SendMessageW(input, WM_CHAR, 0x16, 1); break;  // Ctrl+V
    }
    Pump();
    if (step % 100 == 0) {
      ASSERT_TRUE(WindowText(results) == Expected()) << "step " << step;
    }
  }
  EXPECT_EQ(window->texts_compared(), compared);
}

// A window that keeps its state in a folder, made and shown as the program does.
struct KeptWindow {
  explicit KeptWindow(const std::filesystem::path& folder)
      : window(MainWindow::Create(GetModuleHandleW(nullptr))) {
    if (window == nullptr) return;
    window->KeepState(folder);
    window->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window->Handle());
    Pump();
  }
  ~KeptWindow() {
    window.reset();
    PumpMessages(nullptr);
  }
  int Pump() { return PumpMessages(window.get()); }
  HWND Hwnd(Control control) const { return window->ControlWindow(control); }
  std::u16string Status() const { return WindowText(Hwnd(Control::状态栏1)); }

  std::unique_ptr<MainWindow> window;
};

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<SavedState> SavedIn(const std::filesystem::path& folder) {
  return ParseState(FileText(folder / "state"));
}

// Handles messages for up to `milliseconds`, until `done` holds.
template <typename Done>
bool PumpUntil(MainWindow* window, int milliseconds, Done done) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
  while (!done()) {
    if (static_cast<int>(until - GetTickCount()) <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    PumpMessages(window);
  }
  return true;
}

TEST(Win32KeptState, TextModeDecimalsOnTopAndSizeComeBackAtTheNextStart) {
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  {
    KeptWindow first(folder);
    ASSERT_NE(first.window, nullptr);
    const HWND input = first.Hwnd(Control::编辑框1);
    SetFocus(input);
    for (const char16_t c : std::u16string(u"1/3\rsqrt(16)·✓\U0001F600")) {
      SendMessageW(input, WM_CHAR, c, 1);
    }
    SendMessageW(first.Hwnd(Control::选择框2), BM_CLICK, 0, 0);
    SendMessageW(first.Hwnd(Control::编辑框3), WM_CHAR, u'2', 1);
    SendMessageW(first.Hwnd(Control::选择框1), BM_CLICK, 0, 0);
    // A client area of 600 x 500 at 96 DPI.
    const int dpi = first.window->Dpi();
    RECT outer{0, 0, Scaled(600, dpi), Scaled(500, dpi)};
    AdjustWindowRectEx(
        &outer, static_cast<DWORD>(GetWindowLongPtrW(first.window->Handle(), GWL_STYLE)), FALSE, 0);
    SetWindowPos(first.window->Handle(), nullptr, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    first.Pump();
    // As Esc, Alt+F4 and the close button do.
    SendMessageW(first.window->Handle(), WM_CLOSE, 0, 0);
  }
  KeptWindow second(folder);
  ASSERT_NE(second.window, nullptr);
  second.Pump();
  const HWND main = second.window->Handle();
  const HWND input = second.Hwnd(Control::编辑框1);
  EXPECT_EQ(WindowText(input), u"1/3\r\nsqrt(16)·✓\U0001F600");
  EXPECT_TRUE(second.window->IsChecked(Control::选择框2));
  EXPECT_TRUE(second.window->IsChecked(Control::选择框1));
  EXPECT_TRUE(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(WindowText(second.Hwnd(Control::编辑框3)), u"2");
  RECT client{};
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, Scaled(600, second.window->Dpi()));
  EXPECT_EQ(client.bottom, Scaled(500, second.window->Dpi()));
  RECT outer{};
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
  EXPECT_EQ(WindowText(second.Hwnd(Control::编辑框2)), u"1/3=0.33\r\nsqrt(16)=4.00\r\n");
  // The restored text is where the history starts: undo takes nothing away.
  EXPECT_FALSE(SendMessageW(input, EM_CANUNDO, 0, 0));
  SendMessageW(input, WM_CHAR, 0x1A, 1);  // Ctrl+Z
  EXPECT_EQ(WindowText(input), u"1/3\r\nsqrt(16)·✓\U0001F600");
  EXPECT_EQ(second.Status(), u"求和 4.33　平均值 2.17　计数 2");
}

// A second after the last change the state is saved without closing; each change starts the
// second again.
TEST(Win32KeptState, SavedASecondAfterTheLastChange) {
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  KeptWindow run(folder);
  ASSERT_NE(run.window, nullptr);
  const HWND input = run.Hwnd(Control::编辑框1);
  SetFocus(input);
  for (const char16_t c : std::u16string(u"7*6")) SendMessageW(input, WM_CHAR, c, 1);
  const DWORD typed = GetTickCount();
  EXPECT_FALSE(std::filesystem::exists(folder / "state"));
  ASSERT_TRUE(PumpUntil(run.window.get(), 3000, [&] {
    const auto saved = SavedIn(folder);
    return saved && saved->input == "7*6";
  }));
  EXPECT_GE(GetTickCount() - typed, MainWindow::kQuietMilliseconds - 50);
  // The mode, the decimals, the on-top box and the size are changes too.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool(const SavedState&)> saved;
  };
  const Case cases[] = {
      {"科学计算", [&] { SendMessageW(run.Hwnd(Control::选择框2), BM_CLICK, 0, 0); },
       [](const SavedState& s) { return s.scientific; }},
      {"the decimals", [&] { SendMessageW(run.Hwnd(Control::编辑框3), WM_CHAR, u'3', 1); },
       [](const SavedState& s) { return s.decimals == "3"; }},
      {"置顶", [&] { SendMessageW(run.Hwnd(Control::选择框1), BM_CLICK, 0, 0); },
       [](const SavedState& s) { return s.on_top; }},
      {"the size",
       [&] {
         RECT outer{};
         GetWindowRect(run.window->Handle(), &outer);
         SetWindowPos(run.window->Handle(), nullptr, 0, 0, outer.right - outer.left + 40,
                      outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
       },
       [](const SavedState& s) { return s.width > 422; }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(PumpUntil(run.window.get(), 3000, [&] {
      const auto saved = SavedIn(folder);
      return saved && c.saved(*saved);
    })) << c.what;
  }
}

// Every way of closing the window, and the end of the session, writes what it holds at once.
TEST(Win32KeptState, ClosingOrTheSessionsEndSavesAtOnce) {
  struct Case {
    const char* what;
    std::function<void(MainWindow&)> close;
  };
  const Case cases[] = {
      {"Esc",
       [](MainWindow& w) {
         MSG message{w.ControlWindow(Control::编辑框1), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
         w.PreTranslate(message);
       }},
      {"Alt+F4 or the close button",
       [](MainWindow& w) { SendMessageW(w.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the session's end",
       [](MainWindow& w) {
         EXPECT_TRUE(SendMessageW(w.Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
         SendMessageW(w.Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
       }},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = FreshFolder() / "Orlinde";
    KeptWindow run(folder);
    ASSERT_NE(run.window, nullptr);
    const HWND input = run.Hwnd(Control::编辑框1);
    for (const char16_t c : std::u16string(u"5+5")) SendMessageW(input, WM_CHAR, c, 1);
    c.close(*run.window);
    const auto saved = SavedIn(folder);
    ASSERT_TRUE(saved.has_value()) << c.what;
    EXPECT_EQ(saved->input, "5+5") << c.what;
  }
}

// A maximised window keeps the size it comes back to.
TEST(Win32KeptState, AMaximisedWindowKeepsItsNormalSize) {
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  KeptWindow run(folder);
  ASSERT_NE(run.window, nullptr);
  ShowWindow(run.window->Handle(), SW_MAXIMIZE);
  run.Pump();
  const SavedState state = run.window->Snapshot();
  EXPECT_EQ(state.width, 422);
  EXPECT_EQ(state.height, 358);
}

TEST(Win32KeptState, ASecondWindowStartsEmptyAndNeverWritesOverTheFirst) {
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  auto first = std::make_unique<KeptWindow>(folder);
  ASSERT_NE(first->window, nullptr);
  first->window->SetBoxText(Control::编辑框1, "1+1");
  first->window->SaveState(true);
  {
    KeptWindow second(folder);
    EXPECT_FALSE(second.window->KeepsState());
    EXPECT_EQ(WindowText(second.Hwnd(Control::编辑框1)), u"");
    second.window->SetBoxText(Control::编辑框1, "2+2");
    SendMessageW(second.window->Handle(), WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(SavedIn(folder)->input, "1+1");
  first.reset();
  KeptWindow third(folder);
  EXPECT_EQ(WindowText(third.Hwnd(Control::编辑框1)), u"1+1");
}

TEST(Win32KeptState, ADamagedFileIsSetAsideAndTheWindowStartsEmpty) {
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "state", std::ios::binary) << "orlinde-state 1\nscientific=maybe\n";
  KeptWindow run(folder);
  ASSERT_NE(run.window, nullptr);
  EXPECT_EQ(WindowText(run.Hwnd(Control::编辑框1)), u"");
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("state.damaged")) {
      ++aside;
      EXPECT_EQ(FileText(entry.path()), "orlinde-state 1\nscientific=maybe\n");
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST(Win32KeptState, AFolderThatCannotBeWrittenIsSaidOnceInTheStatusLine) {
  // A file where the folder should be stops every write.
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  std::ofstream(folder) << "not a folder";
  KeptWindow run(folder);
  ASSERT_NE(run.window, nullptr);
  run.window->SetBoxText(Control::编辑框1, "5");
  run.window->SaveState(true);
  ASSERT_TRUE(PumpUntil(run.window.get(), 3000, [&] {
    return run.Status().starts_with(u"无法保存");
  })) << TextToUtf8(Utf16ToText(run.Status()));
  // The window goes on: the next edit shows the figures again, and the same failure is not
  // said a second time.
  run.window->SetBoxText(Control::编辑框1, "5\r\n6");
  run.window->SaveState(true);
  PumpUntil(run.window.get(), 300, [] { return false; });
  EXPECT_EQ(run.Status(), u"求和 11　平均值 5.5　计数 2");
  EXPECT_EQ(FileText(folder), "not a folder");
}

// A long text comes back as a long paste does, in steps, and whole.
TEST(Win32KeptState, ALongTextComesBackWhole) {
  const std::filesystem::path folder = FreshFolder() / "Orlinde";
  SavedState state;
  for (int i = 0; i < 30000; ++i) state.input += std::to_string(i) + "+0.5\n";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "state", std::ios::binary) << SerialiseState(state);
  KeptWindow run(folder);
  ASSERT_NE(run.window, nullptr);
  run.Pump();
  EXPECT_FALSE(run.window->FollowingAnEdit());
  EXPECT_EQ(GetWindowTextLengthW(run.Hwnd(Control::编辑框1)),
            static_cast<int>(state.input.size() + 30000));
  EXPECT_EQ(run.Status(), u"求和 450000000　平均值 15000　计数 30000");
  EXPECT_FALSE(SendMessageW(run.Hwnd(Control::编辑框1), EM_CANUNDO, 0, 0));
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::u16string text(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                      static_cast<int>(text.size()));
  return text;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  if (utf16.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(utf16.data());
  const int size = static_cast<int>(utf16.size());
  std::string text(static_cast<std::size_t>(
                       WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, size, text.data(), static_cast<int>(text.size()), nullptr,
                      nullptr);
  return text;
}

// The conformance cases' driver: the window made as the program makes it, its keys delivered as
// the message loop delivers them (the window's PreTranslate first, then the key down, the
// character a US keyboard's key makes, and the key up), its clicks as the controls' own.
class Win32WindowDriver : public test_support::WindowDriver {
 public:
  Win32WindowDriver() : window_(MainWindow::Create(GetModuleHandleW(nullptr))) {
    if (window_ == nullptr) return;
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window_->Handle());
    Pump();
  }
  ~Win32WindowDriver() override {
    window_.reset();
    Pump();
  }
  bool made() const { return window_ != nullptr; }

  void Type(Control box, std::string_view utf8) override {
    const HWND edit = Hwnd(box);
    SetFocus(edit);
    for (const char16_t c : Utf8ToUtf16(utf8)) SendMessageW(edit, WM_CHAR, c, 1);
    Pump();
  }
  void Paste(Control box, std::string_view utf8) override {
    std::string text;
    for (const char c : utf8) {
      if (c == '\n') text += '\r';
      text += c;
    }
    SetClipboardText(text);
    Press(box, test_support::Key::kV, kModifierCtrl);
  }
  void Press(Control control, test_support::Key key, ModifierState modifiers) override {
    SetFocus(Hwnd(control));
    Pump();
    std::initializer_list<int> none{}, ctrl{VK_CONTROL}, shift{VK_SHIFT},
        ctrl_shift{VK_CONTROL, VK_SHIFT}, ctrl_alt{VK_CONTROL, VK_MENU};
    const bool with_ctrl = (modifiers & kModifierCtrl) != 0;
    const bool with_shift = (modifiers & kModifierShift) != 0;
    const bool with_alt = (modifiers & kModifierAlt) != 0;
    const HeldKeys held(with_alt     ? ctrl_alt
                        : with_ctrl  ? (with_shift ? ctrl_shift : ctrl)
                        : with_shift ? shift
                                     : none);
    const auto [virtual_key, character] = KeyOf(key, with_ctrl, with_shift, with_alt);
    const UINT scan = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | static_cast<LPARAM>(scan << 16);
    MSG message{GetFocus(), WM_KEYDOWN, virtual_key, down, 0, {}};
    if (!window_->PreTranslate(message)) {
      DispatchMessageW(&message);
      if (character != 0 && GetFocus() != nullptr) {
        SendMessageW(GetFocus(), WM_CHAR, character, down);
      }
    }
    Pump();
    if (window_->Handle() != nullptr && GetFocus() != nullptr) {
      SendMessageW(GetFocus(), WM_KEYUP, virtual_key, down | (LPARAM{3} << 30));
      Pump();
    }
  }
  void Click(Control control) override {
    if (control == Control::超级链接框1) {
      SendMouse(control, WM_LBUTTONDOWN);
      SendMouse(control, WM_LBUTTONUP);
    } else {
      SendMessageW(Hwnd(control), BM_CLICK, 0, 0);
    }
    Pump();
  }
  void DoubleClick(Control control) override {
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
      SendMouse(control, message);
    }
    Pump();
  }
  void Select(Control box, int start, int end) override {
    SendMessageW(Hwnd(box), EM_SETSEL, static_cast<WPARAM>(start), end);
  }

  std::string Text(Control box) override { return Utf16ToUtf8(WindowText(Hwnd(box))); }
  test_support::BoxSelection Selection(Control box) override {
    DWORD start = 0, end = 0;
    SendMessageW(Hwnd(box), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }
  bool IsChecked(Control check_box) override {
    return SendMessageW(Hwnd(check_box), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  std::optional<Control> Focus() override {
    const HWND focus = GetFocus();
    for (int i = 0; i <= static_cast<int>(Control::脚本组件2); ++i) {
      const auto control = static_cast<Control>(i);
      if (focus != nullptr && focus == Hwnd(control)) return control;
    }
    return std::nullopt;
  }
  std::optional<std::string> ClipboardText() override {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = Utf16ToUtf8(static_cast<const char16_t*>(GlobalLock(data)));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }
  void SetClipboardText(std::string_view utf8) override {
    const std::u16string text = Utf8ToUtf16(utf8);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(memory);
    // A clipboard opened without an owner cannot take data.
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  std::string_view ClipboardLineBreak() const override { return "\r\n"; }
  int Recalculations() override { return window_->recalculations(); }
  bool StaysOnTop() override {
    return (GetWindowLongPtrW(window_->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  }
  bool IsOpen() override {
    return window_->Handle() != nullptr && IsWindowVisible(window_->Handle());
  }
  WindowServices& Services() override { return *window_; }

 private:
  struct KeyStroke {
    UINT virtual_key;
    char16_t character;  // what TranslateMessage makes of it on a US keyboard; 0 for none
  };
  static KeyStroke KeyOf(test_support::Key key, bool ctrl, bool shift, bool alt) {
    using test_support::Key;
    // A letter with Ctrl makes its control character; with Ctrl and Alt together, none.
    const auto letter = [&](char16_t c) {
      if (alt) return KeyStroke{static_cast<UINT>(c), 0};
      if (ctrl) return KeyStroke{static_cast<UINT>(c), static_cast<char16_t>(c - u'A' + 1)};
      return KeyStroke{static_cast<UINT>(c), static_cast<char16_t>(shift ? c : c - u'A' + u'a')};
    };
    switch (key) {
      case Key::kBackspace: return {VK_BACK, u'\b'};
      case Key::kDelete: return {VK_DELETE, 0};
      case Key::kEnter: return {VK_RETURN, u'\r'};
      case Key::kTab: return {VK_TAB, u'\t'};
      case Key::kEscape: return {VK_ESCAPE, 0x1B};
      case Key::kSpace: return {VK_SPACE, u' '};
      case Key::kLeft: return {VK_LEFT, 0};
      case Key::kA: return letter(u'A');
      case Key::kV: return letter(u'V');
      case Key::kZ: return letter(u'Z');
    }
    return {0, 0};
  }

  HWND Hwnd(Control control) const { return window_->ControlWindow(control); }
  void SendMouse(Control control, UINT message) {
    SendMessageW(Hwnd(control), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(5, 5));
  }
  // Handles what is waiting, as the program's message loop does.
  void Pump() { PumpMessages(window_.get()); }

  std::unique_ptr<MainWindow> window_;
};

}  // namespace

namespace test_support {

std::unique_ptr<WindowDriver> OpenWindow() {
  auto driver = std::make_unique<Win32WindowDriver>();
  if (!driver->made()) throw std::runtime_error("the window could not be created");
  return driver;
}

}  // namespace test_support
}  // namespace orlinde
