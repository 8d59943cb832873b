// The edges between a box's characters and the program's texts that both windows share: selection
// positions given in a Text's bytes, and the characters the decimals box refuses.
#include <gtest/gtest.h>

#include "gui/common/box_text.h"
#include "text/codec.h"

namespace orlinde {
namespace {

TEST(BoxIndexOfTextOffset, CountsEachCharacterAsTheBytesItTakesInTheText) {
  // "1" is one byte, "计" two, U+1F600 (two places in the box) one "?".
  const std::u16string box = u"1计\r\n\U0001F600x";
  struct Case {
    long long offset;
    std::size_t index;
  } cases[] = {
      {-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {6, 6}, {7, 7}, {8, 7}, {1000, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxIndexOfTextOffset(box, c.offset), c.index) << c.offset;
  // The Text's whole length selects the whole box.
  EXPECT_EQ(BoxIndexOfTextOffset(box, TextLength(Utf16ToText(box))), box.size());
}

TEST(DecimalsBoxRefusesCharacter, LetsDigitsMinusAndControlCharactersThrough) {
  for (const char16_t c : std::u16string(u"0123456789-"))
    EXPECT_FALSE(DecimalsBoxRefusesCharacter(c));
  // Backspace, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z and Ctrl+Backspace pass.
  for (const char16_t c : {0x08, 0x01, 0x03, 0x16, 0x18, 0x1A, 0x7F}) {
    EXPECT_FALSE(DecimalsBoxRefusesCharacter(c)) << int{c};
  }
  for (const char16_t c : std::u16string(u"a.+ ,eE０－计\r\n\t")) {
    EXPECT_TRUE(DecimalsBoxRefusesCharacter(c)) << int{c};
  }
}

}  // namespace
}  // namespace orlinde
