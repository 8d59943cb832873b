// The calculation session: told about edits and new settings, it must hold exactly what a full
// calculation of its lines under its settings gives.
#include "calc/session.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <float.h>
#endif

#include "calc/chunked_sequence.h"
#include "text/codec.h"

namespace orlinde {
namespace {

// The results box a full calculation of the lines gives, line by line from nothing.
Text Fresh(const std::vector<Text>& lines, const Settings& settings, Evaluator& evaluator) {
  Text results;
  for (const Text& line : lines)
    AppendResultLine(CalculateLine(line, settings, evaluator), results);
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
  Evaluator evaluator;
  CalculationSession session(evaluator);
  session.SetLines({"1/3", "2^3", "50%"});
  EXPECT_EQ(session.ResultsText(), "1/3=0.3333333333333\r\n2^3=8\r\n50=50\r\n");
  session.ReplaceLines(1, 1, {"2^4"});
  EXPECT_EQ(session.ResultsText(), "1/3=0.3333333333333\r\n2^4=16\r\n50=50\r\n");
  session.InsertLines(0, {"", "7*6"});
  EXPECT_EQ(session.ResultsText(), "=0\r\n7*6=42\r\n1/3=0.3333333333333\r\n2^4=16\r\n50=50\r\n");
  session.RemoveLines(0, 3);
  EXPECT_EQ(session.ResultsText(), "2^4=16\r\n50=50\r\n");
  session.SetSettings({false, "2"});
  EXPECT_EQ(session.ResultsText(), "2^4=16.00\r\n50=50.00\r\n");
  session.SetSettings({true, "2"});
  EXPECT_EQ(session.ResultsText(), "2^4=16.00\r\n0.5=0.50\r\n");
  session.InsertLines(99, {"sqrt(9)"});  // past the end: at the end
  EXPECT_EQ(session.ResultsText(), "2^4=16.00\r\n0.5=0.50\r\nsqrt(9)=3.00\r\n");
  EXPECT_EQ(session.ResultLines(1, 1), "0.5=0.50\r\n");
  session.RemoveLines(1, 99);  // a count past the end stops at the end
  EXPECT_EQ(session.ResultsText(), "2^4=16.00\r\n");
  session.SetLines({});
  EXPECT_EQ(session.LineCount(), 0u);
  EXPECT_EQ(session.ResultsText(), "");
}

// Random edits of every kind on thousands of lines (so that they cross the session's chunks),
// each checked against a full calculation of the same lines.
TEST(CalculationSession, EditsGiveWhatAFullCalculationGives) {
  std::mt19937 random(7);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const char* const pieces[] = {"1",  "2", "3",    ".",    "+", "-",    "*",  "/",
                                "^",  "(", ")",    "%",    "x", "sqrt", "  ", "\xA3\xA8",
                                "７", "×", "\x80", "log(", "e", ","};
  const auto random_line = [&] {
    Text line;
    for (std::size_t n = pick(8); n > 0; --n) line += Utf8ToText(pieces[pick(std::size(pieces))]);
    return line;
  };
  const auto random_lines = [&](std::size_t count) {
    std::vector<Text> lines(count);
    for (Text& line : lines) line = random_line();
    return lines;
  };

  Evaluator evaluator;
  CalculationSession session(evaluator);
  std::vector<Text> model = random_lines(2500);
  session.SetLines(model);
  Settings settings;
  for (int step = 0; step < 250; ++step) {
    const std::size_t first = pick(model.size() + 1);
    const std::size_t count = pick(4) == 0 ? pick(2000) : pick(3);
    const std::size_t removed = std::min(count, model.size() - first);
    switch (pick(5)) {
      case 0:
        settings = {pick(2) == 1, pick(2) == 1 ? Text() : std::to_string(pick(5))};
        session.SetSettings(settings);
        break;
      case 1:
        session.RemoveLines(first, count);
        model.erase(model.begin() + first, model.begin() + first + removed);
        break;
      default: {
        std::vector<Text> lines = random_lines(pick(4) == 0 ? pick(2000) : pick(3));
        model.erase(model.begin() + first, model.begin() + first + removed);
        model.insert(model.begin() + first, lines.begin(), lines.end());
        session.ReplaceLines(first, count, std::move(lines));
      }
    }
    ASSERT_EQ(session.LineCount(), model.size()) << "step " << step;
    ASSERT_TRUE(session.ResultsText() == Fresh(model, settings, evaluator)) << "step " << step;
  }
}

TEST(ChunkedSequence, ReplacesAnywhereLikeAVector) {
  std::mt19937 random(11);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  ChunkedSequence<int> sequence;
  std::vector<int> model;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    const std::size_t first = pick(model.size() + 2);
    const std::size_t count = pick(10) == 0 ? pick(5000) : pick(3);
    std::vector<int> items(pick(10) == 0 ? pick(5000) : pick(3));
    for (int& item : items) item = next++;
    sequence.Replace(first, count, items);
    const std::size_t at = std::min(first, model.size());
    model.erase(model.begin() + at, model.begin() + at + std::min(count, model.size() - at));
    model.insert(model.begin() + at, items.begin(), items.end());
    ASSERT_EQ(sequence.size(), model.size());
    std::vector<int> seen;
    sequence.ForEach(0, sequence.size(), [&](int item) { seen.push_back(item); });
    ASSERT_EQ(seen, model) << "step " << step;
    if (!model.empty()) {
      const std::size_t i = pick(model.size());
      ASSERT_EQ(sequence[i], model[i]);
    }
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
