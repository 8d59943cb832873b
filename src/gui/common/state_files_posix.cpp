#ifndef _WIN32

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "gui/common/state_files.h"

namespace orlinde::state_files {

namespace {

std::string ErrorText(const std::filesystem::path& path, int error) {
  return PathText(path) + ": " + std::generic_category().message(error);
}

// write(2) may write less than asked (and Linux never more than about 2 GiB at once).
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace

std::string PathText(const std::filesystem::path& path) { return path.string(); }

std::string MakeFolder(const std::filesystem::path& folder) {
  if (folder.empty())
    return "no folder for the saved state (neither XDG_STATE_HOME nor HOME is set)";
  if (mkdir(folder.c_str(), 0700) == 0) return {};
  int error = errno;
  if (error == ENOENT) {
    const std::filesystem::path parent = folder.parent_path();
    if (parent.empty() || parent == folder) return ErrorText(folder, error);
    if (std::string made = MakeFolder(parent); !made.empty()) return made;
    if (mkdir(folder.c_str(), 0700) == 0) return {};
    error = errno;
  }
  if (error == EEXIST) {
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return ErrorText(folder, ENOTDIR);
  }
  return ErrorText(folder, error);
}

InstanceLock InstanceLock::Acquire(const std::filesystem::path& file) {
  InstanceLock lock;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A lock file left in a folder that is now read-only still locks: flock needs no write access.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) return lock;
  lock.handle_ = fd;
  // flock, not fcntl: its locks belong to the open file, so two stores in one process exclude
  // each other as two processes do, and the system drops it when a killed process's files close.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    lock.state_ = errno == EWOULDBLOCK ? State::kTaken : State::kUnavailable;
    return lock;
  }
  lock.state_ = State::kHeld;
  return lock;
}

InstanceLock::~InstanceLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_), handle_(std::exchange(other.handle_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    state_ = other.state_;
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

ReadStatus ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes,
                         std::string& error) {
  bytes.clear();
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::kMissing;
    error = ErrorText(file, errno);
    return ReadStatus::kFailed;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    error = ErrorText(file, errno);
    close(fd);
    return ReadStatus::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = PathText(file) + ": not a regular file";
    close(fd);
    return ReadStatus::kFailed;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    error = PathText(file) + ": larger than " + std::to_string(limit) + " bytes";
    close(fd);
    return ReadStatus::kFailed;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read_now = read(fd, bytes.data() + got, bytes.size() - got);
    if (read_now < 0) {
      if (errno == EINTR) continue;
      error = ErrorText(file, errno);
      close(fd);
      bytes.clear();
      return ReadStatus::kFailed;
    }
    if (read_now == 0) break;
    got += static_cast<std::size_t>(read_now);
  }
  bytes.resize(got);
  close(fd);
  return ReadStatus::kRead;
}

std::string ReplaceDurably(const std::filesystem::path& target,
                           const std::filesystem::path& temporary, std::string_view head,
                           std::string_view body) {
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return ErrorText(temporary, errno);
  // A temporary file left by an earlier run keeps its mode through O_TRUNC.
  if (fchmod(fd, 0600) != 0 || !WriteAll(fd, head) || !WriteAll(fd, body) || fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    unlink(temporary.c_str());
    return ErrorText(temporary, error);
  }
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return ErrorText(temporary, error);
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return ErrorText(target, error);
  }
  // The rename itself reaches the disk with the folder's entries. The new file is in place
  // whatever this gives (some file systems cannot sync a folder), so a failure here is no
  // failure of the save.
  const std::filesystem::path folder = target.parent_path();
  const int folder_fd =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return {};
}

MoveStatus MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string& error) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return MoveStatus::kMoved;
  }
  if (errno == EEXIST) return MoveStatus::kTargetExists;
  // Some file systems do not offer the flag; the instance lock keeps other stores out of the
  // folder, so a check before a plain rename is then as good.
  if (errno != EINVAL && errno != ENOSYS) {
    error = ErrorText(from, errno);
    return MoveStatus::kFailed;
  }
#endif
  struct stat info;
  if (lstat(to.c_str(), &info) == 0) return MoveStatus::kTargetExists;
  if (rename(from.c_str(), to.c_str()) == 0) return MoveStatus::kMoved;
  error = ErrorText(from, errno);
  return MoveStatus::kFailed;
}

bool RemoveFile(const std::filesystem::path& file) { return unlink(file.c_str()) == 0; }

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path SystemStateFolder() {
  // A relative XDG_STATE_HOME is ignored, as if unset, as desktops treat it.
  const char* state_home = std::getenv("XDG_STATE_HOME");
  if (state_home != nullptr && state_home[0] == '/') {
    return std::filesystem::path(state_home) / "orlinde";
  }
  const char* home = std::getenv("HOME");
  std::string home_text = home != nullptr ? home : "";
  if (home_text.empty()) {
    // Without HOME, the home folder the password database gives.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
      home_text = found->pw_dir;
    }
  }
  if (home_text.empty()) return {};
  return std::filesystem::path(home_text) / ".local" / "state" / "orlinde";
}

}  // namespace orlinde::state_files

#endif  // _WIN32
