// The Windows side of orlinde-cli's system interface. Text crosses it as UTF-8 whatever the
// system's code pages: the arguments come from the wide-character command line, file names are
// opened through the wide-character API, and a console is read with ReadConsoleW and written
// with WriteConsoleW, so Chinese shows in any console code page. Redirected output (a file, a
// pipe) gets the UTF-8 bytes unchanged, as on Linux.
//
// At a console, Ctrl-Z then Enter ends the input, also after a partial line, which is then
// calculated as the last line.
//
// A reader that leaves a pipe ends the program at once, quietly, whichever of the errors that
// mean so a write gets (reader_gone_win32.h).
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>

#include "cli/io.h"
#include "cli/reader_gone_win32.h"

namespace orlinde::cli {

namespace {

std::wstring Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// mingw-w64's headers lack this error's name, and Wine its text, which is Windows' own here.
constexpr DWORD kErrorDirectoryNotSupported = 336;
constexpr char kDirectoryNotSupportedText[] = "An operation is not supported on a directory";

// The system's own words for an error, without the line break and the full stop that Windows
// ends them with, so that they read like the rest of the message.
std::string ErrorText(DWORD error) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring text = length > 0 && message != nullptr ? std::wstring(message, length) : L"";
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (std::iswspace(text.back()) || text.back() == L'.')) text.pop_back();
  if (text.empty() && error == kErrorDirectoryNotSupported) return kDirectoryNotSupportedText;
  if (text.empty()) return "Windows error " + std::to_string(error);
  return WideToUtf8(text);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// One input handle: a file, a pipe, a console or a device. A console is read as UTF-16 and
// handed on as UTF-8; everything else as the bytes it holds.
class HandleInput : public Input {
 public:
  HandleInput(HANDLE handle, bool owned) : handle_(handle), owned_(owned) {
    switch (GetFileType(handle_)) {
      case FILE_TYPE_DISK: kind_ = Kind::kFile; break;
      case FILE_TYPE_PIPE: kind_ = Kind::kPipe; break;
      default: kind_ = IsConsole(handle_) ? Kind::kConsole : Kind::kOther; break;
    }
  }
  ~HandleInput() override {
    if (owned_) CloseHandle(handle_);
  }
  HandleInput(const HandleInput&) = delete;
  HandleInput& operator=(const HandleInput&) = delete;

  ReadResult Read(std::span<char> buffer) override {
    if (kind_ == Kind::kConsole) return ReadFromConsole(buffer);
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (ReadFile(handle_, buffer.data(), asked, &got, nullptr)) return {got, got == 0, {}};
    const DWORD error = GetLastError();
    // The writer of a pipe closed its end: that is the pipe's end, not a failure.
    if (error == ERROR_BROKEN_PIPE) return {0, true, {}};
    return {0, false, ErrorText(error)};
  }

  bool IsUtf8Text() const override { return kind_ == Kind::kConsole; }

  bool WouldWait() override {
    switch (kind_) {
      case Kind::kFile: return false;
      case Kind::kConsole: return pending_at_ == pending_.size() && !console_ended_;
      case Kind::kPipe: {
        DWORD available = 0;
        // A pipe whose writer has gone does not wait: the read tells its end at once.
        if (!PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr)) return false;
        return available == 0;
      }
      case Kind::kOther: return true;
    }
    return true;
  }

 private:
  enum class Kind { kFile, kPipe, kConsole, kOther };
  static constexpr wchar_t kCtrlZ = L'\x1a';
  // The console hands out a line at a time; a smaller read keeps it within the console's own
  // buffer, which fails reads of much more than 64 KiB.
  static constexpr DWORD kConsoleChars = 4096;

  HANDLE handle_;
  bool owned_;
  Kind kind_ = Kind::kOther;
  // Console input turned into UTF-8 and not yet handed out.
  std::string pending_;
  std::size_t pending_at_ = 0;
  // The first half of a character that a console read cut in two.
  wchar_t high_surrogate_ = 0;
  bool console_ended_ = false;

  ReadResult ReadFromConsole(std::span<char> buffer) {
    while (pending_at_ == pending_.size() && !console_ended_) {
      pending_.clear();
      pending_at_ = 0;
      std::wstring wide(kConsoleChars + 1, L'\0');
      std::size_t start = 0;
      if (high_surrogate_ != 0) wide[start++] = high_surrogate_;
      high_surrogate_ = 0;
      DWORD got = 0;
      if (!ReadConsoleW(handle_, wide.data() + start, kConsoleChars, &got, nullptr)) {
        return {0, false, ErrorText(GetLastError())};
      }
      wide.resize(start + got);
      if (got == 0) {
        console_ended_ = true;
        wide.clear();
      }
      // Ctrl-Z ends a console's input as Ctrl-D ends a terminal's; what came before it on the
      // line is the last line.
      if (const std::size_t z = wide.find(kCtrlZ); z != std::wstring::npos) {
        wide.resize(z);
        console_ended_ = true;
      }
      if (!console_ended_ && !wide.empty() && IS_HIGH_SURROGATE(wide.back())) {
        high_surrogate_ = wide.back();
        wide.pop_back();
      }
      pending_ = WideToUtf8(wide);
    }
    const std::size_t count = std::min(buffer.size(), pending_.size() - pending_at_);
    std::copy_n(pending_.data() + pending_at_, count, buffer.data());
    pending_at_ += count;
    return {count, console_ended_ && pending_at_ == pending_.size(), {}};
  }
};

// Standard output or standard error: UTF-16 to a console, the UTF-8 bytes to anything else.
class HandleOutput {
 public:
  explicit HandleOutput(HANDLE handle) : handle_(handle), console_(IsConsole(handle)) {}

  WriteResult Write(std::string_view text) const {
    if (console_) return WriteToConsole(text);
    while (!text.empty()) {
      DWORD written = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
      if (!WriteFile(handle_, text.data(), size, &written, nullptr)) {
        const DWORD error = GetLastError();
        if (ReaderGone(error)) return {WriteResult::Outcome::kReaderGone, {}};
        return {WriteResult::Outcome::kFailed, ErrorText(error)};
      }
      text.remove_prefix(written);
    }
    return {};
  }

  WriteResult Close() {
    // A console stays with whoever started the program; a file or a pipe is closed, so that a
    // failure the system kept back is told, and the reader of a pipe sees its end at once.
    if (console_ || !IsValid(handle_)) return {};
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) return {WriteResult::Outcome::kFailed, ErrorText(GetLastError())};
    return {};
  }

 private:
  // The console takes its text in pieces; a piece never ends between the two halves of a
  // character.
  static constexpr std::size_t kConsoleChars = 8192;

  HANDLE handle_;
  bool console_;

  WriteResult WriteToConsole(std::string_view text) const {
    const std::wstring wide = Utf8ToWide(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
      std::size_t size = std::min(rest.size(), kConsoleChars);
      if (size < rest.size() && IS_HIGH_SURROGATE(rest[size - 1])) --size;
      DWORD written = 0;
      if (!WriteConsoleW(handle_, rest.data(), static_cast<DWORD>(size), &written, nullptr)) {
        return {WriteResult::Outcome::kFailed, ErrorText(GetLastError())};
      }
      if (written == 0) return {WriteResult::Outcome::kFailed, ErrorText(ERROR_WRITE_FAULT)};
      rest.remove_prefix(written);
    }
    return {};
  }
};

class WindowsSystem : public System {
 public:
  WindowsSystem(int argc, char** argv)
      : output_(GetStdHandle(STD_OUTPUT_HANDLE)), error_(GetStdHandle(STD_ERROR_HANDLE)) {
    // The C runtime's argv is in the ANSI code page, which cannot hold every character; the
    // wide-character command line can.
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count); wide != nullptr) {
      for (int i = 1; i < count; ++i) arguments_.push_back(WideToUtf8(wide[i]));
      LocalFree(wide);
    } else {
      for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
    }
  }

  const std::vector<std::string>& Arguments() const override { return arguments_; }

  OpenResult OpenStandardInput() override {
    // A missing standard input is read as any other handle, and its read fails with the
    // system's reason.
    return {std::make_unique<HandleInput>(GetStdHandle(STD_INPUT_HANDLE), false), {}};
  }

  OpenResult OpenFile(const std::string& name) override {
    const std::wstring wide = Utf8ToWide(name);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      // Windows refuses to open a folder as a file with «Access is denied», which sends a
      // person looking at permissions; the folder is the reason.
      if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
          error = kErrorDirectoryNotSupported;
        }
      }
      return {nullptr, ErrorText(error)};
    }
    return {std::make_unique<HandleInput>(file, true), {}};
  }

  WriteResult WriteOutput(std::string_view text) override { return output_.Write(text); }

  WriteResult CloseOutput() override { return output_.Close(); }

  void WriteError(std::string_view text) override { error_.Write(text); }

 private:
  std::vector<std::string> arguments_;
  HandleOutput output_;
  HandleOutput error_;
};

}  // namespace

std::unique_ptr<System> StartSystem(int argc, char** argv) {
  return std::make_unique<WindowsSystem>(argc, argv);
}

}  // namespace orlinde::cli
