// orlinde-cli.exe at a Windows console: the keys a person types, the results on the screen. The
// program gets a console of its own without a window (CREATE_NO_WINDOW), which this test then
// shares to type into it and read its screen back, so it needs no display.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cli_runner.h"

namespace orlinde::testing {
namespace {

using Clock = std::chrono::steady_clock;

// orlinde-cli in a console of its own, which this process attaches to.
class ConsoleRun {
 public:
  ConsoleRun(const std::vector<std::string>& args, UINT code_page) {
    saved_ = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
              GetStdHandle(STD_ERROR_HANDLE)};
    FreeConsole();
    process_ = StartCli(args, nullptr, CREATE_NO_WINDOW);
    if (process_ == nullptr) return;
    // The console exists once the program has started; it then waits for the first key.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!AttachConsole(GetProcessId(process_))) {
      if (Clock::now() > end) return;
      Sleep(5);
    }
    attached_ = true;
    input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    SetConsoleCP(code_page);
    SetConsoleOutputCP(code_page);
  }
  ~ConsoleRun() {
    if (process_ != nullptr) WaitForExit(process_, 0);
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
    if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
    if (attached_) FreeConsole();
    SetStdHandle(STD_INPUT_HANDLE, saved_.in);
    SetStdHandle(STD_OUTPUT_HANDLE, saved_.out);
    SetStdHandle(STD_ERROR_HANDLE, saved_.err);
  }
  ConsoleRun(const ConsoleRun&) = delete;
  ConsoleRun& operator=(const ConsoleRun&) = delete;

  bool Ready() const { return attached_ && output_ != INVALID_HANDLE_VALUE; }

  // Each character as a key pressed and released; "\r" is Enter, "\x1a" Ctrl-Z.
  void Type(const std::string& utf8) const {
    for (const wchar_t c : Utf8ToWide(utf8)) {
      INPUT_RECORD keys[2]{};
      for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& key = keys[i].Event.KeyEvent;
        key.bKeyDown = i == 0;
        key.wRepeatCount = 1;
        key.uChar.UnicodeChar = c;
        key.wVirtualKeyCode = c == L'\r' ? VK_RETURN : c == L'\x1a' ? 'Z' : 0;
        key.dwControlKeyState = c == L'\x1a' ? LEFT_CTRL_PRESSED : 0;
      }
      DWORD written = 0;
      ASSERT_TRUE(WriteConsoleInputW(input_, keys, 2, &written)) << GetLastError();
    }
  }

  // The screen's text as UTF-8, one line of text for each row, without the blanks at the
  // ends; a character two cells wide counts once.
  std::string Screen() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) return "";
    const SHORT width = info.dwSize.X, rows = info.dwCursorPosition.Y + 1;
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(width) * rows);
    SMALL_RECT area{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(rows - 1)};
    if (!ReadConsoleOutputW(output_, cells.data(), {width, rows}, {0, 0}, &area)) return "";
    std::wstring text;
    for (SHORT row = 0; row < rows; ++row) {
      std::wstring line;
      for (SHORT column = 0; column < width; ++column) {
        const CHAR_INFO& cell = cells[static_cast<std::size_t>(row) * width + column];
        if (cell.Attributes & COMMON_LVB_TRAILING_BYTE) continue;
        line += cell.Char.UnicodeChar;
      }
      while (!line.empty() && (line.back() == L' ' || line.back() == L'\0')) line.pop_back();
      text += line + L"\n";
    }
    return WideToUtf8(text);
  }

  bool WaitForScreen(const std::string& wanted, double seconds = 10) const {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Screen().find(wanted) == std::string::npos) {
      if (Clock::now() > end) return false;
      Sleep(5);
    }
    return true;
  }

  // The exit status, once the program has ended; -1 when it had to be killed.
  int Exit(double seconds = 10) {
    const HANDLE process = process_;
    process_ = nullptr;
    return WaitForExit(process, seconds);
  }

  HANDLE output() const { return output_; }

 private:
  StandardHandles saved_;
  HANDLE process_ = nullptr;
  bool attached_ = false;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
};

// Code page 437 holds no Chinese, 936 does: the results show in both, written as UTF-16.
constexpr UINT kCodePages[] = {437, 936};

TEST(CliAtAConsole, ShowsEachResultAtOnceInAnyCodePageAndEndsAtCtrlZAfterAPartialLine) {
  for (const UINT code_page : kCodePages) {
    ConsoleRun run({"--scientific"}, code_page);
    ASSERT_TRUE(run.Ready()) << code_page;
    run.Type("1+1\r");
    EXPECT_TRUE(run.WaitForScreen("1+1=2\n")) << code_page << ":\n" << run.Screen();
    run.Type("（1+2）*3\r");
    EXPECT_TRUE(run.WaitForScreen("（1+2）*3=9\n")) << code_page << ":\n" << run.Screen();
    run.Type("2*3\x1a\r");
    EXPECT_TRUE(run.WaitForScreen("2*3=6\n")) << code_page << ":\n" << run.Screen();
    EXPECT_EQ(run.Exit(), 0) << "Ctrl-Z and Enter did not end the input";
  }
}

// The total's label is Chinese: it shows as such in a code page that holds no Chinese too.
TEST(CliAtAConsole, ShowsTheTotalInAnyCodePageOnceCtrlZEndsTheInput) {
  for (const UINT code_page : kCodePages) {
    ConsoleRun run({"--total"}, code_page);
    ASSERT_TRUE(run.Ready()) << code_page;
    run.Type("1+1\r");
    EXPECT_TRUE(run.WaitForScreen("1+1=2\n")) << code_page << ":\n" << run.Screen();
    EXPECT_EQ(run.Screen().find("求和"), std::string::npos) << code_page << ":\n" << run.Screen();
    run.Type("2*3\x1a\r");
    EXPECT_TRUE(run.WaitForScreen("2*3=6\n求和=8\n")) << code_page << ":\n" << run.Screen();
    EXPECT_EQ(run.Exit(), 0) << code_page;
  }
}

// --encoding speaks of the bytes of files and pipes; what is typed at a console is characters.
TEST(CliAtAConsole, ReadsWhatIsTypedAsCharactersWhateverTheEncoding) {
  for (const char* encoding : {"gbk", "utf-16le", "utf-16be"}) {
    ConsoleRun run({"--scientific", "--encoding", encoding}, 936);
    ASSERT_TRUE(run.Ready()) << encoding;
    run.Type("（1+2）*3\r");
    EXPECT_TRUE(run.WaitForScreen("（1+2）*3=9\n")) << encoding << ":\n" << run.Screen();
    run.Type("\x1a\r");
    EXPECT_EQ(run.Exit(), 0) << encoding;
  }
}

TEST(CliAtAConsole, EndsAtCtrlZOnALineOfItsOwn) {
  ConsoleRun run({}, 437);
  ASSERT_TRUE(run.Ready());
  run.Type("1+1\r");
  EXPECT_TRUE(run.WaitForScreen("1+1=2\n")) << run.Screen();
  run.Type("\x1a\r");
  EXPECT_EQ(run.Exit(), 0) << "Ctrl-Z and Enter did not end the input";
  EXPECT_EQ(run.Screen().find("=0"), std::string::npos) << "the Ctrl-Z line was calculated";
}

TEST(CliAtAConsole, ShowsFailuresInAnyCodePage) {
  // Standard input first, so that the program waits for this test to attach.
  ConsoleRun run({"-", "-f", "缺少.txt"}, 437);
  ASSERT_TRUE(run.Ready());
  run.Type("1+1\r");
  EXPECT_TRUE(run.WaitForScreen("1+1=2\n")) << run.Screen();
  run.Type("\x1a\r");
  EXPECT_EQ(run.Exit(), 1);
  const std::string screen = run.Screen();
  EXPECT_NE(screen.find("\norlinde-cli: 缺少.txt: "), std::string::npos) << screen;
}

// The code page check above tells something only if UTF-8 written as bytes to such a console
// does not show as Chinese, which is what orlinde-cli would show if it wrote its bytes there.
TEST(CliAtAConsole, BytesWrittenToAConsoleFollowItsCodePage) {
  ConsoleRun run({}, 437);
  ASSERT_TRUE(run.Ready());
  const std::string bytes = "（1+2）\r\n";
  DWORD written = 0;
  ASSERT_TRUE(
      WriteFile(run.output(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  EXPECT_EQ(run.Screen().find("（1+2）"), std::string::npos) << run.Screen();
  run.Type("\x1a\r");
  EXPECT_EQ(run.Exit(), 0);
}

}  // namespace
}  // namespace orlinde::testing
