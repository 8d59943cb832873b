// orlinde-cli's filter over a scripted system: when output is written, what a failure leaves
// behind, and how the sources follow each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_runner.h"

namespace orlinde::cli {
namespace {

// One read of a scripted input: its bytes, whether the read would have waited for them, and
// whether the input ends after them or fails instead.
struct Step {
  // The defaults describe an ordinary read that hands over its bytes at once, leaves the input
  // open and does not fail, so a bare string such as {"1+1\n"} is enough for most steps.
  Step(std::string bytes, bool waits = false, bool end = false, std::string error = {})
      : bytes(std::move(bytes)), waits(waits), end(end), error(std::move(error)) {}
  std::string bytes;
  bool waits;
  bool end;
  std::string error;
};

// A scripted System: every read, write and close is recorded in `log` in call order, so the tests
// can check when output happens relative to reads, not only what is written.
class FakeSystem : public System {
 public:
  std::vector<std::string> arguments;
  // Only names present here can be opened; any other name makes Open report "No such file or
  // directory".
  std::map<std::string, std::vector<Step>> files;  // "" is standard input
  // Standard input hands out characters the system turned into UTF-8, as a Windows console does.
  bool standard_input_is_text = false;
  // Writes fail once this many bytes are written: a part of the write that crosses the line goes
  // through, the rest fails as `write_failure` does.
  std::size_t output_room = std::string::npos;
  // The result every write gets once `output_room` is used up; tests swap it for kReaderGone to
  // script a reader that has gone.
  WriteResult write_failure{WriteResult::Outcome::kFailed, "No space left on device"};
  WriteResult close_result;

  // Each write is logged with the full text it was asked to write, even when only part of it fits
  // in `output_room`.
  std::vector<std::string> log;  // "read", "write <text>", "close"
  std::string written;
  std::string errors;
  std::size_t reads = 0;

  const std::vector<std::string>& Arguments() const override { return arguments; }
  OpenResult OpenStandardInput() override { return Open(""); }
  OpenResult OpenFile(const std::string& name) override { return Open(name); }

  WriteResult WriteOutput(std::string_view text) override {
    log.push_back("write " + std::string(text));
    // The room left is clamped at zero by the min: with output_room 6 and "1+1=2\n" already
    // written, room is 0; with the default npos the room is effectively unlimited.
    const std::size_t room = output_room - std::min(output_room, written.size());
    // A write that crosses the limit keeps its leading part: with output_room 50, eight results of
    // six bytes take 48, and the ninth write keeps only "1+".
    written += text.substr(0, room);
    // A write succeeds only if all of its text fit; otherwise it returns `write_failure`, even
    // though a prefix may have been kept.
    return text.size() <= room ? WriteResult{} : write_failure;
  }
  // `close_result` starts as a default WriteResult, the same value a successful write returns.
  WriteResult CloseOutput() override {
    log.push_back("close");
    return close_result;
  }
  void WriteError(std::string_view text) override { errors += text; }

 private:
  class FakeInput : public Input {
   public:
    // Open has already checked that `files` holds this name. `positions[name]` starts at zero the
    // first time a name is opened and keeps its place for later openings. Only standard input can
    // be console text.
    FakeInput(FakeSystem& system, const std::string& name)
        : system_(system),
          steps_(system.files[name]),
          next_(system.positions[name]),
          text_(name.empty() && system.standard_input_is_text) {}
    ReadResult Read(std::span<char> buffer) override {
      system_.log.push_back("read");
      ++system_.reads;
      // Once its steps are used up, an input reports end with no bytes. This is why a second "-"
      // yields nothing.
      if (next_ >= steps_.size()) return {0, true, {}};
      const Step& step = steps_[next_++];
      // Each scripted step must fit in the buffer the filter passes; the copy below assumes it
      // does.
      EXPECT_LE(step.bytes.size(), buffer.size());
      std::copy(step.bytes.begin(), step.bytes.end(), buffer.begin());
      return {step.bytes.size(), step.end, step.error};
    }
    // Looks ahead at the next step without consuming it, so the filter can write before a read
    // that would wait. After the last step it reports no wait.
    bool WouldWait() override { return next_ < steps_.size() && steps_[next_].waits; }
    bool IsUtf8Text() const override { return text_; }

   private:
    FakeSystem& system_;
    const std::vector<Step>& steps_;
    std::size_t& next_;  // shared by every opening of the same input, as a descriptor's offset
    bool text_;
  };

  // One read position for each input name, referenced by every FakeInput opened on that name.
  std::map<std::string, std::size_t> positions;

  OpenResult Open(const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end()) return {nullptr, "No such file or directory"};
    return {std::make_unique<FakeInput>(*this, name), {}};
  }
};

// The first read leaves "2" pending. The next step would wait, so "1+1=2\n" is written before it
// is read. "3*3\n" does not wait, so both finished lines go out in a single write before the
// waiting end.
TEST(CliFilter, WritesWhatItHasBeforeAReadThatWouldWait) {
  FakeSystem system;
  system.files[""] = {{"1+1\n2"}, {"+2\n", true}, {"3*3\n"}, {"", true, true}};
  EXPECT_EQ(RunCli(system), 0);
  const std::vector<std::string> expected = {
      "read", "write 1+1=2\n", "read", "read", "write 2+2=4\n3*3=9\n", "read", "close"};
  EXPECT_EQ(system.log, expected);
  EXPECT_EQ(system.errors, "");
}

// With a 4096-byte output buffer and input that never waits, output is grouped into blocks instead
// of one write per line.
TEST(CliFilter, WritesAFileThatNeverWaitsInLargeBlocks) {
  FakeSystem system;
  std::vector<Step>& steps = system.files[""];
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    steps.push_back({std::to_string(i) + "+1\n"});
    expected += std::to_string(i) + "+1=" + std::to_string(i + 1) + "\n";
  }
  Limits limits;
  limits.output_bytes = 4096;
  EXPECT_EQ(RunCli(system, limits), 0);
  EXPECT_EQ(system.written, expected);
  const auto writes = std::count_if(system.log.begin(), system.log.end(),
                                    [](const std::string& s) { return s.starts_with("write"); });
  // The write count is the ceiling of the output size over the buffer size: for example, 10000
  // bytes gives (10000 + 4095) / 4096 = 3 writes.
  EXPECT_EQ(writes, static_cast<long>((expected.size() + 4095) / 4096));
  // No write holds much more than the buffer, and each one ends with a whole line.
  for (const std::string& entry : system.log) {
    if (!entry.starts_with("write")) continue;
    // The log entry carries the six-character "write " prefix, so this bounds a write to a little
    // more than the buffer.
    EXPECT_LT(entry.size(), 4096u + 32u);
    EXPECT_EQ(entry.back(), '\n');
  }
}

// In each case the total goes out in its own write after the read that finds the end, and just
// before close.
TEST(CliFilter, WritesTheTotalOnceTheInputHasEnded) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> log;
  } cases[] = {
      {{"--total"},
       {"read", "write 1+1=2\n", "read", "write 2+2=4\n", "read", "write 求和=6\n", "close"}},
      {{"--values", "--total"},
       {"read", "write 2\n", "read", "write 4\n", "read", "write 6\n", "close"}},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.arguments = c.arguments;
    system.files[""] = {{"1+1\n"}, {"2+2\n", true}, {"", true, true}};
    EXPECT_EQ(RunCli(system), 0);
    EXPECT_EQ(system.log, c.log) << c.arguments.front();
  }
}

// File a's CR and LF arrive in separate reads yet count as one line end, and standard input is
// UTF-16 after a mark. Each source is summed exactly once: 1+2+3+4 = 10.
TEST(CliFilter, TotalsEverySourceOnce) {
  FakeSystem system;
  system.arguments = {"--total", "1", "-f", "a", "-", "4"};
  system.files["a"] = {{"2\r"}, {"\n"}};
  system.files[""] = {{"\xff\xfe" + orlinde::testing::Utf16Bytes(u"3\n")}};
  EXPECT_EQ(RunCli(system), 0);
  EXPECT_EQ(system.written, "1=1\n2=2\n3=3\n4=4\n求和=10\n");
}

// A total of the lines before a failure would pass for the total of the whole input.
TEST(CliFilter, WritesNoTotalAfterAFailure) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Step> input;
    std::string written;
  } cases[] = {
      {"a read fails",
       {"--total"},
       {{"1\n2\n"}, {"3", false, false, "Input/output error"}},
       "1=1\n2=2\n"},
      {"a file is missing", {"--total", "1", "-f", "missing.txt", "2"}, {}, "1=1\n"},
      {"a line is too long", {"--values", "--total"}, {{"1+1\n"}, {"123456789\n"}}, "2\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.arguments = c.arguments;
    system.files[""] = c.input;
    Limits limits;
    // "123456789" is nine bytes, one more than this limit. In the missing-file case, "2" is never
    // evaluated.
    limits.max_line_bytes = 8;
    EXPECT_EQ(RunCli(system, limits), 1) << c.name;
    EXPECT_EQ(system.written, c.written) << c.name;
    EXPECT_NE(system.errors, "") << c.name;
  }
}

// Six bytes of room hold "1+1=2\n" exactly, so only the total's write fails, and the exit status
// is 1.
TEST(CliFilter, AFailedWriteOfTheTotalCounts) {
  FakeSystem system;
  system.arguments = {"--total", "-"};
  system.files[""] = {{"1+1\n", true}, {"", true, true}};
  system.output_room = 6;
  EXPECT_EQ(RunCli(system), 1);
  EXPECT_EQ(system.written, "1+1=2\n");
  EXPECT_EQ(system.errors, "orlinde-cli: standard output: No space left on device\n");
}

// The read that returns "2*3" also reports the end, so that text is the last line and the step
// after it is never read: two reads in all.
TEST(CliFilter, ALineEndedAtATerminalWithoutALineEndIsTheLastLine) {
  FakeSystem system;
  system.files[""] = {{"1+1\n"}, {"2*3", true, true}, {"4\n"}};
  EXPECT_EQ(RunCli(system), 0);
  EXPECT_EQ(system.written, "1+1=2\n2*3=6\n");
  EXPECT_EQ(system.reads, 2u);
}

// "2\r3" splits into two lines, the empty argument is evaluated as "=0", and the file and standard
// input sources come out in the order given on the command line.
TEST(CliFilter, ReadsItsSourcesInTheirOrder) {
  FakeSystem system;
  system.arguments = {"1", "-f", "a", "-", "2\r3", "--file=b", "", "-"};
  system.files["a"] = {{"4\r"}, {"\n5"}};
  system.files["b"] = {{"6\n"}};
  system.files[""] = {{"7"}};
  EXPECT_EQ(RunCli(system), 0);
  // The second "-" finds standard input at its end.
  EXPECT_EQ(system.written, "1=1\n4=4\n5=5\n7=7\n2=2\n3=3\n6=6\n=0\n");
}

// The two lines share one read but each is decoded on its own, and both come out as the same UTF-8
// result.
TEST(CliFilter, ReadsEachLineInItsOwnEncoding) {
  FakeSystem system;
  system.arguments = {"--scientific"};
  system.files[""] = {
      {"\xef\xbc\x88"
       "1+2\xef\xbc\x89*3\n"  // UTF-8
       "\xa3\xa8"
       "1+2\xa3\xa9*3\n"}};  // code page 936
  EXPECT_EQ(RunCli(system), 0);
  const std::string result =
      "\xef\xbc\x88"
      "1+2\xef\xbc\x89*3=9\n";
  EXPECT_EQ(system.written, result + result);
}

// Shorthand for the little-endian UTF-16 bytes of the given code units.
std::string Le(std::u16string_view units) { return orlinde::testing::Utf16Bytes(units); }

TEST(CliFilter, ReadsTheByteOrderMarkOfEachInputOnItsOwn) {
  FakeSystem system;
  system.arguments = {"-f", "a", "-", "-f", "b", "1"};
  // The mark and the characters of a UTF-16 input cut across reads anywhere.
  const std::string a = "\xff\xfe" + Le(u"1+1\r\n2*3\r4");
  // The cuts at offsets 1, 5 and 13 split the mark itself and also break characters across reads.
  // The final "4" has no line end, and the end of the file closes it.
  system.files["a"] = {{a.substr(0, 1)}, {a.substr(1, 4)}, {a.substr(5, 8)}, {a.substr(13)}};
  // A UTF-8 mark before a line in code page 936 (a full-width 1).
  system.files[""] = {{"\xef\xbb"}, {"\xbf\xa3\xb1+1\n"}};
  // A big-endian mark followed by the units for "5" and LF, with the "5" unit split between two
  // reads.
  system.files["b"] = {{std::string("\xfe\xff\x00", 3)}, {std::string("5\x00\n", 3)}};
  EXPECT_EQ(RunCli(system), 0);
  EXPECT_EQ(system.written, "1+1=2\n2*3=6\n4=4\n1+1=2\n5=5\n1=1\n");
  EXPECT_EQ(system.errors, "");
}

// Because standard input is console text, the same input gives the same result whichever encoding
// is chosen.
TEST(CliFilter, ReadsCharactersFromAConsoleWhateverTheEncoding) {
  for (const char* encoding : {"auto", "utf-8", "gbk", "utf-16le", "utf-16be"}) {
    FakeSystem system;
    system.arguments = {"--scientific", "--encoding", encoding};
    system.standard_input_is_text = true;
    system.files[""] = {{"（1+2）*3\n"}};
    EXPECT_EQ(RunCli(system), 0);
    EXPECT_EQ(system.written, "（1+2）*3=9\n") << encoding;
  }
}

// "1" comes with the end and has no line end, yet it still enters the total: 9 + 1 = 10.
TEST(CliFilter, TotalsWhatIsTypedAtAConsoleWhateverTheEncoding) {
  for (const char* encoding : {"auto", "gbk", "utf-16le"}) {
    FakeSystem system;
    system.arguments = {"--scientific", "--total", "--encoding", encoding};
    system.standard_input_is_text = true;
    system.files[""] = {{"（1+2）*3\n"}, {"1", true, true}};
    EXPECT_EQ(RunCli(system), 0);
    EXPECT_EQ(system.written, "（1+2）*3=9\n1=1\n求和=10\n") << encoding;
  }
}

// The first 10 bytes are the mark plus "1+1\n". The next 5 bytes end in the middle of a code unit,
// and reading them would wait, so the first result is written before that read.
TEST(CliFilter, WritesUtf16ResultsBeforeAReadThatWouldWait) {
  FakeSystem system;
  const std::string input = "\xff\xfe" + Le(u"1+1\n2+2\n");
  system.files[""] = {
      {input.substr(0, 10)}, {input.substr(10, 5), true}, {input.substr(15)}, {"", true, true}};
  EXPECT_EQ(RunCli(system), 0);
  const std::vector<std::string> expected = {"read",          "write 1+1=2\n", "read", "read",
                                             "write 2+2=4\n", "read",          "close"};
  EXPECT_EQ(system.log, expected);
}

// In every case the results before the failure are written first. Input after the failure, such as
// "4\n" or "3\n", produces nothing.
TEST(CliFilter, TellsTheFirstFailureAfterWritingEveryEarlierResult) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Step> input;
    std::string written;
    std::string errors;
  } cases[] = {
      {"a read fails",
       {},
       {{"1\n2\n"}, {"3", false, false, "Input/output error"}, {"4\n"}},
       "1=1\n2=2\n",
       "orlinde-cli: standard input: Input/output error\n"},
      {"a file is missing",
       {"1", "-f", "missing.txt", "2"},
       {},
       "1=1\n",
       "orlinde-cli: missing.txt: No such file or directory\n"},
      {"a line is too long",
       {},
       {{"1+1\n"}, {"1234567"}, {"89\n3\n"}},
       "1+1=2\n",
       "orlinde-cli: standard input: line 2 is longer than 8 bytes\n"},
      {"a UTF-16 line is too long",
       {"--encoding", "utf-16le"},
       {{Le(u"1+1\n")}, {Le(u"1234567")}, {Le(u"89\n3\n")}},
       "1+1=2\n",
       "orlinde-cli: standard input: line 2 is longer than 8 bytes\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.arguments = c.arguments;
    system.files[""] = c.input;
    Limits limits;
    limits.max_line_bytes = 8;
    EXPECT_EQ(RunCli(system, limits), 1) << c.name;
    EXPECT_EQ(system.written, c.written) << c.name;
    EXPECT_EQ(system.errors, c.errors) << c.name;
  }
}

// Eight results plus "1+" make up the 50 bytes of room. After the failed write the filter stops
// reading and never closes output.
TEST(CliFilter, StopsAtAWriteThatFails) {
  FakeSystem system;
  std::vector<Step>& steps = system.files[""];
  for (int i = 0; i < 1000; ++i) steps.push_back({"1+1\n"});
  system.output_room = 50;
  Limits limits;
  limits.output_bytes = 20;
  EXPECT_EQ(RunCli(system, limits), 1);
  EXPECT_EQ(system.written,
            std::string("1+1=2\n1+1=2\n1+1=2\n1+1=2\n1+1=2\n1+1=2\n1+1=2\n1+1=2\n1+"));
  EXPECT_EQ(system.errors, "orlinde-cli: standard output: No space left on device\n");
  EXPECT_LT(system.reads, 20u);                        // nothing more is read or calculated
  EXPECT_EQ(system.log.back().rfind("write", 0), 0u);  // and nothing closed
}

// A reader that has gone ends the run with status 0, writes no error message, and also stops the
// reading.
TEST(CliFilter, EndsQuietlyWhenTheReaderGoesAway) {
  FakeSystem system;
  std::vector<Step>& steps = system.files[""];
  for (int i = 0; i < 1000; ++i) steps.push_back({"1+1\n"});
  system.output_room = 6;
  system.write_failure = {WriteResult::Outcome::kReaderGone, {}};
  Limits limits;
  limits.output_bytes = 20;
  EXPECT_EQ(RunCli(system, limits), 0);
  EXPECT_EQ(system.errors, "");
  EXPECT_LT(system.reads, 20u);
}

// All results were written successfully, but a failure reported by close still makes the exit
// status 1.
TEST(CliFilter, AFailureWhenOutputIsClosedCounts) {
  FakeSystem system;
  system.arguments = {"1+1"};
  system.close_result = {WriteResult::Outcome::kFailed, "Input/output error"};
  EXPECT_EQ(RunCli(system), 1);
  EXPECT_EQ(system.written, "1+1=2\n");
  EXPECT_EQ(system.errors, "orlinde-cli: standard output: Input/output error\n");
}

// With no room at all, the help or version text cannot be written, and it fails with the same
// message and status as a result would.
TEST(CliFilter, HelpAndVersionFailLikeResultsWhenTheyCannotBeWritten) {
  for (const char* option : {"-h", "--help", "-V", "--version"}) {
    FakeSystem system;
    system.arguments = {option};
    system.output_room = 0;
    EXPECT_EQ(RunCli(system), 1) << option;
    EXPECT_EQ(system.errors, "orlinde-cli: standard output: No space left on device\n");
  }
}

// Bad usage performs no read, write or close. Its message is followed by a blank line and then the
// usage text.
TEST(CliFilter, BadUsageWritesNothingAndExitsWithTwo) {
  FakeSystem system;
  system.arguments = {"1+1", "--frobnicate"};
  EXPECT_EQ(RunCli(system), 2);
  EXPECT_EQ(system.log, std::vector<std::string>{});
  EXPECT_EQ(system.errors.rfind("orlinde-cli: unknown option --frobnicate\n\nUsage: ", 0), 0u);
}

}  // namespace
}  // namespace orlinde::cli
