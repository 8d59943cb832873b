// Exact arithmetic: decimal lines come out as written on paper, rounded once; every other line,
// and every line exact arithmetic gives up on, comes out as the double evaluation gives it.
#include "eval/exact_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "calc/line_calculation.h"
#include "calc/session.h"
#include "eval/evaluator.h"
#include "eval/numbers.h"
#include "exact_reference.h"
#include "support/sanitizers.h"
#include "text/codec.h"

namespace orlinde {
namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(EvaluateExactly, RoundsTheExactValueOnce) {
  struct Case {
    Text expression;
    double value;
  } cases[] = {
      {"100-99.99", 0.01},
      {"0.1+0.2-0.3", 0},
      {"0.1+0.2", 0.3},  // not the double sum 0.30000000000000004
      {"1/3", 1.0 / 3},
      {"-1/3", -1.0 / 3},
      {"2/3*3", 2},
      {"1/3+1/3+1/3", 1},
      {"(1/3)*(3/1)", 1},
      {"2^3^2", 512},
      {"-2^2", -4},
      {"2*-3^2", -18},
      {"2^-3^2", 0.001953125},
      {"2^-1", 0.5},
      {"(0-2)^3", -8},
      {"0.5^-2", 4},
      {"2^(4/2)", 4},
      {"0^0", 1},
      {"0^5", 0},
      {"1^123456789012", 1},
      {"(0-1)^123456789013", -1},
      {"(0-1)^-123456789012", 1},
      {"007", 7},
      {"010+1", 11},
      {".5", 0.5},
      {"2.", 2},
      {"2.^3", 8},
      {"1e-005", 1e-5},
      {"1.5e+010", 1.5e10},
      {"1.5E3", 1500},
      {"0e99999999999", 0},
      {"0-0", 0},
      {"1/7^19-1/7^19", 0},  // nothing over a denominator past 2^53
      {"0/7^19*3", 0},
      {"-0", 0},  // zero has no sign here, as the engine's text has none
      {"2**3", 8},
      {"((((1+2))))", 3},
      // Ties go to the even double: 2^53+1 lies halfway between 2^53 and 2^53+2.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"9007199254740993.0000000000000000001", 9007199254740994.0},
      // Past 64 bits, and beyond the double range at both ends.
      {"123456789012345678901234567890-123456789012345678901234567889", 1},
      {"99999999999999999999*99999999999999999999", 1e40},
      {"1e150*1e3", 1e153},
      {"2^-500/3", 0x1.5555555555555p-502},
      {"0.000001^25", 1e-150},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = EvaluateExactly(c.expression);
    ASSERT_TRUE(got.has_value()) << c.expression;
    EXPECT_TRUE(SameBits(*got, c.value)) << c.expression << " gave " << *got;
  }
}

TEST(EvaluateExactly, LeavesOtherLinesToTheDoubleEvaluation) {
  const Text lines[] = {// Division by an exact zero keeps its infinities and not-a-numbers.
                        "1/0", "0/0", "0-1/0", "0*(1/0)", "1/(0.5-0.5)", "0^-1", "(1-1)^-2",
                        // A power that is not a whole number.
                        "2^0.5", "2^(1/2)", "4^(1/3)", "(0-8)^(1/3)",
                        // Other operations and names.
                        "7%3", "Math.sqrt(4)", "Infinity", "0x10", "1+x",
                        // Malformed lines, whose failure the engine reports.
                        "", "()", "1+", "(1", "1)", "1.2.3", "1e", "1--2", "1++2", "2***3", "2^^3",
                        "1//2", "1/*2", "2(3)", "(1)(2)", ".", "1 +1",
                        // Nesting deeper than the evaluators follow.
                        Text(101, '(') + "1" + Text(101, ')'), Text(101, '-') + "1",
                        // Numbers too large to follow exactly.
                        "1" + Text(400, '0') + "-1", "0." + Text(400, '3'), "1e400-1e400",
                        "1.1^2000", "3^1000/3^999", "10^308*10", "2^-1074"};
  for (const Text& line : lines) {
    EXPECT_EQ(EvaluateExactly(line), std::nullopt) << line;
  }
}

TEST(EvaluateToNumber, FallsBackToTheDoubleEvaluationUnchanged) {
  Evaluator evaluator;
  const Text lines[] = {"1/0",
                        "0/0",
                        "0*(1/0)",
                        "2^0.5",
                        "(0-8)^(1/3)",
                        "7%3",
                        "1.2.3",
                        "1e400-1e400",
                        "0.1+Math.abs(0.2)-0.3",
                        "1" + Text(400, '0') + "-1"};
  for (const Text& line : lines) {
    EXPECT_TRUE(SameBits(evaluator.EvaluateToNumber(line),
                         TextToNumber(evaluator.EvaluateExpression(line))))
        << line;
  }
  // The double evaluation's binary noise stays where exact arithmetic does not reach.
  EXPECT_NE(evaluator.EvaluateToNumber("0.1+Math.abs(0.2)-0.3"), 0);
  EXPECT_EQ(evaluator.EvaluateToNumber("0.1+0.2-0.3"), 0);
}

// Prices, change, totals and percentages as people write them, with the result line each shows.
TEST(CalculateLine, GivesMoneyArithmeticAsWrittenOnPaper) {
  Evaluator evaluator;
  struct Case {
    Text line;
    bool scientific;
    Text decimals;
    Text result;
  } cases[] = {
      {"100-99.99", false, "", "100-99.99=0.01"},
      {"1234.56-1234.55", false, "", "1234.56-1234.55=0.01"},
      {"0.1+0.2-0.3", false, "", "0.1+0.2-0.3=0"},
      {"0.01*10-0.1", false, "", "0.01*10-0.1=0"},
      {"(12.34-12.33)*100", false, "", "(12.34-12.33)*100=1"},
      {"(19.99-9.99)*3", false, "", "(19.99-9.99)*3=30"},
      {"一共100元-99.99元", false, "", "100-99.99=0.01"},
      {"0-0.4", false, "-", "0-0.4=0"},
      {"0-0.004", false, "2", "0-0.004=0.00"},
      {"0-0.005", false, "2", "0-0.005=-0.01"},
      {"100-99.99", true, "", "100-99.99=0.01"},
      {"1000*(1+5%)", true, "", "1000*(1+0.05)=1050"},
      {"19.99*3-59.97", true, "", "19.99*3-59.97=0"},
      {"200*(1-12.5%)-175", true, "", "200*(1-0.125)-175=0"},
      {"0.1+0.2-0.3", true, "2", "0.1+0.2-0.3=0.00"},
      // No cancellation: what it always showed.
      {"1/3", false, "", "1/3=0.3333333333333"},
      {"2/3", true, "", "2/3=0.6666666666667"},
  };
  for (const Case& c : cases) {
    const LineResult result =
        CalculateLine(Utf8ToText(c.line), c.scientific, ValueFormat(c.decimals), evaluator);
    EXPECT_EQ(result.shown + "=" + result.value_text, c.result)
        << c.line << (c.scientific ? " (scientific)" : "") << " decimals «" << c.decimals << "»";
  }
}

// Long lines stay linear: each step works on numbers of a bounded size.
TEST(EvaluateExactly, TakesWellUnderASecondOnAMillionCharacters) {
  struct Case {
    Text unit;
    bool exact;
  } cases[] = {
      {"+1", true},    {"-0.01", true}, {"+123456789.123456789", true},  // past 64 bits
      {"*3/3", true},  // big fractions, cancelled now and then
      {"+1/7", true},  // the same: the sevenths cancel
      {"/7", false},   // outgrows the bound: doubles take over
      {"*1.1", false},
  };
  for (const Case& c : cases) {
    Text line = "1";
    while (line.size() < 1'000'000) line += c.unit;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<double> got = EvaluateExactly(line);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!kUnderSanitizer) {
      EXPECT_LT(seconds, 1.0) << c.unit;
    }
    if (!c.exact) {
      EXPECT_EQ(got, std::nullopt) << c.unit;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.unit;
    const auto expected = reference::ExactReference::Evaluate(line);
    ASSERT_TRUE(expected.has_value()) << c.unit;
    EXPECT_TRUE(SameBits(*got, reference::NearestDouble(expected->value))) << c.unit;
  }
}

// Random lines as people type them, prepared in either mode, against the plain reference.
class MoneyLines {
 public:
  explicit MoneyLines(std::uint64_t seed) : random_(seed) {}

  Text Next(bool scientific) {
    Text line;
    const int terms = Uniform(1, 6);
    for (int t = 0; t < terms; ++t) {
      if (t > 0) line += Operator();
      const int opens = Uniform(0, 9) == 0 ? Uniform(1, 2) : 0;
      line.append(static_cast<std::size_t>(opens), '(');
      if (Uniform(0, 6) == 0) line += '-';
      line += Number();
      if (scientific && Uniform(0, 5) == 0) line += '%';
      if (Uniform(0, 8) == 0) {
        line += '^';
        line += Uniform(0, 3) == 0 ? "0.5" : std::to_string(Uniform(-3, 4));
      }
      line.append(static_cast<std::size_t>(Uniform(0, opens)), ')');
      // What people type around their numbers, which the repair removes or keeps.
      if (Uniform(0, 12) == 0) line += " ,=x"[Uniform(0, 3)];
    }
    return line;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  Text Operator() {
    const char* ops[] = {"+", "-", "-", "*", "/", "+-"};
    return ops[Uniform(0, 5)];
  }

  Text Number() {
    Text n = std::to_string(Uniform(0, 3) == 0 ? Uniform(0, 9) : Uniform(0, 99999));
    const int decimals = Uniform(0, 9) == 0 ? Uniform(3, 20) : Uniform(0, 2);
    if (decimals > 0) {
      n += '.';
      for (int i = 0; i < decimals; ++i) n += static_cast<char>('0' + Uniform(0, 9));
    }
    return n;
  }

  std::mt19937_64 random_;
};

// The full count runs in the ordinary build.
constexpr int kLines = kUnderSanitizer ? 10'000 : 100'000;

TEST(EvaluateToNumber, AgreesWithTheExactReferenceOnRandomLines) {
  Evaluator evaluator;
  for (const bool scientific : {false, true}) {
    MoneyLines lines(scientific ? 17 : 4);
    int exact = 0;
    int fallen_back = 0;
    for (int i = 0; i < kLines; ++i) {
      const Text expression = PrepareLine(lines.Next(scientific), scientific).expression;
      const double got = evaluator.EvaluateToNumber(expression);
      const std::optional<reference::ExactOutcome> expected =
          reference::ExactReference::Evaluate(expression);
      if (!expected) {
        ++fallen_back;
        ASSERT_TRUE(SameBits(got, TextToNumber(evaluator.EvaluateExpression(expression))))
            << "«" << expression << "» is not exact arithmetic and must evaluate as before";
        continue;
      }
      // Numbers this wide may already be beyond the bound; the size of the bound is tested above.
      if (expected->widest > kMaxExactBits / 2) continue;
      ++exact;
      ASSERT_TRUE(SameBits(got, reference::NearestDouble(expected->value)))
          << "«" << expression << "» gave " << got;
    }
    // Both ways must be well exercised.
    EXPECT_GT(exact, kLines / 2);
    EXPECT_GT(fallen_back, kLines / 20);
  }
}

}  // namespace
}  // namespace orlinde
