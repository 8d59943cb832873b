// The edges between a box's characters and the program's texts that both windows share:
// selection positions given in a Text's bytes found in a box's characters, and the characters
// the decimals box refuses.
#pragma once

#include <cstddef>
#include <string_view>

namespace orlinde {

// The index in `box` (its characters, UTF-16) of the character that starts at byte `offset` of
// the box's Text, clamped to 0 and to the end. Selections are given in a Text's bytes, so a
// selection of the Text's whole length covers the whole box even where a character outside the
// code page (read as one "?") takes two places in the box.
std::size_t BoxIndexOfTextOffset(std::u16string_view box, long long offset);

// What differs between two texts of a box: `former` from `from` up to `to` is to become `now`
// from `from` up to `to_now`, the rest being the same in both. No surrogate pair is cut.
struct DifferingRange {
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t to_now = 0;
};
DifferingRange FindDifferingRange(std::u16string_view former, std::u16string_view now);

// Whether the decimals box refuses a typed character: printable characters other than "-" and
// the digits, and the line breaks and tab that a single-line box would only beep at. Other
// control characters (backspace, the clipboard and undo shortcuts) pass.
bool DecimalsBoxRefusesCharacter(char16_t c);

}  // namespace orlinde
