#include "gui/qt/input_lines.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <string_view>

#include "text/codec.h"

namespace orlinde {

namespace {

// The characters a document's plain text shows otherwise than its blocks hold them: the ones
// read as a line break (the line separator; the paragraph separator and the frame marks never
// stay inside a block, but read the same), and the no-break space, read as a space.
bool BreaksLine(char16_t c) { return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1; }
constexpr char16_t kNoBreakSpace = 0x00A0;

std::u16string_view Utf16View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

}  // namespace

std::size_t AppendBlockLines(const QString& block_text, std::vector<Text>& lines) {
  const std::u16string_view text = Utf16View(block_text);
  const bool plain = std::none_of(text.begin(), text.end(),
                                  [](char16_t c) { return BreaksLine(c) || c == kNoBreakSpace; });
  if (plain) {
    lines.push_back(Utf16ToText(text));
    return 1;
  }
  std::u16string piece;
  std::size_t appended = 0;
  for (const char16_t c : text) {
    if (BreaksLine(c)) {
      lines.push_back(Utf16ToText(piece));
      ++appended;
      piece.clear();
    } else {
      piece += c == kNoBreakSpace ? u' ' : c;
    }
  }
  lines.push_back(Utf16ToText(piece));
  return appended + 1;
}

std::uint32_t BlockLineCount(const QString& block_text) {
  const std::u16string_view text = Utf16View(block_text);
  return static_cast<std::uint32_t>(1 + std::count_if(text.begin(), text.end(), BreaksLine));
}

std::pair<std::size_t, std::size_t> BlockLineCounts::Locate(std::size_t block) const {
  std::size_t chunk = 0;
  while (chunk + 1 < chunks_.size() && block >= chunks_[chunk].counts.size()) {
    block -= chunks_[chunk++].counts.size();
  }
  return {chunk, block};
}

std::size_t BlockLineCounts::LinesBefore(std::size_t block) const {
  block = std::min(block, blocks_);
  std::size_t lines = 0;
  std::size_t chunk = 0;
  for (; chunk < chunks_.size() && block >= chunks_[chunk].counts.size(); ++chunk) {
    block -= chunks_[chunk].counts.size();
    lines += chunks_[chunk].lines;
  }
  if (chunk < chunks_.size()) {
    const std::vector<std::uint32_t>& counts = chunks_[chunk].counts;
    lines =
        std::accumulate(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(block), lines);
  }
  return lines;
}

std::size_t BlockLineCounts::Replace(std::size_t first, std::size_t count,
                                     const std::vector<std::uint32_t>& counts) {
  first = std::min(first, blocks_);
  count = std::min(count, blocks_ - first);
  std::size_t removed_lines = 0;

  // Remove the replaced blocks, dropping chunks that empty.
  auto [chunk, offset] = Locate(first);
  for (std::size_t left = count; left > 0;) {
    Chunk& here = chunks_[chunk];
    const std::size_t take = std::min(left, here.counts.size() - offset);
    const auto begin = here.counts.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = begin + static_cast<std::ptrdiff_t>(take);
    const std::size_t lines = std::accumulate(begin, end, std::size_t{0});
    here.counts.erase(begin, end);
    here.lines -= lines;
    removed_lines += lines;
    left -= take;
    if (here.counts.empty()) {
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    } else {
      ++chunk;
    }
    offset = 0;
  }
  blocks_ -= count;
  lines_ -= removed_lines;

  // Put the new ones in where the old ones were.
  if (!counts.empty()) {
    const std::size_t added_lines = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
    if (chunks_.empty()) chunks_.emplace_back();
    const auto [target, at] = Locate(first);
    Chunk& here = chunks_[target];
    here.counts.insert(here.counts.begin() + static_cast<std::ptrdiff_t>(at), counts.begin(),
                       counts.end());
    here.lines += added_lines;
    blocks_ += counts.size();
    lines_ += added_lines;
    Split(target);
  }
  return removed_lines;
}

// Cuts a chunk that has grown past twice the usual size into chunks of the usual size.
void BlockLineCounts::Split(std::size_t chunk) {
  if (chunks_[chunk].counts.size() <= 2 * kChunk) return;
  const std::vector<std::uint32_t> whole = std::move(chunks_[chunk].counts);
  std::vector<Chunk> pieces;
  pieces.reserve(whole.size() / kChunk + 1);
  for (std::size_t begin = 0; begin < whole.size(); begin += kChunk) {
    const std::size_t end = std::min(whole.size(), begin + kChunk);
    Chunk piece;
    piece.counts.assign(whole.begin() + static_cast<std::ptrdiff_t>(begin),
                        whole.begin() + static_cast<std::ptrdiff_t>(end));
    piece.lines = std::accumulate(piece.counts.begin(), piece.counts.end(), std::size_t{0});
    pieces.push_back(std::move(piece));
  }
  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk),
                 std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

}  // namespace orlinde
