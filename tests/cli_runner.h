// Runs the built orlinde-cli as a child process, for tests of whole lines and of the command
// line itself.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orlinde::testing {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// UTF-16 code units as the bytes of a file, little-endian or big-endian; a u"\uFEFF" at the
// start is the byte-order mark.
inline std::string Utf16Bytes(std::u16string_view units, bool big_endian = false) {
  std::string bytes;
  for (const char16_t u : units) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

// How much longer than natively a program of this build takes: the time limits of the tests,
// which only catch a hang, are stretched by it. The qemu builds (scripts/build-cross.sh) set
// ORLINDE_TEST_TIME_SCALE, as their programs run several times slower under emulation.
inline double TestTimeScale() {
  const char* scale = std::getenv("ORLINDE_TEST_TIME_SCALE");
  const double value = scale ? std::atof(scale) : 1;
  return value >= 1 ? value : 1;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A new, empty folder under the system's temporary folder, removed again with everything in it
// when the value goes.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix) {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / (prefix + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A name inside the folder, as the tool is given it: in UTF-8, whatever the system.
  std::string operator/(const std::string& name) const {
    return path_.string() + static_cast<char>(std::filesystem::path::preferred_separator) + name;
  }

 private:
  std::filesystem::path path_;
};

#ifdef _WIN32
}  // namespace orlinde::testing
#include "cli_runner_windows.h"
namespace orlinde::testing {
#else
// In a child about to exec: standard input from one file, output and errors into two others.
inline void RedirectStandardStreams(const std::string& in_path, const std::string& out_path,
                                    const std::string& err_path) {
  dup2(open(in_path.c_str(), O_RDONLY), 0);
  dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
  dup2(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
}

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "") {
  char dir_template[] = "/tmp/orlinde-cli-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string in_path = dir + "/in", out_path = dir + "/out", err_path = dir + "/err";
  std::ofstream(in_path, std::ios::binary) << input;

  CliResult result;
  const pid_t pid = fork();
  if (pid == 0) {
    RedirectStandardStreams(in_path, out_path, err_path);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(ORLINDE_CLI_PATH));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(ORLINDE_CLI_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  std::remove(in_path.c_str());
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  rmdir(dir.c_str());
  return result;
}

struct ShellResult {
  int status = -1;
  std::string out;
  std::string err;
  bool timed_out = false;
  double seconds = 0;
};

// Runs `script` with /bin/sh (POSIX only), for tests that need pipes, odd descriptors or limits
// around the tool: $CLI is orlinde-cli and $WORK a folder for the script's files, removed
// afterwards. The script's standard input is `input`; a script still running after
// `timeout_seconds` is killed with everything it started, and counts as timed out.
inline ShellResult RunShell(const std::string& script, const std::string& input = "",
                            double timeout_seconds = 20) {
  char dir_template[] = "/tmp/orlinde-shell-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string work = dir + "/work";
  mkdir(work.c_str(), 0700);
  const std::string in_path = dir + "/in", out_path = dir + "/out", err_path = dir + "/err";
  std::ofstream(in_path, std::ios::binary) << input;

  ShellResult result;
  timeout_seconds *= TestTimeScale();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    RedirectStandardStreams(in_path, out_path, err_path);
    setenv("CLI", ORLINDE_CLI_PATH, 1);
    setenv("WORK", work.c_str(), 1);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done == pid) break;
    if (result.seconds > timeout_seconds && !result.timed_out) {
      result.timed_out = true;
      kill(-pid, SIGKILL);
    }
    usleep(2000);
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  std::filesystem::remove_all(dir);
  return result;
}
#endif

}  // namespace orlinde::testing
