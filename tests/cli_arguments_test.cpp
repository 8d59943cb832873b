// The command line of orlinde-cli read into options and sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/arguments.h"

namespace orlinde::cli {
namespace {

using Action = ParsedArguments::Action;
using Kind = Source::Kind;

// Builders for the expected sources, so each case lists its sources in the order the parser must
// return them.
Source Line(std::string text) { return {Kind::kLine, std::move(text)}; }
Source File(std::string name) { return {Kind::kFile, std::move(name)}; }
// Standard input carries no text; the cases expect it when no line or file is given, and for "-"
// as an argument or as a file name.
const Source kStdin{Kind::kStandardInput, {}};

// The cases show that a dash followed by other characters is a line unless it is an exact option
// spelling (so "-hx" is a line), that the value after -f is taken whatever it looks like, and that
// "--" makes every later argument a line, even a second "--".
TEST(CliArguments, TellLinesFilesAndStandardInputApartInTheirOrder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<Source> sources;
  } cases[] = {
      {{}, {kStdin}},
      {{"1+1", "2*3"}, {Line("1+1"), Line("2*3")}},
      {{"-5+1"}, {Line("-5+1")}},  // a single dash starts a line
      {{"-f5"}, {Line("-f5")}},
      {{"-hx"}, {Line("-hx")}},
      {{"-"}, {kStdin}},
      {{"-f", "a.txt"}, {File("a.txt")}},
      {{"--file", "a.txt"}, {File("a.txt")}},
      {{"--file=a.txt"}, {File("a.txt")}},
      {{"-f", "-"}, {kStdin}},
      {{"-f", "a", "1", "-", "-f", "b", "--file=-"},
       {File("a"), Line("1"), kStdin, File("b"), kStdin}},
      {{"-f", "-5"}, {File("-5")}},  // the value of -f is a name, whatever it looks like
      {{"--", "-", "-f", "--help", "--"}, {Line("-"), Line("-f"), Line("--help"), Line("--")}},
      {{""}, {Line("")}},
      {{"--scientific"}, {kStdin}},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.args);
    EXPECT_EQ(parsed.action, Action::kRun) << parsed.error;
    // The first argument is streamed only when there is one, because the first case has none.
    EXPECT_EQ(parsed.options.sources, c.sources) << (c.args.empty() ? "" : c.args.front());
  }
}

// The decimals value is kept as text exactly as given, even "-" or empty; for the encoding the
// last one given wins, and upper case is accepted as UTF-16BE shows.
TEST(CliArguments, ReadTheSettings) {
  struct Case {
    std::vector<std::string> args;
    bool scientific;
    std::string decimals;
    InputEncoding encoding;
  } cases[] = {
      {{"1"}, false, "", InputEncoding::kAuto},
      {{"--scientific", "1"}, true, "", InputEncoding::kAuto},
      {{"--decimals", "2"}, false, "2", InputEncoding::kAuto},
      {{"--decimals=-"}, false, "-", InputEncoding::kAuto},
      {{"--decimals", "-"}, false, "-", InputEncoding::kAuto},  // a value, not standard input
      {{"--decimals="}, false, "", InputEncoding::kAuto},
      {{"--encoding", "gbk"}, false, "", InputEncoding::kGbk},
      {{"--encoding=utf-8"}, false, "", InputEncoding::kUtf8},
      {{"--encoding=gbk", "--encoding", "auto"}, false, "", InputEncoding::kAuto},
      {{"--encoding", "utf-16le"}, false, "", InputEncoding::kUtf16Le},
      {{"--encoding=UTF-16BE"}, false, "", InputEncoding::kUtf16Be},
  };
  // ASSERT rather than EXPECT: the options mean nothing when parsing failed, so a failure ends the
  // test.
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.args);
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.scientific, c.scientific) << c.args.front();
    EXPECT_EQ(parsed.options.decimals, c.decimals) << c.args.front();
    EXPECT_EQ(parsed.options.encoding, c.encoding) << c.args.front();
  }
}

// The output flags may stand before or after a file option in any order; after "--" they are lines
// like any other argument.
TEST(CliArguments, ReadWhatIsWritten) {
  struct Case {
    std::vector<std::string> args;
    bool values, total;
    std::vector<Source> sources;
  } cases[] = {
      {{"1"}, false, false, {Line("1")}},
      {{"--values", "1"}, true, false, {Line("1")}},
      {{"--total"}, false, true, {kStdin}},
      {{"--total", "-f", "a", "--values"}, true, true, {File("a")}},
      // After "--" they are lines.
      {{"--values", "--", "--total"}, true, false, {Line("--total")}},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.args);
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.values, c.values) << c.args.front();
    EXPECT_EQ(parsed.options.total, c.total) << c.args.front();
    EXPECT_EQ(parsed.options.sources, c.sources) << c.args.front();
  }
}

// Help or version is answered whatever else is on the line, even an unknown option after it,
// unless it comes after "--".
TEST(CliArguments, AnswerHelpAndVersionAtOnce) {
  struct Case {
    std::vector<std::string> args;
    Action action;
  } cases[] = {
      {{"-h"}, Action::kHelp},
      {{"--help"}, Action::kHelp},
      {{"-V"}, Action::kVersion},
      {{"--version"}, Action::kVersion},
      {{"1", "-h", "--frobnicate"}, Action::kHelp},
      {{"--", "-h"}, Action::kRun},
  };
  // Every case has an argument, so c.args[0] exists.
  for (const Case& c : cases) EXPECT_EQ(ParseArguments(c.args).action, c.action) << c.args[0];
}

// The second argument of ParseArguments selects the Windows rules; only then is the exact "/?"
// help, and like -h it becomes a line after "--", a file name after -f, and nothing special with
// extra characters.
TEST(CliArguments, TakeSlashQuestionMarkForHelpOnWindowsAlone) {
  struct Case {
    bool windows;
    std::vector<std::string> args;
    Action action;
    std::vector<Source> sources;
  } cases[] = {
      {true, {"/?"}, Action::kHelp, {}},
      {true, {"1", "/?", "--frobnicate"}, Action::kHelp, {}},
      {true, {"--", "/?"}, Action::kRun, {Line("/?")}},
      {true, {"-f", "/?"}, Action::kRun, {File("/?")}},
      {true, {"/?x"}, Action::kRun, {Line("/?x")}},
      {false, {"/?"}, Action::kRun, {Line("/?")}},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.args, c.windows);
    EXPECT_EQ(parsed.action, c.action) << c.windows << " " << c.args.back();
    // Sources are compared only for runs; help and errors leave them unchecked.
    if (c.action == Action::kRun) {
      EXPECT_EQ(parsed.options.sources, c.sources);
    }
  }
}

// UsageText takes the same Windows flag, and these checks look for fixed phrases, so rewording the
// usage text means updating these strings.
TEST(CliArguments, UsageTellsEachSystemsWays) {
  const std::string windows = UsageText(true), posix = UsageText(false);
  EXPECT_NE(windows.find("-h, --help, /?"), std::string::npos) << windows;
  EXPECT_NE(windows.find("console as UTF-16 (WriteConsoleW)"), std::string::npos) << windows;
  EXPECT_NE(windows.find("to a file or a pipe as UTF-8"), std::string::npos) << windows;
  EXPECT_EQ(posix.find("/?"), std::string::npos) << posix;
  EXPECT_EQ(posix.find("UTF-16 (WriteConsoleW)"), std::string::npos) << posix;
  EXPECT_NE(posix.find("Results are written as UTF-8"), std::string::npos) << posix;
}

// Each refusal names the argument: options that take no value reject "=value", names that extend a
// known option are unknown, an option that needs a value fails when none follows, and encoding
// names outside the listed five are refused.
TEST(CliArguments, RefuseBadUsageWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--scientific=1"}, "unknown option --scientific=1"},
      {{"--total=yes"}, "unknown option --total=yes"},
      {{"--values="}, "unknown option --values="},
      {{"--totals"}, "unknown option --totals"},
      {{"--decimalsx"}, "unknown option --decimalsx"},
      {{"--decimals"}, "--decimals needs a value"},
      {{"--encoding"}, "--encoding needs a value"},
      {{"--encoding", "latin1"},
       "unknown encoding latin1 (auto, utf-8, gbk, utf-16le or utf-16be)"},
      {{"--encoding", "utf-16"},
       "unknown encoding utf-16 (auto, utf-8, gbk, utf-16le or utf-16be)"},
      {{"-f"}, "-f needs a file name"},
      {{"1", "--file"}, "--file needs a file name"},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.args);
    // The error text must match exactly, since it is what the user is shown.
    EXPECT_EQ(parsed.action, Action::kUsageError) << c.args[0];
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace orlinde::cli
