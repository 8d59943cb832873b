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

std::size_t BlockLineCounts::Replace(std::size_t first, std::size_t count,
                                     std::vector<std::uint32_t> counts) {
  first = std::min(first, counts_.size());
  count = std::min(count, counts_.size() - first);
  const std::size_t removed_lines = counts_.SumBefore(first + count) - counts_.SumBefore(first);
  counts_.Replace(first, count, std::move(counts));
  return removed_lines;
}

}  // namespace orlinde
