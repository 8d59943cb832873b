// The window's saved state: the file's format, and the store that writes it on a worker thread:
// what a second window, a damaged file, a folder that cannot be written, a disk that does not
// answer and a process killed in the middle of a write leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/common/saved_state.h"
#include "gui/common/state_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace orlinde {
namespace {

namespace fs = std::filesystem;

// A new, empty folder under the system's temporary folder, removed with all it holds.
class TemporaryFolder {
 public:
  // Draws random names until create_directory reports that it made a new folder. Any error other
  // than the name being taken throws.
  TemporaryFolder() {
    std::random_device random;
    do {
      path_ = fs::temp_directory_path() / ("orlinde-state-" + std::to_string(random()));
    } while (!fs::create_directory(path_));
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
  }
  // Copying is deleted, so only one object ever removes the folder.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  // A missing file gives an empty string, and ParseState rejects an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // Binary mode keeps line ends as written. A failed write is not reported.
  std::ofstream(file, std::ios::binary) << bytes;
}

// The names in a folder that match a pattern.
std::vector<std::string> NamesMatching(const fs::path& folder, const std::regex& pattern) {
  std::vector<std::string> names;
  // directory_iterator gives no defined order, so callers count or sort the names.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, pattern)) names.push_back(name);
  }
  return names;
}

// Matches "state.damaged-" followed by the stamp that LocalTimeStamp gives and an optional numeric
// suffix. The suffix lets more than one file set aside in the same second each keep a name of its
// own.
const std::regex kAsideName(R"(state\.damaged-\d{8}-\d{6}(-\d+)?)");

SavedState Sample() {
  SavedState state;
  state.input = "1+1\n2(3+.5)\n100-99.99";
  state.scientific = true;
  state.decimals = "2";
  state.on_top = true;
  state.width = 640;
  state.height = 480;
  return state;
}

// `lines` lines of calculations, each different, with characters of every UTF-8 length.
std::string LongText(int lines, const std::string& tag) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * (16 + tag.size()));
  for (int i = 0; i < lines; ++i) {
    text += tag;
    text += std::to_string(i);
    // The line ending cycles with i % 3: two 3-byte characters, a 4-byte one or a 2-byte one.
    // Together with the ASCII digits this covers every UTF-8 length. For example, i = 4 gives tag
    // + "4+1 𝄞".
    text += i % 3 == 0 ? "*2（乘）" : i % 3 == 1 ? "+1 𝄞" : "-π/2";
    // No break after the last line, so the text ends in a character.
    if (i + 1 < lines) text += '\n';
  }
  return text;
}

TEST(SavedStateFormat, RoundTrips) {
  SavedState odd_bytes;
  // The length is passed explicitly so the embedded NUL is kept. The mix of CR, CR LF, NUL, "="
  // and a literal backslash-n must survive escaping or be carried by length.
  odd_bytes.input = std::string("a\rb\r\nc\0d\n\n", 11) + "数学 𝄞 😀 \xEF\xBF\xBD\t\\n=";
  odd_bytes.decimals = std::string("\\n\n\r=\\\0", 7) + "位";
  SavedState many_lines;
  many_lines.input = LongText(100000, "x");
  // The largest int, which is the widest value accepted; 2147483648 is rejected in the next test.
  many_lines.width = 2147483647;
  many_lines.height = 1;
  SavedState only_breaks;
  only_breaks.input = "\n\n\n";
  only_breaks.decimals = "-";
  const SavedState states[] = {SavedState{}, Sample(), odd_bytes, many_lines, only_breaks};
  for (const SavedState& state : states) {
    // The first 40 bytes of the input show which state failed.
    SCOPED_TRACE(state.input.substr(0, 40));
    const std::optional<SavedState> parsed = ParseState(SerialiseState(state));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, state);
  }
}

TEST(SavedStateFormat, IsAHeaderTheSettingsAndTheTextWithItsLength) {
  SavedState state = Sample();
  state.input = "1+1\n数";
  state.decimals = "a\\b\nc";
  // Decimals are escaped: the backslash becomes two backslashes and the newline becomes "\n".
  // "input=7" is a byte count: "1+1\n" is 4 bytes and 数 is 3 in UTF-8. The text follows with no
  // final break.
  EXPECT_EQ(SerialiseState(state),
            "orlinde-state 1\nscientific=1\ndecimals=a\\\\b\\nc\non_top=1\nwidth=640\n"
            "height=480\ninput=7\n1+1\n数");
}

TEST(SavedStateFormat, RejectsFilesThatAreNotExactlyAState) {
  const std::string head = "orlinde-state 1\nscientific=0\ndecimals=\non_top=0\n";
  const std::string tail = "width=0\nheight=0\ninput=3\nabc";
  // The unchanged pieces parse, so each case below fails because of its own change.
  ASSERT_TRUE(ParseState(head + tail).has_value());
  const std::string cases[] = {
      "",
      "\n",
      "garbage",
      std::string("\0\0\0\0", 4),
      "orlinde-state 1",
      "orlinde-state 1\n",
      // Another version, or a header changed on its way.
      "orlinde-state 2\nscientific=0\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1 \nscientific=0\ndecimals=\non_top=0\n" + tail,
      "Orlinde-state 1\nscientific=0\ndecimals=\non_top=0\n" + tail,
      // Line breaks turned into CR LF by an editor.
      "orlinde-state 1\r\nscientific=0\r\ndecimals=\r\non_top=0\r\nwidth=0\r\nheight=0\r\n"
      "input=3\r\nabc",
      // A setting missing, repeated, misspelt, out of its place or with a bad value.
      "orlinde-state 1\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1\nscientific=0\nscientific=0\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1\nscientifc=0\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1\ndecimals=\nscientific=0\non_top=0\n" + tail,
      "orlinde-state 1\nscientific\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1\nscientific=2\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1\nscientific=\ndecimals=\non_top=0\n" + tail,
      "orlinde-state 1\nscientific=0\ndecimals=\non_top=true\n" + tail,
      "orlinde-state 1\nscientific=0\ndecimals=\\x\non_top=0\n" + tail,
      "orlinde-state 1\nscientific=0\ndecimals=2\\\non_top=0\n" + tail,
      "orlinde-state 1\nscientific=0\ndecimals=2\r\non_top=0\n" + tail,
      head + "width=-1\nheight=0\ninput=3\nabc",
      head + "width=+1\nheight=0\ninput=3\nabc",
      head + "width= 1\nheight=0\ninput=3\nabc",
      head + "width=1x\nheight=0\ninput=3\nabc",
      head + "width=2147483648\nheight=0\ninput=3\nabc",
      head + "width=0\nheight=\ninput=3\nabc",
      head + "width=0\nheight=0\nextra=1\ninput=3\nabc",
      // The text's length wrong, missing or absurd.
      head + "width=0\nheight=0\ninput=4\nabc",
      head + "width=0\nheight=0\ninput=2\nabc",
      head + "width=0\nheight=0\ninput=\nabc",
      head + "width=0\nheight=0\ninput=-3\nabc",
      head + "width=0\nheight=0\ninput=99999999999999999999999\nabc",
      head + "width=0\nheight=0\nabc",
      head + "width=0\nheight=0\ninput=3abc",
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(ParseState(bytes).has_value()) << bytes;
  }
}

TEST(SavedStateFormat, RejectsEveryFileCutShortAndAnyByteAfterTheText) {
  SavedState state = Sample();
  state.input = "12*3\n数 𝄞\n";
  const std::string whole = SerialiseState(state);
  // Every strict prefix is rejected, including the empty one, because the declared length shows
  // where the text must end.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(ParseState(std::string_view(whole).substr(0, length)).has_value()) << length;
  }
  // Even one byte after the declared length is rejected: a newline, a NUL or a letter.
  for (const std::string& after : {std::string("\n"), std::string(1, '\0'), std::string("x")}) {
    EXPECT_FALSE(ParseState(whole + after).has_value());
  }
}

TEST(StateStore, FlushAfterSaveWritesAndTheNextRunLoadsIt) {
  TemporaryFolder temporary;
  // Missing parents are made too, as a first run finds no ~/.local/state.
  const fs::path folder = temporary.path() / "state-home" / "orlinde";
  {
    StateStore store(folder);
    // The first store on a folder takes its lock.
    EXPECT_TRUE(store.OwnsState());
    const StateStore::Loaded first = store.Load();
    EXPECT_FALSE(first.state.has_value());
    // A missing file is a first run, not damage, so there is no warning.
    EXPECT_EQ(first.warning, "");
    store.Save(Sample());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ParseState(ReadBytes(folder / "state")), Sample());
    EXPECT_FALSE(store.TakeFailureMessage().has_value());
#ifndef _WIN32
    struct stat info;
    ASSERT_EQ(stat((folder / "state").c_str(), &info), 0);
    // The mask keeps the permission bits and the setuid, setgid and sticky bits. Only the owner
    // may read or write the file or enter the folder.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
#endif
  }
  // The earlier store was destroyed at the end of the block, which freed the folder for this one.
  StateStore next(folder);
  const StateStore::Loaded loaded = next.Load();
  EXPECT_EQ(loaded.state, Sample());
  EXPECT_EQ(loaded.warning, "");
}

TEST(StateStore, ClosingWritesWhatIsQueuedAndTheLatestSnapshotWins) {
  TemporaryFolder temporary;
  SavedState latest = Sample();
  {
    StateStore store(temporary.path());
    // Twenty-one saves and no Flush. The destructor still writes the queue, and only the last
    // input must end up on disk.
    for (int i = 0; i <= 20; ++i) {
      latest.input = std::to_string(i) + "+1";
      store.Save(latest);
    }
  }
  EXPECT_EQ(ParseState(ReadBytes(temporary.path() / "state")), latest);
}

TEST(StateStore, KeepsAMillionLinesWhole) {
  TemporaryFolder temporary;
  SavedState state = Sample();
  state.input = LongText(1000000, "");
  // 10u << 20 is 10 MiB.
  ASSERT_GT(state.input.size(), 10u << 20);
  {
    StateStore store(temporary.path());
    // The copy is moved in so that `state` stays intact for the comparison after reloading.
    SavedState handed = state;
    store.Save(std::move(handed));
    EXPECT_TRUE(store.Flush());
  }
  StateStore next(temporary.path());
  const StateStore::Loaded loaded = next.Load();
  ASSERT_TRUE(loaded.state.has_value());
  // EXPECT_TRUE instead of EXPECT_EQ, so a failure does not print two texts of over 10 MiB.
  EXPECT_TRUE(*loaded.state == state);
}

TEST(StateStore, KeepsItsFileInAFolderWithAnyCharactersInItsName) {
  TemporaryFolder temporary;
  const fs::path folder = temporary.path() / fs::path(u8"状态 𝄞 Ünïcode");
  {
    StateStore store(folder);
    store.Save(Sample());
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_TRUE(fs::is_regular_file(folder / "state"));
  StateStore next(folder);
  EXPECT_EQ(next.Load().state, Sample());
}

TEST(StateStore, IgnoresATemporaryFileLeftByAnInterruptedWrite) {
  TemporaryFolder temporary;
  WriteBytes(temporary.path() / "state", SerialiseState(Sample()));
  // A partial temporary file beside a good state, as a write cut off before its rename would
  // leave.
  WriteBytes(temporary.path() / "state.tmp", "orlinde-state 1\nscientific=0\ndeci");
  StateStore store(temporary.path());
  const StateStore::Loaded loaded = store.Load();
  EXPECT_EQ(loaded.state, Sample());
  EXPECT_EQ(loaded.warning, "");
  // Load removes the temporary file.
  EXPECT_FALSE(fs::exists(temporary.path() / "state.tmp"));
}

TEST(StateStore, SetsADamagedFileAsideAndStartsEmpty) {
  const std::string whole = SerialiseState(Sample());
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut short", whole.substr(0, whole.size() - 1)},
      {"garbage", "\x89PNG\r\n\x1a\n garbage"},
      {"another version", "orlinde-state 9\nwhatever=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so exactly one file is set aside.
    TemporaryFolder temporary;
    WriteBytes(temporary.path() / "state", c.bytes);
    StateStore store(temporary.path());
    const StateStore::Loaded loaded = store.Load();
    EXPECT_FALSE(loaded.state.has_value());
    EXPECT_NE(loaded.warning, "");
    // The warning must fit on one line.
    EXPECT_EQ(loaded.warning.find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(temporary.path() / "state"));
    const std::vector<std::string> aside = NamesMatching(temporary.path(), kAsideName);
    ASSERT_EQ(aside.size(), 1u);
    // The warning names the file the bytes were moved to.
    EXPECT_NE(loaded.warning.find(aside[0]), std::string::npos) << loaded.warning;
    EXPECT_EQ(ReadBytes(temporary.path() / aside[0]), c.bytes);
    // The window goes on saving into a new file.
    store.Save(Sample());
    EXPECT_TRUE(store.Flush());
    // Saving afterwards writes a new state and leaves the set-aside file untouched.
    EXPECT_EQ(ReadBytes(temporary.path() / aside[0]), c.bytes);
    EXPECT_EQ(ParseState(ReadBytes(temporary.path() / "state")), Sample());
  }
}

TEST(StateStore, SetsAsideAStateThatCannotBeReadAtAll) {
  // A folder where the file should be cannot be read, even by root.
  TemporaryFolder temporary;
  // A folder named "state" stands where the file should be.
  fs::create_directory(temporary.path() / "state");
  WriteBytes(temporary.path() / "state" / "inside", "kept");
  StateStore store(temporary.path());
  const StateStore::Loaded loaded = store.Load();
  EXPECT_FALSE(loaded.state.has_value());
  EXPECT_NE(loaded.warning, "");
  const std::vector<std::string> aside = NamesMatching(temporary.path(), kAsideName);
  ASSERT_EQ(aside.size(), 1u);
  // The folder is renamed as a whole, so its contents come through.
  EXPECT_EQ(ReadBytes(temporary.path() / aside[0] / "inside"), "kept");
}

TEST(StateStore, NeverOverwritesAnEarlierDamagedFile) {
  TemporaryFolder temporary;
  // One taken already under the name this second gives, as a damaged file of a moment ago.
  const std::string taken = "state.damaged-" + state_files::LocalTimeStamp();
  WriteBytes(temporary.path() / taken, "earlier");
  // Each round makes a new store on a freshly damaged file. Every Load sets one more file aside
  // without replacing an earlier one.
  for (int round = 1; round <= 3; ++round) {
    WriteBytes(temporary.path() / "state", "damaged " + std::to_string(round));
    StateStore store(temporary.path());
    EXPECT_FALSE(store.Load().state.has_value());
  }
  EXPECT_EQ(ReadBytes(temporary.path() / taken), "earlier");
  std::vector<std::string> contents;
  for (const std::string& name : NamesMatching(temporary.path(), kAsideName)) {
    contents.push_back(ReadBytes(temporary.path() / name));
  }
  // Sorted because directory order is unspecified. "earlier" sorts after the "damaged" names.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"damaged 1", "damaged 2", "damaged 3", "earlier"}));
}

TEST(StateStore, FailedWritesKeepTheGoodFileAndAreReportedOncePerRun) {
  TemporaryFolder temporary;
  const fs::path file = temporary.path() / "state";
  StateStore store(temporary.path());
  // Atomic because the listener may run on the store's worker thread while the test reads the
  // count.
  std::atomic<int> told{0};
  store.SetFailureListener([&] { ++told; });
  store.Save(Sample());
  ASSERT_TRUE(store.Flush());

  // A folder where the temporary file goes makes every write fail, for root too.
  const fs::path obstacle = temporary.path() / "state.tmp";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    // A folder at the temporary file's path makes opening it for writing fail.
    fs::create_directory(obstacle);
    for (int attempt = 0; attempt < 3; ++attempt) {
      SavedState newer = Sample();
      newer.input = "lost " + std::to_string(attempt);
      store.Save(std::move(newer));
      EXPECT_FALSE(store.Flush());
      const std::optional<std::string> message = store.TakeFailureMessage();
      // Only the first failure in a run gives a message. Later ones stay quiet until a write
      // succeeds again.
      if (attempt == 0) {
        ASSERT_TRUE(message.has_value());
        // rfind at position 0 tests that the message starts with the fixed prefix.
        EXPECT_EQ(message->rfind("无法保存输入：", 0), 0u) << *message;
        EXPECT_NE(message->find("state.tmp"), std::string::npos) << *message;
      } else {
        EXPECT_FALSE(message.has_value()) << *message;
      }
      // A failed write never replaces the last good file.
      EXPECT_EQ(ParseState(ReadBytes(file)), Sample());
    }
    // The listener is called once per run of failures, not once per attempt.
    EXPECT_EQ(told, run);
    // Once the folder can be written again, the next write succeeds; a later failure is new.
    fs::remove(obstacle);
    SavedState written = Sample();
    written.decimals = "run " + std::to_string(run);
    store.Save(written);
    EXPECT_TRUE(store.Flush());
    // A success clears the failure, so the next run's first failure is reported afresh.
    EXPECT_FALSE(store.TakeFailureMessage().has_value());
    EXPECT_EQ(ParseState(ReadBytes(file)), written);
    // Puts the sample back on disk so that the next run's checks compare against it.
    store.Save(Sample());
    EXPECT_TRUE(store.Flush());
  }
}

TEST(StateStore, AFileWhereTheFolderShouldBeIsReportedAndLeftAlone) {
  TemporaryFolder temporary;
  const fs::path folder = temporary.path() / "orlinde";
  // A plain file stands at the folder's path.
  WriteBytes(folder, "not a folder");
  StateStore store(folder);
  const StateStore::Loaded loaded = store.Load();
  EXPECT_FALSE(loaded.state.has_value());
  store.Save(Sample());
  EXPECT_FALSE(store.Flush());
  const std::optional<std::string> message = store.TakeFailureMessage();
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("orlinde"), std::string::npos) << *message;
  store.Save(Sample());
  EXPECT_FALSE(store.Flush());
  // The second failure is not reported again.
  EXPECT_FALSE(store.TakeFailureMessage().has_value());
  // The store never replaces or removes that file.
  EXPECT_EQ(ReadBytes(folder), "not a folder");
}

TEST(StateStore, ASecondStoreOnTheFolderNeitherLoadsNorWrites) {
  TemporaryFolder temporary;
  const fs::path file = temporary.path() / "state";
  SavedState second_text = Sample();
  second_text.input = "the second window's";
  {
    StateStore first(temporary.path());
    ASSERT_TRUE(first.OwnsState());
    first.Save(Sample());
    ASSERT_TRUE(first.Flush());

    // A second store on a folder whose lock is held does not own the state.
    StateStore second(temporary.path());
    EXPECT_FALSE(second.OwnsState());
    const StateStore::Loaded loaded = second.Load();
    EXPECT_FALSE(loaded.state.has_value());
    // It loads nothing and says why, without touching the file.
    EXPECT_NE(loaded.warning, "");
    second.Save(second_text);
    EXPECT_FALSE(second.Flush());
    // A store that does not own the state fails Flush without reporting a failure.
    EXPECT_FALSE(second.TakeFailureMessage().has_value());
    EXPECT_EQ(ParseState(ReadBytes(file)), Sample());
    // The first one goes on saving as before.
    SavedState later = Sample();
    later.width = 800;
    first.Save(later);
    EXPECT_TRUE(first.Flush());
    EXPECT_EQ(ParseState(ReadBytes(file)), later);
  }
  // With both windows closed the next one owns the state again.
  StateStore next(temporary.path());
  // The lock was freed when both stores were destroyed.
  EXPECT_TRUE(next.OwnsState());
  EXPECT_TRUE(next.Load().state.has_value());
}

TEST(DefaultStateFolder, FollowsTheEnvironment) {
#ifdef _WIN32
  const wchar_t* const kName = L"LOCALAPPDATA";
  // 32768 wide characters is the largest value an environment variable can hold on Windows.
  // GetEnvironmentVariableW returns 0 when the variable is unset.
  std::wstring saved(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(kName, saved.data(), 32768);
  saved.resize(length);
  SetEnvironmentVariableW(kName, L"C:\\Users\\用户 𝄞\\AppData\\Local");
  EXPECT_EQ(DefaultStateFolder(), fs::path(L"C:\\Users\\用户 𝄞\\AppData\\Local\\Orlinde"));
  SetEnvironmentVariableW(kName, nullptr);
  // With LOCALAPPDATA unset, no folder is given.
  EXPECT_EQ(DefaultStateFolder(), fs::path());
  // Restores the variable, or removes it if it had no value before.
  SetEnvironmentVariableW(kName, length > 0 ? saved.c_str() : nullptr);
#else
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
    const char* value = std::getenv(name);
    // The current values are kept so the loop below can restore them.
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  const auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  struct Case {
    const char* state_home;
    const char* home;
    const char* folder;
  };
  // An absolute XDG_STATE_HOME is used as given. An unset, empty or relative one falls back to
  // HOME/.local/state.
  const Case cases[] = {
      {"/var/state", "/home/u", "/var/state/orlinde"},
      {nullptr, "/home/u", "/home/u/.local/state/orlinde"},
      {"", "/home/u", "/home/u/.local/state/orlinde"},
      // A relative value is ignored, as if it were not set.
      {"state", "/home/u", "/home/u/.local/state/orlinde"},
      {"/home/名字/状态", "/home/u", "/home/名字/状态/orlinde"},
  };
  for (const Case& c : cases) {
    set("XDG_STATE_HOME", c.state_home);
    set("HOME", c.home);
    EXPECT_EQ(DefaultStateFolder(), fs::path(c.folder)) << (c.state_home ? c.state_home : "unset");
  }
  // Restores both variables as they were, unsetting those that had no value.
  for (const Saved& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
#endif
}

#ifndef _WIN32

// A named pipe where the temporary file goes: a snapshot larger than the pipe holds stops the
// worker in the middle of its write, as a disk that stopped answering would. Reading the pipe to
// the end lets that write go on, and fail.
class StuckTemporaryFile {
 public:
  explicit StuckTemporaryFile(const fs::path& folder) {
    const fs::path path = folder / "state.tmp";
    // The FIFO takes the temporary file's name, so the worker's write goes into a pipe.
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    // O_NONBLOCK keeps this open from waiting for a writer. With a reader open, the worker's open
    // for writing does not block either.
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader_, 0);
  }
  ~StuckTemporaryFile() {
    if (reader_ >= 0) close(reader_);
  }
  StuckTemporaryFile(const StuckTemporaryFile&) = delete;
  StuckTemporaryFile& operator=(const StuckTemporaryFile&) = delete;

  // Whether the worker has begun to write into the pipe.
  bool WaitForWriter() {
    pollfd ready{reader_, POLLIN, 0};
    // The worker's first bytes make the pipe readable. The wait is bounded at ten seconds.
    return poll(&ready, 1, 10000) == 1;
  }
  // Reads what the worker writes until it closes the pipe; the number of bytes.
  std::size_t Release() {
    // Clearing O_NONBLOCK makes each read wait for data, and read returns 0 once the writer
    // closes.
    fcntl(reader_, F_SETFL, 0);
    std::size_t total = 0;
    char buffer[65536];
    for (ssize_t got; (got = read(reader_, buffer, sizeof buffer)) > 0;) total += got;
    close(reader_);
    reader_ = -1;
    return total;
  }

 private:
  int reader_ = -1;
};

// Far more bytes than a pipe buffer holds, so the write blocks until the pipe is read.
SavedState LargerThanAPipe() {
  SavedState state = Sample();
  state.input = LongText(100000, "");
  return state;
}

TEST(StateStore, ADiskThatDoesNotAnswerDoesNotKeepTheWindowFromClosing) {
  TemporaryFolder temporary;
  // Held through a unique_ptr so that its destruction can be timed on its own.
  auto store = std::make_unique<StateStore>(temporary.path());
  StuckTemporaryFile stuck(temporary.path());
  store->Save(LargerThanAPipe());
  ASSERT_TRUE(stuck.WaitForWriter());
  auto start = std::chrono::steady_clock::now();
  // Flush gives up on a write that does not end, after at least a second and well within fifteen.
  EXPECT_FALSE(store->Flush());
  const auto flush_took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(flush_took, std::chrono::seconds(1));
  EXPECT_LT(flush_took, std::chrono::seconds(15));
  // Closing after a Flush that gave up does not wait a second time.
  start = std::chrono::steady_clock::now();
  store.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  // Until the stuck write ends, its store still holds the lock: a new window cannot start
  // writing beside it. Then the lock is free again.
  EXPECT_FALSE(StateStore(temporary.path()).OwnsState());
  // More bytes than the input alone were written, as the header and settings come first.
  EXPECT_GT(stuck.Release(), LargerThanAPipe().input.size());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool owned = false;
  // The lock is freed only once the stuck write ends, so this polls for up to ten seconds.
  while (!owned && std::chrono::steady_clock::now() < deadline) {
    owned = StateStore(temporary.path()).OwnsState();
    if (!owned) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(owned);
  // The write into the pipe failed, so no state file was put in place.
  EXPECT_FALSE(fs::exists(temporary.path() / "state"));
}

#ifdef __linux__
TEST(StateStore, SnapshotsHandedOverDuringAWriteBecomeOneWrite) {
  TemporaryFolder temporary;
  // Non-blocking, so the read loop below ends when the queue is empty.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // IN_MOVED_TO counts each rename into the folder.
  ASSERT_GE(inotify_add_watch(watch, temporary.path().c_str(), IN_MOVED_TO), 0);
  SavedState latest = Sample();
  {
    StateStore store(temporary.path());
    StuckTemporaryFile stuck(temporary.path());
    // The worker is held in the write of the first snapshot while the others pile up.
    store.Save(LargerThanAPipe());
    ASSERT_TRUE(stuck.WaitForWriter());
    // A hundred snapshots arrive while the worker is blocked in the first write.
    for (int i = 0; i < 100; ++i) {
      latest.input = std::to_string(i) + "*2";
      store.Save(latest);
    }
    // Lets the first write end; it fails, so it renames nothing.
    stuck.Release();
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(ParseState(ReadBytes(temporary.path() / "state")), latest);
  int renames = 0;
  // The buffer is aligned for inotify_event, since events are read in place.
  alignas(inotify_event) char buffer[65536];
  for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0 && std::string(event->name) == "state") ++renames;
      // Each event is its fixed header followed by len bytes of name.
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  // A single rename means the hundred waiting snapshots were written once, as the latest.
  EXPECT_EQ(renames, 1);
}
#endif

TEST(StateStore, AProcessKilledWhileSavingLeavesOneWholeState) {
  TemporaryFolder temporary;
  const fs::path folder = temporary.path();
  std::vector<SavedState> states(3);
  // Three sizes, so each snapshot differs in length as well as content.
  const int lines[] = {200000, 260000, 320000};
  for (int i = 0; i < 3; ++i) {
    states[i].input = LongText(lines[i], "t" + std::to_string(i) + ":");
    states[i].scientific = i % 2 == 1;
    states[i].decimals = std::to_string(i);
    states[i].width = 100 + i;
  }
  // More than 2 MiB, so a write lasts long enough to be interrupted.
  ASSERT_GT(states[0].input.size(), 2u << 20);
  {
    StateStore store(folder);
    store.Save(states[0]);
    ASSERT_TRUE(store.Flush());
  }

  // The seed is traced so a failing run can be repeated.
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The moments span several writes; under emulation (the qemu builds set
  // ORLINDE_TEST_TIME_SCALE) each write takes that much longer.
  const char* scale_text = std::getenv("ORLINDE_TEST_TIME_SCALE");
  const int scale = scale_text != nullptr && std::atoi(scale_text) > 1 ? std::atoi(scale_text) : 1;
  // Each kill falls at a random moment of up to 120 ms, times the scale.
  std::uniform_int_distribution<int> delay_us(0, 120000 * scale);
  std::vector<int> seen(states.size());
  for (int kill_number = 0; kill_number < 100; ++kill_number) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StateStore store(folder);
      // Exits only if the lock of the child killed before is still held.
      if (!store.OwnsState()) _exit(3);
      for (unsigned i = 0;; ++i) {
        store.Save(states[i % states.size()]);
        // Every other snapshot is waited for, the others pile up behind a write.
        if (i % 2 == 0) store.Flush();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    // SIGKILL gives the child no chance to clean up, so whatever is on disk is what a crash would
    // leave.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child exits by itself only when it found the lock of the last one still taken.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill_number;

    StateStore store(folder);
    ASSERT_TRUE(store.OwnsState());
    // Checked before Load: taking ownership leaves no state.tmp from the killed write.
    EXPECT_FALSE(fs::exists(folder / "state.tmp"));
    const StateStore::Loaded loaded = store.Load();
    // No warning means the state file was never left partly written.
    ASSERT_EQ(loaded.warning, "") << "kill " << kill_number;
    ASSERT_TRUE(loaded.state.has_value()) << "kill " << kill_number;
    // The loaded state must be exactly one of the three snapshots.
    const auto found = std::find(states.begin(), states.end(), *loaded.state);
    ASSERT_NE(found, states.end()) << "kill " << kill_number;
    ++seen[found - states.begin()];
  }
  // The kills fell while the child was writing, not before its first write.
  EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 2)
      << seen[0] << " " << seen[1] << " " << seen[2];
}

#endif  // _WIN32

}  // namespace
}  // namespace orlinde
