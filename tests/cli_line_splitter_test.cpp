// The command line's line splitter: line ends as the window takes them from a paste, whatever
// the chunks the input arrives in, and the limit on a line's length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/line_splitter.h"

namespace orlinde::cli {
namespace {

constexpr std::size_t kNoLimit = std::string::npos;

struct Split {
  std::vector<std::string> lines;
  bool too_long = false;
  std::size_t line_number = 0;
};

Split SplitChunks(const std::vector<std::string>& chunks, std::size_t limit = kNoLimit) {
  LineSplitter splitter(limit);
  Split split;
  for (const std::string& chunk : chunks) {
    splitter.Push(chunk);
    while (const auto line = splitter.Next()) split.lines.emplace_back(*line);
  }
  if (const auto last = splitter.Finish()) split.lines.emplace_back(*last);
  split.too_long = splitter.TooLong();
  split.line_number = splitter.LineNumber();
  return split;
}

// The same bytes cut into chunks at every position, and one byte at a time.
std::vector<std::vector<std::string>> Cuttings(const std::string& bytes) {
  std::vector<std::vector<std::string>> cuttings{{bytes}};
  for (std::size_t at = 0; at <= bytes.size(); ++at) {
    cuttings.push_back({bytes.substr(0, at), bytes.substr(at)});
  }
  std::vector<std::string> bytewise;
  for (const char c : bytes) bytewise.emplace_back(1, c);
  cuttings.push_back(bytewise);
  return cuttings;
}

TEST(LineSplitter, EndsLinesAtLfCrlfAndALoneCrInAnyChunking) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"1+1\n2*3\n", {"1+1", "2*3"}},
      {"1+1\n2*3", {"1+1", "2*3"}},  // the last line needs no line end
      {"1+1\r\n2*3\r\n", {"1+1", "2*3"}},
      {"1+1\r2+2\r3*3", {"1+1", "2+2", "3*3"}},
      {"1\r\n2\n3\r4", {"1", "2", "3", "4"}},
      {"1\r\r2", {"1", "", "2"}},
      {"1\n\r2", {"1", "", "2"}},  // LF then CR are two line ends
      {"1\r\n\r\n2", {"1", "", "2"}},
      {"1\n\n", {"1", ""}},
      {"", {}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"\r", {""}},
      {"\n\n", {"", ""}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"\xd2\xbb\r\n\xb9\xb2", {"\xd2\xbb", "\xb9\xb2"}},
  };
  for (const Case& c : cases) {
    for (const auto& chunks : Cuttings(c.bytes)) {
      const Split split = SplitChunks(chunks);
      EXPECT_EQ(split.lines, c.lines) << "«" << c.bytes << "» in " << chunks.size() << " chunks";
      EXPECT_FALSE(split.too_long);
    }
  }
}

TEST(LineSplitter, ACrAtTheEndOfAChunkAndAnLfAfterEmptyChunksAreOneLineEnd) {
  EXPECT_EQ(SplitChunks({"1\r", "", "", "\n2"}).lines, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(SplitChunks({"1\r", "", "2"}).lines, (std::vector<std::string>{"1", "2"}));
}

TEST(LineSplitter, HandsOutALineAsSoonAsItsEndArrives) {
  LineSplitter splitter(kNoLimit);
  splitter.Push("1+1");
  EXPECT_FALSE(splitter.Next());
  // A CR ends its line at once, without waiting to see whether an LF follows.
  splitter.Push("\r");
  const auto line = splitter.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "1+1");
  EXPECT_FALSE(splitter.Next());
  splitter.Push("\n");
  EXPECT_FALSE(splitter.Next());
  EXPECT_FALSE(splitter.Finish());
}

TEST(LineSplitter, StopsAtALineLongerThanTheLimit) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    bool too_long;
    std::size_t line_number;  // after the last line, or the line that is too long
  } cases[] = {
      {{"1234\n"}, {"1234"}, false, 2},
      {{"1234"}, {"1234"}, false, 2},
      {{"12", "34", "\r", "\n5"}, {"1234", "5"}, false, 3},
      {{"12345\n6\n"}, {}, true, 1},
      {{"1\n", "12", "345"}, {"1"}, true, 2},  // found before the line ends
      {{"1\n22\n", "333", "33"}, {"1", "22"}, true, 3},
      {{"12", "345\n6\n"}, {}, true, 1},
  };
  for (const Case& c : cases) {
    const Split split = SplitChunks(c.chunks, 4);
    EXPECT_EQ(split.lines, c.lines) << c.chunks.front();
    EXPECT_EQ(split.too_long, c.too_long) << c.chunks.front();
    EXPECT_EQ(split.line_number, c.line_number) << c.chunks.front();
  }
}

TEST(LineSplitter, TakesNothingMoreAfterALineTooLong) {
  LineSplitter splitter(2);
  splitter.Push("123\n4\n");
  EXPECT_FALSE(splitter.Next());
  ASSERT_TRUE(splitter.TooLong());
  splitter.Push("5\n");
  EXPECT_FALSE(splitter.Next());
  EXPECT_FALSE(splitter.Finish());
}

TEST(LineSplitter, ALongLineSpreadOverManyChunksComesOutWhole) {
  const std::string line(1 << 20, '7');
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < line.size(); at += 4093) chunks.push_back(line.substr(at, 4093));
  chunks.push_back("\n1\n");
  const Split split = SplitChunks(chunks, line.size());
  ASSERT_EQ(split.lines.size(), 2u);
  EXPECT_EQ(split.lines[0], line);
  EXPECT_EQ(split.lines[1], "1");
}

}  // namespace
}  // namespace orlinde::cli
