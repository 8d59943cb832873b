// orlinde-cli as a Unix filter, through the real binary: results that come out while the input
// is still open, Ctrl-D at a terminal, readers that go away, inputs and outputs that fail, and a
// line that never ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace orlinde::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads from `fd` into `got` until it holds `wanted` or the time is up.
bool ReadUntil(int fd, std::string& got, const std::string& wanted, double seconds = 10) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds * TestTimeScale());
  while (got.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;  // a terminal whose other side has gone reads as an error
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Waits for a child to end, and kills it when it has not ended in time. The exit status, or -1
// when it had to be killed.
int WaitForExit(pid_t pid, int drain_fd, double seconds = 10) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds * TestTimeScale());
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    char buffer[4096];
    pollfd p{drain_fd, POLLIN, 0};
    if (poll(&p, 1, 10) > 0 && read(drain_fd, buffer, sizeof buffer) < 0) usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: becomes orlinde-cli with these arguments.
[[noreturn]] void ExecCli(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(ORLINDE_CLI_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(ORLINDE_CLI_PATH, argv.data());
  _exit(127);
}

// orlinde-cli on a new pseudo-terminal, as a person at a terminal runs it.
struct TerminalRun {
  pid_t pid = -1;
  int master = -1;

  explicit TerminalRun(const std::vector<std::string>& args = {}) {
    pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) ExecCli(args);
  }
  ~TerminalRun() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  void Type(const std::string& keys) const {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
};

constexpr char kCtrlD[] = "\x04";

TEST(CliAtATerminal, ShowsEachResultAtOnceAndEndsAtOneCtrlDAfterAWholeLine) {
  TerminalRun run;
  ASSERT_GT(run.pid, 0);
  std::string screen;
  run.Type("1+1\n");
  EXPECT_TRUE(ReadUntil(run.master, screen, "1+1=2\r\n")) << screen;
  run.Type("2*3\n");
  EXPECT_TRUE(ReadUntil(run.master, screen, "2*3=6\r\n")) << screen;
  run.Type(kCtrlD);
  EXPECT_EQ(WaitForExit(run.pid, run.master), 0) << "one Ctrl-D did not end the input";
}

TEST(CliAtATerminal, EndsAtOneCtrlDAfterAPartialLineWithItsResult) {
  TerminalRun run;
  ASSERT_GT(run.pid, 0);
  std::string screen;
  run.Type("1+1\n");
  EXPECT_TRUE(ReadUntil(run.master, screen, "1+1=2\r\n")) << screen;
  run.Type("2*3");
  run.Type(kCtrlD);
  EXPECT_TRUE(ReadUntil(run.master, screen, "2*3=6")) << screen;
  EXPECT_EQ(WaitForExit(run.pid, run.master), 0) << "one Ctrl-D did not end the input";
}

TEST(CliAtATerminal, ShowsTheTotalOnceCtrlDEndsTheInput) {
  TerminalRun run({"--total"});
  ASSERT_GT(run.pid, 0);
  std::string screen;
  run.Type("1+1\n");
  EXPECT_TRUE(ReadUntil(run.master, screen, "1+1=2\r\n")) << screen;
  run.Type("2*3");
  run.Type(kCtrlD);
  EXPECT_TRUE(ReadUntil(run.master, screen, "2*3=6\r\n求和=8\r\n")) << screen;
  EXPECT_EQ(WaitForExit(run.pid, run.master), 0);
}

TEST(CliInAPipe, WritesEachValueAtOnceAndTheTotalOnlyAtTheEnd) {
  struct Case {
    std::vector<std::string> args;
    const char* shown[2];
    std::string all;
  } cases[] = {
      {{"--total"}, {"1+1=2\n", "2*3=6\n"}, "1+1=2\n2*3=6\n求和=8\n"},
      {{"--values", "--total"}, {"2\n", "2\n6\n"}, "2\n6\n8\n"},
  };
  for (const Case& c : cases) {
    int to_cli[2], from_cli[2];
    ASSERT_EQ(pipe(to_cli), 0);
    ASSERT_EQ(pipe(from_cli), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(to_cli[0], 0);
      dup2(from_cli[1], 1);
      close(to_cli[1]);
      close(from_cli[0]);
      ExecCli(c.args);
    }
    close(to_cli[0]);
    close(from_cli[1]);
    std::string got;
    const std::string lines[] = {"1+1\n", "2*3\n"};
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(write(to_cli[1], lines[i].data(), lines[i].size()),
                static_cast<ssize_t>(lines[i].size()));
      EXPECT_TRUE(ReadUntil(from_cli[0], got, c.shown[i])) << c.args[0] << ": " << got;
    }
    // While the input is open, the total cannot be known.
    pollfd p{from_cli[0], POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 300), 0) << c.args[0] << ": something more before the input ended";
    close(to_cli[1]);
    EXPECT_TRUE(ReadUntil(from_cli[0], got, c.all)) << c.args[0] << ": " << got;
    EXPECT_EQ(WaitForExit(pid, from_cli[0]), 0) << c.args[0];
    EXPECT_EQ(got, c.all) << c.args[0];
    close(from_cli[0]);
  }
}

TEST(CliInAPipe, WritesEachResultWhileTheInputIsStillOpen) {
  // The same lines as bytes, and in UTF-16 after a byte-order mark.
  struct Case {
    const char* name;
    std::vector<std::string> writes;
  } cases[] = {
      {"bytes", {"1+1\n", "2*3\r", "4/2\r\n"}},
      {"UTF-16", {Utf16Bytes(u"\uFEFF1+1\n"), Utf16Bytes(u"2*3\r"), Utf16Bytes(u"4/2\r\n")}},
  };
  for (const Case& c : cases) {
    int to_cli[2], from_cli[2];
    ASSERT_EQ(pipe(to_cli), 0);
    ASSERT_EQ(pipe(from_cli), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(to_cli[0], 0);
      dup2(from_cli[1], 1);
      close(to_cli[1]);
      close(from_cli[0]);
      execl(ORLINDE_CLI_PATH, ORLINDE_CLI_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_cli[0]);
    close(from_cli[1]);
    std::string got;
    const char* shown[] = {"1+1=", "2*3=", "4/2="};
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
      const std::string& bytes = c.writes[i];
      ASSERT_EQ(write(to_cli[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      EXPECT_TRUE(ReadUntil(from_cli[0], got, shown[i]))
          << c.name << ": no result for " << shown[i];
    }
    close(to_cli[1]);
    EXPECT_EQ(WaitForExit(pid, from_cli[0]), 0) << c.name;
    EXPECT_EQ(got, "1+1=2\n2*3=6\n4/2=2\n") << c.name;
    close(from_cli[0]);
  }
}

TEST(CliInAPipe, EndsAtOnceAndQuietlyWhenTheReaderLeaves) {
  // An input that never ends: only the reader's leaving can end the tool.
  const ShellResult endless = RunShell(
      "yes 1+1 | { \"$CLI\" 2>\"$WORK/err\"; echo $? >\"$WORK/status\"; } | head -n 1\n"
      "cat \"$WORK/status\"; cat \"$WORK/err\" >&2");
  EXPECT_FALSE(endless.timed_out);
  EXPECT_EQ(endless.out, "1+1=2\n0\n");
  EXPECT_EQ(endless.err, "");

  // The same in UTF-16.
  const ShellResult utf16 = RunShell(
      "perl -e 'print \"\\xff\\xfe\"; print \"1\\0+\\0001\\0\\n\\0\" while 1' |\n"
      "{ \"$CLI\" 2>\"$WORK/err\"; echo $? >\"$WORK/status\"; } | head -n 1\n"
      "cat \"$WORK/status\"; cat \"$WORK/err\" >&2");
  EXPECT_FALSE(utf16.timed_out);
  EXPECT_EQ(utf16.out, "1+1=2\n0\n");
  EXPECT_EQ(utf16.err, "");

  // A big file: the tool stops reading it long before its end.
  const ShellResult file = RunShell(
      "yes 1+1 | head -n 3000000 >\"$WORK/big\"\n"
      "exec 3<\"$WORK/big\"\n"
      "\"$CLI\" <&3 2>\"$WORK/err\" | head -n 1\n"
      "grep '^pos:' /proc/$$/fdinfo/3; wc -c <\"$WORK/big\"; cat \"$WORK/err\" >&2");
  EXPECT_FALSE(file.timed_out);
  EXPECT_EQ(file.err, "");
  long read_up_to = -1, size = -1;
  ASSERT_EQ(std::sscanf(file.out.c_str(), "1+1=2\npos: %ld\n%ld", &read_up_to, &size), 2)
      << file.out;
  EXPECT_EQ(size, 12000000);
  EXPECT_LT(read_up_to, size / 10);
}

TEST(CliFailures, TellWhatFailedAndWhyWithStatusOne) {
  struct Case {
    const char* script;
    std::string out;
    std::string err;
  } cases[] = {
      {"\"$CLI\" 1+1 >/dev/full", "", "orlinde-cli: standard output: No space left on device\n"},
      {"yes 1+1 | head -n 100000 | \"$CLI\" >/dev/full", "",
       "orlinde-cli: standard output: No space left on device\n"},
      {"\"$CLI\" --help >/dev/full", "", "orlinde-cli: standard output: No space left on device\n"},
      {"\"$CLI\" 1+1 >&-", "", "orlinde-cli: standard output: Bad file descriptor\n"},
      {"\"$CLI\" </", "", "orlinde-cli: standard input: Is a directory\n"},
      {"\"$CLI\" 1 - <&-", "1=1\n", "orlinde-cli: standard input: Bad file descriptor\n"},
      {"\"$CLI\" 1+1 -f \"$WORK/missing\" 2+2", "1+1=2\n",
       "orlinde-cli: $WORK/missing: No such file or directory\n"},
      {"\"$CLI\" -f \"$WORK\"", "", "orlinde-cli: $WORK: Is a directory\n"},
      // No total after a failure, and a total that cannot be written fails like a result.
      {"\"$CLI\" --total 1+1 -f \"$WORK/missing\"", "1+1=2\n",
       "orlinde-cli: $WORK/missing: No such file or directory\n"},
      {"\"$CLI\" --total 1+1 >/dev/full", "",
       "orlinde-cli: standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    const ShellResult run = RunShell(std::string(c.script) + "; echo \"status $?\"");
    EXPECT_FALSE(run.timed_out) << c.script;
    EXPECT_EQ(run.out, c.out + "status 1\n") << c.script;
    // The folder's name differs from run to run.
    std::string err = run.err;
    const std::size_t at = err.find("/tmp/orlinde-shell-");
    if (at != std::string::npos) err.replace(at, err.find("/work", at) + 5 - at, "$WORK");
    EXPECT_EQ(err, c.err) << c.script;
  }
}

TEST(CliFailures, KeepWhatWasWrittenBeforeAWriteFailed) {
  // Standard output may take 10,240 bytes of the 60,000 the results need; the shell ignores
  // SIGXFSZ so that the write fails with EFBIG instead of killing the tool.
  const ShellResult run = RunShell(
      "yes 1+1 | head -n 10000 >\"$WORK/in\"\n"
      "(trap '' XFSZ; ulimit -f 20; \"$CLI\" <\"$WORK/in\" >\"$WORK/out\"; echo \"status $?\")\n"
      "cat \"$WORK/out\"");
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.err, "orlinde-cli: standard output: File too large\n");
  // Every byte the file could take holds the results, in order.
  std::string results;
  for (int i = 0; i < 10000; ++i) results += "1+1=2\n";
  EXPECT_EQ(run.out, "status 1\n" + results.substr(0, 10240));
}

TEST(CliFailures, ALineThatNeverEndsStopsAtTheLimitAfterEveryEarlierResult) {
  struct Case {
    const char* script;
    std::string out, err;
  } cases[] = {
      {"{ printf '1+1\\n2*3\\r'; cat /dev/zero; } | \"$CLI\"", "1+1=2\n2*3=6\n",
       "orlinde-cli: standard input: line 3 is longer than 256 MiB\n"},
      {"\"$CLI\" 7 -f /dev/zero 8", "7=7\n",
       "orlinde-cli: /dev/zero: line 1 is longer than 256 MiB\n"},
      // As UTF-16, /dev/zero is an endless line of NULs.
      {"\"$CLI\" --encoding utf-16le 7 -f /dev/zero 8", "7=7\n",
       "orlinde-cli: /dev/zero: line 1 is longer than 256 MiB\n"},
  };
  for (const Case& c : cases) {
    const ShellResult run = RunShell(std::string(c.script) + "; echo \"status $?\"");
    EXPECT_FALSE(run.timed_out) << c.script;
    EXPECT_EQ(run.out, c.out + "status 1\n") << c.script;
    EXPECT_EQ(run.err, c.err) << c.script;
  }
}

}  // namespace
}  // namespace orlinde::testing
