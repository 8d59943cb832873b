// The lengths of a box's lines, so that where a line starts in the box is found by walking
// chunks of lines, not every line before it, and lines are replaced anywhere at the cost of about
// a chunk. A results box of a million lines that changes one line per keystroke needs exactly
// these two things.
#pragma once

#include <cstddef>
#include <vector>

#include "calc/chunked_sequence.h"

namespace orlinde {

class LineOffsets {
 public:
  std::size_t size() const { return lengths_.size(); }
  // The length of all the lines together.
  std::size_t total() const { return lengths_.Total(); }

  // Where line `line` starts: the length of the lines before it (total() for size() and
  // beyond).
  std::size_t Start(std::size_t line) const { return lengths_.SumBefore(line); }

  // The line in which position `position` lies, and the position within it; size() and what is
  // left over for a position at or past the end.
  std::pair<std::size_t, std::size_t> LineAt(std::size_t position) const {
    return lengths_.FindBySum(position);
  }

  std::size_t Length(std::size_t line) const { return lengths_[line]; }

  // Lines [first, first + count) give way to lines of the given lengths; both ends are clamped.
  void Replace(std::size_t first, std::size_t count, std::vector<std::size_t> lengths) {
    lengths_.Replace(first, count, std::move(lengths));
  }

  void Clear() { lengths_.Clear(); }

 private:
  ChunkedSequence<std::size_t, ItemAsSize> lengths_;
};

}  // namespace orlinde
