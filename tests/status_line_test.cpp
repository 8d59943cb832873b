// The status line's figures and its menu's texts over a session, and the lines a selection
// touches.
#include "gui/common/status_line.h"

#include <gtest/gtest.h>

#include "text/codec.h"

namespace orlinde {
namespace {

std::string Status(const CalculationSession& session, std::optional<LineSpan> selected = {}) {
  return TextToUtf8(StatusLineText(session, selected));
}

TEST(StatusLine, FiguresOfTheLinesThatHaveAValue) {
  struct Case {
    std::vector<Text> lines;
    const char* decimals;
    std::optional<LineSpan> selected;
    const char* status;
  };
  const std::vector<Text> bill = {"12.5", "", "abc", "(", "7.5*2", "0"};
  const Case cases[] = {
      {{}, "", {}, "求和 0　平均值 0　计数 0"},
      // Empty and failed lines show «=0» but do not count; a line that is 0 does.
      {bill, "", {}, "求和 27.5　平均值 9.166666666667　计数 3"},
      {bill, "2", {}, "求和 27.50　平均值 9.17　计数 3"},
      {bill, "", LineSpan{1, 3}, "选中 3 行：求和 0　平均值 0　计数 0"},
      {bill, "", LineSpan{4, 1}, "选中 1 行：求和 15　平均值 15　计数 1"},
      // A selection reaching past the last line counts the lines there are.
      {bill, "", LineSpan{4, 9}, "选中 2 行：求和 15　平均值 7.5　计数 2"},
      {std::vector<Text>(10, "0.1"), "", {}, "求和 1　平均值 0.1　计数 10"},
      {{"1/0", "5"}, "", {}, "求和 1.#INF　平均值 1.#INF　计数 2"},
      {{"0-1/0", "1/0"}, "", {}, "求和 -1.#IND　平均值 -1.#IND　计数 2"},
  };
  for (const Case& c : cases) {
    CalculationSession session;
    session.SetSettings({false, c.decimals});
    session.SetLines(c.lines);
    EXPECT_EQ(Status(session, c.selected), c.status) << c.lines.size() << " lines";
  }
}

TEST(StatusLine, FollowsEditsAndModes) {
  CalculationSession session;
  session.SetLines({"2", "3"});
  EXPECT_EQ(Status(session), "求和 5　平均值 2.5　计数 2");
  session.ReplaceLines(1, 1, {"3", "sqrt(16)"});
  EXPECT_EQ(Status(session), "求和 21　平均值 7　计数 3");  // basic mode reads (16)
  session.SetSettings({true, ""});
  EXPECT_EQ(Status(session), "求和 9　平均值 3　计数 3");
  session.RemoveLines(0, 3);
  EXPECT_EQ(Status(session), "求和 0　平均值 0　计数 0");
}

TEST(StatusLine, MenuCopiesTheFiguresAndTheCountedValues) {
  CalculationSession session;
  session.SetSettings({false, "1"});
  session.SetLines({"1.25", "", "x", "2", "-0.5"});
  const auto copy = [&](StatusCommand command, std::optional<LineSpan> selected = {}) {
    return TextToUtf8(StatusCommandText(session, selected, command, "\r\n"));
  };
  EXPECT_EQ(copy(StatusCommand::kCopySum), "2.8");  // 2.75, rounded as the results are
  EXPECT_EQ(copy(StatusCommand::kCopyAverage), "0.9");
  EXPECT_EQ(copy(StatusCommand::kCopyValues), "1.3\r\n2.0\r\n-0.5\r\n");
  EXPECT_EQ(copy(StatusCommand::kCopyValues, LineSpan{1, 3}), "2.0\r\n");
  EXPECT_EQ(copy(StatusCommand::kCopySum, LineSpan{1, 2}), "0.0");

  std::vector<std::string> captions;
  for (StatusCommand command : kStatusCommands) {
    captions.emplace_back(StatusCommandCaption(command));
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"复制求和", "复制平均值", "复制全部数值"}));
}

TEST(StatusLine, SelectionTouchesTheLinesOfItsEnds) {
  struct Case {
    std::size_t start_line;
    std::size_t end_line;
    bool end_at_line_start;
    bool empty;
    std::optional<LineSpan> lines;
  };
  const Case cases[] = {
      {3, 3, false, true, std::nullopt},  // a caret alone selects nothing
      {3, 3, false, false, LineSpan{3, 1}},
      {3, 3, true, false, LineSpan{3, 1}},  // from the start of a line into it
      {2, 5, false, false, LineSpan{2, 4}},
      {2, 5, true, false, LineSpan{2, 3}},  // whole lines 2 to 4, ended by their line break
      {5, 2, false, false, LineSpan{2, 4}},  // selected backwards
      {0, 1, true, false, LineSpan{0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectedLines(c.start_line, c.end_line, c.end_at_line_start, c.empty), c.lines)
        << c.start_line << "-" << c.end_line << " " << c.end_at_line_start;
  }
}

}  // namespace
}  // namespace orlinde
