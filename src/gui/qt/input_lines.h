// The input box's lines as the calculation sees them, block by block of the box's document.
//
// The whole text of a box is its plain text: each block ends in a line break, and inside a block
// a line separator (U+2028, typed with Shift+Enter) reads as a line break too and a no-break
// space as a space. That text is split into lines at its line breaks, a last empty piece being
// no line. So a block gives one line more than it holds line separators, except that the last
// piece of the last block counts only when it is not empty: "1\n2\n" is two lines, an empty box
// none.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/chunked_sequence.h"
#include "text/text.h"

namespace orlinde {

// Appends the lines of one block's text, each as a Text, and returns how many it appended.
std::size_t AppendBlockLines(const QString& block_text, std::vector<Text>& lines);

// How many lines AppendBlockLines appends for the block's text.
std::uint32_t BlockLineCount(const QString& block_text);

// How many lines each block gives, counting every piece (also the last block's empty one), with
// running sums by chunk, so that the first line of a block is found, and blocks are replaced,
// without a walk over every block before it.
class BlockLineCounts {
 public:
  std::size_t blocks() const { return counts_.size(); }
  std::size_t lines() const { return counts_.Total(); }

  // The number of lines the blocks before `block` give.
  std::size_t LinesBefore(std::size_t block) const { return counts_.SumBefore(block); }

  // Blocks [first, first + count) give way to blocks giving `counts` lines each; returns how
  // many lines the replaced blocks gave. Both ends are clamped to the blocks there are.
  std::size_t Replace(std::size_t first, std::size_t count, std::vector<std::uint32_t> counts);

 private:
  ChunkedSequence<std::uint32_t, ItemAsSize> counts_;
};

}  // namespace orlinde
