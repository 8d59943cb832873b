// orlinde-cli.exe on Windows, through the real program: pipes that it reads and writes while
// they are open, a reader that goes away, file names in any script, and failures told in the
// system's own words, as UTF-8 when standard error is redirected.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "cli/reader_gone_win32.h"
#include "cli_runner.h"

namespace orlinde::testing {
namespace {

using Clock = std::chrono::steady_clock;

// What the system says for an error, as orlinde-cli tells it: without the line break and the
// full stop at the end.
std::string SystemText(DWORD error) {
  wchar_t* message = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring text = message != nullptr ? message : L"";
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  return WideToUtf8(text);
}

// An anonymous pipe, one end of which the child inherits.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;

  explicit Pipe(bool child_reads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
    SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    Close(read);
    Close(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  static void Close(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
  }
};

bool WriteAll(HANDLE pipe, const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Reads from a pipe into `got` until it holds `wanted`, the pipe ends or the time is up.
bool ReadUntil(HANDLE pipe, std::string& got, const std::string& wanted, double seconds = 10) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (got.find(wanted) == std::string::npos) {
    if (Clock::now() > end) return false;
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) {
      Sleep(2);
      continue;
    }
    char buffer[4096];
    DWORD n = 0;
    if (!::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr)) return false;
    got.append(buffer, n);
  }
  return true;
}

std::string ReadToEnd(HANDLE pipe) {
  std::string got;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) got.append(buffer, n);
  return got;
}

HANDLE OpenFile(const std::string& name, DWORD access, DWORD disposition) {
  return OpenInheritable(Utf8ToWide(name), access, disposition);
}

TEST(CliInAPipe, WritesEachResultWhileTheInputIsStillOpen) {
  Pipe input(true), output(false);
  const StandardHandles handles{input.read, output.write, output.write};
  const HANDLE process = StartCli({"--scientific"}, &handles);
  ASSERT_NE(process, nullptr);
  Pipe::Close(input.read);
  Pipe::Close(output.write);
  std::string got;
  for (const std::string line : {"1+1\n", "2*3\r", "4/2\r\n", "（1+2）*3\n"}) {
    ASSERT_TRUE(WriteAll(input.write, line));
    const std::string shown = line.substr(0, line.find_first_of("\r\n"));
    EXPECT_TRUE(ReadUntil(output.read, got, shown + "=")) << "no result for " << shown;
  }
  Pipe::Close(input.write);
  EXPECT_EQ(WaitForExit(process), 0);
  got += ReadToEnd(output.read);
  EXPECT_EQ(got, "1+1=2\n2*3=6\n4/2=2\n（1+2）*3=9\n");
}

// Standard output as a pipe whose reader this test is, and which it can leave in two ways: by
// closing the read end of an anonymous pipe, which makes the writer's next write fail with
// ERROR_NO_DATA, or as the server of a named pipe that disconnects its client, which makes it
// fail with ERROR_PIPE_NOT_CONNECTED (Wine shows a Unix pipe whose reader left the same way).
class OutputPipe {
 public:
  enum class Leaving { kCloseReadEnd, kDisconnect };

  explicit OutputPipe(Leaving leaving) : leaving_(leaving) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (leaving_ == Leaving::kCloseReadEnd) {
      EXPECT_TRUE(CreatePipe(&reader_, &writer_, &inherit, 0));
      SetHandleInformation(reader_, HANDLE_FLAG_INHERIT, 0);
      return;
    }
    const std::wstring name = L"\\\\.\\pipe\\orlinde-cli-test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count_);
    reader_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                               4096, 4096, 0, nullptr);
    EXPECT_NE(reader_, INVALID_HANDLE_VALUE);
    writer_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer_, INVALID_HANDLE_VALUE);
    // The client has connected already; this only completes the server's side.
    ConnectNamedPipe(reader_, nullptr);
  }
  ~OutputPipe() {
    CloseWriter();
    if (reader_ != nullptr) CloseHandle(reader_);
  }
  OutputPipe(const OutputPipe&) = delete;
  OutputPipe& operator=(const OutputPipe&) = delete;

  HANDLE reader() const { return reader_; }
  HANDLE writer() const { return writer_; }
  void CloseWriter() {
    if (writer_ != nullptr) CloseHandle(writer_);
    writer_ = nullptr;
  }

  void Leave() {
    if (leaving_ == Leaving::kDisconnect) {
      DisconnectNamedPipe(reader_);
    } else {
      CloseHandle(reader_);
      reader_ = nullptr;
    }
  }

 private:
  static inline int count_ = 0;
  Leaving leaving_;
  HANDLE reader_ = nullptr;
  HANDLE writer_ = nullptr;
};

TEST(CliInAPipe, EndsAtOnceAndQuietlyWhicheverWayTheReaderLeaves) {
  using Leaving = OutputPipe::Leaving;
  struct Case {
    const char* name;
    Leaving leaving;
    DWORD error;  // what a write gets once the reader has left
  } cases[] = {
      {"the read end closed", Leaving::kCloseReadEnd, ERROR_NO_DATA},
      {"the server disconnected", Leaving::kDisconnect, ERROR_PIPE_NOT_CONNECTED},
  };
  for (const Case& c : cases) {
    // The pipe says what it is meant to say to a writer whose reader has left ...
    {
      OutputPipe output(c.leaving);
      output.Leave();
      DWORD written = 0;
      EXPECT_FALSE(WriteFile(output.writer(), "1\n", 2, &written, nullptr)) << c.name;
      EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // ... and the tool, whose input never ends, ends at once when its reader leaves.
    Pipe input(true), errors(false);
    OutputPipe output(c.leaving);
    const StandardHandles handles{input.read, output.writer(), errors.write};
    const HANDLE process = StartCli({}, &handles);
    ASSERT_NE(process, nullptr);
    Pipe::Close(input.read);
    Pipe::Close(errors.write);
    output.CloseWriter();
    std::thread writer([pipe = input.write] {
      std::string lines;
      for (int i = 0; i < 1000; ++i) lines += "1+1\n";
      while (WriteAll(pipe, lines)) {
      }
    });
    std::string got;
    EXPECT_TRUE(ReadUntil(output.reader(), got, "1+1=2\n")) << c.name;
    EXPECT_EQ(got.rfind("1+1=2\n", 0), 0u) << c.name << ": " << got.substr(0, 100);
    output.Leave();
    const auto start = Clock::now();
    EXPECT_EQ(WaitForExit(process), 0) << c.name;
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10) << c.name;
    // The writer stops when the tool has gone, its pipe's last reader with it.
    writer.join();
    EXPECT_EQ(ReadToEnd(errors.read), "") << c.name;
  }
}

// The errors of a write that mean its reader left, against others a write may get. No pipe set
// up here makes a write get ERROR_BROKEN_PIPE (Windows gives it to reads), so this is its check.
TEST(CliInAPipe, TakesEachPipeErrorOfAReaderThatLeftForItsLeaving) {
  for (const DWORD error : {ERROR_NO_DATA, ERROR_BROKEN_PIPE, ERROR_PIPE_NOT_CONNECTED}) {
    EXPECT_TRUE(cli::ReaderGone(error)) << error;
  }
  for (const DWORD error : {ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL,
                            ERROR_INVALID_HANDLE, ERROR_PIPE_BUSY, ERROR_WRITE_FAULT}) {
    EXPECT_FALSE(cli::ReaderGone(error)) << error;
  }
}

TEST(CliFailures, TellWhatFailedInTheSystemsWordsWithStatusOne) {
  const TemporaryFolder dir("orlinde-cli-failures-");
  const std::string missing = dir / "missing.txt", missing_cn = dir / "缺少.txt";
  const std::string no_folder = dir / "no-folder\\a.txt";
  enum class Handle { kFile, kNone, kReadOnly };
  struct Case {
    std::vector<std::string> args;
    Handle in, out;
    std::string expected_out, expected_err;
  } cases[] = {
      {{"1+1", "-f", missing, "2+2"},
       Handle::kFile,
       Handle::kFile,
       "1+1=2\n",
       missing + ": " + SystemText(ERROR_FILE_NOT_FOUND)},
      // The name goes to the system in UTF-16, and comes back in the message as UTF-8.
      {{"-f", missing_cn},
       Handle::kFile,
       Handle::kFile,
       "",
       missing_cn + ": " + SystemText(ERROR_FILE_NOT_FOUND)},
      {{"-f", no_folder},
       Handle::kFile,
       Handle::kFile,
       "",
       no_folder + ": " + SystemText(ERROR_PATH_NOT_FOUND)},
      {{"7", "-f", dir.path().string()},
       Handle::kFile,
       Handle::kFile,
       "7=7\n",
       dir.path().string() + ": An operation is not supported on a directory"},
      {{"1", "-"},
       Handle::kNone,
       Handle::kFile,
       "1=1\n",
       "standard input: " + SystemText(ERROR_INVALID_HANDLE)},
      {{"1+1"},
       Handle::kFile,
       Handle::kNone,
       "",
       "standard output: " + SystemText(ERROR_INVALID_HANDLE)},
      {{"--help"},
       Handle::kFile,
       Handle::kNone,
       "",
       "standard output: " + SystemText(ERROR_INVALID_HANDLE)},
      {{"1+1"},
       Handle::kFile,
       Handle::kReadOnly,
       "",
       "standard output: " + SystemText(ERROR_ACCESS_DENIED)},
  };
  for (const Case& c : cases) {
    const std::string in_path = dir / "in", out_path = dir / "out", err_path = dir / "err";
    CloseHandle(OpenFile(in_path, GENERIC_WRITE, CREATE_ALWAYS));
    CloseHandle(OpenFile(out_path, GENERIC_WRITE, CREATE_ALWAYS));
    StandardHandles handles;
    if (c.in == Handle::kFile) handles.in = OpenFile(in_path, GENERIC_READ, OPEN_EXISTING);
    if (c.out == Handle::kFile) handles.out = OpenFile(out_path, GENERIC_WRITE, OPEN_EXISTING);
    if (c.out == Handle::kReadOnly) handles.out = OpenFile(out_path, GENERIC_READ, OPEN_EXISTING);
    handles.err = OpenFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE process = StartCli(c.args, &handles);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForExit(process), 1) << c.args.back();
    for (const HANDLE h : {handles.in, handles.out, handles.err}) {
      if (h != nullptr) CloseHandle(h);
    }
    EXPECT_EQ(ReadFile(out_path), c.expected_out) << c.args.back();
    EXPECT_EQ(ReadFile(err_path), "orlinde-cli: " + c.expected_err + "\n") << c.args.back();
  }
}

TEST(CliOnWindows, ReadsFilesNamedInAnyScriptAndTheNulDevice) {
  const TemporaryFolder dir("orlinde-cli-names-");
  const std::string chinese = dir / "一共.txt";
  {
    const HANDLE file = OpenFile(chinese, GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteAll(file, "1+1\r\n\xd2\xbb\xb9\xb2 1,000 \xd4\xaa"));
    CloseHandle(file);
  }
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-f", chinese}, "1+1=2\n1000=1000\n"},
      {{"-f", "NUL", "1"}, "1=1\n"},
      {{"--file=" + chinese, "-"}, "1+1=2\n1000=1000\n5*5=25\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, "5*5\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "");
  }

  // Standard input from the NUL device: a device that is neither a file nor a pipe nor a
  // console, and has nothing to read.
  const HANDLE nul = OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const std::string out_path = dir / "out";
  StandardHandles handles{nul, OpenFile(out_path, GENERIC_WRITE, CREATE_ALWAYS), nullptr};
  const HANDLE process = StartCli({"-", "2"}, &handles);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForExit(process), 0);
  CloseHandle(handles.in);
  CloseHandle(handles.out);
  EXPECT_EQ(ReadFile(out_path), "2=2\n");
}

}  // namespace
}  // namespace orlinde::testing
