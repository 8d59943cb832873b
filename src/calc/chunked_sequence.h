// A sequence kept in chunks of about a thousand items, so that replacing, inserting or removing
// a few items anywhere costs about a chunk's worth of moves and a walk over the chunks, not a
// move of everything after them: an edit in the middle of a million lines stays cheap.
//
// Every per-line store of the program is one of these. With a measure (a function object giving
// each item a size, such as a line's length in a box), each chunk also keeps the sum of its
// items' sizes, so that the sum before an item, and the item at a given sum (the line at a
// position in a box), are found by walking the chunks rather than the items. A measure may also
// give something other than a number that adds up with +=, such as a tally of values, whose sum
// over a stretch of items is then found the same way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace orlinde {

// The measure of a sequence that keeps no sums.
struct NoMeasure {};

// The measure that takes each item as its own size.
struct ItemAsSize {
  template <typename T>
  std::size_t operator()(const T& item) const {
    return static_cast<std::size_t>(item);
  }
};

namespace chunked_sequence_detail {
template <typename T, typename Measure>
struct SumOf {
  using type = std::decay_t<std::invoke_result_t<const Measure&, const T&>>;
};
template <typename T>
struct SumOf<T, NoMeasure> {
  using type = std::size_t;
};
}  // namespace chunked_sequence_detail

template <typename T, typename Measure = NoMeasure>
class ChunkedSequence {
  static constexpr bool kMeasured = !std::is_same_v<Measure, NoMeasure>;

 public:
  // What the measure gives and the chunks keep the sums of.
  using Sum = typename chunked_sequence_detail::SumOf<T, Measure>::type;
  // Numbers keep a running total too; other sums are added up from the chunks when asked for.
  static constexpr bool kKeepsTotal = std::is_arithmetic_v<Sum>;

  // Chunks are cut into pieces of kChunk items when they grow past twice that, and joined with a
  // neighbour when they shrink below half of it, so there are about size / kChunk of them.
  static constexpr std::size_t kChunk = 1024;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const T& operator[](std::size_t i) const {
    const auto [chunk, offset] = Locate(i);
    return chunks_[chunk].items[offset];
  }

  // Items [first, first + count) give way to `items`; both ends are clamped to the sequence.
  void Replace(std::size_t first, std::size_t count, std::vector<T> items) {
    first = std::min(first, size_);
    count = std::min(count, size_ - first);
    if (count == 0 && items.empty()) return;
    if (chunks_.empty()) chunks_.emplace_back();
    auto [chunk, offset] = Locate(first);
    // The chunk that holds the first replaced item, up to it; the new items; and what follows the
    // replaced items in the chunk where they end.
    std::vector<T> merged;
    merged.reserve(offset + items.size() + kChunk);
    std::vector<T>& head = chunks_[chunk].items;
    merged.insert(merged.end(), std::make_move_iterator(head.begin()),
                  std::make_move_iterator(head.begin() + static_cast<std::ptrdiff_t>(offset)));
    merged.insert(merged.end(), std::make_move_iterator(items.begin()),
                  std::make_move_iterator(items.end()));
    std::size_t last = chunk;
    std::size_t skip = offset + count;
    while (skip > chunks_[last].items.size() && last + 1 < chunks_.size()) {
      skip -= chunks_[last].items.size();
      ++last;
    }
    std::vector<T>& tail = chunks_[last].items;
    merged.insert(merged.end(),
                  std::make_move_iterator(tail.begin() + static_cast<std::ptrdiff_t>(skip)),
                  std::make_move_iterator(tail.end()));
    // A small result joins a neighbour, the next chunk or else the one before, so that chunks do
    // not wither into many tiny ones.
    if (merged.size() < kChunk / 2 && last + 1 < chunks_.size()) {
      ++last;
      std::vector<T>& next = chunks_[last].items;
      merged.insert(merged.end(), std::make_move_iterator(next.begin()),
                    std::make_move_iterator(next.end()));
    } else if (merged.size() < kChunk / 2 && chunk > 0) {
      --chunk;
      std::vector<T>& before = chunks_[chunk].items;
      merged.insert(merged.begin(), std::make_move_iterator(before.begin()),
                    std::make_move_iterator(before.end()));
    }
    if constexpr (kKeepsTotal) {
      for (std::size_t k = chunk; k <= last; ++k) total_ -= chunks_[k].sum;
    }

    std::vector<Chunk> pieces;
    pieces.reserve(merged.size() / kChunk + 1);
    for (std::size_t at = 0; at < merged.size();) {
      // Pieces of kChunk items; a remainder below half a chunk goes into the piece before it.
      std::size_t take = std::min(kChunk, merged.size() - at);
      if (merged.size() - at - take < kChunk / 2) take = merged.size() - at;
      Chunk piece;
      piece.items.assign(
          std::make_move_iterator(merged.begin() + static_cast<std::ptrdiff_t>(at)),
          std::make_move_iterator(merged.begin() + static_cast<std::ptrdiff_t>(at + take)));
      Remeasure(piece);
      if constexpr (kKeepsTotal) total_ += piece.sum;
      pieces.push_back(std::move(piece));
      at += take;
    }
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk),
                  chunks_.begin() + static_cast<std::ptrdiff_t>(last + 1));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk),
                   std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    size_ = size_ - count + items.size();
  }

  void Clear() {
    chunks_.clear();
    size_ = 0;
    total_ = 0;
  }

  // The sum of every item's size.
  std::size_t Total() const {
    static_assert(kKeepsTotal, "use SumOf for sums other than numbers");
    return total_;
  }

  // The sum of the measures of items [first, first + count), clamped to the sequence: whole
  // chunks add their kept sums, so this costs a walk over the chunks and two chunks' items.
  Sum SumOf(std::size_t first, std::size_t count) const {
    static_assert(kMeasured, "a sequence without a measure keeps no sums");
    Sum sum{};
    if (first >= size_ || count == 0) return sum;
    count = std::min(count, size_ - first);
    auto [chunk, offset] = Locate(first);
    const Measure measure;
    while (count > 0) {
      const Chunk& here_chunk = chunks_[chunk];
      const std::size_t here = std::min(count, here_chunk.items.size() - offset);
      if (offset == 0 && here == here_chunk.items.size()) {
        sum += here_chunk.sum;
      } else {
        for (std::size_t k = 0; k < here; ++k) sum += measure(here_chunk.items[offset + k]);
      }
      count -= here;
      ++chunk;
      offset = 0;
    }
    return sum;
  }

  // The sum of the sizes of items [0, i); Total() for i >= size().
  std::size_t SumBefore(std::size_t i) const {
    static_assert(kMeasured && kKeepsTotal, "only sizes are summed before an item");
    if (i >= size_) return total_;
    std::size_t sum = 0;
    std::size_t chunk = 0;
    while (i >= chunks_[chunk].items.size()) {
      i -= chunks_[chunk].items.size();
      sum += chunks_[chunk++].sum;
    }
    const Measure measure;
    for (std::size_t k = 0; k < i; ++k) sum += measure(chunks_[chunk].items[k]);
    return sum;
  }

  // The item in which the running sum reaches `position`: the first item i whose items [0, i]
  // sum to more than `position`, and `position` less the sum before it. A position at or past
  // Total() gives size() and what is left over.
  std::pair<std::size_t, std::size_t> FindBySum(std::size_t position) const {
    static_assert(kMeasured && kKeepsTotal, "only sizes are found by their sum");
    if (position >= total_) return {size_, position - total_};
    std::size_t index = 0;
    std::size_t chunk = 0;
    while (position >= chunks_[chunk].sum) {
      position -= chunks_[chunk].sum;
      index += chunks_[chunk++].items.size();
    }
    const Measure measure;
    for (const T& item : chunks_[chunk].items) {
      const std::size_t here = measure(item);
      if (position < here) break;
      position -= here;
      ++index;
    }
    return {index, position};
  }

  // Calls `visit` with items [first, first + count) in order.
  template <typename Visit>
  void ForEach(std::size_t first, std::size_t count, Visit visit) const {
    if (first >= size_ || count == 0) return;
    count = std::min(count, size_ - first);
    auto [chunk, offset] = Locate(first);
    while (count > 0) {
      const std::vector<T>& items = chunks_[chunk].items;
      const std::size_t here = std::min(count, items.size() - offset);
      for (std::size_t k = 0; k < here; ++k) visit(items[offset + k]);
      count -= here;
      ++chunk;
      offset = 0;
    }
  }
  // The same with items that `visit` may change; the sums follow.
  template <typename Visit>
  void ForEach(std::size_t first, std::size_t count, Visit visit) {
    if (first >= size_ || count == 0) return;
    count = std::min(count, size_ - first);
    auto [chunk, offset] = Locate(first);
    while (count > 0) {
      Chunk& here_chunk = chunks_[chunk];
      const std::size_t here = std::min(count, here_chunk.items.size() - offset);
      for (std::size_t k = 0; k < here; ++k) visit(here_chunk.items[offset + k]);
      if constexpr (kKeepsTotal) total_ -= here_chunk.sum;
      Remeasure(here_chunk);
      if constexpr (kKeepsTotal) total_ += here_chunk.sum;
      count -= here;
      ++chunk;
      offset = 0;
    }
  }

  // Calls `accept` with items [first, first + count) in order until it returns false; returns
  // the number of items it accepted.
  template <typename Accept>
  std::size_t CountWhile(std::size_t first, std::size_t count, Accept accept) const {
    if (first >= size_ || count == 0) return 0;
    count = std::min(count, size_ - first);
    auto [chunk, offset] = Locate(first);
    std::size_t accepted = 0;
    while (accepted < count) {
      const std::vector<T>& items = chunks_[chunk].items;
      for (; offset < items.size() && accepted < count; ++offset, ++accepted) {
        if (!accept(items[offset])) return accepted;
      }
      ++chunk;
      offset = 0;
    }
    return accepted;
  }

  // The same from the last item of the range backwards.
  template <typename Accept>
  std::size_t CountWhileBackward(std::size_t first, std::size_t count, Accept accept) const {
    if (first >= size_ || count == 0) return 0;
    count = std::min(count, size_ - first);
    auto [chunk, last] = Locate(first + count - 1);
    std::size_t end = last + 1;  // items [0, end) of the chunk are still to visit
    std::size_t accepted = 0;
    while (accepted < count) {
      const std::vector<T>& items = chunks_[chunk].items;
      for (; end > 0 && accepted < count; --end, ++accepted) {
        if (!accept(items[end - 1])) return accepted;
      }
      if (chunk == 0) break;
      --chunk;
      end = chunks_[chunk].items.size();
    }
    return accepted;
  }

  // How many chunks hold the items (for tests of the balancing).
  std::size_t ChunkCount() const { return chunks_.size(); }
  std::size_t ChunkSize(std::size_t chunk) const { return chunks_[chunk].items.size(); }

 private:
  struct Chunk {
    std::vector<T> items;
    Sum sum{};
  };

  static void Remeasure(Chunk& chunk) {
    if constexpr (kMeasured) {
      const Measure measure;
      chunk.sum = Sum{};
      for (const T& item : chunk.items) chunk.sum += measure(item);
    }
  }

  // The chunk that holds item i and its place there; for i == size(), the end of the last chunk.
  std::pair<std::size_t, std::size_t> Locate(std::size_t i) const {
    std::size_t chunk = 0;
    while (chunk + 1 < chunks_.size() && i >= chunks_[chunk].items.size()) {
      i -= chunks_[chunk++].items.size();
    }
    return {chunk, i};
  }

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
  std::size_t total_ = 0;
};

}  // namespace orlinde
