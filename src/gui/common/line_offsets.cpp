#include "gui/common/line_offsets.h"

#include <algorithm>
#include <iterator>

namespace orlinde {

namespace {

// Chunks are split when they grow past twice this and merged with a neighbour when they shrink
// below half of it, so there are about size / kChunk of them.
constexpr std::size_t kChunk = 1024;

}  // namespace

std::size_t LineOffsets::Start(std::size_t line) const {
  if (line >= size_) return total_;
  std::size_t start = 0;
  for (const Chunk& chunk : chunks_) {
    if (line < chunk.lengths.size()) {
      for (std::size_t i = 0; i < line; ++i) start += chunk.lengths[i];
      return start;
    }
    line -= chunk.lengths.size();
    start += chunk.sum;
  }
  return total_;
}

void LineOffsets::Clear() {
  chunks_.clear();
  size_ = 0;
  total_ = 0;
}

void LineOffsets::Replace(std::size_t first, std::size_t count,
                          const std::vector<std::size_t>& lengths) {
  first = std::min(first, size_);
  count = std::min(count, size_ - first);

  // The chunk that holds line `first` (or the last chunk, for the end), and the line's place in it.
  std::size_t c = 0;
  std::size_t offset = first;
  while (c < chunks_.size() && offset >= chunks_[c].lengths.size() &&
         !(c + 1 == chunks_.size() && offset == chunks_[c].lengths.size())) {
    offset -= chunks_[c].lengths.size();
    ++c;
  }
  if (chunks_.empty()) chunks_.emplace_back();

  // Everything from the chunk's line `offset` up to the end of the removed lines goes; the lines
  // of the chunk after them come back behind the new ones.
  std::vector<std::size_t> merged(chunks_[c].lengths.begin(),
                                  chunks_[c].lengths.begin() + static_cast<std::ptrdiff_t>(offset));
  merged.insert(merged.end(), lengths.begin(), lengths.end());
  std::size_t last = c;  // the last chunk the removed lines reach into
  std::size_t skip = offset + count;
  while (skip > chunks_[last].lengths.size() && last + 1 < chunks_.size()) {
    skip -= chunks_[last].lengths.size();
    ++last;
  }
  const std::vector<std::size_t>& rest = chunks_[last].lengths;
  merged.insert(merged.end(), rest.begin() + static_cast<std::ptrdiff_t>(skip), rest.end());

  // A small result joins the next chunk, so that chunks do not wither into many tiny ones.
  if (merged.size() < kChunk / 2 && last + 1 < chunks_.size()) {
    ++last;
    merged.insert(merged.end(), chunks_[last].lengths.begin(), chunks_[last].lengths.end());
  }

  std::vector<Chunk> replacement;
  for (std::size_t at = 0; at < merged.size();) {
    // Pieces of kChunk lines; a remainder below half a chunk goes into the piece before it.
    std::size_t take = std::min(kChunk, merged.size() - at);
    if (merged.size() - at - take < kChunk / 2) take = merged.size() - at;
    Chunk chunk;
    chunk.lengths.assign(merged.begin() + static_cast<std::ptrdiff_t>(at),
                         merged.begin() + static_cast<std::ptrdiff_t>(at + take));
    for (const std::size_t length : chunk.lengths) chunk.sum += length;
    replacement.push_back(std::move(chunk));
    at += take;
  }
  std::size_t old_sum = 0;
  for (std::size_t k = c; k <= last; ++k) old_sum += chunks_[k].sum;
  std::size_t new_sum = 0;
  for (const Chunk& chunk : replacement) new_sum += chunk.sum;

  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c),
                chunks_.begin() + static_cast<std::ptrdiff_t>(last + 1));
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c),
                 std::make_move_iterator(replacement.begin()),
                 std::make_move_iterator(replacement.end()));
  size_ = size_ - count + lengths.size();
  total_ = total_ - old_sum + new_sum;
}

}  // namespace orlinde
