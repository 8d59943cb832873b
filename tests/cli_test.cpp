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

TEST(Cli, BadUsageExitsWithStatusTwoAndTheUsage) {
  const std::vector<std::string> bad[] = {{"--frobnicate"},
                                          {"--decimals"},
                                          {"--scientific", "--x", "1"},
                                          {"-f"},
                                          {"--encoding", "latin1"}};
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
