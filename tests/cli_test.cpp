// orlinde-cli as a user runs it: arguments, standard input, options and exit status.
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace orlinde::testing {
namespace {

TEST(Cli, PrintsTheResultsOfItsArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"1/3"}, "1/3=0.3333333333333\n"},
      {{"--decimals", "2", "1/3"}, "1/3=0.33\n"},
      {{"--decimals=2", "1/3"}, "1/3=0.33\n"},
      {{"1/0"}, "1/0=1.#INF\n"},
      {{"1+1", "2*3"}, "1+1=2\n2*3=6\n"},
      {{"-5+1"}, "0-5+1=-4\n"},  // a single dash starts a line, not an option
      {{"--", "--1"}, "0+1=1\n"},
      {{"--decimals", "-", "2.5"}, "2.5=3\n"},
      {{"", "1"}, "=0\n1=1\n"},
      {{"一共 1,000 元"}, "1000=1000\n"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << (c.args.empty() ? "" : c.args.back());
    EXPECT_EQ(run.err, "");
  }
}

TEST(Cli, ReadsStandardInputWithEitherLineBreak) {
  struct Case {
    std::string input, out;
  } cases[] = {
      {"1+1\r\n2*3\r\n", "1+1=2\n2*3=6\n"},
      {"1+1\n2*3", "1+1=2\n2*3=6\n"},
      {"1\n\n2\n", "1=1\n=0\n2=2\n"},
      {"１２３．５＋1\n", "123.5+1=124.5\n"},
      {"", ""},
      // A lone CR ends a line too, as it does in a paste into the window.
      {"1+1\r2+2\r3*3", "1+1=2\n2+2=4\n3*3=9\n"},
      {"1\r\r\n2\n\r3", "1=1\n=0\n2=2\n=0\n3=3\n"},
      // «一共 1,000 元» in code page 936, and full-width digits in either encoding.
      {"\xd2\xbb\xb9\xb2 1,000 \xd4\xaa\n", "1000=1000\n"},
      {"\xa3\xb1\xa3\xb2+1\n１２+1\n", "12+1=13\n12+1=13\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli({}, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.input;
  }
}

TEST(Cli, ReadsFilesAndStandardInputInTheOrderGiven) {
  const TemporaryFolder dir("orlinde-cli-files-");
  const std::string a = dir / "a.txt", b = dir / "b.txt";
  std::ofstream(a, std::ios::binary) << "1+1\r\n2+2";
  std::ofstream(b, std::ios::binary) << "\xd2\xbb 3*3\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-f", a}, "1+1=2\n2+2=4\n"},
      {{"--file", b, "--file=" + a}, "3*3=9\n1+1=2\n2+2=4\n"},
      {{"-f", a, "-", "7", "-f", "-", "-f", b}, "1+1=2\n2+2=4\n5*5=25\n7=7\n3*3=9\n"},
      {{"-"}, "5*5=25\n"},
      {{"0", "-f", "-"}, "0=0\n5*5=25\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, "5*5\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.err, "");
  }
}

TEST(Cli, ReadsLinesInTheEncodingAsked) {
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      // （1+2）*3 with full-width parentheses, in UTF-8 and in code page 936, one line each.
      {{"--scientific"},
       "\xef\xbc\x88"
       "1+2\xef\xbc\x89*3\n\xa3\xa8"
       "1+2\xa3\xa9*3\n",
       "（1+2）*3=9\n（1+2）*3=9\n"},
      {{"--scientific", "--encoding", "gbk"},
       "\xa3\xa8"
       "1+2\xa3\xa9*3\n",
       "（1+2）*3=9\n"},
      // Taken as UTF-8, the same bytes are no characters and drop out.
      {{"--scientific", "--encoding=utf-8"},
       "\xa3\xa8"
       "1+2\xa3\xa9*3\n",
       "1+2*3=7\n"},
      {{"--encoding", "gbk"}, "\xa3\xb1\n", "1=1\n"},
      {{"--encoding", "utf-8"}, "\xa3\xb1\n", "=0\n"},
      // A NUL is a character the calculation drops, as in the window.
      {{}, std::string("1\0+1\n", 5), "1+1=2\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.input;
  }
}

std::string Le(std::u16string_view units) { return Utf16Bytes(units); }
std::string Be(std::u16string_view units) { return Utf16Bytes(units, true); }

TEST(Cli, ReadsByteOrderMarksAndUtf16) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      // A UTF-8 mark is dropped, so that a line in code page 936 (a full-width 1) after it reads
      // as such.
      {"UTF-8 mark", {}, "\xef\xbb\xbf\xa3\xb1+1\n", "1+1=2\n"},
      {"UTF-8 mark, --encoding utf-8",
       {"--scientific", "--encoding", "utf-8"},
       "\xef\xbb\xbf（1+2）*3\n",
       "（1+2）*3=9\n"},
      {"UTF-16 LE mark",
       {"--scientific"},
       Le(u"\uFEFF（1+2）*3\r\n1+1\n2*3\r4"),
       "（1+2）*3=9\n1+1=2\n2*3=6\n4=4\n"},
      {"UTF-16 BE mark",
       {"--scientific"},
       Be(u"\uFEFF（1+2）*3\r\n1+1\n2*3\r4\r"),
       "（1+2）*3=9\n1+1=2\n2*3=6\n4=4\n"},
      {"UTF-16 LE, an empty line at each kind of line end",
       {},
       Le(u"\uFEFF\r\n\n\r\r\n1"),
       "=0\n=0\n=0\n=0\n1=1\n"},
      {"--encoding utf-16le", {"--encoding", "utf-16le"}, Le(u"1+1\r\n2*3"), "1+1=2\n2*3=6\n"},
      {"--encoding utf-16le, its mark", {"--encoding=UTF-16LE"}, Le(u"\uFEFF1+1\n"), "1+1=2\n"},
      {"--encoding utf-16be", {"--encoding", "utf-16be"}, Be(u"1+1\r2*3\n"), "1+1=2\n2*3=6\n"},
      {"--encoding utf-16be, its mark", {"--encoding", "utf-16be"}, Be(u"\uFEFF1+1"), "1+1=2\n"},
      // What is no character is a "?" in its line, which the calculation drops; every line
      // still gets its result.
      {"lone surrogates",
       {},
       Le(u"\uFEFF1\xD83D+1\n\xDE00"
          u"2\r\n\xD83D"),
       "1+1=2\n2=2\n=0\n"},
      {"an odd last byte", {}, Le(u"\uFEFF1+1\n") + "2", "1+1=2\n=0\n"},
      {"an odd last byte in a line",
       {"--encoding", "utf-16be"},
       Be(u"7\r8") + "\x00",
       "7=7\n8=8\n"},
      // A mark is one only at the start of an input.
      {"a UTF-8 mark on the second line", {}, "1\n\xef\xbb\xbf\xa3\xb1+1\n", "1=1\n0+1=1\n"},
      {"a UTF-16 mark on the second line",
       {},
       "1\n\xff\xfe"
       "1+1\n",
       "1=1\n1+1=2\n"},
      // Arguments are text, whatever the inputs are read as.
      {"arguments under utf-16le",
       {"--scientific", "--encoding", "utf-16le", "（1+2）*3", "-"},
       Le(u"1\n"),
       "（1+2）*3=9\n1=1\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

TEST(Cli, ReadsTheMarkOfEachFileAndOfStandardInputOnItsOwn) {
  const TemporaryFolder dir("orlinde-cli-marks-");
  const std::string le = dir / "le.txt", be = dir / "be.txt", utf8 = dir / "utf8.txt";
  std::ofstream(le, std::ios::binary) << Le(u"\uFEFF1+1\r\n2+2");
  std::ofstream(be, std::ios::binary) << Be(u"\uFEFF3*3\n");
  std::ofstream(utf8, std::ios::binary) << "\xef\xbb\xbf\xa3\xb1*4\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-f", le, "-f", utf8, "-", "-f", be}, "1+1=2\n2+2=4\n1*4=4\n5*5=25\n3*3=9\n"},
      {{"-f", le, "-f", le}, "1+1=2\n2+2=4\n1+1=2\n2+2=4\n"},
      {{"-f", be, "-", "-f", utf8}, "3*3=9\n5*5=25\n1*4=4\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, Be(u"\uFEFF5*5\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[1];
    EXPECT_EQ(run.err, "");
  }
}

TEST(Cli, WritesValuesAndTotals) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--values", "1/3", "2(3+.5)", "1/0"}, "0.3333333333333\n7\n1.#INF\n"},
      {{"--total", "1.5", "2*3"}, "1.5=1.5\n2*3=6\n求和=7.5\n"},
      {{"--values", "--total", "1.5", "2*3"}, "1.5\n6\n7.5\n"},
      {{"--total", "--values", "1.5", "2*3"}, "1.5\n6\n7.5\n"},
      {{"--scientific", "--values", "sqrt(4)+50%", "（1+2）*3"}, "2.5\n9\n"},
      {{"--scientific", "--total", "sqrt(4)+50%", "2^10"},
       "sqrt(4)+0.5=2.5\n2^10=1024\n求和=1026.5\n"},
      {{"--decimals", "2", "--values", "1/3", "2"}, "0.33\n2.00\n"},
      // The total adds the values, not what the decimals made of them, and is then rounded the
      // same way.
      {{"--decimals", "2", "--total", "1/3", "1/3", "1/3"},
       "1/3=0.33\n1/3=0.33\n1/3=0.33\n求和=1.00\n"},
      {{"--decimals", "-", "--values", "--total", "0.4", "0.4"}, "0\n0\n1\n"},
      {{"--decimals", "2", "--total", "0.004", "0-0.005"},
       "0.004=0.00\n0-0.005=-0.01\n求和=0.00\n"},
      // Empty lines, lines that repair to nothing and lines the engine fails on show 0 and add
      // nothing; 0 itself is a value like any other.
      {{"--total", "1.5", "", "abc", "(", "0"}, "1.5=1.5\n=0\n=0\n()=0\n0=0\n求和=1.5\n"},
      {{"--values", "--total", "1.5", "", "abc", "("}, "1.5\n0\n0\n0\n1.5\n"},
      {{"--scientific", "--values", "--total", "2", "sqrt(", "sin"}, "2\n0\n0\n2\n"},
      {{"--total", ""}, "=0\n求和=0\n"},
      // Infinities and undefined values add as they are.
      {{"--total", "1/0", "5"}, "1/0=1.#INF\n5=5\n求和=1.#INF\n"},
      {{"--values", "--total", "--decimals", "2", "0-1/0", "1"}, "-1.#INF\n1.00\n-1.#INF\n"},
      {{"--values", "--total", "1/0", "0-1/0"}, "1.#INF\n-1.#INF\n-1.#IND\n"},
      {{"--scientific", "--values", "--total", "pow(2)", "1"}, "-1.#IND\n1\n-1.#IND\n"},
      // A plain running sum loses both ones to the large numbers; the total keeps them.
      {{"--values", "--total", "10000000000000000", "1", "1", "0-10000000000000000"},
       "1e+016\n1\n1\n-1e+016\n2\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.err, "");
  }
}

TEST(Cli, TotalsStandardInputAndFiles) {
  const TemporaryFolder dir("orlinde-cli-total-");
  const std::string a = dir / "a.txt";
  std::ofstream(a, std::ios::binary) << "1+1\r\n\r\n0.25";
  // Ten tenths, each on its line: their total is 1.
  std::string tenths;
  for (int i = 0; i < 10; ++i) tenths += "0.1\n";
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      // Nothing to add up is a total of 0, written as a value is.
      {{"--total"}, "", "求和=0\n"},
      {{"--values", "--total"}, "", "0\n"},
      {{"--total", "--decimals", "2"}, "", "求和=0.00\n"},
      {{"--values", "--total", "-"}, tenths, tenths + "1\n"},
      {{"--total", "-f", a, "-", "7"}, "5*5\n", "1+1=2\n=0\n0.25=0.25\n5*5=25\n7=7\n求和=34.25\n"},
      {{"--values", "--total", "-f", a, "-f", a}, "", "2\n0\n0.25\n2\n0\n0.25\n4.5\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.input;
    EXPECT_EQ(run.err, "");
  }
}

// The label is written as UTF-8 like the results, whatever the input's encoding.
TEST(Cli, WritesTheTotalInUtf8UnderEveryEncoding) {
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      {{"--scientific", "--total"},
       "\xef\xbc\x88"
       "1+2\xef\xbc\x89*3\n\xa3\xa8"
       "1+2\xa3\xa9*3\n",
       "（1+2）*3=9\n（1+2）*3=9\n求和=18\n"},
      {{"--scientific", "--total", "--encoding", "gbk"},
       "\xa3\xa8"
       "1+2\xa3\xa9*3\n\xd2\xbb\xb9\xb2 1,000 \xd4\xaa\n",
       "（1+2）*3=9\n1000=1000\n求和=1009\n"},
      {{"--total", "--encoding=utf-8"}, "一共 1,000 元\n", "1000=1000\n求和=1000\n"},
      {{"--scientific", "--total", "--encoding", "utf-16le"},
       Utf16Bytes(u"（1+2）*3\r\n2"),
       "（1+2）*3=9\n2=2\n求和=11\n"},
      {{"--total"}, Utf16Bytes(u"\uFEFF1+1\n2", true), "1+1=2\n2=2\n求和=4\n"},
      // Under gbk a line argument is code page 936 too; the label is still UTF-8.
      {{"--total", "--encoding", "gbk", "\xd2\xbb 3", "-"}, "", "3=3\n求和=3\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.err, "");
  }
}

TEST(Cli, SlashQuestionMarkIsTheUsageOnWindowsAndALineElsewhere) {
  const CliResult asked = RunCli({"/?"});
  const CliResult line = RunCli({"--", "/?"});
  EXPECT_EQ(asked.status, 0);
  EXPECT_EQ(line.status, 0);
#ifdef _WIN32
  EXPECT_EQ(asked.out.rfind("Usage: orlinde-cli", 0), 0u) << asked.out;
  EXPECT_NE(asked.out.find("/?"), std::string::npos);
  EXPECT_NE(asked.out.find("WriteConsoleW"), std::string::npos);
  EXPECT_EQ(line.out.find("Usage"), std::string::npos);
#else
  EXPECT_EQ(asked.out, line.out);
  EXPECT_EQ(asked.out.find("Usage"), std::string::npos);
#endif
}

TEST(Cli, BadUsageExitsWithStatusTwoAndTheUsage) {
  const std::vector<std::string> bad[] = {
      {"--frobnicate"},         {"--decimals"},     {"--scientific", "--x", "1"},          {"-f"},
      {"--encoding", "latin1"}, {"--total=1", "1"}, {"--values", "--total", "--decimals"},
  };
  for (const auto& args : bad) {
    const CliResult run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args.front();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("orlinde-cli: "), std::string::npos);
    EXPECT_NE(run.err.find("Usage: orlinde-cli"), std::string::npos);
  }
}

TEST(Cli, AnswersHelpAndVersion) {
  for (const char* option : {"-h", "--help"}) {
    const CliResult help = RunCli({option});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: orlinde-cli", 0), 0u);
  }
  for (const char* option : {"-V", "--version"}) {
    const CliResult version = RunCli({option});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "orlinde-cli " ORLINDE_VERSION "\n");
  }
}

}  // namespace
}  // namespace orlinde::testing
