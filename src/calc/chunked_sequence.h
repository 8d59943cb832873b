// A sequence kept in chunks of about a thousand items, so that replacing, inserting or removing
// a few items anywhere costs about a chunk's worth of moves and a walk over the chunks, not a
// move of everything after them: an edit in the middle of a million lines stays cheap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace orlinde {

template <typename T>
class ChunkedSequence {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const T& operator[](std::size_t i) const {
    const auto [chunk, offset] = Locate(i);
    return chunks_[chunk][offset];
  }
  T& operator[](std::size_t i) {
    const auto [chunk, offset] = Locate(i);
    return chunks_[chunk][offset];
  }

  // Items [first, first + count) give way to `items`; both ends are clamped to the sequence.
  void Replace(std::size_t first, std::size_t count, std::vector<T> items) {
    first = std::min(first, size_);
    count = std::min(count, size_ - first);
    Erase(first, count);
    Insert(first, std::move(items));
  }

  void Clear() {
    chunks_.clear();
    size_ = 0;
  }

  // Calls `visit` with items [first, first + count) in order.
  template <typename Visit>
  void ForEach(std::size_t first, std::size_t count, Visit visit) const {
    if (first >= size_ || count == 0) return;
    count = std::min(count, size_ - first);
    auto [chunk, offset] = Locate(first);
    while (count > 0) {
      const std::vector<T>& items = chunks_[chunk];
      const std::size_t here = std::min(count, items.size() - offset);
      for (std::size_t k = 0; k < here; ++k) visit(items[offset + k]);
      count -= here;
      ++chunk;
      offset = 0;
    }
  }
  template <typename Visit>
  void ForEach(std::size_t first, std::size_t count, Visit visit) {
    std::as_const(*this).ForEach(first, count, [&](const T& item) { visit(const_cast<T&>(item)); });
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
      const std::vector<T>& items = chunks_[chunk];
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
      const std::vector<T>& items = chunks_[chunk];
      for (; end > 0 && accepted < count; --end, ++accepted) {
        if (!accept(items[end - 1])) return accepted;
      }
      if (chunk == 0) break;
      --chunk;
      end = chunks_[chunk].size();
    }
    return accepted;
  }

 private:
  static constexpr std::size_t kChunk = 1024;

  // The chunk that holds item i and its place there; for i == size(), the end of the last chunk.
  std::pair<std::size_t, std::size_t> Locate(std::size_t i) const {
    std::size_t chunk = 0;
    while (chunk + 1 < chunks_.size() && i >= chunks_[chunk].size()) i -= chunks_[chunk++].size();
    return {chunk, i};
  }

  void Erase(std::size_t first, std::size_t count) {
    if (count == 0) return;
    size_ -= count;
    auto [chunk, offset] = Locate(first);
    while (count > 0) {
      std::vector<T>& items = chunks_[chunk];
      const std::size_t here = std::min(count, items.size() - offset);
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(offset),
                  items.begin() + static_cast<std::ptrdiff_t>(offset + here));
      count -= here;
      if (items.empty()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
      } else {
        ++chunk;
      }
      offset = 0;
    }
  }

  void Insert(std::size_t at, std::vector<T> items) {
    if (items.empty()) return;
    size_ += items.size();
    if (chunks_.empty()) {
      chunks_.push_back(std::move(items));
      Split(0);
      return;
    }
    const auto [chunk, offset] = Locate(at);
    std::vector<T>& target = chunks_[chunk];
    if (offset == 0 && target.empty()) {
      target = std::move(items);
    } else {
      target.insert(target.begin() + static_cast<std::ptrdiff_t>(offset),
                    std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    Split(chunk);
  }

  // Cuts a chunk that has grown past twice the usual size into chunks of the usual size.
  void Split(std::size_t chunk) {
    if (chunks_[chunk].size() <= 2 * kChunk) return;
    std::vector<T> whole = std::move(chunks_[chunk]);
    std::vector<std::vector<T>> pieces;
    pieces.reserve(whole.size() / kChunk + 1);
    for (std::size_t begin = 0; begin < whole.size(); begin += kChunk) {
      const std::size_t end = std::min(whole.size(), begin + kChunk);
      pieces.emplace_back(
          std::make_move_iterator(whole.begin() + static_cast<std::ptrdiff_t>(begin)),
          std::make_move_iterator(whole.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk),
                   std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
  }

  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace orlinde
