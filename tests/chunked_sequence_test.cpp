// The chunked sequence that every per-line store is made of, against a plain vector, through
// replacements of every size anywhere, so that chunks are split, merged and emptied.
#include "calc/chunked_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <vector>

namespace orlinde {
namespace {

// No chunk but a lone one is smaller than half the usual size or larger than twice it.
template <typename Sequence>
void ExpectBalanced(const Sequence& sequence, int step) {
  std::size_t items = 0;
  for (std::size_t c = 0; c < sequence.ChunkCount(); ++c) {
    const std::size_t size = sequence.ChunkSize(c);
    items += size;
    ASSERT_LE(size, 2 * Sequence::kChunk) << "step " << step;
    if (sequence.ChunkCount() > 1) {
      // A lone chunk is exempt from the lower bound, so a sequence shorter than half a chunk still
      // passes.
      ASSERT_GE(size, Sequence::kChunk / 2) << "step " << step;
    }
  }
  // The chunk sizes must add up to the item count, so no item is lost or counted twice across
  // chunks.
  ASSERT_EQ(items, sequence.size());
}

TEST(ChunkedSequence, ReplacesAnywhereLikeAVector) {
  // A fixed seed replays the same steps on every run, so the step number in a failure message
  // reproduces it.
  std::mt19937 random(11);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  ChunkedSequence<int> sequence;
  std::vector<int> model;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    // The start may lie up to one past the end, to check that a start beyond the end acts as an
    // append; the model clamps it to the end below.
    const std::size_t first = pick(model.size() + 2);
    // About one step in ten replaces or inserts up to 4999 items, enough to split, merge or empty
    // several chunks; the other steps touch at most two items.
    const std::size_t count = pick(10) == 0 ? pick(5000) : pick(3);
    std::vector<int> items(pick(10) == 0 ? pick(5000) : pick(3));
    for (int& item : items) item = next++;
    sequence.Replace(first, count, items);
    const std::size_t at = std::min(first, model.size());
    // The erase count is clamped as well, so removing more items than remain removes only the
    // tail: at 8 of 10 items, a count of 5 erases 2.
    model.erase(model.begin() + at, model.begin() + at + std::min(count, model.size() - at));
    model.insert(model.begin() + at, items.begin(), items.end());
    ASSERT_EQ(sequence.size(), model.size());
    std::vector<int> seen;
    sequence.ForEach(0, sequence.size(), [&](int item) { seen.push_back(item); });
    ASSERT_EQ(seen, model) << "step " << step;
    // Counting from either end of a range stops at the first item refused.
    const std::size_t from = pick(model.size() + 1);
    const std::size_t length = pick(3000);
    // Items are numbered in insertion order, so a threshold between 0 and next refuses older items
    // and accepts newer ones, making the counts stop at varied places.
    const int below = static_cast<int>(pick(static_cast<std::size_t>(next) + 1));
    const auto accept = [below](int item) { return item >= below; };
    const auto range_begin = model.begin() + static_cast<std::ptrdiff_t>(from);
    const auto range_end =
        model.begin() + static_cast<std::ptrdiff_t>(std::min(model.size(), from + length));
    // The expected forward count is the distance from the range start to the first refused item,
    // or to the range end clamped to the sequence size.
    ASSERT_EQ(
        sequence.CountWhile(from, length, accept),
        static_cast<std::size_t>(std::find_if_not(range_begin, range_end, accept) - range_begin));
    // The backward count is measured from the range end towards its start through reverse
    // iterators, stopping at the last refused item.
    ASSERT_EQ(
        sequence.CountWhileBackward(from, length, accept),
        static_cast<std::size_t>(std::find_if_not(std::make_reverse_iterator(range_end),
                                                  std::make_reverse_iterator(range_begin), accept) -
                                 std::make_reverse_iterator(range_end)));
    if (!model.empty()) {
      const std::size_t i = pick(model.size());
      ASSERT_EQ(sequence[i], model[i]);
    }
    ExpectBalanced(sequence, step);
  }
}

TEST(ChunkedSequence, KeepsSumsThatFindItemsLikeAList) {
  std::mt19937 random(3);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // The test expects Total, SumBefore, SumOf and FindBySum to add up the items themselves.
  ChunkedSequence<std::size_t, ItemAsSize> lengths;
  std::vector<std::size_t> model;
  for (int step = 0; step < 3000; ++step) {
    const std::size_t first = pick(model.size() + 2);
    const std::size_t count = pick(10) == 0 ? pick(6000) : pick(3);
    std::vector<std::size_t> items(pick(10) == 0 ? pick(6000) : pick(3));
    // Zero lengths too: an empty line still has a place of its own.
    for (std::size_t& length : items) length = pick(30);
    lengths.Replace(first, count, items);
    const std::size_t at = std::min(first, model.size());
    model.erase(
        model.begin() + static_cast<std::ptrdiff_t>(at),
        model.begin() + static_cast<std::ptrdiff_t>(at + std::min(count, model.size() - at)));
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());

    ASSERT_EQ(lengths.size(), model.size()) << "step " << step;
    const std::size_t total = std::accumulate(model.begin(), model.end(), std::size_t{0});
    ASSERT_EQ(lengths.Total(), total);
    ExpectBalanced(lengths, step);
    for (int probe = 0; probe < 5; ++probe) {
      // The index may lie up to two past the end, where SumBefore must give the whole total.
      const std::size_t i = pick(model.size() + 2);
      const std::size_t before = std::accumulate(
          model.begin(), model.begin() + static_cast<std::ptrdiff_t>(std::min(i, model.size())),
          std::size_t{0});
      ASSERT_EQ(lengths.SumBefore(i), before) << "step " << step << " item " << i;
      // The item a position falls in: the first whose end lies beyond it.
      const std::size_t position = pick(total + 3);
      std::size_t index = 0;
      std::size_t left = position;
      while (index < model.size() && left >= model[index]) left -= model[index++];
      // Past the end the expected pair is the item count and how far the position lies beyond the
      // total: total 5 and position 7 give (3,2).
      if (index == model.size()) left = position - total;
      ASSERT_EQ(lengths.FindBySum(position), std::make_pair(index, left))
          << "step " << step << " position " << position;
      // A stretch's sum, across chunk edges and past the end.
      const std::size_t span = pick(10) == 0 ? pick(5000) : pick(4);
      // The span is clamped at the end on the model side; SumOf must clamp the same way.
      const std::size_t from = std::min(i, model.size());
      const std::size_t to = std::min(from + span, model.size());
      ASSERT_EQ(lengths.SumOf(i, span),
                std::accumulate(model.begin() + static_cast<std::ptrdiff_t>(from),
                                model.begin() + static_cast<std::ptrdiff_t>(to), std::size_t{0}))
          << "step " << step << " from " << i << " span " << span;
    }
  }
  // Changing items in place keeps the sums.
  lengths.ForEach(0, lengths.size(), [](std::size_t& length) { length = 2; });
  // Lengths changed through ForEach's references must update the chunk sums, or Total would report
  // the old lengths.
  EXPECT_EQ(lengths.Total(), 2 * lengths.size());
  lengths.Clear();
  EXPECT_EQ(lengths.size(), 0u);
  EXPECT_EQ(lengths.SumBefore(0), 0u);
  // On an empty sequence position 0 falls past the end, at index 0 with nothing left over.
  EXPECT_EQ(lengths.FindBySum(0), std::make_pair(std::size_t{0}, std::size_t{0}));
}

}  // namespace
}  // namespace orlinde
