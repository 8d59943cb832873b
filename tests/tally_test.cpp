// The totals of the status line and of `--total`: the compensated sum, the values beyond the
// finite ones, and which result lines count.
#include "calc/tally.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calc/session.h"

namespace orlinde {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

Tally TallyOf(const std::vector<double>& values) {
  Tally tally;
  for (double value : values) tally.Add(value);
  return tally;
}

TEST(Tally, AddsUpAsOnPaper) {
  struct Case {
    std::vector<double> values;
    double sum;
  };
  const Case cases[] = {
      {{}, 0},
      {std::vector<double>(10, 0.1), 1},
      {{1e16, 1, 1, -1e16}, 2},  // a plain sum loses both ones
      {{0.1, 0.2, -0.3}, 2.7755575615628914e-17},  // the doubles' own sum, rounded once
      {{1, kInf, 5}, kInf},
      {{-kInf, 1}, -kInf},
      {{1.7e308, 1.7e308}, kInf},  // an overflow takes the sign of the sum
      {{-1.7e308, -1.7e308, 1}, -kInf},
  };
  for (const Case& c : cases) {
    const Tally tally = TallyOf(c.values);
    EXPECT_EQ(tally.Sum(), c.sum) << c.values.size() << " values";
    EXPECT_EQ(tally.Count(), c.values.size());
  }
  // Whatever not-a-number the processor makes of infinity less infinity, the sum is the one an
  // invalid operation gives on x86, so that every build writes it alike.
  for (const std::vector<double>& values :
       std::vector<std::vector<double>>{{kInf, -kInf}, {1, std::nan(""), 2}, {-kInf, 3, kInf}}) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(TallyOf(values).Sum()), 0xFFF8000000000000ULL);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(TallyOf(values).Average()), 0xFFF8000000000000ULL);
  }
  EXPECT_EQ(TallyOf({}).Average(), 0);
  EXPECT_EQ(TallyOf({1, 2, 3, 4}).Average(), 2.5);
}

TEST(Tally, PiecesCombineToTheWhole) {
  // A thousand cents in pieces of every size give what one run over them gives.
  std::vector<double> values;
  for (int k = 0; k < 1000; ++k) values.push_back((k % 7 == 0 ? -0.01 : 0.01) * (k % 13));
  const Tally whole = TallyOf(values);
  for (std::size_t piece : {1u, 3u, 64u, 999u}) {
    Tally combined;
    for (std::size_t at = 0; at < values.size(); at += piece) {
      Tally part;
      for (std::size_t k = at; k < std::min(values.size(), at + piece); ++k) part.Add(values[k]);
      combined += part;
    }
    EXPECT_EQ(combined.Sum(), whole.Sum()) << "pieces of " << piece;
    EXPECT_EQ(combined.Count(), whole.Count());
  }
}

TEST(CalculationSession, TalliesOnlyLinesThatEvaluated) {
  CalculationSession session;
  // An empty line, a line that repairs to nothing and a line the engine fails on show «=0» and
  // do not count; a line that is 0 does.
  session.SetLines({"1.5", "", "abc", "0", "(", "0.1", "1/0"});
  EXPECT_EQ(session.TallyOf(0, 4).Count(), 2u);
  EXPECT_EQ(session.TallyOf(0, 4).Sum(), 1.5);
  EXPECT_EQ(session.TallyOf(4, 2).Count(), 1u);
  EXPECT_EQ(session.TallyOf(0, 7).Sum(), kInf);
  // Across chunks and after edits, a tally is the tally of the values as they stand.
  std::vector<Text> lines(5000, "0.1");
  session.SetLines(lines);
  session.ReplaceLines(10, 3, {"x", "0.2"});
  const Tally all = session.TallyOf(0, session.LineCount());
  EXPECT_EQ(all.Count(), 4998u);
  EXPECT_EQ(session.FormatValue(all.Sum()), "499.9");
  EXPECT_EQ(session.TallyOf(4000, 100000).Count(), session.LineCount() - 4000);
  EXPECT_EQ(session.TallyOf(20000, 1).Count(), 0u);
}

}  // namespace
}  // namespace orlinde
