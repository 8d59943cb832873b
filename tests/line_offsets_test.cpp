// LineOffsets against a plain list of lengths, through replacements of every size anywhere, so
// that chunks are split, merged and emptied.
#include "gui/common/line_offsets.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace orlinde {
namespace {

// LineOffsets and a plain vector of lengths, model, take the same random replacements; after each
// one, size, total and the start of five random lines must agree, so a wrong chunk split or merge
// shows up within a step.
TEST(LineOffsets, FindsWhereEachLineStartsLikeAList) {
  std::mt19937 random(3);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  LineOffsets offsets;
  std::vector<std::size_t> model;
  for (int step = 0; step < 3000; ++step) {
    // first runs up to model.size() + 1, one past the end of the lines. Both count and the number
    // of new lengths are 0 to 2 nine times in ten and up to 5999 otherwise, so some steps remove
    // or add thousands of lines at once.
    const std::size_t first = pick(model.size() + 2);
    const std::size_t count = pick(10) == 0 ? pick(6000) : pick(3);
    std::vector<std::size_t> lengths(pick(10) == 0 ? pick(6000) : pick(3));
    for (std::size_t& length : lengths) length = pick(30);
    offsets.Replace(first, count, lengths);
    // The model clamps first to its size and the count to the lines after it. For example, with 5
    // lines, first 7 and count 3, nothing is removed and the new lengths are appended at 5.
    // Replace is expected to behave the same way.
    const std::size_t at = std::min(first, model.size());
    model.erase(
        model.begin() + static_cast<std::ptrdiff_t>(at),
        model.begin() + static_cast<std::ptrdiff_t>(at + std::min(count, model.size() - at)));
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), lengths.begin(), lengths.end());

    ASSERT_EQ(offsets.size(), model.size()) << "step " << step;
    ASSERT_EQ(offsets.total(), std::accumulate(model.begin(), model.end(), std::size_t{0}));
    for (int probe = 0; probe < 5; ++probe) {
      // A probe may fall past the last line; Start must then give the total, as the model sums
      // every length.
      const std::size_t line = pick(model.size() + 2);
      const std::size_t expected = std::accumulate(
          model.begin(), model.begin() + static_cast<std::ptrdiff_t>(std::min(line, model.size())),
          std::size_t{0});
      ASSERT_EQ(offsets.Start(line), expected) << "step " << step << " line " << line;
    }
  }
  // Clear must leave no lines, and Start(0) is then 0.
  offsets.Clear();
  EXPECT_EQ(offsets.size(), 0u);
  EXPECT_EQ(offsets.Start(0), 0u);
}

}  // namespace
}  // namespace orlinde
