// FindLineChange: the lines an edit changed, such that replacing them in the former text's lines
// gives exactly the new text's lines, however the edit cuts through line breaks.
#include "gui/common/line_change.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/text.h"

namespace orlinde {
namespace {

std::vector<std::string> Lines(std::string_view text) {
  TextList lines = TextSplit(text, "\r\n");
  return {lines.begin(), lines.end()};
}

template <typename Char>
std::vector<std::basic_string<Char>> Apply(std::vector<std::basic_string<Char>> lines,
                                           const LineChange<Char>& change) {
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(change.first),
              lines.begin() + static_cast<std::ptrdiff_t>(change.first + change.removed));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(change.first), change.added.begin(),
               change.added.end());
  return lines;
}

TEST(FindLineChange, WidensTheEditToTheLinesItTouches) {
  struct Case {
    std::string former, now;
    std::size_t first, removed;
    std::vector<std::string> added;
  } cases[] = {
      {"", "", 0, 0, {}},
      {"1+1", "1+1", 0, 0, {}},
      {"", "1", 0, 0, {"1"}},
      {"1", "12", 0, 1, {"12"}},
      {"1\r\n2\r\n3", "1\r\n2x\r\n3", 1, 1, {"2x"}},
      // A break typed at the end adds no line until something follows it.
      {"1", "1\r\n", 0, 1, {"1"}},
      {"1\r\n", "1\r\n2", 1, 0, {"2"}},
      {"1\r\n2", "1\r\n", 1, 1, {}},
      {"1\r\n2", "1", 0, 2, {"1"}},
      // Enter in the middle of a line splits it.
      {"12\r\n3", "1\r\n2\r\n3", 0, 1, {"1", "2"}},
      // Joining two lines by deleting the break between them.
      {"1\r\n2\r\n3", "12\r\n3", 0, 2, {"12"}},
      // A "\r" typed before a "\n" makes a break out of a lone line feed.
      {"1\n2", "1\r\n2", 0, 1, {"1", "2"}},
      // Taking the "\n" of a break leaves a "\r" inside the line.
      {"1\r\n2\r\n3", "1\r2\r\n3", 0, 2, {"1\r2"}},
      {"\r\n", "", 0, 1, {}},
      {"\r\n\r\n", "\r\n", 1, 1, {}},
      {"a\r\nb\r\nc\r\nd", "a\r\nB\r\nC\r\nd", 1, 2, {"B", "C"}},
  };
  for (const Case& c : cases) {
    const LineChange<char> change =
        FindLineChange<char>(c.former, c.now, CountLineBreaks<char>(c.former));
    const std::vector<std::string> added(change.added.begin(), change.added.end());
    EXPECT_EQ(change.first, c.first) << c.former << " -> " << c.now;
    EXPECT_EQ(change.removed, c.removed) << c.former << " -> " << c.now;
    EXPECT_EQ(added, c.added) << c.former << " -> " << c.now;
    EXPECT_EQ(change.line_breaks, CountLineBreaks<char>(c.now)) << c.former << " -> " << c.now;
  }
}

// Random edits of texts made of line breaks, lone "\r" and "\n" and a few characters, in bytes and
// in UTF-16; every change, applied to the former lines, must give the new lines.
TEST(FindLineChange, RandomEditsGiveTheNewLines) {
  std::mt19937 random(5);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const char* const pieces[] = {"\r\n", "\r\n", "\r", "\n", "1", "+", "a", "\r\n\r\n"};
  const auto random_text = [&](std::size_t count) {
    std::string text;
    for (; count > 0; --count) text += pieces[pick(std::size(pieces))];
    return text;
  };
  std::string text = random_text(40);
  std::size_t line_breaks = CountLineBreaks<char>(text);
  for (int step = 0; step < 20000; ++step) {
    std::string now = text;
    const std::size_t at = pick(now.size() + 1);
    const std::size_t length = std::min(pick(6), now.size() - at);
    now.replace(at, length, random_text(pick(4)));
    if (now.size() > 400) now.resize(pick(400));

    const LineChange<char> change = FindLineChange<char>(text, now, line_breaks);
    ASSERT_EQ(Apply(Lines(text), change), Lines(now)) << "step " << step;
    ASSERT_EQ(change.line_breaks, CountLineBreaks<char>(now));

    // The same texts as UTF-16 make the same change.
    const std::u16string text16(text.begin(), text.end());
    const std::u16string now16(now.begin(), now.end());
    const LineChange<char16_t> change16 = FindLineChange<char16_t>(text16, now16, line_breaks);
    ASSERT_EQ(change16.first, change.first);
    ASSERT_EQ(change16.removed, change.removed);
    ASSERT_EQ(change16.added.size(), change.added.size());
    text = std::move(now);
    line_breaks = change.line_breaks;
  }
}

// Texts longer than the blocks the common head and tail are compared in.
TEST(FindLineChange, FindsAnEditDeepInALongText) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += std::to_string(i) + "\r\n";
  const std::size_t breaks = CountLineBreaks<char>(text);
  struct Case {
    std::size_t line;
    const char* insert;
  } cases[] = {{0, "x"}, {1234, "x"}, {4999, "x"}, {2500, "\r\n"}};
  for (const Case& c : cases) {
    std::string now = text;
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.line; ++i) at = now.find("\r\n", at) + 2;
    now.insert(at + 1, c.insert);
    const LineChange<char> change = FindLineChange<char>(text, now, breaks);
    EXPECT_EQ(change.first, c.line) << c.line;
    EXPECT_EQ(change.removed, 1u) << c.line;
    EXPECT_EQ(Apply(Lines(text), change), Lines(now)) << c.line;
  }
}

}  // namespace
}  // namespace orlinde
