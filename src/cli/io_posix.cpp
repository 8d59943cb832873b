// The POSIX side of orlinde-cli's system interface: read(2) and write(2) on descriptors, poll(2)
// to see whether a read would wait, and the terminal's settings to recognise Ctrl-D.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/io.h"

namespace orlinde::cli {

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

void WaitFor(int fd, short events) {
  pollfd p{fd, events, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

class DescriptorInput : public Input {
 public:
  DescriptorInput(int fd, bool owned) : fd_(fd), owned_(owned) {
    struct stat info {};
    // A file or a disk has all its bytes at hand; anything else (a pipe, a terminal, a socket)
    // may make a read wait for its writer.
    may_wait_ = fstat(fd_, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISBLK(info.st_mode));
    terminal_ = isatty(fd_) == 1;
  }
  ~DescriptorInput() override {
    if (owned_) close(fd_);
  }
  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;

  ReadResult Read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t got = read(fd_, buffer.data(), buffer.size());
      if (got >= 0) {
        ReadResult result{static_cast<std::size_t>(got), got == 0, {}};
        if (got > 0 && terminal_ && EndedAtTerminal(buffer.first(result.count), buffer.size())) {
          result.end = true;
        }
        return result;
      }
      if (errno == EINTR) continue;
      // A descriptor left non-blocking by whoever set it up: wait for it as a blocking one would.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitFor(fd_, POLLIN);
        continue;
      }
      return {0, false, ErrorText(errno)};
    }
  }

  bool WouldWait() override {
    if (!may_wait_) return false;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) <= 0;
  }

 private:
  int fd_;
  bool owned_;
  bool may_wait_ = true;
  bool terminal_ = false;

  // A terminal that edits lines hands over a line when it ends, or what was typed so far when
  // the person presses the end-of-file key (Ctrl-D). So bytes that do not end in a line end mean
  // Ctrl-D: the input ends there, at once, rather than at a second Ctrl-D.
  bool EndedAtTerminal(std::span<const char> got, std::size_t asked) const {
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0 || (settings.c_lflag & ICANON) == 0) return false;
    if (got.size() == asked) return false;  // the buffer was full, the line goes on
    const auto last = static_cast<unsigned char>(got.back());
    if (last == '\n') return false;
    for (const int extra_end : {VEOL, VEOL2}) {
      const cc_t c = settings.c_cc[extra_end];
      if (c != _POSIX_VDISABLE && c == last) return false;
    }
    return true;
  }
};

class PosixSystem : public System {
 public:
  PosixSystem(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
    // A reader that goes away shows as EPIPE from write, which ends the program quietly and
    // normally, instead of as a death by signal that a shell may announce.
    signal(SIGPIPE, SIG_IGN);
    // A standard descriptor that was closed gets a stand-in that fails every use, so that a file
    // opened later cannot take its number and stand for standard input or output.
    for (int fd = 0; fd <= 2; ++fd) {
      if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
      const int stand_in = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
      if (stand_in >= 0 && stand_in != fd) {
        dup2(stand_in, fd);
        close(stand_in);
      }
    }
  }

  const std::vector<std::string>& Arguments() const override { return arguments_; }

  OpenResult OpenStandardInput() override {
    return {std::make_unique<DescriptorInput>(STDIN_FILENO, false), {}};
  }

  OpenResult OpenFile(const std::string& name) override {
    int fd = -1;
    do {
      fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return {nullptr, ErrorText(errno)};
    return {std::make_unique<DescriptorInput>(fd, true), {}};
  }

  WriteResult WriteOutput(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
      if (written >= 0) {
        text.remove_prefix(static_cast<std::size_t>(written));
        continue;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitFor(STDOUT_FILENO, POLLOUT);
        continue;
      }
      if (errno == EPIPE) return {WriteResult::Outcome::kReaderGone, {}};
      return {WriteResult::Outcome::kFailed, ErrorText(errno)};
    }
    return {};
  }

  WriteResult CloseOutput() override {
    // Some file systems report a failed write only when the file is closed.
    if (close(STDOUT_FILENO) != 0 && errno != EINTR) {
      return {WriteResult::Outcome::kFailed, ErrorText(errno)};
    }
    return {};
  }

  void WriteError(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }

 private:
  std::vector<std::string> arguments_;
};

}  // namespace

std::unique_ptr<System> StartSystem(int argc, char** argv) {
  return std::make_unique<PosixSystem>(argc, argv);
}

}  // namespace orlinde::cli
