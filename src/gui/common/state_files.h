// The file operations the saved state needs, one implementation per system
// (state_files_posix.cpp, state_files_windows.cpp): folders, the instance lock, whole-file reads,
// durable replacement and renaming without overwriting. Every error comes back as one line of
// UTF-8 text, "<file>: <the system's reason>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orlinde::state_files {

// A path as UTF-8, for messages.
std::string PathText(const std::filesystem::path& path);

// Makes the folder and any missing parent (mode 0700 on POSIX); an existing folder is left as
// it is. Empty on success, else the error.
std::string MakeFolder(const std::filesystem::path& folder);

// An exclusive lock on a file, held while the value lives.
class InstanceLock {
 public:
  enum class State {
    kHeld,         // this value holds it
    kTaken,        // another holder has it
    kUnavailable,  // the lock file cannot be opened or the system offers no lock there
  };
  InstanceLock() = default;
  static InstanceLock Acquire(const std::filesystem::path& file);
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;

  State state() const { return state_; }

 private:
  State state_ = State::kUnavailable;
  // A POSIX file descriptor or a Windows HANDLE, -1 when there is none.
  std::intptr_t handle_ = -1;
};

enum class ReadStatus { kRead, kMissing, kFailed };
// Reads the whole file into `bytes`. kMissing when neither the file nor its folder exists;
// kFailed (with `error`) when it cannot be read, is no regular file or is larger than `limit`.
ReadStatus ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes,
                         std::string& error);

// Writes `head` then `body` to `temporary` (mode 0600 on POSIX), flushes it to the disk and
// renames it over `target`, so that `target` holds either its old bytes or the new ones whole.
// On failure the temporary file is removed and `target` left alone. Empty on success, else the
// error.
std::string ReplaceDurably(const std::filesystem::path& target,
                           const std::filesystem::path& temporary, std::string_view head,
                           std::string_view body);

enum class MoveStatus { kMoved, kTargetExists, kFailed };
// Renames `from` to `to` unless `to` exists, which is never overwritten.
MoveStatus MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string& error);

// Removes a file; false when it could not (a missing file included).
bool RemoveFile(const std::filesystem::path& file);

// The local time as YYYYMMDD-HHMMSS.
std::string LocalTimeStamp();

// What DefaultStateFolder reads from the environment.
std::filesystem::path SystemStateFolder();

}  // namespace orlinde::state_files
