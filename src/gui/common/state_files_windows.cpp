#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "gui/common/state_files.h"

namespace orlinde::state_files {

namespace {

// Converts in two calls: the first, with no buffer, only measures; the second fills a string of
// that size. A failed measure (0) gives an empty string.
std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  }
  return text;
}

// The system's own words for an error, without the line break and full stop they end with.
std::string ErrorText(const std::filesystem::path& path, DWORD error) {
  wchar_t* message = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // `message`, hence the cast; it is freed with LocalFree below even when the length is 0.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring reason = length > 0 && message != nullptr ? std::wstring(message, length) : L"";
  if (message != nullptr) LocalFree(message);
  // Trims the trailing line break, spaces and full stop, so "X.\r\n" becomes "X".
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' ||
                             reason.back() == L' ' || reason.back() == L'.')) {
    reason.pop_back();
  }
  // With no text from the system, the code stands in, e.g. 123 gives "error 123".
  if (reason.empty()) reason = L"error " + std::to_wstring(error);
  return PathText(path) + ": " + Utf8(reason);
}

// The handle's bits are kept in an intptr_t; -1 is the same value as INVALID_HANDLE_VALUE, so it
// marks "no handle".
HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// WriteFile and ReadFile take at most a DWORD's worth at once.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // Each call moves at most 1 GiB, so a 3 GiB body takes at least three; the prefix is dropped
    // by what WriteFile reports, so a short write goes on from there.
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data(), chunk, &wrote, nullptr)) return false;
    bytes.remove_prefix(wrote);
  }
  return true;
}

}  // namespace

std::string PathText(const std::filesystem::path& path) { return Utf8(path.native()); }

std::string MakeFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return "no folder for the saved state (LOCALAPPDATA is not set)";
  if (CreateDirectoryW(folder.c_str(), nullptr)) return {};
  DWORD error = GetLastError();
  // The parent is made first (recursively) and the folder tried once more; `parent == folder`
  // stops at a root.
  if (error == ERROR_PATH_NOT_FOUND) {
    const std::filesystem::path parent = folder.parent_path();
    if (parent.empty() || parent == folder) return ErrorText(folder, error);
    if (std::string made = MakeFolder(parent); !made.empty()) return made;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return {};
    error = GetLastError();
  }
  // An existing name counts as success only when it is a folder; a file there gets
  // ERROR_DIRECTORY's text.
  if (error == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {};
    }
    return ErrorText(folder, ERROR_DIRECTORY);
  }
  return ErrorText(folder, error);
}

InstanceLock InstanceLock::Acquire(const std::filesystem::path& file) {
  InstanceLock lock;
  // Opened without sharing: no one else can open the file, this process's other stores
  // included, until the handle is closed, which Windows also does for a process that is ended.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // OPEN_ALWAYS creates the lock file when missing; the retry opens an existing one read-only.
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // A lock file left in a folder that is now read-only still locks when opened for reading.
    handle = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    // Only a sharing violation means another holder; every other error, from the second open when
    // there was one, is kUnavailable.
    lock.state_ = GetLastError() == ERROR_SHARING_VIOLATION ? State::kTaken : State::kUnavailable;
    return lock;
  }
  lock.handle_ = reinterpret_cast<std::intptr_t>(handle);
  lock.state_ = State::kHeld;
  return lock;
}

InstanceLock::~InstanceLock() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_), handle_(std::exchange(other.handle_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    // The handle already held is closed first, which releases the lock it held.
    if (handle_ != -1) CloseHandle(AsHandle(handle_));
    state_ = other.state_;
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

ReadStatus ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes,
                         std::string& error) {
  bytes.clear();
  // Shared for reading only, so the open fails while another handle has the file open for writing,
  // and that is reported as kFailed.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A missing file and a missing folder both count as nothing saved.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadStatus::kMissing;
    error = ErrorText(file, code);
    return ReadStatus::kFailed;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) {
    error = ErrorText(file, GetLastError());
    CloseHandle(handle);
    return ReadStatus::kFailed;
  }
  // The size is checked before any memory is allocated for it.
  if (static_cast<unsigned long long>(size.QuadPart) > limit) {
    error = PathText(file) + ": larger than " + std::to_string(limit) + " bytes";
    CloseHandle(handle);
    return ReadStatus::kFailed;
  }
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - got, kLargestTransfer));
    DWORD read_now = 0;
    if (!ReadFile(handle, bytes.data() + got, chunk, &read_now, nullptr)) {
      error = ErrorText(file, GetLastError());
      CloseHandle(handle);
      bytes.clear();
      return ReadStatus::kFailed;
    }
    if (read_now == 0) break;
    got += read_now;
  }
  // When the file shrank while it was read, the loop stopped at its end and the bytes are cut to
  // what was read.
  bytes.resize(got);
  CloseHandle(handle);
  return ReadStatus::kRead;
}

std::string ReplaceDurably(const std::filesystem::path& target,
                           const std::filesystem::path& temporary, std::string_view head,
                           std::string_view body) {
  // CREATE_ALWAYS empties a temporary file left by an earlier run.
  HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrorText(temporary, GetLastError());
  if (!WriteAll(handle, head) || !WriteAll(handle, body) || !FlushFileBuffers(handle)) {
    // Taken before CloseHandle and DeleteFileW, which can overwrite the last error.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    DeleteFileW(temporary.c_str());
    return ErrorText(temporary, error);
  }
  // The handle is closed before the move, since it was opened without sharing.
  CloseHandle(handle);
  // MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    // On a failed move the temporary file is removed and the target left as it was.
    DeleteFileW(temporary.c_str());
    return ErrorText(target, error);
  }
  return {};
}

MoveStatus MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string& error) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return MoveStatus::kMoved;
  const DWORD code = GetLastError();
  // Both codes are taken to mean the target exists.
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return MoveStatus::kTargetExists;
  error = ErrorText(from, code);
  return MoveStatus::kFailed;
}

bool RemoveFile(const std::filesystem::path& file) { return DeleteFileW(file.c_str()) != 0; }

std::string LocalTimeStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  // Four digits for the year and two for each other field, the same form as the POSIX version's
  // strftime.
  std::snprintf(text, sizeof text, "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

std::filesystem::path SystemStateFolder() {
  // GetEnvironmentVariableW sees the process's environment as it is now, in UTF-16, whatever the
  // C runtime's copy holds.
  const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  // Asked with no buffer, the call gives the size including the terminating null; 1 means an empty
  // value and 0 an unset one, and both give no folder.
  if (size <= 1) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
  // The second call returns the length without the null; a length not below `size` means the value
  // grew between the calls, and then there is no folder.
  if (length == 0 || length >= size) return {};
  value.resize(length);
  return std::filesystem::path(value) / L"Orlinde";
}

}  // namespace orlinde::state_files

#endif  // _WIN32
