// What the window keeps across runs (the input box's text, the mode, the decimals box, always on
// top and the window's size) and the store that writes it to a file of the user's own, with no
// toolkit: both windows hand it snapshots and it writes them on a thread of its own, whole or not
// at all.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace orlinde {

struct SavedState {
  std::string input;  // the input box's characters in UTF-8, line breaks as "\n"
  bool scientific = false;
  std::string decimals;  // UTF-8
  bool on_top = false;
  int width = 0, height = 0;  // the window's client size in pixels at 96 DPI; 0 = unknown
  bool operator==(const SavedState&) const = default;
};

// The file's bytes: a header line with the format's version, a key=value line for each small
// setting, then "input=LENGTH" and the input's bytes as they are, so that a file cut short or
// with anything after the text is told from a whole one.
std::string SerialiseState(const SavedState& state);
// The state a file's bytes hold; none when they are not exactly what SerialiseState writes.
std::optional<SavedState> ParseState(std::string_view bytes);

// Where the state is kept: $XDG_STATE_HOME/orlinde (~/.local/state/orlinde when that is not set
// or not absolute) on Linux, %LOCALAPPDATA%\Orlinde on Windows. Empty when the environment names
// no such folder.
std::filesystem::path DefaultStateFolder();

// The saved state in one folder, for the life of one window. The first store on a folder takes
// an instance lock that it holds until it is destroyed; a store that finds the lock taken (a
// second window) neither loads nor writes anything.
class StateStore {
 public:
  // Creates the folder (mode 0700 on POSIX) when it is missing and takes the lock; a folder
  // that cannot be made is no error here: the first write reports it.
  explicit StateStore(std::filesystem::path folder);
  // Writes what is still queued (waiting no longer than Flush does), stops the worker and
  // releases the lock.
  ~StateStore();
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // False when another window holds the folder's lock.
  bool OwnsState() const;

  struct Loaded {
    std::optional<SavedState> state;
    std::string warning;  // one line for standard error, empty when there is nothing to say
  };
  // The saved state, if there is one. A file that cannot be read or parsed is renamed aside
  // (state.damaged-YYYYMMDD-HHMMSS, with a counter when that name is taken), never deleted,
  // and the warning says so; when even that fails, the store writes nothing, so as not to
  // write over it. A store that does not own the state gives none, with a warning.
  Loaded Load();

  // Hands the latest snapshot to the worker and returns at once; a snapshot still waiting is
  // replaced by the newer one.
  void Save(SavedState state);
  // Waits until everything handed over has been written, for at most a few seconds. False when
  // the last write failed, the wait ran out, or this store writes nothing.
  bool Flush();

  // The first failure of a run of failed writes, as UTF-8 text for the status line
  // ("无法保存输入：…"); nothing again until a write has succeeded and another has failed.
  std::optional<std::string> TakeFailureMessage();
  // Called on the worker thread whenever TakeFailureMessage has a new message; a window posts
  // it to its own thread from there. Set it before the first Save.
  void SetFailureListener(std::function<void()> listener);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace orlinde
