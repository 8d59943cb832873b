// The calculation session: told about edits and new settings, it must hold exactly what a full
// calculation of its lines under its settings gives.
#include "calc/line_calculation.h"
#include "calc/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <float.h>
#endif

#include "support/random_edits.h"
#include "text/codec.h"

namespace orlinde {
namespace {

// The results box a full calculation of the lines gives, line by line from nothing.
Text Fresh(const std::vector<Text>& lines, const Settings& settings, Evaluator& evaluator) {
  Text results;
  for (const Text& line : lines) {
    AppendResultLine(CalculateLine(line, settings, evaluator), results);
    results += "\r\n";
  }
  return results;
}

TEST(CalculateLine, GivesTheShownExpressionTheValueAndItsText) {
  Evaluator evaluator;
  struct Case {
    const char* line;
    Settings settings;
    const char* shown;
    double value;
    const char* value_text;
  } cases[] = {
      {"2(3+.5)", {false, ""}, "2*(3+0.5)", 7, "7"},
      {"1/3", {false, "2"}, "1/3", 1.0 / 3, "0.33"},
      {"sqrt(4)+50%", {true, ""}, "sqrt(4)+0.5", 2.5, "2.5"},
      {"sqrt(4)+50%", {false, ""}, "(4)+50", 54, "54"},
      {"", {false, ""}, "", 0, "0"},
      {"1/0", {false, "3"}, "1/0", HUGE_VAL, "1.#INF"},
  };
  for (const Case& c : cases) {
    const LineResult result = CalculateLine(Utf8ToText(c.line), c.settings, evaluator);
    EXPECT_EQ(result.shown, c.shown) << c.line;
    EXPECT_EQ(result.value, c.value) << c.line;
    EXPECT_EQ(result.value_text, c.value_text) << c.line;
  }
}

TEST(CalculationSession, FollowsEachKindOfChange) {
  CalculationSession session;
  session.SetLines({"1/3", "2^3", "50%"});
  EXPECT_EQ(session.ResultsText("\r\n"), "1/3=0.3333333333333\r\n2^3=8\r\n50=50\r\n");
  session.ReplaceLines(1, 1, {"2^4"});
  EXPECT_EQ(session.ResultsText("\r\n"), "1/3=0.3333333333333\r\n2^4=16\r\n50=50\r\n");
  session.InsertLines(0, {"", "7*6"});
  EXPECT_EQ(session.ResultsText("\r\n"), "=0\r\n7*6=42\r\n1/3=0.3333333333333\r\n2^4=16\r\n50=50\r\n");
  session.RemoveLines(0, 3);
  EXPECT_EQ(session.ResultsText("\r\n"), "2^4=16\r\n50=50\r\n");
  session.SetSettings({false, "2"});
  EXPECT_EQ(session.ResultsText("\r\n"), "2^4=16.00\r\n50=50.00\r\n");
  session.SetSettings({true, "2"});
  EXPECT_EQ(session.ResultsText("\r\n"), "2^4=16.00\r\n0.5=0.50\r\n");
  session.InsertLines(99, {"sqrt(9)"});  // past the end: at the end
  EXPECT_EQ(session.ResultsText("\r\n"), "2^4=16.00\r\n0.5=0.50\r\nsqrt(9)=3.00\r\n");
  EXPECT_EQ(session.ResultLines(1, 1, "\r\n"), "0.5=0.50\r\n");
  session.RemoveLines(1, 99);  // a count past the end stops at the end
  EXPECT_EQ(session.ResultsText("\r\n"), "2^4=16.00\r\n");
  session.SetLines({});
  EXPECT_EQ(session.LineCount(), 0u);
  EXPECT_EQ(session.ResultsText("\r\n"), "");
}

// Each edit reports the stretch of result lines that differs from before, leaving out the lines
// at either end that are the same, and evaluates only the lines that differ.
TEST(CalculationSession, ReportsOnlyTheResultLinesThatChanged) {
  struct Case {
    const char* what;
    std::vector<Text> lines;
    std::size_t first, count;
    std::vector<Text> with;
    ResultsChange change;
  } cases[] = {
      {"one line typed into", {"1", "2", "3"}, 1, 1, {"22"}, {1, 1, 1}},
      {"the same line again", {"1", "2", "3"}, 1, 1, {"2"}, {0, 0, 0}},
      {"a letter, same result", {"1", "2", "3"}, 1, 1, {"2x"}, {0, 0, 0}},
      {"more reported than changed", {"1", "2", "3", "4"}, 0, 4, {"1", "5", "3", "4"}, {1, 1, 1}},
      {"a line broken in two", {"1", "23", "4"}, 1, 1, {"2", "3"}, {1, 1, 2}},
      {"two lines joined", {"1", "2", "3", "4"}, 1, 2, {"23"}, {1, 2, 1}},
      {"an empty line inserted", {"1", "2"}, 1, 1, {"", "2"}, {1, 0, 1}},
      {"lines removed from a run of equal ones", {"1", "1", "1", "1"}, 0, 4, {"1", "1"}, {2, 2, 0}},
      {"lines added at the end", {"1"}, 0, 1, {"1", "2", "3"}, {1, 0, 2}},
      {"everything removed", {"1", "2"}, 0, 2, {}, {0, 2, 0}},
      {"into an empty session", {}, 0, 0, {"1", "2"}, {0, 0, 2}},
      {"past the end", {"1"}, 5, 3, {"2"}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    CalculationSession session;
    session.SetLines(c.lines);
    const ResultsChange change = session.ReplaceLines(c.first, c.count, c.with);
    EXPECT_EQ(change.removed, c.change.removed) << c.what;
    EXPECT_EQ(change.added, c.change.added) << c.what;
    // Where nothing changed, the place does not matter.
    if (change.removed + change.added > 0) {
      EXPECT_EQ(change.first, c.change.first) << c.what;
    }
  }
}

TEST(CalculationSession, SettingsReportWhetherResultsMayHaveChanged) {
  struct Case {
    Settings settings;
    bool changes;
  } cases[] = {
      {{false, ""}, false},   {{false, "2"}, true}, {{false, "02"}, false},
      {{false, "+2"}, false}, {{true, "2"}, true},  {{true, ""}, true},
      {{true, "0"}, true},    {{true, "-"}, false},  // «-» reads as 0 decimals, as «0» does
  };
  CalculationSession session;
  session.SetLines({"1/3"});
  for (const Case& c : cases) {
    const Text before = session.ResultsText("\r\n");
    EXPECT_EQ(session.SetSettings(c.settings), c.changes) << c.settings.decimals;
    EXPECT_EQ(session.settings(), c.settings);
    if (!c.changes) {
      EXPECT_EQ(session.ResultsText("\r\n"), before) << c.settings.decimals;
    }
  }
  CalculationSession empty;
  EXPECT_FALSE(empty.SetSettings({true, "3"}));
}

// Random edits of every kind on thousands of lines (so that they cross the session's chunks),
// each checked against a full calculation of the same lines.
TEST(CalculationSession, EditsGiveWhatAFullCalculationGives) {
  test_support::RandomEdits random(7);
  const auto pick = [&](std::size_t n) { return random.Pick(n); };
  // Lines of the common pieces: Chinese and full-width text, "€", characters the code page lacks.
  const auto random_line = [&] {
    std::u16string line;
    for (std::size_t n = pick(8); n > 0; --n) {
      line += test_support::kPieces[pick(std::size(test_support::kPieces))];
    }
    return Utf16ToText(line);
  };
  const auto random_lines = [&](std::size_t count) {
    std::vector<Text> lines(count);
    for (Text& line : lines) line = random_line();
    return lines;
  };

  Evaluator evaluator;
  CalculationSession session;
  std::vector<Text> model = random_lines(2500);
  // A replacement often keeps some of the lines it replaces, at either end, as a window that
  // reports more than changed does.
  const auto edited_lines = [&](std::size_t first, std::size_t count, std::size_t n) {
    std::vector<Text> lines = random_lines(n);
    const std::size_t kept = std::min(count, n);
    for (std::size_t k = 0; k < kept; ++k) {
      if (pick(3) != 0) lines[k] = model[first + k];
      if (pick(3) != 0) lines[n - 1 - k] = model[first + count - 1 - k];
    }
    return lines;
  };
  session.SetLines(model);
  // The result lines as a window holds them, changed only by what the session reports.
  std::vector<Text> shown = TextSplit(session.ResultsText("\r\n"), "\r\n");
  Settings settings;
  for (int step = 0; step < 250; ++step) {
    const std::size_t first = pick(model.size() + 1);
    const std::size_t count = pick(4) == 0 ? pick(2000) : pick(3);
    const std::size_t removed = std::min(count, model.size() - first);
    ResultsChange change;
    switch (pick(5)) {
      case 0:
        settings = {pick(2) == 1, pick(2) == 1 ? Text() : std::to_string(pick(5))};
        if (session.SetSettings(settings)) change = {0, shown.size(), session.LineCount()};
        break;
      case 1:
        change = session.RemoveLines(first, count);
        model.erase(model.begin() + first, model.begin() + first + removed);
        break;
      default: {
        std::vector<Text> lines = edited_lines(first, removed, pick(4) == 0 ? pick(2000) : pick(4));
        model.erase(model.begin() + first, model.begin() + first + removed);
        model.insert(model.begin() + first, lines.begin(), lines.end());
        change = session.ReplaceLines(first, count, std::move(lines));
      }
    }
    ASSERT_EQ(session.LineCount(), model.size()) << "step " << step;
    const Text fresh = Fresh(model, settings, evaluator);
    ASSERT_TRUE(session.ResultsText("\r\n") == fresh) << "step " << step;
    ASSERT_LE(change.first + change.removed, shown.size()) << "step " << step;
    shown.erase(shown.begin() + change.first, shown.begin() + change.first + change.removed);
    const TextList added = TextSplit(session.ResultLines(change.first, change.added, "\r\n"), "\r\n");
    ASSERT_EQ(added.size(), change.added) << "step " << step;
    shown.insert(shown.begin() + change.first, added.begin(), added.end());
    ASSERT_TRUE(shown == TextSplit(fresh, "\r\n")) << "step " << step;
  }
}

// Whatever state the floating-point unit was left in, results are computed rounding to
// nearest with every exception masked.
TEST(Evaluator, SetsTheFloatingPointStateResultsDependOn) {
  std::fesetround(FE_UPWARD);
#ifdef _WIN32
  _controlfp(_MCW_EM & ~(_EM_ZERODIVIDE | _EM_OVERFLOW), _MCW_EM);  // a clear bit traps
#else
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW);
#endif
  Evaluator evaluator;
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
#ifdef _WIN32
  EXPECT_EQ(_controlfp(0, 0) & _MCW_EM, static_cast<unsigned>(_MCW_EM));
#else
  EXPECT_EQ(fegetexcept(), 0);
#endif
  volatile double zero = 0.0;
  volatile double big = 1e308;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isinf(big * 10.0));
  // Divided at run time: rounding upward would give the next double above a third.
  volatile double one = 1.0;
  volatile double three = 3.0;
  EXPECT_EQ(one / three, 0.333333333333333314829616256247);
  EXPECT_EQ(evaluator.EvaluateToNumber("1/3"), 1.0 / 3.0);
}

}  // namespace
}  // namespace orlinde
