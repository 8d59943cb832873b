// The lengths of a box's lines, kept in chunks with a running sum per chunk, so that where a line
// starts in the box is found by walking the chunks, not every line before it, and lines are
// replaced anywhere at the cost of about a chunk. A results box of a hundred thousand lines that
// changes one line per keystroke needs exactly these two things.
#pragma once

#include <cstddef>
#include <vector>

namespace orlinde {

class LineOffsets {
 public:
  std::size_t size() const { return size_; }
  // The length of all the lines together.
  std::size_t total() const { return total_; }

  // Where line `line` starts: the length of the lines before it (total() for size() and
  // beyond).
  std::size_t Start(std::size_t line) const;

  // Lines [first, first + count) give way to lines of the given lengths; both ends are clamped.
  void Replace(std::size_t first, std::size_t count, const std::vector<std::size_t>& lengths);

  void Clear();

 private:
  struct Chunk {
    std::vector<std::size_t> lengths;
    std::size_t sum = 0;
  };

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
  std::size_t total_ = 0;
};

}  // namespace orlinde
