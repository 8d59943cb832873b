// The edges between the window's edit controls and the program's texts that need no Windows
// header: selection positions given in a Text's bytes found in a box's characters, and the
// characters the decimals box refuses. The tests run them on every platform.
#pragma once

#include <cstddef>
#include <string_view>

namespace orlinde {

// The index in `box` (its characters, UTF-16) of the character that starts at byte `offset` of
// the box's Text, clamped to 0 and to the end. Selections are given in a Text's bytes, so a
// selection of the Text's whole length covers the whole box even where a character outside the
// code page (read as one "?") takes two places in the box.
std::size_t BoxIndexOfTextOffset(std::u16string_view box, long long offset);

// Whether the decimals box refuses a typed character: printable characters other than "-" and
// the digits, and the line breaks and tab that a single-line box would only beep at. Other
// control characters (backspace, the clipboard and undo shortcuts) pass.
bool DecimalsBoxRefusesCharacter(char16_t c);

}  // namespace orlinde
