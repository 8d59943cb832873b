// Where an edit changed a box's text, in whole lines. The lines of a text are what the full
// recalculation splits it into: the pieces between the line breaks "\r\n", except that a last
// piece that is empty is no line (so an empty text has none, and a break at the very end adds
// none). Given the text before and after an edit, FindLineChange finds the common head and tail
// of the two and widens the stretch between them to whole lines, so that a calculation session
// is told about the lines that may differ and nothing else. It works alike on a box's own
// characters (UTF-16) and on a Text, whose line breaks are the same two bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace orlinde {

template <typename Char>
struct LineChange {
  // Lines [first, first + removed) of the former text gave way to `added`.
  std::size_t first = 0;
  std::size_t removed = 0;
  // The lines that took their place, as views into the new text.
  std::vector<std::basic_string_view<Char>> added;
  // The number of line breaks in the new text, for the next call.
  std::size_t line_breaks = 0;
};

template <typename Char>
std::size_t CountLineBreaks(std::basic_string_view<Char> text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == Char('\r') && text[i + 1] == Char('\n')) {
      ++count;
      ++i;
    }
  }
  return count;
}

namespace line_change_detail {

constexpr std::size_t kBlock = 4096;

template <typename Char>
std::size_t CommonHead(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t i = 0;
  // Whole blocks through memcmp first: the head is most of the text when typing in a long one.
  while (i + kBlock <= shorter &&
         std::memcmp(a.data() + i, b.data() + i, kBlock * sizeof(Char)) == 0)
    i += kBlock;
  while (i < shorter && a[i] == b[i]) ++i;
  return i;
}

// The characters the two share at their ends, no more than `limit`.
template <typename Char>
std::size_t CommonTail(std::basic_string_view<Char> a, std::basic_string_view<Char> b,
                       std::size_t limit) {
  std::size_t n = 0;
  while (n + kBlock <= limit &&
         std::memcmp(a.data() + a.size() - n - kBlock, b.data() + b.size() - n - kBlock,
                     kBlock * sizeof(Char)) == 0) {
    n += kBlock;
  }
  while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

template <typename Char>
std::vector<std::basic_string_view<Char>> Pieces(std::basic_string_view<Char> text) {
  std::vector<std::basic_string_view<Char>> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == Char('\r') && text[i + 1] == Char('\n')) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace line_change_detail

// `former_line_breaks` is CountLineBreaks of `former` (what the previous call returned), so that
// the lines before the edit are counted on whichever side of it is shorter.
template <typename Char>
LineChange<Char> FindLineChange(std::basic_string_view<Char> former,
                                std::basic_string_view<Char> now, std::size_t former_line_breaks) {
  using namespace line_change_detail;
  using View = std::basic_string_view<Char>;
  static constexpr Char kBreak[] = {Char('\r'), Char('\n')};
  const View line_break(kBreak, 2);

  LineChange<Char> change;
  const std::size_t head = CommonHead(former, now);
  if (head == former.size() && head == now.size()) {
    change.line_breaks = former_line_breaks;  // the same text: no line changed
    return change;
  }
  const std::size_t tail = CommonTail(former, now, std::min(former.size(), now.size()) - head);

  // The changed lines start after the last break that lies wholly in the common head; a break
  // whose "\r" ends the head may have been split by the edit.
  const std::size_t before = head >= 2 ? former.substr(0, head).rfind(line_break) : View::npos;
  const std::size_t begin = before == View::npos ? 0 : before + 2;
  // They end at the first break that lies wholly in the common tail, or at the end. What follows
  // is the same in both texts.
  const std::size_t after = former.find(line_break, former.size() - tail);
  const std::size_t former_end = after == View::npos ? former.size() : after;
  const std::size_t now_end = now.size() - (former.size() - former_end);

  change.first = begin <= former.size() - begin
                     ? CountLineBreaks(former.substr(0, begin))
                     : former_line_breaks - CountLineBreaks(former.substr(begin));
  const View former_stretch = former.substr(begin, former_end - begin);
  const View now_stretch = now.substr(begin, now_end - begin);
  const std::size_t former_stretch_breaks = CountLineBreaks(former_stretch);
  change.removed = former_stretch_breaks + 1;
  change.added = Pieces(now_stretch);
  change.line_breaks = former_line_breaks - former_stretch_breaks + (change.added.size() - 1);
  if (former_end == former.size()) {
    // The stretches run to the ends of the texts, so each holds its text's last piece, which is
    // no line when it is empty.
    if (former_stretch.empty() || former_stretch.ends_with(line_break)) --change.removed;
    if (change.added.back().empty()) change.added.pop_back();
  }
  return change;
}

}  // namespace orlinde
