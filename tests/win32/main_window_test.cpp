// The Windows window, created as the program creates it and driven through the messages that
// keys, clicks and pastes send its controls: its controls where and as they should be, every
// binding, and random edits whose results box must equal the full recalculation's after each
// step. Runs under Wine on a display (scripts/build-windows.sh); the DPI is whatever the system
// has, and the places are checked at that DPI.
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "gui/common/calculate_all.h"
#include "gui/common/commands.h"
#include "gui/common/colours.h"
#include "gui/win32/main_window.h"
#include "support/memory_window.h"
#include "support/random_edits.h"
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

  // Handles what is waiting, as the program's message loop does, and waits for the steps of a
  // long edit, which come as timer messages; returns how many of those it handled.
  int Pump() {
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
      {Control::编辑框2, u"Edit", 1, 216, 420, 120, u"", 12},
      {Control::编辑框1, u"Edit", 1, 32, 420, 144, u"", 12},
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

  // The client area holds the controls; the frame is fixed, with a minimise button only.
  RECT client{};
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(client.right, Scaled(422, dpi));
  EXPECT_EQ(client.bottom, Scaled(338, dpi));
  const LONG_PTR style = GetWindowLongPtrW(window->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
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

TEST_F(Win32WindowTest, AtStartTheBoxesAreEmptyAndNothingHasRun) {
  EXPECT_EQ(WindowText(input), u"");
  EXPECT_EQ(WindowText(results), u"");
  EXPECT_EQ(window->recalculations(), 0);
  EXPECT_FALSE(window->IsChecked(Control::选择框1));
  EXPECT_FALSE(window->IsChecked(Control::选择框2));
  EXPECT_EQ(GetFocus(), input);
}

TEST_F(Win32WindowTest, TypingAndPastingRecalculateOnceEach) {
  Type(input, u"1");
  EXPECT_EQ(window->recalculations(), 1);
  EXPECT_EQ(WindowText(results), u"1=1\r\n");
  Paste(input, u"+1\r\n2*3\r\n（1+2）×3");
  EXPECT_EQ(window->recalculations(), 2);
  EXPECT_EQ(WindowText(results), U16("1+1=2\r\n2*3=6\r\n(1+2)*3=9\r\n"));
  // Enter makes a line break, which adds a line only once something follows it.
  Type(input, u"\r");
  EXPECT_EQ(WindowText(input), U16("1+1\r\n2*3\r\n（1+2）×3\r\n"));
  EXPECT_EQ(window->recalculations(), 3);
  Type(input, u"\r");
  EXPECT_EQ(WindowText(results), U16("1+1=2\r\n2*3=6\r\n(1+2)*3=9\r\n=0\r\n"));
  // The results end with the caret after their last line.
  DWORD start = 0, end = 0;
  SendMessageW(results, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, static_cast<DWORD>(GetWindowTextLengthW(results)));
  EXPECT_EQ(end, start);
}

TEST_F(Win32WindowTest, ModeAndDecimalsRecalculateEveryLine) {
  Paste(input, u"sqrt(4)+50%\r\n1/3");
  EXPECT_EQ(WindowText(results), u"(4)+50=54\r\n1/3=0.3333333333333\r\n");
  Click(Control::选择框2);
  EXPECT_EQ(WindowText(results), u"sqrt(4)+0.5=2.5\r\n1/3=0.3333333333333\r\n");
  Type(decimals, u"2");
  EXPECT_EQ(WindowText(results), u"sqrt(4)+0.5=2.50\r\n1/3=0.33\r\n");
  // A lone "-" rounds to whole numbers.
  SendMessageW(decimals, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-"));
  EXPECT_EQ(WindowText(results), u"sqrt(4)+0.5=3\r\n1/3=0\r\n");
  Click(Control::选择框2);
  EXPECT_EQ(WindowText(results), Expected());
}

TEST_F(Win32WindowTest, MoneyAddsUpAsOnPaperInEitherMode) {
  Paste(input, u"100-99.99\r\n0.1+0.2-0.3\r\n19.99*3-59.97\r\n1000*(1+5%)\r\n0-0.4");
  EXPECT_EQ(WindowText(results),
            u"100-99.99=0.01\r\n0.1+0.2-0.3=0\r\n19.99*3-59.97=0\r\n"
            u"1000*(1+5)=6000\r\n0-0.4=-0.4\r\n");
  Click(Control::选择框2);
  SendMessageW(decimals, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-"));
  EXPECT_EQ(WindowText(results),
            u"100-99.99=0\r\n0.1+0.2-0.3=0\r\n19.99*3-59.97=0\r\n"
            u"1000*(1+0.05)=1050\r\n0-0.4=0\r\n");
}

TEST_F(Win32WindowTest, TheDecimalsBoxTakesWholeNumbersAndNormalisesWhenLeft) {
  SetFocus(decimals);
  Type(decimals, u"a.");
  EXPECT_EQ(WindowText(decimals), u"");
  Type(decimals, u"-12");
  EXPECT_EQ(WindowText(decimals), u"-12");
  Type(decimals, u"\r\t");  // Enter and Tab change nothing in it
  EXPECT_EQ(WindowText(decimals), u"-12");

  struct Case {
    const char16_t* typed;
    const char16_t* left;
    int runs_when_left;
  } cases[] = {
      {u"7x", u"7", 1},
      {u"0", u"", 1},
      {u"-0", u"", 1},
      {u"00", u"", 1},
      {u"99999999999", u"2147483647", 1},
      {u"12", u"12", 0},
  };
  for (const Case& c : cases) {
    SetFocus(decimals);
    SendMessageW(decimals, EM_SETSEL, 0, -1);
    Paste(decimals, c.typed);  // a paste puts any text in
    EXPECT_EQ(WindowText(decimals), c.typed);
    const int runs = window->recalculations();
    SetFocus(input);
    EXPECT_EQ(WindowText(decimals), c.left) << reinterpret_cast<const wchar_t*>(c.typed);
    EXPECT_EQ(window->recalculations() - runs, c.runs_when_left);
  }

  // With «007» in the box, the calculate button first takes the focus, which normalises the box
  // and recalculates; then its click recalculates again.
  SetFocus(decimals);
  SendMessageW(decimals, EM_SETSEL, 0, -1);
  Paste(decimals, u"007");
  const int runs = window->recalculations();
  Click(Control::按钮1);
  EXPECT_EQ(WindowText(decimals), u"7");
  EXPECT_EQ(window->recalculations() - runs, 2);
}

TEST_F(Win32WindowTest, ClearAndAboutAreEditsThatUndoTakesBack) {
  Type(input, u"1+2");
  Click(Control::按钮3);
  EXPECT_EQ(WindowText(input), u"");
  EXPECT_EQ(WindowText(results), u"");
  SetFocus(input);
  SendMessageW(input, WM_CHAR, 0x1A, 1);  // Ctrl+Z
  EXPECT_EQ(WindowText(input), u"1+2");
  EXPECT_EQ(WindowText(results), u"1+2=3\r\n");

  // The about text goes in front as an edit of its own: the box's single undo does not join it
  // to the undo before, which put «1+2» back at the same place.
  PressLink();
  EXPECT_EQ(WindowText(input), TextToUtf16(AboutText()) + u"1+2");
  EXPECT_EQ(WindowText(results), Expected());
  SendMessageW(input, WM_CHAR, 0x1A, 1);
  EXPECT_EQ(WindowText(input), u"1+2");
  EXPECT_EQ(WindowText(results), u"1+2=3\r\n");
  // Typing at the end and CE: undo brings back what CE took.
  SendMessageW(input, EM_SETSEL, 3, 3);
  Type(input, u"0");
  Click(Control::按钮3);
  SendMessageW(input, WM_CHAR, 0x1A, 1);
  EXPECT_EQ(WindowText(input), u"1+20");
  EXPECT_EQ(WindowText(results), u"1+20=21\r\n");

  // A double click inserts the about text once: its second press has no command.
  PressLink(WM_LBUTTONDOWN);
  PressLink(WM_LBUTTONUP);
  PressLink(WM_LBUTTONDBLCLK);
  PressLink(WM_LBUTTONUP);
  EXPECT_EQ(WindowText(input), TextToUtf16(AboutText()) + u"1+20");

  // CE on an empty box still recalculates once.
  Click(Control::按钮3);
  const int runs = window->recalculations();
  Click(Control::按钮3);
  EXPECT_EQ(window->recalculations() - runs, 1);
}

TEST_F(Win32WindowTest, CopyResultsOffersUnicodeTextAndCodePage936Bytes) {
  // Set the clipboard to something known first.
  ASSERT_TRUE(OpenClipboard(window->Handle()));
  EmptyClipboard();
  const HGLOBAL marker = GlobalAlloc(GMEM_MOVEABLE, 8);
  std::memcpy(GlobalLock(marker), "marker", 7);
  GlobalUnlock(marker);
  SetClipboardData(CF_TEXT, marker);
  CloseClipboard();

  Click(Control::按钮2);  // an empty results box leaves the clipboard as it was
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "marker");
  CloseClipboard();

  Click(Control::选择框2);
  Paste(input, U16("（1+2）*3\r\n1/4"));
  Click(Control::按钮2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  const HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(unicode, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(unicode))),
            U16("（1+2）*3=9\r\n1/4=0.25\r\n"));
  GlobalUnlock(unicode);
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

TEST_F(Win32WindowTest, CtrlASelectsAllOfABigBoxAndNothingElseDoes) {
  Paste(input, U16("1+1\r\n计算2\r\n3"));
  Paste(results, u"typed by hand");
  const auto selection = [](HWND box) {
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::pair{start, end};
  };
  for (const HWND box : {input, results}) {
    const DWORD length = static_cast<DWORD>(GetWindowTextLengthW(box));
    SendMessageW(box, EM_SETSEL, 1, 1);
    {
      const HeldKeys ctrl({VK_CONTROL});
      Key(box, 'A');
    }
    EXPECT_EQ(selection(box), std::pair(DWORD{0}, length));
    // Ctrl+Shift+A is left out: Wine's version-6 edit control selects everything on it by
    // itself, and the control's own handling of a key always follows the window's.
    for (const auto& keys :
         {std::initializer_list<int>{VK_CONTROL, VK_MENU}, std::initializer_list<int>{}}) {
      SendMessageW(box, EM_SETSEL, 1, 1);
      const HeldKeys held(keys);
      Key(box, 'A');
      EXPECT_EQ(selection(box), std::pair(DWORD{1}, DWORD{1})) << keys.size();
    }
  }
  // The command's own selection, in the Text's bytes, covers a box whose characters outside the
  // code page take two places each but a byte each in the Text.
  SendMessageW(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1\U0001F600\U0001F600+2"));
  SendMessageW(input, EM_SETSEL, 1, 1);
  SelectAllOnCtrlA(*window, Control::编辑框1, kVirtualKeyA, kModifierCtrl);
  EXPECT_EQ(selection(input), std::pair(DWORD{0}, DWORD{7}));
}

TEST_F(Win32WindowTest, TheOnTopBoxKeepsTheWindowAboveOthers) {
  const auto topmost = [&] {
    return (GetWindowLongPtrW(window->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  EXPECT_FALSE(topmost());
  Click(Control::选择框1);
  EXPECT_TRUE(topmost());
  Click(Control::选择框1);
  EXPECT_FALSE(topmost());
}

TEST_F(Win32WindowTest, TabMovesTheFocusInReadingOrderAndEscCloses) {
  SetFocus(input);
  const Control order[] = {Control::按钮3,   Control::按钮2,   Control::按钮1,   Control::编辑框3,
                           Control::编辑框2, Control::选择框2, Control::选择框1, Control::编辑框1};
  for (const Control next : order) {
    Key(GetFocus(), VK_TAB);
    EXPECT_EQ(GetFocus(), Hwnd(next)) << ControlName(next);
  }
  {
    const HeldKeys shift({VK_SHIFT});
    Key(GetFocus(), VK_TAB);
  }
  EXPECT_EQ(GetFocus(), Hwnd(Control::选择框1));
  EXPECT_EQ(WindowText(input), u"");  // no box took a tab

  // Enter on a button clicks nothing.
  SetFocus(Hwnd(Control::按钮3));
  Type(input, u"5");
  Key(Hwnd(Control::按钮3), VK_RETURN);
  Pump();
  EXPECT_EQ(WindowText(input), u"5");

  SetFocus(input);
  Key(input, VK_ESCAPE);
  Pump();
  EXPECT_EQ(window->Handle(), nullptr);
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

TEST_F(Win32WindowTest, TheBoxesHoldFarMoreThan32KCharacters) {
  std::u16string lines;
  for (int i = 0; i < 20000; ++i) lines += U16(std::to_string(i) + "*2\r\n");
  Paste(input, lines);
  Pump();
  EXPECT_EQ(WindowText(input), lines);
  EXPECT_EQ(WindowText(results), Expected());
  EXPECT_GT(GetWindowTextLengthW(results), 200000);
}

// A paste of many lines brings its results in steps, the window handling its messages (and so
// painting) between them, and the results come out whole; a key typed meanwhile is not lost.
TEST_F(Win32WindowTest, ALongPasteBringsItsResultsInSteps) {
  std::u16string text;
  for (int i = 0; i < 60000; ++i) text += U16(std::to_string(i) + "+0.5\r\n");
  Paste(input, text);
  const int after_paste = GetWindowTextLengthW(results);
  EXPECT_TRUE(window->FollowingAnEdit());
  EXPECT_GT(Pump(), 0);
  EXPECT_FALSE(window->FollowingAnEdit());
  EXPECT_LT(after_paste, GetWindowTextLengthW(results));
  EXPECT_TRUE(WindowText(results) == Expected());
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
// Keys, pastes, cuts, Backspace and Delete, CE and the about link are followed from their figures
// without reading the whole input box; only Ctrl+Z, whose edit can be anything, compares texts.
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
  const int after_undo = window->texts_compared();
  EXPECT_GT(after_undo, compared);
  EXPECT_TRUE(WindowText(results) == Expected());
  Click(Control::按钮3);
  EXPECT_EQ(window->texts_compared(), after_undo);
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

}  // namespace
}  // namespace orlinde
