#include "gui/common/saved_state.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

#include "gui/common/state_files.h"

namespace orlinde {

namespace {

// The first line of every file; a new layout gets a new number, and an older program then sets
// the file aside rather than misreading it.
constexpr std::string_view kHeader = "orlinde-state 1";

constexpr const char* kStateName = "state";
constexpr const char* kTemporaryName = "state.tmp";
constexpr const char* kLockName = "lock";
constexpr std::string_view kAsidePrefix = "state.damaged-";

// How long Flush (and so closing the window) waits for the disk. A write of the largest input
// (some 15 MB) takes well under a second on any local disk; a folder on a network share that
// stopped answering must not keep the window from closing, and then the last snapshot is lost.
constexpr std::chrono::seconds kFlushLimit{5};

// A larger file is no state this program wrote (the input box is far smaller); it is set aside
// rather than read into memory.
constexpr std::size_t kLargestFile = std::size_t{1} << 30;

constexpr std::string_view kFailurePrefix = "无法保存输入：";

void AppendEscaped(std::string& out, std::string_view value) {
  for (const char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

std::optional<std::string> Unescaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Digits only: no sign, no space, nothing after them.
template <typename Number>
std::optional<Number> ParseDigits(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// Everything before the input's bytes; the worker writes it and then the input straight from
// the snapshot, so the text is never copied on its way to the disk.
std::string SettingsText(const SavedState& state) {
  std::string out;
  out.reserve(96 + state.decimals.size());
  out += kHeader;
  out += "\nscientific=";
  out += state.scientific ? '1' : '0';
  out += "\ndecimals=";
  AppendEscaped(out, state.decimals);
  out += "\non_top=";
  out += state.on_top ? '1' : '0';
  // A negative size is no size: it is kept as unknown.
  out += "\nwidth=";
  out += std::to_string(state.width < 0 ? 0 : state.width);
  out += "\nheight=";
  out += std::to_string(state.height < 0 ? 0 : state.height);
  out += "\ninput=";
  out += std::to_string(state.input.size());
  out += '\n';
  return out;
}

}  // namespace

std::string SerialiseState(const SavedState& state) {
  std::string out = SettingsText(state);
  out.reserve(out.size() + state.input.size());
  out += state.input;
  return out;
}

std::optional<SavedState> ParseState(std::string_view bytes) {
  // Takes the next line, without its "\n", off the front of `bytes`.
  const auto next_line = [&bytes]() -> std::optional<std::string_view> {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    return line;
  };
  // The value of the next line, which must be "key=value".
  const auto value_of = [&next_line](std::string_view key) -> std::optional<std::string_view> {
    const std::optional<std::string_view> line = next_line();
    if (!line || line->size() <= key.size() || line->substr(0, key.size()) != key ||
        (*line)[key.size()] != '=') {
      return std::nullopt;
    }
    return line->substr(key.size() + 1);
  };

  if (next_line() != kHeader) return std::nullopt;
  SavedState state;
  const std::optional<std::string_view> scientific = value_of("scientific");
  if (!scientific) return std::nullopt;
  const std::optional<bool> scientific_flag = ParseFlag(*scientific);
  const std::optional<std::string_view> decimals = value_of("decimals");
  if (!scientific_flag || !decimals) return std::nullopt;
  std::optional<std::string> decimals_text = Unescaped(*decimals);
  const std::optional<std::string_view> on_top = value_of("on_top");
  if (!decimals_text || !on_top) return std::nullopt;
  const std::optional<bool> on_top_flag = ParseFlag(*on_top);
  const std::optional<std::string_view> width = value_of("width");
  if (!on_top_flag || !width) return std::nullopt;
  const std::optional<int> width_value = ParseDigits<int>(*width);
  const std::optional<std::string_view> height = value_of("height");
  if (!width_value || !height) return std::nullopt;
  const std::optional<int> height_value = ParseDigits<int>(*height);
  const std::optional<std::string_view> input = value_of("input");
  if (!height_value || !input) return std::nullopt;
  const std::optional<std::uint64_t> length = ParseDigits<std::uint64_t>(*input);
  // The input's bytes run exactly to the end of the file: shorter is a file cut short, longer
  // one with something after it.
  if (!length || *length != bytes.size()) return std::nullopt;

  state.scientific = *scientific_flag;
  state.decimals = std::move(*decimals_text);
  state.on_top = *on_top_flag;
  state.width = *width_value;
  state.height = *height_value;
  state.input.assign(bytes);
  return state;
}

std::filesystem::path DefaultStateFolder() { return state_files::SystemStateFolder(); }

// What the store and its worker share. The worker keeps it alive on its own, so that a worker
// left behind by a destructor that could wait no longer still has it, and the lock stays held
// until that last write has ended.
struct StateStore::Shared {
  std::filesystem::path folder;
  state_files::InstanceLock lock;
  // Off when this store must not write: another window holds the lock, or a damaged file could
  // not be set aside and would otherwise be written over.
  bool writes = false;

  std::mutex mutex;
  std::condition_variable work;      // the worker waits on it for a snapshot or the end
  std::condition_variable finished;  // Flush waits on it for the worker's writes
  std::optional<SavedState> pending;
  std::uint64_t handed_over = 0;  // snapshots given to Save
  std::uint64_t written = 0;      // the snapshot, by that count, whose write ended last
  bool last_write_ok = true;
  bool stopping = false;
  bool failing = false;  // the last write failed
  // A wait ran out and the worker has finished no write since: the next wait gives up at once,
  // so that a Flush at closing and the destructor after it do not wait twice.
  bool stuck = false;
  std::optional<std::string> failure_message;
  std::function<void()> failure_listener;

  // Empty on success, else the error.
  std::string Write(const SavedState& state) const {
    // The folder is made again if it went away while the window was open.
    if (std::string error = state_files::MakeFolder(folder); !error.empty()) return error;
    return state_files::ReplaceDurably(folder / kStateName, folder / kTemporaryName,
                                       SettingsText(state), state.input);
  }

  static void Run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
      shared->work.wait(lock, [&] { return shared->pending.has_value() || shared->stopping; });
      if (!shared->pending) return;
      std::optional<SavedState> state = std::exchange(shared->pending, std::nullopt);
      const std::uint64_t number = shared->handed_over;
      lock.unlock();

      std::string error;
      // Nothing may leave the worker: a failure of any kind is a failed write.
      try {
        error = shared->Write(*state);
      } catch (const std::exception& e) {
        error = e.what();
      } catch (...) {
        error = "unknown error";
      }
      state.reset();

      lock.lock();
      shared->written = number;
      shared->stuck = false;
      shared->last_write_ok = error.empty();
      std::function<void()> notify;
      if (error.empty()) {
        shared->failing = false;
        shared->failure_message.reset();
      } else if (!shared->failing) {
        shared->failing = true;
        shared->failure_message = std::string(kFailurePrefix) + error;
        notify = shared->failure_listener;
      }
      shared->finished.notify_all();
      if (notify) {
        lock.unlock();
        notify();
        lock.lock();
      }
    }
  }

  struct Waited {
    bool caught_up;  // every snapshot handed over has had its write
    bool ok;         // and the last of those writes succeeded
  };
  // Waits, for at most kFlushLimit, until the worker has ended the write of every snapshot
  // handed over.
  Waited WaitForWrites() {
    std::unique_lock<std::mutex> lock(mutex);
    const std::uint64_t target = handed_over;
    const auto done = [&] { return written >= target; };
    const bool caught_up = stuck ? done() : finished.wait_for(lock, kFlushLimit, done);
    if (!caught_up) stuck = true;
    return {caught_up, caught_up && last_write_ok};
  }
};

StateStore::StateStore(std::filesystem::path folder) : shared_(std::make_shared<Shared>()) {
  shared_->folder = std::move(folder);
  // A folder that cannot be made is reported by the first write, which tries again.
  state_files::MakeFolder(shared_->folder);
  if (!shared_->folder.empty()) {
    shared_->lock = state_files::InstanceLock::Acquire(shared_->folder / kLockName);
  }
  // Without a lock at all (the folder is unusable, or its file system has no locks) the store
  // still reads and writes: a second window is then not kept out, but the first one keeps its
  // text wherever the folder does work.
  shared_->writes = shared_->lock.state() != state_files::InstanceLock::State::kTaken;
  if (!shared_->writes) return;
  // A temporary file left by a run that was killed while writing is no state.
  if (shared_->lock.state() == state_files::InstanceLock::State::kHeld) {
    state_files::RemoveFile(shared_->folder / kTemporaryName);
  }
  try {
    worker_ = std::thread(&Shared::Run, shared_);
  } catch (const std::system_error& e) {
    // The window runs on without saving, and says why once.
    shared_->writes = false;
    shared_->failure_message = std::string(kFailurePrefix) + e.what();
  }
}

StateStore::~StateStore() {
  if (!worker_.joinable()) return;
  const bool idle = shared_->WaitForWrites().caught_up;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    // The window that set it may be gone by the time a worker left behind ends its write.
    shared_->failure_listener = nullptr;
  }
  shared_->work.notify_one();
  // A worker stuck in a write that the disk does not finish is left to end on its own (at the
  // latest with the process) rather than keeping the window from closing.
  if (idle) {
    worker_.join();
  } else {
    worker_.detach();
  }
}

bool StateStore::OwnsState() const {
  return shared_->lock.state() != state_files::InstanceLock::State::kTaken;
}

StateStore::Loaded StateStore::Load() {
  Loaded loaded;
  if (!OwnsState()) {
    loaded.warning =
        "orlinde: another Orlinde window is open; this one starts empty and does "
        "not save its input";
    return loaded;
  }
  const std::filesystem::path file = shared_->folder / kStateName;
  std::string bytes, reason;
  switch (state_files::ReadWholeFile(file, kLargestFile, bytes, reason)) {
    case state_files::ReadStatus::kMissing: return loaded;
    case state_files::ReadStatus::kRead:
      loaded.state = ParseState(bytes);
      if (loaded.state) return loaded;
      reason = state_files::PathText(file) + ": damaged or of another version";
      break;
    case state_files::ReadStatus::kFailed: break;
  }
  bytes = std::string();

  // Set aside under a name no earlier damaged file has, for the user to look into.
  const std::string stamp = state_files::LocalTimeStamp();
  std::string move_error;
  for (int count = 1; count <= 1000; ++count) {
    std::string name = std::string(kAsidePrefix) + stamp;
    if (count > 1) name += "-" + std::to_string(count);
    const std::filesystem::path aside = shared_->folder / name;
    const state_files::MoveStatus moved =
        state_files::MoveWithoutReplacing(file, aside, move_error);
    if (moved == state_files::MoveStatus::kMoved) {
      loaded.warning = "orlinde: cannot read the saved input (" + reason + "); it was kept as " +
                       state_files::PathText(aside) + " and the window starts empty";
      return loaded;
    }
    if (moved == state_files::MoveStatus::kFailed) break;
    move_error = "every name is taken";
  }
  // Saving would write over the damaged file, the only copy of what it holds.
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->writes = false;
  }
  loaded.warning = "orlinde: cannot read the saved input (" + reason + ") nor set it aside (" +
                   move_error + "); the window starts empty and does not save its input";
  return loaded;
}

void StateStore::Save(SavedState state) {
  std::optional<SavedState> replaced;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->writes || !worker_.joinable()) return;
    replaced = std::exchange(shared_->pending, std::move(state));
    ++shared_->handed_over;
  }
  shared_->work.notify_one();
  // `replaced`, a snapshot never written, is freed here, outside the lock.
}

bool StateStore::Flush() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->writes || !worker_.joinable()) return false;
  }
  return shared_->WaitForWrites().ok;
}

std::optional<std::string> StateStore::TakeFailureMessage() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return std::exchange(shared_->failure_message, std::nullopt);
}

void StateStore::SetFailureListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->failure_listener = std::move(listener);
}

}  // namespace orlinde
